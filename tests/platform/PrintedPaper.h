#pragma once
// A printed PDF read by itself, as a person reads the paper: the words pdftotext finds on each
// page and where it places them. Nothing here knows how the renderer planned its pages: a
// value is found by following its words along their line and down the lines and pages
// below, wherever they were put.

#include "PdfText.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace PrintedPaper
{
struct Page
{
    QSizeF size;  // points
    QList<PdfText::PlacedWord> words;
};

// The pages of a PDF file; empty when pdftotext cannot read it.
inline QList<Page> Read(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression head(QStringLiteral("^width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Page> pages;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &piece : text.split(QStringLiteral("<page ")).mid(1)) {
        Page page;
        if (const QRegularExpressionMatch m = head.match(piece); m.hasMatch())
            page.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        for (auto it = word.globalMatch(piece); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            page.words.append({PdfText::Unescaped(m.captured(5)), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        pages.append(page);
    }
    return pages;
}

// The sheet exported to a PDF and read back; *why says what failed when it comes back empty.
inline QList<Page> Print(const ReportSheet &sheet, QString *why)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("paper.pdf"));
    if (!ReportRenderer::ExportPdf(sheet, path, why))
        return {};
    const QList<Page> pages = Read(path);
    if (pages.isEmpty())
        *why = QStringLiteral("pdftotext read nothing");
    return pages;
}

// A value as the paper reads it: its line breaks and spaces are where lines and words part.
inline QString Key(QString text)
{
    return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

inline QString PageText(const Page &page)
{
    QString text;
    for (const PdfText::PlacedWord &w : page.words)
        text += w.text;
    return text;
}

// Where a value starts on the paper.
struct Place
{
    int page = 0;
    double top = 0, left = 0;
    bool operator<(const Place &o) const
    {
        if (page != o.page)
            return page < o.page;
        return qAbs(top - o.top) > 1 ? top < o.top : left < o.left;
    }
};

namespace Detail
{
inline bool SameLine(const QRectF &a, const QRectF &b)
{
    return qAbs(a.center().y() - b.center().y()) < qMin(a.height(), b.height()) * 0.3;
}

// Whether word w stands over x1..x2: by more than a sliver (a neighbouring cell's word may
// start a fraction of a point before a word's end).
inline bool Across(const QRectF &w, double x1, double x2)
{
    return qMin(w.right(), x2) - qMax(w.left(), x1) > qMin(2.0, w.width() / 3);
}

// The value's rest read on from word at (page, index) over x1..x2: the next word on its
// line, else the first of the next line below within x1..x2, else the first within x1..x2
// on the next page. True when the rest reads whole.
inline bool ReadsOn(const QList<Page> &pages, int page, int index, double x1, double x2, QString rest)
{
    const PdfText::PlacedWord *cur = &pages.at(page).words.at(index);
    while (!rest.isEmpty()) {
        const auto takes = [&](const PdfText::PlacedWord &w) { return rest.startsWith(w.text) || w.text.startsWith(rest); };
        const QList<PdfText::PlacedWord> &words = pages.at(page).words;
        int next = -1;
        double best = 1e9;
        // On its line: the nearest word to its right.
        for (int i = 0; i < words.size(); ++i) {
            const QRectF &b = words.at(i).box;
            const double gap = b.left() - cur->box.right();
            if (&words.at(i) != cur && SameLine(b, cur->box) && gap > -1 && gap < cur->box.height() && gap < best) {
                best = gap;
                next = i;
            }
        }
        if (next >= 0 && !takes(words.at(next)))
            next = -1;
        // Below it: the first word of the nearest line within the columns.
        if (next < 0) {
            QList<int> below;
            for (int i = 0; i < words.size(); ++i) {
                const QRectF &b = words.at(i).box;
                if (b.top() > cur->box.bottom() - cur->box.height() * 0.3 && Across(b, x1, x2))
                    below.append(i);
            }
            std::sort(below.begin(), below.end(), [&](int a, int b) {
                return Place{0, words.at(a).box.top(), words.at(a).box.left()} < Place{0, words.at(b).box.top(), words.at(b).box.left()};
            });
            // A value goes on at the start of the line below, not at a word further along it.
            if (!below.isEmpty() && takes(words.at(below.first())))
                next = below.first();
        }
        // Over the page: the first word within the columns below what the page repeats of the
        // one before (its header: the same words in the same places).
        if (next < 0) {
            if (page + 1 >= pages.size())
                return false;
            const QList<PdfText::PlacedWord> &before = pages.at(page).words;
            ++page;
            const QList<PdfText::PlacedWord> &over = pages.at(page).words;
            const auto repeated = [&](const PdfText::PlacedWord &w) {
                for (const PdfText::PlacedWord &b : before)
                    if (b.text == w.text && qAbs(b.box.top() - w.box.top()) < 0.5 && qAbs(b.box.left() - w.box.left()) < 0.5)
                        return true;
                return false;
            };
            for (int i = 0; i < over.size(); ++i)
                if (Across(over.at(i).box, x1, x2) && !repeated(over.at(i))
                    && (next < 0 || Place{0, over.at(i).box.top(), over.at(i).box.left()} < Place{0, over.at(next).box.top(), over.at(next).box.left()}))
                    next = i;
            if (next < 0 || !takes(over.at(next)))
                return false;
        }
        cur = &pages.at(page).words.at(next);
        if (cur->text.startsWith(rest))
            return true;
        rest = rest.mid(cur->text.size());
        x1 = qMin(x1, cur->box.left());
        x2 = qMax(x2, cur->box.right());
    }
    return true;
}
}  // namespace Detail

// Every place the value reads whole: within one word, or begun at a word's end and read on
// along its line, down its lines and over pages (Detail::ReadsOn).
inline QVector<Place> Find(const QList<Page> &pages, const QString &value)
{
    const QString key = Key(value);
    QVector<Place> found;
    if (key.isEmpty())
        return found;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PdfText::PlacedWord> &words = pages.at(p).words;
        for (int i = 0; i < words.size(); ++i) {
            const QString &text = words.at(i).text;
            const QRectF &box = words.at(i).box;
            if (const qsizetype in = text.count(key)) {
                for (qsizetype n = 0; n < in; ++n)
                    found.append({p, box.top(), box.left()});
                continue;
            }
            for (qsizetype j = text.indexOf(key.at(0)); j >= 0; j = text.indexOf(key.at(0), j + 1)) {
                const QString head = text.mid(j);
                if (head.size() < key.size() && key.startsWith(head)
                    && Detail::ReadsOn(pages, p, i, box.left(), box.right(), key.mid(head.size()))) {
                    found.append({p, box.top(), box.left()});
                    break;
                }
            }
        }
    }
    return found;
}

// Two words drawn over each other, or a word not wholly on its page: in words, page by page.
inline QStringList Crowded(const QList<Page> &pages)
{
    QStringList faults;
    for (int p = 0; p < pages.size(); ++p) {
        const Page &page = pages.at(p);
        QList<PdfText::PlacedWord> words = page.words;
        std::sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.box.top() < b.box.top(); });
        for (int i = 0; i < words.size() && faults.size() < 8; ++i) {
            const QRectF a = words.at(i).box;
            if (!page.size.isEmpty() && !QRectF(QPointF(0, 0), page.size).adjusted(-0.5, -0.5, 0.5, 0.5).contains(a))
                faults << QStringLiteral("page %1: %2 lies off the page").arg(p + 1).arg(words.at(i).text);
            // Boxes are the font's whole height: lines set one under the other touch.
            const QRectF core = a.adjusted(0.5, a.height() * 0.08, -0.5, -a.height() * 0.08);
            for (int j = i + 1; j < words.size() && words.at(j).box.top() < a.bottom(); ++j) {
                const QRectF b = words.at(j).box;
                if (core.intersects(b.adjusted(0.5, b.height() * 0.08, -0.5, -b.height() * 0.08)))
                    faults << QStringLiteral("page %1: %2 drawn over %3").arg(p + 1).arg(words.at(i).text, words.at(j).text);
            }
        }
    }
    return faults;
}

// The pages of a print of several that do not read 第p页 and 共N页.
inline QStringList Unnumbered(const QList<Page> &pages)
{
    QStringList faults;
    if (pages.size() < 2)
        return faults;
    for (int p = 0; p < pages.size(); ++p) {
        const QString text = PageText(pages.at(p));
        if (!text.contains(QStringLiteral("第%1页").arg(p + 1)) || !text.contains(QStringLiteral("共%1页").arg(pages.size())))
            faults << QStringLiteral("page %1 is not numbered 第%1页 共%2页").arg(p + 1).arg(pages.size());
    }
    return faults;
}

// A word that reads as a number ("-1,234.50"), its value; none for any other word.
inline std::optional<double> Number(QString word)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    if (!number.match(word).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = word.remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// How many words of the paper read as the number value, shown to the decimals given.
inline int NumberCount(const QList<Page> &pages, double value, int decimals)
{
    const double within = 0.5 * std::pow(10.0, -decimals) + 1e-9 * qMax(1.0, qAbs(value));
    int count = 0;
    for (const Page &page : pages)
        for (const PdfText::PlacedWord &w : page.words)
            if (const std::optional<double> v = Number(w.text); v && qAbs(*v - value) <= within)
                ++count;
    return count;
}
}  // namespace PrintedPaper

#pragma once
// A printed PDF read by itself, as a person reads the paper: the words pdftotext finds on each
// page and where it places them. Nothing here knows how the renderer planned its pages: a
// value is found by following its words along their line and down the lines and pages
// below, wherever they were put.

#include "PdfText.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QDir>
#include <QHash>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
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

// The pages as the paper shows them: a word the renderer drew where its clip or the printable
// area cuts it off is on no paper, though the PDF's text keeps it. A word is shown within
// the part of the page where a text holding it could show (any text's, for a word pdftotext
// joined from several).
inline QList<Page> Shown(QList<Page> pages, const QVector<ReportRenderer::DrawnText> &drawn)
{
    // The texts of a page by the part they can show in (a few: its head, its rows, its foot),
    // each part's texts read as one, apart.
    QHash<int, QVector<QPair<QRectF, QString>>> byPage;
    for (const ReportRenderer::DrawnText &d : drawn) {
        QVector<QPair<QRectF, QString>> &parts = byPage[d.page];
        const QRectF part = d.shown.adjusted(-1, -1, 1, 1);
        auto it = std::find_if(parts.begin(), parts.end(), [&](const auto &p) { return p.first == part; });
        if (it == parts.end())
            it = parts.insert(parts.end(), {part, QString()});
        it->second += QString(d.text).remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')) + QChar(0x1);
    }
    for (int p = 0; p < pages.size(); ++p) {
        const QVector<QPair<QRectF, QString>> &parts = byPage[p];
        QList<PdfText::PlacedWord> kept;
        for (const PdfText::PlacedWord &w : std::as_const(pages[p].words)) {
            bool alike = false, shown = false, anywhere = false;
            for (const auto &[part, texts] : parts) {
                const bool in = part.contains(w.box);
                anywhere = anywhere || in;
                if (texts.contains(w.text)) {
                    alike = true;
                    shown = shown || in;
                }
                if (shown)
                    break;
            }
            if (shown || (!alike && anywhere))
                kept.append(w);
        }
        pages[p].words = kept;
    }
    return pages;
}

// The sheet exported to a PDF and read back; *why says what failed when it comes back empty.
inline QList<Page> Print(const ReportSheet &sheet, QString *why)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("paper.pdf"));
    const ReportRenderer::ShownText shown;
    if (!ReportRenderer::ExportPdf(sheet, path, why))
        return {};
    const QList<Page> pages = Shown(Read(path), shown.drawn);
    if (pages.isEmpty())
        *why = QStringLiteral("pdftotext read nothing");
    return pages;
}

// The sheet printed through the print dialog's print to file on a printer's paper (its size
// and orientation, the sheet's margins) and read back.
inline QList<Page> PrintOn(const ReportSheet &sheet, const QPageSize &paper, QPageLayout::Orientation orientation, QString *why)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPageLayout layout = ReportRenderer::LayoutOf(sheet.Page());
    layout.setPageSize(paper);
    layout.setOrientation(orientation);
    printer.setPageLayout(layout);
    const ReportRenderer::ShownText shown;
    if (!ReportRenderer::Print(printer, sheet, why))
        return {};
    const QList<Page> pages = Shown(Read(path), shown.drawn);
    if (pages.isEmpty())
        *why = QStringLiteral("pdftotext read nothing");
    return pages;
}

// How many words of the paper hold text whole (a code read in one piece).
inline int WholeIn(const QList<Page> &pages, const QString &text)
{
    int n = 0;
    for (const Page &page : pages)
        for (const PdfText::PlacedWord &w : page.words)
            n += int(w.text.count(text));
    return n;
}

namespace Detail
{
// Whether word q starts the line right under word p, within p's width.
inline bool StartsUnder(const PdfText::PlacedWord &p, const PdfText::PlacedWord &q)
{
    return q.box.top() > p.box.center().y() && q.box.top() - p.box.bottom() < p.box.height() * 0.5 && q.box.left() < p.box.right();
}

// Whether rest reads down the lines from word p: the word starting the line right under it
// begins it, and what it leaves reads on down from there, as a word broken over several
// lines does. Pieces of other values that merely begin alike (a letter ending a line over a
// letter starting the next) do not read on as the word's rest.
inline bool ReadsDown(const QList<PdfText::PlacedWord> &words, const PdfText::PlacedWord &p, const QString &rest)
{
    for (const PdfText::PlacedWord &q : words)
        if (StartsUnder(p, q) && !q.text.isEmpty()
            && (q.text.startsWith(rest) || (rest.startsWith(q.text) && ReadsDown(words, q, rest.mid(q.text.size())))))
            return true;
    return false;
}
}  // namespace Detail

// The words of value (codes, figures: runs of Latin letters, digits and marks between
// spaces) that the paper breaks over lines though the line they begin on had room for more
// of them: the piece that ends a line and the piece that starts the line under it (the word
// read whole down its lines) are narrower together than that line ran (from the next line's
// start to the first piece's end).
inline QStringList Broken(const QList<Page> &pages, const QString &value)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9.,:/#%+@&*$'_-]{4,64}$"));
    QStringList broken;
    for (const QString &w : value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!code.match(w).hasMatch() || WholeIn(pages, w) > 0)
            continue;
        for (const Page &page : pages)
            for (const PdfText::PlacedWord &p : page.words)
                for (qsizetype k = 1; k < w.size(); ++k) {
                    if (!p.text.endsWith(w.left(k)) || p.text.size() < k)
                        continue;
                    const QString rest = w.mid(k);
                    for (const PdfText::PlacedWord &q : page.words) {
                        if (!Detail::StartsUnder(p, q) || q.text.isEmpty()
                            || !(q.text.startsWith(rest) || (rest.startsWith(q.text) && Detail::ReadsDown(page.words, q, rest.mid(q.text.size())))))
                            continue;
                        const double first = p.box.width() * double(k) / double(p.text.size());
                        const double second = q.box.width() * double(qMin(rest.size(), q.text.size())) / double(q.text.size());
                        if (first + second < p.box.right() - q.box.left() - 1)
                            broken << QStringLiteral("%1 broken after %2").arg(w, w.left(k));
                    }
                }
    }
    broken.removeDuplicates();
    return broken;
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

// The nearest word on the line of words[i] to its left (dir < 0) or right (dir > 0), nearer
// than a line's height; -1 when there is none.
inline int Beside(const QList<PdfText::PlacedWord> &words, int i, int dir)
{
    const QRectF &at = words.at(i).box;
    int found = -1;
    double best = 1e9;
    for (int j = 0; j < words.size(); ++j) {
        const QRectF &b = words.at(j).box;
        const double gap = dir < 0 ? at.left() - b.right() : b.left() - at.right();
        if (j != i && SameLine(b, at) && gap > -1 && gap < at.height() && gap < best) {
            best = gap;
            found = j;
        }
    }
    return found;
}

// Where on the line of words[at] a value goes on from its line above, which ran from lineLeft
// to the right of word end: at words[at] itself, or at a word the line runs on to it from the
// left when the value is set flush right (it reads on to a word of the line that ends where
// the line above ended) or centred (to where the line is centred as the line above was), in
// the size the line above was set in and right under it.
inline int LineStart(const QList<PdfText::PlacedWord> &words, int at, double lineLeft, const QRectF &end, const QString &rest)
{
    if (at < 0)
        return -1;
    QList<int> line{at};
    for (int i = Beside(words, at, -1); i >= 0 && !line.contains(i); i = Beside(words, i, -1))
        line.prepend(i);
    const qsizetype anchor = line.size() - 1;
    // The line set right under the line above: a line further down is another value's.
    const bool under = qAbs(words.at(at).box.top() - end.bottom()) < end.height() * 0.5;
    for (int i = Beside(words, at, 1); i >= 0 && !line.contains(i); i = Beside(words, i, 1))
        line.append(i);
    for (qsizetype k = 0; k <= anchor; ++k) {
        QString left = rest;
        for (qsizetype m = k; m < line.size() && !left.isEmpty(); ++m) {
            const PdfText::PlacedWord &w = words.at(line.at(m));
            if (!left.startsWith(w.text) && !w.text.startsWith(left))
                break;
            left = left.mid(w.text.size());
            const double l = words.at(line.at(k)).box.left(), r = w.box.right();
            if (m >= anchor
                && (k == anchor
                    || (under && qAbs(w.box.height() - end.height()) < 0.5
                        && (qAbs(r - end.right()) < 1 || qAbs((l + r) - (lineLeft + end.right())) < 2))))
                return line.at(k);
        }
    }
    return -1;
}

// Whether word w of page p+1 is where word v of page p was, read alike: the same text at the
// same left and, once dy is known, dy lower. A page number reads alike whatever its number,
// and where it is set flush right or centred a longer one starts further left.
inline bool Recurs(const PdfText::PlacedWord &v, const PdfText::PlacedWord &w, std::optional<double> dy)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const bool number = v.text.contains(QStringLiteral("页"));
    const auto read = [&](QString t) { return number ? t.replace(digits, QStringLiteral("#")) : t; };
    const bool placed = number ? qMin(v.box.right(), w.box.right()) > qMax(v.box.left(), w.box.left())
                               : qAbs(v.box.left() - w.box.left()) < 0.5;
    return placed && (!dy || qAbs(w.box.top() - v.box.top() - *dy) < 0.5) && read(v.text) == read(w.text);
}

// Whether a value may go on over the page from word cur on page p: cur is not printed again in
// its place on the next page (a page's head is printed whole on each page), and all that
// follows it on its page within x1..x2 is the page's foot, printed alike on the next, with
// cur not part of it.
inline bool EndsItsPage(const QList<Page> &pages, int p, const PdfText::PlacedWord &cur, double x1, double x2)
{
    const QList<PdfText::PlacedWord> &over = pages.at(p + 1).words;
    for (const PdfText::PlacedWord &w : over)
        if (Recurs(cur, w, 0.0))
            return false;
    QList<PdfText::PlacedWord> foot;
    for (const PdfText::PlacedWord &w : pages.at(p).words)
        if (&w != &cur && w.box.top() > cur.box.bottom() - cur.box.height() * 0.3 && Across(w.box, x1, x2))
            foot.append(w);
    if (foot.isEmpty())
        return true;
    std::sort(foot.begin(), foot.end(), [](const auto &a, const auto &b) { return a.box.top() < b.box.top(); });
    QList<QList<PdfText::PlacedWord>> lines;
    for (const PdfText::PlacedWord &w : std::as_const(foot)) {
        if (lines.isEmpty() || !SameLine(lines.last().first().box, w.box))
            lines.append(QList<PdfText::PlacedWord>());
        lines.last().append(w);
    }
    // Each line of the foot may stand higher or lower on the next page (closing rows follow
    // the rows above them, a page number keeps to the paper's foot): by as much for each of
    // its words, the lines in the same order.
    double below = -1e9;
    for (const QList<PdfText::PlacedWord> &line : std::as_const(lines)) {
        bool found = false;
        for (const PdfText::PlacedWord &start : over) {
            if (start.box.top() <= below || !Recurs(line.first(), start, std::nullopt))
                continue;
            const double dy = start.box.top() - line.first().box.top();
            const auto recurs = [&](const PdfText::PlacedWord &v) {
                return std::any_of(over.begin(), over.end(), [&](const PdfText::PlacedWord &w) { return Recurs(v, w, dy); });
            };
            if (!std::all_of(line.begin(), line.end(), recurs))
                continue;
            // A value of the foot itself does not go on over the page: it is printed again.
            if (recurs(cur))
                return false;
            found = true;
            below = start.box.top();
            break;
        }
        if (!found)
            return false;
    }
    return true;
}

// Where a value's words part on its line: spaced(n) is true when the value has a space just
// before its last n characters (as the paper reads it: Key).
using Spaced = std::function<bool(qsizetype)>;

// The value's rest read on from word at (page, index) over x1..x2, its line begun at lineLeft:
// the next word on its line where the value has a space, else the start of the next line
// below within x1..x2, else the first within x1..x2 on the next page when nothing but the
// page's foot follows it on its own. A word of the next cell may read like the value's next:
// each way is tried in that order. True when the rest reads whole.
inline bool ReadsOn(const QList<Page> &pages, int page, int index, double x1, double x2, const QString &rest, double lineLeft,
                    const Spaced &spaced)
{
    if (rest.isEmpty())
        return true;
    const QList<PdfText::PlacedWord> &words = pages.at(page).words;
    const PdfText::PlacedWord &cur = words.at(index);
    const auto takes = [&](const PdfText::PlacedWord &w) { return rest.startsWith(w.text) || w.text.startsWith(rest); };
    const auto goOn = [&](int p, int i, bool sameLine) {
        const PdfText::PlacedWord &w = pages.at(p).words.at(i);
        return w.text.startsWith(rest)
            || ReadsOn(pages, p, i, qMin(x1, w.box.left()), qMax(x2, w.box.right()), rest.mid(w.text.size()), sameLine ? lineLeft : w.box.left(),
                       spaced);
    };
    const auto first = [](const QList<PdfText::PlacedWord> &in, const std::function<bool(const PdfText::PlacedWord &)> &where) {
        int found = -1;
        for (int i = 0; i < in.size(); ++i)
            if (where(in.at(i))
                && (found < 0 || Place{0, in.at(i).box.top(), in.at(i).box.left()} < Place{0, in.at(found).box.top(), in.at(found).box.left()}))
                found = i;
        return found;
    };
    // On its line: the nearest word to its right, where the value has a space (a word of the
    // next cell may begin as the value's rest does).
    if (const int next = Beside(words, index, 1); next >= 0 && spaced(rest.size()) && takes(words.at(next)) && goOn(page, next, true))
        return true;
    // Below it: the start of the nearest line within the columns (not a word further along it),
    // set right under it: a line further down is another value's, however it begins.
    const int under = first(words, [&](const PdfText::PlacedWord &w) {
        return w.box.top() > cur.box.bottom() - cur.box.height() * 0.3 && Across(w.box, x1, x2);
    });
    const bool rightUnder = under >= 0 && words.at(under).box.top() - cur.box.bottom() < cur.box.height() * 0.5;
    if (const int next = rightUnder ? LineStart(words, under, lineLeft, cur.box, rest) : -1; next >= 0)
        return goOn(page, next, false);
    // Over the page: the first word within the columns below what the page repeats of the one
    // before (its head: the same words in the same places).
    if (page + 1 >= pages.size() || !EndsItsPage(pages, page, cur, x1, x2))
        return false;
    const QList<PdfText::PlacedWord> &over = pages.at(page + 1).words;
    const int top = first(over, [&](const PdfText::PlacedWord &w) {
        return Across(w.box, x1, x2)
            && std::none_of(words.begin(), words.end(), [&](const PdfText::PlacedWord &b) { return Recurs(b, w, 0.0) && b.text == w.text; });
    });
    const int next = LineStart(over, top, lineLeft, cur.box, rest);
    return next >= 0 && goOn(page + 1, next, false);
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
    // spacedAt[i]: the value has a space or a line break before the key's character i.
    QVector<bool> spacedAt(key.size() + 1, false);
    for (qsizetype i = 0, k = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\n') || value.at(i) == QLatin1Char('\r'))
            spacedAt[k] = true;
        else
            ++k;
    }
    const Detail::Spaced spaced = [&](qsizetype rest) { return spacedAt.at(key.size() - rest); };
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
                    && Detail::ReadsOn(pages, p, i, box.left(), box.right(), key.mid(head.size()), box.left(), spaced)) {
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

// The pages of a print of several that do not read 第p页 and 共N页, or read them more than once.
inline QStringList Unnumbered(const QList<Page> &pages)
{
    QStringList faults;
    if (pages.size() < 2)
        return faults;
    for (int p = 0; p < pages.size(); ++p) {
        const QString text = PageText(pages.at(p));
        const qsizetype number = text.count(QStringLiteral("第%1页").arg(p + 1)), count = text.count(QStringLiteral("共%1页").arg(pages.size()));
        if (!number || !count)
            faults << QStringLiteral("page %1 is not numbered 第%1页 共%2页").arg(p + 1).arg(pages.size());
        else if (number > 1 || count > 1)
            faults << QStringLiteral("page %1 is numbered %3 times 第%1页 共%2页").arg(p + 1).arg(pages.size()).arg(qMax(number, count));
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

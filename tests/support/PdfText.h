#pragma once
// What a printed report says: the sheet written as a PDF by the renderer that prints it, and
// the text of each of its pages as pdftotext reads it, exactly as it reads.

#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QDir>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

namespace PdfText
{
// The text of each page of a PDF file; empty when it cannot be read.
inline QStringList PagesOf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the piece after the last one is no page.
    if (text.endsWith(QLatin1Char('\f')))
        pages.removeLast();
    return pages;
}

// The size of each page of a PDF file in points, as pdfinfo reads it; empty when it cannot be read.
inline QList<QSizeF> PageSizesOf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<QSizeF> sizes;
    static const QRegularExpression line(QStringLiteral("^Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// A word's text as pdftotext writes it in its XML: the five entities read back.
inline QString Unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// A word of a PDF page as pdftotext places it: its text (as the text layer reads it) and its
// box in points from the page's top-left corner.
struct PlacedWord
{
    QString text;
    QRectF box;
};

// The words of one page (1-based) of a PDF file; empty when it cannot be read.
inline QList<PlacedWord> WordsOf(const QString &path, int page = 1)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PlacedWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({Unescaped(m.captured(5)), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The words of every page of a PDF file, page by page; empty when it cannot be read.
inline QList<QList<PlacedWord>> WordsByPage(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QList<PlacedWord>> pages;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &page : text.split(QStringLiteral("<page ")).mid(1)) {
        QList<PlacedWord> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            words.append({Unescaped(m.captured(5)), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        pages.append(words);
    }
    return pages;
}

// The height pdftotext gives a word for each point of its font's size: measured once on a
// word printed at 10 pt in the sheets' font.
inline double HeightPerPoint()
{
    static const double perPoint = [] {
        ReportSheet s;
        s.SetDefaultFont({QStringLiteral("Noto Sans CJK SC"), 10});
        s.SetText(1, 1, QStringLiteral("测量A1"));
        s.SetColWidth(1, 200);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("measure.pdf"));
        if (!ReportRenderer::ExportPdf(s, path))
            return 0.0;
        const QList<PlacedWord> words = WordsOf(path);
        return words.isEmpty() ? 0.0 : words.first().box.height() / 10;
    }();
    return perPoint;
}

// The size in points a word of the sheets' font was printed at, as its box reads.
inline double PointSize(const PlacedWord &word)
{
    const double perPoint = HeightPerPoint();
    return perPoint > 0 ? word.box.height() / perPoint : 0;
}

// How often text reads as a word of its own among words, each time ending before the next
// word on its line begins: printed whole, not run into its neighbour. *crowded names the
// first neighbour it runs into.
inline int WholeAndClear(const QList<PlacedWord> &words, const QString &text, QString *crowded)
{
    int whole = 0;
    for (const PlacedWord &printed : words) {
        if (printed.text != text)
            continue;
        ++whole;
        for (const PlacedWord &next : words)
            if (next.box.left() > printed.box.left() && qAbs(next.box.center().y() - printed.box.center().y()) < 2
                && printed.box.right() >= next.box.left() && crowded->isEmpty())
                *crowded = next.text;
    }
    return whole;
}

// The sheet printed to a PDF, page by page; *why says what failed when it comes back empty.
inline QStringList PrintedPages(const ReportSheet &sheet, QString *why = nullptr)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("printed.pdf"));
    if (!ReportRenderer::ExportPdf(sheet, path, why))
        return {};
    const QStringList pages = PagesOf(path);
    if (pages.isEmpty() && why)
        *why = QStringLiteral("pdftotext read nothing from ") + path;
    return pages;
}
}  // namespace PdfText

#include "ReportCellText.h"

#include "ReportFonts.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPageLayout>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace
{
QFont Sized(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

double Widest(const QFontMetricsF &metrics, const QStringList &lines)
{
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Where a line may break inside a text: between CJK characters, at spaces and after marks
// that end a phrase (brackets, quotes). A run of letters, digits and the marks codes,
// numbers and amounts are written with is one word, read whole or found by nothing.
bool Breakable(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
        || (u >= 0xFF00 && u <= 0xFFEF) || QChar::isHighSurrogate(u) || QChar::isLowSurrogate(u))
        return true;
    static const QString marks = QStringLiteral("-._/#%+:,@&*$'");
    return !(c.isLetterOrNumber() || marks.contains(c) || u == 0x00A5 || u == 0x20AC);
}

// Whether the comma at text[i] parts the items of a list ("VIP0007,VIP0008"): a line may
// break after it. A comma holds a word together only as an amount's thousands separator: in
// a run of digits grouped by threes ("1,234.56", "-9,999,999,999,999.99") of four groups at
// most past the first, the run not part of a code (no Latin letter right before or after it).
bool ListComma(const QString &text, qsizetype i)
{
    if (text.at(i) != QLatin1Char(','))
        return false;
    qsizetype start = i, end = i;
    while (start > 0 && (text.at(start - 1).isDigit() || text.at(start - 1) == QLatin1Char(',')))
        --start;
    while (end + 1 < text.size() && (text.at(end + 1).isDigit() || text.at(end + 1) == QLatin1Char(',')))
        ++end;
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3}){1,4}$"));
    const bool number = grouped.match(QStringView(text).mid(start, end - start + 1)).hasMatch();
    const auto latin = [&](qsizetype k) { return k >= 0 && k < text.size() && text.at(k).unicode() < 0x80 && text.at(k).isLetter(); };
    return !number || latin(start - 1) || latin(end + 1);
}

// The words of text that no line breaks inside: its runs of characters that are not Breakable,
// a list's comma ending the word before it.
QStringList WordsOf(const QString &text)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool in = i < text.size() && !Breakable(text.at(i));
        if (in && start < 0)
            start = i;
        const bool ends = !in || ListComma(text, i);
        if (ends && start >= 0) {
            const qsizetype stop = in ? i + 1 : i;
            words << text.mid(start, stop - start);
            start = -1;
        }
    }
    return words;
}

constexpr QChar WordJoiner(0x2060);
constexpr QChar BreakHere(0x200B);

// The text with a word joiner between the characters of each word, and a place to break after
// a list's comma: a line breaks inside a word (a code's hyphen, an amount's point) only when
// the word alone is wider than the line.
QString BoundWords(const QString &text)
{
    QString bound;
    bound.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && !Breakable(text.at(i)) && !Breakable(text.at(i - 1)) && !ListComma(text, i - 1))
            bound += WordJoiner;
        bound += text.at(i);
        if (ListComma(text, i))
            bound += BreakHere;
    }
    return bound;
}

// The lines of text set in font on lines width wide: broken where a line may break (between
// CJK characters, at spaces), inside a word only when the word alone is wider than a line.
QStringList Wrapped(const QFont &font, double width, const QString &text)
{
    QString laid = BoundWords(text);
    laid.remove(QLatin1Char('\r'));
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1.0, width));
        QString piece = laid.mid(line.textStart(), line.textLength());
        piece.remove(QChar::LineSeparator);
        piece.remove(WordJoiner);
        piece.remove(BreakHere);
        piece = piece.trimmed();
        if (!piece.isEmpty())
            lines << piece;
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{text.trimmed()} : lines;
}

// What the cell shows of its text when the rows are measured: a page number of two digits, a
// page subtotal over every row; a value from the data as it reads.
QString MeasuredText(const ReportSheet &sheet, const ReportCell &cell)
{
    if (cell.literal)
        return cell.text;
    if (const std::optional<QString> page = ReportSheet::PageText(cell.text, 88, 88))
        return *page;
    if (const std::optional<QString> sum = sheet.PageSubtotalText(cell.text, 1, sheet.Rows(), cell.decimals))
        return *sum;
    return cell.text;
}
}  // namespace

int ReportCellText::FloorPixels(int pixels)
{
    return qMin(pixels, qMax(MinPixels, qRound(pixels * 0.7)));
}

ReportCellText::Fit ReportCellText::FitIn(const QFont &font, double width, const QString &text, bool wrap)
{
    Fit fit;
    fit.pixels = font.pixelSize();
    // The value's own line breaks stand whatever else happens to it: each is a line of its own.
    QStringList given = text.split(QLatin1Char('\n'));
    for (QString &line : given)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    fit.lines = given.size() > 1 ? given : QStringList{text};
    const QFontMetricsF own(font);
    fit.height = given.size() * own.lineSpacing();
    if (fit.pixels <= 0 || Widest(own, given) <= width)
        return fit;
    if (!wrap) {
        for (int size = fit.pixels - 1; size >= FloorPixels(fit.pixels); --size) {
            const QFontMetricsF metrics(Sized(font, size));
            if (Widest(metrics, given) <= width) {
                fit.pixels = size;
                fit.height = given.size() * metrics.lineSpacing();
                return fit;
            }
        }
        fit.pixels = FloorPixels(fit.pixels);
    }
    const QFont sized = Sized(font, fit.pixels);
    // A cell narrower than a character (a column closed up) holds no lines to wrap into.
    if (width < fit.pixels) {
        fit.height = given.size() * QFontMetricsF(sized).lineSpacing();
        return fit;
    }
    fit.lines = Wrapped(sized, width, text);
    fit.wrapped = true;
    fit.height = fit.lines.size() * QFontMetricsF(sized).lineSpacing();
    return fit;
}

double ReportCellText::NeededHeight(const QFont &font, double width, const QString &text, bool wrap)
{
    if (text.isEmpty())
        return 0;
    const Fit fit = FitIn(font, width, text, wrap);
    return fit.lines.size() > 1 ? std::ceil(fit.height) + 2 : 0;
}

namespace
{
// Draws lines first..first+count-1 of the fit, one under the other, the block placed in box
// as flags align it (top when parts), each line aligned across as flags say.
void DrawLines(QPainter &painter, const QRectF &box, int flags, const ReportCellText::Fit &fit, int first, int count)
{
    const double step = QFontMetricsF(painter.font()).lineSpacing();
    const double block = count * step;
    double y = box.top();
    if (flags & Qt::AlignBottom)
        y = box.bottom() - block;
    else if (flags & Qt::AlignVCenter)
        y = box.top() + (box.height() - block) / 2;
    y = qMax(y, box.top());
    const int across = (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (int i = first; i < first + count && i < fit.lines.size(); ++i) {
        ReportRenderer::DrawText(painter, QRectF(box.left(), y, box.width(), step), across, fit.lines.at(i));
        y += step;
    }
}

// The painter's font at the fit's size.
void SetFitFont(QPainter &painter, const ReportCellText::Fit &fit)
{
    QFont font = painter.font();
    if (fit.pixels != font.pixelSize() && fit.pixels > 0) {
        font.setPixelSize(fit.pixels);
        painter.setFont(font);
    }
}
}  // namespace

void ReportCellText::Draw(QPainter &painter, const QRectF &box, int flags, const QString &text)
{
    const Fit fit = FitIn(painter.font(), box.width(), text, flags & Qt::TextWordWrap);
    SetFitFont(painter, fit);
    if (fit.lines.size() == 1 && !fit.wrapped) {
        ReportRenderer::DrawText(painter, box, flags, text);
        return;
    }
    DrawLines(painter, box, flags, fit, 0, int(fit.lines.size()));
}

void ReportCellText::DrawPart(QPainter &painter, const QRectF &box, int flags, const QString &text, int first, int count)
{
    if (count <= 0)
        return;
    const Fit fit = FitIn(painter.font(), box.width(), text, flags & Qt::TextWordWrap);
    SetFitFont(painter, fit);
    // The part's lines from its top; a text of one line in a box of one line, as its row had.
    const double step = QFontMetricsF(painter.font()).lineSpacing();
    const QRectF top(box.left(), box.top(), box.width(), qMin(box.height(), count * step));
    DrawLines(painter, top, flags, fit, first, count);
}

namespace
{
double PrintableWidthOf(const ReportSheet &sheet)
{
    return ReportRenderer::LayoutOf(sheet.Page()).paintRect(QPageLayout::Millimeter).width() / 25.4 * 96;
}

// The columns of the sheet as its paper prints them: the bands of columns, and the title
// columns each band after the first repeats. One band on a sheet that fits its paper.
struct Bands
{
    QVector<QPair<int, int>> bands;
    int titles = 0;
};
Bands BandsOf(const ReportSheet &sheet, double printable)
{
    double width = 0;
    for (int c = 1; c <= sheet.Cols(); ++c)
        width += sheet.ColWidth(c);
    if (printable < 0)
        printable = PrintableWidthOf(sheet);
    if (width <= printable + 0.5)
        return {{{1, sheet.Cols()}}, 0};
    return {ReportRenderer::ColumnBands(sheet, printable), ReportRenderer::TitleCols(sheet, printable)};
}

// The widths a cell over columns col1..col2 prints in: on a sheet printed in bands, each
// part of it a band shows (a join cut by a band prints its text on each part).
QVector<double> PrintedWidths(const ReportSheet &sheet, const Bands &b, int col1, int col2)
{
    QVector<double> widths;
    for (const auto &[first, last] : b.bands) {
        double width = 0;
        for (int k = col1; k <= col2; ++k)
            if ((k >= first && k <= last) || (k <= b.titles && k < first))
                width += sheet.ColWidth(k);
        if (width > 0 && !widths.contains(width))
            widths.append(width);
    }
    return widths.isEmpty() ? QVector<double>{0} : widths;
}

// The narrowest of them.
double PrintedWidth(const ReportSheet &sheet, const Bands &b, int col1, int col2)
{
    const QVector<double> widths = PrintedWidths(sheet, b, col1, col2);
    return *std::min_element(widths.begin(), widths.end());
}
}  // namespace

double ReportCellText::PrintedRowHeight(const ReportSheet &sheet, int row, double printableWidth)
{
    double height = sheet.RowHeight(row);
    const Bands bands = BandsOf(sheet, printableWidth);
    // The joins over this row: a cell of one is measured at its last row, over its columns.
    QVector<ReportMerge> joins;
    for (const ReportMerge &m : sheet.Merges())
        if (m.row1 <= row && m.row2 >= row)
            joins.append(m);
    for (int c = 1; c <= sheet.Cols(); ++c) {
        int row1 = row, col2 = c;
        bool skip = false;
        for (const ReportMerge &m : std::as_const(joins)) {
            if (!m.Contains(row, c))
                continue;
            skip = m.row2 != row || m.col1 != c;
            row1 = m.row1;
            col2 = m.col2;
            break;
        }
        if (skip)
            continue;
        const ReportCell &cell = sheet.Cell(row1, c);
        if (cell.text.isEmpty())
            continue;
        // Each part a band prints: a narrower one may set its text smaller rather than on
        // more lines, so the narrowest is not always the tallest.
        double needed = 0;
        for (const double width : PrintedWidths(sheet, bands, c, col2))
            needed = qMax(needed, NeededHeight(ReportRenderer::SheetFont(sheet.FontOf(row1, c)), width - 4,  // the cell's padding
                                               MeasuredText(sheet, cell), cell.wrap));
        double above = 0;
        for (int r = row1; r < row; ++r)
            above += sheet.RowHeight(r);
        height = qMax(height, needed - above);
    }
    return height;
}

namespace
{
// A word longer than this is no code, number or amount but a run of letters: it breaks.
constexpr qsizetype LongestWord = 64;

// The width a cell needs for the widest word of its text at the smallest size it is drawn
// at, its padding and a pixel to spare included; 0 when it has none.
// figures: of the words that are figures only (an amount, a quantity).
double WordWidth(const QFont &font, const QString &text, bool wrap, bool figures = false)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]+)?%?$"));
    const QFontMetricsF metrics(wrap ? font : Sized(font, ReportCellText::FloorPixels(font.pixelSize())));
    double widest = 0;
    for (const QString &word : WordsOf(text))
        if (word.size() <= LongestWord && (!figures || figure.match(word).hasMatch()))
            widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest > 0 ? std::ceil(widest) + 5 : 0;
}

// Calls f(col, lastCol, cell) for each cell of row with a text that starts in it (a join
// from its first column, over the join's columns; a join over several rows at its first).
template<typename F>
void EachTextCell(const ReportSheet &sheet, int row, F f)
{
    for (int c = 1; c <= sheet.Cols(); ++c) {
        if (sheet.IsCovered(row, c))
            continue;
        const ReportMerge *m = sheet.MergeAt(row, c);
        const ReportCell &cell = sheet.Cell(row, c);
        if (!cell.text.isEmpty())
            f(c, m ? m->col2 : c, cell);
    }
}

double CellWidth(const ReportSheet &sheet, int col1, int col2)
{
    double width = -4;  // the cell's padding
    for (int k = col1; k <= col2; ++k)
        width += sheet.ColWidth(k);
    return width;
}
}  // namespace

void ReportCellText::FitWords(ReportSheet &sheet)
{
    const double widest = PrintableWidthOf(sheet);
    const int cols = sheet.Cols();
    // Each column's width, and the least it takes for the words of its own cells.
    QVector<double> width(cols + 1, 0), least(cols + 1, 0), leastFigure(cols + 1, 0);
    double before = 0;
    for (int c = 1; c <= cols; ++c)
        before += width[c] = sheet.ColWidth(c);
    const auto needOf = [&](int r, int c, const ReportCell &cell) {
        return WordWidth(ReportRenderer::SheetFont(sheet.FontOf(r, c)), MeasuredText(sheet, cell), cell.wrap);
    };
    for (int r = 1; r <= sheet.Rows(); ++r)
        EachTextCell(sheet, r, [&](int c1, int c2, const ReportCell &cell) {
            if (c1 != c2)
                return;
            least[c1] = qMax(least[c1], qMin(needOf(r, c1, cell), widest));
            const QFont font = ReportRenderer::SheetFont(sheet.FontOf(r, c1));
            leastFigure[c1] = qMax(leastFigure[c1], qMin(WordWidth(font, MeasuredText(sheet, cell), cell.wrap, true), widest));
        });
    // A sheet that fitted its paper keeps fitting where it can: what a column widens by is
    // taken from the room the others have beyond their words, first down to 60 % of each,
    // then, on a template that it brings onto its paper, down to a quarter. A word that still
    // finds no room is not broken: its column widens and the sheet is printed in bands of
    // columns, each page headed and numbered.
    const bool fitted = before <= widest + 0.5;
    for (const double keep : {0.6, 0.25}) {
        double wanted = -widest;
        for (int c = 1; c <= cols; ++c)
            wanted += qMax(width.at(c), least.at(c));
        // A sheet built from a grid bands rather than squeeze its texts further.
        if (!fitted || wanted <= 0.5 || (keep < 0.6 && sheet.BindingKind() == ReportSheet::BindingGrid))
            break;
        double slack = 0;
        QVector<double> spare(cols + 1, 0);
        for (int c = 1; c <= cols; ++c)
            if (least.at(c) < width.at(c))
                slack += spare[c] = qMax(0.0, width.at(c) - qMax(least.at(c), sheet.ColWidth(c) * keep));
        // Squeezed further, a column only makes its texts taller: a sheet it would not bring
        // onto its paper bands instead.
        if (keep < 0.6 && slack < wanted - 0.5)
            break;
        const double share = slack > 0 ? qMin(1.0, wanted / slack) : 0;
        for (int c = 1; c <= cols; ++c)
            width[c] -= spare.at(c) * share;
    }
    // A receipt on its roll is one piece: where its columns ask more than the paper has, the
    // paper is shared out, first to the figures (an amount before a long code), then to the
    // other words, the columns that ask least first and whole, the last taking what is left;
    // a word that finds no room breaks.
    QVector<double> exactWidth(cols + 1, 0);
    double asked = 0;
    for (int c = 1; c <= cols; ++c)
        asked += exactWidth[c] = qMax(width.at(c), least.at(c));
    if (ReportRenderer::OnRoll(sheet.Page()) && asked > widest + 0.5) {
        // Each column keeps room for a few characters at least.
        const double narrowest = qMin(24.0, widest / cols);
        QVector<double> given(cols + 1, 0);
        for (int c = 1; c <= cols; ++c)
            given[c] = narrowest;
        for (const QVector<double> *asks : {&leastFigure, &least}) {
            QVector<int> order;
            for (int c = 1; c <= cols; ++c)
                order.append(c);
            // The figures ask their words' width; then every column its own width or its words'.
            const auto more = [&](int c) {
                return qMax(0.0, (asks == &least ? qMax(width.at(c), least.at(c)) : leastFigure.at(c)) - given.at(c));
            };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return more(a) < more(b); });
            double left = widest;
            for (int c = 1; c <= cols; ++c)
                left -= given.at(c);
            for (const int c : std::as_const(order)) {
                const double add = std::floor(qMax(0.0, qMin(more(c), left)));
                given[c] += add;
                left -= add;
            }
        }
        exactWidth = given;
    }
    const bool roll = ReportRenderer::OnRoll(sheet.Page());
    for (int c = 1; c <= cols; ++c) {
        // Whole pixels: up for a column that widens, down for one that gives room, and down
        // on a sheet that keeps to its paper (the pixel spared with each word covers it).
        const double exact = exactWidth.at(c);
        const bool up = exact > sheet.ColWidth(c) && !(fitted && sheet.BindingKind() != ReportSheet::BindingGrid);
        const int w = int(up ? std::ceil(exact - 1e-6) : std::floor(exact + 1e-6));
        if (w != sheet.ColWidth(c))
            sheet.SetColWidth(c, w);
    }
    // A join's words: its last column widens (on a roll, by the room its paper has left).
    for (int r = 1; r <= sheet.Rows(); ++r)
        EachTextCell(sheet, r, [&](int c1, int c2, const ReportCell &cell) {
            const double needed = qMin(needOf(r, c1, cell), widest);
            const double span = CellWidth(sheet, c1, c2) + 4;
            if (c1 == c2 || needed <= span)
                return;
            double wider = needed - span;
            if (roll)
                wider = qMin(wider, std::floor(widest - CellWidth(sheet, 1, cols) - 4));
            if (wider > 0)
                sheet.SetColWidth(c2, int(std::ceil(sheet.ColWidth(c2) + wider)));
        });
}

ReportCellText::Parts ReportCellText::SplitRow(const ReportSheet &sheet, int row, double firstRoom, double room, double printableWidth,
                                               const QHash<int, Parts> &earlier)
{
    struct Lines
    {
        int col, count;
        double step;
        double above;  // the height of a join's rows above this one
    };
    QVector<Lines> cells;
    Parts parts;
    const Bands bands = BandsOf(sheet, printableWidth);
    const auto add = [&](int r1, int c1, int c2, const ReportCell &cell) {
        const QFont font = ReportRenderer::SheetFont(sheet.FontOf(r1, c1));
        const double width = PrintedWidth(sheet, bands, c1, c2) - 4;  // the cell's padding
        const Fit fit = FitIn(font, width, MeasuredText(sheet, cell), cell.wrap);
        double above = 0;
        for (int r = r1; r < row; ++r)
            above += PrintedRowHeight(sheet, r, printableWidth);
        cells.append({c1, int(fit.lines.size()), QFontMetricsF(Sized(font, fit.pixels)).lineSpacing(), above});
        parts.widths.insert(c1, width);
    };
    EachTextCell(sheet, row, [&](int c1, int c2, const ReportCell &cell) {
        if (const ReportMerge *m = sheet.MergeAt(row, c1); !m || m->row1 == m->row2)
            add(row, c1, c2, cell);
    });
    // A join over several rows goes on over pages with the first of its rows that does, its
    // lines filling the rows of it above first; a row of it split before holds them already.
    for (const ReportMerge &m : sheet.Merges()) {
        if (m.row1 > row || m.row2 < row || m.row1 == m.row2 || sheet.Cell(m.row1, m.col1).text.isEmpty())
            continue;
        bool taken = false;
        for (int r = m.row1; r < row; ++r)
            taken = taken || earlier.value(r).firstLines.contains(m.col1);
        if (!taken)
            add(m.row1, m.col1, m.col2, sheet.Cell(m.row1, m.col1));
    }
    QVector<int> done(cells.size(), 0);
    for (bool more = true; more;) {
        const bool first = parts.heights.isEmpty();
        double height = 0;
        more = false;
        for (int i = 0; i < cells.size(); ++i) {
            const Lines &l = cells.at(i);
            const double above = first ? l.above : 0;
            // The part's padding, and the pixel its height is rounded up by.
            const double budget = (first ? firstRoom : room) + above - 3;
            parts.firstLines[l.col].append(done.at(i));
            const int take = qBound(0, int(budget / l.step), l.count - done.at(i));
            // Every part prints a line at least, or the row would never end.
            const int lines = done.at(i) < l.count ? qMax(1, take) : 0;
            done[i] += lines;
            height = qMax(height, lines * l.step - above);
            more = more || done.at(i) < l.count;
        }
        parts.heights.append(std::ceil(qMax(0.0, height)) + 2);
    }
    for (int i = 0; i < cells.size(); ++i)
        parts.firstLines[cells.at(i).col].append(cells.at(i).count);
    return parts;
}

void ReportCellText::FitRows(ReportSheet &sheet)
{
    // Text is measured with the fonts of a program that paints; a program that does not (a
    // console tool filling a sheet for its values) has no paper to fit.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    FitWords(sheet);
    for (int r = 1; r <= sheet.Rows(); ++r) {
        const double printed = PrintedRowHeight(sheet, r);
        if (printed > sheet.RowHeight(r))
            sheet.SetRowHeight(r, int(std::ceil(printed)));
    }
}

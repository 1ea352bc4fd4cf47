#include "ReportRenderer.h"

#include "PdfTextLayer.h"
#include "ReportCellText.h"
#include "ReportFonts.h"
#include "ReportSheet.h"
#include "UserFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QPageRanges>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double SheetDpi = 96.0;

QFont FontFor(const ReportFont &f)
{
    QFont font(f.family);
    // Pixel sizes in sheet units, so the painter's scale makes them right on every device.
    font.setPixelSize(qMax(1, qRound(f.size * SheetDpi / 72.0)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return ReportRenderer::PrintFont(font);
}

QColor BgrColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

double ColLeft(const ReportSheet &sheet, int col)
{
    double x = 0;
    for (int c = 1; c < col; ++c)
        x += sheet.ColWidth(c);
    return x;
}

// The height each row prints at (index by row), taller than its own where a text wraps.
QVector<double> PrintedHeights(const ReportSheet &sheet, double printableWidth)
{
    QVector<double> heights(sheet.Rows() + 1, 0);
    for (int r = 1; r <= sheet.Rows(); ++r)
        heights[r] = ReportCellText::PrintedRowHeight(sheet, r, printableWidth);
    return heights;
}

double RowsHeight(const QVector<double> &heights, int first, int last)
{
    double height = 0;
    for (int r = qMax(first, 1); r <= last && r < heights.size(); ++r)
        height += heights.at(r);
    return height;
}

double PrintableHeight(const QPageLayout &layout)
{
    return layout.paintRect(QPageLayout::Millimeter).height() / 25.4 * SheetDpi;
}

double PrintableWidth(const QPageLayout &layout)
{
    return layout.paintRect(QPageLayout::Millimeter).width() / 25.4 * SheetDpi;
}

// The last of the rows first..last holding a page-number field (0: none).
int PageFieldRow(const ReportSheet &sheet, int first, int last)
{
    for (int r = qMin(last, sheet.Rows()); r >= qMax(first, 1); --r)
        for (int c = 1; c <= sheet.Cols(); ++c)
            if (!sheet.Cell(r, c).literal && ReportSheet::PageText(sheet.Cell(r, c).text, 1, 1))
                return r;
    return 0;
}
}  // namespace

QFont ReportRenderer::PrintFont(QFont font)
{
    // Text that needs no shaping is drawn with the glyphs the font's character map names. A
    // shaped run may swap in alternates (CJK fonts replace the digits in Latin runs), which
    // a PDF's text layer cannot map back: "A01" would read "A" in a viewer's search or copy.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont ReportRenderer::SheetFont(const ReportFont &f) { return FontFor(f); }

namespace
{
thread_local ReportRenderer::ShownText *g_shown = nullptr;

// Where on its paper the painter's text can show: its clip within the printable area, in
// points from the paper's corner.
QRectF ShownPart(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    QRectF area(0, 0, device->width(), device->height());
    if (painter.hasClipping())
        area &= painter.combinedTransform().mapRect(painter.clipBoundingRect());
    const double toPoints = 72.0 / device->logicalDpiX();
    QPointF corner;
    if (const auto *paged = dynamic_cast<const QPagedPaintDevice *>(device))
        corner = paged->pageLayout().paintRect(QPageLayout::Point).topLeft();
    return QRectF(area.left() * toPoints + corner.x(), area.top() * toPoints + corner.y(), area.width() * toPoints, area.height() * toPoints);
}

// The painter's font as printed text is drawn in, and the text recorded for a PDF's text layer.
void PrepareText(QPainter &painter, const QString &text)
{
    const QFont font = painter.font();
    if (!(font.styleStrategy() & QFont::PreferNoShaping))
        painter.setFont(ReportRenderer::PrintFont(font));
    if (PdfTextLayer::Recorder *recorder = PdfTextLayer::Current())
        recorder->Add(painter.font(), text);
    if (g_shown)
        g_shown->drawn.append({qMax(0, g_shown->page), text, ShownPart(painter)});
}
}  // namespace

ReportRenderer::ShownText::ShownText() : m_previous(g_shown)
{
    g_shown = this;
}

ReportRenderer::ShownText::~ShownText()
{
    g_shown = m_previous;
}

ReportRenderer::ShownText *ReportRenderer::ShownText::Current()
{
    return g_shown;
}

void ReportRenderer::DrawText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    PrepareText(painter, text);
    painter.drawText(rect, flags, text);
}

void ReportRenderer::DrawText(QPainter &painter, const QPointF &baseline, const QString &text)
{
    PrepareText(painter, text);
    painter.drawText(baseline, text);
}

namespace
{
QPen LinePen(int style)
{
    switch (style) {
    case LineMedium: return QPen(Qt::black, 1.5);
    case LineThick: return QPen(Qt::black, 2);
    case LineDot: return QPen(Qt::black, 1, Qt::DotLine);
    case LineDash: return QPen(Qt::black, 1, Qt::DashLine);
    case LineDashDot: return QPen(Qt::black, 1, Qt::DashDotLine);
    case LineDashDotDot: return QPen(Qt::black, 1, Qt::DashDotDotLine);
    default: return QPen(Qt::black, 1);
    }
}
}  // namespace

QPageLayout ReportRenderer::LayoutOf(const ReportPage &page)
{
    QPageSize size(QPageSize::A4);
    if (page.width > 0 && page.height > 0)
        size = QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter);
    else if (page.paper.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0)
        size = QPageSize(QPageSize::A5);
    else if (page.paper.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
        size = QPageSize(QPageSize::A3);
    else if (page.paper.compare(QLatin1String("B5"), Qt::CaseInsensitive) == 0)
        size = QPageSize(QPageSize::B5);
    else if (page.paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        size = QPageSize(QPageSize::Letter);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.left, page.top, page.right, page.bottom), QPageLayout::Millimeter);
}

bool ReportRenderer::OnRoll(const ReportPage &page)
{
    return page.width > 0 && page.height > 0;
}

namespace
{
// The height of the page number added below the rows of a sheet that numbers no page.
constexpr double NumberHeight = ReportSheet::DefaultRowHeight;

// The first row of the rows that joins over several rows hold together with each row (by
// row): a page breaks between them only inside one's text, or below one that went on over
// pages.
QVector<int> JoinedFrom(const ReportSheet &sheet)
{
    QVector<int> from(sheet.Rows() + 2, 0);
    for (int r = 0; r < from.size(); ++r)
        from[r] = r;
    QVector<ReportMerge> joins = sheet.Merges();
    std::sort(joins.begin(), joins.end(), [](const ReportMerge &a, const ReportMerge &b) { return a.row1 < b.row1; });
    for (const ReportMerge &m : std::as_const(joins))
        for (int r = m.row1 + 1; r <= qMin(m.row2, sheet.Rows()); ++r)
            from[r] = qMin(from.at(r), from.at(m.row1));
    return from;
}

ReportRenderer::PagePlan PlanOn(const ReportSheet &sheet, double printableHeight, double printableWidth)
{
    const ReportPage &page = sheet.Page();
    const int rows = sheet.Rows();
    const QVector<double> heights = PrintedHeights(sheet, printableWidth);
    const QVector<int> joinedFrom = JoinedFrom(sheet);
    const auto RowsHeight = [&heights](int first, int last) { return ::RowsHeight(heights, first, last); };
    ReportRenderer::PagePlan plan;
    // The room a row needs beside the rows every page repeats: its height, or half a page for
    // a row taller than that (it goes on over the pages after, in parts).
    const auto least = [&](int r) { return qMin(heights.at(r), printableHeight / 2); };
    // The closing rows, when they leave the page room for the rows above them.
    const auto closes = [&](int closing) {
        return closing > 0 && closing < rows && RowsHeight(rows - closing + 1, rows) + least(rows - closing) < printableHeight;
    };
    int closing = qMax(0, page.footerRows) + qMax(0, page.preFooterRows);
    // A page number belongs on every page: a page-number field among the rows printed once
    // closes every page with the rows below it or, near the top, opens every page with the
    // rows above it, whichever leaves the page room for its other rows.
    int header = qMax(0, page.headerRows);
    if (const int numbered = PageFieldRow(sheet, header + 1, rows - qMax(0, closing)); numbered > 0) {
        if (closes(rows - numbered + 1))
            closing = rows - numbered + 1;
        else
            header = numbered;
    }
    double closingHeight = 0;
    int last = rows;
    if (closes(closing)) {
        closingHeight = RowsHeight(rows - closing + 1, rows);
        plan.closingFirst = rows - closing + 1;
        last = rows - closing;
    }
    const double room = printableHeight - closingHeight;
    if (header > page.headerRows && !(header < last && RowsHeight(1, header) + least(header + 1) < room))
        header = page.headerRows;
    header = qMin(header, last);
    // A header row taller than half a page prints once and goes on over pages like any other
    // row: the other header rows are the ones every further page repeats.
    QSet<int> once;
    double headerHeight = 0;
    for (int r = 1; r <= header; ++r)
        if (heights.at(r) > printableHeight / 2)
            once.insert(r);
    // The rows a join holds together print once with a row of it that does: a join repeated
    // above the rest of its own text would draw its lines twice, one over the other.
    for (int r = 1, group = 1; r <= header + 1; ++r) {
        if (r <= header && joinedFrom.at(r) < r)
            continue;  // held with the row above it
        bool any = false;
        for (int k = group; k < r; ++k)
            any = any || once.contains(k);
        for (int k = group; any && k < r; ++k)
            once.insert(k);
        group = r;
    }
    for (int r = 1; r <= header; ++r)
        if (!once.contains(r))
            headerHeight += heights.at(r);
    if (header > 0 && header < last && once.size() < header && headerHeight + least(header + 1) < room) {
        plan.headerRows = header;
        plan.onceRows = once;
    }
    // The height a further page repeats above its first row r: the header rows (on a page
    // that still prints the header itself, those above r).
    const auto baseAt = [&](int r) {
        double height = 0;
        for (int k = 1; k <= qMin(r - 1, plan.headerRows); ++k)
            if (!plan.onceRows.contains(k))
                height += heights.at(k);
        return height;
    };
    int first = 1, firstPart = 0, counted = 0;
    double used = 0;
    const auto close = [&](int lastRow, int lastPart) {
        plan.pages.append({first, lastRow});
        plan.parts.append({firstPart, lastRow == first ? qMax(firstPart, lastPart) : lastPart});
    };
    // The rows a join holds together with r and the rows below it, to the join's last row.
    const auto joinedTo = [&](int r) {
        int to = r;
        while (to < last && joinedFrom.at(to + 1) <= r)
            ++to;
        return to;
    };
    for (int r = 1; r <= last; ++r) {
        const double h = heights.at(r);
        // A page breaks before a row (or the rows a join holds together) that does not fit
        // the room left, when it fits a page; a taller one starts where it comes, and goes on
        // over the pages after it.
        const bool held = joinedFrom.at(r) < r;
        const double together = RowsHeight(r, joinedTo(r));
        const bool fitsAPage = together <= room - baseAt(r) + 0.5;
        const bool full = !held
                       && ((used > baseAt(first) && used + together > room && fitsAPage)
                           || (page.detailRows > 0 && counted >= page.detailRows));
        if (full && r > first) {
            close(r - 1, 0);
            first = r;
            firstPart = 0;
            used = baseAt(r);  // the header rows come first on every further page
            counted = 0;
        }
        // A row taller than a page's room starts where it comes and goes on over the pages
        // after: nothing of it is painted past a page's foot. It starts on the next page
        // when a line of each of its texts does not fit the room left.
        if ((r > plan.headerRows || plan.onceRows.contains(r)) && used + h > room + 0.5) {
            ReportCellText::Parts parts = ReportCellText::SplitRow(sheet, r, room - used, room - baseAt(r), printableWidth, plan.splits);
            const int from = joinedFrom.at(r);
            // Before the rows its join holds together; or, when a row of its join above went
            // on over pages (the join's lines all printed with that row), before the row itself.
            const int breakAt = from > first ? from : r > first && from < first && plan.splits.contains(first) ? r : 0;
            if (parts.heights.first() > room - used + 0.5 && breakAt > 0) {
                close(breakAt - 1, 0);
                first = breakAt;
                firstPart = 0;
                used = baseAt(breakAt) + RowsHeight(breakAt, r - 1);
                counted = r - breakAt;
                parts = ReportCellText::SplitRow(sheet, r, room - used, room - baseAt(r), printableWidth, plan.splits);
            }
            if (parts.heights.size() > 1) {
                for (int k = 0; k + 1 < parts.heights.size(); ++k) {
                    close(r, k);
                    first = r;
                    firstPart = k + 1;
                }
                used = baseAt(r) + parts.heights.last();
                counted = 1;
                plan.splits.insert(r, parts);
                continue;
            }
        }
        used += h;
        if (r > plan.headerRows)
            ++counted;
    }
    close(last, 0);
    return plan;
}
}  // namespace

namespace
{
// Whether every page of band of columns (and the title columns printed before it) shows a
// page-number field of the sheet: a row of the page (a split row's on each of its parts), a
// header row it repeats or a closing row holding one in one of the band's columns, or a join
// over one of them.
bool BandNumbered(const ReportSheet &sheet, const ReportRenderer::PagePlan &plan, QPair<int, int> band, int titleCols)
{
    const auto shown = [&](int c) { return (c >= band.first && c <= band.second) || (c <= titleCols && c < band.first); };
    QSet<int> rows;
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const ReportCell &cell = sheet.Cell(r, c);
            if (cell.literal || sheet.IsCovered(r, c) || !ReportSheet::PageText(cell.text, 1, 1))
                continue;
            const ReportMerge *m = sheet.MergeAt(r, c);
            for (int k = c; k <= (m ? m->col2 : c); ++k)
                if (shown(k))
                    rows.insert(r);
        }
    for (int p = 0; p < plan.pages.size(); ++p) {
        const auto [first, last] = plan.pages.at(p);
        bool on = false;
        for (const int r : std::as_const(rows))
            on = on || (r >= first && r <= last) || (plan.closingFirst > 0 && r >= plan.closingFirst)
              || (p > 0 && r <= qMin(plan.headerRows, first - 1) && !plan.onceRows.contains(r));
        if (!on)
            return false;
    }
    return true;
}
}  // namespace

ReportRenderer::PagePlan ReportRenderer::Plan(const ReportSheet &sheet, double printableHeight, double printableWidth)
{
    if (printableWidth < 0)
        printableWidth = PrintableWidth(LayoutOf(sheet.Page()));
    PagePlan plan = PlanOn(sheet, printableHeight, printableWidth);
    // A print of several pages is numbered on each: below its rows on a band of columns that
    // shows none of its sheet's page numbers, or on every page where it has none (a receipt
    // on its roll but).
    const QVector<QPair<int, int>> bands = ColumnBands(sheet, printableWidth);
    const int titles = TitleCols(sheet, printableWidth);
    for (const auto &band : bands)
        plan.bandsNumbered.append(BandNumbered(sheet, plan, band, titles));
    const bool roll = OnRoll(sheet.Page());
    const bool unnumbered = plan.bandsNumbered.contains(false) && !(roll && !PageFieldRow(sheet, 1, sheet.Rows()));
    if (plan.pages.size() * bands.size() > 1 && unnumbered && printableHeight > 2 * NumberHeight) {
        plan = PlanOn(sheet, printableHeight - NumberHeight, printableWidth);
        plan.numbered = true;
        for (const auto &band : bands)
            plan.bandsNumbered.append(BandNumbered(sheet, plan, band, titles));
    }
    return plan;
}

QVector<int> ReportRenderer::PageStarts(const ReportSheet &sheet, double printableHeight)
{
    QVector<int> starts;
    for (const auto &p : Plan(sheet, printableHeight).pages)
        starts.append(p.first);
    return starts;
}

int ReportRenderer::HeaderRows(const ReportSheet &sheet, double printableHeight)
{
    return Plan(sheet, printableHeight).headerRows;
}

int ReportRenderer::TitleCols(const ReportSheet &sheet, double printableWidth)
{
    const int titles = qMin(sheet.Page().titleCols, sheet.Cols() - 1);
    if (titles <= 0 || ColLeft(sheet, sheet.Cols() + 1) <= printableWidth + 0.5)
        return 0;
    // Half the paper at most: the further bands are there for the other columns.
    return ColLeft(sheet, titles + 1) <= printableWidth / 2 ? titles : 0;
}

QVector<QPair<int, int>> ReportRenderer::ColumnBands(const ReportSheet &sheet, double printableWidth)
{
    const double titlesWidth = ColLeft(sheet, TitleCols(sheet, printableWidth) + 1);
    const QVector<ReportMerge> merges = sheet.Merges();
    QVector<QPair<int, int>> bands;
    int first = 1;
    double used = 0, room = printableWidth;
    for (int c = 1; c <= sheet.Cols(); ++c) {
        const int w = sheet.ColWidth(c);
        if (c > first && used + w > room + 0.5) {
            // A join over columns the band would part goes whole to the next band where it
            // fits one: parted, its text would be drawn again in each band, in the narrower
            // room there, and read twice.
            // Moving the break may part another join, which then goes along too.
            int at = c;
            for (bool moved = true; moved;) {
                moved = false;
                for (const ReportMerge &m : merges)
                    if (m.col1 > first && m.col1 < at && m.col2 >= at
                        && ColLeft(sheet, m.col2 + 1) - ColLeft(sheet, m.col1) <= printableWidth - titlesWidth + 0.5) {
                        at = m.col1;
                        moved = true;
                    }
            }
            bands.append({first, at - 1});
            first = at;
            used = ColLeft(sheet, c) - ColLeft(sheet, at);
            room = printableWidth - titlesWidth;
        }
        used += w;
    }
    bands.append({first, qMax(first, sheet.Cols())});
    return bands;
}

namespace
{
// The part of row a page of the plan prints: its split and the part's index; none when the
// row prints whole there.
std::optional<QPair<const ReportCellText::Parts *, int>> PartOn(const ReportRenderer::RowParts &parts, int row)
{
    if (!parts.plan || parts.rowPage < 0 || parts.rowPage >= parts.plan->pages.size())
        return std::nullopt;
    const auto split = parts.plan->splits.constFind(row);
    if (split == parts.plan->splits.cend())
        return std::nullopt;
    const auto [first, last] = parts.plan->pages.at(parts.rowPage);
    const auto [firstPart, lastPart] = parts.plan->parts.at(parts.rowPage);
    if (row == first)
        return QPair<const ReportCellText::Parts *, int>{&*split, firstPart};
    if (row == last)
        return QPair<const ReportCellText::Parts *, int>{&*split, lastPart};
    return std::nullopt;
}

// The part a page prints of the cell of source row and column painted over rows r..r2 (a
// join over rows source..r2 at least), from the split of the one of them that holds its
// lines; past its last line when a row of it split on an earlier page held them all.
std::optional<QPair<const ReportCellText::Parts *, int>> JoinPartOn(const ReportRenderer::RowParts &parts, int source, int r, int r2,
                                                                    int sourceCol)
{
    std::optional<QPair<const ReportCellText::Parts *, int>> found = PartOn(parts, r2);
    for (int k = r; k < r2 && !(found && found->first->firstLines.contains(sourceCol)); ++k)
        if (const auto part = PartOn(parts, k); part && part->first->firstLines.contains(sourceCol))
            found = part;
    if ((found && found->first->firstLines.contains(sourceCol)) || !parts.plan)
        return found;
    for (int k = source; k < r; ++k)
        if (const auto split = parts.plan->splits.constFind(k);
            split != parts.plan->splits.cend() && split->firstLines.contains(sourceCol))
            return QPair<const ReportCellText::Parts *, int>{&*split, int(split->firstLines.value(sourceCol).size())};
    return found;
}

// The height rows first..last print at on a page of the plan (0-based row page), a split
// row's part as that page holds it.
double PageRowsHeight(const ReportSheet &sheet, const ReportRenderer::PagePlan &plan, int rowPage, int first, int last,
                      double printableWidth)
{
    double height = 0;
    for (int r = qMax(first, 1); r <= qMin(last, sheet.Rows()); ++r) {
        const auto part = PartOn({&plan, rowPage}, r);
        height += part ? part->first->heights.at(part->second) : ReportCellText::PrintedRowHeight(sheet, r, printableWidth);
    }
    return height;
}
}  // namespace

void ReportRenderer::PaintRows(QPainter &painter, const ReportSheet &sheet, int firstRow, int lastRow, int page, int pages,
                               int bodyFirst, int bodyLast, int firstCol, int lastCol, int titleCols, const RowParts &parts)
{
    if (bodyLast < 0) {
        bodyFirst = firstRow;
        bodyLast = lastRow;
    }
    const QString folder = QFileInfo(sheet.FilePath()).absolutePath();
    lastRow = qMin(lastRow, sheet.Rows());
    firstCol = qMax(1, firstCol);
    if (lastCol < firstCol || lastCol > sheet.Cols())
        lastCol = sheet.Cols();
    // The columns painted, left to right (the title columns, then the band's), and where each
    // starts (-1: not painted). A join is a run of columns, so the columns of it that are
    // painted stand side by side.
    QVector<int> shown;
    for (int c = 1; c <= qMin(titleCols, firstCol - 1); ++c)
        shown.append(c);
    for (int c = firstCol; c <= lastCol; ++c)
        shown.append(c);
    QVector<double> left(sheet.Cols() + 2, -1);
    double width = 0;
    for (int c : std::as_const(shown)) {
        left[c] = width;
        width += sheet.ColWidth(c);
    }
    // The first and the last painted column of a run of columns (0 when none is painted).
    const auto paintedIn = [&](int c1, int c2) {
        QPair<int, int> run{0, 0};
        for (int c : std::as_const(shown))
            if (c >= c1 && c <= c2) {
                if (!run.first)
                    run.first = c;
                run.second = c;
            }
        return run;
    };
    QVector<double> top(lastRow + 2, 0);
    for (int r = firstRow + 1; r <= lastRow + 1; ++r) {
        const auto part = PartOn(parts, r - 1);
        top[r] = top[r - 1]
               + (part ? part->first->heights.at(part->second) : ReportCellText::PrintedRowHeight(sheet, r - 1, parts.printableWidth));
    }
    const QVector<ReportMerge> merges = sheet.Merges();

    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Nothing of a column not painted shows, not a join's overhang nor a picture's.
    painter.setClipRect(QRectF(0, 0, width, top[lastRow + 1]).adjusted(-1, -1, 1, 1),
                       painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c : std::as_const(shown)) {
            const ReportMerge *m = sheet.MergeAt(r, c);
            int source = r, sourceCol = c;
            if (!m && sheet.IsCovered(r, c)) {
                // A join that began on an earlier page, or in a column not painted, is drawn
                // from its first cell painted here: the page's top, the first column shown.
                for (const ReportMerge &o : merges)
                    if (o.Contains(r, c))
                        m = &o;
                if (!m || qMax(m->row1, firstRow) != r || paintedIn(m->col1, m->col2).first != c)
                    continue;
                source = m->row1;
                sourceCol = m->col1;
            }
            const int r2 = m ? qMin(m->row2, lastRow) : r;
            const int c2 = m ? paintedIn(c, m->col2).second : c;
            const QRectF rect(left[c], top[r], left[c2] + sheet.ColWidth(c2) - left[c], top[r2 + 1] - top[r]);
            if (rect.isEmpty())
                continue;
            const ReportCell &cell = sheet.Cell(source, sourceCol);
            if (cell.backColor >= 0)
                painter.fillRect(rect, BgrColor(cell.backColor));
            if (!cell.picture.isEmpty()) {
                const QImage image(QDir(folder).absoluteFilePath(cell.picture));
                if (!image.isNull())
                    painter.drawImage(rect, image);
            }
            if (!cell.text.isEmpty()) {
                painter.setFont(FontFor(sheet.FontOf(source, sourceCol)));
                painter.setPen(cell.foreColor >= 0 ? BgrColor(cell.foreColor) : QColor(Qt::black));
                int flags = int(cell.align);
                if (cell.wrap)
                    flags |= Qt::TextWordWrap;
                // A value from the data reads as it is, whatever it looks like.
                std::optional<QString> pageText;
                if (!cell.literal) {
                    pageText = ReportSheet::PageText(cell.text, page, pages);
                    if (!pageText)
                        pageText = sheet.PageSubtotalText(cell.text, bodyFirst, bodyLast, cell.decimals);
                }
                const QString text = pageText ? *pageText : cell.text;
                // A row in parts prints the lines of each part (a join over rows those of the part
                // of its last row), and its page number on every part.
                if (const auto part = JoinPartOn(parts, source, r, r2, sourceCol)) {
                    const QVector<int> lines = part->first->firstLines.value(sourceCol);
                    int k = part->second;
                    if (!cell.literal && ReportSheet::PageText(cell.text, page, pages))
                        k = 0;
                    // Its lines as the split laid them out, where a band shows the cell wider.
                    QRectF box = rect.adjusted(2, 1, -2, -1);
                    if (const double spare = box.width() - part->first->widths.value(sourceCol, box.width()); spare > 0) {
                        const double before = flags & Qt::AlignRight ? spare : flags & Qt::AlignHCenter ? spare / 2 : 0;
                        box.adjust(before, 0, before - spare, 0);
                    }
                    if (k + 1 < lines.size())
                        ReportCellText::DrawPart(painter, box, flags, text, lines.at(k), lines.at(k + 1) - lines.at(k));
                } else {
                    ReportCellText::Draw(painter, rect.adjusted(2, 1, -2, -1), flags, text);
                }
            }
            if (cell.borders || cell.slash) {
                const QPen pen = LinePen(cell.lineStyle);
                painter.setPen(pen);
                // A double line is a second thin line one pixel inside the first.
                const double in = cell.lineStyle == LineDouble ? 2 : 0;
                auto line = [&](QPointF a, QPointF b, QPointF inward) {
                    painter.drawLine(a, b);
                    if (in > 0)
                        painter.drawLine(a + inward * in, b + inward * in);
                };
                if (cell.borders & Qt::LeftEdge)
                    line(rect.topLeft(), rect.bottomLeft(), {1, 0});
                if (cell.borders & Qt::TopEdge)
                    line(rect.topLeft(), rect.topRight(), {0, 1});
                if (cell.borders & Qt::RightEdge)
                    line(rect.topRight(), rect.bottomRight(), {-1, 0});
                if (cell.borders & Qt::BottomEdge)
                    line(rect.bottomLeft(), rect.bottomRight(), {0, -1});
                painter.setPen(QPen(Qt::black, 1));
                if (cell.slash == 1)
                    painter.drawLine(rect.topLeft(), rect.bottomRight());
                else if (cell.slash == 2)
                    painter.drawLine(rect.bottomLeft(), rect.topRight());
            }
        }
    }
    // Floating pictures whose anchor row is among the rows painted, over the cells.
    for (const ReportPicture &p : sheet.Pictures()) {
        if (p.row < firstRow || p.row > lastRow || p.col < 1 || p.col > sheet.Cols() || left[p.col] < 0)
            continue;
        const QImage image(QDir(folder).absoluteFilePath(p.file));
        if (!image.isNull())
            painter.drawImage(QRectF(left[p.col] + p.x, top[p.row] + p.y, p.width, p.height), image);
    }
    ReportChartPainter::PaintOverRows(painter, sheet, firstRow, lastRow, left);
    painter.restore();
}

namespace
{
// The sheet as paper of the printable width prints it: a column wider than the paper (than
// the room beside the title columns, after them) takes the paper's width, its texts laid
// out again in it. None when every column fits.
std::optional<ReportSheet> NarrowedTo(const ReportSheet &sheet, double printableWidth)
{
    const int titles = ReportRenderer::TitleCols(sheet, printableWidth);
    const double titlesWidth = ColLeft(sheet, titles + 1);
    std::optional<ReportSheet> narrowed;
    for (int c = 1; c <= sheet.Cols(); ++c) {
        const double room = std::floor(c <= titles ? printableWidth : printableWidth - titlesWidth);
        if (sheet.ColWidth(c) > room && room > 0) {
            if (!narrowed)
                narrowed = sheet;
            narrowed->SetColWidth(c, int(room));
        }
    }
    return narrowed;
}
}  // namespace

int ReportRenderer::PageCount(const ReportSheet &sheet, const QPageLayout &layout)
{
    if (const std::optional<ReportSheet> narrowed = NarrowedTo(sheet, PrintableWidth(layout)))
        return PageCount(*narrowed, layout);
    return int(Plan(sheet, PrintableHeight(layout), PrintableWidth(layout)).pages.size()
               * ColumnBands(sheet, PrintableWidth(layout)).size());
}

bool ReportRenderer::PaintDocument(QPagedPaintDevice &device, const ReportSheet &sheet, const QVector<int> &pages)
{
    const QPageLayout layout = device.pageLayout();
    if (const std::optional<ReportSheet> narrowed = NarrowedTo(sheet, PrintableWidth(layout)))
        return PaintDocument(device, *narrowed, pages);
    const double printable = PrintableHeight(layout), width = PrintableWidth(layout);
    // Rows are measured on the paper they print on, whatever paper the sheet was made for.
    const PagePlan plan = Plan(sheet, printable, width);
    const QVector<double> heights = PrintedHeights(sheet, PrintableWidth(layout));
    const QVector<QPair<int, int>> bands = ColumnBands(sheet, PrintableWidth(layout));
    const int titles = TitleCols(sheet, PrintableWidth(layout));
    const int rowPages = int(plan.pages.size());
    const int count = rowPages * int(bands.size());
    QVector<int> painted = pages;
    if (painted.isEmpty())
        for (int p = 0; p < count; ++p)
            painted.append(p);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    if (g_shown) {
        g_shown->drawn.clear();
        g_shown->page = -1;
    }
    // QPainter on a paged device starts at the printable area's corner.
    const double scale = device.logicalDpiY() / SheetDpi;
    bool started = false;
    for (const int p : std::as_const(painted)) {
        if (p < 0 || p >= count)
            continue;
        if (started && !device.newPage())
            return false;
        started = true;
        if (g_shown)
            ++g_shown->page;
        // Down, then over: every row page of a band of columns before the next band.
        const int rowPage = p % rowPages;
        const auto [col1, col2] = bands.at(p / rowPages);
        const auto [first, last] = plan.pages.at(rowPage);
        // A row continued from the page before counts in that page's subtotals, not here.
        const int bodyFirst = plan.splits.contains(first) && plan.parts.at(rowPage).first > 0 ? first + 1 : first;
        painter.save();
        painter.scale(scale, scale);
        // The header rows repeated (on a page that still prints the header, those above its
        // first row), in runs around the ones printed once.
        const int repeated = rowPage > 0 ? qMin(plan.headerRows, first - 1) : 0;
        for (int r = 1; r <= repeated; ++r) {
            if (plan.onceRows.contains(r))
                continue;
            int run = r;
            while (run < repeated && !plan.onceRows.contains(run + 1))
                ++run;
            PaintRows(painter, sheet, r, run, p + 1, count, bodyFirst, last, col1, col2, titles, {nullptr, 0, width});
            painter.translate(0, RowsHeight(heights, r, run));
            r = run;
        }
        PaintRows(painter, sheet, first, last, p + 1, count, bodyFirst, last, col1, col2, titles, {&plan, rowPage, width});
        if (plan.closingFirst > 0) {
            painter.translate(0, PageRowsHeight(sheet, plan, rowPage, first, last, width));
            PaintRows(painter, sheet, plan.closingFirst, sheet.Rows(), p + 1, count, bodyFirst, last, col1, col2, titles,
                      {nullptr, 0, width});
        }
        painter.restore();
        if (plan.numbered && !plan.bandsNumbered.value(p / rowPages)) {
            painter.save();
            painter.scale(scale, scale);
            painter.setFont(FontFor(sheet.DefaultFont()));
            painter.setPen(Qt::black);
            const QRectF foot(0, printable - NumberHeight, PrintableWidth(layout), NumberHeight);
            DrawText(painter, foot.adjusted(2, 1, -2, -1), Qt::AlignRight | Qt::AlignVCenter,
                     ReportSheet::PageText(QString::fromUtf16(ReportSheet::PageNumberFormula), p + 1, count).value_or(QString()));
            painter.restore();
        }
    }
    return painter.end();
}

ReportRenderer::PrintChoice ReportRenderer::ChoiceOf(QPrinter &printer)
{
    PrintChoice choice;
    if (printer.printRange() == QPrinter::PageRange)
        for (const QPageRanges::Range &r : printer.pageRanges().toRangeList())
            choice.ranges.append({r.from, r.to});
    choice.lastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    // A printer that makes copies itself is sent one; for the others (a PDF file) the
    // program paints each copy.
    choice.copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    choice.collate = printer.collateCopies();
    return choice;
}

QVector<int> ReportRenderer::PagesPrinted(const PrintChoice &choice, int pageCount)
{
    QVector<int> chosen;
    for (int p = 1; p <= pageCount; ++p) {
        bool in = choice.ranges.isEmpty();
        for (const auto &[from, to] : choice.ranges)
            in = in || (p >= from && p <= to);
        if (in)
            chosen.append(p - 1);
    }
    if (choice.lastFirst)
        std::reverse(chosen.begin(), chosen.end());
    QVector<int> pages;
    const int copies = qMax(1, choice.copies);
    if (choice.collate) {
        for (int c = 0; c < copies; ++c)
            pages += chosen;
    } else {
        for (int p : std::as_const(chosen))
            for (int c = 0; c < copies; ++c)
                pages.append(p);
    }
    return pages;
}

namespace
{
// Paints the document (the pages given, by default every page) while the text drawn is
// recorded: what the PDF's text layer must read.
bool PaintRecorded(QPagedPaintDevice &device, const ReportSheet &sheet, QHash<char32_t, char32_t> *corrections,
                   const QVector<int> &pages = {})
{
    PdfTextLayer::Recorder drawn;
    bool ok = false;
    {
        const PdfTextLayer::Recording recording(drawn);
        ok = ReportRenderer::PaintDocument(device, sheet, pages);
    }
    *corrections = drawn.Corrections();
    return ok;
}

// Whether the printer writes a PDF file of its own (the print dialog's "print to file"),
// rather than printing, or painting a preview.
bool WritesPdfFile(QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && printer.paintEngine()
        && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

// The document (the pages given, by default every page) as a PDF written in memory on the
// layout at resolution dots per inch, its text layer reading what was drawn; empty when it
// could not be painted or its text not corrected.
QByteArray PdfOf(const ReportSheet &sheet, const QPageLayout &layout, int resolution, const QVector<int> &pages,
                 const QString &title, QHash<char32_t, char32_t> *corrections)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        ok = PaintRecorded(writer, sheet, corrections, pages);
    }
    QByteArray pdf = buffer.data();
    return ok && PdfTextLayer::Correct(pdf, *corrections) ? pdf : QByteArray();
}

// Writes pdf at path as the user's own file (UserFile), taking the name only once read back
// whole: the bytes written, its pages and its corrected text. Nothing is left behind when it
// fails: neither a partial file nor an unchecked one, and a file already at path is kept.
// *why: the reason in words.
bool WriteWholePdf(const QString &path, const QByteArray &pdf, int pages, const QHash<char32_t, char32_t> &corrections,
                   QString *why)
{
    if (pdf.isEmpty()) {
        *why = QStringLiteral("PDF文件没有生成");
        return false;
    }
    UserFile file(path);
    const bool ok = file.Write(pdf) && file.Commit([&](const QByteArray &read) {
        return read == pdf && PdfTextLayer::PageCount(read) == pages && PdfTextLayer::IsCorrected(read, corrections);
    });
    if (!ok)
        *why = file.Failure();
    return ok;
}

// The layout a receipt prints on its roll: as long as its rows where they are longer than
// the roll's page, so that it comes off in one piece. Any other paper stays as it is.
QPageLayout RollLayout(const ReportSheet &sheet, QPageLayout layout)
{
    const QSizeF roll = ReportRenderer::LayoutOf(sheet.Page()).fullRect(QPageLayout::Millimeter).size();
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    if (!ReportRenderer::OnRoll(sheet.Page()) || layout.orientation() != QPageLayout::Portrait || qAbs(paper.width() - roll.width()) > 0.5)
        return layout;
    const double width = PrintableWidth(layout);
    double rows = 0;
    for (int r = 1; r <= sheet.Rows(); ++r)
        rows += ReportCellText::PrintedRowHeight(sheet, r, width);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const double length = std::ceil(rows / SheetDpi * 25.4 + margins.top() + margins.bottom()) + 1;
    if (length > paper.height())
        layout.setPageSize(QPageSize(QSizeF(paper.width(), length), QPageSize::Millimeter), margins);
    return layout;
}

int PagesIn(const ReportSheet &sheet, const QPageLayout &layout, const QVector<int> &pages)
{
    return pages.isEmpty() ? ReportRenderer::PageCount(sheet, layout) : int(pages.size());
}
}  // namespace

bool ReportRenderer::ExportPdf(const ReportSheet &sheet, const QString &path, QString *error)
{
    const QPageLayout layout = RollLayout(sheet, LayoutOf(sheet.Page()));
    QHash<char32_t, char32_t> corrections;
    const QByteArray pdf = PdfOf(sheet, layout, 300, {}, QString(), &corrections);
    QString why;
    if (WriteWholePdf(path, pdf, PagesIn(sheet, layout, {}), corrections, &why))
        return true;
    if (error)
        *error = QStringLiteral("导出PDF文件出错：") + path + QStringLiteral(" ") + why;
    return false;
}

bool ReportRenderer::Print(QPrinter &printer, const ReportSheet &sheet, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A receipt's roll printer takes the length it is sent.
    const QPageLayout layout = RollLayout(sheet, printer.pageLayout());
    if (!(layout == printer.pageLayout()) && !WritesPdfFile(printer))
        printer.setPageLayout(layout);
    const QVector<int> pages = PagesPrinted(ChoiceOf(printer), PageCount(sheet, WritesPdfFile(printer) ? layout : printer.pageLayout()));
    // Nothing is sent, not even a blank page, when the range holds none of the pages.
    if (pages.isEmpty())
        return fail(QStringLiteral("所选的页码范围内没有可以打印的页。"));
    if (!WritesPdfFile(printer))
        return PaintDocument(printer, sheet, pages) || fail(QStringLiteral("打印失败。"));
    // A PDF file is written by a writer of this print's own, never by the printer: a printer
    // whose file failed once writes nothing more, and its file would be taken over unchecked.
    // It reads what was drawn, like an exported one.
    QHash<char32_t, char32_t> corrections;
    const QByteArray pdf = PdfOf(sheet, layout, printer.resolution(), pages, printer.docName(), &corrections);
    QString why;
    if (!WriteWholePdf(printer.outputFileName(), pdf, int(pages.size()), corrections, &why))
        return fail(QStringLiteral("打印失败：文件") + printer.outputFileName() + QStringLiteral("不能写入：") + why
                    + QStringLiteral("。"));
    return true;
}

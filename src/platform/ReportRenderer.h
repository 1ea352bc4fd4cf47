#pragma once
// Paints a filled report sheet: on screen, into a printer (print and print preview) and into
// a PDF file. Sheet lengths are pixels at 96 DPI; the painter is scaled to its device, so the
// same code serves every device. Rows that do not fit a page continue on the next one;
// columns that do not fit its width continue on further pages: every row page of the first
// band of columns, then every row page of the next band (down, then over).

#include "ReportCellText.h"

#include <QHash>
#include <QPageLayout>
#include <QPair>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

class QFont;
class QPainter;
class QPointF;
class QRectF;
class QPagedPaintDevice;
class QPrinter;
class ReportSheet;
struct ReportPage;

namespace ReportRenderer
{
// The page layout of the sheet's page settings (paper, orientation, margins in mm).
QPageLayout LayoutOf(const ReportPage &page);
// Whether the page is a receipt's roll (a custom paper): printed in one piece, never in
// bands of columns, and not numbered.
bool OnRoll(const ReportPage &page);

// How the sheet's rows go on pages of a printable height in 96-DPI pixels: the header rows
// (printed again at the top of every further page, but those taller than half a page,
// onceRows, that print once and go on over pages; a page that still prints the header
// repeats the header rows above its first), the rows of each page, and the first
// of the closing rows (pre-footer and footer, printed below every page's rows; 0: none).
// Header or closing rows that leave no room for a row are printed once, in their place. A
// page-number field in a row printed once makes it and the rows below it closing rows (or,
// when they leave no room, it and the rows above it header rows): every page is numbered.
// Each row takes the height it prints at: taller than its own where a text wraps.
// A row too tall for the room a page leaves it is printed in parts (ReportCellText::SplitRow):
// its first part where it comes, the rest at the top of the pages after, below their header
// rows; its texts of one line print on its first part.
// A print of several pages whose sheet numbers none is numbered below its rows (numbered),
// and so is each page of a band of columns that shows none of the sheet's page numbers
// (bandsNumbered: whether each band of the printable width shows one).
struct PagePlan
{
    int headerRows = 0;
    QSet<int> onceRows;
    int closingFirst = 0;
    QVector<QPair<int, int>> pages;  // first and last row of each page (below its header)
    // For each page, the part its first row and its last row print (0 but for a split row).
    QVector<QPair<int, int>> parts;
    QHash<int, ReportCellText::Parts> splits;  // by row
    bool numbered = false;
    QVector<bool> bandsNumbered;
};
// printableWidth: 96-DPI pixels, below 0 the sheet's own paper's.
PagePlan Plan(const ReportSheet &sheet, double printableHeight, double printableWidth = -1);

// First sheet row of each page (Plan's).
QVector<int> PageStarts(const ReportSheet &sheet, double printableHeight);
// The sheet's header rows as printed (Plan's).
int HeaderRows(const ReportSheet &sheet, double printableHeight);

// The sheet's title columns as printed on a printable width in 96-DPI pixels: columns 1 to
// the result are printed again at the left of every further band of columns. 0 when the
// sheet has none, fits its paper, or they would take more than half its width.
int TitleCols(const ReportSheet &sheet, double printableWidth);

// How the sheet's columns go on pages of a printable width in 96-DPI pixels: the first and
// last column of each band, left to right, every column in exactly one band; the bands after
// the first take the room beside the title columns. A column wider than the room gets a band
// of its own.
QVector<QPair<int, int>> ColumnBands(const ReportSheet &sheet, double printableWidth);

// Paints the rows [firstRow, lastRow] with the top-left corner at the painter's origin,
// in 96-DPI pixels, as page page of pages whose own rows are bodyFirst..bodyLast (for the
// page-number and page-subtotal formulas; by default the rows painted), the columns
// [firstCol, lastCol] only (by default all), preceded by the title columns 1..titleCols
// when the band starts after them; the first column painted at the origin. A join over
// columns painted side by side is painted once across them. A cell's text is never cut at
// its cell's edge nor drawn below 6 pt (ReportCellText): one wider than its cell is drawn in
// a smaller font, then wrapped, its row as tall as its lines need. A cell holding a value
// from the data (literal) is drawn as its text reads, never as a page formula.
// With a plan and a page of it (0-based row page), a split first or last row prints the
// part of it that page holds.
// printableWidth: the paper's, as Plan takes it (below 0: the sheet's own paper's).
struct RowParts
{
    const PagePlan *plan = nullptr;
    int rowPage = 0;
    double printableWidth = -1;
};
void PaintRows(QPainter &painter, const ReportSheet &sheet, int firstRow, int lastRow, int page = 1, int pages = 1,
               int bodyFirst = 0, int bodyLast = -1, int firstCol = 1, int lastCol = -1, int titleCols = 0,
               const RowParts &parts = {});

// The font printed text is drawn in: font with the glyphs its character map names.
QFont PrintFont(QFont font);

// Draws printed text (a cell's, a chart's) in the painter's font as PrintFont makes it,
// noting it for the text layer of a PDF being written: what is drawn is what a viewer reads.
void DrawText(QPainter &painter, const QRectF &rect, int flags, const QString &text);
void DrawText(QPainter &painter, const QPointF &baseline, const QString &text);

// What the paper shows of the text drawn, for a reader that checks the paper: while a
// ShownText is alive on this thread, each text drawn is noted with the page it is drawn on
// (0-based, in the order the last document painted paints them) and the part of the paper
// where it can show (its clip within the printable area), in points from the paper's
// top-left corner. Text drawn outside that part is on no paper, whatever a PDF's text keeps.
struct DrawnText
{
    int page = 0;
    QString text;
    QRectF shown;
};
class ShownText
{
public:
    ShownText();
    ~ShownText();
    ShownText(const ShownText &) = delete;
    ShownText &operator=(const ShownText &) = delete;
    static ShownText *Current();
    QVector<DrawnText> drawn;
    int page = -1;

private:
    ShownText *m_previous;
};

// The number of pages the sheet prints on paper of this layout (row pages times column bands).
int PageCount(const ReportSheet &sheet, const QPageLayout &layout);

// Paints every page into a paged device whose page layout is already set; with pages given,
// those pages only (0-based, in the order given, a page given twice painted twice).
bool PaintDocument(QPagedPaintDevice &device, const ReportSheet &sheet, const QVector<int> &pages = {});

// What a print job asks beyond its paper: the pages of its range (1-based; none: every page),
// the last page first, and the copies the program makes itself (those the printer does not
// make), collated (each copy whole) or not (each page repeated).
struct PrintChoice
{
    QVector<QPair<int, int>> ranges;
    bool lastFirst = false;
    int copies = 1;
    bool collate = true;
};
PrintChoice ChoiceOf(QPrinter &printer);
// The pages painted for a document of pageCount pages, in order (0-based); empty when the
// range holds none of its pages.
QVector<int> PagesPrinted(const PrintChoice &choice, int pageCount);

// Writes the sheet as a PDF file: a temporary file beside it, read back and checked (its bytes,
// pages and text layer), then renamed into place. False and *error when it cannot be written;
// no file is left behind then, and a file already at path is kept.
bool ExportPdf(const ReportSheet &sheet, const QString &path, QString *error = nullptr);

// Prints on a set-up printer as it is set: its paper, orientation and margins (a caller sets
// the sheet's, LayoutOf, before its user may change them in the print dialog), and what
// ChoiceOf reads of it (page range, page order, copies). A printer that writes a PDF file
// (the print dialog's print to file) never writes it itself: the file is written as
// ExportPdf's is, on the printer's paper and resolution, whole or not at all. False with
// *error when nothing could be printed: no page in the range, a device that refused, a
// file that could not be written whole.
bool Print(QPrinter &printer, const ReportSheet &sheet, QString *error = nullptr);
}

#pragma once
// Paints a filled report sheet: on screen, into a printer (print and print preview) and into
// a PDF file. Sheet lengths are pixels at 96 DPI; the painter is scaled to its device, so the
// same code serves every device. Rows that do not fit a page continue on the next one.

#include <QPageLayout>
#include <QString>
#include <QVector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class ReportSheet;
struct ReportPage;

namespace ReportRenderer
{
// The page layout of the sheet's page settings (paper, orientation, margins in mm).
QPageLayout LayoutOf(const ReportPage &page);

// First sheet row of each page for a printable height in 96-DPI pixels; pages after the
// first leave room for the header rows.
QVector<int> PageStarts(const ReportSheet &sheet, double printableHeight);
// The sheet's header rows as printed: none when they leave no room on a page.
int HeaderRows(const ReportSheet &sheet, double printableHeight);

// Paints the rows [firstRow, lastRow] with the top-left corner at the painter's origin,
// in 96-DPI pixels, as page page of pages (for the page-number formulas).
void PaintRows(QPainter &painter, const ReportSheet &sheet, int firstRow, int lastRow, int page = 1, int pages = 1);

// Paints every page into a paged device whose page layout is already set.
bool PaintDocument(QPagedPaintDevice &device, const ReportSheet &sheet);

// Writes the sheet as a PDF file (a temporary file renamed into place); false and *error
// when it cannot be written.
bool ExportPdf(const ReportSheet &sheet, const QString &path, QString *error = nullptr);

// Prints on a set-up printer (its page layout is taken from the sheet).
bool Print(QPrinter &printer, const ReportSheet &sheet);
}

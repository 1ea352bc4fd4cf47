#pragma once
// Writing what a grid shows into a file: the whole grid as a workbook or as comma-separated
// text, or the values of one column laid out a given number per sheet row. The file holds
// the columns the grid shows, in order, with the header rows: sheet row n is grid row n - 1;
// hidden columns (ids, keys) and a fixed column without a header (the row numbers) stay out.
//
// Values go out by their column's type: texts as texts (a bar code or a code "0012" stays as
// typed), numbers as numbers rounded to the decimals the grid shows (as the grid and its total
// row round them), so that a spreadsheet's sum of a column is the total row the grid shows;
// dates as dates. Every file
// is written to a temporary file and renamed into place; a failure leaves an older file as
// it was and comes back as false with the reason.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class FlexGrid;

// The export dialog's type codes.
enum ExportType { ExportTypeExcel = 0, ExportTypeAccess = 1, ExportTypeCsv = 2 };

// The extension of a type: ".xlsx", ".mdb" or ".csv" (empty for an unknown code).
QString ExportExtension(int type);
// folder joined with the base name of fileName (no folder, no extension) and the type's
// extension.
QString ExportTargetPath(const QString &folder, const QString &fileName, int type);
// The proposed file name: caption (or "导出文件") followed by the date as yyyyMMdd, without "|".
QString DefaultExportName(const QString &caption, const QDate &today);
// A window caption as a file name's title: without a hint in brackets after the title
// ("商品管理(注意 …)" gives "商品管理") and without "|".
QString PlainExportTitle(const QString &caption);

// A grid cell as the value a spreadsheet should hold: numbers and dates of the columns typed
// so (and of untyped columns when the text reads as one and is no long code), else the text
// the cell shows. A number is rounded to the decimals its column's format shows (half to
// even on the decimal value), else to the 15 significant digits of a cell text.
QVariant GridCellValue(const FlexGrid &grid, int row, int col);
// The number format of that value in a sheet: "@" for a text, the column's format or the
// decimals of the cell's text for a number, empty otherwise.
QString GridCellFormat(const FlexGrid &grid, int row, int col, const QVariant &value);
// The grid's columns that go into a file, in order.
QList<int> ShownGridColumns(const FlexGrid &grid);

// The whole grid as a workbook. With formatRows, every sheet row takes the height of the
// grid's first data row.
bool WriteGridXlsx(const FlexGrid &grid, const QString &path, bool formatRows, QString *error = nullptr);
// The whole grid as comma-separated text for a Chinese spreadsheet program: UTF-8 with a
// byte-order mark, CRLF line ends, fields with a comma, a quote or a line break quoted.
bool WriteGridCsv(const FlexGrid &grid, const QString &path, QString *error = nullptr);
// The data rows of column col laid out perRow values to a sheet row (values in every second
// sheet column: 1, 3, 5 …; a new sheet row after each grid row whose index is a multiple of
// perRow). perRow below 1 counts as 1. The number of values written, or -1 on failure.
int WriteFieldValues(const FlexGrid &grid, int col, int perRow, const QString &path, QString *error = nullptr);

// One CSV field, quoted when it needs to be; a text a spreadsheet would run as a formula
// (a leading "=", "+", "-" or "@", and no number) gets a leading apostrophe.
QString CsvField(const QString &text);

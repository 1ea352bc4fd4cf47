#include "mdlExport.h"

#include "FlexGrid.h"
#include "NumberInput.h"
#include "SheetValues.h"
#include "UserFile.h"
#include "clsExcel.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlGridTotal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

QString ExportExtension(int type)
{
    switch (type) {
    case ExportTypeExcel:
        return QStringLiteral(".xlsx");
    case ExportTypeAccess:
        return QStringLiteral(".mdb");
    case ExportTypeCsv:
        return QStringLiteral(".csv");
    default:
        return {};
    }
}

QString ExportTargetPath(const QString &folder, const QString &fileName, int type)
{
    QString base = fileName.trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return JoinPath(folder.trimmed(), QFileInfo(base).completeBaseName() + ExportExtension(type));
}

QString PlainExportTitle(const QString &caption)
{
    QString title = caption;
    title.remove(QLatin1Char('|'));
    title = title.trimmed();
    for (const QChar open : {QChar(u'('), QChar(u'（')}) {
        const qsizetype at = title.indexOf(open);
        if (at > 0)
            title = title.left(at).trimmed();
    }
    return title;
}

QString DefaultExportName(const QString &caption, const QDate &today)
{
    const QString title = PlainExportTitle(caption);
    return (title.isEmpty() ? QStringLiteral("导出文件") : title) + today.toString(QStringLiteral("yyyyMMdd"));
}

namespace
{
// The decimals a number column shows: those of its format ("0.00" 2, "#,##0" 0, "0.0%" 3 of
// the fraction a percentage shows); -1 when its format fixes none.
int ShownDecimals(const FlexGrid &grid, int col)
{
    const int decimals = GridShownDecimals(grid, col);
    if (decimals >= 0)
        return decimals;
    static const QRegularExpression percent(QStringLiteral("^[#,0]*[#0](?:\\.([0#]+))?%$"));
    const QRegularExpressionMatch m = percent.match(grid.ColFormat(col).trimmed());
    return m.hasMatch() ? int(m.capturedLength(1)) + 2 : -1;
}

// A number as the cell shows it: rounded to the decimals of its column as the grid and its
// total row round them (half to even on the decimal value), else at the 15 significant
// digits a cell text holds.
double ShownNumber(const FlexGrid &grid, int col, double number)
{
    const int decimals = ShownDecimals(grid, col);
    const double shown = decimals >= 0 ? GridShownNumber(number, decimals) : Vb::Val(Vb::NumToText(number));
    return shown == 0 ? 0.0 : shown;  // never a negative zero
}

}  // namespace

QVariant GridCellValue(const FlexGrid &grid, int row, int col)
{
    const QString text = grid.TextMatrix(row, col);
    if (text.isEmpty() || row < grid.FixedRows() || col < grid.FixedCols())
        return text;
    const int type = grid.ColDataType(col);
    double number = 0;
    if (type == FlexGrid::dtBoolean)
        return FlexGrid::TextIsTrue(text);
    if (type == FlexGrid::dtString)
        return grid.DisplayText(row, col);
    // A whole number of more digits than a spreadsheet shows without an exponent is a code
    // (a bar code, a card number) unless the column says it is a number.
    const bool code = type == FlexGrid::dtAuto && SheetValues::IsLongCode(text);
    const bool numeric = type == FlexGrid::dtLong || type == FlexGrid::dtDouble;
    if ((numeric || type == FlexGrid::dtAuto) && !code && SheetValues::ReadNumber(text, &number, numeric))
        return ShownNumber(grid, col, number);
    if (type == FlexGrid::dtDate || type == FlexGrid::dtAuto) {
        const QVariant d = SheetValues::ReadDate(text);
        if (d.isValid())
            return d;
    }
    return grid.DisplayText(row, col);
}

QString GridCellFormat(const FlexGrid &grid, int row, int col, const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::QString)
        return QStringLiteral("@");
    if (type != QMetaType::Double)
        return {};
    // The column's own format when a spreadsheet reads it alike, else the decimals the
    // cell was written with.
    static const QRegularExpression sheetFormat(QStringLiteral("^[#0,]*[#0](\\.[0#]+)?%?$"));
    const QString colFormat = grid.ColFormat(col).trimmed();
    if (!colFormat.isEmpty() && sheetFormat.match(colFormat).hasMatch())
        return colFormat;
    return SheetValues::ShownFormat(grid.TextMatrix(row, col), value.toDouble());
}

QList<int> ShownGridColumns(const FlexGrid &grid)
{
    QList<int> cols;
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.ColHidden(c) || grid.ColWidth(c) <= 0)
            continue;
        if (c < grid.FixedCols()) {
            // A fixed column without a header (the row-number column) is not data.
            bool named = false;
            for (int r = 0; r < grid.FixedRows() && !named; ++r)
                named = !grid.TextMatrix(r, c).trimmed().isEmpty();
            if (!named)
                continue;
        }
        cols.append(c);
    }
    return cols;
}

namespace
{
bool NewBook(clsExcel &book, const QString &path, QString *error)
{
    if (book.NewExcelBook(path))
        return true;
    if (error)
        *error = book.LastError();
    return false;
}

bool CloseBook(clsExcel &book, QString *error)
{
    if (book.CloseExcel(true))
        return true;
    if (error)
        *error = book.LastError();
    return false;
}
}  // namespace

namespace
{
void PutGridCell(clsExcel &book, int sheetRow, int sheetCol, const FlexGrid &grid, int row, int col)
{
    const QVariant v = GridCellValue(grid, row, col);
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return;
    book.SetCell(1, QString::number(sheetRow), sheetCol, v);
    const QString format = GridCellFormat(grid, row, col, v);
    if (!format.isEmpty())
        book.SetNumberFormat(1, sheetRow, sheetCol, sheetRow, sheetCol, format);
}
}  // namespace

bool WriteGridXlsx(const FlexGrid &grid, const QString &path, bool formatRows, QString *error)
{
    clsExcel book;
    if (!NewBook(book, path, error))
        return false;
    const QList<int> cols = ShownGridColumns(grid);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int k = 0; k < cols.size(); ++k)
            PutGridCell(book, r + 1, k + 1, grid, r, cols.at(k));
    for (int k = 0; k < cols.size(); ++k)
        book.SetColumnWidthByColumn(1, k + 1, k + 1, grid.ColWidth(cols.at(k)));
    if (formatRows && grid.Rows() > grid.FixedRows())
        book.SetRowHeight(1, 1, grid.Rows(), grid.RowHeight(grid.FixedRows()));
    return CloseBook(book, error);
}

QString CsvField(const QString &field)
{
    // A spreadsheet opening the file runs a field that begins with "=", "+", "-" or "@" as a
    // formula: such a text gets the usual leading apostrophe, which keeps it a text. A number
    // ("-12.5") stays a number.
    QString text = field;
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()) && !ParseNumberInput(text))
        text.prepend(QLatin1Char('\''));
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

namespace
{
bool WriteCsvRows(const QList<QStringList> &rows, const QString &path, QString *error)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &t : row)
            fields.append(CsvField(t));
        bytes += (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
    }
    UserFile f(path);
    const bool ok = f.Write(bytes) && f.Commit();
    if (!ok && error)
        *error = QStringLiteral("无法写入文件：") + path + QLatin1Char(' ') + f.Failure();
    return ok;
}
}  // namespace

bool WriteGridCsv(const FlexGrid &grid, const QString &path, QString *error)
{
    const QList<int> cols = ShownGridColumns(grid);
    QList<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c : cols)
            row.append(grid.ColDataType(c) == FlexGrid::dtBoolean ? grid.TextMatrix(r, c) : grid.DisplayText(r, c));
        rows.append(row);
    }
    return WriteCsvRows(rows, path, error);
}

int WriteFieldValues(const FlexGrid &grid, int col, int perRow, const QString &path, QString *error)
{
    if (col < 0 || col >= grid.Cols()) {
        if (error)
            *error = QStringLiteral("没有选择要导出的字段");
        return -1;
    }
    const int n = qMax(1, perRow);
    // Grid row j goes to sheet row, column: values in every second column, and a new sheet
    // row after each grid row whose index is a multiple of n (the break follows the grid's
    // row index, as the layout always has).
    struct Place
    {
        int row, col, gridRow;
    };
    QList<Place> places;
    int sheetRow = 1, sheetCol = 1;
    for (int j = grid.FixedRows(); j < grid.Rows(); ++j) {
        places.append({sheetRow, sheetCol, j});
        sheetCol += 2;
        if (j % n == 0) {
            ++sheetRow;
            sheetCol = 1;
        }
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
        QList<QStringList> rows;
        for (const Place &p : places) {
            while (rows.size() < p.row)
                rows.append(QStringList());
            QStringList &row = rows[p.row - 1];
            while (row.size() < p.col)
                row.append(QString());
            row[p.col - 1] = grid.TextMatrix(p.gridRow, col);
        }
        return WriteCsvRows(rows, path, error) ? int(places.size()) : -1;
    }
    clsExcel book;
    if (!NewBook(book, path, error))
        return -1;
    for (const Place &p : places)
        PutGridCell(book, p.row, p.col, grid, p.gridRow, col);
    return CloseBook(book, error) ? int(places.size()) : -1;
}

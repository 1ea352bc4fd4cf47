#include "mdlExport.h"

#include "FlexGrid.h"
#include "clsExcel.h"
#include "mdlFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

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

QString DefaultExportName(const QString &caption, const QDate &today)
{
    QString name = (caption.isEmpty() ? QStringLiteral("导出文件") : caption) + today.toString(QStringLiteral("yyyyMMdd"));
    name.remove(QLatin1Char('|'));
    return name;
}

namespace
{
// Plain numbers and numbers with thousands separators; codes with leading zeros stay texts.
bool ReadNumber(const QString &text, double *value)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9]\\d*)(\\.\\d+)?$"));
    static const QRegularExpression grouped(QStringLiteral("^-?[1-9]\\d{0,2}(,\\d{3})+(\\.\\d+)?$"));
    const QString t = text.trimmed();
    if (t.size() > 15 || !(plain.match(t).hasMatch() || grouped.match(t).hasMatch()))
        return false;
    bool ok = false;
    *value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    return ok;
}

QVariant ReadDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() == 19) {
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    } else if (t.size() == 10) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    return {};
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
    if ((type == FlexGrid::dtLong || type == FlexGrid::dtDouble || type == FlexGrid::dtAuto) && ReadNumber(text, &number))
        return number;
    if (type == FlexGrid::dtDate || type == FlexGrid::dtAuto) {
        const QVariant d = ReadDate(text);
        if (d.isValid())
            return d;
    }
    return text;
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

bool WriteGridXlsx(const FlexGrid &grid, const QString &path, bool formatRows, QString *error)
{
    clsExcel book;
    if (!NewBook(book, path, error))
        return false;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            const QVariant v = GridCellValue(grid, r, c);
            if (!(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                book.SetCell(1, QString::number(r + 1), c + 1, v);
        }
    // Hidden columns (ids, keys) are written but stay out of sight, as in the grid.
    for (int c = 0; c < grid.Cols(); ++c)
        book.SetColumnWidthByColumn(1, c + 1, c + 1, grid.ColHidden(c) ? 0 : grid.ColWidth(c));
    if (formatRows && grid.Rows() > grid.FixedRows())
        book.SetRowHeight(1, 1, grid.Rows(), grid.RowHeight(grid.FixedRows()));
    return CloseBook(book, error);
}

QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

namespace
{
bool WriteCsvRows(const QList<QStringList> &rows, const QString &path, QString *error)
{
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        f.write("\xEF\xBB\xBF");
        for (const QStringList &row : rows) {
            QStringList fields;
            for (const QString &t : row)
                fields.append(CsvField(t));
            f.write((fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        }
        ok = f.commit();
    }
    if (!ok && error)
        *error = QStringLiteral("无法写入文件：") + path + QLatin1Char(' ') + f.errorString();
    return ok;
}
}  // namespace

bool WriteGridCsv(const FlexGrid &grid, const QString &path, QString *error)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row.append(grid.TextMatrix(r, c));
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
        book.SetCell(1, QString::number(p.row), p.col, GridCellValue(grid, p.gridRow, col));
    return CloseBook(book, error) ? int(places.size()) : -1;
}

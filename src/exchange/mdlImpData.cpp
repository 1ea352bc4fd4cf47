#include "mdlImpData.h"

#include "FlexGrid.h"
#include "ImportSource.h"
#include "mdlComboDict.h"
#include "VbRuntime.h"
#include "clsExcel.h"

#include <QFile>
#include <QFileInfo>

namespace
{
constexpr int kMaxBookCols = 64;
constexpr int kColTwips = 1800;

QStringList splitLine(const QString &line)
{
    for (QChar sep : {QLatin1Char('\t'), QLatin1Char(','), QLatin1Char(';')})
        if (line.contains(sep))
            return line.split(sep);
    return {line};
}

bool failWith(const QString &path, const QString &why, QString *error)
{
    if (error)
        *error = path + QStringLiteral("：") + why;
    return false;
}

bool readText(const QString &path, QList<QStringList> &rows, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failWith(path, f.errorString(), error);
    QString why = ImportSizeRefusal(f.size(), 0);
    if (!why.isEmpty())
        return failWith(path, why, error);
    const QString text = DecodeImportText(f.readAll(), &why);
    if (!why.isEmpty())
        return failWith(path, why, error);
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        rows = ParseCsvText(text);
    else
        for (QString line : text.split(QLatin1Char('\n'))) {
            line.remove(QLatin1Char('\r'));
            if (!line.trimmed().isEmpty())
                rows << splitLine(line);
        }
    qint64 cells = 0;
    for (const QStringList &r : std::as_const(rows))
        cells += r.size();
    why = ImportSizeRefusal(0, cells);
    if (!why.isEmpty()) {
        rows.clear();
        return failWith(path, why, error);
    }
    return true;
}

bool readBook(const QString &path, QList<QStringList> &rows, QString *error)
{
    clsExcel book;
    if (!book.OpenExcelBook(path)) {
        if (error)
            *error = book.LastError();
        return false;
    }
    qint64 read = 0;
    for (int r = 1;; ++r) {
        QStringList cells;
        int last = 0;
        // Cells as written, blanks included: a code " 01" is not "01".
        for (int c = 1; c <= kMaxBookCols; ++c) {
            const QString v = Vb::CStr(book.GetCellByColumn(1, r, c));
            cells << v;
            if (!v.trimmed().isEmpty())
                last = c;
        }
        if (last == 0)
            break;
        rows << cells.mid(0, last);
        read += last;
        if (const QString why = ImportSizeRefusal(0, read); !why.isEmpty()) {
            rows.clear();
            return failWith(path, why, error);
        }
    }
    book.CloseExcel(false);
    return true;
}
}  // namespace

bool ReadImportFile(const QString &path, QList<QStringList> &rows, QString *error)
{
    rows.clear();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx"))
        return readBook(path, rows, error);
    return readText(path, rows, error);
}

void FillImportGrid(FlexGrid &grid, const QList<QStringList> &rows, const QStringList &targets, const QStringList &header)
{
    // Column 0 numbers the rows (an import writes its marks there); the source columns follow.
    int cols = qMax(1, int(header.size()));
    for (const QStringList &r : rows)
        cols = qMax(cols, int(r.size()));
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetCols(cols + 1);
    grid.SetRows(2 + int(rows.size()));
    grid.SetColKey(0, QString());
    for (int c = 1; c <= cols; ++c) {
        grid.SetColKey(c, QString());
        grid.SetColWidth(c, kColTwips);
        grid.SetTextMatrix(0, c, c <= header.size() ? header[c - 1] : QStringLiteral("第%1列").arg(c));
        grid.SetTextMatrix(1, c, QString());
        grid.SetColComboList(c, QLatin1Char('|') + targets.join(QLatin1Char('|')));
    }
    for (int i = 0; i < rows.size(); ++i) {
        grid.SetTextMatrix(2 + i, 0, QString::number(i + 1));
        for (int c = 0; c < rows[i].size(); ++c)
            grid.SetTextMatrix(2 + i, c + 1, rows[i][c]);
    }
}

QString PrepareImport(FlexGrid &grid)
{
    const int match = grid.FixedRows();
    if (grid.Rows() <= match + 1)
        return QStringLiteral("无数据内容可导入！      ");
    bool matched = false;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const QString target = grid.TextMatrix(match, c).trimmed();
        grid.SetColKey(c, target);
        matched = matched || !target.isEmpty();
    }
    if (!matched)
        return QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");
    bool chosen = false;
    for (int r = match + 1; r < grid.Rows(); ++r)
        chosen = chosen || grid.IsSelected(r);
    grid.SetIsSelected(match, false);
    if (!chosen)
        for (int r = match + 1; r < grid.Rows(); ++r)
            grid.SetIsSelected(r, true);
    return QString();
}

QList<int> ChooseImportRows(const FlexGrid &grid, bool selectedOnly)
{
    const int match = grid.FixedRows();
    QList<int> rows;
    if (selectedOnly) {
        for (int i = 0; i < grid.SelectedRows(); ++i) {
            const int r = grid.SelectedRow(i);
            if (r > match && !rows.contains(r))
                rows << r;
        }
    } else {
        for (int r = match + 1; r < grid.Rows(); ++r)
            rows << r;
    }
    return rows;
}

QString CheckImportRows(const FlexGrid &grid, bool selectedOnly, const QList<int> &rows)
{
    if (grid.Cols() <= 1 || (!selectedOnly && rows.isEmpty()))
        return QStringLiteral("无数据内容可导入！      ");
    if (rows.isEmpty())
        return QStringLiteral("请选定数据内容，再导入！      ");
    return QString();
}

QString KeyImportColumns(FlexGrid &grid, const CalcParmDict &fields)
{
    bool matched = false;
    for (int c = 1; c < grid.Cols(); ++c) {
        const QString key = GetKeyByName(fields, grid.TextMatrix(0, c));
        grid.SetColKey(c, key);
        matched = matched || !key.isEmpty();
    }
    return matched ? QString() : QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");
}

#include "mdlGridTransfer.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "GridLineService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QHash>
#include <QMetaType>
#include <utility>
#include <vector>

namespace
{
// The link between a moved row and the row it came from.
struct GridRowLink
{
    quint64 id = 0;
};
}  // namespace
Q_DECLARE_METATYPE(GridRowLink)

namespace
{
const QString kModule = QStringLiteral("mdlgGridEx");

using ColumnPairs = std::vector<std::pair<int, int>>;

// The source columns whose key the destination has at an index above 0, with that index.
ColumnPairs markColumns(const FlexGrid &src, const FlexGrid &dst)
{
    ColumnPairs cols;
    for (int c = src.FixedCols(); c < src.Cols(); ++c) {
        const QString key = src.ColKey(c);
        if (key.isEmpty())
            continue;
        const int d = dst.ColIndex(key);
        if (d > 0)
            cols.emplace_back(c, d);
    }
    return cols;
}

void copyCells(const FlexGrid &src, int srcRow, FlexGrid &dst, int dstRow, const ColumnPairs &cols)
{
    for (const auto &[s, d] : cols)
        dst.SetTextMatrix(dstRow, d, src.TextMatrix(srcRow, s));
}

// The selected data rows, ascending.
std::vector<int> selectedDataRows(const FlexGrid &grid)
{
    std::vector<int> rows;
    const int n = grid.SelectedRows();
    for (int i = 0; i < n; ++i) {
        const int r = grid.SelectedRow(i);
        if (r >= grid.FixedRows() && r < grid.Rows())
            rows.push_back(r);
    }
    return rows;
}

quint64 linkOf(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<GridRowLink>() ? v.value<GridRowLink>().id : 0;
}

// The source row's link, made when it has none yet.
quint64 sourceLink(FlexGrid &src, int row)
{
    quint64 id = linkOf(src.Cell(FlexGrid::cpData, row, 0));
    if (id == 0) {
        static quint64 next = 0;
        id = ++next;
        src.SetCell(FlexGrid::cpData, row, 0, QVariant::fromValue(GridRowLink{id}));
    }
    return id;
}

template<class K> void keepFirst(QHash<K, int> &rows, const K &key, int row)
{
    if (!rows.contains(key))
        rows.insert(key, row);
}

// The first data row of each link in column 0 of a grid.
QHash<quint64, int> linkedRows(const FlexGrid &grid)
{
    QHash<quint64, int> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (const quint64 id = linkOf(grid.Cell(FlexGrid::cpData, r, 0)))
            keepFirst(rows, id, r);
    return rows;
}

// The first data row of each text of a column, letter case ignored (as FindRow matches).
QHash<QString, int> rowsByText(const FlexGrid &grid, int col)
{
    QHash<QString, int> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        keepFirst(rows, grid.TextMatrix(r, col).toCaseFolded(), r);
    return rows;
}

bool isMtlCodeExist(const QString &code)
{
    if (GridLineService *lines = GridLines::Installed())
        return lines->IsMtlCodeExist(code);
    if (!gDbAdo)
        return false;
    const RecordsetPtr rs =
        gDbAdo->OpenRecordset(QStringLiteral("Select Name From Pub_CJB Where Code =") + SqlText(code));
    return rs && !rs->Eof();
}

void logErr(const QString &proc, const QString &desc)
{
    Err::Raise(5, desc);
    WriteErrLog(kModule, proc, QString());
}
}  // namespace

void GridCopySrcToDst(FlexGrid &grdSrc, FlexGrid &grdDst, int bByCode, int)
{
    const ColumnPairs cols = markColumns(grdSrc, grdDst);
    const std::vector<int> rows = selectedDataRows(grdSrc);
    if (rows.empty())
        return;
    GridLineService *lines = GridLines::Installed();
    int codeCol = grdSrc.ColIndex(QStringLiteral("CLCode"));
    if (codeCol < 0)
        codeCol = grdSrc.ColIndex(QStringLiteral("Code"));
    const int amountCol = grdSrc.ColIndex(QStringLiteral("Amount"));
    const int priceCol = grdSrc.ColIndex(QStringLiteral("Price"));
    const int remarkCol = grdSrc.ColIndex(QStringLiteral("Remark"));
    int count = 0;
    QString missing;
    for (const int r : rows) {
        QString code;
        if (codeCol > 0) {
            code = grdSrc.TextMatrix(r, codeCol);
            if (!isMtlCodeExist(code)) {
                grdSrc.SetIsSelected(r, false);
                grdSrc.SetCell(FlexGrid::cpBackColor, r, grdSrc.Col(), 255);
                missing += QLatin1Char(',') + code;
                continue;
            }
        }
        grdDst.SetRows(grdDst.Rows() + 1);
        const int nr = grdDst.Rows() - 1;
        FlexRowObjectPtr line;
        if (bByCode && lines) {
            line = lines->GetMtlFromDBByCode(code, 1, QStringLiteral("Code"));
            if (line) {
                if (amountCol > 0)
                    lines->SetAmount(line, Vb::Val(grdSrc.TextMatrix(r, amountCol)));
                if (priceCol > 0)
                    lines->UpdatePrice(line, Vb::Val(grdSrc.TextMatrix(r, priceCol)));
                if (remarkCol > 0)
                    lines->SetRemark(line, grdSrc.TextMatrix(r, remarkCol));
                lines->UpdateMtlToGrid(grdDst, line, nr, true);
            }
        } else {
            copyCells(grdSrc, r, grdDst, nr, cols);
            if (lines) {
                line = lines->NewLine();
                if (line)
                    lines->UpdateGridRowToMtl(grdDst, nr, line);
            }
        }
        if (line)
            grdDst.SetRowObject(nr, line);
        ++count;
    }
    QString msg = QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!");
    if (!missing.isEmpty())
        msg += QStringLiteral("\r以下编码 ") + missing.mid(1) + QStringLiteral(" 在系统中的基本商品资料不存在，无法导入");
    MsgBox(msg, MsgService::OKOnly, MsgService::Information);
}

void GridSelSrcToDst(FlexGrid &grdSrc, FlexGrid &grdDst, bool bAllRows, bool bRemove)
{
    const ColumnPairs cols = markColumns(grdSrc, grdDst);
    const std::vector<int> rows = selectedDataRows(grdSrc);
    if (rows.empty())
        return;
    const int srcCode = grdSrc.ColIndex(QStringLiteral("Code"));
    if (srcCode < 0) {
        logErr(QStringLiteral("GridSelSrcToDst"), QStringLiteral("the source grid has no column Code"));
        return;
    }
    const int dstCode = grdDst.ColIndex(QStringLiteral("Code"));
    // One pass over each grid: the destination's codes are looked up in a table that the
    // appended rows join, and the source rows leave together at the end. A node row's
    // children are judged as if the rows after it that leave had already gone.
    QHash<QString, int> dstRows = dstCode >= 0 ? rowsByText(grdDst, dstCode) : QHash<QString, int>();
    std::vector<int> removed;
    std::vector<char> gone(size_t(grdSrc.Rows()), 0);
    int scan = grdSrc.Rows() - 1;
    int nextNodeLevel = -1;  // of the first node row after r that stays; -1: none
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        for (; scan > r; --scan)
            if (!gone[size_t(scan)] && grdSrc.IsSubtotal(scan))
                nextNodeLevel = grdSrc.RowOutlineLevel(scan);
        const QString code = grdSrc.TextMatrix(r, srcCode);
        const int found = dstCode >= 0 ? dstRows.value(code.toCaseFolded(), -1) : -1;
        if (found >= grdDst.FixedRows()) {
            grdDst.SetRowHidden(found, false);
            if (bRemove) {
                removed.push_back(r);
                gone[size_t(r)] = 1;
            }
            continue;
        }
        // A node's first child node is the first node row after it, when that is deeper.
        const bool hasChildNodes = grdSrc.IsSubtotal(r) && nextNodeLevel > grdSrc.RowOutlineLevel(r);
        const bool leaf = grdSrc.RowOutlineLevel(r) != 0 && !hasChildNodes;
        if (!bAllRows && !leaf)
            continue;
        grdDst.SetRows(grdDst.Rows() + 1);
        const int nr = grdDst.Rows() - 1;
        copyCells(grdSrc, r, grdDst, nr, cols);
        grdDst.SetCell(FlexGrid::cpData, nr, 1, QVariant::fromValue(GridRowLink{sourceLink(grdSrc, r)}));
        if (dstCode >= 0)
            keepFirst(dstRows, grdDst.TextMatrix(nr, dstCode).toCaseFolded(), nr);
        if (bRemove) {
            removed.push_back(r);
            gone[size_t(r)] = 1;
        } else {
            grdSrc.SetRowHidden(r, true);
        }
    }
    grdSrc.RemoveRows(std::move(removed));
}

void GridMoveSrcToDst(FlexGrid &grdSrc, FlexGrid &grdDst)
{
    const std::vector<int> rows = selectedDataRows(grdSrc);
    if (rows.empty())
        return;
    const ColumnPairs cols = markColumns(grdSrc, grdDst);
    // The destination's links in a table that returning rows join; the source rows leave
    // together at the end.
    QHash<quint64, int> dstRows = linkedRows(grdDst);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        const quint64 link = linkOf(grdSrc.Cell(FlexGrid::cpData, r, 1));
        if (link != 0) {
            const int target = dstRows.value(link, -1);
            if (target >= 0) {
                grdDst.SetRowHidden(target, false);
            } else {
                // The row it came from is gone (moved out with removal): it returns as a
                // new row, so that the line is not lost from both grids.
                grdDst.SetRows(grdDst.Rows() + 1);
                const int nr = grdDst.Rows() - 1;
                copyCells(grdSrc, r, grdDst, nr, cols);
                grdDst.SetRowData(nr, grdSrc.RowData(r));
                grdDst.SetCell(FlexGrid::cpData, nr, 0, QVariant::fromValue(GridRowLink{link}));
                dstRows.insert(link, nr);
            }
        }
    }
    grdSrc.RemoveRows(rows);
}

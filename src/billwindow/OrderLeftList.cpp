/*
 * Filters the line grid by the guest bill of the row chosen in the left list, and fills that
 * list's groups when they are opened. A row change first sets the window's object ID, then shows
 * or hides lines by the row's bill code. An expansion looks at the group's first child row to
 * learn what to load.
 */
#include "OrderLeftList.h"

#include "FlexGrid.h"
#include "OrderLines.h"
#include "VbRuntime.h"
#include "mdlGridOutline.h"

void ShowLinesOfBill(FlexGrid &grid, const QString &billCode)
{
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (grid.IsSubtotal(r))
            break;
        const clsMtlPtr m = grid.RowObject<clsMtl>(r);
        // While a code is given, a row without a line object is hidden too.
        grid.SetRowHidden(r, !billCode.isEmpty() && (!m || m->BillCode.compare(billCode, Qt::CaseInsensitive) != 0));
    }
}

void LeftListRowChange(OrderLines &lines, FlexGrid &left, int oldRow, int newRow, bool settleList)
{
    if (oldRow == newRow || left.Row() < left.FixedRows() || !settleList)
        return;
    const int idCol = left.ColIndex(QStringLiteral("ID"));
    const int codeCol = left.ColIndex(QStringLiteral("BillCode"));
    if (idCol >= 0)
        lines.Window().mlngObjID = int(Vb::CLng(Vb::Val(left.TextMatrix(newRow, idCol))));
    QString billCode = codeCol >= 0 ? left.TextMatrix(newRow, codeCol) : QString();
    // The group's head stands for the whole group.
    if (left.NodeHasChildren(newRow))
        billCode.clear();
    ShowLinesOfBill(lines.Grid(), billCode);
}

void LeftListExpand(OrderLines &lines, FlexGrid &left, int row, int state, const QString &tableGroup,
                    const QString &tableGroupEx)
{
    if (row < left.FixedRows() || state != 0 || !lines.Db())
        return;
    const FlexNode node = left.GetNode(row);
    if (!node || node.Children() == 0)
        return;
    const int first = row + 1;
    if (first >= left.Rows())
        return;
    const int mark = left.RowData(first).toInt();
    // The first child's row data says what to load: -1 items, -2 sub-groups. With another value
    // the group stays as it is.
    if (mark == -1) {
        // A table name that SqlName does not accept loads nothing.
        const std::optional<SqlName> table = SqlName::Make(tableGroupEx);
        if (!table)
            return;
        const bool goods = tableGroupEx.compare(QLatin1String("pub_cjb"), Qt::CaseInsensitive) == 0;
        LoadGridChild(left, *lines.Db(), *table, node, goods ? SqlName::Known("GroupID") : SqlName::Known("ObjID"));
    } else if (mark == -2) {
        if (const std::optional<SqlName> table = SqlName::Make(tableGroup))
            LoadGridIndex(left, *lines.Db(), *table, node);
    }
}

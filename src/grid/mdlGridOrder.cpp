/*
 * Reorders data rows of a grid and carries the new positions into the OrderNo field of the table
 * behind them. ProcGridMove works out the siblings and the block of the current row, shifts whole
 * blocks and hands the touched range to RefreshOrderNo, which numbers column 0, collects pairs of
 * ID and row index and passes them to SaveOrderNos. GridGotoPos instead moves a single row and
 * saves from the "ID" column of the data rows; GridGotoPosEx makes the same move without a
 * database. SaveOrderNos opens no transaction itself, so its callers here wrap it in one and
 * commit after it succeeds.
 */
#include "mdlGridOrder.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "GridLineService.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlFile.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");

// The first row after the block a row heads: a node row with its subtree, a plain row alone.
int blockEnd(const FlexGrid &g, int row)
{
    if (!g.IsSubtotal(row))
        return row + 1;
    const int level = g.RowOutlineLevel(row);
    int r = row + 1;
    // Plain rows and nodes with a larger level number belong to the block. With node levels 0, 1,
    // 1, 0 in rows 1 to 4, the block of row 1 ends at 4 and that of row 2 at 3.
    while (r < g.Rows() && !(g.IsSubtotal(r) && g.RowOutlineLevel(r) <= level))
        ++r;
    return r;
}

// The first rows of the row's siblings, in grid order: the sibling nodes of a node row, the
// run of plain rows around a plain row (all data rows of a grid without outline).
std::vector<int> siblingRows(FlexGrid &g, int row)
{
    std::vector<int> rows;
    if (g.IsSubtotal(row)) {
        for (int r = g.GetNodeRow(row, FlexGrid::ntFirstSibling); r >= 0; r = g.GetNodeRow(r, FlexGrid::ntNextSibling))
            rows.push_back(r);
        // Keeps the list from being empty, because ProcGridMove reads front() and back() without a
        // check.
        if (rows.empty())
            rows.push_back(row);
        return rows;
    }
    int lo = row;
    while (lo - 1 >= g.FixedRows() && !g.IsSubtotal(lo - 1))
        --lo;
    int hi = row;
    while (hi + 1 < g.Rows() && !g.IsSubtotal(hi + 1))
        ++hi;
    for (int r = lo; r <= hi; ++r)
        rows.push_back(r);
    return rows;
}

// Moves rows [first, end) so that the block starts at dest; the rows between shift.
void moveBlock(FlexGrid &g, int first, int end, int dest)
{
    const int len = end - first;
    if (dest < first) {
        // Going up, a row taken from first + i leaves the rest of the block where it was, so both
        // indexes advance: block 5..6 to 3 moves 5 to 3, then 6 to 4.
        for (int i = 0; i < len; ++i)
            g.SetRowPosition(first + i, dest + i);
    } else if (dest > first) {
        // Going down, taking a row out pulls the next block row up to first, so source and target
        // stay fixed: block 3..4 to 5 moves row 3 to 6 twice and keeps its order.
        for (int i = 0; i < len; ++i)
            g.SetRowPosition(first, dest + len - 1);
    }
}

// Row data that does not convert gives 0, which makes RefreshOrderNo try the "ID" column instead.
qint64 wholeNumber(const QVariant &v)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

QString targetTable(const FlexGrid &grid, const QString &table)
{
    return table.isEmpty() ? grid.Cell(FlexGrid::cpData, 1, 1).toString() : table;
}
}  // namespace

namespace
{
bool hasOrderNo(DbAdo &db, const QString &table)
{
    return db.TableColumns(table).contains(QStringLiteral("OrderNo"), Qt::CaseInsensitive);
}
}  // namespace

// Joins a VALUES list to the table by ID. The first failing statement ends the run, but earlier
// chunks have been executed by then, so a caller needs a transaction to get all or nothing.
bool SaveOrderNos(DbAdo &db, const QString &table, const std::vector<std::pair<qint64, int>> &orders)
{
    // The last number of an ID wins, as if the rows were written one after another.
    QHash<qint64, int> last;
    last.reserve(qsizetype(orders.size()));
    for (const auto &[id, no] : orders)
        last.insert(id, no);
    constexpr size_t kChunk = 5000;
    size_t inChunk = 0;
    QString values;
    QSet<qint64> written;
    auto flush = [&]() {
        // Nothing pending counts as success: an empty list, or a count such as 10000 whose last
        // chunk already went out in the loop.
        if (inChunk == 0)
            return true;
        const QString sql = QStringLiteral("With v (ID, N) As (Values ") + values + QStringLiteral(") Update ") + table
                            + QStringLiteral(" Set OrderNo = v.N From v Where ") + table + QStringLiteral(".ID = v.ID");
        values.clear();
        inChunk = 0;
        return db.ExecuteSql(sql, 600);
    };
    for (const auto &[id, no] : orders) {
        // An ID may appear once, or the join would offer two numbers for one row. (7,1) and (7,3)
        // write 3 alone; the written set catches the same pair given twice.
        if (last.value(id) != no || written.contains(id))
            continue;
        written.insert(id);
        if (inChunk > 0)
            values += QLatin1Char(',');
        values += QLatin1Char('(') + QString::number(id) + QLatin1Char(',') + QString::number(no) + QLatin1Char(')');
        if (++inChunk == kChunk && !flush())
            return false;
    }
    return flush();
}

void ProcGridMove(FlexGrid &grid, int MoveType, bool bSave, DbAdo *db, const QString &table)
{
    Progress::WaitPointer(true);
    const int redraw = grid.Redraw();
    grid.SetRedraw(0);
    const int row = grid.Row();
    if (row >= grid.FixedRows() && row < grid.Rows()) {
        const std::vector<int> sibs = siblingRows(grid, row);
        const int idx = int(std::find(sibs.begin(), sibs.end(), row) - sibs.begin());
        const int end = blockEnd(grid, row);
        const int len = end - row;
        // first stays -1 when nothing is to be renumbered; otherwise first..last covers the rows
        // whose index may have changed.
        int first = -1, last = -1, newRow = row;
        switch (MoveType) {
        case GridMoveUp:
            if (row != grid.FixedRows() && idx > 0) {
                const int prev = sibs[size_t(idx - 1)];
                moveBlock(grid, row, end, prev);
                first = prev;
                last = end - 1;
                newRow = prev;
            }
            break;
        case GridMoveDown:
            if (idx + 1 < int(sibs.size())) {
                const int next = sibs[size_t(idx + 1)];
                const int nextEnd = blockEnd(grid, next);
                // Going down lifts the next sibling's block over this one. With this block at 3..4
                // and the next at 5..7, that block lands on 3..5, newRow is 3 + 3 = 6 and rows
                // 3..7 are renumbered.
                moveBlock(grid, next, nextEnd, row);
                first = row;
                last = nextEnd - 1;
                newRow = row + (nextEnd - next);
            }
            break;
        case GridMoveTop:
            // For a first sibling source and target are equal and moveBlock does nothing, yet its
            // rows are numbered again.
            moveBlock(grid, row, end, sibs.front());
            first = sibs.front();
            last = end - 1;
            newRow = sibs.front();
            break;
        case GridMoveBottom: {
            // The end of the last sibling's subtree is taken before the move. With lastEnd 10 and
            // a block of 2 rows, the block starts at 8.
            const int lastEnd = blockEnd(grid, sibs.back());
            moveBlock(grid, row, end, lastEnd - len);
            first = row;
            last = lastEnd - 1;
            newRow = lastEnd - len;
            break;
        }
        default:
            if (grid.SelectedRows() > 0)
                grid.SetRow(grid.SelectedRow(0));
            break;
        }
        if (first >= 0) {
            QString t = table;
            RefreshOrderNo(grid, first, last, bSave, db, t);
            grid.SetRow(newRow);
        }
    }
    grid.SetRedraw(redraw);
    Progress::WaitPointer(false);
}

// The table name and connection are checked before the loop, so a rejected call leaves column 0
// untouched. A row without an ID still uses up its index, so the stored numbers can have gaps.
void RefreshOrderNo(FlexGrid &grid, int &lFirst, int &lLast, bool bSave, DbAdo *db, QString &table)
{
    Progress::On(QStringLiteral("正在更新 序号"));
    table = targetTable(grid, table);
    if (lFirst == 0)
        lFirst = grid.FixedRows();
    if (lLast == 0)
        lLast = grid.Rows() - 1;
    const QString t = SqlCheckedName(table.trimmed());
    if (bSave && (t.isEmpty() || !db)) {
        Err::Raise(5, db ? QStringLiteral("table name is not valid") : QStringLiteral("no connection"));
        WriteErrLog(kModule, QStringLiteral("RefreshOrderNo"), table);
        Progress::Off(QString());
        return;
    }
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    // At least 1, so that a single row does not divide by zero. For rows 1 to 10 the span is 9 and
    // the last step gives 10 * 100 / 9 = 111, hence the cap at 100.
    const int span = qMax(1, lLast - lFirst);
    std::vector<std::pair<qint64, int>> orders;
    for (int i = lFirst; i <= lLast; ++i) {
        grid.SetTextMatrix(i, 0, QString::number(i));
        if (bSave) {
            qint64 id = 0;
            // A GridRowRecord also takes the new number itself, and its ID is final: the row data
            // and the "ID" column are tried only for rows without such an object.
            if (auto *rec = dynamic_cast<GridRowRecord *>(grid.RowObjectBase(i).get())) {
                rec->SetRowRecordOrderNo(i);
                id = rec->RowRecordID();
            } else {
                id = wholeNumber(grid.RowData(i));
                if (id == 0 && idCol >= 0)
                    id = qint64(Vb::Val(grid.TextMatrix(i, idCol)));
            }
            if (id != 0)
                orders.emplace_back(id, i);
        }
        Progress::Value(qMin(100, (i - lFirst + 1) * 100 / span));
    }
    // A table without an order of its own (a member's top-ups) keeps its rows as they are:
    // only the grid's numbers follow.
    if (bSave && !orders.empty() && !hasOrderNo(*db, t))
        orders.clear();
    if (bSave && !orders.empty()) {
        DbTransaction trans(*db);
        if (!SaveOrderNos(*db, t, orders) || !trans.Commit()) {
            Err::Raise(5, db->LastError());
            WriteErrLog(kModule, QStringLiteral("RefreshOrderNo"), table);
        }
    }
    Progress::Off(QString());
}

void RefreshOrderNo(FlexGrid &grid, bool bSave, DbAdo *db, const QString &table)
{
    // Zeros ask for the whole data range; the local copies take the values written back through
    // the references.
    int first = 0, last = 0;
    QString t = table;
    RefreshOrderNo(grid, first, last, bSave, db, t);
}

namespace
{
// Moves the current row to the position the text names and makes it current.
void gotoPos(FlexGrid &grid, const QString &strPos)
{
    const int r = grid.Row();
    const QString pos = strPos.toLower();
    int t = r;
    if (pos == QLatin1String("first") || pos == QLatin1String("top")) {
        t = grid.FixedRows();
    } else if (pos == QLatin1String("pre") || pos == QLatin1String("up")) {
        t = r - 1;
        // Clamped to the first data row: with one fixed row, moving row 1 up gives 0 and then 1,
        // so it stays.
        if (grid.FixedRows() >= t)
            t = grid.FixedRows();
    } else if (pos == QLatin1String("next") || pos == QLatin1String("down")) {
        t = r + 1;
        if (t >= grid.Rows() - 1)
            t = grid.Rows() - 1;
    } else if (pos == QLatin1String("last") || pos == QLatin1String("bottom")) {
        t = grid.Rows() - 1;
    }
    // Covers a current row in the header and a grid without data rows, where "last" would point
    // into the header.
    if (t < grid.FixedRows() || t >= grid.Rows() || r < grid.FixedRows() || r >= grid.Rows())
        return;
    grid.SetRowPosition(r, t);
    grid.SetRow(t);
    grid.ShowCell(t, grid.Col());
    if (t >= grid.BottomRow())
        grid.SetTopRow(t);
}
}  // namespace

bool GridGotoPos(FlexGrid &grid, const QString &strPos, DbAdo &db, const QString &table)
{
    // Checked before the move, so a refused name leaves the grid as it was.
    const QString t = SqlCheckedName(table.trimmed());
    if (t.isEmpty()) {
        Err::Raise(5, QStringLiteral("table name is not valid: ") + table);
        WriteErrLog(kModule, QStringLiteral("GridGotoPos"), QString());
        return false;
    }
    gotoPos(grid, strPos);
    Progress::On(QStringLiteral("正在进行新的排序，请稍后！"));
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const int orderCol = grid.ColIndex(QStringLiteral("OrderNo"));
    std::vector<std::pair<qint64, int>> orders;
    for (int i = grid.FixedRows(); i < grid.Rows(); ++i) {
        // Without an "ID" column the list stays empty, and SaveOrderNos succeeds without running a
        // statement.
        const qint64 id = idCol >= 0 ? qint64(Vb::Val(grid.TextMatrix(i, idCol))) : 0;
        if (orderCol >= 0)
            grid.SetTextMatrix(i, orderCol, QString::number(i));
        if (id != 0)
            orders.emplace_back(id, i);
    }
    DbTransaction trans(db);
    const bool ok = SaveOrderNos(db, t, orders) && trans.Commit();
    Progress::Off(QString());
    if (!ok) {
        Err::Raise(5, db.LastError());
        WriteErrLog(kModule, QStringLiteral("GridGotoPos"), QString());
    }
    return ok;
}

bool GridGotoPosEx(FlexGrid &grid, const QString &strPos)
{
    gotoPos(grid, strPos);
    GridSetRowNo(grid);
    return true;
}

// Counts from the first data row, whereas RefreshOrderNo writes the row index: with two fixed
// rows, row 2 gets 1 here and 2 there.
void GridSetRowNo(FlexGrid &grid)
{
    for (int i = grid.FixedRows(); i < grid.Rows(); ++i)
        grid.SetTextMatrix(i, 0, QString::number(i - grid.FixedRows() + 1));
}

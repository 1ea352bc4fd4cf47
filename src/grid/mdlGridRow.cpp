/*
 * Works on the rows of a grid: selecting them, adding plain rows, outline nodes or stored records,
 * deleting them with or without the table records behind them, and marking them with a picture.
 * Deleting from the database runs through deleteFromDb, which asks by way of ShowDelMsg, finishes
 * its transaction and then touches the grid, so a failed delete leaves the rows in place.
 * GridAddNewRecord likewise stores the record before it adds the row. The pictures live in one
 * shared list that SetGridImage fills, ClearGridImages empties and GridSetRowMark reads through
 * GridImage.
 */
#include "mdlGridRow.h"

#include "DbAdo.h"
#include "FieldConv.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"
#include "mdlGridTotal.h"

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Accepts the grid itself or a view showing one, so callers need not know which they were handed;
// any other object gives null.
FlexGrid *asGrid(QObject *ctl)
{
    if (auto *g = qobject_cast<FlexGrid *>(ctl))
        return g;
    if (auto *v = qobject_cast<FlexGridView *>(ctl))
        return v->Grid();
    return nullptr;
}

// Whole-number record ID of a cell text; 0 when the text is no number above 0.
int cellID(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !Vb::IsNumeric(t))
        return 0;
    const double v = Vb::Val(t);
    // The bounds are tested on the double, before CInt, because the result must fit an int: 0.5
    // and 2147483648 both give 0, which callers take as no record.
    if (v < 1 || v > 2147483647.0)
        return 0;
    return Vb::CInt(v);
}

// A truth-value cell: empty is false; ok false for a text that is none.
bool cellTruth(const QString &text, bool &ok)
{
    const QString t = text.trimmed();
    ok = true;
    if (t.isEmpty())
        return false;
    if (t.compare(kTrue, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(kFalse, Qt::CaseInsensitive) == 0)
        return false;
    if (Vb::IsNumeric(t))
        return Vb::Val(t) != 0;
    // The false returned here means nothing without ok: deleteFromDb refuses to go on when it
    // cannot tell whether a row is a system row.
    ok = false;
    return false;
}

// 0 stands for no height to copy. The adding functions read it before they insert, because the
// insert can change which row is current.
int ownHeightOfCurrent(const FlexGrid &grid)
{
    const int r = grid.Row();
    if (r <= 0 || !grid.HasOwnRowHeight(r))
        return 0;
    return grid.RowHeight(r);
}

// The first root node of an empty outline, at FixedRows.
int addFirstRootRow(FlexGrid &grid)
{
    const int at = grid.FixedRows();
    grid.AddItem(QString(), at);
    grid.SetIsSubtotal(at, true);
    grid.SetRowOutlineLevel(at, 0);
    return at;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Created on the first call and kept until the program ends; the keys are stored in upper case.
QHash<QString, QVariant> &imageList()
{
    static QHash<QString, QVariant> images;
    return images;
}

QImage builtInMark()
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    // A disc 9 wide, set in by 1.5, is centred in the 12 by 12 picture: 1.5 + 9 + 1.5.
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return img;
}

// The shared body of the two database deletes.
int deleteFromDb(FlexGrid &grid, DbAdo &db, const QString &strTablName, const QString &strChildTable,
                 bool bAllowSys, const QString &strOrderScope, const QString &procName)
{
    // Returns the number of rows deleted, 0 when no selected row has a usable ID, and -1 when the
    // user declines or a step fails. The order is fixed: ask, check names and rows, delete and
    // renumber in one transaction, then remove the rows from the grid.
    const QString extra = QStringLiteral("strTablName:=") + strTablName;
    QString title;
    QList<int> rows;
    if (!ShowDelMsg(grid, title, 0, rows))
        return -1;

    const QString table = SqlCheckedName(strTablName);
    // An empty child name means there is no child table, while a name that is given but rejected
    // stops the delete instead of passing over the children.
    const QString child = strChildTable.isEmpty() ? QString() : SqlCheckedName(strChildTable);
    if (table.isEmpty() || (!strChildTable.isEmpty() && child.isEmpty())) {
        WriteErrLog(kModule, procName, extra, QStringLiteral("表名无效"));
        return -1;
    }
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    if (idCol < 0) {
        WriteErrLog(kModule, procName, extra, QStringLiteral("表格没有 ID 列"));
        return -1;
    }

    // Every row is checked before anything is written.
    const int sysCol = bAllowSys ? -1 : grid.ColIndex(QStringLiteral("IsSys"));
    struct Target { int row; int id; };
    std::vector<Target> targets;
    for (int r : rows) {
        // A column of -1 skips the check, either because system rows are allowed or because the
        // grid has no such column.
        if (sysCol >= 0) {
            bool ok = true;
            const bool isSys = cellTruth(grid.TextMatrix(r, sysCol), ok);
            if (!ok) {
                WriteErrLog(kModule, procName, extra,
                            QStringLiteral("IsSys 不是是否值：") + grid.TextMatrix(r, sysCol));
                return -1;
            }
            // One system row stops the whole delete, including the rows checked before it.
            if (isSys) {
                MsgBox(QStringLiteral("不能删除系统初始化数据！"), MsgService::OKOnly, MsgService::Exclamation);
                return -1;
            }
        }
        const int id = cellID(grid.TextMatrix(r, idCol));
        // A row without a usable ID has no record to delete, so it is left out and stays in the
        // grid as well.
        if (id > 0)
            targets.push_back({r, id});
    }
    if (targets.empty())
        return 0;

    QList<int> deletedRows;
    // Flags by grid row: the numbering below has to pass over deleted rows while they still stand
    // in the grid.
    std::vector<char> deleted(size_t(grid.Rows()), 0);
    {
        DbTransaction tx(db);
        bool failed = !tx.IsActive();
        // The rows go in a few set-based statements rather than one round trip per row.
        constexpr size_t kChunk = 5000;
        // 12000 targets go in three rounds of 5000, 5000 and 2000. The IDs are integers from
        // cellID, so the list holds digits and commas. A failed round ends the loop.
        for (size_t from = 0; !failed && from < targets.size(); from += kChunk) {
            QStringList ids;
            for (size_t i = from; i < qMin(targets.size(), from + kChunk); ++i)
                ids << QString::number(targets[i].id);
            const QString in = QStringLiteral(" In (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
            failed = !db.ExecuteSql(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID") + in)
                     || (!child.isEmpty()
                         && !db.ExecuteSql(QStringLiteral("Delete From ") + child + QStringLiteral(" Where ObjID") + in));
        }
        if (!failed) {
            for (const Target &t : targets) {
                deletedRows << t.row;
                deleted[size_t(t.row)] = 1;
            }
        }

        // OrderNo only when the grid holds every record of the ordered set: otherwise grid
        // positions are no positions in that set.
        if (!failed) {
            bool hasOrderNo = false;
            for (const QString &c : db.TableColumns(table))
                if (c.compare(QStringLiteral("OrderNo"), Qt::CaseInsensitive) == 0)
                    hasOrderNo = true;
            if (hasOrderNo) {
                std::vector<std::pair<qint64, int>> remaining;  // ID, grid position
                // pos is the index a row will have after the removals: with one fixed row and row
                // 2 of 4 deleted, rows 1, 3 and 4 get 1, 2 and 3. A remaining row without an ID is
                // not stored but still takes up a position.
                int pos = grid.FixedRows();
                for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
                    if (deleted[size_t(r)])
                        continue;
                    const int id = cellID(grid.TextMatrix(r, idCol));
                    if (id > 0)
                        remaining.emplace_back(id, pos);
                    ++pos;
                }
                // Runs after the delete and within its transaction, so it counts the records that
                // are left, limited to strOrderScope when that is given.
                QString countSql = QStringLiteral("Select Count(*) From ") + table;
                if (!strOrderScope.trimmed().isEmpty())
                    countSql += QStringLiteral(" Where ") + strOrderScope;
                RecordsetPtr rs = db.OpenRecordset(countSql);
                // A count that cannot be read fails the whole delete; one that merely differs
                // skips the numbering, and the delete still goes through.
                if (!rs) {
                    failed = true;
                } else if (!rs->Eof() && Vb::CInt(rs->Value(0)) == int(remaining.size())) {
                    Progress::On(QStringLiteral("正在更新 序号"));
                    failed = !SaveOrderNos(db, table, remaining);
                    Progress::Off();
                }
            }
        }
        if (!failed && !tx.Commit())
            failed = true;
        if (failed) {
            // Read before the rollback, which is a database operation of its own and could replace
            // the text. The rollback comes before the message box, so the transaction is not held
            // open while the user reads.
            const QString err = db.LastError();
            tx.Rollback();
            WriteErrLog(kModule, procName, extra, err);
            MsgBox(QStringLiteral("删除失败，数据没有改变：") + err, MsgService::OKOnly, MsgService::Exclamation);
            return -1;
        }
    }

    grid.SetRedraw(0);
    std::sort(deletedRows.begin(), deletedRows.end());
    // From the highest row down, as a removal shifts the rows below it; this relies on the list
    // being in ascending order.
    for (int i = int(deletedRows.size()) - 1; i >= 0; --i)
        grid.RemoveItem(deletedRows[i]);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, QString::number(r));
    grid.SetRedraw(1);
    return int(deletedRows.size());
}
}  // namespace

// A grid needs data rows and both selection switches on, and its fixed rows and columns stay
// outside the selection. Null and other kinds of control are ignored.
void CtrlSelectAll(QObject *ctl)
{
    if (!ctl)
        return;
    if (FlexGrid *g = asGrid(ctl)) {
        if (g->Rows() > g->FixedRows() && g->AllowBigSelection() && g->AllowSelection())
            g->Select(g->FixedRows(), g->FixedCols(), g->Rows() - 1, g->Cols() - 1);
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(ctl)) {
        e->setSelection(0, int(e->text().size()));
        return;
    }
    if (auto *t = qobject_cast<QTextEdit *>(ctl)) {
        t->selectAll();
        return;
    }
    if (auto *p = qobject_cast<QPlainTextEdit *>(ctl))
        p->selectAll();
}

// The flag is matched without regard to case. "selall" and "unselall" write one value to all data
// rows, while "unsel" inverts each row's value. An unknown flag returns at the first row, before
// anything is changed.
void SelectGridByCol(FlexGrid &grid, const QString &strFlag, const QString &strColKey)
{
    const int col = grid.ColIndex(strColKey);
    if (col < 0) {
        WriteErrLog(kModule, QStringLiteral("SelectGridByCol"), QString(),
                    QStringLiteral("列不存在：") + strColKey);
        return;
    }
    const QString flag = strFlag.toLower();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (flag == QLatin1String("selall"))
            grid.SetTextMatrix(r, col, kTrue);
        else if (flag == QLatin1String("unselall"))
            grid.SetTextMatrix(r, col, kFalse);
        else if (flag == QLatin1String("unsel"))
            grid.SetTextMatrix(r, col, FlexGrid::TextIsTrue(grid.TextMatrix(r, col)) ? kFalse : kTrue);
        else
            return;
    }
}

// Subtotal rows, which include outline nodes, are left out so that a group's total is not added to
// the rows it sums up. An unknown column gives 0, just like an empty one.
double GetGridColSum(const FlexGrid &grid, const QString &strColKey)
{
    const int col = grid.ColIndex(strColKey);
    if (col < 0)
        return 0;
    double sum = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (!grid.IsSubtotal(r))
            sum += Vb::Val(grid.TextMatrix(r, col));
    return sum;
}

void GridKeyStartEdit(QObject *ctl, int KeyCode, int Shift)
{
    FlexGrid *g = asGrid(ctl);
    if (!g)
        return;
    if (KeyCode == 8 || (KeyCode == 46 && Shift == 0)) {
        g->EditCell();
        // Clears the text only if the grid reports a running edit, since EditCell need not have
        // opened one.
        if (g->IsEditing())
            g->SetEditText(QString());
    }
}

void GridSelChildRows(FlexGrid &grid)
{
    // Copied first, because selecting children changes the list that SelectedRow indexes.
    QList<int> sel;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        sel << grid.SelectedRow(i);
    for (int r : sel)
        GridSelRowChildren(grid, r);
}

// Works down the tree: a child is selected, then its own children by recursion, until a row is no
// node or has none below it.
void GridSelRowChildren(FlexGrid &grid, int lRow)
{
    if (lRow < grid.FixedRows() || lRow >= grid.Rows() || !grid.IsSubtotal(lRow))
        return;
    if (grid.GetNode(lRow).Children() < 1)
        return;
    int child = grid.GetNodeRow(lRow, FlexGrid::ntFirstChild);
    while (child > 0) {
        grid.SetIsSelected(child, true);
        GridSelRowChildren(grid, child);
        child = grid.GetNodeRow(child, FlexGrid::ntNextSibling);
    }
}

// With row 4 current the new row lands at 5 for bAfter and at 4 otherwise. In an empty grid, or
// with a header row current, it becomes the first data row. It is made current and takes over the
// height that was set on the old current row. Returns its index, or 0 without a grid.
int GridAddRow(FlexGrid *grid, bool bAfter)
{
    if (!grid)
        return 0;
    FlexGrid &g = *grid;
    if (g.Row() < 0)
        g.SetRow(0);
    const int height = ownHeightOfCurrent(g);
    int at;
    if (g.Rows() <= g.FixedRows() || g.Row() < g.FixedRows())
        at = g.FixedRows();
    else
        at = bAfter ? g.Row() + 1 : g.Row();
    g.AddItem(QString(), at);
    g.SetRow(at);
    if (height > 0)
        g.SetRowHeight(at, height);
    return at;
}

// Adds a node relative to lRow, where 0 stands for the current row, and keeps the current row
// current, unlike GridAddRow. In an empty grid, or with a header row current, lRelation is not
// used and a level-0 node is made. Returns 0 when no node could be added.
int GridAddNodeRow(FlexGrid &grid, int lRelation, int lRow)
{
    if (grid.Row() < 0)
        grid.SetRow(grid.FixedRows());
    const int anchor = lRow == 0 ? grid.Row() : lRow;
    const int height = ownHeightOfCurrent(grid);
    const int current = grid.Row();
    int newRow = 0;
    if (grid.Rows() > grid.FixedRows() && grid.Row() >= grid.FixedRows()) {
        FlexNode node = grid.GetNode(anchor);
        if (!node)
            return 0;
        FlexNode added = node.AddNode(lRelation, QString());
        if (!added)
            return 0;
        newRow = added.Row();
        // A new row at or above the current index pushes that row down by one: with 5 current and
        // the new row at 3, the old row 5 is now 6.
        if (newRow <= current && current + 1 < grid.Rows())
            grid.SetRow(current + 1);   // the same row as before, pushed down
    } else {
        newRow = addFirstRootRow(grid);
    }
    if (height > 0)
        grid.SetRowHeight(newRow, height);
    return newRow;
}

int GridAddNewRecord(FlexGrid &grid, int lRelation, DbAdo &db, const QString &strTable,
                     const QString &strParentField, const QVariant &vParentValue, int lRow,
                     const QVariantMap &extra)
{
    const QString proc = QStringLiteral("GridAddNewRecord");
    const QString table = SqlCheckedName(strTable);
    if (table.isEmpty()) {
        WriteErrLog(kModule, proc, strTable, QStringLiteral("表名无效"));
        return 0;
    }
    // The condition matches no record, so this gives the table's fields to add to without fetching
    // rows.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs) {
        WriteErrLog(kModule, proc, strTable, db.LastError());
        return 0;
    }
    const int anchor = lRow == 0 ? grid.Row() : lRow;
    rs->AddNew();
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        rs->SetValue(it.key(), it.value());
    // Set after the values from extra, as is the parent field, so these two win when extra names
    // them too. With anchor row 4 the record gets 5.
    rs->SetValue(QStringLiteral("OrderNo"), anchor + 1);
    if (!strParentField.isEmpty())
        rs->SetValue(strParentField, vParentValue);
    // A failed insert returns before any row is added, so the grid stays unchanged.
    const int id = UpdateNewID(*rs, db, table);
    if (id <= 0) {
        WriteErrLog(kModule, proc, strTable, rs->LastError());
        return 0;
    }

    int newRow = 0;
    const int current = grid.Row();
    if (grid.Rows() <= grid.FixedRows() || grid.Row() < grid.FixedRows()) {
        newRow = addFirstRootRow(grid);
    } else {
        FlexNode node = grid.GetNode(anchor);
        FlexNode added = node ? node.AddNode(lRelation, QString()) : FlexNode();
        if (!added)
            return 0;
        newRow = added.Row();
        if (newRow <= current && current + 1 < grid.Rows())
            grid.SetRow(current + 1);
    }
    // False goes in before LoadGridRowByRs runs, so it cannot overwrite what that call writes.
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (grid.ColDataType(c) == FlexGrid::dtBoolean)
            grid.SetTextMatrix(newRow, c, kFalse);
    LoadGridRowByRs(&grid, *rs, newRow);
    grid.SetRowData(newRow, id);
    grid.SetTextMatrix(newRow, 0, QString::number(newRow));
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    if (idCol > 0)
        grid.SetTextMatrix(newRow, idCol, QString::number(id));
    return newRow;
}

// Removes rows from the grid alone; no table is touched. Returns true after a Yes, and false when
// nothing can be deleted or the user declines.
bool GridDelSelRows(FlexGrid &grid, const QString &strTitle, int lCol)
{
    if (grid.Editable() == FlexGrid::edNone || grid.SelectedRows() == 0)
        return false;
    if (grid.Row() < grid.FixedRows()) {
        MsgBox(QStringLiteral("请选定要删除的行！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    QString list;
    const int n = grid.SelectedRows();
    for (int i = 0; i < n && i < 9; ++i) {
        const int r = grid.SelectedRow(i);
        // Eight rows are listed; a ninth selected row is replaced by "..." and ends the list.
        if (i == 8) {
            list += QStringLiteral("...\r");
            break;
        }
        if (lCol != 0)
            list += grid.TextMatrix(r, lCol);
        else
            list += grid.Cell(FlexGrid::cpText, r, 1, r, grid.Cols() - 1).toString();
        list += QLatin1Char('\r');
    }
    const QString heading = strTitle.isEmpty() ? QStringLiteral("删除下列行：") + blanks(25) : strTitle + blanks(9);
    // The list above names the rows the user picked. Their children join the selection here,
    // before the rows are collected, so that a removed node takes its subtree along.
    GridSelChildRows(grid);
    bool removed = false;
    if (MsgBox(heading + QStringLiteral("\r\r") + list, MsgService::YesNo, MsgService::Question) == MsgService::Yes) {
        QList<int> rows;
        for (int i = 0; i < grid.SelectedRows(); ++i)
            rows << grid.SelectedRow(i);
        std::sort(rows.begin(), rows.end());
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            grid.RemoveItem(rows[i]);
        removed = true;
    }
    // Runs after either answer and brings the selection back to the current row, which also drops
    // the children added above.
    grid.SetRowSel(grid.Row());
    grid.SetFocus();
    return removed;
}

// strTitle works both ways: it brings in the heading and takes back the list shown, even when the
// user declines. rows is filled after a Yes alone, in ascending order. Column 10 is the last one
// listed, and hidden columns are skipped.
bool ShowDelMsg(FlexGrid &grid, QString &strTitle, int lUnused, QList<int> &rows)
{
    (void)lUnused;
    if (grid.Editable() == FlexGrid::edNone || grid.SelectedRows() == 0)
        return false;
    if (grid.Rows() <= grid.FixedRows()) {
        MsgBox(QStringLiteral("没有选中行，无法删除!"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    const int n = grid.SelectedRows();
    const int lastCol = qMin(grid.Cols() - 1, 10);
    QString list;
    for (int i = 0; i < n && i < 8; ++i) {
        const int r = grid.SelectedRow(i);
        for (int c = grid.FixedCols(); c <= lastCol; ++c)
            if (!grid.ColHidden(c))
                list += QLatin1Char(' ') + grid.TextMatrix(r, c);
        list += QLatin1Char('\r');
    }
    const QString heading = strTitle.isEmpty()
                                ? QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + blanks(25)
                                : strTitle + blanks(9);
    strTitle = list;
    if (MsgBox(heading + QStringLiteral("\r\r") + list, MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return false;
    rows.clear();
    for (int i = 0; i < n; ++i)
        rows << grid.SelectedRow(i);
    std::sort(rows.begin(), rows.end());
    return true;
}

int GridDelFromDB(FlexGrid &grid, DbAdo &db, const QString &strTablName, bool bAllowSys, bool bTotal,
                  const QString &strOrderScope)
{
    const int n = deleteFromDb(grid, db, strTablName, QString(), bAllowSys, strOrderScope,
                               QStringLiteral("GridDelFromDB"));
    // Totals are rebuilt after a real removal; 0 and -1 left the grid as it was.
    if (n > 0 && bTotal)
        SetGridTotalRowEx(grid);
    return n;
}

// Also deletes the records of strChildTable whose ObjID is one of the deleted IDs, in the same
// transaction. The total row is not refreshed here.
int GridDelFromDBEx(FlexGrid &grid, DbAdo &db, const QString &strTablName, const QString &strChildTable,
                    bool bAllowSys, const QString &strOrderScope)
{
    return deleteFromDb(grid, db, strTablName, strChildTable, bAllowSys, strOrderScope,
                        QStringLiteral("GridDelFromDBEx"));
}

// A mark other than 1 clears the picture by writing an empty value. Header rows are allowed,
// indexes outside the grid are ignored.
void GridSetRowMark(FlexGrid &grid, int lRow, int lMark)
{
    if (lRow < 0 || lRow >= grid.Rows())
        return;
    grid.SetCell(FlexGrid::cpPicture, lRow, 0, lMark == 1 ? GridImage(QStringLiteral("BA")) : QVariant());
}

// Replaces a picture stored under the same key in any case. An empty picture stored as "BA" is
// still an entry and hides the built-in mark.
void SetGridImage(const QString &key, const QVariant &picture)
{
    imageList().insert(key.toUpper(), picture);
}

// After this "BA" gives the built-in mark again.
void ClearGridImages() { imageList().clear(); }

// A stored picture comes before the built-in one. A key that has neither gives an empty value, the
// same that GridSetRowMark writes to clear a mark.
QVariant GridImage(const QString &key)
{
    const QString k = key.toUpper();
    auto it = imageList().constFind(k);
    if (it != imageList().constEnd())
        return *it;
    if (k == QLatin1String("BA"))
        return builtInMark();
    return {};
}

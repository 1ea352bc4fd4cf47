/*
 * Carries a grid row from being added to being stored, with an empty ID cell as the only mark that
 * it is still pending. AddListRow creates or reuses such a row and remembers its preset cells in
 * the row data; StoreListRow validates the cells, inserts the record and fills in the ID, after
 * which the row counts as stored. DropListRows and ReleaseListRows remove pending rows without
 * touching the database. Refusals share one path that shows a message, sets cancel and puts a cell
 * back in edit.
 */
#include "TypeSetRows.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlName.h"
#include "TypeSetEx.h"
#include "VbRuntime.h"
#include "mdlGridNav.h"

#include <QSplitter>
#include <algorithm>

namespace
{
// Column 0 counts as not found, because AddListRow writes the row number there.
int colOf(const FlexGrid &g, const QString &key)
{
    const int c = g.ColIndex(key);
    return c > 0 ? c : -1;
}

QString requiredText(const FlexGrid &g, int col) { return g.TextMatrix(0, col) + QStringLiteral("不能为空！"); }
}  // namespace

// A grid without an ID column has no pending rows, so the functions built on this test then leave
// its rows alone.
bool ListRowPending(const FlexGrid &g, int row)
{
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    return idCol >= 0 && row >= g.FixedRows() && row < g.Rows() && g.TextMatrix(row, idCol).trimmed().isEmpty();
}

int AddListRow(FlexGrid &g, const QStringList &required, const QVariantMap &shown)
{
    // The first pending row is reused before another is appended, and shown is then ignored, so
    // cells already typed are not overwritten.
    int row = -1;
    for (int r = g.FixedRows(); r < g.Rows() && row < 0; ++r)
        if (ListRowPending(g, r))
            row = r;
    if (row < 0) {
        g.AddItem(QString());
        row = g.Rows() - 1;
        g.SetTextMatrix(row, 0, QString::number(row));
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            if (const int c = colOf(g, it.key()); c > 0)
                g.SetTextMatrix(row, c, it.value().toString());
        // What adding put in: anything else in the row was typed.
        g.SetRowData(row, shown);
    }
    // When no required cell is empty, editing starts in the first column that is not fixed.
    int editCol = g.FixedCols();
    for (const QString &k : required) {
        const int c = colOf(g, k);
        if (c > 0 && g.TextMatrix(row, c).trimmed().isEmpty()) {
            editCol = c;
            break;
        }
    }
    g.Select(row, editCol, row, g.Cols() - 1);
    g.ShowCell(row, editCol);
    g.SetFocus();
    g.EditCell();
    return row;
}

bool StoreListRow(FlexGrid &g, DbAdo &db, int row, int col, const QString &typed, const QString &table,
                  const QStringList &required, const QString &parentField, const QVariant &parentValue,
                  const QVariantMap &extra, bool &cancel)
{
    // The cell being validated may still hold its old text in the grid, so typed stands in for it;
    // with col -1 every text comes from the grid.
    const auto textOf = [&](int c) { return c == col ? typed : g.TextMatrix(row, c); };
    const bool typingRequired = col >= 0 && required.contains(g.ColKey(col));
    for (const QString &k : required) {
        const int c = colOf(g, k);
        if (c < 0 || !textOf(c).trimmed().isEmpty())
            continue;
        // With Code and Name required, typing Code while Name is empty just waits, without a
        // message. Typing a price at that point goes on to the refusal below and moves editing to
        // Name.
        if (typingRequired || col < 0)
            return false;  // shown, and stored once the rest is there
        // What was typed stays in its cell while the missing one is asked for.
        g.SetTextMatrix(row, col, typed);
        MsgBox(requiredText(g, c), MsgService::OKOnly, MsgService::Exclamation);
        cancel = true;
        GridKeepEditing(g, row, c, QString());
        return false;
    }
    // The extra values go in first, so a typed cell with the same key replaces them. Empty cells
    // are left out, which lets the table's own default apply.
    QVariantMap values = extra;
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        const QString text = textOf(c);
        if (c == idCol || g.ColKey(c).isEmpty() || text.isEmpty())
            continue;
        QString error;
        // The caption carries the data row's number counted from 1: with two header rows, grid row
        // 3 is row 2.
        const std::optional<QVariant> v = TypeSetExCellValue(
            text, g.ColDataType(c), g.ColComboList(c),
            NumberInputCaption(g.TextMatrix(0, c), QString::number(row - g.FixedRows() + 1)), &error);
        if (!v) {
            RefuseListCell(g, row, c, text, error, cancel);
            return false;
        }
        values.insert(g.ColKey(c), *v);
    }
    QString error;
    const qint64 id = InsertTypeSetExRow(db, table, parentField, parentValue, values, &error);
    if (id <= 0) {
        if (col >= 0)
            RefuseListCell(g, row, col, typed, error, cancel);
        else
            MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // From here the row is no longer pending, and its row data changes from the map of preset
    // cells to the ID.
    g.SetTextMatrix(row, idCol, QString::number(id));
    g.SetRowData(row, id);
    // A number left empty shows what the row was stored with (its column's default, such as a
    // grade's discount of 1): the value a later change of it is checked against.
    if (const std::optional<SqlName> t = SqlName::Make(table)) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where ID=?"), {id});
        for (int c = g.FixedCols(); rs && !rs->Eof() && c < g.Cols(); ++c) {
            const QString key = g.ColKey(c);
            const bool number = g.ColDataType(c) == FlexGrid::dtLong || g.ColDataType(c) == FlexGrid::dtDouble;
            // Only plain number cells that were left empty are filled; list columns and anything
            // typed, including the cell still in edit, stay as they are.
            if (c == idCol || key.isEmpty() || !number || !g.ColComboList(c).isEmpty() || !textOf(c).isEmpty() ||
                !rs->HasField(key))
                continue;
            const QVariant v = rs->Value(key);
            if (!v.isNull())
                g.SetTextMatrix(row, c, Vb::CStr(v));
        }
    }
    return true;
}

bool RefuseEmptyRequired(FlexGrid &g, int row, int col, const QString &typed, const QStringList &required,
                         bool &cancel)
{
    if (!typed.trimmed().isEmpty() || !required.contains(g.ColKey(col)))
        return false;
    // The grid still holds the previous text, so that is what goes back into the editor instead of
    // the empty one.
    RefuseListCell(g, row, col, g.TextMatrix(row, col), requiredText(g, col), cancel);
    return true;
}

bool DropListRows(FlexGrid &g)
{
    QList<int> pending;
    bool others = false;
    for (int i = 0; i < g.SelectedRows(); ++i) {
        const int r = g.SelectedRow(i);
        if (ListRowPending(g, r))
            pending << r;
        else if (r >= g.FixedRows())
            others = true;
    }
    if (g.SelectedRows() == 0 && ListRowPending(g, g.Row()))
        pending << g.Row();
    // An edit open in a row about to go is ended first, while its row index is still valid.
    if (g.IsEditing() && pending.contains(g.EditRow()))
        g.CancelEdit();
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    // Removal runs from the bottom up: taking out row 3 before row 5 would shift the latter to 4.
    for (auto it = pending.crbegin(); it != pending.crend(); ++it)
        g.RemoveItem(*it);
    return !pending.isEmpty() && !others;
}

bool ListRowTyped(const FlexGrid &g, int row)
{
    if (!ListRowPending(g, row))
        return false;
    const QVariantMap shown = g.RowData(row).toMap();
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    // A preset cell counts as typed only once its text differs: a preset 1 left alone does not,
    // changed to 2 it does, and emptied it does not.
    for (int c = qMax(1, g.FixedCols()); c < g.Cols(); ++c) {
        const QString text = g.TextMatrix(row, c).trimmed();
        if (c != idCol && !text.isEmpty() && text != shown.value(g.ColKey(c)).toString().trimmed())
            return true;
    }
    return false;
}

bool ReleaseListRows(FlexGrid &g, const QStringList &required)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!ListRowTyped(g, r))
            continue;
        QStringList missing;
        for (const QString &k : required)
            if (const int c = colOf(g, k); c > 0 && g.TextMatrix(r, c).trimmed().isEmpty())
                missing << g.TextMatrix(0, c);
        const QString what = missing.isEmpty()
                                 ? QStringLiteral("新增的行还没有保存")
                                 : QStringLiteral("新增的行还没有填写") + missing.join(QStringLiteral("和"))
                                       + QStringLiteral("，不能保存");
        if (MsgBox(what + QStringLiteral("。确定放弃该行吗？"), MsgService::OKCancel, MsgService::Question)
            != MsgService::OK) {
            // The row still exists, so this adds nothing and only returns to editing; the empty
            // map is never used.
            AddListRow(g, required, {});
            return false;
        }
        g.RemoveItem(r);
        // Removal shifts the rows below, so the scan starts afresh; each pass has one row fewer,
        // so it ends. Pending rows with nothing typed are passed over and stay in the grid.
        return ReleaseListRows(g, required);
    }
    return true;
}

void RefuseListCell(FlexGrid &g, int row, int col, const QString &typed, const QString &message, bool &cancel)
{
    MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
    cancel = true;
    GridKeepEditing(g, row, col, typed);
}

void OpenSplitterPanes(QSplitter *split, int firstWidth, int totalWidth)
{
    if (!split)
        return;
    const QList<int> sizes = split->sizes();
    // The second pane gets at least 1 pixel even when firstWidth exceeds the total: 300 of 200
    // gives 300 and 1. Splitters without exactly two panes are left alone.
    if (sizes.size() == 2 && (sizes[0] <= 0 || sizes[1] <= 0))
        split->setSizes({firstWidth, qMax(1, totalWidth - firstWidth)});
}

// The input dialog's detail grid: loading, storing and deleting detail rows, the detail
// toolbar and the cell edit rules.

#include "InputExController.h"

#include "FieldConv.h"
#include "FormHosts.h"
#include "GridLineService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "InputExPrivate.h"

#include <optional>

using namespace Vb;
using namespace InputExDetail;

namespace
{
// The detail cells typed as a quantity or a price.
bool isNumberCell(const QString &lower)
{
    // The names are matched in lower case only, so callers lower the column key first. SumP and
    // AmountDiff are not listed: they are worked out from these cells, and text typed into them
    // gets no number check.
    return lower == QLatin1String("amount") || lower == QLatin1String("price") || lower == QLatin1String("amountex");
}

// A detail cell's name for messages: its column's caption in the given row (counted from 1).
QString cellCaption(const FlexGrid &grid, int row, int col)
{
    // Row 0 holds the captions only when the grid has fixed rows. Without them, or with a blank
    // caption, the column key stands in, so a message still names a column.
    QString header = grid.FixedRows() > 0 ? grid.TextMatrix(0, col).trimmed() : QString();
    if (header.isEmpty())
        header = grid.ColKey(col);
    // With one fixed row, grid row 3 is reported as 3 - 1 + 1 = 3; with two fixed rows the same
    // grid row is reported as 2.
    return NumberInputCaption(header, QString::number(row - grid.FixedRows() + 1));
}

// The value a detail cell's text stores in a column of that ADO type; nothing, with *error
// naming the column and row, for a number cell that holds no number in range.
std::optional<QVariant> CellValue(const QString &text, int adoType, const QString &caption, QString *error)
{
    // Only the number kind can come back empty and so stop a save. The other kinds always yield a
    // value, even when the text does not fit the column.
    switch (GetFieldKind(adoType)) {
    case 1:
        return NumberFieldValue(text, adoType, caption, error);
    case 2:
        // Text that is no date becomes an invalid QVariant inside a filled optional. The caller
        // sees a value, not a refusal, and the date is stored as null.
        return IsDate(text) ? QVariant(CDate(text)) : QVariant();
    case 3:
        return StrToBool(text);
    default:
        return text;
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Detail rows

void InputExController::LoadProp()
{
    // No recordset or an empty one gives 0, which means "no stored record" here and in SaveProp.
    m_recordId = mAdoRs && mAdoRs->RecordCount() > 0 ? int(Val(mAdoRs->Value(QStringLiteral("ID")).toString())) : 0;
    // Cleared before the early return, so that IDs of a record shown earlier can never reach the
    // delete step of SaveProp.
    m_storedDetailIds.clear();
    if (m_recordId < 1)
        return;
    if (mstrTableSubView.isEmpty())
        mstrTableSubView = mstrTableSub;
    // The detail rows live beside the record, on the record's connection.
    DbAdo &d = recordDb();
    // The view is preferred for display. When its name does not pass the check, or the database
    // has neither a table nor a view of that name, the plain detail table is read instead.
    QString source = SqlCheckedName(mstrTableSubView);
    if (source.isEmpty() || !(d.TableExists(source) || d.ViewExists(source)))
        source = SqlCheckedName(mstrTableSub);
    if (source.isEmpty())
        return;
    LoadGridBySQL(m_grid, d, QStringLiteral("Select * From ") + source + QStringLiteral(" Where PID=")
                                    + QString::number(m_recordId) + QStringLiteral(" Order By ID"),
                  true, 0, true);
    // SaveProp compares the grid with these IDs to tell rows to update from rows to insert or
    // delete. Without an ID column the set stays empty, and SaveProp replaces the rows as a whole.
    const int idCol = m_grid.ColIndex(QStringLiteral("ID"));
    if (idCol >= 0)
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
            if (const int id = int(Val(m_grid.TextMatrix(r, idCol))); id > 0)
                m_storedDetailIds.insert(id);
}

void InputExController::LoadRelPlanRows()
{
    // Applies to detail grid type 6023 alone, and only when the caller has set a related ID;
    // otherwise the grid is left as it is.
    if (mlngGridTypeC != 6023 || m_relId < 1)
        return;
    LoadGridBySQL(m_grid, db(), QStringLiteral("Select * From v_Equip_JYJH Where ID=") + QString::number(m_relId),
                  true, 0, true);
    // The related ID is written into the last row only, and only if the query brought at least one
    // data row.
    const int c = m_grid.ColIndex(QStringLiteral("RelID"));
    if (c > 0 && m_grid.Rows() > m_grid.FixedRows())
        m_grid.SetTextMatrix(m_grid.Rows() - 1, c, QString::number(m_relId));
}

bool InputExController::SaveProp(QString *error)
{
    // Without a record ID there is nothing to attach rows to. This counts as success, so the save
    // goes on.
    if (m_recordId < 1)
        return true;
    const QString table = SqlCheckedName(mstrTableSub);
    if (table.isEmpty()) {
        *error = QStringLiteral("明细表名无效：") + mstrTableSub;
        return false;
    }
    // Inside the record's transaction, on its connection.
    DbAdo &d = recordDb();
    // Record IDs start at 1, so this query is only there for the table's field names and types; no
    // row of it is read.
    RecordsetPtr shape = d.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where PID= -1"));
    if (!shape) {
        *error = d.LastError();
        return false;
    }
    // The grid columns that the table stores, with the column's type.
    struct Stored
    {
        int col;
        QString field;
        int type;
    };
    QList<Stored> stored;
    // The grid may show columns that exist only in the view. Those have no field in the table and
    // are skipped, as are the fixed columns, so they never get into the SQL.
    for (int c = m_grid.FixedCols(); c < m_grid.Cols(); ++c) {
        const int f = shape->FieldIndex(m_grid.ColKey(c));
        if (f < 0)
            continue;
        const QString name = shape->FieldName(f);
        // ID and PID are never taken from the grid: ID picks the row in the Where clause, and PID
        // always comes from m_recordId.
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("PID"), Qt::CaseInsensitive) == 0)
            continue;
        stored.append({c, name, shape->FieldType(f)});
    }
    // For an add (2) or an add by copy (8) every grid row is inserted, whatever ID it shows. A
    // copied row may still carry the ID of the row it came from, and updating by that ID would
    // change the source record.
    const bool adding = m_operType == 2 || m_operType == 8;
    const int idCol = m_grid.ColIndex(QStringLiteral("ID"));
    // A grid that does not show the rows' IDs cannot tell its rows apart: its rows replace
    // the stored ones (inside the save's transaction).
    if (!adding && idCol < 0
        && !d.ExecuteSqlParams(QStringLiteral("Delete From ") + table + QStringLiteral(" Where PID=?"), {m_recordId})) {
        *error = d.LastError();
        return false;
    }
    // IDs that survive this save. With 11, 12 and 13 stored and a grid holding 11, 13 and one new
    // row inserted as 20, kept ends as {11, 13, 20} and only 12 is deleted below.
    QSet<int> kept;
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
        const int id = idCol >= 0 ? int(Val(m_grid.TextMatrix(r, idCol))) : 0;
        // An ID counts only if LoadProp saw it under this record. A row with any other ID, such as
        // one filled from another source, is inserted as new.
        if (!adding && id > 0 && m_storedDetailIds.contains(id)) {
            // With no column to store, the Update would have an empty Set list, which is invalid
            // SQL. The row is still marked as kept, or the last step would delete it.
            if (stored.isEmpty()) {
                kept.insert(id);
                continue;
            }
            QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ");
            QVariantList params;
            for (int i = 0; i < stored.size(); ++i) {
                // Each field adds one placeholder and one parameter in the same step, so their
                // order must stay matched, for example "Amount=?, Price=?" with the amount first.
                sql += (i ? QStringLiteral(", ") : QString()) + stored[i].field + QStringLiteral("=?");
                const std::optional<QVariant> v = CellValue(m_grid.TextMatrix(r, stored[i].col), stored[i].type,
                                                            cellCaption(m_grid, r, stored[i].col), error);
                if (!v)
                    return false;
                params << *v;
            }
            sql += QStringLiteral(" Where ID=? And PID=?");
            // These two follow the order of the placeholders in the Where clause. The PID
            // condition makes the update miss a row that no longer belongs to this record.
            params << id << m_recordId;
            if (!d.ExecuteSqlParams(sql, params)) {
                *error = d.LastError();
                return false;
            }
            if (d.RowsAffected() > 0) {
                kept.insert(id);
                continue;
            }
            // Removed meanwhile elsewhere: stored again as a new row.
        }
        QVariantMap values;
        for (const Stored &s : stored) {
            const std::optional<QVariant> v =
                CellValue(m_grid.TextMatrix(r, s.col), s.type, cellCaption(m_grid, r, s.col), error);
            if (!v)
                return false;
            values.insert(s.field, *v);
        }
        // Set after the cell values, since PID was kept out of the stored columns.
        values.insert(QStringLiteral("PID"), m_recordId);
        const int newId = InsertNewIDRow(d, table, values, QString(), error);
        if (newId == 0)
            return false;
        kept.insert(newId);
        if (idCol >= 0)
            m_grid.SetTextMatrix(r, idCol, QString::number(newId));
    }
    // Deleting comes last, when kept is complete. A stored ID whose row had to be inserted again
    // is not in kept either; its delete then simply finds no row.
    if (!adding) {
        for (int id : std::as_const(m_storedDetailIds)) {
            if (kept.contains(id))
                continue;
            if (!d.ExecuteSqlParams(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=? And PID=?"),
                                    {id, m_recordId})) {
                *error = d.LastError();
                return false;
            }
        }
    }
    return true;
}

void InputExController::DelProp()
{
    // Works on the selected rows, leaving out fixed ones. With no such selection the current row
    // is taken, if it is a data row.
    QList<int> rows;
    for (int i = 0; i < m_grid.SelectedRows(); ++i)
        if (const int r = m_grid.SelectedRow(i); r >= m_grid.FixedRows())
            rows << r;
    if (rows.isEmpty() && m_grid.Row() >= m_grid.FixedRows() && m_grid.Row() < m_grid.Rows())
        rows << m_grid.Row();
    const int sysCol = m_grid.ColIndex(QStringLiteral("IsSys"));
    // One system row among the chosen ones refuses the whole request. The check runs before
    // anything is removed, so the grid is never left half done.
    if (sysCol >= 0)
        for (int r : std::as_const(rows))
            if (FlexGrid::TextIsTrue(m_grid.TextMatrix(r, sysCol))) {
                msg(QStringLiteral("不能删除系统初始化数据！"), MsgService::OKOnly, MsgService::Exclamation);
                return;
            }
    if (rows.isEmpty())
        return;
    // Only the grid changes here. The IDs stay in m_storedDetailIds, and that is how SaveProp
    // later finds the rows to delete.
    m_grid.RemoveRows(std::vector<int>(rows.begin(), rows.end()));
    m_changed = true;
    m_saved = false;
    CalcTotalPrice();
}

void InputExController::CalcTotalPrice()
{
    // A form without a TotalPrice field skips the sum. The total is built from the SumP column, so
    // SumP must be up to date before this is called.
    if (hasItem(QStringLiteral("TotalPrice")))
        setItemText(QStringLiteral("TotalPrice"), num(GetGridColSum(m_grid, QStringLiteral("SumP"))));
}

bool InputExController::PropToolbar(const QString &key)
{
    m_lastButtonField.clear();
    if (key == QLatin1String("Add")) {
        // Without an installed line service no row is added, yet the key still counts as handled.
        if (GridLineService *svc = GridLines::Installed())
            InsertMtl(svc->NewLine(), true);
        return true;
    }
    if (key == QLatin1String("Delete")) {
        DelProp();
        return true;
    }
    if (key != QLatin1String("Sel"))
        return false;
    QWidget *host = m_items ? m_items->mForm.data() : nullptr;
    const FormServices &fs = gFormServices();
    // The tests run from special to general: first certain document types, then the detail kind in
    // m_propType, and last the related-order picker for everything else. A picker that is not
    // registered gives false.
    if (mlngGridType == 6003) {
        if (!fs.PickGoodsLines)
            return false;
        // Stays null when no data row is current, so the picker starts without a line.
        FlexRowObjectPtr current;
        if (m_grid.Row() >= m_grid.FixedRows() && m_grid.Row() < m_grid.Rows())
            current = m_grid.RowObjectBase(m_grid.Row());
        fs.PickGoodsLines(host, current);
        return true;
    }
    if (isOneOf(QString::number(mlngGridType), {"6026", "6027", "6053", "6073", "6074"})) {
        if (!fs.PickObjects)
            return false;
        QString cond;
        // For type 6053 a filled OldDepartMent limits the choice to equipment used in that
        // department; when it is empty no condition is passed.
        if (mlngGridType == 6053 && !itemText(QStringLiteral("OldDepartMent")).isEmpty())
            cond = QStringLiteral(" UseDepartMent=") + SqlText(itemText(QStringLiteral("OldDepartMent")));
        fs.PickObjects(host, 38, 1, cond);
        return true;
    }
    if (m_propType == 6) {
        if (!fs.PickObjects)
            return false;
        fs.PickObjects(host, 6, 1, QString());
        return true;
    }
    if (m_propType == 7) {
        if (!fs.PickEmployee)
            return false;
        fs.PickEmployee(host, 1);
        return true;
    }
    if (!fs.PickRelOrder)
        return false;
    fs.PickRelOrder(host, mstrTableRel, m_dateCode, mlngGridTypeC + 1);
    return true;
}

bool InputExController::DetailCellEditable(int row, int col) const
{
    const QString key = m_grid.ColKey(col);
    // Code and Name can be typed only in grid type 4051, and there only while the row is not tied
    // to an object. A row with ObjID 15 is locked; one with a blank or 0 ObjID is open.
    if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        if (mlngGridType != 4051)
            return false;
        const int c = m_grid.ColIndex(QStringLiteral("ObjID"));
        return !(c >= 0 && Val(m_grid.TextMatrix(row, c)) > 0);
    }
    // These two columns open only once m_inspectionDone is set, whatever the document type.
    if (key.compare(QLatin1String("ZSCode"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("JYCost"), Qt::CaseInsensitive) == 0)
        return m_inspectionDone;
    return true;
}

bool InputExController::DetailCellAccepts(int row, int col, const QString &text) const
{
    // This only judges the text and writes nothing; DetailCellEdited stores it afterwards. Cells
    // that are not numbers take any text.
    if (!isNumberCell(m_grid.ColKey(col).toLower()))
        return true;
    QString message;
    if (TakeNumberInput(text, cellCaption(m_grid, row, col), &message))
        return true;
    msg(message, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void InputExController::DetailCellEdited(int row, int col, const QString &text)
{
    const QString key = m_grid.ColKey(col).toLower();
    m_changed = true;
    m_saved = false;
    if (key == QLatin1String("amount") || key == QLatin1String("price")) {
        // The text has passed DetailCellAccepts.
        const double v = ParseNumberInput(text).value_or(0);
        m_grid.SetTextMatrix(row, col, num(v));
        const QString other = key == QLatin1String("amount") ? QStringLiteral("Price") : QStringLiteral("Amount");
        // The line sum is the typed value times the other factor: typing amount 3 beside price 2.5
        // puts 7.5 into SumP. It has to be set before CalcTotalPrice adds up that column.
        const int oc = m_grid.ColIndex(other), sc = m_grid.ColIndex(QStringLiteral("SumP"));
        if (oc >= 1 && sc >= 0)
            m_grid.SetTextMatrix(row, sc, num(v * Val(m_grid.TextMatrix(row, oc))));
        else if (key == QLatin1String("price") && oc >= 0 && sc >= 0)
            m_grid.SetTextMatrix(row, sc, num(v * Val(m_grid.TextMatrix(row, oc))));
        // Amount is also the book amount of a stock-take row, so the difference has to follow it;
        // a price has no part in it.
        if (key == QLatin1String("amount"))
            updateAmountDiff(row);
        CalcTotalPrice();
        return;
    }
    if (key == QLatin1String("amountex")) {
        // The counted amount of an equipment row: its difference to the book amount follows.
        m_grid.SetTextMatrix(row, col, num(ParseNumberInput(text).value_or(0)));
        updateAmountDiff(row);
        return;
    }
    m_grid.SetTextMatrix(row, col, text);
}

void InputExController::updateAmountDiff(int row)
{
    const int ex = m_grid.ColIndex(QStringLiteral("AmountEx")), diff = m_grid.ColIndex(QStringLiteral("AmountDiff"));
    const int book = m_grid.ColIndex(QStringLiteral("Amount"));
    if (ex < 0 || diff < 0)
        return;
    // The difference is counted minus book: 3 counted against 5 on the books gives -2. Without an
    // Amount column the book amount is 0, and the difference equals the count.
    m_grid.SetTextMatrix(row, diff,
                         num(Val(m_grid.TextMatrix(row, ex)) - (book >= 0 ? Val(m_grid.TextMatrix(row, book)) : 0)));
}

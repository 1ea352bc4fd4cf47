// The input dialog's side of equipment documents: the document it hands the equipment
// module, equipment rows, stock-takes by department and equipment bar codes. The rules
// themselves live in the equipment module, reached through the form services it registers.

#include "InputExController.h"

#include "EquipDocument.h"
#include "EquipFigure.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlJXC.h"
#include "InputExPrivate.h"

using namespace Vb;
using namespace InputExDetail;

double InputExController::runningHours(int leaveOut)
{
    // The calculation belongs to the equipment module. Until a function is registered the hours
    // are 0.
    const EquipFigureFn &figure = EquipFigure();
    if (!figure)
        return 0;
    // The date comes from now(), which can be injected, so a test can fix the year and month that
    // are passed on.
    const QDate today = now().date();
    return figure(db(), QStringLiteral("ljyzhours"), m_parentId, today.year(), today.month(), leaveOut);
}

void InputExController::AutoEquipPD()
{
    // The department on the form selects the equipment, so a layout without that field cannot be
    // filled this way.
    if (!hasItem(QStringLiteral("DepartMent"))) {
        msg(QStringLiteral("无部门设置字段，无法自动盘点！"), MsgService::OKOnly, MsgService::NoIcon);
        return;
    }
    // Scrapped equipment keeps its row but is no longer counted.
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select *, ID As ObjID From EquipMent Where UseDepartment=? "
                                                              "And (DelFlag Is Null Or DelFlag=0) Order By ID"),
                                               {itemText(QStringLiteral("DepartMent")).trimmed()});
    // A failed query is written to the log without a message to the user, and the grid keeps its
    // rows.
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("AutoEquipPD"), QString(), db().LastError());
        return;
    }
    LoadGridByRs(m_grid, *rs, true);
}

EquipDocument InputExController::equipDocument() const
{
    // A snapshot of the form as it stands, including text not saved yet. Header and row keys are
    // stored in lower case.
    EquipDocument doc;
    doc.gridType = mlngGridType;
    doc.recordId = m_recordId;
    doc.relId = m_relId;
    static const char *const fields[] = {"WXDate", "WXEndDate", "WXState", "BillCode", "BYType", "WXCorpType",
                                         "JYDate", "JYState", "SYBeginDate", "SYEndDate", "BillDate", "ProjName",
                                         "ZCIOType", "NewDepartMent", "NewBGMan", "DBState", "DateL", "DelFlag",
                                         "DelReason", "ObjID", "DBType", "DepartMent"};
    for (const char *f : fields) {
        // A field missing from the layout gets no entry at all, which keeps "not on this form"
        // apart from "left empty".
        const QString name = QLatin1String(f);
        if (hasItem(name))
            doc.header.insert(name.toLower(), itemText(name));
    }
    // GroupID is a combo box, so the number behind the selected entry is handed over, not its
    // visible text.
    if (ControlItem *g = m_items ? m_items->GetItem(QStringLiteral("GroupID")) : nullptr; g && g->cmbBox)
        doc.header.insert(QStringLiteral("groupid"), QString::number(g->SelectedItemData()));
    // The ObjID field of the form takes precedence over the owning object. If it is empty or not a
    // number, Val gives 0 and the next test falls back to m_parentId.
    doc.equipId = doc.Has(QStringLiteral("ObjID")) ? int(Val(doc.Field(QStringLiteral("ObjID")))) : m_parentId;
    if (doc.equipId == 0)
        doc.equipId = m_parentId;
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
        QHash<QString, QString> row;
        for (int c = m_grid.FixedCols(); c < m_grid.Cols(); ++c)
            if (const QString key = m_grid.ColKey(c); !key.isEmpty())
                row.insert(key.toLower(), m_grid.TextMatrix(r, c));
        // A row without an ObjID is left out of rows, but its line object may still go into lines
        // below. The two lists can differ in length and must not be matched by index.
        if (!row.value(QStringLiteral("objid")).trimmed().isEmpty())
            doc.rows << row;
        if (FlexRowObjectPtr line = m_grid.RowObjectBase(r))
            doc.lines << line;
    }
    return doc;
}

void InputExController::InsertObjByCode(const QString &sCode, int lID)
{
    // A code that is already in the grid is ignored without a message, before the database is
    // asked.
    const int codeCol = m_grid.ColIndex(QStringLiteral("Code"));
    if (codeCol >= 0 && m_grid.FindRow(sCode, m_grid.FixedRows(), codeCol, true) >= 0)
        return;
    if (RecordsetPtr rs = GetRsByID(lID, &db(), mstrTableRel))
        insertEquipRow(*rs, 1);
    CalcTotalPrice();
}

void InputExController::insertEquipRow(Recordset &rs, double amount)
{
    // The equipment module refuses what the document kind may not take; a new row starts
    // intact, leaving the department the equipment is used in.
    if (rs.RecordCount() == 0)
        return;
    rs.MoveFirst();
    // Repeats the duplicate test with the code from the record itself, because the bar-code path
    // arrives here without having checked Code.
    const int codeCol = m_grid.ColIndex(QStringLiteral("Code"));
    if (codeCol >= 0 && m_grid.FindRow(rs.Value(QStringLiteral("Code")).toString(), m_grid.FixedRows(), codeCol, true) >= 0)
        return;
    // Asked before the row is added, so the document it sees does not contain the new equipment
    // yet. An empty answer means accepted, and without a registered rule nothing is refused.
    if (const auto &refusal = gFormServices().EquipRowRefusal) {
        const QString why = refusal(equipDocument(), rs);
        if (!why.isEmpty()) {
            msg(why, MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
    }
    const int row = GridAddRow(&m_grid, true);
    for (int c = m_grid.FixedCols(); c < m_grid.Cols(); ++c) {
        const QString key = m_grid.ColKey(c);
        // The record's own ID must not land in the ID column, which SaveProp reads as the detail
        // row's ID. Equipment 42 therefore gets ObjID 42 below while ID is not filled from it. The
        // counted amount is set separately too.
        if (key.isEmpty() || isOneOf(key.toLower(), {"objid", "amountex", "memo", "id"}))
            continue;
        if (rs.HasField(key))
            m_grid.SetTextMatrix(row, c, rs.Value(key).toString());
    }
    auto set = [this, row](const char *key, const QString &v) {
        if (const int c = m_grid.ColIndex(QLatin1String(key)); c >= 0)
            m_grid.SetTextMatrix(row, c, v);
    };
    set("ObjID", rs.Value(QStringLiteral("ID")).toString());
    set("AmountEx", num(amount));
    set("IOState", QStringLiteral("完好"));
    if (rs.HasField(QStringLiteral("NewDepartMent")))
        set("OutDepartMent", rs.Value(QStringLiteral("NewDepartMent")).toString());
    // Has to follow both the copied Amount and the new AmountEx, since it subtracts one from the
    // other.
    updateAmountDiff(row);
    m_changed = true;
    m_saved = false;
}

void InputExController::InsertSBBarCodeEx(const QString &sBarCode, double &dAmount)
{
    const QString code = sBarCode.trimmed();
    if (code.isEmpty())
        return;
    const int barCol = m_grid.ColIndex(QStringLiteral("BarCode"));
    // Without a BarCode column the row is -1, and the code is looked up in the database instead.
    const int row = barCol >= 0 ? m_grid.FindRow(code, m_grid.FixedRows(), barCol, true) : -1;
    if (row >= m_grid.FixedRows()) {
        if (const int c = m_grid.ColIndex(QStringLiteral("AmountEx")); c >= 0)
            m_grid.SetTextMatrix(row, c, num(dAmount));
        // dAmount belongs to the caller and turns from the count into the difference here. A count
        // of 3 against a book amount of 5 stores 3 in AmountEx, then leaves -2 in both dAmount and
        // AmountDiff.
        if (const int c = m_grid.ColIndex(QStringLiteral("Amount")); c >= 0)
            dAmount -= Val(m_grid.TextMatrix(row, c));
        if (const int c = m_grid.ColIndex(QStringLiteral("AmountDiff")); c >= 0)
            m_grid.SetTextMatrix(row, c, num(dAmount));
        m_changed = true;
        m_saved = false;
        return;
    }
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From EquipMent  Where BarCode=?"), {code});
    if (!rs || rs->RecordCount() == 0) {
        msg(QStringLiteral("条码[") + code + QStringLiteral("]没有对应的设备！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The amount is passed by value, so for a new row the caller's dAmount stays as it was. The
    // duplicate and refusal tests in insertEquipRow still apply.
    insertEquipRow(*rs, dAmount);
}

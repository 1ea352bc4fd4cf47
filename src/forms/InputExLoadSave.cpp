// The input dialog's record: its fields read from and written to the record set, the OK
// path's checks and transaction, Cancel, the close question and the remembered settings.

#include "InputExController.h"

#include "EquipDocument.h"
#include "FieldConv.h"
#include "FormHosts.h"
#include "FormLists.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "PasswordHash.h"
#include "RecordBinding.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlControl.h"
#include "mdlDataBase.h"
#include "mdlDoc.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlJXC.h"
#include "mdlOrderCode.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlString.h"
#include "InputExPrivate.h"

using namespace Vb;
using namespace InputExDetail;

namespace
{
// Both bounds are exclusive, so 6001 to 6999 count. For these types the owner in ObjID is looked
// up in EquipMent instead of the group table, and SaveData runs the equipment checks and postings.
bool isEquipDocument(int gridType)
{
    return gridType > 6000 && gridType < 7000;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Record serialisation

bool InputExController::SerialControlsLoad()
{
    // Fills the form in layers: the group list and owner, then the defaults of a new record, then
    // the stored values, then fresh codes for a copy. Each layer may overwrite the one before, so
    // the order matters. A false result means the form must not be used as loaded.
    if (!m_items || m_items->Count() == 0)
        return false;
    // This has to come first, because PreLoadSerialControl selects the group in the list loaded
    // here and relies on the owner found here.
    LoadGroupAndObject();
    // Fails when an approval document has no step left; the dialog has then already been told to
    // hide.
    if (m_operType == 2 && !PreLoadSerialControl())
        return false;
    if (mAdoRs && mAdoRs->RecordCount() > 0) {
        // A record set standing before its first or after its last row has no current row to read
        // from.
        if (mAdoRs->Eof() || mAdoRs->Bof())
            mAdoRs->MoveFirst();
        QString error;
        // The flag gives the direction: true reads the record into the fields, false, as in the
        // save, writes the fields to the record.
        if (!SerialAdoRs(m_items.get(), mAdoRs.get(), true, &error)) {
            WriteErrLog(kOwner, QStringLiteral("SerialControls"), QStringLiteral("|"), error);
            return false;
        }
        if (const QString unshown = UnshownValuesMessage(*m_items); !unshown.isEmpty())
            msg(unshown, MsgService::OKOnly, MsgService::Exclamation);
    }
    // Mode 8 starts a new record from the loaded values. Its codes are drawn after the load, which
    // would otherwise put the source record's codes back.
    if (m_operType == 8) {
        const QString today = DateText(now());
        if (mlngGridType == 6020 && hasItem(QStringLiteral("BarCode")))
            setItemText(QStringLiteral("BarCode"), GetOrderCodeEx(m_tableName, QStringLiteral("BarCode"), m_preCode,
                                                                  m_codeFormat, today, m_dateField));
        // Here both codes are drawn without a prefix, while 6020 above uses m_preCode.
        if (mlngGridType == 6080) {
            for (const char *f : {"BarCode", "GBCode"})
                if (hasItem(QLatin1String(f)))
                    setItemText(QLatin1String(f), GetOrderCodeEx(m_tableName, QLatin1String(f), QString(),
                                                                 m_codeFormat, today, m_dateField));
        }
    }
    return true;
}

// Fills the group combo once, either while the record loads or when the field gets the focus.
// Whichever comes first decides the filter and the database, since a list marked as loaded is not
// filled again.
void InputExController::loadGroupList(bool forFocus)
{
    ControlItem *g = m_items->GetItem(QStringLiteral("groupid"));
    if (!g || g->IsLoadList || m_tableGroup.isEmpty() || !g->cmbBox)
        return;
    // A table name cannot be bound as a parameter and is joined into the SQL text, so it has to
    // pass this check; an empty result means no query is made.
    const QString table = SqlCheckedName(m_tableGroup);
    if (table.isEmpty())
        return;
    const QString lower = m_tableGroup.toLower();
    QString cond;
    // The exception for 6082 belongs to the load case alone, because && binds tighter than the
    // conditional operator. On focus the four tables are filtered whatever the grid type, and
    // rs_empgroup is not.
    const bool filtered = forFocus ? isOneOf(lower, {"pub_cusgroup", "equip_group", "mem_group", "ht_group"})
                                   : isOneOf(lower, {"pub_cusgroup", "equip_group", "mem_group", "ht_group",
                                                     "rs_empgroup"}) && mlngGridType != 6082;
    // Without the service, or when it returns an empty condition, the list holds all groups of the
    // table.
    if (filtered && gSysDataServices().GetPermInFilter)
        cond = gSysDataServices().GetPermInFilter(m_tableGroup, QStringLiteral("ID"), 0);
    const QString sql = cond.isEmpty()
                            ? QStringLiteral("Select * From ") + table + QStringLiteral("  Order By ParentID,OrderNo")
                            : QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + cond
                                  + QStringLiteral("  Order By ParentID, OrderNo");
    // While loading, pub_cjgroup is read from the dialog's own database if it has one; on focus
    // the shared connection is used.
    DbAdo &src = (!forFocus && lower == QLatin1String("pub_cjgroup") && m_ownDb) ? *m_ownDb : db();
    // Filling the combo would lose the text on display. It is kept here and put back with no entry
    // selected, so a group that is not in the list stays visible.
    const QString shown = g->Text();
    {
        ControlItems::QuietScope quiet(*m_items);
        LoadListBySql(*g->cmbBox, src, sql, {}, QStringLiteral("Name"), false);
        g->cmbBox->setCurrentIndex(-1);
        g->cmbBox->setEditText(shown);
    }
    // Set only after the list has been filled: the early returns above leave the mark off, and a
    // later focus can try again.
    g->IsLoadList = true;
}

// Finds out which object or group the record belongs to and keeps it in m_parentId and m_rsParent,
// which the defaults, the attachment path and the save use afterwards.
void InputExController::LoadGroupAndObject()
{
    loadGroupList(false);
    const bool hasRow = mAdoRs && mAdoRs->RecordCount() > 0;
    if (hasRow && (mAdoRs->Eof() || mAdoRs->Bof()))
        mAdoRs->MoveFirst();
    if (hasItem(QStringLiteral("ObjName")) && hasRow && mAdoRs->HasField(QStringLiteral("ObjID"))) {
        // The stored ObjID replaces whatever owner the caller had set; if it is 0, the loop below
        // may still find one in GroupID.
        m_parentId = int(Val(mAdoRs->Value(QStringLiteral("ObjID")).toString()));
        // An equipment document names the equipment it is about.
        const QString owner = isEquipDocument(mlngGridType) ? QStringLiteral("EquipMent") : m_tableGroup;
        if (m_parentId > 0 && !owner.isEmpty()) {
            // The row is kept and not just its name: GetRelPath takes its Code, and the field
            // events use it for the plan list.
            m_rsParent = GetRsByID(m_parentId, &db(), owner);
            if (m_rsParent && m_rsParent->RecordCount() > 0) {
                ControlItems::QuietScope quiet(*m_items);
                setItemText(QStringLiteral("ObjName"), m_rsParent->Value(QStringLiteral("Name")).toString());
            }
        }
    }
    if (!hasRow)
        return;
    for (int i = 0; i < mAdoRs->FieldCount(); ++i) {
        const QString name = mAdoRs->FieldName(i).toLower();
        const QVariant v = mAdoRs->Value(i);
        // The first non-zero value wins, in the order of the columns, and an owner that is already
        // known is not replaced.
        if ((name == QLatin1String("groupid") || name == QLatin1String("objid")) && m_parentId == 0
            && Val(v.toString()) != 0)
            m_parentId = int(Val(v.toString()));
        else if (name == QLatin1String("authman"))
            m_recordAuthMan = v.toString();
        else if (name == QLatin1String("billman"))
            m_recordBillMan = v.toString();
    }
}


// Sets the defaults of a new record. It returns false in one case, an approval document whose flow
// has no next step.
bool InputExController::PreLoadSerialControl()
{
    ControlItems::QuietScope quiet(*m_items);
    setItemText(QStringLiteral("BillMan"), gUserName);
    // A new record has no stored hours of its own to leave out, hence the 0.
    if (hasItem(QStringLiteral("LJYZHours")))
        setItemText(QStringLiteral("LJYZHours"), num(runningHours(0)));
    if (mlngGridType == 6060)
        setItemText(QStringLiteral("PeriodUnit"), QStringLiteral("小时"));
    // The group is matched by the id stored with each entry. If none matches m_parentId, the
    // selection stays as it was.
    if (ControlItem *g = m_items->GetItem(QStringLiteral("GroupID")); g && g->cmbBox) {
        for (int i = 0; i < g->cmbBox->count(); ++i)
            if (g->cmbBox->itemData(i).toInt() == m_parentId)
                g->cmbBox->setCurrentIndex(i);
    }
    setItemText(QStringLiteral("ObjID"), QString::number(m_parentId));
    // A repair, plan or running record opened for an equipment shows which one.
    if (isEquipDocument(mlngGridType) && m_parentId > 0 && hasItem(QStringLiteral("ObjName")))
        if (RecordsetPtr e = GetRsByID(m_parentId, &db(), QStringLiteral("EquipMent")); e && e->RecordCount() > 0)
            setItemText(QStringLiteral("ObjName"), e->Value(QStringLiteral("Name")).toString());
    // Codes are drawn before the cases below, so a default set there for the same field would win.
    FillNewCodes();
    switch (mlngGridType) {
    case 4077:
        setItemText(QStringLiteral("JCState"), QStringLiteral("进行中"));
        break;
    case 4108:
        setItemText(QStringLiteral("ZCIOType"), QStringLiteral("借出"));
        setItemText(QStringLiteral("JCState"), QStringLiteral("进行中"));
        break;
    case 6001:  // new equipment is intact until a document says otherwise
        setItemText(QStringLiteral("UseState"), QStringLiteral("完好"));
        break;
    case 26201:  // a new technician is ready for work
        setItemText(QStringLiteral("JSState"), QStringLiteral("闲"));
        break;
    case 6073:  // a return takes the equipment back home
        setItemText(QStringLiteral("ZCIOType"), QStringLiteral("还入"));
        break;
    case 6085: {
        // An approval step of an object: the next step of its flow, or nothing to do.
        int step = 0;
        // The service returns the step's name and puts its number into step. A missing service
        // gives an empty name as well and ends the dialog in the same way.
        const QString next = gFormServices().GetNextFlowStep
                                 ? gFormServices().GetNextFlowStep(recordDb(), mlngGridType, m_parentId, m_tableName, step)
                                 : QString();
        if (next.isEmpty()) {
            msg(QStringLiteral("已经审核完毕，无需再审核！"), MsgService::OKOnly, MsgService::Exclamation);
            // The same result code and hide request as in ProcCancel, so the caller sees a dialog
            // that ended without a record.
            mRet = 2;
            m_hideRequested = true;
            return false;
        }
        setItemText(QStringLiteral("FlowCurNo"), QString::number(step));
        setItemText(QStringLiteral("FlowCurStep"), next);
        break;
    }
    case 5008:
        // A transfer records where the object was before: department, keeper and address are
        // copied from the owner's row, if one is loaded.
        if (m_rsParent && m_rsParent->RecordCount() > 0) {
            setItemText(QStringLiteral("OldDepartMent"), m_rsParent->Value(QStringLiteral("UseDepartMent")).toString());
            setItemText(QStringLiteral("OldEmpMan"), m_rsParent->Value(QStringLiteral("BGMan")).toString());
            setItemText(QStringLiteral("OldAddress"), m_rsParent->Value(QStringLiteral("Address")).toString());
        }
        break;
    default:
        break;
    }
    // A new member has no expiry date and no birthday until they are entered: the form's empty
    // date, which is saved as no date (today would make the card expire at once).
    if (m_tableName.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0)
        for (const char *f : {"EndDate", "Birthday"})
            setItemText(QLatin1String(f), QStringLiteral("1901-01-01"));
    setItemText(QStringLiteral("AuthMan"), gUserName);
    // Only the first ten characters are kept, the length of a date such as 1901-01-01.
    setItemText(QStringLiteral("AuthDate"), DateText(now()).left(10));
    return true;
}

// Writes the fields into one row, added in modes 2 and 8 and updated otherwise, and leaves its id
// in m_recordId for the steps that follow. It does not commit: SaveData wraps it in a transaction
// and also restores the old id on failure.
bool InputExController::SerialControlsSave(QString *error)
{
    if (!mAdoRs) {
        *error = QStringLiteral("没有可保存的记录");
        return false;
    }
    const bool adding = m_operType == 2 || m_operType == 8;
    // A custom writer replaces the whole path below. It gets the mode, the id (0 when adding) and
    // a callback that fills a row just as the direct path does; an id of 0 or less means failure.
    if (m_writer) {
        if (!adding && mAdoRs->RecordCount() > 0 && !mAdoRs->IsEditing())
            mAdoRs->MoveFirst();
        const int id = m_writer(m_operType, adding ? 0 : m_recordId, *mAdoRs,
                                [this](Recordset &rs, QString *e) {
                                    return SerialAdoRs(m_items.get(), &rs, false, e) && SerialSpecialFields(rs, e);
                                },
                                error);
        if (id <= 0)
            return false;
        m_recordId = id;
        return true;
    }
    // The id is cleared because the row has none until UpdateNewID supplies it. RelPath is stored
    // only for forms with an attached file and fixes where that file belongs.
    if (adding) {
        mAdoRs->AddNew();
        m_recordId = 0;
        if (hasItem(QStringLiteral("FilePath")) && mAdoRs->HasField(QStringLiteral("RelPath")))
            mAdoRs->SetValue(QStringLiteral("RelPath"), GetRelPath());
    } else {
        // The row may have gone since the dialog opened; an update without a current row is
        // refused with a message.
        if (mAdoRs->RecordCount() == 0 || mAdoRs->Eof() || mAdoRs->Bof()) {
            *error = QStringLiteral("记录已不存在");
            return false;
        }
        mAdoRs->MoveFirst();
        // The id is taken from the row that will be updated, not from what the dialog remembered.
        m_recordId = int(Val(mAdoRs->Value(QStringLiteral("ID")).toString()));
    }
    // The form's values must be in the row before SerialSpecialFields runs, since it looks for
    // columns left empty and derives SName from Name.
    if (!SerialAdoRs(m_items.get(), mAdoRs.get(), false, error))
        return false;
    if (!SerialSpecialFields(*mAdoRs, error))
        return false;
    const QString table = SqlCheckedName(m_tableName);
    if (adding && mAdoRs->HasField(QStringLiteral("ID"))) {
        // An id of 0 reports failure. The record set's message is preferred, and the database's is
        // used when that one is empty.
        m_recordId = UpdateNewID(*mAdoRs, recordDb(), table);
        if (m_recordId == 0) {
            *error = mAdoRs->LastError().isEmpty() ? recordDb().LastError() : mAdoRs->LastError();
            return false;
        }
    } else if (!mAdoRs->Update()) {
        *error = mAdoRs->LastError();
        return false;
    }
    return true;
}

// Completes the columns the form does not show. Both save paths call it after the form's fields
// have been written; false stops the save with the reason in error.
bool InputExController::SerialSpecialFields(Recordset &rs, QString *error)
{
    bool hasSName = false, hasBillMan = false, hasBillCode = false, hasRelId = false;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        // ObjID is set to the owner even if the form has such a field, while GroupID is set only
        // when the form has none, so that a group chosen by the user is kept.
        if (name == QLatin1String("objid") && m_parentId > 0)
            rs.SetValue(i, m_parentId);
        else if (name == QLatin1String("groupid") && !hasItem(QStringLiteral("groupid")) && m_parentId > 0)
            rs.SetValue(i, m_parentId);
        else if (GetFieldKind(rs.FieldType(i)) == 2 && !hasItem(name) && rs.Value(i).toString().isEmpty()) {
            // Applies to empty columns of kind 2 that are not on the form: the four entry dates
            // get the current time, the rest are stored as null.
            if (isOneOf(name, {"billdate", "lrdate", "bookindate", "jddate"}))
                rs.SetValue(i, now());
            else
                rs.SetValue(i, QVariant());
        }
        hasSName |= name == QLatin1String("sname");
        hasBillMan |= name == QLatin1String("billman");
        hasBillCode |= name == QLatin1String("billcode");
        hasRelId |= name == QLatin1String("relid");
    }
    // A member card's PIN is kept as its hash (one loaded and saved unchanged stays as it is).
    if (m_tableName.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0 && rs.HasField(QStringLiteral("Pwd"))) {
        const QString entered = rs.Value(QStringLiteral("Pwd")).toString();
        const QString stored = StoredMemberPin(entered);
        // An empty result for a PIN that was typed means it could not be converted, and the save
        // stops instead of storing a blank one.
        if (stored.isEmpty() && !entered.isEmpty()) {
            if (error)
                *error = QStringLiteral("不能保存会员卡密码");
            return false;
        }
        rs.SetValue(QStringLiteral("Pwd"), stored);
    }
    // A short name typed on the form is trimmed and kept; without that field it is derived from
    // the Name already in the row.
    if (hasSName)
        rs.SetValue(QStringLiteral("SName"), hasItem(QStringLiteral("SName"))
                                                 ? itemText(QStringLiteral("SName")).trimmed()
                                                 : GetPinyinCode(rs.Value(QStringLiteral("Name")).toString()));
    // In mode 3, the update of a stored record, the parent is left alone, so editing does not move
    // the record in its tree.
    if (m_childParentId != 0 && m_operType != 3 && rs.HasField(QStringLiteral("ParentID")))
        rs.SetValue(QStringLiteral("ParentID"), m_childParentId);
    if (hasRelId && m_relId != 0)
        rs.SetValue(QStringLiteral("RelID"), m_relId);
    // Filled only when empty, so a record entered by one user keeps that name when another edits
    // it.
    if (hasBillMan && rs.Value(QStringLiteral("BillMan")).toString().isEmpty() && !hasItem(QStringLiteral("BillMan")))
        rs.SetValue(QStringLiteral("BillMan"), gUserName);
    // A new record that the form gives no department (a member's top-up) belongs to the
    // department of the till that takes it: that department's takings and handover count it.
    if ((m_operType == 2 || m_operType == 8) && rs.HasField(QStringLiteral("OutDepartMent")) &&
        !hasItem(QStringLiteral("OutDepartMent")) && rs.Value(QStringLiteral("OutDepartMent")).toString().isEmpty() &&
        !gRun().CurDept.trimmed().isEmpty())
        rs.SetValue(QStringLiteral("OutDepartMent"), gRun().CurDept.trimmed());
    // A number already given is kept as well; one is drawn only for an empty column that the form
    // does not show.
    if (hasBillCode && rs.Value(QStringLiteral("BillCode")).toString().isEmpty() && !hasItem(QStringLiteral("BillCode")))
        rs.SetValue(QStringLiteral("BillCode"), nextCode(QStringLiteral("BillCode"), m_preCode, m_codeFormat));
    // On a server account set with files kept in the database, the attached file's contents
    // go with the record: a workstation that lacks the file writes it back from them. A file
    // that cannot be read leaves the record with its path only (the failure is logged).
    if (!mstrFileName.isEmpty() && gParmSet().FileSaveToDB == 1 && recordDb().DbKind() == DbAdo::KindServer
        && rs.HasField(QStringLiteral("ContB")))
        SavePicToField(rs.Fields(QStringLiteral("ContB")), mstrFileName);
    return true;
}

// Codes are drawn for today's date, not for a date entered on the form.
QString InputExController::nextCode(const QString &column, const QString &prefix, const QString &pattern) const
{
    return GetOrderCodeEx(m_tableName, column, prefix, pattern, DateText(now()), m_dateField);
}

// Run for a new record, after a save that goes on adding, and by AddLike, so each of these starts
// with codes of its own.
void InputExController::FillNewCodes()
{
    // The automatic-code setting governs Code and BillCode only; a bar code is drawn regardless.
    // Type 6020 gets no Code here.
    if (m_autoCode) {
        if (hasItem(QStringLiteral("Code")) && mlngGridType != 6020)
            setItemText(QStringLiteral("Code"), nextCode(QStringLiteral("Code"), m_preCode, m_codeFormat));
        if (hasItem(QStringLiteral("BillCode")))
            setItemText(QStringLiteral("BillCode"), nextCode(QStringLiteral("BillCode"), m_preCode, m_codeFormat));
    }
    // A bar code takes no prefix and needs a numeric pattern: "0000" is used as it is, while a
    // pattern with letters that is not a number gives way to eight zeros.
    if (hasItem(QStringLiteral("BarCode")))
        setItemText(QStringLiteral("BarCode"),
                    nextCode(QStringLiteral("BarCode"), QString(),
                             IsNumeric(m_codeFormat) ? m_codeFormat : QStringLiteral("00000000")));
}

// Builds the attachment folder from the parent's path and its Code. With no parent path the code
// stands alone; with no parent row the path is returned unchanged, possibly empty.
QString InputExController::GetRelPath() const
{
    if (m_rsParent && m_rsParent->RecordCount() > 0) {
        const QString code = m_rsParent->Value(QStringLiteral("Code")).toString();
        return m_parentPath.isEmpty() ? code : JoinPath(m_parentPath, code);
    }
    return m_parentPath;
}

// ---------------------------------------------------------------------------------------
// OK, Cancel, closing

bool InputExController::SaveData(bool bHide)
{
    // Checks come first, then one transaction, then the dialog's own state. The hide request is
    // cleared at the start so that a refused save leaves the dialog open.
    m_hideRequested = false;
    // A copy is a new record as far as rights are concerned, so mode 8 is checked as mode 2.
    const int oper = m_operType == 8 ? 2 : m_operType;
    if (checkDenied(m_rightId, oper))
        return false;
    // With this owner value nothing is written; the call succeeds and hides the dialog if asked
    // to.
    if (m_parentId == -3) {
        m_hideRequested = bHide;
        return true;
    }
    // The field still being edited has to be accepted before the checks below read the form.
    if (!m_items || !m_items->ValidateEditInProgress())
        return false;
    if (!CheckModifyRight())
        return false;
    if (!CheckNotNullCtrls(*m_items))
        return false;
    // Nothing has been edited since the last save if m_saved is set, so the checks and the write
    // are skipped and only the closing state is updated.
    if (!m_saved) {
        if (hasItem(QStringLiteral("Pwd")) && hasItem(QStringLiteral("PwdEx"))
            && itemText(QStringLiteral("Pwd")) != itemText(QStringLiteral("PwdEx"))) {
            msg(QStringLiteral("两次密码输入不一致！"), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        // A group without a list entry is still accepted if the item holds a valid LoadedId, so a
        // stored group missing from the list does not block the save.
        if (ControlItem *g = m_items->GetItem(QStringLiteral("GroupID"));
            g && g->cmbBox && g->ListIndex() < 0 && !g->LoadedId.isValid()) {
            msg(QStringLiteral("请选定分组！"), MsgService::OKOnly, MsgService::Exclamation);
            g->SetFocus();
            return false;
        }
        static const QStringList groups{"Pub_CusGroup", "RS_EmpGroup", "Pub_VenGroup", "HT_Group", "Equip_Group"};
        if (groups.contains(m_tableGroup) && !m_tableName.isEmpty() && !IsValidCrm(m_tableName))
            return false;
        if (m_tableName.toUpper() == QLatin1String("HT_SFB") && hasItem(QStringLiteral("SSMoney"))
            && hasItem(QStringLiteral("YSMoney"))) {
            // Read as the save reads them ("1,234.5" is no 1); a text that is no number is
            // refused by the save itself.
            const double ss = ParseNumberInput(itemText(QStringLiteral("SSMoney"))).value_or(0);
            const double ys = ParseNumberInput(itemText(QStringLiteral("YSMoney"))).value_or(0);
            // Asked only when more is received than planned: 1000 against 800 asks, 800 against
            // 800 does not.
            if (ys < ss
                && msg(QStringLiteral("实际收款[") + num(ss) + QStringLiteral("]大于收付款计划金额[") + num(ys)
                           + QStringLiteral("]，是否强制执行本次操作？"),
                       MsgService::YesNo, MsgService::Question)
                       != MsgService::Yes)
                return false;
        }
        // Applies to new records and only when the check is switched on. A duplicate code is a
        // question, not a refusal, and the user may go on.
        if ((m_operType == 2 || m_operType == 8) && CheckCode == QLatin1String("1") && hasItem(QStringLiteral("Code"))) {
            const QString code = itemText(QStringLiteral("Code"));
            const QString table = SqlCheckedName(m_tableName);
            RecordsetPtr rs = table.isEmpty() ? RecordsetPtr()
                                              : recordDb().OpenRecordsetParams(
                                                    QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"),
                                                    {code});
            if (rs && rs->RecordCount() > 0
                && msg(QStringLiteral("编码[") + code + QStringLiteral("]已存在，是否继续增加？"), MsgService::YesNo,
                       MsgService::Question)
                       != MsgService::Yes)
                return false;
        }

        // The equipment module refuses documents it cannot apply before anything is written.
        const bool equip = isEquipDocument(mlngGridType);
        if (equip && gFormServices().EquipCheckSave) {
            QString refused;
            if (!gFormServices().EquipCheckSave(recordDb(), equipDocument(), &refused)) {
                if (!refused.isEmpty())  // empty: the user cancelled a question
                    msg(refused, MsgService::OKOnly, MsgService::Exclamation);
                return false;
            }
        }

        // A running record's hours so far follow its period as saved, whether or not the
        // period box was left before OK.
        if (hasItem(QStringLiteral("LJYZHours")) && hasItem(QStringLiteral("Period")))
            setItemText(QStringLiteral("LJYZHours"), num(runningHours(m_operType == 3 ? m_recordId : 0)
                                                         + Val(itemText(QStringLiteral("Period")))));

        // The record, its detail rows and the related tables: all of it or nothing.
        QString error;
        // SerialControlsSave changes m_recordId, so the earlier id is kept for the failure path; a
        // record in mode 2 has none.
        const int keepId = m_operType == 2 ? 0 : m_recordId;
        bool ok = false;
        {
            DbAdo &target = recordDb();
            // The inner block sets the life of the transaction: leaving it without a successful
            // Commit rolls everything back. Each step runs only if those before it succeeded.
            DbTransaction tx(target);
            ok = SerialControlsSave(&error);
            // When approval is needed, a missing service counts as a failure, unlike the optional
            // services below, which are simply skipped.
            if (ok && m_needAuth > 0 && mAdoRs) {
                // The approval list follows the record, in the same transaction.
                ok = gFormServices().AddEditAuthList
                     && gFormServices().AddEditAuthList(target, mlngGridType, m_docCaption, m_tableName, *mAdoRs);
                if (!ok)
                    error = QStringLiteral("审核列表没有写入");
            }
            // The detail rows come after the record because a new record gets its id only when it
            // is written.
            if (ok && mlngGridTypeC > 0)
                ok = SaveProp(&error);
            if (ok && gFormServices().UpdateRelTablesOnSave) {
                // These two types pass neither a record id nor a grid to the related tables.
                const bool noGrid = mlngGridType == 4077 || mlngGridType == 4106;
                ok = gFormServices().UpdateRelTablesOnSave(target, *m_items, m_tableName, m_parentId,
                                                           noGrid ? 0 : m_recordId, noGrid ? nullptr : &m_grid, &error);
            }
            // The register and the figures the equipment document changes, in the same
            // transaction.
            if (ok && equip && gFormServices().EquipAfterSave)
                ok = gFormServices().EquipAfterSave(target, equipDocument(), &error);
            // A failed commit is a failed save like any other; without this test the dialog would
            // go on as if the record existed.
            if (ok && !tx.Commit()) {
                ok = false;
                error = target.LastError();
            }
        }
        if (!ok) {
            // A pending edit is dropped before the record set is replaced.
            if (mAdoRs && mAdoRs->IsEditing())
                mAdoRs->CancelUpdate();
            // The rolled-back row is read again, so that the next save writes every field
            // the user changed and not only those that differ from the lost attempt.
            const QString table = SqlCheckedName(m_tableName);
            // With an earlier id the stored row is opened again. In mode 2 there is none, and the
            // query for ID -1 yields an empty record set with the table's columns, ready for the
            // next AddNew.
            if (keepId > 0)
                mAdoRs = GetRsByID(keepId, &recordDb(), table);
            else if (!table.isEmpty() && m_operType == 2)
                mAdoRs = recordDb().OpenRecordset(QStringLiteral("Select * From ") + table
                                                  + QStringLiteral(" Where ID= -1 Order By ID"));
            m_recordId = keepId;
            WriteErrLog(kOwner, QStringLiteral("SaveData"), QString(), error);
            msg(QStringLiteral("保存失败：") + (error.isEmpty() ? QStringLiteral("数据库没有写入该记录") : error),
                MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        // Called only now, when the transaction is closed and the data is certain to be stored.
        if (equip && gFormServices().EquipAfterCommit)
            gFormServices().EquipAfterCommit();
        // A return may leave its project without equipment away from the base.
        if (mlngGridType == 6073 && hasItem(QStringLiteral("ProjName")))
            HideReturnedProject(itemText(QStringLiteral("ProjName")));
        // Stored detail rows are now those in the grid.
        if (mlngGridTypeC > 0) {
            // Rebuilt from scratch, so ids of removed rows disappear. Rows whose id is empty or 0
            // are left out.
            m_storedDetailIds.clear();
            const int idCol = m_grid.ColIndex(QStringLiteral("ID"));
            if (idCol >= 0)
                for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
                    if (const int id = int(Val(m_grid.TextMatrix(r, idCol))); id > 0)
                        m_storedDetailIds.insert(id);
        }
        const int addedMode = m_operType;
        // From now on the dialog shows the stored record: a later save updates it.
        if (RecordsetPtr again = GetRsByID(m_recordId, &recordDb(), m_tableName); again && again->RecordCount() > 0)
            mAdoRs = again;
        // This must run before the mode changes below, since modes 2 and 8 tell it to add a row
        // instead of refreshing the current one.
        if (!m_treeMode)
            LoadRecordToCallerGrid();
        // With AddType 1 the dialog stays in adding mode and gets new codes. Otherwise it turns to
        // mode 3, so a second OK updates this record and does not add it twice.
        if (addedMode == 2 || addedMode == 8) {
            if (AddType == 1)
                FillNewCodes();
            else
                m_operType = 3;
        }
        if (mAdoRs && mAdoRs->HasField(QStringLiteral("BillMan")))
            m_recordBillMan = mAdoRs->Value(QStringLiteral("BillMan")).toString();
    }
    mRet = 1;
    m_saved = true;
    // Going on adding takes priority over bHide. The saved flag is cleared because the form now
    // stands for the next record, which would otherwise be skipped by the test above.
    const bool keepAdding = AddType == 1 && m_operType != 3;
    if (keepAdding)
        m_saved = false;
    else if (bHide)
        m_hideRequested = true;
    // Cleared in either case, so closing right after a save asks nothing.
    m_changed = false;
    return true;
}

// Shows the saved record in the grid the dialog was opened from. It returns the row, or 0 when
// there is no grid, no record or no data row to fill.
int InputExController::LoadRecordToCallerGrid()
{
    FlexGrid *grid = m_callerGrid.get();
    if (!grid || !mAdoRs)
        return 0;
    int row = grid->Row();
    if (m_operType == 2 || m_operType == 8)
        row = GridAddRow(grid, true);
    // The current row may be a heading, or none at all; neither may be overwritten.
    if (row < grid->FixedRows())
        return 0;
    mAdoRs->MoveFirst();
    LoadGridRowByRs(grid, *mAdoRs, row);
    const int groupCol = grid->ColIndex(QStringLiteral("GroupName"));
    // The group's name is taken from the text on the form.
    if (groupCol > 0 && hasItem(QStringLiteral("GroupID")))
        grid->SetTextMatrix(row, groupCol, itemText(QStringLiteral("GroupID")));
    // A child record is shown one outline level down, as a node of the tree.
    if (m_childParentId != 0) {
        grid->SetIsSubtotal(row, true);
        grid->SetRowOutlineLevel(row, 1);
    }
    RefreshOrderNo(*grid, true, &recordDb(), m_tableName);
    return row;
}

// Setting m_cancelled lets QueryClose pass without the save question, even if fields were changed.
// The result 2 stands against the 1 of a successful save.
void InputExController::ProcCancel()
{
    mRet = 2;
    m_cancelled = true;
    m_hideRequested = true;
}

// True allows the dialog to close; false keeps it open, after a refused save or when adding goes
// on.
bool InputExController::QueryClose()
{
    // A record typed after an earlier save (keep adding) is asked about too.
    if (!m_changed || m_cancelled)
        return true;
    // Declining drops the edits and clears the flag, so a second close request does not ask again.
    if (msg(QStringLiteral("单据已经改变，是否保存当前单据?"), MsgService::YesNo, MsgService::Question) != MsgService::Yes) {
        m_changed = false;
        return true;
    }
    // A refused save keeps the changed flag: closing again asks again.
    if (!SaveData(true))
        return false;
    // While adding goes on, the save has succeeded but the form is already prepared for the next
    // record, so the dialog stays.
    return !(AddType == 1 && m_operType != 3);
}

void InputExController::Unload()
{
    // Both choices are kept as settings whether the dialog was saved or cancelled.
    WriteSetting(AddTypeSettingName(), AddType);
    WriteSetting(CheckCodeSettingName(), CheckCode);
    // Column widths are stored per detail grid type, so a dialog without detail rows has none to
    // keep.
    if (mlngGridTypeC > 0)
        SaveGridColWidth(&m_grid, mlngGridTypeC);
}

// Turns the shown record into the start of a new one: the field values and the owner stay, while
// the mode and the codes change.
void InputExController::AddLike()
{
    // From here on a save adds a row, and the cleared saved flag ensures that it is written even
    // if the user changes nothing.
    m_operType = 2;
    m_saved = false;
    m_caption = m_docCaption + QStringLiteral("_增加类似");
    FillNewCodes();
    // Counterpart of the zciotype choice in Click, which disables OK whenever it offers this
    // action.
    if (AddLikeVisible)
        OkEnabled = true;
}

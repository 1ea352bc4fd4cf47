// The input dialog's field events: change, click, validate, focus and key press.

#include "InputExController.h"

#include "FormHosts.h"
#include "FormLists.h"
#include "MsgService.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlControl.h"
#include "mdlCtrlLookup.h"
#include "mdlAttach.h"
#include "mdlFile.h"
#include "mdlSystemFunc.h"
#include "InputExPrivate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Vb;
using namespace InputExDetail;

// ---------------------------------------------------------------------------------------
// Field events

void InputExController::Change(ControlItem &item)
{
    // Until m_layoutDone is set, a change neither recalculates other fields nor marks the record
    // as edited, so filling a form under construction cannot lead to the save question in
    // QueryClose.
    if (!m_layoutDone)
        return;
    // The names below are compared in lower case, so a new branch must spell its literal that way
    // or it will not match.
    const QString f = item.FieldName.toLower();
    auto has = [this](const char *n) { return hasItem(QLatin1String(n)); };
    auto val = [this](const char *n) { return Val(itemText(QLatin1String(n))); };
    auto set = [this](const char *n, const QString &v) { setItemText(QLatin1String(n), v); };
    if (item.ControlType == FieldKind::Text) {
        // Years and months keep each other in step: 2 years sets 24 months, 30 months sets 2.5
        // years. As with the sums below, nothing is written if the form lacks the target field.
        if (f == QLatin1String("useyears") && has("usemonths"))
            set("usemonths", num(val("useyears") * 12));
        else if (f == QLatin1String("usemonths") && has("useyears"))
            set("useyears", num(val("usemonths") / 12));
        else if (f == QLatin1String("period"))
            CalcNextDateCtrl(*m_items);
        else if ((f == QLatin1String("ssmoney1") || f == QLatin1String("ssmoney2")) && has("ssmoney"))
            set("ssmoney", num(val("ssmoney1") + val("ssmoney2")));
        else if ((f == QLatin1String("ysmoney1") || f == QLatin1String("ysmoney2")) && has("ysmoney"))
            set("ysmoney", num(val("ysmoney1") + val("ysmoney2")));
        else if ((f == QLatin1String("amount") || f == QLatin1String("price")) && has("sump"))
            set("sump", num(val("amount") * val("price")));
        else if ((f == QLatin1String("rkmoney") || f == QLatin1String("yufumoney")) && has("YINFUMoney"))
            set("YINFUMoney", num(val("rkmoney") - val("YUFUMoney")));
        else if (f == QLatin1String("ssmoney")) {
            // A received amount is set against the plan row picked in SFKName. YSMoney and
            // YiShouMoney are read afresh from that row and WSFMoney is what remains: 1000
            // planned, 400 received before and 250 typed leave 350. The form must have all of
            // these fields, otherwise none is touched.
            ControlItem *plan = m_items->GetItem(QStringLiteral("SFKName"));
            if (!plan || !has("YSMoney") || !has("YiShouMoney") || !has("WSFMoney"))
                return;
            // The plan is found by the id behind the selected list entry, not by the text shown.
            RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From HT_SFJH Where ID=?"),
                                                       {plan->SelectedItemData()});
            if (!rs || rs->RecordCount() == 0) {
                WriteErrLog(kOwner, QStringLiteral("mCtrlItems_Change"), QString(), QStringLiteral("没有收付款计划"));
                return;
            }
            set("YSMoney", num(Val(rs->Value(QStringLiteral("YSMoney")).toString())));
            set("YiShouMoney", rs->Value(QStringLiteral("YiShouMoney")).toString());
            set("WSFMoney", num(val("YSMoney") - val("YiShouMoney") - val("ssmoney")));
        }
    } else if (item.ControlType == FieldKind::Date) {
        // Dates derived here follow Qt's calendar: rzdate plus three months is cut to the end of a
        // shorter month, so 30 November gives the last day of February. The txdate is the birthday
        // plus 60 years when sex reads 男 and plus 50 for any other text, an empty one included.
        auto date = [this](const char *n) { return CDate(itemText(QLatin1String(n))); };
        // The start day is not counted: 1 March to 31 March gives 30, and an end before the start
        // gives a negative number.
        if ((f == QLatin1String("begindate") || f == QLatin1String("enddate")) && has("begindate") && has("enddate")
            && has("GCDays"))
            set("GCDays", QString::number(date("begindate").date().daysTo(date("enddate").date())));
        else if (f == QLatin1String("rzdate") && has("syenddate"))
            set("syenddate", DateText(QDateTime(date("rzdate").date().addMonths(3), QTime(0, 0))));
        else if (f == QLatin1String("birthday") && has("txdate"))
            set("txdate", DateText(QDateTime(date("birthday").date().addYears(
                                                 itemText(QStringLiteral("sex")) == QStringLiteral("男") ? 60 : 50),
                                             QTime(0, 0))));
        else if (f == QLatin1String("datel"))
            CalcNextDateCtrl(*m_items);
    }
    // The two flags serve different readers: m_changed makes QueryClose ask before closing, and a
    // false m_saved makes SaveData write the record instead of treating it as stored.
    m_changed = true;
    m_saved = false;
}

// A combo is passed on to CtrlItems_Click whichever field it is, after the special cases here; a
// check box or button is passed on only when no branch here has dealt with it.
void InputExController::Click(ControlItem &item)
{
    if (!m_layoutDone)
        return;
    const QString f = item.FieldName.toLower();
    switch (item.ControlType) {
    case FieldKind::Combo:
        // Any state other than 在检 (under inspection) counts as done, an empty one too.
        if (f == QLatin1String("jystate"))
            m_inspectionDone = item.Text() != QStringLiteral("在检");
        else if (isOneOf(f, {"groupid", "objid", "objname"})) {
            // The picked id becomes the record's owner: SerialSpecialFields later writes
            // m_parentId into ObjID, and into GroupID when the form has no such field.
            m_parentId = item.SelectedItemData();
            if (mlngGridType == 6053)
                if (ControlItem *n = m_items->GetItem(QStringLiteral("NewDepartMent"))) {
                    // The new department follows the picked entry and is locked, so that the two
                    // cannot be set to disagree by hand.
                    n->SetText(GetTextFromDbcs(item.Text()));
                    n->SetEnabled(false);
                }
        } else if (f == QLatin1String("zciotype") && mlngGridType == 6027) {
            // The two flags are opposites: 借出 (lend out) enables OK and hides the add-like action,
            // any other choice does the reverse. AddLike then enables OK itself.
            AddLikeVisible = item.Text() != QStringLiteral("借出");
            OkEnabled = !AddLikeVisible;
        }
        CtrlItems_Click(*m_items, item);
        break;
    case FieldKind::Check:
        if (f == QLatin1String("dbtype")) {
            // Rows() includes the heading rows, so with one heading row the limit of 3 is reached
            // by two devices. The tick is taken back and the return skips the edited flags below.
            if (item.Text() == QLatin1String("1") && m_grid.Rows() >= 3) {
                msg(QStringLiteral("多台设备不能做部门级之间调拨！"), MsgService::OKOnly, MsgService::Exclamation);
                item.SetText(QStringLiteral("0"));
                return;
            }
        } else if (f == QLatin1String("dbtype1")) {
            if (item.Text() == QLatin1String("1")) {
                // Ticking dbtype1 empties the group and locks it; unticking goes to the other
                // branch, which deals with the departments instead.
                if (ControlItem *g = m_items->GetItem(QStringLiteral("groupid"))) {
                    g->SetText(QString());
                    g->SetEnabled(false);
                }
            } else {
                msg(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"), MsgService::OKOnly,
                    MsgService::NoIcon);
                // Once the notice is closed, the receiving department becomes the source
                // department again.
                setItemText(QStringLiteral("newdepartment"), itemText(QStringLiteral("olddepartment")));
            }
        } else if (f == QLatin1String("delflag")) {
            // Ticking the flag marks each device row as 已报废 (scrapped). Heading rows are skipped,
            // and a grid without a UseState column is left alone.
            if (item.Text() == QLatin1String("1"))
                if (const int c = m_grid.ColIndex(QStringLiteral("UseState")); c >= 0)
                    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
                        m_grid.SetTextMatrix(r, c, QStringLiteral("已报废"));
        } else {
            CtrlItems_Click(*m_items, item);
        }
        break;
    case FieldKind::Button: {
        // The pickers below are not told which field they serve, so the pressed button's field is
        // remembered here.
        m_lastButtonField = item.FieldName;
        QWidget *host = m_items->mForm.data();
        const FormServices &fs = gFormServices();
        if (f == QLatin1String("objid") || f == QLatin1String("objname")) {
            // The kind of object to pick follows from the range of the grid type: 6027 gives 38,
            // while 5008 lies in no range, stays 0 and ends in the not-available message. Type 7
            // prefers the employee picker and falls back to the object picker when the host has
            // not supplied one.
            int type = 0;
            if (mlngGridType >= 2001 && mlngGridType <= 2998)
                type = 2;
            else if (mlngGridType >= 3001 && mlngGridType <= 3998)
                type = 3;
            else if (mlngGridType >= 7001 && mlngGridType <= 7998)
                type = 7;
            else if (mlngGridType >= 6001 && mlngGridType <= 6998)
                type = 38;  // the equipment a repair, plan or running record is about
            if (type == 7 && fs.PickEmployee)
                fs.PickEmployee(host, 0);
            else if (type != 0 && fs.PickObjects)
                fs.PickObjects(host, type, 0, QString());
            else
                msg(FunctionNotAvailableText(), MsgService::OKOnly, MsgService::Information);
        } else if (f == QLatin1String("filepathopen")) {
            // "查看": the attached file opens with the desktop; looking changes nothing.
            AttachedFile file;
            file.FilePath = itemText(QStringLiteral("FilePath"));
            file.ID = m_recordId;
            if (mAdoRs && mAdoRs->RecordCount() > 0 && mAdoRs->HasField(QStringLiteral("RelPath")))
                file.RelPath = mAdoRs->Value(QStringLiteral("RelPath")).toString();
            // A record without a stored path uses the one built from its parent, the same value
            // SerialControlsSave puts into a new record.
            if (file.RelPath.isEmpty())
                file.RelPath = GetRelPath();
            if (OpenAttachFileEx(file, m_tableName, &recordDb()).isEmpty())
                msg(QStringLiteral("没有找到附件文件！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        } else if (f == QLatin1String("authmanlist")) {
            // The host's services are optional, so each one is tested before it is called.
            if (fs.PickObjects)
                fs.PickObjects(host, 80, 0, QString());
            else
                msg(FunctionNotAvailableText(), MsgService::OKOnly, MsgService::Information);
        } else {
            CtrlItems_Click(*m_items, item);
        }
        break;
    }
    default:
        break;
    }
    // Reached by every path that leaves the switch without returning, so opening a picker already
    // counts as an edit.
    m_changed = true;
    m_saved = false;
}

// The cancel flag is raised for a perexec out of range and is otherwise left as the caller passed
// it. Debitmoney and creditmoney exclude each other: validating one empties the other if the form
// has both.
void InputExController::Validate(ControlItem &item, bool &cancel)
{
    if (!m_layoutDone)
        return;
    const QString f = item.FieldName.toLower();
    if (item.ControlType == FieldKind::Text) {
        // JFValue follows the price only while a parent row is loaded.
        if (f == QLatin1String("jfprice") && hasItem(QStringLiteral("JFValue")) && m_rsParent
            && m_rsParent->RecordCount() > 0)
            setItemText(QStringLiteral("JFValue"), num(Val(item.Text())));
        else if (f == QLatin1String("perexec")) {
            const double v = Val(item.Text());
            // Both ends are allowed: 0 and 100 pass, 100.5 is refused.
            if (v < 0 || v > 100) {
                msg(QStringLiteral("进度描述在0到100之间，请正确输入！"), MsgService::OKOnly, MsgService::NoIcon);
                cancel = true;
            }
        } else if (f == QLatin1String("period") && hasItem(QStringLiteral("LJYZHours"))) {
            // The object's running hours so far, this record's stored ones left out, and this
            // record's period.
            setItemText(QStringLiteral("LJYZHours"),
                        num(runningHours(m_operType == 3 ? m_recordId : 0) + Val(item.Text())));
        } else if (f == QLatin1String("debitmoney") && hasItem(QStringLiteral("creditmoney")))
            setItemText(QStringLiteral("creditmoney"), QString());
        else if (f == QLatin1String("creditmoney") && hasItem(QStringLiteral("debitmoney")))
            setItemText(QStringLiteral("debitmoney"), QString());
    }
    m_changed = true;
    m_saved = false;
}

// Lists are filled when their field first gets the focus, which spares the form from loading them
// all when it opens.
void InputExController::GotFocus(ControlItem &item)
{
    const QString f = item.FieldName.toLower();
    if (f == QLatin1String("groupid")) {
        loadGroupList(true);
        return;
    }
    if (f == QLatin1String("sfkname")) {
        // Without a parent row the list stays unloaded and unmarked, so a later focus tries again.
        if (!item.IsLoadList && m_rsParent && m_rsParent->RecordCount() > 0 && item.cmbBox) {
            LoadListBySql(*item.cmbBox, db(), QStringLiteral("Select * From HT_SFJH Where  ObjID=?"),
                          QVariantList{int(Val(m_rsParent->Value(QStringLiteral("ID")).toString()))},
                          QStringLiteral("SFKName"),
                          false);
            item.IsLoadList = true;
        }
        return;
    }
    InitCtrlLists(*m_items, item, mlngGridType);
}

// The key code is passed by reference: setting it to 0 swallows the key, leaving it alone lets the
// key through.
void InputExController::KeyPress(ControlItem &item, int &keyAscii)
{
    const QString f = item.FieldName.toLower();
    // This must come before the move to the next field, because that branch returns.
    if (keyAscii == 13 && f == QLatin1String("empcode"))
        FillEmpByCode(*m_items, item.Text());
    if (keyAscii == 13) {
        // Enter moves on to the next field as Tab does, and goes no further: it neither
        // types into the field nor presses a button of the dialog.
        QWidget *w = item.mCtrl.data();
        // The cast gives null for a missing widget or another kind of control, and Enter then goes
        // on to the checks below.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
            // The event can live on the stack because sendEvent delivers it before returning and
            // does not take ownership.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &tab);
            keyAscii = 0;
            return;
        }
    }
    if (item.ControlType == FieldKind::Text && item.DateType == 1) {
        // Backspace has to leave here: it lies outside the range below and would be swallowed.
        if (keyAscii == 8)
            return;
        // Codes 46 to 58 are the point, the slash, the digits and the colon; any other key is
        // dropped.
        if (keyAscii < 46 || keyAscii > 58)
            keyAscii = 0;
    }
    // The length is tested before the new character arrives, so "123" still accepts a fourth one
    // and "1234" accepts no more.
    if (f == QLatin1String("period") && item.Text().size() > 3)
        keyAscii = 0;
}

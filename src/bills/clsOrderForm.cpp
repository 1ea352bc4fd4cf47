// The bill header in the run-time header form of the bill window: showing a bill in the
// form (LoadControls) and taking it back with the checks of its required choices and bill
// types (SaveControls).

#include "clsOrder.h"

#include "ComboFill.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlJXC.h"
#include "RunValues.h"
#include "SqlDialect.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace
{
// Loading and saving both ask this before they look at the field name, so items of these kinds do
// not reach the extensions either.
bool skipped(const ControlItem &item)
{
    return item.ControlType == FieldKind::Label || item.ControlType == FieldKind::Button
           || item.ControlType == FieldKind::UpDown;
}

// The plain decimal text of a number (at most 15 significant digits, no grouping).
QString numText(double v) { return Vb::NumToText(v); }

// Selects the first entry whose item data / text equals the value; nothing when none does.
void selectByCode(QComboBox *combo, int code)
{
    // Callers hand over an item's combo without testing it, so an item of another kind ends here.
    // When no entry matches, the earlier selection stays.
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (ComboItemData(*combo, i) == code) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

// The comparison is exact, upper and lower case included, and the first of several equal entries
// is taken.
void selectByText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

// An empty date leaves the picker showing what it had, so a bill without that date does not clear
// it.
void showDate(ControlItem &item, const QString &text)
{
    if (item.dtp && !text.isEmpty())
        item.SetText(text);
}

void boxText(ControlItem &item, const QString &text)
{
    if (item.txtBox)
        item.txtBox->setText(text);
}

// The names are in lower case because they are compared with the lower-cased field name.
const QStringList &listFields()
{
    static const QStringList names = {"sktype", "fktype", "tktype", "jstype", "inouttype", "zzcxtype", "changetype"};
    return names;
}

// The code of the only row of a master table with this name; empty when none or several
// rows carry it (a name is no key).
QString codeOfName(const QString &table, const QString &name)
{
    // A closed database gives the same empty code as an unknown name, so the caller cannot tell
    // the two apart.
    if (!gDbAdo || !gDbAdo->IsOpen())
        return QString();
    // A table name cannot be bound as a parameter, so it is put into the statement through
    // SqlCheckedName, while the name itself is bound.
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select Code From ") + SqlCheckedName(table)
                                                      + QStringLiteral("  Where Name = ?"),
                                                  {name});
    if (!rs || rs->RecordCount() != 1)
        return QString();
    return Vb::CStr(rs->Value(0));
}

// The code of a person or party chosen in a combo (its entry's row ID), else by its name.
QString codeOf(const ControlItem &item, const QString &table, const QString &name)
{
    // The row ID of the chosen entry gives the code even when several rows share the name. It
    // counts only while the combo shows that very name, and an ID of 0 or less falls back to the
    // search by name.
    if (item.cmbBox && item.cmbBox->currentIndex() >= 0 && item.cmbBox->currentText() == name) {
        const int id = ComboItemData(*item.cmbBox, item.cmbBox->currentIndex());
        if (id > 0)
            return GetValueByName(id, table, QStringLiteral("Code"));
    }
    return codeOfName(table, name);
}
}  // namespace

bool clsOrder::LoadControls(ControlItems &items)
{
    const int count = items.Count();
    // Items are counted from 1, so the last position is count itself.
    for (int pos = 1; pos <= count; ++pos) {
        ControlItem *p = items.Item(pos);
        if (!p || skipped(*p))
            continue;
        ControlItem &item = *p;
        const QString key = item.FieldName.toLower();
        // The list must be filled before the branches below select in it. The item is marked as
        // loaded only once it has entries, so a list that came back empty is tried again at the
        // next load.
        if (listFields().contains(key) && item.ControlType == FieldKind::Combo && item.cmbBox && !item.IsLoadList) {
            LoadCmbList(item.cmbBox, item.FieldName, true, 0);
            if (item.cmbBox->count() > 0)
                item.IsLoadList = true;
        }
        // A branch either points text at the field to show, or shows the item itself and
        // continues. A new branch must do one of the two, because the end of the loop reads
        // through this pointer.
        const QString *text = nullptr;
        if (key == QLatin1String("code"))
            continue;
        if (key == QLatin1String("oldcode")) text = &OldCode;
        else if (key == QLatin1String("htcode")) text = &HTCode;
        else if (key == QLatin1String("projname")) text = &ProjName;
        else if (key == QLatin1String("relbillcode")) text = &RelBillCode;
        else if (key == QLatin1String("checkcode")) text = &CheckCode;
        else if (key == QLatin1String("moneytype")) text = &MoneyType;
        else if (key == QLatin1String("inaccount")) text = &InAccount;
        else if (key == QLatin1String("outaccount")) text = &OutAccount;
        else if (key == QLatin1String("skmode")) {
            // After the text is set, the matching entry is also made current; a mode that is not
            // in the list changes no selection.
            item.SetText(SKMode);
            selectByText(item.cmbBox, SKMode);
            continue;
        } else if (key == QLatin1String("fkmode")) text = &FKMode;
        else if (key == QLatin1String("shtype")) text = &SHType;
        else if (key == QLatin1String("sktype")) { selectByCode(item.cmbBox, SKType); continue; }
        else if (key == QLatin1String("fktype")) { selectByCode(item.cmbBox, FKType); continue; }
        else if (key == QLatin1String("tktype")) { selectByCode(item.cmbBox, TKType); continue; }
        else if (key == QLatin1String("jstype")) { selectByCode(item.cmbBox, JSType); continue; }
        else if (key == QLatin1String("invoicetype")) text = &InvoiceType;
        else if (key == QLatin1String("inouttype")) { selectByCode(item.cmbBox, InOutType); continue; }
        else if (key == QLatin1String("inck")) {
            // Bill type 55 keeps one warehouse item whose meaning follows the direction.
            item.SetText(OrderType() == 55 && InOutType == -1 ? OutCK : InCK);
            // For example, a type 55 bill with InOutType -1 and OutCK "A" shows "A" here.
            // SaveControls makes the opposite move when it reads the form back.
            continue;
        } else if (key == QLatin1String("outck")) text = &OutCK;
        else if (key == QLatin1String("branch")) text = &Branch;
        else if (key == QLatin1String("sktypet")) text = &SKTypeT;
        else if (key == QLatin1String("fktypet")) text = &FKTypeT;
        else if (key == QLatin1String("tktypet")) text = &TKTypeT;
        else if (key == QLatin1String("changetype")) { selectByText(item.cmbBox, ChangeType); continue; }
        else if (key == QLatin1String("agiotype")) text = &AgioType;
        else if (key == QLatin1String("memgrade")) { showMemGrade(items, item); continue; }
        else if (key == QLatin1String("totalprice")) { boxText(item, numText(TotalPrice)); continue; }
        else if (key == QLatin1String("realsfmoney")) { boxText(item, numText(RealSFMoney)); continue; }
        else if (key == QLatin1String("billman")) { boxText(item, BillMan); continue; }
        else if (key == QLatin1String("authman")) { boxText(item, AuthMan); continue; }
        else if (key == QLatin1String("empcode")) text = &EmpCode;
        else if (key == QLatin1String("empman")) text = &EmpMan;
        else if (key == QLatin1String("bgman")) text = &BGMan;
        else if (key == QLatin1String("ysman")) text = &YSMan;
        else if (key == QLatin1String("remark")) text = &Remark;
        else if (key == QLatin1String("customercode")) text = &CustomerCode;
        else if (key == QLatin1String("vender")) text = &Vender;
        else if (key == QLatin1String("customer")) text = &Customer;
        else if (key == QLatin1String("linkman")) text = &LinkMan;
        else if (key == QLatin1String("corpaddress")) text = &CorpAddress;
        else if (key == QLatin1String("corpfax")) text = &CorpFax;
        else if (key == QLatin1String("headship")) text = &HeadShip;
        else if (key == QLatin1String("linkcall")) text = &LinkCall;
        else if (key == QLatin1String("jhaddress")) text = &JHAddress;
        else if (key == QLatin1String("indepartment")) text = &InDepartMent;
        else if (key == QLatin1String("outdepartment")) text = &OutDepartMent;
        else if (key == QLatin1String("cess")) { item.SetText(numText(Cess)); continue; }
        else if (key == QLatin1String("agio")) { item.SetText(numText(Agio)); continue; }
        else if (key == QLatin1String("totaljf")) { item.SetText(numText(TotalJF)); continue; }
        else if (key == QLatin1String("zzcxtype")) {
            // This list is selected by position, not by item data: type 0 takes the first entry
            // and every other value the second. The count is tested first, so a list too short for
            // the wanted entry keeps its selection.
            if (item.cmbBox && item.cmbBox->count() > (ZZCXType == 0 ? 0 : 1))
                item.cmbBox->setCurrentIndex(ZZCXType == 0 ? 0 : 1);
            continue;
        } else if (key == QLatin1String("billdate")) { showDate(item, BillDate); continue; }
        else if (key == QLatin1String("authdate")) { showDate(item, AuthDate); continue; }
        else if (key == QLatin1String("sfkdate")) { showDate(item, JHDate); continue; }
        else if (key == QLatin1String("sfktimelimit")) { item.SetText(numText(SFKTimeLimit)); continue; }
        else if (key == QLatin1String("dhdate")) { showDate(item, DHDate); continue; }
        else if (key == QLatin1String("jhdate")) { showDate(item, JHDate); continue; }
        else if (key == QLatin1String("ddstate")) text = &DDState;
        else if (key == QLatin1String("custom1")) text = &Custom1;
        else if (key == QLatin1String("custom2")) text = &Custom2;
        else if (key == QLatin1String("custom3")) text = &Custom3;
        else if (key == QLatin1String("custom4")) text = &Custom4;
        else if (key == QLatin1String("custom5")) text = &Custom5;
        else if (key == QLatin1String("yusfk")) { item.SetText(numText(YUSFK)); continue; }
        else {
            // A field name not handled above is offered to both extensions, as Serial does with
            // columns; each runs only when its mark is set and its object exists.
            if (HasSCD && mcSCD)
                mcSCD->SerialCtrlItem(true, item);
            if (HasCW && mCW)
                mCW->SerialCtrlItem(true, item);
            continue;
        }
        item.SetText(*text);
    }
    return true;
}

void clsOrder::showMemGrade(ControlItems &items, ControlItem &item)
{
    if (item.cmbBox) {
        // The edit text can show a grade that is not in the list, though only in an editable
        // combo. The selection that follows is needed as well, because the query below takes the
        // grade's row ID from the current entry.
        item.cmbBox->setEditText(MemGrade);
        selectByText(item.cmbBox, MemGrade);
    }
    // A stored bill keeps the discount it was priced with; only a new bill takes the
    // grade's discount of today.
    if (ID <= 0) {
        // Stays false without a selected entry, an open database or a row for the ID. The grade's
        // text is then read as the discount itself, so "0.95" gives 0.95.
        bool found = false;
        if (item.cmbBox && item.cmbBox->currentIndex() >= 0 && gDbAdo && gDbAdo->IsOpen()) {
            const int id = ComboItemData(*item.cmbBox, item.cmbBox->currentIndex());
            RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select Agio From Mem_Grade Where ID = ?"), {id});
            if (rs && rs->RecordCount() > 0) {
                Agio = Vb::Val(Vb::CStr(rs->Value(0)));
                found = true;
            }
        }
        if (!found)
            Agio = Vb::Val(item.cmbBox ? item.cmbBox->currentText() : item.Text());
    }
    // LoadControls has no branch for this item, so the discount is shown in it from here. A form
    // without the item is simply passed over.
    if (ControlItem *yh = items.GetItem(QStringLiteral("YHAgio"))) {
        yh->SetText(numText(Agio));
        if (yh->txtBox)
            yh->txtBox->setEnabled(false);
    }
    // SaveControls does not read the grade or the YHAgio item back into the header, so an edit in
    // either would not reach the bill's own fields.
    if (item.cmbBox)
        item.cmbBox->setEnabled(false);
}

namespace
{
// A required choice: the combo's selected entry, or a warning with the focus on it.
bool chosen(ControlItem &item, const QString &message, int &code)
{
    // An index below 0 means that nothing is selected. An item that is no combo counts as not
    // chosen too, and code is then left untouched.
    if (item.ControlType != FieldKind::Combo || !item.cmbBox || item.cmbBox->currentIndex() < 0) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        if (item.cmbBox)
            item.cmbBox->setFocus();
        else
            item.SetFocus();
        return false;
    }
    code = ComboItemData(*item.cmbBox, item.cmbBox->currentIndex());
    return true;
}

// The result is false in every case, so that a check can warn, set the focus and stop the read in
// one return statement.
bool refuse(ControlItem &item, const QString &message)
{
    MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
    item.SetFocus();
    return false;
}

// A text that is not wholly a number leaves the field as it was: "12 x" does not change it, where
// Val would have taken 12.
void strictNumber(const QString &text, double &field)
{
    if (Vb::IsNumeric(text))
        field = Vb::CDbl(text);
}

// A number that does not convert becomes 0, unlike in strictNumber. "30 x" gives 30 and "2.5"
// gives 2.
qint32 wholeOf(const QString &text)
{
    bool ok = false;
    const int v = Vb::CInt(QVariant(Vb::Val(text)), &ok);
    return ok ? v : 0;
}
}  // namespace

// Fields are written as the loop reaches their items. After a refusal the bill therefore holds the
// new values of the items before the refused one and the old values of those after it, and a
// caller that gets false must not take the bill for unchanged.
bool clsOrder::SaveControls(ControlItems *items, bool checkChoices)
{
    if (!items)
        return false;
    const int count = items->Count();
    for (int pos = 1; pos <= count; ++pos) {
        ControlItem *p = items->Item(pos);
        if (!p || skipped(*p))
            continue;
        ControlItem &item = *p;
        const QString key = item.FieldName.toLower();
        const QString text = item.Text();
        // Stays null in the branches that store their value themselves. Those must continue,
        // because the end of the loop writes the text through this pointer.
        QString *field = nullptr;
        int code = 0;
        // What the form shows for these four is not taken over, so the bill keeps its own values.
        // An empty BillDate gets its date later, when Serial saves the header.
        if (key == QLatin1String("code") || key == QLatin1String("billdate") || key == QLatin1String("authman")
            || key == QLatin1String("authdate"))
            continue;
        if (key == QLatin1String("oldcode")) field = &OldCode;
        else if (key == QLatin1String("htcode")) field = &HTCode;
        else if (key == QLatin1String("projname")) field = &ProjName;
        else if (key == QLatin1String("relbillcode")) field = &RelBillCode;
        else if (key == QLatin1String("checkcode")) field = &CheckCode;
        else if (key == QLatin1String("moneytype")) field = &MoneyType;
        else if (key == QLatin1String("inaccount")) {
            // The account is stored before the check, so after a refusal the bill holds the empty
            // text. TKType is the value the bill has at this moment: a new choice of refund type
            // counts here only when its item stands earlier in the form.
            InAccount = text;
            if (checkChoices && InAccount.isEmpty() && TKType != 0)
                return refuse(item, QStringLiteral("请选择收款帐户！"));
            continue;
        } else if (key == QLatin1String("outaccount")) {
            // Follows the same order as the receiving account, with the same dependence on TKType.
            OutAccount = text;
            if (checkChoices && OutAccount.isEmpty() && TKType != 0)
                return refuse(item, QStringLiteral("请选择付款帐户！"));
            continue;
        } else if (key == QLatin1String("skmode")) field = &SKMode;
        else if (key == QLatin1String("fkmode")) field = &FKMode;
        else if (key == QLatin1String("shtype")) field = &SHType;
        else if (key == QLatin1String("sktypet")) field = &SKTypeT;
        else if (key == QLatin1String("fktypet")) field = &FKTypeT;
        else if (key == QLatin1String("tktypet")) field = &TKTypeT;
        else if (key == QLatin1String("totaljf")) { TotalJF = Vb::Val(text); continue; }
        else if (key == QLatin1String("sktype")) {
            // The code goes into a local first, so SKType changes only after a valid choice. The
            // other coded lists work the same way.
            if (!chosen(item, QStringLiteral("请选择收款类型"), code))
                return false;
            SKType = code;
            continue;
        } else if (key == QLatin1String("fktype")) {
            if (!chosen(item, QStringLiteral("请选择付款类型"), code))
                return false;
            FKType = code;
            continue;
        } else if (key == QLatin1String("tktype")) {
            if (!chosen(item, QStringLiteral("请选择退款类型"), code))
                return false;
            TKType = code;
            continue;
        } else if (key == QLatin1String("jstype")) {
            if (!chosen(item, QStringLiteral("请选择结算类型"), code))
                return false;
            JSType = code;
            // Serial saves this text but does not load it, so after a load it is only as current
            // as the last time the form was read.
            JSTypeEx = text;
            continue;
        } else if (key == QLatin1String("changetype")) {
            if (!chosen(item, QStringLiteral("请选择变动类型"), code))
                return false;
            // The text of the entry is stored and not its code, which matches LoadControls, where
            // this list is selected by text.
            ChangeType = item.cmbBox->currentText();
            continue;
        } else if (key == QLatin1String("invoicetype")) field = &InvoiceType;
        else if (key == QLatin1String("inouttype")) {
            // Without a selection the bill keeps its direction and no warning is shown. For bill
            // type 55 that direction decides below which warehouse field is kept.
            if (item.cmbBox && item.cmbBox->currentIndex() >= 0)
                InOutType = ComboItemData(*item.cmbBox, item.cmbBox->currentIndex());
            continue;
        } else if (key == QLatin1String("agiotype")) { saveAgioType(item); continue; }
        else if (key == QLatin1String("agio")) { Agio = Vb::Val(text); continue; }
        else if (key == QLatin1String("cess")) { Cess = Vb::Val(text); continue; }
        else if (key == QLatin1String("billman")) { BillMan = gRun().OperatorName; continue; }
        else if (key == QLatin1String("empman")) {
            EmpMan = text;
            // The code is worked out again at each read, so a name shared by several rows, with no
            // entry chosen, replaces an earlier code with an empty one.
            EmpCode = codeOf(item, QStringLiteral("RS_Employee"), EmpMan);
            continue;
        } else if (key == QLatin1String("bgman")) field = &BGMan;
        else if (key == QLatin1String("ysman")) field = &YSMan;
        else if (key == QLatin1String("remark")) field = &Remark;
        else if (key == QLatin1String("vender")) {
            Vender = text;
            // Replaces whatever code the bill held, also one taken from a customercode item
            // earlier in the form.
            CustomerCode = codeOf(item, QStringLiteral("Pub_Vender"), Vender);
            continue;
        } else if (key == QLatin1String("customercode")) field = &CustomerCode;
        else if (key == QLatin1String("customer")) {
            if (checkChoices && text.isEmpty())
                return refuse(item, QStringLiteral("请选择客户！"));
            Customer = text;
            // Unlike for the vendor, the code is looked up only when the bill has none, so one
            // taken from a customercode item earlier in the form stands.
            if (CustomerCode.isEmpty())
                CustomerCode = codeOf(item, QStringLiteral("Pub_Customer"), Customer);
            continue;
        } else if (key == QLatin1String("linkman")) field = &LinkMan;
        else if (key == QLatin1String("linkcall")) field = &LinkCall;
        else if (key == QLatin1String("corpaddress")) field = &CorpAddress;
        else if (key == QLatin1String("corpfax")) field = &CorpFax;
        else if (key == QLatin1String("headship")) field = &HeadShip;
        else if (key == QLatin1String("jhdate")) { if (item.dtp) JHDate = item.Text(); continue; }
        else if (key == QLatin1String("jhaddress")) field = &JHAddress;
        else if (key == QLatin1String("dhdate")) { if (item.dtp) DHDate = item.Text(); continue; }
        else if (key == QLatin1String("indepartment")) field = &InDepartMent;
        else if (key == QLatin1String("outdepartment")) field = &OutDepartMent;
        else if (key == QLatin1String("sfktimelimit")) { SFKTimeLimit = wholeOf(text); continue; }
        else if (key == QLatin1String("inck")) {
            // Here the check comes before the assignment, so a refused empty choice leaves the old
            // warehouse in the bill.
            if (checkChoices && text.isEmpty())
                return refuse(item, QStringLiteral("请选择仓库！"));
            InCK = text;
            continue;
        } else if (key == QLatin1String("outck")) {
            if (checkChoices && text.isEmpty())
                return refuse(item, QStringLiteral("请选择仓库！"));
            OutCK = text;
            continue;
        } else if (key == QLatin1String("branch")) field = &Branch;
        else if (key == QLatin1String("ddstate")) field = &DDState;
        else if (key == QLatin1String("custom1")) field = &Custom1;
        else if (key == QLatin1String("custom2")) field = &Custom2;
        else if (key == QLatin1String("custom3")) field = &Custom3;
        else if (key == QLatin1String("custom4")) field = &Custom4;
        else if (key == QLatin1String("custom5")) field = &Custom5;
        else if (key == QLatin1String("totalprice")) { strictNumber(text, TotalPrice); continue; }
        else if (key == QLatin1String("zzcxtype")) { ZZCXType = item.cmbBox ? item.cmbBox->currentIndex() : -1; continue; }
        else if (key == QLatin1String("yusfk")) { YUSFK = Vb::Val(text); continue; }
        else {
            // The flag false asks the extension to take the value from the item, the reverse of
            // the call in LoadControls.
            if (HasSCD && mcSCD)
                mcSCD->SerialCtrlItem(false, item);
            if (HasCW && mCW)
                mCW->SerialCtrlItem(false, item);
            continue;
        }
        *field = text;
    }
    // These rules compare or move fields that come from different items, so they have to wait
    // until the loop has read the whole form.
    switch (OrderType()) {
    case 47:
        // A bill of this type carries no total, whatever the form's total item held.
        TotalPrice = 0;
        break;
    case 55:
        // The single warehouse item was read into InCK. Direction 1 leaves it there and empties
        // OutCK; with -1 an "A" in the form ends as OutCK "A" and an empty InCK. Any other
        // direction leaves both fields as they are.
        if (InOutType == 1) {
            OutCK.clear();
        } else if (InOutType == -1) {
            // The copy must come before the clear, or the chosen warehouse would be lost.
            OutCK = InCK;
            InCK.clear();
        }
        break;
    case 57:
        // Two empty warehouses are equal as well and are refused with the same message.
        if (InCK == OutCK) {
            MsgBox(QStringLiteral("调入仓库同调出仓库相同，请重新选择！"), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        break;
    case 58:
        // Both fields end with the same warehouse, and InCK has precedence: "A" and "B" become "A"
        // twice, while an empty InCK takes over "B". If both are empty they stay empty.
        if (!InCK.isEmpty())
            OutCK = InCK;
        if (!OutCK.isEmpty())
            InCK = OutCK;
        break;
    case 62:
        // As with the warehouses of type 57, two empty accounts also count as the same.
        if (InAccount == OutAccount) {
            MsgBox(QStringLiteral("转入帐户跟转出帐户不能相同，请重新选择！"), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

// Sets Agio from the chosen discount type. An agio item later in the form overwrites the result
// with its own text, so the order of the two items decides which value stays.
void clsOrder::saveAgioType(ControlItem &item)
{
    if (!item.cmbBox || item.cmbBox->currentIndex() < 0) {
        // With nothing chosen the discount becomes 1, while AgioType keeps its earlier text.
        Agio = 1;
        return;
    }
    AgioType = item.cmbBox->currentText();
    const int id = ComboItemData(*item.cmbBox, item.cmbBox->currentIndex());
    RecordsetPtr rs = GetRsByID(id, nullptr, QStringLiteral("Pub_TypeDetail"));
    // Three outcomes are kept apart: without a recordset the entry's text is read as the number,
    // so "0.9" gives 0.9; a row found gives its Agio column; an empty result gives 1.
    if (!rs)
        Agio = Vb::Val(AgioType);
    else if (rs->RecordCount() > 0)
        Agio = Vb::Val(Vb::CStr(rs->Value(QStringLiteral("Agio"))));
    else
        Agio = 1;
}

QVariant clsOrder::SerilaControl(bool bLoad, ControlItems *mCtrlItems)
{
    // A missing form gives an invalid QVariant, which still reads as false through toBool but can
    // be told apart from a refused save by isValid.
    if (!mCtrlItems)
        return QVariant();
    if (bLoad)
        return LoadControls(*mCtrlItems);
    // The checks are on here, since checkChoices is left at its default of true.
    return SaveControls(mCtrlItems);
}

// Header fields that act on the bill: the discount and the tax rate passed on to the lines,
// and the party chosen in the header (a member by card code, a customer or a vendor by name)
// with its master data. Nothing the user typed in a detail field is replaced silently: a
// detail is filled only where the field is empty or still shows what the previous party
// filled in, and a party without a value leaves the field alone.

#include "OrderWindow.h"

#include "ComboItems.h"
#include "DbAdo.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlRights.h"

namespace
{
int warn(const QString &text) { return MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
}  // namespace

bool OrderWindow::ParseDiscount(const QString &text, double &agio)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // A factor: 0.85 is 85 percent. "85" or 0 is a typing slip, not a price of 85 times or
    // a free bill.
    if (!ok || !(v > 0) || v > 1)
        return false;
    agio = v;
    return true;
}

bool OrderWindow::SetHeaderDiscount(const QString &text)
{
    // Discounts are an edit of the bill's prices.
    if (denied(3))
        return false;
    double agio = 0;
    if (!ParseDiscount(text, agio)) {
        warn(QStringLiteral("折扣必须是大于0且不大于1的数，例如0.85表示八五折！"));
        return false;
    }
    mcOrder.Agio = agio;
    applyToLines(QStringLiteral("Agio"), agio);
    showWithLines();
    return true;
}

void OrderWindow::SetHeaderCess(const QString &text)
{
    applyToLines(QStringLiteral("Cess"), Vb::Val(text));
    showWithLines();
}

void OrderWindow::showWithLines()
{
    MarkChanged();
    // The bill is shown again from what it holds: what the header shows goes into it first,
    // so that a field typed and not yet saved (the vendor, the remark) stays as typed.
    if (TakeHeaderFields)
        TakeHeaderFields(mcOrder);
    if (OnShow)
        OnShow();
}

void OrderWindow::applyToLines(const QString &key, double value)
{
    if (ApplyHeaderToLines) {
        ApplyHeaderToLines(key, value);
        return;
    }
    for (const clsMtlPtr &m : Lines) {
        if (!m || m->IsSaved)
            continue;
        if (key == QLatin1String("Agio"))
            m->SetAgio(value);
        else if (key == QLatin1String("Cess"))
            m->Cess = value;
    }
}

void OrderWindow::fillDetails(Recordset &row, const QList<PartyDetail> &fields)
{
    for (const PartyDetail &d : fields) {
        if (!row.HasField(d.column))
            continue;
        const QString value = Vb::CStr(row.Value(d.column));
        QString &current = mcOrder.*(d.field);
        const bool ours = current.isEmpty() || current == mPartyFilled.value(d.name);
        if (value.isEmpty() || !ours)
            continue;
        current = value;
        mPartyFilled.insert(d.name, value);
    }
}

bool OrderWindow::UpdateByCustomerCode(const QString &code)
{
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From Member Where Code = ?"), {code});
    if (!rs)
        return false;
    if (rs->Eof()) {
        warn(QStringLiteral("编号") + code + QStringLiteral("不存在，请重新输入!"));
        return false;
    }
    // A front-desk command: the member becomes the guest of the place being worked on; the
    // header keeps showing that place, not the window's own bill.
    if (HotelMode) {
        const bool taken = TakeGuestRow(*rs);
        HotelMode->MemberChosen(code);
        return taken;
    }
    if (TakeHeaderFields)
        TakeHeaderFields(mcOrder);
    // The member's code stays the bill's party code: a customer of the same name does not
    // take its place.
    mcOrder.CustomerCode = Vb::CStr(rs->Value(QStringLiteral("Code")));
    mcOrder.Customer = Vb::CStr(rs->Value(QStringLiteral("Name")));
    fillDetails(*rs, {{&clsOrder::JHAddress, QStringLiteral("JHAddress"), QStringLiteral("HomeAddress")}});
    if (rs->HasField(QStringLiteral("YHAgio"))) {
        double agio = 0;
        // A member without a discount of his own buys at the bill's discount, not for free.
        if (ParseDiscount(Vb::CStr(rs->Value(QStringLiteral("YHAgio"))), agio)) {
            mcOrder.Agio = agio;
            applyToLines(QStringLiteral("Agio"), agio);
        }
    }
    mbChanged = true;
    if (OnShow)
        OnShow();
    return true;
}

bool OrderWindow::partyDetails(const QString &table, const QString &name, const QList<PartyDetail> &fields)
{
    if (name.isEmpty())
        return false;
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name = ? Order By ID"),
                                               {name});
    if (!rs || rs->Eof())
        return false;
    if (TakeHeaderFields)
        TakeHeaderFields(mcOrder);
    mcOrder.CustomerCode = Vb::CStr(rs->Value(QStringLiteral("Code")));
    fillDetails(*rs, fields);
    if (OnShow)
        OnShow();
    return true;
}

QString OrderWindow::FindPartyName(const QString &table, const QString &byColumn, const QString &text,
                                   const QString &groupFilter, const QString &column) const
{
    const QString filter = groupFilter.trimmed().isEmpty() ? QStringLiteral("1=1") : groupFilter;
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select ") + column + QStringLiteral(" From ") + table
                                                   + QStringLiteral(" Where ") + byColumn
                                                   + QStringLiteral(" = ? And ") + filter + QStringLiteral(" Order By ID"),
                                               {text});
    return rs && !rs->Eof() ? Vb::CStr(rs->Value(0)) : QString();
}

QString OrderWindow::MatchPartyName(bool vender, const QString &text) const
{
    if (text.isEmpty())
        return QString();
    const QString table = vender ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
    const QString filter = GetPermInFilter(vender ? QStringLiteral("Pub_VenGroup") : QStringLiteral("Pub_CusGroup"),
                                           QStringLiteral("GroupID"), 0);
    QString name = FindPartyName(table, QStringLiteral("Name"), text, filter);
    if (name.isEmpty())
        name = FindPartyName(table, QStringLiteral("Code"), text, filter);
    return name;
}

bool OrderWindow::UpdateCustomerInfo()
{
    return partyDetails(QStringLiteral("Pub_Customer"), mcOrder.Customer,
                        {{&clsOrder::JHAddress, QStringLiteral("JHAddress"), QStringLiteral("CorpAddress")},
                         {&clsOrder::LinkMan, QStringLiteral("LinkMan"), QStringLiteral("LinkMan")},
                         {&clsOrder::LinkCall, QStringLiteral("LinkCall"), QStringLiteral("Phone")},
                         {&clsOrder::Custom1, QStringLiteral("Custom1"), QStringLiteral("CrmCust1")},
                         {&clsOrder::Custom2, QStringLiteral("Custom2"), QStringLiteral("CrmCust2")},
                         {&clsOrder::EmpMan, QStringLiteral("EmpMan"), QStringLiteral("BillMan")},
                         {&clsOrder::CorpFax, QStringLiteral("CorpFax"), QStringLiteral("CorpFax")}});
}

bool OrderWindow::UpdateVenderInfo()
{
    return partyDetails(QStringLiteral("Pub_Vender"), mcOrder.Vender,
                        {{&clsOrder::LinkMan, QStringLiteral("LinkMan"), QStringLiteral("LinkMan")},
                         {&clsOrder::LinkCall, QStringLiteral("LinkCall"), QStringLiteral("CorpTel")},
                         {&clsOrder::HeadShip, QStringLiteral("HeadShip"), QStringLiteral("HeadShip")},
                         {&clsOrder::CorpFax, QStringLiteral("CorpFax"), QStringLiteral("CorpFax")},
                         {&clsOrder::CorpAddress, QStringLiteral("CorpAddress"), QStringLiteral("CorpAddress")}});
}

// ---- lookup buttons and picker answers ----

QString OrderWindow::LookupClicked(const QString &fieldName)
{
    const QString kind = GetLookupFieldName(fieldName).toLower();
    if (kind == QLatin1String("vender"))
        mstrCurField = QStringLiteral("Vender");
    else if (kind == QLatin1String("customer"))
        mstrCurField = QStringLiteral("Customer");
    else if (kind == QLatin1String("oldcode"))
        mstrCurField = QStringLiteral("OldCode");
    else if (kind == QLatin1String("customercode")) {
        // The member card number: a member is picked from the member list.
        mstrCurField = QStringLiteral("CustomerCode");
        return QStringLiteral("member");
    } else if (kind == QLatin1String("clcode") || kind == QLatin1String("custom10") || kind == QLatin1String("htcode")
             || kind == QLatin1String("projname") || kind == QLatin1String("empman"))
        mstrCurField = fieldName.toLower();
    else
        return QStringLiteral("dictionary");
    return kind;
}

void OrderWindow::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    Q_UNUSED(lID)
    if (mstrCurField.isEmpty())
        return;
    if (mstrCurField == QLatin1String("CustomerCode")) {
        // A picked member fills the bill as his typed card number does.
        if (sCode.isEmpty())
            return;
        if (ShowFieldText)
            ShowFieldText(mstrCurField, sCode);
        UpdateByCustomerCode(sCode);
        return;
    }
    if (ShowFieldText)
        ShowFieldText(mstrCurField, sText);
    if (TakeHeaderFields)
        TakeHeaderFields(mcOrder);
    const QString kind = GetLookupFieldName(mstrCurField).toLower();
    auto codeOf = [this](const QString &table, const QString &name) {
        RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select Code From ") + table
                                                       + QStringLiteral(" Where Name = ? Order By ID"),
                                                   {name});
        return rs && !rs->Eof() ? Vb::CStr(rs->Value(0)) : QString();
    };
    if (kind == QLatin1String("vender")) {
        mcOrder.Vender = sText;
        mcOrder.CustomerCode = sCode.isEmpty() ? codeOf(QStringLiteral("Pub_Vender"), sText) : sCode;
        UpdateVenderInfo();
    } else if (kind == QLatin1String("customer")) {
        mcOrder.Customer = sText;
        mcOrder.CustomerCode = sCode.isEmpty() ? codeOf(QStringLiteral("Pub_Customer"), sText) : sCode;
        UpdateCustomerInfo();
    } else if (kind == QLatin1String("empman")) {
        RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From RS_Employee Where Name = ? Order By ID"), {sText});
        if (rs && rs->HasField(QStringLiteral("Tel")))
            mcOrder.Custom3 = rs->Eof() ? QString() : Vb::CStr(rs->Value(QStringLiteral("Tel")));
    } else if (kind == QLatin1String("htcode") || kind == QLatin1String("projname")) {
        mcOrder.HTCode = sCode;
        mcOrder.ProjName = sText;
    } else if (kind == QLatin1String("oldcode")) {
        // The field shows the picked record's code, not its name.
        mcOrder.OldCode = sCode;
        if (ShowFieldText)
            ShowFieldText(mstrCurField, sCode);
    }
    if (OnShow)
        OnShow();
}

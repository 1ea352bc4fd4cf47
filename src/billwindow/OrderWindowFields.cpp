// Header fields of the front desk (the working place's discount, day counts and money),
// the header's drop-down choices that act on the bill and its lines (payment kind, change
// type, invoice kind, discount type, member grade, money type, hourly charging) and the
// staff lookup. The place is reached only through the front-desk mode's place values.

#include "OrderWindow.h"

#include "Clock.h"
#include "DbAdo.h"
#include "Recordset.h"
#include "mdlRights.h"
#include "MsgService.h"
#include "VbRuntime.h"

#include <cmath>

namespace
{
bool is(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Goes through the value's text, so a place value held as a number and one held as typed text read
// alike.
double placeNumber(const OrderHotelMode &h, const char *field)
{
    return Vb::Val(Vb::CStr(h.PlaceValue(QString::fromLatin1(field))));
}

// Tells the user that a discount must be above 0 and at most 1, 0.85 being 85 percent of the
// price. These are the bounds ParseDiscount checks, so the two must change together.
const QString kDiscountRule = QStringLiteral("折扣必须是大于0且不大于1的数，例如0.85表示八五折！");
}  // namespace

// Hands header texts to the place. A name the place has no valid value for is dropped, so the list
// may also carry fields that belong to the bill alone.
void OrderWindow::TakePlaceFields(const QList<QPair<QString, QString>> &fields)
{
    if (!HotelMode)
        return;
    for (const auto &[name, text] : fields) {
        if (HotelMode->PlaceValue(name).isValid())
            HotelMode->SetPlaceValue(name, text);
    }
}

// Needs an existing place and a factor already accepted by ParseDiscount; both callers see to
// that. The price is worked out from the undiscounted one, so discounts given one after another do
// not compound: with PriceDay 200, 0.85 gives 170, and a later 0.9 gives 180, not 153.
void OrderWindow::setPlaceDiscount(double agio)
{
    OrderHotelMode &place = *HotelMode;
    place.SetPlaceValue(QStringLiteral("Agio"), agio);
    const double origin = placeNumber(place, "HourJF") == 1 ? placeNumber(place, "PriceHour") : placeNumber(place, "PriceDay");
    place.SetPlaceValue(QStringLiteral("OriginPrice"), origin);
    place.SetPlaceValue(QStringLiteral("Price"), origin * agio);
    if (ShowFieldText)
        ShowFieldText(QStringLiteral("Price"), Vb::NumToText(origin * agio));
    // The lines get the same factor as the place, through the window's own handler where one is
    // set, otherwise on the unsaved lines only.
    applyToLines(QStringLiteral("Agio"), agio);
}

QList<QPair<QString, QString>> GuestFieldsOf(Recordset &rs)
{
    // The place's guest field and the row's column for it; the member list keeps the
    // telephone, address and papers under names of its own (the second column).
    static const char *const kGuest[][3] = {
        {"CustomerCode", "Code", nullptr}, {"Customer", "Name", nullptr},          {"CusGrade", "MemGrade", nullptr},
        {"CusAddress", "HomeAddress", "Address"}, {"IDNumber", "IDNumber", "IDCard"}, {"IDClass", "IDClass", nullptr},
        {"Tel", "Phone", "Tel"},            {"Sex", "Sex", nullptr}};
    QList<QPair<QString, QString>> fields;
    for (const auto &g : kGuest) {
        QString column = QString::fromLatin1(g[1]);
        // Whether the column exists decides, not whether it holds anything: the second name is
        // tried only when the row lacks the first. A field with neither column is left out of the
        // list, so the place keeps what it had, while an existing but empty column passes on an
        // empty text.
        if (!rs.HasField(column) && g[2])
            column = QString::fromLatin1(g[2]);
        if (rs.HasField(column))
            fields.append({QString::fromLatin1(g[0]), Vb::CStr(rs.Value(column))});
    }
    return fields;
}

// Makes the row's person the guest of the place, in the place values and in the shown header
// alike. False means only that there is no place; the row must already stand on a record.
bool OrderWindow::TakeGuestRow(Recordset &rs)
{
    if (!HotelMode)
        return false;
    for (const auto &[field, value] : GuestFieldsOf(rs)) {
        HotelMode->SetPlaceValue(field, value);
        if (ShowFieldText)
            ShowFieldText(field, value);
    }
    double agio = 0;
    // A guest without a discount of his own keeps the place's.
    if (rs.HasField(QStringLiteral("YHAgio")) && ParseDiscount(Vb::CStr(rs.Value(QStringLiteral("YHAgio"))), agio)) {
        // This shows the new price itself, which leaves only the discount field to be shown here.
        setPlaceDiscount(agio);
        if (ShowFieldText)
            ShowFieldText(QStringLiteral("Agio"), Vb::NumToText(agio));
    }
    mbChanged = true;
    return true;
}

// Finds the typed party directly or else lets the user pick one, then reads the full row by code
// and hands it to TakeGuestRow. False means that nothing was taken over: no place, empty text, no
// choice made, or no row for the code.
bool OrderWindow::HotelGuestEnter(const QString &field, const QString &text, const PartyPicker &pick)
{
    if (!HotelMode || text.isEmpty())
        return false;
    const bool vender = is(field, "vender");
    const QString table = vender ? QStringLiteral("Pub_Vender") : QStringLiteral("Member");
    // The same group filter goes to the direct search and to the picker, so both work on the same
    // selection of parties.
    const QString filter = GetPermInFilter(vender ? QStringLiteral("Pub_VenGroup") : QStringLiteral("Mem_Group"),
                                           QStringLiteral("GroupID"), 0);
    // A vendor is typed by code and a member by name, but either search yields the code, which the
    // row is then read by.
    QString code = FindPartyName(table, vender ? QStringLiteral("Code") : QStringLiteral("Name"), text, filter,
                                 QStringLiteral("Code"));
    if (code.isEmpty()) {
        code = text;
        // The picker starts from the typed text and leaves the chosen code in its place; an
        // emptied code counts as no choice.
        if (!pick || !pick(table, code, filter) || code.isEmpty())
            return false;
    }
    RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code = ?"),
                                               {code});
    if (!rs || rs->Eof())
        return false;
    TakeGuestRow(*rs);
    if (vender)
        UpdateVenderInfo();
    else
        HotelMode->MemberChosen(code);
    return true;
}

// Returns 1 when the field is dealt with, -1 when the entry is refused, and 0 when the field is
// not handled here, as with a discount typed while there is no place. The other place fields
// return 1 without a place and change nothing.
int OrderWindow::HotelFieldEnter(const QString &field, const QString &text)
{
    const QString f = field.toLower();
    OrderHotelMode *place = HotelMode.get();
    auto show = [this](const char *name, double v) {
        if (ShowFieldText)
            ShowFieldText(QString::fromLatin1(name), Vb::NumToText(v));
    };
    if (f == QLatin1String("agio")) {
        if (!place)
            return 0;  // the bill's own discount
        // The right is checked before the text, so a user without it is not told about the form of
        // a discount.
        if (denied(3))
            return -1;
        double agio = 0;
        if (!ParseDiscount(text, agio)) {
            MsgBox(kDiscountRule, MsgService::OKOnly, MsgService::Exclamation);
            return -1;
        }
        setPlaceDiscount(agio);
        return 1;
    }
    if (f == QLatin1String("yzdays") || f == QLatin1String("xzdays")) {
        if (!place)
            return 1;
        // Whole days, halves to the even day. The days set the deposit only: the place's
        // total is what its lines and timed fees come to, not days times the deposit price.
        const double days = std::nearbyint(Vb::Val(text));
        place->SetPlaceValue(f == QLatin1String("yzdays") ? QStringLiteral("YZDays") : QStringLiteral("XZDays"), days);
        // With PriceYJ 100, a typed 2.5 becomes 2 days and a deposit of 200, while 3.5 becomes 4
        // days and 400. Both day fields write the same deposit, so the one entered last decides
        // it.
        const double deposit = days * placeNumber(*place, "PriceYJ");
        place->SetPlaceValue(QStringLiteral("YJMoney"), deposit);
        show("YJMoney", deposit);
        // The planned leave follows the days, as the window shows it and the bill stores it.
        const QString leave = Vb::DateText(Clock::Now().addDays(qint64(days)));
        // The date is counted from the present time, so 0 days gives today.
        place->SetPlaceValue(QStringLiteral("YDLKDate"), leave);
        if (ShowFieldText)
            ShowFieldText(QStringLiteral("YDLKDate"), leave);
        return 1;
    }
    if (f == QLatin1String("bkzfmoney") || f == QLatin1String("djqmoney")) {
        if (!place)
            return 1;
        // Has to be stored before the next two calls, since change and amount due are asked of the
        // place as it then stands.
        place->SetPlaceValue(f == QLatin1String("bkzfmoney") ? QStringLiteral("BKZFMoney") : QStringLiteral("DJQMoney"), Vb::Val(text));
        show("ZLMoney", place->ChangeMoney());
        show("SSMoney", place->DueMoney());
        return 1;
    }
    if (f == QLatin1String("totalprice")) {
        if (!place)
            return 1;
        place->SetPlaceValue(QStringLiteral("TotalPrice"), Vb::Val(text));
        // The header shows the place as it now stands.
        if (ShowFieldText && HeaderFieldNames) {
            for (const QString &name : HeaderFieldNames()) {
                const QVariant v = place->PlaceValue(name);
                if (v.isValid())
                    ShowFieldText(name, Vb::CStr(v));
            }
        }
        return 1;
    }
    // Works without a place and stores nothing: only the shown remaining time changes. A begin
    // time of 12:00:00 shows 12:28:48; a text that is no date leaves the field as it is but still
    // counts as handled.
    if (f == QLatin1String("begindate")) {
        bool ok = false;
        const QDateTime begin = Vb::CDate(text, &ok);
        // The guest's time runs out 0.02 day (28 minutes 48 seconds) after the begin time.
        if (ok && begin.isValid() && ShowFieldText)
            ShowFieldText(QStringLiteral("RemainTimes"), Vb::DateText(begin.addSecs(1728)));
        return 1;
    }
    return 0;
}

QString OrderWindow::FindEmployee(const QString &code) const
{
    // Staff are the dictionary rows under ObjID 32; that condition goes in where other searches
    // pass their group filter. An unknown code gives an empty text.
    return FindPartyName(QStringLiteral("Pub_TypeDetail"), QStringLiteral("Code"), code, QStringLiteral("ObjID = 32"));
}

void OrderWindow::SetEmpMan(const QString &name)
{
    if (HotelMode || mbHotel || name.isEmpty())
        return;
    // The header is taken in first, because doing it after the assignment could put the old shown
    // name back over the new one.
    if (TakeHeaderFields)
        TakeHeaderFields(mcOrder);
    mcOrder.EmpMan = name;
}

// Returns true when the choice is dealt with, and false for an unknown field or a choice that
// cannot be applied.
bool OrderWindow::HeaderChoice(const QString &field, const QString &text, const QVariant &itemData)
{
    const QString f = field.toLower();
    // -1 stands for a choice without item data, such as typed text, and so matches none of the
    // values tested below.
    const int data = itemData.isValid() ? Vb::CInt(itemData) : -1;
    auto show = [this](const QString &name, const QString &value) {
        if (ShowFieldText)
            ShowFieldText(name, value);
    };
    if (f == QLatin1String("sktype") || f == QLatin1String("fktype")) {
        // A prepayment settles nothing: the columns of what is settled and still owed go.
        if (HideLineColumn)
            for (const char *key : {"YSFMoney", "YTMoney", "WSFMoney"})
                HideLineColumn(QString::fromLatin1(key), data == 1);
        return true;
    }
    if (f == QLatin1String("changetype")) {
        if (text.isEmpty() || data < 0)
            return false;
        RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From Pub_TypeDetail Where ID = ?"), {data});
        if (!rs || rs->Eof())
            return false;
        if (TakeHeaderFields)
            TakeHeaderFields(mcOrder);
        mcOrder.ChangeType = text;
        // Without this column the bill keeps its previous direction, and the line below shows that
        // one.
        if (rs->HasField(QStringLiteral("InOutType")))
            mcOrder.InOutType = Vb::CInt(rs->Value(QStringLiteral("InOutType")));
        show(QStringLiteral("InOutType"), mcOrder.InOutType == 1 ? QStringLiteral("入仓类") : QStringLiteral("出仓类"));
        return true;
    }
    if (f == QLatin1String("invoicetype")) {
        // A VAT invoice carries 17 percent; receipts and ordinary invoices none.
        const double rate = data == 2 ? 17 : 0;
        if (TakeHeaderFields)
            TakeHeaderFields(mcOrder);
        // Set after the header is taken in, so that the rate still shown there does not replace
        // the new one.
        mcOrder.Cess = rate;
        show(QStringLiteral("Cess"), Vb::NumToText(rate));
        applyToLines(QStringLiteral("Cess"), rate);
        if (OnShow)
            OnShow();
        return true;
    }
    if (f == QLatin1String("agiotype") || f == QLatin1String("memgrade")) {
        if (text.trimmed().isEmpty())
            return false;
        // Discount types are dictionary rows; member grades are rows of the grade table.
        const bool grade = f == QLatin1String("memgrade");
        // Stays 1, no discount, when the choice has no item data, its row is not found or its
        // stored discount is empty.
        double agio = 1;
        QString remark;
        bool hasRemark = false;
        if (data >= 0) {
            RecordsetPtr rs = db().OpenRecordsetParams(grade ? QStringLiteral("Select * From Mem_Grade Where ID = ?")
                                                             : QStringLiteral("Select * From Pub_TypeDetail Where ID = ?"),
                                                       {data});
            if (!rs)
                return false;
            if (!rs->Eof()) {
                // A stored 0.9 is used as it is, while 85 is refused. The refusal comes before the
                // bill is touched, so the previous type and discount stay in force.
                const QString stored = Vb::CStr(rs->Value(QStringLiteral("Agio")));
                // An empty discount is none; anything else must be a factor.
                if (!stored.trimmed().isEmpty() && !ParseDiscount(stored, agio)) {
                    MsgBox(kDiscountRule, MsgService::OKOnly, MsgService::Exclamation);
                    return false;
                }
                // Remembered apart from the text, so that an existing but empty remark clears the
                // bill's, while a missing column leaves it alone.
                if ((hasRemark = rs->HasField(QStringLiteral("Remark"))))
                    remark = Vb::CStr(rs->Value(QStringLiteral("Remark")));
            }
        }
        if (TakeHeaderFields)
            TakeHeaderFields(mcOrder);
        mcOrder.AgioType = text;
        mcOrder.Agio = agio;
        if (hasRemark)
            mcOrder.Remark = remark;  // the per-group discounts the lines read
        // Order types 60 to 2000, both ends included, have their fee totals worked out again
        // instead of a discount put on their lines; 59 and 2001 still go to the lines.
        if (mlngOrderType < 60 || mlngOrderType > 2000)
            applyToLines(QStringLiteral("Agio"), agio);
        else if (RecalcFeeTotals)
            RecalcFeeTotals();
        show(QStringLiteral("Agio"), Vb::NumToText(agio));
        if (HotelMode)
            HotelMode->SetPlaceValue(QStringLiteral("Agio"), agio);
        if (OnShow)
            OnShow();
        return true;
    }
    if (f == QLatin1String("moneytype")) {
        // Saved lines are changed too, unlike in the loop of applyToLines.
        for (const clsMtlPtr &m : Lines)
            if (m)
                m->MoneyType = text;
        if (OnShow)
            OnShow();
        return true;
    }
    if (f == QLatin1String("hourjf")) {
        if (!HotelMode)
            return true;
        OrderHotelMode &place = *HotelMode;
        // The choice may come as item data or as text; anything other than 1 or true means
        // charging by the day.
        const int hourly = data == 1 || is(text, "1") || is(text, "true") ? 1 : 0;
        place.SetPlaceValue(QStringLiteral("HourJF"), hourly);
        const double origin = hourly == 1 ? placeNumber(place, "PriceHour") : placeNumber(place, "PriceDay");
        place.SetPlaceValue(QStringLiteral("OriginPrice"), origin);
        double agio = placeNumber(place, "Agio");
        // A place with no discount yet would otherwise get a price of 0. With PriceHour 30, an
        // Agio of 0 becomes 1 and the price 30, while 0.8 gives 24.
        if (agio == 0) {
            agio = 1;
            place.SetPlaceValue(QStringLiteral("Agio"), agio);
        }
        place.SetPlaceValue(QStringLiteral("Price"), origin * agio);
        show(QStringLiteral("Price"), Vb::NumToText(origin * agio));
        return true;
    }
    return false;
}

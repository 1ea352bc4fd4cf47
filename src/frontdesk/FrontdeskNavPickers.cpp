/*
 * Turns a place or service chosen in the navigation tree into content of the bill. A place becomes
 * a row object that holds a copy of the pricing fields and passes edits back to the clsHotel
 * behind it. Service and room items go to a picker, which answers through addLine.
 * RegisterNavPickers puts both paths into the shared HotelModeDefaults as lambdas. The technician
 * list is one function for the whole process and has to be set through SetTechnicianPicker before
 * a "js" item can show it.
 */
#include "FrontdeskNavPickers.h"

#include "FlexGrid.h"
#include "OrderHotelMode.h"
#include "mdlDbConn.h"
#include "VbRuntime.h"
#include "dlgFWS.h"
#include "dlgHotel.h"
#include "WindowOpeners.h"
#include "mdlHotel.h"

// The row starts with the place's own values; without this copy the first push would overwrite the
// place with the row's defaults. The pointer is dereferenced at once, so it must not be null.
HotelPlaceGridRow::HotelPlaceGridRow(clsHotelPtr hotel) : m_hotel(std::move(hotel)) { take(); }

void HotelPlaceGridRow::take()
{
    Code = m_hotel->Code;
    Agio = m_hotel->Agio;
    OriginPrice = m_hotel->OriginPrice;
    Price = m_hotel->Price;
    Cess = m_hotel->Cess;
    HourJF = m_hotel->HourJF;
    RateType = m_hotel->RateType;
}

// Code is left out: it travels only from the place to the row, so editing a row cannot rename the
// place.
void HotelPlaceGridRow::push() const
{
    m_hotel->Agio = Agio;
    m_hotel->OriginPrice = OriginPrice;
    m_hotel->Price = Price;
    m_hotel->Cess = Cess;
    m_hotel->HourJF = HourJF;
    m_hotel->RateType = RateType;
}

void HotelPlaceGridRow::UpdatePrice()
{
    // The order matters: the place must have the edits before it calculates, and taking first
    // would replace them with the old values.
    push();
    m_hotel->UpdatePrice();
    take();
}

void HotelPlaceGridRow::SerialGridRow(FlexGrid &grid, int row) const
{
    // Edits that set the price or the list price directly reach the place here.
    push();
    QStringList keys;
    for (int c = 0; c < grid.Cols(); ++c)
        keys << grid.ColKey(c);
    const QVariantMap values = m_hotel->Values(keys);
    // These columns keep what the grid row already holds, even when the place has a value of the
    // same name.
    static const QStringList kept{QStringLiteral("ID"), QStringLiteral("OrderType"), QStringLiteral("ObjID"),
                                  QStringLiteral("ParentCode")};
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString key = grid.ColKey(c);
        if (key.isEmpty() || kept.contains(key, Qt::CaseInsensitive))
            continue;
        // QVariantMap looks keys up case-sensitively, so the match is searched by hand. A column
        // without a match keeps its text.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
                grid.SetTextMatrix(row, c, Vb::CStr(it.value()));
                break;
            }
        }
    }
}

OrderPlaceRowPtr HotelPlaceRowByCode(DbAdo &db, const QString &code, const QString &table)
{
    const clsHotelPtr hotel = GetHotelByCode(db, code, table, QStringLiteral("Code"));
    if (!hotel)
        return {};
    auto row = std::make_shared<HotelPlaceGridRow>(hotel);
    row->UpdatePrice();
    return row;
}

bool LoadHotelInfo(FlexGrid &grid, DbAdo &db, const QString &table, const QString &code)
{
    // The lookup comes before the grid grows, so an unknown code leaves the grid unchanged.
    const OrderPlaceRowPtr place = HotelPlaceRowByCode(db, code, table);
    if (!place)
        return false;
    // Rows count from 0, so the old count is the new row's index: a grid of 5 rows gets row 5.
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    grid.SetRowObject(row, place);
    place->SerialGridRow(grid, row);
    return true;
}

namespace
{
TechnicianPicker &technicianPicker()
{
    static TechnicianPicker picker;
    return picker;
}
}  // namespace

void SetTechnicianPicker(TechnicianPicker picker) { technicianPicker() = std::move(picker); }

// True means the kind was handled, not that a line was added: a missing technician list and
// cancelled options return true as well. Without a connection "js" counts as not handled.
bool PickHotelLine(QWidget *owner, const clsMtlPtr &pending, const QString &kind, const HotelLineChoices &choices,
                   const std::function<void(const clsMtlPtr &)> &addLine)
{
    if (!pending)
        return false;
    if (kind.compare(QLatin1String("fj"), Qt::CaseInsensitive) == 0) {
        dlgHotel::PickRoomLine(*pending, choices, addLine, owner);
        return true;
    }
    if (kind.compare(QLatin1String("js"), Qt::CaseInsensitive) == 0 && gDbAdo) {
        if (!technicianPicker()) {
            ReportNotAvailable(0, QStringLiteral("技师"), QStringLiteral("PickHotelLine"));
            return true;
        }
        // Set before the options are asked, so cancelling them is not mistaken for leaving the
        // list. The callback holds this local by reference, so the picker must call it before
        // returning.
        bool picked = false;
        technicianPicker()(owner, [&](const QString &code, const QString &name, const QVariant &orderNo) {
            picked = true;
            // Cancelled options add no line.
            HandBackHotelLine(*pending, QStringLiteral("js"), code, name, orderNo, choices, addLine);
        });
        // The list left without a pick (Esc): the service chosen stays on the bill, without
        // a technician, rather than vanishing.
        if (!picked && addLine)
            addLine(ServiceLineWithoutTechnician(*pending));
        return true;
    }
    return false;
}

void RegisterNavPickers(std::function<std::optional<int>()> rateType)
{
    HotelModeServices &s = HotelModeDefaults();
    // The connection is looked up at each call, so registering may come before the connection is
    // opened.
    s.placeRow = [](const QString &code, const QString &table) {
        return gDbAdo ? HotelPlaceRowByCode(*gDbAdo, code, table) : OrderPlaceRowPtr();
    };
    s.pickLine = [rateType](QWidget *owner, const clsMtlPtr &pending, const QString &kind,
                            const std::function<void(const clsMtlPtr &)> &addLine) {
        HotelLineChoices choices;
        choices.rateType = rateType;
        choices.technicianOptions = [owner](clsMtl &line) { return dlgFWS::Ask(line, owner); };
        return PickHotelLine(owner, pending, kind, choices, addLine);
    };
}

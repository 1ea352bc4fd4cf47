#pragma once
// The front desk's side of the bill window's navigation tree: a place chosen in the tree as
// a place row of the line grid (the place object behind it keeps its own pricing), and the
// pickers a service or room item asks for. The front-desk mode of the window answers
// OrderHotelMode::PlaceRow and PickLine with these (registered as their defaults).

#include "OrderPlaceRows.h"
#include "clsHotel.h"
#include "clsMtl.h"
#include "mdlHotelLines.h"

#include <functional>
#include <optional>

class DbAdo;
class QWidget;

// A place row over a place object: the edited fields go into the place, its price follows
// the place's rules (list price by the hour or by the day, then the discount), and the row
// shows every field of the place its grid has a column for.
class HotelPlaceGridRow : public OrderPlaceRow
{
public:
    explicit HotelPlaceGridRow(clsHotelPtr hotel);
    const clsHotelPtr &Hotel() const { return m_hotel; }
    void UpdatePrice() override;
    void SerialGridRow(FlexGrid &grid, int row) const override;

private:
    void take();        // the place's fields into the row's
    void push() const;  // the row's fields into the place
    clsHotelPtr m_hotel;
};

// The place of the table with that code as a place row, its price recomputed; null when
// there is none.
OrderPlaceRowPtr HotelPlaceRowByCode(DbAdo &db, const QString &code, const QString &table);
// Appends that place to the grid as a place row: its price recomputed, every field the grid
// has a column for shown, the place kept as the row's object (so the row's edits and the
// command's write go through it). False when there is no such place.
bool LoadHotelInfo(FlexGrid &grid, DbAdo &db, const QString &table, const QString &code);

// The picker of a tree item: "fj" opens the room picker, "js" the technician list, over
// owner, and hands the new line to addLine (true); any other kind picks nothing (false).
bool PickHotelLine(QWidget *owner, const clsMtlPtr &pending, const QString &kind, const HotelLineChoices &choices,
                   const std::function<void(const clsMtlPtr &)> &addLine);

// The technician list a service line asks for, shown modally over owner: it hands the picked
// technician's code, name and place in the rotation to onPick (the window layer's picker).
using TechnicianPicker = std::function<void(
    QWidget *owner, const std::function<void(const QString &code, const QString &name, const QVariant &orderNo)> &onPick)>;
void SetTechnicianPicker(TechnicianPicker picker);

// Registers the place rows and pickers above as the front-desk mode's defaults (the account
// connection; rateType chooses a room-fee line's charging, unset: none is asked).
void RegisterNavPickers(std::function<std::optional<int>()> rateType);

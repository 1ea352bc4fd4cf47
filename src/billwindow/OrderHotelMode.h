#pragma once
// The front-desk mode of the bill window. Instead of showing a stored bill the window then
// carries out one front-desk command (open, reserve, add consumption, deposit, settle, merge,
// split, change place, guest data, take-away, expenses) on one place. The front desk, a
// layer above the window, implements this interface and hands it to the window before it is
// shown; the window asks it at its load, OK, save and timer. Absent in the ordinary mode.

#include "OrderPlaceRows.h"
#include "clsMtl.h"

#include <QString>
#include <QVariant>
#include <functional>

class FlexGrid;
class QWidget;
class dlgOrder;

// The front desk's pickers and place rows for the navigation tree, registered at start-up;
// the default bodies of OrderHotelMode use them.
struct HotelModeServices
{
    std::function<bool(QWidget *owner, const clsMtlPtr &pending, const QString &kind,
                       const std::function<void(const clsMtlPtr &line)> &addLine)>
        pickLine;
    std::function<OrderPlaceRowPtr(const QString &code, const QString &table)> placeRow;
};
HotelModeServices &HotelModeDefaults();

class OrderHotelMode
{
public:
    virtual ~OrderHotelMode() = default;

    // The front-desk command the window carries out (1162 ... 1194).
    virtual int Command() const = 0;
    // The kind of lines: 1 goods lines, 2 fee lines, 3 place rows.
    virtual int LineKind() const = 0;
    // A field of the working place object by its column name; invalid when it has none.
    virtual QVariant PlaceValue(const QString &field) const = 0;
    virtual void SetPlaceValue(const QString &field, const QVariant &value) = 0;

    // The window's load: prepares the window for the command instead of loading a bill.
    virtual void Load(dlgOrder &window) = 0;
    // OK: the command's checks and its write; false keeps the window open as typed.
    virtual bool Ok(dlgOrder &window) = 0;
    // Save: the write alone; the window stays open.
    virtual bool Save(dlgOrder &window) = 0;
    // The window's one-second timer (the clock, the card reader).
    virtual void Tick(dlgOrder &) {}
    // A member was chosen in the header (card number or name) and copied into the place: a
    // command that settles lines of its own applies the member (discount) to them too.
    virtual void MemberChosen(const QString &) {}

    // The place's computed amounts: the amount due and the change (money paid less the
    // amount due, 2 decimals), as the place works them out from its current values.
    virtual double DueMoney() const { return PlaceValue(QStringLiteral("SSMoney")).toDouble(); }
    virtual double ChangeMoney() const { return PlaceValue(QStringLiteral("ZLMoney")).toDouble(); }
    // The consumption lines of the guest bill stored from the window's grid before "print
    // new consumption" reads the lines not printed yet; false (and nothing printed) when the
    // save failed.
    virtual bool SaveLinesForPrint(dlgOrder &) { return true; }
    // The guest bill the window's consumption lines belong to (Hotel_XFMX.BillCode).
    virtual QString GuestBillCode() const { return PlaceValue(QStringLiteral("BillCode")).toString(); }
    // Print (toolbar, Ctrl+P): the guest bill of the place; true when the mode printed.
    virtual bool Print(dlgOrder &) { return false; }
    // ---- the navigation tree ----
    // A service item (kind "js": the technician list) or a room item (kind "fj": the room
    // picker) chosen in the tree: the front desk opens its picker over owner and hands the
    // finished line to addLine. False when it offers no picker for the kind.
    virtual bool PickLine(QWidget *owner, const clsMtlPtr &pending, const QString &kind,
                          const std::function<void(const clsMtlPtr &line)> &addLine)
    {
        const auto &pick = HotelModeDefaults().pickLine;
        return pick && pick(owner, pending, kind, addLine);
    }
    // A place of the item table by its code, as a row of the line grid (open and reserve
    // commands), its price recomputed; null when there is none.
    virtual OrderPlaceRowPtr PlaceRow(const QString &code, const QString &table)
    {
        const auto &place = HotelModeDefaults().placeRow;
        return place ? place(code, table) : OrderPlaceRowPtr();
    }
    // The left list of the commands that work on a group of places (merge, split), laid out
    // and empty: the front desk fills it with the places the cashier moves into the bill.
    virtual void FillLeftList(FlexGrid &) {}
    // Stops the timing of a stored timed line (its fee frozen at now, its technician idle)
    // and takes the stored line back into it; false when it was not stopped (the cashier was
    // told why).
    virtual bool StopTiming(clsMtl &) { return false; }
};

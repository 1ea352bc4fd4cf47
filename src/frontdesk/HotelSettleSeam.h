#pragma once
// The settle command (1166) of the bill window's front-desk mode is a part of its own: the
// payment boxes, the list of the bills settled together, the card poll and the settlement
// write. It plugs into the mode here; while nothing is registered the mode tells the
// cashier that settling is not available yet.

#include <QString>
#include <functional>

class FlexGrid;
class HotelOrderMode;
class dlgOrder;

struct HotelSettleHooks
{
    // Prepares the window for settling (after the mode's common preparation).
    std::function<void(HotelOrderMode &, dlgOrder &)> load;
    // OK / F8: the settle checks and the write; false keeps the window open as typed.
    std::function<bool(HotelOrderMode &, dlgOrder &)> ok;
    // The window's one-second timer while settling (the card reader).
    std::function<void(HotelOrderMode &, dlgOrder &)> tick;
    // A member chosen in the window's header: the settlement takes the member (its discount
    // on the lines settled).
    std::function<void(HotelOrderMode &, dlgOrder &, const QString &code)> member;
    // Prints the guest bill of the place (print after opening, the add-consumption window's
    // print, the toolbar's print); false when nothing was printed.
    std::function<bool(HotelOrderMode &, dlgOrder &)> print;
    // Fills the window's left list (laid out, empty) with the bills settled together, the
    // main place first and its linked places under it, and the line grid with their lines.
    std::function<void(HotelOrderMode &, dlgOrder &, FlexGrid &left)> lists;

    // The amount due and the change as the settle controls show them: a field typed in the
    // header that moves them shows these, not the working place's own sums. False without
    // the controls.
    std::function<bool(dlgOrder &, double &due, double &change)> amounts;

    bool IsSet() const { return bool(load) || bool(ok); }
};

// The registered settle part (one per run; start-up fills it, tests replace it).
HotelSettleHooks &gHotelSettleHooks();

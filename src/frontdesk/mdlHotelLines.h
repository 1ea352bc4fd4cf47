#pragma once
// Bill lines that need a second choice before they can be added: a technician service
// needs its technician (and how he is put on the clock), a room fee needs its room (and the
// charging method). The bill window keeps the double-clicked goods item as its pending line
// with a pending kind and opens a picker; the picker's answer comes back here and becomes a
// fresh line. The choices that need a window (technician options, rate type) are asked
// through callbacks, so that the rules run without a display.
//
// Also here: the technician-options rules, the place picker's column count and totals text,
// and the check of a quantity edit.

#include "clsMtl.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The pending kind of a goods item's line kind: "js" for a technician service (1), "fj"
// for a room (2), empty otherwise.
QString PendingKindOf(int mtlType);

struct HotelLineChoices
{
    // Completes a technician-service line in place (the technician-options dialog); true
    // when confirmed. Not set: the line is refused.
    std::function<bool(clsMtl &line)> technicianOptions;
    // The rate type chosen for a room-fee line; nothing when the choice was cancelled (the
    // line then keeps the pending line's rate type). Not set: no choice is asked.
    std::function<std::optional<int>()> rateType;
};

// The new bill line for the picker's answer (code and name of the technician or room; parm
// the technician's place in the rotation), made from a fresh copy of the pending line by
// the pending kind ("js" or "fj", any case). Nothing when the kind is neither, or the
// technician options were not confirmed. The caller adds the line as a new grid row.
clsMtlPtr MakeHotelLine(const clsMtl &pending, const QString &kind, const QString &code, const QString &name,
                        const QVariant &parm, const HotelLineChoices &choices);

// The service line kept when the technician list is left without a pick: a fresh copy of
// the pending line, one unit, no technician, its quantity not counted by time.
clsMtlPtr ServiceLineWithoutTechnician(const clsMtl &pending);

// A picker's answer as a line: the line MakeHotelLine makes goes to addLine. True when a
// line was made.
bool HandBackHotelLine(const clsMtl &pending, const QString &kind, const QString &code, const QString &name,
                       const QVariant &parm, const HotelLineChoices &choices,
                       const std::function<void(const clsMtlPtr &)> &addLine);

// What the technician-options dialog shows and sets. Load reads the stored options; the busy
// flag changes the run at once (SetBusy); Apply writes the confirmed choice into the line,
// the run and the stored settings.
class TechnicianOptions
{
public:
    bool rotation = true;    // "轮单"; false: "选单"
    QString amountText = QStringLiteral("1");
    QString minutesText;     // minutes per clock
    int stopJS = 1;          // 1: the clocks entered are kept, 0: counted by time
    int busy = 0;            // "ChageJSState"

    // Rotation, one clock, the run's minutes per clock, "StopJS" (default 1) and
    // "ChageJSState" (default 0).
    void Load();
    // The run's busy flag follows at once, even when the options are then cancelled.
    void SetBusy(bool on);
    // The reason the entered values cannot be taken, empty when they can.
    QString Check() const;
    // Writes the choice into the line, the minutes per clock into the run, and stores
    // "HourMinutes", "StopJS" and "ChageJSState". False (nothing changed) when Check fails.
    bool Apply(clsMtl &line, QString *error = nullptr) const;
};

// Tile columns of the place picker for a grid width in twips: one per 1200 twips less one,
// halves to even, and at least one.
int PickerColumns(double widthTwips);
// The totals label of the picker and the board from the counts per state over the whole
// place table; empty when there are no places (the label then keeps its text). Parts are
// separated by two CRs; the last is the occupancy after rateWord, to two decimals.
QString PickerTotalsText(const QHash<int, int> &counts, const QString &placeWord,
                         const QString &rateWord = QStringLiteral("上座率:"));
// The refusal of a place that cannot be picked (state not free), empty when it can.
QString PickerRefusal(int state);

// A quantity edit of one line with its reason. False with *error (and the line unchanged)
// when the reason is empty or the quantity is not a number.
bool ApplyAmountEdit(clsMtl &line, const QString &amountText, const QString &reason, QString *error = nullptr);

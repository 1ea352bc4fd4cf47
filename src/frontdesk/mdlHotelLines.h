#pragma once
// Lines that need a second choice before they join a bill: a technician service (which
// technician, in turn or chosen, how many clocks, counted by time or not) and a room fee
// (which room, which rate type). The bill window keeps the item double-clicked as its
// pending line and calls these with the picker's choice.

#include "clsMtl.h"

#include <QString>
#include <QHash>
#include <QVariant>

// What the technician-options dialog asks.
struct FWSChoice
{
    bool Rotation = true;          // "轮单" (the technician goes to the end of the rotation), else "选单"
    QString AmountText = QStringLiteral("1");
    QString MinutesText;           // minutes per clock
    int StopJS = 1;                // 1: the clocks are not counted by time
    int BusyOnClock = 0;           // the technician turns busy on the clock
};

// The dialog's starting values: rotation, one clock, the run's minutes per clock, the stored
// "StopJS" (default 1) and the run's busy flag.
FWSChoice LoadFWSChoice();
// Confirms the choice into the service line: dispatch mode and the commission price (Price1
// in turn, Price2 chosen), timing and clocks; the minutes per clock hold for the run; the
// settings "HourMinutes", "StopJS" and "ChageJSState" are stored.
void ApplyFWSChoice(clsMtl &line, const FWSChoice &choice);

// The run's "technician busy on the clock" flag: the stored "ChageJSState" from the first
// use in a run (so it holds from start-up), then as the dialog sets it.
bool ChangeJSStateFlag();
void SetChangeJSStateFlag(bool on);
void ResetChangeJSStateFlag();

// A technician-service line from the pending service item: one clock of the technician
// (code, name), its rotation place (whole number, halves to even) as OrderNo.
clsMtlPtr MakeServiceLine(const clsMtl &pending, const QString &techCode, const QString &techName,
                          const QVariant &rotationPlace);
// A room-fee line from the pending room item for the place picked: "房间费", charged by the
// hour, with the rate type confirmed (rateType < 0 keeps the item's).
clsMtlPtr MakeRoomFeeLine(const clsMtl &pending, const QString &placeCode, int rateType = -1);

class clsHotel;

// Tile columns of the place picker for a grid width in twips: width / 1200 - 1, halves to
// even, and at least 1 at any width.
int PickerColumns(double widthTwips);
// Whether the tile's place may be picked for a room-fee line: only an available place (an
// empty cell picks nothing, without a message). *refusal holds the warning to show.
bool CanPickPlace(const clsHotel *place, QString *refusal);
// The picker's totals over the whole place table: total, available, open, reserved, cleaning
// and disabled, and the occupancy to 2 decimals; the parts are separated by two carriage
// returns. Empty when there are no places (the label keeps its text).
QString PickerTotalsText(const QHash<int, int> &counts, const QString &placeWord);

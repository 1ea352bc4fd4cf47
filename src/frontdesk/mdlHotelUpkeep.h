#pragma once
// The board's periodic upkeep: reservations in force make a free place reserved, expired
// self-cancelling ones free it again and are deleted; technician services whose booked
// clocks have run out stop and free their technician. Every change is conditional on the
// state it expects, so a till acting at the same moment is never overwritten.

#include <QString>

class DbAdo;

// Reservation upkeep on the place table (normally "Hotel"); false (logged) when a statement
// failed, and then nothing of the run stays.
bool UpdateHotelOrder(DbAdo &db, const QString &placeTable, QString *error = nullptr);
// A reserved place (state 2) of placeTable becomes free again, only while no reservation of
// Hotel_Order still names it; run inside the transaction that deleted the reservation. False
// when the statement failed (a place left alone is no failure).
bool FreeReservedPlace(DbAdo &db, const QString &placeTable, const QString &placeCode);
// Stops the running services of open bills whose booked units (Amount × unitMinutes) have
// run out, and sets their technicians idle. Returns the number of lines stopped, -1 on error.
int UpdateJSStateAll(DbAdo &db, int unitMinutes, QString *error = nullptr);

// The cashier's stop of one stored timed line (ProcEditStopJS): a technician's service or a
// room fee stops counting, its fee frozen as of now, its technician idle, the guest bill's
// totals stored again; one transaction whose first write claims the line while it still runs.
enum class StopTimingResult
{
    Stopped,
    NotTiming,   // stopped already (by another till or the upkeep), or gone
    NotTimed,    // a line that is never timed
    Failed,      // *error set; nothing changed
};
StopTimingResult StopLineTiming(DbAdo &db, int lineId, int unitMinutes, QString *error = nullptr);

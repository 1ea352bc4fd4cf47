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
// Stops the running services of open bills whose booked units (Amount × unitMinutes) have
// run out, and sets their technicians idle. Returns the number of lines stopped, -1 on error.
int UpdateJSStateAll(DbAdo &db, int unitMinutes, QString *error = nullptr);

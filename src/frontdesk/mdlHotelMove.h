#pragma once
// Merging and splitting the bills of occupied places, and moving a guest bill to another
// place. Each is one transaction that first claims the places it changes (still occupied,
// or the new place still free and the old one still holding the bill), row counts checked;
// on failure nothing of it stays and *error says why.

#include "clsHotel.h"

#include <QString>
#include <QStringList>

#include <optional>

class DbAdo;

// Links the listed places to the main place (its own code in the list unlinks it): they are
// settled together afterwards. Every listed place must still be occupied.
bool HotelMerge(DbAdo &db, const clsHotel &main, const QStringList &codes,
                const QString &placeTable = QStringLiteral("Hotel"), QString *error = nullptr);
// Makes the listed occupied places independent again; they keep their own bills. With head
// (the ID of the bill's main place) only that bill's places are split.
bool HotelSplit(DbAdo &db, const QStringList &codes, const QString &placeTable = QStringLiteral("Hotel"),
                QString *error = nullptr, int head = 0);

struct RoomChange
{
    // For another room type: delete the old room's fee lines ("是") instead of keeping them
    // charged up to the change.
    bool DeleteOldLines = false;
    QString BillMan;
    QString PlaceTable = QStringLiteral("Hotel");
    // The guest bill's remark as typed with the change; none: the bill keeps its own.
    std::optional<QString> Remark;
};

// Moves the guest bill of oldPlace to newPlace (looked up, its Price possibly the price the
// cashier entered). The new place is claimed while free, the old one freed completely and
// its linked places follow. The guest bill shows the new place (name, group, prices). The
// same room type keeps the room-fee lines running under the new code; another type stops
// the old room's lines at the change (or deletes them) and adds a "房间费" line of the new
// room at its price, charged its way, from now.
bool HotelChangeRoom(DbAdo &db, const clsHotel &oldPlace, clsHotel &newPlace, const RoomChange &opt,
                     QString *error = nullptr);

#pragma once
// The checks a front-desk command passes before it is written: refusals and questions go
// through the message service (no transaction is open here); true lets the command go on.

#include "clsHotel.h"

#include <QString>

class DbAdo;

// Settle: minimum consumption (asked), a reason for a free or returned bill, the payment
// mode, the on-account amount (above 0 and not above the amount due), a payment that covers
// the amount due with the on-account part counted once, and the member card. Sets
// work.EndDate and work.SKMode as the settlement will store them.
bool CheckSettle(DbAdo &db, clsHotel &work, const QString &gzText, const QString &cardCode);

// Take-away: the money paid covers the amount due, and a card paying it passes the card
// check (usable, covering it, its password given).
bool CheckTakeAway(DbAdo &db, clsHotel &work);

// Merge: the cashier confirms that the main bill pays for the others.
bool CheckMerge();

// The price a change of place charges the new place found, of another type than board's: its
// day price (hotel modules 21 and 29) or its list price at its discount, unless the cashier
// entered a price of his own (not 0 and not the old place's price). Sets found's OriginPrice
// and Price.
void PriceOfOtherType(clsHotel &found, const clsHotel &board, double entered, int moduleId);

// Change of place: newCode is the place typed in the header, price the price typed (0: none).
// Looks the place up in source (a table or view of places), refuses the same, a missing or
// an occupied place and a price typed below the new place's own without the settlement's
// discount right, asks for confirmation and fills work with the new place (its price set
// as the change will charge it for rooms of another type).
bool CheckChangeRoom(DbAdo &db, const clsHotel &board, clsHotel &work, const QString &newCode, double price,
                     const QString &placeWord, const QString &source, int moduleId);

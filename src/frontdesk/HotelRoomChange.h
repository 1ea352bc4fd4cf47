#pragma once
// The change of place in the bill window: while the cashier types the new place's code, the
// new price field shows what that place will be charged, so that a price left as shown is the
// price charged.

#include <QString>

class ControlItems;
class DbAdo;
class clsHotel;

// From now on the field "Price" of items follows the field "Code": the price of the place
// typed when it is of another type than board (looked up in source), board's own otherwise.
// A price the cashier typed himself stays until he types another code. While the code is a
// place of board's type the field takes no typing: the change keeps the bill's price.
void FollowNewPlacePrice(ControlItems &items, DbAdo &db, const clsHotel &board, const QString &source, int moduleId);

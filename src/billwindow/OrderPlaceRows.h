#pragma once
// Place rows of the line grid: while a front-desk open or reserve command is prepared, each
// row of the line grid holds one place (room, table, hand tag) that the command will open or
// reserve. The front desk, a layer above, knows the place object itself; it hands the window
// rows of this shape (its own subclass keeps the place and its pricing rules). Only the
// discount, the charging by the hour, the list price, the price and the rate type may be
// edited; every edit rewrites the row from the place at once.

#include "FlexGrid.h"

#include <QString>
#include <memory>

class OrderLines;

class OrderPlaceRow : public FlexRowObject
{
public:
    QString Code;
    double Agio = 1;
    double OriginPrice = 0;
    double Price = 0;
    double Cess = 0;
    int HourJF = 0;
    int RateType = 0;

    // Recomputes the price from the list price and the discount (0 read as 1).
    virtual void UpdatePrice();
    // Writes the place's fields into the row's cells by column key.
    virtual void SerialGridRow(FlexGrid &grid, int row) const;
};
using OrderPlaceRowPtr = std::shared_ptr<OrderPlaceRow>;

// The validate-edit of a place row: the typed text (the grid's edit text) goes into the place,
// its prices follow, the row is rewritten and the bill marked changed. Never refuses.
void PlaceValidateEdit(OrderLines &lines, int row, int col);
// A header value for every place row (the header's discount or tax rate): "Agio" reprices
// each place and shows its discount and price, "Cess" shows the tax rate; other keys change
// nothing.
void PlaceRowsByHeader(OrderLines &lines, const QString &key, double value);

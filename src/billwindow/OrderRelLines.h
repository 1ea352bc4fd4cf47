#pragma once
// Lines taken over from related bills: the open quantities of an order's lines as goods
// lines, or the open money of a sales or purchase bill as a fee line. The related-bill
// picker hands its choice over through these members.

#include <QString>

class FlexGrid;
class OrderLines;

// Every selected row of the picker's grid (columns "Code" and "OrderType"): its open goods
// lines (bill types below 60) or a fee line. A refused bill does not stop the others.
bool InsertRelOrderInfo(OrderLines &lines, const FlexGrid &grdSrc);
// The open lines of one bill (or its one line lID of goods sCLCode). False when refused.
bool InsertMtlByRelOrder(OrderLines &lines, const QString &sCode, int lngOrderType, const QString &sCLCode = QString(),
                         int lID = 0);
// A fee line for the open money of one bill. False when refused.
bool InsertFeeByRelOrder(OrderLines &lines, const QString &sCode, int lngOrderType);

#pragma once
// Bill totals of the line entry, from the line objects' numbers (never from the cells'
// display text): the goods lines' sums into the bill, the header fields, the front-desk
// place and the sum row; the fee lines' money into the bill and its header.

#include <QString>

class FlexGrid;
class OrderLines;
class clsFee;

struct OrderMtlTotals
{
    double total = 0;  // sum of SumP
    double sumHK = 0;  // sum at list price
    double sumJF = 0;  // points
};

// The sums of the goods lines of the grid (subtotal rows and rows without a line left out).
OrderMtlTotals SumOrderLines(const FlexGrid &grid);

// Recomputes the bill totals from the goods lines: the bill's TotalPrice (and TotalJF for
// bill type 47), the header fields TotalPrice, TotalSumHK, Price (average by the header
// quantity) and TotalJF, the front-desk place's totals, then the sum row.
void CalcOrderMtlPrice(OrderLines &lines);
// The bill's money from its fee lines: TotalPrice the sum of BCSFMoney, the header field
// RealSFMoney that sum times the bill discount (0 counting as 1).
void CalcOrderFeePrice(OrderLines &lines);
// Reads row lRow of a fee grid into the fee line, by column key.
void GetFeeFromGridByRow(const FlexGrid &grid, int lRow, clsFee &fee);

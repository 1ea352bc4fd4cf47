#pragma once
// Goods analyses of the report window: the stock ledger, goods movement by month and by
// period, prices with their partners and the sales of a year. Each takes the values of
// RptArgs that its grid type uses, computes with grouped queries (the work-table analyses in
// one transaction) and loads its result into the report grid and RptArgs::result.

#include <QDate>
#include <QString>
#include <QStringList>

struct RptArgs;

// Stock detail ledger (grid types 405 per warehouse, 413 and 415 over all warehouses): for
// every goods key (and warehouse) with stock lines before the period end an opening line
// "期初", the period's movements signed by direction and a closing line "期末".
void AnlyCJBMX(bool byWarehouse, RptArgs &a);
// The optional text columns of stock lines that travel with the ledger's movements: those of
// the source columns (in their order) that the target also has, each as ",Name"; empty when
// none.
QString GetOptFieldList(const QStringList &targetColumns, const QStringList &sourceColumns);

// Net stock change from 1 January to the end of each month of the year (grid type 72).
void AnlyCKKCByMonth(RptArgs &a);
// Quantity and value of each month of the year and of the year, receiving side (direction 1,
// grid type 52) or sales side (-1, grid type 62).
void AnlyIOAmountByMonth(int direction, RptArgs &a);
// The chosen month or quarter against the one before it (grid types 53 receiving side,
// 63 and 519 sales side).
void AnlyIOAmountByPeriod(int direction, RptArgs &a);

// The first day of the previous, the chosen and the following period of a year; false when
// the period has no earlier one in the same year or is out of range.
struct RptPeriodBounds {
    QDate previous;
    QDate chosen;
    QDate following;
};
bool RptComparePeriods(int year, int period, bool quarter, RptPeriodBounds &bounds);

// Highest, lowest and average line price per goods with the partners of the extreme prices
// (grid types 51 receiving side, 61 sales side).
void AnlyIOPrice(int direction, RptArgs &a);
// Sales, cost, tax and gain of each month of the year (grid type 64).
void AnlySalesByMonthInYear(RptArgs &a);

// Grid types 5026, 5035 and 5029 compute nothing: the grid and the result stay as they were.
void AnlyEmpty5026(RptArgs &a);
void AnlyEmpty5029(RptArgs &a);

// The year of the year box; 0 (after telling the user) when it is not a year.
int RptYearOf(const QString &yearText);

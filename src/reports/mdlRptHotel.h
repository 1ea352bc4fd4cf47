#pragma once
// The front desk's analyses: room figures by guest source and room group with the counters
// of the printed report, the rankings of items and payment modes, and the year comparison.
//
// Each run empties the calling window's work tables, fills them with grouped INSERT ...
// SELECT statements and adds its total rows, all in one transaction; a failure leaves the
// work tables, the result set and the grid as they were (logged, and said in *error).
//
// A voided guest bill, its lines and payment, and the rows that reverse them count nowhere;
// sums read a line or payment by its own date keep both the voided row and its reversal, so
// that a day's money once shown stays and the void shows on its own day.

#include "mdlRptFrame.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Room statistics (grid type 2146): rows by guest source (shown) and by room group, then the
// hourly room and extra bed items, each block closed by its "合计" row, and the counters of
// the printed report in *a.params. Occupancy is a percentage of rooms × days (from the
// first of the start's month, and of the period); no room or no day gives 0. Only bills of
// rooms count, not hand tags.
bool AnlyHotel(RptArgs &a, QString *error = nullptr);

// Rankings (grid type 2147): items sold on the bills settled in the period and the payment
// modes of the period with their "合计" row; the grid shows the payment modes. A mode's row
// holds the bills settled by it (the number of payment rows, their list value, discount and
// charged value: the count covers the rows the sums add up, deposits are none, and a debt paid
// later counts once, where it was put on account, not again with its receipt) and the money
// it took at the desk (deposits, settlements, members' top-ups; their sum is its takings, 0
// for the stored value, on account and free) and left owing on account, so that the cash row
// equals the drawer and a card's row its terminal. The condition limits the settlements.
bool AnlyHotelPHB(RptArgs &a, QString *error = nullptr);

// Takings by payment mode as a chart (grid type 21601): a slice per mode that took money,
// what it took at the desk (deposits, settlements, top-ups) as the rankings count it, with
// the number of rows that took or gave back that money. The stored value and on account take
// no money and have no slice.
bool AnlyHotelTakingsChart(RptArgs &a, QString *error = nullptr);

// Year comparison (grid type 2150): the twelve months of the present year beside the same
// months of the year before. The period is not used.
bool AnlyHotelYear(RptArgs &a, QString *error = nullptr);

// The queries of the printed report's counters for the period [start, end): one per source
// table, each counter a column named after it.
QStringList RptHotelCounterSql(const QDateTime &start, const QDateTime &end);

// The year comparison's figures per month of year (P 0) and the year before (P 1): one row
// per month with its days D and the room lines FJS, room fees FJFY, room quantity Qty and
// sales of its lines (NULL for a month without lines).
QString RptHotelYearSql(int year);

// Whole days of [start, end), a part day counting whole; 0 when end is not after start.
int RptPeriodDays(const QDateTime &start, const QDateTime &end);

#pragma once
// Money analyses of the report window: receivables and payables over a period, the ageing of
// open bills, bank and cash accounts over a period, and purchases or sales per partner in
// base currencies. Each fills its work table in one transaction with grouped statements and
// loads the result into the report grid and RptArgs::result.

#include <QString>

struct RptArgs;

// Receivables per customer (direction 1, grid type 83) or payables per vendor (-1, grid type
// 84): balance before the period, raised and settled within it, balance at its end. Amounts
// keep their sign, so a credit note lowers what the period raised.
void AnlyYSF(int direction, RptArgs &a);

// Open amounts of sales bills per customer (direction 1, grid type 81) or purchase bills per
// vendor (-1, grid type 82) by days overdue at today's date, in Days1 to Days9. The open
// amount is the bill total less what was received or paid and what was returned; voided
// bills are left out. The bands are contiguous, [from, to) in days overdue: not yet due and
// under 30 days in Days1, then from 30, 40, 60, 90, 180, 270, 365 and 731 days on in Days2 to
// Days9: every band can hold an amount.
void AnlySFB(int direction, RptArgs &a);

// Every bank or cash account of Pub_Bank with its balance before the period, received and
// paid out within it and its balance at the end (grid type 505).
void AnlyBankIO(RptArgs &a);

// The rows of the analysis' stored query (per partner and currency) converted into the base
// currency of their currency and summed per partner code, base currency and partner
// (side 1 vendors, grid type 210; -1 customers, grid type 313).
void AnlyIOMoneyType(int side, RptArgs &a);

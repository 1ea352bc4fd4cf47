#pragma once
// Readable codes of bills and documents: a prefix, a date part, the logged-in operator's id
// and a running sequence, stepped on past every code already in use.
//
// The sequence of the first candidate is one more than the rows counted in the pattern's
// window (day, calendar month, calendar year or the whole table); each candidate is tested
// and the first free one returned. A code already stored, by this or another workstation,
// is never handed out; when the test itself fails the result is the empty text (a failure),
// never the untested candidate. Codes are not reserved until the bill is saved.
//
// Patterns (letter case ignored): "" or "yyyymmdd" prefix+yyyymmdd+operator+sequence;
// "_yyyymmdd_" prefix+"_"+yyyymmdd+operator+"_"+sequence; "yymmdd" prefix+yymmdd+operator+
// sequence (counted per month in GetOrderCode); "yyyy0000" prefix+yyyy+4-digit sequence;
// any other pattern is the number format of the sequence (GetOrderCode: operator+sequence,
// no prefix; GetOrderCodeEx: prefix+sequence). Operator and sequence have at least two
// digits.

#include <QString>

class DbAdo;

// The code of a new bill of the type for the date text (empty: today; a leading non-digit
// run of up to five characters is cut off). The empty text on failure (logged). With db the
// count and the tests run on that connection (inside its transaction), else on gDbAdo.
QString GetOrderCode(int orderType, const QString &prefix, const QString &pattern, const QString &date = QString(),
                     DbAdo *db = nullptr);

// The same for a row of any table with a code column and a date column; the test is a
// row of the table with that code.
QString GetOrderCodeEx(const QString &table, const QString &codeColumn, const QString &prefix,
                       const QString &pattern, const QString &date, const QString &dateColumn);

// Raises (direction 1) or lowers (any other) the TP_OrderCode counter of the bill type;
// only counters above 0 change. False when the statement failed (logged).
bool UpdateOrderCodeCounter(int orderType, int direction);

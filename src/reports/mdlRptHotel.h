#pragma once
// The front desk's analyses: room figures by guest source and room group with the counters
// of the printed report, the rankings of items and payment modes, and the year comparison.
//
// Each run empties its own rows of the report tables (its session key), fills them with
// grouped INSERT ... SELECT statements and adds its total rows, all in one transaction; a
// failure leaves the tables, the result set and the grid as they were. Periods are
// half-open: [start, end).

#include "Recordset.h"
#include "ReportSheet.h"

#include <QDateTime>
#include <QString>

class DbAdo;
class FlexGrid;

// What a front-desk analysis runs with.
struct HotelRptRun
{
    DbAdo *db = nullptr;   // the account connection (gDbAdo when null)
    QString sessionKey;    // whose rows of the report tables this run owns
    QDateTime start;       // first instant of the period
    QDateTime end;         // first instant after the period
    QString condition;     // the report window's filter over the analysed table, or empty
};

// Room statistics: rows of Anly_Hotel_BKLY (by guest source, shown) and Anly_Hotel_FJLX (by
// room group, then the hourly room and extra bed items), each with its "合计" row, and the
// counters of the printed report in parms (a new dictionary). Occupancy is a percentage of
// rooms × days; no room or no day gives 0. Only bills of rooms count, not hand tags.
bool AnlyHotel(RecordsetPtr &rs, FlexGrid *grid, ReportParams &parms, const HotelRptRun &run, QString *error = nullptr);

// Rankings: items sold on settled bills into Anly_Hotel_PHB_I and payment modes into
// Anly_Hotel_PHB_O with its "合计" row; the grid shows the payment modes.
bool AnlyHotelPHB(RecordsetPtr &rs, FlexGrid *grid, const HotelRptRun &run, QString *error = nullptr);

// Year comparison: the twelve months of the year of run.start (the present year when it is
// not set) beside the same months of the year before, in Anly_Hotel_Year.
bool AnlyHotelYear(RecordsetPtr &rs, FlexGrid *grid, const HotelRptRun &run, QString *error = nullptr);

// The pieces the analyses share, also used by the tests to state expectations.
namespace RptHotel
{
// Whole days of [start, end), a part day counting whole; 0 when end is not after start.
int PeriodDays(const QDateTime &start, const QDateTime &end);
// The condition joined to a WHERE clause: empty stays empty; otherwise " And " is put in
// front unless it already begins with the word "and" (any case). The text keeps its case.
QString ConditionPart(const QString &condition);
}

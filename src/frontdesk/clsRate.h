#pragma once
// Timed fees of the front desk: room lines by the day, by the hour or by a time-of-day rate
// type, and technician services by clocks. The rules are plain functions of the start, the
// moment charged and the charging options, so they are tested without a clock or database;
// UpdateHotelPrice and UpdateTimedPrice apply them to a guest bill's lines.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class DbAdo;
class Recordset;

// The charging options txtJF0..8 and chkJF0..3 of the account set.
struct JFOptions
{
    QString txtJF[9] = {"06:00", "12:00", "18:00", "30", "1", "6", "00:00", "5", "0"};
    int chkJF[4] = {0, 0, 0, 0};
    // The options loaded at login (gParmSet).
    static JFOptions Loaded();
    int Grace() const;      // txtJF3: minutes added to the check-out times
    int HourGrace() const;  // txtJF7: grace minutes of hour charging and timed services
    int MinUnits() const;   // txtJF4: the fewest units of a timed service
};

// Minutes of day of an "hh:mm" text (a part that is not a number counts 0).
int MinutesOfDay(const QString &hhmm);
// Seconds since midnight of the "hh:mm:ss" at the end of a date-time text.
int GetTimeSeconds(const QString &text);
// Seconds as "hh:mm:ss", hours not reduced modulo 24 (86400 gives "24:00:00").
QString FormatSeconds(double seconds);

// Days charged for a room from start to now by the day rule.
double DayRuleDays(const QDateTime &start, const QDateTime &now, const JFOptions &o);
// Hours charged from begin to end with the grace minutes; at least 1.
double GetDiffHour(const QDateTime &begin, const QDateTime &end, int graceMinutes);
// Units of a timed service from start to now; 0 for a start still in the future.
int TimedUnits(const QDateTime &start, const QDateTime &now, int unitMinutes, int graceMinutes, int minUnits);

class clsRate
{
public:
    int ID = 0;
    QString Code;
    QString name;
    double Price = 0;
    int JFUnit = 0;
    int JFPiece = 0;
    int JFType = 0;
    double Price0 = 0;
    double Price1 = 0;
    double Price2 = 0;
    double Price3 = 0;
    int PointTimeA = 0;
    int PointTimeB = 0;
    int PointTimeC = 0;
    int PointTimeBegin = 0;
    int PointTimeEnd = 0;
    QString Remark;

    // The fee from begin to end by the tiers, day by day; Remark describes the pieces.
    double GetSumPrice(const QDateTime &begin, const QDateTime &end);
    // Hours of a span inside one day, raised to whole pieces of JFPiece minutes.
    double GetDiffHourEx(int lPointS, int lPointE);

private:
    double CalcDayRatePrice(int startSeconds, int endSeconds);
    double CalcRateTier(int boundary, bool &done);
};
using clsRatePtr = std::shared_ptr<clsRate>;

// The run's rate types: the default "缺省计费" (ID 0) first, then YL_RateList by OrderNo.
// Filled once; a later call leaves the cache as it is.
bool InitRateList(DbAdo &db);
const std::vector<clsRatePtr> &RateList();
clsRatePtr RateByID(int id);
void ResetRateList();

// Minutes of one clock of a timed service: the run's HourMinutes, 60 when below 1.
int TimedUnitMinutes();

// The fee of one running timed line as of now: the columns of Hotel_XFMX to store and their
// values. A room line (ID, XFDate, HourJF, RateType, Price) is charged by the day rule, by the
// hour or by its rate type; a timed service (ID, XFDate, Price) by the started clocks. False
// when the line is left as it is (no start date, charged neither by day nor by hour).
struct TimedLineFee
{
    QStringList Columns;
    QVariantList Values;
    QString SetList() const;  // "Amount=?, SumP=?, ..."
};
bool RoomLineFeeAt(Recordset &rs, const QDateTime &now, const JFOptions &o, TimedLineFee &fee);
bool ServiceLineFeeAt(Recordset &rs, const QDateTime &now, const JFOptions &o, int unitMinutes, TimedLineFee &fee);

// Recompute the running room-fee lines / timed service lines of a bill as of now, each line
// by its id, in one transaction. False with *error when nothing was changed.
bool UpdateHotelPrice(DbAdo &db, const QString &billCode, const JFOptions &o, QString *error = nullptr);
bool UpdateTimedPrice(DbAdo &db, const QString &billCode, const JFOptions &o, int unitMinutes,
                      QString *error = nullptr);

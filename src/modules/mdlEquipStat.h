#pragma once
// Availability figures of the equipment register, one row of Equip_TJD per equipment and
// month, rolled up into its quarter (Equip_TJS) and year (Equip_TJY) rows.
//
// A month is the window [first day 00:00, first day of the next month 00:00): a document
// dated on the last day at any time belongs to that month. Day counts are calendar days
// with both ends counted; an interval clipped to the month never counts below 0 (a job
// whose end lies before its start adds nothing).
//
// Keys (any letter case): "whdays" intact days (the intact base less repair days; the
// repair days of jobs that began while the equipment was lent out go to XCGZDays),
// "ckdays" lending days, "sydays" use days, "yzhours" running hours of the month,
// "xclydays" running records of the month, "ljyzhours" running hours of all records but
// one (answer only). Any other key counts 0 and stores nothing.

#include <QDateTime>
#include <QString>

#include <functional>

class DbAdo;

struct EquipBaseDays
{
    int ZDDays = 22;            // scheduled days per month
    int WHDays = 22;            // intact days per month
    bool UseZRDaysLY = false;   // scheduled base = natural days (and no lending cap)
    bool UseZRDaysWH = false;   // intact base = natural days
    int Scheduled(int year, int month) const;
    int Intact(int year, int month) const;
};

// The base days of the loaded business options.
EquipBaseDays EquipBaseDaysFromParms();

// Quarter 1..4 of a month, 0 outside 1..12.
int MonthToSeason(int month);

// Calendar days from the date of s to the date of e, both counted; 0 when e lies before s.
int EquipDayCount(const QDateTime &s, const QDateTime &e);

// The movement type ("借出", "还入", ...) of the equipment's newest lending record at or
// before the moment; "还入" when there is none.
QString GetSBIOState(DbAdo &db, int objId, const QDateTime &at);

// Counts one figure of one equipment's month, stores it and its derived figures and rolls
// them up, all in one transaction. Returns the figure; *ok false (logged) when the database
// refused, with nothing written.
double CalcEquipTJByID(DbAdo &db, const QString &key, int objId, int year, int month, int leaveOut,
                       const EquipBaseDays &base, bool *ok = nullptr);
double CalcEquipTJByID(DbAdo &db, const QString &key, int objId, int year, int month, int leaveOut,
                       bool *ok = nullptr);

// Recomputes the month row's figures that derive from the key's column and rolls them up;
// input is the on-site fault days for "whdays". False when a statement failed.
bool UpdateEquipTJDays(DbAdo &db, int objId, int year, int season, int month, const QString &key, double input);

// Rolls one month column up into the quarter and year rows (creating them), with the
// scheduled and intact totals. False when a statement failed.
bool CalcEquipTJSum(DbAdo &db, int objId, int year, int season, int month, double monthValue,
                    const QString &column);

// Prepares a month for the whole register: missing month rows get their base days, the
// intact days of every equipment are rolled up and its on-site fault days set to 0. One
// transaction; progress (0..100) after each equipment. False (logged, nothing written)
// when the month is outside 1..12 or the database refused.
bool CalcEquipTJ(DbAdo &db, int year, int month, const QString &condition, const EquipBaseDays &base,
                 const std::function<void(int)> &progress = {});

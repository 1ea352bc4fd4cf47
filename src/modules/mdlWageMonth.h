#pragma once
// Wage months of a wage set (GZ_GZZT) and their wage rows (GZ_GZDetail), one row per
// member employee of the set (GZ_ZTRYB). Every command is one transaction; a closed month
// (IsJZ) cannot be deleted.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class DbAdo;

struct WageMonth
{
    int ID = 0;
    int ZTID = 0;
    QString Name;
    QDate GZDate;
    int GZYear = 0;
    int GZMonth = 0;
    int GZDays = 0;
    double QQDays = 0;
    bool IsJZ = false;
};

// "2013年1月".
QString WageMonthName(int year, int month);

// The wage sets (ID, Name) in list order.
QList<QPair<int, QString>> WageSets(DbAdo &db);
// The months of a wage set, oldest first.
QList<WageMonth> WageMonths(DbAdo &db, int ztId);

// Adds a month with one wage row per member; *error "帐套 已经存在,请重新输入!" for a
// second month of the same set, year and month. The new month's ID in *newId.
bool AddWageMonth(DbAdo &db, int ztId, int year, int month, const QDate &today, int *newId, QString *error);

// Rebuilds the wage rows of a month from the set's members (its wage values are gone).
bool InitGZZTInfo(DbAdo &db, int gzztId, int ztId);

// Members of the set that exist as employees, and wage rows of the month whose employee
// exists.
QPair<int, int> WageMonthCounts(DbAdo &db, int gzztId, int ztId);
// Gives every member without a wage row in the month one; the number added.
int AddMissingWageRows(DbAdo &db, int gzztId, int ztId, bool *ok = nullptr);

// Deletes a month and its wage rows together; refused for a closed month or one that is
// gone, with *error saying why.
bool DeleteWageMonth(DbAdo &db, int gzztId, QString *error);

// Stores the absence days typed for a month: a number from 0 to the month's days, else
// *error names the field.
bool SetWageAbsenceDays(DbAdo &db, int gzztId, const QString &typed, QString *error);

// Closes (true) or reopens a month.
bool SetWageMonthClosed(DbAdo &db, int gzztId, bool closed, QString *error);

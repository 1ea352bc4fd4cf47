/*
 * Creates, lists, refills, closes and deletes the months of a wage set, giving each month wage
 * rows for the set's members. AddWageMonth, InitGZZTInfo and AddMissingWageRows share AppendRows,
 * which opens no transaction of its own, so each opens a DbTransaction first and commits only once
 * the rows are in. Commands that change data log a failed statement, and those with an error
 * argument get the user's text through Fail. Closing a month only sets IsJZ, which DeleteWageMonth
 * then tests.
 */
#include "mdlWageMonth.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "NumberInput.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlSystemFunc.h"

namespace
{
void Log(DbAdo &db, const QString &proc)
{
    WriteErrLog(QStringLiteral("dlgWzdGZ"), proc, QString(), db.LastError());
}

// Gives false in every case, so a caller can log, fill the message and leave in one return
// statement; error may be null.
bool Fail(DbAdo &db, const QString &proc, QString *error)
{
    Log(db, proc);
    if (error)
        *error = UserDbMessage(db);
    return false;
}

// Appends the wage rows of the members that have none in the month; -1 on failure.
int AppendRows(DbAdo &db, int gzztId, int ztId)
{
    // Members that already have a row are skipped, so their wage values stay as they are. The
    // parameters follow the question marks: the set first, then the month.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Z.EmpID From GZ_ZTRYB Z Where Z.ZTID=? And Not Exists (Select 1 From GZ_GZDetail G "
                       "Where G.ObjID=? And G.EmpID=Z.EmpID) Order By Z.ID"),
        {ztId, gzztId});
    if (!rs)
        return -1;
    bool ok = false;
    // The ID is fetched once and counted up locally: a first ID of 120 with three missing members
    // gives 120, 121 and 122.
    int id = GetNewID(db, QStringLiteral("GZ_GZDetail"), QString(), &ok);
    if (!ok)
        return -1;
    int added = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        // Rows inserted before a failure are not removed here; the caller must leave its
        // transaction uncommitted when it gets -1.
        if (!db.ExecuteSqlParams(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID) Values (?, ?, ?)"),
                                 {id++, gzztId, rs->Value(0).toInt()}))
            return -1;
        ++added;
    }
    return added;
}

// Reads the first column of the first row as a whole number, so it serves for a plain column such
// as GZDays as well as for Count(*). A failed query and an empty result both give 0.
int CountOf(DbAdo &db, const QString &sql, int id)
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {id});
    return rs && !rs->Eof() ? int(Vb::Val(rs->Fields(0).Text())) : 0;
}
}  // namespace

QString WageMonthName(int year, int month)
{
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

QList<QPair<int, QString>> WageSets(DbAdo &db)
{
    QList<QPair<int, QString>> sets;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Name From GZ_ZTB Order By OrderNo, ID"));
    // A failed read ends the loop at once and gives an empty list, the same answer as no wage
    // sets.
    for (; rs && !rs->Eof(); rs->MoveNext())
        sets.append({rs->Value(0).toInt(), rs->Value(1).toString()});
    return sets;
}

QList<WageMonth> WageMonths(DbAdo &db, int ztId)
{
    QList<WageMonth> list;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID, ZTID, Name, GZDate, GZYear, GZMonth, GZDays, QQDays, IsJZ From GZ_GZZT Where "
                       "ZTID=? Order By GZYear, GZMonth, ID"),
        {ztId});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        WageMonth m;
        m.ID = rs->Value(0).toInt();
        m.ZTID = rs->Value(1).toInt();
        m.Name = rs->Value(2).toString();
        m.GZDate = rs->Value(3).toDateTime().date();
        m.GZYear = rs->Value(4).toInt();
        m.GZMonth = rs->Value(5).toInt();
        m.GZDays = rs->Value(6).toInt();
        m.QQDays = rs->Value(7).toDouble();
        // A nonzero number counts as closed, not just the 1 that SetWageMonthClosed writes.
        m.IsJZ = Vb::Val(rs->Fields(8).Text()) != 0;
        list.append(m);
    }
    return list;
}

bool InitGZZTInfo(DbAdo &db, int gzztId, int ztId)
{
    DbTransaction tx(db);
    // The old rows must go first, because AppendRows passes over members that still have one. The
    // chain stops at the first failure, so Commit runs only after both steps succeeded.
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {gzztId}) ||
        AppendRows(db, gzztId, ztId) < 0 || !tx.Commit()) {
        Log(db, QStringLiteral("InitGZZTInfo"));
        return false;
    }
    return true;
}

bool AddWageMonth(DbAdo &db, int ztId, int year, int month, const QDate &today, int *newId, QString *error)
{
    // Checked before the database is touched. When both values are wrong, as with month 13 of
    // 1800, the message is the one for the month.
    if (month < 1 || month > 12 || year < 1900 || year > 9999) {
        if (error)
            *error = month < 1 || month > 12 ? QStringLiteral("月份无效。") : QStringLiteral("年份无效。");
        return false;
    }
    DbTransaction tx(db);
    RecordsetPtr dup = db.OpenRecordsetParams(
        QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And GZYear=? And GZMonth=?"), {ztId, year, month});
    // A failed query must not pass for "no such month", so it is told apart from an empty result.
    if (!dup)
        return Fail(db, QStringLiteral("ProcOpenFile"), error);
    if (!dup->Eof()) {
        if (error)
            *error = QStringLiteral("帐套") + QStringLiteral(" 已经存在,请重新输入!");
        return false;
    }
    bool ok = false;
    const int id = GetNewID(db, QStringLiteral("GZ_GZZT"), QString(), &ok);
    // GZDate takes the caller's today at midnight, not a day of the wage month. The literal zeros
    // start the month with no absence days, open and with IsDft off.
    if (!ok || !db.ExecuteSqlParams(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, Name, GZDate, GZYear, GZMonth, "
                                                   "GZDays, QQDays, IsJZ, IsDft) Values (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                                    {id, ztId, WageMonthName(year, month), QDateTime(today, QTime(0, 0)), year,
                                     month, GetDaysOfMonth(year, month)}) ||
        AppendRows(db, id, ztId) < 0 || !tx.Commit())
        return Fail(db, QStringLiteral("ProcOpenFile"), error);
    // Set only after the commit, so the caller gets no ID for a month that was not stored.
    if (newId)
        *newId = id;
    return true;
}

QPair<int, int> WageMonthCounts(DbAdo &db, int gzztId, int ztId)
{
    // The first count depends on the set alone and the second on the month alone: 12 members of
    // whom 10 have wage rows give {12, 10}.
    const int s = CountOf(db, QStringLiteral("Select Count(*) From RS_Employee Inner Join GZ_ZTRYB On RS_Employee.ID = "
                                             "GZ_ZTRYB.EmpID Where ZTID=?"),
                          ztId);
    const int m = CountOf(db, QStringLiteral("Select Count(*) From RS_Employee Inner Join GZ_GZDetail On RS_Employee.ID = "
                                             "GZ_GZDetail.EmpID Where ObjID=?"),
                          gzztId);
    return {s, m};
}

int AddMissingWageRows(DbAdo &db, int gzztId, int ztId, bool *ok)
{
    DbTransaction tx(db);
    // Wage rows that never received a key are left-overs of an interrupted add.
    int added = db.ExecuteSqlParams(QStringLiteral("Delete From GZ_GZDetail Where ID=0"), {}) ? AppendRows(db, gzztId, ztId)
                                                                                              : -1;
    if (added < 0 || !tx.Commit()) {
        Log(db, QStringLiteral("ProcOpenFile"));
        added = -1;
    }
    // The return value is 0 both for a failure and for nothing to add; only ok tells them apart.
    if (ok)
        *ok = added >= 0;
    return added < 0 ? 0 : added;
}

bool DeleteWageMonth(DbAdo &db, int gzztId, QString *error)
{
    DbTransaction tx(db);
    // The month is claimed first: only an open month still in the table is deleted.
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From GZ_GZZT Where ID=? And (IsJZ Is Null Or IsJZ=0)"), {gzztId}))
        return Fail(db, QStringLiteral("ProcOpenFile"), error);
    // No row deleted means the month is closed or gone. The transaction is ended first, then a
    // lookup by ID alone decides which message applies.
    if (db.RowsAffected() != 1) {
        tx.Rollback();
        const bool exists = CountOf(db, QStringLiteral("Select Count(*) From GZ_GZZT Where ID=?"), gzztId) > 0;
        if (error)
            *error = exists ? QStringLiteral("该月份已结账，不能删除。") : QStringLiteral("该月份已被删除。");
        return false;
    }
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {gzztId}) || !tx.Commit())
        return Fail(db, QStringLiteral("ProcOpenFile"), error);
    return true;
}

bool SetWageAbsenceDays(DbAdo &db, int gzztId, const QString &typed, QString *error)
{
    const int days = CountOf(db, QStringLiteral("Select GZDays From GZ_GZZT Where ID=?"), gzztId);
    QString message;
    // A month with GZDays 30 takes 0 to 30. When GZDays is 0 or the month is not found the limit
    // is 31, and a missing month is then caught by the row count after the update.
    const std::optional<double> v = TakeNumberInput(typed, QStringLiteral("缺勤天数"), &message, 0, days > 0 ? days : 31);
    if (!v) {
        if (error)
            *error = message;
        return false;
    }
    if (!db.ExecuteSqlParams(QStringLiteral("Update GZ_GZZT Set QQDays=? Where ID=?"), {*v, gzztId}))
        return Fail(db, QStringLiteral("grdPage_AfterEdit"), error);
    if (db.RowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("该月份已被删除。");
        return false;
    }
    return true;
}

bool SetWageMonthClosed(DbAdo &db, int gzztId, bool closed, QString *error)
{
    if (!db.ExecuteSqlParams(QStringLiteral("Update GZ_GZZT Set IsJZ=? Where ID=?"), {closed ? 1 : 0, gzztId}))
        return Fail(db, QStringLiteral("tbrTop_ButtonClick"), error);
    // The ID is the sole condition of the update, so no row hit is reported as a deleted month.
    if (db.RowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("该月份已被删除。");
        return false;
    }
    return true;
}

/*
 * Keeps the states and dates of repair and inspection plans in step with the calendar, the running
 * hours and the work done. Plan names pass through EquipPlanTable, and its fixed results are what
 * gets joined into the SQL text. UpdatJHAllByID moves a plan's dates on and then lets
 * UndateJHState work out the state from the new row, while UpdateJHStateAll goes through a whole
 * table by date. UpdateEquipMentBY works apart from the plans and marks running records with the
 * repair's document number.
 */
#include "mdlEquipPlan.h"

#include "Clock.h"
#include "DbAdo.h"
#include "VbRuntime.h"
#include "MainWindowService.h"
#include "StoredValue.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "mdlEquipStat.h"
#include "mdlFile.h"
#include "mdlRpt.h"

namespace
{
const QString kLog = QStringLiteral("mdlRpt");

// Month and year steps stay within the target month: 31 January plus one month is the last day of
// February. Callers read an invalid result as "no next date".
QDateTime StepOn(const QDateTime &from, const QString &unit, int n)
{
    if (unit == QStringLiteral("年"))
        return from.addYears(n);
    if (unit == QStringLiteral("月"))
        return from.addMonths(n);
    if (unit == QStringLiteral("日"))
        return from.addDays(n);
    if (unit == QStringLiteral("小时"))
        return from.addSecs(qint64(n) * 3600);
    return QDateTime();  // a unit without a date step (kilometres)
}

// Returns false in every case, so it can end a return statement or stand after "||" behind a
// failed call.
bool Fail(DbAdo &db, const char *proc)
{
    WriteErrLog(kLog, QString::fromLatin1(proc), QString(), db.LastError());
    return false;
}
}  // namespace

// Table names cannot be bound as SQL parameters, so the callers join this result into their
// statements. Returning fixed names, and nothing for others, keeps foreign text out of the SQL. A
// name already converted comes back unchanged.
QString EquipPlanTable(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("equip_wxjh"))
        return QStringLiteral("Equip_WXJH");
    if (n == QLatin1String("equip_jyjh"))
        return QStringLiteral("Equip_JYJH");
    return QString();
}

int EquipPlanDayState(const QDate &today, const QDate &next)
{
    const qint64 d = today.daysTo(next);
    // The tests run from far to near: 31 days ahead gives 6, 30 and 2 days give 5, 1 day gives 4,
    // today gives 3, and yesterday (-1) gives 2.
    return d > 30 ? 6 : d >= 2 ? 5 : d == 1 ? 4 : d == 0 ? 3 : 2;
}

double GetEquipRunHours(DbAdo &db, const QString &table, int equipId)
{
    const bool repair = EquipPlanTable(table) == QLatin1String("Equip_WXJH");
    RecordsetPtr last = db.OpenRecordsetParams(
        repair ? QStringLiteral("Select Max(WXDate) From Equip_WX Where ObjID=?")
               : QStringLiteral("Select Max(JYDate) From v_Equip_JYJLD Where ObjID=?"),
        {equipId});
    // Used when there is no earlier repair or inspection, so that all running records since 1900
    // count. Max over no rows still returns one row holding Null, which is why the date is tested
    // and not just Eof.
    QDateTime since(QDate(1900, 1, 1), QTime(0, 0));
    if (last && !last->Eof() && last->Value(0).toDateTime().isValid())
        since = last->Value(0).toDateTime();
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID=? And DateN>=?"),
                                             {equipId, since});
    // A failed query gives 0 hours, the same as no running records.
    return rs && !rs->Eof() ? Vb::Val(rs->Fields(0).Text()) : 0;
}

bool UndateJHState(DbAdo &db, const QString &name, int planId, const QDate &today)
{
    const QString table = EquipPlanTable(name);
    if (table.isEmpty())
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select JHState, ObjID, JHType, Period, DateN From ") + table + QStringLiteral(" Where ID=?"), {planId});
    if (!rs)
        return Fail(db, "UndateJHState");
    // A plan that is missing or ended needs no update, so this counts as success.
    if (rs->Eof() || rs->Value(0).toInt() == 0)
        return true;
    int state = rs->Value(0).toInt();
    const int type = rs->Value(2).toInt();
    if (type == 0) {
        const QDateTime next = rs->Value(4).toDateTime();
        // Without a next date there is nothing to measure, and the stored state stays.
        if (!next.isValid())
            return true;
        state = EquipPlanDayState(today, next.date());
    } else if (type == 1) {
        // The limit itself is not yet due: with a period of 500, 500 hours give 1 and 500.5 hours
        // give 7.
        state = GetEquipRunHours(db, table, rs->Value(1).toInt()) > rs->Value(3).toDouble() ? 7 : 1;
    } else {
        return true;
    }
    // State 0 is excluded again in the statement, so a plan ended since the read above stays
    // ended.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set JHState=? Where ID=? And JHState<>0"),
                             {state, planId}))
        return Fail(db, "UndateJHState");
    return true;
}

bool UpdatJHAllByID(DbAdo &db, const QString &name, const QDateTime &done, int planId, const QDate &today)
{
    const QString table = EquipPlanTable(name);
    // A wrong name or an invalid date returns false without a log entry, unlike the database
    // failures below.
    if (table.isEmpty() || !done.isValid())
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select JHState, JHType, Period, PeriodUnit From ") + table + QStringLiteral(" Where ID=?"), {planId});
    if (!rs)
        return Fail(db, "UpdatJHAllByID");
    if (rs->Eof() || rs->Value(0).toInt() == 0)
        return true;
    // Plans of other types have no calendar step, so their dates stay and just the state is
    // recomputed.
    if (rs->Value(1).toInt() == 0) {
        const QString unit = rs->Value(3).toString().trimmed();
        const double period = rs->Value(2).toDouble();
        // The period is rounded to whole steps, so 2.6 months become 3. The bounds come before the
        // cast because converting a double outside the int range is undefined.
        const QDateTime next = StepOn(done, unit, int(qBound(-1e9, Vb::Round(period), 1e9)));
        // A date the plan cannot keep is refused with its reason, the plan left as it was.
        if (const QString why = next.isValid() ? StoredValueRefusal(next) : QString(); !why.isEmpty()) {
            // Stored as the last error because Fail logs it from there, and callers such as the
            // document save read the reason from there too.
            db.SetLastError(QStringLiteral("计划的周期【%1%2】算出的下次日期：%3，请改正计划的周期！")
                                .arg(rs->Value(2).toString(), unit, why));
            return Fail(db, "UpdatJHAllByID");
        }
        // A unit without a date step leaves both dates as they were and still goes on to the
        // state.
        if (next.isValid() &&
            !db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set DateL=?, DateN=? Where ID=?"),
                                 {done, next, planId}))
            return Fail(db, "UpdatJHAllByID");
    }
    // Must follow the update above: it reads the row again and judges the state by the new DateN.
    return UndateJHState(db, table, planId, today);
}

bool UpdateJHStateAll(DbAdo &db, const QString &name, const QDate &today, const std::function<void(int)> &progress)
{
    const QString table = EquipPlanTable(name);
    if (table.isEmpty())
        return false;
    // Covers the whole loop, so a failure halfway returns before the commit.
    DbTransaction tx(db);
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, DateN From ") + table +
                                       QStringLiteral(" Where JHState<>0 And DateN Is Not Null Order By ID"));
    if (!rs)
        return Fail(db, "UpdateJHStateAll");
    const int n = rs->RecordCount();
    for (int done = 0; !rs->Eof(); rs->MoveNext(), ++done) {
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set JHState=? Where ID=? And JHState<>0"),
                                 {EquipPlanDayState(today, rs->Value(1).toDateTime().date()), rs->Value(0)}))
            return Fail(db, "UpdateJHStateAll");
        // With three plans the reported values are 33, 67 and 100.
        if (progress)
            progress(int(Vb::Round(double(done + 1) * 100.0 / n)));
    }
    return tx.Commit() || Fail(db, "UpdateJHStateAll");
}

bool UpdateEquipMentBY(DbAdo &db, bool byRepair, int equipId, QString docNo, QString level, const QDate &day)
{
    const QDateTime from(day, QTime(0, 0));
    // The day is a half-open range from midnight to the next midnight, so records with any time of
    // day fall into it.
    const QDateTime to = from.addDays(1);
    // A repair that has no end date yet arrives here with an invalid day, and this must not fail
    // the save.
    if (!day.isValid())
        return true;
    // The arguments docNo and level are replaced here. With several repairs on the day, the
    // earliest by date and then by ID supplies them.
    if (byRepair) {
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select BillCode, BYType From Equip_WX Where ObjID=? And WXDate>=? And WXDate<? Order By WXDate, ID"),
            {equipId, from, to});
        if (!rs)
            return Fail(db, "UpdateEquipMentBY");
        if (rs->Eof())
            return true;
        docNo = Vb::CStr(rs->Value(0));
        level = Vb::CStr(rs->Value(1));
    }
    // An empty document number would clear every unmarked record: nothing to clear or mark.
    if (docNo.isEmpty())
        return true;
    // Clears this document's marks on all days and in both columns, so a repair whose date or
    // level was changed leaves no old mark behind.
    for (const char *col : {"BY1", "BY2"})
        if (!db.ExecuteSqlParams(QStringLiteral("Update Equip_YX Set %1='' Where ObjID=? And %1=?").arg(QLatin1String(col)),
                                 {equipId, docNo}))
            return Fail(db, "UpdateEquipMentBY");
    // Any other level yields no column: the old marks are gone by now and no new one is set.
    const QString col = level == QStringLiteral("一保") ? QStringLiteral("BY1")
                        : level == QStringLiteral("二保") ? QStringLiteral("BY2")
                                                           : QString();
    if (col.isEmpty())
        return true;
    return db.ExecuteSqlParams(QStringLiteral("Update Equip_YX Set %1=? Where ObjID=? And DateL>=? And DateL<?").arg(col),
                               {docNo, equipId, from, to})
           || Fail(db, "UpdateEquipMentBY");
}

void RegisterEquipPlans()
{
    gOpeners().modules.UpdatePlanStates = [](const QString &table) {
        if (!gDbAdo)
            return;
        Progress::On(QStringLiteral("开始更新计划ID"));
        // The new states must be written before the reminders are counted below. The result is not
        // tested here, so the count and the closing of the progress bar follow in either case.
        UpdateJHStateAll(*gDbAdo, table, Clock::Now().date(), [](int v) { Progress::Value(v); });
        // The reminders of the equipment branch follow the new states.
        CountRemindRows(0, QStringLiteral("38"));
        Progress::Off();
    };
    gOpeners().modules.PrepareEquipMonth = [](int year, int month, const QString &condition) {
        // The base days are read on each call, so a changed parameter takes effect without
        // registering again.
        return gDbAdo && CalcEquipTJ(*gDbAdo, year, month, condition, EquipBaseDaysFromParms());
    };
}

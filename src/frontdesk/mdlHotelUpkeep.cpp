/*
 * Keeps place states and running clocks in step with the time. One pass turns due reservations
 * into reserved places and drops expired ones, another stops technician lines whose booked minutes
 * are used up, and StopLineTiming stops a single line at its present fee. Each of the three works
 * in its own transaction from one reading of the clock, and commits only after its last step.
 * Updates repeat the expected state in their Where clause, so a row another till changed first is
 * left alone.
 */
#include "mdlHotelUpkeep.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "clsMtl.h"
#include "clsRate.h"
#include "mdlFile.h"
#include "mdlHotel.h"

namespace
{
const QString kModule = QStringLiteral("mdlHotel");

// Logs the raw text with its statement, while the caller gets the UserDbMessage form, if it passed
// an error pointer. The result is always false, so a bool function can return the call directly.
bool Fail(const QString &proc, const QString &sql, const QString &text, QString *error)
{
    WriteErrLog(kModule, proc, sql, text);
    if (error)
        *error = UserDbMessage(text);
    return false;
}
}

// Place states are 0 free, 1 occupied and 2 reserved here. Free places are reserved first, then
// expired reservations are removed, then their places are released. An occupied place is touched
// by none of these steps.
bool UpdateHotelOrder(DbAdo &db, const QString &placeTable, QString *error)
{
    const QString proc = QStringLiteral("UpdateHotelOrder");
    const std::optional<SqlName> table = SqlName::Make(placeTable);
    if (!table)
        return Fail(proc, placeTable, QStringLiteral("表名无效"), error);
    // One reading serves every comparison, so a reservation cannot count as in force in one query
    // and be judged by a later time in the next.
    const QDateTime now = Clock::Now();
    DbTransaction tx(db);
    if (!tx.IsActive())
        return Fail(proc, QString(), db.LastError(), error);

    // Reservations in force over a free place: the place becomes reserved for it.
    QString sql = QStringLiteral("Select O.Code, O.BillCode From Hotel_Order O Inner Join Hotel H On O.Code = H.Code "
                                 "Where H.State = 0 And O.BeginDate <= ? And O.RemainTimes >= ? Order By O.ID");
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {now, now});
    if (!rs)
        return Fail(proc, sql, db.LastError(), error);
    for (; !rs->Eof(); rs->MoveNext()) {
        // State=0 is tested again because two reservations in force can name the same place: the
        // one with the lower ID takes it, and the update for the second matches no row, which is
        // not an error.
        sql = QStringLiteral("Update ") + table->text() + QStringLiteral(" Set BillCode=?, State=2 Where Code=? And State=0");
        if (!db.ExecuteSqlParams(sql, {rs->Fields(1).Value(), rs->Fields(0).Value()}))
            return Fail(proc, sql, db.LastError(), error);
    }

    // Expired self-cancelling reservations go; their reserved place is free again unless
    // another reservation still holds it.
    sql = QStringLiteral("Select O.Code From Hotel_Order O Inner Join Hotel H On O.Code = H.Code "
                         "Where O.RemainTimes <= ? And O.AutoCancel = 1 And H.State = 2 Order By O.ID");
    rs = db.OpenRecordsetParams(sql, {now});
    if (!rs)
        return Fail(proc, sql, db.LastError(), error);
    // The codes are collected before the delete, since afterwards the join could no longer find
    // them.
    QStringList freed;
    for (; !rs->Eof(); rs->MoveNext())
        freed << rs->Fields(0).Text();
    sql = QStringLiteral("Delete From Hotel_Order Where RemainTimes <= ? And AutoCancel = 1");
    if (!db.ExecuteSqlParams(sql, {now}))
        return Fail(proc, sql, db.LastError(), error);
    // Must follow the delete: FreeReservedPlace keeps a place reserved while any Hotel_Order row
    // names it, so the expired row itself would block the release. A code listed twice does no
    // harm, as the second update finds State already 0.
    for (const QString &code : freed)
        if (!FreeReservedPlace(db, table->text(), code))
            return Fail(proc, QStringLiteral("FreeReservedPlace"), db.LastError(), error);
    if (!tx.Commit())
        return Fail(proc, QString(), db.LastError(), error);
    return true;
}

// True means the statement ran, not that a place was freed; a place that is not reserved, or still
// has a reservation, stays as it is. An invalid table name gives false without touching the
// database. It opens no transaction of its own, so it joins the caller's.
bool FreeReservedPlace(DbAdo &db, const QString &placeTable, const QString &placeCode)
{
    const std::optional<SqlName> table = SqlName::Make(placeTable);
    if (!table)
        return false;
    return db.ExecuteSqlParams(QStringLiteral("Update ") + table->text() +
                                   QStringLiteral(" Set BillCode=NULL, State=0 Where Code=? And State=2 And Not Exists "
                                                  "(Select 1 From Hotel_Order O Where O.Code=?)"),
                               {placeCode, placeCode});
}

// Returns the number of lines stopped, 0 when none were due, or -1 on failure with the reason in
// *error.
int UpdateJSStateAll(DbAdo &db, int unitMinutes, QString *error)
{
    const QString proc = QStringLiteral("UpdateJSStateAll");
    auto failed = [&](const QString &sql, const QString &text) {
        Fail(proc, sql, text, error);
        return -1;
    };
    // A missing or negative clock length falls back to 50 minutes; with 0, every line would count
    // as used up after its first minute.
    if (unitMinutes < 1)
        unitMinutes = 50;
    const QDateTime now = Clock::Now();
    DbTransaction tx(db);
    if (!tx.IsActive())
        return failed(QString(), db.LastError());
    // A null StopJS counts as still running, hence the Coalesce here and in the update.
    const QString sql = QStringLiteral("Select ID, XFDate, Amount, CodeEx From v_HotelXF "
                                       "Where MtlType=1 And Coalesce(StopJS,0)<>1 And RZState='正在消费' Order By ID");
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs)
        return failed(sql, db.LastError());
    int stopped = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        bool ok = false;
        const QDateTime start = Vb::CDate(rs->Fields(QStringLiteral("XFDate")).Value(), &ok);
        if (!ok)
            continue;  // a start that is no date: the line keeps running
        const qint64 elapsed = Vb::DateDiff(QStringLiteral("n"), start, now);
        // Amount is the number of clocks booked. With 2 clocks of 50 minutes, 100 minutes are
        // booked: at 100 elapsed the line still runs, at 101 it is stopped.
        const double booked = Vb::Val(rs->Fields(QStringLiteral("Amount")).Text()) * unitMinutes;
        if (double(elapsed) - booked <= 0)
            continue;
        const int id = int(Vb::Val(rs->Fields(QStringLiteral("ID")).Text()));
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where ID=? And Coalesce(StopJS,0)<>1"), {id}))
            return failed(sql, db.LastError());
        // Only the till whose update changed the row goes on to SetJSIdle, so a technician is not
        // set idle for a line someone else stopped, and the count stays exact.
        if (db.RowsAffected() != 1)
            continue;  // stopped meanwhile by a till
        if (!SetJSIdle(db, rs->Fields(QStringLiteral("CodeEx")).Text()))
            return failed(sql, db.LastError());
        ++stopped;
    }
    if (!tx.Commit())
        return failed(QString(), db.LastError());
    return stopped;
}

// Stopped is returned only after the commit. NotTiming covers a line that is gone or already
// stopped, NotTimed a kind of line that has no clock; neither sets *error. Unlike
// UpdateJSStateAll, unitMinutes is passed on without a fallback.
StopTimingResult StopLineTiming(DbAdo &db, int lineId, int unitMinutes, QString *error)
{
    const QString proc = QStringLiteral("ProcEditStopJS");
    auto failed = [&](const QString &sql, const QString &text) {
        Fail(proc, sql, text, error);
        return StopTimingResult::Failed;
    };
    const QDateTime now = Clock::Now();
    DbTransaction tx(db);
    if (!tx.IsActive())
        return failed(QString(), db.LastError());
    const QString sql = QStringLiteral("Select ID, BillCode, MtlType, IsRoom, CodeEx, XFDate, HourJF, RateType, Price, "
                                       "StopJS From Hotel_XFMX Where ID=?");
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {lineId});
    if (!rs)
        return failed(sql, db.LastError());
    if (rs->Eof() || Vb::Val(rs->Fields(QStringLiteral("StopJS")).Text()) == 1)
        return StopTimingResult::NotTiming;
    const int mtlType = int(Vb::Val(rs->Fields(QStringLiteral("MtlType")).Text()));
    const bool service = mtlType == clsMtl::mtService;
    if (!service && mtlType != clsMtl::mtRoom && mtlType != 6)
        return StopTimingResult::NotTimed;
    // The fee as it stands now is what the line keeps.
    const JFOptions o = JFOptions::Loaded();
    TimedLineFee fee;
    // Lines other than services are priced only when IsRoom is 1. When no fee comes back, the line
    // is still stopped but keeps its stored figures.
    const bool priced = service ? ServiceLineFeeAt(*rs, now, o, unitMinutes, fee)
                                : Vb::Val(rs->Fields(QStringLiteral("IsRoom")).Text()) == 1 && RoomLineFeeAt(*rs, now, o, fee);
    QString set = QStringLiteral("StopJS=1");
    QVariantList values;
    if (priced) {
        set += QStringLiteral(", ") + fee.SetList();
        values = fee.Values;
    }
    // The marks are positional: the fee's values fill the Set list, so the line ID for the Where
    // clause must come last.
    values << lineId;
    const QString claim = QStringLiteral("Update Hotel_XFMX Set ") + set + QStringLiteral(" Where ID=? And Coalesce(StopJS,0)<>1");
    if (!db.ExecuteSqlParams(claim, values))
        return failed(claim, db.LastError());
    if (db.RowsAffected() != 1)
        return StopTimingResult::NotTiming;  // another till stopped it first
    // The bill changed under every window that loaded this line: a later save of one of
    // them must not start the fee again.
    const QString raise = QStringLiteral("Update Hotel_BKKD Set Version=Coalesce(Version,0)+1 Where BillCode=?");
    if (!db.ExecuteSqlParams(raise, {rs->Fields(QStringLiteral("BillCode")).Text()}))
        return failed(raise, db.LastError());
    const QString technician = rs->Fields(QStringLiteral("CodeEx")).Text().trimmed();
    if (service && !technician.isEmpty() && !SetJSIdle(db, technician))
        return failed(QString(), db.LastError());
    QString why;
    // Runs after the line has its final fee, and before the commit, so a failure here also keeps
    // the stop from being committed.
    if (!CalcHotel(db, rs->Fields(QStringLiteral("BillCode")).Text(), nullptr, &why))
        return failed(QString(), why);
    if (!tx.Commit())
        return failed(QString(), db.LastError());
    return StopTimingResult::Stopped;
}

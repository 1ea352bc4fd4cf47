/*
 * Runs two batch jobs over the equipment tables: one marks equipment past its service life as
 * scrapped, the other recomputes the rent of lendings still open to it. Both read their candidates
 * first, update them one by one and commit after the last row, so a failure on the way returns
 * before the commit. The result is a text for the user, with success reported through ok.
 * RegisterEquipAutoJobs wraps both in a check for an open database, a wait cursor and a closing
 * message.
 */
#include "mdlEquipAuto.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DocServices.h"
#include "MsgService.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QApplication>
#include <QCursor>

namespace
{
const QString kScrapped = QStringLiteral("已报废");

// Logs the connection's last error and returns an empty text, so a job can leave with a single
// return statement. An error found by the job itself must be put into LastError first.
QString Failed(DbAdo &db, const char *proc, bool *ok)
{
    WriteErrLog(QStringLiteral("mdlSystem"), QString::fromLatin1(proc), QString(), db.LastError());
    if (ok)
        *ok = false;
    return QString();
}

// Override cursors stack in Qt, so each one set needs one restore; the destructor does that
// however the scope is left. The cast skips both steps when the program runs without a
// QApplication.
struct BusyCursor
{
    BusyCursor()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};
}  // namespace

QString EquipAutoBF(DbAdo &db, const QDateTime &now, bool *ok)
{
    if (ok)
        *ok = true;
    DbTransaction tx(db);
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID, Code, Name, BeginDate, UseYears From EquipMent "
                                                            "Where UseState<>? And BeginDate Is Not Null And UseYears Is "
                                                            "Not Null Order By ID"),
                                             {kScrapped});
    if (!rs)
        return Failed(db, "EquipAutoBF", ok);
    int count = 0;
    QString list;
    for (; !rs->Eof(); rs->MoveNext()) {
        // Half a year of service life is 0.5 x 365 x 86400 = 15768000 seconds, which is 182 days
        // and 12 hours after the begin date.
        const QDateTime begin = rs->Value(3).toDateTime();
        // The service life in seconds: a year is 365 days, a fraction of a year a fraction of a day.
        const QDateTime end = begin.addSecs(qint64(rs->Value(4).toDouble() * 365 * 86400));
        // The comparison is strict: equipment whose life ends exactly now is left for a later run.
        if (!begin.isValid() || !(now > end))
            continue;
        const int id = rs->Value(0).toInt();
        if (!db.ExecuteSqlParams(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState<>?"),
                                 {kScrapped, id, kScrapped}))
            return Failed(db, "EquipAutoBF", ok);
        // The update repeats the state condition, so a row that it did not change is neither
        // counted nor listed.
        if (db.RowsAffected() != 1)
            continue;
        ++count;
        list += QLatin1Char('[') + rs->Value(1).toString() + QLatin1Char(']') + rs->Value(2).toString() + QLatin1Char('\n');
    }
    if (!tx.Commit())
        return Failed(db, "EquipAutoBF", ok);
    if (count == 0)
        return QStringLiteral("无有效的报废资产信息！");
    return QStringLiteral("自动报废成功，共报废 %1个资产！\n").arg(count) + list;
}

QString EquipAutoCalcRent(DbAdo &db, const QDate &today, bool *ok)
{
    if (ok)
        *ok = true;
    DbTransaction tx(db);
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select M.DayRent, P.ObjID, P.ID, P.JCDate From EquipMent M "
                                                            "Inner Join Equip_IO P On M.ID=P.ObjID Where P.ZCIOType=?"),
                                             {QStringLiteral("借出")});
    if (!rs)
        return Failed(db, "EquipAutoCalcRent", ok);
    int count = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDateTime lent = rs->Value(3).toDateTime();
        if (!lent.isValid()) {
            // One unreadable lending date ends the whole job; the text names the record's ID so
            // that it can be found from the log.
            db.SetLastError(QStringLiteral("借出日期无效：") + rs->Value(2).toString());
            return Failed(db, "EquipAutoCalcRent", ok);
        }
        // Calendar days count, not hours: lent on 1 March at a day rent of 10, the rent on 4 March
        // is 3 x 10 = 30, and on the day of lending it is 0.
        const double rent = double(lent.date().daysTo(today)) * rs->Value(0).toDouble();
        // The sum is replaced, not added to, so running the job twice on one day gives the same
        // rent.
        if (!db.ExecuteSqlParams(QStringLiteral("Update Equip_IO Set SumRent=? Where ID=? And ObjID=?"),
                                 {rent, rs->Value(2), rs->Value(1)}))
            return Failed(db, "EquipAutoCalcRent", ok);
        ++count;
    }
    if (!tx.Commit())
        return Failed(db, "EquipAutoCalcRent", ok);
    if (count == 0)
        return QStringLiteral("无有效的资产借出信息！");
    return QStringLiteral("自动计算日租金成功，共有 %1个资产！").arg(count);
}

void RegisterEquipAutoJobs()
{
    // Takes a plain function pointer, so the lambdas handed to it cannot capture anything; the
    // database and ok arrive as arguments.
    const auto run = [](QString (*job)(DbAdo &, bool *)) {
        if (!gDbAdo)
            return;
        bool ok = true;
        QString text;
        {
            // The inner block ends before the message box opens, which gives the user the normal
            // cursor back to answer it.
            BusyCursor busy;
            text = job(*gDbAdo, &ok);
        }
        MsgBox(ok ? text : QStringLiteral("没有完成，详情见错误日志。"), MsgService::OKOnly, MsgService::Exclamation);
    };
    gDocServices().EquipAutoScrap = [run] {
        // The clock is read when the command runs, not when it is registered.
        run([](DbAdo &db, bool *ok) { return EquipAutoBF(db, Clock::Now(), ok); });
    };
    gDocServices().EquipAutoRent = [run] {
        run([](DbAdo &db, bool *ok) { return EquipAutoCalcRent(db, Clock::Now().date(), ok); });
    };
}

// Two workstations on one account set, on both engines: racing for the last stock, and one
// holding the set's write lock past the other's wait, which retries once. The bill model
// itself: tst_billstore.cpp.

#include "BillFixtures.h"
#include "BillStoreTest.h"
#include "BillsState.h"
#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "mdlOrderLines.h"
#include "mdlOrderLog.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlOrderTotals.h"
#include "mdlParmSet.h"
#include "mdlRelOrder.h"
#include "RunValues.h"
#include "mdlDbConn.h"
#include "DbClaim.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <thread>


#include <QtTest>

namespace tst_billraces
{
using namespace BillFixtures;

class TestBillRaces : public QObject
{
    Q_OBJECT
private slots:
    void init() { BillStoreTest::Start(); }

    // Two workstations sell the last 6 units at once: exactly one sale passes and the stock
    // ends at 0. Two workstations add a bill at once: two bills with two codes.
    void races_data() { TestDb::AddKinds(); }
    void races()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 0;
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(bill(31, 1, {line("G1", 6, 5)}).Save());

        auto race = [&](const std::function<clsBill()> &make) {
            return raceTwo(env, [&](DbAdo &conn) {
                clsBill b = make();
                return b.Save(&conn);
            });
        };
        QCOMPARE(race([] { return bill(41, 2, {line("G1", 6, 9)}); }), 1);
        QCOMPARE(stockOf(db, kCK, "G1"), 0.0);
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 41"), 1.0);

        QCOMPARE(race([] { return bill(31, 3, {line("G1", 1, 5)}); }), 2);
        RecordsetPtr rs = db.OpenRecordset("Select Code From JXC_IOCK Where OrderType = 31 And BillDate >= #2024-05-03#");
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2);
        const QString first = Vb::CStr(rs->Value(0));
        rs->MoveNext();
        QVERIFY(first != Vb::CStr(rs->Value(0)));
        QCOMPARE(stockOf(db, kCK, "G1"), 2.0);
    }

    // Another workstation holds the account set's write lock past the saving one's wait (a
    // conflict the engine reports as such): the save is run once more. Released between the
    // two attempts, the bill goes in; held through both, nothing of it stays and the user is
    // told in plain words.
    void conflictRetriedOnce_data() { TestDb::AddKinds(); }
    void conflictRetriedOnce()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addGoods(db, 1, "G1"));
        DbAdoPtr saver = env.Connect();
        QVERIFY(saver);
        constexpr int kWaitMs = 1000;
        QVERIFY2(saver->ExecuteSql(kind == TestDb::Server ? QStringLiteral("SET lock_timeout = %1").arg(kWaitMs)
                                                          : QStringLiteral("PRAGMA busy_timeout = %1").arg(kWaitMs)),
                 qPrintable(saver->LastError()));

        // The other workstation claims the whole account set and keeps it until released
        // (after releaseAfterMs from the save's start; never when negative).
        auto holdDuring = [&](int releaseAfterMs, const std::function<void()> &save) {
            QSemaphore held, started;
            std::thread other([&] {
                DbAdoPtr conn = env.Connect();
                {
                    DbTransaction tx(*conn);
                    const bool claimed = ClaimWholeDatabase(*conn);
                    held.release();
                    if (claimed) {
                        started.acquire();
                        QThread::msleep(releaseAfterMs >= 0 ? releaseAfterMs : 3 * kWaitMs);
                    }
                }
                conn->CloseConnection();
            });
            held.acquire();
            started.release();
            save();
            other.join();
        };

        clsBill held = bill(31, 1, {line("G1", 6, 5)});
        QElapsedTimer t;
        holdDuring(-1, [&] {
            t.start();
            QVERIFY(!held.Save(saver.get()));
        });
        QVERIFY2(t.elapsed() >= 2 * kWaitMs - 100, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(held.LastError(), QStringLiteral("其他收银台或工作站正在同时修改同一数据，本次操作没有保存，请稍后再试！"));
        QVERIFY(!held.Stale());
        QCOMPARE(saver->TransDepth(), 0);
        QCOMPARE(rows(db, "JXC_IOCK"), 0.0);
        QCOMPARE(stockOf(db, kCK, "G1"), -999.0);

        clsBill retried = bill(31, 1, {line("G1", 6, 5)});
        holdDuring(kWaitMs + kWaitMs / 2, [&] {
            t.start();
            QVERIFY2(retried.Save(saver.get()), qPrintable(retried.LastError()));
        });
        // The first attempt gave up waiting; the second went in once the lock was free.
        QVERIFY2(t.elapsed() >= kWaitMs, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 31"), 1.0);
        QCOMPARE(rows(db, "JXC_IOCKCJB"), 1.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 6.0);
        QCOMPARE(retried.Lines.size(), 1);
        QCOMPARE(retried.Lines.first()->OrderNo, 1);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillRaces)
} // namespace tst_billraces
#include "tst_billraces.moc"

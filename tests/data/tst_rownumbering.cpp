// Row numbering: GetNewID and its relatives on both engines, failures that are reported
// instead of handing out 1, and the insert helpers that take the next number when another
// workstation wrote the same key first.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDataBase.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>
#include <atomic>
#include <thread>

namespace tst_rownumbering
{
using namespace DbAccessTest;

// Checks how row numbers are handed out: the next number is the largest key plus one, and the
// insert helpers write a row under it and try again when that key is already taken. The
// single-connection tests run on both engines and compare numbers with rows they have just
// inserted. The two concurrency tests run on the server only and use a connection per thread.
// Failure is told by an ok flag or error text beside the returned 0, since the extremes of an
// empty table are 0 as well.
class TestRowNumbering : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void numbersFollowTheLargestKey_data() { TestDb::AddKinds(); }
    void numbersFollowTheLargestKey()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        bool ok = false;

        // Empty table: 1, and 0 for the extremes.
        QCOMPARE(GetNewID(db, "Pub_Bank", QString(), &ok), 1);
        QVERIFY(ok);
        // The extremes of an empty table are 0 with ok true, so a caller needs the flag to tell
        // this from a failed query.
        QCOMPARE(GetMaxValue(db, "Pub_Bank", QString(), &ok), 0);
        QVERIFY(ok);
        QCOMPARE(GetMinValue(db, "Pub_Bank", QString(), &ok), 0);
        QVERIFY(ok);

        // The larger key goes in first, so 42 below can only come from the maximum, not from the
        // row written last.
        QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (41, '12abc', 'a')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (7, '3', 'b')"));
        QCOMPARE(GetNewID(db, "Pub_Bank"), 42);
        QCOMPARE(GetNewID(db, "Pub_Bank", "ID"), 42);
        // The overload taking a shared connection pointer gives the same number, and table and
        // column names may be in any case.
        QCOMPARE(GetNewID(env.Db(), "pub_bank", "id"), 42);
        QCOMPARE(GetMaxValue(db, "Pub_Bank"), 41);
        QCOMPARE(GetMinValue(db, "Pub_Bank"), 7);
        // A text column is numbered from the number its largest text begins with.
        QCOMPARE(GetNewID(db, "Pub_Bank", "Code"), 4);  // "3" sorts after "12abc"

        // Negative keys are numbered like any other (the shipped dictionaries set aside).
        QVERIFY(db.ExecuteSql("Delete From Pub_TypeList"));
        QVERIFY(db.ExecuteSql("Delete From Pub_TypeDetail"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeList (ID, Code, Name) Values (-3, 'a', 'a')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeList (ID, Code, Name) Values (-5, 'b', 'b')"));
        QCOMPARE(GetMinValue(db, "Pub_TypeList"), -5);
        // The largest key is -3, so the next one is -2: the numbering does not jump to 1 when all
        // keys are negative.
        QCOMPARE(GetNewID(db, "Pub_TypeList"), -2);

        // Decimals: the addition comes before the rounding, halves go to the even number.
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeDetail (ID, ObjID, Data) Values (1, 1, 7.5)"));
        // 7.5 rounds to the even 8. The new number is 7.5 + 1 = 8.5, which also rounds to 8;
        // rounding before adding would give 9.
        QCOMPARE(GetMaxValue(db, "Pub_TypeDetail", "Data"), 8);
        QCOMPARE(GetNewID(db, "Pub_TypeDetail", "Data"), 8);
    }

    // A query that cannot run is a failure: logged, reported, never 1.
    void failedQueriesAreReported_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        for (int k = 0; k < 2; ++k) {
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(QStringLiteral("%1 missing table").arg(e))) << k << "No_Such_Table" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 missing column").arg(e))) << k << "Pub_Bank" << "NoColumn";
            // This name and the quoted column below carry further SQL. They must fail like a
            // missing table, and the row with ID 5 must still be there afterwards.
            QTest::newRow(qPrintable(QStringLiteral("%1 injected name").arg(e))) << k << "Pub_Bank; Delete From Pub_Bank" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 quoted column").arg(e))) << k << "Pub_Bank" << "ID) from Pub_Bank --";
        }
    }
    void failedQueriesAreReported()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        TESTDB_OPEN(env, kind);
        EnableLog();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (5, 'x', 'x')"));

        // The flag starts out true before each call, so finding it false proves that the call
        // itself cleared it.
        bool ok = true;
        QCOMPARE(GetNewID(db, table, column, &ok), 0);
        QVERIFY(!ok);
        ok = true;
        GetMaxValue(db, table, column, &ok);
        QVERIFY(!ok);
        ok = true;
        GetMinValue(db, table, column, &ok);
        QVERIFY(!ok);
        QVERIFY(LogText().contains("GetNewID"));
        QVERIFY(LogText().contains("GetMaxValue"));
        // Nothing ran that the name carried.
        QCOMPARE(GetMaxValue(db, "Pub_Bank"), 5);

        ok = true;
        // A null connection is reported the same way as a failed query: 0 and ok false.
        QCOMPARE(GetNewID(DbAdoPtr(), "Pub_Bank", QString(), &ok), 0);
        QVERIFY(!ok);
    }

    void monthNumbering_data() { TestDb::AddKinds(); }
    void monthNumbering()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString ddl = kind == TestDb::Local
            ? QStringLiteral("Create Table T_Cert (ID INTEGER PRIMARY KEY, CertOrderNo INTEGER, BillDate DATETIME)")
            : QStringLiteral("Create Table T_Cert (ID integer primary key, CertOrderNo integer, BillDate timestamp(0))");
        QVERIFY2(db.ExecuteSql(ddl), qPrintable(db.LastError()));
        // The rows sit on both sides of a month's edge, one second apart, and the third lies in
        // April of another year with the highest number. A test of the month alone would answer 31
        // for April 2024 instead of 5.
        QVERIFY(db.ExecuteSql("Insert Into T_Cert (ID, CertOrderNo, BillDate) Values (1, 9, #2024-03-31 23:59:59#)"));
        QVERIFY(db.ExecuteSql("Insert Into T_Cert (ID, CertOrderNo, BillDate) Values (2, 4, #2024-04-01 00:00:00#)"));
        QVERIFY(db.ExecuteSql("Insert Into T_Cert (ID, CertOrderNo, BillDate) Values (3, 30, #2023-04-15 10:00:00#)"));

        // The month is state kept between calls: GetNewIDOfMonth counts within the month set last,
        // so it has to be set before each number is asked for.
        SetNewIDMonth(2024, 4);
        bool ok = false;
        QCOMPARE(GetNewIDOfMonth(db, "T_Cert", "CertOrderNo", &ok), 5);
        QVERIFY2(ok, qPrintable(db.LastError()));
        // March holds only number 9, taken in its last second, so the next is 10. May has no rows
        // and starts at 1.
        SetNewIDMonth(2024, 3);
        QCOMPARE(GetNewIDOfMonth(db, "T_Cert", "CertOrderNo"), 10);
        SetNewIDMonth(2024, 5);
        QCOMPARE(GetNewIDOfMonth(db, "T_Cert", "CertOrderNo"), 1);
    }

    void insertHelpersNumberTheRow_data() { TestDb::AddKinds(); }
    void insertHelpersNumberTheRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (10, 'a', 'a')"));

        QString error;
        // The ID of 999 in the row is overridden by the next number, 10 + 1 = 11. The quote in the
        // name is there to show that values reach the table unaltered; it is read back below.
        QVariantMap row{{"Code", "b"}, {"Name", "O'Brien"}, {"ID", 999}};
        QCOMPARE(InsertNewIDRow(db, "Pub_Bank", row, QString(), &error), 11);
        QVERIFY(error.isEmpty());

        // A condition that is never true opens the table's columns without any rows, which is
        // enough to add one.
        RecordsetPtr rs = db.OpenRecordset("Select * From Pub_Bank Where 1=0");
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue("Code", "c");
        rs->SetValue("Name", "c");
        // The new row has no ID yet: UpdateNewID fills in 12 and writes the row.
        QCOMPARE(UpdateNewID(*rs, db, "Pub_Bank"), 12);

        rs = db.OpenRecordset("Select Name From Pub_Bank Where ID=11");
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("O'Brien"));

        // A failure that is no key collision is not retried: it is reported.
        QCOMPARE(InsertNewIDRow(db, "Pub_Bank", {{"NoColumn", 1}}, QString(), &error), 0);
        QVERIFY(!error.isEmpty());
        // The failed insert left nothing behind, so the largest key is still 12.
        QCOMPARE(GetMaxValue(db, "Pub_Bank"), 12);
    }

    // Two workstations on one server: the second one's number is taken by the first one's
    // uncommitted row; once that commits, the second insert collides and takes the next number.
    void keyCollisionTakesTheNextNumber_data()
    {
        QTest::addColumn<bool>("viaRecordset");
        QTest::newRow("insert statement") << false;
        QTest::newRow("recordset") << true;
    }
    void keyCollisionTakesTheNextNumber()
    {
        QFETCH(bool, viaRecordset);
        TESTDB_OPEN(env, TestDb::Server);
        // One connection holds the open transaction; the other only watches for the lock wait and
        // reads the result.
        DbAdoPtr a = env.Connect();
        DbAdoPtr watch = env.Connect();
        QVERIFY(a && watch);
        QVERIFY(a->ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (1, 'a', 'a')"));

        QVERIFY(a->BeginTrans());
        // Until the commit, B cannot see this row: it finds 1 as the largest key, tries 2 as well,
        // and has to wait on the unique key.
        QVERIFY(a->ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (2, 'A', 'first')"));

        // Stays at -1 if B gets no connection, so the later comparison with 3 fails instead of
        // passing unnoticed.
        std::atomic<int> bId{-1};
        std::thread b([&] {
            // Opened inside the thread, because a Qt database connection may only be used by the
            // thread that created it.
            DbAdoPtr conn = env.Connect();
            if (!conn)
                return;
            if (viaRecordset) {
                RecordsetPtr rs = conn->OpenRecordset("Select * From Pub_Bank Where 1=0");
                rs->AddNew();
                rs->SetValue("Name", "second");
                bId = UpdateNewID(*rs, *conn, "Pub_Bank");
            } else {
                bId = InsertNewIDRow(*conn, "Pub_Bank", {{"Name", "second"}});
            }
            conn->CloseConnection();
        });

        // Wait until B's insert waits on A's key, then let A commit.
        const bool waiting = TestDb::WaitForLockWait(*watch);
        QVERIFY(a->CommitTrans());
        b.join();
        QVERIFY(waiting);
        // B's first try with 2 collided with the committed row; the second try read 2 as the
        // largest key and took 3.
        QCOMPARE(bId.load(), 3);

        RecordsetPtr rs = watch->OpenRecordset("Select ID, Name From Pub_Bank Order By ID");
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 3);
        // Move counts from 1 here: 2 is the second row in ID order, 3 the third.
        rs->Move(2);
        QCOMPARE(rs->Value("Name").toString(), QStringLiteral("first"));
        rs->Move(3);
        QCOMPARE(rs->Value("Name").toString(), QStringLiteral("second"));
    }

    // Many racing inserts from two connections: every row is written, every key once.
    void racingWorkstationsLoseNoRow()
    {
        TESTDB_OPEN(env, TestDb::Server);
        constexpr int perConn = 25;
        std::atomic<int> failures{0};
        // Failures are counted rather than checked on the spot, since a QVERIFY in here would only
        // leave the lambda. The main thread compares the count once both threads have joined.
        auto worker = [&](const QString &tag) {
            DbAdoPtr conn = env.Connect();
            if (!conn) {
                // A worker without a connection counts all its rows as failed; otherwise the count
                // would stay at 0 although nothing was written.
                failures += perConn;
                return;
            }
            for (int i = 0; i < perConn; ++i) {
                // A return of 0 means the row was not written. Collisions between the workers are
                // expected and must be settled inside the call.
                if (InsertNewIDRow(*conn, "Pub_Bank", {{"Code", tag}, {"Name", tag + QString::number(i)}}) == 0)
                    ++failures;
            }
            conn->CloseConnection();
        };
        std::thread t1(worker, QStringLiteral("a"));
        std::thread t2(worker, QStringLiteral("b"));
        t1.join();
        t2.join();
        QCOMPARE(failures.load(), 0);
        RecordsetPtr rs = env.Db()->OpenRecordset("Select ID From Pub_Bank");
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2 * perConn);
        QSet<int> ids;
        for (; !rs->Eof(); rs->MoveNext())
            ids.insert(rs->Value(0).toInt());
        // The set drops duplicates, so its size equals the row count only if no key was given
        // twice.
        QCOMPARE(ids.size(), 2 * perConn);
        // With 50 rows in a table that began empty, a largest key of 50 means that retries left no
        // gaps.
        QCOMPARE(GetMaxValue(env.Db(), "Pub_Bank"), 2 * perConn);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestRowNumbering)
} // namespace tst_rownumbering
#include "tst_rownumbering.moc"

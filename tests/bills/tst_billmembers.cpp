// Members on both engines: the grade their points lead to, and their balance, points and
// consumption. The discount of members saved before the member form showed one:
// tst_billmembermend.cpp; the bill model itself: tst_billstore.cpp.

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


#include <QtTest>

namespace tst_billmembers
{
using namespace BillFixtures;

// Works on one member, ID 7, in two steps: the first test calls UpdateMemGrade directly with given
// points, the second lets UpdateMemberTotals add up payments and bills before it tries further
// points. Both replace the grade table with their own rows, so every expected discount follows
// from thresholds written in the test itself.
class TestBillMembers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row, not just once per test function, so no row depends
    // on state left by the one before.
    void init() { BillStoreTest::Start(); }

    // The grade points lead to: only grades with a threshold are reached by points (one
    // without is given by hand), and a member is promoted, never demoted to a grade that pays
    // more than its own.
    void memberGradeByPoints_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("own");
        QTest::addColumn<double>("ownAgio");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<double>("agio");
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            // Returns the row by reference so that its values can be streamed in. They must follow
            // the order and the types of the columns above, which is why points are written 600.0
            // and not 600.
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow((e + name).constData()); };
            row("hand grade kept by points below every threshold") << k << "金卡会员" << 0.8 << 212.0 << false << "金卡会员" << 0.8;
            row("ordinary member promoted") << k << "普通会员" << 1.0 << 600.0 << true << "银卡" << 0.9;
            row("threshold reached exactly") << k << "银卡" << 0.9 << 1000.0 << true << "金卡" << 0.8;
            // 600 points reach 银卡 at 0.9, but the member already pays only 0.8, so nothing is
            // written.
            row("hand gold card not demoted") << k << "金卡会员" << 0.8 << 600.0 << false << "金卡会员" << 0.8;
            row("better hand grade kept") << k << "钻石会员" << 0.7 << 5000.0 << false << "钻石会员" << 0.7;
            row("no grade yet") << k << "" << 1.0 << 600.0 << true << "银卡" << 0.9;
            // Several grades hold 0 in Data, yet 0 points must not match them: 0 there means no
            // threshold.
            row("no points") << k << "" << 1.0 << 0.0 << false << "" << 1.0;
        }
    }
    void memberGradeByPoints()
    {
        QFETCH(int, kind);
        QFETCH(QString, own);
        QFETCH(double, ownAgio);
        QFETCH(double, points);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // Clears whatever grades the database came with, leaving 500 and 1000 as the only
        // thresholds.
        QVERIFY(db.ExecuteSql("Delete From Mem_Grade"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (1, '普通会员', 0, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (2, '银卡', 500, 0.9)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (3, '金卡', 1000, 0.8)"));
        // Same discount as 金卡 but no threshold, so a member holding it can be told by name from
        // one promoted by points.
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (4, '金卡会员', 0, 0.8)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (5, '钻石会员', 0, 0.7)"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Member (ID, Code, Name, MemGrade, YHAgio) Values (7, 'M7', '会员', ?, ?)",
                                    {own, ownAgio}));
        // QTEST compares with the named column of the current row, so written, grade and agio need
        // no QFETCH.
        QTEST(UpdateMemGrade(7, points, db), "written");
        // A false result is expected in some rows; the empty error text shows that it meant
        // nothing to change and not a failed statement.
        QVERIFY2(db.LastError().isEmpty(), qPrintable(db.LastError()));
        RecordsetPtr rs = db.OpenRecordset("Select MemGrade, YHAgio From Member Where ID=7");
        QVERIFY(rs && !rs->Eof());
        QTEST(Vb::CStr(rs->Fields(0).Value()), "grade");
        QTEST(rs->Fields(1).Value().toDouble(), "agio");
    }

    // A member's balance, points and consumption; the grade of a threshold reached exactly;
    // nothing for an owner that is no member.
    void memberTotals_data() { TestDb::AddKinds(); }
    void memberTotals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // Grades go in from the highest threshold down, the reverse of the test above, so choosing
        // a grade by row order would fail in one of the two.
        QVERIFY(db.ExecuteSql("Delete From Mem_Grade"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (1, '金卡', 1000, 0.8)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (2, '银卡', 500, 0.9)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (3, '普卡', 0, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 7, 500, 200)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, SKMode, TotalJF) "
                              "Values (1, 'H1', 46, 7, -1, 120, '储值卡扣除', 12)"));
        // With FlagE at -1 this bill of 999 counts in no total.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, FlagE) "
                              "Values (2, 'H2', 46, 7, -1, 999, -1)"));
        // Front-desk payments name the member by code, M7, while the rows above use its ID, 7.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_SFB (ID, CustomerCode, TotalPrice, SKMode) Values (1, 'M7', 80, '现金')"));
        // A payment of 50 of which the card paid 30: only the card's part comes off the balance.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_SFB (ID, CustomerCode, TotalPrice, CZKMoney, SKMode) "
                              "Values (2, 'M7', 50, 30, '储值卡扣除')"));

        // An owner from another table may share the ID 7: the call succeeds but leaves the
        // member's consumption at 0.
        QVERIFY(UpdateMemberTotals("jxc_iock", 7, db, "Pub_Customer"));
        QCOMPARE(value(db, "Select TotalXF From Member"), 0.0);
        QVERIFY(UpdateMemberTotals("MEM_PAY", 7, db));
        // Paid in 500, less 150 taken from the card: 120 by the bill and 30 by the front desk.
        QCOMPARE(value(db, "Select TotalJE From Member"), 350.0);
        // Consumption counts however it was paid: 120 + 80 + 50.
        QCOMPARE(value(db, "Select TotalXF From Member"), 250.0);
        QCOMPARE(value(db, "Select TotalXFCZK From Member"), 150.0);
        // 200 points from the payment and 12 from the bill, still below 500, so the discount stays
        // at 1.
        QCOMPARE(value(db, "Select TotalJF From Member"), 212.0);
        QCOMPARE(value(db, "Select YHAgio From Member"), 1.0);
        QVERIFY(UpdateMemGrade(7, 500, db));
        QCOMPARE(value(db, "Select YHAgio From Member"), 0.9);
        QVERIFY(UpdateMemGrade(7, 1000.5, db));
        QCOMPARE(value(db, "Select YHAgio From Member"), 0.8);
        // Negative points reach no grade: the call returns false and the 0.8 already earned stays.
        QVERIFY(!UpdateMemGrade(7, -1, db));
        QCOMPARE(value(db, "Select YHAgio From Member"), 0.8);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillMembers)
} // namespace tst_billmembers
#include "tst_billmembers.moc"

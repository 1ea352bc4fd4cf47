// Deposits against a guest bill and a member's stored value: a deposit row per deposit with
// the bill's total as their sum, refunds in cash, the card debit that never overdraws, and
// the member totals recomputed from top-ups, member bills and front-desk payments.

#include "Clock.h"
#include "RunState.h"
#include "FrontdeskMoneyTest.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlOrderTotals.h"
#include "mdlMember.h"
#include "mdlParmSet.h"

#include <QtTest>


namespace tst_member
{
using namespace FdTest;

bool Exec(DbAdo &db, const QStringList &sqls)
{
    for (const QString &s : sqls)
        if (!db.ExecuteSql(s)) {
            qWarning("%s: %s", qPrintable(s), qPrintable(db.LastError()));
            return false;
        }
    return true;
}


class TestMember : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    void deposits_data() { TestDb::AddKinds(); }
    void deposits()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Exec(db, {"Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, YZDays, YJMoney) "
                          "Values (1, 'B1', '101', '正在消费', 1, 0)",
                          "Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, YZDays) Values (2, 'B2', '102', '已经离店', 1)"}));
        QString error;
        double total = 0;
        HotelDeposit d;
        d.BillCode = "Y1";
        d.Amount = 100;
        d.SKMode = "银行卡";
        QVERIFY2(HotelAddYJ(db, "B1", d, &total, &error), qPrintable(error));
        QCOMPARE(total, 100.0);
        d.BillCode = "Y2";
        d.Amount = 200;
        d.XZDays = 2;
        QVERIFY2(HotelAddYJ(db, "B1", d, &total, &error), qPrintable(error));
        QCOMPARE(total, 300.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where RelBillCode='B1'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select YZDays From Hotel_BKKD Where BillCode='B1'").toInt(), 3);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode='B1'").toDouble(), 300.0);

        // A deposit drawn under a code already stored (another till's) replaces nothing: it is
        // a deposit of its own under the next free code, and the total counts both.
        d.Amount = 250;
        d.XZDays = 0;
        QVERIFY2(HotelAddYJ(db, "B1", d, &total, &error), qPrintable(error));
        QCOMPARE(d.BillCode, QStringLiteral("Y3"));
        QCOMPARE(total, 550.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where RelBillCode='B1'").toInt(), 3);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_YJGL Where BillCode='Y2'").toDouble(), 200.0);

        // A refund is stored in cash whatever the window showed.
        d.BillCode = "Y5";
        d.Amount = -100;
        d.SKMode = "银行卡";
        QVERIFY2(HotelAddYJ(db, "B1", d, &total, &error), qPrintable(error));
        QCOMPARE(total, 450.0);
        QCOMPARE(Scalar(db, "Select SKMode From Hotel_YJGL Where BillCode='Y5'").toString(), QStringLiteral("现金"));

        // A settled bill takes no deposit: nothing is written.
        d.BillCode = "Y4";
        d.Amount = 50;
        QVERIFY(!HotelAddYJ(db, "B2", d, &total, &error));
        QVERIFY(error.contains("已结账"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where BillCode='Y4'").toInt(), 0);
        QVERIFY(!HotelAddYJ(db, "NOBILL", d, &total, &error));
    }

    // A deposit is stored to the money decimals as the settlement rounds it, a tie to the even
    // digit: 10.125 is 10.12, and the bill's deposits add up to that.
    void depositRounding_data() { TestDb::AddKinds(); }
    void depositRounding()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        gParmSet().MoneyLen = 2;
        DbAdo &db = *env.Db();
        QVERIFY(Exec(db, {"Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, YZDays, YJMoney) "
                          "Values (1, 'B1', '101', '正在消费', 1, 0)"}));
        QString error;
        double total = 0;
        HotelDeposit d;
        d.BillCode = "Y1";
        d.Amount = 10.125;
        d.SKMode = "现金";
        QVERIFY2(HotelAddYJ(db, "B1", d, &total, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_YJGL Where BillCode='Y1'").toDouble(), 10.12);
        QCOMPARE(total, 10.12);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode='B1'").toDouble(), 10.12);
    }

    // The member totals from the sources, with the card part of a payment as stored.
    void memberTotals_data() { TestDb::AddKinds(); }
    void memberTotals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Exec(db, {"Insert Into Member (ID, Code, Name, TotalJE) Values (7, 'M7', '会员', 0)",
                          "Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 7, 300, 30)",
                          "Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (2, 7, 200, 20)",
                          "Insert Into JXC_IOCK (ID, ObjID, Code, OrderType, TotalPrice, InOutType, TotalJF) "
                          "Values (1, 7, 'X1', 47, 300, -1, 0)",
                          "Insert Into JXC_IOCK (ID, ObjID, Code, OrderType, TotalPrice, InOutType, TotalJF) "
                          "Values (2, 7, 'X2', 46, 0, 1, 20)",
                          "Insert Into JXC_IOCK (ID, ObjID, Code, OrderType, TotalPrice, InOutType, TotalJF) "
                          "Values (3, 7, 'X3', 47, 0, 1, 30)",
                          "Insert Into Hotel_SFB (ID, BillCode, CustomerCode, SKMode, TotalPrice, CZKMoney) "
                          "Values (1, 'P1', 'M7', '现金', 20, 0)",
                          // a bill of 100 with a deposit of 40: the card paid 60
                          "Insert Into Hotel_SFB (ID, BillCode, CustomerCode, SKMode, TotalPrice, CZKMoney) "
                          "Values (2, 'P2', 'M7', '储值卡扣除', 100, 60)"}));
        QString error;
        QVERIFY2(UpdateMemberTotalsByCode("JXC_IOCK", "M7", db, &error), qPrintable(error));
        RecordsetPtr rs = db.OpenRecordset("Select TotalXF, TotalXFCZK, TotalJE, TotalJF From Member Where ID=7");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Value().toDouble(), 420.0);
        QCOMPARE(rs->Fields(1).Value().toDouble(), 60.0);
        QCOMPARE(rs->Fields(2).Value().toDouble(), 440.0);
        QCOMPARE(rs->Fields(3).Value().toDouble(), 40.0);
        // Another gate table, or no such member: nothing changes.
        QVERIFY(UpdateMemberTotalsByCode("Hotel_XFMX", "M7", db, &error));
        QVERIFY(UpdateMemberTotalsByCode("hotel_sfb", "NOBODY", db, &error));
    }

    void cardDebit_data() { TestDb::AddKinds(); }
    void cardDebit()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Exec(db, {"Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (1, 'C1', 'a', 100, '可用')",
                          "Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (2, 'C2', 'b', 100, '挂失')"}));
        QString error;
        QVERIFY(!DebitMemberCard(db, "C1", 100.01, &error));
        QVERIFY2(DebitMemberCard(db, "C1", 100, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where Code='C1'").toDouble(), 0.0);
        QVERIFY(!DebitMemberCard(db, "C2", 1, &error));
        QVERIFY(!DebitMemberCard(db, "", 1, &error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where Code='C2'").toDouble(), 100.0);
        // An empty state is a usable card, as the card check reads it.
        QVERIFY(Exec(db, {"Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (3, 'C3', 'c', 100, '')"}));
        QVERIFY2(DebitMemberCard(db, "C3", 30, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where Code='C3'").toDouble(), 70.0);
    }

    // Two tills debit 80 each from a card holding 100: exactly one succeeds.
    void cardDebitRace()
    {
        TESTDB_OPEN(env, TestDb::Server);
        init();
        QVERIFY(Exec(*env.Db(), {"Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'C1', 'a', 100)"}));
        for (int round = 0; round < 5; ++round) {
            QVERIFY(env.Db()->ExecuteSql("Update Member Set TotalJE=100 Where Code='C1'"));
            const int passed = Race(env, [](DbAdo &c, int) {
                DbTransaction tx(c);
                return DebitMemberCard(c, "C1", 80) && tx.Commit();
            });
            QCOMPARE(passed, 1);
            QCOMPARE(Scalar(*env.Db(), "Select TotalJE From Member Where Code='C1'").toDouble(), 20.0);
        }
    }
};

SPADESK_TEST_MAIN(TestMember)
} // namespace tst_member
#include "tst_member.moc"

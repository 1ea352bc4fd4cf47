// Two tills on one account set, each with its own connection and a window open, pressing OK
// together (PostgreSQL) or one after the other (both engines), round after round: a code both
// windows drew names two rows, and an older set gets the keys that make it so. One guest
// bill: tst_tillsbill.cpp; settlement and handover: tst_tillssettle.cpp; the drawers:
// tst_tillsdrawer.cpp.

#include "Clock.h"
#include "DbErrors.h"
#include "FrontdeskMoneyTest.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillsTest.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbKeys.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QSqlQuery>
#include <QtTest>

namespace tst_tills
{
using namespace TillsTest;

class TestTills : public QObject
{
    Q_OBJECT
private slots:
    void init() { StartTills(); }

    // The code after a code another till stored: its trailing number one up, as wide.
    void nextCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        QTest::newRow("sequence") << "XF2026121201009" << "XF2026121201010";
        QTest::newRow("suffix") << "YJ240310150000-9" << "YJ240310150000-10";
        QTest::newRow("all nines") << "99" << "100";
        QTest::newRow("no digit") << "YD" << "YD-2";
    }
    void nextCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(NextFrontDeskCode(code), next);
    }

    // Two deposits on two guest bills, both windows showing the same deposit code: both are
    // kept under codes of their own, and each bill's deposit is the sum of its deposit rows.
    void depositsUnderOneCode_data() { Modes(); }
    void depositsUnderOneCode()
    {
        TILLS_OPEN(env, db, c1, c2);
        const QString b1 = OpenPlace(db, "101");
        const QString b2 = OpenPlace(db, "102");
        QVERIFY(!b1.isEmpty() && !b2.isEmpty());
        int saved = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString drawn = QStringLiteral("YJ2024031015%1").arg(round, 2, 10, QLatin1Char('0'));
            saved += Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                const clsHotel board = Place(c, till == 1 ? QStringLiteral("101") : QStringLiteral("102"));
                clsHotel work = board;
                work.BillCode = drawn;
                work.YJMoney = till == 1 ? 150 : 50;
                work.SKMode = QStringLiteral("现金");
                QString error;
                return HotelTakeDeposit(c, work, board, &error) && work.BillCode.startsWith(QLatin1String("YJ"));
            });
        }
        QCOMPARE(saved, 2 * kRounds);
        QCOMPARE(Number(db, "Select Count(Distinct BillCode) From Hotel_YJGL"), 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {b1}), 150.0 * kRounds);
        QCOMPARE(Number(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {b2}), 50.0 * kRounds);
        QCOMPARE(Number(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {b1}), 150.0 * kRounds);
        QCOMPARE(Number(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {b2}), 50.0 * kRounds);
    }

    // An account set made before the code keys gets them when opened; one whose deposits
    // repeat a code keeps its rows and opens all the same, the other keys made.
    void olderSetsGetTheCodeKeys_data() { TestDb::AddKinds(); }
    void olderSetsGetTheCodeKeys()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QSqlQuery q(db.Database());
        for (const char *index : {"ux_Hotel_BKKD_BillCode", "ux_Hotel_YJGL_BillCode", "ux_Hotel_JBGL_Shift"})
            QVERIFY(q.exec(QStringLiteral("DROP INDEX ") + QLatin1String(index)));
        const QString deposit = QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, TotalPrice) Values (?, 'Y1', 10)");
        QVERIFY(db.ExecuteSqlParams(deposit, {1}));
        QVERIFY(db.ExecuteSqlParams(deposit, {2}));
        QString error;
        QVERIFY(!EnsureAccountKeys(db, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(Number(db, "Select Count(*) From Hotel_YJGL Where BillCode='Y1'"), 2.0);
        const QString bill = QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode) Values (?, 'B1')");
        QVERIFY(db.ExecuteSqlParams(bill, {1}));
        QVERIFY(!db.ExecuteSqlParams(bill, {2}));
        QCOMPARE(UserDbMessage(db), QStringLiteral("要保存的编号已被其他记录使用，本次操作没有保存，请刷新后再试！"));
    }
};

SPADESK_TEST_MAIN(TestTills)
} // namespace tst_tills
#include "tst_tills.moc"

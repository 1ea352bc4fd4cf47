// Two tills settling and handing over, each with its own connection and a window open,
// pressing OK together (PostgreSQL) or one after the other (both engines): a settlement sees a
// deposit taken meanwhile, and one shift is handed over once. Codes both windows drew:
// tst_tills.cpp.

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

namespace tst_tillssettle
{
using namespace TillsTest;

class TestTillsSettle : public QObject
{
    Q_OBJECT
private slots:
    void init() { StartTills(); }

    // A settlement whose window opened before a deposit was taken at another till: it is
    // refused (nothing written, the window told to list the bill again) or, when it came
    // first, the deposit is refused; listed again it deducts the deposit. The payment's
    // deposit is the sum of the bill's deposit rows.
    void settlementSeesNewDeposit_data() { Modes(); }
    void settlementSeesNewDeposit()
    {
        TILLS_OPEN(env, db, c1, c2);
        int staleSeen = 0;
        for (int round = 0; round < kRounds; ++round) {
            QVERIFY(db.ExecuteSql("Update Hotel Set State=0, BillCode=Null Where Code='101'"));
            const QString bill = OpenPlace(db, "101");
            QVERIFY(!bill.isEmpty());
            const clsHotel board = Place(db, QStringLiteral("101"));
            clsHotel work = board;
            SettlePrep prep;
            QString error;
            QVERIFY2(PrepareSettle(*c1, work, 27, QStringLiteral("收银员"), prep, &error), qPrintable(error));
            QCOMPARE(work.YJMoney, 0.0);
            bool stale = false;
            bool settled = false;
            clsHotel paying = work;
            // The deposit (till 1) comes first when they come one after the other.
            const int passed = Press(env, together, *c2, *c1, [&](DbAdo &c, int till) {
                if (till == 1) {
                    clsHotel w = board;
                    w.BillCode = QStringLiteral("YJ%1").arg(round);
                    w.YJMoney = 100;
                    return HotelTakeDeposit(c, w, board, nullptr);
                }
                settled = SettleHotel(c, paying, board, prep, QStringLiteral("收银员"), nullptr, QString(), &stale);
                return settled;
            });
            QCOMPARE(passed, 1);
            if (!settled) {
                QVERIFY(stale);
                ++staleSeen;
                QCOMPARE(Scalar(db, "Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(),
                         QStringLiteral("正在消费"));
                // Listed again, the settlement deducts the deposit.
                work = Place(db, QStringLiteral("101"));
                QVERIFY2(PrepareSettle(*c1, work, 27, QStringLiteral("收银员"), prep, &error), qPrintable(error));
                QCOMPARE(work.YJMoney, 100.0);
                QVERIFY2(SettleHotel(*c1, work, board, prep, QStringLiteral("收银员"), &error), qPrintable(error));
            } else {
                work = paying;
            }
            const double deposits = Number(db, "Select Coalesce(Sum(TotalPrice),0) From Hotel_YJGL Where RelBillCode=?", {bill});
            QCOMPARE(Number(db, "Select YJMoney From Hotel_SFB Where ID=?", {work.ID}), deposits);
            QCOMPARE(Number(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}), deposits);
            QCOMPARE(Number(db, "Select SSMoney From Hotel_SFB Where ID=?", {work.ID}),
                     Number(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}) - deposits);
        }
        if (!together)
            QCOMPARE(staleSeen, kRounds);
    }

    // Two tills handing over the same shift of one department: one handover is saved, the
    // other is told and shown the shift as it now stands.
    void oneHandoverPerShift_data() { Modes(); }
    void oneHandoverPerShift()
    {
        TILLS_OPEN(env, db, c1, c2);
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) Values (60, 1, 60, ?, ?, ?)",
                                    {QStringLiteral("小李"), QStringLiteral("小李"), HashPassword("123")}));
        HandoverInput in;
        in.dept = QStringLiteral("前台");
        in.oper = QStringLiteral("Admin");
        in.successor = QStringLiteral("小李");
        in.password = QStringLiteral("123");
        QDateTime now(QDate(2024, 3, 10), QTime(8, 0, 0));
        for (int round = 0; round < kRounds; ++round) {
            now = now.addSecs(600);
            ShiftSums shown;
            QVERIFY(LoadShift(db, in.dept, now, &shown));
            HandoverResult result[3];
            const int done = Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                result[till] = SaveHandover(c, shown, in, now.addSecs(till));
                return result[till].kind == HandoverResult::Done;
            });
            QCOMPARE(done, 1);
            const int loser = result[1].kind == HandoverResult::Done ? 2 : 1;
            QCOMPARE(int(result[loser].kind), int(HandoverResult::Changed));
            QVERIFY(!result[loser].message.contains(QLatin1String("ERROR")));
        }
        QCOMPARE(Number(db, "Select Count(*) From Hotel_JBGL"), double(kRounds));
    }
};

SPADESK_TEST_MAIN(TestTillsSettle)
} // namespace tst_tillssettle
#include "tst_tillssettle.moc"

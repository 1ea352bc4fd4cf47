// What goes through each till's drawer, two tills each with its own connection: take-aways
// and expenses drawn under one code, pressing OK together (PostgreSQL) or one after the other
// (both engines), and a month of two departments' tills whose handovers and takings agree with
// their rows. Codes both windows drew: tst_tills.cpp.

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

namespace tst_tillsdrawer
{
using namespace TillsTest;

class TestTillsDrawer : public QObject
{
    Q_OBJECT
private slots:
    void init() { StartTills(); }

    // Two take-aways and two expenses drawn under one code: each is a sale or expense of its
    // own under a code of its own, never refused as saved before.
    void takeAwaysAndExpensesUnderOneCode_data() { Modes(); }
    void takeAwaysAndExpensesUnderOneCode()
    {
        TILLS_OPEN(env, db, c1, c2);
        HotelLinesSave opt;
        opt.BillMan = QStringLiteral("收银员");
        opt.ChangeJSState = false;
        int saved = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString sale = QStringLiteral("WM2024%1").arg(round, 4, 10, QLatin1Char('0'));
            const QString paid = QStringLiteral("FY2024%1").arg(round, 4, 10, QLatin1Char('0'));
            saved += Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                clsHotel work;
                work.BillCode = sale;
                work.RZState = QStringLiteral("已经离店");
                work.TotalPrice = 6;
                work.BKZFMoney = 6;
                clsHotel expense;
                expense.BillCode = paid;
                expense.TotalPrice = 10 * till;
                return HotelTakeAway(c, work, clsHotel(), {Drink(QStringLiteral("可乐"), 6)}, opt, nullptr) &&
                       HotelExpense(c, expense, QStringLiteral("收银员"), {}, QStringLiteral("Hotel_XFMX"), nullptr);
            });
        }
        QCOMPARE(saved, 2 * kRounds);
        QCOMPARE(Number(db, "Select Count(Distinct BillCode) From Hotel_BKKD"), 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_SFB Where OrderCaption='费用开支'"), 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Sum(TotalPrice) From Hotel_SFB Where OrderCaption='费用开支'"), 30.0 * kRounds);
        // Every take-away has its payment and its line under its own code.
        QCOMPARE(Number(db, "Select Count(*) From Hotel_BKKD B Where Exists (Select 1 From Hotel_SFB S Where S.BillCode=B.BillCode)"),
                 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_XFMX"), 2.0 * kRounds);
    }

    // Two tills of their own departments, each on its own connection, over a short month:
    // every day each takes deposits and settles by cash, the first puts a bill on account
    // that the second is paid the next day, and now one, now the other voids a settlement
    // (its own or the other till's). Each evening each till hands over exactly what went
    // through its drawer, and the takings of each department are that till's.
    void tillsByDepartment_data() { TestDb::AddKinds(); }
    void tillsByDepartment()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        DbAdoPtr c[2] = {env.Connect(), env.Connect()};
        QVERIFY(c[0] && c[1]);
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) Values (60, 1, 60, ?, ?, ?)",
                                    {QStringLiteral("小李"), QStringLiteral("小李"), HashPassword("123")}));
        const QString depts[2] = {QStringLiteral("前厅"), QStringLiteral("二楼")};
        double carried[2] = {0, 0};
        QString owed;   // the payment the first till put on account yesterday
        for (int day = 0; day < 8; ++day) {
            const QDate date = QDate(2024, 3, 1).addDays(day);
            const auto at = [&](int h, int m) { Clock::SetFixed(QDateTime(date, QTime(h, m))); };
            double drawer[2] = {0, 0};
            QString settled[2], guest[2];   // each till's cash settlement of the day and its guest bill
            for (int t : {0, 1}) {
                gRun().CurDept = depts[t];
                DbAdo &till = *c[t];
                const QString room = t == 0 ? QStringLiteral("101") : QStringLiteral("102");
                at(9 + t, 0);
                guest[t] = OpenPlace(till, room);
                QVERIFY(!guest[t].isEmpty());
                at(9 + t, 10);
                clsHotel board = Place(till, room);
                clsHotel work = board;
                work.BillCode = QStringLiteral("YJ%1-%2").arg(day).arg(t);
                work.YJMoney = t == 0 ? 100 : 50;
                work.SKMode = QStringLiteral("现金");
                QString error;
                QVERIFY2(HotelTakeDeposit(till, work, board, &error), qPrintable(error));
                drawer[t] += work.YJMoney;
                at(11 + t, 0);
                const clsHotel paid = SettleAt(till, Place(till, room), false);
                QVERIFY(paid.ID != 0);
                settled[t] = paid.BillCode;
                drawer[t] += Number(db, "Select SSMoney From Hotel_SFB Where ID=?", {paid.ID});
            }
            // The first till puts a stay on account; the second is paid the one of yesterday.
            gRun().CurDept = depts[0];
            at(13, 0);
            QVERIFY(!OpenPlace(*c[0], QStringLiteral("201")).isEmpty());
            at(13, 30);
            const clsHotel onAccount = SettleAt(*c[0], Place(*c[0], QStringLiteral("201")), true);
            QVERIFY(onAccount.ID != 0 && onAccount.GZMoney > 0);
            if (!owed.isEmpty()) {
                gRun().CurDept = depts[1];
                at(14, 0);
                RecordsetPtr rs = c[1]->OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {owed});
                QVERIFY(rs && !rs->Eof());
                clsHotel board;
                board.Serial(true, *rs);
                const clsHotel paid = SettleAt(*c[1], board, false);
                QVERIFY(paid.ID != 0);
                drawer[1] += Number(db, "Select SSMoney From Hotel_SFB Where ID=?", {paid.ID});
            }
            owed = onAccount.BillCode;
            // A void, by the till whose drawer pays it back: the settlement and the deposit.
            if (day % 2 == 1) {
                const int voider = day % 4 == 1 ? 0 : 1;
                const int owner = day % 4 == 3 ? 0 : 1;
                gRun().CurDept = depts[voider];
                at(15, 0);
                const double back = Number(db, "Select SSMoney+YJMoney From Hotel_SFB Where BillCode=?", {settled[owner]});
                HotelWriteContext ctx;
                ctx.BillMan = QStringLiteral("经理");
                QString error;
                QVERIFY2(VoidSettledGuestBill(*c[voider], ctx, settled[owner], guest[owner], &error), qPrintable(error));
                drawer[voider] -= back;
            }
            // Each till's evening: its handover holds its drawer, and so do its takings.
            for (int t : {0, 1}) {
                gRun().CurDept = depts[t];
                at(20, t);
                const QDateTime now = Clock::Now();
                Takings takings;
                QString error;
                QVERIFY2(LoadTakings(*c[t], depts[t], now.addSecs(-12 * 3600), now, &takings, &error), qPrintable(error));
                QCOMPARE(takings.TakenBy(QStringLiteral("现金")), Vb::Round(drawer[t], 2));
                ShiftSums shown;
                QVERIFY2(LoadShift(*c[t], depts[t], now, &shown, &error), qPrintable(error));
                QCOMPARE(shown.carried, carried[t]);
                QCOMPARE(shown.settled, Vb::Round(drawer[t], 2));
                HandoverInput in;
                in.dept = depts[t];
                in.oper = QStringLiteral("Admin");
                in.successor = QStringLiteral("小李");
                in.password = QStringLiteral("123");
                in.carried = 20;   // petty cash left in the drawer
                in.handedIn = shown.total - in.carried;
                const HandoverResult r = SaveHandover(*c[t], shown, in, now);
                QVERIFY2(r.kind == HandoverResult::Done, qPrintable(r.message));
                carried[t] = in.carried;
            }
            // All departments together: both drawers.
            Takings all;
            QVERIFY(LoadTakings(db, QString(), QDateTime(date, QTime(0, 0)), QDateTime(date.addDays(1), QTime(0, 0)), &all));
            QCOMPARE(all.TakenBy(QStringLiteral("现金")), Vb::Round(drawer[0] + drawer[1], 2));
        }
        QCOMPARE(Number(db, "Select Count(*) From Hotel_JBGL"), 16.0);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_SFB Where Coalesce(OutDepartMent,'')=''"), 0.0);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_YJGL Where Coalesce(OutDepartMent,'')=''"), 0.0);
    }
};

SPADESK_TEST_MAIN(TestTillsDrawer)
} // namespace tst_tillsdrawer
#include "tst_tillsdrawer.moc"

// One business day of the front desk on a new account set, through the front desk's own
// opening, consumption and settlement: two rooms and a hand tag opened, goods added, the
// stays settled by cash, member card and on account. The room statistics and the rankings
// of that day then agree to the cent with the bill and payment rows the day wrote. With one
// room's settlement voided later that day, that stay counts nowhere and its money cancels out.
// With the stay put on account paid later that day, its money counts once: in the rankings
// (and in their count of payments) as in the handover and in the member's consumption. A bank-card deposit and a member's
// cash top-up are money taken: the rankings' cash row is the drawer as the handover counts
// it, the card's row the terminal, also when the voided stay had a cash deposit.

#include "Clock.h"
#include "RptFrontDeskDay.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsPayKinds.h"
#include "mdlHotel.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlMember.h"
#include "mdlParmSet.h"
#include "mdlRptHotel.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QtTest>

namespace tst_rpthotelday
{
using namespace RptFrontDeskDay;

const QDate kDay(2024, 3, 10);

void At(int h, int m) { Clock::SetFixed(QDateTime(kDay, QTime(h, m))); }

// Pays the settlement on account of a guest bill in cash.
bool PayOnAccount(DbAdo &db, QString *error)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Hotel_SFB Where JSState='挂账'"));
    if (!rs || rs->Eof())
        return false;
    clsHotel board;
    board.Serial(true, *rs);
    clsHotel work = board;
    SettlePrep prep;
    if (!PrepareSettle(db, work, 27, QStringLiteral("收银员"), prep, error))
        return false;
    work.SKMode = QStringLiteral("现金");
    work.BKZFMoney = work.SSMoney();
    return SettleHotel(db, work, board, prep, QStringLiteral("收银员"), error);
}

// The "合计" row's column of a work table.
double Total(DbAdo &db, const QString &base, const QString &col)
{
    return Money(db, QStringLiteral("Select ") + col + QStringLiteral(" From ") + RptWorkTable(db, base, 0) +
                         QStringLiteral(" Where Name='合计'"));
}

class TestRptHotelDay : public QObject
{
    Q_OBJECT
private slots:
    void day_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<bool>("paidLater");
        for (int kind : {0, 1}) {
            const char *engine = kind ? "postgres" : "sqlite";
            QTest::addRow("%s", engine) << kind << false << false;
            QTest::addRow("%s one stay voided", engine) << kind << true << false;
            QTest::addRow("%s on account paid later", engine) << kind << false << true;
        }
    }
    void day()
    {
        QFETCH(int, kind);
        QFETCH(bool, voided);
        QFETCH(bool, paidLater);
        TESTDB_OPEN(env, kind);
        ResetRunState();
        gParmSet().MoneyLen = 2;
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (1, 'M1', '会员', 1000, '可用')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 1000, 0)"));

        QString error;
        At(9, 0);
        QVERIFY2(Open(db, "101", true, {Goods("D1", 2, 6), Goods("D2", 1, 15.5, 0.8)}, &error), qPrintable(error));
        const auto takeDeposit = [&](const char *room, double amount, const QString &mode) {
            HotelDeposit deposit;
            deposit.BillCode = QStringLiteral("YJ-") + QString::fromUtf8(room);
            deposit.Amount = amount;
            deposit.SKMode = mode;
            return HotelAddYJ(db, Place(db, room).BillCode, deposit, nullptr, &error);
        };
        At(9, 15);
        QVERIFY2(takeDeposit("101", 50, QStringLiteral("银行卡")), qPrintable(error));
        At(9, 30);
        QVERIFY2(Open(db, "102", true, {Goods("D1", 3, 6)}, &error), qPrintable(error));
        At(9, 45);
        QVERIFY2(takeDeposit("102", 10, QStringLiteral("现金")), qPrintable(error));
        At(10, 0);
        QVERIFY2(Open(db, "401", true, {Goods("D3", 1, 9.9)}, &error), qPrintable(error));
        At(10, 15);
        QVERIFY2(Open(db, "A01", false, {Goods("D1", 1, 6)}, &error), qPrintable(error));
        QCOMPARE(Money(db, "Select Count(*) From Hotel_BKKD Where IsHotel=1"), 3.0);

        At(11, 0);
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode) Values (2, 1, ?, 300, 0, '现金')",
                                    {Clock::Now()}));
        At(12, 0);
        QVERIFY2(Settle(db, "101", true, "cash", &error), qPrintable(error));
        At(13, 0);
        QVERIFY2(Settle(db, "102", true, "card", &error), qPrintable(error));
        At(14, 0);
        QVERIFY2(Settle(db, "401", true, paidLater ? "member account" : "account", &error),
                 qPrintable(error));
        At(15, 0);
        QVERIFY2(Settle(db, "A01", false, "cash", &error), qPrintable(error));
        QCOMPARE(Money(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'"), 0.0);
        QCOMPARE(Money(db, "Select Count(*) From Hotel_SFB Where SKMode='现金'"), 2.0);
        QCOMPARE(Money(db, "Select Count(*) From Hotel_SFB Where SKMode='储值卡扣除'"), 1.0);
        QCOMPARE(Money(db, "Select Count(*) From Hotel_SFB Where JSState='挂账'"), 1.0);

        // Room 102's settlement (by card) voided: its bill, lines and payment marked, and
        // reversed by rows of this afternoon.
        const int stays = voided ? 2 : 3;
        if (voided) {
            At(16, 0);
            RecordsetPtr b = db.OpenRecordset("Select BillCode, RelBillCode From Hotel_BKKD Where Code='102'");
            QVERIFY(b && !b->Eof());
            HotelWriteContext ctx;
            ctx.BillMan = QStringLiteral("经理");
            QVERIFY2(VoidSettledGuestBill(db, ctx, b->Fields(1).Text(), b->Fields(0).Text(), &error), qPrintable(error));
            QCOMPARE(Money(db, "Select Count(*) From Hotel_SFB Where VoidFlag=-1"), 1.0);
        }
        const QString live = QStringLiteral(" And Coalesce(VoidFlag,0)=0");
        const double stay401 = Money(db, "Select TotalPrice From Hotel_BKKD Where Code='401'");
        const double memberBefore = Money(db, "Select TotalXF From Member Where Code='M1'");
        if (paidLater) {
            At(15, 30);
            QVERIFY2(PayOnAccount(db, &error), qPrintable(error));
            // The debt is paid: no longer listed as owed, while its row stays as written.
            QCOMPARE(Money(db, "Select Count(*) From v_HotelGZ"), 0.0);
            QCOMPARE(Money(db, "Select Count(*) From Hotel_SFB Where JSState='挂账'"), 1.0);
            // The member's consumption: the stay counts once, paid or not.
            QCOMPARE(Money(db, "Select TotalXF From Member Where Code='M1'"), memberBefore);
            QVERIFY(memberBefore >= stay401);
        }

        At(23, 0);
        QVariantMap parms;
        RptArgs a = DayArgs(db, kDay, &parms);
        QVERIFY2(AnlyHotel(a, &error), qPrintable(error));
        // The rooms' bills: three settled, their money as the bill rows hold it.
        const double rooms = Money(db, "Select Sum(TotalPrice) From Hotel_BKKD Where RZState='已经离店' And IsHotel=1" + live);
        QVERIFY(rooms > 0);
        QCOMPARE(Total(db, "Anly_Hotel_BKLY", "DaySJSR"), rooms);
        QCOMPARE(Total(db, "Anly_Hotel_BKLY", "DayFJS"), double(stays));
        QCOMPARE(Total(db, "Anly_Hotel_FJLX", "DaySJSR"), rooms);
        QCOMPARE(parms.value("ldzs").toDouble(), double(stays));

        QVERIFY2(AnlyHotelPHB(a, &error), qPrintable(error));
        // Payments by mode as the payment rows hold them (the money of the day once), and the
        // items as the lines do.
        const double lines = Money(db, "Select Sum(SumP) From Hotel_XFMX");
        QCOMPARE(Total(db, "Anly_Hotel_PHB_O", "SumPrice"), lines);
        // The payment rows those sums add up: the settlements of the stays and of the hand tag
        // (a voided one and its reversal none); the stay paid later is one payment, counted
        // where it went on account, not again with its receipt; deposits and top-ups are money
        // taken, not payments.
        QCOMPARE(Total(db, "Anly_Hotel_PHB_O", "SumCount"), double(stays + 1));
        QCOMPARE(Total(db, "Anly_Hotel_PHB_O", "SumCount"),
                 Money(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)=0 And BillCode Not In "
                           "(Select GZPayCode From Hotel_SFB Where GZPayCode Is Not Null)"));
        if (!paidLater) {
            QCOMPARE(lines, Money(db, "Select Sum(TotalPrice) From Hotel_SFB"));
            // A payment without a mode is cash.
            RecordsetPtr modes = db.OpenRecordset(
                "Select Case When Coalesce(SKMode,'')='' Then '现金' Else SKMode End, Sum(TotalPrice) From Hotel_SFB "
                "Group By Case When Coalesce(SKMode,'')='' Then '现金' Else SKMode End");
            QVERIFY(modes);
            for (; !modes->Eof(); modes->MoveNext())
                QCOMPARE(Money(db, "Select SumPrice From " + RptWorkTable(db, "Anly_Hotel_PHB_O", 0) +
                                       " Where Name='" + modes->Fields(0).Text() + "'"),
                         Vb::Round(Vb::Val(modes->Fields(1).Text()), 2));
        }
        // The cash of the day as the handover counts it: the drawer.
        ShiftSums shift;
        QVERIFY2(LoadShift(db, QString(), Clock::Now(), &shift, &error), qPrintable(error));
        auto taken = [&](const char *mode) {
            return Money(db, "Select SKMoney From " + RptWorkTable(db, "Anly_Hotel_PHB_O", 0) + " Where Name='" +
                                 QString::fromUtf8(mode) + "'");
        };
        const double cashPaid = Money(db, "Select Sum(SSMoney) From Hotel_SFB Where SKMode='现金' Or Coalesce(SKMode,'')=''");
        // 102's cash deposit paid for its stay, or went back with the void.
        const double deposit102 = voided ? 0 : 10;
        QCOMPARE(taken("现金"), Vb::Round(cashPaid + 300 + deposit102, 2));
        QCOMPARE(taken("现金"), Vb::Round(shift.settled, 2));
        QCOMPARE(taken("银行卡"), 50.0);
        QCOMPARE(taken("储值卡扣除"), 0.0);
        QCOMPARE(taken("合计"), Vb::Round(cashPaid + 300 + deposit102 + 50, 2));
        // What is still owed on account, and what the stored value paid.
        QCOMPARE(Total(db, "Anly_Hotel_PHB_O", "GZMoney"), paidLater ? stay401 : Money(db, "Select Sum(GZMoney) From Hotel_SFB"));
        QCOMPARE(Money(db, "Select SSMoney From " + RptWorkTable(db, "Anly_Hotel_PHB_O", 0) + " Where Name='储值卡扣除'"),
                 voided ? 0.0 : Money(db, "Select Sum(SSMoney) From Hotel_SFB Where SKMode='储值卡扣除' And VoidFlag=0"));
        QCOMPARE(Money(db, "Select Sum(SumPrice) From " + RptWorkTable(db, "Anly_Hotel_PHB_I", 0)), lines);
        QCOMPARE(lines, Money(db, "Select Sum(TotalPrice) From Hotel_BKKD Where 1=1" + live));
        QCOMPARE(Money(db, "Select SumCount From " + RptWorkTable(db, "Anly_Hotel_PHB_I", 0) + " Where Name='D1'"), double(stays));
    }
};

SPADESK_TEST_MAIN(TestRptHotelDay)
} // namespace tst_rpthotelday
#include "tst_rpthotelday.moc"

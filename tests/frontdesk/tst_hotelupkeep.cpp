// The board's upkeep (reservations coming into force and expiring, services running out)
// and the group totals, top-up line and look-ups of guest bills, on both engines.

#include "Clock.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsHotel.h"
#include "mdlHotel.h"
#include "mdlHotelUpkeep.h"
#include "mdlParmSet.h"
#include "VbRuntime.h"
#include "DbAdo.h"

#include <QtTest>

namespace tst_hotelupkeep
{
QDateTime At(const char *hhmm) { return QDateTime(QDate(2024, 3, 10), QTime::fromString(QString::fromLatin1(hhmm), "HH:mm")); }

QVariant Scalar(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}
int StateOf(DbAdo &db, const char *code) { return Scalar(db, QStringLiteral("Select State From Hotel Where Code='%1'").arg(QLatin1String(code))).toInt(); }

class TestHotelUpkeep : public QObject
{
    Q_OBJECT
private slots:
    // 101 reserved 10:00-12:00 and cancelling itself, 102 the same without cancelling, 201
    // open with a reservation that expired: the upkeep follows the clock.
    void reservations_data() { TestDb::AddKinds(); }
    void reservations()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const char *insert = "Insert Into Hotel_Order (ID, Code, BillCode, BeginDate, RemainTimes, AutoCancel) Values (?, ?, ?, ?, ?, ?)";
        QVERIFY(db.ExecuteSqlParams(insert, {1, "101", "YD1", At("10:00"), At("12:00"), 1}));
        QVERIFY(db.ExecuteSqlParams(insert, {2, "102", "YD2", At("10:00"), At("12:00"), 0}));
        QVERIFY(db.ExecuteSqlParams(insert, {3, "201", "YD3", At("08:00"), At("09:00"), 1}));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B9' Where Code='201'"));
        QString error;

        Clock::SetFixed(At("09:59"));
        QVERIFY2(UpdateHotelOrder(db, "Hotel", &error), qPrintable(error));
        QCOMPARE(StateOf(db, "101"), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='201'").toInt(), 0);  // expired: gone
        QCOMPARE(StateOf(db, "201"), 1);                                                        // the open place stays

        Clock::SetFixed(At("10:00"));
        QVERIFY(UpdateHotelOrder(db, "Hotel", &error));
        QCOMPARE(StateOf(db, "101"), 2);
        QCOMPARE(Scalar(db, "Select BillCode From Hotel Where Code='101'").toString(), QStringLiteral("YD1"));
        QCOMPARE(StateOf(db, "102"), 2);

        Clock::SetFixed(At("12:00"));
        QVERIFY(UpdateHotelOrder(db, "Hotel", &error));
        QCOMPARE(StateOf(db, "101"), 0);
        QVERIFY(Scalar(db, "Select BillCode From Hotel Where Code='101'").toString().isEmpty());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='101'").toInt(), 0);
        QCOMPARE(StateOf(db, "102"), 2);   // no self-cancel: held until a cashier acts
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='102'").toInt(), 1);

        QVERIFY(!UpdateHotelOrder(db, "Hotel; Drop Table Hotel", &error));
    }

    // Two clocks of 50 minutes from 14:00 run until 15:40 and stop after it, freeing the
    // technician; a settled bill's service and a stopped one are left alone.
    void servicesRunOut_data() { TestDb::AddKinds(); }
    void servicesRunOut()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (1, 'B1', '301', '正在消费')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (2, 'B2', '302', '已经离店')"));
        const char *insert = "Insert Into Hotel_XFMX (ID, BillCode, CLCode, MtlType, StopJS, XFDate, Amount, CodeEx) "
                             "Values (?, ?, 'S1', 1, 0, ?, 2, ?)";
        QVERIFY(db.ExecuteSqlParams(insert, {1, "B1", At("14:00"), "01"}));
        QVERIFY(db.ExecuteSqlParams(insert, {2, "B2", At("11:00"), "02"}));
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code In ('01','02')"));
        QString error;

        Clock::SetFixed(At("15:40"));
        QCOMPARE(UpdateJSStateAll(db, 50, &error), 0);
        Clock::SetFixed(At("15:41"));
        QCOMPARE(UpdateJSStateAll(db, 50, &error), 1);
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=1").toInt(), 1);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=2").toInt(), 0);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='02'").toString(), QStringLiteral("忙"));
        QCOMPARE(UpdateJSStateAll(db, 0, &error), 0);   // nothing left; a unit of 0 counts 50
    }

    // The cashier stops a running service and an hourly room line: each keeps the fee it came
    // to at that moment, the technician is idle, the bill's total is stored; later upkeep
    // changes neither. A second till stopping the same line (another connection) is told
    // it has stopped already and changes nothing; a line that is never timed is not touched.
    void stopTiming_data() { TestDb::AddKinds(); }
    void stopTiming()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (1, 'B1', '301', '正在消费')"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, CLCode, MtlType, IsRoom, StopJS, XFDate, Amount, "
                                    "Price, SumP, CodeEx) Values (1, 'B1', 'S1', 1, 0, 0, ?, 1, 80, 80, '01')",
                                    {At("14:00")}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, CLCode, MtlType, IsRoom, HourJF, StopJS, XFDate, "
                                    "Amount, Price, SumP) Values (2, 'B1', '301', 2, 1, 1, 0, ?, 0, 30, 0)",
                                    {At("14:00")}));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, MtlType, IsRoom, StopJS, Amount, Price, SumP) "
                              "Values (3, 'B1', 'Y01', 0, 0, 0, 2, 5, 10)"));
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code='01'"));
        QString error;

        // Two hours and five minutes: three clocks of 50 minutes, the room by the hour.
        Clock::SetFixed(At("16:05"));
        QCOMPARE(StopLineTiming(db, 1, 50, &error), StopTimingResult::Stopped);
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=1").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where ID=1").toDouble(), 3.0);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where ID=1").toDouble(), 240.0);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));
        QCOMPARE(StopLineTiming(db, 2, 50, &error), StopTimingResult::Stopped);
        const double roomFee = Scalar(db, "Select SumP From Hotel_XFMX Where ID=2").toDouble();
        QVERIFY(roomFee > 0);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode='B1'").toDouble(), 240.0 + roomFee + 10.0);

        // Frozen: later recomputation leaves both lines as they were stopped.
        Clock::SetFixed(At("20:00"));
        QVERIFY(CalcHotel(db, "B1", nullptr, &error));
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where ID=1").toDouble(), 240.0);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where ID=2").toDouble(), roomFee);

        // Another till stops the same line again: told, nothing changes.
        DbAdoPtr other = env.Connect();
        QVERIFY(other);
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code='01'"));
        QCOMPARE(StopLineTiming(*other, 1, 50, &error), StopTimingResult::NotTiming);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("忙"));
        QCOMPARE(StopLineTiming(db, 3, 50, &error), StopTimingResult::NotTimed);
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=3").toInt(), 0);
        QCOMPARE(StopLineTiming(db, 99, 50, &error), StopTimingResult::NotTiming);
    }

    // A bill's totals are its lines added up and rounded once to the account set's money
    // decimals, half to the even digit as the settlement rounds: 1 + 0.125 is 1.12 at two
    // decimals, 1 + 0.0125 is 1.012 at three; the place's total the same.
    void billTotalsAtMoneyDecimals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("moneyLen");
        QTest::addColumn<double>("line");
        QTest::addColumn<double>("total");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "local" : "server";
            QTest::addRow("%s, two decimals", engine) << kind << 2 << 0.125 << 1.12;
            QTest::addRow("%s, three decimals", engine) << kind << 3 << 0.0125 << 1.012;
        }
    }
    void billTotalsAtMoneyDecimals()
    {
        QFETCH(int, kind);
        QFETCH(int, moneyLen);
        QFETCH(double, line);
        QFETCH(double, total);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().MoneyLen = moneyLen;
        Clock::SetFixed(At("15:00"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B5' Where ID=5"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, YJMoney, TotalPrice, TotalSumHK) Values (1, 'B5', '201', 0, 0, 0)"));
        const char *insert = "Insert Into Hotel_XFMX (ID, BillCode, CLCode, Amount, OriginPrice, Price, SumP) Values (?, 'B5', ?, 1, ?, ?, ?)";
        QVERIFY(db.ExecuteSqlParams(insert, {1, "G1", 1, 1, 1}));
        QVERIFY(db.ExecuteSqlParams(insert, {2, "G2", line, line, line}));
        clsHotel bill;
        QString error;
        QVERIFY2(CalcHotel(db, "B5", &bill, &error), qPrintable(error));
        QCOMPARE(bill.TotalPrice, total);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode='B5'").toDouble(), total);
        QCOMPARE(Scalar(db, "Select TotalSumHK From Hotel_BKKD Where BillCode='B5'").toDouble(), total);
        clsHotelPtr place = GetHotelByCode(db, "201", "v_Hotel", "Code");
        QVERIFY(place);
        QVERIFY2(CalcHotels(db, *place, false, &error), qPrintable(error));
        QCOMPARE(place->TotalPrice, total);
    }

    // 201 with linked 202: the group's totals; the top-up line once; look-ups by name and text.
    void groupTotals_data() { TestDb::AddKinds(); }
    void groupTotals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(At("15:00"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B5' Where ID=5"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B6', ParentID=5, ParentCode='201' Where ID=6"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, YJMoney, TotalPrice, TotalSumHK) Values (1, 'B5', '201', 100, 0, 0)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, YJMoney, TotalPrice, TotalSumHK) Values (2, 'B6', '202', 50, 0, 0)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, Amount, OriginPrice, Price, SumP) Values (1, 'B5', 'G1', 2, 60, 55, 110)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, Amount, OriginPrice, Price, SumP) Values (2, 'B6', 'G1', 2, 60, 55, 110)"));

        clsHotelPtr main = GetHotelByCode(db, "201", "v_Hotel", "Code");
        QVERIFY(main);
        QCOMPARE(main->ID, 5);
        clsHotelPtr child = GetHotelByCode(db, "202", "Select * From v_Hotel Where State=1", "Code");
        QVERIFY(child);
        QCOMPARE(child->ParentID, 5);
        QVERIFY(!GetHotelByCode(db, "999", "v_Hotel", "Code"));
        QVERIFY(!GetHotelByCode(db, "201", "v_Hotel", "Code;--"));

        QString error;
        QVERIFY2(CalcHotels(db, *main, true, &error), qPrintable(error));
        QCOMPARE(main->TotalPrice, 220.0);
        QCOMPARE(main->TotalSumHK, 240.0);
        QCOMPARE(main->YJMoney, 150.0);
        QVERIFY(CalcHotels(db, *child, false, &error));   // from the linked place: the same group
        QCOMPARE(child->TotalPrice, 220.0);

        main->BillCode = "B5";
        main->MinConsume = 300;
        QVERIFY2(AddMinConsumeLine(db, *main, "收银员", &error), qPrintable(error));
        const int id = Scalar(db, "Select ID From Hotel_XFMX Where CLName='最低消费补差价'").toInt();
        QVERIFY(id > 2);
        main->TotalPrice = 250;
        QVERIFY(AddMinConsumeLine(db, *main, "收银员", &error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Price From Hotel_XFMX Where CLName='最低消费补差价'").toDouble(), 50.0);
        QCOMPARE(Scalar(db, "Select ID From Hotel_XFMX Where CLName='最低消费补差价'").toInt(), id);
        QVERIFY(DelMinConsumeLine(db, *main));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='B5'").toInt(), 1);
    }

    // Deleting the open bill of 201 (202 linked to it): the place is free, 202 keeps its own
    // bill unlinked, the technician is idle and the box it sold free, the lines are gone;
    // the deposits stay, each mode's given back by a refund row, and the deletion is logged
    // though logging is off. A second delete and a place without a bill are refused.
    void deleteBill_data() { TestDb::AddKinds(); }
    void deleteBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B5' Where ID=5"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B6', ParentID=5, ParentCode='201' Where ID=6"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, ParentCode, RZState) Values (1, 'B5', '201', '201', '正在消费')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, ParentCode, RZState) Values (2, 'B6', '202', '201', '正在消费')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, MtlType, StopJS, CodeEx, Amount) Values (1, 'B5', 'S1', 1, 0, '01', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, MtlType, Amount) Values (2, 'B6', 'G1', 0, 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode) Values (1, 'YJ1', 'B5', 200, '现金')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode) Values (2, 'YJ2', 'B5', 150, '银行卡')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode) Values (3, 'YJ3', 'B5', -50, '现金')"));
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code='01'"));
        QVERIFY(db.ExecuteSql("Update YL_Hotel Set State=1, BillCode='B5' Where Code='K01'"));
        gRun().AutoLog = 0;

        clsHotelPtr h = GetHotelByCode(db, "201", "v_Hotel", "Code");
        QVERIFY(h);
        QString error;
        Clock::SetFixed(QDateTime(QDate(2024, 3, 11), QTime(9, 0, 0)));
        QVERIFY2(DeleteHotelBill(db, *h, QStringLiteral("收银员"), &error), qPrintable(error));
        QCOMPARE(StateOf(db, "201"), 0);
        QVERIFY(Scalar(db, "Select BillCode From Hotel Where Code='201'").toString().isEmpty());
        QCOMPARE(StateOf(db, "202"), 1);
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='202'").toInt(), 0);
        QVERIFY(Scalar(db, "Select ParentCode From Hotel_BKKD Where BillCode='B6'").toString().isEmpty());
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 1);
        QCOMPARE(Scalar(db, "Select State From YL_Hotel Where Code='K01'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where ID In (1, 2, 3)").toInt(), 3);
        RecordsetPtr refunds = db.OpenRecordset("Select SKMode, TotalPrice, BillMan, BillDate, RelBillCode From Hotel_YJGL "
                                                "Where ID>3 Order By SKMode");
        QVERIFY(refunds);
        QStringList got;
        for (; !refunds->Eof(); refunds->MoveNext())
            got << QStringList{refunds->Fields(0).Text(), Vb::NumToText(refunds->Fields(1).Value().toDouble()),
                               refunds->Fields(2).Text(), Vb::DateText(refunds->Fields(3).Value().toDateTime()),
                               refunds->Fields(4).Text()}
                       .join('|');
        QCOMPARE(got, (QStringList{"现金|-150|收银员|2024-03-11 09:00:00|B5", "银行卡|-150|收银员|2024-03-11 09:00:00|B5"}));
        QCOMPARE(Scalar(db, "Select Count(*) From Sys_Log Where Action='删除单据' And Operation='删除单据B5'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), 1);

        QVERIFY(!DeleteHotelBill(db, *h, QString(), &error));   // already gone
        QVERIFY(error.contains(QStringLiteral("其他收银台")));
        clsHotel none;
        none.Code = "101";
        QVERIFY(!DeleteHotelBill(db, none, QString(), &error));
        QCOMPARE(error, QStringLiteral("请选定开单信息，再删除！"));
    }
};

SPADESK_TEST_MAIN(TestHotelUpkeep)
} // namespace tst_hotelupkeep
#include "tst_hotelupkeep.moc"

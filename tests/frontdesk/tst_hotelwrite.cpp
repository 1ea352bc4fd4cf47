// Opening, reserving, guest data with added consumption and deposits: each command claims
// its places or its open bill first, and a refused or failed command leaves nothing behind.

#include "Clock.h"
#include "RunState.h"
#include "FrontdeskMoneyTest.h"
#include "RefuseWrites.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlHotelUpkeep.h"
#include "mdlHotelWrite.h"
#include "mdlParmSet.h"

#include <QtTest>


namespace tst_hotelwrite
{
using namespace FdTest;


HotelPlaceRow Row(const clsHotel &h, int hourJF = 0)
{
    HotelPlaceRow r;
    r.Code = h.Code;
    r.Name = h.name;
    r.GroupName = h.GroupName;
    r.Agio = 1;
    r.OriginPrice = hourJF ? h.PriceHour : h.PriceDay;
    r.Price = r.OriginPrice;
    r.HourJF = hourJF;
    return r;
}

HotelWriteContext Ctx()
{
    HotelWriteContext c;
    c.ModuleId = 27;
    c.RoomFlag = 1;
    c.BillMan = "收银员";
    return c;
}


class TestHotelWrite : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    // Three places under one opening: three bills, a room line each (by the hour for the
    // hourly one), the others linked to the main place, the deposit on the main bill only.
    void open_data() { TestDb::AddKinds(); }
    void open()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        clsHotel board = Place(db, "101");
        clsHotel work = board;
        work.YJMoney = 50;
        work.Customer = "张三";
        QStringList codes;
        QString error;
        QVERIFY2(HotelOpen(db, work, board, {Row(board), Row(Place(db, "102")), Row(Place(db, "301"), 1)}, Ctx(), &codes,
                           &error),
                 qPrintable(error));
        QCOMPARE(codes.size(), 3);
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 3);
        QCOMPARE(work.BillCode, codes[0]);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where State=1").toInt(), 3);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where ParentID=1 And ParentCode='101'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='101'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费' And ParentCode='101'").toInt(), 3);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where IsRoom=1").toInt(), 3);
        QCOMPARE(Scalar(db, "Select CLName From Hotel_XFMX Where CLCode='301'").toString(), QStringLiteral("钟点房"));
        QCOMPARE(Scalar(db, "Select HourJF From Hotel_XFMX Where CLCode='301'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select CLName From Hotel_XFMX Where CLCode='101'").toString(), QStringLiteral("主房间费"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL").toInt(), 1);
        QCOMPARE(Scalar(db, QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(codes[0])).toDouble(), 50.0);
        QCOMPARE(Scalar(db, QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(codes[1])).toDouble(), 0.0);
        QCOMPARE(Scalar(db, QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(codes[0])).toDouble(),
                 168.0);

        // An opening that meets a place in use (103 is being cleaned) writes nothing at all.
        clsHotel b2 = Place(db, "201");
        clsHotel w2 = b2;
        const int bills = Scalar(db, "Select Count(*) From Hotel_BKKD").toInt();
        QVERIFY(!HotelOpen(db, w2, b2, {Row(b2), Row(Place(db, "103"))}, Ctx(), nullptr, &error));
        QVERIFY(error.contains("103"));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), bills);
    }

    // An opening whose rows hold no row of the board's place (none was chosen there, or its
    // row was taken out) takes its first row as the main place: the deposit on that bill, the
    // others linked to it, work naming it.
    void openWithoutBoardPlace_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("board");
        for (int k : {0, 1}) {
            QTest::addRow("%s none chosen", k ? "postgres" : "sqlite") << k << QString();
            QTest::addRow("%s its row taken out", k ? "postgres" : "sqlite") << k << QStringLiteral("201");
        }
    }
    void openWithoutBoardPlace()
    {
        QFETCH(int, kind);
        QFETCH(QString, board);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const clsHotel b = board.isEmpty() ? clsHotel() : Place(db, board);
        clsHotel work = b;
        work.YJMoney = 100;
        QStringList codes;
        QString error;
        QVERIFY2(HotelOpen(db, work, b, {Row(Place(db, "102")), Row(Place(db, "202"))}, Ctx(), &codes, &error),
                 qPrintable(error));
        QCOMPARE(work.Code, QStringLiteral("102"));
        QCOMPARE(work.ID, Scalar(db, "Select ID From Hotel Where Code='102'").toInt());
        QCOMPARE(work.BillCode, codes[0]);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {codes[0]}).toDouble(), 100.0);
        QCOMPARE(Scalar(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {codes[0]}).toDouble(), 100.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL").toInt(), 1);
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where BillCode=?", {codes[1]}).toString(), QStringLiteral("102"));
        if (!board.isEmpty())
            QCOMPARE(Scalar(db, "Select State From Hotel Where Code=?", {board}).toInt(), 0);
    }

    // The main place's guest bill keeps the code its window showed, unless a bill has it or
    // it is not a code of that place; the other places get codes of their own.
    void openKeepsShownCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("kept");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s free", e) << kind << "101240310080000" << false << true;
            QTest::addRow("%s taken", e) << kind << "101240310080000" << true << false;
            QTest::addRow("%s another place's", e) << kind << "102240310080000" << false << false;
            QTest::addRow("%s the place code alone", e) << kind << "101" << false << false;
        }
    }
    void openKeepsShownCode()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(bool, taken);
        QFETCH(bool, kept);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        if (taken)
            QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (900, ?, '101', '已经离店')",
                                        {shown}));
        clsHotel board = Place(db, "101");
        clsHotel work = board;
        work.BillCode = shown;
        QStringList codes;
        QString error;
        QVERIFY2(HotelOpen(db, work, board, {Row(board), Row(Place(db, "102"))}, Ctx(), &codes, &error), qPrintable(error));
        QCOMPARE(codes[0] == shown, kept);
        QVERIFY(codes[0].startsWith(QStringLiteral("101")) && codes[0].size() > 3);
        QVERIFY(codes[1].startsWith(QStringLiteral("102")) && codes[1] != shown);
        QCOMPARE(Scalar(db, "Select BillCode From Hotel Where Code='101'").toString(), codes[0]);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where BillCode=? And RZState='正在消费'", {codes[0]}).toInt(), 1);
    }

    // Two tills open the same free place: exactly one bill.
    void openRace()
    {
        TESTDB_OPEN(env, TestDb::Server);
        init();
        const int passed = Race(env, [&](DbAdo &c, int till) {
            clsHotel board = Place(c, "202");
            clsHotel work = board;
            work.Customer = QStringLiteral("客%1").arg(till);
            return HotelOpen(c, work, board, {Row(board)}, Ctx());
        });
        QCOMPARE(passed, 1);
        QCOMPARE(Scalar(*env.Db(), "Select Count(*) From Hotel_BKKD").toInt(), 1);
        QCOMPARE(Scalar(*env.Db(), "Select Count(*) From Hotel_XFMX").toInt(), 1);
    }

    void reserve_data() { TestDb::AddKinds(); }
    void reserve()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        clsHotel board = Place(db, "101");
        clsHotel work = board;
        QVERIFY(HotelOpen(db, work, board, {Row(board)}, Ctx()));
        // A reservation of a free and an occupied place: the free one turns reserved, the
        // occupied one keeps its guest.
        clsHotel rb = Place(db, "102");
        clsHotel rw = rb;
        rw.Customer = "李四";
        QString error;
        QVERIFY2(HotelReserve(db, rw, rb, {Row(rb), Row(Place(db, "101"))}, Ctx(), &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order").toInt(), 2);
        // Opening the reserved place removes its reservation.
        clsHotel ob = Place(db, "102");
        clsHotel ow = ob;
        QVERIFY2(HotelOpen(db, ow, ob, {Row(ob)}, Ctx(), nullptr, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='102'").toInt(), 0);

        // A booking for a later day (Sunday for Wednesday) leaves the place free to sell until
        // it is due; the board's upkeep reserves it then.
        clsHotel lb = Place(db, "201");
        clsHotel lw = lb;
        lw.Customer = "王五";
        lw.BeginDate = "2024-03-13 18:00:00";
        lw.RemainTimes = "2024-03-13 18:30:00";
        QVERIFY2(HotelReserve(db, lw, lb, {Row(lb)}, Ctx(), &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='201'").toInt(), 1);
        QVERIFY(UpdateHotelOrder(db, "Hotel"));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 0);
        Clock::SetFixed(QDateTime(QDate(2024, 3, 13), QTime(18, 0, 0)));
        QVERIFY(UpdateHotelOrder(db, "Hotel"));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 2);
    }

    // Guest data writes only what was edited: a deposit taken at another till and the
    // booked leave date survive a stale window; a settled bill refuses.
    void guestAndConsume_data() { TestDb::AddKinds(); }
    void guestAndConsume()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        clsHotel b = Place(db, "101");
        clsHotel w = b;
        QVERIFY(HotelOpen(db, w, b, {Row(b)}, Ctx()));
        QVERIFY(db.ExecuteSqlParams("Update Hotel_BKKD Set YDLKDate=?, RateType=1 Where BillCode=?",
                                    {QStringLiteral("2024-03-12 12:00:00"), w.BillCode}));
        const clsHotel board = Place(db, "101");   // the window opens
        clsHotel deposit = board;                  // another till takes a deposit meanwhile
        deposit.BillCode = "YJX";
        deposit.YJMoney = 80;
        QString error;
        QVERIFY2(HotelTakeDeposit(db, deposit, board, &error), qPrintable(error));
        QCOMPARE(deposit.YJMoney, 80.0);

        clsHotel work = board;
        work.Customer = "王五";
        work.Tel = "13800000000";
        clsMtlPtr drink = clsMtl::New();
        drink->Code = "D1";
        drink->name = "可乐";
        drink->SetAmount(2);
        drink->SetOriginPrice(6);
        HotelLinesSave opt;
        opt.BillMan = "收银员";
        QList<clsMtlPtr> lines;
        RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_XFMX Where BillCode=?", {board.BillCode});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            clsMtlPtr m = clsMtl::New();
            m->Serial(true, *rs);
            m->IsSaved = true;
            lines << m;
        }
        lines << drink;
        QVERIFY2(HotelAddConsume(db, work, board, lines, opt, &error), qPrintable(error));
        RecordsetPtr bill = db.OpenRecordsetParams(
            "Select Customer, Tel, YJMoney, RateType, YDLKDate, TotalPrice From Hotel_BKKD Where BillCode=?", {board.BillCode});
        QVERIFY(bill && !bill->Eof());
        QCOMPARE(bill->Fields(0).Text(), QStringLiteral("王五"));
        QCOMPARE(bill->Fields(1).Text(), QStringLiteral("13800000000"));
        QCOMPARE(bill->Fields(2).Value().toDouble(), 80.0);
        QCOMPARE(bill->Fields(3).Value().toInt(), 1);
        QCOMPARE(bill->Fields(4).Value().toDateTime().date(), QDate(2024, 3, 12));
        QCOMPARE(bill->Fields(5).Value().toDouble(), 180.0);

        // Closed meanwhile: neither guest data nor lines are written.
        QVERIFY(db.ExecuteSqlParams("Update Hotel_BKKD Set RZState='已经离店' Where BillCode=?", {board.BillCode}));
        work.Customer = "赵六";
        QVERIFY(!HotelAddConsume(db, work, board, lines, opt, &error));
        QVERIFY(error.contains("已结账"));
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where Code='101'").toString(), QStringLiteral("王五"));
        QVERIFY(!HotelTakeDeposit(db, deposit, board, &error));
    }

    // Take-away: bill, lines and payment at once; a second save of the same sale is refused
    // and doubles nothing. Expenses: one row per confirmation.
    void takeAwayAndExpenses_data() { TestDb::AddKinds(); }
    void takeAwayAndExpenses()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        clsHotel work;
        work.BillCode = "WM1";
        work.RZState = "已经离店";
        work.TotalPrice = 30;
        work.BKZFMoney = 50;
        clsMtlPtr a = clsMtl::New();
        a->Code = "D1";
        a->name = "可乐";
        a->SetAmount(5);
        a->SetOriginPrice(6);
        HotelLinesSave opt;
        opt.BillMan = "收银员";
        QString error;
        QVERIFY2(HotelTakeAway(db, work, clsHotel(), {a}, opt, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode='WM1'").toDouble(), 30.0);
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB Where BillCode='WM1'").toString(), QStringLiteral("已结账"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where State=1").toInt(), 0);
        // Another till's take-away drawn under the same code is a sale of its own, under the
        // next free code; the first stays as it was.
        clsHotel again = work;
        QVERIFY2(HotelTakeAway(db, again, clsHotel(), {a}, opt, &error), qPrintable(error));
        QCOMPARE(again.BillCode, QStringLiteral("WM2"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where BillCode In ('WM1','WM2')").toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillCode In ('WM1','WM2')").toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='WM1'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='WM2'").toInt(), 1);

        // An expense typed as its amount alone: one payment row; one drawn under the same code
        // takes the next free code.
        clsHotel expense;
        expense.BillCode = "FY1";
        expense.TotalPrice = 12;
        QVERIFY2(HotelExpense(db, expense, "收银员", {}, "Hotel_XFMX", &error), qPrintable(error));
        clsHotel twice = expense;
        QVERIFY2(HotelExpense(db, twice, "收银员", {}, "Hotel_XFMX", &error), qPrintable(error));
        QCOMPARE(twice.BillCode, QStringLiteral("FY2"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where OrderCaption='费用开支'").toInt(), 2);
    }

    // An expense with fee lines: the lines go to the line table under the expense's code, in
    // the transaction of its payment row, and the expense's amount is their sum; a line the
    // database refuses leaves nothing of the expense.
    void expenseLines_data() { TestDb::AddKinds(); }
    void expenseLines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
        gParmSet().MoneyLen = 2;
        const QList<QVariantMap> lines{
            {{"CLName", QStringLiteral("买菜")}, {"SumP", 45.5}, {"Remark", QStringLiteral("早市")}},
            {{"CLName", QStringLiteral("洗衣粉")}, {"SumP", 20.0}, {"NoSuchColumn", 1}}};
        clsHotel expense;
        expense.BillCode = "FY2";
        expense.TotalPrice = 10;  // typed before the lines: the lines' sum is what was paid
        QString error;
        QVERIFY2(HotelExpense(db, expense, "收银员", lines, "Hotel_XFMX", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where BillCode='FY2'").toDouble(), 65.5);
        QCOMPARE(Scalar(db, "Select OrderCaption From Hotel_SFB Where BillCode='FY2'").toString(), QStringLiteral("费用开支"));
        RecordsetPtr rs = db.OpenRecordset("Select CLName, SumP, Remark, OrderNo, BillMan From Hotel_XFMX "
                                           "Where BillCode='FY2' Order By OrderNo");
        QVERIFY(rs && rs->RecordCount() == 2);
        QCOMPARE(rs->Fields(0).Text(), QStringLiteral("买菜"));
        QCOMPARE(rs->Fields(1).Value().toDouble(), 45.5);
        QCOMPARE(rs->Fields(2).Text(), QStringLiteral("早市"));
        QCOMPARE(rs->Fields(3).Value().toInt(), 1);
        QCOMPARE(rs->Fields(4).Text(), QStringLiteral("收银员"));
        rs->MoveNext();
        QCOMPARE(rs->Fields(0).Text(), QStringLiteral("洗衣粉"));

        QVERIFY(RefuseWrites(db, "Hotel_XFMX", "INSERT", "NEW.SumP = 20"));
        clsHotel refused;
        refused.BillCode = "FY3";
        QVERIFY(!HotelExpense(db, refused, "收银员", lines, "Hotel_XFMX", &error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillCode='FY3'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='FY3'").toInt(), 0);
        QVERIFY(!HotelExpense(db, refused, "收银员", lines, "Hotel_XFMX; Drop Table Hotel_SFB", &error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillCode='FY2'").toInt(), 1);
    }
};

SPADESK_TEST_MAIN(TestHotelWrite)
} // namespace tst_hotelwrite
#include "tst_hotelwrite.moc"

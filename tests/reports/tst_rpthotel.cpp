// The front desk's analyses on small fixtures whose figures are worked out by hand: room
// figures by guest source and room group with occupancy over rooms × days, the rankings of
// items and payment modes, the year comparison, and the empty monthly log rows of operators.

#include "Clock.h"
#include "FlexGrid.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlRptHotel.h"
#include "mdlRptLog.h"

#include <QtTest>

#include <cmath>

namespace tst_rpthotel
{
QVariant Scalar(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}

bool Exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s\n%s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

QDateTime At(int month, int day, int h = 0, int m = 0, int s = 0, int year = 2024)
{
    return QDateTime(QDate(year, month, day), QTime(h, m, s));
}
QString Lit(const QDateTime &dt) { return QLatin1Char('\'') + Vb::DateText(dt) + QLatin1Char('\''); }

// Rooms: group A has three, group B one. No other places.
bool Rooms(DbAdo &db)
{
    if (!Exec(db, "Delete From Hotel"))
        return false;
    const char *rows[][3] = {{"1", "A01", "A"}, {"2", "A02", "A"}, {"3", "A03", "A"}, {"4", "B01", "B"}};
    for (const auto &r : rows)
        if (!Exec(db, QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (%1, '%2', '%2', '%3', 0)")
                          .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]))))
            return false;
    return true;
}

// A guest bill; source and area may be empty (stored NULL).
bool Bill(DbAdo &db, int id, const QString &source, const QString &group, double total, const QDateTime &end,
          int isHotel = 1, const QString &state = QStringLiteral("已经离店"))
{
    return Exec(db, QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, TotalPrice, RZState, "
                                   "EndDate, BillDate, IsHotel) Values (%1, 'K%1', 'A01', '%2', %3, %4, '%5', %6, %6, %7)")
                          .arg(id)
                          .arg(group, source.isEmpty() ? QStringLiteral("Null") : QLatin1Char('\'') + source + QLatin1Char('\''),
                               Vb::NumToText(total), state, Lit(end))
                          .arg(isHotel));
}

bool Line(DbAdo &db, int id, int bill, const QString &name, double amount, double listPrice, double sum,
          const QDateTime &when = QDateTime(), int isRoom = 0)
{
    return Exec(db, QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, IsRoom) "
                                   "Values (%1, 'K%2', '%3', %4, %5, %6, %7, %8)")
                          .arg(id)
                          .arg(bill)
                          .arg(name, Vb::NumToText(amount), Vb::NumToText(listPrice), Vb::NumToText(sum),
                               when.isValid() ? Lit(when) : QStringLiteral("Null"))
                          .arg(isRoom));
}

// The rows of a report table of one session, in their order, as "name:v1,v2,..." with the
// numbers to four decimals.
QStringList Rows(DbAdo &db, const QString &table, const QString &cols, int session = 1)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name, ") + cols + QStringLiteral(" From ") +
                                       RptWorkTable(db, table, session) + QStringLiteral(" Order By OrderNo, Name"));
    if (!rs)
        return {db.LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList v;
        for (int i = 1; i < rs->FieldCount(); ++i) {
            const double d = rs->Fields(i).Value().toDouble();
            v << (std::isfinite(d) ? QString::number(Vb::Round(d, 4), 'g', 12) : QStringLiteral("bad"));
        }
        out << rs->Fields(0).Text() + QLatin1Char(':') + v.join(QLatin1Char(','));
    }
    return out;
}

const QString kRoomCols = QStringLiteral("MonFJS, MonSJSR, MonPerPrice, MonKFL, DayFJS, DaySJSR, DayPerPrice, DayKFL");
const QString kModeCols = QStringLiteral("SumCount, SumJZ, SumYHMoney, SumPrice, YJMoney, SSMoney, CZMoney, GZMoney, SKMoney");

RptArgs Run(DbAdo &db, const QDateTime &start, const QDateTime &end, const QString &cond = QString(), int session = 1)
{
    RptArgs r;
    r.db = &db;
    r.session = session;
    r.periodStart = start;
    r.periodEnd = end;
    r.condition = cond;
    return r;
}
// Runs an analysis as the report window does: with its grid and parameter dictionary.
bool Go(bool (*routine)(RptArgs &, QString *), RecordsetPtr &rs, FlexGrid *grid, QVariantMap *parms, RptArgs a, QString *error)
{
    a.grid = grid;
    a.params = parms;
    const bool ok = routine(a, error);
    rs = a.result;
    return ok;
}

class TestRptHotel : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Period 5th to 8th March (three days; the month span 1st to 8th, seven days). Only
    // settled bills of rooms count: the hand tag, the open bill and the bill settled at the
    // period's end stay out; the bill settled at the start instant is in.
    void roomStatistics_data() { TestDb::AddKinds(); }
    void roomStatistics()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Rooms(db));
        QVERIFY(Bill(db, 1, "散客", "A", 100, At(3, 2, 10)));
        QVERIFY(Bill(db, 2, "散客", "A", 200, At(3, 6, 12)));
        QVERIFY(Bill(db, 3, "协议", "B", 300, At(3, 7, 23, 59, 59)));
        QVERIFY(Bill(db, 4, QString(), "C", 50, At(3, 5)));
        QVERIFY(Bill(db, 5, "散客", "A", 999, At(3, 8)));
        QVERIFY(Bill(db, 6, "散客", "A", 77, At(3, 6), 0));
        QVERIFY(Bill(db, 7, "散客", "A", 88, At(3, 6), 1, "正在消费"));
        QVERIFY(Exec(db, "Update Hotel_BKKD Set CusArea='国内', CusCount=2, Sex='男' Where ID In (2, 6)"));
        QVERIFY(Line(db, 1, 2, "钟点房", 1, 40, 40));
        QVERIFY(Line(db, 2, 1, "加床费", 1, 20, 20));
        QVERIFY(Line(db, 3, 6, "加床费", 1, 30, 30));   // on the hand tag

        RecordsetPtr rs;
        QVariantMap parms;
        FlexGrid grid;
        QString error;
        QVERIFY2(Go(AnlyHotel, rs, &grid, &parms, Run(db, At(3, 5), At(3, 8)), &error), qPrintable(error));
        // Occupancy: bills × 100 / (4 rooms × 7 days) for the month, / (4 × 3) for the period.
        QCOMPARE(Rows(db, "Anly_Hotel_BKLY", kRoomCols),
                 QStringList({":1,50,50,3.5714,1,50,50,8.3333", "协议:1,300,300,3.5714,1,300,300,8.3333",
                              "散客:2,300,150,7.1429,1,200,200,8.3333", "合计:4,650,162.5,14.2857,3,550,183.3333,25"}));
        // By room group with its rooms: C has none and gives 0; the two items follow the total.
        QCOMPARE(Rows(db, "Anly_Hotel_FJLX", kRoomCols),
                 QStringList({"A(3):2,300,150,9.5238,1,200,200,11.1111", "B(1):1,300,300,14.2857,1,300,300,33.3333",
                              "C(0):1,50,50,0,1,50,50,0", "合计:4,650,162.5,14.2857,3,550,183.3333,25",
                              "加床费:1,20,20,3.5714,0,0,0,0", "钟点房:1,40,40,3.5714,1,40,40,8.3333"}));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 4);
        QCOMPARE(parms.value("zfjs").toInt(), 4);
        QCOMPARE(parms.value("ldzs").toDouble(), 3.0);   // rooms' bills settled in the period
        QCOMPARE(parms.value("zzd").toDouble(), 1.0);
        // Guests of rooms only (the hand tag's two stay out); an area without guests has no key.
        QCOMPARE(parms.value("dqgn").toDouble(), 2.0);
        QCOMPARE(parms.value("nanbk").toDouble(), 2.0);
        QCOMPARE(parms.value("twobk").toDouble(), 2.0);
        QVERIFY(!parms.contains("dqxg"));
        QCOMPARE(parms.value("dxf").toDouble(), 0.0);

        // Another window's run over another period (two days, the month span the same two)
        // leaves these rows alone.
        RptArgs other = Run(db, At(3, 1), At(3, 3), QString(), 2);
        FlexGrid shown;
        RptTest::MakeGrid(shown, {"Name", "DaySJSR"}, {FlexGrid::dtString, FlexGrid::dtDouble});
        other.grid = &shown;
        QVERIFY(RunAnalysis(2146, other));
        QCOMPARE(RptTest::Column(shown, 1), QStringList({"散客", "合计"}));
        QCOMPARE(Rows(db, "Anly_Hotel_BKLY", kRoomCols, 2),
                 QStringList({"散客:1,100,100,12.5,1,100,100,12.5", "合计:1,100,100,12.5,1,100,100,12.5"}));
        QCOMPARE(Rows(db, "Anly_Hotel_BKLY", kRoomCols).size(), 4);

        // A condition over a column of the bills that the lines lack keeps the bill rows and
        // leaves only the item rows out.
        QVERIFY2(Go(AnlyHotel, rs, &grid, &parms, Run(db, At(3, 5), At(3, 8), "CusSource='散客'"), &error), qPrintable(error));
        QCOMPARE(Rows(db, "Anly_Hotel_FJLX", kRoomCols),
                 QStringList({"A(3):2,300,150,9.5238,1,200,200,11.1111", "合计:2,300,150,7.1429,1,200,200,8.3333"}));
    }

    // Without rooms every occupancy is 0, never a division by zero; a month without settled
    // bills gives only the total rows, all 0, and no item rows.
    void noRooms_data() { TestDb::AddKinds(); }
    void noRooms()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Exec(db, "Delete From Hotel"));
        QVERIFY(Bill(db, 1, "散客", "A", 100, At(3, 6)));
        RecordsetPtr rs;
        QVariantMap parms;
        QString error;
        QVERIFY2(Go(AnlyHotel, rs, nullptr, &parms, Run(db, At(3, 5), At(3, 8)), &error), qPrintable(error));
        QCOMPARE(Rows(db, "Anly_Hotel_BKLY", kRoomCols),
                 QStringList({"散客:1,100,100,0,1,100,100,0", "合计:1,100,100,0,1,100,100,0"}));
        QCOMPARE(Rows(db, "Anly_Hotel_FJLX", kRoomCols),
                 QStringList({"A(0):1,100,100,0,1,100,100,0", "合计:1,100,100,0,1,100,100,0"}));

        QVERIFY2(Go(AnlyHotel, rs, nullptr, &parms, Run(db, At(4, 5), At(4, 8)), &error), qPrintable(error));
        QCOMPARE(Rows(db, "Anly_Hotel_BKLY", kRoomCols), QStringList({"合计:0,0,0,0,0,0,0,0"}));
        QCOMPARE(Rows(db, "Anly_Hotel_FJLX", kRoomCols), QStringList({"合计:0,0,0,0,0,0,0,0"}));
        // A period that ends before it starts is refused and leaves the rows as they were.
        QVERIFY(!Go(AnlyHotel, rs, nullptr, &parms, Run(db, At(4, 8), At(4, 5)), &error));
        QCOMPARE(Rows(db, "Anly_Hotel_BKLY", kRoomCols), QStringList({"合计:0,0,0,0,0,0,0,0"}));
    }

    // Items of bills settled in the period and payments by their own date; returned payments
    // stay out, a payment without a state counts; the condition reaches both queries with the
    // case of its quoted values kept.
    void rankings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("payments");
        const QStringList allItems{"啤酒:2,30,-3,33", "钟点房:1,50,10,40"};
        // Per mode: count, list value, discount, charged value, then the money taken (deposits,
        // settlements, top-ups), left on account, and the takings; cash leads.
        const QStringList allPay{"现金:2,160,10,150,0,150,0,0,150", "刷卡:1,200,0,200,0,200,0,0,200",
                                 "合计:3,360,10,350,0,350,0,0,350"};
        for (int kind : {0, 1}) {
            const char *engine = kind ? "postgres" : "sqlite";
            QTest::addRow("%s all", engine) << kind << QString() << allItems << allPay;
            QTest::addRow("%s upper-case value", engine)
                << kind << QStringLiteral("And Left(BillCode,1)='K'") << allItems
                << QStringList{"现金:1,110,10,100,0,100,0,0,100", "合计:1,110,10,100,0,100,0,0,100"};
            // The same condition lower-cased finds nothing: the case of the value matters.
            QTest::addRow("%s lower-case value", engine)
                << kind << QStringLiteral("and left(billcode,1)='k'") << QStringList() << QStringList{"合计:0,0,0,0,0,0,0,0,0"};
        }
    }
    void rankings()
    {
        QFETCH(int, kind);
        QFETCH(QString, condition);
        QFETCH(QStringList, items);
        QFETCH(QStringList, payments);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Rooms(db));
        QVERIFY(Bill(db, 1, "散客", "A", 0, At(3, 6)));
        QVERIFY(Bill(db, 2, "散客", "A", 0, At(3, 7)));
        QVERIFY(Bill(db, 3, "散客", "A", 0, At(3, 9)));   // settled after the period
        QVERIFY(Line(db, 1, 1, "啤酒", 2, 10, 18));
        QVERIFY(Line(db, 2, 2, "啤酒", 1, 10, 15));       // charged above the list price
        QVERIFY(Line(db, 3, 2, "钟点房", 1, 50, 40));
        QVERIFY(Line(db, 4, 3, "啤酒", 5, 10, 50));
        auto pay = [&](int id, const QString &code, const QString &mode, double hk, double paid, const QString &state,
                       const QDateTime &when) {
            return Exec(db, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalSumHK, TotalPrice, SSMoney, JSState, "
                                           "BillDate) Values (%1, '%2', '%3', %4, %5, %5, %6, %7)")
                                .arg(id)
                                .arg(code, mode, Vb::NumToText(hk), Vb::NumToText(paid),
                                     state.isEmpty() ? QStringLiteral("Null") : QLatin1Char('\'') + state + QLatin1Char('\''),
                                     Lit(when)));
        };
        QVERIFY(pay(1, "K1", "现金", 110, 100, "已结账", At(3, 5)));
        QVERIFY(pay(2, "JZ2", "现金", 50, 50, QString(), At(3, 6)));
        QVERIFY(pay(3, "JZ3", "刷卡", 200, 200, "已结账", At(3, 7, 23)));
        QVERIFY(pay(4, "JZ4", "现金", 80, 80, "退单", At(3, 6)));
        QVERIFY(pay(5, "JZ5", "现金", 70, 70, "已结账", At(3, 8)));

        RecordsetPtr rs;
        FlexGrid grid;
        QString error;
        QVERIFY2(Go(AnlyHotelPHB, rs, &grid, nullptr, Run(db, At(3, 5), At(3, 8), condition), &error), qPrintable(error));
        QCOMPARE(Rows(db, "Anly_Hotel_PHB_I", "SumCount, SumJZ, SumYHMoney, SumPrice"), items);
        QCOMPARE(Rows(db, "Anly_Hotel_PHB_O", kModeCols), payments);
        QCOMPARE(rs->RecordCount(), payments.size());

        // A condition the payments cannot take fails the run, which leaves the last rows and
        // the grid as they were.
        QVERIFY(!Go(AnlyHotelPHB, rs, &grid, nullptr, Run(db, At(3, 5), At(3, 8), "CLName='啤酒'"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(Rows(db, "Anly_Hotel_PHB_I", "SumCount, SumJZ, SumYHMoney, SumPrice"), items);
        QCOMPARE(Rows(db, "Anly_Hotel_PHB_O", kModeCols), payments);
        QCOMPARE(grid.Rows() - grid.FixedRows(), payments.size());
    }

    // A day of cash by hand: three settlements (435.50 charged and collected, 460 at list
    // price), two deposits and a refund of one, and a settlement voided and reversed the same
    // day. The rankings count the live payment rows their sums add up (3 for 435.50, the
    // total row alike); the deposits are money taken, no payments. The takings chart counts
    // the rows that make up what it took: the settlements, the deposits and the refund.
    void takingsDay_data() { TestDb::AddKinds(); }
    void takingsDay()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        auto pay = [&](int id, double hk, double paid, int voidFlag) {
            return Exec(db, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalSumHK, TotalPrice, SSMoney, JSState, "
                                           "BillDate, VoidFlag) Values (%1, 'JZ%1', '现金', %2, %3, %3, '已结账', %4, %5)")
                                .arg(id)
                                .arg(Vb::NumToText(hk), Vb::NumToText(paid), Lit(At(3, 6, 9 + id)))
                                .arg(voidFlag));
        };
        auto deposit = [&](int id, double amount) {
            return Exec(db, QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode, BillDate) "
                                           "Values (%1, 'YJ%1', 'K1', %2, '现金', %3)")
                                .arg(id)
                                .arg(Vb::NumToText(amount), Lit(At(3, 6, 8, id))));
        };
        QVERIFY(pay(1, 110, 100.5, 0));
        QVERIFY(pay(2, 200, 200, 0));
        QVERIFY(pay(3, 150, 135, 0));
        QVERIFY(pay(4, 90, 90, 1));
        QVERIFY(pay(5, -90, -90, -1));
        QVERIFY(deposit(1, 50));
        QVERIFY(deposit(2, 30));
        QVERIFY(deposit(3, -30));

        RecordsetPtr rs;
        FlexGrid grid;
        QString error;
        QVERIFY2(Go(AnlyHotelPHB, rs, &grid, nullptr, Run(db, At(3, 6), At(3, 7)), &error), qPrintable(error));
        QCOMPARE(Rows(db, "Anly_Hotel_PHB_O", kModeCols),
                 QStringList({"现金:3,460,24.5,435.5,50,435.5,0,0,485.5", "合计:3,460,24.5,435.5,50,435.5,0,0,485.5"}));

        QVERIFY2(Go(AnlyHotelTakingsChart, rs, nullptr, nullptr, Run(db, At(3, 6), At(3, 7), QString(), 2), &error),
                 qPrintable(error));
        QVERIFY(rs);
        QStringList chart;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            chart << rs->Fields(0).Text() + QLatin1Char(':') + Vb::NumToText(rs->Fields(1).Value().toDouble()) + QLatin1Char(':') +
                         Vb::NumToText(rs->Fields(2).Value().toDouble());
        QCOMPARE(chart, QStringList({"现金:6:485.5"}));
    }

    // Each month of this year beside the same month of the last: room lines of rooms only
    // (a hand tag's room line is sales, not a room), occupancy as a ratio over places × the
    // month's days (February 2024 has 29, February 2023 has 28), the room price over the
    // quantity, or over 1 when the quantity is not above 0.
    void yearComparison_data() { TestDb::AddKinds(); }
    void yearComparison()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(At(6, 15, 9));
        QVERIFY(Rooms(db));
        QVERIFY(Bill(db, 1, "散客", "A", 0, At(2, 3)));
        QVERIFY(Bill(db, 2, "散客", "A", 0, At(2, 3), 0));
        QVERIFY(Line(db, 1, 1, "主房间费", 2, 100, 180, At(2, 1, 12), 1));
        QVERIFY(Line(db, 2, 1, "主房间费", 1, 100, 100, At(2, 29, 23, 59, 59), 1));
        QVERIFY(Line(db, 3, 1, "啤酒", 3, 10, 30, At(2, 2)));
        QVERIFY(Line(db, 4, 2, "主房间费", 1, 60, 60, At(2, 2), 1));     // a hand tag
        QVERIFY(Line(db, 5, 1, "主房间费", 1, 100, 90, At(3, 1), 1));    // March
        QVERIFY(Line(db, 6, 1, "主房间费", 1, 100, 70, At(2, 10, 0, 0, 0, 2023), 1));
        QVERIFY(Line(db, 7, 1, "主房间费", 0, 100, 50, At(4, 10, 0, 0, 0, 2023), 1));
        QVERIFY(Line(db, 8, 1, "主房间费", 1, 100, 99, At(1, 1, 0, 0, 0, 2022), 1));   // too old

        RecordsetPtr rs;
        FlexGrid grid;
        QString error;
        QVERIFY2(Go(AnlyHotelYear, rs, &grid, nullptr, Run(db, QDateTime(), QDateTime()), &error), qPrintable(error));
        QCOMPARE(rs->RecordCount(), 12);
        auto r = [](double v) { return QString::number(Vb::Round(v, 6), 'g', 12); };
        QStringList got;
        RecordsetPtr y = db.OpenRecordset("Select MonthEx, SumFJS, SumKFL, SumFJFY, PerPrice, SumPrice, SumFJSPre, SumKFLPre, "
                                          "SumFJFYPre, PerPricePre, SumPricePre From " +
                                          RptWorkTable(db, "Anly_Hotel_Year", 1) + " Where MonthEx In (1, 2, 3, 4) Order By MonthEx");
        for (; y && !y->Eof(); y->MoveNext()) {
            QStringList v;
            for (int i = 0; i < y->FieldCount(); ++i)
                v << r(y->Fields(i).Value().toDouble());
            got << v.join(QLatin1Char(','));
        }
        QCOMPARE(got, QStringList({"1,0,0,0,0,0,0,0,0,0,0",
                                   "2,2," + r(2.0 / (4 * 29)) + ",280," + r(280.0 / 3) + ",370,1," + r(1.0 / (4 * 28)) + ",70,70,70",
                                   "3,1," + r(1.0 / (4 * 31)) + ",90,90,90,0,0,0,0,0",
                                   "4,0,0,0,0,0,1," + r(1.0 / (4 * 30)) + ",50,50,50"}));
    }

    // A voided stay (its guest bill, lines and payment marked voided, reversed within the
    // period by lines and a payment dated at the void) leaves every figure of the room
    // statistics, the rankings and the year comparison as the live stay alone gives it:
    // counted nowhere, its money cancelled out.
    void voidedStayCountsNowhere_data() { TestDb::AddKinds(); }
    void voidedStayCountsNowhere()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(At(6, 15, 9));
        QVERIFY(Rooms(db));
        auto pay = [&](int id, const QString &code, double paid, const QString &state, const QDateTime &when, int flag) {
            return Exec(db, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalSumHK, TotalPrice, SSMoney, JSState, "
                                           "BillDate, VoidFlag) Values (%1, '%2', '现金', %3, %3, %3, '%4', %5, %6)")
                                .arg(id)
                                .arg(code, Vb::NumToText(paid), state, Lit(when))
                                .arg(flag));
        };
        const QString guests = QStringLiteral("CusArea='国内', CusCount=2, Sex='男', CusType='散客', YDLKDate=") + Lit(At(3, 9));
        QVERIFY(Bill(db, 1, "散客", "A", 58, At(3, 6, 12)));
        QVERIFY(Exec(db, "Update Hotel_BKKD Set " + guests + " Where ID=1"));
        QVERIFY(Line(db, 1, 1, "钟点房", 1, 50, 40, At(3, 6, 10), 1));
        QVERIFY(Line(db, 2, 1, "啤酒", 2, 10, 18, At(3, 6, 11)));
        QVERIFY(pay(1, "JZ1", 58, "已结账", At(3, 6, 12), 0));

        auto figures = [&] {
            QStringList out;
            RecordsetPtr rs;
            QVariantMap parms;
            QString error;
            if (!Go(AnlyHotel, rs, nullptr, &parms, Run(db, At(3, 5), At(3, 8)), &error) ||
                !Go(AnlyHotelPHB, rs, nullptr, nullptr, Run(db, At(3, 5), At(3, 8)), &error) ||
                !Go(AnlyHotelYear, rs, nullptr, nullptr, Run(db, QDateTime(), QDateTime()), &error))
                return QStringList{error};
            out << Rows(db, "Anly_Hotel_BKLY", kRoomCols) << Rows(db, "Anly_Hotel_FJLX", kRoomCols)
                << Rows(db, "Anly_Hotel_PHB_I", "SumCount, SumJZ, SumYHMoney, SumPrice")
                << Rows(db, "Anly_Hotel_PHB_O", "SumCount, SumJZ, SumYHMoney, SumPrice");
            for (auto it = parms.cbegin(); it != parms.cend(); ++it)
                out << it.key() + QLatin1Char('=') + it.value().toString();
            RecordsetPtr y = db.OpenRecordset("Select SumFJS, SumFJFY, PerPrice, SumPrice From " +
                                              RptWorkTable(db, "Anly_Hotel_Year", 1) + " Where MonthEx=3");
            for (; y && !y->Eof(); y->MoveNext())
                for (int i = 0; i < y->FieldCount(); ++i)
                    out << QStringLiteral("year%1=").arg(i) + QString::number(Vb::Round(y->Fields(i).Value().toDouble(), 4));
            return out;
        };
        const QStringList live = figures();
        QVERIFY(live.contains("散客:1,58,58,3.5714,1,58,58,8.3333"));
        QVERIFY(live.contains("钟点房:1,50,10,40"));
        QVERIFY(live.contains("现金:1,58,0,58"));
        QVERIFY(live.contains("ldzs=1"));
        QVERIFY(live.contains("year0=1"));

        // The voided stay, settled in the period and voided the day after.
        QVERIFY(Bill(db, 2, "散客", "A", 300, At(3, 6, 13)));
        QVERIFY(Exec(db, "Update Hotel_BKKD Set " + guests + ", JSState='已作废', VoidFlag=1 Where ID=2"));
        QVERIFY(Line(db, 3, 2, "钟点房", 1, 50, 270, At(3, 6, 10), 1));
        QVERIFY(Line(db, 4, 2, "啤酒", 3, 10, 30, At(3, 6, 11)));
        QVERIFY(Line(db, 5, 2, "钟点房", -1, 50, -270, At(3, 7, 9), 1));
        QVERIFY(Line(db, 6, 2, "啤酒", -3, 10, -30, At(3, 7, 9)));
        QVERIFY(Exec(db, "Update Hotel_XFMX Set VoidFlag=1 Where ID In (3, 4)"));
        QVERIFY(Exec(db, "Update Hotel_XFMX Set VoidFlag=-1, StopJS=1 Where ID In (5, 6)"));
        QVERIFY(pay(2, "JZ2", 300, "已作废", At(3, 6, 13), 1));
        QVERIFY(pay(3, "ZF3", -300, "已作废", At(3, 7, 9), -1));
        QCOMPARE(figures(), live);
    }

    // Operators and groups without a log row in the month get one on its first day; one with
    // a row (whatever it records) gets none; a second run adds nothing; a month outside the
    // year writes nothing.
    void operatorMonths_data() { TestDb::AddKinds(); }
    void operatorMonths()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Exec(db, "Delete From Sys_Log"));
        QVERIFY(Exec(db, "Delete From Sys_Users"));
        QVERIFY(Exec(db, "Insert Into Sys_Users (ID, Name, IsGroup) Values (1, '张三', 0)"));
        QVERIFY(Exec(db, "Insert Into Sys_Users (ID, Name, IsGroup) Values (2, '前台组', 1)"));
        QVERIFY(Exec(db, "Insert Into Sys_Users (ID, Name, IsGroup) Values (3, '李四', 0)"));
        QVERIFY(Exec(db, "Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, FlagL, FlagO, Action) "
                         "Values ('李四', 2012, 11, 0, 0, '退出')"));
        QVERIFY(Exec(db, "Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, FlagL, FlagO) Values ('张三', 2012, 10, 1, 0)"));
        QString error;
        QCOMPARE(InitUserOper(2012, 11, &db, &error), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Sys_Log Where TJYear=2012 And TJMonth=11 And LoginUserName In ('张三','前台组') "
                            "And OccurTime=#2012-11-01 00:00:00# And FlagL Is Null And FlagO Is Null").toInt(),
                 2);
        QCOMPARE(InitUserOper(2012, 11, &db, &error), 0);
        for (int month : {0, 13}) {
            QCOMPARE(InitUserOper(2012, month, &db, &error), -1);
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(Scalar(db, "Select Count(*) From Sys_Log").toInt(), 4);
    }
};

SPADESK_TEST_MAIN(TestRptHotel)
} // namespace tst_rpthotel
#include "tst_rpthotel.moc"

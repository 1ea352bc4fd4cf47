// The stock analyses over a small set of movements whose figures are worked out by hand, on
// both engines: the stock summary and its variants, the purchase-sales summary, the stock
// structure of a year and the stocktake fill.

#include "Clock.h"
#include "FlexGrid.h"
#include "FrmReportTestUtil.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "VbShown.h"
#include "mdlGrid.h"
#include "mdlRptStock.h"
#include "mdlSysData.h"

#include <QtTest>
#include <iterator>

namespace tst_rptstock
{
// Movements (period under test: February 2026, [02-01, 03-01)):
//   A/ (可乐, 个): bought 10 @2 in January; bought 5 @2 at the start instant; sold 3;
//       sales return 1 (lowers out); purchase return 2 (lowers in); transfer 4 主仓 -> 副仓;
//       2 sold at the front desk; 100 bought at the end instant (outside).
//       opening 10/20, in 5-2=3/6, out 3-1+2=4/8, net -1/-2, closing 9/18.
//   A/500ml (same code, name and unit): bought 7 @3 in the period: 0, 7/21, 0, 7/21.
//   B (啤酒, 箱): bought 6 @10 in January only: opening = closing = 6/60.
//   C (毛巾, 条, no goods master row): bought 4 @1 and sold 4 in the period: closing 0.
struct Line
{
    int id;
    const char *bill;
    int type;
    const char *date;
    int io;
    const char *ck;
    const char *code;
    const char *name;
    const char *unit;
    const char *xh;
    double amount;
    double cost;
    double price;
};
const Line kLines[] = {
    {1, "P1", 31, "2026-01-10 09:00:00", 1, "主仓", "A", "可乐", "个", "", 10, 2, 2},
    {2, "P2", 31, "2026-02-01 00:00:00", 1, "主仓", "A", "可乐", "个", "", 5, 2, 2},
    {3, "S1", 41, "2026-02-10 10:00:00", -1, "主仓", "A", "可乐", "个", "", 3, 2, 5},
    {4, "R1", 42, "2026-02-12 10:00:00", 1, "主仓", "A", "可乐", "个", "", 1, 2, 5},
    {5, "T1", 33, "2026-02-15 10:00:00", -1, "主仓", "A", "可乐", "个", "", 2, 2, 2},
    {6, "X1", 57, "2026-02-20 10:00:00", -1, "主仓", "A", "可乐", "个", "", 4, 2, 2},
    {7, "X1", 57, "2026-02-20 10:00:00", 1, "副仓", "A", "可乐", "个", "", 4, 2, 2},
    {8, "P3", 31, "2026-03-01 00:00:00", 1, "主仓", "A", "可乐", "个", "", 100, 2, 2},
    {9, "P4", 31, "2026-02-03 10:00:00", 1, "主仓", "A", "可乐", "个", "500ml", 7, 3, 3},
    {10, "P5", 31, "2026-01-05 10:00:00", 1, "主仓", "B", "啤酒", "箱", "", 6, 10, 10},
    {11, "P6", 31, "2026-02-05 10:00:00", 1, "主仓", "C", "毛巾", "条", "", 4, 1, 1},
    {12, "S2", 41, "2026-02-06 10:00:00", -1, "主仓", "C", "毛巾", "条", "", 4, 1, 3},
};

bool insertLines(DbAdo &db, const Line *begin, const Line *end)
{
    QSet<QString> bills;
    for (const Line *line = begin; line != end; ++line) {
        const Line &l = *line;
        if (!bills.contains(QString::fromUtf8(l.bill))) {
            bills.insert(QString::fromUtf8(l.bill));
            if (!db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (?, ?, ?, ?)"),
                                     {int(bills.size()), QString::fromUtf8(l.bill), l.type,
                                      QDateTime::fromString(QString::fromLatin1(l.date), Qt::ISODate)}))
                return false;
        }
        if (!db.ExecuteSqlParams(
                QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, XHType, "
                               "Amount, CostPrice, Price, CJPrice, SumP, CusVal1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {l.id, QString::fromUtf8(l.bill), l.io, QString::fromUtf8(l.ck), QString::fromUtf8(l.code),
                 QString::fromUtf8(l.name), QString::fromUtf8(l.unit), QString::fromUtf8(l.xh), l.amount, l.cost,
                 l.price, l.price, l.amount * l.price, 1.0}))
            return false;
    }
    return true;
}

bool makeFixture(DbAdo &db)
{
    if (!insertLines(db, std::begin(kLines), std::end(kLines)))
        return false;
    // Two served at the front desk out of 主仓.
    return db.ExecuteSqlParams(
               QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, CostPrice, "
                              "Price, CJPrice, SumP, XFDate) Values (1, 'H1', '主仓', 'A', '可乐', '个', 2, 2, 6, 6, 12, ?)"),
               {QDateTime(QDate(2026, 2, 18), QTime(20, 0))})
        && db.ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, GroupName, CostPrice, SalePrice) "
                                        "Values (1, 1, 'A', '可乐', '个', '酒水饮料', 2, 5)"))
        && db.ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, GroupName, CostPrice, SalePrice) "
                                        "Values (2, 1, 'B', '啤酒', '箱', '酒水饮料', 10, 12)"));
}

RptArgs february()
{
    RptArgs a;
    a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
    a.keyColumns = RptKeyColumns(false);
    return a;
}

// The result rows as "key:field=value,..." texts, in the result's order.
QStringList rows(const RecordsetPtr &rs, const QStringList &keys, const QStringList &fields)
{
    QStringList out;
    if (!rs)
        return {QStringLiteral("<no result>")};
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList k;
        for (const QString &f : keys)
            k << Vb::CStr(rs->Value(f));
        QStringList v;
        for (const QString &f : fields)
            v << Vb::NumToText(Vb::Round(Vb::Val(Vb::CStr(rs->Value(f))), 6));
        out << k.join(QLatin1Char('/')) + QLatin1Char(':') + v.join(QLatin1Char(','));
    }
    return out;
}
const QStringList kFigures{"QCAmount", "QCSumPrice", "BQAmountIn", "BQAmountOut", "BQAmount", "QMAmount", "QMSumPrice"};

class TstRptStock : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    // Opening + in - out = closing on every row of the whole key; purchase and sales returns
    // lower the side they belong to; transfers count only by warehouse; the start instant
    // is in the period and the end instant is not; front-desk sales count as out.
    void stockSummary_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gridType");
        QTest::addColumn<int>("hideZero");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");
        const QStringList plainKeys{"CLCode", "XHType"};
        const QStringList ckKeys{"CKName", "CLCode", "XHType"};
        for (int kind : {0, 1}) {
            const char *engine = kind ? "postgres" : "sqlite";
            QTest::addRow("%s plain", engine)
                << kind << 73 << 0 << plainKeys
                << QStringList{"A/:10,20,3,4,-1,9,18", "A/500ml:0,0,7,0,7,7,21", "B/:6,60,0,0,0,6,60",
                               "C/:0,0,4,4,0,0,0"};
            QTest::addRow("%s hide zero closing", engine)
                << kind << 73 << 1 << plainKeys
                << QStringList{"A/:10,20,3,4,-1,9,18", "A/500ml:0,0,7,0,7,7,21", "B/:6,60,0,0,0,6,60"};
            QTest::addRow("%s by warehouse", engine)
                << kind << 74 << 0 << ckKeys
                << QStringList{"副仓/A/:0,0,4,0,4,4,8", "主仓/A/:10,20,3,8,-5,5,10",
                               "主仓/A/500ml:0,0,7,0,7,7,21", "主仓/B/:6,60,0,0,0,6,60", "主仓/C/:0,0,4,4,0,0,0"};
        }
    }
    void stockSummary()
    {
        QFETCH(int, kind);
        QFETCH(int, gridType);
        QFETCH(int, hideZero);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeFixture(*env.Db()));
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "QMAmount"}, {FlexGrid::dtString, FlexGrid::dtDouble});
        RptArgs a = february();
        a.grid = &g;
        a.hideZeroClosing = hideZero;
        a.total = 1;
        QVERIFY(RunAnalysis(gridType, a));
        QStringList got = rows(a.result, keys, kFigures);
        if (gridType == 74) {  // warehouse names order by the engine's collation
            got.sort();
            expected.sort();
        }
        QCOMPARE(got, expected);
        // The total row sums the closing amounts.
        double closing = 0;
        for (const QString &r : expected)
            closing += r.section(QLatin1Char(','), -2, -2).toDouble();
        QCOMPARE(g.TextMatrix(g.Rows() - 1, 1), QStringLiteral("合计："));
        QCOMPARE(Vb::Val(g.TextMatrix(g.Rows() - 1, 2)), closing);
    }

    // A condition narrows every figure and keeps its own letter case; a condition the
    // database refuses leaves the grid as it was and is logged.
    void stockSummaryCondition_data() { TestDb::AddKinds(); }
    void stockSummaryCondition()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeFixture(*env.Db()));
        RptTest::EnableLog();
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "QMAmount"}, {FlexGrid::dtString, FlexGrid::dtDouble});
        RptArgs a = february();
        a.grid = &g;
        a.condition = QStringLiteral(" And XHType = '500ml' And CKName In ('主仓')");
        QVERIFY(AnlyCKCJB(a, {}));
        QCOMPARE(rows(a.result, {"CLCode", "XHType"}, kFigures), QStringList{"A/500ml:0,0,7,0,7,7,21"});
        QCOMPARE(a.condition, QStringLiteral(" And XHType = '500ml' And CKName In ('主仓')"));

        a.condition = QStringLiteral("NoSuchColumn = 1");
        QVERIFY(!AnlyCKCJB(a, {}));
        QCOMPARE(RptTest::Column(g, 1), QStringList{"A"});
        QVERIFY(RptTest::LogText().contains(QStringLiteral("AnlyCKCJB")));
    }

    // With warehouses chosen, the summary and its variants count every movement of those
    // warehouses, a transfer into or out of them included, as the summary by warehouse does.
    void stockSummaryWarehouseChosen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("expected");
        for (int kind : {0, 1}) {
            const char *engine = kind ? "postgres" : "sqlite";
            const QStringList main{"A/:10,20,3,8,-5,5,10", "A/500ml:0,0,7,0,7,7,21", "B/:6,60,0,0,0,6,60",
                                   "C/:0,0,4,4,0,0,0"};
            QTest::addRow("%s 主仓", engine) << kind << 73 << QStringLiteral(" And CKName In ('主仓')") << main;
            QTest::addRow("%s 主仓 with custom values", engine)
                << kind << 75 << QStringLiteral(" And ckname = '主仓'") << main;
            QTest::addRow("%s 副仓", engine) << kind << 73 << QStringLiteral(" And CKName In ('副仓')")
                                            << QStringList{"A/:0,0,4,0,4,4,8"};
            // Both ends chosen: the transfer shows on each side and changes no closing figure.
            QTest::addRow("%s both", engine) << kind << 73 << QStringLiteral(" And CKName In ('主仓','副仓')")
                                            << QStringList{"A/:10,20,7,8,-1,9,18", "A/500ml:0,0,7,0,7,7,21",
                                                           "B/:6,60,0,0,0,6,60", "C/:0,0,4,4,0,0,0"};
        }
    }
    void stockSummaryWarehouseChosen()
    {
        QFETCH(int, kind);
        QFETCH(int, gridType);
        QFETCH(QString, condition);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeFixture(*env.Db()));
        RptArgs a = february();
        a.condition = condition;
        QVERIFY(RunAnalysis(gridType, a));
        QCOMPARE(rows(a.result, {"CLCode", "XHType"}, kFigures), expected);
    }

    // A receipt of 7 into 总仓 and a transfer of 3 to 前台仓: 总仓 holds 4, 前台仓 3, and 1
    // after the front desk sold 2 out of it.
    void transferBetweenWarehouses_data() { TestDb::AddKinds(); }
    void transferBetweenWarehouses()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const Line lines[] = {
            {1, "P1", 31, "2026-02-02 09:00:00", 1, "总仓", "A", "可乐", "个", "", 7, 2, 2},
            {2, "X1", 57, "2026-02-03 09:00:00", -1, "总仓", "A", "可乐", "个", "", 3, 2, 2},
            {3, "X1", 57, "2026-02-03 09:00:00", 1, "前台仓", "A", "可乐", "个", "", 3, 2, 2},
        };
        QVERIFY(insertLines(db, std::begin(lines), std::end(lines)));
        const auto closing = [](const QString &warehouse) {
            RptArgs a = february();
            a.condition = QStringLiteral(" And CKName = ") + SqlText(warehouse);
            if (!RunAnalysis(73, a))
                return QStringList{QStringLiteral("<failed>")};
            return rows(a.result, {"CLCode"}, {"BQAmountIn", "BQAmountOut", "QMAmount"});
        };
        QCOMPARE(closing(QStringLiteral("总仓")), QStringList{"A:7,3,4"});
        QCOMPARE(closing(QStringLiteral("前台仓")), QStringList{"A:3,0,3"});
        QVERIFY(db.ExecuteSqlParams(
            QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, CostPrice, "
                           "Price, CJPrice, SumP, XFDate) Values (1, 'H1', '前台仓', 'A', '可乐', '个', 2, 2, 6, 6, 12, ?)"),
            {QDateTime(QDate(2026, 2, 10), QTime(20, 0))}));
        QCOMPARE(closing(QStringLiteral("前台仓")), QStringList{"A:3,2,1"});
        QCOMPARE(closing(QStringLiteral("总仓")), QStringList{"A:7,3,4"});
    }

    // 分仓库存汇总 laid out as shipped: its total row adds the closing values as the rows show
    // them (20.70 + 41.40 = 62.10), not the values they hold (20.705 + 41.405 = 62.11).
    void byWarehouseTotalAddsWhatIsShown_data() { TestDb::AddKinds(); }
    void byWarehouseTotalAddsWhatIsShown()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        const Line lines[] = {
            {1, "P1", 31, "2026-02-02 09:00:00", 1, "总仓", "A", "可乐", "个", "", 1, 20.705, 20.705},
            {2, "P2", 31, "2026-02-02 10:00:00", 1, "前台仓", "A", "可乐", "个", "", 1, 41.405, 41.405},
        };
        QVERIFY(insertLines(*env.Db(), std::begin(lines), std::end(lines)));
        FrmReportTest::AsShippedAdministrator();
        FlexGrid g;
        InitGridByType(g, 74, true, 0);
        RptArgs a = february();
        a.grid = &g;
        a.total = 1;
        QVERIFY(RunAnalysis(74, a));
        const int col = g.ColIndex(QStringLiteral("QMSumPrice"));
        QVERIFY(col > 0);
        QCOMPARE(g.ColFormat(col), QStringLiteral("0.00"));
        QStringList shown;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            shown << Vb::FormatShown(g.TextMatrix(r, col), g.ColFormat(col));
        const QString total = shown.takeLast();
        shown.sort();
        QCOMPARE(shown, (QStringList{"20.70", "41.40"}));
        QCOMPARE(total, QStringLiteral("62.10"));
    }

    // Units merged into base units (a box of 12), and the summaries by goods group, where
    // goods without a master row form one group without name.
    void stockSummaryVariants_data() { TestDb::AddKinds(); }
    void stockSummaryVariants()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeFixture(*env.Db()));
        auto box = std::make_shared<clsUnit>();
        box->name = QStringLiteral("箱");
        box->BaseUnit = QStringLiteral("瓶");
        box->dXS = 12;
        gDicUnit().Append(QStringLiteral("箱K"), box);
        RptArgs a = february();
        QVERIFY(RunAnalysis(76, a));
        QCOMPARE(rows(a.result, {"CLCode", "Unit"}, {"SumQCAmount", "SumQCSumPrice", "SumQMAmount"}),
                 QStringList({"A/个:10,20,9", "A/个:0,0,7", "B/瓶:72,60,72", "C/条:0,0,0"}));

        a = february();
        QVERIFY(RunAnalysis(423, a));
        QCOMPARE(rows(a.result, {"GroupName"}, {"SumQCAmount", "SumBQAmountIn", "SumBQAmountOut", "SumQMAmount"}),
                 QStringList({":0,4,4,0", "酒水饮料:16,10,4,22"}));

        a = february();
        QVERIFY(RunAnalysis(420, a));
        QCOMPARE(rows(a.result, {"GroupName", "CLCode", "XHType"}, {"SalePrice", "QMAmount"}),
                 QStringList({"/C/:0,0", "酒水饮料/A/:5,9", "酒水饮料/A/500ml:5,7", "酒水饮料/B/:12,6"}));
    }

    // Bought against sold in the period, purchases at the start instant included; ratios
    // only where something was bought and sold; returns beyond sales still show positive.
    void purchaseSales_data() { TestDb::AddKinds(); }
    void purchaseSales()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeFixture(db));
        // B: only a sales return in the period (net sold -2 -> shown as 2).
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (50, 'R9', 42, #2026-02-27 10:00:00#)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, XHType, Amount, "
                              "Price) Values (50, 'R9', 1, '主仓', 'B', '啤酒', '箱', '', 2, 12)"));
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "QCAmount"}, {FlexGrid::dtString, FlexGrid::dtDouble});
        RptArgs a = february();
        a.grid = &g;
        a.total = 0;
        QVERIFY(RunAnalysis(65, a));
        // A/ bought 5 (start instant) - 2 (return) = 3 @2 = 6; sold 3 @5 + 2 @6 - return
        // 1 @5 = 4 / 22: ratio 4/3, margin (22-6)/22. A/500ml bought only. C bought 4 @1 and
        // sold 4 @3.
        QCOMPARE(rows(a.result, {"CLCode", "XHType"},
                      {"QCAmount", "QCSumPrice", "QMAmount", "QMSumPrice", "BQAmount", "BQSumPrice", "BQCusVal1", "BQCusVal2"}),
                 QStringList({"A/:3,6,4,22,1,16,1.333333,0.727273", "A/500ml:7,21,0,0,-7,-21,0,0",
                              "B/:0,0,2,24,2,24,0,0", "C/:4,4,4,12,0,8,1,0.666667"}));
        QCOMPARE(RptTest::Column(g, 1), QStringList({"A", "A", "B", "C"}));  // no total row
    }

    // One year's net movements against all movements ever; a year text that is no year
    // touches nothing.
    void stockStructure_data() { TestDb::AddKinds(); }
    void stockStructure()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeFixture(db));
        // A 2025 movement: in the totals, not in the rows.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (60, 'P0', 31, #2025-12-31 23:59:59#)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, XHType, Amount, "
                              "SumP) Values (60, 'P0', 1, '主仓', 'B', '啤酒', '箱', '', 10, 100)"));
        RptTest::EnableLog();
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "SumAmount", "PerAmount"}, {FlexGrid::dtString, FlexGrid::dtDouble, FlexGrid::dtDouble});
        RptArgs a;
        a.grid = &g;
        a.keyColumns = RptKeyColumns(false);
        a.yearText = QStringLiteral("2025");
        // Total amount of all time: 10+5-3+1-2-4+4+100+7+6+4-4-2 (front desk) + 10 = 132.
        QVERIFY(RunAnalysis(71, a));
        QCOMPARE(rows(a.result, {"CLCode"}, {"SumAmount", "PerAmount", "SumPrice"}),
                 QStringList{"B:10,7.575758,100"});

        for (const QString &bad : {QStringLiteral(""), QStringLiteral("2026; Drop Table JXC_IOCK"), QStringLiteral("abc")}) {
            a.yearText = bad;
            QVERIFY(!AnlyCKKCJG(a));
            QCOMPARE(RptTest::Column(g, 1), QStringList({"B", "合计："}));
        }
        QVERIFY(RptTest::LogText().contains(QStringLiteral("AnlyCKKCJG")));

        // A year without movements leaves the grid alone.
        a.yearText = QStringLiteral("2019");
        QVERIFY(AnlyCKKCJG(a));
        QCOMPARE(a.result->RecordCount(), 0);
        QCOMPARE(RptTest::Column(g, 1), QStringList({"B", "合计："}));
    }

    // The stocktake fill: one line per goods of the warehouse with its book stock now (later
    // lines not counted, other warehouses not either), counted = book, quantity 0. A goods is
    // one line whatever its lines carried (A's 500ml receipt and the desk's sales count
    // together, as its stock row counts them).
    void stocktake_data() { TestDb::AddKinds(); }
    void stocktake()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeFixture(*env.Db()));
        Clock::SetFixed(QDateTime(QDate(2026, 2, 19), QTime(12, 0)));
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "Unit", "XHType", "QMAmount", "AmountExec", "Amount", "CJPrice"},
                          {FlexGrid::dtString, FlexGrid::dtString, FlexGrid::dtString, FlexGrid::dtDouble,
                           FlexGrid::dtDouble, FlexGrid::dtDouble, FlexGrid::dtDouble});
        g.SetRows(3);
        g.SetTextMatrix(1, 1, QStringLiteral("old"));
        QString err;
        QVERIFY2(AnlyPDCKCJB(g, QStringLiteral("主仓"), &err), qPrintable(err));
        // By group: C has no master row and comes first. A by 02-19 12:00: 10+5-3+1-2, 2
        // served on 02-18 and 7 of 500ml = 16 (the transfer of 02-20 and the receipt of 03-01
        // not yet).
        QCOMPARE(RptTest::Column(g, 1), QStringList({"C", "A", "B"}));
        QCOMPARE(RptTest::Column(g, 4), QStringList({"0", "16", "6"}));
        QCOMPARE(RptTest::Column(g, 5), RptTest::Column(g, 4));
        QCOMPARE(RptTest::Column(g, 6), QStringList({"0", "0", "0"}));
        QCOMPARE(Vb::Val(g.TextMatrix(3, 7)), 10.0);  // B at its cost price

        // A grid without the book and counted columns keeps its lines.
        FlexGrid bare;
        RptTest::MakeGrid(bare, {"CLCode"});
        bare.SetRows(2);
        bare.SetTextMatrix(1, 1, QStringLiteral("kept"));
        QVERIFY(!AnlyPDCKCJB(bare, QStringLiteral("主仓"), &err));
        QCOMPARE(RptTest::Column(bare, 1), QStringList{"kept"});

        // A warehouse name with a quote is a value, not SQL.
        QVERIFY(AnlyPDCKCJB(g, QStringLiteral("x' Or '1'='1"), &err));
        QCOMPARE(g.Rows(), 1);
    }
};

SPADESK_TEST_MAIN(TstRptStock)
} // namespace tst_rptstock
#include "tst_rptstock.moc"

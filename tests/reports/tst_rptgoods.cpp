// Goods analyses over small fixtures whose figures are worked out by hand: the stock ledger,
// the month and period analyses, prices with their partners and the sales of a year.

#include "Clock.h"
#include "FlexGrid.h"
#include "RptFixtureRows.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRptFrame.h"
#include "mdlRptGoods.h"

#include <QtTest>

namespace tst_rptgoods
{
using RptRows::At;
using RptRows::Bill;
using RptRows::Line;

namespace
{
// Runs the goods analyses by their grid type and compares whole rows with figures worked out by
// hand. Each database test writes bills and their lines, sets period or year, key columns and
// condition in RptArgs, calls RunAnalysis, and reads the outcome from the result set or from the
// grid. Some tests use one RptArgs for several runs, so a setting stays in force until it is
// changed, and a run that computes nothing leaves the earlier result in place. Rows just outside a
// period are planted so that a wrong bound shows up in the figures.
QVariantMap colour(const QString &c)
{
    return {{QStringLiteral("Color"), c}};
}
} // namespace

// In the fixtures, Bill takes its number, kind, time and further fields. Line takes its own
// number, the bill's number, a direction (1 in, -1 out), the goods, the amount and the cost price,
// then further fields. Amounts are entered as positive numbers, and the direction alone makes an
// issue reduce stock.
class TstRptGoods : public QObject
{
    Q_OBJECT

  private slots:
    void init() { ResetRunState(); }

    // Goods A: three receipts of 5 at cost 4 before February, 2 issued in February. Goods B
    // in two colours held before February, nothing moved in it. Goods C first moves in March.
    void ledger_data() { TestDb::AddKinds(); }
    void ledger()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 56, At(2026, 1, 5)));
        QVERIFY(Line(db, 1, 1, 1, "A", 5, 4));
        QVERIFY(Line(db, 2, 1, 1, "A", 5, 4));
        QVERIFY(Line(db, 3, 1, 1, "A", 5, 4));
        QVERIFY(Line(db, 4, 1, 1, "B", 10, 2, colour("Red")));
        QVERIFY(Line(db, 5, 1, 1, "B", 3, 5, colour("Blue")));
        QVERIFY(Bill(db, 2, 41, At(2026, 2, 10), {{"Customer", "Cust"}, {"OrderCaption", "Sale"}}));
        QVERIFY(Line(db, 6, 2, -1, "A", 2, 4, {{"CusText1", "t1"}, {"Remark", "r"}}));
        // This bill lies after the period's end, so C must appear neither as a movement nor in any
        // balance.
        QVERIFY(Bill(db, 3, 56, At(2026, 3, 2)));
        QVERIFY(Line(db, 7, 3, 1, "C", 1, 1));
        // A receipt at the very start of the period moves in it.
        QVERIFY(Bill(db, 4, 31, QDateTime(QDate(2026, 2, 1), QTime(0, 0)), {{"OrderCaption", "Buy"}}));
        QVERIFY(Line(db, 8, 4, 1, "A", 1, 4));

        RptArgs a;
        a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
        // The fuller key includes Color. Without it, the red and blue holdings of B would run into
        // one balance.
        a.keyColumns = RptKeyColumns(true);
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "Color", "OrderCaption", "Amount", "SumP", "CostPrice"});
        a.grid = &g;
        QVERIFY(RunAnalysis(413, a));
        QVERIFY(a.result);
        const QStringList fields = {"CLCode",    "Color",    "OrderCaption", "Amount", "SumP",
                                    "CostPrice", "Customer", "CKName",       "Remark"};
        // Each colour of B opens with its own holdings.
        QCOMPARE(RptRows::Rows(*a.result, fields),
                 QStringList({"A||期初|15|60||||", "A||Buy|1|4|4||Main|", "A||Sale|-2|8|4|Cust|Main|r",
                              "A||期末|14|56|4|||", "B|Blue|期初|3|15||||", "B|Blue|期末|3|15|5|||",
                              "B|Red|期初|10|20||||", "B|Red|期末|10|20|2|||"}));
        // The header and the eight ledger lines; no total row is added.
        QCOMPARE(g.Rows(), 9);
        QCOMPARE(g.TextMatrix(3, 4), QStringLiteral("-2"));

        // Without movement in the period a group goes, judged by its own key.
        a.hideNoMovement = 1;
        // Both colours of B drop out with their opening and closing lines, although they hold
        // stock.
        QVERIFY(RunAnalysis(413, a));
        QCOMPARE(RptRows::Rows(*a.result, {"CLCode", "OrderCaption"}),
                 QStringList({"A|期初", "A|Buy", "A|Sale", "A|期末"}));

        // Per warehouse the balance lines carry theirs; a condition keeps its letter case.
        a.hideNoMovement = 0;
        a.keyColumns = RptKeyColumns(false);
        // The text starts with its joining word because it is added to conditions already in the
        // query.
        a.condition = QStringLiteral(" And CLCode = 'A'");
        QVERIFY(RunAnalysis(405, a));
        QCOMPARE(RptRows::Rows(*a.result, {"CKName", "CLCode", "OrderCaption", "Amount"}),
                 QStringList({"Main|A|期初|15", "Main|A|Buy|1", "Main|A|Sale|-2", "Main|A|期末|14"}));
    }

    // Sales and stock by month keep a row per full goods key: B's two colours apart.
    void monthsByFullKey_data() { TestDb::AddKinds(); }
    void monthsByFullKey()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 56, At(2026, 1, 2)));
        QVERIFY(Line(db, 1, 1, 1, "B", 10, 1, colour("Red")));
        QVERIFY(Bill(db, 2, 41, At(2026, 1, 20)));
        // SumP is the sales value, given apart from the cost price: 2 pieces cost 1 each but sell
        // for 20.
        QVERIFY(Line(db, 2, 2, -1, "B", 2, 1, {{"Color", "Red"}, {"SumP", 20}}));
        QVERIFY(Bill(db, 3, 41, At(2026, 3, 31)));
        QVERIFY(Line(db, 3, 3, -1, "B", 3, 1, {{"Color", "Red"}, {"SumP", 30}}));
        QVERIFY(Line(db, 4, 3, -1, "B", 1, 1, {{"Color", "Blue"}, {"SumP", 10}}));
        QVERIFY(Bill(db, 4, 41, At(2026, 12, 31)));
        QVERIFY(Line(db, 5, 4, -1, "A", 1, 1, {{"SumP", 7}}));
        // The first instant of 2027 is the exclusive end of the year, so its 9 pieces worth 90
        // must not reach December or the totals.
        QVERIFY(Bill(db, 5, 41, QDateTime(QDate(2027, 1, 1), QTime(0, 0))));
        QVERIFY(Line(db, 6, 5, -1, "A", 9, 1, {{"SumP", 90}}));

        RptArgs a;
        a.yearText = QStringLiteral("2026");
        a.keyColumns = RptKeyColumns(true);
        FlexGrid g;
        RptTest::MakeGrid(
            g, {"CLCode", "Color", "Amount1", "Sum1", "Amount3", "Sum3", "Amount12", "Amount", "TotalPrice"},
            {FlexGrid::dtString, FlexGrid::dtString, FlexGrid::dtDouble, FlexGrid::dtDouble,
             FlexGrid::dtDouble, FlexGrid::dtDouble, FlexGrid::dtDouble, FlexGrid::dtDouble,
             FlexGrid::dtDouble});
        a.grid = &g;
        // Only the sales count here: January shows 2 for red, untouched by the receipt of 10 in
        // the same month.
        QVERIFY(RunAnalysis(62, a));
        // Reads the grid as it stands at the call, so it must be used before the grid is rebuilt
        // for the next analysis. Column 0 is skipped because the data begins at column 1.
        auto row = [&](int r) {
            QStringList cells;
            for (int c = 1; c < g.Cols(); ++c)
                cells << g.TextMatrix(r, c);
            return cells.join(QLatin1Char('|'));
        };
        QCOMPARE(g.Rows(), 5);
        // Months without sales stay blank rather than showing 0.
        QCOMPARE(row(1), QStringLiteral("A||||||1|1|7"));
        QCOMPARE(row(2), QStringLiteral("B|Blue|||1|10||1|10"));
        QCOMPARE(row(3), QStringLiteral("B|Red|2|20|3|30||5|50"));
        QCOMPARE(row(4).section(QLatin1Char('|'), 0, 0), QStringLiteral("合计："));
        // Amounts 1 + 1 + 5 = 7 and values 7 + 10 + 50 = 67.
        QCOMPARE(row(4).section(QLatin1Char('|'), 7), QStringLiteral("7|67"));

        // Stock from 1 January to each month's end, per colour.
        RptTest::MakeGrid(g, {"CLCode", "Color", "Amount1", "Amount3", "Amount12"},
                          {FlexGrid::dtString, FlexGrid::dtString, FlexGrid::dtDouble, FlexGrid::dtDouble,
                           FlexGrid::dtDouble});
        // The same arguments now give running balances instead of monthly sales, and a.grid still
        // points to the rebuilt grid.
        QVERIFY(RunAnalysis(72, a));
        QCOMPARE(RptTest::Column(g, 2), QStringList({"", "Blue", "Red", ""}));
        // Red has 10 - 2 = 8 at the end of January. The other two have not moved yet and stay
        // blank.
        QCOMPARE(RptTest::Column(g, 3), QStringList({"", "", "8", "8"}));
        // Red falls to 8 - 3 = 5. Blue was sold without a receipt and stands at -1, which is shown
        // and lowers the total to 4.
        QCOMPARE(RptTest::Column(g, 4), QStringList({"", "-1", "5", "4"}));
        // December carries the March balances forward, and the sale of A takes the total from 4 to
        // 3.
        QCOMPARE(RptTest::Column(g, 5), QStringList({"-1", "-1", "5", "3"}));
    }

    void comparePeriods_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("quarter");
        QTest::addColumn<QString>("bounds");
        // Empty bounds mean that the period is refused. Month 1 has no earlier month within its
        // own year to compare with.
        QTest::newRow("month 1") << 1 << false << "";
        QTest::newRow("month 3") << 3 << false << "2013-02-01 2013-03-01 2013-04-01";
        // The following bound may pass into the next year; only the previous period has to stay
        // inside the chosen one.
        QTest::newRow("month 12") << 12 << false << "2013-11-01 2013-12-01 2014-01-01";
        QTest::newRow("month 13") << 13 << false << "";
        QTest::newRow("quarter 1") << 1 << true << "";
        // Quarter 2 starts in month 3 x (2 - 1) + 1 = 4, with the neighbouring bounds three months
        // either side. The three dates mark two half-open periods that share the middle one.
        QTest::newRow("quarter 2") << 2 << true << "2013-01-01 2013-04-01 2013-07-01";
        QTest::newRow("quarter 4") << 4 << true << "2013-07-01 2013-10-01 2014-01-01";
        QTest::newRow("quarter 5") << 5 << true << "";
    }
    void comparePeriods()
    {
        QFETCH(int, period);
        QFETCH(bool, quarter);
        QFETCH(QString, bounds);
        RptPeriodBounds b;
        const bool ok = RptComparePeriods(2013, period, quarter, b);
        // Refusal and success are both checked here; the bounds are read only on success.
        QCOMPARE(ok, !bounds.isEmpty());
        if (ok)
            QCOMPARE(QStringList({b.previous.toString(Qt::ISODate), b.chosen.toString(Qt::ISODate),
                                  b.following.toString(Qt::ISODate)})
                         .join(QLatin1Char(' ')),
                     bounds);
    }

    // December against November, per colour; the first instant of the next year is outside.
    // Colours are ordered regardless of case, as keys are everywhere (blue before Red).
    void periodComparison_data() { TestDb::AddKinds(); }
    void periodComparison()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 41, At(2013, 11, 5)));
        QVERIFY(Line(db, 1, 1, -1, "B", 2, 1, {{"Color", "Red"}, {"SumP", 20}}));
        QVERIFY(Bill(db, 2, 41, At(2013, 12, 31)));
        QVERIFY(Line(db, 2, 2, -1, "B", 3, 1, {{"Color", "Red"}, {"SumP", 30}}));
        QVERIFY(Line(db, 3, 2, -1, "B", 1, 1, {{"Color", "blue"}, {"SumP", 10}}));
        QVERIFY(Bill(db, 3, 41, QDateTime(QDate(2014, 1, 1), QTime(0, 0))));
        QVERIFY(Line(db, 4, 3, -1, "B", 50, 1, {{"Color", "Red"}, {"SumP", 500}}));

        RptArgs a;
        a.yearText = QStringLiteral("2013");
        a.period = 12;
        a.keyColumns = RptKeyColumns(true);
        // No grid is set in these arguments, so the analysis must manage with the result set
        // alone.
        QVERIFY(RunAnalysis(63, a));
        QVERIFY(a.result);
        // Red goes from 2 to 3, an increase of 1 on 2 or 50 percent, and its value from 20 to 30,
        // also 50. Blue had nothing in November, and a rise from zero is given as 100 percent
        // instead of being divided by zero.
        QCOMPARE(RptRows::Rows(*a.result, {"Color", "PreAmount", "SumAmount", "IncAmount", "PerAmount",
                                           "PreSumPrice", "SumPrice", "PerSumPrice"}),
                 QStringList({"blue|0|1|1|100|0|10|100", "Red|2|3|1|50|20|30|50"}));

        // The first month has nothing before it in the year: nothing is computed.
        const RecordsetPtr before = a.result;
        a.period = 1;
        // The call still returns true, so the unchanged result pointer is what shows that nothing
        // was computed.
        QVERIFY(RunAnalysis(63, a));
        QCOMPARE(a.result, before);
    }

    // Goods A bought at 8 and 10 in the period; an older line at 10 from another vendor does
    // not name the partner of the period's highest price.
    void prices_data() { TestDb::AddKinds(); }
    void prices()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 31, At(2026, 1, 10), {{"Vender", "V0"}}));
        // Its price equals the period's highest, so looking up the partner by price alone, without
        // the period, could name V0.
        QVERIFY(Line(db, 1, 1, 1, "A", 1, 10, {{"Price", 10}}));
        QVERIFY(Bill(db, 2, 31, At(2026, 2, 3), {{"Vender", "V1"}}));
        QVERIFY(Line(db, 2, 2, 1, "A", 5, 8, {{"Price", 8}}));
        QVERIFY(Bill(db, 3, 31, At(2026, 2, 28), {{"Vender", "V2"}}));
        QVERIFY(Line(db, 3, 3, 1, "A", 1, 10, {{"Price", 10}}));

        RptArgs a;
        a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
        a.keyColumns = RptKeyColumns(false);
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode", "maxprice", "minprice", "avgprice", "MaxVender", "MinVender"});
        a.grid = &g;
        QVERIFY(RunAnalysis(51, a));
        QCOMPARE(g.Rows(), 2);
        QStringList cells;
        for (int c = 1; c < g.Cols(); ++c)
            cells << g.TextMatrix(1, c);
        // The average is the plain mean of the two prices, (8 + 10) / 2 = 9. Weighted by amount it
        // would be 50 / 6, about 8.33.
        QCOMPARE(cells, QStringList({"A", "10", "8", "9", "V2", "V1"}));
    }

    // A loss month is subtracted as a number and changes only its following month.
    void salesInYear_data() { TestDb::AddKinds(); }
    void salesInYear()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 41, At(2026, 3, 9)));
        QVERIFY(Line(db, 1, 1, -1, "A", 1, 100, {{"CJPrice", 50}, {"SumP", 50}}));
        QVERIFY(Bill(db, 2, 41, At(2026, 4, 9)));
        QVERIFY(Line(db, 2, 2, -1, "A", 1, 100, {{"CJPrice", 130}, {"SumP", 130}, {"SumCess", 13}}));
        QVERIFY(Bill(db, 3, 41, At(2025, 4, 9)));
        // The same month a year earlier, with a value large enough to be plain in April if the
        // year were ignored.
        QVERIFY(Line(db, 3, 3, -1, "A", 1, 0, {{"CJPrice", 999}, {"SumP", 999}}));

        RptArgs a;
        a.yearText = QStringLiteral("2026");
        QVERIFY(RunAnalysis(64, a));
        QVERIFY(a.result);
        const QStringList rows =
            RptRows::Rows(*a.result, {"Month", "SumCJPrice", "SumPrice", "SumCostPrice", "SumCessP",
                                      "SumGain", "IncSumGain", "PerSumGain"});
        // Each month has a row even without sales, which gives the following month something to be
        // compared with.
        QCOMPARE(rows.size(), 12);
        // March gains 50 - 100 = -50, and its percentage is 0 because February is zero. April
        // gains 130 - 100 = 30, with the cess of 13 shown but not deducted. That is 30 - (-50) =
        // 80 more than March, and 80 / -50 gives -160 percent. May falls by 30, or -100 percent,
        // and June is back at zero.
        QCOMPARE(rows.mid(1, 5),
                 QStringList({"2|0|0|0|0|0|0|0", "3|50|50|100|0|-50|-50|0", "4|130|130|100|13|30|80|-160",
                              "5|0|0|0|0|0|-30|-100", "6|0|0|0|0|0|0|0"}));
        QCOMPARE(rows.first(), QStringLiteral("1|0|0|0|0|0|0|0"));
    }

    // A year that is no year, or no month chosen, is told and computes nothing.
    void badInput_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("message");
        QTest::newRow("year text") << 64 << "abc" << 0 << "年份";
        QTest::newRow("empty year") << 72 << "" << 0 << "年份";
        // A fraction must be refused, not cut down to 2026.
        QTest::newRow("fraction") << 52 << "2026.5" << 0 << "年份";
        QTest::newRow("no period") << 63 << "2026" << 0 << "请选择时期";
    }
    void badInput()
    {
        QFETCH(int, gridType);
        QFETCH(QString, year);
        QFETCH(int, period);
        QFETCH(QString, message);
        // An account set has to be open, or the analysis would stop before it looked at the input
        // and no message about it would come.
        TESTDB_OPEN(env, TestDb::Local);
        FlexGrid g;
        RptTest::MakeGrid(g, {"CLCode"});
        g.SetRows(2);
        g.SetTextMatrix(1, 1, QStringLiteral("kept"));
        RptArgs a;
        a.grid = &g;
        a.yearText = year;
        a.period = period;
        a.keyColumns = RptKeyColumns(false);
        // Refused input still returns true, because the grid type itself is known. The message is
        // the only sign of the refusal.
        QVERIFY(RunAnalysis(gridType, a));
        QVERIFY2(env.msg.LastText().contains(message), qPrintable(env.msg.LastText()));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        QVERIFY(!a.result);
    }

    // The placeholders leave the grid as it was.
    void placeholders()
    {
        FlexGrid g;
        RptTest::MakeGrid(g, {"Code"});
        g.SetRows(2);
        g.SetTextMatrix(1, 1, QStringLiteral("kept"));
        RptArgs a;
        a.grid = &g;
        // True marks these types as handled, unlike an unknown type, though they touch neither the
        // grid nor the result.
        for (int type : {5026, 5029, 5035})
            QVERIFY(RunAnalysis(type, a));
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        QVERIFY(!a.result);
    }
};

SPADESK_TEST_MAIN(TstRptGoods)
} // namespace tst_rptgoods
#include "tst_rptgoods.moc"

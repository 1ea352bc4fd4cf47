// The bill line item: prices, units, line sums and their rounding, the stock warning, the
// record exchange on both engines, the copy and the cell text.

#include "Clock.h"
#include "GoodsTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsMtl.h"

#include <QtTest>

namespace tst_clsMtl
{
using namespace GoodsTest;

namespace
{
// Runs "op=value;..." on a line: origin, agio, cj, cess, price, updateprice, fz, uprice1,
// uprice2.
void apply(clsMtl &m, const QString &script)
{
    // Steps run from left to right on the same line, so their order is part of a case:
    // "origin=10;agio=0.9;cj=8" ends with another discount than "origin=10;cj=8;agio=0.9" would. A
    // doubled or trailing semicolon is skipped.
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first equals sign divides the step, so "fz=箱=6=24" hands "箱=6=24" to SetFZUnit
        // whole.
        const int eq = step.indexOf(QLatin1Char('='));
        const QString op = step.left(eq);
        const QString arg = step.mid(eq + 1);
        // A unit text is no number and gives 0 here; its branch takes arg instead of v.
        const double v = arg.toDouble();
        if (op == "origin")
            m.SetOriginPrice(v);
        else if (op == "agio")
            m.SetAgio(v);
        else if (op == "cj")
            m.SetCJPrice(v);
        else if (op == "cess")
            m.Cess = v;
        else if (op == "price")
            m.SetPrice(v);
        else if (op == "updateprice")
            m.UpdatePrice(v);
        else if (op == "fz")
            m.SetFZUnit(arg);
        else if (op == "uprice1")
            m.SetUPrice1(v);
        else if (op == "uprice2")
            m.SetUPrice2(v);
        else
            qFatal("unknown step %s", qPrintable(op));
    }
}

// The table holds stored values, computed sums and two spare names for the same fields (CLCode,
// CLName), with Extra as the column a line knows nothing of. The column order counts: "Select *"
// hands the columns to Serial in this order, with CJPrice ahead of OriginPrice and Agio.
bool makeRowTable(DbAdo &db)
{
    return db.ExecuteSql(
        "Create Table T_MtlRow (ID Integer Primary Key, Code Varchar(20), Name Varchar(50), OrderNo Integer, "
        "Amount Double Precision, CJPrice Double Precision, OriginPrice Double Precision, Agio Double Precision, "
        "Cess Double Precision, Price Double Precision, SumP Double Precision, SumCess Double Precision, "
        "SumPEx Double Precision, SumJF Double Precision, JF Double Precision, JS Double Precision, "
        "FZUnit Varchar(50), XQDate Timestamp, RelBillDate Timestamp, XFDate Varchar(30), CLCode Varchar(20), "
        "CLName Varchar(50), MtlType Integer, Extra Varchar(10))");
}
}  // namespace

// Each test builds its own lines and checks them through the public getters and stores. Only the
// two serial tests open a database; the others need the run state and the clock that init sets,
// and those that round money also need a MoneyLenScope.
class TestClsMtl : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // settings or clock time left by the one before. The fixed time is what new lines and copies
    // are expected to carry in XFDate.
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }

    void newLine()
    {
        clsMtl m;
        QCOMPARE(m.Agio(), 1.0);
        QCOMPARE(m.AgioFlag, 1);
        QCOMPARE(m.KCFlag, 0);
        QCOMPARE(m.OriginPrice(), 0.0);
        QCOMPARE(m.CJPrice(), 0.0);
        QCOMPARE(m.Price(), 0.0);
        QCOMPARE(m.SumP(), 0.0);
        QCOMPARE(m.XFDate, QStringLiteral("2024-05-06 07:08:09"));
        QVERIFY(!m.mColGCL);
    }

    // List price, discount and deal price keep each other consistent whichever is set.
    void prices_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("agio");
        QTest::addColumn<double>("cj");
        QTest::newRow("discount") << "origin=10;agio=0.9" << 10.0 << 0.9 << 9.0;
        // With a list price present the deal price works out the discount: 8 / 10 = 0.8 replaces
        // the 0.9 set before.
        QTest::newRow("deal price gives discount") << "origin=10;agio=0.9;cj=8" << 10.0 << 0.8 << 8.0;
        // The discount stays at the 0.8 that the step cj=8 left; only the list price goes to 0
        // with the deal price.
        QTest::newRow("deal price 0 clears list price") << "origin=10;agio=0.9;cj=8;cj=0" << 0.0 << 0.8 << 0.0;
        // Without a list price the calculation turns round: 8 / 0.8 = 10, and the discount is
        // kept.
        QTest::newRow("deal price gives list price") << "agio=0.8;cj=8" << 10.0 << 0.8 << 8.0;
        // Dividing by a discount of 0 is avoided by counting it as 1, so the list price becomes 8,
        // while the stored discount remains 0.
        QTest::newRow("discount 0 read as none") << "agio=0;cj=8" << 8.0 << 0.0 << 8.0;
        // A discount of 0 does not bring the deal price to 0. The line is free through its sums,
        // as the "free line" row of lineSums shows.
        QTest::newRow("free line keeps its deal price") << "origin=10;agio=0" << 10.0 << 0.0 << 10.0;
        QTest::newRow("list price 0") << "origin=10;origin=0" << 0.0 << 1.0 << 0.0;
        // The tax is taken out first: 117 / 1.17 = 100. SetPrice stores that only while the deal
        // price is 0, which is why the next row stays at 50.
        QTest::newRow("tax-inclusive price sets a zero deal price") << "cess=17;price=117" << 100.0 << 1.0 << 100.0;
        QTest::newRow("tax-inclusive price keeps a deal price") << "cess=17;origin=50;price=117" << 50.0 << 1.0 << 50.0;
        // UpdatePrice replaces a deal price that is already there: 117 / 1.17 = 100, and against
        // the list price of 50 the discount becomes 2. A discount above 1 is therefore a valid
        // result.
        QTest::newRow("update price always derives") << "cess=17;origin=50;updateprice=117" << 50.0 << 2.0 << 100.0;
        // The price of a larger unit is divided by its factor, 60 / 6 = 10 per base unit. Without
        // a factor, as in the next row, the call changes no price.
        QTest::newRow("price per box") << "fz=箱=6;uprice1=60" << 10.0 << 1.0 << 10.0;
        QTest::newRow("price per box without factor") << "uprice1=60" << 0.0 << 1.0 << 0.0;
        // The second factor belongs to unit 2: 48 / 24 = 2, and the 6 of unit 1 plays no part.
        QTest::newRow("price per unit 2") << "fz=箱=6=24;uprice2=48" << 2.0 << 1.0 << 2.0;
    }
    void prices()
    {
        QFETCH(QString, script);
        QFETCH(double, origin);
        QFETCH(double, agio);
        QFETCH(double, cj);
        clsMtl m;
        apply(m, script);
        // QCOMPARE allows doubles a small relative difference, so 0.9 or 0.8 need not match to the
        // last bit. An expected 0 has no such margin and must be met exactly.
        QCOMPARE(m.OriginPrice(), origin);
        QCOMPARE(m.Agio(), agio);
        QCOMPARE(m.CJPrice(), cj);
    }

    // At a tax of -100 the divisor 1 + Cess / 100 is 0. Both setters must report failure and leave
    // the prices as they were.
    void taxOfMinus100Fails()
    {
        clsMtl m;
        m.Cess = -100;
        QVERIFY(!m.SetPrice(50));
        QVERIFY(!m.UpdatePrice(50));
        QCOMPARE(m.CJPrice(), 0.0);
        QCOMPARE(m.Price(), 0.0);
    }

    // The line arithmetic: every sum a bill, the front desk and the reports add up. Money
    // sums are rounded once per line on their decimal value, halves to the even digit.
    void lineSums_data()
    {
        QTest::addColumn<int>("moneyLen");
        QTest::addColumn<QString>("fzUnit");
        QTest::addColumn<double>("boxes");   // UAmount1; 0: Amount is set directly
        // In the box row this is the amount expected from the boxes, 2 x 24 = 48; in the others it
        // is also the amount that is set.
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("agio");
        QTest::addColumn<double>("cess");
        QTest::addColumn<double>("cost");
        // Results: Price, SumP, SumCess, SumHK, SumYH, SumLR, SumCost.
        QTest::addColumn<QList<double>>("sums");
        QTest::newRow("pre-tax") << 2 << "" << 0.0 << 3.0 << 12.5 << 1.0 << 0.0 << 10.0
                                 << QList<double>{12.5, 37.5, 0, 37.5, 0, 7.5, 30};
        // Tax enters some sums and not others: SumP is 2 x 117 = 234, SumHK 2 x 100 = 200, and
        // SumLR is 234 - 160 = 74, so it contains the tax.
        QTest::newRow("tax 17%") << 2 << "" << 0.0 << 2.0 << 100.0 << 1.0 << 17.0 << 80.0
                                 << QList<double>{117, 234, 34, 200, 0, 74, 160};
        // The deal price is 90 and Price 99. SumHK stays at the list price, 2 x 100 = 200, while
        // SumYH compares prices with tax: 2 x (110 - 99) = 22.
        QTest::newRow("discount with tax") << 2 << "" << 0.0 << 2.0 << 100.0 << 0.9 << 10.0 << 50.0
                                           << QList<double>{99, 198, 18, 200, 22, 98, 100};
        // SumP and SumCess are 0, yet Price stays 30 and SumLR follows Price, not SumP: 2 x (30 -
        // 10) = 40. SumYH is the whole 60.
        QTest::newRow("free line") << 2 << "" << 0.0 << 2.0 << 30.0 << 0.0 << 0.0 << 10.0
                                   << QList<double>{30, 0, 0, 60, 60, 40, 20};
        QTest::newRow("return") << 2 << "" << 0.0 << -2.0 << 15.0 << 1.0 << 0.0 << 4.0
                                << QList<double>{15, -30, 0, -30, 0, -22, -8};
        // With one decimal: 9.99 x 0.85 x 1.06 = 9.00099, times -3 is -27.00297, stored as -27.
        // The tax of -1.52847 gives -1.5 and SumYH of -4.76523 gives -4.8, so negative sums round
        // like positive ones.
        QTest::newRow("return with discount and tax") << 1 << "" << 0.0 << -3.0 << 9.99 << 0.85 << 6.0 << 0.0
                                                      << QList<double>{9.00099, -27, -1.5, -30, -4.8, -27, 0};
        QTest::newRow("two boxes of 24") << 2 << "箱=24" << 2.0 << 48.0 << 2.5 << 1.0 << 0.0 << 1.5
                                         << QList<double>{2.5, 120, 0, 120, 0, 48, 72};
        QTest::newRow("half to even, even below") << 2 << "" << 0.0 << 1.0 << 10.125 << 1.0 << 0.0 << 0.0
                                                  << QList<double>{10.125, 10.12, 0, 10.12, 0, 10.12, 0};
        QTest::newRow("half to even, odd below") << 2 << "" << 0.0 << 1.0 << 10.375 << 1.0 << 0.0 << 0.0
                                          << QList<double>{10.375, 10.38, 0, 10.38, 0, 10.38, 0};
        // As a double 2.675 lies slightly below its decimal value, and rounding the binary number
        // would give 2.67. Taken as a decimal it is an exact half and goes to the even 8.
        QTest::newRow("decimal value, not the double") << 2 << "" << 0.0 << 1.0 << 2.675 << 1.0 << 0.0 << 0.0
                                                       << QList<double>{2.675, 2.68, 0, 2.68, 0, 2.68, 0};
        // Three times 0.39195 is 1.17585, rounded to 1.18; rounding the unit price first would
        // give 3 x 0.39 = 1.17. SumHK is an exact half, 1.005, and goes down to 1.00.
        QTest::newRow("rounded once per line") << 2 << "" << 0.0 << 3.0 << 0.335 << 1.0 << 17.0 << 0.0
                                               << QList<double>{0.39195, 1.18, 0.17, 1.0, 0, 1.18, 0};
        // With no decimals 7.5 is a half between 7 and 8 and goes to the even 8.
        QTest::newRow("whole yuan") << 0 << "" << 0.0 << 3.0 << 2.5 << 1.0 << 0.0 << 0.0
                                    << QList<double>{2.5, 8, 0, 8, 0, 8, 0};
    }
    void lineSums()
    {
        QFETCH(int, moneyLen);
        QFETCH(QString, fzUnit);
        QFETCH(double, boxes);
        QFETCH(double, amount);
        QFETCH(double, origin);
        QFETCH(double, agio);
        QFETCH(double, cess);
        QFETCH(double, cost);
        QFETCH(QList<double>, sums);
        // The scope puts the old number of decimals back when the function ends, also when a
        // failed check returns early, so one row cannot change the rounding of the next.
        MoneyLenScope money(moneyLen);
        clsMtl m;
        // The factor has to be known before the boxes are set, because SetUAmount1 turns them into
        // Amount with it.
        m.SetFZUnit(fzUnit);
        if (boxes != 0)
            m.SetUAmount1(boxes);
        else
            m.SetAmount(amount);
        QCOMPARE(m.Amount(), amount);
        m.SetOriginPrice(origin);
        m.SetAgio(agio);
        m.Cess = cess;
        m.CostPrice = cost;
        // Price is not rounded to the money decimals (9.00099, 0.39195), so it is compared within
        // a fixed tolerance; the sums below are rounded ones.
        QVERIFY(qAbs(m.Price() - sums[0]) < 1e-9);
        QCOMPARE(m.SumP(), sums[1]);
        QCOMPARE(m.SumCess(), sums[2]);
        QCOMPARE(m.SumHK(), sums[3]);
        QCOMPARE(m.SumYH(), sums[4]);
        QCOMPARE(m.SumLR(), sums[5]);
        QCOMPARE(m.SumCost(), sums[6]);
    }

    void otherSums()
    {
        MoneyLenScope money(2);
        clsMtl m;
        m.SetAmount(4);
        m.SetOriginPrice(10);
        m.CusVal1 = 0.005;
        m.CusVal2 = 1;
        m.JF = 2.5;
        m.PriceNew = 11;
        QCOMPARE(m.SumPEx(), 41.0);  // 40 + 1.005 rounded once: 41.005 -> 41.00, to the even digit
        m.CusVal1 = 0.015;
        QCOMPARE(m.SumPEx(), 41.02);  // 41.015 -> 41.02, to the even digit
        QCOMPARE(m.SumJF(), 10.0);
        // The difference is counted for the whole amount: 4 x (11 - 10) = 4.
        QCOMPARE(m.SumDiffPrice(), 4.0);
        // With no cost price there is nothing to divide by, and the rate is 0. With a cost of 10
        // and a price of 12 it is a percentage: (12 - 10) / 10 = 20.
        m.CostPrice = 0;
        QCOMPARE(m.SumLRRate(), 0.0);
        m.SetOriginPrice(12);
        m.CostPrice = 10;
        QCOMPARE(m.SumLRRate(), 20.0);

        // A typed line sum changes the amount and not the price: 50 / 12, kept unrounded. A line
        // without a price cannot be divided and keeps its amount of 3; once priced at 12.5 it gets
        // 50 / 12.5 = 4.
        m.UpdateSumP(50);
        QCOMPARE(m.Amount(), 50.0 / 12);
        clsMtl zero;
        zero.SetAmount(3);
        zero.UpdateSumP(50);
        QCOMPARE(zero.Amount(), 3.0);
        zero.SetOriginPrice(12.5);
        zero.UpdateSumP(50);
        QCOMPARE(zero.Amount(), 4.0);

        clsMtl fee;
        fee.MtlType = clsMtl::mtFee;
        fee.SetAmount(6);
        // PerJS also writes JS, so each check of JS must follow its own call: it reads 0 after the
        // call on a fee and 1 after the call on goods.
        QCOMPARE(fee.PerJS(), 0.0);
        QCOMPARE(fee.JS, 0.0);
        fee.MtlType = clsMtl::mtGoods;
        QCOMPARE(fee.PerJS(), 6.0);
        QCOMPARE(fee.JS, 1.0);
    }

    // The split of Amount into auxiliary units (unit 2 first, then unit 1, the rest in base
    // units); stores of a unit without factor keep their values.
    void units_data()
    {
        QTest::addColumn<QString>("fzUnit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("u2");
        QTest::addColumn<double>("u1");
        QTest::addColumn<double>("ub");
        // 53 holds two units of 24, the remaining 5 hold no unit of 6, and 5 are left in base
        // units.
        QTest::newRow("53 by 6 and 24") << "瓶=6=24" << 53.0 << 2.0 << 0.0 << 5.0;
        QTest::newRow("48 by 6 and 24") << "瓶=6=24" << 48.0 << 2.0 << 0.0 << 0.0;
        QTest::newRow("13 by 6 and 24") << "瓶=6=24" << 13.0 << 0.0 << 2.0 << 1.0;
        // Without a second factor unit 2 is not worked out and keeps the 7 the test put there; 13
        // is then split as 2 x 6 + 1.
        QTest::newRow("13 by 6 only") << "瓶=6" << 13.0 << 7.0 << 2.0 << 1.0;
        QTest::newRow("no factors") << "" << 13.0 << 7.0 << 5.0 << 0.0;
        // A negative amount is split towards zero, with the sign on each part: -2 x 24 - 5 = -53.
        QTest::newRow("returned 53") << "瓶=6=24" << -53.0 << -2.0 << 0.0 << -5.0;
    }
    void units()
    {
        QFETCH(QString, fzUnit);
        QFETCH(double, amount);
        QFETCH(double, u2);
        QFETCH(double, u1);
        QFETCH(double, ub);
        clsMtl m;
        // The counts are written straight into the stores, before the factors, as marks: a 7 or 5
        // still there afterwards shows that the split left that unit alone.
        m.mdUAmount2 = 7;
        m.mdUAmount1 = 5;
        m.SetFZUnit(fzUnit);
        m.SetAmount(amount);
        QVERIFY(m.CalcFJAmount());
        QCOMPARE(m.UAmount2(), u2);
        QCOMPARE(m.UAmount1(), u1);
        QCOMPARE(m.UBAmount(), ub);
        // The split only reads Amount; its parts must add up to it and not replace it.
        QCOMPARE(m.Amount(), amount);
    }

    void unitText()
    {
        clsMtl m;
        m.SetFZUnit(QStringLiteral("瓶=6=24"));
        QCOMPARE(m.mdUXS1, 6.0);
        QCOMPARE(m.mdUXS2, 24.0);
        // An empty text is ignored instead of clearing the unit, and a text with one factor, as
        // below, replaces the first and leaves the second at 24.
        m.SetFZUnit(QString());
        QCOMPARE(m.FZUnit(), QStringLiteral("瓶=6=24"));
        QCOMPARE(m.mdUXS2, 24.0);
        m.SetFZUnit(QStringLiteral("瓶=12"));
        QCOMPARE(m.mdUXS1, 12.0);
        QCOMPARE(m.mdUXS2, 24.0);

        m.SetFZUnit(QStringLiteral("瓶=6=24"));
        // Each setter works Amount out anew from all three counts, in whatever order they are set:
        // 1 x 24 + 2 x 6 + 5 = 41.
        m.SetUAmount2(1);
        m.SetUBAmount(5);
        m.SetUAmount1(2);
        QCOMPARE(m.Amount(), 41.0);

        // A factor that is not whole enough to divide by fails, and leaves Amount alone.
        m.SetFZUnit(QStringLiteral("瓶=0.4"));
        // The 24 is still there from the earlier text; it is cleared so that 0.4 is the only
        // factor left to divide by.
        m.mdUXS2 = 0;
        QVERIFY(!m.CalcFJAmount());
        QCOMPARE(m.Amount(), 41.0);
    }

    void warnMsg_data()
    {
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flag");
        // Above the limit the text gives the excess, 105 - 100 = 5; below the limit it gives the
        // new stock itself, 8.
        QTest::newRow("above") << 100.0 << 0.0 << 105.0 << "商品[A1]在仓库 [总仓]中上限是100新库存将超过5" << 1;
        QTest::newRow("below") << 0.0 << 10.0 << 8.0 << "商品[A1]在仓库 [总仓]中下限是10新库存量8" << -1;
        // Stock exactly at a limit does not warn. A limit of 0 means that none is set, so even a
        // stock of -3 passes in the last row.
        QTest::newRow("at upper limit") << 100.0 << 10.0 << 100.0 << "" << 7;
        QTest::newRow("at lower limit") << 100.0 << 10.0 << 10.0 << "" << 7;
        QTest::newRow("no limits") << 0.0 << 0.0 << -3.0 << "" << 7;
    }
    void warnMsg()
    {
        QFETCH(double, up);
        QFETCH(double, down);
        QFETCH(double, stock);
        QFETCH(QString, text);
        QFETCH(int, flag);
        clsMtl m;
        m.Code = QStringLiteral("A1");
        // The 7 is a mark: GetWarnMsg sets 1 or -1 when it warns and otherwise leaves the flag as
        // it was, so a caller cannot read "no warning" from the flag alone.
        m.KCFlag = 7;
        m.UpAmount = up;
        m.DownAmount = down;
        m.CurCkSumAmount = stock;
        QCOMPARE(m.GetWarnMsg(QStringLiteral("总仓")), text);
        QCOMPARE(m.KCFlag, flag);
    }

    // A copy keeps the three price stores as they are: a free line stays free.
    void clone_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("agio");
        QTest::addColumn<double>("cj");
        QTest::newRow("discount") << "origin=10;agio=0.9" << 10.0 << 0.9 << 9.0;
        QTest::newRow("free line") << "origin=10;agio=0" << 10.0 << 0.0 << 10.0;
        QTest::newRow("no price") << "agio=0.5" << 0.0 << 0.5 << 0.0;
    }
    void clone()
    {
        QFETCH(QString, script);
        QFETCH(double, origin);
        QFETCH(double, agio);
        QFETCH(double, cj);
        MoneyLenScope money(2);
        clsMtl m;
        apply(m, script);
        m.Code = QStringLiteral("A1");
        m.SetFZUnit(QStringLiteral("瓶=6"));
        m.SetUAmount1(2);
        m.SetUBAmount(1);
        m.DefaultCK = QStringLiteral("总仓");
        // This and the next three fields get values a new line does not have, so that the checks
        // below can tell a field the copy leaves out from one it takes over.
        m.CKName = QStringLiteral("二仓");
        m.IsSaved = true;
        m.CurCkSumAmount = 5;
        m.XFDate = QStringLiteral("2020-01-01 00:00:00");
        // The clock moves on so that the copy's XFDate shows where it comes from: 07:09:09 is the
        // time of copying, neither the source's 2020 date nor the time the source was made.
        Clock::Advance(60);
        const clsMtlPtr c = m.Clone();
        QCOMPARE(c->OriginPrice(), origin);
        QCOMPARE(c->Agio(), agio);
        QCOMPARE(c->CJPrice(), cj);
        QCOMPARE(c->SumP(), m.SumP());
        QCOMPARE(c->Code, m.Code);
        QCOMPARE(c->Amount(), 13.0);
        QCOMPARE(c->UAmount1(), 2.0);
        // The single base unit is not carried over as a count, although Amount still contains it:
        // 2 x 6 + 1 = 13.
        QCOMPARE(c->UBAmount(), 0.0);
        QCOMPARE(c->mdUXS1, 6.0);
        QCOMPARE(c->DefaultCK, m.DefaultCK);
        QCOMPARE(c->CKName, QString());
        QVERIFY(!c->IsSaved);
        QCOMPARE(c->CurCkSumAmount, 0.0);
        QCOMPARE(c->XFDate, QStringLiteral("2024-05-06 07:09:09"));
    }

    void cellText()
    {
        clsMtl m;
        m.Code = QStringLiteral("A1");
        m.name = QStringLiteral("毛巾");
        // The two prices differ on purpose: the cell text shows SalePrice, not the list price of
        // the line.
        m.SalePrice = 12.5;
        m.SetOriginPrice(99);
        QCOMPARE(m.GetCellText(), QStringLiteral("A1\r\n毛巾\r\n价格:12.5"));
    }

    // The record exchange: names without regard to case, unknown columns left alone,
    // computed columns saved only, dates with their placeholders, and a free line that
    // loads free when its deal price comes before list price and discount.
    void serial_data() { TestDb::AddKinds(); }
    void serial()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();   // the fixture set the clock going
        MoneyLenScope money(2);
        DbAdo &db = *env.Db();
        QVERIFY(makeRowTable(db));

        clsMtl m;
        m.ID = 7;
        m.Code = QStringLiteral("A1");
        m.name = QStringLiteral("毛巾");
        m.SetAmount(3);
        m.SetOriginPrice(10.125);
        m.SetAgio(0);
        m.Cess = 17;
        m.JF = 2;
        // Both dates are unusable, but are treated differently on saving: XFDate is replaced by
        // the clock's time in the line itself, while RelBillDate stays empty in the line and only
        // the record gets the time. XQDate, which is not set here, is stored as 1901-01-01.
        m.XFDate = QStringLiteral("not a date");
        m.RelBillDate = QString();
        // The condition matches no row: the recordset only supplies the columns for AddNew.
        // Serial(false) then fills the new row and Update writes it.
        RecordsetPtr rs = db.OpenRecordset("Select * From T_MtlRow Where 1=0");
        QVERIFY(rs);
        rs->AddNew();
        QVERIFY(rs->SetValue("Extra", "keep"));
        QVERIFY(m.Serial(false, *rs));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        QCOMPARE(m.XFDate, QStringLiteral("2024-05-06 07:08:09"));
        QCOMPARE(m.RelBillDate, QString());

        rs = db.OpenRecordset("Select * From T_MtlRow");
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("A1"));
        QCOMPARE(rs->Value("CLCode").toString(), QStringLiteral("A1"));
        QCOMPARE(rs->Value("CLName").toString(), QStringLiteral("毛巾"));
        // 10.125 x 1.17 = 11.84625: the unit price is stored unrounded and stays above 0 although
        // the line is free.
        QVERIFY(qAbs(rs->Value("Price").toDouble() - 11.84625) < 1e-9);
        QCOMPARE(rs->Value("SumP").toDouble(), 0.0);     // free
        QCOMPARE(rs->Value("SumPEx").toDouble(), 0.0);
        QCOMPARE(rs->Value("SumCess").toDouble(), 0.0);  // nothing charged, no tax
        QCOMPARE(rs->Value("SumJF").toDouble(), 6.0);
        QCOMPARE(rs->Value("Extra").toString(), QStringLiteral("keep"));
        QCOMPARE(Vb::CStr(rs->Value("XQDate")), QStringLiteral("1901-01-01 00:00:00"));
        QCOMPARE(Vb::CStr(rs->Value("RelBillDate")), QStringLiteral("2024-05-06 07:08:09"));

        clsMtl back;
        back.SetFZUnit(QStringLiteral("瓶=6"));
        QVERIFY(back.Serial(true, *rs));
        QCOMPARE(back.ID, 7);
        QCOMPARE(back.Code, QStringLiteral("A1"));
        QCOMPARE(back.Amount(), 3.0);
        QCOMPARE(back.Agio(), 0.0);
        QCOMPARE(back.OriginPrice(), 10.125);
        QCOMPARE(back.CJPrice(), 10.125);
        QCOMPARE(back.SumP(), 0.0);
        QCOMPARE(back.XQDate, QStringLiteral("1901-01-01 00:00:00"));
        QCOMPARE(back.FZUnit(), QStringLiteral("瓶=6"));  // an empty text keeps the factors
        QCOMPARE(back.mdUXS1, 6.0);

        // Nulls load as empty and 0; whole numbers round half to even; a column that is
        // no number loads 0.
        QVERIFY(db.ExecuteSql("Insert Into T_MtlRow (ID, OrderNo, Name, Extra) Values (8, Null, Null, 'x')"));
        rs = db.OpenRecordset("Select ID, OrderNo, Name, Amount From T_MtlRow Where ID = 8");
        clsMtl n;
        // Old values are put in first, so the checks prove that a null overwrites a field and is
        // not skipped.
        n.name = QStringLiteral("old");
        n.OrderNo = 4;
        QVERIFY(n.Serial(true, *rs));
        QCOMPARE(n.name, QString());
        QCOMPARE(n.OrderNo, 0);
        QCOMPARE(n.Amount(), 0.0);
    }

    // Column order and case: the later of "code" and "clcode" wins on load.
    void serialColumnOrder_data() { TestDb::AddKinds(); }
    void serialColumnOrder()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeRowTable(db));
        QVERIFY(db.ExecuteSql("Insert Into T_MtlRow (ID, Code, CLCode, Name, CLName, OrderNo, JS) "
                              "Values (1, 'c1', 'c2', 'n1', 'n2', 2, 3.5)"));
        clsMtl m;
        // The spelling CLCODE checks the case, and the two pairs stand in opposite order: Code
        // comes after CLCODE and gives c1, CLName comes after Name and gives n2.
        RecordsetPtr rs = db.OpenRecordset("Select CLCODE, Code, Name, CLName, OrderNo From T_MtlRow");
        QVERIFY(m.Serial(true, *rs));
        QCOMPARE(m.Code, QStringLiteral("c1"));
        QCOMPARE(m.name, QStringLiteral("n2"));
        // The aliases feed the one stored row into other fields of the line, so a fractional
        // column can be loaded into a whole-number field without a table of its own.
        rs = db.OpenRecordset("Select OrderNo As RowLevel, JS As ParentID From T_MtlRow");
        QVERIFY(m.Serial(true, *rs));
        QCOMPARE(m.RowLevel, 2);
        QCOMPARE(m.ParentID, 4);   // 3.5 to the even neighbour
    }
};

SPADESK_TEST_GUILESS_MAIN(TestClsMtl)
} // namespace tst_clsMtl
#include "tst_clsMtl.moc"

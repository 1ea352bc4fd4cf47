// Total rows of filled grids: the separate totals grid, the kept total row, and the
// overwriting and appending variants.

#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlGridTotal.h"

#include <QtTest>

namespace tst_gridtotal
{
using GridTest::Column;
using GridTest::MakeGrid;

class TstGridTotal : public QObject
{
    Q_OBJECT

private:
    // Name, Price (numeric), Amount, Cost (hidden), SumLR, SumCost, SumLRRate.
    static void billGrid(FlexGrid &g, const QList<QStringList> &rows)
    {
        MakeGrid(g, {"Name", "price", "Amount", "Cost", "SumLR", "SumCost", "SumLRRate"}, {8, 5, 5, 3, 5, 5, 5});
        g.SetColHidden(4, true);
        for (const QStringList &r : rows) {
            g.SetRows(g.Rows() + 1);
            g.SetRowTexts(g.Rows() - 1, 1, r);
        }
    }

private slots:
    void init() { ResetRunState(); }

    // A running sum added as numbers ends in the text that adding cell texts step by step
    // gives, for awkward fractions, large and negative values.
    void runningSumMatchesTextSum()
    {
        const QStringList cells = {"0.1", "0.2", "1234.5678", "-0.3", "1e-7", "99999999999.99", "-123456789012.345",
                                   "0.3333333333333333", "7", "", "abc", "2.5e10", "-0.1", "0.07"};
        QString text;
        double sum = 0;
        for (int round = 0; round < 50; ++round) {
            for (const QString &c : cells) {
                // Each partial sum written as a cell text and read again.
                text = Vb::NumToText(Vb::Val(text) + Vb::Val(c));
                sum = GridCellAdd(sum, c);
                QCOMPARE(Vb::NumToText(sum), text);
                QCOMPARE(GridCellSum(text, QStringLiteral("0")), text);
            }
        }
    }

    void totalsGrid()
    {
        FlexGrid data, sum;
        billGrid(data, {});
        billGrid(sum, {});
        sum.SetRows(1);
        SetGridTotalRow(data, sum);
        QCOMPARE(sum.RowTexts(0).mid(1), QStringList({"", "", "0", "0", "0", "0", ""}));

        billGrid(data, {{"a", "10", "1.5", "4", "10", "40", "9"}, {"b", "20", "2", "6", "20", "80", "9"}});
        SetGridTotalRow(data, sum);
        // Prices are not totalled; the hidden cost is; the rate is SumLR × 100 / SumCost.
        QCOMPARE(sum.RowTexts(0).mid(1), QStringList({"合计：", "", "3.5", "10", "30", "120", "25"}));

        billGrid(data, {{"a", "10", "1", "4", "10", "0", "9"}});
        SetGridTotalRow(data, sum);
        QCOMPARE(sum.TextMatrix(0, 7), QString());  // SumCost 0: no rate, and rates never add up
    }

    // A goods-line grid: quantity, tax and money add up; list price, discount, deal price,
    // tax rate and price with tax have no total and stay blank, in both kinds of total row.
    void billLineTotals()
    {
        const QStringList keys{"CLName", "Amount", "OriginPrice", "Agio", "CJPrice", "Cess", "Price", "SumCess", "SumP"};
        const QList<int> types{8, 5, 5, 5, 5, 5, 5, 5, 5};
        const QList<QStringList> rows{{"a", "10", "2.5", "1", "2.5", "0.13", "2.83", "3.25", "25"},
                                      {"b", "2", "5", "0.9", "4.5", "0.13", "5.09", "1.17", "9"}};
        const QStringList expected{"合计：", "12", "", "", "", "", "", "4.42", "34"};
        FlexGrid data, sum;
        MakeGrid(data, keys, types);
        MakeGrid(sum, keys, types);
        sum.SetRows(1);
        sum.SetRowTexts(0, 1, QStringList(keys.size(), QStringLiteral("7")));  // what an earlier total left
        for (const QStringList &r : rows) {
            data.SetRows(data.Rows() + 1);
            data.SetRowTexts(data.Rows() - 1, 1, r);
        }
        SetGridTotalRow(data, sum);
        QCOMPARE(sum.RowTexts(0).mid(1), expected);
        SetGridTotalRowEx(data);
        QCOMPARE(data.RowTexts(data.Rows() - 1).mid(1), expected);
    }

    void keptTotalRow()
    {
        FlexGrid g;
        billGrid(g, {});
        SetGridTotalRowEx(g);
        QCOMPARE(g.Rows(), 1);

        billGrid(g, {{"a", "10", "1"}, {"b", "20", "2"}});
        SetGridTotalRowEx(g);
        SetGridTotalRowEx(g);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(Column(g, 1), QStringList({"a", "b", "合计："}));
        QCOMPARE(Column(g, 3), QStringList({"1", "2", "3"}));
        QVERIFY(g.IsSubtotal(3));
        QVERIFY(IsGridTotalRow(g, 3));

        // All data rows deleted: the kept row shows zeros.
        g.RemoveItem(1);
        g.RemoveItem(1);
        SetGridTotalRowEx(g);
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("0"));
    }

    void keptTotalRowNumericLabel()
    {
        // The label column is numeric: the row shows a sum, yet a second call reuses it.
        FlexGrid g;
        MakeGrid(g, {"Qty", "Amount"}, {5, 5});
        g.SetRows(3);
        g.SetRowTexts(1, 1, {"1", "10"});
        g.SetRowTexts(2, 1, {"2", "20"});
        SetGridTotalRowEx(g);
        QCOMPARE(g.RowTexts(3).mid(1), QStringList({"3", "30"}));
        SetGridTotalRowEx(g);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.RowTexts(3).mid(1), QStringList({"3", "30"}));
    }

    void overwriteAndAppend()
    {
        FlexGrid g;
        billGrid(g, {{"a", "10", "1"}, {"b", "20", "2"}, {"c", "30", "4"}});
        SetGridTotalRowIO(g, false, false);  // the last data row becomes the total row
        QCOMPARE(Column(g, 1), QStringList({"a", "b", "合计："}));
        QCOMPARE(g.TextMatrix(3, 3), QStringLiteral("3"));
        QCOMPARE(g.TextMatrix(3, 2), QString());  // the price has no total

        billGrid(g, {{"a", "10", "1"}});
        SetGridTotalRowIO(g, true, true);  // no row carries RowData 1
        QCOMPARE(g.RowTexts(2).mid(1, 3), QStringList({"合计：", "", "0"}));

        billGrid(g, {{"a", "10", "1"}, {"s", "10", "1"}});
        SetGridTotalRowAnly(g, nullptr, true);
        QCOMPARE(g.RowTexts(3).mid(1, 3), QStringList({"合计：", "", ""}));
        g.SetRowData(2, 1);
        SetGridTotalRowAnly(g, nullptr, true);
        QCOMPARE(g.RowTexts(4).mid(1, 3), QStringList({"合计：", "", "1"}));  // no price either
    }

    // Every kind of total row adds amounts and counts only: a year, a month, a code, a price
    // or a rate column stays blank, hidden or not, whatever the letter case of its key.
    void onlyAmountsAndCountsAddUp_data()
    {
        QTest::addColumn<int>("routine");
        QTest::newRow("totals grid") << 0;
        QTest::newRow("kept total row") << 1;
        QTest::newRow("appended total row") << 2;
        QTest::newRow("analysis total row") << 3;
    }
    void onlyAmountsAndCountsAddUp()
    {
        QFETCH(int, routine);
        // The last column is a rate by its layout: its format shows a percentage.
        const QStringList keys{"LoginUserName", "TJYear", "tjmonth", "GroupID", "OrderType", "PerAmount",
                               "SalePrice", "MonKFL", "SumCount", "SumOper", "QMSumPrice", "BQCusVal1"};
        const QList<int> types{8, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5};
        FlexGrid g;
        MakeGrid(g, keys, types);
        g.SetColHidden(4, true);
        g.SetColFormat(12, QStringLiteral("0.00%"));
        for (const QStringList &r :
             QList<QStringList>{{"甲", "2026", "3", "7", "41", "10", "5", "80", "1", "2", "1.5", "0.5"},
                                {"乙", "2026", "3", "7", "41", "20", "5", "90", "2", "3", "2", "0.25"}}) {
            g.SetRows(g.Rows() + 1);
            g.SetRowTexts(g.Rows() - 1, 1, r);
        }
        const QStringList expected{"合计：", "", "", "", "", "", "", "", "3", "5", "3.5", ""};
        if (routine == 0) {
            FlexGrid sum;
            MakeGrid(sum, keys, types);
            sum.SetRows(1);
            SetGridTotalRow(g, sum);
            QCOMPARE(sum.RowTexts(0).mid(1), expected);
            return;
        }
        if (routine == 1)
            SetGridTotalRowEx(g);
        else if (routine == 2)
            SetGridTotalRowIO(g, false, true);
        else
            SetGridTotalRowAnly(g, nullptr, false);
        QCOMPARE(g.RowTexts(g.Rows() - 1).mid(1), expected);
    }

    // A total adds the figures as their column shows them (half to even at its decimals):
    // 20.705 shows 20.70 and 41.405 shows 41.40, so the total is 62.10, not 62.11.
    void totalAddsWhatIsShown()
    {
        FlexGrid g;
        MakeGrid(g, {"Name", "QMSumPrice", "Amount"}, {8, 5, 5});
        g.SetColFormat(2, QStringLiteral("0.00"));
        g.SetColFormat(3, QStringLiteral("#,##0"));
        for (const QStringList &r : QList<QStringList>{{"a", "20.705", "1.5"}, {"b", "41.405", "2.5"}}) {
            g.SetRows(g.Rows() + 1);
            g.SetRowTexts(g.Rows() - 1, 1, r);
        }
        QCOMPARE(GridShownDecimals(g, 2), 2);
        QCOMPARE(GridShownDecimals(g, 3), 0);
        QCOMPARE(GridShownDecimals(g, 1), -1);
        SetGridTotalRowEx(g);
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("62.1"));
        QCOMPARE(g.TextMatrix(3, 3), QStringLiteral("4"));  // 1.5 shows 2, 2.5 shows 2
    }

    void sumsThroughText()
    {
        FlexGrid g;
        MakeGrid(g, {"Name", "Amount"}, {8, 5});
        for (const char *v : {"0.1", "0.2", "0.3", "1,250", "abc"}) {
            g.SetRows(g.Rows() + 1);
            g.SetTextMatrix(g.Rows() - 1, 2, QString::fromLatin1(v));
        }
        SetGridTotalRowEx(g);
        QCOMPARE(g.TextMatrix(g.Rows() - 1, 2), QStringLiteral("1.6"));
    }
};

SPADESK_TEST_MAIN(TstGridTotal)
} // namespace tst_gridtotal
#include "tst_gridtotal.moc"

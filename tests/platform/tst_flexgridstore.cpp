#include "FlexGrid.h"
#include "RunState.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_flexgridstore
{
// Row r's texts are "r", "r.1", "r.2", ... up to the grid's columns.
void fill(FlexGrid &g, int rows, int cols)
{
    g.SetCols(cols);
    g.SetRows(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.SetTextMatrix(r, c, c == 0 ? QString::number(r) : QStringLiteral("%1.%2").arg(r).arg(c));
}

// The cell texts live in one store for the whole grid: every change of the grid's shape
// must keep each text with its row and column.
class TestFlexGridStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void columnsNarrowAndWidenKeepTexts()
    {
        FlexGrid g;
        fill(g, 4, 5);
        g.SetCols(3);
        QCOMPARE(g.RowTexts(2), QStringList({"2", "2.1", "2.2"}));
        QCOMPARE(g.TextMatrix(3, 4), QString());
        g.SetCols(6);
        QCOMPARE(g.RowTexts(3), QStringList({"3", "3.1", "3.2", "", "", ""}));
        QVERIFY(g.TextMatrix(3, 4).isEmpty());
        g.SetTextMatrix(1, 5, QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(2, 5), QString());
        g.SetCols(0);
        g.SetCols(2);
        QCOMPARE(g.RowTexts(1), QStringList({"", ""}));
    }

    void rowsInsertedRemovedAndSortedCarryTheirTexts()
    {
        FlexGrid g;
        fill(g, 5, 3);
        g.AddItem(QStringLiteral("new\tn.1"), 2);
        QCOMPARE(g.RowTexts(2), QStringList({"new", "n.1", ""}));
        QCOMPARE(g.RowTexts(3), QStringList({"2", "2.1", "2.2"}));
        g.RemoveItem(1);
        QCOMPARE(g.RowTexts(1), QStringList({"new", "n.1", ""}));
        QCOMPARE(g.RowTexts(4), QStringList({"4", "4.1", "4.2"}));

        g.SetRowData(4, 4);
        g.SetColDataType(0, FlexGrid::dtLong);
        g.Sort(0, false);  // numbers by value; "new" is 0
        QCOMPARE(g.RowTexts(1), QStringList({"4", "4.1", "4.2"}));
        QCOMPARE(g.RowData(1).toInt(), 4);
        QCOMPARE(g.RowTexts(2), QStringList({"3", "3.1", "3.2"}));
        QCOMPARE(g.RowTexts(4), QStringList({"new", "n.1", ""}));
        QCOMPARE(g.RowTexts(0), QStringList({"0", "0.1", "0.2"}));  // the fixed row stays

        g.SetRows(2);
        g.SetRows(4);
        QCOMPARE(g.RowTexts(3), QStringList({"", "", ""}));
        QCOMPARE(g.RowTexts(1), QStringList({"4", "4.1", "4.2"}));
    }

    void handedOverRowGivesBackTheOldTexts()
    {
        FlexGrid g;
        fill(g, 3, 3);
        QStringList texts = {QStringLiteral("a"), QStringLiteral("b")};
        g.SetRowTexts(1, 1, std::move(texts));
        QCOMPARE(g.RowTexts(1), QStringList({"1", "a", "b"}));
        QCOMPARE(texts, QStringList({"1.1", "1.2"}));

        // A list longer than the row: the texts beyond the last column stay with the caller.
        texts = QStringList({"x", "y", "z"});
        g.SetRowTexts(2, 1, std::move(texts));
        QCOMPARE(g.RowTexts(2), QStringList({"2", "x", "y"}));
        QCOMPARE(texts, QStringList({"2.1", "2.2", "z"}));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestFlexGridStore)
} // namespace tst_flexgridstore
#include "tst_flexgridstore.moc"

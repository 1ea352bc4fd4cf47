// Row transfers: imported rows as goods lines, merge and split moves between a list grid
// and a bill grid, and taking rows back by their link (also after rows moved or went away).

#include "FlexGrid.h"
#include "GridLineFake.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "mdlGridTransfer.h"

#include <QtTest>

namespace tst_mdlGridTransfer
{
using GridTest::Column;
using GridTest::FakeLine;
using GridTest::FakeLines;
using GridTest::MakeGrid;

namespace
{
// Import rows: G1, BAD, G2 with quantity, price, remark and a column the bill lacks.
void makeImport(FlexGrid &src)
{
    MakeGrid(src, {"CLCode", "Amount", "Price", "Remark", "Extra"});
    src.AddItem(QStringLiteral("\tG1\t2\t9.5\tr1\tx"));
    src.AddItem(QStringLiteral("\tBAD\t1\t1\tr2\ty"));
    src.AddItem(QStringLiteral("\tG2\t3abc\t4\tr3\tz"));
    src.Select(1, 1, 3, 5);
}

// A list grid with rows A..E (codes and names) and an empty bill grid of the same keys.
void makeLists(FlexGrid &list, FlexGrid &bill)
{
    MakeGrid(list, {"Code", "Name", "Amount"});
    for (const char *c : {"A", "B", "C", "D", "E"})
        list.AddItem(QStringLiteral("\t%1\tname %1\t1").arg(QLatin1String(c)));
    MakeGrid(bill, {"Code", "Name", "Amount"});
}

QStringList shownNames(const FlexGrid &g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!g.RowHidden(r))
            out << g.TextMatrix(r, 2);
    return out;
}
}  // namespace

class TstMdlGridTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void importByCode()
    {
        TestEnv env;
        FakeLines lines;
        lines.codes = {QStringLiteral("G1"), QStringLiteral("G2")};
        FlexGrid src, dst;
        makeImport(src);
        src.Select(1, 4, 3, 5);
        MakeGrid(dst, {"CLCode", "Name", "Amount", "Remark"});
        GridCopySrcToDst(src, dst, 1);
        QCOMPARE(Column(dst, 1), QStringList({"G1", "G2"}));
        const FakeLine *l = FakeLines::line(dst.RowObjectBase(1));
        QVERIFY(l);
        QCOMPARE(l->amount, 2.0);
        QCOMPARE(l->price, 9.5);
        QCOMPARE(l->remark, QStringLiteral("r1"));
        QCOMPARE(FakeLines::line(dst.RowObjectBase(2))->amount, 3.0);  // the leading number
        // The unknown code: unselected, its cell in the current column red, reported.
        QVERIFY(!src.IsSelected(2));
        QCOMPARE(src.Cell(FlexGrid::cpBackColor, 2, 4).toLongLong(), 255);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("成功导入2条记录!\r以下编码 BAD 在系统中的基本商品资料不存在，无法导入"));
        QCOMPARE(env.msg.calls.last().icon, int(MsgService::Information));
    }

    void importCells()
    {
        TestEnv env;
        FakeLines lines;
        lines.codes = {QStringLiteral("G1"), QStringLiteral("BAD"), QStringLiteral("G2")};
        FlexGrid src, dst;
        makeImport(src);
        MakeGrid(dst, {"CLCode", "Name", "Amount", "Remark"});
        GridCopySrcToDst(src, dst, 0);
        // Only the columns the bill has; a new line read from each row.
        QCOMPARE(Column(dst, 3), QStringList({"2", "1", "3abc"}));
        QCOMPARE(Column(dst, 4), QStringList({"r1", "r2", "r3"}));
        QCOMPARE(Column(dst, 2), QStringList({"", "", ""}));
        QCOMPARE(FakeLines::line(dst.RowObjectBase(3))->code, QStringLiteral("G2"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("成功导入3条记录!"));
    }

    void importUnknownCodes_data() { TestDb::AddKinds(); }
    void importUnknownCodes()
    {
        // Without a goods layer the codes are looked up in Pub_CJB, quoted.
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(env.Db()->ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (9001, 'G''1', 'g')")));
        FlexGrid src, dst;
        MakeGrid(src, {"Code", "Amount"});
        src.AddItem(QStringLiteral("\tX'1\t1"));
        src.AddItem(QStringLiteral("\tY\t1"));
        src.AddItem(QStringLiteral("\tG'1\t4"));
        src.Select(1, 1, 2, 2);
        MakeGrid(dst, {"Code", "Amount"});
        GridCopySrcToDst(src, dst, 0);
        QCOMPARE(dst.Rows(), 1);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("成功导入0条记录!\r以下编码 X'1,Y 在系统中的基本商品资料不存在，无法导入"));
        src.Select(3, 1);
        GridCopySrcToDst(src, dst, 0);
        QCOMPARE(Column(dst, 2), QStringList({"4"}));
    }

    void mergeAndTakeBack()
    {
        FlexGrid list, bill;
        makeLists(list, bill);
        list.Select(2, 1, 3, 3);  // B and C
        GridSelSrcToDst(list, bill, true, false);
        QCOMPARE(Column(bill, 1), QStringList({"C", "B"}));
        QCOMPARE(shownNames(list), QStringList({"name A", "name D", "name E"}));

        // Rows above the hidden ones go away: the links still find the right rows.
        list.RemoveItem(1);
        bill.Select(2, 1);  // B
        GridMoveSrcToDst(bill, list);
        QCOMPARE(Column(bill, 1), QStringList({"C"}));
        QCOMPARE(shownNames(list), QStringList({"name B", "name D", "name E"}));

        // A code the bill holds hidden shows that row again instead of a second one.
        bill.SetRowHidden(1, true);
        list.Select(2, 1);  // C, hidden in the list; select it anyway
        list.SetRowHidden(2, false);
        GridSelSrcToDst(list, bill, true, false);
        QCOMPARE(bill.Rows(), 2);
        QVERIFY(!bill.RowHidden(1));
        QVERIFY(!list.RowHidden(2));  // without removal the source row stays
    }

    void splitAndTakeBack()
    {
        FlexGrid list, bill;
        makeLists(list, bill);
        list.SetRowData(4, 44);
        list.Select(4, 1);  // D
        GridSelSrcToDst(list, bill, true, true);
        QCOMPARE(Column(list, 1), QStringList({"A", "B", "C", "E"}));
        QCOMPARE(Column(bill, 1), QStringList({"D"}));
        // Its row is gone from the list: taking it back brings it back there.
        bill.SetRowData(1, 44);
        bill.Select(1, 1);
        GridMoveSrcToDst(bill, list);
        QCOMPARE(bill.Rows(), 1);
        QCOMPARE(Column(list, 1), QStringList({"A", "B", "C", "E", "D"}));
        QCOMPARE(list.RowData(5).toInt(), 44);
    }

    // A node whose child nodes leave in the same move is a leaf by the time it is reached.
    void nodesAfterChildrenLeft_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("removed") << true << QStringList{"C", "B"} << QStringList{"name A", "name D", "name E"};
        QTest::newRow("hidden") << false << QStringList{"C"} << QStringList{"name A", "name B", "name D", "name E"};
    }
    void nodesAfterChildrenLeft()
    {
        QFETCH(bool, remove);
        FlexGrid list, bill;
        makeLists(list, bill);
        // A (level 0) holds B (level 1), which holds C (level 2); D is a top node.
        for (int r : {1, 2, 3, 4})
            list.SetIsSubtotal(r, true);
        list.SetRowOutlineLevel(2, 1);
        list.SetRowOutlineLevel(3, 2);
        list.Select(2, 1, 3, 3);
        GridSelSrcToDst(list, bill, false, remove);
        QTEST(Column(bill, 1), "moved");
        QTEST(shownNames(list), "shown");
    }

    // Many rows move and come back in one pass each, in order.
    void manyRows()
    {
        constexpr int n = 3000;
        FlexGrid list, bill;
        MakeGrid(list, {"Code", "Name", "Amount"});
        for (int i = 1; i <= n; ++i)
            list.AddItem(QStringLiteral("\tc%1\tname %1\t1").arg(i));
        list.SetTextMatrix(4, 1, QStringLiteral("c3000"));  // a code moved before it in the same call
        MakeGrid(bill, {"Code", "Name", "Amount"});
        bill.AddItem(QStringLiteral("\tC2\tkept\t1"));  // letter case ignored
        bill.SetRowHidden(1, true);
        for (int r = 2; r <= n; r += 2)
            list.SetIsSelected(r, true);

        GridSelSrcToDst(list, bill, true, true);
        QStringList odd, movedOut, movedBack;
        for (int i = 1; i <= n; i += 2)
            odd << QStringLiteral("c%1").arg(i);
        for (int i = n; i >= 6; i -= 2)
            movedOut << QStringLiteral("c%1").arg(i);
        for (int i = 6; i <= n; i += 2)
            movedBack << QStringLiteral("c%1").arg(i);
        QCOMPARE(Column(list, 1), odd);
        QCOMPARE(Column(bill, 1), QStringList{"C2"} + movedOut);
        QVERIFY(!bill.RowHidden(1));

        for (int r = 2; r < bill.Rows(); ++r)
            bill.SetIsSelected(r, true);
        GridMoveSrcToDst(bill, list);
        QCOMPARE(Column(bill, 1), QStringList{"C2"});
        QCOMPARE(Column(list, 1), odd + movedBack);
        QCOMPARE(list.TextMatrix(list.Rows() - 1, 2), QStringLiteral("name 3000"));
    }

    void outlineLeaves()
    {
        TestEnv env;
        GridTest::EnableLog();
        FlexGrid list, bill;
        makeLists(list, bill);
        // A is a group with the leaves B and C; D is a group without children.
        list.SetIsSubtotal(1, true);
        list.SetRowOutlineLevel(2, 1);
        list.SetRowOutlineLevel(3, 1);
        list.SetIsSubtotal(4, true);
        list.Select(1, 1);
        GridSelSrcToDst(list, bill, false, true);
        QCOMPARE(bill.Rows(), 1);  // group rows only: nothing
        list.Select(1, 1, 3, 3);
        GridSelSrcToDst(list, bill, false, true);
        QCOMPARE(Column(bill, 1), QStringList({"C", "B"}));
        QCOMPARE(Column(list, 1), QStringList({"A", "D", "E"}));

        // A source without a "Code" column is logged and changes nothing.
        FlexGrid noCode;
        MakeGrid(noCode, {"Name"});
        noCode.AddItem(QStringLiteral("\tx"));
        noCode.Select(1, 1);
        GridSelSrcToDst(noCode, bill, true, true);
        QCOMPARE(noCode.Rows(), 2);
        QVERIFY(GridTest::LogLines().join('\n').contains(QLatin1String("GridSelSrcToDst")));
    }
};

SPADESK_TEST_GUILESS_MAIN(TstMdlGridTransfer)
} // namespace tst_mdlGridTransfer
#include "tst_mdlGridTransfer.moc"

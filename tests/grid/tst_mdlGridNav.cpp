// Enter-key navigation, record marks and the search order of a grid type.

#include "FlexGrid.h"
#include "GridLineFake.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGrid.h"
#include "mdlGridNav.h"
#include "mdlFile.h"

#include <QtTest>

namespace tst_mdlGridNav
{
using GridTest::MakeGrid;

namespace
{
QString value(DbAdo &db, const QString &sql)
{
    const RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
}
}  // namespace

class TstMdlGridNav : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so every case
    // starts from a reset run state.
    void init() { ResetRunState(); }

    void keyEnter_data()
    {
        // Columns: 1 CLCode, 2 Name (hidden), 3 Amount, 4 CJPrice, 5 Remark; rows 1 and 2.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("rows");
        // From column 1 the cursor jumps over the hidden column 2 to Amount in column 3 and opens
        // the editor there; the row count stays at 3.
        QTest::newRow("code to amount") << 0 << "CLCode Name Amount CJPrice Remark" << 1 << 1 << 1 << 3 << true << 3;
        // Row 2 is the last one, so Enter on Amount appends row 3, giving 4 rows with the header,
        // and starts editing in its first column.
        QTest::newRow("amount, mode 0, last row: new line")
            << 0 << "CLCode Name Amount CJPrice Remark" << 2 << 3 << 3 << 1 << true << 4;
        // Mode 1 stops at the price first; the step to the next line then comes from the price
        // column, as the following case shows.
        QTest::newRow("amount, mode 1: price") << 1 << "CLCode Name Amount CJPrice Remark" << 1 << 3 << 1 << 4 << true << 3;
        QTest::newRow("price: next line") << 1 << "CLCode Name Amount CJPrice Remark" << 1 << 4 << 2 << 1 << true << 3;
        // The key X in column 4 has no rule of its own, so the cursor just goes one column right,
        // from 4 to 5, without opening an editor.
        QTest::newRow("other column: right") << 0 << "CLCode Name Amount X Remark" << 1 << 4 << 1 << 5 << false << 3;
        // With Qty in place of Amount there is no column to jump to, and the cursor stays at (1,
        // 1).
        QTest::newRow("code without amount") << 0 << "CLCode Name Qty CJPrice Remark" << 1 << 1 << 1 << 1 << false << 3;
        // Leaving the last column on the last row returns to column 1 of the same row 2; unlike
        // Amount in mode 0, it appends nothing.
        QTest::newRow("last column, last row: home") << 0 << "CLCode Name Amount CJPrice X" << 2 << 5 << 2 << 1 << false << 3;
        QTest::newRow("last column: home, down") << 0 << "CLCode Name Amount CJPrice X" << 1 << 5 << 2 << 1 << false << 3;
        // Mode 2 reaches the same cell as mode 0 but leaves the editor closed; mode 3 below does
        // not move at all.
        QTest::newRow("mode 2") << 2 << "CLCode Name Amount CJPrice Remark" << 1 << 1 << 1 << 3 << false << 3;
        QTest::newRow("mode 3") << 3 << "CLCode Name Amount CJPrice Remark" << 1 << 1 << 1 << 1 << false << 3;
    }
    void keyEnter()
    {
        QFETCH(int, mode);
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(int, col);
        // Declared before the grid and therefore destroyed after it, so it is still there when the
        // grid releases its row objects.
        GridTest::FakeLines lines;
        FlexGrid g;
        // The position of a key in the list is its column number, counted from 1, because column 0
        // is the fixed one.
        MakeGrid(g, keys.split(' '));
        g.SetEditable(FlexGrid::edKbdMouse);
        // Hiding Name puts a gap between the code and Amount, which the cursor has to skip.
        g.SetColHidden(2, true);
        g.SetRows(3);
        g.Select(row, col);
        GridKeyEnter(g, mode);
        // QTEST compares with the data column of the given name, so the expected values need no
        // QFETCH.
        QTEST(g.Row(), "toRow");
        QTEST(g.Col(), "toCol");
        QTEST(g.IsEditing(), "editing");
        QTEST(g.Rows(), "rows");
        // Four rows mean a line was appended; it must carry its row object, not just be an empty
        // grid row.
        if (g.Rows() == 4)
            QVERIFY(g.RowObject<GridTest::FakeLine>(3));
    }

    void marks_data() { TestDb::AddKinds(); }
    void marks()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Hotel")));  // the template's places give way
        for (int id = 1; id <= 3; ++id)
            QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, MarkF) Values "
                                                 "(%1, 0, 0, 'C%1', 'N%1', %2)").arg(id).arg(id == 1 ? 1 : 0)));
        FlexGrid g;
        MakeGrid(g, {"ID", "Name"});
        for (int id = 1; id <= 3; ++id)
            g.AddItem(QStringLiteral("\t%1\tN%1").arg(id));
        // The first marking call passes no table name, so it has to take it from this tag.
        g.SetTag(QStringLiteral("Hotel"));

        // Marking toggles: the marked record loses its mark, the other gains one.
        g.Select(1, 1, 2, 2);
        // The selection covers rows 1 and 2, whose MarkF values go from 1 and 0 to 0 and 1, in the
        // table and in the grid alike.
        GridMarkSelRows(g, db);
        QCOMPARE(value(db, QStringLiteral("Select MarkF From Hotel Where ID=1")), QStringLiteral("0"));
        QCOMPARE(value(db, QStringLiteral("Select MarkF From Hotel Where ID=2")), QStringLiteral("1"));
        QVERIFY(!GridRowIsMarked(g, 1));
        QVERIFY(GridRowIsMarked(g, 2));

        g.Select(3, 1);
        // Here the table is named in the call. Rows 2 and 3 are marked afterwards, which the
        // search below relies on.
        GridMarkSelRows(g, db, QStringLiteral("Hotel"));
        g.SetRow(1);
        // Direction 2 searches downwards from the row after the current one: 1 goes to 2, then 2
        // to 3. Direction 1 searches upwards, from 3 back to 2.
        GridGotoMarkedRow(g, 2);
        QCOMPARE(g.Row(), 2);
        GridGotoMarkedRow(g, 2);
        QCOMPARE(g.Row(), 3);
        GridGotoMarkedRow(g, 2);  // none further down
        QCOMPARE(g.Row(), 3);
        GridGotoMarkedRow(g, 1);
        QCOMPARE(g.Row(), 2);

        // A table without MarkF changes nothing.
        g.Select(1, 1);
        GridMarkSelRows(g, db, QStringLiteral("Hotel_Group"));
        QVERIFY(!GridRowIsMarked(g, 1));

        // Clearing reaches rows 2 and 3 although only row 1 is selected at this point.
        GridClearMarks(g, db);
        QVERIFY(!GridRowIsMarked(g, 2) && !GridRowIsMarked(g, 3));
        QCOMPARE(value(db, QStringLiteral("Select Count(*) From Hotel Where MarkF=1")), QStringLiteral("0"));
    }

    void orderSql()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QVERIFY(GridTest::AddGridType(901, 1, {{"Code", "C"}, {"Name", "N"}, {"Qty", "Q"}}));
        QVERIFY(GridTest::AddGridType(902, 1, {{"Code", "C"}}));
        // SqlNo gives the place in the sort clause, so Code (1) comes before Name (2) whatever the
        // order of these updates. Qty gets no number and stays out.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set SqlNo=2 Where GridType=901 And Key='Name'")));
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set SqlNo=1 Where GridType=901 And Key='Code'")));
        // The collection holds loaded pages, so it is emptied before the page for 901 is added
        // from the changed rows.
        gGridDispCol.Clear();
        auto page = std::make_shared<clsGridDisp>();
        QVERIFY(gGridDispCol.Add(page, GridDispCollection::KeyOf(901)));
        QCOMPARE(GetGridOrderSql(901, false), QStringLiteral(" Order By Code,Name"));
        // The page's own string ends in a comma, which the sort clause must not take over.
        QCOMPARE(page->SearchSqlString(), QStringLiteral("Code,Name,"));
        // Type 902 has no numbered column. With the flag set the clause falls back to ID, without
        // it the result is empty.
        QCOMPARE(GetGridOrderSql(902, true), QStringLiteral(" Order By ID"));
        QCOMPARE(GetGridOrderSql(902, false), QString());
        gGridDispCol.Clear();
    }

    // Keys can be edited in the column settings: a key that is not a plain column name never
    // reaches the sort clause; it is left out and logged.
    void orderSqlSkipsTamperedKeys()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QVERIFY(GridTest::AddGridType(903, 1, {{"Code", "C"}, {"Name", "N"}, {"Qty", "Q"}}));
        QVERIFY(GridTest::AddGridType(904, 1, {{"Code", "C"}}));
        // The bad keys take places 1 and 3 around the good one in place 2, so leaving them out
        // must not leave a stray comma on either side.
        QVERIFY(gDbSys->ExecuteSql(
            QStringLiteral("Update GridDisp Set SqlNo=1, Key='Code;Delete From Hotel' Where GridType=903 And Key='Code'")));
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set SqlNo=2 Where GridType=903 And Key='Name'")));
        QVERIFY(gDbSys->ExecuteSql(
            QStringLiteral("Update GridDisp Set SqlNo=3, Key='(Select Pwd From Sys_Users)' Where GridType=903 And Key='Qty'")));
        // A space already makes a key unusable, even where the text would be valid in a sort
        // clause. It is the type's single key, so the ID fallback applies.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set SqlNo=1, Key='Code Desc' Where GridType=904")));
        // The log is read back below, so its folder has to exist before the keys are rejected.
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        gGridDispCol.Clear();
        QCOMPARE(GetGridOrderSql(903, false), QStringLiteral(" Order By Name"));
        QCOMPARE(GetGridOrderSql(904, true), QStringLiteral(" Order By ID"));
        QFile log(ErrLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains(QStringLiteral("GetGridOrderSql(Code;Delete From Hotel)")));
        QVERIFY(text.contains(QStringLiteral("GetGridOrderSql((Select Pwd From Sys_Users))")));
        QVERIFY(text.contains(QStringLiteral("GetGridOrderSql(Code Desc)")));
    }

    void plain()
    {
        FlexGrid g;
        g.SetCols(4);
        g.SetRows(5);
        InitGridPlain(g);
        QCOMPARE(g.FixedRows(), 0);
        QCOMPARE(g.FixedCols(), 0);
        // The five rows set above are gone, but the four columns remain: column 3, the last, still
        // has its width checked below.
        QCOMPARE(g.Rows(), 0);
        QVERIFY(g.WordWrap());
        QCOMPARE(g.RowHeightMin(), 1000);
        QCOMPARE(g.ColWidth(3), 1200);
    }
};

SPADESK_TEST_GUILESS_MAIN(TstMdlGridNav)
} // namespace tst_mdlGridNav
#include "tst_mdlGridNav.moc"

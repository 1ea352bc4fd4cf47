/*
 * Checks the row operations of a grid: column sums, check columns, select all, adding and deleting
 * rows, and the database records behind them. The grids are built with layout, which leaves just
 * the fixed row, and then filled with addRow. The database tests run on tables made by makeTables
 * and compare the grid with what orderNos and count read back. Deleting asks the user first, so
 * the answer has to be queued before the call, and the text of the question or message is examined
 * after it.
 */
#include "DbAdo.h"
#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGridRow.h"

#include <QLineEdit>
#include <QtTest>

namespace tst_mdlGridRow
{
// Columns: 0 fixed, 1 ID (hidden), 2 Name, 3 Qty, 4 IsSys.
void layout(FlexGrid &g)
{
    g.SetCols(5);
    g.SetRows(1);
    // The first entry is blank so that an index in the list equals the column number; the loop
    // starts at 1 and skips it.
    const QStringList keys{QString(), "ID", "Name", "Qty", "IsSys"};
    for (int c = 1; c < 5; ++c)
        g.SetColKey(c, keys[c]);
    g.SetColHidden(1, true);
    g.SetEditable(FlexGrid::edKbdMouse);
}

void addRow(FlexGrid &g, const QString &id, const QString &name, const QString &qty = QString(),
            const QString &isSys = QStringLiteral("False"))
{
    // Read before the row is added, the row count is the index of the new row, and it also becomes
    // the number shown in column 0.
    const int r = g.Rows();
    g.AddItem(QString());
    g.SetRowTexts(r, 0, {QString::number(r), id, name, qty, isSys});
}

// Collects column 2 from the first row below the fixed ones, so the result shows which data rows
// are left and in what order.
QStringList names(const FlexGrid &g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, 2);
    return out;
}

// T_GridRow: ID, Name, OrderNo, GrpID; T_GridRowSub: ObjID rows of each record.
bool makeTables(DbAdo &db)
{
    // In the lines below the call stands left of "&& ok", so later statements still run after a
    // failure, while one failure is enough to make the result false.
    bool ok = db.ExecuteSql("Create Table T_GridRow (ID int primary key, Name varchar(50), OrderNo int, GrpID int)");
    ok = db.ExecuteSql("Create Table T_GridRowSub (ID int primary key, ObjID int)") && ok;
    for (int i = 1; i <= 5; ++i) {
        // OrderNo starts out equal to the ID. Records 1 to 4 form group 1 and record 5 is alone in
        // group 2, to show that work on one group leaves the other untouched.
        ok = db.ExecuteSql(QStringLiteral("Insert Into T_GridRow (ID, Name, OrderNo, GrpID) Values (%1, 'N%1', %1, %2)")
                               .arg(i).arg(i <= 4 ? 1 : 2)) && ok;
        ok = db.ExecuteSql(QStringLiteral("Insert Into T_GridRowSub (ID, ObjID) Values (%1, %1)").arg(i)) && ok;
    }
    return ok;
}

// Pairs of ID and OrderNo, sorted by ID, so deleted records show up as gaps.
QList<QPair<int, int>> orderNos(DbAdo &db)
{
    QList<QPair<int, int>> out;
    RecordsetPtr rs = db.OpenRecordset("Select ID, OrderNo From T_GridRow Order By ID");
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << qMakePair(rs->Value(0).toInt(), rs->Value(1).toInt());
    return out;
}

// Reads a single number; -1 stands for a failed query or no row and so differs from a real count
// of 0.
int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

class TestGridRow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void columnSumAndCheckColumn()
    {
        FlexGrid g;
        layout(g);
        addRow(g, "1", "a", "1,250");
        addRow(g, "2", "b", " 2.5kg");
        addRow(g, "3", "c", "x");
        addRow(g, "", "合计：", "100");
        g.SetIsSubtotal(4, true);
        // Only the leading number of a text counts: "1,250" gives 1, " 2.5kg" gives 2.5 and "x"
        // gives 0, together 3.5. The subtotal row with 100 is left out, and "qty" finds the key
        // Qty.
        QCOMPARE(GetGridColSum(g, "qty"), 3.5);
        QCOMPARE(GetGridColSum(g, "Missing"), 0.0);

        SelectGridByCol(g, "SelAll", "IsSys");
        QCOMPARE(g.TextMatrix(4, 4), QStringLiteral("True"));  // subtotal rows included
        g.SetTextMatrix(2, 4, "False");
        // "unsel" inverts each row instead of clearing it: row 1 goes from True to False, while
        // row 2, set to False just before, becomes True.
        SelectGridByCol(g, "unsel", "IsSys");
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("False"));
        QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("True"));
        // A command that is not known leaves the check marks as they are.
        SelectGridByCol(g, "other", "IsSys");
        QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("True"));
    }

    void selectAllAndKeyEdit()
    {
        FlexGrid empty;
        layout(empty);
        // With just the fixed row there is nothing to select, and the fixed row itself must not
        // count.
        CtrlSelectAll(&empty);
        QCOMPARE(empty.SelectedRows(), 0);

        FlexGrid g;
        layout(g);
        for (int i = 1; i <= 3; ++i)
            addRow(g, QString::number(i), QStringLiteral("n%1").arg(i));
        CtrlSelectAll(&g);
        QCOMPARE(g.SelectedRows(), 3);

        // The same call accepts a text box, where it selects the text instead of rows.
        QLineEdit box("abc");
        CtrlSelectAll(&box);
        QCOMPARE(box.selectedText(), QStringLiteral("abc"));

        g.SetRow(2);
        g.SetCol(2);
        GridKeyStartEdit(&g, 46, 1);  // Shift+Delete
        QVERIFY(!g.IsEditing());
        GridKeyStartEdit(&g, 8, 2);   // Ctrl+Backspace
        QVERIFY(g.IsEditing());
        // The cell holds "n2", but Backspace opens the editor with an empty text.
        QCOMPARE(g.EditText(), QString());
    }

    void addRows()
    {
        FlexGrid g;
        layout(g);
        // The fixed row is current, so the new row goes in below it as row 1.
        g.SetRow(0);
        QCOMPARE(GridAddRow(&g, true), 1);
        g.SetTextMatrix(1, 2, "first");
        g.SetRowHeight(1, 600);
        g.SetRow(1);
        // With false the new row goes in above the current one: "first" moves to row 2, and the
        // new row 1 takes over its height of 600.
        QCOMPARE(GridAddRow(&g, false), 1);  // takes the current row's place
        QCOMPARE(names(g), QStringList({"", "first"}));
        QCOMPARE(g.RowHeight(1), 600);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(GridAddRow(nullptr, true), 0);

        FlexGrid t;
        layout(t);
        t.SetRow(0);
        // There is no node yet, so the next sibling of the fixed row becomes the first top-level
        // node.
        const int root = GridAddNodeRow(t, FlexGrid::ntNextSibling);
        QCOMPARE(root, 1);
        QVERIFY(t.IsSubtotal(1));
        t.SetRow(1);
        // The child lands directly below its parent at outline level 1, and the current row stays
        // on the parent.
        const int child = GridAddNodeRow(t, FlexGrid::ntFirstChild);
        QCOMPARE(child, 2);
        QCOMPARE(t.RowOutlineLevel(2), 1);
        QCOMPARE(t.Row(), 1);
    }

    void deleteFromGridOnly()
    {
        FlexGrid g;
        layout(g);
        for (int i = 1; i <= 10; ++i)
            addRow(g, QString::number(i), QStringLiteral("n%1").arg(i));
        g.SetRow(1);
        g.Select(1, 1, 10, 4);
        TestEnv env;
        env.msg.Answer(MsgService::No);
        QVERIFY(!GridDelSelRows(g, QString(), 2));
        const QString text = env.msg.LastText();
        QVERIFY(text.startsWith(QStringLiteral("删除下列行：") + QString(25, ' ') + "\r\r"));
        // Ten rows are selected, but the question names only the first eight, by their text in
        // column 2, and then shows dots.
        QVERIFY(text.endsWith("n8\r...\r"));
        // Declining leaves the fixed row and the ten data rows in place.
        QCOMPARE(g.Rows(), 11);

        // a selected node row takes its descendants along
        FlexGrid t;
        layout(t);
        t.SetRow(0);
        GridAddNodeRow(t, FlexGrid::ntNextSibling);
        t.SetTextMatrix(1, 2, "parent");
        t.SetRow(1);
        GridAddNodeRow(t, FlexGrid::ntFirstChild);
        t.SetTextMatrix(2, 2, "child");
        // The current row is still the parent, so the sibling goes in after the parent's child, as
        // row 3.
        GridAddNodeRow(t, FlexGrid::ntNextSibling);
        t.SetTextMatrix(3, 2, "sibling");
        t.SetRow(1);
        env.msg.Answer(MsgService::Yes);
        QVERIFY(GridDelSelRows(t, "标题", 2));
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("标题") + QString(9, ' ')));
        // Only row 1 was selected; its child goes with it, while the sibling after it stays.
        QCOMPARE(names(t), QStringList({"sibling"}));

        // With the fixed row current there is no data row to delete, so a message appears and the
        // result is false.
        t.SetRow(0);
        QVERIFY(!GridDelSelRows(t, QString(), 2));
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选定要删除的行！"));
    }

    void deleteQuestionLists()
    {
        TestEnv env;
        FlexGrid g;
        layout(g);
        // Thirteen columns make room for texts in columns 10 and 11, on either side of the limit
        // up to which a row is listed.
        g.SetCols(13);
        for (int i = 1; i <= 10; ++i) {
            addRow(g, QString::number(i), QStringLiteral("n%1").arg(i));
            g.SetTextMatrix(i, 11, "c11");
        }
        g.SetTextMatrix(1, 10, "c10");
        g.Select(1, 1, 10, 1);
        env.msg.Answer(MsgService::Yes);
        QString title;
        QList<int> rows;
        // Column 0 stands for no particular name column, so the question lists the visible texts
        // of each row.
        QVERIFY(ShowDelMsg(g, title, 0, rows));
        // The list returns all ten rows to delete, even though the question shows only eight of
        // them.
        QCOMPARE(rows.size(), 10);
        QCOMPARE(title.count('\r'), 8);
        QVERIFY(title.startsWith(" n1  False      c10\r"));  // hidden ID left out, column 11 not listed
        QVERIFY(!title.contains("..."));

        FlexGrid none;
        layout(none);
        // Selecting the fixed row does not count as a selection.
        none.SetIsSelected(0, true);
        QVERIFY(!ShowDelMsg(none, title, 0, rows));
        QCOMPARE(env.msg.LastText(), QStringLiteral("没有选中行，无法删除!"));
    }

    void deleteFromDb_data() { TestDb::AddKinds(); }
    void deleteFromDb()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        // The log has to be on before the failing delete further down, whose entry is checked.
        GridTest::EnableLog();
        DbAdo &db = *tdb.Db();
        QVERIFY(makeTables(db));

        // Fills a grid with one row per given ID, named "N" plus the ID; an ID such as "x" gives a
        // row that has no record.
        auto load = [](FlexGrid &g, const QStringList &ids) {
            layout(g);
            for (const QString &id : ids)
                addRow(g, id, "N" + id);
        };

        // a system row in the middle refuses the whole delete
        FlexGrid g;
        load(g, {"1", "2", "3", "4"});
        g.SetTextMatrix(2, 4, "True");
        g.Select(1, 1, 3, 1);
        tdb.msg.Answer(MsgService::Yes);
        // Rows 1 to 3 are selected and only row 2 is a system row, yet none of them goes: five
        // records remain, and the grid keeps its fixed row and four data rows.
        QCOMPARE(GridDelFromDB(g, db, "T_GridRow", false, false, "GrpID=1"), -1);
        QVERIFY(tdb.msg.Saw(QStringLiteral("不能删除系统初始化数据！")));
        QCOMPARE(count(db, "Select Count(*) From T_GridRow"), 5);
        QCOMPARE(g.Rows(), 5);

        // rows without a usable ID stay; the others go; the group's OrderNo follows the grid
        FlexGrid h;
        load(h, {"1", "x", "2", "3", "4"});
        h.Select(1, 1, 3, 1);
        tdb.msg.Answer(MsgService::Yes);
        // Of the selected IDs 1, x and 2 only two have a record, so the result is 2 and Nx stays
        // in the grid.
        QCOMPARE(GridDelFromDB(h, db, "T_GridRow", true, false, "GrpID=1"), 2);
        QCOMPARE(names(h), QStringList({"Nx", "N3", "N4"}));
        QCOMPARE(h.TextMatrix(3, 0), QStringLiteral("3"));
        // Nx keeps row 1, so N3 in row 2 is stored with 2 and N4 in row 3 with 3. Record 5 belongs
        // to the other group and keeps 5.
        QCOMPARE(orderNos(db), (QList<QPair<int, int>>{{3, 2}, {4, 3}, {5, 5}}));

        // a grid that shows part of the ordered set leaves OrderNo alone
        FlexGrid part;
        load(part, {"3"});
        part.Select(1, 1, 1, 1);
        tdb.msg.Answer(MsgService::Yes);
        // Without a group condition the ordered set also holds records 4 and 5, which this grid
        // does not show. Renumbering from its rows would give wrong places.
        QCOMPARE(GridDelFromDB(part, db, "T_GridRow", true, false), 1);
        QCOMPARE(orderNos(db), (QList<QPair<int, int>>{{4, 3}, {5, 5}}));

        // a failing statement: nothing deleted, grid unchanged, the user told
        FlexGrid f;
        load(f, {"4", "5"});
        f.Select(1, 1, 2, 1);
        tdb.msg.Answer(MsgService::Yes);
        // The child table does not exist, so the delete fails as a whole: both records and both
        // grid rows must still be there.
        QCOMPARE(GridDelFromDBEx(f, db, "T_GridRow", "T_NoSuchTable", true), -1);
        QVERIFY(tdb.msg.LastText().startsWith(QStringLiteral("删除失败")));
        QCOMPARE(count(db, "Select Count(*) From T_GridRow"), 2);
        QCOMPARE(f.Rows(), 3);
        QVERIFY(!GridTest::LogLines().isEmpty());

        // the child rows go with their record
        tdb.msg.Answer(MsgService::Yes);
        // The grid kept its selection after the failure, so the same two rows are deleted now
        // without being selected again.
        QCOMPARE(GridDelFromDBEx(f, db, "T_GridRow", "T_GridRowSub", true), 2);
        QCOMPARE(count(db, "Select Count(*) From T_GridRowSub Where ObjID In (4, 5)"), 0);
        // Child rows 1 to 3 remain although their records are gone, because the earlier deletes
        // named no child table.
        QCOMPARE(count(db, "Select Count(*) From T_GridRowSub"), 3);

        // declined: nothing happens
        FlexGrid d;
        load(d, {"1"});
        d.Select(1, 1, 1, 1);
        tdb.msg.Answer(MsgService::No);
        QCOMPARE(GridDelFromDB(d, db, "T_GridRow", true, false), -1);
        QCOMPARE(d.Rows(), 2);
    }

    void addNewRecord_data() { TestDb::AddKinds(); }
    void addNewRecord()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(makeTables(db));
        FlexGrid g;
        layout(g);
        // Column 4 is renamed after the table field so that the value passed for GrpID can show up
        // in the grid.
        g.SetColKey(4, "GrpID");
        g.SetRow(0);
        const int r = GridAddNewRecord(g, FlexGrid::ntNextSibling, db, "T_GridRow", "GrpID", 7);
        QCOMPARE(r, 1);
        // The highest ID in the table is 5, so the new record gets 6, kept both as row data and in
        // the ID column.
        QCOMPARE(g.RowData(1).toInt(), 6);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("6"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("7"));
        // OrderNo is the row's place in this grid, 1, not a number after the highest one in the
        // table.
        QCOMPARE(count(db, "Select OrderNo From T_GridRow Where ID=6"), 1);
        QCOMPARE(count(db, "Select GrpID From T_GridRow Where ID=6"), 7);

        g.SetRow(1);
        // An empty field name leaves out the extra value, so no group is passed for this record.
        const int r2 = GridAddNewRecord(g, FlexGrid::ntNextSibling, db, "T_GridRow", QString(), QVariant());
        QCOMPARE(r2, 2);
        QCOMPARE(count(db, "Select OrderNo From T_GridRow Where ID=7"), 2);
        QCOMPARE(g.Row(), 1);

        // If the record cannot be created the result is 0 and no row stays behind: the fixed row
        // and the two earlier ones make 3.
        QCOMPARE(GridAddNewRecord(g, FlexGrid::ntNextSibling, db, "T_Missing", QString(), QVariant()), 0);
        QCOMPARE(g.Rows(), 3);
    }

    void rowMark()
    {
        FlexGrid g;
        layout(g);
        addRow(g, "1", "a");
        // The mark is a picture in the fixed column 0, and setting mark 0 takes it away again.
        GridSetRowMark(g, 1, 1);
        QVERIFY(g.Cell(FlexGrid::cpPicture, 1, 0).isValid());
        GridSetRowMark(g, 1, 0);
        QVERIFY(!g.Cell(FlexGrid::cpPicture, 1, 0).isValid());
    }
};

SPADESK_TEST_MAIN(TestGridRow)
} // namespace tst_mdlGridRow
#include "tst_mdlGridRow.moc"

/*
 * Drives the column editor clsGridSet through its toolbar commands and its grdCols grid, then
 * checks with SQL what reached GridList and GridDisp. The tests of loading, saving and moving call
 * addType after opening a database and before Init and Load, because the editor finds its grid
 * type in the page cache that addType fills last. edit changes a cell the way a user would, and
 * sysValue reads one stored value back. The last test covers adding and dropping fields of the
 * table behind a grid type.
 */
#include "DbAdo.h"
#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsGridSet.h"
#include "mdlGrid.h"

#include <QtTest>

namespace tst_clsGridSet
{
// The SQL strings below repeat this number as 9301 and must change with it. kType + 1 and kType +
// 2 serve as extra grid types.
constexpr int kType = 9301;

// A grid type over the account table T_Set (fields ID, Code, Name, Qty) with five columns.
bool addType(DbAdo &acc)
{
    bool ok = acc.ExecuteSql("Create Table T_Set (ID int primary key, Code varchar(20), Name varchar(50), Qty int)");
    // Extra has no field in T_Set on purpose: savesEdits expects that key to be reported.
    ok = GridTest::AddGridType(kType, 1, {{"ID", "ID", 5, 600, true}, {"Code", "编码"}, {"Name", "名称"},
                                          {"Qty", "数量", 5}, {"Extra", "附加"}})
         && ok;
    // AddGridType stores the placeholder 'T' as table name and title, so the real ones are put in
    // here.
    ok = gDbSys->ExecuteSql(QStringLiteral("Update GridList Set TblName='T_Set', ChineseName='测试' Where GridType=%1")
                                .arg(kType))
         && ok;
    // The cache is filled only now, when the rows exist; a grid type added later is not in it.
    InitGridDispFromDB();
    return ok;
}

int col(clsGridSet &s, const char *key) { return s.grdCols.ColIndex(QString::fromUtf8(key)); }

QVariant sysValue(const QString &sql)
{
    // A failed query and an empty result both give an invalid QVariant, which reads as 0 or as
    // empty text. The values expected below are therefore non-zero or non-empty.
    RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// False means either that the cell refused to open for editing or that the new text was refused on
// commit.
bool edit(FlexGrid &g, int row, int col, const QString &text)
{
    if (!g.BeginEdit(row, col))
        return false;
    g.SetEditText(text);
    return g.CommitEdit();
}

class TestGridSet : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void loadsTheGridType()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(addType(*tdb.Db()));
        clsGridSet s;
        s.Init(nullptr, kType);
        s.Load();
        QCOMPARE(s.Caption(), QStringLiteral("列设置[测试][GridType=9301]"));
        QCOMPARE(s.Entries().size(), 1);
        QCOMPARE(s.Entries()[0].text, QStringLiteral("测试T_Set GridType=9301"));
        QVERIFY(!s.GridListEnabled());
        // One header row and the five columns of the grid type.
        QCOMPARE(s.grdCols.Rows(), 6);
        // IsShow is the inverse of the stored IsHidden: ID was added as hidden, so it reads False.
        QCOMPARE(s.grdCols.TextMatrix(1, col(s, "IsShow")), QStringLiteral("False"));
        QCOMPARE(s.grdCols.TextMatrix(2, col(s, "Caption")), QStringLiteral("编码"));
        QCOMPARE(s.grdCols.TextMatrix(4, col(s, "DataType")), QStringLiteral("5"));
        QVERIFY(s.grdCols.IsSubtotal(2));
        QVERIFY(s.grdCols.ColHidden(col(s, "SqlNo")));

        // only some columns may be edited; SQLFlag only by the administrator
        QVERIFY(!s.grdCols.BeginEdit(2, col(s, "Name")));
        QVERIFY(!s.grdCols.BeginEdit(2, 0));
        // An X denies an operation, so this operator has none of them and the commit below is
        // refused with a message.
        GridTest::SetRight(1073, "XXXXXXX");
        QVERIFY(!edit(s.grdCols, 2, col(s, "SQLFlag"), "True"));
        QVERIFY(tdb.msg.Saw(QStringLiteral("只有管理员权限才能设置查询标志！")));
        // The flag is already set although no edit has been accepted so far.
        QVERIFY(s.IsChangeGrid);

        // a grid type that is not in the page cache leaves the list empty
        GridTest::EnableLog();
        // Added after the cache was filled, so Load finds no page for it, leaves just the header
        // row and logs the failure.
        QVERIFY(GridTest::AddGridType(kType + 1, 1, {{"A", "a"}}));
        clsGridSet m;
        m.Init(nullptr, kType + 1);
        m.Load();
        QCOMPARE(m.grdCols.Rows(), 1);
        QVERIFY(GridTest::LogLines().join('\n').contains("cmbGrid_Click"));
    }

    void savesEdits()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(addType(*tdb.Db()));
        FlexGrid caller;
        // The caller's grid gets the old layout first, so the checks after Apply can show that it
        // was laid out again.
        InitGridByType(caller, kType, true, 0);
        clsGridSet s;
        s.Init(&caller, kType);
        s.Load();
        // The quote in the caption has to survive being written through SQL.
        QVERIFY(edit(s.grdCols, 3, col(s, "Caption"), "O'Brien 名"));
        QVERIFY(edit(s.grdCols, 3, col(s, "IsShow"), "False"));
        QVERIFY(edit(s.grdCols, 4, col(s, "Key"), "Name"));  // repeats row 3's key
        s.txtRowHeigh = "200";
        // Not a number: Apply falls back to 1 for the header rows and still saves the rest.
        s.txtFixRows = "abc";
        // False is no failure here: the edits are found stored below and ModalResult is 1.
        QVERIFY(!s.ToolbarCommand("Apply"));
        QCOMPARE(s.ModalResult, 1);
        QCOMPARE(s.txtFixRows, QStringLiteral("1"));
        QVERIFY(tdb.msg.Saw(QStringLiteral("编码【Name】已经存在！重复编码将不能保持，请更改重复的编码使其唯一")));
        QCOMPARE(sysValue("Select Caption From GridDisp Where GridType=9301 And [Key]='Name'").toString(),
                 QStringLiteral("O'Brien 名"));
        QCOMPARE(sysValue("Select IsHidden From GridDisp Where GridType=9301 And [Key]='Name'").toInt(), 1);
        QCOMPARE(sysValue("Select Count(*) From GridDisp Where GridType=9301 And [Key]='Extra'").toInt(), 1);
        QCOMPARE(sysValue("Select RowHeight From GridList Where GridType=9301").toInt(), 200);
        // GridList keeps the 200 that was typed, while the grid itself ends up with a minimum of
        // 300.
        QCOMPARE(caller.RowHeightMin(), 300);
        QCOMPARE(caller.TextMatrix(0, caller.ColIndex("Name")), QStringLiteral("O'Brien 名"));
        // the key that is no field of the table is reported and marked
        QVERIFY(tdb.msg.Saw(QStringLiteral("[Extra]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！")));
        QCOMPARE(sysValue("Select DBNotExist From GridDisp Where GridType=9301 And [Key]='Extra'").toInt(), 1);

        // two header rows for a grid with one row
        FlexGrid one;
        one.SetRows(1);
        clsGridSet t;
        t.Init(&one, kType);
        t.Load();
        t.txtFixRows = "2";
        // Called directly, the save reports success, unlike the toolbar command above, which
        // returns false after saving.
        QVERIFY(t.SaveGridSet());
        QCOMPARE(one.FixedRows(), 2);
        QCOMPARE(sysValue("Select FixRows From GridList Where GridType=9301").toInt(), 2);
    }

    void addsMovesAndDeletes()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(addType(*tdb.Db()));
        // A neighbouring grid type whose single column must keep OrderNo 1 when the columns of
        // 9301 are renumbered.
        QVERIFY(GridTest::AddGridType(kType + 2, 1, {{"Other", "o"}}));
        clsGridSet s;
        s.Init(nullptr, kType);
        s.Load();
        s.grdCols.SetRow(2);
        // The new row goes in below the current row 2, so its ID is read from row 3. It is in
        // GridDisp at once, with OrderNo 3, before any Apply.
        QVERIFY(s.ToolbarCommand("add") == false);
        QCOMPARE(s.grdCols.Rows(), 7);
        const int id = s.grdCols.TextMatrix(3, col(s, "ID")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(s.grdCols.TextMatrix(3, col(s, "IsShow")), QStringLiteral("False"));
        QCOMPARE(sysValue(QStringLiteral("Select Width From GridDisp Where ID=%1").arg(id)).toInt(), 1000);
        QCOMPARE(sysValue(QStringLiteral("Select OrderNo From GridDisp Where ID=%1").arg(id)).toInt(), 3);
        QCOMPARE(sysValue(QStringLiteral("Select GridType From GridDisp Where ID=%1").arg(id)).toInt(), kType);

        // a system key among the selected rows refuses the delete, whatever the current row
        s.grdCols.SetRow(6);
        // The rows are now ID, Code, the new one, Name, Qty and Extra. Rows 4 to 6 include Name, a
        // system key, so the whole delete is refused and all six rows stay.
        s.grdCols.Select(4, 1, 6, 1);
        QCOMPARE(s.DeleteSelected(), -1);
        QVERIFY(tdb.msg.LastText().startsWith(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段")));
        QCOMPARE(sysValue("Select Count(*) From GridDisp Where GridType=9301").toInt(), 6);

        // other rows go, and the grid type's order follows the list
        s.grdCols.SetRow(5);
        s.grdCols.Select(5, 1, 6, 1);
        tdb.msg.Answer(MsgService::Yes);
        QVERIFY(s.ToolbarCommand("delete") == false);
        QCOMPARE(sysValue("Select Count(*) From GridDisp Where GridType=9301").toInt(), 4);
        QCOMPARE(sysValue(QStringLiteral("Select OrderNo From GridDisp Where ID=%1").arg(id)).toInt(), 3);
        // Name was first written with OrderNo 3; the inserted row pushed it down to list row 4 and
        // the stored order follows.
        QCOMPARE(sysValue("Select OrderNo From GridDisp Where GridType=9301 And [Key]='Name'").toInt(), 4);
        QCOMPARE(sysValue("Select OrderNo From GridDisp Where GridType=9303").toInt(), 1);

        // a move is stored at once
        s.grdCols.SetRow(4);
        s.ToolbarCommand("Up");
        QCOMPARE(sysValue("Select OrderNo From GridDisp Where GridType=9301 And [Key]='Name'").toInt(), 3);
        QCOMPARE(s.ToolbarCommand("cancel"), true);
        QCOMPARE(s.ModalResult, 2);
    }

    // Runs the test once per database kind, since the fields must be added with SQL that each kind
    // accepts.
    void tableColumns_data() { TestDb::AddKinds(); }
    void tableColumns()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &acc = *tdb.Db();
        // The drop has to succeed, so the opened database must already hold this table; it is
        // rebuilt with two fields to start from a known shape.
        QVERIFY(acc.ExecuteSql("Drop Table JXC_Order"));
        QVERIFY(acc.ExecuteSql("Create Table JXC_Order (ID int primary key, Code varchar(20))"));
        QVERIFY(GridTest::AddGridType(kType, 1, {{"Code", "c"}}));
        QVERIFY(gDbSys->ExecuteSql("Update GridList Set TblName='JXC_Order' Where GridType=9301"));
        InitGridDispFromDB();
        clsGridSet s;
        s.Init(nullptr, kType);
        s.Load();
        QCOMPARE(s.TableName(), QStringLiteral("JXC_Order"));
        for (const auto &[name, type] : QList<QPair<QString, int>>{{"UQty", 3}, {"UDate", 7}, {"UPrice", 14}, {"UText", 200}})
            QVERIFY2(s.RsFieldAdd(name, type, "JXC_Order"), qPrintable(acc.LastError()));
        QVERIFY(!s.RsFieldAdd("UBlob", 205, "JXC_Order"));
        // Here the name is refused and not the type, as 200 was just accepted for UText.
        QVERIFY(!s.RsFieldAdd("GroupName", 200, "JXC_Order"));
        QVERIFY(acc.ExecuteSql("Insert Into JXC_Order (ID, Code, UText) Values (1, 'a', 'Abc')"));
        // The stored text is 'Abc', so the added text field must compare without regard to letter
        // case.
        RecordsetPtr rs = acc.OpenRecordset("Select UQty, UPrice From JXC_Order Where UText='abc'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 0);
        QVERIFY(s.RsFeildDelete("UText", "JXC_Order"));
        QVERIFY(!acc.TableColumns("JXC_Order").join(',').contains("utext", Qt::CaseInsensitive));
    }
};

SPADESK_TEST_MAIN(TestGridSet)
} // namespace tst_clsGridSet
#include "tst_clsGridSet.moc"

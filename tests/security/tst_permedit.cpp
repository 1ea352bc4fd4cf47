// Rights editing and storage: the rights grid, the report marks, saving and copying a
// group's rights.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "OperatorTree.h"
#include "PermEditor.h"
#include "RefuseWrites.h"
#include "RightsFixture.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "clsPerm.h"
#include "mdlRights.h"

#include <QtTest>

namespace tst_permedit
{
using namespace RightsFixture;

namespace
{
// The report tree: nodes 12, 15 and 125 below node 1.
void fillReports(TreeCtl &rpt)
{
    // Node keys are the report number followed by K, which is how the tests find them again.
    rpt.SetCheckboxes(true);
    const TreeNodePtr top = rpt.Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("1K"), QStringLiteral("报表"));
    for (int id : {12, 15, 125})
        rpt.Nodes().Add(top, TreeNodes::tvwChild, QString::number(id) + QLatin1Char('K'), QString::number(id));
}

// Starts at 2 to pass the header and the select-column row. The first match wins, so 501, which
// occurs twice in the tree, gives the row of role 100 and not 104; an absent code gives -1.
int rowOf(const FlexGrid &g, int code)
{
    for (int r = 2; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == QString::number(code))
            return r;
    return -1;
}

// The row's boxes R1..R7 then R9, as "1"/"0"/"-" (empty).
QString boxes(const FlexGrid &g, int row)
{
    // R8 is left out, so the last of the eight characters stands for position 9 of a rights
    // string. AXSAAAXXAX thus reads 10011101, an S counting as unticked.
    QString s;
    for (const char *k : {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R9"}) {
        const QString t = g.TextMatrix(row, g.ColIndex(QString::fromLatin1(k)));
        s += t.isEmpty() ? QLatin1Char('-') : (FlexGrid::TextIsTrue(t) ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return s;
}

// An editor over its own grid and report tree. The grid and the tree must be declared before ed,
// because members are built in declaration order and ed is constructed from both.
struct Editor
{
    FlexGrid grid;
    TreeCtl rpt;
    PermEditor ed{grid, rpt};
    Editor()
    {
        fillReports(rpt);
        ed.SetupGrid(27);
    }
};
}

// Drives PermEditor from loading through editing to saving, and ProcPermCopyPaste on top of it.
// Rights strings hold one character per operation: A allows, X refuses, and S marks a cell shown
// in red whose box does not decide what is saved. The tests compare the grid's boxes, the rows in
// Sys_Permission and the answers of IsPermDenied, since a save has to keep all three in step.
class TestPermEdit : public QObject
{
    Q_OBJECT

private slots:
    // Login, LoadTree and the test that clears RoleStrIndex change globals that would carry over
    // into the next test.
    void init() { ResetRunState(); }

    void loadShowsStoredOrTemplate_data() { TestDb::AddKinds(); }
    void loadShowsStoredOrTemplate();
    void saveWithoutRowsKeepsTemplates_data() { TestDb::AddKinds(); }
    void saveWithoutRowsKeepsTemplates();
    void failedSaveChangesNothing_data() { TestDb::AddKinds(); }
    void failedSaveChangesNothing();
    void editingSpreadsBoxes();
    void selectCommands();
    void saveTakesEffectAtOnce_data() { TestDb::AddKinds(); }
    void saveTakesEffectAtOnce();
    void emptyRoleIndexLoadsWholeTable_data() { TestDb::AddKinds(); }
    void emptyRoleIndexLoadsWholeTable();
    void copyGroupRights_data() { TestDb::AddKinds(); }
    void copyGroupRights();
};

void TestPermEdit::loadShowsStoredOrTemplate()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    // Only function 503 and the reports get stored rows; the other functions have to show their
    // templates.
    AddPerm(db, 5, 102, QStringLiteral("AXSAAAXXAX"));
    AddPerm(db, 5, ReportRoleID(), QStringLiteral("|12|15|"));
    Editor e;
    QVERIFY(e.ed.LoadPerm(5));
    FlexGrid &g = e.grid;
    // Header, select-column row, then the functions below root 1 (not 601 below root 2).
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("全选列"));
    QCOMPARE(g.Cell(FlexGrid::cpBackColor, 1, 5).toLongLong(), PermEditor::kSelectRowBgr);
    QStringList codes;
    for (int r = 2; r < g.Rows(); ++r)
        codes << g.TextMatrix(r, 0);
    // Folders give no row but are descended into, depth first by OrderNo: 11 is the last child of
    // 10, so 503 and 504 follow 1249. A right id may appear twice, here for roles 100 and 104.
    QCOMPARE(codes, QStringList({"501", "502", "501", "1073", "1249", "503", "504"}));

    const int r503 = rowOf(g, 503);
    QCOMPARE(boxes(g, r503), QStringLiteral("10011101"));
    QCOMPARE(g.Cell(FlexGrid::cpBackColor, r503, g.ColIndex(QStringLiteral("R3"))).toLongLong(), PermEditor::kRedBgr);
    // The row's object carries the role id, which tells apart rows that share a right id.
    const auto entry = g.RowObject<clsPerm>(r503);
    QVERIFY(entry);
    QCOMPARE(entry->RoleID, QStringLiteral("102"));
    QCOMPARE(entry->MsgID, 503);
    QCOMPARE(entry->UserID, 5);
    // No stored row: the template shows, its "S" cells in red.
    const int r501 = rowOf(g, 501);
    QCOMPARE(boxes(g, r501), QStringLiteral("11000000"));
    QCOMPARE(g.Cell(FlexGrid::cpBackColor, r501, g.ColIndex(QStringLiteral("R5"))).toLongLong(), PermEditor::kRedBgr);

    // Report numbers are matched whole: |12|15| must not tick 125, which begins with 12. The
    // parent node stays unticked as well.
    QVERIFY(e.rpt.Nodes().Item(QStringLiteral("12K"))->Checked());
    QVERIFY(e.rpt.Nodes().Item(QStringLiteral("15K"))->Checked());
    QVERIFY(!e.rpt.Nodes().Item(QStringLiteral("125K"))->Checked());
    QVERIFY(!e.rpt.Nodes().Item(QStringLiteral("1K"))->Checked());
}

void TestPermEdit::saveWithoutRowsKeepsTemplates()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    Editor e;
    QVERIFY(e.ed.LoadPerm(5));
    QVERIFY(e.ed.SavePermission(5));
    QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
    // The template AAXXSSSSSS comes back with X at positions 8 and 10, for which the grid has no
    // box, while the S cells at 5, 6, 7 and 9 are kept.
    QCOMPARE(PermOf(db, 5, 100), QStringLiteral("AAXXSSSXSX"));
    QCOMPARE(PermOf(db, 5, 101), QStringLiteral("AXXXXXXXXX"));
    QCOMPARE(PermOf(db, 5, 102), QStringLiteral("AAAAAAAXAX"));
    QCOMPARE(PermOf(db, 5, 103), QStringLiteral("XXXXXXXXXX"));
    // With no report ticked the row is still written, as a lone separator.
    QCOMPARE(PermOf(db, 5, ReportRoleID()), QStringLiteral("|"));
    // Seven functions below root 1 and the report row.
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=5")), 8);
    // Saving again updates the same rows.
    QVERIFY(e.ed.SavePermission(5));
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=5")), 8);
}

// The report row is written last; when it is refused, the rows before it are rolled back
// and the user is told after the transaction has ended.
void TestPermEdit::failedSaveChangesNothing()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    // The condition is limited to the report row, so the function rows before it are accepted and
    // there is something to roll back.
    const QString reportRow = QStringLiteral("NEW.RoleID = %1").arg(ReportRoleID());
    // INSERT and UPDATE are both refused, so the save fails whichever of them it uses for the
    // report row.
    QVERIFY2(RefuseWrites(db, QStringLiteral("Sys_Permission"), QStringLiteral("INSERT"), reportRow)
                 && RefuseWrites(db, QStringLiteral("Sys_Permission"), QStringLiteral("UPDATE"), reportRow),
             qPrintable(db.LastError()));
    // LoadTree has emptied Sys_Permission, so a row left over from a half-finished save would
    // raise this count.
    const int before = CountPerm(db, QStringLiteral("UserID=5"));
    Editor e;
    QVERIFY(e.ed.LoadPerm(5));
    QVERIFY(!e.ed.SavePermission(5));
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("保存权限失败：")));
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=5")), before);
}

void TestPermEdit::editingSpreadsBoxes()
{
    FlexGrid g;
    TreeCtl rpt;
    PermEditor ed(g, rpt);
    // With 21 in place of 27 the grid hides R5 and R6, which the select-all check below relies on.
    ed.SetupGrid(21);
    QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("R5"))));
    QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("R6"))));
    // Row 0 is the header, row 1 the select-column row, and rows 2 to 4 stand for functions.
    g.SetRows(5);
    // Columns 0 and 1 are locked. Boxes can be edited from column 2 on, also in the select-column
    // row.
    QVERIFY(ed.CancelEdit(2, 0));
    QVERIFY(ed.CancelEdit(2, 1));
    QVERIFY(!ed.CancelEdit(2, 2));
    QVERIFY(!ed.CancelEdit(1, 6));

    // "全选" of a row ticks its operations, hidden ones included.
    g.SetTextMatrix(3, 2, QStringLiteral("True"));
    ed.AfterEdit(3, 2);
    QCOMPARE(boxes(g, 3), QStringLiteral("11111111"));
    // The other rows keep their empty cells, shown as dashes, so the tick stayed within row 3.
    QCOMPARE(boxes(g, 2), QStringLiteral("--------"));
    // A column of the select-column row goes to every function row.
    g.SetTextMatrix(1, 3, QStringLiteral("True"));
    ed.AfterEdit(1, 3);
    QCOMPARE(boxes(g, 2), QStringLiteral("1-------"));
    QCOMPARE(boxes(g, 4), QStringLiteral("1-------"));
    // "全选" of the select-column row: everything.
    g.SetTextMatrix(1, 2, QStringLiteral("False"));
    ed.AfterEdit(1, 2);
    for (int r = 1; r < 5; ++r)
        QCOMPARE(boxes(g, r), QStringLiteral("00000000"));
}

void TestPermEdit::selectCommands()
{
    Editor e;
    // No TestDb is opened here, so the test needs its own message recorder to read the refusal.
    RecordingMsgService msg;
    FlexGrid &g = e.grid;
    // Only the header: the row commands refuse.
    e.ed.SelectPerm(QStringLiteral("selrow"));
    QCOMPARE(msg.LastText(), QStringLiteral("请选定行！"));
    // Makes room for the select-column row and two function rows, 2 and 3.
    g.SetRows(4);
    // SelAll also ticks the select-column row and the reports, whereas the row commands leave the
    // reports alone.
    e.ed.SelectPerm(QStringLiteral("SelAll"));
    QCOMPARE(boxes(g, 1), QStringLiteral("11111111"));
    QCOMPARE(boxes(g, 3), QStringLiteral("11111111"));
    QVERIFY(e.rpt.Nodes().Item(QStringLiteral("125K"))->Checked());
    g.SetRow(2);
    e.ed.SelectPerm(QStringLiteral("unselrow"));
    QCOMPARE(boxes(g, 2), QStringLiteral("00000000"));
    QCOMPARE(boxes(g, 3), QStringLiteral("11111111"));
    QVERIFY(e.rpt.Nodes().Item(QStringLiteral("125K"))->Checked());
    // unsel inverts instead of clearing: row 2 goes from all 0 to all 1 and row 3 the other way.
    // UnSelAll is the command that clears, reports included.
    e.ed.SelectPerm(QStringLiteral("unsel"));
    QCOMPARE(boxes(g, 2), QStringLiteral("11111111"));
    QCOMPARE(boxes(g, 3), QStringLiteral("00000000"));
    e.ed.SelectPerm(QStringLiteral("UnSelAll"));
    QCOMPARE(boxes(g, 2), QStringLiteral("00000000"));
    QVERIFY(!e.rpt.Nodes().Item(QStringLiteral("12K"))->Checked());
}

// The administrator edits his own rights: they take effect without a new login.
void TestPermEdit::saveTakesEffectAtOnce()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    // The stored refusal is in force from the login on, so the two checks below show the state
    // that the save has to change.
    AddPerm(db, 5, 103, QStringLiteral("XXXXXXXXXX"));
    Login(5, QStringLiteral("张三"));
    QVERIFY(IsPermDenied(504, 1));
    QVERIFY(!CheckRptPermission(15));

    Editor e;
    QVERIFY(e.ed.LoadPerm(5));
    FlexGrid &g = e.grid;
    const int r504 = rowOf(g, 504);
    g.SetTextMatrix(r504, g.ColIndex(QStringLiteral("R1")), QStringLiteral("True"));
    const int r501 = rowOf(g, 501);
    // The tick must have no effect on the saved string: position 5 of role 100 is still S below.
    g.SetTextMatrix(r501, g.ColIndex(QStringLiteral("R5")), QStringLiteral("True"));  // an "S" cell
    // Ticked in the order 15, 12 but stored as |12|15|, so the text follows the tree and not the
    // order of clicks.
    e.rpt.Nodes().Item(QStringLiteral("15K"))->SetChecked(true);
    e.rpt.Nodes().Item(QStringLiteral("12K"))->SetChecked(true);
    QVERIFY(e.ed.SavePermission(5));
    QCOMPARE(PermOf(db, 5, 103), QStringLiteral("AXXXXXXXXX"));
    QCOMPARE(PermOf(db, 5, 100), QStringLiteral("AAXXSSSXSX"));
    QCOMPARE(PermOf(db, 5, ReportRoleID()), QStringLiteral("|12|15|"));
    // Nothing here calls InitUserRights after the save, so SavePermission itself must have
    // refreshed the rights of the logged-in operator.
    QVERIFY(!IsPermDenied(504, 1));
    QVERIFY(CheckRptPermission(15));
    // The object on the grid row follows the save too; otherwise it would still hold the refusal
    // it was loaded with.
    QCOMPARE(g.RowObject<clsPerm>(r504)->PermString, QStringLiteral("AXXXXXXXXX"));
}

void TestPermEdit::emptyRoleIndexLoadsWholeTable()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    // Must come after LoadTree, which sets the index to root 1. With no root listed, 601 below
    // root 2 appears as well.
    gSoftParm().RoleStrIndex.clear();
    Editor e;
    QVERIFY(e.ed.LoadPerm(5));
    QVERIFY(rowOf(e.grid, 601) > 0);
    QVERIFY(rowOf(e.grid, 504) > 0);
}

void TestPermEdit::copyGroupRights()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name) Values (3, 0, '前台')")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name) Values (5, 3, '张三')")));
    // The group's rows differ from the operator's on purpose: he owns 101, which the group lacks,
    // and has none of the group's three.
    AddPerm(db, 3, 102, QStringLiteral("XAAAAAAXAX"));
    AddPerm(db, 3, ReportRoleID(), QStringLiteral("|12|"));
    // This role has no entry in the function tree, so the copy must take the group's rows from
    // Sys_Permission and not from the functions shown in the grid.
    AddPerm(db, 3, 120027, QStringLiteral("|7|"));
    AddPerm(db, 5, 101, QStringLiteral("AAAAAAAXAX"));
    Login(5, QStringLiteral("张三"));
    TreeCtl users;
    QVERIFY(LoadSelfTree(users, db, QStringLiteral("Sys_Users")));
    Editor e;

    // The refusals come first, one per unusable selection, and each has its own message.
    QVERIFY(!ProcPermCopyPaste(users, e.ed));
    QCOMPARE(env.msg.LastText(), QStringLiteral("请选定要保存的用户！"));
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("3K")));
    QVERIFY(!ProcPermCopyPaste(users, e.ed));
    QCOMPARE(env.msg.LastText(), QStringLiteral("请选定要授权的用户"));
    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("1K")));
    users.Nodes().Remove(QStringLiteral("2K"));  // a group without operators: no parent
    QVERIFY(!ProcPermCopyPaste(users, e.ed));
    QCOMPARE(env.msg.LastText(), QStringLiteral("该选择没有组"));

    users.SetSelectedItem(users.Nodes().Item(QStringLiteral("5K")));
    // Cancelling the question must leave the operator's own row as it was.
    env.msg.Answer(MsgService::Cancel);
    QVERIFY(!ProcPermCopyPaste(users, e.ed));
    QCOMPARE(PermOf(db, 5, 101), QStringLiteral("AAAAAAAXAX"));

    env.msg.Answer(MsgService::OK);
    QVERIFY(ProcPermCopyPaste(users, e.ed));
    QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功复制了权限！"));
    // The copy replaces and does not merge: the group's three rows are there and his own row for
    // 101 is gone.
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=5")), 3);
    QCOMPARE(PermOf(db, 5, 101), QStringLiteral("<none>"));
    QCOMPARE(PermOf(db, 5, 120027), QStringLiteral("|7|"));
    QVERIFY(IsPermDenied(503, 1));  // rebuilt at once
    // The editor is reloaded with the copied rights: XAAAAAAXAX gives 0 for R1 and 1 for the other
    // seven boxes.
    QCOMPARE(boxes(e.grid, rowOf(e.grid, 503)), QStringLiteral("01111111"));
    QVERIFY(e.rpt.Nodes().Item(QStringLiteral("12K"))->Checked());
}

SPADESK_TEST_GUILESS_MAIN(TestPermEdit)
} // namespace tst_permedit
#include "tst_permedit.moc"

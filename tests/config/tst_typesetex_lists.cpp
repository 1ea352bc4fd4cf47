// The typed-list editor's window on both engines: configured by its TypeList row (a broken
// one refused), each opening afresh, the node of all groups, deleting items and groups that
// are not occupied, the tree display, and the opener.

#include "FlexGrid.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TypeSetEx.h"
#include "TypeSetExFixture.h"
#include "TypeSetExOpeners.h"
#include "WindowOpeners.h"
#include "dlgTypeSetEx.h"
#include "mdlReg.h"

#include <QApplication>
#include <QtTest>

namespace tst_typesetex_lists
{
using namespace TypeSetExTest;

class TestTypeSetExLists : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The TypeList row configures the window; a missing row changes nothing, a row naming a
    // table that is not a plain name is refused before any SQL uses it.
    void configuration()
    {
        TESTDB_OPEN(db, TestDb::Local);
        addTestList(*db.Db());
        auto w = open(9001);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("测试列表"));
        QCOMPARE(w->KeyList(), QStringLiteral("|EmpMan|JBGZ|GZBankNumber|gzbanknumber"));
        FlexGrid &g = w->ItemGrid();
        QCOMPARE(g.ColComboList(g.ColIndex("State")), TypeSetExColumnList("State"));
        QCOMPARE(g.ColComboList(g.ColIndex("Code")), w->KeyList());
        // The first group's items, by OrderNo.
        QCOMPARE(w->mlngCurTypeID, 1);
        QCOMPARE(cell(g, g.FixedRows(), "Code"), QStringLiteral("A009"));
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        // The item toolbar's keys are exact: "up" is no key of it.
        g.SetRow(rowOf(g, "Code", "B1"));
        w->TopButtonClick(0, "up");
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Item Where ID=12").toInt(), 2);
        w->TopButtonClick(0, "Up");
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Item Where ID=12").toInt(), 1);
        QCOMPARE(cell(g, g.FixedRows(), "Code"), QStringLiteral("B1"));
        QVERIFY(!w->Init(9999));
        QCOMPARE(w->Def().id, 9001);

        QString error;
        dlgTypeSetEx bad;
        QVERIFY(!bad.Init(9003, nullptr, 0, &error));
        QVERIFY(error.contains(QStringLiteral("表名无效")));
        QVERIFY(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt() == 2);

        // The place lists of the front desk come with the installation.
        for (int id : {31, 41, 261, 264}) {
            const std::optional<TypeListDef> d = LoadTypeListDef(*gDbSys, id);
            QVERIFY2(d && !d->tableName.isEmpty() && d->gridType > 0 && d->gridTypeG > 0, qPrintable(QString::number(id)));
        }
        // With a layout without columns the code is plain text.
        auto rooms = open(31);
        QVERIFY(rooms && rooms->KeyList().isEmpty());
        QCOMPARE(rooms->ItemGrid().ColComboList(rooms->ItemGrid().ColIndex("Code")), QString());
    }

    // A window used for one list and configured for another knows nothing of the first:
    // an item can only be added to a group of the list now shown.
    void eachOpeningStartsAfresh_data() { TestDb::AddKinds(); }
    void eachOpeningStartsAfresh()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        dlgTypeSetEx w;
        WriteSetting("ObjID", "5K");  // the category dictionary's start kind
        QVERIFY(w.Init(9001));
        w.Load();
        w.SelectGroupRow(w.grdLeft.FixedRows() + 1);
        QCOMPARE(w.mlngCurTypeID, 2);
        w.close();
        QCOMPARE(ReadSetting("ObjID").toString(), QStringLiteral("5K"));
        QVERIFY(w.Init(9002));
        QCOMPARE(w.mlngCurTypeID, 0);
        db.msg.Clear();
        w.AddItem(true);
        QCOMPARE(db.msg.LastText(), QStringLiteral("请先选定分组！"));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From GZ_ZTDetail Where ObjID=2").toInt(), 0);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item Where ObjID=2").toInt(), 0);
    }

    // The node of all groups lists every place of the list and takes no new one.
    void allGroupsListEveryPlace_data() { TestDb::AddKinds(); }
    void allGroupsListEveryPlace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        auto w = open(31);
        const int all = rowOf(w->grdLeft, "Name", QStringLiteral("所有房间"));
        QVERIFY(all > 0);
        w->SelectGroupRow(all);
        FlexGrid &g = w->ItemGrid();
        QCOMPARE(g.Rows() - g.FixedRows(), count(a, "Select Count(*) From Hotel"));
        QVERIFY(rowOf(g, "Code", "101") > 0 && rowOf(g, "Code", "401") > 0);
        w->TopButtonClick(0, "Add");
        QCOMPARE(db.msg.LastText(), QStringLiteral("请先选定分组！"));
        QCOMPARE(g.Rows() - g.FixedRows(), count(a, "Select Count(*) From Hotel"));
    }

    // An occupied item is never deleted: refused from what the grid shows, and, when another
    // workstation opened it since, by the delete itself, which then removes none of the rows.
    void deleteClaimsFreeItems_data() { TestDb::AddKinds(); }
    void deleteClaimsFreeItems()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        exec(*db.Db(), "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (13, 1, 3, 'C1', '三号', 0)");
        auto w = open(9001);
        FlexGrid &g = w->ItemGrid();
        const QString busy = QStringLiteral("该名称已处于占用状态，无法删除！");

        // Shown occupied (state 2): neither the toolbar nor the menu deletes.
        for (const int cmd : {0, 3}) {
            selectRows(g, {rowOf(g, "Code", "A009"), rowOf(g, "Code", "B1")});
            db.msg.Clear();
            if (cmd == 0)
                w->TopButtonClick(0, "Delete");
            else
                w->WinCmdMsg(cmd);
            QCOMPARE(db.msg.LastText(), busy);
            QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), 3);
        }

        // Shown free, opened elsewhere since: the delete claims it and undoes the whole delete.
        QVERIFY(db.Connect()->ExecuteSql("Update T_Item Set State=1 Where ID=13"));
        selectRows(g, {rowOf(g, "Code", "A009"), rowOf(g, "Code", "C1")});
        db.msg.Clear();
        db.msg.Answer(MsgService::Yes);
        w->TopButtonClick(0, "Delete");
        QCOMPARE(db.msg.LastText(), busy);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), 3);
        QCOMPARE(cell(g, rowOf(g, "Code", "C1"), "State"), QStringLiteral("1"));  // reloaded

        // Free items go, and the rest are numbered again.
        QVERIFY(db.Db()->ExecuteSql("Update T_Item Set State=0 Where ID=12"));
        w->SelectGroupRow(w->grdLeft.FixedRows());
        selectRows(g, {rowOf(g, "Code", "A009")});
        db.msg.Answer(MsgService::Yes);
        w->TopButtonClick(0, "Delete");
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), 2);
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Item Where ID=12").toInt(), 1);
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
    }

    // Tree display: groups in a tree with their own toolbar buttons; a click on a group
    // lists its items, a click on the current one does not reload; groups are not deleted.
    void treeDisplay()
    {
        TESTDB_OPEN(db, TestDb::Local);
        addTestList(*db.Db());
        dlgTypeSetEx w;
        QVERIFY(w.Init(9001));
        w.SetParm(1);
        w.Load();
        QVERIFY(w.GroupButton("GroupAddChild")->isVisible());
        QVERIFY(!w.GroupButton("Export")->isVisible() && !w.GroupButton("Up")->isVisible());
        QCOMPARE(w.mlngCurTypeID, 0);
        FlexGrid &g = w.ItemGrid();
        QCOMPARE(&g, &w.grdPage[1]);
        const TreeNodePtr first = w.treeGroup.Nodes().Find("1K");
        QVERIFY(first);
        w.SelectGroupNode(first);
        QCOMPARE(w.mlngCurTypeID, 1);
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        g.SetRows(g.FixedRows());
        w.SelectGroupNode(first);
        QCOMPARE(g.Rows(), g.FixedRows());  // the current group: nothing reloaded

        db.msg.SetDefaultAnswer(MsgService::Yes);
        w.GroupButtonClick("Delete");
        w.GroupButtonClick("DEL");
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt(), 2);
        QVERIFY(db.msg.calls.isEmpty());
    }

    // A group goes with its items, unless one of them is occupied: then nothing goes, also
    // when it was opened elsewhere after the list was shown.
    void deleteGroups_data() { TestDb::AddKinds(); }
    void deleteGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        exec(*db.Db(), "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (21, 2, 1, 'D1', '四号', 0)");
        auto w = open(9001);
        FlexGrid &g = w->grdLeft;
        db.msg.SetDefaultAnswer(MsgService::Yes);
        selectRows(g, {g.FixedRows()});  // 甲组, with B1 in state 2
        w->GroupButtonClick("Delete");
        QCOMPARE(db.msg.LastText(), QStringLiteral("该分组中有已处于占用状态的项目，无法删除！"));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt(), 2);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item Where ObjID=1").toInt(), 2);

        QVERIFY(db.Db()->ExecuteSql("Update T_Item Set State=0 Where ID=12"));
        selectRows(g, {g.FixedRows()});
        w->GroupButtonClick("del");
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt(), 1);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item Where ObjID=1").toInt(), 0);
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Grp Where ID=2").toInt(), 1);
        QCOMPARE(g.Rows() - g.FixedRows(), 1);
    }

    // The opener: a list this version does not define is not available, a broken one is
    // refused with its reason; a window opened without blocking replaces the one open before,
    // and a list of the configuration database is edited there.
    void opener()
    {
        TESTDB_OPEN(db, TestDb::Local);
        addTestList(*db.Db());
        WindowFinder main;
        RegisterTypeSetExOpeners();
        TypedListRequest r;
        r.listType = 9999;
        QCOMPARE(OpenWith(gOpeners().records.TypedList, r).status, OpenResult::NotAvailable);
        r.listType = 9003;
        const OpenResult bad = OpenWith(gOpeners().records.TypedList, r);
        QCOMPARE(bad.status, OpenResult::Failed);
        QVERIFY(bad.error.contains(QStringLiteral("表名无效")));

        r.listType = 9001;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        QPointer<QWidget> first = main.FindWindow("dlgTypeSetEx");
        QVERIFY(first);
        r.listType = 9002;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        QCoreApplication::processEvents();
        auto *second = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(second && second != first.data());
        QVERIFY(!first || !first->isVisible());
        QCOMPARE(second->Def().id, 9002);
        QCOMPARE(second->mDbAdo, db.Db().get());
        second->close();
        QCoreApplication::processEvents();

        // A list of the configuration database.
        QVERIFY(gDbSys->ExecuteSql("Create Table T_CfgGrp (ID int primary key, ParentID int, OrderNo int, Code varchar(20), Name varchar(50))"));
        QVERIFY(gDbSys->ExecuteSql("Create Table T_CfgItem (ID int primary key, ObjID int, OrderNo int, Code varchar(20), Name varchar(50))"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into T_CfgGrp (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '01', '配置组')"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into TypeList (ID, Name, TableName, TableGroup, GridType, GridTypeG) "
                                   "Values (9005, '配置列表', 'T_CfgItem', 'T_CfgGrp', 9101, 9102)"));
        r.listType = 9005;
        r.configDatabase = true;
        r.parm = 1;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        auto *cfg = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(cfg);
        QCOMPARE(cfg->mDbAdo, gDbSys.get());
        QCOMPARE(cfg->ShowType(), 1);
        cfg->SelectGroupNode(cfg->treeGroup.Nodes().Find("1K"));
        cfg->AddItem(true);
        FlexGrid &items = cfg->ItemGrid();
        QVERIFY(type(items, items.Row(), "Code", "C1"));
        QVERIFY(type(items, items.Row(), "Name", QStringLiteral("配置项")));
        QCOMPARE(scalar(*gDbSys, "Select Count(*) From T_CfgItem Where ObjID=1").toInt(), 1);
        cfg->close();
    }
};

SPADESK_TEST_MAIN(TestTypeSetExLists)
} // namespace tst_typesetex_lists
#include "tst_typesetex_lists.moc"

#include "../frontdesk/FrontdeskMoneyTest.h"
#include "DbAdo.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "HotelSettle.h"
#include "HotelSettleHooks.h"
#include "HotelSettlePane.h"
#include "MsgService.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TypeSet.h"
#include "TypeSetOpeners.h"
#include "dlgTypeSet.h"
#include "WindowOpeners.h"
#include "clsPerm.h"
#include "mdlRights.h"
#include "mdlGrid.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "Clock.h"
#include "ControlItems.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QSplitter>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_typeset
{
QVariant scalar(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// The editor on a kind, loaded as its openers load it.
std::unique_ptr<dlgTypeSet> open(const QString &key, bool nav, const QString &table = QStringLiteral("Pub_TypeDetail"))
{
    auto w = std::make_unique<dlgTypeSet>();
    w->Init(key, gDbAdo.get(), table, nav);
    if (!w->Load())
        return nullptr;
    return w;
}

int rowOfName(const FlexGrid &g, const QString &name)
{
    const int c = g.ColIndex(QStringLiteral("Name"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == name)
            return r;
    return -1;
}

QStringList names(const FlexGrid &g)
{
    QStringList out;
    const int c = g.ColIndex(QStringLiteral("Name"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

// Types text into a cell as the user does.
void type(FlexGrid &g, int row, const char *key, const QString &text)
{
    const int col = g.ColIndex(QLatin1String(key));
    g.SetRow(row);
    g.SetCol(col);
    QVERIFY(g.BeginEdit(row, col));
    g.SetEditText(text);
    g.CommitEdit();
}

// Kind 901 keeps its items in a table of its own; kind 86 holds the asset keepers 甲 and 乙,
// and 乙 still keeps a machine.
bool addKinds(DbAdo &db)
{
    return db.ExecuteSql("Create Table T_OwnKind (ID int primary key, OrderNo int, Code varchar(20), Name varchar(50))") &&
           db.ExecuteSql("Insert Into T_OwnKind (ID, OrderNo, Code, Name) Values (1, 1, 'K1', '自有甲')") &&
           db.ExecuteSql("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName, GridType) "
                         "Values (901, 0, 901, 'ownkind', '自有表类别', 'T_OwnKind', 12)") &&
           db.ExecuteSql("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) "
                         "Values (86, 0, 86, 'keeper', '保管员', 0)") &&
           db.ExecuteSql("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (8601, 86, 1, '甲')") &&
           db.ExecuteSql("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (8602, 86, 2, '乙')") &&
           db.ExecuteSql("Insert Into EquipMent (ID, Code, Name, BGMan) Values (1, 'E1', '按摩椅', '乙')");
}

class TestTypeSet : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
    }

    void kindTables_data()
    {
        QTest::addColumn<QString>("tblName");
        QTest::addColumn<QString>("table");
        QTest::newRow("empty is the shared table") << "" << "Pub_TypeDetail";
        QTest::newRow("contract kinds share HTB") << "HTB_Contract" << "HTB";
        QTest::newRow("htb in lower case") << "htbX" << "HTB";
        QTest::newRow("own table") << "JXC_CK" << "JXC_CK";
    }
    void kindTables()
    {
        QFETCH(QString, tblName);
        QTEST(TypeItemTable(tblName), "table");
    }

    void statementsAndNames()
    {
        QCOMPARE(TypeItemsSql("Pub_TypeDetail", "52k", false),
                 QStringLiteral("Select * From Pub_TypeDetail Where ObjID=52 Order By OrderNo"));
        QCOMPARE(TypeItemsSql("JXC_CK", "52K", false), QStringLiteral("Select * From JXC_CK Order By OrderNo"));
        QCOMPARE(TypeItemsSql("OrderDftRpt", "7K", true),
                 QStringLiteral("Select * From OrderDftRpt Where ObjID=7 Order By OrderNo"));
        QVERIFY(TypeItemsSql("JXC_CK;Drop", "1K", false).isEmpty());
        QCOMPARE(TypeKindNumber("Bank"), 0);
        QCOMPARE(TemplateBaseName("D:\\rpt\\Sales.tab"), QStringLiteral("Sales"));
        QCOMPARE(TemplateBaseName("/home/a/rpt/Sales.v2.tab"), QStringLiteral("Sales.v2"));
    }

    // Where the window opens: the last kind when none is named, a key in any letter case, no
    // kind for a key that is no node, and a kind outside the product's list on its own.
    void opening()
    {
        TESTDB_OPEN(db, TestDb::Local);
        InitGridDispFromDB();
        WriteSetting("ObjID", "5K");
        auto w = open(QString(), true);
        QVERIFY(w);
        QCOMPARE(w->KindKey(), QStringLiteral("5K"));
        QCOMPARE(w->windowTitle(), QStringLiteral("收付款方式"));
        QCOMPARE(names(w->grdPage).mid(0, 2), QStringList({"现金", "银行卡"}));
        QCOMPARE(w->GridType(), 12);
        w.reset();

        w = open("5k", true);
        QCOMPARE(w->treeNavigate.SelectedItem()->Key(), QStringLiteral("5K"));

        w = open("Bank", true);
        QVERIFY(!w->treeNavigate.SelectedItem());
        QCOMPARE(w->windowTitle(), QStringLiteral("类别维护"));
        QCOMPARE(w->grdPage.Rows(), w->grdPage.FixedRows());

        gSoftParm().StrIndex = "1,2";
        w = open("5K", false);
        QCOMPARE(w->treeNavigate.Nodes().Find("5K")->Text(), QStringLiteral("收付款方式"));
        QCOMPARE(names(w->grdPage).first(), QStringLiteral("现金"));
        w.reset();
        // The kind shown last is the one the next opening starts on.
        QCOMPARE(ReadSetting("ObjID").toString(), QStringLiteral("5K"));

        // The warehouses are a kind with a table of their own, also when a field's button
        // names the shared table.
        w = open("52K", false);
        QCOMPARE(w->ItemTable(), QStringLiteral("JXC_CK"));
        QVERIFY(names(w->grdPage).contains(QStringLiteral("总仓")));
        QCOMPARE(w->PopupEntries(0).last().caption, QStringLiteral("用户仓库权限设置"));
    }

    // Each kind lists its own table, also after a kind of another table at the same level.
    void kindListsItsOwnTable_data() { TestDb::AddKinds(); }
    void kindListsItsOwnTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        QVERIFY(addKinds(*db.Db()));
        auto w = open("5K", true);
        QVERIFY(w);
        QCOMPARE(w->ItemTable(), QStringLiteral("Pub_TypeDetail"));
        w->SelectKind(w->treeNavigate.Nodes().Find("901K"));
        QCOMPARE(w->ItemTable(), QStringLiteral("T_OwnKind"));
        QCOMPARE(names(w->grdPage), QStringList{"自有甲"});
        w->SelectKind(w->treeNavigate.Nodes().Find("86K"));
        QCOMPARE(w->ItemTable(), QStringLiteral("Pub_TypeDetail"));
        QCOMPARE(w->GridType(), 12);  // stored as 0
        QCOMPARE(names(w->grdPage), QStringList({"甲", "乙"}));
    }

    // Typed texts are stored as typed (quotes too), a name keeps its pinyin initials, numbers
    // are numbers, and a column key that is not a plain name writes nothing.
    // An editor left open follows the operator logged in: one refused the change (修改)
    // since a cell was opened, or before a move, is told so and nothing is written.
    void changesFollowTheOperator_data() { TestDb::AddKinds(); }
    void changesFollowTheOperator()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        const auto setRight = [](const char *perm) {
            auto p = std::make_shared<clsPerm>();
            p->UserID = gUserID;
            p->MsgID = 1182;
            p->RoleID = QStringLiteral("1182");
            p->PermString = QString::fromLatin1(perm);
            gPermDict.insert(p->Key(), p);
        };
        const auto cleared = qScopeGuard([] { gPermDict.clear(); });
        setRight("AAAAAA");
        auto w = open("5K", true);
        FlexGrid &g = w->grdPage;
        const int row = rowOfName(g, "支票");
        QVERIFY(row > 0);
        const QStringList order = names(g);
        const QString stored = scalar(a, "Select OrderNo From Pub_TypeDetail Where ID=22").toString();

        QVERIFY(g.BeginEdit(row, g.ColIndex("Name")));
        g.SetEditText(QStringLiteral("北京"));
        setRight("AANNNN");
        db.msg.Clear();
        g.CommitEdit();
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.LastText(), PermDeniedText());
        QCOMPARE(scalar(a, "Select Name From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("支票"));
        g.CancelEdit();

        g.SetRow(row);
        db.msg.Clear();
        w->ButtonClick("Down");
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(names(g), order);
        QCOMPARE(scalar(a, "Select OrderNo From Pub_TypeDetail Where ID=22").toString(), stored);
    }

    void gridEditsWriteBoundValues_data() { TestDb::AddKinds(); }
    void gridEditsWriteBoundValues()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        auto w = open("5K", true);
        FlexGrid &g = w->grdPage;
        const int row = rowOfName(g, "支票");
        QVERIFY(row > 0);
        type(g, row, "Name", "北京");
        QCOMPARE(scalar(a, "Select Name From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("北京"));
        QCOMPARE(scalar(a, "Select SName From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("BJ"));
        QCOMPARE(g.TextMatrix(row, g.ColIndex("SName")), QStringLiteral("BJ"));

        type(g, row, "Code", "O'Neil; x");
        QCOMPARE(scalar(a, "Select Code From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("O'Neil; x"));
        type(g, row, "Remark", "it's fine");
        QCOMPARE(scalar(a, "Select Remark From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("it's fine"));

        type(g, row, "Data", "7.5");
        QCOMPARE(scalar(a, "Select Data From Pub_TypeDetail Where ID=22").toDouble(), 7.5);
        db.msg.Clear();
        type(g, row, "Data", "12abc");
        QVERIFY(db.msg.LastText().contains(QStringLiteral("数值")));
        QCOMPARE(scalar(a, "Select Data From Pub_TypeDetail Where ID=22").toDouble(), 7.5);
        QCOMPARE(g.TextMatrix(row, g.ColIndex("Data")), QStringLiteral("7.5"));
        type(g, row, "Data", "1,234.5");
        QCOMPARE(scalar(a, "Select Data From Pub_TypeDetail Where ID=22").toDouble(), 1234.5);
        type(g, row, "Data", "");
        QCOMPARE(scalar(a, "Select Data From Pub_TypeDetail Where ID=22").toDouble(), 0.0);

        // A layout that names a column badly cannot reach the statement.
        g.SetColKey(g.ColIndex("Remark"), "Remark=1,Name");
        db.msg.Clear();
        type(g, row, "Remark=1,Name", "x");
        QVERIFY(!db.msg.LastText().isEmpty());
        QCOMPARE(scalar(a, "Select Name From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("北京"));
        QCOMPARE(scalar(a, "Select Remark From Pub_TypeDetail Where ID=22").toString(), QStringLiteral("it's fine"));

        // The system flag cannot be edited; in read mode nothing can.
        QVERIFY(!g.BeginEdit(row, g.ColIndex("IsSys")));
        w = std::make_unique<dlgTypeSet>();
        w->Init("5K", gDbAdo.get(), "Pub_TypeDetail", true);
        w->SetReadMode();
        QVERIFY(w->Load());
        QVERIFY(!w->grdPage.BeginEdit(1, w->grdPage.ColIndex("Name")));
        QVERIFY(!w->Button("Add")->isVisible() && !w->Button("Delete")->isVisible());
    }

    // Black is stored as a colour; a cancelled picker changes nothing; an emptied cell takes
    // the colour away.
    void colours_data() { TestDb::AddKinds(); }
    void colours()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        ScriptedFileDialogService dialogs;
        auto w = open("5K", true);
        FlexGrid &g = w->grdPage;
        const int row = rowOfName(g, "现金");
        const int col = g.ColIndex("BackColor");
        dialogs.AnswerColor(255);
        emit g.CellButtonClick(row, col);
        QCOMPARE(scalar(a, "Select BackColor From Pub_TypeDetail Where ID=18").toInt(), 255);
        dialogs.AnswerColor(0);
        emit g.CellButtonClick(row, col);
        const QVariant black = scalar(a, "Select BackColor From Pub_TypeDetail Where ID=18");
        QVERIFY(!black.isNull());
        QCOMPARE(black.toInt(), 0);
        QCOMPARE(g.TextMatrix(row, col), QStringLiteral("0"));
        QCOMPARE(dialogs.Last().title, QStringLiteral("背景颜色"));

        a.ExecuteSql("Update Pub_TypeDetail Set BackColor=65280 Where ID=18");
        g.SetTextMatrix(row, col, "65280");
        emit g.CellButtonClick(row, col);  // no answer: the user cancels
        QCOMPARE(scalar(a, "Select BackColor From Pub_TypeDetail Where ID=18").toInt(), 65280);
        QCOMPARE(g.TextMatrix(row, col), QStringLiteral("65280"));

        type(g, row, "BackColor", "");
        QVERIFY(scalar(a, "Select BackColor From Pub_TypeDetail Where ID=18").isNull());
    }

    // The colour cell shows the stored colour; 0, what every row holds until a colour is
    // chosen, and an empty cell show no colour rather than black, also right after a pick.
    void colourZeroIsNone_data() { TestDb::AddKinds(); }
    void colourZeroIsNone()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        QVERIFY(a.ExecuteSql("Update Pub_TypeDetail Set BackColor=0"));
        QVERIFY(a.ExecuteSql("Update Pub_TypeDetail Set BackColor=255 Where ID=18"));
        ScriptedFileDialogService dialogs;
        auto w = open("5K", true);
        FlexGrid &g = w->grdPage;
        const int col = g.ColIndex("BackColor");
        QVERIFY(col >= 0);
        QVERIFY(g.Rows() - g.FixedRows() >= 2);
        const int red = rowOfName(g, "现金");
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            const qint64 want = r == red ? 255 : -1;
            QCOMPARE(g.Cell(FlexGrid::cpBackColor, r, col).toLongLong(), want);
            QCOMPARE(g.Cell(FlexGrid::cpForeColor, r, col).toLongLong(), want);
        }
        dialogs.AnswerColor(0);
        emit g.CellButtonClick(red, col);
        QCOMPARE(scalar(a, "Select BackColor From Pub_TypeDetail Where ID=18").toInt(), 0);
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, red, col).toLongLong(), qint64(-1));
    }

    // A keeper who still keeps assets is found among all the selected rows, not only the
    // current one, and then nothing is deleted; in any other kind the same name goes.
    void deleteChecksEverySelectedRow_data() { TestDb::AddKinds(); }
    void deleteChecksEverySelectedRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        QVERIFY(addKinds(a));
        db.msg.SetDefaultAnswer(MsgService::Yes);
        auto w = open("86K", false);
        FlexGrid &g = w->grdPage;
        QCOMPARE(names(g), QStringList({"甲", "乙"}));
        g.SetRow(1);  // 甲, free to go, is current; 乙 is selected with it
        g.SetIsSelected(1, true);
        g.SetIsSelected(2, true);
        w->WinCmdMsg(3);
        QCOMPARE(db.msg.LastText(), KeeperInUseText("乙"));
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail Where ObjID=86").toInt(), 2);
        QCOMPARE(names(g), QStringList({"甲", "乙"}));

        g.SetIsSelected(2, false);
        w->WinCmdMsg(3);
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail Where ObjID=86").toInt(), 1);
        QCOMPARE(names(g), QStringList{"乙"});

        // The same name in another kind is deleted.
        a.ExecuteSql("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (9001, 4, 9, '乙')");
        w = open("4K", false);
        const int r = rowOfName(w->grdPage, "乙");
        w->grdPage.SetRow(r);
        w->grdPage.SetIsSelected(r, true);
        w->WinCmdMsg(3);
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail Where ID=9001").toInt(), 0);
    }

    // The menus by mode, codes toggled by command 8, ticked kinds returned by OK.
    void menusAndChoices()
    {
        TESTDB_OPEN(db, TestDb::Local);
        InitGridDispFromDB();
        auto w = open("5K", true);
        const auto captions = [&](int menu) {
            QStringList out;
            for (const TypeSetMenuEntry &e : w->PopupEntries(menu))
                out << e.caption;
            return out;
        };
        QCOMPARE(captions(0), QStringList({"增加", "删除", "显示隐藏列"}));
        w->SetParentInfo(nullptr);
        QCOMPARE(captions(0).first(), QStringLiteral("选择"));
        w = open("1K", false, "jxc_ck");
        QVERIFY(!captions(0).contains("用户仓库权限设置"));

        const int codes = w->ShowCode();
        QVERIFY(w->PopupEntries(2).first().checked == (codes != 0));
        w->WinCmdMsg(8);
        w->WinCmdMsg(8);
        QCOMPARE(w->ShowCode(), codes);

        w = std::make_unique<dlgTypeSet>();
        w->Init("1K", gDbAdo.get(), "Pub_TypeDetail", true);
        w->SetParm(true, "4");
        QVERIFY(w->Load());
        QVERIFY(w->treeNavigate.Nodes().Find("4K")->Checked());
        w->treeNavigate.Nodes().Find("4K")->SetChecked(false);
        w->treeNavigate.Nodes().Find("3K")->SetChecked(true);
        w->treeNavigate.Nodes().Find("12K")->SetChecked(true);
        w->ButtonClick("OK");
        QCOMPARE(w->mstrNavIndex, QStringLiteral("3,12"));
        QCOMPARE(w->ModalResult, 1);
    }

    // Items that form a tree: the first one made on an empty tree is the root "所有"; no
    // sibling beside the root nor below the fifth level; a double click picks leaves only; the
    // toolbar's moves act on the kinds.
    void itemTree()
    {
        TESTDB_OPEN(db, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        QVERIFY(a.ExecuteSql("Create Table T_Subject (ID int primary key, ParentID int, OrderNo int, "
                             "Code varchar(20), Name varchar(50), RelKey varchar(50))"));
        const auto openTree = [] {
            auto w = std::make_unique<dlgTypeSet>();
            w->Init("5K", gDbAdo.get(), "T_Subject", false);
            w->SetGridShowTree(1);
            w->SetParentInfo(nullptr);
            return w->Load() ? std::move(w) : nullptr;
        };
        auto w = openTree();
        QVERIFY(w);
        QVERIFY(w->Button("Edit")->isVisible());
        QCOMPARE(w->treeRight.Nodes().Count(), 0);
        w->WinCmdMsg(1035);
        QCOMPARE(w->treeRight.Nodes().Count(), 1);
        QCOMPARE(scalar(a, "Select Name From T_Subject Where ParentID=0").toString(), QStringLiteral("所有"));
        const int rootId = scalar(a, "Select ID From T_Subject Where ParentID=0").toInt();

        w->treeRight.SetSelectedItem(w->treeRight.Nodes().Item(1));
        db.msg.Clear();
        w->WinCmdMsg(1035);
        QCOMPARE(db.msg.LastText(), QStringLiteral("该节点为根节点，不能增加同级节点！"));

        a.ExecuteSqlParams("Insert Into T_Subject (ID, ParentID, OrderNo, Code, Name) Values (101, ?, 0, '1001', '现金')",
                           {rootId});
        w = openTree();
        TreeNodePtr root = w->treeRight.Nodes().Item(1);
        root->SetExpanded(true);
        const TreeNodePtr cash = w->treeRight.Nodes().Find("101K");
        QVERIFY(cash);
        QCOMPARE(cash->Text(), QStringLiteral("1001|现金"));
        root->SetTag(5);
        w->treeRight.SetSelectedItem(cash);
        db.msg.Clear();
        w->WinCmdMsg(1035);
        QCOMPARE(db.msg.LastText(), QStringLiteral("当前目录已是最底层，不能在此下面增加目录："));

        w->treeRight.SetSelectedItem(root);
        emit w->treeRight.DblClick();
        QCOMPARE(w->ModalResult, 2);
        w->treeRight.SetSelectedItem(cash);
        emit w->treeRight.DblClick();
        QCOMPARE(w->ModalResult, 1);

        w = openTree();
        const TreeNodePtr second = w->treeNavigate.Nodes().Find("2K");
        w->treeNavigate.SetSelectedItem(second);
        w->ButtonClick("Up");
        QVERIFY(!second->Previous());
        QVERIFY(scalar(a, "Select OrderNo From Pub_TypeList Where ID=2").toInt() <
                scalar(a, "Select OrderNo From Pub_TypeList Where ID=1").toInt());
    }

    // A typed list of the configuration database: the shipped report templates (the default
    // template files of each analysis). The groups follow the product's list of report roots,
    // nothing is listed before an analysis is chosen, and a chosen template file is stored by
    // its base name.
    void reportTemplates()
    {
        TESTDB_OPEN(db, TestDb::Local);
        DbAdo &sys = *gDbSys;
        QVERIFY(sys.ExecuteSql("Insert Into AnlyDftRptFile (ID, ObjID, OrderNo, FileName) Values (1, 2739, 1, 'Old')"));
        InitGridDispFromDB();
        gSoftParm().RptStrIndex = "1";

        dlgTypeSet missing;
        QVERIFY(!missing.InitEx(99));
        QVERIFY(missing.ItemTable().isEmpty());

        dlgTypeSet w;
        QVERIFY(w.InitEx(28, QString()));
        QVERIFY(w.Load());
        QVERIFY(w.treeNavigate.Nodes().Find("1K"));
        QVERIFY(!w.treeNavigate.Nodes().Find("70K"));
        QCOMPARE(w.grdPage.Rows(), w.grdPage.FixedRows());
        w.SelectKind(w.treeNavigate.Nodes().Find("2739K"));
        QCOMPARE(w.windowTitle(), QStringLiteral("缺省报表[2739|历次交班信息]"));
        QCOMPARE(w.grdPage.Rows(), w.grdPage.FixedRows() + 1);

        ScriptedFileDialogService dialogs;
        const int col = w.grdPage.ColIndex("FileName");
        dialogs.Answer("D:\\rpt\\Sales.tab");
        emit w.grdPage.CellButtonClick(1, col);
        QCOMPARE(scalar(sys, "Select FileName From AnlyDftRptFile Where ID=1").toString(), QStringLiteral("Sales"));
        QCOMPARE(w.grdPage.TextMatrix(1, col), QStringLiteral("D:\\rpt\\Sales.tab"));
        dialogs.AnswerCancel();
        emit w.grdPage.CellButtonClick(1, col);
        QCOMPARE(scalar(sys, "Select FileName From AnlyDftRptFile Where ID=1").toString(), QStringLiteral("Sales"));
        QVERIFY(dialogs.Last().filter.contains(QStringLiteral("*.tab")));
    }

    // Without the editor's right nothing opens; without the add right nothing is added. A
    // modeless editor closes through "Exit", a modal one ends its showing with result 2, and
    // both remember the kind.
    void rightsAndClosing()
    {
        TESTDB_OPEN(db, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        RegisterTypeSetOpeners();
        const auto setRight = [](const char *perm) {
            auto p = std::make_shared<clsPerm>();
            p->UserID = gUserID;
            p->MsgID = 1182;
            p->RoleID = QStringLiteral("1182");
            p->PermString = QString::fromLatin1(perm);
            gPermDict.insert(p->Key(), p);
        };
        setRight("NNNNNN");
        db.msg.Clear();
        QVERIFY(!open("5K", true));
        QCOMPARE(db.msg.calls.size(), 1);
        DictionaryRequest r;
        r.typeKey = "5K";
        QVERIFY(gOpeners().records.Dictionary(r).Ok());
        for (QWidget *t : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<dlgTypeSet *>(t) || !t->isVisible());

        setRight("ANNNNN");
        auto w = open("5K", true);
        const int items = scalar(a, "Select Count(*) From Pub_TypeDetail").toInt();
        db.msg.Clear();
        w->ButtonClick("Add");
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail").toInt(), items);
        w.reset();

        // An editor opened with the change right follows the operator logged in when a cell
        // is typed in: one without it (切换用户) is told, and the cell does not open.
        setRight("AAAAAA");
        w = open("5K", true);
        const int row = w->grdPage.FixedRows();
        const int nameCol = w->grdPage.ColIndex(QStringLiteral("Name"));
        QVERIFY(w->grdPage.Rows() > row && nameCol >= 0);
        QVERIFY(w->grdPage.BeginEdit(row, nameCol));
        w->grdPage.CancelEdit();
        setRight("AANNNN");
        db.msg.Clear();
        QVERIFY(!w->grdPage.BeginEdit(row, nameCol));
        QCOMPARE(db.msg.calls.size(), 1);
        w.reset();
        gPermDict.clear();

        r.typeKey = "4K";
        r.showNav = true;
        QVERIFY(gOpeners().records.Dictionary(r).Ok());
        QPointer<dlgTypeSet> shown;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgTypeSet *>(t); d && d->isVisible())
                shown = d;
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("政治面貌"));
        // One editor serves the modeless openers: the next opening closes it and, naming no
        // kind, shows the kind it closed on.
        FdTest::Workspace workspace;
        r.typeKey.clear();
        QVERIFY(gOpeners().records.Dictionary(r).Ok());
        QTRY_VERIFY(!shown);
        QCOMPARE(ReadSetting("ObjID").toString(), QStringLiteral("4K"));
        shown = qobject_cast<dlgTypeSet *>(workspace.FindWindow("dlgTypeSet"));
        QVERIFY(shown);
        QCOMPARE(shown->KindKey(), QStringLiteral("4K"));
        shown->ButtonClick("Exit");
        QTRY_VERIFY(!shown);

        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<dlgTypeSet *>(QApplication::activeModalWidget()))
                d->ButtonClick("Exit");
        });
        r.typeKey = "2K";
        r.modal = true;
        const OpenResult modal = gOpeners().records.Dictionary(r);
        QVERIFY(modal.Ok());
        QCOMPARE(modal.result, 2);
        QCOMPARE(ReadSetting("ObjID").toString(), QStringLiteral("2K"));
    }

    // A dictionary button of a record field opens the editor as a picker; the row picked
    // comes back to the field.
    void fieldButtonPicksARow()
    {
        TESTDB_OPEN(db, TestDb::Local);
        InitGridDispFromDB();
        RegisterTypeSetOpeners();
        QVERIFY(gFormServices().EditDictionary);
        QTimer::singleShot(0, [] {
            auto *w = qobject_cast<dlgTypeSet *>(QApplication::activeModalWidget());
            QVERIFY(w);
            QVERIFY(w->Button("Select")->isVisible());
            w->grdPage.SetRow(rowOfName(w->grdPage, "银行卡"));
            w->WinCmdMsg(7);
        });
        ControlItem field;
        field.FieldName = "SKMode";
        const DictionaryChoice c = gFormServices().EditDictionary(nullptr, field, 5, false);
        QVERIFY(c.confirmed);
        QCOMPARE(c.name, QStringLiteral("银行卡"));
        QCOMPARE(c.rowId, 19);
    }

    // A payment mode added to its dictionary is offered at the next settlement.
    // The entries open beside the kinds with room to show them, also after a divider was
    // stored; 增加 shows the new entry last, selected, with its name being typed, and stores
    // it only once it has a name.
    void newEntryShowsAndNeedsAName_data() { TestDb::AddKinds(); }
    void newEntryShowsAndNeedsAName()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        // A divider stored wider than the window had room for before it was laid out.
        QVERIFY(gDbSys->ExecuteSql("Insert Into RegPostion (Name, State, Width) Values ('dlgTypeSetelcMain5K', 1, 4500)"));
        for (int i = 0; i < 2; ++i) {
            auto w = open("5K", true);
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            const QList<int> sizes = w->findChild<QSplitter *>("elcMain")->sizes();
            QVERIFY2(sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 100,
                     qPrintable(QStringLiteral("opening %1: %2, %3").arg(i).arg(sizes.value(0)).arg(sizes.value(1))));
        }
        auto w = open("5K", true);
        FlexGrid &g = w->grdPage;
        const int items = scalar(a, "Select Count(*) From Pub_TypeDetail").toInt();
        const int rows = g.Rows();
        w->ButtonClick("Add");
        const int row = g.Rows() - 1;
        QCOMPARE(g.Rows(), rows + 1);
        QCOMPARE(g.Row(), row);
        QVERIFY(g.IsSelected(row));
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditCol(), g.ColIndex("Name"));
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail").toInt(), items);
        type(g, row, "Remark", "备用");
        QCOMPARE(db.msg.LastText(), QStringLiteral("名称不能为空！"));
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail").toInt(), items);
        type(g, row, "Name", "   ");
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail").toInt(), items);
        type(g, row, "Name", QStringLiteral("微信支付"));
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail").toInt(), items + 1);
        QCOMPARE(scalar(a, "Select ObjID From Pub_TypeDetail Where Name='微信支付'").toInt(), 5);
        QCOMPARE(scalar(a, "Select SName From Pub_TypeDetail Where Name='微信支付'").toString(), QStringLiteral("WXZF"));
        QCOMPARE(scalar(a, "Select OrderNo From Pub_TypeDetail Where Name='微信支付'").toInt(),
                 scalar(a, "Select Max(OrderNo) From Pub_TypeDetail Where ObjID=5").toInt());
        // A stored entry keeps its name.
        db.msg.Clear();
        type(g, row, "Name", "");
        QCOMPARE(db.msg.LastText(), QStringLiteral("名称不能为空！"));
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail Where Name='微信支付'").toInt(), 1);
    }

    // An unfinished new entry is never dropped unasked: what was typed beside the missing name
    // stays in its cell; another kind, Esc, the close box and 退出 ask, 取消 keeps the entry
    // (and its kind) with the cursor at the name, 确定 gives it up. A name still being typed
    // when the window closes is stored; a new entry with nothing typed goes quietly.
    void unfinishedEntryIsAskedFor_data() { TestDb::AddKinds(); }
    void unfinishedEntryIsAskedFor()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        const int items = scalar(a, "Select Count(*) From Pub_TypeDetail").toInt();
        auto w = open("5K", true);
        QVERIFY(w);
        w->show();
        FlexGrid &g = w->grdPage;
        w->ButtonClick("Add");
        const int row = g.Rows() - 1;
        type(g, row, "Remark", "备用");
        QCOMPARE(db.msg.LastText(), QStringLiteral("名称不能为空！"));
        const QString ask = QStringLiteral("新增的行还没有填写名称，不能保存。确定放弃该行吗？");
        const auto kept = [&] {
            QCOMPARE(g.Rows(), row + 1);
            QCOMPARE(g.TextMatrix(row, g.ColIndex("Remark")), QStringLiteral("备用"));
            QVERIFY(g.IsEditing() && g.EditRow() == row && g.EditCol() == g.ColIndex("Name"));
            QCOMPARE(w->KindKey(), QStringLiteral("5K"));
            QCOMPARE(w->treeNavigate.SelectedItem()->Key(), QStringLiteral("5K"));
            QVERIFY(w->isVisible());
        };
        const auto askedAndKept = [&](const std::function<void()> &act) {
            db.msg.Clear();
            db.msg.Answer(MsgService::Cancel);
            g.CancelEdit();
            act();
            QCOMPARE(db.msg.LastText(), ask);
            kept();
        };
        askedAndKept([&] { w->SelectKind(w->treeNavigate.Nodes().Find("4K")); });
        askedAndKept([&] { w->reject(); });  // Esc
        askedAndKept([&] { w->close(); });   // the close box
        askedAndKept([&] { w->ButtonClick("Exit"); });

        // Given up: the window closes, nothing stored.
        db.msg.Clear();
        db.msg.Answer(MsgService::OK);
        g.CancelEdit();
        w->ButtonClick("Exit");
        QCOMPARE(db.msg.calls.size(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail").toInt(), items);

        // A name still in its cell is stored as the window closes; nothing typed, no question.
        auto typing = open("5K", true);
        QVERIFY(typing);
        typing->show();
        typing->ButtonClick("Add");
        QVERIFY(typing->grdPage.IsEditing());
        typing->grdPage.SetEditText(QStringLiteral("支付宝"));
        db.msg.Clear();
        typing->reject();
        QVERIFY(db.msg.calls.isEmpty());
        QVERIFY(!typing->isVisible());
        QCOMPARE(scalar(a, "Select Count(*) From Pub_TypeDetail Where Name='支付宝' And ObjID=5").toInt(), 1);
        auto quiet = open("5K", true);
        QVERIFY(quiet);
        quiet->show();
        quiet->ButtonClick("Add");
        quiet->close();
        QVERIFY(db.msg.calls.isEmpty());
        QVERIFY(!quiet->isVisible());
    }

    void paymentModeOfferedAtSettlement_data() { TestDb::AddKinds(); }
    void paymentModeOfferedAtSettlement()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        DbAdo &a = *db.Db();
        gParmSet().MoneyLen = 2;
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
        InitGridDispFromDB();
        RegisterHotelSettle();

        auto w = open("5K", true);
        const int before = w->grdPage.Rows();
        w->WinCmdMsg(1);
        QCOMPARE(w->grdPage.Rows(), before + 1);
        type(w->grdPage, w->grdPage.Row(), "Name", "微信支付");
        w.reset();
        QCOMPARE(scalar(a, "Select ObjID From Pub_TypeDetail Where Name='微信支付'").toInt(), 5);

        QVERIFY(!FdTest::OpenPlace(a, "101").isEmpty());
        QString error;
        HotelSettle s;
        QVERIFY2(s.Load(a, *GetHotelByCode(a, "101", "v_Hotel", "Code"), 27, 2105, "收银员", &error),
                 qPrintable(error));
        HotelSettlePane pane(s, a);
        QVERIFY(pane.PayModeBox()->findText("微信支付") >= 0);
        pane.PayModeBox()->setCurrentText("微信支付");
        QVERIFY(pane.Settle());
        QCOMPARE(scalar(a, "Select SKMode From Hotel_SFB").toString(), QStringLiteral("微信支付"));
    }
};

SPADESK_TEST_MAIN(TestTypeSet)
} // namespace tst_typeset
#include "tst_typeset.moc"

// The module window: configuration from the product profile or a list row, its context
// menus, the command entry's rights checks, the picker mode, the member-card commands with
// their password check, and the window itself put together as the main window opens it.

#include "DocFixture.h"
#include "DocServices.h"
#include "DocWindow.h"
#include "ErrLogFile.h"
#include "InputExController.h"
#include "PropertyPane.h"
#include "TestMain.h"
#include "dlgInputEx.h"
#include "mdlDoc.h"
#include "mdlGrid.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "WindowOpeners.h"
#include "dlgGridSet.h"
#include "frmDocument.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QtTest>

namespace tst_docwindow
{
using namespace DocFixture;

namespace
{
// An opener that records what a picker hands back.
class Opener : public QObject
{
    Q_OBJECT
public:
    QStringList got;
    Q_INVOKABLE void InsertMtlEx(const QString &code, const QString &name, const QString &no = QString())
    {
        got << code + QLatin1Char('|') + name + QLatin1Char('|') + no;
    }
    Q_INVOKABLE void SetControlText(const QString &code, const QString &name, int id)
    {
        got << code + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(id);
    }
};

struct Ui : DocWindowUi
{
    int closed = 0;
    QList<DocMenuEntry> menu;
    void CloseWindow() override { ++closed; }
    void ShowMenu(const QList<DocMenuEntry> &entries) override { menu = entries; }
};

QList<int> ids(const QList<DocMenuEntry> &m)
{
    QList<int> out;
    for (const DocMenuEntry &e : m)
        out << e.id;
    return out;
}
}  // namespace

class TestDocWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(); }

    void configuration()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(members());
        DbAdo &sys = *gDbSys;
        // Module id 0: nothing read, the flags stay off.
        DocWindow none;
        none.Init(0);
        QVERIFY(!none.mbShowNav && !none.mbShowProp && none.TabPropInfo.isEmpty());
        // A module without a row: with an opener the grid type is the id plus 10.
        QObject opener;
        DocWindow missing;
        missing.Init(4711, &opener);
        QCOMPARE(missing.GridType, 4721);
        QVERIFY(missing.TableName.isEmpty() && missing.mbShowNav);
        DocWindow plain;
        plain.Init(4711);
        QCOMPARE(plain.GridType, 0);
        // The module row.
        DocWindow m;
        m.SetSqlCont(QStringLiteral("x"));
        m.Init(3);
        QCOMPARE(m.TableName, QStringLiteral("Member"));
        QCOMPARE(m.GridType, kMemberGrid);
        QCOMPARE(m.TabPropInfo, QStringLiteral("TabPropInfo"));
        QVERIFY(m.mbShowNav && m.mbShowProp && m.mstrSqlCont.isEmpty());
        // A typed list (the default table) and a document table.
        QVERIFY(exec(sys, "Insert Into TypeList (ID, Name, TableName, TableGroup, ViewName, GridType, GridTypeG) "
                          "Values (8801, '手牌', 'YL_SP', 'YL_SPGroup', 'v_YL_SP', 264, 265)"));
        DocWindow t;
        t.InitEx(8801);
        QCOMPARE(t.Caption, QStringLiteral("手牌"));
        QCOMPARE(t.TableName, QStringLiteral("YL_SP"));
        QCOMPARE(t.GridTypeG, 265);
        QVERIFY(!t.mbShowNav && t.mbShowProp);
        QVERIFY(exec(sys, "Insert Into DBTblList (ID, TableName, Caption, GridType, TableView) "
                          "Values (8802, 'HT_Contract', '合同', 6001, 'v_HT')"));
        DocWindow d;
        d.InitEx(8802, QStringLiteral("DBTblList"));
        QCOMPARE(d.Caption, QStringLiteral("合同"));
        QCOMPARE(d.TableName, QStringLiteral("HT_Contract"));
        QCOMPARE(d.ViewName, QStringLiteral("v_HT"));
    }

    void menus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("softId");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<int>("propGrid");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> closing = {1092, 2, 3, 9, 11, 10};
        QTest::newRow("module 0") << 1 << 0 << false << 0 << closing;
        QTest::newRow("members") << 1 << 3 << false << 0
                                 << (QList<int>{20031, 20032, 20033, 1134, 1135, 1137, 1155, 1139, 1156, 1159, 1149, 1142, 1158}
                                     + closing);
        QTest::newRow("customers") << 1 << 2 << false << 0
                                   << (QList<int>{1134, 1135, 1137, 1138, 1155, 1156, 1159, 1149, -2, 1142, 1158, 1} + closing);
        QTest::newRow("outline") << 1 << 40 << true << 0
                                 << (QList<int>{1134, 1135, 12, 1137, 1138, 1155, -2, 1156, 1159, 1149, 1142, 1158} + closing);
        QTest::newRow("property 6005") << 2 << 40 << false << 6005 << QList<int>{1124, 1126, 1131, 1129, 1127, 14};
        QTest::newRow("property other") << 2 << 40 << false << 1 << QList<int>{1124, 1126, 1131, 1129, 1127};
        QTest::newRow("picker") << 5 << 40 << false << 0 << QList<int>{1145, 1142};
        QTest::newRow("kind 3") << 3 << 40 << false << 0 << QList<int>{};
        QTest::newRow("kind 11") << 11 << 40 << false << 0 << QList<int>{};
        QTest::newRow("negative") << -1 << 40 << false << 0 << QList<int>{};
    }
    void menus()
    {
        QFETCH(int, kind);
        QFETCH(int, softId);
        QFETCH(bool, outline);
        QFETCH(int, propGrid);
        QFETCH(QList<int>, expected);
        DocMenuContext c;
        c.softId = softId;
        c.outline = outline;
        c.propGridType = propGrid;
        QCOMPARE(ids(BuildDocMenu(kind, c)), expected);
    }

    // Rights: deleting and renumbering test right 1133 first, the batch commands remember
    // 1133, group deletion is for administrators, unknown ids do nothing.
    void commandRights()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name) Values (1, 0, 1, 'M1', 'a')"));
        DocWindow w;
        Ui ui;
        w.SetUi(&ui);
        w.Init(3);
        w.SetShowNav(false);
        w.SetMsgID(1189);
        w.FormLoad();
        w.grdPage.SetIsSelected(1, true);
        RecordingMsgService msgs;
        msgs.SetDefaultAnswer(MsgService::Yes);
        setRight(1133, QStringLiteral("AAAX"));
        w.WinCmdMsg(1137);
        QCOMPARE(count(db, "Select Count(*) From Member"), 1);
        QCOMPARE(msgs.calls.size(), 1);
        // The toolbar's delete follows the list menu's rule.
        msgs.Clear();
        w.TopToolbar(QStringLiteral("Delete"));
        QCOMPARE(count(db, "Select Count(*) From Member"), 1);
        QCOMPARE(msgs.calls.size(), 1);
        setRight(1133, QStringLiteral("AAAA"));
        w.TopToolbar(QStringLiteral("Delete"));
        QCOMPARE(count(db, "Select Count(*) From Member"), 0);

        msgs.Clear();
        for (int id : {20034, 99, 1154, 1182, 1140, 57600})
            w.WinCmdMsg(id);
        QVERIFY(msgs.calls.isEmpty());
        // A page command that no page carries out says so.
        w.WinCmdMsg(1124);
        QCOMPARE(msgs.LastText(), NotAvailableText(QString()));
        msgs.Clear();
        setRight(1073, QStringLiteral("X"));
        w.WinCmdMsg(1037);
        QCOMPARE(msgs.LastText(), AdminOnlyText());

        DocWindow batch;
        batch.Caption = QStringLiteral("会员管理");
        setRight(1133, QStringLiteral("AAAAAX"));
        batch.WinCmdMsg(-2);
        QCOMPARE(batch.mlngMsgID, 1133);
        QCOMPARE(msgs.LastText(), QStringLiteral("用户张三需要有会员管理操作【执行】权限,才能批量修改数据！\r\r")
                                      + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));

        // The property band: 2 becomes 1, then 0.
        w.mlngElcState = 2;
        w.WinCmdMsg(1158);
        QCOMPARE(w.mlngElcState, 1);
        w.WinCmdMsg(1158);
        QCOMPARE(w.mlngElcState, 0);
        // A right click on the list opens menu 1, in a picker menu 5.
        w.ShowPopupMenu(1);
        QCOMPARE(ui.menu.first().id, 20031);
    }

    void picker()
    {
        Opener opener;
        Ui ui;
        RecordingMsgService msgs;
        // Technicians: only an idle one goes on duty.
        DocWindow tech;
        tech.SetUi(&ui);
        tech.Init(262, &opener);
        fill(tech.grdPage, {"ID", "Code", "Name", "OrderNo", "JSState"}, {{"1", "J1", "小王", "7", "忙"}, {"2", "J2", "小李", "8", "闲"}});
        tech.DblClick();
        QCOMPARE(msgs.LastText(), QStringLiteral("只有处于闲状态的技师才能够上钟！"));
        QVERIFY(opener.got.isEmpty());
        QCOMPARE(ui.closed, 0);
        tech.grdPage.SetRow(2);
        tech.DblClick();
        QCOMPARE(opener.got, QStringList({"J2|小李|8"}));
        QCOMPARE(ui.closed, 1);
        // Rooms: only an available one.
        DocWindow room;
        room.SetUi(&ui);
        room.Init(264, &opener);
        fill(room.grdPage, {"ID", "Code", "Name", "State"}, {{"1", "R1", "101", "2"}});
        room.WinCmdMsg(1145);
        QCOMPARE(msgs.LastText(), QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"));
        // Any other list: every selected row, which then leaves the list; with several
        // inserts allowed the window stays open.
        opener.got.clear();
        DocWindow list;
        list.SetUi(&ui);
        list.Init(40, &opener);
        list.SetMulInsert(1);
        fill(list.grdPage, {"ID", "Code", "Name"}, {{"5", "A", "甲"}, {"6", "B", "乙"}, {"7", "C", "丙"}});
        list.grdPage.SetIsSelected(1, true);
        list.grdPage.SetIsSelected(3, true);
        list.ProcPickRow();
        QCOMPARE(opener.got, QStringList({"A|甲|5", "C|丙|7"}));
        QCOMPARE(list.grdPage.Rows(), 2);
        QCOMPARE(list.grdPage.TextMatrix(1, 2), QStringLiteral("B"));
        QCOMPARE(ui.closed, 1);
        // Without an opener the pick only closes the window.
        DocWindow alone;
        alone.SetUi(&ui);
        alone.ProcPickRow();
        QCOMPARE(ui.closed, 2);
    }

    // The card commands need the member's password; an empty entry passes only a card
    // without one. The list cell decides whether the card is already lost, and the write
    // goes through only while the stored card is what the list showed.
    // "导入数据" (1076) opens the table import on the window's table, group and grid type;
    // its refresh reloads the list, so rows written by the import show.
    void importCommand()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        TableImportRequest seen;
        int opened = 0;
        SetTableImporter([&](const TableImportRequest &r) {
            seen = r;
            ++opened;
            return true;
        });
        DocWindow w;
        w.Init(3);
        w.SetShowNav(false);
        w.FormLoad();
        w.WinCmdMsg(1076);
        SetTableImporter(nullptr);
        QCOMPARE(opened, 1);
        QCOMPARE(seen.table, QStringLiteral("Member"));
        QCOMPARE(seen.gridType, w.GetGridTye());
        QCOMPARE(seen.caption, QStringLiteral("会员管理"));
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name) Values (9, 0, 1, 'M9', '乙')", {}));
        QVERIFY(seen.imported);
        seen.imported();
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 1);
    }

    // 检查数据 on the member list: each check lists the members sharing the value of the
    // column the member table keeps it in, the mobile number in MobileTel.
    void duplicateChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("listed");
        for (const auto &[engine, kind] : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}}) {
            QTest::addRow("%s 编码相同", engine) << kind << 1152 << QStringList{"M1", "M1"};
            QTest::addRow("%s 名称相同", engine) << kind << 1146 << QStringList{"M1", "M3"};
            QTest::addRow("%s 手机相同", engine) << kind << 1147 << QStringList{"M2", "M3"};
            QTest::addRow("%s 邮件相同", engine) << kind << 1148 << QStringList{"M1", "M2"};
            QTest::addRow("%s 公司相同", engine) << kind << 1153 << QStringList{"M3", "M5"};
        }
    }
    void duplicateChecks()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(QStringList, listed);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name, MobileTel, Email, CorpName) Values "
                         "(1, 0, 1, 'M1', '甲', '137', 'a@x', '东方'), (2, 0, 2, 'M2', '乙', '139', 'b@x', ''), "
                         "(3, 0, 3, 'M3', '甲', '139', 'c@x', '南方'), (4, 0, 4, 'M1', '丁', '136', 'b@x', '西方'), "
                         "(5, 0, 5, 'M5', '戊', '135', 'e@x', '南方')",
                     {}));
        DocWindow w;
        w.Init(3);
        w.SetShowNav(false);
        w.FormLoad();
        w.WinCmdMsg(command);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
        QStringList got = codes(w.grdPage);
        got.sort();
        QCOMPARE(got, listed);
    }

    void memberCard_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("passes");
        QTest::newRow("empty on empty") << "" << "" << true;
        QTest::newRow("empty on password") << "123" << "" << false;
        QTest::newRow("right") << "123" << "123" << true;
        QTest::newRow("wrong") << "123" << "12" << false;
        // A PIN stored as its hash, and as the Argon2id hash an earlier version stored.
        const QString hashed = StoredMemberPin(QStringLiteral("123"));
        QTest::newRow("hashed right") << hashed << "123" << true;
        QTest::newRow("hashed wrong") << hashed << "12" << false;
        QTest::newRow("empty on hashed") << hashed << "" << false;
        const QString earlier = HashPassword(QStringLiteral("123"));
        QTest::newRow("earlier hash right") << earlier << "123" << true;
        QTest::newRow("earlier hash wrong") << earlier << "12" << false;
    }
    void memberCard()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(bool, passes);
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name, Pwd, UseFlag) Values (1, 0, 1, 'M1', '甲', ?, '可用')",
                     {stored}));
        QString prompt;
        gDocServices().AskPassword = [&](QWidget *, const QString &, const QString &p, QString &out) {
            prompt = p;
            out = entry;
            return true;
        };
        DocWindow w;
        w.Init(3);
        w.SetShowNav(false);
        w.FormLoad();
        RecordingMsgService msgs;
        w.WinCmdMsg(20031);
        QVERIFY(prompt.startsWith(QStringLiteral("会员卡号:M1  会员姓名：甲")));
        QCOMPARE(value(db, "Select UseFlag From Member Where ID=1"), passes ? QStringLiteral("不可用") : QStringLiteral("可用"));
        if (!passes) {
            QCOMPARE(msgs.LastText(), QStringLiteral("密码错误，请重新输入！"));
            return;
        }
        QCOMPARE(w.grdPage.TextMatrix(1, w.grdPage.ColIndex("UseFlag")), QStringLiteral("不可用"));
        // A PIN that matched is held in the fast form from then on.
        const QString now = value(db, "Select Pwd From Member Where ID=1");
        QVERIFY(stored.isEmpty() ? now.isEmpty() : now.startsWith(QStringLiteral("$b2pin$")) && MemberPinMatches(now, entry));
        w.WinCmdMsg(20031);
        QCOMPARE(msgs.LastText(), QStringLiteral("该卡已经挂失!"));
        // Another workstation found the card meanwhile: nothing is written, the list reloads.
        QVERIFY(exec(db, "Update Member Set UseFlag='可用' Where ID=1"));
        QVERIFY(exec(db, "Update Member Set UseFlag='停用' Where ID=1"));
        w.WinCmdMsg(20032);
        QCOMPARE(value(db, "Select UseFlag From Member Where ID=1"), QStringLiteral("停用"));
        QCOMPARE(w.grdPage.TextMatrix(1, w.grdPage.ColIndex("UseFlag")), QStringLiteral("停用"));
    }

    void email()
    {
        DocWindow w;
        fill(w.grdPage, {"ID", "Email"}, {{"1", ""}, {"2", "a@x"}, {"3", ""}, {"4", "b@x"}});
        QString opened;
        w.OpenUrl = [&opened](const QString &u) { opened = u; };
        for (int r = 1; r <= 4; ++r)
            w.grdPage.SetIsSelected(r, true);
        w.SendEmail(1);
        QCOMPARE(opened, QStringLiteral("mailto:a@x;;b@x"));
        RecordingMsgService msgs;
        opened.clear();
        w.grdPage.SetIsSelected(2, false);
        w.grdPage.SetIsSelected(4, false);
        w.SendEmail(1);
        QVERIFY(opened.isEmpty());
        QCOMPARE(msgs.LastText(), QStringLiteral("在选定的用户中没有Email，请重新选择！"));
    }

    // A module whose records have no groups yet lists them on opening, with the group
    // tree shown; with groups, the stored group's records show.
    void firstLoadWithoutGroups()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        QVERIFY(module(3, QStringLiteral("会员管理"), QStringLiteral("Mem_Group"), QStringLiteral("Member"), QString(),
                       QStringLiteral("GroupID"), kMemberGrid));
        QVERIFY(exec(db, "Delete From Mem_Group"));
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name) Values (901, 0, 1, 'N1', 'a')"));
        QVERIFY(exec(db, "Insert Into Member (ID, GroupID, OrderNo, Code, Name) Values (902, 0, 2, 'N2', 'b')"));
        DocWindow w;
        Ui ui;
        w.SetUi(&ui);
        w.Init(3);
        w.FormLoad();
        QCOMPARE(w.treeGroup.Nodes().Count(), 0);
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 2);
    }

    // 显示隐藏列 and 自定义排列顺序 open the column settings on the list's grid, as windows of
    // their own. When the list window goes first, its settings close with it and nothing of
    // theirs reaches the grid that is gone.
    void gridSetClosesWithList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        for (const auto &[engine, kind] : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}})
            for (int command : {1142, 1155})
                QTest::addRow("%s-%d", engine, command) << kind << command;
    }
    void gridSetClosesWithList()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        TESTDB_OPEN(tdb, kind);
        QVERIFY(members());
        RegisterDocumentOpeners();
        QPointer<frmDocument> doc = qobject_cast<frmDocument *>(gOpeners().documents.Document(3, nullptr));
        QVERIFY(doc);
        doc->Logic().SetShowNav(false);
        doc->show();
        const QWidgetList before = QApplication::topLevelWidgets();
        doc->WinCmdMsg(command);
        QPointer<dlgGridSet> settings;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgGridSet *>(t); d && !before.contains(t))
                settings = d;
        QVERIFY(settings);
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->Logic().CurrentGridType(), kMemberGrid);

        delete doc.data();
        QCoreApplication::processEvents();
        // A settings window still open is used as the user would: 应用 lays the list out again.
        if (settings && settings->isVisible())
            if (auto *apply = settings->findChild<QAction *>(QStringLiteral("Apply")))
                apply->trigger();
        QTRY_VERIFY(settings.isNull());
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // The window as the main window opens it: one per module, its search field kept.
    void windowOpens()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(members());
        RegisterDocumentOpeners();
        QWidget *w = gOpeners().documents.Document(3, nullptr);
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("frmDocument"));
        auto *doc = qobject_cast<frmDocument *>(w);
        doc->Logic().SetShowNav(false);
        doc->show();
        QCOMPARE(doc->windowTitle(), QStringLiteral("会员管理"));
        QVERIFY(doc->Logic().mbLoaded);
        doc->Logic().ChooseSearchField(1);
        {
            // 资产清除 reaches the property pane's scrapping, which scraps equipment only.
            RecordingMsgService msgs;
            doc->WinCmdMsg(1151);
            QCOMPARE(msgs.LastText(), QStringLiteral("资产清除只用于资产设备的列表，请先打开资产资料或设备列表。"));
        }
        // The advanced search's condition reaches the list with its values bound.
        QVERIFY(gDbAdo->ExecuteSql("Insert Into Member (ID, Code, Name, GroupID) Values (801, 'M1', 'O''Brien', 1)"));
        QVERIFY(gDbAdo->ExecuteSql("Insert Into Member (ID, Code, Name, GroupID) Values (802, 'M2', 'Lee', 1)"));
        gDocServices().AdvancedSearch = [](QWidget *, int, const RecordsetPtr &, const QString &, QString &cond,
                                           QVariantList &params) {
            cond = QStringLiteral(" and Name=?");
            params = {QStringLiteral("O'Brien")};
            return true;
        };
        doc->Logic().ProcAdvSearch();
        FlexGrid &list = doc->Logic().grdPage;
        QCOMPARE(list.Rows() - list.FixedRows(), 1);
        QCOMPARE(list.TextMatrix(list.FixedRows(), list.ColIndex("Code")), QStringLiteral("M1"));
        gDocServices().AdvancedSearch = nullptr;
        QVERIFY(doc->close());
        QCOMPARE(ReadSetting(QStringLiteral("cmbField") + QString::number(kMemberGrid)).toInt(), 1);
        // The record list of the navigator opens the same window once.
        RecordListRequest r;
        r.listType = 3;
        r.msgId = 1189;
        QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
        QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
        int open = 0;
        for (QWidget *x : QApplication::topLevelWidgets())
            open += qobject_cast<frmDocument *>(x) && x->isVisible() ? 1 : 0;
        QCOMPARE(open, 1);
        r.listType = 4712;
        QCOMPARE(OpenWith(gOpeners().records.RecordList, r).status, OpenResult::Failed);
        for (QWidget *x : QApplication::topLevelWidgets())
            if (qobject_cast<frmDocument *>(x))
                x->close();
    }

    // A member added in the shipped member window: the grade chosen gives the member its
    // discount, the stored-value card offers its discount types, and the new member is the
    // current record, so a top-up straight after works; the top-up keeps grade and discount.
    void memberAddedThenToppedUp_data() { TestDb::AddKinds(); }
    void memberAddedThenToppedUp()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        ErrLogFile::Enable();
        InitGridDispFromDB();
        RegisterDocumentOpeners();
        auto *doc = qobject_cast<frmDocument *>(gOpeners().documents.Document(3, nullptr));
        QVERIFY(doc);
        doc->show();
        QVERIFY(doc->Logic().mbLoaded);
        int discountTypes = -1;
        QString shownAgio, clickedText, chosenText;
        auto choose = [](ControlItems &items, const char *field, const QString &text) {
            ControlItem *c = items.GetItem(QLatin1String(field));
            if (!c || !c->cmbBox)
                return false;
            items.RaiseGotFocus(*c);
            const int i = c->cmbBox->findText(text);
            if (i < 0)
                return false;
            c->SetListIndex(i);
            return true;
        };
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            ControlItems &items = *dlg.Ctl().Items();
            if (ControlItem *pay = items.GetItem(QStringLiteral("JFValue"))) {
                pay->SetText(QStringLiteral("1000"));
            } else {
                items.GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("K01"));
                items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("金卡甲"));
                if (!choose(items, "MemCardType", QStringLiteral("储值卡")) || !choose(items, "MemGrade", QStringLiteral("金卡会员")))
                    return;
                ControlItem *types = items.GetItem(QStringLiteral("YHType"));
                items.RaiseGotFocus(*types);
                discountTypes = types->cmbBox->count();
                // A click in the open list chooses, as the keys do.
                QComboBox *box = types->cmbBox;
                dlg.show();
                QApplication::setActiveWindow(&dlg);
                box->setFocus(Qt::MouseFocusReason);
                box->showPopup();
                QAbstractItemView *open = box->view();
                const int shown = qMax(0, box->currentIndex());
                const QModelIndex last = open->model()->index(shown, 0);
                clickedText = last.data().toString();
                QTest::mouseClick(open->viewport(), Qt::LeftButton, {}, open->visualRect(last).center());
                QTRY_VERIFY(!open->isVisible());
                chosenText = box->currentText();
                shownAgio = items.GetItem(QStringLiteral("YHAgio"))->Text();
            }
            dlg.RunCommand(QStringLiteral("OK"));
        });
        doc->WinCmdMsg(1134);
        QCOMPARE(discountTypes, 2);
        QVERIFY(!clickedText.isEmpty());
        QCOMPARE(chosenText, clickedText);
        QCOMPARE(shownAgio, QStringLiteral("0.8"));
        QCOMPARE(value(db, "Select MemGrade From Member Where Code='K01'"), QStringLiteral("金卡会员"));
        QCOMPARE(value(db, "Select YHAgio From Member Where Code='K01'").toDouble(), 0.8);
        const int id = value(db, "Select ID From Member Where Code='K01'").toInt();
        QCOMPARE(doc->HostCurrentID(), id);
        // The new row shows what the list shows after a query, the card type by its name.
        FlexGrid &list = doc->Logic().grdPage;
        QCOMPARE(list.TextMatrix(list.Row(), list.ColIndex(QStringLiteral("MemCardTypeName"))), QStringLiteral("储值卡"));

        PropertyPane *pane = doc->Pane();
        pane->SelectTabM(0);
        pane->SelectPage(1);
        QCOMPARE(pane->CurrentPage()->TableName, QStringLiteral("Mem_Pay"));
        pane->ProcProp(2);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
        QCOMPARE(value(db, QStringLiteral("Select Sum(JFValue) From Mem_Pay Where ObjID=%1").arg(id)).toDouble(), 1000.0);
        QCOMPARE(value(db, QStringLiteral("Select TotalJE From Member Where ID=%1").arg(id)).toDouble(), 1000.0);
        QCOMPARE(value(db, QStringLiteral("Select MemGrade From Member Where ID=%1").arg(id)), QStringLiteral("金卡会员"));
        QCOMPARE(value(db, QStringLiteral("Select YHAgio From Member Where ID=%1").arg(id)).toDouble(), 0.8);
        QVERIFY2(!ErrLogFile::Text().contains(QStringLiteral("RefreshOrderNo")), qPrintable(ErrLogFile::Text()));
        SetInputDialogRunner({});
        doc->close();
    }
};

SPADESK_TEST_MAIN(TestDocWindow)
} // namespace tst_docwindow
#include "tst_docwindow.moc"

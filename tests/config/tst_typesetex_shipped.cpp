// The typed lists as shipped, through the editor on both engines: the wage-item fill and
// the wage sets, the member grades, each list of the navigator, and the places and rate
// types the front desk's board and openings follow.

#include "Clock.h"
#include "FlexGrid.h"
#include "HotelOrderMode.h"
#include "../security/RightsFixture.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "TypeSetExFixture.h"
#include "TypeSetExOpeners.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgOrder.h"
#include "dlgTypeSetEx.h"
#include "frmHotel.h"
#include "mdlCmbList.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <thread>

namespace tst_typesetex_shipped
{
using namespace TypeSetExTest;

namespace
{
// Runs f on the modal window as soon as it shows, then closes it.
void onModal(const std::function<void(dlgTypeSetEx &)> &f)
{
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        auto *w = qobject_cast<dlgTypeSetEx *>(QApplication::activeModalWidget());
        if (!w)
            return;
        t->stop();
        t->deleteLater();
        f(*w);
        w->close();
    });
    t->start();
}
}  // namespace

class TestTypeSetExShipped : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The wage-item fill replaces the current wage set's items by the layout's columns in
    // one go; Cancel leaves them; the menu offers it for wage items only.
    void wageItemFill_data() { TestDb::AddKinds(); }
    void wageItemFill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        QCOMPARE(open(9001)->PopupEntries(0).size(), 3);
        auto w = open(9002);
        QCOMPARE(w->PopupEntries(0).size(), 4);
        QCOMPARE(w->PopupEntries(0).last().caption, QStringLiteral("自动填充数据"));
        QCOMPARE(w->mlngCurTypeID, 1);

        db.msg.Answer(MsgService::Cancel);
        w->WinCmdMsg(4);
        QCOMPARE(scalar(*db.Db(), "Select Code From GZ_ZTDetail Where ObjID=1").toString(), QStringLiteral("Old"));

        db.msg.Answer(MsgService::OK);
        w->WinCmdMsg(4);
        RecordsetPtr rs = db.Db()->OpenRecordset(
            "Select Code, Name, OrderNo, Alignment, Format, DataType, Width From GZ_ZTDetail Where ObjID=1 Order By OrderNo");
        QStringList rows;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->FieldCount(); ++i)
                f << Vb::CStr(rs->Fields(i).Value());
            rows << f.join(',');
        }
        QCOMPARE(rows, QStringList({"EmpMan,姓名,1,1,,8,1005", "JBGZ,基本工资,2,7,0.00,5,1005",
                                    "GZBankNumber,银行帐号,3,1,,8,1005", "gzbanknumber,帐号二,4,7,0.00,5,1005"}));
        QCOMPARE(w->ItemGrid().Rows() - w->ItemGrid().FixedRows(), 4);

        // The second set gets IDs after the first's.
        const int maxFirst = scalar(*db.Db(), "Select Max(ID) From GZ_ZTDetail Where ObjID=1").toInt();
        w->SelectGroupRow(w->grdLeft.FixedRows() + 1);
        db.msg.Answer(MsgService::OK);
        w->WinCmdMsg(4);
        QCOMPARE(scalar(*db.Db(), "Select Min(ID) From GZ_ZTDetail Where ObjID=2").toInt(), maxFirst + 1);

        // A layout without columns empties the set.
        QVERIFY(gDbSys->ExecuteSql("Update TypeList Set GridTypeCmb=9199 Where ID=9002"));
        auto empty = open(9002);
        db.msg.Answer(MsgService::OK);
        empty->WinCmdMsg(4);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From GZ_ZTDetail Where ObjID=1").toInt(), 0);
        QCOMPARE(empty->ItemGrid().Rows(), empty->ItemGrid().FixedRows());
    }

    // The member grades (navigator id 1355) open as one list without groups: every grade at
    // once, a discount typed stored, a grade added and removed without a group chosen.
    void memberGrades_data() { TestDb::AddKinds(); }
    void memberGrades()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        WindowFinder main;
        RegisterTypeSetExOpeners();
        TypedListRequest r;
        r.listType = 27;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        auto *w = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("会员等级"));
        FlexGrid &g = w->ItemGrid();
        QCOMPARE(g.Rows() - g.FixedRows(), 3);
        QCOMPARE(cell(g, g.FixedRows(), "Name"), QStringLiteral("普通会员"));
        const int gold = rowOf(g, "Name", QStringLiteral("金卡会员"));
        QVERIFY(gold > 0);
        QCOMPARE(Vb::Val(cell(g, gold, "Agio")), 0.8);
        QVERIFY(type(g, gold, "Agio", "0.75"));
        QCOMPARE(scalar(*db.Db(), "Select Agio From Mem_Grade Where Name='金卡会员'").toDouble(), 0.75);
        QVERIFY(type(g, gold, "Data", "5000"));
        QCOMPARE(scalar(*db.Db(), "Select Data From Mem_Grade Where Name='金卡会员'").toDouble(), 5000.0);

        // A new grade is stored once it has its code and name.
        w->AddItem(true);
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 3);
        const int added = g.Row();
        QVERIFY(type(g, added, "Code", QStringLiteral("04")));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 3);
        QVERIFY(type(g, added, "Name", QStringLiteral("钻石会员")));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 4);
        QVERIFY(type(g, added, "Agio", "0.7"));
        QCOMPARE(scalar(*db.Db(), "Select Agio From Mem_Grade Where Name='钻石会员'").toDouble(), 0.7);
        // The new grade is offered by the member form's grade list.
        QVERIFY(CmbListFor(QStringLiteral("MemGrade")).items.contains(ComboItem{QStringLiteral("钻石会员"), int(Vb::Val(cell(g, added, "ID")))}));

        selectRows(g, {added});
        db.msg.SetDefaultAnswer(MsgService::Yes);
        w->DeleteItems(true);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 3);
        w->close();
    }

    // The member grades answer to their right (会员等级), asked for the operator logged in
    // when each command runs: a cashier of the shipped group is refused the list, and a list
    // the manager left open follows 切换用户: the cashier's discount typed over 钻石会员's, a
    // grade added and one deleted are refused, nothing written; back to the manager, the
    // discount typed is stored and the log names him.
    void memberGradesAnswerToTheirRight_data() { TestDb::AddKinds(); }
    void memberGradesAnswerToTheirRight()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        DbAdo &d = *db.Db();
        InitGridDispFromDB();
        exec(d, "Insert Into Mem_Grade (ID, OrderNo, Code, Name, Agio) Values (4, 4, '04', '钻石会员', 0.5)");
        gSoftID = 27;
        const auto loginAdmin = [] {
            RightsFixture::Login(2, QStringLiteral("Admin"));
            gRun().OperatorName = gUserName;
        };
        loginAdmin();
        auto w = open(27);
        QVERIFY(w);
        FlexGrid &g = w->ItemGrid();
        const int diamond = rowOf(g, "Name", QStringLiteral("钻石会员"));
        QVERIFY(diamond > 0);
        const auto agio = [&d] { return scalar(d, "Select Agio From Mem_Grade Where Code='04'").toDouble(); };
        const auto logged = [&d] {
            RecordsetPtr rs = d.OpenRecordset("Select LoginUserName, Operation From Sys_Log Where Action='修改折扣' Order By ID");
            QStringList rows;
            for (; rs && !rs->Eof(); rs->MoveNext())
                rows << Vb::CStr(rs->Value(0)) + QStringLiteral(" | ") + Vb::CStr(rs->Value(1));
            return rows;
        };

        QVERIFY(RightsFixture::LoginShippedCashier(d, QStringLiteral("收银甲")) > 0);
        gRun().OperatorName = gUserName;
        // The navigator's command asks operation 1 before the list opens.
        QVERIFY(IsPermDenied(1355, 1));
        db.msg.Clear();
        QVERIFY(!g.BeginEdit(diamond, g.ColIndex("Agio")));
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.LastText(), PermDeniedText());
        const int rows = g.Rows();
        w->AddItem(true);
        QCOMPARE(g.Rows(), rows);
        selectRows(g, {diamond});
        db.msg.SetDefaultAnswer(MsgService::Yes);
        db.msg.Clear();
        w->DeleteItems(true);
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.LastText(), PermDeniedText());
        QCOMPARE(count(d, "Select Count(*) From Mem_Grade"), 4);
        QCOMPARE(agio(), 0.5);
        QVERIFY(logged().isEmpty());

        loginAdmin();
        db.msg.Clear();
        QVERIFY(type(g, diamond, "Agio", "0.2"));
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
        QCOMPARE(agio(), 0.2);
        QCOMPARE(logged(), QStringList(QStringLiteral("Admin | 会员等级[钻石会员]折扣由0.5改为0.2")));
        w->close();
    }

    // Two managers change one grade's discount: another workstation's change, committed
    // after this window read the grade (together) or still open while this one writes
    // (held), is not written over. This window is refused, naming the discount stored, and
    // logs nothing; its cell then shows that discount, and a change typed over it is stored.
    void gradeDiscountChangedMeanwhile_data() { AddRaceRows(); }
    void gradeDiscountChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(db, kind);
        DbAdo &d = *db.Db();
        InitGridDispFromDB();
        exec(d, "Insert Into Mem_Grade (ID, OrderNo, Code, Name, Agio) Values (4, 4, '04', '钻石会员', 0.30000000000000004)");
        gSoftID = 27;
        RightsFixture::Login(2, QStringLiteral("Admin"));
        gRun().OperatorName = gUserName;
        auto w = open(27);
        QVERIFY(w);
        FlexGrid &g = w->ItemGrid();
        const int diamond = rowOf(g, "Name", QStringLiteral("钻石会员"));
        QVERIFY(diamond > 0);
        const auto agio = [&d] { return scalar(d, "Select Agio From Mem_Grade Where Code='04'").toDouble(); };
        const auto logged = [&d] { return count(d, "Select Count(*) From Sys_Log Where Action='修改折扣'"); };

        // A discount stored with a binary tail (shown to 15 digits, 0.3) is written over when
        // nobody else changed it.
        QCOMPARE(cell(g, diamond, "Agio"), QStringLiteral("0.3"));
        QVERIFY(type(g, diamond, "Agio", "0.5"));
        QCOMPARE(agio(), 0.5);
        QCOMPARE(logged(), 1);

        DbAdoPtr other = db.Connect(), watch = db.Connect();
        QVERIFY(other && watch);
        std::thread committer;
        if (!held) {
            QVERIFY(other->ExecuteSql(QStringLiteral("Update Mem_Grade Set Agio=0.3 Where Code='04'")));
        } else {
            QVERIFY(other->BeginTrans());
            QVERIFY(other->ExecuteSql(QStringLiteral("Update Mem_Grade Set Agio=0.3 Where Code='04'")));
            committer = std::thread([&] {
                if (kind == TestDb::Server)
                    TestDb::WaitForLockWait(*watch);
                else
                    QThread::msleep(300);
                other->CommitTrans();
            });
        }
        db.msg.Clear();
        type(g, diamond, "Agio", "0.2");
        if (committer.joinable())
            committer.join();
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.LastText(), QStringLiteral("会员等级[钻石会员]折扣已被其他操作员改为0.3，本次没有保存，请核对后再改！"));
        QCOMPARE(agio(), 0.3);
        QCOMPARE(logged(), 1);
        QCOMPARE(Vb::Val(cell(g, diamond, "Agio")), 0.3);

        db.msg.Clear();
        QVERIFY(type(g, diamond, "Agio", "0.25"));
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
        QCOMPARE(agio(), 0.25);
        QCOMPARE(logged(), 2);
        w->close();
    }

    // The navigator's typed lists as shipped: each opens with its caption and display on
    // its own tables, and an item typed into the current group is stored there (a list of
    // the configuration database through that connection).
    void shippedLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("config");
        QTest::addColumn<int>("parm");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("items");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite " : "postgres ";
            QTest::newRow(QByteArray(engine).append("79").constData())
                << kind << 79 << false << 0 << QStringLiteral("项目类型") << QStringLiteral("XM_Type");
            QTest::newRow(QByteArray(engine).append("21").constData())
                << kind << 21 << false << 0 << QStringLiteral("收费项目") << QStringLiteral("SF_Item");
            QTest::newRow(QByteArray(engine).append("30").constData())
                << kind << 30 << true << 1 << QStringLiteral("报表分类") << QStringLiteral("Rpt_ClassItem");
        }
    }
    void shippedLists()
    {
        QFETCH(int, kind);
        QFETCH(int, list);
        QFETCH(bool, config);
        QFETCH(int, parm);
        QFETCH(QString, title);
        QFETCH(QString, items);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        WindowFinder main;
        RegisterTypeSetExOpeners();
        TypedListRequest r;
        r.listType = list;
        r.configDatabase = config;
        r.parm = parm;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        auto *w = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->ShowType(), parm);
        DbAdo &edited = config ? *gDbSys : *db.Db();
        QCOMPARE(w->mDbAdo, &edited);
        if (parm == 0) {
            QVERIFY(w->grdLeft.Rows() - w->grdLeft.FixedRows() >= 2);
            QVERIFY(w->SelectGroupRow(w->grdLeft.FixedRows() + 1));
        } else {
            QVERIFY(w->SelectGroupNode(w->treeGroup.Nodes().Find("2K")));
        }
        QCOMPARE(w->mlngCurTypeID, 2);
        w->AddItem(true);
        FlexGrid &g = w->ItemGrid();
        QVERIFY(type(g, g.Row(), "Code", "A1"));
        QVERIFY(type(g, g.Row(), "Name", QStringLiteral("新项目")));
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
        QCOMPARE(scalar(edited, QStringLiteral("Select ObjID From ") + items + QStringLiteral(" Where Code='A1'")).toInt(), 2);
        w->close();
    }

    // The wage sets (list 88): a set added in the group list takes its wage items from the
    // columns of the shipped wage table at once, descriptive ones as text; the item codes
    // are offered from the same columns.
    void wageSets_data() { TestDb::AddKinds(); }
    void wageSets()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        auto w = open(88);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("工资帐套"));
        QVERIFY(w->KeyList().startsWith(QStringLiteral("|EmpCode|EmpMan|")));
        w->GroupButtonClick("Add");
        FlexGrid &sets = w->grdLeft;
        QVERIFY(type(sets, sets.Row(), "Code", "01"));
        QVERIFY(type(sets, sets.Row(), "Name", QStringLiteral("员工工资")));
        const int set = scalar(*db.Db(), "Select ID From GZ_ZTB Where Code='01'").toInt();
        QVERIFY(set > 0);
        QVERIFY(w->SelectGroupRow(sets.Row()));
        QCOMPARE(w->mlngCurTypeID, set);
        QCOMPARE(w->PopupEntries(0).last().caption, QStringLiteral("自动填充数据"));
        db.msg.Answer(MsgService::OK);
        w->WinCmdMsg(4);
        QCOMPARE(count(*db.Db(), QStringLiteral("Select Count(*) From GZ_ZTDetail Where ObjID=%1").arg(set)), 14);
        QCOMPARE(scalar(*db.Db(), QStringLiteral("Select Format From GZ_ZTDetail Where ObjID=%1 And Code='SFGZ'").arg(set)).toString(),
                 QStringLiteral("0.00"));
        QCOMPARE(scalar(*db.Db(), QStringLiteral("Select Alignment From GZ_ZTDetail Where ObjID=%1 And Code='EmpMan'").arg(set)).toInt(), 1);
        QCOMPARE(w->ItemGrid().Rows() - w->ItemGrid().FixedRows(), 14);
        // Every wage item names a column of the wage table.
        RecordsetPtr rs = db.Db()->OpenRecordset(QStringLiteral("Select Code From GZ_ZTDetail Where ObjID=%1").arg(set));
        const QStringList columns = db.Db()->TableColumns(QStringLiteral("GZ_GZDetail"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            QVERIFY2(columns.contains(rs->Value(0).toString(), Qt::CaseInsensitive), qPrintable(rs->Value(0).toString()));
    }

    // Through the board's place settings: a room and a hand tag added and priced in the
    // editor show on the board as soon as the settings close.
    void placesShowOnTheBoard_data() { TestDb::AddKinds(); }
    void placesShowOnTheBoard();

    // A rate type set in the editor is what the next opening of the place charges by.
    void rateTypeChargedAtOpening_data() { TestDb::AddKinds(); }
    void rateTypeChargedAtOpening();
};

void TestTypeSetExShipped::placesShowOnTheBoard()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    gSoftID = 27;
    gSoftParm().TableName = QStringLiteral("YL_SP");
    gSoftParm().TableGroup = QStringLiteral("YL_SPGroup");
    gSoftParm().StrGridListIndex = QStringLiteral("0,27");
    InitGridDispFromDB();
    RegisterTypeSetExOpeners();
    WindowFinder main;
    frmHotel board;
    board.show();
    board.findChild<QTabWidget *>()->setCurrentIndex(1);  // the rooms
    QVERIFY(!board.Board(1).FindByCode("888"));

    // A room, from the place settings, in the standard rooms at 168.
    bool edited = false;
    onModal([&edited](dlgTypeSetEx &w) {
        QCOMPARE(w.Def().tableName, QStringLiteral("Hotel"));
        w.SelectGroupRow(rowOf(w.grdLeft, "Name", QStringLiteral("标准间")));
        w.AddItem(true);
        FlexGrid &g = w.ItemGrid();
        const int r = g.Row();  // the new row
        QCOMPARE(cell(g, r, "Code"), QString());
        type(g, r, "Code", "888");
        type(g, r, "Name", "新房");
        type(g, r, "Price", "168");
        type(g, r, "RateType", "1");
        edited = true;
    });
    QVERIFY(board.WinCmdMsg(1176, QStringLiteral("客房设置")));
    QVERIFY(edited);
    QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
    QVERIFY(board.Board(1).FindByCode("101"));
    const clsHotelPtr room = board.Board(1).FindByCode("888");
    QVERIFY(room);
    QCOMPARE(room->Price, 168.0);
    QCOMPARE(room->GroupName, QStringLiteral("标准间"));
    QCOMPARE(scalar(*db.Db(), "Select State From Hotel Where Code='888'").toInt(), 0);
    QCOMPARE(room->State, 0);

    // The standard rooms renamed, and a room numbered like another one: the room is refused
    // when it would be stored, and the board shows the new type name.
    QString codeCell = QStringLiteral("?");
    onModal([&codeCell](dlgTypeSetEx &w) {
        const int group = rowOf(w.grdLeft, "Name", QStringLiteral("标准间"));
        w.SelectGroupRow(group);
        type(w.grdLeft, group, "Name", QStringLiteral("标准房"));
        w.AddItem(true);
        type(w.ItemGrid(), w.ItemGrid().Row(), "Code", "101");
        type(w.ItemGrid(), w.ItemGrid().Row(), "Name", QStringLiteral("新房二"));
        codeCell = cell(w.ItemGrid(), w.ItemGrid().Row(), "ID");
    });
    QVERIFY(board.WinCmdMsg(1176, QStringLiteral("客房设置")));
    QVERIFY(db.msg.Saw(QStringLiteral("要保存的编号已被其他记录使用，本次操作没有保存，请刷新后再试！")));
    // The refused room is not dropped unasked when the window closes.
    QVERIFY(db.msg.LastText().startsWith(QStringLiteral("新增的行还没有")));
    QCOMPARE(codeCell, QString());  // not stored
    QCOMPARE(scalar(*db.Db(), "Select Count(*) From Hotel Where Code='101'").toInt(), 1);
    QCOMPARE(board.Board(1).FindByCode("888")->GroupName, QStringLiteral("标准房"));
    db.msg.Clear();

    // A hand tag, from the main window's hand-tag settings, shows on the board's hand-tag
    // page as soon as the editor closes.
    board.findChild<QTabWidget *>()->setCurrentIndex(0);
    onModal([](dlgTypeSetEx &w) {
        QCOMPARE(w.Def().tableName, QStringLiteral("YL_SP"));
        w.SelectGroupRow(rowOf(w.grdLeft, "Name", QStringLiteral("男宾手牌")));
        w.AddItem(true);
        FlexGrid &g = w.ItemGrid();
        type(g, g.Row(), "Code", "M99");
        type(g, g.Row(), "Name", "M99");
        type(g, g.Row(), "Price", "58");
    });
    TypedListRequest r;
    r.listType = 261;
    r.modal = true;
    QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
    const clsHotelPtr tag = board.Board(0).FindByCode("M99");
    QVERIFY(tag);
    QCOMPARE(tag->Price, 58.0);
    QCOMPARE(tag->GroupName, QStringLiteral("男宾手牌"));
}

void TestTypeSetExShipped::rateTypeChargedAtOpening()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    const QDateTime now(QDate(2024, 3, 10), QTime(15, 0, 0));
    Clock::SetFixed(now);
    gSoftID = 0;
    InitGridDispFromDB();
    {
        auto w = open(31);
        w->SelectGroupRow(rowOf(w->grdLeft, "Name", QStringLiteral("标准间")));
        FlexGrid &g = w->ItemGrid();
        const int r = rowOf(g, "Code", "102");
        QVERIFY(r > 0);
        QVERIFY(type(g, r, "RateType", "1"));
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
    }
    QCOMPARE(scalar(*db.Db(), "Select RateType From Hotel Where Code='102'").toInt(), 1);

    // The next opening of 102 charges by rate type 1.
    auto *order = new dlgOrder;
    auto mode = std::make_shared<HotelOrderMode>();
    HotelModeEnv &env = mode->Env();
    env.ModuleId = 27;
    env.Operator = QStringLiteral("收银员");
    env.Warehouse = QStringLiteral("前台仓");
    env.now = [now] { return now; };
    QMap<QString, QVariant> settings;
    env.readSetting = [&settings](const QString &name, const QVariant &def) { return settings.value(name, def); };
    env.writeSetting = [&settings](const QString &name, const QVariant &v) { settings.insert(name, v); };
    clsHotelPtr place = GetHotelByCode(*db.Db(), "102", QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    QVERIFY(place);
    QVERIFY(mode->InitEx(*order, place, GetHotelOrderType(1162, place->IsHotel, 27)));
    order->Logic().SetMsgID(1162);
    mode->OpenFollowUp = [](const clsHotelPtr &, int) {};
    mode->ReloadBoard = [] {};
    order->LoadWindow();
    order->show();
    if (auto *relOper = order->findChild<QCheckBox *>("chkRelOper"))
        relOper->setChecked(false);
    order->Button("OK");
    delete order;
    const QString bill = scalar(*db.Db(), "Select BillCode From Hotel Where Code='102'").toString();
    QVERIFY(!bill.isEmpty());
    QCOMPARE(scalar(*db.Db(), "Select RateType From Hotel_BKKD Where BillCode=?", {bill}).toInt(), 1);
    QCOMPARE(scalar(*db.Db(), "Select RateType From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill}).toInt(), 1);
}

SPADESK_TEST_MAIN(TestTypeSetExShipped)
} // namespace tst_typesetex_shipped
#include "tst_typesetex_shipped.moc"

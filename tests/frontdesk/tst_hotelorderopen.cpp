// The bill window's front-desk mode as a place is opened: what each command prepares (codes,
// dates, prices, the boxes shown and their stored defaults), an opening carried out through
// the window on both engines (one place or several from the tree, the prices stored, a
// member's card, a failed write that keeps the window as typed), and the board that opens
// the window and keeps its place chosen after it.

#include "ControlItems.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "frmHotel.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlHotelWrite.h"
#include "mdlOrderTotals.h"
#include "mdlSoftParm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace tst_hotelorderopen
{
using namespace FdTest;
using namespace OrderModeTest;

// The bath module with the rooms on the board's first page, whose commands open the bill
// window as the program does.
void BoardOpensBillWindows()
{
    gSoftID = 27;
    gSoftParm().TableName = QStringLiteral("Hotel");
    gSoftParm().TableGroup = QStringLiteral("Hotel_Group");
    gFrontDeskServices().OpenBill = [](const clsHotelPtr &place, int orderType, int msgId) {
        return OpenHotelOrder(place, orderType, msgId);
    };
}

class TestHotelOrderOpen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        setUp();
    }

    // What a command prepares: work's defaults and what the window shows. Place fields set
    // on the object handed in; expected work fields and view properties.
    void prepare_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("orderList");
        QTest::addColumn<QVariantMap>("place");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QVariantMap>("work");
        QTest::addColumn<QVariantMap>("view");
        const QVariantMap room{{"Code", "101"}, {"IsHotel", 1}, {"PriceDay", 168}, {"PriceHour", 30}, {"PriceYJ", 200},
                               {"GroupName", "标准间"}};
        auto with = [](QVariantMap m, const QVariantMap &more) {
            for (auto it = more.begin(); it != more.end(); ++it)
                m.insert(it.key(), it.value());
            return m;
        };
        struct Case
        {
            const char *name;
            int command, module, orderList;
            QVariantMap place, settings, work, view;
        };
        const QList<Case> cases = {
            // An opening shows the code its guest bill is stored under: the place's and the time.
            {"open reserved place takes table prices", 1162, 27, 2102,
             with(room, {{"State", 2}, {"PriceYJ", 1}, {"PriceDay", 2}}), {},
             {{"PriceYJ", 200}, {"PriceDay", 168}, {"YJMoney", 200}, {"OriginPrice", 30}, {"Price", 30},
              {"BillCode", "101240310150000"},
              {"EndDate", "2024-03-11 15:00:00"}, {"BillMan", "收银员"}},
             {{"LineKind", 3}, {"RelOperVisible", true}, {"RelOperChecked", true}, {"PrintOrderVisible", true}}},
            {"open day room on module 21", 1162, 21, 2102, room, {},
             {{"OriginPrice", 168}, {"Price", 168}, {"YZDays", 1}, {"YJMoney", 200}, {"Agio", 1},
              {"YDLKDate", "2024-03-11 15:00:00"}},
             {{"RelOperVisible", false}, {"PrintOrderVisible", true}, {"PlaceWord", "房间"}, {"PlaceTable", "Hotel"}}},
            {"open hourly room on module 21", 1162, 21, 2102, with(room, {{"HourJF", 1}}), {},
             {{"OriginPrice", 30}}, {}},
            {"open table on module 22, follow-up stored off", 1162, 22, 2102,
             with(room, {{"IsHotel", 0}}), {{"chkRelOper1162", 0}, {"dlgOrderchkPrintOrder2102", 1}},
             {{"OriginPrice", 30}},
             {{"RelOperVisible", true}, {"RelOperChecked", false}, {"PrintOrderChecked", true}, {"PlaceWord", "餐桌"},
              {"PlaceTable", "ZQ_Table"}}},
            {"open hand tag on module 26", 1162, 26, 2602, with(room, {{"IsHotel", 0}, {"Code", "A01"}}), {},
             {}, {{"RelOperChecked", true}, {"PlaceWord", "手牌"}, {"PlaceTable", "YL_SP"}, {"FlagCaption", "手牌号：A01"}}},
            {"reserve on module 21 holds 1.2 days", 1163, 21, 2101, room, {},
             {{"RemainTimes", "2024-03-11 19:48:00"}, {"BeginDate", "2024-03-11 15:00:00"},
              {"EndDate", "2024-03-12 15:00:00"}, {"CusCount", 1}, {"BillCode", "NEW"}},
             {{"LineKind", 3}}},
            {"reserve a reserved place again starts without the earlier guest", 1163, 21, 2101,
             with(room, {{"State", 2}, {"BillCode", "YD-OLD"}, {"Customer", "王五"}, {"CorpName", "甲公司"},
                         {"Tel", "139"}, {"IDNumber", "110"}, {"CusCount", 4}}),
             {},
             {{"BillCode", "NEW"}, {"Customer", ""}, {"CorpName", ""}, {"Tel", ""}, {"IDNumber", ""}, {"CusCount", 1}},
             {{"LineKind", 3}}},
            {"reserve hand tag on module 26 as a room, held 0.02 day past arrival, to the minute", 1163, 26, 2601, with(room, {{"IsHotel", 0}}), {},
             {{"RemainTimes", "2024-03-11 15:28:00"}, {"IsHotel", 1}},
             {{"PlaceWord", "房间"}, {"PlaceTable", "Hotel"}, {"RoomFlag", 1}}},
            {"edited reservation keeps code and dates", 1163, 21, 2101,
             with(room, {{"FlagF", 3}, {"BillCode", "YD-OLD"}, {"BeginDate", "2024-04-01 10:00:00"}}), {},
             {{"BillCode", "YD-OLD"}, {"BeginDate", "2024-04-01 10:00:00"}}, {}},
            {"deposit takes a code of the deposit table", 1165, 27, 2104,
             with(room, {{"BillCode", "KD1"}, {"YJMoney", 50}, {"TotalPrice", 80}}), {},
             {{"BillCode", "NEW"}, {"YJMoney", 0}, {"TotalPrice", 0}, {"XZDays", 0}}, {{"CodeTable", "Hotel_YJGL"}}},
            {"change room shows the tip for rooms", 1171, 27, 2110, room, {}, {},
             {{"TipVisible", true}, {"FlagCaption", "原房间号：101类型：标准间"}}},
            {"change hand tag has no tip", 1171, 26, 2610, with(room, {{"IsHotel", 0}}), {}, {}, {{"TipVisible", false}}},
            {"a command of no steps gets the common ones", 1170, 27, 2102, room, {}, {{"BillMan", "收银员"}},
             {{"LineKind", 1}, {"FlagCaption", "房间号：101"}, {"RelOperVisible", false}}},
        };
        for (int kind : {0, 1})
            for (const Case &c : cases)
                QTest::addRow("%s %s", kind ? "postgres" : "sqlite", c.name)
                    << kind << c.command << c.module << c.orderList << c.place << c.settings << c.work << c.view;
    }
    void prepare()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(int, module);
        QFETCH(int, orderList);
        QFETCH(QVariantMap, place);
        QFETCH(QVariantMap, settings);
        QFETCH(QVariantMap, work);
        QFETCH(QVariantMap, view);
        TESTDB_OPEN(env, kind);
        setUp();
        HotelBillType type;
        QVERIFY(ReadHotelBillType(orderList, type));
        clsHotel board;
        for (auto it = place.begin(); it != place.end(); ++it)
            QVERIFY(board.SetValue(it.key(), it.value()));
        clsHotel w = *board.Clone();
        w.State = board.State;
        HotelModeEnv e;
        e.ModuleId = module;
        e.Operator = QStringLiteral("收银员");
        e.db = env.Db().get();
        e.now = [] { return kNow; };
        e.readSetting = [&](const QString &name, const QVariant &def) { return settings.value(name, def); };
        QString codeTable;
        e.newCode = [&](const QString &table, const QString &, const QString &, const QString &, const QString &,
                        const QString &) {
            codeTable = table;
            return QStringLiteral("NEW");
        };
        int roomFlag = board.IsHotel;
        HotelModeView v;
        QString error;
        QVERIFY2(HotelModePrep::Prepare(command, type, w, roomFlag, e, v, &error), qPrintable(error));
        for (auto it = work.begin(); it != work.end(); ++it)
            QCOMPARE(Vb::CStr(w.Value(it.key())), Vb::CStr(it.value()));
        const QVariantMap got{{"LineKind", v.LineKind},
                              {"RelOperVisible", v.RelOperVisible},
                              {"RelOperChecked", v.RelOperChecked},
                              {"PrintOrderVisible", v.PrintOrderVisible},
                              {"PrintOrderChecked", v.PrintOrderChecked},
                              {"PlaceWord", v.PlaceWord},
                              {"PlaceTable", v.PlaceTable},
                              {"FlagCaption", v.FlagCaption},
                              {"TipVisible", !v.TipText.isEmpty()},
                              {"RoomFlag", roomFlag},
                              {"CodeTable", codeTable}};
        for (auto it = view.begin(); it != view.end(); ++it)
            QCOMPARE(got.value(it.key()).toString(), it.value().toString());
        // The board's object is never the one prepared.
        QCOMPARE(board.BillCode, place.value("BillCode").toString());
    }

    // Paid and change when the window opens: what is due, or nothing due and the overpaid
    // part back.
    void paidDefaults_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("change");
        QTest::newRow("due") << 100.0 << 30.0 << 70.0 << 0.0;
        QTest::newRow("overpaid") << 20.0 << 50.0 << 0.0 << 30.0;
    }
    void paidDefaults()
    {
        QFETCH(double, total);
        QFETCH(double, deposit);
        QFETCH(double, paid);
        QFETCH(double, change);
        clsHotel h;
        h.TotalPrice = total;
        h.YJMoney = deposit;
        HotelModePrep::PaidDefaults(h);
        QCOMPARE(h.BKZFMoney, paid);
        QCOMPARE(h.ZLMoney, change);
    }

    // Opening a room through the window: the place taken, the guest bill written with what
    // was typed; the follow-up box is the cashier's choice and is kept.
    void openThroughWindow_data() { TestDb::AddKinds(); }
    void openThroughWindow()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        auto *relOper = m.w->findChild<QCheckBox *>("chkRelOper");
        QVERIFY(relOper && relOper->isVisible() && relOper->isChecked());
        QCOMPARE(relOper->text(), QStringLiteral("开单后立即增加消费"));
        QVERIFY(m.w->findChild<QCheckBox *>("chkPrintOrder")->isVisible());
        QCOMPARE(m.w->FlagLabel()->text(), QStringLiteral("房间号：101"));
        QVERIFY(m.w->windowTitle().contains(QStringLiteral("F8确定")));
        FlexGrid &g = m.w->LineGrid();
        QCOMPARE(g.Rows() - g.FixedRows(), 1);
        QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex("Code")), QStringLiteral("101"));

        m.SetField("Customer", QStringLiteral("张三"));
        relOper->setChecked(false);
        const QString shown = m.Field("BillCode");
        QVERIFY(shown.startsWith(QStringLiteral("101")));
        // Printed after OK: the new guest bill through its bill type's template.
        m.w->findChild<QCheckBox *>("chkPrintOrder")->setChecked(true);
        gRun().DftPathRpt = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral("../bin/Report"));
        QStringList printed;
        gFormServices().PrintRecord = [&printed](QWidget *, const QString &path, Recordset &main, Recordset &,
                                                 const QMap<QString, QString> &, int, int) {
            printed << QFileInfo(path).fileName() + QLatin1Char(':') + Vb::CStr(main.Value(QStringLiteral("BillCode")));
            return true;
        };
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(printed, QStringList{QStringLiteral("宾客账单.tab:") + shown});
        QCOMPARE(m.w->Logic().mRet, 1);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 1);
        const QString bill = Scalar(db, "Select BillCode From Hotel Where Code='101'").toString();
        // The guest bill is stored under the code the window showed.
        QCOMPARE(bill, shown);
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("张三"));
        QCOMPARE(Scalar(db, "Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("正在消费"));
        QCOMPARE(m.reloads, 1);
        QVERIFY(m.followUps.isEmpty());
        QCOMPARE(m.settings.value("chkRelOper1162").toInt(), 0);

        // Ticked: the add-consumption window follows.
        ModeWindow n;
        n.settings = m.settings;
        QVERIFY(n.Open(StoredPlace(db, "102"), 1162));
        QVERIFY(!n.w->findChild<QCheckBox *>("chkRelOper")->isChecked());
        n.w->findChild<QCheckBox *>("chkRelOper")->setChecked(true);
        n.w->Button("OK");
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 1);
        QTRY_COMPARE(n.followUps, QList<int>{1164});
    }

    // Opening two places together: the open window's place tree offers the free places, a
    // second one double-clicked joins the bill as a row (a place chosen twice is refused), the
    // discount typed into its row is what its room line stores (and is logged), the code cell stays read-only
    // and a price that is no number is refused; one OK opens both, the second linked to the first.
    void openSeveralPlacesFromTree_data() { TestDb::AddKinds(); }
    void openSeveralPlacesFromTree()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        OrderNavPane *pane = m.w->NavPane();
        QVERIFY(pane && pane->isVisibleTo(m.w));
        TreeCtl &tree = pane->Tree();
        QVERIFY(ChooseInTree(tree, "102"));
        FlexGrid &g = m.w->LineGrid();
        QCOMPARE(ListedCodes(g), QStringList({"101", "102"}));
        emit tree.DblClick();
        QCOMPARE(msgs.LastText(), QStringLiteral("该房间已经选择！"));
        QCOMPARE(ListedCodes(g), QStringList({"101", "102"}));

        // The rows are places: Insert adds no empty line among them.
        m.w->LineView()->setFocus();
        QTest::keyClick(m.w->LineView(), Qt::Key_Insert);
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        const int row = g.Rows() - 1;
        QCOMPARE(g.TextMatrix(row, g.ColIndex("Code")), QStringLiteral("102"));
        QVERIFY(!g.BeginEdit(row, g.ColIndex("Code")));
        QVERIFY(g.BeginEdit(row, g.ColIndex("Price")));
        g.SetEditText(QStringLiteral("12x"));
        QVERIFY(!g.CommitEdit());
        QVERIFY(msgs.LastText().contains(QStringLiteral("房价")));
        g.CancelEdit();
        const double listPrice = Vb::Val(g.TextMatrix(row, g.ColIndex("OriginPrice")));
        QVERIFY(listPrice > 0);
        QVERIFY(g.BeginEdit(row, g.ColIndex("Agio")));
        g.SetEditText(QStringLiteral("0.5"));
        QVERIFY(g.CommitEdit());
        QCOMPARE(Vb::Val(g.TextMatrix(row, g.ColIndex("Price"))), listPrice / 2);

        if (auto *relOper = m.w->findChild<QCheckBox *>("chkRelOper"))
            relOper->setChecked(false);
        msgs.Clear();
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='102'"),
                 Scalar(db, "Select ID From Hotel Where Code='101'"));
        const QString bill = Scalar(db, "Select BillCode From Hotel Where Code='102'").toString();
        QVERIFY(!bill.isEmpty());
        QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill}).toDouble(), 0.5);
        // The discount given is logged with the opening, on the bill it opened.
        QCOMPARE(Scalar(db, "Select Count(*) From Sys_Log Where Action='折扣'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Operation From Sys_Log Where Action='折扣' And BillCode=?", {bill}).toString(),
                 QStringLiteral("折扣102 折扣0.5 原折扣1（授权人：收银员）"));
        QCOMPARE(Scalar(db, "Select Price From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill}).toDouble(), listPrice / 2);
    }

    // A deposit typed at an opening goes to the bill of the place it was typed for, however
    // the place was chosen: on the board, double-clicked in the window's tree, or chosen there
    // and moved in with ">>" while the board had none chosen. The bill and its one deposit row
    // store it, and the chained 增加消费 shows that bill and saves.
    void openDepositByEveryWay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("way");
        for (int k : {0, 1})
            for (const char *way : {"board", "tree", "list"})
                QTest::addRow("%s %s", k ? "postgres" : "sqlite", way) << k << QString::fromLatin1(way);
    }
    void openDepositByEveryWay()
    {
        QFETCH(QString, way);
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        clsHotelPtr board = std::make_shared<clsHotel>();
        if (way == QLatin1String("board")) {
            board = GetHotelByCode(db, QStringLiteral("B01"), QStringLiteral("v_YL_SP"), QStringLiteral("Code"));
            QVERIFY(board);
        }
        ModeWindow m;
        QVERIFY(m.Open(board, 1162));
        if (way != QLatin1String("board")) {
            TreeCtl &tree = m.w->NavPane()->Tree();
            const bool list = way == QLatin1String("list");
            QVERIFY(ChooseInTree(tree, "B01", !list));
            if (list) {
                // Chosen, then moved in: a second move of the same place is refused.
                auto *move = m.w->NavPane()->findChild<QPushButton *>("cmdSelect0");
                QVERIFY(move && move->isVisible());
                move->click();
                QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
                move->click();
                QCOMPARE(msgs.LastText(), QStringLiteral("该手牌已经选择！"));
                msgs.Clear();
            }
        }
        QCOMPARE(ListedCodes(m.w->LineGrid()), QStringList{"B01"});
        QCOMPARE(m.w->FlagLabel()->text(), QStringLiteral("手牌号：B01"));
        const QString shown = m.Field("BillCode");
        m.SetField("YJMoney", "100");
        m.w->findChild<QCheckBox *>("chkRelOper")->setChecked(true);
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString bill = Scalar(db, "Select BillCode From YL_SP Where Code='B01'").toString();
        QCOMPARE(bill, shown);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), 100.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where RelBillCode=?", {bill}).toInt(), 1);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_YJGL Where RelBillCode=?", {bill}).toDouble(), 100.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL").toInt(), 1);

        QTRY_COMPARE(m.followUps, QList<int>{1164});
        ModeWindow n;
        QVERIFY(n.Open(m.followUpPlace, 1164));
        QCOMPARE(n.Field("BillCode"), bill);
        QCOMPARE(Vb::Val(n.Field("YJMoney")), 100.0);
        n.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        n.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), 100.0);
    }

    // The board's tag moved back out of the opening with "<<" and another chosen in the
    // tree: the other is opened with the deposit, the board's stays free.
    void openBoardPlaceMovedOut_data() { TestDb::AddKinds(); }
    void openBoardPlaceMovedOut()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(GetHotelByCode(db, QStringLiteral("B01"), QStringLiteral("v_YL_SP"), QStringLiteral("Code")), 1162));
        QVERIFY(ChooseInTree(m.w->NavPane()->Tree(), "B02"));
        FlexGrid &g = m.w->LineGrid();
        QCOMPARE(ListedCodes(g), QStringList({"B01", "B02"}));
        g.SetRow(g.FixedRows());
        g.SetRowSel(g.FixedRows());
        m.w->NavPane()->findChild<QPushButton *>("cmdSelect1")->click();
        QCOMPARE(ListedCodes(g), QStringList{"B02"});
        m.SetField("YJMoney", "100");
        m.w->findChild<QCheckBox *>("chkRelOper")->setChecked(true);
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select State From YL_SP Where Code='B01'").toInt(), 0);
        const QString bill = Scalar(db, "Select BillCode From YL_SP Where Code='B02'").toString();
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), 100.0);
        QCOMPARE(Scalar(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {bill}).toDouble(), 100.0);
        QTRY_COMPARE(m.followUps, QList<int>{1164});
        QCOMPARE(m.followUpPlace->Code, QStringLiteral("B02"));
        QCOMPARE(m.followUpPlace->BillCode, bill);
    }

    // An opening from the board stores the place as its row shows it: its own day price
    // unless it is charged by the hour, its own discount and its own rate type, whatever the
    // board (module) it was opened on.
    void openStoresPlacePrices_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<double>("originPrice");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("rateType");
        for (int k : {0, 1}) {
            const char *e = k == 0 ? "sqlite " : "postgres ";
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow(QByteArray(e).append(name).constData()); };
            row("day room on a hand-tag board") << k << "101" << 27 << "" << "主房间费" << 168.0 << 168.0 << 0;
            row("day room on the rooms board") << k << "101" << 21 << "" << "主房间费" << 168.0 << 168.0 << 0;
            row("hourly room with its rate type") << k << "403" << 27 << "" << "钟点房" << 40.0 << 40.0 << 1;
            row("day room charged by a rate type")
                << k << "102" << 27 << "Update Hotel Set RateType=1 Where Code='102'" << "主房间费" << 168.0 << 168.0 << 1;
            row("room with a discount of its own")
                << k << "201" << 27 << "Update Hotel Set Agio=0.5 Where Code='201'" << "主房间费" << 388.0 << 194.0 << 0;
            // A hand tag is charged the price its window shows, by the day rule as a room;
            // a tag without a price adds no line.
            row("hand tag with a price")
                << k << "A01" << 27 << "Update YL_SP Set PriceDay=38 Where Code='A01'" << "主房间费" << 38.0
                << 38.0 << 0;
            row("hand tag by the hour")
                << k << "A02" << 27 << "Update YL_SP Set PriceHour=20, HourJF=1 Where Code='A02'" << "钟点房" << 20.0
                << 20.0 << 0;
            row("hand tag without a price") << k << "A03" << 27 << "" << "" << 0.0 << 0.0 << 0;
        }
    }
    void openStoresPlacePrices()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(QString, code);
        QFETCH(int, module);
        QFETCH(QString, setUp);
        QFETCH(double, originPrice);
        QFETCH(double, price);
        QFETCH(int, rateType);
        DbAdo &db = *env.Db();
        if (!setUp.isEmpty())
            QVERIFY(db.ExecuteSql(setUp));
        RecordingMsgService msgs;
        ModeWindow m;
        const bool tag = code.startsWith(QLatin1Char('A'));
        const clsHotelPtr place = tag ? GetHotelByCode(db, code, QStringLiteral("v_YL_SP"), QStringLiteral("Code")) : StoredPlace(db, code);
        QVERIFY(place);
        if (tag)
            place->IsHotel = 0;
        QVERIFY(m.Open(place, 1162, module));
        FlexGrid &g = m.w->LineGrid();
        QCOMPARE(g.Rows() - g.FixedRows(), 1);
        QCOMPARE(Vb::Val(g.TextMatrix(g.FixedRows(), g.ColIndex("Price"))), price);
        QCOMPARE(Vb::Val(g.TextMatrix(g.FixedRows(), g.ColIndex("RateType"))), double(rateType));
        if (auto *relOper = m.w->findChild<QCheckBox *>("chkRelOper"))
            relOper->setChecked(false);
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString bill =
            Scalar(db, tag ? "Select BillCode From YL_SP Where Code=?" : "Select BillCode From Hotel Where Code=?", {code}).toString();
        QVERIFY(!bill.isEmpty());
        RecordsetPtr b = db.OpenRecordsetParams("Select OriginPrice, Price, RateType From Hotel_BKKD Where BillCode=?", {bill});
        QVERIFY(b && !b->Eof());
        QCOMPARE(b->Fields(0).Value().toDouble(), originPrice);
        QCOMPARE(b->Fields(1).Value().toDouble(), price);
        QCOMPARE(b->Fields(2).Value().toInt(), rateType);
        RecordsetPtr l = db.OpenRecordsetParams("Select CLName, RateType, Agio, SumP From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill});
        QVERIFY(l);
        QFETCH(QString, lineName);
        if (lineName.isEmpty()) {
            QVERIFY(l->Eof());
            QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), 0.0);
            return;
        }
        QVERIFY(!l->Eof());
        QCOMPARE(l->Fields(0).Text(), lineName);
        QCOMPARE(l->Fields(1).Value().toInt(), rateType);
        QCOMPARE(l->Fields(2).Value().toDouble(), price / originPrice);
        // The price is charged: the bill's total holds it from the opening on.
        if (tag) {
            QCOMPARE(l->Fields(3).Value().toDouble(), price);
            QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), price);
        }
    }

    // A member card number typed in the header (Enter) makes the member the guest of the
    // place; the header goes on showing the place, and the opening stores the member.
    void memberCardFillsGuest_data() { TestDb::AddKinds(); }
    void memberCardFillsGuest()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag, MemGrade, YHAgio) "
                              "Values (1, '12345', '会员甲', 100, '可用', '金卡会员', 0.8)"));
        // A top-up recomputes the member's totals: the grade given by hand stays.
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 100, 10)"));
        QVERIFY(UpdateMemberTotals(QStringLiteral("mem_pay"), 1, db));
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        const QString bill = m.Field("BillCode");
        ControlItem *card = m.w->Header().Items().GetItem("customercode");
        QVERIFY(card && card->txtBox);
        QTest::keyClicks(card->txtBox, "12345");
        QTest::keyClick(card->txtBox, Qt::Key_Return);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(m.Field("Customer"), QStringLiteral("会员甲"));
        // The guest's grade is the member's own, and so is the discount the place takes.
        QCOMPARE(m.Field("CusGrade"), QStringLiteral("金卡会员"));
        QCOMPARE(m.Field("Code"), QStringLiteral("101"));
        QCOMPARE(m.Field("BillCode"), bill);
        QCOMPARE(m.w->FlagLabel()->text(), QStringLiteral("房间号：101"));
        m.w->findChild<QCheckBox *>("chkRelOper")->setChecked(false);
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString stored = Scalar(db, "Select BillCode From Hotel Where Code='101'").toString();
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_BKKD Where BillCode=?", {stored}).toString(), QStringLiteral("12345"));
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {stored}).toString(), QStringLiteral("会员甲"));
        QCOMPARE(Scalar(db, "Select CusGrade From Hotel_BKKD Where BillCode=?", {stored}).toString(), QStringLiteral("金卡会员"));
        QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where BillCode=? And IsRoom=1", {stored}).toDouble(), 0.8);
    }

    // A member card number typed in the header and not entered, the focus still there at OK:
    // read as Enter reads it. Its discount changes the place's, so nothing is opened until
    // the user has seen it, and the next OK opens the place for the member; an unknown
    // number is refused and opens nothing.
    void memberCardTypedNotEntered_data()
    {
        AddTypedCardRows(QStringLiteral("会员卡已变更，折扣和金额已重新计算，请核对后再保存！"));
    }
    void memberCardTypedNotEntered()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag, MemGrade, YHAgio) "
                              "Values (1, '12345', '会员甲', 100, '可用', '金卡会员', 0.8)"));
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        m.w->findChild<QCheckBox *>("chkRelOper")->setChecked(false);
        ControlItem *card = m.w->Header().Items().GetItem("customercode");
        QVERIFY(card && card->txtBox);
        QVERIFY(TypeLeavingFocus(m.w, card->txtBox, typed));
        m.w->Button("OK");
        QCOMPARE(msgs.LastText(), refusal);
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), 0);
        if (typed == QLatin1String("99999"))
            return;
        QCOMPARE(m.Field("Customer"), QStringLiteral("会员甲"));
        msgs.Clear();
        m.w->Button("OK");
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_BKKD").toString(), QStringLiteral("12345"));
        QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where IsRoom=1").toDouble(), 0.8);
    }

    // A write that fails (another till took the place meanwhile) keeps the window open with
    // what was typed, and nothing is written. The place is a hand tag of the hand-tag table.
    void failedWriteKeepsWindow_data() { TestDb::AddKinds(); }
    void failedWriteKeepsWindow()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        clsHotelPtr tag = GetHotelByCode(db, QStringLiteral("A01"), QStringLiteral("v_YL_SP"), QStringLiteral("Code"));
        QVERIFY(tag);
        QCOMPARE(tag->IsHotel, 0);
        QVERIFY(m.Open(tag, 1162));
        QCOMPARE(m.w->FlagLabel()->text(), QStringLiteral("手牌号：A01"));
        m.SetField("Customer", QStringLiteral("李四"));
        {
            // The other till.
            clsHotel board = *tag, work = *tag;
            HotelPlaceRow r;
            r.Code = board.Code;
            r.Name = board.name;
            r.GroupName = board.GroupName;
            HotelWriteContext ctx;
            ctx.ModuleId = 26;
            ctx.BillMan = QStringLiteral("收银员");
            ctx.PlaceTable = QStringLiteral("YL_SP");
            QString error;
            QVERIFY2(HotelOpen(db, work, board, {r}, ctx, nullptr, &error), qPrintable(error));
        }
        const int bills = Scalar(db, "Select Count(*) From Hotel_BKKD").toInt();
        m.w->Button("OK");
        QVERIFY2(msgs.LastText().contains(QStringLiteral("A01")), qPrintable(msgs.LastText()));
        QVERIFY(m.w->isVisible());
        QCOMPARE(m.w->Logic().mRet, 2);
        QCOMPARE(m.Field("Customer"), QStringLiteral("李四"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), bills);
        QCOMPARE(m.reloads, 0);
    }

    // The board's commands open the window in front-desk mode, one bill window at a time;
    // expenses too; settling without its part says so and opens nothing.
    void opener()
    {
        TESTDB_OPEN(env, TestDb::Local);
        setUp();
        Layouts();
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        Workspace main;
        BoardOpensBillWindows();
        QVERIFY(OpenHotelOrder(StoredPlace(db, "101"), 2102, 1162).Ok());
        QVERIFY(OpenHotelOrder(StoredPlace(db, "102"), 2102, 1162).Ok());
        QList<dlgOrder *> open = Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("Code").toString(), QStringLiteral("102"));

        QVERIFY(OpenHotelOrder(StoredPlace(db, "101"), 2105, 1166).Ok());
        QVERIFY(msgs.LastText().contains(QStringLiteral("结账功能暂不可用")));
        QCOMPARE(Workspace::BillWindows(), open);

        frmHotel board;
        QVERIFY(board.FindPlace("301"));
        QVERIFY(board.WinCmdMsg(1194));
        open = Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->Command(), 1194);
        QCOMPARE(open[0]->Logic().mbHotel, true);
        for (dlgOrder *w : open)
            delete w;
    }

    // A bill window closing reloads the board; the place the cashier chose stays selected
    // on its tile, so the next command (宾客结账) acts on it without another click.
    void boardKeepsThePlaceAfterTheBillWindow_data() { TestDb::AddKinds(); }
    void boardKeepsThePlaceAfterTheBillWindow()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        Workspace main;
        BoardOpensBillWindows();
        QVERIFY(!OpenPlace(db, "102").isEmpty());
        frmHotel board;
        board.show();
        QVERIFY(board.FindPlace("102"));
        const int row = board.TileGrid(0)->Row(), col = board.TileGrid(0)->Col();
        QVERIFY(board.WinCmdMsg(1164));
        QList<dlgOrder *> open = Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QPointer<dlgOrder> bill = open[0];
        bill->LineEntry()->Lines().InsertMtl(Drink(), true);
        bill->Button("OK");
        QVERIFY2(!bill || !bill->isVisible(), qPrintable(msgs.LastText()));
        delete bill.data();

        QCOMPARE(board.TileGrid(0)->Row(), row);
        QCOMPARE(board.TileGrid(0)->Col(), col);
        QVERIFY(board.CurrentHotel());
        QCOMPARE(board.CurrentHotel()->Code, QStringLiteral("102"));
        QList<QPair<QString, int>> asked;
        gFrontDeskServices().OpenBill = [&asked](const clsHotelPtr &place, int, int msgId) {
            asked.append({place->Code, msgId});
            return OpenResult{};
        };
        msgs.Clear();
        QVERIFY(board.WinCmdMsg(1166));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(asked, (QList<QPair<QString, int>>{{QStringLiteral("102"), 1166}}));

        // A place gone from the board (taken out in the settings) leaves nothing selected:
        // tile and details agree, and the command asks for a place.
        QVERIFY(db.ExecuteSql("Delete From Hotel Where Code='102'"));
        board.LoadMainRs();
        QVERIFY(!board.CurrentHotel());
        QCOMPARE(board.TileGrid(0)->Row(), -1);
        QVERIFY2(!board.StatusText().contains(QStringLiteral("102")), qPrintable(board.StatusText()));
        msgs.Clear();
        QVERIFY(board.WinCmdMsg(1166));
        QCOMPARE(msgs.LastText(), QStringLiteral("请选择结账的房间号！"));
        QCOMPARE(asked.size(), 1);
    }
};

SPADESK_TEST_MAIN(TestHotelOrderOpen)
} // namespace tst_hotelorderopen
#include "tst_hotelorderopen.moc"

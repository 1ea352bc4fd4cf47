// The bill window's front-desk mode: what each command prepares (codes, dates, prices, the
// boxes shown and their stored defaults), and commands carried out through the window on
// both engines (open, add consumption, deposit, merge, change of room), a failed write that
// keeps the window as typed, and the settle part's seam.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "OrderNavPane.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "FakeMainWindow.h"
#include "FormHosts.h"
#include "clsPerm.h"
#include "clsPrint.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "FrontdeskMoneyTest.h"
#include "FrontdeskNavPickers.h"
#include "GoodsLibrary.h"
#include "OrderHotelMode.h"
#include "HotelOrderMode.h"
#include "HotelSettleSeam.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlHotel.h"
#include "mdlHotelMove.h"
#include "mdlHotelUpkeep.h"
#include "mdlHotelWrite.h"
#include "mdlOrderTotals.h"
#include "frmHotel.h"
#include "mdlHotelCmd.h"
#include "mdlSoftParm.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <malloc.h>

namespace
{
using namespace FdTest;

const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0, 0));

// A window in front-desk mode on a place of the test account set, with the settings the
// test gives and the follow-up commands it asks for recorded.
struct ModeWindow
{
    QPointer<dlgOrder> w;
    std::shared_ptr<HotelOrderMode> mode;
    QMap<QString, QVariant> settings;
    QList<int> followUps;
    int reloads = 0;
    QDateTime now = kNow;  // the window's clock

    bool Open(const clsHotelPtr &place, int msgId, int module = 27)
    {
        w = new dlgOrder;
        mode = std::make_shared<HotelOrderMode>();
        HotelModeEnv &env = mode->Env();
        env.ModuleId = module;
        env.Operator = QStringLiteral("收银员");
        env.Warehouse = QStringLiteral("前台仓");
        env.now = [this] { return now; };
        env.readSetting = [this](const QString &name, const QVariant &def) { return settings.value(name, def); };
        env.writeSetting = [this](const QString &name, const QVariant &v) { settings.insert(name, v); };
        if (!mode->InitEx(*w, place, GetHotelOrderType(msgId, place->IsHotel, module)))
            return false;
        w->Logic().SetMsgID(msgId);
        mode->OpenFollowUp = [this](const clsHotelPtr &, int id) { followUps << id; };
        mode->ReloadBoard = [this] { ++reloads; };
        w->LoadWindow();
        w->show();
        return true;
    }
    ~ModeWindow() { delete w.data(); }

    void SetField(const QString &field, const QString &text)
    {
        ControlItem *c = w->Header().Items().GetItem(field);
        QVERIFY2(c, qPrintable(field));
        c->SetText(text);
    }
    QString Field(const QString &field) const
    {
        ControlItem *c = w->Header().Items().GetItem(field);
        return c ? c->Text() : QString();
    }
};

clsHotelPtr StoredPlace(DbAdo &db, const QString &code, int isHotel = 1)
{
    clsHotelPtr h = GetHotelByCode(db, code, QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    if (h)
        h->IsHotel = isHotel;
    return h;
}

// Two cokes at 5 (the price a new line takes).
clsMtlPtr Drink()
{
    auto drink = clsMtl::New();
    drink->Code = QStringLiteral("Y01");
    drink->name = QStringLiteral("可乐");
    drink->SetAmount(2);
    drink->SetAgio(1);
    drink->SalePrice = drink->CostPrice = 5;
    return drink;
}

// The codes of a grid's rows as shown (hidden rows left out), sorted.
QStringList ListedCodes(const FlexGrid &g)
{
    QStringList codes;
    const int col = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); col >= 0 && r < g.Rows(); ++r)
        if (!g.RowHidden(r) && !g.TextMatrix(r, col).isEmpty())
            codes << g.TextMatrix(r, col);
    codes.sort();
    return codes;
}

// The grid row of the line of that goods code; -1 when none.
int RowOfLine(OrderLines &lines, const FlexGrid &g, const char *code)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr l = lines.LineAt(r); l && l->Code == QLatin1String(code))
            return r;
    return -1;
}

// Opens every group of the place tree and double-clicks the place of that code; false when
// the tree does not offer it.
bool ChooseInTree(TreeCtl &tree, const QString &code)
{
    for (int i = 1; i <= tree.Nodes().Count(); ++i)
        if (tree.Nodes().Item(i)->Key().endsWith(QLatin1Char('K')))
            tree.Nodes().Item(i)->SetExpanded(true);
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        const TreeNodePtr node = tree.Nodes().Item(i);
        if (node->Key().endsWith(QLatin1Char('C')) && node->Tag().toString() == code) {
            tree.SetSelectedItem(node);
            emit tree.DblClick();
            return true;
        }
    }
    return false;
}

// Selects the rows of those codes and presses a move button (0 ">>", 1 "<<").
void MoveRows(FlexGrid &g, OrderNavPane *pane, int button, const QStringList &codes)
{
    const int col = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, codes.contains(g.TextMatrix(r, col)));
    pane->MoveButton(button)->click();
}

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

void Layouts()
{
    gSoftID = 0;
    InitGridDispFromDB();
}
}  // namespace

// A window test on the engine of the row: the account set, the run reset, the grid layouts.
#define WINDOW_TEST_OPEN(env)  \
    QFETCH(int, kind);         \
    TESTDB_OPEN(env, kind);    \
    setUp();                   \
    Layouts()

// A stand-in for the reservation manager: its reload rebuilds its rows as new widgets.
class ReloadingManager : public QWidget
{
    Q_OBJECT
public:
    ReloadingManager()
    {
        setObjectName(QStringLiteral("dlgOrderMng"));
        build();
    }
    int loads = 0;
    Q_INVOKABLE void LoadGridGroup()
    {
        ++loads;
        qDeleteAll(m_rows);
        m_rows.clear();
        build();
    }

private:
    void build()
    {
        for (int i = 0; i < 200; ++i)
            m_rows << new QLabel(this);
    }
    QList<QWidget *> m_rows;
};

class TestHotelOrderMode : public QObject
{
    Q_OBJECT
    // The clock and the operator (again after an account set was opened).
    static void setUp()
    {
        Clock::SetFixed(kNow);
        gRun().OperatorName = QStringLiteral("收银员");
    }
    // Place 101 opened with a foot massage by technician 01 timing for 2 h 5 min (line 900).
    static QString OpenWithTimedService(DbAdo &db)
    {
        gRun().HourMinutes = 50;
        const QString bill = OpenPlace(db, "101");
        if (bill.isEmpty() ||
            !db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, StopJS, XFDate, "
                                 "Amount, Price, OriginPrice, CJPrice, Agio, SumP, CodeEx, CusText2, OrderNo) "
                                 "Values (900, ?, 'S1', '足浴', 1, 0, 0, ?, 1, 80, 80, 80, 1, 80, '01', '1号技师', 9)",
                                 {bill, kNow.addSecs(-(2 * 3600 + 5 * 60))}))
            return QString();
        return bill;
    }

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
    // discount typed into its row is what its room line stores, the code cell stays read-only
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
        QCOMPARE(Scalar(db, "Select Price From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill}).toDouble(), listPrice / 2);
    }

    // A discount typed into a place's row or a consumption line is a change of what the guest
    // pays: without the change (修改) of 宾客结账 the window's OK is refused by that right's
    // name and nothing is written; with it the lines are saved.
    void discountNeedsTheRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("perm");
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(e + "refused") << k << "AAXAAAAXAX";
            QTest::newRow(e + "allowed") << k << "AAAAAAAXAX";
        }
    }
    void discountNeedsTheRight()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(QString, perm);
        DbAdo &db = *env.Db();
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = 1166;
        p->PermString = perm;
        gPermDict.insert(clsPerm::MakeKey(gUserID, 1166), p);
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        FlexGrid &g = m.w->LineGrid();
        const int row = g.FixedRows();
        QVERIFY(g.BeginEdit(row, g.ColIndex("Agio")));
        g.SetEditText(QStringLiteral("0.8"));
        QVERIFY(g.CommitEdit());
        if (auto *relOper = m.w->findChild<QCheckBox *>("chkRelOper"))
            relOper->setChecked(false);
        msgs.Clear();
        m.w->Button("OK");
        if (perm.at(2) == QLatin1Char('X')) {
            QVERIFY(m.w->isVisible());
            QVERIFY2(msgs.LastText().contains(QStringLiteral("没有【宾客结账】的修改权限")), qPrintable(msgs.LastText()));
            QVERIFY(!msgs.LastText().contains(QStringLiteral("操作员管理")));
            QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 0);
        } else {
            QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where IsRoom=1").toDouble(), 0.8);
        }
        // The same for a line given a discount in the add-consumption window.
        const QString bill = OpenPlace(db, "102");
        ModeWindow add;
        QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
        OrderLines &lines = add.w->LineEntry()->Lines();
        lines.InsertMtl(Drink(), true);
        FlexGrid &lg = add.w->LineGrid();
        // The drink's own row (the room-fee line stays below it).
        const int drink = RowOfLine(lines, lg, "Y01");
        QVERIFY(drink >= lg.FixedRows());
        QVERIFY(lg.BeginEdit(drink, lg.ColIndex("Agio")));
        lg.SetEditText(QStringLiteral("0.8"));
        QVERIFY(lg.CommitEdit());
        msgs.Clear();
        add.w->Button("OK");
        if (perm.at(2) == QLatin1Char('X')) {
            QVERIFY(add.w->isVisible());
            QVERIFY2(msgs.LastText().contains(QStringLiteral("没有【宾客结账】的修改权限")), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 0);
        } else {
            QVERIFY2(!add.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
            // The discount typed is the one stored, and the line's price with it.
            QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), 0.8);
            QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), 8.0);
        }
        gPermDict.clear();
    }

    // Without the change (修改) of the command's own right the discount is not typed at all:
    // the line's 折扣 cell does not open, with the settlement's refusal; with it the cell
    // opens. (The settlement window refuses every line edit of its own.)
    void discountFieldsFollowTheWindowsRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("allowed");
        for (int k : {0, 1})
            for (int command : {1162, 1164})
                for (bool allowed : {false, true})
                    QTest::addRow("%s %d %s", k == 0 ? "sqlite" : "postgres", command, allowed ? "allowed" : "refused")
                        << k << command << allowed;
    }
    void discountFieldsFollowTheWindowsRight()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(int, command);
        QFETCH(bool, allowed);
        DbAdo &db = *env.Db();
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = command;
        p->PermString = allowed ? QStringLiteral("AAAAAAAXAX") : QStringLiteral("AAXAAAAXAX");
        gPermDict.insert(p->Key(), p);
        RecordingMsgService msgs;
        if (command != 1162)
            OpenPlace(db, "101");
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), command));
        FlexGrid &g = m.w->LineGrid();
        const int agio = g.ColIndex("Agio");
        QVERIFY(agio > 0 && g.Rows() > g.FixedRows());
        msgs.Clear();
        const bool opened = g.BeginEdit(g.FixedRows(), agio);
        g.CancelEdit();
        QCOMPARE(opened, allowed);
        QCOMPARE(msgs.calls.size(), allowed ? 0 : 1);
        if (!allowed)
            QCOMPARE(msgs.LastText(), DiscountDeniedText());
        gPermDict.clear();
    }

    // A discount typed into a consumption line's cell and confirmed with the toolbar's OK
    // while the cell is still open (a toolbar button leaves it open) is the one stored; a
    // value the cell refuses stops OK with the reason and stores nothing.
    void typedCellTakenByOk_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");  // -1: refused, the line not stored
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(e + "discount") << k << "0.8" << 0.8;
            QTest::newRow(e + "letters") << k << "abc" << -1.0;
        }
    }
    void typedCellTakenByOk()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        const QString bill = OpenPlace(db, "102");
        ModeWindow add;
        QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
        OrderLines &lines = add.w->LineEntry()->Lines();
        lines.InsertMtl(Drink(), true);
        FlexGrid &g = add.w->LineGrid();
        const int drink = RowOfLine(lines, g, "Y01");
        QVERIFY(drink >= g.FixedRows());
        add.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(add.w));
        g.SetRow(drink);
        g.SetCol(g.ColIndex("Agio"));
        add.w->LineView()->setFocus();
        // Typed as the cashier types: the first key opens the cell's editor, the rest go into it.
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditText(), typed);
        msgs.Clear();
        add.w->Button("OK");
        if (stored < 0) {
            QVERIFY(add.w->isVisible());
            QVERIFY(!msgs.LastText().isEmpty());
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 0);
        } else {
            QVERIFY2(!add.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), stored);
            QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(),
                     10 * stored);
        }
    }

    // The shipped goods in the add-consumption window's goods tree: a bath, a sauna and a
    // steam room go in as they are; a massage asks for its technician.
    void shippedGoodsAskTechnicianForServicesOnly_data() { TestDb::AddKinds(); }
    void shippedGoodsAskTechnicianForServicesOnly()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        QString error;
        QVERIFY2(ImportGoodsLibrary(db, qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/zqDBMtl.sys"), nullptr,
                                    &error),
                 qPrintable(error));
        RecordingMsgService msgs;
        RegisterNavPickers({});
        int asked = 0;
        SetTechnicianPicker([&asked](QWidget *, const auto &) { ++asked; });  // left without a pick
        QVERIFY(!OpenPlace(db, "102").isEmpty());
        ModeWindow add;
        QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
        TreeCtl &tree = add.w->NavPane()->Tree();
        const auto choose = [&tree](const QString &code) {
            for (int round = 0; round < 2; ++round)
                for (int i = 1; i <= tree.Nodes().Count(); ++i)
                    if (tree.Nodes().Item(i)->Key().endsWith(QLatin1Char('K')))
                        tree.Nodes().Item(i)->SetExpanded(true);
            for (int i = 1; i <= tree.Nodes().Count(); ++i) {
                const TreeNodePtr n = tree.Nodes().Item(i);
                // The item's code as the tree's double-click reads it.
                const QString text = n->Text();
                const QString itemCode = text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 0, 0)
                                                                         : n->Tag().toString();
                if (n->Key().endsWith(QLatin1Char('C')) && itemCode == code) {
                    tree.SetSelectedItem(n);
                    emit tree.DblClick();
                    return true;
                }
            }
            return false;
        };
        OrderLines &lines = add.w->LineEntry()->Lines();
        const int before = lines.GridLines().size();
        for (const char *bath : {"0401", "0403", "0404"}) {
            QVERIFY2(choose(QString::fromLatin1(bath)), bath);
            QCOMPARE(asked, 0);
        }
        QCOMPARE(lines.GridLines().size(), before + 3);
        QVERIFY(choose(QStringLiteral("0301")));
        QCOMPARE(asked, 1);
        QCOMPARE(lines.GridLines().size(), before + 4);
        SetTechnicianPicker({});
        HotelModeDefaults() = {};
    }

    // Reserving two places together: the second chosen in the reserve window's tree (which
    // offers every place), one OK reserves both; "<<" takes a chosen place back out.
    void reserveSeveralPlacesFromTree_data() { TestDb::AddKinds(); }
    void reserveSeveralPlacesFromTree()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        OpenPlace(db, "102");
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "201"), 1163));
        OrderNavPane *pane = m.w->NavPane();
        QVERIFY(pane && pane->isVisibleTo(m.w));
        QVERIFY(ChooseInTree(pane->Tree(), "102"));  // occupied, offered all the same
        QVERIFY(ChooseInTree(pane->Tree(), "202"));
        FlexGrid &g = m.w->LineGrid();
        QCOMPARE(ListedCodes(g), QStringList({"102", "201", "202"}));
        MoveRows(g, pane, 1, {"102"});
        QCOMPARE(ListedCodes(g), QStringList({"201", "202"}));
        m.SetField("Customer", QStringLiteral("王五"));
        m.SetField("BeginDate", kNow.toString("yyyy-MM-dd HH:mm:ss"));   // due at once
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='202'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code In ('201', '202')").toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='102'").toInt(), 0);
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

    // A guest who is no stored customer is booked under the name typed: leaving the field
    // opens no picker and keeps the text, and the reservation stores it.
    void typedGuestNameIsKept_data() { TestDb::AddKinds(); }
    void typedGuestNameIsKept()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        int pickers = 0;
        gFormServices().PickCustomer = [&pickers](QWidget *, int) { ++pickers; };
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "201"), 1163));
        ControlItem *guest = m.w->Header().Items().GetItem("customer");
        QVERIFY(guest);
        guest->SetText(QStringLiteral("张先生"));
        bool cancel = false;
        m.w->Header().Items().RaiseValidate(*guest, cancel);
        QVERIFY(!cancel);
        QCOMPARE(pickers, 0);
        QCOMPARE(m.Field("Customer"), QStringLiteral("张先生"));
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Customer From Hotel_Order Where Code='201'").toString(), QStringLiteral("张先生"));
        gFormServices().PickCustomer = nullptr;
    }

    // A reservation made while the reservation manager is open shows up there: the manager
    // reloads once, and rebuilding its rows on the way does not bring the program down.
    void okReloadsOpenManager_data() { TestDb::AddKinds(); }
    void okReloadsOpenManager()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        // Freed memory is scribbled over, so that a look at a deleted widget fails at once.
        mallopt(M_PERTURB, 0x5a);
        const auto unperturb = qScopeGuard([] { mallopt(M_PERTURB, 0); });
        ReloadingManager manager;
        manager.show();
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "201"), 1163));
        m.SetField("Customer", QStringLiteral("李女士"));
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(manager.loads, 1);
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

    // A line stopped in one window stays stopped when a second window that loaded it before
    // saves: the second is told the bill changed and shows it as it now is. (The window that
    // stopped it saves untold: stopTimingFromMenu.)
    void stopTimingHoldsAgainstAnotherWindow_data() { TestDb::AddKinds(); }
    void stopTimingHoldsAgainstAnotherWindow()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenWithTimedService(db);
        QVERIFY(!bill.isEmpty());
        RecordingMsgService msgs;
        ModeWindow a, b;
        QVERIFY(a.Open(StoredPlace(db, "101"), 1164));
        QVERIFY(b.Open(StoredPlace(db, "101"), 1164));
        FlexGrid &g = a.w->LineGrid();
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr l = a.w->LineEntry()->Lines().LineAt(r); l && l->Code == QStringLiteral("S1"))
                g.SetRow(r);
        a.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        b.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        b.w->Button("OK");
        QCOMPARE(msgs.LastText(), HotelBillChangedText());
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        b.w->Button("OK");
        QVERIFY2(!b.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
    }

    // "停止计时" in the add-consumption window's line menu: a line not saved yet is refused; a
    // stored technician service stops with the fee it came to, its row shows it, and saving
    // the window's lines afterwards keeps it stopped.
    void stopTimingFromMenu_data() { TestDb::AddKinds(); }
    void stopTimingFromMenu()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenWithTimedService(db);
        QVERIFY(!bill.isEmpty());
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code='01'"));
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        OrderLines &lines = m.w->LineEntry()->Lines();
        FlexGrid &g = m.w->LineGrid();
        const auto rowOf = [&](const QString &code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (const clsMtlPtr l = lines.LineAt(r); l && l->Code == code)
                    return r;
            return -1;
        };
        const int service = rowOf(QStringLiteral("S1"));
        QVERIFY(service > 0);
        // The technician column shows who serves, by name.
        int technician = -1;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c) == QStringLiteral("技师") && !g.ColHidden(c))
                technician = c;
        QVERIFY(technician > 0);
        QCOMPARE(g.TextMatrix(service, technician), QStringLiteral("1号技师"));
        g.SetRow(service);
        bool offered = false;
        for (const LineMenuItem &item : LineMenuItems(lines, LineMenuKind(lines)))
            offered = offered || (item.id == 1057 && item.caption == QStringLiteral("停止计时"));
        QVERIFY(offered);
        msgs.Clear();
        g.SetRow(service);
        m.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        // Everything is stored: the window has nothing left to save, and its tick shows it.
        QVERIFY(!m.w->Logic().mbChanged);
        QVERIFY(FlexGrid::TextIsTrue(g.TextMatrix(service, g.ColIndex("StopJS"))));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where ID=900").toDouble(), 240.0);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));
        QCOMPARE(lines.LineAt(service)->StopJS, 1);
        QCOMPARE(Vb::Val(g.TextMatrix(service, g.ColIndex("SumP"))), 240.0);
        // The same line again: told it has stopped already.
        m.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QVERIFY(msgs.LastText().contains(QStringLiteral("已经停止计时")));
        // A line not saved yet cannot stop.
        lines.InsertMtl(Drink(), true);
        g.SetRow(rowOf(QStringLiteral("Y01")));
        m.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QCOMPARE(msgs.LastText(), QStringLiteral("还未保存，不能停止计费！"));

        msgs.Clear();
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where BillCode=? And CLCode='S1'", {bill}).toInt(), 1);
        Clock::SetFixed(kNow.addSecs(3 * 3600));
        QString error;
        QVERIFY(CalcHotel(db, bill, nullptr, &error));
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='S1'", {bill}).toDouble(), 240.0);
    }

    // Adding a drink to an open bill through the window's line entry; "JZ" goes on to settle.
    void addConsumption_data() { TestDb::AddKinds(); }
    void addConsumption()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        QCOMPARE(m.Field("BillCode"), bill);
        auto *bar = m.w->findChild<QToolBar *>("tbrRelOper");
        QVERIFY(bar && bar->isVisible());
        QStringList keys;
        for (QAction *a : bar->actions())
            keys << a->objectName();
        QCOMPARE(keys, (QStringList{"Add", "AddLike", "Delete", "PrintNew"}));
        OrderLineBar *entry = m.w->LineEntry();
        QVERIFY(entry);
        // The goods tree stands beside the lines; the sum row stays under the lines' columns.
        QVERIFY(m.w->NavPane()->isVisibleTo(m.w));
        auto *sum = m.w->findChild<QAbstractScrollArea *>("grdSum");
        QVERIFY(sum);
        auto left = [&](QAbstractScrollArea *v) { return v->viewport()->mapTo(m.w, QPoint(0, 0)).x(); };
        QTRY_COMPARE(left(sum), left(m.w->LineView()));
        QVERIFY(left(m.w->LineView()) > m.w->NavPane()->mapTo(m.w, QPoint(0, 0)).x());
        const int before = m.w->Logic().Lines.size();  // the room-fee line
        QCOMPARE(before, 1);
        entry->Lines().InsertMtl(Drink(), true);
        QAction *jz = m.w->SaveAddBar()->findChild<QAction *>("JZ");
        QVERIFY(jz);
        jz->trigger();
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
        QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), 2.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
        // The drinks leave the till's warehouse.
        QCOMPARE(Scalar(db, "Select CKName From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toString(),
                 QStringLiteral("前台仓"));
        QCOMPARE(Scalar(db, "Select Amount From JXC_CKCJB Where CKName='前台仓' And CLCode='Y01'").toDouble(), -2.0);
        QTRY_COMPARE(m.followUps, QList<int>{1166});

        // A line without a quantity is refused (the stock warning is on), and nothing stored.
        gRun().AutoCKTip = 1;
        ModeWindow z;
        QVERIFY(z.Open(StoredPlace(db, "101"), 1164));
        clsMtlPtr noQty = Drink();
        noQty->SetAmount(0);
        z.w->LineEntry()->Lines().InsertMtl(noQty, true);
        z.w->Button("OK");
        QVERIFY(msgs.LastText().contains(QStringLiteral("数量为0")));
        QVERIFY(z.w->isVisible());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
    }

    // Lines served in a front-desk window are never lost: Esc and a command that replaces
    // the window ask whether to save them; 取消 keeps the window (and the new command does
    // not open), 是 stores the lines before the new window opens.
    void closeKeepsServedLines_data() { TestDb::AddKinds(); }
    void closeKeepsServedLines()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        QVERIFY(!OpenPlace(db, "102").isEmpty());
        RecordingMsgService msgs;
        Workspace main;
        gSoftID = 27;
        gSoftParm().TableName = QStringLiteral("Hotel");
        gSoftParm().TableGroup = QStringLiteral("Hotel_Group");
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        const int type = m.w->Logic().mlngOrderType;
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        const QString ask = QStringLiteral("单据已经改变，是否保存当前单据?");

        msgs.Answer(MsgService::Cancel);
        QTest::keyClick(m.w->LineView(), Qt::Key_Escape);
        QCOMPARE(msgs.LastText(), ask);
        QCOMPARE(msgs.calls.last().buttons, int(MsgService::YesNoCancel));
        QVERIFY(m.w && m.w->isVisible());

        msgs.Clear();
        msgs.Answer(MsgService::Cancel);
        QVERIFY(OpenHotelOrder(StoredPlace(db, "102"), type, 1164).Ok());
        QCOMPARE(msgs.LastText(), ask);
        QCOMPARE(Workspace::BillWindows(), QList<dlgOrder *>{m.w.data()});
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 0);

        msgs.Clear();
        msgs.Answer(MsgService::Yes);
        QVERIFY(OpenHotelOrder(StoredPlace(db, "102"), type, 1164).Ok());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
        QList<dlgOrder *> open = Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("Code").toString(), QStringLiteral("102"));
        // An unchanged window closes without a question.
        msgs.Clear();
        QVERIFY(open[0]->CloseWindow());
        QVERIFY(msgs.calls.isEmpty());
    }

    // The keys the front-desk window's caption advertises ("F5增加消费 F7开始结账 F8确定 F9保存
    // F10打印") are the window's own: F5 and F8 confirm the command, F7 confirms it and goes
    // on to settle the place, F9 stores it and says so, F10 asks to store changed lines
    // before it prints.
    void frontDeskKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QList<int>>("next");
        QTest::newRow("F5") << int(Qt::Key_F5) << true << 1 << QString() << QList<int>{};
        QTest::newRow("F7") << int(Qt::Key_F7) << true << 1 << QString() << QList<int>{1166};
        QTest::newRow("F8") << int(Qt::Key_F8) << true << 1 << QString() << QList<int>{};
        QTest::newRow("F9") << int(Qt::Key_F9) << false << 1 << QStringLiteral("已经成功保存到数据库中!") << QList<int>{};
        QTest::newRow("F10") << int(Qt::Key_F10) << false << 0
                             << QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?") << QList<int>{};
    }
    void frontDeskKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(int, stored);
        QFETCH(QString, said);
        QFETCH(QList<int>, next);
        TESTDB_OPEN(env, TestDb::Local);
        setUp();
        Layouts();
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        RecordingMsgService msgs;
        msgs.SetDefaultAnswer(MsgService::No);
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        QVERIFY(m.w->windowTitle().contains(QStringLiteral("F10打印")));
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        QApplication::setActiveWindow(m.w);
        QVERIFY(QTest::qWaitForWindowActive(m.w));
        m.w->LineView()->setFocus();
        QTest::keyClick(m.w->LineView(), Qt::Key(key));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), stored);
        QCOMPARE(m.w && m.w->isVisible(), !closes);
        if (!said.isEmpty())
            QVERIFY2(msgs.Saw(said), qPrintable(msgs.LastText()));
        QTRY_COMPARE(m.followUps, next);
        if (m.w)
            m.w->Logic().mbChanged = false;
    }

    // Two tills' windows adding consumption to one bill: the second OK is told that the bill
    // changed, shows the bill as it now stands with its own new line still to be saved, and
    // saves it on the next OK; no line is lost. A deposit window whose code another till took
    // meanwhile shows the code it got.
    void twoWindowsOnOneBill_data() { TestDb::AddKinds(); }
    void twoWindowsOnOneBill()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        RecordingMsgService msgs;
        ModeWindow a, b;
        QVERIFY(a.Open(StoredPlace(db, "101"), 1164));
        QVERIFY(b.Open(StoredPlace(db, "101"), 1164));
        a.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        b.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        a.w->Button("OK");
        QVERIFY2(!a.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
        b.w->Button("OK");
        QCOMPARE(msgs.LastText(), HotelBillChangedText());
        QVERIFY(b.w->isVisible());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
        QCOMPARE(b.w->Logic().Lines.size(), 3);
        msgs.Clear();
        b.w->Button("OK");
        QVERIFY2(!b.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 2);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}).toDouble(),
                 Scalar(db, "Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}).toDouble());

        ModeWindow d;
        QVERIFY(d.Open(StoredPlace(db, "101"), 1165));
        const QString drawn = d.Field("BillCode");
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice) Values (900, ?, 'X', 5)",
                                    {drawn}));
        d.SetField("YJMoney", "80");
        d.w->Button("OK");
        QVERIFY2(!d.w->isVisible(), qPrintable(msgs.LastText()));
        const QString stored = Scalar(db, "Select BillCode From Hotel_YJGL Where RelBillCode=?", {bill}).toString();
        QVERIFY(stored != drawn);
        QCOMPARE(d.mode->Work().BillCode, stored);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_YJGL Where BillCode=?", {drawn}).toDouble(), 5.0);
    }

    // Take-away: the lines entered are charged; a payment short of them is refused and
    // nothing is written; a saved sale is not saved twice.
    void takeAway_data() { TestDb::AddKinds(); }
    void takeAway()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "301", 0), 1180));
        QCOMPARE(m.w->Action("OK")->text(), QStringLiteral("开始结账"));
        QVERIFY(m.w->Action("Save")->isVisible());
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        QCOMPARE(m.Field("TotalPrice"), QStringLiteral("10"));
        const QString bill = m.Field("BillCode");
        m.SetField("BKZFMoney", "5");
        m.w->Button("OK");
        QCOMPARE(msgs.LastText(), QStringLiteral("付款金额不足!"));
        QVERIFY(m.w->isVisible());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillCode=?", {bill}).toInt(), 0);
        // Paid "on account" a sale at the counter would be booked as collected: refused, by OK
        // and by Save alike, and nothing is written.
        const QString mode = m.Field("SKMode");
        m.SetField("SKMode", QStringLiteral("挂账"));
        QCOMPARE(m.Field("SKMode"), QStringLiteral("挂账"));
        m.SetField("BKZFMoney", "20");
        for (const char *button : {"OK", "Save"}) {
            msgs.Clear();
            m.w->Button(button);
            QCOMPARE(msgs.LastText(), QStringLiteral("快餐外卖不能挂账，请选择其他付款方式！"));
            QVERIFY(m.w->isVisible());
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillCode=?", {bill}).toInt(), 0);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 0);
        }
        m.SetField("SKMode", mode);
        // Save (F9) writes, says so and leaves the window open; saving the same sale again is
        // refused.
        m.SetField("BKZFMoney", "20");
        msgs.Clear();
        m.w->Button("Save");
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QVERIFY(m.w->isVisible());
        QCOMPARE(m.w->Logic().mRet, 1);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {bill}).toDouble(), 10.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 1);
        QCOMPARE(Scalar(db, "Select Amount From JXC_CKCJB Where CKName='前台仓' And CLCode='Y01'").toDouble(), -2.0);
        m.w->Button("Save");
        QVERIFY(msgs.LastText().contains(QStringLiteral("不能重复保存")));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillCode=?", {bill}).toInt(), 1);
    }

    // A deposit typed into the window goes to the guest bill under a deposit code of its own.
    void deposit_data() { TestDb::AddKinds(); }
    void deposit()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1165));
        QVERIFY(m.Field("BillCode") != bill);
        // A deposit that is no number is refused by the field's name and nothing is written.
        for (const char *typed : {"abc", "2x", "5a0", "-1e308", "nan"}) {
            msgs.Clear();
            m.SetField("YJMoney", QString::fromUtf8(typed));
            m.w->Button("OK");
            QVERIFY2(m.w->isVisible(), typed);
            QCOMPARE(msgs.calls.size(), 1);
            QVERIFY2(msgs.LastText().startsWith(QStringLiteral("押金金额：")), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where RelBillCode=?", {bill}).toInt(), 0);
            QCOMPARE(m.mode->Work().YJMoney, 0.0);
        }
        m.SetField("YJMoney", "80");
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {bill}).toDouble(), 80.0);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), 80.0);
        // The payment mode shown (the list's first entry) is the one stored.
        QCOMPARE(Scalar(db, "Select SKMode From Hotel_YJGL Where RelBillCode=?", {bill}).toString(), m.Field("SKMode"));
        QVERIFY(!m.Field("SKMode").isEmpty());
        QCOMPARE(m.mode->Board().BillCode, bill);
    }

    // Merging: the cashier moves the place to merge from the left list into the bill (">>")
    // and confirms; "No" writes nothing; "<<" takes a place back out.
    void merge_data() { TestDb::AddKinds(); }
    void merge()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        OpenPlace(db, "101");
        OpenPlace(db, "102");
        OpenPlace(db, "201");
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1167));
        OrderNavPane *pane = m.w->NavPane();
        QVERIFY(pane && pane->isVisibleTo(m.w));
        FlexGrid &left = pane->LeftList();
        // The main place itself is not offered.
        QCOMPARE(ListedCodes(left), QStringList({"102", "201"}));
        QVERIFY(m.w->LineView()->isVisibleTo(m.w));
        QVERIFY(pane->MoveButton(0)->isVisibleTo(m.w) && pane->MoveButton(1)->isVisibleTo(m.w));
        m.w->Button("OK");  // nothing moved into the bill
        QVERIFY(m.w->isVisible());
        QCOMPARE(msgs.LastText(), QStringLiteral("请选择要并入的房间！"));
        MoveRows(left, pane, 0, {"102", "201"});
        FlexGrid &page = m.w->LineGrid();
        QCOMPARE(ListedCodes(page), QStringList({"102", "201"}));
        MoveRows(page, pane, 1, {"201"});
        QCOMPARE(ListedCodes(page), QStringList({"102"}));
        msgs.Answer(MsgService::No);
        m.w->Button("OK");
        QVERIFY(m.w->isVisible());
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='102'").toInt(), 0);
        msgs.Answer(MsgService::Yes);
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='102'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='103'").toInt(), 0);
    }

    // Changing rooms: the new code typed in the header; the old place freed, the new one
    // holds the bill.
    void changeRoom_data() { TestDb::AddKinds(); }
    void changeRoom()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1171));
        QVERIFY(m.w->findChild<QLabel *>("lblTipMsg")->isVisible());
        m.SetField("Code", "101");
        m.w->Button("OK");
        QVERIFY(msgs.LastText().contains(QStringLiteral("相同")));
        QVERIFY(m.w->isVisible());
        m.SetField("Code", "102");
        m.w->Button("OK");  // same type: confirmed by the default Yes
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select BillCode From Hotel Where Code='102'").toString(), bill);
        QCOMPARE(Scalar(db, "Select Code From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("102"));
    }

    // A booking names its guest, holds the place until after the arrival (the hold and the
    // departure follow a moved arrival until set by hand; a hold that ends before it is
    // refused), takes the times as typed, whole or a field clicked into, to the minute, and
    // keeps the place free until the booking is due.
    void bookingChecks_data() { TestDb::AddKinds(); }
    void bookingChecks()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        m.now = kNow.addSecs(37);
        QVERIFY(m.Open(StoredPlace(db, "201"), 1163));
        QCOMPARE(m.Field("BeginDate"), QStringLiteral("2024-03-11 15:00:00"));
        const QDateTime remain = QDateTime::fromString(m.Field("RemainTimes"), "yyyy-MM-dd HH:mm:ss");
        const QDateTime end = QDateTime::fromString(m.Field("EndDate"), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(remain > QDateTime(QDate(2024, 3, 11), QTime(15, 0)) && remain.time().second() == 0,
                 qPrintable(m.Field("RemainTimes")));
        QCOMPARE(end.time().second(), 0);

        m.w->Button("OK");   // no guest named
        QVERIFY(m.w->isVisible());
        QCOMPARE(msgs.LastText(), QStringLiteral("宾客姓名不能为空"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order").toInt(), 0);
        m.SetField("Customer", QStringLiteral("王五"));

        auto picker = [&](const char *field) {
            ControlItem *item = m.w->Header().Items().GetItem(QString::fromLatin1(field));
            return item ? item->dtp.data() : nullptr;
        };
        auto typeWhole = [&](const char *field, const char *typed) {
            QDateTimeEdit *d = picker(field);
            QVERIFY(d);
            d->setFocus();
            d->selectAll();
            QTest::keyClicks(d, QString::fromLatin1(typed));
        };
        // Wednesday 18:30: the hold and the departure keep their distance from it.
        typeWhole("BeginDate", "2024-03-13 18:30");
        const QDateTime arrival(QDate(2024, 3, 13), QTime(18, 30));
        QCOMPARE(m.Field("BeginDate"), QStringLiteral("2024-03-13 18:30:00"));
        QCOMPARE(m.Field("RemainTimes"),
                 arrival.addSecs(QDateTime(QDate(2024, 3, 11), QTime(15, 0)).secsTo(remain)).toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(m.Field("EndDate"),
                 arrival.addSecs(QDateTime(QDate(2024, 3, 11), QTime(15, 0)).secsTo(end)).toString("yyyy-MM-dd HH:mm:ss"));

        // The cashier clicks into the hold's minutes and types 45: the minutes are 45.
        QDateTimeEdit *hold = picker("RemainTimes");
        QLineEdit *edit = hold->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setCursorPosition(15);   // between the minutes' digits
        const QPoint minutes = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        edit->setCursorPosition(0);
        m.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.w));
        QTest::mouseClick(edit, Qt::LeftButton, {}, minutes);
        QCoreApplication::processEvents();
        QTest::keyClicks(hold, QStringLiteral("45"));
        QCOMPARE(m.Field("RemainTimes").left(16), QStringLiteral("2024-03-13 18:45"));

        // A hold set by hand stays: an arrival after it is refused, naming the hold.
        typeWhole("BeginDate", "2024-03-13 19:00");
        QCOMPARE(m.Field("RemainTimes").left(16), QStringLiteral("2024-03-13 18:45"));
        m.w->Button("OK");
        QVERIFY(m.w->isVisible());
        QCOMPARE(msgs.LastText(), QStringLiteral("保留至不能早于抵店时间！"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order").toInt(), 0);

        typeWhole("BeginDate", "2024-03-13 18:30");
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_Order Where Code='201'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select BeginDate From Hotel_Order Where Code='201'").toDateTime(), arrival);
        QCOMPARE(Scalar(db, "Select RemainTimes From Hotel_Order Where Code='201'").toDateTime().toString("HH:mm"),
                 QStringLiteral("18:45"));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 0);
        QVERIFY(UpdateHotelOrder(db, "Hotel"));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 0);
        Clock::SetFixed(arrival);
        QVERIFY(UpdateHotelOrder(db, "Hotel"));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 2);
    }

    // Changing to a room of another type through the window: the new room's line is at that
    // type's list price and discount (or the price entered, against its list price), the old
    // room's lines stay or go as answered, and the bill keeps its open time.
    void changeRoomOtherType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");   // the price field; empty: left as shown
        QTest::addColumn<bool>("dropOld");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("agio");
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(e + "new type's price, old lines kept") << k << "" << false << 388.0 << 1.0;
            QTest::newRow(e + "new type's price, old lines dropped") << k << "" << true << 388.0 << 1.0;
            QTest::newRow(e + "price entered") << k << "291" << false << 291.0 << 0.75;
        }
    }
    void changeRoomOtherType()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(QString, typed);
        QFETCH(bool, dropOld);
        QFETCH(double, price);
        QFETCH(double, agio);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");   // 标准间 at 168
        const QVariant opened = Scalar(db, "Select BeginDate From Hotel_BKKD Where BillCode=?", {bill});
        Clock::SetFixed(kNow.addSecs(2 * 3600));
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1171));
        QVERIFY(m.w->findChild<QLabel *>("lblTipMsg")->text().contains(QStringLiteral("按目标房间类型的房价")));
        QCOMPARE(m.Field("Price"), QStringLiteral("168"));
        // The new price shows what the room typed is charged: its own type's, or the old
        // room's again for a room of the same type.
        m.SetField("Code", "102");
        QCOMPARE(m.Field("Price"), QStringLiteral("168"));
        m.SetField("Code", "201");                   // 豪华包间 at 388
        QCOMPARE(m.Field("Price"), QStringLiteral("388"));
        if (!typed.isEmpty())
            m.SetField("Price", typed);
        msgs.Answer(MsgService::Yes);                // the change confirmed
        msgs.Answer(dropOld ? MsgService::Yes : MsgService::No);
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        RecordsetPtr line = db.OpenRecordsetParams(
            "Select OriginPrice, CJPrice, Agio From Hotel_XFMX Where BillCode=? And CLCode='201' And IsRoom=1", {bill});
        QVERIFY(line && !line->Eof());
        QCOMPARE(line->Fields(0).Value().toDouble(), 388.0);
        QCOMPARE(line->Fields(1).Value().toDouble(), price);
        QCOMPARE(line->Fields(2).Value().toDouble(), agio);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='101'", {bill}).toInt(),
                 dropOld ? 0 : 1);
        RecordsetPtr b = db.OpenRecordsetParams("Select BeginDate, TotalPrice, TotalSumHK, Price From Hotel_BKKD "
                                                "Where BillCode=?", {bill});
        QVERIFY(b && !b->Eof());
        QCOMPARE(b->Fields(0).Value(), opened);
        // The list-price total covers what is charged: nothing is priced above its list.
        QVERIFY(b->Fields(2).Value().toDouble() >= b->Fields(1).Value().toDouble());
        QCOMPARE(b->Fields(3).Value().toDouble(), price);
    }

    // Reserving a free place, editing a hand tag's guest data, splitting a merged bill and an
    // expense, each confirmed in its window.
    void otherCommands_data() { TestDb::AddKinds(); }
    void otherCommands()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        {
            ModeWindow m;
            QVERIFY(m.Open(StoredPlace(db, "201"), 1163));
            QCOMPARE(m.Field("RemainTimes").left(16), QStringLiteral("2024-03-11 15:28"));
            m.SetField("Customer", QStringLiteral("王五"));
            m.w->Button("OK");
            QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Customer From Hotel_Order Where Code='201'").toString(), QStringLiteral("王五"));
            // Booked for tomorrow: the place is sold as free until then.
            QCOMPARE(Scalar(db, "Select State From Hotel Where Code='201'").toInt(), 0);
        }
        {
            const QString bill = OpenPlace(db, "301");
            ModeWindow m;
            QVERIFY(m.Open(StoredPlace(db, "301", 0), 1173));
            QCOMPARE(m.Field("BillCode"), bill);
            m.SetField("Customer", QStringLiteral("赵六"));
            m.w->Button("OK");
            QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("赵六"));
            // A field the cashier left alone writes nothing: no booked leave date appears.
            QCOMPARE(Scalar(db, "Select YDLKDate From Hotel_BKKD Where BillCode=?", {bill}).toString(), QString());
        }
        {
            OpenPlace(db, "101");
            OpenPlace(db, "102");
            QString error;
            QVERIFY2(HotelMerge(db, Place(db, "101"), {"102"}, QStringLiteral("Hotel"), &error), qPrintable(error));
            ModeWindow m;
            QVERIFY(m.Open(StoredPlace(db, "101"), 1168));
            FlexGrid &left = m.w->NavPane()->LeftList();
            QCOMPARE(ListedCodes(left), QStringList({"101", "102"}));  // only the merged bill
            m.w->Button("OK");  // nothing moved into the bill
            QVERIFY(m.w->isVisible());
            MoveRows(left, m.w->NavPane(), 0, {"102"});
            QCOMPARE(ListedCodes(left), QStringList({"101"}));
            QCOMPARE(ListedCodes(m.w->LineGrid()), QStringList({"102"}));
            m.w->Button("OK");
            QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='102'").toInt(), 0);
            QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 1);
        }
        {
            ModeWindow m;
            QVERIFY(m.Open(StoredPlace(db, "302"), 1194));
            // An amount typed in the header alone is the expense.
            m.SetField("TotalPrice", "30");
            m.w->Button("OK");
            QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where OrderCaption='费用开支'").toInt(), 1);
            QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where OrderCaption='费用开支'").toDouble(), 30.0);
        }
        {
            // Fee lines typed into the grid: each stored under the expense's code, the amount
            // their sum; a money cell that is no number is refused by its column.
            ModeWindow m;
            clsHotelPtr place = StoredPlace(db, "302");
            place->BillDate = QStringLiteral("2024-03-09 08:00:00");  // its guest's arrival
            QVERIFY(m.Open(place, 1194));
            QVERIFY(m.w->LineView()->isVisibleTo(m.w));
            // Paid now, not when the place's guest came.
            QCOMPARE(m.Field("BillDate").left(16), Vb::DateText(kNow).left(16));
            FlexGrid &g = m.w->LineGrid();
            const auto type = [&g](int line, const char *key, const QString &text) {
                if (!g.BeginEdit(g.FixedRows() + line, g.ColIndex(QString::fromLatin1(key))))
                    return false;
                g.SetEditText(text);
                return g.CommitEdit();
            };
            QCOMPARE(g.Rows() - g.FixedRows(), 1);
            QVERIFY(type(0, "CLName", QStringLiteral("买菜")));
            QCOMPARE(g.Rows() - g.FixedRows(), 2);  // the next line is ready
            msgs.Clear();
            QVERIFY(!type(0, "SumP", QStringLiteral("45元")));
            QVERIFY2(msgs.LastText().startsWith(QStringLiteral("金额：")), qPrintable(msgs.LastText()));
            QVERIFY(type(0, "SumP", QStringLiteral("45")));
            QVERIFY(type(1, "CLName", QStringLiteral("洗衣粉")));
            QVERIFY(type(1, "SumP", QStringLiteral("20")));
            QCOMPARE(m.Field("TotalPrice"), QStringLiteral("65"));
            // A line with money but no item is told before anything is written.
            QVERIFY(type(2, "SumP", QStringLiteral("3")));
            msgs.Clear();
            m.w->Button("OK");
            QVERIFY(m.w->isVisible());
            QCOMPARE(msgs.LastText(), QStringLiteral("第3行费用项目不能为空！"));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where OrderCaption='费用开支'").toInt(), 1);
            QVERIFY(type(2, "SumP", QString()));
            const QString code = m.Field("BillCode");
            m.w->Button("OK");
            QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {code}).toDouble(), 65.0);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {code}).toInt(), 2);
            QCOMPARE(Scalar(db, "Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {code}).toDouble(), 65.0);
            QCOMPARE(Scalar(db, "Select CLName From Hotel_XFMX Where BillCode=? And OrderNo=1", {code}).toString(),
                     QStringLiteral("买菜"));
        }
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

    // Printing while adding consumption goes by the window's print rules, through the bill
    // type's template: the toolbar's print first sends the new drinks to their group's bar
    // printer when printing by goods category, "打印" prints only what was not printed yet
    // (storing what was typed first), and every printed line counts as printed.
    void printsByTheRules_data() { TestDb::AddKinds(); }
    void printsByTheRules()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (90, 'YL', '饮料', 'BAR')"));
        if (Scalar(db, "Select Count(*) From Pub_CJB Where Code='Y01'").toInt() == 0)
            QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (9001, 'Y01', '可乐', 90)"));
        else
            QVERIFY(db.ExecuteSql("Update Pub_CJB Set GroupID = 90 Where Code = 'Y01'"));
        struct Printers : PrinterSource
        {
            QStringList PrinterNames() const override { return {QStringLiteral("前台"), QStringLiteral("BAR")}; }
            QString SystemDefaultName() const override { return QStringLiteral("前台"); }
        } printers;
        clsPrint::SetPrinterSource(&printers);
        struct Job
        {
            QString printer, templateName;
            QStringList codes;
        };
        QList<Job> jobs;
        gFormServices().PrintRecord = [&jobs](QWidget *, const QString &path, Recordset &, Recordset &detail,
                                              const QMap<QString, QString> &, int, int) {
            Job j{clsPrint::ProgramPrinterName(), QFileInfo(path).fileName(), {}};
            for (detail.MoveFirst(); !detail.Eof(); detail.MoveNext())
                j.codes << Vb::CStr(detail.Value(QStringLiteral("CLCode")));
            jobs << j;
            return true;
        };
        gRun().DftPathRpt = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral("../bin/Report"));
        const QString room = Scalar(db, "Select CLCode From Hotel_XFMX Where BillCode=?", {bill}).toString();
        auto unprinted = [&] {
            return Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And PrintFlag=0", {bill}).toInt();
        };
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));

        gRun().PrintByType = 1;
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        m.w->Button("PrintPreview");
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].printer, QStringLiteral("BAR"));
        QCOMPARE(jobs[0].templateName, QStringLiteral("厨房单.tab"));
        QCOMPARE(jobs[0].codes, QStringList{"Y01"});
        QCOMPARE(jobs[1].printer, QString());
        QCOMPARE(jobs[1].templateName, QStringLiteral("宾客账单.tab"));
        jobs[1].codes.sort();
        QCOMPARE(jobs[1].codes, (QStringList{room, "Y01"}));
        QCOMPARE(unprinted(), 0);

        gRun().PrintByType = 0;
        jobs.clear();
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        QAction *printNew = m.w->findChild<QToolBar *>("tbrRelOper")->findChild<QAction *>("PrintNew");
        QVERIFY(printNew);
        printNew->trigger();
        QVERIFY2(jobs.size() == 1, qPrintable(msgs.LastText()));
        QCOMPARE(jobs[0].templateName, QStringLiteral("宾客账单.tab"));
        QCOMPARE(jobs[0].codes, QStringList{"Y01"});
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 3);
        QCOMPARE(unprinted(), 0);
        // Confirming stores nothing twice; with "print after OK" the guest bill prints by the
        // same template once the new drink is stored.
        m.w->findChild<QCheckBox *>("chkPrintOrder")->setChecked(true);
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        jobs.clear();
        m.w->Button("OK");
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 4);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].templateName, QStringLiteral("宾客账单.tab"));
        QCOMPARE(jobs[0].codes.size(), 4);
        QCOMPARE(unprinted(), 0);
        clsPrint::SetPrinterSource(nullptr);

        // A bill type that names no template prints the guest bill's.
        QVERIFY(gDbSys->ExecuteSql("Update OrderList Set ParentPath = Null, RptFileName = Null Where ID = 2103"));
        ModeWindow old;
        QVERIFY(old.Open(StoredPlace(db, "101"), 1164));
        QCOMPARE(old.w->Logic().mlngOrderType, 2103);
        QVERIFY(old.w->Logic().PrintTemplatePath().endsWith(QStringLiteral("/酒店管理/宾客账单.tab")));
    }

    // Adding consumption: the return button serves a stored line, the delete button a new
    // one, as the cursor moves over the lines.
    void consumptionButtons()
    {
        TESTDB_OPEN(env, TestDb::Local);
        setUp();
        Layouts();
        DbAdo &db = *env.Db();
        QVERIFY(!OpenPlace(db, "101").isEmpty());
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        OrderLines &lines = m.w->LineEntry()->Lines();
        lines.InsertMtl(Drink(), true);
        FlexGrid &g = m.w->LineGrid();
        int stored = -1, fresh = -1;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr line = lines.LineAt(r))
                (line->IsSaved ? stored : fresh) = r;
        QVERIFY(stored >= 0 && fresh >= 0);
        auto *bar = m.w->findChild<QToolBar *>("tbrRelOper");
        QAction *ret = bar->findChild<QAction *>("AddLike");
        QAction *del = bar->findChild<QAction *>("Delete");
        QVERIFY(ret && del);
        g.SetRow(stored);
        QVERIFY(ret->isEnabled() && !del->isEnabled());
        g.SetRow(fresh);
        QVERIFY(!ret->isEnabled() && del->isEnabled());
    }

    // Settling belongs to its own part: without it the cashier is told it is not available;
    // with it, its load, OK and timer run, and the bill prints when the box asks for it.
    void settleSeam()
    {
        TESTDB_OPEN(env, TestDb::Local);
        setUp();
        Layouts();
        DbAdo &db = *env.Db();
        OpenPlace(db, "101");
        RecordingMsgService msgs;
        {
            ModeWindow m;
            QVERIFY(m.Open(StoredPlace(db, "101"), 1166));
            m.w->Button("OK");
            QVERIFY(msgs.LastText().contains(QStringLiteral("结账功能暂不可用")));
            QVERIFY(m.w->isVisible());
        }
        QStringList calls;
        gHotelSettleHooks().load = [&](HotelOrderMode &mode, dlgOrder &) { calls << "load:" + mode.Board().Code; };
        gHotelSettleHooks().ok = [&](HotelOrderMode &, dlgOrder &) {
            calls << "ok";
            return true;
        };
        gHotelSettleHooks().tick = [&](HotelOrderMode &, dlgOrder &) { calls << "tick"; };
        gHotelSettleHooks().print = [&](HotelOrderMode &, dlgOrder &) {
            calls << "print";
            return true;
        };
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1166));
        auto *printAfter = m.w->findChild<QCheckBox *>("chkRelOper");
        QVERIFY(printAfter->isVisible() && !printAfter->isChecked());
        QCOMPARE(printAfter->text(), QStringLiteral("结帐后立刻打印账单"));
        printAfter->setChecked(true);
        m.mode->Tick(*m.w);
        m.w->Button("PrintPreview");  // the toolbar's print is the mode's
        m.w->Button("OK");
        QCOMPARE(calls, (QStringList{"load:101", "tick", "print", "ok", "print"}));
        QCOMPARE(m.settings.value("chkRelOper1166").toInt(), 1);
        QCOMPARE(m.w->Logic().mRet, 1);
        QCOMPARE(m.reloads, 1);
    }
};

QTEST_MAIN(TestHotelOrderMode)
#include "tst_hotelordermode.moc"

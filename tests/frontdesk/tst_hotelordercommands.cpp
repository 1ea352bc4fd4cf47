// The bill window's front-desk commands besides opening and adding consumption, each carried
// out through the window on both engines: reserving (several places from the tree, the guest
// named, the times typed, the reservation manager reloaded), a deposit, merging and
// splitting, changing rooms (of the same and of another type), editing guest data, a
// take-away sale, an expense, and the settle part's seam.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "HotelSettleSeam.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlHotel.h"
#include "mdlHotelMove.h"
#include "mdlHotelUpkeep.h"
#include "mdlSettle.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <malloc.h>

namespace tst_hotelordercommands
{
using namespace FdTest;
using namespace OrderModeTest;

// Selects the rows of those codes and presses a move button (0 ">>", 1 "<<").
void MoveRows(FlexGrid &g, OrderNavPane *pane, int button, const QStringList &codes)
{
    const int col = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, codes.contains(g.TextMatrix(r, col)));
    pane->MoveButton(button)->click();
}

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

class TestHotelOrderCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        setUp();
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

    // A take-away or an expense is a bill of its own: started from a place whose guest has
    // a bill open, or after another take-away was sold, its window shows none of that bill's
    // figures, guest or lines, and the sale stores only what it took.
    void ownBillOpensEmpty_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        for (int k : {0, 1})
            for (int command : {1180, 1194})
                QTest::addRow("%s %d", k ? "postgres" : "sqlite", command) << k << command;
    }
    void ownBillOpensEmpty()
    {
        QFETCH(int, command);
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        const QString bill = OpenPlace(db, "102");
        QVERIFY(db.ExecuteSqlParams("Update Hotel_BKKD Set Customer='张三', Remark='住客' Where BillCode=?", {bill}));
        {
            ModeWindow add;
            QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
            add.w->LineEntry()->Lines().InsertMtl(Drink(), true);
            add.w->Button("OK");
            QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        }
        const clsHotelPtr occupied = StoredPlace(db, "102");
        QVERIFY(occupied->TotalPrice > 0);
        QCOMPARE(occupied->Customer, QStringLiteral("张三"));
        for (int round = 0; round < 2; ++round) {
            ModeWindow m;
            QVERIFY(m.Open(round == 0 ? occupied : std::make_shared<clsHotel>(), command));
            QCOMPARE(Vb::Val(m.Field("TotalPrice")), 0.0);
            QCOMPARE(m.Field("Remark"), QString());
            if (command == 1194)
                continue;
            QCOMPARE(Vb::Val(m.Field("BKZFMoney")), 0.0);
            QCOMPARE(m.Field("Customer"), QString());
            QCOMPARE(ListedCodes(m.w->LineGrid()), QStringList());
            const clsMtlPtr one = Drink();
            one->SetAmount(1);
            one->SalePrice = 1;
            m.w->LineEntry()->Lines().InsertMtl(one, true);
            QCOMPARE(m.Field("TotalPrice"), QStringLiteral("1"));
            const QString sale = m.Field("BillCode");
            m.SetField("BKZFMoney", "1");
            m.w->Button("Save");
            QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
            msgs.Clear();
            QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {sale}).toDouble(), 1.0);
            QCOMPARE(Scalar(db, "Select Coalesce(Customer,'') From Hotel_BKKD Where BillCode=?", {sale}).toString(), QString());
        }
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

    // A take-away with nothing on it is no sale: F5 (and Save) say there is nothing to settle
    // and nothing is written, no payment, no guest bill; so is one whose only line is at 0 or
    // below (what was taken back, by an operator who may), which would pay money out.
    void emptyTakeAway_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("amount");  // the one line's quantity; NaN for no line
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s no line", db) << k << qQNaN();
            QTest::addRow("%s one line at 0", db) << k << 0.0;
            QTest::addRow("%s one line at -1", db) << k << -1.0;
        }
    }
    void emptyTakeAway()
    {
        QFETCH(double, amount);
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "301", 0), 1180));
        if (!qIsNaN(amount)) {
            const clsMtlPtr drink = Drink();
            drink->SetAmount(amount);
            m.w->LineEntry()->Lines().InsertMtl(drink, true);
        }
        m.w->show();
        QVERIFY(QTest::qWaitForWindowActive(m.w));
        msgs.Clear();
        QTest::keyClick(m.w, Qt::Key_F5);
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.LastText(), NothingToSettleText());
        msgs.Clear();
        m.w->Button("Save");
        QCOMPARE(msgs.LastText(), NothingToSettleText());
        QVERIFY(m.w->isVisible());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), 0);
    }

    // A take-away of 啤酒 (8.00) and 可乐 (5.00) whose 可乐 is typed below 0 takes money back:
    // coming to less than 0 (−2.00) it is refused with nothing written, a refund being the
    // return of a stored bill; a coke it sells taken back on it (16.00) is a sale with a
    // return in it, whose reason is asked and logged; a coke it never sold taken back (11.00)
    // is a return beyond the bill, refused with nothing written.
    void takeAwayBelowZero_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("beers");
        QTest::addColumn<double>("colas");  // sold, beside the one taken back
        QTest::addColumn<QString>("refused");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s total -2", db) << k << 1.0 << 0.0 << TakeAwayBelowZeroText();
            QTest::addRow("%s a coke it sold taken back", db) << k << 2.0 << 1.0 << QString();
            QTest::addRow("%s a coke it never sold taken back", db)
                << k << 2.0 << 0.0 << QStringLiteral("[可乐]的退单数量超过了该账单的消费数量（可退0）");
        }
    }
    void takeAwayBelowZero()
    {
        QFETCH(double, beers);
        QFETCH(double, colas);
        QFETCH(QString, refused);
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "301", 0), 1180));
        const clsMtlPtr beer = Drink();
        beer->Code = QStringLiteral("Y02");
        beer->name = QStringLiteral("啤酒");
        beer->SalePrice = 8;
        beer->SetAmount(beers);
        OrderLines &lines = m.w->LineEntry()->Lines();
        lines.InsertMtl(beer, true);
        if (colas > 0) {
            const clsMtlPtr sold = Drink();
            sold->SetAmount(colas);
            lines.InsertMtl(sold, true);
        }
        const clsMtlPtr cola = Drink();
        cola->SetAmount(beers > 1 ? -1 : -2);
        lines.InsertMtl(cola, true);
        m.SetField("BKZFMoney", "20");
        msgs.AnswerInput(QStringLiteral("拿错"));
        msgs.Clear();
        m.w->Button("Save");
        if (!refused.isEmpty()) {
            QVERIFY2(msgs.LastText().startsWith(refused), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 0);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), 0);
            QCOMPARE(Scalar(db, "Select Count(*) From Sys_Log Where Action='退单'").toInt(), 0);
            return;
        }
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 16.0);
        QCOMPARE(Scalar(db, "Select Operation From Sys_Log Where Action='退单'").toString(),
                 QStringLiteral("退单可乐 数量1 金额5.00 原因：拿错"));
    }

    // A take-away of a coke at 5.00 and one typed to −5.00 comes to 0.00, yet the second is
    // sold below nothing: refused with the reason, nothing written.
    void takeAwayPriceBelowZero_data() { TestDb::AddKinds(); }
    void takeAwayPriceBelowZero()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "301", 0), 1180));
        OrderLines &lines = m.w->LineEntry()->Lines();
        for (int i = 0; i < 2; ++i) {
            const clsMtlPtr cola = Drink();
            cola->SetAmount(1);
            lines.InsertMtl(cola, true);
        }
        FlexGrid &g = m.w->LineGrid();
        QVERIFY(g.BeginEdit(g.Rows() - 1, g.ColIndex(QStringLiteral("CJPrice"))));
        g.SetEditText(QStringLiteral("-5"));
        QVERIFY(g.CommitEdit());
        m.SetField("BKZFMoney", "20");
        msgs.Clear();
        m.w->Button("Save");
        QCOMPARE(msgs.LastText(), QStringLiteral("[可乐]的成交价不能小于0！价格最低为0（赠送），退还宾客的款项请用数量为负数的退单。"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD").toInt(), 0);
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

    // Splitting lists the bill's own places only: a bill never merged lists none (and OK asks
    // for a place), while another bill is merged; a place merged into a bill lists that
    // bill's places. A place another till split off meanwhile is not split again.
    void splitListsOwnPlaces_data() { TestDb::AddKinds(); }
    void splitListsOwnPlaces()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        for (const char *code : {"101", "102", "201", "202"})
            OpenPlace(db, code);
        QString error;
        QVERIFY2(HotelMerge(db, Place(db, "101"), {"102", "202"}, QStringLiteral("Hotel"), &error), qPrintable(error));
        {
            ModeWindow m;
            QVERIFY(m.Open(StoredPlace(db, "201"), 1168));
            QCOMPARE(ListedCodes(m.w->NavPane()->LeftList()), QStringList());
            msgs.Clear();
            m.w->Button("OK");
            QVERIFY(m.w->isVisible());
            QCOMPARE(msgs.LastText(), QStringLiteral("请选择要拆分的房间！"));
        }
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "202"), 1168));
        FlexGrid &left = m.w->NavPane()->LeftList();
        QCOMPARE(ListedCodes(left), QStringList({"101", "102", "202"}));
        MoveRows(left, m.w->NavPane(), 0, {"102", "202"});
        // Another till splits 102 off before OK: nothing of this split is written.
        QVERIFY2(HotelSplit(db, {"102"}, QStringLiteral("Hotel"), &error), qPrintable(error));
        QVERIFY2(HotelMerge(db, Place(db, "201"), {"102"}, QStringLiteral("Hotel"), &error), qPrintable(error));
        msgs.Clear();
        m.w->Button("OK");
        QVERIFY(m.w->isVisible());
        QVERIFY2(msgs.LastText().startsWith(QStringLiteral("102")), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='102'").toString(), QStringLiteral("201"));
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='202'").toString(), QStringLiteral("101"));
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

SPADESK_TEST_MAIN(TestHotelOrderCommands)
} // namespace tst_hotelordercommands
#include "tst_hotelordercommands.moc"

// Settling a guest bill through the bill window in its front-desk mode: a room opened with
// 1162 and settled with 1166, the settle controls in the window (the signed amount, the
// on-account box in a small window, a deposit taken meanwhile, a member paying at a
// discount), a merged bill's places in the left list, and the settled lines kept as charged.

#include "CardReader.h"
#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelSettle.h"
#include "HotelSettleHooks.h"
#include "HotelSettlePane.h"
#include "HotelSettleTest.h"
#include "MsgService.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "OrderWindowOptions.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlHotel.h"
#include "mdlHotelMove.h"
#include "mdlHotelWrite.h"
#include "mdlICCard.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "../security/RightsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace tst_hotelsettlewindow
{
using namespace FdTest;
using namespace SettleTest;

// What a settle window needs of the run: the grid layouts and the registered settle part.
void WindowSetUp()
{
    gSoftID = 0;
    InitGridDispFromDB();
    RegisterHotelSettle();
}

// The bill window in its front-desk mode for a command on the place of that code.
struct FrontDeskWindow
{
    QPointer<dlgOrder> w;
    std::shared_ptr<HotelOrderMode> mode;

    bool Open(DbAdo &db, const QString &code, int msgId)
    {
        clsHotelPtr place = GetHotelByCode(db, code, QStringLiteral("v_Hotel"), QStringLiteral("Code"));
        if (!place)
            return false;
        place->IsHotel = 1;  // a guest room
        w = new dlgOrder;
        mode = std::make_shared<HotelOrderMode>();
        mode->Env().ModuleId = 27;
        mode->Env().Operator = QStringLiteral("收银员");
        mode->Env().now = [] { return Clock::Now(); };
        if (!mode->InitEx(*w, place, GetHotelOrderType(msgId, place->IsHotel, 27)))
            return false;
        w->Logic().SetMsgID(msgId);
        mode->OpenFollowUp = [](const clsHotelPtr &, int) {};
        w->LoadWindow();
        w->show();
        return true;
    }
    QString Field(const char *field) const
    {
        ControlItem *c = w->Header().Items().GetItem(QString::fromLatin1(field));
        return c ? c->Text() : QStringLiteral("<none>");
    }
    ~FrontDeskWindow() { delete w.data(); }
};

// The windows as the program wires them (grid layouts, the settle part, a print that
// succeeds), and room 101 opened from the board through the bill window.
bool OpenRoomThroughTheWindow(DbAdo &db)
{
    WindowSetUp();
    gFormServices().PrintRecord = [](QWidget *, const QString &, Recordset &, Recordset &,
                                     const QMap<QString, QString> &, int, int) { return true; };
    RecordingMsgService msg;
    FrontDeskWindow open;
    if (!open.Open(db, "101", 1162))
        return false;
    open.w->Button("OK");
    if (!msg.calls.isEmpty())
        qWarning("%s", qPrintable(msg.LastText()));
    return msg.calls.isEmpty() && Count(db, "Select State From Hotel Where Code='101'") == 1;
}

// The member of card 12345 with a discount of 0.8, and room 101 opened through the bill
// window without a deposit.
bool MemberInRoom(DbAdo &db)
{
    SetUp();
    return AddMember(db, 500) && db.ExecuteSql("Update Member Set YHAgio=0.8 Where ID=1")
           && db.ExecuteSql("Update Hotel Set PriceYJ=0 Where Code='101'") && OpenRoomThroughTheWindow(db);
}

class TestHotelSettleWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        ResetICCardState();
    }

    void cleanup()
    {
        ResetICCardState();
        CardReaders::Use(nullptr);
    }

    // The signed amount confirmed in the signing frame is shown in the header and stored
    // with the payment (OK reads the header back).
    void signedAmountThroughTheWindow_data() { TestDb::AddKinds(); }
    void signedAmountThroughTheWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(OpenRoomThroughTheWindow(db));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        auto *frame = settle.w->findChild<QGroupBox *>("frameQD");
        QVERIFY(frame);
        auto *amount = frame->findChild<QLineEdit *>("txtQDMoney");
        QVERIFY(amount);
        amount->setText(QStringLiteral("20"));
        // Signed by the administrator, with his name and password.
        QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where Name='Admin'", {HashPassword("9")}));
        frame->findChild<QLineEdit *>("txtUser")->setText(QStringLiteral("Admin"));
        frame->findChild<QLineEdit *>("txtPwd")->setText(QStringLiteral("9"));
        QPushButton *confirm = nullptr;
        for (QPushButton *b : frame->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("确定"))
                confirm = b;
        QVERIFY(confirm);
        confirm->click();
        QCOMPARE(settle.Field("QDMoney"), QStringLiteral("20"));
        // The card choice outlives the window, which stores its options as it closes.
        auto *pane = settle.w->findChild<HotelSettlePane *>();
        QVERIFY(pane);
        pane->BCardBox()->setChecked(true);
        const int billType = settle.mode->BillType().ID;
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select QDMoney From Hotel_SFB").toDouble(), 20.0);
        QCOMPARE(Scalar(db, "Select QDMan From Hotel_SFB").toString(), QStringLiteral("Admin"));
        if (settle.w)
            settle.w->close();
        QCOMPARE(ReadSetting(OrderWindowOptions::SettingName(QStringLiteral("BCard"), billType), 0).toInt(), 1);
    }

    // In the window of the first-start main window (1229x720 leaves about 1229x580 for it)
    // the on-account amount and debtor keep the height and width they need to be typed in.
    void onAccountBoxUsableInSmallWindow()
    {
        TESTDB_OPEN(env, TestDb::Local);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(OpenRoomThroughTheWindow(db));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        settle.w->resize(1229, 580);
        auto *onAccount = settle.w->findChild<QCheckBox *>("chkFkType1");
        QVERIFY(onAccount);
        onAccount->click();
        auto *frame = settle.w->findChild<QGroupBox *>("FrameGZ");
        QVERIFY(frame && frame->isVisible());
        QApplication::processEvents();
        const int least = settle.w->minimumSizeHint().height();
        QVERIFY2(least <= 580, qPrintable(QString::number(least)));
        // Signing too: its frame stands beside the on-account one and must not crowd it out.
        settle.w->findChild<QCheckBox *>("chkFkType0")->click();
        QApplication::processEvents();
        for (const char *name : {"txtGZMoney", "cmbGZMan", "txtQDMoney"}) {
            auto *field = settle.w->findChild<QWidget *>(name);
            QVERIFY(field);
            const QSize need = field->minimumSizeHint().expandedTo(field->minimumSize());
            QVERIFY2(field->height() >= need.height(), name);
            QVERIFY2(field->width() >= need.width(), name);
        }
        const QSize both = settle.w->minimumSizeHint();
        QVERIFY2(both.width() <= 1229 && both.height() <= 580, qPrintable(QStringLiteral("%1x%2").arg(both.width()).arg(both.height())));
    }

    // A deposit taken at another till while the settle window is open: OK writes nothing,
    // says so, and the window lists the bill again with the deposit; the next OK deducts it.
    void depositTakenMeanwhile_data() { TestDb::AddKinds(); }
    void depositTakenMeanwhile()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(OpenRoomThroughTheWindow(db));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        const double shown = settle.mode->Work().YJMoney;  // the opening's deposit
        {
            DbAdoPtr other = env.Connect();
            QVERIFY(other);
            const clsHotel board = Place(*other, "101");
            clsHotel deposit = board;
            deposit.BillCode = QStringLiteral("YJ-OTHER");
            deposit.YJMoney = 100;
            QString error;
            QVERIFY2(HotelTakeDeposit(*other, deposit, board, &error), qPrintable(error));
        }
        settle.w->Button("OK");
        QVERIFY2(msg.LastText().startsWith(QStringLiteral("押金已变化")), qPrintable(msg.LastText()));
        QVERIFY(settle.w && settle.w->isVisible());
        QVERIFY(NothingWritten(db));
        QCOMPARE(settle.mode->Work().YJMoney, shown + 100.0);
        msg.Clear();
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_SFB").toDouble(), shown + 100.0);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_SFB").toDouble(),
                 Scalar(db, "Select Sum(TotalPrice) From Hotel_YJGL").toDouble());
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(),
                 Scalar(db, "Select TotalPrice From Hotel_BKKD").toDouble() - shown - 100.0);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'"), 0);
    }

    // A room opened from the board and settled by a member with a discount: the card number
    // typed in the header discounts the room line, the header shows the discounted total and
    // amount due, and the card pays exactly that.
    void memberPaysDiscountedThroughTheWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        for (int k : {0, 1}) {
            const char *e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(QByteArray(e).append("card number").constData()) << k << "customercode" << "12345";
            QTest::newRow(QByteArray(e).append("member's name").constData()) << k << "Customer" << "会员甲";
        }
    }
    void memberPaysDiscountedThroughTheWindow()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(MemberInRoom(db));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        QCOMPARE(settle.Field("TotalPrice"), QStringLiteral("168"));
        ControlItem *card = settle.w->Header().Items().GetItem(field);
        QVERIFY(card && card->txtBox);
        card->txtBox->setText(typed);
        QTest::keyClick(card->txtBox, Qt::Key_Return);
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(settle.Field("Customer"), QStringLiteral("会员甲"));
        QCOMPARE(settle.Field("customercode"), QStringLiteral("12345"));
        QCOMPARE(settle.Field("TotalPrice"), QStringLiteral("134.4"));
        QCOMPARE(settle.Field("SSMoney"), QStringLiteral("134.4"));
        QCOMPARE(settle.Field("BKZFMoney"), QStringLiteral("134.4"));
        auto *pane = settle.w->findChild<HotelSettlePane *>();
        QVERIFY(pane);
        QCOMPARE(pane->LineList()->item(0, 3)->text(), QStringLiteral("134.40"));
        ControlItem *mode = settle.w->Header().Items().GetItem("SKMode");
        QVERIFY(mode && mode->cmbBox);
        mode->cmbBox->setCurrentText(QStringLiteral("储值卡扣除"));
        settle.mode->RelOperBox()->setChecked(false);
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 134.4);
        QCOMPARE(Scalar(db, "Select CZKMoney From Hotel_SFB").toDouble(), 134.4);
        QCOMPARE(Scalar(db, "Select SKMode From Hotel_SFB").toString(), QStringLiteral("储值卡扣除"));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 365.6);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where IsRoom=1").toDouble(), 134.4);
        QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where IsRoom=1").toDouble(), 0.8);
    }

    // The card number typed in the header and then emptied there: the member and his discount
    // go, the header shows the guest's total and amount due again, and OK stores those.
    void memberCardClearedInTheHeader_data() { TestDb::AddKinds(); }
    void memberCardClearedInTheHeader()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(MemberInRoom(db));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        ControlItem *card = settle.w->Header().Items().GetItem("customercode");
        QVERIFY(card && card->txtBox);
        card->txtBox->setText(QStringLiteral("12345"));
        QTest::keyClick(card->txtBox, Qt::Key_Return);
        QCOMPARE(settle.Field("TotalPrice"), QStringLiteral("134.4"));
        card->txtBox->selectAll();
        QTest::keyClick(card->txtBox, Qt::Key_Backspace);
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(settle.Field("customercode"), QString());
        QCOMPARE(settle.Field("TotalPrice"), QStringLiteral("168"));
        QCOMPARE(settle.Field("SSMoney"), QStringLiteral("168"));
        QCOMPARE(settle.Field("BKZFMoney"), QStringLiteral("168"));
        settle.mode->RelOperBox()->setChecked(false);
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 168.0);
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), 168.0);
        QCOMPARE(Scalar(db, "Select Coalesce(CustomerCode, '') From Hotel_SFB").toString(), QString());
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where IsRoom=1").toDouble(), 168.0);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 500.0);
    }

    // A card number typed in the header and not entered, the focus still there at OK: read
    // as Enter reads it. The member's discount changes what is due, so nothing is stored
    // until the cashier has seen it, and the next OK stores that; an unknown number is
    // refused and stores nothing.
    void memberCardTypedInTheHeader_data()
    {
        AddTypedCardRows(QStringLiteral("会员卡已变更，折扣和应收金额已重新计算，请核对后再结账！"));
    }
    void memberCardTypedInTheHeader()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(MemberInRoom(db));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        settle.mode->RelOperBox()->setChecked(false);
        ControlItem *card = settle.w->Header().Items().GetItem("customercode");
        QVERIFY(card && card->txtBox);
        QVERIFY(TypeLeavingFocus(settle.w, card->txtBox, typed));
        QCOMPARE(settle.Field("SSMoney"), QStringLiteral("168"));
        settle.w->Button("OK");
        QCOMPARE(msg.LastText(), refusal);
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), 0);
        if (typed == QLatin1String("99999")) {
            QCOMPARE(settle.Field("SSMoney"), QStringLiteral("168"));
            return;
        }
        QCOMPARE(settle.Field("TotalPrice"), QStringLiteral("134.4"));
        QCOMPARE(settle.Field("SSMoney"), QStringLiteral("134.4"));
        QCOMPARE(settle.Field("BKZFMoney"), QStringLiteral("134.4"));
        msg.Clear();
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_SFB").toString(), QStringLiteral("12345"));
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), 134.4);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where IsRoom=1").toDouble(), 134.4);
    }

    // Settling a merged bill: the left list holds the main place with its linked place under
    // it and the line grid the lines of both; choosing the linked place shows only its lines
    // and makes it the window's object, choosing the main place shows all again.
    void groupInLeftList_data() { TestDb::AddKinds(); }
    void groupInLeftList()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        WindowSetUp();
        RecordingMsgService msg;
        const QString mainBill = OpenPlace(db, "101");
        const QString linkedBill = OpenPlace(db, "102");
        QString error;
        QVERIFY2(HotelMerge(db, Place(db, "101"), {"102"}, QStringLiteral("Hotel"), &error), qPrintable(error));
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        FlexGrid &left = settle.w->NavPane()->LeftList();
        const int code = left.ColIndex("Code");
        QCOMPARE(left.Rows() - left.FixedRows(), 2);
        const int head = left.FixedRows(), linked = head + 1;
        QCOMPARE(left.TextMatrix(head, code), QStringLiteral("101"));
        QCOMPARE(left.TextMatrix(linked, code), QStringLiteral("102"));
        QVERIFY(left.RowOutlineLevel(linked) > left.RowOutlineLevel(head));
        FlexGrid &page = settle.w->LineGrid();
        auto shownBills = [&] {
            QStringList bills;
            for (int r = page.FixedRows(); r < page.Rows(); ++r)
                if (const clsMtlPtr m = page.RowObject<clsMtl>(r); m && !page.RowHidden(r))
                    bills << m->BillCode;
            bills.sort();
            return bills;
        };
        QCOMPARE(shownBills(), QStringList({mainBill, linkedBill}));
        left.SetRow(linked);
        QCOMPARE(shownBills(), QStringList({linkedBill}));
        QCOMPARE(settle.w->Logic().mlngObjID, Scalar(db, "Select ID From Hotel Where Code='102'").toInt());
        left.SetRow(head);
        QCOMPARE(shownBills(), QStringList({mainBill, linkedBill}));
        // The lines only show what is settled: no line is added or edited here.
        QCOMPARE(LineMenuKind(*settle.w->Lines()), 7);
        const int rows = page.Rows();
        settle.w->LineView()->setFocus();
        QTest::keyClick(settle.w->LineView(), Qt::Key_Insert);
        QCOMPARE(page.Rows(), rows);
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
    }

    // The settled lines cannot be changed in the settle window: a double-click or a number
    // typed at a line is refused with where to change it, and the settlement is the bill
    // as charged.
    void lineEditsRefused_data() { TestDb::AddKinds(); }
    void lineEditsRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        WindowSetUp();
        gFormServices().PrintRecord = [](QWidget *, const QString &, Recordset &, Recordset &,
                                         const QMap<QString, QString> &, int, int) { return true; };
        QVERIFY(Stay(db, 0));
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        FlexGrid &g = settle.w->LineGrid();
        QVERIFY(g.Rows() > g.FixedRows());
        FlexGridView *view = settle.w->LineView();
        QRect cell;
        for (int c = g.Cols() - 1; c >= g.FixedCols() && cell.isEmpty(); --c)
            cell = view->visualRect(view->model()->index(g.FixedRows(), c));
        QVERIFY(!cell.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY2(msg.LastText().startsWith(QStringLiteral("结账时不能修改消费明细")), qPrintable(msg.LastText()));
        msg.Clear();
        QTest::keyClicks(view, "0.8");
        QVERIFY2(msg.LastText().startsWith(QStringLiteral("结账时不能修改消费明细")), qPrintable(msg.LastText()));
        msg.Clear();
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 180.0);
        QCOMPARE(Scalar(db, "Select Sum(SumP) From Hotel_XFMX").toDouble(), 180.0);
    }

    // Settling a bill as free (免费) or returning it (退单) lowers what it charges to nothing:
    // the settlement's discount right, the change (修改) of 宾客结账. A cashier of the
    // shipped group 收银员 is refused as the box is ticked, before anything else, and
    // nothing changes; the administrator settles it so.
    void freeAndReturnNeedTheDiscountRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("cashier");
        for (int k : {0, 1})
            for (int box : {int(clsPayKinds::MF), int(clsPayKinds::TD)})
                for (bool cashier : {true, false})
                    QTest::addRow("%s %s %s", k == 0 ? "sqlite" : "postgres", box == clsPayKinds::MF ? "free" : "returned",
                                  cashier ? "cashier" : "administrator")
                        << k << box << cashier;
    }
    void freeAndReturnNeedTheDiscountRight()
    {
        QFETCH(int, kind);
        QFETCH(int, box);
        QFETCH(bool, cashier);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(OpenRoomThroughTheWindow(db));
        if (cashier)
            QVERIFY(RightsFixture::LoginShippedCashier(db, QStringLiteral("小刘")) > 0);
        else
            RightsFixture::Login(2, QStringLiteral("Admin"));
        const auto forget = qScopeGuard([] { gPermDict.clear(); });
        RecordingMsgService msg;
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        auto *pane = settle.w->findChild<HotelSettlePane *>();
        QVERIFY(pane);
        ControlItem *remark = settle.w->Header().Items().GetItem("Remark");
        QVERIFY(remark);
        remark->SetText(QStringLiteral("客人投诉"));
        const QString due = pane->Logic().SSText();
        msg.Clear();
        pane->KindBox(box)->click();
        if (cashier) {
            QCOMPARE(msg.calls.size(), 1);
            QCOMPARE(msg.LastText(), RightDeniedText(1166, 3));
            QVERIFY(!pane->KindBox(box)->isChecked());
            QVERIFY(!pane->KindBox(clsPayKinds::TYJ)->isChecked());
            QVERIFY(pane->Logic().Work().JSState.isEmpty());
            QCOMPARE(pane->Logic().SSText(), due);
            QVERIFY(NothingWritten(db));
            return;
        }
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QVERIFY(pane->KindBox(box)->isChecked());
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        const QString state = box == clsPayKinds::MF ? QStringLiteral("免费") : QStringLiteral("退单");
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB").toString(), state);
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), 0.0);
        QCOMPARE(Count(db, "Select State From Hotel Where Code='101'"), 0);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_XFMX"), box == clsPayKinds::MF ? 1 : 0);
    }

    // Through the bill window: a room opened with 1162 is settled with 1166; the settle
    // controls take the line grid's place, OK writes the payment, frees the room and prints
    // the receipt; the window is done.
    void throughTheWindow_data() { TestDb::AddKinds(); }
    void throughTheWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        WindowSetUp();
        QString templ, code;
        int lines = 0, prints = 0;
        gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                          const QMap<QString, QString> &, int, int) {
            ++prints;
            templ = path;
            code = main.Value("BillCode").toString();
            lines = detail.RecordCount();
            return true;
        };
        RecordingMsgService msg;
        {
            FrontDeskWindow open;
            QVERIFY(open.Open(db, "101", 1162));
            open.w->Button("OK");
            QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
            QCOMPARE(Count(db, "Select State From Hotel Where Code='101'"), 1);
        }
        FrontDeskWindow settle;
        QVERIFY(settle.Open(db, "101", 1166));
        auto *pane = settle.w->findChild<HotelSettlePane *>();
        QVERIFY(pane);
        QVERIFY(pane->isVisibleTo(settle.w));
        // The bills in the window's left list, their lines in its line grid, the payment
        // controls under them.
        QVERIFY(settle.w->LineView()->isVisibleTo(settle.w));
        QVERIFY(!pane->BillList()->isVisibleTo(settle.w));
        QVERIFY(!pane->OkButton()->isVisibleTo(settle.w));
        // The whole window fits the workspace a 1366×800 screen leaves under the main
        // window's menus, toolbar and tabs (about 590 pixels): nothing of it is cut off.
        QVERIFY2(settle.w->minimumSizeHint().height() <= 580, qPrintable(QString::number(settle.w->minimumSizeHint().height())));
        OrderNavPane *nav = settle.w->NavPane();
        QVERIFY(nav && nav->isVisibleTo(settle.w));
        FlexGrid &left = nav->LeftList();
        QCOMPARE(left.Rows() - left.FixedRows(), 1);
        QCOMPARE(left.TextMatrix(left.FixedRows(), left.ColIndex("Code")), QStringLiteral("101"));
        QCOMPARE(settle.w->Lines()->GridLines().size(), 1);
        const QString paymentCode = pane->Logic().Work().BillCode;
        QVERIFY(paymentCode.startsWith("JZ"));
        QCOMPARE(settle.Field("BillCode"), paymentCode);
        // The opening took a deposit of 200 on a room of 168 a day: nothing to pay, 32 back,
        // in the header's payment fields.
        QCOMPARE(settle.Field("BKZFMoney"), QStringLiteral("0"));
        QCOMPARE(settle.Field("ZLMoney"), QStringLiteral("32"));
        QCOMPARE(pane->Logic().SSText(), QStringLiteral("-32"));
        // Before settling the toolbar's print gives the guest bill.
        settle.w->Button("PrintPreview");
        QCOMPARE(templ, GuestBillTemplate());
        QVERIFY(QFileInfo::exists(templ));
        QCOMPARE(code, Place(db, "101").BillCode);
        QCOMPARE(lines, 1);
        templ.clear();
        prints = 0;

        settle.mode->RelOperBox()->setChecked(true);
        // Enter in a header field leaves the bill's total as it is (the line grid the
        // settle controls stand in for holds no lines).
        ControlItem *customer = settle.w->Header().Items().GetItem("Customer");
        QVERIFY(customer && customer->txtBox);
        customer->SetText(QStringLiteral("张三"));
        QTest::keyClick(customer->txtBox, Qt::Key_Return);
        QCOMPARE(settle.Field("TotalPrice"), QStringLiteral("168"));
        QCOMPARE(settle.mode->Work().TotalPrice, 168.0);
        QVERIFY(msg.calls.isEmpty());
        settle.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), 1);
        QCOMPARE(Scalar(db, "Select BillCode From Hotel_SFB").toString(), paymentCode);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 168.0);
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), -32.0);
        QCOMPARE(Count(db, "Select State From Hotel Where Code='101'"), 0);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_BKKD Where RZState='已经离店'"), 1);
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD").toString(), QStringLiteral("张三"));
        QCOMPARE(prints, 1);
        QCOMPARE(templ, SettleReceiptTemplate());
        QCOMPARE(code, paymentCode);
        QVERIFY(!settle.w || !settle.w->isVisible());
    }
};

SPADESK_TEST_MAIN(TestHotelSettleWindow)
} // namespace tst_hotelsettlewindow
#include "tst_hotelsettlewindow.moc"

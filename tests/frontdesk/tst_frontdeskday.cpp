// One whole front-desk day on the template places, through the board's commands and the
// windows they open, with the clock moved forward between steps: a room and four hand tags
// opened, drinks, a timed massage with a technician and a room fee added to a hand tag, a
// cash deposit on the room and a card deposit on a hand tag, a member's top-up, two hand-tag
// bills merged, the room changed, the bills settled by cash, member card, bank card and on
// account with the receipt as a PDF; a hand tag opened with a member's card settled at the
// member's discount, one settled with the payment mode 挂账 (owed, not collected), a card
// bill voided and a top-up by card; the shift handed over with petty cash left in the
// drawer and its sheet as a PDF, and the next shift starting from what was handed down. After
// every step the database is checked, so a fault anywhere on the road shows where it
// happens; at the end the day's takings and the handover equal the drawer and the card
// terminal, and the settled bills list each settlement's money once.
//
// With SPADESK_DAY_SHOTS set to a folder, every window is saved there as it is used.

#include "Clock.h"
#include "ControlItems.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FrontdeskDay.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelSettle.h"
#include "HotelSettleHooks.h"
#include "HotelSettlePane.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgHotelJBGL.h"
#include "dlgOrder.h"
#include "OrderNavPane.h"
#include "frmHotel.h"
#include "mdlColor.h"
#include "mdlGrid.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlHotelLines.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlOrderTotals.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlShift.h"
#include "mdlSoftParm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace tst_frontdeskday
{
using namespace FdTest;
// FdTest's, not the money helpers of the core (a batch of files may have included both).
using FdTest::Money;

const QDate kDay(2024, 3, 10);

class TestFrontdeskDay : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void day_data() { TestDb::AddKinds(); }
    void day()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        DbAdo &db = d.db;
        d.shots = qEnvironmentVariable("SPADESK_DAY_SHOTS");
        if (!d.shots.isEmpty())
            d.shots = QDir(d.shots).filePath(kind ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
        RecordingMsgService &msgs = env.msg;

        StartFrontDesk(d);
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag, MemGrade) "
                              "Values (1, '12345', '会员甲', 1000, '可用', '金卡')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 1000, 0)"));
        // A gold member with the grade's discount of 0.8.
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag, MemGrade, YHAgio) "
                              "Values (2, '67890', '会员乙', 500, '可用', '金卡会员', 0.8)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (3, 2, 500, 0)"));
        // Tea is sold at a member's discount.
        QVERIFY(db.ExecuteSql("Delete From Pub_CJB Where Code='0106'"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, AgioFlag) Values (9106, '0106', '铁观音', 1)"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) "
                                    "Values (60, 1, 60, ?, ?, ?)",
                                    {QStringLiteral("小李"), QStringLiteral("小李"), HashPassword("123")}));

        d.board = std::make_unique<frmHotel>();
        d.board->resize(1280, 800);
        d.board->show();
        d.Shot(d.board.get(), "board-morning");

        // 1. Opening: room 401 and hand tags A01..A03, each with its guest.
        struct Guest
        {
            const char *code, *name;
            int h, m;
        };
        const Guest guests[] = {{"401", "张先生", 9, 0},
                                {"A01", "李先生", 9, 5},
                                {"A02", "王先生", 9, 10},
                                {"A03", "赵先生", 9, 15},
                                {"A04", "孙先生", 9, 20},
                                {"B01", "会员乙", 9, 25},
                                {"B02", "周女士", 9, 30},
                                {"B03", "吴女士", 9, 35}};
        for (const Guest &g : guests) {
            d.At(g.h, g.m);
            dlgOrder *w = d.Command(g.code, 1162, QStringLiteral("open-") + g.code);
            QVERIFY2(w, g.code);
            // The gold member gives her card at the counter.
            if (QString::fromUtf8(g.code) == QStringLiteral("B01")) {
                ControlItem *card = w->Header().Items().GetItem("customercode");
                QVERIFY(card && card->txtBox);
                QTest::keyClicks(card->txtBox, "67890");
                QTest::keyClick(card->txtBox, Qt::Key_Return);
            }
            Day::SetField(w, "Customer", QString::fromUtf8(g.name));
            if (QCheckBox *follow = w->findChild<QCheckBox *>("chkRelOper"))
                follow->setChecked(false);
            CONFIRM(d, w, 0);
            QCOMPARE(d.State(g.code), 1);
            const QString bill = d.Bill(g.code);
            QVERIFY2(!bill.isEmpty(), g.code);
            QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {bill}).toString(), QString::fromUtf8(g.name));
            QCOMPARE(Scalar(db, "Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("正在消费"));
        }
        const QString room = d.Bill("401"), a1 = d.Bill("A01"), a2 = d.Bill("A02"), a3 = d.Bill("A03"), a4 = d.Bill("A04");
        const QString b1 = d.Bill("B01"), b2 = d.Bill("B02"), b3 = d.Bill("B03");
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_BKKD Where BillCode=?", {b1}).toString(), QStringLiteral("67890"));
        QCOMPARE(QSet<QString>({room, a1, a2, a3, a4}).size(), 5);
        // The money that changes hands over the counter, as the cashier counts it.
        double drawer = 0, terminal = 0;
        CHECK_TOTALS(d);

        // 2. Consumption on A01 at 10:00: two cokes, a massage by technician 01 on the clock,
        // and the fee of karaoke room K03 by the hour.
        d.At(10, 0);
        {
            dlgOrder *w = d.Command("A01", 1164, "consume-A01");
            QVERIFY(w);
            OrderLineBar *entry = w->LineEntry();
            QVERIFY(entry);
            entry->Lines().InsertMtl(Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 2, 5), true);
            clsMtlPtr massage = Goods("S01", QStringLiteral("足疗"), clsMtl::mtService, 1, 98);
            massage->Price1 = 30;
            massage->Price2 = 45;
            HotelLineChoices choices;
            choices.technicianOptions = [](clsMtl &line) {
                TechnicianOptions o;
                o.Load();
                o.rotation = true;
                o.stopJS = 0;  // charged by the time on the clock
                o.SetBusy(true);
                return o.Apply(line);
            };
            clsMtlPtr js = MakeHotelLine(*massage, "js", "01", QStringLiteral("1号技师"), 1, choices);
            QVERIFY(js);
            entry->Lines().InsertMtl(js, true);
            clsMtlPtr fee = MakeHotelLine(*Goods("FJF", QStringLiteral("房间费"), clsMtl::mtRoom, 1, 60), "fj", "K03",
                                          "K03", QVariant(), HotelLineChoices());
            QVERIFY(fee);
            entry->Lines().InsertMtl(fee, true);
            d.Shot(w, "consume-A01-lines");
            // The lines stand beside the goods tree, not squeezed out by it.
            QVERIFY(w->LineView()->width() > 300);
            CONFIRM(d, w, 0);
        }
        // Drinks on A02, A03 and A04 at 10:15.
        d.At(10, 15);
        for (const auto &[code, goods] : {std::pair{QStringLiteral("A02"), Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 3, 8)},
                                          std::pair{QStringLiteral("A03"), Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, 20)},
                                          std::pair{QStringLiteral("A04"), Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 2, 20)},
                                          std::pair{QStringLiteral("B01"), Goods("0106", QStringLiteral("铁观音"), clsMtl::mtGoods, 1, 38)},
                                          std::pair{QStringLiteral("B02"), Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 2, 8)},
                                          std::pair{QStringLiteral("B03"), Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, 20)}}) {
            dlgOrder *w = d.Command(code, 1164, QStringLiteral("consume-") + code);
            QVERIFY(w);
            w->LineEntry()->Lines().InsertMtl(goods, true);
            CONFIRM(d, w, 0);
        }
        QCOMPARE(d.BillTotal(a2), 24.0);
        QCOMPARE(d.BillTotal(a3), 20.0);
        QCOMPARE(d.BillTotal(a4), 40.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {a1}).toInt(), 3);
        QCOMPARE(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {a1}), 10.0);
        QCOMPARE(Scalar(db, "Select CodeEx From Hotel_XFMX Where BillCode=? And CLCode='S01'", {a1}).toString(),
                 QStringLiteral("01"));
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("忙"));
        // K03 is A01's while its fee runs; the drinks left the front desk's warehouse.
        QCOMPARE(Scalar(db, "Select BillCode From YL_Hotel Where Code='K03' And State=1").toString(), a1);
        for (const auto &[code, sold] : {std::pair{"Y01", 2.0}, std::pair{"Y02", 5.0}, std::pair{"Y03", 4.0}})
            QCOMPARE(Money(db, "Select Amount From JXC_CKCJB Where CKName='前台仓' And CLCode=?", {QString::fromUtf8(code)}), -sold);
        CHECK_TOTALS(d);

        // 3. A deposit of 300 on the room at 10:30.
        d.At(10, 30);
        {
            dlgOrder *w = d.Command("401", 1165, "deposit-401");
            QVERIFY(w);
            Day::SetField(w, "YJMoney", "300");
            CONFIRM(d, w, 0);
        }
        QCOMPARE(Money(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {room}), 300.0);
        QCOMPARE(Money(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {room}), 300.0);
        drawer += 300;
        // A deposit of 20 on A02 by bank card at 10:45.
        d.At(10, 45);
        {
            dlgOrder *w = d.Command("A02", 1165, "deposit-A02");
            QVERIFY(w);
            Day::SetField(w, "YJMoney", "20");
            ControlItem *mode = w->Header().Items().GetItem("SKMode");
            QVERIFY(mode && mode->cmbBox);
            mode->cmbBox->setCurrentText(QStringLiteral("银行卡"));
            CONFIRM(d, w, 0);
        }
        QCOMPARE(Scalar(db, "Select SKMode From Hotel_YJGL Where RelBillCode=?", {a2}).toString(), QStringLiteral("银行卡"));
        QCOMPARE(Money(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {a2}), 20.0);
        terminal += 20;

        // 4. A03 joins A02's bill at 11:00.
        d.At(11, 0);
        {
            dlgOrder *w = d.Command("A02", 1167, "merge-A02");
            QVERIFY(w);
            // A03 chosen in the left list and moved into the bill (">>").
            OrderNavPane *pane = w->NavPane();
            QVERIFY(pane);
            FlexGrid &left = pane->LeftList();
            const int codeCol = left.ColIndex(QStringLiteral("Code"));
            for (int r = left.FixedRows(); r < left.Rows(); ++r)
                left.SetIsSelected(r, left.TextMatrix(r, codeCol) == QStringLiteral("A03"));
            pane->MoveButton(0)->click();
            d.Shot(w, "merge-A02-chosen");
            msgs.Answer(MsgService::Yes);
            CONFIRM(d, w, 1);
        }
        const int a2Id = Scalar(db, "Select ID From YL_SP Where Code='A02'").toInt();
        QCOMPARE(Scalar(db, "Select ParentID From YL_SP Where Code='A03'").toInt(), a2Id);
        QCOMPARE(d.State("A03"), 1);
        CHECK_TOTALS(d);

        // 5. The guest of 401 moves to 402 at 11:30.
        d.At(11, 30);
        {
            dlgOrder *w = d.Command("401", 1171, "change-401");
            QVERIFY(w);
            Day::SetField(w, "Code", "402");
            msgs.Answer(MsgService::Yes);
            CONFIRM(d, w, 1);
        }
        QCOMPARE(d.State("401"), 0);
        QCOMPARE(d.State("402"), 1);
        QCOMPARE(d.Bill("402"), room);
        QCOMPARE(Scalar(db, "Select Code From Hotel_BKKD Where BillCode=?", {room}).toString(), QStringLiteral("402"));
        QCOMPARE(Money(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {room}), 300.0);
        CHECK_TOTALS(d);

        // The member tops up 1000 in cash at 12:00, as the member's top-up page stores it.
        d.At(12, 0);
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode, BillMan) "
                                    "Values (2, 1, ?, 1000, 0, '现金', 'Admin')",
                                    {Clock::Now()}));
        QVERIFY(UpdateMemberTotals(QStringLiteral("Mem_Pay"), 1, db, QStringLiteral("Member")));
        QCOMPARE(Money(db, "Select TotalJE From Member Where ID=1"), 2000.0);
        drawer += 1000;
        // And 300 by bank card at 12:05.
        d.At(12, 5);
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode, BillMan) "
                                    "Values (4, 1, ?, 300, 0, '银行卡', 'Admin')",
                                    {Clock::Now()}));
        QVERIFY(UpdateMemberTotals(QStringLiteral("Mem_Pay"), 1, db, QStringLiteral("Member")));
        QCOMPARE(Money(db, "Select TotalJE From Member Where ID=1"), 2300.0);
        terminal += 300;
        // Another member tops up 200 in cash at 12:10.
        d.At(12, 10);
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (3, '55555', '会员丙', 0, '可用')"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode, BillMan) "
                                    "Values (5, 3, ?, 200, 0, '现金', 'Admin')",
                                    {Clock::Now()}));
        drawer += 200;

        // 6. Settling at 13:00: the room by cash (receipt printed), A01 by member card, A02 with
        // A03 by bank card, A04 on account.
        d.At(13, 0);
        {
            dlgOrder *w = d.Command("402", 1166, "settle-402");
            QVERIFY(w);
            auto *pane = w->findChild<HotelSettlePane *>();
            QVERIFY(pane);
            QCOMPARE(pane->BillList()->topLevelItem(0)->text(3), QStringLiteral("240.00"));
            QCOMPARE(Day::Field(w, "ZLMoney"), QStringLiteral("60"));
            w->findChild<QCheckBox *>("chkRelOper")->setChecked(true);
            CONFIRM(d, w, 0);
        }
        // Four hours at 60; the deposit of 300 covers it and 60 goes back.
        drawer -= 60;
        QCOMPARE(d.State("402"), 0);
        QCOMPARE(d.BillTotal(room), 240.0);
        QCOMPARE(d.Payment(room), (QStringList{"240", "300", "-60", "0", "0", "现金", "已结账"}));
        QCOMPARE(Scalar(db, "Select RZState From Hotel_BKKD Where BillCode=?", {room}).toString(), QStringLiteral("已经离店"));
        QCOMPARE(d.receipts.size(), 1);
        QVERIFY(QFileInfo(d.receipts[0]).size() > 0);
        {
            const QString text = PdfText(d.receipts[0]);
            for (const char *want : {"宾客结账单", "402", "240.00", "300.00"})
                QVERIFY2(text.contains(QString::fromUtf8(want)), qPrintable(text));
        }
        {
            dlgOrder *w = d.Command("A01", 1166, "settle-A01");
            QVERIFY(w);
            auto *pane = w->findChild<HotelSettlePane *>();
            QVERIFY(pane);
            // The card number and the payment mode are typed in the window's header.
            ControlItem *card = w->Header().Items().GetItem("customercode");
            QVERIFY(card && card->txtBox);
            QTest::keyClicks(card->txtBox, "12345");
            QTest::keyClick(card->txtBox, Qt::Key_Return);
            QCOMPARE(Day::Field(w, "Customer"), QStringLiteral("会员甲"));
            // The window still shows the hand tag's settlement.
            QCOMPARE(Day::Field(w, "Code"), QStringLiteral("A01"));
            QCOMPARE(Day::Field(w, "TotalPrice"), QStringLiteral("582"));
            QCOMPARE(w->FlagLabel()->text(), QStringLiteral("手牌号：A01"));
            ControlItem *mode = w->Header().Items().GetItem("SKMode");
            QVERIFY(mode && mode->cmbBox);
            QVERIFY(mode->cmbBox->findText(QStringLiteral("储值卡扣除")) >= 0);
            mode->cmbBox->setCurrentText(QStringLiteral("储值卡扣除"));
            d.Shot(w, "settle-A01-card");
            CONFIRM(d, w, 0);
        }
        // The cokes 10, the massage 4 clocks of 50 minutes (10:00 to 13:00) at 98, K03 three
        // hours at 60: the card pays all of it.
        QCOMPARE(d.State("A01"), 0);
        QCOMPARE(d.BillTotal(a1), 10.0 + 392 + 180);
        QCOMPARE(Money(db, "Select Amount From Hotel_XFMX Where BillCode=? And CLCode='S01'", {a1}), 4.0);
        QCOMPARE(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='K03'", {a1}), 180.0);
        QCOMPARE(d.Payment(a1), (QStringList{"582", "0", "582", "582", "0", "储值卡扣除", "已结账"}));
        QCOMPARE(Money(db, "Select TotalJE From Member Where ID=1"), 2300.0 - 582);
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_BKKD Where BillCode=?", {a1}).toString(), QStringLiteral("12345"));
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));
        QCOMPARE(Scalar(db, "Select State From YL_Hotel Where Code='K03'").toInt(), 0);
        {
            dlgOrder *w = d.Command("A02", 1166, "settle-A02");
            QVERIFY(w);
            // The deposit was taken by card: the settlement starts at the card.
            QCOMPARE(Day::Field(w, "SKMode"), QStringLiteral("银行卡"));
            d.Shot(w, "settle-A02-card");
            CONFIRM(d, w, 0);
        }
        // The beer 24 and the tea 20 of the merged bills, less the card deposit of 20.
        QCOMPARE(d.State("A02"), 0);
        QCOMPARE(d.State("A03"), 0);
        QCOMPARE(d.Payment(a2), (QStringList{"44", "20", "24", "0", "0", "银行卡", "已结账"}));
        QCOMPARE(d.Payment(a3), d.Payment(a2));
        terminal += 24;
        {
            dlgOrder *w = d.Command("A04", 1166, "settle-A04");
            QVERIFY(w);
            auto *pane = w->findChild<HotelSettlePane *>();
            QVERIFY(pane);
            pane->KindBox(clsPayKinds::GZ)->click();
            d.Shot(w, "settle-A04-account");
            CONFIRM(d, w, 0);
        }
        QCOMPARE(d.State("A04"), 0);
        QCOMPARE(d.Payment(a4), (QStringList{"40", "0", "0", "0", "40", "现金", "挂账"}));
        // The board shows the place last worked on as it now stands.
        QCOMPARE(d.board->CurrentHotel()->Code, QStringLiteral("A04"));
        QCOMPARE(d.board->CurrentHotel()->State, 0);
        QCOMPARE(d.board->LineGrid(0)->Rows(), d.board->LineGrid(0)->FixedRows());
        // B01 by her card: the bill was opened with it, so the settlement takes her discount
        // without the card being given again.
        {
            dlgOrder *w = d.Command("B01", 1166, "settle-B01");
            QVERIFY(w);
            QCOMPARE(Day::Field(w, "customercode"), QStringLiteral("67890"));
            QCOMPARE(Day::Field(w, "TotalPrice"), QStringLiteral("30.4"));
            w->Header().Items().GetItem("SKMode")->cmbBox->setCurrentText(QStringLiteral("储值卡扣除"));
            CONFIRM(d, w, 0);
        }
        QCOMPARE(d.Payment(b1), (QStringList{"30.4", "0", "30.4", "30.4", "0", "储值卡扣除", "已结账"}));
        QCOMPARE(Money(db, "Select TotalJE From Member Where ID=2"), 500 - 30.4);
        // B02 with the payment mode 挂账: owed on account, nothing collected.
        {
            dlgOrder *w = d.Command("B02", 1166, "settle-B02");
            QVERIFY(w);
            w->Header().Items().GetItem("SKMode")->cmbBox->setCurrentText(QStringLiteral("挂账"));
            CONFIRM(d, w, 0);
        }
        QCOMPARE(d.Payment(b2), (QStringList{"16", "0", "0", "0", "16", "挂账", "挂账"}));
        QCOMPARE(Scalar(db, "Select Count(*) From v_HotelGZ Where BillCode=(Select RelBillCode From Hotel_BKKD Where BillCode=?)",
                        {b2}).toInt(),
                 1);
        // B03 by bank card, voided at once: the terminal gives the 20 back.
        {
            dlgOrder *w = d.Command("B03", 1166, "settle-B03");
            QVERIFY(w);
            w->Header().Items().GetItem("SKMode")->cmbBox->setCurrentText(QStringLiteral("银行卡"));
            CONFIRM(d, w, 0);
        }
        QCOMPARE(d.Payment(b3), (QStringList{"20", "0", "20", "0", "0", "银行卡", "已结账"}));
        // A hand tag's settled guest bill voided by the operator on duty.
        const auto voidBill = [&](const QString &bill) {
            HotelWriteContext ctx;
            ctx.BillMan = gUserName;
            ctx.PlaceTable = QStringLiteral("YL_SP");
            QString why;
            const QString settlement = Scalar(db, "Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString();
            return VoidSettledGuestBill(db, ctx, settlement, bill, &why) || (qWarning("%s", qPrintable(why)), false);
        };
        QVERIFY(voidBill(b3));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 8);  // the void's reversal too
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where Coalesce(StopJS,0)<>1").toInt(), 0);
        CHECK_TOTALS(d);
        d.Shot(d.board.get(), "board-evening");

        // The settled bills list each settlement's money once, the merged one too.
        QCOMPARE(Scalar(db, "Select Count(*) From v_HotelHistory").toInt(), 5);
        QCOMPARE(Money(db, "Select Sum(JZMoney) From v_HotelHistory"), 240.0 + 582 + 44 + 30.4);
        QCOMPARE(Money(db, "Select Sum(JZMoney) From v_HotelHistory Where KDBillCode In (?, ?)", {a2, a3}), 44.0);

        // A guest on a hand tag from h:00: a cash deposit, a tea at price, settled by cash at
        // h:30 with the deposit kept as payment; the drawer holds the price. The guest bill.
        const auto cashStay = [&](const QString &code, int h, double deposit, double price, QString *bill) {
            d.At(h, 0);
            dlgOrder *w = d.Command(code, 1162, QStringLiteral("open-") + code);
            QVERIFY(w);
            Day::SetField(w, "Customer", QStringLiteral("郑先生"));
            if (QCheckBox *follow = w->findChild<QCheckBox *>("chkRelOper"))
                follow->setChecked(false);
            CONFIRM(d, w, 0);
            *bill = d.Bill(code);
            d.At(h, 5);
            w = d.Command(code, 1165, QStringLiteral("deposit-") + code);
            QVERIFY(w);
            Day::SetField(w, "YJMoney", Vb::NumToText(deposit));
            CONFIRM(d, w, 0);
            d.At(h, 10);
            w = d.Command(code, 1164, QStringLiteral("consume-") + code);
            QVERIFY(w);
            w->LineEntry()->Lines().InsertMtl(Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, price), true);
            CONFIRM(d, w, 0);
            d.At(h, 30);
            w = d.Command(code, 1166, QStringLiteral("settle-") + code);
            QVERIFY(w);
            CONFIRM(d, w, 0);
            const QString rest = Vb::NumToText(price - deposit);
            QCOMPARE(d.Payment(*bill), (QStringList{Vb::NumToText(price), Vb::NumToText(deposit), rest, "0", "0", "现金", "已结账"}));
            drawer += price;
        };
        // B04 at 14:00: a deposit of 100 and a tea of 111, the guest pays the other 11.
        QString b4;
        cashStay(QStringLiteral("B04"), 14, 100, 111, &b4);
        // A04 again at 15:00, the same, voided at 15:45: the guest gets back the 11 and the
        // deposit of 100 the settlement kept, and the bill holds no deposit any more.
        QString a4again;
        if (!QTest::currentTestFailed())
            cashStay(QStringLiteral("A04"), 15, 100, 111, &a4again);
        if (QTest::currentTestFailed())
            return;
        d.At(15, 45);
        QVERIFY(voidBill(a4again));
        drawer -= 111;
        QCOMPARE(Money(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {a4again}), 0.0);
        QCOMPARE(Money(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {a4again}), 0.0);
        CHECK_TOTALS(d);

        // The day's takings: the drawer's cash, the terminal's card money, the stored value
        // used and what is owed on account.
        {
            Takings t;
            QString error;
            QVERIFY2(LoadTakings(db, QString(), QDateTime(kDay, QTime(0, 0)), QDateTime(kDay.addDays(1), QTime(0, 0)), &t, &error),
                     qPrintable(error));
            QCOMPARE(t.TakenBy(QStringLiteral("现金")), drawer);
            QCOMPARE(t.TakenBy(QStringLiteral("银行卡")), terminal);
            QCOMPARE(t.Taken(), drawer + terminal);
            QCOMPARE(t.StoredValue(), 612.4);
            QCOMPARE(t.OnAccount(), 56.0);
            QCOMPARE(t.TakenBy(QStringLiteral("挂账")), 0.0);
            // Each mode's rows, as "mode:receipts/payments". The receipts stand beside the money
            // taken: in cash the deposits of 401 and B04, the two top-ups, B04's settlement and
            // the change given back (the voided bill is none); by bank card A02's deposit and
            // settlement and the top-up; the two card payments. The payments stand beside the
            // bills settled: the live payment rows of each mode (in cash the bill put on account
            // too), and the bill put on account by the mode.
            QStringList counts;
            for (const TakingsRow &row : t.rows)
                counts << row.mode + QLatin1Char(':') + QString::number(row.receipts) + QLatin1Char('/') +
                              QString::number(row.payments);
            QCOMPARE(counts, QStringList({QStringLiteral("现金:6/3"), QStringLiteral("银行卡:3/1"), QStringLiteral("储值卡扣除:2/2"),
                                          QStringLiteral("挂账:0/1")}));
        }

        // 8. The handover at 18:00 to 小李: its cash is the drawer's, and its list of the
        // shift's money shows the terminal's too.
        d.At(18, 0);
        bool driven = false;
        bool fullyShown = false;
        bool enterHandedOver = true;
        QString handedIn, carriedIn;
        QStringList takings;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<dlgHotelJBGL *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            driven = true;
            d.Shot(dlg, "handover");
            QTableWidget *grid = dlg->TakingsGrid();
            // Every line shows without scrolling, the total too.
            if (grid && grid->rowCount() > 0) {
                const int last = grid->rowCount() - 1;
                fullyShown = grid->rowViewportPosition(last) + grid->rowHeight(last) <= grid->viewport()->height();
            }
            for (int r = 0; grid && r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < grid->columnCount(); ++c)
                    cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
                takings << cells.join(QLatin1Char(','));
            }
            carriedIn = dlg->Field(0)->text();
            dlg->SetSuccessor(QStringLiteral("小李"), QStringLiteral("123"));
            // 200 of petty cash stay in the drawer: Enter finishes the amount, it hands nothing over.
            QLineEdit *petty = dlg->Field(5);
            petty->setFocus();
            QTest::keyClicks(petty, "200");
            QTest::keyClick(petty, Qt::Key_Return);
            enterHandedOver = Scalar(db, "Select Count(*) From Hotel_JBGL").toInt() != 0 || !dlg->isVisible();
            handedIn = dlg->Field(4)->text();
            dlg->SaveSetting();
            d.Shot(dlg, "handover-done");
            dlg->accept();
        });
        d.board->ToolbarClick("jbgl");
        QVERIFY(driven);
        QVERIFY(fullyShown);
        QVERIFY(!enterHandedOver);
        QCOMPARE(carriedIn, QStringLiteral("0.00"));  // the first shift starts from nothing
        QCOMPARE(handedIn, QStringLiteral("1351.00"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_JBGL").toInt(), 1);
        QCOMPARE(gUserName, QStringLiteral("小李"));
        QVERIFY(QFileInfo(d.handoverPdf).size() > 0);

        // Cash of the shift: the deposit of 300 less the 60 given back, the top-ups of 1000 and
        // 200, and B04's deposit of 100 with the 11 paid; the voided bill gave back all it took.
        QCOMPARE(drawer, 1551.0);
        QCOMPARE(terminal, 344.0);
        RecordsetPtr jb = db.OpenRecordset("Select JBMan, BillMan, YJMoney, BBSKMoney, BBHJMoney, SJMoney, JJMoney From Hotel_JBGL");
        QVERIFY(jb && !jb->Eof());
        QStringList got;
        for (int i = 0; i < 7; ++i)
            got << (i < 2 ? jb->Fields(i).Text() : Vb::NumToText(Vb::Val(jb->Fields(i).Text())));
        QCOMPARE(got, (QStringList{"Admin", "小李", "400", "1551", "1551", "1351", "200"}));
        // By mode: deposits, settled, top-ups, taken, stored value, on account.
        QCOMPARE(takings, (QStringList{"现金,400.00,-49.00,1200.00,1551.00,0.00,40.00",
                                       "银行卡,20.00,24.00,300.00,344.00,0.00,0.00",
                                       "储值卡扣除,0.00,0.00,0.00,0.00,612.40,0.00",
                                       "挂账,0.00,0.00,0.00,0.00,0.00,16.00",
                                       "合计,420.00,-25.00,1500.00,1895.00,612.40,56.00"}));
        {
            // The printed handover carries the same table, each mode on a line of its own.
            const QString text = PdfText(d.handoverPdf);
            for (const char *want : {"交班", "小李", "1551.00", "本班收款明细", "储值卡消费"})
                QVERIFY2(text.contains(QString::fromUtf8(want)), qPrintable(text));
            const QStringList printed = text.split(QLatin1Char('\n'));
            for (const QString &row : std::as_const(takings)) {
                const QStringList cells = row.split(QLatin1Char(','));
                const bool found = std::any_of(printed.cbegin(), printed.cend(), [&](const QString &line) {
                    return line.simplified().split(QLatin1Char(' ')) == cells;
                });
                QVERIFY2(found, qPrintable(row + QStringLiteral(" in:\n") + text));
            }
        }
        // 小李's shift starts from the petty cash handed down to it.
        d.At(18, 30);
        {
            dlgHotelJBGL next;
            QCOMPARE(next.Field(0)->text(), QStringLiteral("200.00"));
            QCOMPARE(next.Field(3)->text(), QStringLiteral("200.00"));
            // The one who hands over now is not proposed as his own successor.
            QVERIFY(next.Successor().isEmpty());
        }
    }
};

SPADESK_TEST_MAIN(TestFrontdeskDay)
} // namespace tst_frontdeskday
#include "tst_frontdeskday.moc"

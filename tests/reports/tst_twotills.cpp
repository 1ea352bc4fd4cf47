// Two cashiers on two shifts of one day, through the real board, bill windows, settlement,
// on-account manager, handover and rankings, on both engines, with amounts that end on half a
// cent: every figure equals the hand tally, each amount rounded half to the even digit.
//
// Admin's shift: a deposit of 100 in cash on A01, whose bill of 10.50 (five cokes at 0.533
// make 2.665, which is 2.66) the guest settles "by bank card": the card takes nothing and the
// drawer gives back 89.50. A02's bill (three beers at 8 and a towel of 0.25 at half price,
// 0.125, which is 0.12) goes on account. A03 pays five cokes at 0.535 (2.675, which is 2.68)
// in cash. The shift is handed over to 小李, picked from the list. 小李 pays A02's debt in cash
// at the on-account manager and settles A04 (1.445, which is 1.44) in cash: Admin's shift
// reads the same afterwards, and the day's rankings count each payment once.

#include "../frontdesk/FrontdeskDay.h"
#include "PasswordHash.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "TestMain.h"
#include "dlgHotelJBGL.h"
#include "dlgOrderMng.h"
#include "mdlRptFrame.h"
#include "mdlRptHotel.h"
#include "clsPayKinds.h"
#include "../frontdesk/TillsTest.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

namespace tst_twotills
{
using namespace FdTest;

const QDate kDay(2024, 3, 11);

// The takings of [from, to) as "mode:deposits/settled/taken/on account/receipts/payments".
QStringList TakingsText(DbAdo &db, const QTime &from, const QTime &to)
{
    Takings t;
    QString error;
    if (!LoadTakings(db, QString(), QDateTime(kDay, from), QDateTime(kDay, to), &t, &error))
        return {error};
    QStringList out;
    for (const TakingsRow &r : t.rows)
        out << QStringLiteral("%1:%2/%3/%4/%5/%6/%7")
                   .arg(r.mode, Vb::NumToText(r.deposits), Vb::NumToText(r.settled), Vb::NumToText(r.Taken()),
                        Vb::NumToText(r.onAccount))
                   .arg(r.receipts)
                   .arg(r.payments);
    return out;
}

// The handover window as the board's button opens it: the successor picked from the list
// with the mouse (or typed into the box), the password typed, the handover started. Its
// table and the amount handed in, as shown.
struct Handover
{
    bool driven = false;
    QString handedIn;
    QStringList table;
    QString successorShown;
};

Handover HandOver(Day &d, const QString &successor, const char *password, bool byMouse = true)
{
    Handover h;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<dlgHotelJBGL *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        h.driven = true;
        QTableWidget *grid = dlg->TakingsGrid();
        for (int r = 0; grid && r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            h.table << cells.join(QLatin1Char(','));
        }
        // The successor picked from the box's list with the mouse.
        auto *box = dlg->findChild<QComboBox *>();
        const int index = box ? box->findText(successor) : -1;
        if (!byMouse)
            dlg->SetSuccessor(successor, QString());
        else if (index >= 0) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
            QAbstractItemView *list = box->view();
            const QRect item = list->visualRect(list->model()->index(index, box->modelColumn()));
            QTest::mouseMove(list->viewport(), item.center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        }
        h.successorShown = dlg->Successor();
        for (QLineEdit *e : dlg->findChildren<QLineEdit *>())
            if (e->echoMode() == QLineEdit::Password)
                e->setText(QString::fromUtf8(password));
        h.handedIn = dlg->Field(4)->text();
        dlg->SaveSetting();
        dlg->accept();
    });
    d.board->ToolbarClick("jbgl");
    return h;
}

// The front desk of the day on the board, with 小李 (password 123) to hand over to.
void StartBoard(Day &d)
{
    StartFrontDesk(d);
    RegisterOrderMngOpener();
    QVERIFY(d.db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) "
                                  "Values (60, 1, 60, ?, ?, ?)",
                                  {QStringLiteral("小李"), QStringLiteral("小李"), HashPassword("123")}));
    d.board = std::make_unique<frmHotel>();
    d.board->resize(1280, 800);
    d.board->show();
}

// Opens a hand tag from the board for a guest.
void Open(Day &d, const QString &code)
{
    dlgOrder *w = d.Command(code, 1162, QString());
    QVERIFY2(w, qPrintable(code));
    Day::SetField(w, "Customer", QStringLiteral("客人"));
    if (QCheckBox *follow = w->findChild<QCheckBox *>("chkRelOper"))
        follow->setChecked(false);
    CONFIRM(d, w, 0);
}

// Adds the lines to the hand tag's bill as the entry takes them; the last at the discount the
// cashier gives it.
void Consume(Day &d, const QString &code, const QList<clsMtlPtr> &lines, double agio = 1)
{
    dlgOrder *w = d.Command(code, 1164, QString());
    QVERIFY(w);
    for (const clsMtlPtr &m : lines)
        w->LineEntry()->Lines().InsertMtl(m, true, [&](const clsMtlPtr &line) {
            if (m == lines.last() && agio != 1)
                line->SetAgio(agio);
        });
    CONFIRM(d, w, 0);
}

// A hand tag opened with those lines: its bill.
QString Opened(Day &d, const QString &code, const QList<clsMtlPtr> &lines)
{
    Open(d, code);
    Consume(d, code, lines);
    return d.Bill(code);
}

// A cash deposit on the hand tag.
void TakeDeposit(Day &d, const QString &code, const char *amount)
{
    dlgOrder *w = d.Command(code, 1165, QString());
    QVERIFY(w);
    Day::SetField(w, "YJMoney", QString::fromLatin1(amount));
    CONFIRM(d, w, 0);
}

// Settles the hand tag in the window of the board's 宾客结账, once choose has set it up.
void SettleThrough(Day &d, const QString &code, const std::function<void(dlgOrder *)> &choose)
{
    dlgOrder *w = d.Command(code, 1166, QString());
    QVERIFY(w);
    choose(w);
    CONFIRM(d, w, 0);
}

void ByBankCard(dlgOrder *w) { w->Header().Items().GetItem("SKMode")->cmbBox->setCurrentText(QStringLiteral("银行卡")); }

void OnAccount(dlgOrder *w) { w->findChild<HotelSettlePane *>()->KindBox(clsPayKinds::GZ)->click(); }

// The list of bills the board's command opened (挂账管理, 历史明细) over the day, its row of
// that column's value chosen; the list goes when the returned guard does.
struct BillList
{
    QPointer<dlgOrderMng> list;
    ~BillList() { delete list.data(); }
    bool Open(Day &d, int command, const char *column, const QString &value)
    {
        d.board->WinCmdMsg(command);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<dlgOrderMng *>(w); m && m->isVisible())
                list = m;
        if (!list)
            return false;
        list->dtpStart->setDate(kDay);
        list->dtpEnd->setDate(kDay.addDays(1));
        list->LoadGridGroup();
        FlexGrid &rows = list->grdLeft;
        for (int r = rows.FixedRows(); r < rows.Rows(); ++r)
            if (rows.TextMatrix(r, rows.ColIndex(QString::fromLatin1(column))) == value) {
                rows.SetRow(r);
                return true;
            }
        return false;
    }
};


// Settles the guest bill again through 历史明细 → 修改账单, once choose has set the window up;
// the one message after OK tells the cashier what his shift books of it.
void SettleAgainThrough(Day &d, const QString &bill, const std::function<void(dlgOrder *)> &choose)
{
    BillList list;
    QVERIFY2(list.Open(d, 1195, "KDBillCode", bill), qPrintable(bill));
    d.env.msg.Clear();
    d.env.msg.Answer(MsgService::Yes);
    list.list->ButtonClick(QStringLiteral("orderedit"));
    QVERIFY2(d.env.msg.LastText().startsWith(QStringLiteral("重新结账[")), qPrintable(d.env.msg.LastText()));
    dlgOrder *w = BillWindow();
    QVERIFY(w);
    choose(w);
    CONFIRM(d, w, 1);
}

class TestTwoTills : public QObject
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
        StartBoard(d);

        // Admin opens four hand tags.
        for (const char *code : {"A01", "A02", "A03", "A04"})
            Open(d, QString::fromUtf8(code));
        const QString a1 = d.Bill("A01"), a2 = d.Bill("A02"), a3 = d.Bill("A03"), a4 = d.Bill("A04");
        d.At(9, 10);
        TakeDeposit(d, "A01", "100");
        d.At(9, 20);
        // The lines as the entry takes them; a line at a discount as the cashier gives it.
        Consume(d, "A01", {Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 5, 0.533),
                           Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, 7.84)});
        Consume(d, "A02", {Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 3, 8),
                           Goods("Y01", QStringLiteral("毛巾"), clsMtl::mtGoods, 1, 0.25)},
                0.5);
        Consume(d, "A03", {Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 5, 0.535)});
        Consume(d, "A04", {Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, 1.445)});
        QCOMPARE(d.BillTotal(a1), 10.5);
        QCOMPARE(d.BillTotal(a2), 24.12);
        QCOMPARE(d.BillTotal(a3), 2.68);
        QCOMPARE(d.BillTotal(a4), 1.44);
        CHECK_TOTALS(d);

        // A01 "by bank card" over its cash deposit: the change is cash, the card took nothing.
        d.At(10, 0);
        SettleThrough(d, "A01", [](dlgOrder *w) {
            // One amount: what the settlement charges.
            QCOMPARE(w->findChild<HotelSettlePane *>()->FlagLabel()->text(), QStringLiteral("消费金额：10.5"));
            QCOMPARE(Day::Field(w, "ZLMoney"), QStringLiteral("89.5"));
            ByBankCard(w);
        });
        QCOMPARE(d.Payment(a1), (QStringList{"10.5", "100", "-89.5", "0", "0", "现金", "已结账"}));
        d.At(10, 30);
        SettleThrough(d, "A02", OnAccount);
        QCOMPARE(d.Payment(a2), (QStringList{"24.12", "0", "0", "0", "24.12", "现金", "挂账"}));
        d.At(10, 40);
        SettleThrough(d, "A03", [](dlgOrder *) {});
        QCOMPARE(d.Payment(a3), (QStringList{"2.68", "0", "2.68", "0", "0", "现金", "已结账"}));

        // Admin hands over at 11:00: the drawer holds 100 - 89.50 + 2.68 = 13.18, the card
        // terminal nothing; the header, the table and the drawer agree.
        d.At(11, 0);
        const QStringList firstShift{QStringLiteral("现金:100/-86.82/13.18/24.12/3/3")};
        QCOMPARE(TakingsText(db, QTime(0, 0), QTime(11, 0)), firstShift);
        Handover first = HandOver(d, QStringLiteral("小李"), "123");
        QVERIFY(first.driven);
        QCOMPARE(first.successorShown, QStringLiteral("小李"));
        QCOMPARE(first.handedIn, QStringLiteral("13.18"));
        QCOMPARE(first.table, (QStringList{"现金,100.00,-86.82,0.00,13.18,0.00,24.12", "合计,100.00,-86.82,0.00,13.18,0.00,24.12"}));
        QCOMPARE(gUserName, QStringLiteral("小李"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_JBGL").toInt(), 1);
        QCOMPARE(Money(db, "Select SJMoney From Hotel_JBGL"), 13.18);

        // 小李 pays A02's debt in cash at the on-account manager.
        d.At(11, 30);
        const QString debt = Scalar(db, "Select RelBillCode From Hotel_BKKD Where BillCode=?", {a2}).toString();
        {
            // The list goes with this test's account set, whatever the test's outcome.
            BillList list;
            QVERIFY2(list.Open(d, 1179, "BillCode", debt), qPrintable(debt));
            list.list->ButtonClick(QStringLiteral("bkjz"));
            dlgOrder *w = BillWindow();
            QVERIFY(w);
            QCOMPARE(Day::Field(w, "BKZFMoney"), QStringLiteral("24.12"));
            CONFIRM(d, w, 0);
        }
        // The debt's row stays as Admin's shift wrote it; the receipt is 小李's.
        QCOMPARE(d.Payment(a2), (QStringList{"24.12", "0", "0", "0", "24.12", "现金", "挂账"}));
        QCOMPARE(Scalar(db, "Select BillMan From Hotel_SFB Where BillCode=?", {debt}).toString(), QStringLiteral("Admin"));
        const QString receipt = Scalar(db, "Select GZPayCode From Hotel_SFB Where BillCode=?", {debt}).toString();
        QVERIFY(!receipt.isEmpty());
        RecordsetPtr rs = db.OpenRecordsetParams("Select BillMan, SKMode, JSState, SSMoney, TotalPrice From Hotel_SFB Where BillCode=?",
                                                 {receipt});
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Text(), QStringLiteral("小李"));
        QCOMPARE(rs->Fields(1).Text(), QStringLiteral("现金"));
        QCOMPARE(rs->Fields(2).Text(), QStringLiteral("已结账"));
        QCOMPARE(Vb::Val(rs->Fields(3).Text()), 24.12);
        QCOMPARE(Vb::Val(rs->Fields(4).Text()), 0.0);
        QCOMPARE(Scalar(db, "Select Count(*) From v_HotelGZ").toInt(), 0);
        // The history lists the bill as Admin settled it: on account.
        QCOMPARE(Scalar(db, "Select SKMode From v_HotelHistory Where KDBillCode=?", {a2}).toString(), QStringLiteral("挂账"));
        QCOMPARE(Scalar(db, "Select BillMan From v_HotelHistory Where KDBillCode=?", {a2}).toString(), QStringLiteral("Admin"));
        d.At(12, 0);
        SettleThrough(d, "A04", [](dlgOrder *) {});
        QCOMPARE(d.Payment(a4), (QStringList{"1.44", "0", "1.44", "0", "0", "现金", "已结账"}));

        // Admin's shift reads as it was handed over; 小李's took the debt and A04.
        QCOMPARE(TakingsText(db, QTime(0, 0), QTime(11, 0)), firstShift);
        // The debt's receipt takes money but settles no bill: A04 is the shift's one payment.
        QCOMPARE(TakingsText(db, QTime(11, 0), QTime(13, 0)), QStringList{QStringLiteral("现金:0/25.56/25.56/0/2/1")});
        d.At(13, 0);
        Handover second = HandOver(d, QStringLiteral("Admin"), "");
        QVERIFY(second.driven);
        QCOMPARE(second.successorShown, QStringLiteral("Admin"));
        QCOMPARE(second.handedIn, QStringLiteral("25.56"));
        QCOMPARE(Money(db, "Select SJMoney From Hotel_JBGL Where ID=(Select Max(ID) From Hotel_JBGL)"), 25.56);

        // The day's rankings by payment mode: the charged money once, on the day it was
        // charged (10.50 + 24.12 + 2.68 + 1.44), the cash taken the same, and each count the
        // rows its sums add: 笔数 the four bills settled, A02's debt once (where it went on
        // account, not again with its receipt); the chart the five rows that took or gave back
        // money (A01's deposit and change, A03, the debt's receipt, A04).
        RptArgs a;
        a.db = &db;
        a.SetDays(kDay, kDay);
        QVariantMap parms;
        a.params = &parms;
        QString error;
        QVERIFY2(AnlyHotelPHB(a, &error), qPrintable(error));
        rs = db.OpenRecordset("Select Name, SumCount, SumPrice, YJMoney, SSMoney, GZMoney, SKMoney From " +
                              RptWorkTable(db, "Anly_Hotel_PHB_O", 0) + " Order By OrderNo");
        QStringList modes;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QStringList cells{rs->Fields(0).Text()};
            for (int i = 1; i < 7; ++i)
                cells << Vb::NumToText(Vb::Val(rs->Fields(i).Text()));
            modes << cells.join(QLatin1Char(','));
        }
        QCOMPARE(modes, (QStringList{"现金,4,38.74,100,-61.26,24.12,38.74", "合计,4,38.74,100,-61.26,24.12,38.74"}));
        QVERIFY2(AnlyHotelTakingsChart(a, &error), qPrintable(error));
        QCOMPARE(Money(db, "Select SumCount From " + RptWorkTable(db, "Anly_Hotel_PHB_O", 0) + " Where Name='现金'"), 5.0);
    }

    // A bill of 5.00 over a cash deposit of 100.00, settled "by bank card", then settled
    // again through 历史明细 → 修改账单 by bank card: both times the 95.00 given back goes
    // back as the deposit came, in cash, and the handover asks for what the drawer holds,
    // 100.00 - 95.00 = 5.00.
    void settleAgainGivesChangeAsTheDepositCame_data() { TestDb::AddKinds(); }
    void settleAgainGivesChangeAsTheDepositCame()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        DbAdo &db = d.db;
        StartBoard(d);
        const QString bill = Opened(d, "A01", {Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, 5)});
        d.At(9, 10);
        TakeDeposit(d, "A01", "100");
        const QStringList paid{"5", "100", "-95", "0", "0", "现金", "已结账"};
        d.At(10, 0);
        SettleThrough(d, "A01", ByBankCard);
        QCOMPARE(d.Payment(bill), paid);
        d.At(10, 30);
        // The cashier is told what his shift books of it: nothing, the money is the same.
        SettleAgainThrough(d, bill, [](dlgOrder *w) {
            QCOMPARE(Day::Field(w, "ZLMoney"), QStringLiteral("95"));
            ByBankCard(w);
        });
        QCOMPARE(d.Payment(bill), paid);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)=0").toInt(), 1);
        d.At(11, 0);
        Handover h = HandOver(d, QStringLiteral("小李"), "123", false);
        QVERIFY(h.driven);
        QCOMPARE(h.successorShown, QStringLiteral("小李"));
        QCOMPARE(Vb::Val(h.handedIn), 5.0);
        QCOMPARE(h.table, (QStringList{"现金,100.00,-95.00,0.00,5.00,0.00,0.00", "合计,100.00,-95.00,0.00,5.00,0.00,0.00"}));
        QCOMPARE(Money(db, "Select SJMoney From Hotel_JBGL"), 5.0);
    }

    // Admin settles A01 (10.00 over a 100.00 cash deposit: 90.00 given back in cash) and hands
    // over to 小李, the drawer holding 10.00. 小李 settles the bill again through 历史明细 →
    // 修改账单 by bank card, at the same total or at 8.00: Admin's shift keeps what it took,
    // its handover equal to its drawer, and 小李's shift books only the difference (nothing,
    // or 2.00 more given back in cash), as he is told; his handover equals his drawer.
    void settleAgainFromLaterShift_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("laterShift");
        QTest::addColumn<QString>("handedIn");
        for (int k : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *engine = k == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s same total", engine)
                << k << "10" << QStringLiteral("本次收付款与原结账相同，本班不增减金额") << QStringLiteral("现金:0/0/0/0/1/1")
                << QStringLiteral("0.00");
            QTest::addRow("%s lower total", engine)
                << k << "8" << QStringLiteral("本班只记差额：退还[现金]2.00元") << QStringLiteral("现金:0/-2/-2/0/1/1")
                << QStringLiteral("-2.00");
        }
    }
    void settleAgainFromLaterShift()
    {
        QFETCH(int, kind);
        QFETCH(QString, total);
        QFETCH(QString, note);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        DbAdo &db = d.db;
        StartBoard(d);
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) "
                                    "Values (61, 1, 61, ?, ?, ?)",
                                    {QStringLiteral("小王"), QStringLiteral("小王"), HashPassword("456")}));
        const QString bill = Opened(d, "A01", {Goods("Y03", QStringLiteral("绿茶"), clsMtl::mtGoods, 1, 10)});
        d.At(9, 10);
        TakeDeposit(d, "A01", "100");
        d.At(10, 0);
        SettleThrough(d, "A01", [](dlgOrder *) {});
        QCOMPARE(d.Payment(bill), (QStringList{"10", "100", "-90", "0", "0", "现金", "已结账"}));
        const QString code = Scalar(db, "Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString();
        d.At(11, 0);
        const QStringList firstShift{QStringLiteral("现金:100/-90/10/0/2/1")};
        QCOMPARE(TakingsText(db, QTime(0, 0), QTime(11, 0)), firstShift);
        Handover first = HandOver(d, QStringLiteral("小李"), "123", false);
        QVERIFY(first.driven);
        QCOMPARE(first.handedIn, QStringLiteral("10.00"));
        QCOMPARE(gUserName, QStringLiteral("小李"));

        d.At(11, 30);
        SettleAgainThrough(d, bill, [&](dlgOrder *w) {
            if (total != "10")
                Day::SetField(w, "TotalPrice", total);
            ByBankCard(w);
            // The pane says, before OK, that the change goes back in cash.
            QLabel *notice = w->findChild<HotelSettlePane *>()->PayModeNoteLabel();
            QVERIFY2(notice->text().contains(QStringLiteral("本单付款方式记为[现金]，而不是所选的[银行卡]")),
                     qPrintable(notice->text()));
        });
        QVERIFY2(env.msg.LastText().contains(note), qPrintable(env.msg.LastText()));
        // The settlement keeps its code and is 小李's now; Admin's payment stays as she wrote it.
        QCOMPARE(Scalar(db, "Select BillMan From Hotel_SFB Where BillCode=?", {code}).toString(), QStringLiteral("小李"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where BillMan='Admin' And SSMoney=-90 And BillDate<?",
                        {QDateTime(kDay, QTime(11, 0))})
                     .toInt(),
                 1);
        // Admin's shift reads in money as it was handed over; 小李's books the difference.
        QStringList after = TakingsText(db, QTime(0, 0), QTime(11, 0));
        QCOMPARE(after.size(), 1);
        QVERIFY2(after.first().startsWith(QStringLiteral("现金:100/-90/10/0/")), qPrintable(after.first()));
        QCOMPARE(Money(db, "Select SJMoney From Hotel_JBGL"), 10.0);
        QFETCH(QString, laterShift);
        QCOMPARE(TakingsText(db, QTime(11, 0), QTime(13, 0)), QStringList{laterShift});
        d.At(13, 0);
        Handover second = HandOver(d, QStringLiteral("小王"), "456", false);
        QVERIFY(second.driven);
        QTEST(second.handedIn, "handedIn");
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_JBGL").toInt(), 2);
    }

    // A debt being paid at the on-account manager while another till voids the settlement
    // that put it on account, or pays it first: this till writes nothing and the cashier is
    // told which of the two the other till did.
    void debtTakenMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QString>("says");
        for (int k : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *engine = k == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s voided", engine) << k << true << QStringLiteral("的结账已被其他收银台删除作废");
            QTest::addRow("%s paid", engine) << k << false << QStringLiteral("已被其他收银台结账");
        }
    }
    void debtTakenMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, voided);
        QFETCH(QString, says);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        DbAdo &db = d.db;
        StartBoard(d);
        const QString bill = Opened(d, "A02", {Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 3, 8)});
        d.At(10, 30);
        SettleThrough(d, "A02", OnAccount);
        const QString debt = Scalar(db, "Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString();
        d.At(11, 30);
        BillList list;
        QVERIFY2(list.Open(d, 1179, "BillCode", debt), qPrintable(debt));
        list.list->ButtonClick(QStringLiteral("bkjz"));
        dlgOrder *w = BillWindow();
        QVERIFY(w);
        QCOMPARE(Day::Field(w, "BKZFMoney"), QStringLiteral("24"));
        {
            DbAdoPtr other = env.Connect();
            QVERIFY(other);
            QString error;
            if (voided) {
                HotelWriteContext ctx;
                ctx.BillMan = QStringLiteral("小李");
                ctx.PlaceTable = QStringLiteral("YL_SP");
                QVERIFY2(VoidSettledGuestBill(*other, ctx, debt, bill, &error), qPrintable(error));
            } else {
                const clsHotelPtr board = GetHotelByCode(*other, debt, QStringLiteral("v_HotelSFB"), QStringLiteral("BillCode"));
                QVERIFY(board);
                QVERIFY(TillsTest::SettleAt(*other, *board, false).ID != 0);
            }
        }
        const int rows = Scalar(db, "Select Count(*) From Hotel_SFB").toInt();
        env.msg.Clear();
        w->Button("OK");
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().contains(says), qPrintable(env.msg.LastText()));
        QVERIFY2(env.msg.LastText().contains(debt), qPrintable(env.msg.LastText()));
        QVERIFY(BillWindow());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), rows);
        delete BillWindow();
    }
};

SPADESK_TEST_MAIN(TestTwoTills)
} // namespace tst_twotills
#include "tst_twotills.moc"

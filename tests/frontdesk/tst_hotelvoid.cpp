// Voiding a settled guest bill: a stay is settled through the settlement itself, then voided;
// every table it touched is back where it was before the settlement (stock, card, deposits,
// money), the rows are kept and marked, a shift already handed over keeps its figures and the
// current one shows the reversal. Two tills voiding one bill: exactly one reverses it.

#include "Clock.h"
#include "FrontdeskMoneyTest.h"
#include "RunState.h"
#include "SchemaCatchUp.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsPayKinds.h"
#include "mdlHotelVoid.h"
#include "mdlMtlStock.h"
#include "mdlParmSet.h"
#include "mdlRights.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QMutex>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

namespace tst_hotelvoid
{
using namespace FdTest;

const QString kDesk = QStringLiteral("前台仓");
const QDateTime kSettled(QDate(2024, 3, 10), QTime(15, 0, 0));
const QDateTime kHandedOver(QDate(2024, 3, 10), QTime(16, 0, 0));
const QDateTime kVoided(QDate(2024, 3, 10), QTime(17, 0, 0));

clsMtlPtr Line(const char *code, double amount, double price, int mtlType = clsMtl::mtGoods, const char *tech = "")
{
    clsMtlPtr m = clsMtl::New();
    m->Code = QString::fromUtf8(code);
    m->name = m->Code;
    m->MtlType = mtlType;
    m->SetAmount(amount);
    m->SetOriginPrice(price);
    m->CodeEx = QString::fromUtf8(tech);
    m->CusText1 = mtlType == clsMtl::mtService ? QStringLiteral("轮单") : QString();
    m->StopJS = mtlType == clsMtl::mtService ? 1 : 0;
    return m;
}

double Recounted(DbAdo &db, const QString &code)
{
    clsMtlPtr m = clsMtl::New();
    m->Code = code;
    return UpdateMtlCKKC(kDesk, m, &db) ? m->CurCkSumAmount : -9999;
}

enum Pay { Cash, Card, FreeRefund, OnAccount };

// A stay of 101 (main, deposit 50) and 102 linked to it: two drinks D1 from the front desk's
// warehouse (20 in stock) on 102, a service of technician 01 on 101; member M1 holds 500 on
// the card. Settled at kSettled by cash, by the card, free with the deposit returned, or on
// account. The payment's code and the main guest bill's, empty when a step failed.
QPair<QString, QString> SettledStay(DbAdo &db, Pay pay)
{
    Clock::SetFixed(kSettled.addSecs(-3600));
    if (!db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (1, 'M1', '会员', 500, '可用')") ||
        !db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 0)") ||
        !db.ExecuteSqlParams("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, Amount) "
                             "Values (1, 'RK1', 1, ?, 'D1', 20)",
                             {kDesk}) ||
        Recounted(db, "D1") != 20)
        return {};
    clsHotel board = Place(db, "101");
    clsHotel work = board;
    work.YJMoney = 50;
    HotelWriteContext ctx;
    ctx.RoomFlag = 1;
    ctx.BillMan = "收银员";
    QString error;
    if (!HotelOpen(db, work, board, {PlaceRow(board), PlaceRow(Place(db, "102"))}, ctx, nullptr, &error))
        return {};
    HotelLinesSave opt;
    opt.BillMan = "收银员";
    opt.CKName = kDesk;
    opt.ChangeJSState = true;
    const clsHotel b102 = Place(db, "102");
    const clsHotel b101 = Place(db, "101");
    if (!HotelAddConsume(db, b102, b102, StoredLines(db, b102.BillCode) << Line("D1", 2, 6), opt, &error) ||
        !HotelAddConsume(db, b101, b101, StoredLines(db, b101.BillCode) << Line("S1", 1, 100, clsMtl::mtService, "01"), opt,
                         &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }

    Clock::SetFixed(kSettled);
    clsHotel sboard = Place(db, "101");
    clsHotel swork = sboard;
    SettlePrep prep;
    if (!PrepareSettle(db, swork, 27, "收银员", prep, &error))
        return {};
    if (pay == Card) {
        swork.SKMode = "储值卡扣除";
        swork.CustomerCode = "M1";
    } else if (pay == FreeRefund) {
        clsPayKinds kinds(swork);
        kinds.SetTick(clsPayKinds::MF, true);
        swork.Remark = "投诉";
    } else if (pay == OnAccount) {
        clsPayKinds kinds(swork);
        kinds.SetTick(clsPayKinds::GZ, true);
    } else {
        swork.SKMode = "现金";
    }
    swork.BKZFMoney = swork.SSMoney();
    if (!SettleHotel(db, swork, sboard, prep, "收银员", &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return {swork.BillCode, sboard.BillCode};
}

double Num(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    return Scalar(db, sql, p).toDouble();
}

HotelWriteContext Manager()
{
    HotelWriteContext ctx;
    ctx.BillMan = "经理";
    return ctx;
}

void SetRight(int right, const char *perm)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = right;
    p->PermString = QString::fromLatin1(perm);
    gPermDict.insert(clsPerm::MakeKey(gUserID, right), p);
}

class TestHotelVoid : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gParmSet().MoneyLen = 2;
    }

    void voidReversesSettlement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pay");
        for (int kind : {0, 1}) {
            const char *engine = kind == 0 ? "sqlite" : "postgres";
            QTest::addRow("%s cash", engine) << kind << int(Cash);
            QTest::addRow("%s card", engine) << kind << int(Card);
            QTest::addRow("%s free, deposit returned", engine) << kind << int(FreeRefund);
        }
    }
    void voidReversesSettlement()
    {
        QFETCH(int, kind);
        QFETCH(int, pay);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto [settle, guest] = SettledStay(db, Pay(pay));
        QVERIFY(!settle.isEmpty());
        QCOMPARE(Recounted(db, "D1"), 18.0);
        const double total = Num(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {settle});
        const double cash = Num(db, "Select SSMoney From Hotel_SFB Where BillCode=?", {settle});
        QVERIFY(total > 0);
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_YJGL"), pay == FreeRefund ? 0.0 : 50.0);
        if (pay == Card)
            QCOMPARE(Num(db, "Select TotalJE From Member Where ID=1"), 500.0 - (total - 50));

        // The shift up to kHandedOver is handed over; what it counted must not move.
        const QString closedPay = "Select Coalesce(Sum(SSMoney),0) From Hotel_SFB Where BillDate<?";
        const QString closedDeposits = "Select Coalesce(Sum(TotalPrice),0) From Hotel_YJGL Where BillDate<?";
        const double closedCash = Num(db, closedPay, {kHandedOver});
        const double closedDeposit = Num(db, closedDeposits, {kHandedOver});
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_JBGL (ID, BeginDate, BillDate, JJMoney) Values (1, ?, ?, 0)",
                                    {kSettled.addSecs(-7200), kHandedOver}));
        const int placeState = Scalar(db, "Select State From Hotel Where Code='101'").toInt();
        const QString techState = Scalar(db, "Select JSState From YL_JS Where Code='01'").toString();
        const int lines = Scalar(db, "Select Count(*) From Hotel_XFMX").toInt();

        Clock::SetFixed(kVoided);
        QString error;
        QVERIFY2(VoidSettledGuestBill(db, Manager(), settle, guest, &error), qPrintable(error));

        // The payment is kept and marked; its reversal, dated now by the manager, negates it.
        RecordsetPtr rs = db.OpenRecordsetParams("Select VoidFlag, JSState, VoidBillCode From Hotel_SFB Where BillCode=?", {settle});
        QCOMPARE(rs->Fields(0).Value().toInt(), 1);
        QCOMPARE(rs->Fields(1).Text(), QStringLiteral("已作废"));
        const QString reversal = rs->Fields(2).Text();
        QVERIFY(!reversal.isEmpty() && reversal != settle);
        rs = db.OpenRecordsetParams("Select VoidFlag, TotalPrice, SSMoney, BillMan, VoidBillCode, CustomerCode "
                                    "From Hotel_SFB Where BillCode=? And BillDate=?",
                                    {reversal, kVoided});
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Value().toInt(), -1);
        QCOMPARE(rs->Fields(1).Value().toDouble(), -total);
        QCOMPARE(rs->Fields(2).Value().toDouble(), -cash);
        QCOMPARE(rs->Fields(3).Text(), QStringLiteral("经理"));
        QCOMPARE(rs->Fields(4).Text(), settle);
        QCOMPARE(rs->Fields(5).Text(), pay == Card ? QStringLiteral("M1") : QString());
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), 0.0);
        QCOMPARE(Num(db, "Select Sum(CZKMoney) From Hotel_SFB"), 0.0);

        // Both guest bills kept and marked; every line kept, reversed by a line of its own.
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where VoidFlag=1 And RelBillCode=?", {settle}).toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 2 * lines);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where VoidFlag=1").toInt(), lines);
        QCOMPARE(Num(db, "Select Sum(SumP) From Hotel_XFMX"), 0.0);
        QCOMPARE(Num(db, "Select Sum(Amount) From Hotel_XFMX Where CLCode='D1'"), 0.0);

        // Stock: the drinks are back in the warehouse they left, by the row and the recount.
        QCOMPARE(Num(db, "Select Amount From JXC_CKCJB Where CKName=? And CLCode='D1'", {kDesk}), 20.0);
        QCOMPARE(Recounted(db, "D1"), 20.0);

        // The deposit goes back to the guest with the rest (a deposit given back at the
        // settlement stays given): the voided bill holds none. The card holds what it held before.
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_YJGL"), 0.0);
        QCOMPARE(Num(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {guest}), 0.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where BillDate=?", {kVoided}).toInt(), pay == FreeRefund ? 0 : 1);
        QCOMPARE(Num(db, "Select TotalJE From Member Where ID=1"), 500.0);
        QCOMPARE(Num(db, "Select TotalXF From Member Where ID=1"), 0.0);
        QCOMPARE(Num(db, "Select TotalXFCZK From Member Where ID=1"), 0.0);

        // Places and technicians as the settlement left them.
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), placeState);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), techState);

        // The handed-over shift keeps its figures; the current one shows the reversal.
        QCOMPARE(Num(db, closedPay, {kHandedOver}), closedCash);
        QCOMPARE(Num(db, closedDeposits, {kHandedOver}), closedDeposit);
        ShiftSums now;
        QVERIFY2(LoadShift(db, QString(), kVoided.addSecs(60), &now, &error), qPrintable(error));
        const double cashBack = pay == Cash ? -cash : 0;
        const double depositBack = pay == FreeRefund ? 0 : -50;
        QCOMPARE(now.settled, cashBack + depositBack);
    }

    // A settle window opened to settle the bill again before it was voided: saving it
    // afterwards is refused, and the voided payment and its reversal stay as they are; one
    // opened after the void refuses at once.
    void settleAgainAfterVoid_data() { TestDb::AddKinds(); }
    void settleAgainAfterVoid()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto stay = SettledStay(db, Cash);
        const QString settle = stay.first, guest = stay.second;
        QVERIFY(!settle.isEmpty());
        RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {settle});
        clsHotel board;
        board.Serial(true, *rs);
        clsHotel work = board;
        SettlePrep prep;
        QString error;
        QVERIFY2(PrepareSettle(db, work, 27, "收银员", prep, &error), qPrintable(error));
        QCOMPARE(work.BillCode, settle);
        work.SKMode = "现金";
        work.BKZFMoney = work.TotalPrice;

        Clock::SetFixed(kVoided);
        QVERIFY2(VoidSettledGuestBill(db, Manager(), settle, guest, &error), qPrintable(error));
        QVERIFY(!SettleHotel(db, work, board, prep, "收银员", &error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 2);
        QCOMPARE(Scalar(db, "Select VoidFlag From Hotel_SFB Where BillCode=?", {settle}).toInt(), 1);
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), 0.0);

        // Opened afresh from the voided payment or from its reversal, the settle window refuses.
        for (const QString &code : {settle, Scalar(db, "Select VoidBillCode From Hotel_SFB Where BillCode=?", {settle}).toString()}) {
            rs = db.OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {code});
            clsHotel voided;
            voided.Serial(true, *rs);
            QVERIFY(!PrepareSettle(db, voided, 27, "收银员", prep, &error));
            QVERIFY2(error.contains("已经删除作废"), qPrintable(error));
        }
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where Coalesce(VoidFlag,0)=0").toInt(), 0);
    }

    // A take-away sale: its bill and its payment share one code; voided, its goods are back.
    void takeAway_data() { TestDb::AddKinds(); }
    void takeAway()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        Clock::SetFixed(kSettled);
        QVERIFY(db.ExecuteSqlParams("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, Amount) "
                                    "Values (1, 'RK1', 1, ?, 'D1', 20)",
                                    {kDesk}));
        clsHotel work;
        work.BillCode = "WM1";
        work.RZState = "已经离店";
        work.TotalPrice = 18;
        work.SKMode = "现金";
        work.BKZFMoney = 20;
        HotelLinesSave opt;
        opt.BillMan = "收银员";
        opt.CKName = kDesk;
        QString error;
        QVERIFY2(HotelTakeAway(db, work, clsHotel(), {Line("D1", 3, 6)}, opt, &error), qPrintable(error));
        QCOMPARE(Recounted(db, "D1"), 17.0);

        Clock::SetFixed(kVoided);
        QVERIFY2(VoidSettledGuestBill(db, Manager(), "WM1", "WM1", &error), qPrintable(error));
        QCOMPARE(Recounted(db, "D1"), 20.0);
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), 0.0);
        QCOMPARE(Scalar(db, "Select VoidFlag From Hotel_BKKD Where BillCode='WM1'").toInt(), 1);
        // An expense is no sale: it has no guest bill to void.
        clsHotel expense;
        expense.BillCode = "FY1";
        expense.TotalPrice = 30;
        QVERIFY2(HotelExpense(db, expense, "收银员", {}, "Hotel_XFMX", &error), qPrintable(error));
        QVERIFY(!VoidSettledGuestBill(db, Manager(), "FY1", "FY1", &error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)<>0").toInt(), 2);
    }

    // Two tills void one bill, together and then once more: one reversal only; the second
    // is told that the bill is voided already.
    void voidRace_data() { TestDb::AddKinds(); }
    void voidRace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto stay = SettledStay(db, Card);
        const QString settle = stay.first, guest = stay.second;
        QVERIFY(!settle.isEmpty());
        Clock::SetFixed(kVoided);
        QStringList told;
        QMutex m;
        const int passed = Race(env, [&](DbAdo &c, int) {
            QString error;
            const bool ok = VoidSettledGuestBill(c, Manager(), settle, guest, &error);
            QMutexLocker lock(&m);
            told << error;
            return ok;
        });
        QCOMPARE(passed, 1);
        told.removeAll(QString());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("已经删除作废"), qPrintable(told[0]));
        QString error;
        QVERIFY(!VoidSettledGuestBill(db, Manager(), settle, guest, &error));
        QVERIFY2(error.contains("已经删除作废"), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 2);
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), 0.0);
        QCOMPARE(Num(db, "Select TotalJE From Member Where ID=1"), 500.0);
        QCOMPARE(Recounted(db, "D1"), 20.0);
    }

    // A void racing the same bill's settlement done again at another till (its payment row
    // replaced), pressed together and with the settlement held once it replaced the row:
    // the void either reverses the settlement as it then stands or is refused as changed by
    // another till; never for a reason that is not so. The money is reversed whole or not at all.
    void voidRacesSettlement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("held");
        for (int kind : {0, 1}) {
            const char *engine = kind == 0 ? "sqlite" : "postgres";
            QTest::addRow("%s together", engine) << kind << false;
            QTest::addRow("%s settlement held", engine) << kind << true;
        }
    }
    void voidRacesSettlement()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto stay = SettledStay(db, Cash);
        const QString settle = stay.first, guest = stay.second;
        QVERIFY(!settle.isEmpty());
        const double total = Num(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {settle});
        Clock::SetFixed(kVoided);
        const auto settleAgain = [&](DbAdo &c, QString *error) {
            const clsHotel board = StoredPayment(c, settle);
            if (board.BillCode.isEmpty())
                return false;
            clsHotel work = board;
            SettlePrep prep;
            if (!PrepareSettle(c, work, 27, "收银员", prep, error))
                return false;
            work.SKMode = "现金";
            work.BKZFMoney = work.SSMoney();
            return SettleHotel(c, work, board, prep, "收银员", error);
        };
        QString settleError, voidError;
        bool settled = false, voided = false;
        if (!held) {
            QMutex m;
            Race(env, [&](DbAdo &c, int till) {
                QString error;
                const bool ok = till == 1 ? settleAgain(c, &error)
                                          : VoidSettledGuestBill(c, Manager(), settle, guest, &error);
                QMutexLocker lock(&m);
                (till == 1 ? settled : voided) = ok;
                (till == 1 ? settleError : voidError) = error;
                return ok;
            });
        } else {
            QSemaphore reached, release;
            SetSettleStepHook([&](const char *step) {
                if (QByteArray(step) == "payment") {
                    reached.release();
                    release.acquire();
                }
            });
            DbAdoPtr till1 = env.Connect(), till2 = env.Connect(), watch = env.Connect();
            QVERIFY(till1 && till2 && watch);
            std::thread t1([&] { settled = settleAgain(*till1, &settleError); });
            QVERIFY(reached.tryAcquire(1, 30000));
            std::thread t2(
                [&] { voided = VoidSettledGuestBill(*till2, Manager(), settle, guest, &voidError); });
            if (kind == TestDb::Server)
                QVERIFY(TestDb::WaitForLockWait(*watch));
            else
                QThread::msleep(300);
            release.release();
            t1.join();
            t2.join();
            SetSettleStepHook({});
            QVERIFY2(settled, qPrintable(settleError));
            if (kind == TestDb::Server) // the void waited for the row the settlement replaced
                QVERIFY(!voided);
        }
        QVERIFY2(settled || voided, qPrintable(settleError + " / " + voidError));
        if (!voided)
            QVERIFY2(voidError.contains("其他收银台") && !voidError.contains("不是结账单"),
                     qPrintable(voidError));
        if (!settled)
            QVERIFY2(settleError.contains("其他收银台"), qPrintable(settleError));
        // What the payments of the bill add up to: the bill once, or nothing once voided.
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), voided ? 0.0 : total);
        QCOMPARE(Recounted(db, "D1"), voided ? 20.0 : 18.0);
    }

    // One settlement done again at two tills, both windows loaded from the same payment row:
    // pressed together, or the first held once it claimed the row (inside its transaction)
    // while the second runs into it. One is stored; the other is refused, naming the other
    // till's redo, and writes nothing: the payment of the one stored is neither voided nor
    // reversed, and the money and the stock count the bill once.
    void twoTillsRedoOneSettlement_data() { AddRaceRows(); }
    void twoTillsRedoOneSettlement()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto stay = SettledStay(db, Cash);
        const QString settle = stay.first;
        QVERIFY(!settle.isEmpty());
        const double total = Num(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {settle});
        const clsHotel board = StoredPayment(db, settle);
        QVERIFY(!board.BillCode.isEmpty());
        // Each till's window as loaded, before either presses OK.
        SettlePrep preps[2];
        clsHotel works[2] = {board, board};
        for (int i = 0; i < 2; ++i) {
            QString error;
            QVERIFY2(PrepareSettle(db, works[i], 27, "收银员", preps[i], &error), qPrintable(error));
            works[i].SKMode = "现金";
            works[i].BKZFMoney = works[i].SSMoney();
        }
        Clock::SetFixed(kVoided);
        bool done[2] = {false, false};
        QString errors[2];
        const auto redo = [&](DbAdo &c, int till) {
            clsHotel work = works[till];
            done[till] = SettleHotel(c, work, board, preps[till], till == 0 ? "收银甲" : "收银乙", &errors[till]);
        };
        // The first till stops once it claimed the row; the hook is the first till's alone.
        std::function<void()> holdAt;
        std::atomic<std::thread::id> first{};
        SetSettleStepHook([&](const char *step) {
            if (std::this_thread::get_id() == first.load() && QByteArray(step) == "claimed")
                holdAt();
        });
        const bool waited = RaceOrHold(
            env, held,
            [&](DbAdo &c, const std::function<void()> &hold) {
                holdAt = hold;
                first = std::this_thread::get_id();
                redo(c, 0);
            },
            [&](DbAdo &c) { redo(c, 1); });
        SetSettleStepHook({});
        QVERIFY(waited);
        QVERIFY2(done[0] != done[1], qPrintable(errors[0] + " / " + errors[1]));
        if (held)
            QVERIFY2(done[0], qPrintable(errors[0]));
        const int loser = done[0] ? 1 : 0;
        QVERIFY2(errors[loser].startsWith(QStringLiteral("该结账单[") + settle + QStringLiteral("]已被其他收银台（") +
                                          (loser ? "收银甲" : "收银乙") + QStringLiteral("）重新结账")),
                 qPrintable(errors[loser]));
        // The first payment voided and reversed once, the one stored standing under the code.
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 3);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)=0").toInt(), 1);
        QCOMPARE(Scalar(db, "Select BillMan From Hotel_SFB Where BillCode=?", {settle}).toString(),
                 QString::fromUtf8(loser ? "收银甲" : "收银乙"));
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), total);
        QCOMPARE(Recounted(db, "D1"), 18.0);
    }

    // A settlement on account: voided before it is paid, the payment window opened earlier
    // finds nothing left to pay; paid before the void, the void is refused (the payment is a
    // settlement of its own).
    void onAccount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("paidFirst");
        QTest::newRow("sqlite voided first") << 0 << false;
        QTest::newRow("sqlite paid first") << 0 << true;
        QTest::newRow("postgres voided first") << 1 << false;
        QTest::newRow("postgres paid first") << 1 << true;
    }
    void onAccount()
    {
        QFETCH(int, kind);
        QFETCH(bool, paidFirst);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto stay = SettledStay(db, OnAccount);
        const QString settle = stay.first, guest = stay.second;
        QVERIFY(!settle.isEmpty());
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB").toString(), QStringLiteral("挂账"));
        Clock::SetFixed(kVoided);
        RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {settle});
        clsHotel board;
        board.Serial(true, *rs);
        clsHotel work = board;
        SettlePrep prep;
        QString error;
        QVERIFY2(PrepareSettle(db, work, 27, "收银员", prep, &error), qPrintable(error));
        work.SKMode = "现金";
        work.BKZFMoney = work.SSMoney();
        QVERIFY(work.BKZFMoney > 0);
        if (paidFirst) {
            QVERIFY2(SettleHotel(db, work, board, prep, "收银员", &error), qPrintable(error));
            QVERIFY(!VoidSettledGuestBill(db, Manager(), settle, guest, &error));
            QVERIFY2(error.contains("另行结清"), qPrintable(error));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 2);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)<>0").toInt(), 0);
            // Nor is the payment itself voided as if it were a settlement of guest bills.
            QVERIFY(!VoidSettledGuestBill(db, Manager(), work.BillCode, guest, &error));
        } else {
            QVERIFY2(VoidSettledGuestBill(db, Manager(), settle, guest, &error), qPrintable(error));
            QVERIFY(!SettleHotel(db, work, board, prep, "收银员", &error));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 2);
            QCOMPARE(Num(db, "Select Sum(GZMoney) From Hotel_SFB"), 0.0);
            QCOMPARE(Num(db, "Select Sum(SSMoney) From Hotel_SFB"), 0.0);
        }
    }

    // An account set made before voiding existed gets the marks and the right when it is
    // brought up to date, and its administrator can void at once.
    void olderSetCatchesUp_data() { TestDb::AddKinds(); }
    void olderSetCatchesUp()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const QStringList marks{"Hotel_SFB.VoidFlag", "Hotel_SFB.VoidBillCode", "Hotel_BKKD.VoidFlag",
                                "Hotel_XFMX.VoidFlag", "Hotel_YJGL.VoidFlag"};
        // The lines' view as such a set has it: without the void flag and the live mark.
        const QString oldLines = "CREATE VIEW v_HotelXF AS SELECT L.*, L.Remark AS XFRemark, B.RZState, B.EndDate, B.IsHotel "
                                 "FROM Hotel_XFMX L LEFT JOIN Hotel_BKKD B ON B.BillCode = L.BillCode";
        {
            QSqlQuery q(db.Database());
            QVERIFY2(q.exec("DROP VIEW v_HotelXF"), qPrintable(q.lastError().text()));
        }
        // Through the connection, which first takes its value triggers off the table.
        for (const QString &m : marks)
            QVERIFY2(db.ExecuteSql("ALTER TABLE " + m.section('.', 0, 0) + " DROP COLUMN " + m.section('.', 1)), qPrintable(db.LastError()));
        {
            QSqlQuery q(db.Database());
            QVERIFY2(q.exec(oldLines), qPrintable(q.lastError().text()));
        }
        QVERIFY(!db.TableColumns("v_HotelXF").contains("LiveLine", Qt::CaseInsensitive));
        QVERIFY(db.ExecuteSql("Delete From Sys_Permission Where RoleID=170"));
        QVERIFY(db.ExecuteSql("Delete From Sys_Roles Where ID=170"));
        // Such a set kept no record of the rows it was shipped with.
        QVERIFY(db.ExecuteSql("Drop Table Sys_Shipped"));
        QString error;
        QVERIFY2(CatchUpAccountSchema(db, &error), qPrintable(error));
        for (const QString &m : marks + QStringList{"v_HotelXF.VoidFlag", "v_HotelXF.LiveLine"})
            QVERIFY2(db.TableColumns(m.section('.', 0, 0)).contains(m.section('.', 1), Qt::CaseInsensitive), qPrintable(m));
        QCOMPARE(Scalar(db, "Select PermString From Sys_Roles Where Code='1253'").toString(), QStringLiteral("XXXXXXXXXX"));

        const auto stay = SettledStay(db, Cash);
        const QString settle = stay.first, guest = stay.second;
        QVERIFY(!settle.isEmpty());
        SetRight(kRightVoidGuestBill, "XXXXXXXXXX");
        SetRight(kRightUserSet, "AAAAAAAXAX");
        SetRight(kRightPermNav, "AAAAAAAXAX");
        QVERIFY2(VoidSettledGuestBill(db, Manager(), settle, guest, &error), qPrintable(error));
        QCOMPARE(Num(db, "Select Sum(TotalPrice) From Hotel_SFB"), 0.0);
    }

    // What cannot be voided is refused with a reason and writes nothing: empty codes, a
    // settlement that is not there, a guest bill it did not settle, the reversal itself, an
    // operator without the right (an administrator too, when his own row of the right is
    // unticked), named by the right. An administrator without a row of the right has it, as
    // do the shipped administrator rows.
    void refusals_data() { TestDb::AddKinds(); }
    void refusals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const auto stay = SettledStay(db, Cash);
        const QString settle = stay.first, guest = stay.second;
        QVERIFY(!settle.isEmpty());
        Clock::SetFixed(kVoided);
        const auto refused = [&](const QString &s, const QString &g, const char *says) {
            QString error;
            if (VoidSettledGuestBill(db, Manager(), s, g, &error))
                return false;
            if (!error.contains(QString::fromUtf8(says))) {
                qWarning("%s", qPrintable(error));
                return false;
            }
            return Scalar(db, "Select Count(*) From Hotel_SFB").toInt() == 1 &&
                   Scalar(db, "Select Count(*) From Hotel_BKKD Where Coalesce(VoidFlag,0)<>0").toInt() == 0;
        };
        QVERIFY(refused(QString(), guest, "不能删除账单"));
        QVERIFY(refused(settle, "  ", "不能删除账单"));
        QVERIFY(refused("JZ-NONE", guest, "不存在"));
        QVERIFY(refused(settle, "KD-NONE", "不是结账单"));

        SetRight(kRightVoidGuestBill, "XXXXXXXXXX");
        QVERIFY(refused(settle, guest, "没有【删除结账单】权限"));
        SetRight(kRightUserSet, "AAAAAAAXAX");
        SetRight(kRightPermNav, "AAAAAAAXAX");
        // An operator who may set rights but whose own 删除结账单 is unticked does not void:
        // the right named after the action decides.
        const int self = gUserID;
        gUserID = 7;
        QVERIFY(WritePermRow(db, 7, 170, "XXXXXXXXXX"));
        SetRight(kRightVoidGuestBill, "XXXXXXXXXX");
        SetRight(kRightUserSet, "AAAAAAAXAX");
        SetRight(kRightPermNav, "AAAAAAAXAX");
        QVERIFY(IsAdministrator());
        QVERIFY(refused(settle, guest, "没有【删除结账单】权限"));
        QVERIFY(db.ExecuteSql("Delete From Sys_Permission Where UserID=7"));
        gUserID = self;
        QString error;
        QVERIFY2(VoidSettledGuestBill(db, Manager(), settle, guest, &error), qPrintable(error));
        const QString reversal = Scalar(db, "Select VoidBillCode From Hotel_SFB Where BillCode=?", {settle}).toString();
        QVERIFY(!VoidSettledGuestBill(db, Manager(), reversal, guest, &error));
        QVERIFY2(error.contains("冲销记录"), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 2);

        // The shipped administrator group and operator hold the right, no one else (the cashiers'
        // group has a row refusing it).
        QCOMPARE(Scalar(db, "Select Code From Sys_Roles Where ID=170").toString(), QStringLiteral("1253"));
        QCOMPARE(Scalar(db, "Select Count(*) From Sys_Permission Where RoleID=170 And PermString Like 'A%'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select PermString From Sys_Permission Where RoleID=170 And UserID=90001").toString(),
                 QStringLiteral("XXXXXXXXXX"));
        QCOMPARE(Scalar(db, "Select Count(*) From Sys_Permission Where RoleID=170 And UserID In (1, 2) "
                            "And PermString Like 'A%'").toInt(), 2);
    }
};

SPADESK_TEST_MAIN(TestHotelVoid)
} // namespace tst_hotelvoid
#include "tst_hotelvoid.moc"

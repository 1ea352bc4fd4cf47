// The settlement kinds and payment fields of the settle window, and the checks before a
// front-desk command is written: messages and questions through the message service.

#include "Clock.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsPayKinds.h"
#include "mdlHotelCheck.h"

#include <QtTest>

namespace tst_paykinds
{
// Drives the settle window's payment choices and the pre-write checks against a bill held in
// memory. clsPayKinds works on the clsHotel it is built with, so ticking a kind changes the bill's
// state, mode and amounts, and the tests read the result from both objects. CheckSettle, IsCanJZ
// and CheckTakeAway then judge a bill filled in by hand, with a recording message service
// capturing what they say and supplying the answers. Answers and typed amounts have to be set
// before the call that uses them. The card check runs once per database engine; the other tests
// open no database.
clsHotel Bill(double total, double deposit)
{
    clsHotel h;
    h.TotalPrice = total;
    h.YJMoney = deposit;
    return h;
}

class TestPayKinds : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. The fixed 15:00 is what
    // settleCheck later expects as the bill's end time.
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    void onAccountAmount()
    {
        clsHotel h = Bill(100, 30);
        clsPayKinds k(h);
        QVERIFY(!k.Enabled(clsPayKinds::TYJ));
        k.SetTick(clsPayKinds::GZ, true);
        // Ticking 挂账 proposes what the deposit does not cover, 100 - 30 = 70, which leaves 0 in
        // both header amounts.
        QCOMPARE(k.GZText(), QStringLiteral("70"));
        QCOMPARE(h.JSState, QStringLiteral("挂账"));
        QCOMPARE(k.HeaderSSMoney(), 0.0);
        QCOMPARE(k.HeaderBKZFMoney(), 0.0);
        QVERIFY(k.FrameGZVisible());
        // The deposit return was disabled before 挂账 was ticked; the tick is what opens it.
        QVERIFY(k.Enabled(clsPayKinds::TYJ));
        k.SetTick(clsPayKinds::TYJ, true);
        QCOMPARE(h.mbTYJ, 1);
        // Unticked again: the deposit return goes with it and is disabled.
        k.SetTick(clsPayKinds::GZ, false);
        QVERIFY(!k.Ticked(clsPayKinds::TYJ));
        QVERIFY(!k.Enabled(clsPayKinds::TYJ));
        QCOMPARE(h.JSState, QString());
        QCOMPARE(h.GZMoney, 0.0);
        QVERIFY(!k.FrameGZVisible());
    }

    void exclusions()
    {
        clsHotel h = Bill(100, 30);
        clsPayKinds k(h);
        k.SetTick(clsPayKinds::GZ, true);
        // 免费 pushes 挂账 out together with its amount, in the field and on the bill, and ticks the
        // deposit return by itself. It also writes both the settlement state and the payment mode,
        // which matters when it is unticked again.
        k.SetTick(clsPayKinds::MF, true);
        QVERIFY(!k.Ticked(clsPayKinds::GZ));
        QCOMPARE(k.GZText(), QStringLiteral("0"));
        QCOMPARE(h.GZMoney, 0.0);
        QVERIFY(k.Ticked(clsPayKinds::TYJ));
        QCOMPARE(h.mbTYJ, 1);
        QCOMPARE(h.JSState, QStringLiteral("免费"));
        QCOMPARE(h.SKMode, QStringLiteral("免费"));
        QCOMPARE(h.BKZFMoney, 0.0);
        // 挂账 over 免费: 免费 goes first (deposit return unticked), then on account.
        k.SetTick(clsPayKinds::GZ, true);
        QVERIFY(!k.Ticked(clsPayKinds::MF));
        QCOMPARE(h.mbTYJ, 0);
        QCOMPARE(h.JSState, QStringLiteral("挂账"));
        // 签单 unticks 免费 and 退单 but may stand beside 挂账.
        k.SetTick(clsPayKinds::TD, true);
        k.SetTick(clsPayKinds::QD, true);
        QVERIFY(!k.Ticked(clsPayKinds::TD));
        QVERIFY(k.FrameQDVisible());
        // An empty state shows that 退单 took its text with it when 签单 replaced it; 签单 writes no
        // state of its own here.
        QCOMPARE(h.JSState, QString());
        h.SKMode = "现金";   // the cashier picks a mode again after 免费
        k.SignedOK("20");
        QVERIFY(!k.FrameQDVisible());
        QCOMPARE(h.QDMoney, 20.0);
        // 100 less the deposit of 30 and the signed 20 leaves 50, so no on-account amount from the
        // earlier ticks is still being subtracted.
        QCOMPARE(k.HeaderSSMoney(), 50.0);
        k.SetTick(clsPayKinds::FP, true);
        QCOMPARE(h.InvoiceFlag, QStringLiteral("是"));
        // Unticking 免费 leaves the mode "免费": nothing is due until another mode is chosen.
        clsHotel f = Bill(100, 0);
        clsPayKinds kf(f);
        kf.SetTick(clsPayKinds::MF, true);
        kf.SetTick(clsPayKinds::MF, false);
        QCOMPARE(f.SKMode, QStringLiteral("免费"));
        QCOMPARE(f.SSMoney(), 0.0);
    }

    // The whole bill on account and the deposit given back: nothing is left to pay, so the
    // header proposes 0 and the settlement's own change test accepts what the window shows.
    void onAccountWithDepositBack()
    {
        clsHotel h = Bill(183, 200);
        clsPayKinds k(h);
        k.SetTick(clsPayKinds::GZ, true);
        k.SetTick(clsPayKinds::TYJ, true);
        // Typed after the ticks, because ticking writes this field too. With the deposit given
        // back it no longer counts towards the bill, so all of 183 can go on account: 183 - 183 =
        // 0.
        k.SetGZText("183");
        QCOMPARE(k.HeaderSSMoney(), 0.0);
        QCOMPARE(k.HeaderBKZFMoney(), 0.0);
        // Puts the proposed payment on the bill as if the cashier had accepted it, so that the
        // amount due and the change below are worked out from what the window shows.
        h.BKZFMoney = k.HeaderBKZFMoney();
        QCOMPARE(h.SSMoney(), 0.0);
        QCOMPARE(h.GetZLMoney(), 0.0);
        // Keeping the deposit, the rest of the bill is still what the guest pays.
        clsHotel kept = Bill(183, 100);
        clsPayKinds kk(kept);
        kk.SetTick(clsPayKinds::GZ, true);
        kk.SetGZText("50");
        // The kept deposit counts again: 183 - 100 - 50 = 33.
        QCOMPARE(kk.HeaderBKZFMoney(), 33.0);
        QCOMPARE(kk.HeaderSSMoney(), 33.0);
    }

    void keys()
    {
        clsHotel h = Bill(100, 0);
        clsPayKinds k(h);
        QChar c('5');
        QVERIFY(k.FilterGZKey(c));
        QChar x('a');
        QVERIFY(!k.FilterGZKey(x));
        // 101 is more than the 100 due. The next digit is still accepted, but the filter rewrites
        // the character it was passed by reference to code 8, a backspace, so a caller must use
        // the changed character and not just the return value.
        k.SetGZText("101");
        QChar d('1');
        QVERIFY(k.FilterGZKey(d));
        QCOMPARE(d, QChar(8));
    }

    void settleCheck_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("minConsume");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("gz");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("remark");
        // The reply given to a question: 6 is Yes and 7 is No, as in the VB message box.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        // The payment mode expected after the check, compared in passing rows; in refused rows it
        // has no effect.
        QTest::addColumn<QString>("mode");
        QTest::newRow("cash, paid exactly") << "" << 100.0 << 0.0 << 30.0 << "0" << 70.0 << "" << 6 << true << "" << "现金";
        QTest::newRow("one cent short") << "" << 100.0 << 0.0 << 30.0 << "0" << 69.99 << "" << 6 << false << "付款金额不足!" << "现金";
        // The prepared answer is No, so a question asked at exactly the minimum would make this
        // row fail.
        QTest::newRow("minimum equal asks nothing") << "" << 100.0 << 100.0 << 0.0 << "0" << 100.0 << "" << 7 << true << "" << "现金";
        QTest::newRow("below minimum, No") << "" << 99.99 << 100.0 << 0.0 << "0" << 100.0 << "" << 7 << false
                                           << "当前消费小于最低消费[100]，是否确定结账？" << "现金";
        QTest::newRow("below minimum, Yes") << "" << 99.99 << 100.0 << 0.0 << "0" << 100.0 << "" << 6 << true
                                            << "当前消费小于最低消费[100]，是否确定结账？" << "现金";
        QTest::newRow("free without reason") << "免费" << 100.0 << 0.0 << 0.0 << "0" << 0.0 << "" << 6 << false
                                             << "请在备注处输入免费或退单的原因!" << "";
        QTest::newRow("returned with reason") << "退单" << 100.0 << 0.0 << 0.0 << "0" << 0.0 << "错单" << 6 << true << "" << "退单";
        // The 100 paid covers the whole bill, so it is the on-account amount of 0 that refuses the
        // settlement.
        QTest::newRow("on account 0") << "挂账" << 100.0 << 0.0 << 0.0 << "0" << 100.0 << "" << 6 << false
                                      << "挂账金额必须大于0，否则没必要挂账操作!" << "";
        // The limit is the amount after the deposit, 100 - 30 = 70, not the bill's total, so 80 is
        // too much.
        QTest::newRow("on account above due") << "挂账" << 100.0 << 0.0 << 30.0 << "80" << 0.0 << "" << 6 << false
                                              << "挂账金额不能大于应付金额[70]!" << "";
        // The on-account part counts once: 50 on account of 70 due leaves 20 to pay.
        QTest::newRow("on account, rest unpaid") << "挂账" << 100.0 << 0.0 << 30.0 << "50" << 0.0 << "" << 6 << false
                                                 << "付款金额不足!" << "";
        // 100 - 30 - 50 = 20 is paid in full. Unlike a plain settlement, which comes out with 现金,
        // this one ends with an empty mode.
        QTest::newRow("on account, rest paid") << "挂账" << 100.0 << 0.0 << 30.0 << "50" << 20.0 << "" << 6 << true << "" << "";
    }
    void settleCheck()
    {
        QFETCH(QString, state);
        QFETCH(double, total);
        QFETCH(double, minConsume);
        QFETCH(double, deposit);
        QFETCH(QString, gz);
        QFETCH(double, paid);
        QFETCH(QString, remark);
        QFETCH(int, answer);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        QFETCH(QString, mode);
        RecordingMsgService msg;
        msg.SetDefaultAnswer(answer);
        clsHotel h = Bill(total, deposit);
        h.MinConsume = minConsume;
        h.JSState = state;
        h.Remark = remark;
        // The bill's amount and the text passed to CheckSettle come from the same column, so the
        // two agree as they would after typing in the window.
        h.GZMoney = Vb::Val(gz);
        h.BKZFMoney = paid;
        // Never opened: these rows name no card, and the check has to reach its verdict without a
        // database.
        DbAdo none;
        QCOMPARE(CheckSettle(none, h, gz, QString()), passes);
        if (!message.isEmpty())
            QVERIFY2(msg.Saw(message), qPrintable(msg.LastText()));
        else
            QVERIFY(msg.calls.isEmpty());
        // The mode is compared after a pass, whereas the end time below is expected in refused
        // rows as well: the check stamps the bill even when it turns it down.
        if (passes)
            QCOMPARE(h.SKMode, mode);
        QCOMPARE(h.EndDate, QStringLiteral("2024-03-10 15:00:00"));
    }

    // The card check compares the card's part (after the deposit) with the balance; a card
    // password is asked and must match.
    void cardCheck_data() { TestDb::AddKinds(); }
    void cardCheck()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Qt has already run this for the row; calling it again puts the run state and the clock
        // back after the database was opened.
        init();
        DbAdo &db = *env.Db();
        // M1 holds exactly the 70 due below. M2 and M3 hold 500, more than any amount tested, so
        // their refusals come from the password and the card state, not the balance.
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, Pwd, UseFlag) Values (1, 'M1', 'a', 70, '', '可用')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, Pwd, UseFlag) Values (2, 'M2', 'b', 500, 'Ab1', '可用')"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, Pwd, UseFlag) Values (3, 'M3', 'c', 500, '', '停用')"));
        RecordingMsgService msg;
        const QString card = QStringLiteral("储值卡扣除");
        clsHotel h = Bill(100, 30);
        QVERIFY(IsCanJZ(db, h, "", "现金"));
        QVERIFY(IsCanJZ(db, h, "M1", card));           // 70 due, 70 held
        QVERIFY(msg.calls.isEmpty());
        // One cent less deposit makes the card's part 100 - 29.99 = 70.01, just over the 70 held.
        h.YJMoney = 29.99;
        QVERIFY(!IsCanJZ(db, h, "M1", card));
        QVERIFY(msg.Saw("卡内余额为[70]<当前消费金额[70.01]"));
        QVERIFY(!IsCanJZ(db, h, "", card));
        QVERIFY(msg.Saw("储值卡扣除时，卡号不能为空！"));
        // The quotes are part of the code looked up: no member matches, although the table holds
        // three, and the message repeats the text unchanged.
        QVERIFY(!IsCanJZ(db, h, "NO' Or '1'='1", card));
        QVERIFY(msg.Saw("编号NO' Or '1'='1不存在，请重新输入!"));
        QVERIFY(!IsCanJZ(db, h, "M3", card));
        QVERIFY(msg.Saw("卡片处于不可用状态，不能结账！"));
        // Differs from the stored Ab1 in case alone, so the comparison must be case-sensitive.
        msg.AnswerInput("ab1");
        QVERIFY(!IsCanJZ(db, h, "M2", card));
        QVERIFY(msg.Saw("密码不正确，请重新输入,无法结账!"));
        msg.AnswerInput("Ab1");
        QVERIFY(IsCanJZ(db, h, "M2", card));

        // A take-away paid by card passes the same check: a wrong password refuses it.
        clsHotel t = Bill(50, 0);
        t.SKMode = card;
        t.CustomerCode = "M2";
        t.BKZFMoney = 50;
        msg.AnswerInput("nope");
        QVERIFY(!CheckTakeAway(db, t));
        QVERIFY(msg.Saw("密码不正确，请重新输入,无法结账!"));
        t.CustomerCode = "M3";
        QVERIFY(!CheckTakeAway(db, t));
        // The customer is still the disabled M3, yet cash passes: the payment mode, not the member
        // code on the bill, brings in the card check.
        t.SKMode = "现金";
        QVERIFY(CheckTakeAway(db, t));
    }
};

SPADESK_TEST_MAIN(TestPayKinds)
} // namespace tst_paykinds
#include "tst_paykinds.moc"

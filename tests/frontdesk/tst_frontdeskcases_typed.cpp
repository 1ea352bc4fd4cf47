// Generated front-desk days of typed figures: random sequences of 宾客开单, 宾客结账 and a
// settlement redone, all through the real windows, every figure typed by key clicks and left
// with Enter, with Tab or with neither, now and then typed and then typed back, with 签单
// signed, typed back and unticked in any order, by a cashier of the shipped group and by the
// manager. After every OK:
//   - the row stored equals what the window showed when OK was pressed: the opening's 押金
//     and 人数, the settlement's 应收, 代金券 and 签单金额 (and 消费金额 when redone); a
//     settlement with 签单 unticked, or no amount signed, stores none and names no signer;
//   - the shift's takings moved by exactly what the window showed: the deposit taken, the
//     amount due settled (for a settlement redone, the difference to what it stored before);
//   - an OK refused stores nothing and moves no takings.
// SPADESK_CASES plays more sequences, SPADESK_SEED replays one.

#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "HotelSettle.h"
#include "HotelSettleHooks.h"
#include "FrontdeskMoneyTest.h"
#include "Money.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "SeededCases.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlParmSet.h"
#include "mdlSettle.h"
#include "mdlShift.h"
#include "../security/RightsFixture.h"

#include <QtTest>

namespace tst_frontdeskcases_typed
{
using namespace FdTest;
using namespace OrderModeTest;

class Play
{
public:
    Play(DbAdo &db, SeededCases &cases, int cashier) : db_(db), cases_(cases), cashier_(cashier) {}

    // One random step through a window; false when a check failed (already reported).
    bool Step()
    {
        cases_.Step();
        const QStringList open = Rooms(1), free = Rooms(0);
        const int roll = cases_.Int(0, 99);
        if ((open.isEmpty() || roll < 30) && !free.isEmpty())
            OpenInWindow(cases_.Pick(free));
        else if (!open.isEmpty() && roll < 80)
            SettleInWindow(cases_.Pick(open));
        else
            RedoInWindow();
        return !QTest::currentTestFailed();
    }

    // Every room still open is settled in cash by the manager, so that the next case finds
    // them free.
    bool SettleAll()
    {
        LogIn(true);
        for (const QString &code : Rooms(1)) {
            clsHotel board = Place(db_, code);
            clsHotel work = board;
            SettlePrep prep;
            QString error;
            if (!PrepareSettle(db_, work, 27, gRun().OperatorName, prep, &error))
                return Fail(QStringLiteral("%1 not prepared: %2").arg(code, error));
            work.SKMode = QStringLiteral("现金");
            work.BKZFMoney = std::max(0.0, work.SSMoney());
            if (!SettleHotel(db_, work, board, prep, gRun().OperatorName, &error))
                return Fail(QStringLiteral("%1 not settled: %2").arg(code, error));
        }
        return Rooms(1).isEmpty();
    }

    void BeginCase() { payments_.clear(); }

    // Steps towards a settlement redone, for a seed whose steps stored none (a redo is one
    // step in five, and only of a bill the case settled): a room opened, settled and its
    // settlement redone, each tried again where the window refused it. False when a check
    // failed.
    bool RedoOnce(int tries)
    {
        for (int i = 0; i < tries && redone == 0; ++i) {
            cases_.Step();
            const QStringList open = Rooms(1), free = Rooms(0);
            if (!payments_.isEmpty())
                RedoInWindow();
            else if (!open.isEmpty())
                SettleInWindow(cases_.Pick(open));
            else if (!free.isEmpty())
                OpenInWindow(cases_.Pick(free));
            if (QTest::currentTestFailed())
                return false;
        }
        return SettleAll();
    }

    int settled = 0, redone = 0, refused = 0;  // window OKs stored, and refused

private:
    DbAdo &db_;
    SeededCases &cases_;
    int cashier_;
    QStringList payments_;  // settlements of this case, by code

    void LogIn(bool manager)
    {
        if (manager)
            RightsFixture::Login(2, QStringLiteral("Admin"));
        else
            RightsFixture::Login(cashier_, QStringLiteral("收银甲"));
        gRun().OperatorName = gUserName;
    }

    QStringList Rooms(int state)
    {
        QStringList out;
        RecordsetPtr rs = db_.OpenRecordsetParams(
            QStringLiteral("Select Code From Hotel Where State=? And Code In ('101','102','201','202') Order By Code"), {state});
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Text();
        return out;
    }

    // All the money the shift has taken so far, by every mode.
    double Takings()
    {
        ShiftSums s;
        if (!LoadShift(db_, QString(), Clock::Now().addSecs(3600), &s))
            Fail(QStringLiteral("the shift not read"));
        double all = 0;
        for (const TakingsRow &r : s.takings.rows)
            all += r.deposits + r.settled;
        return Money::Round(all);
    }

    double Figure(const char *sql, const QVariantList &params)
    {
        return Money::Round(Scalar(db_, QString::fromUtf8(sql), params).toDouble());
    }

    bool Fail(const QString &what)
    {
        QTest::qFail(cases_.Where(what).constData(), __FILE__, __LINE__);
        return false;
    }
    // A stored figure against the one shown.
    void Same(const QString &what, double stored, const QString &shown)
    {
        if (Money::Units(stored) != Money::Units(Vb::Val(shown)))
            Fail(QStringLiteral("%1 shown %2, stored %3").arg(what, shown, Money::Text(stored)));
    }

    QString Leave() { return cases_.Pick(QStringList{"enter", "tab", "none"}); }
    // A figure typed into the header, and now and then typed again (back to what it was, or
    // to another figure), each left its own way.
    void TypeFigure(ModeWindow &m, const QString &field, const std::function<int()> &figure)
    {
        const QString was = m.Field(field);
        QString trace = field;
        const int times = cases_.Chance(0.5) ? 1 : 2;
        for (int i = 0; i < times; ++i) {
            const QString text = i == 1 && cases_.Chance(0.5) ? (was.isEmpty() ? QStringLiteral("0") : was)
                                                               : QString::number(figure());
            const QString leave = Leave();
            TypeField(m.w, field, text, leave);
            trace += QLatin1Char(' ') + text + QLatin1Char('/') + leave;
        }
        cases_.Note(QStringLiteral("  ") + trace);
    }

    static bool Ok(ModeWindow &m, bool byKey)
    {
        m.w->Logic().mRet = 0;
        if (byKey) {
            QApplication::setActiveWindow(m.w);
            QTest::keyClick(m.w, Qt::Key_F8);
        }
        else
            m.w->Button("OK");
        return !m.w || m.w->Logic().mRet == 1;
    }

    void OpenInWindow(const QString &code)
    {
        LogIn(cases_.Chance(0.4));
        RecordingMsgService msg;
        ModeWindow m;
        if (!m.Open(StoredPlace(db_, code), 1162)) {
            Fail(QStringLiteral("no opening window on ") + code);
            return;
        }
        m.mode->RelOperBox()->setChecked(false);
        cases_.Note(gUserName + QStringLiteral(" opens ") + code);
        TypeFigure(m, QStringLiteral("YJMoney"), [&] { return cases_.Int(0, 30) * 10; });
        const QString deposit = m.Field("YJMoney"), guests = m.Field("CusCount");
        const double before = Takings();
        if (!Ok(m, true)) {
            ++refused;
            cases_.Note(QStringLiteral("  refused: ") + msg.LastText());
            if (Scalar(db_, "Select State From Hotel Where Code=?", {code}).toInt() != 0)
                Fail(QStringLiteral("a refused opening of %1 stored").arg(code));
            return;
        }
        const QString bill = Place(db_, code).BillCode;
        Same(QStringLiteral("押金"), Figure("Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}), deposit);
        Same(QStringLiteral("人数"), Scalar(db_, "Select CusCount From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), guests);
        Same(QStringLiteral("takings after the opening"), Takings() - before, deposit);
    }

    void SettleInWindow(const QString &code)
    {
        LogIn(cases_.Chance(0.4));
        RecordingMsgService msg;
        ModeWindow m;
        if (!m.Open(StoredPlace(db_, code), 1166)) {
            Fail(QStringLiteral("no settle window on ") + code);
            return;
        }
        m.mode->RelOperBox()->setChecked(false);
        cases_.Note(gUserName + QStringLiteral(" settles ") + code + QStringLiteral(" due ") + m.Field("SSMoney"));
        const int total = int(Vb::Val(m.Field("TotalPrice")));
        auto *signBox = m.w->findChild<QCheckBox *>("chkFkType0");
        for (int n = cases_.Int(1, 4); n > 0; --n) {
            switch (cases_.Int(0, 4)) {
            case 0:
                TypeFigure(m, QStringLiteral("DJQMoney"), [&] { return cases_.Int(0, total / 10 + 3) * 10; });
                break;
            case 1:
                TypeFigure(m, QStringLiteral("BKZFMoney"), [&] { return std::max(0, int(Vb::Val(m.Field("SSMoney"))) + cases_.Int(-10, 50)); });
                break;
            case 2:
                if (!signBox->isChecked()) {
                    const QString amount = QString::number(cases_.Int(0, total / 10 + 2) * 10);
                    Sign(m, amount);
                    cases_.Note(QStringLiteral("  签单 signed ") + amount);
                    // The signed amount typed back to 0 at once, before anything else
                    // moves the amounts shown.
                    if (cases_.Chance(0.4))
                        TypeFigure(m, QStringLiteral("QDMoney"), [] { return 0; });
                }
                break;
            case 3:
                if (signBox->isChecked()) {
                    signBox->click();
                    cases_.Note(QStringLiteral("  签单 unticked"));
                }
                break;
            default:
                if (signBox->isChecked())
                    TypeFigure(m, QStringLiteral("QDMoney"), [] { return 0; });
                break;
            }
        }
        const QString due = m.Field("SSMoney"), voucher = m.Field("DJQMoney"), signedAmount = m.Field("QDMoney");
        const bool signing = signBox->isChecked();
        // 签单 unticked signs nothing: the window shows no signed amount, and OK asks for no
        // signature.
        if (!signing && Money::Units(Vb::Val(signedAmount)) != 0)
            Fail(QStringLiteral("签单 unticked shows 签单金额 ") + signedAmount);
        const int payments = Scalar(db_, "Select Count(*) From Hotel_SFB").toInt();
        const double before = Takings();
        if (!Ok(m, cases_.Chance(0.5))) {
            ++refused;
            cases_.Note(QStringLiteral("  refused: ") + msg.LastText());
            if (Scalar(db_, "Select Count(*) From Hotel_SFB").toInt() != payments || Takings() != before)
                Fail(QStringLiteral("a refused settlement of %1 stored").arg(code));
            if (!signing && msg.LastText().startsWith(QStringLiteral("签单金额须由签单人")))
                Fail(QStringLiteral("签单 unticked, yet refused: ") + msg.LastText());
            return;
        }
        ++settled;
        RecordsetPtr rs = db_.OpenRecordset(
            "Select BillCode, SSMoney, DJQMoney, QDMoney, Coalesce(QDMan,'') From Hotel_SFB Where ID=(Select Max(ID) From Hotel_SFB)");
        if (!rs || rs->Eof()) {
            Fail(QStringLiteral("no settlement stored"));
            return;
        }
        payments_ << rs->Fields(0).Text();
        Same(QStringLiteral("应收"), Money::Round(rs->Fields(1).Value()), due);
        Same(QStringLiteral("代金券"), Money::Round(rs->Fields(2).Value()), voucher);
        Same(QStringLiteral("签单金额"), Money::Round(rs->Fields(3).Value()), signedAmount);
        const double signedStored = Money::Round(rs->Fields(3).Value());
        if ((!signing && signedStored != 0) || (signedStored == 0) != rs->Fields(4).Text().isEmpty())
            Fail(QStringLiteral("签单 %1 stores %2 signed by [%3]")
                     .arg(signing ? "ticked" : "unticked", Money::Text(signedStored), rs->Fields(4).Text()));
        Same(QStringLiteral("takings after the settlement"), Takings() - before, due);
    }

    void RedoInWindow()
    {
        if (payments_.isEmpty())
            return;
        const QString code = cases_.Pick(payments_);
        RecordsetPtr rs = db_.OpenRecordsetParams(
            QStringLiteral("Select * From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0 And JSState='已结账'"), {code});
        if (!rs || rs->Eof())
            return;
        auto payment = std::make_shared<clsHotel>();
        payment->Serial(true, *rs);
        payment->FlagF = 3;
        payment->IsHotel = 1;
        const double was = Money::Round(payment->SSMoney());
        const double storedDue = Figure("Select SSMoney From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0", {code});
        LogIn(true);  // a lower total is the settlement's discount: the manager's
        RecordingMsgService msg;
        ModeWindow m;
        if (!m.Open(payment, 1166)) {
            Fail(QStringLiteral("no redo window on ") + code);
            return;
        }
        m.mode->RelOperBox()->setChecked(false);
        cases_.Note(QStringLiteral("redo ") + code + QStringLiteral(" of ") + Money::Text(was));
        const int total = int(Vb::Val(m.Field("TotalPrice")));
        TypeFigure(m, QStringLiteral("TotalPrice"), [&] { return std::max(0, total + cases_.Int(-40, 40)); });
        if (cases_.Chance(0.3))
            TypeFigure(m, QStringLiteral("DJQMoney"), [&] { return cases_.Int(0, 3) * 10; });
        const QString shownTotal = m.Field("TotalPrice"), due = m.Field("SSMoney");
        const double before = Takings();
        if (!Ok(m, cases_.Chance(0.5))) {
            ++refused;
            cases_.Note(QStringLiteral("  refused: ") + msg.LastText());
            if (Figure("Select SSMoney From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0", {code}) != storedDue ||
                Takings() != before)
                Fail(QStringLiteral("a refused redo of %1 stored").arg(code));
            return;
        }
        ++redone;
        Same(QStringLiteral("消费金额 redone"), Figure("Select TotalPrice From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0", {code}),
             shownTotal);
        Same(QStringLiteral("应收 redone"), Figure("Select SSMoney From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0", {code}), due);
        Same(QStringLiteral("takings after the redo"), Takings() - before, Vb::NumToText(Money::Round(Vb::Val(due) - storedDue)));
    }
};

class TestFrontdeskCasesTyped : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Random sequences of openings, settlements and settlements redone through the windows,
    // their figures typed every way: what is stored is what was shown (above).
    void typedFiguresStoredAsShown_data() { TestDb::AddKinds(); }
    void typedFiguresStoredAsShown()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        gParmSet().MoneyLen = 2;
        RegisterHotelSettle();
        QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where Name='Admin'", {HashPassword("9")}));
        const int cashier = RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲"));
        QVERIFY(cashier > 0);
        SeededCases cases(kind == 0 ? 30 : 25);
        Play play(db, cases, cashier);
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            play.BeginCase();
            for (int s = cases.Int(2, 6); s > 0; --s)
                if (!play.Step())
                    return;
            if (!play.SettleAll())
                return;
        }
        if (cases.Count() >= 20 && play.redone == 0 && !play.RedoOnce(30))
            return;
        qInfo("%d cases (seed %llu): %d settled, %d redone, %d refused through the windows", cases.Count(), cases.Seed(),
              play.settled, play.redone, play.refused);
        if (cases.Count() >= 20)
            QVERIFY2(play.settled > 0 && play.redone > 0, cases.Where(QStringLiteral("no settlement or redo stored")).constData());
    }
};

SPADESK_TEST_MAIN(TestFrontdeskCasesTyped)
}  // namespace tst_frontdeskcases_typed
#include "tst_frontdeskcases_typed.moc"

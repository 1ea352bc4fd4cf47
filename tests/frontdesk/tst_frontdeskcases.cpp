// Generated front-desk days: random sequences of the front-desk commands (open with and
// without a deposit, more deposit or some given back, add, gift (now and then typed below a
// price of 0), return by a line below 0, by 消费退单 or by a stored line lowered, at the price
// charged or one typed (now and then below 0), move, merge, split, settle, settle again at the
// same or another total, 快餐外卖) by a manager, a cashier and a cashier given the right to
// change a settlement, on one account set per engine.
// Settlements pay in cash exactly, over or under what is due, by 签单, by 代金券 or by the
// member card, for any amount. After every step the bills keep their rules:
//   - per bill, of each goods no more is returned than was sold, the units kept are charged
//     at least the lowest prices the bill charged, and the bill's total is the sum of its
//     lines and never below 0;
//   - a stored line charges its quantity at its price (a gift 0.00, a return below 0), and
//     no line is stored at a price below 0;
//   - a settlement's 应收 is the sum of its bills' stored lines (unless done again at a total
//     typed), the member card never goes below 0, and the money it gives back
//     is no more than the deposits the guest paid in on them; no deposit is given back
//     beyond what was taken;
//   - a gift or return saved has its log row, one saved by nothing has none.
// SPADESK_CASES plays more sequences, SPADESK_SEED replays one.

#include "CashierDeskTest.h"
#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "Money.h"
#include "OperRights.h"
#include "SeededCases.h"
#include "TestMain.h"
#include "mdlHotelMove.h"
#include "mdlMember.h"
#include "mdlSettle.h"

#include <QAction>
#include <QSet>

#include <algorithm>
#include <array>

namespace tst_frontdeskcases
{
using namespace FdTest;
using namespace OrderModeTest;

struct Item
{
    const char *code;
    const char *name;
    double price;
};
// Goods of the shipped list, at their list prices.
const std::array<Item, 4> kItems{{{"0101", "矿泉水", 5}, {"0102", "可乐", 8}, {"0104", "啤酒", 15}, {"0105", "冰红茶", 8}}};

clsMtlPtr ItemLine(const Item &it, double amount)
{
    return Goods(QString::fromLatin1(it.code), QString::fromUtf8(it.name), clsMtl::mtGoods, amount, it.price);
}

class Play
{
public:
    // The operators: the manager, a cashier of the shipped group and one given 宾客结账's
    // change (who may return and give, within the bill).
    struct Operator
    {
        int id;
        QString name;
        const char *role;
    };
    Play(DbAdo &db, SeededCases &cases, QList<Operator> operators) : db_(db), cases_(cases), operators_(std::move(operators))
    {
    }

    // One random step; false when a check failed (the failure already reported).
    bool Step()
    {
        cases_.Step();
        LogIn(cases_.Chance(0.5) ? 0 : cases_.Int(1, int(operators_.size()) - 1));
        const QStringList open = Occupied();
        const int roll = open.isEmpty() ? 0 : cases_.Int(0, 99);
        if (roll < 12)
            OpenRoom();
        else if (roll < 30)
            Add(cases_.Pick(open));
        else if (roll < 38)
            Gift(cases_.Pick(open));
        else if (roll < 62)
            Return(cases_.Pick(open));
        else if (roll < 65)
            Deposit(cases_.Pick(open));
        else if (roll < 68)
            Move(cases_.Pick(open));
        else if (roll < 72)
            Merge(open);
        else if (roll < 76)
            Split(open);
        else if (roll < 86)
            Settle(cases_.Pick(open));
        else if (roll < 92)
            SettleAgain();
        else
            TakeAway();
        return Check();
    }

    // Every place still open is settled, so that the next case finds them free.
    bool SettleAll()
    {
        LogIn(0);
        for (int guard = 0; guard < 8; ++guard) {
            const QStringList open = Occupied();
            if (open.isEmpty())
                return true;
            cases_.Step();
            // A bill within its rules is settled by the manager in cash, whatever came before.
            if (!Settle(open.first(), true))
                return Fail(QStringLiteral("%1 not settled").arg(open.first()));
            if (!Check())
                return false;
        }
        return Occupied().isEmpty();
    }

    int accepted[2] = {0, 0};  // returns and gifts stored

    // A new case: its checks and its settlements again are of its own bills.
    void BeginCase()
    {
        firstBill_ = Scalar(db_, "Select Coalesce(Max(ID),0) From Hotel_BKKD").toInt();
        firstPayment_ = Scalar(db_, "Select Coalesce(Max(ID),0) From Hotel_SFB").toInt();
        payments_.clear();
    }

private:
    DbAdo &db_;
    SeededCases &cases_;
    QList<Operator> operators_;
    int who_ = -1;
    QList<QString> payments_;  // codes of the settlements of this case
    QSet<QString> retotalled_; // settlements done again at a total typed, not their lines
    int firstBill_ = 0;        // the last guest bill and payment row before this case
    int firstPayment_ = 0;

    // The operator logged in (his rights read again only when another one logs in).
    void LogIn(int who)
    {
        if (who != who_)
            RightsFixture::Login(operators_[who].id, operators_[who].name);
        who_ = who;
        gRun().OperatorName = gUserName;
    }

    QString Who() const { return QString::fromLatin1(operators_[who_].role); }
    void Note(const QString &what, bool ok) { cases_.Note(Who() + QLatin1Char(' ') + what + (ok ? "" : " refused")); }

    // The rooms in that state (1 occupied, 0 free), in the list's order.
    QStringList Rooms(int state)
    {
        QStringList out;
        RecordsetPtr rs = db_.OpenRecordsetParams(
            QStringLiteral("Select Code From Hotel Where State=? And Code In ('101','102','201','202') Order By Code"), {state});
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Text();
        return out;
    }
    QStringList Occupied() { return Rooms(1); }
    QStringList Free() { return Rooms(0); }
    // The place's main place (0 when it is one itself).
    int ParentOf(const QString &code)
    {
        return Scalar(db_, "Select Coalesce(ParentID,0) From Hotel Where Code=?", {code}).toInt();
    }
    int LogRows(const QString &action)
    {
        return Scalar(db_, "Select Count(*) From Sys_Log Where Action=?", {action}).toInt();
    }

    // The window's OK: the command went through when the window closed.
    static bool Ok(ModeWindow &m)
    {
        m.w->Logic().mRet = 0;
        m.w->Button("OK");
        return !m.w || m.w->Logic().mRet == 1;
    }

    void OpenRoom()
    {
        const QStringList free = Free();
        if (free.isEmpty())
            return;
        const QString code = cases_.Pick(free);
        clsHotel board = Place(db_, code);
        clsHotel work = board;
        const bool deposit = cases_.Chance(0.5);
        work.YJMoney = deposit ? cases_.Int(1, 30) * 10 : 0;
        HotelWriteContext ctx;
        ctx.RoomFlag = 1;
        ctx.BillMan = gRun().OperatorName;
        QString error;
        const bool ok = HotelOpen(db_, work, board, {PlaceRow(board)}, ctx, nullptr, &error);
        Note(QStringLiteral("open %1 deposit %2").arg(code).arg(work.YJMoney), ok);
        if (!ok || cases_.Chance(0.2))
            return;
        // The first drinks, stored as 增加消费 stores them.
        const clsHotel open = Place(db_, code);
        QList<clsMtlPtr> lines = StoredLines(db_, open.BillCode);
        QStringList what;
        for (int i = cases_.Int(1, 2); i > 0; --i) {
            const Item &it = cases_.Pick(kItems);
            const int n = cases_.Int(1, 3);
            clsMtlPtr m = ItemLine(it, n);
            m->SetCJPrice(it.price);
            lines << m;
            what << QString::fromUtf8(it.name) + QStringLiteral(" x") + QString::number(n);
        }
        HotelLinesSave opt;
        opt.BillMan = gRun().OperatorName;
        opt.CKName = gRun().DftCK;
        Note(QStringLiteral("  with ") + what.join(QLatin1Char(',')), HotelAddConsume(db_, open, open, lines, opt, &error));
    }

    // A bill's stored lines: quantity and price by ID.
    QHash<int, std::pair<double, qint64>> Stored(const QString &bill)
    {
        QHash<int, std::pair<double, qint64>> out;
        for (const clsMtlPtr &l : StoredLines(db_, bill))
            out.insert(l->ID, {l->Amount(), Money::Units(l->CJPrice())});
        return out;
    }

    // 增加消费 on the place, changed by change, OK pressed. What the save stored of returns
    // (a new line below 0, a stored line fewer or gone) and gifts (a new line at 0) each has
    // its log row; a refused save logs nothing.
    template <typename Change>
    void Consume(const QString &code, const QString &what, Change change)
    {
        RecordingMsgService msgs;
        ModeWindow m;
        if (!m.Open(StoredPlace(db_, code), 1164))
            return;
        if (!change(m.w.data()))
            return;
        msgs.AnswerInput(QStringLiteral("客人退回"));
        const QString bill = Place(db_, code).BillCode;
        const auto before = Stored(bill);
        const int returns = LogRows(QStringLiteral("退单")), gifts = LogRows(QStringLiteral("赠单"));
        const bool ok = Ok(m);
        Note(code + QLatin1Char(' ') + what, ok);
        int wantReturns = 0, wantGifts = 0;
        if (ok) {
            const auto after = Stored(bill);
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                if (!after.contains(it.key()) || after.value(it.key()).first < it.value().first - 1e-9)
                    ++wantReturns;
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (!before.contains(it.key()) && it.value().first < 0)
                    ++wantReturns;
                else if (!before.contains(it.key()) && it.value().first > 0 && it.value().second == 0)
                    ++wantGifts;
        }
        const int gotReturns = LogRows(QStringLiteral("退单")) - returns, gotGifts = LogRows(QStringLiteral("赠单")) - gifts;
        if (gotReturns != wantReturns || gotGifts != wantGifts)
            QTest::qFail(cases_.Where(QStringLiteral("log rows: 退单 %1 for %2 stored, 赠单 %3 for %4 stored")
                                          .arg(gotReturns)
                                          .arg(wantReturns)
                                          .arg(gotGifts)
                                          .arg(wantGifts))
                             .constData(),
                         __FILE__, __LINE__);
        accepted[0] += wantReturns;
        accepted[1] += wantGifts;
    }

    void Add(const QString &code)
    {
        const Item &it = cases_.Pick(kItems);
        const int n = cases_.Int(1, 3);
        Consume(code, QStringLiteral("add %1 x%2").arg(QString::fromUtf8(it.name)).arg(n), [&](dlgOrder *w) {
            w->LineEntry()->Lines().InsertMtl(ItemLine(it, n), true);
            return true;
        });
    }

    void Gift(const QString &code)
    {
        const Item &it = cases_.Pick(kItems);
        Consume(code, QStringLiteral("gift %1").arg(QString::fromUtf8(it.name)), [&](dlgOrder *w) {
            w->LineEntry()->Lines().InsertMtl(ItemLine(it, cases_.Int(1, 2)), true);
            // Now and then a price below nothing: no gift, and refused.
            CashierDesk::TypeCell(w, CashierDesk::NewRowOfCode(w, QString::fromLatin1(it.code)), "CJPrice",
                                  cases_.Chance(0.15) ? QStringLiteral("-%1").arg(cases_.Int(1, 200)) : QStringLiteral("0"));
            return true;
        });
    }

    // The window's stored goods lines of a quantity above 0 (rooms are returned otherwise).
    static QList<int> SoldRows(dlgOrder *w)
    {
        QList<int> rows;
        const FlexGrid &g = w->LineGrid();
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr l = w->LineEntry()->Lines().LineAt(r);
                l && l->ID > 0 && l->IsRoom == 0 && l->TDFlag == 0 && l->Amount() > 0)
                rows << r;
        return rows;
    }

    void Return(const QString &code)
    {
        const int how = cases_.Int(0, 2);
        if (how == 0) {
            // A new line below 0, mostly of goods the bill holds, of about as many as it holds.
            const Item *it = &cases_.Pick(kItems);
            RecordsetPtr rs = db_.OpenRecordsetParams(
                QStringLiteral("Select CLCode, Sum(Amount) From Hotel_XFMX Where BillCode=? And IsRoom=0 Group By CLCode"),
                {Place(db_, code).BillCode});
            QList<std::pair<const Item *, int>> held;
            for (; rs && !rs->Eof(); rs->MoveNext())
                for (const Item &i : kItems)
                    if (rs->Fields(0).Text() == QLatin1String(i.code) && Vb::Val(rs->Fields(1).Text()) > 0)
                        held.append({&i, int(Vb::Val(rs->Fields(1).Text()))});
            int n = cases_.Int(1, 4);
            if (!held.isEmpty() && cases_.Chance(0.7)) {
                const auto &h = cases_.Pick(held);
                it = h.first;
                n = cases_.Int(1, h.second + 1);
            }
            const Item &item = *it;
            const QString price = TypedPrice(item.price);
            Consume(code, QStringLiteral("line %1 x-%2 at %3").arg(QString::fromUtf8(item.name)).arg(n).arg(price), [&](dlgOrder *w) {
                w->LineEntry()->Lines().InsertMtl(ItemLine(item, 1), true);
                const int row = CashierDesk::NewRowOfCode(w, QString::fromLatin1(item.code));
                CashierDesk::TypeCell(w, row, "Amount", QString::number(-n));
                if (!price.isEmpty())
                    CashierDesk::TypeCell(w, row, "CJPrice", price);
                return true;
            });
            return;
        }
        const bool twin = how == 1;
        // The twin typed: mostly about the line's quantity, now and then far beyond it.
        const int typed = cases_.Chance(0.6) ? 0 : cases_.Chance(0.7) ? cases_.Int(1, 4) : cases_.Int(5, 100);
        const int pick = cases_.Int(0, 1000);
        QString what = twin ? QStringLiteral("消费退单") : QStringLiteral("lowered");
        Consume(code, QString(), [&](dlgOrder *w) {
            const QList<int> rows = SoldRows(w);
            if (rows.isEmpty())
                return false;
            const int row = rows[pick % rows.size()];
            const clsMtlPtr line = w->LineEntry()->Lines().LineAt(row);
            what += QLatin1Char(' ') + line->name + QStringLiteral(" of ") + Vb::NumToText(line->Amount());
            if (twin) {
                w->LineGrid().SetRow(row);
                w->findChild<QAction *>("AddLike")->trigger();
                // The twin's quantity stays editable until saved (a cashier's 消费退单 is refused
                // by his right, no twin made).
                const int at = CashierDesk::NewRowOfCode(w, line->Code);
                if (typed > 0 && at >= 0) {
                    what += QStringLiteral(" typed -") + QString::number(typed);
                    CashierDesk::TypeCell(w, at, "Amount", QString::number(-typed));
                }
                if (const QString price = TypedPrice(line->CJPrice()); !price.isEmpty() && at >= 0) {
                    what += QStringLiteral(" at ") + price;
                    CashierDesk::TypeCell(w, at, "CJPrice", price);
                }
                return true;
            }
            const int to = std::max(0, int(line->Amount()) - 1 - (typed % 3));
            what += QStringLiteral(" to ") + QString::number(to);
            CashierDesk::TypeCell(w, row, "Amount", QString::number(to));
            return true;
        });
        if (!what.isEmpty())
            cases_.Note(QStringLiteral("  (") + what + QLatin1Char(')'));
    }

    // The 成交价 a return is typed at, now and then: below, at or above the price charged
    // (empty: left as it came in).
    QString TypedPrice(double charged)
    {
        if (!cases_.Chance(0.4))
            return QString();
        const double factor = cases_.Pick(QList<double>{-1, 0, 0.5, 1, 1.5, 2, 3});
        return Vb::NumToText(Money::Round(charged * factor));
    }

    // More deposit taken, or some given back (now and then more than was taken).
    void Deposit(const QString &code)
    {
        HotelDeposit d;
        d.BillCode = NewFrontDeskCode(db_, QStringLiteral("Hotel_YJGL"), QStringLiteral("YJ"));
        d.Amount = cases_.Chance(0.5) ? cases_.Int(1, 10) * 10 : -cases_.Int(1, 30) * 10;
        d.BillMan = gRun().OperatorName;
        QString error;
        const bool ok = HotelAddYJ(db_, Place(db_, code).BillCode, d, nullptr, &error);
        Note(QStringLiteral("deposit %1 %2").arg(code).arg(d.Amount), ok);
    }

    void Move(const QString &code)
    {
        const QStringList free = Free();
        if (free.isEmpty() || ParentOf(code) != 0)
            return;
        const clsHotel old = Place(db_, code);
        clsHotel target = Place(db_, cases_.Pick(free));
        RoomChange opt;
        opt.BillMan = gRun().OperatorName;
        QString error;
        const bool ok = HotelChangeRoom(db_, old, target, opt, &error);
        Note(QStringLiteral("move %1 to %2").arg(code, target.Code), ok);
    }

    void Merge(const QStringList &open)
    {
        if (open.size() < 2)
            return;
        const QString a = cases_.Pick(open);
        QString b = cases_.Pick(open);
        if (a == b)
            return;
        if (ParentOf(a) != 0)
            return;
        const clsHotel main = Place(db_, a);
        QString error;
        const bool ok = HotelMerge(db_, main, {b}, QStringLiteral("Hotel"), &error);
        Note(QStringLiteral("merge %1 into %2").arg(b, a), ok);
    }

    void Split(const QStringList &open)
    {
        QStringList linked;
        for (const QString &c : open)
            if (ParentOf(c) != 0)
                linked << c;
        if (linked.isEmpty())
            return;
        const QString code = cases_.Pick(linked);
        QString error;
        const bool ok = HotelSplit(db_, {code}, QStringLiteral("Hotel"), &error);
        Note(QStringLiteral("split %1").arg(code), ok);
    }

    // How a settlement is paid: in cash exactly, or over or under what is due, signed for
    // (签单), partly by 代金券, or by the member card, each for any amount, beyond what is due
    // now and then. What it gives back is then bounded by the deposits alone.
    QString Pay(clsHotel &work)
    {
        work.SKMode = QStringLiteral("现金");
        const double due = work.SSMoney();
        work.BKZFMoney = std::max(0.0, due);
        const int roll = cases_.Int(0, 5);
        const auto some = [&] { return double(cases_.Int(0, std::max(0, int(work.TotalPrice)) + 60)); };
        switch (roll) {
        case 1:
            work.BKZFMoney = std::max(0.0, due + cases_.Int(-20, 50));
            return QStringLiteral(" paid %1").arg(work.BKZFMoney);
        case 2:
            work.QDMoney = some();
            work.QDMan = QStringLiteral("Admin");
            break;
        case 3:
            work.DJQMoney = some();
            break;
        case 4:
            work.SKMode = QStringLiteral("储值卡扣除");
            work.CustomerCode = QStringLiteral("88001");
            break;
        default:
            return QString();
        }
        work.BKZFMoney = std::max(0.0, work.SSMoney());
        return QStringLiteral(" 签单 %1 代金券 %2 by %3 card %4").arg(work.QDMoney).arg(work.DJQMoney).arg(work.SKMode, Scalar(db_, "Select TotalJE From Member Where Code='88001'").toString());
    }

    bool Settle(const QString &code, bool plain = false)
    {
        clsHotel board = Place(db_, code);
        clsHotel work = board;
        SettlePrep prep;
        QString error;
        if (!PrepareSettle(db_, work, 27, gRun().OperatorName, prep, &error)) {
            Note(QStringLiteral("settle %1 (%2)").arg(code, error), false);
            return false;
        }
        // Now and then a member's discount on the lines, as a card brings it.
        const double agio = cases_.Chance(0.3) ? cases_.Pick(QList<double>{0.95, 0.88, 0.8}) : 1.0;
        if (agio < 1)
            SettleLinesAgio(db_, prep, work, board, agio);
        work.SKMode = QStringLiteral("现金");
        work.BKZFMoney = std::max(0.0, work.SSMoney());
        const QString paid = plain ? QString() : Pay(work);
        const bool ok = SettleHotel(db_, work, board, prep, gRun().OperatorName, &error);
        Note(QStringLiteral("settle %1 at %2 agio %3%4 (%5)").arg(code, Money::Text(work.TotalPrice)).arg(agio).arg(paid, error),
             ok);
        if (ok)
            payments_ << work.BillCode;
        return ok;
    }

    void SettleAgain()
    {
        if (payments_.isEmpty())
            return;
        const QString code = cases_.Pick(payments_);
        RecordsetPtr rs = db_.OpenRecordsetParams(
            QStringLiteral("Select * From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0"), {code});
        if (!rs || rs->Eof())
            return;
        clsHotel board;
        board.Serial(true, *rs);
        clsHotel work = board;
        work.FlagF = 3;
        SettlePrep prep;
        QString error;
        if (!PrepareSettle(db_, work, 27, gRun().OperatorName, prep, &error) || !prep.TotalEditable) {
            Note(QStringLiteral("settle %1 again (%2)").arg(code, error), false);
            return;
        }
        // Done again at another total now and then, below the deposits included.
        const bool retotalled = cases_.Chance(0.5);
        if (retotalled)
            work.TotalPrice = std::max(0.0, work.TotalPrice + cases_.Int(-60, 40));
        work.QDMoney = work.DJQMoney = 0;
        work.QDMan.clear();
        const QString paid = Pay(work);
        const bool ok = SettleHotel(db_, work, board, prep, gRun().OperatorName, &error);
        Note(QStringLiteral("settle %1 again at %2%3 (%4)").arg(code, Money::Text(work.TotalPrice), paid, error), ok);
        if (ok && retotalled)
            retotalled_ << work.BillCode;
    }

    void TakeAway()
    {
        RecordingMsgService msgs;
        ModeWindow m;
        if (!m.Open(StoredPlace(db_, QStringLiteral("301"), 0), 1180))
            return;
        QStringList what;
        const int n = cases_.Int(1, 3);
        int back = 0;
        for (int i = 0; i < n; ++i) {
            const Item &it = cases_.Pick(kItems);
            const int amount = cases_.Chance(0.25) ? -cases_.Int(1, 2) : cases_.Int(1, 3);
            back += amount < 0 ? 1 : 0;
            m.w->LineEntry()->Lines().InsertMtl(ItemLine(it, amount), true);
            what << QString::fromUtf8(it.name) + QStringLiteral(" x") + QString::number(amount);
        }
        m.SetField(QStringLiteral("BKZFMoney"), QStringLiteral("500"));
        msgs.AnswerInput(QStringLiteral("拿错"));
        const int returns = LogRows(QStringLiteral("退单"));
        const bool ok = Ok(m);
        Note(QStringLiteral("快餐外卖 ") + what.join(QLatin1Char(',')), ok);
        const int got = LogRows(QStringLiteral("退单")) - returns;
        if (got != (ok ? back : 0))
            QTest::qFail(cases_.Where(QStringLiteral("a take-away logged %1 returns of %2 stored").arg(got).arg(ok ? back : 0))
                             .constData(),
                         __FILE__, __LINE__);
        if (ok)
            accepted[0] += back;
    }

    bool Fail(const QString &what)
    {
        QTest::qFail(cases_.Where(what).constData(), __FILE__, __LINE__);
        return false;
    }

    // The invariants, over every bill and settlement stored.
    bool Check()
    {
        if (QTest::currentTestFailed())
            return false;
        // Per bill and goods: no more returned than sold, for no more money; the bill's total
        // is its lines' and never below 0.
        const QVariantList bills{firstBill_};
        RecordsetPtr rs = db_.OpenRecordsetParams(
            QStringLiteral("Select L.BillCode, L.CLCode, Sum(L.Amount), Sum(L.SumP) From Hotel_XFMX L "
                           "Inner Join Hotel_BKKD B On B.BillCode=L.BillCode Where B.ID>? Group By L.BillCode, L.CLCode"),
            bills);
        if (!rs)
            return Fail(QStringLiteral("lines not read"));
        QHash<QString, qint64> lines;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString bill = rs->Fields(0).Text();
            const double amount = Vb::Val(rs->Fields(2).Text());
            const qint64 money = Money::Units(rs->Fields(3).Value());
            if (amount < -1e-9 || money < 0)
                return Fail(QStringLiteral("bill %1 returned more %2 than it sold: %3 for %4")
                                .arg(bill, rs->Fields(1).Text(), Vb::NumToText(amount), Money::Text(Money::FromUnits(money))));
            lines[bill] += money;
        }
        rs = db_.OpenRecordsetParams(QStringLiteral("Select BillCode, TotalPrice From Hotel_BKKD Where ID>?"), bills);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString bill = rs->Fields(0).Text();
            const qint64 total = Money::Units(rs->Fields(1).Value());
            if (total < 0 || total != lines.value(bill))
                return Fail(QStringLiteral("bill %1 comes to %2, its lines to %3")
                                .arg(bill, Money::Text(Money::FromUnits(total)), Money::Text(Money::FromUnits(lines.value(bill)))));
        }
        // Per bill and goods, what is kept is charged at least at the lowest prices the bill
        // charged for any of its units: no return gave back more than its units were charged.
        rs = db_.OpenRecordsetParams(QStringLiteral("Select L.BillCode, L.CLCode, L.Amount, L.SumP From Hotel_XFMX L "
                                                    "Inner Join Hotel_BKKD B On B.BillCode=L.BillCode Where B.ID>?"),
                                     bills);
        QHash<QString, QList<std::pair<double, double>>> byGoods;  // quantity and money of each line
        for (; rs && !rs->Eof(); rs->MoveNext())
            byGoods[rs->Fields(0).Text() + QLatin1Char(' ') + rs->Fields(1).Text()].append(
                {Vb::Val(rs->Fields(2).Text()), Money::Round(rs->Fields(3).Value())});
        for (auto it = byGoods.cbegin(); it != byGoods.cend(); ++it) {
            double kept = 0, money = 0;
            QList<std::pair<double, double>> sold;  // price per unit and quantity
            for (const auto &[amount, sum] : it.value()) {
                kept += amount;
                money += sum;
                if (amount > 1e-9)
                    sold.append({sum / amount, amount});
            }
            std::sort(sold.begin(), sold.end());
            double least = 0;
            for (const auto &[price, amount] : sold) {
                const double take = std::min(amount, std::max(0.0, kept));
                least += take * price;
                kept -= take;
            }
            if (money < least - 0.011)
                return Fail(QStringLiteral("bill and goods %1 keep %2 for units charged at least %3")
                                .arg(it.key(), Money::Text(money), Money::Text(least)));
        }
        if (const int below = Scalar(db_, "Select Count(*) From Member Where Code='88001' And TotalJE<0").toInt(); below > 0)
            return Fail(QStringLiteral("the member card below 0: %1").arg(Scalar(db_, "Select TotalJE From Member Where Code='88001'").toString()));
        // No bill gives back more deposit than it took.
        rs = db_.OpenRecordsetParams(QStringLiteral("Select B.BillCode, Sum(Y.TotalPrice) From Hotel_YJGL Y "
                                                    "Inner Join Hotel_BKKD B On B.BillCode=Y.RelBillCode Where B.ID>? "
                                                    "Group By B.BillCode"),
                                     bills);
        for (; rs && !rs->Eof(); rs->MoveNext())
            if (Money::Units(rs->Fields(1).Value()) < 0)
                return Fail(QStringLiteral("bill %1 gave back %2 of deposit more than it took")
                                .arg(rs->Fields(0).Text(), Money::Text(-Money::Round(rs->Fields(1).Value()))));
        // No line is sold at a price below 0: a price comes down to a gift at most.
        if (const int below = Scalar(db_, "Select Count(*) From Hotel_XFMX L Inner Join Hotel_BKKD B On B.BillCode=L.BillCode "
                                          "Where B.ID>? And L.CJPrice<0", bills).toInt();
            below > 0)
            return Fail(QStringLiteral("%1 lines stored at a price below 0").arg(below));
        // A line charges its quantity at its price: a gift nothing, a return below 0.
        rs = db_.OpenRecordsetParams(QStringLiteral("Select L.ID, L.Amount, L.Price, L.SumP, L.Agio, L.CJPrice From Hotel_XFMX L "
                                                    "Inner Join Hotel_BKKD B On B.BillCode=L.BillCode Where B.ID>? And L.IsRoom=0"),
                                     bills);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const double amount = Vb::Val(rs->Fields(1).Text());
            const qint64 sum = Money::Units(rs->Fields(3).Value());
            const bool free = Vb::Val(rs->Fields(4).Text()) == 0 || Money::Units(rs->Fields(5).Value()) == 0;
            const qint64 want = free ? 0 : Money::Units(amount * Vb::Val(rs->Fields(2).Text()));
            if (sum != want || (amount < 0 && sum > 0))
                return Fail(QStringLiteral("line %1 stored at %2 for %3").arg(rs->Fields(0).Text(), Money::Text(Money::FromUnits(sum)),
                                                                             Money::Text(Money::FromUnits(want))));
        }
        // A settlement's 应收 is its bills' lines; it gives back no more than their deposits.
        rs = db_.OpenRecordsetParams(QStringLiteral(
            "Select S.BillCode, S.TotalPrice, S.SSMoney, "
            "(Select Sum(L.SumP) From Hotel_XFMX L Inner Join Hotel_BKKD B On B.BillCode=L.BillCode "
            " Where B.RelBillCode=S.BillCode Or B.BillCode=S.BillCode), "
            "(Select Coalesce(Sum(Y.TotalPrice),0) From Hotel_YJGL Y Inner Join Hotel_BKKD B On B.BillCode=Y.RelBillCode "
            " Where (B.RelBillCode=S.BillCode Or B.BillCode=S.BillCode) And Y.TotalPrice>0) "
            "From Hotel_SFB S Where S.ID>? And Coalesce(S.VoidFlag,0)=0 And S.JSState='已结账'"), {firstPayment_});
        if (!rs)
            return Fail(QStringLiteral("settlements not read"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString code = rs->Fields(0).Text();
            const qint64 due = Money::Units(rs->Fields(1).Value()), sum = Money::Units(rs->Fields(3).Value());
            const qint64 back = -Money::Units(rs->Fields(2).Value()), paidIn = Money::Units(rs->Fields(4).Value());
            if (due != sum && !retotalled_.contains(code))
                return Fail(QStringLiteral("settlement %1 due %2, its lines %3")
                                .arg(code, Money::Text(Money::FromUnits(due)), Money::Text(Money::FromUnits(sum))));
            if (back > 0 && back > paidIn)
                return Fail(QStringLiteral("settlement %1 gives back %2 of %3 paid in")
                                .arg(code, Money::Text(Money::FromUnits(back)), Money::Text(Money::FromUnits(paidIn))));
        }
        return !QTest::currentTestFailed();
    }
};

class TestFrontdeskCases : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Random sequences of the front-desk commands keep every bill's rules (above).
    void commandsKeepTheBills_data() { TestDb::AddKinds(); }
    void commandsKeepTheBills()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        gParmSet().MoneyLen = 2;
        gRun().DftCK = QStringLiteral("前台仓");
        const int cashier = RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲"));
        const int trusted = RightsFixture::LoginShippedCashier(db, QStringLiteral("收银乙"));
        QVERIFY(cashier > 0 && trusted > 0);
        // 宾客结账's node of the rights tree: the cashier's row of it with its change allowed.
        const int node = Scalar(db, "Select Min(ID) From Sys_Roles Where Code=?", {QString::number(kRightSettle)}).toInt();
        QString settle = RightsFixture::PermOf(db, trusted, node);
        QVERIFY2(node > 0 && settle.size() >= int(RightOp::Change), qPrintable(settle));
        settle[int(RightOp::Change) - 1] = QLatin1Char('A');
        RightsFixture::AddPerm(db, trusted, node, settle);
        RightsFixture::Login(trusted, QStringLiteral("收银乙"));
        QVERIFY(!IsGiveawayDenied());
        RightsFixture::Login(cashier, QStringLiteral("收银甲"));
        QVERIFY(IsGiveawayDenied());
        // The member card some settlements are paid by, its balance enough for a few.
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (8801, '88001', '会员卡', 3000, '可用')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (8801, 8801, 3000, 0)"));
        // A window's command costs most of a step: a hundred or so cases an engine in a run.
        SeededCases cases(kind == 0 ? 120 : 100);
        Play play(db, cases,
                  {{2, QStringLiteral("Admin"), "manager"}, {cashier, QStringLiteral("收银甲"), "cashier"},
                   {trusted, QStringLiteral("收银乙"), "cashier with the right"}});
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            play.BeginCase();
            const int steps = cases.Int(2, 6);
            for (int s = 0; s < steps; ++s)
                if (!play.Step())
                    return;
            if (!play.SettleAll())
                return;
        }
        qInfo("%d cases (seed %llu): %d returns and %d gifts stored, %d by the cashier with the right", cases.Count(),
              cases.Seed(), play.accepted[0], play.accepted[1],
              Scalar(db, "Select Count(*) From Sys_Log Where Action In ('退单','赠单') And LoginUserName=?",
                     {QStringLiteral("收银乙")})
                  .toInt());
        // The cases reached what they check.
        if (cases.Count() >= 50)
            QVERIFY2(play.accepted[0] > 0 && play.accepted[1] > 0, cases.Where(QStringLiteral("no return or gift stored")).constData());
    }
};

SPADESK_TEST_MAIN(TestFrontdeskCases)
}  // namespace tst_frontdeskcases
#include "tst_frontdeskcases.moc"

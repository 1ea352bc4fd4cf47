#include "mdlSettle.h"

#include "Clock.h"
#include "DbAdo.h"
#include "Money.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "clsPayKinds.h"
#include "clsRate.h"
#include "mdlDataBase.h"
#include "mdlHotel.h"
#include "mdlHotelReturns.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlMember.h"
#include "mdlShift.h"
#include "mdlOrderTotals.h"
#include "OrderBatch.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace
{
const QString kOnAccount = QStringLiteral("挂账");
const QString kSettled = QStringLiteral("已结账");

std::function<void(const char *)> &Hook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

void Step(const char *name)
{
    if (Hook())
        Hook()(name);
}

bool LoadRows(DbAdo &db, const QString &sql, const QVariantList &params, QList<clsHotelPtr> &out, QString *why)
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    if (!rs) {
        *why = db.LastError();
        return false;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        auto h = std::make_shared<clsHotel>();
        h->Serial(true, *rs);
        out << h;
    }
    return true;
}

// What the guest consumed as the settlement charges it: the one amount the window's header
// shows too (after line and bill discounts), not the list price before them.
QString ConsumedCaption(double charged) { return QStringLiteral("消费金额：") + Vb::NumToText(Money::Round(charged)); }

// The place tables of the account set: a settlement frees its places in whichever holds them.
QList<SqlName> PlaceTables(DbAdo &db)
{
    static QHash<QString, QList<SqlName>> cache;
    const QString key = db.DataSource() + QLatin1Char('|') + db.DatabaseName();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QList<SqlName> tables{SqlName::Known("Hotel")};
    for (const SqlName &t : {SqlName::Known("YL_Hotel"), SqlName::Known("ZQ_Table"), SqlName::Known("YL_SP")})
        if (db.TableExists(t.text()))
            tables << t;
    cache.insert(key, tables);
    return tables;
}
}

// The columns of the payment table, read once per account set.
static QStringList PaymentColumns(DbAdo &db)
{
    static QHash<QString, QStringList> cache;
    const QString key = db.DataSource() + QLatin1Char('|') + db.DatabaseName();
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, db.TableColumns(QStringLiteral("Hotel_SFB")));
    return *it;
}

void SetSettleStepHook(std::function<void(const char *)> hook) { Hook() = std::move(hook); }

QString DepositsMode(DbAdo &db, const QList<clsHotelPtr> &bills)
{
    if (bills.isEmpty())
        return QString();
    QVariantList codes;
    for (const clsHotelPtr &b : bills)
        codes << b->BillCode;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Distinct Coalesce(SKMode,'') From Hotel_YJGL Where RelBillCode In ") + HotelInMarks(codes.size()), codes);
    QSet<QString> found;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString mode = Vb::CStr(rs->Fields(0).Value()).trimmed();
        found.insert(IsCashMode(mode) ? CashMode() : mode);
    }
    return found.size() == 1 ? *found.cbegin() : QString();
}

bool GivesBack(const clsHotel &work)
{
    // An empty state is settled when written.
    clsHotel settled = work;
    if (settled.JSState.isEmpty())
        settled.JSState = kSettled;
    return settled.JSState == kSettled && settled.SSMoney() < 0;
}

QString StoredPayMode(DbAdo &db, const clsHotel &work, const QList<clsHotelPtr> &bills)
{
    if (!GivesBack(work))
        return work.SKMode;
    const QString back = DepositsMode(db, bills);
    return back.isEmpty() ? CashMode() : back;
}

bool HasLineOfValue(const QList<clsMtlPtr> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](const clsMtlPtr &m) { return m && m->Amount() > 0; });
}

bool NothingToSettle(const SettlePrep &prep)
{
    return prep.DepositKnown && !HasLineOfValue(prep.Lines) && Money::Units(prep.Deposit) == 0;
}

QString NothingToSettleText() { return QStringLiteral("该账单没有任何消费，不需要结账！"); }

int SettledPlaceState() { return Vb::Val(JFOptions::Loaded().txtJF[8]) > 0 ? 3 : 0; }

bool PrepareSettle(DbAdo &db, clsHotel &work, int moduleId, const QString &billMan, SettlePrep &prep, QString *error)
{
    const QString proc = QStringLiteral("LoadOrderEx");
    prep = SettlePrep();
    // A voided settlement (or its reversal) is history: settling it again would pay it twice.
    if (work.JSState == QStringLiteral("已作废"))
        return HotelFail(proc, QStringLiteral("结账单[") + work.BillCode + QStringLiteral("]已经删除作废，不能再结账！"), error);
    if (work.JSState.isEmpty())
        work.FlagF = 0;
    else if (work.JSState == kSettled)
        work.FlagF = 3;
    QString why;
    if (work.JSState != kOnAccount && work.FlagF != 3) {
        const int mainId = work.ParentID != 0 ? work.ParentID : work.ID;
        // The place's own list: a hand tag's ID may also be a room's.
        const QString view = PlaceViewOf(db, work);
        const QString main = QStringLiteral("Select * From ") + view + QStringLiteral(" Where State=1 And ID=? Order By ObjID, OrderNo");
        const QString kids =
            QStringLiteral("Select * From ") + view + QStringLiteral(" Where State=1 And ParentID=? And ID<>? Order By ObjID, OrderNo");
        if (!CalcHotels(db, work, true, error))
            return false;
        if (moduleId == 21 || moduleId == 22 || moduleId == 24 || moduleId == 29) {
            if (work.TotalPrice > work.MinConsume) {
                if (!DelMinConsumeLine(db, work))
                    return HotelFailDb(proc, db, error);
            } else if (work.TotalPrice < work.MinConsume) {
                if (!AddMinConsumeLine(db, work, billMan, error) || !CalcHotels(db, work, true, error))
                    return false;
            }
        }
        // The bills are listed with the totals just computed, not those they had before.
        if (!LoadRows(db, main, {mainId}, prep.Bills, &why))
            return HotelFail(proc, why, error);
        int parent = mainId;
        if (prep.Bills.isEmpty()) {
            parent = work.ID;
            if (!LoadRows(db, main, {work.ID}, prep.Bills, &why))
                return HotelFail(proc, why, error);
        }
        if (!LoadRows(db, kids, {parent, parent}, prep.Bills, &why))
            return HotelFail(proc, why, error);
        // The deposits as the window shows them; the settlement reads them again when it saves.
        prep.Deposit = 0;
        for (const clsHotelPtr &b : prep.Bills)
            prep.Deposit += b->YJMoney;
        prep.DepositKnown = true;
        prep.Caption = ConsumedCaption(work.TotalPrice);
    } else {
        prep.AllowOnAccount = false;
        if (!LoadRows(db, QStringLiteral("Select * From Hotel_BKKD Where RelBillCode=? Order By ID"), {work.BillCode},
                      prep.Bills, &why))
            return HotelFail(proc, why, error);
        prep.Caption = QStringLiteral("结账单号：") + work.BillCode;
        if (work.JSState == kOnAccount) {
            // What is paid now is what was put on account, not the whole bill again.
            work.TotalPrice = work.GZMoney;
            work.TotalSumHK = work.GZMoney;
            work.YJMoney = work.QDMoney = work.DJQMoney = work.GZMoney = 0;
        }
        work.JSState.clear();
    }
    for (const clsHotelPtr &b : prep.Bills) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From v_HotelXF Where BillCode=? Order By OrderNo, ID"),
                                                 {b->BillCode});
        if (!rs)
            return HotelFailDb(proc, db, error);
        for (; !rs->Eof(); rs->MoveNext()) {
            clsMtlPtr m = clsMtl::New();
            m->Serial(true, *rs);
            m->IsSaved = true;
            prep.Lines << m;
            prep.Stored.insert(m->ID, {std::make_shared<clsMtl>(*m), Vb::Val(rs->Fields(QStringLiteral("SumP")).Text())});
        }
    }
    if (work.FlagF == 3) {
        prep.TotalEditable = true;
    } else {
        bool ok = false;
        work.ID = GetNewID(db, QStringLiteral("Hotel_SFB"), QString(), &ok);
        work.BillCode = NewFrontDeskCode(db, QStringLiteral("Hotel_SFB"), QStringLiteral("JZ"));
        if (!ok || work.BillCode.isEmpty())
            return HotelFailDb(proc, db, error);
    }
    return true;
}

bool SettleLinesAgio(DbAdo &db, SettlePrep &prep, clsHotel &work, const clsHotel &board, double agio)
{
    if (!board.JSState.isEmpty() || work.FlagF == 3)
        return false;
    QMap<QString, double> sums;
    for (clsMtlPtr &m : prep.Lines) {
        const auto stored = prep.Stored.constFind(m->ID);
        if (stored == prep.Stored.constEnd())
            continue;
        const clsMtl &was = *stored->Line;
        // An exact copy: the line keeps its consumption time and the rest of what it stored.
        clsMtlPtr line = std::make_shared<clsMtl>(was);
        line->IsSaved = true;
        // A line given away or returned keeps its figures; so does one already cheaper.
        const bool takes = was.TDFlag == 0 && was.Agio() != 0 && agio < was.Agio() && TakesBillAgio(*line, true, &db);
        if (takes) {
            UpdateMtlAgio(*line, agio, QString());
            line->IsSaved = false;
        }
        m = line;
        sums[m->BillCode] += m->IsSaved ? stored->SumP : m->SumP();
    }
    // As the settlement adds them up: each bill to the money decimals, then the bills together.
    qint64 total = 0;
    for (const clsHotelPtr &b : prep.Bills) {
        const qint64 units = Money::Units(sums.value(b->BillCode));
        b->TotalPrice = Money::FromUnits(units);
        total += units;
    }
    work.TotalPrice = Money::FromUnits(total);
    prep.Caption = ConsumedCaption(work.TotalPrice);
    return true;
}

namespace
{
// One settlement being written: what it was asked for and what its steps hand on.
struct Settlement
{
    DbAdo &db;
    clsHotel &work;
    const clsHotel &board;
    const SettlePrep &prep;
    const QString &billMan;
    const QString &debtor;
    QString *error;
    bool *stale;

    bool wasOpen = false;          // the bills were still being consumed
    bool payingOnAccount = false;  // what an earlier settlement put on account is paid now
    bool returned = false;         // the board's bill is returned, its lines removed
    QString now{};
    QStringList bills{};
    QVariantList billParams{};
    QString inBills{};             // "(?,?,...)" for bills
    double cardPart = 0;
    QString oldMember{};           // a settlement done again: its member and what its card paid,
    double oldCard = 0;            // its payment mode and the money it took (given back: negative)
    QString oldMode{};
    double oldPaid = 0;
    double newPaid = 0;            // the money the new payment row takes (given back: negative)
    qint64 paidIn = 0;             // the deposits the guest paid in on the bills, in money units
    qint64 refunded = 0;           // the deposit given back by a refund row, in money units
    QMap<QString, std::pair<qint64, qint64>> sums{};  // each bill's money units as settled and at list price

    bool Fail(const QString &text) const { return HotelFail(QStringLiteral("SavePropEx"), text, error); }
    bool FailDb() const { return HotelFailDb(QStringLiteral("SavePropEx"), db, error); }
    // Another till changed the bills since the window listed them: it lists them again.
    bool Changed(const QString &text) const
    {
        if (stale)
            *stale = true;
        return Fail(text);
    }
};

// What is checked and decided before anything is written.
bool BeginSettlement(Settlement &s)
{
    if (s.stale)
        *s.stale = false;
    clsHotel &work = s.work;
    if (work.BillCode.isEmpty() || s.prep.Bills.isEmpty())
        return s.Fail(QStringLiteral("没有可结账的账单！"));
    if (work.JSState == kOnAccount && work.GZMoney <= 0)
        return s.Fail(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"));
    s.wasOpen = s.board.JSState.isEmpty();
    // Nothing consumed and nothing paid in: no payment row, no count among the payments.
    if (s.wasOpen && NothingToSettle(s.prep)) {
        if (s.error)
            *s.error = NothingToSettleText();
        return false;
    }
    s.payingOnAccount = s.board.JSState == kOnAccount;
    s.now = Vb::DateText(Clock::Now());
    for (const clsHotelPtr &b : s.prep.Bills) {
        s.bills << b->BillCode;
        s.billParams << b->BillCode;
    }
    s.inBills = HotelInMarks(s.bills.size());
    if (work.JSState.isEmpty() || s.payingOnAccount)
        work.JSState = kSettled;
    s.returned = work.JSState == QStringLiteral("退单");
    s.cardPart = CardPart(work);
    // The payment and any deposit it gives back belong to this till.
    work.OutDepartMent = TillDepartment(work.OutDepartMent);
    return true;
}

// The guest bills still being consumed become this settlement's; the deposits are read
// again, now that the bills are claimed: one taken at another till since the window opened
// changes what the guest owes, so the cashier sees it first.
bool ClaimOpenBills(Settlement &s)
{
    const clsHotel &work = s.work;
    QVariantList p{work.CustomerCode.isEmpty() ? QVariant() : QVariant(work.CustomerCode),
                   work.Customer.isEmpty() ? QVariant() : QVariant(work.Customer), work.BillCode, s.now, work.JSState};
    p << s.billParams;
    if (!s.db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set RZState='已经离店', CustomerCode=?, Customer=?, "
                                              "RelBillCode=?, EndDate=?, JSState=? Where RZState='正在消费' And BillCode In ") +
                                   s.inBills,
                               p))
        return s.FailDb();
    if (s.db.RowsAffected() != s.bills.size())
        return s.Changed(QStringLiteral("该账单已被其他收银台结账或更改，请刷新后再试！"));
    if (!s.prep.DepositKnown)
        return true;
    RecordsetPtr dep = s.db.OpenRecordsetParams(
        QStringLiteral("Select Coalesce(Sum(YJMoney),0) From Hotel_BKKD Where BillCode In ") + s.inBills, s.billParams);
    if (!dep || dep->Eof())
        return s.FailDb();
    const double deposit = Money::Round(dep->Fields(0).Value());
    if (!Money::Same(deposit, s.prep.Deposit))
        return s.Changed(QStringLiteral("押金已变化（现为") + Vb::NumToText(deposit) + QStringLiteral("，打开结账窗口时为") +
                         Vb::NumToText(Money::Round(s.prep.Deposit)) +
                         QStringLiteral("），可能其他收银台刚收取或退还了押金，本次没有结账。窗口已重新读取该账单，请核对后再结账！"));
    return true;
}

// What another till did to the settled payment that this one could not claim: did it again
// (naming its cashier), voided it, or changed it otherwise; the cashier is told which.
QString WhyPaymentNotClaimed(const Settlement &s)
{
    const QString payment = QStringLiteral("结账单[") + s.work.BillCode + QStringLiteral("]");
    const QString none = QStringLiteral("，本次没有结账，请刷新后再试！");
    RecordsetPtr again = s.db.OpenRecordsetParams(
        QStringLiteral("Select BillMan From Hotel_SFB Where BillCode=? And ID<>? And Coalesce(VoidFlag,0)=0 Order By ID Desc"),
        {s.work.BillCode, s.board.ID});
    if (again && !again->Eof()) {
        const QString by = again->Fields(0).Text().trimmed();
        return QStringLiteral("该") + payment + QStringLiteral("已被其他收银台") +
               (by.isEmpty() ? QString() : QStringLiteral("（") + by + QStringLiteral("）")) +
               QStringLiteral("重新结账") + none;
    }
    RecordsetPtr rs = s.db.OpenRecordsetParams(QStringLiteral("Select VoidFlag From Hotel_SFB Where ID=?"), {s.board.ID});
    if (rs && !rs->Eof() && Vb::CInt(rs->Fields(0).Value()) != 0)
        return QStringLiteral("该") + payment + QStringLiteral("已被其他收银台删除作废") + none;
    return QStringLiteral("该") + payment + QStringLiteral("已被其他收银台更改或删除") + none;
}

// A settled bill done again keeps what its first settlement took in the shift that took it:
// the first payment row stays as its till wrote it (operator, time, department, money), kept
// under a code of its own and marked voided, and is reversed by a row of this till, now; the
// new payment takes the settlement's code. This till's shift so books only the difference.
// What its card paid goes back to the card, which then pays its part of the new settlement
// like any other.
bool ClaimSettledPayment(Settlement &s)
{
    const QString kept = NewFrontDeskCode(s.db, QStringLiteral("Hotel_SFB"), QStringLiteral("JZ"));
    if (kept.isEmpty())
        return s.FailDb();
    // The claim: the payment row this window loaded, by its ID, still under its code and not
    // voided. A payment voided meanwhile, or done again at another till (its row kept voided
    // and a new one under the code), is never replaced.
    if (!s.db.ExecuteSqlParams(QStringLiteral("Update Hotel_SFB Set BillCode=?, VoidFlag=1 Where ID=? And BillCode=? "
                                              "And Coalesce(VoidFlag,0)=0"),
                               {kept, s.board.ID, s.work.BillCode}))
        return s.FailDb();
    if (s.db.RowsAffected() < 1)
        return s.Fail(WhyPaymentNotClaimed(s));
    QVariantMap old;
    if (!ReversePaymentRow(s.db, kept, s.billMan, Vb::CDate(s.now), &old, s.error))
        return false;
    s.oldMember = old.value(QStringLiteral("customercode")).toString();
    s.oldMode = old.value(QStringLiteral("skmode")).toString();
    s.oldPaid = Money::Round(old.value(QStringLiteral("ssmoney")));
    if (PaidByCard(s.oldMode))
        s.oldCard = Money::Round(old.value(QStringLiteral("czkmoney")));
    if (s.oldCard > 0 && !s.oldMember.isEmpty() &&
        !s.db.ExecuteSqlParams(QStringLiteral("Update Member Set TotalJE=TotalJE+?, TotalXFCZK=Coalesce(TotalXFCZK,0)-? "
                                              "Where Code=?"),
                               {s.oldCard, s.oldCard, s.oldMember}))
        return s.FailDb();
    return true;
}

// What another till did to the debt that this one could not claim: voided its settlement,
// paid it, or changed it otherwise; the cashier is told which.
QString WhyDebtNotClaimed(const Settlement &s)
{
    const QString debt = QStringLiteral("挂账单[") + s.board.BillCode + QStringLiteral("]");
    RecordsetPtr rs = s.db.OpenRecordsetParams(
        QStringLiteral("Select VoidFlag, JSState, GZPayCode From Hotel_SFB Where BillCode=?"), {s.board.BillCode});
    if (!rs || rs->Eof())
        return QStringLiteral("该") + debt + QStringLiteral("已被其他收银台删除，本次没有结账，请刷新后再试！");
    if (Vb::CInt(rs->Fields(0).Value()) != 0 || rs->Fields(1).Text() == QStringLiteral("已作废"))
        return QStringLiteral("该") + debt +
               QStringLiteral("的结账已被其他收银台删除作废，不再欠款，本次没有结账，请刷新后再试！");
    if (!rs->Fields(2).Text().isEmpty())
        return QStringLiteral("该") + debt + QStringLiteral("已被其他收银台结账（收款单号") + rs->Fields(2).Text() +
               QStringLiteral("），本次没有结账，请刷新后再试！");
    return QStringLiteral("该") + debt + QStringLiteral("已被其他收银台更改，本次没有结账，请刷新后再试！");
}

// The first write, a conditional update: the guest bills still being consumed, the payment
// still on account, or the settled payment not voided meanwhile.
bool ClaimBill(Settlement &s)
{
    if (s.wasOpen)
        return ClaimOpenBills(s);
    if (!s.payingOnAccount)
        return ClaimSettledPayment(s);
    // The debt is claimed by naming its receipt; the row that put it on account keeps its
    // state, mode and money, so that the shift that wrote it reads the same ever after.
    if (!s.db.ExecuteSqlParams(QStringLiteral("Update Hotel_SFB Set GZPayCode=? Where BillCode=? And JSState='挂账' "
                                              "And Coalesce(GZPayCode,'')='' And Coalesce(VoidFlag,0)=0"),
                               {s.work.BillCode, s.board.BillCode}))
        return s.FailDb();
    if (s.db.RowsAffected() < 1)
        return s.Fail(WhyDebtNotClaimed(s));
    return true;
}

// The lines as settled: edited ones take the values shown, all stop charging. Each bill's
// totals are the sums of its lines as settled; together they are what is paid, or another
// till added to the bills meanwhile. A returned bill's lines go.
bool PriceLines(Settlement &s)
{
    // Lines edited in the settle window take back no more than the bills hold either.
    HeldByGoods held;
    if (!ReadHeldGoods(s.db, s.bills, held))
        return s.FailDb();
    for (const clsMtlPtr &m : s.prep.Lines) {
        if (m->IsSaved)
            continue;
        if (!s.db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, "
                                                  "Price=?, SumP=? Where ID=? And BillCode=?"),
                                   {m->Amount(), m->Agio(), m->OriginPrice(), m->CJPrice(), m->Price(), m->SumP(), m->ID,
                                    m->BillCode}))
            return s.FailDb();
    }
    if (!s.db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode In ") + s.inBills, s.billParams))
        return s.FailDb();
    HeldByGoods settled;
    if (!ReadHeldGoods(s.db, s.bills, settled))
        return s.FailDb();
    if (const QString why = ReturnBeyondBill(held, settled); !why.isEmpty()) {
        if (s.error)
            *s.error = why;
        return false;
    }
    RecordsetPtr rs = s.db.OpenRecordsetParams(
        QStringLiteral("Select BillCode, Sum(SumP), Sum(Amount*OriginPrice) From Hotel_XFMX Where BillCode In ") + s.inBills +
            QStringLiteral(" Group By BillCode"),
        s.billParams);
    if (!rs)
        return s.FailDb();
    qint64 total = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint64 p = Money::Units(rs->Fields(1).Value());
        s.sums[rs->Fields(0).Text()] = {p, Money::Units(rs->Fields(2).Value())};
        total += p;
    }
    if (total != Money::Units(s.work.TotalPrice))
        return s.Changed(QStringLiteral("账单消费已变化（") + Vb::NumToText(Money::FromUnits(total)) +
                         QStringLiteral("），可能其他收银台刚增加了消费，本次没有结账。窗口已重新读取该账单，请核对后再结账！"));
    if (s.returned) {
        if (!s.db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {s.board.BillCode}))
            return s.FailDb();
        s.sums.remove(s.board.BillCode);
    }
    return true;
}

// Goods whose quantity the window changed, and those of a returned bill, move stock.
bool WriteStock(Settlement &s)
{
    HotelStockMoves moved;
    for (const clsMtlPtr &m : s.prep.Lines)
        if (!m->IsSaved || (s.returned && m->BillCode == s.board.BillCode))
            moved.Add(*m);
    return moved.Recount(s.db) || s.FailDb();
}

bool WriteBillTotals(Settlement &s)
{
    for (const QString &code : s.bills) {
        const auto sum = s.sums.value(code, {0, 0});
        if (!s.db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set TotalPrice=?, TotalSumHK=? Where BillCode=?"),
                                   {Money::FromUnits(sum.first), Money::FromUnits(sum.second), code}))
            return s.FailDb();
    }
    return true;
}

// What the guest paid in on the bills, read once they are claimed: the most the settlement
// may give back.
bool ReadPaidIn(Settlement &s)
{
    RecordsetPtr rs = s.db.OpenRecordsetParams(
        QStringLiteral("Select Coalesce(Sum(YJMoney),0) From Hotel_BKKD Where BillCode In ") + s.inBills, s.billParams);
    if (!rs || rs->Eof())
        return s.FailDb();
    s.paidIn = Money::Units(rs->Fields(0).Value());
    return true;
}

// A settlement gives a guest back no more than he paid in: a bill that comes to less than
// its deposits gives back the difference, one below 0 (or paid by more than it comes to)
// never pays the till's money out.
bool KeepMoneyBack(Settlement &s)
{
    if (s.payingOnAccount)
        return true;
    const qint64 back = s.refunded + std::max<qint64>(0, -Money::Units(s.work.SSMoney()));
    const QString why = MoneyBackBeyondPaid(back, s.paidIn);
    if (why.isEmpty())
        return true;
    if (s.error)
        *s.error = why;
    return false;
}

// A deposit returned to the guest is a refund row, so the handover does not count it as cash
// kept; the card pays exactly its part, only while the balance covers it.
bool TakePayments(Settlement &s)
{
    clsHotel &work = s.work;
    if (work.mbTYJ != 0 && work.YJMoney > 0 && !s.board.BillCode.isEmpty() && s.wasOpen) {
        HotelDeposit d;
        d.BillCode = NewFrontDeskCode(s.db, QStringLiteral("Hotel_YJGL"), QStringLiteral("TYJ"));
        d.Amount = -work.YJMoney;
        d.BillMan = s.billMan;
        d.OutDepartMent = work.OutDepartMent;
        if (d.BillCode.isEmpty())
            return s.FailDb();
        if (!HotelAddYJ(s.db, s.board.BillCode, d, nullptr, s.error, false))
            return false;
        s.refunded = Money::Units(work.YJMoney);
        work.YJMoney = -work.YJMoney;
    }
    return s.cardPart <= 0 || DebitMemberCard(s.db, work.CustomerCode, s.cardPart, s.error);
}

// The payment row, new under a code of its own: the next free one when another till stored
// the proposed code meanwhile.
bool WritePayment(Settlement &s)
{
    clsHotel &work = s.work;
    work.BillMan = s.billMan;
    work.BillDate = s.now;
    // A deposit above the bill leaves the chosen mode nothing to take: what goes back goes
    // the way the deposits came (a card deposit to the card), and from the drawer when they
    // came in cash or by several modes. The same for a settlement done again, which gives
    // back the same money as the one it replaces.
    work.SKMode = StoredPayMode(s.db, work, s.prep.Bills);
    // A signer answers for the amount he signed: a row signed for nothing names no one.
    if (Money::Units(work.QDMoney) == 0)
        work.QDMan.clear();
    QVariantMap row = work.Values(PaymentColumns(s.db));
    s.newPaid = work.SSMoney();
    row.insert(QStringLiteral("SSMoney"), s.newPaid);
    row.insert(QStringLiteral("CZKMoney"), Money::Round(s.cardPart));
    if (s.payingOnAccount) {
        // The debt's receipt: the money this till takes now. What was charged stays with
        // the settlement that put it on account, on its own date.
        row.insert(QStringLiteral("TotalPrice"), 0.0);
        row.insert(QStringLiteral("TotalSumHK"), 0.0);
    }
    if (work.JSState == kOnAccount && !s.debtor.trimmed().isEmpty())
        row.insert(QStringLiteral("Customer"), s.debtor.trimmed());
    QString code = work.BillCode;
    const auto insert = [&](QString *refused) {
        row.insert(QStringLiteral("BillCode"), code);
        return InsertNewIDRow(s.db, QStringLiteral("Hotel_SFB"), row, QString(), refused);
    };
    QString why;
    work.ID = s.wasOpen ? InsertWithCode(s.db, QStringLiteral("Hotel_SFB"), code, insert, &why) : insert(&why);
    if (work.ID == 0)
        return s.Fail(why);
    work.BillCode = code;
    return true;
}

// The settled places in whichever place table holds them, and the technicians of the
// service lines, are free again.
bool FreePlaces(Settlement &s)
{
    const int state = SettledPlaceState();
    for (const SqlName &t : PlaceTables(s.db)) {
        QVariantList p{state};
        p << s.billParams;
        if (!s.db.ExecuteSqlParams(QStringLiteral("Update ") + t.text() +
                                       QStringLiteral(" Set ParentID=0, ParentCode=NULL, BillCode=NULL, State=? "
                                                      "Where State=1 And BillCode In ") + s.inBills,
                                   p))
            return s.FailDb();
    }
    QSet<QString> idle;
    for (const clsMtlPtr &m : s.prep.Lines)
        if (m->MtlType == clsMtl::mtService && !m->CodeEx.isEmpty() && !idle.contains(m->CodeEx)) {
            idle.insert(m->CodeEx);
            if (!SetJSIdle(s.db, m->CodeEx))
                return s.FailDb();
        }
    return true;
}

// What a settlement done again books in this till's shift, told to its cashier: by payment
// mode, the money its payment takes less what the first one took (the first stays in its
// own shift).
QString AgainNote(const Settlement &s)
{
    QMap<QString, qint64> moved;
    const auto book = [&](const QString &mode, double money) {
        if (ModeTakesMoney(mode))
            moved[IsCashMode(mode) ? CashMode() : mode.trimmed()] += Money::Units(money);
    };
    book(s.oldMode, -s.oldPaid);
    book(s.work.SKMode, s.newPaid);
    QStringList parts;
    for (auto it = moved.cbegin(); it != moved.cend(); ++it)
        if (it.value() != 0)
            parts << (it.value() > 0 ? QStringLiteral("收取[") : QStringLiteral("退还[")) + it.key() + QStringLiteral("]") +
                         Money::Text(Money::FromUnits(it.value() > 0 ? it.value() : -it.value())) + QStringLiteral("元");
    const QString first = QStringLiteral("原结账收付的款项仍记在原结账的班次");
    if (parts.isEmpty())
        return QStringLiteral("重新结账完成：") + first + QStringLiteral("，本次收付款与原结账相同，本班不增减金额。");
    return QStringLiteral("重新结账完成：") + first + QStringLiteral("，本班只记差额：") + parts.join(QStringLiteral("，")) +
           QStringLiteral("。");
}

// The member's totals, and those of the member a settlement done again paid for before.
bool RecordMembers(Settlement &s)
{
    const QString &member = s.work.CustomerCode;
    if (!member.isEmpty() && !UpdateMemberTotalsByCode(QStringLiteral("jxc_iock"), member, s.db, s.error))
        return false;
    return s.oldMember.isEmpty() || s.oldMember == member ||
           UpdateMemberTotalsByCode(QStringLiteral("jxc_iock"), s.oldMember, s.db, s.error);
}
}

bool SettleHotel(DbAdo &db, clsHotel &work, const clsHotel &board, const SettlePrep &prep, const QString &billMan,
                 QString *error, const QString &debtor, bool *stale, QString *note)
{
    if (note)
        note->clear();
    Settlement s{db, work, board, prep, billMan, debtor, error, stale};
    if (!BeginSettlement(s))
        return false;
    DbTransaction tx(db);
    if (!tx.IsActive())
        return s.FailDb();
    if (!ClaimBill(s))
        return false;
    Step("claimed");
    if (s.wasOpen && !(PriceLines(s) && WriteStock(s) && WriteBillTotals(s)))
        return false;
    Step("lines");
    if (!ReadPaidIn(s) || !TakePayments(s))
        return false;
    Step("card");
    if (!KeepMoneyBack(s) || !WritePayment(s))
        return false;
    Step("payment");
    if (s.wasOpen && !FreePlaces(s))
        return false;
    Step("places");
    if (!RecordMembers(s))
        return false;
    Step("member");
    if (!tx.Commit())
        return s.FailDb();
    if (note && !s.wasOpen && !s.payingOnAccount)
        *note = AgainNote(s);
    return true;
}

#include "mdlSettle.h"

#include "Clock.h"
#include "DbAdo.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "clsPayKinds.h"
#include "clsRate.h"
#include "mdlDataBase.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"
#include "mdlMember.h"
#include "mdlOrderTotals.h"
#include "OrderBatch.h"

#include <QHash>
#include <QMap>
#include <QSet>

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

QString Marks(qsizetype n)
{
    QStringList q;
    for (qsizetype i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return QStringLiteral("(") + q.join(QLatin1Char(',')) + QStringLiteral(")");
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
        prep.Caption = QStringLiteral("消费金额：") + Vb::NumToText(work.TotalSumHK);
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
    // As the settlement adds them up: each bill to the cent, then the bills together.
    double total = 0;
    for (const clsHotelPtr &b : prep.Bills) {
        b->TotalPrice = Vb::Round(sums.value(b->BillCode), 2);
        total += b->TotalPrice;
    }
    work.TotalPrice = Vb::Round(total, 2);
    return true;
}

bool SettleHotel(DbAdo &db, clsHotel &work, const clsHotel &board, const SettlePrep &prep, const QString &billMan,
                 QString *error, const QString &debtor, bool *stale)
{
    const QString proc = QStringLiteral("SavePropEx");
    if (stale)
        *stale = false;
    const auto changed = [&](const QString &text) {
        if (stale)
            *stale = true;
        return HotelFail(proc, text, error);
    };
    if (work.BillCode.isEmpty() || prep.Bills.isEmpty())
        return HotelFail(proc, QStringLiteral("没有可结账的账单！"), error);
    if (work.JSState == kOnAccount && work.GZMoney <= 0)
        return HotelFail(proc, QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"), error);
    const bool wasOpen = board.JSState.isEmpty();
    const bool payingOnAccount = board.JSState == kOnAccount;
    const QString now = Vb::DateText(Clock::Now());
    QStringList bills;
    QVariantList billParams;
    for (const clsHotelPtr &b : prep.Bills) {
        bills << b->BillCode;
        billParams << b->BillCode;
    }
    const QString inBills = Marks(bills.size());

    if (work.JSState.isEmpty())
        work.JSState = kSettled;
    if (payingOnAccount) {
        work.JSState = kSettled;
    }
    const double cardPart = CardPart(work);
    // The payment and any deposit it gives back belong to this till.
    work.OutDepartMent = TillDepartment(work.OutDepartMent);
    QString oldMember;  // a settlement done again: its member and what its card paid
    double oldCard = 0;

    DbTransaction tx(db);
    if (!tx.IsActive())
        return HotelFailDb(proc, db, error);

    // The claim: the guest bills still being consumed, or the payment still on account.
    if (wasOpen) {
        QVariantList p{work.CustomerCode.isEmpty() ? QVariant() : QVariant(work.CustomerCode),
                       work.Customer.isEmpty() ? QVariant() : QVariant(work.Customer), work.BillCode, now, work.JSState};
        p << billParams;
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set RZState='已经离店', CustomerCode=?, Customer=?, "
                                                "RelBillCode=?, EndDate=?, JSState=? Where RZState='正在消费' And BillCode In ") +
                                     inBills,
                                 p))
            return HotelFailDb(proc, db, error);
        if (db.RowsAffected() != bills.size())
            return changed(QStringLiteral("该账单已被其他收银台结账或更改，请刷新后再试！"));
        // The deposits again, now that the bills are claimed: one taken at another till since
        // the window opened changes what the guest owes, so the cashier sees it first.
        if (prep.DepositKnown) {
            RecordsetPtr dep = db.OpenRecordsetParams(
                QStringLiteral("Select Coalesce(Sum(YJMoney),0) From Hotel_BKKD Where BillCode In ") + inBills, billParams);
            if (!dep || dep->Eof())
                return HotelFailDb(proc, db, error);
            const double deposit = Vb::Round(Vb::Val(dep->Fields(0).Text()), 2);
            if (std::abs(deposit - Vb::Round(prep.Deposit, 2)) >= 0.005)
                return changed(QStringLiteral("押金已变化（现为") + Vb::NumToText(deposit) + QStringLiteral("，打开结账窗口时为") +
                               Vb::NumToText(Vb::Round(prep.Deposit, 2)) +
                               QStringLiteral("），可能其他收银台刚收取或退还了押金，本次没有结账。窗口已重新读取该账单，请核对后再结账！"));
        }
    } else if (payingOnAccount) {
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_SFB Set JSState='已结账', SKMode=? Where BillCode=? And JSState='挂账'"),
                                 {work.SKMode, board.BillCode}))
            return HotelFailDb(proc, db, error);
        if (db.RowsAffected() < 1)
            return HotelFail(proc, QStringLiteral("该挂账单已被其他收银台结账，请刷新后再试！"), error);
    } else {
        // A settled bill done again replaces its payment row; what its card paid goes back to
        // the card, which then pays its part of the new settlement like any other.
        RecordsetPtr old = db.OpenRecordsetParams(
            QStringLiteral("Select CustomerCode, CZKMoney, SKMode From Hotel_SFB Where BillCode=?"), {work.BillCode});
        if (!old)
            return HotelFailDb(proc, db, error);
        if (!old->Eof()) {
            oldMember = Vb::CStr(old->Value(QStringLiteral("CustomerCode")));
            if (PaidByCard(Vb::CStr(old->Value(QStringLiteral("SKMode")))))
                oldCard = Vb::Round(Vb::Val(Vb::CStr(old->Value(QStringLiteral("CZKMoney")))), 2);
        }
        // A payment voided meanwhile (its reversal stands beside it) is never replaced.
        if (!db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0"),
                                 {work.BillCode}))
            return HotelFailDb(proc, db, error);
        if (db.RowsAffected() < 1)
            return HotelFail(proc, QStringLiteral("该结账单已被其他收银台更改或删除，请刷新后再试！"), error);
        if (oldCard > 0 && !oldMember.isEmpty() &&
            !db.ExecuteSqlParams(QStringLiteral("Update Member Set TotalJE=TotalJE+?, TotalXFCZK=Coalesce(TotalXFCZK,0)-? "
                                                "Where Code=?"),
                                 {oldCard, oldCard, oldMember}))
            return HotelFailDb(proc, db, error);
    }
    Step("claimed");

    if (wasOpen) {
        // The lines as settled: edited ones take the values shown, all stop charging.
        for (const clsMtlPtr &m : prep.Lines) {
            if (m->IsSaved)
                continue;
            if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, "
                                                    "Price=?, SumP=? Where ID=? And BillCode=?"),
                                     {m->Amount(), m->Agio(), m->OriginPrice(), m->CJPrice(), m->Price(), m->SumP(), m->ID,
                                      m->BillCode}))
                return HotelFailDb(proc, db, error);
        }
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode In ") + inBills, billParams))
            return HotelFailDb(proc, db, error);
        // Each bill's totals are the sums of its lines as settled; together they are what is paid.
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select BillCode, Sum(SumP), Sum(Amount*OriginPrice) From Hotel_XFMX Where BillCode In ") + inBills +
                QStringLiteral(" Group By BillCode"),
            billParams);
        if (!rs)
            return HotelFailDb(proc, db, error);
        QMap<QString, std::pair<double, double>> sums;
        double total = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const double p = Vb::Round(Vb::Val(rs->Fields(1).Text()), 2);
            sums[rs->Fields(0).Text()] = {p, Vb::Round(Vb::Val(rs->Fields(2).Text()), 2)};
            total += p;
        }
        if (std::abs(Vb::Round(total, 2) - Vb::Round(work.TotalPrice, 2)) >= 0.005)
            return changed(QStringLiteral("账单消费已变化（") + Vb::NumToText(Vb::Round(total, 2)) +
                           QStringLiteral("），可能其他收银台刚增加了消费，本次没有结账。窗口已重新读取该账单，请核对后再结账！"));
        const bool returned = work.JSState == QStringLiteral("退单");
        if (returned) {
            if (!db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {board.BillCode}))
                return HotelFailDb(proc, db, error);
            sums.remove(board.BillCode);
        }
        // Goods whose quantity the window changed, and those of a returned bill, move stock.
        StockPlaces moved;
        for (const clsMtlPtr &m : prep.Lines)
            if (!m->IsSaved || (returned && m->BillCode == board.BillCode))
                AddHotelStockPlace(moved, *m);
        if (!RecountStock(moved, db))
            return HotelFailDb(proc, db, error);
        for (const QString &code : bills) {
            const auto s = sums.value(code, {0.0, 0.0});
            if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set TotalPrice=?, TotalSumHK=? Where BillCode=?"),
                                     {s.first, s.second, code}))
                return HotelFailDb(proc, db, error);
        }
    }
    Step("lines");

    // A deposit returned to the guest is a refund row, so the handover does not count it as cash kept.
    if (work.mbTYJ != 0 && work.YJMoney > 0 && !board.BillCode.isEmpty() && wasOpen) {
        HotelDeposit d;
        d.BillCode = NewFrontDeskCode(db, QStringLiteral("Hotel_YJGL"), QStringLiteral("TYJ"));
        d.Amount = -work.YJMoney;
        d.BillMan = billMan;
        d.OutDepartMent = work.OutDepartMent;
        if (d.BillCode.isEmpty())
            return HotelFailDb(proc, db, error);
        if (!HotelAddYJ(db, board.BillCode, d, nullptr, error, false))
            return false;
        work.YJMoney = -work.YJMoney;
    }

    // The card pays exactly its part, only while the balance covers it.
    if (cardPart > 0 && !DebitMemberCard(db, work.CustomerCode, cardPart, error))
        return false;
    Step("card");

    work.BillMan = billMan;
    work.BillDate = now;
    QString why;
    {
        QVariantMap row = work.Values(PaymentColumns(db));
        row.insert(QStringLiteral("SSMoney"), work.SSMoney());
        row.insert(QStringLiteral("CZKMoney"), Vb::Round(cardPart, 2));
        if (work.JSState == kOnAccount && !debtor.trimmed().isEmpty())
            row.insert(QStringLiteral("Customer"), debtor.trimmed());
        // A new payment row under a code of its own: the next free one when another till
        // stored the proposed code meanwhile.
        QString code = work.BillCode;
        const auto insert = [&](QString *refused) {
            row.insert(QStringLiteral("BillCode"), code);
            return InsertNewIDRow(db, QStringLiteral("Hotel_SFB"), row, QString(), refused);
        };
        work.ID = wasOpen ? InsertWithCode(db, QStringLiteral("Hotel_SFB"), code, insert, &why) : insert(&why);
        if (work.ID == 0)
            return HotelFail(proc, why, error);
        work.BillCode = code;
    }
    Step("payment");

    if (wasOpen) {
        const int state = SettledPlaceState();
        for (const SqlName &t : PlaceTables(db)) {
            QVariantList p{state};
            p << billParams;
            if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t.text() +
                                         QStringLiteral(" Set ParentID=0, ParentCode=NULL, BillCode=NULL, State=? "
                                                        "Where State=1 And BillCode In ") + inBills,
                                     p))
                return HotelFailDb(proc, db, error);
        }
        QSet<QString> idle;
        for (const clsMtlPtr &m : prep.Lines)
            if (m->MtlType == clsMtl::mtService && !m->CodeEx.isEmpty() && !idle.contains(m->CodeEx)) {
                idle.insert(m->CodeEx);
                if (!SetJSIdle(db, m->CodeEx))
                    return HotelFailDb(proc, db, error);
            }
    }
    Step("places");

    if (!work.CustomerCode.isEmpty() && !UpdateMemberTotalsByCode(QStringLiteral("jxc_iock"), work.CustomerCode, db, error))
        return false;
    if (!oldMember.isEmpty() && oldMember != work.CustomerCode &&
        !UpdateMemberTotalsByCode(QStringLiteral("jxc_iock"), oldMember, db, error))
        return false;
    Step("member");
    if (!tx.Commit())
        return HotelFailDb(proc, db, error);
    return true;
}

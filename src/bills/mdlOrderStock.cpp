#include "mdlOrderStock.h"

#include "DbAdo.h"
#include "VbRuntime.h"
#include "Money.h"
#include "mdlFile.h"
#include "mdlMtlStock.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace
{
const QString kModule = QStringLiteral("mdlJXC");

QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QVariantList withCodes(QVariantList head, const QStringList &codes)
{
    for (const QString &c : codes)
        head << c;
    return head;
}

bool fail(DbAdo &db, const QString &proc, const QString &extra)
{
    WriteErrLog(kModule, proc, extra, db.LastError());
    return false;
}
}  // namespace

bool IsStockMtl(const clsMtl &m) { return m.MtlType == clsMtl::mtGoods || m.MtlType == clsMtl::mtDish; }

void AddStockPlace(StockPlaces &places, const QString &ck, const QString &code)
{
    const QString name = Vb::Trim(ck);
    if (code.isEmpty())
        return;
    for (auto &p : places) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (!p.second.contains(code, Qt::CaseInsensitive))
                p.second << code;
            return;
        }
    }
    places.append({name, {code}});
}

bool ClaimStockRows(const StockPlaces &places, DbAdo &db)
{
    const auto byName = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    StockPlaces ordered = places;
    std::sort(ordered.begin(), ordered.end(), [&](const auto &a, const auto &b) { return byName(a.first, b.first); });
    for (auto &[ck, codes] : ordered) {
        std::sort(codes.begin(), codes.end(), byName);
        if (!ClaimMtlStockRows(ck, codes, db))
            return fail(db, QStringLiteral("ClaimStockRows"), ck);
    }
    return true;
}

namespace
{
constexpr int kStockCheck = 52;

// A place's key: its warehouse (trimmed) and goods code, letter case ignored.
QString placeKey(const QString &ck, const QString &code)
{
    return Vb::Trim(ck).toLower() + QChar(0) + code.toLower();
}

// One stored check that counts goods of the places: its header and those of its lines.
struct StoredCheck
{
    QString code;
    qint64 id = 0;
    QString date;
    QString ck;
    QList<clsMtlPtr> lines;
};

// The stored checks (not voided) dated from `from` on (invalid: all), in the order they count
// in: by bill date and then ID. Found by their headers first (few, read by the type and date
// index); only their lines of the places' goods are then read.
bool storedChecks(const StockPlaces &places, const QDateTime &from, DbAdo &db, QList<StoredCheck> &checks)
{
    QString sql = QStringLiteral("Select Code, ID, BillDate From ") + GetOrderTable(kStockCheck)
                  + QStringLiteral(" Where OrderType = ? And (FlagE Is Null Or FlagE <> -1)");
    QVariantList args{kStockCheck};
    if (from.isValid()) {
        sql += QStringLiteral(" And BillDate >= ?");
        args << from.addMSecs(-from.time().msec());
    }
    RecordsetPtr heads = db.OpenRecordsetParams(sql + QStringLiteral(" Order By BillDate, ID"), args);
    if (!heads)
        return false;
    QHash<QString, qsizetype> byCode;
    for (heads->MoveFirst(); !heads->Eof(); heads->MoveNext()) {
        StoredCheck c;
        c.code = Vb::CStr(heads->Value(0));
        c.id = Vb::CLng(heads->Value(1));
        c.date = Vb::DateText(Vb::CDate(heads->Value(2)));
        byCode.insert(c.code.toLower(), checks.size());
        checks << c;
    }
    if (checks.isEmpty())
        return true;
    QSet<QString> wanted;
    QStringList codes;
    for (const auto &[ck, goods] : places)
        for (const QString &g : goods) {
            wanted.insert(placeKey(ck, g));
            if (!codes.contains(g, Qt::CaseInsensitive))
                codes << g;
        }
    constexpr qsizetype kChunk = 200;
    for (qsizetype i = 0; i < checks.size(); i += kChunk) {
        QStringList bills;
        for (qsizetype j = i; j < qMin(i + kChunk, checks.size()); ++j)
            bills << checks.at(j).code;
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select * From ") + GetOrderDetailTable(kStockCheck) + QStringLiteral(" Where BillCode In (")
                + marks(bills.size()) + QStringLiteral(") And CLCode In (") + marks(codes.size())
                + QStringLiteral(") And (EditFlag Is Null Or EditFlag > -1) Order By ID"),
            withCodes(withCodes({}, bills), codes));
        if (!rs)
            return false;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            auto m = clsMtl::New();
            if (!m->Serial(true, *rs))
                return false;
            if (!wanted.contains(placeKey(m->CKName, m->Code)))
                continue;
            StoredCheck &c = checks[byCode.value(m->BillCode.toLower())];
            c.ck = Vb::Trim(m->CKName);
            c.lines << m;
        }
    }
    checks.removeIf([](const StoredCheck &c) { return c.lines.isEmpty(); });
    return true;
}

// The check's worth is its differences as stored, and its version moves on: a window that
// loaded the check before its lines were taken anew is refused its save, as for any change by
// another workstation. Its header is written unless another command holds it: that one is
// saving the check (taking every book anew after this transaction) or changing only its state.
bool restoreCheckWorth(const StoredCheck &c, DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Sum(SumP) From ") + GetOrderDetailTable(kStockCheck)
                                                 + QStringLiteral(" Where BillCode = ? And (EditFlag Is Null Or EditFlag > -1)"),
                                             {c.code});
    if (!rs)
        return false;
    const double worth = Money::Round(rs->Eof() ? 0.0 : Vb::Val(Vb::CStr(rs->Value(0))));
    const QString table = GetOrderTable(kStockCheck);
    const QString row = db.DbKind() == DbAdo::KindServer
                            ? QStringLiteral(" Where ID In (Select ID From ") + table
                                  + QStringLiteral(" Where ID = ? For Update Skip Locked)")
                            : QStringLiteral(" Where ID = ?");
    return db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set TotalPrice = ?, RowVer = Coalesce(RowVer, 0) + 1") + row, {worth, c.id});
}
}  // namespace

bool RepostStockChecks(const StockPlaces &places, DbAdo &db, const QDateTime &from)
{
    if (places.isEmpty())
        return true;
    QList<StoredCheck> checks;
    if (!storedChecks(places, from, db, checks))
        return fail(db, QStringLiteral("RepostStockChecks"), QString());
    // In the order they count in: each book takes the differences of the checks before it as
    // they are now.
    for (const StoredCheck &c : std::as_const(checks)) {
        QStringList codes;
        for (const clsMtlPtr &m : c.lines)
            if (!codes.contains(m->Code, Qt::CaseInsensitive))
                codes << m->Code;
        QHash<QString, double> books;
        if (!StockTakeBooks(db, c.ck, codes, StockTakeAt{c.code, c.id, c.date}, books))
            return fail(db, QStringLiteral("RepostStockChecks"), c.code);
        bool moved = false;
        for (const clsMtlPtr &m : c.lines) {
            const double was = m->Amount();
            TakeStockBook(*m, books.value(m->Code.toLower()));
            // Sums of the same quantities in another order may differ in the last bit.
            if (qAbs(m->Amount() - was) < 1e-9)
                continue;
            moved = true;
            if (!db.ExecuteSqlParams(QStringLiteral("Update ") + GetOrderDetailTable(kStockCheck)
                                         + QStringLiteral(" Set Amount = ?, SumP = ?, SumCess = ? Where ID = ?"),
                                     {m->Amount(), m->SumP(), m->SumCess(), m->ID}))
                return fail(db, QStringLiteral("RepostStockChecks"), c.code);
        }
        if (moved && !restoreCheckWorth(c, db))
            return fail(db, QStringLiteral("RepostStockChecks"), c.code);
    }
    return true;
}

bool RecountStock(const StockPlaces &places, DbAdo &db, const QDateTime &changedFrom)
{
    if (!RepostStockChecks(places, db, changedFrom))
        return false;
    for (const auto &[ck, codes] : places) {
        if (!RecountClaimedStockRows(ck, codes, db)) {
            if (db.LastError().isEmpty())
                db.SetLastError(QStringLiteral("库存重算失败：") + ck);
            return fail(db, QStringLiteral("RecountStock"), ck);
        }
    }
    return true;
}

bool IsCostOrderType(int lngOrderType)
{
    return lngOrderType == 31 || lngOrderType == 33 || lngOrderType == 53 || lngOrderType == 56;
}

double ReplayMovingAverage(const QList<CostMovement> &moves, bool *moved)
{
    double stock = 0;
    double cost = 0;
    bool any = false;
    for (const CostMovement &m : moves) {
        const double qty = m.amount * m.ioType;
        if (m.movesCost && qty > 0) {
            // Stock at or below zero has no value left to average with, and stock that came
            // in before any purchase has no known cost: both take the incoming price.
            cost = stock <= 0 || !any ? m.price : (stock * cost + qty * m.price) / (stock + qty);
            any = true;
        }
        stock += qty;
    }
    if (moved)
        *moved = any;
    return cost;
}

namespace
{
// The goods among codes that some in-bound purchase movement dated from the day of `from`
// on moves the cost of. The purchases of those days are found first by their headers (few,
// and none at all for the day's own sales); only their lines are then read.
bool costMovedSince(const QStringList &codes, const QDateTime &from, DbAdo &db, QStringList &moved)
{
    RecordsetPtr bills = db.OpenRecordsetParams(
        QStringLiteral("Select Code From JXC_IOCK Where OrderType In (31, 53, 56) And BillDate >= ?"),
        {QDateTime(from.date(), QTime(0, 0))});
    if (!bills)
        return false;
    QStringList billCodes;
    for (bills->MoveFirst(); !bills->Eof(); bills->MoveNext())
        billCodes << Vb::CStr(bills->Value(0));
    // Many purchases since then: every goods is replayed.
    constexpr qsizetype kMostBills = 200;
    if (billCodes.size() > kMostBills) {
        moved = codes;
        return true;
    }
    if (billCodes.isEmpty())
        return true;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Distinct CLCode From JXC_IOCKCJB Where IOType = 1 And (EditFlag Is Null Or EditFlag > -1) "
                       "And BillCode In (")
            + marks(billCodes.size()) + QStringLiteral(") And CLCode In (") + marks(codes.size()) + QStringLiteral(")"),
        withCodes(withCodes({}, billCodes), codes));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        moved << Vb::CStr(rs->Value(0));
    return true;
}
}  // namespace

bool CalcMtlCostPrice(const QStringList &allCodes, DbAdo &db, const QDateTime &changedFrom)
{
    const QString proc = QStringLiteral("CalcMtlCostPrice");
    if (gParmSet().GoodsPriceCalcType == 0 || allCodes.isEmpty())
        return true;
    QStringList codes = allCodes;
    if (changedFrom.isValid()) {
        // Movements that move no cost changed from that day on: the cost up to that day is
        // as it was, and only a purchase after it can come out differently.
        codes.clear();
        if (!costMovedSince(allCodes, changedFrom, db, codes))
            return fail(db, proc, QStringLiteral("cOrder"));
        if (codes.isEmpty())
            return true;
    }
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select CLCode, Amount, IOType, CostPrice, OrderType From v_cjkc Where CLCode In (")
            + marks(codes.size()) + QStringLiteral(") Order By CLCode, BillDate, BillID, OrderNo, ID"),
        withCodes({}, codes));
    if (!rs)
        return fail(db, proc, QStringLiteral("cOrder"));
    QHash<QString, QList<CostMovement>> byCode;
    QHash<QString, QString> spelled;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString code = Vb::CStr(rs->Value(0));
        CostMovement m;
        m.amount = Vb::Val(Vb::CStr(rs->Value(1)));
        m.ioType = Vb::CInt(rs->Value(2));
        m.price = Vb::Val(Vb::CStr(rs->Value(3)));
        const int type = Vb::CInt(rs->Value(4));
        m.movesCost = type == 31 || type == 53 || type == 56;
        byCode[code.toLower()].append(m);
        spelled.insert(code.toLower(), code);
    }
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        bool moved = false;
        const double cost = ReplayMovingAverage(it.value(), &moved);
        if (!moved)
            continue;
        if (!db.ExecuteSqlParams(QStringLiteral("Update Pub_CJB Set CostPrice = ? Where Code = ?"),
                                 {cost, spelled.value(it.key())}))
            return fail(db, proc, QStringLiteral("cOrder"));
    }
    return true;
}

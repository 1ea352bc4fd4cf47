#include "mdlOrderStock.h"

#include "DbAdo.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlMtlStock.h"
#include "mdlParmSet.h"

#include <QDateTime>
#include <QHash>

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

bool RecountStock(const StockPlaces &places, DbAdo &db)
{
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

#include "clsBill.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "RunValues.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFollowUp.h"
#include "mdlFile.h"
#include "mdlMtlStock.h"
#include "mdlOrderStock.h"
#include "mdlOrderLines.h"
#include "mdlOrderLog.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlOrderTotals.h"
#include "mdlParmSet.h"
#include "mdlRelOrder.h"

#include <algorithm>

namespace
{
// The direction of a stock bill type whose header carries none.
int defaultDirection(int type)
{
    switch (type) {
    case 31:
    case 35:
    case 36:
    case 42:
    case 52:
    case 53:
    case 56:
        return 1;
    case 33:
    case 41:
    case 43:
    case 44:
    case 46:
    case 47:
    case 51:
        return -1;
    default:
        return 0;
    }
}

// What is stored of a bill before the command changes it.
struct StoredLine
{
    QString code;
    QString ck;
    int mtlType = 0;
    double moved = 0;  // Amount x IOType
};
}  // namespace

struct clsBill::Stored
{
    clsOrder header;
    QList<StoredLine> lines;
    RelOrderRefs goodsRefs;
    RelOrderRefs feeRefs;

    // The stored header by ID and what its lines touch; false with found false when there
    // is no such row, false with found true when a query failed.
    bool read(const clsOrder &of, DbAdo &db, bool &found)
    {
        found = GetOrderInfoByID(header, of.OrderType(), of.ID, db);
        if (!found)
            return false;
        header.SetOrderType(of.OrderType());
        const QString table = GetOrderDetailTable(of.OrderType());
        const int kind = GetPropType(of.OrderType());
        if (table.isEmpty() || (kind != 1 && kind != 2))
            return true;
        const QString cols = kind == 1 ? QStringLiteral("CLCode, CKName, MtlType, RelBillCode, RelOrderType, Amount, IOType")
                                       : QStringLiteral("RelBillCode, RelOrderType");
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select ") + cols + QStringLiteral(" From ") + table + QStringLiteral(" Where BillCode = ? Order By ID"),
            {header.Code});
        if (!rs)
            return false;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            if (kind == 1) {
                lines << StoredLine{Vb::CStr(rs->Value(0)), Vb::CStr(rs->Value(1)), Vb::CInt(rs->Value(2)),
                                    Vb::Val(Vb::CStr(rs->Value(5))) * Vb::CInt(rs->Value(6))};
                AddRelOrderRef(goodsRefs, Vb::CStr(rs->Value(3)), Vb::CInt(rs->Value(4)));
            } else {
                AddRelOrderRef(feeRefs, Vb::CStr(rs->Value(0)), Vb::CInt(rs->Value(1)));
            }
        }
        return true;
    }

    // What the stored lines moved, by warehouse and goods.
    QList<StoredMove> moves() const
    {
        QList<StoredMove> all;
        for (const StoredLine &l : lines)
            all << StoredMove{l.code, l.ck, l.moved};
        return all;
    }

    void addPlaces(StockPlaces &places) const
    {
        if (!IsStockOrderType(header.OrderType()))
            return;
        for (const StoredLine &l : lines) {
            if (l.mtlType == clsMtl::mtGoods || l.mtlType == clsMtl::mtDish)
                AddStockPlace(places, l.ck, l.code);
        }
    }
};

QList<QPair<int, QString>> OrderLinePasses(const clsOrder &cOrder)
{
    const int type = cOrder.OrderType();
    if (type <= 10)
        return {{0, QString()}};
    if (type >= 4701 && type <= 4704)
        return {{cOrder.InOutType, cOrder.InCK}};
    if (!IsStockOrderType(type))
        return {};
    switch (type) {
    case 56:
        return {{1, cOrder.InCK}};
    case 57:
        return {{1, cOrder.InCK}, {-1, cOrder.OutCK}};
    case 54:
        // A stocktake records what was counted in its warehouse; it moves no stock.
        return {{0, cOrder.InCK}};
    case 58:
        return {{cOrder.ZZCXType != 0 ? 1 : -1, cOrder.InCK}};
    default: {
        const int dir = cOrder.InOutType != 0 ? cOrder.InOutType : defaultDirection(type);
        return {{dir, dir == 1 ? cOrder.InCK : cOrder.OutCK}};
    }
    }
}

clsOrder NewOrderCopy(const clsOrder &src)
{
    clsOrder o = src;
    o.ID = 0;
    o.Code.clear();
    o.CheckFlag = 0;
    o.AuthMan.clear();
    o.AuthDate.clear();
    o.FlagE = 0;
    o.FlagF = 0;
    o.YSFMoney = 0;
    o.YTMoney = 0;
    o.RowVer = 0;
    return o;
}

bool clsBill::begin(DbAdo *&conn)
{
    m_error.clear();
    m_refused = false;
    m_stale = false;
    if (!conn)
        conn = gDbAdo.get();
    if (!conn || !conn->IsOpen()) {
        m_error = QStringLiteral("没有打开的帐套数据库");
        return false;
    }
    return true;
}

bool clsBill::refuse(const QString &why)
{
    m_error = why;
    m_refused = true;
    return false;
}

bool clsBill::failed(DbAdo &db)
{
    m_error = db.LastError();
    if (m_error.isEmpty())
        m_error = QStringLiteral("保存失败");
    return false;
}

namespace
{
// The earlier of two bill dates (text); invalid when neither reads as a date.
QDateTime earlierDate(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const QDateTime dateA = Vb::CDate(a, &okA);
    const QDateTime dateB = Vb::CDate(b, &okB);
    if (okA && okB)
        return qMin(dateA, dateB);
    return okA ? dateA : okB ? dateB : QDateTime();
}

// Recounts, re-costs and recomputes what a bill's change touched, in this order. Any change
// of the stock of goods re-costs them: a sale that took the stock to nothing decides whether
// a later purchase starts the average afresh, so voiding, deleting or editing it moves the
// cost as well. changedFrom: the earliest bill date the change touched.
bool settle(const clsOrder &header, const StockPlaces &places, const RelOrderRefs &goodsRefs,
            const RelOrderRefs &feeRefs, const QString &feeRemark, const QDateTime &changedFrom, DbAdo &db)
{
    const int type = header.OrderType();
    if (!RecountStock(places, db, changedFrom))
        return false;
    QStringList codes;
    for (const auto &p : places) {
        for (const QString &c : p.second) {
            if (!codes.contains(c, Qt::CaseInsensitive))
                codes << c;
        }
    }
    // A purchase moves the cost itself: every movement of its goods is replayed. Any other
    // bill only shifts the stock that later purchases meet.
    if (!CalcMtlCostPrice(codes, db, IsCostOrderType(type) || !changedFrom.isValid() ? QDateTime() : changedFrom))
        return false;
    for (const auto &[code, relType] : goodsRefs) {
        if (!RecalcRelOrder(code, type, relType, &header, db))
            return false;
    }
    // A work order names its plan in its header.
    if (type == 4702 && !header.RelBillCode.isEmpty() && !UpdateRelOrderExec(header.RelBillCode, type, 4701, &header, db))
        return false;
    for (const auto &[code, relType] : feeRefs) {
        if (!UpdateRelOrderByFee(code, type, relType, feeRemark, db))
            return false;
    }
    return UpdateCrmInfoByOrder(header, db);
}

void mergeRefs(RelOrderRefs &into, const RelOrderRefs &more)
{
    for (const auto &r : more)
        AddRelOrderRef(into, r.first, r.second);
}

// Claims the headers of the bills a change recomputes (those its lines reference, now and as
// stored) before any stock row, sorted by table and code. Every command claims headers
// before stock rows, its own header first: a bill saved against another one then waits for
// a change of that one, instead of the two waiting for each other.
bool claimRelOrders(const RelOrderRefs &refs, DbAdo &db)
{
    QList<QPair<QString, QString>> rows;
    for (const auto &[code, type] : refs) {
        const QString table = type > 0 ? GetOrderTable(type) : QString();
        if (!code.isEmpty() && !table.isEmpty())
            rows.append({table, code});
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        const int t = a.first.compare(b.first, Qt::CaseInsensitive);
        return t != 0 ? t < 0 : a.second.compare(b.second, Qt::CaseInsensitive) < 0;
    });
    for (const auto &[table, code] : rows) {
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set RowVer = RowVer Where Code = ?"), {code}))
            return false;
    }
    return true;
}
}  // namespace

bool clsBill::checkStock(const QList<QPair<int, QString>> &passes, const QList<StoredMove> &stored, DbAdo &db,
                         QString &why)
{
    // The stock rows were claimed before anything was read and are recounted now: what they
    // hold is the stock after this bill, with every other workstation's committed bills. A
    // bill is judged at its own date and time: the stock right after it must not be below
    // zero there, and the stock now only where this save takes out more than the bill as
    // stored did (a stored bill saved again unchanged is never refused for what later
    // movements left).
    for (const auto &[dir, ck] : passes) {
        if (dir != -1)
            continue;
        const QString place = Vb::Trim(ck);
        QList<clsMtlPtr> out;
        QStringList codes;
        for (const clsMtlPtr &m : Lines) {
            if (m && IsStockMtl(*m)) {
                out << m;
                if (!codes.contains(m->Code, Qt::CaseInsensitive))
                    codes << m->Code;
            }
        }
        if (codes.isEmpty())
            continue;
        // What this save moves of each goods in the warehouse, and what the bill as stored moved.
        QHash<QString, double> moves, storedMoves;
        for (const auto &[d, c] : passes)
            if (Vb::Trim(c).compare(place, Qt::CaseInsensitive) == 0)
                for (const clsMtlPtr &m : out)
                    moves[m->Code.toLower()] += d * m->Amount();
        for (const StoredMove &m : stored)
            if (Vb::Trim(m.ck).compare(place, Qt::CaseInsensitive) == 0)
                storedMoves[m.code.toLower()] += m.moved;
        QHash<QString, double> atBill, now;
        if (!StockAfterBill(db, place, codes, Header.ID, Header.BillDate, atBill))
            return false;
        QStringList marks;
        QVariantList args{place};
        for (const QString &c : codes) {
            marks << QStringLiteral("?");
            args << c;
        }
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select CLCode, Amount From JXC_CKCJB Where CKName = ? And CLCode In (")
                                                     + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                                 args);
        if (!rs)
            return false;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            now.insert(Vb::CStr(rs->Value(0)).toLower(), Vb::Val(Vb::CStr(rs->Value(1))));
        for (const clsMtlPtr &m : out) {
            const QString key = m->Code.toLower();
            const double moved = moves.value(key);
            double after = atBill.value(key);
            if (after >= 0) {
                after = now.value(key);
                // Sums of the same quantities in another order may differ in the last bit.
                if (after >= 0 || moved >= storedMoves.value(key) - 1e-9)
                    continue;
            }
            why = NegativeStockText(*m, place, after - moved, after);
            return false;
        }
    }
    return true;
}

bool clsBill::takeStockBooks(const StockTakeAt &at, DbAdo &conn)
{
    QStringList codes;
    for (const clsMtlPtr &m : Lines)
        if (m && !m->Code.isEmpty() && !codes.contains(m->Code, Qt::CaseInsensitive))
            codes << m->Code;
    QHash<QString, double> books;
    if (codes.isEmpty())
        return true;
    if (!StockTakeBooks(conn, Header.InCK, codes, at, books))
        return false;
    double total = 0;
    for (const clsMtlPtr &m : Lines)
        if (m && !m->Code.isEmpty()) {
            TakeStockBook(*m, books.value(m->Code.toLower()));
            total += m->SumP();
        }
    // The check is worth its differences as saved.
    Header.TotalPrice = clsMtl::RoundMoney(total);
    return true;
}

bool clsBill::Save(DbAdo *db)
{
    FollowUpBill.clear();
    if (!begin(db))
        return false;
    return run(*db, [&] { return saveOnce(*db); });
}

bool clsBill::saveOnce(DbAdo &conn)
{
    DbTransaction tr(conn);
    if (!tr.IsActive())
        return failed(conn);
    const int type = Header.OrderType();
    const int kind = GetPropType(type);
    const bool isNew = Header.ID == 0;
    Header.OperType = isNew ? 2 : 3;
    // A stock bill's header carries its direction: the party totals sum by it.
    if (IsStockOrderType(type) && Header.InOutType == 0)
        Header.InOutType = defaultDirection(type);

    if (kind == 1) {
        if (const QString why = LinesWithoutGoods(Lines); !why.isEmpty())
            return refuse(why);
    }
    const bool stockCheck = IsStockCheckOrderType(type);
    if (stockCheck) {
        if (Vb::Trim(Header.InCK).isEmpty())
            return refuse(QStringLiteral("请选择要盘点的仓库！"));
        for (const clsMtlPtr &m : Lines)
            // A line taken from a book below zero and never counted is no negative count.
            if (m && !m->Code.isEmpty() && m->AmountExec < 0 && !m->BookCounted)
                return refuse(NegativeCountText(m->Code));
    }

    Stored old;
    if (!isNew) {
        // The header is claimed before anything stored is read: a second workstation saving,
        // auditing or deleting the same bill waits here, and finds it changed afterwards.
        if (!claim(Header, conn))
            return false;
        bool found = false;
        if (!old.read(Header, conn, found))
            return found ? failed(conn) : refuse(QStringLiteral("该单据已被其他用户删除，无法保存！"));
        if (old.header.FlagE == -1)
            return refuse(QStringLiteral("该单据已经作废，无法修改！"));
        if (Header.Code.isEmpty())
            Header.Code = old.header.Code;
    }

    RelOrderRefs claimed = old.goodsRefs;
    mergeRefs(claimed, old.feeRefs);
    for (const clsMtlPtr &m : Lines) {
        if (m && kind == 1)
            AddRelOrderRef(claimed, m->RelBillCode, m->RelOrderType);
    }
    for (const clsFee &f : Fees) {
        if (kind == 2)
            AddRelOrderRef(claimed, f.RelBillCode, f.RelOrderType);
    }
    if (type == 4702)
        AddRelOrderRef(claimed, Header.RelBillCode, 4701);
    if (!claimRelOrders(claimed, conn))
        return failed(conn);

    // Claim every stock row the bill touches, now and as stored, before reading stock.
    const auto passes = kind == 1 ? OrderLinePasses(Header) : QList<QPair<int, QString>>();
    StockPlaces places;
    if (IsStockOrderType(type)) {
        for (const auto &[dir, ck] : passes) {
            for (const clsMtlPtr &m : Lines) {
                // A stock check's difference is known only once its rows are claimed.
                if (m && IsStockMtl(*m) && (m->Amount() != 0 || (stockCheck && !m->Code.isEmpty())))
                    AddStockPlace(places, ck, m->Code);
            }
        }
    }
    old.addPlaces(places);
    if (!ClaimStockRows(places, conn))
        return failed(conn);
    // What was counted is judged against the warehouse at the check's own date and time, its
    // rows claimed: whatever the lines' books were when they were entered, the stock at that
    // moment is the count, and what moved after it still moves the stock from there. Saved
    // again unchanged, the check takes the same book and moves nothing.
    if (stockCheck && !takeStockBooks(isNew ? StockTakeAt{QString(), 0, Header.BillDate}
                                            : StockTakeAt{old.header.Code, Header.ID, Header.BillDate},
                                      conn))
        return failed(conn);

    if (!(isNew ? AddOrder(Header, conn, CodePrefix, CodeFormat) : EditOrder(Header, conn)))
        return failed(conn);

    const QString lineTable = GetOrderDetailTable(type);
    const QString oldCode = isNew ? Header.Code : old.header.Code;
    if (!isNew && !lineTable.isEmpty()
        && !conn.ExecuteSqlParams(QStringLiteral("Delete From ") + lineTable + QStringLiteral(" Where BillCode = ?"), {oldCode}))
        return failed(conn);

    RelOrderRefs goodsRefs, feeRefs;
    QString feeRemark;
    if (kind == 1 && lineTable.isEmpty()) {
        // A production plan keeps no lines.
        if (!Lines.isEmpty())
            return refuse(QStringLiteral("该单据类型没有明细表，不能保存明细！"));
    } else if (kind == 1) {
        for (const auto &[dir, ck] : passes) {
            if (!SaveMtls(Header, Lines, dir, Vb::Trim(ck), conn, &goodsRefs))
                return failed(conn);
        }
        if (IsStockOrderType(type)) {
            if (!isNew && oldCode.compare(Header.Code, Qt::CaseInsensitive) != 0 && !SaveDetail(oldCode, {}, conn))
                return failed(conn);
            if (!SaveDetail(Header.Code, AntiCodes, conn))
                return failed(conn);
        }
    } else if (kind == 2) {
        if (!SaveFee(Header.Code, Fees, lineTable, conn, &feeRefs))
            return failed(conn);
        if (!Fees.isEmpty())
            feeRemark = Fees.first().Remark;
    } else if (kind == 4) {
        if (!SaveCWDetail(Header.Code, CertLines, lineTable, conn))
            return failed(conn);
    }
    mergeRefs(goodsRefs, old.goodsRefs);
    mergeRefs(feeRefs, old.feeRefs);

    if (!settle(Header, places, goodsRefs, feeRefs, feeRemark,
                earlierDate(Header.BillDate, isNew ? Header.BillDate : old.header.BillDate), conn))
        return failed(conn);
    if (IsStockOrderType(type) && gParmSet().AllowZeroKC == 0) {
        QString why;
        if (!checkStock(passes, old.moves(), conn, why))
            return why.isEmpty() ? failed(conn) : refuse(why);
    }
    // A bill moved to another party leaves the old party's totals to recompute too.
    if (!isNew
        && (old.header.CustomerCode != Header.CustomerCode || old.header.Vender != Header.Vender
            || old.header.Customer != Header.Customer)
        && !UpdateCrmInfoByOrder(old.header, conn))
        return failed(conn);
    // A receipt that names its receiving department hands its goods on at once: its direct
    // requisition is rebuilt with it.
    if ((type == 31 || type == 53) && gParmSet().AutoBuildLLD == 1 && !Header.InDepartMent.isEmpty()) {
        FollowUpResult made;
        if (!BuildLLDFromOrder(Header, Lines, 51, Header.BillDate, made, &conn)) {
            m_error = made.Error;
            return false;
        }
        FollowUpBill = made.Bill.Header.Code;
    }
    qint32 version = 0;
    if (!storedVersion(Header, conn, version) || !tr.Commit())
        return failed(conn);
    Header.RowVer = version;
    // A line counted at its book is a count once stored: saved again it keeps what was
    // stored, whatever the book at the check's time has become.
    if (stockCheck)
        for (const clsMtlPtr &m : Lines)
            if (m)
                m->BookCounted = false;
    return true;
}

bool clsBill::remove(DbAdo *db, bool voiding)
{
    if (!begin(db))
        return false;
    return run(*db, [&] { return removeOnce(*db, voiding); });
}

bool clsBill::removeOnce(DbAdo &conn, bool voiding)
{
    DbTransaction tr(conn);
    if (!tr.IsActive())
        return failed(conn);
    if (!claim(Header, conn))
        return false;
    Stored old;
    bool found = false;
    if (!old.read(Header, conn, found))
        return found ? failed(conn) : refuse(QStringLiteral("该单据已被其他用户删除！"));
    if (old.header.FlagE == -1)
        return refuse(QStringLiteral("该单据已经作废！"));
    // An audited or executed bill is voided, never deleted: its stored flags decide.
    if (!voiding && old.header.CheckFlag == 1)
        return refuse(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"));
    if (!voiding && old.header.FlagE > 0)
        return refuse(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！"));
    QString msg;
    bool ok = false;
    if (IsHasYY(old.header, msg, conn, &ok)) {
        if (!ok)
            return failed(conn);
        return refuse((voiding ? QStringLiteral("该单据已被引用，无法作废！") : QStringLiteral("该单据已被引用，无法修改或删除！"))
                      + QLatin1Char('\n') + msg);
    }
    RelOrderRefs refs = old.goodsRefs;
    mergeRefs(refs, old.feeRefs);
    if (!claimRelOrders(refs, conn))
        return failed(conn);
    StockPlaces places;
    old.addPlaces(places);
    if (!ClaimStockRows(places, conn))
        return failed(conn);
    old.header.OperType = voiding ? 9 : 4;
    if (!(voiding ? VoidOrder(old.header, conn) : DelOrder(old.header, conn)))
        return failed(conn);
    if (!voiding && IsStockOrderType(old.header.OrderType()) && !SaveDetail(old.header.Code, {}, conn))
        return failed(conn);
    if (!settle(old.header, places, old.goodsRefs, old.feeRefs, QString(),
                earlierDate(old.header.BillDate, old.header.BillDate), conn))
        return failed(conn);
    qint32 version = 0;
    if ((voiding && !storedVersion(Header, conn, version)) || !tr.Commit())
        return failed(conn);
    if (voiding) {
        Header.FlagE = -1;
        Header.RowVer = version;
    }
    return true;
}

bool clsBill::Delete(DbAdo *db) { return remove(db, false); }

bool clsBill::Void(DbAdo *db) { return remove(db, true); }

bool clsBill::Audit(int lAudit, const QString &dtpDate, DbAdo *db)
{
    m_prepayMade = false;
    if (!begin(db))
        return false;
    if (Header.ID == 0)
        return refuse(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"));
    const int type = Header.OrderType();
    const auto table = SqlName::Make(GetOrderTable(type));
    if (!table)
        return refuse(QStringLiteral("该单据类型没有单据表！"));
    return run(*db, [&] { return auditOnce(lAudit, dtpDate, *db); });
}

bool clsBill::auditOnce(int lAudit, const QString &dtpDate, DbAdo &conn)
{
    m_prepayMade = false;
    const int type = Header.OrderType();
    DbTransaction tr(conn);
    if (!tr.IsActive())
        return failed(conn);
    clsOrder after = Header;
    after.CheckFlag = lAudit ? 1 : 0;
    after.AuthMan = lAudit ? gRun().OperatorName : QString();
    after.AuthDate = lAudit ? Vb::DateText(Clock::Now()) : QString();
    const QString state = lAudit ? QStringLiteral(" And (CheckFlag Is Null Or CheckFlag <> 1)") : QStringLiteral(" And CheckFlag = 1");
    if (!claim(Header, conn, QStringLiteral("CheckFlag = ?, AuthMan = ?, AuthDate = ?"),
               {after.CheckFlag, after.AuthMan, after.AuthDate.isEmpty() ? QVariant() : QVariant(after.AuthDate)},
               state + QStringLiteral(" And (FlagE Is Null Or FlagE <> -1)"))) {
        if (!m_stale && m_error.isEmpty())
            m_error = lAudit ? QStringLiteral("已经审核不能再审核！") : QStringLiteral("该单据未审核，无法反审！");
        return false;
    }
    if (type < 10) {
        if (lAudit && after.YUSFK > 0) {
            if (!SaveOrderPrepay(after, dtpDate, conn))
                return failed(conn);
            m_prepayMade = type == 1 || type == 2;
        } else if (!lAudit && !RemoveOrderPrepay(after, conn)) {
            return failed(conn);
        }
    }
    qint32 version = 0;
    if (!storedVersion(Header, conn, version) || !tr.Commit())
        return failed(conn);
    Header.CheckFlag = after.CheckFlag;
    Header.AuthMan = after.AuthMan;
    Header.AuthDate = after.AuthDate;
    Header.RowVer = version;
    return true;
}

bool clsBill::SetFlag(const QString &column, int value, DbAdo *db)
{
    if (!begin(db))
        return false;
    if (Header.ID == 0)
        return refuse(QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！"));
    const bool execution = column.compare(QLatin1String("FlagE"), Qt::CaseInsensitive) == 0;
    if (!execution && column.compare(QLatin1String("FlagF"), Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("无法完成此操作"));
    if (Header.FlagE == -1)
        return refuse(QStringLiteral("该单据已经作废，无法执行或引用！"));
    return run(*db, [&] { return setFlagOnce(column, value, *db); });
}

bool clsBill::setFlagOnce(const QString &column, int value, DbAdo &conn)
{
    const bool execution = column.compare(QLatin1String("FlagE"), Qt::CaseInsensitive) == 0;
    DbTransaction tr(conn);
    if (!tr.IsActive())
        return failed(conn);
    // Only the flag changes, and only while the bill is as loaded and not voided.
    if (!claim(Header, conn, (execution ? QStringLiteral("FlagE") : QStringLiteral("FlagF")) + QStringLiteral(" = ?"), {value},
               QStringLiteral(" And (FlagE Is Null Or FlagE <> -1)")))
        return false;
    clsOrder after = Header;
    (execution ? after.FlagE : after.FlagF) = value;
    after.OperType = 3;
    AddLogInfo(after, QStringLiteral("修改操作"), &conn);
    if (!storedVersion(Header, conn, after.RowVer) || !tr.Commit())
        return failed(conn);
    Header = after;
    return true;
}

bool clsBill::run(DbAdo &conn, const std::function<bool()> &once)
{
    // Every attempt starts from the bill as the caller handed it: a save numbers, files and
    // filters the lines it writes.
    const clsOrder header = Header;
    const QList<clsMtlPtr> lines = Lines;
    QList<clsMtl> lineValues;
    for (const clsMtlPtr &m : lines)
        lineValues << (m ? *m : clsMtl());
    const QList<clsFee> fees = Fees;
    const QList<QVariantMap> certLines = CertLines;
    const QList<AntiCodeRow> antiCodes = AntiCodes;
    int attempts = 0;
    QString error;
    const bool ok = RunDbTransaction(conn, [&](QString *why) {
        if (attempts++ > 0) {
            Header = header;
            Lines = lines;
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i])
                    *lines[i] = lineValues[i];
            Fees = fees;
            CertLines = certLines;
            AntiCodes = antiCodes;
            FollowUpBill.clear();
        }
        m_error.clear();
        m_refused = false;
        m_stale = false;
        if (once())
            return true;
        *why = m_error;
        return false;
    }, &error);
    // Joining a caller's transaction the runner hands the reason on as it came; it is told
    // in the user's words all the same.
    if (!ok)
        m_error = ScrubDbText(error);
    return ok;
}

bool clsBill::storedVersion(const clsOrder &header, DbAdo &conn, qint32 &version)
{
    // What the command left, its own recounts of the bill included: the version the next
    // command of this window claims.
    RecordsetPtr rs = conn.OpenRecordsetParams(
        QStringLiteral("Select RowVer From ") + GetOrderTable(header.OrderType()) + QStringLiteral(" Where ID = ?"), {header.ID});
    if (!rs)
        return false;
    version = rs->Eof() ? 0 : Vb::CInt(rs->Value(0));
    return true;
}

bool clsBill::claim(const clsOrder &header, DbAdo &conn, const QString &sets, const QVariantList &args,
                    const QString &condition)
{
    const int claimed = ClaimOrder(header, conn, sets, args, condition);
    if (claimed < 0)
        return failed(conn);
    if (claimed == 1)
        return true;
    clsOrder stored;
    if (!GetOrderInfoByID(stored, header.OrderType(), header.ID, conn)) {
        m_stale = true;
        return refuse(QStringLiteral("该单据已被其他用户删除！"));
    }
    if (stored.RowVer == header.RowVer) {
        // As loaded, but refused by the condition: a voided bill, or a state the caller words.
        m_refused = true;
        if (stored.FlagE == -1)
            m_error = QStringLiteral("该单据已经作废！");
        return false;
    }
    m_stale = true;
    return refuse(stored.FlagE == -1 && header.FlagE != -1 ? QStringLiteral("该单据已被其他用户作废！")
                                                           : QStringLiteral("该单据已被其他用户修改！"));
}

bool clsBill::Load(int orderType, const QString &code, DbAdo *db)
{
    if (!begin(db))
        return false;
    DbAdo &conn = *db;
    clsOrder header;
    header.Code = code;
    if (!GetOrderInfo(header, orderType, conn)) {
        m_error = conn.LastError().isEmpty() ? QStringLiteral("单据不存在：") + code : conn.LastError();
        return false;
    }
    header.SetOrderType(orderType);
    Lines.clear();
    Fees.clear();
    CertLines.clear();
    AntiCodes.clear();
    const QString table = GetOrderDetailTable(orderType);
    const int kind = GetPropType(orderType);
    if (!table.isEmpty() && kind != 0) {
        // A transfer stores each line in and out: the bill shows the in-bound rows.
        QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where BillCode = ?");
        if (orderType == 57)
            sql += QStringLiteral(" And IOType = 1");
        // Goods lines keep their position; receipt, payment and voucher lines their order of entry.
        sql += kind == 1 ? QStringLiteral(" Order By OrderNo, ID") : QStringLiteral(" Order By ID");
        RecordsetPtr rs = conn.OpenRecordsetParams(sql, {header.Code});
        if (!rs)
            return failed(conn);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            if (kind == 1) {
                auto m = clsMtl::New();
                m->Serial(true, *rs);
                m->IsSaved = true;
                Lines << m;
            } else if (kind == 2) {
                clsFee f;
                f.Serial(true, *rs);
                Fees << f;
            } else {
                QVariantMap row;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    row.insert(rs->FieldName(i), rs->Value(i));
                CertLines << row;
            }
        }
    }
    if (IsStockOrderType(orderType) && !LoadDetail(header.Code, AntiCodes, conn))
        return failed(conn);
    Header = header;
    return true;
}

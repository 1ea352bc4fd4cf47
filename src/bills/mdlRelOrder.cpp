/*
 * Writes back onto a bill what the bills referring to it have done: quantities executed, returned,
 * requisitioned or accepted, and money returned or settled. Each figure is summed afresh from the
 * stored referencing rows, so those rows must be saved before a call. UpdateRelOrderExec picks one
 * rule by the type of the referring bill, and UpdateRelOrderFlag then closes or reopens the
 * referenced bill from the AmountExec that rule wrote, which is why RecalcRelOrder runs them in
 * that order. A failed statement returns false up the whole chain with its reason left in the
 * connection's LastError.
 */
#include "mdlRelOrder.h"

#include "Clock.h"
#include "DbAdo.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "clsOrder.h"
#include "mdlFile.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"

#include <QHash>
#include <QSet>

namespace
{
const QString kModule = QStringLiteral("mdlJXC");
// Filters line tables, and starts with And because it is appended to an existing condition. The
// Null test is needed since Null > -1 is not true in SQL, and lines without a flag would drop out
// of the sums.
const QString kLive = QStringLiteral(" And (EditFlag Is Null Or EditFlag > -1)");

bool fail(DbAdo &db, const QString &proc, const QString &extra)
{
    WriteErrLog(kModule, proc, extra, db.LastError());
    return false;
}

// goods code (lower case) -> the first value of a grouped sum query.
bool groupedSums(DbAdo &db, const QString &sql, const QVariantList &args, QHash<QString, double> &out)
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.insert(Vb::CStr(rs->Value(0)).toLower(), Vb::Val(Vb::CStr(rs->Value(1))));
    return true;
}

// One goods of a bill and the bill its first line refers to; ruleReturn follows that reference to
// the bills behind.
struct RefLine
{
    QString code;
    QString relBillCode;
    int relOrderType = 0;
};

// The distinct goods of bill sCode in its line table, with the reference of the first line
// of each goods.
bool linesOf(DbAdo &db, const QString &table, const QString &sCode, QList<RefLine> &out)
{
    // Ordering by ID fixes which line counts as the first of its goods, and with it which
    // reference is kept.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select CLCode, RelBillCode, RelOrderType From ") + table
                                                 + QStringLiteral(" Where BillCode = ? Order By ID"),
                                             {sCode});
    if (!rs)
        return false;
    QSet<QString> seen;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        RefLine l{Vb::CStr(rs->Value(0)), Vb::CStr(rs->Value(1)), Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(2)))))};
        // Codes are compared without regard to case: lines A1, B2, a1 yield A1 and B2. The hash
        // keys of groupedSums are lower case for the same reason.
        if (seen.contains(l.code.toLower()))
            continue;
        seen.insert(l.code.toLower());
        out << l;
    }
    return true;
}

// Sets column of every line of bill sCode in table to the per-goods value (0 for goods
// without one).
bool writePerGoods(DbAdo &db, const QString &table, const QString &column, const QString &sCode,
                   const QList<RefLine> &lines, const QHash<QString, double> &values)
{
    // Goods missing from values are written as 0 and not skipped, which clears a figure left by
    // referring lines that have since been voided or removed.
    for (const RefLine &l : lines) {
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column
                                     + QStringLiteral(" = ? Where BillCode = ? And CLCode = ?"),
                                 {values.value(l.code.toLower()), sCode, l.code}))
            return false;
    }
    return true;
}

// Declared ahead because ruleReturn and execRule call each other.
bool execRule(const QString &k, int t, int r, const clsOrder *cOrder, DbAdo &db, QSet<QString> &visited);

// Returns against bill k: its returned money and per goods the returned quantity; then the
// orders behind it when the option asks for it.
bool ruleReturn(const QString &k, int t, int r, const clsOrder *cOrder, DbAdo &db, QSet<QString> &visited)
{
    const QString ht = GetOrderTable(r);
    const QString lr = GetOrderDetailTable(r);
    // Only the names for r are tested below: execRule comes here for t 33 and 42 alone, and both
    // map to JXC_IOCKCJB.
    const QString lt = GetOrderDetailTable(t);
    if (ht.isEmpty() || lr.isEmpty())
        return true;
    RecordsetPtr y = db.OpenRecordsetParams(
        QStringLiteral("Select Sum(SumP) As YTMoneyEx From v_cjio Where RelBillCode = ? And OrderType = ?"), {k, t});
    if (!y)
        return false;
    // A Sum without Group By returns one row even when nothing matches, with Null in it, so the
    // usual case of no returns is not caught by Eof but passes through CStr and Val.
    const double returned = y->Eof() ? 0 : Vb::Val(Vb::CStr(y->Value(0)));
    // Coalesce lets the counter start on a row where it is still Null, since Null + 1 stays Null.
    // The header updates here raise RowVer; the line updates do not.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + ht + QStringLiteral(" Set YTMoney = ?, RowVer = Coalesce(RowVer, 0) + 1 Where Code = ?"),
                             {returned, k}))
        return false;
    QList<RefLine> lines;
    QHash<QString, double> sums;
    if (!linesOf(db, lr, k, lines)
        || !groupedSums(db, QStringLiteral("Select CLCode, Sum(Amount) From ") + lt
                                + QStringLiteral(" Where RelBillCode = ?") + kLive + QStringLiteral(" Group By CLCode"),
                        {k}, sums)
        || !writePerGoods(db, lr, QStringLiteral("AmountExec"), k, lines, sums))
        return false;
    // The returned figures of bill k are complete at this point; the option only decides whether
    // the bills that k itself refers to are recomputed as well.
    if (gParmSet().THAutoCalcDD != 1)
        return true;
    // The list keeps the order and spelling of the codes, while the hash drops duplicates and
    // remembers the type given by the first line that named each bill.
    QStringList behind;
    QHash<QString, int> behindType;
    for (const RefLine &l : lines) {
        if (!l.relBillCode.isEmpty() && !behindType.contains(l.relBillCode.toLower())) {
            behind << l.relBillCode;
            behindType.insert(l.relBillCode.toLower(), l.relOrderType);
        }
    }
    for (const QString &code : behind) {
        const int rt = behindType.value(code.toLower());
        // A chain of returns that leads back to a bill already recomputed ends there.
        if (visited.contains(code.toLower()))
            continue;
        // The roles move one step back: k's type r becomes the referring type. Say 3 of 10 are
        // returned by a type 42 bill from a type 41 bill that refers to a type 2 order for 10.
        // AmountExec on the type 41 line is now 3, so the order gets 10 - 3 = 7 executed and its
        // flag is set to open again. This works only because writePerGoods has already run for k.
        if (!execRule(code, r, rt, cOrder, db, visited)
            || !UpdateRelOrderFlag(code, rt, cOrder ? cOrder->OrderType() : t, db))
            return false;
    }
    return true;
}

// Executed quantity per goods: what the referencing lines moved less what was returned
// against them.
bool ruleExecuted(const QString &k, int t, int r, DbAdo &db)
{
    // Referenced types 4 and 7 get no executed quantity; UpdateRelOrderFlag and
    // UpdateRelOrderByMtl leave them out too.
    if (r == 4 || r == 7)
        return true;
    const QString lr = GetOrderDetailTable(r);
    const QString lt = GetOrderDetailTable(t);
    if (lr.isEmpty() || lt.isEmpty())
        return true;
    QList<RefLine> lines;
    QHash<QString, double> sums;
    // AmountExec of the referring lines holds what was returned against them, so lines of 10 and 5
    // with 3 returned on the first give 7 + 5 = 12.
    if (!linesOf(db, lr, k, lines)
        || !groupedSums(db, QStringLiteral("Select CLCode, Sum(Amount-AmountExec) From ") + lt
                                + QStringLiteral(" Where RelBillCode = ?") + kLive + QStringLiteral(" Group By CLCode"),
                        {k}, sums)
        || !writePerGoods(db, lr, QStringLiteral("AmountExec"), k, lines, sums))
        return false;
    // Type 1 lines also take the current day as SJJHDate. The test is for a live referring line,
    // not for a sum above 0, so goods moved and then fully returned are dated too, and goods with
    // no referring line keep the date they had.
    if (r == 1) {
        // The zeros in the format are copied literally, which gives the start of the day as text.
        const QString today = Clock::Now().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        for (const RefLine &l : lines) {
            if (sums.contains(l.code.toLower())
                && !db.ExecuteSqlParams(QStringLiteral("Update ") + lr
                                            + QStringLiteral(" Set SJJHDate = ? Where BillCode = ? And CLCode = ?"),
                                        {today, k, l.code}))
                return false;
        }
    }
    return true;
}

// Requisitions against a work order (its material lines' requisitioned quantity) or
// against bill type 6.
bool ruleRequisition(const QString &k, int t, int r, DbAdo &db)
{
    if (r == 6)
        return ruleExecuted(k, t, r, db);
    // Requisitions that refer to other types change nothing.
    if (r != 4702)
        return true;
    QList<RefLine> lines;
    QHash<QString, double> sums;
    // The three steps stop at the first failure, so LYAmount is not touched unless both reads
    // succeeded. The table names are the ones GetOrderDetailTable gives for 4702 and 51 and must
    // change together with it.
    return linesOf(db, QStringLiteral("SC_JGDetail"), k, lines)
           && groupedSums(db, QStringLiteral("Select CLCode, Sum(Amount) From JXC_IOCKCJB Where RelBillCode = ?") + kLive
                                  + QStringLiteral(" Group By CLCode"),
                          {k}, sums)
           && writePerGoods(db, QStringLiteral("SC_JGDetail"), QStringLiteral("LYAmount"), k, lines, sums);
}

// A work order made from plan k: the plan's issued quantity.
bool ruleWorkOrder(const QString &k, const clsOrder *cOrder, DbAdo &db)
{
    // No statement has failed here, so the reason is set by hand; UpdateRelOrderExec logs
    // LastError, which would otherwise not explain the failure.
    if (!cOrder) {
        db.SetLastError(QStringLiteral("缺少单据表头"));
        return false;
    }
    if (cOrder->RelBillCode.isEmpty())
        return true;
    // Sums every live work order of the plan, not just the current one: two of 40 and 60 make
    // YXDAmount 100. The quantity is on the header, hence the FlagE test in place of kLive.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Sum(JGAmount) From SC_JGD Where RelBillCode = ? And (FlagE Is Null Or FlagE > -1)"), {k});
    if (!rs)
        return false;
    const double x = rs->Eof() ? 0 : Vb::Val(Vb::CStr(rs->Value(0)));
    return db.ExecuteSqlParams(QStringLiteral("Update SC_JHD Set YXDAmount = ?, RowVer = Coalesce(RowVer, 0) + 1 Where Code = ?"), {x, k});
}

// An acceptance of work order k: accepted and scrapped quantities of each finished goods,
// and from its bill of materials the used and scrapped material. A finished goods without
// a bill of materials updates the work order only and the next goods goes on.
bool ruleAcceptance(const QString &k, const clsOrder *cOrder, DbAdo &db)
{
    if (!cOrder) {
        db.SetLastError(QStringLiteral("缺少单据表头"));
        return false;
    }
    QList<RefLine> goods;
    // The goods come from the acceptance itself, not from work order k, so its lines must already
    // be stored. The sums below still take in all live acceptances of k for those goods.
    if (!linesOf(db, QStringLiteral("SC_YSDetail"), cOrder->Code, goods))
        return false;
    for (const RefLine &g : goods) {
        RecordsetPtr sums = db.OpenRecordsetParams(
            QStringLiteral("Select Sum(YSAmount), Sum(FPAmount) From SC_YSDetail Where RelBillCode = ? And CLCode = ?")
                + kLive,
            {k, g.code});
        if (!sums)
            return false;
        const double ys = sums->Eof() ? 0 : Vb::Val(Vb::CStr(sums->Value(0)));
        const double fp = sums->Eof() ? 0 : Vb::Val(Vb::CStr(sums->Value(1)));
        if (!db.ExecuteSqlParams(QStringLiteral("Update SC_JGD Set SYAmount = ?, FPAmount = ?, RowVer = Coalesce(RowVer, 0) + 1 Where Code = ?"), {ys, fp, k}))
            return false;
        // The inner join passes over materials that have no record in Pub_CJB.
        RecordsetPtr bom = db.OpenRecordsetParams(
            QStringLiteral("Select B.Amount As BomAmount, C.Code From SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code = C.Code "
                           "Where B.ParentCode = ?"),
            {g.code});
        if (!bom)
            return false;
        for (bom->MoveFirst(); !bom->Eof(); bom->MoveNext()) {
            const double q = Vb::Val(Vb::CStr(bom->Value(0)));
            // Scrapped goods used material too, so they count in both figures. With 8 accepted, 2
            // scrapped and 3 of a material per piece, SYAmount is (8 + 2) * 3 = 30 and FPAmount 2
            // * 3 = 6.
            if (!db.ExecuteSqlParams(
                    QStringLiteral("Update SC_JGDetail Set SYAmount = ?, FPAmount = ? Where BillCode = ? And CLCode = ?"),
                    {(ys + fp) * q, fp * q, k, Vb::CStr(bom->Value(1))}))
                return false;
        }
    }
    return true;
}

bool execRule(const QString &k, int t, int r, const clsOrder *cOrder, DbAdo &db, QSet<QString> &visited)
{
    // Marked before the rule runs, because ruleReturn may lead back to this bill; marking it
    // afterwards would let two returns that refer to each other recurse without end.
    visited.insert(k.toLower());
    switch (t) {
    case 33:
    case 42:
        return ruleReturn(k, t, r, cOrder, db, visited);
    case 51:
        return ruleRequisition(k, t, r, db);
    case 4701:
    case 4703:
        return true;
    case 4702:
        return ruleWorkOrder(k, cOrder, db);
    case 4704:
        return ruleAcceptance(k, cOrder, db);
    // Any type not listed above is treated as an ordinary execution of the bill it refers to.
    default:
        return ruleExecuted(k, t, r, db);
    }
}
}  // namespace

bool UpdateRelOrderExec(const QString &sCode, int lngOrderType, int lngRelOrderType, const clsOrder *cOrder, DbAdo &db)
{
    // An empty code means the bill refers to nothing, which counts as success.
    if (sCode.isEmpty())
        return true;
    // A new set for each call, so the loop guard covers one chain and a later call recomputes the
    // same bills again.
    QSet<QString> visited;
    if (!execRule(sCode, lngOrderType, lngRelOrderType, cOrder, db, visited))
        return fail(db, QStringLiteral("UpdateRelOrderExec"), QStringLiteral("cMtl"));
    return true;
}

bool UpdateRelOrderFlag(const QString &sCode, int lngRelOrderType, int lngOrderType, DbAdo &db)
{
    Q_UNUSED(lngOrderType)
    if (sCode.isEmpty() || lngRelOrderType == 4 || lngRelOrderType == 7)
        return true;
    const QString ht = GetOrderTable(lngRelOrderType);
    // Only these two header tables have their FlagF updated; the comparison also turns away types
    // with an empty table name.
    if (ht != QLatin1String("JXC_Order") && ht != QLatin1String("JXC_IOCK"))
        return true;
    const QString lt = GetOrderDetailTable(lngRelOrderType);
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + lt
                                                 + QStringLiteral(" Where Amount-AmountExec > 0 And BillCode = ?") + kLive,
                                             {sCode});
    if (!rs)
        return fail(db, QStringLiteral("UpdateRelOrderFlag"), QStringLiteral("cMtl"));
    // One live line with something left keeps the bill open: 10 ordered and 7 executed gives FlagF
    // 0, while 10 or 12 executed gives 1. A bill without live lines counts 0 and is flagged 1.
    const bool open = !rs->Eof() && Vb::CLng(rs->Value(0)) > 0;
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + ht + QStringLiteral(" Set FlagF = ?, RowVer = Coalesce(RowVer, 0) + 1 Where Code = ?"),
                             {open ? 0 : 1, sCode}))
        return fail(db, QStringLiteral("UpdateRelOrderFlag"), QStringLiteral("cMtl"));
    return true;
}

bool RecalcRelOrder(const QString &sCode, int lngOrderType, int lngRelOrderType, const clsOrder *cOrder, DbAdo &db)
{
    return UpdateRelOrderExec(sCode, lngOrderType, lngRelOrderType, cOrder, db)
           && UpdateRelOrderFlag(sCode, lngRelOrderType, lngOrderType, db);
}

// Refreshes AmountExec for one goods of one referenced bill. It does not deduct returns through
// AmountExec as ruleExecuted does, and it leaves FlagF alone, so a caller that needs the flag has
// to run UpdateRelOrderFlag afterwards.
bool UpdateRelOrderByMtl(int lngOrderType, const QString &sRelBillCode, int lngRelOrderType, const QString &sCLCode,
                         DbAdo &db)
{
    if (lngRelOrderType == 0 || lngRelOrderType == 4 || lngRelOrderType == 7 || sRelBillCode.isEmpty())
        return true;
    const QString lt = GetOrderDetailTable(lngOrderType);
    const QString lr = GetOrderDetailTable(lngRelOrderType);
    if (lt.isEmpty() || lr.isEmpty())
        return true;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Sum(Amount*IOType) From ") + lt
                                                 + QStringLiteral(" Where RelBillCode = ? And CLCode = ?") + kLive,
                                             {sRelBillCode, sCLCode});
    if (!rs)
        return fail(db, QStringLiteral("UpdateRelOrderByMtl"), QStringLiteral("cMtl"));
    // Amounts are signed by direction, so opposite movements offset each other and the sign is
    // dropped at the end: 10 at -1 and 3 at +1 sum to -7 and store 7.
    const double x = qAbs(rs->Eof() ? 0 : Vb::Val(Vb::CStr(rs->Value(0))));
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + lr + QStringLiteral(" Set AmountExec = ? Where BillCode = ? And CLCode = ?"),
                             {x, sRelBillCode, sCLCode}))
        return fail(db, QStringLiteral("UpdateRelOrderByMtl"), QStringLiteral("cMtl"));
    return true;
}

bool UpdateRelOrderByFee(const QString &sCode, int lngOrderType, int lngRelOrderType, const QString &strRemark,
                         DbAdo &db)
{
    const QString proc = QStringLiteral("UpdateRelOrderByFee");
    if (sCode.isEmpty())
        return true;
    const QString lt = GetOrderDetailTable(lngOrderType);
    const QString ht = GetOrderTable(lngRelOrderType);
    if (lt.isEmpty() || ht.isEmpty())
        return true;
    // The settled money is the sum of the live lines plus the YUSFK already on the header: lines
    // of 300 and 200 with YUSFK 100 store 600. YUSFK is read, never written, so repeating the call
    // does not add it twice.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Sum(BCSFMoney) From ") + lt + QStringLiteral(" Where RelBillCode = ?") + kLive, {sCode});
    if (!rs)
        return fail(db, proc, QStringLiteral("cOrder"));
    const double s = rs->Eof() ? 0 : Vb::Val(Vb::CStr(rs->Value(0)));
    // An older database without these columns fails the statement: the save then fails with
    // the database's reason instead of recording a settlement that is not there.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + ht + QStringLiteral(" Set YSFMoney = ? + YUSFK, RowVer = Coalesce(RowVer, 0) + 1 Where Code = ?"),
                             {s, sCode}))
        return fail(db, proc, QStringLiteral("cOrder"));
    // For type 81, and only with the option on, the remark is copied to every line of the settled
    // bill, replacing what Remark and Memos held.
    if (lngOrderType == 81 && gRun().AutoCalcCMtlAmount != 0) {
        const QString lr = GetOrderDetailTable(lngRelOrderType);
        if (!lr.isEmpty()
            && (!db.ExecuteSqlParams(QStringLiteral("Update ") + lr + QStringLiteral(" Set Remark = ? Where BillCode = ?"),
                                     {strRemark, sCode})
                || !db.ExecuteSqlParams(QStringLiteral("Update ") + lr + QStringLiteral(" Set Memos = ? Where BillCode = ?"),
                                        {strRemark, sCode})))
            return fail(db, proc, QStringLiteral("cOrder"));
    }
    return true;
}

// Tells whether another bill refers to this one, with the first such bill in strMsg. A failed
// query also returns true, so a caller that refuses changes on true refuses them then as well; ok
// set to false and an empty strMsg tell that case apart.
bool IsHasYY(const clsOrder &cOrder, QString &strMsg, DbAdo &db, bool *ok)
{
    strMsg.clear();
    if (ok)
        *ok = true;
    auto broken = [&]() {
        WriteErrLog(kModule, QStringLiteral("IsHasYY"), QStringLiteral("cOrder"), db.LastError());
        if (ok)
            *ok = false;
        return true;
    };
    const int type = cOrder.OrderType();
    // Settlement lines are looked up for types 31 and 41 only, and a hit there returns before the
    // view is read.
    if (type == 31 || type == 41) {
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("SELECT S.OrderCaption, S.Code FROM JXC_SFB AS S INNER JOIN JXC_SFDetail AS D ON S.Code = D.BillCode "
                           "Where D.RelBillCode = ? And (S.FlagE Is Null Or S.FlagE > -1) Order By S.ID"),
            {cOrder.Code});
        if (!rs)
            return broken();
        if (!rs->Eof()) {
            strMsg = Vb::CStr(rs->Value(0)) + QLatin1Char(':') + Vb::CStr(rs->Value(1));
            return true;
        }
    }
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select OrderCaption, BillCode From v_cjio Where RelBillCode = ? Order By ID"), {cOrder.Code});
    if (!rs)
        return broken();
    if (rs->Eof())
        return false;
    // The message names the reference with the lowest ID as caption:code, then a carriage return
    // and the advice to delete that bill first.
    strMsg = Vb::CStr(rs->Value(0)) + QLatin1Char(':') + Vb::CStr(rs->Value(1)) + QLatin1Char('\r')
             + QStringLiteral("请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
    return true;
}

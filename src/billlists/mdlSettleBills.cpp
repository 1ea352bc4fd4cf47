/*
 * Turns amounts entered on listed bills into receipt or payment bills. SettleBills checks and
 * groups the rows in memory before it opens the transaction. For each group it then claims the
 * listed bills, builds and stores a header, inserts the detail lines under the header's code, and
 * recomputes the listed bills and the party's totals. The result is filled only after the commit,
 * so a caller that gets false finds it empty.
 */
#include "mdlSettleBills.h"

#include "DbAdo.h"
#include "Money.h"
#include "mdlFile.h"
#include "clsOrder.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlOrderTotals.h"
#include "mdlRelOrder.h"

#include <QDateTime>
#include <QVariantMap>

namespace
{
const QString kModule = QStringLiteral("mdlSettleBills");

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The database's own text goes to the log only; the user is told the step or bill code in what.
bool failDb(QString *error, DbAdo &db, const QString &what)
{
    WriteErrLog(kModule, QStringLiteral("SettleBills"), what, db.LastError());
    return fail(error, QStringLiteral("生成收付款单失败，没有保存任何内容：") + what);
}

// Amounts compare as money (Money::Units), so a rest of 0.30 covers an amount of 0.3 however
// the sums round; the stored rest is held to the same, less half a unit of the last decimal.
double HalfUnit() { return Money::FromUnits(1) / 2; }

// The new bill's header: the party of the group's first bill and nothing of its audit, void,
// settled-money or stock state.
clsOrder newHeader(const clsOrder &first, const SettleMode &mode, const SettleRow &row, double total,
                   const QString &operatorName, const QString &today)
{
    // Starts blank and copies field by field, so a field added to clsOrder is not carried over
    // until it is listed here.
    clsOrder h;
    h.SetOrderType(mode.newType);
    h.CustomerCode = row.customerCode;
    h.Customer = first.Customer;
    h.Vender = first.Vender;
    h.LinkMan = first.LinkMan;
    h.LinkCall = first.LinkCall;
    h.CorpAddress = first.CorpAddress;
    h.CorpFax = first.CorpFax;
    h.HeadShip = first.HeadShip;
    h.EmpCode = first.EmpCode;
    h.EmpMan = first.EmpMan;
    h.Branch = first.Branch;
    h.MoneyType = first.MoneyType;
    h.InDepartMent = first.InDepartMent;
    h.OutDepartMent = first.OutDepartMent;
    h.HTCode = first.HTCode;
    h.ProjName = first.ProjName;
    h.BillDate = today;
    h.BillMan = operatorName;
    if (mode.msgId == 1404)
        h.InAccount = QStringLiteral("现金");
    else
        h.OutAccount = QStringLiteral("现金");
    OrderTypeInfo info;
    if (InitOrderInfo(mode.newType, info))
        h.OrderCaption = info.Caption;
    // Only the group's first bill is named in the header; the others are reached through
    // RelBillCode of the detail lines.
    h.OldCode = first.Code;
    h.Remark = QStringLiteral("直接生成[") + first.Code + QStringLiteral("]");
    h.TotalPrice = total;
    h.RealSFMoney = total;
    return h;
}
}

SettleMode SettleMode::Of(int msgId)
{
    // The braces fill the members in declaration order, so reordering SettleMode would change
    // their meaning: 1404 lists type 41 and makes type 81.
    SettleMode m;
    if (msgId == 1404)
        m = {1404, 41, 81, QStringLiteral("收款"), QStringLiteral("Customer")};
    else if (msgId == 1405)
        m = {1405, 31, 71, QStringLiteral("付款"), QStringLiteral("Vender")};
    return m;
}

double SettleTotal(const QList<SettleRow> &rows)
{
    // Negative amounts are left out, so 100, 0 and -20 give 100, although SettleBills refuses such
    // a list.
    double total = 0;
    for (const SettleRow &r : rows)
        if (r.amount > 0)
            total += r.amount;
    return total;
}

bool SettleBills(DbAdo &db, const SettleMode &mode, const QList<SettleRow> &rows, const QString &operatorName,
                 SettleResult &result, QString *error)
{
    result = SettleResult();
    if (!mode.Valid())
        return fail(error, QStringLiteral("此列表不能生成收付款单！"));

    // Groups: runs of consecutive rows with an amount that share the party.
    QList<QList<SettleRow>> groups;
    // Rows with amount 0 are skipped before the party is compared, so they do not end a group: A
    // 10, B 0, A 5 makes one bill of 15, whereas A 10, B 3, A 5 makes three bills.
    for (const SettleRow &r : rows) {
        if (r.amount < 0)
            return fail(error, QStringLiteral("单据[") + r.code + QStringLiteral("]的本次") + mode.verb
                                   + QStringLiteral("金额必须大于0！"));
        if (r.amount == 0)
            continue;
        // Checks against the listed figures, which may be out of date; the claim below tests the
        // stored ones again. Total 100, settled 60 and returned 10 leave 30, so 30 passes and 31
        // is refused.
        if (Money::Units(r.amount) > Money::Units(r.Unpaid()))
            return fail(error, QStringLiteral("单据[") + r.code + QStringLiteral("]：收付款金额不能大于未收付金额，请重新输入！"));
        if (groups.isEmpty() || groups.last().first().party != r.party)
            groups.append(QList<SettleRow>());
        groups.last().append(r);
    }
    if (groups.isEmpty())
        return fail(error, QStringLiteral("请设置需要") + mode.verb
                               + QStringLiteral("的内容，单击【收付款】列标志进行收付款操作,也可以在【本次收付款金额】直接输入")
                               + mode.verb + QStringLiteral(" 金额"));

    OrderTypeInfo info;
    InitOrderInfo(mode.newType, info);
    const QString headerTable = GetOrderTable(mode.listedType);
    // Taken once, so all bills of the run carry the same BillDate.
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    DbTransaction tx(db);
    if (!tx.IsActive())
        return failDb(error, db, QStringLiteral("事务"));
    QStringList codes;
    int lastId = 0;
    for (const QList<SettleRow> &group : groups) {
        // The claims first: each bill's settled money rises only while its rest still covers it.
        double total = 0;
        for (const SettleRow &r : group) {
            // Test and increase are one statement. With a stored rest of 30, a claim of 30
            // matches; a second one finds a rest of 0 and matches no row. Null money counts as 0,
            // FlagE -1 (void) is excluded, and the raised RowVer lets a bill window that loaded
            // the bill earlier notice the change.
            if (!db.ExecuteSqlParams(QStringLiteral("Update ") + headerTable
                                         + QStringLiteral(" Set YSFMoney = Coalesce(YSFMoney,0) + ?, RowVer = Coalesce(RowVer,0) + 1"
                                                          " Where ID = ? And OrderType = ? And FlagE > -1"
                                                          " And Coalesce(TotalPrice,0) - Coalesce(YSFMoney,0) - Coalesce(YTMoney,0) >= ?"),
                                     {r.amount, r.id, mode.listedType, r.amount - HalfUnit()}))
                return failDb(error, db, r.code);
            // No matching row is not a database error, so it gets its own message; groups already
            // written in this run are given up too.
            if (db.RowsAffected() != 1)
                return fail(error, QStringLiteral("单据[") + r.code
                                       + QStringLiteral("]已被其他工作站收付款、作废或更改，未收付金额不足，本次没有生成任何")
                                       + mode.verb + QStringLiteral("单。请重新查找后再试！"));
            total += r.amount;
        }

        clsOrder first;
        first.Code = group.first().code;
        if (!GetOrderInfo(first, mode.listedType, db))
            return failDb(error, db, group.first().code);
        clsOrder header = newHeader(first, mode, group.first(), total, operatorName, today);
        // Must precede the lines: newHeader leaves Code empty, and the lines store header.Code as
        // their BillCode.
        if (!AddOrder(header, db, info.PreCode, info.Format))
            return failDb(error, db, QStringLiteral("单据头"));

        QList<QVariantMap> lines;
        for (const SettleRow &r : group) {
            QVariantMap line;
            line.insert(QStringLiteral("BillCode"), header.Code);
            line.insert(QStringLiteral("RelBillCode"), r.code);
            line.insert(QStringLiteral("RelBillDate"), r.billDate.isEmpty() ? QVariant(today) : QVariant(r.billDate));
            line.insert(QStringLiteral("RelTotalPrice"), r.total);
            line.insert(QStringLiteral("RelOrderType"), mode.listedType);
            // The line keeps the figures as listed before this settlement, for example settled 60,
            // rest 30, now 30, and not the value the claim has just raised.
            line.insert(QStringLiteral("YSFMoney"), r.settled);
            line.insert(QStringLiteral("WSFMoney"), r.Unpaid());
            line.insert(QStringLiteral("BCSFMoney"), r.amount);
            lines << line;
        }
        QList<int> ids;
        if (!InsertNumberedRows(db, QStringLiteral("JXC_SFDetail"), lines, ids))
            return failDb(error, db, QStringLiteral("收付款明细"));
        // Follows the insert so that the new lines are stored when the listed bills are
        // recomputed; the party's totals come last, the order clsBill uses as well.
        for (const SettleRow &r : group)
            if (!UpdateRelOrderByFee(r.code, mode.newType, mode.listedType, QString(), db))
                return failDb(error, db, r.code);
        if (!UpdateCrmInfoByOrder(header, db))
            return failDb(error, db, QStringLiteral("往来单位合计"));
        codes << header.Code;
        lastId = header.ID;
    }
    if (!tx.Commit())
        return failDb(error, db, QStringLiteral("提交"));
    result.codes = codes;
    result.lastId = lastId;
    return true;
}

/*
 * Stores what hangs below a bill's header: goods lines, fees, detail rows, anti-code rows and the
 * deposit bill made from an order. SaveMtls, SaveFee and SaveCWDetail only insert, so rows from an
 * earlier save must be gone before they run, whereas AddFee and SaveDetail delete the old rows
 * themselves. Only SaveOrderPrepay opens a transaction here; the other writers need the caller's
 * if a failure halfway is to leave nothing. SaveMtls and SaveFee can also collect the related bill
 * codes for the caller.
 */
#include "mdlOrderLines.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "clsOrder.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlRelOrder.h"

namespace
{
const QString kModule = QStringLiteral("mdlJXC");

// The functions here return only a bool, so the reason is put on the connection, where the caller
// can read it with LastError, as well as in the log.
bool fail(DbAdo &db, const QString &proc, const QString &why)
{
    db.SetLastError(why);
    WriteErrLog(kModule, proc, QStringLiteral("cOrder"), why);
    return false;
}

}  // namespace

// Sets a column's value, replacing one the row exchange wrote under another letter case.
static void setColumn(QVariantMap &values, const QString &column, const QVariant &v)
{
    // Map keys are case-sensitive, so "billcode" and "BillCode" could both be present and name one
    // column twice in an insert. erase already returns the next position, hence the step forward
    // only when nothing was erased.
    for (auto it = values.begin(); it != values.end();) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            it = values.erase(it);
        else
            ++it;
    }
    values.insert(column, v);
}

void AddRelOrderRef(RelOrderRefs &refs, const QString &code, int relOrderType)
{
    if (code.isEmpty())
        return;
    // Codes match without regard to letter case and the first entry wins: adding A01 with type 1
    // and then a01 with type 2 leaves only A01 with type 1.
    for (const auto &r : refs) {
        if (r.first.compare(code, Qt::CaseInsensitive) == 0)
            return;
    }
    refs.append({code, relOrderType});
}

QString LinesWithoutGoods(const QList<clsMtlPtr> &lines, bool newOnly)
{
    // Counts non-null lines, including saved ones skipped by newOnly, so the message gives the
    // line's place in the whole list. Only the first bad line is reported, and an empty result
    // means none was found. A line with neither code nor name passes, since SaveMtls drops it.
    int position = 0;
    for (const clsMtlPtr &m : lines) {
        if (!m)
            continue;
        ++position;
        if (newOnly && m->ID > 0)
            continue;
        if (m->Code.trimmed().isEmpty() && !m->name.trimmed().isEmpty())
            return QStringLiteral("第") + QString::number(position) + QStringLiteral("行[") + m->name +
                   QStringLiteral("]没有商品编码，请重新选择商品或者删除该行！");
    }
    return QString();
}

bool SaveMtls(const clsOrder &cOrder, QList<clsMtlPtr> &lines, int lngIOType, const QString &strCKName, DbAdo &db,
              RelOrderRefs *refs)
{
    const QString proc = QStringLiteral("SaveMtls");
    const int type = cOrder.OrderType();
    const QString table = GetOrderDetailTable(type);
    if (table.isEmpty())
        return fail(db, proc, QStringLiteral("单据类型没有明细表：") + QString::number(type));
    // Checked before lines are removed, so that the position in the message fits the list as the
    // caller passed it.
    if (const QString why = LinesWithoutGoods(lines); !why.isEmpty())
        return fail(db, proc, why);
    // A line of no quantity moves nothing and is not kept, but a stock check's quantity is
    // its difference: a goods counted at its book is a count all the same, judged again at
    // every save against the stock at the check's time. (A line left at a book below zero
    // was never counted: no count is below zero.)
    const bool keepsCounts = IsStockCheckOrderType(type);
    // A stock check line with Amount 0 and AmountExec 10 stays; with AmountExec -2 it goes, as
    // does a zero line of another bill type. This is the caller's own list, so the dropped lines
    // disappear there too.
    lines.removeIf([keepsCounts](const clsMtlPtr &m) {
        if (!m || (m->Code.isEmpty() && m->name.isEmpty()))
            return true;
        return m->Amount() == 0 && !(keepsCounts && !m->Code.isEmpty() && m->AmountExec >= 0);
    });
    // The condition is never true: the query returns no rows and serves only to give
    // OrderRowValues the table's columns.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return fail(db, proc, db.LastError());
    QList<QVariantMap> rows;
    for (int i = 0; i < lines.size(); ++i) {
        clsMtl &m = *lines[i];
        // Numbered after the removal, so the stored order has no gaps: if the second of three
        // lines was dropped, the other two become 1 and 2.
        m.OrderNo = i + 1;
        // Cost is kept before tax: an in-bound line brings its deal price, never the price
        // with tax. A sales return brings back the cost it left with.
        if (lngIOType == 1 && type != 42)
            m.CostPrice = m.CJPrice();
        // Types above 10 take direction and warehouse from the arguments; for the rest each line
        // keeps its own.
        if (type > 10) {
            m.IOType = lngIOType;
            m.CKName = strCKName;
        }
        // A stock check keeps what was counted: its book is counted - difference when it is
        // shown again. Elsewhere the executed quantity starts at nothing.
        if (!IsStockTakeOrderType(type))
            m.AmountExec = 0;
        m.BillCode = cOrder.Code;
        QVariantMap values;
        OrderRowValues(*rs, [&](Recordset &r) { m.Serial(false, r, clsMtl::SkipID); }, values);
        // Set after the exchange, so these values replace whatever Serial wrote for the two
        // columns.
        setColumn(values, QStringLiteral("BillCode"), cOrder.Code);
        setColumn(values, QStringLiteral("RelBillCode"), m.RelBillCode);
        rows << values;
    }
    QList<int> ids;
    if (!InsertNumberedRows(db, table, rows, ids))
        return fail(db, proc, db.LastError());
    // The ids match the lines by index. ID and IsSaved change only once the insert has succeeded,
    // so after a failure they still read as before.
    for (int i = 0; i < lines.size(); ++i) {
        lines[i]->ID = ids.at(i);
        lines[i]->IsSaved = true;
        if (refs)
            AddRelOrderRef(*refs, lines[i]->RelBillCode, lines[i]->RelOrderType);
    }
    return true;
}

// Changes the fees in place: each gets the bill code before the insert and its new ID after it.
// strTable is joined into the SQL unchanged, so it must be a plain table name.
bool SaveFee(const QString &strBillCode, QList<clsFee> &fees, const QString &strTable, DbAdo &db, RelOrderRefs *refs)
{
    const QString proc = QStringLiteral("SaveFee");
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where 1=0"));
    if (!rs)
        return fail(db, proc, db.LastError());
    QList<QVariantMap> rows;
    for (clsFee &f : fees) {
        f.BillCode = strBillCode;
        QVariantMap values;
        OrderRowValues(*rs, [&](Recordset &r) { f.Serial(false, r); }, values);
        setColumn(values, QStringLiteral("BillCode"), strBillCode);
        rows << values;
    }
    QList<int> ids;
    if (!InsertNumberedRows(db, strTable, rows, ids))
        return fail(db, proc, db.LastError());
    for (int i = 0; i < fees.size(); ++i) {
        fees[i].ID = ids.at(i);
        if (refs)
            AddRelOrderRef(*refs, fees[i].RelBillCode, fees[i].RelOrderType);
    }
    return true;
}

bool AddFee(const QString &strBillCode, clsFee &cFee, const QString &strTable, DbAdo &db)
{
    // Clears every fee of the bill, so afterwards cFee is the only one. Delete and insert succeed
    // or fail together only within a transaction of the caller.
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From ") + strTable + QStringLiteral(" Where BillCode = ?"), {strBillCode}))
        return fail(db, QStringLiteral("AddFee"), db.LastError());
    // SaveFee takes a list, so the fee is saved as a copy and handed back, with its bill code and
    // ID, only on success.
    QList<clsFee> one{cFee};
    if (!SaveFee(strBillCode, one, strTable, db))
        return false;
    cFee = one.first();
    return true;
}

bool SaveCWDetail(const QString &strBillCode, const QList<QVariantMap> &rows, const QString &strTable, DbAdo &db)
{
    const QString proc = QStringLiteral("SaveCWDetail");
    const QStringList columns = db.TableColumns(strTable);
    // ID is left out in any letter case because InsertNewIDRow numbers the row itself. BillCode is
    // set last, so the argument wins over a code the row brought along. A result of 0 means the
    // insert failed, with the reason in error.
    for (const QVariantMap &row : rows) {
        QVariantMap values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            // A grid column that is no column of the table is not stored.
            if (columns.contains(it.key(), Qt::CaseInsensitive) && it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                values.insert(it.key(), it.value());
        }
        setColumn(values, QStringLiteral("BillCode"), strBillCode);
        QString error;
        if (InsertNewIDRow(db, strTable, values, QString(), &error) == 0)
            return fail(db, proc, error);
    }
    return true;
}

bool SaveDetail(const QString &billCode, const QList<AntiCodeRow> &rows, DbAdo &db)
{
    const QString proc = QStringLiteral("SaveDetail");
    // The given rows replace all that the bill had, so an empty list just clears them.
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode = ?"), {billCode}))
        return fail(db, proc, db.LastError());
    for (const AntiCodeRow &r : rows) {
        QString error;
        if (InsertNewIDRow(db, QStringLiteral("JXC_IOCKCJBAnti"),
                           {{QStringLiteral("BillCode"), billCode},
                            {QStringLiteral("CLCode"), r.CLCode},
                            {QStringLiteral("BarCode"), r.BarCode},
                            {QStringLiteral("AntiCode"), r.AntiCode},
                            {QStringLiteral("Amount"), r.Amount}},
                           QString(), &error)
            == 0)
            return fail(db, proc, error);
    }
    return true;
}

bool LoadDetail(const QString &billCode, QList<AntiCodeRow> &rows, DbAdo &db)
{
    // Emptied first, so a failed read leaves no rows of another bill behind. The Select list and
    // the AntiCodeRow initializer below share one order and must be changed together.
    rows.clear();
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select CLCode, BarCode, AntiCode, Amount From JXC_IOCKCJBAnti Where BillCode = ? Order By ID"),
        {billCode});
    if (!rs)
        return fail(db, QStringLiteral("LoadDetail"), db.LastError());
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        rows << AntiCodeRow{Vb::CStr(rs->Value(0)), Vb::CStr(rs->Value(1)), Vb::CStr(rs->Value(2)),
                            Vb::Val(Vb::CStr(rs->Value(3)))};
    return true;
}

namespace
{
// The bill type a deposit of an order becomes: 81 receipt for a sales order, 71 payment for
// a purchase order, 0 for other orders.
int prepayType(int orderType) { return orderType == 2 ? 81 : orderType == 1 ? 71 : 0; }
}  // namespace

bool RemoveOrderPrepay(const clsOrder &cOrder, DbAdo &db)
{
    // A sales order (2) looks for bills of type 81, a purchase order (1) for type 71. Another
    // type, or an order without a code, has no deposit bill to remove, which counts as success.
    const int newType = prepayType(cOrder.OrderType());
    if (newType == 0 || cOrder.Code.isEmpty())
        return true;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Code From JXC_SFB Where RelBillCode = ? And OrderType = ? Order By ID"), {cOrder.Code, newType});
    if (!rs)
        return fail(db, QStringLiteral("RemoveOrderPrepay"), db.LastError());
    // All codes are read out before the first delete, so the deletes do not disturb the walk
    // through the recordset. Each bill then goes through clsBill's own Load and Delete instead of
    // a bare SQL delete.
    QStringList codes;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        codes << Vb::CStr(rs->Value(0));
    for (const QString &code : codes) {
        clsBill made;
        if (!made.Load(newType, code, &db) || !made.Delete(&db))
            return fail(db, QStringLiteral("RemoveOrderPrepay"), made.LastError());
    }
    return true;
}

bool SaveOrderPrepay(const clsOrder &cOrder, const QString &dtpDate, DbAdo &db)
{
    const QString proc = QStringLiteral("SaveOrderPrepay");
    DbTransaction tr(db);
    if (!tr.IsActive())
        return fail(db, proc, db.LastError());
    // Removing the earlier deposit bill first means that repeating the call leaves one, not two.
    // It runs inside tr, so if the new bill cannot be saved the old one remains.
    if (!RemoveOrderPrepay(cOrder, db))
        return false;
    const int type = cOrder.OrderType();
    const int newType = prepayType(type);
    if (newType == 0)
        return tr.Commit() || fail(db, proc, db.LastError());
    const bool sales = type == 2;
    OrderTypeInfo info;
    InitOrderInfo(newType, info);
    clsBill made;
    clsOrder &bill = made.Header;
    bill = NewOrderCopy(cOrder);
    // The order's deposit becomes the whole amount of the new bill: an order of 1000 with YUSFK
    // 200 gives TotalPrice 200 and YUSFK 0.
    bill.YUSFK = 0;
    bill.TotalPrice = cOrder.YUSFK;
    bill.RealSFMoney = cOrder.RealSFMoney;
    // RemoveOrderPrepay finds the bill by this code together with its type, so it must be the
    // order's code.
    bill.RelBillCode = cOrder.Code;
    bill.SetOrderType(newType);
    if (sales) {
        bill.OrderCaption = QStringLiteral("销售收款单");
        bill.SKType = 1;
        bill.Remark = QStringLiteral("销售订单[") + cOrder.Code + QStringLiteral("]转预收款");
    } else {
        bill.OrderCaption = info.Caption;
        // The payment type of a deposit: the advance-payment entry of the type list (id 1)
        // and its text.
        bill.FKType = 1;
        bill.FKTypeT = QStringLiteral("预付款");
        bill.Remark = QStringLiteral("采购订单[") + cOrder.Code + QStringLiteral("]转预付款");
    }
    if (!dtpDate.isEmpty())
        bill.BillDate = dtpDate;
    made.CodePrefix = info.PreCode;
    made.CodeFormat = info.Format;
    // The single fee line ties the payment to the order. In the example of 1000 and 200, BCSFMoney
    // is 200 while RelTotalPrice keeps the order's full 1000.
    clsFee fee;
    fee.BCSFMoney = cOrder.YUSFK;
    fee.RelBillCode = cOrder.Code;
    fee.RelOrderType = type;
    fee.RelTotalPrice = cOrder.TotalPrice;
    fee.RelBillDate = cOrder.BillDate;
    fee.Remark = bill.Remark;
    made.Fees = {fee};
    // Saved over the same connection that tr was opened on, so the removal and the new bill become
    // final together at the commit.
    if (!made.Save(&db))
        return fail(db, proc, made.LastError());
    return tr.Commit() || fail(db, proc, db.LastError());
}

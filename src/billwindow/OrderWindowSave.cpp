// What some bill types write beside their header and lines, inside the save's transaction.

#include "OrderWindow.h"

#include "DbAdo.h"
#include "VbRuntime.h"
#include "mdlOrderTotals.h"

bool OrderWindow::writeBillExtras(const clsBill &bill, DbAdo &conn)
{
    const clsOrder &o = bill.Header;
    const int type = o.OrderType();
    const QString table = GetOrderTable(type);
    bool settledMoney = false;
    if (type == 36 || type == 44) {
        // These bills are settled in full when they are made.
        if (!conn.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set YSFMoney = TotalPrice Where ID = ?"),
                                   {o.ID}))
            return false;
        settledMoney = true;
    } else if ((type == 31 || type == 41) && o.OperType == 2 && o.YUSFK != 0) {
        // A deposit of a new purchase receipt or sales issue counts as already settled.
        if (!conn.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set YSFMoney = ? Where ID = ?"),
                                   {o.YUSFK, o.ID}))
            return false;
        settledMoney = true;
    }
    if (type == 7) {
        // The order is fully distributed once every line names where it went.
        const QString detail = GetOrderDetailTable(type);
        RecordsetPtr rs = conn.OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + detail
                                                       + QStringLiteral(" Where (CusText5 = '' Or CusText5 Is Null) And BillCode = ?"),
                                                   {o.Code});
        if (!rs || rs->Eof())
            return false;
        const QString state = Vb::CLng(rs->Value(0)) == 0 ? QStringLiteral("已分") : QString();
        if (!conn.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set DDState = ? Where ID = ?"), {state, o.ID}))
            return false;
    }
    if (type == 58 && !writeHeaderGoods(o, conn))
        return false;
    if (type == 54) {
        // A stocktake's new price becomes the goods' sale price (a later line of the same
        // goods wins). A line counted without a new price leaves the sale price as it is.
        for (const clsMtlPtr &m : bill.Lines) {
            if (m && !m->Code.isEmpty() && m->PriceNew > 0
                && !conn.ExecuteSqlParams(QStringLiteral("Update Pub_CJB Set SalePrice = ? Where Code = ?"), {m->PriceNew, m->Code}))
                return false;
        }
    }
    // The party totals count the settled money.
    return !settledMoney || UpdateCrmInfoByOrder(o, conn);
}

#include "OrderCopyLines.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "OrderLines.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlOrderTables.h"

clsMtlPtr CopiedLineOf(const QString &code, const QString &billCode, double price, double amount, DbAdo *db)
{
    clsMtlPtr m = code.trimmed().isEmpty() ? clsMtlPtr() : GetMtlFromDBByCode(code.trimmed(), 2, QStringLiteral("Code"), db);
    if (!m || m->Code.isEmpty())
        return nullptr;
    m->SalePrice = price;
    m->SetAmount(amount);
    m->AmountExec = 0;
    m->RelBillCode = billCode.trimmed();
    m->RelOrderType = 0;
    if (m->RelBillCode.isEmpty() || !db)
        return m;
    // The bill's type, and what a check counted of the goods (its one line of them).
    RecordsetPtr rs = db->OpenRecordsetParams(
        QStringLiteral("Select H.OrderType, L.AmountExec From JXC_IOCK H Left Join JXC_IOCKCJB L On L.BillCode = H.Code "
                       "And L.CLCode = ? Where H.Code = ?"),
        {m->Code, m->RelBillCode});
    if (!rs) {
        WriteErrLog(QStringLiteral("OrderCopyLines"), QStringLiteral("CopiedLineOf"), m->RelBillCode, db->LastError());
        return nullptr;
    }
    if (!rs->Eof()) {
        m->RelOrderType = Vb::CInt(rs->Value(0));
        if (IsStockTakeOrderType(m->RelOrderType))
            m->AmountExec = Vb::Val(Vb::CStr(rs->Value(1)));
    }
    return m;
}

bool InsertCopiedMtl(OrderLines &lines, const clsMtlPtr &line)
{
    if (!line || line->Code.trimmed().isEmpty())
        return false;
    const double price = line->SalePrice;
    const double amount = line->Amount();
    // A stock check takes the goods, never another bill's quantity as a count (a sale's is
    // what was sold, a check's its difference): a check's line brings what was counted there,
    // any other is at the book until it is counted.
    if (lines.IsStockTake()) {
        if (IsStockTakeOrderType(line->RelOrderType)) {
            lines.InsertMtl(line, true, {}, StockCount{line->AmountExec, std::nullopt});
            return true;
        }
        for (const clsMtlPtr &other : lines.GridLines())
            if (other && other->Code.compare(line->Code, Qt::CaseInsensitive) == 0)
                return false;
        lines.InsertMtl(line, true);
        return true;
    }
    // The usual insertion gives the row, the goods' discount flag and the bill's discount;
    // its price comes from the goods record, so the copied price and amount follow.
    lines.InsertMtl(line, true);
    FlexGrid &g = lines.Grid();
    const clsMtlPtr m = lines.LineAt(g.Row());
    if (!m || m->Code.compare(line->Code, Qt::CaseInsensitive) != 0)
        return false;
    m->RelBillCode.clear();
    m->RelOrderType = 0;
    m->UnAmountExec = 0;
    m->AmountExec = 0;
    m->SalePrice = price;
    m->SetOriginPrice(price);
    m->SetAmount(amount);
    UpdateMtlToGrid(g, m, g.Row(), true);
    lines.LinesChanged();
    return true;
}

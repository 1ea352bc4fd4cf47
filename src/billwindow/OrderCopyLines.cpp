#include "OrderCopyLines.h"

#include "FlexGrid.h"
#include "OrderLines.h"
#include "mdlMtlGrid.h"

bool InsertCopiedMtl(OrderLines &lines, const clsMtlPtr &line)
{
    if (!line || line->Code.trimmed().isEmpty())
        return false;
    const double price = line->SalePrice;
    const double amount = line->Amount();
    // A stock check counts the copied quantity against the stock now, at cost.
    if (lines.IsStockTake()) {
        lines.InsertMtl(line, true, {}, StockCount{amount, std::nullopt});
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

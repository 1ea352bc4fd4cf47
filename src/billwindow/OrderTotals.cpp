#include "OrderTotals.h"

#include "FlexGrid.h"
#include "NumberInput.h"
#include "OrderLines.h"
#include "VbRuntime.h"
#include "mdlGridTotal.h"

OrderMtlTotals SumOrderLines(const FlexGrid &grid)
{
    OrderMtlTotals t;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (grid.IsSubtotal(r))
            continue;
        const clsMtlPtr m = grid.RowObject<clsMtl>(r);
        if (!m)
            continue;
        t.total += m->SumP();
        t.sumHK += m->SumHK();
        t.sumJF += m->SumJF();
    }
    // Each line sum is rounded already; the bill total carries no binary noise either.
    t.total = clsMtl::RoundMoney(t.total);
    t.sumHK = clsMtl::RoundMoney(t.sumHK);
    return t;
}

void CalcOrderMtlPrice(OrderLines &lines)
{
    OrderWindow &w = lines.Window();
    const OrderMtlTotals t = SumOrderLines(lines.Grid());
    clsOrder &order = w.Order();
    // The bill's own total is kept even without generated header fields: the save reads it.
    order.TotalPrice = t.total;
    if (w.mlngOrderType == 47)
        order.TotalJF = t.sumJF;
    const OrderHeaderAccess &h = lines.Header;
    // A front-desk window's header shows its place: the place takes the lines' totals when
    // they are the whole bill (applyTotals), and the header follows the place.
    if (h.has && !w.mbHotel) {
        auto put = [&h](const QString &field, double v) {
            if (h.has(field))
                h.setText(field, Vb::NumToText(v));
        };
        put(QStringLiteral("TotalPrice"), t.total);
        put(QStringLiteral("TotalSumHK"), t.sumHK);
        double qty = 0;
        if (h.has(QStringLiteral("Amount")))
            qty = Vb::Val(h.text(QStringLiteral("Amount")));
        put(QStringLiteral("Price"), qty == 0 ? t.total : t.total / qty);
        if (w.mlngOrderType == 47)
            put(QStringLiteral("TotalJF"), t.sumJF);
    }
    if (w.mbHotel && lines.Place.present && lines.Place.applyTotals)
        lines.Place.applyTotals(t.total, t.sumHK);
    lines.RefreshSumRow();
}

void CalcOrderFeePrice(OrderLines &lines)
{
    FlexGrid &g = lines.Grid();
    int col = g.ColIndex(QStringLiteral("BCSFMoney"));
    // Fee lines that settle no bill (a front-desk expense) carry their money as "SumP".
    const bool byCell = col < 0 && (col = g.ColIndex(QStringLiteral("SumP"))) >= 0;
    double sum = 0;
    bool any = false;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const FeeRowPtr f = byCell ? FeeRowPtr() : lines.FeeAt(r);
        if (f) {
            sum += f->fee.BCSFMoney;
            any = true;
        } else if (col >= 0) {
            sum += ParseNumberInput(g.TextMatrix(r, col)).value_or(0);
            any = true;
        }
    }
    if (!any && col < 0 && g.Rows() > g.FixedRows())
        return;
    sum = clsMtl::RoundMoney(sum);
    clsOrder &order = lines.Window().Order();
    order.TotalPrice = sum;
    const OrderHeaderAccess &h = lines.Header;
    if (!h.has)
        return;
    if (h.has(QStringLiteral("TotalPrice")))
        h.setText(QStringLiteral("TotalPrice"), Vb::NumToText(sum));
    if (h.has(QStringLiteral("RealSFMoney"))) {
        const double agio = order.Agio == 0 ? 1.0 : order.Agio;
        h.setText(QStringLiteral("RealSFMoney"), Vb::NumToText(clsMtl::RoundMoney(sum * agio)));
    }
}

void GetFeeFromGridByRow(const FlexGrid &grid, int lRow, clsFee &fee)
{
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const QString key = grid.ColKey(c);
        const QString text = grid.TextMatrix(lRow, c);
        // The id column's key carries a trailing blank; a column keyed "ID" is another one.
        if (key == QLatin1String("ID "))
            fee.ID = qint32(Vb::CLng(Vb::Val(text)));
        else if (key == QLatin1String("BillCode"))
            fee.BillCode = text;
        else if (key == QLatin1String("RelBillCode"))
            fee.RelBillCode = text;
        else if (key == QLatin1String("RelBillDate"))
            fee.RelBillDate = text;
        else if (key == QLatin1String("RelTotalPrice"))
            fee.RelTotalPrice = Vb::Val(text);
        else if (key == QLatin1String("YSFMoney"))
            fee.YSFMoney = Vb::Val(text);
        else if (key == QLatin1String("YTMoney"))
            fee.YTMoney = Vb::Val(text);
        else if (key == QLatin1String("WSFMoney"))
            fee.WSFMoney = Vb::Val(text);
        else if (key == QLatin1String("BCSFMoney"))
            fee.BCSFMoney = Vb::Val(text);
        else if (key == QLatin1String("Remark"))
            fee.Remark = text;
        else if (key == QLatin1String("FeeType"))
            fee.FeeType = text;
        else if (key == QLatin1String("FeeName"))
            fee.FeeName = text;
    }
}

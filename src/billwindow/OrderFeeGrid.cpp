/*
 * Moves receipt, payment and voucher lines between plain lists and the line grid, finding cells by
 * column key so that the layout can vary. Showing throws the old rows away and builds new ones;
 * taking walks the rows again and drops blank ones, an untouched typing row among them. A fee row
 * keeps its whole clsFee as row data beside the texts, while a voucher row is nothing but its
 * texts.
 */
#include "OrderFeeGrid.h"

#include "FlexGrid.h"
#include "OrderLines.h"
#include "OrderTotals.h"
#include "VbRuntime.h"

namespace
{
// The cell text of a fee line under a column key; null for a key the line does not carry.
QString feeCell(const clsFee &f, const QString &key)
{
    auto money = [](double v) { return Vb::NumToText(v); };
    if (key == QLatin1String("BillCode"))
        return f.BillCode;
    if (key == QLatin1String("RelBillCode"))
        return f.RelBillCode;
    if (key == QLatin1String("RelBillDate"))
        return f.RelBillDate.left(10);
    if (key == QLatin1String("RelTotalPrice"))
        return money(f.RelTotalPrice);
    if (key == QLatin1String("YSFMoney"))
        return money(f.YSFMoney);
    if (key == QLatin1String("YTMoney"))
        return money(f.YTMoney);
    if (key == QLatin1String("WSFMoney"))
        return money(f.WSFMoney);
    if (key == QLatin1String("BCSFMoney"))
        return money(f.BCSFMoney);
    if (key == QLatin1String("Remark"))
        return f.Remark;
    if (key == QLatin1String("Memos"))
        return f.Memos;
    if (key == QLatin1String("FeeType"))
        return f.FeeType;
    if (key == QLatin1String("FeeName"))
        return f.FeeName;
    // Keys match here with letter case, so a differently cased key gives an empty cell too.
    return QString();
}

void clearRows(FlexGrid &grid, int rows)
{
    grid.SetRows(grid.FixedRows());
    grid.SetRows(grid.FixedRows() + rows);
}
}  // namespace

void ShowFeeLines(FlexGrid &grid, const QList<clsFee> &fees, bool editable)
{
    const int fixed = grid.FixedRows();
    // Three editable fees under one fixed row make 1 + 3 + 1 = 5 rows; the last has no row object.
    clearRows(grid, int(fees.size()) + (editable ? 1 : 0));
    for (int i = 0; i < fees.size(); ++i) {
        const int r = fixed + i;
        auto row = std::make_shared<FeeRow>();
        row->fee = fees[i];
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, feeCell(row->fee, grid.ColKey(c)));
        grid.SetRowObject(r, row);
    }
}

QList<clsFee> TakeFeeLines(const FlexGrid &grid)
{
    QList<clsFee> fees;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const FeeRowPtr row = grid.RowObject<FeeRow>(r);
        // A row typed into the empty line has no FeeRow and starts from a blank fee; f is a copy,
        // so the row data stays as it was.
        clsFee f = row ? row->fee : clsFee();
        GetFeeFromGridByRow(grid, r, f);
        // A fee type or memo alone does not keep a row, but a negative amount does.
        if (f.RelBillCode.trimmed().isEmpty() && f.FeeName.trimmed().isEmpty() && f.BCSFMoney == 0
            && f.Remark.trimmed().isEmpty())
            continue;
        fees << f;
    }
    return fees;
}

void ShowCertLines(FlexGrid &grid, const QList<QVariantMap> &rows, bool editable)
{
    const int fixed = grid.FixedRows();
    clearRows(grid, int(rows.size()) + (editable ? 1 : 0));
    for (int i = 0; i < rows.size(); ++i) {
        for (auto it = rows[i].cbegin(); it != rows[i].cend(); ++it) {
            const int c = grid.ColIndex(it.key());
            if (c >= grid.FixedCols())
                grid.SetTextMatrix(fixed + i, c, Vb::CStr(it.value()));
        }
    }
}

QList<QVariantMap> TakeCertLines(const FlexGrid &grid)
{
    QList<QVariantMap> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        QVariantMap row;
        bool any = false;
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            // Text in a column without a key cannot be returned, so it does not keep the row
            // either.
            const QString key = grid.ColKey(c).trimmed();
            if (key.isEmpty())
                continue;
            const QString text = grid.TextMatrix(r, c);
            any = any || !text.trimmed().isEmpty();
            row.insert(key, text);
        }
        if (any)
            rows << row;
    }
    return rows;
}

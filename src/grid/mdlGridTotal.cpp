#include "mdlGridTotal.h"

#include <charconv>
#include <cmath>

#include "FlexGrid.h"
#include "Money.h"
#include "VbRuntime.h"
#include "VbShown.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <vector>

namespace
{
// One addition of the running sum, which lives in a cell as text: the sum goes through its
// text form (15 significant digits) at every step.
double addStep(double sum, const QString &cell)
{
    return GridNumberAdd(sum, Vb::Val(cell));
}

const QString kTotalLabel = QStringLiteral("合计：");
// Cell data of column 0 marking the total row that SetGridTotalRowEx keeps.
const QString kTotalMark = QStringLiteral("GridTotalRow");

// The columns a routine adds up.
std::vector<int> summedCols(const FlexGrid &grid)
{
    std::vector<int> cols;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (IsGridSummedCol(grid, c))
            cols.push_back(c);
    return cols;
}

// A total row starts at "0" in the columns it adds up; a price, rate, year, month or code
// column has no total and stays blank.
void zeroFill(FlexGrid &grid, int row)
{
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (IsGridNumericCol(grid, c))
            grid.SetTextMatrix(row, c, IsGridSummedCol(grid, c) ? QStringLiteral("0") : QString());
}

bool rowDataIsOne(const FlexGrid &grid, int row)
{
    const QVariant v = grid.RowData(row);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == 1;
}

// Adds rows from..to (only RowData 1 rows with bGroup) into the cells of totalRow.
void addRows(FlexGrid &grid, int totalRow, int from, int to, const std::vector<int> &cols, bool bGroup)
{
    std::vector<double> sums(cols.size(), 0);
    std::vector<char> touched(cols.size(), 0);
    std::vector<int> shown(cols.size(), -1);
    for (size_t i = 0; i < cols.size(); ++i) {
        sums[i] = Vb::Val(grid.TextMatrix(totalRow, cols[i]));
        shown[i] = GridShownDecimals(grid, cols[i]);
    }
    for (int r = from; r <= to; ++r) {
        if (bGroup && !rowDataIsOne(grid, r))
            continue;
        for (size_t i = 0; i < cols.size(); ++i) {
            sums[i] = GridNumberAdd(sums[i], GridShownNumber(Vb::Val(grid.TextMatrix(r, cols[i])), shown[i]));
            touched[i] = 1;
        }
    }
    for (size_t i = 0; i < cols.size(); ++i)
        if (touched[i])
            grid.SetTextMatrix(totalRow, cols[i], Vb::NumToText(sums[i]));
}
}

int GridLabelCol(const FlexGrid &grid)
{
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (!grid.ColHidden(c))
            return c;
    return 0;
}

bool IsGridNumericCol(const FlexGrid &grid, int col)
{
    const int t = grid.ColDataType(col);
    return t == FlexGrid::dtDouble || t == FlexGrid::dtLong;
}

bool IsGridPriceKey(const QString &colKey)
{
    // Unit prices, discounts and tax rates: adding them up across lines means nothing.
    static const QSet<QString> keys{QStringLiteral("price"),     QStringLiteral("agio"),
                                    QStringLiteral("yhagio"),    QStringLiteral("cjprice"),
                                    QStringLiteral("originprice"), QStringLiteral("cess"),
                                    QStringLiteral("costprice"), QStringLiteral("saleprice"),
                                    QStringLiteral("avgprice"),  QStringLiteral("minprice"),
                                    QStringLiteral("maxprice")};
    return keys.contains(colKey.toLower());
}

bool IsGridUnsummedKey(const QString &colKey)
{
    const QString key = colKey.toLower();
    if (IsGridPriceKey(key))
        return true;
    static const QSet<QString> keys{
        // Prices per unit, per hour, per room, per day.
        QStringLiteral("price0"), QStringLiteral("price1"), QStringLiteral("price2"), QStringLiteral("price3"),
        QStringLiteral("priceday"), QStringLiteral("pricehalf"), QStringLiteral("pricehour"),
        QStringLiteral("perprice"), QStringLiteral("perpricepre"), QStringLiteral("dayperprice"),
        QStringLiteral("monperprice"), QStringLiteral("dayrent"),
        // Rates and shares, in per cent or not.
        QStringLiteral("peramount"), QStringLiteral("persumprice"), QStringLiteral("persumlr"),
        QStringLiteral("persumgain"), QStringLiteral("sumlrrate"), QStringLiteral("sumkfl"),
        QStringLiteral("sumkflpre"), QStringLiteral("daykfl"), QStringLiteral("monkfl"),
        // Limits: a stock ceiling or floor holds for its row alone.
        QStringLiteral("upamount"), QStringLiteral("downamount"),
        // Balances carried forward: a shift's opening balance (and its total with it) is the
        // cash the previous shift handed on, so a sum over shifts counts the same cash again
        // in every later shift.
        QStringLiteral("jymoney"), QStringLiteral("bbhjmoney"), QStringLiteral("jjmoney"),
        // Years and months.
        QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("monthex"), QStringLiteral("tjyear"),
        QStringLiteral("tjmonth"), QStringLiteral("gzyear"), QStringLiteral("gzmonth"),
        // Codes: keys, kinds, states and positions.
        QStringLiteral("id"), QStringLiteral("parentid"), QStringLiteral("groupid"), QStringLiteral("objid"),
        QStringLiteral("anlyid"), QStringLiteral("relid"), QStringLiteral("ztid"), QStringLiteral("orderno"),
        QStringLiteral("ordertype"), QStringLiteral("mtltype"), QStringLiteral("typef"), QStringLiteral("ratetype"),
        QStringLiteral("datatype"), QStringLiteral("gridtype"), QStringLiteral("state"), QStringLiteral("jhstate"),
        QStringLiteral("jhtype"), QStringLiteral("sqlno"), QStringLiteral("autocode"), QStringLiteral("alignment"),
        QStringLiteral("needauth"), QStringLiteral("delflag"), QStringLiteral("isroom")};
    return keys.contains(key);
}

bool IsGridIntervalCaption(const QString &caption)
{
    // "周期", "检验周期", "保养周期": the time between two dates of a plan. The key alone does not
    // tell it: Period is a plan's interval in one table and the hours run in another.
    return caption.trimmed().endsWith(QStringLiteral("周期"));
}

bool IsGridSummedCol(const FlexGrid &grid, int col)
{
    // A column shown as a percentage is a rate, whatever its key.
    return IsGridNumericCol(grid, col) && !IsGridUnsummedKey(grid.ColKey(col))
           && !grid.ColFormat(col).contains(QLatin1Char('%'))
           && !(grid.FixedRows() > 0 && grid.Rows() > 0 && IsGridIntervalCaption(grid.TextMatrix(0, col)));
}

int GridShownDecimals(const FlexGrid &grid, int col)
{
    static const QRegularExpression fixed(QStringLiteral("^[#,0]*(?:\\.([0#]+))?$"));
    const QString format = grid.ColFormat(col);
    if (format.isEmpty())
        return -1;
    const QRegularExpressionMatch m = fixed.match(format);
    return m.hasMatch() ? int(m.capturedLength(1)) : -1;
}

double GridShownNumber(double number, int decimals)
{
    return decimals < 0 ? number : Money::Round(number, decimals);
}

QString GridCellSum(const QString &a, const QString &b)
{
    return Vb::NumToText(addStep(Vb::Val(a), b));
}

double GridNumberAdd(double sum, double number)
{
    const double x = sum + number;
    // A whole number below 10^15 comes back from its text unchanged: no need to write it.
    if (x == std::trunc(x) && std::fabs(x) < 1e15)
        return x == 0 ? 0.0 : x;
    // Sixteenths (quarters, halves) below 10^11: their decimal text has at most four digits
    // after the point, within the 15, and reads back as x.
    const double sixteenths = x * 16;
    if (sixteenths == std::trunc(sixteenths) && std::fabs(x) < 1e11)
        return x;
    if (!std::isfinite(x))
        return Vb::Val(Vb::NumToText(x));
    // The cell text holds the 15 significant digits of x; reading them back gives the
    // nearest double, as reading the cell text would.
    char buf[40];
    const auto w = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    double y = 0;
    if (w.ec != std::errc() || std::from_chars(buf, w.ptr, y).ec != std::errc())
        return Vb::Val(Vb::NumToText(x));
    return y;
}


double GridCellAdd(double sum, const QString &cell)
{
    return addStep(sum, cell);
}

bool IsGridTotalRow(const FlexGrid &grid, int row)
{
    return row >= grid.FixedRows() && row < grid.Rows() && grid.IsSubtotal(row)
           && grid.Cell(FlexGrid::cpData, row, 0).toString() == kTotalMark;
}

void SetGridTotalRow(const FlexGrid &dataGrid, FlexGrid &sumGrid)
{
    for (int c = dataGrid.FixedCols(); c < dataGrid.Cols(); ++c)
        if (IsGridNumericCol(dataGrid, c))
            sumGrid.SetTextMatrix(0, c, IsGridSummedCol(dataGrid, c) ? QStringLiteral("0") : QString());
    if (dataGrid.FixedRows() >= dataGrid.Rows())
        return;
    const int label = GridLabelCol(dataGrid);
    if (label > 0)
        sumGrid.SetTextMatrix(0, label, kTotalLabel);
    const std::vector<int> cols = summedCols(dataGrid);
    for (int c : cols) {
        double sum = Vb::Val(sumGrid.TextMatrix(0, c));
        const int shown = GridShownDecimals(dataGrid, c);
        for (int r = dataGrid.FixedRows(); r < dataGrid.Rows(); ++r)
            sum = GridNumberAdd(sum, GridShownNumber(Vb::Val(dataGrid.TextMatrix(r, c)), shown));
        // The sum row is fixed, where no format applies: a sum of a column shown with a set
        // number of decimals (money) is written with them.
        static const QRegularExpression decimals(QStringLiteral("^0\\.(0+)$"));
        const QRegularExpressionMatch m = decimals.match(dataGrid.ColFormat(c));
        sumGrid.SetTextMatrix(0, c, m.hasMatch() ? Vb::FixedShown(sum, int(m.capturedLength(1))) : Vb::NumToText(sum));
    }
    // Margin over cost, recomputed from the totals.
    const int rateCol = sumGrid.ColIndex(QStringLiteral("SumLRRate"));
    if (rateCol > 0) {
        const int lrCol = sumGrid.ColIndex(QStringLiteral("SumLR"));
        const int costCol = sumGrid.ColIndex(QStringLiteral("SumCost"));
        const double lr = lrCol > 0 ? Vb::Val(sumGrid.TextMatrix(0, lrCol)) : 0;
        const double cost = costCol > 0 ? Vb::Val(sumGrid.TextMatrix(0, costCol)) : 0;
        if (cost != 0)
            sumGrid.SetTextMatrix(0, rateCol, Vb::NumToText(lr * 100 / cost));
    }
}

void SetGridTotalRowEx(FlexGrid &grid)
{
    if (grid.Rows() <= grid.FixedRows())
        return;
    const int label = GridLabelCol(grid);
    int last = grid.Rows() - 1;
    // The row is recognised by its mark: a numeric label column shows a sum, not the label,
    // and must not make the old total row count as data. A row that only reads "合计：" (made
    // before the mark existed) is taken as well.
    if (!IsGridTotalRow(grid, last) && grid.TextMatrix(last, label) != kTotalLabel) {
        grid.SetRows(grid.Rows() + 1);
        last = grid.Rows() - 1;
    }
    zeroFill(grid, last);
    grid.SetIsSubtotal(last, true);
    grid.SetCell(FlexGrid::cpData, last, 0, kTotalMark);
    grid.SetTextMatrix(last, label, kTotalLabel);
    addRows(grid, last, grid.FixedRows(), last - 1, summedCols(grid), false);
}

void SetGridTotalRowIO(FlexGrid &grid, bool bGroup, bool bAdd)
{
    const int label = GridLabelCol(grid);
    if (bAdd)
        grid.SetRows(grid.Rows() + 1);
    const int last = grid.Rows() - 1;
    if (last < 0)
        return;
    zeroFill(grid, last);
    grid.SetTextMatrix(last, label, kTotalLabel);
    addRows(grid, last, grid.FixedRows(), last - 1, summedCols(grid), bGroup);
}

void SetGridTotalRowAnly(FlexGrid &grid, Recordset *, bool bGroup)
{
    const int label = GridLabelCol(grid);
    grid.SetRows(grid.Rows() + 1);
    const int last = grid.Rows() - 1;
    grid.SetTextMatrix(last, label, kTotalLabel);
    addRows(grid, last, grid.FixedRows(), last - 1, summedCols(grid), bGroup);
}

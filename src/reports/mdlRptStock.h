#pragma once
// The stock analyses: the stock summary of a period, the purchase-sales summary, the stock
// structure of a year and the stocktake fill of a stock-taking bill.
//
// Each runs its grouped queries as one set-based fill of its work table (mdlRptFrame.h):
// the stock summary sums opening, into-stock and out-of-stock figures in one pass over the
// movements, grouped by the whole goods key (and warehouse), so opening + in - out = closing
// holds on every row. Failures are written to the error log under "mdlRpt" and the routine's
// name; the grid then keeps what it showed.

#include "mdlMtlStock.h"
#include "mdlRptFrame.h"

class FlexGrid;

// The stock summary's variant (fixed per grid type).
struct CKCJBMode
{
    bool byWarehouse = false;  // 74: one row per warehouse and goods; transfers count
    int unitMerge = 0;         // 76: amounts in each goods' base unit
    int groupMode = 0;         // 420: with the goods group; 423: one row per goods group
};

// Stock summary of [a.periodStart, a.periodEnd) into a.grid with a.subTotal and a.total rows.
// Uses a.keyColumns, a.condition (normalised into a.condition), a.sizeColor and
// a.hideZeroClosing. False when it failed (logged).
bool AnlyCKCJB(RptArgs &a, const CKCJBMode &mode);
// Purchase-sales summary of the period: bought (receiving side) against sold (sales side)
// per goods key, with the sold-to-bought and margin ratios; a total row when a.total.
bool AnlyGXB(RptArgs &a);
// Stock structure of the year a.yearText: net quantity, tax and value moved per goods key in
// that year, with the quantity and value as a percentage of all movements ever. A year text
// that is no year is logged and leaves the grid alone; so does a year without movements.
bool AnlyCKKCJG(RptArgs &a);

// The stocktake fill: the book stock of every goods that has moved in the warehouse, one
// line per goods code in the stock-taking bill's line grid (all former lines replaced), with
// the book quantity (StockTakeBooks: every movement up to the check's moment at, its own
// lines left out) in
// "QMAmount" and as the counted quantity "AmountExec", quantity 0 and the cost price as the
// price. The grid must have both columns; otherwise nothing changes. False with *error when
// it failed (logged); the grid then keeps its lines.
bool AnlyPDCKCJB(FlexGrid &grid, const QString &warehouse, QString *error = nullptr, const StockTakeAt &at = {});

// The texts of the stock summary's fill, for measuring it against its grouped query: the
// INSERT into table and the grouped query it is built on.
QString CKCJBFillSql(const RptArgs &a, const CKCJBMode &mode, const QString &table);
QString CKCJBGroupedSql(const RptArgs &a, const CKCJBMode &mode);

#pragma once
// Total rows of filled grids, computed afresh from the cells' texts at every call: a cell's
// number is the leading number of its text, a sum is written back as the plain decimal
// text of a double. Numeric columns are those of data type 5 or 3, hidden ones included; a
// total adds only those that hold amounts or counts (IsGridSummedCol), every routine here
// and the report loader alike. The label column is the first visible data column (column 0
// when all are hidden); it shows "合计：", or its own sum when it is itself numeric.

class FlexGrid;
class Recordset;
class QString;

// The first column from FixedCols on that is not hidden; 0 when all are hidden.
int GridLabelCol(const FlexGrid &grid);
// Data type 5 (double) or 3 (long).
bool IsGridNumericCol(const FlexGrid &grid, int col);
// Unit price, discount and tax-rate columns (by key).
bool IsGridPriceKey(const QString &colKey);
// Columns whose figures mean nothing added up (by key, letter case ignored): prices, rates
// and shares, stock limits, balances carried from one shift to the next, years and months,
// and codes (IDs, types, states, order numbers).
bool IsGridUnsummedKey(const QString &colKey);
// A caption naming an interval (周期 and the like): days between dates mean nothing added up.
bool IsGridIntervalCaption(const QString &caption);
// A numeric column whose key is not one of IsGridUnsummedKey's, whose caption (row 0) names
// no interval and whose format shows no percentage (a rate in the grid type's layout,
// GridDisp): the columns a total row adds. The others' cell in a total row stays blank (a rate the routine recomputes from the
// totals excepted).
bool IsGridSummedCol(const FlexGrid &grid, int col);
// The decimals a column's format shows ("0.00" 2, "#,##0" 0); -1 when it fixes none.
int GridShownDecimals(const FlexGrid &grid, int col);
// A cell's number as the grid shows it at decimals (as money rounds, half to the even
// digit on the decimal value: core/Money); unchanged at -1. A total adds the figures
// shown, so that it is the sum of the rows the reader sees.
double GridShownNumber(double number, int decimals);
// Sum of two cell texts as a cell text.
QString GridCellSum(const QString &a, const QString &b);
// A running sum plus a cell's number, rounded as its cell text would be: adding a column
// this way and writing NumToText once gives the text that GridCellSum step by step gives.
double GridCellAdd(double sum, const QString &cell);
// The same step with the cell's number already read (Val of its text): loaders that know
// the number of the value they write skip reading the text again.
double GridNumberAdd(double sum, double number);

// The row kept by SetGridTotalRowEx (found by its mark, whatever its label shows).
bool IsGridTotalRow(const FlexGrid &grid, int row);

// Row 0 of the separate totals grid: "0" in every summed column of dataGrid (blank in the
// other numeric ones), then the sums of all data rows, "合计：" in the label column (when above 0 and
// there are data rows), and SumLRRate = SumLR × 100 / SumCost when SumCost is not 0.
void SetGridTotalRow(const FlexGrid &dataGrid, FlexGrid &sumGrid);
// Keeps a total row as the grid's last row (an IsSubtotal row): reuses the one it made
// before, else appends one; nothing when the grid has no row below its fixed rows.
void SetGridTotalRowEx(FlexGrid &grid);
// Totals into a new last row (bAdd) or over the last row, adding up the rows above it (with
// bGroup only rows whose RowData is 1).
void SetGridTotalRowIO(FlexGrid &grid, bool bGroup, bool bAdd);
// Appends a total row adding up every summed column of the rows above
// it (with bGroup only rows whose RowData is 1); rs is the recordset the grid was loaded
// from and is not read.
void SetGridTotalRowAnly(FlexGrid &grid, Recordset *rs, bool bGroup);

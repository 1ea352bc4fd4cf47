#pragma once
// Total rows of filled grids, computed afresh from the cells' texts at every call: a cell's
// number is the leading number of its text, a sum is written back as the plain decimal
// text of a double. Numeric columns are those of data type 5 or 3, hidden ones included.
// The label column is the first visible data column (column 0 when all are hidden); it
// shows "合计：", or its own sum when it is itself numeric.

class FlexGrid;
class Recordset;
class QString;

// The first column from FixedCols on that is not hidden; 0 when all are hidden.
int GridLabelCol(const FlexGrid &grid);
// Data type 5 (double) or 3 (long).
bool IsGridNumericCol(const FlexGrid &grid, int col);
// Unit price, discount and tax-rate columns (by key), never totalled by the routines that
// keep bill totals: their cell in the total row stays blank.
bool IsGridPriceKey(const QString &colKey);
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

// Row 0 of the separate totals grid: "0" in every numeric column of dataGrid but the price
// columns (blank), then the sums
// of all data rows except the price columns, "合计：" in the label column (when above 0 and
// there are data rows), and SumLRRate = SumLR × 100 / SumCost when SumCost is not 0.
void SetGridTotalRow(const FlexGrid &dataGrid, FlexGrid &sumGrid);
// Keeps a total row as the grid's last row (an IsSubtotal row): reuses the one it made
// before, else appends one; nothing when the grid has no row below its fixed rows.
void SetGridTotalRowEx(FlexGrid &grid);
// Totals into a new last row (bAdd) or over the last row, adding up the rows above it (with
// bGroup only rows whose RowData is 1).
void SetGridTotalRowIO(FlexGrid &grid, bool bGroup, bool bAdd);
// Appends a total row adding up every numeric column (price columns too) of the rows above
// it (with bGroup only rows whose RowData is 1); rs is the recordset the grid was loaded
// from and is not read.
void SetGridTotalRowAnly(FlexGrid &grid, Recordset *rs, bool bGroup);

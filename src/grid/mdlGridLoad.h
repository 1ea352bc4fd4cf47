#pragma once
// Filling grids from SQL texts and recordsets. A grid laid out by grid type carries field
// names as its column keys; loading matches the recordset's fields to those keys (letter
// case ignored, once per call) and writes one row per record, every cell as text (null
// gives an empty cell). Columns without a field stay empty; fields without a column are
// ignored. None of the loaders sets RowData except LoadGridByRsSum.
//
// Large results are written through the grid's bulk paths with painting stopped, so that
// the grid is painted once when the load ends.

#include "Recordset.h"

#include <QString>
#include <vector>

class DbAdo;
class FlexGrid;

// A data column and the recordset field that fills it.
struct GridColField
{
    int col;
    int field;
};
// The data columns (FixedCols..Cols-1) whose key names a field of rs, letter case ignored.
std::vector<GridColField> GridFieldMatch(const FlexGrid &grid, const Recordset &rs);

// Opens strSql on db and loads it with LoadGridByRs. A text that cannot be opened leaves
// the grid as it was and is logged with "[数据库应该升级]" and the SQL text.
void LoadGridBySQL(FlexGrid &grid, DbAdo &db, const QString &strSql, bool bClear = true, int lLevel = 0,
                   bool bNode = true);

// Loads every record of rs (from its first) below the grid's rows, or in place of its data
// rows with bClear. Column 0 of each new row shows the row's index; each new row gets
// IsSubtotal = bNode and RowOutlineLevel = lLevel. The main window's progress bar shows the
// share loaded. rs is left at its end.
void LoadGridByRs(FlexGrid &grid, Recordset &rs, bool bClear = true, int lLevel = 0, bool bNode = true);

// Appends the records from rs's current one on, skipping a record whose value of the
// first data column's field was already loaded by this call; no row numbers, marks or
// progress. rs is moved back to its first record.
void LoadGridByRsEx(FlexGrid &grid, Recordset &rs, bool bClear = true);

// Writes rs's current record into row lRow; a check-box column (data type 11) gets the
// numeric value (1 or 0 for a yes/no field). rs does not move.
void LoadGridRowByRs(FlexGrid *grid, Recordset &rs, int lRow);

// Loads rs from its current record to its end with subtotal rows after every run of equal
// values in column 1's field (bSubTotal; the rows carry RowData 1 and "小计：") and a total
// row ("合计：") whose rate columns PerSumLR, PerAmount and PerSumPrice are recomputed from
// the totals (a rate over a zero total is 0, the increase rates 100). Data rows carry
// RowData 0. The columns a total adds (IsGridSummedCol: amounts and counts, hidden ones too)
// are summed as their cells show them (GridShownNumber); the others stay blank in the
// computed rows. False when the loading failed (logged).
bool LoadGridByRsSum(FlexGrid &grid, Recordset &rs, bool bSubTotal, bool bTotal, bool bClear);

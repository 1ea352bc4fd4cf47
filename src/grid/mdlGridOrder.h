#pragma once
// The order of grid rows and the OrderNo of the table rows behind them: moving the current
// row (with its outline subtree when it heads one) up, down, to the top or the bottom among
// its siblings, renumbering rows after moves, insertions and deletions, and writing the
// running number into column 0.
//
// After a save OrderNo equals the row's grid index (the first data row of a grid with one
// fixed row gets 1). A row names its table row by its row object (GridRowRecord), else by
// a whole number as row data, else by the number in its "ID" column. The numbers of one
// call are stored together in one transaction: after a failure every row keeps its old one.

#include <QString>
#include <utility>
#include <vector>

class DbAdo;
class FlexGrid;

// Stores OrderNo of the rows of table (a checked name) by ID: pairs of ID and number, an ID
// given twice keeps its last number. One statement per 5,000 rows on either engine, so that
// renumbering costs one round trip rather than one per row. False (LastError) on failure.
bool SaveOrderNos(DbAdo &db, const QString &table, const std::vector<std::pair<qint64, int>> &orders);

// MoveType values of ProcGridMove.
enum GridMoveType { GridMoveUp = 2, GridMoveDown = 3, GridMoveTop = 4, GridMoveBottom = 5 };

// Moves the current row's node among its siblings by move type and renumbers the rows it
// passed (stored through db into table when bSave). The moved row stays current. Moving the
// first sibling up or the last one down changes nothing; other move types only make the
// first selected row current.
void ProcGridMove(FlexGrid &grid, int MoveType, bool bSave, DbAdo *db, const QString &table);

// Writes each row's index into column 0 for rows lFirst..lLast (0: the first data row, 0:
// the last row) and, with bSave, stores it as OrderNo through db. An empty table name is
// taken from the cell data of row 1, column 1. The arguments receive the values used.
void RefreshOrderNo(FlexGrid &grid, int &lFirst, int &lLast, bool bSave, DbAdo *db, QString &table);
// The same over all data rows.
void RefreshOrderNo(FlexGrid &grid, bool bSave, DbAdo *db, const QString &table);

// Moves the current row to "first"/"top", "pre"/"up", "next"/"down" or "last"/"bottom"
// (any other text keeps it), makes it current and stores OrderNo (the row index, also in
// the "OrderNo" column) of every data row by its "ID" column. False after a failure.
bool GridGotoPos(FlexGrid &grid, const QString &strPos, DbAdo &db, const QString &table);
// The same move on the grid only, then GridSetRowNo.
bool GridGotoPosEx(FlexGrid &grid, const QString &strPos);
// Column 0 of the data rows: 1, 2, 3 ...
void GridSetRowNo(FlexGrid &grid);

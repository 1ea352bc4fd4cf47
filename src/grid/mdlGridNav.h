#pragma once
// Keyboard navigation of line and list grids (the Enter key by the setting "KeyEnter"),
// the user's marks on records (the flag MarkF of the list's table and a picture in column 0
// of the row), the search order of a grid type and the plain look of tile grids.

#include <QString>
#include <QVariant>

class DbAdo;
class FlexGrid;

// "KeyEnter" values.
enum GridKeyEnterMode { KeyEnterCodeAmount = 0, KeyEnterCodeAmountPrice = 1, KeyEnterRight = 2, KeyEnterNone = 3 };

// The Enter key in a grid. Modes 0 and 1: from "CLCode" to "Amount", from "Amount" to
// "CJPrice" (mode 1) or to the next line, from "CJPrice" to the next line (a new row with an
// empty line item when the current row is the last), other columns one to the right; from
// the last visible column to the first column of the next row. Mode 2 moves one column to
// the right; other modes do nothing. The moves are made on the grid as the user's own.
void GridKeyEnter(FlexGrid &grid, int mode);

// After a cell's value was refused (the message already shown), the same cell is edited
// again with the text as typed and takes the keyboard focus back, so that what the user
// types next goes into it and nowhere else. Runs once the refused edit has ended.
void GridKeepEditing(FlexGrid &grid, int row, int col, const QString &text);

// Toggles the mark of the selected rows' records (MarkF 1/0 in table, or in the grid's Tag
// table when table is empty) and shows or removes the mark picture. Nothing when the table
// has no MarkF column.
void GridMarkSelRows(FlexGrid &grid, DbAdo &db, const QString &table = QString());
// Removes every mark picture and clears MarkF of every record of the table.
void GridClearMarks(FlexGrid &grid, DbAdo &db, const QString &table = QString());
// Makes the previous (1) or next (2) marked row current.
void GridGotoMarkedRow(FlexGrid &grid, int direction);
// A row is marked in the grid while column 0 holds a picture (GridSetRowMark).
bool GridRowIsMarked(const FlexGrid &grid, int row);

// " Order By " and the grid type's search-order keys (GridDisp rows with SqlNo > 0, by
// SqlNo), kept in the cached page of the grid type; without keys " Order By ID" when
// bDefault, else an empty text.
QString GetGridOrderSql(int lGridType, bool bDefault);

// The plain look of the tile grids: no fixed rows or columns, no rows, word wrap, rows of
// 1000 twips at least, columns of 1200 twips, white cells.
void InitGridPlain(FlexGrid &grid);

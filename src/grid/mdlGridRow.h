#pragma once
// Row operations every list, bill-line and settings grid shares: select all or a check
// column, sum a column, start an edit from Backspace/Delete, insert plain rows, outline node
// rows and new database records, delete the selected rows from the grid alone or from the
// grid and the database after a confirmation that lists them, and the row mark picture.
//
// Free procedures: they take the grid (and, where they touch the database, the connection
// and the table name), keep no state between calls and never change the grid's columns.
// Failures are logged under "mdlGridEx" and the procedure's name.
//
// Database deletes check every selected row before anything is written (one system row
// refuses the whole delete), run in one transaction, take out of the grid only the rows
// whose records were deleted, leave rows without a usable ID alone, and rewrite OrderNo
// only when the grid holds the whole ordered set (see GridDelFromDB).

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class DbAdo;
class FlexGrid;
class QObject;

// Grid: selects all data cells when it has data rows and allows (big) selection. Line
// edits and text edits: selects their whole text. Anything else is left alone.
void CtrlSelectAll(QObject *ctl);

// strFlag (letter case ignored): "selall" ticks, "unselall" clears, "unsel" inverts the
// column strColKey in every data row; other flags change nothing. A missing column is
// logged.
void SelectGridByCol(FlexGrid &grid, const QString &strFlag, const QString &strColKey);

// Sum of the leading numbers of the column's cells over the data rows that are not subtotal
// rows ("1,250" counts 1); 0 for a missing column.
double GetGridColSum(const FlexGrid &grid, const QString &strColKey);

// Backspace (8) with any modifier, or Delete (46) without one, opens an empty edit of the
// current cell of a grid.
void GridKeyStartEdit(QObject *ctl, int KeyCode, int Shift);

// Extends the selection to the outline descendants of the selected node rows.
void GridSelChildRows(FlexGrid &grid);
void GridSelRowChildren(FlexGrid &grid, int lRow);

// Inserts an empty row after (bAfter) or at the current row (the first data row when the
// grid has none or the current row is fixed), copying the current row's own height. The new
// row becomes current; its index is returned (0 without a grid).
int GridAddRow(FlexGrid *grid, bool bAfter);

// Adds an outline node row in relation lRelation (FlexGrid::NodeRelation) to the node of row
// lRow (0: the current row), or the first root node when the grid is empty or the current
// row is fixed. The current row is not moved. Returns the new row (0 when none was added).
int GridAddNodeRow(FlexGrid &grid, int lRelation, int lRow = 0);

// Adds a record to strTable (ID numbered by the table, OrderNo = anchor row + 1, the parent
// field set when named) and shows it as a new node row (as GridAddNodeRow) filled from the
// record, RowData and the "ID" cell holding the ID. extra holds further fields of the new
// record. Returns the new row; 0 when the record could not be written (logged) — then the
// grid is unchanged.
int GridAddNewRecord(FlexGrid &grid, int lRelation, DbAdo &db, const QString &strTable,
                     const QString &strParentField, const QVariant &vParentValue, int lRow = 0,
                     const QVariantMap &extra = {});

// Asks (listing at most eight rows and "...") and removes the selected rows, with their
// outline descendants, from the grid only. True when rows were removed.
bool GridDelSelRows(FlexGrid &grid, const QString &strTitle, int lCol);

// Asks before a database delete, listing at most eight selected rows (visible columns
// FixedCols..10). On Yes: true, rows = every selected row (ascending) and strTitle = the
// listed text without its heading.
bool ShowDelMsg(FlexGrid &grid, QString &strTitle, int lUnused, QList<int> &rows);

// Deletes the selected rows' records (by the "ID" cell) from strTablName after ShowDelMsg:
//   - unless bAllowSys, a selected row whose "IsSys" cell is true refuses the whole delete
//     with "不能删除系统初始化数据！";
//   - rows without a usable ID (not a number, or not above 0) are left in the grid;
//   - all statements run in one transaction; when one fails nothing is deleted, the grid is
//     unchanged and the user is told;
//   - afterwards column 0 is renumbered and, with bTotal, the total row recomputed;
//   - OrderNo is rewritten (= row index) only when the table has that column and the grid's
//     remaining records are all the records of the ordered set: the rows of the table that
//     meet strOrderScope (an SQL condition, e.g. "GridType=12"; empty: the whole table).
// Returns the number of records deleted (-1 when the user declined or it failed).
int GridDelFromDB(FlexGrid &grid, DbAdo &db, const QString &strTablName, bool bAllowSys, bool bTotal,
                  const QString &strOrderScope = QString());
// As GridDelFromDB without the total row; each deleted record's rows of strChildTable whose
// ObjID equals its ID are deleted in the same transaction.
int GridDelFromDBEx(FlexGrid &grid, DbAdo &db, const QString &strTablName, const QString &strChildTable,
                    bool bAllowSys, const QString &strOrderScope = QString());

// lMark 1 puts the row-mark picture (image "BA" of the grid image list) into column 0 of
// the row; any other value removes it.
void GridSetRowMark(FlexGrid &grid, int lRow, int lMark);

// The grid image list: pictures by key for grid cells (a QIcon, QPixmap or QImage). The
// shell may register its own; "BA" has a small built-in mark.
void SetGridImage(const QString &key, const QVariant &picture);
QVariant GridImage(const QString &key);
// Forgets every registered picture (the built-in mark stays).
void ClearGridImages();

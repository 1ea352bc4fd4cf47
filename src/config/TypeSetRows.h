#pragma once
// New rows of the list editors' grids (typed lists, category dictionaries), and the opening
// of their panes. A row the user adds is only in the grid, without an ID, until its required
// cells are filled; then it is stored with every cell typed into it. Nothing the user did not
// finish is stored, and a refused cell stays in edit with what was typed, so the next keys go
// into it.
#include <QString>
#include <QStringList>
#include <QVariant>

class DbAdo;
class FlexGrid;
class QSplitter;

// A data row whose ID cell is empty: added, not stored yet.
bool ListRowPending(const FlexGrid &g, int row);

// Appends a new row with the cells of shown (by column key), or goes back to the one not yet
// stored; selects it and starts editing its first empty required cell. The row.
int AddListRow(FlexGrid &g, const QStringList &required, const QVariantMap &shown);

// The typed cell (col -1: none) of a pending row. While a required cell is empty the row
// stays in the grid: a cell other than a required one is refused with the name of the empty
// one, which is edited next. Once every required cell has a value the row is stored in table
// (parentField = parentValue, the extra values, every cell typed) and gets its ID: true.
bool StoreListRow(FlexGrid &g, DbAdo &db, int row, int col, const QString &typed, const QString &table,
                  const QStringList &required, const QString &parentField, const QVariant &parentValue,
                  const QVariantMap &extra, bool &cancel);

// A required cell emptied in a stored row is refused (true); the stored value stays.
bool RefuseEmptyRequired(FlexGrid &g, int row, int col, const QString &typed, const QStringList &required,
                         bool &cancel);

// Removes the selected rows that were never stored; true when only such rows were selected.
bool DropListRows(FlexGrid &g);

// A row not stored yet that holds something typed (more than adding it put in it).
bool ListRowTyped(const FlexGrid &g, int row);

// Before the grid's rows go (another group is shown, the window closes): a row not stored yet
// that holds something typed is not dropped unasked. OK gives it up (true); Cancel keeps it,
// back in edit at its first empty required cell (false). True when there is no such row.
bool ReleaseListRows(FlexGrid &g, const QStringList &required);

// Shows message and keeps the cell in edit with the typed text (cancel set).
void RefuseListCell(FlexGrid &g, int row, int col, const QString &typed, const QString &message, bool &cancel);

// Panes side by side that would open shut (no stored divider, or one stored from a window
// not yet laid out) open with the first pane at firstWidth pixels and the second beside it.
void OpenSplitterPanes(QSplitter *split, int firstWidth, int totalWidth);

#pragma once
// Editing the cells of the line grid: which cells may be edited, and what an accepted edit
// does to the row's line object (goods and fee lines, voucher lines). The typed text is the
// grid's edit text; the handlers may rewrite it (a number typed with letters becomes its
// number) before the grid stores it.

#include "clsMtl.h"

class FlexGrid;
class OrderLines;
class QString;

// Before the grid opens its editor: cancel true keeps the cell from being edited.
void LineBeforeEdit(OrderLines &lines, int row, int col, bool &cancel);
// When the editor closes: cancel true refuses the typed text and keeps the editor open.
void LineValidateEdit(OrderLines &lines, int row, int col, bool &cancel);
// The id a drop-down entry of the column carries (its list "#id;text|..."), else the typed
// text's number.
int LineComboId(const FlexGrid &grid, int col, const QString &typed);
// The line object of a goods row; a row without one gets one read from its cells.
clsMtlPtr LineOfGridRow(FlexGrid &grid, int row);

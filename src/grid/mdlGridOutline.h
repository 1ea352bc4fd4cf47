#pragma once
// Group tables shown as an outline inside a grid: every group is a node row (IsSubtotal, with
// its RowOutlineLevel; the tree is drawn in column 1) and its sub-groups or members are the
// rows below it. Levels are loaded in OrderNo order, one level at a time as nodes are
// expanded, or as a complete two-level outline at once. None of the loaders clears the grid.
//
// A node loaded by LoadGridIndex gets a practically invisible placeholder as its first
// child: RowData -2 when it has sub-groups in its own table (expand with LoadGridIndex), -1
// when it has none (its members, if any, come from another table: LoadGridChild).

#include "FlexGrid.h"
#include "SqlName.h"

#include <QString>

class DbAdo;

// Loads the top level (no node) or the sub-groups of node from the self-referencing table
// (ID, ParentID, OrderNo), each collapsed with its placeholder. A node whose children are
// already loaded is left alone. The current row ends on the last node loaded.
void LoadGridIndex(FlexGrid &grid, DbAdo &db, const SqlName &strTable, const FlexNode &node = FlexNode());

// Loads under node the records of strTable whose strField equals the node's ID, as leaf node
// rows in OrderNo order, replacing a -1 placeholder; strCond (an SQL condition or empty) is
// joined with " And ". Nothing happens when the node holds anything but a -1 placeholder.
void LoadGridChild(FlexGrid &grid, DbAdo &db, const SqlName &strTable, const FlexNode &node,
                   const SqlName &strField, const QString &strCond = QString());

// Appends a level-0 node row per record of strParentSql and under each the rows of
// strChildSql whose strChildField equals the parent's strParentKey value (quoted with
// bQuote, and whenever it is not a number), joined to the text's own WHERE clause with
// " And ". The SQL texts are used as given.
void LoadGridIndexEx(FlexGrid &grid, DbAdo &db, const QString &strParentSql, const QString &strChildSql,
                     const QString &strChildField, const QString &strParentKey, bool bQuote);

// Removes the top-level node rows without children and renumbers column 0.
void GridDelNoChild(FlexGrid &grid);

// Whether an SQL text has a WHERE clause of its own (the word outside quoted literals).
bool SqlHasWhere(const QString &sql);

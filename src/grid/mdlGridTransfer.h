#pragma once
// Copies of selected grid rows into another grid: import rows into a bill grid as goods
// lines, rows of a bill window's list grid into its bill grid (merge and split) and back.
//
// Only the columns whose key the destination has (at an index above 0) are copied, each
// into the destination column of the same key. A row moved by GridSelSrcToDst stays linked
// to the row it came from by a link value that both rows carry (the source row in the cell
// data of its column 0, the copy in the cell data of its column 1); the link survives rows
// being removed or moved in either grid, so GridMoveSrcToDst always finds the right row.

#include <QString>

class FlexGrid;

// Appends the selected rows of grdSrc (an import grid) to grdDst (a bill grid) as goods
// lines. A row whose goods code ("CLCode", else "Code") is unknown is unselected, marked
// red and reported. With bByCode the line is read from the goods master and takes the
// row's "Amount", "Price" and "Remark"; otherwise the row's cells are copied and read into
// a new line. Ends with the message of how many rows were imported.
void GridCopySrcToDst(FlexGrid &grdSrc, FlexGrid &grdDst, int bByCode, int unused = 0);
// Moves the selected rows of grdSrc (last to first) into grdDst: a row whose "Code" the
// destination already has shows that destination row again (removing the source row with
// bRemove); any other row is taken when bAllRows or when it is an outline leaf: it is
// appended to grdDst, linked to its source row, and the source row is removed (bRemove)
// or hidden.
void GridSelSrcToDst(FlexGrid &grdSrc, FlexGrid &grdDst, bool bAllRows, bool bRemove);
// Takes the selected rows of grdSrc back (last to first): the row each one came from in
// grdDst is shown again (or, when it was removed, appended again with the row's cells and
// row data), and the row leaves grdSrc.
void GridMoveSrcToDst(FlexGrid &grdSrc, FlexGrid &grdDst);

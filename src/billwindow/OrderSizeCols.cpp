#include "OrderSizeCols.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "OrderLines.h"
#include "mdlGridColor.h"

void ShowSizeColumns(OrderLines &lines)
{
    FlexGrid &grid = lines.Grid();
    const clsMtlPtr m = grid.Row() > 0 ? lines.LineAt(grid.Row()) : clsMtlPtr();
    DbAdo *db = lines.Db();
    if (!m || !db)
        return;
    // The sizes as they are now: a group edited since it was last shown shows its new sizes.
    LoadSizeGroup(*db, m->SizeGroupID);
    GridUpdateSizeColList(m->SizeGroupID, grid, false);
    if (lines.SumGrid)
        GridUpdateSizeColList(m->SizeGroupID, *lines.SumGrid, true);
}

/*
 * Clears the grid layer's caches in one call and removes the installed services by handing each
 * installer nullptr or, for the group input, an empty value.
 */
#include "GridState.h"

#include "GridLineService.h"
#include "mdlGrid.h"
#include "mdlGridColor.h"
#include "mdlGridCombo.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlPopList.h"

void ResetGridState()
{
    gGridDispCol.Clear();
    ClearSizeGroups();
    ClearDicColorCache();
    ClearGridImages();
    gDragSource = nullptr;
    GridLines::Install(nullptr);
    PopupWindows::Install(nullptr);
    BatchEdit::Install(nullptr);
    SetGroupInputDialog({});
}

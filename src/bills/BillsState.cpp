/*
 * Clears shared caches in place and detaches the log user pointer.
 */
#include "BillsState.h"

#include "mdlOrderLog.h"
#include "mdlOrderTotals.h"

void ResetBillsState()
{
    gdicMemGrade().Clear();
    gdicYHType().Clear();
    OrderLogWinUser() = nullptr;
}

#pragma once
// The report window's tests: the shipped administrator with his report rights, and the grid
// layouts of the product in the layout cache, as after a start.

#include "RunValues.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

namespace FrmReportTest
{
inline void AsShippedAdministrator()
{
    gUserID = 1;
    if (gSoftID == 0)
        gSoftID = 27;
    InitUserRptPerm();
    gSoftParm().StrGridListIndex = QStringLiteral("0,27");
    InitGridDispFromDB();
}
}  // namespace FrmReportTest

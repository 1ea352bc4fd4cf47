/*
 * Returns the data layer's process-wide state to its defaults by calling the reset of each part,
 * zeroing two version numbers and installing empty handlers over the registered ones.
 */
#include "DataState.h"

#include "DbShellHooks.h"
#include "MainWindowService.h"
#include "SysDataServices.h"
#include "WindowOpeners.h"
#include "mdlColor.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlSoftParm.h"
#include "mdlSysData.h"

void ResetDataState()
{
    ResetDbConnSettings();
    SetFirstRunSetupHandler({});
    gDBSysVer = 0;
    gSysVer = 0;
    ResetSoftParm();
    ResetSysData();
    ResetStateColors();
    SetNewIDMonth(0, 0);
    ResetDbShellHooks();
    ResetSysDataServices();
    SetMainWindowLookup({});
    ResetWindowOpeners();
}

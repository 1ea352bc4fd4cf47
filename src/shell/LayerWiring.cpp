#include "LayerWiring.h"

#include "ShellHooks.h"
#include "SysDataServices.h"
#include "mdlColor.h"
#include "mdlInitMtl.h"
#include "mdlRights.h"
#include "mdlSysData.h"

void RegisterLayerServices()
{
    ShellHooks &shell = gShellHooks();
    shell.InitSysComboList = [](DbAdo &db) { return InitSysComboList(db); };
    shell.InitGridColorDispFromDB = [] { InitGridColorDispFromDB(); };
    shell.DBInitMtl = [](const QString &path) { DBInitMtl(path); };

    gSysDataServices().GetPermInFilter = [](const QString &table, const QString &keyColumn, int roleOffset) {
        return GetPermInFilter(table, keyColumn, roleOffset);
    };
}

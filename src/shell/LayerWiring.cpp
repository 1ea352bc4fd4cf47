#include "LayerWiring.h"

#include "DbShellHooks.h"
#include "ShellHooks.h"
#include "SysDataServices.h"
#include "mdlColor.h"
#include "mdlIndex.h"
#include "mdlMtlGrid.h"
#include "mdlInitMtl.h"
#include "mdlRights.h"
#include "mdlSysData.h"

void RegisterLayerServices()
{
    ShellHooks &shell = gShellHooks();
    shell.InitSysComboList = [](DbAdo &db) { return InitSysComboList(db); };
    shell.InitGridColorDispFromDB = [] { InitGridColorDispFromDB(); };
    shell.DBInitMtl = [](const QString &path) { DBInitMtl(path); };

    // A new group is named in the code-and-name dialog, looked up when it is asked for so
    // that whatever dialog the shell registered by then is the one shown.
    SetGroupInputDialog([](const QString &caption, const QString &code, const QString &name, QString &outCode,
                           QString &outName) {
        const auto &show = gDbShellHooks().ShowInputDB;
        return show && show(caption, code, name, outCode, outName);
    });

    gSysDataServices().GetPermInFilter = [](const QString &table, const QString &keyColumn, int roleOffset) {
        return GetPermInFilter(table, keyColumn, roleOffset);
    };

    // Grid rows of bill lines and goods carry the goods layer's line item.
    static MtlGridLineService lines;
    GridLines::Install(&lines);
}

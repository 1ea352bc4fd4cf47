#include "ShellHooks.h"

#include "RunValues.h"
#include "mdlDbConn.h"
#include "mdlLogin.h"
#include "mdlOrderLog.h"

namespace
{
ShellHooks defaults()
{
    ShellHooks h;
    h.AddLogInfoEx = WriteLogRow;
    return h;
}
}  // namespace

ShellHooks &gShellHooks()
{
    static ShellHooks h = defaults();
    return h;
}

void ResetShellHooks() { gShellHooks() = defaults(); }

void WriteLogRow(const QString &billCode, const QString &operation, const QString &action, bool forced)
{
    // One writer of the log for the whole program, so that the monthly counts of logins
    // and operations mean the same for every entry.
    AddLogInfoEx(billCode, operation, action, forced ? 1 : 0, gDbAdo.get());
    // This run's login row is marked logged in.
    if (action == QLatin1String("Login") || action == QStringLiteral("登陆"))
        SetLoginResult(gRun().OperatorName, 1);
}

void AddLoginLog() { AddLoginEntry(gDbAdo.get()); }

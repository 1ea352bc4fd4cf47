#include "ShellHooks.h"

#include "Clock.h"
#include "RunValues.h"
#include "ShellValues.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QVariantMap>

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
    if (gRun().AutoLog != 1 && !forced)
        return;
    if (!gDbAdo || !gDbAdo->IsOpen())
        return;
    const QDateTime now = Clock::Now();
    QVariantMap row;
    row.insert(QStringLiteral("BillCode"), billCode);
    row.insert(QStringLiteral("Action"), action);
    row.insert(QStringLiteral("Operation"), operation);
    row.insert(QStringLiteral("LoginUserName"), gRun().OperatorName);
    row.insert(QStringLiteral("ComputerName"), gRun().ComputerName);
    row.insert(QStringLiteral("ComputerIP"), gRun().ComputerAddress);
    row.insert(QStringLiteral("ComputerUser"), gShell().WinUserName);
    row.insert(QStringLiteral("TJYear"), now.date().year());
    row.insert(QStringLiteral("TJMonth"), now.date().month());
    row.insert(QStringLiteral("OccurTime"), now);
    const bool login = action == QLatin1String("Login") || action == QStringLiteral("登陆");
    const bool logout = action == QLatin1String("LoginOut") || action == QStringLiteral("退出");
    row.insert(QStringLiteral("FlagL"), login ? 1 : 0);
    row.insert(QStringLiteral("FlagO"), logout ? 1 : 0);
    if (login)
        row.insert(QStringLiteral("Resultion"), QStringLiteral("1"));
    else if (logout)
        row.insert(QStringLiteral("Resultion"), QStringLiteral("0"));
    QString error;
    if (InsertNewIDRow(*gDbAdo, QStringLiteral("Sys_Log"), row, QString(), &error) == 0)
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("AddLogInfoEx"), billCode, error);
}

void AddLoginLog()
{
    if (gShellHooks().AddLogInfoEx)
        gShellHooks().AddLogInfoEx(gRun().LoginKey, QStringLiteral("登陆"), QStringLiteral("Login"), false);
}

/*
 * Keeps this run's login row in Sys_Log current and finds out whether the same operator has logged
 * in later elsewhere. The row is found through gRun().LoginKey, so a change of that key moves the
 * updates here on to another row. SingleLoginTimerTick runs CheckSingleLogin and, on a negative
 * answer, marks the row logged out.
 */
#include "mdlLogin.h"

#include "Clock.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

namespace
{
// This run's login row.
QString thisRunsRow()
{
    return QStringLiteral(" Where BillCode=") + SqlText(gRun().LoginKey) + QStringLiteral(" And ComputerIP=") +
           SqlText(gRun().ComputerAddress) + QStringLiteral(" And Action='Login'");
}
}  // namespace

bool SetLoginResult(const QString &user, int result)
{
    Q_UNUSED(user);
    try {
        if (!gDbAdo)
            return false;
        // Stored as quoted text, because CheckSingleLogin looks for Resultion='1'.
        return gDbAdo->ExecuteSql(QStringLiteral("Update Sys_Log Set Resultion=") + SqlText(QString::number(result)) +
                                  thisRunsRow());
    } catch (const std::exception &) {
        return false;
    }
}

void RenewLoginKey()
{
    // Must come before the key changes: thisRunsRow reads LoginKey, and afterwards the old row
    // could no longer be found.
    SetLoginResult(gRun().OperatorName, 0);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QDateTime key = Clock::Now();
    const QDateTime before = QDateTime::fromString(gRun().LoginKey, format);
    // After a clock set back, with key 10:00:05 and present time 10:00:03, the new key is
    // 10:00:06. The fixed-width format makes text order equal time order, which BillCode> relies
    // on.
    if (before.isValid() && key <= before)
        key = before.addSecs(1);
    gRun().LoginKey = key.toString(format);
}

bool CheckSingleLogin(const QString &user, const QString &address)
{
    bool result = true;
    try {
        const QString who = user.isEmpty() ? gRun().OperatorName : user;
        const QString where = address.isEmpty() ? gRun().ComputerAddress : address;
        if (!gDbAdo)
            return true;

        // Logged-in rows of the same operator from runs that started after this one, oldest
        // first.
        RecordsetPtr rs = gDbAdo->OpenRecordset(
            QStringLiteral("Select * From Sys_Log Where LoginUserName=") + SqlText(who) +
            QStringLiteral(" And Resultion='1' And Action='Login' And BillCode>") + SqlText(gRun().LoginKey) +
            QStringLiteral(" Order By BillCode, ID"));
        if (!rs) {
            // The connection is taken as lost: open it again.
            if (!DBAdoConnect(gDbAdo))
                MsgBox(QStringLiteral("因为长时间不动，数据库服务器连接自动断开了,请关闭软件之后再重新打开！"), MsgService::OKOnly,
                       MsgService::Exclamation);
            return true;
        }
        if (!rs->Eof()) {
            const QString otherIp = rs->Fields(QStringLiteral("ComputerIP")).Value().toString();
            // A later login from the same address does not end this run.
            if (otherIp != where) {
                MsgBox(QStringLiteral("系统检测到用户名【") + who + QStringLiteral("】,在IP=[") + otherIp +
                           QStringLiteral("]上登录！您将被迫下线！"),
                       MsgService::OKOnly, MsgService::Exclamation);
                result = false;
            }
        }
        rs->Close();
        // Runs whatever the answer was, so the sign of life is also written when the run is about
        // to end.
        gDbAdo->ExecuteSql(QStringLiteral("Update Sys_Log Set OccurTime=") + SqlDate(Clock::Now()) + thisRunsRow());
    } catch (const std::exception &) {
        // Errors are passed over: the run goes on.
    }
    return result;
}

bool CheckUserOnline(const QString &user, const QString &address)
{
    Q_UNUSED(user);
    Q_UNUSED(address);
    return true;
}

bool SingleLoginTimerTick()
{
    if (!gDbAdo || !gDbAdo->IsOpen() || DBType == 0)
        return true;
    if (CheckSingleLogin(QString(), QString()))
        return true;
    SetLoginResult(gRun().OperatorName, 0);
    return false;
}

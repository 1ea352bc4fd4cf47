#include "mdlOrderLog.h"

#include "Clock.h"
#include "DbAdo.h"
#include "RunValues.h"
#include "clsOrder.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlLogin.h"

#include <QVariantMap>

std::function<QString()> &OrderLogWinUser()
{
    static std::function<QString()> f;
    return f;
}

bool AddLogInfoEx(const QString &strBillCode, const QString &strOperation, const QString &strAction, int lngForce,
                  DbAdo *db)
{
    if (lngForce == 0 && gRun().AutoLog == 0)
        return true;
    DbAdo *conn = db ? db : gDbAdo.get();
    const QString proc = QStringLiteral("AddLogInfoEx");
    if (!conn || !conn->IsOpen()) {
        WriteErrLog(QStringLiteral("mdlJXC"), proc, QString(), QStringLiteral("没有数据库连接"));
        return false;
    }
    const QDate today = Clock::Now().date();
    QVariantMap row;
    row.insert(QStringLiteral("BillCode"), strBillCode);
    row.insert(QStringLiteral("Action"), strAction);
    row.insert(QStringLiteral("Operation"), strOperation);
    row.insert(QStringLiteral("LoginUserName"), gRun().OperatorName);
    row.insert(QStringLiteral("ComputerName"), gRun().ComputerName);
    row.insert(QStringLiteral("ComputerIP"), gRun().ComputerAddress);
    row.insert(QStringLiteral("ComputerUser"), OrderLogWinUser() ? OrderLogWinUser()() : QString());
    // The monthly report groups by year and month: filled from the entry's own date.
    row.insert(QStringLiteral("TJYear"), today.year());
    row.insert(QStringLiteral("TJMonth"), today.month());
    row.insert(QStringLiteral("OccurTime"), Clock::Now());
    // Both flags written, so that the counts of a month add up to 0 rather than to nothing.
    const bool login = strAction == QLatin1String("Login") || strAction == QStringLiteral("登陆");
    const bool logout = strAction == QLatin1String("LoginOut") || strAction == QStringLiteral("退出");
    row.insert(QStringLiteral("FlagL"), login ? 1 : 0);
    row.insert(QStringLiteral("FlagO"), login || logout ? 0 : 1);
    // An older Sys_Log without some of these columns still takes the others.
    const QStringList columns = conn->TableColumns(QStringLiteral("Sys_Log"));
    for (auto it = row.begin(); it != row.end();) {
        if (!columns.contains(it.key(), Qt::CaseInsensitive))
            it = row.erase(it);
        else
            ++it;
    }
    QString error;
    // The log never stops what it records: a refused row undoes only itself.
    DbContinueOnError goOn(*conn);
    if (InsertNewIDRow(*conn, QStringLiteral("Sys_Log"), row, QString(), &error) == 0) {
        WriteErrLog(QStringLiteral("mdlJXC"), proc, QString(), error);
        return false;
    }
    return true;
}

bool AddLoginEntry(DbAdo *db)
{
    if (!AddLogInfoEx(gRun().LoginKey, QStringLiteral("登陆"), QStringLiteral("Login"), 1, db))
        return false;
    SetLoginResult(gRun().OperatorName, 1);
    return true;
}

bool AddLogInfo(const clsOrder &cOrder, const QString &strAction, DbAdo *db)
{
    return AddLogInfoEx(cOrder.Code, cOrder.OrderCaption, strAction, 0, db);
}

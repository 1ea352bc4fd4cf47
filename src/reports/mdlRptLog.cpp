/*
 * Runs one insert-select over Sys_Users for a checked month, while a scoped object keeps the main
 * window's progress display on. The argument and connection checks come before that object is
 * created, so a refused call shows no progress and sends no SQL.
 */
#include "mdlRptLog.h"

#include "DbAdo.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QDate>

namespace
{
// Progress display of the main window for the duration of one run.
struct ProgressShown
{
    MainWindowService *main = InstalledMainWindow();
    explicit ProgressShown(const QString &caption)
    {
        if (main)
            main->SetProgressOn(caption);
    }
    // The destructor also runs on the failing return after the insert, so the display cannot stay
    // on.
    ~ProgressShown()
    {
        if (main)
            main->SetProgressOff(QString());
    }
};
}  // namespace

int InitUserOper(int lngYear, int lngMonth, DbAdo *db, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return -1;
    };
    if (lngMonth < 1 || lngMonth > 12)
        return refuse(QStringLiteral("请选择1到12月中的一个月份！"));
    if (lngYear < 1900 || lngYear > 9999)
        return refuse(QStringLiteral("年份必须在1900到9999之间！"));
    if (!db)
        db = gDbAdo.get();
    if (!db)
        return refuse(QStringLiteral("没有打开账套"));

    ProgressShown progress(QStringLiteral("开始计算完好天数"));
    const QString y = QString::number(lngYear), m = QString::number(lngMonth);
    // Not Exists tests name, year and month together, so a second run for the same month finds the
    // rows of the first and returns 0.
    const QString sql =
        QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, OccurTime) Select U.Name, ") + y +
        QStringLiteral(", ") + m + QStringLiteral(", ") + SqlDate(QDateTime(QDate(lngYear, lngMonth, 1), QTime(0, 0))) +
        QStringLiteral(" From Sys_Users U Where U.Name Is Not Null And Not Exists (Select 1 From Sys_Log L "
                       "Where L.LoginUserName=U.Name And L.TJYear=") +
        y + QStringLiteral(" And L.TJMonth=") + m + QStringLiteral(")");
    if (!db->ExecuteSql(sql)) {
        WriteErrLog(QStringLiteral("mdlRpt"), QStringLiteral("InitUserOper"), sql, db->LastError());
        return refuse(QStringLiteral("无法完成此操作"));
    }
    return db->RowsAffected();
}

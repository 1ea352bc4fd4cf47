/*
 * Saves option values into three stores and reads them back. SaveSysSetWrites first hands the list
 * to writeParameters, which puts the database part through one transaction on gDbAdo; the ini
 * section follows only when that part has succeeded, and the named settings only when the ini file
 * took its values. Both of these later outcomes end in ReloadSysSetStores, so that the values in
 * memory follow what was stored. Reading and saving share one ini object, which gets its path on
 * first use. TestServerLogin stands apart, with a connection of its own.
 */
#include "SysSet.h"

#include "AppInfo.h"
#include "DbAdo.h"
#include "RunValues.h"
#include "clsIniFile.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlString.h"

namespace
{
const QString kOwner = QStringLiteral("dlgSysSet");
const QString kDBSet = QStringLiteral("DBSet");

clsIniFile &sysInfoIni()
{
    clsIniFile &ini = gSysInfoIni();
    // A path bound elsewhere is kept; only an unbound object is pointed at the program folder.
    if (ini.FilePath().isEmpty())
        ini.SpecifyIni(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("SysInfo.ini")), true);
    return ini;
}

bool writeParameters(const QList<SysSetWrite> &writes, const std::function<bool()> &inTransaction,
                     QString *message)
{
    // With neither a Parameter entry nor a callback the function ends before it looks at gDbAdo,
    // so connection settings can be saved while no database is open.
    bool any = bool(inTransaction);
    for (const SysSetWrite &w : writes)
        any = any || w.store == SysSetWrite::Parameter;
    if (!any)
        return true;
    const auto fail = [&](const QString &what, const QString &detail) {
        WriteErrLog(kOwner, QStringLiteral("SaveSysSetting"), what, detail);
        if (message)
            *message = QStringLiteral("系统选项没有保存：") + what
                       + QStringLiteral("不能写入数据库，所有选项保持原样。详细原因已记入错误日志。");
        return false;
    };
    if (!gDbAdo || !gDbAdo->IsOpen())
        return fail(QStringLiteral("业务选项"), QStringLiteral("没有数据库连接"));
    // A return below that comes before Commit leaves tx unfinished, and that undoes the parameters
    // already written.
    DbTransaction tx(*gDbAdo);
    if (!tx.IsActive())
        return fail(QStringLiteral("业务选项"), gDbAdo->LastError());
    for (const SysSetWrite &w : writes) {
        if (w.store != SysSetWrite::Parameter)
            continue;
        if (!SetSysParm(w.name, w.value.toString()))
            return fail(QStringLiteral("选项") + w.name, gDbAdo->LastError());
    }
    if (inTransaction && !inTransaction())
        return fail(QStringLiteral("颜色设置"), gDbAdo->LastError());
    if (!tx.Commit())
        return fail(QStringLiteral("业务选项"), gDbAdo->LastError());
    return true;
}
}  // namespace

SysSetHooks &gSysSetHooks()
{
    static SysSetHooks hooks;
    return hooks;
}

QString ReadDBSet(const QString &key, const QString &defaultValue)
{
    return sysInfoIni().ReadStringEx(kDBSet, key, defaultValue).toString();
}

bool SaveSysSetWrites(const QList<SysSetWrite> &writes, const std::function<bool()> &inTransaction,
                      QString *message)
{
    const bool paramsOk = writeParameters(writes, inTransaction, message);
    // The business options were undone: reload them, so that the cache matches the table.
    if (!paramsOk) {
        LoadParmSet();
        return false;
    }
    clsIniFile &ini = sysInfoIni();
    for (const SysSetWrite &w : writes) {
        if (w.store != SysSetWrite::DBSet)
            continue;
        if (!ini.WriteString(kDBSet, w.name, w.value.toString())) {
            WriteErrLog(kOwner, QStringLiteral("SaveDBSetting"), ini.FilePath(), ini.ErrorMsg);
            if (message)
                *message = QStringLiteral("连接设置没有保存：文件") + ini.FilePath()
                           + QStringLiteral("不能写入。业务选项已经保存，其余设置保持原样。");
            ReloadSysSetStores();
            return false;
        }
    }
    for (const SysSetWrite &w : writes)
        if (w.store == SysSetWrite::Setting)
            WriteSetting(w.name, w.value);
    ReloadSysSetStores();
    return true;
}

void ReloadSysSetStores()
{
    const SysSetHooks &h = gSysSetHooks();
    // An unregistered hook is an empty std::function, and calling one would throw.
    if (h.LoadSysSetting)
        h.LoadSysSetting();
    LoadParmSet();
    if (h.LoadDBSetting)
        h.LoadDBSetting();
}

ServerTestResult TestServerLogin(const QString &server, const QString &user, const QString &password,
                                 const QString &dbName, QString *detail, int timeoutSeconds)
{
    DbAdo test;
    test.SetDbKind(DbAdo::KindServer);
    test.SetConnectTimeout(timeoutSeconds);
    test.SetPassword(password);
    test.SetLoginUser(user.trimmed());
    test.SetDataSource(server);
    // Logging in to master keeps a refused login apart from a project database that does not
    // exist.
    test.SetDatabaseName(QStringLiteral("master"));
    if (!test.OpenConnection()) {
        if (detail)
            *detail = test.LastError();
        return ServerTestResult::ServerFailed;
    }
    const QString name = dbName.trimmed();
    // An empty name counts as missing without a query. " Asset " is looked up as "Asset", then as
    // "asset".
    const bool exists = !name.isEmpty() && (test.DatabaseExists(name) || test.DatabaseExists(name.toLower()));
    test.CloseConnection();
    return exists ? ServerTestResult::Connected : ServerTestResult::DatabaseMissing;
}

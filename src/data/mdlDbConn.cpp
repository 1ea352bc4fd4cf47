#include "mdlDbConn.h"

#include "DbErrors.h"
#include "AppInfo.h"
#include "Err.h"
#include "Launcher.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "SchemaCatchUp.h"
#include "mdlBackRestore.h"
#include "mdlDataMends.h"
#include "mdlDbKeys.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>

DbAdoPtr gDbSys;
DbAdoPtr gDbLan;
DbAdoPtr gDbTemp;
DbAdoPtr gDbMng;
DbAdoPtr gDbAdo;

int DBType = 0;
QString DBSource = QStringLiteral("127.0.0.1");
QString DBUser = QStringLiteral("sa");
QString DBPwd;
QString DBProj = AppInfo::ProgramFileName() + QStringLiteral("_mgr");
QString DBName;

namespace
{
const char *const kOwner = "mdlSystem";

std::function<void()> &firstRunSetup()
{
    static std::function<void()> h;
    return h;
}

// A read-only or hidden file is made writable before it is opened.
void clearAttributes(const QString &path)
{
    const QFile::Permissions p = QFile::permissions(path);
    const QFile::Permissions want = p | QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (p != want)
        QFile::setPermissions(path, want);
}

QString missingFileText(const QString &path)
{
    return QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！");
}

// Opens a local file into a new connection held by db.
bool openLocal(DbAdoPtr &db, const QString &path, const QString &password)
{
    db = std::make_shared<DbAdo>();
    clearAttributes(path);
    db->SetDbKind(DbAdo::KindLocal);
    db->SetDataSource(path);
    db->SetPassword(password);
    return db->OpenConnection();
}
}  // namespace

void ResetDbConnSettings()
{
    gDbSys.reset();
    gDbLan.reset();
    gDbTemp.reset();
    gDbMng.reset();
    gDbAdo.reset();
    DBType = 0;
    DBSource = QStringLiteral("127.0.0.1");
    DBUser = QStringLiteral("sa");
    DBPwd.clear();
    DBProj = AppInfo::ProgramFileName() + QStringLiteral("_mgr");
    DBName.clear();
}

QString GetDataBaseFolder()
{
    return gRunInfo == 1 ? GetParentPath() : AppInfo::ProgramFolder();
}

QString GetDataFilePath(const QString &fileName)
{
    return GetDataBaseFolder() + QStringLiteral("/Data/") + fileName;
}

void SetFirstRunSetupHandler(std::function<void()> handler) { firstRunSetup() = std::move(handler); }

bool OpenDbSys()
{
    const QString path = GetDataFilePath(QStringLiteral("zqcfg.sys"));
    bool ok = false;
    try {
        gDbSys = std::make_shared<DbAdo>();
        if (!QFileInfo::exists(path)) {
            MsgBox(missingFileText(path), MsgService::OKOnly, MsgService::Exclamation);
            throw ProgramEndRequested(QStringLiteral("OpenDbSys: missing ") + path);
        }
        ok = openLocal(gDbSys, path, QString::fromLatin1(kSysFilePassword));
    } catch (const ProgramEndRequested &) {
        throw;
    } catch (const std::exception &e) {
        // The connection component itself is not usable: the first-run set-up repairs the
        // installation, the explanation file tells the user what happened.
        if (firstRunSetup())
            firstRunSetup()();
        Launcher::ShellOpen(AppInfo::ProgramFolder() + QStringLiteral("/说明.txt"));
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("OpenDbSys"), path, QString::fromUtf8(e.what()));
        throw ProgramEndRequested(QStringLiteral("OpenDbSys: ") + QString::fromUtf8(e.what()));
    }
    OpenDbLan();
    return ok;
}

bool OpenDbLan()
{
    const QString path = GetDataFilePath(QStringLiteral("zqLan.sys"));
    try {
        gDbLan = std::make_shared<DbAdo>();
        if (gLanType != 1 || !QFileInfo::exists(path))
            return false;
        return openLocal(gDbLan, path, QString::fromLatin1(kSysFilePassword));
    } catch (const std::exception &e) {
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("OpenDbLan"), path, QString::fromUtf8(e.what()));
        return false;
    }
}

bool OpenDbTemp()
{
    const QString path = GetDataFilePath(QStringLiteral("tmpzq.sys"));
    try {
        gDbTemp = std::make_shared<DbAdo>();
        if (!QFileInfo::exists(path)) {
            MsgBox(missingFileText(path), MsgService::OKOnly, MsgService::Exclamation);
            throw ProgramEndRequested(QStringLiteral("OpenDbTemp: missing ") + path);
        }
        return openLocal(gDbTemp, path, QString::fromLatin1(kAccountFilePassword));
    } catch (const ProgramEndRequested &) {
        throw;
    } catch (const std::exception &e) {
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("OpenDbTemp"), path, QString::fromUtf8(e.what()));
        throw ProgramEndRequested(QStringLiteral("OpenDbTemp: ") + QString::fromUtf8(e.what()));
    }
}

bool DBAdoConnect(DbAdoPtr &db)
{
    try {
        db = std::make_shared<DbAdo>();
        db->SetDbKind(DBType);
        db->SetDataSource(DBSource);
        // An account file holds the business's data: its owner's only, whatever it came with.
        if (db->DbKind() == DbAdo::KindLocal && QFileInfo(DBSource).isFile())
            SetOwnerOnly(DBSource);
        db->SetDatabaseName(DBName);
        db->SetLoginUser(DBUser);
        // A local account file always carries the fixed password, whatever the settings hold.
        db->SetPassword(db->DbKind() == DbAdo::KindServer ? DBPwd : QString::fromLatin1(kAccountFilePassword));
        bool opened = db->OpenConnection();
        if (db->DbKind() == DbAdo::KindServer) {
            // A restore interrupted halfway is put back (or finished) before the set is used.
            if (!opened && RecoverServerRestore(DBName))
                opened = db->OpenConnection();
            else if (opened && HasRestoreLeftovers(*db, DBName))
                RecoverServerRestore(DBName);
            // What killed restores of other sets left goes too.
            if (opened)
                ClearRestoreLeftovers(*db);
        }
        // What a killed restore of a local set left beside it, and killed backups before an
        // upgrade left in their folder, go before the set is used.
        if (opened)
            ClearKilledLeftovers(*db, UpgradeBackupFolder());
        if (opened) {
            const QString problem = AccountSetProblem(*db, false);
            if (!problem.isEmpty()) {
                db->CloseConnection();
                MsgBox(QStringLiteral("连接失败！") + problem, MsgService::OKOnly, MsgService::Exclamation);
                return false;
            }
            // A set made or last opened by another version is backed up and brought to this
            // one; the user is told in one line. Nothing changes the set before its backup:
            // when the backup fails, the set is not opened. A set a newer program recorded is
            // not opened either, nor written to.
            QString notice;
            const AccountUpgrade upgraded = UpgradeAccountSet(*db, &notice);
            if (upgraded == AccountUpgrade::BackupFailed || upgraded == AccountUpgrade::Newer) {
                db->CloseConnection();
                MsgBox(notice, MsgService::OKOnly, MsgService::Exclamation);
                return false;
            }
            // Sets made before the unique keys and password hashes get them now (logged when
            // they cannot). A set whose upgrade failed stays exactly as it was, as its notice
            // says: these wait for the opening that brings it to this version.
            if (upgraded != AccountUpgrade::Failed) {
                EnsureAccountKeys(*db);
                MendAccountData(*db);
                UpgradeScrambledPasswords(*db);
            }
            if (!notice.isEmpty())
                MsgBox(notice, MsgService::OKOnly, MsgService::Information);
            return true;
        }
        MsgBox(QStringLiteral("连接失败！") + UserDbMessage(*db), MsgService::OKOnly, MsgService::NoIcon);
        return false;
    } catch (const std::exception &e) {
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("DBAdoConnect"), QString(), QString::fromUtf8(e.what()));
        Err::Clear();
        return false;
    }
}

QString AccountSetProblem(DbAdo &db, bool complete)
{
    const QString where = db.DbKind() == DbAdo::KindServer ? db.DatabaseName() : db.DataSource();
    const QString foreign = QStringLiteral("数据库【%1】不是本系统的帐套，或者已经损坏！").arg(where);
    for (const char *table : {"Sys_Users", "Sys_Permission", "Sys_Roles", "Sys_DBInfo"}) {
        if (!complete && qstrcmp(table, "Sys_Roles") == 0)
            break;
        if (!db.TableExists(QString::fromLatin1(table)))
            return foreign;
    }
    if (complete) {
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From Sys_DBInfo"));
        if (!rs || rs->Eof() || rs->Value(0).toInt() < 1)
            return foreign;
    }
    return QString();
}

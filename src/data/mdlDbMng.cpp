/*
 * Brings the program from its stored settings to an open account set. ShowWzdFile drives it: it
 * opens the shared connection gDbMng on a local file or a server, has a missing project database
 * created, checks that the list table is there, and hands over to the account-set window and then
 * the main window. DBType picks the branch, and DBSource, DBUser, DBPwd and DBProj carry the
 * server login between the steps. Creating a set and listing it are separate calls,
 * CreateAccountSet and AddDbListRow. A false result leaves the program running, while endProgram
 * leaves through an exception.
 */
#include "mdlDbMng.h"

#include "DbErrors.h"
#include "AppInfo.h"
#include "Clock.h"
#include "DbSchema.h"
#include "DbShellHooks.h"
#include "MsgService.h"
#include "MainWindowService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "clsIniFile.h"
#include "mdlBackRestore.h"
#include "mdlDbKeys.h"
#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
const char *const kOwner = "mdlSystem";
const QChar kCR(u'\r');

QString owner() { return QString::fromLatin1(kOwner); }

// Unwinds by exception instead of exiting, so the catch blocks of ConnectDBMng and ShowWzdFile can
// switch the progress display off before passing it on. Code after a call is not reached.
[[noreturn]] void endProgram(const QString &reason) { throw ProgramEndRequested(QStringLiteral("ShowWzdFile: ") + reason); }

// Adds the read and write bits to those the file has already. QFile::copy carries the source's
// permissions over, so a working copy of a read-only installed file would be read-only too.
void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser);
}

bool openMainFile() { return MainWindow::OpenModule(0); }

// Creates a server database from a backup file when it exists, else from the shipped schema
// of defFile. Empty text on success.
QString createServerDatabase(const QString &backupFile, const QString &defFile, const QString &name)
{
    // A backup file takes precedence over the schema, and the restore's own text is passed back
    // unchanged as the result.
    if (QFileInfo(backupFile).isFile())
        return DBRestoreDatabaseAs(backupFile, name, defFile, false);
    const QString dbDir = GetDataFilePath(QStringLiteral("db"));
    QString err;
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, defFile, &err);
    // A definition without any source files counts as missing, just like one that is not found.
    if (def.fileName.isEmpty() || DbSchema::SourceFiles(dbDir, def).isEmpty())
        return QStringLiteral("系统文件丢失【") + backupFile + QStringLiteral("】，请重新安装软件！");
    // A failure that brings no text gets a general one, because the caller would take an empty
    // string for success.
    if (!DbSchema::CreateServerDatabase(ServerLoginOf(DBSource, DBUser, DBPwd), dbDir, def, name, &err))
        return err.isEmpty() ? QStringLiteral("不能创建数据库 ") + name : err;
    return QString();
}

// Steps of the project database's creation. False when the user cancelled the name dialog;
// every other way out but success ends the program.
bool createProjectDatabase()
{
    if (MsgBox(QStringLiteral("已经连接上远程PostgreSQL数据库服务器，但是未创建项目库,单击确定创建项目库!"), MsgService::OKCancel,
               MsgService::Question) != MsgService::OK)
        endProgram(QStringLiteral("project database not created"));

    QString backup = GetDataFilePath(QStringLiteral("dbmng.mdf"));
    if (!QFileInfo(backup).isFile()) {
        // Without the backup file the shipped schema makes the database; only when that is
        // missing too the user is asked for a backup file.
        const QString dbDir = GetDataFilePath(QStringLiteral("db"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("dbmng.sys"));
        // The same test as in createServerDatabase, made beforehand so that the user is asked for
        // a file only when the creation would have nothing to work from.
        if (def.fileName.isEmpty() || DbSchema::SourceFiles(dbDir, def).isEmpty()) {
            backup = ShowOpenFileDialog(backup, QStringLiteral("mdf"));
            if (backup.isEmpty() || !QFileInfo(backup).isFile())
                endProgram(QStringLiteral("no dbmng.mdf"));
        }
    }

    const DbShellHooks &hooks = gDbShellHooks();
    QString code = DBProj;
    QString name;
    for (;;) {
        // A missing hook counts as a cancelled dialog. The typed code is also the next round's
        // starting value, so a refused name comes back for correction.
        if (!hooks.ShowInputDB || !hooks.ShowInputDB(QStringLiteral("创建项目库"), code, QString(), code, name))
            return false;
        if (!SqlCheckedName(code).isEmpty())
            break;
        MsgBox(QStringLiteral("数据库名称只能由字母、数字和下划线组成，且不能超过63个字符！"), MsgService::OKOnly,
               MsgService::Exclamation);
    }
    // ShowWzdFile reopens gDbMng right after this function returns true, so the connection must
    // carry the name just chosen, which may differ from DBProj.
    gDbMng->SetDatabaseName(code);
    clsIniFile::Store(AppInfo::ProgramFolder() + QStringLiteral("/SysInfo.ini"), QStringLiteral("DBSet"),
                      QStringLiteral("DBProj"), code);

    const QString err = createServerDatabase(backup, QStringLiteral("dbmng.sys"), code);
    if (!err.isEmpty()) {
        WriteErrLog(owner(), QStringLiteral("ShowWzdFile"), code, err);
        MsgBox(QStringLiteral("创建项目库出现错误，请联系系统管理员！"), MsgService::OKOnly, MsgService::Information);
        endProgram(QStringLiteral("project database: ") + err);
    }
    MsgBox(QStringLiteral("已经成功创建项目库！"), MsgService::OKOnly, MsgService::Information);
    return true;
}

// An unexpected error: its text to the user and to the log.
void reportError(const QString &proc, const std::exception &e)
{
    MsgBox(QString::fromUtf8(e.what()), MsgService::OKOnly, MsgService::Exclamation);
    WriteErrLog(owner(), proc, QString(), QString::fromUtf8(e.what()));
}

// Runs on each way out of ConnectDBMng and ShowWzdFile, the rethrown program end included, so that
// no wait pointer or progress text stays behind.
void progressOff()
{
    Progress::Off();
    Progress::WaitPointer(false);
}
}  // namespace

QString GetDbMngWorkPath() { return JoinPath(gRun().DftPathWork, QStringLiteral("Data/dbmng.sys")); }

QString DefaultAccountSetPath()
{
    return JoinPath(gRun().DftPathWork, AppInfo::ProgramFileName() + QStringLiteral("Data.sys"));
}

// False covers three cases: no default file, a row that names it already, and a database error.
// Only the error is logged.
bool ListDefaultAccountSet(DbAdo &mng)
{
    const QString work = DefaultAccountSetPath();
    if (!QFileInfo::exists(work))
        return false;
    RecordsetPtr rs = mng.OpenRecordset(QStringLiteral("Select DBSource, IsDft From DBList Order By ID"));
    if (!rs) {
        WriteErrLog(owner(), QStringLiteral("ListDefaultAccountSet"), QString(), mng.LastError());
        return false;
    }
    // Both sides are compared as absolute paths, so a row that stores the file relative to the
    // current folder still counts as listing it.
    const QString target = QFileInfo(work).absoluteFilePath();
    bool anyDefault = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString source = rs->Fields(QStringLiteral("DBSource")).Text().trimmed();
        if (!source.isEmpty() && QFileInfo(source).absoluteFilePath() == target)
            return false;
        // Collected over the whole list, since the new row may be the default only if no other is.
        // With IsDft values 0, 0 it is inserted as default; with 0, 1 it is not.
        anyDefault = anyDefault || rs->Fields(QStringLiteral("IsDft")).Value().toBool();
    }
    if (!mng.ExecuteSqlParams(
            QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (?,?,?,?,?)"),
            {AppInfo::ProgramFileName() + QStringLiteral("Data"), QStringLiteral("默认帐套"), work,
             Clock::Now(), !anyDefault})) {
        WriteErrLog(owner(), QStringLiteral("ListDefaultAccountSet"), work, mng.LastError());
        return false;
    }
    return true;
}

// Both ways set the login on gDbMng and then open it. The silent way leaves the database name as
// the caller set it; the dialog way replaces it with "master".
bool ConnectDBMng(bool ask)
{
    bool result = false;
    try {
        if (!gDbMng)
            gDbMng = std::make_shared<DbAdo>();
        if (ask) {
            const DbShellHooks &hooks = gDbShellHooks();
            LoginDbInput typed;
            // Without the hook, or when the dialog is cancelled, the result stays false and the
            // stored login is left as it was.
            if (hooks.ShowLoginDB && hooks.ShowLoginDB(*gDbMng, typed)) {
                gDbMng->SetDataSource(typed.server.trimmed());
                gDbMng->SetLoginUser(typed.user.trimmed());
                // Server and user are trimmed but the password is not, since blanks may belong to
                // it.
                gDbMng->SetPassword(typed.password);
                gDbMng->SetDatabaseName(QStringLiteral("master"));
                // CreateAccountSet and createServerDatabase log in with these globals, so they
                // have to follow the login that was typed.
                DBSource = gDbMng->DataSource();
                DBUser = gDbMng->LoginUser();
                DBPwd = gDbMng->Password();
                result = gDbMng->OpenConnection();
            }
        } else {
            gDbMng->SetDataSource(DBSource);
            gDbMng->SetLoginUser(DBUser);
            gDbMng->SetPassword(DBPwd);
            result = gDbMng->OpenConnection();
        }
    } catch (const ProgramEndRequested &) {
        progressOff();
        throw;
    } catch (const std::exception &e) {
        reportError(QStringLiteral("ConnectDBMng"), e);
        result = false;
    }
    progressOff();
    return result;
}

// The loop normally runs once. It starts over only when the user agrees to go from an unreachable
// server to local mode.
bool ShowWzdFile(int mode)
{
    bool result = false;
    Progress::On(QStringLiteral("正在连接数据库，请稍候..."));
    try {
        for (;;) {
            if (DBType == 0) {
                // Here the manager is not opened at all: the main window goes straight to the work
                // set. This also holds after the switch from the server, as mode is unchanged.
                if (mode != -1) {
                    result = openMainFile();
                    break;
                }
                const QString work = GetDbMngWorkPath();
                if (!QFileInfo::exists(work)) {
                    // QFile::copy does not create folders, so the Data folder has to exist before
                    // the copy.
                    QDir().mkpath(QFileInfo(work).absolutePath());
                    QFile::copy(GetDataFilePath(QStringLiteral("dbmng.sys")), work);
                }
                // Asked again because the copy's result is not looked at. If the file is still
                // absent, the function returns false and the program goes on.
                if (!QFileInfo::exists(work)) {
                    MsgBox(work + QStringLiteral(" 文件丢失，请修复或重新安装！"), MsgService::OKOnly, MsgService::Critical);
                    break;
                }
                makeWritable(work);
                if (!gDbMng)
                    gDbMng = std::make_shared<DbAdo>();
                // Needed even for an existing object: after a failed server login and the switch
                // to local mode, gDbMng is still set up for the server.
                gDbMng->SetDbKind(DbAdo::KindLocal);
                gDbMng->SetDataSource(work);
                gDbMng->SetPassword(QString());
                if (!gDbMng->OpenConnection()) {
                    MsgBox(QStringLiteral("打开系统文件失败,请确认是否安装好！") + kCR + UserDbMessage(*gDbMng), MsgService::OKOnly,
                           MsgService::Exclamation);
                    endProgram(QStringLiteral("dbmng.sys not opened"));
                }
                // The result is not needed, as false may simply mean that there was nothing to
                // add, and an error is logged inside.
                ListDefaultAccountSet(*gDbMng);
            } else {
                if (gRunInfo == 1)
                    DBProj = QStringLiteral("spadesk_dbmng");
                if (!gDbMng)
                    gDbMng = std::make_shared<DbAdo>();
                gDbMng->SetDbKind(DbAdo::KindServer);
                // The silent login goes to the server's maintenance database: a project
                // database named by an earlier, cancelled call may not exist.
                gDbMng->SetDatabaseName(QStringLiteral("master"));
                Progress::On(QStringLiteral("正在连接远程数据库，请稍后！"));
                if (gRun().ShowDebug == 1)
                    WriteErrLog(owner(), QStringLiteral("ShowWzdFile"), QStringLiteral("开始连接 ConnectDBMng"), QString());
                // The stored login is tried silently first; the dialog appears only when that
                // fails.
                bool connected = ConnectDBMng(false);
                if (!connected) {
                    gDbMng->SetDatabaseName(DBProj);
                    connected = ConnectDBMng(true);
                }
                if (!connected) {
                    MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!") + kCR + kCR +
                               QStringLiteral("错误信息：") + gDbMng->LastError(),
                           MsgService::OKOnly, MsgService::Exclamation);
                    const QString q =
                        QStringLiteral("系统可以自动切换到单机版模式下运行,您是否愿意将本次运行自动切换到单机版模式下运行? ") +
                        kCR + kCR +
                        QStringLiteral("如果您想永久转化为单机版模式，可以在【工具】-【系统选项】-【版本设置】里面重新设置成为单机版！") +
                        kCR + kCR + QStringLiteral("单击是自动转为单机版，单击否将退出程序");
                    if (MsgBox(q, MsgService::YesNo, MsgService::Question) == MsgService::Yes) {
                        // DBType is changed in memory and not stored here, and the next round of
                        // the loop takes the local branch.
                        DBType = 0;  // this run only
                        continue;
                    }
                    endProgram(QStringLiteral("server not reached"));
                }
                gDbMng->SetDatabaseName(DBProj);
                // The check still runs over the connection to "master"; only the name for the next
                // opening has changed. Cancelling the name dialog leaves the loop with false and
                // does not end the program.
                if (!gDbMng->DatabaseExists(DBProj) && !createProjectDatabase())
                    break;
            }

            // For the server this moves the connection from "master" to the project database.
            if (!gDbMng->OpenConnection())
                endProgram(QStringLiteral("manager database not opened: ") + gDbMng->LastError());
            if (!gDbMng->TableExists(QStringLiteral("DBList"))) {
                // A file or database without the list is no manager: every name would seem
                // taken and no set could be opened.
                const QString where = DBType == 0 ? gDbMng->DataSource() : DBProj;
                MsgBox(QStringLiteral("帐套管理数据库【%1】已损坏或不是本系统的文件，请修复或重新安装！").arg(where),
                       MsgService::OKOnly, MsgService::Critical);
                endProgram(QStringLiteral("manager database damaged"));
            }
            // The result is ignored on purpose: a key that cannot be made is logged and does not
            // keep the user from the account sets.
            EnsureManagerKeys(*gDbMng);

            const DbShellHooks &hooks = gDbShellHooks();
            // Only 2 means that a set was opened. A missing hook yields 0 and so ends the program
            // like a closed window.
            const int modalResult = hooks.ShowWzdFile ? hooks.ShowWzdFile() : 0;
            if (modalResult != 2)
                endProgram(QStringLiteral("no account set opened"));
            result = openMainFile();
            break;
        }
    } catch (const ProgramEndRequested &) {
        progressOff();
        throw;
    } catch (const std::exception &e) {
        reportError(QStringLiteral("ShowWzdFile"), e);
        result = false;
    }
    progressOff();
    return result;
}

// Failures of both branches, exceptions included, end up as text in err, and an empty err is the
// success result. The initialise callback runs for local files only.
bool CreateAccountSet(const QString &name, QString *error, const std::function<QString(const QString &)> &initialise)
{
    QString err;
    try {
        if (DBType == DbAdo::KindServer) {
            // The name is brought to lower case before the existence check and the creation, so
            // both use the same spelling: " Sales_01 " becomes "sales_01".
            const QString checked = SqlCheckedName(name.trimmed()).toLower();
            if (checked.isEmpty()) {
                err = QStringLiteral("数据库名称只能由字母、数字和下划线组成，且不能超过63个字符！");
            } else {
                // A connection of its own, so that gDbMng stays on the project database while
                // "master" is asked.
                DbAdo admin;
                admin.SetDbKind(DbAdo::KindServer);
                admin.SetDataSource(DBSource);
                admin.SetLoginUser(DBUser);
                admin.SetPassword(DBPwd);
                admin.SetDatabaseName(QStringLiteral("master"));
                if (!admin.OpenConnection())
                    err = admin.LastError();
                else if (admin.DatabaseExists(checked))
                    err = QStringLiteral("数据库已经存在!");
                // Closed whatever the check found. The creation does not use this connection; it
                // gets the login again from the globals.
                admin.CloseConnection();
                if (err.isEmpty())
                    err = createServerDatabase(GetDataFilePath(QStringLiteral("tmpzq.mdf")), QStringLiteral("tmpzq.sys"),
                                               checked);
            }
        } else {
            const QString templ = GetDataFilePath(QStringLiteral("tmpzq.sys"));
            const QString part = name + QStringLiteral(".part");
            if (name.trimmed().isEmpty()) {
                err = QStringLiteral("没有指定帐套文件");
            } else if (QFileInfo::exists(name)) {
                err = QStringLiteral("数据库已经存在!");
            } else if (!QFileInfo(templ).isFile()) {
                err = QStringLiteral("系统文件丢失【") + templ + QStringLiteral("】，请重新安装软件！");
            } else {
                // Built under a temporary name and renamed into place last: a creation cut
                // short leaves no half-made set under the set's own name.
                RemoveCreationLeftovers(QFileInfo(name).absolutePath());
                if (!QFile::copy(templ, part)) {
                    err = QStringLiteral("不能写入文件【%1】").arg(name);
                } else {
                    SetOwnerOnly(part);
                    // Works on the temporary file, so a reason returned here stops the rename and
                    // the set never appears under its own name.
                    if (initialise)
                        err = initialise(part);
                    // QFile::rename does not overwrite. If a file of that name has turned up since
                    // the check above, it stays as it is and this creation fails.
                    if (err.isEmpty() && !QFile::rename(part, name))
                        err = QStringLiteral("不能写入文件【%1】").arg(name);
                }
                // Clears the temporary file and its journal after a failed step.
                if (!err.isEmpty())
                    RemoveCreationLeftovers(QFileInfo(name).absolutePath());
            }
        }
    } catch (const std::exception &e) {
        err = QString::fromUtf8(e.what());
    }
    if (!err.isEmpty())
        WriteErrLog(owner(), QStringLiteral("CreateAccountSet"), name, err);
    if (error)
        *error = err;
    return err.isEmpty();
}

// Asks for the name before each insert, so a duplicate normally ends as Exists without a refused
// statement. The new row is never the default one.
DbListAdd AddDbListRow(DbAdo &mng, const QString &dbName, const QString &chineseName, const QString &source,
                       const QDateTime &created, QString *error)
{
    // A query that fails counts as not listed; the insert that follows then decides.
    auto listed = [&] {
        RecordsetPtr rs = mng.OpenRecordsetParams(QStringLiteral("Select ID From DBList Where DBName=?"), {QVariant(dbName)});
        return rs && !rs->Eof();
    };
    QString why;
    // A row another workstation added meanwhile may have taken this row's number: then the
    // next try takes the next one. A refused try must not end the caller's transaction.
    DbContinueOnError retry(mng);
    // Say two workstations both try number 8 for different names. The second insert is refused,
    // its name is still not listed, and the next round can take 9. After three refusals the last
    // error is reported.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (listed())
            return DbListAdd::Exists;
        if (mng.ExecuteSqlParams(
                QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (?,?,?,?,?)"),
                {QVariant(dbName), QVariant(chineseName), QVariant(source), QVariant(created), QVariant(0)}))
            return DbListAdd::Added;
        why = mng.LastError();
    }
    // Another workstation listed the same name meanwhile: its unique key refused this row.
    if (listed())
        return DbListAdd::Exists;
    if (error)
        *error = why;
    WriteErrLog(owner(), QStringLiteral("ProcAddDelFile"), dbName, why);
    return DbListAdd::Failed;
}

// Looks at the files directly in the folder, not in subfolders, and counts only those really
// deleted. "Shop.sys.part" and "Shop.sys.part-journal" go, while the finished "Shop.sys" matches
// neither pattern and stays.
int RemoveCreationLeftovers(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString &f : dir.entryList({QStringLiteral("*.sys.part"), QStringLiteral("*.sys.part-journal")}, QDir::Files))
        if (QFile::remove(dir.filePath(f)))
            ++removed;
    return removed;
}

/*
 * Manages the account sets listed in table DBList of gDbMng, with the questions and messages that
 * go with it. A set is a row plus its data: a .sys file for the local kind, a database for the
 * server kind, and isServer() picks the path. Create and Import make the data first and add the
 * row last, taking back what they made when the row is refused. Delete removes the data first and
 * the row last. OpenSet and Delete point the globals DBName and DBSource at their set before they
 * connect gDbAdo.
 */
#include "clsWzdFile.h"

#include "AppInfo.h"
#include "Clock.h"
#include "DbSchema.h"
#include "DbShellHooks.h"
#include "MsgService.h"
#include "RunValues.h"
#include "ShellValues.h"
#include "SqlDialect.h"
#include "UserFile.h"
#include "VbRuntime.h"
#include "frmLogin.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"
#include "mdlDbMng.h"
#include "mdlFile.h"
#include "mdlInitMtl.h"
#include "mdlMachine.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
const QChar kCR(u'\r');

QString existsText(const QString &what) { return QStringLiteral("帐套") + what + QStringLiteral(" 已经存在,请重新输入!"); }

void warn(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
void inform(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Information); }

void logError(const QString &proc, const QString &param, const QString &desc)
{
    WriteErrLog(QStringLiteral("dlgWzdFile"), proc, param, desc);
}

bool isServer() { return DBType == DbAdo::KindServer; }

// A database of the server as gDbMng sees it (names folded to lower case).
bool serverHasDatabase(const QString &name)
{
    // Without an open gDbMng the answer is false, the same as for an absent database.
    return gDbMng && gDbMng->IsOpen() && gDbMng->DatabaseExists(name.toLower());
}

DbSchema::ServerLogin serverLogin() { return ServerLoginOf(DBSource, DBUser, DBPwd); }

bool dropServerDatabase(const QString &name, QString *error)
{
    return DbSchema::DropServerDatabase(serverLogin(), name.toLower(), error);
}

// The host part of a data source ("host", "host:port", "host,port").
QString hostOf(const QString &dataSource)
{
    QString host = dataSource.trimmed();
    // Cuts at the first colon or comma: "pc1,5432" gives "pc1". Text with neither is kept whole.
    const int cut = host.indexOf(QRegularExpression(QStringLiteral("[:,]")));
    if (cut >= 0)
        host = host.left(cut);
    return host.trimmed();
}

// Copies a file to a name no file has, through a temporary name beside, for its owner alone:
// a failed copy leaves no file behind, and a file under the name (made meanwhile) is never
// replaced. *why: the reason in words.
bool copyWhole(const QString &from, const QString &to, QString *why)
{
    UserFile out(to);
    out.OwnerOnly();
    out.NewOnly();
    if (out.IsOpen() && out.WriteFrom(from) && out.Commit())
        return true;
    *why = out.Failure();
    return false;
}

// The name dialog, showing code and name as given: false when cancelled.
bool askName(const QString &caption, const QString &proposal, const QString &proposedName, QString &code, QString &name)
{
    // A hook that is not set counts as a cancel, so Create and Import then stop without a message.
    const DbShellHooks &hooks = gDbShellHooks();
    return hooks.ShowInputDB && hooks.ShowInputDB(caption, proposal, proposedName, code, name);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The list

bool clsWzdFile::LoadGridTypeRow()
{
    // Cleared first, so that a failure leaves empty values and not those of an earlier call.
    // SetWord later ends the captions of the name dialog.
    SetWord.clear();
    GridType = 0;
    if (!gDbSys)
        return false;
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From GridList Where tblName ='wzdFile'"));
    if (!rs || rs->Eof())
        return false;
    SetWord = rs->Fields(QStringLiteral("ChineseName")).Text();
    GridType = int(Vb::Val(rs->Fields(QStringLiteral("GridType")).Text()));
    return true;
}

QList<DbListRow> clsWzdFile::LoadDbList()
{
    QList<DbListRow> rows;
    if (!gDbMng)
        return rows;
    RecordsetPtr rs = gDbMng->OpenRecordset(QStringLiteral("Select * From DBList Order By ID"));
    // A failed query is logged and gives an empty list, which the caller cannot tell from a list
    // without sets.
    if (!rs) {
        logError(QStringLiteral("LoadDbList"), QString(), gDbMng->LastError());
        return rows;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        DbListRow r;
        r.DBName = rs->Fields(QStringLiteral("DBName")).Text();
        r.ChineseName = rs->Fields(QStringLiteral("ChineseName")).Text();
        r.DBSource = rs->Fields(QStringLiteral("DBSource")).Text();
        r.CreateTime = rs->Fields(QStringLiteral("CreateTime")).Value().toDateTime();
        r.IsDft = Vb::Val(rs->Fields(QStringLiteral("IsDft")).Text()) != 0;
        rows << r;
    }
    return rows;
}

bool clsWzdFile::ListHas(const QString &dbName)
{
    if (!gDbMng)
        return false;
    // The name travels as a parameter, so quotes in it need no escaping. A failed query reads as
    // "not listed"; addListRow still handles a duplicate when the row is added.
    RecordsetPtr rs =
        gDbMng->OpenRecordsetParams(QStringLiteral("Select * From DBList Where DBName=?"), {QVariant(dbName)});
    return rs && !rs->Eof();
}

QString clsWzdFile::WorkFilePath(const QString &name)
{
    // Create, Import and ProposeName all take the path from here, so the file looked for while
    // proposing a name is the file made under it.
    return JoinPath(gRun().DftPathWork, name) + QStringLiteral(".sys");
}

QString clsWzdFile::TemplatePath()
{
    if (!isServer())
        return GetDataFilePath(QStringLiteral("tmpzq.sys"));
    // The server kind prefers the .mdf file and otherwise names "db" without looking for it.
    // Create checks that the returned path exists.
    const QString backup = GetDataFilePath(QStringLiteral("tmpzq.mdf"));
    return QFileInfo::exists(backup) ? backup : GetDataFilePath(QStringLiteral("db"));
}

// The result is a proposal, not a reservation. The second search looks at files or databases and
// not at the list, so Create and Import ask ListHas again before they use a name.
QString clsWzdFile::ProposeName(const QString &stopAtFile)
{
    const QString prog = AppInfo::ProgramFileName();
    int n = 0;
    QString candidate;
    do {
        candidate = prog + QString::number(n++);
    } while (ListHas(candidate));
    if (!isServer()) {
        // A candidate whose path is the stop file is accepted although that file exists, so a file
        // to import can keep its place. Example with program name P, an empty list and stop file
        // P3.sys in the work folder: P1.sys and P2.sys exist, so the search reaches P3 and ends
        // there. If P1.sys were absent, the answer would be P1.
        const QString stop = stopAtFile.isEmpty() ? QString() : QFileInfo(stopAtFile).absoluteFilePath();
        for (;;) {
            candidate = prog + QString::number(n++);
            const QString path = WorkFilePath(candidate);
            if (!QFileInfo::exists(path) || (!stop.isEmpty() && QFileInfo(path).absoluteFilePath() == stop))
                break;
        }
    } else {
        do {
            candidate = prog + QString::number(n++);
        } while (serverHasDatabase(candidate));
    }
    return candidate;
}

QString clsWzdFile::CheckedSetName(const QString &code)
{
    // An empty result means the code is refused. Server names are folded to lower case to match
    // the name that serverHasDatabase looks up and dropServerDatabase drops.
    const QString checked = SqlCheckedName(code.trimmed());
    return isServer() ? checked.toLower() : checked;
}

QString clsWzdFile::NameRefusedText()
{
    return QStringLiteral("帐套代号只能由字母、数字和下划线组成，且不能超过63个字符！");
}

bool clsWzdFile::ServerIsLocal(QString *serverAddress)
{
    const QString host = hostOf(DBSource);
    // An empty host or "." means this machine and is not resolved.
    const QString addr = host.isEmpty() || host == QLatin1String(".") ? QString() : GetHostIP(host).trimmed();
    if (serverAddress)
        *serverAddress = addr;
    // An empty address counts as local too, besides the loopback range and this computer's own
    // address. Create and Delete refuse to work on the server kind when this is false.
    return addr.isEmpty() || addr == QLatin1String(".") || addr.startsWith(QLatin1String("127.")) ||
           addr == gRun().ComputerAddress;
}

// ---------------------------------------------------------------------------------------
// Open, default, rename

clsWzdFile::OpenResult clsWzdFile::OpenSet(const DbListRow &row, QWidget *owner)
{
    // The display name and DBName are set before any check and keep the chosen set's values when
    // opening is refused below.
    gShell().DBChineseName = row.ChineseName;
    DBName = row.DBName;
    if (!isServer()) {
        // The chosen set's own file, never the template: the template is the source of every
        // new set and must stay untouched.
        DBSource = row.DBSource;
        DBPwd.clear();
        // A missing file is told apart here, before the connection attempt, because it has its own
        // message and result.
        if (!QFileInfo::exists(DBSource)) {
            warn(QStringLiteral("文件") + DBSource + QStringLiteral("不存在！请删掉该帐套后新建一个帐套！"));
            return OpenNotFound;
        }
    } else if (!serverHasDatabase(row.DBName) && !RecoverServerRestore(row.DBName)) {
        // Reached only when the server has no such database and RecoverServerRestore did not
        // succeed either.
        warn(QStringLiteral("数据库") + row.DBName + QStringLiteral(" 不存在！请联系系统管理员删掉该帐套后新建一个帐套！"));
        return OpenNotFound;
    }
    if (!DBAdoConnect(gDbAdo)) {
        warn(QStringLiteral("连接数据库 ") + DBSource + QStringLiteral(" 失败！"));
        return OpenConnectFailed;
    }
    const LoginOutcome login = AskLogin(owner);
    // Only 1 is an accepted login. On any other value TakeOperator is skipped, while gDbAdo has
    // already been connected to the chosen set.
    if (login.Modal != 1)
        return OpenLoginCancelled;
    TakeOperator(login);
    return Opened;
}

bool clsWzdFile::SetDefault(const QString &dbName, bool on)
{
    if (!gDbMng)
        return false;
    // Both updates share one transaction, and Commit is reached only when both worked. A dbName
    // that matches no row must not cost the other sets their flag.
    DbTransaction tr(*gDbMng);
    // Switching on clears the flag of all sets first, so that one default remains; switching off
    // touches the named row alone.
    if (on && !gDbMng->ExecuteSql(QStringLiteral("Update DBList Set IsDft= 0")))
        return false;
    if (!gDbMng->ExecuteSqlParams(QStringLiteral("Update DBList Set IsDft=? Where DBName=?"),
                                  {QVariant(on ? 1 : 0), QVariant(dbName)}) ||
        gDbMng->RowsAffected() < 1)
        return false;
    return tr.Commit();
}

bool clsWzdFile::Rename(const QString &dbName, const QString &newName)
{
    if (!gDbMng || newName.isEmpty())
        return false;
    // Only the shown name changes. DBName, by which the row and its data are found, stays as it
    // is. A dbName that matches no row affects 0 rows and counts as a failure.
    DbTransaction tr(*gDbMng);
    if (!gDbMng->ExecuteSqlParams(QStringLiteral("Update DBList Set ChineseName=? Where DBName=?"),
                                  {QVariant(newName), QVariant(dbName)}) ||
        gDbMng->RowsAffected() < 1)
        return false;
    return tr.Commit();
}

// ---------------------------------------------------------------------------------------
// Create and import

bool clsWzdFile::addListRow(const DbListRow &row, const QString &shownName)
{
    QString err;
    // shownName serves the duplicate message alone: Create passes the set's name, the local import
    // its file path. On false the caller has to remove the data it made for the row.
    switch (AddDbListRow(*gDbMng, row.DBName, row.ChineseName, row.DBSource, row.CreateTime, &err)) {
    case DbListAdd::Added:
        return true;
    case DbListAdd::Exists:
        warn(existsText(shownName));
        return false;
    case DbListAdd::Failed:
        break;
    }
    warn(QStringLiteral("帐套") + row.DBName + QStringLiteral("未成功增加!错误原因:") + err);
    return false;
}

bool clsWzdFile::offerLeftoverRemoval(const QString &file)
{
    // A file under the name of no listed set: what a creation cut short left behind, or a
    // file put there by hand. It goes only when the user says so.
    const QString q = QStringLiteral("帐套文件") + file +
                      QStringLiteral("已经存在，但不在帐套列表中（可能是上次新建帐套时中断留下的）。") + kCR +
                      QStringLiteral("是否删除该文件后继续新建帐套？");
    if (MsgBox(q, MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return false;
    // A journal left beside the old file must not be found next to the new one.
    for (const char *suffix : {"", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
    // Removing a journal that does not exist fails, which is no matter; what counts is whether the
    // main file is gone.
    return !QFileInfo::exists(file);
}

// The template and, for the server kind, the machine are checked before the user is asked for a
// name. made may be null and is filled only on success.
bool clsWzdFile::Create(DbListRow *made)
{
    if (!gDbMng)
        return false;
    const QString templ = TemplatePath();
    if (!QFileInfo::exists(templ)) {
        warn(QStringLiteral("模板文件[") + templ + QStringLiteral("]") + QStringLiteral("不存在!请修复之后再运行！"));
        return false;
    }
    if (isServer()) {
        QString addr;
        if (!ServerIsLocal(&addr)) {
            warn(QStringLiteral("只能在安装PostgreSQL数据库服务器的机器上创建帐套，不能在客户端机器创建帐套！") + kCR +
                 QStringLiteral("服务器IP [") + addr + QStringLiteral("],本机IP[") + gRun().ComputerAddress +
                 QStringLiteral("],请到服务器上去执行创建帐套操作！"));
            return false;
        }
    }
    QString proposal = ProposeName();
    // Still only a proposal: the user can change it, and it passes the same refusal checks as a
    // typed name.
    if (isServer() && gRunInfo == 1 && !serverHasDatabase(QStringLiteral("spadesk_data")))
        proposal = QStringLiteral("spadesk_data");

    // Everything that would make the name a duplicate is refused before anything is made;
    // the dialog comes back with what the user typed, until a name is taken or he cancels.
    auto refusal = [this](const QString &name) {
        // Comes first because the checks below need a real name: WorkFilePath would build a path
        // even from an empty one.
        if (name.isEmpty())
            return NameRefusedText();
        if (ListHas(name))
            return existsText(name);
        // A file outside the list may be a leftover of a creation cut short: the user may
        // have it removed and go on.
        if (!isServer() && QFileInfo::exists(WorkFilePath(name)) && !offerLeftoverRemoval(WorkFilePath(name)))
            return existsText(WorkFilePath(name));
        if (isServer() && serverHasDatabase(name))
            return existsText(name);
        return QString();
    };
    QString code = proposal, display, name;
    for (;;) {
        // The dialog writes into code and display, so it gets their old values as separate copies.
        // A blank code ends the loop like a cancel.
        const QString lastCode = code, lastDisplay = display;
        if (!askName(QStringLiteral("新建") + SetWord, lastCode, lastDisplay, code, display) || code.trimmed().isEmpty())
            return false;
        name = CheckedSetName(code);
        // This check can itself delete a leftover file after asking the user, so it runs once per
        // entered name.
        const QString why = refusal(name);
        if (why.isEmpty())
            break;
        warn(why);
    }

    DbListRow row;
    row.DBName = name;
    row.ChineseName = display;
    row.CreateTime = Clock::Now();
    QString err;
    if (!isServer()) {
        row.DBSource = WorkFilePath(name);
        CreateFilePathEx(gRun().DftPathWork);
        // The goods library goes into the new file before it gets its name.
        const auto initialise = [](const QString &part) {
            // An empty text reports success, any other text is the reason of the failure.
            return DBInitMtl(part) ? QString() : QStringLiteral("不能初始化帐套数据");
        };
        if (!CreateAccountSet(row.DBSource, &err, initialise)) {
            inform(QStringLiteral("帐套") + name + QStringLiteral("未成功增加!错误原因:") + err);
            return false;
        }
        // The list was checked before the file was made, but the row can still be refused. The new
        // file then goes again, so that no unlisted file blocks the name next time.
        if (!addListRow(row, name)) {
            QFile::remove(row.DBSource);
            return false;
        }
    } else {
        // Unlike the local file, the database is filled with the goods library after it has been
        // created under its final name. Each failure from here on must therefore drop it again.
        if (!CreateAccountSet(name, &err)) {
            inform(QStringLiteral("帐套") + name + QStringLiteral("未成功增加!错误原因:") + err);
            return false;
        }
        // The row stores the server's data source; the database itself is found through DBName.
        row.DBSource = gDbMng->DataSource();
        if (!DBInitMtl(gDbMng->DataSource(), gDbMng->LoginUser(), name)) {
            // An error of the drop is not asked for: the message names the failure that led here.
            dropServerDatabase(name, nullptr);
            inform(QStringLiteral("帐套") + name + QStringLiteral("未成功增加!错误原因:") + QStringLiteral("不能初始化帐套数据"));
            return false;
        }
        if (!addListRow(row, name)) {
            dropServerDatabase(name, nullptr);
            return false;
        }
        inform(QStringLiteral("帐套") + name + QStringLiteral("增加成功"));
    }
    if (made)
        *made = row;
    return true;
}

// The local kind probes a file, takes a proposed name and copies the file into the work folder. It
// asks for no name, so ChineseName stays empty. The server kind asks for code and name and
// restores a backup under them.
bool clsWzdFile::Import(DbListRow *made)
{
    if (!gDbMng)
        return false;
    DbListRow row;
    row.CreateTime = Clock::Now();
    if (!isServer()) {
        const QString source = ShowOpenFileDialog(QString(), QStringLiteral("sys"));
        if (source.isEmpty())
            return false;
        {
            DbAdo probe;
            probe.SetDbKind(DbAdo::KindLocal);
            probe.SetDataSource(source);
            probe.SetLoginUser(DBUser);
            probe.SetPassword(QString::fromLatin1(kAccountFilePassword));
            if (!probe.OpenConnection()) {
                warn(QStringLiteral("数据库 不是一个有效的数据库！请检查后再导入！"));
                return false;
            }
            // Only whether the query runs counts, so an empty Sys_DBInfo passes as well.
            const bool marked = probe.OpenRecordset(QStringLiteral("Select * From Sys_DBInfo")) != nullptr;
            // Closed before the result is judged, so that this connection does not hold the file
            // while it is copied.
            probe.CloseConnection();
            if (!marked) {
                warn(QStringLiteral("数据库 不是") + gSoftBrand + QStringLiteral("系列的数据库！请检查后再导入！"));
                return false;
            }
        }
        // Passing the source lets a file that already lies in the work folder be taken where it
        // is, if the search gets as far as its name.
        row.DBName = ProposeName(source);
        row.DBSource = WorkFilePath(row.DBName);
        if (ListHas(row.DBName)) {
            warn(existsText(row.DBSource));
            return false;
        }
        // In place means that the row will point at the chosen file itself, so there is nothing to
        // copy.
        const bool inPlace = QFileInfo(row.DBSource).absoluteFilePath() == QFileInfo(source).absoluteFilePath();
        if (!inPlace) {
            CreateFilePathEx(gRun().DftPathWork);
            // Stays empty when the target already exists, since no copy is tried then; the message
            // leaves the reason out in that case.
            QString why;
            if (QFileInfo::exists(row.DBSource) || !copyWhole(source, row.DBSource, &why)) {
                warn(QStringLiteral("导入数据库失败 失败原因[") + QStringLiteral("不能写入文件 ") + row.DBSource +
                     (why.isEmpty() ? QString() : QStringLiteral("：") + why) + QStringLiteral("]"));
                return false;
            }
        }
        if (!addListRow(row, row.DBSource)) {
            // A file taken in place is the user's own and must survive a refused row; only the
            // copy made above is removed.
            if (!inPlace)
                QFile::remove(row.DBSource);
            return false;
        }
    } else {
        const QString source = ShowOpenFileDialog(QString(), QStringLiteral("bak"));
        if (source.isEmpty())
            return false;
        QString code, display;
        // Asked once and not in a loop as in Create: a refused name ends the import.
        if (!askName(QStringLiteral("导入") + SetWord, ProposeName(), QString(), code, display))
            return false;
        const QString name = CheckedSetName(code);
        if (name.isEmpty()) {
            warn(NameRefusedText());
            return false;
        }
        row.DBName = name;
        row.ChineseName = display;
        // Checked before the restore, so that the drop after a refused row hits the database this
        // import made and not an older one.
        if (ListHas(name) || serverHasDatabase(name)) {
            warn(existsText(name));
            return false;
        }
        // An empty text means success. The reason of a failure goes to the log, while the user
        // sees a general message.
        const QString err = DBRestoreDatabase(source, name, QString(), 1, false);
        if (!err.isEmpty()) {
            logError(QStringLiteral("ProcImportDB"), source, err);
            warn(QStringLiteral("导入数据库失败 失败原因!"));
            return false;
        }
        if (!addListRow(row, QString())) {
            dropServerDatabase(name, nullptr);
            return false;
        }
    }
    if (made)
        *made = row;
    return true;
}

// ---------------------------------------------------------------------------------------
// Delete

bool clsWzdFile::backupBeforeDelete()
{
    // Both ways back up the set gDbAdo is connected to, so Delete has to call this after
    // connecting and before it closes the connection. With the window hook set, the hook's answer
    // decides.
    const DbShellHooks &hooks = gDbShellHooks();
    if (hooks.ShowBackRestore)
        return hooks.ShowBackRestore(gDbAdo, 0, true);
    // Without the backup window the backup is made straight into the backup folder.
    QString folder = gRun().DftPathBackup;
    if (folder.isEmpty())
        folder = JoinPath(GetDataBaseFolder(), QStringLiteral("Backup"));
    CreateFilePathEx(folder);
    const QString file = BackupFileName(*gDbAdo, folder);
    const QString err = DBBackupDatabase(file, gDbAdo->DatabaseName(), *gDbAdo);
    if (!err.isEmpty()) {
        logError(QStringLiteral("ProcAddDelFile"), file, err);
        warn(QStringLiteral("备份帐套失败！") + err);
        return false;
    }
    inform(QStringLiteral("帐套已经备份到 ") + file);
    return true;
}

// The order is connection, backup, consent, login with rights and a last confirmation. Nothing of
// the set is removed before that confirmation, and declining any of these questions except the
// backup keeps the set.
bool clsWzdFile::Delete(const DbListRow &row, QWidget *owner)
{
    if (!gDbMng)
        return false;
    const QString name = row.DBName;
    DBName = name;
    // For the server kind an empty source in the row leaves the current DBSource in place; a local
    // set is always reached through its own file.
    if (!isServer() || !row.DBSource.isEmpty())
        DBSource = row.DBSource;

    auto setGone = [&] {
        return isServer() ? !serverHasDatabase(name) : !QFileInfo::exists(row.DBSource);
    };
    auto confirmRemoval = [&] {
        return MsgBox(QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' ')) + QStringLiteral("\r\r") + name +
                          QLatin1Char(' ') + row.ChineseName + QLatin1Char('\r'),
                      MsgService::YesNo, MsgService::Question) == MsgService::Yes;
    };
    auto removeListRow = [&] {
        // The affected rows are not checked here, unlike in Rename, so a row that is already gone
        // counts as removed.
        if (gDbMng->ExecuteSqlParams(QStringLiteral("Delete From DBList Where DBName=?"), {QVariant(name)}))
            return true;
        logError(QStringLiteral("ProcAddDelFile"), name, gDbMng->LastError());
        warn(QStringLiteral("删除帐套失败！") + gDbMng->LastError());
        return false;
    };

    if (!DBAdoConnect(gDbAdo)) {
        warn(QStringLiteral("连接数据库服务器 ") + DBSource + QStringLiteral(" 失败,无法删除！"));
        // A failed connection alone does not allow the removal. Only a set whose database or file
        // is missing can be taken off the list this way, and it needs no backup or login because
        // no data is left.
        if (!setGone() || !confirmRemoval())
            return false;
        return removeListRow();
    }

    // Taken while the connection is open and kept, because the removal further down happens after
    // it has been closed.
    const bool server = gDbAdo->DbKind() == DbAdo::KindServer;
    if (server) {
        QString addr;
        if (!ServerIsLocal(&addr)) {
            warn(QStringLiteral("只能在安装PostgreSQL数据库服务器的机器上删除帐套，在删除帐套前，请先备份该帐套，然后再删除该帐套") + kCR +
                 QStringLiteral("服务器IP [") + addr + QStringLiteral("],本机IP[") + gRun().ComputerAddress +
                 QStringLiteral("],请到服务器上去执行删除帐套操作！"));
            return false;
        }
    }
    MsgBox(server ? QStringLiteral("只能在安装PostgreSQL数据库服务器的机器上删除帐套，在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套")
                  : QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套"),
           MsgService::OKOnly, MsgService::Exclamation);
    // Without a backup the set goes only when the user says so.
    if (!backupBeforeDelete() &&
        MsgBox(QStringLiteral("帐套没有备份成功，删除后将无法恢复！确信不备份就删除帐套吗？"), MsgService::YesNo,
               MsgService::Question) != MsgService::Yes)
        return false;
    if (MsgBox(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除权限！确信要删除帐套吗？"),
               MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return false;
    const LoginOutcome login = AskLogin(owner);
    if (login.Modal != 1)
        return false;
    TakeOperator(login);
    // Loaded after TakeOperator, so that the questions below are about the operator who has just
    // logged in. Being denied one of the two rights is enough to stop.
    InitUserRights();
    if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
        warn(QStringLiteral("用户") + gRun().OperatorName +
             QStringLiteral("没有对该操作的权限，需要具有管理员权限的才能删除帐套！") + kCR + kCR +
             QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
        return false;
    }
    // Backup and login come before this point because they need the connection. It must be closed
    // now, since PostgreSQL refuses to drop a database that is in use. It stays closed when the
    // user declines the last question.
    gDbAdo->CloseConnection();
    if (!confirmRemoval())
        return false;

    // The database goes first: a set whose database could not be removed keeps its row.
    if (server) {
        QString err;
        // A database or file that is already missing is no error, so its row can still go.
        if (serverHasDatabase(name) && !dropServerDatabase(name, &err)) {
            logError(QStringLiteral("ProcAddDelFile"), name, err);
            warn(QStringLiteral("删除帐套失败！") + err);
            return false;
        }
    } else if (QFileInfo::exists(row.DBSource) && !QFile::remove(row.DBSource)) {
        warn(QStringLiteral("删除帐套失败！不能删除文件 ") + row.DBSource);
        return false;
    }
    // If this fails, the row stays behind without its data. A later Delete that cannot connect can
    // still remove it through the setGone branch above.
    return removeListRow();
}

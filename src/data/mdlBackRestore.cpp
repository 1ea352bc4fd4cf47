#include "mdlBackRestore.h"
#include "BackRestorePrivate.h"

#include "BackupFile.h"
#include "BackupProof.h"
#include "DbErrors.h"
#include "AppInfo.h"
#include "Clock.h"
#include "DbShellHooks.h"
#include "FileUsers.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "ProgramVersion.h"
#include "RunValues.h"
#include "SchemaUpgrade.h"
#include "ShippedTables.h"
#include "SqlDialect.h"
#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVersionNumber>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

namespace BackRestore
{
QString owner() { return QStringLiteral("mdlSystem"); }

QString rawExec(DbAdo &db, const QString &sql, const QVariantList &params, QVariantList *firstRow)
{
    QSqlQuery q(db.Database());
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        const QString e = q.lastError().text().trimmed();
        return e.isEmpty() ? QStringLiteral("数据库语句执行失败") : e;
    }
    if (firstRow) {
        firstRow->clear();
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                firstRow->append(q.value(i));
    }
    return QString();
}
} // namespace BackRestore

namespace
{
QString owner() { return BackRestore::owner(); }
using BackRestore::kAccountDef;
using BackRestore::loadedProblem;
using BackRestore::ClearTurn;
using BackRestore::logClearedByOther;
using BackRestore::rawExec;
using BackRestore::tryRestoreLock;
using BackRestore::turnToClear;
using BackRestore::WorkFolder;
using BackRestore::logged;
using BackRestore::ownersCode;
using BackRestore::restoredDef;
using BackRestore::serverDatabaseName;
using BackRestore::serverRestore;
using BackRestore::tellLeftOut;

// ---------------------------------------------------------------------------------------
// Files

// Replaces target by source in one step (rename on the same file system).
bool replaceFile(const QString &source, const QString &target, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(source.toStdString()), std::filesystem::path(target.toStdString()),
                            ec);
    if (!ec)
        return true;
    *error = QStringLiteral("不能写入文件【%1】：%2").arg(target, QString::fromLocal8Bit(ec.message().c_str()));
    return false;
}

// The temporary name a backup or restore writes before it is complete.
QString partName(const QString &target) { return target + QStringLiteral(".part"); }

// Puts the written temporary file in place of target, or removes it when writing it failed
// (err not empty). Empty text on success.
QString completePart(const QString &part, const QString &target, QString err)
{
    if (err.isEmpty())
        replaceFile(part, target, &err);
    if (!err.isEmpty())
        QFile::remove(part);
    else
        SetOwnerOnly(target);  // a backup holds the operators' password hashes and the books
    return err;
}


// A backup being written holds a lock file beside its temporary file ("<part>.lock"); a
// temporary backup file whose writer is gone (killed, or the machine went down) is a
// leftover, with its journal and lock file: cleared by the next backup into that folder and
// at start.
QString partLockName(const QString &part)
{
    return part + QStringLiteral(".lock");
}

// Removes file, left by a killed backup or restore (what), and logs it.
void removeLeftover(const QString &proc, const QString &file, const QString &what)
{
    if (!QFileInfo::exists(file))
        return;
    WriteErrLog(owner(), proc, file,
                QFile::remove(file) ? QStringLiteral("已删除中断的%1留下的文件").arg(what)
                                    : QStringLiteral("不能删除中断的%1留下的文件").arg(what));
}

void clearLeftoverParts(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    QSet<QString> parts;
    const QString mark = QStringLiteral(".bak.part");
    for (const QString &name :
         dir.entryList({QStringLiteral("*.bak.part"), QStringLiteral("*.bak.part-journal"),
                        QStringLiteral("*.bak.part-wal"), QStringLiteral("*.bak.part-shm"),
                        QStringLiteral("*.bak.part.lock")},
                       QDir::Files | QDir::Hidden))
        parts.insert(dir.filePath(name.left(name.lastIndexOf(mark) + mark.size())));
    // An earlier backup kept aside while a new one took its name.
    const QString aside = QStringLiteral(".earlier");
    for (const QString &name : dir.entryList({QStringLiteral(".*.bak") + aside}, QDir::Files | QDir::Hidden))
        parts.insert(partName(dir.filePath(name.mid(1, name.size() - 1 - aside.size()))));
    for (const QString &part : std::as_const(parts)) {
        const bool locked = QFileInfo::exists(partLockName(part));
        QLockFile writer(partLockName(part));
        writer.setStaleLockTime(0); // a live writer keeps its file however long it takes
        if (!writer.tryLock(0))
            continue;
        for (const QString &f : {part, part + QStringLiteral("-journal"), part + QStringLiteral("-wal"),
                                 part + QStringLiteral("-shm")})
            removeLeftover(QStringLiteral("ClearBackupLeftovers"), f, QStringLiteral("备份"));
        BackupProof::PutBackAside(part.chopped(QStringLiteral(".part").size()));
        if (locked) // the lock file goes with the unlock
            WriteErrLog(owner(), QStringLiteral("ClearBackupLeftovers"), partLockName(part),
                        QStringLiteral("已删除中断的备份留下的锁文件"));
    }
}

// A restore of a local set builds its new file beside it ("<set>.part", connected to through
// its users file ".<set>.part-users"): what a killed one left, removed while the caller holds
// the set's users lock (no restore of the set runs meanwhile), unless a process still has the
// file open. Every removal is logged. False while the file or its journal is still there: a
// new file built at that place would meet the old journal.
bool clearKilledRestore(const QString &set)
{
    const QString part = partName(set);
    const QString journal = part + QStringLiteral("-journal");
    const QString users = FileUsers::UsersFile(part);
    const bool leftUsers = QFileInfo::exists(users);
    if (!QFileInfo::exists(part) && !QFileInfo::exists(journal) && !leftUsers)
        return true;
    FileUsers partUsers;
    switch (partUsers.Take(part, true)) {
    case FileUsers::Held: break;
    case FileUsers::Busy: return false; // another opening clears it meanwhile
    case FileUsers::Unavailable:
        WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), part,
                    QStringLiteral("中断的恢复留下的文件没有删除：") + partUsers.Problem());
        return false;
    }
    for (const QString &f : {part, journal})
        removeLeftover(QStringLiteral("ClearRestoreLeftovers"), f, QStringLiteral("恢复"));
    partUsers.Release(); // the users file goes with the last one to let go
    if (leftUsers && !QFileInfo::exists(users))
        WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), users, QStringLiteral("已删除中断的恢复留下的文件"));
    return !QFileInfo::exists(part) && !QFileInfo::exists(journal);
}

// The same for the local set db has open (its connection holds the set's users lock).
void clearKilledRestoreOf(DbAdo &db)
{
    if (db.DbKind() != DbAdo::KindLocal || !db.IsOpen())
        return;
    const QString set = FileUsers::RealFile(db.DataSource());
    if (!set.isEmpty())
        clearKilledRestore(set);
}

// Why the lock of a backup to file was not had, in the user's words.
QString lockProblem(const QLockFile &lock, const QString &file)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError: return QStringLiteral("文件【%1】正在被另一个备份写入").arg(file);
    case QLockFile::PermissionError:
        return QStringLiteral("备份文件夹【%1】不能写入，请检查文件夹的权限").arg(QFileInfo(file).absolutePath());
    default: return QStringLiteral("不能在备份文件夹【%1】建立锁文件").arg(QFileInfo(file).absolutePath());
    }
}

// Writes a backup to file through write (given the temporary name to write and what it wrote
// to fill in), under the lock of its temporary file, after clearing the leftovers of the
// folder; the file takes its name once proven whole (BackupProof), read back on db.
QString writeBackup(const QString &file, DbAdo &db,
                    const std::function<QString(const QString &part, BackupFile::Written *written)> &write)
{
    const QString part = partName(file);
    clearLeftoverParts(QFileInfo(file).absolutePath());
    QLockFile lock(partLockName(part));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return lockProblem(lock, file);
    // An earlier backup a killed backup kept aside, whatever the file's name.
    BackupProof::PutBackAside(file);
    QFile::remove(part);
    BackupFile::Written written;
    const QString err = write(part, &written);
    if (!err.isEmpty()) {
        QFile::remove(part);
        return err;
    }
    return BackupProof::Complete(part, file, db, written);
}
}  // namespace

namespace BackRestore
{
// Logs the engine's text of a failure and gives the user's words for it.
QString logged(const QString &proc, const QString &where, const QString &raw, const QString &words)
{
    WriteErrLog(owner(), proc, where, raw);
    // A full disk, a file that cannot be written, a broken connection is named: it is what to
    // mend, not the backup.
    if (IsDbPlaceFailure(raw))
        return words + QStringLiteral("：") + UserDbMessage(raw);
    return words + QStringLiteral("（详见错误日志）");
}

// The views, triggers and functions of the owner's that loaded names: made again in target
// once the user agreed, where the file is this installation's own backup of the same engine;
// else (or when the user says no) named in *leftOut and not made. Empty on success, else why
// the restore cannot go on.
QString ownersCode(DbAdo &target, const BackupFile::Loaded &loaded, QStringList *leftOut)
{
    leftOut->clear();
    if (loaded.code.isEmpty())
        return QString();
    QStringList names;
    for (const auto &c : loaded.code)
        names << c.first;
    if (loaded.codeProven
        && MsgBox(QStringLiteral("备份文件含有帐套中自建的以下对象，它们是程序代码：\n%1\n是否在恢复的帐套中重新建立它们？"
                                 "（选“否”则不建立它们，其余照常恢复）")
                      .arg(names.join(QLatin1Char('\n'))),
                  MsgService::YesNo, MsgService::Question)
               == MsgService::Yes)
        return BackupFile::MakeCode(target, loaded);
    *leftOut = names;
    return QString();
}

// Tells the user which of the owner's code a restore that is done left out, and why.
void tellLeftOut(const QStringList &leftOut, bool proven)
{
    if (leftOut.isEmpty())
        return;
    MsgBox(QStringLiteral("恢复的帐套中没有建立备份文件中自建的以下对象：\n%1\n%2")
               .arg(leftOut.join(QLatin1Char('\n')),
                    proven ? QStringLiteral("（您选择了不建立它们）")
                           : QStringLiteral("（它们是程序代码，这个备份文件不能确认是本工作站的程序为这个数据库做的备份，所以不建立它们）")),
           MsgService::OK, MsgService::Information);
}

// ---------------------------------------------------------------------------------------
// Restores. A restore never runs anything of the file: it makes the database from the
// program's own schema (defFile of the installation's sources) and loads the rows the file
// holds for its tables and columns (BackupFile::Load). An older schema is brought up to
// date by the usual upgrade when the set is next opened, as the records of what was shipped
// came with the rows.

// The database definition of defFile in the installation's sources.
bool restoredDef(const QString &defFile, QString *dbDir, DbSchema::DatabaseDef *def, QString *error)
{
    *dbDir = GetDataFilePath(QStringLiteral("db"));
    QString err;
    *def = DbSchema::FindDatabase(*dbDir, defFile, &err);
    if (!def->fileName.isEmpty() && !DbSchema::SourceFiles(*dbDir, *def).isEmpty())
        return true;
    *error = QStringLiteral("系统文件丢失【%1】，请重新安装软件！").arg(JoinPath(*dbDir, QStringLiteral("databases.txt")));
    return false;
}
} // namespace BackRestore

namespace
{
// ---------------------------------------------------------------------------------------
// Server

// How a backup's own connection reaches the database it reads: the settings of a connection
// to it, with the database named.
struct BackupSource
{
    int kind = DbAdo::KindLocal;
    QString dataSource, database, user, password;
};

BackupSource backupSourceOf(DbAdo &db, const QString &database)
{
    return {db.DbKind(), db.DataSource(), database.isEmpty() ? db.DatabaseName() : database, db.LoginUser(),
            db.Password()};
}

// Writes the rows of every table of source's database to file, read in one snapshot on a
// connection of its own; the file is kept only once it is proven whole in that snapshot.
QString dataBackup(const QString &file, const BackupSource &source, bool image = false)
{
    DbAdo c;
    c.SetDbKind(source.kind);
    c.SetDataSource(source.dataSource);
    c.SetDatabaseName(source.database);
    c.SetLoginUser(source.user);
    c.SetPassword(source.password);
    if (!c.OpenConnection())
        return logged(QStringLiteral("DBBackupDatabase"), file, c.LastError(), QStringLiteral("不能连接要备份的数据库"));
    const bool server = source.kind == DbAdo::KindServer;
    clearKilledRestoreOf(c);
    QString err = rawExec(c, QStringLiteral("BEGIN"));
    if (err.isEmpty() && server)
        err = rawExec(c, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    // A local file's pages, and its rows as the checks beside the writing read them, are read
    // under the lock its first read takes.
    if (err.isEmpty() && !server)
        err = rawExec(c, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!err.isEmpty()) {
        rawExec(c, QStringLiteral("ROLLBACK"));
        c.CloseConnection();
        return logged(QStringLiteral("DBBackupDatabase"), file, err, QStringLiteral("不能读取要备份的数据库"));
    }
    err = writeBackup(file, c, [&](const QString &part, BackupFile::Written *written) {
        return image && !server ? BackupFile::WriteImage(c, part, written) : BackupFile::Write(c, part, written, true);
    });
    rawExec(c, QStringLiteral("ROLLBACK"));
    c.CloseConnection();
    return err;
}

// The database of the connection's server that a backup of database reads (source), or why
// there is none.
QString serverSource(const QString &database, DbAdo &db, BackupSource *source)
{
    const QString wanted = database.trimmed().isEmpty() ? db.DatabaseName() : database.trimmed();
    if (SqlCheckedName(wanted).isEmpty())
        return QStringLiteral("数据库名称不合法：") + wanted;
    if (!db.IsOpen() && !db.OpenConnection())
        return logged(QStringLiteral("DBBackupDatabase"), wanted, db.LastError(), QStringLiteral("不能连接数据库服务器"));
    const QString real = serverDatabaseName(db, wanted);
    if (real.isEmpty())
        return QStringLiteral("数据库不存在：") + wanted;
    *source = backupSourceOf(db, real);
    return QString();
}

// ---------------------------------------------------------------------------------------
// Local files

// The connection a backup of db's local file to file reads it on (source), or why it cannot.
QString localSource(const QString &file, DbAdo &db, BackupSource *source)
{
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(db.DataSource()).absoluteFilePath())
        return QStringLiteral("备份文件不能是数据库文件本身");
    *source = backupSourceOf(db, QString());
    return QString();
}

// Makes part a database of def as its sources build it: a copy of the installation's kept
// reference (the database the upgrade compares with, built once for these sources), with
// def's password; where there is no sound one it is built from the sources, and kept as the
// reference for the next time. The copy is sound when its schema is exactly the sources'
// (nothing planted in the kept file, a trigger or a view, comes into a restored set), checked
// before anything of it is read.
bool freshLocalFile(const QString &dbDir, const DbSchema::DatabaseDef &def, const QString &part, QString *err)
{
    const QString reference = SchemaUpgrade::ReferencePath(dbDir, def);
    if (QFileInfo(reference).isFile() && QFile::copy(reference, part)) {
        QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
        DbAdo t;
        t.SetDbKind(DbAdo::KindLocal);
        t.SetDataSource(part);
        QVariantList check;
        const bool sound = t.OpenConnection() && rawExec(t, QStringLiteral("PRAGMA quick_check"), {}, &check).isEmpty()
                           && check.value(0).toString() == QLatin1String("ok") && DbSchema::IsAsBuilt(t, dbDir, def)
                           && SchemaUpgrade::IsCurrent(t, dbDir, def)
                           && (def.password.isEmpty() || t.SetFilePassword(def.password));
        t.CloseConnection();
        if (sound)
            return true;
        WriteErrLog(owner(), QStringLiteral("DBRestoreDatabase"), reference, QStringLiteral("参照数据库不可用，从源文件重建"));
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
    }
    return DbSchema::BuildLocalFile(dbDir, def, part, err, reference);
}

QString localRestore(const QString &file, const QString &target, const QString &defFile, bool replace)
{
    if (target.trimmed().isEmpty())
        return QStringLiteral("没有指定要恢复的数据库文件");
    if (!QFileInfo(file).isFile())
        return QStringLiteral("备份文件不存在：") + file;
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return QStringLiteral("备份文件不能是数据库文件本身");
    if (!replace && QFileInfo::exists(target))
        return QStringLiteral("数据库已经存在!");
    // A workstation that has the set open would go on with the file it opened, its rows
    // gone from the set: none may have it open, and none opens it until the new one is in
    // place.
    FileUsers users;
    switch (users.Take(target, true)) {
    case FileUsers::Held: break;
    case FileUsers::Busy:
        return QStringLiteral("帐套【%1】正在被其他工作站使用，请其他工作站退出帐套后再恢复！").arg(target);
    case FileUsers::Unavailable:
        return users.Problem() + QStringLiteral("，不能确定没有其他工作站在使用帐套【%1】，没有恢复！").arg(target);
    }
    // The file the name stands for is replaced, never a link to it.
    const QString real = users.File();
    QString dbDir;
    DbSchema::DatabaseDef def;
    QString err;
    if (!restoredDef(defFile, &dbDir, &def, &err))
        return err;
    WorkFolder work;
    if (!work.isValid())
        return work.problem();

    // The new file is made beside the target from the program's schema and takes its place
    // only once every row went in; nothing is touched before.
    const QString part = partName(real);
    const auto dropPart = [&]() {
        for (const QString &f : {part, part + QStringLiteral("-journal")})
            QFile::remove(f);
    };
    if (!clearKilledRestore(real))
        return logged(QStringLiteral("DBRestoreDatabase"), part, QStringLiteral("中断的恢复留下的文件没有删除"),
                      QStringLiteral("不能建立恢复用的数据库文件"));
    if (!freshLocalFile(dbDir, def, part, &err)) {
        dropPart();
        return logged(QStringLiteral("DBRestoreDatabase"), part, err, QStringLiteral("不能建立恢复用的数据库文件"));
    }
    SetOwnerOnly(part);  // it holds the operators' password hashes and the books
    QStringList leftOut;
    bool proven = false;
    {
        DbAdo t;
        t.SetDbKind(DbAdo::KindLocal);
        t.SetDataSource(part);
        t.SetPassword(def.password);
        if (!t.OpenConnection()) {
            dropPart();
            return logged(QStringLiteral("DBRestoreDatabase"), part, t.LastError(),
                          QStringLiteral("不能打开恢复用的数据库文件"));
        }
        const BackupFile::Loaded loaded = BackupFile::Load(file, t, work.path());
        err = loaded.error.isEmpty() ? loadedProblem(loaded, dbDir, def, file) : loaded.error;
        if (err.isEmpty())
            err = ownersCode(t, loaded, &leftOut);
        proven = loaded.codeProven;
        t.CloseConnection();
    }
    if (!err.isEmpty()) {
        dropPart();
        return err;
    }
    // A journal left beside the old file would be played back into the restored one.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(real + QLatin1String(suffix));
    err = completePart(part, real, QString());
    if (err.isEmpty())
        tellLeftOut(leftOut, proven);
    return err;
}

QString restore(const QString &file, const QString &database, const QString &defFile, bool replace)
{
    try {
        return DBType == DbAdo::KindServer ? serverRestore(file, database, defFile, replace)
                                           : localRestore(file, database, defFile, replace);
    } catch (const std::exception &e) {
        return logged(QStringLiteral("DBRestoreDatabase"), file, QString::fromUtf8(e.what()), QStringLiteral("恢复失败"));
    }
}
}  // namespace

// -------------------------------------------------------------------------------------------

DbSchema::ServerLogin ServerLoginOf(const QString &dataSource, const QString &user, const QString &password)
{
    DbSchema::ServerLogin l;
    l.host = dataSource.trimmed();
    const int sep = qMax(l.host.lastIndexOf(QLatin1Char(':')), l.host.lastIndexOf(QLatin1Char(',')));
    if (sep > 0) {
        bool ok = false;
        const int p = l.host.mid(sep + 1).trimmed().toInt(&ok);
        if (ok) {
            l.port = p;
            l.host = l.host.left(sep).trimmed();
        }
    }
    l.user = user;
    l.password = password;
    return l;
}

QString PgToolPath(const QString &tool)
{
    QList<QPair<QVersionNumber, QString>> found;
    const QDir base(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &ver : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString p = base.filePath(ver + QStringLiteral("/bin/") + tool);
        if (QFileInfo(p).isExecutable())
            found.append({QVersionNumber::fromString(ver), p});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (!found.isEmpty())
        return found.first().second;
    return QStandardPaths::findExecutable(tool);
}

QString BackupFileName(const DbAdo &db, const QString &folder)
{
    const QString name = db.DbKind() == DbAdo::KindServer ? db.DatabaseName()
                                                           : QFileInfo(db.DataSource()).fileName();
    const QString dir = folder.isEmpty() ? gRun().DftPathBackup : folder;
    return JoinPath(dir, name + Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak"));
}

namespace
{
// What a backup of database through db to file needs checked first, and the connection its
// rows are read on (source); the reason when it cannot be made (logged where the database
// refused).
QString backupCheck(const QString &file, const QString &database, DbAdo &db, bool append, BackupSource *source)
{
    if (file.trimmed().isEmpty())
        return QStringLiteral("没有指定备份文件");
    const QFileInfo fi(file);
    if (!fi.absoluteDir().exists())
        return QStringLiteral("备份文件夹不存在：") + fi.absolutePath();
    if (append && fi.exists())
        return QStringLiteral("备份文件已经存在：") + file;
    const QString err = db.DbKind() == DbAdo::KindServer ? serverSource(database, db, source)
                                                         : localSource(file, db, source);
    if (!err.isEmpty())
        WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), file, err);
    return err;
}

// The rows of source written to file; the reason when they could not be (logged).
QString backupRows(const QString &file, const BackupSource &source, bool image)
{
    try {
        const QString err = dataBackup(file, source, image);
        if (!err.isEmpty())
            WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), file, err);
        return err;
    } catch (const std::exception &e) {
        return logged(QStringLiteral("DBBackupDatabase"), file, QString::fromUtf8(e.what()), QStringLiteral("备份失败"));
    }
}

QString backup(const QString &file, const QString &database, DbAdo &db, bool append, bool image)
{
    BackupSource source;
    try {
        const QString err = backupCheck(file, database, db, append, &source);
        if (!err.isEmpty())
            return err;
    } catch (const std::exception &e) {
        return logged(QStringLiteral("DBBackupDatabase"), file, QString::fromUtf8(e.what()), QStringLiteral("备份失败"));
    }
    return backupRows(file, source, image);
}
} // namespace

QString DBBackupDatabase(const QString &file, const QString &database, DbAdo &db, bool append)
{
    return backup(file, database, db, append, false);
}

QString DBBackupBeforeUpgrade(const QString &file, DbAdo &db)
{
    return backup(file, db.DatabaseName(), db, true, true);
}

BackupBeforeUpgrade::BackupBeforeUpgrade(const QString &file, DbAdo &db)
{
    BackupSource source;
    try {
        m_error = backupCheck(file, db.DatabaseName(), db, true, &source);
    } catch (const std::exception &e) {
        m_error = logged(QStringLiteral("DBBackupDatabase"), file, QString::fromUtf8(e.what()), QStringLiteral("备份失败"));
    }
    if (m_error.isEmpty())
        m_thread = std::thread([this, file, source] { m_error = backupRows(file, source, true); });
}

BackupBeforeUpgrade::~BackupBeforeUpgrade()
{
    Wait();
}

QString BackupBeforeUpgrade::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

QString DBRestoreDatabase(const QString &file, const QString &database, const QString &dataFolder, int fileNumber,
                          bool replace)
{
    Q_UNUSED(dataFolder);
    Q_UNUSED(fileNumber);
    return restore(file, database, QString::fromLatin1(kAccountDef), replace);
}

QString DBRestoreDatabaseAs(const QString &file, const QString &database, const QString &defFile, bool replace)
{
    return restore(file, database, defFile, replace);
}

void ClearBackupLeftovers(const QString &folder) { clearLeftoverParts(folder); }

void ClearKilledLeftovers(DbAdo &db, const QString &backupFolder)
{
    try {
        clearKilledRestoreOf(db);
        clearLeftoverParts(backupFolder);
        BackRestore::clearKilledWorkFolders();
    } catch (const std::exception &e) {
        WriteErrLog(owner(), QStringLiteral("ClearKilledLeftovers"), db.DataSource(), QString::fromUtf8(e.what()));
    }
}

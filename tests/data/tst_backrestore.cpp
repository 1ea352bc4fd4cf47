// Backup, restore and compacting of an account set on either engine, through the program's
// commands and their failures. Restores of backup files from elsewhere (hostile, damaged, text,
// the previous release's) are in tst_backupfiles.cpp.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "DbShellHooks.h"
#include "FakeMainWindow.h"
#include "RunState.h"
#include "RunValues.h"
#include "ServerSpans.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

#include <QtTest>

using namespace BackupTest;

namespace
{
// The lock file of a backup whose writer was killed: it names a process that is gone.
bool writeStaleLock(const QString &path)
{
    QProcess gone;
    gone.start(QStringLiteral("true"));
    if (!gone.waitForStarted(10000))
        return false;
    const qint64 pid = gone.processId();
    gone.waitForFinished(10000);
    return writeFile(path, QByteArray::number(pid) + "\nspadesk\n" + QSysInfo::machineHostName().toUtf8() + "\n" +
                               QSysInfo::machineUniqueId() + "\n");
}

// A table's rows as a backup wrote them a value at a time: each value the driver reads, in
// the text AppendCopyValue gives it.
QByteArray perCellRows(DbAdo &db, const QString &table)
{
    QSqlQuery q(db.Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + table))
        return "failed: " + q.lastError().text().toUtf8();
    QByteArray rows;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) {
            if (i)
                rows += '\t';
            AppendCopyValue(rows, q.value(i));
        }
        rows += '\n';
    }
    return rows;
}
}  // namespace

class TestBackRestore : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Backup, change, restore through the main window's restore command: the backed-up rows
    // come back, later changes are gone, and the program ends after the restore.
    void backupAndRestore_data() { TestDb::AddKinds(); }
    void backupAndRestore()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;
        const QString file = BackupFileName(*gDbAdo);
        QVERIFY(file.startsWith(folder + QLatin1Char('/')));
        QVERIFY(file.endsWith(QStringLiteral(".bak")));

        int backups = 0;
        gDbShellHooks().ShowBackRestore = [&](const DbAdoPtr &conn, int op, bool modal) {
            if (op != 0 || !modal || conn != gDbAdo)
                return false;
            ++backups;
            const QString err = DBBackupDatabase(file, conn->DatabaseName(), *conn, false);
            return err.isEmpty();
        };
        QVERIFY(ShowBackRestore(0));
        QCOMPARE(backups, 1);
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(noPartFiles(folder));
        QVERIFY(gDbAdo->IsOpen());  // a backup keeps working on the open account set
        // The backup carries the books and the password hashes: its owner alone may read it.
        QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        if (kind == TestDb::Local)  // named after the file it backs up, extension included
            QVERIFY(QFileInfo(file).fileName().startsWith(QFileInfo(gDbAdo->DataSource()).fileName()));

        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code='T1'")));
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T2")});

        FakeMainWindow mainWindow;
        QString restoreErr = QStringLiteral("not called");
        gDbShellHooks().ShowBackRestore = [&](const DbAdoPtr &conn, int op, bool) {
            if (op != 1 || conn->IsOpen())
                return false;
            restoreErr = DBRestoreDatabase(file, db.AccountName(), QString(), 1, true);
            return restoreErr.isEmpty();
        };
        db.msg.Answer(MsgService::Yes);
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowBackRestore(1));
        QCOMPARE(restoreErr, QString());
        QCOMPARE(mainWindow.closedActive, 1);
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.calls[0].text, QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"));
        QCOMPARE(db.msg.calls[0].buttons, int(MsgService::YesNo));

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(again->TableExists(QStringLiteral("Sys_Log")));
        if (kind == TestDb::Server) {  // the dialect functions came back with the database
            RecordsetPtr rs = again->OpenRecordset(QStringLiteral("Select IIf(1=1, 'a', 'b') As X"));
            QVERIFY2(rs && rs->Value(0).toString() == QLatin1String("a"), qPrintable(again->LastError()));
        } else {  // the local file keeps its password
            QCOMPARE(again->Password(), QStringLiteral("tarvel_580972"));
            DbAdo wrong;
            wrong.SetDataSource(db.AccountName());
            wrong.SetPassword(QStringLiteral("x"));
            QVERIFY(!wrong.OpenConnection());
        }
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
    }

    // Declining the restore question, a window that stays open with its changes, or a dialog
    // that restores nothing, leaves the account set open.
    void cancelledRestoreKeepsTheAccountSetOpen_data() { TestDb::AddKinds(); }
    void cancelledRestoreKeepsTheAccountSetOpen()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        FakeMainWindow mainWindow;
        int dialogs = 0;
        gDbShellHooks().ShowBackRestore = [&](const DbAdoPtr &, int, bool) {
            ++dialogs;
            return false;
        };
        db.msg.Answer(MsgService::No);
        QVERIFY(!ShowBackRestore(1));
        QCOMPARE(mainWindow.closedActive, 0);
        QCOMPARE(dialogs, 0);
        QVERIFY(gDbAdo->IsOpen());

        // The window is closed while the account set is open, and one that stays open
        // stops the restore.
        mainWindow.closeActiveResult = false;
        db.msg.Answer(MsgService::Yes);
        QVERIFY(!ShowBackRestore(1));
        QCOMPARE(mainWindow.closedActive, 1);
        QCOMPARE(dialogs, 0);
        QVERIFY(gDbAdo->IsOpen());
        mainWindow.closeActiveResult = true;

        db.msg.Answer(MsgService::Yes);
        QVERIFY(!ShowBackRestore(1));
        QCOMPARE(mainWindow.closedActive, 2);
        QCOMPARE(dialogs, 1);
        QVERIFY(gDbAdo->IsOpen());
        QVERIFY(gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Info")));
    }

    // A file that is no backup, a missing file, a refused replace and a bad name change
    // nothing and say why.
    void badRestoresChangeNothing_data() { TestDb::AddKinds(); }
    void badRestoresChangeNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        gDbAdo->CloseConnection();
        const QString junk = db.Path(QStringLiteral("junk.bak"));
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QString err = DBRestoreDatabase(junk, db.AccountName());
        QVERIFY(err.startsWith(QStringLiteral("备份文件无法读取：")));
        QVERIFY(!DBRestoreDatabase(db.Path(QStringLiteral("missing.bak")), db.AccountName()).isEmpty());
        QCOMPARE(DBRestoreDatabase(junk, db.AccountName(), QString(), 1, false), QStringLiteral("数据库已经存在!"));
        if (kind == TestDb::Server) {
            err = DBRestoreDatabase(junk, QStringLiteral("x\"; drop database postgres; --"));
            QVERIFY(err.startsWith(QStringLiteral("数据库名称不合法")));
        }
        QVERIFY(db.msg.calls.isEmpty());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
    }

    // Only an account set of this program takes the place of one: an empty file and a
    // sound database of something else are refused before anything is touched.
    void foreignBackupsAreRefused_data() { TestDb::AddKinds(); }
    void foreignBackupsAreRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        gDbAdo->CloseConnection();

        const QString empty = db.Path(QStringLiteral("empty.bak"));
        QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
        const QString foreign = db.Path(QStringLiteral("foreign.bak"));
        QString err;
        if (kind == TestDb::Local) {
            QVERIFY(DbAdo::CreateLocalFile(foreign, &err));
            DbAdo f;
            f.SetDataSource(foreign);
            QVERIFY(f.OpenConnection());
            QVERIFY(f.ExecuteSql(QStringLiteral("Create Table Notes (ID int, Body varchar(50))")));
            f.CloseConnection();
        } else {
            // A backup of another database of the server: the account-set manager.
            DbSchema::ServerLogin login;
            QVERIFY(TestDb::ServerLoginFromEnv(login));
            const QString other = db.AccountName() + QStringLiteral("_f");
            const QString dir = TestDb::SourceDbFolder();
            QVERIFY(DbSchema::CreateServerDatabase(login, dir, DbSchema::FindDatabase(dir, QStringLiteral("dbmng.sys")),
                                                   other, &err));
            DbAdo f;
            f.SetDbKind(DbAdo::KindServer);
            f.SetDataSource(login.DataSource());
            f.SetLoginUser(login.user);
            f.SetPassword(login.password);
            f.SetDatabaseName(other);
            QVERIFY(f.OpenConnection());
            QCOMPARE(DBBackupDatabase(foreign, QString(), f), QString());
            f.CloseConnection();
            DbSchema::DropServerDatabase(login, other);
        }

        err = DBRestoreDatabase(empty, db.AccountName());
        QVERIFY2(!err.isEmpty(), "an empty file restored");
        err = DBRestoreDatabase(foreign, db.AccountName());
        QVERIFY2(err.contains(QStringLiteral("不是本系统的帐套数据库")), qPrintable(err));
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
    }

    // A server restore killed halfway: the old database had stepped aside and the loaded
    // one was not yet in its place. The next open puts the old one back and drops the
    // scratch copies; a finished restore's leftover old copy is dropped too.
    void interruptedServerRestoreIsPutBack()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        gDbAdo->CloseConnection();
        const QString name = db.AccountName();
        DbAdo admin;
        admin.SetDbKind(DbAdo::KindServer);
        admin.SetDataSource(DBSource);
        admin.SetLoginUser(DBUser);
        admin.SetPassword(DBPwd);
        admin.SetDatabaseName(QStringLiteral("master"));
        QVERIFY(admin.OpenConnection());
        auto exec = [&](const QString &sql) {
            QSqlQuery q(admin.Database());
            return q.exec(sql);
        };
        auto databases = [&] {
            QStringList r;
            QSqlQuery q(admin.Database());
            q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE '%1%' ORDER BY datname").arg(name));
            while (q.next())
                r << q.value(0).toString();
            return r;
        };
        QVERIFY(exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %1_old0a0b0c").arg(name)));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1_rst0d0e0f").arg(name)));

        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T1")});
        QCOMPARE(databases(), QStringList{name});

        gDbAdo->CloseConnection();
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1_old1a2b3c").arg(name)));
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(databases(), QStringList{name});
        QVERIFY(db.msg.calls.isEmpty());
        admin.CloseConnection();
    }

    // The backup kept before an upgrade: a local file's pages as they stand, compressed; the
    // server's rows. Either restores to the set as it was, and nothing else exists under its
    // name. A local image is restored only whole: an image cut short, even as a whole gzip
    // stream, is refused and the set stays as it is.
    void backupBeforeUpgradeRestores_data() { TestDb::AddKinds(); }
    void backupBeforeUpgradeRestores()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("before.bak"));
        QCOMPARE(DBBackupBeforeUpgrade(file, *gDbAdo), QString());
        QVERIFY(!DBBackupBeforeUpgrade(file, *gDbAdo).isEmpty());  // never overwritten
        QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QVERIFY(gDbAdo->IsOpen());
        const QByteArray text = readBackupText(file);
        const QByteArray head = kind == TestDb::Local ? QByteArray("SQLite format 3\0", 16) : QByteArray("-- spadesk data backup 1\n");
        QVERIFY2(text.startsWith(head), text.left(40).constData());
        QVERIFY(readFile(file).size() < text.size());  // compressed

        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code='T1'")));
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();
        if (kind == TestDb::Local) {
            // The image ends with a member holding nothing but its record (size and check sum):
            // pages changed and packed again with it are not the backup it speaks of.
            const QByteArray packed = readFile(file);
            const QByteArray record = packed.mid(packed.lastIndexOf(QByteArray("\x1f\x8b\x08\x10", 4)));
            QVERIFY(record.size() < 200);
            QByteArray changed = text;
            changed[63] = char(changed.at(63) ^ 1); // the header's user version
            const QString damaged = QStringLiteral("备份文件无法读取：文件已损坏");
            const QString incomplete = QStringLiteral("备份文件不完整，不能恢复！");
            const struct
            {
                const char *name;
                QByteArray data;
                QString error;
            } cut[] = {
                {"cut.bak", packed.left(packed.size() / 2), incomplete},
                {"short.bak", gzipped(text.left(text.size() - 4096)), damaged},
                {"long.bak", gzipped(text + QByteArray(4096, '\0')), damaged},
                {"changed.bak", gzipped(changed) + record, incomplete + QStringLiteral("数据库文件与备份时不符")},
            };
            for (const auto &c : cut) {
                const QString path = db.Path(QString::fromLatin1(c.name));
                QVERIFY(writeFile(path, c.data));
                QCOMPARE(DBRestoreDatabase(path, db.AccountName(), QString(), 1, true), c.error);
                const DbAdoPtr kept = db.Connect();
                QVERIFY(kept);
                QCOMPARE(SysInfoCodes(*kept), QStringList{QStringLiteral("T2")});
                kept->CloseConnection();
            }
            // The same pages compressed another way are the same backup.
            QVERIFY(writeFile(db.Path(QStringLiteral("whole.bak")), gzipped(text)));
            QCOMPARE(DBRestoreDatabase(db.Path(QStringLiteral("whole.bak")), db.AccountName(), QString(), 1, true), QString());
            DbAdoPtr whole = db.Connect();
            QVERIFY(whole);
            QCOMPARE(SysInfoCodes(*whole), QStringList{QStringLiteral("T1")});
            QVERIFY(whole->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code='T1'")));
            whole->CloseConnection();
        }
        QCOMPARE(DBRestoreDatabase(file, db.AccountName(), QString(), 1, true), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(noPartFiles(db.Root()));
    }

    // A backup that cannot be written keeps an older file of that name: append never
    // overwrites, and a missing folder is reported.
    void backupFailuresKeepOlderFiles_data() { TestDb::AddKinds(); }
    void backupFailuresKeepOlderFiles()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("old.bak"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QVERIFY(!DBBackupDatabase(file, gDbAdo->DatabaseName(), *gDbAdo, true).isEmpty());
        QVERIFY(DBBackupDatabase(db.Path(QStringLiteral("nofolder/x.bak")), gDbAdo->DatabaseName(), *gDbAdo)
                    .startsWith(QStringLiteral("备份文件夹不存在")));
        if (kind == TestDb::Server)
            QVERIFY(!DBBackupDatabase(file, QStringLiteral("no_such_database_x"), *gDbAdo).isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        QVERIFY(noPartFiles(db.Root()));

        QCOMPARE(DBBackupDatabase(file, gDbAdo->DatabaseName(), *gDbAdo), QString());  // replaced when not appending
        QVERIFY(QFileInfo(file).size() > 3);
    }

    // A backup killed while it wrote leaves its temporary file: the next backup into that
    // folder clears it, but not the one another backup is still writing.
    void killedBackupLeftoversAreCleared_data() { TestDb::AddKinds(); }
    void killedBackupLeftoversAreCleared()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        const QString killed = folder + QStringLiteral("/MyData20240101.bak.part");
        const QString busy = folder + QStringLiteral("/MyData20240102.bak.part");
        const QString other = folder + QStringLiteral("/notes.part");
        for (const QString &f : {killed, busy, other}) {
            QFile out(f);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("half a backup");
        }
        QLockFile writer(busy + QStringLiteral(".lock"));
        QVERIFY(writer.tryLock(0));
        // The killed writer left its journal and its lock file too; another one only its lock.
        QVERIFY(writeFile(killed + QStringLiteral("-journal"), "journal"));
        QVERIFY(writeStaleLock(killed + QStringLiteral(".lock")));
        const QString lockOnly = folder + QStringLiteral("/MyData20240103.bak.part.lock");
        QVERIFY(writeStaleLock(lockOnly));

        const QString file = folder + QStringLiteral("/new.bak");
        QCOMPARE(DBBackupDatabase(file, gDbAdo->DatabaseName(), *gDbAdo), QString());
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(!QFileInfo::exists(killed));
        QVERIFY(!QFileInfo::exists(killed + QStringLiteral(".lock")));
        QVERIFY(!QFileInfo::exists(killed + QStringLiteral("-journal")));
        QVERIFY(!QFileInfo::exists(lockOnly));
        QVERIFY(QFileInfo::exists(busy));
        QVERIFY(QFileInfo::exists(other)); // not a backup's
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part")));
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part.lock")));

        // Once its writer is gone, the next backup clears it too.
        writer.unlock();
        QCOMPARE(DBBackupDatabase(folder + QStringLiteral("/new2.bak"), gDbAdo->DatabaseName(), *gDbAdo),
                 QString());
        QVERIFY(!QFileInfo::exists(busy));
    }

    // Clearing a backup folder (as at start) removes what killed backups left, but not what a
    // running one is writing.
    void leftoversOfKilledBackupsAreCleared()
    {
        TestEnv env;
        const QString folder = env.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        const QString killed = folder + QStringLiteral("/MyData20240101.bak.part");
        const QString busy = folder + QStringLiteral("/MyData20240102.bak.part");
        for (const QString &f : {killed, killed + QStringLiteral("-journal"), busy})
            QVERIFY(writeFile(f, "half a backup"));
        QVERIFY(writeStaleLock(killed + QStringLiteral(".lock")));
        QLockFile writer(busy + QStringLiteral(".lock"));
        QVERIFY(writer.tryLock(0));
        ClearBackupLeftovers(folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("MyData20240102.bak.part"), QStringLiteral("MyData20240102.bak.part.lock")}));
    }

    // Other sessions on the server database are ended only after the user agreed.
    void otherSessionsEndOnlyWhenAgreed()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();
        DbAdoPtr other = db.Connect();
        QVERIFY(other);

        db.msg.Answer(MsgService::No);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QStringLiteral("恢复已取消"));
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.calls[0].buttons, int(MsgService::YesNo));
        DbSchema::ServerLogin login;
        QVERIFY(TestDb::ServerLoginFromEnv(login));
        QVERIFY2(db.msg.calls[0].text.contains(QStringLiteral("1 个连接")) && db.msg.calls[0].text.contains(login.user),
                 qPrintable(db.msg.calls[0].text));  // the session to be ended is named
        QCOMPARE(SysInfoCodes(*other), (QStringList{"T1", "T2"}));  // still connected, nothing restored

        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        QVERIFY(!other->OpenRecordset(QStringLiteral("Select * From Sys_Info")));
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        // No staging database is left behind.
        RecordsetPtr rs = again->OpenRecordset(
            QStringLiteral("Select datname From pg_database Where datname Like '") + db.AccountName() +
            QStringLiteral("%'"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
    }

    // Compacting reports its real outcome and leaves the account set open.
    void compact_data() { TestDb::AddKinds(); }
    void compact()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        for (int i = 0; i < 200; ++i)
            QVERIFY(AddSysInfoCode(*gDbAdo, i, QStringLiteral("T%1").arg(i) + QString(200, QLatin1Char('x'))));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code Like 'T%'")));
        QVERIFY(AddSysInfoCode(*gDbAdo, 999, QStringLiteral("Tkeep")));
        const qint64 before = kind == TestDb::Local ? QFileInfo(db.AccountName()).size() : 0;

        FakeMainWindow mainWindow;
        db.msg.Answer(MsgService::No);
        QVERIFY(!CompactAccountSet());
        QVERIFY(gDbAdo && gDbAdo->IsOpen());
        QCOMPARE(mainWindow.closedActive, 0);
        QCOMPARE(db.msg.LastText(), QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"));

        // A window that stays open with its changes keeps the account set as it is.
        mainWindow.closeActiveResult = false;
        db.msg.Answer(MsgService::Yes);
        QVERIFY(!CompactAccountSet());
        QCOMPARE(mainWindow.closedActive, 1);
        mainWindow.closeActiveResult = true;

        db.msg.Answer(MsgService::Yes);
        QVERIFY(CompactAccountSet());
        QCOMPARE(mainWindow.closedActive, 2);
        QCOMPARE(db.msg.LastText(), QStringLiteral("已经成功压缩数据库了！"));
        QCOMPARE(db.msg.calls.last().icon, int(MsgService::Information));
        if (kind == TestDb::Local)
            QVERIFY(QFileInfo(db.AccountName()).size() < before);
        // The set the user works in is open again.
        QVERIFY(gDbAdo && gDbAdo->IsOpen());
        QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("Tkeep")});
    }

    void compactFailureIsReported()
    {
        TestEnv env;
        auto db = std::make_shared<DbAdo>();
        db->SetDataSource(env.Path(QStringLiteral("missing.sys")));
        QVERIFY(!CompactDatabase(db));
        QVERIFY(!db);  // nor could it be opened again: no set is open
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("压缩数据库失败！")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("帐套不能重新打开，现在没有打开帐套")));
        QCOMPARE(env.msg.calls[0].icon, int(MsgService::Exclamation));
        QVERIFY(!QFileInfo::exists(env.Path(QStringLiteral("missing.sys"))));
    }

    // The rows of a backup are read as the engine gives them, not a value at a time: every
    // kind of value the schema has is written byte for byte as the driver's values were, and
    // comes back the same from the file.
    void backupWritesEveryValueAsTheDriverReadsIt_data() { TestDb::AddKinds(); }
    void backupWritesEveryValueAsTheDriverReadsIt()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const bool server = kind == TestDb::Server;
        // On the server also a boolean and a numeric column (the driver reads them as a bool
        // and a double); on the file a column without a type, which keeps any storage class.
        QVERIFY(gDbAdo->ExecuteSql(
            server ? QStringLiteral("CREATE TABLE zz_values (id integer, n bigint, d double precision, t citext, "
                                    "dt timestamp(0), bin bytea, flag boolean, num numeric(14,2))")
                   : QStringLiteral("CREATE TABLE zz_values (id INTEGER, n BIGINT, d REAL, t TEXT COLLATE NOCASE, "
                                    "dt DATETIME, bin BLOB, x)")));
        const QString insert = server ? QStringLiteral("INSERT INTO zz_values VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                      : QStringLiteral("INSERT INTO zz_values VALUES (?, ?, ?, ?, ?, ?, ?)");
        const QStringList texts{QString(), QString(""), QStringLiteral("plain 中文"), QStringLiteral("tab\there"),
                                QStringLiteral("line\nfeed\r\nend"), QStringLiteral("back\\slash \\N \\x41"),
                                QStringLiteral("\\"), QStringLiteral("ctl \b\f\v\x01 end"),
                                QStringLiteral("lit \\b \\\\f\\v\\")};
        const QList<double> doubles{0.0, 4.0, 0.1, -2.5, 1e6, 1200000.0, 1e-5, 0.000123, 1.0 / 3,
                                    123456789012345678.0, 1e300, 12345678.25, -0.5, 1e15, 1e16, -1e22};
        const QList<QVariant> xs{QVariant(qint64(7)), QVariant(2.5), QVariant(QStringLiteral("12")), QVariant()};
        const int rows = int(qMax(texts.size(), doubles.size()));
        for (int r = 0; r < rows; ++r) {
            QVariantList v{r, qint64(1) << ((r * 5) % 63), r == 1 ? QVariant() : QVariant(doubles.value(r % doubles.size())),
                           r < texts.size() ? QVariant(texts.at(r)) : QVariant(QStringLiteral("t%1").arg(r)),
                           r == 2 ? QVariant() : QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, r))),
                           r == 3 ? QVariant() : QVariant(QByteArray(r, char(0xF0 + r)) + QByteArray("\0\t\\", 3))};
            if (server)
                v << QVariant(r % 2 == 0) << (r == 5 ? QVariant() : QVariant(r * 1000.5));
            else
                v << xs.at(r % xs.size());
            QVERIFY2(gDbAdo->ExecuteSqlParams(insert, v), qPrintable(gDbAdo->LastError()));
        }
        const QByteArray expected = perCellRows(*gDbAdo, QStringLiteral("zz_values"));
        QVERIFY(expected.count('\n') == rows);
        const QByteArray header = server ? "COPY \"zz_values\" (\"id\", \"n\", \"d\", \"t\", \"dt\", \"bin\", \"flag\", \"num\") FROM stdin;\n"
                                         : "COPY \"zz_values\" (\"id\", \"n\", \"d\", \"t\", \"dt\", \"bin\", \"x\") FROM stdin;\n";

        const QString file = db.Path(QStringLiteral("values.bak"));
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
        const QByteArray written = readBackupText(file);
        const qsizetype at = written.indexOf(header);
        QVERIFY(at > 0);
        const qsizetype end = written.indexOf("\n\\.\n", at);
        QVERIFY(end > at);
        QCOMPARE(written.mid(at + header.size(), end + 1 - at - header.size()), expected);

        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DELETE FROM zz_values")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO zz_values (id) VALUES (99)")));
        const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
        QCOMPARE(loaded.error, QString());
        QCOMPARE(loaded.rows.value(QStringLiteral("zz_values")), qint64(rows));
        QCOMPARE(perCellRows(*gDbAdo, QStringLiteral("zz_values ORDER BY id")), expected);
    }

    // The server's dates, times and booleans come in its own text and are written as the
    // driver reads them: to the second, a date at midnight, "24:00:00" as midnight, an
    // infinite date as nothing; also when the table is read in ranges on other connections,
    // and whatever the style of dates the database gives its sessions.
    void serverDatesAreWrittenAsTheDriverReadsThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("postgres") << int(TestDb::Server) << 7;
            QTest::newRow("postgres large") << int(TestDb::Server) << 70000;  // past the size read in ranges
        }
    }
    void serverDatesAreWrittenAsTheDriverReadsThem()
    {
        QFETCH(int, kind);
        QFETCH(int, rows);
        TESTDB_OPEN(db, kind);
        // A session of another style: the backup's connections write dates in theirs.
        QSqlQuery style(gDbAdo->Database());
        QVERIFY2(style.exec(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET DateStyle TO ''SQL, DMY''', "
                                           "current_database()); END $$")),
                 qPrintable(style.lastError().text()));
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("CREATE TABLE zz_dates (id integer, d date, tm time, tz timestamptz, ts timestamp, t0 timestamp(0), "
                           "b boolean, pad text)")));
        // Values the program itself would not write, put in directly.
        QVERIFY2(style.exec(QStringLiteral(
            "INSERT INTO zz_dates SELECT g, (ARRAY['2024-02-29', 'infinity', '-infinity', '0044-03-15 BC', '10000-01-01', NULL, "
            "'1900-01-01'])[g % 7 + 1]::date, (ARRAY['24:00:00', '23:59:59.999999', '00:00:00', '12:34:56.5', NULL, '01:02:03', "
            "'13:00:00'])[g % 7 + 1]::time, (ARRAY['2024-02-29 23:59:59.5+05:30', 'infinity', '1900-01-01 00:00:00+00', NULL, "
            "'0001-01-01 00:00:00+00 BC', '2024-07-01 12:00:00+02', '-infinity'])[g % 7 + 1]::timestamptz, "
            "(ARRAY['2024-02-29 23:59:59.999', '-infinity', '0044-03-15 12:00:00 BC', '10000-01-01 01:02:03', NULL, "
            "'2000-01-01 00:00:00.000001', '1999-12-31 23:59:59'])[g % 7 + 1]::timestamp, "
            "'2024-02-29 23:59:59.6'::timestamp + g * interval '1 second', g % 3 = 0, repeat('x', 80) "
            "FROM generate_series(1, %1) g").arg(rows)), qPrintable(style.lastError().text()));
        // The server's own text of each to the second (what the driver reads of dates of the
        // years 1 to 9999; the others are kept as the server writes them).
        QByteArray expected;
        QVERIFY(style.exec(QStringLiteral(
            "SELECT id, to_char(d, 'YYYY-MM-DD HH24:MI:SS'), to_char(date '2000-01-01' + tm, 'HH24:MI:SS'), "
            "to_char(tz, 'YYYY-MM-DD HH24:MI:SS'), to_char(ts, 'YYYY-MM-DD HH24:MI:SS'), to_char(t0, 'YYYY-MM-DD HH24:MI:SS'), "
            "b::int, pad FROM zz_dates ORDER BY id")));
        while (style.next()) {
            for (int i = 0; i < 8; ++i) {
                if (i)
                    expected += '\t';
                AppendCopyValue(expected, style.value(i));
            }
            expected += '\n';
        }
        QCOMPARE(expected.count('\n'), rows);
        QCOMPARE(expected.left(expected.indexOf('\n')), perCellRows(*gDbAdo, QStringLiteral("zz_dates WHERE id = 1")).chopped(1));
        const QByteArray header = "COPY \"zz_dates\" (\"id\", \"d\", \"tm\", \"tz\", \"ts\", \"t0\", \"b\", \"pad\") FROM stdin;\n";
        DbAdoPtr other = db.Connect();  // a new session takes the database's style
        QVERIFY(other);
        const QString file = db.Path(QStringLiteral("dates.bak"));
        DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Elsewhere);
        const auto found = qScopeGuard([] { DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Found); });
        QVERIFY(QSqlQuery(other->Database()).exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")));
        QCOMPARE(BackupFile::Write(*other, file), QString());
        QVERIFY(QSqlQuery(other->Database()).exec(QStringLiteral("ROLLBACK")));
        const QByteArray written = readBackupText(file);
        const qsizetype at = written.indexOf(header);
        QVERIFY(at > 0);
        const qsizetype end = written.indexOf("\n\\.\n", at);
        QVERIFY(end > at);
        QCOMPARE(written.mid(at + header.size(), end + 1 - at - header.size()).split('\n'), expected.split('\n'));
    }
};

QTEST_MAIN(TestBackRestore)
#include "tst_backrestore.moc"

// What failed or killed backups leave and what they must not, the other sessions a restore
// ends, and compacting an account set, on either engine. Backup and restore through the
// program's commands are in tst_backrestore.cpp.

#include "BackupFile.h"
#include "BackupProof.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "DbShellHooks.h"
#include "ErrLogFile.h"
#include "FakeMainWindow.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "SmallDisk.h"
#include "ServerSpans.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <QSysInfo>
#include <QThread>

#include <QtTest>

#include <atomic>
#include <thread>

#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace tst_backupleftovers
{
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

// How many sessions wait for the server's lock of restores of name (or hold it).
QString restoreLockWaiters(const QString &name, bool held = false)
{
    return QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 7301 AND objsubid = 2 "
                          "AND objid::bigint = mod(hashtext('%1')::bigint + 4294967296, 4294967296) AND granted = %2")
        .arg(name, held ? QStringLiteral("true") : QStringLiteral("false"));
}

// Takes the lock of restores of name on a session of its own, waiting behind whoever holds it,
// and lets it go once another session waits for it (or at its end).
struct LockKeeper {
    explicit LockKeeper(const QString &name)
        : thread([this, name] {
              Admin own;
              // Never waits for ever, whatever went wrong before.
              own.Exec(QStringLiteral("SET lock_timeout = '120s'"));
              holding = own.Exec(QStringLiteral("SELECT pg_advisory_lock(7301, hashtext('%1'))").arg(name));
              QDeadlineTimer deadline(120000);
              while (holding && !stop && !deadline.hasExpired() && own.Value(restoreLockWaiters(name)) == QStringLiteral("0"))
                  QThread::msleep(5);
              own.db.CloseConnection();
          }),
          m_name(name)
    {
    }
    ~LockKeeper()
    {
        stop = true;
        thread.join();
    }
    // Whether it waits for the lock.
    bool Queued(Admin &admin) { return holding || admin.Value(restoreLockWaiters(m_name)) != QStringLiteral("0"); }
    std::atomic<bool> holding{false};
    std::atomic<bool> stop{false};
    std::thread thread;

  private:
    QString m_name;
};

// The temporary folder of the process (and of the processes it starts) is folder, made here,
// while the object lives.
struct TemporaryFolderAs {
    explicit TemporaryFolderAs(const QString &folder) : had(qEnvironmentVariableIsSet("TMPDIR")), old(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder);
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderAs() { had ? qputenv("TMPDIR", old) : qunsetenv("TMPDIR"); }
    TemporaryFolderAs(const TemporaryFolderAs &) = delete;
    TemporaryFolderAs &operator=(const TemporaryFolderAs &) = delete;
    const bool had;
    const QByteArray old;
};

}  // namespace

class TestBackupLeftovers : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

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

    // A restore that runs out of disk names the disk, not the backup's data, and leaves the
    // set as it was. The disk is full for the local file by the page limit of its connection,
    // for the server by a trigger that fails as a full disk fails.
    void restoreOntoFullDiskNamesTheDisk_data() { TestDb::AddKinds(); }
    void restoreOntoFullDiskNamesTheDisk()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        QByteArray rows;
        for (int i = 0; i < 5000; ++i)
            rows += QByteArray::number(5000 + i) + "\tT" + QByteArray::number(i) + "\t" + QByteArray(100, 'x') + "\n";
        const QString file = db.Path(QStringLiteral("full.bak"));
        QVERIFY(writeFile(file, "-- spadesk data backup 1\nCOPY \"sys_info\" (\"id\", \"code\", \"name\") FROM stdin;\n" + rows
                                    + "\\.\n\n-- end of backup\n"));
        QSqlQuery q(gDbAdo->Database());
        if (kind == TestDb::Local) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
            QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt() + 1)));
        } else {
            QVERIFY2(RefuseWrites(*gDbAdo, "sys_info", "INSERT", "true", Refusal::FullDisk), qPrintable(gDbAdo->LastError()));
        }
        const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
        QVERIFY2(loaded.error.contains(QStringLiteral("磁盘已满")) && !loaded.error.contains(QStringLiteral("备份文件")),
                 qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(QStringLiteral("Sys_Info"), Qt::CaseInsensitive), qPrintable(loaded.error));
        if (kind == TestDb::Server)
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse_sys_info_insert ON sys_info")));
        QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T1")});
    }

    // A local set on a disk that is really full (a small disk of its own, where the system lets
    // a test make one): its restore names the disk, and the set is as it was.
    void localRestoreOntoFullDisk()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(QSqlQuery(gDbAdo->Database())
                    .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                                         "INSERT INTO sys_log (id, action) SELECT i, 'a longer text of the log, x' FROM n")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        // The set itself is small: the rows of the backup do not fit beside it.
        QVERIFY(QSqlQuery(gDbAdo->Database()).exec(QStringLiteral("DELETE FROM sys_log")));
        QVERIFY(QSqlQuery(gDbAdo->Database()).exec(QStringLiteral("VACUUM")));
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        const QString password = gDbAdo->Password();
        gDbAdo->CloseConnection();
        const QString set = db.AccountName();
        const qint64 room = QFileInfo(set).size() * 2 + 512 * 1024;
        const QString disk = db.Path(QStringLiteral("small-disk"));
        QVERIFY(QDir().mkpath(disk));
        const QByteArray said = OnSmallDisk(disk, room, [&]() -> QByteArray {
            const QString there = disk + QStringLiteral("/") + QFileInfo(set).fileName();
            if (!QFile::copy(set, there))
                return "SKIP the set does not fit";
            const QString restored = DBRestoreDatabase(file, there);
            DbAdo after;
            after.SetDbKind(DbAdo::KindLocal);
            after.SetDataSource(there);
            after.SetPassword(password);
            return restored.toUtf8() + "\n" + (after.OpenConnection() ? SysInfoCodes(after).join(',').toUtf8() : "?");
        });
        if (said.startsWith("SKIP "))
            QSKIP(said.constData() + 5);
        const QString text = QString::fromUtf8(said);
        QVERIFY2(text.contains(QStringLiteral("磁盘已满")) && !text.contains(QStringLiteral("备份文件中")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\nT1,T2")), qPrintable(text));
    }

    // A backup before an upgrade killed while its written file is proven leaves nothing in the
    // temporary folder (the proof makes no copy) and only its own file and lock in the backup
    // folder, which the next opening clears.
    void killedReadBackLeavesNothing_data() { TestDb::AddKinds(); }
    void killedReadBackLeavesNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(QSqlQuery(gDbAdo->Database())
                    .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                         "INSERT INTO sys_log (id, action) SELECT i, 'a text of the log' FROM n")));
        const QString temp = db.Path(QStringLiteral("temp"));
        QVERIFY(QDir().mkpath(temp));
        const QString folder = UpgradeBackupFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/MyData20240101.bak");
        const pid_t child = fork();
        if (child == 0) {
            qputenv("TMPDIR", QFile::encodeName(temp));
            BackupProof::SetHook([](BackupProof::Stage stage, const QString &) {
                if (stage == BackupProof::Stage::Reading)
                    ::kill(::getpid(), SIGKILL);
            });
            DBBackupBeforeUpgrade(file, *gDbAdo);
            _exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the proof was killed part-way");
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".part")));
        QVERIFY(!QFileInfo::exists(file));
        gDbAdo->CloseConnection();
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A temporary folder without room does not stop a backup (from the menu or before an
    // upgrade): neither it nor its proof puts anything there. A restore that unpacks a local
    // file's pages there names the temporary folder's disk, not the database's, and leaves the
    // set as it was.
    void shortTemporaryFolderIsNamed_data() { TestDb::AddKinds(); }
    void shortTemporaryFolderIsNamed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(QSqlQuery(gDbAdo->Database())
                    .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                         "INSERT INTO sys_log (id, action) SELECT i, 'a longer text of the log, x' || i FROM n")));
        const QString temp = db.Path(QStringLiteral("small-temp"));
        QVERIFY(QDir().mkpath(temp));
        const QString before = db.Path(QStringLiteral("before.bak"));
        const QString menu = db.Path(QStringLiteral("menu.bak"));
        const QString restored = db.Path(QStringLiteral("restored.set"));
        const QByteArray said = OnSmallDisk(temp, 256 * 1024, [&]() -> QByteArray {
            qputenv("TMPDIR", QFile::encodeName(temp));
            // The disk is filled to its last byte.
            QFile fill(temp + QStringLiteral("/fill"));
            if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return "SKIP the temporary folder cannot be written";
            const QByteArray piece(4096, 'x');
            while (fill.write(piece) == piece.size()) {
            }
            fill.close();
            QStringList out{DBBackupBeforeUpgrade(before, *gDbAdo), DBBackupDatabase(menu, QString(), *gDbAdo)};
            if (gDbAdo->DbKind() == DbAdo::KindLocal)
                out << DBRestoreDatabase(before, restored);
            return out.join(QLatin1Char('\n')).toUtf8();
        });
        if (said.startsWith("SKIP "))
            QSKIP(said.constData() + 5);
        const QStringList text = QString::fromUtf8(said).split(QLatin1Char('\n'));
        QCOMPARE(text.mid(0, 2), (QStringList{QString(), QString()}));
        QVERIFY(QFileInfo(before).size() > 0 && QFileInfo(menu).size() > 0);
        if (kind == TestDb::Server)
            return;
        QCOMPARE(text.size(), 3);
        QVERIFY2(text.at(2).startsWith(QStringLiteral("临时文件夹【")) && text.at(2).contains(QStringLiteral("磁盘空间不足"))
                     && !text.at(2).contains(QStringLiteral("数据库所在的磁盘")),
                 qPrintable(text.at(2)));
        QVERIFY(!QFileInfo::exists(restored));
        QVERIFY(noPartFiles(db.Path(QString())));
        // With room, the same backup restores.
        QCOMPARE(DBRestoreDatabase(before, restored), QString());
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
    // running one is writing. An earlier backup a killed one kept aside (where names cannot be
    // swapped) gets its name back from a file never proven under it, and goes where it is still
    // a second name of the backup's file.
    void leftoversOfKilledBackupsAreCleared()
    {
        TestEnv env;
        const QString folder = env.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        const auto at = [&](const char *name) { return folder + QLatin1Char('/') + QLatin1String(name); };
        const QString killed = at("MyData20240101.bak.part");
        const QString busy = at("MyData20240102.bak.part");
        for (const QString &f : {killed, killed + QStringLiteral("-journal"), busy})
            QVERIFY(writeFile(f, "half a backup"));
        QVERIFY(writeStaleLock(killed + QStringLiteral(".lock")));
        QLockFile writer(busy + QStringLiteral(".lock"));
        QVERIFY(writer.tryLock(0));
        QVERIFY(writeFile(at("MyData20240102.bak"), "new") && writeFile(at(".MyData20240102.bak.earlier"), "kept by the busy one"));
        QVERIFY(writeFile(at("MyData20240103.bak"), "unproven") && writeFile(at(".MyData20240103.bak.earlier"), "last good"));
        QVERIFY(writeFile(at("MyData20240104.bak"), "linked")
                && ::link(QFile::encodeName(at("MyData20240104.bak")).constData(),
                          QFile::encodeName(at(".MyData20240104.bak.earlier")).constData()) == 0);
        QVERIFY(writeFile(at(".MyData20240105.bak.earlier"), "moved aside"));
        ErrLogFile::Enable();
        ClearBackupLeftovers(folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral(".MyData20240102.bak.earlier"), QStringLiteral("MyData20240102.bak"),
                              QStringLiteral("MyData20240102.bak.part"), QStringLiteral("MyData20240102.bak.part.lock"),
                              QStringLiteral("MyData20240103.bak"), QStringLiteral("MyData20240104.bak"),
                              QStringLiteral("MyData20240105.bak")}));
        QCOMPARE(readFile(at("MyData20240103.bak")), QByteArray("last good"));
        QCOMPARE(readFile(at("MyData20240104.bak")), QByteArray("linked"));
        QCOMPARE(readFile(at("MyData20240105.bak")), QByteArray("moved aside"));
        const QString log = ErrLogFile::Text();
        QVERIFY2(log.count(QStringLiteral("中断的备份之前的备份已放回原名")) == 2, qPrintable(log));
    }

    // A restore killed while it loads leaves its new set beside the old one (a local file's
    // "<set>.part" and its users file; a staging database on the server): the next opening
    // removes it, says so in the log, and opens the set as it was (so do the next backup and
    // restore of a local set). A backup killed before an upgrade leaves its file and lock in
    // the backup folder, and a restore its folder in the temporary folder: the opening clears
    // them too.
    void killedRestoreIsClearedAtOpening_data() { TestDb::AddKinds(); }
    void killedRestoreIsClearedAtOpening()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        ErrLogFile::Enable();
        // Rows enough that the restore is still loading when it is killed.
        QVERIFY(QSqlQuery(gDbAdo->Database())
                    .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                                         "INSERT INTO sys_log (id, action) SELECT i, 'x' FROM n")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(backupThenChange(file));
        const QString folder = UpgradeBackupFolder();
        const QString killedBackup = folder + QStringLiteral("/MyData20240101.bak.part");
        QVERIFY(writeFile(killedBackup, "half a backup"));
        QVERIFY(writeStaleLock(killedBackup + QStringLiteral(".lock")));

        const QString name = db.AccountName();
        const QString part = name + QStringLiteral(".part");
        const QString users = QFileInfo(name).absolutePath() + QStringLiteral("/.") + QFileInfo(part).fileName() +
                              QStringLiteral("-users");
        std::unique_ptr<Admin> admin;
        if (kind == TestDb::Server)
            admin = std::make_unique<Admin>();
        // On the server the restore loads once its staging database carries its mark: a
        // database still being made when the restore is killed is rolled back by the server
        // itself, and leaves nothing for the opening to clear.
        const auto loading = [&] {
            return admin ? admin->Value(QStringLiteral("SELECT count(*) FROM pg_shdescription WHERE description = "
                                                       "'spadesk restore of %1'")
                                            .arg(name))
                               != QStringLiteral("0")
                         : QFileInfo::exists(users);
        };
        // The restore's own folder in the temporary folder: the opening clears a killed one's,
        // not one a live restore holds, nor one being made.
        const QString temp = db.Path(QStringLiteral("restore-temp"));
        const TemporaryFolderAs tempAs(temp);
        QVERIFY(QFileInfo(temp).isDir());
        const QStringList kept{QStringLiteral("spadesk-restore-live01"), QStringLiteral("spadesk-restore-new001")};
        for (const QString &f : kept)
            QVERIFY(QDir(temp).mkpath(f));
        QLockFile liveRestore(temp + QStringLiteral("/spadesk-restore-live01/.lock"));
        QVERIFY(liveRestore.tryLock(0));
        const pid_t child = fork();
        if (child == 0) {
            DBRestoreDatabase(file, name);
            _exit(0);
        }
        QVERIFY(child > 0);
        // Other openings on the server (other tests', as other workstations' would) clear a
        // killed restore's staging database of any set whose restore lock is free: the lock is
        // taken over from the killed restore the moment it goes, and handed to this opening once
        // it waits for it.
        QDeadlineTimer deadline(60000);
        std::unique_ptr<LockKeeper> keeper;
        if (admin) {
            // The restore takes the lock first, long before it loads.
            while (admin->Value(restoreLockWaiters(name, true)) == QStringLiteral("0") && !loading()
                   && !deadline.hasExpired())
                QThread::msleep(1);
            keeper = std::make_unique<LockKeeper>(name);
            while (!keeper->Queued(*admin) && !deadline.hasExpired())
                QThread::msleep(1);
        }
        while (!loading() && !deadline.hasExpired())
            QThread::msleep(1);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), "the restore was killed while it loaded");
        QVERIFY(loading());
        if (admin) {
            // The server ends a killed client's sessions in its own time (one loading rows ends
            // with its statement): until then the staging database is in use, and the opening
            // leaves it to the next one.
            const QString sessions =
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname LIKE '%1\\_%'").arg(name);
            QDeadlineTimer ended(120000);
            while ((admin->Value(sessions) != QStringLiteral("0") || !keeper->holding) && !ended.hasExpired())
                QThread::msleep(20);
            QCOMPARE(admin->Value(sessions), QStringLiteral("0"));
            QVERIFY(keeper->holding);
        }

        QCOMPARE(QDir(temp).entryList({QStringLiteral("spadesk-restore-*")}, QDir::Dirs).size(), 3);
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(SysInfoCodes(*gDbAdo), (QStringList{"T1", "T2"}));
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), kept);
        if (admin)
            QCOMPARE(admin->Databases(name), QStringList{name});
        QVERIFY(noPartFiles(QFileInfo(name).absolutePath()));
        QVERIFY(!QFileInfo::exists(users));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        keeper.reset();
        const QString log = ErrLogFile::Text();
        // Another opening that waited for the lock too may have come first: this one then logs
        // that the other cleared it.
        QVERIFY2(kind == TestDb::Local ? log.contains(QStringLiteral("已删除中断的恢复留下的文件"))
                                       : log.contains(QStringLiteral("已删除中断的恢复留下的数据库"))
                                             || log.contains(QStringLiteral("中断的恢复留下的数据库已由另一工作站清除")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("已删除中断的备份留下的锁文件")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("已删除中断的恢复留下的临时文件夹")), qPrintable(log));
        if (kind == TestDb::Server)
            return;
        // What a killed restore leaves beside a local set goes with the next backup or restore
        // of the set too.
        for (const bool restore : {false, true}) {
            QVERIFY(writeFile(part, "half a set") && writeFile(users, ""));
            if (restore) {
                gDbAdo->CloseConnection();
                QCOMPARE(DBRestoreDatabase(file, name), QString());
            } else {
                QCOMPARE(DBBackupDatabase(db.Path(QStringLiteral("b.bak")), QString(), *gDbAdo), QString());
            }
            QVERIFY(!QFileInfo::exists(part) && !QFileInfo::exists(users));
        }
        // A killed restore's file and journal that cannot be cleared (their users file cannot
        // be locked) keep the restore out: a new file there would meet the old journal.
        QVERIFY(writeFile(part, "half a set") && writeFile(part + QStringLiteral("-journal"), "old pages"));
        QVERIFY(QDir().mkdir(users));
        const QString refused = DBRestoreDatabase(file, name);
        QVERIFY2(refused.startsWith(QStringLiteral("不能建立恢复用的数据库文件")), qPrintable(refused));
        QFile journal(part + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        QCOMPARE(journal.readAll(), QByteArray("old pages"));
        journal.close();
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(SysInfoCodes(*gDbAdo), (QStringList{"T1"}));
        QVERIFY(QDir().rmdir(users));
    }

    // An upgrade killed at its opening leaves nothing in the temporary folder; where an upgrade
    // builds its reference there, a killed one's folder goes with the next opening, as do the
    // empty folders earlier versions' killed upgrades left under the program's name. A live
    // upgrade's folder stays, and so do a folder of that name with something in it and one
    // made within the hour.
    void killedUpgradeIsClearedAtOpening_data() { TestDb::AddKinds(); }
    void killedUpgradeIsClearedAtOpening()
    {
        QFETCH(int, kind);
        TESTDB_OPEN_MADE_BY(env, kind, TestDb::PreviousReleaseFolder());
        env.Db()->CloseConnection();
        ErrLogFile::Enable();
        const QString temp = env.Path(QStringLiteral("upgrade-temp"));
        const TemporaryFolderAs tempAs(temp);
        QVERIFY(QFileInfo(temp).isDir());

        int begun[2];
        QVERIFY(pipe(begun) == 0);
        const pid_t child = fork();
        if (child == 0) {
            ::close(begun[0]);
            SchemaUpgrade::SetStepHook([&](SchemaUpgrade::Step step) {
                if (step != SchemaUpgrade::Step::Begin)
                    return;
                (void)!::write(begun[1], "b", 1);
                QThread::sleep(60);
            });
            DbAdoPtr own;
            DBAdoConnect(own);
            _exit(0);
        }
        QVERIFY(child > 0);
        ::close(begun[1]);
        char c = 0;
        const bool upgrading = ::read(begun[0], &c, 1) == 1;
        ::close(begun[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(upgrading && WIFSIGNALED(status), "the upgrade was killed once it had begun");
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        const QString program = QCoreApplication::applicationName();
        const QString killed = QStringLiteral("spadesk-upgrade-dead01"), live = QStringLiteral("spadesk-upgrade-live01"),
                      earlier = program + QStringLiteral("-Ab12Cd"), filled = program + QStringLiteral("-Ef34Gh"),
                      fresh = program + QStringLiteral("-Ij56Kl");
        for (const QString &f : {killed, live, earlier, filled, fresh})
            QVERIFY(QDir(temp).mkpath(f));
        QVERIFY(writeFile(temp + QLatin1Char('/') + killed + QStringLiteral("/reference.sys"), "half a reference"));
        QVERIFY(writeStaleLock(temp + QLatin1Char('/') + killed + QStringLiteral("/.lock")));
        QLockFile liveUpgrade(temp + QLatin1Char('/') + live + QStringLiteral("/.lock"));
        QVERIFY(liveUpgrade.tryLock(0));
        QVERIFY(writeFile(temp + QLatin1Char('/') + filled + QStringLiteral("/shape.png"), "a picture"));
        for (const QString &f : {earlier, filled}) {
            const struct utimbuf hourAgo{std::time(nullptr) - 7200, std::time(nullptr) - 7200};
            QVERIFY(::utime(QFile::encodeName(temp + QLatin1Char('/') + f).constData(), &hourAgo) == 0);
        }

        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(int(UpgradeAccountSet(*gDbAdo)), int(AccountUpgrade::Current));
        QStringList kept{live, filled, fresh};
        kept.sort();
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), kept);
        const QString log = ErrLogFile::Text();
        QVERIFY2(log.count(QStringLiteral("已删除中断的升级留下的临时文件夹")) == 2, qPrintable(log));
    }

    // Two workstations open while a killed restore's staging database is on the server: the one
    // that finds the other clearing it waits for that and logs what it found, whether it is of
    // the set it opens or of another set.
    void killedRestoreClearedByAnotherIsLogged_data()
    {
        QTest::addColumn<bool>("ownSet");
        QTest::newRow("the set opened") << true;
        QTest::newRow("another set") << false;
    }
    void killedRestoreClearedByAnotherIsLogged()
    {
        QFETCH(bool, ownSet);
        TESTDB_OPEN(db, TestDb::Server);
        ErrLogFile::Enable();
        const QString of = ownSet ? db.AccountName() : db.AccountName() + QStringLiteral("x");
        const QString staging = of + QStringLiteral("_rst0a1b2c");
        Admin other; // the other workstation, holding the lock before any opening can see the database
        QVERIFY(other.Exec(QStringLiteral("SELECT pg_advisory_lock(7301, hashtext('%1'))").arg(of)));
        QVERIFY(other.Exec(QStringLiteral("CREATE DATABASE %1").arg(staging)));
        QVERIFY(other.Exec(QStringLiteral("COMMENT ON DATABASE %1 IS 'spadesk restore of %2'").arg(staging, of)));
        gDbAdo->CloseConnection();

        std::atomic<bool> opened{false};
        std::thread opening([&] {
            // What an opening runs of the killed restore's leftovers, on a connection of its own.
            if (ownSet) {
                RecoverServerRestore(of);
            } else {
                if (DbAdoPtr set = db.Connect()) {
                    ClearRestoreLeftovers(*set);
                    set->CloseConnection();
                }
            }
            opened = true;
        });
        // Once the opening has found the lock held, the other workstation drops the database.
        const QString waiting = restoreLockWaiters(of);
        QDeadlineTimer deadline(120000);
        while (other.Value(waiting) == QStringLiteral("0") && !opened && !deadline.hasExpired())
            QThread::msleep(5);
        const bool waited = !opened;
        const bool dropped = other.Exec(QStringLiteral("DROP DATABASE %1").arg(staging));
        other.Exec(QStringLiteral("SELECT pg_advisory_unlock(7301, hashtext('%1'))").arg(of));
        opening.join();
        QVERIFY2(waited, "the opening waited for the other workstation");
        QVERIFY(dropped);
        const QString log = ErrLogFile::Text();
        QVERIFY2(log.contains(staging) && log.contains(QStringLiteral("中断的恢复留下的数据库已由另一工作站清除")),
                 qPrintable(log));
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(other.Databases(of), ownSet ? QStringList{of} : QStringList{});
    }

    // Other sessions on the server database are ended only after the user agreed.
    void otherSessionsEndOnlyWhenAgreed()
    {
        TESTDB_OPEN(db, TestDb::Server);
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(backupThenChange(file));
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
};

SPADESK_TEST_MAIN(TestBackupLeftovers)
} // namespace tst_backupleftovers
#include "tst_backupleftovers.moc"

// Backup and restore of an account set on either engine, through the program's commands and
// their failures. Restores of backup files from elsewhere (hostile, damaged, text, the previous
// release's) are in tst_backupfiles.cpp; what failed or killed backups leave, and compacting,
// in tst_backupleftovers.cpp; the values a backup writes in tst_backupvalues.cpp.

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
#include "TestMain.h"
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

namespace tst_backrestore
{
using namespace BackupTest;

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
};

SPADESK_TEST_MAIN(TestBackRestore)
} // namespace tst_backrestore
#include "tst_backrestore.moc"

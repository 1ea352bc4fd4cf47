#include "BackupFile.h"
#include "DbSchema.h"
#include "DbShellHooks.h"
#include "FakeMainWindow.h"
#include "RunState.h"
#include "RunValues.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtTest>

namespace
{
// The codes of the Sys_Info rows: what a restore must bring back.
QStringList codes(DbAdo &db) { return SysInfoCodes(db); }
bool addCode(DbAdo &db, int id, const QString &code) { return AddSysInfoCode(db, id, code); }

// The restore target of the fixture's account set: its database name or its file.
QString target(const TestDb &db) { return db.AccountName(); }

bool noPartFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty();
}

// The server's maintenance database, for what the tests look at beside the account set.
struct Admin {
    DbAdo db;
    Admin()
    {
        db.SetDbKind(DbAdo::KindServer);
        db.SetDataSource(DBSource);
        db.SetLoginUser(DBUser);
        db.SetPassword(DBPwd);
        db.SetDatabaseName(QStringLiteral("master"));
        db.OpenConnection();
    }
    bool Exec(const QString &sql) { return QSqlQuery(db.Database()).exec(sql); }
    QString Value(const QString &sql)
    {
        QSqlQuery r(db.Database());
        return r.exec(sql) && r.next() ? r.value(0).toString() : QStringLiteral("?");
    }
    // The login's own settings (ALTER ROLE ... SET).
    QString RoleConfig()
    {
        return Value(QStringLiteral("SELECT coalesce(array_to_string(rolconfig, ','), '') FROM pg_roles "
                                    "WHERE rolname = current_user"));
    }
    // The databases whose names start with name and an underscore (scratch copies).
    QString Scratch(const QString &name)
    {
        return Value(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE '%1\\_%'").arg(name));
    }
};

// Every schema object of the database: tables, views, indexes, triggers and functions, so
// that a restore is seen to leave exactly the program's own.
QString schemaOf(DbAdo &db)
{
    const QString sql =
        db.DbKind() == DbAdo::KindServer
            ? QStringLiteral(
                  "SELECT string_agg(x, ',' ORDER BY x) FROM ("
                  "SELECT c.relkind::text || ':' || c.relname AS x FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                  "WHERE n.nspname = 'public' UNION ALL "
                  "SELECT 't:' || tgname FROM pg_trigger WHERE NOT tgisinternal UNION ALL "
                  "SELECT 'f:' || p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                  "WHERE n.nspname = 'public') s")
            : QStringLiteral("SELECT group_concat(x, ',') FROM (SELECT type || ':' || name AS x FROM sqlite_master "
                             "ORDER BY 1)");
    QSqlQuery q(db.Database());
    const QString schema = q.exec(sql) && q.next() ? q.value(0).toString() : QString();
    if (schema.isEmpty())
        qWarning("the schema could not be read: %s", qPrintable(q.lastError().text()));
    return schema;
}

// A pg_dump custom-format file of a server database, as the backups of earlier versions were.
bool pgDump(const QString &database, const QString &file, const QStringList &extra = {})
{
    DbSchema::ServerLogin login;
    if (!TestDb::ServerLoginFromEnv(login))
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), login.password);
    p.setProcessEnvironment(env);
    QStringList args{QStringLiteral("-h"), login.host, QStringLiteral("-U"), login.user, QStringLiteral("-w"),
                     QStringLiteral("-Fc"), QStringLiteral("-f"), file, QStringLiteral("-d"), database};
    if (login.port > 0)
        args << QStringLiteral("-p") << QString::number(login.port);
    p.start(PgToolPath(QStringLiteral("pg_dump")), args + extra);
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

quint32 le32(const QByteArray &data, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(data.at(at + i));
    return v;
}
QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// A custom-format dump whose table of contents carries sql after the definition of an entry
// that starts with head (as a hostile file would). A definition is stored as a sign byte and
// a four-byte little-endian length before its text, and the entry's drop statement follows
// the same way; the two keep their joint length (the drop statement, which a restore never
// uses, gives up its room, and the definition its indentation), so that the offsets of the rows after them stay right. With
// cutLastEnd the last block of rows loses its end line ("\."), which an uncompressed dump
// (-Z0) stores as a chunk of its own at the end of the block.
bool craftDump(const QString &from, const QString &to, const QByteArray &head, const QByteArray &sql, bool cutLastEnd)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = in.readAll();
    if (cutLastEnd) {
        const QByteArray endChunk = QByteArray(1, '\0') + le32(5) + QByteArray("\\.\n\n\n");
        const qsizetype at = data.lastIndexOf(endChunk);
        if (at < 0)
            return false;
        data.remove(at, endChunk.size());
    }
    for (qsizetype at = data.indexOf(head); at >= 5; at = data.indexOf(head, at + 1)) {
        if (data.at(at - 5) != 0)
            continue;
        const quint32 len = le32(data, at - 4);
        const qsizetype dropAt = at + len;
        if (dropAt + 5 > data.size() || data.at(dropAt) != 0)
            continue;
        const quint32 dropLen = le32(data, dropAt + 1);
        const QByteArray text = data.mid(at, len).replace("\n    ", "\n") + "\n" + sql + "\n";
        if (text.size() > qsizetype(len + dropLen))
            continue;
        const QByteArray drop(len + dropLen - text.size(), ' ');
        data = data.left(at - 4) + le32(quint32(text.size())) + text + QByteArray(1, '\0') +
               le32(quint32(drop.size())) + drop + data.mid(dropAt + 5 + dropLen);
        QFile out(to);
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
    }
    return false;
}

// Writes data to a file of the fixture.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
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
        QVERIFY(addCode(*gDbAdo, 2, QStringLiteral("T2")));
        QCOMPARE(codes(*gDbAdo), QStringList{QStringLiteral("T2")});

        FakeMainWindow mainWindow;
        QString restoreErr = QStringLiteral("not called");
        gDbShellHooks().ShowBackRestore = [&](const DbAdoPtr &conn, int op, bool) {
            if (op != 1 || conn->IsOpen())
                return false;
            restoreErr = DBRestoreDatabase(file, target(db), QString(), 1, true);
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
        QCOMPARE(codes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(again->TableExists(QStringLiteral("Sys_Log")));
        if (kind == TestDb::Server) {  // the dialect functions came back with the database
            RecordsetPtr rs = again->OpenRecordset(QStringLiteral("Select IIf(1=1, 'a', 'b') As X"));
            QVERIFY2(rs && rs->Value(0).toString() == QLatin1String("a"), qPrintable(again->LastError()));
        } else {  // the local file keeps its password
            QCOMPARE(again->Password(), QStringLiteral("tarvel_580972"));
            DbAdo wrong;
            wrong.SetDataSource(target(db));
            wrong.SetPassword(QStringLiteral("x"));
            QVERIFY(!wrong.OpenConnection());
        }
        QVERIFY(noPartFiles(QFileInfo(target(db)).absolutePath()));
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
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
        gDbAdo->CloseConnection();
        const QString junk = db.Path(QStringLiteral("junk.bak"));
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QString err = DBRestoreDatabase(junk, target(db));
        QVERIFY(err.startsWith(QStringLiteral("备份文件无法读取：")));
        QVERIFY(!DBRestoreDatabase(db.Path(QStringLiteral("missing.bak")), target(db)).isEmpty());
        QCOMPARE(DBRestoreDatabase(junk, target(db), QString(), 1, false), QStringLiteral("数据库已经存在!"));
        if (kind == TestDb::Server) {
            err = DBRestoreDatabase(junk, QStringLiteral("x\"; drop database postgres; --"));
            QVERIFY(err.startsWith(QStringLiteral("数据库名称不合法")));
        }
        QVERIFY(db.msg.calls.isEmpty());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(codes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(noPartFiles(QFileInfo(target(db)).absolutePath()));
    }

    // Only an account set of this program takes the place of one: an empty file and a
    // sound database of something else are refused before anything is touched.
    void foreignBackupsAreRefused_data() { TestDb::AddKinds(); }
    void foreignBackupsAreRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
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

        err = DBRestoreDatabase(empty, target(db));
        QVERIFY2(!err.isEmpty(), "an empty file restored");
        err = DBRestoreDatabase(foreign, target(db));
        QVERIFY2(err.contains(QStringLiteral("不是本系统的帐套数据库")), qPrintable(err));
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(codes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(noPartFiles(QFileInfo(target(db)).absolutePath()));
    }

    // A server restore killed halfway: the old database had stepped aside and the loaded
    // one was not yet in its place. The next open puts the old one back and drops the
    // scratch copies; a finished restore's leftover old copy is dropped too.
    void interruptedServerRestoreIsPutBack()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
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
        QCOMPARE(codes(*gDbAdo), QStringList{QStringLiteral("T1")});
        QCOMPARE(databases(), QStringList{name});

        gDbAdo->CloseConnection();
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1_old1a2b3c").arg(name)));
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(databases(), QStringList{name});
        QVERIFY(db.msg.calls.isEmpty());
        admin.CloseConnection();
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

    // Hostile dumps of a server account set in the format earlier versions wrote: their table
    // of contents carries statements after a definition (renaming another database of the
    // login, a setting on the login, a function, trigger or view of their own), some written
    // so that a reading of the SQL other than the server's misses them. A restore reads only
    // the rows of the data blocks: none of it runs, the set holds the program's schema alone,
    // and a file cut short is refused leaving no scratch database behind.
    void hostileServerDumpRunsNothing_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("cutLastEnd");
        const QByteArray table("CREATE TABLE public.");
        const QByteArray timeout("ALTER ROLE CURRENT_USER SET statement_timeout = '3600001';");
        QTest::newRow("rename another database")
            << table << QByteArray("ALTER DATABASE %VICTIM RENAME TO %VICTIM_gone;") << false;
        QTest::newRow("setting on the login") << table << timeout << false;
        QTest::newRow("hidden in a comment's end") << table << QByteArray("/* */ ") + timeout << false;
        QTest::newRow("a session of others ended")
            << table << QByteArray("CREATE TABLE public.x (a int CHECK (pg_terminate_backend(a) IS NOT NULL));") << false;
        QTest::newRow("a function and a trigger of its own")
            << table
            << QByteArray("CREATE FUNCTION public.wipe() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "DELETE FROM public.sys_users; RETURN NULL; END $$;\nCREATE TRIGGER wipe AFTER INSERT ON "
                          "public.sys_log FOR EACH ROW EXECUTE FUNCTION public.wipe();")
            << false;
        QTest::newRow("a view of its own") << table << QByteArray("CREATE VIEW public.evil AS SELECT 1 AS id;") << false;
        // A type name ending in "e" before a quote: not an E-string to the server, so what
        // follows the backslash runs.
        QTest::newRow("a type name before a quote")
            << table
            << QByteArray("CREATE TABLE public.zz (a name DEFAULT name'x\\');\nALTER DATABASE %VICTIM RENAME TO "
                          "%VICTIM_gone;\nCREATE TABLE public.zy (b text); -- '")
            << false;
        // The last block of rows without its end line, and an entry after it.
        QTest::newRow("a last block without its end") << QByteArray("ALTER TABLE ONLY public.") << timeout << true;
    }
    void hostileServerDumpRunsNothing()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, sql);
        QFETCH(bool, cutLastEnd);
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString schema = schemaOf(*gDbAdo);
        QVERIFY(!schema.isEmpty());
        gDbAdo->CloseConnection();
        const QString dump = db.Path(QStringLiteral("a.dump"));
        QVERIFY(pgDump(db.AccountName(), dump, cutLastEnd ? QStringList{QStringLiteral("-Z0")} : QStringList{}));

        Admin admin;
        QVERIFY(admin.db.IsOpen());
        const QString victim = db.AccountName() + QStringLiteral("_victim");
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + victim);
        QVERIFY(admin.Exec(QStringLiteral("CREATE DATABASE ") + victim));
        const QString settingsBefore = admin.RoleConfig();
        const auto cleanup = qScopeGuard([&] {
            admin.Exec(QStringLiteral("ALTER ROLE CURRENT_USER RESET statement_timeout"));
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + victim);
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + victim + QStringLiteral("_gone"));
        });

        const QString crafted = db.Path(QStringLiteral("crafted.bak"));
        QVERIFY(craftDump(dump, crafted, head, QByteArray(sql).replace("%VICTIM", victim.toUtf8()), cutLastEnd));
        db.msg.Answer(MsgService::Yes);
        const QString err = DBRestoreDatabase(crafted, db.AccountName());
        // A block without its end reads the lines after it as its rows, which do not fit.
        QVERIFY2(cutLastEnd ? err.startsWith(QStringLiteral("备份文件格式不正确")) : err.isEmpty(), qPrintable(err));

        QCOMPARE(admin.Value(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(victim)),
                 QStringLiteral("1"));
        QCOMPARE(admin.RoleConfig(), settingsBefore);
        QCOMPARE(admin.Scratch(db.AccountName()), QStringLiteral("1")); // the victim only
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(codes(*again), QStringList{QStringLiteral("T1")});
        QCOMPARE(schemaOf(*again), schema);
    }

    // Hostile copies of a local account set, as the backups of earlier versions were: a
    // trigger on the log table that deletes the operators, one that refuses every new goods
    // row, a view in place of a table, a table of its own. The restored set holds the
    // program's schema alone, with the file's rows.
    void hostileLocalFileKeepsNothingOfItsOwn_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::newRow("a trigger on the log table")
            << QStringList{QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Sys_Log BEGIN DELETE FROM Sys_Users; END")};
        QTest::newRow("a trigger refusing goods")
            << QStringList{QStringLiteral("CREATE TRIGGER nogoods BEFORE INSERT ON Pub_CJB BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END")};
        QTest::newRow("a view in place of a table")
            << QStringList{QStringLiteral("DROP TABLE Sys_Log"),
                           QStringLiteral("CREATE VIEW Sys_Log AS SELECT ID, Code AS Action FROM Sys_Info")};
        QTest::newRow("a table of its own") << QStringList{QStringLiteral("CREATE TABLE Evil (X TEXT)")};
    }
    void hostileLocalFileKeepsNothingOfItsOwn()
    {
        QFETCH(QStringList, sql);
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString schema = schemaOf(*gDbAdo);
        QVERIFY(!schema.isEmpty());
        gDbAdo->CloseConnection();
        const QString crafted = db.Path(QStringLiteral("crafted.bak"));
        QVERIFY(QFile::copy(target(db), crafted));
        {
            DbAdo f;
            f.SetDataSource(crafted);
            f.SetPassword(QStringLiteral("tarvel_580972"));
            QVERIFY(f.OpenConnection());
            for (const QString &s : sql) {
                QSqlQuery q(f.Database());
                QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
            }
            f.CloseConnection();
        }
        QCOMPARE(DBRestoreDatabase(crafted, target(db)), QString());

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(schemaOf(*again), schema);
        QCOMPARE(codes(*again), QStringList{QStringLiteral("T1")});
        RecordsetPtr users = again->OpenRecordset(QStringLiteral("Select Count(*) From Sys_Users"));
        QVERIFY(users && users->Value(0).toInt() > 0);
        QVERIFY(again->ExecuteSql(QStringLiteral("Insert Into Sys_Log (ID, Action) Values (9101, 'x')")));
        QVERIFY(again->ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (9101, 'G9101', 'g')")));
        RecordsetPtr after = again->OpenRecordset(QStringLiteral("Select Count(*) From Sys_Users"));
        QVERIFY(after);
        QCOMPARE(after->Value(0).toInt(), users->Value(0).toInt());
        QVERIFY(noPartFiles(QFileInfo(target(db)).absolutePath()));
    }

    // A backup of this version with statements put between its blocks of rows: they are never
    // run, on either engine. A file cut short, a block without its end or a row of the wrong
    // width is refused, and nothing changes.
    void textBackupIsReadAsData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("error");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s: statements between blocks", engine) << kind << 0 << QString();
            QTest::addRow("%s: a block without its end", engine) << kind << 1 << QStringLiteral("备份文件格式不正确");
            QTest::addRow("%s: cut short", engine) << kind << 2 << QStringLiteral("备份文件不完整，不能恢复！");
            QTest::addRow("%s: a row too wide", engine) << kind << 3 << QStringLiteral("备份文件格式不正确");
            QTest::addRow("%s: a line too long", engine) << kind << 4 << QStringLiteral("备份文件无法读取：第");
        }
    }
    void textBackupIsReadAsData()
    {
        QFETCH(int, kind);
        QFETCH(int, change);
        QFETCH(QString, error);
        TESTDB_OPEN(db, kind);
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString schema = schemaOf(*gDbAdo);
        QVERIFY(!schema.isEmpty());
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(addCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();

        const QByteArray statements =
            kind == TestDb::Server
                ? QByteArray("ALTER ROLE CURRENT_USER SET statement_timeout = '3600001';\n"
                             "CREATE TABLE evil (x int);\nCREATE VIEW sys_evil AS SELECT 1;\n")
                : QByteArray("CREATE TRIGGER wipe AFTER INSERT ON Sys_Log BEGIN DELETE FROM Sys_Users; END;\n"
                             "CREATE TABLE Evil (X TEXT);\n");
        const QByteArray end("-- end of backup\n");
        QByteArray data = readFile(file);
        QVERIFY(data.endsWith(end));
        switch (change) {
        case 0: // after the first block of rows
            data.insert(data.indexOf("\n\\.\n") + 4, statements);
            break;
        case 1:
            data.chop(end.size());
            data += "COPY \"sys_info\" (\"id\", \"code\") FROM stdin;\n5001\tT9\n" + statements;
            break;
        case 2:
            data.truncate(data.lastIndexOf('\n', data.size() / 2) + 1);
            break;
        case 3:
            data.insert(data.size() - end.size(), "COPY \"sys_info\" (\"id\", \"code\") FROM stdin;\n5002\tT8\tx\n\\.\n");
            break;
        case 4: // refused once it is longer than a line may be, not read whole
            data.insert(data.indexOf("\n\\.\n") + 4, QByteArray(BackupFile::kMaxLine + 1, '\t') + '\n');
            break;
        }
        QVERIFY(writeFile(file, data));

        std::unique_ptr<Admin> admin;
        QString settingsBefore;
        if (kind == TestDb::Server) {
            admin = std::make_unique<Admin>();
            settingsBefore = admin->RoleConfig();
        }
        const auto cleanup = qScopeGuard([&] {
            if (admin)
                admin->Exec(QStringLiteral("ALTER ROLE CURRENT_USER RESET statement_timeout"));
        });
        db.msg.Answer(MsgService::Yes);
        const QString err = DBRestoreDatabase(file, target(db));
        QVERIFY2(error.isEmpty() ? err.isEmpty() : err.startsWith(error), qPrintable(err));

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(schemaOf(*again), schema);
        const QStringList expected = error.isEmpty() ? QStringList{QStringLiteral("T1")}
                                                     : QStringList{QStringLiteral("T1"), QStringLiteral("T2")};
        QCOMPARE(codes(*again), expected);
        if (admin) {
            QCOMPARE(admin->RoleConfig(), settingsBefore);
            QCOMPARE(admin->Scratch(db.AccountName()), QStringLiteral("0"));
        }
        QVERIFY(noPartFiles(QFileInfo(target(db)).absolutePath()));
    }

    // Backups written by the previous release (a copy of the local file; a pg_dump file of the
    // server database) restore as data, their values as they were.
    void previousReleaseBackupRestores_data() { TestDb::AddKinds(); }
    void previousReleaseBackupRestores()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        gDbAdo->CloseConnection();
        const QString packed = TestDb::PreviousReleaseFolder() + QStringLiteral("/../account-%1.bak.qz")
                                                                      .arg(kind == TestDb::Local ? "local" : "server");
        const QString file = db.Path(QStringLiteral("previous.bak"));
        QVERIFY(writeFile(file, qUncompress(readFile(packed))));
        QVERIFY(QFileInfo(file).size() > 0);
        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, target(db)), QString());

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        RecordsetPtr rs = again->OpenRecordset(QStringLiteral("Select Name, Cont From Sys_Info Where Code = 'PREV1'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("前一版\t制表\\反斜杠\n换行"));
        QVERIFY(rs->Value(1).isNull());
        rs = again->OpenRecordset(QStringLiteral("Select Action, TJYear, OccurTime From Sys_Log Where ID = 9001"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("备份前"));
        QCOMPARE(rs->Value(1).toInt(), 2025);
        QCOMPARE(rs->Value(2).toString().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19),
                 QStringLiteral("2025-03-04 05:06:07"));
        rs = again->OpenRecordset(QStringLiteral("Select Data From Pub_TypeDetail Where ID = (Select Min(ID) From Pub_TypeDetail)"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 2.5);
        rs = again->OpenRecordset(QStringLiteral("Select ContB From Pub_CJImg Where ID = 77"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toByteArray(), QByteArray("\x00\x01\\\tPNG", 7));
        QVERIFY(AccountSetProblem(*again, true).isEmpty());
    }

    // Other sessions on the server database are ended only after the user agreed.
    void otherSessionsEndOnlyWhenAgreed()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(addCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(addCode(*gDbAdo, 2, QStringLiteral("T2")));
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
        QCOMPARE(codes(*other), (QStringList{"T1", "T2"}));  // still connected, nothing restored

        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        QVERIFY(!other->OpenRecordset(QStringLiteral("Select * From Sys_Info")));
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(codes(*again), QStringList{QStringLiteral("T1")});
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
            QVERIFY(addCode(*gDbAdo, i, QStringLiteral("T%1").arg(i) + QString(200, QLatin1Char('x'))));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code Like 'T%'")));
        QVERIFY(addCode(*gDbAdo, 999, QStringLiteral("Tkeep")));
        const qint64 before = kind == TestDb::Local ? QFileInfo(target(db)).size() : 0;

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
            QVERIFY(QFileInfo(target(db)).size() < before);
        // The set the user works in is open again.
        QVERIFY(gDbAdo && gDbAdo->IsOpen());
        QCOMPARE(codes(*gDbAdo), QStringList{QStringLiteral("Tkeep")});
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

QTEST_MAIN(TestBackRestore)
#include "tst_backrestore.moc"

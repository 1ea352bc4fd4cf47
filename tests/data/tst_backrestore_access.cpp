// Who may back up and restore, and what a restore leaves to others: a workstation that has a
// local set open, another server login, the staging databases of killed restores, the lock
// of a backup being written; and how backups are kept (compressed, a local restore starting
// from the installation's kept reference).

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "FileUsers.h"
#include "RunState.h"
#include "RunValues.h"
#include "SchemaUpgrade.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace BackupTest;

namespace
{
// A staging database as a killed restore of name leaves it.
bool leaveStaging(Admin &admin, const QString &staging, const QString &name)
{
    return admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(staging)) &&
           admin.Exec(QStringLiteral("COMMENT ON DATABASE %1 IS 'spadesk restore of %2'").arg(staging, name));
}

// What every message of a refused restore must not hold: the engine's own words.
bool hasEngineText(const QString &message)
{
    static const QRegularExpression words(QStringLiteral("\\b[a-z]{4,}\\b"));
    return words.match(message).hasMatch();
}

// The user version of a local file's header.
int userVersion(DbAdo &db)
{
    QSqlQuery q(db.Database());
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}
} // namespace

class TestBackRestoreAccess : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A local set that another workstation has open is not replaced under it: the restore
    // says so and changes nothing, the other goes on reading and writing its rows. Once it
    // let go, the restore goes ahead; while a restore replaces the file, nobody opens it.
    void localRestoreWaitsForOtherWorkstations()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();

        DbAdoPtr other = db.Connect();
        QVERIFY(other);
        const QString err = DBRestoreDatabase(file, db.AccountName());
        QVERIFY2(err.contains(QStringLiteral("正在被其他工作站使用")), qPrintable(err));
        QVERIFY(AddSysInfoCode(*other, 3, QStringLiteral("T3")));
        QCOMPARE(SysInfoCodes(*other), (QStringList{"T1", "T2", "T3"}));
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
        other->CloseConnection();

        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        again->CloseConnection();
        // The users file goes with the last user.
        QVERIFY(!QFileInfo::exists(FileUsers::UsersFile(db.AccountName())));

        FileUsers restoring;
        QCOMPARE(restoring.Take(db.AccountName(), true), FileUsers::Held);
        DbAdo late;
        late.SetDataSource(db.AccountName());
        late.SetPassword(QStringLiteral("tarvel_580972"));
        QVERIFY(!late.OpenConnection());
        QVERIFY2(late.LastError().contains(QStringLiteral("正在恢复")), qPrintable(late.LastError()));
        restoring.Release();
        QVERIFY(late.OpenConnection());
    }

    // A file that only looks like a database, or is damaged, is refused in the program's words,
    // never the engine's.
    void refusedFilesAreNamedInTheProgramsWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        const QByteArray text = QByteArray("this is a text file, not a database\n").repeated(200);
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s: text after a database's header", engine) << kind << QByteArray("SQLite format 3\0", 16) + text;
            QTest::addRow("%s: a database's header, a page cut short", engine)
                << kind << QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0');
        }
    }
    void refusedFilesAreNamedInTheProgramsWords()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        gDbAdo->CloseConnection();
        const QString file = db.Path(QStringLiteral("fake.bak"));
        QVERIFY(writeFile(file, data));
        const QString err = DBRestoreDatabase(file, db.AccountName());
        QVERIFY2(err.startsWith(QStringLiteral("备份文件无法读取")) && !hasEngineText(err), qPrintable(err));
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
    }

    // Backups are compressed: a set of many alike rows takes a small part of its text, and
    // comes back whole; a compressed backup cut short or damaged is refused.
    void backupsAreCompressed_data() { TestDb::AddKinds(); }
    void backupsAreCompressed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                           "SELECT g, 'B' || (g / 10), '总仓', 'G' || (g % 500), (g % 7) + 1, 1, 0 FROM (%1) s")
                .arg(kind == TestDb::Server ? QStringLiteral("SELECT generate_series(1, 2000) AS g")
                                            : QStringLiteral("WITH RECURSIVE r(g) AS (SELECT 1 UNION ALL SELECT g + 1 "
                                                             "FROM r WHERE g < 2000) SELECT g FROM r"))));
        const QString file = db.Path(QStringLiteral("big.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray packed = readFile(file);
        const QByteArray text = readBackupText(file);
        QVERIFY(Gzip::IsGzip(packed));
        QVERIFY(text.startsWith("-- spadesk data backup 1\n") && text.endsWith("-- end of backup\n"));
        QVERIFY2(packed.size() * 5 < text.size(), qPrintable(QStringLiteral("%1 of %2").arg(packed.size()).arg(text.size())));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DELETE FROM JXC_IOCKCJB WHERE ID > 10")));
        gDbAdo->CloseConnection();

        const QString cut = db.Path(QStringLiteral("cut.bak")), damaged = db.Path(QStringLiteral("damaged.bak"));
        QVERIFY(writeFile(cut, packed.left(packed.size() - 100)));
        QByteArray bad = packed;
        bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x55);
        QVERIFY(writeFile(damaged, bad));
        db.msg.Answer(MsgService::Yes);
        for (const QString &refused : {cut, damaged}) {
            const QString err = DBRestoreDatabase(refused, db.AccountName());
            QVERIFY2(err.startsWith(QStringLiteral("备份文件")) && !hasEngineText(err), qPrintable(err));
        }
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        RecordsetPtr rs = again->OpenRecordset(QStringLiteral("Select Count(*) From JXC_IOCKCJB"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 10);
        again->CloseConnection();

        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        again = db.Connect();
        QVERIFY(again);
        rs = again->OpenRecordset(QStringLiteral("Select Count(*), Sum(Amount) From JXC_IOCKCJB"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 2000);
    }

    // A local restore starts from the installation's kept reference of the sources, not from
    // the sources (its header's user version, which no schema holds, is seen in the set);
    // without a sound one it builds from the sources and keeps the reference. A reference
    // holding an object the sources do not make is not sound (tst_backupwhole).
    void localRestoreStartsFromTheKeptReference()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();

        const QString dbDir = GetDataFilePath(QStringLiteral("db"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("tmpzq.sys"));
        const QString reference = SchemaUpgrade::ReferencePath(dbDir, def);
        QVERIFY(QFileInfo(reference).isFile());
        {
            DbAdo ref;
            ref.SetDataSource(reference);
            QVERIFY(ref.OpenConnection());
            QVERIFY(ref.ExecuteSql(QStringLiteral("PRAGMA user_version = 4242")));
            ref.CloseConnection();
        }
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(userVersion(*again), 4242);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QCOMPARE(again->Password(), QStringLiteral("tarvel_580972"));
        again->CloseConnection();

        QVERIFY(QFile::remove(reference));
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        again = db.Connect();
        QVERIFY(again);
        QCOMPARE(userVersion(*again), 0);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(QFileInfo(reference).isFile());
    }

    // A backup that cannot take its lock says why: another backup writes that file, or the
    // folder cannot be written.
    void backupLockNamesItsCause_data() { TestDb::AddKinds(); }
    void backupLockNamesItsCause()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("a.bak"));
        QLockFile running(file + QStringLiteral(".part.lock"));
        QVERIFY(running.tryLock(0));
        QString err = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(err.contains(QStringLiteral("正在被另一个备份写入")), qPrintable(err));
        running.unlock();
        // Not even the system's administrator may make files there.
        err = DBBackupDatabase(QStringLiteral("/sys/spadesk-test.bak"), QString(), *gDbAdo);
        QVERIFY2(err.contains(QStringLiteral("不能写入")) && !err.contains(QStringLiteral("另一个备份")), qPrintable(err));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
    }

    // Any login that may create databases restores: the set it restores is its own (another
    // login's set is not its to replace).
    void anotherLoginRestores()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();

        Admin admin;
        const QString role = QStringLiteral("spadesk_second_%1").arg(QCoreApplication::applicationPid());
        const QString restored = db.AccountName() + QStringLiteral("_b");
        QVERIFY(admin.Exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD 'second'").arg(role)));
        const QString firstUser = DBUser, firstPwd = DBPwd;
        const auto cleanup = qScopeGuard([&] {
            DBUser = firstUser;
            DBPwd = firstPwd;
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(restored));
            for (const QString &d : admin.Databases(restored + QLatin1Char('_')))
                admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
            admin.Exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        });
        DBUser = role;
        DBPwd = QStringLiteral("second");
        QCOMPARE(DBRestoreDatabase(file, restored), QString());
        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, restored), QString()); // again, over its own
        DbAdo mine;
        mine.SetDbKind(DbAdo::KindServer);
        mine.SetDataSource(DBSource);
        mine.SetLoginUser(role);
        mine.SetPassword(DBPwd);
        mine.SetDatabaseName(restored);
        QVERIFY2(mine.OpenConnection(), qPrintable(mine.LastError()));
        QCOMPARE(SysInfoCodes(mine), QStringList{QStringLiteral("T1")});
        QVERIFY(AddSysInfoCode(mine, 2, QStringLiteral("T2")));
        // It may change its set's tables, as an upgrade does.
        QVERIFY2(mine.ExecuteSql(QStringLiteral("ALTER TABLE Sys_Info ADD COLUMN zz_added integer")),
                 qPrintable(mine.LastError()));
        mine.CloseConnection();
        QCOMPARE(admin.Databases(restored + QLatin1Char('_')), QStringList());

        // The first login's set is not its to replace: refused before anything is loaded,
        // saying whose set it is, and the set stays as it was.
        db.msg.Answer(MsgService::Yes);
        const QString refused = DBRestoreDatabase(file, db.AccountName());
        QVERIFY2(refused.contains(QStringLiteral("属于登录名【%1】").arg(firstUser)) && refused.contains(role),
                 qPrintable(refused));
        QCOMPARE(admin.Databases(db.AccountName() + QLatin1Char('_')), QStringList{restored});
        DBUser = firstUser;
        DBPwd = firstPwd;
        DbAdoPtr first = db.Connect();
        QVERIFY(first);
        QCOMPARE(SysInfoCodes(*first), QStringList{QStringLiteral("T1")});
        first->CloseConnection();
    }

    // The staging database of a killed restore goes at the next restore and at start; one
    // whose restore still runs stays.
    void killedRestoresStagingIsCleared()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();
        const QString name = db.AccountName();
        const QString other = name + QStringLiteral("x");
        Admin admin;
        const auto cleanup = qScopeGuard([&] {
            for (const QString &d : admin.Databases(other))
                admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
        });

        QVERIFY(leaveStaging(admin, name + QStringLiteral("_rst0a0b0c"), name));
        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, name), QString());
        QCOMPARE(admin.Databases(name), QStringList{name});

        // At start: the staging databases of other sets too, but not one whose restore runs.
        QVERIFY(leaveStaging(admin, other + QStringLiteral("_rst0d0e0f"), other));
        QVERIFY(leaveStaging(admin, name + QStringLiteral("_rst1a1b1c"), name));
        Admin running;
        QVERIFY(running.Exec(QStringLiteral("SELECT pg_advisory_lock(7301, hashtext('%1'))").arg(name)));
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(admin.Databases(other), QStringList());
        QCOMPARE(admin.Databases(name), (QStringList{name, name + QStringLiteral("_rst1a1b1c")}));
        QVERIFY2(DBRestoreDatabase(file, name).contains(QStringLiteral("正在由另一个工作站恢复")), "two restores at once");
        running.db.CloseConnection();
        gDbAdo->CloseConnection();
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(admin.Databases(name), QStringList{name});
        QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T1")});
    }
};

QTEST_GUILESS_MAIN(TestBackRestoreAccess)
#include "tst_backrestore_access.moc"

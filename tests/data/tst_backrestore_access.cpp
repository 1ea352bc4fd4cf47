// Who may restore, and what a restore leaves to others: a workstation that has a local set
// open, another server login, the staging databases of killed restores. How backups are
// written is in tst_backupcompressed.cpp; what a local restore starts from and refuses, in
// tst_restorereference.cpp.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "FileUsers.h"
#include "RunState.h"
#include "RunValues.h"
#include "SchemaUpgrade.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

namespace tst_backrestore_access
{
using namespace BackupTest;

namespace
{
// A staging database as a killed restore of name leaves it.
bool leaveStaging(Admin &admin, const QString &staging, const QString &name)
{
    return admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(staging)) &&
           admin.Exec(QStringLiteral("COMMENT ON DATABASE %1 IS 'spadesk restore of %2'").arg(staging, name));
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
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(backupThenChange(file));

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

    // Another workstation clearing a killed restore's leftovers holds the set's lock for the
    // moment of a drop: a restore started then waits for it instead of being refused.
    void restoreWaitsOutABriefHold()
    {
        TESTDB_OPEN(db, TestDb::Server);
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(backupThenChange(file));
        const QString name = db.AccountName();
        std::promise<bool> held;
        std::future<bool> isHeld = held.get_future();
        std::thread holder([&] {
            Admin brief;
            held.set_value(brief.Exec(QStringLiteral("SELECT pg_advisory_lock(7301, hashtext('%1'))").arg(name)));
            QThread::msleep(700);
            brief.db.CloseConnection();
        });
        const bool locked = isHeld.get();
        db.msg.Answer(MsgService::Yes);
        const QString err = locked ? DBRestoreDatabase(file, name) : QString();
        holder.join();
        QVERIFY(locked);
        QCOMPARE(err, QString());
        QVERIFY(DBAdoConnect(gDbAdo));
        QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T1")});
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

SPADESK_TEST_GUILESS_MAIN(TestBackRestoreAccess)
} // namespace tst_backrestore_access
#include "tst_backrestore_access.moc"

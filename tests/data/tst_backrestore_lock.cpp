// A local restore goes ahead only under the users lock of the set really taken, whatever the
// permissions of the users file: the workstation that has the set open keeps it.

#include "BackupTestUtil.h"
#include "FileUsers.h"
#include "OrdinaryUser.h"
#include "RunState.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace BackupTest;

class TestBackRestoreLock : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A restore goes ahead only under the users lock really taken: a users file this user
    // cannot open for writing (another system user's, read-only, a folder in its place) is a
    // refusal naming it, and the workstation that has the set open goes on with its rows.
    void localRestoreNeedsTheUsersLockTaken_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("another system user's, owner only") << 0;
        QTest::newRow("read-only") << 1;
        QTest::newRow("a folder in its place") << 2;
    }
    void localRestoreNeedsTheUsersLockTaken()
    {
        QFETCH(int, how);
        if (how == 0 && !OrdinaryUser::CanGiveAway())
            QSKIP("only the system administrator gives a file to another user");
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();

        DbAdoPtr other = db.Connect();
        QVERIFY(other);
        const QString users = FileUsers::UsersFile(db.AccountName());
        const QByteArray native = QFile::encodeName(users);
        if (how == 0)
            QVERIFY(::chown(native.constData(), OrdinaryUser::OtherUser(), OrdinaryUser::OtherUser()) == 0
                    && ::chmod(native.constData(), 0600) == 0);
        else if (how == 1)
            QVERIFY(::chmod(native.constData(), 0444) == 0);
        else
            QVERIFY(QFile::rename(users, users + QStringLiteral(".held")) && QDir().mkdir(users));
        QString err;
        {
            OrdinaryUser user;
            err = DBRestoreDatabase(file, db.AccountName());
        }
        QVERIFY2(err.contains(users) && err.contains(QStringLiteral("没有恢复")), qPrintable(err));
        QVERIFY(AddSysInfoCode(*other, 3, QStringLiteral("T3")));
        QCOMPARE(SysInfoCodes(*other), (QStringList{"T1", "T2", "T3"}));
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
        other->CloseConnection();
    }
};

QTEST_GUILESS_MAIN(TestBackRestoreLock)
#include "tst_backrestore_lock.moc"

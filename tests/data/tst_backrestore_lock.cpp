// A local restore goes ahead only under the users lock of the set really taken, whatever the
// permissions of the users file: the workstation that has the set open keeps it.

#include "BackupTestUtil.h"
#include "FileUsers.h"
#include "TestMain.h"
#include "mdlDbConn.h"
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

namespace tst_backrestore_lock
{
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
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(backupThenChange(file));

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

    // A workstation and a restore meet at one lock whatever name each reaches the set by: a
    // restore through the file's name while a workstation has it open through a link (or the
    // other way round) is refused and changes nothing, the link staying a link. With nobody in
    // it, a restore through the link replaces the file the link stands for.
    void linkedNamesMeetAtOneLock_data()
    {
        QTest::addColumn<bool>("openedByLink");
        QTest::newRow("opened through a link, restored through the file's name") << true;
        QTest::newRow("opened through the file's name, restored through a link") << false;
    }
    void linkedNamesMeetAtOneLock()
    {
        QFETCH(bool, openedByLink);
        TESTDB_OPEN(db, TestDb::Local);
        const QString file = db.Path(QStringLiteral("a.bak"));
        QVERIFY(backupThenChange(file));

        const QString real = db.AccountName();
        const QString link = db.Path(QStringLiteral("linked.sys"));
        QVERIFY(QFile::link(real, link));
        DbAdo workstation;
        workstation.SetDataSource(openedByLink ? link : real);
        workstation.SetPassword(QString::fromLatin1(kAccountFilePassword));
        QVERIFY2(workstation.OpenConnection(), qPrintable(workstation.LastError()));
        const QByteArray before = readFile(real);
        const QString err = DBRestoreDatabase(file, openedByLink ? real : link);
        QVERIFY2(err.contains(QStringLiteral("正在被其他工作站使用")), qPrintable(err));
        QCOMPARE(readFile(real), before);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(AddSysInfoCode(workstation, 3, QStringLiteral("T3")));
        QCOMPARE(SysInfoCodes(workstation), (QStringList{"T1", "T2", "T3"}));
        workstation.CloseConnection();

        QCOMPARE(DBRestoreDatabase(file, link), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{"T1"});
        again->CloseConnection();
        QVERIFY(noPartFiles(QFileInfo(real).absolutePath()));
    }

    // A set whose file has a second name of its own (a hard link) is not restored: the lock
    // of one name does not know who has it open through the other, and the new file would
    // leave the old one under the other name.
    void hardLinkedSetIsNotRestored()
    {
        TESTDB_OPEN(db, TestDb::Local);
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();
        const QString real = db.AccountName();
        const QString second = db.Path(QStringLiteral("second.sys"));
        QVERIFY(::link(QFile::encodeName(real).constData(), QFile::encodeName(second).constData()) == 0);
        const QByteArray before = readFile(real);
        for (const QString &name : {real, second}) {
            const QString err = DBRestoreDatabase(file, name);
            QVERIFY2(err.contains(QStringLiteral("硬链接")) && err.contains(QStringLiteral("没有恢复")), qPrintable(err));
        }
        QCOMPARE(readFile(real), before);
        struct stat st = {};
        QVERIFY(::stat(QFile::encodeName(real).constData(), &st) == 0);
        QCOMPARE(int(st.st_nlink), 2);
        QVERIFY(noPartFiles(QFileInfo(real).absolutePath()));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackRestoreLock)
} // namespace tst_backrestore_lock
#include "tst_backrestore_lock.moc"

// The users lock of a local database file: taken only for real, refused with its reason when
// the users file cannot be had, and shared by every system user who may open the database.

#include "DbAdo.h"
#include "DbErrors.h"
#include "FileUsers.h"
#include "OrdinaryUser.h"
#include "RunState.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tst_fileusers
{
enum Spoil { FolderInPlace, OtherUsersOwnerOnly, ReadOnly };

// Makes the users file of database what a row names. False (with a skip reason) when this
// system cannot make it so.
bool spoil(const QString &database, int how, QByteArray *skip)
{
    const QString users = FileUsers::UsersFile(database);
    const QByteArray native = QFile::encodeName(users);
    if (how == FolderInPlace)
        return QDir().mkpath(users);
    QFile f(users);
    if (!f.exists() && !(f.open(QIODevice::WriteOnly) && (f.close(), true)))
        return false;
    if (how == OtherUsersOwnerOnly) {
        if (!OrdinaryUser::CanGiveAway()) {
            *skip = "only the system administrator gives a file to another user";
            return false;
        }
        return ::chown(native.constData(), OrdinaryUser::OtherUser(), OrdinaryUser::OtherUser()) == 0
               && ::chmod(native.constData(), 0600) == 0;
    }
    return ::chmod(native.constData(), 0444) == 0;
}

QString newDatabase(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    return DbAdo::CreateLocalFile(path) ? path : QString();
}

class TestFileUsers : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }

    // A users file that cannot be opened as the lock needs it is a refusal naming it and why;
    // a shared lock needs only to read it.
    void unusableUsersFileIsRefusedWithItsReason_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("reason");
        const QString folder = QStringLiteral("文件夹"), rights = QStringLiteral("权限");
        QTest::newRow("a folder in its place, shared") << int(FolderInPlace) << false << int(FileUsers::Unavailable) << folder;
        QTest::newRow("a folder in its place, exclusive") << int(FolderInPlace) << true << int(FileUsers::Unavailable) << folder;
        QTest::newRow("another user's, shared") << int(OtherUsersOwnerOnly) << false << int(FileUsers::Unavailable) << rights;
        QTest::newRow("another user's, exclusive") << int(OtherUsersOwnerOnly) << true << int(FileUsers::Unavailable) << rights;
        QTest::newRow("read-only, exclusive") << int(ReadOnly) << true << int(FileUsers::Unavailable) << rights;
        QTest::newRow("read-only, shared") << int(ReadOnly) << false << int(FileUsers::Held) << QString();
    }
    void unusableUsersFileIsRefusedWithItsReason()
    {
        QFETCH(int, how);
        QFETCH(bool, exclusive);
        QFETCH(int, expected);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        QByteArray skip;
        if (!spoil(database, how, &skip))
            QSKIP(skip.isEmpty() ? "the users file could not be spoiled" : skip.constData());
        OrdinaryUser user;
        FileUsers users;
        QCOMPARE(int(users.Take(database, exclusive)), expected);
        QCOMPARE(users.IsHeld(), expected == FileUsers::Held);
        if (expected == FileUsers::Unavailable) {
            QVERIFY2(users.Problem().contains(FileUsers::UsersFile(database)) && users.Problem().contains(reason),
                     qPrintable(users.Problem()));
        }
    }

    // A database whose users file cannot be had is not opened: the lock it would not hold
    // keeps no restore out. One whose restore holds the lock is not opened either, whatever
    // the users file's permissions.
    void openingNeedsTheLockTaken_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("restoring");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << int(FolderInPlace) << false << QStringLiteral("文件夹");
        QTest::newRow("another user's, a restore holding it") << int(OtherUsersOwnerOnly) << true << QStringLiteral("权限");
        QTest::newRow("read-only, a restore holding it") << int(ReadOnly) << true << QStringLiteral("正在恢复");
    }
    void openingNeedsTheLockTaken()
    {
        QFETCH(int, how);
        QFETCH(bool, restoring);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        FileUsers restore;
        if (restoring)
            QCOMPARE(restore.Take(database, true), FileUsers::Held);
        QByteArray skip;
        if (!spoil(database, how, &skip))
            QSKIP(skip.isEmpty() ? "the users file could not be spoiled" : skip.constData());
        OrdinaryUser user;
        DbAdo db;
        db.SetDataSource(database);
        QVERIFY(!db.OpenConnection());
        QVERIFY2(db.LastError().contains(reason) && db.LastError().contains(database), qPrintable(db.LastError()));
    }

    // Anything but a plain file in the users file's place is refused at once, whoever asks,
    // saying so: a named pipe one may only read is not waited on for a writer, and a socket,
    // which cannot be opened at all, is told as what it is. The lock is taken on a thread of
    // its own, so that a wait fails the test instead of holding it.
    void pipeInPlaceIsRefusedAtOnce_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<QString>("reason");
        const QString notPlain = QStringLiteral("它不是一个普通文件");
        QTest::newRow("writable, shared") << false << 0666 << false << notPlain;
        QTest::newRow("writable, exclusive") << false << 0666 << true << notPlain;
        QTest::newRow("read-only, shared") << false << 0444 << false << notPlain;
        QTest::newRow("read-only, exclusive") << false << 0444 << true << QStringLiteral("权限");
        QTest::newRow("a socket, shared") << true << 0666 << false << notPlain;
        QTest::newRow("a socket, exclusive") << true << 0666 << true << notPlain;
    }
    void pipeInPlaceIsRefusedAtOnce()
    {
        QFETCH(bool, socket);
        QFETCH(int, mode);
        QFETCH(bool, exclusive);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        const QByteArray pipe = QFile::encodeName(FileUsers::UsersFile(database));
        int listener = -1;
        if (socket) {
            sockaddr_un addr = {};
            addr.sun_family = AF_UNIX;
            QVERIFY(size_t(pipe.size()) < sizeof addr.sun_path);
            qstrcpy(addr.sun_path, pipe.constData());
            listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0);
        } else {
            QVERIFY(::mkfifo(pipe.constData(), mode_t(mode)) == 0);
        }
        const auto closeListener = qScopeGuard([&] {
            if (listener >= 0)
                ::close(listener);
        });
        QVERIFY(::chmod(pipe.constData(), mode_t(mode)) == 0);
        FileUsers users;
        std::packaged_task<FileUsers::Result()> take([&] {
            OrdinaryUser user;
            return users.Take(database, exclusive);
        });
        std::future<FileUsers::Result> result = take.get_future();
        std::thread worker(std::move(take));
        const bool answered = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!answered) {
            // A writer lets the waiting opening go, so that the thread ends.
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            worker.join();
            if (writer >= 0)
                ::close(writer);
            QFAIL("the users lock waited on a named pipe");
        }
        worker.join();
        QCOMPARE(result.get(), FileUsers::Unavailable);
        QVERIFY(!users.IsHeld());
        QVERIFY2(users.Problem().contains(reason) && users.Problem().contains(FileUsers::UsersFile(database)),
                 qPrintable(users.Problem()));
        QVERIFY2(!users.Problem().contains(QStringLiteral("系统错误代码")), qPrintable(users.Problem()));
    }

    // Several processes opening and closing one set all the time: the last one's closing holds
    // the users lock alone for a moment to learn that it is the last, and an opening in that
    // moment waits it out. No opening is refused (4 processes x 1,500
    // openings, which runs in seconds under the sanitizers). A restore that holds the lock
    // still refuses an opening, at once.
    void churnOfOpeningsIsNeverRefused()
    {
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        constexpr int kProcesses = 4, kOpenings = 1500;
        QList<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                int refused = 0;
                for (int i = 0; i < kOpenings; ++i) {
                    DbAdo db;
                    db.SetDataSource(database);
                    if (db.OpenConnection())
                        db.CloseConnection();
                    else if (++refused == 1)
                        std::fprintf(stderr, "refused: %s\n", qPrintable(db.LastError()));
                }
                _exit(qMin(refused, 100));
            }
            children << child;
        }
        int refused = 0;
        for (const pid_t child : std::as_const(children)) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            refused += WEXITSTATUS(status);
        }
        QCOMPARE(refused, 0);

        FileUsers restore;
        QCOMPARE(restore.Take(database, true), FileUsers::Held);
        QElapsedTimer took;
        took.start();
        DbAdo db;
        db.SetDataSource(database);
        QVERIFY(!db.OpenConnection());
        QVERIFY2(db.LastError().contains(QStringLiteral("正在恢复")), qPrintable(db.LastError()));
        QVERIFY2(took.elapsed() < 1000, "an opening waited for a restore");
        restore.Release();
        QVERIFY2(db.OpenConnection(), qPrintable(db.LastError()));
    }

    // One database file has one lock whatever name reaches it: a symbolic link to it, or a
    // name in a linked folder, meets the lock of the file's own name, which lies beside the
    // file; the lock says which file it is of.
    void linkedNamesShareTheFilesLock()
    {
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        const QString link = dir.filePath(QStringLiteral("link.db"));
        const QString folderLink = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QFile::link(database, link));
        QVERIFY(QFile::link(dir.path(), folderLink));
        const QString viaFolder = folderLink + QStringLiteral("/a.db");
        const QString real = FileUsers::RealFile(database);
        QCOMPARE(FileUsers::RealFile(link), real);
        QCOMPARE(FileUsers::RealFile(viaFolder), real);
        QCOMPARE(FileUsers::UsersFile(link), FileUsers::UsersFile(database));
        QCOMPARE(FileUsers::UsersFile(viaFolder), FileUsers::UsersFile(database));
        for (const auto &[held, restored] : {std::pair{link, database}, std::pair{database, link},
                                             std::pair{viaFolder, link}, std::pair{link, viaFolder}}) {
            FileUsers workstation, restore;
            QCOMPARE(workstation.Take(held, false), FileUsers::Held);
            QCOMPARE(workstation.File(), real);
            QCOMPARE(restore.Take(restored, true), FileUsers::Busy);
            workstation.Release();
            QCOMPARE(restore.Take(restored, true), FileUsers::Held);
            QCOMPARE(restore.File(), real);
            QCOMPARE(workstation.Take(held, false), FileUsers::Busy);
        }
        QVERIFY(QFileInfo(link).isSymLink());
        // A link to nothing stands for no file the lock could be of.
        const QString dangling = dir.filePath(QStringLiteral("gone.db"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing.db")), dangling));
        FileUsers none;
        QCOMPARE(none.Take(dangling, true), FileUsers::Unavailable);
        QVERIFY2(none.Problem().contains(dangling) && none.Problem().contains(QStringLiteral("不存在的文件")),
                 qPrintable(none.Problem()));
    }

    // A database file of two names of its own (a hard link) is neither locked nor opened: the
    // lock of one name does not know the workstations of the other.
    void hardLinkedFileIsRefused()
    {
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        const QString second = dir.filePath(QStringLiteral("b.db"));
        QVERIFY(::link(QFile::encodeName(database).constData(), QFile::encodeName(second).constData()) == 0);
        for (const QString &name : {database, second}) {
            for (const bool exclusive : {false, true}) {
                FileUsers users;
                QCOMPARE(users.Take(name, exclusive), FileUsers::Unavailable);
                QVERIFY2(users.Problem().contains(name) && users.Problem().contains(QStringLiteral("硬链接")),
                         qPrintable(users.Problem()));
            }
            DbAdo db;
            db.SetDataSource(name);
            QVERIFY(!db.OpenConnection());
            QVERIFY2(db.LastError().contains(QStringLiteral("硬链接")), qPrintable(db.LastError()));
        }
        QVERIFY(QFile::remove(second));
        FileUsers users;
        QCOMPARE(users.Take(database, true), FileUsers::Held);
    }

    // A write in a folder that cannot be written (the engine cannot make its journal there)
    // is told in the program's words, never the engine's.
    void writeInAReadOnlyFolderInTheUsersWords()
    {
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        DbAdo db;
        db.SetDataSource(database);
        QVERIFY(db.OpenConnection());
        QVERIFY(db.ExecuteSql(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY)")));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
        bool written = false;
        {
            OrdinaryUser user;
            written = db.ExecuteSql(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        }
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QVERIFY(!written);
        const QString words = UserDbMessage(db);
        QVERIFY2(words.contains(QStringLiteral("文件夹不能写入")), qPrintable(words));
        QCOMPARE(ScrubDbText(QStringLiteral("保存失败：") + db.LastError()), QStringLiteral("保存失败：") + words);
    }

    // The users file takes the database file's permissions: a workstation of another system
    // user who may open the database shares its lock, and a restore by either waits for the
    // other.
    void usersOfOneSharedFileShareTheLock()
    {
        if (!OrdinaryUser::CanGiveAway())
            QSKIP("only the system administrator gives a file to another user");
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("shared.db"));
        QVERIFY(!database.isEmpty());
        const QByteArray native = QFile::encodeName(database);
        const QByteArray users = QFile::encodeName(FileUsers::UsersFile(database));
        // The set of another user, shared with the group.
        QVERIFY(::chmod(native.constData(), 0660) == 0);
        QVERIFY(::chown(native.constData(), OrdinaryUser::OtherUser(), getegid()) == 0);
        const mode_t oldMask = ::umask(077);
        DbAdo first;
        first.SetDataSource(database);
        const bool opened = first.OpenConnection();
        ::umask(oldMask);
        QVERIFY2(opened, qPrintable(first.LastError()));
        struct stat st = {};
        QVERIFY(::stat(users.constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0660);
        QVERIFY(::chown(users.constData(), OrdinaryUser::OtherUser(), getegid()) == 0);

        OrdinaryUser user;
        DbAdo second;
        second.SetDataSource(database);
        QVERIFY2(second.OpenConnection(), qPrintable(second.LastError()));
        FileUsers restore;
        QCOMPARE(restore.Take(database, true), FileUsers::Busy);
        first.CloseConnection();
        second.CloseConnection();
        QCOMPARE(restore.Take(database, true), FileUsers::Held);
    }

    // An exclusive hold of the users file that no restore marks and that outlasts a closing's
    // moment on the same file (an earlier program's restore) sends an opening away after that
    // moment, not after the longer wait that a churn of closings on new files gets.
    void unmarkedHoldOfOneFileIsRefusedAfterItsMoment()
    {
        QTemporaryDir dir;
        const QString database = newDatabase(dir, QStringLiteral("a.db"));
        QVERIFY(!database.isEmpty());
        const QByteArray users = QFile::encodeName(FileUsers::UsersFile(database));
        const int fd = ::open(users.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const auto closeHold = qScopeGuard([fd] { ::close(fd); });
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;  // the users byte
        fl.l_len = 1;
        QVERIFY(::fcntl(fd, F_OFD_SETLK, &fl) == 0);
        QElapsedTimer waited;
        waited.start();
        FileUsers opening;
        QCOMPARE(opening.Take(database, false), FileUsers::Busy);
        QVERIFY2(waited.elapsed() >= 1500 && waited.elapsed() < 15000, qPrintable(QString::number(waited.elapsed())));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestFileUsers)
} // namespace tst_fileusers
#include "tst_fileusers.moc"

#include "FileUsers.h"

#include "RealPath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The byte every user locks (shared) and a restore exclusively; the last user to let go takes
// it exclusively for a moment too, to learn that it is the last.
constexpr off_t kUsersByte = 0;
// The byte only a restore locks, after the users byte and for as long as it holds that: an
// opening that finds the users byte held tells a restore from a closing by it.
constexpr off_t kRestoreByte = 1;

bool lockByte(int fd, short type, off_t byte = kUsersByte)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The kind of lock another holds on a byte of the users file fd is open on that a lock of
// ours would meet (F_UNLCK: none).
short heldOn(int fd, off_t byte)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 ? fl.l_type : short(F_WRLCK);
}

// Whether a lock of the users byte just refused is worth taking again: no restore holds the
// lock and no user shares it, so that what held it was a closing learning that it is the last
// (or a restore just between its two bytes), a moment that may be over already.
bool closingHolds(int fd) { return heldOn(fd, kRestoreByte) == F_UNLCK && heldOn(fd, kUsersByte) != F_RDLCK; }

// How long an opening waits for an exclusive hold of the users byte that is no restore's to
// end: a closing holds it for the moment of one unlink. One that lasts longer on the same file
// is taken for a restore of a program that does not mark its restores. Each closing removes
// the file it held, so a hold on another file is another closing's moment: the wait starts
// again for it (workstations opening and closing all the time meet one closing after another),
// up to kClosingsWaitMs in all.
constexpr int kClosingWaitMs = 2000;
constexpr int kClosingsWaitMs = 30000;

// The permissions of the users file of a database file: those of the database file (whoever
// may open the database shares its lock), its owner's always.
mode_t usersMode(const QByteArray &databaseFile)
{
    struct stat st = {};
    if (::stat(databaseFile.constData(), &st) != 0)
        return S_IRUSR | S_IWUSR;
    return (st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO) & ~mode_t(S_IXUSR | S_IXGRP | S_IXOTH)) | S_IRUSR | S_IWUSR;
}

// The users file opened (made when missing), -1 with *why the system's error otherwise. A
// shared lock needs only to read the file: one this user may not write is read. Whatever is
// there is opened without waiting (a named pipe would wait for a writer) and is looked at
// before anything else is done with it.
int openUsers(const QByteArray &path, mode_t mode, bool exclusive, int *why)
{
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode);  // the creator's umask takes nothing from it
        return fd;
    }
    if (errno != EEXIST) {
        *why = errno;
        return -1;
    }
    fd = ::open(path.constData(), O_RDWR | kFlags);
    *why = fd < 0 ? errno : 0;
    if (fd < 0 && !exclusive && (*why == EACCES || *why == EPERM || *why == EROFS))
        fd = ::open(path.constData(), O_RDONLY | kFlags);
    return fd;
}

QString reasonOf(int why)
{
    switch (why) {
    case EACCES:
    case EPERM: return QStringLiteral("没有读写它的权限（它属于另一个系统用户，或者是只读的）");
    case EROFS: return QStringLiteral("它所在的磁盘是只读的");
    case EISDIR: return QStringLiteral("同名的是一个文件夹");
    case ELOOP: return QStringLiteral("它是一个符号链接");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("它所在的文件夹不存在");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘已满");
    case EINVAL:
    case ENOLCK:
    case EOPNOTSUPP: return QStringLiteral("它所在的文件系统不支持文件锁");
    case -1: return QStringLiteral("它不是一个普通文件");
    default: return QStringLiteral("系统错误代码 %1").arg(why);
    }
}

// Why the users file at path could not be opened: -1 (not a plain file) for something that
// cannot be opened as a file at all (a socket, a device without its driver), else why.
int notPlain(const QByteArray &path, int why)
{
    if (why == ENOENT || why == EACCES || why == EPERM || why == EROFS)
        return why;
    struct stat st = {};
    const bool other = ::lstat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)
                       && !S_ISLNK(st.st_mode);
    return other ? -1 : why;
}

// Why the file a name stands for cannot be told (RealFile's why).
QString unresolvedReason(int why)
{
    switch (why) {
    case -2: return QStringLiteral("它是一个指向不存在的文件的符号链接");
    case ELOOP: return QStringLiteral("它的符号链接绕成了环");
    case EACCES: return QStringLiteral("没有读取它所在文件夹的权限");
    default: return reasonOf(why);
    }
}

} // namespace

QString FileUsers::RealFile(const QString &databaseFile, int *why)
{
    int ignored = 0;
    if (!why)
        why = &ignored;
    *why = 0;
    const QFileInfo fi(QFileInfo(databaseFile).absoluteFilePath());
    const QByteArray native = QFile::encodeName(fi.absoluteFilePath());
    struct stat st = {};
    if (::lstat(native.constData(), &st) == 0) {
        const QString real = SystemRealPath(native, why);
        if (real.isEmpty() && *why == ENOENT)
            *why = -2;  // the name is there: what it points to is not
        return real;
    }
    if (errno != ENOENT) {
        *why = errno;
        return QString();
    }
    // A name not taken yet (a set restored under a new name): the file will be made in the
    // folder the name's folder stands for.
    const QString folder = SystemRealPath(QFile::encodeName(fi.absolutePath()), why);
    if (folder.isEmpty())
        return QString();
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + fi.fileName();
}

QString FileUsers::UsersFile(const QString &databaseFile)
{
    const QString real = RealFile(databaseFile);
    const QFileInfo fi(real.isEmpty() ? QFileInfo(databaseFile).absoluteFilePath() : real);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral("-users");
}

FileUsers::Result FileUsers::Take(const QString &databaseFile, bool exclusive)
{
    Release();
    m_problem.clear();
    int resolveWhy = 0;
    const QString file = RealFile(databaseFile, &resolveWhy);
    if (file.isEmpty()) {
        m_problem = QStringLiteral("不能确定数据库文件【%1】是哪一个文件：%2").arg(databaseFile, unresolvedReason(resolveWhy));
        return Unavailable;
    }
    const QByteArray nativeFile = QFile::encodeName(file);
    struct stat fileStat = {};
    if (::stat(nativeFile.constData(), &fileStat) == 0 && S_ISREG(fileStat.st_mode) && fileStat.st_nlink > 1) {
        m_problem = QStringLiteral("数据库文件【%1】另有 %2 个名字（硬链接），用户锁不能知道经由别的名字打开它的工作站")
                        .arg(databaseFile)
                        .arg(qulonglong(fileStat.st_nlink - 1));
        return Unavailable;
    }
    const QString path = UsersFile(file);
    const QByteArray native = QFile::encodeName(path);
    const mode_t mode = usersMode(nativeFile);
    const auto unavailable = [&](int why) {
        m_problem = QStringLiteral("不能锁定用户文件【%1】：%2").arg(path, reasonOf(why));
        return Unavailable;
    };
    // The last user removes the file: one locked just before that is no longer the file of
    // that name, and the lock is taken again on the file that is there. An opening that meets
    // a closing's moment of exclusive hold waits for it to end: only a restore sends it away.
    QDeadlineTimer closing(kClosingWaitMs);
    const QDeadlineTimer closings(kClosingsWaitMs);
    struct stat waitedOn = {};
    for (int attempt = 0; attempt < 8;) {
        int why = 0;
        const int fd = openUsers(native, mode, exclusive, &why);
        if (fd < 0) {
            if (why == ENOENT && QFileInfo(path).absoluteDir().exists()) {
                ++attempt;
                continue;  // removed by its last user meanwhile
            }
            return unavailable(notPlain(native, why));
        }
        struct stat held = {}, named = {};
        if (fstat(fd, &held) == 0 && !S_ISREG(held.st_mode)) {
            ::close(fd);
            return unavailable(-1);
        }
        if (!lockByte(fd, exclusive ? F_WRLCK : F_RDLCK)) {
            const int lockWhy = errno;
            if (held.st_dev != waitedOn.st_dev || held.st_ino != waitedOn.st_ino) {
                waitedOn = held;
                closing.setRemainingTime(std::min<qint64>(kClosingWaitMs, closings.remainingTime()));
            }
            const bool wait = (lockWhy == EAGAIN || lockWhy == EACCES) && closingHolds(fd) && !closing.hasExpired();
            ::close(fd);
            if (lockWhy != EAGAIN && lockWhy != EACCES)
                return unavailable(lockWhy);
            if (!wait)
                return Busy;
            QThread::usleep(500);
            continue;
        }
        // A restore marks its hold, after the users byte (see closingHolds); nobody else takes
        // the mark, so it is had at once.
        if (exclusive && !lockByte(fd, F_WRLCK, kRestoreByte)) {
            const int lockWhy = errno;
            ::close(fd);
            return unavailable(lockWhy);
        }
        if (::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = path;
            m_file = file;
            return Held;
        }
        ::close(fd);
        ++attempt;
    }
    return unavailable(EAGAIN);
}

void FileUsers::Release()
{
    if (m_fd < 0)
        return;
    // Whoever can hold it alone is the last one: the file goes with it (one read only, that
    // cannot, leaves it to the others).
    if (lockByte(m_fd, F_WRLCK))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_file.clear();
}

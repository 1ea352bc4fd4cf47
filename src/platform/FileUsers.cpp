#include "FileUsers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool lockByte(int fd, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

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
// shared lock needs only to read the file: one this user may not write is read.
int openUsers(const QByteArray &path, mode_t mode, bool exclusive, int *why)
{
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode);  // the creator's umask takes nothing from it
        return fd;
    }
    if (errno != EEXIST) {
        *why = errno;
        return -1;
    }
    fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    *why = fd < 0 ? errno : 0;
    if (fd < 0 && !exclusive && (*why == EACCES || *why == EPERM || *why == EROFS))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
} // namespace

QString FileUsers::UsersFile(const QString &databaseFile)
{
    const QFileInfo fi(databaseFile);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral("-users");
}

FileUsers::Result FileUsers::Take(const QString &databaseFile, bool exclusive)
{
    Release();
    m_problem.clear();
    const QString path = UsersFile(databaseFile);
    const QByteArray native = QFile::encodeName(path);
    const mode_t mode = usersMode(QFile::encodeName(QFileInfo(databaseFile).absoluteFilePath()));
    const auto unavailable = [&](int why) {
        m_problem = QStringLiteral("不能锁定用户文件【%1】：%2").arg(path, reasonOf(why));
        return Unavailable;
    };
    // The last user removes the file: one locked just before that is no longer the file of
    // that name, and the lock is taken again on the file that is there.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int why = 0;
        const int fd = openUsers(native, mode, exclusive, &why);
        if (fd < 0) {
            if (why == ENOENT && QFileInfo(path).absoluteDir().exists())
                continue;  // removed by its last user meanwhile
            return unavailable(why);
        }
        struct stat held = {}, named = {};
        if (fstat(fd, &held) == 0 && !S_ISREG(held.st_mode)) {
            ::close(fd);
            return unavailable(-1);
        }
        if (!lockByte(fd, exclusive ? F_WRLCK : F_RDLCK)) {
            const int lockWhy = errno;
            ::close(fd);
            if (lockWhy == EAGAIN || lockWhy == EACCES)
                return Busy;
            return unavailable(lockWhy);
        }
        if (::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = path;
            return Held;
        }
        ::close(fd);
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
}

#include "UserFile.h"

#include "RealPath.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The links a name may go through before it is taken for a loop, as the system counts them.
constexpr int kMaxLinks = 40;

// The process's umask, read without changing it: setting and restoring it would leave another
// thread's file of that moment with the wrong permissions.
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return S_IWGRP | S_IWOTH;
}

// Whether the user may replace the file: what the system lets them write, and a file without
// any write bit (marked read-only by its owner) even for the administrator, whom the system
// would let write it.
bool MayReplace(const QByteArray &native, const struct stat &st, int *why)
{
    if (::access(native.constData(), W_OK) != 0) {
        *why = errno;
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        *why = EACCES;
        return false;
    }
    return true;
}

// The folder a name lies in, as the system finds it: every link on the way and every ".."
// taken by the system. Empty with why when the system cannot find it.
QString RealFolderOf(const QString &path, int *why)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QByteArray folder = slash <= 0 ? QByteArrayLiteral("/") : QFile::encodeName(path.left(slash));
    return SystemRealPath(folder, why);
}

// Why the folder of a name cannot be found; throughLink: the name is what a link names.
QString FolderReason(int why, bool throughLink)
{
    if (why == ELOOP)
        return UserFile::ReasonOf(why);
    const bool missing = why == ENOENT || why == ENOTDIR;
    if (throughLink && missing)
        return QStringLiteral("它的符号链接指向的文件夹不存在");
    if (why == EACCES)
        return throughLink ? QStringLiteral("没有读取它的符号链接指向的文件夹的权限")
                           : QStringLiteral("没有读取它所在文件夹的权限");
    return UserFile::ReasonOf(why);
}

QString DirOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}
}  // namespace

QString UserFile::ReasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘已满");
    case EFBIG: return QStringLiteral("文件超过了文件系统允许的大小");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入的权限");
    case EROFS: return QStringLiteral("它所在的磁盘是只读的");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("它所在的文件夹不存在");
    case EISDIR: return QStringLiteral("同名的是一个文件夹");
    case ELOOP: return QStringLiteral("它的符号链接绕成了环");
    case EIO: return QStringLiteral("磁盘读写出错");
    default: return QStringLiteral("系统错误：") + QString::fromLocal8Bit(std::strerror(error));
    }
}

UserFile::UserFile(const QString &path)
{
    if (path.isEmpty()) {
        Fail(QStringLiteral("没有文件名"));
        return;
    }
    // The name's links followed one by one, each step as the system takes it: the folder a
    // name lies in is the one the system finds (its links and ".." followed by the system,
    // never by the name's text), and a link's relative text is read from that folder. A link
    // to a file not yet there is written as that file, so that the link keeps naming what it
    // named.
    QString at = path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    struct stat st = {};
    bool exists = false;
    for (int links = 0;; ++links) {
        if (links > kMaxLinks) {
            FailErrno(ELOOP);
            return;
        }
        int why = 0;
        const QString folder = RealFolderOf(at, &why);
        if (folder.isEmpty()) {
            Fail(FolderReason(why, links > 0));
            return;
        }
        const QString name = at.mid(at.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            // The name stands for a folder, as a name ending in "/" does.
            FailErrno(EISDIR);
            return;
        }
        at = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0) {
            if (errno != ENOENT) {
                FailErrno(errno);
                return;
            }
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(at).constData(), buf, sizeof buf - 1);
        if (n <= 0) {
            Fail(QStringLiteral("它的符号链接无法读取：") + ReasonOf(n < 0 ? errno : ENOENT));
            return;
        }
        const QString to = QFile::decodeName(QByteArray(buf, n));
        at = to.startsWith(QLatin1Char('/')) ? to : folder + QLatin1Char('/') + to;
    }
    m_target = at;
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            FailErrno(EISDIR);
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(QStringLiteral("它不是一个普通文件"));
            return;
        }
        int why = 0;
        if (!MayReplace(QFile::encodeName(at), st, &why)) {
            Fail(why == EROFS ? ReasonOf(why) : QStringLiteral("文件是只读的或没有写入它的权限，不能替换"));
            return;
        }
        m_existed = true;
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else {
        m_mode = 0666 & ~CurrentUmask();
    }
    // A short name of its own, whatever the length of the target's: a name the folder takes
    // is never refused for the temporary one.
    QByteArray pattern = QFile::encodeName(DirOf(at)) + "/.~XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        FailErrno(errno);
        return;
    }
    m_temp = QFile::decodeName(pattern);
}

UserFile::~UserFile()
{
    Discard();
}

bool UserFile::Fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    Discard();
    return false;
}

void UserFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_committed && !m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

bool UserFile::Write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return false;
    const char *from = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, from, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FailErrno(n < 0 ? errno : EIO);
        from += n;
        left -= n;
    }
    return true;
}

bool UserFile::Commit(const std::function<bool(const QByteArray &written)> &readBack)
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0)
        return FailErrno(errno);
    if (readBack) {
        QFile back(m_temp);
        if (!back.open(QIODevice::ReadOnly))
            return FailErrno(EIO);
        if (!readBack(back.readAll()))
            return Fail(QStringLiteral("写入的文件读回时不完整"));
    }
    // The file is the user's as one they make there, or as the one it replaces was.
    if (::fchmod(m_fd, mode_t(m_mode)) != 0)
        return FailErrno(errno);
    if (m_existed && ::geteuid() == 0 && ::fchown(m_fd, uid_t(m_uid), gid_t(m_gid)) != 0)
        return FailErrno(errno);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return FailErrno(errno);
    m_committed = true;
    ::close(m_fd);
    m_fd = -1;
    // The new name on disk too, so that a power cut does not bring the old file back.
    const int dir = ::open(QFile::encodeName(DirOf(m_target)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

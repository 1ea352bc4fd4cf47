#include "UserFile.h"

#include "HeldFile.h"
#include "RealPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

std::mutex g_hookLock;
std::function<int(UserFile::Stage, const QString &)> g_hook;

int CallHook(UserFile::Stage stage, const QString &target)
{
    const std::lock_guard<std::mutex> lock(g_hookLock);
    return g_hook ? g_hook(stage, target) : 0;
}

// The digest of a file's bytes from its start, read through its descriptor, and the bytes
// themselves where whole is given. False with errno.
bool ReadThrough(int fd, QByteArray *digest, QByteArray *whole)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const bool read = HeldFile::ReadAll(fd, [&](const char *data, qsizetype size) {
        hash.addData(QByteArrayView(data, size));
        if (whole)
            whole->append(data, size);
    });
    *digest = hash.result();
    return read;
}

// Whether the file the descriptor holds still has the bytes it was written with.
bool Holds(int fd, const QByteArray &digest)
{
    QByteArray now;
    return ReadThrough(fd, &now, nullptr) && now == digest;
}

bool Names(const QByteArray &path, int fd) { return HeldFile::Names(QFile::decodeName(path), fd); }

// A name given to a file, swapping it with the file there or taking a name no file has; false
// with errno set.
bool RenameAs(const QByteArray &from, const QByteArray &to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) == 0;
}

QString Changed() { return QStringLiteral("写入的文件写完后被改动过"); }

QString KeptIn(const QString &kept) { return QStringLiteral("；原来的文件仍在文件【%1】中").arg(kept); }
}  // namespace

void UserFile::SetHook(std::function<int(Stage, const QString &)> hook)
{
    const std::lock_guard<std::mutex> lock(g_hookLock);
    g_hook = std::move(hook);
}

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
    case EEXIST: return QStringLiteral("同名的文件已经存在");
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

bool UserFile::WriteFrom(const QString &source)
{
    if (m_fd < 0)
        return false;
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(QStringLiteral("原文件不能读取"));
    QByteArray buf(65536, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), size_t(buf.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            ::close(in);
            return true;
        }
        if (n < 0 || !Write(QByteArray::fromRawData(buf.constData(), n))) {
            ::close(in);
            return n < 0 ? Fail(QStringLiteral("原文件不能读取")) : false;
        }
    }
}

bool UserFile::Commit(const std::function<bool(const QByteArray &written)> &readBack)
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0)
        return FailErrno(errno);
    // What the file holds is read through the descriptor it was written with: a file put under
    // the temporary name meanwhile is not taken for it.
    QByteArray digest, whole;
    if (!ReadThrough(m_fd, &digest, readBack ? &whole : nullptr))
        return FailErrno(errno);
    if (readBack && !readBack(whole))
        return Fail(QStringLiteral("写入的文件读回时不完整"));
    // The file is the user's as one they make there, or as the one it replaces was.
    if (::fchmod(m_fd, mode_t(m_mode)) != 0)
        return FailErrno(errno);
    if (m_existed && ::geteuid() == 0 && ::fchown(m_fd, uid_t(m_uid), gid_t(m_gid)) != 0)
        return FailErrno(errno);
    if (!Replace(digest))
        return false;
    ::close(m_fd);
    m_fd = -1;
    return true;
}

// The file replaced, under the name it has meanwhile: kept under the name asked for, or gone.
void UserFile::DropOld(const QByteArray &name) const
{
    if (!m_keepOld.isEmpty() && ::rename(name.constData(), QFile::encodeName(m_keepOld).constData()) == 0)
        return;
    ::unlink(name.constData());
}

bool UserFile::Replace(const QByteArray &digest)
{
    const QByteArray temp = QFile::encodeName(m_temp), target = QFile::encodeName(m_target);
    if (!Names(temp, m_fd) || !Holds(m_fd, digest))
        return Fail(Changed());
    struct stat st;
    const bool earlier = ::lstat(target.constData(), &st) == 0;
    if (m_newOnly && earlier)
        return FailErrno(EEXIST);
    const int injected = CallHook(Stage::Renaming, m_target);
    // The old file is swapped out, not overwritten: it comes back if the file found under the
    // name is not the one written.
    const bool swapped = injected == 0 ? RenameAs(temp, target, earlier ? RENAME_EXCHANGE : RENAME_NOREPLACE)
                                       : (errno = injected, false);
    QByteArray aside;
    bool replacedUnkept = false;
    if (!swapped && m_newOnly) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return FailErrno(errno);
        // Without a rename that refuses a name taken, a second name does, which no file may
        // have; the temporary one goes then.
        if (!Names(temp, m_fd) || !Holds(m_fd, digest))
            return Fail(Changed());
        if (::link(temp.constData(), target.constData()) != 0)
            return FailErrno(errno);
        ::unlink(temp.constData());
    } else if (!swapped) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EEXIST)
            return FailErrno(errno);
        // Where the names cannot be swapped (or a file took the name meanwhile), the old file
        // keeps a second name beside until the new one is found under its own, and the new
        // one is checked once more just before the plain rename. A file system without second
        // names (as on a memory stick) has the plain rename alone, atomic still: there the old
        // file cannot come back once it is done.
        aside = temp + '~';
        if (::link(target.constData(), aside.constData()) != 0) {
            replacedUnkept = errno != ENOENT;
            aside.clear();
        }
        const auto dropAside = [&] {
            if (!aside.isEmpty())
                ::unlink(aside.constData());
        };
        if (!Names(temp, m_fd) || !Holds(m_fd, digest)) {
            dropAside();
            return Fail(Changed());
        }
        if (::rename(temp.constData(), target.constData()) != 0) {
            const int cause = errno;
            dropAside();
            return FailErrno(cause);
        }
    }
    const bool oldUnderTemp = swapped && earlier;
    if (!oldUnderTemp)
        m_temp.clear(); // the temporary name is no longer this file's
    CallHook(Stage::Renamed, m_target);
    if (Names(target, m_fd) && Holds(m_fd, digest)) {
        m_committed = true;
        if (oldUnderTemp)
            DropOld(temp);
        if (!aside.isEmpty())
            DropOld(aside);
        HeldFile::SyncFolderOf(m_target);
        return true;
    }
    if (oldUnderTemp) {
        // The old file takes its name back; the one found changed goes with the temporary name.
        if (RenameAs(target, temp, RENAME_EXCHANGE)) {
            HeldFile::SyncFolderOf(m_target);
            return Fail(Changed());
        }
        m_committed = true; // the old file stays under the temporary name, not removed
        return Fail(Changed() + KeptIn(m_temp));
    }
    if (!aside.isEmpty()) {
        if (::rename(aside.constData(), target.constData()) == 0) {
            HeldFile::SyncFolderOf(m_target);
            return Fail(Changed());
        }
        return Fail(Changed() + KeptIn(QFile::decodeName(aside)));
    }
    if (!replacedUnkept && Names(target, m_fd))
        ::unlink(target.constData()); // what this write put under a name that had no file
    return Fail(Changed());
}

/*
 * Works on a file through an open POSIX descriptor: streams its bytes, compares device and inode
 * to tell whether a path still leads to it, and flushes a folder's entries after a rename. The
 * functions share no state, and a descriptor passed in stays open and belongs to the caller.
 */
#include "HeldFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HeldFile
{
bool ReadAll(int fd, const std::function<void(const char *data, qsizetype size)> &take)
{
    QByteArray buf(1 << 20, Qt::Uninitialized);
    // pread takes its own offset, so the descriptor's file position is neither used nor moved.
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf.data(), size_t(buf.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // Zero bytes means end of file, so an empty file succeeds without one call of take.
        if (n == 0)
            return true;
        // The buffer is reused for the next piece: take must use or copy the data before it
        // returns.
        take(buf.constData(), n);
        at += n;
    }
}

bool Names(const QString &path, int fd)
{
    struct stat byName, held;
    // Inode numbers repeat between file systems, so the device must match as well.
    return ::lstat(QFile::encodeName(path).constData(), &byName) == 0 && ::fstat(fd, &held) == 0 &&
           byName.st_dev == held.st_dev && byName.st_ino == held.st_ino;
}

void SyncFolderOf(const QString &file)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened or synced is not reported to the caller.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
} // namespace HeldFile

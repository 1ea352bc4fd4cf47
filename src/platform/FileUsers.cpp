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
} // namespace

QString FileUsers::UsersFile(const QString &databaseFile)
{
    const QFileInfo fi(databaseFile);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral("-users");
}

FileUsers::Result FileUsers::Take(const QString &databaseFile, bool exclusive)
{
    Release();
    const QString path = UsersFile(databaseFile);
    const QByteArray native = QFile::encodeName(path);
    // The last user removes the file: one locked just before that is no longer the file of
    // that name, and the lock is taken again on the file that is there.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return Unavailable;
        if (!lockByte(fd, exclusive ? F_WRLCK : F_RDLCK)) {
            const int why = errno;
            ::close(fd);
            return why == EAGAIN || why == EACCES ? Busy : Unavailable;
        }
        struct stat held = {}, named = {};
        if (fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = path;
            return Held;
        }
        ::close(fd);
    }
    return Unavailable;
}

void FileUsers::Release()
{
    if (m_fd < 0)
        return;
    // Whoever can hold it alone is the last one: the file goes with it.
    if (lockByte(m_fd, F_WRLCK))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

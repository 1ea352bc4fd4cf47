#include "BackupProof.h"

#include "BackupCheck.h"
#include "Gzip.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A backup's temporary file is proven and renamed through one descriptor opened after its
// writer closed it. Another process may still write, cut or replace the file at any moment, and
// no lock keeps it from that; what can be made sure is that the name ends up on the file that
// was proven, holding the bytes the writer wrote. So the proof reads the file through the
// descriptor (the writer's size and CRC-32 of the bytes it wrote against what is read), and
// after the rename the name is checked to be the same file (device and inode) and the file read
// once more through the descriptor, its bytes against the writer's: a change made at any time
// up to that check is caught. The rename swaps the two names (RENAME_EXCHANGE), so that a file
// found changed goes back out and the earlier backup, kept under the temporary name meanwhile,
// back in. Reading the packed bytes again costs a fraction of the proof's inflating them; a
// comparison of size and time stamps alone would miss a change within the time stamp's tick.

namespace BackupProof
{
namespace
{
std::mutex g_hookLock;
std::function<void(Stage, const QString &)> g_hook;

void hook(Stage stage, const QString &part)
{
    const std::lock_guard<std::mutex> lock(g_hookLock);
    if (g_hook)
        g_hook(stage, part);
}

QString owner() { return QStringLiteral("mdlSystem"); }

QString systemCause(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What a read-back that refuses the file says.
QString refused(const QString &why)
{
    return QStringLiteral("备份写完后读回检查时，它的恢复不能接受，所以没有备份：") + why;
}

// What is said of a file that changed after it was written.
QString changed(const QString &part)
{
    WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), part, QStringLiteral("the file changed after it was written"));
    return refused(BackupCheck::Incomplete() + QStringLiteral("文件【%1】写完后被改动过").arg(part));
}

// The bytes of a file as the proof reads them, through a descriptor it does not own: their
// number and CRC-32, counted as they are read.
class Tally : public QIODevice
{
  public:
    Tally(int fd, qint64 size, const QString &part) : m_fd(fd), m_size(size), m_part(part) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 size() const override { return m_size; }
    // Reads what is left, so that every byte of the file is counted.
    bool Drain()
    {
        char buf[64 * 1024];
        qint64 n;
        while ((n = read(buf, sizeof buf)) > 0) {
        }
        return n == 0;
    }
    qint64 Read() const { return m_read; }
    quint32 Crc() const { return m_crc; }

  protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, data, size_t(maxSize));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                setErrorString(systemCause(errno));
                return -1;
            }
            m_read += n;
            m_crc = Gzip::Crc32(m_crc, data, n);
            if (!m_half && m_read >= m_size / 2) {
                m_half = true;
                hook(Stage::Reading, m_part);
            }
            return n;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    int m_fd;
    qint64 m_size;
    QString m_part;
    bool m_half = false;
    qint64 m_read = 0;
    quint32 m_crc = 0;
};

// Whether the file of fd holds now what the writer wrote: its size and the CRC-32 of its bytes.
bool holdsWritten(int fd, const BackupFile::Written &written)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size != written.size)
        return false;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    quint32 crc = 0;
    qint64 at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf.data(), size_t(buf.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        crc = Gzip::Crc32(crc, buf.constData(), n);
        at += n;
    }
    return at == written.size && crc == written.crc;
}

// Whether path names the file of fd.
bool names(const QString &path, int fd)
{
    struct stat byName, held;
    return ::stat(QFile::encodeName(path).constData(), &byName) == 0 && ::fstat(fd, &held) == 0 &&
           byName.st_dev == held.st_dev && byName.st_ino == held.st_ino;
}

// Swaps the names of two files, or gives a file a name no file has; false with errno set.
bool renameAs(const QString &from, const QString &to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(), flags) == 0;
}

// The folder's entry of a renamed file reaches the disk.
void syncFolder(const QString &file)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

void SetHook(std::function<void(Stage, const QString &part)> hook)
{
    const std::lock_guard<std::mutex> lock(g_hookLock);
    g_hook = std::move(hook);
}

QString Complete(const QString &part, const QString &target, DbAdo &db, const BackupFile::Written &written)
{
    const auto drop = [&](const QString &why) {
        QFile::remove(part);
        return why;
    };
    SetOwnerOnly(part); // a backup holds the operators' password hashes and the books
    const Descriptor file{::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return drop(QStringLiteral("不能读取写好的备份文件【%1】：%2").arg(part, systemCause(errno)));
    // What is proven is what stays on the disk.
    if (::fsync(file.fd) != 0)
        return drop(QStringLiteral("不能写入文件【%1】：%2").arg(part, systemCause(errno)));
    struct stat held;
    if (::fstat(file.fd, &held) != 0)
        return drop(QStringLiteral("不能读取写好的备份文件【%1】：%2").arg(part, systemCause(errno)));
    if (held.st_size != written.size)
        return drop(changed(part));
    Tally tally(file.fd, held.st_size, part);
    const QString why = BackupFile::Prove(tally, db, &written);
    if (!why.isEmpty()) {
        WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), part, why);
        return drop(refused(why));
    }
    if (!tally.Drain() || tally.Read() != written.size || tally.Crc() != written.crc)
        return drop(changed(part));
    hook(Stage::Proven, part);

    if (!names(part, file.fd))
        return drop(changed(part));
    // The earlier backup is swapped out, not overwritten: it comes back if the file that took
    // its name is not the one proven.
    const bool earlier = QFileInfo(target).isFile();
    bool swapped = renameAs(part, target, earlier ? RENAME_EXCHANGE : RENAME_NOREPLACE);
    if (!swapped && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EEXIST)) {
        // A file system that cannot swap names (or a file that took the name meanwhile): the
        // file is checked once more just before a plain rename.
        if (!names(part, file.fd) || !holdsWritten(file.fd, written))
            return drop(changed(part));
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
            return drop(QStringLiteral("不能写入文件【%1】：%2").arg(target, systemCause(errno)));
        swapped = false;
    } else if (!swapped) {
        return drop(QStringLiteral("不能写入文件【%1】：%2").arg(target, systemCause(errno)));
    } else {
        swapped = earlier;
    }
    if (!names(target, file.fd) || !holdsWritten(file.fd, written)) {
        if (swapped && !renameAs(target, part, RENAME_EXCHANGE)) {
            // The earlier backup stays under the temporary name, for whoever mends it.
            WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), target,
                        QStringLiteral("the earlier backup could not be put back: ") + systemCause(errno));
            return changed(part);
        }
        // What came under the name from the temporary one (which only this backup writes, under
        // its lock) goes.
        if (!swapped)
            QFile::remove(target);
        return drop(changed(part));
    }
    if (swapped)
        QFile::remove(part); // the earlier backup, under the temporary name since the swap
    syncFolder(target);
    return QString();
}
} // namespace BackupProof

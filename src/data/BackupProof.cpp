#include "BackupProof.h"

#include "BackupCheck.h"
#include "Gzip.h"
#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <atomic>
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

// Where the earlier backup is, said after a failure once the names were touched.
QString keptIn(const QString &kept)
{
    return kept.isEmpty() ? QString() : QStringLiteral("；之前的备份仍在文件【%1】中").arg(kept);
}

// What is said of a file that changed after it was written; kept: the file that holds the
// earlier backup, if there is one.
QString changed(const QString &part, const QString &kept = QString())
{
    WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), part, QStringLiteral("the file changed after it was written"));
    return refused(BackupCheck::Incomplete() + QStringLiteral("文件【%1】写完后被改动过").arg(part)) + keptIn(kept);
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

std::atomic<bool> g_cannotSwap{false};

// Swaps the names of two files, or gives a file a name no file has; false with errno set.
bool renameAs(const QString &from, const QString &to, unsigned flags)
{
    if (g_cannotSwap && (flags & RENAME_EXCHANGE)) {
        errno = EINVAL;
        return false;
    }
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

// Where the names cannot be swapped (or a file took the name meanwhile): the file is checked
// once more just before a plain rename, and an earlier backup keeps a name of its own beside
// (AsideName: linked there, or moved where links are not had) until the new file is proven
// under the name it takes; it gets its name back otherwise.
QString completeUnswapped(const QString &part, const QString &target, int fd, const BackupFile::Written &written)
{
    const auto drop = [&](const QString &why) {
        QFile::remove(part);
        return why;
    };
    const QString aside = AsideName(target);
    const QByteArray partName = QFile::encodeName(part), targetName = QFile::encodeName(target),
                     asideName = QFile::encodeName(aside);
    struct stat st;
    const bool earlier = ::lstat(targetName.constData(), &st) == 0;
    if (!names(part, fd) || !holdsWritten(fd, written))
        return drop(changed(part, earlier ? target : QString()));
    bool moved = false;
    if (earlier && ::link(targetName.constData(), asideName.constData()) != 0) {
        if (errno == EEXIST || std::rename(targetName.constData(), asideName.constData()) != 0)
            return drop(QStringLiteral("不能写入文件【%1】：%2").arg(aside, systemCause(errno)) + keptIn(target));
        moved = true;
    }
    const auto putBack = [&] { return std::rename(asideName.constData(), targetName.constData()) == 0; };
    if (std::rename(partName.constData(), targetName.constData()) != 0) {
        const QString why = QStringLiteral("不能写入文件【%1】：%2").arg(target, systemCause(errno));
        if (earlier && !moved) {
            ::unlink(asideName.constData()); // the name never left the earlier backup
            return drop(why + keptIn(target));
        }
        return drop(why + keptIn(!earlier ? QString() : putBack() ? target : aside)); // moved aside
    }
    hook(Stage::Renamed, target);
    if (names(target, fd) && holdsWritten(fd, written)) {
        if (earlier)
            ::unlink(asideName.constData());
        syncFolder(target);
        return QString();
    }
    if (!earlier) {
        QFile::remove(target); // what came under the name from the temporary one goes
        return changed(part);
    }
    // The earlier backup takes its name back from the file found changed.
    if (putBack()) {
        syncFolder(target);
        return changed(part, target);
    }
    WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), target,
                QStringLiteral("the earlier backup could not be put back: ") + systemCause(errno));
    return changed(part, aside);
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

void SetCannotSwap(bool cannot) { g_cannotSwap = cannot; }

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
    const bool swapped = renameAs(part, target, earlier ? RENAME_EXCHANGE : RENAME_NOREPLACE);
    if (!swapped && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EEXIST))
        return completeUnswapped(part, target, file.fd, written);
    if (!swapped)
        return drop(QStringLiteral("不能写入文件【%1】：%2").arg(target, systemCause(errno)));
    hook(Stage::Renamed, target);
    if (!names(target, file.fd) || !holdsWritten(file.fd, written)) {
        if (!earlier) {
            // What came under the name from the temporary one (which only this backup
            // writes, under its lock) goes.
            QFile::remove(target);
            return drop(changed(part));
        }
        if (renameAs(target, part, RENAME_EXCHANGE))
            return drop(changed(part, target));
        // The earlier backup, under the temporary name since the swap, gets a name the
        // clearing of leftovers puts back rather than removes.
        const int cause = errno;
        const QString kept = std::rename(QFile::encodeName(part).constData(), QFile::encodeName(AsideName(target)).constData()) == 0
                                 ? AsideName(target)
                                 : part;
        WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), target,
                    QStringLiteral("the earlier backup could not be put back: ") + systemCause(cause));
        return changed(part, kept);
    }
    if (earlier)
        QFile::remove(part); // the earlier backup, under the temporary name since the swap
    syncFolder(target);
    return QString();
}

QString AsideName(const QString &target)
{
    const QFileInfo fi(target);
    return fi.dir().filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".earlier"));
}

bool PutBackAside(const QString &target)
{
    const QString aside = AsideName(target);
    const QByteArray asideName = QFile::encodeName(aside), targetName = QFile::encodeName(target);
    struct stat kept, named;
    if (::lstat(asideName.constData(), &kept) != 0)
        return errno == ENOENT;
    // Linked, not yet replaced: the backup still has its own name.
    if (::lstat(targetName.constData(), &named) == 0 && named.st_dev == kept.st_dev && named.st_ino == kept.st_ino) {
        const bool removed = ::unlink(asideName.constData()) == 0;
        WriteErrLog(owner(), QStringLiteral("ClearBackupLeftovers"), aside,
                    removed ? QStringLiteral("已删除中断的备份留下的文件") : QStringLiteral("不能删除中断的备份留下的文件"));
        return removed;
    }
    // Whatever holds the name now was never proven under it: the backup kept aside is the
    // last good one.
    const bool back = std::rename(asideName.constData(), targetName.constData()) == 0;
    WriteErrLog(owner(), QStringLiteral("ClearBackupLeftovers"), target,
                back ? QStringLiteral("中断的备份之前的备份已放回原名")
                     : QStringLiteral("中断的备份之前的备份仍在文件【%1】中：%2").arg(aside, systemCause(errno)));
    if (back)
        syncFolder(target);
    return back;
}
} // namespace BackupProof

#include "TempWorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <unistd.h>

namespace
{
QString lockName(const QString &folder) { return folder + QStringLiteral("/.lock"); }

// This user's folders in the temporary folder whose names match pattern, none a link.
QFileInfoList ownFolders(const QString &pattern)
{
    QFileInfoList out;
    for (const QFileInfo &fi : QDir(QDir::tempPath()).entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!fi.isSymLink() && fi.ownerId() == ::getuid())
            out << fi;
    return out;
}

bool hourOld(const QFileInfo &fi) { return fi.lastModified().toUTC().secsTo(QDateTime::currentDateTimeUtc()) >= 3600; }
} // namespace

TempWorkFolder::TempWorkFolder(const QString &prefix)
    : m_dir(QDir(QDir::tempPath()).filePath(prefix + QStringLiteral("XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    m_lock = std::make_unique<QLockFile>(lockName(m_dir.path()));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

QString TempWorkFolder::problem() const
{
    if (!m_dir.isValid())
        return QStringLiteral("不能建立临时文件夹：") + m_dir.errorString();
    const QString temp = QDir::toNativeSeparators(QDir::tempPath());
    // A temporary disk filled to its last byte takes the folder but not its lock.
    const QStorageInfo disk(m_dir.path());
    if (disk.isValid() && disk.bytesAvailable() < 64 * 1024)
        return QStringLiteral("临时文件夹【%1】的磁盘空间不足，不能写入临时文件").arg(temp);
    return QStringLiteral("不能在临时文件夹【%1】建立锁文件").arg(temp);
}

QList<TempWorkFolder::Cleared> TempWorkFolder::ClearKilled(const QString &prefix)
{
    QList<Cleared> cleared;
    for (const QFileInfo &fi : ownFolders(prefix + QLatin1Char('*'))) {
        const QString folder = fi.absoluteFilePath();
        if (!QFileInfo::exists(lockName(folder)) && !hourOld(fi))
            continue;
        QLockFile lock(lockName(folder));
        lock.setStaleLockTime(0); // a live run keeps its folder however long it takes
        if (!lock.tryLock(0))
            continue;
        // Everything but the lock goes while it is held; the lock goes with the unlock.
        bool removed = true;
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (entry.fileName() != QLatin1String(".lock"))
                removed = (entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                               : QFile::remove(entry.absoluteFilePath()))
                          && removed;
        lock.unlock();
        cleared.append({folder, removed && QDir().rmdir(folder)});
    }
    return cleared;
}

QList<TempWorkFolder::Cleared> TempWorkFolder::ClearEmptyOf(const QString &name)
{
    QList<Cleared> cleared;
    if (name.isEmpty())
        return cleared;
    static const QRegularExpression random(QStringLiteral("^[A-Za-z0-9]{6}$"));
    for (const QFileInfo &fi : ownFolders(name + QStringLiteral("-??????"))) {
        if (!random.match(fi.fileName().mid(name.size() + 1)).hasMatch() || !hourOld(fi)
            || !QDir(fi.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            continue;
        // Only an empty folder goes: one filled meanwhile stays.
        cleared.append({fi.absoluteFilePath(), QDir().rmdir(fi.absoluteFilePath())});
    }
    return cleared;
}

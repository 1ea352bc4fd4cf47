// The lock of restores of a set on the server, the turns of openings that clear what a killed
// restore of it left there, and restores' folders in the temporary folder.
#include "BackRestorePrivate.h"

#include "DbAdo.h"
#include "mdlFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStorageInfo>

#include <unistd.h>

namespace BackRestore
{
namespace
{
// Restores of one database hold a lock of the server while they run, on the maintenance
// database's connection (a lock of the session: a killed restore's goes with it). Whatever
// finds a restore's scratch databases leaves them alone while their restore holds it.
const char kRestoreLock[] = "SELECT pg_try_advisory_lock(7301, hashtext(?))";

const char kWorkPrefix[] = "spadesk-restore-";

QString workLockName(const QString &folder) { return folder + QStringLiteral("/.lock"); }

QString workTemplate()
{
    clearKilledWorkFolders();
    return QDir(QDir::tempPath()).filePath(QString::fromLatin1(kWorkPrefix) + QStringLiteral("XXXXXX"));
}
} // namespace

// A folder with no lock yet is one being made, unless it is an hour old.
void clearKilledWorkFolders()
{
    const QDir temp(QDir::tempPath());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &fi : temp.entryInfoList({QString::fromLatin1(kWorkPrefix) + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (fi.isSymLink() || fi.ownerId() != ::getuid())
            continue;
        const QString folder = fi.absoluteFilePath();
        if (!QFileInfo::exists(workLockName(folder)) && fi.lastModified().toUTC().secsTo(now) < 3600)
            continue;
        QLockFile lock(workLockName(folder));
        lock.setStaleLockTime(0); // a live restore keeps its folder however long it takes
        if (!lock.tryLock(0))
            continue;
        const bool removed = QDir(folder).removeRecursively();
        WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), folder,
                    removed ? QStringLiteral("已删除中断的恢复留下的临时文件夹")
                            : QStringLiteral("中断的恢复留下的临时文件夹没有删除"));
    }
}

WorkFolder::WorkFolder() : m_dir(workTemplate())
{
    if (!m_dir.isValid())
        return;
    m_lock = std::make_unique<QLockFile>(workLockName(m_dir.path()));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

QString WorkFolder::problem() const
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

bool tryRestoreLock(DbAdo &admin, const QString &name)
{
    QVariantList row;
    return rawExec(admin, QString::fromLatin1(kRestoreLock), {name}, &row).isEmpty() && row.value(0).toBool();
}

// Another workstation's opening may be clearing the same leftovers at this moment, holding the
// lock while it drops them: this one waits for the lock for as long as a drop is under way (the
// server's lock of the database shows it), or a few seconds for one about to start. One a
// session is connected to is being loaded by its restore, which holds the lock as long as that
// takes: it is not waited for.
ClearTurn turnToClear(DbAdo &admin, const QString &name, const QStringList &dbs)
{
    const QDeadlineTimer deadline(5000);
    ClearTurn turn = ClearTurn::Running;
    while (true) {
        if (tryRestoreLock(admin, name)) {
            turn = ClearTurn::Mine;
            break;
        }
        QSqlQuery q(admin.Database());
        q.prepare(QStringLiteral(
            "WITH d AS (SELECT oid, datname FROM pg_database WHERE datname = ANY (string_to_array(?, ','))) "
            "SELECT (SELECT count(*) FROM d), "
            "(SELECT count(*) FROM pg_stat_activity a JOIN d ON a.datid = d.oid), "
            "(SELECT count(*) FROM pg_locks l JOIN d ON l.locktype = 'object' AND l.database = 0 "
            "AND l.classid = 'pg_database'::regclass AND l.objid = d.oid AND l.mode = 'AccessExclusiveLock')"));
        q.addBindValue(dbs.join(QLatin1Char(',')));
        if (!q.exec() || !q.next())
            break;
        const bool dropping = q.value(2).toInt() > 0;
        if (q.value(0).toInt() == 0) {
            turn = ClearTurn::ClearedByOther;
            break;
        }
        if (!dropping && (q.value(1).toInt() > 0 || deadline.hasExpired()))
            break;
        // Waits in the server's queue of the lock, a second at a time.
        if (rawExec(admin, QStringLiteral("SELECT set_config('lock_timeout', '1000', false)")).isEmpty()
            && rawExec(admin, QStringLiteral("SELECT pg_advisory_lock(7301, hashtext(?))"), {name}).isEmpty())
            turn = ClearTurn::Mine;
        rawExec(admin, QStringLiteral("SELECT set_config('lock_timeout', '0', false)"));
        if (turn == ClearTurn::Mine)
            break;
    }
    return turn;
}

void logClearedByOther(const QString &proc, const QString &db)
{
    WriteErrLog(owner(), proc, db, QStringLiteral("中断的恢复留下的数据库已由另一工作站清除"));
}
} // namespace BackRestore

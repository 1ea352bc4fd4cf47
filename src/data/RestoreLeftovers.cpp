// The lock of restores of a set on the server, the turns of openings that clear what a killed
// restore of it left there, and the folders of restores and upgrades in the temporary folder.
#include "BackRestorePrivate.h"

#include "DbAdo.h"
#include "SchemaUpgrade.h"
#include "mdlFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace BackRestore
{
namespace
{
// Restores of one database hold a lock of the server while they run, on the maintenance
// database's connection (a lock of the session: a killed restore's goes with it). Whatever
// finds a restore's scratch databases leaves them alone while their restore holds it.
const char kRestoreLock[] = "SELECT pg_try_advisory_lock(7301, hashtext(?))";

const char kWorkPrefix[] = "spadesk-restore-";

QString clearedWorkPrefix()
{
    clearKilledWorkFolders();
    return QString::fromLatin1(kWorkPrefix);
}

void logCleared(const QList<TempWorkFolder::Cleared> &cleared, const QString &removed, const QString &kept)
{
    for (const TempWorkFolder::Cleared &c : cleared)
        WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), c.folder, c.removed ? removed : kept);
}
} // namespace

void clearKilledWorkFolders()
{
    logCleared(TempWorkFolder::ClearKilled(QString::fromLatin1(kWorkPrefix)),
               QStringLiteral("已删除中断的恢复留下的临时文件夹"), QStringLiteral("中断的恢复留下的临时文件夹没有删除"));
    logCleared(TempWorkFolder::ClearKilled(QString::fromLatin1(SchemaUpgrade::kWorkPrefix)),
               QStringLiteral("已删除中断的升级留下的临时文件夹"), QStringLiteral("中断的升级留下的临时文件夹没有删除"));
    // Earlier versions' upgrades made their folder under the program's own name, empty unless
    // the reference was built there.
    logCleared(TempWorkFolder::ClearEmptyOf(QCoreApplication::applicationName()),
               QStringLiteral("已删除中断的升级留下的临时文件夹"), QStringLiteral("中断的升级留下的临时文件夹没有删除"));
}

WorkFolder::WorkFolder() : TempWorkFolder(clearedWorkPrefix()) {}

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

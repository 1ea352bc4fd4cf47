#pragma once
// What the backup benchmarks share (bench_backup, bench_upgrade): the set they back up, about
// 1,000,000 stock movement lines and 100,000 members, and the floor of a backup: the engine's
// own backup plus the engine's own whole read of what it wrote. On a local file a copy by
// VACUUM INTO and a PRAGMA quick_check of the copy; on the server a pg_dump custom archive and
// pg_restore of it to /dev/null.

#include "BenchSupport.h"
#include "mdlBackRestore.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>

namespace BackupBench
{
constexpr int kMovements = 1000000;
constexpr int kMembers = 100000;

inline bool MakeData(DbAdo &db)
{
    const QString series = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    const bool server = db.DbKind() == DbAdo::KindServer;
    const QString birthday = server ? QStringLiteral("timestamp '1960-01-01' + (g % 15000) * interval '1 day'")
                                    : QStringLiteral("datetime('1960-01-01', '+' || (g % 15000) || ' days')");
    return Bench::Exec(db, series.arg(kMovements) +
                               QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                                              "SELECT g, 'B' || (g / 10), '总仓', 'G' || (g % 5000), (g % 7) + 1, "
                                              "CASE WHEN g % 7 = 3 THEN -1 ELSE 1 END, 0 FROM s")) &&
           Bench::Exec(db, series.arg(kMembers) +
                               QStringLiteral("INSERT INTO Member (ID, GroupID, Code, Name, SName, Birthday) "
                                              "SELECT g, g % 20, 'M' || g, '会员' || g, 'hy' || g, %1 FROM s")
                                   .arg(birthday)) &&
           Bench::Exec(db, QStringLiteral("ANALYZE"));
}

// Runs a tool of the server's own (as the program finds it, not a version-choosing wrapper on
// the path) to its end; false when it failed.
inline bool RunPgTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("SPADESK_PG_PASSWORD"));
    p.setProcessEnvironment(env);
    p.start(PgToolPath(tool), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The floor: the engine's backup of db's set to file, then its whole read of it.
inline bool FloorBackup(DbAdo &db, const QString &file)
{
    QFile::remove(file);
    QSqlQuery q(db.Database());
    if (db.DbKind() != DbAdo::KindServer) {
        // The engine's own copy, as the program makes it (a statement's VACUUM INTO is refused).
        if (!db.CopyLocalFile(file))
            return false;
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor-copy"));
        bool ok = false;
        {
            copy.setDatabaseName(file);
            copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QSqlQuery check(copy);
            ok = copy.open() && check.exec(QStringLiteral("PRAGMA quick_check")) && check.next() &&
                 check.value(0).toString() == QLatin1String("ok");
            copy.close();
        }
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("floor-copy"));
        return ok;
    }
    if (!q.exec(QStringLiteral("SELECT current_database()")) || !q.next())
        return false;
    return RunPgTool(QStringLiteral("pg_dump"),
                     {QStringLiteral("-w"), QStringLiteral("-Fc"), QStringLiteral("-f"), file, QStringLiteral("-h"),
                      qEnvironmentVariable("SPADESK_PG_HOST"), QStringLiteral("-p"),
                      qEnvironmentVariable("SPADESK_PG_PORT", QStringLiteral("5432")), QStringLiteral("-U"),
                      qEnvironmentVariable("SPADESK_PG_USER"), QStringLiteral("-d"), q.value(0).toString()}) &&
           RunPgTool(QStringLiteral("pg_restore"), {QStringLiteral("-f"), QStringLiteral("/dev/null"), file});
}
} // namespace BackupBench

// Opening an account set that an earlier version made (UpgradeAccountSet: the backup before
// the upgrade, then the upgrade: tables, columns and indexes checked, every view made again,
// the shipped rows compared) over 1,000,000 stock movement lines, against its floor, the
// previous release's way: the backup made by the engine's own tool (a copy of the file by
// VACUUM INTO, a pg_dump custom archive of the server's database) and every view of the set
// made again from its stored text. The upgrade compares with the database the sources build,
// which the installation built beside its sources (Data/db/reference), as an installed
// program finds it. Each round the set is marked as made by an earlier version and the
// backup of the round before is removed, outside the timing. On the local file and, when
// SPADESK_PG_HOST is set, on the PostgreSQL server.
//
// Goals: the time no more than the floor's, the backup (compressed) at most 1.5 times the
// size of the floor's. The backup is most of either time. The file's backup is its pages,
// compressed; the server's asks for the large table without the columns its statistics say
// hold one value throughout (most of the table's, as in a real set: NULLs and zeros), which is
// most of what the server's COPY spends its time on in pg_dump.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "RunValues.h"
#include "SchemaCatchUp.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace
{
constexpr int kMovements = 1000000;

std::unique_ptr<TestDb> g_db[2];
std::unique_ptr<QTemporaryDir> g_backups;
// The size of the last backup of each engine: the program's and its floor's.
qint64 g_size[2][2] = {};

// The size of the backup of the round in the backup folder (the floor's, or the program's).
qint64 backupSize(bool floor)
{
    qint64 size = 0;
    for (const QFileInfo &f : QDir(g_backups->path()).entryInfoList(QDir::Files))
        if ((f.fileName() == QLatin1String("floor.bak")) == floor)
            size += f.size();
    return size;
}

bool makeData(DbAdo &db)
{
    const QString series = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    return Bench::Exec(db, series.arg(kMovements) +
                               QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                                              "SELECT g, 'B' || (g / 10), '总仓', 'G' || (g % 5000), (g % 7) + 1, "
                                              "CASE WHEN g % 7 = 3 THEN -1 ELSE 1 END, 0 FROM s")) &&
           Bench::Exec(db, QStringLiteral("ANALYZE"));
}

// As if an earlier version had last opened the set; no backup of an earlier round is left.
bool makeEarlier(DbAdo &db)
{
    QDir dir(g_backups->path());
    for (const QString &f : dir.entryList(QDir::Files))
        dir.remove(f);
    return Bench::MarkEarlier(db);
}

void upgradeRun(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        const bool marked = makeEarlier(*db);
        state.ResumeTiming();
        QString notice;
        if (!marked || UpgradeAccountSet(*db, &notice) != AccountUpgrade::Upgraded) {
            state.SkipWithError(qPrintable(notice));
            return;
        }
    }
    g_size[kind][0] = backupSize(false);
}

// The views of the set as stored: name and the statement that makes it.
QList<std::pair<QString, QString>> storedViews(DbAdo &db)
{
    QList<std::pair<QString, QString>> out;
    QSqlQuery q(db.Database());
    const bool server = db.DbKind() == DbAdo::KindServer;
    q.exec(server ? QStringLiteral("SELECT viewname, definition FROM pg_views WHERE schemaname = 'public'")
                  : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
    while (q.next())
        out.append({q.value(0).toString(), server ? QStringLiteral("CREATE OR REPLACE VIEW ") + q.value(0).toString() +
                                                        QStringLiteral(" AS ") + q.value(1).toString()
                                                  : q.value(1).toString()});
    return out;
}

bool backupDirect(DbAdo &db, const QString &file)
{
    QSqlQuery q(db.Database());
    if (db.DbKind() != DbAdo::KindServer)
        return q.exec(QStringLiteral("VACUUM INTO '%1'").arg(file));
    if (!q.exec(QStringLiteral("SELECT current_database()")) || !q.next())
        return false;
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("SPADESK_PG_PASSWORD"));
    dump.setProcessEnvironment(env);
    // The server's own pg_dump, as the program finds it (not a version-choosing wrapper on the
    // path, which would add a start of its own to the floor alone).
    dump.start(PgToolPath(QStringLiteral("pg_dump")),
               {QStringLiteral("-w"), QStringLiteral("-Fc"), QStringLiteral("-f"), file, QStringLiteral("-h"), qEnvironmentVariable("SPADESK_PG_HOST"),
                QStringLiteral("-p"), qEnvironmentVariable("SPADESK_PG_PORT", QStringLiteral("5432")), QStringLiteral("-U"),
                qEnvironmentVariable("SPADESK_PG_USER"), QStringLiteral("-d"), q.value(0).toString()});
    return dump.waitForFinished(-1) && dump.exitStatus() == QProcess::NormalExit && dump.exitCode() == 0;
}

void floorRun(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    const auto views = storedViews(*db);
    const bool server = kind == TestDb::Server;
    for (auto _ : state) {
        state.PauseTiming();
        const bool marked = makeEarlier(*db);
        state.ResumeTiming();
        bool ok = marked && backupDirect(*db, g_backups->filePath(QStringLiteral("floor.bak")));
        QSqlDatabase qdb = db->Database();
        ok = ok && qdb.transaction();
        if (!server)
            for (const auto &v : views)
                ok = ok && QSqlQuery(qdb).exec(QStringLiteral("DROP VIEW ") + v.first);
        for (const auto &v : views)
            ok = ok && QSqlQuery(qdb).exec(v.second);
        ok = ok && qdb.commit();
        if (!ok) {
            qdb.rollback();
            state.SkipWithError("floor failed");
            return;
        }
    }
    state.counters["views"] = double(views.size());
    g_size[kind][1] = backupSize(true);
}

void BM_Upgrade_Local(benchmark::State &s) { upgradeRun(s, TestDb::Local); }
void BM_Floor_Local(benchmark::State &s) { floorRun(s, TestDb::Local); }
void BM_Upgrade_Server(benchmark::State &s) { upgradeRun(s, TestDb::Server); }
void BM_Floor_Server(benchmark::State &s) { floorRun(s, TestDb::Server); }

BENCHMARK(BM_Upgrade_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Floor_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Upgrade_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Floor_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_backups = std::make_unique<QTemporaryDir>();
    gRun().DftPathBackup = g_backups->path();
    Bench::OpenAccountSets(g_db, makeData);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    // The floor is what the previous release did (its backup a copy of the file, a pg_dump
    // archive on the server): opening is to be no slower, the backup at most half as large
    // again.
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("opening a set that needs an upgrade", engine, QStringLiteral("BM_Upgrade_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Floor_%1").arg(QLatin1String(engine)), 1.0);
    for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
        const char *engine = kind == TestDb::Local ? "Local" : "Server";
        const qint64 ours = g_size[kind][0], floor = g_size[kind][1];
        if (ours > 0 && floor > 0)
            std::printf("backup size %s: %lld bytes / floor %lld bytes\n", engine, static_cast<long long>(ours),
                        static_cast<long long>(floor));
        Bench::MedianReporter::GoalRow("backup size over the previous release's", engine,
                                       ours > 0 && floor > 0 ? double(ours) / double(floor) : -1, 1.5);
    }
    g_db[1].reset();
    g_db[0].reset();
    g_backups.reset();
    return 0;
}

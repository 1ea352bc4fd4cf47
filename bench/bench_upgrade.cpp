// Opening an account set that an earlier version made (UpgradeAccountSet: the backup before
// the upgrade, proven whole, then the upgrade: tables, columns and indexes checked, every view
// made again, the shipped rows compared) over about 1,000,000 stock movement lines and 100,000
// members (BackupBench.h), against its floor: the engine's own backup and its whole read of it
// (VACUUM INTO and a PRAGMA quick_check of the copy; a pg_dump custom archive and pg_restore of
// it to /dev/null), and every view of the set made again from its stored text. The upgrade
// compares with the database the sources build, which the installation built beside its
// sources (Data/db/reference), as an installed program finds it. Each round the set is marked
// as made by an earlier version and the backup of the round before is removed, outside the
// timing. On the local file and, when SPADESK_PG_HOST is set, on the PostgreSQL server.
//
// A backup from the menu of the same set is measured against the same floor without the views.
//
// Goals: each time within 1.3 times its floor's, the backup (compressed) at most 1.5 times the
// size of the floor's engine backup. The backup is most of either time. The file's backup is
// its pages, compressed; the server's asks for the large table without the columns its
// statistics say hold one value throughout (most of the table's, as in a real set: NULLs and
// zeros), which is most of what the server's COPY spends its time on in pg_dump.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BackupBench.h"
#include "RunValues.h"
#include "SchemaCatchUp.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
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
        bool ok = marked && BackupBench::FloorBackup(*db, g_backups->filePath(QStringLiteral("floor.bak")));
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

// A backup from the menu (DBBackupDatabase: the check of every value, the rows written as
// gzip'd COPY text, the written file proven whole before it takes its name), and its floor: the
// engine's backup and its whole read alone.
void backupRun(benchmark::State &state, int kind, bool floor)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QDir dir(g_backups->path());
        for (const QString &f : dir.entryList(QDir::Files))
            dir.remove(f);
        state.ResumeTiming();
        const QString file = g_backups->filePath(QStringLiteral("menu.bak"));
        const QString err = floor ? (BackupBench::FloorBackup(*db, file) ? QString() : QStringLiteral("floor failed"))
                                  : DBBackupDatabase(file, QString(), *db);
        if (!err.isEmpty()) {
            state.SkipWithError(qPrintable(err));
            return;
        }
    }
}

void BM_Upgrade_Local(benchmark::State &s) { upgradeRun(s, TestDb::Local); }
void BM_Floor_Local(benchmark::State &s) { floorRun(s, TestDb::Local); }
void BM_Upgrade_Server(benchmark::State &s) { upgradeRun(s, TestDb::Server); }
void BM_Floor_Server(benchmark::State &s) { floorRun(s, TestDb::Server); }

void BM_Backup_Local(benchmark::State &s) { backupRun(s, TestDb::Local, false); }
void BM_BackupFloor_Local(benchmark::State &s) { backupRun(s, TestDb::Local, true); }
void BM_Backup_Server(benchmark::State &s) { backupRun(s, TestDb::Server, false); }
void BM_BackupFloor_Server(benchmark::State &s) { backupRun(s, TestDb::Server, true); }

BENCHMARK(BM_Upgrade_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Floor_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Upgrade_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Floor_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Backup_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BackupFloor_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Backup_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BackupFloor_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_backups = std::make_unique<QTemporaryDir>();
    gRun().DftPathBackup = g_backups->path();
    Bench::OpenAccountSets(g_db, BackupBench::MakeData);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    // The floor is the engine's own backup and its whole read of it, and the views made
    // again: opening is to take at most 1.3 times as long, the backup at most half as large
    // again as the engine's.
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("opening a set that needs an upgrade", engine, QStringLiteral("BM_Upgrade_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Floor_%1").arg(QLatin1String(engine)), 1.3);
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("a backup from the menu", engine, QStringLiteral("BM_Backup_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_BackupFloor_%1").arg(QLatin1String(engine)), 1.3);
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

// Loading 100,000 rows into a grid (LoadGridBySQL: open the SQL text, then fill one grid
// row per record) against walking the same recordset (OpenRecordset, then every field of
// every row read), on the local file and, when SPADESK_PG_HOST is set, on the PostgreSQL
// server. Prints the ratio of the two (run by run, its median); the goal is at most 1.5.
// Reloading the filled grid (which first drops its 100,000 rows) is measured as well. TZ is
// set as the program sets it.
//
// The floor is the program's own recordset walked as its callers read it, a QVariant made of
// every field: the measure is what filling the grid adds over reading the recordset (what the
// recordset costs over the driver is bench_recordset's measure; a floor of the bare driver
// here would count it twice). The loader reads the held values raw, without a QVariant, and
// a reload writes the texts into the storage the grid already has: a ratio below 1 (seen on
// a quiet machine, 0.8 to 0.9) means the grid's texts cost less than one QVariant per field.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "DbSchema.h"
#include "FlexGrid.h"
#include "TestDb.h"
#include "mdlGridLoad.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kRows = 100000;
const QString kSql = QStringLiteral("Select * From GridBenchRows Order By ID");
const QStringList kKeys = {"ID", "Code", "Name", "Qty", "Price", "Memo"};

std::unique_ptr<TestDb> g_db[2];

bool makeRows(DbAdo &db)
{
    const auto engine = db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    QStringList statements = DbSchema::MapStatement(
        QStringLiteral("CREATE TABLE GridBenchRows (ID INT PRIMARY KEY, Code TEXT(20), Name TEXT(50), Qty INT, "
                       "Price DOUBLE, Memo MEMO)"),
        engine);
    // One series syntax both engines know.
    statements << QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                 "INSERT INTO GridBenchRows SELECT g, 'C' || g, '场所名称 ' || g, g % 97, "
                                 "(g % 1000) / 4.0, CASE WHEN g % 3 = 0 THEN NULL ELSE 'memo ' || g END FROM s")
                      .arg(kRows);
    for (const QString &sql : statements) {
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

void layOut(FlexGrid &grid)
{
    grid.SetCols(int(kKeys.size()) + 1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    for (int i = 0; i < kKeys.size(); ++i) {
        grid.SetColKey(i + 1, kKeys.at(i));
        grid.SetColDataType(i + 1, i == 3 ? FlexGrid::dtLong : i == 4 ? FlexGrid::dtDouble : FlexGrid::dtString);
    }
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return g_db[kind]->Db().get();
}

void walk(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        const qint64 n = Bench::WalkRecordset(*db, kSql);
        if (n < 0) {
            state.SkipWithError("OpenRecordset failed");
            return;
        }
        if (n != kRows)
            state.SkipWithError("wrong row count");
    }
}

bool loaded(const FlexGrid &grid)
{
    return grid.Rows() == kRows + 1 && grid.TextMatrix(kRows, 2) == QStringLiteral("C%1").arg(kRows);
}

// Into a freshly laid-out grid; the grid of the previous round is dropped outside the timing.
void load(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<FlexGrid>();
        layOut(*grid);
        state.ResumeTiming();
        LoadGridBySQL(*grid, *db, kSql);
        state.PauseTiming();
        const bool ok = loaded(*grid);
        grid.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong grid");
            return;
        }
    }
}

// Into the same grid again: the clear flag drops the 100,000 rows loaded before.
void reload(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    FlexGrid grid;
    layOut(grid);
    for (auto _ : state) {
        LoadGridBySQL(grid, *db, kSql);
        if (!loaded(grid)) {
            state.SkipWithError("wrong grid");
            return;
        }
    }
}

void BM_WalkRecordset_Local(benchmark::State &s) { walk(s, TestDb::Local); }
void BM_LoadGridBySQL_Local(benchmark::State &s) { load(s, TestDb::Local); }
void BM_ReloadGridBySQL_Local(benchmark::State &s) { reload(s, TestDb::Local); }
void BM_WalkRecordset_Server(benchmark::State &s) { walk(s, TestDb::Server); }
void BM_LoadGridBySQL_Server(benchmark::State &s) { load(s, TestDb::Server); }
void BM_ReloadGridBySQL_Server(benchmark::State &s) { reload(s, TestDb::Server); }

BENCHMARK(BM_WalkRecordset_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_LoadGridBySQL_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_ReloadGridBySQL_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_WalkRecordset_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_LoadGridBySQL_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_ReloadGridBySQL_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeRows);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"}) {
        const QString walk = QStringLiteral("BM_WalkRecordset_%1").arg(QLatin1String(engine));
        reporter.Goal("grid load", engine, QStringLiteral("BM_LoadGridBySQL_%1").arg(QLatin1String(engine)), walk, 1.5);
        reporter.Goal("grid reload", engine, QStringLiteral("BM_ReloadGridBySQL_%1").arg(QLatin1String(engine)), walk, 1.5);
    }
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

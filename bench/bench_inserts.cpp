// 1,000 inserts in one transaction, each a statement with bound values, as a bill's lines
// are saved: as the program runs them (one round trip each) and under DbContinueOnError
// (a savepoint around each, three round trips each), on the local file and, when
// SPADESK_PG_HOST is set, on the PostgreSQL server. Prints the ratios (run by run, their medians).
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "DbSchema.h"
#include "TestDb.h"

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
constexpr int kInserts = 1000;

std::unique_ptr<TestDb> g_db[2];

bool makeTable(DbAdo &db)
{
    const auto engine = db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    // The mapped statements are in the engine's own form: they run on the raw driver.
    for (const QString &sql : DbSchema::MapStatement(
             QStringLiteral("CREATE TABLE BenchLines (ID INT PRIMARY KEY, BillID INT, Code TEXT(20), Amount DOUBLE, "
                            "Price DOUBLE, Remark TEXT(50))"),
             engine)) {
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

void inserts(benchmark::State &state, int kind, bool savepoints)
{
    if (!g_db[kind]) {
        state.SkipWithError("no database");
        return;
    }
    DbAdo &db = *g_db[kind]->Db();
    const QString sql = QStringLiteral("Insert Into BenchLines (ID, BillID, Code, Amount, Price, Remark) "
                                       "Values (?, ?, ?, ?, ?, ?)");
    for (auto _ : state) {
        state.PauseTiming();
        db.ExecuteSql(QStringLiteral("Delete From BenchLines"));
        state.ResumeTiming();
        DbTransaction t(db);
        std::unique_ptr<DbContinueOnError> goOn(savepoints ? new DbContinueOnError(db) : nullptr);
        for (int i = 1; i <= kInserts; ++i) {
            if (!db.ExecuteSqlParams(sql, {i, 7, QStringLiteral("G%1").arg(i % 50), i % 9 + 1.5, 12.25,
                                           QStringLiteral("备注")})) {
                state.SkipWithError("insert failed");
                return;
            }
        }
        goOn.reset();
        if (!t.Commit()) {
            state.SkipWithError("commit failed");
            return;
        }
    }
}

void BM_Inserts_Local(benchmark::State &s) { inserts(s, TestDb::Local, false); }
void BM_InsertsSavepoints_Local(benchmark::State &s) { inserts(s, TestDb::Local, true); }
void BM_Inserts_Server(benchmark::State &s) { inserts(s, TestDb::Server, false); }
void BM_InsertsSavepoints_Server(benchmark::State &s) { inserts(s, TestDb::Server, true); }

BENCHMARK(BM_Inserts_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_InsertsSavepoints_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Inserts_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_InsertsSavepoints_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeTable);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    // A cost shown, not a goal: what a savepoint per insert adds.
    reporter.Goal("inserts under savepoints", "Local", QStringLiteral("BM_InsertsSavepoints_Local"), QStringLiteral("BM_Inserts_Local"), 0);
    reporter.Goal("inserts under savepoints", "Server", QStringLiteral("BM_InsertsSavepoints_Server"), QStringLiteral("BM_Inserts_Server"), 0);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

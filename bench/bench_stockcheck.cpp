// The stock check and recount of a 100-line bill (CheckMtlsStock, then UpdateMtlsCKKC with
// its writes into JXC_CKCJB, inside the save's transaction) over 1,000,000 stock movement
// lines, against the same statements (the check's grouped sum over v_cjio, the recount's
// claim and grouped update over v_cjkcYL) run directly on the driver, on the local file and,
// when SPADESK_PG_HOST is set, on the PostgreSQL server.
// Prints the ratio (run by run, its median); the goal is at most 1.5.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "DbSchema.h"
#include "TestDb.h"
#include "mdlMtlStock.h"
#include "mdlParmSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kMovements = 1000000;
constexpr int kGoods = 5000;
constexpr int kLines = 100;
const QString kCK = QStringLiteral("总仓");
const QString kBill = QStringLiteral("BNEW");

std::unique_ptr<TestDb> g_db[2];
QList<clsMtlPtr> g_lines;

bool run(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

bool makeMovements(DbAdo &db)
{
    const QString series = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    return run(db, series.arg(kMovements)
                       + QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) "
                                        "SELECT g, 'B' || (g / 10), CASE WHEN (g / %1) % 4 = 0 THEN '二仓' ELSE '总仓' END, "
                                        "'G' || (g % %1), (g % 7) + 1, CASE WHEN g % 3 = 0 THEN -1 ELSE 1 END FROM s")
                             .arg(kGoods))
           && run(db, series.arg(kGoods)
                          + QStringLiteral("INSERT INTO JXC_CKCJB (CKName, CLCode, Amount, GG) "
                                           "SELECT '总仓', 'G' || (g - 1), 0, '0' FROM s"))
           && run(db, QStringLiteral("ANALYZE"));
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return g_db[kind]->Db().get();
}

// The floor: the statements of one check and recount (recorded from the program: the
// check's grouped sum over v_cjio, the stock limits, the claim of the stock rows, the
// recount's grouped update over v_cjkcYL, the rows read back), replayed directly on the
// driver inside the same kind of transaction.
void direct(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    bool ok = false;
    db->BeginTrans();
    const Bench::Statements statements = Bench::Record(
        *db, [&] { return CheckMtlsStock(kCK, g_lines, -1, db).ok && UpdateMtlsCKKC(kCK, g_lines, db); }, &ok);
    db->RollbackTrans();
    if (!ok) {
        state.SkipWithError("the check to record failed");
        return;
    }
    Bench::ReplayRolledBack(state, *db, statements);
    state.counters["statements"] = double(statements.size());
}

// Inside the bill's save transaction, as the bill storage runs them; the transaction is
// rolled back outside the timing (its commit belongs to the whole save).
void checkAndRecount(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        db->BeginTrans();
        state.ResumeTiming();
        const MtlStockCheck check = CheckMtlsStock(kCK, g_lines, -1, db);
        const bool ok = check.ok && UpdateMtlsCKKC(kCK, g_lines, db);
        state.PauseTiming();
        db->RollbackTrans();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("check or recount failed");
            return;
        }
    }
}

void BM_Direct_Local(benchmark::State &s) { direct(s, TestDb::Local); }
void BM_CheckAndRecount_Local(benchmark::State &s) { checkAndRecount(s, TestDb::Local); }
void BM_Direct_Server(benchmark::State &s) { direct(s, TestDb::Server); }
void BM_CheckAndRecount_Server(benchmark::State &s) { checkAndRecount(s, TestDb::Server); }

BENCHMARK(BM_Direct_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_CheckAndRecount_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Direct_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_CheckAndRecount_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gParmSet().AllowZeroKC = 1;
    for (int i = 0; i < kLines; ++i) {
        auto m = clsMtl::New();
        m->Code = QStringLiteral("G%1").arg(i * 37 % kGoods);
        m->BillCode = kBill;
        m->SetAmount(1 + i % 3);
        g_lines.append(m);
    }
    Bench::OpenAccountSets(g_db, makeMovements);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("stock check", engine, QStringLiteral("BM_CheckAndRecount_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Direct_%1").arg(QLatin1String(engine)), 1.5);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

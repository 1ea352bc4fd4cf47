// Saving a 100-line sales bill (clsBill::Save: header, lines, stock claim, check and
// recount, moving-average cost on, party totals, operation log, in one transaction) over
// 1,000,000 stock movement lines, against its floor: the statements the save runs, recorded
// from it and replayed directly on the driver. On the local file and, when
// SPADESK_PG_HOST is set, on the PostgreSQL server. Each save runs inside a transaction
// that is rolled back outside the timing, so every repetition meets the same data.
// Prints the ratio (run by run, its median); the goal is at most 2.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "TestDb.h"
#include "clsBill.h"
#include "mdlParmSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kMovements = 1000000;
constexpr int kGoods = 5000;
constexpr int kLines = 100;
const QString kCK = QStringLiteral("总仓");

std::unique_ptr<TestDb> g_db[2];

bool run(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Movements mostly into the warehouse, so that every goods of the sale has stock.
bool makeData(DbAdo &db)
{
    const QString series = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    return run(db, series.arg(kMovements)
                       + QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                                        "SELECT g, 'B' || (g / 10), CASE WHEN (g / %1) % 4 = 0 THEN '二仓' ELSE '总仓' END, "
                                        "'G' || (g % %1), (g % 7) + 1, CASE WHEN g % 7 = 3 THEN -1 ELSE 1 END, 0 FROM s")
                             .arg(kGoods))
           && run(db, series.arg(kGoods)
                          + QStringLiteral("INSERT INTO JXC_CKCJB (CKName, CLCode, Amount, GG) SELECT '总仓', 'G' || (g - 1), 0, '0' FROM s"))
           && run(db, series.arg(kGoods)
                          + QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, MtlType, CostPrice) "
                                           "SELECT g, 'G' || (g - 1), 'G' || (g - 1), 0, 5 FROM s"))
           && run(db, QStringLiteral("INSERT INTO Pub_Customer (ID, Code, Name) VALUES (1, 'C1', '客户')"))
           && run(db, QStringLiteral("ANALYZE"));
}

QString code(int i) { return QStringLiteral("G%1").arg(i * 37 % kGoods); }

clsBill makeBill()
{
    clsBill b;
    b.Header.SetOrderType(41);
    b.Header.OrderCaption = QStringLiteral("销售出库单");
    b.Header.Code = QStringLiteral("XC-BENCH");
    b.Header.OutCK = kCK;
    b.Header.CustomerCode = QStringLiteral("C1");
    b.Header.Customer = QStringLiteral("客户");
    for (int i = 0; i < kLines; ++i) {
        auto m = clsMtl::New();
        m->Code = code(i);
        m->name = m->Code;
        m->SetAmount(1);
        m->SetAgio(1);
        m->SetCJPrice(10);
        b.Lines.append(m);
        b.Header.TotalPrice += 10;
    }
    return b;
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return g_db[kind]->Db().get();
}

// The floor: the statements of one save (recorded from the program), replayed directly on
// the driver inside the same kind of transaction.
void direct(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    clsBill b = makeBill();
    bool ok = false;
    db->BeginTrans();
    const Bench::Statements statements = Bench::Record(*db, [&] { return b.Save(db); }, &ok);
    db->RollbackTrans();
    if (!ok) {
        state.SkipWithError("the save to record failed");
        return;
    }
    Bench::ReplayRolledBack(state, *db, statements);
    state.counters["statements"] = double(statements.size());
}

void save(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        clsBill b = makeBill();
        db->BeginTrans();
        state.ResumeTiming();
        const bool ok = b.Save(db);
        state.PauseTiming();
        db->RollbackTrans();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(b.LastError().left(200)));
            return;
        }
    }
}

void BM_Direct_Local(benchmark::State &s) { direct(s, TestDb::Local); }
void BM_Save_Local(benchmark::State &s) { save(s, TestDb::Local); }
void BM_Direct_Server(benchmark::State &s) { direct(s, TestDb::Server); }
void BM_Save_Server(benchmark::State &s) { save(s, TestDb::Server); }

BENCHMARK(BM_Direct_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Save_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Direct_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Save_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gParmSet().AllowZeroKC = 0;
    gParmSet().GoodsPriceCalcType = 1;
    Bench::OpenAccountSets(g_db, makeData);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("bill save", engine, QStringLiteral("BM_Save_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Direct_%1").arg(QLatin1String(engine)), 2);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

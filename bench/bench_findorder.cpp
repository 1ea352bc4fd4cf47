// The bill finder's list of one bill type over 1,000,000 bills, narrowed to a month (5,760
// bills of the type, the columns of the list read), against
// the raw SQL floor: the finder's own statement with its bound values run straight through
// the driver with every field of every row read (Bench::ReadRows). On the local file and,
// when SPADESK_PG_HOST is set, on the PostgreSQL server. Prints the ratio (run by run, its
// median); the goal is at most 1.5.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "dlgFindOrder.h"
#include "mdlDbConn.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kBills = 1000000;
std::unique_ptr<TestDb> g_db[2];

// Five bill types, a thousand parties, one bill every ~90 seconds over three years.
bool makeBills(DbAdo &db)
{
    const bool server = db.DbKind() == 1;
    const QString date = server ? QStringLiteral("TIMESTAMP '2022-01-01 00:00:00' + (g * 90) * INTERVAL '1 second'")
                                : QStringLiteral("datetime('2022-01-01 00:00:00', '+' || (g * 90) || ' seconds')");
    const QString party = server ? QStringLiteral("'客户' || lpad((g % 1000)::text, 4, '0')")
                                 : QStringLiteral("'客户' || substr('0000' || (g % 1000), -4)");
    const QString series = server ? QStringLiteral("SELECT g FROM generate_series(1, %1) g").arg(kBills)
                                  : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                                   "SELECT g FROM s")
                                        .arg(kBills);
    const QString types = QStringLiteral("CASE g % 5 WHEN 0 THEN 41 WHEN 1 THEN 31 WHEN 2 THEN 33 WHEN 3 THEN 42 ELSE 51 END");
    const QString sql = QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, BillDate, Customer, Vender, CustomerCode,"
                                       " TotalPrice, YSFMoney, YTMoney, CheckFlag, FlagE, BillMan) "
                                       "SELECT g, 'B' || g, %1, %2, %3, %3, 'C' || (g % 1000), g % 977, 0, 0, g % 2, 0, '张三' FROM (%4) t")
                            .arg(types, date, party, series);
    if (!Bench::Exec(db, sql))
        return false;
    return Bench::Exec(db, server ? QStringLiteral("ANALYZE JXC_IOCK") : QStringLiteral("ANALYZE"));
}

void setUp(dlgFindOrder &w)
{
    w.Init(41);
    w.Load();
    w.dtpStart->setDate(QDate(2023, 6, 1));
    w.dtpEnd->setDate(QDate(2023, 6, 30));
}

void finder(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    gDbAdo = g_db[kind]->Db();
    dlgFindOrder w;
    setUp(w);
    for (auto _ : state) {
        if (!w.LoadRsOrderToGrid() || w.grdPage.Rows() - w.grdPage.FixedRows() < 1) {
            state.SkipWithError("wrong list");
            return;
        }
    }
}

void floor(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    gDbAdo = g_db[kind]->Db();
    // The finder's statement with its values as the program bound them, taken from a search
    // outside the timing.
    Bench::Statements statements;
    {
        dlgFindOrder w;
        setUp(w);
        w.LoadRsOrderToGrid();  // the first search reads the table's columns
        bool ok = false;
        statements = Bench::Record(*db, [&w] { return w.LoadRsOrderToGrid(); }, &ok);
        if (!ok || statements.size() != 1) {
            state.SkipWithError("not one statement");
            return;
        }
    }
    for (auto _ : state) {
        if (Bench::ReadRows(*db, statements.first()) < 1) {
            state.SkipWithError("no rows");
            return;
        }
    }
}

void BM_RawSql_Local(benchmark::State &s) { floor(s, TestDb::Local); }
void BM_Finder_Local(benchmark::State &s) { finder(s, TestDb::Local); }
void BM_RawSql_Server(benchmark::State &s) { floor(s, TestDb::Server); }
void BM_Finder_Server(benchmark::State &s) { finder(s, TestDb::Server); }

BENCHMARK(BM_RawSql_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Finder_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_RawSql_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Finder_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeBills);
    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("bill finder", engine, QStringLiteral("BM_Finder_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_RawSql_%1").arg(QLatin1String(engine)), 1.5);
    gDbAdo.reset();
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

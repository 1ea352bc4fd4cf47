// The stock summary of one month (AnlyCKCJB, plain variant, into a laid-out grid with a total
// row) over 1,000,000 stock movement lines of 100,000 bills and 10,000 goods, against its
// grouped query run directly on the driver, on the local file and, when SPADESK_PG_HOST is
// set, on the PostgreSQL server. Prints the ratio (run by run, its median); the goal is at most 1.3.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "FlexGrid.h"
#include "TestDb.h"
#include "mdlRptStock.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kMovements = 1000000;
constexpr int kBills = 100000;
// Has to stay a multiple of 100: the kind of a line's bill follows from g % 100 and its goods from
// g % kGoods, and only then do all lines of one goods fall in bills of one kind.
constexpr int kGoods = 10000;

std::unique_ptr<TestDb> g_db[2];

// Bills over two years (purchases, sales, returns, transfers), ten lines each; the lines of
// one goods all lie in bills of one kind, so a tenth of the goods only ever moves by transfer.
bool makeMovements(DbAdo &db)
{
    const QString series = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    const bool pg = db.DbKind() == DbAdo::KindServer;
    // Remainders 0 to 729 spread the bills from 1 January 2025 to 31 December 2026, so there are
    // movements before, within and after the month that is analysed.
    const QString date = pg ? QStringLiteral("timestamp '2025-01-01 08:00:00' + (g % 730) * interval '1 day'")
                            : QStringLiteral("datetime('2025-01-01 08:00:00', '+' || (g % 730) || ' days')");
    // ANALYZE comes last, so the planner's statistics describe the filled tables; a failed
    // statement stops the chain.
    return Bench::Exec(db, series.arg(kBills)
                       + QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, BillDate) SELECT g, 'B' || g, "
                                        "CASE g % 10 WHEN 0 THEN 33 WHEN 1 THEN 42 WHEN 2 THEN 57 WHEN 3 THEN 31 "
                                        "WHEN 4 THEN 31 ELSE 41 END, ")
                       + date + QStringLiteral(" FROM s"))
           && Bench::Exec(db, series.arg(kMovements)
                          + QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, XHType, "
                                           "CodeEx, Amount, CostPrice, IOType) "
                                           "SELECT g, 'B' || (1 + g / 10), CASE WHEN g % 5 = 0 THEN '二仓' ELSE '总仓' END, "
                                           "'G' || (g % %1), '商品' || (g % %1), '个', '', '', (g % 7) + 1, 2.5, "
                                           "CASE WHEN g % 3 = 0 THEN -1 ELSE 1 END FROM s")
                                .arg(kGoods))
           && Bench::Exec(db, QStringLiteral("ANALYZE"));
}

// The direct query, the summary and the printed plans all start from these arguments, so they
// cover the same month and grouping. The connection and the grid are left for summary() to set.
RptArgs args()
{
    RptArgs a;
    a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
    a.keyColumns = RptKeyColumns(false);
    a.total = 1;
    return a;
}

void direct(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    // Built and converted before the loop, so only running the query and reading its rows is
    // timed.
    const QString sql = db->ConvertSql(CKCJBGroupedSql(args(), {}));
    for (auto _ : state) {
        QSqlQuery q(db->Database());
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            state.SkipWithError("query failed");
            return;
        }
        int rows = 0;
        while (q.next()) {
            // Reads columns 0 to 19; a change to the column count of the grouped query has to be
            // followed here, or the floor reads too little or past the end.
            for (int c = 0; c < 20; ++c) {
                QVariant v = q.value(c);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
        // Every goods whose lines are not all transfers.
        if (rows != kGoods * 9 / 10) {
            // The benchmark's error text is fixed, so the count found is printed here; 9,000 is
            // expected (10,000 * 9 / 10).
            std::fprintf(stderr, "grouped query: %d rows\n", rows);
            state.SkipWithError("wrong row count");
            return;
        }
    }
}

// Without the grid the same analysis runs with a null grid pointer, so the gap between the two
// variants is the cost of loading the grid.
void summary(benchmark::State &state, int kind, bool withGrid)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    FlexGrid grid;
    const QStringList keys{"CLCode", "CLName", "XHType", "Unit", "QCAmount", "QCSumPrice", "BQAmountIn", "BQSumPriceIn",
                           "BQAmountOut", "BQSumPriceOut", "BQAmount", "BQSumPrice", "QMAmount", "QMSumPrice"};
    // One column more than the 14 keys: column 0 is the fixed one, and key i sits in column i + 1.
    grid.SetCols(int(keys.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    for (int i = 0; i < keys.size(); ++i) {
        grid.SetColKey(i + 1, keys.at(i));
        // The first four keys are text and the other ten are numbers, so a key added or moved in
        // the list must respect this split.
        grid.SetColDataType(i + 1, i < 4 ? int(FlexGrid::dtString) : int(FlexGrid::dtDouble));
    }
    for (auto _ : state) {
        // Made anew on each pass, so a result left from the pass before cannot satisfy the check
        // below.
        RptArgs a = args();
        a.db = db;
        a.grid = withGrid ? &grid : nullptr;
        // The result is tested for null before its record count is read. The count must match the
        // 9,000 rows of the direct query, or the ratio would compare different work.
        if (!AnlyCKCJB(a, {}) || !a.result || a.result->RecordCount() != kGoods * 9 / 10) {
            state.SkipWithError("summary failed");
            return;
        }
    }
}

void BM_GroupedSql_Local(benchmark::State &s) { direct(s, TestDb::Local); }
void BM_StockSummary_Local(benchmark::State &s) { summary(s, TestDb::Local, true); }
void BM_StockSummaryNoGrid_Local(benchmark::State &s) { summary(s, TestDb::Local, false); }
void BM_GroupedSql_Server(benchmark::State &s) { direct(s, TestDb::Server); }
void BM_StockSummary_Server(benchmark::State &s) { summary(s, TestDb::Server, true); }
void BM_StockSummaryNoGrid_Server(benchmark::State &s) { summary(s, TestDb::Server, false); }

BENCHMARK(BM_GroupedSql_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_StockSummaryNoGrid_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_StockSummary_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_GroupedSql_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_StockSummaryNoGrid_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_StockSummary_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeMovements);
    // An entry is null when its engine is not available. The plans are printed before the rounds
    // start and stay out of the timings.
    for (const auto &d : g_db)
        if (d) {
            Bench::Explain(*d->Db(), "grouped query", CKCJBGroupedSql(args(), {}));
            Bench::Explain(*d->Db(), "work table fill", CKCJBFillSql(args(), {}, QStringLiteral("Anly_CKCJB")));
        }

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"}) {
        reporter.Goal("stock summary", engine, QStringLiteral("BM_StockSummary_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_GroupedSql_%1").arg(QLatin1String(engine)), 1.3);
        // Set against the same floor but with 0 for the goal: the ratio is shown only to tell how
        // much the grid adds.
        reporter.Goal("stock summary without grid", engine, QStringLiteral("BM_StockSummaryNoGrid_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_GroupedSql_%1").arg(QLatin1String(engine)), 0);
    }
    // Released while the application object still exists; as globals they would otherwise live
    // until after main() has returned.
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

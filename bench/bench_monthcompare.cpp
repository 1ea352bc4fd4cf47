// The month comparison of the sales side (grid type 63: June against May) over 400,000 sales
// lines of 40,000 bills spread over five years and 2,000 goods, on the local file and, when
// SPADESK_PG_HOST is set, on the PostgreSQL server:
//   Routine:  the whole analysis as the report window runs it (one grouped pass over
//             [1 May, 1 July) staged in a temporary table, the work table filled from it in
//             one transaction, read back and loaded into the grid laid out for grid type 63
//             with its total row);
//   Range:    its grouped query alone on the driver (the floor; on the server both it and
//             the staged pass may be read with parallel workers);
//   Function: the same query choosing the months by Year() and Month() of the bill date,
//             which no index serves.
// Prints Routine / Range (what the work table, the read-back and the grid add to the query)
// and Function / Range (what the range saves).
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "FlexGrid.h"
#include "TestDb.h"
#include "mdlGrid.h"
#include "mdlRptFrame.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kBills = 40000;
constexpr int kLinesPerBill = 10;
constexpr int kGoods = 2000;
constexpr int kDays = 1826;

std::unique_ptr<TestDb> g_db[2];

bool makeSales(DbAdo &db)
{
    const bool pg = db.DbKind() == DbAdo::KindServer;
    const QString series =
        QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    // Bills in date order, one every 66 minutes or so, from 1 January 2022 on.
    const QString date =
        pg ? QStringLiteral("TIMESTAMP '2022-01-01 08:00:00' + (g * %1 / %2) * INTERVAL '1 day'"
                            " + (g % 600) * INTERVAL '1 minute'")
           : QStringLiteral("datetime('2022-01-01 08:00:00', '+' || (g * %1 / %2) || ' days', "
                            "'+' || (g % 600) || ' minutes')");
    return Bench::Exec(db,
                       series.arg(kBills) +
                           QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, BillDate, Customer) "
                                          "SELECT g, 'B' || g, 41, ") +
                           date.arg(kDays).arg(kBills) + QStringLiteral(", 'C' || (g % 300) FROM s")) &&
           Bench::Exec(db,
                       series.arg(kBills * kLinesPerBill) +
                           QStringLiteral(
                               "INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, "
                               "IOType, SumP, CostPrice, EditFlag) SELECT g, 'B' || ((g - 1) / %1 + 1), "
                               "'Main', 'G' || (g % %2), 'N' || (g % %2), 'pc', (g % 5) + 1, -1, "
                               "((g % 5) + 1) * 10, 6, 0 FROM s")
                               .arg(kLinesPerBill)
                               .arg(kGoods)) &&
           Bench::Exec(db, QStringLiteral("ANALYZE"));
}

QString groupedSql(bool byFunction)
{
    const QString where =
        byFunction ? QStringLiteral("Year(BillDate) = 2024 And Month(BillDate) In (5, 6)")
                   : QStringLiteral("BillDate >= #2024-05-01 00:00:00# And BillDate < #2024-07-01 00:00:00#");
    return QStringLiteral("Select CLCode,Unit,CLName,XHType,CodeEx,"
                          "Sum(Case When BillDate < #2024-06-01 00:00:00# Then -1*Amount*IOType Else 0 End) "
                          "AS PreAmount,"
                          "Sum(Case When BillDate < #2024-06-01 00:00:00# Then -1*Coalesce(SumP, 0)*IOType "
                          "Else 0 End) AS PreSumPrice,"
                          "Sum(Case When BillDate >= #2024-06-01 00:00:00# Then -1*Amount*IOType Else 0 End) "
                          "AS SumAmount,"
                          "Sum(Case When BillDate >= #2024-06-01 00:00:00# Then -1*Coalesce(SumP, 0)*IOType "
                          "Else 0 End) AS SumPrice"
                          " From v_cjSale Where ") +
           where + QStringLiteral(" Group By CLCode,Unit,CLName,XHType,CodeEx");
}

void direct(benchmark::State &state, int kind, bool byFunction)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    const QString sql = db->ConvertSql(groupedSql(byFunction));
    for (auto _ : state) {
        QSqlQuery q(db->Database());
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            return;
        }
        int rows = 0;
        while (q.next()) {
            QVariant v = q.value(5);
            benchmark::DoNotOptimize(v);
            ++rows;
        }
        if (rows != kGoods) {
            state.SkipWithError("wrong row count");
            return;
        }
    }
}

void routine(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    FlexGrid grid;
    InitGridByType(grid, 63, false, 0);
    RptArgs a;
    a.db = db;
    a.grid = &grid;
    a.yearText = QStringLiteral("2024");
    a.period = 6;
    a.keyColumns = RptKeyColumns(false);
    a.session = RptNewSession();
    for (auto _ : state) {
        RunAnalysis(63, a);
        if (!a.result || grid.Rows() != grid.FixedRows() + kGoods + 1) {
            state.SkipWithError("analysis failed");
            return;
        }
    }
}

void BM_Routine_Local(benchmark::State &s)
{
    routine(s, TestDb::Local);
}
void BM_Range_Local(benchmark::State &s)
{
    direct(s, TestDb::Local, false);
}
void BM_Function_Local(benchmark::State &s)
{
    direct(s, TestDb::Local, true);
}
void BM_Routine_Server(benchmark::State &s)
{
    routine(s, TestDb::Server);
}
void BM_Range_Server(benchmark::State &s)
{
    direct(s, TestDb::Server, false);
}
void BM_Function_Server(benchmark::State &s)
{
    direct(s, TestDb::Server, true);
}

BENCHMARK(BM_Routine_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Range_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Function_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Routine_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Range_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Function_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeSales);
    if (!qEnvironmentVariableIsEmpty("SPADESK_BENCH_EXPLAIN"))
        for (const auto &d : g_db)
            if (d) {
                DbAdo &db = *d->Db();
                Bench::Explain(db, "grouped query", groupedSql(false));
                FlexGrid grid;
                InitGridByType(grid, 63, false, 0);
                RptArgs a;
                a.db = &db;
                a.grid = &grid;
                a.yearText = QStringLiteral("2024");
                a.period = 6;
                a.keyColumns = RptKeyColumns(false);
                a.session = RptNewSession();
                bool ran = false;
                for (const Bench::Statement &st : Bench::Record(db, [&] { return RunAnalysis(63, a); }, &ran))
                    if (st.sql.startsWith(QLatin1String("Create Temp"), Qt::CaseInsensitive))
                        Bench::Explain(db, "staged pass", st.sql);
            }

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"}) {
        const QString e = QLatin1String(engine);
        reporter.Goal("month comparison", engine, QStringLiteral("BM_Routine_") + e, QStringLiteral("BM_Range_") + e, 1.3);
        // What choosing the months by a range saves: shown, no goal.
        reporter.Goal("months by Year()/Month()", engine, QStringLiteral("BM_Function_") + e, QStringLiteral("BM_Range_") + e, 0);
    }
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

// Importing a list of 10,000 bar codes into a purchase bill (each code checked against the
// stock lines, each accepted code a bill line in the line grid, the totals recomputed),
// against the floor: the same codes put into a temporary table (prepared inserts, COPY) and the
// one join against the stock lines read back, run directly on the driver. On the local file
// and, when SPADESK_PG_HOST is set, on the PostgreSQL server. The stock lines hold 10,000
// received codes, a fifth of which the list repeats (refused). Prints the ratios (run by
// run, their medians); the goal is at most 2.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "FlexGrid.h"
#include "OrderBarcode.h"
#include "OrderLines.h"
#include "RunValues.h"
#include "TestDb.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kCodes = 10000;
constexpr int kStock = 10000;

std::unique_ptr<TestDb> g_db[2];
QStringList g_codes;

QString stockCode(int i) { return QStringLiteral("S%1").arg(i, 8, 10, QLatin1Char('0')); }

bool prepare(DbAdo &db)
{
    if (!db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) "
                       "Values (1, 'CARD', '会员卡', '张', 10, 20, 1)"))
        return false;
    DbTransaction t(db);
    QString sql;
    QVariantList args;
    for (int i = 1; i <= kStock; ++i) {
        sql += sql.isEmpty() ? QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CLCode, BarCode, Amount, "
                                              "OriginPrice, CJPrice, Agio) Values (?, 'R1', 1, 'CARD', ?, 1, 10, 10, 1)")
                             : QStringLiteral(", (?, 'R1', 1, 'CARD', ?, 1, 10, 10, 1)");
        args << i << stockCode(i);
        if (i % 500 == 0) {
            if (!db.ExecuteSqlParams(sql, args))
                return false;
            sql.clear();
            args.clear();
        }
    }
    return t.Commit();
}

// A purchase bill window with the goods, quantity and price chosen in the quick boxes.
struct BillWindow
{
    explicit BillWindow(DbAdo &db)
        : window(OrderWindowServices{&db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}})
    {
        window.Init(nullptr, 31);
        InitGridByType(grid, window.mlGridType, true, 31);
        lines = std::make_unique<OrderLines>(window, grid, OrderLineServices{&db, [](int) { return false; }, {}, {}, {}, {}});
        lines->Quick.CLCode = QStringLiteral("CARD");
        lines->Quick.Amount = QStringLiteral("1");
        lines->Quick.Price = QStringLiteral("10");
    }
    OrderWindow window;
    FlexGrid grid;
    std::unique_ptr<OrderLines> lines;
};

// The floor: the goods look-up the import starts with (its statements as the program ran
// them, replayed on the driver), one temporary table filled by the most direct means of the
// engine (a prepared insert per row through the SQLite API, one COPY through libpq), one
// join read back.
void floorRun(benchmark::State &state, int kind)
{
    if (!g_db[kind]) {
        state.SkipWithError("no database");
        return;
    }
    DbAdo &db = *g_db[kind]->Db();
    const bool pg = kind == TestDb::Server;
    // An import of no codes runs the look-up alone.
    bool found = false;
    BillWindow bill(db);
    const Bench::Statements lookUp = Bench::Record(db, [&] { return !ImportBarCodes(*bill.lines, {}).refused; }, &found);
    if (!found || lookUp.isEmpty()) {
        state.SkipWithError("no goods");
        return;
    }
    for (auto _ : state) {
        if (!Bench::Replay(db, lookUp)) {
            state.SkipWithError("look-up failed");
            return;
        }
        QSqlQuery q(db.Database());
        q.exec(QStringLiteral("DROP TABLE IF EXISTS tmp_Floor"));
        if (!q.exec(pg ? QStringLiteral("CREATE TEMP TABLE tmp_Floor (N integer, Code citext)")
                       : QStringLiteral("CREATE TEMP TABLE tmp_Floor (N INTEGER, Code TEXT COLLATE NOCASE)"))) {
            state.SkipWithError("create failed");
            return;
        }
        QList<QVariantList> rows;
        rows.reserve(kCodes);
        for (int i = 0; i < kCodes; ++i)
            rows.append({i, g_codes[i]});
        // In one transaction: on the file every insert would otherwise be one.
        QSqlDatabase qdb = db.Database();
        if (!qdb.transaction() ||
            !Bench::BulkInsert(db, QStringLiteral("tmp_Floor"), {QStringLiteral("N"), QStringLiteral("Code")}, rows) ||
            !qdb.commit()) {
            qdb.rollback();
            state.SkipWithError("insert failed");
            return;
        }
        QSqlQuery join(db.Database());
        join.setForwardOnly(true);
        if (!join.exec(QStringLiteral("SELECT I.Code, SUM(D.Amount*D.IOType) FROM tmp_Floor I INNER JOIN JXC_IOCKCJB D "
                                      "ON D.BarCode = I.Code WHERE D.IOType = 1 GROUP BY I.Code"))) {
            state.SkipWithError(qPrintable(join.lastError().text()));
            return;
        }
        int n = 0;
        while (join.next())
            ++n;
        benchmark::DoNotOptimize(n);
        q.exec(QStringLiteral("DROP TABLE IF EXISTS tmp_Floor"));
    }
}

// The import as the bill window runs it. The window is made, and the last round's closed,
// while the clock stands (the last after the loop): the user waits for the import, not for
// the window.
void importRun(benchmark::State &state, int kind)
{
    if (!g_db[kind]) {
        state.SkipWithError("no database");
        return;
    }
    DbAdo &db = *g_db[kind]->Db();
    QList<BarCodeImportRow> rows;
    for (int i = 0; i < kCodes; ++i)
        rows.append({i + 1, g_codes[i]});
    std::unique_ptr<BillWindow> bill;
    for (auto _ : state) {
        state.PauseTiming();
        bill.reset();
        bill = std::make_unique<BillWindow>(db);
        state.ResumeTiming();
        const BarCodeImportResult r = ImportBarCodes(*bill->lines, rows);
        if (r.failed || r.imported != kCodes - kCodes / 5) {
            state.SkipWithError("import failed");
            return;
        }
    }
}

void BM_Floor_Local(benchmark::State &s) { floorRun(s, TestDb::Local); }
void BM_Import_Local(benchmark::State &s) { importRun(s, TestDb::Local); }
void BM_Floor_Server(benchmark::State &s) { floorRun(s, TestDb::Server); }
void BM_Import_Server(benchmark::State &s) { importRun(s, TestDb::Server); }

BENCHMARK(BM_Floor_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Import_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Floor_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Import_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A fifth of the list repeats received codes; the rest are new.
    for (int i = 0; i < kCodes; ++i)
        g_codes << (i % 5 == 0 ? stockCode(i + 1) : QStringLiteral("N%1").arg(i, 8, 10, QLatin1Char('0')));
    Bench::OpenAccountSets(g_db, prepare);
    QTemporaryDir logDir;
    gRun().DftPathLog = logDir.path();
    gParmSet().MoneyLen = 2;
    InitGridDispFromDB();

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    reporter.Goal("bar-code import", "Local", QStringLiteral("BM_Import_Local"), QStringLiteral("BM_Floor_Local"), 2);
    reporter.Goal("bar-code import", "Server", QStringLiteral("BM_Import_Server"), QStringLiteral("BM_Floor_Server"), 2);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

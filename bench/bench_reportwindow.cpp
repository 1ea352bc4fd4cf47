// Showing a stored-query report of 100,000 rows in the report window (its query assembled,
// opened and loaded into the report grid with subtotal rows per code group and a total row)
// against walking the same query's recordset (every field of every row read), on the local
// file and, when SPADESK_PG_HOST is set, on the PostgreSQL server. Prints the ratio (run by run,
// its median); the goal is at most 1.5.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "DbSchema.h"
#include "FlexGrid.h"
#include "TestDb.h"
#include "frmReport.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "RunValues.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kRows = 100000;
constexpr int kRpt = 98601;

std::unique_ptr<TestDb> g_db[2];

bool makeRows(DbAdo &db)
{
    const auto engine = db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    QStringList statements = DbSchema::MapStatement(
        QStringLiteral("CREATE TABLE RptBenchRows (ID INT PRIMARY KEY, Grp TEXT(20), Code TEXT(20), Name TEXT(50), "
                       "Qty INT, Amount DOUBLE)"),
        engine);
    statements << QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                 "INSERT INTO RptBenchRows SELECT g, 'G' || (g / 1000), 'C' || g, '商品名称 ' || g, "
                                 "g % 97, (g % 1000) / 4.0 FROM s")
                      .arg(kRows);
    statements << QStringLiteral("UPDATE Sys_Permission SET PermString = '|%1|' WHERE UserID = 1 AND RoleID = 100027")
                      .arg(kRpt);
    for (const QString &sql : statements)
        if (!Bench::Exec(db, sql))
            return false;
    return true;
}

// The analysis and its grid layout in the configuration database (once).
bool defineReport()
{
    static bool done = false;
    if (done)
        return true;
    const QString grid = QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SqlNo) Values ");
    const QStringList cols = {"(98601, 1, 'Grp', '组', 8, 1)", "(98601, 2, 'Code', '编号', 8, 2)",
                              "(98601, 3, 'Name', '名称', 8, 0)", "(98601, 4, 'Qty', '数量', 3, 0)",
                              "(98601, 5, 'Amount', '金额', 5, 0)"};
    for (const QString &c : cols)
        if (!gDbSys->ExecuteSql(grid + c))
            return false;
    done = gDbSys->ExecuteSql(QStringLiteral(
        "Insert Into AnlyList (ID, ParentID, OrderNo, Name, GridType, SqlQuery, BuildType, ShowXJ, ShowZJ, SqlConType) "
        "Values (98601, 0, 1, '基准', 98601, 'Select Grp, Code, Name, Qty, Amount From RptBenchRows', 0, 1, 1, -1)"));
    return done;
}

std::unique_ptr<frmReport> openReport(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return nullptr;
    gDbAdo = g_db[kind]->Db();
    gUserID = 1;
    gSoftID = 27;
    InitUserRptPerm();
    gGridDispCol.Add(std::make_shared<clsGridDisp>(), GridDispCollection::KeyOf(kRpt));
    if (!defineReport()) {
        state.SkipWithError("no report definition");
        return nullptr;
    }
    auto w = std::make_unique<frmReport>();
    w->Init(kRpt, QStringLiteral("AnlyList"), QString(), true);
    w->Load();
    return w;
}

void walk(benchmark::State &state, int kind)
{
    auto w = openReport(state, kind);
    if (!w)
        return;
    w->RunCommand(QStringLiteral("find"));  // builds the query the window runs
    const QString sql = w->LastQuery();
    DbAdo &db = *g_db[kind]->Db();
    for (auto _ : state) {
        const qint64 n = Bench::WalkRecordset(db, sql);
        if (n < 0) {
            state.SkipWithError("OpenRecordset failed");
            return;
        }
        if (n != kRows)
            state.SkipWithError("wrong row count");
    }
}

void show(benchmark::State &state, int kind)
{
    auto w = openReport(state, kind);
    if (!w)
        return;
    for (auto _ : state) {
        w->RunCommand(QStringLiteral("find"));
        // 100,000 rows, a subtotal row per group of codes and the total row.
        if (w->grdPage.Rows() <= kRows + 1) {
            state.SkipWithError("wrong grid");
            return;
        }
    }
}

void BM_WalkRecordset_Local(benchmark::State &s) { walk(s, TestDb::Local); }
void BM_ReportWindow_Local(benchmark::State &s) { show(s, TestDb::Local); }
void BM_WalkRecordset_Server(benchmark::State &s) { walk(s, TestDb::Server); }
void BM_ReportWindow_Server(benchmark::State &s) { show(s, TestDb::Server); }

BENCHMARK(BM_WalkRecordset_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_ReportWindow_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_WalkRecordset_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_ReportWindow_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeRows);
    // A server fixture that did not open closes the configuration database on its way out:
    // the local one opens again.
    if (g_db[0] && !gDbSys) {
        g_db[0].reset();
        g_db[0] = std::make_unique<TestDb>(int(TestDb::Local));
        if (!g_db[0]->Ready() || !makeRows(*g_db[0]->Db()))
            g_db[0].reset();
    }

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("report window", engine, QStringLiteral("BM_ReportWindow_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_WalkRecordset_%1").arg(QLatin1String(engine)), 1.5);
    gDbAdo.reset();
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

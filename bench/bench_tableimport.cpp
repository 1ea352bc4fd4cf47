// Importing 100,000 rows of a workbook (.xlsx) into a table as the import window does it
// (the file read, the preview grid filled, every row written with bound values under a
// per-row guard in one transaction), against the floor: the same file read and its rows put
// into the table in one transaction by the most direct means of each engine (one prepared
// insert per row through the SQLite API, one COPY through libpq). The import must write
// every row: a count short of 100,000 fails the benchmark. On the
// local file and, when SPADESK_PG_HOST is set, on the PostgreSQL server. Prints the ratios
// (run by run, their medians); the goal is at most 2.
//
// The same file is also imported into the goods list's own table (a list with both a group's
// ID and its name, under the chosen group), as the goods window's import does it; its time
// is printed beside the plain table's.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "FlexGrid.h"
#include "ImportWriter.h"
#include "TestDb.h"
#include "clsExcel.h"
#include "mdlImpData.h"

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
constexpr int kRows = 100000;

std::unique_ptr<TestDb> g_db[2];
QString g_file;

bool prepare(DbAdo &db)
{
    return db.ExecuteSql("Create Table T_Bench (ID int primary key, ObjID int, GroupID int, Code varchar(20), "
                         "Name varchar(50), Qty float, Note varchar(50))")
           && db.ExecuteSql("Create Unique Index ux_T_Bench_Code On T_Bench (Code)")
           // The goods import counts its rows in an empty goods list.
           && db.ExecuteSql("Delete From Pub_CJB");
}

void clear(DbAdo &db)
{
    Bench::Exec(db, QStringLiteral("DELETE FROM T_Bench"));
    Bench::Exec(db, QStringLiteral("DELETE FROM Pub_CJB"));
}

void floorRun(benchmark::State &state, int kind)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    for (auto _ : state) {
        QList<QStringList> rows;
        if (!ReadImportFile(g_file, rows, nullptr) || rows.size() != kRows) {
            state.SkipWithError("read failed");
            return;
        }
        QList<QVariantList> values;
        values.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList &r = rows.at(i);
            values.append({int(i + 1), 0, 0, r[0], r[1], r[2].toDouble(), r[3]});
        }
        QSqlDatabase sql = db->Database();
        sql.transaction();
        if (!Bench::BulkInsert(*db, QStringLiteral("T_Bench"),
                               {QStringLiteral("ID"), QStringLiteral("ObjID"), QStringLiteral("GroupID"), QStringLiteral("Code"),
                                QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Note")},
                               values)) {
            sql.rollback();
            state.SkipWithError("insert failed");
            return;
        }
        sql.commit();
        state.PauseTiming();
        clear(*db);
        state.ResumeTiming();
    }
}

void importRun(benchmark::State &state, int kind, const QString &table, const QStringList &keys)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    for (auto _ : state) {
        QList<QStringList> rows;
        if (!ReadImportFile(g_file, rows, nullptr)) {
            state.SkipWithError("read failed");
            return;
        }
        FlexGrid grid;
        FillImportGrid(grid, rows, {});
        for (int c = 0; c < keys.size(); ++c)
            grid.SetColKey(c + 1, keys[c]);
        ImportWriteOptions o;
        o.groupId = 1;
        const ImportWriteResult r = WriteImportRows(*db, table, grid, ChooseImportRows(grid, false), o);
        state.PauseTiming();
        // Every row of the file is in the table (the table is emptied after each round).
        QSqlQuery count(db->Database());
        const bool all = r.saved == kRows && count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && count.next() &&
                         count.value(0).toInt() == kRows;
        clear(*db);
        state.ResumeTiming();
        if (!all) {
            state.SkipWithError("import failed: not every row written");
            return;
        }
    }
}

const QStringList kBenchKeys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Note")};
const QStringList kGoodsKeys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("SalePrice"),
                             QStringLiteral("Remark")};

void BM_Floor_Local(benchmark::State &s) { floorRun(s, TestDb::Local); }
void BM_Import_Local(benchmark::State &s) { importRun(s, TestDb::Local, QStringLiteral("T_Bench"), kBenchKeys); }
void BM_ImportGoods_Local(benchmark::State &s) { importRun(s, TestDb::Local, QStringLiteral("Pub_CJB"), kGoodsKeys); }
void BM_Floor_Server(benchmark::State &s) { floorRun(s, TestDb::Server); }
void BM_Import_Server(benchmark::State &s) { importRun(s, TestDb::Server, QStringLiteral("T_Bench"), kBenchKeys); }
void BM_ImportGoods_Server(benchmark::State &s) { importRun(s, TestDb::Server, QStringLiteral("Pub_CJB"), kGoodsKeys); }

BENCHMARK(BM_Floor_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportGoods_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Floor_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportGoods_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, prepare);
    QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("rows.xlsx"));
    {
        clsExcel book;
        if (!book.NewExcelBook(g_file))
            return 1;
        for (int i = 1; i <= kRows; ++i) {
            book.WriteToCellByColumn(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')), 1, 1, i);
            book.WriteToCellByColumn(QStringLiteral("名称%1").arg(i), 1, 2, i);
            book.WriteToCellByColumn(i % 97, 1, 3, i);
            book.WriteToCellByColumn(QStringLiteral("备注"), 1, 4, i);
        }
        if (!book.CloseExcel(true))
            return 1;
    }
    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"}) {
        reporter.Goal("table import", engine, QStringLiteral("BM_Import_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Floor_%1").arg(QLatin1String(engine)), 2);
        reporter.Goal("table import of goods", engine, QStringLiteral("BM_ImportGoods_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Floor_%1").arg(QLatin1String(engine)), 2);
    }
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

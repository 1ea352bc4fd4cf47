// Importing 100,000 rows of a workbook (.xlsx) into a table as the import window does it
// (the file read, the preview grid filled, every row written with bound values under a
// per-row guard in one transaction), against the floor: the same file read and its rows put
// into the table with prepared multi-row inserts in one transaction on the driver. On the
// local file and, when SPADESK_PG_HOST is set, on the PostgreSQL server. Prints the ratios
// of the medians; the goal is at most 2.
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
           && db.ExecuteSql("Create Unique Index ux_T_Bench_Code On T_Bench (Code)");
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
        QSqlDatabase sql = db->Database();
        sql.transaction();
        constexpr int kBatch = 200;
        QSqlQuery ins(sql);
        QString text = QStringLiteral("INSERT INTO T_Bench (ID, ObjID, GroupID, Code, Name, Qty, Note) VALUES ");
        for (int i = 0; i < kBatch; ++i)
            text += i ? QStringLiteral(", (?, 0, 0, ?, ?, ?, ?)") : QStringLiteral("(?, 0, 0, ?, ?, ?, ?)");
        ins.prepare(text);
        for (int from = 0; from < kRows; from += kBatch) {
            for (int i = from; i < from + kBatch; ++i) {
                const QStringList &r = rows[i];
                ins.addBindValue(i + 1);
                ins.addBindValue(r[0]);
                ins.addBindValue(r[1]);
                ins.addBindValue(r[2].toDouble());
                ins.addBindValue(r[3]);
            }
            if (!ins.exec()) {
                state.SkipWithError(qPrintable(ins.lastError().text()));
                sql.rollback();
                return;
            }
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
        if (r.saved != kRows) {
            state.SkipWithError("import failed");
            return;
        }
        state.PauseTiming();
        clear(*db);
        state.ResumeTiming();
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
    Bench::SetTimeZoneAsTheProgram();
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
    benchmark::RunSpecifiedBenchmarks(&reporter);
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

// The status board of a big business: 2,000 places in 40 groups, 800 of them with an open
// bill, 100,000 bill lines. Loading the board (HotelBoard::Load: the page's one query and a
// place object per row) is measured against the raw floor of that query (the recordset
// walked field by field), and a refresh after 10 places changed is measured with the number
// of tiles it reports for repainting (goal: load <= 1.2 x floor and under 50 ms on the local
// file; a refresh repaints <= 10 tiles). The load includes dropping the board it made, as a
// reload drops the previous places.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "HotelBoard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{
constexpr int kPlaces = 2000;
constexpr int kOpen = 800;
constexpr int kLines = 100000;
const QString kSql = HotelBoard::BoardSql(QStringLiteral("v_Hotel"), QString(), 0);

std::unique_ptr<TestDb> g_db[2];

bool exec(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

QString series(int n, const QString &select)
{
    return QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ").arg(n) + select;
}

bool makePlaces(DbAdo &db)
{
    return exec(db, "DELETE FROM Hotel") && exec(db, "DELETE FROM Hotel_Group") &&
           exec(db, series(40, "INSERT INTO Hotel_Group (ID, ParentID, OrderNo, Code, Name) "
                               "SELECT g, 0, g, 'G' || g, '区域' || g FROM s")) &&
           exec(db, series(kPlaces, QStringLiteral(
                                        "INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, "
                                        "BillCode, ParentID, PriceDay, PriceHour, Price, Agio, RoomTel, Address) "
                                        "SELECT g, 1 + g % 40, 1 + g % 40, g, 'P' || g, 'P' || g, '区域' || (1 + g % 40), "
                                        "CASE WHEN g <= %1 THEN 1 WHEN g % 10 = 0 THEN 3 ELSE 0 END, "
                                        "CASE WHEN g <= %1 THEN 'B' || g ELSE NULL END, 0, 168, 30, 168, 1, '8' || g, '一楼' "
                                        "FROM s").arg(kOpen))) &&
           exec(db, series(kOpen, "INSERT INTO Hotel_BKKD (ID, BillCode, Code, Name, BeginDate, RZState, Customer, "
                                  "TotalPrice, TotalSumHK, YJMoney, YZDays) SELECT g, 'B' || g, 'P' || g, 'P' || g, "
                                  "'2024-03-10 13:00:00', '正在消费', '宾客' || g, g % 500, g % 500, 100, 1 FROM s")) &&
           exec(db, series(kLines, QStringLiteral("INSERT INTO Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, "
                                                  "Price, SumP, XFDate) SELECT g, 'B' || (1 + g % %1), g, 'G' || (g % 300), "
                                                  "'商品', 1, 10, 10, '2024-03-10 13:00:00' FROM s").arg(kOpen)));
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return g_db[kind]->Db().get();
}

void floor(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        RecordsetPtr rs = db->OpenRecordset(kSql);
        if (!rs || rs->RecordCount() != kPlaces) {
            state.SkipWithError("query failed");
            return;
        }
        const int fields = rs->FieldCount();
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < fields; ++i) {
                QVariant v = rs->Value(i);
                benchmark::DoNotOptimize(v);
            }
    }
}

void load(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        HotelBoard board;
        QList<int> changed;
        if (!board.Load(*db, kSql, 1, &changed) || changed.size() != kPlaces) {
            state.SkipWithError("load failed");
            return;
        }
    }
}

// Each round 10 places change state outside the timing; the reload reports the tiles to
// repaint.
void refresh(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    HotelBoard board;
    if (!board.Load(*db, kSql, 1)) {
        state.SkipWithError("load failed");
        return;
    }
    int round = 0;
    qint64 repainted = 0;
    qint64 worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int first = 1000 + (round++ % 90) * 10;
        const bool ok = exec(*db, QStringLiteral("UPDATE Hotel SET State = CASE WHEN State = 4 THEN 0 ELSE 4 END "
                                                 "WHERE ID > %1 AND ID <= %2").arg(first).arg(first + 10));
        state.ResumeTiming();
        QList<int> changed;
        if (!ok || !board.Load(*db, kSql, 1, &changed)) {
            state.SkipWithError("refresh failed");
            return;
        }
        repainted += changed.size();
        worst = qMax<qint64>(worst, changed.size());
    }
    state.counters["tiles_per_refresh"] = benchmark::Counter(double(repainted) / double(qMax(1, round)));
    state.counters["worst_refresh"] = double(worst);
}

void BM_BoardFloor_Local(benchmark::State &s) { floor(s, TestDb::Local); }
void BM_BoardLoad_Local(benchmark::State &s) { load(s, TestDb::Local); }
void BM_BoardRefresh10_Local(benchmark::State &s) { refresh(s, TestDb::Local); }
void BM_BoardFloor_Server(benchmark::State &s) { floor(s, TestDb::Server); }
void BM_BoardLoad_Server(benchmark::State &s) { load(s, TestDb::Server); }
void BM_BoardRefresh10_Server(benchmark::State &s) { refresh(s, TestDb::Server); }

BENCHMARK(BM_BoardFloor_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_BoardLoad_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_BoardRefresh10_Local)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_BoardFloor_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_BoardLoad_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_BoardRefresh10_Server)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makePlaces);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("board load", engine, QStringLiteral("BM_BoardLoad_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_BoardFloor_%1").arg(QLatin1String(engine)), 1.2);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

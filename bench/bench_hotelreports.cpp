// The front desk's analyses over a year of business: 100,000 guest bills with 1,000,000
// consumption lines and 100,000 payments on 100 rooms. Each analysis (filling the window's
// work tables in one transaction, adding its total rows and opening its result) against its
// floor run directly on the driver with every row read:
//   Goods: the items and payment modes of the year (rankings, by goods), against the grouped
//          queries that give the same figures;
//   Places: the room figures by guest source and room group of the year with the printed
//           report's counters (by place), against the analysis's own statements;
//   Days: the months of this year and the last (year comparison, lines by their date),
//         against the analysis's own statements.
// On the local file and, when SPADESK_PG_HOST is set, on the PostgreSQL server.
// Prints the ratios (run by run, their medians); the goal is at most 1.3.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "Clock.h"
#include "RunState.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "mdlRptFrame.h"
#include "mdlRptHotel.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{
constexpr int kBills = 100000;
constexpr int kLinesPerBill = 10;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2025, 1, 1), QTime(0, 0));

std::unique_ptr<TestDb> g_db[2];

bool run(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(300)), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// A year of business: bill g settles at g × 315 seconds into 2024 (every 50th is still open,
// every 10th is a hand tag); its ten lines are dated an hour before, one of them a room fee.
bool makeYear(DbAdo &db)
{
    const bool pg = db.DbKind() == DbAdo::KindServer;
    auto at = [&](const QString &seconds) {
        return pg ? QStringLiteral("(TIMESTAMP '2024-01-01 00:00:00' + (%1) * INTERVAL '1 second')").arg(seconds)
                  : QStringLiteral("datetime('2024-01-01 00:00:00', '+' || (%1) || ' seconds')").arg(seconds);
    };
    const QString series = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");
    return run(db, QStringLiteral("DELETE FROM Hotel"))
           && run(db, series.arg(100)
                          + QStringLiteral("INSERT INTO Hotel (ID, Code, Name, GroupName, State) "
                                           "SELECT g, 'R' || g, 'R' || g, 'G' || (g % 5), g % 3 FROM s"))
           && run(db, series.arg(kBills)
                          + QStringLiteral("INSERT INTO Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, TotalPrice, "
                                           "RZState, IsHotel, BillDate, EndDate, CusCount, Sex) "
                                           "SELECT g, 'K' || g, 'R' || (g % 100 + 1), 'G' || (g % 5), 'S' || (g % 7), 95, "
                                           "CASE WHEN g % 50 = 0 THEN '正在消费' ELSE '已经离店' END, "
                                           "CASE WHEN g % 10 = 0 THEN 0 ELSE 1 END, %1, %2, 1 + g % 3, "
                                           "CASE WHEN g % 2 = 0 THEN '男' ELSE '女' END FROM s")
                                .arg(at(QStringLiteral("g * 315 - 3600")), at(QStringLiteral("g * 315"))))
           && run(db, series.arg(kBills * kLinesPerBill)
                          + QStringLiteral("INSERT INTO Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, "
                                           "IsRoom, XFDate) "
                                           "SELECT g, 'K' || ((g - 1) / %1 + 1), CASE WHEN g % %1 = 0 THEN '主房间费' "
                                           "ELSE 'C' || (g % 500) END, 1 + g % 3, 10, 9.5, "
                                           "CASE WHEN g % %1 = 0 THEN 1 ELSE 0 END, %2 FROM s")
                                .arg(kLinesPerBill)
                                .arg(at(QStringLiteral("((g - 1) / %1 + 1) * 315 - 3600").arg(kLinesPerBill))))
           && run(db, series.arg(kBills)
                          + QStringLiteral("INSERT INTO Hotel_SFB (ID, BillCode, SKMode, TotalSumHK, TotalPrice, JSState, "
                                           "BillDate) SELECT g, 'JZ' || g, CASE g % 3 WHEN 0 THEN '现金' WHEN 1 THEN '刷卡' "
                                           "ELSE '储值卡扣除' END, 100, 95, CASE WHEN g % 97 = 0 THEN '退单' ELSE '已结账' END, "
                                           "%1 FROM s")
                                .arg(at(QStringLiteral("g * 315"))))
           && run(db, QStringLiteral("ANALYZE"));
}

QString date(const QDateTime &dt) { return RptDateText(dt); }

// The grouped queries of each analysis, as plain SELECTs. Goods: the items of the bills
// settled in the year, and the money taken by payment mode (payments, deposits, top-ups), as
// the analysis writes them.
QStringList goodsSql()
{
    const QString paidOnce = QStringLiteral("(Coalesce(%1,0)-Case When JSState='已结账' Then Coalesce(GZMoney,0) Else 0 End)");
    return {QStringLiteral("Select Coalesce(CLName,'') As K, Count(*) As C, Sum(Coalesce(Amount,0)*Coalesce(OriginPrice,0)) As JZ, "
                           "Sum(Coalesce(SumP,0)) As P From v_HotelXF Where RZState='已经离店' And (VoidFlag Is Null Or "
                           "VoidFlag=0) And") +
                RptPeriodClause(QStringLiteral("EndDate"), kStart, kEnd) + QStringLiteral(" Group By Coalesce(CLName,'')"),
            QStringLiteral("Select Coalesce(SKMode,''), Sum(Case When Coalesce(VoidFlag,0)=0 Then 1 Else 0 End), Sum(%1), Sum(%2), "
                           "Sum(Coalesce(SSMoney,0)), Sum(Coalesce(GZMoney,0)) From Hotel_SFB Where Coalesce(JSState,'')<>'退单' "
                           "And BillDate>=%3 And BillDate<%4 Group By Coalesce(SKMode,'')")
                .arg(paidOnce.arg(QLatin1String("TotalSumHK")), paidOnce.arg(QLatin1String("TotalPrice")), date(kStart), date(kEnd)),
            QStringLiteral("Select Coalesce(SKMode,''), Sum(TotalPrice) From Hotel_YJGL Where BillDate>=%1 And BillDate<%2 "
                           "Group By Coalesce(SKMode,'')")
                .arg(date(kStart), date(kEnd)),
            QStringLiteral("Select Coalesce(SKMode,''), Sum(JFValue) From Mem_Pay Where PayDate>=%1 And PayDate<%2 "
                           "Group By Coalesce(SKMode,'')")
                .arg(date(kStart), date(kEnd))};
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return g_db[kind]->Db().get();
}

void floorOf(benchmark::State &state, int kind, const QStringList &texts)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    QStringList sql;
    for (const QString &t : texts)
        sql << db->ConvertSql(t);
    for (auto _ : state) {
        for (const QString &s : sql) {
            QSqlQuery q(db->Database());
            q.setForwardOnly(true);
            if (!q.exec(s)) {
                state.SkipWithError(qPrintable(q.lastError().text()));
                return;
            }
            const int fields = q.record().count();
            while (q.next())
                for (int i = 0; i < fields; ++i) {
                    QVariant v = q.value(i);
                    benchmark::DoNotOptimize(v);
                }
        }
    }
}

void analysis(benchmark::State &state, int kind, bool (*routine)(RptArgs &, QString *))
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        RptArgs a;
        a.db = db;
        a.periodStart = kStart;
        a.periodEnd = kEnd;
        QVariantMap parms;
        a.params = &parms;
        QString error;
        if (!routine(a, &error) || !a.result || a.result->RecordCount() == 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
}

// The floor of an analysis whose statements are its own (several grouped passes staged, the
// work table's figures computed in SQL, read back in order): those statements, recorded from
// one run of it, replayed directly on the driver inside one transaction with every row read.
void recordedFloor(benchmark::State &state, int kind, bool (*routine)(RptArgs &, QString *))
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    RptArgs a;
    a.db = db;
    a.periodStart = kStart;
    a.periodEnd = kEnd;
    QVariantMap parms;
    a.params = &parms;
    QString error;
    bool ok = false;
    const Bench::Statements statements = Bench::Record(*db, [&] { return routine(a, &error); }, &ok);
    if (!ok || statements.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("the run to record failed: ") + error));
        return;
    }
    for (auto _ : state) {
        if (!Bench::ReplayInTransaction(*db, statements)) {
            state.SkipWithError("a statement failed");
            return;
        }
    }
    state.counters["statements"] = double(statements.size());
}

void BM_GoodsFloor_Local(benchmark::State &s) { floorOf(s, TestDb::Local, goodsSql()); }
void BM_Goods_Local(benchmark::State &s) { analysis(s, TestDb::Local, AnlyHotelPHB); }
void BM_PlacesFloor_Local(benchmark::State &s) { recordedFloor(s, TestDb::Local, AnlyHotel); }
void BM_Places_Local(benchmark::State &s) { analysis(s, TestDb::Local, AnlyHotel); }
void BM_DaysFloor_Local(benchmark::State &s) { recordedFloor(s, TestDb::Local, AnlyHotelYear); }
void BM_Days_Local(benchmark::State &s) { analysis(s, TestDb::Local, AnlyHotelYear); }
void BM_GoodsFloor_Server(benchmark::State &s) { floorOf(s, TestDb::Server, goodsSql()); }
void BM_Goods_Server(benchmark::State &s) { analysis(s, TestDb::Server, AnlyHotelPHB); }
void BM_PlacesFloor_Server(benchmark::State &s) { recordedFloor(s, TestDb::Server, AnlyHotel); }
void BM_Places_Server(benchmark::State &s) { analysis(s, TestDb::Server, AnlyHotel); }
void BM_DaysFloor_Server(benchmark::State &s) { recordedFloor(s, TestDb::Server, AnlyHotelYear); }
void BM_Days_Server(benchmark::State &s) { analysis(s, TestDb::Server, AnlyHotelYear); }

#define HOTEL_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime()
HOTEL_BENCH(BM_GoodsFloor_Local);
HOTEL_BENCH(BM_Goods_Local);
HOTEL_BENCH(BM_PlacesFloor_Local);
HOTEL_BENCH(BM_Places_Local);
HOTEL_BENCH(BM_DaysFloor_Local);
HOTEL_BENCH(BM_Days_Local);
HOTEL_BENCH(BM_GoodsFloor_Server);
HOTEL_BENCH(BM_Goods_Server);
HOTEL_BENCH(BM_PlacesFloor_Server);
HOTEL_BENCH(BM_Places_Server);
HOTEL_BENCH(BM_DaysFloor_Server);
HOTEL_BENCH(BM_Days_Server);
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ResetRunState();
    Bench::OpenAccountSets(g_db, makeYear);
    // The year comparison compares the present year, 2024 here, with the one before.
    Clock::SetFixed(QDateTime(QDate(2024, 12, 31), QTime(23, 0)));

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        for (const char *what : {"Goods", "Places", "Days"})
            reporter.Goal(qPrintable(QStringLiteral("front-desk analysis: %1").arg(QString::fromLatin1(what).toLower())), engine,
                          QStringLiteral("BM_%1_%2").arg(QLatin1String(what), QLatin1String(engine)),
                          QStringLiteral("BM_%1Floor_%2").arg(QLatin1String(what), QLatin1String(engine)), 1.3);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

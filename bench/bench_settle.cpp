// Settling a guest bill of 50 lines with a member card (SettleHotel: the claim of the bill,
// the lines frozen, the bill's totals from its lines, the card debit, the payment row, the
// place freed, the member's totals and grade), against its floor: the same statements,
// recorded from the program, in the same kind of transaction, run directly on the driver
// with bound values.
// On the local file and, when SPADESK_PG_HOST is set, on the PostgreSQL server. Each
// settlement runs inside a transaction that is rolled back outside the timing, so every
// repetition meets the same open bill. Goal: at most 1.5.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "Clock.h"
#include "clsHotel.h"
#include "mdlHotel.h"
#include "mdlOrderTotals.h"
#include "mdlSettle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{
constexpr int kLines = 50;
std::unique_ptr<TestDb> g_db[2];
struct Prepared
{
    clsHotel board;
    clsHotel work;
    SettlePrep prep;
    bool ok = false;
};
Prepared g_prep[2];

bool exec(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (!q.exec(db.ConvertSql(sql))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// An open stay on place 101 with 50 goods lines, and a member whose card covers it.
bool makeStay(DbAdo &db)
{
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    if (!exec(db, "UPDATE Hotel SET State=1, BillCode='B1' WHERE Code='101'") ||
        !exec(db, "INSERT INTO Hotel_BKKD (ID, BillCode, Code, Name, GroupName, BeginDate, RZState, YZDays, YJMoney) "
                  "VALUES (1, 'B1', '101', '101', '标准间', '2024-03-10 13:00:00', '正在消费', 1, 0)") ||
        !exec(db, "INSERT INTO Member (ID, Code, Name, TotalJE, UseFlag) VALUES (1, 'M1', '会员', 1000000, '可用')") ||
        !exec(db, "INSERT INTO Mem_Pay (ID, ObjID, JFValue, JF) VALUES (1, 1, 1000000, 0)"))
        return false;
    // The bill history of an account set in use: 100,000 bills of every kind, two in five of
    // them member bills (points 46, consumption 47) of about 1,000 members, the rest sales and
    // purchases whose object ID is a customer's or a supplier's.
    const QString day = db.DbKind() == DbAdo::KindServer
                            ? QStringLiteral("TIMESTAMP '2023-01-01 08:00:00' + (g % 400) * INTERVAL '1 day'")
                            : QStringLiteral("datetime('2023-01-01 08:00:00', '+' || (g % 400) || ' days')");
    if (!Bench::Exec(db, QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 100000) "
                                        "INSERT INTO JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, TotalJF, "
                                        "SKMode, BillDate) SELECT g, 'H' || g, CASE g % 5 WHEN 0 THEN 46 WHEN 1 THEN 47 "
                                        "WHEN 2 THEN 31 ELSE 41 END, g % 997 + 1, CASE WHEN g % 5 = 2 THEN 1 ELSE -1 END, "
                                        "10, 1, '现金', ") + day + QStringLiteral(" FROM s"))
        || !Bench::Exec(db, QStringLiteral("ANALYZE")))
        return false;
    for (int i = 1; i <= kLines; ++i)
        if (!exec(db, QStringLiteral("INSERT INTO Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, OriginPrice, "
                                     "CJPrice, Agio, Price, SumP, XFDate) VALUES (%1, 'B1', %1, 'G%1', '商品%1', 2, 5, 5, 1, 5, "
                                     "10, '2024-03-10 13:00:00')").arg(i)))
            return false;
    return true;
}

bool prepare(DbAdo &db)
{
    if (!makeStay(db))
        return false;
    const int kind = db.DbKind();
    Prepared &p = g_prep[kind];
    clsHotelPtr h = GetHotelByCode(db, QStringLiteral("101"), QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    if (!h)
        return false;
    p.board = *h;
    p.work = *h;
    QString error;
    if (!PrepareSettle(db, p.work, 27, QStringLiteral("收银员"), p.prep, &error)) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(error));
        return false;
    }
    p.work.SKMode = QStringLiteral("储值卡扣除");
    p.work.CustomerCode = QStringLiteral("M1");
    p.work.BKZFMoney = p.work.SSMoney();
    p.ok = p.prep.Lines.size() == kLines;
    if (p.ok && !qEnvironmentVariableIsEmpty("SPADESK_BENCH_EXPLAIN")) {
        clsHotel work = p.work;
        QString why;
        bool settled = false;
        db.BeginTrans();
        const Bench::Statements list = Bench::Record(
            db, [&] { return SettleHotel(db, work, p.board, p.prep, QStringLiteral("收银员"), &why); }, &settled);
        db.RollbackTrans();
        for (const Bench::Statement &st : list)
            if (st.sql.contains(QLatin1String("From Member M")))
                Bench::Explain(db, "member totals", QString(st.sql).replace(QLatin1String("M.Code=?"), QLatin1String("M.Code='M1'")));
    }
    return p.ok;
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready() || !g_prep[kind].ok) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return g_db[kind]->Db().get();
}

void settle(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    const Prepared &p = g_prep[kind];
    qint64 statements = 0;
    for (auto _ : state) {
        clsHotel work = p.work;
        const qint64 before = db->StatementCount();
        db->BeginTrans();
        QString error;
        const bool ok = SettleHotel(*db, work, p.board, p.prep, QStringLiteral("收银员"), &error);
        state.PauseTiming();
        statements = db->StatementCount() - before;
        db->RollbackTrans();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["statements"] = double(statements);
}

// The floor: the statements of one settlement (recorded from the program: the claim of the
// bill, its deposits read again, the lines frozen and summed, the bill's totals, the card
// debit, the payment's code checked, its number taken and the row inserted, on the server
// under a savepoint, every place table freed, the member's sums read and written, the
// grades read), replayed directly on the driver with bound values inside the same kind of
// transaction (on the server with the shared claim every transaction holds).
void direct(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    const Prepared &p = g_prep[kind];
    clsHotel work = p.work;
    QString error;
    bool ok = false;
    db->BeginTrans();
    const Bench::Statements statements = Bench::Record(
        *db, [&] { return SettleHotel(*db, work, p.board, p.prep, QStringLiteral("收银员"), &error); }, &ok);
    db->RollbackTrans();
    if (!ok) {
        state.SkipWithError(qPrintable(QStringLiteral("the settlement to record failed: ") + error));
        return;
    }
    for (auto _ : state) {
        ok = db->BeginTrans() && Bench::Replay(*db, statements);
        state.PauseTiming();
        db->RollbackTrans();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("a statement failed");
            return;
        }
    }
    state.counters["statements"] = double(statements.size());
}

void BM_Settle_Local(benchmark::State &s) { settle(s, TestDb::Local); }
void BM_Direct_Local(benchmark::State &s) { direct(s, TestDb::Local); }
void BM_Settle_Server(benchmark::State &s) { settle(s, TestDb::Server); }
void BM_Direct_Server(benchmark::State &s) { direct(s, TestDb::Server); }

BENCHMARK(BM_Settle_Local)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Direct_Local)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Settle_Server)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Direct_Server)->Unit(benchmark::kMicrosecond)->MinTime(1)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, prepare);

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("settlement by member card", engine, QStringLiteral("BM_Settle_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Direct_%1").arg(QLatin1String(engine)), 1.5);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

// Settling a guest bill of 50 lines with a member card (SettleHotel: the claim of the bill,
// the lines frozen, the bill's totals from its lines, the card debit, the payment row, the
// place freed, the member's totals and grade), against its floor: the same statements, in the
// same transaction, run directly on the driver with bound values.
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

// The statements the settlement runs, in its order, each prepared and bound on the driver:
// the transaction with its claim (on the server the shared claim every transaction holds),
// the bills claimed and their deposits read again, the lines frozen and summed, the bills'
// totals, the card debit, the payment's code checked, its number taken and the row inserted
// (on the server under a savepoint, as a key another till took must undo only the insert),
// every place table freed, the member's sums read and written, the grades read.
void direct(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    const Prepared &p = g_prep[kind];
    const bool server = kind == TestDb::Server;
    const QString now = QStringLiteral("2024-03-10 15:00:00");
    QSqlDatabase qdb = db->Database();
    auto run = [&](const QString &sql, const QVariantList &args) {
        QSqlQuery q(qdb);
        q.setForwardOnly(true);
        const bool ok = q.prepare(db->ConvertSql(sql)) && [&] {
            for (const QVariant &a : args)
                q.addBindValue(a);
            return q.exec();
        }();
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
            return false;
        }
        const int fields = q.record().count();
        while (q.next())
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(q.value(i));
        return true;
    };
    auto plain = [&](const QString &sql) { return QSqlQuery(qdb).exec(sql); };
    const QString member = QStringLiteral(
        "Select M.ID, (Select Coalesce(Sum(JFValue),0) From Mem_Pay Where ObjID=M.ID), (Select Coalesce(Sum(-1*TotalPrice*"
        "InOutType),0) From JXC_IOCK Where ObjID=M.ID And OrderType>=46 And OrderType<=47 And (FlagE Is Null Or FlagE > -1)), "
        "(Select Coalesce(Sum(-1*TotalPrice*InOutType),0) From JXC_IOCK Where ObjID=M.ID And OrderType>=46 And OrderType<=47 "
        "And SKMode='储值卡扣除' And (FlagE Is Null Or FlagE > -1)), (Select Coalesce(Sum(") +
        HotelPaidOnceSql(QStringLiteral("TotalPrice")) +
        QStringLiteral("),0) From Hotel_SFB Where CustomerCode=M.Code), (Select Coalesce(Sum(CZKMoney),0) From Hotel_SFB Where "
                       "CustomerCode=M.Code And SKMode='储值卡扣除'), (Select Coalesce(Sum(JF),0) From Mem_Pay Where ObjID=M.ID), "
                       "(Select Coalesce(Sum(TotalJF),0) From JXC_IOCK Where ObjID=M.ID And OrderType=47 And (FlagE Is Null Or "
                       "FlagE > -1)), (Select Coalesce(Sum(TotalJF),0) From JXC_IOCK Where ObjID=M.ID And OrderType=46 And (FlagE "
                       "Is Null Or FlagE > -1)) From Member M Where M.Code=?");
    const double amount = p.work.TotalPrice;
    const QString code = p.work.BillCode;
    for (auto _ : state) {
        bool ok = server ? qdb.transaction() && plain(QStringLiteral("SELECT pg_advisory_xact_lock_shared(1)"))
                         : plain(QStringLiteral("BEGIN IMMEDIATE"));
        ok = ok &&
             run("Update Hotel_BKKD Set RZState='已经离店', CustomerCode=?, Customer=?, RelBillCode=?, EndDate=?, "
                 "JSState=? Where RZState='正在消费' And BillCode In (?)",
                 {QStringLiteral("M1"), QVariant(), code, now, QStringLiteral("已结账"), QStringLiteral("B1")}) &&
             run("Select Coalesce(Sum(YJMoney),0) From Hotel_BKKD Where BillCode In (?)", {QStringLiteral("B1")}) &&
             run("Update Hotel_XFMX Set StopJS=1 Where BillCode In (?)", {QStringLiteral("B1")}) &&
             run("Select BillCode, Sum(SumP), Sum(Amount*OriginPrice) From Hotel_XFMX Where BillCode In (?) Group By BillCode",
                 {QStringLiteral("B1")}) &&
             run("Update Hotel_BKKD Set TotalPrice=?, TotalSumHK=? Where BillCode=?", {amount, amount, QStringLiteral("B1")}) &&
             run("Update Member Set TotalJE=TotalJE-?, TotalXFCZK=Coalesce(TotalXFCZK,0)+? Where Code=? And "
                 "Coalesce(NullIf(UseFlag,''),'可用')='可用' And TotalJE>=?",
                 {amount, amount, QStringLiteral("M1"), amount - 0.004}) &&
             run("Select Count(*) From Hotel_SFB Where BillCode=?", {code}) &&
             run("Select Max(ID) From Hotel_SFB", {}) &&
             (!server || plain(QStringLiteral("SAVEPOINT payment"))) &&
             run("Insert Into Hotel_SFB (ID, BillCode, BillDate, BillMan, CZKMoney, Customer, CustomerCode, DJQMoney, GZMoney, "
                 "InvoiceFlag, JSState, OrderCaption, OutDepartMent, QDMoney, SKMode, SSMoney, TotalPrice, TotalSumHK, YJMoney) "
                 "Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {1, code, now, QStringLiteral("收银员"), amount, QVariant(), QStringLiteral("M1"), 0, 0, 0,
                  QStringLiteral("已结账"), QVariant(), QVariant(), 0, QStringLiteral("储值卡扣除"), amount, amount, amount, 0}) &&
             (!server || plain(QStringLiteral("RELEASE SAVEPOINT payment"))) &&
             run("Update Hotel Set ParentID=0, ParentCode=NULL, BillCode=NULL, State=? Where State=1 And BillCode In (?)",
                 {0, QStringLiteral("B1")}) &&
             run("Update YL_Hotel Set ParentID=0, ParentCode=NULL, BillCode=NULL, State=? Where State=1 And BillCode In (?)",
                 {0, QStringLiteral("B1")}) &&
             run("Update YL_SP Set ParentID=0, ParentCode=NULL, BillCode=NULL, State=? Where State=1 And BillCode In (?)",
                 {0, QStringLiteral("B1")}) &&
             run(member, {QStringLiteral("M1")}) &&
             run("Update Member Set TotalJE=?, TotalJF=?, TotalXF=?, TotalXFCZK=? Where ID=?", {1000000 - amount, 0, amount, amount, 1}) &&
             run("Select * From Mem_Grade Order By Data Desc, ID", {});
        state.PauseTiming();
        if (server)
            qdb.rollback();
        else
            plain(QStringLiteral("ROLLBACK"));
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("statement failed");
            return;
        }
    }
}

void BM_Settle_Local(benchmark::State &s) { settle(s, TestDb::Local); }
void BM_Direct_Local(benchmark::State &s) { direct(s, TestDb::Local); }
void BM_Settle_Server(benchmark::State &s) { settle(s, TestDb::Server); }
void BM_Direct_Server(benchmark::State &s) { direct(s, TestDb::Server); }

BENCHMARK(BM_Settle_Local)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_Direct_Local)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_Settle_Server)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_Direct_Server)->Unit(benchmark::kMicrosecond)->MinTime(1);
}  // namespace

int main(int argc, char **argv)
{
    Bench::SetTimeZoneAsTheProgram();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, prepare);

    Bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("settlement by member card", engine, QStringLiteral("BM_Settle_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_Direct_%1").arg(QLatin1String(engine)), 1.5);
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

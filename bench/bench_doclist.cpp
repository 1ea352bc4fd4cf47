// Opening the member list of 50,000 members in its module window and searching it (the
// window's statement, the list grid filled row by row into its model, the first record
// read for the property pane) against the raw SQL floor: the window's own statements with
// their values run straight through the driver with every field of every row read
// (Bench::ReadRows). On the local file and, when SPADESK_PG_HOST is set, on the PostgreSQL
// server. Prints the ratio (run by run, its median); the goal is at most 1.5.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "../tests/documents/DocFixture.h"
#include "DocWindow.h"
#include "mdlDbConn.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kMembers = 50000;
const QString kSearch = QStringLiteral("会员12");

std::unique_ptr<TestDb> g_db[2];

bool makeMembers(DbAdo &db)
{
    QSqlQuery q(db.Database());
    const QString sql = QStringLiteral(
                            "WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                            "INSERT INTO Member (ID, GroupID, OrderNo, Code, Name, MobileTel, UseFlag) "
                            "SELECT g, g % 20, g, 'M' || g, '会员' || g, '139' || g, '可用' FROM s")
                            .arg(kMembers);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

DbAdo *connection(benchmark::State &state, int kind)
{
    if (!g_db[kind] || !g_db[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    gDbAdo = g_db[kind]->Db();
    return gDbAdo.get();
}

// The member window as the main window opens it with the whole list, then a name search.
void window(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    for (auto _ : state) {
        auto w = std::make_unique<DocWindow>();
        w->Init(3);
        w->SetShowNav(false);
        w->SetSqlCont(QStringLiteral("1=1"));
        w->FormLoad();
        const int all = w->grdPage.Rows() - 1;
        w->ChooseSearchField(w->SearchFieldCaptions().indexOf(QStringLiteral("姓名")));
        w->mSearch.text = kSearch;
        w->RunSearch();
        const int found = w->grdPage.Rows() - 1;
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
        if (all != kMembers || found < 1 || found >= kMembers) {
            state.SkipWithError("wrong list");
            return;
        }
    }
}

// The same statements straight through the driver, every field read.
void floor(benchmark::State &state, int kind)
{
    DbAdo *db = connection(state, kind);
    if (!db)
        return;
    // The window's own statements with their values (the list's columns named, the list, the
    // first record, the search, its first record), taken from a window opened outside the
    // timing.
    Bench::Statements statements;
    {
        DocWindow w;
        bool ok = false;
        statements = Bench::Record(
            *db,
            [&w] {
                w.Init(3);
                w.SetShowNav(false);
                w.SetSqlCont(QStringLiteral("1=1"));
                w.FormLoad();
                w.ChooseSearchField(w.SearchFieldCaptions().indexOf(QStringLiteral("姓名")));
                w.mSearch.text = kSearch;
                w.RunSearch();
                return w.grdPage.Rows() > 1;
            },
            &ok);
        if (!ok) {
            state.SkipWithError("no list");
            return;
        }
    }
    for (auto _ : state) {
        qint64 rows = 0;
        for (const Bench::Statement &s : statements) {
            const qint64 n = Bench::ReadRows(*db, s);
            if (n < 0) {
                state.SkipWithError("query failed");
                return;
            }
            rows += n;
        }
        if (rows <= kMembers) {
            state.SkipWithError("wrong row count");
            return;
        }
    }
}

void BM_RawSql_Local(benchmark::State &s) { floor(s, TestDb::Local); }
void BM_MemberWindow_Local(benchmark::State &s) { window(s, TestDb::Local); }
void BM_RawSql_Server(benchmark::State &s) { floor(s, TestDb::Server); }
void BM_MemberWindow_Server(benchmark::State &s) { window(s, TestDb::Server); }

BENCHMARK(BM_RawSql_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_MemberWindow_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_RawSql_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_MemberWindow_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::OpenAccountSets(g_db, makeMembers);
    // The member module and its list layout, in the configuration database open now.
    if (!gDbSys || !DocFixture::members()) {
        std::fprintf(stderr, "no member module\n");
        return 1;
    }

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"})
        reporter.Goal("member list", engine, QStringLiteral("BM_MemberWindow_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_RawSql_%1").arg(QLatin1String(engine)), 1.5);
    gDbAdo.reset();
    g_db[1].reset();
    g_db[0].reset();
    return 0;
}

// Walking a 100,000-row recordset (OpenRecordset, then MoveNext over every row reading
// every field) against the floor of reading the same rows: on the local file a plain
// SQLite C-API loop (prepare, step, read each column by its type), on the PostgreSQL server
// (when SPADESK_PG_HOST is set) a raw forward-only QSqlQuery, as the recordset reads through
// that driver. Prints the ratio (run by run, its median); the goal is at most 1.5. TZ is set as the
// program sets it. BENCH_QUERY replaces the query.

#include "DbAdo.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace
{
// The fill and the row check of each walk share this count. A walk expects kRows times the number
// of fields, so the seven columns of BenchRows give 700,000 values; a query put in through
// BENCH_QUERY must also return 100,000 rows or the run ends as an error.
constexpr int kRows = 100000;
const QString kQuery = qEnvironmentVariableIsEmpty("BENCH_QUERY") ? QStringLiteral("Select * From BenchRows")
                                                                   : qEnvironmentVariable("BENCH_QUERY");

// Declared before the connections: globals are destroyed in reverse order, so the directory goes
// after the connection that holds a file open in it.
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<DbAdo> g_local;
std::unique_ptr<DbAdo> g_server;
// Connected to another database than the measured one, because PostgreSQL cannot drop the database
// a session is itself connected to.
std::unique_ptr<DbAdo> g_admin;
QString g_serverName;

// Takes the connection settings from the environment and only the database name from the caller,
// so the admin and the measured connection reach the same server. Host pg with port 5433 becomes
// pg:5433; without a port the host stands alone.
void setServer(DbAdo &d, const QString &name)
{
    d.SetDbKind(DbAdo::KindServer);
    QString source = qEnvironmentVariable("SPADESK_PG_HOST");
    if (!qEnvironmentVariableIsEmpty("SPADESK_PG_PORT"))
        source += QLatin1Char(':') + qEnvironmentVariable("SPADESK_PG_PORT");
    d.SetDataSource(source);
    d.SetDatabaseName(name);
    d.SetLoginUser(qEnvironmentVariable("SPADESK_PG_USER", QStringLiteral("postgres")));
    d.SetPassword(qEnvironmentVariable("SPADESK_PG_PASSWORD"));
}

// Gives both engines the same rows. Row 1003, for example, gets Qty 33 (1003 % 97), Price 0.75 (3
// / 4.0), a BillDate of 16:43 on 1 January (1003 minutes after midnight) and a Memo; each third
// row has a NULL Memo, so the walks meet nulls too.
bool fill(DbAdo &db, bool server)
{
    // Raw statements: the rows are made with each engine's own series syntax.
    QSqlQuery q(db.Database());
    const QString create = QStringLiteral(
        "CREATE TABLE BenchRows (ID integer PRIMARY KEY, Code varchar(20), Name varchar(50), Qty integer, "
        "Price numeric(18,2), BillDate %1, Memo text)")
                               .arg(server ? QStringLiteral("timestamp") : QStringLiteral("DATETIME"));
    const QString insert = server
        ? QStringLiteral("INSERT INTO BenchRows SELECT g, 'C' || g, '货品名称 ' || g, g % 97, (g % 1000) / 4.0, "
                         "timestamp '2026-01-01' + (g % 5000) * interval '1 minute', "
                         "CASE WHEN g % 3 = 0 THEN NULL ELSE 'memo ' || g END FROM generate_series(1, %1) g")
              .arg(kRows)
        : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                         "INSERT INTO BenchRows SELECT g, 'C' || g, '货品名称 ' || g, g % 97, (g % 1000) / 4.0, "
                         "datetime('2026-01-01', '+' || (g % 5000) || ' minutes'), "
                         "CASE WHEN g % 3 = 0 THEN NULL ELSE 'memo ' || g END FROM s")
              .arg(kRows);
    // The insert runs only after the table exists, so the last error belongs to the statement that
    // failed.
    if (!q.exec(create) || !q.exec(insert)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

void walkRecordset(benchmark::State &state, DbAdo *db)
{
    // Null when the engine is not configured or its setup failed; the run is then reported as an
    // error instead of being timed.
    if (!db) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        // Opened inside the timed loop, so running the query counts as well as the walk, as it
        // does in the two floor loops.
        RecordsetPtr rs = db->OpenRecordset(kQuery, 2, 3, 3, 300);
        if (!rs) {
            state.SkipWithError("OpenRecordset failed");
            return;
        }
        const int fields = rs->FieldCount();
        qint64 n = 0;
        while (!rs->Eof()) {
            for (int i = 0; i < fields; ++i) {
                QVariant v = rs->Value(i);
                benchmark::DoNotOptimize(v);
                // Counts values, not rows, to compare with rows times fields below.
                ++n;
            }
            rs->MoveNext();
        }
        if (n != qint64(kRows) * fields)
            state.SkipWithError("wrong row count");
    }
}

void walkRawQuery(benchmark::State &state, DbAdo *db)
{
    if (!db) {
        state.SkipWithError("no database");
        return;
    }
    // Converted once, outside the timing: the floor holds the driver's work alone, while
    // OpenRecordset is handed the unconverted text on each pass.
    const QString sql = db->ConvertSql(kQuery);
    for (auto _ : state) {
        QSqlQuery q(db->Database());
        // Must be set before exec(); it lets the result drop rows already passed instead of
        // keeping them for moving back.
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            state.SkipWithError("query failed");
            return;
        }
        const int fields = q.record().count();
        qint64 n = 0;
        while (q.next()) {
            for (int i = 0; i < fields; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
                ++n;
            }
        }
        if (n != qint64(kRows) * fields)
            state.SkipWithError("wrong row count");
    }
}

// The local floor: SQLite's own API on a connection of its own, no driver in between.
void walkSqliteApi(benchmark::State &state, DbAdo *db)
{
    if (!db) {
        state.SkipWithError("no database");
        return;
    }
    sqlite3 *h = nullptr;
    // Read-only, so a missing file is an error instead of being created empty. The temporary UTF-8
    // path lives until the call returns, which is long enough.
    if (sqlite3_open_v2(db->DataSource().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing a null handle does nothing.
        sqlite3_close(h);
        state.SkipWithError("cannot open the file");
        return;
    }
    const QByteArray sql = db->ConvertSql(kQuery).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            // Leaves the loop instead of returning, so that the handle is still closed below.
            state.SkipWithError("prepare failed");
            break;
        }
        const int fields = sqlite3_column_count(st);
        qint64 n = 0;
        // An error ends this loop just as the end of the rows does; the count check below is what
        // tells them apart.
        while (sqlite3_step(st) == SQLITE_ROW) {
            Bench::ReadSqliteRow(st, fields);
            n += fields;
        }
        // Each pass finalizes its statement: sqlite3_close refuses to close a connection that
        // still has open ones.
        sqlite3_finalize(st);
        if (n != qint64(kRows) * fields)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(h);
}

// The pointers are read when a benchmark runs, not when it is registered, so main() can fill them
// first.
void BM_Recordset_Local(benchmark::State &s) { walkRecordset(s, g_local.get()); }
void BM_SqliteApi_Local(benchmark::State &s) { walkSqliteApi(s, g_local.get()); }

void BM_Recordset_Server(benchmark::State &s) { walkRecordset(s, g_server.get()); }
void BM_RawQuery_Server(benchmark::State &s) { walkRawQuery(s, g_server.get()); }

BENCHMARK(BM_Recordset_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SqliteApi_Local)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
// Real time matters most here: the server works in another process, whose time does not appear in
// this one's CPU time.
BENCHMARK(BM_Recordset_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_RawQuery_Server)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    g_dir = std::make_unique<QTemporaryDir>();
    const QString path = g_dir->filePath(QStringLiteral("bench.sys"));
    g_local = std::make_unique<DbAdo>();
    g_local->SetDbKind(DbAdo::KindLocal);
    g_local->SetDataSource(path);
    // The order counts: the file is created, then opened, then filled, and the first failure stops
    // the chain. Without a local database the server runs still go ahead.
    if (!DbAdo::CreateLocalFile(path) || !g_local->OpenConnection() || !fill(*g_local, false)) {
        std::fprintf(stderr, "local database: %s\n", qPrintable(g_local->LastError()));
        g_local.reset();
    }

    if (!qEnvironmentVariableIsEmpty("SPADESK_PG_HOST")) {
        // The process id keeps two runs on one server apart: process 4242 uses spadesk_bench_4242.
        g_serverName = QStringLiteral("spadesk_bench_%1").arg(QCoreApplication::applicationPid());
        g_admin = std::make_unique<DbAdo>();
        setServer(*g_admin, QStringLiteral("master"));
        g_server = std::make_unique<DbAdo>();
        setServer(*g_server, g_serverName);
        // The database has to be created through the admin connection before the measured
        // connection can open it.
        if (!g_admin->OpenConnection() || !g_admin->ExecuteSql(QStringLiteral("CREATE DATABASE ") + g_serverName)
            || !g_server->OpenConnection() || !fill(*g_server, true)) {
            std::fprintf(stderr, "server database: %s %s\n", qPrintable(g_admin->LastError()),
                         qPrintable(g_server->LastError()));
            // Only the measured connection is given up; the admin one stays, so a database created
            // before the failure is still dropped at the end.
            g_server.reset();
        }
    } else {
        std::fprintf(stderr, "SPADESK_PG_HOST unset: the server runs are skipped\n");
    }

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    reporter.Goal("recordset walk", "Local", QStringLiteral("BM_Recordset_Local"), QStringLiteral("BM_SqliteApi_Local"), 1.5);
    reporter.Goal("recordset walk", "Server", QStringLiteral("BM_Recordset_Server"), QStringLiteral("BM_RawQuery_Server"), 1.5);

    // Closed before the drop below, since PostgreSQL refuses to drop a database in use; FORCE ends
    // sessions that remain, and IF EXISTS covers a database that was never created.
    g_server.reset();
    g_local.reset();
    if (g_admin && g_admin->IsOpen())
        g_admin->ExecuteSql(QStringLiteral("DROP DATABASE IF EXISTS ") + g_serverName + QStringLiteral(" WITH (FORCE)"));
    g_admin.reset();
    return 0;
}

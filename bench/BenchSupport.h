#pragma once
// Shared by the benchmarks: the start (the program's time-zone setting, the installation's
// databases on both engines), the rounds every benchmark runs in, and a console reporter that
// keeps the time of every run so that a program's measure is set against its floor's run in
// the same round (the summary rows that repetitions add, mean, median, deviation and
// coefficient of variation, are not times of a run and are left out).

#include "DbAdoObserver.h"
#include "MsgService.h"
#include "ProcessDefaults.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMap>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace Bench
{
// Benchmarks run unattended: a message is written out and answered as the test sets' service
// answers by default (OK, Yes), never left waiting for a click; a benchmark that should not
// meet one fails on its result.
class UnattendedMsgService : public MsgService
{
  public:
    int Show(const QString &text, int buttons, int, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return (buttons == YesNo || buttons == YesNoCancel) ? Yes : OK;
    }
    bool Input(const QString &prompt, const QString &, QString &) override
    {
        std::fprintf(stderr, "asked: %s\n", qPrintable(prompt));
        return false;
    }
};

// After the application object: SPADESK_DATA_DIR defaults to the build's installation Data
// folder; an account set opens on each engine (the server's when SPADESK_PG_HOST is set) and
// gets prepare; one that cannot is left empty, and its benchmarks skip.
inline void OpenAccountSets(std::unique_ptr<TestDb> (&dbs)[2], bool (*prepare)(DbAdo &))
{
    if (qEnvironmentVariableIsEmpty("SPADESK_DATA_DIR"))
        qputenv("SPADESK_DATA_DIR", QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../root/Data"))
                                        .absolutePath().toLocal8Bit());
    for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
        dbs[kind] = std::make_unique<TestDb>(kind);
        if (!dbs[kind]->Ready() || !prepare(*dbs[kind]->Db())) {
            std::fprintf(stderr, "%s: %s\n", kind == TestDb::Local ? "local" : "server", qPrintable(dbs[kind]->Error()));
            dbs[kind].reset();
        }
    }
    // After the sets: each set's own service installs itself and, when its set goes, leaves
    // the interactive one in its place.
    static UnattendedMsgService unattended;
    MsgService::Install(&unattended);
}

// Runs one statement on the raw driver (fixture building); false, with the reason on stderr,
// when it fails.
inline bool Exec(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// As if a version before the program's record had last opened the set: its sources earlier,
// and no program recorded (which this program would take for a newer one).
inline bool MarkEarlier(DbAdo &db)
{
    return Exec(db, QStringLiteral("DELETE FROM Sys_Upgrade WHERE DbKey = 'program'")) &&
           Exec(db, QStringLiteral("UPDATE Sys_Upgrade SET SourceHash = 'earlier'"));
}

// The connection of an engine's account set; none (and the benchmark skipped) when it did
// not open.
inline DbAdo *Connection(benchmark::State &state, const std::unique_ptr<TestDb> (&dbs)[2], int kind)
{
    if (!dbs[kind] || !dbs[kind]->Ready()) {
        state.SkipWithError("no database");
        return nullptr;
    }
    return dbs[kind]->Db().get();
}

// Opens sql and reads every field of every row; the row count, or -1 when it did not open.
inline qint64 WalkRecordset(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs)
        return -1;
    const int fields = rs->FieldCount();
    qint64 n = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < fields; ++i) {
            QVariant v = rs->Value(i);
            benchmark::DoNotOptimize(v);
        }
        ++n;
    }
    return n;
}

// A statement as the program ran it: the engine's text and the values bound to it.
struct Statement
{
    QString sql;
    QVariantList values;
};
using Statements = QList<Statement>;

// The statements db runs while work runs; *ok gets what work returned.
inline Statements Record(DbAdo &db, const std::function<bool()> &work, bool *ok)
{
    Statements out;
    SetStatementObserver(db, [&](const QString &sql, const QVariantList &values) { out.append({sql, values}); });
    *ok = work();
    SetStatementObserver(db, {});
    return out;
}

// Binds values (as the statement observer recorded them) to a prepared SQLite statement.
inline void BindSqlite(sqlite3_stmt *st, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
}

// Reads one cell of a result row as what it is stored as: a number is not turned into text,
// a text or blob is read with its length.
inline void ReadSqliteCell(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
    case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
    case SQLITE_TEXT:
        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
        break;
    case SQLITE_BLOB:
        benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
        benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
        break;
    default: break;
    }
}

// Reads the first fields columns of an SQLite statement's current row, each by its type.
inline void ReadSqliteRow(sqlite3_stmt *st, int fields)
{
    for (int i = 0; i < fields; ++i)
        ReadSqliteCell(st, i);
}

// A list's floor: a recorded statement run straight on the driver with every field of every
// row read, the row count returned (-1, with the statement on stderr, when it fails). On the
// file through the SQLite API as the program's connection reads it, each column by its type
// (a number as a number, a text as its bytes), not through Qt's SQLite driver, which makes a
// QVariant of every field the program never makes; on the server a forward-only QSqlQuery,
// prepared and bound when it has values, as the program's connection reads.
inline qint64 ReadRows(DbAdo &db, const Statement &s)
{
    QSqlDatabase qdb = db.Database();
    qint64 rows = 0;
    if (db.DbKind() != DbAdo::KindServer) {
        sqlite3 *h = *static_cast<sqlite3 *const *>(qdb.driver()->handle().constData());
        const QByteArray text = s.sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", text.left(200).constData(), sqlite3_errmsg(h));
            sqlite3_finalize(st);
            return -1;
        }
        BindSqlite(st, s.values);
        const int fields = sqlite3_column_count(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ReadSqliteRow(st, fields);
            ++rows;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "%s: %s\n", text.left(200).constData(), sqlite3_errmsg(h));
            return -1;
        }
        return rows;
    }
    QSqlQuery q(qdb);
    q.setForwardOnly(true);
    bool ok;
    if (s.values.isEmpty()) {
        ok = q.exec(s.sql);
    } else {
        ok = q.prepare(s.sql);
        for (const QVariant &v : s.values)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(s.sql.left(200)), qPrintable(q.lastError().text()));
        return -1;
    }
    const int fields = q.record().count();
    while (q.next()) {
        for (int i = 0; i < fields; ++i) {
            QVariant v = q.value(i);
            benchmark::DoNotOptimize(v);
        }
        ++rows;
    }
    return rows;
}

// Runs recorded statements directly on the driver as a list's floor reads them (ReadRows),
// every row of a result read. False, with the statement on stderr, when one fails. A floor of
// replayed statements is the program's own work without the program: a ratio under 1 against
// it is the machine's load between repetitions, not work the program left out.
inline bool Replay(DbAdo &db, const Statements &list)
{
    for (const Statement &s : list)
        if (ReadRows(db, s) < 0)
            return false;
    return true;
}

// A floor's timed loop: the recorded statements replayed in a transaction that is rolled
// back outside the timing, so every repetition writes over the same rows.
inline void ReplayRolledBack(benchmark::State &state, DbAdo &db, const Statements &list)
{
    for (auto _ : state) {
        state.PauseTiming();
        db.BeginTrans();
        state.ResumeTiming();
        const bool ok = Replay(db, list);
        state.PauseTiming();
        db.RollbackTrans();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("a statement failed");
            return;
        }
    }
}

// Replays recorded statements inside one transaction of the connection (on the server with
// the shared claim every transaction of the program holds), committed when all ran.
inline bool ReplayInTransaction(DbAdo &db, const Statements &list)
{
    if (!db.BeginTrans())
        return false;
    if (!Replay(db, list)) {
        db.RollbackTrans();
        return false;
    }
    return db.CommitTrans();
}

// Writes rows into table (the columns named) by the most direct means each engine offers:
// on the file one prepared insert bound and stepped per row through the SQLite API, on the
// server one COPY of all rows through libpq. Inside the caller's transaction, if any. False,
// with the reason on stderr, when it fails.
inline bool BulkInsert(DbAdo &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QSqlDatabase qdb = db.Database();
    const QString cols = columns.join(QStringLiteral(", "));
    if (db.DbKind() != DbAdo::KindServer) {
        sqlite3 *h = *static_cast<sqlite3 *const *>(qdb.driver()->handle().constData());
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql =
            (QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") +
             marks.join(QLatin1Char(',')) + QLatin1Char(')'))
                .toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(h));
            sqlite3_finalize(st);
            return false;
        }
        for (const QVariantList &r : rows) {
            for (int i = 0; i < r.size(); ++i) {
                const QVariant &v = r.at(i);
                if (v.isNull()) {
                    sqlite3_bind_null(st, i + 1);
                } else if (v.typeId() == QMetaType::Double) {
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                    sqlite3_bind_int64(st, i + 1, v.toLongLong());
                } else {
                    const QByteArray b = v.toString().toUtf8();
                    sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(h));
                sqlite3_finalize(st);
                return false;
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return true;
    }
    PGconn *conn = *static_cast<PGconn *const *>(qdb.driver()->handle().constData());
    const QByteArray copy = (QStringLiteral("COPY ") + table + QStringLiteral(" (") + cols + QStringLiteral(") FROM STDIN")).toUtf8();
    PGresult *res = PQexec(conn, copy.constData());
    const bool started = PQresultStatus(res) == PGRES_COPY_IN;
    PQclear(res);
    if (!started) {
        std::fprintf(stderr, "%s: %s\n", copy.constData(), PQerrorMessage(conn));
        return false;
    }
    QByteArray buf;
    buf.reserve(1 << 20);
    bool ok = true;
    for (const QVariantList &r : rows) {
        for (int i = 0; i < r.size(); ++i) {
            if (i)
                buf += '\t';
            const QVariant &v = r.at(i);
            if (v.isNull()) {
                buf += "\\N";
                continue;
            }
            for (const char c : v.toString().toUtf8()) {
                switch (c) {
                case '\\': buf += "\\\\"; break;
                case '\t': buf += "\\t"; break;
                case '\n': buf += "\\n"; break;
                case '\r': buf += "\\r"; break;
                default: buf += c;
                }
            }
        }
        buf += '\n';
        if (buf.size() > (1 << 20)) {
            ok = ok && PQputCopyData(conn, buf.constData(), int(buf.size())) == 1;
            buf.clear();
        }
    }
    if (!buf.isEmpty())
        ok = ok && PQputCopyData(conn, buf.constData(), int(buf.size())) == 1;
    ok = PQputCopyEnd(conn, ok ? nullptr : "failed") == 1 && ok;
    while ((res = PQgetResult(conn)) != nullptr) {
        ok = ok && PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
    }
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", copy.constData(), PQerrorMessage(conn));
    return ok;
}

// With SPADESK_BENCH_EXPLAIN set: prints the engine's plan of sql (EXPLAIN QUERY PLAN on
// the file, EXPLAIN on the server) to stderr, under label.
inline void Explain(DbAdo &db, const char *label, const QString &sql)
{
    if (qEnvironmentVariableIsEmpty("SPADESK_BENCH_EXPLAIN"))
        return;
    const bool server = db.DbKind() == DbAdo::KindServer;
    QSqlQuery q(db.Database());
    std::fprintf(stderr, "-- %s (%s)\n", label, server ? "server" : "local");
    if (!q.exec((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + db.ConvertSql(sql))) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return;
    }
    const int last = q.record().count() - 1;
    while (q.next())
        std::fprintf(stderr, "%s\n", qPrintable(q.value(last).toString()));
}

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // The machine and library are described once, not before every round.
    bool ReportContext(const Context &context) override
    {
        if (m_contextShown)
            return true;
        m_contextShown = true;
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                m_times[QString::fromStdString(r.run_name.function_name)].append(r.GetAdjustedRealTime());
    }
    // The median wall time of a benchmark's runs (the unit it reports in); 0 when it did not
    // run.
    double Median(const QString &name) const { return qMax(0.0, MedianOf(m_times.value(name))); }
    int Repetitions(const QString &name) const { return int(m_times.value(name).size()); }
    // The median of a's time over b's, run by run: the n-th run of each falls in the same round
    // (RunRounds), seconds apart, so that a stretch in which the machine runs slower (here
    // whole seconds at 1.4 to 1.7 times the time, which the medians of the two alone may take
    // on one side only) falls on both. When the two did not run alike (a run failed), the
    // ratio of their medians. 0 when either did not run.
    double Ratio(const QString &a, const QString &b) const
    {
        const QList<double> ta = m_times.value(a), tb = m_times.value(b);
        if (ta.isEmpty() || tb.isEmpty())
            return 0;
        if (ta.size() != tb.size())
            return Median(b) > 0 ? Median(a) / Median(b) : 0;
        QList<double> r;
        for (qsizetype i = 0; i < ta.size(); ++i)
            if (tb.at(i) > 0)
                r.append(ta.at(i) / tb.at(i));
        return MedianOf(r);
    }
    // Prints "label: a 1.0 / b 1.0, ratio" (the medians of each, then their ratio run by run)
    // when both ran.
    void PrintRatio(const char *label, const QString &a, const QString &b, const char *goal = "") const
    {
        const double ta = Median(a), tb = Median(b), ratio = Ratio(a, b);
        if (ratio > 0)
            std::printf("%s: %s %.1f / %s %.1f, %.2f (median of %d rounds, run by run)%s\n", label, qPrintable(a), ta,
                        qPrintable(b), tb, ratio, qMin(Repetitions(a), Repetitions(b)), goal);
    }
    // A measure with a goal: Ratio of a (the program) and b (its floor) on one engine, printed
    // as PrintRatio does and as one "@goal" row that scripts/bench gathers into its table ("-"
    // when either did not run). A goal of 0 is a figure shown without a goal.
    void Goal(const char *what, const char *engine, const QString &a, const QString &b, double goal) const
    {
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(engine));
        const QString goalText = goal > 0 ? QStringLiteral(" (goal <= %1)").arg(goal) : QString();
        PrintRatio(qPrintable(label), a, b, qPrintable(goalText));
        const double ratio = Ratio(a, b);
        GoalRow(what, engine, ratio > 0 ? ratio : -1, goal);
    }
    // One "@goal" row: what|goal|engine|value (value < 0: did not run).
    static void GoalRow(const char *what, const char *engine, double value, double goal, const char *unit = "x")
    {
        std::printf("@goal|%s|%s|%s|%s\n", what, goal > 0 ? qPrintable(QStringLiteral("<= %1%2").arg(goal).arg(QLatin1String(unit))) : "-",
                    engine, value < 0 ? "-" : qPrintable(QString::number(value, 'f', 2)));
        std::fflush(stdout);
    }

    // The median of values; -1 when there are none.
    static double MedianOf(QList<double> v)
    {
        if (v.isEmpty())
            return -1;
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
    }

private:
    QMap<QString, QList<double>> m_times;
    bool m_contextShown = false;
};

// Runs the selected benchmarks in rounds, each of them once per round in the order they are
// registered (a floor beside its program), SPADESK_BENCH_REPETITIONS rounds (5 when unset).
inline void RunRounds(MedianReporter &reporter)
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("SPADESK_BENCH_REPETITIONS", &ok);
    for (int r = 0; r < (ok && rounds > 0 ? rounds : 5); ++r)
        benchmark::RunSpecifiedBenchmarks(&reporter);
}
}  // namespace Bench

#pragma once
// Shared by the benchmarks: the start (the program's time-zone setting, the installation's
// databases on both engines), and a console reporter that keeps the time of every
// repetition so that ratios are computed from medians (the summary rows that repetitions
// add, mean, median, deviation and coefficient of variation, are not times of a run and are
// left out).

#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace Bench
{
// As the program's main() does: without TZ every local-time conversion reads the zone file.
inline void SetTimeZoneAsTheProgram()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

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

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                m_times[QString::fromStdString(r.run_name.function_name)].append(r.GetAdjustedRealTime());
    }
    // The median wall time of a benchmark's repetitions (the unit it reports in); 0 when it
    // did not run.
    double Median(const QString &name) const
    {
        QList<double> t = m_times.value(name);
        if (t.isEmpty())
            return 0;
        std::sort(t.begin(), t.end());
        const qsizetype n = t.size();
        return n % 2 ? t.at(n / 2) : (t.at(n / 2 - 1) + t.at(n / 2)) / 2;
    }
    int Repetitions(const QString &name) const { return int(m_times.value(name).size()); }
    // Prints "label: a / b = ratio" from the medians of two benchmarks when both ran.
    void PrintRatio(const char *label, const QString &a, const QString &b, const char *goal = "") const
    {
        const double ta = Median(a), tb = Median(b);
        if (ta > 0 && tb > 0)
            std::printf("%s: %s %.1f / %s %.1f = %.2f (medians of %d)%s\n", label, qPrintable(a), ta, qPrintable(b), tb,
                        ta / tb, qMin(Repetitions(a), Repetitions(b)), goal);
    }
    // A measure with a goal: the ratio of the medians of a (the program) and b (its floor) on
    // one engine, printed as PrintRatio does and as one "@goal" row that scripts/bench
    // gathers into its table ("-" when either did not run). A goal of 0 is a figure shown
    // without a goal.
    void Goal(const char *what, const char *engine, const QString &a, const QString &b, double goal) const
    {
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(engine));
        const QString goalText = goal > 0 ? QStringLiteral(" (goal <= %1)").arg(goal) : QString();
        PrintRatio(qPrintable(label), a, b, qPrintable(goalText));
        const double ta = Median(a), tb = Median(b);
        GoalRow(what, engine, ta > 0 && tb > 0 ? ta / tb : -1, goal);
    }
    // One "@goal" row: what|goal|engine|value (value < 0: did not run).
    static void GoalRow(const char *what, const char *engine, double value, double goal, const char *unit = "x")
    {
        std::printf("@goal|%s|%s|%s|%s\n", what, goal > 0 ? qPrintable(QStringLiteral("<= %1%2").arg(goal).arg(QLatin1String(unit))) : "-",
                    engine, value < 0 ? "-" : qPrintable(QString::number(value, 'f', 2)));
        std::fflush(stdout);
    }

private:
    QMap<QString, QList<double>> m_times;
};
}  // namespace Bench

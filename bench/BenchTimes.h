#pragma once
// The console reporter of the benchmarks, keeping the time of every repetition so that a
// benchmark can print ratios of medians at the end (the machine may be busy with other
// work: run with --benchmark_repetitions=5).

#include <QList>
#include <QMap>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>

class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                times[QString::fromStdString(r.run_name.function_name)].append(r.GetAdjustedRealTime());
    }
    double Median(const QString &name) const
    {
        QList<double> t = times.value(name);
        if (t.isEmpty())
            return 0;
        std::sort(t.begin(), t.end());
        return t.at(t.size() / 2);
    }
    QMap<QString, QList<double>> times;
};

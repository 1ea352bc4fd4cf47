#pragma once
// Generated cases for tests that check an invariant over many random steps rather than a few
// chosen ones. One generator per run, seeded from SPADESK_SEED when set (to replay a failure)
// or from the clock otherwise; the number of cases a test plays is SPADESK_CASES when set
// (a longer run under scripts/), else the test's own default. A failed check names the seed
// and the case, so the same sequence can be played again:
//
//   SeededCases cases(200);                  // 200 cases unless SPADESK_CASES says otherwise
//   for (int c = 0; c < cases.Count(); ++c) {
//       cases.Begin(c);
//       int n = cases.Int(1, 5);
//       ...
//       QVERIFY2(invariantHolds, cases.Where("stock differs").constData());
//   }
//
// Where() gives "<what> (seed S, case C, step N: SPADESK_SEED=S replays it)"; Step() counts
// the steps of a case, Note() keeps a short trace of them for the message.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <random>

class SeededCases
{
public:
    explicit SeededCases(int defaultCount)
    {
        bool ok = false;
        const qulonglong s = qEnvironmentVariable("SPADESK_SEED").toULongLong(&ok);
        seed_ = ok ? s : static_cast<qulonglong>(QDateTime::currentMSecsSinceEpoch());
        const int n = qEnvironmentVariableIntValue("SPADESK_CASES", &ok);
        count_ = ok && n > 0 ? n : defaultCount;
        gen_.seed(seed_);
    }

    qulonglong Seed() const { return seed_; }
    int Count() const { return count_; }

    // Each case draws from its own stream, so a case replays alone whatever the others drew.
    void Begin(int caseNo)
    {
        case_ = caseNo;
        step_ = 0;
        trace_.clear();
        gen_.seed(seed_ ^ (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(caseNo + 1)));
    }
    void Step() { ++step_; }
    void Note(const QString &what)
    {
        trace_ << what;
        if (trace_.size() > 40)
            trace_.removeFirst();
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    qint64 Int64(qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(gen_); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(gen_); }
    template <typename List> const auto &Pick(const List &items)
    {
        return items[static_cast<decltype(items.size())>(Int(0, static_cast<int>(items.size()) - 1))];
    }
    std::mt19937_64 &Engine() { return gen_; }

    QByteArray Where(const QString &what) const
    {
        QString s = QStringLiteral("%1 (seed %2, case %3, step %4: SPADESK_SEED=%2 replays it)")
                        .arg(what)
                        .arg(seed_)
                        .arg(case_)
                        .arg(step_);
        if (!trace_.isEmpty())
            s += QStringLiteral("\n  steps: ") + trace_.join(QStringLiteral("; "));
        return s.toUtf8();
    }

private:
    qulonglong seed_ = 0;
    int count_ = 0;
    int case_ = 0;
    int step_ = 0;
    QStringList trace_;
    std::mt19937_64 gen_;
};

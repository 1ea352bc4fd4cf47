// The status board left alone on a front-desk screen: the processor time the program takes
// while the board is shown and nothing happens, as a share of one core, over one minute
// (goal: at most 2 %). The board is the product's as shipped (hand tags and rooms of the
// template account set) with its one-second clock and its auto refresh every 30 seconds.
// SPADESK_IDLE_SECONDS shortens or lengthens the minute. Shown on the offscreen platform
// unless QT_QPA_PLATFORM names another (xcb under Xvfb paints through the X server).
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "Clock.h"
#include "frmHotel.h"
#include "mdlColor.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace
{
std::unique_ptr<TestDb> g_db;

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

bool prepare()
{
    InitSoftName();
    InitSoftParm();
    InitGridDispFromDB();
    InitGridColorDispFromDB();
    gSoftID = 27;
    return true;
}

QList<double> g_percent;  // of each repetition

void BM_IdleBoard_Local(benchmark::State &state)
{
    if (!g_db) {
        state.SkipWithError("no local account set");
        return;
    }
    Clock::UseSystem();
    const int seconds = qEnvironmentVariableIsSet("SPADESK_IDLE_SECONDS") ? qEnvironmentVariableIntValue("SPADESK_IDLE_SECONDS") : 60;
    for (auto _ : state) {
        frmHotel board;
        board.resize(1200, 700);
        board.show();
        if (!QTest::qWaitForWindowExposed(&board)) {
            state.SkipWithError("the board was not shown");
            return;
        }
        QTest::qWait(1000);  // the first paint and layout
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(seconds * 1000);
        const double cpu = processCpuSeconds() - cpu0;
        const double elapsed = double(wall.elapsed()) / 1000.0;
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100.0 * cpu / elapsed;
        state.counters["cpu_ms_per_min"] = 1000.0 * cpu * 60.0 / elapsed;
        std::printf("idle board: %.3f s of processor time in %.1f s = %.2f %% of a core (goal <= 2 %%)\n", cpu, elapsed,
                    100.0 * cpu / elapsed);
        g_percent << 100.0 * cpu / elapsed;
    }
}
BENCHMARK(BM_IdleBoard_Local)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The board's idle time does not depend on the engine: the local file only.
    if (qEnvironmentVariableIsEmpty("SPADESK_DATA_DIR"))
        qputenv("SPADESK_DATA_DIR", QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../root/Data"))
                                        .absolutePath().toLocal8Bit());
    g_db = std::make_unique<TestDb>(TestDb::Local);
    if (!g_db->Ready() || !prepare()) {
        std::fprintf(stderr, "local: %s\n", qPrintable(g_db->Error()));
        g_db.reset();
    }

    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    Bench::MedianReporter::GoalRow("idle board (% of a core)", "Local", Bench::MedianReporter::MedianOf(g_percent), 2, " %");
    g_db.reset();
    return 0;
}

// The walk of one window's commands as the walk test does it (tests/shell/WalkHarness.h): the
// front desk's status board, as the program opens it on the front-desk module of a new
// account set, with each of its toolbar buttons, menu entries and context-menu entries run,
// every window they open walked in turn and closed. A user waits on each of those commands:
// the figure is the median time per command, against a goal of at most a second. The
// program starts and logs in outside the timing. On the local file and, when SPADESK_PG_HOST
// is set, on the PostgreSQL server.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "WalkHarness.h"

#include "BenchSupport.h"
#include "frmHotel.h"

#include <QApplication>

namespace
{
QMap<int, QList<double>> g_perCommand;

void walkRun(benchmark::State &state, int kind)
{
    for (auto _ : state) {
        state.PauseTiming();
        ResetRunState();
        InitSoftName();
        auto walk = std::make_unique<Walk::Harness>(kind);
        if (!walk->Ready()) {
            state.SkipWithError(qPrintable(QStringLiteral("the program did not start: ") + walk->Db().Error()));
            return;
        }
        walk->SetPassOnCommands(Walk::PassOnCommands(walk->Main()));
        QPointer<QWidget> board = walk->Board();
        if (!board) {
            state.SkipWithError("no board");
            return;
        }
        const size_t before = walk->Rows().size();
        QElapsedTimer t;
        t.start();
        state.ResumeTiming();
        walk->WalkOpen(QStringLiteral("board"), board);
        state.PauseTiming();
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        // One row per command run (and one for the board itself).
        const qsizetype commands = qsizetype(walk->Rows().size() - before);
        const QStringList failures = walk->Check();
        state.counters["commands"] = double(commands);
        if (commands > 0)
            g_perCommand[kind] << seconds / double(commands);
        walk.reset();
        state.ResumeTiming();
        if (!failures.isEmpty()) {
            state.SkipWithError(qPrintable(failures.first()));
            return;
        }
    }
}

void BM_WalkBoard_Local(benchmark::State &s) { walkRun(s, TestDb::Local); }
void BM_WalkBoard_Server(benchmark::State &s) { walkRun(s, TestDb::Server); }

BENCHMARK(BM_WalkBoard_Local)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_WalkBoard_Server)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SPADESK_RESOURCES"))
        qputenv("SPADESK_RESOURCES", SPADESK_SOURCE_RESOURCES);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("SPADESK_DATA_DIR"))
        qputenv("SPADESK_DATA_DIR", QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../root/Data"))
                                        .absolutePath().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
        const double perCommand = Bench::MedianReporter::MedianOf(g_perCommand.value(kind));
        const char *engine = kind == TestDb::Local ? "Local" : "Server";
        if (perCommand >= 0)
            std::printf("walk of the board %s: %.1f ms per command (goal <= 1000 ms)\n", engine, perCommand * 1000);
        Bench::MedianReporter::GoalRow("walk of the board (ms per command)", engine, perCommand < 0 ? -1 : perCommand * 1000,
                                       1000, " ms");
    }
    return 0;
}

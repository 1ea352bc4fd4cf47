// Member card PINs at scale, on the local file and, when SPADESK_PG_HOST is set, on the
// PostgreSQL server:
//
// - Opening an account set that an earlier version made, with 100,000 members whose PINs it
//   stored as typed, against the same set whose members have no PIN: both are brought to
//   this version as an opening does (the backup and the upgrade, the keys, the data mends
//   with the PINs' hashing, the operators' passwords). Each round the set is marked as made
//   by an earlier version and its PINs put back as typed (or emptied), outside the timing.
//   Goal: the PINs add no more than a few seconds (the median difference, run by run).
//
// - Importing 100,000 members from a workbook (.xlsx) as the import window does, once with
//   the column of PINs matched to the PIN field (each stored as its hash) and once with the
//   same file and that column left unmatched. Goal: with PINs at most twice the time.
//
// Runs outside ctest: SPADESK_DATA_DIR defaults to the build's installation Data folder.

#include "BenchSupport.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "PasswordHash.h"
#include "RunValues.h"
#include "SchemaCatchUp.h"
#include "clsExcel.h"
#include "mdlDataMends.h"
#include "mdlDbKeys.h"
#include "mdlImpData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace
{
constexpr int kMembers = 100000;

std::unique_ptr<TestDb> g_db[2];
std::unique_ptr<QTemporaryDir> g_backups;
QString g_file;
// The time of each run, by benchmark, to set the opening with PINs against the one without.
QMap<QString, QList<double>> g_seconds;

const QString kSeries = QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) ");

bool prepare(DbAdo &db)
{
    return Bench::Exec(db, kSeries.arg(kMembers)
                               + QStringLiteral("INSERT INTO Member (ID, GroupID, OrderNo, Code, Name) "
                                                "SELECT g, 0, g, 'M' || g, '会员' || g FROM s"))
           && Bench::Exec(db, QStringLiteral("ANALYZE"));
}

// As if an earlier version had last opened the set, its members' PINs as it stored them
// (6 digits, one in ten with a blank after it) or none; no backup of an earlier round left.
bool makeEarlier(DbAdo &db, bool pins)
{
    QDir dir(g_backups->path());
    for (const QString &f : dir.entryList(QDir::Files))
        dir.remove(f);
    return Bench::MarkEarlier(db)
           && Bench::Exec(db, pins ? QStringLiteral("UPDATE Member SET Pwd = CAST(100000 + (ID * 7919) % 900000 AS TEXT) || "
                                                    "CASE WHEN ID % 10 = 0 THEN ' ' ELSE '' END")
                                   : QStringLiteral("UPDATE Member SET Pwd = NULL"))
           // A set an earlier version left has stood since: the server has cleared the row
           // versions those writes left behind, as its autovacuum does at rest.
           && (db.DbKind() != DbAdo::KindServer || Bench::Exec(db, QStringLiteral("VACUUM ANALYZE Member")));
}

void openRun(benchmark::State &state, int kind, bool pins)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    QList<double> &times = g_seconds[QStringLiteral("%1_%2").arg(pins ? QStringLiteral("Pins") : QStringLiteral("NoPins"),
                                                                   kind == TestDb::Local ? QStringLiteral("Local") : QStringLiteral("Server"))];
    for (auto _ : state) {
        state.PauseTiming();
        const bool marked = makeEarlier(*db, pins);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QString notice;
        // As the connection's opening does after the set opened.
        if (!marked || UpgradeAccountSet(*db, &notice) != AccountUpgrade::Upgraded) {
            state.SkipWithError(qPrintable(notice));
            return;
        }
        EnsureAccountKeys(*db);
        MendAccountData(*db);
        UpgradeScrambledPasswords(*db);
        times.append(double(t.nsecsElapsed()) / 1e9);
    }
    // After the loop the timing has stopped: the check is not measured.
    QSqlQuery q(db->Database());
    const bool hashed = q.exec(QStringLiteral("SELECT COUNT(*) FROM Member WHERE Pwd LIKE '$b2pin$%'")) && q.next()
                        && q.value(0).toInt() == (pins ? kMembers : 0);
    if (!hashed)
        state.SkipWithError("not every PIN hashed");
}

void importRun(benchmark::State &state, int kind, bool pins)
{
    DbAdo *db = Bench::Connection(state, g_db, kind);
    if (!db)
        return;
    for (auto _ : state) {
        QList<QStringList> rows;
        if (!ReadImportFile(g_file, rows, nullptr)) {
            state.SkipWithError("read failed");
            return;
        }
        FlexGrid grid;
        FillImportGrid(grid, rows, {});
        grid.SetColKey(1, QStringLiteral("Code"));
        grid.SetColKey(2, QStringLiteral("Name"));
        if (pins)
            grid.SetColKey(3, QStringLiteral("Pwd"));
        ImportWriteOptions o;
        const ImportWriteResult r = WriteImportRows(*db, QStringLiteral("Member"), grid, ChooseImportRows(grid, false), o);
        state.PauseTiming();
        QSqlQuery q(db->Database());
        const bool all = r.saved == kMembers && q.exec(QStringLiteral("SELECT COUNT(*) FROM Member WHERE Code LIKE 'I%'"))
                         && q.next() && q.value(0).toInt() == kMembers;
        QSqlQuery h(db->Database());
        const bool hashed = !pins
                            || (h.exec(QStringLiteral("SELECT COUNT(*) FROM Member WHERE Pwd LIKE '$b2pin$%' AND Code LIKE 'I%'"))
                                && h.next() && h.value(0).toInt() == kMembers);
        Bench::Exec(*db, QStringLiteral("DELETE FROM Member WHERE Code LIKE 'I%'"));
        state.ResumeTiming();
        if (!all || !hashed) {
            state.SkipWithError("import failed: not every member written, or a PIN not hashed");
            return;
        }
    }
}

void BM_OpenNoPins_Local(benchmark::State &s) { openRun(s, TestDb::Local, false); }
void BM_OpenPins_Local(benchmark::State &s) { openRun(s, TestDb::Local, true); }
void BM_ImportNoPins_Local(benchmark::State &s) { importRun(s, TestDb::Local, false); }
void BM_ImportPins_Local(benchmark::State &s) { importRun(s, TestDb::Local, true); }
void BM_OpenNoPins_Server(benchmark::State &s) { openRun(s, TestDb::Server, false); }
void BM_OpenPins_Server(benchmark::State &s) { openRun(s, TestDb::Server, true); }
void BM_ImportNoPins_Server(benchmark::State &s) { importRun(s, TestDb::Server, false); }
void BM_ImportPins_Server(benchmark::State &s) { importRun(s, TestDb::Server, true); }

BENCHMARK(BM_OpenNoPins_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenPins_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportNoPins_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPins_Local)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenNoPins_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenPins_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportNoPins_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPins_Server)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char **argv)
{
    SetProcessDefaults();  // as the program's main() does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_backups = std::make_unique<QTemporaryDir>();
    gRun().DftPathBackup = g_backups->path();
    Bench::OpenAccountSets(g_db, prepare);
    QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("members.xlsx"));
    {
        clsExcel book;
        if (!book.NewExcelBook(g_file))
            return 1;
        for (int i = 1; i <= kMembers; ++i) {
            book.WriteToCellByColumn(QStringLiteral("I%1").arg(i, 7, 10, QLatin1Char('0')), 1, 1, i);
            book.WriteToCellByColumn(QStringLiteral("会员%1").arg(i), 1, 2, i);
            book.WriteToCellByColumn(QString::number(100000 + (i * 7919) % 900000), 1, 3, i);
        }
        if (!book.CloseExcel(true))
            return 1;
    }
    Bench::MedianReporter reporter;
    Bench::RunRounds(reporter);
    benchmark::Shutdown();
    for (const char *engine : {"Local", "Server"}) {
        const QList<double> with = g_seconds.value(QStringLiteral("Pins_%1").arg(QLatin1String(engine)));
        const QList<double> without = g_seconds.value(QStringLiteral("NoPins_%1").arg(QLatin1String(engine)));
        QList<double> more;
        for (qsizetype i = 0; i < qMin(with.size(), without.size()); ++i)
            more.append(with.at(i) - without.at(i));
        const double median = Bench::MedianReporter::MedianOf(more);
        if (!more.isEmpty())
            std::printf("opening with 100,000 PINs %s: %.2f s more than without (median of %d rounds, run by run)\n", engine,
                        median, int(more.size()));
        Bench::MedianReporter::GoalRow("opening: 100,000 PINs add (seconds)", engine, more.isEmpty() ? -1 : qMax(0.0, median), 3,
                                       "s");
        reporter.Goal("opening with 100,000 PINs over without", engine, QStringLiteral("BM_OpenPins_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_OpenNoPins_%1").arg(QLatin1String(engine)), 0);
        reporter.Goal("import of 100,000 members with PINs", engine, QStringLiteral("BM_ImportPins_%1").arg(QLatin1String(engine)),
                      QStringLiteral("BM_ImportNoPins_%1").arg(QLatin1String(engine)), 2);
    }
    g_db[1].reset();
    g_db[0].reset();
    g_backups.reset();
    return 0;
}

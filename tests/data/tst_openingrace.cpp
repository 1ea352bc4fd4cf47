// Two workstations opening one account set of the previous release at once: one backs it up
// and upgrades it, the other waits for it and opens the upgraded set, without a message and
// without a second backup.

#include "RunState.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbConn.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace tst_openingrace
{
class TestOpeningRace : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { SchemaUpgrade::SetStepHook({}); }

    // The first workstation, in a process of its own, holds its upgrade open for a while once it
    // has begun; the second starts its opening meanwhile. Each writes down the messages it gave.
    void secondOpeningWaitsForTheUpgrade_data() { TestDb::AddKinds(); }
    void secondOpeningWaitsForTheUpgrade()
    {
        QFETCH(int, kind);
        TESTDB_OPEN_MADE_BY(env, kind, TestDb::PreviousReleaseFolder());
        env.Db()->CloseConnection();
        int begun[2];
        QVERIFY(pipe(begun) == 0);
        const auto open = [&](const QString &name, bool first) {
            const pid_t child = fork();
            if (child != 0)
                return child;
            if (first) {
                ::close(begun[0]);
                SchemaUpgrade::SetStepHook([&](SchemaUpgrade::Step s) {
                    if (s != SchemaUpgrade::Step::Begin)
                        return;
                    (void)!::write(begun[1], "b", 1);
                    QThread::msleep(2000);
                });
            }
            DbAdoPtr own;
            const bool opened = DBAdoConnect(own);
            QFile out(env.Path(name));
            if (!out.open(QIODevice::WriteOnly))
                _exit(2);
            for (const RecordingMsgService::Call &c : std::as_const(env.msg.calls))
                out.write(c.text.toUtf8() + '\n');
            out.close();
            _exit(opened ? 0 : 1);
        };
        const pid_t first = open(QStringLiteral("first.txt"), true);
        QVERIFY(first > 0);
        char c = 0;
        // The first begins its upgrade (its backup made), then the second opens.
        const bool upgrading = [&] {
            ::close(begun[1]);
            const bool b = ::read(begun[0], &c, 1) == 1;
            ::close(begun[0]);
            return b;
        }();
        const pid_t second = upgrading ? open(QStringLiteral("second.txt"), false) : -1;
        for (const pid_t child : {first, second}) {
            if (child <= 0)
                continue;
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, child == first ? "first" : "second");
        }
        QVERIFY2(upgrading, "the first opening began the upgrade");
        const auto said = [&](const QString &name) {
            QFile f(env.Path(name));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                               : QStringList(QStringLiteral("no file"));
        };
        const QStringList firstSaid = said(QStringLiteral("first.txt"));
        QCOMPARE(firstSaid.size(), 1);
        QVERIFY2(firstSaid[0].startsWith(QStringLiteral("帐套已升级到本版本，升级前的备份：")), qPrintable(firstSaid[0]));
        QCOMPARE(said(QStringLiteral("second.txt")), QStringList());
        const QFileInfo backup(firstSaid[0].section(QStringLiteral("："), 1));
        QVERIFY(backup.isFile());
        QCOMPARE(QDir(backup.absolutePath()).entryList(QDir::Files), QStringList(backup.fileName()));

        QVERIFY(env.Db()->OpenConnection());
        QCOMPARE(int(UpgradeAccountSet(*env.Db())), int(AccountUpgrade::Current));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestOpeningRace)
} // namespace tst_openingrace
#include "tst_openingrace.moc"

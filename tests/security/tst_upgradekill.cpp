// An account set's upgrade killed as each of its steps begins (a fault hook of the upgrade ends
// a process of its own there): the set is left as it was or whole, the shipped group's rights
// included, and the next opening leaves it whole.

#include "Clock.h"
#include "RunState.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "TestDb.h"
#include "TestMain.h"
#include "UpgradeRightsFixture.h"

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace tst_upgradekill
{
using namespace UpgradeRights;

class TestUpgradeKill : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { SchemaUpgrade::SetStepHook({}); }

    // The set laid out by the latest release owners took over; its upgrade is killed as each
    // step begins, one after another on the same set: up to the commit it is left as it was
    // (not current, no group, no records), after it whole (current, the group with its rights
    // and none left under the shipped key). The next opening finds it whole.
    void killedAtEveryStep_data() { TestDb::AddKinds(); }
    void killedAtEveryStep()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdoPtr db = env.Db();
        const QString sources = env.DataFolder() + "/db";
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources, QStringLiteral("tmpzq.sys"));
        layOut(*db, sources, kReleases[2]);
        // Every attempt in one second, as on a fast machine: the backups before them must not
        // be refused for each other's names.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        for (int step = int(SchemaUpgrade::Step::Begin); step <= int(SchemaUpgrade::Step::Done); ++step) {
            const QByteArray at = "step " + QByteArray::number(step);
            db->CloseConnection();
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                SchemaUpgrade::SetStepHook([step](SchemaUpgrade::Step s) {
                    if (int(s) == step)
                        _exit(9);
                });
                DbAdoPtr own = env.Connect();
                _exit(own && UpgradeAccountSet(*own) == AccountUpgrade::Upgraded ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 9, at);
            QVERIFY(db->OpenConnection());
            const bool whole = step == int(SchemaUpgrade::Step::Done);
            QVERIFY2(SchemaUpgrade::IsCurrent(*db, sources, def) == whole, at);
            const QStringList group = ColumnTexts(*db, kGroupOf);
            if (!whole) {
                QVERIFY2(group.isEmpty(), at);
                QVERIFY2(!db->TableExists("Sys_Shipped"), at);
                continue;
            }
            QCOMPARE(group.size(), 1);
            QCOMPARE(ColumnTexts(*db, "Select Count(*) From Sys_Permission Where UserID=90001"), QStringList("0"));
            QCOMPARE(ColumnTexts(*db, QStringLiteral("Select PermString From Sys_Permission Where UserID=%1 And RoleID=103")
                                          .arg(group[0])),
                     QStringList("AAXAAAAXAX"));
        }
        QCOMPARE(int(UpgradeAccountSet(*db)), int(AccountUpgrade::Current));
        cashierHasTheShippedRights(*db, QStringLiteral("小赵"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestUpgradeKill)
} // namespace tst_upgradekill
#include "tst_upgradekill.moc"

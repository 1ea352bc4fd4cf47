// The walk over the navigator's module tabs from the sixth on: every icon of both lists, and in
// each window one opens, that window's own commands (WalkHarness.h), on both engines. The
// first five are walked by tst_walknav and tst_walknavassets.

#include "TestMain.h"
#include "WalkHarness.h"

#include <QTest>

namespace tst_walknavmore
{
class TestWalkNavMore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void laterModuleTabs_data() { TestDb::AddKinds(); }
    void laterModuleTabs()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        QString why;
        QVERIFY2(Walk::WalkNavigator(walk, 5, 9, &why), qPrintable(why));
        WALK_CHECK(walk);
    }
};

SPADESK_TEST_MAIN(TestWalkNavMore)
} // namespace tst_walknavmore
#include "tst_walknavmore.moc"

// The walk over the navigator's fifth module tab (the fixed assets'): every icon of its lower
// list (the related functions), and in each window one opens, that window's own commands
// (WalkHarness.h), on both engines. Its upper list is walked by tst_walknavassets.

#include "TestMain.h"
#include "WalkHarness.h"

#include <QTest>

namespace tst_walknavassetsrel
{
class TestWalkNavAssetsRel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void assetsRelatedFunctions_data() { TestDb::AddKinds(); }
    void assetsRelatedFunctions()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        QString why;
        QVERIFY2(Walk::WalkNavigator(walk, 4, 4, &why, Walk::NavLists::Lower), qPrintable(why));
        WALK_CHECK(walk);
    }
};

SPADESK_TEST_MAIN(TestWalkNavAssetsRel)
} // namespace tst_walknavassetsrel
#include "tst_walknavassetsrel.moc"

// The walk over the navigator's fifth module tab (the fixed assets'): every icon of its upper
// list, and in each window one opens, that window's own commands (WalkHarness.h), on both
// engines. Its lower list is walked by tst_walknavassetsrel, the tabs before it by tst_walknav,
// those after it by tst_walknavmore.

#include "TestMain.h"
#include "WalkHarness.h"

#include <QTest>

namespace tst_walknavassets
{
class TestWalkNavAssets : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void assetsModuleTab_data() { TestDb::AddKinds(); }
    void assetsModuleTab()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        QString why;
        QVERIFY2(Walk::WalkNavigator(walk, 4, 4, &why, Walk::NavLists::Upper), qPrintable(why));
        WALK_CHECK(walk);
    }
};

SPADESK_TEST_MAIN(TestWalkNavAssets)
} // namespace tst_walknavassets
#include "tst_walknavassets.moc"

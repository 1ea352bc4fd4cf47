// The walk over the navigator's first four module tabs: every icon of both lists, and in
// each window one opens, that window's own commands (WalkHarness.h), on both engines. The
// fifth tab is walked by tst_walknavassets, the others by tst_walknavmore.

#include "TestMain.h"
#include "WalkHarness.h"

#include <QTest>

namespace tst_walknav
{
class TestWalkNav : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void firstModuleTabs_data() { TestDb::AddKinds(); }
    void firstModuleTabs()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        QString why;
        QVERIFY2(Walk::WalkNavigator(walk, 0, 3, &why), qPrintable(why));
        WALK_CHECK(walk);
        // A record form the walk opens prints: its print commands open the print window on
        // the form's shipped template, not a message that the template is missing.
        bool printed = false;
        for (const Walk::Row &r : walk.Rows())
            printed = printed || (r.where.endsWith(QStringLiteral("dlgInputEx")) && r.command.contains(QStringLiteral("打印"))
                                  && r.opened.join(QLatin1Char(',')).contains(QStringLiteral("frmPreview"))
                                  && !r.messages.join(QString()).contains(QStringLiteral("不存在")));
        QVERIFY(printed);
        // The finance page's contract audit opens the bill finder.
        bool audit = false;
        for (const Walk::Row &r : walk.Rows())
            audit = audit || (r.command == QStringLiteral("1473K 单据审核") && r.opened.contains(QStringLiteral("dlgFindOrder")));
        QVERIFY(audit);
    }
};

SPADESK_TEST_MAIN(TestWalkNav)
} // namespace tst_walknav
#include "tst_walknav.moc"

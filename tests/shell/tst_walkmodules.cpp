// The walk over the navigation pane's module windows with the main window's record commands
// (WalkHarness.h), on both engines. The menus and toolbars are walked by tst_walkmain.

#include "TestMain.h"
#include "WalkHarness.h"
#include "frmDocument.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"
#include "paneDoc.h"

#include <QTest>

namespace tst_walkmodules
{
class TestWalkModules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // The navigation pane's groups open the module windows (the read-only list with 首项 to
    // 末项); each is walked with the main window's record commands: 资产清除 scraps in the
    // equipment's window only, 导出联系记录, 给该组发送Email and the bookmarks.
    void moduleWindows_data() { TestDb::AddKinds(); }
    void moduleWindows()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        // The product profile and the grid layouts, as the program's start-up caches them.
        InitSoftParm();
        InitGridDispFromDB();
        QVERIFY(walk.Db().Db()->ExecuteSql(
            QStringLiteral("Insert Into EquipMent (ID, GroupID, Code, Name) Values (1, 0, 'E1', '锅炉')")));
        auto *pane = walk.Main().findChild<paneDoc *>();
        QVERIFY2(pane, "no navigation pane");
        QVERIFY(pane->isVisible());
        // 资产清除 from the main bar on the equipment's current record: its scrapping form.
        for (const paneDoc::Group &g : pane->Groups())
            if (g.id == 5) {
                QPointer<QToolButton> button = g.button;
                walk.Run(QStringLiteral("navigation pane"), QStringLiteral("资产管理 then 资产清除"), [&walk, button] {
                    if (button)
                        button->click();
                    Walk::Harness::settle();
                    // The user picks the listed item.
                    if (auto *doc = qobject_cast<frmDocument *>(walk.Main().GetActiveDoc())) {
                        FlexGrid &list = doc->Logic().grdPage;
                        if (list.Rows() > list.FixedRows()) {
                            list.SetRow(list.FixedRows());
                            doc->Logic().RowChanged(-1, list.FixedRows());
                        }
                    }
                    for (QAction *a : walk.Main().menuBar()->findChildren<QAction *>())
                        if (a->objectName() == QStringLiteral("1151"))
                            a->trigger();
                }, {walk.Board()});
            }
        for (const paneDoc::Group &g : pane->Groups()) {
            QPointer<QToolButton> button = g.button;
            walk.Run(QStringLiteral("navigation pane"), g.caption, [button] {
                if (button)
                    button->click();
            }, {walk.Board()});
        }
        WALK_CHECK(walk);
        QSet<QString> reached;
        QStringList scrapIn;
        const Walk::Row &scrap = walk.Rows().front();
        QCOMPARE(scrap.command, QStringLiteral("资产管理 then 资产清除"));
        for (const QString &w : scrap.opened)
            if (w.endsWith(QStringLiteral("(modal)")))
                scrapIn << w;
        for (const Walk::Row &r : walk.Rows()) {
            if (r.where == QStringLiteral("navigation pane") && r.opened.contains(QStringLiteral("frmDocument")))
                reached << r.command;
            if (!r.where.startsWith(QStringLiteral("navigation pane > frmDocument")))
                continue;
            reached << r.command;
            // Over any module window it says what it did or why not.
            if (r.command == QStringLiteral("main 1151 资产清除") && r.where == QStringLiteral("navigation pane > frmDocument"))
                QVERIFY2(!r.messages.isEmpty() || !r.opened.isEmpty(), "资产清除 did nothing");
        }
        for (const QString &c : {QStringLiteral("资产管理"), QStringLiteral("客户管理"), QStringLiteral("工资管理"),
                                 QStringLiteral("toolbar 首项"), QStringLiteral("toolbar 末项"),
                                 QStringLiteral("main 1151 资产清除"), QStringLiteral("main 1052 导出联系记录"),
                                 QStringLiteral("main 1080 给该组发送Email"), QStringLiteral("main 1069 设置书签")})
            QVERIFY2(reached.contains(c), qPrintable(c));
        QVERIFY2(!scrapIn.isEmpty(), qPrintable(scrap.opened.join(QLatin1Char(',')) + scrap.messages.join(QLatin1Char(','))));
    }
};

SPADESK_TEST_MAIN(TestWalkModules)
} // namespace tst_walkmodules
#include "tst_walkmodules.moc"

// The walk over the main window: every action of its menus and toolbars, and in each window
// one opens, that window's own commands (WalkHarness.h), on both engines. The navigation
// pane's module windows are walked by tst_walkmodules.

#include "MainCommands.h"
#include "TestMain.h"
#include "WalkHarness.h"

#include <QTest>

namespace tst_walkmain
{
class TestWalkMain : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void menusAndToolbars_data() { TestDb::AddKinds(); }
    void menusAndToolbars()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        frmMain &main = walk.Main();
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        // Every command once, from the menu or the toolbar that shows it first.
        QList<QPair<QString, QPointer<QAction>>> actions;
        QSet<int> seen;
        const auto add = [&](QAction *a, const QString &where) {
            const int id = a->objectName().toInt();
            if (a->isSeparator() || a->menu() || id == 0 || seen.contains(id) || Walk::kMainSkipped.contains(id))
                return;
            seen.insert(id);
            actions.append({where, a});
        };
        std::function<void(QMenu *, const QString &)> fromMenu = [&](QMenu *m, const QString &where) {
            for (QAction *a : m->actions())
                a->menu() ? fromMenu(a->menu(), where + Walk::plain(a->text()) + QLatin1Char('/')) : add(a, where);
        };
        for (QAction *a : main.menuBar()->actions())
            if (a->menu())
                fromMenu(a->menu(), QStringLiteral("menu ") + Walk::plain(a->text()) + QLatin1Char('/'));
        for (QToolBar *tb : main.findChildren<QToolBar *>())
            if (tb->parentWidget() == &main)
                for (QAction *a : tb->actions())
                    add(a, QStringLiteral("toolbar ") + tb->windowTitle());
        QVERIFY(actions.size() > 50);
        QWidget *board = walk.Board();
        QVERIFY(board);
        for (const auto &[where, a] : actions)
            walk.Run(where, a->objectName() + QLatin1Char(' ') + Walk::plain(a->text()), [&walk, a = a] {
                if (a && a->isEnabled())
                    a->trigger();
                else if (a)
                    walk.Note(a->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
            }, {board});
        WALK_CHECK(walk);
    }
};

SPADESK_TEST_MAIN(TestWalkMain)
} // namespace tst_walkmain
#include "tst_walkmain.moc"

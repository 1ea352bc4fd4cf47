// The walk over the navigator: every icon of every page (both lists), and in each window one
// opens, that window's own commands (WalkHarness.h), on both engines.

#include "WalkHarness.h"
#include "dlgCommand.h"
#include "mdlNav.h"

#include <QListWidget>
#include <QTest>

class TestWalkNav : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void everyIconOfEveryPage_data() { TestDb::AddKinds(); }
    void everyIconOfEveryPage()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        walk.SetPassOnCommands(Walk::PassOnCommands(walk.Main()));
        auto *nav = qobject_cast<dlgCommand *>(mdlNav::ShowCommandPane(16, QStringLiteral("采购管理")));
        QVERIFY(nav);
        QPointer<dlgCommand> alive(nav);
        int icons = 0;
        for (int i = 0; alive && i < nav->TabMain->count(); ++i) {
            if (!nav->TabMain->isTabVisible(i))
                continue;
            nav->TabMain->setCurrentIndex(i);
            const QString page = nav->TabMain->tabText(i);
            for (QListWidget *list : {static_cast<QListWidget *>(nav->lstNav), static_cast<QListWidget *>(nav->lstRelFunc)}) {
                for (int j = 0; alive && j < list->count(); ++j) {
                    QListWidgetItem *item = list->item(j);
                    const QString key = item->data(Qt::UserRole).toString();
                    if (key == QStringLiteral("1248K"))
                        continue;  // the restore replaces the account set: its own tests
                    ++icons;
                    const bool upper = list == nav->lstNav;
                    walk.Run(QStringLiteral("navigator ") + page, key + QLatin1Char(' ') + item->text(), [&, upper, j] {
                        if (!alive)
                            return;
                        QListWidget *l = upper ? static_cast<QListWidget *>(nav->lstNav)
                                               : static_cast<QListWidget *>(nav->lstRelFunc);
                        if (j < l->count())
                            upper ? nav->ClickNavItem(l->item(j)) : nav->ClickRelItem(l->item(j));
                    }, {nav, walk.Board()});
                    QVERIFY2(alive, "a command closed the navigator");
                    nav->TabMain->setCurrentIndex(i);
                }
            }
        }
        QVERIFY(icons > 50);
        WALK_CHECK(walk);
    }
};

QTEST_MAIN(TestWalkNav)
#include "tst_walknav.moc"

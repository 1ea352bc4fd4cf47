// The navigation pane's groups and the main window's menu 基本资料: each lists the functions its
// rows ship and runs them as the navigator's icons do, each opening its window; 会员等级 is
// reached as the README sends a new owner there (基本资料 → 会员等级), on both engines.

#include "MsgService.h"
#include "NavCommands.h"
#include "NavMenu.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShownWindows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Wiring.h"
#include "frmMain.h"
#include "mdlDbConn.h"
#include "mdlDeskPage.h"
#include "mdlFile.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "paneDoc.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace tst_navpane
{
// The shipped rows of a desktop page: "key name" in their order.
QStringList PageRows(const QString &table, int page)
{
    QStringList rows;
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select [Key], Name From ") + table +
                                            QStringLiteral(" Where CurPage=%1 Order By [No], ID").arg(page));
    for (; rs && !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(0).Text() + QLatin1Char(' ') + rs->Fields(1).Text();
    return rows;
}

// The titles of the windows open beside the main window.
QStringList OpenTitles(frmMain &main)
{
    QStringList titles;
    for (QMdiSubWindow *sub : main.Workspace()->subWindowList())
        if (sub->widget())
            titles << sub->widget()->windowTitle();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            titles << w->windowTitle();
    return titles;
}

// The administrator "Admin", with the rights the navigator's windows ask.
void AsAdmin()
{
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    AsNavigatorAdministrator();
}

class TestNavPane : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // Every group's tree lists its page's functions in their order, none empty; each one a
    // navigator command.
    void groupsListTheirItems_data() { TestDb::AddKinds(); }
    void groupsListTheirItems()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        paneDoc pane;
        QCOMPARE(pane.Groups().size(), 7);
        for (const paneDoc::Group &g : pane.Groups()) {
            const QTreeWidget *tree = pane.treeNavigate[g.id];
            QStringList listed;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = tree->topLevelItem(i);
                const int id = item->data(0, Qt::UserRole).toInt();
                QVERIFY2(FindNavCommand(id), qPrintable(g.caption + QLatin1Char(' ') + item->text(0)));
                listed << QString::number(id) + QStringLiteral("K ") + item->text(0);
            }
            QVERIFY2(!listed.isEmpty(), qPrintable(g.caption));
            QCOMPARE(listed, PageRows(QStringLiteral("ListViewPos"), paneDoc::PanePage(g.id)));
        }
        // The members' group holds the grades.
        bool grades = false;
        const QTreeWidget *members = pane.treeNavigate[3];
        for (int i = 0; i < members->topLevelItemCount(); ++i)
            grades = grades || members->topLevelItem(i)->text(0) == QStringLiteral("会员等级");
        QVERIFY(grades);
    }

    // A click on any function of any group opens its window without a message; the menu
    // 基本资料 holds the navigator's page 基本资料 (its icons, a line, its related functions),
    // each opening its window, and its 会员等级 opens the members' grades.
    void itemsOpenTheirWindows_data() { TestDb::AddKinds(); }
    void itemsOpenTheirWindows()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        WireApplication();
        AsAdmin();
        env.msg.SetDefaultAnswer(MsgService::No);  // a question is declined: nothing changes
        ModalCloser closer;
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        paneDoc pane;
        QStringList failed;
        // Runs one function as the user's click does: a window opens, nothing is said.
        const auto opens = [&](const QString &where, const std::function<void()> &click) {
            env.msg.Clear();
            AsAdmin();
            ShownWindows shown;
            click();
            QCoreApplication::processEvents();
            if (shown.count == 0 || !env.msg.calls.isEmpty())
                failed << where + QLatin1Char(' ') + (env.msg.calls.isEmpty() ? QString() : env.msg.LastText());
            CloseAll(main);
        };
        for (const paneDoc::Group &g : pane.Groups()) {
            QTreeWidget *tree = pane.treeNavigate[g.id];
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = tree->topLevelItem(i);
                opens(g.caption + QLatin1Char(' ') + item->text(0), [tree, item] { emit tree->itemClicked(item, 0); });
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));

        // 基本资料 → 会员等级.
        QMenu *baseData = nullptr;
        for (QAction *a : main.menuBar()->actions())
            if (a->menu() && a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("基本资料")))
                baseData = a->menu();
        QVERIFY(baseData);
        QStringList items;
        QAction *grades = nullptr;
        emit baseData->aboutToShow();
        for (QAction *a : baseData->actions()) {
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->text() == QStringLiteral("会员等级"))
                grades = a;
        }
        QStringList page;
        for (const QString &table : {QStringLiteral("ListViewPos"), QStringLiteral("ListRelViewPos")}) {
            if (!page.isEmpty())
                page << QStringLiteral("-");
            for (const QString &row : PageRows(table, NavMenu::kBaseDataPage))
                page << row.section(QLatin1Char(' '), 1);
        }
        QCOMPARE(items, page);
        QVERIFY(grades);
        for (QAction *a : baseData->actions())
            if (!a->isSeparator() && a != grades && a->objectName() != QStringLiteral("nav1248"))  // the restore: its own tests
                opens(QStringLiteral("基本资料 ") + a->text(), [a] { a->trigger(); });
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
        env.msg.Clear();
        AsAdmin();
        ShownWindows shown;
        grades->trigger();
        QCoreApplication::processEvents();
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QVERIFY(shown.count > 0);
        QVERIFY2(OpenTitles(main).join(QLatin1Char(',')).contains(QStringLiteral("会员等级")),
                 qPrintable(OpenTitles(main).join(QLatin1Char(','))));
        CloseAll(main);
    }
};

SPADESK_TEST_MAIN(TestNavPane)
}  // namespace tst_navpane
#include "tst_navpane.moc"

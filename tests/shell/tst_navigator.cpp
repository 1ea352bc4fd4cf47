// The navigator window, its opener, the navigation pane and the appearance options window.

#include "AppInfo.h"
#include "Recordset.h"
#include "OpenerTrace.h"
#include "ShellFixture.h"
#include "ShownWindows.h"
#include "TestDb.h"
#include "MsgService.h"
#include "TestMain.h"
#include "Wiring.h"
#include "WindowOpeners.h"
#include "dlgCommand.h"
#include "CmdBars.h"
#include "frmMain.h"
#include "mdlSkin.h"
#include "frmOption.h"
#include "mdlNav.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSystem.h"
#include "paneDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QApplication>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QMenuBar>
#include <QTreeWidget>

namespace tst_navigator
{
// Scans from row 0 and returns the first item whose Qt::UserRole data equals key, so a duplicate
// key yields the upper item. The result is nullptr when no row matches. The item stays owned by
// the list, and refilling the list may leave the pointer stale.
QListWidgetItem *itemByKey(QListWidget *l, const QString &key)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toString() == key)
            return l->item(i);
    return nullptr;
}

// Gives the stored Left of one icon on page 16, in the unit of the table (twips, as the drag test
// below shows). A failed query and a missing row both give -1, so a caller cannot tell them apart.
int storedLeft(const QString &key)
{
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select [Left] From ListViewPos Where CurPage=16 And [Key]='%1'").arg(key));
    return rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : -1;
}

class TestNavigator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so a test may change gRun() without putting it
    // back. Settings of the application object itself, such as palette and font, are undone by the
    // tests that change them.
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // The two windows differ in the second argument of Init(). With 1, LoadWindow() fills the
    // lists at once, and an empty caption gives the title 商品管理. With 0 the caption passed in
    // becomes the title and the icon list stays empty.
    void captionAndPage()
    {
        TESTDB_OPEN(db, TestDb::Local);
        dlgCommand plain;
        plain.Init(16, 1, QString());
        plain.LoadWindow();
        QCOMPARE(plain.windowTitle(), QStringLiteral("商品管理"));
        QCOMPARE(plain.lstNav->count(), 12);
        QCOMPARE(plain.lstRelFunc->count(), 7);
        QCOMPARE(plain.lstRpt->topLevelItemCount(), 7);  // the hidden report is left out
        QVERIFY(!plain.mbCanDrag);

        dlgCommand tabs;
        tabs.Init(16, 0, QStringLiteral("采购管理"));
        tabs.LoadWindow();
        QCOMPARE(tabs.windowTitle(), QStringLiteral("采购管理"));
        QCOMPARE(tabs.lstNav->count(), 0);  // filled only by a tab change
    }

    // Uses the trace of opener calls instead of real windows. In drag mode a click on an icon must
    // open nothing, and after the second ToggleDrag() the same click must open its window again.
    void clicksAndDragMode()
    {
        TESTDB_OPEN(db, TestDb::Local);
        OpenerTrace t;
        dlgCommand nav;
        nav.Init(16, 1, QStringLiteral("采购管理"));
        nav.LoadWindow();
        QListWidgetItem *goods = itemByKey(nav.lstNav, QStringLiteral("1245K"));
        QVERIFY(goods);
        nav.ToggleDrag();
        nav.ClickNavItem(goods);
        QVERIFY(t.seen.isEmpty());
        // Reports run in drag mode too.
        nav.ClickReport(nav.lstRpt->topLevelItem(0));
        // Compares the whole list, not just its last entry, so it also proves that the icon
        // clicked in drag mode added nothing before the report.
        QCOMPARE(t.seen, QStringList{QStringLiteral("ReportById(16001)")});
        nav.ToggleDrag();
        nav.ClickNavItem(goods);
        // The item's key is the command number followed by K, so 1245K arrives at its opener as
        // message 1245.
        QCOMPARE(t.seen.last(), QStringLiteral("Goods(msg 1245)"));
        // 往来单位 lists the suppliers, whose bills need one.
        QListWidgetItem *vendors = itemByKey(nav.lstRelFunc, QStringLiteral("1243K"));
        QVERIFY(vendors);
        QCOMPARE(vendors->text(), QStringLiteral("往来单位"));
        nav.ClickRelItem(vendors);
        QCOMPARE(t.seen.last(), QStringLiteral("RecordList(1, msg 1243)"));
    }

    // Makes the same move twice, to x = 400, with ToggleDrag() as the only difference between the
    // rounds. The first must leave the table as it was and the second must write it.
    void positionsStoredOnlyInDragMode()
    {
        TESTDB_OPEN(db, TestDb::Local);
        // Read before any navigator exists, so the first round is compared with the position the
        // database came with and no shipped value has to be written into the test.
        const int before = storedLeft(QStringLiteral("1245K"));
        {
            auto *nav = new dlgCommand;
            nav->Init(16, 1);
            nav->LoadWindow();
            nav->resize(900, 600);
            nav->show();
            nav->lstNav->setPositionForIndex(QPoint(400, 10), nav->lstNav->model()->index(nav->lstNav->row(itemByKey(nav->lstNav, QStringLiteral("1245K"))), 0));
            // The window is closed and then deleted before the table is read, so a write made in
            // either step is already there when storedLeft() runs.
            nav->close();
            delete nav;
        }
        QCOMPARE(storedLeft(QStringLiteral("1245K")), before);
        {
            auto *nav = new dlgCommand;
            nav->Init(16, 1);
            nav->LoadWindow();
            nav->resize(900, 600);
            nav->show();
            nav->ToggleDrag();
            nav->lstNav->setPositionForIndex(QPoint(400, 10), nav->lstNav->model()->index(nav->lstNav->row(itemByKey(nav->lstNav, QStringLiteral("1245K"))), 0));
            nav->close();
            delete nav;
        }
        QVERIFY(storedLeft(QStringLiteral("1245K")) != before);
        // Positions are set in pixels but stored in twips. A twip is 1/1440 inch, so at 96 dots
        // per inch 400 pixels make 6000 twips.
        QCOMPARE(storedLeft(QStringLiteral("1245K")), PixelsToTwips(400));
        RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select Count(*) From ListViewPos Where CurPage=16"));
        // Saving must leave one row for each of the 12 icons. Adding new rows without replacing
        // the old ones would give 24, and saving only the moved icon after a delete would give 1.
        QCOMPARE(rs->Fields(0).Value().toInt(), 12);
    }

    // The navigator the main window opens: the purchase page under its tab, and every other
    // tab that holds icons. Each icon runs a navigator command that opens its window; none
    // says that it is not available.
    void everyShippedIconOpensAWindow()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        WireApplication();
        gUserName = QStringLiteral("Admin");
        gRun().OperatorName = gUserName;
        db.msg.SetDefaultAnswer(MsgService::No);  // a question is declined: nothing changes
        // A click that runs a modal dialog does not return until that dialog ends, so this object
        // is created before the first click and stays in scope for the whole test.
        ModalCloser closer;
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *nav = qobject_cast<dlgCommand *>(mdlNav::ShowCommandPane(16, QStringLiteral("采购管理")));
        QVERIFY(nav);
        QVERIFY(nav->TabMain->isVisible());
        QCOMPARE(nav->TabMain->tabText(nav->TabMain->currentIndex()), QStringLiteral("采购管理"));
        QCOMPARE(nav->lstNav->count(), 12);

        // Collects the visible tabs only. Hidden ones keep their index in TabMain, which is why
        // the loop further down also tests isTabVisible() and does not count from this list.
        QStringList tabs;
        for (int i = 0; i < nav->TabMain->count(); ++i)
            if (nav->TabMain->isTabVisible(i))
                tabs << nav->TabMain->tabText(i);
        QCOMPARE(tabs, QStringLiteral("采购管理|销售管理|仓库管理|财务系统|固定管理|经营分析|人事管理|工资管理|基本资料|系统维护")
                           .split(QLatin1Char('|')));

        // Brings the screen back to the main window and the navigator after each click. It closes
        // the MDI children first, then the visible top-level windows, and lets pending events run.
        // subWindowList() returns a copy, so closing a child does not disturb the loop over it.
        const auto closeOpened = [&] {
            for (QMdiSubWindow *sub : main.Workspace()->subWindowList())
                if (sub->widget() != nav)
                    sub->close();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != &main && w->isVisible())
                    w->close();
            QCoreApplication::processEvents();
        };
        // Failures are gathered and checked once after the loops, because a QVERIFY inside them
        // would end the test at the first bad icon and hide the others.
        QStringList failed;
        // Maps caption to key for the two partner commands. It is filled before the click, and a
        // caption met again on a later tab overwrites the earlier key.
        QHash<QString, QString> vendorCaptions;
        for (int i = 0; i < nav->TabMain->count(); ++i) {
            if (!nav->TabMain->isTabVisible(i))
                continue;
            // The tab change refills both lists, so items must be fetched after it. The first
            // visible tab is already current; setting it again emits no change, and the lists keep
            // what ShowCommandPane() loaded.
            nav->TabMain->setCurrentIndex(i);
            QVERIFY(nav->lstNav->count() > 0);
            QCOMPARE(nav->windowTitle(), nav->TabMain->tabText(i));
            // The casts give both members the same type, which a braced list in a range-for needs.
            for (QListWidget *list : {static_cast<QListWidget *>(nav->lstNav), static_cast<QListWidget *>(nav->lstRelFunc)}) {
                for (int j = 0; j < list->count(); ++j) {
                    QListWidgetItem *item = list->item(j);
                    const QString key = item->data(Qt::UserRole).toString();
                    const QString where = nav->TabMain->tabText(i) + QLatin1Char(' ') + key + item->text();
                    if (key == QStringLiteral("1243K") || key == QStringLiteral("1242K"))
                        vendorCaptions.insert(item->text(), key);
                    if (key == QStringLiteral("1248K"))
                        continue;  // the restore asks and may end the run: its own tests
                    // Messages, rights and the window count all start afresh for every item, so
                    // what one window leaves behind cannot pass or fail the next.
                    db.msg.Clear();
                    AsNavigatorAdministrator();
                    ShownWindows shown;
                    if (list == nav->lstNav)
                        nav->ClickNavItem(item);
                    else
                        nav->ClickRelItem(item);
                    QCoreApplication::processEvents();
                    // An item passes only if a window was shown and no message was raised. A
                    // failing entry reads like "采购管理 1243K往来单位 " followed by the last message;
                    // when there was none, it ends at the blank.
                    const bool opened = shown.count > 0;
                    if (!opened || !db.msg.calls.isEmpty())
                        failed << where + QLatin1Char(' ') + (db.msg.calls.isEmpty() ? QString() : db.msg.LastText());
                    closeOpened();
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
        // 往来单位 lists the suppliers, 客户管理 the customers.
        QCOMPARE(vendorCaptions.value(QStringLiteral("往来单位")), QStringLiteral("1243K"));
        QCOMPARE(vendorCaptions.value(QStringLiteral("客户管理")), QStringLiteral("1242K"));
    }

    // Checks the navigator as a child of the main window's workspace: it must fit its frame, be
    // found again by page and caption, and close by command.
    void showCommandPane()
    {
        TESTDB_OPEN(db, TestDb::Local);
        // A size stored for the navigator (once a free window) must not outgrow the
        // workspace's frame, which would cut off its lower list.
        {
            // The stored height of 1500 is far more than the main window's 600, so a navigator
            // that took it over unchanged would fail the frame checks below. The object name must
            // be the navigator's own for the stored position to concern it.
            QWidget big;
            big.setObjectName(QStringLiteral("dlgCommand"));
            big.setGeometry(0, 0, 1200, 1500);
            SaveFormPos(&big);
        }
        frmMain main;
        main.resize(900, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget *a = mdlNav::ShowCommandPane(16, QStringLiteral("采购管理"));
        QVERIFY(QTest::qWaitForWindowExposed(a));
        // The parent widget is the MDI frame. geometry() is given in the parent's coordinates, so
        // it can be compared with the parent's rect() directly.
        QVERIFY(a->parentWidget()->rect().contains(a->geometry()));
        // The lower list lies inside the frame from the first showing on.
        auto *nav = qobject_cast<dlgCommand *>(a);
        QVERIFY(nav);
        // The list's position is mapped to the frame because its own geometry() counts from its
        // immediate parent, which need not be the frame.
        const QRect lower(nav->lstRelFunc->mapTo(a->parentWidget(), QPoint(0, 0)), nav->lstRelFunc->size());
        QVERIFY(a->parentWidget()->rect().contains(lower));
        // The module tabs beside it scroll rather than stretch the window.
        QVERIFY(nav->TabMain->isVisible());
        // The frame's geometry is in viewport coordinates. QRect::bottom() is top + height - 1, so
        // a frame that starts at 0 and is 500 high has its bottom at 499 and fits a viewport of
        // 500.
        const QRect frame = a->parentWidget()->geometry();
        QVERIFY2(frame.bottom() <= main.Workspace()->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(frame.bottom()).arg(main.Workspace()->viewport()->height())));
        QCOMPARE(a->objectName(), QStringLiteral("dlgCommand"));
        QCOMPARE(a->windowTitle(), QStringLiteral("采购管理"));
        // The same page and caption return the window already open, while another caption on the
        // same page makes a second one. That leaves two loaded forms.
        QCOMPARE(mdlNav::ShowCommandPane(16, QStringLiteral("采购管理")), a);
        QWidget *b = mdlNav::ShowCommandPane(16, QStringLiteral("库存"));
        QVERIFY(b != a);
        QCOMPARE(main.LoadedForms().size(), 2);
        // 57665 closes the navigator.
        QPointer<QWidget> guard = b;
        // The command may delete the window only when control is back in the event loop. The
        // QPointer turns null at that moment, where b would be left dangling, and QTRY_VERIFY
        // keeps events running until it does.
        QVERIFY(CallWinCmdMsg(b, 57665));
        QTRY_VERIFY(!guard);
    }

    // Covers the pane's limits and its popup. The first two entries are always checked here as the
    // pair that shows more or fewer large buttons; groups without room follow them.
    void paneGroupsAndPopup()
    {
        TestEnv env;
        paneDoc pane;
        QCOMPARE(pane.Groups().size(), 7);
        QCOMPARE(pane.SelectedGroup(), 3);
        QCOMPARE(pane.ExpandedLines(), 9);
        QList<paneDoc::PopupItem> items = pane.PopupItems();
        QCOMPARE(items.size(), 2);
        QVERIFY(!items.at(0).enabled);  // nine large buttons: no more
        QVERIFY(items.at(1).enabled);
        pane.SetRoom(5);  // groups 7 and 8 do not fit
        items = pane.PopupItems();
        // Seven groups with room for five leave two over, so the popup has 2 + 2 = 4 entries. Only
        // the first of the added ones starts a new section.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(2).id, 7);
        QVERIFY(items.at(2).beginGroup);
        QVERIFY(!items.at(3).beginGroup);
        // A choice of 0 must leave the selected group alone, whereas a group's id selects it even
        // when its button has no room.
        pane.ApplyPopupChoice(0);
        QCOMPARE(pane.SelectedGroup(), 3);
        pane.ApplyPopupChoice(8);
        QCOMPARE(pane.SelectedGroup(), 8);
        // One line is the lower limit, at which the second entry is disabled. Choice 300 then adds
        // a line, from 1 to 2.
        pane.SetExpandedLines(1);
        QVERIFY(!pane.PopupItems().at(1).enabled);
        pane.ApplyPopupChoice(300);
        QCOMPARE(pane.ExpandedLines(), 2);
    }

    // Ticking a node must tick its parent and its direct children but go no deeper. The tree is
    // root, node, three children, and one grandchild under the first child.
    void paneNodeCheck()
    {
        TestEnv env;
        frmMain main;
        paneDoc pane;
        QTreeWidget *tree = pane.treeNavigate[3];
        // setCheckState() makes the tree emit itemChanged. Without the block, the pane would react
        // to every item while the tree is still being built.
        tree->blockSignals(true);
        auto *root = new QTreeWidgetItem(tree, {QStringLiteral("root")});
        auto *node = new QTreeWidgetItem(root, {QStringLiteral("node")});
        for (QTreeWidgetItem *i : {root, node})
            i->setCheckState(0, Qt::Unchecked);
        QList<QTreeWidgetItem *> kids;
        for (int i = 0; i < 3; ++i) {
            kids << new QTreeWidgetItem(node, {QString::number(i)});
            kids.last()->setCheckState(0, Qt::Unchecked);
        }
        auto *grand = new QTreeWidgetItem(kids.first(), {QStringLiteral("grand")});
        grand->setCheckState(0, Qt::Unchecked);
        tree->blockSignals(false);
        QList<int> values;
        // The bar belongs to the main window, although the pane is a widget of its own. That is
        // why frmMain has to exist before the node is ticked.
        auto *bar = main.findChild<QProgressBar *>(QStringLiteral("pgbProgress"));
        connect(bar, &QProgressBar::valueChanged, this, [&](int v) { values << v; });
        node->setCheckState(0, Qt::Checked);  // the tree reports the change
        QCOMPARE(root->checkState(0), Qt::Checked);
        for (QTreeWidgetItem *k : kids)
            QCOMPARE(k->checkState(0), Qt::Checked);
        QCOMPARE(grand->checkState(0), Qt::Unchecked);
        // Two of three children are 66.7 percent, shown as 67, and three are 100. The 33 that the
        // first child would report is absent.
        QCOMPARE(values, (QList<int>{67, 100}));  // the first child has children of its own
        QVERIFY(!main.ProgressVisible());
        // Clearing a child still ticks its parent.
        root->setCheckState(0, Qt::Unchecked);
        kids.at(1)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(node->checkState(0), Qt::Checked);
    }

    // Each of the five command-bar themes changes how the menu bar and the toolbar look, the
    // moment it is chosen; choosing the same one again changes nothing.
    void commandBarThemes()
    {
        TestEnv env;
        InitSysInfo();
        frmMain main;
        main.resize(800, 600);
        frmOption opt;
        // Holds the style sheets of the themes tried so far. Each new one must be missing from it,
        // so all five differ and no more than one can be empty.
        QStringList looks;
        QList<QRgb> colours;
        for (int i = 0; i < 5; ++i) {
            opt.optCommandBarTheme[i]->click();
            QCOMPARE(gRun().VisualTheme, i);
            QCOMPARE(main.Bars()->AppliedTheme(), i);
            const QString look = main.Bars()->ToolBar()->styleSheet();
            QCOMPARE(main.Bars()->MenuBar()->styleSheet(), look);
            QVERIFY(!looks.contains(look));
            looks << look;
            QToolBar *bar = main.Bars()->ToolBar();
            // Takes one pixel near the right end of the toolbar, at half height, as a sample of
            // its background. grab() renders the widget itself, so the main window need not be
            // shown.
            colours << bar->grab().toImage().pixel(bar->width() - 2, bar->height() / 2);
        }
        QVERIFY(looks[3].isEmpty());  // "Native WinXP": the style's own look
        QVERIFY(colours[0] != colours[1] && colours[1] != colours[2] && colours[0] != colours[2]);
        opt.optCommandBarTheme[4]->click();
        QCOMPARE(main.Bars()->ToolBar()->styleSheet(), looks[4]);
        opt.cmdCancel->click();
    }

    void appearanceOptions()
    {
        TestEnv env;
        InitSysInfo();
        const QString skins = AppInfo::ProgramFolder() + QStringLiteral("/Skin");
        QDir().mkpath(skins);
        {
            // QSettings writes its file at the latest when it is destroyed, so the inner scope
            // ends before the options window looks for skins. Sections A and B share the colour
            // Blue but differ in font size, hence one colour and two sizes below.
            QSettings ini(skins + QStringLiteral("/Office.skin"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("A/Color"), QStringLiteral("Blue"));
            ini.setValue(QStringLiteral("A/FontSize"), QStringLiteral("NormalSize"));
            ini.setValue(QStringLiteral("B/Color"), QStringLiteral("Blue"));
            ini.setValue(QStringLiteral("B/FontSize"), QStringLiteral("LargeSize"));
        }
        frmMain main;
        {
            frmOption opt;
            QVERIFY(opt.optCommandBarTheme[2]->isChecked());  // never stored: Office 2003
            // The skin file, then the program's own skins (one per Qt style).
            QCOMPARE(opt.lstSkins->count(), 1 + QStyleFactory::keys().size());
            QCOMPARE(opt.cboColorScheme->count(), 1);  // "Blue" once
            QCOMPARE(opt.cboFontSize->count(), 2);
            opt.optCommandBarTheme[1]->click();
            QCOMPARE(gRun().VisualTheme, 1);
            opt.cmdCancel->click();
        }
        // The fallback "unset" comes back only if the key does not exist, which shows that
        // cancelling stored no skin.
        QCOMPARE(ReadSetting(QStringLiteral("SkinFile"), QStringLiteral("unset")).toString(), QStringLiteral("unset"));
        {
            frmOption opt;
            opt.optSkinType->click();
            opt.cmdApply->click();
            QCOMPARE(ReadSetting(QStringLiteral("SkinType")).toInt(), 2);
            // No theme is clicked in this window. The 1 comes from the click in the earlier one,
            // which stayed in gRun() despite the cancel and is stored now by Apply.
            QCOMPARE(ReadSetting(QStringLiteral("VisualTheme")).toInt(), 1);
            QCOMPARE(gRun().SkinType, 2);
        }
        // Without skin files the program's own skins are offered, with Chinese colour and
        // font-size names, and applying one really changes the look.
        QFile::remove(skins + QStringLiteral("/Office.skin"));
        gRun().SkinType = 0;
        gRun().SkinFile = 0;
        frmOption opt;
        QCOMPARE(opt.lstSkins->count(), QStyleFactory::keys().size());
        QCOMPARE(opt.lstSkins->currentRow(), 0);
        QCOMPARE(opt.cboColorScheme->itemText(0), QStringLiteral("标准"));
        QCOMPARE(opt.cboFontSize->itemText(1), QStringLiteral("大字体"));
        opt.cboColorScheme->setCurrentIndex(opt.cboColorScheme->findText(QStringLiteral("深色")));
        opt.cmdApply->click();
        QCOMPARE(ReadSetting(QStringLiteral("SkinFile")).toInt(), 0);
        QCOMPARE(ReadSetting(QStringLiteral("SkinColor")).toString(), QStringLiteral("深色"));
        // QColor lightness runs from 0 to 255, so a window colour below 100 counts as dark.
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
        // The palette belongs to QApplication and outlives the windows of this test, so the dark
        // skin must be taken off before another test looks at colours or fonts.
        LoadSkin(nullptr, QString(), QString());
    }

    // A skin option acts on the skin on screen as it is clicked: the skin's colours, font
    // size and style go and come back with their boxes; 取  消 stores nothing and leaves the
    // options as clicked.
    void skinOptionsActOnClick()
    {
        TestEnv env;
        InitSysInfo();
        // Taken before any skin is applied; each later font check measures against it.
        const QFont plain = QApplication::font();
        const auto dark = [] { return QApplication::palette().color(QPalette::Window).lightness() < 100; };
        // The skin type and file must be set before frmOption is built, since the window takes its
        // starting selection from them.
        gRun().SkinType = 1;
        gRun().SkinFile = 0;
        frmMain main;
        frmOption opt;
        opt.cboColorScheme->setCurrentIndex(opt.cboColorScheme->findText(QStringLiteral("深色")));
        opt.cboFontSize->setCurrentIndex(opt.cboFontSize->findText(QStringLiteral("大字体")));
        opt.cmdApply->click();
        QVERIFY(dark());
        QVERIFY(QApplication::font().pointSizeF() > plain.pointSizeF());
        // Remembers what Apply stored, so that the cancel at the end can be shown to have written
        // nothing over it.
        const QString stored = ReadSetting(QStringLiteral("SkinOption2")).toString();

        opt.chkApplyColors->click();
        QVERIFY2(!dark(), "the colours go as the box is cleared");
        QVERIFY(QApplication::font().pointSizeF() > plain.pointSizeF());
        opt.chkApplyMetrics->click();
        QCOMPARE(QApplication::font().pointSizeF(), plain.pointSizeF());
        QVERIFY(!opt.cboFontSize->isEnabled());
        opt.chkApplyColors->click();
        QVERIFY2(dark(), "the colours come back as the box is ticked");
        // Only the colours were ticked again. The font stays plain because its own box is still
        // clear, so the two options act independently.
        QCOMPARE(QApplication::font().pointSizeF(), plain.pointSizeF());
        opt.chkApplyColors->click();
        // ApplyOptions() is static, so it reports a state shared beyond this window. It must
        // already follow the clicks here, before anything is stored.
        QCOMPARE(frmOption::ApplyOptions(), 2);

        opt.cmdCancel->click();
        QCOMPARE(ReadSetting(QStringLiteral("SkinOption2")).toString(), stored);
        // Cancelling must not bring the skin back: the colours and the font stay as the last
        // clicks left them, although the stored options differ.
        QVERIFY(!dark());
        QCOMPARE(QApplication::font().pointSizeF(), plain.pointSizeF());
        LoadSkin(nullptr, QString(), QString());
        // The skin options are static state that outlives the window, so they are reset here along
        // with the skin itself.
        frmOption::ResetSkinControl();
    }

    // The shared options window opens over the window it was asked from.
    void appearanceOptionsOverTheOwner()
    {
        TestEnv env;
        InitSysInfo();
        QWidget owner;
        owner.setGeometry(300, 200, 900, 700);
        owner.show();
        // The owner covers x 300 to 1199 and y 200 to 899, so its centre is (749, 549).
        // manhattanLength() adds both distances: a window off by 6 and 4 pixels still passes, one
        // off by 6 and 5 does not.
        frmOption *opt = frmOption::ShowShared(&owner);
        QVERIFY(opt);
        // within the few pixels a window frame may shift either of them
        QVERIFY((opt->geometry().center() - owner.geometry().center()).manhattanLength() <= 10);
        // The window is a shared one handed out by ShowShared(), so the test closes it and does
        // not delete it.
        opt->close();
    }
};

SPADESK_TEST_MAIN(TestNavigator)
} // namespace tst_navigator
#include "tst_navigator.moc"

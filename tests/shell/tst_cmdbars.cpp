// The main window's command bars: the menu adjustments, the front-desk toolbar, the stored
// toolbar layout and the update rules.

#include "CmdBars.h"
#include "MainCommands.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "clsIniFile.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace tst_cmdbars
{
// Checks that the main window's menus and front-desk toolbar offer the right commands, that a
// toolbar layout survives saving and reloading, and that a chosen command reports its id and
// caption. The tests of the bars build a Bars, which ties a CmdBars to its own window and to two
// flags it asks for state. They build the menu or the toolbar, alter a flag or a run setting, and
// call UpdateControls where the actions have to follow. Run settings and the ini file are shared
// between tests, so the toolbar tests first bind the file to their own environment folder.
class TestCmdBars : public QObject
{
    Q_OBJECT

    struct Bars
    {
        QMainWindow window;
        bool child = false;
        bool status = true;
        CmdBars *bars = nullptr;
        Bars()
        {
            CmdBars::State s;
            // Both callbacks capture this and read the flags when called, so a test changes
            // b.child or b.status and sees the effect at the next UpdateControls, without
            // rebuilding the bars.
            s.hasActiveChild = [this] { return child; };
            s.statusBarVisible = [this] { return status; };
            bars = new CmdBars(&window, s);
        }
        QStringList toolCaptions() const
        {
            QStringList out;
            for (const CmdBars::ToolControl &t : bars->ToolControls())
                out << t.caption;
            return out;
        }
    };

    // Has to run before InitToolBarTherme in the tests that read back a setting or a stored
    // layout, since the ini file and the settings path are bound here to the folder of this test's
    // TestEnv.
    static void bindSysInfo(const TestEnv &env)
    {
        gSysInfoIni().SpecifyIni(env.ProgramFolder() + QStringLiteral("/SysInfo.ini"), true);
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"), QStringLiteral("Setting"));
        SetIniFile(env.ProgramFolder() + QStringLiteral("/Config.ini"));
    }

    static QList<int> menuIds(QMenu *m)
    {
        QList<int> ids;
        // Separators and submenus carry no command of their own and are left out. Visibility is
        // not looked at, so an id missing from the result means the action is not in the menu at
        // all, not merely hidden.
        for (QAction *a : m->actions())
            if (!a->isSeparator() && !a->menu())
                ids << a->property("CommandId").toInt();
        return ids;
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row. The tests write to
        // gRun() and gShell(), so the reset keeps one test's tools or layout switch from reaching
        // the next.
        ResetRunState();
        InitSoftName();
    }

    void entryFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("caption");
        // An entry reads id|group_visible{caption: here id 1162, no group start, visible, then the
        // caption.
        QTest::newRow("plain") << "1162|0_1{宾客开单" << 1162 << false << true << "宾客开单";
        QTest::newRow("group hidden") << "1200|1_0{计费设置" << 1200 << true << false << "计费设置";
        // Only the first brace ends the flags. Later braces, bars and underscores belong to the
        // caption, so captions need no escaping.
        QTest::newRow("braces in caption") << "1651|0_1{a{b|c_0" << 1651 << false << true << "a{b|c_0";
        QTest::newRow("no number") << "x|0_1{y" << 0 << false << true << "y";
    }
    void entryFormat()
    {
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(bool, group);
        QFETCH(bool, visible);
        QFETCH(QString, caption);
        const ToolBarEntry e = ParseToolBarEntry(text);
        QCOMPARE(e.id, id);
        QCOMPARE(e.beginGroup, group);
        QCOMPARE(e.visible, visible);
        QCOMPARE(e.caption, caption);
        // A text without a number parses to id 0, from which the leading x cannot be written back,
        // so the round trip is checked only for real ids.
        if (id != 0)
            QCOMPARE(FormatToolBarEntry(e), text);
    }

    void userToolsAndMenuAdjustments()
    {
        TestEnv env;
        // Slot n of the list belongs to command 1651 + n, and a tool is listed only with both a
        // path and a caption. Slots 1 and 4 give 1652 and 1655; the empty slot 0, slot 2 without a
        // bar and slot 3 with nothing after the bar give no entry.
        gShell().ExternExe = {QString(), QStringLiteral("/usr/bin/calc|计算器"), QStringLiteral("/bin/x"),
                              QStringLiteral("/bin/y|"), QStringLiteral("/bin/z|工具五")};
        Bars b;
        b.bars->InitMenuTheme();
        const QList<int> tools = menuIds(b.bars->Popup(Cmd::PopupTools));
        for (int gone : {1027, 1028, 1104, 1160})
            QVERIFY(!tools.contains(gone));
        QVERIFY(tools.contains(1652));
        QVERIFY(tools.contains(1655));
        QVERIFY(!tools.contains(1651) && !tools.contains(1653) && !tools.contains(1654));
        QCOMPARE(b.bars->MenuAction(1652)->text(), QStringLiteral("计算器"));
        const QList<int> operate = menuIds(b.bars->Popup(Cmd::PopupOperate));
        // The order counts here: 1092 and then 1031 must close the menu.
        QCOMPARE(operate.mid(operate.size() - 2), (QList<int>{1092, 1031}));
    }

    void frontDeskToolbar()
    {
        TestEnv env;
        bindSysInfo(env);
        Bars b;
        b.bars->InitToolBarTherme(2);
        QCOMPARE(b.bars->IconPixels(), 32);
        QCOMPARE(ReadSetting(QStringLiteral("ShowIconSize")).toString(), QStringLiteral("2"));
        const QStringList captions = b.toolCaptions();
        QCOMPARE(captions.first(), QStringLiteral("系统选项"));
        QCOMPARE(captions.size(), 19);
        QCOMPARE(captions.last(), QStringLiteral("关于"));
        // These two neighbouring buttons share command 1176 and differ only in caption, which is
        // why layouts and Execute carry the caption as well as the id.
        QCOMPARE(captions.mid(4, 2), (QStringList{QStringLiteral("客房设置"), QStringLiteral("包房设置")}));

        Bars other;
        // 5 matches none of the three icon sizes: the toolbar keeps its own icon size, the number
        // is still stored, and no size entry in the menu is ticked.
        other.bars->InitToolBarTherme(5);
        QCOMPARE(other.bars->IconPixels(), other.bars->ToolBar()->iconSize().width());
        QCOMPARE(ReadSetting(QStringLiteral("ShowIconSize")).toString(), QStringLiteral("5"));
        other.bars->UpdateControls();
        for (int id : {Cmd::BigIcons, Cmd::MiddleIcons, Cmd::SmallIcons})
            QVERIFY(!other.bars->MenuAction(id)->isChecked());
    }

    void storedLayoutRoundTrip()
    {
        TestEnv env;
        bindSysInfo(env);
        {
            Bars b;
            b.bars->InitToolBarTherme(1);
            // The index is 14 counting from 0, while the ini keys count from 1, so this button is
            // stored under ToolBar15.
            const int open = b.toolCaptions().indexOf(QStringLiteral("宾客开单"));
            b.bars->SetHiddenByUser(open, true);
            b.bars->SaveToolBarLayout();
            QVERIFY(!b.bars->ToolControls().at(open).action->isVisible());
        }
        clsIniFile &ini = gSysInfoIni();
        QCOMPARE(ini.ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBarCount")), QStringLiteral("19"));
        // The second flag is 0 because the user hid the button before the save.
        QCOMPARE(ini.ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar15")), QStringLiteral("1162|0_0{宾客开单"));

        // Without the switch the fixed order comes back.
        Bars fixed;
        fixed.bars->InitToolBarTherme(1);
        QVERIFY(fixed.bars->ToolControls().at(14).action->isVisible());

        // With it, every stored control is appended in stored order, 宾客开单 hidden.
        gRun().SkinSaveToolBar = 1;
        ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar1"), QStringLiteral("1176|0_1{包房设置"));
        ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar2"), QStringLiteral("1176|1_1{客房设置"));
        // A count of 2 makes the load stop after the two entries just written; ToolBar3 to
        // ToolBar19 stay in the file from the save and are needed again below.
        ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBarCount"), QStringLiteral("2"));
        Bars reordered;
        reordered.bars->InitToolBarTherme(1);
        const QList<CmdBars::ToolControl> &tools = reordered.bars->ToolControls();
        QCOMPARE(tools.size(), 19);
        // The two stored controls move to the end, behind the 17 that were not stored, giving
        // places 17 and 18. They share an id, so their swapped order shows that the caption takes
        // part in the match.
        QCOMPARE(tools.at(17).caption, QStringLiteral("包房设置"));
        QCOMPARE(tools.at(18).caption, QStringLiteral("客房设置"));
        QVERIFY(tools.at(18).beginGroup);
        for (int i = 0; i < 17; ++i)
            QVERIFY(tools.at(i).id != 1176);

        // The full saved layout comes back in its order, 宾客开单 hidden by customisation.
        ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBarCount"), QStringLiteral("19"));
        // Puts back the two entries overwritten above. With all 19 stored, each control is
        // appended in turn and the result is the saved order.
        ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar1"), QStringLiteral("1029|0_1{系统选项"));
        ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar2"), QStringLiteral("1174|0_1{系统设置"));
        Bars restored;
        restored.bars->InitToolBarTherme(1);
        QCOMPARE(restored.toolCaptions(), fixed.toolCaptions());
        const CmdBars::ToolControl &open = restored.bars->ToolControls().at(14);
        QCOMPARE(open.caption, QStringLiteral("宾客开单"));
        // Equality rather than a bit test: the user's hiding must be the only reason the button is
        // out of sight.
        QCOMPARE(open.hideFlags, CmdBars::kHiddenByUser);
        QVERIFY(!open.action->isVisible());
    }

    void updateRules()
    {
        TestEnv env;
        Bars b;
        b.bars->InitMenuTheme();
        QAction *login = b.bars->MenuAction(Cmd::ChangeUser);
        b.bars->UpdateControls();
        QCOMPARE(login->text(), QStringLiteral("用户登录"));
        b.child = true;
        b.bars->UpdateControls();
        QCOMPARE(login->text(), QStringLiteral("切换用户"));
        QCOMPARE(login->toolTip(), QStringLiteral("切换用户"));

        // DBType is a global, and the compact command shows only for 0 of the two values tried. It
        // goes back to 0 before the remaining checks.
        DBType = 1;
        b.bars->UpdateControls();
        QVERIFY(!b.bars->MenuAction(Cmd::Compact)->isVisible());
        DBType = 0;
        b.bars->UpdateControls();
        QVERIFY(b.bars->MenuAction(Cmd::Compact)->isVisible());
        QVERIFY(!b.bars->MenuAction(1023)->isVisible());
        QVERIFY(!b.bars->MenuAction(1030)->isVisible());

        QVERIFY(b.bars->MenuAction(Cmd::StatusBar)->isChecked());
        b.status = false;
        b.bars->UpdateControls();
        QVERIFY(!b.bars->MenuAction(Cmd::StatusBar)->isChecked());

        gRun().VisualTheme = 1;
        // Set directly, without InitToolBarTherme, to show that UpdateControls takes the ticks
        // from the run settings alone.
        gRun().ShowIconSize = 2;
        b.bars->UpdateControls();
        QVERIFY(b.bars->MenuAction(Cmd::ThemeXp)->isChecked());
        QVERIFY(!b.bars->MenuAction(Cmd::Theme2003)->isChecked());
        QVERIFY(b.bars->MenuAction(Cmd::BigIcons)->isChecked());
    }

    void executeCarriesIdAndCaption()
    {
        TestEnv env;
        bindSysInfo(env);
        Bars b;
        b.bars->InitToolBarTherme(1);
        QList<QPair<int, QString>> got;
        connect(b.bars, &CmdBars::Execute, this, [&](int id, const QString &c) { got.append({id, c}); });
        // Triggers both 1176 buttons in toolbar order, so 客房设置 is reported before 包房设置.
        for (const CmdBars::ToolControl &t : b.bars->ToolControls())
            if (t.id == 1176)
                t.action->trigger();
        // A command can have several actions. Only those with a shortcut are triggered, and the
        // total of 3 below requires exactly one such action for 1164.
        for (QAction *a : b.bars->Actions(1164))
            if (!a->shortcut().isEmpty())
                a->trigger();
        QCOMPARE(got.size(), 3);
        QCOMPARE(got.at(0), qMakePair(1176, QStringLiteral("客房设置")));
        QCOMPARE(got.at(1), qMakePair(1176, QStringLiteral("包房设置")));
        QCOMPARE(got.at(2).first, 1164);
    }

    void commandTableIsConsistent()
    {
        // An id may appear on two buttons, as 1176 does, but only once in the command table, or a
        // lookup by id would be ambiguous.
        QSet<int> seen;
        for (const MainCommand &c : MainCommandTable())
        {
            QVERIFY2(!seen.contains(c.id), qPrintable(QString::number(c.id)));
            seen.insert(c.id);
        }
        // Menu items with id 0 name no command and are passed over; any other id in the menus, the
        // toolbar or the key bindings must be found in the table. The message prints the id that
        // failed.
        for (const MenuDesign &m : MenuBarDesign())
            for (const MenuItemDesign &i : m.items)
                QVERIFY2(i.id == 0 || FindMainCommand(i.id), qPrintable(QString::number(i.id)));
        for (const ToolButtonDesign &t : FrontDeskToolBar())
            QVERIFY(FindMainCommand(t.id));
        for (const KeyBinding &k : KeyBindings())
            QVERIFY(FindMainCommand(k.id));
    }
};

SPADESK_TEST_MAIN(TestCmdBars)
} // namespace tst_cmdbars
#include "tst_cmdbars.moc"

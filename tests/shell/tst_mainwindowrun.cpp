// The main window's run from login to exit: the operation log's entries and their flags, a
// restore that ends the run, a refused login that ends it without a login row, and the
// confirmed exit marking the run logged out. The window itself: tst_mainwindow.cpp.

#include "AppInfo.h"
#include "Clock.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "DbShellHooks.h"
#include "Launcher.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "ShellHooks.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "MainCommands.h"
#include "MainDispatch.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "frmMain.h"
#include "MainWindowTest.h"
#include "clsIniFile.h"
#include "mdlDbMng.h"
#include "mdlNav.h"
#include "mdlMain.h"
#include "mdlSystem.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>


namespace tst_mainwindowrun
{
using namespace MainWindowTest;

class TestMainWindowRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // Every entry of the operation log is written by the one writer: a login is counted as a
    // login, a logout as neither, any other entry (a record form's edit) as an operation. The
    // log is on whenever "AutoLog" is not 0.
    void operationLogFlags_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("autoLog");
        QTest::addColumn<QString>("flags");  // FlagL/FlagO/Resultion, "" when no row
        for (int kind : {0, 1}) {
            const QString engine = kind ? QStringLiteral("postgres ") : QStringLiteral("sqlite ");
            QTest::newRow(qPrintable(engine + "login")) << kind << "Login" << 1 << "1//1";
            QTest::newRow(qPrintable(engine + "logout")) << kind << "退出" << 1 << "//";
            QTest::newRow(qPrintable(engine + "record edit")) << kind << "修改操作" << 1 << "/1/";
            QTest::newRow(qPrintable(engine + "log set to 2")) << kind << "修改操作" << 2 << "/1/";
            QTest::newRow(qPrintable(engine + "log off")) << kind << "修改操作" << 0 << "";
        }
    }
    void operationLogFlags()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(int, autoLog);
        QFETCH(QString, flags);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Log")));
        gRun().AutoLog = autoLog;
        gRun().LoginKey = QStringLiteral("2026-01-05 08:00:00");
        gRun().ComputerAddress = QStringLiteral("192.168.1.20");
        gShellHooks().AddLogInfoEx(gRun().LoginKey, QStringLiteral("操作"), action, false);
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select FlagL, FlagO, Resultion From Sys_Log"));
        QVERIFY(rs);
        QString got;
        if (!rs->Eof()) {
            // An empty flag reads as "" whether the column holds null or 0.
            const auto text = [&rs](int i) {
                const QVariant v = rs->Value(i);
                return v.isNull() || (i < 2 && v.toInt() == 0) ? QString() : v.toString();
            };
            got = text(0) + QLatin1Char('/') + text(1) + QLatin1Char('/') + text(2);
        }
        QCOMPARE(rs->RecordCount() <= 1, true);
        QCOMPARE(got, flags);
    }

    // A restore that replaced the account set ends the run the same way from the navigator
    // and from the command bars: nothing escapes into the event loop.
    void restoreEndsTheRun_data()
    {
        QTest::addColumn<bool>("navigator");
        QTest::newRow("navigator 1248") << true;
        QTest::newRow("command bars 1187") << false;
    }
    void restoreEndsTheRun()
    {
        QFETCH(bool, navigator);
        TestEnv env;
        frmMain main;
        gDbShellHooks().ShowBackRestore = [](const DbAdoPtr &, int operType, bool) { return operType == 1; };
        env.msg.Answer(MsgService::Yes);
        QAction *restore = nullptr;
        for (QAction *a : main.findChildren<QAction *>())
            if (a->property("CommandId").toInt() == 1187)
                restore = a;
        QVERIFY(restore);
        try {
            if (navigator)
                mdlNav::WinCmdMsg(1248);
            else
                restore->trigger();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"));
        QVERIFY(main.RunEnded());
    }

    // Every login writes a login row of its operator under a key of its own, with the operation
    // log off as well: the start, a change of operator over an open window (切换用户, 交班换人),
    // and one with no window open, which logs in again through the opening of the module.
    void everyLoginIsLogged()
    {
        TestEnv env;
        startUp();
        gRun().AutoLog = 0;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        SetLoginPrompt(adminLogin);
        gOpeners().frontDesk.Board = [](QWidget *) { return new ChildForm(QStringLiteral("frmHotel")); };
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(main.OpenFile());
        QVERIFY(!main.Workspace()->subWindowList().isEmpty());
        main.Workspace()->setActiveSubWindow(main.Workspace()->subWindowList().first());
        const auto logins = [](const QString &who) {
            return countRows(QStringLiteral("Action='Login' And FlagL=1 And LoginUserName=") + SqlText(who));
        };
        QCOMPARE(logins(QStringLiteral("Admin")), 1);
        const QString first = gRun().LoginKey;
        QVERIFY(main.ActiveForm());

        const auto loginAs = [](const QString &name) {
            return [name](QWidget *) { return LoginOutcome{1, name, QString(), QStringLiteral("2")}; };
        };
        SetLoginPrompt(loginAs(QStringLiteral("收银甲")));
        CmdBars_Execute(main, 1078, QStringLiteral("切换用户"));
        QCOMPARE(gRun().OperatorName, QStringLiteral("收银甲"));
        QCOMPARE(logins(QStringLiteral("收银甲")), 1);
        QVERIFY(gRun().LoginKey > first);
        // The login before is logged out; the new one is this run's logged-in row.
        QCOMPARE(countRows(QStringLiteral("BillCode=") + SqlText(first) + QStringLiteral(" And Resultion='0'")), 1);
        QCOMPARE(countRows(QStringLiteral("Resultion='1' And LoginUserName=") + SqlText(QStringLiteral("收银甲"))), 1);

        SetLoginPrompt(loginAs(QStringLiteral("收银乙")));
        CmdBars_Execute(main, 1183, QString());
        QCOMPARE(logins(QStringLiteral("收银乙")), 1);

        // No window open: the change of operator logs in again as at the start.
        for (QMdiSubWindow *w : main.Workspace()->subWindowList())
            QVERIFY(main.CloseChildWindow(w->widget()));
        QVERIFY(!main.ActiveForm());
        SetLoginPrompt(loginAs(QStringLiteral("经理")));
        CmdBars_Execute(main, 1078, QStringLiteral("切换用户"));
        QCOMPARE(gRun().OperatorName, QStringLiteral("经理"));
        QCOMPARE(logins(QStringLiteral("经理")), 1);
        QCOMPARE(countRows(QStringLiteral("Action='Login'")), 4);
        QCOMPARE(countRows(QStringLiteral("Action='Login' And Resultion='1'")), 1);
        Clock::UseSystem();
    }

    void refusedLoginEndsWithoutLoginRow()
    {
        TestEnv env;
        startUp();
        SetLoginPrompt([](QWidget *) { return LoginOutcome{2, {}, {}, {}}; });
        frmMain main;
        int id = 0;
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, main.OpenFile(id));
        QCOMPARE(countRows(QStringLiteral("1=1")), 0);
        QVERIFY(!main.UpdateTimerActive());
    }

    void exitAsksAndMarksLoggedOut()
    {
        TestEnv env;
        startUp();
        SetLoginPrompt(adminLogin);
        frmMain main;
        QVERIFY(main.OpenFile());
        const QString thisRun = QStringLiteral("BillCode=") + SqlText(gRun().LoginKey);

        env.msg.Answer(MsgService::Cancel);
        QVERIFY(!main.close());
        QCOMPARE(env.msg.LastText(), QStringLiteral("确定要退出系统吗？"));
        QCOMPARE(countRows(thisRun + QStringLiteral(" And Resultion='1'")), 1);
        QCOMPARE(main.UnLoadMe, 0);

        // A child that refuses keeps the program running and the operator logged in.
        auto *bill = new ChildForm(QStringLiteral("dlgOrder"), true);
        main.AddChildWindow(bill);
        env.msg.Answer(MsgService::OK);
        QVERIFY(!main.close());
        QCOMPARE(main.UnLoadMe, 0);
        QCOMPARE(countRows(thisRun + QStringLiteral(" And Resultion='1'")), 1);
        QCOMPARE(countRows(QStringLiteral("BillCode='LoginOut'")), 0);
        delete bill->parentWidget();

        env.msg.Answer(MsgService::OK);
        QVERIFY(main.close());
        QCOMPARE(main.UnLoadMe, 1);
        QCOMPARE(countRows(thisRun + QStringLiteral(" And Resultion='0'")), 1);
        QCOMPARE(countRows(QStringLiteral("BillCode='LoginOut' And Action='退出'")), 1);
        clsIniFile &ini = gSysInfoIni();
        QCOMPARE(ini.ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBarCount")), QStringLiteral("19"));
    }

    // The main window comes back at the size and place its user left it, and maximised when
    // he left it maximised, at the next start (the placement lives in the configuration
    // database).
    void placeSurvivesRestart()
    {
        TestEnv env;
        startUp();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect left(area.x() + 40, area.y() + 30, area.width() / 2, area.height() / 2);
        const auto restart = [&](const std::function<void(frmMain &)> &use) {
            frmMain main;
            main.show();
            if (!QTest::qWaitForWindowExposed(&main))
                return;
            use(main);
            env.msg.Answer(MsgService::OK);
            main.close();
        };
        restart([&](frmMain &main) { main.setGeometry(left); });
        restart([&](frmMain &main) {
            QCOMPARE(main.geometry(), left);
            main.setWindowState(Qt::WindowMaximized);
        });
        restart([&](frmMain &main) {
            QVERIFY(main.isMaximized());
            main.setWindowState(Qt::WindowNoState);
            QTRY_COMPARE(main.geometry(), left);
        });
    }
};

SPADESK_TEST_MAIN(TestMainWindowRun)
} // namespace tst_mainwindowrun
#include "tst_mainwindowrun.moc"

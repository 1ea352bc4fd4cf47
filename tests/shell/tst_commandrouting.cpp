// Routing of both command id spaces: every id of the main window's command bars and of the
// navigator reaches its action through the typed openers, the shared numbers mean different
// things in each space, the rights check comes first, a window that fails to configure is
// reported, and an id whose subsystem is not part of this version says so.

#include "ShownWindows.h"
#include "AppInfo.h"
#include "CmdBars.h"
#include "Launcher.h"
#include "MainCommands.h"
#include "MainDispatch.h"
#include "NavCommands.h"
#include "OpenerTrace.h"
#include "SecurityWindows.h"
#include "TestDb.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "Wiring.h"
#include "WindowOpeners.h"
#include "frmHotel.h"
#include "frmMain.h"
#include "mdlHotelCmd.h"
#include "mdlFile.h"
#include "mdlNav.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>
#include <QTimer>

// A child window with the command entry the dispatchers call by name.
namespace tst_commandrouting
{
class FakeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FakeWindow(const QString &name) { setObjectName(name); }
    QList<QPair<int, QVariant>> got;
    Q_INVOKABLE void WinCmdMsg(int id, const QVariant &w, const QVariant &) { got.append({id, w}); }
};

namespace
{
// Refuses (or allows) operation 1 of a right for the logged-in operator.
void setRight(int rightId, bool allowed)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = rightId;
    p->PermString = allowed ? QStringLiteral("AAAAAAAXAX") : QStringLiteral("XXXXXXXXXX");
    gPermDict.insert(clsPerm::MakeKey(gUserID, rightId), p);
}

// Closes the top-level windows a command left open, except the main window.
void closeOthers(QWidget *main)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            w->close();
    QCoreApplication::processEvents();
}

// A login the prompt answers with.
LoginOutcome loginAs(const QString &name, const QString &loginId)
{
    LoginOutcome o;
    o.Modal = 1;
    o.mstrUserName = name;
    o.mlngLoginID = loginId;
    return o;
}

QString errLog()
{
    QFile f(ErrLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
}  // namespace

class TestCommandRouting : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void navigatorTableIsOneVocabulary()
    {
        QSet<int> ids;
        for (const NavCommand &c : NavCommandTable()) {
            QVERIFY2(!ids.contains(c.id), qPrintable(QString::number(c.id)));
            ids.insert(c.id);
            QVERIFY2(!c.caption.isEmpty(), qPrintable(QString::number(c.id)));
            QVERIFY2(c.kind != NavKind::Window || c.open, qPrintable(QString::number(c.id)));
        }
        QCOMPARE(ids.size(), 155);
        // The 25 numbers of both spaces.
        QCOMPARE(SharedCommandIds().size(), 25);
        for (int id : SharedCommandIds()) {
            QVERIFY2(FindNavCommand(id) && FindMainCommand(id), qPrintable(QString::number(id)));
        }
    }

    // Every navigator id reaches exactly one opener of its kind.
    void everyNavigatorIdIsRouted()
    {
        TestEnv env;
        OpenerTrace t(true);
        for (const NavCommand &c : NavCommandTable()) {
            if (c.kind == NavKind::External || c.id == 1247 || c.id == 1248)
                continue;  // siblingPrograms; backup and restore: the data layer's own dialog
            t.seen.clear();
            mdlNav::WinCmdMsg(c.id);
            // The plan reminders bring every plan's state up to date before they open.
            if (c.id == 1838 || c.id == 1839)
                QVERIFY(t.seen.size() == 2 && t.seen.takeFirst().startsWith(QStringLiteral("UpdatePlanStates(")));
            QVERIFY2(t.seen.size() == 1, qPrintable(QString::number(c.id) + t.seen.join(QStringLiteral(" | "))));
            if (c.kind == NavKind::Bill)
                QCOMPARE(t.seen.first(), QStringLiteral("NewBill(%1, msg %2)").arg(c.billType).arg(c.id));
            if (c.kind == NavKind::ListCmd)
                QVERIFY(t.seen.first().startsWith(QStringLiteral("RecordList(%1, ext,").arg(c.listType)));
        }
        QVERIFY(env.msg.calls.isEmpty());
        QVERIFY(Launcher::RecordedCalls().isEmpty());
    }

    void navigatorActions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("request");
        QTest::newRow("1470 under 1476") << 1470 << "RecordList(402, ext, msg 1476)";
        QTest::newRow("1206 with pages") << 1206 << "RecordList(610, ext, msg 1206, pane shown)";
        QTest::newRow("1610 list 78") << 1610 << "RecordList(78, ext, msg 1610)";
        QTest::newRow("1244") << 1244 << "RecordList(7, msg 1244, pane hidden)";
        QTest::newRow("1312 under 员工管理") << 1312 << "RecordList(7, msg 1192, pane shown)";
        QTest::newRow("1704 under 会员管理") << 1704 << "RecordList(3, msg 1189)";
        QTest::newRow("1310 under 员工管理") << 1310 << "RecordList(74, ext, msg 1192)";
        QTest::newRow("1317 wage items") << 1317 << "Dictionary(131K, GZ_GZSZ)";
        QTest::newRow("1071 with groups") << 1071 << "Dictionary(Bank, Pub_TypeDetail, nav)";
        QTest::newRow("1500 modal") << 1500 << "Dictionary(197K, Pub_TypeDetail, modal)";
        QTest::newRow("1357 config") << 1357 << "TypedList(30, config, parm 1)";
        QTest::newRow("1355") << 1355 << "TypedList(27, parm 0)";
        QTest::newRow("1318 wage sets") << 1318 << "TypedList(88, parm 0)";
        QTest::newRow("1309 no owner") << 1309 << "Report(2, AnlyList, \"0,27\", nav, ownerless)";
        QTest::newRow("1418 equipment figures") << 1418 << "Report(6065, AnlyList, \"38\")";
        QTest::newRow("1821 repairs") << 1821 << "RecordList(6003, ext, msg 1821)";
        QTest::newRow("1237 reminder") << 1237 << "Report(1, AnlyListEx, \"0,27\", nav)";
        QTest::newRow("1077 report list") << 1077 << "ReportById(-1, nav)";
        QTest::newRow("1292 operator") << 1292 << "Password(Zhang)";
        QTest::newRow("1249") << 1249 << "Operators()";
        QTest::newRow("1294") << 1294 << "CompanyInfo(msg 1294)";
        QTest::newRow("1266") << 1266 << "SystemOptions(01K)";
        QTest::newRow("1308") << 1308 << "WageMonth(1)";
        QTest::newRow("1319 wage table") << 1319 << "WageMonth(0)";
        QTest::newRow("1505 parent -1") << 1505 << "AddRecord(HT_FJ_GSHY, grid 4081, parent -1, group \"HTB\", right 1506)";
        QTest::newRow("1804 no group") << 1804 << "AddRecord(Equip_IOM, grid 6027, parent 0, group \"\", right 0)";
        QTest::newRow("1473 audit") << 1473 << "FindBills(audit 0, msg 1473)";
        QTest::newRow("1404 of type") << 1404 << "FindBills(of type 41, msg 1404)";
        QTest::newRow("1076 as stored") << 1076 << "FindBills(as stored 0, msg 0)";
    }
    void navigatorActions()
    {
        QFETCH(int, id);
        QFETCH(QString, request);
        TestEnv env;
        OpenerTrace t(true);
        gSoftParm().RptStrIndex = QStringLiteral("0,27");
        gRun().OperatorName = QStringLiteral("Zhang");
        mdlNav::WinCmdMsg(id, QStringLiteral("ignored"), 5);
        QCOMPARE(t.seen, QStringList{request});
    }

    void rightsComeFirst()
    {
        TestEnv env;
        OpenerTrace t(true);
        gUserName = QStringLiteral("Zhang");
        // An id without an action still passes the check.
        setRight(1022, false);
        mdlNav::WinCmdMsg(1022);
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), PermDeniedText());
        // 1295 first needs 1246.
        setRight(1246, false);
        mdlNav::WinCmdMsg(1295);
        QCOMPARE(env.msg.calls.size(), 2);
        QVERIFY(t.seen.isEmpty());
        // 1608 needs 1605; 1606 opens the same window without it.
        setRight(1605, false);
        mdlNav::WinCmdMsg(1608);
        QVERIFY(t.seen.isEmpty());
        mdlNav::WinCmdMsg(1606);
        QCOMPARE(t.seen.size(), 1);
        // A refused bill right: only the message, no window.
        setRight(1221, false);
        mdlNav::WinCmdMsg(1221);
        QCOMPARE(t.seen.size(), 1);
        QCOMPARE(env.msg.calls.size(), 4);
    }

    void searchWindowSelectsItsBillType()
    {
        TestEnv env;
        OpenerTrace t(true);
        WriteSetting(QStringLiteral("OrderListIndex"), QStringLiteral("31"));
        QString atShow;
        QString atInit;
        gOpeners().bills.FindBills = [&](const FindBillsRequest &r) {
            atInit = ReadSetting(QStringLiteral("OrderListIndex")).toString();
            if (r.beforeShow)
                r.beforeShow();
            atShow = ReadSetting(QStringLiteral("OrderListIndex")).toString();
            return OpenResult{};
        };
        mdlNav::WinCmdMsg(1609);
        QCOMPARE(atInit, QStringLiteral("31"));  // written after Init, before the show
        QCOMPARE(atShow, QStringLiteral("1"));
        mdlNav::WinCmdMsg(1076);
        QCOMPARE(atShow, QStringLiteral("1"));
        QCOMPARE(ReadSetting(QStringLiteral("OrderListIndex")).toString(), QStringLiteral("1"));
    }

    // A list window that cannot be configured is not shown with its old list: the user is
    // told and the error log gets one line.
    void configurationFailureIsReported()
    {
        TestEnv env;
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        OpenerTrace t(true);
        gOpeners().records.RecordList = [](const RecordListRequest &) {
            return OpenResult::Fail(QStringLiteral("列表类型 78 不存在"));
        };
        mdlNav::WinCmdMsg(1610);
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("列表类型 78 不存在")));
        QCOMPARE(env.msg.calls.last().icon, int(MsgService::Exclamation));
        const QString log = errLog();
        QVERIFY2(log.contains(QStringLiteral("mdlNav.WinCmdMsg(1610)")), qPrintable(log + ErrLogPath()));
        QVERIFY(log.contains(QStringLiteral("列表类型 78 不存在")));
        // A window that opens reports nothing.
        env.msg.Clear();
        mdlNav::WinCmdMsg(1245);
        QVERIFY(env.msg.calls.isEmpty());
    }

    // A sibling program that is not installed is not available; an installed one starts.
    void siblingPrograms()
    {
        TestEnv env;
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        OpenerTrace t(true);
        mdlNav::WinCmdMsg(2);
        mdlNav::WinCmdMsg(1711);
        QVERIFY(Launcher::RecordedCalls().isEmpty());
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(env.msg.LastText(), NotAvailableText(QStringLiteral("财务系统")));
        for (const char *program : {"spadesk-cw", "spadesk-jxc"}) {
            QFile f(mdlNav::SiblingProgramPath(QLatin1String(program)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        mdlNav::WinCmdMsg(1711);
        mdlNav::WinCmdMsg(2);
        QCOMPARE(Launcher::RecordedCalls().size(), 2);
        QVERIFY(Launcher::RecordedCalls().first().startsWith(QStringLiteral("start ")));
        QVERIFY(Launcher::RecordedCalls().last().startsWith(QStringLiteral("open ")));
        QCOMPARE(env.msg.calls.size(), 2);
    }

    // Every control of the command bars carries an id the main window routes.
    void everyMainIdIsRouted()
    {
        TestEnv env;
        frmMain main;
        QSet<int> barIds;
        for (QAction *a : main.findChildren<QAction *>()) {
            const int id = a->property("CommandId").isValid() ? a->property("CommandId").toInt()
                                                                : 0;
            if (id > 0)
                barIds.insert(id);
        }
        QVERIFY(barIds.size() > 40);
        for (int id : barIds)
            QVERIFY2(MainCommandRoute(id) != MainRoute::Unknown, qPrintable(QString::number(id)));
        for (const MainCommand &c : MainCommandTable()) {
            QVERIFY2(MainCommandRoute(c.id) != MainRoute::Unknown, qPrintable(QString::number(c.id)));
            if (MainCommandRoute(c.id) == MainRoute::Own)
                QVERIFY(MainDispatchHandles(c.id));
        }
        QCOMPARE(MainCommandRoute(1166), MainRoute::FrontDesk);
        QCOMPARE(MainCommandRoute(99999), MainRoute::Unknown);
    }

    // The same number does different things in the two spaces.
    void sharedNumbersRouteDifferently()
    {
        TestEnv env;
        frmMain main;
        OpenerTrace t(true);
        // A child window open: the change of operator asks the login (cancelled here).
        auto *board = new FakeWindow(QStringLiteral("frmHotel"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.AddChildWindow(board);
        main.Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(board->parentWidget()));
        QVERIFY(main.ActiveForm());
        SetLoginPrompt([](QWidget *) { return LoginOutcome{}; });
        for (int id : SharedCommandIds()) {
            t.seen.clear();
            Launcher::ClearRecorded();
            try {
                CmdBars_Execute(main, id, CommandCaption(id));
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QString::number(id) + QLatin1Char(' ') + QString::fromUtf8(e.what())));
            }
            const QStringList viaMain = t.seen + Launcher::RecordedCalls();
            t.seen.clear();
            mdlNav::WinCmdMsg(id);
            QVERIFY2(!t.seen.isEmpty(), qPrintable(QString::number(id)));
            QVERIFY2(viaMain != t.seen, qPrintable(QString::number(id)));
        }
    }

    void mainOwnActions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("1189 members") << 1189 << "会员管理" << QStringList{"RecordList(3, msg 1189, 会员管理)"};
        QTest::newRow("1189 parties") << 1189 << "往来单位"
                                      << QStringList{"RecordList(2, msg 1189, pane hidden, 往来单位)"};
        QTest::newRow("1189 other") << 1189 << "客户" << QStringList{"RecordList(2, msg 1189, 客户)"};
        QTest::newRow("1205 out") << 1205 << "设备出库"
                                  << QStringList{"AddRecord(Equip_IOM, grid 6027, parent 0, group \"\", right 217338)"};
        QTest::newRow("1205 other") << 1205 << ""
                                    << QStringList{"AddRecord(Equip_IOM, grid 6073, parent 0, group \"\", right 221338)"};
        QTest::newRow("1208 parent -1") << 1208 << ""
                                        << QStringList{"AddRecord(Equip_WX, grid 6003, parent -1, group \"\", right 218038)"};
        QTest::newRow("1198") << 1198 << "技师设置"
                              << QStringList{"RecordList(262, ext, msg 1198, pane hidden, nav, all, 技师设置)"};
        QTest::newRow("1219 modal") << 1219 << "" << QStringList{"RecordList(5036, ext, DBTblList, msg 0, modal)"};
        QTest::newRow("1199 modal") << 1199 << "手牌设置" << QStringList{"TypedList(261, parm 0, modal)"};
        QTest::newRow("1182") << 1182 << "系统设置" << QStringList{"Dictionary(, Pub_TypeDetail, nav)"};
        QTest::newRow("1031 log") << 1031 << "系统日志" << QStringList{"OperationLog(110)"};
        QTest::newRow("1074 password") << 1074 << "密码修改" << QStringList{"Password(Zhang)"};
        QTest::newRow("1191 company") << 1191 << "公司设置" << QStringList{"CompanyInfo(msg 0, modal)"};
        QTest::newRow("1029 options") << 1029 << "系统选项" << QStringList{"SystemOptions()"};
        QTest::newRow("1203 plan then report")
            << 1203 << "" << QStringList{"UpdatePlanStates(Equip_WXJH)", "Report(6032, AnlyList, \"38\", nav, click)"};
    }
    void mainOwnActions()
    {
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(QStringList, requests);
        TestEnv env;
        frmMain main;
        OpenerTrace t(true);
        gRun().OperatorName = QStringLiteral("Zhang");
        CmdBars_Execute(main, id, caption);
        QCOMPARE(t.seen, requests);
        QVERIFY(env.msg.calls.isEmpty());
    }

    void mainRightsAndDocumentWindow()
    {
        TestEnv env;
        frmMain main;
        OpenerTrace t(true);
        auto *doc = new FakeWindow(QStringLiteral("frmDocument"));
        auto *board = new FakeWindow(QStringLiteral("frmHotel"));
        main.AddChildWindow(board);
        main.AddChildWindow(doc);
        main.Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));

        // Front desk: the board with the caption, then the document window.
        CmdBars_Execute(main, 1162, QStringLiteral("宾客开单"));
        QCOMPARE(board->got.size(), 1);
        QCOMPARE(board->got.first().first, 1162);
        QCOMPARE(board->got.first().second.toString(), QStringLiteral("宾客开单"));
        QCOMPARE(doc->got.size(), 1);
        // Passed on: only the document window.
        CmdBars_Execute(main, 1134, QStringLiteral("增加"));
        QCOMPARE(doc->got.last().first, 1134);
        CmdBars_Execute(main, 1169, QString());  // no control carries it: the document window only
        QCOMPARE(doc->got.last().first, 1169);
        QCOMPARE(board->got.size(), 1);
        doc->got.removeLast();
        QCOMPARE(board->got.size(), 1);
        // Refused: neither.
        setRight(1134, false);
        CmdBars_Execute(main, 1134, QStringLiteral("增加"));
        QCOMPARE(doc->got.size(), 2);
        QCOMPARE(env.msg.calls.size(), 1);
        // 1077 reaches the active child once.
        CmdBars_Execute(main, 1077, QStringLiteral("预览"));
        QCOMPARE(doc->got.size(), 3);
        QCOMPARE(doc->got.last().first, 1077);
        // A cancelled shift handover ends the event.
        CmdBars_Execute(main, 1172, QStringLiteral("交班管理"));
        QCOMPARE(doc->got.size(), 3);
        t.shiftResult = 1;
        CmdBars_Execute(main, 1172, QStringLiteral("交班管理"));
        QCOMPARE(doc->got.size(), 4);
        // 57601 asks first; No keeps the document window and opens nothing.
        t.seen.clear();
        env.msg.Answer(MsgService::No);
        CmdBars_Execute(main, 57601, QStringLiteral("打开(&O)"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"));
        QVERIFY(t.seen.isEmpty());
        QCOMPARE(doc->got.size(), 4);
    }

    // A front-desk command while the board is closed opens the board, which takes it; with
    // no account set open nothing is opened.
    void frontDeskCommandOpensAClosedBoard()
    {
        TESTDB_OPEN(db, TestDb::Local);
        frmMain main;
        OpenerTrace t(true);
        FakeWindow *board = nullptr;
        gOpeners().frontDesk.Board = [&](QWidget *) { return board = new FakeWindow(QStringLiteral("frmHotel")); };
        CmdBars_Execute(main, 1162, QStringLiteral("宾客开单"));
        QVERIFY(board);
        QCOMPARE(main.GetActiveFormByName(QStringLiteral("frmHotel")), board);
        QCOMPARE(board->got.size(), 1);
        QCOMPARE(board->got.first().first, 1162);
        QVERIFY(db.msg.calls.isEmpty());
        main.CloseChildWindow(board);
        QTRY_VERIFY(!main.GetActiveFormByName(QStringLiteral("frmHotel")));
        board = nullptr;
        gDbAdo->CloseConnection();
        CmdBars_Execute(main, 1162, QStringLiteral("宾客开单"));
        QVERIFY(!board);
        gOpeners().frontDesk.Board = nullptr;
    }

    // The calculator and the text editor are the desktop's own programs, found on the search
    // path; without one the user is told, and a command with nothing behind it says so.
    void desktopTools()
    {
        TestEnv env;
        frmMain main;
        const QString bin = env.Path(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        struct PathGuard
        {
            QByteArray old = qgetenv("PATH");
            ~PathGuard() { qputenv("PATH", old); }
        } guard;
        qputenv("PATH", bin.toLocal8Bit());
        auto install = [&bin](const QString &name) {
            QFile f(bin + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };

        CmdBars_Execute(main, 1026, CommandCaption(1026));
        CmdBars_Execute(main, 1185, CommandCaption(1185));
        QVERIFY(Launcher::RecordedCalls().isEmpty());
        QCOMPARE(env.msg.calls.size(), 2);
        QVERIFY(env.msg.calls.at(0).text.startsWith(QStringLiteral("没有找到已安装的计算器程序。")));
        QVERIFY(env.msg.calls.at(1).text.startsWith(QStringLiteral("没有找到已安装的文本编辑器程序。")));

        install(QStringLiteral("xcalc"));
        install(QStringLiteral("kcalc"));  // preferred to xcalc
        install(QStringLiteral("mousepad"));
        env.msg.Clear();
        CmdBars_Execute(main, 1026, CommandCaption(1026));
        CmdBars_Execute(main, 1185, CommandCaption(1185));
        QCOMPARE(Launcher::RecordedCalls(), QStringList({QStringLiteral("start ") + bin + QStringLiteral("/kcalc"),
                                                         QStringLiteral("start ") + bin + QStringLiteral("/mousepad")}));
        QVERIFY(env.msg.calls.isEmpty());

        Launcher::ClearRecorded();
        CmdBars_Execute(main, 1023, CommandCaption(1023));
        QVERIFY(Launcher::RecordedCalls().isEmpty());
        QCOMPARE(env.msg.LastText(), NotAvailableText(QStringLiteral("在线更新")));
    }

    void changeOfOperatorSkipsTheRightsCheck()
    {
        TestEnv env;
        frmMain main;
        OpenerTrace t(true);
        auto *doc = new FakeWindow(QStringLiteral("frmDocument"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.AddChildWindow(doc);
        main.Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
        QVERIFY(main.ActiveForm());
        setRight(1078, false);
        setRight(1183, false);
        int asked = 0;
        SetLoginPrompt([&](QWidget *) {
            ++asked;
            return LoginOutcome{};  // cancelled
        });
        gRun().OperatorName = QStringLiteral("Zhang");
        CmdBars_Execute(main, 1078, QStringLiteral("切换用户"));
        CmdBars_Execute(main, 1183, QString());
        QCOMPARE(asked, 2);
        QVERIFY(env.msg.calls.isEmpty());
        QCOMPARE(gRun().OperatorName, QStringLiteral("Zhang"));
        // With a login the new operator takes over.
        SetLoginPrompt([](QWidget *) { return loginAs(QStringLiteral("Li"), QStringLiteral("5")); });
        CmdBars_Execute(main, 1078, QStringLiteral("切换用户"));
        QCOMPARE(gRun().OperatorName, QStringLiteral("Li"));
        QCOMPARE(gUserID, 5);
        QCOMPARE(main.OperatorText(), QStringLiteral("当前用户：Li"));
        CmdBars_Execute(main, 1074, QStringLiteral("密码修改"));
        QCOMPARE(t.seen.last(), QStringLiteral("Password(Li)"));
    }

    // With the program put together as it starts, which commands say that they are not
    // available in this version: every id of the main window, the navigator and the
    // front-desk board, run once each. These lists are the program's; README.md's "What it
    // doesn't do" names the same windows. When a window comes, its ids leave the lists.
    void commandsWithoutReceiverSayNotAvailable()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        Launcher::SetRecording(true);
        WireApplication();
        gUserName = QStringLiteral("Admin");
        gRun().OperatorName = gUserName;
        db.msg.SetDefaultAnswer(MsgService::No);  // a question is declined: nothing changes
        // Opening a module logs in again on the open account set.
        SetLoginPrompt([](QWidget *) { return loginAs(QStringLiteral("Admin"), QStringLiteral("1")); });
        ModalCloser closer;
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto closeAll = [&main] {
            closeOthers(&main);
            main.Workspace()->closeAllSubWindows();
            QCoreApplication::processEvents();
        };
        // Whether the command said so, and only that, and left its line in the error log.
        const auto saidNotAvailable = [&db](int id, const QString &caption) {
            bool said = false;
            for (const RecordingMsgService::Call &c : db.msg.calls)
                said = said || c.text == NotAvailableText(caption);
            if (said)
                [&] { QVERIFY2(errLog().contains(QStringLiteral(".NotAvailable(%1)").arg(id)), qPrintable(QString::number(id))); }();
            return said;
        };

        // Carried out by the main window itself but ending the run or asking first; they
        // have their own tests.
        const QSet<int> skipped = {57601, 57602, 57665, 1078, 1183, 1188, 57664};
        QList<int> mainSaid;
        for (const MainCommand &c : MainCommandTable()) {
            const MainRoute route = MainCommandRoute(c.id);
            if (skipped.contains(c.id) || route == MainRoute::Menu || route == MainRoute::SelfActing)
                continue;
            db.msg.Clear();
            const QString caption = QString::fromUtf8(c.caption);
            try {
                CmdBars_Execute(main, c.id, caption);
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QString::number(c.id) + QLatin1Char(' ') + QString::fromUtf8(e.what())));
            }
            closeAll();
            const bool said = saidNotAvailable(c.id, caption);
            // Short codes work on the goods window's list too: with neither in front the
            // user is told where the command works.
            if (c.id == 1092) {
                bool told = false;
                for (const RecordingMsgService::Call &call : db.msg.calls)
                    told = told || call.text.startsWith(QStringLiteral("生成拼音码对当前窗口的列表进行"));
                QVERIFY(told && !said);
                continue;
            }
            // A command for the document window, with none open, says that one must be
            // opened first.
            if (route == MainRoute::PassOn)
                QVERIFY2(!said && db.msg.LastText() == NoDocumentWindowText(), qPrintable(QString::number(c.id)));
            else if (said)
                mainSaid << c.id;
        }
        QList<int> navSaid;
        for (const NavCommand &c : NavCommandTable()) {
            if (c.kind == NavKind::External || c.id == 1248)
                continue;  // sibling programs and the restore have their own tests
            db.msg.Clear();
            try {
                mdlNav::WinCmdMsg(c.id);
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QString::number(c.id) + QLatin1Char(' ') + QString::fromUtf8(e.what())));
            }
            closeAll();
            if (saidNotAvailable(c.id, c.caption))
                navSaid << c.id;
        }
        QList<int> boardSaid;
        for (const BoardCommand &c : BoardCommands()) {
            CmdBars_Execute(main, 1161, QStringLiteral("快速定位"));  // opens the board
            auto *board = qobject_cast<frmHotel *>(main.GetActiveFormByName(QStringLiteral("frmHotel")));
            QVERIFY(board);
            db.msg.Clear();
            const QString caption = QString::fromUtf8(c.caption);
            board->WinCmdMsg(c.id, caption);
            closeAll();
            if (saidNotAvailable(c.id, caption))
                boardSaid << c.id;
        }

        const auto sorted = [](QList<int> ids) {
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        // The main window's own and front-desk commands: the online update (1023) and the
        // front desk's finance (1181).
        QCOMPARE(sorted(mainSaid), sorted({1023, 1181}));
        // The navigator: every command has its window.
        QCOMPARE(sorted(navSaid), QList<int>());
        // The board: every command has its window.
        QCOMPARE(sorted(boardSaid), QList<int>());

        // An id of neither vocabulary.
        db.msg.Clear();
        mdlNav::WinCmdMsg(1022);
        QCOMPARE(db.msg.LastText(), NotAvailableText(QString()));
        Launcher::SetRecording(false);
    }

    void notAvailableText()
    {
        QCOMPARE(NotAvailableText(QStringLiteral("打开(&O)")), QStringLiteral("“打开”：此功能在当前版本中不可用。"));
        QCOMPARE(NotAvailableText(QStringLiteral("工具(&T)")), QStringLiteral("“工具”：此功能在当前版本中不可用。"));
        QCOMPARE(NotAvailableText(QString()), QStringLiteral("此功能在当前版本中不可用。"));
    }
};

SPADESK_TEST_MAIN(TestCommandRouting)
} // namespace tst_commandrouting
#include "tst_commandrouting.moc"

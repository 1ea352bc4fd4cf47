// Routing of both command id spaces: every id of the main window's command bars and of the
// navigator reaches its action, the shared numbers mean different things in each space, the
// rights check comes first, and a window that fails to configure is reported.

#include "AppInfo.h"
#include "CmdBars.h"
#include "Launcher.h"
#include "MainCommands.h"
#include "MainDispatch.h"
#include "NavCommands.h"
#include "OpenerTrace.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "WindowOpeners.h"
#include "frmMain.h"
#include "mdlFile.h"
#include "mdlNav.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

// A child window with the command entry the dispatchers call by name.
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
        ResetShellState();
        ResetRights();
    }

    void navigatorTableIsOneVocabulary()
    {
        QSet<int> ids;
        for (const NavCommand &c : NavCommandTable()) {
            QVERIFY2(!ids.contains(c.id), qPrintable(QString::number(c.id)));
            ids.insert(c.id);
            QVERIFY2(!c.caption.isEmpty(), qPrintable(QString::number(c.id)));
            QVERIFY(!NavCommandOpens(c.id).isEmpty());
        }
        QCOMPARE(ids.size(), 133);
        // The 25 numbers of both spaces.
        QCOMPARE(SharedCommandIds().size(), 25);
        for (int id : SharedCommandIds()) {
            QVERIFY2(FindNavCommand(id) && FindMainCommand(id), qPrintable(QString::number(id)));
        }
    }

    // Every navigator id reaches exactly its action.
    void everyNavigatorIdIsRouted()
    {
        TestEnv env;
        OpenerTrace t(true);
        for (const NavCommand &c : NavCommandTable()) {
            t.seen.clear();
            Launcher::ClearRecorded();
            mdlNav::WinCmdMsg(c.id);
            if (c.kind == NavKind::External) {
                if (c.shellOpen)
                    QCOMPARE(Launcher::RecordedCalls().size(), 1);
                else
                    QVERIFY(Launcher::RecordedCalls().isEmpty());  // the program is not installed
                continue;
            }
            QVERIFY2(t.seen.size() == 1, qPrintable(QString::number(c.id) + t.seen.join(QStringLiteral(" | "))));
            QVERIFY2(t.seen.first().startsWith(c.request.window + QLatin1Char(':')),
                     qPrintable(t.seen.first()));
        }
        QVERIFY(env.msg.calls.isEmpty());
    }

    void navigatorActions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("request");
        QTest::newRow("1056 bill 31") << 1056 << "dlgOrder: Init(nothing, 31, 0, 0, \"\"); SetMsgID(1056); modeless";
        QTest::newRow("1078 bill 31") << 1078 << "dlgOrder: Init(nothing, 31, 0, 0, \"\"); SetMsgID(1078); modeless";
        QTest::newRow("1470 under 1476") << 1470 << "dlgCustomer: InitEx(402, \"\", nothing); SetMsgID(1476); modeless";
        QTest::newRow("1476") << 1476 << "dlgCustomer: InitEx(402, \"\", nothing); SetMsgID(1476); modeless";
        QTest::newRow("1206 with pages") << 1206
                                         << "dlgCustomer: InitEx(610, \"\", nothing); SetShowProp(true); SetMsgID(1206); modeless";
        QTest::newRow("1610 list 78") << 1610 << "dlgCustomer: InitEx(78, \"\", nothing); SetMsgID(1610); modeless";
        QTest::newRow("1244") << 1244 << "dlgCustomer: Init(7, nothing); SetMsgID(1244); SetShowProp(false); modeless";
        QTest::newRow("1317 wage items") << 1317 << "dlgTypeSet: Init(\"131K\", \"gDbAdo\", \"GZ_GZSZ\", false); modeless";
        QTest::newRow("1500 modal") << 1500 << "dlgTypeSet: Init(\"197K\", \"gDbAdo\", \"Pub_TypeDetail\", false); modal";
        QTest::newRow("1357 config") << 1357 << "dlgTypeSetEx: Init(30, \"gDbSys\", 0); SetParm(1); modeless";
        QTest::newRow("1309 no owner") << 1309 << "frmReport: Init(2, \"AnlyList\", \"0,27\", true); modeless, no owner";
        QTest::newRow("1418") << 1418 << "frmReport: Init(74, \"AnlyList\", \"0,27\", false); modeless";
        QTest::newRow("1292 operator") << 1292 << "dlgPwd: Init(\"gDbAdo\", \"Zhang\", 0); modal";
        QTest::newRow("1505 parent -1")
            << 1505
            << "ObjectAddEdit: ObjectAddEdit(2, -1, nothing, 4081, \"HT_FJ_GSHY\", \"\", nothing, \"HTB\", 1506, nothing, 0, 0); no show";
        QTest::newRow("1473 audit") << 1473 << "dlgFindOrder: InitAuth(); SetMsgID(1473); modeless";
        QTest::newRow("1076 show only") << 1076 << "dlgFindOrder: modeless";
    }
    void navigatorActions()
    {
        QFETCH(int, id);
        QFETCH(QString, request);
        TestEnv env;
        OpenerTrace t(true);
        gSoftParm().RptStrIndex = QStringLiteral("0,27");
        gUserName = QStringLiteral("Zhang");
        mdlNav::WinCmdMsg(id, QStringLiteral("ignored"), 5);
        QCOMPARE(t.seen, QStringList{request});
    }

    void billWindowsAreNewEachTime()
    {
        TestEnv env;
        OpenerTrace t(true);
        int created = 0;
        RegisterWindowOpener(QStringLiteral("dlgOrder"), [&](const OpenRequest &r) {
            created += r.newInstance ? 1 : 0;
            return OpenResult{};
        });
        mdlNav::WinCmdMsg(1221);
        mdlNav::WinCmdMsg(1221);
        QCOMPARE(created, 2);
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
        RegisterWindowOpener(QStringLiteral("dlgFindOrder"), [&](const OpenRequest &r) -> OpenResult {
            atInit = ReadSetting(QStringLiteral("OrderListIndex")).toString();
            if (r.beforeShow)
                r.beforeShow();
            atShow = ReadSetting(QStringLiteral("OrderListIndex")).toString();
            return OpenResult{};
        });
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
        RegisterWindowOpener(QStringLiteral("dlgCustomer"), [](const OpenRequest &) {
            return OpenResult{false, 0, QStringLiteral("列表类型 78 不存在")};
        });
        mdlNav::WinCmdMsg(1610);
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("列表类型 78 不存在")));
        QCOMPARE(env.msg.calls.last().icon, int(MsgService::Exclamation));
        const QString log = errLog();
        QVERIFY2(log.contains(QStringLiteral("mdlNav.WinCmdMsg()")), qPrintable(log + ErrLogPath()));
        QVERIFY(log.contains(QStringLiteral("列表类型 78 不存在")));
        // A window that opens reports nothing.
        env.msg.Clear();
        mdlNav::WinCmdMsg(1245);
        QVERIFY(env.msg.calls.isEmpty());
    }

    void siblingPrograms()
    {
        TestEnv env;
        OpenerTrace t(true);
        mdlNav::WinCmdMsg(2);
        mdlNav::WinCmdMsg(1711);
        QCOMPARE(Launcher::RecordedCalls().size(), 1);  // 2 calls the shell anyway
        QVERIFY(Launcher::RecordedCalls().first().startsWith(QStringLiteral("open ")));
        QFile f(mdlNav::SiblingProgramPath(QStringLiteral("spadesk-cw")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        mdlNav::WinCmdMsg(1711);
        QCOMPARE(Launcher::RecordedCalls().size(), 2);
        QVERIFY(Launcher::RecordedCalls().last().startsWith(QStringLiteral("start ")));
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
        QTest::addColumn<QString>("request");
        QTest::newRow("1189 members") << 1189 << "会员管理"
                                      << "dlgCustomer: SetMsgID(1189); Init(3, nothing); SetParm(\"会员管理\"); modeless";
        QTest::newRow("1189 parties")
            << 1189 << "往来单位"
            << "dlgCustomer: SetMsgID(1189); Init(2, nothing); SetShowProp(false); SetParm(\"往来单位\"); modeless";
        QTest::newRow("1189 other") << 1189 << "客户"
                                    << "dlgCustomer: SetMsgID(1189); Init(2, nothing); SetParm(\"客户\"); modeless";
        QTest::newRow("1205 out")
            << 1205 << "设备出库"
            << "ObjectAddEdit: ObjectAddEdit(2, 0, nothing, 6027, \"Equip_IOM\", \"\", nothing, \"\", 217338, nothing, 0, 0); no show";
        QTest::newRow("1205 other")
            << 1205 << ""
            << "ObjectAddEdit: ObjectAddEdit(2, 0, nothing, 6073, \"Equip_IOM\", \"\", nothing, \"\", 221338, nothing, 0, 0); no show";
        QTest::newRow("1198") << 1198 << "技师设置"
                              << "dlgCustomer: SetMsgID(1198); InitEx(262, \"\", nothing); SetShowProp(false); "
                                 "SetShowNav(true); SetLoadAll(1); SetParm(\"技师设置\"); modeless";
        QTest::newRow("1199 modal") << 1199 << "手牌设置" << "dlgTypeSetEx: Init(261, nothing, 0); modal";
        QTest::newRow("1031 log") << 1031 << "系统日志" << "dlgSysLog: Init(110); modeless";
        QTest::newRow("1074 password") << 1074 << "密码修改" << "dlgPwd: Init(\"gDbAdo\", \"Zhang\", 0); modal";
        QTest::newRow("1652 tool 2") << 1652 << "" << "RunExternExe: RunExternExe(1652); no show";
    }
    void mainOwnActions()
    {
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(QString, request);
        TestEnv env;
        frmMain main;
        OpenerTrace t(true);
        gRun().OperatorName = QStringLiteral("Zhang");
        CmdBars_Execute(main, id, caption);
        QCOMPARE(t.seen, QStringList{request});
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
        RegisterWindowOpener(QStringLiteral("dlgHotelJBGL"), [](const OpenRequest &) { return OpenResult{true, 1, {}}; });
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
        SetLoginPrompt([](QWidget *) {
            LoginOutcome o;
            o.Modal = 1;
            o.mstrUserName = QStringLiteral("Li");
            o.mlngLoginID = QStringLiteral("5");
            return o;
        });
        CmdBars_Execute(main, 1078, QStringLiteral("切换用户"));
        QCOMPARE(gRun().OperatorName, QStringLiteral("Li"));
        QCOMPARE(gUserID, 5);
        QCOMPARE(main.OperatorText(), QStringLiteral("当前用户：Li"));
        CmdBars_Execute(main, 1074, QStringLiteral("密码修改"));
        QCOMPARE(t.seen.last(), QStringLiteral("dlgPwd: Init(\"gDbAdo\", \"Li\", 0); modal"));
    }
};

QTEST_MAIN(TestCommandRouting)
#include "tst_commandrouting.moc"

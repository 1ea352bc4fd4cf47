#include "MainDispatch.h"

#include "AppInfo.h"
#include "CmdBars.h"
#include "Launcher.h"
#include "MainCommands.h"
#include "MsgService.h"
#include "RunValues.h"
#include "ShellValues.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgPerm.h"
#include "dlgPwd.h"
#include "dlgSysInfo.h"
#include "dlgSysLog.h"
#include "frmAbout.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "frmOption.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"
#include "mdlDbMng.h"
#include "mdlFile.h"
#include "mdlGridRow.h"
#include "mdlLogin.h"
#include "mdlNav.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "mdlSystemFunc.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTextEdit>

namespace
{
const QVariant kNothing;

OpenResult open(const QString &window, OpenRequest::Show show, const QList<WindowCall> &calls = {})
{
    OpenRequest r;
    r.window = window;
    r.show = show;
    r.calls = calls;
    return OpenShellWindow(r);
}

WindowCall call(const QString &name, const QVariantList &args = {}) { return {name, args}; }

// The clipboard commands on the active child window's focused control.
QWidget *activeControl(frmMain &main)
{
    QWidget *child = main.ActiveForm();
    QWidget *focus = QApplication::focusWidget();
    if (!child || !focus || !child->isAncestorOf(focus))
        return nullptr;
    return focus;
}

void clipboard(frmMain &main, int id)
{
    QWidget *ctl = activeControl(main);
    if (!ctl)
        return;
    const OpenResult r = open(id == 57634 ? QStringLiteral("EditCopy") : id == 57635 ? QStringLiteral("EditCut")
                                                                                     : QStringLiteral("EditPaste"),
                              OpenRequest::NoShow, {call(QStringLiteral("Control"), {QVariant::fromValue<QObject *>(ctl)})});
    Q_UNUSED(r);
}

void arrange(frmMain &main, int kind)
{
    QMdiArea *mdi = main.Workspace();
    const QList<QMdiSubWindow *> subs = mdi->subWindowList();
    if (subs.isEmpty())
        return;
    mdi->setViewMode(QMdiArea::SubWindowView);
    if (kind == 0) {
        mdi->cascadeSubWindows();
        return;
    }
    const QSize area = mdi->viewport()->size();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *s = subs.at(i);
        s->showNormal();
        if (kind == 1)
            s->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            s->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

// 1078 and 1183.
void changeOperator(frmMain &main)
{
    if (!main.ActiveForm()) {
        main.SetLoggedIn(false);
        int id = 0;
        main.OpenFile(id);
        return;
    }
    const LoginOutcome login = AskLogin(&main);
    if (login.Modal != 1)
        return;
    SetLoginResult(gRun().OperatorName, 0);
    gRun().OperatorName = login.mstrUserName;
    gShell().UserPwd = login.mstrUserPwd;
    gRun().OperatorId = Vb::CInt(QVariant(Vb::Val(login.mlngLoginID)));
    gUserName = gRun().OperatorName;
    gUserID = gRun().OperatorId;
    InitUserRights(0);
    InitUserRolePerm(GetGroupPermRole(gSoftParm().TableGroup), gUserID);
    main.ShowOperator();
}

void equipmentAdd(const QString &table, int gridType, int rightId, int parentId)
{
    open(QStringLiteral("ObjectAddEdit"), OpenRequest::NoShow,
         {call(QStringLiteral("ObjectAddEdit"), {2, parentId, kNothing, gridType, table, QString(), kNothing, QString(),
                                                 rightId, kNothing, 0, 0})});
}

void equipmentReport(const QString &planTable, int anlyType)
{
    open(QStringLiteral("UpdateJHStateAll"), OpenRequest::NoShow, {call(QStringLiteral("UpdateJHStateAll"), {planTable})});
    open(QStringLiteral("frmReport"), OpenRequest::Modeless,
         {call(QStringLiteral("Init"), {anlyType, QStringLiteral("AnlyList"), QStringLiteral("38"), true}),
          call(QStringLiteral("SetClickSql"))});
}

const QSet<int> &handled()
{
    static const QSet<int> ids = [] {
        QSet<int> s;
        for (const MainCommand &c : MainCommandTable())
            if (MainCommandRoute(c.id) == MainRoute::Own)
                s.insert(c.id);
        return s;
    }();
    return ids;
}

enum End { Pass, Stop };

End ownAction(frmMain &main, int id, const QString &caption)
{
    switch (id) {
    // Windows and dialogs.
    case 1029:
        open(QStringLiteral("dlgSysSet"), OpenRequest::Modeless);
        return Pass;
    case 1031:
        open(QStringLiteral("dlgSysLog"), OpenRequest::Modeless, {call(QStringLiteral("Init"), {110})});
        return Pass;
    case 1043:
        open(QStringLiteral("dlgCustomer"), OpenRequest::Modeless, {call(QStringLiteral("Init"), {7, kNothing})});
        return Pass;
    case 1073:
        if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
            MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
            return Stop;
        }
        open(QStringLiteral("dlgPerm"), OpenRequest::Modal);
        return Pass;
    case 1074:
        open(QStringLiteral("dlgPwd"), OpenRequest::Modal,
             {call(QStringLiteral("Init"), {QStringLiteral("gDbAdo"), gRun().OperatorName, 0})});
        return Pass;
    case 1077:
        if (QWidget *child = main.ActiveForm())
            CallWinCmdMsg(child, 1077);
        return Stop;
    case 1093:
        open(QStringLiteral("frmOption"), OpenRequest::Modeless);
        return Pass;
    case 1172: {
        const OpenResult r = open(QStringLiteral("dlgHotelJBGL"), OpenRequest::Modal);
        if (r.result != 1)
            return Stop;
        main.ShowOperator();
        return Pass;
    }
    case 1175:
        mdlNav::ShowCommandPane(16, QStringLiteral("采购管理"));
        return Pass;
    case 1182:
        open(QStringLiteral("dlgTypeSet"), OpenRequest::Modeless,
             {call(QStringLiteral("Init"), {QString(), QStringLiteral("gDbAdo"), QStringLiteral("Pub_TypeDetail"), true})});
        return Pass;
    case 1184:
        if (CheckPermDenied(1184, 2))
            return Stop;
        open(QStringLiteral("dlgDBClear"), OpenRequest::Modal,
             {call(QStringLiteral("Init"), {QStringLiteral("gDbAdo"), kNothing})});
        return Pass;
    case 1189: {
        QList<WindowCall> calls{call(QStringLiteral("SetMsgID"), {1189})};
        if (caption == QStringLiteral("往来单位")) {
            calls << call(QStringLiteral("Init"), {2, kNothing}) << call(QStringLiteral("SetShowProp"), {false});
        } else if (caption == QStringLiteral("会员管理")) {
            calls << call(QStringLiteral("Init"), {3, kNothing});
        } else {
            calls << call(QStringLiteral("Init"), {2, kNothing});
        }
        calls << call(QStringLiteral("SetParm"), {caption});
        open(QStringLiteral("dlgCustomer"), OpenRequest::Modeless, calls);
        return Pass;
    }
    case 1191:
        open(QStringLiteral("dlgSysInfo"), OpenRequest::Modal);
        return Pass;
    case 1192:
        open(QStringLiteral("dlgCustomer"), OpenRequest::Modeless,
             {call(QStringLiteral("SetMsgID"), {1192}), call(QStringLiteral("Init"), {7, kNothing}),
              call(QStringLiteral("SetShowProp"), {false})});
        return Pass;
    case 1198:
        open(QStringLiteral("dlgCustomer"), OpenRequest::Modeless,
             {call(QStringLiteral("SetMsgID"), {1198}), call(QStringLiteral("InitEx"), {262, QString(), kNothing}),
              call(QStringLiteral("SetShowProp"), {false}), call(QStringLiteral("SetShowNav"), {true}),
              call(QStringLiteral("SetLoadAll"), {1}), call(QStringLiteral("SetParm"), {caption})});
        return Pass;
    case 1199:
        open(QStringLiteral("dlgTypeSetEx"), OpenRequest::Modal, {call(QStringLiteral("Init"), {261, kNothing, 0})});
        return Pass;
    case 1219:
        open(QStringLiteral("dlgCustomer"), OpenRequest::Modal,
             {call(QStringLiteral("InitEx"), {5036, QStringLiteral("DBTblList"), kNothing})});
        return Pass;
    case 57664:
        open(QStringLiteral("frmAbout"), OpenRequest::Modal);
        return Pass;

    // Tools, external programs and web addresses.
    case 1020:
        GoWebURL(gShell().MailTo);
        return Pass;
    case 1021:
        GoWebURL(gShell().URL);
        return Pass;
    case 1197:
        GoWebURL(gShell().URLAdv);
        return Pass;
    case 1023:
        Launcher::StartProgram(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("update.exe")), {QStringLiteral("1")},
                               AppInfo::ProgramFolder());
        return Pass;
    case 1026:
        Launcher::StartProgram(QStringLiteral("calc.exe"));
        return Pass;
    case 1185:
        Launcher::StartProgram(QStringLiteral("Notepad.exe"));
        return Pass;
    case 1027:
    case 1028:
    case 1030:
    case 1104:
    case 1160:
        RunToolExe(id);
        return Pass;
    case 1118:
        Launcher::ShellOpen(gShell().URLAdv);
        return Pass;
    case 1651:
    case 1652:
    case 1653:
    case 1654:
    case 1655:
        open(QStringLiteral("RunExternExe"), OpenRequest::NoShow, {call(QStringLiteral("RunExternExe"), {id})});
        return Pass;

    // Maintenance of the account database.
    case 1186:
    case 1187:
        open(QStringLiteral("ShowBackRestore"), OpenRequest::NoShow,
             {call(QStringLiteral("ShowBackRestore"), {id == 1186 ? 0 : 1, 0})});
        return Pass;
    case 1188:
        if (QWidget *child = main.ActiveForm()) {
            if (MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), MsgService::YesNo) != MsgService::Yes)
                return Stop;
            main.CloseChildWindow(child);
        }
        open(QStringLiteral("CompactDatabase"), OpenRequest::NoShow,
             {call(QStringLiteral("CompactDatabase"), {QStringLiteral("gDbAdo")})});
        return Stop;

    // Account set, operator and exit.
    case 57601:
        return Stop;  // handled with the captured document window, below
    case 1078:
    case 1183:
        changeOperator(main);
        return Pass;
    case 57602:
    case 57665:
        main.close();
        return Pass;

    // Module windows and equipment records.
    case 1212:
    case 1213:
    case 1214:
    case 1302: {
        int softId = id == 1212 ? 4 : id == 1213 ? 2 : id == 1214 ? 79 : gSoftID;
        main.OpenFile(softId);
        return Pass;
    }
    case 1203:
        equipmentReport(QStringLiteral("Equip_WXJH"), 6032);
        return Pass;
    case 1204:
        equipmentReport(QStringLiteral("Equip_JYJH"), 6036);
        return Pass;
    case 1205:
        if (caption == QStringLiteral("设备出库"))
            equipmentAdd(QStringLiteral("Equip_IOM"), 6027, 217338, 0);
        else
            equipmentAdd(QStringLiteral("Equip_IOM"), 6073, 221338, 0);
        return Pass;
    case 1207:
        equipmentAdd(QStringLiteral("Equip_SYM"), 6026, 218138, 0);
        return Pass;
    case 1208:
        equipmentAdd(QStringLiteral("Equip_WX"), 6003, 218038, -1);
        return Pass;

    // View, edit and windows.
    case 1064:
        if (QWidget *ctl = activeControl(main))
            CtrlSelectAll(ctl);
        return Pass;
    case 57634:
    case 57635:
    case 57637:
        clipboard(main, id);
        return Pass;
    case 1097:
    case 1100:
    case 1103: {
        const int size = id == 1097 ? 2 : id == 1100 ? 1 : 0;
        SetIconSize(main.Bars()->ToolBar(), size);
        gShell().ShowIconSize = size;
        return Pass;
    }
    case 57650:
        arrange(main, 0);
        return Pass;
    case 57651:
        arrange(main, 1);
        return Pass;
    case 57649:
        arrange(main, 2);
        return Pass;
    case 59393:
        main.statusBar()->setVisible(!main.statusBar()->isVisible());
        return Pass;
    default:
        return Pass;
    }
}
}  // namespace

bool MainDispatchHandles(int id) { return handled().contains(id); }

void CmdBars_Execute(frmMain &main, int id, const QString &caption)
{
    const QPointer<QWidget> doc = main.GetActiveDoc();
    if (id != Cmd::ChangeUser && id != Cmd::ShiftUser && CheckPermDenied(id, 1))
        return;

    End end = Pass;
    switch (MainCommandRoute(id)) {
    case MainRoute::Own:
        if (id == Cmd::Open) {
            if (doc) {
                if (MsgBox(QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"), MsgService::YesNo) != MsgService::Yes)
                    return;
                main.CloseChildWindow(doc);
            }
            open(QStringLiteral("ShowWzdFile"), OpenRequest::NoShow, {call(QStringLiteral("ShowWzdFile"), {-1})});
            end = Stop;
        } else {
            end = ownAction(main, id, caption);
        }
        break;
    case MainRoute::FrontDesk:
        CallWinCmdMsg(main.GetActiveFormByName(QStringLiteral("frmHotel")), id, caption);
        break;
    case MainRoute::PassOn:
    case MainRoute::Menu:
    case MainRoute::SelfActing:
    case MainRoute::Unknown:
        break;
    }
    if (main.Bars())
        main.Bars()->UpdateControls();
    if (end == Stop || !doc)
        return;
    CallWinCmdMsg(doc, id);
}

// ---------------------------------------------------------------------------------------

namespace
{
QVariant arg(const OpenRequest &r, int call, int index) { return r.calls.value(call).args.value(index); }

// Shows a dialog of the shell or the rights layer: modally as a fresh instance, or
// without blocking as the one shared instance (configured again when it is open).
template <class Dlg>
OpenResult showDialog(const OpenRequest &r, const std::function<bool(Dlg &)> &configure)
{
    if (r.show == OpenRequest::Modal) {
        Dlg dlg(MainForm());
        dlg.setObjectName(r.window);
        if (!configure(dlg))
            return {};
        if (r.beforeShow)
            r.beforeShow();
        return {true, dlg.exec(), {}};
    }
    Dlg *dlg = nullptr;
    if (frmMain *main = MainForm())
        dlg = qobject_cast<Dlg *>(main->GetActiveFormByName(r.window));
    if (!dlg) {
        dlg = new Dlg(MainForm());
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setObjectName(r.window);
    }
    if (!configure(*dlg)) {
        if (!dlg->isVisible())
            dlg->deleteLater();
        return {};
    }
    if (r.beforeShow)
        r.beforeShow();
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
    return {};
}
}  // namespace

void RegisterShellOpeners()
{
    auto reg = [](const QString &name, WindowOpener opener) {
        if (!HasWindowOpener(name))
            RegisterWindowOpener(name, std::move(opener));
    };
    reg(QStringLiteral("dlgPerm"), [](const OpenRequest &r) {
        return showDialog<dlgPerm>(r, [](dlgPerm &dlg) {
            dlg.Init(QString(), gDbAdo.get());
            return true;
        });
    });
    reg(QStringLiteral("dlgPwd"), [](const OpenRequest &r) {
        return showDialog<dlgPwd>(r, [&r](dlgPwd &dlg) {
            dlg.Init(gDbAdo.get(), arg(r, 0, 1).toString(), arg(r, 0, 2).toInt());
            return true;
        });
    });
    reg(QStringLiteral("dlgSysInfo"), [](const OpenRequest &r) {
        return showDialog<dlgSysInfo>(r, [&r](dlgSysInfo &dlg) {
            for (const WindowCall &c : r.calls)
                if (c.name == QLatin1String("SetMsgID"))
                    dlg.SetMsgID(c.args.value(0).toInt());
            return dlg.LoadWindow();
        });
    });
    reg(QStringLiteral("dlgSysLog"), [](const OpenRequest &r) {
        return showDialog<dlgSysLog>(r, [&r](dlgSysLog &dlg) {
            dlg.Init(arg(r, 0, 0).toInt());
            dlg.LoadWindow();
            return true;
        });
    });
    reg(QStringLiteral("frmAbout"), [](const OpenRequest &) {
        frmAbout dlg(MainForm());
        return OpenResult{true, dlg.exec(), {}};
    });
    reg(QStringLiteral("frmOption"), [](const OpenRequest &) {
        frmOption::ShowShared(MainForm());
        return OpenResult{};
    });
    reg(QStringLiteral("ShowBackRestore"), [](const OpenRequest &r) {
        ShowBackRestore(arg(r, 0, 0).toInt(), arg(r, 0, 1).toInt() != 0);
        return OpenResult{};
    });
    reg(QStringLiteral("CompactDatabase"), [](const OpenRequest &) {
        CompactDatabase(gDbAdo);
        return OpenResult{};
    });
    reg(QStringLiteral("ShowWzdFile"), [](const OpenRequest &r) {
        ShowWzdFile(arg(r, 0, 0).toInt());
        return OpenResult{};
    });
    reg(QStringLiteral("RunExternExe"), [](const OpenRequest &r) {
        const int n = arg(r, 0, 0).toInt() - 1650;
        const QString entry = gShell().ExternExe.value(n - 1);
        const QString path = entry.section(QLatin1Char('|'), 0, 0).trimmed();
        if (!path.isEmpty())
            Launcher::StartProgram(path);
        return OpenResult{};
    });
    auto edit = [](int kind) {
        return [kind](const OpenRequest &r) {
            QObject *ctl = arg(r, 0, 0).value<QObject *>();
            if (auto *l = qobject_cast<QLineEdit *>(ctl))
                kind == 0 ? l->copy() : kind == 1 ? l->cut() : l->paste();
            else if (auto *t = qobject_cast<QTextEdit *>(ctl))
                kind == 0 ? t->copy() : kind == 1 ? t->cut() : t->paste();
            else if (auto *p = qobject_cast<QPlainTextEdit *>(ctl))
                kind == 0 ? p->copy() : kind == 1 ? p->cut() : p->paste();
            return OpenResult{};
        };
    };
    reg(QStringLiteral("EditCopy"), edit(0));
    reg(QStringLiteral("EditCut"), edit(1));
    reg(QStringLiteral("EditPaste"), edit(2));
}

#include "mdlNav.h"

#include "AppInfo.h"
#include "Launcher.h"
#include "MsgService.h"
#include "NavCommands.h"
#include "WindowOpeners.h"
#include "dlgCommand.h"
#include "frmMain.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{
// Fills the markers of a request's arguments with this moment's values.
OpenRequest resolved(OpenRequest r)
{
    for (WindowCall &c : r.calls) {
        for (QVariant &a : c.args) {
            if (a.typeId() != QMetaType::QString)
                continue;
            const QString s = a.toString();
            if (s == QLatin1String("{RptStrIndex}"))
                a = gSoftParm().RptStrIndex;
            else if (s == QLatin1String("{UserName}"))
                a = gUserName;
        }
    }
    return r;
}

// Opens; on a configuration failure the user is told and the error is kept for the log.
bool open(const OpenRequest &r, QString &lastError)
{
    const OpenResult res = OpenShellWindow(resolved(r));
    if (res.ok)
        return true;
    lastError = res.error;
    MsgBox(QStringLiteral("不能打开窗口：") + res.error, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

QString g_lastError;
}  // namespace

namespace mdlNav
{
QString SiblingProgramPath(const QString &program) { return JoinPath(AppInfo::ProgramFolder(), program); }

bool ObjectListCmd(int iMsgID)
{
    const NavCommand *c = FindNavCommand(iMsgID);
    if (!c || c->kind != NavKind::ListCmd)
        return false;
    OpenRequest r;
    r.window = QStringLiteral("dlgCustomer");
    r.Call(QStringLiteral("InitEx"), {c->listType, QString(), QVariant()});
    if (iMsgID == 1206)
        r.Call(QStringLiteral("SetShowProp"), {true});
    r.Call(QStringLiteral("SetMsgID"), {iMsgID});
    return open(r, g_lastError);
}

bool OpenNewOrder(int lOrderType, int iMsgID)
{
    if (CheckPermDenied(iMsgID, 1))
        return false;
    OpenRequest r;
    r.window = QStringLiteral("dlgOrder");
    r.newInstance = true;
    r.Call(QStringLiteral("Init"), {QVariant(), lOrderType, 0, 0, QString()});
    r.Call(QStringLiteral("SetMsgID"), {iMsgID});
    return open(r, g_lastError);
}

QWidget *ShowCommandPane(int lngPage, const QString &strCaption)
{
    frmMain *main = MainForm();
    if (main) {
        if (QWidget *w = main->GetActiveFormByName(QStringLiteral("dlgCommand"))) {
            if (auto *nav = qobject_cast<dlgCommand *>(w); nav && nav->windowTitle() == strCaption) {
                if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                    main->Workspace()->setActiveSubWindow(sub);
                w->raise();
                return w;
            }
        }
    }
    auto *nav = new dlgCommand;
    nav->Init(lngPage, 1, strCaption);
    if (main)
        main->AddChildWindow(nav);
    else
        nav->show();
    nav->LoadWindow();  // loaded now, also while the workspace is not on screen
    return nav;
}

void WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    if (CheckPermDenied(iMsgID, 1))
        return;
    const NavCommand *c = FindNavCommand(iMsgID);
    if (!c)
        return;
    if (c->extraRight && CheckPermDenied(c->extraRight, 1))
        return;

    g_lastError.clear();
    switch (c->kind) {
    case NavKind::Bill:
        OpenNewOrder(c->billType, iMsgID);
        break;
    case NavKind::ListCmd:
        ObjectListCmd(iMsgID);
        break;
    case NavKind::Window:
        open(c->request, g_lastError);
        break;
    case NavKind::FindOrder: {
        // The search window reads "OrderListIndex" when it loads: written after its Init,
        // before it shows.
        OpenRequest r = c->request;
        if (!c->orderListIndex.isEmpty()) {
            const QString index = c->orderListIndex;
            r.beforeShow = [index] { WriteSetting(QStringLiteral("OrderListIndex"), index); };
        }
        open(r, g_lastError);
        break;
    }
    case NavKind::External: {
        const QString path = SiblingProgramPath(c->program);
        if (c->shellOpen) {
            Launcher::ShellOpen(path);
        } else if (QFileInfo::exists(path)) {
            if (!Launcher::StartProgram(path))
                g_lastError = QStringLiteral("不能启动程序 ") + path;
        }
        break;
    }
    }
    if (!g_lastError.isEmpty())
        WriteErrLog(QStringLiteral("mdlNav"), QStringLiteral("WinCmdMsg"), QString(), g_lastError);
}
}  // namespace mdlNav

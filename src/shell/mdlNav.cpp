/*
 * Turns a navigator command id into an action. WinCmdMsg wraps dispatch, which checks rights,
 * finds the id's NavCommand row and branches on its kind to a bill, a list, a window or a sibling
 * program. Openers return an OpenResult, which report passes on together with the caption from the
 * same row. ObjectListCmd, OpenNewOrder and ShowCommandPane can also be called directly, without
 * going through dispatch.
 */
#include "mdlNav.h"

#include "AppInfo.h"
#include "Launcher.h"
#include "MsgService.h"
#include "NavCommands.h"
#include "WindowOpeners.h"
#include "dlgCommand.h"
#include "frmMain.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{
const QString kSource = QStringLiteral("mdlNav");

bool report(const OpenResult &r, int id)
{
    // An id without a row is still reported, with an empty caption.
    const NavCommand *c = FindNavCommand(id);
    return ReportOpenResult(r, id, c ? c->caption : QString(), kSource);
}
}  // namespace

namespace mdlNav
{
QString SiblingProgramPath(const QString &program) { return JoinPath(AppInfo::ProgramFolder(), program); }

// Makes no rights check of its own: dispatch has done that before calling, and a direct caller
// must see to it.
bool ObjectListCmd(int iMsgID)
{
    const NavCommand *c = FindNavCommand(iMsgID);
    if (!c || c->kind != NavKind::ListCmd)
        return false;
    RecordListRequest r;
    r.listType = c->listType;
    r.extended = true;
    r.msgId = iMsgID;
    if (iMsgID == 1206)
        r.propertyPane = RecordListRequest::PaneShown;
    return report(OpenWith(gOpeners().records.RecordList, r), iMsgID);
}

bool OpenNewOrder(int lOrderType, int iMsgID)
{
    // Checked here as well because direct callers do not pass through dispatch; a bill command
    // from the navigator is therefore checked twice.
    if (CheckPermDenied(iMsgID, 1))
        return false;
    return report(OpenWith(gOpeners().bills.NewBill, lOrderType, iMsgID), iMsgID);
}

QWidget *ShowCommandPane(int lngPage, const QString &strCaption)
{
    frmMain *main = MainForm();
    if (main) {
        if (QWidget *w = main->GetActiveFormByName(QStringLiteral("dlgCommand"))) {
            // The window found must be a dlgCommand with exactly this caption; otherwise a further
            // one is created below.
            if (auto *nav = qobject_cast<dlgCommand *>(w); nav && nav->windowTitle() == strCaption) {
                // In the workspace the window sits inside a QMdiSubWindow, and it is that parent
                // which has to be activated.
                if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                    main->Workspace()->setActiveSubWindow(sub);
                w->raise();
                return w;
            }
        }
    }
    auto *nav = new dlgCommand;
    nav->Init(lngPage, dlgCommand::kWithModuleTabs, strCaption);
    if (main)
        main->AddChildWindow(nav);
    else
        nav->show();
    nav->LoadWindow();  // loaded now, also while the workspace is not on screen
    return nav;
}

namespace
{
void dispatch(int iMsgID);
}

void WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    try {
        // Other exceptions than ProgramEndRequested pass through to the caller.
        dispatch(iMsgID);
    } catch (const ProgramEndRequested &e) {
        // A restore that replaced the account set ends the run as from the command bars.
        if (frmMain *main = MainForm()) {
            main->EndRun(kSource, QStringLiteral("WinCmdMsg"), iMsgID, e.Reason());
        } else {
            WriteErrLog(kSource, QStringLiteral("WinCmdMsg"), QString::number(iMsgID), e.Reason());
            // With no main window to end the run, the reason is logged and the event loop is told
            // to quit with code 0.
            QCoreApplication::exit(0);
        }
    }
}

namespace
{
void dispatch(int iMsgID)
{
    // The id's own right comes before the lookup, so a refused operator gets no further, even for
    // an id without a row.
    if (CheckPermDenied(iMsgID, 1))
        return;
    const NavCommand *c = FindNavCommand(iMsgID);
    if (!c) {
        ReportNotAvailable(iMsgID, QString(), kSource);
        return;
    }
    // An extraRight of 0 means that the row asks for no further right.
    if (c->extraRight && CheckPermDenied(c->extraRight, 1))
        return;
    // Skipped when it equals the id, whose right was checked above.
    if (c->listRight && c->listRight != iMsgID && CheckPermDenied(c->listRight, 1))
        return;

    switch (c->kind) {
    case NavKind::Bill:
        OpenNewOrder(c->billType, iMsgID);
        break;
    case NavKind::ListCmd:
        ObjectListCmd(iMsgID);
        break;
    case NavKind::Window:
        // A window row without an opener is reported as missing instead of calling an empty
        // function.
        report(c->open ? c->open() : OpenResult::Missing(), iMsgID);
        break;
    case NavKind::External: {
        // The sibling programs are separate products: without the program file the command
        // has nothing behind it.
        const QString path = SiblingProgramPath(c->program);
        // Tested before either way of starting, so that an absent program is reported as not
        // available and a failed start gets its own message and log entry.
        if (!QFileInfo::exists(path)) {
            ReportNotAvailable(iMsgID, c->caption, kSource);
        } else if (c->shellOpen) {
            Launcher::ShellOpen(path);
        } else if (!Launcher::StartProgram(path)) {
            WriteErrLog(kSource, QStringLiteral("WinCmdMsg"), QString::number(iMsgID),
                        QStringLiteral("不能启动程序 ") + path);
            MsgBox(QStringLiteral("不能启动程序 ") + path, MsgService::OKOnly, MsgService::Exclamation);
        }
        break;
    }
    }
}
}  // namespace
}  // namespace mdlNav

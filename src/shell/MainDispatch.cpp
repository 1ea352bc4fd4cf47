/*
 * Carries out the commands of the main window's menus and toolbar. CmdBars_Execute captures the
 * active document window, checks the right and branches on the command's route: an Own id runs
 * through the switch in ownAction, a FrontDesk id goes to the board window with its caption.
 * Unless the action ended with Stop, the captured document window is then offered the same id
 * through CallWinCmdMsg. The actions open their windows through the function slots of gOpeners,
 * and a slot without a function makes the command unavailable. What the user is told at the end
 * depends on whether a window took the command.
 */
#include "MainDispatch.h"

#include "AppInfo.h"
#include "CmdBars.h"
#include "DbShellHooks.h"
#include "DesktopTools.h"
#include "FormUtils.h"
#include "Launcher.h"
#include "MainCommands.h"
#include "MsgService.h"
#include "RunValues.h"
#include "ShellHooks.h"
#include "ShellValues.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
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
#include "mdlSystem.h"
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
const QString kSource = QStringLiteral("frmMain");

void notAvailable(int id, const QString &caption) { ReportNotAvailable(id, caption, kSource); }

// The clipboard commands on the active child window's focused control.
QWidget *activeControl(frmMain &main)
{
    // The focus counts only when it lies inside the active child window. With the focus in a
    // toolbar box, or on the child window itself, the result is null, because isAncestorOf is
    // false for the widget itself.
    QWidget *child = main.ActiveForm();
    QWidget *focus = QApplication::focusWidget();
    if (!child || !focus || !child->isAncestorOf(focus))
        return nullptr;
    return focus;
}

void clipboard(frmMain &main, int id)
{
    // The same edit as the child windows' own: a locked box only copies, a grid cuts, copies
    // and pastes its current cell.
    QWidget *ctl = activeControl(main);
    // Any id other than 57634 and 57635 pastes; ownAction calls this with just one such id, 57637.
    // ctl is handed on even when it is null.
    if (id == 57634)
        EditCopy(ctl);
    else if (id == 57635)
        EditCut(ctl);
    else
        EditPaste(ctl);
}

// kind 0 cascades, kind 1 stacks the windows in full-width rows, and any other kind sets them side
// by side in full-height columns.
void arrange(frmMain &main, int kind)
{
    QMdiArea *mdi = main.Workspace();
    const QList<QMdiSubWindow *> subs = mdi->subWindowList();
    if (subs.isEmpty())
        return;
    // Cascading and setGeometry place free sub-windows, whereas a tabbed area lays them out
    // itself. The mode is therefore switched first, and it stays switched afterwards.
    mdi->setViewMode(QMdiArea::SubWindowView);
    if (kind == 0) {
        mdi->cascadeSubWindows();
        return;
    }
    // Measured after the mode switch, because the tab bar of a tabbed area takes room from the
    // viewport.
    const QSize area = mdi->viewport()->size();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *s = subs.at(i);
        // A maximized or minimized window has to return to its normal state before it can take its
        // share of the area.
        s->showNormal();
        // Multiplying before dividing keeps the rounding from adding up over the windows. With a
        // height of 500 and three windows the tops are 0, 166 and 333, each row 166 high.
        if (kind == 1)
            s->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            s->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

// 1078 and 1183.
void changeOperator(frmMain &main)
{
    // With no child window active, the change works like a fresh start: the login flag is cleared
    // and OpenFile is called with id 0. Otherwise the login is asked over the open windows, which
    // stay.
    if (!main.ActiveForm()) {
        main.SetLoggedIn(false);
        int id = 0;
        main.OpenFile(id);
        return;
    }
    const LoginOutcome login = AskLogin(&main);
    if (login.Modal != 1)
        return;
    // The new operator must be in place first: the calls after it get no login data and work from
    // shared state such as gUserID. A login with Modal other than 1 never gets here, so the old
    // operator and rights stay.
    TakeOperator(login);
    AddLoginLog();
    InitUserRights(0);
    InitUserRolePerm(GetGroupPermRole(gSoftParm().TableGroup), gUserID);
    main.ShowOperator();
}

void equipmentAdd(int id, const QString &caption, const QString &table, int gridType, int rightId, int parentId)
{
    RecordInputRequest r;
    r.parentId = parentId;
    r.gridType = gridType;
    r.table = table;
    r.rightId = rightId;
    ReportOpenResult(OpenWith(gOpeners().records.AddRecord, r), id, caption, kSource);
}

void equipmentReport(int id, const QString &caption, const QString &planTable, int anlyType)
{
    const WindowOpeners &o = gOpeners();
    // Both slots are tested before anything runs, so the plan table is not updated for a report
    // that cannot open.
    if (!o.reports.Report || !o.modules.UpdatePlanStates) {
        notAvailable(id, caption);
        return;
    }
    o.modules.UpdatePlanStates(planTable);
    ReportRequest r;
    r.anlyType = anlyType;
    r.treeIndex = QStringLiteral("38");
    r.clickSql = true;
    ReportOpenResult(o.reports.Report(r), id, caption, kSource);
}

// Sets only the fields that the lists have in common; callers change further ones, such as
// extended or propertyPane, on the returned copy before opening.
RecordListRequest recordList(int listType, int msgId, const QString &caption = QString())
{
    RecordListRequest r;
    r.listType = listType;
    r.msgId = msgId;
    r.caption = caption;
    return r;
}

// Opens a record list; false when it did not open (the user has been told).
bool openRecordList(int id, const QString &caption, const RecordListRequest &r)
{
    return ReportOpenResult(OpenWith(gOpeners().records.RecordList, r), id, caption, kSource);
}

// 1651 to 1655: the user's own tools ("path|caption" entries of the options).
void runExternExe(int id)
{
    // Id 1651 reads entry 0 and 1655 entry 4. An index past the end gives an empty entry, so
    // nothing starts. From "tool.exe|My tool" the path is "tool.exe"; an entry without a bar is
    // all path.
    const QString entry = gShell().ExternExe.value(id - 1651);
    const QString path = entry.section(QLatin1Char('|'), 0, 0).trimmed();
    if (!path.isEmpty())
        Launcher::StartProgram(path);
}

// The module window of a module id: the board for front-desk modules, else a document window.
bool moduleAvailable(int softId)
{
    return IsHotelModule(softId) ? bool(gOpeners().frontDesk.Board) : bool(gOpeners().documents.Document);
}

const QSet<int> &handled()
{
    // Built once, on the first call, from the command table. A command routed as Own is in the set
    // even when ownAction has no case for it.
    static const QSet<int> ids = [] {
        QSet<int> s;
        for (const MainCommand &c : MainCommandTable())
            if (MainCommandRoute(c.id) == MainRoute::Own)
                s.insert(c.id);
        return s;
    }();
    return ids;
}

// Pass lets CmdBars_Execute offer the id to the document window after the action; Stop withholds
// it.
enum End { Pass, Stop };

// Pass does not mean success: several cases return it after reporting that the command is not
// available. An id without a case also returns Pass, so only the document window can act on it.
End ownAction(frmMain &main, int id, const QString &caption)
{
    WindowOpeners &o = gOpeners();
    switch (id) {
    // Windows and dialogs.
    case 1029:
        ReportOpenResult(OpenWith(o.config.SystemOptions, QString()), id, caption, kSource);
        return Pass;
    case 1031:
        ReportOpenResult(OpenWith(o.rights.OperationLog, 110), id, caption, kSource);
        return Pass;
    case 1043:
        openRecordList(id, caption, recordList(7, 0));
        return Pass;
    case 1073:
        // Two rights are needed here, on 1073 and on 1249; lacking either one ends the command.
        if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
            MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
            return Stop;
        }
        ReportOpenResult(OpenWith(o.rights.Operators, true), id, caption, kSource);
        return Pass;
    case 1074:
        ReportOpenResult(OpenWith(o.rights.Password, gRun().OperatorName), id, caption, kSource);
        return Pass;
    case 1077:
        // The active child gets the command here, whether or not it is a document window. Stop
        // then keeps a document window from receiving the same id twice.
        if (QWidget *child = main.ActiveForm())
            CallWinCmdMsg(child, 1077);
        return Stop;
    case 1093:
        frmOption::ShowShared(&main);
        return Pass;
    case 1172: {
        const OpenResult r = OpenWith(o.frontDesk.ShiftHandover);
        // The document window hears of the handover only when the dialog opened and ended with
        // result 1.
        if (!ReportOpenResult(r, id, caption, kSource) || r.result != 1)
            return Stop;
        return Pass;
    }
    case 1175:
        mdlNav::ShowCommandPane(16, QStringLiteral("采购管理"));
        return Pass;
    case 1182: {
        DictionaryRequest r;
        r.showNav = true;
        ReportOpenResult(OpenWith(o.records.Dictionary, r), id, caption, kSource);
        return Pass;
    }
    case 1184:
        if (!o.config.ClearData) {
            notAvailable(id, caption);
            return Stop;
        }
        // A second check with kind 2, on top of the kind 1 check that CmdBars_Execute has already
        // made for this id.
        if (CheckPermDenied(1184, 2))
            return Stop;
        ReportOpenResult(o.config.ClearData(), id, caption, kSource);
        return Pass;
    case 1189: {
        // The caption selects the list, so changing a caption changes what opens: 会员管理 gives list
        // type 3, any other caption type 2. 往来单位 is thus type 2 with the property pane hidden.
        RecordListRequest r = recordList(caption == QStringLiteral("会员管理") ? 3 : 2, 1189, caption);
        if (caption == QStringLiteral("往来单位"))
            r.propertyPane = RecordListRequest::PaneHidden;
        openRecordList(id, caption, r);
        return Pass;
    }
    case 1191:
        ReportOpenResult(OpenWith(o.rights.CompanyInfo, 0, true), id, caption, kSource);
        return Pass;
    case 1192: {
        RecordListRequest r = recordList(7, 1192);
        r.propertyPane = RecordListRequest::PaneHidden;
        openRecordList(id, caption, r);
        return Pass;
    }
    case 1198: {
        RecordListRequest r = recordList(262, 1198, caption);
        r.extended = true;
        r.propertyPane = RecordListRequest::PaneHidden;
        r.showNav = true;
        r.loadAll = true;
        openRecordList(id, caption, r);
        return Pass;
    }
    case 1199: {
        TypedListRequest r;
        r.listType = 261;
        r.modal = true;
        ReportOpenResult(OpenWith(o.records.TypedList, r), id, caption, kSource);
        return Pass;
    }
    case 1219: {
        RecordListRequest r = recordList(5036, 0);
        r.extended = true;
        r.listTable = QStringLiteral("DBTblList");
        r.modal = true;
        openRecordList(id, caption, r);
        return Pass;
    }
    case 57664: {
        frmAbout dlg(&main);
        dlg.exec();
        return Pass;
    }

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
        notAvailable(id, caption);
        return Pass;
    case 1026:
        StartDesktopTool(DesktopTool::Calculator);
        return Pass;
    case 1185:
        StartDesktopTool(DesktopTool::TextEditor);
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
        runExternExe(id);
        return Pass;

    // Maintenance of the account database.
    case 1186:
    case 1187:
        if (!gDbShellHooks().ShowBackRestore) {
            notAvailable(id, caption);
            return Pass;
        }
        ShowBackRestore(id == 1186 ? 0 : 1, false);
        return Pass;
    case 1188:
        // The question appears only when a child window is active; with none, compaction starts at
        // once.
        if (QWidget *child = main.ActiveForm()) {
            if (MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), MsgService::YesNo) != MsgService::Yes)
                return Stop;
            if (!main.CloseChildWindow(child))
                return Stop;  // the window kept its changes open: nothing is compacted
        }
        CompactDatabase(gDbAdo);
        main.ShowAccountSet();  // open again, or plainly closed when it could not be reopened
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
        // 1212 opens module 4, 1213 module 2 and 1214 module 79, while 1302 opens whichever module
        // gSoftID holds at the moment.
        int softId = id == 1212 ? 4 : id == 1213 ? 2 : id == 1214 ? 79 : gSoftID;
        if (!moduleAvailable(softId)) {
            notAvailable(id, caption);
            return Pass;
        }
        main.OpenFile(softId);
        return Pass;
    }
    case 1203:
        equipmentReport(id, caption, QStringLiteral("Equip_WXJH"), 6032);
        return Pass;
    case 1204:
        equipmentReport(id, caption, QStringLiteral("Equip_JYJH"), 6036);
        return Pass;
    case 1205:
        // One id serves two record kinds in the same table, told apart by caption: 设备出库 uses grid
        // type 6027 with right 217338, any other caption 6073 with 221338.
        if (caption == QStringLiteral("设备出库"))
            equipmentAdd(id, caption, QStringLiteral("Equip_IOM"), 6027, 217338, 0);
        else
            equipmentAdd(id, caption, QStringLiteral("Equip_IOM"), 6073, 221338, 0);
        return Pass;
    case 1207:
        equipmentAdd(id, caption, QStringLiteral("Equip_SYM"), 6026, 218138, 0);
        return Pass;
    case 1208:
        equipmentAdd(id, caption, QStringLiteral("Equip_WX"), 6003, 218038, -1);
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

QString NoDocumentWindowText() { return QStringLiteral("此命令作用于模块的列表窗口，请先打开要操作的列表窗口。"); }

void CmdBars_Execute(frmMain &main, int id, const QString &caption)
{
    // Captured before the command runs, since the command may open or close windows and so change
    // which one is active. The QPointer turns null if the window is deleted meanwhile, which the
    // later tests of doc rely on.
    const QPointer<QWidget> doc = main.GetActiveDoc();
    // Changing the operator skips the rights check; otherwise an operator lacking that right could
    // not hand over to another one.
    if (id != Cmd::ChangeUser && id != Cmd::ShiftUser && CheckPermDenied(id, 1))
        return;

    End end = Pass;
    // Whether a window of the front desk or of the documents took the command; when its
    // subsystem is not part of this version nothing can, and the user is told.
    bool reached = false;
    bool needsWindow = false;
    switch (MainCommandRoute(id)) {
    case MainRoute::Own:
        if (id == Cmd::Open) {
            // Answering anything but Yes, or a window that does not close, leaves the current
            // account set open and ends the command before the wizard shows.
            if (doc) {
                if (MsgBox(QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"), MsgService::YesNo) != MsgService::Yes)
                    return;
                if (!main.CloseChildWindow(doc))
                    return;
            }
            ShowWzdFile(-1);
            end = Stop;
        } else {
            end = ownAction(main, id, caption);
        }
        break;
    case MainRoute::FrontDesk: {
        QWidget *board = main.GetActiveFormByName(QStringLiteral("frmHotel"));
        // A board closed meanwhile (by the user, for a compaction or a restore) opens again
        // for the command rather than leaving it without a receiver.
        if (!board && gOpeners().frontDesk.Board && gDbAdo && gDbAdo->IsOpen()) {
            main.AddChildWindow(gOpeners().frontDesk.Board(&main));
            board = main.GetActiveFormByName(QStringLiteral("frmHotel"));
        }
        reached = CallWinCmdMsg(board, id, caption);
        needsWindow = !gOpeners().frontDesk.Board;
        break;
    }
    case MainRoute::PassOn:
        needsWindow = true;
        break;
    case MainRoute::Menu:
    case MainRoute::SelfActing:
    case MainRoute::Unknown:
        break;
    }
    if (main.Bars())
        main.Bars()->UpdateControls();
    // The call stands left of the || on purpose: with the operands swapped, a command already
    // taken by the board would never reach the document window.
    if (end == Pass && doc)
        reached = CallWinCmdMsg(doc, id) || reached;
    if (id == Cmd::PinyinCodes && !doc && !reached) {
        // The goods window's list carries short codes as a document list does: the command
        // works on it; with no such list in front the user is told where it works.
        QWidget *active = main.ActiveForm();
        if (active && active->objectName() == QLatin1String("frmGoods"))
            reached = CallWinCmdMsg(active, id);
        else
            MsgBox(QStringLiteral("生成拼音码对当前窗口的列表进行，请先打开商品管理窗口。"), MsgService::OKOnly,
                   MsgService::Information);
        return;
    }
    // The first message applies when a window was needed, none took the command and the document
    // slot is empty. The second is for a PassOn command with no document window open. A document
    // window that declines the command causes no message while the slot is filled.
    if (needsWindow && !reached && !gOpeners().documents.Document)
        notAvailable(id, caption);
    else if (!doc && !reached && MainCommandRoute(id) == MainRoute::PassOn)
        MsgBox(NoDocumentWindowText(), MsgService::OKOnly, MsgService::Information);
}

// The module window's command entry: the popup menus, the command ids with their rights
// checks, and the toolbars.
#include "DocWindow.h"
#include "DocWindowFields.h"

#include <QPointer>

#include "Clock.h"
#include "DocCellEdit.h"
#include "DocServices.h"
#include "InputExController.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsGridDisp.h"
#include "dlgPerm.h"
#include "dlgPropSet.h"
#include "mdlAttach.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridColor.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridOutline.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlICCard.h"
#include "mdlIndex.h"
#include "mdlJXC.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSoftParm.h"
#include "mdlString.h"

#include <QDesktopServices>
#include <QMimeData>
#include <QSet>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QUrl>

using namespace Vb;
using namespace DocWindowFields;

namespace
{
// Closing sentence of the refusals built by refuseUser; rightsHint puts it in place, so the
// wording is kept once.
const QString kHint = QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// Two rights have to agree: operation 1 must be granted on 1073 and on 1249. One denial is enough
// to make this false, which bars deleting a group, setting group permissions and importing a
// table.
bool isAdministrator() { return !IsPermDenied(1073, 1) && !IsPermDenied(1249, 1); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Commands

bool DocWindow::denied(int right, int oper) const { return IsPermDenied(right, oper); }

// The two carriage returns set the hint off from the refusal as a paragraph of its own.
QString DocWindow::rightsHint() const { return QString(QChar(13)) + QChar(13) + kHint; }

// Only shows the text. The caller still has to leave the command itself, and neither the
// operator's name nor the rights hint is added here.
void DocWindow::refuse(const QString &t) const { MsgBox(t, MsgService::OKOnly, MsgService::Exclamation); }

// Hands isDenied back unchanged, so a command can check, explain and leave in one if statement.
// The text must read on from the operator's name, because the message is "用户", the name, the text
// and then the hint.
bool DocWindow::refuseUser(bool isDenied, const QString &t) const
{
    if (isDenied)
        refuse(QStringLiteral("用户") + gUserName + t + rightsHint());
    return isDenied;
}

// An empty caption is allowed: the property pane's commands are reported by their id alone.
void DocWindow::notAvailable(int id, const QString &caption) const { ReportNotAvailable(id, caption, m_windowName); }

// Gathers the state the menu depends on and leaves the choice of entries to BuildDocMenu. Nothing
// is shown here, so the entries can be read without a UI host; the page grid type then counts as
// 0.
QList<DocMenuEntry> DocWindow::PopupEntries(int iType) const
{
    DocMenuContext c;
    c.softId = SoftID;
    c.productSoftId = gSoftID;
    c.outline = mlngShowTree != 0;
    // The column counts only from index 1 on; a FilePath found at index 0 is treated like a
    // missing one.
    c.hasFilePathColumn = grdPage.ColIndex(QStringLiteral("FilePath")) >= 1;
    c.propGridType = m_ui ? m_ui->PropGridType() : 0;
    return BuildDocMenu(iType, c);
}

// The picked entry is not returned here: the UI host sends its id to WinCmdMsg later.
void DocWindow::ShowPopupMenu(int iType)
{
    if (m_ui)
        m_ui->ShowMenu(PopupEntries(iType));
}

// Each case that handles its id returns, so only ids unknown to the switch reach the property pane
// below. Some ids and toolbar keys forward to each other (57607 to "printpreview", "import" to
// 1076); a new forward must not lead back to where it came from, or the two would call each other
// without end.
void DocWindow::WinCmdMsg(int id)
{
    QWidget *owner = m_ui ? m_ui->Owner() : nullptr;
    switch (id) {
    // The first argument is the operation, matching the toolbar keys: 2 adds, 8 adds a record like
    // the current one, 3 edits. The second is the child flag, set only for id 12.
    case 1134: ObjectAddDelEx(2, 0); return;
    case 12: ObjectAddDelEx(2, 1); return;
    case 1135: ObjectAddDelEx(8, 0); return;
    case 1136: ObjectAddDelEx(3, 0); return;
    case 1137:
    case 1138: {
        // Deleting needs the right on 1133 and on the window's own command id. With mlngMsgID 0
        // only 1133 is checked; with another id a refusal on either one stops the command before a
        // row is touched.
        if (DeleteRefused(1133) || (mlngMsgID != 0 && DeleteRefused(mlngMsgID)))
            return;
        if (id == 1137) {
            ObjectDel(GridType, grdPage, TableName, true, m_ui ? m_ui->PropTabs() : QList<PropTab>(), QString());
            // The deletion may have put another record under the cursor, so the row change is
            // raised by hand; -1 stands for no previous row.
            RowChanged(-1, grdPage.Row());
        } else {
            ObjectDelNull(grdPage, TableName, QStringLiteral("Name"));
        }
        return;
    }
    case 1159: {
        // The same pair of checks as for deleting, but for operation 6, which the refusal texts
        // call 执行.
        if (CheckPermDenied(1133, 6) || (mlngMsgID != 0 && CheckPermDenied(mlngMsgID, 6)))
            return;
        // The renumbering dialog asks the rule; a failure leaves every code as it was.
        ObjectReCode(owner, grdPage, TableName);
        return;
    }
    case -2:
        // The fallback is stored, not just used for this check. From then on, checks that are
        // skipped for an id of 0 run against 1133 in this window as well.
        if (mlngMsgID == 0)
            mlngMsgID = 1133;
        if (refuseUser(denied(mlngMsgID, 6), QStringLiteral("需要有") + Caption + QStringLiteral("操作【执行】权限,才能批量修改数据！")))
            return;
        GridBatchEdit(grdPage, TableName, TableGroup);
        return;
    case 1092:
        if (mDbAdo) {
            // SqlName::Make yields a value only for a name it accepts; with any other table name
            // no codes are built.
            if (const std::optional<SqlName> t = SqlName::Make(TableName))
                BuildPinyinCodes(grdPage, *t, *mDbAdo);
        }
        return;
    case 3:
        RefreshOrderNo(grdPage, true, gDbAdo.get(), TableName);
        return;
    case 1145: ProcPickRow(); return;
    case 1467:
        // The service is an optional function: when set it is called, when empty the command is
        // reported as not available under its id and caption. The other service commands follow
        // the same pattern.
        if (const auto &f = gDocServices().EquipAutoScrap)
            f();
        else
            notAvailable(id, QStringLiteral("自动报废"));
        return;
    case 1468:
        if (const auto &f = gDocServices().EquipAutoRent)
            f();
        else
            notAvailable(id, QStringLiteral("自动计算日租金"));
        return;
    case 1069:
        if (!mDbAdo)
            return;
        // Marks are kept in the records (MarkF): a list whose table has none cannot keep them.
        if (!mDbAdo->TableColumns(TableName).contains(QStringLiteral("MarkF"), Qt::CaseInsensitive)) {
            MsgBox(QStringLiteral("当前列表的记录不能设置书签。"), MsgService::OKOnly, MsgService::Information);
            return;
        }
        GridMarkSelRows(grdPage, *mDbAdo, TableName);
        return;
    case 1068:
        if (mDbAdo)
            GridClearMarks(grdPage, *mDbAdo, TableName);
        return;
    case 1066: GridGotoMarkedRow(grdPage, 1); return;
    case 1067: GridGotoMarkedRow(grdPage, 2); return;
    case 65532:
        if (m_ui)
            m_ui->FocusSearchValue();
        return;
    case 1144: ProcAdvSearch(); return;
    case 1216:
        // The navigation tree is rebuilt before the list is loaded; the empty condition passes no
        // search on to the load.
        LoadNavigate();
        LoadRecordList(DocSqlCond(), 0);
        return;
    case 1152: ShowDuplicateRows(QStringLiteral("Code")); return;
    case 0:
    case 1146: ShowDuplicateRows(QStringLiteral("Name")); return;
    case 1147:
    case 1153: {
        const QString kind = id == 1147 ? QStringLiteral("mobile") : QStringLiteral("company");
        // The meaning is turned into a real column of this list's table first, so that a table
        // without such a column gets a message instead of a search. For 1147 the kind is "mobile",
        // for 1153 "company".
        const QString column = DuplicateColumn(kind);
        if (column.isEmpty())
            MsgBox(QStringLiteral("当前列表没有") + (id == 1147 ? QStringLiteral("手机") : QStringLiteral("公司"))
                       + QStringLiteral("字段，不能查找相同的记录。"),
                   MsgService::OKOnly, MsgService::Information);
        else
            ShowDuplicateRows(column);
        return;
    }
    case 1148: ShowDuplicateRows(QStringLiteral("Email")); return;
    // These three search the view when one is configured and the table otherwise: with an empty
    // ViewName, TableName is used.
    case 9: FindDupRecords(QStringLiteral("Code"), grdPage, ViewName.isEmpty() ? TableName : ViewName); return;
    case 11: FindDupRecords(QStringLiteral("BarCode"), grdPage, ViewName.isEmpty() ? TableName : ViewName); return;
    case 10: FindDupRecords(QStringLiteral("Name"), grdPage, ViewName.isEmpty() ? TableName : ViewName); return;
    case 1156:
        if (const auto &f = gDocServices().ShowRemindNow)
            f(QStringLiteral("TipList"), SoftID);
        else
            notAvailable(id, QStringLiteral("提醒显示"));
        return;
    case 1035:
    case 1036:
        // The last argument sets the level: 0 for 1035, which the group toolbar sends for
        // "groupadd", and 1 for 1036, sent for "groupaddchild".
        if (mDbAdo)
            IndexAdd(treeGroup, *mDbAdo, id == 1035 ? 0 : 1);
        return;
    case 1038:
        if (mDbAdo)
            IndexReName(treeGroup, *mDbAdo, QString());
        return;
    case 1041:
    case 1042:
        if (mDbAdo)
            IndexMove(treeGroup, *mDbAdo, id == 1041 ? 0 : 1);
        return;
    case 1039: ExpandNode(treeGroup); return;
    case 1040: ColapseNode(treeGroup); return;
    case 1037:
        // Checked before DeleteGroup is called. This refusal is a complete text, so it goes
        // through refuse, without operator name and hint.
        if (!isAdministrator()) {
            refuse(AdminOnlyText());
            return;
        }
        DeleteGroup();
        return;
    case 1034: {
        if (refuseUser(!isAdministrator(), QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！")))
            return;
        dlgPerm dlg(MainWindow::DialogParent());
        // The group has to be set before exec, which blocks until the dialog is closed.
        dlg.SetGroupSet(TableGroup);
        dlg.exec();
        return;
    }
    case 13:
        // A current row among the fixed header rows holds no record, so nothing is opened then.
        if (grdPage.Row() >= grdPage.FixedRows()) {
            AttachedFile f;
            f.FilePath = cell(grdPage.Row(), QStringLiteral("FilePath"));
            f.RelPath = cell(grdPage.Row(), QStringLiteral("RelPath"));
            // Val reads a leading number as in VB, so an empty ID cell gives 0.
            f.ID = int(Val(cell(grdPage.Row(), QStringLiteral("ID"))));
            OpenAttachFileEx(f, TableName, mDbAdo);
        }
        return;
    case 1158:
        // Any state other than 1 becomes 1, and 1 becomes 0. The host is told afterwards because
        // it stores and applies the new value.
        mlngElcState = mlngElcState == 1 ? 0 : 1;
        if (m_ui)
            m_ui->PropPaneStateChanged();
        return;
    case 1142:
        // A non-zero number in the grid's Tag takes precedence over the window's grid type: Tag
        // "3008" opens the settings for 3008, an empty Tag those for GridType.
        if (m_ui)
            m_ui->ShowGridSet(grdPage, int(Val(grdPage.Tag())) != 0 ? int(Val(grdPage.Tag())) : GridType, 0, false);
        return;
    case 1155:
        // Here the Tag is ignored and showSqlNo is 1; the toolbar's "searchorder" arrives here
        // too.
        if (m_ui)
            m_ui->ShowGridSet(grdPage, GridType, 1, false);
        return;
    case 1075:
    case 1094:
        // For this window name three rights must all be granted: operation 7 on 1073 and on the
        // window's id, and operation 1 on 1249. Other windows need only operation 7 on their own
        // id.
        if (m_windowName == QLatin1String("dlgCustomer")) {
            if (refuseUser(denied(1073, 7) || denied(mlngMsgID, 7) || denied(1249, 1),
                           QStringLiteral("需要有操作员管理权限,才能导出数据！")))
                return;
        } else if (refuseUser(denied(mlngMsgID, 7),
                              QStringLiteral("需要有") + Caption + QStringLiteral("操作【打印】权限,才能导出数据！"))) {
            return;
        }
        ExportGrid(owner, grdPage, Caption);
        return;
    case 2:
        if (ExportRefused(mlngMsgID))
            return;
        if (const auto &f = gDocServices().ExportFields)
            f(owner, grdPage, Caption);
        else
            notAvailable(id, QStringLiteral("导出选定字段"));
        return;
    case 1076:
        // Stores the fallback id as the batch edit does, so the check below never runs with 0.
        if (mlngMsgID == 0)
            mlngMsgID = 1133;
        if (refuseUser(denied(mlngMsgID, 6), QStringLiteral("需要有") + Caption + QStringLiteral("操作【执行】权限,才能批量导入数据！")))
            return;
    {
        TableImportRequest r;
        r.window = owner;
        r.groupId = mCurGroupIndex;
        r.gridType = GridType;
        r.tableGroup = TableGroup;
        r.table = TableName;
        r.caption = Caption;
        // The window may be closed before the import runs: the list is reloaded only while it lives.
        QPointer<QWidget> alive(owner);
        // A null alive means a closed window only if there was an owner to begin with. hadOwner
        // records that, so that without a UI host, as in a test, the list is still reloaded after
        // the import.
        r.imported = [this, alive, hadOwner = owner != nullptr] {
            if (!hadOwner || alive)
                LoadRecordList(DocSqlCond(), 0);
        };
        ImportTableRows(r);
        return;
    }
    case 57607:
        // The main window's 打印 prints the list as the window's own 打印 button does.
        TopToolbar(QStringLiteral("printpreview"));
        return;
    // 1077 (the report window) and 1031 (the operation log) are the main window's own
    // commands: it opens them before it offers the id here.
    case 1080: SendEmail(0); return;
    case 1149: SendEmail(1); return;
    case 1901: notAvailable(id, QStringLiteral("发送通知信息")); return;
    case 20031: SetCardLost(true); return;
    case 20032: SetCardLost(false); return;
    case 20033: {
        RecordFormRequest r;
        r.operType = 3;
        r.groupId = mCurGroupIndex;
        r.grid = &grdPage;
        r.gridType = 3008;
        r.table = TableName;
        // The details are added only when a record set is loaded. They are read with the list's
        // own GridType, while the form itself opens with 3008.
        if (mAdoRs)
            r.objDetail = GetTextFromRs(GridType, *mAdoRs, 0);
        r.tableGroup = TableGroup;
        ObjectAddEdit(r);
        return;
    }
    case 1123: EditNavigate(); return;
    case 1:
        SetCrmSecretFields();
        return;
    case 1140:
    case 1143:
    case 1533:
        return;
    default:
        break;
    }
    // The property pane's own commands; one it does not carry out yet says so.
    static const QSet<int> paneCommands = {1124, 1125, 1126, 14, 1044, 1131, 1129, 1052, 1150, 1127, 1151, -3, 7};
    // The pane is offered every id the switch did not take. If it declines, or there is no UI
    // host, only the ids in the set are reported; any other id is dropped silently.
    const bool done = m_ui && m_ui->PropCommand(id);
    if (!done && paneCommands.contains(id))
        notAvailable(id, QString());
}

// Keys are compared in lower case, and an unknown key does nothing. Keys that forward to WinCmdMsg
// get their rights checks there, so those checks are not repeated here.
void DocWindow::TopToolbar(const QString &keyIn)
{
    const QString key = keyIn.toLower();
    if (key == QLatin1String("add"))
        ObjectAddDelEx(2, 0);
    else if (key == QLatin1String("addlike") || key == QLatin1String("addsame"))
        ObjectAddDelEx(8, 0);
    else if (key == QLatin1String("edit"))
        ObjectAddDelEx(3, 0);
    else if (key == QLatin1String("delete")) {
        // The same double check as for id 1137: the right on 1133, and on the window's own id when
        // it has one.
        if (DeleteRefused(1133) || (mlngMsgID != 0 && DeleteRefused(mlngMsgID)))
            return;
        ObjectDel(GridType, grdPage, TableName, true, m_ui ? m_ui->PropTabs() : QList<PropTab>(), QString());
    } else if (key == QLatin1String("delnull"))
        ObjectDelNull(grdPage, TableName, QStringLiteral("Name"));
    else if (key == QLatin1String("excel") || key == QLatin1String("export")) {
        if (ExportRefused(mlngMsgID))
            return;
        // The window name is tested first, so the extra rights are looked up only for that window;
        // others need just the export check above.
        if (refuseUser(m_windowName == QLatin1String("dlgCustomer") && (denied(mlngMsgID, 7) || denied(1073, 7) || denied(1249, 1)),
                       QStringLiteral("需要有操作员管理权限,才能导出数据！")))
            return;
        ExportGrid(m_ui ? m_ui->Owner() : nullptr, grdPage, Caption);
    } else if (key == QLatin1String("import"))
        WinCmdMsg(1076);
    else if (QStringList{QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("pre"), QStringLiteral("next"),
                         QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("up"), QStringLiteral("down")}
                 .contains(key)) {
        // The move keys are passed on as they are, and are skipped while there is no global
        // connection.
        if (gDbAdo)
            GridGotoPos(grdPage, key, *gDbAdo, TableName);
    } else if (key == QLatin1String("searchorder"))
        WinCmdMsg(1155);
    else if (key == QLatin1String("recode"))
        WinCmdMsg(1159);
    else if (key == QLatin1String("printpreview")) {
        // An id of 0 is checked as 1133 for this call only; unlike the import, nothing is stored
        // in mlngMsgID.
        if (!PrintRefused(mlngMsgID != 0 ? mlngMsgID : 1133))
            ReportOpenResult(OpenWith(gOpeners().reports.ReportById, -1, false), 1077, QStringLiteral("打印"), m_windowName);
    } else if (key == QLatin1String("design")) {
        FormDesignerRequest r;
        r.id = GridType;
        r.softId = SoftID;
        r.dftRptTable = QStringLiteral("DBTblDftRpt");
        ReportOpenResult(OpenWith(gOpeners().config.FormDesigner, r), 0, QStringLiteral("设计"), m_windowName);
    } else if (key == QLatin1String("find"))
        RunSearch();
    else if (key == QLatin1String("advsql"))
        ProcAdvSearch();
    else if (key == QLatin1String("exit")) {
        if (m_ui)
            m_ui->CloseWindow();
    } else if (key == QLatin1String("findprojio")) {
        // The project named in the value box, and a project a picker hands back later.
        mstrPickField = QStringLiteral("projname");
        TopToolbarMenu(key);
    }
}

// Text handed back by a picker arrives here. It is used only while the pick field is "projname",
// which the "findprojio" key sets; otherwise it is ignored.
void DocWindow::SetControlText(const QString &text)
{
    if (mstrPickField.toLower() == QLatin1String("projname"))
        showProjectEquipment(text);
}

// Reached both from the search panel and from a picker. The project's equipment ids become a
// condition on the ID column, and the list is loaded with it in place of the current search.
void DocWindow::showProjectEquipment(const QString &project)
{
    DocSqlCond c;
    c.text = IdListCond(QStringLiteral("ID"), GetProjEquipIDs(project));
    LoadRecordList(c, 0);
}

void DocWindow::TopToolbarMenu(const QString &keyIn)
{
    const QString key = keyIn.toLower();
    QWidget *owner = m_ui ? m_ui->Owner() : nullptr;
    if (key == QLatin1String("exportfield") || key == QLatin1String("export")) {
        // One check covers both exports: "export" writes the grid itself, "exportfield" goes to
        // the service for chosen fields.
        if (ExportRefused(mlngMsgID))
            return;
        if (key == QLatin1String("export"))
            ExportGrid(owner, grdPage, Caption);
        else if (const auto &f = gDocServices().ExportFields)
            f(owner, grdPage, Caption);
        else
            notAvailable(2, QStringLiteral("导出选定字段"));
    } else if (key == QLatin1String("advsql")) {
        ProcAdvSearch();
    } else if (key == QLatin1String("findprojio")) {
        // The project comes from the search panel's list text, not from the picker.
        showProjectEquipment(mSearch.listText);
    } else if (key == QLatin1String("impgroup") || key == QLatin1String("imptable")) {
        // Two hurdles in order: operation 7 on the window's id, skipped when it has none, and then
        // administrator rights, which are always required.
        if (mlngMsgID != 0 && CheckPermDenied(mlngMsgID, 7))
            return;
        if (refuseUser(!isAdministrator(), QStringLiteral("没有对该操作的权限，只有高级管理员才有此权限！")))
            return;
        if (const auto &f = gDocServices().ImportTable)
            f(owner, key == QLatin1String("impgroup") ? TableGroup : QString(), TableName, GetTablePropList());
        else
            notAvailable(0, QStringLiteral("导入数据"));
    }
}

// Only translates keys into command ids, so the connection and administrator checks in WinCmdMsg
// hold for the toolbar as well as for the menu. An unknown key does nothing.
void DocWindow::GroupToolbar(const QString &keyIn)
{
    const QString key = keyIn.toLower();
    if (key == QLatin1String("groupadd"))
        WinCmdMsg(1035);
    else if (key == QLatin1String("groupaddchild"))
        WinCmdMsg(1036);
    else if (key == QLatin1String("groupedit"))
        WinCmdMsg(1038);
    else if (key == QLatin1String("groupdel"))
        WinCmdMsg(1037);
}

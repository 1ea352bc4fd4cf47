/*
 * Drives a module window: its record list, group tree and navigation tree. The constructor
 * connects grid and tree signals to handlers, Init or InitEx then reads the module's definition,
 * and FormLoad relies on it to set up the grids, search fields and trees and to load the first
 * list. A click on a group or navigation node ends in LoadRecordList with a DocSqlCond. The trees
 * share mCurGroupIndex and mstrNodeIndexs, the selected group and its descendants' ids, and
 * FormUnload stores the group and the display settings for the next opening.
 */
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

DocWindow::DocWindow(const QString &windowName, QObject *parent) : QObject(parent), m_windowName(windowName)
{
    setObjectName(windowName);
    OpenUrl = [](const QString &url) {
        // The mail goes out through the desktop's mail program; without one the user is told.
        if (!QDesktopServices::openUrl(QUrl(url)))
            MsgBox(QStringLiteral("没有找到发送Email的邮件程序，请先在系统中设置默认的邮件程序。"), MsgService::OKOnly,
                   MsgService::Exclamation);
    };
    // The grid never starts an edit of its own: only a retype (Backspace, Delete) of a cell
    // the layout lets the user change opens an editor, and its text is written at once.
    connect(&grdPage, &FlexGrid::BeforeEdit, this,
            [this](int, int col, bool &cancel) { cancel = !(m_retype && CellEditable(col)); });
    connect(&grdPage, &FlexGrid::ValidateEdit, this, &DocWindow::ValidateCellEdit);
    // Closing the drop-down finishes the edit, so a picked entry needs no further Enter.
    connect(&grdPage, &FlexGrid::ComboCloseUp, this, [](int, int, bool &finish) { finish = true; });
    // The editor stays over its cell: no column or row is resized under it.
    connect(&grdPage, &FlexGrid::BeforeUserResize, this, [this](int, int, bool &cancel) {
        if (grdPage.IsEditing())
            cancel = true;
    });
    connect(&grdPage, &FlexGrid::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { RowChanged(oldRow, newRow); });
    connect(&grdPage, &FlexGrid::DblClick, this, &DocWindow::DblClick);
    connect(&grdPage, &FlexGrid::KeyDown, this, [this](int &key, int shift) {
        // In a picker Enter takes the current row, as a double-click does.
        if (key == 13 && shift == 0 && mfrmParent) {
            // Setting key to 0 swallows the Enter, and the return keeps it from the retype and the
            // shared key handling below.
            key = 0;
            ProcPickRow();
            return;
        }
        // The retype sees the key before the shared grid handling does.
        StartCellRetype(key, shift);
        grdPage_KeyDownEx(grdPage, key, shift);
    });
    // Outside a picker Enter acts on release, in the way the KeyEnter setting says (0 when unset).
    // In a picker the press has already taken the row, so its release is ignored.
    connect(&grdPage, &FlexGrid::KeyUp, this, [this](int &key, int) {
        if (key == 13 && !mfrmParent)
            GridKeyEnter(grdPage, int(Val(ReadSetting(QStringLiteral("KeyEnter"), 0).toString())));
    });
    // The right button opens the picker menu (5) or the list menu (1). Any other button in column
    // 0 marks the selected rows, which needs an open database.
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(mfrmParent ? 5 : 1);
        else if (grdPage.MouseCol() == 0 && mDbAdo)
            GridMarkSelRows(grdPage, *mDbAdo, TableName);
    });
    // Both grids are set up from the same GridType, so a column has the same index in each and the
    // sums stay under their columns. The range check leaves out column 0 and any index the sum
    // grid does not have.
    connect(&grdPage, &FlexGrid::AfterUserResize, this, [this](int, int col) {
        if (col >= 1 && col < grdSum.Cols())
            grdSum.SetColWidth(col, grdPage.ColWidth(col));
    });
    // The sum row scrolled sideways takes the list with it.
    connect(&grdSum, &FlexGrid::AfterScroll, this, [this](int, int, int, int newLeftCol) { grdPage.SetLeftCol(newLeftCol); });
    // m_dragFromList marks the drag as coming from this list; the group tree refuses a drop
    // without it.
    connect(&grdPage, &FlexGrid::OLEStartDrag, this, [this](QMimeData *, int &effects) {
        m_dragFromList = true;
        effects = TreeCtl::deMove;
    });
    connect(&treeGroup, &TreeCtl::Expand, this, &DocWindow::GroupNodeExpand);
    connect(&treeGroup, &TreeCtl::NodeClick, this, &DocWindow::GroupNodeClick);
    connect(&treeGroup, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(&treeGroup, &TreeCtl::OLEDragOver, this,
            [this](const QMimeData *, int &effect, int, int, double x, double y, int state) {
                // A drag that leaves the tree or comes from elsewhere loses the highlight, so that
                // no stale node is left as the drop target.
                if (state == TreeCtl::dsLeave || !m_dragFromList) {
                    effect = TreeCtl::deNone;
                    treeGroup.SetDropHighlight(nullptr);
                    return;
                }
                IndexDragOver(treeGroup, x, y, effect);
            });
    // The highlighted node is the drop target, so it is read before the highlight is cleared. The
    // drag flag is reset before the early return, otherwise a drop beside the nodes would leave it
    // set for the next, foreign drag.
    connect(&treeGroup, &TreeCtl::OLEDragDrop, this, [this](const QMimeData *, int &effect, int, int, double, double) {
        const TreeNodePtr target = treeGroup.DropHighlight();
        treeGroup.SetDropHighlight(nullptr);
        effect = TreeCtl::deNone;
        const bool fromList = m_dragFromList;
        m_dragFromList = false;
        if (!target || !fromList)
            return;
        // The ids are gathered first because DropRecordsOnGroup reloads the list, after which the
        // selected row numbers no longer hold. Fixed rows are headings and carry no record.
        QList<int> ids;
        for (int i = 0; i < grdPage.SelectedRows(); ++i)
            if (const int r = grdPage.SelectedRow(i); r >= grdPage.FixedRows())
                ids << int(Val(cell(r, QStringLiteral("ID"))));
        DropRecordsOnGroup(GetNodeKeyID(target->Key()), ids);
    });
    connect(&treeNavigate, &TreeCtl::Expand, this, &DocWindow::NavNodeExpand);
    connect(&treeNavigate, &TreeCtl::NodeClick, this, &DocWindow::NavNodeClick);
    connect(&treeNavigate, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(8);
    });
}

DocWindow::~DocWindow() = default;

// ---------------------------------------------------------------------------------------
// Configuration

void DocWindow::Init(int lType, QObject *frmP)
{
    SoftID = lType;
    mfrmParent.Reset(frmP);
    // A picker starts with a grid type derived from the module, 15 for module 5. It lasts only if
    // no definition row is found, since the row's own GridType replaces it below.
    if (frmP)
        GridType = lType + 10;
    // Module 0 has no definition to look up; the display flags set at the end of this method keep
    // their values.
    if (SoftID == 0)
        return;
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordsetParams(QStringLiteral("select *  From SoftParm where SoftID= ?"), {lType})
                             : RecordsetPtr();
    if (rs && !rs->Eof()) {
        Caption = text(rs, "Caption");
        TableGroup = text(rs, "TableGroup");
        TableName = text(rs, "TableName");
        ViewName = text(rs, "ViewName");
        ParentKey = text(rs, "ParentKey");
        GridType = number(rs, "GridType");
        StrIndex = text(rs, "StrIndex");
        StrNavIndex = text(rs, "StrNavIndex");
        // The records of a grouped list keep their group in GroupID unless the row says
        // otherwise.
        if (ParentKey.isEmpty() && !TableGroup.isEmpty())
            ParentKey = QStringLiteral("GroupID");
    } else if (gDbSys) {
        // Tells a module without a row (rs valid but at its end) from a failed query, where rs is
        // null and the database's own error is logged.
        WriteErrLog(this, QStringLiteral("Init"), QString::number(lType), rs ? QStringLiteral("没有模块定义") : gDbSys->LastError());
    }
    // Set even when no definition was found, so the window opens with the same display state
    // either way.
    TabPropInfo = QStringLiteral("TabPropInfo");
    mbShowNav = true;
    mbShowProp = true;
    mstrSqlCont.clear();
    mlngHideToolBarTop = 0;
}

// Like Init, but reads the definition by ID from a table the caller names, TypeList by default. It
// leaves mbShowNav false, which makes FormLoad skip both trees and load the list directly. A
// missing row is not logged and leaves the fields as they were.
void DocWindow::InitEx(int lType, const QString &strTable, QObject *frmP)
{
    SoftID = lType;
    mfrmParent.Reset(frmP);
    if (frmP)
        GridType = lType + 10;
    if (SoftID == 0)
        return;
    // The name becomes part of the SQL text and cannot be bound like the id, so it has to pass the
    // check. If it fails, no query is run.
    const QString table = SqlCheckedName(strTable.isEmpty() ? QStringLiteral("TypeList") : strTable);
    RecordsetPtr rs = gDbSys && !table.isEmpty()
                          ? gDbSys->OpenRecordsetParams(QStringLiteral("select *  From ") + table + QStringLiteral(" where ID= ?"),
                                                        {lType})
                          : RecordsetPtr();
    if (rs && !rs->Eof()) {
        Caption = text(rs, "Name");
        TableGroup = text(rs, "TableGroup");
        // DBTblList names its columns differently: the group key is TGField, the view TableView,
        // and Caption replaces the Name read above.
        if (table.compare(QLatin1String("DBTblList"), Qt::CaseInsensitive) == 0) {
            Caption = text(rs, "Caption");
            ParentKey = text(rs, "TGField");
            // The table name may be in tblName or TableName, so the recordset is asked which
            // column it has.
            TableName = rs->HasField(QStringLiteral("tblName")) ? text(rs, "tblName") : text(rs, "TableName");
            ViewName = text(rs, "TableView");
        } else {
            ParentKey = text(rs, "ParentKey");
            TableName = text(rs, "TableName");
            ViewName = text(rs, "ViewName");
        }
        GridType = number(rs, "GridType");
        GridTypeG = number(rs, "GridTypeG");
    }
    TabPropInfo = QStringLiteral("TabPropInfo");
    mbShowNav = false;
    mbShowProp = true;
    mstrSqlCont.clear();
    mlngHideToolBarTop = 0;
}

QString DocWindow::GetTablePropList() const
{
    QStringList names;
    // Without a user interface attached there are no tabs, and the result is an empty string.
    if (m_ui)
        for (const PropTab &t : m_ui->PropTabs())
            names << t.TableName;
    return names.join(QLatin1Char('|'));
}

// Puts the window's name in front, so that each window keeps its own value of a setting.
QString DocWindow::settingName(const QString &name) const { return m_windowName + name; }

// ---------------------------------------------------------------------------------------
// Opening and closing

void DocWindow::FormLoad()
{
    // False until the last line of this method, for as long as the window is being set up.
    mbLoaded = false;
    // A borrowed pointer: gDbAdo stays the owner and must outlive its use here. It may be null,
    // which is why the later steps test it.
    mDbAdo = gDbAdo.get();
    mlngShowSum = int(Val(ReadSetting(settingName(QStringLiteral("chkShowSum")), 0).toString()));
    mlngShowPropSum = int(Val(ReadSetting(settingName(QStringLiteral("chkShowPropSum")), 0).toString()));
    mlngSqlUnion = int(Val(ReadSetting(settingName(QStringLiteral("chkSqlUnion")), 0).toString()));
    mlngShowTree = int(Val(ReadSetting(settingName(QStringLiteral("chkShowTree")), 0).toString()));
    // This key holds the module id as well, so one window name can serve several modules: module 5
    // uses the window name followed by "5chkShowSelGroup". FormUnload has to build the same key.
    mlngShowSelGroup = int(Val(
        ReadSetting(settingName(QString::number(SoftID) + QStringLiteral("chkShowSelGroup")), 0).toString()));
    // A message id set before loading is kept; 1133 is only the default.
    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    grdPage.SetName(QStringLiteral("grdPage"));
    grdSum.SetName(QStringLiteral("grdSum"));
    InitGridByType(grdPage, GridType, true, mlngMsgID);
    InitGridByType(grdSum, GridType, false, mlngMsgID);
    // Editing stays allowed at the grid so that the row commands work on it; every edit
    // request but a retype of an editable cell is refused (BeforeEdit).
    m_editCols = gDbSys ? DocEditableColumns(*gDbSys, GridType) : QSet<QString>();
    m_tableCols.clear();
    grdPage.SetEditable(FlexGrid::edKbdMouse);
    grdPage.SetSelectionMode(FlexGrid::smListBox);
    // Selected rows can be dragged onto a group of the group tree.
    grdPage.SetOLEDragMode(1);
    treeGroup.SetOLEDropMode(1);
    // The outline needs a Code column to draw its tree in; without one the list stays flat.
    if (mlngShowTree == 1) {
        const int code = grdPage.ColIndex(QStringLiteral("Code"));
        if (code >= 0) {
            grdPage.SetOutlineCol(code);
            grdPage.SetOutlineBar(4);
        }
    }
    mlngPicGridType = 1002;
    InitGridComboList(grdPage, GridType, false);

    // The search fields: the searchable columns of the grid type.
    m_searchCols.clear();
    if (const clsGridDispPtr page = gGridDispCol.Page(GridType)) {
        for (const clsGridColPtr &c : *page)
            if (c && c->SQLFlag == 1)
                m_searchCols.append({c->Key, c->Caption, c->DataType});
    }
    m_fieldIndex = m_searchCols.isEmpty() ? -1 : 0;
    // The key has no window name in it, so windows with the same grid type share the last chosen
    // field. The stored number is a position in m_searchCols and is range-checked, because the
    // searchable columns may have become fewer since it was saved.
    const int stored = int(Val(ReadSetting(QStringLiteral("cmbField") + QString::number(GridType), 0).toString()));
    if (stored >= 0 && stored < m_searchCols.size())
        m_fieldIndex = stored;
    // The date search starts out covering the last 365 days up to today.
    mSearch.start = Clock::Now().date().addDays(-365);
    mSearch.end = Clock::Now().date();
    if (m_fieldIndex >= 0)
        ChooseSearchField(m_fieldIndex);

    if (!TableGroup.isEmpty())
        InitUserRolePerm(GetGroupPermRole(TableGroup), gUserID);

    if (mbShowNav && mDbAdo) {
        treeGroup.SetTag(TableGroup);
        bool showCode = false;
        ClearTree(treeGroup);
        LoadIndex(treeGroup, *mDbAdo, TreeNodePtr(), 0, showCode);
        ExpandNode(treeGroup);
        mCurGroupIndex =
            int(Val(ReadSetting(settingName(QStringLiteral("CurGroupIndex") + QString::number(GridType)), 2).toString()));
        // Group nodes are keyed by id plus "K", so a remembered group 7 is looked up as "7K". Null
        // when that group is not in the tree.
        const TreeNodePtr node = treeGroup.Nodes().Find(QString::number(mCurGroupIndex) + QLatin1Char('K'));
        const TreeNodePtr root = groupRoot();
        if (node) {
            treeGroup.SetSelectedItem(node);
            // GroupNodeClick ignores a click on the current group, and mCurGroupIndex already
            // holds this very id. Setting -1 makes the click count and load the list.
            mCurGroupIndex = -1;
            if (!root || node->Text() != root->Text())
                GroupNodeClick(node);
            else {
                // The remembered node is the root, which stands for all records; that whole list
                // is loaded at opening only when mlngLoadAll is 1.
                mCurGroupIndex = 0;
                if (mlngLoadAll == 1)
                    LoadRecordList(DocSqlCond(), 0);
            }
        } else if (mlngLoadAll == 1 || !root) {
            // Without any group to pick (a module whose records have no groups yet) the
            // whole list shows, as it would under the root.
            LoadRecordList(DocSqlCond(), 0);
        }
        LoadNavigate();
    } else {
        // No group tree here, so no group may restrict the list. With an extra condition the load
        // passes 0, like the other loads; without one it passes 15.
        mstrNodeIndexs.clear();
        if (!mstrSqlCont.isEmpty())
            LoadRecordList(DocSqlCond(), 0);
        else
            LoadRecordList(DocSqlCond(), 15);
    }
    mbLoaded = true;
}

void DocWindow::FormUnload()
{
    SaveGridColWidth(&grdPage, GridType);
    if (m_fieldIndex >= 0)
        WriteSetting(QStringLiteral("cmbField") + QString::number(GridType), m_fieldIndex);
    // Read back by FormLoad to select the same group again, so both must build the same key from
    // window name and grid type.
    WriteSetting(settingName(QStringLiteral("CurGroupIndex") + QString::number(GridType)), mCurGroupIndex);
    WriteSetting(settingName(QStringLiteral("chkShowSum")), mlngShowSum);
    WriteSetting(settingName(QString::number(SoftID) + QStringLiteral("chkShowSelGroup")), mlngShowSelGroup);
    WriteSetting(settingName(QStringLiteral("chkSqlUnion")), mlngSqlUnion);
}

// ---------------------------------------------------------------------------------------
// Trees

void DocWindow::LoadNavigate()
{
    if (StrNavIndex.trimmed().isEmpty() || !mDbAdo)
        return;
    const QString ids = CleanIdList(StrNavIndex);
    RecordsetPtr rs = mDbAdo->OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where ") + IdListCond(QStringLiteral("ID"), ids)
                                            + QStringLiteral("  Order By ParentID, OrderNo"));
    // The tree is cleared only after the query has worked, so a failure leaves the old nodes
    // standing.
    if (!rs) {
        WriteErrLog(this, QStringLiteral("LoadNavigate"), QString(), mDbAdo->LastError());
        return;
    }
    ClearTree(treeNavigate);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString id = rs->Value(QStringLiteral("ID")).toString();
        // The "K" at the end of the key is what NavNodeCond recognises as a kind node, whose click
        // lists everything.
        const TreeNodePtr kind = treeNavigate.Nodes().Add(TreeRef(), TreeNodes::tvwLast, id + QLatin1Char('K'),
                                                          rs->Value(QStringLiteral("Name")).toString(), 1);
        if (!kind)
            continue;
        const QString source = rs->HasField(QStringLiteral("tblName")) ? rs->Value(QStringLiteral("tblName")).toString() : QString();
        // A kind without a source table takes its values from the dictionary table Pub_TypeDetail.
        if (source.isEmpty()) {
            LoadIndexChild(treeNavigate, *mDbAdo, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), kind, false);
        } else {
            // A source is run only if it is one of the two fixed texts or a plain table name that
            // passes the check. For anything else sql stays empty and the kind node gets no
            // children here.
            QString sql;
            if (source == QLatin1String("HTB Where SBIOType<>1")) {
                sql = QStringLiteral("Select * from HTB Where SBIOType<>1");
                // Limits the offered HTB values to the groups the permission filter allows; an
                // empty filter adds nothing.
                const QString perm = GetPermInFilter(QStringLiteral("HTB"), QStringLiteral("GroupID"), 82);
                if (!perm.isEmpty())
                    sql += QStringLiteral(" and (") + perm + QStringLiteral(")");
            } else if (source == QLatin1String("Equip_TypeX")) {
                sql = QStringLiteral("Select * from Equip_TypeX Where Data<>1");
            } else if (!SqlCheckedName(source).isEmpty()) {
                sql = QStringLiteral("Select * from ") + source;
            }
            if (!sql.isEmpty())
                LoadIndexChild(treeNavigate, *mDbAdo, sql, QStringLiteral("ObjID"), kind, false);
        }
        // The tag is the column that the values below this node are compared with: NavNodeCond
        // reads it as parentTag. With the tag Department, a value node "Sales" gives "Department
        // =?" bound to "Sales".
        kind->SetTag(rs->Value(QStringLiteral("Code")).toString());
    }
    ExpandNode(treeNavigate);
}

void DocWindow::EditNavigate()
{
    const auto &choose = gDocServices().ChooseNavKinds;
    if (!choose) {
        notAvailable(1123, QStringLiteral("导航显示设置"));
        return;
    }
    QString chosen;
    if (!choose(m_ui ? m_ui->Owner() : nullptr, StrNavIndex, chosen))
        return;
    // Cleaned before it is stored, so SoftParm holds only whole numbers joined by commas.
    StrNavIndex = CleanIdList(chosen);
    // A failed save is logged but not undone: this window goes on with the new choice, while the
    // stored one stays as it was.
    if (gDbSys && !gDbSys->ExecuteSqlParams(QStringLiteral("Update SoftParm Set StrNavIndex=?  Where SoftID=?"),
                                            {StrNavIndex, SoftID}))
        WriteErrLog(this, QStringLiteral("EditNavigate"), QString(), gDbSys->LastError());
    LoadNavigate();
}

void DocWindow::NavNodeExpand(const TreeNodePtr &node)
{
    if (!node || !mDbAdo)
        return;
    // Value nodes are loaded on first expansion. A dummy first child means they are still
    // outstanding; a real one means there is nothing to fetch.
    const TreeNodePtr first = node->Child();
    if (first && first->Key() == GetDummyNodeKey(node->Key()))
        LoadIndexChild(treeNavigate, *mDbAdo, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), node, false);
}

void DocWindow::NavNodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const TreeNodePtr parent = node->Parent();
    // A top-level node has no parent and passes an empty tag, which does no harm for kind nodes
    // because they do not use it. The selected group's ids narrow the result only when
    // mlngSqlUnion is 1.
    const DocSqlCond c = NavNodeCond(node->Key(), node->Text(), parent ? parent->Tag().toString() : QString(), TableName,
                                     mlngSqlUnion == 1, ParentKey, mstrNodeIndexs);
    LoadRecordList(c, 0);
}

void DocWindow::GroupNodeExpand(const TreeNodePtr &node)
{
    if (!node || !mDbAdo)
        return;
    bool showCode = false;
    // Passing the node loads the level beneath it; FormLoad passes a null node to get the top
    // level.
    LoadIndex(treeGroup, *mDbAdo, node, 0, showCode);
}

TreeNodePtr DocWindow::groupRoot() const
{
    // The tree's first top-level node stands for all records ("0K" or the group table's
    // top row).
    if (treeGroup.Nodes().Count() == 0)
        return {};
    // Items count from 1. The first item need not be a top-level node, so a node with a parent is
    // followed up to its root.
    const TreeNodePtr first = treeGroup.Nodes().Item(TreeRef(1));
    return first ? (first->Parent() ? first->Root() : first) : TreeNodePtr();
}

void DocWindow::GroupNodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const int id = GetNodeKeyID(node->Key());
    // A repeated click on the current group does not reload. Callers that need a reload set
    // mCurGroupIndex to -1 first.
    if (id == mCurGroupIndex)
        return;
    mCurGroupIndex = id;
    // Holds the group and its descendants, so the list includes records of subgroups. NavNodeClick
    // reuses these ids later.
    mstrNodeIndexs = CleanIdList(GetNodeChildIndexS(node));
    const TreeNodePtr root = groupRoot();
    // The root stands for all records; without ids BuildListQuery adds no group restriction.
    if (root && node->Text() == root->Text())
        mstrNodeIndexs.clear();
    LoadRecordList(DocSqlCond(), 0);
}

void DocWindow::DropRecordsOnGroup(int groupId, const QList<int> &recordIds)
{
    // Group ids are positive, so a drop on the "0K" root is ignored.
    if (!mDbAdo || groupId <= 0)
        return;
    const QString table = SqlCheckedName(TableName);
    if (table.isEmpty())
        return;
    const QString allowed = GetPermIDList(GetGroupPermRole(TableGroup), 0);
    bool permitted = allowed.isEmpty() || allowed == QLatin1String("all");
    // Compared as whole numbers, entry by entry: "3,17" allows group 17 but not group 7.
    for (const QString &s : allowed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        permitted = permitted || int(Val(s)) == groupId;
    if (!permitted)
        return;
    // Declared outside the block so that the message box below opens after the transaction's scope
    // has ended, not while it waits for the user.
    bool moved = false;
    {
        DbTransaction tx(*mDbAdo);
        bool ok = true;
        // The first failed update stops the rest, because ok short-circuits the call. Commit is
        // reached only when each update succeeded, so a partial move is never committed.
        for (int id : recordIds)
            ok = ok && mDbAdo->ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set GroupID = ? Where ID = ?"),
                                                {groupId, id});
        moved = ok && tx.Commit();
        // Logged while tx still exists, before its clean-up can touch the connection and its last
        // error.
        if (!moved)
            WriteErrLog(this, QStringLiteral("treeGroup_OLEDragDrop"), QString(), mDbAdo->LastError());
    }
    if (!moved)
        MsgBox(QStringLiteral("记录没有移动到该分组，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
    // Runs after a failed move too: the target group is selected and its list read afresh, so the
    // grid shows what the database really holds. The -1 forces this even when the group was
    // already the current one.
    if (const TreeNodePtr node = treeGroup.Nodes().Find(QString::number(groupId) + QLatin1Char('K'))) {
        treeGroup.SetSelectedItem(node);
        mCurGroupIndex = -1;
        GroupNodeClick(node);
    }
}

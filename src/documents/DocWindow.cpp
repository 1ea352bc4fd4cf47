#include "DocWindow.h"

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

namespace
{
const QString kHint = QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

QString text(const RecordsetPtr &rs, const char *field)
{
    return rs && rs->HasField(QLatin1String(field)) ? rs->Value(QLatin1String(field)).toString() : QString();
}

int number(const RecordsetPtr &rs, const char *field) { return int(Val(text(rs, field))); }

bool isAdministrator() { return !IsPermDenied(1073, 1) && !IsPermDenied(1249, 1); }
}  // namespace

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
            key = 0;
            ProcPickRow();
            return;
        }
        StartCellRetype(key, shift);
        grdPage_KeyDownEx(grdPage, key, shift);
    });
    connect(&grdPage, &FlexGrid::KeyUp, this, [this](int &key, int) {
        if (key == 13 && !mfrmParent)
            GridKeyEnter(grdPage, int(Val(ReadSetting(QStringLiteral("KeyEnter"), 0).toString())));
    });
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(mfrmParent ? 5 : 1);
        else if (grdPage.MouseCol() == 0 && mDbAdo)
            GridMarkSelRows(grdPage, *mDbAdo, TableName);
    });
    connect(&grdPage, &FlexGrid::AfterUserResize, this, [this](int, int col) {
        if (col >= 1 && col < grdSum.Cols())
            grdSum.SetColWidth(col, grdPage.ColWidth(col));
    });
    // The sum row scrolled sideways takes the list with it.
    connect(&grdSum, &FlexGrid::AfterScroll, this, [this](int, int, int, int newLeftCol) { grdPage.SetLeftCol(newLeftCol); });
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
                if (state == TreeCtl::dsLeave || !m_dragFromList) {
                    effect = TreeCtl::deNone;
                    treeGroup.SetDropHighlight(nullptr);
                    return;
                }
                IndexDragOver(treeGroup, x, y, effect);
            });
    connect(&treeGroup, &TreeCtl::OLEDragDrop, this, [this](const QMimeData *, int &effect, int, int, double, double) {
        const TreeNodePtr target = treeGroup.DropHighlight();
        treeGroup.SetDropHighlight(nullptr);
        effect = TreeCtl::deNone;
        const bool fromList = m_dragFromList;
        m_dragFromList = false;
        if (!target || !fromList)
            return;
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
    if (frmP)
        GridType = lType + 10;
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
        WriteErrLog(this, QStringLiteral("Init"), QString::number(lType), rs ? QStringLiteral("没有模块定义") : gDbSys->LastError());
    }
    TabPropInfo = QStringLiteral("TabPropInfo");
    mbShowNav = true;
    mbShowProp = true;
    mstrSqlCont.clear();
    mlngHideToolBarTop = 0;
}

void DocWindow::InitEx(int lType, const QString &strTable, QObject *frmP)
{
    SoftID = lType;
    mfrmParent.Reset(frmP);
    if (frmP)
        GridType = lType + 10;
    if (SoftID == 0)
        return;
    const QString table = SqlCheckedName(strTable.isEmpty() ? QStringLiteral("TypeList") : strTable);
    RecordsetPtr rs = gDbSys && !table.isEmpty()
                          ? gDbSys->OpenRecordsetParams(QStringLiteral("select *  From ") + table + QStringLiteral(" where ID= ?"),
                                                        {lType})
                          : RecordsetPtr();
    if (rs && !rs->Eof()) {
        Caption = text(rs, "Name");
        TableGroup = text(rs, "TableGroup");
        if (table.compare(QLatin1String("DBTblList"), Qt::CaseInsensitive) == 0) {
            Caption = text(rs, "Caption");
            ParentKey = text(rs, "TGField");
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
    if (m_ui)
        for (const PropTab &t : m_ui->PropTabs())
            names << t.TableName;
    return names.join(QLatin1Char('|'));
}

QString DocWindow::settingName(const QString &name) const { return m_windowName + name; }

// ---------------------------------------------------------------------------------------
// Opening and closing

void DocWindow::FormLoad()
{
    mbLoaded = false;
    mDbAdo = gDbAdo.get();
    mlngShowSum = int(Val(ReadSetting(settingName(QStringLiteral("chkShowSum")), 0).toString()));
    mlngShowPropSum = int(Val(ReadSetting(settingName(QStringLiteral("chkShowPropSum")), 0).toString()));
    mlngSqlUnion = int(Val(ReadSetting(settingName(QStringLiteral("chkSqlUnion")), 0).toString()));
    mlngShowTree = int(Val(ReadSetting(settingName(QStringLiteral("chkShowTree")), 0).toString()));
    mlngShowSelGroup = int(Val(
        ReadSetting(settingName(QString::number(SoftID) + QStringLiteral("chkShowSelGroup")), 0).toString()));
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
    const int stored = int(Val(ReadSetting(QStringLiteral("cmbField") + QString::number(GridType), 0).toString()));
    if (stored >= 0 && stored < m_searchCols.size())
        m_fieldIndex = stored;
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
        const TreeNodePtr node = treeGroup.Nodes().Find(QString::number(mCurGroupIndex) + QLatin1Char('K'));
        const TreeNodePtr root = groupRoot();
        if (node) {
            treeGroup.SetSelectedItem(node);
            mCurGroupIndex = -1;
            if (!root || node->Text() != root->Text())
                GroupNodeClick(node);
            else {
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
    WriteSetting(settingName(QStringLiteral("CurGroupIndex") + QString::number(GridType)), mCurGroupIndex);
    WriteSetting(settingName(QStringLiteral("chkShowSum")), mlngShowSum);
    WriteSetting(settingName(QString::number(SoftID) + QStringLiteral("chkShowSelGroup")), mlngShowSelGroup);
    WriteSetting(settingName(QStringLiteral("chkSqlUnion")), mlngSqlUnion);
}

// ---------------------------------------------------------------------------------------
// Record list

bool DocWindow::LoadRecordList(const DocSqlCond &cond, int count)
{
    if (!mDbAdo)
        mDbAdo = gDbAdo.get();
    if (!mDbAdo)
        return false;
    Progress::On(QStringLiteral("正在加载数据"));
    mlngCurID = -1;
    DocListSource src;
    src.TableName = TableName;
    src.ViewName = ViewName;
    src.ParentKey = ParentKey;
    src.NodeIndexs = mstrNodeIndexs;
    src.SqlCont = mstrSqlCont;
    src.ShowTree = mlngShowTree;
    src.Columns = listColumns();
    QString perm;
    static const QStringList permViews = {QStringLiteral("v_pub_customer"), QStringLiteral("v_equipment"),
                                          QStringLiteral("v_member"),       QStringLiteral("v_htb"),
                                          QStringLiteral("v_rs_employee"),  QStringLiteral("v_pub_cjb")};
    if (GridType == 6082)
        perm = GetBillManFilter(GridType, mlngMsgID);
    else if (permViews.contains(ViewName.toLower()))
        perm = GetPermInFilter(TableGroup, QStringLiteral("GroupID"), 0);
    const QString order = count > 0               ? QString()
                          : !mstrListOrder.isEmpty() ? mstrListOrder
                                                     : GetGridOrderSql(GridType, true);
    m_lastQuery = BuildListQuery(src, cond, count, perm, order);

    grdPage.SetRedraw(0);
    bool ok = true;
    if (mlngShowTree == 1) {
        grdPage.SetRows(grdPage.FixedRows());
        // An outline by ParentID: the statement's values are plain here (no typed text).
        LoadGridIndexEx(grdPage, *mDbAdo, m_lastQuery.sql,
                        QStringLiteral("Select * From ") + SqlCheckedName(TableName), QStringLiteral("ParentID"),
                        QStringLiteral("ID"), false);
    } else {
        RecordsetPtr rs = mDbAdo->OpenRecordsetParams(m_lastQuery.sql, m_lastQuery.params);
        if (!rs) {
            grdPage.SetRows(grdPage.FixedRows());
            WriteErrLog(this, QStringLiteral("LoadRecordList"), m_lastQuery.sql,
                        mDbAdo->LastError() + QStringLiteral("[数据库应该升级]"));
        } else {
            // The load writes over the rows of the previous list instead of freeing them first.
            LoadGridByRs(grdPage, *rs, true, 0, mlngShowTree != 0);
        }
    }
    if (mlngShowSum == 1)
        SetGridTotalRow(grdPage, grdSum);
    grdPage.SetRedraw(1);
    if (grdPage.Rows() > grdPage.FixedRows()) {
        const int old = grdPage.Row();
        grdPage.SetRow(grdPage.FixedRows());  // a move raises the row change itself
        grdPage.SetTopRow(grdPage.FixedRows());
        // The first row of a new list is a new record even where the row number stays.
        if (old == grdPage.FixedRows())
            RowChanged(-1, grdPage.FixedRows());
    } else if (m_ui) {
        m_ui->CurrentRecordChanged();
    }
    GridSetColor(grdPage, GridType);
    Progress::Off(QString());
    return ok;
}

QStringList DocWindow::listColumns()
{
    // The list reads the columns it shows (and the keys the window needs), not every column
    // of a wide table: what else a record holds is read by id when it becomes current.
    const QString source = ViewName.isEmpty() ? TableName : ViewName;
    if (m_sourceColumnsOf != source) {
        m_sourceColumnsOf = source;
        m_sourceColumns.clear();
        // An empty read of the source names its columns in one short round trip.
        const QString checked = SqlCheckedName(source);
        RecordsetPtr rs = mDbAdo && !checked.isEmpty()
                              ? mDbAdo->OpenRecordset(QStringLiteral("Select * From ") + checked + QStringLiteral(" Where 1=0"))
                              : RecordsetPtr();
        if (rs)
            for (const QString &c : rs->FieldNames())
                m_sourceColumns.insert(c.toLower(), c);
    }
    if (m_sourceColumns.isEmpty())
        return {};
    QStringList cols;
    const auto add = [&](const QString &key) {
        const QString real = m_sourceColumns.value(key.toLower());
        if (!real.isEmpty() && !cols.contains(real, Qt::CaseInsensitive))
            cols << real;
    };
    add(QStringLiteral("ID"));
    if (mlngShowTree != 0)
        add(QStringLiteral("ParentID"));
    for (int c = 0; c < grdPage.Cols(); ++c)
        if (const QString key = grdPage.ColKey(c); !key.isEmpty())
            add(key);
    // A grid whose keys name none of the source's columns reads them all.
    return cols.size() > 1 ? cols : QStringList();
}

QStringList DocWindow::SearchFieldCaptions() const
{
    QStringList out;
    for (const SearchCol &c : m_searchCols)
        out << c.caption;
    return out;
}

void DocWindow::ChooseSearchField(int index)
{
    if (index < 0 || index >= m_searchCols.size())
        return;
    m_fieldIndex = index;
    const SearchCol &c = m_searchCols[index];
    mSearch.key = c.key;
    mSearch.dataType = c.dataType;
    mSearch.listText = QStringLiteral("所有");
    mSearch.listData = QVariant();
    if (c.dataType == 7) {
        mSearch.kind = 0;
        mShowDates = true;
    } else {
        mSearch.kind = 1;
        mShowDates = false;
    }
    // The field's input style decides between the text box and the drop-down.
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordsetParams(
                                   QStringLiteral("SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON "
                                                  "DBTblList.ID = DBTblField.ObjID  Where DBTblField.ObjID=? And Code=? "
                                                  "Order By Row,Col"),
                                   {GridType, c.key})
                             : RecordsetPtr();
    if (rs && !rs->Eof()) {
        if (number(rs, "Style") == 0) {
            mShowText = true;
            mShowList = false;
            mSearch.text.clear();
        } else {
            mShowText = false;
            mShowList = true;
        }
    }
    if (c.key == QLatin1String("ProjName")) {
        mShowText = false;
        mShowList = true;
    }
    mSearch.listVisible = mShowList;
    if (m_ui)
        m_ui->SearchFieldChanged();
}

DocSqlCond DocWindow::BuildSearchCond() const
{
    DocSearch s = mSearch;
    s.listVisible = mShowList;
    s.nodeIndexs = mstrNodeIndexs;
    s.parentKey = ParentKey;
    s.selGroupOnly = mlngShowSelGroup == 1;
    return ::BuildSearchCond(s);
}

void DocWindow::RunSearch() { LoadRecordList(BuildSearchCond(), 0); }

void DocWindow::ProcAdvSearch()
{
    const auto &adv = gDocServices().AdvancedSearch;
    if (!adv) {
        notAvailable(1144, QStringLiteral("高级查询"));
        return;
    }
    if (!mAdoRs)
        mAdoRs = currentRecord();
    QString cond;
    QVariantList params;
    if (adv(m_ui ? m_ui->Owner() : nullptr, GridType, mAdoRs, TableGroup, cond, params)) {
        DocSqlCond c;
        c.text = cond;
        c.params = params;
        Progress::WaitPointer(true);
        LoadRecordList(c, 0);
        Progress::WaitPointer(false);
    }
}

void DocWindow::ShowDuplicateRows(const QString &column)
{
    Progress::WaitPointer(true);
    LoadRecordList(DuplicateCond(column, TableName), 0);
    Progress::WaitPointer(false);
}

QString DocWindow::DuplicateColumn(const QString &kind)
{
    // The lists keep a mobile number in "MobileTel"; a company is a column of its own only
    // where a table has one (a customer or supplier record is itself the company).
    static const QHash<QString, QStringList> candidates = {
        {QStringLiteral("mobile"), {QStringLiteral("MobileTel"), QStringLiteral("Mobile")}},
        {QStringLiteral("company"), {QStringLiteral("CorpName"), QStringLiteral("Company"), QStringLiteral("WorkUnit")}},
    };
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    if (!db || !SqlName::Make(TableName))
        return QString();
    QSet<QString> columns;
    for (const QString &c : db->TableColumns(TableName))
        columns.insert(c.toLower());
    for (const QString &c : candidates.value(kind))
        if (columns.contains(c.toLower()))
            return c;
    return QString();
}

void DocWindow::ReadCardIntoSearch()
{
    if (!ICCardReaderPresent())
        return;
    QString card, msg;
    if (ReadICCard(card, msg))
        mSearch.text = card;
}

void DocWindow::SetShowSum(int v)
{
    mlngShowSum = v;
    if (m_ui)
        m_ui->ArrangePanes();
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
    if (!rs) {
        WriteErrLog(this, QStringLiteral("LoadNavigate"), QString(), mDbAdo->LastError());
        return;
    }
    ClearTree(treeNavigate);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString id = rs->Value(QStringLiteral("ID")).toString();
        const TreeNodePtr kind = treeNavigate.Nodes().Add(TreeRef(), TreeNodes::tvwLast, id + QLatin1Char('K'),
                                                          rs->Value(QStringLiteral("Name")).toString(), 1);
        if (!kind)
            continue;
        const QString source = rs->HasField(QStringLiteral("tblName")) ? rs->Value(QStringLiteral("tblName")).toString() : QString();
        if (source.isEmpty()) {
            LoadIndexChild(treeNavigate, *mDbAdo, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), kind, false);
        } else {
            QString sql;
            if (source == QLatin1String("HTB Where SBIOType<>1")) {
                sql = QStringLiteral("Select * from HTB Where SBIOType<>1");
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
    StrNavIndex = CleanIdList(chosen);
    if (gDbSys && !gDbSys->ExecuteSqlParams(QStringLiteral("Update SoftParm Set StrNavIndex=?  Where SoftID=?"),
                                            {StrNavIndex, SoftID}))
        WriteErrLog(this, QStringLiteral("EditNavigate"), QString(), gDbSys->LastError());
    LoadNavigate();
}

void DocWindow::NavNodeExpand(const TreeNodePtr &node)
{
    if (!node || !mDbAdo)
        return;
    const TreeNodePtr first = node->Child();
    if (first && first->Key() == GetDummyNodeKey(node->Key()))
        LoadIndexChild(treeNavigate, *mDbAdo, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), node, false);
}

void DocWindow::NavNodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const TreeNodePtr parent = node->Parent();
    const DocSqlCond c = NavNodeCond(node->Key(), node->Text(), parent ? parent->Tag().toString() : QString(), TableName,
                                     mlngSqlUnion == 1, ParentKey, mstrNodeIndexs);
    LoadRecordList(c, 0);
}

void DocWindow::GroupNodeExpand(const TreeNodePtr &node)
{
    if (!node || !mDbAdo)
        return;
    bool showCode = false;
    LoadIndex(treeGroup, *mDbAdo, node, 0, showCode);
}

TreeNodePtr DocWindow::groupRoot() const
{
    // The tree's first top-level node stands for all records ("0K" or the group table's
    // top row).
    if (treeGroup.Nodes().Count() == 0)
        return {};
    const TreeNodePtr first = treeGroup.Nodes().Item(TreeRef(1));
    return first ? (first->Parent() ? first->Root() : first) : TreeNodePtr();
}

void DocWindow::GroupNodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const int id = GetNodeKeyID(node->Key());
    if (id == mCurGroupIndex)
        return;
    mCurGroupIndex = id;
    mstrNodeIndexs = CleanIdList(GetNodeChildIndexS(node));
    const TreeNodePtr root = groupRoot();
    if (root && node->Text() == root->Text())
        mstrNodeIndexs.clear();
    LoadRecordList(DocSqlCond(), 0);
}

void DocWindow::DropRecordsOnGroup(int groupId, const QList<int> &recordIds)
{
    if (!mDbAdo || groupId <= 0)
        return;
    const QString table = SqlCheckedName(TableName);
    if (table.isEmpty())
        return;
    const QString allowed = GetPermIDList(GetGroupPermRole(TableGroup), 0);
    bool permitted = allowed.isEmpty() || allowed == QLatin1String("all");
    for (const QString &s : allowed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        permitted = permitted || int(Val(s)) == groupId;
    if (!permitted)
        return;
    bool moved = false;
    {
        DbTransaction tx(*mDbAdo);
        bool ok = true;
        for (int id : recordIds)
            ok = ok && mDbAdo->ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set GroupID = ? Where ID = ?"),
                                                {groupId, id});
        moved = ok && tx.Commit();
        if (!moved)
            WriteErrLog(this, QStringLiteral("treeGroup_OLEDragDrop"), QString(), mDbAdo->LastError());
    }
    if (!moved)
        MsgBox(QStringLiteral("记录没有移动到该分组，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
    if (const TreeNodePtr node = treeGroup.Nodes().Find(QString::number(groupId) + QLatin1Char('K'))) {
        treeGroup.SetSelectedItem(node);
        mCurGroupIndex = -1;
        GroupNodeClick(node);
    }
}

// ---------------------------------------------------------------------------------------
// List events

bool DocWindow::currentDataRow(int &row) const
{
    row = grdPage.Row();
    return row >= grdPage.FixedRows() && row < grdPage.Rows();
}

QString DocWindow::cell(int row, const QString &key) const
{
    const int c = grdPage.ColIndex(key);
    return c >= 0 && row >= 0 && row < grdPage.Rows() ? grdPage.TextMatrix(row, c) : QString();
}

RecordsetPtr DocWindow::currentRecord()
{
    int row = 0;
    if (!currentDataRow(row) || !mDbAdo)
        return {};
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    return id > 0 ? GetRsByID(id, mDbAdo, TableName) : RecordsetPtr();
}

void DocWindow::RowChanged(int oldRow, int newRow)
{
    if (newRow < 1 || newRow >= grdPage.Rows() || newRow == oldRow)
        return;
    mlngCurID = int(Val(cell(newRow, QStringLiteral("ID"))));
    mAdoRs = currentRecord();
    if (m_ui)
        m_ui->CurrentRecordChanged();
}

void DocWindow::DblClick()
{
    if (mfrmParent) {
        ProcPickRow();
        return;
    }
    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    RecordFormRequest r;
    r.operType = 3;
    r.groupId = mCurGroupIndex;
    r.grid = &grdPage;
    r.gridType = GridType;
    r.table = TableName;
    r.tableGroup = TableGroup;
    r.rightId = mlngMsgID;
    if (!mbShowNav) {
        if (!mAdoRs)
            mAdoRs = currentRecord();
        if (!TableGroup.isEmpty() && mAdoRs && mDbAdo) {
            r.parent = GetRsByID(number(mAdoRs, "ObjID"), mDbAdo, TableGroup);
            if (r.parent && !r.parent->Eof())
                r.objDetail = GetTextFromRs(GridTypeG, *r.parent, 0);
        }
    }
    ObjectAddEdit(r);
}

void DocWindow::grdPage_KeyDownEx(FlexGrid &grid, int keyCode, int shift)
{
    constexpr int kShift = 1, kCtrl = 2;
    if (keyCode == 45 && (shift == 0 || (shift & kCtrl)) && !(shift & kShift && !(shift & kCtrl))) {
        ObjectAddDel(2);
    } else if (keyCode == 40 && grid.Row() == grid.Rows() - 1
               && int(Val(ReadSetting(QStringLiteral("KeyDownAppend"), 0).toString())) != 0) {
        ObjectAddDel(2);
    }
}

void DocWindow::handBackOne(QObject *opener, int row, const QStringList &extra)
{
    const QString code = cell(row, QStringLiteral("Code")), name = cell(row, QStringLiteral("Name"));
    const QMetaObject *mo = opener->metaObject();
    const auto offers = [mo](const char *signature) { return mo->indexOfMethod(signature) >= 0; };
    if (extra.isEmpty() && offers("InsertMtlEx(QString,QString)")) {
        QMetaObject::invokeMethod(opener, "InsertMtlEx", Q_ARG(QString, code), Q_ARG(QString, name));
        return;
    }
    if (offers("InsertMtlEx(QString,QString,QString)")) {
        QMetaObject::invokeMethod(opener, "InsertMtlEx", Q_ARG(QString, code), Q_ARG(QString, name),
                                  Q_ARG(QString, extra.value(0)));
        return;
    }
    // An opener that picks records the usual way (a lookup field on a place or a
    // technician) gets the row as any other record.
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (auto *host = qobject_cast<RecordPickHost *>(opener))
        host->SetControlText(code, name, id);
    else if (offers("SetControlText(QString,QString,int)"))
        QMetaObject::invokeMethod(opener, "SetControlText", Q_ARG(QString, code), Q_ARG(QString, name), Q_ARG(int, id));
    else
        WriteErrLog(this, QStringLiteral("ProcPickRow"), opener->objectName(), QStringLiteral("the opener takes no pick"));
}

bool DocWindow::StartCellRetype(int keyCode, int shift)
{
    if (m_windowName != QLatin1String("dlgCustomer"))
        return false;
    if (keyCode != 8 && !(keyCode == 46 && shift == 0))
        return false;
    int row = 0;
    if (!currentDataRow(row) || !CellEditable(grdPage.Col()))
        return false;
    if (CheckPermDenied(mlngMsgID != 0 ? mlngMsgID : 1133, 3))
        return false;
    m_retype = true;
    GridKeyStartEdit(&grdPage, keyCode, shift);
    m_retype = false;
    return grdPage.IsEditing();
}

bool DocWindow::CellEditable(int col)
{
    const QString key = grdPage.ColKey(col).toLower();
    if (col < grdPage.FixedCols() || col >= grdPage.Cols() || key.isEmpty() || !m_editCols.contains(key))
        return false;
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    if (m_tableCols.isEmpty() && db && SqlName::Make(TableName))
        for (const QString &c : db->TableColumns(TableName))
            m_tableCols.insert(c.toLower());
    return m_tableCols.contains(key);
}

void DocWindow::ValidateCellEdit(int row, int col, bool &cancel)
{
    // A message shown below takes the focus from the editor, which commits it once more:
    // that second commit only ends the edit.
    if (m_validating) {
        cancel = true;
        return;
    }
    const QScopedValueRollback<bool> validating(m_validating, true);
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (!db || id <= 0 || !CellEditable(col)) {
        cancel = true;
        return;
    }
    DocCellColumn c;
    c.key = grdPage.ColKey(col);
    c.caption = grdPage.FixedRows() > 0 ? grdPage.TextMatrix(0, col) : c.key;
    if (c.caption.isEmpty())
        c.caption = c.key;
    c.comboList = grdPage.ColComboList(col);
    c.kind = DocCellKindOf(c.key, grdPage.ColDataType(col), c.comboList);
    QString message;
    const std::optional<QVariant> value = DocCellValue(c, grdPage.EditText(), &message);
    if (!value) {
        cancel = true;
        if (!message.isEmpty())
            refuse(message);
        return;
    }
    QVariant stored;
    QString error;
    switch (WriteDocCell(*db, TableName, id, c, grdPage.TextMatrix(row, col), *value, &stored, &error)) {
    case DocCellWrite::Written:
        grdPage.SetEditText(DocCellText(c, *value));
        if (row == grdPage.Row())
            mAdoRs = currentRecord();
        return;
    case DocCellWrite::Changed:
        cancel = true;
        grdPage.SetTextMatrix(row, col, DocCellText(c, stored));
        refuse(QStringLiteral("该记录已被其他工作站修改，列表已显示现在保存的内容，请重新修改。"));
        return;
    case DocCellWrite::Gone:
        cancel = true;
        refuse(QStringLiteral("该记录已被删除，不能保存。"));
        return;
    case DocCellWrite::Failed:
        cancel = true;
        refuse(error);
        return;
    }
}

bool DocWindow::CheckMemberPassword()
{
    if (SoftID != 3)
        return false;
    if (!mAdoRs)
        mAdoRs = currentRecord();
    if (!mAdoRs || mAdoRs->RecordCount() == 0)
        return false;
    if (mAdoRs->Eof() || mAdoRs->Bof())
        mAdoRs->MoveFirst();
    const QString prompt = QStringLiteral("会员卡号:") + text(mAdoRs, "Code") + QStringLiteral("  会员姓名：")
                           + text(mAdoRs, "Name") + QStringLiteral("\r\n\r\n") + QStringLiteral("注意密码为空则默认是当前登陆操作员的密码");
    const auto &ask = gDocServices().AskPassword;
    if (!ask) {
        notAvailable(0, QStringLiteral("请输入密码"));
        return false;
    }
    QString entry;
    if (!ask(m_ui ? m_ui->Owner() : nullptr, QStringLiteral("请输入密码"), prompt, entry))
        return false;
    // An empty entry passes only a card that has no password of its own.
    const QString stored = text(mAdoRs, "pwd");
    if (entry == stored)
        return true;
    MsgBox(QStringLiteral("密码错误，请重新输入！"), MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void DocWindow::ProcPickRow()
{
    QObject *opener = mfrmParent.get();
    if (opener) {
        int row = 0;
        if (!currentDataRow(row))
            return;
        if (SoftID == 262) {
            if (cell(row, QStringLiteral("JSState")) != QStringLiteral("闲")) {
                MsgBox(QStringLiteral("只有处于闲状态的技师才能够上钟！"), MsgService::OKOnly, MsgService::Exclamation);
                return;
            }
            handBackOne(opener, row, {cell(row, QStringLiteral("OrderNo"))});
        } else if (SoftID == 264) {
            if (Val(cell(row, QStringLiteral("State"))) != 0) {
                MsgBox(QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"), MsgService::OKOnly,
                       MsgService::Exclamation);
                return;
            }
            // The place's code and name; an opener whose member wants a third value gets an
            // empty one.
            handBackOne(opener, row, {});
        } else {
            QList<int> rows;
            for (int i = 0; i < grdPage.SelectedRows(); ++i)
                if (const int r = grdPage.SelectedRow(i); r >= grdPage.FixedRows())
                    rows << r;
            if (rows.isEmpty())
                rows << row;
            auto *host = qobject_cast<RecordPickHost *>(opener);
            for (int r : std::as_const(rows)) {
                const QString code = cell(r, QStringLiteral("Code")), name = cell(r, QStringLiteral("Name"));
                const int id = int(Val(cell(r, QStringLiteral("ID"))));
                if (host)
                    host->SetControlText(code, name, id);
                else
                    QMetaObject::invokeMethod(opener, "SetControlText", Q_ARG(QString, code), Q_ARG(QString, name),
                                              Q_ARG(int, id));
            }
            std::vector<int> gone(rows.begin(), rows.end());
            grdPage.RemoveRows(gone);
        }
    }
    if (mlngIsMulInsert == 0 && m_ui)
        m_ui->CloseWindow();
}

// ---------------------------------------------------------------------------------------
// Record operations

void DocWindow::ObjectAddDelEx(int oper, int childFlag)
{
    const int right = mlngMsgID != 0 ? mlngMsgID : 1133;
    if (oper != 8 && CheckPermDenied(right, oper))
        return;
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    RecordFormRequest r;
    r.operType = oper;
    r.groupId = mCurGroupIndex;
    r.grid = &grdPage;
    r.gridType = GridType;
    r.table = TableName;
    r.tableGroup = TableGroup;
    r.rightId = mlngMsgID;
    r.childFlag = oper == 2 ? childFlag : 0;
    if (ObjectAddEdit(r) == 1)
        followCurrentRow();
}

void DocWindow::followCurrentRow()
{
    // The form fills the row it added only after making it current: the record it stored is
    // the current one once the row holds its ID, so its pages (a member's top-ups) work at once.
    int row = 0;
    if (!currentDataRow(row))
        return;
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (id < 1)
        return;
    // The form wrote what it holds into the row; the columns the list reads through its view
    // (a member's card type by name) are read as the list reads them.
    const QString source = SqlCheckedName(ViewName.isEmpty() ? TableName : ViewName);
    if (RecordsetPtr listed = mDbAdo && !source.isEmpty()
                                  ? mDbAdo->OpenRecordsetParams(QStringLiteral("Select * From ") + source +
                                                                    QStringLiteral(" Where ID = ?"),
                                                                {id})
                                  : RecordsetPtr())
        LoadGridRowByRs(&grdPage, *listed, row);
    if (id == mlngCurID)
        return;
    mlngCurID = id;
    mAdoRs = currentRecord();
    if (m_ui)
        m_ui->CurrentRecordChanged();
}

int DocWindow::ObjectAddDel(int oper)
{
    if (oper != 2)
        return 0;
    // A blank record is a record added: it needs the right to add to the list.
    if (CheckPermDenied(mlngMsgID != 0 ? mlngMsgID : 1133, 2))
        return 0;
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    const QString table = SqlCheckedName(TableName);
    if (!db || table.isEmpty())
        return 0;
    const int fixed = grdPage.FixedRows();
    int at = grdPage.Rows();
    if (grdPage.Row() >= fixed && grdPage.Rows() > fixed)
        at = grdPage.Row() + 1;
    at = qMax(at, fixed);
    const int group = qMax(0, mCurGroupIndex);

    // The record and the list's new order in one transaction: nothing of it stays when a
    // part fails, and the new id is settled by the insert itself.
    QString error;
    int id = 0;
    {
        DbTransaction tx(*db);
        id = InsertNewIDRow(*db, table, {{QStringLiteral("GroupID"), group}}, QString(), &error);
        bool ok = id > 0;
        if (ok) {
            std::vector<std::pair<qint64, int>> orders;
            const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
            int n = fixed;
            for (int r = fixed; r <= grdPage.Rows(); ++r) {
                if (r == at)
                    orders.emplace_back(id, n++);
                if (r < grdPage.Rows() && idCol >= 0) {
                    const qint64 rid = qint64(Val(grdPage.TextMatrix(r, idCol)));
                    if (rid > 0)
                        orders.emplace_back(rid, n);
                    ++n;
                }
            }
            ok = SaveOrderNos(*db, table, orders);
            if (!ok)
                error = db->LastError();
        }
        if (ok && !tx.Commit()) {
            ok = false;
            error = db->LastError();
        }
        if (!ok)
            id = 0;
    }
    if (id == 0) {
        WriteErrLog(this, QStringLiteral("ObjectAddDel"), QString(), error);
        MsgBox(QStringLiteral("不能增加记录，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return 0;
    }
    grdPage.AddItem(QString(), at);
    const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
    if (idCol >= 0)
        grdPage.SetTextMatrix(at, idCol, QString::number(id));
    grdPage.SetRowData(at, id);
    for (int r = fixed; r < grdPage.Rows(); ++r)
        grdPage.SetTextMatrix(r, 0, QString::number(r));
    grdPage.SetRow(at);
    grdPage.ShowCell(at, qMin(1, grdPage.Cols() - 1));
    mlngCurID = id;
    return id;
}

void DocWindow::SendEmail(int mode)
{
    QString list;
    if (mode == 1) {
        const int col = grdPage.ColIndex(QStringLiteral("Email"));
        bool first = true;
        for (int i = 0; i < grdPage.SelectedRows(); ++i) {
            const int r = grdPage.SelectedRow(i);
            if (r < grdPage.FixedRows())
                continue;
            const QString a = col >= 0 ? grdPage.TextMatrix(r, col).trimmed() : QString();
            if (first) {
                list = a;
                first = a.isEmpty();
            } else {
                list += QLatin1Char(';') + a;
            }
        }
    } else {
        // The records of the selected group and its subgroups (all records at the root).
        const QString table = SqlCheckedName(TableName);
        if (mDbAdo && !table.isEmpty()) {
            QString sql = QStringLiteral("Select Email From ") + table + QStringLiteral(" Where Email<>''");
            const QString ids = CleanIdList(mstrNodeIndexs);
            if (!ids.isEmpty())
                sql += QStringLiteral(" And GroupID In (") + ids + QStringLiteral(")");
            RecordsetPtr rs = mDbAdo->OpenRecordset(sql + QStringLiteral(" Order By ID"));
            QStringList all;
            for (; rs && !rs->Eof(); rs->MoveNext())
                all << rs->Value(0).toString().trimmed();
            all.removeAll(QString());
            list = all.join(QLatin1Char(';'));
            if (!rs)
                WriteErrLog(this, QStringLiteral("SendEmail"), QString(), mDbAdo->LastError());
        }
    }
    if (list.isEmpty()) {
        MsgBox(QStringLiteral("在选定的用户中没有Email，请重新选择！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    m_lastMailTo = QStringLiteral("mailto:") + list;
    if (OpenUrl)
        OpenUrl(m_lastMailTo);
}

void DocWindow::SetCardLost(bool lost)
{
    if (!CheckMemberPassword())
        return;
    int row = 0;
    if (!currentDataRow(row))
        return;
    const QString now = cell(row, QStringLiteral("UseFlag"));
    const QString target = lost ? QStringLiteral("不可用") : QStringLiteral("可用");
    if (lost && now == target) {
        MsgBox(QStringLiteral("该卡已经挂失!"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (!lost && now == target) {
        MsgBox(QStringLiteral("该卡还未挂失!"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString table = SqlCheckedName(TableName);
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (!mDbAdo || table.isEmpty() || id < 1)
        return;
    // Written only while the stored card still shows what the list showed.
    const bool ok = mDbAdo->ExecuteSqlParams(QStringLiteral("Update ") + table
                                                 + QStringLiteral(" Set UseFlag=? Where ID=? And (UseFlag=? Or (UseFlag Is Null And ?=''))"),
                                             {target, id, now, now});
    if (!ok) {
        WriteErrLog(this, QStringLiteral("SetCardLost"), QString(), mDbAdo->LastError());
        MsgBox(QStringLiteral("会员卡状态没有保存，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (mDbAdo->RowsAffected() != 1) {
        MsgBox(QStringLiteral("该会员已被其他工作站修改，列表将重新加载。"), MsgService::OKOnly, MsgService::Exclamation);
        LoadRecordList(DocSqlCond(), 0);
        return;
    }
    const int col = grdPage.ColIndex(QStringLiteral("UseFlag"));
    if (col >= 0)
        grdPage.SetTextMatrix(row, col, target);
    mAdoRs = currentRecord();
}

void DocWindow::DeleteGroup()
{
    if (!mDbAdo)
        return;
    const TreeNodePtr node = treeGroup.SelectedItem();
    const int id = node ? GetNodeKeyID(node->Key()) : 0;
    const QString group = SqlCheckedName(TableGroup), table = SqlCheckedName(TableName), key = SqlCheckedName(ParentKey.isEmpty() ? QStringLiteral("GroupID") : ParentKey);
    if (!node || id <= 0 || group.isEmpty()) {
        MsgBox(QStringLiteral("请先选择要删除的分组（根分组不能删除）。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A group that still holds subgroups or records stays: nothing is deleted with it.
    RecordsetPtr sub = mDbAdo->OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + group + QStringLiteral(" Where ParentID=?"), {id});
    RecordsetPtr rec = table.isEmpty() ? RecordsetPtr()
                                       : mDbAdo->OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + table
                                                                         + QStringLiteral(" Where ") + key + QStringLiteral("=?"),
                                                                     {id});
    if (!sub || (!table.isEmpty() && !rec)) {
        WriteErrLog(this, QStringLiteral("DeleteGroup"), QString(), mDbAdo->LastError());
        MsgBox(QStringLiteral("不能删除该分组，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (Val(sub->Value(0).toString()) > 0 || (rec && Val(rec->Value(0).toString()) > 0)) {
        MsgBox(QStringLiteral("该分组下还有子分组或记录，不能删除！请先移走或删除它们。"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    if (MsgBox(QStringLiteral("确定要删除分组【") + node->Text() + QStringLiteral("】吗？"), MsgService::YesNo,
               MsgService::Question)
        != MsgService::Yes)
        return;
    if (!mDbAdo->ExecuteSqlParams(QStringLiteral("Delete From ") + group + QStringLiteral(" Where ID=?"), {id})) {
        WriteErrLog(this, QStringLiteral("DeleteGroup"), QString(), mDbAdo->LastError());
        MsgBox(QStringLiteral("不能删除该分组，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const TreeNodePtr parent = node->Parent();
    treeGroup.Nodes().Remove(TreeRef(node));
    if (parent) {
        treeGroup.SetSelectedItem(parent);
        GroupNodeClick(parent);
    }
}

// ---------------------------------------------------------------------------------------
// Commands

bool DocWindow::denied(int right, int oper) const { return IsPermDenied(right, oper); }

QString DocWindow::rightsHint() const { return QString(QChar(13)) + QChar(13) + kHint; }

void DocWindow::refuse(const QString &t) const { MsgBox(t, MsgService::OKOnly, MsgService::Exclamation); }

bool DocWindow::refuseUser(bool isDenied, const QString &t) const
{
    if (isDenied)
        refuse(QStringLiteral("用户") + gUserName + t + rightsHint());
    return isDenied;
}

void DocWindow::notAvailable(int id, const QString &caption) const { ReportNotAvailable(id, caption, m_windowName); }

QList<DocMenuEntry> DocWindow::PopupEntries(int iType) const
{
    DocMenuContext c;
    c.softId = SoftID;
    c.productSoftId = gSoftID;
    c.outline = mlngShowTree != 0;
    c.hasFilePathColumn = grdPage.ColIndex(QStringLiteral("FilePath")) >= 1;
    c.propGridType = m_ui ? m_ui->PropGridType() : 0;
    return BuildDocMenu(iType, c);
}

void DocWindow::ShowPopupMenu(int iType)
{
    if (m_ui)
        m_ui->ShowMenu(PopupEntries(iType));
}

void DocWindow::WinCmdMsg(int id)
{
    QWidget *owner = m_ui ? m_ui->Owner() : nullptr;
    switch (id) {
    case 1134: ObjectAddDelEx(2, 0); return;
    case 12: ObjectAddDelEx(2, 1); return;
    case 1135: ObjectAddDelEx(8, 0); return;
    case 1136: ObjectAddDelEx(3, 0); return;
    case 1137:
    case 1138: {
        if (DeleteRefused(1133) || (mlngMsgID != 0 && DeleteRefused(mlngMsgID)))
            return;
        if (id == 1137) {
            ObjectDel(GridType, grdPage, TableName, true, m_ui ? m_ui->PropTabs() : QList<PropTab>(), QString());
            RowChanged(-1, grdPage.Row());
        } else {
            ObjectDelNull(grdPage, TableName, QStringLiteral("Name"));
        }
        return;
    }
    case 1159: {
        if (CheckPermDenied(1133, 6) || (mlngMsgID != 0 && CheckPermDenied(mlngMsgID, 6)))
            return;
        // The renumbering dialog asks the rule; a failure leaves every code as it was.
        ObjectReCode(owner, grdPage, TableName);
        return;
    }
    case -2:
        if (mlngMsgID == 0)
            mlngMsgID = 1133;
        if (refuseUser(denied(mlngMsgID, 6), QStringLiteral("需要有") + Caption + QStringLiteral("操作【执行】权限,才能批量修改数据！")))
            return;
        GridBatchEdit(grdPage, TableName, TableGroup);
        return;
    case 1092:
        if (mDbAdo) {
            if (const std::optional<SqlName> t = SqlName::Make(TableName))
                BuildPinyinCodes(grdPage, *t, *mDbAdo);
        }
        return;
    case 3:
        RefreshOrderNo(grdPage, true, gDbAdo.get(), TableName);
        return;
    case 1145: ProcPickRow(); return;
    case 1467:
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
        LoadNavigate();
        LoadRecordList(DocSqlCond(), 0);
        return;
    case 1152: ShowDuplicateRows(QStringLiteral("Code")); return;
    case 0:
    case 1146: ShowDuplicateRows(QStringLiteral("Name")); return;
    case 1147:
    case 1153: {
        const QString kind = id == 1147 ? QStringLiteral("mobile") : QStringLiteral("company");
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
        dlg.SetGroupSet(TableGroup);
        dlg.exec();
        return;
    }
    case 13:
        if (grdPage.Row() >= grdPage.FixedRows()) {
            AttachedFile f;
            f.FilePath = cell(grdPage.Row(), QStringLiteral("FilePath"));
            f.RelPath = cell(grdPage.Row(), QStringLiteral("RelPath"));
            f.ID = int(Val(cell(grdPage.Row(), QStringLiteral("ID"))));
            OpenAttachFileEx(f, TableName, mDbAdo);
        }
        return;
    case 1158:
        mlngElcState = mlngElcState == 1 ? 0 : 1;
        if (m_ui)
            m_ui->PropPaneStateChanged();
        return;
    case 1142:
        if (m_ui)
            m_ui->ShowGridSet(grdPage, int(Val(grdPage.Tag())) != 0 ? int(Val(grdPage.Tag())) : GridType, 0, false);
        return;
    case 1155:
        if (m_ui)
            m_ui->ShowGridSet(grdPage, GridType, 1, false);
        return;
    case 1075:
    case 1094:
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
        r.imported = [this, alive, hadOwner = owner != nullptr] {
            if (!hadOwner || alive)
                LoadRecordList(DocSqlCond(), 0);
        };
        ImportTableRows(r);
        return;
    }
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
    const bool done = m_ui && m_ui->PropCommand(id);
    if (!done && paneCommands.contains(id))
        notAvailable(id, QString());
}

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
        if (DeleteRefused(1133) || (mlngMsgID != 0 && DeleteRefused(mlngMsgID)))
            return;
        ObjectDel(GridType, grdPage, TableName, true, m_ui ? m_ui->PropTabs() : QList<PropTab>(), QString());
    } else if (key == QLatin1String("delnull"))
        ObjectDelNull(grdPage, TableName, QStringLiteral("Name"));
    else if (key == QLatin1String("excel") || key == QLatin1String("export")) {
        if (ExportRefused(mlngMsgID))
            return;
        if (refuseUser(m_windowName == QLatin1String("dlgCustomer") && (denied(mlngMsgID, 7) || denied(1073, 7) || denied(1249, 1)),
                       QStringLiteral("需要有操作员管理权限,才能导出数据！")))
            return;
        ExportGrid(m_ui ? m_ui->Owner() : nullptr, grdPage, Caption);
    } else if (key == QLatin1String("import"))
        WinCmdMsg(1076);
    else if (QStringList{QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("pre"), QStringLiteral("next"),
                         QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("up"), QStringLiteral("down")}
                 .contains(key)) {
        if (gDbAdo)
            GridGotoPos(grdPage, key, *gDbAdo, TableName);
    } else if (key == QLatin1String("searchorder"))
        WinCmdMsg(1155);
    else if (key == QLatin1String("recode"))
        WinCmdMsg(1159);
    else if (key == QLatin1String("printpreview")) {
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

void DocWindow::SetControlText(const QString &text)
{
    if (mstrPickField.toLower() == QLatin1String("projname"))
        showProjectEquipment(text);
}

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
        showProjectEquipment(mSearch.listText);
    } else if (key == QLatin1String("impgroup") || key == QLatin1String("imptable")) {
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

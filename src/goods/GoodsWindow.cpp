#include "GoodsWindow.h"

#include "DbErrors.h"
#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlString.h"

#include <QDir>
#include <QPointer>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>

namespace
{
const QString kWin = QStringLiteral("frmGoods");
const QString kTypes = QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类");
const int kPropTypes[3] = {21, 22, 154};

QString setting(const QString &name) { return kWin + name; }

void warn(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
}  // namespace

GoodsWindow::GoodsWindow(QObject *parent) : QObject(parent)
{
    grdPage.SetName(QStringLiteral("grdPage"));
    for (int i = 0; i < 3; ++i)
        grdProp[i].SetName(QStringLiteral("grdProp%1").arg(i));
    treeGroup.SetName(QStringLiteral("treeGroup"));
    connect(&grdPage, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow <= 0 || newRow >= grdPage.Rows() || newRow == oldRow || newRow < grdPage.FixedRows())
            return;
        clsMtlPtr line = grdPage.RowObject<clsMtl>(newRow);
        if (!line) {
            line = clsMtl::New();
            UpdateGridRowToMtl(grdPage, newRow, line);
        }
        LoadProp(mCurTab, line);
        mCurMtl = line;
    });
    connect(&grdPage, &FlexGrid::BeforeEdit, this, &GoodsWindow::BeforeListEdit);
    connect(&grdPage, &FlexGrid::ValidateEdit, this, &GoodsWindow::ValidateListEdit);
    connect(&grdPage, &FlexGrid::DblClick, this, &GoodsWindow::DblClick);
    for (int i = 0; i < 3; ++i) {
        connect(&grdProp[i], &FlexGrid::BeforeEdit, this,
                [this, i](int row, int col, bool &cancel) { BeforePropEdit(i, row, col, cancel); });
        connect(&grdProp[i], &FlexGrid::ValidateEdit, this,
                [this, i](int row, int col, bool &cancel) { ValidatePropEdit(i, row, col, cancel); });
    }
    connect(&grdPage, &FlexGrid::OLEStartDrag, this, [this](QMimeData *, int &effects) {
        gDragSource = &grdPage;
        effects = TreeCtl::deMove;
    });
    connect(&treeGroup, &TreeCtl::OLEDragOver, this,
            [this](const QMimeData *data, int &effect, int, int, double x, double y, int state) {
                GroupDragOver(data, effect, x, y, state);
            });
    connect(&treeGroup, &TreeCtl::OLEDragDrop, this,
            [this](const QMimeData *data, int &effect, int, int, double, double) { GroupDrop(data, effect); });
    connect(&treeGroup, &TreeCtl::Expand, this, &GoodsWindow::NodeExpand);
    connect(&treeGroup, &TreeCtl::NodeClick, this, &GoodsWindow::NodeClick);
}

GoodsWindow::~GoodsWindow() = default;

DbAdo &GoodsWindow::Db() const
{
    static DbAdo closed;
    if (m_library)
        return *m_library;
    return gDbAdo ? *gDbAdo : closed;
}

void GoodsWindow::Init(int lngType, GoodsPickReceiver *frmParent, const clsMtlPtr &cMtl)
{
    mWinType = lngType;
    mParentForm = frmParent;
    mParentObject.Reset(dynamic_cast<QObject *>(frmParent), this, [this] { emit OpenerGone(); });
    mCurMtl = cMtl;
    mTableName = QStringLiteral("Pub_CJB");
    mGroupTable = QStringLiteral("Pub_CJGroup");
    mViewName = QStringLiteral("v_Pub_CJB");
    m_library.reset();
    mSetMtlMode = 0;
}

GoodsPickReceiver *GoodsWindow::Opener() const
{
    if (mParentObject.Lost())
        return nullptr;
    return mParentForm;
}

QString GoodsWindow::permFilter() const
{
    // The operator's group rights hold for the account set; a library file has its own groups.
    return m_library ? QString() : GetPermInFilter(mGroupTable, QStringLiteral("GroupID"), 0);
}

void GoodsWindow::Load()
{
    mShowCode = Vb::CInt(ReadSetting(setting(QStringLiteral("ShowCode")), 1));
    mExpandAll = Vb::CInt(ReadSetting(setting(QStringLiteral("ExpandAll")), 0));
    mShowCK = Vb::CInt(ReadSetting(setting(QStringLiteral("ShowCK")), 0));
    mGridType = 4;
    for (bool &v : mPageVisible)
        v = true;
    mPropEnabled = true;
    if (mSCBOM)
        mPageVisible[PageStock] = mPageVisible[PagePrice] = false;

    InitGridByType(grdPage, mGridType, true, 0);
    if (const int c = grdPage.ColIndex(QStringLiteral("MtlType")); c >= 0)
        grdPage.SetColComboList(c, kTypes);
    if (const int c = grdPage.ColIndex(QStringLiteral("CostPrice")); c >= 0 && IsPermDenied(1245, 5))
        grdPage.SetColHidden(c, true);
    grdPage.SetSelectionMode(FlexGrid::smByRow);
    grdPage.SetColWidth(0, 480);  // room for four-digit row numbers
    grdPage.SetEditable(mWinType == 1 ? FlexGrid::edNone : FlexGrid::edKbdMouse);
    // In the maintenance window goods rows are dragged onto a group to move them there.
    grdPage.SetOLEDragMode(mWinType == 1 ? 0 : 1);
    treeGroup.SetOLEDropMode(mWinType == 1 ? 0 : 1);
    for (int i = 0; i < 3; ++i) {
        InitGridByType(grdProp[i], kPropTypes[i], true, 0);
        grdProp[i].SetEditable(FlexGrid::edKbdMouse);
    }
    treeGroup.SetTag(mGroupTable);

    mGroupIDs = GetPermIDList(GetGroupPermRole(mGroupTable), 0);
    if (mGroupIDs == QStringLiteral("all"))
        mGroupIDs.clear();
    reloadTree();

    mFindStart = QDate::currentDate().addDays(-365);
    mFindEnd = QDate::currentDate();
    if (mWinType == 1 && mCurMtl)
        FindPos(mCurMtl, false);

    mCurTab = Vb::CInt(ReadSetting(setting(QStringLiteral("TabPropCurTab")), 0));
    if (mCurTab < 0 || mCurTab > 3)
        mCurTab = 0;
    if (mMsgID != 0) {
        if (IsPermDenied(mMsgID, 6))
            mPageVisible[PageBom] = false;
        if (IsPermDenied(mMsgID, 3))
            mPropEnabled = false;
    } else {
        mPageVisible[PageBom] = false;
    }
    if (!mPageVisible[mCurTab]) {
        for (int p = 0; p < 4; ++p)
            if (mPageVisible[p]) {
                mCurTab = p;
                break;
            }
    }
    if (!mPropEnabled)
        for (FlexGrid &g : grdProp)
            g.SetEditable(FlexGrid::edNone);
    if (mWinType != 1 || !mCurMtl)
        LoadMainRSToGrid();
}

void GoodsWindow::reloadTree()
{
    ClearTree(treeGroup);
    bool showCode = mShowCode != 0;
    LoadIndex(treeGroup, Db(), nullptr, 0, showCode, m_library ? QString() : mGroupIDs);
    if (treeGroup.Nodes().Count() < 25)
        ExpandNode(treeGroup);
    mCurGroupIndex = 0;
    mstrNodeIndexs.clear();
}

void GoodsWindow::Unload()
{
    WriteSetting(setting(QStringLiteral("ShowCode")), mShowCode);
    WriteSetting(setting(QStringLiteral("ExpandAll")), mExpandAll);
    WriteSetting(setting(QStringLiteral("ShowCK")), mShowCK);
    WriteSetting(setting(QStringLiteral("TabPropCurTab")), mCurTab);
    if (!m_library)
        SaveGridColWidth(&grdPage, mGridType);
    mCurGroupIndex = -1;
    mWinType = -1;
}

// ---- list and search --------------------------------------------------------------------

bool GoodsWindow::LoadMainRSToGrid(GoodsSql condition)
{
    GoodsListSpec spec;
    spec.viewName = mViewName;
    spec.nodeIndexs = mstrNodeIndexs;
    spec.condition = condition;
    spec.showCK = mShowCK == 1 && !m_library;
    spec.permFilter = permFilter();
    spec.allowedCK = gAllowedCKList;
    spec.orderBy = GetGridOrderSql(mGridType, true);
    if (spec.showCK && mstrNodeIndexs.isEmpty()) {
        const TreeNodePtr sel = treeGroup.SelectedItem();
        if (sel && sel->Children() > 20)
            return false;
    }
    const GoodsSql q = GoodsListSql(spec);
    Progress::WaitPointer(true);
    const bool ok = LoadGoodsGrid(grdPage, Db(), q);
    Progress::WaitPointer(false);
    if (grdPage.Row() >= grdPage.FixedRows() && grdPage.Row() < grdPage.Rows()) {
        mCurMtl = grdPage.RowObject<clsMtl>(grdPage.Row());
        LoadProp(mCurTab, mCurMtl);
    } else {
        LoadProp(mCurTab, nullptr);
    }
    if (m_ui)
        m_ui->Refresh();
    return ok;
}

void GoodsWindow::ProcAdvSearch()
{
    const auto &adv = gOpeners().reports.AdvancedSearch;
    if (!adv) {
        ReportNotAvailable(0, QStringLiteral("高级查询"), kWin);
        return;
    }
    // The goods table's fields tell the search which columns hold numbers.
    RecordsetPtr fields;
    if (const std::optional<SqlName> table = SqlName::Make(mTableName))
        fields = Db().OpenRecordset(QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where 1=0"));
    GoodsSql cond;
    if (adv(nullptr, mGridType, fields, mGroupTable, cond.sql, cond.params))
        LoadMainRSToGrid(cond);
}

GoodsSql GoodsWindow::GetFindCondition() const
{
    return GoodsFindCondition(mFindKey, mFindKind, mFindValue, mFindStart, mFindEnd, mFindItemData);
}

GoodsWindow::SearchField GoodsWindow::ChooseSearchField(const QString &caption)
{
    SearchField f;
    const clsGridDispPtr page = gGridDispCol.Page(mGridType);
    clsGridColPtr col;
    for (int i = 1; page && i <= page->Count() && !col; ++i)
        if (page->Item(i)->Caption == caption)
            col = page->Item(i);
    if (!col)
        return f;
    f.found = true;
    mFindKey = col->Key;
    f.values << ComboItem{QStringLiteral("所有"), 0};
    if (col->DataType == FlexGrid::dtDate) {
        f.dateRange = true;
        mFindKind = 0;
        return f;
    }
    mFindKind = 1;
    f.values << CmbListFor(col->Key).items;
    // The input form's field decides between a text box (style 0) and the list.
    if (gDbSys)
        if (RecordsetPtr rs = gDbSys->OpenRecordsetParams(
                QStringLiteral("Select Style From DBTblField Where ObjID=? And Code=? Order By Row, Col"), {mGridType, col->Key});
            rs && !rs->Eof())
            f.valueList = Vb::Val(Vb::CStr(rs->Value(0))) != 0;
    return f;
}

bool GoodsWindow::GridFindRow(FlexGrid &grid, const QString &colKey, const QString &value)
{
    const int col = grid.ColIndex(colKey);
    if (col < 0)
        return false;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col).compare(value, Qt::CaseInsensitive) == 0) {
            grid.UserSetRowCol(row, grid.Col() >= grid.FixedCols() ? grid.Col() : grid.FixedCols());
            grid.ShowCell(row, col);
            return true;
        }
    return false;
}

void GoodsWindow::selectCode(const QString &code)
{
    GridFindRow(grdPage, QStringLiteral("Code"), code);
}

bool GoodsWindow::FindPos(const clsMtlPtr &cMtl, bool bShowFindMsg)
{
    if (!cMtl || cMtl->Code.isEmpty())
        return false;
    RecordsetPtr rs = Db().OpenRecordsetParams(
        QStringLiteral("Select GroupID From ") + mTableName + QStringLiteral(" Where Code=?"), {cMtl->Code});
    if (!rs || rs->Eof()) {
        if (bShowFindMsg)
            warn(QStringLiteral("没有可查询的数据！"));
        return false;
    }
    const int group = Vb::CInt(rs->Value(QStringLiteral("GroupID")));
    if (const TreeNodePtr node = treeGroup.Nodes().Find(QString::number(group) + QLatin1Char('K'))) {
        treeGroup.SetSelectedItem(node);
        NodeClick(node);
    } else {
        mCurGroupIndex = group;
        mstrNodeIndexs = GoodsGroupIDsBelow(Db(), mGroupTable, group);
        LoadMainRSToGrid();
    }
    selectCode(cMtl->Code);
    return false;
}

void GoodsWindow::ProcFindSameMtl(const QString &field)
{
    LoadGoodsGrid(grdPage, Db(), GoodsFindSameSql(mViewName, field, permFilter()));
    if (m_ui)
        m_ui->Refresh();
}

clsMtlPtr GoodsWindow::CurrentLine() const
{
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return nullptr;
    return grdPage.RowObject<clsMtl>(row);
}

QList<clsMtlPtr> GoodsWindow::selectedLines() const
{
    QList<clsMtlPtr> lines;
    for (int i = 0; i < grdPage.SelectedRows(); ++i)
        if (const clsMtlPtr m = grdPage.RowObject<clsMtl>(grdPage.SelectedRow(i)))
            lines << m;
    if (lines.isEmpty())
        if (const clsMtlPtr m = CurrentLine())
            lines << m;
    return lines;
}

// ---- group tree ---------------------------------------------------------------------------

void GoodsWindow::NodeExpand(const TreeNodePtr &node)
{
    bool showCode = mShowCode != 0;
    LoadIndex(treeGroup, Db(), node, 0, showCode, m_library ? QString() : mGroupIDs);
}

void GoodsWindow::NodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const int id = GetNodeKeyID(node->Key());
    if (id == mCurGroupIndex)
        return;
    mCurGroupIndex = id;
    // The one top group stands for all goods (also those without a group); any other group
    // lists its goods and those of every group below it, loaded in the tree or not.
    const bool allGoods = !node->Parent() && !node->Next() && !node->Previous();
    mstrNodeIndexs = allGoods ? QString() : GoodsGroupIDsBelow(Db(), mGroupTable, id);
    LoadMainRSToGrid();
}

bool GoodsWindow::DropOnNode(const TreeNodePtr &node)
{
    if (!node || node->Key() == QStringLiteral("0K") || node == treeGroup.SelectedItem())
        return false;
    const int group = GetNodeKeyID(node->Key());
    if (group <= 0)
        return false;
    DbTransaction tr(Db());
    for (const clsMtlPtr &m : selectedLines())
        if (m->ID > 0 && !Db().ExecuteSqlParams(QStringLiteral("Update ") + mTableName + QStringLiteral(" Set GroupID=? Where ID=?"),
                                                {group, m->ID})) {
            warn(QStringLiteral("移动商品失败：") + Db().LastError());
            return false;
        }
    if (!tr.Commit())
        return false;
    treeGroup.SetSelectedItem(node);
    mCurGroupIndex = -2;
    NodeClick(node);
    return true;
}

bool GoodsWindow::dragFromList(const QMimeData *data) const
{
    // Only rows of this window's own list carry goods IDs.
    return data && data->hasFormat(QString::fromLatin1(FlexGrid::RowsMimeType)) && gDragSource.data() == &grdPage;
}

void GoodsWindow::GroupDragOver(const QMimeData *data, int &effect, double x, double y, int state)
{
    if (state == TreeCtl::dsLeave || !dragFromList(data)) {
        effect = TreeCtl::deNone;
        treeGroup.SetDropHighlight(nullptr);
        return;
    }
    IndexDragOver(treeGroup, x, y, effect);
}

bool GoodsWindow::GroupDrop(const QMimeData *data, int &effect)
{
    const TreeNodePtr target = treeGroup.DropHighlight();
    treeGroup.SetDropHighlight(nullptr);
    const bool moved = target && dragFromList(data) && DropOnNode(target);
    effect = moved ? TreeCtl::deMove : TreeCtl::deNone;
    return moved;
}

void GoodsWindow::GroupToolbar(const QString &key)
{
    const QString k = key.toLower();
    if (k == QStringLiteral("groupadd")) {
        // With no group chosen the new group goes right under the top node: a top-level
        // goods group (the top node itself has no siblings).
        if (!treeGroup.SelectedItem() && treeGroup.Nodes().Count() > 0) {
            treeGroup.SetSelectedItem(treeGroup.Nodes().Item(1));
            IndexAdd(treeGroup, Db(), 1);
        } else {
            IndexAdd(treeGroup, Db(), 0);
        }
    }
    else if (k == QStringLiteral("groupaddchild"))
        IndexAddEx(treeGroup, Db(), 1);
    else if (k == QStringLiteral("groupedit"))
        IndexReNameEx(treeGroup, Db(), QString());
    else if (k == QStringLiteral("open"))
        ProcOpenDBFile();
    else if (k == QStringLiteral("save"))
        ProcSaveDBFile();
    else if (k == QStringLiteral("impmtl"))
        ProcImpMtlFile();
}

// ---- commands -----------------------------------------------------------------------------

void GoodsWindow::ProcCommand(int id)
{
    switch (id) {
    case 1060:
        if (!CheckPermDenied(rightForChange(), 2))
            ProcAddMtl(2);
        break;
    case 1061:
        ProcEditMtl();
        break;
    case 1062:
        ProcDelMtlInfo();
        break;
    case -2:
        // The batch edit writes into the account set by ID: not into an opened library.
        if (m_library) {
            warn(QStringLiteral("打开商品库时不能批量修改，请重新打开商品管理后再操作！"));
            break;
        }
        if (GridBatchEdit(grdPage, mTableName, mGroupTable))
            LoadProp(mCurTab, CurrentLine());
        break;
    case 8:
        if (IsPermDenied(1245, 5)) {
            warn(QStringLiteral("必须有商品审核权限才能设置显示隐藏列等操作,请联系管理员开通此权限!"));
            break;
        }
        if (m_ui)
            m_ui->ShowGridSet(&grdPage, mGridType, 0);
        break;
    case 1155:
        if (m_ui)
            m_ui->ShowGridSet(&grdPage, mGridType, 1);
        break;
    case 1127: {
        const int page = mCurTab == PagePrice ? 1 : mCurTab == PageBom ? 2 : 0;
        if (m_ui)
            m_ui->ShowGridSet(&grdProp[page], kPropTypes[page], 0);
        break;
    }
    case 1092:
        BuildPinyinCodes(grdPage, SqlName::Known("Pub_CJB"), Db());
        break;
    case 9:
        ProcFindSameMtl(QStringLiteral("Code"));
        break;
    case 10:
        ProcFindSameMtl(QStringLiteral("Name"));
        break;
    case 12:
        UpdateMtlIO(false);
        break;
    case 13:
        UpdateMtlIO(true);
        break;
    case 1:
        ProcInsertMtl();
        break;
    case 2:
        ProcReplaceMtl();
        break;
    case 1035:
        IndexAdd(treeGroup, Db(), 0);
        break;
    case 1036:
        IndexAddEx(treeGroup, Db(), 1);
        break;
    case 1038:
        IndexReNameEx(treeGroup, Db(), QString());
        break;
    case 1041:
        IndexMove(treeGroup, Db(), 0);
        break;
    case 1042:
        IndexMove(treeGroup, Db(), 1);
        break;
    case 1034:
        if (!IsAdministrator()) {
            warn(QStringLiteral("用户") + gRun().OperatorName +
                 QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\n\n您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
            break;
        }
        if (m_ui)
            m_ui->ShowGroupRights();
        break;
    case 1124:
        ProcAddPrice();
        break;
    case 1126:
        ProcDelPrice();
        break;
    case 1125:
        ProcSetDftPrice();
        break;
    case 11:
        ProcRefreshMtlCK();
        break;
    case 14:
        mShowCode = mShowCode == 1 ? 0 : 1;
        break;
    case 15:
        mExpandAll = mExpandAll == 1 ? 0 : 1;
        break;
    default:
        break;
    }
}

void GoodsWindow::TopToolbar(const QString &key)
{
    const QString k = key.toLower();
    if (k == QStringLiteral("add")) {
        if (!CheckPermDenied(rightForChange(), 2))
            ProcAddMtl(2);
    } else if (k == QStringLiteral("addsame")) {
        if (!CheckPermDenied(rightForChange(), 2))
            ProcAddMtl(8);
    } else if (k == QStringLiteral("delete")) {
        ProcDelMtlInfo();
    } else if (k == QStringLiteral("top") || k == QStringLiteral("up") || k == QStringLiteral("down") ||
               k == QStringLiteral("bottom")) {
        GridGotoPos(grdPage, k, Db(), mTableName);
    } else if (k == QStringLiteral("recode")) {
        // Stock, bill lines, prices and bills of materials point to goods by code: a
        // renumbering would cut them off from their goods, so the goods list offers none.
        if (!CheckPermDenied(rightForChange(), 6))
            MsgBox(QStringLiteral("商品资料不能重新编码：库存、单据明细、价格和物料清单都按编码指向商品，"
                                  "重新编码会使这些记录找不到原来的商品。尚未使用的商品可以在列表中逐个修改编码。"),
                   MsgService::OKOnly, MsgService::Exclamation);
    } else if (k == QStringLiteral("find")) {
        ProcFind();
    } else if (k == QStringLiteral("exit")) {
        if (m_ui)
            m_ui->CloseWindow();
    } else if (k == QStringLiteral("export")) {
        if (m_ui && !ExportRefused(rightForChange()))
            m_ui->ExportWorkbook(grdPage);
    } else if (k == QStringLiteral("set")) {
        // The dictionaries behind the goods' lists, on the goods' own connection.
        DictionaryRequest r;
        r.showNav = true;
        r.db = &Db();
        ReportOpenResult(OpenWith(gOpeners().records.Dictionary, r), 0, QStringLiteral("设置"), kWin);
    } else if (k == QStringLiteral("import")) {
        if (CheckPermDenied(rightForChange(), 2))
            return;
        TableImportRequest r;
        r.groupId = mCurGroupIndex;
        r.gridType = mGridType;
        r.tableGroup = mGroupTable;
        r.table = mTableName;
        r.caption = QStringLiteral("商品资料");
        // The window may be closed before the import runs.
        QPointer<GoodsWindow> self(this);
        r.imported = [self] {
            if (self)
                self->LoadMainRSToGrid();
        };
        ImportTableRows(r);
    } else if (k == QStringLiteral("advsql")) {
        ProcAdvSearch();
    }
}

void GoodsWindow::DblClick()
{
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    if (mWinType == 1 && mParentForm) {
        // A picker whose opener is gone hands nothing over (and edits nothing either).
        GoodsPickReceiver *opener = Opener();
        const clsMtlPtr line = grdPage.RowObject<clsMtl>(row);
        if (!opener || !line)
            return;
        line->SetOriginPrice(line->SalePrice);
        if (mSetMtlMode == 1)
            opener->SetMtl(line);
        else if (opener->ReceiverName() == QStringLiteral("frmGoods"))
            opener->InsertMtlBom(line);
        else
            opener->InsertMtl(line);
        return;
    }
    ProcEditMtl();
}

// ---- maintenance ------------------------------------------------------------------------

void GoodsWindow::ProcAddMtl(int operation)
{
    // New goods belong to a group: the one chosen in the tree.
    if (mCurGroupIndex <= 0 && operation != 8) {
        warn(QStringLiteral("请选定分组！"));
        return;
    }
    GoodsRecordRequest req;
    req.operation = operation;
    req.groupId = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
    req.table = mTableName;
    req.gridType = mGridType;
    req.db = &Db();
    if (operation == 8) {
        const clsMtlPtr cur = CurrentLine();
        if (!cur || cur->ID <= 0)
            return;
        req.recordId = cur->ID;
    }
    if (!m_ui || m_ui->EditRecord(req) != 1)
        return;
    LoadMainRSToGrid();
}

void GoodsWindow::ProcEditMtl()
{
    if (mMsgID != 0 && CheckPermDenied(mMsgID, 3))
        return;
    const clsMtlPtr cur = CurrentLine();
    if (!cur || cur->ID <= 0)
        return;
    bool ok = true;
    if (GoodsHasStockOrLines(Db(), cur->Code, &ok) && ok) {
        if (MsgBox(QStringLiteral("该商品已经有出入库记录，不能再修改商品信息,修改后库存汇总将会产生问题！\n"
                                  "如果一定要修改该商品信息系统建议删除出入库资料中有关该商品资料信息再出库！\n"
                                  "管理员权限将可以对此修改，一定要修改该商品资料吗？"),
                   MsgService::OKCancel, MsgService::Question) != MsgService::OK)
            return;
        if (mMsgID != 0 && IsPermDenied(mMsgID, 5)) {
            warn(QStringLiteral("您需要商品资料审核权限，才能执行此操作！") + RightsMenuHint());
            return;
        }
    }
    GoodsRecordRequest req;
    req.operation = 3;
    req.groupId = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
    req.recordId = cur->ID;
    req.table = mTableName;
    req.gridType = mGridType;
    req.db = &Db();
    if (!m_ui || m_ui->EditRecord(req) != 1)
        return;
    const int row = grdPage.Row();
    LoadMainRSToGrid();
    if (!GridFindRow(grdPage, QStringLiteral("ID"), QString::number(req.recordId)) && row < grdPage.Rows())
        grdPage.SetRow(row);
}

void GoodsWindow::ProcDelMtlInfo()
{
    if (DeleteRefused(rightForChange()))
        return;
    QString title;
    QList<int> rows;
    if (!ShowDelMsg(grdPage, title, 0, rows))
        return;
    QList<int> ids;
    const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
    for (int row : rows) {
        const clsMtlPtr m = grdPage.RowObject<clsMtl>(row);
        ids << (m ? m->ID : (idCol >= 0 ? Vb::CInt(grdPage.TextMatrix(row, idCol)) : 0));
    }
    const GoodsDeleteResult r = DeleteGoods(Db(), mTableName, ids);
    if (!r.refusal.isEmpty()) {
        warn(r.refusal);
        return;
    }
    std::vector<int> gone(rows.begin(), rows.end());
    grdPage.RemoveRows(gone);
    GridSetRowNo(grdPage);
    LoadProp(mCurTab, CurrentLine());
}

void GoodsWindow::UpdateMtlIO(bool bUnit)
{
    if (IsPermDenied(mMsgID, 6)) {
        warn(QStringLiteral("需要有商品资料执行权限才能执行此操作！") + RightsMenuHint());
        return;
    }
    const QString more = QStringLiteral("执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?");
    if (bUnit) {
        if (MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的单位同步为同一种类型的单位，如果有的商品涉及多单位出库，切勿执行此操作！\n") + more,
                   MsgService::OKCancel, MsgService::Question) != MsgService::OK)
            return;
        if (MsgBox(QStringLiteral("因为执行此操作将是不可逆转的操作，涉及多单位出入库记录的将被同步成一个单位！请认真考虑是否执行此操作，确认要同步点击确定执行此操作，如果还没想好请先取消！"),
                   MsgService::OKCancel, MsgService::Question, QStringLiteral("再次确认是否同步单位")) != MsgService::OK)
            return;
    } else if (MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的名称、型号规格等内容同步为当前商品的名称、型号规格！\n") + more,
                      MsgService::OKCancel, MsgService::Question) != MsgService::OK) {
        return;
    }
    if (!gDbAdo)
        return;
    Progress::WaitPointer(true);
    const int done = SyncGoodsIntoLines(*gDbAdo, selectedLines(), bUnit);
    Progress::WaitPointer(false);
    warn(done < 0 ? QStringLiteral("同步失败!") : QStringLiteral("同步完成!"));
}

void GoodsWindow::BeforeListEdit(int row, int col, bool &cancel)
{
    Q_UNUSED(row)
    if (mWinType == 1 || grdPage.ColKey(col).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
        cancel = true;
}

void GoodsWindow::ValidateListEdit(int row, int col, bool &cancel)
{
    QString shown;
    QString error;
    const QString typed = grdPage.EditText();
    if (!WriteGoodsCell(Db(), mTableName, grdPage, row, col, typed, &shown, &error)) {
        cancel = true;  // the stored value stays; the cell is edited again with what was typed
        warn(QStringLiteral("修改没有保存：") + error);
        GridKeepEditing(grdPage, row, col, typed);
        return;
    }
    grdPage.SetEditText(shown);
    if (const clsMtlPtr m = grdPage.RowObject<clsMtl>(row)) {
        grdPage.SetTextMatrix(row, col, shown);
        UpdateGridRowToMtl(grdPage, row, m);
    }
}

// ---- detail pages -------------------------------------------------------------------------

void GoodsWindow::TabSwitch(int newPage)
{
    if (newPage == mCurTab)
        return;
    mCurTab = newPage;
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    clsMtlPtr line = grdPage.RowObject<clsMtl>(row);
    if (!line) {
        line = clsMtl::New();
        UpdateGridRowToMtl(grdPage, row, line);
    }
    LoadProp(mCurTab, line);
}

void GoodsWindow::LoadProp(int page, const clsMtlPtr &line)
{
    mPropMtl = line;
    loadPictures();
    if (!line) {
        for (FlexGrid &g : grdProp)
            g.SetRows(g.FixedRows());
        return;
    }
    switch (page) {
    case PageStock:
        if (!m_library)
            LoadGoodsStockPage(grdProp[0], Db(), line->Code, GetPermInFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0));
        break;
    case PagePrice:
        LoadGoodsPricePage(grdProp[1], Db(), line->Code);
        break;
    case PageBom:
        LoadGoodsBomPage(grdProp[2], Db(), line->Code);
        break;
    default:
        break;
    }
}

void GoodsWindow::loadPictures()
{
    pictures = mPropMtl ? LoadGoodsPictures(Db(), mPropMtl->ID) : QList<GoodsPicture>();
    emit PicturesChanged();
}

void GoodsWindow::AddPictures()
{
    if (!mPropMtl || mPropMtl->ID < 1)
        return;
    if (!Db().TableExists(QStringLiteral("Pub_CJImg"))) {
        MsgBox(QStringLiteral("当前数据库没有图片信息表，不能保存图片！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    FileDialogRequest req;
    req.mode = FileDialogRequest::Open;
    req.title = QStringLiteral("选择图片");
    req.filter = QStringLiteral("图片文件(*.jpg;*.jpeg;*.png;*.bmp;*.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif|所有文件(*.*)|*.*");
    req.multiSelect = true;
    req.flags = 0x80A06;
    const QStringList files = FileDialogService::Instance().Choose(req);
    QStringList failures;
    for (const QString &file : files) {
        QString name = QFileInfo(file).completeBaseName();
        if (!MsgService::Instance().Input(QStringLiteral("请输入图片名称"), QString(), name) || name.trimmed().isEmpty())
            continue;
        QString error;
        if (!AddGoodsPicture(Db(), mPropMtl->ID, file, name.trimmed(), &error))
            failures << QFileInfo(file).fileName() + QStringLiteral("：") + error;
    }
    loadPictures();
    if (!failures.isEmpty())
        MsgBox(QStringLiteral("下列图片没有保存：\n") + failures.join(QLatin1Char('\n')), MsgService::OKOnly,
               MsgService::Exclamation);
}

bool GoodsWindow::RenamePicture(int pictureId)
{
    auto it = std::find_if(pictures.begin(), pictures.end(), [pictureId](const GoodsPicture &p) { return p.id == pictureId; });
    if (it == pictures.end())
        return false;
    QString name = it->name;
    if (!MsgService::Instance().Input(QStringLiteral("请输入图片名称"), QString(), name) || name.trimmed().isEmpty()
        || name.trimmed() == it->name)
        return false;
    if (!RenameGoodsPicture(Db(), pictureId, name.trimmed())) {
        MsgBox(QStringLiteral("更名失败：") + UserDbMessage(Db()), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    loadPictures();
    return true;
}

bool GoodsWindow::DeletePicture(int pictureId)
{
    const bool known = std::any_of(pictures.begin(), pictures.end(), [pictureId](const GoodsPicture &p) { return p.id == pictureId; });
    if (DeleteRefused(rightForChange()) || !known || MsgBox(QStringLiteral("确实要删除选定的图片信息？"), MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return false;
    if (!DeleteGoodsPicture(Db(), pictureId)) {
        MsgBox(QStringLiteral("删除失败：") + UserDbMessage(Db()), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    loadPictures();
    return true;
}

QString GoodsWindow::PictureFile(int pictureId) const
{
    for (const GoodsPicture &p : pictures) {
        if (p.id != pictureId)
            continue;
        const QString path = QDir(QDir::tempPath()).filePath(
            QStringLiteral("spadesk_pic_%1.%2").arg(p.id).arg(p.ext.isEmpty() ? QStringLiteral("jpg") : p.ext));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(p.contents) != p.contents.size())
            return QString();
        return path;
    }
    return QString();
}

void GoodsWindow::BeforePropEdit(int page, int row, int col, bool &cancel)
{
    Q_UNUSED(row)
    if (!mPropEnabled) {
        cancel = true;
        return;
    }
    const QString key = grdProp[page].ColKey(col);
    if (page == PageStock)
        cancel = key.compare(QStringLiteral("UpAmount"), Qt::CaseInsensitive) != 0 &&
                 key.compare(QStringLiteral("DownAmount"), Qt::CaseInsensitive) != 0;
    else if (page == PagePrice)
        cancel = key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0;
    else if (page == PageBom)
        // Only what a component row stores: its code, amount and remark ("行号" and "规格" are
        // shown, not stored).
        cancel = key.compare(QStringLiteral("Amount"), Qt::CaseInsensitive) != 0 &&
                 key.compare(QStringLiteral("Remark"), Qt::CaseInsensitive) != 0 &&
                 key.compare(QStringLiteral("Code"), Qt::CaseInsensitive) != 0;
}

void GoodsWindow::ValidatePropEdit(int page, int row, int col, bool &cancel)
{
    FlexGrid &g = grdProp[page];
    if (!CurrentLine())
        return;
    const QString key = g.ColKey(col);
    const QString text = g.EditText();
    const auto refuse = [&](const QString &message) {
        cancel = true;
        warn(message);
        GridKeepEditing(g, row, col, text);
    };
    if (page == PageStock) {
        QString error;
        const std::optional<double> n = TakeNumberInput(text, g.TextMatrix(0, col), &error);
        if (!n) {
            refuse(error);
            return;
        }
        const double v = *n;
        g.SetEditText(Vb::NumToText(v));
        QStringList codes;
        for (const clsMtlPtr &m : selectedLines())
            codes << m->Code;
        if (!WriteStockLimit(Db(), g.TextMatrix(row, g.ColIndex(QStringLiteral("CKName"))), codes, key, v)) {
            cancel = true;
            warn(QStringLiteral("库存上下限没有保存：") + Db().LastError());
        }
    } else if (page == PagePrice) {
        if (text == g.TextMatrix(row, col))
            return;
        QString error;
        if (!WritePriceCell(Db(), Vb::CInt(g.TextMatrix(row, g.ColIndex(QStringLiteral("ID")))), key, text, g.ColDataType(col),
                            &error, g.TextMatrix(0, col)))
            refuse(QStringLiteral("价格没有保存：") + error);
    } else if (page == PageBom) {
        clsMtlPtr m = g.RowObject<clsMtl>(row);
        if (!m) {
            m = clsMtl::New();
            g.SetRowObject(row, m);
        }
        if (key.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0) {
            cancel = true;  // the row is filled from the chosen goods
            BomPickCode(row, text.trimmed());
            return;
        }
        if (key.compare(QStringLiteral("Amount"), Qt::CaseInsensitive) == 0) {
            QString error;
            const std::optional<double> n = TakeNumberInput(text, g.TextMatrix(0, col), &error);
            if (!n) {
                refuse(error);
                return;
            }
            m->SetAmount(*n);
        }
        else if (key.compare(QStringLiteral("BarCode"), Qt::CaseInsensitive) == 0)
            m->BarCode = text;
        else if (key.compare(QStringLiteral("CodeEx"), Qt::CaseInsensitive) == 0)
            m->CodeEx = text;
        else if (key.compare(QStringLiteral("Remark"), Qt::CaseInsensitive) == 0)
            m->Remark = text;
        mBomChanged = true;
    }
}

void GoodsWindow::ProcRefreshMtlCK()
{
    if (!mCurMtl || m_library)
        return;
    const int c = grdProp[0].ColIndex(QStringLiteral("CKName"));
    for (int row = grdProp[0].FixedRows(); c >= 0 && row < grdProp[0].Rows(); ++row)
        UpdateMtlCKKC(grdProp[0].TextMatrix(row, c), mCurMtl, &Db());
    LoadProp(PageStock, mCurMtl);
}

void GoodsWindow::ProcAddPrice()
{
    if (!mPropMtl || mPropMtl->Code.isEmpty() || !mPropEnabled)
        return;
    GridAddNewRecord(grdProp[1], FlexGrid::ntLastChild, Db(), QStringLiteral("Pub_CJPrice"), QStringLiteral("Code"),
                     mPropMtl->Code);
}

void GoodsWindow::ProcDelPrice()
{
    if (mPropEnabled && !DeleteRefused(rightForChange()))
        GridDelFromDB(grdProp[1], Db(), QStringLiteral("Pub_CJPrice"), true, false);
}

void GoodsWindow::ProcSetDftPrice()
{
    const clsMtlPtr line = CurrentLine();
    FlexGrid &g = grdProp[1];
    if (!line || g.Row() < g.FixedRows() || g.Row() >= g.Rows() || !mPropEnabled)
        return;
    const double cost = Vb::Val(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("CostPrice"))));
    const double sale = Vb::Val(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("SalePrice"))));
    if (!SetGoodsDefaultPrice(Db(), mTableName, line->ID, cost, sale)) {
        warn(QStringLiteral("设置缺省价格失败：") + Db().LastError());
        return;
    }
    line->CostPrice = cost;
    line->SalePrice = sale;
    UpdateMtlToGrid(grdPage, line, grdPage.Row(), true);
}

// ---- picking ------------------------------------------------------------------------------

void GoodsWindow::ProcInsertMtl()
{
    GoodsPickReceiver *opener = Opener();
    if (!opener) {
        WriteErrLog(kWin, QStringLiteral("ProcInsertMtl"), QString(), QStringLiteral("没有接收商品的窗口"));
        return;
    }
    const bool bom = opener->ReceiverName() == QStringLiteral("frmGoods");
    for (const clsMtlPtr &m : selectedLines()) {
        if (bom)
            opener->InsertMtlBom(m);
        else
            opener->InsertMtl(m);
    }
    if (FlexGrid *g = opener->LineGrid())
        GridSetRowNo(*g);
}

void GoodsWindow::ProcReplaceMtl()
{
    const QList<clsMtlPtr> lines = selectedLines();
    GoodsPickReceiver *opener = Opener();
    if (!opener || lines.isEmpty()) {
        WriteErrLog(kWin, QStringLiteral("ProcReplaceMtl"), QString(), QStringLiteral("没有接收商品的窗口或选定的商品"));
        return;
    }
    opener->ReplaceMtl(lines.first());
}

bool GoodsWindow::InsertMtl(const clsMtlPtr &cMtl)
{
    if (!cMtl)
        return false;
    if (IsMtlCodeExist(cMtl->Code, &Db()) || cMtl->Code.isEmpty()) {
        MsgBox(QStringLiteral("编码") + cMtl->Code + QStringLiteral("已经存在，请重新输入!"));
        return false;
    }
    if (const TreeNodePtr sel = treeGroup.SelectedItem())
        cMtl->GroupName = sel->Text();
    if (cMtl->GroupID == 0)
        cMtl->GroupID = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
    if (!AddEditMtl(cMtl, &Db()))
        return false;
    const int row = GridAddRow(&grdPage, true);
    return UpdateMtlToGrid(grdPage, cMtl, row, false);
}

// ---- bill of materials --------------------------------------------------------------------

bool GoodsWindow::bomHasCode(const QString &code) const
{
    const FlexGrid &g = grdProp[2];
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int row = g.FixedRows(); c >= 0 && row < g.Rows(); ++row)
        if (g.TextMatrix(row, c).compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool GoodsWindow::InsertMtlBom(const clsMtlPtr &cMtl)
{
    if (!cMtl)
        return false;
    if (bomHasCode(cMtl->Code)) {
        warn(QStringLiteral("编码【") + cMtl->Code + QStringLiteral("】 已经存在！请重新选择!"));
        return false;
    }
    if (mCurMtl && mCurMtl->Code.compare(cMtl->Code, Qt::CaseInsensitive) == 0) {
        warn(QStringLiteral("编码【") + cMtl->Code + QStringLiteral("】 跟主编码相同，请重新选择!"));
        return false;
    }
    cMtl->SetAmount(1);
    const int row = GridAddRow(&grdProp[2], true);
    UpdateMtlToGrid(grdProp[2], cMtl, row, true);
    mBomChanged = true;
    const bool written = UpdateMtlToGrid(grdProp[2], cMtl, row, false);
    GridSetRowNo(grdProp[2]);
    return written;
}

int GoodsWindow::ImportBomRows(const FlexGrid &rows)
{
    const clsMtlPtr parent = CurrentLine();
    if (!parent || !mPropEnabled) {
        warn(QStringLiteral("表格上方还未选择货品！"));
        return 0;
    }
    const int codeCol = rows.ColIndex(QStringLiteral("Code"));
    if (codeCol < 0) {
        warn(QStringLiteral("请在第一行中为编码列选择匹配，再导入！"));
        return 0;
    }
    const auto text = [&rows](int row, const char *key) {
        const int c = rows.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : rows.TextMatrix(row, c).trimmed();
    };
    FlexGrid &g = grdProp[2];
    QStringList passed;
    int added = 0;
    for (int r = rows.FixedRows(); r < rows.Rows(); ++r) {
        if (!rows.IsSelected(r))
            continue;
        const QString code = rows.TextMatrix(r, codeCol).trimmed();
        if (code.isEmpty())
            continue;
        const clsMtlPtr m = GetMtlFromDBByCode(code, 0, QStringLiteral("Code"), &Db());
        if (!m || m->Code.isEmpty() || bomHasCode(m->Code) || parent->Code.compare(m->Code, Qt::CaseInsensitive) == 0) {
            passed << code;
            continue;
        }
        const double amount = Vb::Val(text(r, "Amount"));
        m->SetAmount(amount > 0 ? amount : 1);
        if (const QString v = text(r, "BarCode"); !v.isEmpty())
            m->BarCode = v;
        if (const QString v = text(r, "CodeEx"); !v.isEmpty())
            m->CodeEx = v;
        if (const QString v = text(r, "Remark"); !v.isEmpty())
            m->Remark = v;
        const int row = GridAddRow(&g, true);
        UpdateMtlToGrid(g, m, row, true);
        ++added;
    }
    if (added > 0) {
        // Imported components are stored with the next save like typed ones.
        mBomChanged = true;
        GridSetRowNo(g);
    }
    QString message = QStringLiteral("已导入 %1 行物料结构，请保存。").arg(added);
    if (!passed.isEmpty())
        message += QStringLiteral("\n以下编码不存在、已在列表中或与主编码相同，未导入：") + passed.join(QStringLiteral("、"));
    warn(message);
    if (m_ui)
        m_ui->Refresh();
    return added;
}

void GoodsWindow::BomPickCode(int row, const QString &code)
{
    FlexGrid &g = grdProp[2];
    if (row < g.FixedRows() || row >= g.Rows())
        return;
    if (code.isEmpty()) {
        UpdateMtlToGrid(g, clsMtl::New(), row, true);
        mBomChanged = true;
        return;
    }
    const clsMtlPtr line = GetMtlFromDBByCode(code, 0, QStringLiteral("Code"), &Db());
    if (!line || line->Code.isEmpty()) {
        warn(QStringLiteral("编码【") + code + QStringLiteral("】 不存在！请重新选择!"));
        return;
    }
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (r != row && g.TextMatrix(r, c).compare(code, Qt::CaseInsensitive) == 0) {
            warn(QStringLiteral("编码【") + code + QStringLiteral("】 已经存在！请重新选择!"));
            return;
        }
    if (mCurMtl && mCurMtl->Code.compare(code, Qt::CaseInsensitive) == 0) {
        warn(QStringLiteral("编码【") + code + QStringLiteral("】 跟主编码相同，请重新选择!"));
        return;
    }
    line->SetAmount(1);
    UpdateMtlToGrid(g, line, row, true);
    mBomChanged = true;
}

bool GoodsWindow::SaveBOM(const clsMtlPtr &parent)
{
    if (!mBomChanged)
        return true;
    if (!parent || parent->Code.isEmpty())
        return false;
    QList<BOMItem> items;
    FlexGrid &g = grdProp[2];
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        const clsMtlPtr m = g.RowObject<clsMtl>(row);
        if (!m || m->Code.isEmpty())
            continue;
        items << BOMItem{m->Code, m->Amount(), m->Remark};
    }
    QString error;
    if (!SaveMtlBOM(parent->Code, items, &error, &Db())) {
        if (!error.isEmpty())
            warn(error);
        return false;
    }
    mBomChanged = false;
    return true;
}

void GoodsWindow::BomToolbar(const QString &key)
{
    FlexGrid &g = grdProp[2];
    if (!mPropEnabled && key != QStringLiteral("Export"))
        return;
    if (key == QStringLiteral("Add")) {
        const int row = GridAddRow(&g, true);
        auto m = clsMtl::New();
        m->SetAmount(1);
        g.SetRowObject(row, m);
        GridSetRowNo(g);
        mBomChanged = true;
    } else if (key == QStringLiteral("Delete")) {
        if (DeleteRefused(rightForChange()))
            return;
        GridDelSelRows(g, QString(), 0);
        GridSetRowNo(g);
        mBomChanged = true;
    } else if (key == QStringLiteral("First") || key == QStringLiteral("Top") || key == QStringLiteral("Up") ||
               key == QStringLiteral("Down") || key == QStringLiteral("Last") || key == QStringLiteral("Bottom")) {
        const QString pos = key == QStringLiteral("Up")     ? QStringLiteral("pre")
                            : key == QStringLiteral("Down") ? QStringLiteral("next")
                            : (key == QStringLiteral("Last") || key == QStringLiteral("Bottom")) ? QStringLiteral("bottom")
                                                                                                  : QStringLiteral("first");
        GridGotoPosEx(g, pos);
        mBomChanged = true;
    } else if (key == QStringLiteral("Export") || key == QStringLiteral("Excel")) {
        if (m_ui && !ExportRefused(rightForChange()))
            m_ui->ExportList(g, QStringLiteral("物料结构(BOM)"));
    } else if (key == QStringLiteral("Import")) {
        if (!CurrentLine())
            warn(QStringLiteral("表格上方还未选择货品！"));
        else if (m_ui)
            m_ui->ImportBom(g);
    } else if (key == QStringLiteral("Select")) {
        if (m_ui) {
            const int row = g.Row();
            m_ui->OpenPicker(row >= g.FixedRows() && row < g.Rows() ? g.RowObject<clsMtl>(row) : nullptr);
        }
    } else if (key == QStringLiteral("Save")) {
        const clsMtlPtr parent = CurrentLine();
        if (!parent) {
            warn(QStringLiteral("表格上方还未选择货品！"));
            return;
        }
        if (SaveBOM(parent))
            warn(QStringLiteral("已经成功保存！"));
    }
}

// ---- goods library ------------------------------------------------------------------------

void GoodsWindow::ProcOpenDBFile()
{
    const QString path = ShowOpenFileDialog(GoodsLibraryTemplate(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return;
    QString error;
    DbAdoPtr lib = OpenGoodsLibrary(path, &error);
    if (!lib) {
        warn(QStringLiteral("不能打开商品库：") + error);
        return;
    }
    m_library = lib;
    reloadTree();
    LoadMainRSToGrid();
}

void GoodsWindow::ProcSaveDBFile()
{
    const QString path = ShowSaveFileDialog(GoodsLibraryDefaultPath(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return;
    GoodsLibraryCounts c;
    QString error;
    Progress::WaitPointer(true);
    const bool ok = SaveGoodsLibrary(Db(), path, &c, &error);
    Progress::WaitPointer(false);
    if (ok)
        warn(QStringLiteral("保存成功!共保存分组%1个、商品%2个、物料结构%3行。").arg(c.groups).arg(c.goods).arg(c.boms));
    else
        warn(QStringLiteral("保存商品库失败，文件没有改变：") + error);
}

void GoodsWindow::ProcImpMtlFile()
{
    if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
        warn(AdminOnlyText());
        return;
    }
    QString folder = gRun().DftPathOutput;
    const QString path = ShowOpenFileDialog(folder.isEmpty() ? GoodsLibraryDefaultPath() : folder + QLatin1Char('/'),
                                            QStringLiteral("mtl"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    GoodsLibraryCounts c;
    QString error;
    Progress::WaitPointer(true);
    const bool ok = ImportGoodsLibrary(Db(), path, &c, &error);
    Progress::WaitPointer(false);
    if (ok)
        warn(QStringLiteral("导入成功，共导入分组%1个、商品%2个、物料结构%3行，请退出该界面后，再重新开启！")
                 .arg(c.groups)
                 .arg(c.goods)
                 .arg(c.boms));
    else
        warn(QStringLiteral("导入失败，商品资料没有改变：") + error);
}

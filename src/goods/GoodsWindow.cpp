/*
 * Wires the grids and the group tree to their handlers, chooses the database the window works on,
 * and restores and saves its state. Init comes first, because it drops an open library and sets
 * the mode and line that Load uses. SetMsgID and SetSCBOM must also precede Load, which derives
 * the visible and editable pages from them. Load then lays out the grids, builds the tree and
 * fills the list, and Unload writes back the settings.
 */
#include "GoodsWindow.h"
#include "GoodsWindowPrivate.h"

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

using namespace GoodsWindowDetail;

namespace
{
// Each entry pairs a type number with its caption, such as 1 with 人工服务类; 4 to 6 have no entry.
const QString kTypes = QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类");

QString setting(const QString &name) { return kWin + name; }
}  // namespace

GoodsWindow::GoodsWindow(QObject *parent) : QObject(parent)
{
    grdPage.SetName(QStringLiteral("grdPage"));
    for (int i = 0; i < 3; ++i)
        grdProp[i].SetName(QStringLiteral("grdProp%1").arg(i));
    treeGroup.SetName(QStringLiteral("treeGroup"));
    connect(&grdPage, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        // Heading rows, an emptied grid and a move within the same row leave the detail page as it
        // is: going from column 1 to column 2 of row 3 loads nothing.
        if (newRow <= 0 || newRow >= grdPage.Rows() || newRow == oldRow || newRow < grdPage.FixedRows())
            return;
        clsMtlPtr line = grdPage.RowObject<clsMtl>(newRow);
        if (!line) {
            line = clsMtl::New();
            UpdateGridRowToMtl(grdPage, newRow, line);
        }
        // LoadProp runs while mCurMtl still holds the line being left; the new line becomes
        // current only afterwards.
        LoadProp(mCurTab, line);
        mCurMtl = line;
    });
    connect(&grdPage, &FlexGrid::BeforeEdit, this, &GoodsWindow::BeforeListEdit);
    connect(&grdPage, &FlexGrid::ValidateEdit, this, &GoodsWindow::ValidateListEdit);
    connect(&grdPage, &FlexGrid::DblClick, this, &GoodsWindow::DblClick);
    for (int i = 0; i < 3; ++i) {
        // The page number is captured by value, because the signal does not carry it and the loop
        // variable is gone when the handler runs.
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

// An opened library takes precedence over the account set. With neither, one shared DbAdo that is
// not opened here is returned, so callers still get a valid reference.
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
    // A receiver that is no QObject, such as LineGridReceiver, gives null here and cannot be
    // watched, so it must outlive its use by this window.
    mParentObject.Reset(dynamic_cast<QObject *>(frmParent), this, [this] { emit OpenerGone(); });
    mCurMtl = cMtl;
    mTableName = QStringLiteral("Pub_CJB");
    mGroupTable = QStringLiteral("Pub_CJGroup");
    mViewName = QStringLiteral("v_Pub_CJB");
    m_library.reset();
    // Text-box mode is cleared here, so SetEditTextBox has to be called after Init.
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
    // Everything starts visible and editable and is only narrowed below, so that loading again
    // does not keep refusals from an earlier command id.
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
    // "all" becomes the empty string, the same value reloadTree passes for a library, where group
    // rights do not apply.
    if (mGroupIDs == QStringLiteral("all"))
        mGroupIDs.clear();
    reloadTree();

    mFindStart = QDate::currentDate().addDays(-365);
    mFindEnd = QDate::currentDate();
    if (mWinType == 1 && mCurMtl)
        FindPos(mCurMtl, false);

    // The stored page may be out of range, and it indexes mPageVisible below, so anything outside
    // 0 to 3 becomes 0.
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
        // The first page still visible replaces a hidden one. With mSCBOM set and no command id,
        // pages 0, 1 and 2 are hidden and the search ends at 3, which is never hidden here.
        for (int p = 0; p < 4; ++p)
            if (mPageVisible[p]) {
                mCurTab = p;
                break;
            }
    }
    if (!mPropEnabled)
        for (FlexGrid &g : grdProp)
            g.SetEditable(FlexGrid::edNone);
    // A picker opened on a line has already been positioned by FindPos, so the unfiltered list is
    // not loaded after it.
    if (mWinType != 1 || !mCurMtl)
        LoadMainRSToGrid();
}

void GoodsWindow::reloadTree()
{
    ClearTree(treeGroup);
    bool showCode = mShowCode != 0;
    LoadIndex(treeGroup, Db(), nullptr, 0, showCode, m_library ? QString() : mGroupIDs);
    // Small trees are opened at once: 24 nodes are expanded, 25 are not.
    if (treeGroup.Nodes().Count() < 25)
        ExpandNode(treeGroup);
    // The selected group belonged to the nodes just cleared, so the selection is reset with them.
    mCurGroupIndex = 0;
    mstrNodeIndexs.clear();
}

void GoodsWindow::Unload()
{
    WriteSetting(setting(QStringLiteral("ShowCode")), mShowCode);
    WriteSetting(setting(QStringLiteral("ExpandAll")), mExpandAll);
    WriteSetting(setting(QStringLiteral("ShowCK")), mShowCK);
    WriteSetting(setting(QStringLiteral("TabPropCurTab")), mCurTab);
    // Column widths changed while a library is open are not kept.
    if (!m_library)
        SaveGridColWidth(&grdPage, mGridType);
    mCurGroupIndex = -1;
    mWinType = -1;
}

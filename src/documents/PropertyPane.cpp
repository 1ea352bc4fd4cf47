#include "PropertyPane.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "Launcher.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "PropPageData.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "dlgPropSet.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlDraw.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlJXC.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlRelTables.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSqlConvert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace
{
const QString kSource = QStringLiteral("PropertyPane");
// Layout of the attachment file grid.
constexpr int kPicGridType = 1002;

std::function<void(dlgOrder &)> &billRunner()
{
    static std::function<void(dlgOrder &)> runner;
    return runner;
}

// The page kinds and the containers that show them.
enum Container { cRecord = 0, cDetail = 1, cGrid = 2, cPic = 3, cText = 4, cWord = 5 };

int containerOf(int kind)
{
    switch (kind) {
    case 4:
        return cDetail;
    case 5:
        return cGrid;
    case 6:
        return cPic;
    case 7:
        return cText;
    case 8:
        return cWord;
    default:
        return cRecord;
    }
}

QString cellText(const FlexGrid &g, int row, const char *key)
{
    const int c = g.ColIndex(QLatin1String(key));
    return c < 0 || row < g.FixedRows() || row >= g.Rows() ? QString() : g.TextMatrix(row, c);
}

void loadGrid(FlexGrid &grid, DbAdo &db, const PropQuery &q)
{
    if (q.sql.isEmpty()) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    RecordsetPtr rs = db.OpenRecordsetParams(q.sql, q.params);
    if (!rs) {
        WriteErrLog(kSource, QStringLiteral("LoadProp"), q.sql, db.LastError());
        grid.SetRows(grid.FixedRows());
        return;
    }
    LoadGridByRs(grid, *rs);
}
}  // namespace

void PropertyPane::SetBillWindowRunner(std::function<void(dlgOrder &)> runner) { billRunner() = std::move(runner); }

PropertyPane::PropertyPane(PropertyHost &host, QWidget *parent) : QWidget(parent), mHost(host)
{
    setObjectName(QStringLiteral("PropertyPane"));
    buildUi();
}

PropertyPane::~PropertyPane() = default;

DbAdo *PropertyPane::paneDb() const
{
    DbAdo *db = mHost.HostDb();
    return db ? db : gDbAdo.get();
}

QWidget *PropertyPane::owner()
{
    QWidget *w = mHost.HostWidget();
    return w ? w : this;
}

void PropertyPane::buildUi()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);

    auto *tabsRow = new QHBoxLayout;
    mTabPropM = new QTabBar(this);
    mTabPropM->setObjectName(QStringLiteral("TabPropM"));
    mTabPropM->setVisible(false);
    mTabPropEx = new QTabBar(this);
    mTabPropEx->setObjectName(QStringLiteral("TabPropEx"));
    mTabPropEx->setContextMenuPolicy(Qt::CustomContextMenu);
    mTbrTab = new QToolBar(this);
    mTbrTab->setObjectName(QStringLiteral("tbrTab"));
    QAction *set = mTbrTab->addAction(QStringLiteral("设置"));
    set->setObjectName(QStringLiteral("Set"));
    set->setToolTip(QStringLiteral("显示隐藏 属性页面 设置"));
    connect(set, &QAction::triggered, this, [this] { CallWinCmdMsg(mHost.HostWidget(), 1150); });
    auto *tabsCol = new QVBoxLayout;
    tabsCol->addWidget(mTabPropM);
    tabsCol->addWidget(mTabPropEx);
    tabsRow->addLayout(tabsCol, 1);
    tabsRow->addWidget(mTbrTab);
    box->addLayout(tabsRow);

    mTbrPropEx = new QToolBar(this);
    mTbrPropEx->setObjectName(QStringLiteral("tbrPropEx"));
    const struct
    {
        const char *key, *caption, *tip;
    } buttons[] = {{"Add", "增加", "增加记录"},      {"Edit", "修改", "修改记录"}, {"ReName", "更名", ""},
                   {"Delete", "删除", "删除记录"},   {"Find", "查看", "点击查看大图"}, {"Import", "导入", ""},
                   {"Export", "导出", "导出到Excel"}, {"Design", "设计", "设计输入框形式"}};
    for (const auto &b : buttons) {
        QAction *a = mTbrPropEx->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { toolButton(key); });
    }
    auto *findMenuW = new QMenu(this);
    findMenuW->addAction(QStringLiteral("网页模式浏览"), this, [this] { findMenu(QStringLiteral("FindHttp")); })
        ->setObjectName(QStringLiteral("FindHttp"));
    findMenuW->addAction(QStringLiteral("表格式浏览"), this, [this] { findMenu(QStringLiteral("FindGrid")); })
        ->setObjectName(QStringLiteral("FindGrid"));
    ToolButton(QStringLiteral("Find"))->setMenu(findMenuW);
    mChkShowPropSum = new QCheckBox(QStringLiteral("显示汇总"), this);
    mChkShowPropSum->setObjectName(QStringLiteral("chkShowPropSum"));
    mChkShowPropSumAction = mTbrPropEx->addWidget(mChkShowPropSum);
    box->addWidget(mTbrPropEx);

    mTabProp = new QStackedWidget(this);
    mTabProp->setObjectName(QStringLiteral("TabProp"));
    // Kinds 0 to 3: the window builds no field controls of its own.
    auto *record = new QLabel(QStringLiteral("记录内容显示在列表中。"), mTabProp);
    record->setAlignment(Qt::AlignCenter);
    mTabProp->addWidget(record);
    // Kind 4: the text summary.
    auto *detail = new QWidget(mTabProp);
    auto *detailBox = new QHBoxLayout(detail);
    mTxtDetail = new QPlainTextEdit(detail);
    mTxtDetailEx = new QPlainTextEdit(detail);
    mTxtDetail->setReadOnly(true);
    mTxtDetailEx->setReadOnly(true);
    detailBox->addWidget(mTxtDetail);
    detailBox->addWidget(mTxtDetailEx);
    mTabProp->addWidget(detail);
    // Kind 5: the page grid, its child grid and sum row.
    mGrdProp = new FlexGrid(this);
    mGrdProp->SetName(QStringLiteral("grdProp"));
    mGrdPropEx = new FlexGrid(this);
    mGrdPropEx->SetName(QStringLiteral("grdPropEx"));
    mGrdPropSum = new FlexGrid(this);
    mGrdPropSum->SetName(QStringLiteral("grdPropSum"));
    auto *grid = new QWidget(mTabProp);
    auto *gridBox = new QVBoxLayout(grid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    mElcGrid = new QSplitter(Qt::Horizontal, grid);
    mElcGrid->setObjectName(QStringLiteral("elcGrid"));
    mViewProp = new FlexGridView(mGrdProp, mElcGrid);
    mViewPropEx = new FlexGridView(mGrdPropEx, mElcGrid);
    mViewPropSum = new FlexGridView(mGrdPropSum, grid);
    mViewPropSum->setMaximumHeight(48);
    mViewProp->setObjectName(QStringLiteral("grdProp"));
    mViewPropEx->setObjectName(QStringLiteral("grdPropEx"));
    mViewPropSum->setObjectName(QStringLiteral("grdPropSum"));
    gridBox->addWidget(mElcGrid, 1);
    gridBox->addWidget(mViewPropSum);
    mTabProp->addWidget(grid);
    // Kind 6: attachments (thumbnails, web page, file grid) and the record's picture.
    auto *pic = new QWidget(mTabProp);
    auto *picBox = new QVBoxLayout(pic);
    picBox->setContentsMargins(0, 0, 0, 0);
    mTabPropPic = new QTabBar(pic);
    mTabPropPic->setObjectName(QStringLiteral("TabPropPic"));
    mTabPropPic->addTab(QStringLiteral("缩略图"));
    mTabPropPic->addTab(QStringLiteral("网页"));
    mTabPropPic->addTab(QStringLiteral("列表"));
    mPicStack = new QStackedWidget(pic);
    mLstProp = new QListWidget(mPicStack);
    mLstProp->setObjectName(QStringLiteral("lstProp"));
    mWebBrowser = new QTextBrowser(mPicStack);
    mWebBrowser->setObjectName(QStringLiteral("WebBrowser1"));
    mWebBrowser->setOpenExternalLinks(true);
    mGrdPropPic = new FlexGrid(this);
    mGrdPropPic->SetName(QStringLiteral("grdPropPic"));
    mViewPropPic = new FlexGridView(mGrdPropPic, mPicStack);
    mViewPropPic->setObjectName(QStringLiteral("grdPropPic"));
    InitGridByType(mGrdPropPic, kPicGridType, true, 0);
    mPicStack->addWidget(mLstProp);
    mPicStack->addWidget(mWebBrowser);
    mPicStack->addWidget(mViewPropPic);
    auto *picRow = new QHBoxLayout;
    picRow->addWidget(mPicStack, 1);
    auto *photoCol = new QVBoxLayout;
    mTbrProp = new QToolBar(pic);
    mTbrProp->setObjectName(QStringLiteral("tbrProp"));
    QAction *open = mTbrProp->addAction(QStringLiteral("打开"));
    open->setObjectName(QStringLiteral("Open"));
    open->setToolTip(QStringLiteral("选择图片文件"));
    connect(open, &QAction::triggered, this, [this] { photoButton(QStringLiteral("Open")); });
    QAction *preview = mTbrProp->addAction(QStringLiteral("预览"));
    preview->setObjectName(QStringLiteral("Preview"));
    connect(preview, &QAction::triggered, this, [this] { photoButton(QStringLiteral("Preview")); });
    mPicPhoto = new QLabel(pic);
    mPicPhoto->setObjectName(QStringLiteral("picPhoto"));
    mPicPhoto->setFixedSize(160, 160);
    mPicPhoto->setFrameShape(QFrame::Box);
    photoCol->addWidget(mTbrProp);
    photoCol->addWidget(mPicPhoto);
    photoCol->addStretch(1);
    picRow->addLayout(photoCol);
    picBox->addWidget(mTabPropPic);
    picBox->addLayout(picRow, 1);
    mTabProp->addWidget(pic);
    // Kind 7: the record's remark.
    mRtfProp = new QTextEdit(mTabProp);
    mRtfProp->setObjectName(QStringLiteral("rtfProp"));
    mRtfProp->setAcceptRichText(false);
    mRtfProp->installEventFilter(this);
    mTabProp->addWidget(mRtfProp);
    // Kind 8: documents are not shown in the pane.
    auto *word = new QLabel(QStringLiteral("文档页面不在此显示。"), mTabProp);
    word->setAlignment(Qt::AlignCenter);
    mTabProp->addWidget(word);
    box->addWidget(mTabProp, 1);

    connect(mTabPropM, &QTabBar::currentChanged, this, [this](int i) {
        if (!mBuilding)
            tabMChanged(i);
    });
    connect(mTabPropEx, &QTabBar::currentChanged, this, [this](int i) {
        if (!mBuilding)
            tabExChanged(i);
    });
    // Right-button presses ask the window for its context menus.
    connect(mTabPropEx, &QWidget::customContextMenuRequested, this, [this] { emit PopupMenu(6); });
    mLstProp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mLstProp, &QWidget::customContextMenuRequested, this, [this] { emit PopupMenu(7); });
    const auto rightButton = [this](FlexGrid *g, int menu) {
        connect(g, &FlexGrid::MouseDown, this, [this, menu](int button, int, double, double) {
            if (button == 2)
                emit PopupMenu(menu);
        });
    };
    rightButton(mGrdProp, 2);
    rightButton(mGrdPropEx, 9);
    rightButton(mGrdPropPic, 10);
    connect(mTabPropPic, &QTabBar::currentChanged, this, [this](int i) {
        if (!mBuilding && i >= 0) {
            gRun().ImgBrowMode = i;
            WriteSetting(QStringLiteral("ImgBrowMode"), i);
            mPicStack->setCurrentIndex(i);
        }
    });
    connect(mChkShowPropSum, &QCheckBox::toggled, this, [this](bool on) { showPropSum(on); });
    connect(mGrdProp, &FlexGrid::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { gridRowChanged(oldRow, newRow); });
    connect(mGrdProp, &FlexGrid::AfterSelChange, this, [this](int, int, int newRow, int newCol) {
        // The stock of a goods line shows over its name.
        if (newCol < 0 || mGrdProp->ColKey(newCol) != QLatin1String("CLName") || newRow < mGrdProp->FixedRows()) {
            QToolTip::hideText();
            return;
        }
        auto line = std::make_shared<clsMtl>();
        line->Code = cellText(*mGrdProp, newRow, "CLCode");
        QToolTip::showText(mViewProp->mapToGlobal(QPoint(mViewProp->width() / 2, 0)), GetCKAmountInfo(line, false));
    });
    connect(mGrdProp, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    connect(mGrdProp, &FlexGrid::DblClick, this, [this] { ProcProp(3); });
    connect(mGrdProp, &FlexGrid::AfterUserResize, this, [this](int, int col) {
        if (col >= 1 && col < mGrdPropSum->Cols())
            mGrdPropSum->SetColWidth(col, mGrdProp->ColWidth(col));
    });
    // The sum row scrolled sideways takes the page grid with it.
    connect(mGrdPropSum, &FlexGrid::AfterScroll, this,
            [this](int, int, int, int newLeftCol) { mGrdProp->SetLeftCol(newLeftCol); });
    connect(mGrdPropPic, &FlexGrid::DblClick, this, [this] { WinCmdMsg(1131); });
    connect(mLstProp, &QListWidget::itemDoubleClicked, this, [this] {
        if (const clsProp *p = CurrentPage(); p && paneDb())
            ListViewOpenPic(mLstProp, *paneDb(), p->TableName);
    });
    const int showSum = int(Vb::Val(ReadSetting(mHost.HostWindowName() + QStringLiteral("chkShowPropSum"), 0).toString()));
    mChkShowPropSum->setChecked(showSum != 0);
    showPropSum(showSum != 0);
}

bool PropertyPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mRtfProp && event->type() == QEvent::FocusOut)
        saveRemarkIfChanged();
    return QWidget::eventFilter(watched, event);
}

QAction *PropertyPane::ToolButton(const QString &key) const
{
    for (QToolBar *bar : {mTbrPropEx, mTbrProp, mTbrTab})
        for (QAction *a : bar->actions())
            if (a->objectName() == key)
                return a;
    return nullptr;
}

const clsProp *PropertyPane::CurrentPage() const
{
    return mcurPropPage >= 0 && mcurPropPage < mColProp.size() ? &mColProp[mcurPropPage] : nullptr;
}

// ---- tab definitions ----

void PropertyPane::InitProp()
{
    mlngHasTabPropM = 0;
    const int softId = mHost.HostSoftID();
    DbAdo *sys = gDbSys.get();
    QString error;
    if (!sys || !ReadPropRows(*sys, mHost.HostTabPropInfo(), softId, 0, mAllPages, &error))
        WriteErrLog(kSource, QStringLiteral("InitTabProp"), QString(), error);
    QList<clsProp> top;
    if (!sys || !ReadPropRows(*sys, QStringLiteral("TabPropM"), softId, 0, top, &error) || top.isEmpty()) {
        mColPropM.clear();
        mTabPropM->setVisible(false);
        InitTabPropEx(0);
        return;
    }
    mlngHasTabPropM = 1;
    mColPropM = top;
    mBuilding = true;
    while (mTabPropM->count() > 0)
        mTabPropM->removeTab(0);
    for (const clsProp &p : mColPropM) {
        const int i = mTabPropM->addTab(p.TabCaption);
        mTabPropM->setTabVisible(i, p.TabVisible);
        mTabPropM->setTabData(i, p.TabData);
    }
    mTabPropM->setVisible(true);
    const int stored = int(Vb::Val(ReadSetting(QStringLiteral("CurTabPropM") + QString::number(softId), 0).toString()));
    const int pick = PickShownTab(mColPropM, stored);
    mTabPropM->setCurrentIndex(qMax(0, pick));
    mBuilding = false;
    tabMChanged(mTabPropM->currentIndex());
}

void PropertyPane::tabMChanged(int index)
{
    if (mlngHasTabPropM < 1 || index < 0)
        return;
    saveRemarkIfChanged();
    leavePage();
    WriteSetting(QStringLiteral("CurTabPropM") + QString::number(mHost.HostSoftID()), index);
    const int tabData = mTabPropM->tabData(index).toInt();
    if (tabData > 0) {
        InitTabPropEx(tabData);
        return;
    }
    // A first-level tab without pages empties the second level.
    noPages();
}

void PropertyPane::noPages()
{
    mBuilding = true;
    while (mTabPropEx->count() > 0)
        mTabPropEx->removeTab(0);
    mBuilding = false;
    mColProp.clear();
    mcurPropPage = -1;
    mTabProp->setCurrentIndex(cRecord);
    // No page, no rows to add, change, view, import or export: the page toolbar goes.
    mTbrPropEx->setVisible(false);
}

void PropertyPane::InitTabPropEx(int lObjID)
{
    DbAdo *sys = gDbSys.get();
    QList<clsProp> pages;
    QString error;
    if (!sys || !ReadPropRows(*sys, mHost.HostTabPropInfo(), mHost.HostSoftID(), lObjID, pages, &error)) {
        WriteErrLog(kSource, QStringLiteral("InitTabPropEx"), QString(), error);
        return;
    }
    if (pages.isEmpty()) {
        noPages();
        return;
    }
    mColProp = pages;
    mBuilding = true;
    while (mTabPropEx->count() > 0)
        mTabPropEx->removeTab(0);
    for (const clsProp &p : mColProp) {
        const int i = mTabPropEx->addTab(p.TabCaption);
        mTabPropEx->setTabVisible(i, p.TabVisible);
    }
    const int stored = int(Vb::Val(ReadSetting(QStringLiteral("CurTabPropEx") + QString::number(mHost.HostSoftID()), 0).toString()));
    const int pick = PickShownTab(mColProp, stored);
    mTabPropEx->setCurrentIndex(qMax(0, pick));
    mBuilding = false;
    mcurPropPage = pick;
    if (pick >= 0)
        LoadProp(mcurPropPage, mHost.HostCurrentID());
}

void PropertyPane::tabExChanged(int index)
{
    if (index == mcurPropPage)
        return;
    saveRemarkIfChanged();
    leavePage();
    mcurPropPage = index;
    if (index >= 0)
        LoadProp(index, mHost.HostCurrentID());
}

void PropertyPane::SelectTabM(int index)
{
    if (index >= 0 && index < mTabPropM->count())
        mTabPropM->setCurrentIndex(index);
}

void PropertyPane::SelectPage(int index)
{
    if (index >= 0 && index < mTabPropEx->count())
        mTabPropEx->setCurrentIndex(index);
}

// Leaving a grid page stores the widths of the page that was shown: its grids' column
// widths under its own grid types and its child-grid width in its own row.
void PropertyPane::leavePage()
{
    if (mLoadedPageId < 1) {
        mDispPageId = 0;
        return;
    }
    if (mLoadedGridType != 0)
        SaveGridColWidth(mGrdProp, mLoadedGridType);
    if (mLoadedGridChild != 0) {
        SaveGridColWidth(mGrdPropEx, mLoadedGridChild);
        const QList<int> sizes = mElcGrid->sizes();
        const int width = sizes.size() > 1 ? int(sizes[1] * 15) : 0;
        if (gDbSys && width > 0)
            SavePropChildWidth(*gDbSys, mHost.HostTabPropInfo(), mLoadedPageId, width);
        for (QList<clsProp> *list : {&mColProp, &mAllPages})
            for (clsProp &p : *list)
                if (p.ID == mLoadedPageId)
                    p.GridChildWidth = width;
    }
    mLoadedPageId = 0;
    mLoadedGridType = 0;
    mLoadedGridChild = 0;
    mDispPageId = 0;
}

void PropertyPane::LoadPropDisp(const clsProp &page)
{
    InitGridByType(mGrdProp, page.GridType, true, mHost.HostMsgID());
    InitGridByType(mGrdPropSum, page.GridType, false, mHost.HostMsgID());
    mGrdPropSum->SetFixedRows(0);
    mGrdPropSum->SetRows(1);
    // Rows are picked (several for copying and deleting); cells are never edited in place.
    mGrdProp->SetEditable(FlexGrid::edKbdMouse);
    mGrdProp->SetSelectionMode(FlexGrid::smListBox);
    InitGridComboList(*mGrdProp, page.GridType, false);
    if (page.GridChild != 0) {
        InitGridByType(mGrdPropEx, page.GridChild, true, mHost.HostMsgID());
        InitGridComboList(*mGrdPropEx, page.GridChild, false);
        mViewPropEx->setVisible(true);
        if (page.GridChildWidth > 0)
            mElcGrid->setSizes({qMax(100, mElcGrid->width() - page.GridChildWidth / 15), page.GridChildWidth / 15});
    } else {
        mViewPropEx->setVisible(false);
    }
    if (page.ControlType == 5) {
        mLoadedPageId = page.ID;
        mLoadedGridType = page.GridType;
        mLoadedGridChild = page.GridChild;
    }
    const bool server = gParmSet().ImgSaveMode != 0;
    if (page.HasToolBar) {
        mBuilding = true;
        if (server) {
            mTabPropPic->setTabVisible(0, false);
            mTabPropPic->setTabVisible(1, true);
            mTabPropPic->setTabVisible(2, true);
            mTabPropPic->setCurrentIndex(gRun().ImgBrowMode == 1 ? 1 : 2);
        } else {
            // Files kept here offer only the thumbnails.
            mTabPropPic->setTabVisible(0, true);
            mTabPropPic->setTabVisible(1, false);
            mTabPropPic->setTabVisible(2, false);
            mTabPropPic->setCurrentIndex(0);
        }
        mPicStack->setCurrentIndex(mTabPropPic->currentIndex());
        mBuilding = false;
    }
    const auto show = [this](const char *key, bool on) { ToolButton(QLatin1String(key))->setVisible(on); };
    show("ReName", false);
    show("Find", false);
    // Only the grid pages whose rows come from files offer 导入.
    show("Import", false);
    ToolButton(QStringLiteral("Edit"))->setText(QStringLiteral("修改"));
    bool bar = page.HasToolBar;
    switch (page.ControlType) {
    case 0:
    case 1:
    case 2:
    case 3:
        show("Add", false);
        show("Edit", true);
        show("Delete", false);
        show("Export", false);
        show("Design", true);
        bar = true;
        break;
    case 4:
        bar = false;
        break;
    case 5:
        for (const char *k : {"Add", "Edit", "Delete", "Export", "Design"})
            show(k, true);
        // A member's payment page shows it whatever grid type its rows were given.
        show("Import", importsRows(page));
        mChkShowPropSumAction->setVisible(true);
        break;
    case 6:
        for (const char *k : {"Add", "Edit", "Delete", "Find"})
            show(k, true);
        show("ReName", gRun().ImgBrowMode == 0);
        show("Export", false);
        show("Design", false);
        mChkShowPropSumAction->setVisible(false);
        mLstProp->setProperty("tag", QString::number(page.ID));
        break;
    case 7:
        show("Add", false);
        show("Edit", true);
        ToolButton(QStringLiteral("Edit"))->setText(QStringLiteral("保存修改"));
        for (const char *k : {"Delete", "Import", "Export", "Design"})
            show(k, false);
        mChkShowPropSumAction->setVisible(false);
        bar = true;
        break;
    case 9:
        bar = false;
        break;
    default:
        break;
    }
    mTbrPropEx->setVisible(bar);
    mTabProp->setCurrentIndex(containerOf(page.ControlType));
}

void PropertyPane::showPropSum(bool on) { mViewPropSum->setVisible(on); }

// ---- loading ----

void PropertyPane::showPhoto(const clsProp &page, int id)
{
    mPicPhoto->clear();
    mPicPhoto->setProperty("tag", QString());
    const QString table = SqlCheckedName(page.ChildTableName);
    mTbrProp->setVisible(!table.isEmpty());
    mPicPhoto->setVisible(!table.isEmpty());
    if (table.isEmpty() || id < 1 || !paneDb())
        return;
    RecordsetPtr rs = paneDb()->OpenRecordsetParams(
        QStringLiteral("Select FilePath From ") + table + QStringLiteral(" Where ObjID=? Order By ID Desc"), {id});
    if (!rs || rs->Eof())
        return;
    const QString path = Vb::CStr(rs->Value(0));
    if (ShowPicture(mPicPhoto, path, mPicPhoto->width(), mPicPhoto->height()))
        mPicPhoto->setProperty("tag", path);
}

RecordsetPtr PropertyPane::currentRecord()
{
    const int id = mHost.HostCurrentID();
    if (id < 1)
        return nullptr;
    RecordsetPtr rs = GetRsByID(id, paneDb(), mHost.HostTableName());
    return rs && !rs->Eof() ? rs : nullptr;
}

QString PropertyPane::currentText(const char *column)
{
    RecordsetPtr rs = currentRecord();
    const QString c = QLatin1String(column);
    return rs && rs->HasField(c) ? Vb::CStr(rs->Value(c)) : QString();
}

void PropertyPane::LoadPropData()
{
    saveRemarkIfChanged();
    if (mcurPropPage >= 0)
        LoadProp(mcurPropPage, mHost.HostCurrentID());
}

void PropertyPane::LoadProp(int lPage, int lID)
{
    if (lPage < 0 || lPage >= mColProp.size())
        return;
    try {
        const clsProp page = mColProp[lPage];
        mcurPropType = page.TabData;
        // The pane is laid out once per page shown, so that the widths the user gives its
        // columns last while the list moves from record to record.
        if (page.ID == 0 || page.ID != mDispPageId)
            LoadPropDisp(page);
        mDispPageId = page.ID;
        if (IsPermDenied(GetPropPermKey(page.ID, page.ControlType, page.GridType), 1))
            return;
        DbAdo *db = paneDb();
        if (!db)
            return;
        RecordsetPtr rec = lID > 0 ? GetRsByID(lID, db, mHost.HostTableName()) : nullptr;
        const auto col = [&rec](const char *c) {
            const QString n = QLatin1String(c);
            return rec && !rec->Eof() && rec->HasField(n) ? Vb::CStr(rec->Value(n)) : QString();
        };
        switch (page.ControlType) {
        case 4: {
            mTxtDetail->clear();
            mTxtDetailEx->clear();
            RecordsetPtr shown = rec;
            if (!mHost.HostViewName().isEmpty() && lID > 0)
                shown = GetRsByID(lID, db, mHost.HostViewName());
            if (!shown || shown->Eof())
                break;
            if (!page.ViewName.isEmpty()) {
                const QString name = shown->HasField(page.ViewName) ? Vb::CStr(shown->Value(page.ViewName)) : QString();
                RecordsetPtr named = name.isEmpty() ? nullptr : GetRsByName(name, page.TableName);
                if (named && !named->Eof())
                    FillDetailInfo(named.get(), page.GridType, mTxtDetail, mTxtDetailEx);
            } else {
                FillDetailInfo(shown.get(), mHost.HostGridType(), mTxtDetail, mTxtDetailEx);
            }
            break;
        }
        case 5:
            loadGrid(*mGrdProp, *db, PropGridQuery(page, lID, col("Code"), col("Name")));
            mGrdPropEx->SetRows(mGrdPropEx->FixedRows());
            SetGridTotalRow(*mGrdProp, *mGrdPropSum);
            mViewProp->Refresh();
            mViewPropSum->Refresh();
            break;
        case 6: {
            const PropQuery q = PropAttachQuery(page, lID, gRun().ImgBrowMode);
            RecordsetPtr rs = q.sql.isEmpty() ? nullptr : db->OpenRecordsetParams(q.sql, q.params);
            if (!q.sql.isEmpty() && !rs)
                WriteErrLog(kSource, QStringLiteral("LoadProp"), q.sql, db->LastError());
            if (gParmSet().ImgSaveMode != 0) {
                if (lID != 0)
                    LoadHttpPic(mWebBrowser, *mGrdPropPic, rs.get());
                else
                    mGrdPropPic->SetRows(mGrdPropPic->FixedRows());
                mViewPropPic->Refresh();
            } else {
                LoadListViewPic(mLstProp, rs.get());
            }
            showPhoto(page, lID);
            break;
        }
        case 7:
            // The remark belongs to the record it was read for; without one nothing can be typed.
            mRemarkId = rec && !rec->Eof() ? lID : 0;
            mRtfProp->setPlainText(col("Remark"));
            mRtfProp->setReadOnly(mRemarkId < 1);
            mLoadedRemark = mRtfProp->toPlainText();
            mRtfProp->document()->setModified(false);
            break;
        default:
            break;
        }
    } catch (...) {
        WriteErrLog(kSource, QStringLiteral("LoadProp"), QString(), QStringLiteral("error"));
    }
}

void PropertyPane::gridRowChanged(int oldRow, int newRow)
{
    const clsProp *page = CurrentPage();
    if (!page || !paneDb() || oldRow == newRow || newRow < mGrdProp->FixedRows())
        return;
    const PropQuery q = PropChildQuery(*page, mcurPropType, cellText(*mGrdProp, newRow, "Code"),
                                       int(Vb::Val(cellText(*mGrdProp, newRow, "ID"))));
    if (q.sql.isEmpty())
        return;
    if (page->GridChild == 0 && page->OrderType != 0)
        InitGridByType(mGrdPropEx, 130, true, mHost.HostMsgID());
    loadGrid(*mGrdPropEx, *paneDb(), q);
    mViewPropEx->setVisible(true);
    mViewPropEx->Refresh();
}

QString PropertyPane::GetDetailInfo()
{
    RecordsetPtr rs = currentRecord();
    return rs ? GetTextFromRs(mHost.HostGridType(), *rs) : QString();
}

QList<PropTab> PropertyPane::PropTabs() const { return PlainPropTabs(mAllPages); }

// ---- the remark ----

bool PropertyPane::HasPendingEdits() const
{
    const clsProp *p = CurrentPage();
    return p && p->ControlType == 7 && mRemarkId > 0 && mRtfProp->toPlainText() != mLoadedRemark;
}

bool PropertyPane::SavePending()
{
    if (!HasPendingEdits())
        return true;
    if (!paneDb())
        return false;
    QString error;
    if (!SavePropRemark(*paneDb(), mHost.HostTableName(), mRemarkId, mRtfProp->toPlainText(), &error)) {
        WriteErrLog(kSource, QStringLiteral("rtfProp_Validate"), QString(), error);
        MsgBox(QStringLiteral("备注没有保存：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    mLoadedRemark = mRtfProp->toPlainText();
    return true;
}

void PropertyPane::saveRemarkIfChanged()
{
    if (HasPendingEdits())
        SavePending();
}

void PropertyPane::SaveSettings()
{
    saveRemarkIfChanged();
    leavePage();
    WriteSetting(QStringLiteral("CurTabPropEx") + QString::number(mHost.HostSoftID()), qMax(0, mcurPropPage));
}

// ---- commands ----

bool PropertyPane::WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    switch (iMsgID) {
    case 1124:
        ProcProp(2);
        return true;
    case 1125:
        ProcProp(3);
        return true;
    case 1126:
        if (!DeleteRefused(mHost.HostMsgID()))
            ProcProp(4);
        return true;
    case 14:
        PropPropCopy();
        return true;
    case 1131:
        viewAttachment();
        return true;
    case 1151:
        ProcEquipScrap();
        return true;
    case 1150:
        // The property-tab settings of the module, shown without blocking (modally over a
        // record picker, where they could take no input otherwise); applying them builds
        // this pane's tabs again.
        if (QWidget *blocking = QApplication::activeModalWidget()) {
            dlgPropSet dlg(blocking);
            dlg.Init(this, 112, mHost.HostSoftID());
            dlg.exec();
        } else {
            dlgPropSet::ShowFor(MainWindow::DialogParent(), this, 112, mHost.HostSoftID());
        }
        return true;
    case 1127:
        showGridSet(*mGrdProp, CurrentPage() ? CurrentPage()->GridType : 0, true);
        return true;
    case -3:
        showGridSet(*mGrdPropEx, CurrentPage() ? CurrentPage()->GridChild : 0, true);
        return true;
    case 7:
        showGridSet(*mGrdPropPic, kPicGridType, false);
        return true;
    case 1129:
    case 1052:
        // 导出 takes the page's rows, or on an attachment page its file list; 导出联系记录
        // always the page grid.
        // The list window's right, then the page's own.
        if (ExportRefused(mHost.HostMsgID()))
            return true;
        if (const clsProp *p = CurrentPage()) {
            if (ExportRefused(GetPropPermKey(p->ID, p->ControlType, p->GridType)))
                return true;
            ExportGrid(owner(), iMsgID == 1129 && p->ControlType != 5 ? *mGrdPropPic : *mGrdProp, p->TabCaption);
        } else {
            MsgBox(QStringLiteral("当前列表没有属性页，没有可导出的记录。"), MsgService::OKOnly, MsgService::Information);
        }
        return true;
    case 1044:
        ExecPlan();
        return true;
    default:
        return false;
    }
}

void PropertyPane::viewAttachment()
{
    const clsProp *p = CurrentPage();
    if (!p)
        return;
    const int mode = gRun().ImgBrowMode;
    if (mode == 2) {
        // The file list: the file of its current row.
        OpenAttachFile(*mGrdPropPic, QString(), p->TableName, paneDb());
        return;
    }
    if ((mode != 0 && mode != 1) || !gDbSys)
        return;
    // The page's own rows name files kept in the folder of the page's definition, under the
    // record's code; a page without a definition has no files.
    RecordsetPtr def = gDbSys->OpenRecordsetParams(QStringLiteral("Select ParentPath From DBTblList Where ID=?"), {p->GridType});
    if (!def || def->Eof())
        return;
    // A code is one folder name: separators in it do not lead elsewhere.
    QString code = currentText("Code");
    code.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (code == QLatin1String("..") || code == QLatin1String("."))
        code.clear();
    const QString base = Vb::CStr(def->Value(0)).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') + code;
    OpenAttachFile(*mGrdProp, base, p->TableName, paneDb());
}

void PropertyPane::showGridSet(FlexGrid &grid, int pageGridType, bool modal)
{
    // The grid's own layout first (its tag), else the page's definition.
    int gridType = int(Vb::Val(grid.Tag()));
    if (gridType == 0)
        gridType = pageGridType;
    if (gridType == 0)
        return;
    // Over a modal window (a record picker) the settings are modal too, or they could take
    // no input.
    QWidget *blocking = QApplication::activeModalWidget();
    if (!modal && !blocking) {
        dlgGridSet::ShowFor(MainWindow::DialogParent(), &grid, gridType, 0, nullptr, mHost.HostMsgID());
        return;
    }
    dlgGridSet dlg(blocking ? blocking : MainWindow::DialogParent());
    dlg.SetMsgID(mHost.HostMsgID());
    dlg.Init(&grid, gridType, 0);
    dlg.exec();
}

bool PropertyPane::InsertMtl(const std::shared_ptr<clsMtl> &cMtl)
{
    const clsProp *page = CurrentPage();
    if (!cMtl || !page || page->ControlType != 5 || page->OrderType != 0 || page->TableName.isEmpty() || !paneDb())
        return false;
    const int owner = mHost.HostCurrentID();
    if (owner < 1) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    const clsMtlPtr line = cMtl->Clone();
    line->SetOriginPrice(line->SalePrice);
    const int codeCol = mGrdProp->ColIndex(QStringLiteral("CLCode"));
    if (codeCol >= 0)
        for (int r = mGrdProp->FixedRows(); r < mGrdProp->Rows(); ++r)
            if (mGrdProp->TextMatrix(r, codeCol).compare(line->Code, Qt::CaseInsensitive) == 0)
                return false;
    // Stored first: a line that cannot be stored leaves no row behind.
    QString error;
    const int id = AddPropMtl(*paneDb(), page->TableName, owner, *line, &error);
    if (id == 0) {
        WriteErrLog(kSource, QStringLiteral("InsertMtl"), page->TableName, error);
        MsgBox(QStringLiteral("商品没有保存：") + line->Code, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    const int row = GridAddRow(mGrdProp, true);
    if (row < mGrdProp->FixedRows())
        return false;
    UpdateMtlToGrid(*mGrdProp, line, row, false);
    if (const int idCol = mGrdProp->ColIndex(QStringLiteral("ID")); idCol >= 0)
        mGrdProp->SetTextMatrix(row, idCol, QString::number(id));
    SetGridTotalRow(*mGrdProp, *mGrdPropSum);
    mViewProp->Refresh();
    return true;
}

void PropertyPane::ExecPlan()
{
    const clsProp *page = CurrentPage();
    if (!page || page->ControlType != 5)
        return;
    if (mHost.HostCurrentID() < 1) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (mGrdProp->Row() < mGrdProp->FixedRows() || mGrdProp->Row() >= mGrdProp->Rows()) {
        MsgBox(QStringLiteral("请选定要执行的计划！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString table = page->TableName;
    if (ObjectAddExec(mGrdProp, table, mHost.HostCurrentID(), GetDetailInfo()) == 1)
        RefreshCurrentRecord(table);
}

void PropertyPane::toolButton(const QString &key)
{
    const QString k = key.toLower();
    // Delete and export answer to the list window's right whatever the page shows.
    if ((k == QLatin1String("delete") && DeleteRefused(mHost.HostMsgID()))
        || (k == QLatin1String("export") && ExportRefused(mHost.HostMsgID())))
        return;
    if (!paneDb())
        return;
    const clsProp *page = CurrentPage();
    if (k == QLatin1String("add"))
        WinCmdMsg(1124);
    else if (k == QLatin1String("edit"))
        WinCmdMsg(1125);
    else if (k == QLatin1String("delete"))
        WinCmdMsg(1126);
    else if (k == QLatin1String("rename") && page)
        ListViewRenamePic(mLstProp, *paneDb(), page->TableName);
    else if (k == QLatin1String("find")) {
        if (gRun().ImgBrowMode == 2)
            WinCmdMsg(1131);
        else if (page)
            ListViewOpenPic(mLstProp, *paneDb(), page->TableName);
    } else if (k == QLatin1String("export"))
        WinCmdMsg(1129);
    else if (k == QLatin1String("import"))
        importRows();
    else if (k == QLatin1String("design") && page) {
        // The input form of the page's rows, in the designer of document types.
        FormDesignerRequest r;
        r.id = page->GridType;
        r.softId = mHost.HostSoftID();
        r.dftRptTable = QStringLiteral("DBTblDftRpt");
        ReportOpenResult(OpenWith(gOpeners().config.FormDesigner, r), 0, QStringLiteral("设计输入框形式"), kSource);
    }
}

bool PropertyPane::importsRows(const clsProp &page) const
{
    // Pages of rows of their own (grid types 3034 and 3004), and a member's payments and
    // consumption bills; other pages list bills or records with parts of their own.
    if (importsMemberPayments(page))
        return true;
    return page.ControlType == 5 && page.OrderType == 0 && !page.TableName.isEmpty()
           && (page.GridType == 3034 || page.GridType == 3004);
}

bool PropertyPane::importsMemberPayments(const clsProp &page) const
{
    // A member's payments and consumption bills are taken from files for the members they
    // name; other member pages' rows are bills or records with parts of their own.
    if (page.ControlType != 5 || page.TableName.isEmpty())
        return false;
    return (page.TableName.compare(QLatin1String("Mem_Pay"), Qt::CaseInsensitive) == 0
            || page.TableName.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0)
           && mHost.HostTableName().compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0;
}

void PropertyPane::importRows()
{
    const clsProp *cur = CurrentPage();
    if (!cur || !importsRows(*cur))
        return;
    const clsProp page = *cur;
    if (CheckPermDenied(GetPropPermKey(page.ID, page.ControlType, page.GridType), 2))
        return;
    if (mHost.HostCurrentID() < 1 && !importsMemberPayments(page)) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    TableImportRequest r;
    r.window = owner();
    r.memberPayments = importsMemberPayments(page);
    r.parentId = mHost.HostCurrentID();
    // The rows of a page belong to the current record: it is their owner (ObjID), and no
    // group table is offered.
    r.groupId = r.parentId;
    r.gridType = page.GridType;
    if (r.memberPayments)
        r.tableGroup = mHost.HostTableName();
    r.table = page.TableName;
    r.caption = page.TabCaption;
    QPointer<PropertyPane> self(this);
    r.imported = [self, table = page.TableName] {
        if (self) {
            self->LoadPropData();
            self->RefreshCurrentRecord(table);
        }
    };
    ImportTableRows(r);
}

void PropertyPane::SetImgBrowMode(int mode)
{
    gRun().ImgBrowMode = mode;
    WriteSetting(QStringLiteral("ImgBrowMode"), mode);
    LoadPropData();
}

void PropertyPane::findMenu(const QString &key)
{
    if (key == QLatin1String("FindHttp"))
        SetImgBrowMode(1);
    else if (key == QLatin1String("FindGrid"))
        SetImgBrowMode(2);  // the file grid, the view the server-mode edit and delete work in
}

void PropertyPane::photoButton(const QString &key)
{
    const int id = mHost.HostCurrentID();
    if (id < 1 || !paneDb())
        return;
    const clsProp *page = CurrentPage();
    if (key == QLatin1String("Open")) {
        // The record's one picture lives in the page's picture table, apart from its
        // attachments.
        if (page && !page->ChildTableName.isEmpty())
            SetObjPicture(mPicPhoto, *paneDb(), page->ChildTableName, QStringLiteral("ContB"), QStringLiteral("ObjID"), id);
    } else if (key == QLatin1String("Preview")) {
        if (gRun().ImgBrowMode == 2)
            OpenAttachFile(*mGrdPropPic, QString(), page ? page->TableName : QString(), paneDb());
        else if (!mPicPhoto->property("tag").toString().isEmpty())
            Launcher::ShellOpen(mPicPhoto->property("tag").toString());
    }
}

void PropertyPane::ProcProp(int operation)
{
    const clsProp *cur = CurrentPage();
    if (!cur || !paneDb())
        return;
    const clsProp page = *cur;
    const int rightId = GetPropPermKey(page.ID, page.ControlType, page.GridType);
    if (CheckPermDenied(rightId, operation))
        return;
    const int id = mHost.HostCurrentID();
    RecordsetPtr rec = currentRecord();
    if (id < 1 || !rec) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    DbAdo &db = *paneDb();
    try {
        switch (page.ControlType) {
        case 5: {
            // Bills of another store (the front desk's payments) are only listed here.
            if (page.OrderType != 0 && GetOrderTable(page.OrderType == 3651 ? 51 : page.OrderType).compare(page.TableName, Qt::CaseInsensitive) != 0) {
                MsgBox(QStringLiteral("该页的记录不能在此增加、修改或删除。"), MsgService::OKOnly, MsgService::Exclamation);
                break;
            }
            if (operation == 4) {
                if (page.OrderType != 0) {
                    QStringList codes, failed;
                    QList<int> types;
                    auto take = [&](int r) {
                        if (const QString c = cellText(*mGrdProp, r, "Code"); !c.isEmpty()) {
                            codes << c;
                            types << PropRowOrderType(page, cellText(*mGrdProp, r, "OrderType"));
                        }
                    };
                    for (int i = 0; i < mGrdProp->SelectedRows(); ++i)
                        take(mGrdProp->SelectedRow(i));
                    if (codes.isEmpty() && mGrdProp->Row() >= mGrdProp->FixedRows())
                        take(mGrdProp->Row());
                    if (codes.isEmpty()) {
                        MsgBox(QStringLiteral("请选定要删除的单据！"), MsgService::OKOnly, MsgService::Exclamation);
                        break;
                    }
                    if (MsgBox(QStringLiteral("确实要删除选定的单据吗？\r\r") + codes.join(QLatin1Char('\r')), MsgService::YesNo,
                               MsgService::Question)
                        != MsgService::Yes)
                        break;
                    RemovePropBills(db, types, codes, failed);
                    if (!failed.isEmpty())
                        MsgBox(QStringLiteral("下列单据没有删除：\n") + failed.join(QLatin1Char('\n')), MsgService::OKOnly,
                               MsgService::Exclamation);
                    LoadPropData();
                } else {
                    ObjectDel(page.GridType, *mGrdProp, page.TableName, true, {}, page.ChildTableName);
                }
                RefreshCurrentRecord(page.TableName);
            } else if (page.OrderType != 0) {
                clsOrder order;
                const int row = mGrdProp->Row();
                const bool hasRow = row >= mGrdProp->FixedRows() && row < mGrdProp->Rows();
                if (operation == 3) {
                    if (!hasRow) {
                        MsgBox(QStringLiteral("请选定要修改的单据！"), MsgService::OKOnly, MsgService::Exclamation);
                        break;
                    }
                    order.Code = cellText(*mGrdProp, row, "Code");
                    if (!GetOrderInfo(order, PropRowOrderType(page, cellText(*mGrdProp, row, "OrderType")), db)) {
                        MsgBox(QStringLiteral("单据不存在或已被删除！"), MsgService::OKOnly, MsgService::Exclamation);
                        LoadPropData();
                        break;
                    }
                }
                const QString code = Vb::CStr(rec->Value(QStringLiteral("Code")));
                const QString name = rec->HasField(QStringLiteral("Name")) ? Vb::CStr(rec->Value(QStringLiteral("Name"))) : QString();
                order.ObjID = id;
                order.CustomerCode = code;
                const int ot = page.OrderType;
                if (ot == 1 || ot == 4 || ot == 5 || ot == 31 || ot == 33)
                    order.Vender = name;
                else if (ot == 51 || ot == 3651)
                    order.OldCode = code;
                else
                    order.Customer = name;
                order.SetOrderType(ot);
                if (((ot == 48 && row > 0) || (ot == 46 && operation == 3)) && hasRow) {
                    const int rowType = int(Vb::Val(cellText(*mGrdProp, row, "OrderType")));
                    if (rowType != 0)
                        order.SetOrderType(rowType);
                }
                ShowOrderModal(order, operation);
            } else {
                RecordFormRequest r;
                r.operType = operation;
                r.groupId = id;
                r.grid = mGrdProp;
                r.gridType = page.GridType;
                r.table = page.TableName;
                r.objDetail = GetDetailInfo();
                r.parent = rec;
                r.rightId = rightId;
                ObjectAddEdit(r);
                RefreshCurrentRecord(page.TableName);
            }
            SetGridTotalRow(*mGrdProp, *mGrdPropSum);
            mViewProp->Refresh();
            break;
        }
        case 6: {
            if (gParmSet().ImgSaveMode == 1) {
                if (operation == 2)
                    FtpAddFile(*mGrdPropPic);
                else if (gRun().ImgBrowMode != 2)
                    MsgBox(QStringLiteral("请切换预览模式为列表模式执行此操作！"), MsgService::OKOnly, MsgService::Exclamation);
                else if (operation == 3)
                    FtpEditFile(*mGrdPropPic);
                else
                    FtpDelFile(*mGrdPropPic);
            } else if (operation == 2) {
                ListViewAddPics(mLstProp, db, page.TableName, QStringLiteral("ContB"), QStringLiteral("ObjID"), id);
            } else if (operation == 3) {
                ListViewOpenPic(mLstProp, db, page.TableName);
            } else {
                ListViewDelPic(mLstProp, db, page.TableName);
            }
            break;
        }
        case 7:
            if (SavePending())
                MsgBox(QStringLiteral("备注已保存。"), MsgService::OKOnly, MsgService::Information);
            break;
        default:
            break;
        }
    } catch (...) {
        WriteErrLog(kSource, QStringLiteral("ProcProp"), QString(), QStringLiteral("error"));
    }
}

// ---- bills ----

void PropertyPane::ShowOrderModal(clsOrder &order, int operation)
{
    // The bill runs under its own bill type's right.
    const int rightId = GetOrderMsgID(order.OrderType());
    if (!MainWindow::UnloadDlg(QStringLiteral("dlgOrder")))
        return;
    if (CheckPermDenied(rightId, 1))
        return;
    const QString msg = PropObjMsg(order, currentRecord().get());
    // The bill window deletes itself when it closes (exec ends with that too): the pane only
    // watches it, and frees it only if it is still there afterwards.
    QPointer<dlgOrder> dlg = new dlgOrder(MainWindow::DialogParent());
    if (!dlg->Logic().Init(&order, order.OrderType(), 1,
                           mHost.HostCurrentID(), msg)) {
        delete dlg.data();
        MsgBox(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(order.OrderType()), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    dlg->Logic().SetMsgID(rightId);
    // Only this bill window hands its saved bills back to this pane.
    dlg->Logic().HandBack = [this, operation](const clsOrder &saved) {
        clsOrder copy = saved;
        LoadOrderToGridByRow(&copy, operation);
    };
    dlg->LoadWindow();
    mBillOperation = operation;
    if (billRunner())
        billRunner()(*dlg);
    else
        dlg->exec();
    mBillOperation = 0;
    delete dlg.data();
}

void PropertyPane::LoadOrderToGridByRow(clsOrder *order, int msgId)
{
    // Only the bill window this pane opened hands bills back; a bill saved anywhere else
    // leaves the page as it is.
    if (!order || mBillOperation == 0 || !paneDb())
        return;
    try {
        clsOrder stored;
        stored.Code = order->Code;
        DbAdo &db = *paneDb();
        if (!GetOrderInfo(stored, order->OrderType(), db))
            return;
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From ") + SqlCheckedName(GetOrderTable(order->OrderType()))
                                                     + QStringLiteral(" Where ID=?"),
                                                 {stored.ID});
        if (!rs || rs->Eof())
            return;
        // The row that shows this bill already, else a new row for it (a bill added, or a
        // bill the user moved on to in the bill window).
        int row = -1;
        for (int r = mGrdProp->FixedRows(); r < mGrdProp->Rows() && row < 0; ++r)
            if (cellText(*mGrdProp, r, "Code").compare(stored.Code, Qt::CaseInsensitive) == 0
                && (mGrdProp->ColIndex(QStringLiteral("ID")) < 0 || int(Vb::Val(cellText(*mGrdProp, r, "ID"))) == stored.ID))
                row = r;
        if (row < 0 && msgId != 2) {
            const int cur = mGrdProp->Row();
            if (cur >= mGrdProp->FixedRows() && cur < mGrdProp->Rows()
                && int(Vb::Val(cellText(*mGrdProp, cur, "ID"))) == stored.ID)
                row = cur;
        }
        if (row < 0)
            row = GridAddRow(mGrdProp, false);
        if (row < mGrdProp->FixedRows())
            return;
        LoadGridRowByRs(mGrdProp, *rs, row);
        SetGridTotalRow(*mGrdProp, *mGrdPropSum);
        mViewProp->Refresh();
        RefreshCurrentRecord(QStringLiteral("jxc_iock"));
    } catch (...) {
        WriteErrLog(kSource, QStringLiteral("LoadOrderToGridByRow"), QString(), QStringLiteral("error"));
    }
}

void PropertyPane::RefreshCurrentRecord(const QString &table)
{
    const int id = mHost.HostCurrentID();
    if (id < 1 || !paneDb())
        return;
    RelSave save;
    save.Table = table;
    save.ObjID = id;
    save.OwnerTable = mHost.HostTableName();
    QString error;
    if (!UpdateRelTablesOnSave(save, *paneDb(), &error))
        WriteErrLog(kSource, QStringLiteral("RefreshCurrentRecord"), table, error);
    mHost.HostRecordChanged();
}

// ---- copy and scrapping ----

void PropertyPane::PropPropCopy()
{
    const clsProp *page = CurrentPage();
    FlexGrid *list = mHost.HostRecordGrid();
    if (!paneDb())
        return;
    if (!page || page->ControlType != 5 || page->OrderType != 0 || !list) {
        MsgBox(QStringLiteral("当前属性页不能拷贝。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QList<int> sources;
    for (int i = 0; i < mGrdProp->SelectedRows(); ++i) {
        const int id = int(Vb::Val(cellText(*mGrdProp, mGrdProp->SelectedRow(i), "ID")));
        if (id > 0 && !sources.contains(id))
            sources << id;
    }
    if (sources.isEmpty()) {
        MsgBox(QStringLiteral("请先选择要拷贝的属性记录！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QList<int> targets;
    for (int i = 0; i < list->SelectedRows(); ++i)
        targets << int(Vb::Val(cellText(*list, list->SelectedRow(i), "ID")));
    Progress::On(QStringLiteral("开始拷贝属性内容"));
    QString error;
    const int written = CopyPropRows(*paneDb(), page->TableName, sources, targets, mHost.HostCurrentID(),
                                     [](int i, int n) { Progress::Value(i * 100 / qMax(1, n)); }, &error);
    Progress::Off();
    if (written < 0) {
        WriteErrLog(kSource, QStringLiteral("PropPropCopy"), QString(), error);
        MsgBox(QStringLiteral("拷贝没有完成，没有写入任何记录。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("拷贝成功!"), MsgService::OKOnly, MsgService::Information);
}

void PropertyPane::ProcEquipScrap()
{
    // The main bar offers the command over every record list; only equipment is scrapped.
    if (mHost.HostTableName().compare(QLatin1String("EquipMent"), Qt::CaseInsensitive) != 0) {
        MsgBox(QStringLiteral("资产清除只用于资产设备的列表，请先打开资产资料或设备列表。"), MsgService::OKOnly,
               MsgService::Information);
        return;
    }
    // The list's current row, not a record it showed before a search emptied it.
    const FlexGrid *list = mHost.HostRecordGrid();
    const bool listed = list && list->Row() >= list->FixedRows() && list->Row() < list->Rows();
    RecordsetPtr rec = paneDb() && listed ? currentRecord() : nullptr;
    if (!rec) {
        MsgBox(QStringLiteral("请选定要报废的资产设备！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (CheckPermDenied(mHost.HostMsgID(), 4))
        return;
    RecordFormRequest r;
    r.operType = 3;
    r.groupId = qMax(0, mHost.HostGroupID());
    r.grid = mHost.HostRecordGrid();
    r.gridType = 5010;
    r.table = mHost.HostTableName();
    r.objDetail = GetDetailInfo();
    r.tableGroup = mHost.HostTableGroup();
    // Only a confirmed scrapping writes the scrapped-equipment row.
    if (!r.grid || ObjectAddEdit(r) != 1)
        return;
    QString error;
    if (!ScrapEquipment(*paneDb(), mHost.HostCurrentID(), &error)) {
        WriteErrLog(kSource, QStringLiteral("ProcEquipScrap"), QString(), error);
        MsgBox(QStringLiteral("报废记录没有保存。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    mHost.HostRecordChanged();
}

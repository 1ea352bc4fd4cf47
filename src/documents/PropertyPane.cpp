/*
 * Builds the property pane below a record list and switches between its pages. InitProp reads the
 * tab definitions and fills an optional first level of tabs; the chosen one leads through
 * InitTabPropEx to the second level, and the page picked there goes to LoadProp. LoadPropDisp fits
 * grids, toolbar and visible container to that page. While tabs are rebuilt mBuilding mutes their
 * signals, so the code then calls the handler or loader itself. Before a page is left, its remark
 * and column widths have to be stored, as both belong to the page still recorded as current.
 */
#include "PropertyPane.h"
#include "PropertyPanePrivate.h"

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

using namespace PropertyPaneDetail;

namespace
{
// The page kinds and the containers that show them.
enum Container { cRecord = 0, cDetail = 1, cGrid = 2, cPic = 3, cText = 4, cWord = 5 };

// The result is used as an index into mTabProp, so the Container values must match the order in
// which buildUi adds the widgets. Kinds without a case, such as 0 to 3 and 9, land on the record
// container.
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
}  // namespace

// The runner goes into the place that billRunner() refers to, so a later call replaces the earlier
// one.
void PropertyPane::SetBillWindowRunner(std::function<void(dlgOrder &)> runner) { billRunner() = std::move(runner); }

// The host must be able to give its window name by now, since buildUi uses it to look up a stored
// setting.
PropertyPane::PropertyPane(PropertyHost &host, QWidget *parent) : QWidget(parent), mHost(host)
{
    setObjectName(QStringLiteral("PropertyPane"));
    buildUi();
}

PropertyPane::~PropertyPane() = default;

// The host's own connection comes before the shared one. The result is null when neither exists,
// so it has to be checked before use.
DbAdo *PropertyPane::paneDb() const
{
    DbAdo *db = mHost.HostDb();
    return db ? db : gDbAdo.get();
}

// Falls back to the pane itself, so there is a widget even when the host has none.
QWidget *PropertyPane::owner()
{
    QWidget *w = mHost.HostWidget();
    return w ? w : this;
}

// Widgets come first, then the connections, and the stored state of the sum box last, when
// everything its handler touches exists.
void PropertyPane::buildUi()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);

    auto *tabsRow = new QHBoxLayout;
    mTabPropM = new QTabBar(this);
    mTabPropM->setObjectName(QStringLiteral("TabPropM"));
    // Stays hidden until InitProp finds first-level tabs; many-level pages and single-level pages
    // share this layout.
    mTabPropM->setVisible(false);
    mTabPropEx = new QTabBar(this);
    mTabPropEx->setObjectName(QStringLiteral("TabPropEx"));
    mTabPropEx->setContextMenuPolicy(Qt::CustomContextMenu);
    mTbrTab = new QToolBar(this);
    mTbrTab->setObjectName(QStringLiteral("tbrTab"));
    QAction *set = mTbrTab->addAction(QStringLiteral("设置"));
    set->setObjectName(QStringLiteral("Set"));
    set->setToolTip(QStringLiteral("显示隐藏 属性页面 设置"));
    // The button changes nothing in the pane; it sends command 1150 to the host's window.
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
    // The key becomes the action's object name, by which ToolButton finds it, and is also what
    // toolButton receives. Changing a key here means changing it in LoadPropDisp too.
    for (const auto &b : buttons) {
        QAction *a = mTbrPropEx->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        // The lambda needs a copy of its own, since the table of buttons is gone once buildUi
        // returns.
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { toolButton(key); });
    }
    auto *findMenuW = new QMenu(this);
    findMenuW->addAction(QStringLiteral("网页模式浏览"), this, [this] { findMenu(QStringLiteral("FindHttp")); })
        ->setObjectName(QStringLiteral("FindHttp"));
    findMenuW->addAction(QStringLiteral("表格式浏览"), this, [this] { findMenu(QStringLiteral("FindGrid")); })
        ->setObjectName(QStringLiteral("FindGrid"));
    // ToolButton can be used although mTbrProp is created only further down: it looks through
    // mTbrPropEx first and stops there at Find. A key not on that bar could not be looked up yet.
    ToolButton(QStringLiteral("Find"))->setMenu(findMenuW);
    mChkShowPropSum = new QCheckBox(QStringLiteral("显示汇总"), this);
    mChkShowPropSum->setObjectName(QStringLiteral("chkShowPropSum"));
    // A widget placed in a toolbar is shown and hidden through its action, so the action is kept
    // for LoadPropDisp.
    mChkShowPropSumAction = mTbrPropEx->addWidget(mChkShowPropSum);
    box->addWidget(mTbrPropEx);

    // The order of the addWidget calls below fixes the indexes: 0 record, 1 detail, 2 grid, 3
    // attachments, 4 remark, 5 documents.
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
    // The splitter holds the page grid at position 0 and the child grid at 1; leavePage reads the
    // child's width from position 1. The sum row sits outside it, under both.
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
    // The tab positions 0, 1 and 2 are at once the indexes in mPicStack and the values of
    // ImgBrowMode, so all three must keep the same order.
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
    // This grid has one fixed type and is set up once, whereas the page, child and sum grids are
    // set up again for each page.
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
    // The remark is plain text, so formatting is dropped from what is pasted.
    mRtfProp->setAcceptRichText(false);
    // Lets eventFilter see the editor lose the focus, which is one of the moments when the remark
    // is stored.
    mRtfProp->installEventFilter(this);
    mTabProp->addWidget(mRtfProp);
    // Kind 8: documents are not shown in the pane.
    auto *word = new QLabel(QStringLiteral("文档页面不在此显示。"), mTabProp);
    word->setAlignment(Qt::AlignCenter);
    mTabProp->addWidget(word);
    box->addWidget(mTabProp, 1);

    // Qt also emits currentChanged while tabs are added and removed; without the test each step of
    // a rebuild would load a page.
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
    // The numbers tell the window which menu is wanted: 2 for the page grid, 9 for the child grid
    // and 10 for the file grid, beside 6 for the page tabs and 7 for the thumbnails.
    rightButton(mGrdProp, 2);
    rightButton(mGrdPropEx, 9);
    rightButton(mGrdPropPic, 10);
    // Only a choice made by the user is remembered. When LoadPropDisp forces a tab, mBuilding is
    // set and the stored mode stays as it was.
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
        // The stock lookup gets a line that carries nothing but the code.
        auto line = std::make_shared<clsMtl>();
        line->Code = cellText(*mGrdProp, newRow, "CLCode");
        // The tip is anchored at the middle of the grid's upper edge: in a view 600 wide, at x
        // 300.
        QToolTip::showText(mViewProp->mapToGlobal(QPoint(mViewProp->width() / 2, 0)), GetCKAmountInfo(line, false));
    });
    // LoadPropDisp makes the grid editable, so it is this cancel that keeps the cells from being
    // changed in place.
    connect(mGrdProp, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    connect(mGrdProp, &FlexGrid::DblClick, this, [this] { ProcProp(3); });
    // A column resized in the page grid takes its sum column along, or the totals would no longer
    // stand under their figures. Column 0 and columns the sum grid lacks are left out.
    connect(mGrdProp, &FlexGrid::AfterUserResize, this, [this](int, int col) {
        if (col >= 1 && col < mGrdPropSum->Cols())
            mGrdPropSum->SetColWidth(col, mGrdProp->ColWidth(col));
    });
    // The sum row scrolled sideways takes the page grid with it.
    connect(mGrdPropSum, &FlexGrid::AfterScroll, this,
            [this](int, int, int, int newLeftCol) { mGrdProp->SetLeftCol(newLeftCol); });
    connect(mGrdPropPic, &FlexGrid::DblClick, this, [this] { WinCmdMsg(1131); });
    // Opening a picture needs both a current page, for the table, and a connection; without either
    // the double click does nothing.
    connect(mLstProp, &QListWidget::itemDoubleClicked, this, [this] {
        if (const clsProp *p = CurrentPage(); p && paneDb())
            ListViewOpenPic(mLstProp, *paneDb(), p->TableName);
    });
    // The key starts with the host's window name, so each kind of window remembers its own choice.
    const int showSum = int(Vb::Val(ReadSetting(mHost.HostWindowName() + QStringLiteral("chkShowPropSum"), 0).toString()));
    mChkShowPropSum->setChecked(showSum != 0);
    // A new check box is already unchecked, so a stored 0 emits no signal; without this call the
    // sum row would stay visible.
    showPropSum(showSum != 0);
}

bool PropertyPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mRtfProp && event->type() == QEvent::FocusOut)
        saveRemarkIfChanged();
    // The event is passed on in every case, as the editor still has to handle its own loss of
    // focus.
    return QWidget::eventFilter(watched, event);
}

// The bars are searched in this order and the first match wins. An unknown key gives null, while
// LoadPropDisp uses the result unchecked, so the keys there have to exist.
QAction *PropertyPane::ToolButton(const QString &key) const
{
    for (QToolBar *bar : {mTbrPropEx, mTbrProp, mTbrTab})
        for (QAction *a : bar->actions())
            if (a->objectName() == key)
                return a;
    return nullptr;
}

// Null when no page is current. The pointer leads into mColProp and must not be kept across a
// change of tabs that replaces the list.
const clsProp *PropertyPane::CurrentPage() const
{
    return mcurPropPage >= 0 && mcurPropPage < mColProp.size() ? &mColProp[mcurPropPage] : nullptr;
}

// ---- tab definitions ----

void PropertyPane::InitProp()
{
    // Cleared first, because tabMChanged does nothing while it is below 1.
    mlngHasTabPropM = 0;
    const int softId = mHost.HostSoftID();
    DbAdo *sys = gDbSys.get();
    QString error;
    // A failed read is logged but does not end the set-up; the tabs are still read below.
    if (!sys || !ReadPropRows(*sys, mHost.HostTabPropInfo(), softId, 0, mAllPages, &error))
        WriteErrLog(kSource, QStringLiteral("InitTabProp"), QString(), error);
    QList<clsProp> top;
    // With no database, a failed read or no first-level rows, the pages under object 0 form the
    // only level.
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
    // The stored tab may be hidden or gone by now, so PickShownTab decides; a negative answer is
    // raised to 0 for the tab bar.
    const int pick = PickShownTab(mColPropM, stored);
    mTabPropM->setCurrentIndex(qMax(0, pick));
    mBuilding = false;
    // Called directly because the signal was muted during the rebuild, and nothing would be loaded
    // otherwise.
    tabMChanged(mTabPropM->currentIndex());
}

// The remark and the widths are stored before InitTabPropEx replaces mColProp and the grids'
// layout. That function does not do it itself.
void PropertyPane::tabMChanged(int index)
{
    if (mlngHasTabPropM < 1 || index < 0)
        return;
    saveRemarkIfChanged();
    leavePage();
    WriteSetting(QStringLiteral("CurTabPropM") + QString::number(mHost.HostSoftID()), index);
    // The tab's data is the object ID under which its pages are defined; 0 or less means that it
    // has none.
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
    // Muted because removing tabs moves the current one, and tabExChanged would load pages that
    // are just being taken away.
    mBuilding = true;
    while (mTabPropEx->count() > 0)
        mTabPropEx->removeTab(0);
    mBuilding = false;
    mColProp.clear();
    // With -1 CurrentPage returns null, which is how the other methods learn that there is no
    // page.
    mcurPropPage = -1;
    mTabProp->setCurrentIndex(cRecord);
    // No page, no rows to add, change, view, import or export: the page toolbar goes.
    mTbrPropEx->setVisible(false);
}

void PropertyPane::InitTabPropEx(int lObjID)
{
    DbAdo *sys = gDbSys.get();
    // The rows are read into a local list first, so a failed read leaves the tabs and pages as
    // they were.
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
        // A hidden page keeps its tab, so a tab's index is always its index in mColProp.
        mTabPropEx->setTabVisible(i, p.TabVisible);
    }
    // There is one stored index for each soft ID, whatever the first-level tab: for soft ID 2 the
    // key is CurTabPropEx2. The index can therefore come from another set of pages.
    const int stored = int(Vb::Val(ReadSetting(QStringLiteral("CurTabPropEx") + QString::number(mHost.HostSoftID()), 0).toString()));
    const int pick = PickShownTab(mColProp, stored);
    mTabPropEx->setCurrentIndex(qMax(0, pick));
    mBuilding = false;
    // Unlike the tab bar, this keeps a negative pick, so with no page to show none is current and
    // none is loaded.
    mcurPropPage = pick;
    if (pick >= 0)
        LoadProp(mcurPropPage, mHost.HostCurrentID());
}

void PropertyPane::tabExChanged(int index)
{
    // Keeps a page that is already current from being stored and loaded again.
    if (index == mcurPropPage)
        return;
    // Both calls must come before mcurPropPage changes, because until then it still names the page
    // whose text and widths are on screen.
    saveRemarkIfChanged();
    leavePage();
    mcurPropPage = index;
    if (index >= 0)
        LoadProp(index, mHost.HostCurrentID());
}

// Goes through the tab bar so that its handler runs as on a click. An index out of range is
// ignored, and choosing the current tab has no effect.
void PropertyPane::SelectTabM(int index)
{
    if (index >= 0 && index < mTabPropM->count())
        mTabPropM->setCurrentIndex(index);
}

// Works like SelectTabM for the second level; a hidden tab is not filtered out here.
void PropertyPane::SelectPage(int index)
{
    if (index >= 0 && index < mTabPropEx->count())
        mTabPropEx->setCurrentIndex(index);
}

// Leaving a grid page stores the widths of the page that was shown: its grids' column
// widths under its own grid types and its child-grid width in its own row.
void PropertyPane::leavePage()
{
    // LoadPropDisp records an ID only for grid pages, so for other kinds there are no widths to
    // store.
    if (mLoadedPageId < 1) {
        mDispPageId = 0;
        return;
    }
    if (mLoadedGridType != 0)
        SaveGridColWidth(mGrdProp, mLoadedGridType);
    if (mLoadedGridChild != 0) {
        SaveGridColWidth(mGrdPropEx, mLoadedGridChild);
        const QList<int> sizes = mElcGrid->sizes();
        // The stored width is fifteen times the width in pixels, so 200 pixels are kept as 3000;
        // LoadPropDisp divides by the same 15.
        const int width = sizes.size() > 1 ? int(sizes[1] * 15) : 0;
        // A width of 0, as with a collapsed child grid, does not overwrite the stored one.
        if (gDbSys && width > 0)
            SavePropChildWidth(*gDbSys, mHost.HostTabPropInfo(), mLoadedPageId, width);
        // Both lists hold their own copy of the page, so each is updated; coming back to the page
        // then shows the new width without reading the definitions again.
        for (QList<clsProp> *list : {&mColProp, &mAllPages})
            for (clsProp &p : *list)
                if (p.ID == mLoadedPageId)
                    p.GridChildWidth = width;
    }
    // Forgotten once stored, so a second call cannot save the columns of another layout under the
    // old grid types.
    mLoadedPageId = 0;
    mLoadedGridType = 0;
    mLoadedGridChild = 0;
    mDispPageId = 0;
}

// Prepares the look of a page and loads no rows. The widgets are shared by all pages, so whatever
// one kind changes has to be set back for the next.
void PropertyPane::LoadPropDisp(const clsProp &page)
{
    InitGridByType(mGrdProp, page.GridType, true, mHost.HostMsgID());
    // The sum grid takes the same grid type as the page grid, so its columns match one to one; it
    // then loses its header and keeps a single row.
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
        // In a splitter 1000 pixels wide a stored 3000 gives the child grid 200 and the page grid
        // 800. The page grid is given at least 100 even when the child asks for more. Without a
        // stored width the present split stays.
        if (page.GridChildWidth > 0)
            mElcGrid->setSizes({qMax(100, mElcGrid->width() - page.GridChildWidth / 15), page.GridChildWidth / 15});
    } else {
        mViewPropEx->setVisible(false);
    }
    // Notes what leavePage has to store later. The types are copied because the page definitions
    // may have been replaced by then.
    if (page.ControlType == 5) {
        mLoadedPageId = page.ID;
        mLoadedGridType = page.GridType;
        mLoadedGridChild = page.GridChild;
    }
    const bool server = gParmSet().ImgSaveMode != 0;
    if (page.HasToolBar) {
        // Muted so that the tab forced here does not become the user's stored browse mode.
        mBuilding = true;
        if (server) {
            mTabPropPic->setTabVisible(0, false);
            mTabPropPic->setTabVisible(1, true);
            mTabPropPic->setTabVisible(2, true);
            // Mode 1 opens the web page; any other value, including the thumbnails' 0, opens the
            // list, as the thumbnails are not offered here.
            mTabPropPic->setCurrentIndex(gRun().ImgBrowMode == 1 ? 1 : 2);
        } else {
            // Files kept here offer only the thumbnails.
            mTabPropPic->setTabVisible(0, true);
            mTabPropPic->setTabVisible(1, false);
            mTabPropPic->setTabVisible(2, false);
            mTabPropPic->setCurrentIndex(0);
        }
        // The muted handler would have switched the stack, so it is done by hand.
        mPicStack->setCurrentIndex(mTabPropPic->currentIndex());
        mBuilding = false;
    }
    const auto show = [this](const char *key, bool on) { ToolButton(QLatin1String(key))->setVisible(on); };
    // These start hidden because not every kind below sets them; a button left by the previous
    // page would otherwise stay.
    show("ReName", false);
    show("Find", false);
    // Only the grid pages whose rows come from files offer 导入.
    show("Import", false);
    // A remark page gives this same button another caption, so the usual one is restored first.
    ToolButton(QStringLiteral("Edit"))->setText(QStringLiteral("修改"));
    // Starts from the page's own flag. Record and remark pages turn the bar on regardless, kinds 4
    // and 9 turn it off, and grids and attachments keep the flag.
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
    // Applied after the switch, when the kind has had its say over the page's flag.
    mTbrPropEx->setVisible(bar);
    mTabProp->setCurrentIndex(containerOf(page.ControlType));
}

// Hides only the view. The sum grid itself stays, so widths changed in the meantime still reach it
// and fit when it is shown again.
void PropertyPane::showPropSum(bool on) { mViewPropSum->setVisible(on); }

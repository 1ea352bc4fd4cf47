// The front-desk status board: its pages of place tiles, the line grid, the totals and the timed refresh.

#include "frmHotel.h"
#include "frmHotelPrivate.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlName.h"
#include "SysDataServices.h"
#include "TreeCtl.h"
#include "TreeCtlView.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "RunValues.h"
#include "dlgGridSet.h"
#include "dlgHotelCmd.h"
#include "dlgPerm.h"
#include "dlgHotelEdit.h"
#include "dlgHotelJBGL.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlRights.h"
#include "mdlShift.h"
#include "mdlUsers.h"
#include "mdlHotelUpkeep.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlIndex.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace HotelBoardShared;

namespace
{
// Tile texts use CR line breaks; the grid shows them on separate lines.
QString TileText(const clsHotel &h, int showState)
{
    return h.GetCellText(showState).replace(QChar(13), QChar(10));
}
}

frmHotel::frmHotel(QWidget *parent) : QWidget(parent)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("前台房态"));
    mShowState = Vb::CInt(ReadSetting(QStringLiteral("ShowState"), 1));
    mTileWidth = Vb::CInt(ReadSetting(QStringLiteral("grdColWidth"), 1200));
    mGridWidth = Vb::Val(ReadSetting(kWin + QStringLiteral("grdPageWidth"), 12000).toString());
    mCols = HotelBoard::BoardColumns(mGridWidth, mTileWidth);
    mFontSize = Vb::CInt(ReadSetting(QStringLiteral("grdFontSize"), 12));
    mFontBold = Vb::CInt(ReadSetting(QStringLiteral("grdFontBold"), 1));
    mRowHeightMin = Vb::CInt(ReadSetting(QStringLiteral("grdRowHeightMin"), 1000));
    BuildUi();
    for (Page &p : m_pages) {
        p.tiles->SetRowHeightMin(mRowHeightMin);
        QFont f = p.tilesView->font();
        if (mFontSize > 0)
            f.setPointSize(mFontSize);
        f.setBold(mFontBold != 0);
        p.tilesView->setFont(f);
    }
    DbAdo *db = gDbAdo.get();
    const QString moduleTable = gSoftParm().TableName.isEmpty() ? QStringLiteral("Hotel") : gSoftParm().TableName;
    m_pages[0].placeList = db ? HotelBoard::PlaceListOf(*db, moduleTable) : moduleTable;
    m_pages[0].groupTable = gSoftParm().TableGroup.isEmpty() ? QStringLiteral("Hotel_Group") : gSoftParm().TableGroup;
    m_pages[1].placeList = QStringLiteral("v_Hotel");
    m_pages[1].groupTable = QStringLiteral("Hotel_Group");
    for (int i = 0; i < 2; ++i) {
        m_pages[i].objId = Vb::CInt(ReadSetting(kWin + QStringLiteral("CurObjID") + QString::number(i), 0));
        InitPage(i);
    }
    const QSignalBlocker quiet(TabMain);
    mcurPage = qBound(0, Vb::CInt(ReadSetting(kWin + QStringLiteral("CurTab"), 0)), 1);
    const int showTab = Vb::CInt(ReadSetting(QStringLiteral("ShowTab"), -1));
    if (showTab == 0 || showTab == 1) {
        mcurPage = showTab;
        TabMain->setTabVisible(1 - showTab, false);
    }
    TabMain->setCurrentIndex(mcurPage);
    clsHotel empty;
    lblStatus->setText(db ? empty.GetDetailText(gSoftID, *db).replace(QChar(13), QChar(10)) : QString());
    LoadMainRs();
    if (db)
        mProbe = HotelBoard::ChangeProbe(*db, PlaceTable());
    Timer1->start(1000);
}

frmHotel::~frmHotel()
{
    WriteSetting(kWin + QStringLiteral("CurObjID0"), m_pages[0].objId);
    WriteSetting(kWin + QStringLiteral("CurObjID1"), m_pages[1].objId);
    WriteSetting(kWin + QStringLiteral("CurTab"), mcurPage);
    WriteSetting(QStringLiteral("AutoRefreshTimes"), int(Vb::Val(txtAutoRefreshTimes->text())));
    WriteSetting(kWin + QStringLiteral("grdPageWidth"), mGridWidth);
    // Both pages lay their line grids out as one grid type: storing a grid whose columns
    // were not dragged would put its old widths back over those dragged on the other page.
    for (Page &p : m_pages)
        if (p.linesResized)
            SaveGridColWidth(p.lines, kBoardLineGridType);
}

void frmHotel::BuildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    tbrTop = new QToolBar(this);
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton &b : kButtons) {
        if (!ShownOn(b, gSoftID))
            continue;
        QAction *a = tbrTop->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { ToolbarClick(key); });
    }
    outer->addWidget(tbrTop);

    auto *main = new QSplitter(Qt::Horizontal, this);
    TabMain = new QTabWidget(main);
    const QStringList captions = {QStringLiteral("手牌管理"), QStringLiteral("客房管理")};
    for (int i = 0; i < 2; ++i) {
        Page &p = m_pages[i];
        auto *split = new QSplitter(Qt::Horizontal);
        p.tree = new TreeCtl(this);
        auto *treeView = new TreeCtlView(p.tree, split);
        treeView->setMinimumWidth(120);
        auto *right = new QSplitter(Qt::Vertical, split);
        p.tiles = new FlexGrid(this);
        p.tiles->SetName(QStringLiteral("grdPage"));
        p.tiles->SetFixedRows(0);
        p.tiles->SetFixedCols(0);
        p.tiles->SetWordWrap(true);
        p.tiles->SetRowHeightMin(1000);
        p.tiles->SetEditable(FlexGrid::edNone);
        p.tilesView = new FlexGridView(p.tiles, right);
        p.tilesView->viewport()->installEventFilter(this);
        p.lines = new FlexGrid(this);
        p.lines->SetName(QStringLiteral("grdProp"));
        InitGridByType(*p.lines, kBoardLineGridType, true, 0);
        p.lines->SetEditable(FlexGrid::edNone);
        new FlexGridView(p.lines, right);
        connect(p.lines, &FlexGrid::AfterUserResize, this, [this, i](int, int) { m_pages[i].linesResized = true; });
        right->setStretchFactor(0, 3);
        right->setStretchFactor(1, 1);
        split->setStretchFactor(1, 1);
        TabMain->addTab(split, captions[i]);

        connect(p.tree, &TreeCtl::Expand, this, [this, i](const TreeNodePtr &node) {
            if (!gDbAdo)
                return;
            bool showCode = false;
            LoadIndex(*m_pages[i].tree, *gDbAdo, node, 0, showCode, QString(),
                      gSysDataServices().GetPermInFilter
                          ? gSysDataServices().GetPermInFilter(m_pages[i].groupTable, QStringLiteral("ID"), 0)
                          : QString());
        });
        connect(p.tree, &TreeCtl::NodeClick, this, [this](const TreeNodePtr &node) {
            const int id = GetNodeKeyID(node->Key());
            if (id != m_pages[mcurPage].objId) {
                m_pages[mcurPage].objId = id;
                LoadMainRs();
            }
        });
        connect(p.tiles, &FlexGrid::AfterRowColChange, this,
                [this, i](int, int, int row, int col) { SelectTile(i, row, col); });
        connect(p.tiles, &FlexGrid::DblClick, this, [this] { RunPlaceAction(); });
        connect(p.tiles, &FlexGrid::MouseDown, this, [this, i](int button, int, double, double) {
            if (button != 2)
                return;
            // The menu acts on the tile pressed: it becomes the selected one first.
            FlexGrid *tiles = m_pages[i].tiles;
            const int row = tiles->MouseRow(), col = tiles->MouseCol();
            if (TileAt(i, row, col) && (row != tiles->Row() || col != tiles->Col()))
                tiles->UserSetRowCol(row, col);
            if (clsHotelPtr h = TileAt(i, row, col); h && h != mCurHotel)
                SelectTile(i, row, col);
            ShowPopupMenu(1);
        });
        connect(p.lines, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
            if (button == 2)
                ShowPopupMenu(2);
        });
        connect(p.tree, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
            if (button == 2)
                ShowPopupMenu(3);
        });
        connect(p.tiles, &FlexGrid::KeyDown, this, [this](int &key, int) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == 13)
                RunPlaceAction();
        });
    }
    connect(TabMain, &QTabWidget::currentChanged, this, [this](int page) {
        mcurPage = page;
        LoadMainRs();
    });
    TabMain->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabMain->tabBar(), &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(4); });

    auto *side = new QWidget(main);
    auto *sideLayout = new QVBoxLayout(side);
    auto *boxStatus = new QGroupBox(QStringLiteral("当前选中房态"), side);
    // The details of a place with a bill run long: they scroll in the room left beside the
    // totals, the clock and the boxes below, and never push those out of the board.
    auto *statusScroll = new QScrollArea(boxStatus);
    statusScroll->setFrameShape(QFrame::NoFrame);
    statusScroll->setWidgetResizable(true);
    statusScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusScroll->viewport()->setAutoFillBackground(false);
    lblStatus = new QLabel(statusScroll);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(true);
    statusScroll->setWidget(lblStatus);
    (new QVBoxLayout(boxStatus))->addWidget(statusScroll);
    auto *boxTotal = new QGroupBox(QStringLiteral("总房态"), side);
    lblTotalMsg = new QLabel(boxTotal);
    lblTotalMsg->setObjectName(QStringLiteral("lblTotalMsg"));
    lblTotalMsg->setWordWrap(true);
    (new QVBoxLayout(boxTotal))->addWidget(lblTotalMsg);
    lblTime = new QLabel(side);
    lblTime->setObjectName(QStringLiteral("shortCapttionTime"));
    auto *form = new QGridLayout;
    txtCode = new QLineEdit(side);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtAutoRefreshTimes = new QLineEdit(side);
    txtAutoRefreshTimes->setObjectName(QStringLiteral("txtAutoRefreshTimes"));
    txtAutoRefreshTimes->setText(QString::number(Vb::CInt(ReadSetting(QStringLiteral("AutoRefreshTimes"), 30))));
    auto *cmdRefresh = new QPushButton(QStringLiteral("刷新"), side);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    form->addWidget(new QLabel(QStringLiteral("快速定位(F3)"), side), 0, 0);
    form->addWidget(txtCode, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("自动刷新时间(秒)"), side), 1, 0);
    form->addWidget(txtAutoRefreshTimes, 1, 1);
    form->addWidget(cmdRefresh, 2, 1);
    sideLayout->addWidget(boxStatus, 3);
    sideLayout->addWidget(boxTotal, 1);
    sideLayout->addWidget(lblTime);
    sideLayout->addLayout(form);
    side->setMinimumWidth(220);
    main->setStretchFactor(0, 1);
    outer->addWidget(main, 1);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { LoadMainRs(); });
    connect(txtCode, &QLineEdit::returnPressed, this, [this] { ProcFind(); });
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &frmHotel::Tick);
}

void frmHotel::InitPage(int page)
{
    Page &p = m_pages[page];
    p.tree->SetTag(p.groupTable);
    TreeNodePtr root = p.tree->Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("0K"), QStringLiteral("所有"), 1, 2);
    p.tree->Nodes().Add(root, TreeNodes::tvwChild, GetDummyNodeKey(QStringLiteral("0K")), QString());
    if (gDbAdo) {
        bool showCode = false;
        LoadIndex(*p.tree, *gDbAdo, root, 0, showCode, QString(),
                  gSysDataServices().GetPermInFilter
                      ? gSysDataServices().GetPermInFilter(p.groupTable, QStringLiteral("ID"), 0)
                      : QString());
    }
    root->SetExpanded(true);
}

int frmHotel::LoadMainRs()
{
    if (!gDbAdo)
        return 0;
    Page &p = m_pages[mcurPage];
    const std::optional<SqlName> list = SqlName::Make(p.placeList);
    if (!list) {
        WriteErrLog(this, QStringLiteral("LoadMainRs"), p.placeList, QStringLiteral("bad place list name"));
        return 0;
    }
    const QString perm = gSysDataServices().GetPermInFilter
                             ? gSysDataServices().GetPermInFilter(p.groupTable, QStringLiteral("ObjID"), 0)
                             : QString();
    const QString sql = HotelBoard::BoardSql(list->text(), perm, p.objId);
    QList<int> changed;
    const int oldCount = int(p.board.Places().size());
    if (!p.board.Load(*gDbAdo, sql, mShowState, &changed))
        return 0;
    const int n = int(p.board.Places().size());
    mCols = ColumnsNow();
    if (n != oldCount || p.tiles->Cols() != mCols) {
        LayoutTiles(mcurPage);
    } else {
        // Painting stays on: each changed tile repaints its own cell, and nothing else of
        // the board is painted again (a board shows all day on a front-desk screen).
        for (int index : changed)
            PaintTile(mcurPage, index);
        // Only the rows of repainted tiles can need another height.
        FitRows(mcurPage, &changed);
        KeepSelection();
    }
    UpdateTotalMsg();
    return int(changed.size());
}

void frmHotel::KeepSelection()
{
    // The selected tile and the details beside the tiles name one place: the commands act on
    // the selected tile, so a reload (a bill window closing, the auto refresh) keeps the place
    // selected where it now stands (settled, moved, merged), or clears both when it is gone.
    Page &p = m_pages[mcurPage];
    const auto &places = p.board.Places();
    int index = -1;
    if (mCurHotel)
        for (size_t i = 0; i < places.size() && index < 0; ++i)
            if (places[i]->Code.compare(mCurHotel->Code, Qt::CaseInsensitive) == 0)
                index = int(i);
    const int row = index < 0 ? -1 : index / mCols;
    const int col = index < 0 ? -1 : index % mCols;
    const bool hadPlace = bool(mCurHotel);
    mCurHotel = index < 0 ? nullptr : places[size_t(index)];
    const bool moved = p.tiles->Row() != row || p.tiles->Col() != col;
    if (moved && mCurHotel) {
        p.tiles->Select(row, col);  // the tile selected shows its place (SelectTile)
        return;
    }
    if (moved) {
        p.tiles->SetRow(-1);
        p.tiles->SetCol(-1);
    }
    if (hadPlace)
        ShowCurrent();
}

void frmHotel::LayoutTiles(int page)
{
    Page &p = m_pages[page];
    const int n = int(p.board.Places().size());
    p.tiles->SetRedraw(0);
    p.tiles->SetRows(0);
    p.tiles->SetCols(mCols);
    p.tiles->SetRows((n + mCols - 1) / mCols);
    for (int c = 0; c < mCols; ++c) {
        p.tiles->SetColWidth(c, mTileWidth);
        p.tiles->SetColAlignment(c, FlexGrid::alLeftCenter);
    }
    for (int i = 0; i < n; ++i)
        PaintTile(page, i);
    FitRows(page);
    p.tiles->SetRow(-1);
    p.tiles->SetCol(-1);
    p.tiles->SetRedraw(1);
    // Laid out again (a reload, a narrower board, another tile width): the chosen place stays
    // chosen on its tile wherever it now lies.
    if (page == mcurPage)
        KeepSelection();
}

int frmHotel::ColumnsNow()
{
    // The tile view as laid out; room for the vertical scroll bar is kept even while it is
    // hidden, so that its coming and going does not change the columns. Before the view is
    // shown, the width stored at the last close.
    const FlexGridView *view = m_pages[mcurPage].tilesView;
    if (!view->isVisible() || view->viewport()->width() <= 0)
        return HotelBoard::BoardColumns(mGridWidth, mTileWidth);
    int px = view->viewport()->width();
    if (!view->verticalScrollBar()->isVisible())
        px -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    return HotelBoard::FittingColumns(view->PixelsToTwipsX(px), mTileWidth);
}

void frmHotel::FollowWidth()
{
    const int cols = ColumnsNow();
    if (cols == mCols)
        return;
    mCols = cols;
    // The page shown is laid out at once, the other one when it is shown (its load sees
    // the changed column count).
    LayoutTiles(mcurPage);
}

bool frmHotel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The width of the first page's tiles is kept for the next opening.
        if (watched == m_pages[0].tilesView->viewport())
            mGridWidth = m_pages[0].tilesView->PixelsToTwipsX(m_pages[0].tilesView->width());
        if (watched == m_pages[mcurPage].tilesView->viewport())
            FollowWidth();
    }
    return QWidget::eventFilter(watched, event);
}

void frmHotel::FitRows(int page, const QList<int> *tiles)
{
    // A tile shows all its lines: a row is as high as its tallest text needs, at least the
    // minimum row height.
    Page &p = m_pages[page];
    // A point is 20 twips; CJK fonts need about 1.6 times their size per line.
    const int lineTwips = qRound(qMax(6, mFontSize) * 20 * 1.6);
    QList<int> rows;
    if (tiles) {
        for (int index : *tiles)
            if (rows.isEmpty() || rows.back() != index / mCols)
                rows.append(index / mCols);
    } else {
        for (int r = 0; r < p.tiles->Rows(); ++r)
            rows.append(r);
    }
    for (int r : rows) {
        int lines = 1;
        for (int c = 0; c < p.tiles->Cols(); ++c)
            lines = qMax(lines, int(p.tiles->TextMatrix(r, c).count(QChar(10))) + 1);
        const int height = qMax(mRowHeightMin, lines * lineTwips + 120);
        if (p.tiles->RowHeight(r) != height)
            p.tiles->SetRowHeight(r, height);
    }
}

void frmHotel::PaintTile(int page, int index)
{
    Page &p = m_pages[page];
    const clsHotel &h = *p.board.Places()[size_t(index)];
    const int row = index / mCols;
    const int col = index % mCols;
    p.tiles->SetTextMatrix(row, col, TileText(h, mShowState));
    p.tiles->SetCell(FlexGrid::cpForeColor, row, col, gForeColor(h.State));
    p.tiles->SetCell(FlexGrid::cpBackColor, row, col, h.IsOverTime() ? 0xFFFFFF : gBackColor(h.State));
    p.tiles->SetCell(FlexGrid::cpFontBold, row, col, mFontBold != 0);
}

clsHotelPtr frmHotel::TileAt(int page, int row, int col) const
{
    if (row < 0 || col < 0)
        return nullptr;
    const size_t index = size_t(row * mCols + col);
    const auto &places = m_pages[page].board.Places();
    return index < places.size() ? places[index] : nullptr;
}

void frmHotel::SelectTile(int page, int row, int col)
{
    clsHotelPtr h = TileAt(page, row, col);
    if (!h)
        return;
    mCurHotel = h;
    ShowCurrent();
}

void frmHotel::ShowCurrent()
{
    clsHotel none;
    clsHotel &h = mCurHotel ? *mCurHotel : none;
    if (gDbAdo)
        lblStatus->setText(h.GetDetailText(gSoftID, *gDbAdo).replace(QChar(13), QChar(10)));
    LoadProp();
}

void frmHotel::LoadProp()
{
    Page &p = m_pages[mcurPage];
    p.lines->SetRows(p.lines->FixedRows());
    if (!mCurHotel || mCurHotel->BillCode.isEmpty() || !gDbAdo)
        return;
    // Every field of the line: the grid type decides which show, matched by column key.
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(
        QStringLiteral("Select * From Hotel_XFMX Where BillCode=? Order By OrderNo, ID"), {mCurHotel->BillCode});
    if (!rs) {
        WriteErrLog(this, QStringLiteral("LoadProp"), mCurHotel->BillCode, gDbAdo->LastError());
        return;
    }
    LoadGridByRs(*p.lines, *rs, true);
}

void frmHotel::LayoutLines()
{
    for (Page &p : m_pages) {
        InitGridByType(*p.lines, kBoardLineGridType, true, 0);
        p.lines->SetEditable(FlexGrid::edNone);
        p.linesResized = false;
    }
    LoadProp();
}

void frmHotel::ShowLineGridSet()
{
    {
        dlgGridSet dlg(MainWindow::DialogParent());
        dlg.Init(m_pages[mcurPage].lines, kBoardLineGridType, 0);
        RunHotelDialog(dlg);
    }
    // OK has stored the settings (Apply may have, even when the dialog was then cancelled).
    LayoutLines();
}

void frmHotel::UpdateTotalMsg()
{
    if (!gDbAdo)
        return;
    bool ok = false;
    const QHash<int, int> counts = HotelBoard::StateCounts(*gDbAdo, HotelBoard::TotalsTable(gSoftID, mcurPage), &ok);
    const QString text = ok ? HotelBoard::TotalsText(counts, mPlaceWord, gSoftID) : QString();
    // A failed count or an empty table leaves the last totals standing.
    if (!text.isEmpty())
        lblTotalMsg->setText(QString(text).replace(QString(2, QChar(13)), QString(QChar(10))).replace(QChar(13), QChar(10)));
}

QString frmHotel::StatusText() const { return lblStatus->text(); }
QString frmHotel::TotalText() const { return lblTotalMsg->text(); }

void frmHotel::ReloadPlaces()
{
    // Places and groups of either page may have changed.
    for (int page = 0; page < 2; ++page) {
        RebuildTree(page);
        m_pages[page].board = HotelBoard();
    }
    LoadMainRs();
}

void frmHotel::RebuildTree(int page)
{
    m_pages[page].tree->Nodes().Clear();
    InitPage(page);
}

bool frmHotel::AutoRefresh()
{
    if (!gDbAdo)
        return false;
    // The place table of the page shown: another till's change on the other page shows at
    // the page switch, which reloads.
    const QString probe = HotelBoard::ChangeProbe(*gDbAdo, PlaceTable());
    if (probe == mProbe)
        return false;
    mProbe = probe;
    LoadMainRs();
    return true;
}

void frmHotel::Tick()
{
    ++mlngTickCount;
    lblTime->setText(Vb::DateText(Clock::Now()));
    // While the account set is closed (a restore replacing it) the board waits: nothing
    // reads or writes a closed connection.
    if (!gDbAdo || !gDbAdo->IsOpen())
        return;
    if (mlngTickCount % 120 == 0)
        RunUpkeep();
    const int every = int(Vb::Val(txtAutoRefreshTimes->text()));
    if (every > 0 && mlngTickCount % every == 0)
        AutoRefresh();
}

void frmHotel::RunUpkeep()
{
    if (!gDbAdo)
        return;
    // A unit of no minutes would stop every service at once: 50 from here on.
    if (gRun().HourMinutes < 1)
        gRun().HourMinutes = 50;
    UpdateJSStateAll(*gDbAdo, gRun().HourMinutes);
    UpdateHotelOrder(*gDbAdo, QStringLiteral("Hotel"));
}

void RegisterFrontDeskOpeners()
{
    gOpeners().frontDesk.Board = [](QWidget *parent) -> QWidget * { return new frmHotel(parent); };
    RegisterShiftHandover();
}

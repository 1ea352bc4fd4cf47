#include "frmHotel.h"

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
#include "dlgHotelEdit.h"
#include "mdlHotelUpkeep.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlIndex.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
const QString kWin = QStringLiteral("frmHotel");

// Tile texts use CR line breaks; the grid shows them on separate lines.
QString TileText(const clsHotel &h, int showState)
{
    return h.GetCellText(showState).replace(QChar(13), QChar(10));
}

struct ToolButton
{
    const char *key;
    const char *caption;
    int msgId;
};
// The board's toolbar for the product's module; each button sends its command id.
const ToolButton kButtons[] = {
    {"bkkd", "宾客开单", 1162}, {"kcwm", "快餐外卖", 1180}, {"bkjz", "宾客结账", 1166},
    {"ydgl", "预订管理", 1178}, {"yycx", "营业查询", 1177}, {"cwgl", "财务管理", 1181},
    {"spgl", "商品管理", 1061}, {"hygl", "会员管理", 1190}, {"xtsz", "系统选项", 1174},
    {"jbgl", "交班管理", 1172}, {"bbcx", "报表查询", 1177},
};
}

frmHotel::frmHotel(QWidget *parent) : QWidget(parent)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("前台房态"));
    mShowState = Vb::CInt(ReadSetting(QStringLiteral("ShowState"), 1));
    mTileWidth = Vb::CInt(ReadSetting(QStringLiteral("grdColWidth"), 1200));
    mGridWidth = Vb::Val(ReadSetting(kWin + QStringLiteral("grdPageWidth"), 12000).toString());
    mCols = HotelBoard::BoardColumns(mGridWidth, mTileWidth);
    BuildUi();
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
    mcurPage = qBound(0, Vb::CInt(ReadSetting(kWin + QStringLiteral("CurTab"), 0)), 1);
    TabMain->setCurrentIndex(mcurPage);
    clsHotel empty;
    lblStatus->setText(db ? empty.GetDetailText(gSoftID, *db).replace(QChar(13), QChar(10)) : QString());
    LoadMainRs();
    if (db)
        mProbe = HotelBoard::ChangeProbe(*db);
    Timer1->start(1000);
}

frmHotel::~frmHotel()
{
    WriteSetting(kWin + QStringLiteral("CurObjID0"), m_pages[0].objId);
    WriteSetting(kWin + QStringLiteral("CurObjID1"), m_pages[1].objId);
    WriteSetting(kWin + QStringLiteral("CurTab"), mcurPage);
    WriteSetting(QStringLiteral("AutoRefreshTimes"), int(Vb::Val(txtAutoRefreshTimes->text())));
}

void frmHotel::BuildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    tbrTop = new QToolBar(this);
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton &b : kButtons) {
        QAction *a = tbrTop->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        const int id = b.msgId;
        connect(a, &QAction::triggered, this, [this, id] { WinCmdMsg(id); });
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
        p.lines = new FlexGrid(this);
        p.lines->SetName(QStringLiteral("grdProp"));
        p.lines->SetCols(6);
        p.lines->SetRows(1);
        p.lines->SetFixedRows(1);
        p.lines->SetFixedCols(0);
        p.lines->SetEditable(FlexGrid::edNone);
        const QStringList heads = {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("单价"),
                                   QStringLiteral("金额"), QStringLiteral("消费时间"), QStringLiteral("备注")};
        for (int c = 0; c < heads.size(); ++c)
            p.lines->SetTextMatrix(0, c, heads[c]);
        new FlexGridView(p.lines, right);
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
        connect(p.tiles, &FlexGrid::KeyDown, this, [this](int &key, int) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == 13)
                RunPlaceAction();
        });
    }
    connect(TabMain, &QTabWidget::currentChanged, this, [this](int page) { mcurPage = page; });

    auto *side = new QWidget(main);
    auto *sideLayout = new QVBoxLayout(side);
    auto *boxStatus = new QGroupBox(QStringLiteral("当前选中房态"), side);
    lblStatus = new QLabel(boxStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(true);
    (new QVBoxLayout(boxStatus))->addWidget(lblStatus);
    auto *boxTotal = new QGroupBox(QStringLiteral("总房态"), side);
    lblTotalMsg = new QLabel(boxTotal);
    lblTotalMsg->setObjectName(QStringLiteral("lblTotalMsg"));
    lblTotalMsg->setWordWrap(true);
    (new QVBoxLayout(boxTotal))->addWidget(lblTotalMsg);
    lblTime = new QLabel(side);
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
    connect(txtCode, &QLineEdit::returnPressed, this, [this] { FindPlace(txtCode->text().trimmed()); });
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
    const int rows = (n + mCols - 1) / mCols;
    p.tiles->SetRedraw(0);
    if (n != oldCount || p.tiles->Cols() != mCols) {
        p.tiles->SetRows(0);
        p.tiles->SetCols(mCols);
        p.tiles->SetRows(rows);
        for (int c = 0; c < mCols; ++c) {
            p.tiles->SetColWidth(c, mTileWidth);
            p.tiles->SetColAlignment(c, FlexGrid::alLeftCenter);
        }
    }
    for (int index : changed)
        PaintTile(mcurPage, index);
    p.tiles->SetRow(-1);
    p.tiles->SetCol(-1);
    p.tiles->SetRedraw(1);
    UpdateTotalMsg();
    return int(changed.size());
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
    p.tiles->SetCell(FlexGrid::cpFontBold, row, col, Vb::CInt(ReadSetting(QStringLiteral("grdFontBold"), 1)) != 0);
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
    if (gDbAdo)
        lblStatus->setText(h->GetDetailText(gSoftID, *gDbAdo).replace(QChar(13), QChar(10)));
    ShowLines(page);
}

void frmHotel::ShowLines(int page)
{
    Page &p = m_pages[page];
    p.lines->SetRows(1);
    if (!mCurHotel || mCurHotel->State != 1 || mCurHotel->BillCode.isEmpty() || !gDbAdo)
        return;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(
        QStringLiteral("Select CLName, Amount, Price, SumP, XFDate, Remark From Hotel_XFMX Where BillCode=? Order By OrderNo"),
        {mCurHotel->BillCode});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const int r = p.lines->Rows();
        p.lines->SetRows(r + 1);
        for (int c = 0; c < 6; ++c)
            p.lines->SetTextMatrix(r, c, Vb::CStr(rs->Fields(c).Value()));
    }
}

void frmHotel::UpdateTotalMsg()
{
    if (!gDbAdo)
        return;
    const QString table = m_pages[mcurPage].placeList.startsWith(QStringLiteral("v_"), Qt::CaseInsensitive)
                              ? m_pages[mcurPage].placeList.mid(2)
                              : m_pages[mcurPage].placeList;
    lblTotalMsg->setText(HotelBoard::TotalsText(HotelBoard::StateCounts(*gDbAdo, table), mPlaceWord));
}

QString frmHotel::StatusText() const { return lblStatus->text(); }
QString frmHotel::TotalText() const { return lblTotalMsg->text(); }

bool frmHotel::FindPlace(const QString &code)
{
    const auto &places = m_pages[mcurPage].board.Places();
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i]->Code.compare(code, Qt::CaseInsensitive) == 0) {
            const int row = int(i) / mCols;
            const int col = int(i) % mCols;
            m_pages[mcurPage].tiles->Select(row, col);
            SelectTile(mcurPage, row, col);
            return true;
        }
    }
    MsgBox(QStringLiteral("没有找到编号为[") + code + QStringLiteral("]的") + mPlaceWord + QStringLiteral("！"),
           MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

int frmHotel::DefaultCommandFor(const clsHotel &h)
{
    switch (h.State) {
    case 0:
    case 2:
        return 1162;
    case 1:
        return 1164;
    default:
        return 1170;
    }
}

void frmHotel::RunPlaceAction()
{
    if (!mCurHotel)
        return;
    WinCmdMsg(DefaultCommandFor(*mCurHotel));
}

bool frmHotel::WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    if (iMsgID == 1170) {
        ChangeStateOfCurrent();
        return true;
    }
    // The front-desk commands that need the bill window in its front-desk mode, and the
    // dialogs behind the others, come with the next steps of the front desk.
    QString caption;
    for (const ToolButton &b : kButtons)
        if (b.msgId == iMsgID)
            caption = QString::fromUtf8(b.caption);
    ReportNotAvailable(iMsgID, caption, kWin);
    return true;
}

void frmHotel::ChangeStateOfCurrent()
{
    if (!mCurHotel || !gDbAdo) {
        MsgBox(QStringLiteral("请先选择") + mPlaceWord + QStringLiteral("！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (mCurHotel->State == 1) {
        MsgBox(QStringLiteral("该") + mPlaceWord + QStringLiteral("已开单，不能更改状态！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    dlgHotelEdit dlg(MainWindow::DialogParent());
    dlg.Init(*mCurHotel, mPlaceWord);
    dlg.exec();
    if (dlg.mRet != 1 || dlg.mlngState == mCurHotel->State)
        return;
    if (!ChangePlaceState(*gDbAdo, mCurHotel->Code, mCurHotel->State, dlg.mlngState))
        MsgBox(QStringLiteral("该") + mPlaceWord + QStringLiteral("的状态已被其他收银台更改，请查看刷新后的房态！"),
               MsgService::OKOnly, MsgService::Exclamation);
    LoadMainRs();
}

bool frmHotel::AutoRefresh()
{
    if (!gDbAdo)
        return false;
    const QString probe = HotelBoard::ChangeProbe(*gDbAdo);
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
}

/*
 * Shows the places of a group as a grid of coloured tiles and lets the user pick one. Init or
 * InitEx chooses the tables and the mode and must run before the first show, which triggers
 * Form_Load to fill the group tree and restore the last group. Choosing a group reloads mBoard and
 * repaints the grid; a tile's position is the only link to its entry in mBoard, through mCols.
 * ProcAdd ends the pick, either through the OnPick callback or, when merging bills, by leaving the
 * place in mHotel. Closing through done stores the layout and the group.
 */
#include "dlgHotel.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormUtils.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "SqlName.h"
#include "TreeCtl.h"
#include "TreeCtlView.h"
#include "VbRuntime.h"
#include "mdlColor.h"
#include "mdlControl.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlHotelLines.h"
#include "mdlIndex.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Also the prefix of the settings keys, so another value would lose the stored group and pane
// sizes.
const QString kWin = QStringLiteral("dlgHotel");
}

dlgHotel::dlgHotel(QWidget *parent) : QDialog(parent)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("请选择房间"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAdd = tbrTop->addAction(QStringLiteral("选择"));
    actAdd->setObjectName(QStringLiteral("Add"));
    actOK = tbrTop->addAction(QStringLiteral("确定"));
    actOK->setObjectName(QStringLiteral("OK"));
    // Both actions run ProcAdd; InitEx shows this one in place of the other when a bill is to be
    // merged.
    actOK->setVisible(false);
    QAction *actExit = tbrTop->addAction(QStringLiteral("退出"));
    actExit->setObjectName(QStringLiteral("Exit"));
    connect(actAdd, &QAction::triggered, this, &dlgHotel::ProcAdd);
    connect(actOK, &QAction::triggered, this, &dlgHotel::ProcAdd);
    connect(actExit, &QAction::triggered, this, &QDialog::reject);
    outer->addWidget(tbrTop);

    elcMain = new QSplitter(Qt::Horizontal, this);
    elcMain->setObjectName(QStringLiteral("elcMain"));
    treeGroup = new TreeCtl(this);
    auto *treeView = new TreeCtlView(treeGroup, elcMain);
    treeView->setMinimumWidth(120);
    grdPage = new FlexGrid(this);
    grdPage->SetName(QStringLiteral("grdPage"));
    // With no fixed rows or columns, grid coordinates are tile coordinates, as PaintTile and
    // TileAt expect.
    grdPage->SetFixedRows(0);
    grdPage->SetFixedCols(0);
    grdPage->SetRows(0);
    grdPage->SetCols(0);
    grdPage->SetWordWrap(true);
    grdPage->SetRowHeightMin(1000);
    grdPage->SetEditable(FlexGrid::edNone);
    grdView = new FlexGridView(grdPage, elcMain);
    grdView->setMinimumWidth(300);
    auto *side = new QWidget(elcMain);
    auto *sideLayout = new QVBoxLayout(side);
    auto *boxStatus = new QGroupBox(QStringLiteral("当前选中房间状态"), side);
    lblStatus = new QLabel(boxStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(true);
    (new QVBoxLayout(boxStatus))->addWidget(lblStatus);
    auto *boxTotal = new QGroupBox(QStringLiteral("所有房间"), side);
    lblTotalMsg = new QLabel(boxTotal);
    lblTotalMsg->setObjectName(QStringLiteral("lblTotalMsg"));
    lblTotalMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTotalMsg->setWordWrap(true);
    (new QVBoxLayout(boxTotal))->addWidget(lblTotalMsg);
    sideLayout->addWidget(boxStatus, 3);
    sideLayout->addWidget(boxTotal, 2);
    side->setMinimumWidth(200);
    elcMain->setStretchFactor(1, 1);
    elcMain->setSizes({170, 500, 230});
    outer->addWidget(elcMain, 1);
    resize(900, 560);

    // The groups below a node are loaded when it is opened.
    connect(treeGroup, &TreeCtl::Expand, this, [this](const TreeNodePtr &node) {
        if (!mDb)
            return;
        bool showCode = false;
        LoadIndex(*treeGroup, *mDb, node, 0, showCode, QString(), QString());
    });
    connect(treeGroup, &TreeCtl::NodeClick, this,
            [this](const TreeNodePtr &node) { ChooseGroup(GetNodeKeyID(node->Key())); });
    // Rows or columns of -1, as set after a reload, find no tile and change nothing.
    connect(grdPage, &FlexGrid::AfterRowColChange, this,
            [this](int, int, int row, int col) { SetCurrentTile(row, col); });
    connect(grdPage, &FlexGrid::DblClick, this, &dlgHotel::ProcAdd);

    // The product's own places until Init says otherwise.
    Init(21, nullptr);
}

dlgHotel::~dlgHotel() = default;

// Type 29 takes V_YL_Hotel when the database has it as a view or a table, and returns early. All
// other cases use the names in gSoftParm, with Hotel and Hotel_Group where those are empty; type
// 22 also changes the wording from rooms to tables.
void dlgHotel::Init(int lType, QWidget *frmParent)
{
    mDb = gDbAdo.get();
    if (lType == 29 && mDb && (mDb->ViewExists(QStringLiteral("V_YL_Hotel")) || mDb->TableExists(QStringLiteral("V_YL_Hotel")))) {
        mPlaceTable = QStringLiteral("V_YL_Hotel");
        mGroupTable = QStringLiteral("YL_HotelGroup");
        mPlaceWord = QStringLiteral("房间");
        mOpener = frmParent;
        return;
    }
    // The product's own place set (also where the account has no entertainment-room set).
    const QString table = gSoftParm().TableName.isEmpty() ? QStringLiteral("Hotel") : gSoftParm().TableName;
    mPlaceTable = mDb ? HotelBoard::PlaceListOf(*mDb, table) : table;
    mGroupTable = gSoftParm().TableGroup.isEmpty() ? QStringLiteral("Hotel_Group") : gSoftParm().TableGroup;
    // The place word stays as it was, which is the room word set by the constructor's own Init
    // call.
    if (lType == 29) {
        mOpener = frmParent;
        return;
    }
    if (lType == 22) {
        mPlaceWord = QStringLiteral("餐桌");
        // The cast relies on the constructor creating each label as a direct child of its group
        // box; a widget put between them would make it invalid.
        static_cast<QGroupBox *>(lblStatus->parentWidget())->setTitle(QStringLiteral("当前选中餐桌状态"));
        static_cast<QGroupBox *>(lblTotalMsg->parentWidget())->setTitle(QStringLiteral("所有餐桌"));
    } else {
        mPlaceWord = QStringLiteral("房间");
    }
}

// Switches the dialog to merging: ProcAdd then accepts only a place in state 1 and does not call
// OnPick. Types other than 29 are ignored, leaving the dialog as Init set it.
void dlgHotel::InitEx(int lType, QWidget *frmParent)
{
    if (lType != 29)
        return;
    mDb = gDbAdo.get();
    mPlaceTable = mDb ? HotelBoard::PlaceListOf(*mDb, QStringLiteral("Hotel")) : QStringLiteral("Hotel");
    mGroupTable = QStringLiteral("Hotel_Group");
    mPlaceWord = QStringLiteral("房间");
    mOpener = frmParent;
    mRet = 2;
    mMerge = true;
    setWindowTitle(QStringLiteral("请选择要并入的客服"));
    actOK->setVisible(true);
    actAdd->setVisible(false);
}

// Pixels are turned into twips, 1440 to the inch: 480 pixels at 96 dpi give 7200. A mFixedWidth of
// 0 or more replaces the measured width.
double dlgHotel::GridWidthTwips() const
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    const int dpi = grdView->logicalDpiX() > 0 ? grdView->logicalDpiX() : 96;
    return grdView->viewport()->width() * 1440.0 / dpi;
}

// Loading waits for the first show, so that the tables chosen after construction are the ones
// read; mLoaded keeps later shows from loading again.
void dlgHotel::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!mLoaded)
        Form_Load();
}

void dlgHotel::Form_Load()
{
    mLoaded = true;
    LoadFormPosEx(this, QString::number(gSoftID));
    int paneState = 1;
    RegLoadSaveElasticPos(PaneKey(), elcMain, 5, 0, paneState);
    treeGroup->Nodes().Clear();
    treeGroup->SetTag(mGroupTable);
    TreeNodePtr root = treeGroup->Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("0K"), QStringLiteral("所有"), 1, 2);
    // A child under a dummy key gives the root something to expand before its groups are loaded.
    treeGroup->Nodes().Add(root, TreeNodes::tvwChild, GetDummyNodeKey(QStringLiteral("0K")), QString());
    if (mDb) {
        bool showCode = false;
        LoadIndex(*treeGroup, *mDb, root, 0, showCode, QString(), QString());
    }
    root->SetExpanded(true);

    // Must be reset before ChooseGroup, which skips the group that is already current.
    mlngCurObjID = -1;
    const int stored = Vb::CInt(ReadSetting(kWin + QStringLiteral("CurObjID"), -1));
    // Node keys are the id followed by K, so group 3 is "3K". A stored id that has no node in the
    // tree, such as the default -1, leaves the grid empty until a node is clicked.
    const QString key = QString::number(stored) + QLatin1Char('K');
    if (TreeNodeExists(key, treeGroup)) {
        treeGroup->SetSelectedItem(treeGroup->Nodes().Find(key));
        ChooseGroup(stored);
    }
    if (mDb) {
        // A blank place supplies the text shown while nothing is selected. Carriage returns become
        // line feeds, which the label shows as line breaks.
        clsHotel blank;
        lblStatus->setText(blank.GetDetailText(gSoftID, *mDb).replace(QChar(13), QChar(10)));
    }
}

// A second click on the current group does not query again. The id is stored first because
// LoadMainRs builds its query from it.
void dlgHotel::ChooseGroup(int objId)
{
    if (objId == mlngCurObjID)
        return;
    mlngCurObjID = objId;
    LoadMainRs();
}

bool dlgHotel::LoadMainRs()
{
    if (!mDb)
        return false;
    // A table name cannot be a bound parameter and goes into the SQL as text, so a name that
    // SqlName does not accept stops the load here.
    const std::optional<SqlName> table = SqlName::Make(mPlaceTable);
    if (!table) {
        WriteErrLog(this, QStringLiteral("LoadMainRs"), mPlaceTable, QStringLiteral("bad place table name"));
        return false;
    }
    const QString sql = HotelBoard::BoardSql(table->text(), QString(), mlngCurObjID);
    if (!mBoard.Load(*mDb, sql, 1)) {
        WriteErrLog(this, QStringLiteral("LoadMainRs"), sql, mBoard.LastError());
        return false;
    }
    const int n = int(mBoard.Places().size());
    mCols = PickerColumns(GridWidthTwips());
    // Rounded up: 10 places in 4 columns give 3 rows, and no places give 0.
    const int rows = (n + mCols - 1) / mCols;
    // A column's share above 600 twips loses 30, so 2250 becomes 2220; a share of 600 or less is
    // set to 600.
    const int tileWidth = int(GridWidthTwips() / mCols) > 600 ? int(GridWidthTwips() / mCols) - 30 : 600;
    // Drawing is off until the grid is complete. Emptying it first drops the texts and colours of
    // the previous group.
    grdPage->SetRedraw(0);
    grdPage->SetRows(0);
    grdPage->SetCols(0);
    grdPage->SetCols(mCols);
    grdPage->SetRows(rows);
    for (int c = 0; c < mCols; ++c) {
        grdPage->SetColWidth(c, tileWidth);
        grdPage->SetColAlignment(c, FlexGrid::alLeftCenter);
    }
    for (int i = 0; i < n; ++i)
        PaintTile(i);
    // No tile is current after a reload, so ProcAdd cannot pick a place the user has not selected;
    // mHotel is cleared for the same reason.
    grdPage->SetRow(-1);
    grdPage->SetCol(-1);
    mHotel.reset();
    UpdateTotalMsg();
    grdPage->SetRedraw(1);
    return true;
}

// Tiles run row by row: with 4 columns, index 5 is row 1, column 1. TileAt reverses this, so the
// two must change together.
void dlgHotel::PaintTile(int index)
{
    const clsHotel &h = *mBoard.Places()[size_t(index)];
    const int row = index / mCols;
    const int col = index % mCols;
    grdPage->SetTextMatrix(row, col, h.GetCellText(1).replace(QChar(13), QChar(10)));
    grdPage->SetCell(FlexGrid::cpForeColor, row, col, gForeColor(h.State));
    grdPage->SetCell(FlexGrid::cpBackColor, row, col, gBackColor(h.State));
}

// Counts the whole place table whatever group is chosen. If counting fails or gives no text, the
// label keeps its last content.
void dlgHotel::UpdateTotalMsg()
{
    if (!mDb)
        return;
    bool ok = false;
    const QHash<int, int> counts = HotelBoard::StateCounts(*mDb, mPlaceTable, &ok);
    const QString text = PickerTotalsText(counts, mPlaceWord);
    if (ok && !text.isEmpty())
        lblTotalMsg->setText(QString(text).replace(QChar(13), QChar(10)));
}

// Null outside the grid and for the unused cells of the last row: with 10 places in 4 columns, row
// 2, column 2 is index 10. Without the column check, a column past the edge would land on a tile
// of the next row.
clsHotelPtr dlgHotel::TileAt(int row, int col) const
{
    if (row < 0 || col < 0 || col >= mCols)
        return nullptr;
    const size_t index = size_t(row * mCols + col);
    return index < mBoard.Places().size() ? mBoard.Places()[index] : nullptr;
}

// An unused cell leaves the previous place and its status text in effect.
void dlgHotel::SetCurrentTile(int row, int col)
{
    clsHotelPtr h = TileAt(row, col);
    if (!h)
        return;
    mHotel = h;
    if (mDb)
        lblStatus->setText(h->GetDetailText(gSoftID, *mDb).replace(QChar(13), QChar(10)));
}

void dlgHotel::ProcAdd()
{
    clsHotelPtr h = TileAt(grdPage->Row(), grdPage->Col());
    if (mMerge) {
        if (!h || h->State != 1) {
            MsgBox(QStringLiteral("该房间为非开单，请选择开单的房间并入账单！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        mHotel = h;
        mRet = 1;
        // Hiding ends a modal exec without going through accept, so the pick is reported by mRet
        // and mHotel, not by the dialog's result code.
        hide();
        return;
    }
    if (!h)
        return;
    // An empty text means that a place in this state may be picked.
    const QString refusal = PickerRefusal(h->State);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // When the callback returns false, the dialog stays open for another choice. With no callback
    // set, the pick is accepted at once.
    if (OnPick && !OnPick(h->Code, h->name)) {
        WriteErrLog(this, QStringLiteral("ProcAdd"), QStringLiteral("mlngCurObjID=") + QString::number(mlngCurObjID),
                    QStringLiteral("the opener did not take the pick"));
        return;
    }
    accept();
}

// Returns true only when HandBackHotelLine took the pick; cancelling leaves the initial false.
// Without a parent, the installed main window supplies one.
bool dlgHotel::PickRoomLine(const clsMtl &pending, const HotelLineChoices &choices,
                            const std::function<void(const clsMtlPtr &)> &addLine, QWidget *parent)
{
    if (!parent && InstalledMainWindow())
        parent = InstalledMainWindow()->DialogParent();
    dlgHotel dlg(parent);
    dlg.Init(29, parent);
    bool added = false;
    // Captures locals by reference, which holds because exec does not return before the dialog has
    // closed.
    dlg.OnPick = [&](const QString &code, const QString &name) {
        added = HandBackHotelLine(pending, QStringLiteral("fj"), code, name, QVariant(), choices, addLine);
        return added;
    };
    dlg.exec();
    return added;
}

QString dlgHotel::StatusText() const { return lblStatus->text(); }
QString dlgHotel::TotalText() const { return lblTotalMsg->text(); }

// Contains gSoftID, so each product keeps its own pane sizes. Loading and saving must both use
// this key.
QString dlgHotel::PaneKey() const
{
    return kWin + QString::number(gSoftID) + QStringLiteral("elcMain0");
}

// Counterpart of Form_Load: the same keys are written that it reads. The group is stored as -1
// when none was chosen.
void dlgHotel::Form_Unload()
{
    SaveFormPosEx(this, QString::number(gSoftID));
    RegSaveElasticPos(PaneKey(), elcMain, 5, 0, 1);
    WriteSetting(kWin + QStringLiteral("CurObjID"), mlngCurObjID);
}

// Reached from accept and reject alike. The layout is saved before the base class hides the
// dialog.
void dlgHotel::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

#pragma once
// The place picker: the rooms of a place set as coloured tiles beside their group tree, with
// the counts per state. The cashier picks a free room for a room-fee line; the pick goes back
// to the opener through OnPick. In merge mode it takes an opened place instead (mHotel, mRet).

#include "HotelBoard.h"
#include "mdlHotelLines.h"

#include <QDialog>

#include <functional>

class DbAdo;
class FlexGrid;
class FlexGridView;
class QAction;
class QLabel;
class QSplitter;
class QToolBar;
class TreeCtl;

class dlgHotel : public QDialog
{
    Q_OBJECT
public:
    explicit dlgHotel(QWidget *parent = nullptr);
    ~dlgHotel() override;

    // The opener's hand-back (code and name of the picked place). False keeps the picker
    // open (the opener could not take the pick); true closes it.
    std::function<bool(const QString &code, const QString &name)> OnPick;

    // 29: the entertainment rooms; 21, 22 and others: the product's own places.
    void Init(int lType, QWidget *frmParent = nullptr);
    // Merge mode: an opened place is taken into mHotel and mRet becomes 1.
    void InitEx(int lType, QWidget *frmParent = nullptr);

    int mlngCurObjID = -1;
    clsHotelPtr mHotel;
    int mRet = 2;

    // Opening: the group tree, the stored group (loaded when it is a top-level node) and the
    // blank details. Runs once when the picker is first shown; tests call it directly.
    void Form_Load();
    // Reloads the tiles of the current group, then the totals. False when nothing was loaded.
    bool LoadMainRs();
    void UpdateTotalMsg();
    // Chooses a group (tree node key "<id>K"); the same group again changes nothing.
    void ChooseGroup(int objId);
    // The current cell moved (to a tile or an empty cell).
    void SetCurrentTile(int row, int col);
    // The pick ("选择", a double-click, or "确定" in merge mode).
    void ProcAdd();

    // The room-fee road of a bill window: shows the picker of the entertainment rooms
    // modally; a free room picked becomes a room-fee line made from the pending line (the
    // rate type asked through choices) and goes to addLine. True when a line was added.
    static bool PickRoomLine(const clsMtl &pending, const HotelLineChoices &choices,
                             const std::function<void(const clsMtlPtr &)> &addLine, QWidget *parent = nullptr);

    QString PlaceTable() const { return mPlaceTable; }
    QString GroupTable() const { return mGroupTable; }
    int Columns() const { return mCols; }
    // The grid's width in twips as the columns are counted from; a test may fix it.
    double GridWidthTwips() const;
    void SetGridWidthTwips(double twips) { mFixedWidth = twips; }
    FlexGrid *TileGrid() const { return grdPage; }
    TreeCtl *GroupTree() const { return treeGroup; }
    QString StatusText() const;
    QString TotalText() const;
    clsHotelPtr TileAt(int row, int col) const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void Form_Unload();
    void PaintTile(int index);
    QString PaneKey() const;

    DbAdo *mDb = nullptr;
    TreeCtl *treeGroup = nullptr;
    FlexGrid *grdPage = nullptr;
    FlexGridView *grdView = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblTotalMsg = nullptr;
    QToolBar *tbrTop = nullptr;
    QSplitter *elcMain = nullptr;
    QAction *actAdd = nullptr;
    QAction *actOK = nullptr;
    HotelBoard mBoard;
    QString mPlaceTable;
    QString mGroupTable;
    QString mPlaceWord = QStringLiteral("房间");
    QWidget *mOpener = nullptr;
    bool mMerge = false;
    bool mLoaded = false;
    int mCols = 1;
    double mFixedWidth = -1;
};

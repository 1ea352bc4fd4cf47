#pragma once
// The status board: the front desk's module window. Two pages, each with its group tree,
// its tiles (one per place, coloured by state) and the selected place's bill lines; beside
// them the selected place's details, the state totals, the clocks, quick find and the auto
// refresh. The places come from HotelBoard; a reload repaints only the tiles that changed.

#include "HotelBoard.h"

#include <QVariant>
#include <QWidget>

class FlexGrid;
class FlexGridView;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class TreeCtl;

class frmHotel : public QWidget
{
    Q_OBJECT
public:
    explicit frmHotel(QWidget *parent = nullptr);
    ~frmHotel() override;

    int mcurPage = 0;

    // Reloads the tiles of the shown page and the totals; returns the tiles repainted.
    int LoadMainRs();
    // Both pages' group trees and places read again (after the place settings changed them).
    void ReloadPlaces();
    void UpdateTotalMsg();
    Q_INVOKABLE bool WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());

    // For the window's users and tests.
    FlexGrid *TileGrid(int page) const { return m_pages[page].tiles; }
    const HotelBoard &Board(int page) const { return m_pages[page].board; }
    clsHotelPtr CurrentHotel() const { return mCurHotel; }
    QString StatusText() const;
    QString TotalText() const;
    // Selects the place with the code (quick find); false when it is not on the page.
    bool FindPlace(const QString &code);
    // The command a double-click starts on the place (see DefaultHotelCommand).
    static int DefaultCommandFor(const clsHotel &h);

    // The front-desk action on the selected place: id 0 becomes the place's usual next step.
    void ProcHotelCmd(int &id);
    // Deletes the selected place's open bill after a log-in with the delete right.
    void ProcDelOrder();
    // The quick-find box's search.
    bool ProcFind();
    // Which pages show: 6 both, 7 the first, 8 the second (administrators only).
    void SetPanelView(int id);
    // The context menu of a kind (1 tiles, 2 bill lines, 3 group tree, 4 page tabs) with the
    // enable and check rules applied; shown at the mouse unless only built (tests).
    QMenu *ShowPopupMenu(int kind, bool show = true);
    // Fills the bill-line grid with the selected place's lines, in line order.
    void LoadProp();
    // Lays both pages' bill-line grids out again from their grid type and refills the shown one.
    void LayoutLines();
    // The column settings of the bill-line grid; the grids are laid out again afterwards.
    void ShowLineGridSet();
    // The toolbar's buttons by key.
    void ToolbarClick(const QString &key);
    FlexGrid *LineGrid(int page) const { return m_pages[page].lines; }
    QString PlaceWord() const { return mPlaceWord; }
    int ShowState() const { return mShowState; }
    int TileWidth() const { return mTileWidth; }
    int Columns() const { return mCols; }
    FlexGridView *TileView(int page) const { return m_pages[page].tilesView; }
    void SelectPlace(const clsHotelPtr &h);
    // Runs the auto-refresh check now: reloads when the probe changed. True when reloaded.
    bool AutoRefresh();
    // The two-minute upkeep: services run out, reservations come into force and expire.
    void RunUpkeep();

private:
    struct Page
    {
        QString placeList;
        QString groupTable;
        TreeCtl *tree = nullptr;
        FlexGrid *tiles = nullptr;
        FlexGridView *tilesView = nullptr;
        FlexGrid *lines = nullptr;
        HotelBoard board;
        int objId = 0;
        bool linesResized = false;  // a column of the bill-line grid was dragged since its layout
    };

    void BuildUi();
    void InitPage(int page);
    void PaintTile(int page, int index);
    // Lays the page's tiles out in the current column count and paints every tile.
    void LayoutTiles(int page);
    // The columns for the tile view's width now (the stored width before it is shown).
    int ColumnsNow();
    // A changed width of the tile view lays the tiles out again when the columns change.
    void FollowWidth();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Fits the rows of the given tiles (every row without).
    void FitRows(int page, const QList<int> *tiles = nullptr);
    void SelectTile(int page, int row, int col);
    // After a reload: the selected place stays selected on its tile, or nothing is.
    void KeepSelection();
    // The selected place's details and bill lines (none selected: empty).
    void ShowCurrent();
    void Tick();
    void RunPlaceAction();
    void ChangeStateOfCurrent(clsHotel &h);
    clsHotelPtr SelectedPlace() const;
    QString PlaceTable() const;
    void RepaintPlace(const clsHotelPtr &h);
    void DisplayCommand(int id);
    void OpenWindow(int id, const QString &caption);
    void RebuildTree(int page);
    clsHotelPtr TileAt(int page, int row, int col) const;

    Page m_pages[2];
    QTabWidget *TabMain = nullptr;
    QToolBar *tbrTop = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblTotalMsg = nullptr;
    QLabel *lblTime = nullptr;
    QLineEdit *txtCode = nullptr;
    QLineEdit *txtAutoRefreshTimes = nullptr;
    QTimer *Timer1 = nullptr;
    clsHotelPtr mCurHotel;
    int mTileWidth = 1200;
    int mShowState = 1;
    double mGridWidth = 12000;
    int mCols = 10;
    int mFontSize = 9;
    int mFontBold = 1;
    int mRowHeightMin = 1000;
    qint64 mlngTickCount = 0;
    QString mProbe;
    QString mPlaceWord = QStringLiteral("房间");
};

// Registers the board as the front desk's module window and the rate cache's start-up fill.
void RegisterFrontDeskOpeners();

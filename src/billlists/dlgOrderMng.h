#pragma once
// The front desk's manager of reservations, bills on account and settled guest bills. A
// TypeList row chooses its list source, detail table, grid types and caption; the list is
// filtered by a bill-date range and one field. From a row the cashier opens a guest bill,
// edits, adds or deletes reservations, settles a bill on account, deletes a settled bill or
// settles it again; the bill work happens in the bill window's front-desk mode, which reloads
// the list when its command went through. Shown without blocking, one window per list.

#include "FlexGrid.h"
#include "OrderMng.h"
#include "mdlComboDict.h"

#include <QDialog>
#include <QHash>

class DbAdo;
class FlexGridView;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;

class dlgOrderMng : public QDialog
{
    Q_OBJECT
public:
    explicit dlgOrderMng(QWidget *parent = nullptr);
    ~dlgOrderMng() override;

    // Reads the TypeList row of the list id; db the connection of the lists (nullptr: the
    // account set). False when the row is missing (nothing but the list id set).
    bool Init(int lTypeID, DbAdo *db = nullptr, int lShowType = 0);
    void SetBKKD(int bHotel) { mPlaceFlag = bHotel; }
    void SetParm(int lShowType) { mShowType = lShowType; }
    // Lays the window out for its list and mode and loads the list.
    void LoadWindow();

    // The command entry: 5, 11, 12, 14, 15, 16, 1162, 1163; any other id is ignored.
    Q_INVOKABLE bool WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());
    // Reloads the list with the current filter.
    Q_INVOKABLE void LoadGridGroup();
    // A toolbar button by its key (letter case ignored).
    void ButtonClick(const QString &key);
    // Opens the current list row in the bill window for command 1162, 1163 or 1166.
    void ProcOrder(int msgId);
    // 3 settles the current settled bill again, 4 deletes it.
    void ProcOrderEx(int operation);
    // The context menu 0 to 3 (shown at the mouse when show).
    QMenu *ShowPopupMenu(int menu, bool show = true);
    // Chooses the filter field by the index of cmbField.
    void FieldChosen();

    int ListId() const { return mConfig.ListId; }
    const OrderMngConfig &Config() const { return mConfig; }
    OrderMngConfig::Mode Mode() const { return mConfig.ModeOf(); }
    QString PlaceTable() const { return mPlaceTable; }
    int PlaceFlag() const { return mPlaceFlag; }
    QAction *Button(const QString &key) const { return mButtons.value(key.toLower()); }
    // The statement of the last list load.
    OrderMngSql LastQuery;

    FlexGrid grdLeft;
    FlexGrid grdSum;
    FlexGrid grdPage;
    QComboBox *cmbField = nullptr;
    QComboBox *cmbValue = nullptr;
    QLineEdit *txtValue = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    int mlngCurTypeID = 0;
    // The stored size of a pane of the window (list height "H2") for this list's layout.
    QString PaneName(const char *pane) const;
    QSplitter *Panes() const { return m_split; }
    QToolBar *Toolbar() const { return m_bar; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;
    void showEvent(QShowEvent *e) override;

private:
    void loadDetail();
    // After rows left the list: the numbers, the total and the chosen bill's lines follow the
    // rows still shown.
    void rowsRemoved();
    void beforePageEdit(int row, int col, bool &cancel);
    void validatePageEdit(int row, int col, bool &cancel);
    void deleteRows();
    void newBooking();
    void gridSet(FlexGrid &grid, int gridType);
    int currentDataRow() const;
    QString cell(int row, const QString &key) const;
    QStringList keys(const FlexGrid &grid) const;
    void saveState();
    void restorePanes();

    OrderMngConfig mConfig;
    DbAdo *mDbAdo = nullptr;
    int mPlaceFlag = 0;
    int mShowType = 0;
    QString mPlaceTable = QStringLiteral("Hotel");
    QString mFieldKey;
    QString mCmbList;
    CalcParmDict mDict;
    QStringList mReadOnly;  // detail columns laid out read-only
    QHash<QString, QAction *> mButtons;
    FlexGridView *m_left = nullptr;
    FlexGridView *m_sum = nullptr;
    FlexGridView *m_page = nullptr;
    QSplitter *m_split = nullptr;
    QToolBar *m_bar = nullptr;
    bool mSaved = false;
    bool mLoaded = false;  // the panes were laid out (and may be saved)
    bool m_panesPending = false;
};

// Registers the front desk's opener of the manager.
void RegisterOrderMngOpener();

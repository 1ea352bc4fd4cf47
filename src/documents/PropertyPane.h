#pragma once
// The property pane of a module window: the tab pages that show what belongs to the current
// record (child rows, bills, contacts, remark, attachments, a text summary). The document
// window and the object picker window both show one; what the pane needs of its window is
// the PropertyHost below, so that one page loader serves both.

#include "clsProp.h"
#include "mdlDoc.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class DbAdo;
class FlexGrid;
class FlexGridView;
class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTextBrowser;
class QTextEdit;
class QToolBar;
class Recordset;
class clsMtl;
class clsOrder;
class dlgOrder;

class PropertyHost
{
public:
    virtual ~PropertyHost() = default;
    // Module id (SoftID) of the window; the picker passes its row id.
    virtual int HostSoftID() const = 0;
    // "frmDocument" or "dlgCustomer": the prefix of option and pane-size names.
    virtual QString HostWindowName() const = 0;
    // Configuration values of the window: main table, view, grid type of the record list and
    // the table of the property-tab definitions ("TabPropInfo").
    virtual QString HostTableName() const = 0;
    virtual QString HostViewName() const = 0;
    virtual int HostGridType() const = 0;
    virtual QString HostTabPropInfo() const = 0;
    // Command id the window was opened for (right id of its record commands).
    virtual int HostMsgID() const = 0;
    // ID of the current record of the list; 0 or less when no row is current.
    virtual int HostCurrentID() const = 0;
    // The window's connection (the account set).
    virtual DbAdo *HostDb() const = 0;
    // The window's widget: owner of dialogs and message boxes.
    virtual QWidget *HostWidget() = 0;
    // The current record changed through a page (a picture set, a total rewritten): the
    // window re-reads its list row.
    virtual void HostRecordChanged() = 0;
    // The record list (the rows selected there receive copied property rows; the scrapping
    // dialog edits its current row); nullptr when the window has none.
    virtual FlexGrid *HostRecordGrid() { return nullptr; }
    // The group table and the selected group of the record list.
    virtual QString HostTableGroup() const { return QString(); }
    virtual int HostGroupID() const { return 0; }
};

class PropertyPane : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyPane(PropertyHost &host, QWidget *parent = nullptr);
    ~PropertyPane() override;

    // Reads the module's tab definitions and builds the tab strips; once, after the window's
    // configuration values are set.
    void InitProp();
    // The tabs built again after the property-tab settings were applied.
    Q_INVOKABLE void InitTabPropEx() { InitProp(); }
    // Loads the current page for the host's current record (after the list moved).
    void LoadPropData();
    // A command of the page tool bars or menus that reached the window's command entry;
    // true when the pane handled it.
    bool WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());
    // A bill saved by a bill window this pane opened: message id 2 adds a property row, any
    // other id rewrites the current one.
    void LoadOrderToGridByRow(clsOrder *order, int msgId);
    // The pages that hold rows of the current record (for deleting records).
    QList<PropTab> PropTabs() const;
    // Unsaved edits on a page (the remark text); SavePending writes them, false when it failed
    // (the reason went to the user).
    bool HasPendingEdits() const;
    bool SavePending();
    // Stores pane sizes and column widths (at closing).
    void SaveSettings();

    // The current record as "caption: value" lines of the window's grid type; empty when no
    // record is current.
    QString GetDetailInfo();
    // Add (2), edit (3) or delete (4) on the current page.
    void ProcProp(int operation);
    // Copies the selected rows of the current grid page to the records selected in the
    // record list (not to the current record).
    void PropPropCopy();
    // Writes the scrapped-equipment row of the current record after its scrapping dialog
    // was confirmed.
    void ProcEquipScrap();
    // 执行此计划: the record that carries out the selected plan row of a plan page.
    void ExecPlan();
    // A goods line handed in by a goods picker: stored as a row of the current plain grid
    // page under the current record (at the list price) and shown below the current row; a
    // goods the page lists already is not added again. True when a row was added.
    bool InsertMtl(const std::shared_ptr<clsMtl> &cMtl);

    // The pages under the current first-level tab and the first-level tabs.
    const QList<clsProp> &Pages() const { return mColProp; }
    const QList<clsProp> &PagesM() const { return mColPropM; }
    int CurrentPageIndex() const { return mcurPropPage; }
    const clsProp *CurrentPage() const;
    // Selects a first-level tab or a page as a click on its tab does.
    void SelectTabM(int index);
    void SelectPage(int index);
    // The page controls (their views and the window's menus work on them).
    FlexGrid &PropGrid() { return *mGrdProp; }
    FlexGrid &PropChildGrid() { return *mGrdPropEx; }
    FlexGrid &PropSumGrid() { return *mGrdPropSum; }
    FlexGrid &PicGrid() { return *mGrdPropPic; }
    QListWidget *PicList() const { return mLstProp; }
    QTextEdit *RemarkBox() const { return mRtfProp; }
    QLabel *PhotoBox() const { return mPicPhoto; }
    QAction *ToolButton(const QString &key) const;
    // The attachment view: 0 thumbnails, 1 web page, 2 file grid (setting "ImgBrowMode").
    void SetImgBrowMode(int mode);

    // How the modal bill window of a bill page is run: shown and waited for by default;
    // tests drive it.
    static void SetBillWindowRunner(std::function<void(dlgOrder &)> runner);

signals:
    // A right-button press on a page control: the window shows its context menu of that
    // number (2 page grid, 6 page tabs, 7 thumbnails, 9 child grid, 10 file grid).
    void PopupMenu(int iType);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void InitTabPropEx(int lObjID);
    void LoadProp(int lPage, int lID);
    void LoadPropDisp(const clsProp &page);
    void leavePage();
    // The pane without pages: no tabs, the record page, no page toolbar.
    void noPages();
    void tabMChanged(int index);
    void tabExChanged(int index);
    void gridRowChanged(int oldRow, int newRow);
    void toolButton(const QString &key);
    // The "import" key: rows of the page for the current record (a member's payments to
    // the members they name) from a file, through the import window.
    void importRows();
    bool importsRows(const clsProp &page) const;
    // 查看: the attachment of the file list's current row (file-grid view), or the file of the
    // page grid's current row under the page's folder (the other views).
    void viewAttachment();
    // The column settings of a page grid (its tag's grid type, else the page's).
    void showGridSet(FlexGrid &grid, int pageGridType, bool modal);
    // A member's payments and consumption bills: rows imported for the members they name.
    bool importsMemberPayments(const clsProp &page) const;
    void findMenu(const QString &key);
    void photoButton(const QString &key);
    void saveRemarkIfChanged();
    void showPhoto(const clsProp &page, int id);
    void ShowOrderModal(clsOrder &order, int operation);
    void RefreshCurrentRecord(const QString &table);
    RecordsetPtr currentRecord();
    QString currentText(const char *column);
    void showPropSum(bool on);
    QWidget *owner();
    // The host's connection, else the account set's.
    DbAdo *paneDb() const;

    PropertyHost &mHost;
    QList<clsProp> mColPropM;
    QList<clsProp> mColProp;
    QList<clsProp> mAllPages;        // every page of the module, for deleting records
    int mlngHasTabPropM = 0;
    int mcurPropPage = -1;
    int mcurPropType = 0;
    int mLoadedPageId = 0;          // the page whose grids are shown (for storing widths)
    int mLoadedGridType = 0, mLoadedGridChild = 0;
    int mDispPageId = 0;            // the page the pane is laid out for
    bool mBuilding = false;
    int mBillOperation = 0;         // 2 or 3 while this pane's bill window is open
    QString mLoadedRemark;
    int mRemarkId = 0;              // the record whose remark the box shows

    QTabBar *mTabPropM = nullptr;
    QTabBar *mTabPropEx = nullptr;
    QToolBar *mTbrPropEx = nullptr;
    QToolBar *mTbrTab = nullptr;
    QToolBar *mTbrProp = nullptr;
    QStackedWidget *mTabProp = nullptr;
    QPlainTextEdit *mTxtDetail = nullptr, *mTxtDetailEx = nullptr;
    FlexGrid *mGrdProp = nullptr, *mGrdPropEx = nullptr, *mGrdPropSum = nullptr, *mGrdPropPic = nullptr;
    FlexGridView *mViewProp = nullptr, *mViewPropEx = nullptr, *mViewPropSum = nullptr, *mViewPropPic = nullptr;
    QSplitter *mElcGrid = nullptr;
    QCheckBox *mChkShowPropSum = nullptr;
    QAction *mChkShowPropSumAction = nullptr;  // the check box on the page tool bar
    QTabBar *mTabPropPic = nullptr;
    QStackedWidget *mPicStack = nullptr;
    QListWidget *mLstProp = nullptr;
    QTextBrowser *mWebBrowser = nullptr;
    QTextEdit *mRtfProp = nullptr;
    QLabel *mPicPhoto = nullptr;
};

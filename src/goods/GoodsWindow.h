#pragma once
// The goods window's logic, without a display: the goods list with its group tree and
// search, goods maintenance, the detail pages (stock limits, prices, bill of materials),
// picking goods for an opener, the goods-library file and the command dispatcher with its
// rights checks. frmGoods is the thin widget over it; tests drive it directly.
//
// Modes: 0 maintenance (any value other than 1 behaves so), 1 picker for the receiver given
// to Init. Rights are checked on the command id the window was opened for (SetMsgID); the
// commands that add, add alike, recode and delete goods use right 1245 when the window was
// opened without one. Messages go through the message service; what needs a dialog of its
// own (the record form, the column settings, a second picker window) goes to the UI host.

#include "DbAdo.h"
#include "mdlDbConn.h"
#include "FlexGrid.h"
#include "Guarded.h"
#include "GoodsCatalog.h"
#include "ComboItems.h"
#include "GoodsPick.h"
#include "TreeCtl.h"
#include "clsMtl.h"

#include <QDate>
#include <QMimeData>
#include <QObject>
#include <QString>

// What the widget (or a test) does for the logic.
class GoodsWindowUi
{
public:
    virtual ~GoodsWindowUi() = default;
    // The record form for a goods record: 1 when it was saved.
    virtual int EditRecord(const GoodsRecordRequest &req) = 0;
    // The column settings of a grid of the window (shown without blocking).
    virtual void ShowGridSet(FlexGrid *grid, int gridType, int showSqlNo) { Q_UNUSED(grid) Q_UNUSED(gridType) Q_UNUSED(showSqlNo) }
    // The operators' group rights on the goods groups (modal).
    virtual void ShowGroupRights() {}
    // A second goods window as picker for this one, positioned on the line (or none).
    virtual void OpenPicker(const clsMtlPtr &line) { Q_UNUSED(line) }
    // The pages, their visibility or the current page changed; the list reloaded.
    virtual void Refresh() {}
    // A grid of the window (the goods list, a detail page) written to a file the user
    // chooses, under the caption (empty: the window's title).
    virtual void ExportList(FlexGrid &grid, const QString &caption = QString()) { Q_UNUSED(grid) Q_UNUSED(caption) }
    // The goods list written straight to a workbook the user names in the save dialog.
    virtual void ExportWorkbook(FlexGrid &grid) { ExportList(grid); }
    // The import window over the bill-of-materials page; it hands its rows to ImportBomRows.
    virtual void ImportBom(FlexGrid &grid) { Q_UNUSED(grid) }
    virtual void CloseWindow() {}
};

class GoodsWindow : public QObject, public GoodsPickReceiver
{
    Q_OBJECT
public:
    enum Page { PageStock = 0, PagePrice = 1, PageBom = 2, PageIO = 3 };

    explicit GoodsWindow(QObject *parent = nullptr);
    ~GoodsWindow() override;

    void SetUi(GoodsWindowUi *ui) { m_ui = ui; }

    // ---- set-up members ----
    int mCurGroupIndex = 0;
    QString mstrNodeIndexs;
    void Init(int lngType, GoodsPickReceiver *frmParent, const clsMtlPtr &cMtl);
    void SetMsgID(int lMsgID) { mMsgID = lMsgID; }
    void SetSCBOM() { mSCBOM = 1; }
    void SetEditTextBox() { mSetMtlMode = 1; }
    int MsgID() const { return mMsgID; }
    int Mode() const { return mWinType; }
    bool TextBoxMode() const { return mSetMtlMode == 1; }
    // The window the picks go to; nullptr once an opener that is a QObject is gone.
    GoodsPickReceiver *Opener() const;

    // Loading and unloading (settings, layouts, rights, tree, first list).
    void Load();
    void Unload();

    // ---- the controls' models ----
    FlexGrid grdPage;
    FlexGrid grdProp[3];
    TreeCtl treeGroup;
    DbAdo &Db() const;
    bool LibraryOpen() const { return bool(m_library); }

    // Pages: visibility, editability, current.
    bool PageVisible(int page) const { return page >= 0 && page < 4 && mPageVisible[page]; }
    bool PagesEditable() const { return mPropEnabled; }
    int CurTab() const { return mCurTab; }
    void TabSwitch(int newPage);

    // Options.
    int mShowCode = 1;
    int mExpandAll = 0;
    int mShowCK = 0;

    // ---- list and search ----
    bool LoadMainRSToGrid(GoodsSql condition = GoodsSql());
    // The simple search as set by the search controls.
    QString mFindKey;
    int mFindKind = 0;
    QString mFindValue;
    int mFindItemData = 0;
    QDate mFindStart;
    QDate mFindEnd;
    GoodsSql GetFindCondition() const;
    // The search controls of a field chosen by its caption in the field list: a date column
    // is searched by a date range (mFindKind 0), any other by a value (mFindKind 1), typed
    // or, when the field's input form offers a list, chosen from the field's drop-down list
    // after "所有". Sets mFindKey; found false (nothing changed) for an unknown caption.
    struct SearchField
    {
        bool found = false;
        bool dateRange = false;
        bool valueList = false;
        ComboItems values;  // "所有" first
    };
    SearchField ChooseSearchField(const QString &caption);
    void ProcFind() { LoadMainRSToGrid(GetFindCondition()); }
    // The advanced search's condition over the goods list.
    void ProcAdvSearch();
    bool FindPos(const clsMtlPtr &cMtl, bool bShowFindMsg = false);
    void ProcFindSameMtl(const QString &field);
    // The first row whose cell in the key's column equals value (letter case ignored) becomes
    // current; false when there is none.
    static bool GridFindRow(FlexGrid &grid, const QString &colKey, const QString &value);
    clsMtlPtr CurrentLine() const;
    clsMtlPtr mCurMtl;

    // ---- group tree ----
    void NodeExpand(const TreeNodePtr &node);
    void NodeClick(const TreeNodePtr &node);
    // Moves the selected goods rows into the group of the node; false when refused.
    bool DropOnNode(const TreeNodePtr &node);
    // The group tree's drag events: goods rows of this window's list may be dropped on a
    // group other than the top one and the selected one (shown as the drop target), and
    // move there.
    void GroupDragOver(const QMimeData *data, int &effect, double x, double y, int state);
    bool GroupDrop(const QMimeData *data, int &effect);
    void GroupToolbar(const QString &key);

    // ---- commands ----
    void ProcCommand(int id);
    void TopToolbar(const QString &key);
    void BomToolbar(const QString &key);
    // Rows of the import window (columns keyed "Code", optionally "Amount", "BarCode",
    // "CodeEx", "Remark"; the selected rows) become components of the current goods: each
    // known goods code not yet in the list and not the goods itself is added (amount 1
    // when none is given) and the list counts as changed; the user is told how many rows
    // came in and which codes were passed over. The number added.
    int ImportBomRows(const FlexGrid &rows);
    void DblClick();

    // ---- maintenance ----
    void ProcAddMtl(int operation);  // 2 add, 8 add alike
    void ProcEditMtl();
    void ProcDelMtlInfo();
    void UpdateMtlIO(bool bUnit);
    // In-grid edit of the goods list: written bound, or refused with the old value kept.
    void ValidateListEdit(int row, int col, bool &cancel);
    void BeforeListEdit(int row, int col, bool &cancel);

    // ---- detail pages ----
    void LoadProp(int page, const clsMtlPtr &line);
    void BeforePropEdit(int page, int row, int col, bool &cancel);
    void ValidatePropEdit(int page, int row, int col, bool &cancel);
    void ProcRefreshMtlCK();
    void ProcAddPrice();
    void ProcDelPrice();
    void ProcSetDftPrice();
    clsMtlPtr mPropMtl;

    // ---- pictures of the detail goods ----
    QList<GoodsPicture> pictures;
    // Asks for picture files and a caption for each (an empty caption skips the file).
    void AddPictures();
    // Renames or deletes the picture (after asking); false when nothing changed.
    bool RenamePicture(int pictureId);
    bool DeletePicture(int pictureId);
    // The picture written to a file of its kind, to be opened by the desktop; "" when none.
    QString PictureFile(int pictureId) const;

    // ---- picking ----
    void ProcInsertMtl();
    void ProcReplaceMtl();
    // GoodsPickReceiver: a goods handed to this window joins the list (InsertMtl) or the
    // bill of materials (InsertMtlBom).
    QString ReceiverName() const override { return QStringLiteral("frmGoods"); }
    bool InsertMtl(const clsMtlPtr &cMtl) override;
    bool InsertMtlBom(const clsMtlPtr &cMtl) override;

    // ---- bill of materials ----
    // A goods code chosen in a component row ("" empties the row).
    void BomPickCode(int row, const QString &code);
    bool SaveBOM(const clsMtlPtr &parent);
    bool mBomChanged = false;

    // ---- goods library ----
    void ProcOpenDBFile();
    void ProcSaveDBFile();
    void ProcImpMtlFile();

signals:
    // The pictures of the detail goods were loaded again.
    void PicturesChanged();
    // The window this one picks for has gone (the picker closes).
    void OpenerGone();

private:
    bool dragFromList(const QMimeData *data) const;
    void loadPictures();
    int rightForChange() const { return mMsgID ? mMsgID : 1245; }
    // The detail pages may not be changed: refused to the operator who opened the window, or
    // (told) to the one logged in now, after 切换用户 or 交班换人.
    bool pagesRefused() const;
    void reloadTree();
    QString permFilter() const;
    QList<clsMtlPtr> selectedLines() const;
    void selectCode(const QString &code);
    bool bomHasCode(const QString &code) const;

    GoodsWindowUi *m_ui = nullptr;
    GoodsPickReceiver *mParentForm = nullptr;
    // Set when the opener is a QObject: it may be deleted while this window stays open.
    Guarded<QObject> mParentObject;
    DbAdoPtr m_library;
    int mWinType = 0;
    int mSetMtlMode = 0;
    int mSCBOM = 0;
    int mMsgID = 0;
    int mGridType = 4;
    QString mTableName = QStringLiteral("Pub_CJB");
    QString mGroupTable = QStringLiteral("Pub_CJGroup");
    QString mViewName = QStringLiteral("v_Pub_CJB");
    QString mGroupIDs;
    int mCurTab = 0;
    bool mPageVisible[4] = {true, true, true, true};
    bool mPropEnabled = true;
};

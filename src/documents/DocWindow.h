#pragma once
// The module window's logic, without a display: its configuration from the product
// profile (or a typed-list or document-table row), the record list with its search, group
// tree and navigation tree, the record operations, the picker mode and the command entry
// with its rights checks. frmDocument is the thin widget over it; tests drive it directly.
//
// Rights are checked on the command id the window was opened for (1133 when none). Messages
// go through the message service; what needs a widget (menus, the column settings, the
// property pane) goes to the UI host.

#include "DocList.h"
#include "DocMenus.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "TreeCtl.h"
#include "mdlDoc.h"

#include <QHash>
#include <QList>
#include <QObject>
#include "Guarded.h"
#include <QSet>
#include <QString>

class DbAdo;

// What the widget (or a test) does for the logic.
class DocWindowUi
{
public:
    virtual ~DocWindowUi() = default;
    // Owner of dialogs.
    virtual QWidget *Owner() { return nullptr; }
    // Shows a context menu at the mouse; the picked id comes back to WinCmdMsg.
    virtual void ShowMenu(const QList<DocMenuEntry> &entries) { Q_UNUSED(entries) }
    // Puts the focus into the visible search value box.
    virtual void FocusSearchValue() {}
    // The search field changed: the boxes to show, the value list to fill for the key.
    virtual void SearchFieldChanged() {}
    // Restores or collapses the pane bands (a sum option changed).
    virtual void ArrangePanes() {}
    // The property band's state (mlngElcState) changed: store and apply it.
    virtual void PropPaneStateChanged() {}
    // The column settings of the record list (modal or not).
    virtual void ShowGridSet(FlexGrid &grid, int gridType, int showSqlNo, bool modal)
    {
        Q_UNUSED(grid) Q_UNUSED(gridType) Q_UNUSED(showSqlNo) Q_UNUSED(modal)
    }
    // The current record changed: the property pane loads it.
    virtual void CurrentRecordChanged() {}
    // A command of the property pane; true when it handled it.
    virtual bool PropCommand(int id) { Q_UNUSED(id) return false; }
    // The property pages holding rows of the current record.
    virtual QList<PropTab> PropTabs() const { return {}; }
    // The grid type of the property page shown (0 none): the page grid's menu depends on it.
    virtual int CurrentPropGridType() const { return 0; }
    virtual void CloseWindow() {}
};

class DocWindow : public QObject
{
    Q_OBJECT
public:
    explicit DocWindow(const QString &windowName = QStringLiteral("frmDocument"), QObject *parent = nullptr);
    ~DocWindow() override;

    void SetUi(DocWindowUi *ui) { m_ui = ui; }
    QString WindowName() const { return m_windowName; }

    // ---- configuration ----
    void Init(int lType, QObject *frmP = nullptr);
    void InitEx(int lType, const QString &strTable = QString(), QObject *frmP = nullptr);
    QString GetTableGroup() const { return TableGroup; }
    int GetGridTye() const { return GridType; }
    QString GetTableName() const { return TableName; }
    QString GetTablePropList() const;
    void SetSqlCont(const QString &strCont) { mstrSqlCont = strCont; }
    void SetHideToolBar(int v) { mlngHideToolBarTop = v; }
    // A picker without its top toolbar still offers 增加 and 修改, so that a record missing
    // from the list can be made (or put right) and picked at once.
    void SetPickRecordCommands(bool b) { mbPickRecordCommands = b; }
    void SetMsgID(int v) { mlngMsgID = v; }
    void SetShowProp(bool b) { mbShowProp = b; }
    void SetShowNav(bool b) { mbShowNav = b; }
    void SetParm(const QString &sCaption) { Caption = sCaption; }
    void SetLoadAll(int v) { mlngLoadAll = v; }
    void SetMulInsert(int v = 1) { mlngIsMulInsert = v; }
    // The order of a full list load in place of the grid type's search order ("" that one).
    void SetListOrder(const QString &order) { mstrListOrder = order; }
    QObject *Opener() const { return mfrmParent.get(); }

    // ---- opening and closing ----
    // The set-up and first list load (after Init or InitEx and the setters).
    void FormLoad();
    // Stores the options and the search field (column widths with them).
    void FormUnload();

    // ---- record list ----
    bool LoadRecordList(const DocSqlCond &cond, int count);
    // The statement the last load ran (tests, the benchmark).
    const DocListQuery &LastQuery() const { return m_lastQuery; }
    // The search fields: captions of the searchable columns, in order.
    QStringList SearchFieldCaptions() const;
    void ChooseSearchField(int index);
    int SearchFieldIndex() const { return m_fieldIndex; }
    DocSqlCond BuildSearchCond() const;
    // Enter in the value box, the toolbar's search.
    void RunSearch();
    void ProcAdvSearch();
    // Lists the records whose value of the column (by its meaning: "Mobile" is the table's
    // mobile number column) occurs more than once.
    void ShowDuplicateRows(const QString &column);
    // The column of the list's table the duplicate check of column compares ("" none).
    QString DuplicateColumn(const QString &column) const;
    void ReadCardIntoSearch();
    void SetShowSum(int v);
    void SetShowSelGroup(int v) { mlngShowSelGroup = v; }
    void SetSqlUnion(int v) { mlngSqlUnion = v; }

    // ---- trees ----
    void LoadNavigate();
    void EditNavigate();
    void NavNodeExpand(const TreeNodePtr &node);
    void NavNodeClick(const TreeNodePtr &node);
    void GroupNodeExpand(const TreeNodePtr &node);
    void GroupNodeClick(const TreeNodePtr &node);
    // Records dropped from the list onto a group: moved where the operator may use the group.
    void DropRecordsOnGroup(int groupId, const QList<int> &recordIds);

    // ---- list events ----
    void RowChanged(int oldRow, int newRow);
    void DblClick();
    void grdPage_KeyDownEx(FlexGrid &grid, int keyCode, int shift);
    // In-place editing: Backspace, or Delete without Shift, on a cell the layout lets the
    // user retype opens its editor with an empty text (after the rights check on editing);
    // true when the editor opened. No other edit of the list ever starts.
    bool StartCellRetype(int keyCode, int shift);
    // Whether the list column may be retyped: editable in the layout and a column of the
    // main table.
    bool CellEditable(int col);
    // The edited cell's text written into the record at once (the grid's ValidateEdit); a
    // refused or failed write cancels the edit and the cell keeps what it showed.
    void ValidateCellEdit(int row, int col, bool &cancel);
    bool CheckMemberPassword();
    void ProcPickRow();

    // ---- record operations ----
    void ObjectAddDelEx(int oper, int childFlag);
    // A blank record appended below the current row; its id, 0 when nothing was written.
    int ObjectAddDel(int oper);
    void SendEmail(int mode);
    // The current member card marked lost (true) or usable again.
    void SetCardLost(bool lost);
    void DeleteGroup();

    // ---- commands ----
    void WinCmdMsg(int iMsgID);
    void ShowPopupMenu(int iType);
    QList<DocMenuEntry> PopupEntries(int iType) const;
    void TopToolbar(const QString &key);
    void TopToolbarMenu(const QString &key);
    void GroupToolbar(const QString &key);
    // The mail address list the last SendEmail opened ("" none).
    QString LastMailTo() const { return m_lastMailTo; }
    // Opens a "mailto:" address (tests replace it).
    std::function<void(const QString &url)> OpenUrl;

    // ---- configuration values ----
    int SoftID = 0;
    QString Caption;
    QString TableGroup;
    QString TableName;
    QString ViewName;
    QString ParentKey;
    int GridType = 0;
    int GridTypeG = 0;
    QString TabPropInfo;
    QString StrIndex;
    QString StrNavIndex;

    // ---- shared state ----
    int mCurGroupIndex = 0;
    QString mstrNodeIndexs;
    int mlngElcState = 0;
    RecordsetPtr mAdoRs;
    DbAdo *mDbAdo = nullptr;
    bool mbLoaded = false;
    int mlngCurID = 0;
    int mlngShowSum = 0;
    int mlngShowPropSum = 0;
    int mlngSqlUnion = 0;
    int mlngShowTree = 0;
    int mlngShowSelGroup = 0;
    bool mbShowNav = false;
    bool mbShowProp = false;
    int mlngLoadAll = 0;
    int mlngPicGridType = 0;
    int mlngMsgID = 0;
    QString mstrSqlCont;
    QString mstrListOrder;
    int mlngHideToolBarTop = 0;
    bool mbPickRecordCommands = false;
    int mlngIsMulInsert = 0;

    // The search panel.
    DocSearch mSearch;
    bool mShowDates = false;
    bool mShowText = true;
    bool mShowList = false;

    FlexGrid grdPage;
    FlexGrid grdSum;
    TreeCtl treeGroup;
    TreeCtl treeNavigate;

private:
    bool denied(int right, int oper) const;
    void refuse(const QString &text) const;
    // The refusal "用户" + operator + text + the rights hint, when isDenied; returns isDenied.
    bool refuseUser(bool isDenied, const QString &text) const;
    QString rightsHint() const;
    bool currentDataRow(int &row) const;
    // Hands row to the opener of a technician or place list: its InsertMtlEx with code,
    // name and the extra values, or, where it has none, its SetControlText as for any list.
    void handBackOne(QObject *opener, int row, const QStringList &extra);
    QString cell(int row, const QString &key) const;
    RecordsetPtr currentRecord();
    // Makes the record of the current row the window's current one (after a form added it).
    void followCurrentRow();
    void notAvailable(int id, const QString &caption) const;
    QString settingName(const QString &name) const;
    TreeNodePtr groupRoot() const;
    QStringList listColumns();

    QString m_windowName;
    Guarded<QObject> mfrmParent;
    DocWindowUi *m_ui = nullptr;
    DocListQuery m_lastQuery;
    struct SearchCol
    {
        QString key;
        QString caption;
        int dataType = 0;
    };
    QList<SearchCol> m_searchCols;
    int m_fieldIndex = -1;
    QString m_lastMailTo;
    bool m_dragFromList = false;
    // In-place editing: the layout's editable columns and the main table's columns (lower
    // case), and the forced start of a retype in progress.
    QSet<QString> m_editCols;
    QSet<QString> m_tableCols;
    bool m_retype = false;
    bool m_validating = false;
    QString m_sourceColumnsOf;
    QHash<QString, QString> m_sourceColumns;
};

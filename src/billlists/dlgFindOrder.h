#pragma once
// The bill finder: the bills of one bill type made within a period, narrowed by audit state,
// maker, code, voided or not and (in the receivables and payables lists) an unpaid rest.
// From a row the user opens the bill; in the receivables (1404) and payables (1405) lists he
// ticks bills or types amounts and settles them into receipt or payment bills.
//
// One finder at a time, shown in the workspace beside the other windows.

#include "FindOrderPrint.h"
#include "FindOrderQuery.h"
#include "FlexGrid.h"
#include "InputExController.h"
#include "mdlContractAudit.h"
#include "mdlSettleBills.h"

#include <QDialog>
#include <QHash>
#include "Guarded.h"

class dlgOrder;

class FlexGridView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QAction;

class DbAdo;
class FormPanel;
class QPushButton;

class dlgFindOrder : public QDialog, public RecordPickHost, private ControlItemsEvents
{
    Q_OBJECT
    Q_INTERFACES(RecordPickHost)
public:
    explicit dlgFindOrder(QWidget *parent = nullptr);
    ~dlgFindOrder() override;

    // Set-up before Load: the bill type listed, or none (the stored "OrderListIndex"). The
    // open bill window is closed first.
    void Init(int lngOrderType);
    void SetMsgID(int lMsgID) { mlngMsgID = lMsgID; }
    // 引用出入库商品: the goods lines of earlier bills of type lngOrderType (the purchase
    // side for types 31 and 36, else the sales side), copied into the opening bill window as
    // plain lines (no reference to the earlier bill).
    void InitEx(dlgOrder *opener, int lngOrderType);
    // Copies the selected lines (or the current one) into the opening bill window: the goods
    // as they are now, at each line's price and amount. Goods no longer on file are left out
    // and named.
    void InsertSelLines();
    // One line (the list's double-click): its goods at its price and amount.
    void InsertLine(int row);
    // The contract audit: a project's documents beside the audit templates.
    void InitAuth();
    // Loads the project of HTB row id and its audit list.
    void LoadAuditProject(int id);
    // Reviews the current row of the audit list.
    void AuditRow();
    // The review prompt ("请输入评审意见": the review texts of "AuthCont" to choose from, or
    // typed); text holds the row's review on entry. False when cancelled. Filled at start-up.
    static std::function<bool(QString &text)> AskReview;
    // Releases the picked project for settlement once every document needing approval is approved.
    void AllowSettlement();
    // Lays the window out for its mode; the list is read when the user asks.
    void Load();

    // The list query; false when refused (told) or failed.
    bool LoadRsOrderToGrid();
    // Settles the ticked or typed amounts of the settlement lists (asks first).
    void ProcBuildOrder();
    // Opens the bill of the current row in a bill window of its own.
    void ProcSeeOrder();
    // Batch printing through the bill type's grouped template: the lines of every listed
    // bill (selectAll 1) or of the selected ones in one preview (mode 0), or the template on
    // the design page (mode 1).
    void PrintOrderList(int selectAll, int mode);
    QString RptFile() const { return mstrRptFile; }
    // Runs the modal bill window of a receipt or payment bill just generated (exec when
    // empty); tests replace it.
    static std::function<void(dlgOrder &)> RunGenerated;

    int OrderType() const { return mlngOrderType; }
    int MsgID() const { return mlngMsgID; }
    QString TableName() const { return mstrTableName; }
    int GridType() const { return mlngGridType; }
    // The window's placement is kept per list layout and related-lines flag.
    QString PlacementSuffix() const;
    // The settlement rows the list holds now (every data row, amount 0 when none).
    QList<SettleRow> SettleRows() const;

    FlexGrid grdPage;
    FlexGrid grdSum;
    QComboBox *cmbType = nullptr;
    QComboBox *cmbAutdit = nullptr;
    QComboBox *cmbUserID = nullptr;
    QLineEdit *txtCode = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QCheckBox *chkShowWSF = nullptr;
    QCheckBox *chkShowDel = nullptr;
    QAction *actBuild = nullptr;
    QAction *actInsert = nullptr;
    QAction *actAudit = nullptr;
    QAction *actPrint = nullptr;  // "套打", its menu: 打印所有, 打印选中, 报表设置
    // The bill type's print templates; the choice is kept per bill type.
    QComboBox *cmbFile = nullptr;
    QAction *actFile = nullptr;
    void cmbFile_Click();
    QAction *actExport = nullptr;
    QAction *actSet = nullptr;  // "设置": the dictionaries; its menu "设置显示订单"
    // Asks which bill types the list leaves out and stores the answer; the open list keeps
    // its entries until the next opening.
    void SetOrderList();
    // The question of SetOrderList (a checklist dialog when empty); false when cancelled.
    static std::function<bool(QList<HiddenOrderType> &types)> AskHiddenTypes;
    QWidget *frameHT = nullptr;
    QComboBox *cmbProject = nullptr;
    // The field filter line: shown (its controls built anew from the bill type's
    // OrderListField rows) or hidden (no controls; the list query ignores it).
    void cmdSql_Click();
    bool FilterLineShown() const { return mbShowFilterLine; }
    FormPanel *frameLine = nullptr;
    QPushButton *cmdSql = nullptr;
    // The values of the field filter line that the last list query used.
    QList<FindOrderFieldFilter> FieldFilters;
    // A lookup button's picker hands its choice back: the filter field named mstrPickField
    // takes the text. The goods picker hands a goods, whose code fills the goods field.
    void SetControlText(const QString &sCode, const QString &sText, int lID) override;
    void SetMtl(const FlexRowObjectPtr &line) override;
    void InsertMtl(const FlexRowObjectPtr &line, bool bAddRow) override;
    bool InsertRelOrderInfo(const FlexGrid &src) override;
    QString PickField() const { return mstrPickField; }

    // The attachment pane under the list: the files attached to the bill of the current row
    // (the listed table's name followed by "FJ").
    FlexGrid grdProp;
    QWidget *frameProp = nullptr;
    int CurID() const { return mlngCurID; }
    void LoadProp(int id);
    // Shows the pane for the current row (the list's "附件管理").
    void ShowAttachments();
    // 1124 add, 1125 rename, 1126 delete, 1131 open the file; other ids are ignored.
    void WinCmdMsg(int iMsgID);
    // The context menu of the list (kind 0) or the attachment grid (kind 3): caption and
    // command id of each entry, in order; CmdBars_Execute runs an entry's id.
    QList<QPair<QString, int>> PopupEntries(int kind) const;
    void CmdBars_Execute(int id);
    // Copies files the user picks into the photo folder and stores their rows for the bill;
    // the number stored. Filled at start-up by the attachment module.
    static std::function<int(QWidget *host, DbAdo &db, const QString &table, int billId)> AttachFiles;
    // Opens an attached file with the desktop (tests replace it); the path opened or "".
    static std::function<QString(const FlexGrid &grid, const QString &relPath, const QString &table)> OpenFile;
    // The statement of the last list query.
    FindOrderSql LastQuery;

protected:
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    // The fields of Init, InitEx and InitAuth.
    void setUp(int lngOrderType);
    void loadOrderList();
    bool mayInsert();
    bool insertRow(int row, QStringList &missing);
    void typeChosen();
    // The grid type of a bill type's OrderList row (31 without one); the row also gives the
    // template file and its report folder.
    int GetOrderListInfo(int orderType);
    void layoutGrids();
    void updateWSFMoney();
    void beforeEdit(int row, int col, bool &cancel);
    void validateEdit(int row, int col, bool &cancel);
    void recalcSum();
    void saveOptions();
    void rowChanged(int oldRow, int newRow);
    void showPopupMenu(int kind);
    void InitDynamicControl();
    void loadReportFiles();
    QList<FindOrderFieldFilter> filterValues() const;
    QStringList listColumns();
    void Click(ControlItem &item) override;
    void showGenerated(int orderType, const QString &code, int id);
    // False when the user keeps the window for amounts typed but not settled.
    bool mayClose();
    double cellNumber(int row, const char *key) const;

    int mlngOrderType = 0;
    int mlngGridType = 0;
    int m_laidGridType = 0;  // the layout the list shows (its widths are saved from it)
    int mlngMsgID = 0;
    int mlngRelMode = 0;
    int mlngAuthMode = 0;
    AuditProject m_project;
    Guarded<dlgOrder> mfrmParent;
    QString mstrTableName;
    // The columns of the table searched last (lower-case name -> name), read once per table.
    QString m_columnsOf;
    QHash<QString, QString> m_tableColumns;
    QString mstrRptFile;
    QString mstrParentPath;
    bool mbSaved = false;
    bool mbShowFilterLine = false;
    int mlngCurID = 0;
    bool m_ownLayout = false;  // the list is laid out by its grid type (not the stand-in columns)
    int mlngPropGridType = 517;
    FlexGridView *m_prop = nullptr;
    QString mstrPickField;
    bool m_closing = false;
    FlexGridView *m_page = nullptr;
    FlexGridView *m_sum = nullptr;
    QLabel *lblType = nullptr;
    class QHBoxLayout *m_band = nullptr;
};

// Registers the finder's opener and the bill window's 引用出入库商品.
void RegisterFindOrderOpener();

#pragma once
// The windows of each subsystem, opened through typed openers: one small struct per
// subsystem names what can be opened and with which arguments, so that the compiler checks
// every caller. The subsystem that builds the windows fills its struct at start-up (in the
// start-up wiring); callers of every layer above this one use the slots.
//
// An empty slot means that the subsystem is not part of this version: the call gives
// NotAvailable, and the command that asked tells the user so (ReportNotAvailable). An
// opener that cannot configure its window must not show it (the user would see the window's
// previous list): it returns Failed with the reason, and the caller reports it.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

class DbAdo;
class FlexGrid;
class clsOrder;
class QObject;
class QWidget;
class Recordset;

struct OpenResult
{
    enum Status {
        Opened,        // shown (or, for a modal window, shown and closed again)
        NotAvailable,  // no subsystem registered the opener
        Failed,        // the window could not be configured: error says why
    };
    Status status = Opened;
    int result = 0;  // a modal window's result member (mRet, Modal ...)
    QString error;

    static OpenResult Missing() { return {NotAvailable, 0, QString()}; }
    static OpenResult Fail(const QString &why) { return {Failed, 0, why}; }
    bool Ok() const { return status == Opened; }
};

// ---- record lists, dictionaries and record input forms ----

// The record list window (persons, parties, members, staff, contracts, ...).
struct RecordListRequest
{
    enum Pane { PaneAsStored, PaneShown, PaneHidden };
    int listType = 0;
    bool extended = false;   // a list type of the extended list table (InitEx), else a person list (Init)
    QString listTable;       // extended: the list table, "" for the default one
    int msgId = 0;           // the command id the window answers to; 0 none
    Pane propertyPane = PaneAsStored;
    bool showNav = false;    // the group tree beside the list
    bool loadAll = false;    // every row at once instead of the first group
    QString caption;         // the caption of the command that opened it ("" none)
    bool modal = false;
};

// A dictionary of typed codes (Pub_TypeDetail and tables of its shape).
struct DictionaryRequest
{
    QString typeKey;  // "52K", "Bank" ...; "" all kinds
    QString table = QStringLiteral("Pub_TypeDetail");
    bool showNav = false;
    bool modal = false;
    DbAdo *db = nullptr;  // the connection of the items; nullptr: the account set
    // A typed list of the configuration database instead (28: report templates, with the
    // analysis' key "12K" or "" for all template groups); 0 none.
    int typeListId = 0;
    QString typeListKey;
};

// A typed list editor (rate items, member grades, hand tags, report kinds ...).
struct TypedListRequest
{
    int listType = 0;
    bool configDatabase = false;  // the list lives in the configuration database, not the account set
    int parm = 0;                 // passed to the window's SetParm when not 0
    bool modal = false;
};

// A new record in its input form.
struct RecordInputRequest
{
    int parentId = 0;  // the group or parent record; negative values select a related parent
    int gridType = 0;
    QString table;
    QString tableGroup;  // "" when the table has no groups
    int rightId = 0;     // checked (operation 2) before the form opens; 0 none
};

// A record of a list in its input form: added (2), edited (the grid's current row, 3) or added
// as a copy of the current row (8). The saved record is written into the grid's row. The
// result is 1 when saved, 2 when not; a refused right or a missing current row gives 0.
struct RecordFormRequest
{
    int operType = 2;
    int groupId = 0;             // the list's group; -3 from a command without a list
    FlexGrid *grid = nullptr;    // the caller's list ("ID" column; "Code" for the log)
    int gridType = 0;            // the input form's document type
    QString table;
    QString objDetail;
    std::shared_ptr<Recordset> parent;  // the owning object's record
    QString tableGroup;
    int rightId = 0;             // 0 or less: no rights test
    DbAdo *db = nullptr;         // nullptr: the account set
    int childFlag = 0;           // 1: a child of the current row
    int relId = 0;
};

struct RecordOpeners
{
    std::function<OpenResult(const RecordListRequest &)> RecordList;
    std::function<OpenResult(const DictionaryRequest &)> Dictionary;
    std::function<OpenResult(const TypedListRequest &)> TypedList;
    std::function<OpenResult(const RecordInputRequest &)> AddRecord;
    std::function<OpenResult(const RecordFormRequest &)> RecordForm;
};

// ---- operators, rights and the company ----
struct RightsOpeners
{
    // Operators and their rights.
    std::function<OpenResult(bool modal)> Operators;
    // The password of the operator, modal.
    std::function<OpenResult(const QString &userName)> Password;
    // The company information, answering to the command id (0 none).
    std::function<OpenResult(int msgId, bool modal)> CompanyInfo;
    // The operation log of the grid type.
    std::function<OpenResult(int gridType)> OperationLog;
};

// ---- goods ----
struct GoodsOpeners
{
    // The goods window, answering to the command id.
    std::function<OpenResult(int msgId)> Goods;
};

// ---- bills ----
struct FindBillsRequest
{
    enum Mode { AsStored, OfType, Audit };
    Mode mode = AsStored;
    int orderType = 0;  // OfType
    int msgId = 0;      // 0 none
    // Run after the window is configured and before it shows.
    std::function<void()> beforeShow;
};

struct BillOpeners
{
    // A new bill window of the type (a new window each time), answering to the command id.
    std::function<OpenResult(int orderType, int msgId)> NewBill;
    // The window of a saved bill of the bill type definition, answering to its id, modal or
    // not (a follow-up bill that another window made and the user completes).
    std::function<OpenResult(const clsOrder &bill, int orderListId, bool modal)> SavedBill;
    // The bill search window.
    std::function<OpenResult(const FindBillsRequest &)> FindBills;
};

// ---- reports ----
struct ReportRequest
{
    int anlyType = 0;
    QString listTable = QStringLiteral("AnlyList");  // "AnlyList" or "AnlyListEx"
    QString treeIndex;                                // the report tree's position
    bool showNav = true;
    bool ownerless = false;  // shown without the main window as owner
    bool clickSql = false;   // the report's rows open their records on a click
    bool remind = false;     // reminder mode: only the reminder analyses (IsTip 1)
    bool modal = false;      // a window of its own that blocks the others until it closes
    QString caption;         // the window's caption ("" its own)
    int debug = 0;           // the debug flag of "SysInfo.ini"
    int msgId = 0;           // the command it was opened for, whose right its print and export ask; 0 its own
};

struct ReportOpeners
{
    std::function<OpenResult(const ReportRequest &)> Report;
    // A report of the report list by its id (-1: the list itself), from the navigator or not.
    std::function<OpenResult(int reportId, bool fromNavigator)> ReportById;
    // The advanced search over a grid type's searchable columns: false when cancelled, else
    // the condition (each part " and ...") and the values of its "?" in order.
    std::function<bool(QWidget *owner, int gridType, const std::shared_ptr<Recordset> &current,
                       const QString &tableGroup, QString &condition, QVariantList &params)>
        AdvancedSearch;
};

// ---- front desk and module windows ----
struct FrontDeskOpeners
{
    // The status board (object name "frmHotel") as a child of the workspace.
    std::function<QWidget *(QWidget *parent)> Board;
    // The shift handover dialog, modal; result 1 when a shift was handed over.
    std::function<OpenResult()> ShiftHandover;
    // The manager of reservations, bills on account and settled guest bills of the TypeList id,
    // shown without blocking (one window per list); placeFlag 0 or 1 the place mode (SetBKKD),
    // -1 left as it is.
    std::function<OpenResult(int listId, int placeFlag)> OrderManager;
};

struct DocumentOpeners
{
    // The document window of a module (object name "frmDocument").
    std::function<QWidget *(int softId, QWidget *parent)> Document;
};

// ---- configuration and module tools ----

// The form designer, modal: the bill types (billTypes, id the OrderList row) or the document
// types (id the DBTblList row, the grid type of a list or input form) of the module, with
// the print templates of dftRptTable ("OrderDftRpt" or "DBTblDftRpt"). The result is its
// mRet: 1 after OK (the caller reads its definition again), 2 after Close.
struct FormDesignerRequest
{
    bool billTypes = false;
    int id = 0;
    int softId = 0;
    QString dftRptTable;
};

struct ConfigOpeners
{
    // The system options, on the page of the key ("" the first page).
    std::function<OpenResult(const QString &pageKey)> SystemOptions;
    // The dialog that empties the account set's business data, modal.
    std::function<OpenResult()> ClearData;
    std::function<OpenResult(const FormDesignerRequest &)> FormDesigner;
};

struct ModuleOpeners
{
    // Brings the states of an equipment plan table up to date (before its report shows).
    std::function<void(const QString &planTable)> UpdatePlanStates;
    // The wage month wizard.
    std::function<OpenResult(int mode)> WageMonth;
    // Prepares the equipment figures of a month for the whole register (the statistics
    // window's "重新计算完好利用天数"); false when nothing was written.
    std::function<bool(int year, int month, const QString &condition)> PrepareEquipMonth;
};

struct WindowOpeners
{
    RecordOpeners records;
    RightsOpeners rights;
    GoodsOpeners goods;
    BillOpeners bills;
    ReportOpeners reports;
    FrontDeskOpeners frontDesk;
    DocumentOpeners documents;
    ConfigOpeners config;
    ModuleOpeners modules;
};

// The registry (one per process).
WindowOpeners &gOpeners();
// Every slot empty again (tests).
void ResetWindowOpeners();

// Runs an opener slot; an empty slot gives NotAvailable.
template <class... P, class... A>
OpenResult OpenWith(const std::function<OpenResult(P...)> &slot, A &&...args)
{
    return slot ? slot(std::forward<A>(args)...) : OpenResult::Missing();
}

// "此功能在当前版本中不可用。" with the command's caption, through the message service, and
// a line in the error log naming the source and the command id.
QString NotAvailableText(const QString &caption);
void ReportNotAvailable(int id, const QString &caption, const QString &source);

// Tells the user what an opener gave unless it opened: NotAvailable as above, Failed as
// "不能打开窗口：" with the reason (and a line in the error log). True when it opened.
bool ReportOpenResult(const OpenResult &r, int id, const QString &caption, const QString &source);

// The command entry of a window: WinCmdMsg(int, QVariant, QVariant), declared Q_INVOKABLE
// (or as a slot) by the board, the document, the picker and the navigator windows. False
// when the window is gone or has no such member.
bool CallWinCmdMsg(QObject *window, int iMsgID, const QVariant &wParam = QVariant(),
                   const QVariant &lParam = QVariant());

#pragma once
// What the shared field rules ask of the windows above this layer.
//
// Pickers and editors that a lookup button opens (vendor, customer and staff pickers, the
// goods window, the category dictionary editor, the contract list) belong to later
// subsystems; they register themselves in gFormServices() at start-up. A button whose slot
// is empty tells the user that the function is not available yet.
//
// A window that edits a record of a contract or keeps attached files implements the small
// host interfaces below; the rules find them on the collection's window.

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class ControlItem;
class ControlItems;
class DbAdo;
class FlexGrid;
class FlexRowObject;
class Recordset;
class QWidget;
struct ReCodeOptions;
struct EquipDocument;

// The choice the user confirmed in the dictionary editor.
struct DictionaryChoice
{
    bool confirmed = false;
    int rowId = 0;   // the ID of the chosen entry
    QString name;    // its Name
};

struct FormServices
{
    // Modal pickers over the host window; each hands its choice back to the host by the
    // opener protocol (SetControlText).
    std::function<void(QWidget *host, int multiInsert)> PickVender;
    std::function<void(QWidget *host, int multiInsert)> PickCustomer;
    std::function<void(QWidget *host, int multiInsert)> PickEmployee;
    // The goods window as a field picker: the chosen goods reach the host's SetMtl.
    std::function<void(QWidget *host)> PickGoods;
    // The goods window as a line picker positioned on line (or none): each chosen goods
    // reaches the host's InsertMtl as a new detail row.
    std::function<void(QWidget *host, const std::shared_ptr<FlexRowObject> &line)> PickGoodsLines;
    std::function<void(QWidget *host, const QString &fieldName)> PickContract;
    // The category dictionary editor on the list listId (read-only for fixed lists).
    std::function<DictionaryChoice(QWidget *host, ControlItem &item, int listId, bool readOnly)> EditDictionary;
    // The object picker on a list type (6 equipment, 38 the equipment of equipment
    // documents, 80 operators ...), several rows when multiInsert, the list limited by an
    // extra condition ("" none); each choice reaches host's SetControlText.
    std::function<void(QWidget *host, int listType, int multiInsert, const QString &condition)> PickObjects;
    // The related-document picker on table (its date column, list layout); the chosen rows
    // reach host's InsertRelOrderInfo.
    std::function<void(QWidget *host, const QString &table, const QString &dateColumn, int gridType)> PickRelOrder;

    // The line table of a bill type (the bill layer's).
    std::function<QString(int orderType)> OrderDetailTable;
    // The operation log: bill code, operation, action, forced (written while logging is on
    // or when forced).
    std::function<void(const QString &billCode, const QString &operation, const QString &action, bool forced)>
        AddLogInfoEx;
    // Related tables brought up to date after a record of table was saved, inside the
    // save's transaction on db; false (with *error) refuses the save.
    std::function<bool(DbAdo &db, ControlItems &items, const QString &table, int objId, int recordId,
                       FlexGrid *detail, QString *error)>
        UpdateRelTablesOnSave;
    // The approval summary of a saved record of a document type that needs approval,
    // written inside the save's transaction on db; false refuses the save.
    std::function<bool(DbAdo &db, int orderType, const QString &caption, const QString &table, Recordset &record)>
        AddEditAuthList;
    // The next step of a document type's approval flow for an object, after the steps the
    // flow table holds: its name (empty when the flow is complete) and its number.
    std::function<QString(DbAdo &db, int flowType, int objId, const QString &flowTable, int &stepNo)> GetNextFlowStep;
    // Prints the record through a report template (open type 0 preview, 1 design; direct
    // print); false when printing is not possible (the service told the user why).
    std::function<bool(QWidget *host, const QString &templatePath, Recordset &main, Recordset &detail,
                       const QMap<QString, QString> &parms, int openType, int directToPrint)>
        PrintRecord;
    // Shows the print window of a job without blocking, owned by the main window: it keeps
    // the recordsets and lives on its own after the caller returns (open type 0 preview, 1
    // design). False when it cannot be shown (the service told the user why).
    std::function<bool(const QString &templatePath, std::shared_ptr<Recordset> main, std::shared_ptr<Recordset> detail,
                       const QMap<QString, QString> &parms, int openType)>
        ShowPrint;
    // Fills the report template and exports it to the workbook at workbookPath (the print
    // window's export, which then offers to open the file); false when nothing was written
    // (the service told the user why).
    std::function<bool(QWidget *host, const QString &templatePath, Recordset &main, Recordset &detail,
                       const QMap<QString, QString> &parms, const QString &workbookPath)>
        ExportRecord;
    // The renumbering options asked of the user over host; false when not confirmed.
    std::function<bool(QWidget *host, ReCodeOptions &options)> AskReCode;
    // Writes a list grid to a spreadsheet file the user chooses (the list windows' export).
    std::function<void(QWidget *host, FlexGrid &grid, const QString &caption)> ExportGrid;
    // The equipment module's checks before an equipment document is saved (false with
    // *error: the save is refused; an empty *error: the user cancelled a question) and its
    // updates of the register and figures inside the save's transaction (false with *error:
    // the save is undone).
    std::function<bool(DbAdo &db, const EquipDocument &doc, QString *error)> EquipCheckSave;
    std::function<bool(DbAdo &db, const EquipDocument &doc, QString *error)> EquipAfterSave;
    // Runs once the save's transaction is committed: what the updates made that the user
    // completes in a window of its own (a repair's parts requisition).
    std::function<void()> EquipAfterCommit;
    // Why an equipment may not be added to the document's rows (empty: it may).
    std::function<QString(const EquipDocument &doc, Recordset &equipment)> EquipRowRefusal;
};

FormServices &gFormServices();
void ResetFormServices();

// The text shown for a command whose window is not there yet.
QString FunctionNotAvailableText();

// A window whose record belongs to a contract: told the contract's ID when one is chosen.
class ContractOwnerHost
{
public:
    virtual ~ContractOwnerHost() = default;
    virtual void SetObjID(int id) = 0;
};

// A window that keeps attached files: their folder relative to the shared folder, and the
// file the user picked (empty when none).
class FileAttachHost
{
public:
    virtual ~FileAttachHost() = default;
    virtual QString GetRelPath() const = 0;
    virtual void SetAttachedFile(const QString &path) = 0;
};

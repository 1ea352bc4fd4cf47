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

#include <QString>
#include <functional>

class ControlItem;
class QWidget;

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
    std::function<void(QWidget *host)> PickGoods;
    std::function<void(QWidget *host, const QString &fieldName)> PickContract;
    // The category dictionary editor on the list listId (read-only for fixed lists).
    std::function<DictionaryChoice(QWidget *host, ControlItem &item, int listId, bool readOnly)> EditDictionary;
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

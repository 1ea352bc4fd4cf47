#pragma once
// The record picker: the module window named "dlgCustomer", opened modally for a window that
// wants records (a bill's supplier or customer, an input form's staff or equipment). Each
// chosen row reaches the opener's SetControlText (technicians and places its InsertMtlEx).

#include "WindowOpeners.h"

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

class QObject;
class frmDocument;

struct PickerRequest
{
    int listType = 0;          // the module id (or the list row with extended)
    bool extended = false;     // a list definition row (InitEx) instead of a module
    QString listTable;         // extended: "TypeList" when empty, or "DBTblList"
    bool hideToolBar = false;  // the top toolbar hidden
    bool recordCommands = false;  // with the toolbar hidden, 增加 and 修改 still offered
    bool hideProp = false;     // the property pages hidden
    int mulInsert = 0;         // 1: the window stays open after a pick
    QString condition;         // an extra condition on the list ("" none)
    bool showNav = false;      // the group tree shown (as stored when false)
    bool loadAll = false;      // every row at once
    int msgId = 0;             // the command id (rights), 0 none
};

// A configured picker for the opener, not yet shown; nullptr (with *error) when the list has
// no definition.
frmDocument *NewPicker(QObject *opener, const PickerRequest &r, QString *error = nullptr);
// The picker shown modally over the main window; closed again when it returns.
OpenResult OpenPicker(QObject *opener, const PickerRequest &r);

// The technician list of a service line: only an idle technician is taken, in the order of
// the rotation; the pick (code, name, place in the rotation) goes to onPick.
void PickTechnician(QWidget *owner,
                    const std::function<void(const QString &code, const QString &name, const QVariant &orderNo)> &onPick);

// The pickers of the record forms and bill windows (suppliers, customers, staff, contracts,
// equipment and the other object lists).
void RegisterPickerServices();

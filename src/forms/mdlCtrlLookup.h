#pragma once
// The shared reactions of generated fields, keyed by field name so that a field name means
// the same list, the same dependent fields and the same lookup on every form:
//
// - InitCtrlLists: a drop-down fills its list the first time it gets the focus (staff of
//   the chosen department, customers and vendors within the operator's groups, provinces,
//   dictionaries ...); the text shown before stays shown.
// - CtrlItems_Click: a choice in a drop-down, a check box change or a lookup button press
//   enables dependent fields, rebuilds dependent lists, looks related values up, opens a
//   picker or the dictionary editor, or attaches a file.
// - FillContractCtrls / UpdateCtrlCodeByName: copy a chosen contract, seal or department
//   into the form.
//
// Person, vendor and department fields share one behaviour through GetLookupFieldName
// (ComboFill.h). Values typed or chosen by the user reach SQL only as bound values. Lists
// are never cut short: every matching row is offered.

#include <QString>

class ControlItem;
class ControlItems;

void InitCtrlLists(ControlItems &items, ControlItem &item, int objType = 0);
void CtrlItems_Click(ControlItems &items, ControlItem &item);

// Copies the contract found by ID (id >= 1) or by name into the form's contract fields; id
// receives the contract's ID. Nothing changes when there is no such contract.
void FillContractCtrls(ControlItems &items, const QString &contractName, int &id);
// After a name was chosen in the dictionary editor: writes the code of the seal ("yzname")
// or department ("department") into the form; false when the row is missing or the seal
// may not be used (after telling the user why).
bool UpdateCtrlCodeByName(ControlItems &items, const QString &fieldName, int rowId);

#pragma once
// Building generated forms and the small shared rules that work on them by field name.
//
// A host makes a ControlItems, calls SetForm (itself, and the frame its fields live in when
// they scroll) and SetRemarkTextBox (its pre-placed multi-line boxes), then InitControls with
// the field layout rows of a document table (DBTblField joined with DBTblList) or of a bill
// type (OrderListField), ordered by Row, Col; afterwards SerialAdoRs (RecordBinding.h) moves a
// record in and out. Rules act only on the fields the form has and skip the others.

#include <QString>

class ControlItem;
class ControlItems;
class Recordset;
class TreeCtl;
struct ControlSpec;

// Creates the controls of one spec through the collection and applies its settings; the
// created control (nullptr when none could be made).
class QWidget;
QWidget *CreateFromSpec(ControlItems &items, const ControlSpec &spec);

// Builds the input form from the layout rows (the recordset on its first row). Sets the
// collection's RowHeight, layout values and Rows. A row whose Style, Row, Col, RowCount or
// ColCount is no number ends the build there (logged); the fields before it stay.
void InitControls(ControlItems &items, Recordset &rs);
// Builds the search form from searchable columns (Key, Title, DataType; layout values on the
// first row). A missing column ends the build (logged).
void InitQueryControls(ControlItems &items, Recordset &rs);

// The first required text or combo field that is empty (a combo with neither text nor a
// chosen entry), in order of creation; nullptr when all hold a value. *message: the field's
// label caption followed by "不能为空".
ControlItem *FirstEmptyRequired(const ControlItems &items, QString *message);
// Shows that message (warning) and focuses the field; true when every required field holds
// a value. Run it before a save opens its transaction.
bool CheckNotNullCtrls(ControlItems &items);

// "DateN" = "DateL" + "Period" units of "PeriodUnit" (年, 月, 日, 小时), when all are there,
// the start is a date and the period at least 1; nothing otherwise.
void CalcNextDateCtrl(ControlItems &items);

// Fills "EmpMan" (name) and "DepartMent" (department) from the employee with that code;
// false when there is none.
bool FillEmpByCode(ControlItems &items, const QString &code);

// True when the tree has a node with exactly that key (letter case counts).
bool TreeNodeExists(const QString &key, const TreeCtl *tree);

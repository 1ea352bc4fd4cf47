#pragma once
// The layout of generated forms as a pure function: field layout rows (DBTblField joined
// with DBTblList, or OrderListField of a bill type) or search columns in, control specs with
// twips rectangles out. InitControls / InitQueryControls (mdlControl.h) hand the specs to
// ControlItems; tests check the specs without any widget.
//
// Input forms: fields sit on layout rows; Col counts half columns (2 first column, 4 second,
// 3 half a column further). Cell left = (Col/2 - 1) * (L + C + S) + 120 (half to even); a
// row starts 120 from the top and each new Row starts below the tallest field of the row
// before plus V; a field is ColCount * (L + C + S) - L wide and RowCount * H high. A label
// (dropped 50) precedes the control, which starts at cell left + L - S; a lookup button
// (350 wide) or up-down follows it, and a "filepath" field gets a 700 wide "查看" button
// after its lookup button.
//
// Search forms: two columns; a choice (combo box headed "所有") takes one column, a number
// or date range (start control, "至", end control) a whole row; the first row starts at 120.

#include <QList>
#include <QRect>
#include <QString>

class Recordset;

// The layout values of a form, in twips.
struct FormMetrics
{
    int lblWidth = 0;        // L
    int ColWidth = 0;        // C
    int RowHeight = 0;       // H
    int SpaceColWidth = 0;   // S
    int SpaceRowHeight = 0;  // V
};

// One field layout row.
struct FieldRow
{
    QString Code;
    QString Title;
    int Style = 0;       // 0 text, 1 drop-down, 2 date, 3 check box, 7 rich text, 8 remark row
    int Row = 0;
    int Col = 0;
    int RowCount = 0;
    int ColCount = 0;
    int HasButton = 0;   // 1 lookup button, 2 up-down
    int DataType = 0;    // 0 text, 1 number
    int DataFormat = 0;  // dates: 1 date and time
    int IsLocked = 0;
    int NotNull = 0;
};

// One searchable column.
struct QueryColumn
{
    QString Key;
    QString Title;
    int DataType = 0;  // 7 date range; 3 or 5 number range; anything else a choice
};

// One control to create: the AddCtrl arguments and what the builder sets afterwards.
struct ControlSpec
{
    int Kind = 0;          // FieldKind
    QString Code;          // field code (AddCtrl's sCode)
    QString Caption;
    QRect Twips;
    int IsMul = 0;
    int DataType = 0;
    int NotNull = 0;
    bool Disabled = false;      // shown but not editable
    bool Locked = false;        // text box read-only
    bool Password = false;      // "*" for every character
    bool FillListNow = false;   // fill the combo's list at once (LoadCmbList)
    QString FirstEntry;         // a combo's first entry ("所有")
    QString Tag;                // tag set on the control
    int DaysBeforeToday = 0;    // a date picker starting that many days before today
};

struct FormLayout
{
    QList<ControlSpec> Specs;
    int Rows = 0;  // layout rows placed (the host sizes its scrolling by it)
};

// The numeric value of a layout text taken to the nearest whole number (empty = 0).
int LayoutNumber(const QString &text);

// True only for the fields whose combo list is filled when the form is built ("zzcxtype").
bool IsListField(const QString &fieldName);

FormLayout LayoutInputForm(const FormMetrics &m, const QList<FieldRow> &rows);
QList<ControlSpec> LayoutQueryForm(const FormMetrics &m, const QList<QueryColumn> &columns);

// Reads the layout values of the current row and the field rows from there to the end.
// A column missing from the rows keeps the value it had (0 or empty). A Style, Row, Col,
// RowCount or ColCount that is not a number stops the reading: the rows before it are kept
// and *error names the column. The recordset ends at its end (or at the failing row).
FormMetrics ReadFormMetrics(Recordset &rs);
bool ReadFieldRows(Recordset &rs, QList<FieldRow> &rows, QString *error);
// The same for search columns: Key, Title and DataType must all be there.
bool ReadQueryColumns(Recordset &rs, QList<QueryColumn> &columns, QString *error);

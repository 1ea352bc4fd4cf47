#pragma once
// Shared record operations of the list windows: adding, editing and opening a record through
// the generic input dialog, deleting the selected records with the rows that depend on them,
// removing rows with an empty column, listing duplicates, the plain-text detail of a record,
// renumbering codes and the small pickers. Every value typed by a user reaches SQL as a bound
// value; table and column names pass SqlCheckedName.

#include "DbAdo.h"
#include "WindowOpeners.h"

#include <QList>
#include <QString>
#include <functional>

class FlexGrid;
class QPlainTextEdit;
class QWidget;
class dlgInputEx;

// ---- add, edit, open ----

// The twelve arguments of ObjectAddEdit are those of the record-form opener.
using RecordEditRequest = RecordFormRequest;

// The dialog's mRet (1 saved, 2 not saved), or 0 when refused or nothing could be opened.
int ObjectAddEdit(const RecordEditRequest &r);
// A repair ("equip_wxjh") or loan ("equip_jyjh") record for the current row of a plan page;
// 0 for any other plan table.
int ObjectAddExec(FlexGrid *planGrid, const QString &planTable, int groupId, const QString &objDetail);
// Opens the record that the current row of a search result points to (OrderID, OrderType,
// ObjID, TableName); 0 when there is none.
int ObjectEditFind(FlexGrid *resultGrid, DbAdo *db, int rightId);

// How a configured dialog is shown: modally over the main window by default; tests install
// a runner that drives it and returns.
void SetInputDialogRunner(std::function<void(dlgInputEx &)> runner);
// Fills the openers of record input forms (AddRecord, RecordForm).
void RegisterFormOpeners();

// ---- deletion, duplicates, detail text ----

// A property tab of the caller: its table (rows pointing to the record through ObjID) and the
// bill type it lists (0 a plain table).
struct PropTab
{
    QString TableName;
    int OrderType = 0;
};

// Asks, then deletes each selected record with its related rows in one transaction per
// record; a record whose delete fails keeps its row and gets no log line. A record that a
// bill names (a row of a bill page's table, of any bill type) is refused and keeps
// everything; only the rows of plain pages (bill type 0) are deleted with a record, never
// bills. Returns the number of records deleted (-1 when declined).
int ObjectDel(int docType, FlexGrid &grid, const QString &table, bool delDependants, const QList<PropTab> &props,
              const QString &detailTable);
// The related rows (SysTblRel) of one deleted record; false when a statement failed.
bool DeleteRelRows(int docType, int id, QString *error = nullptr);
// Deletes the rows whose column is empty (no question, no log); false when the grid has no
// such column.
bool ObjectDelNull(FlexGrid &grid, const QString &table, const QString &columnKey);
// Loads the records whose field value occurs more than once.
void FindDupRecords(const QString &field, FlexGrid &grid, const QString &table);
// The record as "caption: value" lines, positions below 20 into first, the others into second.
void FillDetailInfo(Recordset *rs, int layoutId, QPlainTextEdit *first, QPlainTextEdit *second);
// The same texts, for windows that show them elsewhere.
void DetailInfoTexts(Recordset *rs, int layoutId, QString &first, QString &second);

// ---- renumbering ----

struct ReCodeOptions
{
    int rule = 0;             // 0 prefix and number, 1 Code from CodeEx, 2 CodeEx from Code
    QString prefix = QStringLiteral("A");
    int width = 6;
    bool appendId1 = false;
    bool appendId2 = false;
    int target = 0;           // rule 0: 0 "Code", else "BarCode"
    int range = 0;            // 0 all rows, else the selected rows
    bool useStart = false;
    double startNo = 1;
    bool onlyEmpty = false;   // renumber only rows whose target cell is empty
    bool exportCodes = false; // afterwards export the list with the old codes beside the new
};
// Renumbers the rows of the grid and their records; the number of rows renumbered, -1 when
// a statement failed (nothing of the run stays then; the grid shows the old codes).
int ObjectReCode(FlexGrid &grid, const QString &table, const ReCodeOptions &o, QString *error = nullptr);
// The list windows' renumbering command: asks for the options (the renumbering dialog over
// host), renumbers, tells the user of a failure and, when asked, exports the list with a
// column "旧编码" of the codes before. The rows renumbered; -1 when nothing was confirmed or
// the renumbering failed.
int ObjectReCode(QWidget *host, FlexGrid &grid, const QString &table);

// ---- pickers ----
// Each opens its list over opener (or tells the user it is not available); choices come
// back through the opener's SetControlText.
void PickVender(QWidget *opener, int multi);
void PickCustomer(QWidget *opener, int multi);
void PickEmployee(QWidget *opener, int multi);
void PickDocRows6(QWidget *opener, int multi);
// The object picker on a list type (module id), limited by an extra condition ("" none).
void PickObjects(QWidget *opener, int listType, int multi, const QString &condition = QString());
void PickGoods(QWidget *opener);
// The equipment ids issued to a project, comma-separated in the view's order.
QString GetProjEquipIDs(const QString &project);
// Offers to hide a project whose equipment is all back at the base.
void HideReturnedProject(const QString &project);

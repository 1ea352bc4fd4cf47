#pragma once
// The typed lists without a display: a TypeList row names a group table and an item table
// (items linked to their group by ObjID); the editor window (dlgTypeSetEx) reads and writes
// them through these.
//
// Table and column names from the metadata reach SQL only after SqlName has checked them;
// values are bound. Every write goes by the row's ID and checks that it changed one row.
#include "mdlComboDict.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class DbAdo;

// One TypeList row as the editor uses it. Table names are checked: a row whose names are
// not plain names is refused when it is read.
struct TypeListDef
{
    int id = 0;
    QString code;
    QString name;
    QString tableName;   // the item table ("" none)
    QString tableGroup;  // the group table ("" none)
    int gridType = 0;
    int gridTypeG = 0;
    int gridTypeCmb = 0;
    int msgId = 0;       // the right the list's changes answer to (0: none)
};

// The grid type of wage items: adds the wage-item fill to the item menu.
inline constexpr int kWageItemGridType = 8003;

// Reads TypeList row id from sys. Nothing when there is no such row; nothing with *error
// when the row names a table that is not a plain name (logged).
std::optional<TypeListDef> LoadTypeListDef(DbAdo &sys, int id, QString *error = nullptr);

// The column key list and dictionary of the code-list grid type: "|" and the Key of each
// GridDisp row ("" when the grid type has none); the dictionary holds Key -> Caption.
QString TypeSetExKeyList(int gridTypeCmb, CalcParmDict &dict);

// The fixed drop-down lists of the item columns with those keys ("" for any other key).
QString TypeSetExColumnList(const QString &key);

// "Select * From  <groups> Order By OrderNo"; "Select * From <items> Where ObjID=<id>"
// with " Order By OrderNo" when ordered; with allGroups every item of the table (by group,
// then OrderNo). Empty when the table is not a plain name.
QString TypeSetExGroupsSql(const QString &groupTable);
// A list without groups (no group table, grouped false) lists every item, by OrderNo.
QString TypeSetExItemsSql(const QString &itemTable, int objId, bool ordered, bool allGroups = false,
                          bool grouped = true);
// True when group id is the node that stands for all groups (its ParentID is below 0, as
// "所有房间" above the room types): it lists every item and takes none of its own.
bool TypeSetExIsAllGroups(DbAdo &db, const QString &groupTable, qint64 id);

// Stores a row the user added and filled: values by column (columns the table lacks and ID
// are left out), parentField = parentValue when a parent field is given, OrderNo after the
// last of its parent's rows, a new ID. The new ID, 0 with *error (a text for the user).
qint64 InsertTypeSetExRow(DbAdo &db, const QString &table, const QString &parentField, const QVariant &parentValue,
                          const QVariantMap &values, QString *error);

// The value a cell text stands for in a column: numbers (data type 3 or 5; the number of the
// chosen entry when the column has a list) must be one finite number in range, else nothing
// with *error naming the caption; a boolean column gives 1 for a ticked cell ("True") or a
// text whose value is 1, else 0; any other column the text itself.
std::optional<QVariant> TypeSetExCellValue(const QString &typed, int dataType, const QString &comboList,
                                           const QString &caption, QString *error);

// Writes value into column key of row id of table: the key "ID" and names that are not plain
// names are refused; false with *error (a text for the user) when the statement failed or
// changed no row (the row is gone). owner and proc name the log line.
bool WriteTypeSetExCell(DbAdo &db, const QString &table, qint64 id, const QString &key, const QVariant &value,
                        QString *error, const QString &proc = QStringLiteral("grdPage_ValidateEdit"));
// Writes several columns of row id in one statement (all or none).
bool WriteTypeSetExCells(DbAdo &db, const QString &table, qint64 id, const QVariantMap &values, QString *error,
                         const QString &proc = QStringLiteral("grdPage_ValidateEdit"));
// The same, only while each column of loaded still holds its value in the row (a null one
// still NULL, a double the same to 12 digits): another operator's change since the window
// read the row is not written over.
// False then with *error, and *current holding what the row holds now in those columns.
bool WriteTypeSetExCellsIf(DbAdo &db, const QString &table, qint64 id, const QVariantMap &values, const QVariantMap &loaded,
                           QString *error, QVariantMap *current);

// Renames group id of groupTable; with itemsToo its items (itemTable rows by ObjID) take the
// new name as their GroupName in the same transaction, as the board shows it.
bool RenameTypeSetExGroup(DbAdo &db, const QString &groupTable, const QString &itemTable, qint64 id,
                          const QString &name, bool itemsToo, QString *error);

// Deletes the items ids of table in one transaction. With checkState each delete claims a
// free item ("... And State = 0") and must remove exactly one row: an item that is occupied
// by now, or gone, undoes the whole delete, *busyId naming it. False with *error.
bool DeleteTypeSetExItems(DbAdo &db, const QString &table, const QList<qint64> &ids, bool checkState,
                          QString *error, qint64 *busyId = nullptr);

// Deletes the groups ids of groupTable with their items (itemTable rows by ObjID) in one
// transaction. With checkState only free items go with their group (each delete claims
// "... And State = 0"); a group that still has an item afterwards (occupied) undoes the whole
// delete, *busyId naming the group. False with *error.
bool DeleteTypeSetExGroups(DbAdo &db, const QString &groupTable, const QString &itemTable, const QList<qint64> &ids,
                           bool checkState, QString *error, qint64 *busyId = nullptr);

// Replaces the wage items of wage set objId by one item per GridDisp column of gridTypeCmb
// (read from sys), in one transaction: descriptive columns become left-aligned text items,
// every other one a right-aligned number with two decimals. False with *error; nothing
// changes then. *count receives the number of items written.
bool AutoFillWageItems(DbAdo &db, DbAdo &sys, int objId, int gridTypeCmb, QString *error, int *count = nullptr);
// True for the keys that stay text items (exact spelling).
bool IsDescriptiveWageKey(const QString &key);

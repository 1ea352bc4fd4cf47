#pragma once
// Filling drop-down combo boxes from queries, and the field-name mapping of lookup fields.
// Shared by the drop-down lists of data fields and by the record-editing forms.
//
// A combo item carries a text and an item value (a whole number in Qt::UserRole, 0 unless
// set); the combo's tag is its dynamic property "Tag" (text).

#include "DbAdo.h"

#include <QString>

class QComboBox;

// "jsman", "empman", "lrman", "reqman", "bxman", "lyman", "fzman", "bgman", "newbgman",
// "pzman", "ysman", "prjmanager" -> "empman"; "jsdw", "vender", "fbvender" -> "vender";
// "wxdepartment", "jsdepartment", "indepartment", "outdepartment" -> "department" (letter
// case ignored); any other name comes back unchanged.
QString GetLookupFieldName(const QString &fieldName);

// Item helpers.
int AddComboItem(QComboBox &combo, const QString &text, int itemValue = 0);
int ComboItemData(const QComboBox &combo, int index);
QString ComboTag(const QComboBox &combo);
void SetComboTag(QComboBox &combo, const QString &tag);

// Adds one item per row (from the current one to the end): the text column's value (empty
// when null), item value the row's ID. With remember, then selects the position stored in
// the named setting settingKey (empty: the combo's window name followed by its name),
// default 0, the last item when the position lies beyond them.
void FillComboFromRs(QComboBox &combo, Recordset &rs, const QString &textColumn, const QString &settingKey,
                     bool remember);
// Runs sql on db and fills the combo from a result with rows; nothing without rows or
// when the query fails.
void LoadComboBySQL(QComboBox &combo, DbAdo &db, const QString &sql, const QString &textColumn,
                    const QString &settingKey, bool remember);
// The same with "Select * From <table> Order By OrderNo" (the table name checked).
void LoadComboByTable(QComboBox &combo, DbAdo &db, const QString &table, const QString &textColumn,
                      const QString &settingKey, bool remember);

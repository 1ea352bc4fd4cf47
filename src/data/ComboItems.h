#pragma once
#include <QVariantList>
// The items of drop-down combo boxes as plain values: loaders run the query and hand back
// the list, the window puts it into its combo (ComboFill.h). Also the field-name mapping of
// lookup fields. Shared by the drop-down lists of data fields and by the record-editing forms.

#include <QList>
#include <QString>

class DbAdo;
class Recordset;
class SqlName;

// One combo entry: its text and its item value (a whole number, 0 unless set).
struct ComboItem
{
    QString text;
    int value = 0;

    friend bool operator==(const ComboItem &a, const ComboItem &b) { return a.text == b.text && a.value == b.value; }
};
using ComboItems = QList<ComboItem>;

// "jsman", "empman", "lrman", "reqman", "bxman", "lyman", "fzman", "bgman", "newbgman",
// "pzman", "ysman", "prjmanager" -> "empman"; "jsdw", "vender", "fbvender" -> "vender";
// "wxdepartment", "jsdepartment", "indepartment", "outdepartment" -> "department" (letter
// case ignored); any other name comes back unchanged.
QString GetLookupFieldName(const QString &fieldName);

// One item per row from the current one to the end: the text column's value (empty when
// null), the row's ID as item value.
ComboItems ComboItemsFromRs(Recordset &rs, const QString &textColumn);
// Runs sql on db (with bound values for its "?" marks) and returns its rows' items; none
// when the query fails (logged).
ComboItems LoadComboItems(DbAdo &db, const QString &sql, const QString &textColumn,
                          const QVariantList &params = {});
// The same with "Select * From <table> Order By OrderNo".
ComboItems LoadComboItemsByTable(DbAdo &db, const SqlName &table, const QString &textColumn);

#pragma once
// Filling the drop-down lists of generated fields. Every entry shows a text and carries its
// row's ID as item data. Lists that remember the user's choice keep the chosen entry's text
// under the named setting <window name><combo name>, and reselect the entry with that text
// when they are filled again (an index would point at another row once rows are added).

#include <QString>
#include <QVariantList>

class DbAdo;
class QComboBox;

// The drop-down contents defined for a field name (fixed lists, master tables, dictionaries);
// clear empties the combo first.
void FillFieldList(QComboBox *combo, const QString &fieldName, bool clear, int objType);

// Appends one entry per row of sql (values bound to its "?" placeholders), text from
// textColumn, item data the row's ID; with remember, reselects the remembered choice.
// Nothing happens when the query fails or has no rows. Returns the number of rows added.
int LoadListBySql(QComboBox &combo, DbAdo &db, const QString &sql, const QVariantList &params,
                  const QString &textColumn, bool remember);

// The setting name of a combo's remembered choice, and writing it (the entry's text).
QString ListChoiceKey(const QComboBox &combo);
void RememberListChoice(const QComboBox &combo);

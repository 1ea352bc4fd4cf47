#pragma once
// Pick lists outside combo boxes: the "|"-separated list text of a grid column's drop-down
// and keyed dictionaries of clsCalcParm (Key, name) that translate between stored keys and
// shown names. The dictionaries are the caller's; these services only add entries under
// keys not yet present and never remove or replace one.

#include "KeyedList.h"
#include "clsCalc.h"

#include <QString>

using CalcParmDict = KeyedList<clsCalcParm>;

// The list text of a drop-down definition: "|" and then "|" + Name for each item, so rows A
// and B give "||A|B" and no rows "|". With a table name the items are that table's rows
// (Order By OrderNo), otherwise the Pub_TypeDetail items of the definition with the code.
// An empty text when the list cannot be read. entryKey is accepted and not used.
QString GetComboListString(const QString &code, const QString &tableName, const QString &entryKey = QString());

// The list text ("|" + value per GridDisp row of the grid type, "|" alone for none) of one
// GridDisp column (attribute), read from gDbSys; adds Key -> Caption entries for rows with
// both set, the first row of a key winning.
QString LoadGridDispDict(int gridType, CalcParmDict &dict, const QString &attribute);

// The Key of the first entry whose name equals name exactly (letter case counts); empty
// when there is none or name is empty.
QString GetKeyByName(const CalcParmDict &dict, const QString &name);

// Adds "<ID>K" -> Name for every row of the table (Order By OrderNo) with a non-empty ID.
void LoadTableToDict(const QString &tableName, CalcParmDict &dict);

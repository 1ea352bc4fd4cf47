#pragma once
// Stored data made ready for a window or a computation: the current row of a recordset as
// readable text by a grid layout, conversions between units and between currencies with the
// dictionaries of the open account set (gDicUnit, gDicMoney), and the interval code of a
// time unit.

#include "DbAdo.h"

#include <QString>
#include <QVariant>

// One line "caption: value" + CR LF per column of the grid type's layout (every column;
// hidden ones only with mode 1; never "GroupName" in any letter case nor "Age" written
// so), date columns (type 7) as yyyy-MM-dd. Columns that the row lacks are left out. Empty
// when the grid type has no layout (logged).
QString GetTextFromRs(int gridType, Recordset &rs, int mode = 0);

// How many B one A is worth: factor(A) / factor(B) when both have the same base unit, else
// 0. A unit not in gDicUnit is its own base with factor 1. A factor of 0 for B gives 0.
double GetUnitRatio(const QString &unitA, const QString &unitB);
// The factor from the unit to its base unit, which goes into baseUnit (the unit itself and
// 1 when it is not in the dictionary). GetUnitToBaseEx does the same over the currencies.
double GetUnitToBase(const QString &unit, QString &baseUnit);
double GetUnitToBaseEx(const QString &currency, QString &baseCurrency);

// "年" -> "yyyy", "月" -> "m", "日" -> "d", "小时" -> "h", anything else "".
QString GetDateIntervalCode(const QVariant &timeUnit);

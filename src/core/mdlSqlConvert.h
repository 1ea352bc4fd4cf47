#pragma once
// Two small lookups other subsystems share: the server-dialect form of an SQL text written
// in the local-file dialect, and the command id under which bills of a type are opened.

#include <QString>

// "#" -> "'", then "time()", "now()" and "date()" -> "getdate()" (exact letter case). Text
// inside quoted values ('...' or "...") is left as it is, so a name such as '1#包厢' survives.
QString ConvertSqlForServer(const QString &sql);

// The navigator command id of a bill type; 0 for a bill type not in the table.
int GetOrderMsgID(int orderType);

#pragma once
// Row copies between open recordsets and the group view of a table.
//
// The copies append every row of the source, from its current position to its end, to the
// target, field by field with the fields matched by name (letter case ignored: the server
// reports names in lower case). A target without a field of that name, or a value the
// target field refuses, skips that field; a row the target refuses to store is skipped and
// counted, so that rows pass between databases of different structure versions while a
// caller that needs all or nothing can see what was left out. The progress bar shows
// "开始复制数据" during the copy.

#include "DbAdo.h"

#include <QString>

// Values written as they are; skipField (empty for none) is left out.
// Returns the number of source rows the target refused (0 when every row was stored).
int CopyRsRows(Recordset &rsSource, Recordset &rsTarget, const QString &skipField = QString());
// Values converted through their text form by the type class of the source field
// (GetFieldKind): numbers from their leading number (empty text: null), dates when the
// text is a date (else null), booleans by StrToBool, everything else as text.
int CopyRsRowsByType(Recordset &rsSource, Recordset &rsTarget);
// One value converted that way for a field of the ADO type.
QVariant ValueByFieldKind(int adoType, const QVariant &v);
// As CopyRsRowsByType; the ID field of every new row is set from lNextID, which is raised
// by one for each source row.
int CopyRsRowsNewID(Recordset &rsSource, Recordset &rsTarget, int &lNextID);

// Creates the view viewName that puts the code and name of each row's group (GroupCode,
// GroupName; null for rows without a group) in front of every column of table. Nothing
// happens when the view name is empty or the view exists. False when the names are bad or
// the view could not be made.
bool CreateGroupView(DbAdo &db, const QString &groupTable, const QString &table, const QString &viewName,
                     const QString &linkField);

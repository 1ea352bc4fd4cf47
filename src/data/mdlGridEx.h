#pragma once
// Copy of one definition object (a list row and its detail rows: a grid layout, a bill type
// or a document table) between the configuration connection gDbSys and another
// connection (the definitions file, a grid-style file).

#include "DbAdo.h"

#include <QString>

// direction 1 copies from other into the configuration database, -1 from the configuration
// database into other; any other direction, and key 0, does nothing (true).
// The list row is selected by "ID= key" when keyField is "ObjID", otherwise by
// "<keyField>= key"; the source's row overwrites the target's row field by field (fields
// matched by name) or is added. Then the target's detail rows of the object are replaced by
// the source's: into the configuration database GridDisp rows are numbered by the table,
// other detail rows from GetNewID of the configuration table; into other the rows keep
// their IDs. The object is copied in one transaction on the target: when the source has no
// such object, or any statement or row fails, the target keeps what it had, the failure is
// logged ("mdlGridEx", "GridDispImpExpSingle") and the result is false.
bool GridDispImpExpSingle(int direction, int key, const QString &listTable, const QString &detailTable,
                          const QString &keyField, DbAdo &other);

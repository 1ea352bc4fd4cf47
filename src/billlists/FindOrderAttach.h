#pragma once
// Where the files attached to a listed bill are kept: the listed table's name followed by
// "FJ" (JXC_IOCK keeps them in JXC_IOCKFJ), one row per file with the bill's ID in ObjID.

#include <QString>

// The attachment table of a listed table; empty when the name is not a plain table name.
QString BillAttachTable(const QString &listedTable);

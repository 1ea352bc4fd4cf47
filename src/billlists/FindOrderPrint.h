#pragma once
// Batch printing of the bills listed in the finder: the lines of every chosen bill, grouped
// by bill, fill one grouped report of the bill type, shown in one preview.

#include "FindOrderQuery.h"

#include <QString>
#include <QStringList>

// <report folder>/<parent path>/<base name of the template file>.tab
QString FindOrderTemplatePath(const QString &reportFolder, const QString &parentPath, const QString &rptFile);

// The stock lines of the bills (codes bound), each bill's lines together in their order.
FindOrderSql BatchPrintLinesSql(const QStringList &codes);

#pragma once
// The print templates offered for a bill type (OrderDftRpt rows of the configuration
// database, in their order), as the bill window and the bill finder list them.

#include <QString>
#include <QStringList>

class DbAdo;

// The template files of the bill type; empty when it has none or they cannot be read (logged
// under owner).
QStringList OrderDftRptFiles(DbAdo &config, int orderType, const QString &owner);

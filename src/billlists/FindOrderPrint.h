#pragma once
// Batch printing of the bills listed in the finder: the lines of every chosen bill, grouped
// by bill (for money bills the bills themselves), fill one grouped report of the bill type,
// shown in one preview.

#include "FindOrderQuery.h"

#include <QString>
#include <QStringList>

// The report folder: the setting "DftPathRpt", else "Report" in the program folder.
QString FindOrderReportFolder();

// <report folder>/<parent path>/<base name of the template file>.tab
QString FindOrderTemplatePath(const QString &reportFolder, const QString &parentPath, const QString &rptFile);

// Of the bill type's templates, the first whose file is there and can hold several bills
// (a grouped report, not one bill's header over its lines); -1 when none can.
int FindOrderGroupedTemplate(const QString &reportFolder, const QString &parentPath, const QStringList &files);

// The rows a batch of bills of the listed table prints (codes bound), each bill's together
// in their order: the stock movements of stock bills, an order's own lines; the money bills
// (JXC_SFB) have no lines, and their batch is the chosen bills' own rows, by code.
FindOrderSql BatchPrintLinesSql(const QString &listedTable, const QStringList &codes);

// The grouped template of every bill type that ships none of its own: the money bills' list
// of bills, else the generic list of the bills' lines.
QString FindOrderBatchTemplate(const QString &listedTable);

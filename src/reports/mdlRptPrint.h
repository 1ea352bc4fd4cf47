#pragma once
// Printing through report templates without the preview: filling a template's parameter
// cells, printing one bill directly (batch printing of a bill list), and the group-data
// condition of an analysis query.

#include "ReportSheet.h"

#include <QMap>
#include <QString>

class DbAdo;
class QPrinter;
class clsOrder;

// Writes the parameters into the cells whose user value names them ("key" or "k1|k2"; the
// whole user value trimmed and lower-cased). The flag is kept for the callers and not used.
void CalcRptUserValue(ReportSheet &rpt, int lngFlag, const ReportParams &dicParms);

// Every print opens its template and fills it in the same way: the template file (or the
// first sheet of a workbook) read into sheet, then its binding, parameters and formulas
// (ReportSheet::Fill). False with *error (in words) when the file cannot be read.
bool RptOpenTemplate(const QString &path, ReportSheet &sheet, QString *error = nullptr);
// A bill's or record's print parameters (key, text) as the template's parameters.
ReportParams RptParamsOf(const QMap<QString, QString> &parms);

// Prints one bill (its OrderType and Code set) through the template at strFile on printer:
// the header row and the lines when cell (1, 1) of the template holds 1, else the lines
// alone, with the bill's print parameters. False (logged, *error set) when the bill's tables,
// rows or template cannot be read or the printer refuses; nothing is printed then.
bool PrintOrder(const clsOrder &cOrder, ReportSheet &rpt, const QString &strFile, QPrinter &printer,
                DbAdo *db = nullptr, QString *error = nullptr);

// The operator's group-data condition for an analysis whose query reads one of the tables
// with group rights ("GroupID In (...,0)"), else an empty text.
QString GetTableGroupField(const QString &strTableName);

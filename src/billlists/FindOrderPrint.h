#pragma once
// Batch printing of the bills listed in the finder: every chosen bill is printed through its
// bill type's template exactly as the bill window prints it (its header, its lines, the
// party and company values), one print job per bill, so that each bill's own result is
// known. A bill whose job fails is named in the report and is not counted as printed; the
// run goes on with the next bill. A bill that may be printed only once and was printed
// before is left out unless the operator is an administrator.

#include "Recordset.h"
#include "mdlOrderPrint.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

class DbAdo;

// Prints one bill: template, header rows, line rows, named values; false with *why when it
// was not printed.
using BatchPrintFn = std::function<bool(const QString &templatePath, Recordset &head, Recordset &lines,
                                        const PrintParms &parms, QString *why)>;

struct BatchPrintRequest
{
    int orderType = 0;
    int msgId = 0;          // the command the bills' window runs under (rights, print texts)
    QStringList codes;      // in the order chosen
    QString templatePath;
    QString man;            // the operator, written with the count
    QDateTime when;
    bool printOnce = false;     // option "PrintOne": a bill prints once
    bool mayReprint = false;    // the operator may print a bill again (administrator)
    bool markExecuted = false;  // option "PrintExec": a printed bill is marked executed
};

struct BatchPrintResult
{
    QStringList printed;
    QStringList failed;    // "code: why"
    QStringList refused;   // printed before and not to be printed again
    bool Complete() const { return failed.isEmpty() && refused.isEmpty(); }
    // The message that names the bills not printed; empty when every bill printed.
    QString Report() const;
};

// <report folder>/<parent path>/<base name of the template file>.tab
QString FindOrderTemplatePath(const QString &reportFolder, const QString &parentPath, const QString &rptFile);

// Prints the bills one after the other; progress(i, n) is told before each bill.
BatchPrintResult PrintBillsInBatch(DbAdo &db, const BatchPrintRequest &r, const BatchPrintFn &print,
                                   const std::function<void(int, int)> &progress = {});

#pragma once
// The shift handover of the front desk: the current shift runs from the moment the previous
// handover was saved up to now; its cash deposits and settlements give the amounts the
// cashier hands over. Saving takes one "now": the sums cover [start, now) and the new row's
// BillDate is that same moment, so the next shift starts exactly where this one ended.
// Department: with one set ("CurDept") only its rows count; empty means all rows.

#include <QDateTime>
#include <QString>
#include <QStringList>

class DbAdo;

struct ShiftSums
{
    int prevId = 0;            // ID of the previous handover row (0: none)
    QString begin;             // start of the shift (text); without a previous handover the
                               // first business of the account set (end when there is none)
    QDateTime end;             // the moment the sums run up to (excluded)
    bool hasPrev = false;
    double carried = 0;        // JJMoney of the previous handover
    double deposits = 0;       // cash deposits of the shift
    double settled = 0;        // deposits + settlements of the shift
    double total = 0;          // carried + settled
    double signedSum = 0;      // QDMoney of the shift's settlements

    bool SameAmounts(const ShiftSums &o) const;
};

// Reads the shift of the department up to end. False with *error when a query failed.
bool LoadShift(DbAdo &db, const QString &dept, const QDateTime &end, ShiftSums *sums, QString *error = nullptr);

// "当班时间：…至…当班操作员…" with the department on a second line (CR) when set.
QString ShiftMessage(const ShiftSums &sums, const QString &oper, const QString &dept);

// The pair of editable amounts: handed to finance (field 4) and carried to the next shift
// (field 6), with the petty cash issued to the next shift (field 5).
double CarriedToNext(double total, double handedIn, double pettyCash);
double HandedInFor(double total, double carried, double pettyCash);

struct HandoverInput
{
    QString dept;
    QString oper;        // who hands over (the current operator)
    QString successor;   // as typed; trimmed here
    QString password;    // as typed; trimmed here
    double handedIn = 0; // field 4
    double carried = 0;  // field 6
    QString remark;
};

struct HandoverResult
{
    enum Kind { Done, SamePerson, BadLogin, Changed, Failed };
    Kind kind = Failed;
    QString message;     // what to tell the cashier
    int successorId = 0;
    int rowId = 0;       // the new Hotel_JBGL row
    ShiftSums sums;      // Changed: the amounts as they are now
};

// Checks the successor and writes the handover row in one transaction. The sums are read
// again up to now inside it; when they differ from shown (a bill settled or another handover
// saved meanwhile) nothing is written and the result is Changed with the new amounts.
HandoverResult SaveHandover(DbAdo &db, const ShiftSums &shown, const HandoverInput &in, const QDateTime &now);

// The operators (not their groups) by OrderNo, for the successor and log-in lists.
QStringList OperatorNames(DbAdo &db);

// The newest handover of all departments (what the handover sheet shows).
QString LastHandoverSql();
// Fills the sheet template with the newest handover and writes it as a PDF file. False with
// *error when the template, the row or the file failed.
bool ExportHandoverPdf(DbAdo &db, const QString &templatePath, const QString &pdfPath, QString *error = nullptr);

#pragma once
// The shift handover of the front desk: the current shift runs from the moment the previous
// handover was saved up to now; its cash deposits and settlements give the amounts the
// cashier hands over. Saving takes one "now": the sums cover [start, now) and the new row's
// BillDate is that same moment, so the next shift starts exactly where this one ended.
// Department: with one set ("CurDept") only its rows count; empty means all rows.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;

// The money taken at the desk over a period, by payment mode, so that the drawer (cash) and
// the card terminal can be checked against it: deposits (refunds negative), what the
// settlements collected (the amount due after deposits, signed and on-account parts; change
// given back negative) and members' top-ups. Paying from a member's stored value and putting
// a bill on account take no money: the stored value a settlement used and the amount it left
// owing are figures of their own. In the money, voided payments and their reversals both
// count, each on its own date, so that they cancel out within one period; the bills settled
// and the receipts are the live rows, and each count covers the rows its figures add up. A
// returned bill ("退单") takes nothing. A department, when set, limits deposits, settlements and top-ups to it (a top-up
// carries the department of the till that took it).
struct TakingsRow
{
    QString mode;              // payment mode; an empty one is cash
    int payments = 0;          // the live payment rows of the settlements (none voided); the
                               // receipt of a debt is not one: its bill counts where it went
                               // on account
    double listTotal = 0;      // their list totals (TotalSumHK)
    double charged = 0;        // their charged totals (TotalPrice)
    int receipts = 0;          // the live rows that took money in or gave it back: settlements
                               // that collected or returned some, deposits and refunds, top-ups
    double deposits = 0;       // deposits taken, less refunds
    double settled = 0;        // collected at settlement
    double topUps = 0;         // members' top-ups paid by it
    double onAccount = 0;      // left owing on account by the settlements
    // False for the modes that take no money: the stored value, on account, free.
    bool takesMoney = true;
    // Money taken by the mode: deposits + settled + top-ups (0 when it takes no money).
    double Taken() const;
};

struct Takings
{
    QList<TakingsRow> rows;    // cash first, then by mode
    const TakingsRow *Find(const QString &mode) const;
    double TakenBy(const QString &mode) const;
    double Taken() const;      // all money taken
    double StoredValue() const;   // settled from members' stored value
    double OnAccount() const;     // owed, not collected
};

// The cash payment mode, and whether a mode (as stored) means cash.
QString CashMode();
bool IsCashMode(const QString &mode);
// False for the modes that take no money: the stored value, on account, free.
bool ModeTakesMoney(const QString &mode);

// The takings of [begin, end): condition (already normalised, starting with " And"), when
// given, further limits the settlements. False with *error when a query failed.
bool LoadTakings(DbAdo &db, const QString &dept, const QDateTime &begin, const QDateTime &end, Takings *takings,
                 QString *error = nullptr, const QString &condition = QString());

// One line of the shift's table by payment mode ("本班收款明细"), as the handover window shows
// it and its sheet prints it: deposits, settlement money and top-ups of the modes that take
// money, what each mode took, what the stored value paid and what was left on account. The
// last line, "合计", adds them up.
struct HandoverModeLine
{
    QString mode;
    double values[6] = {};  // 收取押金, 结账收款, 会员充值, 实收金额, 储值卡消费, 挂账金额
};
QList<HandoverModeLine> HandoverModeLines(const Takings &takings);

struct ShiftSums
{
    int prevId = 0;            // ID of the previous handover row (0: none)
    QString begin;             // start of the shift (text); without a previous handover the
                               // first business of the account set (end when there is none)
    QDateTime end;             // the moment the sums run up to (excluded)
    bool hasPrev = false;
    double carried = 0;        // JJMoney of the previous handover
    double deposits = 0;       // cash deposits of the shift
    double settled = 0;        // cash taken in the shift: deposits, settlements, top-ups
    double total = 0;          // carried + settled
    double signedSum = 0;      // QDMoney of the shift's settlements
    Takings takings;           // every kind of money of the shift

    bool SameAmounts(const ShiftSums &o) const;
};

// Reads the shift of the department up to end. False with *error when a query failed.
bool LoadShift(DbAdo &db, const QString &dept, const QDateTime &end, ShiftSums *sums, QString *error = nullptr);

// "当班时间：…至…当班操作员…" with the department on a second line (CR) when set.
QString ShiftMessage(const ShiftSums &sums, const QString &oper, const QString &dept);

// The pair of editable amounts: handed to finance (field 4) and carried to the next shift
// (field 6) share what the shift holds (its total); the petty cash issued to the next shift
// (field 5) stays in the drawer, so it is carried and not handed in.
double CarriedToNext(double total, double handedIn);
double HandedInFor(double total, double carried);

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
    enum Kind { Done, SamePerson, BadLogin, BadAmounts, Changed, Failed };
    Kind kind = Failed;
    QString message;     // what to tell the cashier
    int successorId = 0;
    int rowId = 0;       // the new Hotel_JBGL row
    ShiftSums sums;      // Changed: the amounts as they are now
};

// Checks the amounts and the successor and writes the handover row, with its lines by
// payment mode (Hotel_JBMode), in one transaction. An
// amount below 0 (handed in: below the total of a shift that is short, whose shortfall is
// handed in as a negative amount), or handed in and carried together beyond the shift's
// total, is refused
// (BadAmounts) before anything else. The sums are read again up to now inside the
// transaction; when they differ from shown (a bill settled or another handover saved
// meanwhile) nothing is written and the result is Changed with the new amounts.
HandoverResult SaveHandover(DbAdo &db, const ShiftSums &shown, const HandoverInput &in, const QDateTime &now);

// The operators (not their groups) by OrderNo, for the successor and log-in lists.
QStringList OperatorNames(DbAdo &db);

// The newest handover of all departments (what the handover sheet shows: its main row).
QString LastHandoverSql();
// Its lines by payment mode, in order (the sheet's detail rows).
QString LastHandoverModesSql();
// Fills the sheet template with the newest handover and its lines by payment mode and writes
// it as a PDF file. False with *error when the template, the rows or the file failed.
bool ExportHandoverPdf(DbAdo &db, const QString &templatePath, const QString &pdfPath, QString *error = nullptr);

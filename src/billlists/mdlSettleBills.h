#pragma once
// Settling receivables (sales out-bills, type 41, into receipt bills, type 81) and payables
// (purchase in-bills, type 31, into payment bills, type 71) from the rows of the bill
// finder's list: one new bill per run of consecutive rows of one party, one line per settled
// bill.
//
// A run is one transaction. Each settled bill is claimed first with a conditional update that
// raises its settled money only while its unpaid rest still covers the amount, so two
// workstations cannot settle the same money twice; when any claim or save fails nothing of
// the run stays written.

#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;

// One list row that takes part (amount above 0) or not (amount 0).
struct SettleRow
{
    int id = 0;  // the settled bill's row ID
    QString code;
    QString party;         // Customer (receivables) or Vender (payables) as listed
    QString customerCode;  // the row's party code
    QString billDate;      // the settled bill's own date
    double total = 0;      // TotalPrice
    double settled = 0;    // YSFMoney as listed
    double returned = 0;   // YTMoney as listed
    double amount = 0;     // settled now
    double Unpaid() const { return total - settled - returned; }
};

struct SettleMode
{
    int msgId = 0;        // 1404 receivables, 1405 payables
    int listedType = 0;   // 41 or 31
    int newType = 0;      // 81 or 71
    QString verb;         // "收款" or "付款"
    QString partyColumn;  // "Customer" or "Vender"
    // The mode of a command id; msgId stays 0 for any other id.
    static SettleMode Of(int msgId);
    bool Valid() const { return msgId != 0; }
};

struct SettleResult
{
    QStringList codes;  // the new bills' codes, in the order they were made
    int lastId = 0;     // the last new bill's row ID
};

// The sum of the amounts above 0, the figure the run asks the user to confirm.
double SettleTotal(const QList<SettleRow> &rows);

// Writes the run on db; false with *error (a message for the user) when nothing was written.
// Refuses negative amounts and amounts above a row's unpaid rest, and a run without amounts.
bool SettleBills(DbAdo &db, const SettleMode &mode, const QList<SettleRow> &rows, const QString &operatorName,
                 SettleResult &result, QString *error);

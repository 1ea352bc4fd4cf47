#pragma once
// What a bill's report template is filled from: the header row set, the line query and the
// parameter dictionary (party rows, company information, the assembled product's line).
//
// Every value that goes into the statements is quoted, so a code or a name with an
// apostrophe prints like any other. The header joins the payment-type texts with outer
// joins: a bill without a receipt, payment or refund type still prints. The line sums mean
// one thing in every query: SumHK the total at list price (OriginPrice x Amount), SumP the
// total at the deal price with tax, SumCess the tax, SumNoTax SumP less the tax.

#include "Recordset.h"
#include "clsOrder.h"

#include <QMap>
#include <QString>
#include <QStringList>

class DbAdo;

// The place of a front-desk guest bill, as the print reads it.
struct PrintPlace
{
    QString Code;
    QString BillCode;        // the open guest bill
    int FlagF = 0;           // 3: the guest bill is settled
    QString BeginDate;
    double TotalSumHK = 0;   // before discount
    double TotalPrice = 0;   // after discount
    double YJMoney = 0;      // deposit
    double GZMoney = 0;      // put on account
    double BKZFMoney = 0;    // handed over
    double ZLMoney = 0;      // change
    double YHMoney = 0;      // discount amount
    QString ChildCodeList;   // codes of the places linked to this one
};

// What the bill window hands to the print.
struct PrintBillInput
{
    int MsgID = 0;              // the command the window runs under (1164, 1165, 1166 at the front desk)
    bool Saved = false;         // the window has saved the bill
    bool Hotel = false;         // front-desk mode
    PrintPlace Place;           // the guest bill's place
    QString SecondBillCode;     // the second place's guest bill, when not empty
    clsOrder Order;             // the bill
    QString Table;              // header table of the bill type
    QString DetailTable;        // line table of the bill type
    int OrderType = 0;
    QStringList LeftBillCodes;  // the BillCode cells of the left list's rows (settlement)
    QStringList GridCodes;      // the "Code" cells of the line grid when it has that column
    bool MergeCode = false;     // merge lines of one goods (stock and order lines only)
    bool Unprinted = false;     // only lines not yet printed, room lines left out
    bool Group = false;         // order the lines by goods group
};

// A transfer moves each of its lines twice, out of one warehouse and into the other: a
// transfer's lines are its out-going rows.
constexpr int kTransferOrderType = 57;
// " And (…)": the condition that keeps, of rows carrying OrderType and IOType (the stock
// movements), a transfer's out-going rows only, so that every bill line prints once.
QString TransferLinesOnce(const QString &alias = QString());

// The header statement; empty when there is none to run (settlement without bills).
QString PrintHeadSql(const PrintBillInput &in);
// The header row set on db (nullptr: the account connection); nothing when the statement
// fails or there is none.
RecordsetPtr GetPrintHeadSql(const PrintBillInput &in, DbAdo *db = nullptr);
// The line statement; the caller opens it on the account connection.
QString GetPrintDetailSql(const PrintBillInput &in);

// The template's named values: "v_" and "c_" + lower-cased column of the bill's vendor and
// customer rows (with CorpCode and CorpName), "l_" + lower-cased code of each company
// information row, and for bill type 58 "zz_" + lower-cased column of the assembled
// product's line and "zz_zzcxtype". A failed query leaves its keys out (logged).
using PrintParms = QMap<QString, QString>;
void BuildRptParm(PrintParms &dicParms, const clsOrder &cOrder, int lngOrderType, const QString &strDetailTable,
                  DbAdo *db = nullptr);

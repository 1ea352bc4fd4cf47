#pragma once
// The lines of a bill in the line table of its bill type: goods lines (clsMtl), receipt and
// payment lines (clsFee), voucher lines (column -> value rows) and the anti-counterfeit codes
// of stock bills. Each writer works on the connection it is given, inside the transaction
// open on it, and appends: the caller removes the bill's earlier lines first. False with
// db.LastError() on failure.

#include "clsFee.h"
#include "clsMtl.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

class DbAdo;
class clsOrder;

// Referenced bills in the order the lines first name them: code -> the bill type given by
// the first line that names it.
using RelOrderRefs = QList<QPair<QString, int>>;
void AddRelOrderRef(RelOrderRefs &refs, const QString &code, int relOrderType);

// One anti-counterfeit code row of a bill.
struct AntiCodeRow
{
    QString CLCode;
    QString BarCode;
    QString AntiCode;
    double Amount = 0;
};

// A bill line is stored only with the goods it names: the refusal of the first line that has
// a name but no goods code, naming it by its position and name; empty when every line names
// its goods. newOnly: lines stored already (an ID) are passed over.
QString LinesWithoutGoods(const QList<clsMtlPtr> &lines, bool newOnly = false);

// Writes the goods lines of the bill: lines without goods code and name, or without
// quantity, are left out (and dropped from lines), except that a stock check keeps every
// goods it counted (none below zero), a difference of 0 included; a line without goods
// (LinesWithoutGoods) fails the write. Each written line gets its position
// (OrderNo), a new ID, the bill's code, executed quantity 0 (a stock check's keeps what was
// counted) and, for bill types above 10,
// the direction lngIOType and warehouse strCKName. An in-bound line (lngIOType 1) of any
// bill but a sales return (42) carries its deal price before tax as its cost price. The
// referenced bills the lines name are added to refs.
bool SaveMtls(const clsOrder &cOrder, QList<clsMtlPtr> &lines, int lngIOType, const QString &strCKName, DbAdo &db,
              RelOrderRefs *refs = nullptr);

// Writes the receipt or payment lines of bill strBillCode into strTable (JXC_SFDetail): each
// line gets the bill's code and a new ID. The bills the lines settle are added to refs.
bool SaveFee(const QString &strBillCode, QList<clsFee> &fees, const QString &strTable, DbAdo &db,
             RelOrderRefs *refs = nullptr);
// Replaces the lines of strBillCode in strTable by the one line cFee.
bool AddFee(const QString &strBillCode, clsFee &cFee, const QString &strTable, DbAdo &db);
// Writes voucher lines: each row's columns that strTable has, with the bill's code and a
// new ID.
bool SaveCWDetail(const QString &strBillCode, const QList<QVariantMap> &rows, const QString &strTable, DbAdo &db);

// Replaces the anti-counterfeit codes of the bill; reads them back.
bool SaveDetail(const QString &billCode, const QList<AntiCodeRow> &rows, DbAdo &db);
bool LoadDetail(const QString &billCode, QList<AntiCodeRow> &rows, DbAdo &db);

// The deposit of an audited purchase (1) or sales (2) order becomes a payment (71) or
// receipt (81) bill with one line settling it against the order, saved as a bill (party
// totals and the order's settled money recomputed); the bill made by an earlier audit of
// the same order is removed first (also for other order types, which get nothing new).
// Only that bill: other bills that settle the order stay. The new bill's code is the next
// of its type for the date text dtpDate. One transaction; false when a step failed.
bool SaveOrderPrepay(const clsOrder &cOrder, const QString &dtpDate, DbAdo &db);
// Removes the prepayment bill an audit of the order made (none: nothing to do).
bool RemoveOrderPrepay(const clsOrder &cOrder, DbAdo &db);

#pragma once
// Referenced bills: what the bills that reference a bill have executed of it (quantities per
// goods, returned money, production quantities), whether it is still open, what has been
// settled on it, and the guard against changing a bill that others reference.
//
// Every figure is recomputed from the stored rows, never incremented, and the lines of
// voided bills count nowhere; so a save, a delete and a void of the referencing bill all
// end in the same recomputation (RecalcRelOrder). Each function works on the connection it
// is given, inside the transaction open on it; false with db.LastError() on failure.

#include <QString>
#include <QStringList>

class DbAdo;
class clsOrder;

// Recomputes the execution of bill sCode (type lngRelOrderType) by bills of type
// lngOrderType, by the rule of the referencing type: returns (33, 42) the returned quantity
// and money, and with the option THAutoCalcDD 1 the orders behind the returned bill (each
// bill once); requisitions (51) against work orders; work orders (4702) and acceptances
// (4704) their plan and work-order figures (cOrder needed); every other type the executed
// quantity per goods, less what was returned against the referencing lines.
bool UpdateRelOrderExec(const QString &sCode, int lngOrderType, int lngRelOrderType, const clsOrder *cOrder,
                        DbAdo &db);
// FlagF of a referenced order or stock bill: 0 while any of its lines has more quantity than
// executed, else 1. Bill types 4 and 7, and types without such headers, are left alone.
bool UpdateRelOrderFlag(const QString &sCode, int lngRelOrderType, int lngOrderType, DbAdo &db);
// UpdateRelOrderExec, then UpdateRelOrderFlag: the one recomputation after a save, a delete
// and a void.
bool RecalcRelOrder(const QString &sCode, int lngOrderType, int lngRelOrderType, const clsOrder *cOrder, DbAdo &db);
// The executed quantity of one goods on the referenced bill: the absolute signed sum of the
// referencing lines of that goods (bill types 4 and 7 are never written).
bool UpdateRelOrderByMtl(int lngOrderType, const QString &sRelBillCode, int lngRelOrderType, const QString &sCLCode,
                         DbAdo &db);
// The money settled on bill sCode (type lngRelOrderType) by the receipt or payment lines of
// bill type lngOrderType, plus its own advance. With the setting AutoCalcCMtlAmount, a
// receipt (81) also puts its remark on the settled bill's lines.
bool UpdateRelOrderByFee(const QString &sCode, int lngOrderType, int lngRelOrderType, const QString &strRemark,
                         DbAdo &db);
// True when another bill references cOrder; strMsg names the first one found ("caption:code"),
// for stock references followed by the hint to delete them first. *ok false when the test
// could not run (then the answer is true: a bill is not changed on a guess).
bool IsHasYY(const clsOrder &cOrder, QString &strMsg, DbAdo &db, bool *ok = nullptr);

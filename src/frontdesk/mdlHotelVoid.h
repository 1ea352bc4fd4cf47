#pragma once
// Deleting a settled guest bill: the bill is voided and everything its settlement did is put
// back (payments, stock, member card, deposits, places) in one transaction, so that the
// books never keep half of a settlement or lose the revenue of a shift already handed over.
//
// Nothing is deleted: the payment, its guest bills and their lines are marked voided
// (VoidFlag 1) and reversed by rows dated at the moment of the void (VoidFlag -1): a payment
// row with every amount negated, one line per line with its quantity and sum negated (the
// goods sold come back into the warehouse they left), and, when the settlement gave the
// deposit back, a deposit row taking that refund back so the deposits are held against the
// bill again. A shift already handed over keeps its figures; the current shift shows the
// reversal. The member's totals and card balance are recounted from the payments. Places and
// technicians are left as they are: the stay ended with the settlement and a place may hold
// another guest by now.

#include "mdlHotelWrite.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class DbAdo;

// Reverses the payment row stored under code (already marked voided by the caller's claim):
// a row of every amount negated, dated now, by billMan at this till (VoidFlag -1, a "ZF"
// code of its own, naming code as the one it reverses), which code's row then names. *paid
// gets code's row as read (column names in lower case, without its key). False with *error.
bool ReversePaymentRow(DbAdo &db, const QString &code, const QString &billMan, const QDateTime &now, QVariantMap *paid,
                       QString *error);

// The right to void a settled guest bill (operation 1). The administrator always has it.
inline constexpr int kRightVoidGuestBill = 1253;

// True when the logged-in operator may void settled guest bills: his own row of the right
// decides; without one (an account set older than the right) administrators may.
bool VoidGuestBillAllowed(DbAdo *db = nullptr);

// Voids the settled guest bill guestBillCode whose settlement is settleCode and reverses its
// settlement, all in one transaction whose first write claims the settlement. True when
// done; false with *error in the cashier's words and nothing written.
bool VoidSettledGuestBill(DbAdo &db, const HotelWriteContext &ctx, const QString &settleCode,
                          const QString &guestBillCode, QString *error);

#pragma once
// Deleting a settled guest bill: the bill is voided and everything its settlement did is put
// back (payments, stock, member card, deposits, places) in one transaction, so that the
// books never keep half of a settlement or lose the revenue of a shift already handed over.

#include "mdlHotelWrite.h"

#include <QString>

class DbAdo;

// Voids the settled guest bill guestBillCode whose settlement is settleCode and reverses its
// settlement, all in one transaction whose first write claims the settlement. True when
// done; false with *error in the cashier's words and nothing written.
bool VoidSettledGuestBill(DbAdo &db, const HotelWriteContext &ctx, const QString &settleCode,
                          const QString &guestBillCode, QString *error);

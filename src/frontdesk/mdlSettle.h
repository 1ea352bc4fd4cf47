#pragma once
// Settling a guest bill: what the settle window lists (the bill with the bills of its linked
// places, their lines and totals, or the guest bills of an earlier settlement), and the one
// transaction that writes a settlement. The settlement claims its guest bills first (still
// being consumed, the earlier payment still on account, or a settled payment done again,
// which is kept voided and reversed), then writes the lines as
// settled, the bills' totals, a deposit refund, the member-card debit (only while the
// balance covers it), the payment row, the freed places and technicians and the member's
// totals; on any failure nothing of it stays and *error says why.

#include "clsHotel.h"
#include "clsMtl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class DbAdo;

// A line of the bills as it is stored: what a discount given at settlement starts from.
struct SettleStoredLine
{
    clsMtlPtr Line;
    double SumP = 0;
};

struct SettlePrep
{
    QList<clsHotelPtr> Bills;   // the listed places (open bills) or guest bills (earlier settlement)
    QList<clsMtlPtr> Lines;     // their lines, bill by bill, each in OrderNo order
    QHash<int, SettleStoredLine> Stored;  // each line as loaded, by its ID
    QString Caption;            // "消费金额：…" or "结账单号：…"
    bool AllowOnAccount = true; // false for a bill already on account or settled
    bool TotalEditable = false; // a settled bill being redone
    double Deposit = 0;         // the open bills' deposits as listed (DepositKnown)
    bool DepositKnown = false;
};

// Prepares the settlement of work (the place as the board holds it, or an earlier payment
// when its JSState is "挂账" or "已结账"): lists the bills and lines, recomputes the totals
// into work (with the minimum-consumption line for modules 21, 22, 24 and 29), and gives
// work a new payment ID and code unless a settled bill is redone.
bool PrepareSettle(DbAdo &db, clsHotel &work, int moduleId, const QString &billMan, SettlePrep &prep,
                   QString *error = nullptr);

// A member's discount on the lines of an open bill being settled: each line that takes a
// bill discount (its goods' flag; a room line always) and is not cheaper already is priced
// at it and will be written as settled; the others stay as stored. Every bill's total and
// work's TotalPrice become what the lines then come to. Starts from the stored lines each
// time, so a second card replaces the first one's discount. False (nothing changed) for the
// payment of a bill settled before, whose lines are not settled again.
bool SettleLinesAgio(DbAdo &db, SettlePrep &prep, clsHotel &work, const clsHotel &board, double agio);

// The one payment mode the deposits of the bills were all taken by (cash for a deposit
// without a mode), or empty when they have none or came by several modes: money they leave
// over goes back the way it came.
QString DepositsMode(DbAdo &db, const QList<clsHotelPtr> &bills);

// The payment mode a settlement of work is stored under: the mode chosen, except where the
// deposits leave money over to give back (a plain settlement, first or done again), which
// goes back the way they came (DepositsMode), else as cash.
QString StoredPayMode(DbAdo &db, const clsHotel &work, const QList<clsHotelPtr> &bills);

// True when the settlement gives money back (settled, its deposits above what is due): the
// guest hands over nothing and his change is what goes back, -SSMoney.
bool GivesBack(const clsHotel &work);

// A bill with nothing on it (no line of value, no deposit) is never a payment: whether the
// open bills prep lists are such, and what settling them says (nothing is written). A line of
// value is one of a quantity above 0 (given away or returned later, it was still consumed);
// lines at 0 or below alone come to nothing, or to money paid out.
bool HasLineOfValue(const QList<clsMtlPtr> &lines);
bool NothingToSettle(const SettlePrep &prep);
QString NothingToSettleText();

// The state settled places take: 3 (cleaning) when the option txtJF8 is above 0, else 0.
int SettledPlaceState();

// Writes the settlement of prep. work is the payment (its BillCode, JSState, SKMode, GZMoney,
// mbTYJ, YJMoney, TotalPrice, customer ...); board is the place or payment the window was
// opened for. work.JSState becomes "已结账" when empty, work.ID the payment row's ID. On
// account, debtor (the guest or a party) is who owes: the payment row's Customer, the guest's
// own name when empty; the guest bills keep the guest. The payment is a new row under its own
// code (work.BillCode becomes the code stored). Money given back (deposits above what is
// due) is stored under the deposits' one mode (DepositsMode), else as cash, whatever mode was
// chosen, on a first settlement and on one done again alike. The open bills' lines and
// deposits are read again inside the transaction: when another till changed them since the
// window listed them nothing is written and *stale is set (the window lists them again).
//
// A settled bill done again leaves its first payment in the shift that took it: that row is
// kept as written (under a code of its own, marked voided) and reversed by a row of this
// till now, beside the new payment under the settlement's code, so that this till's shift
// books only the difference; *note then says what that difference is, for its cashier.
bool SettleHotel(DbAdo &db, clsHotel &work, const clsHotel &board, const SettlePrep &prep,
                 const QString &billMan, QString *error = nullptr, const QString &debtor = QString(),
                 bool *stale = nullptr, QString *note = nullptr);

// For tests: called with the name of each step of a settlement as it is reached.
void SetSettleStepHook(std::function<void(const char *)> hook);

#pragma once
// Money that stays with a guest bill or a member beyond one settlement: deposits taken and
// returned against a guest bill, the stored-value debit of a member card, and the member's
// recomputed totals. Each runs inside the caller's transaction when there is one (guards
// nest) and otherwise in its own; on failure nothing of it stays.

#include <QString>

class DbAdo;
class clsHotel;

// One deposit (a refund when Amount is below 0) against a guest bill.
struct HotelDeposit
{
    QString BillCode;   // the deposit's own code; saving the same code again replaces its row
    double Amount = 0;
    QString SKMode;     // "现金" for a refund or when empty
    int XZDays = 0;     // days of extension taken with the deposit
    QString BillMan;
    QString OutDepartMent;

    // The deposit a working place object carries (YJMoney, SKMode, XZDays ...).
    static HotelDeposit From(const clsHotel &h);
};

// Records the deposit against guestBill: first the claim of the guest bill (still being
// consumed unless openOnly is false, as for the refund of a settlement that just closed
// it), then the deposit row, the extension days and the bill's YJMoney as the sum of its
// deposits, which *total receives. The deposit is always a new row: when another till
// stored its code meanwhile it takes the next free one, and d.BillCode becomes the code
// stored. False with *error (nothing written) on any failure, and for a refund beyond the
// deposits the bill holds.
bool HotelAddYJ(DbAdo &db, const QString &guestBill, HotelDeposit &d, double *total = nullptr,
                QString *error = nullptr, bool openOnly = true);

// The department of this till (the setting "CurDept") when it has one, else fallback: money
// taken or paid out at the desk belongs to the till whose drawer it went through, so that
// each till's handover and takings count it.
QString TillDepartment(const QString &fallback = QString());

// Gives back what guestBill still holds as deposit, in each payment mode it was taken in, from
// this till (TillDepartment, else the department that took it): one refund row per mode,
// VoidFlag set to voidFlag when it is not 0, and the bill's YJMoney the sum of its deposits
// (0). Inside the caller's transaction; false with *error.
bool RefundHeldDeposits(DbAdo &db, const QString &guestBill, const QString &billMan, int voidFlag,
                        QString *error = nullptr);

// Takes amount from the stored value of the member card: only while the card is usable and
// its balance covers the amount, so two tills never overdraw one card. False with *error.
bool DebitMemberCard(DbAdo &db, const QString &code, double amount, QString *error = nullptr);


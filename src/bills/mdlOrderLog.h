#pragma once
// The operation log of bills (Sys_Log): one row per bill added, edited, deleted or voided,
// with who did it from which computer. Written on the connection of the save, inside its
// transaction, so that a save that rolls back leaves no log row behind; a log row that
// cannot be written never stops the save (it is logged to the error file and passed over).

#include <QString>
#include <functional>

class DbAdo;
class clsOrder;

// The Windows-style user of this computer, as the shell took it at start-up (registered
// by the start-up wiring; empty until then).
std::function<QString()> &OrderLogWinUser();

// One Sys_Log row while "AutoLog" is on or lngForce is not 0: BillCode, Operation, Action,
// the operator, this computer's name, address and user, the year and month of the entry.
// "Login"/"登陆" mark FlagL 1, "LoginOut"/"退出" neither flag, any other action FlagO 1.
// db nullptr: the account connection. False when the row could not be written (logged).
bool AddLogInfoEx(const QString &strBillCode, const QString &strOperation, const QString &strAction, int lngForce,
                  DbAdo *db = nullptr);
// The login row of the operator who has just logged in on this run (at the start, on a change
// of operator, on a handover to his successor), under the run's login key: written whatever
// "AutoLog" says, since the login statistics and the single-login check read it, and marked
// logged in. False when it could not be written (logged).
bool AddLoginEntry(DbAdo *db = nullptr);
// The entry of a bill change: the bill's Code and caption with the action, not forced.
bool AddLogInfo(const clsOrder &cOrder, const QString &strAction, DbAdo *db = nullptr);

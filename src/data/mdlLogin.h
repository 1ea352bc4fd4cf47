#pragma once
// The login rows of the operation log (Sys_Log, Action "Login") and the single-login check.
//
// A run's login row is the one with BillCode = the run's login key (its start time,
// "yyyy-MM-dd HH:mm:ss") and ComputerIP = this computer's address, so that two computers
// that start in the same second never change each other's row. Resultion holds "1" while
// logged in and "0" after logging out; OccurTime the run's last sign of life, written as
// a "yyyy-MM-dd HH:mm:ss" value whatever the regional settings.

#include <QString>

// Sets Resultion of this run's login row to result ("1" logged in, "0" logged out). user
// takes no part: the row is the run's. True when the statement ran (also when no row
// matched yet).
bool SetLoginResult(const QString &user, int result);

// A new operator logs in on this run (a change of operator, a handover): this run's login
// row so far is marked logged out, and the run's login key becomes the present second (a
// second after the key before at least), so that the new operator's login row is his own
// and the single-login check sees when he logged in.
void RenewLoginKey();

// False when this run must end because the same operator logged in later from another
// computer (a message has then been shown). Empty user or address mean the logged-in
// operator and this computer's address. A lost account connection is reopened; the check
// then answers true. Refreshes OccurTime of this run's login row.
bool CheckSingleLogin(const QString &user = QString(), const QString &address = QString());

// The login window's online test: always true.
bool CheckUserOnline(const QString &user, const QString &address);

// The main window's minute check: while an account set on the server is open, runs
// CheckSingleLogin; when the run must end, marks this run logged out and answers false
// (the caller ends the program). True otherwise.
bool SingleLoginTimerTick();

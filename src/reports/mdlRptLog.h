#pragma once
// Operator activity: empty monthly rows of the operation log for operators (and operator
// groups) without any entry in a month, so that the monthly activity listing shows them
// with no logins and no operations.

#include <QString>

class DbAdo;

// Adds, in one statement, a row (LoginUserName, TJYear, TJMonth, OccurTime = the month's
// first day) for every Sys_Users name without a Sys_Log row of that year and month. A month
// outside 1 to 12 or a year outside 1900 to 9999 writes nothing and says so in *error.
// Returns the number of rows added, or -1 on failure (logged).
int InitUserOper(int lngYear, int lngMonth, DbAdo *db = nullptr, QString *error = nullptr);

#pragma once
// The unique keys that keep two workstations from adding the same thing at once: operator
// and group names (Sys_Users.Name, letter case ignored as the engines compare text), one
// rights row per operator and function (Sys_Permission UserID + RoleID) and one list row
// per account set (DBList.DBName), one code per bill header table. New databases get them
// from their schema; databases made before get them the first time they are opened here.
//
// Rights rows that repeat an operator and function are reduced to the first (the one every
// read takes) before the key is made. Names that repeat are not changed: the key is then
// left out, the log says why, and the program's own checks go on guarding new names (and
// new bill codes).

#include <QString>

class DbAdo;

// Bill header tables made before carry no version column (RowVer): it is added with 0 for
// every stored bill.
//
// Adds the keys (and the header versions) of an account set where missing. False (logged,
// error set) when one could not be made; the set stays usable either way.
bool EnsureAccountKeys(DbAdo &db, QString *error = nullptr);
// The same for the database manager (DBList).
bool EnsureManagerKeys(DbAdo &db, QString *error = nullptr);

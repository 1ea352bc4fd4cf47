#pragma once
// The unique keys that keep two workstations from adding the same thing at once: operator
// and group names (Sys_Users.Name, letter case ignored as the engines compare text), one
// rights row per operator and function (Sys_Permission UserID + RoleID), one code per bill
// header table, one front-desk row per code (guest bills, deposits, payments and expenses;
// reservations per place) and one list row per account set (DBList.DBName). New databases
// get them from their schema; databases made before get them the first time they are
// opened here.
//
// Rights rows that repeat an operator and function are reduced to the first (the one every
// read takes) before the key is made. Names and codes that repeat are not changed: the
// key is then left out, the log says why, the opening goes on, and the program's own
// checks go on guarding new names and codes.

#include <QString>

class DbAdo;

// Bill header tables made before carry no version column (RowVer), guest bills none either
// (Hotel_BKKD.Version): they are added with 0 for every stored row.
//
// Adds the keys and the versions of an account set where missing. False (logged, error
// set) when one could not be made; the set stays usable either way.
bool EnsureAccountKeys(DbAdo &db, QString *error = nullptr);
// The same for the database manager (DBList).
bool EnsureManagerKeys(DbAdo &db, QString *error = nullptr);

#pragma once
// The claim on a whole account set. Every write transaction of the program holds a shared
// claim on its database from its start (on the server an advisory lock taken by
// DbAdo::BeginTrans; on a local file BEGIN IMMEDIATE's write lock).

class DbAdo;

// Inside db's transaction, takes the claim for that transaction alone: it waits until every
// other transaction of the program on the database ended, and each one that begins meanwhile
// waits until this transaction ends. For commands that change the whole account set
// (emptying tables). False with db.LastError() on failure; the transaction must then be
// rolled back.
bool ClaimWholeDatabase(DbAdo &db);

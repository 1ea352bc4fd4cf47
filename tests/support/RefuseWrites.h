#pragma once
// Makes some writes to a table fail, on either engine, for tests of what a failed save
// leaves behind: rows for which the condition holds are refused with an error. The
// condition speaks of the row as NEW (INSERT, UPDATE) or OLD (DELETE), e.g. "OLD.ID = 3". A
// refusal is plain, or fails as a full disk fails on the engine (its code and its words).

#include <QString>

class DbAdo;

enum class Refusal { Plain, FullDisk };

// event: "INSERT", "UPDATE" or "DELETE". False (with the error in db.LastError()) when the
// trigger could not be made.
bool RefuseWrites(DbAdo &db, const QString &table, const QString &event, const QString &condition,
                  Refusal as = Refusal::Plain);

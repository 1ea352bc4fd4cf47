#pragma once
// The server's own guard of the values a backup or its restore would refuse: a NaN or an
// infinity in a number column (double precision, real, numeric) and a date past the year
// 9999 (an infinite date and one before the first year are kept and restored as they are).
// The program's judgement (StoredValue.h) reads what it is given; a value the server computes
// or parses itself (to_timestamp(253402300800), CAST('10000-06-01' AS timestamp),
// 'inf'::float8, 'NaN'::numeric) never passes through it. So every table of the database's
// schema has two triggers, one after an insert and one after an update of its guarded columns,
// whose WHEN condition (plain comparisons, no function call for a row that passes) lets the
// refusing function see only a refused value; the statement fails naming the table, the row's
// ID, the column and the value (ServerGuardWords gives the user's words). An update judges only
// the columns it changes, so a row an earlier release stored with such a value can still have
// its other columns changed, and the guard is installed without reading any row: the check
// before a backup still names such a value.
//
// A fraction of a second is not seen: a timestamp(0) column rounds it before any trigger or
// check sees the row. The program's judgement refuses it where it is given as a value or a
// literal.

#include <QSqlDatabase>
#include <QString>

class DbAdo;

namespace ServerValueGuard
{
// The SQLSTATE of the guard's refusal.
extern const char kRefusedCode[];

// Makes the guard of every table of the connection's schema what its columns want: the
// refusing function and the triggers made where missing or other than wanted, those of a
// table with no guarded column dropped; nothing is written when all are as wanted (two reads
// of the catalogue). Inside the caller's transaction when one is open, else in one of its
// own. True on a local file (whose connection has its own triggers). False with *error set
// when the guard could not be made (nothing of it changed).
bool Keep(DbAdo &db, QString *error = nullptr);

// After a statement of the connection that may change the schema or the session (any but a
// query, a write of rows or a transaction's control), inside the transaction it ran in: a
// trigger of the guard disabled or made other, its function replaced, or triggers turned off
// by session_replication_role (for the session, the login or the database) refuse the
// statement (*refusal the user's words; the caller undoes it). A trigger dropped, a table or a
// column made are guarded again at once, before the next write; a value such a new table or
// column already holds that the guard refuses refuses the statement too. Kept when nothing
// is wrong, or when the guard could not be read or made (a login that may not make triggers
// keeps its statement; the opening says so).
enum class AfterStatement { Kept, Refused };
AfterStatement KeepAfterStatement(QSqlDatabase db, QString *refusal);

// The user's words for a login that may not make the guard (it owns not every table of the
// schema, or may not create in the schema: triggers are made and enabled ALWAYS by a table's
// owner only), naming what the server's administrator must grant; empty when it may, or on a
// local file. Without the guard the server stores what the program's statements compute; the
// check before a backup still refuses such a value by name.
QString MissingRights(DbAdo &db);

// The user's words for the guard's refusal, from the engine's text: "表【t】中 id 为 7 的行，字段
// 【c】：【NaN】不是有限的数值，本次操作没有保存！". Empty when raw is no such refusal.
QString ServerGuardWords(const QString &raw);
} // namespace ServerValueGuard

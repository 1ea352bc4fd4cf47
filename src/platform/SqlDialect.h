#pragma once
// The dialect layer: the system writes SQL in the local-file (Access/Jet) dialect, and stored
// report definitions hold texts in the server (T-SQL) form too. One tokenizer-based rewriter
// turns both into SQLite's and PostgreSQL's dialects. Text inside quoted literals and
// bracketed names is never changed.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace SqlDialect
{
enum Engine { Sqlite, Postgres };

QString Convert(const QString &sql, Engine engine);
inline QString ToSqlite(const QString &sql) { return Convert(sql, Sqlite); }
inline QString ToPostgres(const QString &sql) { return Convert(sql, Postgres); }

// The dialect's functions (IIf, Nz, Format, Val, DateDiff, ...) as SQLite user functions and
// the NOCASE-style collation; called on every new SQLite connection.
bool RegisterSqliteFunctions(sqlite3 *db);

// The same functions for PostgreSQL, as SQL run once per database (CREATE OR REPLACE), with
// CREATE EXTENSION citext first. The QPSQL driver reports only the first result of a text
// holding several statements, so run PostgresFunctionStatements() one by one to see failures
// (the function bodies hold ";", so the script cannot be cut at semicolons).
QString PostgresFunctionsSql();
QStringList PostgresFunctionStatements();
}

// Quoting helpers: every user or file text that meets SQL goes through one of these.
// SqlEscape doubles single quotes; SqlText returns the quoted literal 'text'; SqlIdent the
// quoted name "name" (a table's or a column's, as the catalogue gives it), its quotes doubled.
QString SqlEscape(const QString &text);
QString SqlText(const QString &text);
QString SqlIdent(const QString &name);
// A Like pattern: the text's own %, _ and \ match literally (escaped with \), so that
// "Like '%" + SqlLikeEscape(s) + "%'" finds s anywhere. The dialect layer adds the escape
// clause where the engine needs it.
QString SqlLikeEscape(const QString &text);
// A bound "contains" test: column + SqlLikeContains() with the argument
// SqlLikeContainsArg(text) finds text anywhere, its own %, _ and \ matched literally.
QString SqlLikeContains();
QString SqlLikeContainsArg(const QString &text);
// A date literal in the local-file dialect: #yyyy-MM-dd HH:mm:ss#.
class QDateTime;
QString SqlDate(const QDateTime &dt);
// An identifier (table, column, database name) after checking it holds only letters, digits
// and "_" (at most 63 characters); empty when it does not.
QString SqlCheckedName(const QString &name);

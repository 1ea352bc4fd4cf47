#pragma once
// Helpers shared by the files of the database connection: the text of a call on a closed
// connection, the statement observers, and the failure texts and plain calls of the two
// engines; nothing outside the database component includes this header.

#include "DbAdoObserver.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

class QSqlDatabase;
class QSqlError;
struct pg_conn;
struct pg_result;
struct sqlite3;
struct sqlite3_stmt;

namespace DbAdoEngine
{
extern const QString kNotOpen;

// The statement observers by connection (SetStatementObserver); g_observed spares every
// statement the look-up while there is none.
extern bool g_observed;
QHash<QString, StatementObserver> &observers();
void observe(const QString &conn, const QString &sql, const QVariantList &values);

QString sqliteError(sqlite3 *h);
// The code of a local file's failure, told apart from the server's five-character codes.
QString sqliteCode(sqlite3 *h);
QString queryError(const QSqlError &e);
bool sqliteExec(sqlite3 *h, const char *sql, QString *err = nullptr);
// The text of the first value of a statement's first row; empty when it failed or gave none.
QByteArray sqliteFirstText(sqlite3 *h, const char *sql);
bool bindSqlite(sqlite3 *h, sqlite3_stmt *st, const QVariantList &params, QString *err);
// The values bound from parameter number first on (1 for the statement's first).
bool bindSqliteAt(sqlite3 *h, sqlite3_stmt *st, const QVariantList &params, int first, QString *err);

// A text value of a COPY block's row: its backslashes, tabs and line ends escaped. The
// first writes at out (room for twice size) and gives the end of what it wrote.
char *escapeCopyText(char *out, const char *text, qsizetype size);
void appendCopyText(QByteArray &buf, const char *text, qsizetype size);
// A double as QVariant::toString writes it, at out (room for kDoubleRoom bytes); its length.
constexpr int kDoubleRoom = 64;
int doubleText(char *out, double v);
// How a column of the server's COPY text becomes what the driver reads: a double in Qt's
// text of the number, a boolean 1 or 0; any other value (a date among them) as the server
// wrote it.
enum class ServerColumn : char { Plain, Double, Bool };
// Whole lines of the server's COPY text made the same as ours, each column as its kind says
// (ServerRows.cpp).
QByteArray serverLines(const QByteArray &chunk, const QList<ServerColumn> &columns);

// The server connection under db; null when the driver gives none.
pg_conn *pgConnection(const QSqlDatabase &db);
// The text and code of a server failure: of res when it has one, else of the connection.
void resultFailure(pg_result *res, pg_conn *conn, QString *err, QString *code);
}

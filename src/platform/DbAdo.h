#pragma once
// The one connection class: kind 0 = local SQLite file, kind 1 = PostgreSQL server.
// Every SQL text is written in the local-file dialect and converted for the engine here.
//
// The local file's password: a file that carries a password keeps a verifier of it in the
// one-row table "DbAdo_Pwd" (column "Verifier": "sha256$<salt hex>$<SHA-256 of salt and
// UTF-8 password, hex>"). Opening with another password fails ("数据库密码错误"); a file
// without that table opens with any password. A missing file never opens (SQLite would
// create an empty one): CreateLocalFile makes a new file for the installation builder.
//
// Values: null reads as an invalid QVariant; whole numbers as int (qlonglong when they do
// not fit or the column is BIGINT), decimals as double, dates and times as QDateTime on
// both engines (SQLite columns declared DATE, DATETIME, TIMESTAMP or TIME hold
// "yyyy-MM-dd HH:mm:ss" text), booleans as bool, blobs as QByteArray. Bound and written
// QDateTime values go to the engine as "yyyy-MM-dd HH:mm:ss" text.

#include "Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>

class DbAdo
{
public:
    enum Kind { KindLocal = 0, KindServer = 1 };

    DbAdo();
    ~DbAdo();
    DbAdo(const DbAdo &) = delete;
    DbAdo &operator=(const DbAdo &) = delete;

    int DbKind() const;
    void SetDbKind(int kind);
    QString DataSource() const;          // file path (kind 0) or "host" / "host:port" (kind 1)
    void SetDataSource(const QString &v);
    QString DatabaseName() const;        // kind 1; "master" means the server's "postgres"
    void SetDatabaseName(const QString &v);
    QString LoginUser() const;
    void SetLoginUser(const QString &v);
    QString Password() const;
    void SetPassword(const QString &v);
    // Seconds a server login may wait for an answer (10; at least 2).
    int ConnectTimeout() const;
    void SetConnectTimeout(int seconds);
    // "Provider=QSQLITE;Data Source=<file>;Password=<pwd>" or
    // "Provider=QPSQL;Data Source=<host[:port]>;Initial Catalog=<db>;User ID=<u>;Password=<p>".
    QString ConnectionText() const;

    // Makes a new, empty local database file; false (and *error) when the file exists or
    // cannot be made.
    static bool CreateLocalFile(const QString &path, QString *error = nullptr);
    // A whole copy of the open local file to path (VACUUM INTO), the program's own: a
    // statement's VACUUM INTO or ATTACH is refused on the connection.
    bool CopyLocalFile(const QString &path);
    // Sets (or, with an empty text, removes) the password of the open local file; the
    // connection's Password becomes the new one.
    bool SetFilePassword(const QString &pwd);

    // Opens (or, when open, reopens with the current properties). False with LastError set.
    // On the server a database name that is not found is tried again in lower case, as
    // unquoted names are folded.
    bool OpenConnection();
    bool IsOpen() const;
    void CloseConnection();

    // Runs a query; nothing (and LastError set) when the text cannot run. The further
    // values are the cursor, lock and option numbers and the time-out in seconds; the rows
    // are always read at once, so they do not change the result.
    RecordsetPtr OpenRecordset(const QString &sql, int cursorType = 2, int lockType = 3,
                               int options = 3, int timeoutSeconds = 300);
    // A query with bound values for "?" placeholders.
    RecordsetPtr OpenRecordsetParams(const QString &sql, const QVariantList &params);

    // Runs a statement; false (LastError set) when it fails, and LastError empty when it
    // succeeds. A text of several statements (without bound values) runs whole or not at all.
    // Inside a transaction a failed statement ends the transaction on both engines: the
    // outermost CommitTrans rolls back (on the server what follows fails too). A caller that
    // goes on after a failed statement holds a DbContinueOnError over it (on the server each
    // statement then runs under a savepoint, two more round trips each).
    bool ExecuteSql(const QString &sql, int timeoutSeconds = 600);
    bool ExecuteSqlParams(const QString &sql, const QVariantList &params);
    // Rows changed by the last successful ExecuteSql / ExecuteSqlParams / BulkInsert.
    int RowsAffected() const;

    // Writes rows into table, each row one value for each column named, by the fastest means
    // of the engine: on the file one prepared insert bound and run for each row, on the server
    // one COPY of all rows. Values are taken as ExecuteSqlParams binds them (invalid as NULL,
    // dates as text); texts arrive exactly, quotes, tabs, line breaks and backslashes
    // included. All rows or none: a row the table refuses undoes the whole load, which then
    // fails as one failed statement does (inside a transaction it ends the transaction unless
    // a DbContinueOnError is held). Table and column names hold only letters, digits and "_";
    // a statement observer is handed the one-row insert of every row.
    bool BulkInsert(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    // BulkInsert in two steps, for a caller with more rows to make meanwhile. The first sends
    // the rows: false when they are refused at once (LastError set, nothing to finish); on the
    // server it returns before the server has taken them. The second waits for the load and
    // answers as BulkInsert. Until then nothing else may use the connection behind this
    // object's back (a statement through this object waits for the load first).
    bool BulkInsertStart(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    bool BulkInsertFinish();
    // Reads every row of table in the text form of a COPY block: a line per row, each value
    // exactly as AppendCopyValue writes what a query of this connection reads for it (a
    // server's date and a text that is no UTF-8 as the engine holds them, see DbAdoCopyOut). The
    // table's column names, in order, go to *columns first; then the lines go to out in
    // pieces of whole lines as they are read (one COPY stream on the server, the file's own
    // statement on a local file; no value passes through a QVariant). False with LastError
    // set when the table cannot be read, or when out returns false. With pack, each piece
    // goes to out as pack made it, made in the thread that read it (a large table of a
    // local file is read on several threads at once): pack must be safe to call from any.
    // With catalog, what it holds of the table is taken in place of asking the server.
    using CopyPack = std::function<QByteArray(const QByteArray &lines)>;
    class CopyCatalog;
    bool CopyOut(const QString &table, QStringList *columns, const std::function<bool(const QByteArray &lines)> &out,
                 const CopyPack &pack = {}, const CopyCatalog *catalog = nullptr);
    // What CopyOut asks the server of each of tables (its columns, their types, its size), by
    // one statement for all: for CopyOut of those tables in the same read transaction, with
    // nothing changing their columns meanwhile (a backup's). Null on a local file, where
    // nothing is asked, and when the server could not tell (CopyOut then asks itself). The
    // statement cannot fail, so it never ends the transaction.
    std::shared_ptr<const CopyCatalog> ReadCopyCatalog(const QStringList &tables);

    // The pages of a local database file as its read transaction sees them, through out in
    // order (each piece made by pack on a helper thread, as CopyOut's): only inside a
    // transaction of this connection that has read and not written, on a file with a
    // rollback journal, where the read lock keeps every writer from changing the file. False
    // with LastError set elsewhere (a server, a WAL file, no read yet), when reading fails or
    // out returns false.
    bool CopyImage(const std::function<bool(const QByteArray &pages)> &out, const CopyPack &pack = {});
    // The first value of table the server would refuse for its whole-number column (a
    // fraction, a text, a number out of range: what an earlier release let a local file hold),
    // as the place and what is wrong ("表【t】中 ID 为 7 的行，字段【c】：【1.5】不是整数"); empty when
    // there is none, and always on the server. False with LastError set when it cannot be read.
    // rows, when given, keeps to the table's rows whose local row number lies from its first
    // to before its second number (either below 0: no bound on that side).
    bool RangeRefusal(const QString &table, QString *refusal, std::pair<qint64, qint64> rows = {-1, -1});

    bool ClearTable(const QString &table, int timeoutSeconds = 600);
    bool TableExists(const QString &name);
    bool ViewExists(const QString &name);
    bool DatabaseExists(const QString &name);
    // Columns of a table as the engine reports them; empty when the table is missing.
    QStringList TableColumns(const QString &table);

    // Transactions nest: only the outermost commit writes; a rollback at any depth
    // marks the whole transaction for rollback (the outermost CommitTrans then rolls back
    // and returns false). Closing the connection rolls an open transaction back.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    int TransDepth() const;

    // The engine's own text of the last failure (for the log; a message box shows
    // UserDbMessage of it, see DbErrors.h).
    QString LastError() const;
    void SetLastError(const QString &text);
    // The engine's code of that failure: the SQLSTATE on the server, "sqlite:" and the SQLite
    // extended result code, "NUL" for a text refused before it reached SQL (any QString
    // value or SQL text holding a NUL character is). Empty for the program's own failures.
    // Once a transaction is marked for rollback it keeps the code of the failure that
    // marked it, also after the rollback, until the next call or outermost BeginTrans.
    QString LastErrorCode() const;

    // Statements sent to the engine so far: every statement of a text and the savepoints
    // around them; BeginTrans, CommitTrans and RollbackTrans are not counted.
    qint64 StatementCount() const;

    // The SQL text as it runs on this connection's engine.
    QString ConvertSql(const QString &sql) const;

    // The Qt connection (for loaders and benchmarks that need the raw driver).
    QSqlDatabase Database() const;

    // Internals of the database component; not for callers.
    struct Private;

private:
    std::unique_ptr<Private> d;
    friend class Recordset;
    friend class DbContinueOnError;
};

// Appends one value in the text form of a COPY block's rows: \N for null, a blob as "\x" and
// hex digits, dates as "yyyy-MM-dd HH:mm:ss", a text with its backslashes, tabs and line
// ends escaped.
void AppendCopyValue(QByteArray &buf, const QVariant &value);

// While it lives, a statement that fails inside a transaction undoes only itself and the
// transaction goes on, on both engines (on the server each statement runs under a
// savepoint). Hold one only around statements whose failure the caller passes over.
class DbContinueOnError
{
public:
    explicit DbContinueOnError(DbAdo &db);
    ~DbContinueOnError();
    DbContinueOnError(const DbContinueOnError &) = delete;
    DbContinueOnError &operator=(const DbContinueOnError &) = delete;

private:
    DbAdo &m_db;
};

// Opens a guard on a connection's transaction; commits only when Commit() is called,
// otherwise rolls back when it goes out of scope. Guards nest through DbAdo's depth.
class DbTransaction
{
public:
    explicit DbTransaction(DbAdo &db);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;
    bool IsActive() const { return m_active; }
    bool Commit();
    void Rollback();

private:
    DbAdo &m_db;
    bool m_active = false;
};

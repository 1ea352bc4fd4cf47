#pragma once
// The one connection class: kind 0 = local SQLite file, kind 1 = PostgreSQL server.
// Every SQL text is written in the local-file dialect and converted for the engine here.

#include "Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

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
    QString ConnectionText() const;

    // Opens (or, when open, reopens with the current properties). False with LastError set.
    bool OpenConnection();
    bool IsOpen() const;
    void CloseConnection();

    // Runs a query; nothing (and LastError set) when the text cannot run. The further
    // values are the cursor, lock and option numbers and the time-out in seconds.
    RecordsetPtr OpenRecordset(const QString &sql, int cursorType = 2, int lockType = 3,
                               int options = 3, int timeoutSeconds = 300);
    // A query with bound values for "?" placeholders.
    RecordsetPtr OpenRecordsetParams(const QString &sql, const QVariantList &params);

    // Runs a statement; false (LastError set) when it fails. Inside a transaction on the
    // server a failed statement is rolled back to a savepoint, so the transaction goes on.
    bool ExecuteSql(const QString &sql, int timeoutSeconds = 600);
    bool ExecuteSqlParams(const QString &sql, const QVariantList &params);
    // Rows changed by the last successful ExecuteSql / ExecuteSqlParams.
    int RowsAffected() const;

    bool ClearTable(const QString &table, int timeoutSeconds = 600);
    bool TableExists(const QString &name);
    bool ViewExists(const QString &name);
    bool DatabaseExists(const QString &name);
    // Columns of a table as the engine reports them; empty when the table is missing.
    QStringList TableColumns(const QString &table);

    // Transactions nest: only the outermost commit writes; a rollback at any depth
    // rolls the whole transaction back.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    int TransDepth() const;

    QString LastError() const;
    void SetLastError(const QString &text);

    // The SQL text as it runs on this connection's engine.
    QString ConvertSql(const QString &sql) const;

    // The Qt connection (for loaders and benchmarks that need the raw driver).
    QSqlDatabase Database() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend class Recordset;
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

/*
 * Gives a connection test its own empty database on SQLite or PostgreSQL and writes single values
 * through each write path under test. engineRows supplies the engine name, OPEN_ENGINE builds an
 * Engine from it and skips or fails the test before its body runs, and the test then works on the
 * open db member. The constructor reports trouble through stored state rather than a return value,
 * so Skipped and Ok have to be asked before db is used. WriteByPath expects a table with an ID
 * column, and a row 1 for the two paths that change a row.
 */
#pragma once
// One fresh database of each engine for the connection's tests, and the data rows naming
// them.

#include "DbAdo.h"
#include "DbErrors.h"
#include "DbSchema.h"
#include "ServerTest.h"
#include "SqlDialect.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace DbEngineTest
{
// One fresh database of an engine: a new file for "sqlite", a new database on the test
// server for "postgres" (dropped again at the end).
class Engine
{
public:
    explicit Engine(const QString &engine) : m_engine(engine)
    {
        // Any name other than "sqlite" takes the server branch, here and in IsServer.
        if (engine == QLatin1String("sqlite")) {
            m_path = m_dir.filePath(QStringLiteral("test.sys"));
            if (!DbAdo::CreateLocalFile(m_path, &m_error))
                return;
            db.SetDbKind(DbAdo::KindLocal);
            db.SetDataSource(m_path);
        } else {
            if (!ServerTest::Configured()) {
                m_skip = true;
                return;
            }
            // The process id keeps parallel test programs apart and the counter keeps apart the
            // engines of one program: process 4321 gets spadesk_dbado_4321_1, then
            // spadesk_dbado_4321_2.
            static int seq = 0;
            m_name = QStringLiteral("spadesk_dbado_%1_%2").arg(QCoreApplication::applicationPid()).arg(++seq);
            setServer(m_admin, QStringLiteral("master"));
            if (!m_admin.OpenConnection()) {
                m_error = m_admin.LastError();
                return;
            }
            // Process ids come round again, so a run that ended early may have left a database of
            // this name, and CREATE DATABASE would fail on it.
            m_admin.ExecuteSql(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
            if (!m_admin.ExecuteSql(QStringLiteral("CREATE DATABASE ") + m_name)) {
                m_error = m_admin.LastError();
                return;
            }
            // Set only once the database exists, so the destructor drops nothing this object did
            // not create.
            m_created = true;
            setServer(db, m_name);
        }
        if (!db.OpenConnection())
            m_error = db.LastError();
    }
    ~Engine()
    {
        // Must come first: PostgreSQL does not drop a database in use, and the SQLite file should
        // be closed before m_dir, destroyed after this body, removes its folder.
        db.CloseConnection();
        // FORCE ends sessions a test may have left open on the database, which would otherwise
        // block the drop.
        if (m_created)
            m_admin.ExecuteSql(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
    }

    // A skipped engine is not Ok yet has an empty Error, which is why OPEN_ENGINE asks Skipped
    // first.
    bool Ok() const { return !m_skip && m_error.isEmpty(); }
    bool Skipped() const { return m_skip; }
    QString Error() const { return m_error; }
    bool IsServer() const { return m_engine != QLatin1String("sqlite"); }
    QString Path() const { return m_path; }
    QString Name() const { return m_name; }
    QString DateType() const { return IsServer() ? QStringLiteral("timestamp") : QStringLiteral("DATETIME"); }
    QString BlobType() const { return IsServer() ? QStringLiteral("bytea") : QStringLiteral("BLOB"); }

    // Only fills in the connection settings; the caller opens the connection. The admin and the
    // test connection share one login and differ in the database name.
    static void setServer(DbAdo &d, const QString &name)
    {
        DbSchema::ServerLogin login;
        ServerTest::LoginFromEnv(login);
        d.SetDbKind(DbAdo::KindServer);
        d.SetDataSource(login.DataSource());
        d.SetDatabaseName(name);
        d.SetLoginUser(login.user);
        d.SetPassword(login.password);
    }

    DbAdo db;

private:
    QString m_engine;
    QTemporaryDir m_dir;
    QString m_path;
    QString m_name;
    QString m_error;
    bool m_skip = false;
    bool m_created = false;
    // Stays connected beside db because PostgreSQL cannot drop the database a session is itself
    // connected to.
    DbAdo m_admin;
};

// Opens the engine of the current data row or leaves the test.
#define OPEN_ENGINE(e)                                                                     \
    QFETCH(QString, engine);                                                               \
    Engine e(engine);                                                                      \
    if (e.Skipped())                                                                       \
        SKIP_OR_FAIL_WITHOUT_SERVER("no PostgreSQL server (SPADESK_PG_HOST unset)");       \
    QVERIFY2(e.Ok(), qPrintable(e.Error()))

// The column name must stay "engine", since OPEN_ENGINE fetches it by that name.
inline void engineRows()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// How a test writes a value, each of the program's ways.
enum Path { Literal, Bound, Bulk, RecordsetAdd, RecordsetChange, UpdateStatement };

// Writes value into column of table by path: a new row 2 (literal, bound, bulk, recordset
// add) or row 1 changed (update, recordset change); the user's words of a failure in *error.
inline bool WriteByPath(DbAdo &db, int path, const QString &table, const QString &column, const QVariant &value, QString *error)
{
    bool ok = false;
    // When ID itself is the column under test, the bound and bulk paths put value in place of the
    // fixed 2, so the column is not named twice.
    const bool key = column == QLatin1String("ID");
    switch (path) {
    case Literal:
        // Strings go through SqlText, other types are pasted as their plain text: 2.5 gives VALUES
        // (2, 2.5). The three-argument arg fills all places in one pass, so a "%1" inside the
        // value is left alone.
        ok = db.ExecuteSql(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (2, %3)")
                               .arg(table, column, value.typeId() == QMetaType::QString ? SqlText(value.toString()) : value.toString()));
        break;
    case Bound:
        ok = db.ExecuteSqlParams(key ? QStringLiteral("INSERT INTO %1 (ID) VALUES (?)").arg(table)
                                     : QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (2, ?)").arg(table, column),
                                 {value});
        break;
    case Bulk:
        ok = db.BulkInsert(table, key ? QStringList{QStringLiteral("ID")} : QStringList{QStringLiteral("ID"), column},
                           {key ? QVariantList{value} : QVariantList{2, value}});
        break;
    case UpdateStatement:
        ok = db.ExecuteSqlParams(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = 1").arg(table, column), {value});
        break;
    case RecordsetAdd:
    case RecordsetChange: {
        // WHERE 1=0 fetches the columns without rows, enough for adding. A change opens the whole
        // table and edits the row the recordset stands on, so row 1 should be the only one.
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + (path == RecordsetAdd ? QStringLiteral(" WHERE 1=0") : QString()));
        if (!rs)
            break;
        if (path == RecordsetAdd) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("ID"), 2);
        }
        rs->SetValue(column, value);
        ok = rs->Update();
        // A failed Update is described by the recordset, so this path returns here and bypasses
        // the connection's message below. A recordset that did not open breaks out and does use
        // that message.
        if (!ok)
            *error = rs->LastError();
        return ok;
    }
    default: break;
    }
    // On success *error keeps whatever the caller had in it, so the return value decides, not the
    // text.
    if (!ok)
        *error = UserDbMessage(db);
    return ok;
}
}  // namespace DbEngineTest

#pragma once
// Small helpers shared by the backup and restore tests: the files a test writes and reads back,
// and the temporary files a backup or restore must not leave behind.

#include "DbAdo.h"
#include "Gzip.h"
#include "SysInfoRows.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace BackupTest
{
// Stores a row the way an earlier release could on a local file: past the connection's checks.
inline bool StoreAsEarlier(const QString &file, const QString &sql)
{
    bool ok = false;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        raw.setDatabaseName(file);
        ok = raw.open() && QSqlQuery(raw).exec(sql);
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    return ok;
}

// A server set as a release before its guard of values laid it out: the guard's triggers
// dropped from every table, so that what an earlier release could store can be written.
inline bool DropServerGuard(DbAdo &db)
{
    return QSqlQuery(db.Database())
        .exec(QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT t.tgname, c.relname FROM pg_trigger t "
                             "JOIN pg_class c ON c.oid = t.tgrelid WHERE t.tgname IN ('spadesk_guard_i', 'spadesk_guard_u') "
                             "LOOP EXECUTE format('DROP TRIGGER %I ON %I', r.tgname, r.relname); END LOOP; END $$"));
}
// Stores a row the way an earlier release could on the server: without the guard.
inline bool StoreOnServerAsEarlier(DbAdo &db, const QString &sql)
{
    return DropServerGuard(db) && QSqlQuery(db.Database()).exec(sql);
}

// The open set backed up to file holding T1, then given T2, and its connection closed.
inline bool backupThenChange(const QString &file)
{
    return AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")) && DBBackupDatabase(file, QString(), *gDbAdo).isEmpty()
           && AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")) && (gDbAdo->CloseConnection(), true);
}

// The server's maintenance database as the connection settings' login, for what the tests look
// at beside the account set.
struct Admin {
    DbAdo db;
    Admin()
    {
        db.SetDbKind(DbAdo::KindServer);
        db.SetDataSource(DBSource);
        db.SetLoginUser(DBUser);
        db.SetPassword(DBPwd);
        db.SetDatabaseName(QStringLiteral("master"));
        db.OpenConnection();
    }
    bool Exec(const QString &sql) { return QSqlQuery(db.Database()).exec(sql); }
    QString Value(const QString &sql)
    {
        QSqlQuery r(db.Database());
        return r.exec(sql) && r.next() ? r.value(0).toString() : QStringLiteral("?");
    }
    // The login's own settings (ALTER ROLE ... SET).
    QString RoleConfig()
    {
        return Value(QStringLiteral("SELECT coalesce(array_to_string(rolconfig, ','), '') FROM pg_roles "
                                    "WHERE rolname = current_user"));
    }
    // The databases whose names start with name and an underscore (scratch copies).
    QString Scratch(const QString &name)
    {
        return Value(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE '%1\\_%'").arg(name));
    }
    // The databases whose names start with prefix, in name order.
    QStringList Databases(const QString &prefix)
    {
        QStringList r;
        QSqlQuery q(db.Database());
        q.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, length(?)) = ? ORDER BY 1"));
        q.addBindValue(prefix);
        q.addBindValue(prefix);
        if (q.exec())
            while (q.next())
                r << q.value(0).toString();
        return r;
    }
};

// True when the folder holds no temporary file of a backup or restore ("*.part").
inline bool noPartFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty();
}

// Writes data to a file of the fixture, replacing what it held.
inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// data gzip-compressed, as a packed backup is.
inline QByteArray gzipped(const QByteArray &data) { return Gzip::Member(data); }

// The text a backup file holds: uncompressed when it is compressed (as backups are written).
inline QByteArray readBackupText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    if (!Gzip::IsGzip(f.peek(2)))
        return f.readAll();
    Gzip::Reader text(f);
    return text.readAll();
}

// Every schema object of the database: tables, views, indexes, triggers and functions, so
// that a restore is seen to leave exactly the program's own.
inline QString schemaOf(DbAdo &db)
{
    const QString sql =
        db.DbKind() == DbAdo::KindServer
            ? QStringLiteral(
                  "SELECT string_agg(x, ',' ORDER BY x) FROM ("
                  "SELECT c.relkind::text || ':' || c.relname AS x FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                  "WHERE n.nspname = 'public' UNION ALL "
                  "SELECT 't:' || tgname FROM pg_trigger WHERE NOT tgisinternal UNION ALL "
                  "SELECT 'f:' || p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                  "WHERE n.nspname = 'public') s")
            : QStringLiteral("SELECT group_concat(x, ',') FROM (SELECT type || ':' || name AS x FROM sqlite_master "
                             "ORDER BY 1)");
    QSqlQuery q(db.Database());
    const QString schema = q.exec(sql) && q.next() ? q.value(0).toString() : QString();
    if (schema.isEmpty())
        qWarning("the schema could not be read: %s", qPrintable(q.lastError().text()));
    return schema;
}

// What every message of a refused restore must not hold: the engine's own words.
inline bool hasEngineText(const QString &message)
{
    static const QRegularExpression words(QStringLiteral("\\b[a-z]{4,}\\b"));
    return words.match(message).hasMatch();
}
}  // namespace BackupTest

#pragma once
// The installation's databases, built from one neutral SQL source for both engines.
//
// resources/db/databases.txt lists every database the installation ships: its file name
// in Data/, its password ("-" for none) and the source folders whose *.sql files make it,
// applied folder by folder, each folder's files in name order. A source file holds plain
// CREATE TABLE / ALTER TABLE ... ADD / CREATE INDEX / CREATE VIEW / DROP VIEW / INSERT statements separated by ";" with a
// few type words that the loader maps per engine:
//
//   word        SQLite                       PostgreSQL
//   INT         INTEGER                      integer
//   BIGINT      INTEGER                      bigint
//   DOUBLE      REAL                         double precision
//   TEXT(n)     TEXT COLLATE NOCASE          citext
//   MEMO        TEXT COLLATE NOCASE          citext
//   DATETIME    DATETIME                     timestamp(0)
//   BOOL        INTEGER (0/1)                smallint (0/1)
//   BLOB        BLOB                         bytea
//   COUNTER     INTEGER PRIMARY KEY          integer primary key, filled by a trigger
//
// A COUNTER column (always named ID) is given the largest ID plus one when a row is added
// without one, on both engines; every other key is numbered by the program. "DEFAULT NOW"
// gives a date-time column the current local time. Column names are quoted by the loader
// (folded to lower case for PostgreSQL), so words such as Left or Key are fine as names.
// A view is written in the local-file dialect and converted like every other SQL text.
//
// A local file is built under a temporary name and renamed over the target only when every
// file applied: a failure leaves nothing behind. On the server each database of the list
// becomes a template database named after its source hash, built once and copied with
// CREATE DATABASE ... TEMPLATE for every account set or test.

#include "SqlDialect.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;

namespace DbSchema
{
// One database of the installation, as databases.txt lists it.
struct DatabaseDef
{
    QString fileName;     // "tmpzq.sys"
    QString password;     // empty for none
    QStringList folders;  // source folders relative to the resources/db folder
    // The name without extension ("tmpzq"): the key of its server template.
    QString Key() const;
};

// The databases listed in <dbDir>/databases.txt; empty (and error set) when unreadable.
QList<DatabaseDef> ReadManifest(const QString &dbDir, QString *error = nullptr);
// The entry for a file name (letter case ignored); fileName empty when not listed.
DatabaseDef FindDatabase(const QString &dbDir, const QString &fileName, QString *error = nullptr);

// The *.sql files of a database in the order they are applied.
QStringList SourceFiles(const QString &dbDir, const DatabaseDef &def);
// A digest of everything that makes the database on the server: the source files, the
// dialect's server functions and the loader's own version.
QString SourceHash(const QString &dbDir, const DatabaseDef &def);

// Splits a source text into statements at ";" outside quotes; comments ("--" to the end of
// the line, "/* */") are dropped.
QStringList SplitStatements(const QString &text);
// The statement as it runs on the engine, plus statements that must follow it (the
// trigger of a COUNTER column on PostgreSQL). Empty with error set for a malformed text.
QStringList MapStatement(const QString &statement, SqlDialect::Engine engine, QString *error = nullptr);

// Creates the server functions every server database holds (the citext extension, the
// key-filling trigger function and the dialect's functions) on an open server connection.
bool ApplyServerFunctions(DbAdo &db, QString *error = nullptr);
// The names of those functions.
QStringList ServerFunctionNames();

// Applies the database's source files on an open connection, one transaction per file.
// False with error naming the file and statement that failed; that file leaves nothing.
bool Apply(DbAdo &db, const QString &dbDir, const DatabaseDef &def, QString *error = nullptr);

// Builds the local file <target> from its sources (a file already there is replaced only
// when the build succeeds) and sets its password. With reference, a copy as built (without
// the password) is written there too: the database the upgrade compares with
// (SchemaUpgrade::ReferencePath); a copy that cannot be written is left to the upgrade.
bool BuildLocalFile(const QString &dbDir, const DatabaseDef &def, const QString &target,
                    QString *error = nullptr, const QString &reference = QString());
// Whether the local database db is connected to holds exactly the objects (tables, indexes,
// views, triggers) that def's sources and the upgrade's record tables make, as they make
// them, and nothing else. What they make is learnt once a process for each source, by
// running the sources' schema statements on a database in memory. False with *error set
// when that fails.
bool IsAsBuilt(DbAdo &db, const QString &dbDir, const DatabaseDef &def, QString *error = nullptr);
// The tables (with the upgrade's record tables) and their columns that def's sources make, as
// they name them, in their order, and the names of their indexes, views and triggers by type
// ("index", "view", "trigger"); learnt as IsAsBuilt learns the catalogue, once a process for
// each source. No tables with *error set when that fails.
struct BuiltTable
{
    QString name;
    QStringList columns;
};
struct BuiltSchema
{
    QList<BuiltTable> tables;
    QHash<QString, QStringList> others;
};
BuiltSchema BuiltTables(const QString &dbDir, const DatabaseDef &def, QString *error = nullptr);

// Builds every database of the list into dataFolder; also copies the sources to
// dataFolder/db so that an installation can make its server templates, with the reference
// of each database beside them, so that the first upgrade need not build it.
bool BuildAll(const QString &dbDir, const QString &dataFolder, QString *error = nullptr);

// A server login (kind 1 of DbAdo).
struct ServerLogin
{
    QString host;
    int port = 0;  // 0: the driver's default
    QString user;
    QString password;
    QString DataSource() const;  // "host" or "host:port"
};

// The name of the server template of a database for its current sources.
QString ServerTemplateName(const QString &dbDir, const DatabaseDef &def);
// Makes sure the server holds the template database of def (built once per source hash,
// older templates of the same key are dropped) and returns its name; empty on failure.
QString EnsureServerTemplate(const ServerLogin &login, const QString &dbDir, const DatabaseDef &def,
                             QString *error = nullptr);
// Creates database name on the server as a copy of the template of def (made first when
// missing). The name must be a plain identifier; the server folds it to lower case.
bool CreateServerDatabase(const ServerLogin &login, const QString &dbDir, const DatabaseDef &def,
                          const QString &name, QString *error = nullptr);
// Drops a database of the server, ending its other sessions. True when it is gone.
bool DropServerDatabase(const ServerLogin &login, const QString &name, QString *error = nullptr);

// The same over a connection to the server's maintenance database that the caller opens once
// and keeps (each new session costs the server a process): for a program that makes and
// drops many databases in a row.
bool OpenServerAdmin(DbAdo &admin, const ServerLogin &login, QString *error = nullptr);
bool CreateServerDatabase(DbAdo &admin, const ServerLogin &login, const QString &dbDir, const DatabaseDef &def,
                          const QString &name, QString *error = nullptr);
bool DropServerDatabase(DbAdo &admin, const QString &name, QString *error = nullptr);
}

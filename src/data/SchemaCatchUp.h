#pragma once
// Brings a database made from older sources up to a schema source file: of the file's
// statements, those whose effect is missing are applied, each on its own, in file order:
//
//   CREATE TABLE t              when t does not exist
//   ALTER TABLE t ADD c ...     when t exists without column c
//   CREATE VIEW v               when v does not exist
//   INSERT INTO t (ID, ...)     when t has no row of that ID (GridList: of that GridType)
//
// Other statements (indexes, updates) are passed over: the file's own database gets them
// when it is built. A statement that fails is logged and the rest still run, so the set
// stays usable and the next opening tries again.

#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;

// A source to catch up from; columnsOnly: only its statements that add columns (its rows are
// the shipped ones of a new file).
struct SchemaCatchUpFile
{
    QString path;  // relative to the installation's db folder
    bool columnsOnly = false;
};

// Applies the missing parts of the schema source text. False (logged, error set to the
// first failure) when a statement could not be applied.
bool CatchUpSchemaText(DbAdo &db, const QString &text, QString *error = nullptr);
// The same for a source file; a missing or unreadable file is a failure.
bool CatchUpSchemaFile(DbAdo &db, const QString &path, QString *error = nullptr);

// The account-set sources an older set may lack, relative to the installation's db folder.
QStringList AccountCatchUpFiles();
// Applies them on an account set from the installation's Data/db folder.
bool CatchUpAccountSchema(DbAdo &db, QString *error = nullptr);

// The configuration sources an older configuration file may lack.
QList<SchemaCatchUpFile> ConfigCatchUpFiles();
// Applies them on the configuration database (the report window's definition columns, its
// navigator analyses and their grid layouts).
bool CatchUpConfigSchema(DbAdo &db, QString *error = nullptr);

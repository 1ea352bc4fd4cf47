#pragma once
// Brings a database made by an earlier version up to the version's sources (one database of
// databases.txt), on either engine, in one transaction:
//
//   tables the sources make that are missing are made, missing columns added (from CREATE
//   TABLE as from ALTER TABLE ... ADD), indexes made where missing, and every view of the
//   sources made again as the sources make it;
//   the sources' rows (what a database freshly built from them holds) are compared with the
//   database's rows of the same key: a row never shipped before is added, and with
//   MergeShipped a row still as an earlier version shipped it is set to this version's; of a
//   row the user changed, the fields the user changed stay and the fields this version
//   changed follow (a field both changed stays the user's, and the report says so).
//   A row the user deleted stays deleted.
//
// What was shipped is recorded in the database itself: Sys_Upgrade holds the source hash the
// database was last brought to (per database key), Sys_Shipped a hash of every shipped row
// by table and key. A database built from the sources records both (DbSchema::Apply), so
// freshly built databases need no upgrade and know their rows. What earlier releases shipped,
// with the values the field merge needs, is in <dbDir>/shipped-releases.txt
// (SchemaUpgradeHistory.h): the database's rows tell which release laid it out, and a row
// without a record counts as untouched when it is as that release (or an earlier one) shipped
// it. A row with a record is untouched only as recorded, and the record is the base of its
// field merge: a row the owner set to what some release shipped stays his. A record holding
// a value the release that wrote it (Sys_Upgrade's sources name it) never shipped for the row
// is the owner's value, and the row his. For commits before the releases,
// <dbDir>/shipped-before.txt lists the rows' hashes.
//
// A row's key: for the layout tables that the definitions import renumbers, their natural
// key; else the table's primary key where it is not its ID; else the table's first unique
// index; else its ID; else the whole row. Records and release rows an earlier version kept
// under a row's whole hash are found under its key. Rows of the installation's own state
// (SysInfo) are never taken for the user's. Its hash covers
// its non-empty values (NULL, '', 0 and false alike left out: earlier layouts stored '' or 0
// where later ones store NULL), without a surrogate ID, engine-neutral; records of earlier
// versions that hashed '' and 0 as values are still recognised.

#include "DbSchema.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <QString>
#include <QStringList>

class DbAdo;
class QSqlRecord;

namespace SchemaUpgrade
{
enum class Rows {
    AddNew,       // account sets: shipped rows are added, never changed
    MergeShipped, // configuration and template: unchanged shipped rows follow the version
};

struct Report {
    bool ok = false;
    bool changed = false; // something was written
    QString error;        // the failure that rolled everything back
    QStringList skipped;  // indexes and rows that could not be applied (the rest went in)
    QStringList kept;     // shipped rows the user changed, kept or put back, and why
    QStringList followed; // rows of the owner's the caller's part changed, and how
    int tablesMade = 0;
    int columnsAdded = 0;
    int viewsMade = 0;
    int rowsAdded = 0;
    int rowsUpdated = 0;
    bool stopped = false; // the caller's ready stopped it before it read or wrote the database
};

// The source hash the database was last built or upgraded to for the database key
// ("tmpzq"); empty when never recorded.
QString RecordedSource(DbAdo &db, const QString &key);
// True when the database was built or upgraded from exactly these sources.
bool IsCurrent(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def);

// Upgrades db to the sources of def (see above), all or nothing; afterwards the database
// records the sources' hash. Runs even when the database is current (then it only checks).
// The database the sources build, which the rows are compared with, is built once for these
// sources and kept at ReferencePath (other sources have another path; a kept file that is
// damaged or records other sources is built again).
// inside: the caller's own part of the upgrade, run in the same transaction after the rows are
// merged (db the database, ref the version's database it was compared with); it adds lines to
// kept as the report's, and to changed each row of the owner's it changed; false, with error set,
// undoes the whole upgrade.
// prior: what the database held before this upgrade wrote its records of shipped rows.
struct Prior {
    QHash<QString, QString> recorded; // table<0x1d>key -> the hash recorded as shipped to it
    int release = -1;                 // the release its rows tell laid it out; -1 when none
    // The records that hold the owner's value, not a shipped one (SchemaUpgradeHistory::
    // OwnersRecord): the row is the owner's even where it is as recorded.
    QSet<QString> owners;
};
using Inside = std::function<bool(DbAdo &db, DbAdo &ref, const Prior &prior, QStringList &kept,
                                  QStringList &changed, QString *error)>;
// ready: asked once the upgrade has readied what it takes from its own files (the version's
// database, the sources' statements in the engine's form), before it reads the database's
// tables and rows or writes anything; false stops it there (Report::stopped, error = why), as
// a backup still being made when the upgrade began may have to.
using Ready = std::function<bool(QString *why)>;
Report Upgrade(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def, Rows rows,
               const Inside &inside = {}, const Ready &ready = {});
// sourceHash: the sources' hash, when the caller has it (DbSchema::SourceHash).
QString ReferencePath(const QString &dbDir, const DbSchema::DatabaseDef &def, const QString &sourceHash = {});

// Where the installation's folder cannot keep the reference, an upgrade builds it in a folder
// of its own in the temporary folder ("spadesk-upgrade-XXXXXX", a TempWorkFolder, locked while
// it runs); the next opening removes what a killed one left there.
inline constexpr char kWorkPrefix[] = "spadesk-upgrade-";

// The statements (in the sources' dialect) of the two tables the records are kept in.
QStringList RecordTableStatements();
// Their names, in lower case.
QStringList RecordTableNames();

// The steps of an upgrade, in order; a fault hook set for tests is called as each begins
// (a process that ends there shows what a kill at that moment leaves).
enum class Step {
    Begin = 1,   // the transaction begins
    Schema,      // tables, columns, indexes and views
    Rows,        // the shipped rows and their records
    CallerPart,  // the caller's part
    Commit,      // the commit
    Done,        // committed
};
void SetStepHook(std::function<void(Step)> hook);

// Records the sources' hash and the hash of every row as shipped, on a database just built
// from def's sources.
bool RecordShipped(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def,
                   QString *error = nullptr);

// Records the rows of the tables, as they are now, as shipped: the definitions import of an
// installation's first start lays its layout rows out again, and an upgrade must take them for
// the version's, not for the user's. Nothing happens on a database that keeps no records.
bool RecordRowsShipped(DbAdo &db, const QStringList &tables, QString *error = nullptr);

// After the rows are merged: a form field the user changed (its ObjID and Code) that now
// shares its cell with another field of the form takes this version's cell, where this version
// ships the field; otherwise it stays where the user put it. One line per field says which.
QStringList MoveCrowdedFields(DbAdo &db, DbAdo &ref, const QList<QVariantList> &userFields);

// A shipped row: its table (lower case), key text and hash, and its non-empty values as
// "column=value" texts (sorted; what the hash covers).
struct ShippedRow {
    QString table;
    QString key;
    QString hash;
    QStringList fields;
};
// A row's non-empty values as "column=value" texts, its ID left out (as ShippedRow::fields).
QStringList FieldsOf(const QSqlRecord &r);
// The hash of a row's "column=value" texts (ShippedRow::fields).
QString HashOfFields(const QStringList &fields);
// Every row of every table of db (the two record tables left out), keyed and hashed.
QList<ShippedRow> RowsOf(DbAdo &db, QString *error = nullptr);
// The key columns (lower case) of a table; empty: the whole row is its key.
QStringList KeyColumns(DbAdo &db, const QString &table);
} // namespace SchemaUpgrade

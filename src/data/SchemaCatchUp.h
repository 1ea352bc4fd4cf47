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

// Applies the missing parts of the schema source text. False (logged, error set to the
// first failure) when a statement could not be applied.
bool CatchUpSchemaText(DbAdo &db, const QString &text, QString *error = nullptr);
// The same for a source file; a missing or unreadable file is a failure.
bool CatchUpSchemaFile(DbAdo &db, const QString &path, QString *error = nullptr);

// The version upgrades, from the installation's sources in Data/db (SchemaUpgrade): all or
// nothing each, what could not be applied logged.

// Brings an account set to the version's schema (views made again, tables, columns, keys and
// shipped rows added), whether or not it is recorded as current.
bool CatchUpAccountSchema(DbAdo &db, QString *error = nullptr);

enum class AccountUpgrade { Current, Upgraded, Failed, BackupFailed, Newer };
// The step of opening an account set: a set made or last opened by another version is
// backed up (to the backup folder of the settings, else Data/Backup) and then upgraded as
// CatchUpAccountSchema does. *notice gets the one line that tells the user (empty when the
// set was current, but for a server login that may not make the guard of values: what the
// administrator must grant, ServerValueGuard::MissingRights). A failed backup leaves the set as it was and gives BackupFailed, with
// the reason in *notice: the set must not be opened, the program would work on the old schema.
// A set that records a newer program than this one (ProgramVersion.h) gives Newer, the refusal
// in *notice: it must not be opened, and nothing of it was written. Openings of one set at
// once take turns (UpgradeTurn.h): one backs the set up and upgrades it, the others find it
// Current. A current set this program has not opened before records it. A failed upgrade is
// undone whole and gives Failed: the set is as it was ("保持原样" in *notice, with the full disk
// or the file that cannot be written named), and the opening changes nothing else of it.
AccountUpgrade UpgradeAccountSet(DbAdo &db, QString *notice = nullptr);
// The folder the backups before an upgrade go to: the backup folder of the settings, else
// "Backup" in the data folder (made when missing).
QString UpgradeBackupFolder();

// Start-up: the configuration database and the account-set template follow the version:
// missing tables and columns added, views made again, shipped rows the user never changed
// set to this version's, new ones added, the user's own changes kept. Nothing happens when
// the database is recorded as current. The configuration file is backed up first. A template
// that records a newer program is refused (ProgramVersion.h), nothing of it written, and
// *error says so.
bool UpgradeConfigSchema(DbAdo &db, QString *error = nullptr);
bool UpgradeAccountTemplate(QString *error = nullptr);

#pragma once
// Backup, restore and compacting of databases.
//
// A backup, on either engine, holds the rows of the database's tables and nothing else
// (BackupFile: the data of COPY blocks, read in one snapshot). A restore never runs anything
// of the file: it makes the database afresh from the program's own schema and loads the rows
// of the tables and columns it knows through statements of its own; the views, triggers,
// functions, roles or settings a file may carry are never read. The server backups of
// earlier versions (pg_dump files) and their local database copies restore the same way,
// as data. A file that is refused leaves nothing behind. A file lacking a table or a column of
// this version's set is taken only as a backup of the release its own record names, whose sets
// lacked exactly that (ShippedTables.h); any other is refused naming the first part missing.
// A file of a later version is refused before anything is replaced, naming what tells it: its
// record names a later program than this one (or one this program cannot judge), or it holds a
// table or a column that neither this version nor any earlier release had. Loaded, its set
// would lose those rows without a word while it still named the later program.
//
// Server (kind 1, PostgreSQL): the rows load into a new database the program's login makes
// (and so owns) from the server template of the program's schema, and only once everything loaded is it put in
// place of the target (ending the other sessions on the target after the user agreed), so
// a broken or refused backup file never costs the database it was meant to replace; that
// database is dropped on every other way out. Database names are checked with
// SqlCheckedName, folded to lower case as the server folds unquoted names, and quoted as
// identifiers.
//
// Local files (kind 0): the new file is built from the program's schema beside the target
// ("<file>.part"), filled, and renamed over it when complete. Compacting is VACUUM.
//
// Backups are written to a temporary file next to the target ("<file>.part", locked while
// it is written) and renamed over it when complete: a failed backup leaves no half-written
// file and keeps an older one. Temporary backup files of the folder that no running backup
// holds (left by a killed one, with their journal and lock files) are cleared by the next
// backup, at start (ClearBackupLeftovers) and at an opening of a set (ClearKilledLeftovers),
// and an earlier backup such a one kept aside gets its name back (BackupProof.h), as
// is the new file a killed restore of a local set left beside it (also by the next restore or
// backup of the set).

#include "DbSchema.h"
#include "mdlDbConn.h"

#include <QString>

#include <thread>

// The main window's backup (operation 0) and restore (any other operation) commands.
// Restore asks "恢复必须关掉当前窗口,是否继续恢复？" first; anything but Yes leaves the
// account set open and every window in place. Otherwise the account connection is closed,
// the active window unloaded and the dialog shown; after a successful restore the program
// ends (ProgramEndRequested). When the dialog comes back without a restore the account
// connection is opened again. True when the dialog reports the operation done.
bool ShowBackRestore(int operation, bool modal = true);

// Backs up database (the connection's own database; ignored for a local file) to file
// through the connection db. append true never overwrites an existing file (a backup
// file holds one backup). A value the restore would refuse (a whole number out of its range,
// a number that is NaN or infinite, a blob in a text column) refuses the backup, naming its
// table, row ID and column; a write the system refuses names its cause (disk full, file too
// large, no right). The file written is read back through the restore's own check before it
// takes the place of file: one its restore refuses is not kept (an earlier file stays), and
// the refusal names the value. Empty text on success, else the error text.
QString DBBackupDatabase(const QString &file, const QString &database, DbAdo &db, bool append = false);
// The backup kept before an upgrade, to file (never overwritten): on the server as
// DBBackupDatabase writes it; a local file's pages as they stand, gzip-compressed (its rows
// where the file is in WAL mode), restored as any backup is. Either is refused as
// DBBackupDatabase refuses a value its restore would refuse, so that the upgrade stops before
// it changes anything. Empty text on success.
QString DBBackupBeforeUpgrade(const QString &file, DbAdo &db);

// The same backup made on a thread of its own while the caller goes on (readying the upgrade
// from its own files): what needs the connection db is checked here, before the thread starts;
// the rows are read on a connection of the thread's own, in one snapshot. Wait gives what
// DBBackupBeforeUpgrade gives, once the backup has ended; the object waits for it before it goes.
class BackupBeforeUpgrade
{
  public:
    BackupBeforeUpgrade(const QString &file, DbAdo &db);
    ~BackupBeforeUpgrade();
    BackupBeforeUpgrade(const BackupBeforeUpgrade &) = delete;
    BackupBeforeUpgrade &operator=(const BackupBeforeUpgrade &) = delete;
    QString Wait();

  private:
    QString m_error;
    std::thread m_thread;
};

// Restores the backup file as database: on the server (DBType 1, logging in with DBSource,
// DBUser and DBPwd) the database name; for local files the target file path. dataFolder
// and fileNumber are kept for the callers' sake: a backup file holds one backup and the
// server chooses its own folders. With replace false an existing database is left alone
// ("数据库已经存在!"). When other sessions use the target the user is asked before they
// are ended; No gives "恢复已取消" and changes nothing. Empty text on success, else the
// error text.
QString DBRestoreDatabase(const QString &file, const QString &database, const QString &dataFolder = QString(),
                          int fileNumber = 1, bool replace = true);
// The same for a database of the installation other than an account set: defFile names it
// in databases.txt ("dbmng.sys").
QString DBRestoreDatabaseAs(const QString &file, const QString &database, const QString &defFile, bool replace);

// Clears what killed backups left in folder (temporary files no running backup holds, their
// journals and lock files), logging each file removed.
void ClearBackupLeftovers(const QString &folder);
// At an opening of the set db is connected to (its connection open, so that no restore of it
// runs): clears what a killed restore of a local set left beside it ("<set>.part", its journal
// and users file; one a process still has open stays) and what killed backups left in
// backupFolder (the backups before an upgrade), logging each file removed.
void ClearKilledLeftovers(DbAdo &db, const QString &backupFolder);

// Puts a server account set in order after a restore that was interrupted. A restore moves
// the old database aside ("<name>_old…"), renames the loaded one ("<name>_rst…") into its
// place and only then drops the old one: when the database is missing but its old copy is
// there, the old copy gets the name back; copies no longer needed are dropped (one still in
// use is left alone). Logs what it did. True when the database is there afterwards.
bool RecoverServerRestore(const QString &database);
// Drops the staging databases that killed restores of any account set left on the server db
// is connected to (those whose restore is not running); at start.
void ClearRestoreLeftovers(DbAdo &db);
// Whether the server db is connected to holds such copies of database.
bool HasRestoreLeftovers(DbAdo &db, const QString &database);

// Compacts the database of db (VACUUM of the local file, or of the server database) with
// db's connection closed, then opens db again, so that the account set the user works in
// stays open. Shows "已经成功压缩数据库了！" on success, else a warning with the reason. When
// the set cannot be opened again, db is released (empty) and the user is told that no set
// is open. True when compacted.
bool CompactDatabase(DbAdoPtr &db);

// The main window's compact command: asks "压缩数据库必须关闭当前帐套？单击是关闭"; anything
// but Yes leaves the account set open. Then unloads the active window and compacts gDbAdo.
bool CompactAccountSet();

// "<database><yyyyMMddHHmmss>.bak" in folder (the backup folder of the settings when
// empty): the database is the server database's name or the local file's name with its
// extension (MyData.sys20130105140709.bak), as the backup window proposes.
QString BackupFileName(const DbAdo &db, const QString &folder = QString());

// A server login from a data source ("host", "host:port" or "host,port" as the connection
// class reads it), a login name and a password.
DbSchema::ServerLogin ServerLoginOf(const QString &dataSource, const QString &user, const QString &password);

// The path of a PostgreSQL client program (pg_restore, psql): the PATH, then the
// installed server versions' bin folders, newest first. Empty when none is found.
QString PgToolPath(const QString &tool);

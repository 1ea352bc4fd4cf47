#pragma once
// Backup, restore and compacting of databases.
//
// Local files (kind 0): a backup is a consistent copy made by SQLite itself (VACUUM INTO),
// so it can be taken while the account set is open; it keeps the file's password. A
// restore checks the backup and puts a copy of it in place of the target file.
// Compacting is VACUUM.
//
// Server (kind 1, PostgreSQL): a backup is a pg_dump custom-format file. A restore first
// checks a private copy of the file without running any of it: its table of contents may
// name only what an account set holds (tables, their rows, keys, indexes, views, the key
// triggers) in the public schema, and the SQL those entries give may only make and load
// such objects; anything touching roles, other databases, server settings or sessions is
// refused and nothing is done. The functions and the extension an account set needs are
// the program's own, made afresh. The file then loads with pg_restore into a new database
// the program's login makes (and so owns), and only once everything loaded is it put in
// place of the target (ending the other sessions on the target after the user agreed), so
// a broken or refused backup file never costs the database it was meant to replace.
// Database names are checked with SqlCheckedName, folded to lower case as the server folds
// unquoted names, and quoted as identifiers.
//
// Backups are written to a temporary file next to the target ("<file>.part", locked while
// it is written) and renamed over it when complete: a failed backup leaves no half-written
// file and keeps an older one. Temporary backup files of the folder that no running backup
// holds (left by a killed one) are cleared by the next backup.

#include "DbSchema.h"
#include "mdlDbConn.h"

#include <QString>

// The main window's backup (operation 0) and restore (any other operation) commands.
// Restore asks "恢复必须关掉当前窗口,是否继续恢复？" first; anything but Yes leaves the
// account set open and every window in place. Otherwise the account connection is closed,
// the active window unloaded and the dialog shown; after a successful restore the program
// ends (ProgramEndRequested). When the dialog comes back without a restore the account
// connection is opened again. True when the dialog reports the operation done.
bool ShowBackRestore(int operation, bool modal = true);

// Backs up database (the connection's own database; ignored for a local file) to file
// through the connection db. append true never overwrites an existing file (a backup
// file holds one backup). Empty text on success, else the error text.
QString DBBackupDatabase(const QString &file, const QString &database, DbAdo &db, bool append = false);

// Restores the backup file as database: on the server (DBType 1, logging in with DBSource,
// DBUser and DBPwd) the database name; for local files the target file path. dataFolder
// and fileNumber are kept for the callers' sake: a backup file holds one backup and the
// server chooses its own folders. With replace false an existing database is left alone
// ("数据库已经存在!"). When other sessions use the target the user is asked before they
// are ended; No gives "恢复已取消" and changes nothing. Empty text on success, else the
// error text.
QString DBRestoreDatabase(const QString &file, const QString &database, const QString &dataFolder = QString(),
                          int fileNumber = 1, bool replace = true);

// Puts a server account set in order after a restore that was interrupted. A restore moves
// the old database aside ("<name>_old…"), renames the loaded one ("<name>_rst…") into its
// place and only then drops the old one: when the database is missing but its old copy is
// there, the old copy gets the name back; copies no longer needed are dropped (one still in
// use is left alone). Logs what it did. True when the database is there afterwards.
bool RecoverServerRestore(const QString &database);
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

// The path of a PostgreSQL client program (pg_dump, pg_restore, psql): the PATH, then the
// installed server versions' bin folders, newest first. Empty when none is found.
QString PgToolPath(const QString &tool);

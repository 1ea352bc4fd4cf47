#pragma once
// The database manager (table DBList of the account sets, on gDbMng) and the entry through
// which the user gets to an account set.
//
// The manager database is the local file "dbmng.sys" (a working copy in the work folder's
// "Data" subfolder, made from the installed one) or, on the server, the project database
// named by DBProj ("spadesk_dbmng" when RunInfo is 1). A missing project database is created from
// the backup file "dbmng.mdf" of the data folder when there is one, otherwise from the
// shipped schema (a server template database copied with CREATE DATABASE ... TEMPLATE).
//
// The windows shown here (server login, name input, account-set window, the main window's
// OpenFile) come through DbShellHooks. Where the program ends, ProgramEndRequested is
// thrown after the message.

#include "mdlDbConn.h"

#include <QDateTime>
#include <QString>
#include <functional>

// mode -1 always shows the account-set window; any other value opens a single-user
// installation's work account set directly. The result of the main window's OpenFile, or
// false when no account set was opened.
bool ShowWzdFile(int mode);

// Opens gDbMng on the server. ask false: with the stored DBSource, DBUser and DBPwd; ask
// true: with what the user types into the server login dialog (then copied into DBSource,
// DBUser and DBPwd for this run, and the connection goes to the server's maintenance
// database "master"). True when gDbMng is open.
bool ConnectDBMng(bool ask);

// The working copy of "dbmng.sys": <work folder>/Data/dbmng.sys.
QString GetDbMngWorkPath();

// The local account set a single-user installation opens at start without asking:
// <work folder>/<program>Data.sys.
QString DefaultAccountSetPath();
// Lists the default local account set in the manager (as "默认帐套", the default row when no
// other row is) when its file exists and no row names it yet, so that the account-set
// window offers the set the user has been working in. True when a row was added.
bool ListDefaultAccountSet(DbAdo &mng);

// Makes a new, empty account set from the template: on the server (DBType 1) the database
// name (from "tmpzq.mdf" of the data folder when present, else from the template
// database), for local files the path of the new file (a copy of "tmpzq.sys"). An existing
// database or file is never touched ("数据库已经存在!"). A local file is built under the
// temporary name "<file>.part" and initialise (when given) runs on it (returning the reason
// of a failure, "" on success) before it is renamed into place, so that a creation cut short
// never leaves a half-made set under its name. False with *error set on failure.
bool CreateAccountSet(const QString &name, QString *error = nullptr,
                      const std::function<QString(const QString &)> &initialise = {});
// Removes what creations of local account sets cut short left in folder (temporary
// "*.sys.part" files and their journals). The number of files removed.
int RemoveCreationLeftovers(const QString &folder);

enum class DbListAdd { Added, Exists, Failed };
// Lists an account set in DBList of the manager database mng. Exists when the name is
// listed already, also when another workstation listed it a moment before (the table's
// unique key refuses the second row); Failed (logged, *error set) otherwise.
DbListAdd AddDbListRow(DbAdo &mng, const QString &dbName, const QString &chineseName, const QString &source,
                       const QDateTime &created, QString *error = nullptr);

#pragma once
// What backing up and restoring (mdlBackRestore.cpp, mdlBackRestoreLoaded.cpp, the restore on
// the server in mdlBackRestoreServer.cpp, the lock of restores and the clearing of killed
// ones' leftovers in RestoreLeftovers.cpp) shares with compacting a set (mdlCompact.cpp);
// nothing else includes it.

#include "BackupFile.h"
#include "DbSchema.h"
#include "TempWorkFolder.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class DbAdo;

namespace BackRestore
{
// The owner the log names for both.
QString owner();
// A query on the connection's own driver, past the dialect layer (statements such as VACUUM
// and CREATE DATABASE are no part of the system's SQL). Empty text on success, else the
// engine's (for the log); firstRow receives the first row's values.
QString rawExec(DbAdo &db, const QString &sql, const QVariantList &params = {}, QVariantList *firstRow = nullptr);

// The definition file of an account set.
inline constexpr char kAccountDef[] = "tmpzq.sys";
// Why rows loaded from file do not make a database of def, or make a later version's
// ("" when they make one this version restores); mdlBackRestoreLoaded.cpp.
QString loadedProblem(const BackupFile::Loaded &loaded, const QString &dbDir, const DbSchema::DatabaseDef &def,
                      const QString &file);

// Logs the engine's text of a failure and gives the user's words for it.
QString logged(const QString &proc, const QString &where, const QString &raw, const QString &words);
// The owner's code a restore loaded (views, triggers, functions): made again in target once
// the user agreed, else named in *leftOut. Empty on success, else why the restore cannot go on.
QString ownersCode(DbAdo &target, const BackupFile::Loaded &loaded, QStringList *leftOut);
// Tells the user which of the owner's code a restore that is done left out, and why.
void tellLeftOut(const QStringList &leftOut, bool proven);
// The database definition of defFile in the installation's sources (dbDir their folder).
bool restoredDef(const QString &defFile, QString *dbDir, DbSchema::DatabaseDef *def, QString *error);

// The name of an existing database as the server spells it; empty when there is none
// (mdlBackRestoreServer.cpp).
QString serverDatabaseName(DbAdo &db, const QString &name);
// Restores file as the server's database (defFile its definition; replace: in the place of
// an existing one). Empty text on success, else the user's words.
QString serverRestore(const QString &file, const QString &database, const QString &defFile, bool replace);

// Takes the lock of restores of name on admin (the maintenance database of the server); false
// while another restore of it runs, or another workstation clears what a killed one left.
bool tryRestoreLock(DbAdo &admin, const QString &name);

// Whose turn it is to clear what a killed restore of a set left (its scratch databases).
enum class ClearTurn {
    Mine,           // this one holds the lock of restores of the set
    ClearedByOther, // another workstation cleared them while this one waited
    Running,        // their restore still runs (or they are in use): left alone
};
// Takes the lock of restores of name to clear what a killed restore left in dbs: at once when
// it is free; while another workstation drops them, once it is done (ClearedByOther when they
// are gone); not while one of dbs is in use (Running).
ClearTurn turnToClear(DbAdo &admin, const QString &name, const QStringList &dbs);
// Logs a killed restore's database that another workstation cleared while this one waited.
void logClearedByOther(const QString &proc, const QString &db);

// Removes the folders of this user's killed restores and upgrades in the temporary folder
// (TempWorkFolder): those whose lock no live process holds, and the empty ones earlier
// versions' upgrades left. Every removal is logged.
void clearKilledWorkFolders();

// A restore's own folder in the temporary folder ("spadesk-restore-XXXXXX"), where it unpacks
// a backup's image or text, locked while the restore runs and removed when it ends. Making
// one first removes what this user's killed restores and upgrades left there.
class WorkFolder : public TempWorkFolder
{
public:
    WorkFolder();
};
} // namespace BackRestore

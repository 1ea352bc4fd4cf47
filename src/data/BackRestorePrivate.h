#pragma once
// What backing up and restoring (mdlBackRestore.cpp, mdlBackRestoreLoaded.cpp) shares with
// compacting a set (mdlCompact.cpp); nothing else includes it.

#include "BackupFile.h"
#include "DbSchema.h"

#include <QString>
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
} // namespace BackRestore

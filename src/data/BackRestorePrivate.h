#pragma once
// What backing up and restoring (mdlBackRestore.cpp) shares with compacting a set
// (mdlCompact.cpp); nothing else includes it.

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
} // namespace BackRestore

#pragma once
// What the operators' passwords (PasswordHash.cpp) and the members' PINs
// (PasswordHashPins.cpp) share; nothing outside those files includes this.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <optional>

class DbAdo;

namespace PasswordHashPrivate
{
// Whether libsodium is ready (initialised once).
bool SodiumReady();
// Whether clear (exact bytes) matches an Argon2id hash in libsodium's string form.
bool VerifyArgon2(const QString &stored, const QByteArray &clear);
// The rows a query (with its values bound) reads as (ID, stored secret) whose secret isHash
// does not accept, read whole before any is written back; nothing when the query fails.
std::optional<QList<QPair<int, QString>>> UnhashedRows(DbAdo &db, const QString &sql, const QVariantList &params,
                                                       bool (*isHash)(const QString &));
}  // namespace PasswordHashPrivate

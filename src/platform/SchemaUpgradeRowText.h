#pragma once
// A row of a shipped table as the upgrade compares it: its values as text the same on both
// engines, its hash and its key.

#include <QString>
#include <QStringList>

class QSqlRecord;
class QVariant;

namespace SchemaUpgradeRowText
{
// A value as text the same on both engines; null for an empty value.
QString norm(const QVariant &v);
// True for a value that says "nothing": NULL, an empty text, a zero or false.
bool isEmptyValue(const QVariant &v, const QString &text);
// A row's values as "column=value" texts (lower-case names, sorted; the ID left out unless it
// is the key), empty values left out where normalised.
QStringList partsOf(const QSqlRecord &r, bool withId, bool normalised = true);
QString digestOf(const QStringList &parts);
// The exact hash (NULLs left out) or the normalised one ("n:", every empty value left out).
QString hashOf(const QSqlRecord &r, bool withId, bool normalised = true);
// A row's key; a table without key columns keys its rows by their exact hash.
QString keyOf(const QSqlRecord &r, const QStringList &keys, bool withId);
} // namespace SchemaUpgradeRowText

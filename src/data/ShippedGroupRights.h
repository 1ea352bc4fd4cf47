#pragma once
// The shipped operators' group "收银员" and its rights rows carry the key 90001. An account set
// or template made before the group gets the group under its own next key (operators are
// matched by name), while the rows of its rights keep 90001: they are handed to the group as
// part of the upgrade that adds them, in its transaction, so that no set is ever left with the
// group and its rights apart. The group is the one of that key whatever the owner renamed it
// (where no group holds the key, the one of its name); a group of the owner's own, even one
// copied from it, is never taken for it: its operators keep the template's rights of a right
// that came later, as every operator outside the shipped group does.

#include "SchemaUpgrade.h"

#include <QString>
#include <QStringList>

class DbAdo;

namespace ShippedGroupRights
{
// The key the shipped group and its rights rows carry.
inline constexpr int kShippedKey = 90001;

// Hands the rights rows of the shipped key to the group, where no operator holds that key:
// a right the group has a row of its own for keeps that row. With ref (the version's database)
// a row of the group that is still as the set was shipped it takes this version's rights, and
// changed names it; a row the owner changed stays and kept names it. What the set was shipped
// is what its records held before the upgrade (prior; a record of the owner's value, Prior::
// owners, makes the row and its operators' copies the owner's); for a row without a record, what the
// release its rows tell shipped (dbDir's history of the template's rows; any release where
// they tell none). So does each row of an operator in the group that is still the copy the
// group's shipped row gave him (never allowing more than it did); a row the owner changed for
// him stays and kept names him. Runs within the caller's transaction; false with error set on
// a failure.
bool HandOver(DbAdo &db, DbAdo *ref, const QString &dbDir, const SchemaUpgrade::Prior *prior, QStringList &kept,
              QStringList &changed, QString *error);

// True when rights rows of the shipped key lie there with no operator of that key while the
// group is there: an earlier run left the group without its rights.
bool NeedsHandOver(DbAdo &db);
} // namespace ShippedGroupRights

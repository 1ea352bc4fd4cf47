#include "ShippedGroupRights.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "SchemaUpgrade.h"
#include "SchemaUpgradeHistory.h"

namespace
{
const char kGroupName[] = "收银员";

struct Group {
    int key = 0; // 0 when there is none
    QString name;
};

// The shipped group at the top of the operators: the one of the shipped key whatever the owner
// named it; in a set made before the group, which got it under a key of its own, the one of
// the name it was given. A group of the owner's own is never taken for it.
Group findGroup(DbAdo &db)
{
    for (const auto &[where, value] :
         {std::pair{"ID=?", QVariant(ShippedGroupRights::kShippedKey)}, std::pair{"Name=?", QVariant(QString::fromUtf8(kGroupName))}}) {
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select ID, Name From Sys_Users Where %1 And ParentID=0 And IsGroup=1").arg(QLatin1String(where)),
            {value});
        if (rs && !rs->Eof())
            return {rs->Value(0).toInt(), rs->Value(1).toString().trimmed()};
    }
    return {};
}

bool keyTaken(DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From Sys_Users Where ID=?"),
                                             {ShippedGroupRights::kShippedKey});
    return !rs || !rs->Eof();
}

bool failed(DbAdo &db, QString *error)
{
    if (error)
        *error = QStringLiteral("收银员的权限：") + db.LastError();
    return false;
}

// True when perm is the row of the right role as the set was shipped it for the group: as the
// set's records held it before the upgrade; without a record of the row, as the release its
// rows tell (any release where they tell none) shipped it. A row that only looks like what
// some other release shipped is the owner's.
bool shippedToGroup(const SchemaUpgradeHistory::History &history, const SchemaUpgrade::Prior *prior,
                    const QString &role, const QString &perm)
{
    const int shipped = ShippedGroupRights::kShippedKey;
    // The row as the shipped key held it, hashed as the records hash it.
    QStringList fields{QStringLiteral("roleid=") + role, QStringLiteral("userid=") + QString::number(shipped)};
    if (!perm.isEmpty())
        fields << QStringLiteral("permstring=") + perm;
    fields.sort();
    const QString key = QString::number(shipped) + QChar(0x1f) + role;
    const QString hash = SchemaUpgradeHistory::Short(SchemaUpgrade::HashOfFields(fields));
    if (prior) {
        // The records' place of a row: its table and key.
        const QString slot = QStringLiteral("sys_permission") + QChar(0x1d) + key;
        // A record of the owner's value says nothing of what was shipped: the row, and every
        // copy of it, is the owner's.
        if (prior->owners.contains(slot))
            return false;
        const auto recorded = prior->recorded.constFind(slot);
        if (recorded != prior->recorded.constEnd())
            return SchemaUpgradeHistory::Short(recorded.value()) == hash;
    }
    return SchemaUpgradeHistory::Shipped(history, QStringLiteral("sys_permission"), key, hash,
                                         prior ? prior->release : -1);
}

// This version's rights for an operator's row: an operation is allowed only where both allow
// it, so that following the group never gives an operator what he did not hold.
QString narrowed(const QString &mine, const QString &now)
{
    QString out = now;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out.at(i) == QLatin1Char('A') && (i >= mine.size() || mine.at(i) != QLatin1Char('A')))
            out[i] = i < mine.size() ? mine.at(i) : QLatin1Char('X');
    return out;
}

// The rows of the operators in the group: a row still as an earlier release shipped it to the
// group (the copy the group's rows gave him when he was added) takes this version's rights
// for the group, never wider than it was; a row the owner changed for him stays.
bool followOperators(DbAdo &db, const SchemaUpgradeHistory::History &history, const SchemaUpgrade::Prior *prior,
                     const Group &group, const QString &role, const QString &now, QStringList &kept, QStringList &changed,
                     QString *error)
{
    RecordsetPtr rows = db.OpenRecordsetParams(
        QStringLiteral("Select P.ID, P.PermString, U.Name, U.ID From Sys_Permission AS P "
                       "INNER JOIN Sys_Users AS U ON U.ID = P.UserID "
                       "Where U.ParentID=? And U.IsGroup=0 And P.RoleID=? Order By P.ID"),
        {group.key, role.toInt()});
    if (!rows)
        return failed(db, error);
    QList<QVariantList> updates;
    for (; !rows->Eof(); rows->MoveNext()) {
        const QString mine = rows->Value(1).toString();
        if (mine == now)
            continue;
        if (!shippedToGroup(history, prior, role, mine)) {
            kept << QStringLiteral("sys_permission %1 %2: the rights the owner gave %3 of %4 kept")
                        .arg(rows->Value(3).toInt())
                        .arg(role, rows->Value(2).toString().trimmed(), group.name);
            continue;
        }
        const QString to = narrowed(mine, now);
        if (to != mine) {
            updates.append({to, rows->Value(0), mine});
            changed << QStringLiteral("sys_permission %1 %2: %3 of %4 follows the group, %5 (was %6)")
                           .arg(rows->Value(3).toInt())
                           .arg(role, rows->Value(2).toString().trimmed(), group.name, to, mine);
        }
    }
    rows.reset();
    for (const QVariantList &u : std::as_const(updates))
        if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Permission Set PermString=? Where ID=? And PermString=?"), u))
            return failed(db, error);
    return true;
}

// An operator of the group added before a right came has no row of it: he held its
// template, never a right changed for him, and takes the group's row as it now stands
// (never wider than the template was).
bool addMissing(DbAdo &db, const Group &group, const QString &role, const QString &groupRow, QStringList &changed,
                QString *error)
{
    RecordsetPtr missing = db.OpenRecordsetParams(
        QStringLiteral("Select U.ID, U.Name, R.PermString From Sys_Users AS U, Sys_Roles AS R "
                       "Where U.ParentID=? And U.IsGroup=0 And R.ID=? And Not Exists "
                       "(Select 1 From Sys_Permission AS P Where P.UserID=U.ID And P.RoleID=R.ID) Order By U.ID"),
        {group.key, role.toInt()});
    if (!missing)
        return failed(db, error);
    QList<QVariantList> inserts;
    for (; !missing->Eof(); missing->MoveNext()) {
        const QString held = missing->Value(2).toString();
        const QString to = narrowed(held, groupRow);
        if (to == held)
            continue;
        inserts.append({missing->Value(0), role.toInt(), to});
        changed << QStringLiteral("sys_permission %1 %2: %3 of %4 follows the group, %5 (held %6)")
                       .arg(missing->Value(0).toInt())
                       .arg(role, missing->Value(1).toString().trimmed(), group.name, to, held);
    }
    missing.reset();
    for (const QVariantList &i : std::as_const(inserts))
        if (!db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"), i))
            return failed(db, error);
    return true;
}

// The group's rights rows that are as an earlier release shipped them take this version's,
// and so do its operators' rows that are.
bool follow(DbAdo &db, DbAdo &ref, const QString &dbDir, const SchemaUpgrade::Prior *prior, const Group &group,
            QStringList &kept, QStringList &changed, QString *error)
{
    const int shipped = ShippedGroupRights::kShippedKey;
    RecordsetPtr rows = ref.OpenRecordsetParams(
        QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=? Order By RoleID"), {shipped});
    if (!rows)
        return true;
    const SchemaUpgradeHistory::History history = SchemaUpgradeHistory::Load(dbDir, QStringLiteral("tmpzq"));
    for (; !rows->Eof(); rows->MoveNext()) {
        const QString role = QString::number(rows->Value(0).toLongLong());
        const QString now = rows->Value(1).toString();
        if (!followOperators(db, history, prior, group, role, now, kept, changed, error))
            return false;
        RecordsetPtr own = db.OpenRecordsetParams(
            QStringLiteral("Select PermString From Sys_Permission Where UserID=? And RoleID=?"), {group.key, role.toInt()});
        if (!own)
            return failed(db, error);
        if (own->Eof())
            continue; // the owner left the right to its template
        const QString mine = own->Value(0).toString();
        own.reset();
        if (mine != now && !shippedToGroup(history, prior, role, mine)) {
            kept << QStringLiteral("sys_permission %1 %2: the rights the owner gave the group %3 kept")
                        .arg(group.key)
                        .arg(role, group.name);
            if (!addMissing(db, group, role, mine, changed, error))
                return false;
            continue;
        }
        if (mine != now) {
            if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                                     {now, group.key, role.toInt()}))
                return failed(db, error);
            changed << QStringLiteral("sys_permission %1 %2: the group %3 takes this version's rights, %4 (was %5)")
                           .arg(group.key)
                           .arg(role, group.name, now, mine);
        }
        if (!addMissing(db, group, role, now, changed, error))
            return false;
    }
    return true;
}
} // namespace

bool ShippedGroupRights::HandOver(DbAdo &db, DbAdo *ref, const QString &dbDir, const SchemaUpgrade::Prior *prior,
                                  QStringList &kept, QStringList &changed, QString *error)
{
    if (!db.TableExists(QStringLiteral("Sys_Permission")) || !db.TableExists(QStringLiteral("Sys_Users")))
        return true;
    const Group found = findGroup(db);
    const int group = found.key;
    if (group == 0)
        return true; // the owner removed the group
    if (group != kShippedKey) {
        if (keyTaken(db))
            return true; // the key is another operator's: the rows are his

        // A right the group has a row of its own for keeps it; the rest come from the shipped key.
        if (!db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Permission Where UserID=? And RoleID In "
                                                "(Select RoleID From Sys_Permission Where UserID=?)"),
                                 {kShippedKey, group}) ||
            !db.ExecuteSqlParams(QStringLiteral("Update Sys_Permission Set UserID=? Where UserID=?"),
                                 {group, kShippedKey}))
            return failed(db, error);
    }
    return !ref || follow(db, *ref, dbDir, prior, found, kept, changed, error);
}

bool ShippedGroupRights::NeedsHandOver(DbAdo &db)
{
    if (!db.TableExists(QStringLiteral("Sys_Permission")) || !db.TableExists(QStringLiteral("Sys_Users")) ||
        keyTaken(db) || findGroup(db).key == 0)
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From Sys_Permission Where UserID=?"),
                                             {kShippedKey});
    return rs && !rs->Eof() && rs->Value(0).toInt() > 0;
}

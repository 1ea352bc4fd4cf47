#include "ShippedGroupRights.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "SchemaUpgrade.h"
#include "SchemaUpgradeHistory.h"

namespace
{
const char kGroupName[] = "收银员";

// The key of the group named so at the top of the operators; 0 when there is none.
int groupKey(DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID From Sys_Users Where Name=? And ParentID=0 And IsGroup=1"),
        {QString::fromUtf8(kGroupName)});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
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

// The group's rights rows that are as an earlier release shipped them take this version's.
bool follow(DbAdo &db, DbAdo &ref, const QString &dbDir, int group, QStringList &kept, QString *error)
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
        RecordsetPtr own = db.OpenRecordsetParams(
            QStringLiteral("Select PermString From Sys_Permission Where UserID=? And RoleID=?"), {group, role.toInt()});
        if (!own)
            return failed(db, error);
        if (own->Eof())
            continue; // the owner left the right to its template
        const QString mine = own->Value(0).toString();
        if (mine == now)
            continue;
        // The row as the shipped key held it, hashed as the records hash it.
        QStringList fields{QStringLiteral("roleid=") + role, QStringLiteral("userid=") + QString::number(shipped)};
        if (!mine.isEmpty())
            fields << QStringLiteral("permstring=") + mine;
        fields.sort();
        const QString key = QString::number(shipped) + QChar(0x1f) + role;
        if (!SchemaUpgradeHistory::Shipped(history, QStringLiteral("sys_permission"), key,
                                           SchemaUpgradeHistory::Short(SchemaUpgrade::HashOfFields(fields)), -1)) {
            kept << QStringLiteral("sys_permission %1 %2: the rights the owner gave the group %3 kept")
                        .arg(group)
                        .arg(role, QString::fromUtf8(kGroupName));
            continue;
        }
        if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                                 {now, group, role.toInt()}))
            return failed(db, error);
    }
    return true;
}
} // namespace

bool ShippedGroupRights::HandOver(DbAdo &db, DbAdo *ref, const QString &dbDir, QStringList &kept, QString *error)
{
    if (!db.TableExists(QStringLiteral("Sys_Permission")) || !db.TableExists(QStringLiteral("Sys_Users")))
        return true;
    const int group = groupKey(db);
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
    return !ref || follow(db, *ref, dbDir, group, kept, error);
}

bool ShippedGroupRights::NeedsHandOver(DbAdo &db)
{
    if (!db.TableExists(QStringLiteral("Sys_Permission")) || !db.TableExists(QStringLiteral("Sys_Users")) ||
        keyTaken(db) || groupKey(db) == 0)
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From Sys_Permission Where UserID=?"),
                                             {kShippedKey});
    return rs && !rs->Eof() && rs->Value(0).toInt() > 0;
}

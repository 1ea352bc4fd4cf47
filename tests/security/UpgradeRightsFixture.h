#pragma once
// Account databases laid out by the releases owners took over, and what a cashier added to the
// shipped group 收银员 may do there.

#include "SchemaUpgrade.h"
#include "../data/ReleaseLayout.h"
#include "RightsFixture.h"
#include "SchemaCatchUp.h"
#include "mdlRights.h"
#include "mdlUsers.h"

#include <QtTest>

namespace UpgradeRights
{
using namespace DbAccessTest;
using namespace RightsFixture;

inline const char kGroupOf[] = "Select ID From Sys_Users Where Name='收银员' And ParentID=0 And IsGroup=1";

// The releases whose installations owners took over.
inline const char *const kReleases[] = {"ff27048", "e663386", "58624e0"};

using ReleaseLayout::releaseIndex;

// Opens the installation's account-set template.
inline bool openTemplate(DbAdo &tmpl, const QString &dataFolder)
{
    tmpl.SetDataSource(dataFolder + "/tmpzq.sys");
    tmpl.SetPassword(QString::fromLatin1(kAccountFilePassword));
    return tmpl.OpenConnection();
}

// Lays the account database's rows out as the release shipped them.
inline void layOutRows(DbAdo &db, const QString &sources, const char *commit)
{
    const SchemaUpgradeHistory::History h = SchemaUpgradeHistory::Load(sources, QStringLiteral("tmpzq"));
    const int release = releaseIndex(h, commit);
    QVERIFY2(release >= 0, commit);
    QString error;
    QVERIFY(db.BeginTrans());
    QVERIFY2(ReleaseLayout::layOutAs(db, h, release, &error) >= 0, qPrintable(error));
    QVERIFY(db.CommitTrans());
}

// Lays the account database out as the release shipped it, without the records of later
// versions (those releases kept none of the group's rows).
inline void layOut(DbAdo &db, const QString &sources, const char *commit)
{
    layOutRows(db, sources, commit);
    QVERIFY(db.ExecuteSql("Drop Table Sys_Shipped") && db.ExecuteSql("Drop Table Sys_Upgrade"));
    QCOMPARE(ColumnTexts(db, kGroupOf), QStringList());
}

// An operator added to the group has its rights: the front desk, but neither the discounts,
// voiding a settlement nor deleting an open bill.
inline void cashierHasTheShippedRights(DbAdo &db, const QString &name)
{
    const QStringList group = ColumnTexts(db, kGroupOf);
    QCOMPARE(group.size(), 1);
    QCOMPARE(ColumnTexts(db, "Select Count(*) From Sys_Permission Where UserID=90001"), QStringList("0"));
    gSoftID = 27;
    QVERIFY(LoginShippedCashier(db, name) > 2);
    for (int right : {1162, 1164, 1166, 1171, 1172, 1183, 1077})
        QVERIFY2(!IsPermDenied(right, 1), qPrintable(QString::number(right)));
    QVERIFY(!IsPermDenied(1164, 2)); // adding consumption
    QVERIFY(IsPermDenied(1164, 3));  // the line discount
    QVERIFY(IsPermDenied(1166, 3));  // the settlement's discount
    QVERIFY(IsPermDenied(1166, 4));  // voiding a settlement
    QVERIFY(!IsPermDenied(1162, 3)); // the opening's guest data
    QVERIFY(IsPermDenied(1162, 4));  // deleting an open bill
    QVERIFY(IsPermDenied(1355, 3));  // the member grades' discounts
    QVERIFY(IsPermDenied(1253, 1));  // deleting a settled bill
    QVERIFY(HasOwnPermRow(1253, &db));
    for (int right : {1073, 1249, 1174, 1186})
        QVERIFY2(IsPermDenied(right, 1), qPrintable(QString::number(right)));
}
// The record of the group's row of the right shipped with these rights.
inline QString shippedHash(int role, const QString &perm)
{
    QStringList fields{QStringLiteral("permstring=") + perm, QStringLiteral("roleid=%1").arg(role),
                       QStringLiteral("userid=90001")};
    fields.sort();
    return SchemaUpgrade::HashOfFields(fields);
}
inline QString shippedKey(int role)
{
    return QStringLiteral("90001") + QChar(0x1f) + QString::number(role);
}

// Records the group's row of the right as shipped with these rights, as a set of the release
// that shipped them records it.
inline bool recordShipped(DbAdo &db, int role, const QString &perm)
{
    return db.ExecuteSqlParams("Delete From Sys_Shipped Where TableName='sys_permission' And RowKey=?",
                               {shippedKey(role)}) &&
           db.ExecuteSqlParams("Insert Into Sys_Shipped (TableName, RowKey, RowHash) Values ('sys_permission', ?, ?)",
                               {shippedKey(role), shippedHash(role, perm)});
}

// What the set records as shipped for the group's row of the right.
inline QString recordedHash(DbAdo &db, int role)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select RowHash From Sys_Shipped Where TableName='sys_permission' And RowKey=?"), {shippedKey(role)});
    return rs && !rs->Eof() ? rs->Value(0).toString() : QString();
}

// A set laid out by the first release, then upgraded by the second built from a source archive
// (ReleaseLayout::upgradedByArchiveBuild).
inline void upgradedByArchiveBuild(DbAdo &db, const QString &sources, const char *first, const char *second)
{
    layOutRows(db, sources, first);
    ReleaseLayout::upgradedByArchiveBuild(db, sources, QStringLiteral("tmpzq"), second);
}

// The operators of an account set whose group 收银员 held 宾客开单 (right row 101) whole, as an
// earlier release shipped it.
struct EarlierCashiers {
    int asAdded = 0; // added under the group: his rows are the group's copy
    int owners = 0;  // the owner changed his 宾客开单 afterwards
};

// Gives the current set the group's 宾客开单 as an earlier release shipped it (recorded so, unless
// the owner set the row so on a set of this version), adds the two cashiers under it and has
// this version upgrade the set (keeping the record of the sources it has, with keepSources).
inline EarlierCashiers upgradeWithEarlierCashiers(DbAdo &db, bool shipped = true, bool keepSources = false)
{
    EarlierCashiers c;
    const QStringList group = ColumnTexts(db, kGroupOf);
    if (group.size() != 1)
        return c;
    const int key = group.first().toInt();
    db.ExecuteSqlParams("Update Sys_Permission Set PermString='AAAAAAAXAX' Where UserID=? And RoleID=101", {key});
    if (shipped && !recordShipped(db, 101, QStringLiteral("AAAAAAAXAX")))
        return c;
    for (int *id : {&c.asAdded, &c.owners}) {
        *id = AddUser(db, key, id == &c.asAdded ? QStringLiteral("收银丙") : QStringLiteral("收银丁"), QString(),
                      QString());
        if (*id <= 0 || !CopyGroupPermissions(db, key, *id))
            return {};
    }
    if (!db.ExecuteSqlParams("Update Sys_Permission Set PermString='AAAAAAXXAX' Where UserID=? And RoleID=101",
                             {c.owners}) ||
        (!keepSources && !db.ExecuteSql("Delete From Sys_Upgrade")) || UpgradeAccountSet(db) != AccountUpgrade::Upgraded)
        return {};
    return c;
}
} // namespace UpgradeRights

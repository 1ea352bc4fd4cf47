#pragma once
// A small function tree with nested folders and templates, and helpers to put rights rows
// into the open account set of a TestDb.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "mdlDbConn.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "mdlUsers.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTest>

namespace RightsFixture
{
// Replaces the shipped tree by:
//   root 1 (listed in RoleStrIndex)      root 2 (not listed)
//   ├─ 100 fn 501 "AAXXSSSSSS"           └─ 200 fn 601 "XXXXXXXXXX"
//   ├─ 10 folder
//   │   ├─ 101 fn 502 "AXXXXXXXXX"
//   │   ├─ 104 fn 501 "XXXXXXXXXX" (same right id as 100)
//   │   ├─ 105 fn 1073 "XXXXXXXXXX", 106 fn 1249 "XXXXXXXXXX"
//   │   └─ 11 folder
//   │       ├─ 102 fn 503 "AAAAAAAXAX"
//   │       └─ 12 folder
//   │           └─ 103 fn 504 "XXXXXXXXXX"
inline void LoadTree(DbAdo &db)
{
    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Roles")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Permission")));
    struct R { int id, parent, order; const char *code, *perm; };
    const R rows[] = {
        {1, 0, 1, "0", ""},     {2, 0, 2, "0", ""},
        {100, 1, 1, "501", "AAXXSSSSSS"}, {10, 1, 2, "0", ""},
        {101, 10, 1, "502", "AXXXXXXXXX"}, {104, 10, 2, "501", "XXXXXXXXXX"},
        {105, 10, 3, "1073", "XXXXXXXXXX"}, {106, 10, 4, "1249", "XXXXXXXXXX"},
        {11, 10, 5, "0", ""},  {102, 11, 1, "503", "AAAAAAAXAX"},
        {12, 11, 2, "", ""},   {103, 12, 1, "504", "XXXXXXXXXX"},
        {200, 2, 1, "601", "XXXXXXXXXX"},
    };
    for (const R &r : rows)
        QVERIFY2(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                                    "Values (?, ?, ?, ?, ?, ?)"),
                                     {r.id, r.parent, r.order, QString::fromLatin1(r.code),
                                      QStringLiteral("功能%1").arg(r.id), QString::fromLatin1(r.perm)}),
                 qPrintable(db.LastError()));
    gSoftID = 27;
    gSoftParm().RoleStrIndex = QStringLiteral("1");
}

inline void AddPerm(DbAdo &db, int user, int role, const QString &perm)
{
    QVERIFY2(WritePermRow(db, user, role, perm), qPrintable(db.LastError()));
}

inline QString PermOf(DbAdo &db, int user, int role)
{
    RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select PermString From Sys_Permission Where UserID=%1 And RoleID=%2").arg(user).arg(role));
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return rs->Value(0).toString();
}

inline int CountPerm(DbAdo &db, const QString &where)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From Sys_Permission Where ") + where);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

inline void Login(int user, const QString &name)
{
    gUserID = user;
    gUserName = name;
    InitUserRights(0);
}

// A new operator of the shipped group 收银员, with the group's rights copied as the operators
// window copies them, logged in; 0 (and a test failure) when that cannot be done.
inline int LoginShippedCashier(DbAdo &db, const QString &name)
{
    RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ID From Sys_Users Where Name='收银员' And ParentID=0 And IsGroup=1"));
    const int group = rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
    const int id = group > 0 ? AddUser(db, group, name, QString(), QString()) : 0;
    QString error;
    if (id <= 0 || !CopyGroupPermissions(db, group, id, &error)) {
        QTest::qFail(qPrintable(QStringLiteral("no cashier of 收银员: ") + error), __FILE__, __LINE__);
        return 0;
    }
    if (gSoftParm().RoleStrIndex.isEmpty())
        gSoftParm().RoleStrIndex = QStringLiteral("1");
    Login(id, name);
    return id;
}

// Operator 5 "张三" as administrator (own rows allowing 1073 and 1249) or not (the
// templates refuse them).
inline void LoginAs(DbAdo &db, bool admin)
{
    LoadTree(db);
    if (admin) {
        AddPerm(db, 5, 105, QStringLiteral("AXXXXXXXXX"));
        AddPerm(db, 5, 106, QStringLiteral("AXXXXXXXXX"));
    }
    Login(5, QStringLiteral("张三"));
}

inline QDateTime At(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The texts of a grid's column below its fixed rows.
inline QStringList GridColumn(const FlexGrid &g, const QString &key)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, g.ColIndex(key));
    return out;
}
}

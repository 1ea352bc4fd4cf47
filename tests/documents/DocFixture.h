#pragma once
// Small module definitions for the document-window tests, written into the test's own
// configuration database: a member list (module 3 on table Member) and a customer list with
// groups (module 2 on view v_pub_customer over Pub_Customer, groups in Pub_CusGroup), each
// with a grid layout of its own.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "RunState.h"
#include "RunValues.h"
#include "clsPerm.h"
#include "clsGridDisp.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlRights.h"

#include <QtTest>

namespace DocFixture
{
constexpr int kMemberGrid = 9301;
constexpr int kCustomerGrid = 9302;

// Every test starts from a fresh run with operator 1 logged in.
inline void reset()
{
    ResetRunState();
    gUserName = QStringLiteral("张三");
    gUserID = 1;
}

inline bool exec(DbAdo &db, const QString &sql, const QVariantList &params = {})
{
    const bool ok = params.isEmpty() ? db.ExecuteSql(sql) : db.ExecuteSqlParams(sql, params);
    if (!ok)
        qWarning() << sql << db.LastError();
    return ok;
}

inline int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->Value(0).toInt() : -1;
}

inline QString value(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->Value(0).toString() : QStringLiteral("<none>");
}

// key, caption, data type, search flag, sort position
struct Col
{
    const char *key;
    const char *caption;
    int dataType;
    int sqlFlag;
    int sqlNo;
};

inline bool layout(int gridType, std::initializer_list<Col> cols)
{
    DbAdo &sys = *gDbSys;
    if (!exec(sys, QStringLiteral("Delete From GridDisp Where GridType=?"), {gridType}))
        return false;
    int n = 0;
    for (const Col &c : cols)
        if (!exec(sys,
                  QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, Width, DataType, SqlNo, SQLFlag) "
                                 "Values (?, ?, ?, ?, 1000, ?, ?, ?)"),
                  {gridType, ++n, QString::fromLatin1(c.key), QString::fromUtf8(c.caption), c.dataType, c.sqlNo, c.sqlFlag}))
            return false;
    // The page cache learns the grid type as the login's load would.
    auto page = std::make_shared<clsGridDisp>();
    page->SetFixRows(1);
    gGridDispCol.Add(page, GridDispCollection::KeyOf(gridType));
    return exec(sys, QStringLiteral("Delete From GridList Where GridType=?"), {gridType})
           && exec(sys, QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows) Values (?, 0, 1)"), {gridType});
}

inline bool module(int softId, const QString &caption, const QString &group, const QString &table, const QString &view,
                   const QString &parentKey, int gridType, const QString &navIndex = QString())
{
    DbAdo &sys = *gDbSys;
    if (!sys.TableColumns(QStringLiteral("SoftParm")).contains(QStringLiteral("ParentKey"), Qt::CaseInsensitive)
        && !exec(sys, QStringLiteral("ALTER TABLE SoftParm ADD ParentKey TEXT(50)")))
        return false;
    return exec(sys, QStringLiteral("Delete From SoftParm Where SoftID=?"), {softId})
           && exec(sys,
                   QStringLiteral("Insert Into SoftParm (ID, SoftID, Caption, GridType, TableGroup, TableName, ViewName, "
                                  "ParentKey, StrIndex, StrNavIndex) Values (?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                   {9000 + softId, softId, caption, QString::number(gridType), group, table, view, parentKey, navIndex});
}

// Module 3: members, no groups of their own.
inline bool members()
{
    return module(3, QStringLiteral("会员管理"), QString(), QStringLiteral("Member"), QString(), QStringLiteral("GroupID"),
                  kMemberGrid)
           && layout(kMemberGrid, {{"ID", "编号", 3, 0, 0},
                                   {"Code", "卡号", 8, 1, 1},
                                   {"Name", "姓名", 8, 1, 0},
                                   {"MobileTel", "手机", 8, 1, 0},
                                   {"Birthday", "生日", 7, 1, 0},
                                   {"UseFlag", "状态", 8, 0, 0},
                                   {"GroupID", "分组", 3, 0, 0}});
}

// Module 2: customers in groups under the top group 1 ("全部客户"): 3 and 5, 7 under 3.
inline bool customers(DbAdo &db)
{
    // New account sets ship the customer view; the fixture makes it only where it is missing.
    if (!db.OpenRecordset(QStringLiteral("Select ID From v_pub_customer Where 1=0"))
        && !exec(db, QStringLiteral("Create View v_pub_customer As Select * From Pub_Customer")))
        return false;
    const struct { int id, parent; const char *name; } groups[] = {
        {1, 0, "全部客户"}, {3, 1, "零售"}, {5, 1, "批发"}, {7, 3, "散客"}};
    for (const auto &g : groups)
        if (!exec(db, QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"),
                  {g.id, g.parent, g.id, QString::number(g.id), QString::fromUtf8(g.name)}))
            return false;
    const struct { int id, group; const char *code, *name; } rows[] = {
        {1, 3, "K1", "张记"}, {2, 5, "K2", "李记"}, {3, 7, "K3", "王记"}, {4, 5, "K4", "100%纯"}, {5, 3, "K5", "A_B"}};
    for (const auto &r : rows)
        if (!exec(db, QStringLiteral("Insert Into Pub_Customer (ID, GroupID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"),
                  {r.id, r.group, r.id, QString::fromLatin1(r.code), QString::fromUtf8(r.name)}))
            return false;
    return module(2, QStringLiteral("客户管理"), QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"),
                  QStringLiteral("v_pub_customer"), QStringLiteral("GroupID"), kCustomerGrid)
           && layout(kCustomerGrid, {{"ID", "编号", 3, 0, 0},
                                     {"Code", "编码", 8, 1, 1},
                                     {"Name", "名称", 8, 1, 0},
                                     {"GroupID", "分组", 3, 0, 0}});
}

inline void setRight(int rightID, const QString &perm)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = rightID;
    p->RoleID = QString::number(rightID);
    p->PermString = perm;
    gPermDict.insert(p->Key(), p);
}

// A list grid of the given key columns and rows (texts), no database; the first row current.
inline void fill(FlexGrid &g, const QStringList &keys, const QList<QStringList> &rows)
{
    g.SetCols(keys.size() + 1);
    g.SetFixedRows(1);
    g.SetRows(rows.size() + 1);
    for (int c = 0; c < keys.size(); ++c)
        g.SetColKey(c + 1, keys[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < keys.size(); ++c)
            g.SetTextMatrix(r + 1, c + 1, rows[r].value(c));
    g.SetEditable(FlexGrid::edKbdMouse);
    g.SetSelectionMode(FlexGrid::smListBox);
    g.SetRow(1);
}

// The codes of the list's rows, in order.
inline QStringList codes(const FlexGrid &g)
{
    QStringList out;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << (c >= 0 ? g.TextMatrix(r, c) : QString());
    return out;
}
}  // namespace DocFixture

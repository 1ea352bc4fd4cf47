#pragma once
// The goods window's logic on a test account set: groups and goods of the test's own, rights
// of the operator, a record form and list export of the test's own, and the window loaded
// as the navigator opens it.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "GoodsTestUtil.h"
#include "GoodsWindow.h"
#include "Recordset.h"
#include "clsPerm.h"
#include "mdlGrid.h"
#include "mdlRights.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace GoodsWindowTest
{
using namespace GoodsTest;

// Groups: 1 "所有" (shipped) > 2 饮料 > 3 果汁, 1 > 4 食品. Goods A01 (2), A02 (3), B01 (4).
// The goods, groups and warehouses a new account set ships with are taken out first (the
// shipped 总仓 stays), so that the lists and stock rows hold exactly these.
inline void seed(DbAdo &db)
{
    QVERIFY(db.ExecuteSql("Delete From Pub_CJB"));
    QVERIFY(db.ExecuteSql("Delete From Pub_CJGroup Where ID <> 1"));
    QVERIFY(db.ExecuteSql("Delete From JXC_CK Where Name <> '总仓'"));
    const struct { int id, parent; const char *name; } groups[] = {{2, 1, "饮料"}, {3, 2, "果汁"}, {4, 1, "食品"}};
    for (const auto &g : groups)
        QVERIFY2(db.ExecuteSqlParams("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)",
                                     {g.id, g.parent, g.id, QString::number(g.id), QString::fromUtf8(g.name)}),
                 qPrintable(db.LastError()));
    const struct { int id, group; const char *code, *name; double sale; } goods[] = {
        {10, 2, "A01", "可乐", 8}, {11, 3, "A02", "橙汁", 12}, {12, 4, "B01", "瓜子", 10}};
    for (const auto &m : goods)
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, GroupID, Code, Name, SalePrice, CostPrice) Values (?, ?, ?, ?, ?, 1)",
                                    {m.id, m.group, QString::fromLatin1(m.code), QString::fromUtf8(m.name), m.sale}));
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

inline QStringList codes(const FlexGrid &g)
{
    QStringList c;
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        c << Cell(g, row, "Code");
    std::sort(c.begin(), c.end());
    return c;
}

inline int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs ? rs->RecordCount() : -1;
}

class FakeUi : public GoodsWindowUi
{
public:
    // Fields the record form sets before it saves.
    QVariantMap values;
    QList<GoodsRecordRequest> requests;
    QString error;
    int EditRecord(const GoodsRecordRequest &req) override
    {
        requests << req;
        RecordsetPtr rs = OpenGoodsRecord(req);
        const int id = SaveGoodsRecord(req, *rs,
                                       [this](Recordset &r, QString *) {
                                           for (auto it = values.cbegin(); it != values.cend(); ++it)
                                               r.SetValue(it.key(), it.value());
                                           return true;
                                       },
                                       &error);
        return id > 0 ? 1 : 0;
    }
    int exported = 0;
    void ExportList(FlexGrid &, const QString &caption) override
    {
        ++exported;
        exportCaption = caption;
    }
    QString exportCaption;
    int imports = 0;
    void ImportBom(FlexGrid &) override { ++imports; }
};

// The window loaded on the account set as the navigator opens it.
inline void open(GoodsWindow &w, FakeUi &ui, int msgId = 1245, int mode = 0, GoodsPickReceiver *opener = nullptr)
{
    InitGridDispFromDB();
    w.SetUi(&ui);
    w.Init(mode, opener, nullptr);
    w.SetMsgID(msgId);
    w.Load();
}

inline void selectRows(FlexGrid &g, const QStringList &wanted)
{
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        g.SetIsSelected(row, wanted.contains(Cell(g, row, "Code")));
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        if (wanted.contains(Cell(g, row, "Code"))) {
            g.SetRow(row);
            break;
        }
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        g.SetIsSelected(row, wanted.contains(Cell(g, row, "Code")));
}
}  // namespace GoodsWindowTest

#pragma once
// Small builders for bill tests: goods rows, goods lines, bills of a type on a day, and
// one-value queries.

#include "DbAdo.h"
#include "TestDb.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "clsBill.h"

#include <functional>

namespace BillFixtures
{
inline const QString kCK = QStringLiteral("总仓");
inline const QString kCK2 = QStringLiteral("二仓");

inline bool addGoods(DbAdo &db, int id, const QString &code, int mtlType = 0)
{
    return db.ExecuteSqlParams(
        QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, MtlType, CostPrice) Values (?, ?, ?, ?, 0)"),
        {id, code, code, mtlType});
}

// A goods line with 13% tax at the deal price before tax.
inline clsMtlPtr line(const QString &code, double amount, double price, int mtlType = 0)
{
    auto m = clsMtl::New();
    m->Code = code;
    m->name = code;
    m->MtlType = mtlType;
    m->SetAmount(amount);
    m->Cess = 13;
    m->SetAgio(1);
    m->SetCJPrice(price);
    return m;
}

// A bill of the type dated 2024-05-<day> 10:00, both warehouses the main one, party P1.
inline clsBill bill(int type, int day, QList<clsMtlPtr> lines = {})
{
    clsBill b;
    b.Header.SetOrderType(type);
    b.Header.OrderCaption = QStringLiteral("单据") + QString::number(type);
    b.Header.BillDate = QStringLiteral("2024-05-%1 10:00:00").arg(day, 2, 10, QLatin1Char('0'));
    b.Header.InCK = kCK;
    b.Header.OutCK = kCK;
    b.Header.CustomerCode = QStringLiteral("P1");
    b.Header.Vender = QStringLiteral("甲供应商");
    b.Header.Customer = QStringLiteral("乙客户");
    b.CodePrefix = QStringLiteral("B") + QString::number(type) + QLatin1Char('-');
    b.Lines = lines;
    double total = 0;
    for (const auto &m : lines)
        total += m->Amount() * m->CJPrice();
    b.Header.TotalPrice = total;
    return b;
}

// The first value of the query as a number; -999 when it gives no row.
inline double value(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -999;
}

inline double stockOf(DbAdo &db, const QString &ck, const QString &code)
{
    return value(db, QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?"), {ck, code});
}

// Count(*) of "table Where …".
inline double rows(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    return value(db, QStringLiteral("Select Count(*) From ") + sql, args);
}
// Two workstations at once: each thread opens its own connection to env's database, and
// both run act together; the result is how many of the two acts returned true.
inline int raceTwo(const TestDb &env, const std::function<bool(DbAdo &)> &act)
{
    return Race(env, [&](DbAdo &conn, int) { return act(conn); });
}
}  // namespace BillFixtures

#pragma once
// A bill window on a test account set: one goods item, a logged-in operator, every right
// granted unless the test refuses it, the answers the user types when asked.

#include "Clock.h"
#include "OrderWindow.h"
#include "QueryValue.h"
#include "RunValues.h"
#include "TestDb.h"

#include <QtTest>

// The run as a logged-in operator sees it (opening the account set resets it).
inline void login()
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    gRun().OperatorName = QStringLiteral("张三");
    gRun().AutoCKTip = 1;
}

inline const QString kCK = QStringLiteral("总仓");

inline double stockOf(DbAdo &db, const QString &code)
{
    return value(db, "Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?", {kCK, code});
}

inline clsMtlPtr line(const QString &code, double amount, double price)
{
    auto m = clsMtl::New();
    m->Code = code;
    m->name = code;
    m->SetAmount(amount);
    m->SetAgio(1);
    m->SetCJPrice(price);
    return m;
}

// A window on the account set with every right granted unless refused is set.
struct Window
{
    explicit Window(DbAdo &db, int lngID, const clsOrder *order = nullptr)
        : ctl(OrderWindowServices{&db, [this](int, int oper) { return refused.contains(oper); },
                                  [this](int, int oper) { return refused.contains(oper); }, {}, {},
                                  [this](QString &text) {
                                      if (opinions.isEmpty())
                                          return false;  // cancelled
                                      text = opinions.takeFirst();
                                      return true;
                                  }})
    {
        ok = ctl.Init(order, lngID);
        ctl.SetMsgID(lngID);
        ctl.InitOrderData();
    }
    // The user types the header and lines.
    void enter(QList<clsMtlPtr> lines)
    {
        ctl.Lines = lines;
        double total = 0;
        for (const auto &m : lines)
            total += m->Amount() * m->CJPrice();
        ctl.TakeHeaderFields = [this, total](clsOrder &o) {
            o.InCK = kCK;
            o.OutCK = kCK;
            o.TotalPrice = total;
            if (header)
                header(o);
            return true;
        };
        ctl.MarkChanged();
    }
    QList<int> refused;
    QStringList opinions;  // the texts the user types when asked, in turn
    std::function<void(clsOrder &)> header;  // further header fields the user types
    OrderWindow ctl;
    bool ok = false;
};

// The account set of the row's engine with one goods item G1, as a logged-in operator.
#define OPEN_ACCOUNT(env, db)                                                                                  \
    QFETCH(int, kind);                                                                                         \
    TESTDB_OPEN(env, kind);                                                                                    \
    DbAdo &db = *env.Db();                                                                                     \
    login();                                                                                                   \
    QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', 'G1', 0)", {}))


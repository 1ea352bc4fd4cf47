#pragma once
// The two tills of the till tests (tst_tills*.cpp): their account set and connections, the
// rows of each engine (one after the other; on the server also together), a press of OK on
// both, and a settlement as a till makes it.

#include "Clock.h"
#include "DbErrors.h"
#include "FrontdeskMoneyTest.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbKeys.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlSettle.h"
#include "mdlShift.h"
#include <QSqlQuery>
#include <QtTest>
#include <QtTest>

namespace TillsTest
{
using namespace FdTest;

inline constexpr int kRounds = 20;

// The start of every till test: defaults back and the clock at a fixed afternoon.
inline void StartTills()
{
    ResetRunState();
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
}

inline double Number(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    return Vb::Val(Vb::CStr(Scalar(db, sql, p)));
}

inline clsMtlPtr Drink(const QString &name, double price)
{
    clsMtlPtr m = clsMtl::New();
    m->Code = name;
    m->name = name;
    m->SetAmount(1);
    m->SetOriginPrice(price);
    return m;
}

// The rows of each kind: SQLite one after the other; PostgreSQL one after the other and
// together.
inline void Modes()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("together");
    QTest::newRow("sqlite one after the other") << int(TestDb::Local) << false;
    QTest::newRow("postgres one after the other") << int(TestDb::Server) << false;
    QTest::newRow("postgres together") << int(TestDb::Server) << true;
}

// Runs action for till 1 and till 2: released together on two fresh connections, or one
// after the other on the two connections given. Returns how many succeeded.
inline int Press(const TestDb &env, bool together, DbAdo &till1, DbAdo &till2, const std::function<bool(DbAdo &, int)> &action)
{
    if (together)
        return Race(env, action);
    return int(action(till1, 1)) + int(action(till2, 2));
}

// Settles the board's bill on place by cash, or puts all that is due on account; board is
// the place as the board held it (for a bill on account its payment row). The payment as
// written, ID 0 when it failed.
inline clsHotel SettleAt(DbAdo &c, const clsHotel &board, bool onAccount)
{
    clsHotel work = board;
    SettlePrep prep;
    QString error;
    if (!PrepareSettle(c, work, 27, QStringLiteral("收银员"), prep, &error))
        qWarning("%s", qPrintable(error));
    work.SKMode = QStringLiteral("现金");
    if (onAccount) {
        work.JSState = QStringLiteral("挂账");
        work.GZMoney = Vb::Round(work.TotalPrice - work.YJMoney, 2);
    }
    work.BKZFMoney = work.SSMoney();
    if (!SettleHotel(c, work, board, prep, QStringLiteral("收银员"), &error, QStringLiteral("大华公司"))) {
        qWarning("%s", qPrintable(error));
        work.ID = 0;
    }
    return work;
}
}  // namespace TillsTest

// The account set of the row's engine (env, its connection db) and the two tills' own
// connections c1 and c2; together says whether they press OK at once.
#define TILLS_OPEN(env, db, c1, c2)                                      \
    QFETCH(int, kind);                                                   \
    QFETCH(bool, together);                                              \
    TESTDB_OPEN(env, kind);                                              \
    DbAdo &db = *env.Db();                                               \
    DbAdoPtr c1 = env.Connect(), c2 = env.Connect();                     \
    QVERIFY(c1 && c2)

#pragma once
// The stay that the settle tests settle, and what they look at afterwards: room 101 with a
// deposit and two drinks, a member with a balance, the run as it is after login, and whether
// anything of a settlement was written.

#include "Clock.h"
#include "FrontdeskMoneyTest.h"
#include "RunValues.h"
#include "mdlHotelWrite.h"
#include "mdlParmSet.h"

namespace SettleTest
{
// A stay on room 101 (168 a day) with a deposit and two drinks at 6: the bill is 180.
inline bool Stay(DbAdo &db, double deposit)
{
    const clsHotel board = FdTest::Place(db, "101");
    clsHotel work = board;
    work.YJMoney = deposit;
    HotelWriteContext ctx;
    ctx.RoomFlag = 1;
    ctx.BillMan = "收银员";
    QString error;
    if (!HotelOpen(db, work, board, {FdTest::PlaceRow(board)}, ctx, nullptr, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    const clsHotel open = FdTest::Place(db, "101");
    QList<clsMtlPtr> lines = FdTest::StoredLines(db, open.BillCode);
    clsMtlPtr drink = clsMtl::New();
    drink->Code = drink->name = "D1";
    drink->SetAmount(2);
    drink->SetOriginPrice(6);
    lines << drink;
    HotelLinesSave opt;
    opt.BillMan = "收银员";
    if (!HotelAddConsume(db, open, open, lines, opt, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

inline bool AddMember(DbAdo &db, double balance)
{
    return db.ExecuteSql(QStringLiteral("Insert Into Member (ID, Code, Name, TotalJE, UseFlag, MemGrade, Tel) "
                                        "Values (1, '12345', '会员甲', %1, '可用', '金卡', '13900000000')").arg(balance)) &&
           db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, %1, 0)").arg(balance));
}

// What the program has after login: money in cents, the clock, the report folder.
inline void SetUp()
{
    gParmSet().MoneyLen = 2;
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    gRun().DftPathRpt = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
}

inline int Count(DbAdo &db, const char *sql)
{
    return FdTest::Scalar(db, QString::fromUtf8(sql)).toInt();
}

// Nothing of a settlement is in the database: the stay is still open.
inline bool NothingWritten(DbAdo &db)
{
    return Count(db, "Select Count(*) From Hotel_SFB") == 0 &&
           Count(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'") == 1 &&
           Count(db, "Select State From Hotel Where Code='101'") == 1;
}
}  // namespace SettleTest

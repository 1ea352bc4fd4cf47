#pragma once
// A business day of the front desk played through its own writes (opening, consumption,
// take-away, settlement, void), for the tests that hold the reports against the bills the
// day stored: places, goods lines and the steps, each at the test clock's time.

#include "Clock.h"
#include "DbAdo.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "clsPayKinds.h"
#include "mdlHotel.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlRptFrame.h"
#include "mdlSettle.h"

namespace RptFrontDeskDay
{
// Rooms are looked up in v_Hotel, hand tags in v_YL_SP.
inline QString PlaceView(bool room) { return room ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP"); }

inline double Money(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? Vb::Round(Vb::Val(rs->Fields(0).Text()), 2) : -1;
}

inline clsHotel Place(DbAdo &db, const QString &code, const QString &view = QStringLiteral("v_Hotel"))
{
    clsHotelPtr h = GetHotelByCode(db, code, view, QStringLiteral("Code"));
    return h ? *h : clsHotel();
}

inline HotelPlaceRow Row(const clsHotel &h)
{
    HotelPlaceRow r;
    r.Code = h.Code;
    r.Name = h.name;
    r.GroupName = h.GroupName;
    r.OriginPrice = h.PriceDay;
    r.Price = h.PriceDay;
    return r;
}

inline clsMtlPtr Goods(const char *code, double amount, double price, double agio = 1)
{
    clsMtlPtr m = clsMtl::New();
    m->Code = QString::fromUtf8(code);
    m->name = QString::fromUtf8(code);
    m->SetAmount(amount);
    m->SetOriginPrice(price);
    m->SetAgio(agio);
    return m;
}

// Adds the goods to the open bill of a place, beside the lines it holds (增加消费).
inline bool AddGoods(DbAdo &db, const QString &code, bool room, const QList<clsMtlPtr> &goods, QString *error)
{
    const clsHotel open = Place(db, code, PlaceView(room));
    QList<clsMtlPtr> lines;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Hotel_XFMX Where BillCode=?"), {open.BillCode});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        clsMtlPtr l = clsMtl::New();
        l->Serial(true, *rs);
        l->IsSaved = true;
        lines << l;
    }
    lines << goods;
    HotelLinesSave opt;
    opt.BillMan = QStringLiteral("收银员");
    opt.ChangeJSState = true;
    return HotelAddConsume(db, open, open, lines, opt, error);
}

// Opens a place (a room, or a hand tag of YL_SP) with its day price and adds the goods.
inline bool Open(DbAdo &db, const QString &code, bool room, const QList<clsMtlPtr> &goods, QString *error)
{
    const clsHotel board = Place(db, code, PlaceView(room));
    clsHotel work = board;
    HotelWriteContext ctx;
    ctx.BillMan = QStringLiteral("收银员");
    ctx.RoomFlag = room ? 1 : 0;
    if (!room)
        ctx.PlaceTable = QStringLiteral("YL_SP");
    if (!HotelOpen(db, work, board, {Row(board)}, ctx, nullptr, error))
        return false;
    return AddGoods(db, code, room, goods, error);
}

// Settles a place: "cash", "card" (the member M1's stored value), "account", or "member
// account" (on account of the member M1).
inline bool Settle(DbAdo &db, const QString &code, bool room, const QString &how, QString *error)
{
    clsHotel board = Place(db, code, PlaceView(room));
    clsHotel work = board;
    SettlePrep prep;
    if (!PrepareSettle(db, work, 27, QStringLiteral("收银员"), prep, error))
        return false;
    if (how == QLatin1String("card")) {
        work.SKMode = QStringLiteral("储值卡扣除");
        work.CustomerCode = QStringLiteral("M1");
    } else if (how.endsWith(QLatin1String("account"))) {
        if (how.startsWith(QLatin1String("member")))
            work.CustomerCode = QStringLiteral("M1");
        clsPayKinds kinds(work);
        kinds.SetTick(clsPayKinds::GZ, true);  // the whole amount on account
    } else {
        work.SKMode = QStringLiteral("现金");
    }
    work.BKZFMoney = work.SSMoney();
    return SettleHotel(db, work, board, prep, QStringLiteral("收银员"), error);
}

// A take-away sale (快餐外卖) started from a free place, as the window starts it: the place's
// row under a bill code of its own, the goods paid in cash to the cent.
inline bool TakeAway(DbAdo &db, const QString &place, bool room, const QString &billCode, const QList<clsMtlPtr> &goods,
                     QString *error)
{
    const clsHotel board = Place(db, place, PlaceView(room));
    clsHotel work = board;
    work.BillCode = billCode;
    work.BillDate = Vb::DateText(Clock::Now());
    work.BeginDate = work.BillDate;
    double total = 0;
    for (const clsMtlPtr &m : goods)
        total += m->SumP();
    work.TotalPrice = Vb::Round(total, 2);
    work.SKMode = QStringLiteral("现金");
    work.BKZFMoney = work.TotalPrice;
    HotelLinesSave opt;
    opt.BillMan = QStringLiteral("收银员");
    return HotelTakeAway(db, work, board, goods, opt, error);
}

// The analysis arguments of one day on the account connection, its print values into parms.
inline RptArgs DayArgs(DbAdo &db, const QDate &day, QVariantMap *parms)
{
    RptArgs a;
    a.db = &db;
    a.SetDays(day, day);
    a.params = parms;
    return a;
}

// Voids the settlement of a guest bill (删除账单), as a manager.
inline bool Void(DbAdo &db, const QString &settleCode, const QString &guestBillCode, QString *error)
{
    HotelWriteContext ctx;
    ctx.BillMan = QStringLiteral("经理");
    return VoidSettledGuestBill(db, ctx, settleCode, guestBillCode, error);
}
}  // namespace RptFrontDeskDay

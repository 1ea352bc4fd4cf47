// HotelOrderMode's gifts and returns as a save stores them: a stored line sold again at a
// gift's or a discount's price, the reasons of the returns, and their log rows.

#include "HotelOrderMode.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "Recordset.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlMtl.h"
#include "mdlOrderLog.h"
#include "mdlUsers.h"

namespace
{
// "可乐 数量2 金额10.00": goods, quantity and money of a log row.
QString LoggedLineText(const clsMtl &m, double amount, double money)
{
    return m.name + QStringLiteral(" 数量") + Vb::NumToText(amount) + QStringLiteral(" 金额") + Money::Text(money);
}

// A line at 0 that 消费赠单 gave: more of it is more of a gift, whatever its goods' list holds.
bool MarkedGiven(const clsMtl &m) { return Money::Round(m.CJPrice()) <= 0 && m.Remark.trimmed() == QStringLiteral("赠"); }
}  // namespace

QHash<int, std::pair<double, double>> HotelOrderMode::storedLines() const
{
    QHash<int, std::pair<double, double>> stored;
    if (Command() != 1164 || !mBoard)
        return stored;
    RecordsetPtr rs = Db().OpenRecordsetParams(
        QStringLiteral("Select ID, Amount, CJPrice From Hotel_XFMX Where BillCode=?"), {mBoard->BillCode});
    for (; rs && !rs->Eof(); rs->MoveNext())
        stored.insert(Vb::CInt(rs->Fields(0).Value()),
                      {Vb::Val(Vb::CStr(rs->Fields(1).Value())), Vb::Val(Vb::CStr(rs->Fields(2).Value()))});
    return stored;
}

double HotelOrderMode::listPrice(const clsMtl &m, double own) const
{
    const clsMtlPtr goods = GetMtlFromDBByCode(m.Code, 1, QStringLiteral("Code"), &Db());
    if (!goods || goods->Code.isEmpty())
        return -1;
    double sale = goods->SalePrice;
    if (gRun().DftPriceType == 1)
        sale = goods->Price1;
    else if (gRun().DftPriceType == 2)
        sale = goods->Price2;
    return sale * own;
}

double HotelOrderMode::billAgio() const { return mWork && mWork->Agio > 0 ? mWork->Agio : 1.0; }

bool HotelOrderMode::moreAtLowerPrice(const clsMtl &m, double storedAmount, double own) const
{
    // Rooms and returned lines are charged by their own rules.
    if (m.IsRoom != 0 || m.TDFlag != 0 || m.Amount() <= storedAmount + 1e-9)
        return false;
    // More of a line at a discount of its own below the bill's is more of that discount.
    if (Money::Round(m.CJPrice()) > 0 && m.Agio() > 0 && m.Agio() < own - 1e-9)
        return true;
    const double list = listPrice(m, own);
    // Goods no longer listed have no price to judge by: more of a line given for nothing is
    // still a gift, and so is more of a given line whatever the list says now.
    if (list < 0 || MarkedGiven(m))
        return Money::Round(m.CJPrice()) <= 0;
    return list > 0 && Money::Round(m.CJPrice()) < Money::Round(list);
}

bool HotelOrderMode::takeLineChanges()
{
    mReturns.clear();
    mGifts.clear();
    mDiscounts.clear();
    const QHash<int, std::pair<double, double>> stored = storedLines();
    OrderLineBar *entry = mWindow ? mWindow->LineEntry() : nullptr;
    for (const clsMtlPtr &m : lines()) {
        const auto was = stored.constFind(m->ID);
        const bool isStored = m->ID > 0 && was != stored.constEnd();
        takeGift(m, isStored ? std::optional(*was) : std::nullopt, entry ? &entry->Lines() : nullptr);
        takeDiscount(m, isStored ? std::optional(*was) : std::nullopt);
        ReturnedLine r;
        r.line = m;
        if (isStored) {
            // Fewer of a stored line: the difference goes back, at the price it was charged.
            r.amount = was->first - m->Amount();
            r.money = Money::Round(r.amount * was->second);
        } else {
            r.amount = -m->Amount();
            r.money = -m->SumP();
        }
        if (r.amount <= 1e-9)
            continue;
        // A reason a new line carries (a room's, asked by 消费退单) stands; any other is asked.
        r.reason = isStored ? QString() : m->Memos.trimmed();
        if (r.reason.isEmpty()) {
            QString answer;
            if (!MsgService::Instance().Input(QStringLiteral("请输入退单原因！") + QStringLiteral("（") + m->name +
                                                  QStringLiteral("）"),
                                              QString(), answer))
                return false;
            r.reason = answer.trimmed();
            if (r.reason.isEmpty()) {
                MsgBox(QStringLiteral("退单原因不能为空！"), MsgService::OKOnly, MsgService::Exclamation);
                return false;
            }
            m->Memos = r.reason;
        }
        mReturns << r;
    }
    return true;
}

void HotelOrderMode::takeGift(const clsMtlPtr &m, std::optional<std::pair<double, double>> stored,
                              const OrderLines *entries)
{
    if (m->IsRoom != 0 || m->TDFlag != 0 || m->Amount() <= 0 || Money::Round(m->CJPrice()) != 0)
        return;
    const OrderLines::GiftAuthorisation *made = nullptr;
    if (entries)
        for (const OrderLines::GiftAuthorisation &g : entries->Gifts())
            if (g.line == m)
                made = &g;
    GivenLine given;
    given.line = m;
    double before = 0;
    // A gift whatever its goods' list holds: one authorised here, or more of a stored gift
    // (given by 消费赠单, or of goods no longer listed); valued at what is known, 0.00 else.
    bool gift = made != nullptr;
    if (stored && Money::Round(stored->second) > 0) {
        // A stored line given now: all of it, at the price it was charged.
        given.amount = m->Amount();
        before = stored->second;
    } else {
        // A new line at 0, or more of one stored at 0: what is new of it, at the price it came
        // in with.
        given.amount = stored ? m->Amount() - stored->first : m->Amount();
        const double list = listPrice(*m, billAgio());
        before = made ? made->priceBefore : (!stored && m->SalePrice > 0 ? m->SalePrice * billAgio() : list);
        gift = gift || (stored && (list < 0 || MarkedGiven(*m)));
    }
    if (given.amount <= 1e-9 || (Money::Round(before) <= 0 && !gift))
        return;
    given.money = Money::Round(given.amount * qMax(before, 0.0));
    // Who authorised it: the one who saw it, while it is still what he saw; else the operator
    // saving, under his own right (the save is refused to one without it).
    given.by = made && entries->GivenHere(*m) ? made->by : gRun().OperatorName;
    mGifts << given;
}

bool HotelOrderMode::logLineChanges(DbAdo &db, const QString &billCode, QString *error) const
{
    const auto fail = [&] {
        if (error)
            *error = UserDbMessage(db);
        return false;
    };
    for (const GivenLine &g : mGifts) {
        const QString what = QStringLiteral("赠单") + LoggedLineText(*g.line, g.amount, g.money);
        if (!AddLogInfoEx(billCode, AuthorisedOperation(what, g.by), QStringLiteral("赠单"), 1, &db))
            return fail();
    }
    for (const DiscountedLine &g : mDiscounts) {
        const QString what = QStringLiteral("折扣") + LoggedLineText(*g.line, g.amount, g.money) + QStringLiteral(" 原金额") +
                             Money::Text(g.before);
        if (!AddLogInfoEx(billCode, AuthorisedOperation(what, gRun().OperatorName), QStringLiteral("折扣"), 1, &db))
            return fail();
    }
    for (const ReturnedLine &r : mReturns) {
        const QString what =
            QStringLiteral("退单") + LoggedLineText(*r.line, r.amount, r.money) + QStringLiteral(" 原因：") + r.reason;
        if (!AddLogInfoEx(billCode, what, QStringLiteral("退单"), 1, &db))
            return fail();
    }
    return true;
}

void HotelOrderMode::takeDiscount(const clsMtlPtr &m, std::optional<std::pair<double, double>> stored)
{
    if (m->IsRoom != 0 || m->TDFlag != 0 || m->Amount() <= 0 || Money::Round(m->CJPrice()) <= 0)
        return;
    const double own = billAgio();
    DiscountedLine d;
    d.line = m;
    if (stored) {
        // A stored line charged less than stored (all of it), or more of it below its goods' price.
        if (Money::Round(m->CJPrice()) < Money::Round(stored->second)) {
            d.amount = m->Amount();
            d.before = stored->second;
        } else if (moreAtLowerPrice(*m, stored->first, own)) {
            d.amount = m->Amount() - stored->first;
            const double list = listPrice(*m, own);
            d.before = list > 0 ? list : m->OriginPrice() * own;
        }
    } else {
        // A new line below the price it came in with at the bill's discount.
        d.amount = m->Amount();
        d.before = m->SalePrice > 0 ? m->SalePrice * own : listPrice(*m, own);
    }
    if (d.amount <= 1e-9 || Money::Round(d.before) <= Money::Round(m->CJPrice()))
        return;
    d.money = Money::Round(d.amount * m->CJPrice());
    d.before = Money::Round(d.amount * d.before);
    mDiscounts << d;
}

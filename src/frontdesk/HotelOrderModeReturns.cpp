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

bool HotelOrderMode::moreAtLowerPrice(const clsMtl &m, double storedAmount, double own) const
{
    // Rooms and returned lines are charged by their own rules.
    if (m.IsRoom != 0 || m.TDFlag != 0 || m.Amount() <= storedAmount + 1e-9)
        return false;
    const clsMtlPtr goods = GetMtlFromDBByCode(m.Code, 1, QStringLiteral("Code"), &Db());
    // Goods no longer listed have no price to judge by: more of a line given for nothing is
    // still a gift.
    if (!goods || goods->Code.isEmpty())
        return Money::Round(m.CJPrice()) <= 0;
    double sale = goods->SalePrice;
    if (gRun().DftPriceType == 1)
        sale = goods->Price1;
    else if (gRun().DftPriceType == 2)
        sale = goods->Price2;
    return sale > 0 && Money::Round(m.CJPrice()) < Money::Round(sale * own);
}

bool HotelOrderMode::askReturnReasons()
{
    mReturns.clear();
    const QHash<int, std::pair<double, double>> stored = storedLines();
    for (const clsMtlPtr &m : lines()) {
        ReturnedLine r;
        r.line = m;
        const auto was = stored.constFind(m->ID);
        if (m->ID > 0 && was != stored.constEnd()) {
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
        const bool isNew = !(m->ID > 0 && was != stored.constEnd());
        r.reason = isNew ? m->Memos.trimmed() : QString();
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

bool HotelOrderMode::logLineChanges(DbAdo &db, const QString &billCode, QString *error) const
{
    const QList<clsMtlPtr> saved = lines();
    const auto fail = [&] {
        if (error)
            *error = UserDbMessage(db);
        return false;
    };
    if (OrderLineBar *entry = mWindow ? mWindow->LineEntry() : nullptr) {
        const OrderLines &entries = entry->Lines();
        for (const OrderLines::GiftAuthorisation &g : entries.Gifts()) {
            if (!saved.contains(g.line) || Money::Round(g.line->CJPrice()) != 0)
                continue;
            // More of the line than the authoriser saw was saved under the operator's own right.
            const QString by = entries.GivenHere(*g.line) ? g.by : gRun().OperatorName;
            const double amount = g.line->Amount();
            const QString what = QStringLiteral("赠单") + LoggedLineText(*g.line, amount, amount * g.priceBefore);
            if (!AddLogInfoEx(billCode, AuthorisedOperation(what, by), QStringLiteral("赠单"), 1, &db))
                return fail();
        }
    }
    for (const ReturnedLine &r : mReturns) {
        if (!saved.contains(r.line))
            continue;
        const QString what =
            QStringLiteral("退单") + LoggedLineText(*r.line, r.amount, r.money) + QStringLiteral(" 原因：") + r.reason;
        if (!AddLogInfoEx(billCode, what, QStringLiteral("退单"), 1, &db))
            return fail();
    }
    return true;
}

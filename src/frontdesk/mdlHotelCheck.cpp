#include "mdlHotelCheck.h"

#include "Clock.h"
#include "Money.h"
#include "MsgService.h"
#include "OperRights.h"
#include "VbRuntime.h"
#include "clsPayKinds.h"
#include "mdlHotel.h"

namespace
{
bool Refuse(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool Ask(const QString &text)
{
    return MsgBox(text, MsgService::YesNo, MsgService::Question) == MsgService::Yes;
}
}

bool CheckSettle(DbAdo &db, clsHotel &work, const QString &gzText, const QString &cardCode)
{
    work.EndDate = Vb::DateText(Clock::Now());
    if (work.TotalPrice < work.MinConsume &&
        !Ask(QStringLiteral("当前消费小于最低消费[") + Vb::NumToText(work.MinConsume) + QStringLiteral("]，是否确定结账？")))
        return false;
    const bool freeOrReturn = work.JSState == QStringLiteral("退单") || work.JSState == QStringLiteral("免费");
    const bool onAccount = work.JSState == QStringLiteral("挂账");
    if (freeOrReturn && work.Remark.trimmed().isEmpty())
        return Refuse(QStringLiteral("请在备注处输入免费或退单的原因!"));
    if (freeOrReturn)
        work.SKMode = work.JSState;
    else if (!onAccount && work.SKMode.isEmpty())
        work.SKMode = QStringLiteral("现金");
    const double gz = Vb::Val(gzText);
    if (onAccount) {
        work.GZMoney = gz;
        if (gz <= 0)
            return Refuse(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"));
        const double due = Money::Round(work.TotalPrice - (work.mbTYJ != 0 ? 0 : work.YJMoney) - work.QDMoney - work.DJQMoney);
        if (gz > due)
            return Refuse(QStringLiteral("挂账金额不能大于应付金额[") + Vb::NumToText(due) + QStringLiteral("]!"));
    }
    // The amount due already leaves out the on-account part: the payment covers the rest.
    if (!freeOrReturn && work.GetZLMoney() < 0)
        return Refuse(QStringLiteral("付款金额不足!"));
    return IsCanJZ(db, work, cardCode, work.SKMode);
}

bool CheckTakeAway(DbAdo &db, clsHotel &work)
{
    // A take-away is paid at the counter, never put on account: it has no guest to owe it
    // and would be booked as collected.
    if (clsPayKinds::IsOnAccountMode(work.SKMode))
        return Refuse(QStringLiteral("快餐外卖不能挂账，请选择其他付款方式！"));
    if (work.GetZLMoney() < 0)
        return Refuse(QStringLiteral("付款金额不足!"));
    // Paid by card: the card must be usable, cover it and, with a password, be unlocked.
    return IsCanJZ(db, work, work.CustomerCode, work.SKMode);
}

bool CheckMerge()
{
    return Ask(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"));
}

void PriceOfOtherType(clsHotel &found, const clsHotel &board, double entered, int moduleId)
{
    // Another type is charged at its own list price and discount; a price the cashier entered
    // is the deal price against it.
    if (moduleId == 21 || moduleId == 29)
        found.OriginPrice = found.PriceDay;
    else if (found.OriginPrice == 0)
        found.GetOriginPrice();
    const double agio = found.Agio == 0 ? 1 : found.Agio;
    const bool own = entered != 0 && entered != board.Price;
    found.Price = own ? entered : Money::Round(found.OriginPrice * agio, 2);
}

bool CheckChangeRoom(DbAdo &db, const clsHotel &board, clsHotel &work, const QString &newCode, double price,
                     const QString &placeWord, const QString &source, int moduleId)
{
    if (newCode == board.Code)
        return Refuse(QStringLiteral("新") + placeWord + QStringLiteral("号跟原") + placeWord + QStringLiteral("号相同！"));
    clsHotelPtr found = GetHotelByCode(db, newCode, source, QStringLiteral("Code"));
    if (!found || found->GroupName.isEmpty())
        return Refuse(placeWord + QStringLiteral("号") + newCode + QStringLiteral(" 不存在，请重新输入！"));
    if (found->State != 0)
        return Refuse(QStringLiteral("新") + placeWord + QStringLiteral("是非可供状态，请选择可供的") + placeWord +
                      QStringLiteral("！"));
    QString question;
    const bool hotel = moduleId == 21 || moduleId == 29;
    if (found->GroupName != board.GroupName) {
        clsHotel listed = *found;
        PriceOfOtherType(listed, board, 0, moduleId);
        PriceOfOtherType(*found, board, price, moduleId);
        // A price typed below the new place's own is a discount given by hand, refused
        // before the question.
        if (Money::Round(found->Price) < Money::Round(listed.Price) && GiveawayRefused())
            return false;
    }
    if (hotel) {
        if (found->GroupName == board.GroupName) {
            question = QStringLiteral("新") + placeWord + QStringLiteral("跟原") + placeWord +
                       QStringLiteral("号类型相同，房价相同，确认要换房吗？");
        } else {
            const QChar cr(13);
            question = QStringLiteral("原房间号：") + board.Code + QStringLiteral(" 类型：") + board.GroupName +
                       QStringLiteral(" 房价：") + Vb::NumToText(board.Price) + cr + QStringLiteral("新房间号：") +
                       found->Code + QStringLiteral(" 类型：") + found->GroupName + QStringLiteral(" 房价：") +
                       Vb::NumToText(found->Price) + cr + QStringLiteral("确认要换房吗？");
        }
    } else {
        question = QStringLiteral("确认要换") + placeWord + QStringLiteral("吗？");
    }
    if (!Ask(question))
        return false;
    work = *found;
    return true;
}

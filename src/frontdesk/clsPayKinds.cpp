#include "clsPayKinds.h"

#include "DbAdo.h"
#include "Money.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "clsHotel.h"
#include "mdlHotelCmd.h"

namespace
{
const QString kCard = QStringLiteral("储值卡扣除");
}

clsPayKinds::clsPayKinds(clsHotel &hotel) : m_h(hotel)
{
    m_ssMoney = m_h.SSMoney();
    m_bkzfMoney = m_h.BKZFMoney;
    m_zlMoney = m_h.GetZLMoney();
}

void clsPayKinds::SetTick(int kind, bool on)
{
    if (kind < 0 || kind >= KindCount || m_tick[kind] == on)
        return;
    m_tick[kind] = on;
    Click(kind);
}

void clsPayKinds::Click(int kind)
{
    const bool on = m_tick[kind];
    switch (kind) {
    case QD:
        m_frameQD = on;
        if (on) {
            SetTick(MF, false);
            SetTick(TD, false);
            m_h.BKZFMoney = 0;
        } else {
            // Unticked, nothing is signed: no amount, no signer, and the guest pays what is due.
            m_h.QDMoney = 0;
            m_h.QDMan.clear();
            m_h.BKZFMoney = qMax(0.0, m_h.SSMoney());
        }
        break;
    case GZ:
        if (on) {
            SetTick(MF, false);
            SetTick(TD, false);
            m_h.JSState = QStringLiteral("挂账");
            m_h.BKZFMoney = 0;
            // What is still due goes on account; a deposit above the bill leaves nothing due
            // (the guest gets change), never a negative credit.
            SetGZText(Vb::NumToText(qMax(0.0, Money::Round(m_h.TotalPrice - m_h.YJMoney - m_h.QDMoney - m_h.DJQMoney))));
            m_frameGZ = true;
        } else {
            SetTick(TYJ, false);
            m_h.JSState.clear();
            SetGZText(QStringLiteral("0"));
            m_frameGZ = false;
        }
        m_h.BKZFMoney = m_h.SSMoney();
        break;
    case MF:
    case TD:
        if (on) {
            SetTick(GZ, false);
            SetTick(kind == MF ? TD : MF, false);
            SetTick(TYJ, true);
            m_h.JSState = kind == MF ? QStringLiteral("免费") : QStringLiteral("退单");
            if (kind == MF)
                m_h.SKMode = QStringLiteral("免费");
            m_h.BKZFMoney = 0;
        } else {
            SetTick(TYJ, false);
            m_h.JSState.clear();
        }
        break;
    case TYJ:
        m_h.mbTYJ = on ? 1 : 0;
        m_h.BKZFMoney = m_h.SSMoney();
        break;
    case FP:
        m_h.InvoiceFlag = on ? QStringLiteral("是") : QStringLiteral("否");
        break;
    default:
        break;
    }
    Refresh();
}

void clsPayKinds::Refresh()
{
    m_enabled[TYJ] = !m_h.JSState.isEmpty();
    m_ssMoney = m_h.SSMoney();
    m_bkzfMoney = m_h.BKZFMoney;
    m_zlMoney = m_h.GetZLMoney();
}

void clsPayKinds::SetGZText(const QString &text)
{
    if (text == m_gzText)
        return;
    m_gzText = text;
    m_h.GZMoney = Vb::Val(text);
    // A deposit given back (退押金) pays nothing of the bill: the rest is due without it, as
    // the amount due and the settlement's change test count it. What is signed for and paid
    // by voucher is not due either.
    const double deposit = m_h.mbTYJ != 0 ? 0 : m_h.YJMoney;
    const double rest = Money::Round(m_h.TotalPrice - deposit - m_h.QDMoney - m_h.DJQMoney - m_h.GZMoney);
    m_bkzfMoney = rest;
    m_ssMoney = rest;
    if (m_h.mbTYJ != 0)
        m_zlMoney = m_h.GetZLMoney();
}

bool clsPayKinds::FilterGZKey(QChar &key) const
{
    if (Vb::Val(m_gzText) > m_h.TotalPrice)
        key = QChar(8);
    if (key == QChar(8))
        return true;
    return key.isDigit() || key == QLatin1Char('.');
}

void clsPayKinds::SignedOK(const QString &text)
{
    m_frameQD = false;
    m_h.QDMoney = Vb::Val(text);
    m_ssMoney = m_h.SSMoney();
    m_zlMoney = m_h.GetZLMoney();
}

bool PaidByCard(const QString &skMode) { return skMode == kCard; }

double CardPart(clsHotel &hotel)
{
    if (hotel.SKMode != kCard)
        return 0;
    return qMax(0.0, hotel.SSMoney());
}

bool IsCanJZ(DbAdo &db, clsHotel &hotel, const QString &cardCode, const QString &skMode)
{
    if (skMode != kCard)
        return true;
    auto refuse = [](const QString &text) {
        MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    };
    if (cardCode.isEmpty())
        return refuse(QStringLiteral("储值卡扣除时，卡号不能为空！"));
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select UseFlag, TotalJE, Pwd, ID From Member Where Code=?"),
                                             {cardCode});
    if (!rs)
        return false;
    if (rs->Eof())
        return refuse(QStringLiteral("编号") + cardCode + QStringLiteral("不存在，请重新输入!"));
    const QString useFlag = rs->Fields(0).Text();
    if (!useFlag.isEmpty() && useFlag != QStringLiteral("可用"))
        return refuse(QStringLiteral("卡片处于不可用状态，不能结账！"));
    const double balance = Vb::Val(rs->Fields(1).Text());
    // The card pays the amount due, not the deposit or the on-account part.
    const QString saved = hotel.SKMode;
    hotel.SKMode = skMode;
    const double part = CardPart(hotel);
    hotel.SKMode = saved;
    if (part > balance)
        return refuse(QStringLiteral("卡内余额为[") + Vb::NumToText(balance) + QStringLiteral("]<当前消费金额[") +
                      Vb::NumToText(part) + QStringLiteral("]"));
    const QString pwd = rs->Fields(2).Text();
    if (pwd.isEmpty())
        return true;
    // The PIN goes into the password box of the input dialog, never shown as typed; only a
    // run without the dialogs wired (tests of this layer) answers through the message service.
    QString typed;
    const QString prompt = QStringLiteral("输入正确的密码才能从储值卡扣除！");
    const auto &ask = gFrontDeskServices().AskPassword;
    if (ask ? !ask(nullptr, QStringLiteral("请输入密码"), prompt, typed)
            : !MsgService::Instance().Input(prompt, QStringLiteral("请输入密码"), typed))
        return false;
    if (!MemberPinMatches(pwd, typed))
        return refuse(QStringLiteral("密码不正确，请重新输入,无法结账!"));
    UpgradeStoredMemberPin(db, rs->Fields(3).Value().toInt(), pwd, typed);
    return true;
}

bool clsPayKinds::IsOnAccountMode(const QString &mode)
{
    return mode.trimmed() == QStringLiteral("挂账");
}

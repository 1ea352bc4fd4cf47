#include "HotelSettle.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FormHosts.h"
#include "Money.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "OperRights.h"
#include "OrderWindow.h"
#include "OrderWindowOptions.h"
#include "Recordset.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlHotel.h"
#include "mdlHotelCheck.h"
#include "mdlOrderPrint.h"
#include "mdlReg.h"
#include "mdlShift.h"
#include "mdlUsers.h"

#include <algorithm>

#include <QFileInfo>
#include <QSet>

namespace
{
constexpr int kSettleCommand = 1166;

QString MoneyText(double v)
{
    return Vb::NumToText(Money::Round(v));
}

void Warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
}
}

QString HotelSettle::RelOperSetting()
{
    return QStringLiteral("chkRelOper") + QString::number(kSettleCommand);
}

bool HotelSettle::Load(DbAdo &db, const clsHotel &board, int moduleId, int orderType, const QString &billMan,
                       QString *error)
{
    m_board = board;
    m_work = board;
    m_billMan = billMan;
    m_orderType = orderType;
    m_settled = false;
    m_loaded = false;
    m_guest.reset();
    m_prep = SettlePrep();
    if (!PrepareSettle(db, m_work, moduleId, billMan, m_prep, error))
        return false;
    m_work.BillMan = billMan;
    // A settlement done again keeps the signature it stored until the amount changes.
    m_signedAmount = m_work.QDMan.isEmpty() ? 0 : m_work.QDMoney;

    // The payment mode starts at the first entry of its list, whatever the place held; with
    // deposits all taken by one mode of the list, at that mode, so that the money they leave
    // over goes back the way it came (a card deposit to the card, not out of the drawer).
    const ComboItems modes = CmbListFor(QStringLiteral("skmode")).items;
    if (!modes.isEmpty())
        m_work.SKMode = modes.first().text;
    // A settlement done again lists no open bills: its deposits are those it stored.
    const double deposit = m_prep.DepositKnown ? m_prep.Deposit : m_work.YJMoney;
    const QString depositMode = deposit > 0 ? DepositsMode(db, m_prep.Bills) : QString();
    if (!depositMode.isEmpty() &&
        std::any_of(modes.cbegin(), modes.cend(), [&](const ComboItem &m) { return m.text == depositMode; }))
        m_work.SKMode = depositMode;
    SKMode = m_work.SKMode;
    CardCode = m_work.CustomerCode;
    Remark = m_work.Remark;

    // A guest who has paid more than the bill (deposits) hands over nothing and gets the
    // difference back.
    const double due = m_work.SSMoney();
    m_work.BKZFMoney = due >= 0 ? due : 0;
    m_work.ZLMoney = due >= 0 ? 0 : -due;
    m_ss = MoneyText(due);
    m_paid = MoneyText(m_work.BKZFMoney);
    takeChange(m_work.GetZLMoney());

    // A bill opened with a member's card is settled at the member's discount, as when the
    // card is given at the settlement.
    if (!m_work.CustomerCode.trimmed().isEmpty()) {
        keepGuest();
        RecordsetPtr member =
            db.OpenRecordsetParams(QStringLiteral("Select * From Member Where Code=?"), {m_work.CustomerCode.trimmed()});
        if (member && !member->Eof()) {
            takeMemberDiscount(db, *member);
            takeDue(due);
        }
    }

    m_kinds = std::make_unique<clsPayKinds>(m_work);
    m_kinds->SetEnabled(clsPayKinds::GZ, m_prep.AllowOnAccount);

    RelOper = ReadSetting(RelOperSetting(), 0).toInt() == 1;
    BCard = ReadSetting(OrderWindowOptions::SettingName(QStringLiteral("BCard"), orderType), 0).toInt() == 1;
    m_loaded = true;
    return true;
}

bool HotelSettle::IsMainRow(int row) const
{
    if (row < 0 || row >= m_prep.Bills.size())
        return false;
    const clsHotelPtr &h = m_prep.Bills[row];
    if (h->ID == 0)
        return false;
    for (const clsHotelPtr &other : m_prep.Bills)
        if (other != h && other->ParentID == h->ID)
            return true;
    return false;
}

int HotelSettle::RowObjectId(int row) const
{
    return row >= 0 && row < m_prep.Bills.size() ? m_prep.Bills[row]->ID : 0;
}

QList<clsMtlPtr> HotelSettle::LinesOf(int row) const
{
    if (row < 0 || row >= m_prep.Bills.size() || IsMainRow(row))
        return m_prep.Lines;
    const QString bill = m_prep.Bills[row]->BillCode;
    QList<clsMtlPtr> out;
    for (const clsMtlPtr &m : m_prep.Lines)
        if (m->BillCode == bill)
            out << m;
    return out;
}

void HotelSettle::SetPaidText(const QString &text)
{
    if (!m_kinds)
        return;
    m_paid = text;
    m_work.BKZFMoney = Vb::Val(text);
    takeChange(m_work.GetZLMoney());
}

void HotelSettle::takeKindAmounts()
{
    m_ss = MoneyText(m_kinds->HeaderSSMoney());
    m_paid = MoneyText(m_kinds->HeaderBKZFMoney());
    takeChange(m_kinds->HeaderZLMoney());
    SKMode = m_work.SKMode;
}

bool HotelSettle::FreeOrReturnDenied()
{
    return GiveawayRefused();
}

bool HotelSettle::giveawayRefused() const
{
    // Free or returned, by its box or by a payment mode named so.
    if ((m_work.JSState == QStringLiteral("免费") || m_work.JSState == QStringLiteral("退单") ||
         SKMode == QStringLiteral("免费")) &&
        FreeOrReturnDenied())
        return true;
    // A settlement done again at a lower total than it stored gives the difference away.
    if (m_prep.TotalEditable && Money::Round(m_work.TotalPrice) < Money::Round(m_board.TotalPrice) &&
        GiveawayRefused())
        return true;
    // A signed amount is signed by the operator the signing frame verified, for that amount:
    // one typed in the header alone, or changed there after signing, is no signature.
    if (Money::Round(m_work.QDMoney) != 0 &&
        (m_work.QDMan.isEmpty() || Money::Round(m_work.QDMoney) != Money::Round(m_signedAmount))) {
        Warn(QStringLiteral("签单金额须由签单人在签单框中输入用户和密码确认！"));
        return true;
    }
    return false;
}

bool HotelSettle::SetKind(int kind, bool on)
{
    if (!m_kinds)
        return false;
    // Settling a bill as free or returning it gives away all it charged: the settlement's
    // discount right, asked before anything changes.
    if (on && (kind == clsPayKinds::MF || kind == clsPayKinds::TD) && FreeOrReturnDenied())
        return false;
    if (kind == clsPayKinds::GZ)
        m_gzByMode = false;
    m_work.SKMode = SKMode;
    m_kinds->SetTick(kind, on);
    if (kind == clsPayKinds::QD && !on)
        m_signedAmount = 0;
    takeKindAmounts();
    return true;
}

bool HotelSettle::IsOnAccountMode(const QString &mode)
{
    return clsPayKinds::IsOnAccountMode(mode);
}

void HotelSettle::SetPayMode(const QString &mode)
{
    SKMode = mode;
    if (!m_kinds)
        return;
    const bool onAccount = IsOnAccountMode(mode);
    if (onAccount && !m_kinds->Ticked(clsPayKinds::GZ) && m_kinds->Enabled(clsPayKinds::GZ)) {
        SetKind(clsPayKinds::GZ, true);
        m_gzByMode = true;
    } else if (!onAccount && m_gzByMode) {
        m_gzByMode = false;
        if (m_kinds->Ticked(clsPayKinds::GZ))
            SetKind(clsPayKinds::GZ, false);
    }
    SKMode = mode;
}

void HotelSettle::SetGZText(const QString &text)
{
    if (!m_kinds)
        return;
    m_kinds->SetGZText(text);
    takeKindAmounts();
}

namespace
{
// What goes on account when the on-account box is ticked: all that is still due.
double ProposedOnAccount(const clsHotel &h)
{
    return qMax(0.0, Money::Round(h.TotalPrice - h.YJMoney - h.QDMoney - h.DJQMoney));
}
}

void HotelSettle::SetVoucherText(const QString &text)
{
    takeHeaderFigure(&clsHotel::DJQMoney, text);
}

void HotelSettle::SetSignedText(const QString &text)
{
    takeHeaderFigure(&clsHotel::QDMoney, text);
}

void HotelSettle::SetTotalText(const QString &text)
{
    if (m_prep.TotalEditable)
        takeHeaderFigure(&clsHotel::TotalPrice, text);
}

void HotelSettle::takeHeaderFigure(double clsHotel::*field, const QString &text)
{
    if (!m_kinds)
        return;
    const double value = Money::Round(Vb::Val(text));
    if (value == Money::Round(m_work.*field))
        return;
    const bool paidFollows = m_paid == MoneyText(qMax(0.0, m_work.SSMoney()));
    const bool onAccountFollows =
        m_kinds->Ticked(clsPayKinds::GZ) && Money::Round(Vb::Val(m_kinds->GZText())) == ProposedOnAccount(m_work);
    m_work.*field = value;
    if (onAccountFollows)
        m_kinds->SetGZText(Vb::NumToText(ProposedOnAccount(m_work)));
    if (paidFollows)
        m_work.BKZFMoney = qMax(0.0, m_work.SSMoney());
    m_kinds->Refresh();
    takeKindAmounts();
}

bool HotelSettle::SignedOK(const QString &user, const QString &password, const QString &text)
{
    if (!m_kinds)
        return false;
    QString message;
    if (!TakeNumberInput(text, QStringLiteral("签单金额"), &message)) {
        Warn(message);
        return false;
    }
    const double amount = Money::Round(Vb::Val(text));
    if (amount < 0) {
        Warn(QStringLiteral("签单金额不能小于零！"));
        return false;
    }
    // Signing lowers what the guest pays: the signer is the operator named in the frame,
    // his password verified, and he holds the settlement's discount right.
    QString signer;
    if (amount != 0) {
        const QString name = user.trimmed().isEmpty() ? gUserName : user.trimmed();
        signer = AuthorisingOperator(name, password, kRightSettle, int(RightOp::Change),
                                     QStringLiteral("用户") + name + QStringLiteral("没有签单的权限（宾客结账的修改权限）！"));
        if (signer.isEmpty())
            return false;
    }
    m_kinds->SignedOK(text);
    m_work.QDMan = signer;
    m_signedAmount = amount;
    takeKindAmounts();
    return true;
}

QString HotelSettle::ProposedDebtor() const
{
    return !m_work.Customer.trimmed().isEmpty() ? m_work.Customer.trimmed() : m_work.CorpName.trimmed();
}

QStringList HotelSettle::DebtorChoices(DbAdo &db) const
{
    QStringList names;
    for (const QString &own : {m_work.Customer.trimmed(), m_work.CorpName.trimmed()})
        if (!own.isEmpty() && !names.contains(own))
            names << own;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name From Pub_Customer Order By OrderNo, Code"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString name = Vb::CStr(rs->Fields(0).Value()).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

bool HotelSettle::FillMember(DbAdo &db, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Member Where Code=?"), {code});
    if (!rs)
        return false;
    if (rs->Eof()) {
        Warn(QStringLiteral("编号") + code + QStringLiteral("不存在，请重新输入!"));
        return false;
    }
    // A second card: the first one's member goes, his discount with him.
    const double oldDue = m_work.SSMoney();
    if (m_guest)
        restoreGuest();
    keepGuest();
    for (const auto &[field, value] : GuestFieldsOf(*rs)) {
        m_guest->fields << field;
        m_work.SetValue(field, value);
    }
    takeMemberDiscount(db, *rs);
    takeDue(oldDue);
    CardCode = m_work.CustomerCode;
    return true;
}

bool HotelSettle::SetCardText(const QString &text)
{
    CardCode = text;
    if (!text.trimmed().isEmpty() || !m_guest)
        return false;
    const double oldDue = m_work.SSMoney();
    restoreGuest();
    takeDue(oldDue);
    return true;
}

QStringList HotelSettle::ShownFigures() const
{
    QStringList figures{Vb::NumToText(m_work.Agio), Money::Text(m_work.TotalPrice), m_ss, m_paid, m_change};
    for (const clsHotelPtr &b : m_prep.Bills)
        figures << Money::Text(b->TotalPrice);
    for (const clsMtlPtr &m : m_prep.Lines)
        figures << Money::Text(m->CJPrice()) << Money::Text(m->SumP());
    return figures;
}

void HotelSettle::keepGuest()
{
    if (m_guest)
        return;
    Guest g;
    g.work = m_work;
    g.lines = m_prep.Lines;
    for (const clsHotelPtr &b : std::as_const(m_prep.Bills))
        g.billTotals << b->TotalPrice;
    g.caption = m_prep.Caption;
    m_guest = std::move(g);
}

void HotelSettle::restoreGuest()
{
    const Guest g = std::move(*m_guest);
    m_guest.reset();
    for (const QString &field : g.fields)
        m_work.SetValue(field, g.work.Value(field));
    m_work.CustomerCode.clear();
    m_work.Agio = g.work.Agio;
    if (!g.priced)
        return;
    // The lines as they were listed (SettleLinesAgio put discounted copies in their place).
    m_prep.Lines = g.lines;
    for (qsizetype i = 0; i < m_prep.Bills.size() && i < g.billTotals.size(); ++i)
        m_prep.Bills[i]->TotalPrice = g.billTotals.at(i);
    m_prep.Caption = g.caption;
    m_work.TotalPrice = g.work.TotalPrice;
}

void HotelSettle::takeMemberDiscount(DbAdo &db, Recordset &member)
{
    double agio = 0;
    // A member without a discount of his own keeps the bill's.
    if (!member.HasField(QStringLiteral("YHAgio")) ||
        !OrderWindow::ParseDiscount(Vb::CStr(member.Value(QStringLiteral("YHAgio"))), agio))
        return;
    m_work.Agio = agio;
    // The member's discount reaches the lines being settled, so what is due (and what
    // the card pays) is the discounted total.
    if (SettleLinesAgio(db, m_prep, m_work, m_board, agio) && m_guest)
        m_guest->priced = true;
}

void HotelSettle::takeDue(double oldDue)
{
    const double due = m_work.SSMoney();
    // Money the cashier has not typed yet follows the amount due.
    if (m_paid == MoneyText(qMax(0.0, oldDue))) {
        m_work.BKZFMoney = qMax(0.0, due);
        m_paid = MoneyText(m_work.BKZFMoney);
    }
    m_ss = MoneyText(due);
    takeChange(m_work.GetZLMoney());
}

void HotelSettle::TakeHeader(const clsHotel &typed)
{
    // An amount of 0 is signed by no one: the settlement is stored naming no signer for it.
    m_work.QDMoney = typed.QDMoney;
    m_work.DJQMoney = typed.DJQMoney;
    m_work.InAccount = typed.InAccount;
    m_work.Customer = typed.Customer;
    m_work.Custom1 = typed.Custom1;
    m_work.Custom2 = typed.Custom2;
    m_work.Custom3 = typed.Custom3;
    m_work.Custom4 = typed.Custom4;
    Remark = typed.Remark;
    // A settlement redone may change its total.
    if (m_prep.TotalEditable)
        m_work.TotalPrice = typed.TotalPrice;
}

void HotelSettle::takeChange(double change)
{
    m_change = MoneyText(GivesBack(m_work) ? -m_work.SSMoney() : change);
}

void HotelSettle::readBack(clsHotel &h) const
{
    h.ZLMoney = Vb::Val(m_change);
    h.SKMode = SKMode;
    h.CustomerCode = CardCode;
    h.Remark = Remark;
    // Money given back takes nothing from the guest, whatever was typed as paid.
    h.BKZFMoney = GivesBack(h) ? 0 : Vb::Val(m_paid);
}

bool HotelSettle::logSignature(DbAdo &db, const clsHotel &paid) const
{
    if (Money::Round(paid.QDMoney) == 0 || paid.QDMan.isEmpty())
        return true;
    return LogAuthorised(db, paid.BillCode, QStringLiteral("签单") + MoneyText(paid.QDMoney), QStringLiteral("签单"),
                         paid.QDMan);
}

QString HotelSettle::PayModeNotice(DbAdo &db) const
{
    if (!m_loaded || m_settled)
        return QString();
    clsHotel trial = m_work;
    readBack(trial);
    const QString stored = StoredPayMode(db, trial, m_prep.Bills);
    const bool same = IsCashMode(stored) ? IsCashMode(SKMode) : stored == SKMode.trimmed();
    if (same)
        return QString();
    return QStringLiteral("应退宾客") + MoneyText(-trial.SSMoney()) + QStringLiteral("元以[") + stored +
           QStringLiteral("]退还，本单付款方式记为[") + stored + QStringLiteral("]，而不是所选的[") + SKMode.trimmed() +
           QStringLiteral("]！");
}

bool HotelSettle::Ok(DbAdo &db)
{
    if (!m_loaded) {
        Warn(QStringLiteral("结账单据还未准备好，不能结账！"));
        return false;
    }
    if (m_settled) {
        Warn(QStringLiteral("该账单已经结账！"));
        return false;
    }
    // Told before anything is asked (a right, a card's PIN).
    if (NothingToSettle(m_prep)) {
        Warn(NothingToSettleText());
        return false;
    }
    // Whatever gives part of the bill away, refused before any question.
    if (giveawayRefused())
        return false;
    // Paid "on account" books what is due as owed, exactly as the on-account box; a bill
    // that may not go on account (one on account already, a settlement redone) is refused.
    if (IsOnAccountMode(SKMode) && m_work.JSState != QStringLiteral("挂账")) {
        if (!m_kinds->Enabled(clsPayKinds::GZ)) {
            Warn(QStringLiteral("该账单不能挂账，请选择其他付款方式！"));
            return false;
        }
        SetPayMode(SKMode);
    }
    // The typed amounts are numbers or the cashier is told which one is not.
    {
        QString message;
        const bool onAccount = m_work.JSState == QStringLiteral("挂账");
        if (!TakeNumberInput(m_paid, QStringLiteral("宾客支付"), &message) ||
            (onAccount && !TakeNumberInput(m_kinds->GZText(), QStringLiteral("挂账金额"), &message))) {
            Warn(message);
            return false;
        }
    }
    WriteSetting(RelOperSetting(), RelOper ? 1 : 0);
    WriteSetting(OrderWindowOptions::SettingName(QStringLiteral("BCard"), m_orderType), BCard ? 1 : 0);
    // The checks and the write work on a copy: a refusal keeps the window as it was typed.
    clsHotel trial = m_work;
    readBack(trial);
    if (!CheckSettle(db, trial, m_kinds->GZText(), trial.CustomerCode))
        return false;
    // What goes on account is owed by someone: the party the cashier named, else the guest
    // (or the company); with none of them the bill is not put on account.
    if (trial.JSState == QStringLiteral("挂账") && trial.GZMoney > 0) {
        if (Debtor.trimmed().isEmpty())
            Debtor = ProposedDebtor();
        if (Debtor.trimmed().isEmpty()) {
            Warn(QStringLiteral("请输入挂账单位/个人，挂账必须有人欠款！"));
            return false;
        }
    }
    QString error;
    // One transaction; a deadlock or serialization conflict is tried once more.
    const clsHotel typed = trial;
    QString note;
    if (!RunDbTransaction(db, [&](QString *why) {
            trial = typed;
            return SettleHotel(db, trial, m_board, m_prep, m_billMan, why, Debtor, &m_stale, &note) &&
                   logSignature(db, trial);
        }, &error)) {
        Warn(error.isEmpty() ? QStringLiteral("结账没有完成，请重新结账！") : error);
        return false;
    }
    m_work = trial;
    m_settled = true;
    // A settlement done again: what this shift books of it.
    if (!note.isEmpty())
        MsgBox(note, MsgService::OKOnly, MsgService::Information);
    return true;
}

// ---- receipt ----

QString SettleReceiptTemplate()
{
    return gRun().DftPathRpt + QStringLiteral("/酒店管理/宾客结账.tab");
}

namespace
{
// The header row (by its code) and the lines of the bills in the order given, each bill's in
// its own order.
bool LoadPrintRows(DbAdo &db, const QString &mainSql, const QString &code, const QStringList &bills,
                   SettleReceipt &out, QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = UserDbMessage(text);
        return false;
    };
    out = SettleReceipt();
    out.main = db.OpenRecordsetParams(mainSql, {code});
    if (!out.main)
        return fail(db.LastError());
    if (out.main->Eof())
        return fail(QStringLiteral("单据[") + code + QStringLiteral("]不存在！"));
    QStringList marks, order;
    QVariantList params;
    for (int i = 0; i < bills.size(); ++i) {
        marks << QStringLiteral("?");
        params << bills[i];
    }
    for (int i = 0; i < bills.size(); ++i) {
        order << QStringLiteral(" When ? Then ") + QString::number(i);
        params << bills[i];
    }
    const QString sql = bills.isEmpty()
                            ? QStringLiteral("Select * From Hotel_XFMX Where 1=0")
                            : QStringLiteral("Select * From Hotel_XFMX Where BillCode In (") + marks.join(QLatin1Char(',')) +
                                  QStringLiteral(") Order By Case BillCode") + order.join(QString()) +
                                  QStringLiteral(" End, OrderNo, ID");
    out.detail = db.OpenRecordsetParams(sql, params);
    if (!out.detail)
        return fail(db.LastError());
    BuildRptParm(out.parms, clsOrder(), 0, QString(), &db);
    return true;
}

bool PrintRows(QWidget *host, const QString &path, const SettleReceipt &r, int direct, const QString &caption)
{
    const auto &print = gFormServices().PrintRecord;
    if (!print) {
        ReportNotAvailable(kSettleCommand, caption, QStringLiteral("HotelSettle"));
        return false;
    }
    return print(host, path, *r.main, *r.detail, r.parms, 0, direct);
}

bool TemplateExists(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    return false;
}
}

bool LoadSettleReceipt(DbAdo &db, const clsHotel &paid, const SettlePrep &prep, SettleReceipt &out, QString *error)
{
    QStringList bills, places;
    for (const clsHotelPtr &h : prep.Bills) {
        if (!h->BillCode.isEmpty() && !bills.contains(h->BillCode))
            bills << h->BillCode;
        if (!h->Code.isEmpty() && !places.contains(h->Code))
            places << h->Code;
    }
    if (!LoadPrintRows(db, QStringLiteral("Select * From Hotel_SFB Where BillCode=?"), paid.BillCode, bills, out, error))
        return false;
    const clsHotelPtr first = prep.Bills.isEmpty() ? nullptr : prep.Bills.first();
    out.parms.insert(QStringLiteral("placecodes"), places.join(QLatin1Char(',')));
    out.parms.insert(QStringLiteral("begindate"), first ? first->BeginDate : QString());
    out.parms.insert(QStringLiteral("enddate"), paid.EndDate);
    out.parms.insert(QStringLiteral("cuscount"), QString::number(first ? first->CusCount : paid.CusCount));
    out.parms.insert(QStringLiteral("bkzfmoney"), MoneyText(paid.BKZFMoney));
    out.parms.insert(QStringLiteral("zlmoney"), MoneyText(paid.ZLMoney));
    out.parms.insert(QStringLiteral("billman"), paid.BillMan);
    return true;
}

bool PrintSettleReceipt(QWidget *host, DbAdo &db, const clsHotel &paid, const SettlePrep &prep, int direct)
{
    const QString notPrinted = QStringLiteral("结账已经完成，但结账单没有打印");
    const QString path = SettleReceiptTemplate();
    if (!TemplateExists(path))
        return false;
    SettleReceipt r;
    QString error;
    if (!LoadSettleReceipt(db, paid, prep, r, &error)) {
        Warn(notPrinted + QStringLiteral("：") + error);
        return false;
    }
    if (!PrintRows(host, path, r, direct, QStringLiteral("结账单"))) {
        Warn(notPrinted + QStringLiteral("。"));
        return false;
    }
    return true;
}

QString GuestBillTemplate()
{
    return gRun().DftPathRpt + QStringLiteral("/酒店管理/宾客账单.tab");
}

bool LoadGuestBill(DbAdo &db, const QString &billCode, SettleReceipt &out, QString *error)
{
    if (!LoadPrintRows(db, QStringLiteral("Select * From Hotel_BKKD Where BillCode=?"), billCode, {billCode}, out, error))
        return false;
    out.parms.insert(QStringLiteral("placecodes"), Vb::CStr(out.main->Value(QStringLiteral("Code"))));
    return true;
}

bool PrintGuestBill(QWidget *host, DbAdo &db, const QString &billCode, int direct)
{
    const QString path = GuestBillTemplate();
    if (!TemplateExists(path))
        return false;
    SettleReceipt r;
    QString error;
    if (!LoadGuestBill(db, billCode, r, &error)) {
        Warn(QStringLiteral("账单没有打印：") + error);
        return false;
    }
    return PrintRows(host, path, r, direct, QStringLiteral("打印账单"));
}

bool FillSettleReceipt(DbAdo &db, const QString &templatePath, const clsHotel &paid, const SettlePrep &prep,
                       ReportSheet &sheet, QString *error)
{
    if (!sheet.Load(templatePath, error))
        return false;
    SettleReceipt r;
    if (!LoadSettleReceipt(db, paid, prep, r, error))
        return false;
    const ReportTable main = ReportTable::FromRecordset(r.main.get());
    const ReportTable detail = ReportTable::FromRecordset(r.detail.get());
    ReportParams params;
    for (auto it = r.parms.cbegin(); it != r.parms.cend(); ++it)
        params.Add(it.key(), it.value());
    return sheet.Fill(&main, &detail, params, nullptr, QString(), error);
}

bool ExportSettleReceiptPdf(DbAdo &db, const QString &templatePath, const clsHotel &paid, const SettlePrep &prep,
                            const QString &pdfPath, QString *error)
{
    ReportSheet sheet;
    return FillSettleReceipt(db, templatePath, paid, prep, sheet, error) && ReportRenderer::ExportPdf(sheet, pdfPath, error);
}

#include "mdlHotelReturns.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlHotel.h"

#include <algorithm>
#include <cmath>

bool ReadHeldGoods(DbAdo &db, const QStringList &bills, HeldByGoods &out)
{
    out.clear();
    if (bills.isEmpty())
        return true;
    QVariantList params;
    for (const QString &b : bills)
        params << b;
    // Line by line: each line's money is rounded as it is stored and shown.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select CLCode, CLName, Amount, SumP From Hotel_XFMX Where BillCode In ") + HotelInMarks(params.size()), params);
    if (!rs)
        return false;
    for (; !rs->Eof(); rs->MoveNext())
        out[Vb::CStr(rs->Fields(0).Value()).trimmed().toUpper()].Hold(
            Vb::CStr(rs->Fields(1).Value()).trimmed(), Vb::Val(Vb::CStr(rs->Fields(2).Value())), Money::Units(rs->Fields(3).Value()));
    return true;
}

void HeldGoods::Hold(const QString &lineName, double lineAmount, qint64 lineMoney)
{
    if (name.isEmpty())
        name = lineName;
    amount += lineAmount;
    money += lineMoney;
    if (lineAmount > 1e-9)
        charged.append({lineAmount, lineMoney});
}

namespace
{
// The least the bill charges for that many of the goods: its cheapest charged units first.
// Which units earlier returns took back is not recorded, so the units still held are judged
// at the lowest prices the bill charged any of them: a return then gives back at most what
// the bill charged for the units it returns, whichever they were, and a guest never keeps a
// unit for less than the lowest price it was charged at (a gift's 0.00 included). A part of
// a line counts at that line's price per unit, rounded down, so that rounding never refuses
// a return at the price charged.
qint64 LeastCharged(const HeldGoods &g, double amount)
{
    if (amount <= 1e-9)
        return 0;
    QList<HeldGoods::Charged> lines = g.charged;
    std::stable_sort(lines.begin(), lines.end(), [](const HeldGoods::Charged &a, const HeldGoods::Charged &b) {
        return double(a.money) * b.amount < double(b.money) * a.amount;
    });
    qint64 least = 0;
    double left = amount;
    for (const HeldGoods::Charged &l : lines) {
        if (left <= 1e-9)
            break;
        if (l.amount <= left + 1e-9) {
            least += l.money;
            left -= l.amount;
        } else {
            least += qint64(std::floor(double(l.money) * left / l.amount));
            left = 0;
        }
    }
    return least;
}

qint64 ChargedMoney(const HeldGoods &g)
{
    qint64 sum = 0;
    for (const HeldGoods::Charged &l : g.charged)
        sum += l.money;
    return sum;
}
}  // namespace

QString ReturnBeyondBill(const HeldByGoods &before, const HeldByGoods &after)
{
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const HeldGoods was = before.value(it.key());
        const HeldGoods &now = it.value();
        const QString name = (now.name.isEmpty() ? it.key() : now.name);
        // What the save took back of it: fewer than before, or less money.
        if (now.amount < -1e-9 && now.amount < was.amount - 1e-9) {
            const double sold = std::max(0.0, was.amount);
            return QStringLiteral("[") + name + QStringLiteral("]的退单数量超过了该账单的消费数量（可退") +
                   Vb::NumToText(sold) + QStringLiteral("），本次没有保存！");
        }
        // Money given back beyond what the units held are charged at the least: refused when
        // this save gave back more, or more money of a goods already beyond (a bill stored so
        // by an earlier version stays as it is otherwise).
        const qint64 beyond = LeastCharged(now, now.amount) - now.money;
        if (beyond > 0 && (beyond > LeastCharged(was, was.amount) - was.money || now.money < was.money)) {
            // What returns may give back in all, less what earlier returns gave back.
            const qint64 most = ChargedMoney(now) - LeastCharged(now, now.amount) - (ChargedMoney(was) - was.money);
            return QStringLiteral("[") + name + QStringLiteral("]的退单金额超过了该账单为退回商品收取的金额（最多可退") +
                   Money::Text(Money::FromUnits(std::max<qint64>(0, most))) +
                   QStringLiteral("），本次没有保存！要少收留下的商品，请打折或赠送。");
        }
    }
    return QString();
}

bool CheckReturnsHeld(DbAdo &db, const QString &billCode, const HeldByGoods &before, QString *error)
{
    HeldByGoods after;
    if (!ReadHeldGoods(db, {billCode}, after)) {
        if (error)
            *error = UserDbMessage(db);
        return false;
    }
    const QString why = ReturnBeyondBill(before, after);
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}

QString MoneyBackBeyondPaid(qint64 back, qint64 paidIn)
{
    if (back <= 0 || back <= paidIn)
        return QString();
    return QStringLiteral("退还宾客的金额（") + Money::Text(Money::FromUnits(back)) +
           QStringLiteral("）超过了宾客在该账单已支付的金额（") + Money::Text(Money::FromUnits(std::max<qint64>(0, paidIn))) +
           QStringLiteral("），本次没有结账！");
}

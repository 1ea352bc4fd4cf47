#include "mdlHotelReturns.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlHotel.h"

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
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = Vb::CStr(rs->Fields(0).Value()).trimmed().toUpper();
        HeldGoods &g = out[code];
        if (g.name.isEmpty())
            g.name = Vb::CStr(rs->Fields(1).Value()).trimmed();
        g.amount += Vb::Val(Vb::CStr(rs->Fields(2).Value()));
        g.money += Money::Units(rs->Fields(3).Value());
    }
    return true;
}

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
        if (now.money < 0 && now.money < was.money)
            return QStringLiteral("[") + name + QStringLiteral("]的退单金额超过了该账单的消费金额（可退") +
                   Money::Text(Money::FromUnits(std::max<qint64>(0, was.money))) + QStringLiteral("），本次没有保存！");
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

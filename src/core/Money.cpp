#include "Money.h"

#include "VbRuntime.h"

#include <cmath>

namespace Money
{
qint64 Cents(double value)
{
    if (!std::isfinite(value))
        return 0;
    // RoundMoney gives the double nearest the rounded decimal, so a hundred times it is
    // within a rounding error of the whole number of cents.
    return std::llround(Vb::RoundMoney(value, 2) * 100.0);
}

qint64 Cents(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    bool number = false;
    const double d = value.toDouble(&number);
    if (number && value.typeId() != QMetaType::QString)
        return Cents(d);
    return Cents(Vb::Val(Vb::CStr(value)));
}

double FromCents(qint64 cents) { return double(cents) / 100.0; }

QString Text(double value) { return QString::number(Round(value), 'f', 2); }
}

#include "Money.h"

#include "VbRuntime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const int *g_moneyLen = nullptr;

constexpr int kMaxDecimals = 6;
constexpr double kPow10[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

int Kept(int digits) { return std::clamp(digits, 0, kMaxDecimals); }

// A rounded amount as whole units of 10^-digits. Vb::Round gives the double nearest the
// rounded decimal, so the scaled value is within a rounding error of a whole number; amounts
// past what 64 bits hold stop at the limit instead of wrapping.
qint64 Scaled(double rounded, int digits)
{
    const double scaled = rounded * kPow10[digits];
    constexpr double limit = 9.2e18;
    if (!(std::fabs(scaled) < limit))
        return scaled > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return std::llround(scaled);
}
}  // namespace

namespace Money
{
void ReadDecimalsFrom(const int *moneyLen) { g_moneyLen = moneyLen; }

int Decimals() { return Kept(g_moneyLen ? *g_moneyLen : 2); }

double Value(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    bool number = false;
    const double d = value.toDouble(&number);
    const double v = number && value.typeId() != QMetaType::QString ? d : Vb::Val(Vb::CStr(value));
    return std::isfinite(v) ? v : 0.0;
}

double Round(double value, int digits)
{
    if (!std::isfinite(value))
        return 0;
    const double r = Vb::Round(value, Kept(digits));
    return r == 0 ? 0.0 : r;  // no negative zero: -0.001 is "0.00", not "-0.00"
}

qint64 Units(double value)
{
    const int d = Decimals();
    return Scaled(Round(value, d), d);
}

double FromUnits(qint64 units) { return double(units) / kPow10[Decimals()]; }

qint64 Cents(double value) { return Scaled(Round(value, 2), 2); }

double FromCents(qint64 cents) { return double(cents) / 100.0; }

QString Text(double value) { return QString::number(Round(value), 'f', Decimals()); }
}

#pragma once
// Money as the whole program stores, compares and shows it: amounts rounded to the account
// set's money decimals ("MoneyLen") by one rule, half to the even digit decided on the
// decimal value, not on the binary double (2.665 is 2.66, 2.675 is 2.68, 0.125 is 0.12,
// -3.445 is -3.44). Bill lines, the settlement, the handover and the reports round every
// amount through here, never through a text of the amount nor through Vb::Round directly.
//
// An amount at MoneyLen decimals is also a whole number of units of its last decimal
// (cents at two), so that sums compare exactly; the cents functions stay for the callers
// that keep cents whatever MoneyLen says.

#include <QString>
#include <QVariant>

namespace Money
{
// The decimals live with the account set's business options, above this layer: the layer
// that loads them points Money at the value once, and every later change of the option is
// read from there. Without it (nullptr), two.
void ReadDecimalsFrom(const int *moneyLen);
// The money decimals in use, kept to 0..6 so that a unit count of any amount a till sees
// fits 64 bits.
int Decimals();

// The amount of a stored value: a number, or the leading number of a text as Vb::Val reads
// it; null and not a finite number are 0.
double Value(const QVariant &value);

// The amount rounded to digits decimals (kept to 0..6); not a finite number gives 0.
double Round(double value, int digits);
// The amount rounded to the money decimals.
inline double Round(double value) { return Round(value, Decimals()); }
inline double Round(const QVariant &value) { return Round(Value(value)); }

// The amount in units of its last money decimal, and back.
qint64 Units(double value);
inline qint64 Units(const QVariant &value) { return Units(Value(value)); }
double FromUnits(qint64 units);

// The amount in cents, whatever the money decimals; not a finite number gives 0.
qint64 Cents(double value);
inline qint64 Cents(const QVariant &value) { return Cents(Value(value)); }
double FromCents(qint64 cents);

// The amount with the money decimals, as the handover shows and prints it ("12.50",
// "-3.00" at two; "0.00" for an amount that rounds to nothing).
QString Text(double value);
// Two amounts that round to the same money.
inline bool Same(double a, double b) { return Units(a) == Units(b); }
}

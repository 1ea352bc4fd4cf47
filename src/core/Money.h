#pragma once
// Money as the front desk adds it up: whole cents in a 64-bit integer, rounded by one rule,
// half away from zero decided on the decimal value (2.675 is 2.68, -0.005 is -0.01), as
// Vb::RoundMoney rounds. The settlement, the handover and the front-desk reports round every
// amount they store, compare or show through here, never through a text of the amount.

#include <QString>
#include <QVariant>

namespace Money
{
// The amount in cents; not a finite number gives 0.
qint64 Cents(double value);
// A stored value (a number, or the leading number of a text as Vb::Val reads it; null is 0).
qint64 Cents(const QVariant &value);
double FromCents(qint64 cents);
// The amount rounded to the cent.
inline double Round(double value) { return FromCents(Cents(value)); }
inline double Round(const QVariant &value) { return FromCents(Cents(value)); }
// The amount with two decimals, as the handover shows and prints it ("12.50", "-3.00").
QString Text(double value);
// Two amounts that round to the same cent.
inline bool Same(double a, double b) { return Cents(a) == Cents(b); }
}

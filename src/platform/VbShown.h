#pragma once
// Figures as the screen and the paper show them. Basic's Format (VbRuntime.h) rounds a half
// at the last digit shown away from zero, and keeps doing so: the SQL function of that name
// runs stored report and drop-down SQL alike on both engines, and codes are built with it.
// A grid cell, a total row or a printed cell that shows a price or an amount at fewer
// decimals than it holds rounds instead half to the even digit, decided on the decimal value,
// as Round and money round, so that a price never shows a cent more than the amount beside it.

#include <QString>
#include <QVariant>

namespace Vb
{
// Format's patterns, rounding as money rounds ("0.00": 2.665 shows "2.66", 2.675 "2.68",
// -2.665 "-2.66", -0.005 "0.00").
QString FormatShown(const QVariant &v, const QString &pattern);
// The number with exactly decimals digits after the point (none at 0), rounded as
// FormatShown rounds; never a minus sign on a figure that shows as zero.
QString FixedShown(double value, int decimals);
}

#pragma once
// Helpers shared by the files of the Basic runtime: the decimal digits of a double, Basic's
// number text, the kind of a value, and date serial numbers; nothing outside the runtime
// includes this header.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Vb::Detail
{
// Day 0 of Basic's date serial numbers.
extern const QDate SerialEpoch;

// A finite double as its decimal digits (at most 15 significant, no trailing zeros) and the
// power of ten of the first digit: value = 0.d1d2d3... * 10^pointPos. Zero gives no digits.
struct Decimal
{
    bool negative = false;
    QString digits;     // '0'..'9', first digit non-zero, no trailing zeros
    int pointPos = 0;   // digits before the decimal point (may be <= 0)
};

enum class Tie { Even, AwayFromZero };

Decimal ToDecimal(double value);
// Rounds to `decimals` digits after the point on the decimal digits.
Decimal RoundDecimal(Decimal d, int decimals, Tie tie);
// The integer and fraction digit texts of a decimal (integer "" when below 1).
void SplitDecimal(const Decimal &d, QString &intPart, QString &fracPart);
QString DecimalText(const Decimal &d);
double DecimalValue(const Decimal &d);

// Basic's numeric text: blanks around, a sign, digits with thousands commas, a point, an
// exponent; or &H / &O literals. Everything must be used.
bool ParseNumberText(const QString &text, double &out);

bool IsDateVariant(const QVariant &v);
bool IsNumberVariant(const QVariant &v);
bool IsNullVariant(const QVariant &v);

QDateTime FromOleSerial(double v, bool &ok);
double ToOleSerial(const QDateTime &dt);
int WeekOfYear(const QDate &d);
}

/*
 * Converts values held in QVariant to numbers and text, rounds numbers and provides Basic's string
 * functions with their 1-based positions. Rounding works on decimal digits: ToDecimal turns a
 * double into digits and a point position, RoundDecimal cuts them, and DecimalText or DecimalValue
 * turns them back. CDbl is the centre of the numeric conversions: CLng adds Round to it, CInt
 * narrows CLng, and failures travel up through the ok flags with 0 as the result. Text is read
 * strictly by ParseNumberText or leniently by Val. Dates take part as serial numbers, in days from
 * SerialEpoch.
 */
#include "VbRuntime.h"
#include "VbRuntimePrivate.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <iterator>
#include <limits>

namespace Vb
{
namespace Detail
{
// Day 0 of Basic's date serial numbers.
const QDate SerialEpoch(1899, 12, 30);

// The digits read as a fraction 0.ddd times ten to the power pointPos: 1234.5 becomes "12345" with
// pointPos 4, and 0.05 becomes "5" with pointPos -1.
Decimal ToDecimal(double value)
{
    Decimal d;
    // Zero, NaN and infinity come back without digits, so a caller that must tell them apart has
    // to test before calling, as Round and NumToText do.
    if (!std::isfinite(value) || value == 0.0)
        return d;
    d.negative = value < 0;
    // "d.dddddddddddddde+XX": 15 significant digits, as Basic shows a double.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    // RoundDecimal relies on there being no trailing zeros: it takes a 5 as an exact half when no
    // digit follows it.
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    d.digits = digits;
    d.pointPos = exponent + 1;
    if (d.digits.isEmpty())
        d.negative = false;
    return d;
}

// Rounds to `decimals` digits after the point on the decimal digits.
Decimal RoundDecimal(Decimal d, int decimals, Tie tie)
{
    // Negative decimals round to the left of the point: 1234.5 with -2 keeps 4 - 2 = 2 digits and
    // becomes 1200.
    const int keep = d.pointPos + decimals;   // digits that stay
    if (keep >= d.digits.size())
        return d;
    // The first dropped place is then a zero before the stored digits, so the value is below half
    // a unit and vanishes: 0.004 to one decimal has keep = -1.
    if (keep < 0) {
        d.digits.clear();
        d.negative = false;
        return d;
    }
    // This digit decides. With keep 0 nothing stands before it, and the missing digit counts as an
    // even 0: 0.05 to one decimal gives 0 with Tie::Even and 0.1 with Tie::AwayFromZero.
    const QChar first = d.digits.at(keep);
    bool up;
    if (first > QLatin1Char('5'))
        up = true;
    else if (first < QLatin1Char('5'))
        up = false;
    else if (keep + 1 < d.digits.size())
        up = true;   // digits after the 5 are non-zero (no trailing zeros are kept)
    else if (tie == Tie::AwayFromZero)
        up = true;
    else
        up = keep > 0 && (d.digits.at(keep - 1).digitValue() % 2) == 1;
    QString kept = d.digits.left(keep);
    if (up) {
        int i = kept.size() - 1;
        // Carries through nines. 9.99 to one decimal keeps "99", which turns to "00", gets a 1 in
        // front and has its point moved one place, giving 10.
        while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++d.pointPos;
        } else {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        }
    }
    // Restores the form without trailing zeros that the other functions expect.
    while (kept.endsWith(QLatin1Char('0')))
        kept.chop(1);
    d.digits = kept;
    // A number rounded to nothing loses its sign, so "-0" cannot appear.
    if (d.digits.isEmpty())
        d.negative = false;
    return d;
}

// The integer and fraction digit texts of a decimal (integer "" when below 1).
void SplitDecimal(const Decimal &d, QString &intPart, QString &fracPart)
{
    intPart.clear();
    fracPart.clear();
    if (d.digits.isEmpty())
        return;
    // The three cases by example: "5" at -1 gives the fraction "05", "12" at 4 gives the integer
    // "1200", and "12345" at 4 gives "1234" and "5". The sign is left to the caller.
    if (d.pointPos <= 0) {
        fracPart = QString(-d.pointPos, QLatin1Char('0')) + d.digits;
    } else if (d.pointPos >= d.digits.size()) {
        intPart = d.digits + QString(d.pointPos - d.digits.size(), QLatin1Char('0'));
    } else {
        intPart = d.digits.left(d.pointPos);
        fracPart = d.digits.mid(d.pointPos);
    }
}

QString DecimalText(const Decimal &d)
{
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString intPart, fracPart;
    SplitDecimal(d, intPart, fracPart);
    QString out = d.negative ? QStringLiteral("-") : QString();
    // SplitDecimal leaves the integer part empty below 1; the 0 is supplied here, so 0.05 does not
    // read ".05".
    out += intPart.isEmpty() ? QStringLiteral("0") : intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    return out;
}

double DecimalValue(const Decimal &d)
{
    // Going through the text yields the double nearest to the rounded decimal, which arithmetic on
    // powers of ten would not ensure.
    return DecimalText(d).toDouble();
}

// Basic's numeric text: blanks around, a sign, digits with thousands commas, a point, an
// exponent; or &H / &O literals. Everything must be used.
bool ParseNumberText(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('&'))) {
        // Val stops quietly at the first unsuitable character, so the expression below has to
        // confirm that the whole text is a literal.
        const double v = Val(t);
        static const QRegularExpression radix(QStringLiteral("^&([hH][0-9A-Fa-f]+|[oO]?[0-7]+)$"));
        if (!radix.match(t).hasMatch())
            return false;
        out = v;
        return true;
    }
    // The places of the commas are not checked, so "1,2,3" reads as 123; the one demand is that a
    // digit comes first.
    static const QRegularExpression num(QStringLiteral(
        "^[+-]?\\s*(?:\\d[\\d,]*(?:\\.\\d*)?|\\.\\d+)(?:[eEdD][+-]?\\d+)?$"));
    if (!num.match(t).hasMatch())
        return false;
    QString c = t;
    c.remove(QLatin1Char(','));
    c.remove(QLatin1Char(' '));
    c.replace(QLatin1Char('d'), QLatin1Char('e'));
    c.replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    out = c.toDouble(&ok);
    // Numbers too large for a double are refused as well. out may have been overwritten by then,
    // so callers must go by the return value.
    return ok && std::isfinite(out);
}

bool IsDateVariant(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

bool IsNumberVariant(const QVariant &v)
{
    // Bool is not in the list; functions that accept it test for it themselves, as CDbl does to
    // turn True into -1.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsNullVariant(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QDateTime FromOleSerial(double v, bool &ok)
{
    // Both bounds are exclusive; a serial beyond them, or a non-finite one, gives an invalid
    // QDateTime and ok = false.
    ok = std::isfinite(v) && v > -657435.0 && v < 2958466.0;
    if (!ok)
        return {};
    // The whole part counts days from the epoch in either direction, while the fraction is a time
    // of day that runs forward even for negative serials: -1.25 is 29 December 1899 at 06:00.
    const double whole = std::trunc(v);
    const double frac = std::fabs(v - whole);
    qint64 secs = qint64(std::llround(frac * 86400.0));
    qint64 days = qint64(whole);
    if (secs >= 86400) {
        secs -= 86400;
        days += v < 0 ? -1 : 1;
    }
    return QDateTime(SerialEpoch.addDays(days), QTime(0, 0).addSecs(int(secs)));
}

double ToOleSerial(const QDateTime &dt)
{
    const qint64 days = SerialEpoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Mirrors FromOleSerial: before the epoch the time is subtracted, so 29 December 1899 at 06:00
    // is -1 - 0.25 = -1.25.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

int WeekOfYear(const QDate &d)
{
    // Week 1 holds 1 January; weeks start on Sunday.
    const QDate jan1(d.year(), 1, 1);
    // Qt numbers Sunday 7, which the remainder turns into 0. In 2024, 1 January is a Monday with
    // offset 1, so Saturday the 6th gives (5 + 1) / 7 + 1 = 1 and Sunday the 7th gives (6 + 1) / 7
    // + 1 = 2.
    const int offset = jan1.dayOfWeek() % 7;   // Sunday 0 .. Saturday 6
    return (jan1.daysTo(d) + offset) / 7 + 1;
}

}

using namespace Detail;

namespace
{
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
}

// ---- numbers ------------------------------------------------------------------------------

double Val(const QString &text)
{
    // Reads as much of the start as makes a number and ignores the rest; blanks are skipped even
    // between digits, so "1 2 3 kg" gives 123. A comma ends the number, so "1,234" gives 1, unlike
    // in ParseNumberText. Text without a number gives 0, with no sign of failure.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && IsBlank(text.at(i)))
            ++i;
    };
    skip();
    if (i + 1 < n && text.at(i) == QLatin1Char('&')) {
        const QChar kind = text.at(i + 1).toUpper();
        int base = 8;
        // With a plain & the digits start right here; an H or O moves j one further.
        qsizetype j = i + 1;
        if (kind == QLatin1Char('H')) {
            base = 16;
            ++j;
        } else if (kind == QLatin1Char('O')) {
            ++j;
        }
        quint64 value = 0;
        int count = 0;
        for (; j < n; ++j) {
            const char16_t ch = text.at(j).unicode();
            if (IsBlank(text.at(j)))
                continue;
            int dv = -1;
            if (ch >= u'0' && ch <= u'9')
                dv = ch - u'0';
            else if (ch >= u'a' && ch <= u'f')
                dv = ch - u'a' + 10;
            else if (ch >= u'A' && ch <= u'F')
                dv = ch - u'A' + 10;
            // Ends the literal at a digit the base does not have, such as 8 in octal.
            if (dv < 0 || dv >= base)
                break;
            value = value * quint64(base) + quint64(dv);
            ++count;
            if (value > 0xFFFFFFFFull)
                break;
        }
        if (count == 0)
            return 0;
        // Like Basic's literals: a 16-bit value when it fits, otherwise 32-bit, both signed.
        if (value <= 0xFFFF)
            return double(qint16(quint16(value)));
        return double(qint32(quint32(value & 0xFFFFFFFFu)));
    }
    QString num;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        num += text.at(i);
        ++i;
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (IsBlank(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            // A second point ends the number: "1.2.3" gives 1.2.
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // An exponent counts only with at least one digit.
    if (i < n) {
        const QChar e = text.at(i).toLower();
        if (e == QLatin1Char('e') || e == QLatin1Char('d')) {
            qsizetype j = i + 1;
            QString exp = QStringLiteral("e");
            while (j < n && IsBlank(text.at(j)))
                ++j;
            if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
                exp += text.at(j++);
            bool expDigits = false;
            for (; j < n; ++j) {
                const QChar c = text.at(j);
                if (IsBlank(c))
                    continue;
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    break;
                exp += c;
                expDigits = true;
            }
            if (expDigits)
                num += exp;
        }
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number too large for a double gives 0.
    return ok && std::isfinite(v) ? v : 0;
}

double CDbl(const QVariant &v, bool *ok)
{
    // Null fails, True is -1 as in Basic, and a date gives its serial number. ok may be a null
    // pointer; without it a failure looks the same as a real 0.
    bool good = true;
    double out = 0;
    if (IsNullVariant(v)) {
        good = false;
    } else if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? -1 : 0;
    } else if (IsNumberVariant(v)) {
        out = v.toDouble();
    } else if (IsDateVariant(v)) {
        out = ToOleSerial(CDate(v));
    } else {
        good = ParseNumberText(v.toString(), out);
        if (!good)
            out = 0;
    }
    if (ok)
        *ok = good;
    return out;
}

qint64 CLng(const QVariant &v, bool *ok)
{
    bool good = false;
    const double d = CDbl(v, &good);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = Round(d, 0);
    // The limits lie just inside the range of qint64, which keeps the cast below defined. Written
    // as a negated range so that NaN, for which both comparisons are false, is refused too.
    if (!good || !(r >= -9.2e18 && r <= 9.2e18)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return qint64(r);
}

int CInt(const QVariant &v, bool *ok)
{
    bool good = false;
    const qint64 l = CLng(v, &good);
    // A value outside int fails with 0; it is not clipped to the nearest limit.
    if (!good || l < std::numeric_limits<int>::min() || l > std::numeric_limits<int>::max()) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return int(l);
}

bool CBool(const QVariant &v)
{
    if (IsNullVariant(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // The two words are looked for before numbers. Other text counts by its numeric value, so
    // "0.5" is true, and text that is no number is false because CDbl then gives 0.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return CDbl(v) != 0;
}

namespace
{
// Whether a value has at most digits decimals already: it is the double nearest a decimal
// k / 10^digits of at most 15 significant digits, so its decimal text is that decimal and
// rounding gives the value back. Sums of whole prices are, and deciding it costs a few
// multiplications where the text costs a conversion both ways.
bool AlreadyRounded(double value, int digits)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Digit counts without an entry in the table, negative ones included, take the longer way
    // through the digits.
    if (digits < 0 || digits >= int(std::size(kPow10)))
        return false;
    const double p = kPow10[digits];
    const double scaled = value * p;
    if (!(std::fabs(scaled) < 1e15))
        return false;
    // 0.3 at two digits scales to 30 and divides back to itself. The sum 0.1 + 0.2 comes back as
    // 0.3, a different double, and so goes on to the full rounding.
    return std::nearbyint(scaled) / p == value;
}
}  // namespace

double Round(double value, int digits)
{
    // Must come before ToDecimal, which would turn NaN and infinity into 0.
    if (!std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    if (AlreadyRounded(value, digits))
        return value;
    // Rounds what the number shows in decimal, not its binary value: 2.675 is stored slightly
    // lower, yet counts as an exact half and gives 2.68 at two digits.
    return DecimalValue(RoundDecimal(ToDecimal(value), digits, Tie::Even));
}

double Int(double value)
{
    // Goes down for negative numbers, where Fix goes toward zero: -2.5 gives -3 here and -2 there.
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

bool IsNumeric(const QVariant &v)
{
    if (IsNullVariant(v))
        return false;
    if (v.typeId() == QMetaType::Bool || IsNumberVariant(v))
        return true;
    // Dates are refused although CDbl would convert them.
    if (IsDateVariant(v))
        return false;
    double d = 0;
    return ParseNumberText(v.toString(), d);
}

QString NumToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Whole numbers and amounts in cents (a product by 100 that is whole) under 1e13 read the
    // same at 15 significant digits: written straight, as money and counts mostly are; the
    // digits of a double cost far more.
    const double cents = value * 100;
    // The limit keeps cents below 1e15, where a double still holds whole numbers exactly and the
    // cast to qint64 cannot overflow.
    if (std::fabs(value) < 1e13 && cents == std::trunc(cents)) {
        const qint64 c = qint64(cents);
        if (c == 0)
            return QStringLiteral("0");
        const quint64 u = c < 0 ? quint64(-c) : quint64(c);
        // Filled from the right end, with at marking the first used character. The longest result
        // has 13 integer digits, a point, two decimals and a sign, 17 characters in all.
        char16_t out[20];
        int at = 20;
        const int fraction = int(u % 100);
        if (fraction != 0) {
            // A zero in the hundredths is dropped, so 12.50 reads "12.5", while 12.05 keeps both
            // decimals.
            if (fraction % 10 != 0)
                out[--at] = char16_t(u'0' + fraction % 10);
            out[--at] = char16_t(u'0' + fraction / 10);
            out[--at] = u'.';
        }
        quint64 whole = u / 100;
        // Runs at least once, so 0.25 gets its 0 before the point.
        do {
            out[--at] = char16_t(u'0' + whole % 10);
            whole /= 10;
        } while (whole);
        if (c < 0)
            out[--at] = u'-';
        // This constructor copies the characters, so the result does not depend on the local
        // buffer.
        return QString(reinterpret_cast<const QChar *>(out + at), 20 - at);
    }
    // Written out in full without an exponent: 1e20 becomes a 1 followed by twenty zeros.
    return DecimalText(ToDecimal(value));
}

QString CStr(const QVariant &v)
{
    if (IsNullVariant(v))
        return QString();
    // Dates and times use fixed patterns instead of the locale's, and floating-point numbers go
    // through NumToText so that they read as in Basic.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumToText(v.toDouble());
    case QMetaType::QDateTime:
        return DateText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(QString::fromLatin1(DateFormat));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

// ---- texts --------------------------------------------------------------------------------

QString Left(const QString &s, int n)
{
    // The guard matters for negative n, for which QString::left would return the whole string;
    // Right needs it for the same reason.
    return n <= 0 ? QString() : s.left(n);
}

QString Right(const QString &s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

QString Mid(const QString &s, int start, int length)
{
    // A start below 1 is moved to 1 without shortening the length: Mid("abc", 0, 2) gives "ab". A
    // negative length means up to the end.
    if (start < 1)
        start = 1;
    if (start > s.size() || length == 0)
        return QString();
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

int InStr(const QString &s, const QString &find, int start, bool ignoreCase)
{
    if (start < 1)
        start = 1;
    // Tested before the empty search text, so an empty s gives 0 even then. Otherwise an empty
    // find is found at start.
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Qt counts from 0 and Basic from 1, hence the shift on the way in and out; 0 is left to mean
    // not found.
    const qsizetype at = s.indexOf(find, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

int Len(const QString &s)
{
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    return int(s.size());
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    // Only the space character is removed, here and in RTrim; tabs and line breaks stay, unlike
    // with QString::trimmed.
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

QString Replace(const QString &s, const QString &find, const QString &with)
{
    // With an empty search text QString::replace would insert the replacement around each
    // character.
    if (find.isEmpty())
        return s;
    // QString::replace changes the string it is called on, so it works on a copy.
    QString out = s;
    return out.replace(find, with);
}
}

#include "VbRuntime.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <iterator>
#include <limits>

namespace Vb
{
namespace
{
// Day 0 of Basic's date serial numbers.
const QDate SerialEpoch(1899, 12, 30);

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A finite double as its decimal digits (at most 15 significant, no trailing zeros) and the
// power of ten of the first digit: value = 0.d1d2d3... * 10^pointPos. Zero gives no digits.
struct Decimal
{
    bool negative = false;
    QString digits;     // '0'..'9', first digit non-zero, no trailing zeros
    int pointPos = 0;   // digits before the decimal point (may be <= 0)
};

Decimal ToDecimal(double value)
{
    Decimal d;
    if (!std::isfinite(value) || value == 0.0)
        return d;
    d.negative = value < 0;
    // "d.dddddddddddddde+XX": 15 significant digits, as Basic shows a double.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    d.digits = digits;
    d.pointPos = exponent + 1;
    if (d.digits.isEmpty())
        d.negative = false;
    return d;
}

enum class Tie { Even, AwayFromZero };

// Rounds to `decimals` digits after the point on the decimal digits.
Decimal RoundDecimal(Decimal d, int decimals, Tie tie)
{
    const int keep = d.pointPos + decimals;   // digits that stay
    if (keep >= d.digits.size())
        return d;
    if (keep < 0) {
        d.digits.clear();
        d.negative = false;
        return d;
    }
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
    while (kept.endsWith(QLatin1Char('0')))
        kept.chop(1);
    d.digits = kept;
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
    out += intPart.isEmpty() ? QStringLiteral("0") : intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    return out;
}

double DecimalValue(const Decimal &d)
{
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
        const double v = Val(t);
        static const QRegularExpression radix(QStringLiteral("^&([hH][0-9A-Fa-f]+|[oO]?[0-7]+)$"));
        if (!radix.match(t).hasMatch())
            return false;
        out = v;
        return true;
    }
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
    return ok && std::isfinite(out);
}

bool IsDateVariant(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

bool IsNumberVariant(const QVariant &v)
{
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

// Seconds since a fixed day, from the clock reading alone (no time zone, no daylight saving).
qint64 Serial(const QDateTime &dt)
{
    return dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

QDateTime FromSerial(qint64 serial, const QDateTime &like)
{
    qint64 days = serial / 86400;
    qint64 secs = serial % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    QDateTime out(QDate::fromJulianDay(days), QTime(0, 0).addSecs(int(secs)));
    if (like.isValid() && like.timeSpec() != Qt::LocalTime)
        out.setTimeSpec(like.timeSpec());
    return out;
}

qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QDateTime FromOleSerial(double v, bool &ok)
{
    ok = std::isfinite(v) && v > -657435.0 && v < 2958466.0;
    if (!ok)
        return {};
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
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

int WeekOfYear(const QDate &d)
{
    // Week 1 holds 1 January; weeks start on Sunday.
    const QDate jan1(d.year(), 1, 1);
    const int offset = jan1.dayOfWeek() % 7;   // Sunday 0 .. Saturday 6
    return (jan1.daysTo(d) + offset) / 7 + 1;
}

const QLocale &Chinese()
{
    static const QLocale loc(QLocale::Chinese, QLocale::China);
    return loc;
}

// ---- Format ---------------------------------------------------------------------------

// Splits a pattern at ";" outside quotes and escapes.
QStringList Sections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern.at(++i);
            continue;
        } else if (!quoted && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// One pattern element: a placeholder character or a literal text.
struct Piece
{
    bool literal;
    QString text;
};

QList<Piece> Pieces(const QString &section)
{
    QList<Piece> out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out.append({true, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                out.append({true, QString(section.at(++i))});
        } else {
            out.append({false, QString(c)});
        }
    }
    return out;
}

// Whether a section holds one of the placeholder characters outside quotes.
bool HasPlaceholder(const QString &section, const QString &chars)
{
    for (const Piece &p : Pieces(section))
        if (!p.literal && chars.contains(p.text))
            return true;
    return false;
}

bool IsNumericPattern(const QString &section)
{
    return HasPlaceholder(section, QStringLiteral("0#"));
}

bool IsDatePattern(const QString &section)
{
    return HasPlaceholder(section, QStringLiteral("ymdhnsqwtcYMDHNSQWTC"));
}

bool IsTextPattern(const QString &section)
{
    return HasPlaceholder(section, QStringLiteral("@&<>"));
}

QString GroupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// One numeric section applied to a non-negative value (the sign is the caller's business).
QString FormatNumberSection(double value, const QString &section, bool *roundsToZero = nullptr)
{
    const QList<Piece> pieces = Pieces(section);
    qsizetype pointAt = -1;
    qsizetype firstPh = -1, lastPh = -1;
    int intZeros = 0, fracZeros = 0, fracHashes = 0, scaleCommas = 0;
    bool thousands = false, percent = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces.at(i);
        if (p.literal)
            continue;
        const QChar c = p.text.at(0);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPh < 0)
                firstPh = i;
            lastPh = i;
            if (pointAt < 0) {
                if (c == QLatin1Char('0'))
                    ++intZeros;
            } else if (c == QLatin1Char('0')) {
                ++fracZeros;
            } else {
                ++fracHashes;
            }
        } else if (c == QLatin1Char('.') && pointAt < 0) {
            pointAt = i;
            if (firstPh < 0)
                firstPh = i;
            lastPh = qMax(lastPh, i);
        } else if (c == QLatin1Char('%')) {
            percent = true;
        }
    }
    // Commas: between integer placeholders they group thousands; right before the point
    // (or at the end of the integer placeholders) each one divides by 1000.
    const qsizetype intEnd = pointAt >= 0 ? pointAt : lastPh + 1;
    for (qsizetype i = 0; i < intEnd && i < pieces.size(); ++i) {
        const Piece &p = pieces.at(i);
        if (p.literal || p.text != QLatin1String(","))
            continue;
        bool phBefore = false, phAfter = false;
        for (qsizetype j = i - 1; j >= 0; --j)
            if (!pieces.at(j).literal && (pieces.at(j).text == QLatin1String("0") || pieces.at(j).text == QLatin1String("#")))
                phBefore = true;
        for (qsizetype j = i + 1; j < intEnd; ++j)
            if (!pieces.at(j).literal && (pieces.at(j).text == QLatin1String("0") || pieces.at(j).text == QLatin1String("#")))
                phAfter = true;
        if (phBefore && phAfter)
            thousands = true;
        else if (phBefore)
            ++scaleCommas;
    }

    double v = value;
    Decimal d = ToDecimal(v);
    if (percent)
        d.pointPos += d.digits.isEmpty() ? 0 : 2;
    d.pointPos -= d.digits.isEmpty() ? 0 : 3 * scaleCommas;
    d = RoundDecimal(d, fracZeros + fracHashes, Tie::AwayFromZero);
    if (roundsToZero)
        *roundsToZero = d.digits.isEmpty();
    QString intDigits, fracDigits;
    SplitDecimal(d, intDigits, fracDigits);
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    if (thousands)
        intDigits = GroupThousands(intDigits);
    while (fracDigits.size() < fracZeros)
        fracDigits.append(QLatin1Char('0'));

    QString out;
    bool intWritten = false;
    qsizetype fracUsed = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces.at(i);
        if (p.literal) {
            out += p.text;
            continue;
        }
        const QChar c = p.text.at(0);
        const bool inInt = firstPh >= 0 && i >= firstPh && (pointAt < 0 || i < pointAt) && i <= lastPh;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (inInt) {
                if (!intWritten) {
                    out += intDigits;
                    intWritten = true;
                }
            } else if (fracUsed < fracDigits.size()) {
                out += fracDigits.at(fracUsed++);
            }
        } else if (c == QLatin1Char('.') && i == pointAt) {
            if (!intWritten) {
                out += intDigits;
                intWritten = true;
            }
            out += QLatin1Char('.');
        } else if (c == QLatin1Char(',')) {
            if (!inInt)
                out += c;   // a comma outside the number is a literal
        } else {
            out += c;
        }
    }
    return out;
}

QString FormatNumber(double value, const QStringList &sections)
{
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return FormatNumberSection(-value, sections.at(1));
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return FormatNumberSection(0, sections.at(2));
    bool zero = false;
    const QString body = FormatNumberSection(std::fabs(value), sections.at(0), &zero);
    return (value < 0 && !zero) ? QStringLiteral("-") + body : body;
}

QString AmPm(const QDateTime &dt, const QString &token)
{
    const bool pm = dt.time().hour() >= 12;
    if (token.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0)
        return pm ? QStringLiteral("下午") : QStringLiteral("上午");
    const QString pair = token;   // "AM/PM", "am/pm", "A/P", "a/p"
    const qsizetype slash = pair.indexOf(QLatin1Char('/'));
    return pm ? pair.mid(slash + 1) : pair.left(slash);
}

QString Pad2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString FormatDate(const QDateTime &dt, const QString &section)
{
    // Twelve-hour clock when the pattern holds an AM/PM marker.
    static const QRegularExpression ampmRe(QStringLiteral("AM/PM|A/P|AMPM"), QRegularExpression::CaseInsensitiveOption);
    QString bare;   // markers count outside quotes only
    for (const Piece &p : Pieces(section))
        if (!p.literal)
            bare += p.text;
    const bool twelve = ampmRe.match(bare).hasMatch();
    const QDate date = dt.date();
    const QTime time = dt.time();
    int hour = time.hour();
    if (twelve) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QList<Piece> pieces = Pieces(section);
    QString out;
    bool lastWasHour = false;
    qsizetype i = 0;
    auto runOf = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < pieces.size() && !pieces.at(i + n).literal
               && pieces.at(i + n).text.at(0).toLower() == letter)
            ++n;
        return n;
    };
    auto restStartsWith = [&](const QString &word) {
        QString s;
        for (qsizetype j = i; j < pieces.size() && s.size() < word.size(); ++j) {
            if (pieces.at(j).literal)
                return false;
            s += pieces.at(j).text;
        }
        return s.compare(word, Qt::CaseInsensitive) == 0;
    };
    auto matchMarker = [&] {
        for (const char *marker : {"AM/PM", "AMPM", "A/P"}) {
            const QString m = QString::fromLatin1(marker);
            if (restStartsWith(m)) {
                QString actual;
                for (qsizetype j = 0; j < m.size(); ++j)
                    actual += pieces.at(i + j).text;
                out += AmPm(dt, actual);
                i += m.size();
                return true;
            }
        }
        return false;
    };
    while (i < pieces.size()) {
        const Piece &p = pieces.at(i);
        if (p.literal) {
            out += p.text;
            ++i;
            continue;
        }
            const QChar c = p.text.at(0).toLower();
        if (matchMarker()) {
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('y')) {
            qsizetype n = runOf(c);
            i += n;
            while (n > 0) {
                if (n >= 4) {
                    out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
                    n -= 4;
                } else if (n >= 2) {
                    out += Pad2(date.year() % 100);
                    n -= 2;
                } else {
                    out += QString::number(date.dayOfYear());
                    n -= 1;
                }
            }
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            const qsizetype n = runOf(c);
            i += n;
            if (lastWasHour && n <= 2) {
                out += n == 2 ? Pad2(time.minute()) : QString::number(time.minute());
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += Pad2(date.month());
            } else if (n == 3) {
                out += Chinese().monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += Chinese().monthName(date.month(), QLocale::LongFormat);
            }
            lastWasHour = false;
        } else if (c == QLatin1Char('d')) {
            const qsizetype n = runOf(c);
            i += n;
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += Pad2(date.day());
            else if (n == 3)
                out += Chinese().dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += Chinese().dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += date.toString(QString::fromLatin1(DateFormat));
            else
                out += QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            const qsizetype n = runOf(c);
            i += n;
            out += n >= 2 ? Pad2(hour) : QString::number(hour);
            lastWasHour = true;
            continue;
        } else if (c == QLatin1Char('n') || c == QLatin1Char('s')) {
            const qsizetype n = runOf(c);
            i += n;
            const int v = c == QLatin1Char('n') ? time.minute() : time.second();
            out += n >= 2 ? Pad2(v) : QString::number(v);
        } else if (c == QLatin1Char('q')) {
            ++i;
            out += QString::number((date.month() - 1) / 3 + 1);
        } else if (c == QLatin1Char('w')) {
            const qsizetype n = runOf(c);
            i += n;
            out += QString::number(n >= 2 ? WeekOfYear(date) : Weekday(dt));
        } else if (c == QLatin1Char('t') && runOf(c) == 5) {
            i += 5;
            out += time.toString(QStringLiteral("HH:mm:ss"));
        } else if (c == QLatin1Char('c')) {
            ++i;
            out += DateText(dt);
        } else {
            out += p.text;
            ++i;
            // Separators between the hour and "mm" keep "mm" a minute.
            if (p.text == QLatin1String(":") || p.text == QLatin1String(" "))
                continue;
        }
        lastWasHour = false;
    }
    return out;
}

QString FormatText(const QString &s, const QString &section)
{
    const QList<Piece> pieces = Pieces(section);
    bool leftToRight = false, lower = false, upper = false;
    int slotCount = 0;
    for (const Piece &p : pieces) {
        if (p.literal)
            continue;
        if (p.text == QLatin1String("!"))
            leftToRight = true;
        else if (p.text == QLatin1String("<"))
            lower = true;
        else if (p.text == QLatin1String(">"))
            upper = true;
        else if (p.text == QLatin1String("@") || p.text == QLatin1String("&"))
            ++slotCount;
    }
    QString text = lower ? s.toLower() : upper ? s.toUpper() : s;
    if (slotCount == 0)
        return text;
    // Each slot takes one character; characters beyond the slotCount go with the first slot
    // (right to left) or the last one (left to right). "@" shows a blank where "&" shows
    // nothing.
    QStringList fill(slotCount);
    if (!leftToRight) {
        qsizetype pos = text.size();
        for (int k = slotCount - 1; k >= 0 && pos > 0; --k) {
            if (k == 0)
                fill[k] = text.left(pos), pos = 0;
            else
                fill[k] = text.mid(--pos, 1);
        }
    } else {
        qsizetype pos = 0;
        for (int k = 0; k < slotCount && pos < text.size(); ++k) {
            if (k == slotCount - 1)
                fill[k] = text.mid(pos), pos = text.size();
            else
                fill[k] = text.mid(pos++, 1);
        }
    }
    QString out;
    int k = 0;
    for (const Piece &p : pieces) {
        if (p.literal) {
            out += p.text;
        } else if (p.text == QLatin1String("@") || p.text == QLatin1String("&")) {
            const QString &f = fill.at(k++);
            out += (f.isEmpty() && p.text == QLatin1String("@")) ? QStringLiteral(" ") : f;
        } else if (p.text != QLatin1String("!") && p.text != QLatin1String("<") && p.text != QLatin1String(">")) {
            out += p.text;
        }
    }
    return out;
}

// Basic's named formats, as this program shows them (dates never in the locale's form).
QString NamedPattern(const QString &name)
{
    static const std::pair<const char *, const char *> named[] = {
        {"fixed", "0.00"},
        {"standard", "#,##0.00"},
        {"currency", "#,##0.00"},
        {"percent", "0.00%"},
        {"short date", "yyyy-mm-dd"},
        {"long date", "yyyy\"年\"m\"月\"d\"日\""},
        {"medium date", "yy-mmm-dd"},
        {"long time", "hh:nn:ss"},
        {"medium time", "hh:nn AM/PM"},
        {"short time", "hh:nn"},
    };
    for (const auto &[key, pattern] : named)
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(pattern);
    return QString();
}
} // namespace

// ---- numbers ------------------------------------------------------------------------------

double Val(const QString &text)
{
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
    return ok && std::isfinite(v) ? v : 0;
}

double CDbl(const QVariant &v, bool *ok)
{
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
    const double r = Round(d, 0);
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
    if (digits < 0 || digits >= int(std::size(kPow10)))
        return false;
    const double p = kPow10[digits];
    const double scaled = value * p;
    if (!(std::fabs(scaled) < 1e15))
        return false;
    return std::nearbyint(scaled) / p == value;
}
}  // namespace

double Round(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    if (AlreadyRounded(value, digits))
        return value;
    return DecimalValue(RoundDecimal(ToDecimal(value), digits, Tie::Even));
}

double RoundMoney(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    if (AlreadyRounded(value, digits))
        return value;
    return DecimalValue(RoundDecimal(ToDecimal(value), digits, Tie::AwayFromZero));
}

double Int(double value)
{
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
    if (std::fabs(value) < 1e13 && cents == std::trunc(cents)) {
        const qint64 c = qint64(cents);
        if (c == 0)
            return QStringLiteral("0");
        const quint64 u = c < 0 ? quint64(-c) : quint64(c);
        char16_t out[20];
        int at = 20;
        const int fraction = int(u % 100);
        if (fraction != 0) {
            if (fraction % 10 != 0)
                out[--at] = char16_t(u'0' + fraction % 10);
            out[--at] = char16_t(u'0' + fraction / 10);
            out[--at] = u'.';
        }
        quint64 whole = u / 100;
        do {
            out[--at] = char16_t(u'0' + whole % 10);
            whole /= 10;
        } while (whole);
        if (c < 0)
            out[--at] = u'-';
        return QString(reinterpret_cast<const QChar *>(out + at), 20 - at);
    }
    return DecimalText(ToDecimal(value));
}

QString CStr(const QVariant &v)
{
    if (IsNullVariant(v))
        return QString();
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

QString Format(const QVariant &v, const QString &pattern)
{
    if (IsNullVariant(v)) {
        const QStringList s = Sections(pattern);
        return s.size() >= 4 ? FormatText(QString(), s.at(3)) : QString();
    }
    if (pattern.isEmpty())
        return CStr(v);
    const QString lower = pattern.toLower();
    if (lower == QLatin1String("general number")) {
        bool ok = false;
        const double d = CDbl(v, &ok);
        return ok ? NumToText(d) : CStr(v);
    }
    if (lower == QLatin1String("general date"))
        return IsDate(v) ? DateText(CDate(v)) : CStr(v);
    if (lower == QLatin1String("yes/no") || lower == QLatin1String("true/false") || lower == QLatin1String("on/off")) {
        bool ok = false;
        const double d = CDbl(v, &ok);
        if (!ok)
            return CStr(v);
        const QStringList words = pattern.split(QLatin1Char('/'));
        return d != 0 ? words.at(0) : words.at(1);
    }
    const QString named = NamedPattern(pattern);
    const QString pat = named.isEmpty() ? pattern : named;
    const QStringList sections = Sections(pat);
    const QString first = sections.at(0);

    if (IsNumericPattern(first)) {
        bool ok = false;
        const double d = IsDateVariant(v) ? ToOleSerial(CDate(v)) : CDbl(v, &ok);
        if (!IsDateVariant(v) && !ok)
            return CStr(v);
        return FormatNumber(d, sections);
    }
    if (IsDatePattern(first)) {
        bool ok = false;
        QDateTime dt;
        double serial = 0;
        if (IsNumberVariant(v)) {
            dt = FromOleSerial(v.toDouble(), ok);
        } else if (v.typeId() == QMetaType::QString && ParseNumberText(v.toString(), serial)) {
            dt = FromOleSerial(serial, ok);
        } else {
            dt = CDate(v, &ok);
        }
        if (!ok)
            return CStr(v);
        return FormatDate(dt, first);
    }
    if (IsTextPattern(first))
        return FormatText(CStr(v), first);
    // Only literals (and perhaps a percent sign): numbers still take the literal pattern.
    bool ok = false;
    const double d = CDbl(v, &ok);
    if (ok)
        return FormatNumber(d, sections);
    return FormatText(CStr(v), first);
}

// ---- dates --------------------------------------------------------------------------------

QDateTime CDate(const QVariant &v, bool *ok)
{
    bool good = false;
    QDateTime out;
    if (IsNullVariant(v)) {
        good = false;
    } else if (v.typeId() == QMetaType::QDateTime) {
        out = v.toDateTime();
        good = out.isValid();
    } else if (v.typeId() == QMetaType::QDate) {
        out = QDateTime(v.toDate(), QTime(0, 0));
        good = out.isValid();
    } else if (v.typeId() == QMetaType::QTime) {
        out = QDateTime(SerialEpoch, v.toTime());
        good = v.toTime().isValid();
    } else if (IsNumberVariant(v)) {
        out = FromOleSerial(v.toDouble(), good);
    } else {
        const QString t = v.toString().trimmed();
        static const QRegularExpression dateRe(QStringLiteral(
            "^(\\d{4})\\s*(?:[-/.]|年)\\s*(\\d{1,2})\\s*(?:[-/.]|月)\\s*(\\d{1,2})\\s*日?"
            "(?:(?:\\s+|T)(\\d{1,2})\\s*[:时]\\s*(\\d{1,2})(?:\\s*[:分]\\s*(\\d{1,2})(?:\\.(\\d{1,3})\\d*)?\\s*秒?)?"
            "\\s*([AaPp][Mm])?)?$"));
        static const QRegularExpression timeRe(QStringLiteral(
            "^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
        QRegularExpressionMatch m = dateRe.match(t);
        QDate date;
        int h = 0, mi = 0, s = 0, ms = 0;
        QString ampm;
        bool matched = false;
        if (m.hasMatch()) {
            date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            h = m.captured(4).toInt();
            mi = m.captured(5).toInt();
            s = m.captured(6).toInt();
            if (!m.captured(7).isEmpty())
                ms = m.captured(7).leftJustified(3, QLatin1Char('0')).toInt();
            ampm = m.captured(8);
            matched = true;
        } else if ((m = timeRe.match(t)).hasMatch()) {
            date = SerialEpoch;
            h = m.captured(1).toInt();
            mi = m.captured(2).toInt();
            s = m.captured(3).toInt();
            ampm = m.captured(4);
            matched = true;
        }
        if (matched && !ampm.isEmpty()) {
            if (h < 1 || h > 12)
                matched = false;
            else if (ampm.at(0).toLower() == QLatin1Char('p'))
                h = h % 12 + 12;
            else
                h = h % 12;
        }
        if (matched) {
            const QTime time(h, mi, s, ms);
            if (date.isValid() && time.isValid()) {
                out = QDateTime(date, time);
                good = true;
            }
        }
    }
    if (!good)
        out = QDateTime();
    if (ok)
        *ok = good;
    return out;
}

bool IsDate(const QVariant &v)
{
    if (IsNumberVariant(v) || v.typeId() == QMetaType::Bool)
        return false;   // Basic's IsDate is false for numbers
    bool ok = false;
    CDate(v, &ok);
    return ok;
}

void DateDigits(char16_t (&out)[19], QDate d, QTime t)
{
    const auto two = [&out](int at, int v) {
        out[at] = char16_t(u'0' + v / 10);
        out[at + 1] = char16_t(u'0' + v % 10);
    };
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);  // one conversion from the day number, not three
    two(0, y / 100);
    two(2, y % 100);
    out[4] = u'-';
    two(5, m);
    out[7] = u'-';
    two(8, day);
    out[10] = u' ';
    two(11, t.hour());
    out[13] = u':';
    two(14, t.minute());
    out[16] = u':';
    two(17, t.second());
}

QString DateText(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const int y = d.year();
    if (y < 1000 || y > 9999)
        return dt.toString(QString::fromLatin1(DateTimeFormat));
    char16_t out[19];
    DateDigits(out, d, dt.time());
    return QString(reinterpret_cast<const QChar *>(out), 19);
}

qint64 DateDiff(const QString &interval, const QDateTime &d1, const QDateTime &d2)
{
    if (!d1.isValid() || !d2.isValid())
        return 0;
    const QString iv = interval.toLower();
    const QDate a = d1.date(), b = d2.date();
    if (iv == QLatin1String("yyyy"))
        return b.year() - a.year();
    if (iv == QLatin1String("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (iv == QLatin1String("m"))
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (iv == QLatin1String("d") || iv == QLatin1String("y"))
        return a.daysTo(b);
    if (iv == QLatin1String("w"))
        return a.daysTo(b) / 7;   // whole weeks, toward zero
    if (iv == QLatin1String("ww")) {
        // Sundays crossed: the week starts of both days, seven days apart.
        const QDate sa = a.addDays(-(a.dayOfWeek() % 7));
        const QDate sb = b.addDays(-(b.dayOfWeek() % 7));
        return sa.daysTo(sb) / 7;
    }
    const qint64 s1 = Serial(d1), s2 = Serial(d2);
    if (iv == QLatin1String("h"))
        return FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
    if (iv == QLatin1String("n"))
        return FloorDiv(s2, 60) - FloorDiv(s1, 60);
    if (iv == QLatin1String("s"))
        return s2 - s1;
    return 0;
}

QDateTime DateAdd(const QString &interval, double number, const QDateTime &dt)
{
    if (!dt.isValid() || !std::isfinite(number))
        return dt;
    const QString iv = interval.toLower();
    const qint64 n = qint64(std::trunc(number));
    if (iv == QLatin1String("yyyy") || iv == QLatin1String("q") || iv == QLatin1String("m")) {
        const qint64 months = iv == QLatin1String("yyyy") ? n * 12 : iv == QLatin1String("q") ? n * 3 : n;
        const QDate d = dt.date().addMonths(int(months));
        return FromSerial(d.toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000, dt);
    }
    qint64 secs = 0;
    if (iv == QLatin1String("d") || iv == QLatin1String("y") || iv == QLatin1String("w"))
        secs = n * 86400;
    else if (iv == QLatin1String("ww"))
        secs = n * 7 * 86400;
    else if (iv == QLatin1String("h"))
        secs = n * 3600;
    else if (iv == QLatin1String("n"))
        secs = n * 60;
    else if (iv == QLatin1String("s"))
        secs = n;
    else
        return dt;
    return FromSerial(Serial(dt) + secs, dt);
}

int DatePart(const QString &interval, const QDateTime &dt)
{
    if (!dt.isValid())
        return 0;
    const QString iv = interval.toLower();
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (iv == QLatin1String("yyyy"))
        return d.year();
    if (iv == QLatin1String("q"))
        return (d.month() - 1) / 3 + 1;
    if (iv == QLatin1String("m"))
        return d.month();
    if (iv == QLatin1String("y"))
        return d.dayOfYear();
    if (iv == QLatin1String("d"))
        return d.day();
    if (iv == QLatin1String("w"))
        return Weekday(dt);
    if (iv == QLatin1String("ww"))
        return WeekOfYear(d);
    if (iv == QLatin1String("h"))
        return t.hour();
    if (iv == QLatin1String("n"))
        return t.minute();
    if (iv == QLatin1String("s"))
        return t.second();
    return 0;
}

int Weekday(const QDateTime &dt, int firstDayOfWeek)
{
    if (!dt.isValid())
        return 0;
    const int sunday1 = dt.date().dayOfWeek() % 7 + 1;   // 1 = Sunday .. 7 = Saturday
    const int first = (firstDayOfWeek >= 1 && firstDayOfWeek <= 7) ? firstDayOfWeek : 1;
    return (sunday1 - first + 7) % 7 + 1;
}

// ---- texts --------------------------------------------------------------------------------

QString Left(const QString &s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString Right(const QString &s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

QString Mid(const QString &s, int start, int length)
{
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
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at = s.indexOf(find, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

int Len(const QString &s)
{
    return int(s.size());
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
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
    if (find.isEmpty())
        return s;
    QString out = s;
    return out.replace(find, with);
}
}

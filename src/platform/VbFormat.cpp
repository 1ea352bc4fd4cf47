// Basic's Format: number, date and text patterns, and the named formats.

#include "VbRuntime.h"
#include "VbRuntimePrivate.h"
#include "VbShown.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Vb
{
using namespace Detail;

namespace
{
// The locale object is built on the first call and shared from then on; FormatDate takes its month
// and day names from it, so they come out Chinese whatever the system locale is.
const QLocale &Chinese()
{
    static const QLocale loc(QLocale::Chinese, QLocale::China);
    return loc;
}

// ---- Format ---------------------------------------------------------------------------

// Splits a pattern at ";" outside quotes and escapes.
QStringList Sections(const QString &pattern)
{
    // Quotes and backslashes stay in the returned sections, because Pieces decodes them later. For
    // example 0;"a;b" splits into 0 and "a;b" with its quotes. The list holds at least one entry,
    // even for an empty pattern, so callers may read at(0) unchecked.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // The backslash and the character after it are copied together, so an escaped
            // semicolon does not split and an escaped quote does not toggle quoted.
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
    // When false, text is exactly one character, and the formatters rely on that by reading
    // text.at(0). When true, text may have several characters or be empty, as for "", and must be
    // tested before at(0) is used.
    bool literal;
    QString text;
};

// Decodes quotes and escapes once, so that the formatters and the pattern tests agree on what is
// literal. A placeholder character inside quotes or after a backslash comes out as literal and
// loses its meaning.
QList<Piece> Pieces(const QString &section)
{
    QList<Piece> out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote makes the rest of the section literal.
            const qsizetype stop = end < 0 ? section.size() : end;
            out.append({true, section.mid(i + 1, stop - i - 1)});
            // Leaves i on the closing quote; the loop's own increment then steps past it.
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            // A lone backslash at the end of the section adds nothing.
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
    // The comparison is case-sensitive, so a caller that wants both cases has to list both.
    for (const Piece &p : Pieces(section))
        if (!p.literal && chars.contains(p.text))
            return true;
    return false;
}

bool IsNumericPattern(const QString &section)
{
    // FormatWith asks this before IsDatePattern, so one 0 or # outside quotes makes the section
    // numeric even among date letters: 5 under "0 days" gives "5 days".
    return HasPlaceholder(section, QStringLiteral("0#"));
}

bool IsDatePattern(const QString &section)
{
    // AM/PM markers need no entry for A or P, since the M in AM/PM already counts; a bare A/P is
    // noticed only next to another date letter.
    return HasPlaceholder(section, QStringLiteral("ymdhnsqwtcYMDHNSQWTC"));
}

bool IsTextPattern(const QString &section)
{
    // The ! that turns the filling direction is not listed: alone it does not make a text pattern.
    return HasPlaceholder(section, QStringLiteral("@&<>"));
}

QString GroupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before a digit when the number of digits from there to the end is a
        // multiple of three: for "1234567" that is at i = 1 (6 left) and i = 4 (3 left), giving
        // "1,234,567". The test i > 0 keeps "123" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// One numeric section applied to a non-negative value (the sign is the caller's business);
// a half at the last digit shown goes the way tie says.
QString FormatNumberSection(double value, const QString &section, Tie tie, bool *roundsToZero = nullptr)
{
    // Works in two passes over the same pieces. The first counts placeholders and finds the point,
    // which fixes the scaling and the number of decimals; the second writes the prepared digits
    // into the places of the placeholders.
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
            // Until a point has been seen a placeholder belongs to the integer part, afterwards to
            // the fraction. Integer # needs no count, since it asks for no padding.
            if (pointAt < 0) {
                if (c == QLatin1Char('0'))
                    ++intZeros;
            } else if (c == QLatin1Char('0')) {
                ++fracZeros;
            } else {
                ++fracHashes;
            }
        } else if (c == QLatin1Char('.') && pointAt < 0) {
            // Only the first point is the decimal point; a later one is written as an ordinary
            // character. The point also belongs to the number's span, so firstPh and lastPh take
            // it in.
            pointAt = i;
            if (firstPh < 0)
                firstPh = i;
            lastPh = qMax(lastPh, i);
        } else if (c == QLatin1Char('%')) {
            // Only the scaling is noted here. The sign itself is written by the second pass, at
            // its own place in the pattern.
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
        // Looks both ways from the comma. In "#,##0" the comma has placeholders on both sides and
        // groups; in "0,.0" it has one only before it, so 1234 is divided by 1000 and shown as
        // "1.2".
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
    // Scaling moves the decimal point over the digits instead of multiplying the double, so it
    // adds no binary error. It has to come before rounding, which must see the digits that will be
    // shown: 0.125 under "0%" becomes 12.5 and then 13 with Tie::AwayFromZero or 12 with
    // Tie::Even.
    Decimal d = ToDecimal(v);
    if (percent)
        d.pointPos += d.digits.isEmpty() ? 0 : 2;
    // Each scaling comma moves the point three places left. Zero has no digits, and its point
    // position is left alone.
    d.pointPos -= d.digits.isEmpty() ? 0 : 3 * scaleCommas;
    d = RoundDecimal(d, fracZeros + fracHashes, tie);
    // Tells the caller that nothing but zeros is left after rounding, so it can drop the minus
    // sign.
    if (roundsToZero)
        *roundsToZero = d.digits.isEmpty();
    QString intDigits, fracDigits;
    SplitDecimal(d, intDigits, fracDigits);
    // SplitDecimal gives no integer digits for values below 1, so 0.5 shows as "0.50" under "0.00"
    // but as ".50" under "#.00". Padding comes before grouping so that the added zeros are grouped
    // too: 5 under "0,000" gives "0,005".
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    if (thousands)
        intDigits = GroupThousands(intDigits);
    // The fraction arrives without trailing zeros. Zeros are added only up to the count of 0
    // placeholders, so 1.5 under "0.0#" stays "1.5".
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
        // True for positions from the first placeholder up to the point or, without a point, up to
        // the last placeholder.
        const bool inInt = firstPh >= 0 && i >= firstPh && (pointAt < 0 || i < pointAt) && i <= lastPh;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (inInt) {
                // The first integer placeholder writes the whole integer part and the later ones
                // write nothing. That way a number longer than its pattern keeps its digits: 1234
                // under "0" gives "1234".
                if (!intWritten) {
                    out += intDigits;
                    intWritten = true;
                }
            } else if (fracUsed < fracDigits.size()) {
                out += fracDigits.at(fracUsed++);
            }
        } else if (c == QLatin1Char('.') && i == pointAt) {
            // A pattern such as ".00" has no integer placeholder, so the integer digits are
            // written here: 12.5 gives "12.50".
            if (!intWritten) {
                out += intDigits;
                intWritten = true;
            }
            // The point is written even if no fraction digit follows: 3 under "0.##" gives "3.".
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

QString FormatNumber(double value, const QStringList &sections, Tie tie)
{
    // A negative section gets the absolute value and no automatic minus, so it has to show the
    // sign itself: -5 under "0;(0)" gives "(5)". An empty section falls through to the first one.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return FormatNumberSection(-value, sections.at(1), tie);
    // Chosen by the value before rounding, so 0.001 does not take the zero section even where it
    // shows as zero.
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return FormatNumberSection(0, sections.at(2), tie);
    bool zero = false;
    const QString body = FormatNumberSection(std::fabs(value), sections.at(0), tie, &zero);
    // The minus is left out when rounding leaves zero: -0.004 under "0.00" gives "0.00", not
    // "-0.00".
    return (value < 0 && !zero) ? QStringLiteral("-") + body : body;
}

QString AmPm(const QDateTime &dt, const QString &token)
{
    const bool pm = dt.time().hour() >= 12;
    // The form without a slash has no two halves to pick from, so it gets the Chinese words for
    // morning and afternoon.
    if (token.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0)
        return pm ? QStringLiteral("下午") : QStringLiteral("上午");
    // The token is the pattern's own spelling, so its case carries over: at 15:00 "am/pm" gives
    // "pm" and "A/P" gives "P".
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
    // Settled before anything is written, because the marker usually stands after the hour it
    // changes.
    const bool twelve = ampmRe.match(bare).hasMatch();
    const QDate date = dt.date();
    const QTime time = dt.time();
    int hour = time.hour();
    if (twelve) {
        // Hours 0 and 12 both become 12, and 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QList<Piece> pieces = Pieces(section);
    QString out;
    // Remembers that an hour was just written, which decides whether a following m or mm means
    // minutes or the month.
    bool lastWasHour = false;
    qsizetype i = 0;
    // Counts the same letter in either case from position i, stopping at a literal. The letter
    // passed in must already be lower case.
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
            // A literal in the way means no match, so quoted text is not taken for a marker.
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
                // Collected from the pattern rather than from marker, which would lose the case
                // the pattern was written in.
                QString actual;
                for (qsizetype j = 0; j < m.size(); ++j)
                    actual += pieces.at(i + j).text;
                out += AmPm(dt, actual);
                // Moves the shared position past the marker; on a false return neither i nor out
                // has changed.
                i += m.size();
                return true;
            }
        }
        return false;
    };
    while (i < pieces.size()) {
        const Piece &p = pieces.at(i);
        if (p.literal) {
            // Literals leave lastWasHour as it is, so in h"时"mm the mm still means minutes.
            out += p.text;
            ++i;
            continue;
        }
            const QChar c = p.text.at(0).toLower();
        // Markers are tried before single letters; otherwise the M's of AM/PM would be written as
        // months.
        if (matchMarker()) {
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('y')) {
            qsizetype n = runOf(c);
            i += n;
            // A run is used up in fours, then a pair, then a single y, which is the day of the
            // year. For 1 February 2024 "yyyy" gives "2024" and "yyy" gives "24" followed by "32".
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
            // Minutes only right after an hour, as in "hh:mm"; in "yyyy-mm" it is the month, and
            // so are three or more letters anywhere. An n means minutes wherever it stands.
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
            // The run length picks the form: number, two digits, short and long weekday name, then
            // the whole date in DateFormat, and from six letters on the date written with 年, 月 and
            // 日.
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
            // Skips the reset at the end of the loop, which would forget the hour at once.
            continue;
        } else if (c == QLatin1Char('n') || c == QLatin1Char('s')) {
            const qsizetype n = runOf(c);
            i += n;
            const int v = c == QLatin1Char('n') ? time.minute() : time.second();
            out += n >= 2 ? Pad2(v) : QString::number(v);
        } else if (c == QLatin1Char('q')) {
            ++i;
            // Integer division maps months 1-3 to 1 and 10-12 to 4; May gives (5 - 1) / 3 + 1 = 2.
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
        // Reached by the elements that end the hour's influence; the hour, the markers, literals
        // and the two separators above leave the loop body earlier.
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
    // If the section holds both < and >, lower case wins.
    QString text = lower ? s.toLower() : upper ? s.toUpper() : s;
    // Without slots the text is returned as a whole, changed in case at most.
    if (slotCount == 0)
        return text;
    // Each slot takes one character; characters beyond the slotCount go with the first slot
    // (right to left) or the last one (left to right). "@" shows a blank where "&" shows
    // nothing.
    QStringList fill(slotCount);
    // Filling from the right leaves the unfilled slots in front: "ab" under "@@@" gives " ab", and
    // under "!@@@" it gives "ab ". Text that is too long is kept whole: "abcd" under "@@" puts "d"
    // in the last slot and "abc" in the first.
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
            // k cannot run past fill, because the slots were counted with the same test on the
            // same pieces.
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
    // The keys are compared without regard to case, and an empty result means the name is unknown.
    // The patterns hold Chinese characters, hence the conversion from UTF-8; those are quoted so
    // that they count as literals.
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
// Format with the rounding of a number's last digit shown.
QString FormatWith(const QVariant &v, const QString &pattern, Tie tie)
{
    // Nulls are settled before the pattern is examined; with fewer than four sections they give
    // empty text.
    if (IsNullVariant(v)) {
        const QStringList s = Sections(pattern);
        return s.size() >= 4 ? FormatText(QString(), s.at(3)) : QString();
    }
    if (pattern.isEmpty())
        return CStr(v);
    const QString lower = pattern.toLower();
    // The names tested from here on have no pattern of their own in NamedPattern and are handled
    // directly. A value that does not convert comes back as its plain text.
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
        // The words are cut from the caller's pattern, not from the lower-case copy, so "YES/NO"
        // answers "YES" or "NO".
        const QStringList words = pattern.split(QLatin1Char('/'));
        return d != 0 ? words.at(0) : words.at(1);
    }
    const QString named = NamedPattern(pattern);
    const QString pat = named.isEmpty() ? pattern : named;
    const QStringList sections = Sections(pat);
    // The first section alone decides whether the pattern is numeric, date or text; the others
    // matter only to FormatNumber.
    const QString first = sections.at(0);

    if (IsNumericPattern(first)) {
        bool ok = false;
        // A date under a numeric pattern is shown as its serial number. ok stays false on that
        // path, which is why the next test asks for the variant's type again.
        const double d = IsDateVariant(v) ? ToOleSerial(CDate(v)) : CDbl(v, &ok);
        if (!IsDateVariant(v) && !ok)
            return CStr(v);
        return FormatNumber(d, sections, tie);
    }
    if (IsDatePattern(first)) {
        bool ok = false;
        QDateTime dt;
        double serial = 0;
        // Numbers, and texts that read as numbers, are taken as date serials: both 45000 and
        // "45000" give 15 March 2023. Only the rest goes through CDate.
        if (IsNumberVariant(v)) {
            dt = FromOleSerial(v.toDouble(), ok);
        } else if (v.typeId() == QMetaType::QString && ParseNumberText(v.toString(), serial)) {
            dt = FromOleSerial(serial, ok);
        } else {
            dt = CDate(v, &ok);
        }
        // A serial out of range or a text that is no date is returned unformatted.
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
        return FormatNumber(d, sections, tie);
    return FormatText(CStr(v), first);
}

} // namespace

// Differs from FormatShown only for an exact half at the last digit: 0.125 under "0.00" gives
// "0.13" here and "0.12" there.
QString Format(const QVariant &v, const QString &pattern) { return FormatWith(v, pattern, Tie::AwayFromZero); }

QString FormatShown(const QVariant &v, const QString &pattern) { return FormatWith(v, pattern, Tie::Even); }

QString FixedShown(double value, int decimals)
{
    // Builds a pattern with one 0 per decimal, "0.00" for two, and plain "0" for zero or negative
    // counts. 2.345 with two decimals gives "2.34", because the tie goes to the even 4.
    return FormatWith(value, decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0"),
                      Tie::Even);
}

}

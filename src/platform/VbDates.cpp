// Basic's dates: reading a value as a date, date texts, and date arithmetic and parts.

#include "VbRuntime.h"
#include "VbRuntimePrivate.h"

#include <QRegularExpression>

#include <cmath>

namespace Vb
{
using namespace Detail;

namespace
{
// Seconds since a fixed day, from the clock reading alone (no time zone, no daylight saving).
qint64 Serial(const QDateTime &dt)
{
    // Fractions of a second are cut off here, so arithmetic that goes through this count returns
    // whole seconds. Equal clock readings give equal counts whatever time spec each value carries.
    return dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

// The inverse of Serial: day and second of day are split out again, and the result takes the time
// spec of like when that is valid and not local time.
QDateTime FromSerial(qint64 serial, const QDateTime &like)
{
    qint64 days = serial / 86400;
    qint64 secs = serial % 86400;
    // C++ division rounds toward zero, so a negative count leaves a negative remainder. Serial -1
    // gives day 0 and -1 second, which becomes day -1 and second 86399, or 23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    QDateTime out(QDate::fromJulianDay(days), QTime(0, 0).addSecs(int(secs)));
    if (like.isValid() && like.timeSpec() != Qt::LocalTime)
        out.setTimeSpec(like.timeSpec());
    return out;
}

// Division rounded down, so that units keep the same length on both sides of zero: -1 by 60 gives
// -1, where plain division gives 0 and would merge two minutes into one.
qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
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
        // A time without a date falls on SerialEpoch, as a time-only text does below. Validity is
        // taken from the time itself, because QDateTime turns an invalid time on a valid date into
        // midnight.
        out = QDateTime(SerialEpoch, v.toTime());
        good = v.toTime().isValid();
    } else if (IsNumberVariant(v)) {
        out = FromOleSerial(v.toDouble(), good);
    } else {
        const QString t = v.toString().trimmed();
        // Texts must be year first with four digits, and the time is optional. An AM/PM mark is
        // accepted only after a time. Groups that did not take part are captured empty and read as
        // 0, so a date alone means midnight.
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
            // The captured digits are a decimal fraction, so they are padded on the right: ".5"
            // becomes 500 ms, not 5. Digits after the third are dropped.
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
        // With a mark the hour must be 1 to 12, so "13:00 PM" is refused. The remainder by 12 puts
        // 12 AM at hour 0 and 12 PM at hour 12, while 3 PM becomes 15.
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
            // The patterns check only the number of digits. Values such as month 13, 30 February
            // or 25:00 are refused here.
            if (date.isValid() && time.isValid()) {
                out = QDateTime(date, time);
                good = true;
            }
        }
    }
    // A failed conversion returns an invalid QDateTime even where a branch above had already
    // filled one in.
    if (!good)
        out = QDateTime();
    if (ok)
        *ok = good;
    return out;
}

QDateTime FileSerialDate(double serial, bool *ok, QDate dayZero)
{
    // The range is checked before the casts below, which have no defined result for infinities,
    // NaN or values too large for the integer type.
    const bool good = std::isfinite(serial) && serial > -657435.0 && serial < 2958466.0;
    if (ok)
        *ok = good;
    if (!good)
        return {};
    // The day, then the time of that day (before day 0 too: -1.25 is 06:00 the day before).
    // The time is taken to the millisecond first (what a workbook keeps of a time: its 15
    // digits leave the part of a day some microseconds off), so that 12 never reads 11.99999.
    const double whole = std::trunc(serial);
    qint64 days = qint64(whole);
    qint64 secs = std::llround(std::fabs(serial - whole) * 86400e3) / 1000;
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(dayZero.addDays(days), QTime(0, 0).addSecs(int(secs)));
}

bool IsDate(const QVariant &v)
{
    if (IsNumberVariant(v) || v.typeId() == QMetaType::Bool)
        return false;   // Basic's IsDate is false for numbers
    // The full conversion is run, so for non-numeric values the answer agrees with what CDate
    // accepts.
    bool ok = false;
    CDate(v, &ok);
    return ok;
}

void DateDigits(char16_t (&out)[19], QDate d, QTime t)
{
    // Writes exactly two digits, so v must lie in 0 to 99. The year is passed as two such halves,
    // which limits it to 0 to 9999.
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
    // Years outside four digits do not fit the fixed layout of DateDigits and take the slower
    // general formatting.
    if (y < 1000 || y > 9999)
        return dt.toString(QString::fromLatin1(DateTimeFormat));
    char16_t out[19];
    DateDigits(out, d, dt.time());
    // DateDigits writes no terminating zero, so the length must be given.
    return QString(reinterpret_cast<const QChar *>(out), 19);
}

qint64 DateDiff(const QString &interval, const QDateTime &d1, const QDateTime &d2)
{
    if (!d1.isValid() || !d2.isValid())
        return 0;
    const QString iv = interval.toLower();
    const QDate a = d1.date(), b = d2.date();
    // The calendar units count boundaries crossed, not elapsed time: 31 December to 1 January is
    // one year, one quarter and one month. The result is negative when d2 is the earlier date.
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
        // Qt numbers Sunday as 7, so the remainder is 0 and a Sunday is its own week start.
        // Saturday to the next day therefore counts 1, and the division below is exact.
        const QDate sb = b.addDays(-(b.dayOfWeek() % 7));
        return sa.daysTo(sb) / 7;
    }
    // Hours and minutes also count boundaries: 10:59:59 to 11:00:00 is one hour. Each side is
    // floored before subtracting, since dividing the difference would give 0.
    const qint64 s1 = Serial(d1), s2 = Serial(d2);
    if (iv == QLatin1String("h"))
        return FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
    if (iv == QLatin1String("n"))
        return FloorDiv(s2, 60) - FloorDiv(s1, 60);
    if (iv == QLatin1String("s"))
        return s2 - s1;
    // An unknown interval gives 0, the same as equal dates or an invalid one.
    return 0;
}

QDateTime DateAdd(const QString &interval, double number, const QDateTime &dt)
{
    if (!dt.isValid() || !std::isfinite(number))
        return dt;
    const QString iv = interval.toLower();
    // The fraction is dropped toward zero: 1.9 adds 1 and -1.9 subtracts 1.
    const qint64 n = qint64(std::trunc(number));
    if (iv == QLatin1String("yyyy") || iv == QLatin1String("q") || iv == QLatin1String("m")) {
        const qint64 months = iv == QLatin1String("yyyy") ? n * 12 : iv == QLatin1String("q") ? n * 3 : n;
        // Months differ in length, so they cannot be added as seconds. addMonths falls back to the
        // last day of a shorter month: 31 January plus one month is 28 or 29 February.
        const QDate d = dt.date().addMonths(int(months));
        return FromSerial(d.toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000, dt);
    }
    qint64 secs = 0;
    // Here "w" adds single days, like "d" and "y", whereas DateDiff counts whole weeks for it.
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
    // The sum is made on the clock reading, so adding a day keeps the time of day even across a
    // daylight saving change.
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
    // A first day outside 1 to 7 counts as Sunday.
    const int first = (firstDayOfWeek >= 1 && firstDayOfWeek <= 7) ? firstDayOfWeek : 1;
    // Adding 7 keeps the remainder from going negative. With Monday (2) as first day, a Sunday
    // gives (1 - 2 + 7) % 7 + 1 = 7 and a Monday gives 1.
    return (sunday1 - first + 7) % 7 + 1;
}
}

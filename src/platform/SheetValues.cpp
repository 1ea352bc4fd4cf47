/*
 * Turns a text shown in a window into the typed value and number format of a sheet cell.
 * ValueOfText tries the readings in turn: a rate, a number that is no long code, a date, and last
 * the text itself. A reading must match the whole trimmed text, so a doubtful one stays a text.
 * The functions share no state.
 */
#include "SheetValues.h"

#include "VbRuntime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace SheetValues
{
// *value stays untouched when no pattern matches but is written once one does, even if the result
// is then refused, so read it only on true.
bool ReadNumber(const QString &text, double *value, bool exponent)
{
    // The decimals may run on, as a double read from a server comes ("0.8400000000000001").
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9]\\d{0,14})(\\.\\d+)?$"));
    // At most three digits and then one to four groups of three: the limit is again 15 digits, and
    // "12,34" does not match.
    static const QRegularExpression grouped(QStringLiteral("^-?[1-9]\\d{0,2}(,\\d{3}){1,4}(\\.\\d+)?$"));
    static const QRegularExpression scientific(QStringLiteral("^-?\\d(\\.\\d+)?[eE][-+]?\\d{1,3}$"));
    const QString t = text.trimmed();
    if (!(plain.match(t).hasMatch() || grouped.match(t).hasMatch() || (exponent && scientific.match(t).hasMatch())))
        return false;
    bool ok = false;
    *value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    // "1e999" matches the scientific pattern but is too large for a double, so the result is
    // tested too.
    return ok && std::isfinite(*value);
}

QVariant ReadDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() == 19) {
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    } else if (t.size() == 10) {
        // The calendar is checked as well: "2023-02-30" has ten characters but gives no valid
        // date.
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    return {};
}

bool IsLongCode(const QString &text)
{
    // A point exempts the text: "123456789012.5" may still be a number, while "123,456,789,012"
    // has 12 digits and is a code.
    return !text.contains(QLatin1Char('.')) && QString(text).remove(QLatin1Char(',')).remove(QLatin1Char('-')).trimmed().size() > 11;
}

QString ShownFormat(const QString &text, double value)
{
    const QString cell = text.trimmed();
    const bool grouped = cell.contains(QLatin1Char(','));
    // The decimals of the text ("32.50" keeps two), unless its digits run past what the
    // number written holds: then those of the number.
    const QString plain = QString(cell).remove(QLatin1Char(','));
    const QString digits = plain.toDouble() == value ? plain : Vb::NumToText(value);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QString decimals = dot < 0 ? QString() : QLatin1Char('.') + QString(digits.size() - dot - 1, QLatin1Char('0'));
    if (!grouped && decimals.isEmpty())
        return {};
    // "1,234.50" has two digits after its point and a comma, so it gives "#,##0.00".
    return (grouped ? QStringLiteral("#,##0") : QStringLiteral("0")) + decimals;
}

QVariant ValueOfText(const QString &text, QString *format)
{
    format->clear();
    const QString t = text.trimmed();
    double number = 0;
    if (t.endsWith(QLatin1Char('%'))) {
        // A rate: its fraction, shown as the window shows it ("12.50%" is 0.125 at "0.00%").
        const QString shown = t.chopped(1).trimmed();
        if (ReadNumber(shown, &number, false)) {
            *format = ShownFormat(shown, number);
            if (format->isEmpty())
                *format = QStringLiteral("0");
            *format += QLatin1Char('%');
            const QString decimals = QString(shown).remove(QLatin1Char(','));
            const qsizetype dot = decimals.indexOf(QLatin1Char('.'));
            // The fraction to the digits the rate shows, so that 12.35% is 0.1235 exactly as typed.
            const int places = (dot < 0 ? 0 : int(decimals.size() - dot - 1)) + 2;
            const double fraction = Vb::Val(QString::number(number / 100.0, 'f', places));
            // Minus zero becomes plain zero, here and for numbers below.
            return fraction == 0 ? 0.0 : fraction;
        }
    } else if (!IsLongCode(t) && ReadNumber(t, &number, false)) {
        *format = ShownFormat(t, number);
        return number == 0 ? 0.0 : number;
    } else if (const QVariant d = ReadDate(t); d.isValid()) {
        return d;
    }
    *format = QStringLiteral("@");
    // The text goes back as given, its outer blanks included.
    return text;
}
}  // namespace SheetValues

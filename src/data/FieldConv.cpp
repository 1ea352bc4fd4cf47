/*
 * Turns text typed into forms or read from imported files into the values database columns store,
 * choosing the rule by ADO type number. NumberFieldValue and DateFieldValue share one contract:
 * blank text gives a null QVariant, refused text gives nullopt with the reason in *message, so a
 * caller must tell the two apart. Number limits come from wholeRange and pass to TakeNumberInput,
 * while dates are read by FileDateTime and then judged by StoredValueRefusal.
 */
#include "FieldConv.h"

#include "NumberInput.h"
#include "StoredValue.h"
#include "VbRuntime.h"

#include <utility>

int GetFieldKind(int adoType)
{
    switch (adoType) {
    case 2: case 3: case 4: case 5: case 6: case 14:
    case 16: case 17: case 18: case 19: case 20: case 21:
    case 131:
        return 1;
    case 7: case 133: case 134: case 135:
        return 2;
    case 11:
        return 3;
    default:
        return 0;
    }
}

bool StrToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!Vb::IsNumeric(t))
        return false;
    // IsNumeric has already turned away other text, so "-1" and "0.5" give true here and "0" gives
    // false.
    return Vb::CDbl(t) != 0;
}

namespace
{
// The range of a whole-number ADO type; nothing for the others.
std::optional<std::pair<double, double>> wholeRange(int adoType)
{
    switch (adoType) {
    case 16: return std::pair{-128.0, 127.0};
    case 17: return std::pair{0.0, 255.0};
    case 2: return std::pair{-32768.0, 32767.0};
    case 18: return std::pair{0.0, 65535.0};
    case 3: return std::pair{-2147483648.0, 2147483647.0};
    case 19: return std::pair{0.0, 4294967295.0};
    // The two 64-bit types are bounded by kNumberInputLimit instead of their own range; a double
    // cannot hold every 64-bit whole number exactly.
    case 20: return std::pair{-kNumberInputLimit, kNumberInputLimit};
    case 21: return std::pair{0.0, kNumberInputLimit};
    default: return std::nullopt;
    }
}
}  // namespace

std::optional<QVariant> NumberFieldValue(const QString &text, int adoType, const QString &caption, QString *message)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    // Types without a range, such as 5 or 131, use the limits TakeNumberInput applies by default
    // and keep their fraction below.
    const auto whole = wholeRange(adoType);
    const std::optional<double> n = whole ? TakeNumberInput(text, caption, message, whole->first, whole->second)
                                          : TakeNumberInput(text, caption, message);
    if (!n)
        return std::nullopt;
    return whole ? QVariant(Vb::CLng(QVariant(*n))) : QVariant(*n);
}

QDateTime FileDateTime(const QVariant &v, bool *ok)
{
    bool good = false;
    // A number is a date serial, cut to the second (CDate would round it); a text keeps what it says.
    const int type = v.typeId();
    const bool number = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                        || type == QMetaType::UInt || type == QMetaType::LongLong || type == QMetaType::ULongLong;
    QDateTime dt = number ? Vb::FileSerialDate(v.toDouble(), &good) : Vb::CDate(v, &good);
    good = good && dt.isValid();
    // Rebuilding the time from hour, minute and second drops the milliseconds and leaves the date
    // alone.
    if (good && number && dt.time().msec() != 0)
        dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    if (ok)
        *ok = good;
    return good ? dt : QDateTime();
}

std::optional<QVariant> DateFieldValue(const QString &text, const QString &caption, QString *message)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    const QDateTime d = FileDateTime(text, &ok);
    // An empty reason means accepted, so text that is no date needs its own message here; the
    // invalid QDateTime is not passed to StoredValueRefusal.
    const QString why = ok ? StoredValueRefusal(QVariant(d)) : QStringLiteral("“%1”不是日期").arg(text.trimmed());
    if (why.isEmpty())
        return QVariant(d);
    if (message)
        *message = caption + QStringLiteral("：") + why;
    return std::nullopt;
}

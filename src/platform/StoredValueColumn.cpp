// The judgement of a value against its column (StoredValue.h): one code for what the program
// writes, what a backup checks before it is written and what its restore reads back.
#include "StoredValue.h"

#include "DbErrors.h"
#include "ImportLimits.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// A decimal number as the server reads one: digits with a point, an exponent.
bool decimalSyntax(const QString &text)
{
    // The anchors make the whole text count: "12", "12.", ".5" and "-1.5e3" match, while ".", "1e"
    // and "0x10" do not. This also keeps out the hexadecimal, "inf" and "nan" forms that strtod
    // would accept later.
    static const QRegularExpression number(QStringLiteral("\\A\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*\\z"));
    return number.match(text).hasMatch();
}

// Whole words are compared without regard to case or surrounding spaces, so " Yes " passes and
// "tr" does not. The function says whether the text is a truth value, not which one.
bool truthText(const QString &text)
{
    static const QStringList words{QStringLiteral("t"),   QStringLiteral("true"), QStringLiteral("y"),
                                   QStringLiteral("yes"), QStringLiteral("on"),   QStringLiteral("1"),
                                   QStringLiteral("f"),   QStringLiteral("false"), QStringLiteral("n"),
                                   QStringLiteral("no"),  QStringLiteral("off"),  QStringLiteral("0")};
    return words.contains(text.trimmed().toLower());
}

QString integerRange(StoredKind kind, qint64 v)
{
    // A kind other than Int16 and Int32 gets the full 64-bit range, which no qint64 can leave. For
    // Int16, 32767 passes and 32768 is refused.
    const qint64 lo = kind == StoredKind::Int16 ? -32768 : kind == StoredKind::Int32 ? qint64(INT_MIN) : std::numeric_limits<qint64>::min();
    const qint64 hi = kind == StoredKind::Int16 ? 32767 : kind == StoredKind::Int32 ? qint64(INT_MAX) : std::numeric_limits<qint64>::max();
    if (v < lo || v > hi)
        return QStringLiteral("整数【%1】超出范围（%2 到 %3）").arg(v).arg(lo).arg(hi);
    return {};
}

// The text a date column holds: a real date and time of whole seconds within the years kept.
QString dateText(const QString &text, QVariant *loaded)
{
    QDate date;
    QTime time;
    // The year is read only after the parse has succeeded. An accepted text is loaded in one fixed
    // form, so "2025-03-04T05:06:07" becomes "2025-03-04 05:06:07".
    if (!ParseStoredDateTime(text.toUtf8(), &date, &time) || date.year() < kFirstStoredYear || date.year() > kLastStoredYear)
        return QStringLiteral("【%1】不是有效的日期时间").arg(ShownStoredText(text));
    // A fraction is refused rather than rounded away: "2025-03-04T05:06:07.5" has 500
    // milliseconds.
    if (time.msec() != 0)
        return QStringLiteral("日期时间【%1】含有毫秒，数据库只保存到秒").arg(ShownStoredText(text));
    *loaded = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return {};
}

// A value given as text (of a block of rows, or a local file's text) for a column of kind.
QString checkText(StoredKind kind, const QString &text, bool server, QVariant *value)
{
    // Each case writes *value only once the text has been accepted, so a refusal leaves it as it
    // was.
    switch (kind) {
    case StoredKind::Any:
    case StoredKind::Text: {
        const QString why = UnstorableText(text);
        if (!why.isEmpty())
            return QStringLiteral("文字") + why;
        *value = text;
        return {};
    }
    case StoredKind::Int16:
    case StoredKind::Int32:
    case StoredKind::Int64: {
        qint64 v = 0;
        // Too many digits and no whole number at all are told apart so that each gets its own
        // message. A number that fits 64 bits still has to pass the narrower range of its kind
        // below.
        switch (ReadWholeNumberText(text, &v)) {
        case WholeText::Whole: break;
        case WholeText::Past64Bits: return QStringLiteral("整数【%1】超出范围").arg(ShownStoredText(text));
        case WholeText::NotWhole: return NotWholeNumberText(text);
        }
        if (const QString why = integerRange(kind, v); !why.isEmpty())
            return why;
        *value = v;
        return {};
    }
    case StoredKind::Number:
    case StoredKind::Decimal: {
        if (!decimalSyntax(text))
            return QStringLiteral("【%1】不是有限的数值").arg(ShownStoredText(text));
        // A decimal stays text, because a double keeps only some 15 to 17 significant digits and
        // would change a longer number.
        if (kind == StoredKind::Decimal) { // the server's numeric keeps any number of digits
            *value = text.trimmed();
            return {};
        }
        // The syntax check has let through only digits, signs, a point and an exponent letter, so
        // Latin-1 loses nothing here.
        const QByteArray latin = text.trimmed().toLatin1();
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // must be wiped first.
        errno = 0;
        const double d = std::strtod(latin.constData(), nullptr);
        // ERANGE alone is not enough to refuse, as it may also be set for a tiny result that is
        // not zero. 1e400 overflows and 1e-400 falls to zero, so both are refused; 1e-310 is kept.
        if (!std::isfinite(d) || (errno == ERANGE && (d == 0 || std::fabs(d) >= HUGE_VAL)))
            return QStringLiteral("数值【%1】超出范围").arg(ShownStoredText(text));
        // A minus zero is loaded as its text: a double zero is written without its sign.
        *value = d == 0 && std::signbit(d) ? QVariant(QStringLiteral("-0")) : QVariant(d);
        return {};
    }
    case StoredKind::Date: return dateText(text, value);
    case StoredKind::Bool:
        if (!truthText(text))
            return QStringLiteral("【%1】不是是否值").arg(ShownStoredText(text));
        *value = text.trimmed();
        return {};
    case StoredKind::Blob: {
        // Read a character at a time: a pattern's backtracking runs out of its stack on a large
        // binary value (a photo of some hundred kilobytes) and would refuse it.
        const auto hexDigit = [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        };
        // The length includes the two characters of the prefix, so an even total means paired
        // digits. "\x41ff" passes, "\x4" does not, and "\x" alone is an empty binary value. The
        // server is given the text itself, a local file the decoded bytes.
        if (!text.startsWith(QLatin1String("\\x")) || text.size() % 2 != 0
            || !std::all_of(text.cbegin() + 2, text.cend(), hexDigit))
            return QStringLiteral("二进制数据【%1】不是 \\x 加成对的十六进制数字").arg(ShownStoredText(text));
        *value = server ? QVariant(text) : QVariant(QByteArray::fromHex(text.mid(2).toLatin1()));
        return {};
    }
    }
    return {};
}

QString badUtf8() { return QStringLiteral("不是有效的 UTF-8 文字"); }
} // namespace

QString ShownStoredText(const QString &text)
{
    // A character that shows nothing (a byte-order mark, a space of no width, a control) is
    // shown by its code: a date behind one must not look like a valid date.
    QString shown;
    // The limit counts UTF-16 units, so the cut may split a surrogate pair; the half left at the
    // end is then shown by its code.
    const QString cut = text.size() > 40 ? text.left(40) : text;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        const QChar c = cut.at(i);
        // A complete pair is copied as one character. Taken singly, each half has the surrogate
        // category and would be shown as a code.
        if (c.isHighSurrogate() && i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += cut.at(++i);
            continue;
        }
        const QChar::Category cat = c.category();
        // A tab, for example, is 9 in hexadecimal, padded to "U+0009". An ordinary space has a
        // different category and is shown as it is.
        if (cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Other_Surrogate || cat == QChar::Other_NotAssigned
            || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph)
            shown += QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            shown += c;
    }
    // The original length decides on the ellipsis, since codes can make the shown text longer than
    // 40 characters without a cut.
    return text.size() > 40 ? shown + QStringLiteral("…") : shown;
}

StoredKind StoredKindOfColumn(const QString &type, bool server)
{
    const QString t = type.trimmed().toLower();
    if (server) {
        if (t == QLatin1String("smallint"))
            return StoredKind::Int16;
        if (t == QLatin1String("integer"))
            return StoredKind::Int32;
        if (t == QLatin1String("bigint"))
            return StoredKind::Int64;
        if (t == QLatin1String("double precision") || t == QLatin1String("real"))
            return StoredKind::Number;
        if (t == QLatin1String("numeric"))
            return StoredKind::Decimal;
        // The prefix test also takes a name with a precision or a time zone clause, such as
        // "timestamp(0) without time zone".
        if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date"))
            return StoredKind::Date;
        if (t == QLatin1String("boolean"))
            return StoredKind::Bool;
        if (t == QLatin1String("bytea"))
            return StoredKind::Blob;
        // Server types not named above, such as "character varying(20)", are judged as text.
        return StoredKind::Text;
    }
    if (t.isEmpty())
        return StoredKind::Any;
    // The whole-number columns keep the server's ranges (DbAdoRanges.cpp): a 32-bit integer,
    // a yes/no field's smallint, BIGINT.
    if (qint64 lo = 0, hi = 0; DeclaredIntegerRange(t, &lo, &hi))
        return hi == std::numeric_limits<qint16>::max()   ? StoredKind::Int16
               : hi == std::numeric_limits<qint32>::max() ? StoredKind::Int32
                                                          : StoredKind::Int64;
    // Integer names that DeclaredIntegerRange does not list, such as "tinyint", get the 64-bit
    // range. From here on the order of the tests decides when a name matches more than one:
    // "datetext" is text because "text" is looked for before "date".
    if (t.contains(QLatin1String("int")))
        return StoredKind::Int64;
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("clob")) || t.contains(QLatin1String("text")))
        return StoredKind::Text;
    if (t.contains(QLatin1String("blob")))
        return StoredKind::Blob;
    if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time")))
        return StoredKind::Date;
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub")))
        return StoredKind::Number;
    // Names without any of these parts, such as "decimal(10,2)" or "boolean", end here and take
    // any kind of value.
    return StoredKind::Any;
}

bool Utf8TextExact(const QByteArray &bytes, QString *text)
{
    // Stateless makes a sequence cut short at the end an error instead of a wait for more bytes.
    // ConvertInitialBom keeps a leading byte-order mark as a character.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    *text = decode(bytes);
    // The conversion above sets the error flag, so it has to run first. *text has been written
    // even when the answer is false.
    return !decode.hasError();
}

QString ColumnTextRefusal(StoredKind kind, const QByteArray &bytes, bool server, QVariant *loaded)
{
    // checkText writes through its pointer without testing it, so a caller that wants no loaded
    // value is served by this local one.
    QVariant ignored;
    QString text;
    if (!Utf8TextExact(bytes, &text))
        return badUtf8();
    return checkText(kind, text, server, loaded ? loaded : &ignored);
}

QString ColumnValueRefusal(StoredKind kind, const QVariant &in, bool server, QVariant *loaded)
{
    QVariant ignored;
    QVariant *value = loaded ? loaded : &ignored;
    // A null passes for every kind and is loaded as an invalid variant; whether the column allows
    // nulls is not judged here.
    if (!in.isValid() || in.isNull()) {
        *value = QVariant();
        return {};
    }
    const int type = in.typeId();
    // This has to come before toLongLong below, where an unsigned value past the signed range
    // would turn negative: 18446744073709551615 would become -1.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong)
        if (const QString why = StoredValueRefusal(in); !why.isEmpty())
            return why;
    const bool whole = type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::LongLong
                       || type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Short || type == QMetaType::UShort || type == QMetaType::Bool;
    const bool real = type == QMetaType::Double || type == QMetaType::Float;
    if (type == QMetaType::QString) {
        // The characters themselves are the data here: "A" becomes the byte 41. A text that reads
        // "\x41" is therefore stored as its four characters, whereas checkText would read it as
        // hexadecimal digits.
        if (kind == StoredKind::Blob) { // the text of a binary column: its bytes
            *value = server ? QVariant(QStringLiteral("\\x") + QString::fromLatin1(in.toString().toUtf8().toHex()))
                            : QVariant(in.toString().toUtf8());
            return {};
        }
        return checkText(kind, in.toString(), server, value);
    }
    if (type == QMetaType::QByteArray) {
        // Bytes are taken undecoded for these two kinds. For the others they must be UTF-8 text
        // that fits the column, so the bytes of "12" are accepted for an integer.
        if (kind == StoredKind::Blob || kind == StoredKind::Any) {
            *value = server ? QVariant(QStringLiteral("\\x") + QString::fromLatin1(in.toByteArray().toHex())) : in;
            return {};
        }
        return ColumnTextRefusal(kind, in.toByteArray(), server, value);
    }
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime) {
        // A date given as one: stored as the text the connection writes (DbAdoText::BindValue).
        if (const QString why = StoredValueRefusal(in); !why.isEmpty())
            return why;
        // The date is loaded as the value it came as, not as text the way dateText does it.
        if (kind == StoredKind::Text || kind == StoredKind::Any || kind == StoredKind::Date) {
            *value = in;
            return {};
        }
        return QStringLiteral("【%1】不是%2").arg(in.toString(), kind == StoredKind::Blob ? QStringLiteral("二进制数据") : QStringLiteral("数值"));
    }
    switch (kind) {
    case StoredKind::Any:
    case StoredKind::Text:
        *value = in.toString();
        return {};
    case StoredKind::Int16:
    case StoredKind::Int32:
    case StoredKind::Int64: {
        if (real) {
            const double d = in.toDouble();
            // The limit lies a little under 2^63 (about 9.223e18), so the cast below cannot
            // overflow. 3.0 passes as 3; 3.5 is refused.
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
                return QStringLiteral("【%1】不是整数").arg(in.toString());
        }
        // Integer types do not go through a double, which has 53 bits of precision:
        // 9007199254740993 would come back as 9007199254740992.
        const qint64 v = whole ? in.toLongLong() : qint64(in.toDouble());
        if (const QString why = integerRange(kind, v); !why.isEmpty())
            return why;
        *value = v;
        return {};
    }
    case StoredKind::Number:
    case StoredKind::Decimal:
        // Only floating-point values can be infinite or NaN, so integers and booleans skip the
        // test. The variant is passed on without conversion.
        if (real && !std::isfinite(in.toDouble()))
            return QStringLiteral("数值【%1】不是有限的数值").arg(in.toString());
        *value = in;
        return {};
    // The value is judged by its text: true gives "true" and 1 gives "1", both accepted, while 2
    // is refused.
    case StoredKind::Bool:
        *value = in.toString();
        return truthText(in.toString()) ? QString() : QStringLiteral("【%1】不是是否值").arg(in.toString());
    case StoredKind::Date: return QStringLiteral("【%1】不是有效的日期时间").arg(in.toString());
    case StoredKind::Blob: return QStringLiteral("【%1】不是二进制数据").arg(in.toString());
    }
    return {};
}

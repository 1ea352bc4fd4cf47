/*
 * Judges a value by its own type, without knowing its column, and supplies the integer ranges,
 * exact UTF-8 reading and date parsing that column checks build on. StoredValueRefusal picks a
 * test from the variant's type and answers with an empty string when it finds no objection.
 * DeclaredIntegerRange reduces a declared type name to an ADO type and lets StoredIntegerRange
 * fill in the bounds, so both agree on the limits. No state is kept between calls.
 */
#include "StoredValue.h"

#include "DbAdoPrivate.h"
#include "ImportLimits.h"

#include "Recordset.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <cstring>

namespace
{
QString yearsRefusal(const QString &shown)
{
    return QStringLiteral("日期【%1】超出了数据库能保存的日期（%2 年到 %3 年），不能保存").arg(shown).arg(kFirstStoredYear).arg(kLastStoredYear);
}
} // namespace

QString StoredValueRefusal(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        // The case has settled that the variant holds a QString, so constData can be read as one
        // in place.
        const QString why = UnstorableText(*static_cast<const QString *>(value.constData()));
        return why.isEmpty() ? why : QStringLiteral("文字") + why + QStringLiteral("，不能保存");
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Milliseconds are judged before the year, so a value with both faults is refused for its
        // milliseconds. An invalid date-time passes both tests.
        if (dt.isValid() && dt.time().msec() != 0)
            return QStringLiteral("日期时间【%1】含有毫秒，数据库只保存到秒，不能保存")
                .arg(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        if (dt.isValid() && (dt.date().year() < kFirstStoredYear || dt.date().year() > kLastStoredYear))
            return yearsRefusal(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return {};
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // No column keeps a NaN or an infinity that a backup's restore takes back (a local
        // file stores a NaN as NULL).
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("数值【%1】不是有限的数值，不能保存").arg(std::isnan(d) ? QStringLiteral("NaN") : d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
        return {};
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // A whole number is stored as a signed 64-bit one: one past it would come back with its
        // sign turned.
        const quint64 v = value.toULongLong();
        // 9223372036854775807 still passes; 9223372036854775808 is the first value refused.
        if (v > quint64(std::numeric_limits<qint64>::max()))
            return QStringLiteral("整数【%1】超出范围（%2 到 %3）")
                .arg(v)
                .arg(std::numeric_limits<qint64>::min())
                .arg(std::numeric_limits<qint64>::max())
                + QStringLiteral("，不能保存");
        return {};
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (d.isValid() && (d.year() < kFirstStoredYear || d.year() > kLastStoredYear))
            return yearsRefusal(d.toString(QStringLiteral("yyyy-MM-dd")));
        return {};
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        if (t.isValid() && t.msec() != 0)
            return QStringLiteral("时间【%1】含有毫秒，数据库只保存到秒，不能保存").arg(t.toString(QStringLiteral("HH:mm:ss.zzz")));
        return {};
    }
    // Signed integers, booleans and byte arrays end here without objection; limits that depend on
    // the column are applied by ColumnValueRefusal.
    default: return {};
    }
}

// On false, *lo and *hi are left untouched, so a caller must look at the result before using them.
bool StoredIntegerRange(int adoType, qint64 *lo, qint64 *hi)
{
    switch (adoType) {
    case Recordset::adSmallInt:
        *lo = std::numeric_limits<qint16>::min();
        *hi = std::numeric_limits<qint16>::max();
        return true;
    case Recordset::adInteger:
        *lo = std::numeric_limits<qint32>::min();
        *hi = std::numeric_limits<qint32>::max();
        return true;
    case Recordset::adBigInt:
        *lo = std::numeric_limits<qint64>::min();
        *hi = std::numeric_limits<qint64>::max();
        return true;
    default: return false;
    }
}

bool DeclaredIntegerRange(const QString &declared, qint64 *lo, qint64 *hi)
{
    // The length is cut off and the rest trimmed a second time: " smallint (5)" becomes "SMALLINT
    // (5)", then "SMALLINT " and at last "SMALLINT".
    QString t = declared.trimmed().toUpper();
    if (const qsizetype paren = t.indexOf(QLatin1Char('(')); paren >= 0)
        t.truncate(paren);
    t = t.trimmed();
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("INT4") || t == QLatin1String("LONG")
        || t == QLatin1String("MEDIUMINT"))
        return StoredIntegerRange(Recordset::adInteger, lo, hi);
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("INT2") || t == QLatin1String("SHORT"))
        return StoredIntegerRange(Recordset::adSmallInt, lo, hi);
    if (t == QLatin1String("BIGINT") || t == QLatin1String("INT8"))
        return StoredIntegerRange(Recordset::adBigInt, lo, hi);
    return false;
}

QString Utf8Exact(const char *bytes, qsizetype size)
{
    QString s = QString::fromUtf8(bytes, size);
    // The size test keeps memcmp inside the buffer. The bytes EF BB BF 41 give U+FEFF followed by
    // "A".
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        s.prepend(QChar(0xFEFF));
    return s;
}

bool ParseStoredDateTime(const QByteArray &text, QDate *date, QTime *time)
{
    return DbAdoText::ParseDateParts(text.constData(), int(text.size()), date, time);
}

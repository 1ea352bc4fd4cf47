#include "StoredValue.h"

#include "DbAdoPrivate.h"
#include "ImportLimits.h"

#include "Recordset.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <cstring>

QString StoredValueRefusal(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString why = UnstorableText(*static_cast<const QString *>(value.constData()));
        return why.isEmpty() ? why : QStringLiteral("文字") + why + QStringLiteral("，不能保存");
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid() && dt.time().msec() != 0)
            return QStringLiteral("日期时间【%1】含有毫秒，数据库只保存到秒，不能保存")
                .arg(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        return {};
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        if (t.isValid() && t.msec() != 0)
            return QStringLiteral("时间【%1】含有毫秒，数据库只保存到秒，不能保存").arg(t.toString(QStringLiteral("HH:mm:ss.zzz")));
        return {};
    }
    default: return {};
    }
}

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
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        s.prepend(QChar(0xFEFF));
    return s;
}

bool ParseStoredDateTime(const QByteArray &text, QDate *date, QTime *time)
{
    return DbAdoText::ParseDateParts(text.constData(), int(text.size()), date, time);
}

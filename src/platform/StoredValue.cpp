#include "StoredValue.h"

#include "DbAdoPrivate.h"
#include "ImportLimits.h"

#include "Recordset.h"

#include <QDateTime>

#include <cmath>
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

QString StoredIntegerRefusal(const QVariant &value, int adoType)
{
    qint64 lo = 0, hi = 0;
    if (adoType == Recordset::adSmallInt) {
        lo = -32768;
        hi = 32767;
    } else if (adoType == Recordset::adInteger) {
        lo = -2147483648LL;
        hi = 2147483647LL;
    } else {
        return {};
    }
    bool out = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return {};
    case QMetaType::LongLong:
    case QMetaType::Long: out = value.toLongLong() < lo || value.toLongLong() > hi; break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: out = value.toULongLong() > quint64(hi); break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = std::nearbyint(value.toDouble());
        out = !(d >= double(lo) && d <= double(hi));
        break;
    }
    default: return {};
    }
    if (!out)
        return {};
    return QStringLiteral("整数【%1】超出范围（%2 到 %3），不能保存").arg(value.toString()).arg(lo).arg(hi);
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

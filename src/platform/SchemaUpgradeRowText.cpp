#include "SchemaUpgradeRowText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>

namespace SchemaUpgradeRowText
{
// A value as text the same on both engines; null for an empty value.
QString norm(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == double(qint64(d)) && d > -1e15 && d < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QByteArray:
        return QStringLiteral("x:") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

// True for a value that says "nothing": NULL, an empty text, a zero or false. Earlier layouts
// stored '' or 0 where later ones store NULL; the program reads them alike.
bool isEmptyValue(const QVariant &v, const QString &text)
{
    // A number's or a flag's zero; a text "0" is a value.
    return text.isEmpty() || (text == QLatin1String("0") && v.typeId() != QMetaType::QString);
}

// The hash of a row's values. The exact one (kept in records of earlier versions) leaves out
// NULLs only; the normalised one, which versions record now, leaves out every empty value and
// is told apart by its prefix.
// A row's values as "column=value" texts in column order (lower-case names; the ID left out
// unless it is the key), empty values left out where normalised.
QStringList partsOf(const QSqlRecord &r, bool withId, bool normalised)
{
    // An upgrade takes every row of every shipped table through here two or three times: the
    // names are lower-cased once per thread, and each field is copied out of the record once.
    thread_local QHash<QString, QString> lowered;
    if (lowered.size() > 4096)
        lowered.clear();
    QStringList parts;
    parts.reserve(r.count());
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        const QString fieldName = f.name();
        auto at = lowered.constFind(fieldName);
        if (at == lowered.cend())
            at = lowered.insert(fieldName, fieldName.toLower());
        const QString &name = at.value();
        if (!withId && name == QLatin1String("id"))
            continue;
        const QVariant v = f.value();
        const QString value = norm(v);
        if (value.isNull() || (normalised && isEmptyValue(v, value)))
            continue;
        parts << name + QLatin1Char('=') + value;
    }
    parts.sort();
    return parts;
}

QString digestOf(const QStringList &parts)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
}

QString hashOf(const QSqlRecord &r, bool withId, bool normalised)
{
    const QString hash = digestOf(partsOf(r, withId, normalised));
    return normalised ? QStringLiteral("n:") + hash : hash;
}

// A row's key; a table without key columns keys its rows by their exact hash, as records of
// earlier versions do.
QString keyOf(const QSqlRecord &r, const QStringList &keys, bool withId)
{
    const QString hash = keys.isEmpty() ? hashOf(r, withId, false) : QString();
    if (keys.isEmpty())
        return hash;
    QStringList parts;
    for (const QString &k : keys)
        parts << norm(r.value(k)).toLower();
    return parts.join(QChar(0x1f));
}

} // namespace SchemaUpgradeRowText

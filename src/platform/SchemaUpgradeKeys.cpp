// How an upgrade finds a row: the records and the earlier releases' versions kept under the
// row's whole hash, under the key the row has now, and a row's key columns in a statement.

#include "SchemaUpgradeRun.h"

#include <QSqlRecord>

namespace SchemaUpgradeRun
{
// Records, and the rows of earlier releases, of a table keyed by its whole row before its key
// columns were known, under the key the row has now.
QString Upgrader::historyKey(const QString &t, const QString &key, const QString &exact, const QString &normal)
{
    const auto table = m_history.tables.constFind(t);
    if (table == m_history.tables.constEnd() || table->rows.contains(key))
        return key;
    if (table->rows.contains(exact))
        return exact;
    // A row stored with other empty values than the release's: its version's hash tells.
    auto byHash = m_historyByHash.find(t);
    if (byHash == m_historyByHash.end()) {
        byHash = m_historyByHash.insert(t, {});
        for (auto r = table->rows.constBegin(); r != table->rows.constEnd(); ++r)
            for (const SchemaUpgradeHistory::Version &v : r.value())
                byHash->insert(v.hash, r.key());
    }
    return byHash->value(SchemaUpgradeHistory::Short(normal), key);
}

void Upgrader::rekeyByHash(QHash<QString, QString> &recorded, QHash<QString, QSet<QString>> &before) const
{
    for (auto t = m_current.constBegin(); t != m_current.constEnd(); ++t) {
        if (m_keys.value(t.key()).isEmpty())
            continue;
        for (auto r = t.value().constBegin(); r != t.value().constEnd(); ++r) {
            const QString now = slot(t.key(), r.key()), old = slot(t.key(), r.value().exact);
            if (now == old)
                continue;
            if (!recorded.contains(now) && recorded.contains(old))
                recorded.insert(now, recorded.take(old));
            if (!before.contains(now) && before.contains(old))
                before.insert(now, before.take(old));
        }
    }
}

QString Upgrader::whereKey(const QStringList &keys) const
{
    QStringList parts;
    for (const QString &k : keys)
        parts << ident(const_cast<DbAdo &>(m_db), k) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QVariantList Upgrader::keyValues(const QSqlRecord &r, const QStringList &keys) const
{
    QVariantList v;
    for (const QString &k : keys)
        v << r.value(k);
    return v;
}
} // namespace SchemaUpgradeRun

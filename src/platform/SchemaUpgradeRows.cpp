// The rows step of an upgrade: the database's rows as they were, compared with the version's
// rows by key; rows added, set to this version's, merged field by field with the user's, or
// dropped, and the records of what was shipped written again.

#include "SchemaUpgradeRun.h"

#include "SchemaUpgradeRowText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace SchemaUpgradeRowText;

namespace
{
// Tables of the installation's own state, which the program writes itself (the flag that the
// definitions were imported): their rows are added where missing, never set to this version's
// nor taken for the user's.
bool ownState(const QString &table)
{
    return table == QLatin1String("sysinfo");
}

} // namespace

namespace SchemaUpgradeRun
{
// The database's rows of the tables that ship rows, as they are before anything changes:
// a row's hash covers the columns it had when it was shipped.
void Upgrader::snapshot()
{
    for (const QString &t : std::as_const(m_refTables)) {
        if (!tableExists(t))
            continue;
        const QStringList keys = m_keys.value(t);
        bool keyed = true;
        for (const QString &k : keys)
            keyed = keyed && hasColumn(t, k);
        if (!keyed) {
            m_unkeyed.insert(t);
            continue;
        }
        const bool withId = keys.contains(QStringLiteral("id"));
        QHash<QString, Hashes> &rows = m_current[t];
        QSqlQuery q(m_db.Database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + ident(m_db, t)))
            continue;
        while (q.next()) {
            const QSqlRecord r = q.record();
            const QString key = keyOf(r, keys, withId);
            const QStringList parts = partsOf(r, withId);
            rows.insert(key, Hashes{hashOf(r, withId, false), SchemaUpgrade::HashOfFields(parts), parts});
            if (!keys.isEmpty())
                m_keyValues[t].insert(key, keyValues(r, keys));
        }
    }
}

// The administrator group's list of report rights ("|1|65|…|") gains the reports this
// version ships; what else the list holds stays.
bool Upgrader::mergeRightsList(const QString &table, const QSqlRecord &ref, const QStringList &keys)
{
    if (table != QLatin1String("sys_permission") || keys.isEmpty())
        return false;
    const QString shipped = ref.value(QStringLiteral("permstring")).toString();
    if (!shipped.startsWith(QLatin1Char('|')))
        return false;
    QSqlQuery q(m_db.Database());
    q.prepare(QStringLiteral("SELECT permstring FROM sys_permission WHERE ") + whereKey(keys));
    for (const QVariant &v : keyValues(ref, keys))
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return false;
    const QString current = q.value(0).toString();
    if (!current.isEmpty() && !current.startsWith(QLatin1Char('|')))
        return false;
    QStringList ids = current.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    bool added = false;
    for (const QString &id : shipped.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!ids.contains(id)) {
            ids << id;
            added = true;
        }
    if (!added)
        return false;
    QVariantList values{QLatin1Char('|') + ids.join(QLatin1Char('|')) + QLatin1Char('|')};
    values << keyValues(ref, keys);
    QString why;
    if (!tryRaw(m_db, QStringLiteral("UPDATE sys_permission SET permstring = ? WHERE ") + whereKey(keys),
                &why, values)) {
        m_report.skipped << QStringLiteral("sys_permission: ") + why;
        return false;
    }
    ++m_report.rowsUpdated;
    return true;
}

// A row the user changed: the fields this version changed and the user did not take this
// version's values; the user's changes stay, also where this version changed the same field.
// The base of the merge is what the row's record stands for; the releases' rows tell only where
// the database keeps no record of it (an owner's row may well hold what some release shipped).
void Upgrader::mergeUsersRow(const QString &t, const QString &key, const QSqlRecord &ref, const Hashes &cur,
                             const QString *recorded)
{
    const QString what = t + QLatin1Char(' ') + key + QStringLiteral(": ");
    const bool withId = m_keys.value(t).contains(QStringLiteral("id"));
    const QStringList theirs = partsOf(ref, withId);
    const QHash<QString, QString> mine = SchemaUpgradeHistory::FieldMap(cur.fields);
    const QString inHistory = historyKey(t, key, cur.exact, cur.normal);
    const QString theirsShort = SchemaUpgradeHistory::Short(hashOf(ref, withId));
    QHash<QString, QString> base;
    const bool based =
        recorded ? SchemaUpgradeHistory::BaseOfRecord(m_history, t, inHistory, *recorded, m_recordedBy, mine, theirs,
                                                      theirsShort, &base)
                 : SchemaUpgradeHistory::BaseOf(m_history, t, inHistory, m_release, mine, theirs, theirsShort, &base);
    if (m_keys.value(t).isEmpty() || !based) {
        m_report.kept << what + QStringLiteral("not as any version shipped it (the user's), kept");
        return;
    }
    const SchemaUpgradeHistory::Merge merge =
        SchemaUpgradeHistory::MergeFields(base, mine, SchemaUpgradeHistory::FieldMap(theirs));
    for (const QString &c : merge.both)
        m_report.kept << what + QStringLiteral("%1 changed by the user and by this version, the user's kept").arg(c);
    QStringList sets, taken;
    QVariantList values;
    for (const QString &c : merge.take)
        if (ref.contains(c) && hasColumn(t, c) && !m_keys.value(t).contains(c)) {
            sets << ident(m_db, c) + QStringLiteral(" = ?");
            values << ref.value(c);
            taken << c;
        }
    if (sets.isEmpty()) {
        if (merge.both.isEmpty())
            m_report.kept << what + QStringLiteral("the user's changes kept (this version changed nothing of it)");
        return;
    }
    values << m_keyValues.value(t).value(key);
    QString why;
    if (!tryRaw(m_db, QStringLiteral("UPDATE ") + ident(m_db, t) + QStringLiteral(" SET ") +
                          sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + whereKey(m_keys.value(t)),
                &why, values)) {
        m_report.skipped << what + why;
        return;
    }
    ++m_report.rowsUpdated;
    m_report.kept << what + QStringLiteral("the user's changes kept, this version's %1 taken").arg(taken.join(QStringLiteral(", ")));
}

bool Upgrader::rows(QString *error)
{
    QHash<QString, QString> recorded = recordedRows(m_db);
    // What earlier versions shipped counts also where records are kept: an upgrade that took
    // such rows for the user's left them without a record.
    QHash<QString, QSet<QString>> before = m_shippedBefore;
    // The releases' rows, and the release this database was laid out by (its rows tell).
    rekeyByHash(recorded, before);
    {
        QHash<QString, QHash<QString, QString>> held;
        for (auto t = m_current.constBegin(); t != m_current.constEnd(); ++t)
            for (auto r = t.value().constBegin(); r != t.value().constEnd(); ++r)
                held[t.key()].insert(historyKey(t.key(), r.key(), r.value().exact, r.value().normal),
                                     SchemaUpgradeHistory::Short(r.value().normal));
        m_release = SchemaUpgradeHistory::ReleaseOf(m_history, held);
    }
    m_prior.recorded = recorded;
    m_prior.release = m_release;
    // The records afterwards: every earlier record (rows no longer shipped keep theirs), then
    // this version's rows as below.
    QHash<QString, QString> records = recorded;
    for (const QString &t : std::as_const(m_refTables)) {
        if (m_unkeyed.contains(t)) {
            m_report.skipped << t + QStringLiteral(": the table's key columns are missing");
            continue;
        }
        const QStringList keys = m_keys.value(t);
        const bool withId = keys.contains(QStringLiteral("id"));
        const QHash<QString, Hashes> current = m_current.value(t);
        // A counter ID not part of the key is the database's own: an added row takes a new one.
        QSqlQuery info(m_ref.Database());
        bool counterId = false;
        if (info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t)))
            while (info.next())
                counterId = counterId || (info.value(1).toString().compare(QLatin1String("id"),
                                                                           Qt::CaseInsensitive) == 0 &&
                                          info.value(5).toInt() > 0);
        QSqlQuery q(m_ref.Database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(t))) {
            *error = q.lastError().text();
            return false;
        }
        struct RefRow {
            QSqlRecord record;
            QString hash;
            QString key;
            QString exact;
        };
        QList<RefRow> refRows;
        QSet<QString> refKeys;
        while (q.next()) {
            RefRow row{q.record(), QString(), QString(), QString()};
            row.hash = hashOf(row.record, withId);
            row.exact = hashOf(row.record, withId, false);
            row.key = keyOf(row.record, keys, withId);
            refKeys.insert(row.key);
            refRows << row;
        }
        // Without records, a row an earlier version shipped that is missing now was deleted
        // in a table the user keeps (one holding rows of his own, as operators, places or
        // goods); in a table of the program's own rows it is one the database never got.
        bool usersTable = false;
        if (recorded.isEmpty())
            for (auto it = current.constBegin(); it != current.constEnd() && !usersTable; ++it)
                usersTable = !refKeys.contains(it.key()) && !before.contains(slot(t, it.key()));
        for (const RefRow &row : std::as_const(refRows)) {
            const QSqlRecord &r = row.record;
            const QString &hash = row.hash;
            const QString &key = row.key;
            const QString s = slot(t, key);
            QSet<QString> known = before.value(s);
            if (recorded.contains(s))
                known.insert(recorded.value(s));
            const auto cur = current.constFind(key);
            QStringList cols;
            QVariantList values;
            for (int i = 0; i < r.count(); ++i) {
                const QString c = r.fieldName(i).toLower();
                if (hasColumn(t, c) && !(c == QLatin1String("id") && !withId && counterId)) {
                    cols << c;
                    values << r.value(i);
                }
            }
            if (cur == current.constEnd()) {
                // A row the database's release did not ship in every layout of it (the
                // definitions import of a first start dropped some) was never there; without
                // records, one the release did not ship at all neither.
                const bool fromRelease = m_release >= 0 && m_history.tables.contains(t);
                const bool deleted =
                    recorded.isEmpty()
                        ? usersTable && before.contains(s) &&
                              (!fromRelease || SchemaUpgradeHistory::ShippedKey(m_history, t, historyKey(t, key, row.exact, hash),
                                                                          SchemaUpgradeHistory::Short(hash), m_release))
                        : recorded.contains(s) &&
                              !(fromRelease && SchemaUpgradeHistory::LeftOut(m_history, t, historyKey(t, key, row.exact, hash),
                                                                             m_release));
                if (deleted) {
                    // Shipped before and deleted since: the user's choice, remembered.
                    if (!records.contains(s))
                        records.insert(s, known.isEmpty() ? hash : *known.constBegin());
                    continue;
                }
                QStringList names;
                for (const QString &c : std::as_const(cols))
                    names << ident(m_db, c);
                if (counterId && !withId && hasColumn(t, QStringLiteral("id"))) {
                    // The next number of the database's own keys.
                    QSqlQuery next(m_db.Database());
                    if (next.exec(QStringLiteral("SELECT Coalesce(Max(") + ident(m_db, QStringLiteral("ID")) +
                                  QStringLiteral("), 0) + 1 FROM ") + ident(m_db, t)) &&
                        next.next()) {
                        names << ident(m_db, QStringLiteral("ID"));
                        values << next.value(0);
                    }
                }
                QString why;
                if (tryRaw(m_db,
                           QStringLiteral("INSERT INTO ") + ident(m_db, t) + QStringLiteral(" (") +
                               names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                               QLatin1Char(')'),
                           &why, values)) {
                    ++m_report.rowsAdded;
                    records.insert(s, hash);
                } else {
                    m_report.skipped << t + QLatin1Char(' ') + key + QStringLiteral(": ") + why;
                }
                continue;
            }
            if (cur->exact == row.exact) {
                records.insert(s, hash);
                continue;
            }
            if (mergeRightsList(t, r, keys))
                continue;
            const bool ownersRow =
                recorded.contains(s) && ownersRecord(t, key, recorded.value(s), *cur, SchemaUpgradeHistory::Short(hash));
            // A row that differs from this version's in empty values alone ('' or 0 where it
            // holds NULL) is no change of the user's.
            const bool onlyEmpties = cur->normal == hash;
            if (ownState(t) && !onlyEmpties) {
                // The installation's own state (its first start's flag): neither this version's
                // nor a change of the user's.
                records.insert(s, hash);
                continue;
            }
            // A row with a record is as shipped only when it is as recorded: one the owner set to
            // what some other release shipped is his, at this upgrade and every later one, and so
            // is one a release recorded with a value it never shipped for it. The releases' rows
            // tell only where the set keeps no record of it.
            const bool asShipped =
                recorded.contains(s)
                    ? !ownersRow && (cur->exact == recorded.value(s) || cur->normal == recorded.value(s))
                    : known.contains(cur->exact) || known.contains(cur->normal) ||
                          SchemaUpgradeHistory::Shipped(m_history, t, historyKey(t, key, cur->exact, cur->normal),
                                                        SchemaUpgradeHistory::Short(cur->normal), m_release);
            if (!onlyEmpties && !asShipped) {
                if (m_rows == SchemaUpgrade::Rows::MergeShipped) {
                    m_userRows[t].insert(key);
                    const QString rec = recorded.value(s);
                    mergeUsersRow(t, key, r, *cur, recorded.contains(s) ? &rec : nullptr);
                }
                records.insert(s, hash); // what this version shipped, for the next upgrade
                continue; // changed by the user: the fields the user changed are kept
            }
            if (m_rows == SchemaUpgrade::Rows::AddNew) {
                // Left as an earlier version shipped it, or set to this version's by the caller's
                // part: only what this version ships is recorded as shipped (as for the user's
                // rows above), so that a later upgrade never takes an earlier release's text, the
                // owner's choice, for one it may replace.
                records.insert(s, hash);
                continue;
            }
            QStringList sets;
            QVariantList setValues;
            for (int i = 0; i < cols.size(); ++i)
                if (!keys.contains(cols[i]) && cols[i] != QLatin1String("id")) {
                    sets << ident(m_db, cols[i]) + QStringLiteral(" = ?");
                    setValues << values[i];
                }
            if (sets.isEmpty() || keys.isEmpty())
                continue;
            setValues << keyValues(r, keys);
            QString why;
            if (tryRaw(m_db,
                       QStringLiteral("UPDATE ") + ident(m_db, t) + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + whereKey(keys),
                       &why, setValues)) {
                ++m_report.rowsUpdated;
                records.insert(s, hash);
            } else {
                m_report.skipped << t + QLatin1Char(' ') + key + QStringLiteral(": ") + why;
            }
        }
        if (m_rows == SchemaUpgrade::Rows::MergeShipped && !keys.isEmpty())
            dropUnshipped(t, keys, refKeys, recorded, before, records);
    }
    return writeRecords(m_db, m_def.Key(), m_sourceHash, records, error);
}

bool Upgrader::ownersRecord(const QString &t, const QString &key, const QString &recorded, const Hashes &cur,
                            const QString &theirsShort)
{
    if (!SchemaUpgradeHistory::OwnersRecord(m_history, t, historyKey(t, key, cur.exact, cur.normal), recorded,
                                            m_recordedBy, theirsShort))
        return false;
    m_prior.owners.insert(slot(t, key));
    return true;
}

// Rows an earlier version shipped that this one no longer ships go, unless the user changed
// them.
void Upgrader::dropUnshipped(const QString &t, const QStringList &keys, const QSet<QString> &refKeys,
                             const QHash<QString, QString> &recorded,
                             const QHash<QString, QSet<QString>> &before, QHash<QString, QString> &records)
{
    const QHash<QString, Hashes> current = m_current.value(t);
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        const QString s = slot(t, it.key());
        if (refKeys.contains(it.key()))
            continue;
        // A row with a record goes only as recorded (and not the owner's record); the releases'
        // rows tell where there is none.
        const bool shipped =
            recorded.contains(s)
                ? it.value() == recorded.value(s) && !ownersRecord(t, it.key(), recorded.value(s), it.value(), QString())
                : (recorded.isEmpty() &&
                   (before.value(s).contains(it.value().exact) || before.value(s).contains(it.value().normal))) ||
                      SchemaUpgradeHistory::Shipped(m_history, t,
                                                    historyKey(t, it.key(), it.value().exact, it.value().normal),
                                                    SchemaUpgradeHistory::Short(it.value().normal), m_release);
        if (!shipped)
            continue;
        QString why;
        if (tryRaw(m_db,
                   QStringLiteral("DELETE FROM ") + ident(m_db, t) + QStringLiteral(" WHERE ") +
                       whereKey(keys),
                   &why, m_keyValues.value(t).value(it.key()))) {
            ++m_report.rowsUpdated;
            records.remove(s);
        } else {
            m_report.skipped << t + QLatin1Char(' ') + it.key() + QStringLiteral(": ") + why;
        }
    }
}
} // namespace SchemaUpgradeRun

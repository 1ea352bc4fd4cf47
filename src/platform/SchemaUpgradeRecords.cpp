// How shipped rows are told apart (their key columns), the sources a database records it was
// brought to, and the rows an installation lays out itself after it was built, recorded as
// shipped.

#include "SchemaUpgrade.h"

#include "DbAdo.h"

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// Works out which columns tell a table's rows apart, records an installation's present rows as
// shipped, and answers which source a database was last brought to. The key is settled by the
// first rule that fits: a fixed list, a primary key other than a lone ID, the first unique index
// by name, the ID, and at last no columns at all. The records live in sys_shipped and the sources
// in sys_upgrade; a database without these tables is no error. IsCurrent compares RecordedSource
// with the hash of the definitions, and ReferencePath puts such a hash into a file name.
QStringList SchemaUpgrade::KeyColumns(DbAdo &db, const QString &table)
{
    // The server query compares names exactly, so it needs the lower-case form; SQLite matches
    // names in any case and gets the name as passed.
    const QString t = table.toLower();
    // The layout rows the definitions import writes again under new IDs.
    static const QHash<QString, QStringList> natural{
        {QStringLiteral("griddisp"), {QStringLiteral("gridtype"), QStringLiteral("key")}},
        {QStringLiteral("orderfield"), {QStringLiteral("objid"), QStringLiteral("code")}},
        {QStringLiteral("dbtblfield"), {QStringLiteral("objid"), QStringLiteral("code")}},
    };
    if (natural.contains(t))
        return natural.value(t);
    // A primary key of the table's own values (the grid type of a grid, a colour by its object
    // and number) keys its rows; a counter ID gives way to a unique index of the values.
    QStringList primary;
    QSqlQuery q(db.Database());
    if (db.DbKind() == DbAdo::KindServer) {
        // The join alone promises no column order; array_position restores the order the index
        // declares.
        q.prepare(QStringLiteral(
            "SELECT a.attname FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(x.indkey) "
            "WHERE n.nspname = 'public' AND c.relname = ? AND x.indisprimary "
            "ORDER BY array_position(x.indkey::int2[], a.attnum)"));
        q.addBindValue(t);
        if (q.exec())
            while (q.next())
                primary << q.value(0).toString().toLower();
    } else if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
        // Field 5 is the column's place in the primary key, counted from 1, and 0 outside it.
        // PRIMARY KEY (b, a) on columns a, b gives a=2, b=1, which the map's sorting turns into b,
        // a.
        QMap<int, QString> byPosition;
        while (q.next())
            if (q.value(5).toInt() > 0)
                byPosition.insert(q.value(5).toInt(), q.value(1).toString().toLower());
        primary = byPosition.values();
    }
    // Only an ID standing alone gives way; a composite key that includes it is kept.
    if (!primary.isEmpty() && primary != QStringList(QStringLiteral("id")))
        return primary;
    QList<QPair<QString, QStringList>> unique;
    if (db.DbKind() == DbAdo::KindServer) {
        q.prepare(QStringLiteral(
            "SELECT i.relname, a.attname FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
            "JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(x.indkey) "
            "WHERE n.nspname = 'public' AND c.relname = ? AND x.indisunique AND NOT x.indisprimary "
            "ORDER BY i.relname, array_position(x.indkey::int2[], a.attnum)"));
        q.addBindValue(t);
        if (q.exec())
            while (q.next()) {
                const QString name = q.value(0).toString().toLower();
                // Rows come sorted by index name, so a new name starts a new entry: (ux_a, code),
                // (ux_a, kind), (ux_b, name) give two entries, the first with two columns.
                if (unique.isEmpty() || unique.last().first != name)
                    unique << qMakePair(name, QStringList());
                unique.last().second << q.value(1).toString().toLower();
            }
    } else if (q.exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table))) {
        QStringList names;
        // Origin "c" marks an index made by CREATE INDEX; those SQLite makes for a constraint are
        // passed over.
        while (q.next())
            if (q.value(2).toInt() == 1 && q.value(3).toString() == QLatin1String("c"))
                names << q.value(1).toString();
        // Sorted so that the choice below does not hang on the order in which SQLite lists the
        // indexes.
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
        for (const QString &n : std::as_const(names)) {
            QSqlQuery c(db.Database());
            QStringList cols;
            if (c.exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(n)))
                while (c.next())
                    cols << c.value(2).toString().toLower();
            unique << qMakePair(n.toLower(), cols);
        }
    }
    if (!unique.isEmpty())
        return unique.first().second;
    for (const QString &c : db.TableColumns(table))
        if (c.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            return {QStringLiteral("id")};
    // No key columns: keyOf then keys each row by its exact hash.
    return {};
}

// Replaces the records of the named tables with their rows as they stand now; other tables'
// records stay. The error text is written only where the caller passed a place for it.
bool SchemaUpgrade::RecordRowsShipped(DbAdo &db, const QStringList &tables, QString *error)
{
    if (!db.TableExists(QStringLiteral("Sys_Shipped")))
        return true;
    QSet<QString> wanted;
    for (const QString &t : tables)
        wanted.insert(t.toLower());
    QString why;
    // Read before the transaction begins, so a failure here leaves nothing to roll back.
    const QList<ShippedRow> rows = RowsOf(db, &why);
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!why.isEmpty())
        return fail(why);
    if (!db.BeginTrans())
        return fail(db.LastError());
    QSqlQuery q(db.Database());
    bool ok = q.prepare(QStringLiteral("DELETE FROM sys_shipped WHERE tablename = ?"));
    for (const QString &t : std::as_const(wanted)) {
        q.addBindValue(t);
        // After a failure no further statement runs, so q still holds the error that is reported
        // below.
        ok = ok && q.exec();
    }
    ok = ok && q.prepare(QStringLiteral("INSERT INTO sys_shipped (tablename, rowkey, rowhash) VALUES (?, ?, ?)"));
    for (const ShippedRow &r : rows) {
        if (!ok || !wanted.contains(r.table))
            continue;
        q.addBindValue(r.table);
        q.addBindValue(r.key);
        q.addBindValue(r.hash);
        ok = q.exec();
    }
    if (!ok) {
        // Taken before the rollback, so the text is that of the statement that failed.
        why = q.lastError().text().trimmed();
        db.RollbackTrans();
        return fail(why);
    }
    if (!db.CommitTrans())
        return fail(db.LastError());
    return true;
}

QString SchemaUpgrade::RecordedSource(DbAdo &db, const QString &key)
{
    if (!db.TableExists(QStringLiteral("Sys_Upgrade")))
        return QString();
    QSqlQuery q(db.Database());
    q.prepare(QStringLiteral("SELECT sourcehash FROM sys_upgrade WHERE dbkey = ?"));
    q.addBindValue(key);
    // Empty stands alike for no table, a failed query and no row for this key.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool SchemaUpgrade::IsCurrent(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def)
{
    const QString recorded = RecordedSource(db, def.Key());
    // An empty record never counts as current, and the sources are then not hashed at all.
    return !recorded.isEmpty() && recorded == DbSchema::SourceHash(dbDir, def);
}

QString SchemaUpgrade::ReferencePath(const QString &dbDir, const DbSchema::DatabaseDef &def, const QString &sourceHash)
{
    // The first 16 characters of the hash go into the name, so changed sources lead to another
    // file: key "main" with hash "0123456789abcdef01…" gives "main.0123456789abcdef.sys". A caller
    // that already has the hash passes it to save computing it again.
    return dbDir + QStringLiteral("/reference/") + def.Key() + QLatin1Char('.') +
           (sourceHash.isEmpty() ? DbSchema::SourceHash(dbDir, def) : sourceHash).left(16) + QStringLiteral(".sys");
}

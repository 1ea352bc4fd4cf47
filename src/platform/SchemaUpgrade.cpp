#include "SchemaUpgrade.h"

#include "DbAdo.h"
#include "SchemaUpgradeHistory.h"
#include "SchemaUpgradeRowText.h"
#include "SchemaUpgradeSql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

using namespace SchemaUpgradeRowText;

namespace
{
const char kUpgradeTable[] = "sys_upgrade";
const char kShippedTable[] = "sys_shipped";

std::function<void(SchemaUpgrade::Step)> &stepHook()
{
    static std::function<void(SchemaUpgrade::Step)> hook;
    return hook;
}

void reach(SchemaUpgrade::Step step)
{
    if (stepHook())
        stepHook()(step);
}

bool isServer(DbAdo &db)
{
    return db.DbKind() == DbAdo::KindServer;
}

SqlDialect::Engine engineOf(DbAdo &db)
{
    return isServer(db) ? SqlDialect::Postgres : SqlDialect::Sqlite;
}

QRegularExpression pattern(const char *re)
{
    return QRegularExpression(QString::fromLatin1(re), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
}

// A column or table name as the loader writes it: quoted, folded to lower case on the server.
QString ident(DbAdo &db, const QString &name)
{
    return QLatin1Char('"') + (isServer(db) ? name.toLower() : name) + QLatin1Char('"');
}

bool runRaw(DbAdo &db, const QString &sql, QString *error, const QVariantList &values = {})
{
    QSqlQuery q(db.Database());
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok && error)
        *error = q.lastError().text().trimmed();
    return ok;
}

// Runs a statement that may fail without spoiling the transaction it is in.
bool tryRaw(DbAdo &db, const QString &sql, QString *error, const QVariantList &values = {})
{
    runRaw(db, QStringLiteral("SAVEPOINT schema_upgrade"), nullptr);
    if (runRaw(db, sql, error, values)) {
        runRaw(db, QStringLiteral("RELEASE SAVEPOINT schema_upgrade"), nullptr);
        return true;
    }
    runRaw(db, QStringLiteral("ROLLBACK TO SAVEPOINT schema_upgrade"), nullptr);
    runRaw(db, QStringLiteral("RELEASE SAVEPOINT schema_upgrade"), nullptr);
    return false;
}

// The base tables of a database, lower case, the connection's own bookkeeping left out.
QStringList tablesOf(DbAdo &db)
{
    QSqlQuery q(db.Database());
    const QString sql =
        isServer(db)
            ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                             "AND table_type = 'BASE TABLE'")
            : QStringLiteral(
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    QStringList r;
    if (q.exec(sql))
        while (q.next()) {
            const QString t = q.value(0).toString().toLower();
            if (t != QLatin1String("dbado_pwd") && t != QLatin1String(kUpgradeTable) &&
                t != QLatin1String(kShippedTable))
                r << t;
        }
    r.sort();
    return r;
}

// Tables of the installation's own state, which the program writes itself (the flag that the
// definitions were imported): their rows are added where missing, never set to this version's
// nor taken for the user's.
bool ownState(const QString &table)
{
    return table == QLatin1String("sysinfo");
}

QString slot(const QString &table, const QString &key)
{
    return table + QChar(0x1d) + key;
}

bool ensureRecordTables(DbAdo &db, QString *error)
{
    for (const QString &text : SchemaUpgrade::RecordTableStatements()) {
        const QString name = text.section(QLatin1Char(' '), 2, 2);
        if (db.TableExists(name))
            continue;
        const QStringList mapped = DbSchema::MapStatement(text, engineOf(db), error);
        if (mapped.isEmpty())
            return false;
        for (const QString &m : mapped)
            if (!runRaw(db, m, error))
                return false;
    }
    return true;
}

// Replaces the records: the hash of every shipped row by table and key, and the sources'.
bool writeRecords(DbAdo &db, const QString &dbKey, const QString &sourceHash,
                  const QHash<QString, QString> &shipped, QString *error)
{
    if (!ensureRecordTables(db, error) || !runRaw(db, QStringLiteral("DELETE FROM sys_shipped"), error))
        return false;
    QStringList names = shipped.keys();
    names.sort();
    // One load for all: on the server a row at a time would be a round trip each.
    QList<QVariantList> rows;
    rows.reserve(names.size());
    for (const QString &s : std::as_const(names))
        rows.append({s.section(QChar(0x1d), 0, 0), s.section(QChar(0x1d), 1), shipped.value(s)});
    if (!db.BulkInsert(QStringLiteral("sys_shipped"), {QStringLiteral("tablename"), QStringLiteral("rowkey"), QStringLiteral("rowhash")},
                       rows)) {
        *error = db.LastError();
        return false;
    }
    return runRaw(db, QStringLiteral("DELETE FROM sys_upgrade WHERE dbkey = ?"), error, {dbKey}) &&
           runRaw(db, QStringLiteral("INSERT INTO sys_upgrade (dbkey, sourcehash) VALUES (?, ?)"), error,
                  {dbKey, sourceHash});
}

QHash<QString, QString> recordedRows(DbAdo &db)
{
    QHash<QString, QString> r;
    if (!db.TableExists(QString::fromLatin1(kShippedTable)))
        return r;
    QSqlQuery q(db.Database());
    if (q.exec(QStringLiteral("SELECT tablename, rowkey, rowhash FROM sys_shipped")))
        while (q.next())
            r.insert(slot(q.value(0).toString(), q.value(1).toString()), q.value(2).toString());
    return r;
}

class Upgrader
{
  public:
    Upgrader(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def, SchemaUpgrade::Rows rows,
             const SchemaUpgrade::Inside &inside)
        : m_db(db), m_dbDir(dbDir), m_def(def), m_rows(rows), m_inside(inside)
    {
    }

    SchemaUpgrade::Report Run();

  private:
    bool buildReference(QString *error);
    void snapshot();
    bool schema(QString *error);
    bool addColumn(const QString &table, const QString &def, QString *error);
    bool hasColumn(const QString &table, const QString &column);
    bool tableExists(const QString &table);
    void readCatalogue();
    bool loadColumns(const QString &table);
    bool rows(QString *error);
    bool mergeRightsList(const QString &table, const QSqlRecord &ref, const QStringList &keys);
    void dropUnshipped(const QString &t, const QStringList &keys, const QSet<QString> &refKeys,
                       const QHash<QString, QString> &recorded, const QHash<QString, QSet<QString>> &before,
                       QHash<QString, QString> &records);
    QString whereKey(const QStringList &keys) const;
    QVariantList keyValues(const QSqlRecord &r, const QStringList &keys) const;
    QString historyKey(const QString &t, const QString &key, const QString &exact, const QString &normal);
    void rekeyByHash(QHash<QString, QString> &recorded, QHash<QString, QSet<QString>> &before) const;

    DbAdo &m_db;
    QString m_dbDir;
    DbSchema::DatabaseDef m_def;
    SchemaUpgrade::Rows m_rows;
    SchemaUpgrade::Inside m_inside;
    SchemaUpgrade::Report m_report;
    QTemporaryDir m_tmp;
    DbAdo m_ref;
    QStringList m_refTables;
    QHash<QString, QStringList> m_keys;                       // ref table -> key columns
    struct Hashes {
        QString exact;  // as records of earlier versions hashed it
        QString normal; // as records hash it now
        QStringList fields; // its non-empty values, for the field merge
        bool operator==(const QString &h) const { return h == exact || h == normal; }
    };
    void mergeUsersRow(const QString &t, const QString &key, const QSqlRecord &ref, const Hashes &cur);
    QHash<QString, QHash<QString, Hashes>> m_current;         // table -> key -> hashes, before the upgrade
    QHash<QString, QHash<QString, QVariantList>> m_keyValues; // table -> key -> its column values
    QSet<QString> m_unkeyed;                                  // tables whose key columns the database lacks
    QHash<QString, QSet<QString>> m_columns;                  // target tables' columns, lower case
    bool m_catalogued = false;                                // m_columns holds every table
    QSet<QString> m_indexes;                                  // target index names, lower case
    QHash<QString, QSet<QString>> m_userRows;                 // table -> keys of rows the user changed
    SchemaUpgradeHistory::History m_history;                  // the rows earlier releases shipped
    QHash<QString, QHash<QString, QString>> m_historyByHash;  // table -> version hash -> its key there
    int m_release = -1;                                       // the release the database was laid out by
};

// A reference file of the cache is taken only when it opens sound and records exactly the
// sources it stands for; anything else is made again.
bool soundReference(DbAdo &ref, const QString &path, const DbSchema::DatabaseDef &def, const QString &sourceHash)
{
    ref.SetDbKind(DbAdo::KindLocal);
    ref.SetDataSource(path);
    if (!ref.OpenConnection())
        return false;
    QSqlQuery check(ref.Database());
    if (check.exec(QStringLiteral("PRAGMA quick_check")) && check.next() &&
        check.value(0).toString() == QLatin1String("ok") &&
        SchemaUpgrade::RecordedSource(ref, def.Key()) == sourceHash)
        return true;
    ref.CloseConnection();
    return false;
}

// Builds a database from def's sources into path (a new file).
bool buildFromSources(const QString &path, const QString &dbDir, const DbSchema::DatabaseDef &def, QString *error)
{
    if (!DbAdo::CreateLocalFile(path, error))
        return false;
    DbAdo built;
    built.SetDbKind(DbAdo::KindLocal);
    built.SetDataSource(path);
    if (!built.OpenConnection()) {
        *error = built.LastError();
        return false;
    }
    // Nothing of it needs to reach the disk before it is complete: a file that is not
    // complete never gets the reference's name.
    runRaw(built, QStringLiteral("PRAGMA synchronous = OFF"), nullptr);
    runRaw(built, QStringLiteral("PRAGMA journal_mode = MEMORY"), nullptr);
    return DbSchema::Apply(built, dbDir, def, error);
}

bool Upgrader::buildReference(QString *error)
{
    const QString sourceHash = DbSchema::SourceHash(m_dbDir, m_def);
    const QString cached = SchemaUpgrade::ReferencePath(m_dbDir, m_def);
    if (!QFileInfo::exists(cached) || !soundReference(m_ref, cached, m_def, sourceHash)) {
        // Made once for these sources and kept beside them, for every later upgrade; where
        // the folder cannot be written, made for this upgrade alone.
        const QFileInfo target(cached);
        QString path;
        if (QDir().mkpath(target.absolutePath())) {
            const QString part = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                                 QUuid::createUuid().toString(QUuid::Id128).left(8);
            QString why;
            if (buildFromSources(part, m_dbDir, m_def, &why)) {
                QFile::remove(cached);
                if (QFile::rename(part, cached)) {
                    path = cached;
                    // References of earlier sources are no longer wanted.
                    const QString earlier = m_def.Key() + QStringLiteral(".*.sys");
                    for (const QString &f : target.absoluteDir().entryList({earlier}, QDir::Files))
                        if (f != target.fileName())
                            QFile::remove(target.absoluteDir().filePath(f));
                }
            }
            QFile::remove(part);
        }
        if (path.isEmpty()) {
            if (!m_tmp.isValid()) {
                *error = QStringLiteral("no temporary folder");
                return false;
            }
            path = m_tmp.filePath(QStringLiteral("reference.sys"));
            if (!buildFromSources(path, m_dbDir, m_def, error))
                return false;
        }
        if (!soundReference(m_ref, path, m_def, sourceHash)) {
            *error = m_ref.LastError().isEmpty() ? QStringLiteral("the reference does not open") : m_ref.LastError();
            return false;
        }
    }
    for (const QString &t : tablesOf(m_ref)) {
        QSqlQuery q(m_ref.Database());
        if (q.exec(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t)) && q.next()) {
            m_refTables << t;
            m_keys.insert(t, SchemaUpgrade::KeyColumns(m_ref, t));
        }
    }
    return true;
}

// Every table of the database with its columns, and its index names, in one query each:
// what the upgrade checks table by table is then read from these (a query per table is a
// round trip per table on the server).
void Upgrader::readCatalogue()
{
    QSqlQuery q(m_db.Database());
    q.setForwardOnly(true);
    const bool server = isServer(m_db);
    const QString tables =
        server ? QStringLiteral("SELECT lower(c.relname), lower(a.attname) FROM pg_class c "
                                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                                "WHERE c.relkind IN ('r', 'p') AND n.nspname = ANY (current_schemas(false))")
               : QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m "
                                "LEFT JOIN pragma_table_info(m.name) p WHERE m.type = 'table'");
    if (!q.exec(tables))
        return;
    QHash<QString, QSet<QString>> columns;
    while (q.next()) {
        QSet<QString> &c = columns[q.value(0).toString()];
        if (!q.value(1).isNull())
            c.insert(q.value(1).toString());
    }
    // An index named in the sources is made where no relation of its name is.
    const QString indexes =
        server ? QStringLiteral("SELECT lower(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE n.nspname = ANY (current_schemas(false))")
               : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'");
    if (!q.exec(indexes))
        return;
    while (q.next())
        m_indexes.insert(q.value(0).toString());
    m_columns = columns;
    m_catalogued = true;
}

bool Upgrader::loadColumns(const QString &table)
{
    if (!m_db.TableExists(table))
        return false;
    QSet<QString> cols;
    for (const QString &c : m_db.TableColumns(table))
        cols.insert(c.toLower());
    m_columns.insert(table.toLower(), cols);
    return true;
}

bool Upgrader::tableExists(const QString &table)
{
    return m_columns.contains(table.toLower()) || (!m_catalogued && loadColumns(table));
}

bool Upgrader::hasColumn(const QString &table, const QString &column)
{
    return tableExists(table) && m_columns.value(table.toLower()).contains(column.toLower());
}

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

bool Upgrader::addColumn(const QString &table, const QString &def, QString *error)
{
    const QString text =
        QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + SchemaUpgradeSql::AddableColumn(def);
    const QStringList mapped = DbSchema::MapStatement(text, engineOf(m_db), error);
    if (mapped.isEmpty())
        return false;
    for (const QString &m : mapped)
        if (!runRaw(m_db, m, error)) {
            *error = table + QStringLiteral(": ") + *error;
            return false;
        }
    m_columns[table.toLower()].insert(
        def.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).remove(QLatin1Char('"')).toLower());
    ++m_report.columnsAdded;
    return true;
}

bool Upgrader::schema(QString *error)
{
    static const QRegularExpression createTable = pattern("^\\s*CREATE\\s+TABLE\\s+(\\w+)");
    static const QRegularExpression addColumnRe =
        pattern("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?((\\w+).*)$");
    static const QRegularExpression createIndex = pattern("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)");
    static const QRegularExpression createView = pattern("^\\s*CREATE\\s+VIEW\\s+(\\w+)");
    static const QRegularExpression dropView = pattern("^\\s*DROP\\s+VIEW\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)");
    static const QRegularExpression indexHead = pattern("^(\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+)(?!IF\\b)");

    QStringList statements;
    for (const QString &file : DbSchema::SourceFiles(m_dbDir, m_def)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + file;
            return false;
        }
        statements << DbSchema::SplitStatements(QString::fromUtf8(f.readAll()));
    }
    const QString cascade = isServer(m_db) ? QStringLiteral(" CASCADE") : QString();
    // Every view of the sources goes first (the last made first) and is made again below,
    // after the tables it reads have their columns.
    QStringList views;
    for (const QString &s : std::as_const(statements)) {
        const QRegularExpressionMatch m = createView.match(s);
        if (m.hasMatch() && !views.contains(m.captured(1), Qt::CaseInsensitive))
            views << m.captured(1);
    }
    // The server drops them all by one statement.
    if (isServer(m_db) && !views.isEmpty()) {
        if (!runRaw(m_db, QStringLiteral("DROP VIEW IF EXISTS ") + views.join(QStringLiteral(", ")) + cascade, error))
            return false;
    } else {
        for (auto it = views.crbegin(); it != views.crend(); ++it)
            if (!runRaw(m_db, QStringLiteral("DROP VIEW IF EXISTS ") + *it + cascade, error))
                return false;
    }

    for (const QString &s : std::as_const(statements)) {
        QRegularExpressionMatch m = createTable.match(s);
        if (m.hasMatch()) {
            const QString table = m.captured(1);
            if (!tableExists(table)) {
                const QStringList mapped = DbSchema::MapStatement(s, engineOf(m_db), error);
                if (mapped.isEmpty())
                    return false;
                for (const QString &sql : mapped)
                    if (!runRaw(m_db, sql, error))
                        return false;
                ++m_report.tablesMade;
                loadColumns(table);
                continue;
            }
            for (const auto &[name, def] : SchemaUpgradeSql::ColumnDefs(s)) {
                static const QRegularExpression counter = pattern("\\bCOUNTER\\b|\\bPRIMARY\\s+KEY\\b");
                if (!hasColumn(table, name) && !counter.match(def).hasMatch() &&
                    !addColumn(table, def, error))
                    return false;
            }
            continue;
        }
        m = addColumnRe.match(s);
        if (m.hasMatch()) {
            if (tableExists(m.captured(1)) && !hasColumn(m.captured(1), m.captured(3)) &&
                !addColumn(m.captured(1), m.captured(2), error))
                return false;
            continue;
        }
        m = createIndex.match(s);
        if (m.hasMatch()) {
            if (m_indexes.contains(m.captured(1).toLower()))
                continue;
            QString why;
            const QStringList mapped = DbSchema::MapStatement(s, engineOf(m_db), &why);
            bool made = !mapped.isEmpty();
            for (QString sql : mapped) {
                sql.replace(indexHead, QStringLiteral("\\1IF NOT EXISTS "));
                if (!tryRaw(m_db, sql, &why)) {
                    m_report.skipped << s.simplified().left(120) + QStringLiteral(": ") + why;
                    made = false;
                }
            }
            if (made)
                m_indexes.insert(m.captured(1).toLower());
            continue;
        }
        m = dropView.match(s);
        if (m.hasMatch()) {
            if (!runRaw(m_db, QStringLiteral("DROP VIEW IF EXISTS ") + m.captured(1) + cascade, error))
                return false;
            continue;
        }
        if (createView.match(s).hasMatch()) {
            const QStringList mapped = DbSchema::MapStatement(s, engineOf(m_db), error);
            if (mapped.isEmpty())
                return false;
            for (const QString &sql : mapped)
                if (!runRaw(m_db, sql, error)) {
                    *error = createView.match(s).captured(1) + QStringLiteral(": ") + *error;
                    return false;
                }
            ++m_report.viewsMade;
        }
    }
    return true;
}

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
void Upgrader::mergeUsersRow(const QString &t, const QString &key, const QSqlRecord &ref, const Hashes &cur)
{
    const QString what = t + QLatin1Char(' ') + key + QStringLiteral(": ");
    const bool withId = m_keys.value(t).contains(QStringLiteral("id"));
    const QStringList theirs = partsOf(ref, withId);
    const QHash<QString, QString> mine = SchemaUpgradeHistory::FieldMap(cur.fields);
    QHash<QString, QString> base;
    if (m_keys.value(t).isEmpty() ||
        !SchemaUpgradeHistory::BaseOf(m_history, t, historyKey(t, key, cur.exact, cur.normal), m_release, mine, theirs,
                                      SchemaUpgradeHistory::Short(hashOf(ref, withId)), &base)) {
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
    QHash<QString, QSet<QString>> before = SchemaUpgradeHistory::ShippedBefore(m_dbDir);
    // The releases' rows, and the release this database was laid out by (its rows tell).
    m_history = SchemaUpgradeHistory::Load(m_dbDir, m_def.Key());
    rekeyByHash(recorded, before);
    {
        QHash<QString, QHash<QString, QString>> held;
        for (auto t = m_current.constBegin(); t != m_current.constEnd(); ++t)
            for (auto r = t.value().constBegin(); r != t.value().constEnd(); ++r)
                held[t.key()].insert(historyKey(t.key(), r.key(), r.value().exact, r.value().normal),
                                     SchemaUpgradeHistory::Short(r.value().normal));
        m_release = SchemaUpgradeHistory::ReleaseOf(m_history, held);
    }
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
            // A row that differs from this version's in empty values alone ('' or 0 where it
            // holds NULL) is no change of the user's.
            const bool onlyEmpties = cur->normal == hash;
            if (ownState(t) && !onlyEmpties) {
                // The installation's own state (its first start's flag): neither this version's
                // nor a change of the user's.
                records.insert(s, hash);
                continue;
            }
            if (!onlyEmpties && !known.contains(cur->exact) && !known.contains(cur->normal) &&
                !SchemaUpgradeHistory::Shipped(m_history, t, historyKey(t, key, cur->exact, cur->normal),
                                               SchemaUpgradeHistory::Short(cur->normal),
                                               m_release)) {
                if (m_rows == SchemaUpgrade::Rows::MergeShipped) {
                    m_userRows[t].insert(key);
                    mergeUsersRow(t, key, r, *cur);
                    records.insert(s, hash); // what this version shipped, for the next upgrade
                }
                continue; // changed by the user: the fields the user changed are kept
            }
            if (m_rows == SchemaUpgrade::Rows::AddNew) {
                records.insert(s, onlyEmpties ? hash : cur->normal);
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
    return writeRecords(m_db, m_def.Key(), DbSchema::SourceHash(m_dbDir, m_def), records, error);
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
        const bool shipped =
            (recorded.isEmpty() ? before.value(s).contains(it.value().exact) || before.value(s).contains(it.value().normal)
                                : it.value() == recorded.value(s)) ||
            SchemaUpgradeHistory::Shipped(m_history, t, historyKey(t, it.key(), it.value().exact, it.value().normal),
                                          SchemaUpgradeHistory::Short(it.value().normal),
                                          m_release);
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

SchemaUpgrade::Report Upgrader::Run()
{
    QString error;
    const bool wasCurrent = SchemaUpgrade::IsCurrent(m_db, m_dbDir, m_def);
    if (!buildReference(&error)) {
        m_report.error = QStringLiteral("the version's database could not be built: ") + error;
        return m_report;
    }
    readCatalogue();
    snapshot();
    reach(SchemaUpgrade::Step::Begin);
    if (!m_db.BeginTrans()) {
        m_report.error = m_db.LastError();
        return m_report;
    }
    auto fail = [this](const QString &why) {
        m_db.RollbackTrans();
        m_report = SchemaUpgrade::Report();
        m_report.error = why;
        return m_report;
    };
    if (!ensureRecordTables(m_db, &error))
        return fail(error);
    reach(SchemaUpgrade::Step::Schema);
    if (!schema(&error))
        return fail(error);
    reach(SchemaUpgrade::Step::Rows);
    if (!rows(&error))
        return fail(error);
    if (m_rows == SchemaUpgrade::Rows::MergeShipped && hasColumn(QStringLiteral("dbtblfield"), QStringLiteral("row")) &&
        hasColumn(QStringLiteral("dbtblfield"), QStringLiteral("col"))) {
        QList<QVariantList> fields;
        for (const QString &key : m_userRows.value(QStringLiteral("dbtblfield")))
            fields << m_keyValues.value(QStringLiteral("dbtblfield")).value(key);
        m_report.kept << SchemaUpgrade::MoveCrowdedFields(m_db, m_ref, fields);
    }
    reach(SchemaUpgrade::Step::Inside);
    if (m_inside && !m_inside(m_db, m_ref, m_report.kept, &error))
        return fail(error);
    reach(SchemaUpgrade::Step::Commit);
    if (!m_db.CommitTrans()) {
        m_report = SchemaUpgrade::Report();
        m_report.error = m_db.LastError();
        return m_report;
    }
    reach(SchemaUpgrade::Step::Done);
    m_report.ok = true;
    m_report.changed = !wasCurrent || m_report.tablesMade || m_report.columnsAdded || m_report.rowsAdded ||
                       m_report.rowsUpdated;
    return m_report;
}
} // namespace

SchemaUpgrade::Report SchemaUpgrade::Upgrade(DbAdo &db, const QString &dbDir,
                                             const DbSchema::DatabaseDef &def, Rows rows, const Inside &inside)
{
    Upgrader u(db, dbDir, def, rows, inside);
    return u.Run();
}

void SchemaUpgrade::SetStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

QList<SchemaUpgrade::ShippedRow> SchemaUpgrade::RowsOf(DbAdo &db, QString *error)
{
    QList<ShippedRow> out;
    for (const QString &t : tablesOf(db)) {
        const QStringList keys = KeyColumns(db, t);
        const bool withId = keys.contains(QStringLiteral("id"));
        QSqlQuery q(db.Database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + ident(db, t))) {
            if (error)
                *error = t + QStringLiteral(": ") + q.lastError().text();
            return {};
        }
        while (q.next()) {
            const QSqlRecord r = q.record();
            out << ShippedRow{t, keyOf(r, keys, withId), hashOf(r, withId), partsOf(r, withId)};
        }
    }
    return out;
}

QStringList SchemaUpgrade::RecordTableStatements()
{
    return {QStringLiteral("CREATE TABLE Sys_Upgrade (DbKey TEXT(50), SourceHash TEXT(100))"),
            QStringLiteral("CREATE TABLE Sys_Shipped (TableName TEXT(64), RowKey MEMO, RowHash TEXT(64))")};
}

bool SchemaUpgrade::RecordShipped(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def,
                                  QString *error)
{
    QString why;
    bool ok = ensureRecordTables(db, &why);
    QHash<QString, QString> records;
    if (ok) {
        const QList<ShippedRow> rows = RowsOf(db, &why);
        ok = why.isEmpty();
        for (const ShippedRow &r : rows)
            records.insert(slot(r.table, r.key), r.hash);
    }
    ok = ok && writeRecords(db, def.Key(), DbSchema::SourceHash(dbDir, def), records, &why);
    if (!ok && error)
        *error = why;
    return ok;
}

QString SchemaUpgrade::HashOfFields(const QStringList &fields)
{
    return QStringLiteral("n:") + digestOf(fields);
}

QStringList SchemaUpgrade::FieldsOf(const QSqlRecord &r)
{
    return partsOf(r, false);
}

// The schema step of an upgrade: the database's tables, columns and indexes, read once, and
// the tables, columns, indexes and views the sources make that it lacks.

#include "SchemaUpgradeRun.h"

#include "DbAdoEngine.h"
#include "SchemaUpgradeSql.h"

#include <libpq-fe.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace
{
QRegularExpression pattern(const char *re)
{
    return QRegularExpression(QString::fromLatin1(re), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

namespace SchemaUpgradeRun
{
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

// The sources' statements in order, and each view's in the engine's form (made again at every
// upgrade): read and mapped before the database is touched.
bool Upgrader::readStatements(QString *error)
{
    static const QRegularExpression createView = pattern("^\\s*CREATE\\s+VIEW\\s+(\\w+)");
    m_statements.clear();
    for (const QString &file : DbSchema::SourceFiles(m_dbDir, m_def)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + file;
            return false;
        }
        m_statements << DbSchema::SplitStatements(QString::fromUtf8(f.readAll()));
    }
    for (const QString &s : std::as_const(m_statements))
        if (createView.match(s).hasMatch()) {
            QString why;
            const QStringList mapped = DbSchema::MapStatement(s, engineOf(m_db), &why);
            if (!mapped.isEmpty())
                m_viewStatements.insert(s, mapped);
        }
    return true;
}

// The views pending in batch, made on the server by one round trip (a round trip each was
// most of the schema step's time there). A batch that fails is made again view by view, back
// from a savepoint, so that the failing view is named as before.
bool Upgrader::makeViews(QList<std::pair<QString, QStringList>> &batch, QString *error)
{
    if (batch.isEmpty())
        return true;
    QStringList all;
    for (const auto &view : std::as_const(batch))
        all << view.second;
    pg_conn *conn = DbAdoEngine::pgConnection(m_db.Database());
    bool made = false;
    if (conn && runRaw(m_db, QStringLiteral("SAVEPOINT schema_views"), error)) {
        PGresult *res = PQexec(conn, all.join(QStringLiteral(";\n")).toUtf8().constData());
        made = PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
        runRaw(m_db, made ? QStringLiteral("RELEASE SAVEPOINT schema_views")
                          : QStringLiteral("ROLLBACK TO SAVEPOINT schema_views"),
               nullptr);
    }
    for (const auto &[name, statements] : std::as_const(batch)) {
        for (const QString &sql : statements)
            if (!made && !runRaw(m_db, sql, error)) {
                *error = name + QStringLiteral(": ") + *error;
                return false;
            }
        ++m_report.viewsMade;
    }
    batch.clear();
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

    const QStringList &statements = m_statements;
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

    // The server's views wait in a batch until a statement of another kind is to run.
    QList<std::pair<QString, QStringList>> batch;
    for (const QString &s : std::as_const(statements)) {
        const bool view = createView.match(s).hasMatch();
        if (!view && !makeViews(batch, error))
            return false;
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
        if (view) {
            const auto ready = m_viewStatements.constFind(s);
            const QStringList mapped =
                ready != m_viewStatements.constEnd() ? *ready : DbSchema::MapStatement(s, engineOf(m_db), error);
            if (mapped.isEmpty())
                return false;
            if (isServer(m_db)) {
                batch.append({createView.match(s).captured(1), mapped});
                continue;
            }
            for (const QString &sql : mapped)
                if (!runRaw(m_db, sql, error)) {
                    *error = createView.match(s).captured(1) + QStringLiteral(": ") + *error;
                    return false;
                }
            ++m_report.viewsMade;
        }
    }
    return makeViews(batch, error);
}
} // namespace SchemaUpgradeRun

// The run of an upgrade: the version's database it is compared with, its steps in one
// transaction, and the records of the rows as shipped.

#include "SchemaUpgrade.h"

#include "DbAdo.h"
#include "SchemaUpgradeRowText.h"
#include "SchemaUpgradeRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace SchemaUpgradeRowText;
using namespace SchemaUpgradeRun;

namespace
{
// The upgrade's own bookkeeping. tablesOf skips both, so they are neither compared with the
// reference nor recorded as shipped rows.
const char kUpgradeTable[] = "sys_upgrade";
const char kShippedTable[] = "sys_shipped";

std::function<void(SchemaUpgrade::Step)> &stepHook()
{
    static std::function<void(SchemaUpgrade::Step)> hook;
    return hook;
}

// Run calls this ahead of each stage it names, except Done, which comes after the commit has
// succeeded. Without a hook it does nothing.
void reach(SchemaUpgrade::Step step)
{
    if (stepHook())
        stepHook()(step);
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
    // Sorted so the order of work does not hang on how the engine lists its catalogue.
    r.sort();
    return r;
}

bool ensureRecordTables(DbAdo &db, QString *error)
{
    for (const QString &text : SchemaUpgrade::RecordTableStatements()) {
        // The third word is the table's name: "CREATE TABLE Sys_Upgrade (DbKey ..." gives
        // "Sys_Upgrade". Tables that already exist are left as they are, so calling this again is
        // harmless.
        const QString name = text.section(QLatin1Char(' '), 2, 2);
        if (db.TableExists(name))
            continue;
        // One statement may map to several for the engine; an empty list is taken as a failure to
        // map.
        const QStringList mapped = DbSchema::MapStatement(text, engineOf(db), error);
        if (mapped.isEmpty())
            return false;
        for (const QString &m : mapped)
            if (!runRaw(db, m, error))
                return false;
    }
    return true;
}

// A reference file of the cache is taken only when it opens sound and records exactly the
// sources it stands for; anything else is made again.
bool soundReference(DbAdo &ref, const QString &path, const DbSchema::DatabaseDef &def, const QString &sourceHash)
{
    // On success ref stays open on the file and is used from then on; on failure after opening it
    // is closed again, so that it can be pointed at another file.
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
} // namespace

namespace SchemaUpgradeRun
{
bool isServer(DbAdo &db)
{
    return db.DbKind() == DbAdo::KindServer;
}

SqlDialect::Engine engineOf(DbAdo &db)
{
    return isServer(db) ? SqlDialect::Postgres : SqlDialect::Sqlite;
}

QString ident(DbAdo &db, const QString &name)
{
    // PostgreSQL folds unquoted names to lower case but takes quoted ones literally, so
    // "Sys_Upgrade" in quotes would miss the table sys_upgrade. SQLite ignores case in names, so
    // there the name stays as given.
    return QLatin1Char('"') + (isServer(db) ? name.toLower() : name) + QLatin1Char('"');
}

// Runs one statement with no savepoint of its own. Values are bound in order to the "?" marks;
// without values the text is executed directly. error may be null and is written only on failure.
bool runRaw(DbAdo &db, const QString &sql, QString *error, const QVariantList &values)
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

// Runs a statement that is allowed to fail inside an open transaction. PostgreSQL refuses
// everything after an error until a rollback, so the savepoint confines the failure to this one
// statement and keeps the earlier work.
bool tryRaw(DbAdo &db, const QString &sql, QString *error, const QVariantList &values)
{
    runRaw(db, QStringLiteral("SAVEPOINT schema_upgrade"), nullptr);
    if (runRaw(db, sql, error, values)) {
        runRaw(db, QStringLiteral("RELEASE SAVEPOINT schema_upgrade"), nullptr);
        return true;
    }
    runRaw(db, QStringLiteral("ROLLBACK TO SAVEPOINT schema_upgrade"), nullptr);
    // Rolling back to a savepoint leaves it in place, so it still has to be released or they would
    // pile up.
    runRaw(db, QStringLiteral("RELEASE SAVEPOINT schema_upgrade"), nullptr);
    return false;
}

// Joins table and row key into one hash key with a control character between them. writeRecords
// splits at the first one, so a table name must not contain it, while a key may.
QString slot(const QString &table, const QString &key)
{
    return table + QChar(0x1d) + key;
}

// Replaces the whole of sys_shipped, but in sys_upgrade only the row of dbKey. It opens no
// transaction, so the caller decides whether a failure halfway is undone. error must not be null.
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
    // The first section is the table and the rest, further separators included, is the row key;
    // this undoes slot.
    for (const QString &s : std::as_const(names))
        rows.append({s.section(QChar(0x1d), 0, 0), s.section(QChar(0x1d), 1), shipped.value(s)});
    if (!db.BulkInsert(QStringLiteral("sys_shipped"), {QStringLiteral("tablename"), QStringLiteral("rowkey"), QStringLiteral("rowhash")},
                       rows)) {
        *error = db.LastError();
        return false;
    }
    // Deleting first leaves one row for the key, whether or not it was recorded before.
    return runRaw(db, QStringLiteral("DELETE FROM sys_upgrade WHERE dbkey = ?"), error, {dbKey}) &&
           runRaw(db, QStringLiteral("INSERT INTO sys_upgrade (dbkey, sourcehash) VALUES (?, ?)"), error,
                  {dbKey, sourceHash});
}

// A database without the record table gives an empty result, just as one with no recorded rows
// does.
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

// Leaves m_ref open on a database built from the current sources, then notes which of its tables
// hold rows. It tries the cached file first, then building a new cached file, then a temporary
// folder. The soundReference test in the condition also opens m_ref, so a sound cached file needs
// nothing more.
bool Upgrader::buildReference(QString *error)
{
    const QString &sourceHash = m_sourceHash;
    const QString cached = SchemaUpgrade::ReferencePath(m_dbDir, m_def, sourceHash);
    if (!QFileInfo::exists(cached) || !soundReference(m_ref, cached, m_def, sourceHash)) {
        // Made once for these sources and kept beside them, for every later upgrade; where
        // the folder cannot be written, made for this upgrade alone.
        const QFileInfo target(cached);
        QString path;
        if (QDir().mkpath(target.absolutePath())) {
            // The random part keeps two upgrades building at once from writing the same file, and
            // the leading dot keeps the unfinished one out of the "key.*.sys" pattern used below.
            const QString part = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                                 QUuid::createUuid().toString(QUuid::Id128).left(8);
            QString why;
            // The reason is dropped on purpose: a failure here only leaves path empty, and the
            // build in the temporary folder reports its own error.
            if (buildFromSources(part, m_dbDir, m_def, &why)) {
                // QFile::rename does not overwrite, so an unsound file under that name has to go
                // first.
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
            // Clears a half-built file or one that could not be renamed; after a successful rename
            // nothing is left under this name.
            QFile::remove(part);
        }
        if (path.isEmpty()) {
            // Held in a member because m_ref keeps a file in this folder open after the method
            // returns.
            m_tmp = std::make_unique<TempWorkFolder>(QString::fromLatin1(SchemaUpgrade::kWorkPrefix));
            if (!m_tmp->isValid()) {
                *error = QStringLiteral("no temporary folder: ") + m_tmp->problem();
                return false;
            }
            path = m_tmp->filePath(QStringLiteral("reference.sys"));
            if (!buildFromSources(path, m_dbDir, m_def, error))
                return false;
        }
        // A newly built file has to pass the same test as a cached one, and this call is also what
        // opens m_ref on it.
        if (!soundReference(m_ref, path, m_def, sourceHash)) {
            *error = m_ref.LastError().isEmpty() ? QStringLiteral("the reference does not open") : m_ref.LastError();
            return false;
        }
    }
    for (const QString &t : tablesOf(m_ref)) {
        QSqlQuery q(m_ref.Database());
        // Only tables with at least one row are listed, since an empty one has no shipped rows to
        // bring over.
        if (q.exec(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t)) && q.next()) {
            m_refTables << t;
            m_keys.insert(t, SchemaUpgrade::KeyColumns(m_ref, t));
        }
    }
    return true;
}

// Prepares everything that comes from files, asks m_ready, reads the database, and then does
// schema, rows and the caller's part in one transaction. A failure before the transaction returns
// directly; one inside it goes through fail, which rolls back.
SchemaUpgrade::Report Upgrader::Run()
{
    QString error;
    m_sourceHash = DbSchema::SourceHash(m_dbDir, m_def);
    const QString recorded = SchemaUpgrade::RecordedSource(m_db, m_def.Key());
    m_recordedSource = recorded;
    // A database with no record never counts as current. Being current does not skip any step; it
    // only feeds the changed flag at the end.
    const bool wasCurrent = !recorded.isEmpty() && recorded == m_sourceHash;
    if (!buildReference(&error)) {
        m_report.error = QStringLiteral("the version's database could not be built: ") + error;
        return m_report;
    }
    if (!readStatements(&error)) {
        m_report.error = error;
        return m_report;
    }
    m_shippedBefore = SchemaUpgradeHistory::ShippedBefore(m_dbDir);
    m_history = SchemaUpgradeHistory::Load(m_dbDir, m_def.Key());
    m_recordedBy = SchemaUpgradeHistory::RecordedBy(m_history, m_dbDir, m_def.Key(), m_recordedSource);
    // What comes from the upgrade's own files is ready; what the database holds is read from
    // here on, once the caller agrees.
    if (m_ready && !m_ready(&error)) {
        m_report.error = error;
        m_report.stopped = true;
        return m_report;
    }
    readCatalogue();
    snapshot();
    reach(SchemaUpgrade::Step::Begin);
    if (!m_db.BeginTrans()) {
        m_report.error = m_db.LastError();
        return m_report;
    }
    // The report is emptied because its counts and lists describe work that has just been undone.
    // why is a reference read after that reset, so pass the local error and never a string inside
    // m_report.
    auto fail = [this](const QString &why) {
        m_db.RollbackTrans();
        m_report = SchemaUpgrade::Report();
        m_report.error = why;
        return m_report;
    };
    // Made inside the transaction, so a later failure takes the new record tables away again; both
    // engines can roll back CREATE TABLE.
    if (!ensureRecordTables(m_db, &error))
        return fail(error);
    reach(SchemaUpgrade::Step::Schema);
    if (!schema(&error))
        return fail(error);
    reach(SchemaUpgrade::Step::Rows);
    if (!rows(&error))
        return fail(error);
    // Applies only when shipped rows are merged and the table has both position columns.
    if (m_rows == SchemaUpgrade::Rows::MergeShipped && hasColumn(QStringLiteral("dbtblfield"), QStringLiteral("row")) &&
        hasColumn(QStringLiteral("dbtblfield"), QStringLiteral("col"))) {
        // Turns the recorded keys of the user's own rows back into key values, which is the form
        // MoveCrowdedFields is given.
        QList<QVariantList> fields;
        for (const QString &key : m_userRows.value(QStringLiteral("dbtblfield")))
            fields << m_keyValues.value(QStringLiteral("dbtblfield")).value(key);
        m_report.kept << SchemaUpgrade::MoveCrowdedFields(m_db, m_ref, fields);
    }
    reach(SchemaUpgrade::Step::CallerPart);
    // Runs after schema and rows but before the commit, so the caller sees the upgraded data and
    // its refusal undoes the whole upgrade.
    if (m_inside && !m_inside(m_db, m_ref, m_prior, m_report.kept, m_report.followed, &error))
        return fail(error);
    reach(SchemaUpgrade::Step::Commit);
    if (!m_db.CommitTrans()) {
        m_report = SchemaUpgrade::Report();
        m_report.error = m_db.LastError();
        return m_report;
    }
    reach(SchemaUpgrade::Step::Done);
    m_report.ok = true;
    // True when the recorded sources differed, even if no count moved, and also when a current
    // database still needed repair: same sources with one row updated gives true.
    m_report.changed = !wasCurrent || m_report.tablesMade || m_report.columnsAdded || m_report.rowsAdded ||
                       m_report.rowsUpdated;
    return m_report;
}
} // namespace SchemaUpgradeRun


SchemaUpgrade::Report SchemaUpgrade::Upgrade(DbAdo &db, const QString &dbDir,
                                             const DbSchema::DatabaseDef &def, Rows rows, const Inside &inside,
                                             const Ready &ready)
{
    // One Upgrader serves one run; the reference connection and any temporary folder it holds last
    // until the report is returned.
    Upgrader u(db, dbDir, def, rows, inside, ready);
    return u.Run();
}

void SchemaUpgrade::SetStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

// Reads each row of each table with its key, hash and parts. A table that cannot be read empties
// the whole result, so a partial list is never returned; an empty list without an error means
// there were no rows.
QList<SchemaUpgrade::ShippedRow> SchemaUpgrade::RowsOf(DbAdo &db, QString *error)
{
    QList<ShippedRow> out;
    for (const QString &t : tablesOf(db)) {
        const QStringList keys = KeyColumns(db, t);
        // The id column is taken into account only where it belongs to the key; the same flag goes
        // to all three helpers so that key, hash and parts agree.
        const bool withId = keys.contains(QStringLiteral("id"));
        QSqlQuery q(db.Database());
        // Rows are read once from first to last, which spares Qt from caching the whole table.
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
    // Keep single spaces and the name as third word: ensureRecordTables and RecordTableNames both
    // cut it out by position. The types are mapped to the engine before the statements run.
    return {QStringLiteral("CREATE TABLE Sys_Upgrade (DbKey TEXT(50), SourceHash TEXT(100))"),
            QStringLiteral("CREATE TABLE Sys_Shipped (TableName TEXT(64), RowKey MEMO, RowHash TEXT(64))")};
}

QStringList SchemaUpgrade::RecordTableNames()
{
    QStringList names;
    for (const QString &statement : RecordTableStatements())
        names << statement.section(QLatin1Char(' '), 2, 2).toLower();
    return names;
}

// Records the rows as they stand now as the shipped ones, so it belongs before anyone has edited
// the data. It opens no transaction of its own.
bool SchemaUpgrade::RecordShipped(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def,
                                  QString *error)
{
    // Collected locally because error may be null, while writeRecords writes through its pointer
    // without a test.
    QString why;
    bool ok = ensureRecordTables(db, &why);
    QHash<QString, QString> records;
    if (ok) {
        const QList<ShippedRow> rows = RowsOf(db, &why);
        // RowsOf signals failure only through the text; its empty list alone could also be an
        // empty database.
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
    // The prefix is part of the value, so this hash equals another only if that one carries it
    // too.
    return QStringLiteral("n:") + digestOf(fields);
}

QStringList SchemaUpgrade::FieldsOf(const QSqlRecord &r)
{
    // Passes the same flag RowsOf uses for a table whose key has no id.
    return partsOf(r, false);
}

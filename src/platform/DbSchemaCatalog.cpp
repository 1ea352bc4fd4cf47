// Whether a local database is as its sources build it (DbSchema::IsAsBuilt): its catalogue
// compared with that of the sources' schema statements run on a database in memory.

#include "DbSchema.h"

#include "DbAdo.h"
#include "SchemaUpgrade.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

#include <memory>
#include <mutex>

namespace
{
// Every object of a catalogue, in name order: its type, name, table and text.
const char kCatalogue[] = "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name";

struct Closer {
    void operator()(sqlite3 *h) const { sqlite3_close_v2(h); }
};

using Handle = std::unique_ptr<sqlite3, Closer>;

// A database in memory as the sources' schema statements make it; null with *error set when
// they cannot be run.
Handle builtSchema(const QString &dbDir, const DbSchema::DatabaseDef &def, QString *error)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> h(raw);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("cannot open a database in memory");
        return nullptr;
    }
    // Rows are what the catalogue does not hold: only the statements that make objects run.
    static const QRegularExpression rows(QStringLiteral("\\A\\s*(INSERT|UPDATE|DELETE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString &file : DbSchema::SourceFiles(dbDir, def)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(file);
            return nullptr;
        }
        for (const QString &s : DbSchema::SplitStatements(QString::fromUtf8(f.readAll())))
            if (!rows.match(s).hasMatch())
                statements << s;
    }
    statements << SchemaUpgrade::RecordTableStatements();
    for (const QString &s : std::as_const(statements)) {
        const QStringList mapped = DbSchema::MapStatement(s, SqlDialect::Sqlite, error);
        if (mapped.isEmpty())
            return nullptr;
        for (const QString &m : mapped) {
            char *msg = nullptr;
            if (sqlite3_exec(h.get(), m.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
                *error = QString::fromUtf8(msg ? msg : "?") + QStringLiteral(": ") + m.left(200);
                sqlite3_free(msg);
                return nullptr;
            }
        }
    }
    return h;
}

// The catalogue the sources make; empty with *error set when they cannot be run.
QStringList builtCatalogue(const QString &dbDir, const DbSchema::DatabaseDef &def, QString *error)
{
    const Handle h = builtSchema(dbDir, def, error);
    if (!h)
        return {};
    QStringList out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h.get(), kCatalogue, -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(h.get()));
        return {};
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        out << parts.join(QChar(0x1f));
    }
    sqlite3_finalize(st);
    return out;
}

// The tables and their columns the sources make, as they name them, in their order, and the
// names of their other objects; no tables with *error set when they cannot be run.
DbSchema::BuiltSchema builtTables(const QString &dbDir, const DbSchema::DatabaseDef &def, QString *error)
{
    const Handle h = builtSchema(dbDir, def, error);
    if (!h)
        return {};
    DbSchema::BuiltSchema out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h.get(),
                           "SELECT m.type, m.name, p.name FROM sqlite_master m LEFT JOIN pragma_table_info(m.name) p "
                           "ON m.type = 'table' ORDER BY m.type, m.name, p.cid",
                           -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(h.get()));
        return {};
    }
    const auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString type = text(0), name = text(1);
        if (type != QLatin1String("table")) {
            out.others[type] << name;
            continue;
        }
        if (out.tables.isEmpty() || out.tables.constLast().name != name)
            out.tables.append({name, {}});
        out.tables.last().columns << text(2);
    }
    sqlite3_finalize(st);
    return out;
}
} // namespace

DbSchema::BuiltSchema DbSchema::BuiltTables(const QString &dbDir, const DatabaseDef &def, QString *error)
{
    static std::mutex lock;
    static QHash<QString, BuiltSchema> built; // by the sources' hash
    const QString key = SourceHash(dbDir, def) + QLatin1Char('/') + def.Key();
    std::lock_guard guard(lock);
    auto it = built.constFind(key);
    if (it == built.constEnd()) {
        QString why;
        const BuiltSchema made = builtTables(dbDir, def, &why);
        if (made.tables.isEmpty()) {
            if (error)
                *error = why;
            return {};
        }
        it = built.insert(key, made);
    }
    return *it;
}

bool DbSchema::IsAsBuilt(DbAdo &db, const QString &dbDir, const DatabaseDef &def, QString *error)
{
    static std::mutex lock;
    static QHash<QString, QStringList> built; // by the sources' hash
    QStringList expected;
    {
        const QString key = SourceHash(dbDir, def) + QLatin1Char('/') + def.Key();
        std::lock_guard guard(lock);
        auto it = built.constFind(key);
        if (it == built.constEnd()) {
            QString why;
            const QStringList made = builtCatalogue(dbDir, def, &why);
            if (made.isEmpty()) {
                if (error)
                    *error = why;
                return false;
            }
            it = built.insert(key, made);
        }
        expected = *it;
    }
    QSqlQuery q(db.Database());
    if (!q.exec(QString::fromLatin1(kCatalogue)))
        return false;
    QStringList found;
    while (q.next())
        found << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                     .join(QChar(0x1f));
    return found == expected;
}

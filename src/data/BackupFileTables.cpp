// The tables and columns of a database as a backup reads or writes them (BackupFilePrivate.h).

#include "BackupCheck.h"
#include "BackupFilePrivate.h"
#include "DbAdo.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace BackupFile
{
namespace
{
using namespace Shared;

// Whether the check before a server's backup judges every value of a column of this type as
// its restore does. It finds NaN and the infinities of numbers and dates past 9999; whole
// numbers, truth values and bytes are written by the program's own rules, and a text of a
// database in UTF-8 is always one the restore takes. What it does not see: a date keeping a
// fraction or a zone (a column of another type than the schema's timestamp(0)), a numeric
// too large for the double it is written as, a text of a database in another encoding.
bool serverVouched(BackupCheck::Kind kind, const QString &type, const QVariant &datePrecision,
                   const QVariant &numericPrecision, bool utf8)
{
    using BackupCheck::Kind;
    switch (kind) {
    case Kind::Date:
        return type == QLatin1String("timestamp without time zone") && !datePrecision.isNull() && datePrecision.toInt() == 0;
    case Kind::Decimal: return !numericPrecision.isNull() && numericPrecision.toInt() <= 300;
    case Kind::Text:
    case Kind::Any: return utf8;
    default: return true;
    }
}

// Whether a server column of this type is one the program's own columns have: then it is
// judged as they are; any other type of an owner's column is judged as the engine gives it
// back (a local file's values are judged by their storage class alike, DbAdo::RangeRefusal).
bool programType(BackupCheck::Kind kind, const QString &type, const QVariant &datePrecision)
{
    using BackupCheck::Kind;
    switch (kind) {
    case Kind::Date:
        return type == QLatin1String("timestamp without time zone") && !datePrecision.isNull() && datePrecision.toInt() == 0;
    case Kind::Decimal:
    case Kind::Bool: return false;
    case Kind::Number: return type == QLatin1String("double precision");
    case Kind::Text: return type == QLatin1String("USER-DEFINED");
    default: return true;
    }
}

} // namespace

QHash<QString, Table> Shared::knownTables(DbAdo &db, QString *error)
{
    QHash<QString, Table> tables;
    QSqlQuery q(db.Database());
    if (db.DbKind() == DbAdo::KindServer) {
        const std::shared_ptr<const ProgramParts> parts = programParts(db);
        const auto owners = [&](const QString &table, const QString &column) { return parts && !parts->Has(table, column); };
        // What information_schema.columns says of the base tables' columns (their type as its
        // data_type names it, the precisions as it gives them, the columns the role may use),
        // read from the catalogue it is made of: the view reads every column of every schema
        // first, most of a second on a set, and each backup reads this twice.
        if (!q.exec(QStringLiteral(
                "SELECT c.relname, a.attname, CASE WHEN t.typtype = 'd' THEN "
                "CASE WHEN bt.typelem <> 0 AND bt.typlen = -1 THEN 'ARRAY' WHEN nbt.nspname = 'pg_catalog' "
                "THEN format_type(t.typbasetype, NULL) ELSE 'USER-DEFINED' END "
                "ELSE CASE WHEN t.typelem <> 0 AND t.typlen = -1 THEN 'ARRAY' WHEN nt.nspname = 'pg_catalog' "
                "THEN format_type(a.atttypid, NULL) ELSE 'USER-DEFINED' END END, "
                "information_schema._pg_datetime_precision(information_schema._pg_truetypid(a, t), "
                "information_schema._pg_truetypmod(a, t)), "
                "information_schema._pg_numeric_precision(information_schema._pg_truetypid(a, t), "
                "information_schema._pg_truetypmod(a, t)), "
                "current_setting('server_encoding') = 'UTF8' "
                "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                "JOIN pg_type t ON t.oid = a.atttypid JOIN pg_namespace nt ON nt.oid = t.typnamespace "
                "LEFT JOIN (pg_type bt JOIN pg_namespace nbt ON nbt.oid = bt.typnamespace) "
                "ON t.typtype = 'd' AND t.typbasetype = bt.oid "
                "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND (pg_has_role(c.relowner, 'USAGE') "
                "OR has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES'))"))) {
            *error = q.lastError().text();
            return {};
        }
        while (q.next()) {
            Table &t = tables[q.value(0).toString().toLower()];
            t.name = q.value(0).toString();
            const QString type = q.value(2).toString();
            BackupCheck::Kind kind = BackupCheck::KindOfColumn(type, true);
            if (owners(t.name, q.value(1).toString()) && !programType(kind, type, q.value(3)))
                kind = BackupCheck::Kind::Text; // the engine's own text, loaded back as it is
            t.columns.insert(q.value(1).toString().toLower(),
                             {q.value(1).toString(), kind, serverVouched(kind, type, q.value(3), q.value(4), q.value(5).toBool())});
        }
    } else {
        QString err;
        for (const QString &name : tablesOf(db, &err)) {
            QSqlQuery info(db.Database());
            if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)))) {
                *error = info.lastError().text();
                return {};
            }
            Table &t = tables[name.toLower()];
            t.name = name;
            while (info.next()) {
                // The check before a backup judges every kind a declared type gives; a column of
                // no type may hold a text it does not read.
                const BackupCheck::Kind kind = BackupCheck::KindOfColumn(info.value(2).toString(), false);
                t.columns.insert(info.value(1).toString().toLower(),
                                 {info.value(1).toString(), kind, kind != BackupCheck::Kind::Any});
            }
        }
        if (!err.isEmpty())
            *error = err;
    }
    tables.remove(QStringLiteral("dbado_pwd"));
    // The bulk insert takes plain names only; the program's tables have no others.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    for (auto it = tables.begin(); it != tables.end();) {
        for (auto c = it->columns.begin(); c != it->columns.end();)
            c = plain.match(c->name).hasMatch() ? std::next(c) : it->columns.erase(c);
        it = plain.match(it->name).hasMatch() ? std::next(it) : tables.erase(it);
    }
    return tables;
}

} // namespace BackupFile

// The owner's own tables and columns of a set as a backup describes them and its restore makes
// them again (BackupFilePrivate.h): a description of names and types, checked, never SQL text.

#include "BackupFilePrivate.h"

#include "DbAdo.h"
#include "DbSchema.h"
#include "ShippedTables.h"
#include "mdlDbConn.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace BackupFile
{
namespace Shared
{
namespace
{
// The names a backup takes back: the bulk insert takes plain names only.
bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    return plain.match(name).hasMatch();
}

// A type as the server names one of its own (format_type without a modifier): words, and the
// brackets of an array.
bool serverTypeName(const QString &type)
{
    static const QRegularExpression name(QStringLiteral("\\A[a-z_][a-z0-9_ ]*(\\[\\])?\\z"));
    return name.match(type).hasMatch();
}

// A declared type of a local file's column: words and at most two whole numbers in brackets,
// or none at all.
bool localTypeName(const QString &type)
{
    static const QRegularExpression name(QStringLiteral(
        "\\A(|[A-Za-z_][A-Za-z0-9_ ]*(\\(\\s*[+-]?\\d+\\s*(,\\s*[+-]?\\d+\\s*)?\\))?)\\z"));
    return name.match(type).hasMatch();
}

// The key of the installation's database the set records it was built from, and its definition.
bool setDef(DbAdo &db, QString *key, QStringList *records, DbSchema::DatabaseDef *def, QString *dbDir)
{
    QSqlQuery q(db.Database());
    // Asked first, so that a set without the table fails no statement of the transaction.
    const QString has = db.DbKind() == DbAdo::KindServer
                            ? QStringLiteral("SELECT to_regclass('public.sys_upgrade') IS NOT NULL")
                            : QStringLiteral("SELECT count(*) > 0 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'sys_upgrade'");
    if (!q.exec(has) || !q.next() || !q.value(0).toBool() || !q.exec(QStringLiteral("SELECT dbkey, sourcehash FROM sys_upgrade")))
        return false;
    QHash<QString, QStringList> recorded;
    while (q.next())
        recorded[q.value(0).toString().toLower()] << q.value(1).toString();
    if (recorded.isEmpty())
        return false;
    *dbDir = GetDataFilePath(QStringLiteral("db"));
    for (const DbSchema::DatabaseDef &d : DbSchema::ReadManifest(*dbDir)) {
        const auto it = recorded.constFind(d.Key().toLower());
        if (it == recorded.constEnd())
            continue;
        *key = it.key();
        *records = *it;
        *def = d;
        return true;
    }
    return false;
}
} // namespace

bool ProgramParts::Has(const QString &table, const QString &column) const
{
    const auto t = every.constFind(table.toLower());
    return t != every.constEnd() && (column.isEmpty() || t->contains(column.toLower()));
}

std::shared_ptr<const ProgramParts> programParts(DbAdo &db)
{
    QString key, dbDir;
    QStringList records;
    DbSchema::DatabaseDef def;
    if (!setDef(db, &key, &records, &def, &dbDir))
        return nullptr;
    // What the sources and the releases make is learnt once a process for each of them.
    static QMutex lock;
    static QHash<QString, std::shared_ptr<const ProgramParts>> learnt;
    const QString cacheKey = dbDir + QLatin1Char('/') + DbSchema::SourceHash(dbDir, def) + QLatin1Char('/') + key;
    std::shared_ptr<const ProgramParts> base;
    {
        QMutexLocker guard(&lock);
        base = learnt.value(cacheKey);
    }
    if (!base) {
        auto parts = std::make_shared<ProgramParts>();
        parts->key = key;
        QString err;
        const QList<DbSchema::BuiltTable> built = DbSchema::BuiltTables(dbDir, def, &err);
        if (built.isEmpty()) {
            logRaw(dbDir, err);
            return nullptr;
        }
        for (const DbSchema::BuiltTable &t : built) {
            const QString name = t.name.toLower();
            parts->names.insert(name, t.name);
            QStringList &columns = parts->wanted[name];
            for (const QString &c : t.columns)
                columns << c.toLower();
            parts->every[name] = QSet<QString>(columns.cbegin(), columns.cend());
        }
        const ShippedTables::History history = ShippedTables::Load(dbDir, key);
        for (auto it = history.tables.constBegin(); it != history.tables.constEnd(); ++it)
            parts->every[it.key()];
        for (auto it = history.columns.constBegin(); it != history.columns.constEnd(); ++it)
            for (auto c = it->constBegin(); c != it->constEnd(); ++c)
                parts->every[it.key()].insert(c.key());
        QMutexLocker guard(&lock);
        learnt.insert(cacheKey, parts);
        base = parts;
    }
    auto parts = std::make_shared<ProgramParts>(*base);
    parts->records = records;
    return parts;
}

namespace
{
// What the set lacks of the program's tables and columns that its restore would not take as a
// release's backup (the judgement the restore makes, ShippedTables): the user's words, or empty.
QString lackedPart(DbAdo &db, const ProgramParts &parts, const QHash<QString, QSet<QString>> &given)
{
    const QList<ShippedTables::Part> missing = ShippedTables::Missing(parts.wanted, given);
    if (missing.isEmpty())
        return QString();
    const QString dbDir = GetDataFilePath(QStringLiteral("db"));
    const QList<ShippedTables::Part> unexplained =
        ShippedTables::Unexplained(ShippedTables::Load(dbDir, parts.key), parts.records, missing, parts.wanted);
    if (unexplained.isEmpty())
        return QString();
    const ShippedTables::Part &first = unexplained.first();
    const QString table = parts.names.value(first.table, first.table);
    const QString part = first.column.isEmpty() ? QStringLiteral("表【%1】").arg(table)
                                                : QStringLiteral("表【%1】的列【%2】").arg(table, first.column);
    logRaw(db.DatabaseName(), QStringLiteral("lacks %1.%2").arg(first.table, first.column));
    return QStringLiteral("帐套缺少本系统的%1（可能被删除了），这样的备份不能恢复，所以没有备份。"
                          "请重新打开帐套（打开时会补上缺少的部分）后再备份！")
        .arg(part);
}

// The tables of db, each with its columns (name, type, modifier, whether it may hold no value)
// in order, and its key; false with the engine's text in *error.
struct Described {
    QString name;
    QList<OwnedColumn> columns;
    QStringList key;
    QSet<QString> foreignTyped; // the columns whose type is none of the engine's own
};
bool describeAll(DbAdo &db, QList<Described> *out, QString *error)
{
    QSqlQuery q(db.Database());
    if (db.DbKind() == DbAdo::KindServer) {
        if (!q.exec(QStringLiteral(
                "SELECT c.relname, a.attname, format_type(a.atttypid, NULL), a.atttypmod, a.attnotnull, "
                "tn.nspname IN ('pg_catalog', 'public') AND t.typtype IN ('b', 'r', 'm') "
                "AND (t.typelem = 0 OR EXISTS (SELECT 1 FROM pg_type e JOIN pg_namespace en ON en.oid = e.typnamespace "
                "WHERE e.oid = t.typelem AND en.nspname IN ('pg_catalog', 'public') AND e.typtype IN ('b', 'r', 'm'))), "
                "coalesce((SELECT string_agg(k.attname, ' ' ORDER BY u.i) FROM pg_index x, "
                "unnest(x.indkey) WITH ORDINALITY u(n, i) JOIN pg_attribute k ON k.attrelid = c.oid AND k.attnum = u.n "
                "WHERE x.indrelid = c.oid AND x.indisprimary), '') "
                "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                "JOIN pg_type t ON t.oid = a.atttypid JOIN pg_namespace tn ON tn.oid = t.typnamespace "
                "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') ORDER BY c.relname, a.attnum"))) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            const QString table = q.value(0).toString();
            if (out->isEmpty() || out->constLast().name != table)
                out->append({table, {}, q.value(6).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts), {}});
            Described &d = out->last();
            d.columns.append({table, q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toBool()});
            if (!q.value(5).toBool())
                d.foreignTyped.insert(q.value(1).toString());
        }
        return true;
    }
    QString err;
    for (const QString &table : tablesOf(db, &err)) {
        QSqlQuery info(db.Database());
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
            *error = info.lastError().text();
            return false;
        }
        Described d{table, {}, {}, {}};
        QMap<int, QString> key;
        while (info.next()) {
            d.columns.append({table, info.value(1).toString(), info.value(2).toString(), -1, info.value(3).toBool()});
            if (info.value(5).toInt() > 0)
                key.insert(info.value(5).toInt(), info.value(1).toString());
        }
        d.key = key.values();
        out->append(d);
    }
    *error = err;
    return err.isEmpty();
}
} // namespace

bool describeOwned(DbAdo &db, Owned *owned, QString *why)
{
    *owned = {};
    owned->server = db.DbKind() == DbAdo::KindServer;
    const std::shared_ptr<const ProgramParts> parts = programParts(db);
    if (!parts)
        return true; // a set this version cannot tell apart: written as before
    QList<Described> all;
    QString err;
    if (!describeAll(db, &all, &err)) {
        logRaw(db.DatabaseName(), err);
        *why = QStringLiteral("不能读取数据库的表（详见错误日志）");
        return false;
    }
    QHash<QString, QSet<QString>> given;
    const auto unkept = [&](const QString &part, const QString &what) {
        *why = QStringLiteral("帐套中自建的%1%2，备份恢复时不能照原样建立，所以没有备份。").arg(part, what);
        return false;
    };
    for (const Described &d : std::as_const(all)) {
        const QString table = d.name.toLower();
        if (table == QLatin1String("dbado_pwd"))
            continue;
        QSet<QString> &columns = given[table];
        for (const OwnedColumn &c : d.columns)
            columns.insert(c.name.toLower());
        const bool whole = !parts->Has(table);
        QList<OwnedColumn> own;
        for (const OwnedColumn &c : d.columns)
            if (whole || !parts->Has(table, c.name))
                own << c;
        if (own.isEmpty())
            continue;
        if (!plainName(d.name))
            return unkept(QStringLiteral("表【%1】").arg(d.name), QStringLiteral("的名称含有字母、数字和下划线以外的字符"));
        for (const OwnedColumn &c : std::as_const(own)) {
            const QString part = QStringLiteral("表【%1】的列【%2】").arg(d.name, c.name);
            if (!plainName(c.name))
                return unkept(part, QStringLiteral("的名称含有字母、数字和下划线以外的字符"));
            if (owned->server ? !serverTypeName(c.type) || d.foreignTyped.contains(c.name)
                              : !localTypeName(c.type))
                return unkept(part, QStringLiteral("的类型【%1】不是数据库自带的类型").arg(c.type));
        }
        if (whole)
            owned->tables.append({d.name, d.key});
        owned->columns << own;
    }
    if (const QString lacked = lackedPart(db, *parts, given); !lacked.isEmpty()) {
        *why = lacked;
        return false;
    }
    return true;
}

namespace
{
QByteArray line(const QStringList &values)
{
    QByteArrayList parts;
    for (const QString &v : values)
        parts << recordText(v);
    return parts.join('\t');
}
} // namespace

QList<QByteArray> ownedLines(const Owned &owned)
{
    QList<QByteArray> out;
    out << line({QStringLiteral("engine"), QString(), QString(), owned.server ? QStringLiteral("server") : QStringLiteral("local"), QString()});
    for (const OwnedTable &t : owned.tables)
        out << line({QStringLiteral("table"), t.name, QString(), QString(), t.key.join(QLatin1Char(' '))});
    for (const OwnedColumn &c : owned.columns)
        out << line({QStringLiteral("column"), c.table, c.name, c.type,
                     QStringLiteral("%1 %2").arg(c.notNull ? 1 : 0).arg(c.typmod)});
    return out;
}

QString parseOwned(const QList<QStringList> &rows, Owned *owned)
{
    *owned = {};
    const QString wrong = QStringLiteral("备份文件格式不正确：自建的表和列的说明不能读懂，不能恢复");
    bool engine = false;
    QSet<QString> tables;
    for (const QStringList &r : rows) {
        if (r.size() != kOwnedColumns.size())
            return wrong;
        const QString &kind = r.at(0);
        if (kind == QLatin1String("engine") && !engine) {
            engine = true;
            owned->server = r.at(3) == QLatin1String("server");
            if (!owned->server && r.at(3) != QLatin1String("local"))
                return wrong;
        } else if (kind == QLatin1String("table") && engine && plainName(r.at(1)) && !tables.contains(r.at(1).toLower())) {
            tables.insert(r.at(1).toLower());
            const QStringList key = r.at(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &k : key)
                if (!plainName(k))
                    return wrong;
            owned->tables.append({r.at(1), key});
        } else if (kind == QLatin1String("column") && engine && plainName(r.at(1)) && plainName(r.at(2))) {
            const QStringList detail = r.at(4).split(QLatin1Char(' '));
            bool typmodOk = false;
            const int typmod = detail.size() == 2 ? detail.at(1).toInt(&typmodOk) : 0;
            if (!typmodOk || (detail.at(0) != QLatin1String("0") && detail.at(0) != QLatin1String("1"))
                || !(owned->server ? serverTypeName(r.at(3)) : localTypeName(r.at(3))))
                return wrong;
            owned->columns.append({r.at(1), r.at(2), r.at(3), typmod, detail.at(0) == QLatin1String("1")});
        } else {
            return wrong;
        }
    }
    return engine ? QString() : wrong;
}

namespace
{
// The type of a column as the target engine names it: on the server the engine's own name of
// the type the description names (one of its own or of the set's schema, as format_type gives
// it) with its modifier; on a local file the declared type as it was checked.
bool engineType(DbAdo &target, const OwnedColumn &c, QString *type, QString *error)
{
    if (target.DbKind() != DbAdo::KindServer) {
        *type = c.type;
        return true;
    }
    QSqlQuery q(target.Database());
    q.prepare(QStringLiteral("SELECT format_type(t.oid, NULL), format_type(t.oid, ?) FROM pg_type t "
                             "JOIN pg_namespace n ON n.oid = t.typnamespace "
                             "WHERE t.oid = to_regtype(?) AND n.nspname IN ('pg_catalog', 'public')"));
    q.addBindValue(c.typmod);
    q.addBindValue(c.type);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (!q.next() || q.value(0).toString() != c.type)
        return false;
    *type = q.value(1).toString();
    return true;
}

QString refusedPart(const OwnedColumn &c)
{
    return QStringLiteral("备份文件中自建的表【%1】的列【%2】的类型【%3】，本数据库没有这种类型，不能恢复").arg(c.table, c.name, c.type);
}
} // namespace

QString makeOwned(DbAdo &target, const Owned &owned)
{
    const bool server = target.DbKind() == DbAdo::KindServer;
    if (owned.server != server && !owned.IsEmpty()) {
        const QString part = owned.tables.isEmpty()
                                 ? QStringLiteral("表【%1】的列【%2】").arg(owned.columns.first().table, owned.columns.first().name)
                                 : QStringLiteral("表【%1】").arg(owned.tables.first().name);
        return QStringLiteral("备份文件含有帐套中自建的%1，它是%2数据库的，%3数据库不能照原样建立它，不能恢复")
            .arg(part, owned.server ? QStringLiteral("服务器") : QStringLiteral("本地"),
                 server ? QStringLiteral("服务器") : QStringLiteral("本地"));
    }
    // What the target has already (a set loaded over, not one made afresh) takes the rows as
    // it is.
    QString err;
    const QHash<QString, Table> has = knownTables(target, &err);
    if (!err.isEmpty()) {
        logRaw(target.DatabaseName(), err);
        return QStringLiteral("不能读取新建数据库的表（详见错误日志）");
    }
    QHash<QString, QStringList> made; // whole tables: their columns' definitions
    QSet<QString> whole;
    QList<OwnedTable> tables;
    for (const OwnedTable &t : owned.tables)
        if (!has.contains(t.name.toLower())) {
            whole.insert(t.name.toLower());
            tables << t;
        }
    QStringList statements;
    for (const OwnedColumn &c : owned.columns) {
        const auto t = has.constFind(c.table.toLower());
        if (t != has.constEnd() && t->columns.contains(c.name.toLower()))
            continue;
        QString type;
        if (!engineType(target, c, &type, &err)) {
            if (!err.isEmpty())
                logRaw(c.table, err);
            return refusedPart(c);
        }
        if (whole.contains(c.table.toLower())) {
            made[c.table.toLower()] << quoted(c.name) + QLatin1Char(' ') + type + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
            continue;
        }
        // A column added to a table that holds rows yet (the program's shipped ones) may hold
        // none at first: on the server it is made to hold one once the rows are in.
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoted(c.table), quoted(c.name), type);
    }
    QStringList creates;
    for (const OwnedTable &t : std::as_const(tables)) {
        QStringList defs = made.value(t.name.toLower());
        if (defs.isEmpty())
            return QStringLiteral("备份文件格式不正确：自建的表【%1】没有列，不能恢复").arg(t.name);
        if (!t.key.isEmpty()) {
            QStringList key;
            for (const QString &k : t.key)
                key << quoted(k);
            defs << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
        }
        creates << QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), defs.join(QStringLiteral(", ")));
    }
    for (const QString &sql : creates + statements) {
        QSqlQuery q(target.Database());
        if (!q.exec(sql)) {
            logRaw(target.DatabaseName(), q.lastError().text() + QStringLiteral(": ") + sql);
            return QStringLiteral("不能建立备份文件中自建的表或列（详见错误日志）");
        }
    }
    return QString();
}

QString finishOwned(DbAdo &target, const Owned &owned)
{
    if (target.DbKind() != DbAdo::KindServer)
        return QString();
    QSet<QString> whole;
    for (const OwnedTable &t : owned.tables)
        whole.insert(t.name.toLower());
    for (const OwnedColumn &c : owned.columns) {
        if (!c.notNull || whole.contains(c.table.toLower()))
            continue;
        QSqlQuery q(target.Database());
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(quoted(c.table), quoted(c.name)))) {
            logRaw(c.table, q.lastError().text());
            return QStringLiteral("备份文件中表【%1】的列【%2】有空值，不能恢复").arg(c.table, c.name);
        }
    }
    return QString();
}
} // namespace Shared
} // namespace BackupFile

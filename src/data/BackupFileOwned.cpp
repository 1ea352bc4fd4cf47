// The owner's own tables, columns, indexes, sequences and code of a set as a backup describes
// them and its restore makes them again (BackupFilePrivate.h): names and types, checked, never
// SQL text; the code only from this installation's own backup, proven by its key.

#include "BackupFile.h"
#include "BackupFilePrivate.h"

#include "BackupFile.h"
#include "DbAdo.h"
#include "DbSchema.h"
#include "ShippedTables.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace BackupFile
{
namespace Shared
{
namespace
{
// The names a backup takes back: the bulk insert takes plain names only.
bool plainName(const QString &name)
{
    // The \A and \z anchors hold the whole string, a trailing line feed included, and the plus
    // refuses an empty name. Because no plain name holds a space, lists of such names can be
    // joined by spaces in the description and split again without doubt.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    return plain.match(name).hasMatch();
}

// A type as the server names one of its own (format_type without a modifier): words, and the
// brackets of an array.
bool serverTypeName(const QString &type)
{
    // "timestamp without time zone" and "integer[]" match; "numeric(10,2)", a quoted name or one
    // with a schema before a dot does not. A modifier therefore never travels in the type's name,
    // only as the separate number in OwnedColumn.
    static const QRegularExpression name(QStringLiteral("\\A[a-z_][a-z0-9_ ]*(\\[\\])?\\z"));
    return name.match(type).hasMatch();
}

// A declared type of a local file's column: words and at most two whole numbers in brackets,
// or none at all.
bool localTypeName(const QString &type)
{
    // "", "TEXT" and "DECIMAL(10, 2)" match; "DECIMAL(10,2,1)" or anything with a quote or
    // semicolon does not. engineType hands a local type on unchanged and makeOwned puts it into
    // the statement as it stands, so widening this pattern widens what a backup can put into that
    // SQL.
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
    // One query object serves both statements: the answer of the first is read before the second
    // exec replaces it, and the short circuit keeps the second from running when the table is
    // absent.
    if (!q.exec(has) || !q.next() || !q.value(0).toBool() || !q.exec(QStringLiteral("SELECT dbkey, sourcehash FROM sys_upgrade")))
        return false;
    // Lower-case database key to every source hash recorded under it; a set can have several rows
    // for one key, and all of them are handed on in *records.
    QHash<QString, QStringList> recorded;
    while (q.next())
        recorded[q.value(0).toString().toLower()] << q.value(1).toString();
    if (recorded.isEmpty())
        return false;
    *dbDir = GetDataFilePath(QStringLiteral("db"));
    // The manifest's order decides: the first of its databases that the set has a record of is
    // taken. A set with records of none of them ends in false, just like one without the table.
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

// With column empty this asks for the table alone. A table known without any columns answers true
// to that and false for each column asked of it. Names are compared in lower case, as the keys of
// every are stored.
bool ProgramParts::Has(const QString &table, const QString &column) const
{
    const auto t = every.constFind(table.toLower());
    return t != every.constEnd() && (column.isEmpty() || t->contains(column.toLower()));
}

// Finds which of the program's databases the set was built from, then takes what its sources and
// its releases make from the cache or works it out. Null means that the two cannot be told apart:
// no record of a known database, or sources that gave no tables.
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
    // The hash of the sources is part of the key, so sources changed while the process runs are
    // learnt anew instead of being answered from the older entry.
    const QString cacheKey = dbDir + QLatin1Char('/') + DbSchema::SourceHash(dbDir, def) + QLatin1Char('/') + key;
    std::shared_ptr<const ProgramParts> base;
    {
        // The lock covers the lookup and the insertion, not the building between them, which can
        // be slow. Two threads may thus build the same parts; the later insertion replaces the
        // earlier, and whoever holds the earlier one keeps it alive through the shared pointer.
        QMutexLocker guard(&lock);
        base = learnt.value(cacheKey);
    }
    if (!base) {
        auto parts = std::make_shared<ProgramParts>();
        parts->key = key;
        QString err;
        const DbSchema::BuiltSchema built = DbSchema::BuiltTables(dbDir, def, &err);
        // A failure is not put in the cache, so the next call tries again.
        if (built.tables.isEmpty()) {
            logRaw(dbDir, err);
            return nullptr;
        }
        // Names of all the other kinds of object go into one set without their kind.
        // describeIndexes and describeCode leave out whatever has a name found there.
        for (const QStringList &names : built.others)
            for (const QString &n : names)
                parts->objects.insert(n.toLower());
        for (const DbSchema::BuiltTable &t : built.tables) {
            const QString name = t.name.toLower();
            parts->names.insert(name, t.name);
            // wanted keeps what today's sources make, the measure of what a set lacks. every
            // begins with the same columns and is widened below by the releases' history, as it
            // answers another question: whether a part was ever the program's, so that a column
            // since dropped is not taken for the owner's.
            QStringList &columns = parts->wanted[name];
            for (const QString &c : t.columns)
                columns << c.toLower();
            parts->every[name] = QSet<QString>(columns.cbegin(), columns.cend());
        }
        const ShippedTables::History history = ShippedTables::Load(dbDir, key);
        // The index operator is used for its side effect: it adds an empty entry for a table a
        // release had and leaves an existing one as it is.
        for (auto it = history.tables.constBegin(); it != history.tables.constEnd(); ++it)
            parts->every[it.key()];
        for (auto it = history.columns.constBegin(); it != history.columns.constEnd(); ++it)
            for (auto c = it->constBegin(); c != it->constEnd(); ++c)
                parts->every[it.key()].insert(c.key());
        QMutexLocker guard(&lock);
        learnt.insert(cacheKey, parts);
        base = parts;
    }
    // The caller gets a copy, because the records belong to this one set while the cached base is
    // shared by all sets built from the same sources.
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
    // wanted is compared with what the set has before any history is loaded, so a complete set
    // ends here. For the rest, the set's recorded hashes decide whether a release explains the
    // gap; only what none explains stops the backup.
    const QList<ShippedTables::Part> missing = ShippedTables::Missing(parts.wanted, given);
    if (missing.isEmpty())
        return QString();
    const QString dbDir = GetDataFilePath(QStringLiteral("db"));
    const QList<ShippedTables::Part> unexplained =
        ShippedTables::Unexplained(ShippedTables::Load(dbDir, parts.key), parts.records, missing, parts.wanted);
    if (unexplained.isEmpty())
        return QString();
    // Only the first unexplained part is named to the user. Parts are held in lower case, so the
    // table's written name is looked up, with the lower-case one as the fallback; an empty column
    // means that the whole table is lacking.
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
        // The type's name and its modifier are fetched apart: a varchar(20) comes as "character
        // varying" and 24. Column six is true only for base, range and multirange types of the two
        // schemas, and for an array only when its element is one too, so enums, domains and
        // composite types count as foreign.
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
            // The rows come ordered by table, so a change of name against the last entry begins a
            // new table. The key's names arrive joined by spaces; splitting them holds for each
            // table described whole, since describeOwned refuses such a table when one of its
            // columns has a name with a space.
            if (out->isEmpty() || out->constLast().name != table)
                out->append({table, {}, q.value(6).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts), {}});
            Described &d = out->last();
            d.columns.append({table, q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toBool(), QString()});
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
            // A local type carries its modifier in its own text, so the separate one is -1, the
            // value that also stands for "none" on the server.
            d.columns.append({table, info.value(1).toString(), info.value(2).toString(), -1, info.value(3).toBool(), QString()});
            if (info.value(5).toInt() > 0)
                key.insert(info.value(5).toInt(), info.value(1).toString());
        }
        d.key = key.values();
        out->append(d);
    }
    *error = err;
    // The error of tablesOf is judged only here, after the loop: a listing that failed gives false
    // even if some tables were described.
    return err.isEmpty();
}
// The indexes of db's tables that are none of the program's (parts) nor a key's: those of plain
// columns in indexes, the names of the others (code, not data) in code; false with the
// engine's text in *error.
bool describeIndexes(DbAdo &db, const ProgramParts &parts, QList<OwnedIndex> *indexes, QStringList *code, QString *error)
{
    QSqlQuery q(db.Database());
    if (db.DbKind() == DbAdo::KindServer) {
        // Plain: its definition is what one of its columns alone makes.
        if (!q.exec(QStringLiteral(
                "SELECT t.relname, i.relname, x.indisunique, s.cols, x.indexprs IS NULL AND x.indpred IS NULL "
                "AND pg_get_indexdef(x.indexrelid) = format('CREATE %sINDEX %I ON public.%I USING btree (%s)', "
                "CASE WHEN x.indisunique THEN 'UNIQUE ' ELSE '' END, i.relname, t.relname, s.quoted) "
                "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                "JOIN pg_namespace n ON n.oid = t.relnamespace, LATERAL (SELECT string_agg(a.attname, ' ' ORDER BY u.o) AS cols, "
                "string_agg(quote_ident(a.attname), ', ' ORDER BY u.o) AS quoted FROM unnest(x.indkey::int2[]) "
                "WITH ORDINALITY u(k, o) LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = u.k) s "
                "WHERE n.nspname = 'public' AND t.relkind IN ('r', 'p') AND NOT x.indisprimary "
                "AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid) ORDER BY i.relname"))) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            if (parts.objects.contains(q.value(1).toString().toLower()))
                continue;
            // The server builds the text a plain index would have and compares it with the real
            // definition. A DESC column, an INCLUDE list, another access method or a collation
            // makes the two differ; the index then goes into code by name, and describeCode
            // fetches its full definition.
            if (q.value(4).toBool())
                indexes->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool(),
                                 q.value(3).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)});
            else
                *code << q.value(1).toString();
        }
        return true;
    }
    // An index without SQL text is one the engine made for a key or a UNIQUE clause, so it is
    // passed over; it comes back with its table. The last value counts key columns that are
    // expressions, descending or of another collation than BINARY.
    if (!q.exec(QStringLiteral(
            "SELECT m.tbl_name, m.name, l.\"unique\", l.partial, (SELECT group_concat(name, ' ') FROM "
            "(SELECT name FROM pragma_index_xinfo(m.name) WHERE key ORDER BY seqno)), "
            "(SELECT count(*) FROM pragma_index_xinfo(m.name) WHERE key AND (cid < 0 OR \"desc\" OR coll <> 'BINARY')) "
            "FROM sqlite_master m JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name "
            "WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY m.name"))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        if (parts.objects.contains(q.value(1).toString().toLower()))
            continue;
        // Plain means not partial and with no such column. One expression among three columns is
        // enough to send the whole index to code, because the list of names alone could not make
        // it again.
        if (!q.value(3).toBool() && q.value(5).toInt() == 0)
            indexes->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool(),
                             q.value(4).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        else
            *code << q.value(1).toString();
    }
    return true;
}

// The sequences of a server's set (none of the program's: its keys are numbered without) and
// the columns whose default takes their next value (table<TAB>column -> sequence); false with
// the engine's text in *error.
bool describeSequences(DbAdo &db, QList<OwnedSequence> *sequences, QHash<QString, QString> *defaults, QString *error)
{
    if (db.DbKind() != DbAdo::KindServer)
        return true;
    QSqlQuery q(db.Database());
    // last_value is null until the sequence is first used; the start value then stands in for it
    // with called false. A fresh sequence starting at 1 gives (false, 1), one whose last number
    // was 42 gives (true, 42), and makeOwned hands the pair to setval, so that the next numbers
    // are 1 and 43 at a step of 1.
    if (!q.exec(QStringLiteral("SELECT sequencename, start_value, increment_by, min_value, max_value, cycle, "
                               "last_value IS NOT NULL, coalesce(last_value, start_value) FROM pg_sequences "
                               "WHERE schemaname = 'public' ORDER BY sequencename"))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        sequences->append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(),
                           q.value(4).toLongLong(), q.value(5).toBool(), q.value(6).toBool(), q.value(7).toLongLong()});
    if (sequences->isEmpty())
        return true;
    // Only a default that is exactly a nextval of a sequence in the same schema is taken, by
    // comparing the expression's text with the one built for each sequence. Any other default is
    // not recorded here.
    if (!q.exec(QStringLiteral("SELECT c.relname, a.attname, s.relname FROM pg_attrdef d "
                               "JOIN pg_class c ON c.oid = d.adrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum "
                               "JOIN pg_class s ON s.relkind = 'S' AND s.relnamespace = n.oid "
                               "AND pg_get_expr(d.adbin, d.adrelid) = format('nextval(%L::regclass)', s.relname) "
                               "WHERE n.nspname = 'public'"))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        defaults->insert(q.value(0).toString() + QLatin1Char('\t') + q.value(1).toString(), q.value(2).toString());
    return true;
}
// The views, triggers and functions the owner made in db (none of the program's: of its sources,
// its engine functions and triggers, an extension's), in the order they are made again:
// functions, views, indexes (code: their names in indexes), triggers; false with the engine's
// text in *error.
bool describeCode(DbAdo &db, const ProgramParts &parts, const QStringList &indexes, QList<OwnedCode> *code, QString *error)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    const QStringList programFunctions = server ? DbSchema::ServerFunctionNames() : QStringList();
    // The judgement is by name alone, the same for functions, views, indexes and triggers, with
    // the name put in lower case first. A new engine function or trigger of the program must fit
    // one of these tests, or it is backed up as the owner's code.
    const auto programs = [&](const QString &name) {
        const QString n = name.toLower();
        return parts.objects.contains(n) || n.startsWith(QLatin1String("spadesk_")) || programFunctions.contains(n)
               || n.endsWith(QLatin1String("_fill_id"));
    };
    // Within each kind the order is by oid or rowid, which generally follows the order of making,
    // so a view built on another comes after it. Aggregates are left out by prokind, since
    // pg_get_functiondef fails on them. MakeCode runs the list as it stands and sorts nothing.
    const QStringList sql = server
        ? QStringList{
              QStringLiteral("SELECT 'function', p.proname, pg_get_functiondef(p.oid) FROM pg_proc p "
                             "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' AND p.prokind IN ('f', 'p') "
                             "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
                             "AND d.objid = p.oid AND d.deptype = 'e') ORDER BY p.oid"),
              QStringLiteral("SELECT 'view', c.relname, 'CREATE VIEW ' || quote_ident(c.relname) || ' AS ' || pg_get_viewdef(c.oid) "
                             "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' "
                             "AND c.relkind = 'v' ORDER BY c.oid"),
              QStringLiteral("SELECT 'index', i.relname, pg_get_indexdef(i.oid) FROM pg_class i "
                             "JOIN pg_namespace n ON n.oid = i.relnamespace WHERE n.nspname = 'public' AND i.relkind = 'i' "
                             "ORDER BY i.oid"),
              QStringLiteral("SELECT 'trigger', t.tgname, pg_get_triggerdef(t.oid) FROM pg_trigger t "
                             "JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE n.nspname = 'public' AND NOT t.tgisinternal ORDER BY t.oid")}
        : QStringList{QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('view', 'index', 'trigger') "
                                     "AND sql IS NOT NULL ORDER BY CASE type WHEN 'view' THEN 1 WHEN 'index' THEN 2 ELSE 3 END, rowid")};
    for (const QString &s : sql) {
        QSqlQuery q(db.Database());
        if (!q.exec(s)) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            const QString kind = q.value(0).toString(), name = q.value(1).toString();
            // Of the indexes only those describeIndexes could not describe as data are taken; the
            // plain ones are already in Owned::indexes and would otherwise be made twice.
            if (programs(name) || (kind == QLatin1String("index") && !indexes.contains(name)))
                continue;
            code->append({kind, name, q.value(2).toString()});
        }
    }
    return true;
}

// The key this installation proves its own backups with (32 random bytes in its data folder,
// made on first use and readable by its owner alone); empty when it cannot be had.
QByteArray installationKey()
{
    static QMutex lock;
    // Held from the first look at the file to the end of its making, so that two threads of the
    // process cannot both find no key and make one each.
    QMutexLocker guard(&lock);
    const QString path = GetDataFilePath(QStringLiteral("backup.key"));
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = QByteArray::fromHex(f.readAll().trimmed());
        if (key.size() == 32)
            return key;
        // A key of the wrong length is reported and left in place, not replaced: a new one would
        // leave the backups proven with the old key unproven for good, while the file may still be
        // put right.
        logRaw(path, QStringLiteral("the key is not 32 bytes"));
        return QByteArray();
    }
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    QFile made(path);
    // NewOnly fails when the file exists. A key file that is there but could not be opened for
    // reading above is therefore not overwritten, and another process that made one in between
    // keeps its own.
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        logRaw(path, made.errorString());
        return QByteArray();
    }
    // The rights are narrowed while the file is still empty, before the key's bytes are in it.
    SetOwnerOnly(path);
    // 32 bytes are 64 hex digits. A shorter write, as on a full disk, removes the file again; left
    // behind, it would be found at the next call as a key of the wrong length and block every
    // later one.
    if (made.write(key.toHex()) != 64 || !made.flush()) {
        logRaw(path, made.errorString());
        made.close();
        QFile::remove(path);
        return QByteArray();
    }
    return key;
}

// The proof of the description's lines (each with its line feed).
QByteArray proofOf(const QList<QByteArray> &lines, const QByteArray &key)
{
    // HMAC-SHA256 over the lines as written, given as 64 hex digits. The line feed after each line
    // makes the division count: "ab", "c" and "a", "bc" give different proofs.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
    for (const QByteArray &l : lines) {
        mac.addData(l);
        mac.addData("\n", 1);
    }
    return mac.result().toHex();
}
} // namespace

bool describeOwned(DbAdo &db, Owned *owned, QString *why)
{
    *owned = {};
    owned->server = db.DbKind() == DbAdo::KindServer;
    // Without the program's parts only the engine's kind stays set, so ownedLines writes a single
    // line and nothing of the owner's is named.
    const std::shared_ptr<const ProgramParts> parts = programParts(db);
    if (!parts)
        return true; // a set this version cannot tell apart: written as before
    QList<Described> all;
    QStringList code;
    QHash<QString, QString> defaults;
    QString err;
    // The order matters: describeIndexes fills code with the names of the indexes that are no
    // plain ones, and describeCode needs that list to fetch their definitions.
    if (!describeAll(db, &all, &err) || !describeIndexes(db, *parts, &owned->indexes, &code, &err)
        || !describeSequences(db, &owned->sequences, &defaults, &err) || !describeCode(db, *parts, code, &owned->code, &err)) {
        logRaw(db.DatabaseName(), err);
        *why = QStringLiteral("不能读取数据库的表（详见错误日志）");
        return false;
    }
    // All columns the set has, the program's and the owner's, by lower-case table; lackedPart
    // compares them at the end with what the sources make. The table of the file password is
    // neither described nor counted.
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
        // For a table the program never had, all columns are the owner's and the table itself is
        // listed. For one of the program's only the columns no release had count: a column extra
        // added to a shipped table gives one OwnedColumn and no OwnedTable.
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
            // The conditional takes in the whole rest of the line: on the server either test
            // refuses the type, on a local file only the pattern. foreignTyped is needed besides
            // the pattern because an enum of the owner's can have a name like "mood", which looks
            // like a type of the engine.
            if (owned->server ? !serverTypeName(c.type) || d.foreignTyped.contains(c.name)
                              : !localTypeName(c.type))
                return unkept(part, QStringLiteral("的类型【%1】不是数据库自带的类型").arg(c.type));
        }
        // The key is the table's and column's names exactly as describeSequences wrote them,
        // joined by a tab. A column without an entry gets an empty sequence, as every column of a
        // local file does.
        for (OwnedColumn &c : own)
            c.sequence = defaults.value(d.name + QLatin1Char('\t') + c.name);
        if (whole)
            owned->tables.append({d.name, d.key});
        owned->columns << own;
    }
    for (const OwnedIndex &i : std::as_const(owned->indexes))
        if (!plainName(i.name) || !plainName(i.table) || i.columns.isEmpty())
            return unkept(QStringLiteral("索引【%1】").arg(i.name), QStringLiteral("的名称含有字母、数字和下划线以外的字符"));
    for (const OwnedSequence &q : std::as_const(owned->sequences))
        if (!plainName(q.name))
            return unkept(QStringLiteral("序列【%1】").arg(q.name), QStringLiteral("的名称含有字母、数字和下划线以外的字符"));
    // Judged last, so that a part of the owner's that cannot be kept is named first. On each false
    // return *owned may already be partly filled and is not to be used.
    if (const QString lacked = lackedPart(db, *parts, given); !lacked.isEmpty()) {
        *why = lacked;
        return false;
    }
    return true;
}

namespace
{
// Used on both sides: ownedLines writes with it, and parseOwned builds the same bytes again from
// the values read. A change in how values are written or joined makes the proof of earlier backups
// fail.
QByteArray line(const QStringList &values)
{
    QByteArrayList parts;
    for (const QString &v : values)
        parts << recordText(v);
    return parts.join('\t');
}
} // namespace

// Five values a line, as kOwnedColumns has, in an order parseOwned relies on: the engine before
// all else, each sequence before the columns that name it, and the proof at the end, since no row
// may follow it.
QList<QByteArray> ownedLines(const Owned &owned)
{
    QList<QByteArray> out;
    out << line({QStringLiteral("engine"), QString(), QString(), owned.server ? QStringLiteral("server") : QStringLiteral("local"), QString()});
    // The last value holds seven numbers: start, increment, minimum, maximum, cycle, called, last.
    // "1 1 1 9999 0 1 42" is a sequence from 1 to 9999 that does not cycle and last gave 42.
    for (const OwnedSequence &q : owned.sequences)
        out << line({QStringLiteral("sequence"), QString(), q.name, QString(),
                     QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(q.start).arg(q.increment).arg(q.min).arg(q.max).arg(q.cycle ? 1 : 0).arg(q.called ? 1 : 0).arg(q.last)});
    for (const OwnedTable &t : owned.tables)
        out << line({QStringLiteral("table"), t.name, QString(), QString(), t.key.join(QLatin1Char(' '))});
    // The last value is the NOT NULL flag, the modifier and, where the default draws on one, the
    // sequence: "1 24" for a varchar(20) that must hold a value, "0 -1 order_no" for a column
    // numbered by order_no.
    for (const OwnedColumn &c : owned.columns)
        out << line({QStringLiteral("column"), c.table, c.name, c.type,
                     QStringLiteral("%1 %2").arg(c.notNull ? 1 : 0).arg(c.typmod)
                         + (c.sequence.isEmpty() ? QString() : QLatin1Char(' ') + c.sequence)});
    for (const OwnedIndex &i : owned.indexes)
        out << line({QStringLiteral("index"), i.table, i.name, i.unique ? QStringLiteral("unique") : QString(),
                     i.columns.join(QLatin1Char(' '))});
    for (const OwnedCode &c : owned.code)
        out << line({QStringLiteral("code"), c.kind, c.name, QString(), c.sql});
    // Without a key nothing of it is proven: its code is left out of a restore.
    const QByteArray key = owned.code.isEmpty() ? QByteArray() : installationKey();
    // The proof is worked out over all lines before it and only then appended. A set without code
    // gets no such line, so its description is read back with proven false.
    if (!key.isEmpty())
        out << line({QStringLiteral("proof"), QString(), QString(), QString::fromLatin1(proofOf(out, key)), QString()});
    return out;
}

QString parseOwned(const QList<QStringList> &rows, Owned *owned)
{
    *owned = {};
    const QString wrong = QStringLiteral("备份文件格式不正确：自建的表和列的说明不能读懂，不能恢复");
    bool engine = false, proofRow = false;
    QSet<QString> tables, sequences;
    QList<QByteArray> lines; // as they were written, for their proof
    // Each branch below names all its conditions, so a row of a known kind that breaks one, such
    // as a second engine row or a table listed twice, falls through to the last else and the whole
    // description is refused.
    for (const QStringList &r : rows) {
        if (r.size() != kOwnedColumns.size() || proofRow)
            return wrong;
        lines << line(r);
        const QString &kind = r.at(0);
        if (kind == QLatin1String("engine") && !engine) {
            engine = true;
            owned->server = r.at(3) == QLatin1String("server");
            if (!owned->server && r.at(3) != QLatin1String("local"))
                return wrong;
        } else if (kind == QLatin1String("table") && engine && plainName(r.at(1)) && !tables.contains(r.at(1).toLower())) {
            tables.insert(r.at(1).toLower());
            // An empty list is allowed and stands for a table without a primary key.
            const QStringList key = r.at(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &k : key)
                if (!plainName(k))
                    return wrong;
            owned->tables.append({r.at(1), key});
        } else if (kind == QLatin1String("column") && engine && plainName(r.at(1)) && plainName(r.at(2))) {
            const QStringList detail = r.at(4).split(QLatin1Char(' '));
            bool typmodOk = false;
            // A count of parts other than two or three leaves typmodOk false, so the row is
            // refused below, as it is when the modifier is no number or does not fit an int.
            const int typmod = detail.size() == 2 || detail.size() == 3 ? detail.at(1).toInt(&typmodOk) : 0;
            const QString sequence = detail.value(2);
            // A third part must name a sequence already read. As sequence rows are refused in a
            // local file's description, a column of one can never carry a sequence.
            if (!typmodOk || (detail.at(0) != QLatin1String("0") && detail.at(0) != QLatin1String("1"))
                || !(owned->server ? serverTypeName(r.at(3)) : localTypeName(r.at(3)))
                || (detail.size() == 3 && !sequences.contains(sequence.toLower())))
                return wrong;
            owned->columns.append({r.at(1), r.at(2), r.at(3), typmod, detail.at(0) == QLatin1String("1"), sequence});
        } else if (kind == QLatin1String("sequence") && engine && owned->server && plainName(r.at(2))
                   && !sequences.contains(r.at(2).toLower())) {
            const QStringList d = r.at(4).split(QLatin1Char(' '));
            QList<qint64> v;
            // Every part has to be a whole number, so that makeOwned writes nothing but numbers
            // into the sequence's statements; the flags for cycle and called count any value but 0
            // as true.
            for (const QString &x : d) {
                bool ok = false;
                v << x.toLongLong(&ok);
                if (!ok)
                    return wrong;
            }
            if (v.size() != 7)
                return wrong;
            sequences.insert(r.at(2).toLower());
            owned->sequences.append({r.at(2), v.at(0), v.at(1), v.at(2), v.at(3), v.at(4) != 0, v.at(5) != 0, v.at(6)});
        } else if (kind == QLatin1String("code") && engine && !proofRow
                   && QStringList{QStringLiteral("function"), QStringLiteral("view"), QStringLiteral("index"), QStringLiteral("trigger")}
                          .contains(r.at(1))) {
            // Neither the name nor the SQL is checked here. What tells whether the code is this
            // installation's own is proven, set by the proof row, which Loader::owned passes on as
            // codeProven.
            owned->code.append({r.at(1), r.at(2), r.at(4)});
        } else if (kind == QLatin1String("proof") && engine && !proofRow) {
            proofRow = true;
            const QByteArray key = installationKey();
            // The row just read is itself in lines, so it is cut off before the proof is worked
            // out again. A proof that does not match is no error: the description stays usable and
            // only proven stays false, as with a backup from another installation.
            owned->proven = !key.isEmpty() && proofOf(lines.mid(0, lines.size() - 1), key) == r.at(3).toLatin1();
        } else if (kind == QLatin1String("index") && engine && plainName(r.at(1)) && plainName(r.at(2))
                   && (r.at(3).isEmpty() || r.at(3) == QLatin1String("unique"))) {
            const QStringList columns = r.at(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (columns.isEmpty() || !std::all_of(columns.cbegin(), columns.cend(), plainName))
                return wrong;
            owned->indexes.append({r.at(1), r.at(2), !r.at(3).isEmpty(), columns});
        } else {
            return wrong;
        }
    }
    // A description without an engine row is refused, so one with no rows at all is too.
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
    // to_regtype gives null for an unknown name where a cast would raise an error and spoil the
    // transaction; no row comes back then. For "character varying" and 24 the second value is
    // "character varying(20)", and with -1 no length is added.
    q.prepare(QStringLiteral("SELECT format_type(t.oid, NULL), format_type(t.oid, ?) FROM pg_type t "
                             "JOIN pg_namespace n ON n.oid = t.typnamespace "
                             "WHERE t.oid = to_regtype(?) AND n.nspname IN ('pg_catalog', 'public')"));
    q.addBindValue(c.typmod);
    q.addBindValue(c.type);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    // The server must give the very name back: "int4" is found, but its name is "integer", so it
    // is refused. *error stays empty here, which tells the caller that the type is lacking, not
    // that the query failed.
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
    // A type of one engine is not translated for the other, so tables or columns from the other
    // kind stop the restore, and the first is named. A description with only indexes or code goes
    // on; finishOwned then leaves the indexes out.
    if (owned.server != server && !(owned.tables.isEmpty() && owned.columns.isEmpty())) {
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
    // Tables the target has are not made again, and only the ones it lacks enter whole. That set
    // decides below whether a column becomes part of a CREATE TABLE or an ALTER TABLE of its own.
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
        // Quoted twice over: first as an identifier, so that regclass keeps the name's case, then
        // as an SQL text. The sequence has to exist when this default is parsed.
        if (!c.sequence.isEmpty())
            type += QStringLiteral(" DEFAULT nextval(%1::regclass)").arg(SqlText(quoted(c.sequence)));
        if (whole.contains(c.table.toLower())) {
            made[c.table.toLower()] << quoted(c.name) + QLatin1Char(' ') + type + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
            continue;
        }
        // A column added to a table that holds rows yet (the program's shipped ones) may hold
        // none at first: on the server it is made to hold one once the rows are in.
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoted(c.table), quoted(c.name), type);
    }
    QStringList creates;
    for (const OwnedSequence &q : owned.sequences) {
        if (has.contains(q.name.toLower()))
            continue;
        creates << QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 INCREMENT BY %2 MINVALUE %3 MAXVALUE %4 START WITH %5 %6")
                       .arg(quoted(q.name)).arg(q.increment).arg(q.min).arg(q.max).arg(q.start)
                       .arg(q.cycle ? QStringLiteral("CYCLE") : QStringLiteral("NO CYCLE"));
        // setval with false makes the next number the given one itself, with true the one after
        // it: (1, false) goes on with 1, (42, true) with 43 at a step of 1. The step before does
        // nothing for a sequence that exists, but its position is set all the same.
        creates << QStringLiteral("SELECT setval(%1::regclass, %2, %3)")
                       .arg(SqlText(quoted(q.name))).arg(q.last).arg(q.called ? QStringLiteral("true") : QStringLiteral("false"));
    }
    for (const OwnedTable &t : std::as_const(tables)) {
        QStringList defs = made.value(t.name.toLower());
        // A table row whose columns have no rows of their own gives no definition to make it from.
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
    // Sequences come first, then whole tables, then added columns, because the defaults of both
    // may name a sequence. No transaction is begun or rolled back here: after an error the caller
    // has to undo what was already made.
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
    // Called by Loader::Finish once the rows are in, so a unique index is tested against all of
    // them and duplicates end the restore here. An index of the same name that the target already
    // has is kept as it is. Between different engines the list is empty.
    for (const OwnedIndex &i : owned.server == (target.DbKind() == DbAdo::KindServer) ? owned.indexes : QList<OwnedIndex>()) {
        QStringList columns;
        for (const QString &c : i.columns)
            columns << quoted(c);
        QSqlQuery q(target.Database());
        if (!q.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(i.name), quoted(i.table),
                             columns.join(QStringLiteral(", "))))) {
            logRaw(i.table, q.lastError().text());
            return QStringLiteral("不能建立备份文件中自建的索引【%1】（表【%2】），不能恢复").arg(i.name, i.table);
        }
    }
    if (target.DbKind() != DbAdo::KindServer)
        return QString();
    QSet<QString> whole;
    for (const OwnedTable &t : owned.tables)
        whole.insert(t.name.toLower());
    // Tables the description lists whole are passed over, as their CREATE TABLE carried NOT NULL
    // already. What remains are columns added to the program's own tables; a row still without a
    // value, such as a shipped one the backup did not replace, makes this statement fail.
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

// Runs the texts in loaded.code as they are and does not look at codeProven, so the caller must
// have settled that first. It opens its own transaction and must be called outside of one, after
// the rows are committed, for the code to find its tables.
QString MakeCode(DbAdo &target, const Loaded &loaded)
{
    if (!target.BeginTrans()) {
        Shared::logRaw(target.DatabaseName(), target.LastError());
        return QStringLiteral("不能开始恢复（详见错误日志）");
    }
    for (const auto &[what, sql] : loaded.code) {
        QSqlQuery q(target.Database());
        if (!q.exec(sql)) {
            Shared::logRaw(what, q.lastError().text());
            // Undoes the objects made earlier in the loop too, so a set ends with all of the code
            // or none of it.
            target.RollbackTrans();
            return QStringLiteral("不能在恢复的帐套中建立备份文件中自建的%1（详见错误日志），没有恢复").arg(what);
        }
    }
    if (target.CommitTrans())
        return QString();
    Shared::logRaw(target.DatabaseName(), target.LastError());
    return QStringLiteral("恢复的数据不能写入数据库（详见错误日志）");
}
} // namespace BackupFile

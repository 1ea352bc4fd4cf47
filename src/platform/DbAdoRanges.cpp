// The integer ranges of a local file's columns, as the server keeps them: every column the
// schema makes a 32-bit integer on the server (INT, SMALLINT) is declared INTEGER or INT in a
// local file, BOOL (a smallint on the server) SMALLINT, BIGINT BIGINT. SQLite stores any 64-bit
// integer in them, which the server would refuse and a backup of the set could then not be
// restored there. A table's row number (its only key declared INTEGER) keeps SQLite's range. Each table of a local file has two triggers of the connection (TEMP: nothing
// is stored in the file) that refuse a whole number out of its column's range, on every
// insert and update, whatever statement makes it; the failure names the table and column
// (DbErrors turns it into the user's words). They follow the file's tables as they change,
// and step aside while a statement alters or drops a table (which would refuse to leave a
// trigger naming a column that goes).

#include "DbAdoEngine.h"
#include "DbAdoPrivate.h"
#include "DbErrors.h"

#include <sqlite3.h>

using namespace DbAdoEngine;

namespace
{
QString quotedName(const QString &name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }
QString quotedText(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The range of a column by its declared type; false for a column without one.
bool rangeOf(const QString &declared, qint64 *lo, qint64 *hi)
{
    QString t = declared.trimmed().toUpper();
    if (const int paren = t.indexOf(QLatin1Char('(')); paren >= 0)
        t.truncate(paren);
    t = t.trimmed();
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("INT4")
        || t == QLatin1String("LONG") || t == QLatin1String("MEDIUMINT")) {
        *lo = -2147483648LL;
        *hi = 2147483647LL;
        return true;
    }
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("INT2") || t == QLatin1String("SHORT")) {
        *lo = -32768;
        *hi = 32767;
        return true;
    }
    return false;
}

struct RangedColumn
{
    QString name;
    qint64 lo, hi;
};

// The triggers of one table; empty when none of its columns has a range.
QString triggersOf(const QString &table, const QList<RangedColumn> &columns)
{
    if (columns.isEmpty())
        return QString();
    QStringList tests, raises, names;
    for (const RangedColumn &c : columns) {
        const QString value = QStringLiteral("NEW.") + quotedName(c.name);
        const QString out = QStringLiteral("(typeof(%1) IN ('integer', 'real') AND %1 NOT BETWEEN %2 AND %3)")
                                .arg(value)
                                .arg(c.lo)
                                .arg(c.hi);
        tests << out;
        raises << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;")
                      .arg(quotedText(QStringLiteral("%1%2.%3:%4:%5")
                                          .arg(kDbRangeMark, table, c.name)
                                          .arg(c.lo)
                                          .arg(c.hi)),
                           out);
        names << quotedName(c.name);
    }
    const QString when = tests.join(QStringLiteral(" OR "));
    const QString body = QStringLiteral(" FOR EACH ROW WHEN ") + when + QStringLiteral(" BEGIN ") + raises.join(QLatin1Char(' '))
                         + QStringLiteral(" END;");
    return QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON %2").arg(quotedName(QStringLiteral("spadesk_range_i_") + table), quotedName(table))
           + body
           + QStringLiteral(" CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3")
                 .arg(quotedName(QStringLiteral("spadesk_range_u_") + table), names.join(QStringLiteral(", ")), quotedName(table))
           + body;
}
} // namespace

bool DbAdo::Private::keepRanges()
{
    if (isServer() || !handle)
        return true;
    // The main schema's version moves with every change of its tables; the temporary one's
    // also goes back when a transaction that made the triggers is rolled back.
    const QByteArray version = sqliteFirstText(handle, "PRAGMA main.schema_version") + '/'
                               + sqliteFirstText(handle, "PRAGMA temp.schema_version");
    if (version == rangeVersion)
        return true;
    sqlite3_stmt *st = nullptr;
    const char *columns = "SELECT m.name, p.name, p.type, p.pk FROM sqlite_master m, pragma_table_info(m.name) p "
                          "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid";
    if (sqlite3_prepare_v2(handle, columns, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    QHash<QString, QList<RangedColumn>> ranged;
    QHash<QString, int> keyColumns;
    QHash<QString, QString> integerKey;  // a key column declared INTEGER, by table
    QStringList tables;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString table = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (tables.isEmpty() || tables.constLast() != table)
            tables << table;
        const QString column = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        if (sqlite3_column_int(st, 3) > 0) {
            ++keyColumns[table];
            if (type.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                integerKey.insert(table, column);
        }
        qint64 lo = 0, hi = 0;
        if (rangeOf(type, &lo, &hi))
            ranged[table].append({column, lo, hi});
    }
    sqlite3_finalize(st);
    // A table's only key declared INTEGER is its row number (rowid): the engine numbers its
    // rows in 64 bits, the program's key of that kind (COUNTER) by the largest one plus one.
    for (auto it = integerKey.cbegin(); it != integerKey.cend(); ++it)
        if (keyColumns.value(it.key()) == 1)
            ranged[it.key()].removeIf([&](const RangedColumn &c) { return c.name == it.value(); });
    // Each table's triggers made anew where its columns changed; all of them when the
    // temporary schema changed behind this (a rollback, a dropped table).
    const bool kept = !rangeVersion.isEmpty() && version.mid(version.indexOf('/')) == rangeVersion.mid(rangeVersion.indexOf('/'));
    QHash<QString, QString> made;
    QString sql;
    for (const QString &t : std::as_const(tables)) {
        const QString triggers = triggersOf(t, ranged.value(t));
        made.insert(t, triggers);
        if (kept && rangeTriggers.value(t) == triggers)
            continue;
        sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1; DROP TRIGGER IF EXISTS temp.%2; ")
                   .arg(quotedName(QStringLiteral("spadesk_range_i_") + t), quotedName(QStringLiteral("spadesk_range_u_") + t))
               + triggers;
    }
    if (!sql.isEmpty() && !sqliteExec(handle, sql.toUtf8().constData()))
        return false;
    rangeTriggers = made;
    rangeVersion = sqliteFirstText(handle, "PRAGMA main.schema_version") + '/'
                   + sqliteFirstText(handle, "PRAGMA temp.schema_version");
    return true;
}

void DbAdo::Private::dropRanges()
{
    if (isServer() || !handle || rangeTriggers.isEmpty())
        return;
    QString sql;
    for (auto it = rangeTriggers.cbegin(); it != rangeTriggers.cend(); ++it)
        if (!it.value().isEmpty())
            sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1; DROP TRIGGER IF EXISTS temp.%2; ")
                       .arg(quotedName(QStringLiteral("spadesk_range_i_") + it.key()),
                            quotedName(QStringLiteral("spadesk_range_u_") + it.key()));
    if (!sql.isEmpty())
        sqliteExec(handle, sql.toUtf8().constData());
    rangeTriggers.clear();
    rangeVersion.clear();
}

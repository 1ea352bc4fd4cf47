// The whole-number columns of a local file hold what the server's hold: every column the
// schema makes a 32-bit integer on the server (INT, SMALLINT, a COUNTER key) is declared
// INTEGER or INT in a local file, BOOL (a smallint on the server) SMALLINT, BIGINT BIGINT.
// SQLite stores a fraction, a text or any 64-bit number in them, which the server refuses, and
// a backup of the set could then not be restored anywhere. A date column (DATETIME, DATE)
// takes any value too: a text that is no date ('abc', '', '2026-02-30'), one with milliseconds,
// a number; so does a number column (a text, a blob), a text column (a blob of bytes that
// are no UTF-8) and a binary column (a number). Their values are judged as every writer and the restore judge them
// (ColumnValueRefusal, StoredValue.h), by the same triggers.
//
// Each table of a local file has two triggers of the connection (TEMP: nothing is stored in
// the file), one after an insert and one after an update, that refuse a value of such a column
// which is not a whole number in its range, whatever statement writes it. They run after the
// column's affinity has made a text holding a whole number ('12') a number, so what is left as
// a fraction or a text is no whole number; the row's key (a COUNTER key is the row number, which
// the engine itself gives an insert that names none) is checked as it was stored. An update
// checks only the columns it changes, so that a row an earlier release stored with such a value
// can still have its other columns changed. The refusal names the table, the row's key, the
// column and the value, in the user's words (DbRangeRefusal). RangeRefusal finds such a value
// a file already holds (a backup refuses to write what its restore would refuse).
//
// Every table gets its triggers when the connection opens, in one transaction of the temporary
// schema: a write of any path, the first included, finds them there.
//
// The triggers follow the file's tables: before a statement that writes, two cached reads of
// the schema versions tell whether anything changed since they were made (a table made,
// altered or dropped on any connection, or a rollback, whole or to a savepoint, that took
// triggers back: the rollback hook and the authorizer note them); only then are
// the tables read again and the triggers that differ made anew. A statement that alters a
// table first drops the triggers (ALTER refuses to leave a trigger naming a column that goes).

#include "DbAdoEngine.h"
#include "DbAdoPrivate.h"
#include "DbErrors.h"
#include "SqlDialect.h"
#include "StoredValue.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QVarLengthArray>

#include <cmath>
#include <limits>

using namespace DbAdoEngine;

namespace
{
const char kJudgeFunction[] = "spadesk_value_refused";
const char kRowRefuseFunction[] = "spadesk_row_refusal";
const char kRowTestFunction[] = "spadesk_values_refused";
// The most values one call of the row's test or of the row's refusal takes (the engine allows
// 127 arguments).
constexpr int kRowTestValues = 100;
const QString kInsertPrefix = QStringLiteral("spadesk_range_i_");
const QString kUpdatePrefix = QStringLiteral("spadesk_range_u_");

QString quotedText(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

using RangeColumn = DbAdo::Private::RangeColumn;
using RangeTable = DbAdo::Private::RangeTable;

bool wide(const RangeColumn &c) { return c.hi == std::numeric_limits<qint64>::max(); }  // BIGINT

QString judgedRefusal(StoredKind kind, const QVariant &value);
// Why a value of the column is refused, or empty.
QString columnRefusal(const RangeColumn &c, const QVariant &v)
{
    return c.Judged() ? judgedRefusal(c.judged, v) : WholeNumberRefusal(v, c.lo, c.hi);
}

// True (not null) when a value of a whole-number, number or binary column is refused, in
// comparisons the engine makes itself: a fraction, a text, a binary value or a number out of
// range. A column of integer affinity holds a whole number that fits 64 bits as an integer, so
// what is not its own CAST is no whole number; a null passes (the test is null). The check of
// a whole file reads every row with it.
QString refusedTest(const QString &value, const RangeColumn &c)
{
    if (c.Judged()) {
        // The judgement of every writer (StoredValue.h). A number column's text, blob or
        // infinity sorts past the largest number, a binary column's number or text below every
        // blob: only those are judged.
        const QString judged = QStringLiteral("%1(%2, %3)").arg(QLatin1String(kJudgeFunction), value).arg(int(c.judged));
        if (c.judged == StoredKind::Number)
            return QStringLiteral("((%1 >= 9e999 OR %1 <= -9e999) AND %2)").arg(value, judged);
        return QStringLiteral("(%1 < x'' AND %2)").arg(value, judged);
    }
    if (wide(c))
        return QStringLiteral("NOT (CAST(%1 AS INTEGER) = %1)").arg(value);
    return QStringLiteral("NOT (%1 BETWEEN %2 AND %3 AND CAST(%1 AS INTEGER) = %1)").arg(value).arg(c.lo).arg(c.hi);
}

// The letter that names a column's test in the row's test (spadesk_values_refused): 't' a
// text column, 'd' a date, 'n' a number, 'b' binary; 's', 'i', 'w' a whole number of 16, 32
// and 64 bits.
char kindLetter(const RangeColumn &c)
{
    switch (c.judged) {
    case StoredKind::Text: return 't';
    case StoredKind::Date: return 'd';
    case StoredKind::Number: return 'n';
    case StoredKind::Blob: return 'b';
    default: break;
    }
    if (wide(c))
        return 'w';
    return c.hi <= std::numeric_limits<qint16>::max() ? 's' : 'i';
}

// The range of a whole-number letter.
void letterRange(char kind, qint64 *lo, qint64 *hi)
{
    *lo = kind == 's' ? std::numeric_limits<qint16>::min() : kind == 'i' ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint64>::min();
    *hi = kind == 's' ? std::numeric_limits<qint16>::max() : kind == 'i' ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint64>::max();
}

// The two triggers of one table, as the engine keeps their text (without TEMP); empty when
// none of its columns is judged. Their WHEN is one call of the row's refusal for its values (of
// each hundred), which a row that passes costs and which fails naming the first value refused,
// so that the body has nothing to do: a short text, as every table's pair is made at each
// opening and the engine parses each twice. An update judges the values it changes (NULLIF
// leaves a null, which passes, for one it keeps).
QPair<QString, QString> triggersOf(const RangeTable &t)
{
    if (t.columns.isEmpty())
        return {};
    const QString head = quotedText(t.name) + QStringLiteral(", ") + quotedText(t.key) + QStringLiteral(", ")
                         + (t.key.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("NEW.") + SqlIdent(t.key));
    const auto calls = [&](bool update) {
        QStringList parts;
        for (qsizetype from = 0; from < t.columns.size(); from += kRowTestValues) {
            QString kinds, names;
            QStringList values;
            for (qsizetype i = from; i < qMin(t.columns.size(), from + kRowTestValues); ++i) {
                const RangeColumn &c = t.columns.at(i);
                const QString name = SqlIdent(c.name);
                kinds += QLatin1Char(kindLetter(c));
                // Each name after the count of its bytes: a name may hold any character.
                names += QString::number(c.name.toUtf8().size()) + QLatin1Char(':') + c.name;
                values << (update ? QStringLiteral("NULLIF(NEW.%1, OLD.%1)").arg(name) : QStringLiteral("NEW.") + name);
            }
            parts << QStringLiteral("%1(%2, '%3', %4, %5)")
                         .arg(QLatin1String(kRowRefuseFunction), head, kinds, quotedText(names), values.join(QStringLiteral(", ")));
        }
        return parts.join(QStringLiteral(" OR "));
    };
    QStringList names;
    for (const RangeColumn &c : t.columns)
        names << SqlIdent(c.name);
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN %3 BEGIN SELECT NULL; END")
                .arg(SqlIdent(kInsertPrefix + t.name), SqlIdent(t.name), calls(false)),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN %4 BEGIN SELECT NULL; END")
                .arg(SqlIdent(kUpdatePrefix + t.name), names.join(QStringLiteral(", ")), SqlIdent(t.name), calls(true))};
}

QString columnText(sqlite3_stmt *st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

QVariant argValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return qint64(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB: return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        // Exactly: a leading byte-order mark kept, as the backup writes the text and its restore reads it.
        return Utf8Exact(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// What a value of a judged column is refused for, or empty. A binary column is written binary
// values only, and a binary value a binary column only: a local file keeps either in any
// column, but the server's columns do not, nor a backup's text.
QString judgedRefusal(StoredKind kind, const QVariant &value)
{
    const bool binary = value.typeId() == QMetaType::QByteArray;
    if (kind == StoredKind::Blob && !binary && !value.isNull())
        return QStringLiteral("【%1】不是二进制数据").arg(ShownStoredText(value.toString()));
    if (kind != StoredKind::Blob && binary)
        return QStringLiteral("二进制数据【%1】不能存入文字、数值或日期的列")
            .arg(ShownStoredText(QStringLiteral("\\x") + QString::fromLatin1(value.toByteArray().left(20).toHex())));
    return ColumnValueRefusal(kind, value, false);
}

// spadesk_value_refused(value, kind): 1 when the column of kind cannot keep the value, else 0.
void judgeValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) != SQLITE_NULL
                                && !judgedRefusal(StoredKind(sqlite3_value_int(argv[1])), argValue(argv[0])).isEmpty());
}

// Where a refused value of a judged column stands and what is wrong with it.
QString judgedPlace(const QString &table, const QString &keyName, const QVariant &key, const RangeColumn &c, const QVariant &value)
{
    return DbFieldPlace(table, keyName, key, c.name) + QStringLiteral("：") + judgedRefusal(c.judged, value);
}

QString storedTextRefusal(sqlite3_value *v);
bool valueRefused(char kind, sqlite3_value *v);

// spadesk_row_refusal(table, key column, key, kinds, names, value, ...): the statement fails
// naming the first value refused (kinds as the row's test takes them, names each after the
// count of its bytes and a colon), in the user's words (UserDbMessage passes them on); 0 when
// none is.
void refuseRow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *kinds = reinterpret_cast<const char *>(sqlite3_value_text(argv[3]));
    const int count = qMin(argc - 5, sqlite3_value_bytes(argv[3]));
    for (int i = 0; i < count; ++i) {
        sqlite3_value *v = argv[5 + i];
        if (!valueRefused(kinds[i], v))
            continue;
        // The i-th name.
        const QByteArrayView names(reinterpret_cast<const char *>(sqlite3_value_text(argv[4])), sqlite3_value_bytes(argv[4]));
        qsizetype at = 0;
        QByteArrayView name;
        for (int n = 0; n <= i && at < names.size(); ++n) {
            const qsizetype colon = names.indexOf(':', at);
            if (colon < 0)
                break;
            const qsizetype size = names.sliced(at, colon - at).toLongLong();
            name = names.sliced(colon + 1, qMin(size, names.size() - colon - 1));
            at = colon + 1 + name.size();
        }
        const QString table = argValue(argv[0]).toString(), keyName = argValue(argv[1]).toString();
        const QVariant key = argValue(argv[2]);
        RangeColumn c;
        c.name = QString::fromUtf8(name);
        QString text;
        switch (kinds[i]) {
        case 's':
        case 'i':
        case 'w':
            letterRange(kinds[i], &c.lo, &c.hi);
            text = DbRangeRefusal(table, keyName, key, c.name, argValue(v), c.lo, c.hi);
            break;
        default: {
            c.judged = kinds[i] == 't' ? StoredKind::Text : kinds[i] == 'd' ? StoredKind::Date : kinds[i] == 'n' ? StoredKind::Number : StoredKind::Blob;
            const QString bytes = c.judged == StoredKind::Text ? storedTextRefusal(v) : QString();
            text = (bytes.isEmpty() ? judgedPlace(table, keyName, key, c, argValue(v))
                                    : DbFieldPlace(table, keyName, key, c.name) + QStringLiteral("：") + bytes)
                   + QStringLiteral("，本次操作没有保存！");
        }
        }
        const QByteArray u8 = text.toUtf8();
        sqlite3_result_error(ctx, u8.constData(), int(u8.size()));
        return;
    }
    sqlite3_result_int(ctx, 0);
}

// Why a text as the engine holds it is refused (a NUL, bytes that are no UTF-8), the restore's
// words; empty for any other value. A text the program gives is judged before it is bound
// (StoredValueRefusal); one the engine computes is seen here only.
QString storedTextRefusal(sqlite3_value *v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int size = sqlite3_value_bytes(v);
    bool plain = true;
    for (int i = 0; i < size && plain; ++i)
        plain = bytes[i] != 0 && static_cast<unsigned char>(bytes[i]) < 0x80;
    return plain ? QString() : ColumnTextRefusal(StoredKind::Text, QByteArray(bytes, size), false);
}

// Whether a value of a column of the kind (kindLetter) is refused: a null passes. A whole
// number's column refuses what is not a whole number in its range (a fraction, a text, a
// binary value: its affinity made any text holding a whole number a number before); a number
// column a text, a binary value or an infinity; a text column a binary value or a text no
// restore takes back (a NUL, bytes that are no UTF-8); a binary column any other value; a date
// column what the restore refuses as a date.
bool valueRefused(char kind, sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return false;
    switch (kind) {
    case 's':
    case 'i':
    case 'w': {
        qint64 lo, hi;
        letterRange(kind, &lo, &hi);
        if (type == SQLITE_INTEGER) {
            const qint64 n = sqlite3_value_int64(v);
            return n < lo || n > hi;
        }
        if (type != SQLITE_FLOAT)
            return true;
        // A fraction, or a whole number past 64 bits the engine keeps as a double.
        const double d = sqlite3_value_double(v);
        return !(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != double(qint64(d)) || qint64(d) < lo || qint64(d) > hi;
    }
    case 'n':
        if (type == SQLITE_INTEGER || (type == SQLITE_FLOAT && std::isfinite(sqlite3_value_double(v))))
            return false;
        return !judgedRefusal(StoredKind::Number, argValue(v)).isEmpty();
    case 't':
        if (type == SQLITE_BLOB)
            return !judgedRefusal(StoredKind::Text, argValue(v)).isEmpty();
        return !storedTextRefusal(v).isEmpty();
    case 'b': return type != SQLITE_BLOB && !judgedRefusal(StoredKind::Blob, argValue(v)).isEmpty();
    default: return !judgedRefusal(StoredKind::Date, argValue(v)).isEmpty();
    }
}

// spadesk_values_refused(kinds, value, ...): 1 when one of the values is refused, else 0; kinds
// has a letter for each value (kindLetter). The check of a whole file reads every row: one call
// for a row's values in place of one for each value, and a null or a plain text passed over
// without making a value of it, are most of its time (the triggers' refusal judges alike).
void rowTest(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *kinds = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int count = qMin(argc - 1, sqlite3_value_bytes(argv[0]));
    for (int i = 0; i < count; ++i)
        if (valueRefused(kinds[i], argv[i + 1])) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    sqlite3_result_int(ctx, 0);
}

// The functions the triggers and the check of what a file holds call.
bool registerFunctions(sqlite3 *h)
{
    return sqlite3_create_function_v2(h, kJudgeFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, judgeValue, nullptr,
                                      nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, kRowRefuseFunction, -1, SQLITE_UTF8, nullptr, refuseRow, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, kRowTestFunction, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, rowTest, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

// The whole-number columns of the file's tables (of only, when given), by lower-case name.
bool readRanges(sqlite3 *h, const QString &only, QHash<QString, RangeTable> *tables)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("SELECT m.name, p.name, p.type, p.pk FROM sqlite_master m, pragma_table_info(m.name) p "
                                      "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                           + (only.isEmpty() ? "" : " AND m.name = ?1 COLLATE NOCASE") + " ORDER BY m.name, p.cid";
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const QByteArray name = only.toUtf8();
    if (!only.isEmpty())
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    QHash<QString, int> keyColumns;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString table = columnText(st, 0);
        RangeTable &t = (*tables)[table.toLower()];
        t.name = table;
        RangeColumn c;
        c.name = columnText(st, 1);
        c.position = t.width++;
        const QString type = columnText(st, 2);
        if (sqlite3_column_int(st, 3) > 0) {
            ++keyColumns[table.toLower()];
            t.key = c.name;
            t.keyPosition = c.position;
            t.rowNumber = type.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        if (DeclaredIntegerRange(type, &c.lo, &c.hi))
            t.columns.append(c);
        else if (const StoredKind k = StoredKindOfColumn(type, false);
                 k == StoredKind::Date || k == StoredKind::Number || k == StoredKind::Text || k == StoredKind::Blob) {
            c.judged = k;
            t.columns.append(c);
        }
    }
    sqlite3_finalize(st);
    // The row is named by the table's key where it has one of one column.
    for (auto it = keyColumns.cbegin(); it != keyColumns.cend(); ++it)
        if (it.value() != 1) {
            (*tables)[it.key()].key.clear();
            (*tables)[it.key()].keyPosition = -1;
            (*tables)[it.key()].rowNumber = false;
        }
    return rc == SQLITE_DONE;
}

// A cached statement's first value as a number (the schema versions); -1 when it fails.
qint64 stepNumber(sqlite3_stmt *st)
{
    qint64 v = -1;
    if (st && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    if (st)
        sqlite3_reset(st);
    return v;
}

// The authorizer: refuses a file attached. An attached file (the set's own among them) would be written
// without the connection's triggers, which judge the main file's tables only, and VACUUM
// INTO, which the engine authorizes as the attaching of its target, writes a whole copy of
// the set where the statement names, outside the backup's rules. A plain VACUUM attaches a
// temporary file with no name. A rollback to a savepoint takes back the triggers it undoes,
// and leaves the temporary schema's version at a number it may reach again: the triggers are
// compared again before the next write.
int noteWrites(void *self, int action, const char *table, const char *, const char *, const char *)
{
    auto *d = static_cast<DbAdo::Private *>(self);
    if (action == SQLITE_ATTACH && table && *table && !d->ownCopy) {
        d->attachRefused = true;
        return SQLITE_DENY;
    }
    if ((action == SQLITE_SAVEPOINT && table && qstrcmp(table, "ROLLBACK") == 0)
        || (action == SQLITE_TRANSACTION && table && qstrcmp(table, "ROLLBACK") == 0))
        d->rangeTemp = -1;
    return SQLITE_OK;
}
} // namespace

void DbAdo::Private::watchWrites()
{
    if (!isServer() && handle)
        sqlite3_set_authorizer(handle, noteWrites, this);
}

bool DbAdo::Private::keepRanges()
{
    if (isServer() || !handle)
        return true;
    if (!rangeMainStmt) {
        if (!registerFunctions(handle)
            || sqlite3_prepare_v3(handle, "PRAGMA main.schema_version", -1, SQLITE_PREPARE_PERSISTENT, &rangeMainStmt, nullptr) != SQLITE_OK
            || sqlite3_prepare_v3(handle, "PRAGMA temp.schema_version", -1, SQLITE_PREPARE_PERSISTENT, &rangeTempStmt, nullptr) != SQLITE_OK) {
            forgetRanges();
            return false;
        }
        // A rollback takes the schema versions back with what it undoes, to numbers they may
        // reach again: the triggers are compared again after one.
        sqlite3_rollback_hook(handle, [](void *self) { static_cast<Private *>(self)->rangeTemp = -1; }, this);
    }
    const qint64 mainVersion = stepNumber(rangeMainStmt);
    const qint64 tempVersion = stepNumber(rangeTempStmt);
    if (mainVersion == rangeMain && tempVersion == rangeTemp && mainVersion >= 0)
        return true;
    // The tables anew when the main schema changed; otherwise (a temporary table, a rollback)
    // the triggers kept are only compared with those the engine holds, and the tables read
    // anew when they cannot be made as kept.
    const bool reread = mainVersion != rangeMain || mainVersion < 0;
    if (reread) {
        rangeTables.clear();
        rangeTriggers.clear();
        rangeOwnTriggers = sqliteFirstText(handle, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'") != "0";
        if (!readRanges(handle, QString(), &rangeTables)) {
            rangeMain = -1;
            return false;
        }
        for (const RangeTable &t : std::as_const(rangeTables)) {
            const auto [inserted, updated] = triggersOf(t);
            if (!inserted.isEmpty()) {
                rangeTriggers.insert(kInsertPrefix + t.name, inserted.toUtf8());
                rangeTriggers.insert(kUpdatePrefix + t.name, updated.toUtf8());
            }
        }
    }
    // What the engine holds, against what should be: those that differ made anew, those of
    // ours no table needs any more dropped. Compared as the bytes the engine keeps: a report
    // that makes temporary tables by the thousand has them all compared after each.
    QByteArray sql;
    QSet<QString> same;
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT name, sql FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE 'spadesk\\_range\\_%' ESCAPE '\\'",
                               -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = columnText(st, 0);
            // One of another letter case takes the name of ours (the engine's names ignore it).
            if (!name.startsWith(kInsertPrefix, Qt::CaseInsensitive) && !name.startsWith(kUpdatePrefix, Qt::CaseInsensitive))
                continue;
            const auto *text = static_cast<const char *>(sqlite3_column_blob(st, 1));
            const auto wanted = rangeTriggers.constFind(name);
            if (wanted != rangeTriggers.cend() && QByteArrayView(text, sqlite3_column_bytes(st, 1)) == QByteArrayView(*wanted))
                same.insert(name);
            else
                sql += "DROP TRIGGER temp." + SqlIdent(name).toUtf8() + "; ";
        }
        sqlite3_finalize(st);
    }
    for (auto it = rangeTriggers.cbegin(); it != rangeTriggers.cend(); ++it)
        if (!same.contains(it.key()))
            sql += "CREATE TEMP " + it.value().sliced(7) + "; ";
    // Outside a transaction, in one of their own: the temporary schema is written once, not
    // once for each trigger.
    if (!sql.isEmpty() && sqlite3_get_autocommit(handle))
        sql = "BEGIN; " + sql + "COMMIT;";
    if (!sql.isEmpty() && !sqliteExec(handle, sql.constData())) {
        if (!sqlite3_get_autocommit(handle) && sql.startsWith("BEGIN"))
            sqliteExec(handle, "ROLLBACK");
        rangeMain = -1;
        return !reread && keepRanges();
    }
    rangeMain = mainVersion;
    rangeTemp = sql.isEmpty() ? tempVersion : stepNumber(rangeTempStmt);
    return true;
}

void DbAdo::Private::keepRangesAfterRollback()
{
    // The rollback took back the triggers the transaction made again (a table altered in it);
    // made again now, outside a transaction, they stay: a command that is refused and tried
    // again does not make them each time.
    if (!isServer() && handle && rangeMainStmt && sqlite3_get_autocommit(handle))
        keepRanges();
}

void DbAdo::Private::dropRanges(const QByteArray &alter)
{
    if (isServer() || !handle || rangeTriggers.isEmpty())
        return;
    // The table's own triggers, or all of ours when its name is not read.
    static const QRegularExpression named(QStringLiteral(
        "\\A\\s*ALTER\\s+TABLE\\s+(?:(?:\\w+|\"[^\"]*\")\\s*\\.\\s*)?(?:(\\w+)|\"((?:[^\"]|\"\")*)\"|\\[([^\\]]*)\\]|`([^`]*)`)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(QString::fromUtf8(alter));
    QString table;
    for (int i = 1; m.hasMatch() && i <= 4 && table.isEmpty(); ++i)
        table = m.captured(i);
    table.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    QString sql;
    for (auto it = rangeTriggers.cbegin(); it != rangeTriggers.cend(); ++it)
        if (table.isEmpty() || it.key().mid(kInsertPrefix.size()).compare(table, Qt::CaseInsensitive) == 0)
            sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1; ").arg(SqlIdent(it.key()));
    if (!sql.isEmpty())
        sqliteExec(handle, sql.toUtf8().constData());
    rangeMain = rangeTemp = -1;
}

void DbAdo::Private::forgetRanges()
{
    serverJudgedTables.clear();
    if (handle && rangeMainStmt)
        sqlite3_rollback_hook(handle, nullptr, nullptr);
    sqlite3_finalize(rangeMainStmt);
    sqlite3_finalize(rangeTempStmt);
    rangeMainStmt = rangeTempStmt = nullptr;
    rangeTriggers.clear();
    rangeTables.clear();
    rangeMain = rangeTemp = -1;
}

bool DbAdo::RangeRefusal(const QString &table, QString *refusal, std::pair<qint64, qint64> rows)
{
    refusal->clear();
    d->startCall();
    if (!d->open) {
        d->lastError = kNotOpen;
        return false;
    }
    if (d->isServer())
        return true;
    QHash<QString, RangeTable> tables;
    if (!readRanges(d->handle, table, &tables)) {
        d->engineFailure(sqliteError(d->handle), sqliteCode(d->handle));
        return false;
    }
    if (tables.isEmpty() || tables.cbegin()->columns.isEmpty())
        return true;
    const RangeTable t = *tables.cbegin();
    const QString real = t.name;
    if (!registerFunctions(d->handle)) {
        d->engineFailure(sqliteError(d->handle), sqliteCode(d->handle));
        return false;
    }
    QStringList columns, tests;
    // The tests the engine makes itself stand for each column; the texts and dates, which only
    // a function of ours can judge, go to one call for the row (spadesk_values_refused).
    QByteArray kinds;
    QStringList judged;
    const auto judgeRow = [&] {
        if (!kinds.isEmpty())
            tests << QStringLiteral("%1('%2', %3)").arg(QLatin1String(kRowTestFunction), QString::fromLatin1(kinds),
                                                        judged.join(QStringLiteral(", ")));
        kinds.clear();
        judged.clear();
    };
    for (const RangeColumn &c : t.columns) {
        const QString name = SqlIdent(c.name);
        columns << name;
        if (c.judged == StoredKind::Text) {
            // A blob in a text column sorts past every text; a text's bytes are read, each
            // of them (the restore reads every one), whoever stored it.
            tests << QStringLiteral("(%1 >= x'' AND %2(%1, %3))").arg(name, QLatin1String(kJudgeFunction)).arg(int(c.judged));
            kinds += 't';
        } else if (c.judged == StoredKind::Date) {
            kinds += 'd';
        } else {
            tests << refusedTest(name, c);
            continue;
        }
        judged << name;
        if (kinds.size() == kRowTestValues)
            judgeRow();
    }
    judgeRow();
    QString within;
    if (rows.first >= 0)
        within += QStringLiteral(" AND rowid >= %1").arg(rows.first);
    if (rows.second >= 0)
        within += QStringLiteral(" AND rowid < %1").arg(rows.second);
    const QByteArray sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4)%5 LIMIT 1")
                               .arg(t.key.isEmpty() ? QStringLiteral("NULL") : SqlIdent(t.key), columns.join(QStringLiteral(", ")),
                                    SqlIdent(real), tests.join(QStringLiteral(" OR ")), within)
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    ++d->statements;
    int rc = sqlite3_prepare_v2(d->handle, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // The first column whose value is wrong (the test found one).
        qsizetype at = 0;
        QString text;
        for (qsizetype i = 0; i < t.columns.size(); ++i) {
            sqlite3_value *v = sqlite3_column_value(st, int(i) + 1);
            if (t.columns.at(i).judged == StoredKind::Text && !(text = storedTextRefusal(v)).isEmpty()) {
                at = i;
                break;
            }
            if (!columnRefusal(t.columns.at(i), argValue(v)).isEmpty()) {
                at = i;
                break;
            }
        }
        const RangeColumn &c = t.columns.at(at);
        const QVariant key = argValue(sqlite3_column_value(st, 0));
        const QVariant value = argValue(sqlite3_column_value(st, int(at) + 1));
        *refusal = !text.isEmpty() ? DbFieldPlace(real, t.key, key, c.name) + QStringLiteral("：") + text
                   : c.Judged()    ? judgedPlace(real, t.key, key, c, value)
                                   : DbRangePlace(real, t.key, key, c.name, value, c.lo, c.hi);
        rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE)
        d->engineFailure(sqliteError(d->handle), sqliteCode(d->handle));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool DbAdo::Private::bulkRanges(const QString &table, const QStringList &columns, const QList<QVariantList> &rows, QString *refusal)
{
    refusal->clear();
    if (isServer() || !handle || rangeMain < 0)
        return false;
    const auto t = rangeTables.constFind(table.toLower());
    if (t == rangeTables.cend())
        return false;
    // The values are checked in any case: a text the engine makes a number ('1e3') is seen
    // here only. A row number the engine gives (none named) is only seen by the trigger, and
    // what the file's own triggers write too.
    const bool whole = !rangeOwnTriggers && !(t->rowNumber && !columns.contains(t->key, Qt::CaseInsensitive));
    struct Check
    {
        qsizetype at;
        const RangeColumn *column;
    };
    const auto indexOf = [&](const QString &name) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    };
    QVarLengthArray<Check, 32> checks;
    for (const RangeColumn &c : t->columns)
        if (const qsizetype at = indexOf(c.name); at >= 0)
            checks.append({at, &c});
    const qsizetype keyAt = t->key.isEmpty() ? -1 : indexOf(t->key);
    for (const QVariantList &row : rows)
        for (const Check &c : checks) {
            const QVariant &v = row.at(c.at);
            if (!columnRefusal(*c.column, v).isEmpty()) {
                const QString keyName = keyAt >= 0 ? t->key : QString();
                const QVariant key = keyAt >= 0 ? row.at(keyAt) : QVariant();
                *refusal = c.column->Judged() ? judgedPlace(t->name, keyName, key, *c.column, v) + QStringLiteral("，本次操作没有保存！")
                                          : DbRangeRefusal(t->name, keyName, key, c.column->name, v, c.column->lo, c.column->hi);
                return true;
            }
        }
    return whole;
}

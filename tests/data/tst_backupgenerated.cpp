// Generated values in every column of every table of the set, written past the program's
// checks as an earlier release or another program could write them: a backup either refuses
// the set, naming the table and column of a value written, or is made, and its restore gives
// back every row of every table exactly as the set held it; tables and columns of the owner's
// own, of random types, come back from a restore the same. SPADESK_CASES sets the rounds (a
// row in every table each), SPADESK_SEED replays one.

#include "BackupCheck.h"
#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "PlainFile.h"
#include "RunState.h"
#include "SeededCases.h"
#include "ServerValueGuard.h"
#include "DbErrors.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QtTest>

#include <cmath>
#include <functional>
#include <optional>
#include <limits>

namespace tst_backupgenerated
{
using namespace BackupTest;

namespace
{
// A coarser set than BackupCheck::Kind, holding just the distinctions the generators need. kindOf
// maps a declared type to it once, tablesOf stores it in each Column, and draw, computed and
// tameWhole choose their values by it. Other stands for a column BackupCheck judges to be of any
// type; draw gives such a column texts.
enum class Kind { Int16, Int32, Int64, Real, Text, Date, Blob, Other };

// What the generators have to know of one column: kind selects the values, notNull keeps draw from
// giving NULL, and maxLength cuts texts. The name is kept as the engine reports it, because the
// statements built from it put it in double quotes, where the server tells upper from lower case.
struct Column {
    QString name;
    Kind kind = Kind::Other;
    bool notNull = false;
    int maxLength = 0; // a server text's limit, 0 for none
};
struct Table {
    QString name;
    QList<Column> columns;
};

// The kind of a column by its declared type, as a backup judges it.
Kind kindOf(const QString &declared, bool server)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when BackupCheck gains a kind. Bool shares Int16 and so draws whole numbers, and Decimal
    // shares Real, so both are given doubles.
    switch (BackupCheck::KindOfColumn(declared, server)) {
    case BackupCheck::Kind::Int16:
    case BackupCheck::Kind::Bool: return Kind::Int16;
    case BackupCheck::Kind::Int32: return Kind::Int32;
    case BackupCheck::Kind::Int64: return Kind::Int64;
    case BackupCheck::Kind::Number:
    case BackupCheck::Kind::Decimal: return Kind::Real;
    case BackupCheck::Kind::Date: return Kind::Date;
    case BackupCheck::Kind::Blob: return Kind::Blob;
    case BackupCheck::Kind::Text: return Kind::Text;
    case BackupCheck::Kind::Any: return Kind::Other;
    }
    // Reached only for a value that is no enumerator; it gives the function a result on every
    // path.
    return Kind::Other;
}

// The tables of the set with their columns, as the engine declares them.
QList<Table> tablesOf(DbAdo &db)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    QList<Table> tables;
    QSqlQuery q(db.Database());
    if (server) {
        // The join with information_schema.tables leaves views out, as only base tables can take
        // the generated rows. A type without a length limit has a null maximum length, which
        // coalesce turns into the 0 that Column reads as no limit. The order by table and then by
        // position is needed by the loop below, which expects all columns of a table in one run.
        q.exec(QStringLiteral(
            "SELECT c.table_name, c.column_name, c.data_type, c.is_nullable = 'NO', coalesce(c.character_maximum_length, 0) "
            "FROM information_schema.columns c JOIN information_schema.tables t ON t.table_schema = c.table_schema "
            "AND t.table_name = c.table_name WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' "
            "AND lower(c.table_name) <> 'dbado_pwd' ORDER BY c.table_name, c.ordinal_position"));
        while (q.next()) {
            // A change of name starts the next Table. With the rows sorted by table, comparing
            // with the last entry is enough; unsorted rows would split one table into several
            // entries.
            if (tables.isEmpty() || tables.last().name != q.value(0).toString())
                tables.append({q.value(0).toString(), {}});
            tables.last().columns.append({q.value(1).toString(), kindOf(q.value(2).toString(), true), q.value(3).toBool(),
                                          q.value(4).toInt()});
        }
        return tables;
    }
    // The engine's own tables, such as sqlite_sequence, have names that start with sqlite and are
    // passed over. LIKE ignores the case of ASCII letters, so a table named SQLite_x would be
    // passed over too.
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                          "AND lower(name) <> 'dbado_pwd' ORDER BY name"));
    while (q.next())
        tables.append({q.value(0).toString(), {}});
    // The columns come from a second query for each table. In a row of table_info, field 1 is the
    // name, 2 the declared type and 3 the not-null flag. The length stays 0, since SQLite does not
    // enforce a declared length such as VARCHAR(10).
    for (Table &t : tables) {
        QSqlQuery info(db.Database());
        info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.name));
        while (info.next())
            t.columns.append({info.value(1).toString(), kindOf(info.value(2).toString(), false), info.value(3).toBool(), 0});
    }
    return tables;
}

// Makes an SQL literal by doubling each single quote, so it's becomes 'it''s'. Backslashes stay as
// they are: neither engine treats them as escapes in a plain literal, given the server's
// standard_conforming_strings setting is on. The text is copied first because replace changes it
// in place.
QString sqlText(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Texts every engine holds: empty, escapes a backup's text must undo, a byte-order mark,
// characters past the first plane, a long one.
QString tameText(SeededCases &g, int maxLength)
{
    static const QStringList texts{QString(), QStringLiteral("\\N"), QStringLiteral("\\x41"), QStringLiteral("tab\there"),
                                   QStringLiteral("line\nfeed\r\nend\r"), QStringLiteral("back\\slash\\"),
                                   QString(QChar(0xFEFF)) + QStringLiteral("bom"), QStringLiteral("中文 ☃ ") + QString::fromUcs4(U"\U0001F600"),
                                   QStringLiteral("\x01\x1f\x7f"), QStringLiteral(" trailing "), QStringLiteral("'quote\"")};
    // One text in fifty or so is a run of 1000 to 20000 copies of one character, well past the
    // length of the listed ones.
    QString t = g.Chance(0.02) ? QString(g.Int(1000, 20000), QChar(u'长')) : g.Pick(texts);
    // The number appended to some of the texts makes repeats rarer, which helps a row past a
    // unique constraint.
    if (g.Chance(0.3))
        t += QString::number(g.Int64(0, std::numeric_limits<qint64>::max()));
    // left counts UTF-16 units while the server counts characters. A character takes one or two
    // units, so the cut text never has more characters than the column allows.
    return maxLength > 0 ? t.left(maxLength) : t;
}

QString realText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("'NaN'");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("'Infinity'") : QStringLiteral("'-Infinity'");
    // Seventeen significant digits are enough to tell any two doubles apart: 0.1 is written as
    // 0.10000000000000001 and parses back to the same double. With fewer digits a mismatch after a
    // restore could come from this literal rather than from the backup.
    return QString::number(v, 'g', 17);
}

// Gives finite values only; infinities and NaN come from the hostile branch of draw. Half the
// draws are edges of the double format, among them both zeros, the smallest denormal and the
// largest finite value of either sign.
double tameReal(SeededCases &g)
{
    static const QList<double> edges{0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                                     -1.7976931348623157e308, 0.1, 1.0 / 3, 123456789012345678.0, 9007199254740993.0, -2.5};
    return g.Chance(0.5) ? g.Pick(edges) : g.Real(-1e12, 1e12);
}

// Gives a whole number that fits the column's own width, so an insert is not refused for its
// range. Any kind other than Int16 and Int32 gets the 64-bit limits.
qint64 tameWhole(SeededCases &g, Kind kind)
{
    const qint64 lo = kind == Kind::Int16 ? std::numeric_limits<qint16>::min()
                      : kind == Kind::Int32 ? std::numeric_limits<qint32>::min()
                                            : std::numeric_limits<qint64>::min();
    const qint64 hi = kind == Kind::Int16 ? std::numeric_limits<qint16>::max()
                      : kind == Kind::Int32 ? std::numeric_limits<qint32>::max()
                                            : std::numeric_limits<qint64>::max();
    // Of the five outcomes, 0 and 1 give the two limits, 2 gives -1, 0 or 1, and both 3 and 4 fall
    // to the default, which takes anything in the range. An Int16 column thus often gets -32768 or
    // 32767.
    switch (g.Int(0, 4)) {
    case 0: return lo;
    case 1: return hi;
    case 2: return g.Int(-1, 1);
    default: return g.Int64(lo, hi);
    }
}

QString tameDate(SeededCases &g)
{
    static const QStringList dates{QStringLiteral("0001-01-01 00:00:00"), QStringLiteral("9999-12-31 23:59:59"),
                                   QStringLiteral("2024-02-29 00:00:00"), QStringLiteral("1899-12-30 00:00:00"),
                                   QStringLiteral("1970-01-01 00:00:00"), QStringLiteral("2026-12-25 23:59:59")};
    if (g.Chance(0.5))
        return g.Pick(dates);
    // Days stop at 28 so that each drawn year and month makes a valid date. An invalid QDate would
    // give an empty string here instead of a date.
    return QDateTime(QDate(g.Int(1, 9999), g.Int(1, 12), g.Int(1, 28)), QTime(g.Int(0, 23), g.Int(0, 59), g.Int(0, 59)))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Writes bytes as a literal of the engine: the bytes ff 41 become '\xff41'::bytea on the server
// and X'ff41' in a local file. Hex lets zero bytes and quotes through without any escaping.
QString blobLiteral(const QByteArray &bytes, bool server)
{
    return server ? QStringLiteral("'\\x%1'::bytea").arg(QString::fromLatin1(bytes.toHex()))
                  : QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

QByteArray someBytes(SeededCases &g)
{
    // One blob in five is empty. The others have 1 to 64 bytes, or up to 100000 when the
    // one-in-ten chance raises the upper bound. The array starts uninitialized, which holds only
    // because the loop below writes every byte before it is read.
    QByteArray b(g.Chance(0.2) ? 0 : g.Int(1, g.Chance(0.1) ? 100000 : 64), Qt::Uninitialized);
    for (char &c : b)
        c = char(g.Int(0, 255));
    return b;
}

// A value of the column's own kind (the edges of what it keeps) or, now and then, one a
// column of that engine holds though no writer of the program's would give it (an infinity,
// an era, a text in a number column of a local file, bytes that are no UTF-8 ...), as SQL.
QString draw(SeededCases &g, const Column &c, bool server, double hostileRate)
{
    // Drawn before the null test, so a nullable column may still get NULL when this came out true.
    // The share of hostile values is therefore a little below hostileRate for such columns.
    bool hostile = g.Chance(hostileRate);
    if (!c.notNull && g.Chance(0.08))
        return QStringLiteral("NULL");
    if (hostile) {
        if (server) {
            switch (c.kind) {
            case Kind::Real: return g.Pick(QStringList{QStringLiteral("'NaN'"), QStringLiteral("'Infinity'"), QStringLiteral("'-Infinity'")});
            case Kind::Date:
                return g.Pick(QStringList{QStringLiteral("'infinity'"), QStringLiteral("'-infinity'"),
                                          QStringLiteral("'0044-03-15 12:00:00 BC'"), QStringLiteral("'4713-01-01 00:00:00 BC'"),
                                          QStringLiteral("'10026-12-25 00:00:00'"), QStringLiteral("'1990-05-01 10:00:00.5'")});
            // Leaves the inner switch and goes on to the ordinary values below, so on the server a
            // hostile draw for, say, a text column ends as a tame text.
            default: hostile = false; break; // the server's types keep nothing else
            }
        } else {
            // The same list serves columns of all kinds, because an ordinary SQLite column keeps a
            // value of another storage class when its affinity cannot convert it: 'abc' in an
            // INTEGER column stays text. 9e999 is past the range of a double and is read as
            // infinity, and 2147483648 is one more than a 32-bit column of the server holds.
            const QStringList any{QStringLiteral("CAST(X'ff41' AS TEXT)"), QStringLiteral("CAST(X'610062' AS TEXT)"),
                                  QStringLiteral("X'ff41'"), QStringLiteral("'abc'"), QStringLiteral("''"),
                                  QStringLiteral("9e999"), QStringLiteral("-9e999"), QStringLiteral("9223372036854775807"),
                                  QStringLiteral("2147483648"), QStringLiteral("1.5"), QStringLiteral("45000"),
                                  QStringLiteral("'2026-02-30 00:00:00'"), QStringLiteral("'1990-05-01 10:00:00.500'"),
                                  QStringLiteral("'10026-12-25 00:00:00'"), QStringLiteral("'\\x41'"),
                                  QStringLiteral("'2025/3/4'"), QStringLiteral("'2025-03-04T05:06:07'"),
                                  QStringLiteral("' 2025-03-04 05:06:07 '"), QStringLiteral("'05:06:07'")};
            return g.Pick(any);
        }
    }
    switch (c.kind) {
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: return QString::number(tameWhole(g, c.kind));
    case Kind::Real: return realText(tameReal(g));
    case Kind::Date: return sqlText(tameDate(g));
    case Kind::Blob: return blobLiteral(someBytes(g), server);
    case Kind::Text:
    // A column of kind Other gets texts as well, and with a maxLength of 0 they are not cut.
    case Kind::Other: return sqlText(tameText(g, c.maxLength));
    }
    return QStringLiteral("NULL");
}

// Every row of every table, each value exactly (its storage class and bytes on a local
// file, the server's own text on the server), sorted: what a restore must give back.
QStringList everyRow(DbAdo &db, const QList<Table> &tables)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    QStringList all;
    for (const Table &t : tables) {
        QStringList rows;
        QSqlQuery q(db.Database());
        q.setForwardOnly(true);
        if (server) {
            // The whole row is cast to one text, so the server itself writes each value. That text
            // depends on session settings such as DateStyle, TimeZone and extra_float_digits, so
            // two lists can be compared only if they were read under the same settings.
            if (!q.exec(QStringLiteral("SELECT x::text FROM \"%1\" x").arg(t.name)))
                return {QStringLiteral("failed: ") + q.lastError().text()};
            while (q.next())
                rows << t.name + QLatin1Char(':') + q.value(0).toString();
        } else {
            QStringList select;
            // Each column is selected as three fields: its storage class, the hex of a text or
            // blob, and the value of a number. Hex shows the stored bytes themselves, so a text
            // with a zero byte or invalid UTF-8 is compared exactly instead of as the driver would
            // decode it.
            for (const Column &c : t.columns)
                select << QStringLiteral("typeof(\"%1\"), CASE WHEN typeof(\"%1\") IN ('text', 'blob') THEN hex(\"%1\") END, "
                                         "CASE WHEN typeof(\"%1\") IN ('integer', 'real') THEN \"%1\" END")
                              .arg(c.name);
            if (!q.exec(QStringLiteral("SELECT %1 FROM \"%2\"").arg(select.join(QStringLiteral(", ")), t.name)))
                return {QStringLiteral("failed: ") + q.lastError().text()};
            while (q.next()) {
                QString row = t.name + QLatin1Char(':');
                // Steps by three to match the three fields selected for each column; a change to
                // that select list has to change this step and the offsets below.
                for (int i = 0; i < q.record().count(); i += 3) {
                    const QVariant n = q.value(i + 2);
                    // The text ab gives text=6162|, the integer 7 gives integer=7|, a null gives
                    // null=| and an empty text gives text=|, so the last two stay distinct.
                    // Doubles are written with 17 digits so that neighbouring values don't look
                    // alike.
                    row += q.value(i).toString() + QLatin1Char('=') +
                           (n.typeId() == QMetaType::Double ? QString::number(n.toDouble(), 'g', 17) : n.toString()) +
                           q.value(i + 1).toString() + QLatin1Char('|');
                }
                rows << row;
            }
        }
        // The queries have no ORDER BY and a restore may store rows in another order, so each
        // table's rows are sorted before they are compared. Duplicates remain, so a row lost or
        // doubled still shows in the size of the list.
        rows.sort();
        all << rows;
    }
    return all;
}
// Finds the ID column whatever its case and returns its name as the engine spells it, or an empty
// string when the table has none. computedValuesAreKeptOrRefusedByName calls it only for tables it
// has already found to have one.
QString keyName(const Table &t)
{
    for (const Column &c : t.columns)
        if (c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            return c.name;
    return QString();
}

// True when the message holds the name of at least one column of the table in 【】. It doesn't tell
// which value was at fault, so it suits rows where several columns were drawn at once.
bool namesColumnOf(const QString &text, const Table &t)
{
    for (const Column &c : t.columns)
        if (text.contains(QStringLiteral("【%1】").arg(c.name), Qt::CaseInsensitive))
            return true;
    return false;
}

// A text of a number as a person or another program writes one: the engine's own words for
// an infinity and NaN, digits past a double's range, and characters that are no number.
QString numberText(SeededCases &g)
{
    switch (g.Int(0, 3)) {
    case 0:
        return g.Pick(QStringList{QStringLiteral("inf"), QStringLiteral("-inf"), QStringLiteral(" +Infinity "), QStringLiteral("-Infinity"),
                                  QStringLiteral("NaN"), QStringLiteral("nan"), QStringLiteral("1e308"), QStringLiteral("1e309"),
                                  QStringLiteral("-0"), QStringLiteral("4.9e-324"), QStringLiteral("1e-400"), QStringLiteral("0x10")});
    case 1: return QString::number(g.Real(-1e6, 1e6), 'g', g.Int(1, 17));
    // Joins a whole part, a fraction and an exponent, such as -9.5e309. Exponents to 330 either
    // way pass the limits of a double, so some of these texts overflow to infinity and some
    // underflow to zero.
    case 2: return QStringLiteral("%1.%2e%3").arg(g.Int(-9, 9)).arg(g.Int(0, 99999)).arg(g.Int(-330, 330));
    default: {
        QString t;
        // Strings one to six characters together from a set of twenty, indexed 0 to 19; a change
        // to the set must change that bound. Most results are no number, but a few spell one, such
        // as 1e5 or inf.
        for (int i = g.Int(1, 6); i > 0; --i)
            t += QLatin1Char("0123456789.eE+- infa"[g.Int(0, 19)]);
        return t;
    }
    }
}

// A text of a date and time in the forms the engines read: years past 9999 and before the
// first, fractions, zones, eras, the engine's own words.
QString dateText(SeededCases &g)
{
    if (g.Chance(0.15))
        return g.Pick(QStringList{QStringLiteral("infinity"), QStringLiteral("-infinity"), QStringLiteral("epoch"),
                                  QStringLiteral("2026-12-25T10:00:00"), QStringLiteral("12/25/2026"), QStringLiteral("25.12.2026")});
    // The list favours the years on either side of 9999, where a year grows from four digits to
    // five. 4713 is there for the era suffix below, being the year BC in which the server's range
    // of dates begins.
    const int year = g.Pick(QList<int>{1, 9999, 10000, 4713, g.Int(1, 12000)});
    // The year is padded to at least four digits and never cut: 7 becomes 0007 and 10000 keeps its
    // five digits. Days stop at 28 so that the date exists in every month.
    QString t = QStringLiteral("%1-%2-%3 %4:%5:%6")
                    .arg(year, 4, 10, QLatin1Char('0'))
                    .arg(g.Int(1, 12), 2, 10, QLatin1Char('0'))
                    .arg(g.Int(1, 28), 2, 10, QLatin1Char('0'))
                    .arg(g.Int(0, 23), 2, 10, QLatin1Char('0'))
                    .arg(g.Int(0, 59), 2, 10, QLatin1Char('0'))
                    .arg(g.Int(0, 59), 2, 10, QLatin1Char('0'));
    if (g.Chance(0.2))
        t += g.Pick(QStringList{QStringLiteral(".5"), QStringLiteral(".999999"), QStringLiteral("+08"), QStringLiteral(" BC")});
    return t;
}

// A value the engine computes or parses itself from a statement, for a column of kind, as SQL.
QString computed(SeededCases &g, Kind kind, bool server)
{
    // Besides ordinary characters the list has a zero, both ends of the surrogate range, a
    // byte-order mark and the highest code point. The server's chr refuses zero and the
    // surrogates, so some statements built with this fail in the engine and store nothing.
    const int code = g.Pick(QList<int>{0, 1, 0xD800, 0xDFFF, 0xFEFF, 0x1F600, 0x10FFFF, g.Int(1, 0xFFFF)});
    QByteArray bytes;
    // Up to five random bytes, often not valid UTF-8, which the expressions below turn into a text
    // or a number inside the engine. With none drawn, the hex is empty and the literal is an empty
    // blob.
    for (int i = g.Int(0, 5); i > 0; --i)
        bytes += char(g.Int(0, 255));
    const QString hex = QString::fromLatin1(bytes.toHex());
    if (server) {
        switch (kind) {
        case Kind::Real: {
            const QString text = sqlText(numberText(g));
            // Each of the four patterns has a %1, so the one arg after Pick fills whichever was
            // taken.
            return g.Pick(QStringList{QStringLiteral("CAST(%1 AS double precision)"), QStringLiteral("%1::numeric"),
                                      QStringLiteral("CAST(%1 AS real)"), QStringLiteral("(SELECT max(x) FROM (VALUES (%1::float8), (0)) v(x))")})
                .arg(text);
        }
        case Kind::Date: {
            // In Unix seconds these are the last second of the year 9999 in UTC and the one after
            // it, then the first second of the year 1 and the one before it. The offset added
            // below reaches about 28 hours either way, more than any time zone shifts a time, so
            // results fall on both sides of each limit.
            const qint64 edge = g.Pick(QList<qint64>{253402300799LL, 253402300800LL, -62135596800LL, -62135596801LL});
            // All alternatives are built before Pick takes one, so each draws its numbers even
            // when it isn't used. The elements of a braced list are evaluated from left to right,
            // which keeps the sequence of draws the same when a seed is replayed.
            return g.Pick(QStringList{QStringLiteral("CAST(%1 AS timestamp)").arg(sqlText(dateText(g))),
                                      QStringLiteral("%1::timestamptz").arg(sqlText(dateText(g))),
                                      QStringLiteral("to_timestamp(%1)").arg(edge + g.Int(-100000, 100000)),
                                      QStringLiteral("make_timestamp(%1, %2, 28, 23, 59, %3)").arg(g.Int(9998, 10001)).arg(g.Int(1, 12)).arg(g.Real(0, 59.999))});
        }
        default:
            // The sample string has four characters, one of them outside the first plane, which
            // takes two UTF-16 units. Starts from -1 to 5 and lengths from 0 to 4 reach before its
            // beginning and past its end. convert_from raises an error when the bytes are not
            // valid UTF-8, and then nothing is stored.
            return g.Pick(QStringList{QStringLiteral("'A' || chr(%1) || 'B'").arg(code), QStringLiteral("replace('会员😀', '员', chr(%1))").arg(code),
                                      QStringLiteral("substr('会员😀x', %1, %2)").arg(g.Int(-1, 5)).arg(g.Int(0, 4)),
                                      QStringLiteral("convert_from('\\x%1'::bytea, 'UTF8')").arg(hex)});
        }
    }
    switch (kind) {
    case Kind::Real:
        // 9e999 is read as infinity, so a factor of -1 or 1 gives an infinity of either sign. A
        // factor of 0 gives NaN, which SQLite turns into NULL, so that statement stores a null.
        return g.Pick(QStringList{QStringLiteral("CAST(%1 AS REAL)").arg(sqlText(numberText(g))), sqlText(numberText(g)),
                                  QStringLiteral("9e999 * %1").arg(g.Int(-1, 1)), QStringLiteral("CAST(x'%1' AS REAL)").arg(hex)});
    case Kind::Date:
        // char(65279) is U+FEFF, the byte-order mark, put before the date. The seconds given to
        // datetime run from 100 before the year 1 to a little over a day past the end of 9999;
        // SQLite's date functions give NULL past that last year.
        return g.Pick(QStringList{QStringLiteral("char(65279) || %1").arg(sqlText(dateText(g))), sqlText(dateText(g)),
                                  QStringLiteral("datetime(%1, 'unixepoch')").arg(g.Int64(-62135596900LL, 253402400000LL)),
                                  QStringLiteral("replace(%1, '-', '/')").arg(sqlText(dateText(g))),
                                  QStringLiteral("%1 || char(%2)").arg(sqlText(dateText(g))).arg(code)});
    default:
        // SQLite doesn't check the bytes when it casts a blob to TEXT, so these can be stored as
        // text that is not valid UTF-8. The last form then adds a character to such bytes.
        return g.Pick(QStringList{QStringLiteral("'A' || char(%1) || 'B'").arg(code), QStringLiteral("CAST(x'%1' AS TEXT)").arg(hex),
                                  QStringLiteral("replace('会员😀', '员', char(%1))").arg(code),
                                  QStringLiteral("substr('会员😀x', %1, %2)").arg(g.Int(-1, 5)).arg(g.Int(0, 4)),
                                  QStringLiteral("CAST(x'%1' AS TEXT) || char(%2)").arg(hex).arg(code)});
    }
}


// A type an owner may give a column, and a value of it drawn as a literal of the engine.
struct OwnerType {
    QString type;
    // Returns finished SQL, with its quotes where the type needs them, ready to go into a VALUES
    // list. It is called anew for every row, so one column gets different values.
    std::function<QString(SeededCases &)> value;
};
// The same quoting as sqlText: the quote among drawnText's pieces would otherwise end the literal
// early.
QString quotedText(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
// Joins zero to six pieces, so the text may be empty. Neighbouring pieces can form sequences that
// neither holds alone: a backslash followed by \N gives two backslashes and an N, which a backup's
// text must not take for a null.
QString drawnText(SeededCases &c)
{
    static const QStringList pieces{QStringLiteral("a"), QStringLiteral("中文"), QStringLiteral("\t"), QStringLiteral("\\"),
                                    QStringLiteral("\n"), QStringLiteral("\\N"), QStringLiteral(" "), QStringLiteral("'"),
                                    QStringLiteral("\\x41"), QStringLiteral("😀")};
    QString t;
    for (int i = c.Int(0, 6); i > 0; --i)
        t += c.Pick(pieces);
    return t;
}
// Pairs each type with a generator whose literals the type accepts, so a refused insert in the
// test means a real failure. The lambdas capture nothing and stay valid after the return. The
// untyped entry of the local list has an empty type name, as SQLite lets a column be declared
// without one.
QList<OwnerType> ownerTypes(bool server)
{
    // Two thousand million either way stays inside a 32-bit integer, whose limit is 2147483647, so
    // the same generator suits INTEGER of a local file and integer of the server.
    const auto whole = [](SeededCases &c) { return QString::number(c.Int(-2000000000, 2000000000)); };
    const auto text = [](SeededCases &c) { return quotedText(drawnText(c)); };
    if (!server)
        return {{QStringLiteral("INTEGER"), whole},
                {QStringLiteral("REAL"), [](SeededCases &c) { return QString::number(c.Int(-99999, 99999) / 64.0, 'g', 17); }},
                {QStringLiteral("TEXT"), text},
                {QStringLiteral("VARCHAR(10)"), text},
                {QStringLiteral("NUMERIC"), [](SeededCases &c) {
                     // NUMERIC affinity turns a text that reads as a number into one, so '12.50'
                     // is stored as 12.5, while 'not a number' stays text in the same column.
                     return c.Pick(QStringList{QStringLiteral("1e-30"), QStringLiteral("'12.50'"), QStringLiteral("7"),
                                               QStringLiteral("'not a number'"), QStringLiteral("-0.25")});
                 }},
                {QStringLiteral("DATE"), [](SeededCases &c) { return QStringLiteral("'20%1-0%2-1%3'").arg(c.Int(10, 99)).arg(c.Int(1, 9)).arg(c.Int(0, 9)); }},
                {QStringLiteral("BLOB"), [](SeededCases &c) { return QStringLiteral("X'%1'").arg(QString::number(c.Int(0, 0xffffff), 16).rightJustified(6, QLatin1Char('0'))); }},
                // A text of \x and hex digits alone in a column of no type reads back as the blob it
                // spells (the README names it): the drawn text ends in a letter no hex has.
                {QString(), [](SeededCases &c) {
                     return c.Int(0, 1) ? QStringLiteral("X'00ff'") : quotedText(drawnText(c) + QStringLiteral("z"));
                 }}};
    // Many patterns below hold fixed leading digits and draw only the last ones, which keeps
    // fields two digits wide and within range. For timestamptz, the draws 37, 4 and 9 give
    // 2037-04-19, and the days run from 10 to 19. The factor in bigint takes values to about
    // 9.2e15, beyond 32 bits and well within 64.
    return {{QStringLiteral("integer"), whole},
            {QStringLiteral("bigint"), [](SeededCases &c) { return QString::number(qint64(c.Int(-2000000000, 2000000000)) * 4611686); }},
            {QStringLiteral("numeric"), [](SeededCases &c) {
                 // A numeric without a declared scale keeps the digits as written, so the zeros at
                 // the end of .000100 are part of the value and must come back too.
                 return c.Pick(QStringList{QStringLiteral("1e-30"), QStringLiteral("'NaN'"), QStringLiteral("123456789012345678901234567890.000100"),
                                           QStringLiteral("-0.5"), QString::number(c.Int(-999, 999)) + QStringLiteral(".") + QString::number(c.Int(0, 99999))});
             }},
            {QStringLiteral("numeric(12,4)"), [](SeededCases &c) { return QStringLiteral("%1.%2").arg(c.Int(-99999, 99999)).arg(c.Int(0, 9999)); }},
            {QStringLiteral("real"), [](SeededCases &c) {
                 // '-0' is quoted so that the type's own input reads it and keeps the sign; a bare
                 // -0 would be the integer 0 negated, which has none. Nine significant digits are
                 // enough to identify any value of a four-byte real.
                 return c.Pick(QStringList{QStringLiteral("'NaN'"), QStringLiteral("'-Infinity'"), QStringLiteral("'-0'"),
                                           QString::number(c.Int(-99999, 99999) / 7.0, 'g', 9)});
             }},
            {QStringLiteral("double precision"), [](SeededCases &c) { return QString::number(c.Int(-99999, 99999) / 3.0, 'g', 17); }},
            {QStringLiteral("timestamptz"), [](SeededCases &c) {
                 return c.Int(0, 5) == 0 ? QStringLiteral("'infinity'")
                                         : QStringLiteral("'20%1-0%2-1%3 0%4:1%5:2%6.%7%8'")
                                               .arg(c.Int(10, 99)).arg(c.Int(1, 9)).arg(c.Int(0, 9)).arg(c.Int(0, 9)).arg(c.Int(0, 9))
                                               .arg(c.Int(0, 9)).arg(c.Int(0, 999999))
                                               .arg(c.Pick(QStringList{QStringLiteral("+00"), QStringLiteral("+08"), QStringLiteral("-05:30")}));
             }},
            {QStringLiteral("timestamp(3)"), [](SeededCases &c) {
                 // The fraction has at most three digits, as many as timestamp(3) keeps, so the
                 // server doesn't round it. Months run from 10 to 12 and days from 01 to 09.
                 return QStringLiteral("'19%1-1%2-0%3 1%4:00:00.%5'").arg(c.Int(10, 99)).arg(c.Int(0, 2)).arg(c.Int(1, 9)).arg(c.Int(0, 9)).arg(c.Int(0, 999));
             }},
            {QStringLiteral("date"), [](SeededCases &c) { return QStringLiteral("'00%1-01-01 BC'").arg(c.Int(10, 99)); }},
            {QStringLiteral("time"), [](SeededCases &c) { return QStringLiteral("'1%1:3%2:00.%3'").arg(c.Int(0, 9)).arg(c.Int(0, 9)).arg(c.Int(0, 999999)); }},
            {QStringLiteral("interval"), [](SeededCases &c) { return QStringLiteral("'%1 mons -%2 days %3.5 seconds'").arg(c.Int(-20, 20)).arg(c.Int(0, 40)).arg(c.Int(0, 99)); }},
            {QStringLiteral("boolean"), [](SeededCases &c) { return c.Int(0, 1) ? QStringLiteral("true") : QStringLiteral("false"); }},
            {QStringLiteral("text"), text},
            {QStringLiteral("varchar(20)"), [](SeededCases &c) { return quotedText(drawnText(c).left(20)); }},
            {QStringLiteral("integer[]"), [](SeededCases &c) { return QStringLiteral("'{%1,NULL,%2}'").arg(c.Int(-9, 9)).arg(c.Int(-9, 9)); }},
            {QStringLiteral("text[]"), [](SeededCases &c) { return QStringLiteral("ARRAY[%1, %2]").arg(quotedText(drawnText(c)), quotedText(drawnText(c))); }},
            {QStringLiteral("json"), [](SeededCases &c) { return QStringLiteral("'{\"a\": [%1, 2.50], \"b\" : null}'").arg(c.Int(-9, 9)); }},
            {QStringLiteral("jsonb"), [](SeededCases &c) { return QStringLiteral("'[%1, \"x\"]'").arg(c.Int(-9, 9)); }},
            {QStringLiteral("bytea"), [](SeededCases &c) { return QStringLiteral("'\\x%1'").arg(QString::number(c.Int(0, 0xffff), 16).rightJustified(4, QLatin1Char('0'))); }},
            {QStringLiteral("uuid"), [](SeededCases &c) { return QStringLiteral("'%1-0000-4000-8000-000000000000'").arg(QString::number(c.Int(0, 0x7fffffff), 16).rightJustified(8, QLatin1Char('0'))); }}};
}

// Every row of the owner's tables (and of Sys_Info's added columns) as the engine writes them.
QStringList ownersRows(DbAdo &db, const QStringList &tables)
{
    QStringList out;
    const bool server = db.DbKind() == DbAdo::KindServer;
    for (const QString &t : tables) {
        QString select = QStringLiteral("SELECT x::text FROM \"%1\" x ORDER BY 1").arg(t);
        if (!server) {
            QSqlQuery info(db.Database());
            QStringList parts;
            // quote gives the value as an SQL literal and typeof adds its storage class: the
            // integer 7 becomes 7integer and the text 7 becomes '7'text. A null becomes NULLnull;
            // joined with || without quote, it would make the whole row null and hide the other
            // columns.
            if (info.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t)))
                while (info.next())
                    parts << QStringLiteral("quote(\"%1\") || typeof(\"%1\")").arg(info.value(0).toString());
            // The parts are joined with a bar between columns, and the rows are read in the order
            // of their row numbers, so a row that comes back under another place in that order
            // shows as a difference.
            select = QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(parts.join(QStringLiteral(" || '|' || ")), t);
        }
        QSqlQuery q(db.Database());
        if (!q.exec(select))
            return {QStringLiteral("failed: ") + q.lastError().text()};
        // The table's name goes before its rows, so rows of one table can't be matched with those
        // of the next when their numbers differ.
        out << t;
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}
} // namespace

// Each test runs rounds of seeded draws on a set of its own: it writes values, makes a backup,
// reads the rows, restores and reads them again. The first two restore with BackupFile::Load into
// the connection that is open, while the third closes its connection and restores by account name.
// What one round stores stays in the set, so later backups carry it as well.
class TestBackupGenerated : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again for each of its data rows, so the
    // run on one engine leaves no run state to the next.
    void init() { ResetRunState(); }

    // Qt Test runs this ahead of the test of the same name; the rows it adds carry the kind that
    // the test fetches to open a local or a server set.
    void everyValueIsKeptOrRefusedByName_data() { TestDb::AddKinds(); }
    void everyValueIsKeptOrRefusedByName()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const bool server = kind == TestDb::Server;
        const QList<Table> tables = tablesOf(*gDbAdo);
        std::optional<PlainFile> plain;
        // Only a local set gets this second way into its file. It has to live as long as the
        // queries that raw makes from it, so it is declared here and not inside the loops.
        if (!server)
            plain.emplace(gDbAdo->DataSource());
        // The inserts and the deletes of refused rows go through this: by way of plain for a local
        // file, and on the open connection for the server. Backups and comparisons use gDbAdo on
        // both engines.
        const auto raw = [&] { return QSqlQuery(server ? gDbAdo->Database() : plain->Db()); };
        // tablesOf does not report a failed query, it returns fewer tables. Without this check an
        // empty list would let every loop below pass with nothing tested.
        QVERIFY(tables.size() > 50);
        SeededCases cases(server ? 4 : 6);
        const QString file = db.Path(QStringLiteral("generated.bak"));
        QSet<QString> covered;
        qint64 values = 0, refusals = 0, made = 0, guarded = 0;
        QElapsedTimer clock;
        qint64 writing = 0, backingUp = 0, restoring = 0;
        for (int round = 0; round < cases.Count(); ++round) {
            cases.Begin(round);
            // A row in every table, its values drawn for each column; the few hostile ones
            // spread so that a backup is refused a few times a round.
            QHash<QString, QString> rowKeys; // table (lower case) -> the condition of its row drawn
            int columnsThisRound = 0;
            for (const Table &t : tables)
                columnsThisRound += int(t.columns.size());
            // Aims at about four hostile values a round whatever the size of the set: with 1000
            // columns each has a chance of 0.004. Each refusal below costs another backup and the
            // tries are limited, so a much higher rate would use them up. qMax guards the
            // division.
            const double hostileRate = 4.0 / qMax(1, columnsThisRound);
            clock.start();
            for (const Table &t : tables) {
                // Only the first attempt may draw hostile values. The two after it use tame ones,
                // so a table whose row was refused still has a good chance of getting one. After
                // three failures the table goes without a row in this round.
                for (int attempt = 0; attempt < 3; ++attempt) {
                    QStringList names, literals;
                    // Round 2, attempt 1 gives 1500002001. The step of 1000 keeps rounds apart,
                    // and the numbers stay within a 32-bit ID column.
                    const qint64 id = 1500000000 + qint64(round) * 1000 + attempt;
                    QString key;
                    for (const Column &c : t.columns) {
                        names << QLatin1Char('"') + c.name + QLatin1Char('"');
                        // The ID is set rather than drawn, so that the condition in key finds this
                        // very row again if a backup refuses it.
                        if (c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
                            literals << QString::number(id);
                            key = QStringLiteral("\"%1\" = %2").arg(c.name).arg(id);
                            continue;
                        }
                        literals << draw(cases, c, server, attempt == 0 ? hostileRate : 0.0);
                    }
                    if (key.isEmpty() && !server) { // a table without IDs: its row by its row number
                        names << QStringLiteral("rowid");
                        literals << QString::number(id);
                        key = QStringLiteral("rowid = %1").arg(id);
                    }
                    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                            .arg(t.name, names.join(QStringLiteral(", ")), literals.join(QStringLiteral(", ")));
                    QSqlQuery q = raw();
                    // On the server the insert returns the row's ctid, its physical place, which
                    // serves as the key for a table without an ID. next has to move to the
                    // returned row before value can read it below.
                    const bool stored = server ? q.exec(sql + QStringLiteral(" RETURNING ctid::text")) && q.next() : q.exec(sql);
                    // A ctid holds until its row is updated or the table rewritten. Nothing
                    // updates these rows between here and the delete below, and rowKeys starts
                    // empty each round, so no ctid from before a restore is used.
                    if (stored && key.isEmpty())
                        key = QStringLiteral("ctid = '%1'").arg(q.value(0).toString());
                    // The server's guard refuses what no backup keeps, naming the table and the
                    // column; the row is drawn again.
                    if (!stored && server && q.lastError().nativeErrorCode() == QLatin1String(ServerValueGuard::kRefusedCode)) {
                        const QString words = UserDbMessage(q.lastError());
                        QVERIFY2(words.contains(QStringLiteral("【%1】").arg(t.name), Qt::CaseInsensitive) && namesColumnOf(words, t),
                                 cases.Where(QStringLiteral("refused at the write without its name: ") + words).constData());
                        ++guarded;
                    }
                    if (!stored)
                        continue; // a constraint of the table (a unique code, a length): drawn again
                    cases.Note(t.name);
                    values += t.columns.size();
                    for (const Column &c : t.columns)
                        covered.insert(t.name + QLatin1Char('.') + c.name);
                    // Stored in lower case because the lookup below also lowers the name. Each
                    // table has at most one entry, for the one row it was given this round.
                    rowKeys[t.name.toLower()] = key;
                    break;
                }
            }
            // restart returns the milliseconds since the last start and begins the next
            // measurement at once, so the three phases follow each other without a gap.
            writing += clock.restart();
            // Backups until one is made: each refusal names a table and a column given a
            // value, whose row then goes.
            for (int tries = 0;; ++tries) {
                // The loop ends when a backup is made, which DBBackupDatabase reports by an empty
                // string. The bound of 40 stops a set that stays refused after its rows are
                // dropped.
                cases.Step();
                QVERIFY2(tries < 40, cases.Where(QStringLiteral("the backup is still refused")).constData());
                const QString err = DBBackupDatabase(file, QString(), *gDbAdo);
                if (err.isEmpty())
                    break;
                ++refusals;
                const Table *named = nullptr;
                // Only a table whose row of this round is still there counts as named. Once that
                // row is dropped its key is gone too, so a second refusal naming the same table
                // alone fails the test: the rest of that table must be fit for a backup.
                for (const Table &t : tables)
                    if (err.contains(QStringLiteral("【%1】").arg(t.name), Qt::CaseInsensitive) && rowKeys.contains(t.name.toLower()))
                        named = &t;
                QVERIFY2(named, cases.Where(QStringLiteral("refused without naming a table written: ") + err).constData());
                QVERIFY2(namesColumnOf(err, *named), cases.Where(QStringLiteral("refused without naming a column: ") + err).constData());
                // take hands over the condition and removes the entry in one step. The whole row
                // goes, with any other hostile value it had.
                const QString drop = QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(named->name, rowKeys.take(named->name.toLower()));
                QVERIFY2(raw().exec(drop),
                         cases.Where(QStringLiteral("cannot drop the refused row of ") + named->name).constData());
            }
            ++made;
            backingUp += clock.restart();
            // Read after the last refused row is gone and with no write since the backup was made,
            // so the list is what the file should hold.
            const QStringList before = everyRow(*gDbAdo, tables);
            // Loads into the same open set that was backed up. An empty error means it was loaded.
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.isEmpty(), cases.Where(QStringLiteral("the backup made is refused: ") + loaded.error).constData());
            const QStringList after = everyRow(*gDbAdo, tables);
            // The loop looks for the first row that differs and reports it, cut to 400 characters
            // since some texts and blobs are very long. If all the shared positions agree, one
            // list is longer, and the size check after the loop fails instead.
            if (after != before) {
                for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
                    QVERIFY2(before.at(i) == after.at(i),
                             cases.Where(QStringLiteral("restored\n  %1\nwas\n  %2").arg(after.at(i).left(400), before.at(i).left(400)))
                                 .constData());
                QCOMPARE(after.size(), before.size());
            }
            restoring += clock.restart();
        }
        qInfo("%s: %lld columns of %lld tables covered, %lld values written, %lld refused at the write by name, %lld backups "
              "refused by name, %lld made and restored equal (ms: %lld writing, %lld backing up, %lld restoring and comparing)",
              server ? "postgres" : "sqlite", qint64(covered.size()), qint64(tables.size()), values, guarded, refusals, made, writing,
              backingUp, restoring);
    }

    // Values the engine computes or parses itself, written by the program's own statements,
    // under random settings of the role's sessions on the server (the output of numbers, the
    // style of dates, the time zone): each is refused at the write naming the table and the
    // column, or refused by the engine itself (no value), or stored; a backup of what is
    // stored is then made and its restore gives back every row exactly.
    void computedValuesAreKeptOrRefusedByName_data() { TestDb::AddKinds(); }
    void computedValuesAreKeptOrRefusedByName()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const bool server = kind == TestDb::Server;
        // Tables without an ID are left out, because each value below is written to a row inserted
        // by its ID alone and then found again by it.
        QList<Table> tables;
        for (const Table &t : tablesOf(*gDbAdo)) {
            bool keyed = false;
            for (const Column &c : t.columns)
                keyed = keyed || c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
            if (keyed)
                tables << t;
        }
        QVERIFY(tables.size() > 50);
        QList<std::pair<qsizetype, qsizetype>> columns[3]; // numbers, dates, texts: table, column
        // Keeps index pairs into tables, so the list must not change after this. Whole numbers,
        // blobs and untyped columns are left out, as computed is meant for the other three kinds.
        for (qsizetype i = 0; i < tables.size(); ++i)
            for (qsizetype k = 0; k < tables.at(i).columns.size(); ++k)
                if (const Kind of = tables.at(i).columns.at(k).kind; of == Kind::Real || of == Kind::Date || of == Kind::Text)
                    columns[of == Kind::Real ? 0 : of == Kind::Date ? 1 : 2].append({i, k});
        QVERIFY(!columns[0].isEmpty() && !columns[1].isEmpty());
        SeededCases cases(server ? 3 : 4);
        const QString file = db.Path(QStringLiteral("computed.bak"));
        qint64 written = 0, named = 0, byEngine = 0, stored = 0;
        for (int round = 0; round < cases.Count(); ++round) {
            cases.Begin(round);
            if (server) {
                // The settings are joined with a bar so that one note records them all, and split
                // again below. A comma would not do, since the DateStyle values have one.
                const QString settings = QStringLiteral("extra_float_digits = %1|DateStyle = '%2'|TimeZone = '%3'")
                                             .arg(cases.Pick(QList<int>{-15, 0, 1, 3}))
                                             .arg(cases.Pick(QStringList{QStringLiteral("ISO, MDY"), QStringLiteral("SQL, DMY"),
                                                                         QStringLiteral("German"), QStringLiteral("Postgres, YMD")}))
                                             .arg(cases.Pick(QStringList{QStringLiteral("UTC"), QStringLiteral("Asia/Kathmandu"),
                                                                         QStringLiteral("America/St_Johns"), QStringLiteral("Pacific/Kiritimati")}));
                cases.Note(settings);
                QSqlQuery role(gDbAdo->Database());
                for (const QString &setting : settings.split(QLatin1Char('|')))
                    QVERIFY2(role.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET %2").arg(gDbAdo->DatabaseName(), setting)),
                             qPrintable(role.lastError().text()));
                // Settings stored for a role in a database take effect when a session starts, so
                // the connection is closed and opened again before any value is written or read
                // under them.
                gDbAdo->CloseConnection();
                QVERIFY(gDbAdo->OpenConnection());
            }
            for (int n = 0; n < 30; ++n) {
                cases.Step();
                // A column of each kind alike: texts are most of the columns.
                const auto &[table, column] = cases.Pick(columns[cases.Int(0, 2)]);
                const Table &t = tables.at(table);
                const Column &c = t.columns.at(column);
                // Every value has a row of its own: round 1, n 5 gives 1600001005. With 30 values
                // a round, the step of 1000 leaves no overlap between rounds.
                const qint64 id = 1600000000 + qint64(round) * 1000 + n;
                // A row of the ID alone, where the table takes one; its column then set.
                if (!QSqlQuery(gDbAdo->Database()).exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)").arg(t.name, keyName(t)).arg(id)))
                    continue;
                const QString value = computed(cases, c.kind, server);
                // The arg with four texts fills %1 to %4 in one pass, and the next one fills the
                // remaining %5 with the ID. The update goes through ExecuteSql, the program's own
                // way of running a statement, unlike the raw inserts of the test above.
                const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5").arg(t.name, c.name, value, keyName(t)).arg(id);
                cases.Note(sql);
                ++written;
                if (gDbAdo->ExecuteSql(sql)) {
                    ++stored;
                    continue;
                }
                const QString words = UserDbMessage(*gDbAdo);
                // A refusal has to reach the user in the program's words, so a message that still
                // holds the server's ERROR or its invalid input text fails.
                QVERIFY2(!words.contains(QLatin1String("ERROR")) && !words.contains(QLatin1String("invalid input")),
                         cases.Where(QStringLiteral("the engine's own words: ") + words).constData());
                // A message that names the table must name the very column that was set. As only
                // one column is written at a time, this can be stricter than namesColumnOf. A
                // message without the table counts as the engine's own refusal, such as a text it
                // can't parse.
                if (words.contains(QStringLiteral("【%1】").arg(t.name), Qt::CaseInsensitive)) {
                    QVERIFY2(words.contains(QStringLiteral("【%1】").arg(c.name), Qt::CaseInsensitive),
                             cases.Where(QStringLiteral("refused without its column: ") + words).constData());
                    ++named;
                } else {
                    ++byEngine;
                }
            }
            // No refusal is accepted here, in contrast to the first test: whatever the write let
            // through, the backup must take. The rows whose update failed are still in the set
            // with their ID alone and are backed up with the others.
            const QString err = DBBackupDatabase(file, QString(), *gDbAdo);
            QVERIFY2(err.isEmpty(), cases.Where(QStringLiteral("a value stored at the write is refused by the backup: ") + err).constData());
            const QStringList before = everyRow(*gDbAdo, tables);
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.isEmpty(), cases.Where(QStringLiteral("the backup made is refused: ") + loaded.error).constData());
            const QStringList after = everyRow(*gDbAdo, tables);
            for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
                QVERIFY2(before.at(i) == after.at(i),
                         cases.Where(QStringLiteral("restored\n  %1\nwas\n  %2").arg(after.at(i).left(400), before.at(i).left(400))).constData());
            QCOMPARE(after.size(), before.size());
        }
        // The settings are kept by the server and not by the session, so closing the connection
        // would not undo them; RESET ALL removes those of this role in this database.
        if (server)
            QSqlQuery(gDbAdo->Database()).exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 RESET ALL").arg(gDbAdo->DatabaseName()));
        // Every value written ends in just one of the other three counts, so written is the sum of
        // named, byEngine and stored.
        qInfo("%s: %lld computed values written, %lld refused at the write by name, %lld refused by the engine, %lld stored, "
              "backed up and restored equal",
              server ? "postgres" : "sqlite", written, named, byEngine, stored);
    }
    // Each round the owner makes a table of columns of random types and adds a column of a
    // random type to a table of the program's, with rows of random values; a backup is made and
    // restored into a set made afresh: every owner's table and column comes back, each value as
    // the engine held it.
    void ownersTablesOfEveryTypeComeBack_data() { TestDb::AddKinds(); }
    void ownersTablesOfEveryTypeComeBack()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const bool server = kind == TestDb::Server;
        // columns below points into this list and added refers to one of its elements, so it must
        // outlive each round and stay unchanged.
        const QList<OwnerType> types = ownerTypes(server);
        SeededCases cases(3);
        const QString file = db.Path(QStringLiteral("owners.bak"));
        // Grows by one table a round, so the tables of earlier rounds are backed up and restored
        // again with the newer ones.
        QStringList tables;
        for (int round = 0; round < cases.Count(); ++round) {
            cases.Begin(round);
            // The first round uses the connection the set was opened with. That one is closed
            // before the restore, so each later round connects to the restored set.
            DbAdoPtr conn = round == 0 ? db.Db() : db.Connect();
            QVERIFY(conn);
            const QString table = QStringLiteral("own_g%1").arg(round);
            QList<const OwnerType *> columns;
            QStringList defs{QStringLiteral("id integer PRIMARY KEY")};
            for (int i = cases.Int(1, 6); i > 0; --i) {
                columns << &cases.Pick(types);
                // defs already holds the id when the first column is added, so its size of 1 gives
                // c1, then c2 and so on, with no counter of its own.
                defs << QStringLiteral("c%1 %2").arg(defs.size()).arg(columns.last()->type);
            }
            const OwnerType &added = cases.Pick(types);
            const QString addedName = QStringLiteral("own_a%1").arg(round);
            QSqlQuery q(conn->Database());
            QVERIFY2(q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")))),
                     cases.Where(q.lastError().text()).constData());
            QVERIFY2(q.exec(QStringLiteral("ALTER TABLE Sys_Info ADD COLUMN %1 %2").arg(addedName, added.type)),
                     cases.Where(q.lastError().text()).constData());
            for (int r = 0; r < 4; ++r) {
                cases.Step();
                QStringList values{QString::number(r)};
                // About one value in seven is NULL, whatever the column's type; the id in front is
                // the row's number and is never null.
                for (const OwnerType *c : std::as_const(columns))
                    values << (cases.Int(0, 6) == 0 ? QStringLiteral("NULL") : c->value(cases));
                QVERIFY2(q.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values.join(QStringLiteral(", ")))),
                         cases.Where(q.lastError().text() + QStringLiteral(" ") + values.join(QStringLiteral(", "))).constData());
                // Round 2, row 3 gets the ID 8023 and the code G8023, as one arg fills both places
                // marked %2. The drawn value goes in last, so no later arg can touch its text.
                QVERIFY2(q.exec(QStringLiteral("INSERT INTO Sys_Info (ID, Code, %1) VALUES (%2, 'G%2', %3)")
                                    .arg(addedName).arg(8000 + round * 10 + r).arg(added.value(cases))),
                         cases.Where(q.lastError().text()).constData());
            }
            tables << table;
            const QStringList before = ownersRows(*conn, tables + QStringList{QStringLiteral("Sys_Info")});
            const QString made = DBBackupDatabase(file, QString(), *conn);
            QVERIFY2(made.isEmpty(), cases.Where(QStringLiteral("no backup: ") + made).constData());
            // The restore is given the account's name and not this connection, so the connection
            // is closed before the set is replaced.
            conn->CloseConnection();
            const QString restored = DBRestoreDatabase(file, db.AccountName());
            QVERIFY2(restored.isEmpty(), cases.Where(QStringLiteral("not restored: ") + restored).constData());
            DbAdoPtr again = db.Connect();
            QVERIFY(again);
            const QStringList after = ownersRows(*again, tables + QStringList{QStringLiteral("Sys_Info")});
            for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
                QVERIFY2(before.at(i) == after.at(i),
                         cases.Where(QStringLiteral("restored\n  %1\nwas\n  %2").arg(after.at(i), before.at(i))).constData());
            QCOMPARE(after.size(), before.size());
        }
    }
};

SPADESK_TEST_MAIN(TestBackupGenerated)
} // namespace tst_backupgenerated
#include "tst_backupgenerated.moc"

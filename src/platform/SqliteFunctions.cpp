// The dialect's functions as SQLite user functions. Each one calls the Basic runtime, so the
// database and the program agree on every conversion. Dates are "yyyy-MM-dd HH:mm:ss" texts in
// SQLite; a date function returns NULL for a value that is no date, a conversion for a text
// that is no number. Every function but vb_nz and concat gives NULL when an argument is NULL.

#include "SqlDialect.h"
#include "VbRuntime.h"

#include <sqlite3.h>

namespace
{
// Copies the value out of SQLite, whose text and blob pointers do not outlive the call. Passing
// the byte count keeps a text with a zero byte inside whole. NULL becomes an invalid QVariant.
QVariant Arg(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

QString Text(sqlite3_value *v) { return Vb::CStr(Arg(v)); }
// No success flag is asked for here, so a caller cannot tell a failed conversion; vb_cint calls
// CInt itself for that reason.
int Whole(sqlite3_value *v) { return Vb::CInt(Arg(v)); }

void ResultText(sqlite3_context *c, const QString &s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because b is gone when this
    // function returns. The length is in bytes, not characters.
    sqlite3_result_text(c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void ResultDate(sqlite3_context *c, const QDateTime &dt)
{
    if (dt.isValid())
        ResultText(c, Vb::DateText(dt));
    else
        sqlite3_result_null(c);
}

// dt is overwritten even when the value is no date, so the result decides whether it may be used.
bool ArgDate(sqlite3_value *v, QDateTime &dt)
{
    bool ok = false;
    dt = Vb::CDate(Arg(v), &ok);
    return ok;
}

using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);

// One row per name and number of arguments. SQLite picks the function by both, which is why vb_mid
// and vb_weekday can stand in the table twice.
struct Entry
{
    const char *name;
    int args;  // -1: any number
    Fn fn;
    bool strict;  // NULL in, NULL out
};

// The one callback SQLite knows for all rows; the row itself comes back as user data. The NULL
// test runs before the row's function, so strict functions need no test of their own.
void Trampoline(sqlite3_context *c, int n, sqlite3_value **v)
{
    const Entry *e = static_cast<const Entry *>(sqlite3_user_data(c));
    if (e->strict)
        for (int i = 0; i < n; ++i)
            if (sqlite3_value_type(v[i]) == SQLITE_NULL) {
                sqlite3_result_null(c);
                return;
            }
    e->fn(c, n, v);
}

// The common body of vb_year to vb_second and of vb_weekday with one argument; they differ only in
// the interval letter.
void DatePartOf(sqlite3_context *c, sqlite3_value *v, const char *interval)
{
    QDateTime dt;
    if (ArgDate(v, dt))
        sqlite3_result_int(c, Vb::DatePart(QString::fromLatin1(interval), dt));
    else
        sqlite3_result_null(c);
}

// SQLite keeps pointers to these rows as user data, so the table must live as long as every
// connection it was registered on. The argument count in a row is what guarantees that the v[...]
// its function reads exist: a function that reads v[2] needs a count of 3.
const Entry g_entries[] = {
    {"vb_nz", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         // Nz in a query gives an empty text for NULL (arithmetic reads it as 0).
         if (sqlite3_value_type(v[0]) == SQLITE_NULL)
             ResultText(c, QString());
         else
             sqlite3_result_value(c, v[0]);
     },
     false},
    {"concat", -1,
     [](sqlite3_context *c, int n, sqlite3_value **v) {
         QString s;
         // The row is not strict, so one NULL among the arguments does not turn the whole result
         // into NULL.
         for (int i = 0; i < n; ++i)
             s += Text(v[i]);
         ResultText(c, s);
     },
     false},
    {"vb_format", 2, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Format(Arg(v[0]), Text(v[1]))); }, true},
    {"vb_left", 2, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Left(Text(v[0]), Whole(v[1]))); }, true},
    {"vb_right", 2, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Right(Text(v[0]), Whole(v[1]))); }, true},
    {"vb_mid", 2, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Mid(Text(v[0]), Whole(v[1]))); }, true},
    {"vb_mid", 3,
     [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Mid(Text(v[0]), Whole(v[1]), qMax(0, Whole(v[2])))); },
     true},
    {"vb_len", 1, [](sqlite3_context *c, int, sqlite3_value **v) { sqlite3_result_int(c, Vb::Len(Text(v[0]))); }, true},
    {"vb_instr", 3,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         // Texts compare without letter case in queries, as everywhere in the database.
         sqlite3_result_int(c, Vb::InStr(Text(v[1]), Text(v[2]), Whole(v[0]), true));
     },
     true},
    {"vb_trim", 1, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Trim(Text(v[0]))); }, true},
    {"vb_ltrim", 1, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::LTrim(Text(v[0]))); }, true},
    {"vb_rtrim", 1, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::RTrim(Text(v[0]))); }, true},
    {"vb_ucase", 1, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Text(v[0]).toUpper()); }, true},
    {"vb_lcase", 1, [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Text(v[0]).toLower()); }, true},
    {"vb_replace", 3,
     [](sqlite3_context *c, int, sqlite3_value **v) { ResultText(c, Vb::Replace(Text(v[0]), Text(v[1]), Text(v[2]))); },
     true},
    {"vb_val", 1, [](sqlite3_context *c, int, sqlite3_value **v) { sqlite3_result_double(c, Vb::Val(Text(v[0]))); }, true},
    {"vb_cstr", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         // Arg hands SQLite integers over as qint64, which QVariant reports as LongLong. Changing
         // that type in Arg would silently switch off the NumToText path.
         const QVariant a = Arg(v[0]);
         ResultText(c, a.typeId() == QMetaType::LongLong ? Vb::NumToText(a.toDouble()) : Vb::CStr(a));
     },
     true},
    {"vb_cint", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         bool ok = false;
         // The flag separates a value that really is 0 from a text that is no number. The latter
         // gives NULL, as in the conversions below.
         const int r = Vb::CInt(Arg(v[0]), &ok);
         ok ? sqlite3_result_int(c, r) : sqlite3_result_null(c);
     },
     true},
    {"vb_clng", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         bool ok = false;
         const qint64 r = Vb::CLng(Arg(v[0]), &ok);
         ok ? sqlite3_result_int64(c, r) : sqlite3_result_null(c);
     },
     true},
    {"vb_cdbl", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         bool ok = false;
         const double r = Vb::CDbl(Arg(v[0]), &ok);
         ok ? sqlite3_result_double(c, r) : sqlite3_result_null(c);
     },
     true},
    {"vb_cdate", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         QDateTime dt;
         // The result of ArgDate can be dropped here because ResultDate tests the date again and
         // writes NULL for an invalid one.
         ArgDate(v[0], dt);
         ResultDate(c, dt);
     },
     true},
    {"vb_year", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "yyyy"); }, true},
    {"vb_month", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "m"); }, true},
    {"vb_day", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "d"); }, true},
    {"vb_hour", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "h"); }, true},
    {"vb_minute", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "n"); }, true},
    {"vb_second", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "s"); }, true},
    {"vb_weekday", 1, [](sqlite3_context *c, int, sqlite3_value **v) { DatePartOf(c, v[0], "w"); }, true},
    {"vb_weekday", 2,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         QDateTime dt;
         if (ArgDate(v[0], dt))
             sqlite3_result_int(c, Vb::Weekday(dt, Whole(v[1])));
         else
             sqlite3_result_null(c);
     },
     true},
    {"vb_datepart", 2,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         // The interval comes first and the date second, as in Basic's DatePart, so the date is
         // v[1].
         QDateTime dt;
         if (ArgDate(v[1], dt))
             sqlite3_result_int(c, Vb::DatePart(Text(v[0]), dt));
         else
             sqlite3_result_null(c);
     },
     true},
    {"vb_datediff", 3,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         QDateTime a, b;
         // Both dates must be readable; when the first one fails the second is not converted at
         // all.
         if (ArgDate(v[1], a) && ArgDate(v[2], b))
             sqlite3_result_int64(c, Vb::DateDiff(Text(v[0]), a, b));
         else
             sqlite3_result_null(c);
     },
     true},
    {"vb_dateadd", 3,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         QDateTime dt;
         bool ok = false;
         // The amount is read as a double with its flag, so a text that is no number gives NULL
         // and not an unchanged date. A sum outside the valid dates becomes NULL in ResultDate.
         const double n = Vb::CDbl(Arg(v[1]), &ok);
         if (ok && ArgDate(v[2], dt))
             ResultDate(c, Vb::DateAdd(Text(v[0]), n, dt));
         else
             sqlite3_result_null(c);
     },
     true},
    {"vb_int", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         bool ok = false;
         const double d = Vb::CDbl(Arg(v[0]), &ok);
         // In Basic, Int rounds down and Fix cuts off: -2.5 gives -3 and -2. Both rows return a
         // double, so SQLite sees a REAL even for a whole value.
         ok ? sqlite3_result_double(c, Vb::Int(d)) : sqlite3_result_null(c);
     },
     true},
    {"vb_fix", 1,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         bool ok = false;
         const double d = Vb::CDbl(Arg(v[0]), &ok);
         ok ? sqlite3_result_double(c, Vb::Fix(d)) : sqlite3_result_null(c);
     },
     true},
    {"vb_round", 2,
     [](sqlite3_context *c, int, sqlite3_value **v) {
         bool ok = false;
         const double d = Vb::CDbl(Arg(v[0]), &ok);
         // Only the number decides about NULL; the count of places goes through Whole, which
         // reports no failure.
         ok ? sqlite3_result_double(c, Vb::Round(d, Whole(v[1]))) : sqlite3_result_null(c);
     },
     true},
};
}  // namespace

// SQLite holds user functions per connection, so this has to run on each newly opened one before a
// statement uses the functions. It stops at the first failure, and the rows registered until then
// stay in place.
bool SqlDialect::RegisterSqliteFunctions(sqlite3 *db)
{
    if (!db)
        return false;
    for (const Entry &e : g_entries) {
        // SQLITE_DETERMINISTIC promises the same result for the same arguments and lets SQLite
        // compute a constant call once. A function that reads the clock or other changing state
        // must not join the table under this flag. The const_cast only fits the void pointer of
        // the interface, since Trampoline just reads the row.
        const int rc = sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  const_cast<Entry *>(&e), Trampoline, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

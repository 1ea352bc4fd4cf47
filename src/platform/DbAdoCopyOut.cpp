// Rows out of one table (CopyOut) as the text of a COPY block, byte for byte what
// AppendCopyValue writes for the values a query of the connection reads (the driver gives a
// local file's REAL and the server's float columns as doubles (a numeric as its text), a server boolean
// as a bool), save what the driver would not give back exactly: a text's bytes that are no
// UTF-8, a server's date beyond the second, before the first year or infinite, each written as
// the engine holds it. No QVariant per value: the file's own
// statement, read on several connections at once for a large table inside a read
// transaction; on the server a COPY stream of the table, its chunks converted (ServerRows)
// and packed on helper threads where processors are to spare, or for a large table inside a
// backup's transaction several (ServerSpans).

#include "DbAdoEngine.h"
#include "ChunkPipe.h"
#include "DbAdoPrivate.h"
#include "ServerFold.h"
#include "ServerSpans.h"
#include "SqlDialect.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace DbAdoEngine;

namespace
{
constexpr qsizetype kCopyChunk = 1 << 20;

// Lines as they go out: as pack makes them, when there is one.
QByteArray packedLines(const QByteArray &lines, const DbAdo::CopyPack &pack) { return pack ? pack(lines) : lines; }

// The lines of CopyOut as they are made, written in place: a value at a time through
// QByteArray's appends costs more than reading it.
class Lines
{
  public:
    Lines() { m_buf.resize(kCopyChunk + 64 * 1024); }
    // Room for n more bytes at the returned place; done(end) takes what was written there.
    char *room(qsizetype n)
    {
        if (m_used + n > m_buf.size())
            m_buf.resize(qMax(m_buf.size() * 2, m_used + n));
        return m_buf.data() + m_used;
    }
    void done(const char *end) { m_used = end - m_buf.constData(); }
    void put(const char *text, qsizetype n)
    {
        std::memcpy(room(n), text, n);
        m_used += n;
    }
    void put(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    qsizetype size() const { return m_used; }
    // The lines so far as a value of their own; then nothing is left to write to.
    QByteArray release()
    {
        QByteArray lines = std::move(m_buf);
        lines.truncate(m_used);
        m_buf = QByteArray();
        m_used = 0;
        return lines;
    }
    // The lines so far, valid until the next write; then empty again.
    QByteArray take()
    {
        const QByteArray lines = QByteArray::fromRawData(m_buf.constData(), m_used);
        m_used = 0;
        return lines;
    }

  private:
    QByteArray m_buf;
    qsizetype m_used = 0;
};

// One value of a local file's row, by its storage class.
void putSqliteValue(Lines &lines, sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        char *at = lines.room(24);
        lines.done(std::to_chars(at, at + 24, sqlite3_value_int64(v)).ptr);
        break;
    }
    case SQLITE_FLOAT: {
        char *at = lines.room(kDoubleRoom);
        lines.done(at + doubleText(at, sqlite3_value_double(v)));
        break;
    }
    case SQLITE_BLOB: {
        static const char digits[] = "0123456789abcdef";
        const auto *data = static_cast<const unsigned char *>(sqlite3_value_blob(v));
        const int n = sqlite3_value_bytes(v);
        char *at = lines.room(3 + 2 * qsizetype(n));
        *at++ = '\\';
        *at++ = '\\';
        *at++ = 'x';
        for (int i = 0; i < n; ++i) {
            *at++ = digits[data[i] >> 4];
            *at++ = digits[data[i] & 15];
        }
        lines.done(at);
        break;
    }
    case SQLITE_NULL: lines.put("\\N", 2); break;
    default: {
        // A text is written as the bytes it holds, those that are no UTF-8 too (not replaced
        // by U+FFFD as the driver reads them): its restore refuses it, naming where it stands.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        lines.done(escapeCopyText(lines.room(2 * qsizetype(n)), text, n));
    }
    }
}

// A local file's row: its values, tab-separated, and the line end.
void putSqliteRow(Lines &lines, sqlite3_stmt *st, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i)
            lines.put('\t');
        putSqliteValue(lines, sqlite3_column_value(st, i));
    }
    lines.put('\n');
}

// ---------------------------------------------------------------------------------------
// A large table of a local file read on several connections at once: its rowids cut into
// spans, each span read by one statement on whichever connection is free, and the spans
// written in rowid order, so that the lines are those one "SELECT *" in rowid order gives.
// It holds only inside a read transaction of a file with a rollback journal: the shared lock
// the transaction holds keeps every writer from changing the file, so the other connections,
// opened read-only on the same file, read exactly what the transaction reads.

constexpr quint64 kSpanRows = 16384;  // rowids a span covers at most, as a rule
constexpr quint64 kMaxSpans = 4096;
constexpr int kMaxReaders = 8;

// The rowids of a table cut into spans: span k runs from first + k * step, the last to last;
// readers is how many connections read them.
struct Spans
{
    qint64 first = 0;
    qint64 last = 0;
    quint64 step = 0;
    int count = 0;
    int readers = 0;

    qint64 from(int k) const { return qint64(quint64(first) + quint64(k) * step); }
    qint64 to(int k) const { return k + 1 == count ? last : qint64(quint64(from(k)) + step - 1); }
};

// The spans of the table quoted as name on h, when it is worth reading so and the reading
// holds (see above); false to read it with one statement.
bool planSpans(sqlite3 *h, const QByteArray &name, const QStringList &columns, Spans *spans)
{
    const char *file = sqlite3_db_filename(h, "main");
    spans->readers = ProcessorsWanted(kMaxReaders);
    if (sqlite3_get_autocommit(h) || !file || !*file || spans->readers < 2
        || columns.contains(QStringLiteral("rowid"), Qt::CaseInsensitive)
        || sqliteFirstText(h, "PRAGMA main.journal_mode").toLower() == "wal")
        return false;
    // Fails on a table without rowids. The first read of the transaction takes its shared lock.
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "SELECT min(rowid), max(rowid) FROM " + name;
    bool ok = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK
              && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER;
    if (ok) {
        spans->first = sqlite3_column_int64(st, 0);
        spans->last = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    // Rows this connection wrote and did not commit would be missing on the others.
    if (!ok || sqlite3_txn_state(h, "main") != SQLITE_TXN_READ)
        return false;
    const quint64 range = quint64(spans->last) - quint64(spans->first);
    if (range < 4 * kSpanRows)
        return false;
    // The spans follow the rows the table has, not the spread of their rowids: a few rows far
    // apart (an ID of an earlier release or another program) are read by one statement.
    const QByteArray countSql = "SELECT count(*) FROM " + name;
    ok = sqlite3_prepare_v2(h, countSql.constData(), int(countSql.size()), &st, nullptr) == SQLITE_OK
         && sqlite3_step(st) == SQLITE_ROW;
    const quint64 rows = ok ? quint64(sqlite3_column_int64(st, 0)) : 0;
    sqlite3_finalize(st);
    if (rows < 4 * kSpanRows)
        return false;
    spans->count = int(qMin(qMin(range, rows) / kSpanRows + 1, kMaxSpans));
    spans->step = range / quint64(spans->count) + 1;
    spans->readers = qMin(spans->readers, spans->count);
    return true;
}

// One statement reading the rows of a span, on the transaction's connection or on a
// read-only connection of its own to the same file.
class SpanReader
{
  public:
    SpanReader() = default;
    SpanReader(const SpanReader &) = delete;
    SpanReader &operator=(const SpanReader &) = delete;
    ~SpanReader()
    {
        sqlite3_finalize(m_st);
        if (m_own) {
            sqliteExec(m_db, "ROLLBACK");
            sqlite3_close(m_db);
        }
    }

    // On the transaction's connection.
    bool use(sqlite3 *h, const QByteArray &sql)
    {
        m_db = h;
        return prepare(sql);
    }
    // On a connection of its own. A writer waiting for the transaction to end keeps new
    // readers out; then this one gives up at once and its spans are read on the transaction's
    // connection.
    bool open(const char *file, const QByteArray &sql)
    {
        m_own = true;
        if (sqlite3_open_v2(file, &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, nullptr)
            != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(m_db, 0);
        return sqliteExec(m_db, "BEGIN") && prepare(sql);
    }

    // The lines of span k; false when the engine failed (its text in error()).
    bool read(const Spans &spans, int k, int columns, Lines &lines)
    {
        sqlite3_bind_int64(m_st, 1, spans.from(k));
        sqlite3_bind_int64(m_st, 2, spans.to(k));
        int step;
        while ((step = sqlite3_step(m_st)) == SQLITE_ROW)
            putSqliteRow(lines, m_st, columns);
        const bool ok = step == SQLITE_DONE;
        if (!ok) {
            m_error = sqliteError(m_db);
            m_code = sqliteCode(m_db);
        }
        sqlite3_reset(m_st);
        return ok;
    }
    QString error() const { return m_error; }
    QString code() const { return m_code; }

  private:
    bool prepare(const QByteArray &sql)
    {
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_st, nullptr) == SQLITE_OK)
            return true;
        m_error = sqliteError(m_db);
        m_code = sqliteCode(m_db);
        return false;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    bool m_own = false;
    QString m_error, m_code;
};

// The spans of one table, shared by the connections reading them and the writer.
class SpanCopy
{
  public:
    enum State : char { Open, Claimed, Ready, HandedBack };

    SpanCopy(const Spans &spans, const DbAdo::CopyPack &pack) : m_spans(spans), m_window(2 * spans.readers), m_pack(pack)
    {
        m_text.resize(spans.count);
        m_state.resize(spans.count, Open);
    }

    // A connection of its own: reads the next spans until none is left or the writer stops.
    void readOwn(const char *file, const QByteArray &sql, int columns)
    {
        SpanReader reader;
        if (!reader.open(file, sql))
            return;
        std::unique_lock lock(m_sync.mutex);
        for (;;) {
            m_sync.wake.wait(lock, [&] { return m_sync.stopped || m_next >= m_spans.count || m_next < m_written + m_window; });
            if (m_sync.stopped || m_next >= m_spans.count)
                return;
            const int k = m_next++;
            m_state[k] = Claimed;
            lock.unlock();
            Lines lines;
            const bool ok = reader.read(m_spans, k, columns, lines);
            const QByteArray text = ok ? packed(lines.release()) : QByteArray();
            lock.lock();
            m_state[k] = ok ? Ready : HandedBack;
            if (ok)
                m_text[k] = text;
            m_sync.wake.notify_all();
            if (!ok)
                return;
        }
    }

    // The transaction's connection: gives the spans to out in order, reading those that are
    // next and unclaimed, or handed back, itself. False when its reading failed (error set)
    // or out did (written false).
    bool write(SpanReader &reader, int columns, const std::function<bool(const QByteArray &)> &out, bool *written)
    {
        std::unique_lock lock(m_sync.mutex);
        for (int w = 0; w < m_spans.count; ++w) {
            while (m_state[w] != Ready) {
                int k = -1;
                if (m_state[w] == HandedBack)
                    k = w;
                else if (m_next < m_spans.count && m_next < m_written + m_window)
                    k = m_next++;
                if (k < 0) {
                    m_sync.wake.wait(lock);
                    continue;
                }
                m_state[k] = Claimed;
                lock.unlock();
                Lines lines;
                const bool ok = reader.read(m_spans, k, columns, lines);
                const QByteArray text = ok ? packed(lines.release()) : QByteArray();
                lock.lock();
                if (!ok)
                    return m_sync.stop();
                m_state[k] = Ready;
                m_text[k] = text;
                m_sync.wake.notify_all();
            }
            const QByteArray text = std::move(m_text[w]);
            m_text[w] = QByteArray();
            lock.unlock();
            *written = text.isEmpty() || out(text);
            lock.lock();
            if (!m_sync.wentOut(*written, w, &m_written))
                return false;
        }
        return true;
    }

  private:
    // A span's lines as they go out; made by the thread that read them, outside the lock.
    QByteArray packed(QByteArray lines) const { return m_pack && !lines.isEmpty() ? m_pack(lines) : lines; }

    const Spans m_spans;
    const int m_window;  // spans read ahead of the writer at most
    SpanSync m_sync;
    QList<QByteArray> m_text;
    std::vector<State> m_state;
    int m_next = 0;      // the first span nobody has claimed
    int m_written = 0;   // the spans given to out
    const DbAdo::CopyPack &m_pack;
};

// The spans read on the transaction's connection h and on connections of their own; false
// when reading on h failed (its text and code in err and code) or out did (written false).
bool copySpans(sqlite3 *h, const Spans &spans, const QByteArray &sql, int columns,
               const std::function<bool(const QByteArray &)> &out, const DbAdo::CopyPack &pack, bool *written,
               QString *err, QString *code)
{
    SpanReader reader;
    bool ok = reader.use(h, sql);
    if (ok) {
        SpanCopy copy(spans, pack);
        const QByteArray file = sqlite3_db_filename(h, "main");
        std::vector<std::thread> others;
        for (int i = 1; i < spans.readers; ++i)
            others.emplace_back([&] { copy.readOwn(file.constData(), sql, columns); });
        ok = copy.write(reader, columns, out, written) || !*written;
        for (std::thread &t : others)
            t.join();
    }
    if (!ok && *written) {
        *err = reader.error();
        *code = reader.code();
    }
    return ok;
}

}  // namespace

namespace DbAdoEngine
{
// A double as QVariant::toString gives it: the shortest text that reads back as the same
// number, in decimal or exponent form, whichever is shorter. std::to_chars makes the same
// choice, but writes every digit of a large whole number where Qt rounds to the shortest
// digits and pads with zeros; those, infinities and NaN take Qt's own path.
int doubleText(char *out, double v)
{
    if (v == 0) {  // a zero keeps its sign: a server's column keeps a minus zero
        const bool minus = std::signbit(v);
        std::memcpy(out, minus ? "-0" : "0", minus ? 2 : 1);
        return minus ? 2 : 1;
    }
    const auto r = std::to_chars(out, out + kDoubleRoom, v);
    const int n = int(r.ptr - out);
    if (std::isfinite(v) && (n <= 15 || std::memchr(out, 'e', n) || std::memchr(out, '.', n)))
        return n;
    const QByteArray qt = QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
    std::memcpy(out, qt.constData(), qt.size());
    return int(qt.size());
}

} // namespace DbAdoEngine

bool DbAdo::Private::copyOutSqlite(const QString &table, QStringList *columns,
                                   const std::function<bool(const QByteArray &)> &out, const DbAdo::CopyPack &pack)
{
    const QByteArray name = SqlIdent(table).toUtf8();
    const QByteArray sql = "SELECT * FROM " + name;
    ++statements;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        engineFailure(sqliteError(handle), sqliteCode(handle));
        sqlite3_finalize(st);
        return false;
    }
    const int count = sqlite3_column_count(st);
    columns->clear();
    for (int i = 0; i < count; ++i)
        *columns << QString::fromUtf8(sqlite3_column_name(st, i));
    bool ok = true, written = true;
    Spans spans;
    if (planSpans(handle, name, *columns, &spans)) {
        sqlite3_finalize(st);
        ++statements;
        QString err, code;
        ok = copySpans(handle, spans, sql + " WHERE rowid BETWEEN ?1 AND ?2", count, out, pack, &written, &err, &code);
        if (!ok && written)
            engineFailure(err, code);
    } else {
        Lines lines;
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            putSqliteRow(lines, st, count);
            if (lines.size() >= kCopyChunk && !(written = out(packedLines(lines.take(), pack))))
                break;
        }
        if (written && step != SQLITE_DONE) {
            ok = false;
            engineFailure(sqliteError(handle), sqliteCode(handle));
        }
        sqlite3_finalize(st);
        if (ok && written && lines.size() > 0)
            written = out(packedLines(lines.take(), pack));
    }
    if (ok && !written)
        lastError = QStringLiteral("数据未能写出：") + table;
    return ok && written;
}

namespace
{
// The ISO text of a date or time stamp column c (the server's own in DateStyle ISO), asked of
// a session of another style: the day, the time with its fraction (trailing zeros dropped), the
// zone, the era; an infinite one as the server names it.
QString isoDateText(const QString &c, bool date, bool zoned)
{
    const QString era = QStringLiteral("CASE WHEN to_char(%1, 'BC') = 'BC' THEN ' BC' ELSE '' END").arg(c);
    const QString finite =
        date ? QStringLiteral("to_char(%1, 'YYYY-MM-DD')").arg(c)
             : QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS') || rtrim(rtrim(to_char(%1, '.US'), '0'), '.')%2")
                   .arg(c, zoned ? QStringLiteral(" || to_char(%1, 'OF')").arg(c) : QString());
    return QStringLiteral("CASE WHEN isfinite(%1) THEN %2 || %3 ELSE %1::text END").arg(c, finite, era);
}

// A server table as CopyOut reads it.
struct ServerTable
{
    QStringList columns;
    QStringList select;         // each column as the server is asked for it
    QList<ServerColumn> kinds;  // and how its text is made the driver's
    QList<ColumnStat> stats;    // and what the server's statistics say it holds
    bool plain = true;          // every column asked for as it is
    qint64 blocks = -1;         // the table's size in blocks; -1 when not known

    // The driver reads a boolean as a bool (written 1 or 0), float columns as
    // doubles (written as Qt writes them) and a binary value as bytes (written "\x" and hex
    // digits). Dates and times are written exactly as the server holds them, in its ISO text:
    // a fraction of a second, an era (" BC"), a year past 9999 and "infinity" kept, for the
    // restore to take back or to refuse by name, never cut to what the driver reads. In
    // another style of dates the server is asked for the same text (isoDateText).
    void add(const QString &column, const QByteArray &type, bool isoDates, const ColumnStat &stat)
    {
        const QString c = SqlIdent(column);
        const bool stamp = type == "timestamp" || type == "timestamptz", date = type == "date";
        columns << column;
        QString form = c;
        ServerColumn kind = ServerColumn::Plain;
        // A numeric keeps every digit it was given (none of the program's columns is one): its
        // text is the value, never a double's.
        if (type == "float4" || type == "float8")
            kind = ServerColumn::Double;
        else if (type == "bool")
            kind = ServerColumn::Bool;
        else if (type == "bytea")
            form = QStringLiteral("E'\\\\x' || encode(%1, 'hex')").arg(c);
        else if (!isoDates && (stamp || date))
            form = isoDateText(c, date, type == "timestamptz");
        select << form;
        kinds << kind;
        stats << stat;
        plain = plain && form == c;
    }
};

// An element of an array literal of the server.
QByteArray arrayElement(const QString &text)
{
    QByteArray e = text.toUtf8();
    e.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + e + '"';
}
} // namespace

class DbAdo::CopyCatalog
{
  public:
    QHash<QString, ServerTable> tables;  // by the table's quoted name
    int processors = 1;                  // ProcessorsForServerRows of the connection
};

namespace
{
// The columns of each table in order, with the type under a domain as the driver sees it,
// and its size. A name the server does not know gives nothing (to_regclass, which takes a
// text from 9.6 on), so that the statement fails only when the connection does.
// With each column, what the statistics of its last analysis say: NULL in every row sampled,
// or the one value every row sampled held. That value is asked only of whole and
// floating-point numbers, whose equal values the server writes alike, and whose array text
// always reads back as a text array; not a zero of a floating-point column, which is equal to
// a minus zero the backup writes as one.
const char kCatalogSql[] =
    "WITH r AS (SELECT n.name, c.oid, c.relname, ns.nspname, "
    "pg_relation_size(c.oid) / current_setting('block_size')::bigint AS blocks "
    "FROM unnest($1::text[]) AS n(name) JOIN pg_class c ON c.oid = to_regclass(n.name) "
    "JOIN pg_namespace ns ON ns.oid = c.relnamespace) "
    "SELECT r.name, a.attname, coalesce(b.typname, t.typname), r.blocks, "
    "current_setting('DateStyle') LIKE 'ISO%', coalesce(s.null_frac = 1, false), "
    "CASE WHEN coalesce(b.typname, t.typname) IN ('int2', 'int4', 'int8', 'float4', 'float8') AND s.null_frac = 0 "
    "AND s.most_common_freqs[1] = 1 AND NOT (coalesce(b.typname, t.typname) IN ('float4', 'float8') "
    "AND (s.most_common_vals::text::text[])[1] IN ('0', '-0')) THEN (s.most_common_vals::text::text[])[1] END FROM r "
    "JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_type b ON b.oid = t.typbasetype "
    "LEFT JOIN pg_stats s ON s.schemaname = r.nspname AND s.tablename = r.relname AND s.attname = a.attname "
    "AND NOT s.inherited "
    "ORDER BY r.name, a.attnum";

// The tables (named as CopyOut names them) as the server has them, by their quoted names;
// false with the server's text and code in err and code.
bool readServerTables(PGconn *conn, const QStringList &tables, QHash<QString, ServerTable> *out, QString *err,
                      QString *code)
{
    QByteArrayList names;
    for (const QString &t : tables)
        names << arrayElement(SqlIdent(t));
    const QByteArray array = '{' + names.join(',') + '}';
    const char *params[] = {array.constData()};
    PGresult *res = PQexecParams(conn, kCatalogSql, 1, nullptr, params, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        resultFailure(res, conn, err, code);
    for (int r = 0; ok && r < PQntuples(res); ++r) {
        ServerTable &t = (*out)[QString::fromUtf8(PQgetvalue(res, r, 0))];
        const ColumnStat stat{*PQgetvalue(res, r, 5) == 't', PQgetisnull(res, r, 6) ? QByteArray() : QByteArray(PQgetvalue(res, r, 6))};
        t.add(QString::fromUtf8(PQgetvalue(res, r, 1)), PQgetvalue(res, r, 2), *PQgetvalue(res, r, 4) == 't', stat);
        t.blocks = QByteArray(PQgetvalue(res, r, 3)).toLongLong();
    }
    PQclear(res);
    return ok;
}
} // namespace

std::shared_ptr<const DbAdo::CopyCatalog> DbAdo::ReadCopyCatalog(const QStringList &tables)
{
    d->startCall();
    PGconn *conn = d->open && d->isServer() ? pgConnection(d->db) : nullptr;
    if (!conn || PQserverVersion(conn) < 90600)
        return nullptr;
    ++d->statements;
    auto catalog = std::make_shared<CopyCatalog>();
    QString err, code;
    if (!readServerTables(conn, tables, &catalog->tables, &err, &code))
        return nullptr;
    catalog->processors = ProcessorsForServerRows(conn);
    return catalog;
}

bool DbAdo::Private::copyOutServer(const QString &table, QStringList *columns,
                                   const std::function<bool(const QByteArray &)> &out, const DbAdo::CopyPack &pack,
                                   const DbAdo::CopyCatalog *catalog)
{
    PGconn *conn = pgConnection(db);
    if (!conn) {
        lastError = QStringLiteral("无法取得 PostgreSQL 连接");
        return false;
    }
    QString err, code;
    ServerTable t = catalog ? catalog->tables.value(SqlIdent(table)) : ServerTable();
    if (t.columns.isEmpty()) {
        // Not in the catalog: asked for alone. A table the server does not know is read by one
        // COPY, which fails with the server's words.
        ++statements;
        QHash<QString, ServerTable> one;
        if (!readServerTables(conn, {table}, &one, &err, &code))
            return endServerStatement(false, false, err, code);
        t = one.value(SqlIdent(table));
        if (t.columns.isEmpty())
            t.blocks = 0;
    }
    const int processors = catalog ? catalog->processors : ProcessorsForServerRows(conn);
    *columns = t.columns;
    ++statements;
    // A large table whose columns mostly hold one value throughout is read without them
    // (FoldedCopy); a line it cannot read back stops the rows before any goes out.
    QStringList quoted;
    for (const QString &c : std::as_const(t.columns))
        quoted << SqlIdent(c);
    const auto folded = FoldedCopy::Plan(quoted, t.select, t.stats, t.blocks);
    const ChunkPipe::Make make = [&t, &pack, &folded](const QByteArray &chunk) {
        if (!folded)
            return packedLines(serverLines(chunk, t.kinds), pack);
        const QByteArray lines = folded->Unfold(chunk);
        return folded->Failed() ? QByteArray() : packedLines(serverLines(lines, t.kinds), pack);
    };
    const std::function<bool(const QByteArray &)> give = [&](const QByteArray &lines) {
        return !(folded && folded->Failed()) && out(lines);
    };
    const QString select = folded ? folded->SelectList() : t.select.join(QStringLiteral(", "));
    bool written = true;
    switch (CopyServerSpans(conn, processors, SqlIdent(table), select, t.blocks, make, give, &written, &err, &code)) {
    case ServerSpans::NotTried: break;
    case ServerSpans::Done: return endServerStatement(false, true, err, code);
    case ServerSpans::Failed:
        if (!endServerStatement(false, !written, err, code))
            return false;
        lastError = QStringLiteral("数据未能写出：") + table;
        return false;
    }
    // The table itself where no value is converted: the server then reads it without a query.
    const QString copy = t.plain && !folded && !select.isEmpty()
                             ? QStringLiteral("COPY %1 (%2) TO STDOUT").arg(SqlIdent(table), select)
                             : QStringLiteral("COPY (SELECT %1 FROM %2) TO STDOUT").arg(select, SqlIdent(table));
    PGresult *res = PQexec(conn, copy.toUtf8().constData());
    bool ok = PQresultStatus(res) == PGRES_COPY_OUT;
    if (!ok)
        resultFailure(res, conn, &err, &code);
    PQclear(res);
    if (ok) {
        // Rows are copied as they come; helper threads convert and pack the chunks where
        // processors are to spare, else each is made ready where it is read.
        ChunkPipe pipe(processors - 1, make, give);
        ok = ReadCopyRows(
            conn, [&](QByteArray &&chunk) { return written = pipe.put(std::move(chunk)); }, &err, &code);
        if (ok && written)
            written = pipe.finish();
    }
    if (!endServerStatement(false, ok, err, code))
        return false;
    if (!written)
        lastError = QStringLiteral("数据未能写出：") + table;
    return written;
}

bool DbAdo::CopyOut(const QString &table, QStringList *columns, const std::function<bool(const QByteArray &lines)> &out,
                    const CopyPack &pack, const CopyCatalog *catalog)
{
    d->startCall();
    if (!d->open) {
        d->lastError = kNotOpen;
        return false;
    }
    return d->isServer() ? d->copyOutServer(table, columns, out, pack, catalog) : d->copyOutSqlite(table, columns, out, pack);
}

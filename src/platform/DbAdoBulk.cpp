// Many rows at once: into one table (BulkInsert: one prepared insert on the local file, a
// COPY stream on the server) and out of one (CopyOut: the file's own statement, a COPY
// stream on the server), in the text form of a COPY block.

#include "DbAdoEngine.h"
#include "DbAdoPrivate.h"
#include "DbErrors.h"
#include "SqlDialect.h"

#include <QSqlDriver>
#include <QVarLengthArray>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace DbAdoEngine;

bool DbAdo::Private::bulkSqlite(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = (QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'))
                               .toUtf8();
    QString err;
    // The savepoint makes the load all or nothing, inside a transaction or not.
    ++statements;
    if (!sqliteExec(handle, "SAVEPOINT dbado_bulk", &err)) {
        engineFailure(err, sqliteCode(handle));
        if (transDepth > 0 && continueOnError == 0)
            rollbackOnly = true;
        return false;
    }
    ++statements;
    sqlite3_stmt *st = nullptr;
    bool ok = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK;
    QString code;
    if (!ok) {
        err = sqliteError(handle);
        code = sqliteCode(handle);
    }
    for (qsizetype r = 0; ok && r < rows.size(); ++r) {
        ok = bindSqlite(handle, st, rows.at(r), &err) && sqlite3_step(st) == SQLITE_DONE;
        if (!ok) {
            if (err.isEmpty())
                err = sqliteError(handle);
            code = sqliteCode(handle);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ++statements;
    if (ok && !sqliteExec(handle, "RELEASE dbado_bulk", &err)) {
        ok = false;
        code = sqliteCode(handle);
    }
    if (!ok) {
        sqliteExec(handle, "ROLLBACK TO dbado_bulk");
        sqliteExec(handle, "RELEASE dbado_bulk");
        engineFailure(err, code);
        if (transDepth > 0 && continueOnError == 0)
            rollbackOnly = true;
        return false;
    }
    rowsAffected = int(rows.size());
    return true;
}

void AppendCopyValue(QByteArray &buf, const QVariant &value)
{
    const QVariant v = DbAdoText::BindValue(value, true);
    if (!v.isValid() || v.isNull()) {
        buf += "\\N";
        return;
    }
    if (v.typeId() == QMetaType::QByteArray) {
        buf += "\\\\x";
        buf += v.toByteArray().toHex();
        return;
    }
    const QByteArray text = v.toString().toUtf8();
    appendCopyText(buf, text.constData(), text.size());
}

char *DbAdoEngine::escapeCopyText(char *out, const char *text, qsizetype size)
{
    // Runs of plain bytes are copied whole: most texts have nothing to escape.
    qsizetype from = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        const char e = c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : 0;
        if (!e)
            continue;
        std::memcpy(out, text + from, i - from);
        out += i - from;
        *out++ = '\\';
        *out++ = e;
        from = i + 1;
    }
    std::memcpy(out, text + from, size - from);
    return out + (size - from);
}

void DbAdoEngine::appendCopyText(QByteArray &buf, const char *text, qsizetype size)
{
    const qsizetype at = buf.size();
    buf.resize(at + 2 * size);
    buf.truncate(escapeCopyText(buf.data() + at, text, size) - buf.constData());
}

namespace
{
void resultFailure(PGresult *res, PGconn *conn, QString *err, QString *code)
{
    const char *text = res ? PQresultErrorMessage(res) : nullptr;
    *err = QString::fromUtf8(text && *text ? text : PQerrorMessage(conn)).trimmed();
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    *code = state ? QString::fromLatin1(state) : QString();
}

// The server connection under db; null when the driver gives none.
PGconn *pgConnection(const QSqlDatabase &db)
{
    const QVariant hv = db.driver()->handle();
    // The driver's handle is named by its typedef or by the struct under it.
    if (!hv.isValid() || (qstrcmp(hv.typeName(), "PGconn*") != 0 && qstrcmp(hv.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(hv.constData());
}
}  // namespace

bool DbAdo::Private::bulkServer(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    PGconn *conn = pgConnection(db);
    if (!conn) {
        lastError = QStringLiteral("无法取得 PostgreSQL 连接");
        return false;
    }
    // As runServer: under a savepoint only for a caller that goes on after a failure.
    const bool sp = transDepth > 0 && continueOnError > 0;
    if (sp && !serverPlain(QStringLiteral("SAVEPOINT dbado_sp")))
        return false;
    ++statements;
    const QByteArray copy = (QStringLiteral("COPY ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                             + QStringLiteral(") FROM STDIN"))
                                .toUtf8();
    QString err, code;
    PGresult *res = PQexec(conn, copy.constData());
    bool ok = PQresultStatus(res) == PGRES_COPY_IN;
    if (!ok)
        resultFailure(res, conn, &err, &code);
    PQclear(res);
    if (ok) {
        constexpr qsizetype kChunk = 1 << 20;
        QByteArray buf;
        buf.reserve(kChunk + 4096);
        bool sent = true;
        for (const QVariantList &row : rows) {
            for (qsizetype i = 0; i < row.size(); ++i) {
                if (i)
                    buf += '\t';
                AppendCopyValue(buf, row.at(i));
            }
            buf += '\n';
            if (buf.size() >= kChunk) {
                sent = sent && PQputCopyData(conn, buf.constData(), int(buf.size())) == 1;
                buf.clear();
            }
        }
        if (!buf.isEmpty())
            sent = sent && PQputCopyData(conn, buf.constData(), int(buf.size())) == 1;
        PQputCopyEnd(conn, sent ? nullptr : "the rows could not be sent");
        while ((res = PQgetResult(conn)) != nullptr) {
            if (ok && PQresultStatus(res) != PGRES_COMMAND_OK) {
                ok = false;
                resultFailure(res, conn, &err, &code);
            }
            PQclear(res);
        }
        if (ok && !sent) {
            ok = false;
            resultFailure(nullptr, conn, &err, &code);
        }
    }
    if (!endServerStatement(sp, ok, err, code))
        return false;
    rowsAffected = int(rows.size());
    return true;
}

bool DbAdo::BulkInsert(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    d->startCall();
    if (!d->open) {
        d->lastError = kNotOpen;
        return false;
    }
    const QString name = SqlCheckedName(table);
    QStringList names;
    for (const QString &c : columns)
        names << SqlCheckedName(c);
    if (name.isEmpty() || names.isEmpty() || names.contains(QString())) {
        d->lastError = QStringLiteral("表名或字段名无效：") + table;
        return false;
    }
    bool nul = false;
    for (const QVariantList &row : rows) {
        if (row.size() != names.size()) {
            d->lastError = QStringLiteral("参数个数不符：语句需要 %1 个，提供了 %2 个").arg(names.size()).arg(row.size());
            return false;
        }
        for (const QVariant &v : row)
            nul = nul || (v.typeId() == QMetaType::QString && HasNulText(v.toString()));
    }
    if (nul)
        return d->refuseNul();
    d->rowsAffected = 0;
    if (rows.isEmpty())
        return true;
    if (g_observed) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QString one = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        for (const QVariantList &row : rows) {
            QVariantList values;
            for (const QVariant &v : row)
                values << DbAdoText::BindValue(v, d->isServer());
            observe(d->connName, one, values);
        }
    }
    return d->isServer() ? d->bulkServer(name, names, rows) : d->bulkSqlite(name, names, rows);
}

// ---------------------------------------------------------------------------------------
// CopyOut: the rows of a table as COPY text, byte for byte what AppendCopyValue writes for
// the values a query of the connection reads (the driver gives a local file's REAL and the
// server's float and numeric columns as doubles, a server boolean as a bool, its dates and
// times as dates), without a QVariant per value.

namespace
{
constexpr qsizetype kCopyChunk = 1 << 20;

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A double as QVariant::toString gives it: the shortest text that reads back as the same
// number, in decimal or exponent form, whichever is shorter. std::to_chars makes the same
// choice, but writes every digit of a large whole number where Qt rounds to the shortest
// digits and pads with zeros, and keeps the sign of zero; those, infinities and NaN take
// Qt's own path. out has room for kDoubleRoom bytes.
constexpr int kDoubleRoom = 64;
int doubleText(char *out, double v)
{
    if (v == 0) {
        *out = '0';
        return 1;
    }
    const auto r = std::to_chars(out, out + kDoubleRoom, v);
    const int n = int(r.ptr - out);
    if (std::isfinite(v) && (n <= 15 || std::memchr(out, 'e', n) || std::memchr(out, '.', n)))
        return n;
    const QByteArray qt = QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
    std::memcpy(out, qt.constData(), qt.size());
    return int(qt.size());
}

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
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (QByteArrayView(text, n).isValidUtf8()) {
            lines.done(escapeCopyText(lines.room(2 * qsizetype(n)), text, n));
        } else {
            // The driver reads text as UTF-16 (the engine's conversion), and it is written
            // back as UTF-8.
            const QByteArray u8 = QString(static_cast<const QChar *>(sqlite3_value_text16(v)),
                                          sqlite3_value_bytes16(v) / int(sizeof(QChar)))
                                      .toUtf8();
            lines.done(escapeCopyText(lines.room(2 * u8.size()), u8.constData(), u8.size()));
        }
    }
    }
}

// A row of the server's COPY text made the same as ours: the columns the driver reads as
// doubles in Qt's text of the number, and the control characters the server escapes
// (\b, \f, \v) as they are (ours escapes only backslash, tab, line feed and return).
void appendServerRow(QByteArray &buf, const char *row, qsizetype size, const QBitArray &doubles)
{
    if (size > 0 && row[size - 1] == '\n')
        --size;
    int column = 0;
    qsizetype at = 0;
    while (at <= size) {
        const char *tab = static_cast<const char *>(std::memchr(row + at, '\t', size - at));
        const qsizetype end = tab ? tab - row : size;
        const char *field = row + at;
        const qsizetype n = end - at;
        double v = 0;
        if (column < doubles.size() && doubles.testBit(column) && !(n == 2 && field[0] == '\\' && field[1] == 'N')
            && std::from_chars(field, field + n, v).ptr == field + n) {
            char text[kDoubleRoom];
            buf.append(text, doubleText(text, v));
        } else {
            for (qsizetype i = 0; i < n; ++i) {
                if (field[i] != '\\' || i + 1 == n) {
                    buf += field[i];
                    continue;
                }
                const char e = field[++i];
                if (e == 'b' || e == 'f' || e == 'v') {
                    buf += e == 'b' ? '\b' : e == 'f' ? '\f' : '\v';
                } else {
                    buf += '\\';
                    buf += e;
                }
            }
        }
        if (!tab)
            break;
        buf += '\t';
        at = end + 1;
        ++column;
    }
    buf += '\n';
}
}  // namespace

bool DbAdo::Private::copyOutSqlite(const QString &table, QStringList *columns,
                                   const std::function<bool(const QByteArray &)> &out)
{
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + quotedName(table)).toUtf8();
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
    Lines lines;
    bool ok = true, written = true;
    int step;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) {
            if (i)
                lines.put('\t');
            putSqliteValue(lines, sqlite3_column_value(st, i));
        }
        lines.put('\n');
        if (lines.size() >= kCopyChunk && !(written = out(lines.take())))
            break;
    }
    if (written && step != SQLITE_DONE) {
        ok = false;
        engineFailure(sqliteError(handle), sqliteCode(handle));
    }
    sqlite3_finalize(st);
    if (ok && written && lines.size() > 0)
        written = out(lines.take());
    if (ok && !written)
        lastError = QStringLiteral("数据未能写出：") + table;
    return ok && written;
}

bool DbAdo::Private::copyOutServer(const QString &table, QStringList *columns,
                                   const std::function<bool(const QByteArray &)> &out)
{
    PGconn *conn = pgConnection(db);
    if (!conn) {
        lastError = QStringLiteral("无法取得 PostgreSQL 连接");
        return false;
    }
    // The columns in order, with the type under a domain as the driver sees it.
    ++statements;
    const QByteArray name = quotedName(table).toUtf8();
    const char *params[] = {name.constData()};
    PGresult *res = PQexecParams(
        conn,
        "SELECT a.attname, coalesce(b.typname, t.typname) FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_type b ON b.oid = t.typbasetype WHERE a.attrelid = $1::regclass AND a.attnum > 0 "
        "AND NOT a.attisdropped ORDER BY a.attnum",
        1, nullptr, params, nullptr, nullptr, 0);
    QString err, code;
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        resultFailure(res, conn, &err, &code);
        PQclear(res);
        return endServerStatement(false, false, err, code);
    }
    // The driver reads a boolean as a bool (written 1 or 0), dates and times as QDate,
    // QDateTime and QTime (written to the second) and a binary value as bytes (written "\x"
    // and hex digits): the select gives the server's text in those forms. Float and numeric
    // columns are read as doubles and written as Qt writes them, from the server's text.
    QStringList select;
    QBitArray doubles(PQntuples(res));
    columns->clear();
    for (int r = 0; r < PQntuples(res); ++r) {
        const QString column = QString::fromUtf8(PQgetvalue(res, r, 0));
        const QByteArray type = PQgetvalue(res, r, 1);
        const QString c = quotedName(column);
        *columns << column;
        if (type == "bool")
            select << c + QStringLiteral("::int");
        else if (type == "timestamp" || type == "timestamptz" || type == "date")
            select << QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(c);
        else if (type == "time")
            select << QStringLiteral("to_char(date '2000-01-01' + %1, 'HH24:MI:SS')").arg(c);
        else if (type == "bytea")
            select << QStringLiteral("E'\\\\x' || encode(%1, 'hex')").arg(c);
        else
            select << c;
        doubles.setBit(r, type == "float4" || type == "float8" || type == "numeric");
    }
    PQclear(res);
    ++statements;
    const QByteArray copy = (QStringLiteral("COPY (SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                             + quotedName(table) + QStringLiteral(") TO STDOUT"))
                                .toUtf8();
    res = PQexec(conn, copy.constData());
    bool ok = PQresultStatus(res) == PGRES_COPY_OUT;
    if (!ok)
        resultFailure(res, conn, &err, &code);
    PQclear(res);
    bool written = true;
    if (ok) {
        const bool plain = doubles.count(true) == 0;
        QByteArray buf;
        buf.reserve(kCopyChunk + 4096);
        char *row = nullptr;
        int n;
        // Each call gives one row; after a failed write the rest is read and dropped, so
        // that the connection is free again.
        while ((n = PQgetCopyData(conn, &row, 0)) > 0) {
            if (written) {
                if (plain && !std::memchr(row, '\\', n))
                    buf.append(row, n);
                else
                    appendServerRow(buf, row, n, doubles);
                if (buf.size() >= kCopyChunk) {
                    written = out(buf);
                    buf.clear();
                }
            }
            PQfreemem(row);
        }
        if (n == -2) {
            ok = false;
            resultFailure(nullptr, conn, &err, &code);
        }
        while ((res = PQgetResult(conn)) != nullptr) {
            if (ok && PQresultStatus(res) != PGRES_COMMAND_OK) {
                ok = false;
                resultFailure(res, conn, &err, &code);
            }
            PQclear(res);
        }
        if (ok && written && !buf.isEmpty())
            written = out(buf);
    }
    if (!endServerStatement(false, ok, err, code))
        return false;
    if (!written)
        lastError = QStringLiteral("数据未能写出：") + table;
    return written;
}

bool DbAdo::CopyOut(const QString &table, QStringList *columns, const std::function<bool(const QByteArray &lines)> &out)
{
    d->startCall();
    if (!d->open) {
        d->lastError = kNotOpen;
        return false;
    }
    return d->isServer() ? d->copyOutServer(table, columns, out) : d->copyOutSqlite(table, columns, out);
}

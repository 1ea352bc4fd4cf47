// Running statements: SQL text or parameters sent to the local file or the server, their
// rows read into a recordset, and failures noted for the connection's message guard.

#include "DbAdoEngine.h"
#include "DbAdoPrivate.h"
#include "StoredValue.h"
#include "DbErrors.h"
#include "ServerValueGuard.h"
#include "SqlDialect.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace DbAdoEngine;

namespace
{
// The refusal of a file attached, or of the set copied out by VACUUM INTO.
const char kAttachRefusal[] = "不能附加其他数据库文件，也不能把数据库复制到其他文件（请用备份），本次操作没有执行！";

// How the values of an SQLite column are read, from its declared type.
enum Conv { ConvAuto = 0, ConvInt, ConvInt64, ConvDouble, ConvBool, ConvDate, ConvText, ConvBlob };

void sqliteTypeOf(const char *decl, int *ado, int *conv)
{
    if (!decl || !*decl) {
        *ado = Recordset::adEmpty;
        *conv = ConvAuto;
        return;
    }
    QByteArray t = QByteArray(decl).toUpper();
    const int paren = t.indexOf('(');
    if (paren >= 0)
        t.truncate(paren);
    t = t.trimmed();
    struct Entry { const char *name; int ado; int conv; };
    static const Entry exact[] = {
        {"INTEGER", Recordset::adInteger, ConvInt}, {"INT", Recordset::adInteger, ConvInt},
        {"INT4", Recordset::adInteger, ConvInt}, {"LONG", Recordset::adInteger, ConvInt},
        {"MEDIUMINT", Recordset::adInteger, ConvInt}, {"COUNTER", Recordset::adInteger, ConvInt},
        {"AUTOINCREMENT", Recordset::adInteger, ConvInt}, {"SERIAL", Recordset::adInteger, ConvInt},
        {"BIGINT", Recordset::adBigInt, ConvInt64}, {"INT8", Recordset::adBigInt, ConvInt64},
        {"BIGSERIAL", Recordset::adBigInt, ConvInt64},
        {"SMALLINT", Recordset::adSmallInt, ConvInt}, {"INT2", Recordset::adSmallInt, ConvInt},
        {"SHORT", Recordset::adSmallInt, ConvInt},
        {"TINYINT", Recordset::adTinyInt, ConvInt}, {"BYTE", Recordset::adTinyInt, ConvInt},
        {"BIT", Recordset::adBoolean, ConvBool}, {"BOOL", Recordset::adBoolean, ConvBool},
        {"BOOLEAN", Recordset::adBoolean, ConvBool}, {"YESNO", Recordset::adBoolean, ConvBool},
        {"LOGICAL", Recordset::adBoolean, ConvBool},
        {"REAL", Recordset::adDouble, ConvDouble}, {"FLOAT", Recordset::adDouble, ConvDouble},
        {"DOUBLE", Recordset::adDouble, ConvDouble}, {"DOUBLE PRECISION", Recordset::adDouble, ConvDouble},
        {"FLOAT8", Recordset::adDouble, ConvDouble},
        {"SINGLE", Recordset::adSingle, ConvDouble}, {"FLOAT4", Recordset::adSingle, ConvDouble},
        {"MONEY", Recordset::adCurrency, ConvDouble}, {"CURRENCY", Recordset::adCurrency, ConvDouble},
        {"SMALLMONEY", Recordset::adCurrency, ConvDouble},
        {"DECIMAL", Recordset::adNumeric, ConvDouble}, {"NUMERIC", Recordset::adNumeric, ConvDouble},
        {"NUMBER", Recordset::adNumeric, ConvDouble},
        {"DATE", Recordset::adDate, ConvDate}, {"DATETIME", Recordset::adDate, ConvDate},
        {"TIMESTAMP", Recordset::adDate, ConvDate}, {"SMALLDATETIME", Recordset::adDate, ConvDate},
        {"DATETIME2", Recordset::adDate, ConvDate}, {"TIME", Recordset::adDate, ConvDate},
        {"TEXT", Recordset::adLongVarWChar, ConvText}, {"MEMO", Recordset::adLongVarWChar, ConvText},
        {"NTEXT", Recordset::adLongVarWChar, ConvText}, {"LONGTEXT", Recordset::adLongVarWChar, ConvText},
        {"LONGCHAR", Recordset::adLongVarWChar, ConvText}, {"CLOB", Recordset::adLongVarWChar, ConvText},
        {"BLOB", Recordset::adLongVarBinary, ConvBlob}, {"IMAGE", Recordset::adLongVarBinary, ConvBlob},
        {"BINARY", Recordset::adLongVarBinary, ConvBlob}, {"VARBINARY", Recordset::adLongVarBinary, ConvBlob},
        {"LONGBINARY", Recordset::adLongVarBinary, ConvBlob}, {"OLEOBJECT", Recordset::adLongVarBinary, ConvBlob},
        {"BYTEA", Recordset::adLongVarBinary, ConvBlob},
    };
    for (const Entry &e : exact) {
        if (t == e.name) {
            *ado = e.ado;
            *conv = e.conv;
            return;
        }
    }
    // SQLite's own affinity rules for the other type words.
    if (t.contains("DATE") || t.contains("TIME")) {
        *ado = Recordset::adDate;
        *conv = ConvDate;
    } else if (t.contains("INT")) {
        *ado = Recordset::adInteger;
        *conv = ConvInt;
    } else if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) {
        *ado = Recordset::adVarWChar;
        *conv = ConvText;
    } else if (t.contains("BLOB")) {
        *ado = Recordset::adLongVarBinary;
        *conv = ConvBlob;
    } else if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB")) {
        *ado = Recordset::adDouble;
        *conv = ConvDouble;
    } else {
        *ado = Recordset::adNumeric;
        *conv = ConvDouble;
    }
}

// The column is read as its value once: each sqlite3_column_* call takes the connection's lock,
// each sqlite3_value_* call on what it gave none. A connection is used by one thread at a time,
// so the value needs no lock of its own.
inline RsCell sqliteCell(Recordset::Private *rs, sqlite3_stmt *st, int i, int conv)
{
    RsCell c{};
    sqlite3_value *const value = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        c.i = v;
        switch (conv) {
        case ConvBool:
            c.tag = RsCell::Bool;
            c.i = v != 0;
            break;
        case ConvDouble:
            c.tag = RsCell::Double;
            c.d = double(v);
            break;
        case ConvInt64: c.tag = RsCell::Int64; break;
        default: c.tag = (v >= INT_MIN && v <= INT_MAX) ? RsCell::Int : RsCell::Int64; break;
        }
        break;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(value);
        if (conv == ConvBool) {
            c.tag = RsCell::Bool;
            c.i = v != 0;
        } else {
            c.tag = RsCell::Double;
            c.d = v;
        }
        break;
    }
    case SQLITE_TEXT: {
        const char *t = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const int n = sqlite3_value_bytes(value);
        if (conv == ConvDate && DbAdoText::ParseDateKey(t, n, &c.i)) {
            // Its QDateTime is made when asked for (see Recordset::Private::dateValues).
            c.tag = RsCell::Date;
            break;
        }
        c = rs->heapCell(RsCell::Utf8, t, n, n);
        break;
    }
    case SQLITE_BLOB: {
        const int n = sqlite3_value_bytes(value);
        c = rs->heapCell(RsCell::Blob, sqlite3_value_blob(value), n, n);
        break;
    }
    default: break;
    }
    return c;
}

// An expression column has no declared type: its values tell.
void settleAutoTypes(Recordset::Private *rs)
{
    for (int c = 0; c < rs->cols; ++c) {
        RsField &f = rs->fields[c];
        if (f.type != Recordset::adEmpty)
            continue;
        f.type = Recordset::adVarWChar;
        for (int r = 0; r < rs->rows; ++r) {
            const RsCell &cell = rs->row(r)[c];
            if (cell.tag == RsCell::Null)
                continue;
            switch (cell.tag) {
            case RsCell::Int: f.type = Recordset::adInteger; break;
            case RsCell::Int64: f.type = Recordset::adBigInt; break;
            case RsCell::Double: f.type = Recordset::adDouble; break;
            case RsCell::Blob: f.type = Recordset::adLongVarBinary; break;
            default: break;
            }
            break;
        }
    }
}

// True when only blanks, semicolons and comments are left.
bool onlyBlanks(const char *p, const char *end)
{
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (*p == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(*p == '*' && p[1] == '/'))
                ++p;
            p += 2;
        } else {
            return false;
        }
    }
    return true;
}

int adoTypeOfServer(const QSqlField &f)
{
    switch (f.typeID()) {  // PostgreSQL type oids
    case 16: return Recordset::adBoolean;
    case 17: return Recordset::adLongVarBinary;
    case 20: return Recordset::adBigInt;
    case 21: return Recordset::adSmallInt;
    case 23: case 26: return Recordset::adInteger;
    case 25: return Recordset::adLongVarWChar;
    case 700: return Recordset::adSingle;
    case 701: return Recordset::adDouble;
    case 790: return Recordset::adCurrency;
    case 1700: return Recordset::adNumeric;
    case 1082: case 1083: case 1266: return Recordset::adDate;
    case 1114: case 1184: return Recordset::adDBTimeStamp;
    default: break;
    }
    switch (f.metaType().id()) {
    case QMetaType::Int: return Recordset::adInteger;
    case QMetaType::LongLong: return Recordset::adBigInt;
    case QMetaType::Double: return Recordset::adDouble;
    case QMetaType::Bool: return Recordset::adBoolean;
    case QMetaType::QByteArray: return Recordset::adLongVarBinary;
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: return Recordset::adDate;
    default: return Recordset::adVarWChar;
    }
}

}

namespace
{
// The driver reads a text through QString::fromUtf8, which drops a leading byte-order mark:
// the text keeps it, as stored (the result's bytes are the server's). res is the result of the
// query's current row, looked up once per row (null until then).
const PGresult *serverResult(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGresult*") != 0 && qstrcmp(h.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(h.constData());
}

void keepServerBom(const QSqlQuery &q, const PGresult *&res, int column, QVariant &v)
{
    if (!res)
        res = serverResult(q);
    if (!res)
        return;
    // A forward-only query reads a row at a time: its result holds the current row alone.
    const int row = PQntuples(res) == 1 ? 0 : q.at();
    if (row < 0 || row >= PQntuples(res) || PQgetlength(res, row, column) < 3
        || std::memcmp(PQgetvalue(res, row, column), "\xEF\xBB\xBF", 3) != 0)
        return;
    v = QVariant(QString(QChar(0xFEFF)) + v.toString());
}

// How a server column's values go into cells: most kinds straight from the result's text
// (the driver would make a QVariant of each, only for the cell to copy it again), the rest
// through the driver. A text that is not in the plain form the server writes by default
// (another date style, a fraction of a millisecond, a day the clock changes on) goes through
// the driver too, so that every value is the one the driver gives.
enum ServerConv { ServerQt, ServerText, ServerInt, ServerInt64, ServerDouble, ServerBool, ServerStamp, ServerDay };

ServerConv serverConvOf(const QSqlField &f)
{
    switch (f.typeID()) {
    case 16: return ServerBool;
    case 20: return ServerInt64;
    case 21: case 23: return ServerInt;
    case 700: case 701: case 1700: return ServerDouble;
    case 1082: return ServerDay;
    case 1114: return ServerStamp;
    default: return f.metaType().id() == QMetaType::QString ? ServerText : ServerQt;
    }
}

// The cell of a value in the result's text; false when the driver is to read it.
bool serverCell(ServerConv conv, const PGresult *res, int row, int column, Recordset::Private *rs, RsCell *cell)
{
    if (PQgetisnull(res, row, column)) {
        *cell = RsCell{};
        return true;
    }
    const char *s = PQgetvalue(res, row, column);
    const int len = PQgetlength(res, row, column);
    RsCell c{};
    switch (conv) {
    case ServerText:
        *cell = rs->heapCell(RsCell::Utf8, s, len, qint32(len));
        return true;
    case ServerInt:
    case ServerInt64: {
        const auto r = std::from_chars(s, s + len, c.i);
        if (r.ec != std::errc() || r.ptr != s + len || (conv == ServerInt && c.i != qint64(qint32(c.i))))
            return false;
        c.tag = conv == ServerInt ? RsCell::Int : RsCell::Int64;
        break;
    }
    case ServerDouble: {
        const auto r = std::from_chars(s, s + len, c.d);
        if (r.ec != std::errc() || r.ptr != s + len || !std::isfinite(c.d))
            return false;
        c.tag = RsCell::Double;
        break;
    }
    case ServerBool:
        if (len != 1 || (s[0] != 't' && s[0] != 'f'))
            return false;
        c.tag = RsCell::Bool;
        c.i = s[0] == 't';
        break;
    case ServerStamp:
    case ServerDay:
        // At most milliseconds: a finer fraction is the driver's to round.
        if (len > 23 || !DbAdoText::ParseDateKey(s, len, &c.i)
            || !rs->plainDay(c.i / Recordset::RawValue::kMsPerDay))
            return false;
        c.tag = RsCell::Date;
        break;
    case ServerQt: return false;
    }
    *cell = c;
    return true;
}
}  // namespace

namespace DbAdoEngine
{
bool bindSqlite(sqlite3 *h, sqlite3_stmt *st, const QVariantList &params, QString *err)
{
    const int n = sqlite3_bind_parameter_count(st);
    if (n != params.size()) {
        *err = QStringLiteral("参数个数不符：语句需要 %1 个，提供了 %2 个").arg(n).arg(params.size());
        return false;
    }
    return bindSqliteAt(h, st, params, 1, err);
}

bool bindSqliteAt(sqlite3 *h, sqlite3_stmt *st, const QVariantList &params, int first, QString *err)
{
    const int n = int(params.size());
    for (int i = 0; i < n; ++i) {
        const QVariant v = DbAdoText::BindValue(params.at(i), false);
        const int at = first + i;
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(st, at, v.toBool() ? 1 : 0); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULong:
            case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, at, v.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(st, at, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, at, s.constData(), int(s.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            *err = sqliteError(h);
            return false;
        }
    }
    return true;
}
}

bool DbAdo::Private::serverPlain(const QString &sql)
{
    settleBulk();
    ++statements;
    if (g_observed)
        observe(connName, sql, {});
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    engineFailure(queryError(q.lastError()), q.lastError().nativeErrorCode());
    return false;
}

void DbAdo::Private::startCall()
{
    settleBulk();
    lastError.clear();
    if (transDepth == 0 || !rollbackOnly)
        errorCode.clear();
}

void DbAdo::Private::engineFailure(const QString &text, const QString &code)
{
    // The server guard's refusal is the program's own, in the user's words on every path.
    if (code == QLatin1String(ServerValueGuard::kRefusedCode))
        if (const QString words = ServerValueGuard::ServerGuardWords(text); !words.isEmpty()) {
            NoteDbFailure(text, code);
            lastError = words;
            if (transDepth == 0 || !rollbackOnly || errorCode.isEmpty())
                errorCode = QStringLiteral("EXACT");
            return;
        }
    lastError = text;
    if (transDepth == 0 || !rollbackOnly || errorCode.isEmpty())
        errorCode = code;
    NoteDbFailure(text, code);
}

bool DbAdo::Private::run(const QString &sql, const QVariantList *params, Recordset::Private *rs)
{
    settleBulk();
    if (!open) {
        lastError = kNotOpen;
        return false;
    }
    if (sql.trimmed().isEmpty()) {
        lastError = QStringLiteral("SQL 语句为空");
        return false;
    }
    // A NUL character ends a text on the server (the statement breaks) and cuts it short in
    // a file, half a surrogate pair turns into "?": neither reaches SQL. The statement fails
    // as a failed statement would.
    if (const QString why = textRefusal(sql, params); !why.isEmpty())
        return refuseValue(why);
    if (g_observed) {
        QVariantList values;
        if (params)
            for (const QVariant &v : *params)
                values << DbAdoText::BindValue(v, isServer());
        observe(connName, sql, values);
    }
    return isServer() ? runServer(sql, params, rs) : runSqlite(sql, params, rs);
}

QString DbAdo::Private::textRefusal(const QString &sql, const QVariantList *params)
{
    QString why = StoredValueRefusal(QVariant(sql));
    if (!params || !why.isEmpty())
        return why;
    // Dates only where they are stored: a query may compare finer times.
    const QString head = sql.trimmed().left(6);
    const bool writes = head.compare(QLatin1String("insert"), Qt::CaseInsensitive) == 0
                        || head.compare(QLatin1String("update"), Qt::CaseInsensitive) == 0;
    for (qsizetype i = 0; why.isEmpty() && i < params->size(); ++i) {
        const int type = params->at(i).typeId();
        if (type == QMetaType::QString || type == QMetaType::ULongLong || type == QMetaType::ULong
            || (writes && (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime
                           || type == QMetaType::Double || type == QMetaType::Float)))
            if (!(why = StoredValueRefusal(params->at(i))).isEmpty()) {
                // Named by its field where the statement writes it as a plain value.
                if (const QString place = DbAdoRangeText::ParamField(sql, int(i) + 1); !place.isEmpty())
                    why = place + QStringLiteral("：") + why;
                else if (params->size() > 1)
                    why = QStringLiteral("第 %1 个值").arg(i + 1) + why;
            }
    }
    return why;
}

bool DbAdo::Private::refuseValue(const QString &why)
{
    const bool nul = why.contains(QLatin1String("NUL"));
    lastError = nul ? kDbNulTextMessage : why;
    if (transDepth == 0 || !rollbackOnly || errorCode.isEmpty())
        errorCode = nul ? QStringLiteral("NUL") : QStringLiteral("EXACT");
    if (transDepth > 0 && continueOnError == 0)
        rollbackOnly = true;
    return false;
}

bool DbAdo::Private::runSqlite(const QString &sql, const QVariantList *params, Recordset::Private *rs)
{
    const QByteArray text = sql.toUtf8();
    const char *p = text.constData();
    const char *const end = p + text.size();
    bool multi = false;
    bool first = true;
    int changes = 0;
    QString err;
    QString refusal;  // a value refused before the statement ran
    bool ok = true;

    while (ok && p < end) {
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        attachRefused = false;
        if (sqlite3_prepare_v2(handle, p, int(end - p), &st, &tail) != SQLITE_OK) {
            err = sqliteError(handle);
            sqlite3_finalize(st);
            if (attachRefused)
                refusal = QString::fromUtf8(kAttachRefusal);
            ok = false;
            break;
        }
        p = tail ? tail : end;
        if (!st)
            continue;  // blanks or a comment
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(st, sqlite3_finalize);
        if (!sqlite3_stmt_readonly(st)) {
            // Rows are checked as they are written: a statement that makes or drops a table
            // or view writes none (the checks follow it at the next that does).
            const QByteArray statement = QByteArray(sqlite3_sql(st)).trimmed();
            const QByteArray head = statement.left(6).toUpper();
            if (head.startsWith("ALTER"))
                dropRanges(statement);
            else if (head != "CREATE" && !head.startsWith("DROP")) {
                keepRanges();
                refusal = statementRanges(statement, first ? params : nullptr);
                if (!refusal.isEmpty()) {
                    ok = false;
                    break;
                }
            }
        }
        if (first) {
            first = false;
            if (!onlyBlanks(p, end)) {
                if (rs || params) {
                    err = QStringLiteral("一次只能执行一条语句");
                    ok = false;
                    break;
                }
                // Several statements run whole or not at all, as on the server.
                multi = true;
                ++statements;
                if (!sqliteExec(handle, "SAVEPOINT dbado_multi", &err)) {
                    ok = false;
                    break;
                }
            }
            if (params && !bindSqlite(handle, st, *params, &err)) {
                ok = false;
                break;
            }
        }
        if (rs) {
            const int cols = sqlite3_column_count(st);
            rs->startRows(cols);
            rs->fields.resize(cols);
            for (int c = 0; c < cols; ++c) {
                RsField &f = rs->fields[c];
                f.name = QString::fromUtf8(sqlite3_column_name(st, c));
                sqliteTypeOf(sqlite3_column_decltype(st, c), &f.type, &f.conv);
            }
        }
        ++statements;
        const int before = sqlite3_total_changes(handle);
        QVarLengthArray<int, 32> convs;
        if (rs) {
            for (int c = 0; c < rs->cols; ++c)
                convs.append(rs->fields[c].conv);
        }
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                if (rs) {
                    const int cols = rs->cols;
                    RsCell *row = rs->appendRow();
                    for (int c = 0; c < cols; ++c)
                        row[c] = sqliteCell(rs, st, c, convs[c]);
                }
                continue;
            }
            if (rc != SQLITE_DONE) {
                err = sqliteError(handle);
                if (attachRefused)  // authorized again as it runs (a schema changed since it was prepared)
                    refusal = QString::fromUtf8(kAttachRefusal);
                ok = false;
            }
            break;
        }
        if (ok && sqlite3_total_changes(handle) != before)
            changes += sqlite3_changes(handle);
    }
    if (multi) {
        statements += ok ? 1 : 2;
        if (ok) {
            ok = sqliteExec(handle, "RELEASE dbado_multi", &err);
        } else {
            sqliteExec(handle, "ROLLBACK TO dbado_multi");
            sqliteExec(handle, "RELEASE dbado_multi");
            rangeTemp = -1;  // the triggers are compared again: the rollback may have taken some back
        }
    }
    if (!ok) {
        if (!refusal.isEmpty())
            return refuseValue(refusal);
        engineFailure(err, sqliteCode(handle));
        // The statement undid itself; the transaction is ended all the same, as on the server.
        if (transDepth > 0 && continueOnError == 0)
            rollbackOnly = true;
        return false;
    }
    if (rs)
        settleAutoTypes(rs);
    rowsAffected = changes;
    return true;
}

bool DbAdo::Private::endServerStatement(bool sp, bool ok, const QString &err, const QString &code)
{
    if (sp) {
        if (ok) {
            if (!serverPlain(QStringLiteral("RELEASE SAVEPOINT dbado_sp")))
                return false;
        } else {
            serverPlain(QStringLiteral("ROLLBACK TO SAVEPOINT dbado_sp"));
            serverPlain(QStringLiteral("RELEASE SAVEPOINT dbado_sp"));
        }
    }
    if (!ok) {
        engineFailure(err, code);
        if (transDepth > 0 && !sp)
            rollbackOnly = true;  // the server has ended the transaction
        return false;
    }
    return true;
}

bool DbAdo::Private::runServer(const QString &sql, const QVariantList *params, Recordset::Private *rs)
{
    // The driver reads only the first result of a text of several statements, so a later
    // statement's failure would pass unseen: such texts run one statement at a time, whole
    // or not at all.
    const QStringList parts = DbAdoText::SplitStatements(sql);
    if (parts.size() <= 1)
        if (const QString why = serverJudgedTexts(sql, params); !why.isEmpty())
            return refuseValue(why);
    // A table made, changed or dropped: its date columns are read again.
    if (const QString head = sql.trimmed().left(6).toUpper(); head == QLatin1String("CREATE") || head.startsWith(QLatin1String("ALTER"))
        || head.startsWith(QLatin1String("DROP")))
        serverJudgedTables.clear();
    if (parts.size() > 1) {
        if (rs || params) {
            lastError = QStringLiteral("一次只能执行一条语句");
            return false;
        }
        const bool outer = transDepth == 0;
        if (!serverPlain(outer ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT dbado_multi")))
            return false;
        bool ok = true;
        int changes = 0;
        for (const QString &part : parts) {
            ok = runServer(part, nullptr, nullptr);
            if (!ok)
                break;
            changes += rowsAffected;
        }
        const QString err = lastError;
        if (ok) {
            ok = serverPlain(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT dbado_multi"));
        } else {
            if (outer) {
                serverPlain(QStringLiteral("ROLLBACK"));
            } else {
                serverPlain(QStringLiteral("ROLLBACK TO SAVEPOINT dbado_multi"));
                serverPlain(QStringLiteral("RELEASE SAVEPOINT dbado_multi"));
            }
            lastError = err;
            if (!outer && continueOnError == 0)
                rollbackOnly = true;
        }
        if (ok)
            rowsAffected = changes;
        return ok;
    }

    if (!guardChecking && mayTurnGuardOff(sql))
        return runServerGuarded(sql, params, rs);

    // A failed statement aborts a PostgreSQL transaction; under a savepoint it only undoes
    // itself and the transaction goes on. The savepoint costs two round trips, so it is
    // taken only for a caller that goes on after a failure.
    const bool sp = transDepth > 0 && continueOnError > 0;
    if (sp && !serverPlain(QStringLiteral("SAVEPOINT dbado_sp")))
        return false;
    ++statements;
    QSqlQuery q(db);
    q.setForwardOnly(rs != nullptr);  // rows are copied as they come: no need to keep the result
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ok;
    if (params) {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : *params)
                q.addBindValue(DbAdoText::BindValue(v, true));
            ok = q.exec();
        }
    } else {
        ok = q.exec(sql);
    }
    QString err;
    QString code;
    if (!ok) {
        err = queryError(q.lastError());
        code = q.lastError().nativeErrorCode();
    } else if (rs) {
        const QSqlRecord rec = q.record();
        const int cols = int(rec.count());
        rs->startRows(cols);
        rs->fields.resize(cols);
        QVarLengthArray<bool, 32> isDate;
        QVarLengthArray<ServerConv, 32> conv;
        for (int c = 0; c < cols; ++c) {
            const QSqlField f = rec.field(c);
            rs->fields[c].name = f.name();
            rs->fields[c].type = adoTypeOfServer(f);
            isDate.append(f.metaType().id() == QMetaType::QDate);
            conv.append(serverConvOf(f));
        }
        while (q.next()) {
            RsCell *row = rs->appendRow();
            const PGresult *res = serverResult(q);
            // A forward-only query reads a row at a time: its result holds the current row alone.
            const int at = res && PQntuples(res) == 1 ? 0 : q.at();
            const bool raw = res && at >= 0 && at < PQntuples(res) && PQnfields(res) == cols;
            for (int c = 0; c < cols; ++c) {
                if (raw && serverCell(conv[c], res, at, c, rs, &row[c]))
                    continue;
                QVariant v = q.value(c);
                if (v.typeId() == QMetaType::QString)
                    keepServerBom(q, res, c, v);
                if (isDate[c] && !v.isNull())
                    row[c] = rs->encode(QVariant(QDateTime(v.toDate(), QTime(0, 0))), true);
                else
                    row[c] = rs->encode(v, true);
            }
        }
        if (q.lastError().isValid()) {
            ok = false;
            err = queryError(q.lastError());
            code = q.lastError().nativeErrorCode();
        }
    } else {
        rowsAffected = q.numRowsAffected();
    }
    q.finish();
    if (!endServerStatement(sp, ok, err, code))
        return false;
    if (rs)
        rowsAffected = 0;
    return true;
}

namespace
{
// The statement's first word, lower-case, past blanks, comments and opening parentheses, as
// the server's own scanner reads it.
QString firstWord(const QString &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && (sql[i].isSpace() || sql[i] == QLatin1Char('(')))
            ++i;
        if (i + 1 < n && sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (i + 1 < n && sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
            int depth = 1;
            for (i += 2; i < n && depth > 0;) {
                if (i + 1 < n && sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (i + 1 < n && sql[i] == QLatin1Char('*') && sql[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            continue;
        }
        break;
    }
    const qsizetype from = i;
    while (i < n && (sql[i].isLetter() || sql[i] == QLatin1Char('_')))
        ++i;
    return sql.mid(from, i - from).toLower();
}
} // namespace

bool DbAdo::Private::mayTurnGuardOff(const QString &sql)
{
    // A write of rows and a transaction's control leave the schema and the session's settings
    // as they are; VACUUM, ANALYZE and CHECKPOINT run outside a transaction and touch neither.
    // A query too, but for SELECT … INTO, which makes a table: one whose text holds the word
    // anywhere is checked (a keyword cannot be quoted, so none is missed). Every other statement
    // (EXPLAIN, which runs CREATE TABLE AS, and an unknown word among them) is checked after it ran.
    static const QSet<QString> plain{
        QStringLiteral("insert"),   QStringLiteral("update"),   QStringLiteral("delete"),     QStringLiteral("merge"),
        QStringLiteral("copy"),     QStringLiteral("begin"),    QStringLiteral("start"),      QStringLiteral("commit"),
        QStringLiteral("end"),      QStringLiteral("rollback"), QStringLiteral("abort"),      QStringLiteral("savepoint"),
        QStringLiteral("release"),  QStringLiteral("show"),     QStringLiteral("fetch"),      QStringLiteral("move"),
        QStringLiteral("close"),    QStringLiteral("declare"),  QStringLiteral("lock"),       QStringLiteral("listen"),
        QStringLiteral("notify"),   QStringLiteral("unlisten"), QStringLiteral("deallocate"), QStringLiteral("vacuum"),
        QStringLiteral("analyze"),  QStringLiteral("checkpoint")};
    static const QSet<QString> queries{QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values"), QStringLiteral("table")};
    const QString head = firstWord(sql);
    if (queries.contains(head))
        return sql.contains(QLatin1String("into"), Qt::CaseInsensitive);
    return !plain.contains(head);
}

bool DbAdo::Private::runServerGuarded(const QString &sql, const QVariantList *params, Recordset::Private *rs)
{
    // The statement runs in a transaction (or under a savepoint of the one open: the caller's,
    // a text of several statements' or one a statement began), the guard is read after it, and
    // what would leave it off is undone before anything else can write.
    PGconn *conn = pgConnection(db);
    const bool outer = transDepth == 0 && (!conn || PQtransactionStatus(conn) == PQTRANS_IDLE);
    if (loginReplica < 0)
        loginReplica = ServerValueGuard::LoginSetsReplica(db) ? 1 : 0;
    if (!serverPlain(outer ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT dbado_guard")))
        return false;
    const auto undo = [&] {
        if (outer) {
            serverPlain(QStringLiteral("ROLLBACK"));
        } else {
            serverPlain(QStringLiteral("ROLLBACK TO SAVEPOINT dbado_guard"));
            serverPlain(QStringLiteral("RELEASE SAVEPOINT dbado_guard"));
        }
    };
    guardChecking = true;
    bool ok = runServer(sql, params, rs);
    guardChecking = false;
    if (!ok && errorCode == QLatin1String("2BP01")) {
        // A column the guard's triggers name cannot be dropped or changed while they stand:
        // the server names them; they go first, and are made again after the statement.
        static const QRegularExpression ours(QStringLiteral("trigger (spadesk_guard_[iu]) on table (\\S+) depends on"));
        QStringList drops;
        for (auto it = ours.globalMatch(lastError); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            drops << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(m.captured(1), SqlIdent(m.captured(2)));
        }
        if (!drops.isEmpty()) {
            undo();
            if (!serverPlain(outer ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT dbado_guard")))
                return false;
            ok = true;
            for (qsizetype i = 0; ok && i < drops.size(); ++i)
                ok = serverPlain(drops.at(i));
            guardChecking = true;
            ok = ok && runServer(sql, params, rs);
            guardChecking = false;
        }
    }
    if (!ok) {
        const QString err = lastError, code = errorCode;
        undo();
        lastError = err;
        errorCode = code;
        // One that cannot run in a transaction (CREATE DATABASE, … CONCURRENTLY) touches no
        // trigger: it runs as it is.
        if (outer && code == QLatin1String("25001")) {
            guardChecking = true;
            ok = runServer(sql, params, rs);
            guardChecking = false;
        }
        return ok;
    }
    const int changes = rowsAffected;
    QString refusal;
    bool login = loginReplica > 0;
    if (ServerValueGuard::KeepAfterStatement(db, &refusal, &login, &guardTriggers) == ServerValueGuard::AfterStatement::Refused) {
        undo();
        serverJudgedTables.clear();
        return refuseValue(refusal);
    }
    if (!serverPlain(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT dbado_guard")))
        return false;
    loginReplica = login ? 1 : 0;
    rowsAffected = changes;
    return true;
}

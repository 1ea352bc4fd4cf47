// Many rows at once into one table (BulkInsert): one prepared insert on the local file, a
// COPY stream on the server, whose answer may be waited for later (BulkInsertStart/Finish).

#include "DbAdoEngine.h"
#include "DbAdoPrivate.h"
#include "DbErrors.h"
#include "SqlDialect.h"
#include "StoredValue.h"

#include <QSqlDriver>
#include <QVarLengthArray>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cstring>

using namespace DbAdoEngine;

namespace
{
// Rows put in by one statement. Under the load's savepoint the engine copies every page a
// statement changes once per statement (into a journal that has long left memory): with one
// row a statement, each row paid a page copy for the table and for each of its indexes.
constexpr qsizetype kRowsPerStatement = 64;

QByteArray insertText(const QString &table, const QStringList &columns, qsizetype rows)
{
    QString one = QStringLiteral("(?");
    for (qsizetype i = 1; i < columns.size(); ++i)
        one += QStringLiteral(",?");
    one += QLatin1Char(')');
    QStringList all(rows, one);
    return (QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES ") + all.join(QLatin1Char(',')))
        .toUtf8();
}
}  // namespace

bool DbAdo::Private::bulkSqlite(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    const qsizetype width = columns.size();
    const qsizetype per =
        qBound(qsizetype(1), qsizetype(sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, -1)) / width, kRowsPerStatement);
    QString err;
    keepRanges();
    // The rows' whole numbers checked here, the insert made without the triggers that check
    // them row by row (the engine compiles them into a statement when it is prepared).
    QString refusal;
    const bool checked = bulkRanges(table, columns, rows, &refusal);
    if (!refusal.isEmpty())
        return refuseValue(refusal);
    // The savepoint makes the load all or nothing, inside a transaction or not.
    ++statements;
    if (!sqliteExec(handle, "SAVEPOINT dbado_bulk", &err)) {
        engineFailure(err, sqliteCode(handle));
        if (transDepth > 0 && continueOnError == 0)
            rollbackOnly = true;
        return false;
    }
    ++statements;
    // One statement of per rows, and one for the rows left after the last whole group.
    sqlite3_stmt *full = nullptr, *rest = nullptr;
    const qsizetype left = rows.size() % per;
    int triggers = 1;
    if (checked)
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
    const auto prepare = [&](qsizetype n, sqlite3_stmt **st) {
        const QByteArray sql = insertText(table, columns, n);
        return sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), st, nullptr) == SQLITE_OK;
    };
    bool ok = (rows.size() < per || prepare(per, &full)) && (left == 0 || prepare(left, &rest));
    if (checked)
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, triggers, nullptr);
    QString code;
    if (!ok) {
        err = sqliteError(handle);
        code = sqliteCode(handle);
    }
    for (qsizetype r = 0; ok && r < rows.size();) {
        const qsizetype n = r + per <= rows.size() ? per : left;
        sqlite3_stmt *st = n == per ? full : rest;
        for (qsizetype i = 0; ok && i < n; ++i)
            ok = bindSqliteAt(handle, st, rows.at(r + i), int(i * width) + 1, &err);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        if (!ok) {
            if (err.isEmpty())
                err = sqliteError(handle);
            code = sqliteCode(handle);
        }
        sqlite3_reset(st);
        r += n;
    }
    sqlite3_finalize(full);
    sqlite3_finalize(rest);
    ++statements;
    if (ok && !sqliteExec(handle, "RELEASE dbado_bulk", &err)) {
        ok = false;
        code = sqliteCode(handle);
    }
    if (!ok) {
        sqliteExec(handle, "ROLLBACK TO dbado_bulk");
        sqliteExec(handle, "RELEASE dbado_bulk");
        rangeTemp = -1;  // the triggers are compared again: the rollback may have taken some back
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
    // Whole numbers and texts, most of what is loaded, straight into the line: the same text
    // as through QVariant::toString and toUtf8, without their copies.
    const bool null = value.isNull();
    if (!null && (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)) {
        char text[24];
        buf.append(text, std::to_chars(text, text + sizeof text, value.toLongLong()).ptr - text);
        return;
    }
    if (!null && value.typeId() == QMetaType::QString) {
        const QString &s = *static_cast<const QString *>(value.constData());
        const char16_t *in = reinterpret_cast<const char16_t *>(s.constData());
        const qsizetype n = s.size();
        QVarLengthArray<char, 256> narrow(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (in[i] >= 0x80) {
                const QByteArray text = s.toUtf8();
                appendCopyText(buf, text.constData(), text.size());
                return;
            }
            narrow[i] = char(in[i]);
        }
        appendCopyText(buf, narrow.constData(), n);
        return;
    }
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

void DbAdoEngine::resultFailure(PGresult *res, PGconn *conn, QString *err, QString *code)
{
    const char *text = res ? PQresultErrorMessage(res) : nullptr;
    *err = QString::fromUtf8(text && *text ? text : PQerrorMessage(conn)).trimmed();
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    *code = state ? QString::fromLatin1(state) : QString();
}

PGconn *DbAdoEngine::pgConnection(const QSqlDatabase &db)
{
    const QVariant hv = db.driver()->handle();
    // The driver's handle is named by its typedef or by the struct under it.
    if (!hv.isValid() || (qstrcmp(hv.typeName(), "PGconn*") != 0 && qstrcmp(hv.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(hv.constData());
}

bool DbAdo::Private::bulkServerStart(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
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
    PGresult *res = PQexec(conn, copy.constData());
    if (PQresultStatus(res) != PGRES_COPY_IN) {
        QString err, code;
        resultFailure(res, conn, &err, &code);
        PQclear(res);
        return endServerStatement(sp, false, err, code);
    }
    PQclear(res);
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
    bulkPending = true;
    bulkSavepoint = sp;
    bulkSent = sent;
    return true;
}

void DbAdo::Private::settleBulk()
{
    if (!bulkPending)
        return;
    bulkPending = false;
    PGconn *conn = pgConnection(db);
    bool ok = true;
    QString err, code;
    while (PGresult *res = PQgetResult(conn)) {
        if (ok && PQresultStatus(res) != PGRES_COMMAND_OK) {
            ok = false;
            resultFailure(res, conn, &err, &code);
        }
        PQclear(res);
    }
    if (ok && !bulkSent) {
        ok = false;
        resultFailure(nullptr, conn, &err, &code);
    }
    bulkOutcome.ok = endServerStatement(bulkSavepoint, ok, err, code);
    if (!bulkOutcome.ok) {
        bulkOutcome.error = lastError;
        bulkOutcome.code = errorCode;
    }
}

bool DbAdo::BulkInsert(const QString &table, const QStringList &columns, const QList<QVariantList> &rows, bool engineText)
{
    return BulkInsertStart(table, columns, rows, engineText) && BulkInsertFinish();
}

bool DbAdo::BulkInsertFinish()
{
    d->settleBulk();
    const Private::BulkOutcome outcome = d->bulkOutcome;
    d->bulkOutcome = {};
    d->lastError = outcome.error;
    if (!outcome.ok && (d->transDepth == 0 || !d->rollbackOnly || d->errorCode.isEmpty()))
        d->errorCode = outcome.code;
    d->rowsAffected = outcome.ok ? outcome.rows : 0;
    return outcome.ok;
}

bool DbAdo::BulkInsertStart(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                            bool engineText)
{
    d->startCall();
    d->bulkOutcome = {};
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
    // Every value as the save writes it (StoredValue.h): exactly, or the load is refused.
    for (const QVariantList &row : rows) {
        if (row.size() != names.size()) {
            d->lastError = QStringLiteral("参数个数不符：语句需要 %1 个，提供了 %2 个").arg(names.size()).arg(row.size());
            return false;
        }
    }
    for (const QVariantList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            if (const QString why = StoredValueRefusal(row.at(c)); !why.isEmpty())
                return d->refuseValue(QStringLiteral("表【%1】字段【%2】的").arg(table, columns.at(c)) + why);
    if (d->isServer() && !engineText)
        if (const QString why = d->serverBulkJudged(name, columns, rows); !why.isEmpty())
            return d->refuseValue(why);
    d->rowsAffected = 0;
    if (rows.isEmpty())
        return true;
    d->bulkOutcome.rows = int(rows.size());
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
    return d->isServer() ? d->bulkServerStart(name, names, rows) : d->bulkSqlite(name, names, rows);
}

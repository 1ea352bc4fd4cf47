#include "DbAdoPrivate.h"
#include "DbAdoObserver.h"
#include "DbClaim.h"
#include "DbErrors.h"
#include "DbTransactionCount.h"
#include "SqlDialect.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <atomic>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace
{
// Connections with an open (outermost) transaction, and how many of them stand for another
// workstation in a test.
std::atomic<int> g_openTransactions{0};
std::atomic<int> g_otherWorkstations{0};

std::atomic<int> g_connSeq{0};

const QString kNotOpen = QStringLiteral("数据库未连接");
const QString kWrongPassword = QStringLiteral("数据库密码错误");
const char *const kPwdTable = "DbAdo_Pwd";
// The advisory-lock key of the claim on a whole server database ("spadesk" in ASCII).
const qint64 kWholeDatabaseClaim = 0x7370616465736bLL;

// The statement observers by connection (SetStatementObserver); g_observed spares every
// statement the look-up while there is none.
bool g_observed = false;
QHash<QString, StatementObserver> &observers()
{
    static QHash<QString, StatementObserver> map;
    return map;
}
void observe(const QString &conn, const QString &sql, const QVariantList &values)
{
    const auto it = observers().constFind(conn);
    if (it != observers().constEnd())
        (*it)(sql, values);
}

QString sqliteError(sqlite3 *h) { return QString::fromUtf8(sqlite3_errmsg(h)); }
// The code of a local file's failure, told apart from the server's five-character codes.
QString sqliteCode(sqlite3 *h) { return QStringLiteral("sqlite:") + QString::number(sqlite3_extended_errcode(h)); }

QString queryError(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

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

inline RsCell sqliteCell(Recordset::Private *rs, sqlite3_stmt *st, int i, int conv)
{
    RsCell c{};
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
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
        const double v = sqlite3_column_double(st, i);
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
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        QDate date;
        QTime time;
        if (conv == ConvDate && DbAdoText::ParseDateParts(t, n, &date, &time)) {
            // Its QDateTime is made when asked for (see Recordset::Private::dateValues).
            c.tag = RsCell::Date;
            c.i = Recordset::RawValue::DateKey(date, time);
            break;
        }
        c = rs->heapCell(RsCell::Utf8, t, n, n);
        break;
    }
    case SQLITE_BLOB: {
        const int n = sqlite3_column_bytes(st, i);
        c = rs->heapCell(RsCell::Blob, sqlite3_column_blob(st, i), n, n);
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

bool bindSqlite(sqlite3 *h, sqlite3_stmt *st, const QVariantList &params, QString *err)
{
    const int n = sqlite3_bind_parameter_count(st);
    if (n != params.size()) {
        *err = QStringLiteral("参数个数不符：语句需要 %1 个，提供了 %2 个").arg(n).arg(params.size());
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const QVariant v = DbAdoText::BindValue(params.at(i), false);
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0); break;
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
            case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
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

bool sqliteExec(sqlite3 *h, const char *sql, QString *err = nullptr)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && err)
        *err = msg ? QString::fromUtf8(msg) : sqliteError(h);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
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

QString verifierOf(const QByteArray &salt, const QString &pwd)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(pwd.toUtf8());
    return QStringLiteral("sha256$") + QString::fromLatin1(salt.toHex()) + QLatin1Char('$')
        + QString::fromLatin1(h.result().toHex());
}

bool verifierMatches(const QString &stored, const QString &pwd)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 3 || parts[0] != QLatin1String("sha256"))
        return false;
    return verifierOf(QByteArray::fromHex(parts[1].toLatin1()), pwd) == stored;
}

// Rows of an internal query (engine SQL) as lists of values; false on failure.
bool internalQuery(DbAdo::Private *d, const QString &sql, const QVariantList &params,
                   QList<QVariantList> *out)
{
    Recordset::Private rs;
    if (!d->run(sql, &params, &rs))
        return false;
    out->clear();
    for (int r = 0; r < rs.rows; ++r) {
        QVariantList row;
        for (int c = 0; c < rs.cols; ++c)
            row.append(rs.value(r, c));
        out->append(row);
    }
    return true;
}
}

// ---------------------------------------------------------------------------------------

QString DbAdo::Private::convert(const QString &sql) const
{
    return SqlDialect::Convert(sql, isServer() ? SqlDialect::Postgres : SqlDialect::Sqlite);
}

void DbAdo::Private::closeDb()
{
    if (!connName.isEmpty()) {
        if (db.isOpen())
            db.close();  // an open transaction is rolled back with the connection
        db = QSqlDatabase();
        // A connection object that lives until the program ends goes after the application
        // object, when Qt's list of connections may already be gone: leave the list alone then.
        if (QCoreApplication::instance())
            QSqlDatabase::removeDatabase(connName);
        connName.clear();
    }
    handle = nullptr;
    open = false;
    if (transDepth > 0)
        --g_openTransactions;
    transDepth = 0;
    rollbackOnly = false;
}

bool DbAdo::Private::openLocal()
{
    const QFileInfo fi(dataSource);
    if (dataSource.isEmpty() || !fi.isFile()) {
        lastError = QStringLiteral("数据库文件不存在：") + dataSource;
        return false;
    }
    // SQLite would take an empty file for an empty database; every file of this program
    // holds at least its header (CreateLocalFile), so an empty one was damaged.
    if (fi.size() == 0) {
        lastError = QStringLiteral("数据库文件已损坏（文件为空）：") + dataSource;
        return false;
    }
    connName = QStringLiteral("DbAdo_%1").arg(++g_connSeq);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
    if (!db.isValid()) {
        lastError = QStringLiteral("SQLite 数据库驱动不可用");
        closeDb();
        return false;
    }
    // "mode=rw" keeps SQLite from making an empty file when the file vanished meanwhile.
    db.setDatabaseName(QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        lastError = QStringLiteral("无法打开数据库文件：") + dataSource + QStringLiteral("（")
            + queryError(db.lastError()) + QStringLiteral("）");
        closeDb();
        return false;
    }
    const QVariant hv = db.driver()->handle();
    if (hv.isValid() && qstrcmp(hv.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3 *const *>(hv.constData());
    if (!handle) {
        lastError = QStringLiteral("无法取得 SQLite 连接");
        closeDb();
        return false;
    }

    // Reading the schema is the first thing that fails on a file that is not a database.
    sqlite3_stmt *st = nullptr;
    int found = 0;
    const QString check = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE")
                              .arg(QLatin1String(kPwdTable));
    if (sqlite3_prepare_v2(handle, check.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK
        || sqlite3_step(st) != SQLITE_ROW) {
        lastError = QStringLiteral("不是有效的数据库文件：") + dataSource + QStringLiteral("（")
            + sqliteError(handle) + QStringLiteral("）");
        sqlite3_finalize(st);
        closeDb();
        return false;
    }
    found = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (found) {
        st = nullptr;
        QString stored;
        bool any = false;
        const QByteArray q = QByteArray("SELECT Verifier FROM ") + kPwdTable;
        if (sqlite3_prepare_v2(handle, q.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                any = true;
                stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        } else {
            any = true;  // a verifier table that cannot be read protects the file all the same
        }
        sqlite3_finalize(st);
        if (any && !verifierMatches(stored, password)) {
            lastError = kWrongPassword;
            closeDb();
            return false;
        }
    }

    sqlite3_busy_timeout(handle, 10000);
    sqliteExec(handle, "PRAGMA foreign_keys = OFF");
    // A rollback journal keeps the file complete on disk after every commit, so that it can
    // be copied (templates, backups) whenever no transaction is open.
    sqliteExec(handle, "PRAGMA journal_mode = DELETE");
    if (!SqlDialect::RegisterSqliteFunctions(handle))
        qWarning("DbAdo: the dialect functions could not be registered on %s", qPrintable(dataSource));
    open = true;
    return true;
}

bool DbAdo::Private::openServer()
{
    QString host = dataSource.trimmed();
    int port = -1;
    const int sep = qMax(host.lastIndexOf(QLatin1Char(':')), host.lastIndexOf(QLatin1Char(',')));
    if (sep > 0) {
        bool ok = false;
        const int p = host.mid(sep + 1).trimmed().toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(sep).trimmed();
        }
    }
    QString name = databaseName.trimmed();
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("postgres");

    QStringList names{name};
    if (name.toLower() != name)
        names.append(name.toLower());
    QString firstError;
    for (const QString &n : names) {
        connName = QStringLiteral("DbAdo_%1").arg(++g_connSeq);
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
        if (!db.isValid()) {
            lastError = QStringLiteral("PostgreSQL 数据库驱动不可用");
            closeDb();
            return false;
        }
        db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(n);
        db.setUserName(loginUser);
        db.setPassword(password);
        db.setConnectOptions(QStringLiteral("connect_timeout=") + QString::number(connectTimeout));
        if (db.open())
            break;
        if (firstError.isEmpty())
            firstError = queryError(db.lastError());
        closeDb();
    }
    if (connName.isEmpty()) {
        lastError = firstError;
        return false;
    }
    open = true;
    serverPlain(QStringLiteral("SET client_min_messages TO warning"));
    return true;
}

bool DbAdo::Private::serverPlain(const QString &sql)
{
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
    lastError.clear();
    if (transDepth == 0 || !rollbackOnly)
        errorCode.clear();
}

void DbAdo::Private::engineFailure(const QString &text, const QString &code)
{
    lastError = text;
    if (transDepth == 0 || !rollbackOnly || errorCode.isEmpty())
        errorCode = code;
    NoteDbFailure(text, code);
}

bool DbAdo::Private::run(const QString &sql, const QVariantList *params, Recordset::Private *rs)
{
    if (!open) {
        lastError = kNotOpen;
        return false;
    }
    if (sql.trimmed().isEmpty()) {
        lastError = QStringLiteral("SQL 语句为空");
        return false;
    }
    // A NUL character ends a text on the server (the statement breaks) and cuts it short in
    // a file: it never reaches SQL. The statement fails as a failed statement would.
    bool nul = HasNulText(sql);
    if (params)
        for (const QVariant &v : *params)
            nul = nul || (v.typeId() == QMetaType::QString && HasNulText(v.toString()));
    if (nul)
        return refuseNul();
    if (g_observed) {
        QVariantList values;
        if (params)
            for (const QVariant &v : *params)
                values << DbAdoText::BindValue(v, isServer());
        observe(connName, sql, values);
    }
    return isServer() ? runServer(sql, params, rs) : runSqlite(sql, params, rs);
}

bool DbAdo::Private::refuseNul()
{
    lastError = kDbNulTextMessage;
    if (transDepth == 0 || !rollbackOnly || errorCode.isEmpty())
        errorCode = QStringLiteral("NUL");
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
    bool ok = true;

    while (ok && p < end) {
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(handle, p, int(end - p), &st, &tail) != SQLITE_OK) {
            err = sqliteError(handle);
            sqlite3_finalize(st);
            ok = false;
            break;
        }
        p = tail ? tail : end;
        if (!st)
            continue;  // blanks or a comment
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(st, sqlite3_finalize);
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
        }
    }
    if (!ok) {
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
        for (int c = 0; c < cols; ++c) {
            const QSqlField f = rec.field(c);
            rs->fields[c].name = f.name();
            rs->fields[c].type = adoTypeOfServer(f);
            isDate.append(f.metaType().id() == QMetaType::QDate);
        }
        while (q.next()) {
            RsCell *row = rs->appendRow();
            for (int c = 0; c < cols; ++c) {
                const QVariant v = q.value(c);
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
    for (const char c : text) {
        switch (c) {
        case '\\': buf += "\\\\"; break;
        case '\t': buf += "\\t"; break;
        case '\n': buf += "\\n"; break;
        case '\r': buf += "\\r"; break;
        default: buf += c;
        }
    }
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
}  // namespace

bool DbAdo::Private::bulkServer(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    const QVariant hv = db.driver()->handle();
    // The driver's handle is named by its typedef or by the struct under it.
    if (!hv.isValid() || (qstrcmp(hv.typeName(), "PGconn*") != 0 && qstrcmp(hv.typeName(), "pg_conn*") != 0)) {
        lastError = QStringLiteral("无法取得 PostgreSQL 连接");
        return false;
    }
    PGconn *conn = *static_cast<PGconn *const *>(hv.constData());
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

bool DbAdo::Private::tableInfo(const QString &name, QString *realName, QStringList *columns)
{
    QList<QVariantList> rows;
    if (isServer()) {
        if (!internalQuery(this,
                           QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                          "WHERE lower(table_name) = lower(?) AND table_schema = ANY (current_schemas(false)) "
                                          "ORDER BY (table_name = ?) DESC, table_name, ordinal_position"),
                           {name, name}, &rows))
            return false;
        columns->clear();
        for (const QVariantList &r : rows) {
            if (!realName->isEmpty() && r[0].toString() != *realName)
                break;
            *realName = r[0].toString();
            columns->append(r[1].toString());
        }
    } else {
        if (!internalQuery(this,
                           QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                          "WHERE m.type IN ('table', 'view') AND m.name = ? COLLATE NOCASE ORDER BY p.cid"),
                           {name}, &rows))
            return false;
        columns->clear();
        for (const QVariantList &r : rows) {
            *realName = r[0].toString();
            columns->append(r[1].toString());
        }
    }
    return !columns->isEmpty();
}

// ---------------------------------------------------------------------------------------

DbAdo::DbAdo() : d(std::make_unique<Private>()) {}

DbAdo::~DbAdo() { d->closeDb(); }

int DbAdo::DbKind() const { return d->kind; }
void DbAdo::SetDbKind(int kind) { d->kind = kind; }
QString DbAdo::DataSource() const { return d->dataSource; }
void DbAdo::SetDataSource(const QString &v) { d->dataSource = v; }
QString DbAdo::DatabaseName() const { return d->databaseName; }
void DbAdo::SetDatabaseName(const QString &v) { d->databaseName = v; }
QString DbAdo::LoginUser() const { return d->loginUser; }
void DbAdo::SetLoginUser(const QString &v) { d->loginUser = v; }
QString DbAdo::Password() const { return d->password; }
void DbAdo::SetPassword(const QString &v) { d->password = v; }
int DbAdo::ConnectTimeout() const { return d->connectTimeout; }
void DbAdo::SetConnectTimeout(int seconds) { d->connectTimeout = qMax(2, seconds); }

QString DbAdo::ConnectionText() const
{
    if (d->isServer()) {
        return QStringLiteral("Provider=QPSQL;Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4")
            .arg(d->dataSource, d->databaseName, d->loginUser, d->password);
    }
    return QStringLiteral("Provider=QSQLITE;Data Source=%1;Password=%2").arg(d->dataSource, d->password);
}

bool DbAdo::CreateLocalFile(const QString &path, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("数据库文件名为空"));
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("文件已存在：") + path);
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString e = h ? sqliteError(h) : QStringLiteral("out of memory");
        sqlite3_close(h);
        return fail(QStringLiteral("无法创建数据库文件：") + path + QStringLiteral("（") + e + QStringLiteral("）"));
    }
    // Writes the header, so that the file is a database and not an empty file.
    QString e;
    const bool ok = sqliteExec(h, "PRAGMA user_version = 1; PRAGMA user_version = 0;", &e);
    sqlite3_close(h);
    if (!ok) {
        QFile::remove(path);
        return fail(QStringLiteral("无法创建数据库文件：") + path + QStringLiteral("（") + e + QStringLiteral("）"));
    }
    if (error)
        error->clear();
    return true;
}

bool DbAdo::SetFilePassword(const QString &pwd)
{
    d->lastError.clear();
    if (!d->open || d->isServer()) {
        d->lastError = d->open ? QStringLiteral("只有本地数据库文件有文件密码") : kNotOpen;
        return false;
    }
    QString err;
    if (!sqliteExec(d->handle, "SAVEPOINT dbado_pwd", &err)) {
        d->lastError = err;
        return false;
    }
    bool ok = sqliteExec(d->handle, "DROP TABLE IF EXISTS DbAdo_Pwd", &err);
    if (ok && !pwd.isEmpty()) {
        QByteArray salt(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
        const QString sql = QStringLiteral("CREATE TABLE DbAdo_Pwd (Verifier TEXT NOT NULL); "
                                           "INSERT INTO DbAdo_Pwd (Verifier) VALUES ('%1');")
                                .arg(verifierOf(salt, pwd));
        ok = sqliteExec(d->handle, sql.toUtf8().constData(), &err);
    }
    if (ok)
        ok = sqliteExec(d->handle, "RELEASE dbado_pwd", &err);
    if (!ok) {
        sqliteExec(d->handle, "ROLLBACK TO dbado_pwd");
        sqliteExec(d->handle, "RELEASE dbado_pwd");
        d->lastError = err;
        return false;
    }
    d->password = pwd;
    return true;
}

bool DbAdo::OpenConnection()
{
    d->closeDb();
    d->lastError.clear();
    d->rowsAffected = 0;
    switch (d->kind) {
    case KindLocal: return d->openLocal();
    case KindServer: return d->openServer();
    default:
        d->lastError = QStringLiteral("数据库类型无效：%1").arg(d->kind);
        return false;
    }
}

bool DbAdo::IsOpen() const { return d->open; }

void DbAdo::CloseConnection() { d->closeDb(); }

RecordsetPtr DbAdo::OpenRecordset(const QString &sql, int cursorType, int lockType, int options,
                                  int timeoutSeconds)
{
    Q_UNUSED(cursorType)
    Q_UNUSED(lockType)
    Q_UNUSED(options)
    Q_UNUSED(timeoutSeconds)
    return OpenRecordsetParams(sql, {});
}

RecordsetPtr DbAdo::OpenRecordsetParams(const QString &sql, const QVariantList &params)
{
    d->startCall();
    auto rs = std::make_shared<Recordset>();
    Recordset::Private *p = rs->d();
    if (!d->run(d->convert(sql), params.isEmpty() ? nullptr : &params, p))
        return nullptr;
    p->db = this;
    p->alive = d->alive;
    p->open = true;
    p->pos = 0;
    p->sourceTable = DbAdoText::SourceTableOf(sql);
    return rs;
}

bool DbAdo::ExecuteSql(const QString &sql, int timeoutSeconds)
{
    Q_UNUSED(timeoutSeconds)
    d->startCall();
    return d->run(d->convert(sql), nullptr, nullptr);
}

bool DbAdo::ExecuteSqlParams(const QString &sql, const QVariantList &params)
{
    d->startCall();
    return d->run(d->convert(sql), &params, nullptr);
}

int DbAdo::RowsAffected() const { return d->rowsAffected; }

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

bool DbAdo::ClearTable(const QString &table, int timeoutSeconds)
{
    Q_UNUSED(timeoutSeconds)
    d->lastError.clear();
    const QString name = SqlCheckedName(table);
    if (name.isEmpty()) {
        d->lastError = QStringLiteral("表名无效：") + table;
        return false;
    }
    return d->run(QStringLiteral("DELETE FROM ") + name, nullptr, nullptr);
}

bool DbAdo::TableExists(const QString &name)
{
    d->lastError.clear();
    QList<QVariantList> rows;
    const QString sql = d->isServer()
        ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
                         "AND lower(table_name) = lower(?) AND table_schema = ANY (current_schemas(false))")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    return internalQuery(d.get(), sql, {name}, &rows) && !rows.isEmpty();
}

bool DbAdo::ViewExists(const QString &name)
{
    d->lastError.clear();
    QList<QVariantList> rows;
    const QString sql = d->isServer()
        ? QStringLiteral("SELECT 1 FROM information_schema.views "
                         "WHERE lower(table_name) = lower(?) AND table_schema = ANY (current_schemas(false))")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE");
    return internalQuery(d.get(), sql, {name}, &rows) && !rows.isEmpty();
}

bool DbAdo::DatabaseExists(const QString &name)
{
    d->lastError.clear();
    if (!d->isServer())
        return false;
    QList<QVariantList> rows;
    return internalQuery(d.get(), QStringLiteral("SELECT 1 FROM pg_database WHERE lower(datname) = lower(?)"),
                         {name}, &rows)
        && !rows.isEmpty();
}

QStringList DbAdo::TableColumns(const QString &table)
{
    d->lastError.clear();
    QString real;
    QStringList columns;
    if (!d->tableInfo(table, &real, &columns))
        return {};
    return columns;
}

bool DbAdo::BeginTrans()
{
    d->lastError.clear();
    if (!d->open) {
        d->lastError = kNotOpen;
        return false;
    }
    if (d->transDepth == 0) {
        d->errorCode.clear();
        QString err;
        // IMMEDIATE takes the write lock at once, so two writers wait for each other
        // (busy time-out) instead of failing halfway.
        const bool ok = d->isServer() ? d->db.transaction() : sqliteExec(d->handle, "BEGIN IMMEDIATE", &err);
        if (!ok) {
            if (d->isServer())
                d->engineFailure(queryError(d->db.lastError()), d->db.lastError().nativeErrorCode());
            else
                d->engineFailure(err, sqliteCode(d->handle));
            return false;
        }
        if (d->isServer()) {
            // The shared claim every transaction holds (see ClaimWholeDatabase).
            QSqlQuery q(d->db);
            if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1)").arg(kWholeDatabaseClaim))) {
                d->engineFailure(queryError(q.lastError()), q.lastError().nativeErrorCode());
                d->db.rollback();
                return false;
            }
        }
        d->rollbackOnly = false;
        ++g_openTransactions;
    }
    ++d->transDepth;
    return true;
}

bool DbAdo::CommitTrans()
{
    d->lastError.clear();
    if (!d->open || d->transDepth == 0) {
        d->lastError = d->open ? QStringLiteral("没有进行中的事务") : kNotOpen;
        return false;
    }
    if (--d->transDepth > 0) {
        if (d->rollbackOnly)
            d->lastError = QStringLiteral("事务中有操作失败，将全部撤销");
        return !d->rollbackOnly;
    }
    --g_openTransactions;
    if (d->rollbackOnly) {
        d->rollbackOnly = false;
        if (d->isServer())
            d->db.rollback();
        else
            sqliteExec(d->handle, "ROLLBACK");
        d->lastError = QStringLiteral("事务中有操作失败，已全部撤销");
        return false;
    }
    QString err;
    const bool ok = d->isServer() ? d->db.commit() : sqliteExec(d->handle, "COMMIT", &err);
    if (!ok) {
        if (d->isServer())
            d->engineFailure(queryError(d->db.lastError()), d->db.lastError().nativeErrorCode());
        else
            d->engineFailure(err, sqliteCode(d->handle));
        if (d->isServer())
            d->db.rollback();
        else
            sqliteExec(d->handle, "ROLLBACK");
        if (d->lastError.isEmpty())
            d->lastError = QStringLiteral("提交事务失败");
        return false;
    }
    return true;
}

bool DbAdo::RollbackTrans()
{
    d->lastError.clear();
    if (!d->open || d->transDepth == 0) {
        d->lastError = d->open ? QStringLiteral("没有进行中的事务") : kNotOpen;
        return false;
    }
    if (--d->transDepth > 0) {
        d->rollbackOnly = true;
        return true;
    }
    --g_openTransactions;
    d->rollbackOnly = false;
    QString err;
    const bool ok = d->isServer() ? d->db.rollback() : sqliteExec(d->handle, "ROLLBACK", &err);
    if (!ok)
        d->lastError = d->isServer() ? queryError(d->db.lastError()) : err;
    return ok;
}

int DbAdo::TransDepth() const { return d->transDepth; }

bool ClaimWholeDatabase(DbAdo &db)
{
    if (!db.IsOpen() || db.TransDepth() == 0) {
        db.SetLastError(db.IsOpen() ? QStringLiteral("没有进行中的事务") : kNotOpen);
        return false;
    }
    if (db.DbKind() != DbAdo::KindServer)
        return true; // BEGIN IMMEDIATE holds the file's only write lock already
    QSqlQuery q(db.Database());
    if (q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWholeDatabaseClaim)))
        return true;
    db.SetLastError(queryError(q.lastError()));
    return false;
}

qint64 DbAdo::StatementCount() const { return d->statements; }

void SetStatementObserver(DbAdo &db, StatementObserver observer)
{
    const QString conn = db.Database().connectionName();
    if (observer)
        observers().insert(conn, std::move(observer));
    else
        observers().remove(conn);
    g_observed = !observers().isEmpty();
}

int OpenDbTransactions() { return g_openTransactions - g_otherWorkstations; }

OtherWorkstationTransaction::OtherWorkstationTransaction() { ++g_otherWorkstations; }
OtherWorkstationTransaction::~OtherWorkstationTransaction() { --g_otherWorkstations; }

QString DbAdo::LastError() const { return d->lastError; }
QString DbAdo::LastErrorCode() const { return d->errorCode; }
void DbAdo::SetLastError(const QString &text) { d->lastError = text; }

QString DbAdo::ConvertSql(const QString &sql) const { return d->convert(sql); }

QSqlDatabase DbAdo::Database() const { return d->db; }

// ---------------------------------------------------------------------------------------

DbContinueOnError::DbContinueOnError(DbAdo &db) : m_db(db) { ++m_db.d->continueOnError; }

DbContinueOnError::~DbContinueOnError() { --m_db.d->continueOnError; }

// ---------------------------------------------------------------------------------------

DbTransaction::DbTransaction(DbAdo &db) : m_db(db) { m_active = m_db.BeginTrans(); }

DbTransaction::~DbTransaction() { Rollback(); }

bool DbTransaction::Commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_db.CommitTrans();
}

void DbTransaction::Rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.RollbackTrans();
}

/*
 * Opens a local SQLite file or a PostgreSQL database through Qt and runs statements, catalogue
 * queries and nested transactions on it through one interface. Settings are stored first and read
 * by OpenConnection, which closes what was open before it starts. Program SQL passes through
 * convert and then run, while internal queries are already in the engine's dialect and go straight
 * to run. Only the outermost BeginTrans and its matching end reach the engine; inner levels move a
 * depth counter and can mark the whole transaction for undoing. Methods report failure by their
 * return value and leave the reason in lastError.
 */
#include "DbAdoPrivate.h"
#include "DbAdoEngine.h"
#include "DbAdoObserver.h"
#include "DbClaim.h"
#include "DbErrors.h"
#include "DbTransactionCount.h"
#include "ProcessDefaults.h"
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

using namespace DbAdoEngine;

namespace
{
// Connections with an open (outermost) transaction, and how many of them stand for another
// workstation in a test.
std::atomic<int> g_openTransactions{0};
// Raised and lowered by OtherWorkstationTransaction objects and subtracted in OpenDbTransactions.
std::atomic<int> g_otherWorkstations{0};

// Numbers the Qt connection names. Qt finds connections by name and replaces one added under a
// name in use, so two DbAdo objects must not share a name.
std::atomic<int> g_connSeq{0};

const QString kWrongPassword = QStringLiteral("数据库密码错误");
// SetFilePassword spells this table name out in its own SQL, so the two must change together or
// openLocal no longer finds the verifier.
const char *const kPwdTable = "DbAdo_Pwd";
// The advisory-lock key of the claim on a whole server database ("spadesk" in ASCII).
const qint64 kWholeDatabaseClaim = 0x7370616465736bLL;

// Builds the text kept in the file: the tag, the salt in hex and the SHA-256 of the salt bytes
// followed by the UTF-8 password, joined by "$". With a 16-byte salt that is 6 + 1 + 32 + 1 + 64 =
// 104 characters.
QString verifierOf(const QByteArray &salt, const QString &pwd)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(pwd.toUtf8());
    return QStringLiteral("sha256$") + QString::fromLatin1(salt.toHex()) + QLatin1Char('$')
        + QString::fromLatin1(h.result().toHex());
}

// Takes the salt out of the stored text, builds the verifier again with the given password and
// compares the whole texts. The comparison is by case, and toHex writes lower-case digits.
bool verifierMatches(const QString &stored, const QString &pwd)
{
    // Neither the hex digits nor the tag contain "$", so a well-formed verifier splits into
    // exactly three parts; anything else is refused before its salt is decoded.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 3 || parts[0] != QLatin1String("sha256"))
        return false;
    return verifierOf(QByteArray::fromHex(parts[1].toLatin1()), pwd) == stored;
}

// Rows of an internal query (engine SQL) as lists of values; false on failure.
bool internalQuery(DbAdo::Private *d, const QString &sql, const QVariantList &params,
                   QList<QVariantList> *out)
{
    // The SQL goes to run without convert, so it must already suit the engine that is open. On
    // failure *out keeps what it held.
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

namespace DbAdoEngine
{
const QString kNotOpen = QStringLiteral("数据库未连接");

// The statement observers by connection (SetStatementObserver); g_observed spares every
// statement the look-up while there is none.
bool g_observed = false;
// The map is built at the first call, so its use does not depend on the order in which static
// objects of different source files are initialised.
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

// Prefers the database's own message and falls back to Qt's text when that is blank, as when the
// driver failed before any database answered.
QString queryError(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// First column of the first row. A statement that fails, a result without rows and a NULL all come
// back as an empty array, so a caller cannot tell them apart here.
QByteArray sqliteFirstText(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QByteArray out;
    // The text belongs to the statement and is gone after sqlite3_finalize; the assignment copies
    // it in time.
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

// Runs one or several statements separated by semicolons and stops at the first that fails; those
// before it stay done unless a transaction or savepoint is undone. *err is written only on
// failure, and err may be null.
bool sqliteExec(sqlite3 *h, const char *sql, QString *err)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && err)
        *err = msg ? QString::fromUtf8(msg) : sqliteError(h);
    // The message is allocated by SQLite and must be freed by it; freeing null does nothing.
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}
}

// ---------------------------------------------------------------------------------------

QString DbAdo::Private::convert(const QString &sql) const
{
    return SqlDialect::Convert(sql, isServer() ? SqlDialect::Postgres : SqlDialect::Sqlite);
}

// Brings the object back to its unopened state. It also runs when nothing is open, from the
// destructor and at the start of OpenConnection, and it cleans up after a half-finished opening.
// It does not assign lastError itself, so the opening paths can set their message before calling
// it.
void DbAdo::Private::closeDb()
{
    // Both calls come before the connection is closed, while the handle is still valid.
    settleBulk();
    forgetRanges();
    loginReplica = -1;
    guardTriggers = -1;
    if (!connName.isEmpty()) {
        if (db.isOpen())
            db.close();  // an open transaction is rolled back with the connection
        // Our copy of the connection must go before removeDatabase, or Qt finds the connection
        // still in use and warns.
        db = QSqlDatabase();
        // A connection object that lives until the program ends goes after the application
        // object, when Qt's list of connections may already be gone: leave the list alone then.
        if (QCoreApplication::instance())
            QSqlDatabase::removeDatabase(connName);
        connName.clear();
    }
    // The handle belonged to the Qt driver and died with the connection, so it is dropped here and
    // not closed.
    handle = nullptr;
    // The users lock is released only after the file is closed; the other way round, a restore
    // could replace the file while this connection still had it open.
    users.Release();
    open = false;
    // The counter holds one per connection, not one per level: closing at depth 3 takes off 1,
    // just as the outermost BeginTrans added 1.
    if (transDepth > 0)
        --g_openTransactions;
    transDepth = 0;
    rollbackOnly = false;
}

// Takes the file's users lock, opens the connection, checks the password and then prepares the
// session. Once a connection name exists, every failure goes through closeDb, which also gives the
// lock back.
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
    // A restore replacing the file holds its users lock: nobody opens it meanwhile, nor
    // without the lock, which would not keep a restore out.
    switch (users.Take(dataSource, false)) {
    case FileUsers::Held: break;
    case FileUsers::Busy:
        lastError = QStringLiteral("数据库文件正在恢复，请稍后再打开：") + dataSource;
        return false;
    case FileUsers::Unavailable:
        lastError = users.Problem() + QStringLiteral("，不能打开数据库文件：") + dataSource;
        return false;
    }
    SetEngineDefaults();
    // From here on a failure must call closeDb; the returns above come before there is a
    // connection to remove.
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
    // Without the URI option SQLite would take the whole "file:" text, "?mode=rw" included, as a
    // plain file name. The time-out is in milliseconds, so a locked file is waited for up to 10
    // seconds.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        // The engine's words stay in the log: a message box shows the user's (ScrubDbText).
        const QString raw = queryError(db.lastError());
        NoteDbFailure(raw, QStringLiteral("sqlite:") + db.lastError().nativeErrorCode());
        lastError = QStringLiteral("无法打开数据库文件：") + dataSource + QStringLiteral("（") + raw + QStringLiteral("）");
        closeDb();
        return false;
    }
    // The driver hands out its sqlite3 pointer inside a QVariant. The type name is compared before
    // the cast because the cast itself checks nothing. The connection stays the owner of the
    // handle.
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
        // Both texts are read from the handle before the statement is finalized and the connection
        // closed, since after closeDb there is no handle to ask.
        NoteDbFailure(sqliteError(handle), sqliteCode(handle));
        lastError = QStringLiteral("不是有效的数据库文件：") + dataSource + QStringLiteral("（")
            + sqliteError(handle) + QStringLiteral("）");
        sqlite3_finalize(st);
        closeDb();
        return false;
    }
    // The count is 0 for a file without a verifier table; such a file opens whatever password was
    // given.
    found = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (found) {
        st = nullptr;
        QString stored;
        bool any = false;
        const QByteArray q = QByteArray("SELECT Verifier FROM ") + kPwdTable;
        if (sqlite3_prepare_v2(handle, q.constData(), -1, &st, nullptr) == SQLITE_OK) {
            // Should there be several rows, the last one read is the verifier that counts.
            while (sqlite3_step(st) == SQLITE_ROW) {
                any = true;
                stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        } else {
            // stored is still empty in this case and does not split into three parts, so every
            // password is refused.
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
    watchWrites();
    // SQLite keeps this setting per connection, so it has to be given at each opening. Declared
    // foreign keys are not enforced on this connection.
    sqliteExec(handle, "PRAGMA foreign_keys = OFF");
    // A rollback journal keeps the file complete on disk after every commit, so that it can
    // be copied (templates, backups) whenever no transaction is open.
    sqliteExec(handle, "PRAGMA journal_mode = DELETE");
    // SQLite functions belong to one connection and are registered anew at each opening. A failure
    // is only logged: the file still opens, and a statement that uses a missing function fails
    // when it is prepared.
    if (!SqlDialect::RegisterSqliteFunctions(handle))
        qWarning("DbAdo: the dialect functions could not be registered on %s", qPrintable(dataSource));
    // The guard of every table's values, before any statement of the program's or of another
    // path on the connection writes.
    if (!keepRanges())
        qWarning("DbAdo: the value checks could not be made on %s", qPrintable(dataSource));
    // Set last, so that each early return above leaves the object marked as not open.
    open = true;
    return true;
}

// Splits an optional port off the host, then tries the database name as given and, if that fails,
// in lower case. The first connection that opens is kept.
bool DbAdo::Private::openServer()
{
    QString host = dataSource.trimmed();
    int port = -1;
    // The port may follow a colon or a comma: "db1:5433" and "db1,5433" both give host "db1" and
    // port 5433. The separator must not be the first character, and when what follows is not a
    // number the text stays whole as the host.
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
    // "master" has no counterpart of that name on a PostgreSQL server; the usual maintenance
    // database there is "postgres".
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("postgres");

    // PostgreSQL folds unquoted names to lower case but compares the name in a connection request
    // exactly. "Sales" is therefore tried as "Sales" and then as "sales"; "sales" is tried once.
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
        // Without a port in the data source the value stays -1 and the driver uses its default.
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(n);
        db.setUserName(loginUser);
        db.setPassword(password);
        // Numbers and dates in the session's own output whatever the role, the database or the
        // server says: every double read (a backup's rows among them) is the very double stored,
        // the sign of a zero included, and dates read in one style. Given at the start-up, these
        // come before any setting of the role or the database, and a connection made with this
        // one's settings (a backup's readers of a snapshot) takes them too.
        db.setConnectOptions(QStringLiteral("connect_timeout=") + QString::number(connectTimeout)
                             + QStringLiteral(";options='-c extra_float_digits=3 -c DateStyle=ISO -c IntervalStyle=postgres'"));
        if (db.open())
            break;
        // The error for the name as the user gave it is kept; the one for the lower-case attempt
        // would speak of a name nobody typed.
        if (firstError.isEmpty())
            firstError = queryError(db.lastError());
        closeDb();
    }
    // closeDb clears connName after each failed attempt and break leaves it set, so an empty name
    // here means that no attempt succeeded.
    if (connName.isEmpty()) {
        lastError = firstError;
        return false;
    }
    open = true;
    // Triggers fire as made whatever the role or the database sets (a replica role turns all
    // but the ALWAYS ones off); a login that may not set it keeps the server's setting, under
    // which the value guard's triggers, made ALWAYS, still fire.
    if (!serverPlain(QStringLiteral("SELECT set_config('client_min_messages', 'warning', false), "
                                    "CASE WHEN current_setting('session_replication_role') <> 'origin' "
                                    "THEN set_config('session_replication_role', 'origin', false) END"))) {
        // The combined statement fails as a whole when the role may not be set, so the message
        // level is set again on its own. The error is then cleared, because the opening itself
        // succeeded.
        serverPlain(QStringLiteral("SET client_min_messages TO warning"));
        lastError.clear();
        errorCode.clear();
    }
    return true;
}

// Looks a table or view up without regard to case and gives its stored name and its columns in
// order. *realName must be empty on entry, since the server branch compares the first row with it.
// False means either a failed query or an unknown name.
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
            // Names on the server can differ in case alone. The sort puts the exact spelling
            // first, and the loop stops at the next name: with "Orders" and "orders" both present,
            // asking for "orders" gives only the columns of "orders".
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

// An open transaction is not committed here; it is rolled back when the connection closes.
DbAdo::~DbAdo() { d->closeDb(); }

int DbAdo::DbKind() const { return d->kind; }
void DbAdo::SetDbKind(int kind) { d->kind = kind; }
QString DbAdo::DataSource() const { return d->dataSource; }
// The setters only store their value; the data source, the names and the password are used at the
// next OpenConnection.
void DbAdo::SetDataSource(const QString &v) { d->dataSource = v; }
QString DbAdo::DatabaseName() const { return d->databaseName; }
void DbAdo::SetDatabaseName(const QString &v) { d->databaseName = v; }
QString DbAdo::LoginUser() const { return d->loginUser; }
void DbAdo::SetLoginUser(const QString &v) { d->loginUser = v; }
QString DbAdo::Password() const { return d->password; }
void DbAdo::SetPassword(const QString &v) { d->password = v; }
int DbAdo::ConnectTimeout() const { return d->connectTimeout; }
// The floor of 2 keeps out 0 and negative values, which libpq takes as waiting without limit.
// SetConnectTimeout(0) therefore stores 2.
void DbAdo::SetConnectTimeout(int seconds) { d->connectTimeout = qMax(2, seconds); }

QString DbAdo::ConnectionText() const
{
    if (d->isServer()) {
        // One arg call with all values fills the places in a single pass, so a "%1" inside a
        // password is not taken for a place. Chained calls would replace it.
        return QStringLiteral("Provider=QPSQL;Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4")
            .arg(d->dataSource, d->databaseName, d->loginUser, d->password);
    }
    return QStringLiteral("Provider=QSQLITE;Data Source=%1;Password=%2").arg(d->dataSource, d->password);
}

// Makes a new file and refuses a path that exists, because opening with the create flag would
// otherwise accept the existing file and write to it.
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
        // SQLite usually gives a handle even when opening fails; it carries the message and still
        // has to be closed. Null means there was no memory for it, and closing null does nothing.
        const QString e = h ? sqliteError(h) : QStringLiteral("out of memory");
        sqlite3_close(h);
        return fail(QStringLiteral("无法创建数据库文件：") + path + QStringLiteral("（") + e + QStringLiteral("）"));
    }
    // Writes the header, so that the file is a database and not an empty file.
    QString e;
    const bool ok = sqliteExec(h, "PRAGMA user_version = 1; PRAGMA user_version = 0;", &e);
    sqlite3_close(h);
    if (!ok) {
        // The file was just created by this call, so a half-made one can be removed. That comes
        // after the close, and the path is then free for another attempt.
        QFile::remove(path);
        return fail(QStringLiteral("无法创建数据库文件：") + path + QStringLiteral("（") + e + QStringLiteral("）"));
    }
    if (error)
        error->clear();
    return true;
}

// Writes a compact copy of the open database to path. SQLite refuses this inside a transaction and
// when the target is a file that already has content.
bool DbAdo::CopyLocalFile(const QString &path)
{
    d->lastError.clear();
    if (!d->open || d->isServer()) {
        d->lastError = d->open ? QStringLiteral("只有本地数据库文件可以这样复制") : kNotOpen;
        return false;
    }
    QString err;
    // ownCopy is set just for this statement and is reset on failure as well.
    d->ownCopy = true;
    const bool ok = sqliteExec(d->handle, (QStringLiteral("VACUUM INTO ") + SqlText(path)).toUtf8().constData(), &err);
    d->ownCopy = false;
    if (!ok)
        d->lastError = err;
    return ok;
}

// Replaces the verifier table; an empty password only drops it, so the file has none afterwards.
// The content of the file is not encrypted by this.
bool DbAdo::SetFilePassword(const QString &pwd)
{
    d->lastError.clear();
    if (!d->open || d->isServer()) {
        d->lastError = d->open ? QStringLiteral("只有本地数据库文件有文件密码") : kNotOpen;
        return false;
    }
    QString err;
    // A savepoint works both inside and outside a transaction, where BEGIN would fail inside one.
    // Dropping the old verifier and writing the new one succeed or fail together.
    if (!sqliteExec(d->handle, "SAVEPOINT dbado_pwd", &err)) {
        d->lastError = err;
        return false;
    }
    bool ok = sqliteExec(d->handle, "DROP TABLE IF EXISTS DbAdo_Pwd", &err);
    if (ok && !pwd.isEmpty()) {
        QByteArray salt(16, Qt::Uninitialized);
        // Four 32-bit numbers fill the 16 bytes exactly; a change of the salt's size must change
        // both counts.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
        const QString sql = QStringLiteral("CREATE TABLE DbAdo_Pwd (Verifier TEXT NOT NULL); "
                                           "INSERT INTO DbAdo_Pwd (Verifier) VALUES ('%1');")
                                .arg(verifierOf(salt, pwd));
        // The verifier consists of letters, digits and "$", so it cannot contain a quote that
        // would end the SQL literal.
        ok = sqliteExec(d->handle, sql.toUtf8().constData(), &err);
    }
    if (ok)
        ok = sqliteExec(d->handle, "RELEASE dbado_pwd", &err);
    if (!ok) {
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; the RELEASE after
        // it takes it off. Otherwise a transaction begun by the savepoint would stay open.
        sqliteExec(d->handle, "ROLLBACK TO dbado_pwd");
        sqliteExec(d->handle, "RELEASE dbado_pwd");
        d->lastError = err;
        return false;
    }
    // The stored password changes only after the file has, so that reopening with this object
    // matches the new verifier.
    d->password = pwd;
    return true;
}

bool DbAdo::OpenConnection()
{
    // Whatever was open is closed first, even if the new opening then fails; a transaction still
    // open on it is lost.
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

// Gives null when the statement fails, so callers test the pointer before using it. The recordset
// keeps the SQL as the caller wrote it, not the converted text.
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
    p->sql = sql;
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

bool DbAdo::ClearTable(const QString &table, int timeoutSeconds)
{
    Q_UNUSED(timeoutSeconds)
    d->lastError.clear();
    // A table name cannot be bound as a parameter and has to be put into the text, so it goes
    // through SqlCheckedName first; an empty result means it was refused.
    const QString name = SqlCheckedName(table);
    if (name.isEmpty()) {
        d->lastError = QStringLiteral("表名无效：") + table;
        return false;
    }
    return d->run(QStringLiteral("DELETE FROM ") + name, nullptr, nullptr);
}

// Views do not count as tables here. False also stands for a failed query, which LastError tells
// apart from a missing table. On the server only the schemas of the search path are looked at.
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
    // A local file is a single database, so the question has no meaning there and the answer is
    // false without an error.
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
    // Starts empty, as tableInfo requires. Views are answered too, and an unknown name gives an
    // empty list.
    QString real;
    QStringList columns;
    if (!d->tableInfo(table, &real, &columns))
        return {};
    return columns;
}

// Levels nest: only the first starts a transaction in the engine, later calls just raise the
// depth. Each successful call needs one CommitTrans or RollbackTrans.
bool DbAdo::BeginTrans()
{
    d->settleBulk();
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
            // A shared lock does not conflict with other shared ones, so ordinary transactions do
            // not wait for each other here, only for a transaction that holds the exclusive claim.
            // The server frees it when the transaction ends.
            if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1)").arg(kWholeDatabaseClaim))) {
                // The error is taken from the query before the rollback. Depth and counter have
                // not been raised yet, so nothing else needs undoing.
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

// An inner level only reports whether the transaction can still succeed; the outermost one commits
// or undoes everything. For example Begin, Begin, Rollback, Commit goes through depths 1, 2, 1, 0:
// the inner rollback sets rollbackOnly, and the final commit rolls back and returns false.
bool DbAdo::CommitTrans()
{
    d->settleBulk();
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
    // Lowered before the engine is asked, because each path below ends the transaction, a failed
    // commit included.
    --g_openTransactions;
    if (d->rollbackOnly) {
        d->rollbackOnly = false;
        if (d->isServer())
            d->db.rollback();
        else
            sqliteExec(d->handle, "ROLLBACK");
        d->keepRangesAfterRollback();
        d->lastError = QStringLiteral("事务中有操作失败，已全部撤销");
        return false;
    }
    QString err;
    const bool ok = d->isServer() ? d->db.commit() : sqliteExec(d->handle, "COMMIT", &err);
    if (!ok) {
        // The commit's error is recorded before the rollback, which would replace it in the
        // connection. The rollback is needed because SQLite can leave the transaction open after a
        // failed COMMIT, for instance when the file is busy.
        if (d->isServer())
            d->engineFailure(queryError(d->db.lastError()), d->db.lastError().nativeErrorCode());
        else
            d->engineFailure(err, sqliteCode(d->handle));
        if (d->isServer())
            d->db.rollback();
        else
            sqliteExec(d->handle, "ROLLBACK");
        d->keepRangesAfterRollback();
        if (d->lastError.isEmpty())
            d->lastError = QStringLiteral("提交事务失败");
        return false;
    }
    return true;
}

// At an inner level nothing is undone yet: the call marks the transaction and returns true, and
// the work goes when the outermost level ends. Statements run in between are undone as well.
bool DbAdo::RollbackTrans()
{
    d->settleBulk();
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
    else
        d->keepRangesAfterRollback();
    return ok;
}

int DbAdo::TransDepth() const { return d->transDepth; }

// Waits until no other transaction holds the shared claim taken in BeginTrans, then keeps new ones
// waiting until this transaction ends. The caller's own shared claim does not block it. If two
// transactions claim at once, each waits for the other's shared lock and the server breaks the
// deadlock by failing one.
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
    // PostgreSQL refuses further statements in a transaction after an error, so the caller has to
    // roll back when this returns false.
    db.SetLastError(queryError(q.lastError()));
    return false;
}

qint64 DbAdo::StatementCount() const { return d->statements; }

// An empty observer removes the one set. Observers are kept by connection name and each opening
// makes a new name, so set the observer after OpenConnection and again after reopening.
void SetStatementObserver(DbAdo &db, StatementObserver observer)
{
    const QString conn = db.Database().connectionName();
    if (observer)
        observers().insert(conn, std::move(observer));
    else
        observers().remove(conn);
    g_observed = !observers().isEmpty();
}

// Transactions that stand for another workstation are left out: with 2 open and 1
// OtherWorkstationTransaction object alive the answer is 1.
int OpenDbTransactions() { return g_openTransactions - g_otherWorkstations; }

OtherWorkstationTransaction::OtherWorkstationTransaction() { ++g_otherWorkstations; }
OtherWorkstationTransaction::~OtherWorkstationTransaction() { --g_otherWorkstations; }

QString DbAdo::LastError() const { return d->lastError; }
QString DbAdo::LastErrorCode() const { return d->errorCode; }
void DbAdo::SetLastError(const QString &text) { d->lastError = text; }

QString DbAdo::ConvertSql(const QString &sql) const { return d->convert(sql); }

// The returned object shares the connection. Let go of it before CloseConnection, or Qt finds the
// connection still in use when its name is removed.
QSqlDatabase DbAdo::Database() const { return d->db; }

// ---------------------------------------------------------------------------------------

DbContinueOnError::DbContinueOnError(DbAdo &db) : m_db(db) { ++m_db.d->continueOnError; }

// A count rather than a flag lets these objects nest: the setting holds until the outermost one is
// gone. The DbAdo must outlive them.
DbContinueOnError::~DbContinueOnError() { --m_db.d->continueOnError; }

// ---------------------------------------------------------------------------------------

DbTransaction::DbTransaction(DbAdo &db) : m_db(db) { m_active = m_db.BeginTrans(); }

// Leaving the scope without Commit, by an early return or an exception, rolls the level back;
// after Commit this does nothing.
DbTransaction::~DbTransaction() { Rollback(); }

bool DbTransaction::Commit()
{
    // When BeginTrans failed this object has no level of its own, and going on would end a level
    // that belongs to an enclosing transaction.
    if (!m_active)
        return false;
    // Cleared before the call because CommitTrans gives up the level even when it returns false. A
    // rollback from the destructor would then take a second level, that of an enclosing
    // transaction.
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

#include "mdlBackRestore.h"

#include "DbErrors.h"
#include "AppInfo.h"
#include "Clock.h"
#include "DbShellHooks.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

namespace
{
const char *const kOwner = "mdlSystem";
const int kToolTimeoutMs = 600 * 1000;

QString owner() { return QString::fromLatin1(kOwner); }

// ---------------------------------------------------------------------------------------
// Files

// Replaces target by source in one step (rename on the same file system).
bool replaceFile(const QString &source, const QString &target, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(source.toStdString()), std::filesystem::path(target.toStdString()),
                            ec);
    if (!ec)
        return true;
    *error = QStringLiteral("不能写入文件【%1】：%2").arg(target, QString::fromLocal8Bit(ec.message().c_str()));
    return false;
}

// The temporary name a backup or restore writes before it is complete.
QString partName(const QString &target) { return target + QStringLiteral(".part"); }

// Puts the written temporary file in place of target, or removes it when writing it failed
// (err not empty). Empty text on success.
QString completePart(const QString &part, const QString &target, QString err)
{
    if (err.isEmpty())
        replaceFile(part, target, &err);
    if (!err.isEmpty())
        QFile::remove(part);
    else
        SetOwnerOnly(target);  // a backup holds the operators' password hashes and the books
    return err;
}

// A query on the connection's own driver, past the dialect layer (statements such as VACUUM
// and CREATE DATABASE are no part of the system's SQL). Empty text on success.
QString rawExec(DbAdo &db, const QString &sql, const QVariantList &params = {}, QVariantList *firstRow = nullptr)
{
    QSqlQuery q(db.Database());
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        const QString e = q.lastError().text().trimmed();
        return e.isEmpty() ? QStringLiteral("数据库语句执行失败") : e;
    }
    if (firstRow) {
        firstRow->clear();
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                firstRow->append(q.value(i));
    }
    return QString();
}

// A backup being written holds a lock file beside its temporary file ("<part>.lock"); a
// temporary backup file whose writer is gone (killed, or the machine went down) is a
// leftover, cleared by the next backup into that folder.
QString partLockName(const QString &part)
{
    return part + QStringLiteral(".lock");
}

void clearLeftoverParts(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.bak.part")}, QDir::Files | QDir::Hidden)) {
        const QString part = dir.filePath(name);
        QLockFile writer(partLockName(part));
        writer.setStaleLockTime(0); // a live writer keeps its file however long it takes
        if (!writer.tryLock(0))
            continue;
        if (!QFile::remove(part))
            WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), part,
                        QStringLiteral("不能删除未完成的备份文件"));
    }
}

// Writes a backup to file through write (given the temporary name to write), under the
// lock of its temporary file, after clearing the leftovers of the folder.
QString writeBackup(const QString &file, const std::function<QString(const QString &part)> &write)
{
    const QString part = partName(file);
    clearLeftoverParts(QFileInfo(file).absolutePath());
    QLockFile lock(partLockName(part));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return QStringLiteral("文件【%1】正在被另一个备份写入").arg(file);
    QFile::remove(part);
    return completePart(part, file, write(part));
}

// ---------------------------------------------------------------------------------------
// Server

// Runs a client program with the login; empty text on success, else its message.
QString runPgTool(const QString &tool, const DbSchema::ServerLogin &login, QStringList args, QString *output = nullptr)
{
    const QString path = PgToolPath(tool);
    if (path.isEmpty())
        return QStringLiteral("找不到数据库程序 %1").arg(tool);
    QStringList all{QStringLiteral("-h"), login.host};
    if (login.port > 0)
        all << QStringLiteral("-p") << QString::number(login.port);
    if (!login.user.isEmpty())
        all << QStringLiteral("-U") << login.user;
    all << QStringLiteral("-w");  // never wait for a typed password
    all << args;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), login.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    p.setProcessEnvironment(env);
    p.start(path, all);
    if (!p.waitForStarted(30000))
        return QStringLiteral("不能启动 %1：%2").arg(tool, p.errorString());
    if (!p.waitForFinished(kToolTimeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return QStringLiteral("%1 超时").arg(tool);
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString e = QString::fromUtf8(p.readAllStandardError()).trimmed();
        if (e.isEmpty())
            e = QStringLiteral("%1 失败（%2）").arg(tool).arg(p.exitCode());
        return e;
    }
    return QString();
}

QString quotedIdent(const QString &checkedName) { return QLatin1Char('"') + checkedName + QLatin1Char('"'); }

// The name of an existing database as the server spells it (exact first, then ignoring
// case); empty when there is none.
QString serverDatabaseName(DbAdo &db, const QString &name)
{
    QSqlQuery q(db.Database());
    q.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE lower(datname) = lower(?) "
                             "ORDER BY (datname = ?) DESC, datname"));
    q.addBindValue(name);
    q.addBindValue(name);
    if (q.exec() && q.next())
        return q.value(0).toString();
    return QString();
}

QString serverBackup(const QString &file, const QString &database, DbAdo &db)
{
    const QString wanted = database.trimmed().isEmpty() ? db.DatabaseName() : database.trimmed();
    if (SqlCheckedName(wanted).isEmpty())
        return QStringLiteral("数据库名称不合法：") + wanted;
    if (!db.IsOpen() && !db.OpenConnection())
        return db.LastError();
    const QString real = serverDatabaseName(db, wanted);
    if (real.isEmpty())
        return QStringLiteral("数据库不存在：") + wanted;
    return writeBackup(file, [&](const QString &part) {
        return runPgTool(QStringLiteral("pg_dump"),
                         ServerLoginOf(db.DataSource(), db.LoginUser(), db.Password()),
                         {QStringLiteral("-Fc"), QStringLiteral("-f"), part, QStringLiteral("-d"), real});
    });
}

// Connects to the server's maintenance database with the connection settings.
bool openServerAdmin(DbAdo &admin, QString *error)
{
    admin.SetDbKind(DbAdo::KindServer);
    admin.SetDataSource(DBSource);
    admin.SetLoginUser(DBUser);
    admin.SetPassword(DBPwd);
    admin.SetDatabaseName(QStringLiteral("master"));
    if (admin.OpenConnection())
        return true;
    *error = admin.LastError();
    return false;
}

// The name of a scratch database of a restore of name: the old database while it steps
// aside ("old") or the database the backup loads into ("rst").
QString scratchName(const QString &name, const QString &kind)
{
    return name.left(53) + QLatin1Char('_') + kind
           + QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QLatin1Char('0'));
}

// The scratch databases of restores of name on the server db is connected to, oldest first.
QStringList scratchDatabases(DbAdo &db, const QString &name)
{
    QStringList found;
    QSqlQuery q(db.Database());
    q.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, ?) = ? ORDER BY oid"));
    const QString prefix = name.left(53) + QLatin1Char('_');
    q.addBindValue(int(prefix.size()));
    q.addBindValue(prefix);
    if (!q.exec())
        return found;
    const QRegularExpression re(QStringLiteral("\\A") + QRegularExpression::escape(prefix)
                                + QStringLiteral("(rst|old)[0-9a-f]{6}\\z"));
    while (q.next()) {
        const QString n = q.value(0).toString();
        if (re.match(n).hasMatch())
            found << n;
    }
    return found;
}

// A connection to a database of the server of the connection settings.
void setServerProbe(DbAdo &probe, const QString &database)
{
    probe.SetDbKind(DbAdo::KindServer);
    probe.SetDataSource(DBSource);
    probe.SetLoginUser(DBUser);
    probe.SetPassword(DBPwd);
    probe.SetDatabaseName(database);
}

// Makes the functions of an account set in the database a backup is about to load into.
QString stagedFunctions(const QString &staging)
{
    DbAdo probe;
    setServerProbe(probe, staging);
    if (!probe.OpenConnection())
        return probe.LastError();
    QString err;
    DbSchema::ApplyServerFunctions(probe, &err);
    probe.CloseConnection();
    return err;
}

// Why a database just loaded from a backup is no account set ("" when it is).
QString stagedAccountSetProblem(const QString &staging)
{
    DbAdo probe;
    setServerProbe(probe, staging);
    if (!probe.OpenConnection())
        return probe.LastError();
    const bool ok = AccountSetProblem(probe, true).isEmpty();
    probe.CloseConnection();
    return ok ? QString() : QStringLiteral("备份文件不是本系统的帐套数据库，不能恢复！");
}

// ---------------------------------------------------------------------------------------
// What a server backup may hold. A file from outside runs as SQL with the program's login:
// before anything of it runs, its table of contents must name only what an account set
// holds, in its own schema, and the SQL those entries give must be statements that make
// such objects and load their rows. Nothing of it may touch roles, other databases, server
// settings or sessions. The functions and the extension of an account set are the
// program's own: they are made afresh, never taken from the file.

// The kinds of entries an account set's backup holds, and those the restore makes itself.
const QStringList &kindsLoaded()
{
    static const QStringList k{
        QStringLiteral("TABLE DATA"),   QStringLiteral("TABLE"),    QStringLiteral("SEQUENCE OWNED BY"),
        QStringLiteral("SEQUENCE SET"), QStringLiteral("SEQUENCE"), QStringLiteral("FK CONSTRAINT"),
        QStringLiteral("CONSTRAINT"),   QStringLiteral("INDEX"),    QStringLiteral("VIEW"),
        QStringLiteral("TRIGGER"),      QStringLiteral("DEFAULT")};
    return k;
}

struct TocEntry {
    QString line; // as pg_restore --list gives it
    QString kind;
    QString schema;
    QString name;
};

// The entries of a --list output; false with the refusal when one is of a kind no account
// set holds or lies outside its schema.
bool readToc(const QString &list, QList<TocEntry> &out, QString *why)
{
    static const QRegularExpression head(QStringLiteral("\\A\\s*\\d+;\\s*\\d+\\s+\\d+\\s+(.*)\\z"));
    const QStringList shipped = DbSchema::ServerFunctionNames();
    for (const QString &raw : list.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QRegularExpressionMatch m = head.match(line);
        if (!m.hasMatch()) {
            *why = line;
            return false;
        }
        const QString rest = m.captured(1);
        TocEntry e;
        e.line = line;
        for (const QString &k :
             kindsLoaded() + QStringList{QStringLiteral("EXTENSION"), QStringLiteral("COMMENT"),
                                         QStringLiteral("FUNCTION")})
            if (rest.startsWith(k + QLatin1Char(' '))) {
                e.kind = k;
                break;
            }
        const QStringList words = rest.mid(e.kind.size()).trimmed().split(QLatin1Char(' '));
        e.schema = words.value(0);
        e.name = words.mid(1).join(QLatin1Char(' '));
        bool fine = false;
        if (e.kind == QLatin1String("EXTENSION"))
            fine = e.schema == QLatin1String("-") && e.name.startsWith(QLatin1String("citext"));
        else if (e.kind == QLatin1String("COMMENT") && e.schema == QLatin1String("-"))
            fine = e.name.startsWith(QLatin1String("EXTENSION citext"));
        else if (e.kind == QLatin1String("FUNCTION"))
            fine = e.schema == QLatin1String("public") &&
                   shipped.contains(e.name.section(QLatin1Char('('), 0, 0));
        else if (!e.kind.isEmpty())
            fine = e.schema == QLatin1String("public");
        if (!fine) {
            *why = rest;
            return false;
        }
        out << e;
    }
    return true;
}

// Walks a restore script statement by statement (quotes, dollar quotes and comments as the
// server reads them; the rows of a COPY skipped) and refuses every statement that is not one
// an account set's backup gives.
class RestoreScriptCheck
{
  public:
    // Feeds one line (without its line end); false once a statement was refused.
    bool Line(const QString &line)
    {
        if (m_copy) {
            if (line == QLatin1String("\\."))
                m_copy = false;
            return true;
        }
        // The script's guard lines for a client reading it as a file; a load never sends them.
        static const QRegularExpression guard(QStringLiteral("\\A\\\\(un)?restrict [A-Za-z0-9]+\\z"));
        if (m_state == Normal && m_stmt.trimmed().isEmpty() && guard.match(line).hasMatch())
            return true;
        for (qsizetype i = 0; i < line.size() && m_why.isEmpty(); ++i)
            step(line, i);
        if (m_state == LineComment)
            m_state = Normal;
        m_stmt += QLatin1Char('\n');
        return m_why.isEmpty();
    }
    // Empty when the whole script may run, else the statement refused.
    QString Finish()
    {
        if (m_why.isEmpty() && (m_state != Normal || !m_stmt.trimmed().isEmpty()))
            m_why = m_stmt.trimmed().left(80);
        return m_why;
    }

  private:
    enum State { Normal, Quote, EQuote, Ident, Dollar, LineComment, BlockComment };

    void step(const QString &line, qsizetype &i)
    {
        const QChar c = line.at(i);
        const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
        switch (m_state) {
        case Normal:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                m_state = LineComment;
                return;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                m_state = BlockComment;
                m_depth = 1;
                ++i;
                return;
            }
            if (c == QLatin1Char(';')) {
                statement();
                return;
            }
            if (c == QLatin1Char('\\')) { // a client's command, never a server statement
                m_why = m_stmt.trimmed().left(80) + c;
                return;
            }
            if (c == QLatin1Char('\'')) {
                const QChar prev = m_stmt.isEmpty() ? QChar() : m_stmt.back();
                m_state = (prev == QLatin1Char('E') || prev == QLatin1Char('e')) ? EQuote : Quote;
            } else if (c == QLatin1Char('"')) {
                m_state = Ident;
            } else if (c == QLatin1Char('$')) {
                static const QRegularExpression tag(QStringLiteral("\\G\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
                const QRegularExpressionMatch m = tag.match(line, i);
                const QChar prev = m_stmt.isEmpty() ? QChar() : m_stmt.back();
                if (m.hasMatch() && !(prev.isLetterOrNumber() || prev == QLatin1Char('_'))) {
                    m_tag = m.captured(0);
                    m_state = Dollar;
                    m_stmt += m_tag;
                    i += m_tag.size() - 1;
                    return;
                }
            }
            m_stmt += c;
            return;
        case Quote:
        case EQuote:
            m_stmt += c;
            if (m_state == EQuote && c == QLatin1Char('\\') && i + 1 < line.size()) {
                m_stmt += next;
                ++i;
            } else if (c == QLatin1Char('\'')) {
                if (next == QLatin1Char('\'')) {
                    m_stmt += next;
                    ++i;
                } else {
                    m_state = Normal;
                }
            }
            return;
        case Ident:
            m_stmt += c;
            if (c == QLatin1Char('"')) {
                if (next == QLatin1Char('"')) {
                    m_stmt += next;
                    ++i;
                } else {
                    m_state = Normal;
                }
            }
            return;
        case Dollar:
            if (line.mid(i, m_tag.size()) == m_tag) {
                m_stmt += m_tag;
                i += m_tag.size() - 1;
                m_state = Normal;
            } else {
                m_stmt += c;
            }
            return;
        case LineComment:
            return;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                --m_depth;
                ++i;
                if (m_depth == 0) {
                    m_state = Normal;
                    m_stmt += QLatin1Char(' ');
                }
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                ++m_depth;
                ++i;
            }
            return;
        }
    }

    void statement()
    {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QString s = m_stmt.trimmed().replace(space, QStringLiteral(" "));
        m_stmt.clear();
        if (s.isEmpty())
            return;
        if (!allowed(s)) {
            m_why = s.left(80);
            return;
        }
        static const QRegularExpression copy(QStringLiteral("\\ACOPY .* FROM stdin\\z"),
                                             QRegularExpression::CaseInsensitiveOption);
        m_copy = copy.match(s).hasMatch();
    }

    static bool allowed(const QString &s)
    {
        // A name in the account set's schema.
        const QString ident = QStringLiteral("(?:\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*)");
        const QString own = QStringLiteral("public\\.") + ident;
        const auto form = [&](const QString &re) {
            return QRegularExpression(
                QStringLiteral("\\A") +
                    QString(re).replace(QStringLiteral("%OWN"), own).replace(QStringLiteral("%ID"), ident) +
                    QStringLiteral("\\z"),
                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        };
        static const QList<QRegularExpression> forms{
            // The settings of the restoring session itself (never of a role or a database).
            form(QStringLiteral(
                "SET (statement_timeout|lock_timeout|idle_in_transaction_session_timeout|client_encoding|"
                "standard_conforming_strings|check_function_bodies|xmloption|client_min_messages|"
                "row_security|default_tablespace|default_table_access_method|default_toast_compression|"
                "default_with_oids) = [^;]*")),
            form(QStringLiteral("SELECT pg_catalog\\.set_config\\('search_path', '', false\\)")),
            form(QStringLiteral("SELECT pg_catalog\\.setval\\('[^']*', -?\\d+, (true|false)\\)")),
            form(QStringLiteral("CREATE TABLE %OWN \\(.*\\)")),
            form(QStringLiteral("CREATE SEQUENCE %OWN( .*)?")),
            form(QStringLiteral("ALTER SEQUENCE %OWN OWNED BY %OWN\\.%ID")),
            form(QStringLiteral("ALTER TABLE (ONLY )?%OWN (ADD CONSTRAINT|ALTER COLUMN) .*")),
            form(QStringLiteral("CREATE (UNIQUE )?INDEX %ID ON (ONLY )?%OWN .*")),
            form(QStringLiteral("CREATE (OR REPLACE )?VIEW %OWN( \\([^)]*\\))? AS .*")),
            form(QStringLiteral("CREATE TRIGGER %ID BEFORE INSERT ON %OWN FOR EACH ROW EXECUTE FUNCTION "
                                "public\\.spadesk_fill_id\\(\\)")),
            form(QStringLiteral("COPY %OWN( \\([^)]*\\))? FROM stdin")),
            form(QStringLiteral("COMMENT ON (TABLE|VIEW|COLUMN|INDEX|SEQUENCE) %OWN(\\.%ID)? IS .*")),
        };
        bool ok = false;
        for (const QRegularExpression &f : forms)
            if (f.match(s).hasMatch()) {
                ok = true;
                break;
            }
        if (!ok)
            return false;
        // Expressions a load evaluates (checks, defaults, index expressions) call nothing
        // that reaches beyond the database being loaded.
        static const QRegularExpression call(
            QStringLiteral(
                "\"?\\b(pg_terminate_backend|pg_cancel_backend|pg_sleep\\w*|set_config|pg_reload_conf|"
                "pg_rotate_logfile|pg_promote|pg_notify|pg_advisory\\w*|pg_try_advisory\\w*|lo_\\w+|"
                "dblink\\w*|"
                "pg_read_\\w+|pg_ls_\\w+|pg_stat_file|pg_file_\\w+|pg_switch_wal|pg_create_\\w+|pg_drop_\\w+|"
                "pg_replication_\\w+|pg_logical_\\w+|pg_backup_\\w+|pg_import_system_collations|"
                "query_to_xml\\w*|table_to_xml\\w*|cursor_to_xml\\w*|schema_to_xml\\w*|database_to_xml\\w*)"
                "\"?\\s*\\("),
            QRegularExpression::CaseInsensitiveOption);
        return s.startsWith(QLatin1String("SELECT pg_catalog.set_config"), Qt::CaseInsensitive) ||
               !call.match(s).hasMatch();
    }

    State m_state = Normal;
    QString m_stmt;
    QString m_tag;
    QString m_why;
    int m_depth = 0;
    bool m_copy = false;
};

// Checks the backup file (a private copy the restore runs from) and writes the list of the
// entries the restore loads to listFile. Empty text when it may be restored, else why not.
QString checkServerBackup(const DbSchema::ServerLogin &login, const QString &file, const QString &listFile,
                          const QString &scriptFile)
{
    QString toc;
    QString err = runPgTool(QStringLiteral("pg_restore"), login, {QStringLiteral("-l"), file}, &toc);
    if (!err.isEmpty())
        return QStringLiteral("备份文件无法读取：") + err;
    QList<TocEntry> entries;
    QString why;
    const QString refused = QStringLiteral("备份文件含有帐套数据库以外的内容，不能恢复！（%1）");
    if (!readToc(toc, entries, &why))
        return refused.arg(why.left(80));
    QStringList loaded;
    for (const TocEntry &e : entries)
        if (kindsLoaded().contains(e.kind))
            loaded << e.line;
    if (loaded.isEmpty())
        return QStringLiteral("备份文件不是本系统的帐套数据库，不能恢复！");
    {
        QFile list(listFile);
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("不能写入文件【%1】").arg(listFile);
        list.write(loaded.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    // The SQL exactly as the load will send it, read without running any of it.
    err = runPgTool(QStringLiteral("pg_restore"), login,
                    {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("-L"),
                     listFile, QStringLiteral("-f"), scriptFile, file});
    if (!err.isEmpty())
        return QStringLiteral("备份文件无法读取：") + err;
    QFile script(scriptFile);
    if (!script.open(QIODevice::ReadOnly))
        return QStringLiteral("备份文件无法读取：") + script.errorString();
    RestoreScriptCheck check;
    while (!script.atEnd()) {
        QByteArray line = script.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (!check.Line(QString::fromUtf8(line)))
            break;
    }
    why = check.Finish();
    script.close();
    QFile::remove(scriptFile);
    return why.isEmpty() ? QString() : refused.arg(why);
}

QString serverRestore(const QString &file, const QString &database, bool replace)
{
    const QString name = SqlCheckedName(database.trimmed()).toLower();
    if (name.isEmpty())
        return QStringLiteral("数据库名称不合法：") + database;
    if (!QFileInfo(file).isFile())
        return QStringLiteral("备份文件不存在：") + file;

    DbAdo admin;
    QString err;
    if (!openServerAdmin(admin, &err))
        return err;
    const DbSchema::ServerLogin login = ServerLoginOf(DBSource, DBUser, DBPwd);
    const QString existing = serverDatabaseName(admin, name);
    if (!replace && !existing.isEmpty())
        return QStringLiteral("数据库已经存在!");

    // The restore runs from a private copy, so that what was checked is what runs; the file
    // is checked before anything of it runs, and nothing is touched when it is refused.
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("不能建立临时文件夹：") + work.errorString();
    const QString copy = work.filePath(QStringLiteral("backup"));
    if (!QFile::copy(file, copy))
        return QStringLiteral("备份文件无法读取：") + file;
    const QString list = work.filePath(QStringLiteral("list"));
    err = checkServerBackup(login, copy, list, work.filePath(QStringLiteral("script.sql")));
    if (!err.isEmpty())
        return err;

    // Everything loads into a database of its own first, made by the program's login (its
    // owner) with the program's own functions.
    const QString staging = scratchName(name, QStringLiteral("rst"));
    err = rawExec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quotedIdent(staging)));
    if (!err.isEmpty())
        return err;
    auto dropStaging = [&]() {
        rawExec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedIdent(staging)));
    };
    err = stagedFunctions(staging);
    if (err.isEmpty())
        err = runPgTool(QStringLiteral("pg_restore"), login,
                        {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                         QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                         QStringLiteral("-L"), list, QStringLiteral("-d"), staging, copy});
    // Only an account set may take the place of one.
    if (err.isEmpty() && !existing.isEmpty())
        err = stagedAccountSetProblem(staging);
    if (!err.isEmpty()) {
        dropStaging();
        return err;
    }

    QString old;
    if (!existing.isEmpty()) {
        // The user sees which sessions the restore would end (login, workstation, program,
        // since when) before agreeing to it.
        QVariantList row;
        const QString sessionsSql = QStringLiteral(
            "SELECT count(*), string_agg(coalesce(usename, '') || '  ' || coalesce(host(client_addr), 'local') || '  ' "
            "|| coalesce(application_name, '') || '  ' || to_char(backend_start, 'YYYY-MM-DD HH24:MI:SS'), "
            "chr(10) ORDER BY backend_start) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()");
        err = rawExec(admin, sessionsSql, {existing}, &row);
        const int others = err.isEmpty() && !row.isEmpty() ? row.first().toInt() : 0;
        if (others > 0) {
            const QString q = QStringLiteral("数据库【%1】还有 %2 个连接正在使用，恢复将断开这些连接：\n%3\n是否继续恢复？")
                                  .arg(existing)
                                  .arg(others)
                                  .arg(row.value(1).toString());
            if (MsgBox(q, MsgService::YesNo, MsgService::Question) != MsgService::Yes) {
                dropStaging();
                return QStringLiteral("恢复已取消");
            }
        }
        rawExec(admin,
                QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = ? AND pid <> pg_backend_pid()"),
                {existing});
        // The old database steps aside rather than being dropped: whatever happens from
        // here on, one of the two is under a name the next open finds (RecoverServerRestore).
        old = scratchName(name, QStringLiteral("old"));
        err = rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(existing), quotedIdent(old)));
        if (!err.isEmpty()) {
            dropStaging();
            return err;
        }
    }
    err = rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(staging), quotedIdent(name)));
    if (!err.isEmpty()) {
        if (!old.isEmpty())
            rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(old), quotedIdent(existing)));
        // The restored data stays in the staging database rather than being lost.
        WriteErrLog(owner(), QStringLiteral("DBRestoreDatabase"), staging, err);
        return err + QStringLiteral("（恢复的数据在数据库 %1 中）").arg(staging);
    }
    if (!old.isEmpty()) {
        const QString dropErr = rawExec(admin, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quotedIdent(old)));
        if (!dropErr.isEmpty())
            WriteErrLog(owner(), QStringLiteral("DBRestoreDatabase"), old, dropErr);  // the next open drops it
    }
    admin.CloseConnection();
    return QString();
}

// ---------------------------------------------------------------------------------------
// Local files

QString localBackup(const QString &file, DbAdo &db)
{
    if (!db.IsOpen() && !db.OpenConnection())
        return db.LastError();
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(db.DataSource()).absoluteFilePath())
        return QStringLiteral("备份文件不能是数据库文件本身");
    return writeBackup(file, [&](const QString &part) {
        return rawExec(db, QStringLiteral("VACUUM INTO ") + SqlText(part));
    });
}

// Empty text when file is a sound database file that opens with the account password (or
// carries none) and is an account set of this program; else why not.
QString checkLocalBackup(const QString &file)
{
    DbAdo b;
    b.SetDbKind(DbAdo::KindLocal);
    b.SetDataSource(file);
    b.SetPassword(QString::fromLatin1(kAccountFilePassword));
    if (!b.OpenConnection())
        return QStringLiteral("备份文件无法读取：") + b.LastError();
    QVariantList row;
    QString err = rawExec(b, QStringLiteral("PRAGMA quick_check"), {}, &row);
    if (err.isEmpty() && (row.isEmpty() || row.first().toString() != QLatin1String("ok")))
        err = row.isEmpty() ? QStringLiteral("文件不是数据库") : row.first().toString();
    if (!err.isEmpty())
        err = QStringLiteral("备份文件无法读取：") + err;
    else if (!AccountSetProblem(b, true).isEmpty())
        err = QStringLiteral("备份文件【%1】不是本系统的帐套数据库，不能恢复！").arg(file);
    b.CloseConnection();
    return err;
}

QString localRestore(const QString &file, const QString &target, bool replace)
{
    if (target.trimmed().isEmpty())
        return QStringLiteral("没有指定要恢复的数据库文件");
    if (!QFileInfo(file).isFile())
        return QStringLiteral("备份文件不存在：") + file;
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return QStringLiteral("备份文件不能是数据库文件本身");
    if (!replace && QFileInfo::exists(target))
        return QStringLiteral("数据库已经存在!");
    // Nothing is touched before the file proved to be an account set.
    const QString err = checkLocalBackup(file);
    if (!err.isEmpty())
        return err;

    const QString part = partName(target);
    QFile::remove(part);
    if (!QFile::copy(file, part))
        return QStringLiteral("不能写入文件【%1】").arg(part);
    SetOwnerOnly(part);
    // A journal left beside the old file would be played back into the restored one.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    return completePart(part, target, QString());
}
}  // namespace

// -------------------------------------------------------------------------------------------

DbSchema::ServerLogin ServerLoginOf(const QString &dataSource, const QString &user, const QString &password)
{
    DbSchema::ServerLogin l;
    l.host = dataSource.trimmed();
    const int sep = qMax(l.host.lastIndexOf(QLatin1Char(':')), l.host.lastIndexOf(QLatin1Char(',')));
    if (sep > 0) {
        bool ok = false;
        const int p = l.host.mid(sep + 1).trimmed().toInt(&ok);
        if (ok) {
            l.port = p;
            l.host = l.host.left(sep).trimmed();
        }
    }
    l.user = user;
    l.password = password;
    return l;
}

QString PgToolPath(const QString &tool)
{
    QList<QPair<QVersionNumber, QString>> found;
    const QDir base(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &ver : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString p = base.filePath(ver + QStringLiteral("/bin/") + tool);
        if (QFileInfo(p).isExecutable())
            found.append({QVersionNumber::fromString(ver), p});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (!found.isEmpty())
        return found.first().second;
    return QStandardPaths::findExecutable(tool);
}

QString BackupFileName(const DbAdo &db, const QString &folder)
{
    const QString name = db.DbKind() == DbAdo::KindServer ? db.DatabaseName()
                                                           : QFileInfo(db.DataSource()).fileName();
    const QString dir = folder.isEmpty() ? gRun().DftPathBackup : folder;
    return JoinPath(dir, name + Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak"));
}

QString DBBackupDatabase(const QString &file, const QString &database, DbAdo &db, bool append)
{
    try {
        if (file.trimmed().isEmpty())
            return QStringLiteral("没有指定备份文件");
        const QFileInfo fi(file);
        if (!fi.absoluteDir().exists())
            return QStringLiteral("备份文件夹不存在：") + fi.absolutePath();
        if (append && fi.exists())
            return QStringLiteral("备份文件已经存在：") + file;
        const QString err =
            db.DbKind() == DbAdo::KindServer ? serverBackup(file, database, db) : localBackup(file, db);
        if (!err.isEmpty())
            WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), file, err);
        return err;
    } catch (const std::exception &e) {
        const QString err = QString::fromUtf8(e.what());
        WriteErrLog(owner(), QStringLiteral("DBBackupDatabase"), err, err);
        return err;
    }
}

bool RecoverServerRestore(const QString &database)
{
    const QString name = SqlCheckedName(database.trimmed()).toLower();
    if (name.isEmpty())
        return false;
    try {
        DbAdo admin;
        QString err;
        if (!openServerAdmin(admin, &err)) {
            WriteErrLog(owner(), QStringLiteral("RecoverServerRestore"), name, err);
            return false;
        }
        const QStringList scratch = scratchDatabases(admin, name);
        bool present = !serverDatabaseName(admin, name).isEmpty();
        QStringList olds = scratch.filter(QRegularExpression(QStringLiteral("_old[0-9a-f]{6}$")));
        if (!present && !olds.isEmpty()) {
            // Interrupted between moving the old database aside and putting the restored one
            // in its place: the account set goes on as it was before the restore.
            const QString back = olds.takeFirst();
            err = rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(back), quotedIdent(name)));
            WriteErrLog(owner(), QStringLiteral("RecoverServerRestore"), back + QStringLiteral(" -> ") + name,
                        err.isEmpty() ? QStringLiteral("中断的恢复已撤销") : err);
            present = err.isEmpty();
        }
        // What is left are copies no longer needed; one still in use (a restore running on
        // another workstation) refuses to go and is left alone.
        for (const QString &db : scratch)
            if (db != name && (present || !olds.contains(db)) && serverDatabaseName(admin, db) == db)
                rawExec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedIdent(db)));
        admin.CloseConnection();
        return present;
    } catch (const std::exception &e) {
        WriteErrLog(owner(), QStringLiteral("RecoverServerRestore"), name, QString::fromUtf8(e.what()));
        return false;
    }
}

bool HasRestoreLeftovers(DbAdo &db, const QString &database)
{
    const QString name = SqlCheckedName(database.trimmed()).toLower();
    return !name.isEmpty() && !scratchDatabases(db, name).isEmpty();
}

QString DBRestoreDatabase(const QString &file, const QString &database, const QString &dataFolder, int fileNumber,
                          bool replace)
{
    Q_UNUSED(dataFolder);
    Q_UNUSED(fileNumber);
    try {
        return DBType == DbAdo::KindServer ? serverRestore(file, database, replace)
                                           : localRestore(file, database, replace);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

bool CompactDatabase(DbAdoPtr &db)
{
    if (!db) {
        MsgBox(QStringLiteral("没有打开帐套，不能压缩数据库！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    DbAdo c;
    c.SetDbKind(db->DbKind());
    c.SetDataSource(db->DataSource());
    c.SetDatabaseName(db->DatabaseName());
    c.SetLoginUser(db->LoginUser());
    c.SetPassword(db->Password());
    // VACUUM needs the file (or database) to itself: the set's own connection is closed
    // while it runs and opened again afterwards.
    db->CloseConnection();

    QString err;
    try {
        if (!c.OpenConnection())
            err = c.LastError();
        else
            err = rawExec(c, QStringLiteral("VACUUM"));
        c.CloseConnection();
    } catch (const std::exception &e) {
        err = QString::fromUtf8(e.what());
    }
    QString reopenErr;
    if (!db->OpenConnection()) {
        reopenErr = db->LastError();
        WriteErrLog(owner(), QStringLiteral("CompactDatabase"), c.DataSource(), reopenErr);
        db.reset();
    }
    const QString closed = reopenErr.isEmpty() ? QString()
                                               : QString(QLatin1Char('\r')) + QStringLiteral("帐套不能重新打开，现在没有打开帐套：")
                                                     + reopenErr;
    if (err.isEmpty()) {
        MsgBox(QStringLiteral("已经成功压缩数据库了！") + closed, MsgService::OKOnly,
               closed.isEmpty() ? MsgService::Information : MsgService::Exclamation);
        return true;
    }
    WriteErrLog(owner(), QStringLiteral("CompactDatabase"), c.DataSource(), err);
    MsgBox(QStringLiteral("压缩数据库失败！") + QLatin1Char('\r') + err + closed, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool CompactAccountSet()
{
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        MsgBox(QStringLiteral("没有打开帐套，不能压缩数据库！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), MsgService::YesNo, MsgService::Question) !=
        MsgService::Yes)
        return false;
    // A window that keeps its changes open keeps the account set open too.
    if (!MainWindow::CloseActiveWindow())
        return false;
    return CompactDatabase(gDbAdo);
}

bool ShowBackRestore(int operation, bool modal)
{
    DbShellHooks &hooks = gDbShellHooks();
    try {
        if (operation == 0)
            return hooks.ShowBackRestore ? hooks.ShowBackRestore(gDbAdo, 0, modal) : false;

        if (MsgBox(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"), MsgService::YesNo, MsgService::NoIcon) !=
            MsgService::Yes)
            return false;
        // The window closes while the account set is still open (a changed bill it asks about
        // can still be saved); one that stays open stops the restore.
        if (!MainWindow::CloseActiveWindow())
            return false;
        if (gDbAdo)
            gDbAdo->CloseConnection();
        const bool restored = hooks.ShowBackRestore ? hooks.ShowBackRestore(gDbAdo, 1, modal) : false;
        if (restored)
            throw ProgramEndRequested(QStringLiteral("ShowBackRestore: restored"));
        // Nothing was restored: the account set goes on as before.
        if (gDbAdo && !gDbAdo->IsOpen() && !gDbAdo->OpenConnection())
            MsgBox(QStringLiteral("连接失败！") + UserDbMessage(*gDbAdo), MsgService::OKOnly, MsgService::NoIcon);
        return false;
    } catch (const ProgramEndRequested &) {
        throw;
    } catch (const std::exception &e) {
        WriteErrLog(owner(), QStringLiteral("ShowBackRestore"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}

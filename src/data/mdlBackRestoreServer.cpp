#include "mdlBackRestore.h"
#include "BackRestorePrivate.h"

#include "BackupFile.h"
#include "DbErrors.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "mdlFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

// The restore of a set on the server: into a staging database of its own, put in the set's
// place once it is whole; and what a killed one left there.

namespace
{
QString owner() { return BackRestore::owner(); }
using BackRestore::ClearTurn;
using BackRestore::loadedProblem;
using BackRestore::logClearedByOther;
using BackRestore::logged;
using BackRestore::ownersCode;
using BackRestore::rawExec;
using BackRestore::restoredDef;
using BackRestore::serverDatabaseName;
using BackRestore::tellLeftOut;
using BackRestore::tryRestoreLock;
using BackRestore::turnToClear;
using BackRestore::WorkFolder;

QString quotedIdent(const QString &checkedName) { return QLatin1Char('"') + checkedName + QLatin1Char('"'); }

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

// Another workstation that clears a killed restore's staging database holds the lock of that
// set for as long as one drop takes: a restore that finds the lock held waits that long before
// it says that another restore runs, rather than sending its user away for nothing.
bool waitRestoreLock(DbAdo &admin, const QString &name)
{
    const QDeadlineTimer deadline(5000);
    while (!tryRestoreLock(admin, name)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// What a restore's staging database is marked with, so that it is known as such when its
// restore was killed.
QString stagingMark(const QString &name) { return QStringLiteral("spadesk restore of ") + name; }

// Drops the staging databases of killed restores of any database of the server (those no
// running restore holds); admin is connected to the maintenance database.
void dropKilledStaging(DbAdo &admin)
{
    QSqlQuery q(admin.Database());
    if (!q.exec(QStringLiteral("SELECT d.datname, substr(s.description, 20) FROM pg_database d "
                               "JOIN pg_shdescription s ON s.objoid = d.oid AND s.classoid = 'pg_database'::regclass "
                               "WHERE s.description LIKE 'spadesk restore of %' ORDER BY d.oid")))
        return;
    QList<std::pair<QString, QString>> staging;
    while (q.next())
        staging.append({q.value(0).toString(), q.value(1).toString()});
    static const QRegularExpression scratch(QStringLiteral("_rst[0-9a-f]{6}\\z"));
    for (const auto &[db, of] : staging) {
        if (!scratch.match(db).hasMatch())
            continue;
        const ClearTurn turn = turnToClear(admin, of, {db});
        if (turn == ClearTurn::ClearedByOther)
            logClearedByOther(QStringLiteral("ClearRestoreLeftovers"), db);
        if (turn != ClearTurn::Mine)
            continue; // its restore is running, or it is gone
        if (serverDatabaseName(admin, db) != db) {
            logClearedByOther(QStringLiteral("ClearRestoreLeftovers"), db);
            rawExec(admin, QStringLiteral("SELECT pg_advisory_unlock(7301, hashtext(?))"), {of});
            continue;
        }
        // One still in use refuses to go and is left alone.
        const QString err = rawExec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedIdent(db)));
        WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), db, err.isEmpty() ? QStringLiteral("已删除中断的恢复留下的数据库") : err);
        rawExec(admin, QStringLiteral("SELECT pg_advisory_unlock(7301, hashtext(?))"), {of});
    }
}

// Puts name in order after an interrupted restore (see RecoverServerRestore), holding the
// lock of its restores on admin; found are the scratch databases seen before the lock was
// taken. True when the database is there afterwards.
bool recoverScratch(DbAdo &admin, const QString &name, const QStringList &found = {})
{
    const QStringList scratch = scratchDatabases(admin, name);
    for (const QString &db : found)
        if (!scratch.contains(db))
            logClearedByOther(QStringLiteral("RecoverServerRestore"), db);
    bool present = !serverDatabaseName(admin, name).isEmpty();
    QStringList olds = scratch.filter(QRegularExpression(QStringLiteral("_old[0-9a-f]{6}$")));
    if (!present && !olds.isEmpty()) {
        // Interrupted between moving the old database aside and putting the restored one in
        // its place: the account set goes on as it was before the restore.
        const QString back = olds.takeFirst();
        const QString err =
            rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(back), quotedIdent(name)));
        WriteErrLog(owner(), QStringLiteral("RecoverServerRestore"), back + QStringLiteral(" -> ") + name,
                    err.isEmpty() ? QStringLiteral("中断的恢复已撤销") : err);
        present = err.isEmpty();
    }
    // What is left are copies no longer needed; one still in use refuses to go and is left
    // alone.
    for (const QString &db : scratch) {
        if (db == name || (!present && olds.contains(db)) || serverDatabaseName(admin, db) != db)
            continue;
        const QString err = rawExec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedIdent(db)));
        WriteErrLog(owner(), QStringLiteral("RecoverServerRestore"), db,
                    err.isEmpty() ? QStringLiteral("已删除中断的恢复留下的数据库") : err);
    }
    return present;
}

// The database a restore loads into, dropped when it goes out of scope unless it was put
// in place: a restore that fails, is refused or cancelled, or throws, leaves none behind.
class StagingDatabase
{
  public:
    StagingDatabase(DbAdo &admin, QString name) : m_admin(admin), m_name(std::move(name)) {}
    ~StagingDatabase()
    {
        if (m_name.isEmpty())
            return;
        const QString err =
            rawExec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedIdent(m_name)));
        if (!err.isEmpty()) // the next opening of the account set drops it (RecoverServerRestore)
            WriteErrLog(owner(), QStringLiteral("DBRestoreDatabase"), m_name, err);
    }
    StagingDatabase(const StagingDatabase &) = delete;
    StagingDatabase &operator=(const StagingDatabase &) = delete;
    const QString &Name() const { return m_name; }
    void Keep() { m_name.clear(); }

  private:
    DbAdo &m_admin;
    QString m_name;
};
} // namespace

namespace BackRestore
{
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

QString serverRestore(const QString &file, const QString &database, const QString &defFile, bool replace)
{
    const QString name = SqlCheckedName(database.trimmed()).toLower();
    if (name.isEmpty())
        return QStringLiteral("数据库名称不合法：") + database;
    if (!QFileInfo(file).isFile())
        return QStringLiteral("备份文件不存在：") + file;
    QString dbDir;
    DbSchema::DatabaseDef def;
    QString err;
    if (!restoredDef(defFile, &dbDir, &def, &err))
        return err;

    DbAdo admin;
    if (!openServerAdmin(admin, &err))
        return logged(QStringLiteral("DBRestoreDatabase"), name, err, QStringLiteral("不能连接数据库服务器"));
    if (!waitRestoreLock(admin, name))
        return QStringLiteral("数据库【%1】正在由另一个工作站恢复，请稍后再试").arg(name);
    // What killed restores left goes first.
    dropKilledStaging(admin);
    recoverScratch(admin, name);
    const QString existing = serverDatabaseName(admin, name);
    if (!replace && !existing.isEmpty())
        return QStringLiteral("数据库已经存在!");
    if (!existing.isEmpty()) {
        // Only its owner (or an administrator of the server) may replace a database: another
        // login's set is refused before anything is loaded, saying whose it is.
        QVariantList row;
        const QString ownerSql = QStringLiteral(
            "SELECT pg_get_userbyid(d.datdba), r.rolsuper OR pg_has_role(current_user, d.datdba, 'MEMBER'), current_user "
            "FROM pg_database d, pg_roles r WHERE d.datname = ? AND r.rolname = current_user");
        if (rawExec(admin, ownerSql, {existing}, &row).isEmpty() && row.size() == 3 && !row.at(1).toBool())
            return QStringLiteral("帐套数据库【%1】属于登录名【%2】，登录名【%3】不能替换它，没有恢复。请用登录名【%2】或数据库管理员登录后再恢复！")
                .arg(existing, row.at(0).toString(), row.at(2).toString());
    }
    WorkFolder work;
    if (!work.isValid())
        return work.problem();

    // Everything loads into a database of its own first, made from the program's schema;
    // only once every row went in is it put in place of the target.
    QStringList leftOut;
    bool proven = false;
    StagingDatabase staging(admin, scratchName(name, QStringLiteral("rst")));
    if (!DbSchema::CreateServerDatabase(ServerLoginOf(DBSource, DBUser, DBPwd), dbDir, def, staging.Name(), &err))
        return logged(QStringLiteral("DBRestoreDatabase"), staging.Name(), err, QStringLiteral("不能建立恢复用的数据库"));
    rawExec(admin, QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(quotedIdent(staging.Name()), SqlText(stagingMark(name))));
    {
        DbAdo target;
        setServerProbe(target, staging.Name());
        if (!target.OpenConnection())
            return logged(QStringLiteral("DBRestoreDatabase"), staging.Name(), target.LastError(),
                          QStringLiteral("不能连接恢复用的数据库"));
        const BackupFile::Loaded loaded = BackupFile::Load(file, target, work.path());
        err = loaded.error.isEmpty() ? loadedProblem(loaded, dbDir, def, file) : loaded.error;
        if (err.isEmpty())
            err = ownersCode(target, loaded, &leftOut);
        proven = loaded.codeProven;
        target.CloseConnection();
        if (!err.isEmpty())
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
            if (MsgBox(q, MsgService::YesNo, MsgService::Question) != MsgService::Yes)
                return QStringLiteral("恢复已取消");
        }
        rawExec(admin,
                QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = ? AND pid <> pg_backend_pid()"),
                {existing});
        // The old database steps aside rather than being dropped: whatever happens from
        // here on, one of the two is under a name the next open finds (RecoverServerRestore).
        old = scratchName(name, QStringLiteral("old"));
        err = rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(existing), quotedIdent(old)));
        if (!err.isEmpty())
            return logged(QStringLiteral("DBRestoreDatabase"), existing, err,
                          QStringLiteral("不能替换数据库【%1】：%2").arg(existing, UserDbMessage(err)));
    }
    // In its place it is the account set, no longer a staging database.
    rawExec(admin, QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(quotedIdent(staging.Name())));
    err = rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(staging.Name()), quotedIdent(name)));
    if (!err.isEmpty()) {
        if (!old.isEmpty())
            rawExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdent(old), quotedIdent(existing)));
        return logged(QStringLiteral("DBRestoreDatabase"), staging.Name(), err, QStringLiteral("不能替换数据库【%1】").arg(name));
    }
    staging.Keep();
    if (!old.isEmpty()) {
        const QString dropErr = rawExec(admin, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quotedIdent(old)));
        if (!dropErr.isEmpty())
            WriteErrLog(owner(), QStringLiteral("DBRestoreDatabase"), old, dropErr);  // the next open drops it
    }
    admin.CloseConnection();
    tellLeftOut(leftOut, proven);
    return QString();
}
} // namespace BackRestore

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
        // A restore running on another workstation is left to finish.
        const QStringList found = scratchDatabases(admin, name);
        const ClearTurn turn = found.isEmpty() ? ClearTurn::Running : turnToClear(admin, name, found);
        if (turn == ClearTurn::ClearedByOther)
            for (const QString &db : found)
                logClearedByOther(QStringLiteral("RecoverServerRestore"), db);
        const bool present = turn == ClearTurn::Mine ? recoverScratch(admin, name, found)
                                                         : !serverDatabaseName(admin, name).isEmpty();
        admin.CloseConnection();
        return present;
    } catch (const std::exception &e) {
        WriteErrLog(owner(), QStringLiteral("RecoverServerRestore"), name, QString::fromUtf8(e.what()));
        return false;
    }
}

void ClearRestoreLeftovers(DbAdo &db)
{
    try {
        QVariantList row;
        if (!rawExec(db, QStringLiteral("SELECT count(*) FROM pg_shdescription WHERE classoid = 'pg_database'::regclass "
                                        "AND description LIKE 'spadesk restore of %'"),
                     {}, &row)
                 .isEmpty()
            || row.value(0).toInt() == 0)
            return;
        DbAdo admin;
        QString err;
        if (!openServerAdmin(admin, &err)) {
            WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), QString(), err);
            return;
        }
        dropKilledStaging(admin);
        admin.CloseConnection();
    } catch (const std::exception &e) {
        WriteErrLog(owner(), QStringLiteral("ClearRestoreLeftovers"), QString(), QString::fromUtf8(e.what()));
    }
}

bool HasRestoreLeftovers(DbAdo &db, const QString &database)
{
    const QString name = SqlCheckedName(database.trimmed()).toLower();
    return !name.isEmpty() && !scratchDatabases(db, name).isEmpty();
}

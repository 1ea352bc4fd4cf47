#include "SchemaCatchUp.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "DbSchema.h"
#include "RunValues.h"
#include "SchemaUpgrade.h"
#include "ServerValueGuard.h"
#include "ShippedGroupRights.h"
#include "SqlDialect.h"
#include "ProgramVersion.h"
#include "UpgradeTurn.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
const char kOwner[] = "mdlSystem";

QRegularExpression pattern(const char *re)
{
    return QRegularExpression(QString::fromLatin1(re), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
}

bool hasColumn(DbAdo &db, const QString &table, const QString &column)
{
    const QStringList columns = db.TableColumns(table);
    for (const QString &c : columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The key column of a table's rows: ID, or the grid type of a grid layout row.
QString keyColumnOf(const QString &table)
{
    return table.compare(QStringLiteral("GridList"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GridType")
                                                                               : QStringLiteral("ID");
}

bool hasRow(DbAdo &db, const QString &table, const QString &keyColumn, qint64 id)
{
    const QString name = SqlCheckedName(table);
    const QString key = SqlCheckedName(keyColumn);
    if (name.isEmpty() || key.isEmpty())
        return true; // not a plain name: leave it alone
    const RecordsetPtr rs =
        db.OpenRecordsetParams(QStringLiteral("Select ") + key + QStringLiteral(" From ") + name +
                                   QStringLiteral(" Where ") + key + QStringLiteral(" = ?"),
                               {id});
    return !rs || !rs->Eof();
}

const QRegularExpression &createViewPattern()
{
    static const QRegularExpression re = pattern("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+(\\w+)");
    return re;
}

// The column names a view's select list gives with AS ("SELECT M.*, C.Name AS CardName FROM
// …" gives CardName).
QStringList namedViewColumns(const QString &statement)
{
    static const QRegularExpression selectList = pattern("\\bAS\\s+SELECT\\s+(.*?)\\s+FROM\\b");
    static const QRegularExpression alias = pattern("\\bAS\\s+(\\w+)");
    QStringList names;
    const QRegularExpressionMatch list = selectList.match(statement);
    if (!list.hasMatch())
        return names;
    for (auto it = alias.globalMatch(list.captured(1)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// True when the statement's effect is already in the database (or it is of a kind that is
// not caught up). A view made by an older version that lacks a column the statement names is
// not there: *replaceView is set and it is made again.
bool alreadyThere(DbAdo &db, const QString &statement, bool *replaceView)
{
    *replaceView = false;
    static const QRegularExpression createTable = pattern("^\\s*CREATE\\s+TABLE\\s+(\\w+)");
    static const QRegularExpression addColumn =
        pattern("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)");
    const QRegularExpression &createView = createViewPattern();
    static const QRegularExpression insertRow = pattern(
        "^\\s*INSERT\\s+INTO\\s+(\\w+)\\s*\\(\\s*(\\w+)\\s*,[^)]*\\)\\s*VALUES\\s*\\(\\s*(-?\\d+)\\s*,");
    QRegularExpressionMatch m = createTable.match(statement);
    if (m.hasMatch())
        return db.TableExists(m.captured(1));
    m = addColumn.match(statement);
    if (m.hasMatch())
        return !db.TableExists(m.captured(1)) || hasColumn(db, m.captured(1), m.captured(2));
    m = createView.match(statement);
    if (m.hasMatch()) {
        if (!db.ViewExists(m.captured(1)))
            return false;
        for (const QString &column : namedViewColumns(statement))
            if (!hasColumn(db, m.captured(1), column)) {
                *replaceView = true;
                return false;
            }
        return true;
    }
    m = insertRow.match(statement);
    if (m.hasMatch() && m.captured(2).compare(keyColumnOf(m.captured(1)), Qt::CaseInsensitive) == 0)
        return !db.TableExists(m.captured(1)) ||
               hasRow(db, m.captured(1), m.captured(2), m.captured(3).toLongLong());
    return true;
}

// Runs the statement in the engine's form; what it maps to goes in together or not at all.
// dropFirst names a view that the statement makes again.
bool apply(DbAdo &db, const QString &statement, const QString &dropFirst, QString *error)
{
    const SqlDialect::Engine engine =
        db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    QStringList mapped = DbSchema::MapStatement(statement, engine, error);
    if (mapped.isEmpty())
        return false;
    if (!dropFirst.isEmpty())
        mapped.prepend(QStringLiteral("DROP VIEW ") + dropFirst);
    if (!db.BeginTrans()) {
        *error = db.LastError();
        return false;
    }
    for (const QString &sql : mapped) {
        // Already in the engine's form: the driver runs it as it is.
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            *error = q.lastError().text().trimmed();
            db.RollbackTrans();
            return false;
        }
    }
    if (!db.CommitTrans()) {
        *error = db.LastError();
        return false;
    }
    return true;
}
} // namespace

bool CatchUpSchemaText(DbAdo &db, const QString &text, QString *error)
{
    bool all = true;
    QString first;
    for (const QString &statement : DbSchema::SplitStatements(text)) {
        bool replaceView = false;
        if (alreadyThere(db, statement, &replaceView))
            continue;
        const QString dropFirst = replaceView ? createViewPattern().match(statement).captured(1) : QString();
        QString why;
        if (apply(db, statement, dropFirst, &why))
            continue;
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("CatchUpSchema"),
                    statement.simplified().left(200), QStringLiteral("数据库结构未能更新：") + why);
        if (all)
            first = why;
        all = false;
    }
    if (error)
        *error = first;
    return all;
}

bool CatchUpSchemaFile(DbAdo &db, const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const QString why = QStringLiteral("文件无法读取：") + path;
        WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("CatchUpSchema"), path, why);
        if (error)
            *error = why;
        return false;
    }
    return CatchUpSchemaText(db, QString::fromUtf8(f.readAll()), error);
}

namespace
{
QString sourceFolder()
{
    return GetDataFilePath(QStringLiteral("db"));
}

// The backup before an upgrade never takes the place of another file: a second upgrade in the
// same second as one before it (one that was killed, say) writes its backup as name-2.bak,
// name-3.bak and so on, instead of being refused for the first one's file.
QString freeBackupName(const QString &file)
{
    const QFileInfo fi(file);
    QString name = file;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-%1.").arg(n) + fi.suffix());
    return name;
}

void logUpgrade(const QString &param, const QString &desc)
{
    WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("SchemaUpgrade"), param, desc);
}

// Runs the upgrade of one database of the installation's list; what could not be applied is
// logged. False with error set when nothing was changed.
bool upgrade(DbAdo &db, const QString &fileName, SchemaUpgrade::Rows rows, QString *error,
             bool *changed = nullptr, const SchemaUpgrade::Inside &inside = {},
             const SchemaUpgrade::Ready &ready = {})
{
    QString why;
    const QString dir = sourceFolder();
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dir, fileName, &why);
    SchemaUpgrade::Report r;
    if (def.fileName.isEmpty())
        r.error = why;
    else
        r = SchemaUpgrade::Upgrade(db, dir, def, rows, inside, ready);
    const QString where = db.DbKind() == DbAdo::KindServer ? db.DatabaseName() : db.DataSource();
    for (const QString &s : std::as_const(r.skipped))
        logUpgrade(where, QStringLiteral("未能升级：") + s);
    if (r.ok) {
        for (const QString &s : std::as_const(r.kept))
            WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("UpgradeKept"), where,
                        QStringLiteral("保留用户的修改：") + s);
        for (const QString &s : std::as_const(r.followed))
            WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("UpgradeChanged"), where,
                        QStringLiteral("按本版本更新：") + s);
    }
    // Stopped by the caller: not a failure of the upgrade, which changed nothing; the caller
    // tells why.
    if (!r.ok && !r.stopped)
        logUpgrade(where, QStringLiteral("数据库结构未能更新：") + r.error);
    if (error)
        *error = r.error;
    if (changed)
        *changed = r.changed;
    return r.ok;
}

bool isCurrent(DbAdo &db, const QString &fileName)
{
    const QString dir = sourceFolder();
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dir, fileName);
    // Without the sources there is nothing to upgrade to.
    return def.fileName.isEmpty() || SchemaUpgrade::IsCurrent(db, dir, def);
}

// The folder upgrade backups go to: the backup folder of the settings, else Data/Backup.
QString backupFolder()
{
    const QString set = gRun().DftPathBackup;
    if (!set.isEmpty() && QDir(set).exists())
        return set;
    const QString folder = GetDataFilePath(QStringLiteral("Backup"));
    QDir().mkpath(folder);
    return folder;
}

const char kAccountTemplate[] = "tmpzq.sys";
const char kConfigFile[] = "zqcfg.sys";

// The account template's upgrade, with the hand-over of the shipped group's rights and the
// record of this program in its transaction.
bool upgradeAccount(DbAdo &db, SchemaUpgrade::Rows rows, QString *error, const SchemaUpgrade::Ready &ready = {})
{
    const QString dir = sourceFolder();
    return upgrade(
        db, QString::fromLatin1(kAccountTemplate), rows, error, nullptr,
        [dir](DbAdo &target, DbAdo &ref, const SchemaUpgrade::Prior &prior, QStringList &kept, QStringList &changed,
              QString *why) {
            return ShippedGroupRights::HandOver(target, &ref, dir, &prior, kept, changed, why) &&
                   ProgramVersion::Record(target, why) && ServerValueGuard::Keep(target, why);
        },
        ready);
}

QString whereOf(DbAdo &db)
{
    return db.DbKind() == DbAdo::KindServer ? db.DatabaseName() : db.DataSource();
}

// A set or template current for this version that a program before it laid out, or opened
// last, records this one (logged when it cannot).
void recordProgram(DbAdo &db)
{
    QString why;
    if (!ProgramVersion::Record(db, &why))
        logUpgrade(whereOf(db), QStringLiteral("未能记录程序版本：") + why);
}

// The refusal of a set a newer program recorded (logged), empty when this one may open it.
QString newerProblem(DbAdo &db, const QString &what)
{
    const QString problem = ProgramVersion::NewerProblem(db, what);
    if (!problem.isEmpty())
        logUpgrade(whereOf(db), problem);
    return problem;
}

// The refusal of an upgrade by a program that knows no version (logged), empty when it knows
// its version.
QString unknownVersionProblem(DbAdo &db, const QString &what)
{
    const QString problem = ProgramVersion::UnknownVersionProblem(what);
    if (!problem.isEmpty())
        logUpgrade(whereOf(db), problem);
    return problem;
}

// A set or template an earlier run left with the group apart from its rights gets them now.
void repairGroupRights(DbAdo &db)
{
    if (!ShippedGroupRights::NeedsHandOver(db))
        return;
    DbTransaction tx(db);
    QStringList kept, changed;
    QString why;
    if (!tx.IsActive() || !ShippedGroupRights::HandOver(db, nullptr, sourceFolder(), nullptr, kept, changed, &why) ||
        !tx.Commit()) {
        tx.Rollback();
        logUpgrade(whereOf(db), QStringLiteral("未能升级：") + (why.isEmpty() ? db.LastError() : why));
    }
}

// A server set made before its values were guarded (or from a template of then), or whose
// tables changed since, gets the guard as it should be; nothing is written when it is. When it
// cannot be made it is logged, and a login that may not make it is told so in *notice, with
// what the server's administrator must grant.
void keepValueGuard(DbAdo &db, QString *notice)
{
    QString why;
    if (ServerValueGuard::Keep(db, &why))
        return;
    logUpgrade(whereOf(db), QStringLiteral("未能设置数值检查：") + why);
    if (const QString rights = ServerValueGuard::MissingRights(db); notice && !rights.isEmpty())
        *notice = notice->isEmpty() ? rights : *notice + QLatin1Char('\n') + rights;
}
} // namespace

bool CatchUpAccountSchema(DbAdo &db, QString *error)
{
    return upgradeAccount(db, SchemaUpgrade::Rows::AddNew, error);
}

QString UpgradeBackupFolder() { return backupFolder(); }

AccountUpgrade UpgradeAccountSet(DbAdo &db, QString *notice)
{
    if (notice)
        notice->clear();
    const QString what = QStringLiteral("帐套【%1】").arg(whereOf(db));
    const auto refuse = [&](const QString &problem) {
        if (notice)
            *notice = problem;
        return AccountUpgrade::Newer;
    };
    QString problem = newerProblem(db, what);
    if (!problem.isEmpty())
        return refuse(problem);
    const QString key = QString::fromLatin1(kAccountTemplate);
    if (isCurrent(db, key) && ProgramVersion::IsRecorded(db)) {
        repairGroupRights(db);
        keepValueGuard(db, notice);
        return AccountUpgrade::Current;
    }
    // A program that knows no version could not record itself in the set it upgrades.
    problem = unknownVersionProblem(db, what);
    if (!problem.isEmpty())
        return refuse(problem);
    // Workstations opening the set at once take turns: the first upgrades it, the others wait
    // and find it upgraded (or upgraded by a newer program meanwhile).
    const UpgradeTurn turn(db);
    problem = newerProblem(db, what);
    if (!problem.isEmpty())
        return refuse(problem);
    if (isCurrent(db, key)) {
        recordProgram(db);
        repairGroupRights(db);
        keepValueGuard(db, notice);
        return AccountUpgrade::Current;
    }
    const QString backup = freeBackupName(BackupFileName(db, backupFolder()));
    // The backup is made on a thread of its own while the upgrade readies what it takes from
    // its own files; the upgrade reads and changes the set only once the backup is complete.
    BackupBeforeUpgrade backingUp(backup, db);
    QString upgradeError;
    const bool upgraded = upgradeAccount(db, SchemaUpgrade::Rows::AddNew, &upgradeError, [&backingUp](QString *why) {
        *why = backingUp.Wait();
        return why->isEmpty();
    });
    const QString backupError = backingUp.Wait();
    if (!backupError.isEmpty()) {
        logUpgrade(backup, QStringLiteral("升级前的备份未能完成：") + backupError);
        if (notice)
            *notice = QStringLiteral("帐套需要升级到本版本，但升级前的备份未能完成：") +
                      UserDbMessage(backupError) +
                      // What failed says what to mend: a folder, a disk, or a value the set holds.
                      QStringLiteral("\n帐套没有打开，也没有任何改动。请按上面所说处理后再打开。");
        return AccountUpgrade::BackupFailed;
    }
    if (!upgraded) {
        // The upgrade is one transaction, undone whole; the opening changes nothing else of a
        // set whose upgrade failed (DBAdoConnect). A full disk or a file that cannot be written
        // is named: it is what to mend.
        if (notice)
            *notice = QStringLiteral("帐套未能升级到本版本，保持原样（详见错误日志），升级前的备份：") + backup
                      + (IsDbPlaceFailure(upgradeError) ? QStringLiteral("\n") + UserDbMessage(upgradeError) : QString());
        return AccountUpgrade::Failed;
    }
    if (notice)
        *notice = QStringLiteral("帐套已升级到本版本，升级前的备份：") + backup;
    return AccountUpgrade::Upgraded;
}

bool UpgradeConfigSchema(DbAdo &db, QString *error)
{
    if (isCurrent(db, QString::fromLatin1(kConfigFile)))
        return true;
    // A local file is copied first; a failed copy is logged and the upgrade, all or
    // nothing, goes on.
    if (db.DbKind() == DbAdo::KindLocal) {
        const QString backup = freeBackupName(BackupFileName(db, backupFolder()));
        const QString why = DBBackupBeforeUpgrade(backup, db);
        if (!why.isEmpty())
            logUpgrade(backup, QStringLiteral("升级前的备份未能完成：") + why);
    }
    return upgrade(db, QString::fromLatin1(kConfigFile), SchemaUpgrade::Rows::MergeShipped, error);
}

bool UpgradeAccountTemplate(QString *error)
{
    const QString path = GetDataFilePath(QString::fromLatin1(kAccountTemplate));
    if (!QFileInfo::exists(path))
        return true;
    DbAdo db;
    db.SetDbKind(DbAdo::KindLocal);
    db.SetDataSource(path);
    db.SetPassword(QString::fromLatin1(kAccountFilePassword));
    if (!db.OpenConnection()) {
        logUpgrade(path, db.LastError());
        if (error)
            *error = db.LastError();
        return false;
    }
    // New sets are copies of it: one a newer program laid out stays as it is.
    const QString problem = newerProblem(db, QStringLiteral("帐套模板【%1】").arg(path));
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (isCurrent(db, QString::fromLatin1(kAccountTemplate))) {
        recordProgram(db);
        repairGroupRights(db);
        return true;
    }
    const QString unknown = unknownVersionProblem(db, QStringLiteral("帐套模板【%1】").arg(path));
    if (!unknown.isEmpty()) {
        if (error)
            *error = unknown;
        return false;
    }
    return upgradeAccount(db, SchemaUpgrade::Rows::MergeShipped, error);
}

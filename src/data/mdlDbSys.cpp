#include "mdlDbSys.h"

#include "AppInfo.h"
#include "Launcher.h"
#include "MsgService.h"
#include "MainWindowService.h"
#include "DbSchema.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGridEx.h"
#include "mdlRsCopy.h"
#include "mdlSoftParm.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

int gDBSysVer = 0;
int gSysVer = 0;

namespace
{
const char *const kOwner = "mdlSystem";

void logSys(const char *proc, const QString &param, const QString &desc)
{
    WriteErrLog(QString::fromLatin1(kOwner), QString::fromLatin1(proc), param, desc);
}

int versionOf(DbAdo &db, const QString &sql, const char *field)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs || rs->RecordCount() < 1)
        return 0;
    bool ok = false;
    const qint64 v = Vb::CLng(rs->Value(QString::fromLatin1(field)), &ok);
    return ok ? int(v) : 0;
}

bool hasColumn(DbAdo &db, const QString &table, const QString &column)
{
    const QStringList cols = db.TableColumns(table);
    for (const QString &c : cols) {
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Version 1 to 2: GridDisp gets its Name column, filled from Caption where it is empty.
// Whether the column is there is asked, not guessed from a failing statement, so the fill
// and the version step happen exactly once, together.
void upgradeGridDispName(DbAdo &db)
{
    DbTransaction tr(db);
    if (!hasColumn(db, QStringLiteral("GridDisp"), QStringLiteral("Name"))
        && !db.ExecuteSql(QStringLiteral("Alter Table GridDisp Add Name Varchar(250) "), 600)) {
        logSys("InitDbSys", QStringLiteral("GridDisp.Name"), db.LastError());
        return;
    }
    if (!db.ExecuteSql(QStringLiteral("Update GridDisp Set Name=Caption Where Name Is Null Or Name=''"), 600)
        || !db.ExecuteSql(QStringLiteral("Update DBInfo Set DBSysVer=2 Where DBVer=(select Max(DBVer) From DBInfo)"), 600)
        || !tr.Commit()) {
        logSys("InitDbSys", QStringLiteral("GridDisp.Name"), db.LastError());
        return;
    }
    gDBSysVer = 2;
}

struct DefinitionKind
{
    const char *listTable;
    const char *listKey;
    const char *detailTable;
    const char *keyField;
};

const DefinitionKind kDefinitionKinds[] = {
    {"GridList", "GridType", "GridDisp", "GridType"},
    {"OrderList", "ID", "OrderField", "ObjID"},
    {"DBTblList", "ID", "DBTblField", "ObjID"},
};

// Marks the definitions as imported: the flag row read at the start, or a new one.
bool writeImportFlag(DbAdo &db, const QVariant &flagRowId)
{
    if (flagRowId.isValid())
        return db.ExecuteSqlParams(QStringLiteral("Update SysInfo Set ValueF=1 Where ID=?"), {flagRowId});
    QVariantMap row;
    row.insert(QStringLiteral("Code"), QStringLiteral("DefImport"));
    row.insert(QStringLiteral("Name"), QStringLiteral("定义已导入"));
    row.insert(QStringLiteral("ValueF"), 1);
    return InsertNewIDRow(db, QStringLiteral("SysInfo"), row) != 0;
}

// The rows of a table that the where clause selects, each as its non-empty values.
QList<QStringList> valuesOf(DbAdo &db, const QString &table, const QString &where)
{
    QList<QStringList> out;
    QSqlQuery q(db.Database());
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + where))
        while (q.next())
            out << SchemaUpgrade::FieldsOf(q.record());
    return out;
}

// True when every value the file's row holds is the configuration row's too.
bool holds(const QStringList &cfgRow, const QStringList &defsRow)
{
    for (const QString &v : defsRow)
        if (!cfgRow.contains(v))
            return false;
    return true;
}

// True when the configuration holds the object (its list row and detail rows) as the file has
// it: the configuration may hold more values (grid and bill types, rows and columns, editions
// that the configuration's own sources add), which importing the object would empty.
bool holdsObject(DbAdo &cfg, DbAdo &defs, const DefinitionKind &k, int key)
{
    const QString listTable = QString::fromLatin1(k.listTable), detail = QString::fromLatin1(k.detailTable);
    const QString field = QString::fromLatin1(k.keyField);
    const QString listWhere =
        (field == QLatin1String("ObjID") ? QStringLiteral("ID") : field) + QStringLiteral("=") + QString::number(key);
    const QString detailWhere = field + QStringLiteral("=") + QString::number(key);
    const QList<QStringList> cfgList = valuesOf(cfg, listTable, listWhere), defsList = valuesOf(defs, listTable, listWhere);
    const QList<QStringList> cfgRows = valuesOf(cfg, detail, detailWhere), defsRows = valuesOf(defs, detail, detailWhere);
    if (cfgList.size() != 1 || defsList.size() != 1 || !holds(cfgList[0], defsList[0]) ||
        cfgRows.size() != defsRows.size())
        return false;
    for (const QStringList &d : defsRows) {
        bool found = false;
        for (const QStringList &c : cfgRows)
            found = found || holds(c, d);
        if (!found)
            return false;
    }
    return true;
}

struct WaitPointer
{
    WaitPointer() { Progress::WaitPointer(true); }
    ~WaitPointer() { Progress::WaitPointer(false); }
};
}  // namespace

int GetDBSysVer(DbAdo &db)
{
    return versionOf(db, QStringLiteral("Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "), "DBSysVer");
}

int GetSysVer(DbAdo &db)
{
    return versionOf(db, QStringLiteral("Select * From SysVer Where ValueF=(select Max(ValueF) from SysVer) "), "ValueF");
}

void InitDbSys()
{
    if (!OpenDbSys()) {
        MsgBox(QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"), MsgService::OKOnly,
               MsgService::Information);
        Launcher::ShellOpen(AppInfo::ProgramFolder(), AppInfo::ProgramFolder());
        throw ProgramEndRequested(QStringLiteral("InitDbSys: the configuration database did not open"));
    }
    try {
        UpgradeDbSys(*gDbSys);
        // New account sets are made from the template: it follows the version too.
        UpgradeAccountTemplate();
    } catch (const std::exception &e) {
        logSys("InitDbSys", AppInfo::ProgramFolder(), QString::fromUtf8(e.what()));
        throw ProgramEndRequested(QStringLiteral("InitDbSys: ") + QString::fromUtf8(e.what()));
    }
}

void UpgradeDbSys(DbAdo &db)
{
    gDBSysVer = GetDBSysVer(db);
    gSysVer = GetSysVer(db);
    if (gDBSysVer == 0) {
        if (!hasColumn(db, QStringLiteral("AnlyList"), QStringLiteral("IsHide"))
            && !db.ExecuteSql(QStringLiteral("Alter Table AnlyList Add IsHide int "), 600))
            logSys("InitDbSys", QStringLiteral("AnlyList.IsHide"), db.LastError());
    } else if (gDBSysVer == 1) {
        upgradeGridDispName(db);
    }
    if (hasColumn(db, QStringLiteral("AnlyList"), QStringLiteral("IsHide")))
        db.ExecuteSql(QStringLiteral("Update AnlyList Set IsHide=0 Where IsHide Is Null"), 600);
    // A file made or last started by another version follows this one (logged when it
    // cannot).
    UpgradeConfigSchema(db);
}

void ImportDefinitions(DbAdo &defs, bool onlyChanged, DbAdo *shipped)
{
    for (const DefinitionKind &k : kDefinitionKinds) {
        const QString listTable = QString::fromLatin1(k.listTable);
        RecordsetPtr rsList = defs.OpenRecordset(QStringLiteral("Select * From ") + listTable);
        if (!rsList) {
            logSys("DBSysInit", listTable, defs.LastError());
            continue;
        }
        for (; !rsList->Eof(); rsList->MoveNext()) {
            const int key = int(Vb::CLng(rsList->Value(QString::fromLatin1(k.listKey))));
            if (onlyChanged && (holdsObject(*gDbSys, defs, k, key) ||
                                (shipped && holdsObject(*shipped, defs, k, key) && holdsObject(defs, *shipped, k, key))))
                continue;
            GridDispImpExpSingle(1, key, listTable, QString::fromLatin1(k.detailTable),
                                 QString::fromLatin1(k.keyField), defs);
        }
    }
}

void DBSysInit()
{
    if (!gDbSys)
        return;
    WaitPointer wait;
    try {
        RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From SysInfo Order By ID"));
        if (!rs)
            return;
        QVariant flagRowId;
        if (rs->RecordCount() > 0) {
            flagRowId = rs->Value(QStringLiteral("ID"));
            if (Vb::CLng(rs->Value(QStringLiteral("ValueF"))) == 1)
                return;
        }
        rs->Close();

        const QString fileName = gSoftParm().DftCfgFile;
        const QString path = GetDataFilePath(fileName);
        if (fileName.isEmpty() || !QFileInfo(path).isFile()) {
            logSys("DBSysInit", path, QStringLiteral("定义文件不存在"));
            return;
        }
        DbAdo defs;
        defs.SetDataSource(path);
        defs.SetPassword(QString::fromLatin1(kAccountFilePassword));
        if (!defs.OpenConnection()) {
            logSys("DBSysInit", path, defs.LastError());
            return;
        }
        // The definitions file as the installation's sources build it: an object the file
        // holds just so is one the configuration, built from the same sources, has already.
        const QString sources = GetDataFilePath(QStringLiteral("db"));
        const DbSchema::DatabaseDef cfgDef = DbSchema::FindDatabase(sources, QStringLiteral("zqcfg.sys"));
        const DbSchema::DatabaseDef defsDef = DbSchema::FindDatabase(sources, QFileInfo(path).fileName());
        DbAdo shipped;
        shipped.SetDataSource(defsDef.fileName.isEmpty() ? QString() : SchemaUpgrade::ReferencePath(sources, defsDef));
        const bool sameSources = !cfgDef.fileName.isEmpty() && !defsDef.fileName.isEmpty() &&
                                 SchemaUpgrade::IsCurrent(*gDbSys, sources, cfgDef) &&
                                 QFileInfo::exists(shipped.DataSource()) && shipped.OpenConnection();
        ImportDefinitions(defs, true, sameSources ? &shipped : nullptr);
        // The rows just imported are what this installation was laid out with: an upgrade
        // takes them for shipped rows, not for the user's changes.
        QStringList imported;
        for (const DefinitionKind &k : kDefinitionKinds)
            imported << QString::fromLatin1(k.listTable) << QString::fromLatin1(k.detailTable);
        QString why;
        if (!SchemaUpgrade::RecordRowsShipped(*gDbSys, imported, &why))
            logSys("DBSysInit", QStringLiteral("Sys_Shipped"), why);
        if (!writeImportFlag(*gDbSys, flagRowId))
            logSys("DBSysInit", QStringLiteral("SysInfo"), gDbSys->LastError());
        defs.CloseConnection();
    } catch (const std::exception &e) {
        logSys("DBSysInit", QString(), QString::fromUtf8(e.what()));
    }
}

bool DBUpdateTableSysToAdo(DbAdo &source, const QString &table)
{
    const QString name = SqlCheckedName(table);
    if (name.isEmpty() || !gDbAdo) {
        logSys("DBUpdateTableSysToAdo", table, name.isEmpty() ? QStringLiteral("表名无效") : QStringLiteral("没有数据库连接"));
        return false;
    }
    RecordsetPtr rsSource = source.OpenRecordset(QStringLiteral("Select * From ") + name);
    if (!rsSource) {
        logSys("DBUpdateTableSysToAdo", table, source.LastError());
        return false;
    }
    DbAdo &target = *gDbAdo;
    // The target is looked at before anything is deleted: a table the account database
    // lacks must not cost the rows of the source check.
    if (!target.TableExists(name)) {
        logSys("DBUpdateTableSysToAdo", table, QStringLiteral("帐套中没有此表"));
        return false;
    }
    DbTransaction tr(target);
    if (!tr.IsActive() || !DBAdoDelTable(target, name)) {
        logSys("DBUpdateTableSysToAdo", table, target.LastError());
        return false;
    }
    RecordsetPtr rsTarget = target.OpenRecordset(QStringLiteral("Select * From ") + name);
    if (!rsTarget) {
        logSys("DBUpdateTableSysToAdo", table, target.LastError());
        return false;
    }
    Progress::On(QStringLiteral("开始更新数据库配置"));
    const int refused = CopyRsRows(*rsSource, *rsTarget, QString());
    if (refused > 0) {
        logSys("DBUpdateTableSysToAdo", table, QStringLiteral("有 %1 行不能保存：").arg(refused) + rsTarget->LastError());
        return false;
    }
    if (!tr.Commit()) {
        logSys("DBUpdateTableSysToAdo", table, target.LastError());
        return false;
    }
    return true;
}

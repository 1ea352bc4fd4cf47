/*
 * Prepares a new account database in two independent steps: default company items, then goods
 * tables copied from the template. DBInitMtl does the first on its own connection, closes it and
 * hands over to ImportMtlTemplate, which connects again. Each step has its own transaction, so one
 * can be kept when the other fails. connectNew and copyTable are shared helpers, and copyTable
 * relies on its caller for the transaction.
 */
#include "mdlInitMtl.h"

#include "DbAdo.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlRsCopy.h"
#include "mdlSoftParm.h"

#include <memory>

namespace
{
// Log entries of the helpers and of ImportMtlTemplate carry these names too, not just those of
// DBInitMtl.
const QString kOwner = QStringLiteral("mdlSystem");
const QString kProc = QStringLiteral("DBInitMtl");

// The supplier's details (kept here only).
const DefaultCompanyItem kCompanyItems[] = {
    {"CorpName", "明澜软件"},
    {"CorpAddress", "杭州"},
    {"CorpTel", "0571-88888888"},
    {"CorpFax", "0571-88888888"},
    {"CorpPost", "310000"},
    {"CorpWebUrl", "http://www.example.com"},
    {"Mobile", "13800000000"},
    {"LinkMan", ""},
    {"CorpBankName", "工商银行杭州分行"},
    {"CorpBankNumber", "0000000000000000000"},
};

// A connection to the new database, opened; nullptr when it does not open.
std::unique_ptr<DbAdo> connectNew(const QString &dataSource, const QString &user, const QString &database)
{
    auto db = std::make_unique<DbAdo>();
    // DBType 1 means a server login with the password of the settings. Any other value opens
    // dataSource as a local file with the account file password, and user and database are
    // ignored.
    if (DBType == 1) {
        db->SetDbKind(DbAdo::KindServer);
        db->SetDataSource(dataSource);
        db->SetDatabaseName(database);
        db->SetLoginUser(user);
        db->SetPassword(DBPwd);
    } else {
        db->SetDbKind(DbAdo::KindLocal);
        db->SetDataSource(dataSource);
        db->SetPassword(QString::fromLatin1(kAccountFilePassword));
    }
    if (!db->OpenConnection())
        return nullptr;
    return db;
}

// Replaces one table of target with the source's rows; true when the source lacks the
// table (nothing to replace it with, so it stays) or every row was stored.
bool copyTable(DbAdo &source, DbAdo &target, const QString &table, const QString &progressText)
{
    // The source is opened before the delete, so a table missing from the template does not cost
    // the target its rows.
    RecordsetPtr rsSource = source.OpenRecordset(QStringLiteral("Select * From ") + table);
    if (!rsSource) {
        WriteErrLog(kOwner, kProc, table, source.LastError());
        return true;
    }
    if (!target.ExecuteSql(QStringLiteral("Delete From ") + table + QStringLiteral(" Where 1=1"))) {
        WriteErrLog(kOwner, kProc, table, target.LastError());
        return false;
    }
    // The condition matches no row: the recordset is only there to append through.
    RecordsetPtr rsTarget = target.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rsTarget) {
        WriteErrLog(kOwner, kProc, table, target.LastError());
        return false;
    }
    Progress::On(progressText);
    const int refused = CopyRsRows(*rsSource, *rsTarget);
    Progress::Off();
    // Some rows may already be stored at this point; returning false keeps the caller from
    // committing them.
    if (refused > 0) {
        WriteErrLog(kOwner, kProc, table, QStringLiteral("%1 行未能写入").arg(refused));
        return false;
    }
    return true;
}

// Ties the wait pointer to a scope, so every return path switches it off again.
struct WaitPointer
{
    WaitPointer() { Progress::WaitPointer(true); }
    ~WaitPointer() { Progress::WaitPointer(false); }
};
}  // namespace

const DefaultCompanyItem *DefaultCompanyItems(int *count)
{
    // count may be null. The array is static, so the caller must not free it; the count comes from
    // the array's size, 10 entries now.
    if (count)
        *count = int(sizeof(kCompanyItems) / sizeof(kCompanyItems[0]));
    return kCompanyItems;
}

bool ImportMtlTemplate(const QString &dataSource, const QString &user, const QString &database)
{
    WaitPointer wait;
    DbAdo source;
    source.SetDbKind(DbAdo::KindLocal);
    source.SetDataSource(GetDataFilePath(gSoftParm().DftDBMtlFile));
    source.SetPassword(QString::fromLatin1(kAccountFilePassword));
    // An empty profile field is tested before opening, since the data source would then name no
    // template file.
    if (gSoftParm().DftDBMtlFile.isEmpty() || !source.OpenConnection()) {
        WriteErrLog(kOwner, kProc, source.DataSource(), source.LastError());
        return false;
    }
    std::unique_ptr<DbAdo> target = connectNew(dataSource, user, database);
    if (!target) {
        WriteErrLog(kOwner, kProc, dataSource, QStringLiteral("新帐套无法打开"));
        return false;
    }
    bool ok;
    {
        // The inner block ends the transaction before the connections are closed. The && chain
        // stops at the first failure: if Pub_CJGroup cannot be written, Pub_CJB is not tried and
        // Commit is not reached.
        DbTransaction tx(*target);
        ok = copyTable(source, *target, QStringLiteral("Pub_CJGroup"), QStringLiteral("开始导入分组信息"))
             && copyTable(source, *target, QStringLiteral("Pub_CJB"), QStringLiteral("开始导入商品资料信息"))
             && tx.Commit();
    }
    source.CloseConnection();
    target->CloseConnection();
    return ok;
}

bool DBInitMtl(const QString &dataSource, const QString &user, const QString &database)
{
    WaitPointer wait;
    std::unique_ptr<DbAdo> db = connectNew(dataSource, user, database);
    if (!db)
        return false;
    bool ok = true;
    {
        DbTransaction tx(*db);
        for (const DefaultCompanyItem &item : kCompanyItems) {
            // Only existing Sys_Info rows are changed; a code without a row is not added. The
            // values hold Chinese text and are read as UTF-8, while the codes are plain Latin-1.
            if (!db->ExecuteSql(QStringLiteral("Update Sys_Info Set Cont=") + SqlText(QString::fromUtf8(item.value))
                                + QStringLiteral(" Where Code=") + SqlText(QString::fromLatin1(item.code)))) {
                WriteErrLog(kOwner, kProc, QString::fromLatin1(item.code), db->LastError());
                ok = false;
                break;
            }
        }
        // After a failed item Commit is skipped, so the items updated before it are not kept
        // either.
        ok = ok && tx.Commit();
    }
    db->CloseConnection();
    // The import stands first in the expression so that it runs even when the company items
    // failed; with ok first it would be skipped.
    return ImportMtlTemplate(dataSource, user, database) && ok;
}

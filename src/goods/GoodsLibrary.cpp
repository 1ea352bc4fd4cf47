/*
 * Carries the goods groups, goods and bills of materials between an open database and a library
 * file. Both directions test for the three tables before touching a row, then empty and refill
 * inside a transaction, and a refused row ends the work before Commit. Saving fills a temporary
 * file that takes the chosen name last, while importing opens the library through OpenGoodsLibrary
 * and writes directly into the target. Failure texts return through the optional error pointer,
 * and counts are handed over only on success.
 */
#include "GoodsLibrary.h"

#include "AppInfo.h"
#include "Recordset.h"
#include "RunValues.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "UserFile.h"
#include "mdlRsCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace
{
const QString kModule = QStringLiteral("frmGoods");
const QString kGroups = QStringLiteral("Pub_CJGroup");
const QString kGoods = QStringLiteral("Pub_CJB");
const QString kBom = QStringLiteral("SC_BOM");

// The result is always false, so a caller can log, pass on the text and leave in one return
// statement. A null error only drops the text for the caller; the log entry is still written.
bool fail(QString *error, const QString &proc, const QString &text)
{
    if (error)
        *error = text;
    WriteErrLog(kModule, proc, QString(), text);
    return false;
}

void setupLocal(DbAdo &db, const QString &path)
{
    db.SetDbKind(DbAdo::KindLocal);
    db.SetDataSource(path);
    db.SetPassword(QString::fromLatin1(kAccountFilePassword));
}

// A file that opens with the password may still be another kind of database, so the presence of
// the three tables decides. Their columns are not compared.
bool isLibrary(DbAdo &db)
{
    return db.TableExists(kGroups) && db.TableExists(kGoods) && db.TableExists(kBom);
}

// canonicalFilePath() gives an empty string for a file that does not exist, so a save target still
// to be created falls back to its absolute path.
QString canonical(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
}

// Links and relative parts are resolved first, so two spellings of one file count as the same. An
// empty path matches nothing, not even another empty path.
bool sameFile(const QString &a, const QString &b) { return !a.isEmpty() && !b.isEmpty() && canonical(a) == canonical(b); }

// Copies every row of "Select * From table" on from into table on to (already emptied);
// the number of rows copied, -1 (with *error) when one was refused or a query failed.
int copyTable(DbAdo &from, DbAdo &to, const QString &table, QString *error)
{
    // Unlike in fail(), error must not be null here; the callers pass the address of a local
    // string.
    RecordsetPtr src = from.OpenRecordset(QStringLiteral("Select * From ") + table);
    // The condition is false for every row, so this gives the table's columns without rows, purely
    // as a place to append to.
    RecordsetPtr dst = to.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!src || !dst) {
        *error = (!src ? from.LastError() : to.LastError());
        return -1;
    }
    // Since any refusal ends in -1, the source's row count is also the number copied whenever it
    // is returned. An empty table gives 0, which callers do not treat as a failure.
    const int n = src->RecordCount();
    src->MoveFirst();
    const int refused = CopyRsRows(*src, *dst);
    if (refused > 0) {
        *error = table + QStringLiteral("：") + QString::number(n) + QStringLiteral("行中有") + QString::number(refused) +
                 QStringLiteral("行不能写入（") + dst->LastError() + QStringLiteral("）");
        return -1;
    }
    return n;
}
}  // namespace

QString GoodsLibraryTemplate() { return GetDataFilePath(QStringLiteral("zqMtl.mtl")); }

QString GoodsLibraryDefaultPath()
{
    QString folder = gRun().DftPathOutput;
    if (folder.isEmpty())
        folder = JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Output"));
    return JoinPath(folder, QStringLiteral("导出商品库.mtl"));
}

DbAdoPtr OpenGoodsLibrary(const QString &path, QString *error)
{
    // A missing file is reported without a log entry, while the failures further down go through
    // fail() and are logged.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("文件[") + path + QStringLiteral("]不存在");
        return nullptr;
    }
    auto db = std::make_shared<DbAdo>();
    setupLocal(*db, path);
    if (!db->OpenConnection()) {
        fail(error, QStringLiteral("ProcOpenDBFile"), db->LastError());
        return nullptr;
    }
    if (!isLibrary(*db)) {
        fail(error, QStringLiteral("ProcOpenDBFile"), QStringLiteral("文件[") + path + QStringLiteral("]不是商品库文件"));
        return nullptr;
    }
    CreateGroupView(*db, kGroups, kGoods, QStringLiteral("v_Pub_CJB"), QStringLiteral("GroupID"));
    return db;
}

bool SaveGoodsLibrary(DbAdo &source, const QString &path, GoodsLibraryCounts *counts, QString *error)
{
    const QString proc = QStringLiteral("ProcSaveDBFile");
    if (path.isEmpty())
        return fail(error, proc, QStringLiteral("没有选择文件"));
    // source may be an opened library while gDbAdo still holds the account set, so both files are
    // compared with path.
    if ((source.DbKind() == DbAdo::KindLocal && sameFile(source.DataSource(), path)) ||
        (gDbAdo && gDbAdo->DbKind() == DbAdo::KindLocal && sameFile(gDbAdo->DataSource(), path)))
        return fail(error, proc, QStringLiteral("不能保存到当前正在使用的数据文件[") + path + QLatin1Char(']'));
    const QString base = QFileInfo::exists(path) ? path : GoodsLibraryTemplate();
    if (!QFileInfo::exists(base))
        return fail(error, proc, QStringLiteral("模板文件[") + base + QStringLiteral("]不存在"));

    // Written beside under a name of its own, the library takes its name only once whole: a
    // failure at any step keeps the file there as it was.
    UserFile out(path);
    out.OwnerOnly();
    if (!out.IsOpen() || !out.WriteFrom(base))
        return fail(error, proc, QStringLiteral("无法写入文件[") + path + QStringLiteral("]：") + out.Failure());
    const QString tempPath = out.TempPath();

    // The block ends the connection and its transaction before out.Commit() puts the file in
    // place, so that db no longer holds the temporary file.
    GoodsLibraryCounts c;
    {
        DbAdo db;
        setupLocal(db, tempPath);
        if (!db.OpenConnection())
            return fail(error, proc, db.LastError());
        // An existing file at path need not be a library. Its copy is tested here, and the message
        // names path because the user never chose the temporary name.
        if (!isLibrary(db))
            return fail(error, proc, QStringLiteral("文件[") + path + QStringLiteral("]不是商品库文件"));
        DbTransaction tr(db);
        QString why;
        for (const QString &t : {kGroups, kGoods, kBom})
            if (!DBAdoDelTable(db, t))
                return fail(error, proc, db.LastError());
        // The chain stops at the first table that returns -1, so why still holds that table's
        // message.
        if ((c.groups = copyTable(source, db, kGroups, &why)) < 0 || (c.goods = copyTable(source, db, kGoods, &why)) < 0 ||
            (c.boms = copyTable(source, db, kBom, &why)) < 0)
            return fail(error, proc, why);
        if (!tr.Commit())
            return fail(error, proc, db.LastError());
        db.CloseConnection();
    }
    if (!out.Commit())
        return fail(error, proc, QStringLiteral("无法写入文件[") + path + QStringLiteral("]：") + out.Failure());
    if (counts)
        *counts = c;
    return true;
}

bool ImportGoodsLibrary(DbAdo &target, const QString &path, GoodsLibraryCounts *counts, QString *error)
{
    const QString proc = QStringLiteral("ProcImpMtlFile");
    if (target.DbKind() == DbAdo::KindLocal && sameFile(target.DataSource(), path))
        return fail(error, proc, QStringLiteral("不能导入当前正在使用的文件"));
    QString why;
    // The text goes to why and then through fail(), so that a missing file is logged here as well.
    DbAdoPtr lib = OpenGoodsLibrary(path, &why);
    if (!lib)
        return fail(error, proc, why);

    // The bills of materials of the library's goods replace those of the same goods.
    QStringList codes;
    {
        // Only goods that have component rows in the library are listed. If the target has lists
        // for A and B and the library for B and C, A's list stays, B's is replaced and C's is
        // added.
        RecordsetPtr rs = lib->OpenRecordset(QStringLiteral("Select Distinct ParentCode From SC_BOM"));
        if (!rs)
            return fail(error, proc, lib->LastError());
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            codes << rs->Value(QStringLiteral("ParentCode")).toString();
    }

    GoodsLibraryCounts c;
    DbTransaction tr(target);
    // Groups and goods are replaced whole, not merged: a goods of the target that the library
    // lacks is gone after the import.
    if (!DBAdoDelTable(target, kGroups) || !DBAdoDelTable(target, kGoods))
        return fail(error, proc, target.LastError());
    if ((c.groups = copyTable(*lib, target, kGroups, &why)) < 0 || (c.goods = copyTable(*lib, target, kGoods, &why)) < 0)
        return fail(error, proc, why);
    for (const QString &code : codes)
        if (!target.ExecuteSqlParams(QStringLiteral("Delete From SC_BOM Where ParentCode=?"), {code}))
            return fail(error, proc, target.LastError());
    {
        // The sort order makes the new IDs follow the parent and line order of the library's
        // lists.
        RecordsetPtr src = lib->OpenRecordset(QStringLiteral("Select * From SC_BOM Order By ParentCode, OrderNo, ID"));
        RecordsetPtr dst = target.OpenRecordset(QStringLiteral("Select * From SC_BOM Where 1=0"));
        if (!src || !dst)
            return fail(error, proc, !src ? lib->LastError() : target.LastError());
        bool ok = true;
        // Lists of other parents stay in the target, so the library's own IDs could collide with
        // theirs. The starting number is fetched after the deletions and inside the transaction.
        int next = GetNewID(target, kBom, QString(), &ok);
        if (!ok)
            return fail(error, proc, target.LastError());
        c.boms = src->RecordCount();
        src->MoveFirst();
        if (const int refused = CopyRsRowsNewID(*src, *dst, next); refused > 0)
            return fail(error, proc, QStringLiteral("物料结构有") + QString::number(refused) + QStringLiteral("行不能写入"));
    }
    if (!tr.Commit())
        return fail(error, proc, target.LastError());
    if (counts)
        *counts = c;
    return true;
}

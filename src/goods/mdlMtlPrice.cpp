/*
 * Carries line prices between grids through a small database file. Export copies a template to a
 * temporary file, refills its price table from the grid's row objects and commits twice: first the
 * database transaction, then the file itself. Import reads the whole table into a hash keyed by
 * code and unit before it changes a line, so a file that cannot be read leaves the grid alone.
 * ImportExportMtlPrice adds the dialogs and shows the error text that failWith has stored and
 * logged.
 */
#include "mdlMtlPrice.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "clsMtl.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlMtlGrid.h"
#include "UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace
{
const QString kModule = QStringLiteral("mdlMtl");
const QString kProc = QStringLiteral("ImportExportMtlPrice");

// Returns false in every case, so that a failing step can report and leave in one statement. The
// text is logged even when the caller passes no error pointer.
bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    WriteErrLog(kModule, kProc, QString(), text);
    return false;
}

// Only sets the connection up; the caller still has to open it and check the result.
void openPriceFile(DbAdo &db, const QString &path)
{
    db.SetDbKind(DbAdo::KindLocal);
    db.SetDataSource(path);
    db.SetPassword(QString::fromLatin1(kAccountFilePassword));
}
}  // namespace

bool ExportMtlPrice(FlexGrid &grid, const QString &strPath, QString *error)
{
    if (strPath.isEmpty())
        return failWith(error, QStringLiteral("没有选择文件"));
    const QString templ = GetDataFilePath(QStringLiteral("zqMtl.mtl"));
    if (!QFileInfo::exists(templ))
        return failWith(error, QStringLiteral("模板文件[") + templ + QStringLiteral("]不存在"));

    // Written beside under a name of its own, the file takes its name only once whole: a
    // failure at any step keeps the file there as it was.
    UserFile out(strPath);
    out.OwnerOnly();
    if (!out.IsOpen() || !out.WriteFrom(templ))
        return failWith(error, QStringLiteral("无法写入文件[") + strPath + QStringLiteral("]：") + out.Failure());
    // The database works on this file and not on strPath, which stays untouched until
    // out.Commit().
    const QString tempPath = out.TempPath();

    {
        // The block ends the life of recordset, transaction and connection before the file is put
        // in place. On an early return they are destroyed in reverse order, the transaction while
        // its connection still exists.
        DbAdo db;
        openPriceFile(db, tempPath);
        if (!db.OpenConnection())
            return failWith(error, db.LastError());
        DbTransaction tr(db);
        if (!DBAdoDelTable(db, QStringLiteral("Pub_CJPrice")))
            return failWith(error, db.LastError());
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice"));
        if (!rs)
            return failWith(error, db.LastError());
        // IDs are given anew from 1 in grid order, and the line's own ID is skipped. Import sorts
        // by ID, so of two rows with the same code and unit, say rows 1 and 4, the upper one
        // supplies the prices.
        int id = 0;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr m = grid.RowObject<clsMtl>(row);
            // One row without a line gives up the whole export; no partial file is delivered.
            if (!m)
                return failWith(error, QStringLiteral("第") + QString::number(row) + QStringLiteral("行没有商品数据"));
            rs->AddNew();
            if (!m->Serial(false, *rs, clsMtl::SkipID) || !rs->SetValue(QStringLiteral("ID"), ++id) || !rs->Update())
                return failWith(error, rs->LastError());
        }
        rs->Close();
        if (!tr.Commit())
            return failWith(error, db.LastError());
        db.CloseConnection();
    }

    // Comes after the database commit and close, so that the file put in place holds the finished
    // table.
    if (!out.Commit())
        return failWith(error, QStringLiteral("无法写入文件[") + strPath + QStringLiteral("]：") + out.Failure());
    if (error)
        error->clear();
    return true;
}

bool ImportMtlPrice(FlexGrid &grid, const QString &strPath, QString *error)
{
    if (strPath.isEmpty() || !QFileInfo::exists(strPath))
        return failWith(error, QStringLiteral("文件[") + strPath + QStringLiteral("]不存在"));
    QHash<QString, clsMtlPtr> prices;
    {
        DbAdo db;
        openPriceFile(db, strPath);
        if (!db.OpenConnection())
            return failWith(error, db.LastError());
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Order By ID"));
        if (!rs)
            return failWith(error, db.LastError());
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            auto m = clsMtl::New();
            if (!m->Serial(true, *rs))
                return failWith(error, QStringLiteral("价格文件的记录无法读取"));
            // Must be built exactly as in the lookup below. The match is exact, letter case
            // included.
            const QString key = m->Code + m->Unit;
            if (!prices.contains(key))
                prices.insert(key, m);
        }
        rs->Close();
        db.CloseConnection();
    }
    // Lines change from here on. A row without a line ends the loop, and the rows above it keep
    // their new prices.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const clsMtlPtr m = grid.RowObject<clsMtl>(row);
        if (!m)
            return failWith(error, QStringLiteral("第") + QString::number(row) + QStringLiteral("行没有商品数据"));
        // A key not in the file gives a null pointer, and the line keeps its prices.
        if (const clsMtlPtr p = prices.value(m->Code + m->Unit)) {
            m->CostPrice = p->CostPrice;
            m->SalePrice = p->SalePrice;
            m->SetCJPrice(p->CJPrice());
            m->UpdatePrice(p->Price());
        }
        // Outside the condition, so rows without a match have their computed cells rewritten too.
        UpdateTailGridByRow(grid, row);
    }
    if (error)
        error->clear();
    return true;
}

bool ImportExportMtlPrice(FlexGrid &grid, int lMode)
{
    QString error;
    if (lMode == 1) {
        const QString path = ShowOpenFileDialog(QString(), QStringLiteral("mtl"));
        // An empty path means the dialog was cancelled: false is returned without a message,
        // unlike a failed import.
        if (path.isEmpty())
            return false;
        const bool ok = ImportMtlPrice(grid, path, &error);
        if (ok)
            MsgBox(QStringLiteral("已经成功导入！"), MsgService::OKOnly, MsgService::Exclamation);
        else
            MsgBox(QStringLiteral("导入价格文件失败：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return ok;
    }
    const QString path = ShowSaveFileDialog(QString(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return false;
    const bool ok = ExportMtlPrice(grid, path, &error);
    if (ok)
        MsgBox(QStringLiteral("已经成功导出！"), MsgService::OKOnly, MsgService::Exclamation);
    else
        MsgBox(QStringLiteral("导出价格文件失败：") + error, MsgService::OKOnly, MsgService::Exclamation);
    return ok;
}

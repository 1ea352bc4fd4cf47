/*
 * Moves grid, bill and table definitions between the configuration database gDbSys and a style
 * file opened as a second database. The dialog entry points pick a path and pass it to the
 * functions that work on a given file. Those open the file, start a transaction on whichever
 * database receives, let GridDispImpExpSingle move one definition at a time, commit and close the
 * file. An export must run prepareTarget before openStyleFile, because openStyleFile refuses a
 * path that does not exist.
 */
#include "mdlGridStyle.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "MainWindowService.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridEx.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace
{
// Failures are logged under this module and procedure name whichever function here hit them, so
// the path, filter or database error logged with them has to tell them apart.
const QString kModule = QStringLiteral("mdlGridEx");
const QString kProc = QStringLiteral("GridDispImpExp");

// The grid-style file as a local database without a password; nullptr (and the user told)
// when it cannot be opened.
std::unique_ptr<DbAdo> openStyleFile(const QString &path)
{
    auto db = std::make_unique<DbAdo>();
    db->SetDbKind(DbAdo::KindLocal);
    db->SetDataSource(path);
    db->SetPassword(QString());
    if (!QFileInfo::exists(path) || !db->OpenConnection()) {
        WriteErrLog(kModule, kProc, path, db->LastError());
        MsgBox(QStringLiteral("无法打开样式文件：") + path, MsgService::OKOnly, MsgService::Exclamation);
        return nullptr;
    }
    return db;
}

bool templateExists()
{
    const QString tpl = GridStyleTemplatePath();
    if (QFileInfo::exists(tpl))
        return true;
    MsgBox(QStringLiteral("模版文件") + tpl + QStringLiteral("不存在，无法导出！"), MsgService::OKOnly,
           MsgService::Exclamation);
    return false;
}

// A new target file starts as a copy of the template.
bool prepareTarget(const QString &path)
{
    // An existing target is kept as it is, so exporting to it again works on the definitions it
    // already holds instead of starting from the template.
    if (QFileInfo::exists(path))
        return true;
    if (QFile::copy(GridStyleTemplatePath(), path)) {
        // QFile::copy carries the permissions over too, so a copy of a read-only template could
        // not be written without adding the owner's write right.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return true;
    }
    WriteErrLog(kModule, kProc, path, QStringLiteral("不能复制模版文件"));
    MsgBox(QStringLiteral("不能创建样式文件：") + path, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void reportFailure(bool import)
{
    MsgBox(import ? QStringLiteral("导入失败，配置没有改变！详细原因已记录在错误日志中。")
                  : QStringLiteral("导出失败，样式文件没有改变！详细原因已记录在错误日志中。"),
           MsgService::OKOnly, MsgService::Exclamation);
}

// Copies the window's definitions in one transaction on the receiving database.
bool copyDefinitions(int mode, DbAdo &file, int lGridType, int lOrderType, int lTblID)
{
    // Mode 1 writes into gDbSys, which is dereferenced here, so callers must have checked it for
    // null. The transaction belongs on the receiving side; each early return below leaves it
    // without Commit.
    DbAdo &target = mode == 1 ? *gDbSys : file;
    DbTransaction tx(target);
    if (!tx.IsActive()) {
        WriteErrLog(kModule, kProc, QString(), target.LastError());
        return false;
    }
    // The detail table GridDisp is tied to its list by GridType, while OrderField and DBTblField
    // use ObjID. An id of 0 is handed on like any other, and the first failing step skips the
    // rest.
    if (!GridDispImpExpSingle(mode, lGridType, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                              QStringLiteral("GridType"), file))
        return false;
    if (!GridDispImpExpSingle(mode, lOrderType, QStringLiteral("OrderList"), QStringLiteral("OrderField"),
                              QStringLiteral("ObjID"), file))
        return false;
    if (!GridDispImpExpSingle(mode, lTblID, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"),
                              QStringLiteral("ObjID"), file))
        return false;
    if (!tx.Commit()) {
        WriteErrLog(kModule, kProc, QString(), target.LastError());
        return false;
    }
    return true;
}

QString selectionSql(const QString &strFilter)
{
    const QString f = strFilter.trimmed();
    if (f.isEmpty())
        return QStringLiteral("Select * From GridList");
    // A filter "and GridType=12" becomes "... Where 1=1 and GridType=12", while a plain
    // "GridType=12" goes straight after Where.
    if (f.left(3) == QLatin1String("and"))
        return QStringLiteral("Select * From GridList Where 1=1 ") + f;
    return QStringLiteral("Select * From GridList Where ") + f;
}
}  // namespace

QString GridStyleTemplatePath()
{
    return GetDataFilePath(QStringLiteral("style.grd"));
}

bool GridDispImportFile(const QString &strFile, FlexGrid *grid, int lGridType, int lOrderType, int lTblID)
{
    if (!gDbSys)
        return false;
    std::unique_ptr<DbAdo> file = openStyleFile(strFile);
    if (!file)
        return false;
    const bool ok = copyDefinitions(1, *file, lGridType, lOrderType, lTblID);
    // The transaction of copyDefinitions has ended by now, and closing before the message boxes
    // keeps the file from staying open while the user reads them.
    file->CloseConnection();
    if (!ok) {
        reportFailure(true);
        return false;
    }
    // A grid can be laid out again in place; bill and table definitions take effect when the
    // window is reopened, which the longer message asks for.
    if (lGridType != 0 && grid)
        ReloadGridDisp(grid, lGridType, 0);
    QString text = QStringLiteral("成功导入");
    if (lOrderType != 0 || lTblID != 0)
        text += QStringLiteral(", 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！");
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
    return true;
}

bool GridDispExportFile(const QString &strFile, FlexGrid *grid, int lGridType, int lOrderType, int lTblID)
{
    if (!gDbSys)
        return false;
    // Widths must be stored before the copy, or the file would receive the previous ones.
    if (grid && lGridType != 0)
        SaveGridColWidth(grid, lGridType);
    if (!templateExists() || !prepareTarget(strFile))
        return false;
    std::unique_ptr<DbAdo> file = openStyleFile(strFile);
    if (!file)
        return false;
    const bool ok = copyDefinitions(-1, *file, lGridType, lOrderType, lTblID);
    file->CloseConnection();
    if (!ok) {
        reportFailure(false);
        return false;
    }
    MsgBox(QStringLiteral("成功导出！"), MsgService::OKOnly, MsgService::Information);
    return true;
}

void GridDispImpExp(int mode, FlexGrid *grid, int lGridType, int lOrderType, int lTblID)
{
    if (mode == 1) {
        const QString path = ShowOpenFileDialog(QString(), QStringLiteral("grd"));
        if (!path.isEmpty())
            GridDispImportFile(path, grid, lGridType, lOrderType, lTblID);
    } else if (mode == -1) {
        // Widths are stored before the dialog, so they are kept even if the user cancels it. That
        // is why nullptr is passed as the grid below: GridDispExportFile then does not store them
        // a second time.
        if (grid && lGridType != 0)
            SaveGridColWidth(grid, lGridType);
        if (!templateExists())
            return;
        const QString path = ShowSaveFileDialog(QString(), QStringLiteral("grd"));
        if (!path.isEmpty())
            GridDispExportFile(path, nullptr, lGridType, lOrderType, lTblID);
    }
}

bool GridDispImportAllFile(const QString &strFile)
{
    if (!gDbSys)
        return false;
    std::unique_ptr<DbAdo> file = openStyleFile(strFile);
    if (!file)
        return false;
    Progress::WaitPointer(true);
    bool ok = true;
    {
        // The inner block ends the transaction and releases the recordset, which reads from the
        // file, before CloseConnection runs.
        RecordsetPtr rs = file->OpenRecordset(QStringLiteral("Select * From GridList"));
        DbTransaction tx(*gDbSys);
        ok = rs && tx.IsActive();
        // A null recordset means the file could not be read, so its error is logged; otherwise the
        // transaction on gDbSys failed to start.
        if (!ok)
            WriteErrLog(kModule, kProc, strFile, rs ? gDbSys->LastError() : file->LastError());
        // The first failing grid type ends the loop and skips Commit, so earlier ones are not kept
        // either. An empty GridList passes straight to Commit and counts as success.
        for (; ok && !rs->Eof(); rs->MoveNext()) {
            const int gridType = rs->Value(QStringLiteral("GridType")).toInt();
            ok = GridDispImpExpSingle(1, gridType, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                                      QStringLiteral("GridType"), *file);
        }
        if (ok && !tx.Commit()) {
            WriteErrLog(kModule, kProc, strFile, gDbSys->LastError());
            ok = false;
        }
    }
    file->CloseConnection();
    Progress::WaitPointer(false);
    if (!ok)
        reportFailure(true);
    return ok;
}

bool GridDispExportAllFile(const QString &strFile, const QString &strFilter)
{
    if (!gDbSys || !templateExists() || !prepareTarget(strFile))
        return false;
    std::unique_ptr<DbAdo> file = openStyleFile(strFile);
    if (!file)
        return false;
    Progress::WaitPointer(true);
    bool ok = true;
    {
        // The roles are swapped against the import: gDbSys is read and the file holds the
        // transaction, so the error sources below are swapped as well.
        RecordsetPtr rs = gDbSys->OpenRecordset(selectionSql(strFilter));
        DbTransaction tx(*file);
        ok = rs && tx.IsActive();
        if (!ok)
            WriteErrLog(kModule, kProc, strFilter, rs ? file->LastError() : gDbSys->LastError());
        if (ok) {
            Progress::On(QStringLiteral("开始导出"));
            const int total = rs->RecordCount();
            int done = 0;
            for (; ok && !rs->Eof(); rs->MoveNext()) {
                ok = GridDispImpExpSingle(-1, rs->Value(QStringLiteral("GridType")).toInt(), QStringLiteral("GridList"),
                                          QStringLiteral("GridDisp"), QStringLiteral("GridType"), *file);
                // Multiplying by 100.0 avoids integer division: record 3 of 8 gives 37.5, shown as
                // 37. A record count of 0 or less shows 100 instead of dividing by it.
                Progress::Value(total > 0 ? int(++done * 100.0 / total) : 100);
            }
            // A failed step also leaves the loop through its condition, so the progress display is
            // closed on both outcomes.
            Progress::Off();
        }
        if (ok && !tx.Commit()) {
            WriteErrLog(kModule, kProc, strFilter, file->LastError());
            ok = false;
        }
    }
    file->CloseConnection();
    Progress::WaitPointer(false);
    if (!ok) {
        reportFailure(false);
        return false;
    }
    MsgBox(QStringLiteral("成功导出！"), MsgService::OKOnly, MsgService::Information);
    return true;
}

void GridDispExpAll(int mode, const QString &strFilter)
{
    if (mode == 1) {
        const QString path = ShowOpenFileDialog(QString(), QStringLiteral("grd"));
        if (!path.isEmpty())
            GridDispImportAllFile(path);
    } else if (mode == -1) {
        // Checked before the dialog so the user does not choose a name for an export that cannot
        // start; GridDispExportAllFile checks again for callers that come with a path.
        if (!templateExists())
            return;
        const QString path = ShowSaveFileDialog(QString(), QStringLiteral("grd"));
        if (!path.isEmpty())
            GridDispExportAllFile(path, strFilter);
    }
}

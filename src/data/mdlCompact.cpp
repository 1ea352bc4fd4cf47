// Compacting an account set, and the entry to the backup and restore window from the main
// window's commands; see mdlBackRestore.h.
#include "mdlBackRestore.h"
#include "BackRestorePrivate.h"

#include "DbErrors.h"
#include "DbShellHooks.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "mdlDbConn.h"
#include "mdlFile.h"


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
            err = BackRestore::rawExec(c, QStringLiteral("VACUUM"));
        c.CloseConnection();
    } catch (const std::exception &e) {
        err = QString::fromUtf8(e.what());
    }
    QString reopenErr;
    if (!db->OpenConnection()) {
        reopenErr = db->LastError();
        WriteErrLog(BackRestore::owner(), QStringLiteral("CompactDatabase"), c.DataSource(), reopenErr);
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
    WriteErrLog(BackRestore::owner(), QStringLiteral("CompactDatabase"), c.DataSource(), err);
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
        WriteErrLog(BackRestore::owner(), QStringLiteral("ShowBackRestore"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}

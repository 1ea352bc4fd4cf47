/*
 * Opens the first row of DBList as the account set: its names go into the connection globals, then
 * come the connection and the login. The operator and the set's caption are taken over only after
 * an accepted login, and the main window is told last, when both are in place.
 */
#include "AccountSetEntry.h"

#include "MsgService.h"
#include "Recordset.h"
#include "RunValues.h"
#include "ShellValues.h"
#include "VbRuntime.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "mdlDbConn.h"

int OpenDefaultAccountSet()
{
    if (!gDbMng || !gDbMng->IsOpen())
        return 0;
    RecordsetPtr rs = gDbMng->OpenRecordset(QStringLiteral("Select * From DBList Order By IsDft Desc, ID"));
    if (!rs || rs->Eof()) {
        MsgBox(QStringLiteral("没有可以打开的帐套，请先创建帐套！"), MsgService::OKOnly, MsgService::Exclamation);
        return 0;
    }
    const QString name = rs->Fields(QStringLiteral("DBName")).Text().trimmed();
    const QString source = rs->Fields(QStringLiteral("DBSource")).Text().trimmed();
    const QString caption = rs->Fields(QStringLiteral("ChineseName")).Text().trimmed();
    // DBAdoConnect is given only gDbAdo, so the set has to be named here first.
    if (DBType == 1)
        DBName = name;
    else
        DBSource = source.isEmpty() ? name : source;
    if (!DBAdoConnect(gDbAdo))
        return 0;
    const LoginOutcome login = AskLogin(MainForm());
    if (login.Modal != 1)
        return 0;
    TakeOperator(login);
    gShell().DBChineseName = caption;
    if (frmMain *main = MainForm())
        main->NoteAccountSetOpened();
    return 2;
}

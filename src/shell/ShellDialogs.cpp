/*
 * Fills hooks with functions that each build a dialog on the stack, show it modally and copy the
 * input out before the dialog is destroyed. The dialogs that return input write to the caller's
 * variables only when ShowModal gives 1, so a cancelled dialog leaves them untouched. MainForm()
 * is asked on each call, not at registration.
 */
#include "ShellDialogs.h"

#include "DbShellHooks.h"
#include "dlgInput.h"
#include "dlgInputDB.h"
#include "dlgInputDate.h"
#include "dlgWzdFile.h"
#include "frmLoginDB.h"
#include "frmMain.h"
#include "mdlRights.h"

#include <QLineEdit>

void RegisterShellDialogs()
{
    DbShellHooks &hooks = gDbShellHooks();
    hooks.ShowLoginDB = [](const DbAdo &db, LoginDbInput &typed) {
        frmLoginDB dlg(MainForm());
        dlg.Init(db);
        if (dlg.ShowModal() != 1)
            return false;
        typed.server = dlg.txtServer->text();
        typed.user = dlg.txtUserName->text();
        typed.password = dlg.txtPwd->text();
        return true;
    };
    hooks.ShowInputDB = [](const QString &caption, const QString &code, const QString &name, QString &outCode,
                           QString &outName) {
        dlgInputDB dlg(MainForm());
        dlg.Init(caption, code, name);
        if (dlg.ShowModal() != 1)
            return false;
        outCode = dlg.mstrCode;
        outName = dlg.mstrName;
        return true;
    };
    hooks.ShowInputDate = [](QWidget *owner, int &year, int &month) {
        // A caller with a window of its own becomes the owner; a null owner falls back to the main
        // window.
        dlgInputDate dlg(owner ? owner : MainForm());
        if (dlg.ShowModal() != 1)
            return false;
        year = dlg.mlngYear.toInt();
        month = dlg.mlngMonth.toInt();
        return true;
    };
    hooks.ShowWzdFile = [] {
        dlgWzdFile dlg(MainForm());
        dlg.Init();
        return dlg.ShowModal();
    };
    SetSecretFieldChooser([](const QString &currentList, QStringList &chosenItems) {
        dlgInput dlg(MainForm());
        dlg.Init(8, QStringLiteral("设置保密字段"));
        // Comes after Init and before showing, so that the dialog opens with the current choice
        // ticked.
        dlg.TickKeys(currentList);
        if (dlg.ShowModal() != 1)
            return false;
        chosenItems = dlg.TickedTexts();
        return true;
    });
}

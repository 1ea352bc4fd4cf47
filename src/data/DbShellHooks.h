#pragma once
// The windows of the application shell and of data exchange that the account-set entry, the
// backup and restore entry, the compact command and the wage months show. The layers below
// the shell cannot include those windows, so the start-up wiring fills this registry; tests
// fill it with fakes.
// A hook that nobody registered behaves as a dialog the user cancelled. What the data layer
// needs of the main window itself is MainWindowService.

#include "DbAdo.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

using DbAdoPtr = std::shared_ptr<DbAdo>;

// What the user typed into the server login dialog after OK (its boxes txtServer,
// txtUserName and txtPwd, untrimmed).
struct LoginDbInput
{
    QString server;
    QString user;
    QString password;
};

struct DbShellHooks
{
    // frmLoginDB: Init(db) copies data source, login, password and database from db into
    // the dialog, which is shown modally. True after OK (the dialog has then stored server,
    // login, scrambled password and project database in section "DBSet" of "SysInfo.ini"),
    // with typed filled; false after Cancel.
    std::function<bool(const DbAdo &db, LoginDbInput &typed)> ShowLoginDB;

    // dlgInputDB: Init(caption, code, name), shown modally. True after OK with the trimmed
    // code and name (the name is never empty); false after Cancel.
    std::function<bool(const QString &caption, const QString &code, const QString &name, QString &outCode,
                       QString &outName)>
        ShowInputDB;

    // dlgInputDate shown modally over owner, offering the current year and month. True after
    // OK with the year and month typed (whole numbers; the month lies between 1 and 12);
    // false after Cancel.
    std::function<bool(QWidget *owner, int &year, int &month)> ShowInputDate;

    // dlgWzdFile shown modally with the main window as owner; its ModalResult (2 when the
    // user opened an account set and passed the login window).
    std::function<int()> ShowWzdFile;

    // dlgBackRestore.Init(db, operType) and shown (modally when modal is true). True when
    // the backup or restore was done; after a restore the dialog has shown its success
    // message, and the caller ends the program.
    std::function<bool(const DbAdoPtr &db, int operType, bool modal)> ShowBackRestore;
};

// The registry (one per process).
DbShellHooks &gDbShellHooks();
// Removes every registered hook (tests).
void ResetDbShellHooks();

#pragma once
// What the shell calls of subsystems that are not built yet (front-desk board, document
// window, report reminder, card reader, system data of the account set, operation log, the
// main-window command dispatcher). Each is a slot that the owner's start-up code fills; an
// empty slot does nothing (a window factory gives no window). AddLogInfoEx has a working
// default so that the login and logout rows exist before the bill layer takes it over.

#include <QString>
#include <QWidget>
#include <functional>

class DbAdo;

struct ShellHooks
{
    // Account-set system data: drop-down definitions, business options, units, currencies
    // (it ends the program itself when the account set is newer than the program).
    std::function<bool(DbAdo &db)> InitSysComboList;
    std::function<void()> InitGridColorDispFromDB;
    std::function<void()> InitYHType;
    std::function<void()> InitRateList;

    // Module windows, created as children of the main window's workspace. The front-desk
    // board carries the object name "frmHotel", a document window "frmDocument" with the
    // module id in its property "SoftID".
    std::function<QWidget *(QWidget *parent)> CreateHotel;
    std::function<QWidget *(int softId, QWidget *parent)> CreateDocument;

    // The reminder window (shows itself only when its setting asks for it).
    std::function<void()> ShowRemind;

    // The card reader.
    std::function<void()> LoadICCardKey;
    std::function<bool()> OpenICCardReader;
    std::function<void()> CloseICCardReader;

    // Prepares a new local account file as a new company database.
    std::function<void(const QString &path)> DBInitMtl;

    // The operation log (BillCode, Operation, Action, forced). The default writes one
    // Sys_Log row through WriteLogRow.
    std::function<void(const QString &billCode, const QString &operation, const QString &action, bool forced)>
        AddLogInfoEx;

    // The main window's command dispatcher: every executed command id with the caption of
    // the control that raised it.
    std::function<void(int id, const QString &caption)> ExecuteCommand;
};

ShellHooks &gShellHooks();
// Back to the defaults (tests).
void ResetShellHooks();

// The default operation-log writer: while "AutoLog" is on or forced, one Sys_Log row with a
// new ID, the operator, this computer's name, address and user, year and month; a login
// ("Login", "登陆") is marked logged in (Resultion '1'), a logout ("LoginOut", "退出") '0'.
// Failures are logged and passed over.
void WriteLogRow(const QString &billCode, const QString &operation, const QString &action, bool forced);

// AddLogInfoEx with the run's start time as BillCode, "登陆" and "Login", not forced.
void AddLoginLog();

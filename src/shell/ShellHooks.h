#pragma once
// What the shell calls of subsystems that are not built yet (the front desk's system data,
// report reminder, card reader, operation log); their windows are reached through the typed
// openers (WindowOpeners.h). Each is a slot that the start-up wiring fills; an empty slot
// does nothing. AddLogInfoEx has a working default so
// that the login and logout rows exist before the bill layer takes it over.

#include <QString>
#include <functional>

struct ShellHooks
{
    // Account-set system data of the front desk: discount types and rate types.
    std::function<void()> InitYHType;
    std::function<void()> InitRateList;

    // The reminder window (shows itself only when its setting asks for it).
    std::function<void()> ShowRemind;

    // The card reader; the others are called only while a reader library is present.
    std::function<bool()> ICCardReaderPresent;
    std::function<void()> LoadICCardKey;
    std::function<bool()> OpenICCardReader;
    std::function<void()> CloseICCardReader;

    // The operation log (BillCode, Operation, Action, forced). The default writes one
    // Sys_Log row through WriteLogRow.
    std::function<void(const QString &billCode, const QString &operation, const QString &action, bool forced)>
        AddLogInfoEx;
};

ShellHooks &gShellHooks();
// Back to the defaults (tests).
void ResetShellHooks();

// The default operation-log writer: the program's one log writer (AddLogInfoEx); this run's
// login row ("Login", "登陆") is then marked logged in (Resultion '1'). Failures are logged
// and passed over.
void WriteLogRow(const QString &billCode, const QString &operation, const QString &action, bool forced);

// The login row of the operator logged in on this run (AddLoginEntry): after the login at
// the start, a change of operator and a module opened.
void AddLoginLog();

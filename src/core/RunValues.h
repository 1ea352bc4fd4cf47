#pragma once
// Values of the run that the application shell takes at start-up and keeps for the whole
// run; the lower layers only read them. The shell fills them (reading "SysInfo.ini", the
// named settings and the login); tests set them directly.

#include <QString>

class clsIniFile;

struct RunValues
{
    // Installation settings of section "SysInfo" of "SysInfo.ini".
    int RunInfo = 1;
    int ShowDebug = 1;
    int FirstRun = 0;
    int LanType = 0;
    int LanDebug = 0;
    int HTProjName = 0;

    // The default folders of the named settings "DftPathWork", "DftPathPhoto",
    // "DftPathMtl", "DftPathOutput", "DftPathBackup", "DftPathRpt" and "DftPathLog": the
    // start folders of the file dialogs.
    QString DftPathWork;
    QString DftPathPhoto;
    QString DftPathMtl;
    QString DftPathOutput;
    QString DftPathBackup;
    QString DftPathRpt;
    QString DftPathLog;

    // The login key: the start time of the run, "yyyy-MM-dd HH:mm:ss".
    QString LoginKey;
    // This computer's address and name, taken at start-up.
    QString ComputerAddress;
    QString ComputerName;
    // The logged-in operator: user name and the ID of its Sys_Users row (0 before a login).
    QString OperatorName;
    int OperatorId = 0;
};

// The run's values (one per process).
RunValues &gRun();
// Back to the values of a fresh process (tests).
void ResetRunValues();

// The instance on "SysInfo.ini" in the program folder that start-up points at the file with
// the force flag on and keeps for the run; empty (no file) until then.
clsIniFile &gSysInfoIni();

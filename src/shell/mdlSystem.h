#pragma once
// The start-up initialisation: the installation file "SysInfo.ini", the connection
// settings, the named settings loaded into globals (with the default folders), the
// configuration database, the product profile, the definitions, this run's identity and
// the card reader.
//
// Where start-up ends the program these procedures throw ProgramEndRequested (mdlDbConn.h)
// after their messages; Main catches it.

#include <QString>

// The installation file: <program folder>/SysInfo.ini.
QString SysInfoIniPath();

// The command line cleaned: trimmed, cut before the first tab and the first "/", quotes
// removed, trimmed again.
QString ReadCmdLine(const QString &cmdLine);

// Section "SysInfo": binds gSysInfoIni() (a missing file is reported and created empty),
// fills the globals and runs the first-run set-up when "FirstRun" is 1 (then ends).
void InitIniInfo();
// Section "DBSet" into the connection settings. A "DBType" that is not a number reads as
// 0 (a local account set) and is logged, so the start-up goes on.
void LoadDBSetting();
// The named settings into the globals; creates the default folders that are missing.
void LoadSysSetting();
// The first-run set-up: its message, the program folder and "说明.txt" opened, the two
// set-up scripts started, "RegTimes" counted; from the second time on the advice message
// and the end of the program.
void RunFirstRunSetup();
// Takes the run's identity: address, computer name, user name and the login key.
void InitRunIdentity();
// The whole initialisation, in its fixed order. An unexpected error is logged under
// "mdlSystem" / "InitSysInfo" and skips the remaining steps; ProgramEndRequested passes.
void InitSysInfo();

// A card-reader library is on this machine, which switches the reader on.
bool CardReaderPresent();

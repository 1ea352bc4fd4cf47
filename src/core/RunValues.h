#pragma once
// The one home of the run's facts: the installation settings of "SysInfo.ini", the named
// settings of "Config.ini", this computer, the login key and the logged-in operator. Every
// layer reads them here; the shell fills them at start-up and at each login (the shell's own
// texts are in ShellValues.h, the connections and their settings in mdlDbConn.h); tests set
// them directly. ResetRunValues puts them back to a fresh process.

#include <QString>

class clsIniFile;

struct RunValues
{
    // Installation settings of section "SysInfo" of "SysInfo.ini".
    int RunInfo = 1;  // 1: the data folder lies under the parent of the program folder
    int ShowDebug = 1;
    int FirstRun = 0;
    int LanType = 0;  // 1: the language file is opened
    int LanDebug = 0;
    int HTProjName = 0;

    // The named settings ("Config.ini"), loaded at start and again after the options are
    // saved. The first three are stored with the product's module id after the name.
    int RemindMinutes = 0;          // period of the repeated reminder, in timer ticks
    int ShowRemind = 0;             // 1: the reminder opens at the first tick
    int ShowRemindMinutesFlag = 0;  // 1: the reminder opens again every RemindMinutes ticks
    int ShowSysIcon = 0;
    int KeyDownAppend = 0;  // not 0: Down on the last grid row adds a row
    int KeyEnter = 0;       // the Enter-key mode of the editing grids
    int SkinType = 0;
    int SkinFile = 0;
    QString SkinColor;
    QString SkinFontSize;
    int SkinSaveToolBar = 0;
    int VisualTheme = 0;
    int ShowIconSize = 0;  // command-bar icons: 0 16, 1 24, 2 32 pixels
    int ShowHideRpt = 0;   // 1: the desktop's report page lists hidden analyses too
    int PrintByType = 0;   // 1: consumption receipts print by goods category
    int PrintAfter = 0;    // 1: consumption receipts print on PrinterDftNameAfter
    QString PrinterDftNamePre;
    QString PrinterDftNameAfter;
    int AutoLog = 0;  // 1: the operation log is written
    QString DftCK;    // default warehouse of new lines and records
    QString CurDept;  // current department
    int AutoCKTip = 0;  // 1: warn when the stock of a consumed item is short
    int AutoCalcCMtlAmount = 0;
    int DftPriceType = 0;  // price of new sales lines: 0 sale price, 1 and 2 the extra prices
    int UseFZUnit = 0;     // 1: bills work with auxiliary units
    int HourMinutes = 0;   // minutes of one charging unit of timed items and services
    int ChageJSState = 0;  // 1: a technician sent on the clock goes busy
    int ImgBrowMode = 0;   // display mode of the picture pages, 1 to 3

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

// The names the rest of the code knows these facts by. They are the fields above, not
// copies: writing one writes gRun().
inline QString &gUserName = gRun().OperatorName;
inline int &gUserID = gRun().OperatorId;
inline int &gRunInfo = gRun().RunInfo;
inline int &gLanType = gRun().LanType;

// The instance on "SysInfo.ini" in the program folder that start-up points at the file with
// the force flag on and keeps for the run; empty (no file) until then.
clsIniFile &gSysInfoIni();

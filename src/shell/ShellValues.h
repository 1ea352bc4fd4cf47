#pragma once
// Values of the run that only the shell and its windows read: the contact texts and user
// tools of "SysInfo.ini", the named settings loaded at start, this run's Windows-user name
// and the current operator's password. The values the lower layers read live in gRun()
// (RunValues.h) and in the connection settings of mdlDbConn.h.

#include <QString>
#include <QStringList>

struct ShellValues
{
    // Section "SysInfo" of "SysInfo.ini".
    QString TelePhone;
    QString Mobile;
    QString QQ;
    QString MailTo;  // "mailto:" followed by the value of "Email"
    QString URL;
    QString URLAdv;
    int AnitCodeMode = 0;
    QStringList ExternExe = QStringList(5, QString());  // user tools 1 to 5: path "|" caption

    // Named settings ("Config.ini").
    int RemindMinutes = 0;
    int ShowRemind = 0;
    int ShowRemindMinutesFlag = 0;
    int ShowSysIcon = 0;
    int KeyDownAppend = 0;
    int KeyEnter = 0;
    int SkinType = 0;
    int SkinFile = 0;
    QString SkinColor;
    QString SkinFontSize;
    int SkinSaveToolBar = 0;
    int VisualTheme = 0;
    int ShowIconSize = 0;
    int ShowHideRpt = 0;
    int PrintByType = 0;
    int PrintAfter = 0;
    QString PrinterDftNamePre;
    QString PrinterDftNameAfter;
    int AutoLog = 0;
    QString DftCK;
    QString CurDept;
    int AutoCKTip = 0;
    int AutoCalcCMtlAmount = 0;
    int DftPriceType = 0;
    int UseFZUnit = 0;
    int HourMinutes = 0;
    int ImgBrowMode = 0;

    // This run's Windows-user name (the login name of the user).
    QString WinUserName;
    // The current operator's password in plain text (name and id are in gRun()).
    QString UserPwd;
    // Display name of the account set opened through the account-set window, else empty.
    QString DBChineseName;
};

ShellValues &gShell();
// Back to the values of a fresh process (tests).
void ResetShellValues();

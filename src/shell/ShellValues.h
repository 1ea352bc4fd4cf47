#pragma once
// Values of the run that only the shell and its windows read: the contact texts and user
// tools of "SysInfo.ini", this run's Windows-user name and the current operator's password.
// Every other fact of the run (installation settings, named settings, operator) lives in
// gRun() (RunValues.h); the connections and their settings in mdlDbConn.h.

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

#pragma once
// Shared file procedures: the error log (the one error sink of the program), the file and
// folder dialogs, path joining and folder creation, and a one-call text-file write.

#include <QString>

class QObject;

// Appends one line to "ErrorOper.log" in the "Log" folder of the program folder:
//   "<title>.Ver:<major>.<minor>.<revision> <date> <time> <owner>.<proc>(<param>) Err(<n>):<desc>"
// n is the pending error's number (Err.h, 0 when none). When errDesc is empty the line ends
// with " : " and the pending error's description. The pending error is cleared before the
// write. The logger never creates the folder, never shows anything and never fails its
// caller: a line that cannot be written is lost.
// owner: the name of the group of shared procedures ("mdlFile") or of the class whose
// procedure trapped the error ("clsOrder").
void WriteErrLog(const QString &owner, const QString &procName, const QString &param = QString(),
                 const QString &errDesc = QString());
// A window or other QObject logs under its class name, never its caption or instance, so
// two open windows of one kind write the same owner.
void WriteErrLog(const QObject *owner, const QString &procName, const QString &param = QString(),
                 const QString &errDesc = QString());
// The entry text (without quotes and line end) that WriteErrLog writes for these arguments
// and the pending error; does not clear it.
QString ErrLogEntry(const QString &owner, const QString &procName, const QString &param,
                    const QString &errDesc);
// <program folder>/Log/ErrorOper.log
QString ErrLogPath();

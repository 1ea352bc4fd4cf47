#pragma once
// Shell open of documents, folders and addresses, and starting other programs. Tests switch
// on recording, so nothing is opened and the calls can be read back.

#include <QString>
#include <QStringList>

namespace Launcher
{
bool ShellOpen(const QString &target, const QString &workingFolder = QString());
bool StartProgram(const QString &program, const QStringList &args = {},
                  const QString &workingFolder = QString());
// The full path of the first program of the list found on the search path, or an empty text.
QString FindProgram(const QStringList &candidates);

void SetRecording(bool on);
// What a recorded shell open answers (true unless set): false stands for a desktop with no
// program for the file.
void SetRecordedOpenResult(bool ok);
QStringList RecordedCalls();   // "open <target>" / "start <program> <args...>"
void ClearRecorded();
}

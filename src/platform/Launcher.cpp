/*
 * Hands documents, addresses and programs to the desktop, or, while recording is on, only notes
 * the calls as text. The recording flag, the scripted answer and the call list are shared by the
 * whole process without a lock. Switching recording on or off keeps the list, so a test that wants
 * a fresh one clears it itself.
 */
#include "Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{
bool g_recording = false;
bool g_recordedOpen = true;
QStringList g_calls;
}

bool Launcher::ShellOpen(const QString &target, const QString &workingFolder)
{
    // The working folder serves only as a substitute here: it is opened when there is no target.
    const QString what = target.isEmpty() ? workingFolder : target;
    if (g_recording) {
        // Recorded before the empty check, so a call with nothing to open is also listed and gets
        // the scripted answer.
        g_calls << QStringLiteral("open ") + what;
        return g_recordedOpen;
    }
    if (what.isEmpty())
        return false;
    // An existing path is taken as a local file first, so its name is not interpreted as an
    // address; only other texts go through the user-input rules.
    const QUrl url = QFileInfo::exists(what) ? QUrl::fromLocalFile(what) : QUrl::fromUserInput(what);
    return QDesktopServices::openUrl(url);
}

bool Launcher::StartProgram(const QString &program, const QStringList &args, const QString &workingFolder)
{
    if (g_recording) {
        // The parts are joined by single spaces, so an argument containing a space reads like two;
        // the working folder is not recorded.
        g_calls << (QStringList{QStringLiteral("start"), program} + args).join(QLatin1Char(' '));
        return true;
    }
    return QProcess::startDetached(program, args, workingFolder);
}

QString Launcher::FindProgram(const QStringList &candidates)
{
    // Order is preference: the first name found wins, even if later ones exist too.
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void Launcher::SetRecording(bool on)
{
    g_recording = on;
    // Each switch resets the scripted answer, so SetRecordedOpenResult has to come after
    // SetRecording.
    g_recordedOpen = true;
}
void Launcher::SetRecordedOpenResult(bool ok) { g_recordedOpen = ok; }
QStringList Launcher::RecordedCalls() { return g_calls; }
void Launcher::ClearRecorded() { g_calls.clear(); }

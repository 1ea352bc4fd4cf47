#pragma once
// The main window's progress bar and wait pointer, as the long operations of the data layer
// use them (row copies, the definitions import, table refreshes). The shell registers its
// implementation at start-up; until then, and in tests that register none, the calls do
// nothing.

#include <QString>

class ProgressService
{
public:
    virtual ~ProgressService() = default;
    // Writes the text into the status bar's first panel and shows the bar at 0.
    virtual void SetProgressOn(const QString &strProg) = 0;
    // Sets the bar's value (100 for anything above 99).
    virtual void SetProgressValue(int lValue) = 0;
    // Empties the first panel and hides the bar.
    virtual void SetProgressOff(const QString &strProg) = 0;
    // Lets pending window events run.
    virtual void DoEvents() {}
    // Shows (true) or restores (false) the wait mouse pointer.
    virtual void SetWaitPointer(bool on) { (void)on; }
};

namespace Progress
{
// Registers the service; the caller keeps ownership. nullptr removes it.
void Install(ProgressService *service);
ProgressService *Installed();

void On(const QString &strProg);
void Value(int lValue);
void Off(const QString &strProg = QString());
void DoEvents();
void WaitPointer(bool on);
}

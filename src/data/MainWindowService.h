#pragma once
// What the windows and long operations of every layer need of the main window: a parent for
// their dialogs, a place in the workspace, closing the active window, opening the module
// window of the account set, the status bar's text and its progress bar, the wait pointer.
// The main window implements it; the start-up wiring tells this registry how to find it. Until
// then, and in tests that install none, the calls do nothing (a window opened meanwhile is
// shown on its own).

#include <QString>
#include <functional>

class QWidget;

class MainWindowService
{
public:
    virtual ~MainWindowService() = default;

    // ---- progress ----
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

    // ---- windows ----
    // The owner of dialogs and top-level windows.
    virtual QWidget *DialogParent() { return nullptr; }
    // Adds a window to the workspace (which owns it from then on) and shows it.
    virtual void ShowInWorkspace(QWidget *w) { (void)w; }
    // The loaded window with the object name ("dlgCustomer", "frmHotel" ...), or nullptr.
    virtual QWidget *FindWindow(const QString &name) const { (void)name; return nullptr; }
    // Unloads the active document window, or else the active child window; false when it
    // stayed open (it asked about its changes, and the user kept it).
    virtual bool CloseActiveWindow() { return true; }
    // frmMain.UnloadDlg: with "dlgOrder", unloads the first loaded bill window, so that an
    // opener that keeps one bill window at a time can open its own; any other name does
    // nothing. False when the bill window stayed open (the user kept its changes).
    virtual bool UnloadDlg(const QString &sDlgName);
    // Opens the module window of the account set (frmMain.OpenFile): true when it opened.
    virtual bool OpenModule(int softId) { (void)softId; return false; }

    // ---- status bar ----
    // The first panel's text.
    virtual void SetStatusText(const QString &text) { (void)text; }
    // The operator changed (a shift handed over): the window shows the new one.
    virtual void OperatorChanged() {}
};

// How the registry finds the main window: called at each use, so a main window created
// after the wiring is found. An empty function removes it.
void SetMainWindowLookup(std::function<MainWindowService *()> current);
// A fixed service (tests); nullptr removes it.
void InstallMainWindow(MainWindowService *service);
MainWindowService *InstalledMainWindow();

namespace MainWindow
{
QWidget *DialogParent();
// Without a main window the window is shown on its own.
void ShowInWorkspace(QWidget *w);
QWidget *FindWindow(const QString &name);
// Closes a window through its own close (which may ask and refuse), together with its
// workspace frame when it has one, so that no empty frame stays behind. True when it closed
// (or there was none); false when it stays open.
bool CloseWindow(QWidget *w);
bool CloseActiveWindow();
bool UnloadDlg(const QString &sDlgName);
bool OpenModule(int softId);
void SetStatusText(const QString &text);
void OperatorChanged();
}

namespace Progress
{
void On(const QString &strProg);
void Value(int lValue);
void Off(const QString &strProg = QString());
void DoEvents();
void WaitPointer(bool on);
}

/*
 * Passes requests for the main window, its workspace, status bar and progress bar on to whichever
 * MainWindowService is found at the moment of the call. The registry holds a function, and
 * InstalledMainWindow runs it afresh each time, so no window pointer is cached between calls.
 * Without a service, closing counts as done, opening a module as failed, and a lookup gives null.
 */
#include "MainWindowService.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace
{
// A function-local static is built on first use, so a lookup can be set whatever order the source
// files are initialised in.
std::function<MainWindowService *()> &current()
{
    static std::function<MainWindowService *()> f;
    return f;
}
}  // namespace

void SetMainWindowLookup(std::function<MainWindowService *()> f) { current() = std::move(f); }

void InstallMainWindow(MainWindowService *service)
{
    // The lambda keeps only the pointer: the service must outlive its registration or be removed
    // with nullptr first.
    if (service)
        current() = [service] { return service; };
    else
        current() = nullptr;
}

// Calling an empty std::function would throw, hence the test; a lookup that is set may still
// return null, which callers check.
MainWindowService *InstalledMainWindow() { return current() ? current()() : nullptr; }

bool MainWindowService::UnloadDlg(const QString &sDlgName)
{
    if (sDlgName != QLatin1String("dlgOrder"))
        return true;
    // When no such window is loaded, FindWindow gives null and CloseWindow answers true.
    return MainWindow::CloseWindow(FindWindow(sDlgName));
}

namespace MainWindow
{
QWidget *DialogParent()
{
    MainWindowService *m = InstalledMainWindow();
    return m ? m->DialogParent() : nullptr;
}

void ShowInWorkspace(QWidget *w)
{
    if (!w)
        return;
    if (MainWindowService *m = InstalledMainWindow())
        m->ShowInWorkspace(w);
    else
        w->show();
}

QWidget *FindWindow(const QString &name)
{
    MainWindowService *m = InstalledMainWindow();
    return m ? m->FindWindow(name) : nullptr;
}

bool CloseWindow(QWidget *w)
{
    if (!w)
        return true;
    // Closing the frame also asks the inner widget to close; if that refuses, the frame stays and
    // false comes back.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return frame->close();
    return w->close();
}

bool CloseActiveWindow()
{
    MainWindowService *m = InstalledMainWindow();
    return !m || m->CloseActiveWindow();
}

bool UnloadDlg(const QString &sDlgName)
{
    MainWindowService *m = InstalledMainWindow();
    return !m || m->UnloadDlg(sDlgName);
}

bool OpenModule(int softId)
{
    MainWindowService *m = InstalledMainWindow();
    return m && m->OpenModule(softId);
}

void SetStatusText(const QString &text)
{
    if (MainWindowService *m = InstalledMainWindow())
        m->SetStatusText(text);
}

void OperatorChanged()
{
    if (MainWindowService *m = InstalledMainWindow())
        m->OperatorChanged();
}
}  // namespace MainWindow

namespace Progress
{
void On(const QString &strProg)
{
    if (MainWindowService *m = InstalledMainWindow())
        m->SetProgressOn(strProg);
}

void Value(int lValue)
{
    // Only the upper end is bounded: 150 becomes 100, while a negative value is passed on
    // unchanged.
    if (MainWindowService *m = InstalledMainWindow())
        m->SetProgressValue(lValue > 99 ? 100 : lValue);
}

void Off(const QString &strProg)
{
    if (MainWindowService *m = InstalledMainWindow())
        m->SetProgressOff(strProg);
}

void DoEvents()
{
    if (MainWindowService *m = InstalledMainWindow())
        m->DoEvents();
}

void WaitPointer(bool on)
{
    if (MainWindowService *m = InstalledMainWindow())
        m->SetWaitPointer(on);
}
}  // namespace Progress

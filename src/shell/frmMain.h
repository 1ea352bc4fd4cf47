#pragma once
// The main window: the one parent of every module window (a tabbed workspace), its command
// bars, the status bar with the progress bar laid over its second panel, the one-second
// update timer (reminders, daily home page), the minute check of the single login, and the
// confirmed exit that marks this run logged out.
//
// Windows are found by their object name ("frmDocument", "frmHotel", "dlgOrder", ...) in
// load order: the workspace's children first, then the other top-level windows. A document
// window carries its module id in the property "SoftID".
//
// Where the program must end (a failed connection or login in OpenFile), OpenFile throws
// ProgramEndRequested; its callers end the run.

#include "MainWindowService.h"
#include "mdlString.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class CmdBars;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTimer;

class frmMain : public QMainWindow, public MainWindowService, public ProgressSink
{
    Q_OBJECT
public:
    // 1 once the user has confirmed leaving the program; the front-desk board refuses to
    // close before.
    int UnLoadMe = 0;

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- progress display ----
    void SetProgressOn(const QString &strProg) override;
    void SetProgressOff(const QString &strProg) override;
    void SetProgressCaption(const QString &strProg);
    void SetProgressValue(int lngProg) override;
    void SetProgressStep(int lngStep);
    int GetProgressValue() const;
    bool ProgressVisible() const;
    void DoEvents() override;
    void SetWaitPointer(bool on) override;
    // ProgressSink
    void SetProgressOff() override { SetProgressOff(QString()); }

    // ---- what other windows need of the main window (MainWindowService) ----
    QWidget *DialogParent() override { return this; }
    void ShowInWorkspace(QWidget *w) override { AddChildWindow(w); }
    QWidget *FindWindow(const QString &name) const override { return GetActiveFormByName(name); }
    bool CloseActiveWindow() override;
    bool OpenModule(int softId) override;
    void SetStatusText(const QString &text) override;
    void OperatorChanged() override { ShowOperator(); }

    // ---- windows ----
    // Adds a window to the workspace and shows it; the workspace owns it.
    QMdiSubWindow *AddChildWindow(QWidget *w);
    // Makes a workspace window the active one, with the keyboard in it.
    void BringForward(QMdiSubWindow *sub);
    QWidget *ActiveForm() const;
    QWidget *GetActiveDoc() const;
    QWidget *GetActiveDocEx(int lngSoftID) const;
    QWidget *GetActiveFormByName(const QString &SName) const;
    // UnloadDlg is the service's own: the first loaded "dlgOrder" by GetActiveFormByName.
    // Closes a window of the workspace (its frame) or a top-level window; false when it
    // stayed open (it asked, and the user kept it).
    bool CloseChildWindow(QWidget *w);
    // Every loaded window in load order.
    QList<QWidget *> LoadedForms() const;

    // ---- account set and module window ----
    // Connects the account set and asks the login on the first call of a run (local files),
    // loads its system data, labels the window and opens the module window. False when an
    // open document window of the module came to the front, or when no account set is open
    // (after a message). Throws ProgramEndRequested on a failed connection or login.
    bool OpenFile(int &lngSoftID);
    bool OpenFile();
    // The account-set window has connected gDbAdo and logged the operator in: the next
    // OpenFile keeps that account set and asks no login.
    void NoteAccountSetOpened();
    bool LoggedIn() const { return mbLoggedIn; }
    void SetLoggedIn(bool on) { mbLoggedIn = on; }

    // ---- status bar ----
    // Panel 1 to 6 ("就绪..." / progress text, support line, edition, location, date, time).
    QString StatusPanelText(int panel) const;
    QLabel *StatusPanel(int panel) const;
    QString OperatorText() const;
    // The open account set in the title and the status bar (or that none is open).
    void ShowAccountSet();
    void ShowOperator();

    // ---- command bars ----
    CmdBars *Bars() const { return m_bars; }
    QMdiArea *Workspace() const { return m_mdi; }
    // The docking pane with id 2 holding the navigation pane (paneDoc), docked on the left;
    // made by the first completed OpenFile, the same pane afterwards.
    QDockWidget *CreateNavigationPane();
    void InitMenuTheme();
    void InitToolBarTherme(int lShowIconSize);

    // One tick of timUpdate (counts ticks, reminders, the daily home page).
    void timUpdate_Timer();
    int TickCount() const { return m_ticks; }
    bool UpdateTimerActive() const;

    // Ends the run after a command asked for it (a change of operator whose login was
    // refused, a restore that replaced the account set), from the command bars and from the
    // navigator alike: one error-log line, no question on closing, the event loop ends.
    void EndRun(const QString &source, const QString &procedure, int id, const QString &reason);
    bool RunEnded() const { return m_closing && UnLoadMe == 1; }

signals:
    // A command of the command bars after the dispatcher has carried it out.
    void CommandExecuted(int id, const QString &caption);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void onExecute(int id, const QString &caption);
    void updateClock();
    void placeProgressBar();
    bool closeChildren();
    void unloadSteps();

    CmdBars *m_bars = nullptr;
    QMdiArea *m_mdi = nullptr;
    QList<QLabel *> m_panels;
    QLabel *m_operator = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_timUpdate = nullptr;
    QTimer *m_clock = nullptr;
    QTimer *m_loginCheck = nullptr;
    bool mbLoggedIn = false;
    bool m_accountSetOpened = false;
    bool m_closing = false;
    int m_ticks = 0;
};

// The main window of the run, or nullptr.
frmMain *MainForm();
// The local work account file: <work folder>/<program name>Data.sys, made from the
// template "tmpzq.sys" of the data folder (and prepared as a new company database) when it
// is missing. The template itself is never the live account set. "" with *error set when it
// cannot be made.
QString PrepareWorkAccountFile(QString *error = nullptr);
// Whether a module id opens the front-desk board.
bool IsHotelModule(int softId);

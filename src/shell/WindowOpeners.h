#pragma once
// Windows that the command dispatchers open, reached by name through one registry.
//
// A dispatcher describes what it opens as an OpenRequest: the window's design name
// ("dlgCustomer", "frmReport", "dlgPerm" ...), the configuration calls in order (Init,
// InitEx, SetMsgID, SetShowProp, SetParm ...) with their arguments, and how the window is
// shown. The subsystem that builds the window registers an opener for its name at start-up;
// a name without an opener opens nothing and reports nothing, so commands of windows that
// are not built yet are routed but quiet.
//
// An opener that cannot configure its window must not show it (the user would see the
// window's previous list): it returns the error instead, and the caller reports it.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QObject;

struct WindowCall
{
    QString name;       // "Init", "InitEx", "SetMsgID" ...
    QVariantList args;  // an argument passed as "nothing" (no window, no bill) is an invalid QVariant
    QString Describe() const;
};

struct OpenRequest
{
    enum Show {
        Modeless,         // shown without blocking, owned by the main window
        Modal,            // shown blocking over the main window
        ModelessNoOwner,  // shown without blocking and without an owner window
        NoShow,           // a procedure, not a window: the calls are the whole action
    };

    QString window;
    QList<WindowCall> calls;
    Show show = Modeless;
    bool newInstance = false;  // a new window each time (bill windows), else the shared one
    // Run by the opener after the configuration calls and before the show (also when no
    // opener is registered).
    std::function<void()> beforeShow;

    OpenRequest &Call(const QString &name, const QVariantList &args = {});
    // "dlgCustomer: Init(2); SetMsgID(1242); modeless"
    QString Describe() const;
};

struct OpenResult
{
    bool ok = true;
    int result = 0;  // the window's result member after a modal show (mRet, Modal ...)
    QString error;   // when !ok
};

using WindowOpener = std::function<OpenResult(const OpenRequest &request)>;

void RegisterWindowOpener(const QString &window, WindowOpener opener);
bool HasWindowOpener(const QString &window);
// Runs the opener of the request's window; without one: ok, result 0, nothing shown.
OpenResult OpenShellWindow(const OpenRequest &request);

// Every request passes here first (tests read what the dispatchers asked for).
void SetWindowOpenTrace(std::function<void(const OpenRequest &request)> trace);
// No openers and no trace (tests).
void ResetWindowOpeners();

// The command entry of a window by name: WinCmdMsg(int, QVariant, QVariant), declared
// Q_INVOKABLE (or as a slot) by the board, the document, the picker and the navigator
// windows. False when the window is gone or has no such member.
bool CallWinCmdMsg(QObject *window, int iMsgID, const QVariant &wParam = QVariant(),
                   const QVariant &lParam = QVariant());

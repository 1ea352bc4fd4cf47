#pragma once
// The navigation module: the navigator's command dispatcher and the openers it shares with
// the main window and the front-desk board.
//
// WinCmdMsg checks the operator's right for an id of the navigator's id space (operation 1)
// and carries out that id's row of the navigator vocabulary (NavCommands.h). Windows are
// reached through the typed openers of their subsystems (WindowOpeners.h). An id without a
// row, a window whose subsystem is not part of this version and a sibling program that is
// not installed tell the user that the function is not available (and are logged). When an
// opener reports that it could not configure its window, the failure is shown to the user
// and written to the error log ("mdlNav", "WinCmdMsg"), and the window is not shown with
// what it held before.

#include <QString>
#include <QVariant>

class QWidget;

namespace mdlNav
{
void WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());

// The list window for the id's list type (1206 with its property pane), the id as its
// command id. False when the id has no list type or the window could not be configured.
bool ObjectListCmd(int iMsgID);
// A new bill window of the bill type, the command id as right (operation 1) and as the
// window's command id. False when refused or not configured.
bool OpenNewOrder(int lOrderType, int iMsgID);
// The navigator window with the caption: the first loaded navigator window when it carries
// that caption (brought to the front), else a new one on the page, shown under the module tab
// of the caption beside the other tabs that hold icons. The window.
QWidget *ShowCommandPane(int lngPage, const QString &strCaption);

// The program file of a sibling program in the program folder.
QString SiblingProgramPath(const QString &program);
}  // namespace mdlNav

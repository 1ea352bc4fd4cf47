#pragma once
// The main window's command dispatcher: every command of the command bars (menu item,
// toolbar button, key binding) with the caption of the control that raised it.
//
// The route of an id comes from the main window's vocabulary (MainCommandRoute): the rights
// check (operation 1; not for 1078 and 1183), then the main window's own action, the
// front-desk board's WinCmdMsg for front-desk ids, and finally the WinCmdMsg of the document
// window that was active when the command arrived, unless the action ended the event.
// Windows of other subsystems are reached through their typed openers (WindowOpeners.h).
// A command whose window or subsystem is not part of this version tells the user so
// (ReportNotAvailable) and is logged.

#include <QString>

class frmMain;

void CmdBars_Execute(frmMain &main, int id, const QString &caption);
// Whether the dispatcher has an action of its own for the id.
bool MainDispatchHandles(int id);
// What a command for the list window says while no list window is open.
QString NoDocumentWindowText();


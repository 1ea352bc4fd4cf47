#pragma once
// The main window's command dispatcher: every command of the command bars (menu item,
// toolbar button, key binding) with the caption of the control that raised it.
//
// The route of an id comes from the main window's vocabulary (MainCommandRoute): the rights
// check (operation 1; not for 1078 and 1183), then the main window's own action, the
// front-desk board's WinCmdMsg for front-desk ids, and finally the WinCmdMsg of the document
// window that was active when the command arrived, unless the action ended the event.
// Windows of other subsystems are reached through the window openers (WindowOpeners.h).
// A failing step is passed over silently.

#include <QString>

class frmMain;

void CmdBars_Execute(frmMain &main, int id, const QString &caption);
// Whether the dispatcher has an action of its own for the id.
bool MainDispatchHandles(int id);

// The default openers of the windows the shell itself and the layers below it offer
// (operators and rights, password, company information, operation log, about box,
// appearance options, backup and restore, compacting, the account-set window, user tools).
// Called once at start-up; later subsystems register their own windows' openers.
void RegisterShellOpeners();

#pragma once
// The navigator's command vocabulary: one row per id of the navigator's own id space, with
// the caption its icon shows, the freedesktop icon it is drawn with and what the id opens.
// The navigator dispatcher (mdlNav) carries out exactly these rows, and the shipped desktop
// pages (ListViewPos, ListRelViewPos) take their keys and captions from them.
//
// The navigator's ids are a second number space beside the main window's (MainCommands.h):
// 25 numbers exist in both with different meanings, and a number of one space never
// reaches the other space's dispatcher.

#include "WindowOpeners.h"

#include <QList>
#include <QString>
#include <functional>

enum class NavKind {
    Bill,        // a new bill window of billType (OpenNewOrder)
    ListCmd,     // the list window of the id's list type (ObjectListCmd)
    Window,      // the row's own opener
    External,    // a sibling program of the program folder
};

struct NavCommand
{
    int id = 0;
    QString caption;
    QString icon;          // freedesktop icon name
    NavKind kind = NavKind::Window;
    int extraRight = 0;    // a second right (operation 1) checked first; 0 none
    // A record list (ListCmd, or a Window that opens the record list): the right it opens
    // under (operation 1, checked before it opens) and the command id the window then works
    // under for its own commands. 0 for every other row.
    int listRight = 0;
    int billType = 0;      // Bill
    int listType = 0;      // ListCmd
    QString program;       // External: the program file
    bool shellOpen = false;  // External: shell open (else started minimised)
    // Window: opens the row's window through its subsystem's typed opener.
    std::function<OpenResult()> open;
};

// Every navigator id, in the order of its families.
const QList<NavCommand> &NavCommandTable();
// The row of an id, or nullptr.
const NavCommand *FindNavCommand(int id);
// The ids that exist in both id spaces.
QList<int> SharedCommandIds();

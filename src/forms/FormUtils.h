#pragma once
// Small form utilities that windows of every subsystem share: the history lists of typed
// values, the Cut / Copy / Paste commands on the focused control, the saved sizes of splitter
// panes, clearing a window's input fields and the icon lists of the navigator.
// (Combo boxes filled from queries with row ids are in ComboFill.h.)

#include <QString>

class QComboBox;
class QListView;
class QSplitter;
class QWidget;

// A history list, newest first, at most 8 entries: the index of the entry that holds the
// text (letter case ignored; the list is left as it is), or 0 after putting a new text on
// top.
int AddToComboBoxList(QComboBox &combo, const QString &text);

// The main window's Cut, Copy and Paste on the active window's focused control: a grid's
// open cell editor or its current cell, a text box (a read-only one only copies); nothing
// for any other control.
void EditCut(QWidget *control);
void EditCopy(QWidget *control);
void EditPaste(QWidget *control);

// Splitter panes stored by name in RegPostion of the configuration database: item 4 means
// the height of pane index of a vertical splitter, 5 the width of pane index of a
// horizontal one, kept in twips. State 1 shows the pane at its stored size, anything else
// collapses it. Restoring a pane never saved keeps its size and gives state 1; saving a pane
// smaller than 21 twips keeps the size stored before.
void RegLoadSaveElasticPos(const QString &sRegName, QSplitter *splitter, int item, int index, int &state);
void RegSaveElasticPos(const QString &sRegName, QSplitter *splitter, int item, int index, int state);

// Empties every text box of the window and sets every date picker to now.
void ClearFormCtrls(QWidget *window);

// The navigator's icon lists: icons may be dragged to new places (flag true) or stay
// arranged; the pointer shows a hand over an icon while dragging is allowed.
void SetListViewFlag(QListView *list, bool flag);
void SetListViewHoverCursor(QListView *list, int button, int shift, int x, int y);

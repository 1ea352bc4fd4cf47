#pragma once
// The bill window's pane sizes and the hidden multi-unit option.
//
// The panes the user may size are kept per window as the options are (window name, pane
// name and the id the window was opened for, e.g. "dlgOrderelcGrid12"): the height of the
// line area under the header ("elcRight") and the width of the detail grid beside the line
// grid ("elcGrid"). The detail grid is open with both bar-code options set, and always for
// the review list of bill type 4; otherwise it is collapsed and keeps its stored width.

#include <QString>

class DbAdo;
class QSplitter;
struct OrderWindowOptions;

bool DetailPaneOpen(const OrderWindowOptions &options, int detailGridType);
// mainSplit: the header (pane 0) over the line area (pane 1); gridSplit: the line grid
// (pane 0) beside the detail grid (pane 1).
void RestoreOrderPanes(int id, QSplitter *mainSplit, QSplitter *gridSplit, bool detailOpen);
void SaveOrderPanes(int id, QSplitter *mainSplit, QSplitter *gridSplit, bool detailOpen);

// The multi-unit option ("UseFZUnit", shared by every window).
int MultiUnitSetting();
// Turns the auxiliary-unit columns of every goods grid on (1) or off (0) when the value
// differs from the option: the option is stored and the columns' hidden flags in the
// configuration database follow it. True when it changed anything.
bool SetMultiUnit(int value, DbAdo *config = nullptr);

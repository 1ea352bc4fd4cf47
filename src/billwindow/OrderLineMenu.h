#pragma once
// The line grid's context menu: which menu a grid opens, its items, and the line commands the
// chosen item runs. Commands of the window itself (save, print, column settings, pickers)
// are left to the window: ExecLineCommand reports them as not handled.

#include "mdlMtlStock.h"

#include <QList>
#include <QString>
#include <functional>

class FlexGrid;
class OrderLines;

struct LineMenuItem
{
    QString caption;
    int id = 0;
    bool group = false;  // a separator above it
};

// The id of the "增加" item of the fee menus (adds a fee line).
inline constexpr int kCmdAddFee = 1059;

// The menu kind of the line grid (grdPage) for the window's command id and grid type.
int LineMenuKind(OrderLines &lines);
// The items of a menu kind; kind 6 shows nothing while the cursor is on a fixed row.
QList<LineMenuItem> LineMenuItems(OrderLines &lines, int kind);
// The items of the detail grid's menu (grdDetail): its code lines (grid type 90) offer
// "删除" 1126, its review entries "修改" 1125; both "显示隐藏列" 1127.
QList<LineMenuItem> DetailMenuItems(int detailGridType);
// Runs a line command; false when the id is not one of the line commands.
bool ExecLineCommand(OrderLines &lines, int id);

// The stocktake fill behind "自动盘点" (33), which the report layer registers at start-up:
// replaces the grid's lines with one line per goods of the warehouse at its book stock at the
// check's own moment (its stored lines left out of the book). False with
// *error when it failed (the lines are then unchanged). Without one the command says it is
// not available.
using StocktakeFill =
    std::function<bool(FlexGrid &grid, const QString &warehouse, const StockTakeAt &at, QString *error)>;
void SetStocktakeFill(StocktakeFill fill);

#pragma once
// The state colours of the front desk's place tiles: a text colour and a tile colour per
// state (ID -1 to 20), rows of the profile's colour table (TableColor) of the colour object
// ColorObjID, held in gForeColor / gBackColor; and the colour page of the system options.
//
// The settings grid: one row per colour row after the fixed rows, RowData = the state ID,
// column 1 Name1, column 2 Name (both painted in the state's pair), column 3 the text-colour
// swatch (key "ForeColor"), column 4 the tile-colour swatch; the grid's BackColor carries
// the object background colour (entry 9 of gBackColor, setting "ObjBackColor9").
//
// Colours are Windows BGR numbers; a system colour has the high bit set.

#include <QtGlobal>

class FlexGrid;

inline constexpr int kColorMinState = -1;
inline constexpr int kColorMaxState = 20;
// The system's window background colour.
inline constexpr qint64 kSysWindowBackColor = 0x80000005LL;

// The pair of a state; 0 for an index outside -1..20.
qint64 gForeColor(int state);
qint64 gBackColor(int state);
// Sets one entry; false (nothing changed) outside -1..20.
bool SetStateColor(int state, qint64 foreColor, qint64 backColor);
// Every entry back to 0 (tests; each load starts here).
void ResetStateColors();

// The default pair of a state as the reset of the options page gives it.
qint64 DefaultForeColor(int state);
qint64 DefaultBackColor(int state);

// Loads the pairs of the open account set; entries that its table lacks are 0, entry 9 of
// gBackColor is the setting "ObjBackColor9" (default the window background colour).
// A row whose ID lies outside -1..20 is logged and skipped. Nothing when ColorObjID is 0.
void InitGridColorDispFromDB();
// Fills the settings grid from the colour table, painted from the arrays.
void InitSetting(FlexGrid &grid);
// Asks for a colour for one swatch cell (title "字体颜色" on the "ForeColor" column, else
// "背景颜色") and paints the row with it; false (nothing changed) when cancelled.
bool PickGridColor(FlexGrid &grid, int row, int col, qint64 &color);
// Writes every row's pair to the colour table in one transaction and into the arrays, and
// the grid's background to "ObjBackColor9". False when the table could not be written
// (nothing of it written; the arrays still take the grid's colours).
bool SaveColorSetting(FlexGrid &grid);
// Gives each state 0..10 its own default pair (section "Color" of "SysInfo.ini" may set
// "ForeColor<n>" / "BackColor<n>"), paints the grid's rows with them and its background
// with the window background colour. Nothing is written to the table.
void LoadStateColor(FlexGrid &grid);

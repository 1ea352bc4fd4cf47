#pragma once
// Column layouts of the grids of this folder's windows, given as tables.

#include <QString>
#include <initializer_list>

class FlexGrid;

struct GridColSpec
{
    const char *key;      // column key (empty for none)
    const char *caption;  // header text, UTF-8
    int width;            // twips
    bool hidden = false;
};

// One fixed row and fixedCols fixed columns; the grid emptied to its header.
void LayoutGrid(FlexGrid &grid, int fixedCols, std::initializer_list<GridColSpec> cols);

// The grid export of the data-exchange subsystem (ProcExport), registered by the shell at
// start-up; without one the export commands do nothing.
#include <functional>
class QWidget;
using GridExporter = std::function<void(QWidget *window, FlexGrid &grid, const QString &title)>;
void SetGridExporter(GridExporter exporter);
void ExportGrid(QWidget *window, FlexGrid &grid, const QString &title);

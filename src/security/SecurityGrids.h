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
// The row import of the data-exchange subsystem: its import window over grid (grid type
// gridType gives the columns to match), which hands the chosen rows to importRows (the
// matched columns keyed by their target). Registered by the shell at start-up; without one
// the user is told that importing is not available and false comes back.
using GridImporter = std::function<bool(QWidget *window, FlexGrid &grid, int gridType,
                                        std::function<void(FlexGrid &rows)> importRows)>;
void SetGridImporter(GridImporter importer);
bool ImportGrid(QWidget *window, FlexGrid &grid, int gridType, std::function<void(FlexGrid &rows)> importRows);
// The table import of the same window: rows written into table (group table tableGroup,
// target fields the columns of grid type gridType, new rows under group groupId), after
// which imported() refreshes the opener. Without a registered importer the user is told
// that importing is not available and false comes back.
struct TableImportRequest
{
    QWidget *window = nullptr;
    int groupId = 0;
    int gridType = 0;
    QString tableGroup;
    QString table;
    QString caption;
    std::function<void()> imported;
    // Member payments of a member's page: table the payments, tableGroup the members; each
    // row goes to the member its member-code column names, without such a column to the
    // selected member parentId.
    bool memberPayments = false;
    int parentId = 0;
};
using TableImporter = std::function<bool(const TableImportRequest &)>;
void SetTableImporter(TableImporter importer);
bool ImportTableRows(const TableImportRequest &request);

// The grid layer's shared grid functions that this folder's windows use, registered by the
// grid layer at start-up (RegisterGridLayerServices); an empty slot does nothing.
class DbAdo;
struct GridLayerServices
{
    // Lays the grid out as a grid type (columns, header rows, row height, word wrap).
    std::function<void(FlexGrid &grid, int gridType)> InitGridByType;
    // Fills the grid from a query, emptying it first; every row an outline node of level 0.
    std::function<void(FlexGrid &grid, DbAdo &db, const QString &sql)> LoadGridBySQL;
    // Deletes the selected rows' records by their ID after a question listing them; the
    // number deleted, -1 when declined or failed.
    std::function<int(FlexGrid &grid, DbAdo &db, const QString &table)> GridDelFromDB;
    // Opens the column-settings dialog of the grid without blocking, owned by owner.
    std::function<void(QWidget *owner, FlexGrid &grid, int gridType)> ShowGridSet;
};
GridLayerServices &gGridLayer();

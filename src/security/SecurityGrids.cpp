/*
 * Sets up grids from column tables and passes export and import requests on to hooks installed at
 * run time. Each hook is one process-wide std::function: installing another replaces it, and while
 * it is empty an export does nothing and an import shows a notice and returns false. The grid
 * layer's services are handed out by reference, and a caller must test a slot first, because
 * calling an empty std::function throws.
 */
#include "SecurityGrids.h"

#include "FlexGrid.h"
#include "WindowOpeners.h"

#include <QWidget>

void LayoutGrid(FlexGrid &grid, int fixedCols, std::initializer_list<GridColSpec> cols)
{
    grid.SetFixedRows(1);
    grid.SetFixedCols(fixedCols);
    grid.SetCols(static_cast<int>(cols.size()));
    grid.SetRows(1);
    int c = 0;
    for (const GridColSpec &spec : cols) {
        grid.SetColKey(c, QString::fromLatin1(spec.key));
        grid.SetTextMatrix(0, c, QString::fromUtf8(spec.caption));
        grid.SetColWidth(c, spec.width);
        grid.SetColHidden(c, spec.hidden);
        ++c;
    }
}

namespace
{
GridExporter g_exporter;
GridImporter g_importer;
}

void SetGridExporter(GridExporter exporter)
{
    g_exporter = std::move(exporter);
}

void ExportGrid(QWidget *window, FlexGrid &grid, const QString &title)
{
    if (g_exporter)
        g_exporter(window, grid, title);
}

void SetGridImporter(GridImporter importer) { g_importer = std::move(importer); }

bool ImportGrid(QWidget *window, FlexGrid &grid, int gridType, std::function<void(FlexGrid &rows)> importRows)
{
    if (!g_importer) {
        ReportNotAvailable(0, QStringLiteral("导入"), window ? window->objectName() : QString());
        return false;
    }
    return g_importer(window, grid, gridType, std::move(importRows));
}

namespace
{
TableImporter g_tableImporter;
}

void SetTableImporter(TableImporter importer) { g_tableImporter = std::move(importer); }

bool ImportTableRows(const TableImportRequest &request)
{
    if (!g_tableImporter) {
        ReportNotAvailable(0, QStringLiteral("导入"), request.window ? request.window->objectName() : QString());
        return false;
    }
    return g_tableImporter(request);
}

GridLayerServices &gGridLayer()
{
    // Built on the first call, so code that registers services during static initialisation
    // already finds it constructed.
    static GridLayerServices services;
    return services;
}

#include "SecurityGrids.h"

#include "FlexGrid.h"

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

GridLayerServices &gGridLayer()
{
    static GridLayerServices services;
    return services;
}

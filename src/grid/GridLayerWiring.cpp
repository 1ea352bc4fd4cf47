/*
 * Fills the function slots of the shared GridLayerServices object with small lambdas that fix the
 * remaining arguments of the grid functions, so that a caller passes only the grid and a type,
 * database, query or table name.
 */
#include "GridLayerWiring.h"

#include "SecurityGrids.h"
#include "dlgGridSet.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"

void RegisterGridLayerServices()
{
    GridLayerServices &s = gGridLayer();
    s.InitGridByType = [](FlexGrid &grid, int gridType) { InitGridByType(grid, gridType, true, 0); };
    s.LoadGridBySQL = [](FlexGrid &grid, DbAdo &db, const QString &sql) { LoadGridBySQL(grid, db, sql, true, 0, true); };
    s.GridDelFromDB = [](FlexGrid &grid, DbAdo &db, const QString &table) {
        return GridDelFromDB(grid, db, table, false, false);
    };
    s.ShowGridSet = [](QWidget *owner, FlexGrid &grid, int gridType) {
        dlgGridSet::ShowFor(owner, &grid, gridType, 0, nullptr);
    };
}

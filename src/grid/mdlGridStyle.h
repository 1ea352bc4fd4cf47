#pragma once
// Grid-style files (".grd"): copies of the template "style.grd" of the "Data" folder, local
// database files holding GridList/GridDisp (grid types), OrderList/OrderField (bill types)
// and DBTblList/DBTblField (document tables). A window exports or imports its own
// definitions; the report window exports or imports all grid types.
//
// An import reads each definition from the file before it replaces anything, and the whole
// import runs in one transaction on the configuration database: either every definition
// asked for arrives, or nothing changes and the user is told. An export runs in one
// transaction on the file. A failure is logged ("mdlGridEx") and reported, never shown as
// done.

#include <QString>

class FlexGrid;

// mode 1 imports, -1 exports the definitions of one window: grid type lGridType (its grid
// is laid out again after an import, its column widths stored before an export), bill type
// lOrderType and document table lTblID (0 leaves a definition out). The file is chosen in
// the file dialog.
void GridDispImpExp(int mode, FlexGrid *grid, int lGridType, int lOrderType, int lTblID);
// The same on a given file; true when it was done (the success message shown).
bool GridDispImportFile(const QString &strFile, FlexGrid *grid, int lGridType, int lOrderType, int lTblID);
bool GridDispExportFile(const QString &strFile, FlexGrid *grid, int lGridType, int lOrderType, int lTblID);

// mode 1 imports every grid type of a chosen file; -1 exports the GridList rows selected by
// strFilter (a condition; one starting with "and" is appended to "Where 1=1 ") into a
// chosen file.
void GridDispExpAll(int mode, const QString &strFilter);
bool GridDispImportAllFile(const QString &strFile);
bool GridDispExportAllFile(const QString &strFile, const QString &strFilter);

// "<data base folder>/Data/style.grd".
QString GridStyleTemplatePath();

#pragma once
// The export commands of the windows with a grid: each asks where to write, writes the file
// and offers to open it (or its folder). Failures are shown with their reason; nothing is
// reported as exported that was not written.

#include <QString>

class FlexGrid;
class QWidget;

// The export dialog, then the whole grid as a workbook (optionally with uniform row
// heights), as CSV, or (document windows only) as an exchange file.
void ProcExport(QWidget *frm, FlexGrid &grid, const QString &strCaption);
// The whole grid as a workbook at a path chosen in the save dialog, rows formatted.
void ProcExportExcel(QWidget *frm, FlexGrid &grid, const QString &strCaption);
// One chosen column, a given number of values per row, as a workbook or CSV.
void ProcExportFields(QWidget *frm, FlexGrid &grid, const QString &strCaption);

// Registers ProcExport as the grid exporter of every window with an "导出" command.
void RegisterExportCommands();

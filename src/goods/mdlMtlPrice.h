#pragma once
// Price files: the prices of a bill's lines carried to the lines of another bill. A price
// file is a copy of the goods-library template "zqMtl.mtl" whose table Pub_CJPrice holds
// one row per exported line (the line's record mapping).
//
// An export never writes into a file it did not make: the template is copied to a
// temporary file beside the target, filled, closed, and only then put in the target's
// place, so a chosen file is either replaced whole by a price file or left as it was.

#include <QString>

class FlexGrid;

// Writes every line of the grid into a new price file at strPath. False with *error set
// (and the target untouched) when the template is missing or a step failed.
bool ExportMtlPrice(FlexGrid &grid, const QString &strPath, QString *error = nullptr);
// Gives each line of the grid whose Code followed by Unit is in the price file at strPath
// that entry's cost price, sale price, deal price and tax-inclusive price (the first row
// of a code and unit wins), and rewrites every row's computed columns. False with *error
// set when the file could not be read or a row holds no line (rows done before it keep
// their prices).
bool ImportMtlPrice(FlexGrid &grid, const QString &strPath, QString *error = nullptr);

// The bill window's commands: mode 1 imports, any other exports; asks for the file and
// reports the outcome ("已经成功导入！", "已经成功导出！", or why it failed). A cancelled
// file dialog does nothing. True when the file was read into the grid (or written).
bool ImportExportMtlPrice(FlexGrid &grid, int lMode);

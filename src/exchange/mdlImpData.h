#pragma once
// The rows of an import: a CSV file (quoted fields kept whole), a text file (one row a line,
// cells split by tabs, else commas, else semicolons) or any sheet of a workbook (.xls, .xlsx;
// every row and column it uses), laid into a grid whose first data row holds the column
// matching (a drop-down of the target columns in each cell). Import checks the matching and
// marks the rows to import.

#include <QList>
#include <QString>
#include <QStringList>

#include "mdlComboDict.h"

class FlexGrid;

// Whether a file is read as a workbook (by its name: .xls, .xlsx).
bool IsWorkbookSource(const QString &path);

// Every sheet of a workbook: its name and its rows, row i of the list being the sheet's row
// i + 1 up to the last row the sheet uses, each as wide as the cells it uses. A row left empty
// in the middle is an empty list; nothing after it is lost. False with *error naming the file
// when it cannot be read or holds more cells than an import reads at once.
struct ImportBook
{
    QStringList names;
    QList<QList<QStringList>> sheets;
};
bool ReadImportBook(const QString &path, ImportBook &book, QString *error);

// The cells of a file's rows (a workbook's first sheet, its empty rows left out); false with
// *error when it cannot be read.
bool ReadImportFile(const QString &path, QList<QStringList> &rows, QString *error);

// Lays the rows into grid: a fixed caption row ("第1列" ...), the matching row (empty cells
// whose drop-down lists targets) and one row per read row.
// A database table gives its field names as the captions (header).
// numbers gives each row's number in its source for column 0 (else 1, 2, 3 ...).
void FillImportGrid(FlexGrid &grid, const QList<QStringList> &rows, const QStringList &targets,
                    const QStringList &header = {}, const QList<int> &numbers = {});

// A source's rows laid out as above with the row the user chose as the header: headRow is a
// row number of the source (1 the first), 0 for no header. The header row and the rows above
// it (a title over a table) are no records; empty rows are left out. Column 0 shows each
// row's number in the source, so a message naming a row names the one the user sees there.
void FillImportGridFrom(FlexGrid &grid, const QList<QStringList> &source, int headRow, const QStringList &targets);

// Readies the grid for its import: each matched column takes its target as key, and the rows
// to import are selected (the chosen data rows, else every row after the matching row).
// Returns the refusal ("无数据内容可导入！      ", "请至少选定一列匹配，在第一行中下拉选择，再导入！      ")
// or the empty text.
QString PrepareImport(FlexGrid &grid);

// Table mode. The data rows to import, in order: the chosen ones (in the order they were
// chosen), or every row after the matching row.
QList<int> ChooseImportRows(const FlexGrid &grid, bool selectedOnly);
// "无数据内容可导入！      " when nothing was read (or no data row with every row), "请选定数据内容，
// 再导入！      " when no data row is chosen; else the empty text.
QString CheckImportRows(const FlexGrid &grid, bool selectedOnly, const QList<int> &rows);
// The key of the target field a column header names: the field whose caption is the header
// (exact text, blanks around it ignored), else the field whose name it is (letter case
// ignored); empty when it names none.
QString ImportFieldKey(const CalcParmDict &fields, const QString &header);
// Matches each column whose header names a target field (ImportFieldKey) and whose matching
// row is still empty: the matching row and the header show the field's caption and the column
// takes its key, as a pick in the matching row does. Other columns stay as they are.
void MatchImportHeaders(FlexGrid &grid, const CalcParmDict &fields);
// Keys every column by the target field its header names (ImportFieldKey); the
// refusal "请至少选定一列匹配，在第一行中下拉选择，再导入！      " when no column is matched.
QString KeyImportColumns(FlexGrid &grid, const CalcParmDict &fields);

#pragma once
// The quick-entry boxes above the line grid and bar codes: a goods code with its quantity
// and price, a scanned goods bar code (a repeated scan adds one to its line), a weighing-
// scale label (its quantity and money kept), a batch number, and the import of a list of
// bar codes (one line per code, refused codes written to a problem file).

#include <QList>
#include <QString>

class FlexGrid;
class OrderLines;

// Enter in the goods code box: fills name, unit and price from the goods (the quantity box
// emptied). True when the code names goods (the focus moves on to the quantity box).
bool QuickCodeEnter(OrderLines &lines);
// Enter in the quantity box: true when the focus is to move on to the price box (Enter
// mode not 0, the price box emptied); otherwise the line goes in.
bool QuickAmountEnter(OrderLines &lines);
// Enter in the price box: the line goes in.
void QuickPriceEnter(OrderLines &lines);
// The typed line: goods code, quantity and price of the boxes. False when nothing went in.
bool InsertMtlByInput(OrderLines &lines);
// Enter in the bar-code box. False when the code went nowhere (the box keeps it).
bool InsertMtlByCode(OrderLines &lines);
// Batch numbers and position codes scanned into the bar-code box.
bool InsertMtlByPiHao(OrderLines &lines);

// One code of an import list: its row in the import grid and the code.
struct BarCodeImportRow
{
    int row = 0;
    QString code;
};
struct BarCodeImportResult
{
    bool refused = false;  // the goods were not chosen: nothing imported
    bool failed = false;   // the stock history could not be read: nothing imported
    int imported = 0;
    QString problems;      // one line per refused code
    QString problemFile;   // written even when empty
};
// Imports the codes as bill lines (see GridImpMtlByBarCode). The codes' stock history is read
// with one temporary table and one join. Shows nothing.
BarCodeImportResult ImportBarCodes(OrderLines &lines, const QList<BarCodeImportRow> &rows);
// The import window's answer: its selected rows' BarCode column as bill lines; the problem
// file is opened when codes were refused and the count is shown.
void GridImpMtlByBarCode(OrderLines &lines, FlexGrid &grdSrc);

#pragma once
// Anti-counterfeit code lines: the detail grid under the line grid lists one row per scanned
// carton or package code (BillCode, CLCode, AntiCode, BarCode, Amount) with the pieces it
// stands for; the goods line of that code counts them. Codes are read in one of two modes
// (the installation's "AnitCodeMode"), each with its rule for in-bills and other bills.

#include "mdlOrderLines.h"

#include <QList>
#include <QString>

class FlexGrid;
class OrderLines;

// Pieces one code stands for; 0 when the mode does not take a code of that length.
int AntiCodePieces(int mode, bool inBill, const QString &code);
// The first goods line of the code gets the sum of its code lines; the totals follow.
void UpdateMtlAmountByCode(OrderLines &lines, const QString &code);
// An edit of the detail grid's Amount column flows into the goods line.
void DetailValidateEdit(OrderLines &lines, int row, int col, bool &cancel);
// A scanned text in the anti-counterfeit mode (0 or 1). True when a code line was added.
bool InsertMtlByAntiCode(OrderLines &lines, const QString &s, int mode);
// The bill's code lines into the detail grid (its rows replaced), and back out of it: every
// row with a code, in grid order.
void ShowCodeLines(FlexGrid &detail, const QString &billCode, const QList<AntiCodeRow> &rows);
QList<AntiCodeRow> TakeCodeLines(const FlexGrid &detail);

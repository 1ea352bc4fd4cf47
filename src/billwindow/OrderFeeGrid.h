#pragma once
// The line grid of the bill types whose lines are not goods: receipt and payment lines
// (clsFee, one per row, its row data) and voucher lines (column -> value). The grid is laid
// out from the bill type's grid type by the grid layer; these functions put the window's
// lines into it by column key and take the typed rows back before a save.

#include "clsFee.h"

#include <QList>
#include <QVariantMap>

class FlexGrid;

// Shows the fee lines, one row each with its row data, and one empty row to type into when
// the bill may be edited.
void ShowFeeLines(FlexGrid &grid, const QList<clsFee> &fees, bool editable);
// The rows that carry a fee line (a related bill, a fee name, an amount or a remark), each
// read back from its cells over its row data.
QList<clsFee> TakeFeeLines(const FlexGrid &grid);

// Voucher lines by column key (letter case ignored), as the voucher grid shows them.
void ShowCertLines(FlexGrid &grid, const QList<QVariantMap> &rows, bool editable);
// The rows with any text, as column key -> text.
QList<QVariantMap> TakeCertLines(const FlexGrid &grid);

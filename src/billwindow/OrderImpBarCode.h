#pragma once
// "导入卡号": a list of bar codes (cards, for example) loaded from a file into the import
// window of the data-exchange layer, a layer above, which registers that window here. The
// window hands its grid back: its chosen rows carry the codes in the column keyed
// "BarCode" and become bill lines (GridImpMtlByBarCode).

#include "FlexGrid.h"

#include <QPointer>
#include <QString>
#include <functional>

class OrderLines;
class QWidget;

struct ImportWindowRequest
{
    QWidget *owner = nullptr;
    QPointer<FlexGrid> grid;   // the grid the rows are for (its columns are the matching list)
    int gridType = 0;
    QString fieldName;         // the column the import needs ("BarCode")
    // The window's import: its own grid, the rows to import selected.
    std::function<void(FlexGrid &rows)> importRows;
};
// Opens the import window without blocking; false when it cannot.
using ImportWindowOpener = std::function<bool(const ImportWindowRequest &)>;
void SetImportWindowOpener(ImportWindowOpener opener);

// Opens the import window on the line grid; said so when there is none. Rows imported after
// the bill window closed are dropped.
void ProcImpBarCodeList(OrderLines &lines, QWidget *owner);

// The line toolbar's "导入": the import window on the line grid; its chosen rows become lines
// of the goods whose code the column keyed "CLCode" (else "Code") holds, with the quantity of
// the column keyed "Amount" and the remark of "Remark" when the file has them, the price from
// the goods. Codes that are not goods, and quantities that are not numbers, are left out
// and listed.
void ProcImpLineList(OrderLines &lines, QWidget *owner);
void GridImpMtlByCode(OrderLines &lines, FlexGrid &rows);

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
    // The import offers "根据编码自动填充信息": lines filled from the goods master by code
    // rather than copied column by column from the file.
    bool offersCodeAuto = false;
    // The window's import: its own grid, the rows to import selected, and whether lines are
    // filled from the goods master (the window's choice when it offers one, else false).
    std::function<void(FlexGrid &rows, bool codeAuto)> importRows;
};
// Opens the import window without blocking; false when it cannot.
using ImportWindowOpener = std::function<bool(const ImportWindowRequest &)>;
void SetImportWindowOpener(ImportWindowOpener opener);

// Opens the import window on the line grid; said so when there is none. Rows imported after
// the bill window closed are dropped.
void ProcImpBarCodeList(OrderLines &lines, QWidget *owner);

// The line toolbar's "导入": the import window on the line grid; its chosen rows become lines
// of the goods whose code the column keyed "CLCode" (else "Code") holds (GridImpMtlByCode).
void ProcImpLineList(OrderLines &lines, QWidget *owner);
// Each selected row of rows becomes a line of the goods its code names. With codeAuto the
// line is the goods master's, taking only the file's "Amount", "Price" and "Remark";
// otherwise every column keyed like a line column is copied over the goods master's values
// (empty cells keep them; a line's record id is never taken from a file). A code that is no
// goods, and a number cell that is not a finite number in range, leave the row out,
// unselected with the cell marked red; one message counts the lines and names those left out.
void GridImpMtlByCode(OrderLines &lines, FlexGrid &rows, bool codeAuto);

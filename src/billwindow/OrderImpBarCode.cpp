#include "OrderImpBarCode.h"

#include "FlexGrid.h"
#include "OrderBarcode.h"
#include "OrderLines.h"
#include "WindowOpeners.h"

#include <QPointer>
#include <QWidget>

namespace
{
ImportWindowOpener &opener()
{
    static ImportWindowOpener o;
    return o;
}
}  // namespace

void SetImportWindowOpener(ImportWindowOpener o) { opener() = std::move(o); }

void ProcImpBarCodeList(OrderLines &lines, QWidget *owner)
{
    const ImportWindowOpener &open = opener();
    if (!open) {
        ReportNotAvailable(lines.Window().mlngMsgID, QStringLiteral("导入卡号"), QStringLiteral("dlgOrder"));
        return;
    }
    ImportWindowRequest r;
    r.owner = owner;
    r.grid = &lines.Grid();
    r.gridType = lines.Window().mlGridType;
    r.fieldName = QStringLiteral("BarCode");
    // The line entry lives as long as its window.
    const QPointer<QWidget> alive(owner);
    OrderLines *target = &lines;
    r.importRows = [alive, target, hasOwner = owner != nullptr](FlexGrid &rows) {
        if (hasOwner && !alive)
            return;
        GridImpMtlByBarCode(*target, rows);
    };
    open(r);
}

#include "OrderGridEvents.h"

#include "FlexGrid.h"
#include "OrderLines.h"
#include "RunValues.h"
#include "mdlGridNav.h"
#include "mdlGridRow.h"

namespace
{
constexpr int kKeyEnter = 13, kKeyDown = 40, kKeyInsert = 45;

void addLine(OrderLines &lines)
{
    if (lines.IsGoodsBill())
        lines.ProcAddDelMtl(2);
    else
        lines.ProcAddDelFee(2);
}
}  // namespace

void LineGridKeyDown(OrderLines &lines, int keyCode, int shift)
{
    FlexGrid &g = lines.Grid();
    GridKeyStartEdit(&g, keyCode, shift);
    if (keyCode == kKeyInsert)
        addLine(lines);
    else if (keyCode == kKeyDown && g.Row() + 1 == g.Rows() && gRun().KeyDownAppend == 1)
        addLine(lines);
}

void LineGridKeyUp(OrderLines &lines, int keyCode)
{
    if (keyCode == kKeyEnter)
        GridKeyEnter(lines.Grid(), lines.KeyEnter);
}

ConsumptionButtons ConsumptionButtonsFor(OrderLines &lines, int row)
{
    ConsumptionButtons b;
    const clsMtlPtr m = lines.LineAt(row);
    if (!m)
        return b;
    const bool stored = lines.IsStoredLine(*m);
    b.returnLine = stored && m->Amount() > 0 && m->TDFlag == 0;
    b.deleteLine = !stored;
    return b;
}

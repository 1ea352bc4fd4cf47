/*
 * Turns the window's command id and grid type into a menu kind, builds the items of that kind, and
 * runs the item chosen. Only the item ids link the menus to the commands, so an id added to a menu
 * needs a case in ExecLineCommand or a caller that acts on its false. The add, delete, return and
 * gift commands pass to OrderLines methods, while the stock and timing commands do their own
 * checks here and then bring the totals up to date. The stocktake fill is one value shared by all
 * windows and must be set before command 33 can run.
 */
#include "OrderLineMenu.h"

#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderBatch.h"
#include "OrderHotelMode.h"
#include "OrderLines.h"
#include "mdlMtlGrid.h"
#include "OrderTotals.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlMtlBOM.h"
#include "mdlMtlStock.h"
#include "mdlOrderTables.h"

namespace
{
// The local static is built on first use, so a fill can be registered during start-up whatever
// order the source files are initialised in.
StocktakeFill &stocktakeFill()
{
    static StocktakeFill fill;
    return fill;
}
}  // namespace

void SetStocktakeFill(StocktakeFill fill) { stocktakeFill() = std::move(fill); }

int LineMenuKind(OrderLines &lines)
{
    const OrderWindow &w = lines.Window();
    // The command id is tested before the grid type and wins over it: 1162 with grid type 8 gives
    // kind 7, not 1.
    const int msg = w.mlngMsgID;
    // The rows of these commands are places or the bills being settled: no lines to edit.
    if (msg == 1162 || msg == 1163 || msg == 1166 || msg == 1167 || msg == 1168)
        return 7;
    switch (w.mlGridType) {
    case 7:
    case 8:
        return 1;
    case 10:
    case 11:
        return 2;
    case 28:
        return 9;
    case 2104:  // the consumption lines of this installation's front-desk bills
    case 2105:
    case 2205:
        return 6;
    case 2107:
    case 2207:
        return 5;
    case 2113:
        return 7;
    default:
        return 0;
    }
}

// A kind without a case gives an empty list. Ids such as 13, 1061, 1202, 1261 and 1262 are offered
// here but come back from ExecLineCommand as false.
QList<LineMenuItem> LineMenuItems(OrderLines &lines, int kind)
{
    const OrderWindow &w = lines.Window();
    const bool goods = w.mlngPropType == 1;
    QList<LineMenuItem> items;
    auto add = [&items](const char *caption, int id, bool group = false) {
        items.append({QString::fromUtf8(caption), id, group});
    };
    switch (kind) {
    case 0:
    case 9:
        add("增加", 1060);
        add("删除", 1062);
        add("批量修改", 1061);
        add("查找", 1262, true);
        add("显示隐藏列", 1261);
        if (kind == 0 && goods) {
            add("展开物料清单(BOM)", 14);
            add("上移", 31, true);
            add("下移", 32);
            if (w.mlngOrderType == 31)
                add("自动生成唯一码", 15);
        } else if (kind == 9 && goods) {
            if (IsStockTakeOrderType(w.mlngOrderType)) {
                add("自动盘点", 33, true);
                add("计算当前库存", 34);
            }
            add("上移", 31, true);
            add("下移", 32);
        }
        break;
    case 1:
    case 2:
        add("增加", kCmdAddFee);
        add("删除", 12);
        add("查找", 13, true);
        add("显示隐藏列", 1261);
        break;
    case 5:
        add("打折", 20);
        break;
    case 6: {
        // LineAt gives null outside the data rows, so it can be read before the fixed-row test. A
        // data row can also lack a line object, hence the null test on m below.
        const clsMtlPtr m = lines.LineAt(lines.Grid().Row());
        if (lines.Grid().Row() < lines.Grid().FixedRows())
            return {};
        add("停止计时", 1057);
        add("增加消费", 1060);
        add("消费退单", 11);
        add("消费赠单", 4);
        add("删除消费", 1062);
        add("上移", 31, true);
        add("下移", 32);
        if (m && m->MtlType == clsMtl::mtRoom)
            add("修改数量", 1202);
        add("显示隐藏列", 1261);
        break;
    }
    case 7:
        add("显示隐藏列", 1261);
        break;
    default:
        break;
    }
    return items;
}

QList<LineMenuItem> DetailMenuItems(int detailGridType)
{
    if (detailGridType == 90)
        return {{QStringLiteral("删除"), 1126, false}, {QStringLiteral("显示隐藏列"), 1127, false}};
    return {{QStringLiteral("修改"), 1125, false}, {QStringLiteral("显示隐藏列"), 1127, false}};
}

// True means the id was dealt with, not that anything changed: a refused or cancelled command also
// returns true.
bool ExecLineCommand(OrderLines &lines, int id)
{
    FlexGrid &g = lines.Grid();
    switch (id) {
    case 4:
        lines.ProcGiftMtl();
        return true;
    case 11:
        lines.ProcReturnMtl();
        return true;
    case 12:
        lines.ProcAddDelFee(4);
        return true;
    case kCmdAddFee:
        lines.ProcAddDelFee(2);
        return true;
    case 14:
        ProcBacthEdit(g, lines.Db());
        lines.LinesChanged();
        return true;
    case 15:
        ProcAutoPiHao(lines);
        return true;
    case 20:
        ProcBacthEdit(lines, QStringLiteral("Agio"));
        return true;
    case 31:
    case 32:
        GridGotoPosEx(g, id == 31 ? QStringLiteral("pre") : QStringLiteral("next"));
        return true;
    case 33: {
        // Header.has may itself be unset, so it is tested before it is called. A header without
        // the InCK field ends the command silently; an empty one gets a message.
        if (!lines.Header.has || !lines.Header.has(QStringLiteral("InCK")))
            return true;
        const QString ck = lines.Header.text(QStringLiteral("InCK"));
        if (ck.isEmpty()) {
            MsgBox(QStringLiteral("请选择要盘点的仓库！"), MsgService::OKOnly, MsgService::Exclamation);
            return true;
        }
        const StocktakeFill &fill = stocktakeFill();
        if (!fill)
            return false;
        if (g.ColIndex(QStringLiteral("QMAmount")) < 0 || g.ColIndex(QStringLiteral("AmountExec")) < 0) {
            MsgBox(QStringLiteral("当前单据的明细没有账面数量和盘点数量列，不能自动盘点！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return true;
        }
        // The fill replaces every line: what was counted or typed so far would be lost.
        bool hasLines = false;
        // Stops at the first row holding a line object. With one fixed row, four rows and a line
        // in row 2, rows 1 and 2 are read and row 3 is not. Rows without a line object lose
        // nothing, so they raise no question.
        for (int r = g.FixedRows(); r < g.Rows() && !hasLines; ++r)
            hasLines = lines.LineAt(r) != nullptr;
        if (hasLines
            && MsgBox(QStringLiteral("自动盘点将用仓库的账面库存替换当前所有明细，是否继续？"), MsgService::YesNo,
                      MsgService::Question)
                   != MsgService::Yes)
            return true;
        QString error;
        if (!fill(g, ck, lines.CountedAt(), &error))
            MsgBox(QStringLiteral("自动盘点失败，请稍后再试！"), MsgService::OKOnly, MsgService::Exclamation);
        lines.LinesChanged();
        return true;
    }
    case 34: {
        const QString ck = lines.Header.has && lines.Header.has(QStringLiteral("InCK"))
                               ? lines.Header.text(QStringLiteral("InCK"))
                               : QString();
        if (!lines.Header.has || !lines.Header.has(QStringLiteral("InCK")))
            return true;
        if (ck.isEmpty()) {
            MsgBox(QStringLiteral("请选择要盘点的仓库！"), MsgService::OKOnly, MsgService::Exclamation);
            return true;
        }
        // Works on the rows already there, with the same call WarehouseChanged makes, so unlike 33
        // it asks for no confirmation.
        if (!UpdateCKKCAll(g, ck, lines.Db(), lines.CountedAt()))
            MsgBox(QStringLiteral("计算当前库存失败，请稍后再试！"), MsgService::OKOnly, MsgService::Exclamation);
        lines.LinesChanged();
        return true;
    }
    case 1057: {  // 停止计时: the current stored timed line
        OrderWindow &w = lines.Window();
        const int row = g.Row();
        const clsMtlPtr m = lines.LineAt(row);
        if (!w.HotelMode || !m)
            return true;
        // Kept and put back after the recalculation, so edits waiting to be saved stay marked and
        // an unchanged bill stays unchanged. LinesChanged would not do here, as it always sets the
        // flag.
        const bool changed = w.mbChanged;
        if (w.HotelMode->StopTiming(*m)) {
            // Stored already: the row and the totals show it, nothing is left to save.
            UpdateMtlToGrid(g, m, row, true);
            CalcOrderMtlPrice(lines);
            lines.RefreshSumRow();
            w.mbChanged = changed;
        }
        return true;
    }
    case 1060:
        // 2 adds and 4 deletes. ProcAddDelMtl checks the permission, renumbers the rows and
        // refreshes the sum row itself.
        lines.ProcAddDelMtl(2);
        return true;
    case 1062:
        lines.ProcAddDelMtl(4);
        return true;
    default:
        return false;
    }
}

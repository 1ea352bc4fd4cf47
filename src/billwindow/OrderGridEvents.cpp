/*
 * Turns keys, mouse presses and date edits on the line grid into changes of the bill's lines.
 * After goods are picked or a price is edited, LinesChanged and RefreshSumRow bring the bill's
 * totals along. Dialogs are reached through callbacks, so no window is built here. The date
 * functions share a DatePickState: DatePickStart records the cell and its text, and DatePickChange
 * and DatePickEscape rely on that record.
 */
#include "OrderGridEvents.h"

#include "Clock.h"
#include "FlexGrid.h"
#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "RunValues.h"
#include "WindowOpeners.h"
#include "mdlGridNav.h"
#include "mdlGridRow.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderTables.h"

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
    // A grid that only shows rows (places chosen, bills being settled) takes no new line.
    if (g.Editable() == FlexGrid::edNone || lines.Window().mlngPropType == 3)
        return;
    // Insert works on whichever row is current; Down only on the last, for example row 5 of 6,
    // counted from 0.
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
    // The two commands exclude each other, since they need opposite values of stored. A stored
    // line of quantity -2, or one with TDFlag set, gets neither.
    b.returnLine = stored && m->Amount() > 0 && m->TDFlag == 0;
    b.deleteLine = !stored;
    return b;
}

namespace
{
// True when the press lay on the button zone at the right end of the cell.
bool onButton(const FlexGrid &grid, int col, double x)
{
    // For a column at 1000 and 1500 wide the right edge is 2500: x = 2260 leaves 240 and hits, x =
    // 2259 leaves 241 and misses.
    return grid.ColPos(col) + grid.ColWidth(col) - x <= kCellButtonTwips;
}

DictionaryPicker &dictionaryPicker()
{
    // Built on first use, so a picker may be registered during start-up whatever the order in
    // which files are initialised.
    static DictionaryPicker picker;
    return picker;
}
}  // namespace

bool LineGridMouseDown(OrderLines &lines, int button, double x, const CellButtonServices &services)
{
    FlexGrid &grid = lines.Grid();
    const int r = grid.MouseRow(), c = grid.MouseCol();
    if (button != 1 || r < grid.FixedRows() || r >= grid.Rows() || c < 0 || lines.Window().mlngPropType != 1)
        return false;
    OrderWindow &w = lines.Window();
    const QString key = grid.ColKey(c);
    if (key == QLatin1String("CLCode")) {
        // The order is asked for before the line and the button are looked at, so any press in
        // this column can bring it about, even one that returns false below.
        if (!w.HasOrder())
            w.ProcOrder(2, true);
        const clsMtlPtr m = LineOfGridRow(grid, r);
        if (lines.IsStoredLine(*m) || !onButton(grid, c, x))
            return false;
        // Receipt and payment bills have no goods to pick.
        if (w.mlngOrderType >= 60 && w.mlngOrderType <= 2100)
            return false;
        grid.SetRow(r);
        QString result;
        if (!services.goodsPopup || !services.goodsPopup(result))
            return false;
        // An empty choice puts blank goods in the row, Find leaves the choice to the goods window,
        // and any other text is a goods code to load.
        if (result.isEmpty()) {
            UpdateMtlToGrid(grid, clsMtl::New(), r, true);
        } else if (result == QLatin1String("Find")) {
            if (services.findGoods)
                services.findGoods();
        } else {
            const clsMtlPtr picked = GetMtlFromDBByCode(result, lines.mlngBusinessType, QStringLiteral("Code"), lines.Db());
            if (!picked || picked->Code.isEmpty())
                return false;
            // The loaded goods replace whatever the row held, as a new line: ID 0, the bill's
            // discount, quantity 1.
            picked->ID = 0;
            picked->SetAgio(lines.BillAgio());
            picked->SetAmount(1);
            UpdateMtlToGrid(grid, picked, r, true);
        }
        grid.SetIsSelected(r, true);
        // Reads the row object again, because picked exists only in the branch for a code, while
        // these steps follow an empty choice and Find too.
        lines.CountStockLine(r, grid.RowObject<clsMtl>(r));
        lines.LinesChanged();
        lines.RefreshSumRow();
        return true;
    }
    if (key == QLatin1String("Price") || key == QLatin1String("CJPrice")) {
        const clsMtlPtr m = LineOfGridRow(grid, r);
        if (lines.IsStoredLine(*m) || !onButton(grid, c, x) || !services.priceDialog)
            return false;
        // The dialog works on a clone, so cancelling leaves the line in the row untouched; on
        // confirmation the clone becomes the row object and the cells are filled from it.
        const clsMtlPtr copy = m->Clone();
        if (services.priceDialog(*copy)) {
            grid.SetRowObject(r, copy);
            UpdateTailGridByRow(grid, r);
            lines.LinesChanged();
        } else {
            // A cancelled dialog changes no line; the totals are recomputed all the same.
            const bool changed = w.mbChanged;
            lines.LinesChanged();
            w.mbChanged = changed;
        }
        lines.RefreshSumRow();
        return true;
    }
    return false;
}

void SetDictionaryPicker(DictionaryPicker picker) { dictionaryPicker() = std::move(picker); }

const DictionaryPicker &GetDictionaryPicker() { return dictionaryPicker(); }

void LineCellButtonClick(OrderLines &lines, int row, int col, QWidget *owner)
{
    FlexGrid &grid = lines.Grid();
    OrderWindow &w = lines.Window();
    if (w.mstrTable.isEmpty() || row < grid.FixedRows() || row >= grid.Rows())
        return;
    const QString key = grid.ColKey(col).toLower();
    const bool subject = key == QLatin1String("subcode") || key == QLatin1String("subname");
    if (!subject && key != QLatin1String("certmemo"))
        return;
    const DictionaryPicker &pick = GetDictionaryPicker();
    if (!pick) {
        ReportNotAvailable(w.mlngMsgID, subject ? QStringLiteral("会计科目") : QStringLiteral("摘要"),
                           QStringLiteral("dlgOrder"));
        return;
    }
    const DictionaryPick request = subject ? DictionaryPick{QStringLiteral("161K"), QStringLiteral("CW_SubjectNew"), true}
                                           : DictionaryPick{QStringLiteral("163K"), QStringLiteral("Pub_TypeDetail"), false};
    QString text;
    if (!pick(owner, request, text))
        return;
    auto put = [&](const char *colKey, const QString &value) {
        const int c = grid.ColIndex(QLatin1String(colKey));
        if (c >= 0)
            grid.SetTextMatrix(row, c, value);
    };
    if (!subject) {
        put("CertMemo", text);
        return;
    }
    // A subject is "code|name"; a text without the bar names no subject.
    const int bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return;
    // Only the first bar splits: "1001|A|B" gives the code "1001" and the name "A|B".
    put("SubCode", text.left(bar));
    put("SubName", text.mid(bar + 1));
}

bool DatePickStart(OrderLines &lines, int row, int col, bool &cancel, DatePickState &state, QDate &value)
{
    FlexGrid &grid = lines.Grid();
    if (col < 0 || col >= grid.Cols() || grid.ColDataType(col) != FlexGrid::dtDate)
        return false;
    cancel = true;
    const QString text = grid.TextMatrix(row, col);
    // A time after the date is cut off: "2024-03-05 08:30" opens on 2024-03-05.
    const QDate date = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    value = date.isValid() ? date : Clock::Now().date().addDays(-1);
    state.row = row;
    state.col = col;
    // The text is kept whole, a time of day included, so that Esc restores exactly what stood
    // there.
    state.tag = text;
    state.shown = true;
    return true;
}

void DatePickChange(OrderLines &lines, const DatePickState &state, const QDate &value)
{
    FlexGrid &grid = lines.Grid();
    // Rows may have gone since the picker opened, so the recorded cell is checked again.
    if (state.row < grid.FixedRows() || state.row >= grid.Rows() || state.col < 0 || state.col >= grid.Cols())
        return;
    grid.SetTextMatrix(state.row, state.col, value.toString(QStringLiteral("yyyy-MM-dd")));
    if (lines.Window().mlngPropType == 1) {
        // Without this the row object would keep the old date while the cell shows the new one.
        UpdateGridRowToMtl(grid, state.row, LineOfGridRow(grid, state.row));
        lines.Window().MarkChanged();
    }
}

void DatePickEscape(OrderLines &lines, DatePickState &state)
{
    FlexGrid &grid = lines.Grid();
    if (state.row >= grid.FixedRows() && state.row < grid.Rows() && state.col >= 0 && state.col < grid.Cols())
    {
        grid.SetTextMatrix(state.row, state.col, state.tag);
        // The line keeps what its row shows again.
        if (lines.Window().mlngPropType == 1)
            UpdateGridRowToMtl(grid, state.row, LineOfGridRow(grid, state.row));
    }
    state.shown = false;
}

LineTip LineTipFor(OrderLines &lines, int row, int col)
{
    FlexGrid &grid = lines.Grid();
    LineTip tip;
    if (col < 0 || col >= grid.Cols())
        return tip;
    const QString key = grid.ColKey(col);
    if (key == QLatin1String("CLName")) {
        // RowObject is asked only for data rows; the tip's starting kind, Hide, stands for a row
        // without goods or a name.
        const clsMtlPtr m = lines.IsDataRow(row) ? grid.RowObject<clsMtl>(row) : clsMtlPtr();
        if (!m || lines.IsFrontDesk() || m->name.isEmpty())
            return tip;
        tip.kind = LineTip::Stock;
        tip.text = GetCKAmountInfo(m, false, lines.Db());
    } else if (key == QLatin1String("Remark")) {
        tip.text = row >= 0 && row < grid.Rows() ? grid.TextMatrix(row, col) : QString();
        tip.kind = tip.text.isEmpty() ? LineTip::Keep : LineTip::Remark;
    }
    return tip;
}

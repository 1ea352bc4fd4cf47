/*
 * Decides whether a cell of the bill window's grid may be edited and carries the typed text into
 * the line behind the row. LineBeforeEdit answers before a cell opens, LineValidateEdit before its
 * text is accepted; both branch on the window's mlngPropType: 1 goods, 2 fees, 3 places, 4
 * vouchers. The text travels by reference, so a branch can replace it, and it returns to the
 * editor unless cancel was set. Number cells are checked ahead of the branches, which rely on that
 * when they parse. A changed goods line ends in common closing steps.
 */
#include "OrderLineEdit.h"

#include "FlexGrid.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "OperRights.h"
#include "OrderGridEvents.h"
#include "OrderLines.h"
#include "OrderPlaceRows.h"
#include "OrderTotals.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlFile.h"
#include "mdlGridTotal.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderLog.h"
#include "mdlOrderTables.h"
#include "mdlRecordText.h"
#include "mdlSysData.h"

#include <QSet>

namespace
{
const QString kValidate = QStringLiteral("grdPage_ValidateEdit");

bool ask(const QString &text) { return MsgBox(text, MsgService::YesNo, MsgService::Question) == MsgService::Yes; }

// The typed text as the number the line stores, and the text the cell then shows. The text
// has passed numberCellRefused first.
double numberOf(QString &typed)
{
    // A text that holds no number is stored as 0.
    const double v = ParseNumberInput(typed).value_or(0);
    typed = Vb::NumToText(v);
    return v;
}

// The cells of goods and fee lines that hold a quantity, a price, a rate or an amount.
bool isNumberCell(const QString &key)
{
    // Keys are matched with their exact case. A number column missing from this set would be
    // accepted unchecked, so a new one has to be added here as well as in the branch that stores
    // it.
    static const QSet<QString> keys{
        QStringLiteral("Amount"),   QStringLiteral("UBAmount"),  QStringLiteral("UAmount1"), QStringLiteral("UAmount2"),
        QStringLiteral("AmountExec"), QStringLiteral("OriginPrice"), QStringLiteral("CostPrice"),
        QStringLiteral("UPrice1"),  QStringLiteral("UPrice2"),   QStringLiteral("CJPrice"),  QStringLiteral("Price"),
        QStringLiteral("Agio"),     QStringLiteral("Cess"),      QStringLiteral("JF"),       QStringLiteral("SumP"),
        QStringLiteral("CusVal1"),  QStringLiteral("CusVal2"),   QStringLiteral("CusVal3"),
        QStringLiteral("BCSFMoney")};
    return keys.contains(key);
}

// A number cell takes a number inside the limits or nothing: the cashier is told which column
// refused it and the editor stays open with the text typed.
bool numberCellRefused(const FlexGrid &grid, int col, const QString &typed)
{
    if (!isNumberCell(grid.ColKey(col)))
        return false;
    // The message names the column by its heading in row 0, or by its key where there is no
    // heading.
    QString caption = grid.FixedRows() > 0 ? grid.TextMatrix(0, col).trimmed() : QString();
    if (caption.isEmpty())
        caption = grid.ColKey(col);
    QString message;
    if (TakeNumberInput(typed, caption, &message))
        return false;
    MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
    return true;
}

int comboId(const FlexGrid &grid, int col, const QString &typed) { return LineComboId(grid, col, typed); }
}  // namespace

// Turns a combo cell's text into the ID stored with that entry. If the list pairs a text with the
// value 3, typing that text gives 3. A text not in the list is read as a number itself, so "12"
// gives 12 and a plain word gives 0.
int LineComboId(const FlexGrid &grid, int col, const QString &typed)
{
    const FlexGrid::ComboListInfo info = FlexGrid::ParseComboList(grid.ColComboList(col));
    for (int i = 0; i < info.texts.size() && i < info.values.size(); ++i)
        if (info.texts[i] == typed)
            return int(Vb::CLng(Vb::Val(info.values[i])));
    return int(Vb::CLng(Vb::Val(typed)));
}

// Gives the line object behind a row. If there is none yet, it is built from the row's cells and
// attached to the row, so that later calls find the same object instead of building another.
clsMtlPtr LineOfGridRow(FlexGrid &grid, int row)
{
    clsMtlPtr m = grid.RowObject<clsMtl>(row);
    if (!m) {
        m = clsMtl::New();
        UpdateGridRowToMtl(grid, row, m);
        grid.SetRowObject(row, m);
    }
    return m;
}

namespace
{
clsMtlPtr lineOfRow(FlexGrid &grid, int row) { return LineOfGridRow(grid, row); }

// Logs a changed room price. It does nothing for lines that are not rooms, for an unchanged text,
// or when the window has no place. Callers run it before numberOf, so the log shows the new price
// as it was typed.
void roomPriceLog(OrderLines &lines, const clsMtl &m, const QString &cell, const QString &typed)
{
    if (m.IsRoom == 0 || typed == cell || !lines.Place.present)
        return;
    AddLogInfoEx(lines.Place.Code, lines.Place.OrderCaption,
                 QStringLiteral("修改房价:原房价(") + cell + QStringLiteral(") 新房价(") + typed + QStringLiteral(")"), 0,
                 lines.Db());
}

// The goods lines. Returns false when the closing steps are not to run.
bool validateGoods(OrderLines &lines, int row, int col, bool &cancel, QString &typed)
{
    OrderWindow &w = lines.Window();
    FlexGrid &grid = lines.Grid();
    clsMtlPtr m = lineOfRow(grid, row);
    const QString cell = grid.TextMatrix(row, col);
    // An unchanged text ends here, so the line is neither marked unsaved nor counted as a change
    // of the bill.
    if (typed == cell)
        return false;
    const QString key = grid.ColKey(col);
    // With these order types the cost price is kept equal to CJPrice whenever a price cell changes
    // it.
    const bool costFollows = w.mlngInOutType == 1 && w.mlngOrderType != 42;

    if (key == QLatin1String("CLCode")) {
        QString code = typed.trimmed();
        // The line's own code typed again, differing only in case or outer blanks, does not
        // replace the goods.
        if (m && code.compare(m->Code, Qt::CaseInsensitive) == 0)
            return false;
        // An unknown code is used as the starting text of the code list, and the entry picked
        // there takes its place.
        if (!IsMtlCodeExist(code, lines.Db())) {
            QString picked = code;
            if (lines.PopCodeList(picked) && !picked.isEmpty()) {
                code = picked;
                typed = picked;
                if (cell == code)
                    return false;
            } else {
                // Nothing picked: the line keeps the goods it names (a row without goods stays
                // empty), never a name and a quantity without its code.
                typed = m->Code;
                return false;
            }
        }
        // The row's goods are replaced: the new line replaces the old one with its quantity,
        // prices and texts.
        clsMtlPtr fresh = GetMtlFromDBByCode(code, lines.mlngBusinessType, QStringLiteral("Code"), lines.Db());
        // An empty code means the goods could not be loaded. The cell goes back to the old code
        // and the line stays as it was.
        if (fresh->Code.isEmpty()) {
            typed = m->Code;
            return false;
        }
        // The loaded goods become a line with no record ID and a quantity of 1. The bill's
        // discount applies only to goods whose AgioFlag is 1; others get 1.0.
        fresh->ID = 0;
        fresh->SetAmount(1);
        fresh->SetAgio(fresh->AgioFlag == 1 ? lines.BillAgio() : 1.0);
        typed = fresh->Code;
        UpdateMtlToGrid(grid, fresh, row, false);
        // From here on m has to be the new line, because the closing steps attach m to the row.
        // The old object would otherwise be put back.
        m = fresh;
        lines.CountStockLine(row, m);
    } else if (key == QLatin1String("CodeEx")) {
        m->CodeEx = typed.trimmed();
    } else if (key == QLatin1String("BarCode")) {
        m->BarCode = typed.trimmed();
    } else if (key == QLatin1String("Amount")) {
        const double v = ParseNumberInput(typed).value_or(0);
        // For these two order types a line that quotes another bill is compared with that bill's
        // open quantity. With 10 open, typing 12 asks first and 10 does not. Answering no cancels
        // before anything in the line has changed.
        if ((w.mlngOrderType == 41 || w.mlngOrderType == 48) && !m->RelBillCode.isEmpty() && v > m->UnAmountExec) {
            if (!ask(QStringLiteral("您输入的出库数量[") + Vb::NumToText(v) + QStringLiteral("]已超出该订单的未执行数量[") +
                     Vb::NumToText(m->UnAmountExec) + QStringLiteral("]您确认保存吗？"))) {
                cancel = true;
                return false;
            }
        }
        // On a stock check the difference typed makes the counted quantity: book + difference.
        const int qm = grid.ColIndex(QStringLiteral("QMAmount"));
        const int counted = grid.ColIndex(QStringLiteral("AmountExec"));
        const bool countedHere = lines.IsStockTake() && qm >= 0 && counted >= 0;
        // The book quantity is the counted one minus the difference. With 12 counted and a
        // difference of 2 the book is 10, so typing -11 would count -1 and is refused.
        if (countedHere && m->AmountExec - m->Amount() + ParseNumberInput(typed).value_or(0) < 0) {
            MsgBox(NegativeCountText(m->Code), MsgService::OKOnly, MsgService::Exclamation);
            cancel = true;
            return false;
        }
        // The book has to be taken before SetAmount overwrites the difference it is derived from.
        // With a book of 10, typing 5 makes the counted quantity 15.
        const double book = m->AmountExec - m->Amount();
        m->SetAmount(numberOf(typed));
        if (m->MtlType == 1)
            m->StopJS = 0;
        m->CalcFJAmount();
        if (countedHere) {
            m->AmountExec = book + m->Amount();
            m->BookCounted = false;
            grid.SetTextMatrix(row, counted, Vb::NumToText(m->AmountExec));
        }
    } else if (key == QLatin1String("UBAmount")) {
        m->SetUBAmount(numberOf(typed));
    } else if (key == QLatin1String("UAmount1")) {
        m->SetUAmount1(numberOf(typed));
    } else if (key == QLatin1String("UAmount2")) {
        m->SetUAmount2(numberOf(typed));
    } else if (key == QLatin1String("AmountExec")) {
        const int qm = grid.ColIndex(QStringLiteral("QMAmount"));
        if (qm >= 0) {
            if (lines.IsStockTake() && ParseNumberInput(typed).value_or(0) < 0) {
                MsgBox(NegativeCountText(m->Code), MsgService::OKOnly, MsgService::Exclamation);
                cancel = true;
                return false;
            }
            // What is typed is counted, at the book the line was taken at.
            const double book = m->AmountExec - m->Amount();
            // This is the reverse of the Amount cell: the count is typed and the difference
            // follows. With a book of 10, typing 7 gives a difference of -3. The book was read
            // first because both of its parts are overwritten here.
            m->AmountExec = numberOf(typed);
            m->BookCounted = false;
            m->SetAmount(m->AmountExec - book);
            // The difference is written into its own cell only when a counted warehouse is set;
            // the line object has it in either case.
            const int amountCol = grid.ColIndex(QStringLiteral("Amount"));
            if (amountCol >= 0 && !lines.CountedWarehouse().isEmpty())
                grid.SetTextMatrix(row, amountCol, Vb::NumToText(m->Amount()));
        }
    } else if (key == QLatin1String("OriginPrice")) {
        roomPriceLog(lines, *m, cell, typed);
        m->SetOriginPrice(numberOf(typed));
    } else if (key == QLatin1String("CostPrice")) {
        m->CostPrice = numberOf(typed);
        // The cost price becomes the original price as well for in/out types 0 and 1, except in
        // order type 42.
        if ((w.mlngInOutType == 1 || w.mlngInOutType == 0) && w.mlngOrderType != 42)
            m->SetOriginPrice(m->CostPrice);
    } else if (key == QLatin1String("UPrice1") || key == QLatin1String("UPrice2")) {
        const double v = numberOf(typed);
        if (key == QLatin1String("UPrice1"))
            m->SetUPrice1(v);
        else
            m->SetUPrice2(v);
        // CJPrice is read after the unit price has been set, so the cost takes the value the line
        // holds after that change.
        if (costFollows)
            m->CostPrice = m->CJPrice();
    } else if (key == QLatin1String("CJPrice")) {
        roomPriceLog(lines, *m, cell, typed);
        m->SetCJPrice(numberOf(typed));
        if (costFollows)
            m->CostPrice = m->CJPrice();
    } else if (key == QLatin1String("Price")) {
        roomPriceLog(lines, *m, cell, typed);
        m->UpdatePrice(numberOf(typed));
    } else if (key == QLatin1String("Agio")) {
        m->SetAgio(numberOf(typed));
    } else if (key == QLatin1String("Cess")) {
        m->Cess = numberOf(typed);
    } else if (key == QLatin1String("JF")) {
        m->JF = numberOf(typed);
    } else if (key == QLatin1String("SumP")) {
        const double v = ParseNumberInput(typed).value_or(0);
        // A total of 0, or one equal in value to the cell, changes nothing: "50" typed over
        // "50.00" ends here.
        if (v == 0 || v == Vb::Val(cell))
            return false;
        m->UpdateSumP(numberOf(typed));
    } else if (key == QLatin1String("Unit")) {
        // The ratio runs from the line's present unit to the typed one, so it has to be fetched
        // before Unit is replaced.
        const double factor = GetUnitRatio(m->Unit, typed);
        if (factor <= 0) {
            // Without a conversion rule the quantity and price would no longer match the
            // unit: the change is refused.
            MsgBox(QStringLiteral("不支持单位") + m->Unit + QStringLiteral(" 到 ") + typed +
                       QStringLiteral("换算！\r\r 您可以到系统设置中设置单位换算规则！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            cancel = true;
            return false;
        }
        typed = typed.trimmed();
        m->Unit = typed;
        // Quantity and original price move in opposite directions, so that their product is kept.
        // With a factor of 12, 2 at 30 become 24 at 2.5, which is 60 both times.
        m->SetAmount(m->Amount() * factor);
        m->SetOriginPrice(m->OriginPrice() / factor);
    } else if (key == QLatin1String("MoneyType")) {
        m->MoneyType = typed.trimmed();
    } else if (key == QLatin1String("Color")) {
        m->Color = typed;
        m->ColorID = comboId(grid, col, typed);
    } else if (key == QLatin1String("SizeEx")) {
        m->SizeEx = typed;
    } else if (key == QLatin1String("PinPai")) {
        m->PinPai = typed;
    } else if (key == QLatin1String("PiHao")) {
        m->PiHao = typed;
    } else if (key == QLatin1String("FCode")) {
        m->FCode = typed;
    } else if (key == QLatin1String("PosCode")) {
        m->PosCode = typed;
    } else if (key == QLatin1String("RelBillCode")) {
        m->RelBillCode = typed;
        // A line without a related order type stays without one; an existing type is reset to the
        // default for this order type.
        if (m->RelOrderType != 0)
            m->RelOrderType = GetDefRelOrderType(w.mlngOrderType);
    } else if (key == QLatin1String("CusVal1")) {
        m->CusVal1 = numberOf(typed);
    } else if (key == QLatin1String("CusVal2")) {
        m->CusVal2 = numberOf(typed);
    } else if (key == QLatin1String("CusVal3")) {
        m->CusVal3 = numberOf(typed);
    } else if (key == QLatin1String("CusText1")) {
        m->CusText1 = typed.trimmed();
    } else if (key == QLatin1String("CusText2")) {
        m->CusText2 = typed.trimmed();
        // The two texts are the ends of a range with both ends counted: from 101 to 105 the
        // quantity becomes 5.
        if (lines.AutoCalcCMtlAmount)
            m->SetAmount(Vb::Val(m->CusText2) - Vb::Val(m->CusText1) + 1);
    } else if (key == QLatin1String("CusText3")) {
        m->CusText3 = typed.trimmed();
    } else if (key == QLatin1String("CusText4")) {
        m->CusText4 = typed.trimmed();
    } else if (key == QLatin1String("CusText5")) {
        m->CusText5 = typed.trimmed();
    } else if (key == QLatin1String("Remark")) {
        m->Remark = typed.trimmed();
    } else if (key == QLatin1String("Memos")) {
        m->Memos = typed.trimmed();
    } else if (key == QLatin1String("JS")) {
        m->JS = Vb::Val(typed);
        m->BillCode = w.Order().Code;
    } else if (key == QLatin1String("RateType")) {
        m->RateType = comboId(grid, col, typed);
    } else {
        // A column not named above changes no figure of the line; it is just tied to the current
        // bill, and the closing steps store the cell's text.
        m->BillCode = w.Order().Code;
    }

    // Closing steps.
    grid.SetTextMatrix(row, col, typed);
    m->IsSaved = false;
    // Needed when the goods were replaced, since the row still carries the old object until now.
    grid.SetRowObject(row, m);
    if (w.mlngOperType == 3)
        m->EditFlag = 1;
    // This call is given nothing but the grid and the row, so the cell's text and the line object
    // have to be in place before it.
    UpdateTailGridByRow(grid, row);
    lines.LinesChanged();
    return true;
}

void validateFee(OrderLines &lines, int row, int col, bool &cancel, QString &typed)
{
    FlexGrid &grid = lines.Grid();
    // A row without a fee object gets one built from its cells, attached to the row for later
    // edits.
    FeeRowPtr f = lines.FeeAt(row);
    if (!f) {
        f = std::make_shared<FeeRow>();
        GetFeeFromGridByRow(grid, row, f->fee);
        grid.SetRowObject(row, f);
    }
    const QString key = grid.ColKey(col);
    if (key == QLatin1String("BCSFMoney")) {
        // Only a fee that quotes a bill has this ceiling. With 100 still open, 100 is accepted and
        // 120 is refused; the fee is left unchanged.
        if (!f->fee.RelBillCode.isEmpty() && ParseNumberInput(typed).value_or(0) > f->fee.WSFMoney) {
            MsgBox(QStringLiteral("本次收付金额不能大于未收付的金额"), MsgService::OKOnly, MsgService::Exclamation);
            cancel = true;
            return;
        }
        f->fee.BCSFMoney = numberOf(typed);
    } else if (key == QLatin1String("Remark")) {
        f->fee.Remark = typed;
    } else if (key == QLatin1String("Memos")) {
        f->fee.Memos = typed;
    } else if (key == QLatin1String("FeeType")) {
        f->fee.FeeType = typed;
    } else if (key == QLatin1String("FeeName")) {
        // An empty cell is left out here, because numberOf would put a number into it.
        f->fee.FeeName = typed;
    } else if (isNumberCell(key) && !typed.trimmed().isEmpty()) {
        numberOf(typed);  // shown as the number it is
    }
    grid.SetTextMatrix(row, col, typed);
    // The totals are worked out after the fee object and the cell have their new values.
    CalcOrderFeePrice(lines);
    lines.RefreshSumRow();
    lines.Window().mbChanged = true;
}

// Keeps a voucher row to one side. Entering a debit empties the credit cell and the other way
// round, while clearing one side leaves the other alone.
void validateVoucher(OrderLines &lines, int row, int col, const QString &typed)
{
    FlexGrid &grid = lines.Grid();
    const QString key = grid.ColKey(col).toLower();
    auto clear = [&](const QString &other) {
        const int c = grid.ColIndex(other);
        if (!typed.isEmpty() && c >= 0)
            grid.SetTextMatrix(row, c, QString());
    };
    if (key == QLatin1String("debitmoney"))
        clear(QStringLiteral("CreditMoney"));
    else if (key == QLatin1String("creditmoney"))
        clear(QStringLiteral("DebitMoney"));
    grid.SetTextMatrix(row, col, typed);
    lines.RefreshSumRow();
    lines.Window().mbChanged = true;
}
}  // namespace

void LineBeforeEdit(OrderLines &lines, int row, int col, bool &cancel)
{
    FlexGrid &grid = lines.Grid();
    const QString key = grid.ColKey(col);
    const int kind = lines.Window().mlngPropType;
    // A discount is a change of the bill's prices: refused before its cell opens.
    if ((kind == 1 || kind == 3) && IsDiscountKey(key) && (kind == 3 || lines.IsDataRow(row))
        && DiscountRefused(lines.Window().mlngMsgID)) {
        cancel = true;
        return;
    }
    switch (kind) {
    case 1: {
        // Rows without a line, such as subtotals, leave cancel as the caller set it.
        if (!lines.IsDataRow(row))
            return;
        const clsMtlPtr m = lineOfRow(grid, row);
        // A line already stored opens only its rate type, remark, discount and, unless it is a
        // room, its quantity. Typing a new price there is refused, for example.
        if (lines.IsStoredLine(*m)) {
            static const QSet<QString> open{QStringLiteral("RateType"), QStringLiteral("Remark"), QStringLiteral("Agio")};
            // A stock check's stored line is counted again in its counted quantity.
            const bool amount = (key == QLatin1String("Amount") || (key == QLatin1String("AmountExec") && lines.IsStockTake()))
                                && m->MtlType != clsMtl::mtRoom;
            if (!open.contains(key) && !amount) {
                cancel = true;
                return;
            }
            // A returned or given line keeps the figures of its record.
            if (m->TDFlag != 0 && key != QLatin1String("Remark")) {
                cancel = true;
                return;
            }
        }
        // These cells cannot be typed into, whether the line is new or stored. A stored line's
        // cell that passed the checks above is still tested here.
        static const QSet<QString> computed{
            QStringLiteral("CLName"), QStringLiteral("XHType"), QStringLiteral("SumP"), QStringLiteral("PerJS"),
            QStringLiteral("SumCess"), QStringLiteral("SumYH"), QStringLiteral("SumPEx"), QStringLiteral("SumJF"),
            QStringLiteral("FZUnit"), QStringLiteral("QMAmount")};
        cancel = computed.contains(key);
        return;
    }
    case 3: {
        static const QSet<QString> open{QStringLiteral("agio"), QStringLiteral("hourjf"), QStringLiteral("price"),
                                        QStringLiteral("originprice"), QStringLiteral("ratetype")};
        // Place rows work the other way round: everything is closed except the listed keys, which
        // are compared in lower case.
        cancel = !open.contains(key.toLower());
        return;
    }
    case 4: {
        // The button that opens a picker is set as the cell is entered; other voucher columns keep
        // the combo list they have.
        const QString k = key.toLower();
        if (k == QLatin1String("subname") || k == QLatin1String("subcode") || k == QLatin1String("certmemo"))
            grid.SetComboList(QStringLiteral("..."));
        return;
    }
    default:
        return;
    }
}

void LineValidateEdit(OrderLines &lines, int row, int col, bool &cancel)
{
    FlexGrid &grid = lines.Grid();
    // Works on a copy of the editor's text. The editor itself changes when the copy is handed back
    // at the end, apart from place rows, which use it directly.
    QString typed = grid.EditText();
    OrderWindow &w = lines.Window();
    try {
        if (typed.trimmed() == QStringLiteral("编辑...")) {
            // The column's dictionary opens for editing; its chosen entry is what was typed, a
            // cancel leaves the cell empty. Without the dictionary window the cell keeps its text.
            const DictionaryPicker &pick = GetDictionaryPicker();
            if (!pick) {
                ReportNotAvailable(w.mlngMsgID, QStringLiteral("编辑..."), QStringLiteral("dlgOrder"));
                cancel = true;
                return;
            }
            // The dictionary is addressed by the column's type list ID followed by K, so an ID of
            // 12 becomes "12K".
            const DictionaryPick request{QString::number(GetTypeListID(grid.ColKey(col))) + QLatin1Char('K'),
                                         QStringLiteral("Pub_TypeDetail"), false};
            QString name;
            typed = pick(nullptr, request, name) ? name : QString();
        }
        // Stands before the switch so that no branch has touched its line when a number is
        // refused. Voucher cells, type 4, are not part of this check.
        if (w.mlngPropType >= 1 && w.mlngPropType <= 3 && numberCellRefused(grid, col, typed)) {
            cancel = true;
            return;
        }
        switch (w.mlngPropType) {
        case 1:
            validateGoods(lines, row, col, cancel, typed);
            break;
        case 2:
            validateFee(lines, row, col, cancel, typed);
            break;
        case 3:
            // PlaceValidateEdit is not given the typed text, so it goes in through the grid's
            // editor and is read back from there afterwards.
            grid.SetEditText(typed);
            PlaceValidateEdit(lines, row, col);
            typed = grid.EditText();
            break;
        case 4:
            validateVoucher(lines, row, col, typed);
            break;
        default:
            w.mbChanged = true;
            break;
        }
    } catch (const std::exception &e) {
        // An exception is logged and goes no further. Steps that had already run stay done, and
        // the text is still handed back below unless cancel was set.
        WriteErrLog(QStringLiteral("dlgOrder"), kValidate, QString(), QString::fromUtf8(e.what()));
    }
    // This is how a corrected number, a picked code or a restored old code reaches the editor.
    // After a refusal the text stays as it was typed, ready to be corrected.
    if (!cancel)
        grid.SetEditText(typed);
}

/*
 * Turns scanned codes into rows of the detail grid and keeps the goods lines' quantities in step
 * with them. InsertMtlByAntiCode is the entry: AntiCodePieces gives the pieces from the code's
 * length and form, a code already listed is refused, and then the goods line is found or added.
 * From there a quantity either grows by the new pieces or is summed again from the detail rows.
 * Both ways end in setPieces, which hides the difference between a normal bill and a stock check.
 * The helpers share lines.mcMtl as the line last worked on.
 */
#include "OrderCodeLines.h"

#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderLines.h"
#include "OrderTotals.h"
#include "VbRuntime.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"

// Only the length counts outside mode 1. In mode 1 the form matters too: an 8-character code
// starting with 9 stands for 20 pieces on an in-bill but 48 on other bills, where 8 is the leading
// character for 20.
int AntiCodePieces(int mode, bool inBill, const QString &code)
{
    const int n = int(code.size());
    if (mode != 1) {
        if (n == 8)
            return 48;
        if (n == 9)
            return 96;
        return n == 10 || n == 11 ? 12 : 0;
    }
    if (n == 8) {
        const QChar small = inBill ? QLatin1Char('9') : QLatin1Char('8');
        return code.startsWith(small) ? 20 : 48;
    }
    if (n == 10) {
        const QString two = code.left(2);
        if (two == QLatin1String("11") || two == QLatin1String("21"))
            return 36;
        if (two == QLatin1String("12") || two == QLatin1String("22"))
            return 24;
        return 12;
    }
    // The ending 00 marks a code for several pieces, any other ending a single piece: 111122223300
    // gives 12, 111122223305 gives 1.
    if (n == 12) {
        if (code.endsWith(QLatin1String("00")))
            return code.startsWith(QLatin1Char('9')) ? 5 : 12;
        return 1;
    }
    return 0;
}

namespace
{
int col(const FlexGrid &g, const char *key) { return g.ColIndex(QString::fromLatin1(key)); }

bool listed(const FlexGrid &d, const QString &code)
{
    const int c = col(d, "AntiCode");
    if (c < 0)
        return false;
    for (int r = d.FixedRows(); r < d.Rows(); ++r)
        if (d.TextMatrix(r, c) == code)
            return true;
    return false;
}

void appendCodeLine(FlexGrid &d, const QString &billCode, const AntiCodeRow &row)
{
    const int r = d.Rows();
    d.SetRows(r + 1);
    // A column the grid lacks is passed over, so the row is added with whatever columns there are.
    auto put = [&](const char *key, const QString &text) {
        if (const int c = col(d, key); c >= 0)
            d.SetTextMatrix(r, c, text);
    };
    put("BillCode", billCode);
    put("CLCode", row.CLCode);
    put("AntiCode", row.AntiCode);
    put("BarCode", row.BarCode);
    put("Amount", Vb::NumToText(row.Amount));
}

void addCodeLine(OrderLines &lines, const clsMtl &m, const QString &s, int pieces)
{
    appendCodeLine(*lines.DetailGrid, lines.Window().Order().Code, AntiCodeRow{m.Code, m.BarCode, s, double(pieces)});
}

// A line that takes codes: not a returned line nor a negative twin. A stock-check line's
// quantity is a difference, which may be below zero.
bool takesCodes(OrderLines &lines, const clsMtlPtr &m)
{
    return m && m->TDFlag == 0 && (lines.IsStockTake() || m->Amount() >= 0);
}

// The open goods line of the cursor row.
int currentRow(OrderLines &lines)
{
    const int r = lines.Grid().Row();
    return takesCodes(lines, lines.LineAt(r)) ? r : -1;
}

int rowOfCode(OrderLines &lines, const QString &code)
{
    FlexGrid &g = lines.Grid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = lines.LineAt(r); takesCodes(lines, m) && m->Code == code)
            return r;
    return -1;
}

// The test for an empty bar code keeps goods without one from matching each other.
int rowOfBarCode(OrderLines &lines, const QString &barCode)
{
    FlexGrid &g = lines.Grid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr m = lines.LineAt(r); takesCodes(lines, m) && !barCode.isEmpty() && m->BarCode == barCode)
            return r;
    return -1;
}

// The pieces of the line's codes: its quantity, or on a stock check what was counted.
void setPieces(OrderLines &lines, int row, double pieces)
{
    // The row must hold a line, since the pointer is not tested here; callers get the row from the
    // searches above, which return -1 when there is none.
    const clsMtlPtr m = lines.LineAt(row);
    // A stock-check line's quantity is a difference, so the pieces go in as the count and not
    // through SetAmount.
    if (lines.IsStockTake()) {
        lines.SetStockCounted(row, pieces);
        return;
    }
    m->SetAmount(pieces);
    m->IsSaved = false;
    UpdateMtlToGrid(lines.Grid(), m, row, true);
}

void addPieces(OrderLines &lines, int row, int pieces)
{
    const clsMtlPtr m = lines.LineAt(row);
    // Adds to what the line already has: 48 pieces and a code of 12 give 60. On a stock check the
    // base is the earlier count, AmountExec.
    setPieces(lines, row, (lines.IsStockTake() ? m->AmountExec : m->Amount()) + pieces);
    // InsertMtlByAntiCode reads the goods for its new detail row from mcMtl after this call.
    lines.mcMtl = m;
}

// A goods bar code in an in-bill: selects its line, or adds the goods with quantity 0.
bool goodsBarCode(OrderLines &lines, const QString &s)
{
    // The result is false on every path because no code line is added; what counts is the line
    // left selected for the codes that follow.
    if (const int r = rowOfBarCode(lines, s); r >= 0) {
        lines.mcMtl = lines.LineAt(r);
        return false;
    }
    clsMtlPtr m = GetMtlFromDBByCode(s, lines.mlngBusinessType, QStringLiteral("BarCode"), lines.Db());
    if (m->Code.isEmpty())
        return false;
    // The quantity starts at 0 because the codes scanned next bring the pieces; any other start
    // would be counted on top of them.
    m->SetAmount(0);
    // On a stock check nothing of it is counted until its codes are.
    lines.InsertMtl(m, true, {}, lines.IsStockTake() ? StockCount{0.0, std::nullopt} : StockCount{});
    lines.mcMtl = lines.LineAt(lines.Grid().Row());
    return false;
}
}  // namespace

void UpdateMtlAmountByCode(OrderLines &lines, const QString &code)
{
    if (!lines.DetailGrid)
        return;
    FlexGrid &d = *lines.DetailGrid;
    const int codeCol = col(d, "CLCode"), amountCol = col(d, "Amount");
    if (codeCol < 0 || amountCol < 0)
        return;
    // The sum replaces the line's quantity instead of adding to it, so running this twice does no
    // harm: rows of 48 and 12 give 60 each time. With no rows left for the code the line goes to
    // 0.
    double sum = 0;
    for (int r = d.FixedRows(); r < d.Rows(); ++r)
        if (d.TextMatrix(r, codeCol) == code)
            sum += Vb::Val(d.TextMatrix(r, amountCol));
    const int row = rowOfCode(lines, code);
    if (row < 0)
        return;
    setPieces(lines, row, sum);
    lines.LinesChanged();
}

void DetailValidateEdit(OrderLines &lines, int row, int col_, bool &cancel)
{
    Q_UNUSED(cancel)
    if (!lines.DetailGrid)
        return;
    FlexGrid &d = *lines.DetailGrid;
    if (d.ColKey(col_).compare(QLatin1String("Amount"), Qt::CaseInsensitive) != 0)
        return;
    const QString text = Vb::NumToText(Vb::Val(d.EditText()));
    d.SetEditText(text);
    // The cell must hold the new text before the goods line is updated, because
    // UpdateMtlAmountByCode sums the cells and would otherwise count the old value.
    d.SetTextMatrix(row, col_, text);
    const int codeCol = col(d, "CLCode");
    if (codeCol >= 0)
        UpdateMtlAmountByCode(lines, d.TextMatrix(row, codeCol));
}

bool InsertMtlByAntiCode(OrderLines &lines, const QString &s, int mode)
{
    if (!lines.DetailGrid)
        return false;
    FlexGrid &d = *lines.DetailGrid;
    const bool inBill = lines.Window().mlngInOutType == 1;
    const int n = int(s.size());
    // On an in-bill 13 characters are a goods bar code in either mode, so this comes before the
    // length rules, which give 0 for that length.
    if (inBill && n == 13)
        return goodsBarCode(lines, s);
    const int pieces = AntiCodePieces(mode, inBill, s);
    if (pieces == 0)
        return mode == 1 && inBill ? goodsBarCode(lines, s) : false;
    // Tested before anything is changed, so scanning the same code twice cannot count its pieces
    // twice.
    if (listed(d, s))
        return false;

    if (inBill) {
        // The code joins the goods line under the cursor, which a scanned goods bar code chose.
        const int r = currentRow(lines);
        if (r < 0 || lines.LineAt(r)->BarCode.isEmpty())
            return false;
        const clsMtlPtr m = lines.LineAt(r);
        addCodeLine(lines, *m, s, pieces);
        addPieces(lines, r, pieces);
    } else if (mode != 1) {
        // The received code names its goods.
        QString barCode;
        clsMtlPtr received;
        QString code = GetMtlCodeByAntiCode(s, barCode, received, lines.Db());
        // A longer code may be known only by its first part: the last two characters are dropped,
        // 10 becoming 8 and 11 becoming 9, and the search runs once more. The pieces stay at 12,
        // as worked out from the full code.
        if (code.isEmpty() && (n == 10 || n == 11))
            code = GetMtlCodeByAntiCode(s.left(n - 2), barCode, received, lines.Db());
        if (code.isEmpty())
            return false;
        // The bar code is tried first and the goods code second, so a new line is added only when
        // neither is on the bill.
        int r = rowOfBarCode(lines, barCode);
        if (r < 0)
            r = rowOfCode(lines, code);
        if (r >= 0) {
            addPieces(lines, r, pieces);
        } else {
            clsMtlPtr m = GetMtlFromDBByCode(code, lines.mlngBusinessType, QStringLiteral("Code"), lines.Db());
            if (m->Code.isEmpty())
                return false;
            // A new line starts with this code's pieces, so addPieces is not called for it.
            m->SetAmount(pieces);
            if (received) {
                m->CusText1 = received->CusText1;
                m->CusText2 = received->CusText2;
                m->CusText3 = received->CusText3;
            }
            lines.InsertMtl(m, true, {}, lines.IsStockTake() ? StockCount{double(pieces), std::nullopt} : StockCount{});
            lines.mcMtl = lines.LineAt(lines.Grid().Row());
        }
        // Both branches above have set mcMtl to the line that took the pieces; the full scanned
        // text is listed, even when the shortened code found the goods.
        addCodeLine(lines, *lines.mcMtl, s, pieces);
    } else {
        // A code is refused when a larger one containing it is listed: 111122223305 is turned away
        // if 11112222 is there, or 111122223300 by the next test.
        if (listed(d, s.left(8)))
            return false;
        if (n == 12 && !s.endsWith(QLatin1String("00")) && listed(d, s.left(10) + QStringLiteral("00")))
            return false;
        FlexGrid &g = lines.Grid();
        // With the cursor off the data rows, the last row is tried instead.
        if (!lines.IsDataRow(g.Row()))
            g.SetRow(g.Rows() - 1);
        const int r = currentRow(lines);
        if (r < 0)
            return false;
        const clsMtlPtr m = lines.LineAt(r);
        // A code received for other goods never joins this line.
        QString barCode;
        clsMtlPtr received;
        const QString code = GetMtlCodeByAntiCode(s, barCode, received, lines.Db());
        // A code with no known goods passes and joins the current line; only one known to belong
        // to other goods is stopped.
        if (!code.isEmpty() && code.compare(m->Code, Qt::CaseInsensitive) != 0) {
            MsgBox(QStringLiteral("防伪码") + s + QStringLiteral("属于商品") + code + QStringLiteral("，不是当前行的商品！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        lines.mcMtl = m;
        addCodeLine(lines, *m, s, pieces);
        // The quantity is summed from the detail grid, so the new code row has to be in place
        // first.
        UpdateMtlAmountByCode(lines, m->Code);
    }
    // addPieces does not report the change itself, so the totals rely on this call.
    lines.LinesChanged();
    return true;
}

void ShowCodeLines(FlexGrid &detail, const QString &billCode, const QList<AntiCodeRow> &rows)
{
    // Cutting back to the fixed rows drops the old code lines but keeps the heading.
    detail.SetRows(detail.FixedRows());
    for (const AntiCodeRow &r : rows)
        appendCodeLine(detail, billCode, r);
}

QList<AntiCodeRow> TakeCodeLines(const FlexGrid &detail)
{
    QList<AntiCodeRow> rows;
    const int cCode = col(detail, "CLCode"), cBar = col(detail, "BarCode"), cAnti = col(detail, "AntiCode"),
              cAmount = col(detail, "Amount");
    auto text = [&](int r, int c) { return c >= 0 ? detail.TextMatrix(r, c) : QString(); };
    for (int r = detail.FixedRows(); r < detail.Rows(); ++r) {
        const AntiCodeRow row{text(r, cCode), text(r, cBar), text(r, cAnti), Vb::Val(text(r, cAmount))};
        // A row with only a goods code is kept as well; one lacking both codes is dropped. A
        // missing column reads as empty text.
        if (!row.AntiCode.isEmpty() || !row.CLCode.isEmpty())
            rows << row;
    }
    return rows;
}

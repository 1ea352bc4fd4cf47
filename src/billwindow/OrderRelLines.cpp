/*
 * Quoting a bill reads what it still has open from the database and turns that into grid rows with
 * a line object behind them. InsertRelOrderInfo passes each picked bill to the goods or the fee
 * path. Both paths refuse a bill that is already quoted before they query, then fill the rows, and
 * recompute the totals last because those are summed from the finished rows.
 */
#include "OrderRelLines.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderLines.h"
#include "OrderTotals.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlMtlGrid.h"
#include "mdlOrderTables.h"

namespace
{
const QString kTwice = QStringLiteral("不能重复引用单据！");

void warn(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }

// The row a quoted bill goes into: the first blank row a new bill offers for typing (no line
// behind it, every cell empty), else a new row at the end.
int rowForQuote(FlexGrid &g)
{
    // A row with an object behind it is taken even if its cells look empty, so the object is
    // tested before the cells.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.RowObjectBase(r))
            continue;
        bool blank = true;
        for (int c = g.FixedCols(); c < g.Cols() && blank; ++c)
            blank = g.TextMatrix(r, c).trimmed().isEmpty();
        if (blank)
            return r;
    }
    g.SetRows(g.Rows() + 1);
    return g.Rows() - 1;
}
}  // namespace

bool InsertRelOrderInfo(OrderLines &lines, const FlexGrid &grdSrc)
{
    const int codeCol = grdSrc.ColIndex(QStringLiteral("Code"));
    const int typeCol = grdSrc.ColIndex(QStringLiteral("OrderType"));
    if (codeCol < 0 || typeCol < 0)
        return false;
    for (int i = 0; i < grdSrc.SelectedRows(); ++i) {
        const int r = grdSrc.SelectedRow(i);
        if (r < grdSrc.FixedRows())
            continue;
        const QString code = grdSrc.TextMatrix(r, codeCol);
        const int type = int(Vb::CLng(Vb::Val(grdSrc.TextMatrix(r, typeCol))));
        // The type of the bill being edited decides between goods and fee lines; the picked bill's
        // own type only selects the table it is read from.
        if (lines.Window().mlngOrderType < 60)
            InsertMtlByRelOrder(lines, code, type);
        else
            InsertFeeByRelOrder(lines, code, type);
    }
    return true;
}

bool InsertMtlByRelOrder(OrderLines &lines, const QString &sCode, int lngOrderType, const QString &sCLCode, int lID)
{
    // A table name cannot be bound as a parameter, so it passes through SqlName before it joins
    // the SQL text; the bill code and line id are bound.
    const std::optional<SqlName> table = SqlName::Make(GetOrderDetailTable(lngOrderType));
    DbAdo *db = lines.Db();
    if (!table || !db)
        return false;
    bool billThere = false, goodsThere = false;
    for (const clsMtlPtr &m : lines.GridLines()) {
        billThere = billThere || m->RelBillCode.compare(sCode, Qt::CaseInsensitive) == 0;
        goodsThere = goodsThere || (!sCLCode.isEmpty() && m->Code.compare(sCLCode, Qt::CaseInsensitive) == 0);
    }
    // Quoting a whole bill (lID 0) is refused as soon as one line names it. Quoting a single line
    // gets past this test, so further lines of the same bill can follow one by one.
    if (billThere && lID == 0) {
        warn(kTwice);
        return false;
    }
    if (billThere && goodsThere) {
        warn(QStringLiteral("不能重复引用商品资料！"));
        return false;
    }
    // A line of 10 with 4 executed comes back with 6 open; one fully executed, or with a null in
    // either quantity, is filtered out.
    QString sql = QStringLiteral("Select *,Amount-AmountExec As UnAmountExec, BillCode As RelBillCode From ") +
                  table->text() + QStringLiteral(" Where (Amount-AmountExec>0) And BillCode = ?");
    QVariantList args{sCode};
    if (lID != 0) {
        sql += QStringLiteral(" And ID = ?");
        args << lID;
    }
    RecordsetPtr rs = db->OpenRecordsetParams(sql, args);
    // No recordset means the query failed. A bill with nothing open gives an empty one instead,
    // which adds no row and is not a failure.
    if (!rs) {
        WriteErrLog(QStringLiteral("dlgOrder"), QStringLiteral("InsertMtlByRelOrder"), QString(), db->LastError());
        return false;
    }
    FlexGrid &g = lines.Grid();
    OrderWindow &w = lines.Window();
    for (; !rs->Eof(); rs->MoveNext()) {
        clsMtlPtr m = clsMtl::New();
        // Serial fills the line from the record, so the resets below must come after it or they
        // would be overwritten.
        m->Serial(true, *rs);
        // The line is new in this bill: the referenced line's id, bill and stored mark stay
        // with that bill.
        m->ID = 0;
        m->IsSaved = false;
        m->BillCode = w.Order().Code;
        const double open = Vb::Val(Vb::CStr(rs->Value(QStringLiteral("UnAmountExec"))));
        if (lines.IsStockTake()) {
            // Counted as the referenced line's open quantity, against the stock now.
            lines.InsertMtl(m, true, {}, StockCount{open, std::nullopt});
            continue;
        }
        m->SetAmount(open);
        // This tests the type of the quoted bill, not of the window's bill as InsertRelOrderInfo
        // does.
        if (lngOrderType < 60) {
            m->RelOrderType = lngOrderType;
            m->RelBillCode = sCode;
            m->UnAmountExec = open;
        }
        // The old row count is the index of the row about to be added; goods lines go to the end
        // and do not look for a blank row.
        const int row = g.Rows();
        g.SetRows(row + 1);
        UpdateMtlToGrid(g, m, row, true);
    }
    CalcOrderMtlPrice(lines);
    // A stock check's lines name no bill: it executes none.
    if (!lines.IsStockTake())
        w.Order().HasRelOrder = true;
    return true;
}

bool InsertFeeByRelOrder(OrderLines &lines, const QString &sCode, int lngOrderType)
{
    // A fee line settles a bill as a whole, so the header table is read here, not the detail
    // table.
    const std::optional<SqlName> table = SqlName::Make(GetOrderTable(lngOrderType));
    DbAdo *db = lines.Db();
    if (!table || !db)
        return false;
    FlexGrid &g = lines.Grid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const FeeRowPtr f = lines.FeeAt(r); f && f->fee.RelBillCode.compare(sCode, Qt::CaseInsensitive) == 0) {
            warn(kTwice);
            return false;
        }
    // The aliases are the grid's column keys, which is how the loop below finds the cell for each
    // field. A total of 1000 with YSFMoney 300 and YTMoney 200 gives a WSFMoney of 500.
    RecordsetPtr rs = db->OpenRecordsetParams(
        QStringLiteral("Select Code As RelBillCode,BillDate As RelBillDate,TotalPrice As RelTotalPrice,"
                       "  YSFMoney,YTMoney,(TotalPrice-YSFMoney-YTMoney) As WSFMoney, Remark From ") +
            table->text() + QStringLiteral(" Where Code = ?"),
        {sCode});
    if (!rs) {
        WriteErrLog(QStringLiteral("dlgOrder"), QStringLiteral("InsertFeeByRelOrder"), QString(), db->LastError());
        return false;
    }
    // The position in this list is also the field's index in the recordset, so the order must be
    // kept; lower case makes the match with the column keys ignore case.
    QStringList fields;
    for (int i = 0; i < rs->FieldCount(); ++i)
        fields << rs->FieldName(i).toLower();
    const int settleCol = g.ColIndex(QStringLiteral("BCSFMoney"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = rowForQuote(g);
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            const QString key = g.ColKey(c);
            const int f = fields.indexOf(key.toLower());
            if (c == settleCol || f < 0)
                continue;
            g.SetTextMatrix(row, c, Vb::CStr(rs->Value(f)));
        }
        // The amount settled now starts as what the bill still has open; the user may lower it.
        const double open = clsMtl::RoundMoney(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("WSFMoney")))));
        // With nothing open, or a negative rest, the cell is left empty instead of proposing an
        // amount.
        if (settleCol >= 0)
            g.SetTextMatrix(row, settleCol, open > 0 ? Vb::NumToText(open) : QString());
        auto fee = std::make_shared<FeeRow>();
        fee->fee.RelOrderType = lngOrderType;
        // The fee is read back from the cells, so every cell must be written by now. The related
        // bill's type has no cell that is read and is set directly.
        GetFeeFromGridByRow(g, row, fee->fee);
        // From here the row counts as taken: rowForQuote passes over it for the next record, and a
        // later quote of the same bill finds it through FeeAt.
        g.SetRowObject(row, fee);
    }
    CalcOrderFeePrice(lines);
    // CalcOrderFeePrice does not refresh the sum row itself, as CalcOrderMtlPrice does for goods,
    // so it is done here.
    lines.RefreshSumRow();
    return true;
}

/*
 * Takes the goods item named in the bill header and keeps the header fields, the line grid and the
 * stored bill in step with it. While the bill is edited, the Enter handlers keep the chosen goods
 * in lines.mcMtl, whose amount is the base for the next scaling, so taking over a code sets what a
 * later quantity entry divides by. Saving and showing go through OrderWindow and mcCurMtl instead:
 * the save writes the header goods as a marked detail row, and the display reads that row back and
 * takes it out of the component lines.
 */
#include "OrderHeaderGoods.h"

#include "DbAdo.h"
#include "OrderBatch.h"
#include "OrderLines.h"
#include "OrderTotals.h"
#include "OrderWindow.h"
#include "VbRuntime.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlStock.h"
#include "mdlOrderLines.h"
#include "mdlOrderStock.h"
#include "mdlParmSet.h"

namespace
{
// Header.has is itself a callable that may be unset, so it is tested before it is called; without
// it every field counts as absent.
bool has(const OrderLines &lines, const QString &field) { return lines.Header.has && lines.Header.has(field); }

// Header layouts differ between bill types, so a field the header does not offer is skipped and
// callers can write the full set.
void put(OrderLines &lines, const QString &field, const QString &text)
{
    if (has(lines, field))
        lines.Header.setText(field, text);
}

// Bill types whose lines are the bill of materials of the header goods.
bool keepsBOM(int orderType) { return orderType == 6 || orderType == 58 || orderType == 4702; }
}  // namespace

bool IsHeaderGoodsCodeField(const QString &field)
{
    const QString f = field.toLower();
    return f == QLatin1String("clcode") || f == QLatin1String("custom10");
}

bool IsHeaderGoodsAmountField(const QString &field)
{
    // The field name is lowered first, so the literals here must stay in lower case: "JGAmount"
    // becomes "jgamount" and matches.
    const QString f = field.toLower();
    return f == QLatin1String("amount") || f == QLatin1String("jgamount") || f == QLatin1String("custom9");
}

// Works on the code as typed or picked, and looks it up once more after the picker. If that finds
// no goods, the handler stops before the other header fields, mcMtl and the lines are touched, so
// the previous goods stay in force.
void HeaderGoodsCodeEnter(OrderLines &lines, const QString &field, const std::function<bool(QString &code)> &pickCode)
{
    if (!has(lines, field))
        return;
    QString code = lines.Header.text(field).trimmed();
    if (!IsMtlCodeExist(code, lines.Db())) {
        // No goods of that code: the list of goods whose code or names contain the text; a
        // closed list leaves the typed text.
        QString chosen = code;
        // The picker gets a copy of the typed text, so whatever it writes there counts only when
        // it returns true with a code that is not empty.
        if (pickCode && pickCode(chosen) && !chosen.isEmpty()) {
            code = chosen;
            lines.Header.setText(field, code);
        }
    }
    const clsMtlPtr m = GetMtlFromDBByCode(code, 1, QStringLiteral("Code"), lines.Db());
    if (!m || m->Code.isEmpty())
        return;
    put(lines, QStringLiteral("CLName"), m->name);
    put(lines, QStringLiteral("XHType"), m->XHType);
    put(lines, QStringLiteral("Unit"), m->Unit);
    // A quantity of zero becomes 1 before it goes into the header and into mcMtl, so both start
    // from the same figure.
    if (m->Amount() == 0)
        m->SetAmount(1);
    const QString amount = Vb::NumToText(m->Amount());
    put(lines, QStringLiteral("JGAmount"), amount);
    put(lines, QStringLiteral("Amount"), amount);
    put(lines, QStringLiteral("Custom9"), amount);
    // The clone keeps the quantity just shown as the base for HeaderGoodsAmountEnter, apart from
    // the object that is expanded into the grid below.
    lines.mcMtl = m->Clone();
    if (lines.Window().mlGridType > 0) {
        ExpandMtlBOM(lines.Grid(), m, true, lines.Db());
        CalcOrderMtlPrice(lines);
        lines.Window().MarkChanged();
    }
}

// Scales the lines by new over old quantity and then keeps the new one as the next base. With 2
// held and 5 typed the factor is 2.5; typing 10 afterwards gives 2, not 5.
bool HeaderGoodsAmountEnter(OrderLines &lines, const QString &field)
{
    if (!lines.mcMtl) {
        lines.mcMtl = clsMtl::New();
        lines.mcMtl->SetAmount(0);
    }
    clsMtl &cur = *lines.mcMtl;
    const double qty = has(lines, field) ? Vb::Val(lines.Header.text(field)) : 0;
    // An old quantity of zero counts as 1, which avoids a division by zero: with nothing taken
    // over yet, typing 3 gives the factor 3. The factor must be worked out before SetAmount
    // overwrites the old quantity.
    const double factor = qty / (cur.Amount() == 0 ? 1.0 : cur.Amount());
    cur.SetAmount(qty);
    const int type = lines.Window().mlngOrderType;
    // The code is read from the header only when none was taken over. "Custom10" stands in for
    // "CLCode" on type 6 alone; other types without "CLCode" end here with false.
    if (cur.Code.isEmpty()) {
        QString from = QStringLiteral("CLCode");
        if (!has(lines, from)) {
            if (type != 6)
                return false;
            from = QStringLiteral("Custom10");
        }
        if (has(lines, from))
            cur.Code = lines.Header.text(from).trimmed();
    }
    UpdateLinesByHeader(lines, QStringLiteral("Amount"), factor);
    if (keepsBOM(type)) {
        // The lines are the components for the new quantity, not the scaled ones.
        ExpandMtlBOM(lines.Grid(), lines.mcMtl, false, lines.Db());
        CalcOrderMtlPrice(lines);
        lines.Window().MarkChanged();
    }
    return true;
}

// ---- the stored header goods line of bill type 58 ----

bool OrderWindow::writeHeaderGoods(const clsOrder &o, DbAdo &conn)
{
    // An unset FieldText reads as an empty code, so past the check below the callback is known to
    // exist and is called without another test.
    const QString code = FieldText ? FieldText(QStringLiteral("CLCode")).trimmed() : QString();
    if (code.isEmpty()) {
        // A header that offers the goods field must name the goods; a definition without
        // it keeps a bill of components alone.
        if (HasField && HasField(QStringLiteral("CLCode"))) {
            mExtrasWhy = QStringLiteral("商品编码不能为空");
            return false;
        }
        mcCurMtl.reset();
        return true;
    }
    clsMtlPtr m = GetMtlFromDBByCode(code, 1, QStringLiteral("Code"), &conn);
    if (!m || m->Code.isEmpty()) {
        mExtrasWhy = QStringLiteral("商品编码[") + code + QStringLiteral("]不存在！");
        return false;
    }
    m->SetAmount(Vb::Val(FieldText(QStringLiteral("Amount"))));
    m->SetCJPrice(Vb::Val(FieldText(QStringLiteral("Price"))));
    if (m->Amount() == 0) {
        mExtrasWhy = QStringLiteral("商品[") + m->Code + QStringLiteral("]数量为0,请输入数量或者删除！");
        return false;
    }
    // Assembly: the product enters the warehouse its components leave; dismantling: the
    // product leaves it.
    const int io = o.ZZCXType == 0 ? 1 : -1;
    const QString ck = Vb::Trim(o.InCK);
    StockPlaces places;
    // Goods that carry no stock leave places empty, which also switches off the negative stock
    // check further down.
    if (IsStockMtl(*m))
        AddStockPlace(places, ck, m->Code);
    if (!ClaimStockRows(places, conn))
        return false;
    QList<clsMtlPtr> one{m};
    if (!SaveMtls(o, one, io, ck, conn))
        return false;
    // Marked as the header's line and placed before the components.
    if (!conn.ExecuteSqlParams(QStringLiteral("Update ") + mstrDetailTable + QStringLiteral(" Set IsZZCX = 1, OrderNo = 0 Where ID = ?"),
                               {m->ID}))
        return false;
    // The save before has reposted from the bill's former date; the line is new at its own.
    bool dated = false;
    const QDateTime at = Vb::CDate(o.BillDate, &dated);
    if (!RecountStock(places, conn, dated ? at : QDateTime()))
        return false;
    // Only dismantling takes the product out of stock, so only then can this line push it below
    // zero. The query must follow the recount: if the recounted amount is -2, one row is found and
    // the save is refused.
    if (io == -1 && !places.isEmpty() && gParmSet().AllowZeroKC == 0) {
        RecordsetPtr rs = conn.OpenRecordsetParams(
            QStringLiteral("Select Count(*) From JXC_CKCJB Where CKName = ? And CLCode = ? And Amount < 0"), {ck, m->Code});
        if (!rs || rs->Eof())
            return false;
        if (Vb::CLng(rs->Value(0)) != 0) {
            const MtlStockCheck check = CheckMtlsStock(ck, one, -1, &conn);
            mExtrasWhy = check.message.isEmpty() ? QStringLiteral("库存不足，无法保存！") : check.message;
            return false;
        }
    }
    // Set only after every write and check has passed; an earlier failure leaves the former header
    // goods in place.
    mcCurMtl = m;
    return true;
}

void OrderWindow::showHeaderGoods()
{
    if (mlngOrderType != 58)
        return;
    clsMtlPtr cur;
    if (mbHasOrder && mcOrder.ID != 0 && !mstrDetailTable.isEmpty()) {
        RecordsetPtr rs = db().OpenRecordsetParams(QStringLiteral("Select * From ") + mstrDetailTable
                                                       + QStringLiteral(" Where BillCode = ? And IsZZCX = 1 Order By ID"),
                                                   {mcOrder.Code});
        if (rs && !rs->Eof()) {
            cur = clsMtl::New();
            cur->Serial(true, *rs);
            cur->IsSaved = true;
            // The header's line is no component.
            Lines.removeIf([&](const clsMtlPtr &l) { return l && l->ID == cur->ID; });
        }
    }
    // Assigned even when no row was found, so the goods of a bill shown earlier do not linger; the
    // fields below are blanked for the same reason.
    mcCurMtl = cur;
    if (!ShowFieldText)
        return;
    ShowFieldText(QStringLiteral("CLCode"), cur ? cur->Code : QString());
    ShowFieldText(QStringLiteral("CLName"), cur ? cur->name : QString());
    ShowFieldText(QStringLiteral("Unit"), cur ? cur->Unit : QString());
    ShowFieldText(QStringLiteral("Amount"), cur ? Vb::NumToText(cur->Amount()) : QString());
    ShowFieldText(QStringLiteral("Price"), cur ? Vb::NumToText(cur->CJPrice()) : QString());
}

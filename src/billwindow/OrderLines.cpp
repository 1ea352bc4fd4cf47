#include "OrderLines.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderTotals.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderTables.h"
#include "mdlRights.h"
#include "mdlUsers.h"
#include "OperRights.h"

#include <algorithm>

namespace
{

void warn(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
}  // namespace

int OrderBusinessType(int orderType)
{
    if (orderType == 2 || (orderType >= 41 && orderType <= 49) || orderType > 2000)
        return 2;
    return 1;
}

OrderLines::OrderLines(OrderWindow &window, FlexGrid &grid, OrderLineServices services)
    : m_w(window), m_grid(grid), m_services(std::move(services))
{
    mlngBusinessType = OrderBusinessType(m_w.mlngOrderType);
    if (!m_services.permDenied)
        m_services.permDenied = [this](int oper) { return CheckPermDenied(m_w.mlngMsgID, oper); };
    if (!m_services.checkUserPwd)
        m_services.checkUserPwd = [this](const QString &user, const QString &pwd, bool &allowed) {
            // At the front desk a gift lowers what the guest pays: the settlement's discount
            // right, held by the operator who authorises it.
            if (IsFrontDesk())
                return CheckUserPwd(user, pwd, kRightSettle, int(RightOp::Change), &allowed);
            return CheckUserPwd(user, pwd, 1073, 1, &allowed);
        };
}

DbAdo *OrderLines::Db() const { return m_services.db ? m_services.db : gDbAdo.get(); }

// ---- rows ----

bool OrderLines::IsDataRow(int row) const { return row >= m_grid.FixedRows() && row < m_grid.Rows(); }

clsMtlPtr OrderLines::LineAt(int row) const { return IsDataRow(row) ? m_grid.RowObject<clsMtl>(row) : clsMtlPtr(); }

FeeRowPtr OrderLines::FeeAt(int row) const { return IsDataRow(row) ? m_grid.RowObject<FeeRow>(row) : FeeRowPtr(); }

QList<clsMtlPtr> OrderLines::GridLines() const
{
    QList<clsMtlPtr> out;
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
        if (clsMtlPtr m = LineAt(r))
            out << m;
    return out;
}

bool OrderLines::IsFrontDesk() const { return m_w.mbHotel || m_w.mlngOrderType > 2000; }

bool OrderLines::IsGoodsBill() const { return m_w.mlngOrderType < 60 || m_w.mlngOrderType > 2000; }

bool OrderLines::IsStoredLine(const clsMtl &m) const { return m.IsSaved || (IsFrontDesk() && m.ID > 0); }

double OrderLines::BillAgio() const
{
    const double a = m_w.Order().Agio;
    return a == 0 ? 1.0 : a;
}

void OrderLines::RefreshSumRow()
{
    if (SumGrid)
        RefreshSumGrid(m_grid, *SumGrid);
}

void RefreshSumGrid(const FlexGrid &data, FlexGrid &sum)
{
    // The sum row has the data grid's columns, one row and nothing fixed.
    if (sum.Cols() != data.Cols() || sum.Rows() != 1) {
        sum.SetFixedRows(0);
        sum.SetFixedCols(0);
        sum.SetRows(1);
        sum.SetCols(data.Cols());
        for (int c = 0; c < data.Cols(); ++c) {
            sum.SetColKey(c, data.ColKey(c));
            sum.SetColDataType(c, data.ColDataType(c));
            sum.SetColFormat(c, data.ColFormat(c));
            sum.SetColWidth(c, data.ColWidth(c));
            sum.SetColHidden(c, data.ColHidden(c));
        }
    }
    for (int c = 0; c < sum.Cols(); ++c)
        sum.SetTextMatrix(0, c, QString());
    SetGridTotalRow(data, sum);
}

void OrderLines::LinesChanged()
{
    CalcOrderMtlPrice(*this);
    m_w.mbChanged = true;
}

void OrderLines::ShowLines()
{
    const int fixed = m_grid.FixedRows();
    m_grid.SetRows(fixed + int(m_w.Lines.size()));
    for (int i = 0; i < m_w.Lines.size(); ++i)
        UpdateMtlToGrid(m_grid, m_w.Lines[i], fixed + i, true);
    CalcOrderMtlPrice(*this);
}

void OrderLines::TakeLines()
{
    QList<clsMtlPtr> lines;
    for (const clsMtlPtr &m : GridLines())
        if (!m->Code.isEmpty() || !m->name.isEmpty())
            lines << m;
    m_w.Lines = lines;
    // The save reads the bill's total: it comes from the lines being saved.
    CalcOrderMtlPrice(*this);
}

// ---- insertion ----

void OrderLines::InsertMtl(const clsMtlPtr &tMtl, bool bAddRow, const std::function<void(const clsMtlPtr &)> &adjust,
                           const StockCount &count)
{
    if (!tMtl)
        return;
    if (IsStockTake() && count.counted && *count.counted < 0) {
        warn(NegativeCountText(tMtl->Code));
        return;
    }
    clsMtlPtr m = tMtl->Clone();
    // A new line has no record yet (the goods' own id is not the line's).
    m->ID = 0;
    m->IsSaved = false;
    if (mlngBusinessType == 2) {
        if (gRun().DftPriceType == 1)
            m->SalePrice = m->Price1;
        else if (gRun().DftPriceType == 2)
            m->SalePrice = m->Price2;
        m->SetOriginPrice(m->SalePrice);
    } else {
        m->SetOriginPrice(m->CostPrice);
    }
    if (!bAddRow) {
        for (const clsMtlPtr &other : GridLines())
            if (other->Code.compare(m->Code, Qt::CaseInsensitive) == 0)
                return;
    }
    const int row = GridAddRow(&m_grid, bAddRow);
    m->AgioFlag = GetMtlAgioFlag(m->Code, Db());
    // The discount of the bill: the place's at the front desk, else the bill's own (a
    // member's or discount type's discount sits there).
    double agio = BillAgio();
    if (m_w.mbHotel && Place.present) {
        agio = Place.Agio == 0 ? 1.0 : Place.Agio;
        if (m->IsRoom == 1)
            m->AgioFlag = 1;
    }
    m->SetAgio(m->AgioFlag == 1 ? agio : 1.0);
    if (adjust)
        adjust(m);
    UpdateMtlToGrid(m_grid, m, row, true);
    CountStockLine(row, m, count);
    // The rows below moved down: their running numbers follow.
    GridSetRowNo(m_grid);
    LinesChanged();
}

bool OrderLines::IsStockTake() const { return IsStockTakeOrderType(m_w.mlngOrderType); }

int OrderLines::CountStockLine(int row, const clsMtlPtr &m, const StockCount &count)
{
    if (!m || m->Code.isEmpty() || !IsStockTake())
        return row;
    if (count.counted) {
        // Counted again: one line per goods, or the saved check would book its difference
        // once per line against the whole stock.
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
            const clsMtlPtr other = LineAt(r);
            if (r == row || !other || other == m || other->Code.compare(m->Code, Qt::CaseInsensitive) != 0)
                continue;
            // A count taken from the book is no count: the first one replaces it.
            SetStockCounted(r, (other->BookCounted ? 0 : other->AmountExec) + *count.counted);
            if (IsDataRow(row) && LineAt(row) == m) {
                m_grid.RemoveItem(row);
                if (r > row)
                    --r;
                GridSetRowNo(m_grid);
            }
            m_grid.SetRow(r);
            return r;
        }
    }
    m->RelBillCode.clear();
    m->RelOrderType = 0;
    m->UnAmountExec = 0;
    m->Cess = 0;
    m->SetAgio(1);
    double cost = 0;
    if (count.price)
        cost = *count.price;
    else if (const clsMtlPtr goods = GetMtlFromDBByCode(m->Code, 1, QStringLiteral("Code"), Db()); !goods->Code.isEmpty())
        cost = goods->CostPrice;
    else
        cost = m->CostPrice;
    m->CostPrice = cost;
    m->SetOriginPrice(cost);
    // Entered without a count (a typed code, the picker): at the book, until it is counted.
    m->BookCounted = !count.counted;
    if (!UpdateCKKC(m_grid, CountedWarehouse(), m, row, Db(), CountedAt(), count.counted))
        warn(QStringLiteral("计算当前库存失败，请稍后再试！"));
    return row;
}

QString OrderLines::CountedWarehouse() const
{
    // The warehouse the header shows is the one being counted.
    const bool shown = Header.has && Header.text && Header.has(QStringLiteral("InCK"));
    return Vb::Trim(shown ? Header.text(QStringLiteral("InCK")) : m_w.Order().InCK);
}

void OrderLines::WarehouseChanged()
{
    if (!IsStockCheckOrderType(m_w.mlngOrderType))
        return;
    // Every line is counted against the new warehouse's book; what was counted stays.
    if (!UpdateCKKCAll(m_grid, CountedWarehouse(), Db(), CountedAt()))
        warn(QStringLiteral("计算当前库存失败，请稍后再试！"));
    LinesChanged();
}

void OrderLines::SetStockCounted(int row, double counted)
{
    const clsMtlPtr m = LineAt(row);
    if (!m)
        return;
    // The book it was taken at (counted - difference); none while no warehouse is chosen.
    std::optional<double> book;
    if (!CountedWarehouse().isEmpty())
        book = m->AmountExec - m->Amount();
    SetStockTakeBook(m_grid, row, m, book, counted);
    m->IsSaved = false;
}

StockTakeAt OrderLines::CountedAt() const
{
    const clsOrder &o = m_w.Order();
    return o.ID != 0 ? StockTakeAt{o.Code, o.ID, o.BillDate} : StockTakeAt{QString(), 0, o.BillDate};
}

void OrderLines::ReplaceMtl(const clsMtlPtr &tMtl)
{
    if (!tMtl)
        return;
    const int row = m_grid.Row();
    if (!IsDataRow(row)) {
        warn(QStringLiteral("没有可供替换的行！"));
        return;
    }
    if (const clsMtlPtr old = LineAt(row); old && IsStoredLine(*old)) {
        warn(QStringLiteral("已经保存的消费信息不能替换，请选择消费退单！"));
        return;
    }
    clsMtlPtr m = tMtl->Clone();
    m->ID = 0;
    m->IsSaved = false;
    m->SetOriginPrice(m_w.mlngInOutType == 1 ? m->CostPrice : m->SalePrice);
    UpdateMtlToGrid(m_grid, m, row, true);
    CountStockLine(row, m);
    // The replaced line's sums leave the totals with it.
    LinesChanged();
}

void OrderLines::SetMtl(const clsMtlPtr &tMtl)
{
    if (!tMtl)
        return;
    if (mlngPickToInput == 1) {
        Quick.CLCode = tMtl->Code;
        Quick.CLName = tMtl->name;
        Quick.Unit = tMtl->Unit;
        mlngPickToInput = 0;
        return;
    }
    auto put = [this](const QString &field, const QString &text) {
        if (Header.has && Header.has(field))
            Header.setText(field, text);
    };
    const bool hasCode = Header.has && Header.has(QStringLiteral("CLCode"));
    if (hasCode) {
        put(QStringLiteral("CLCode"), tMtl->Code);
    } else {
        put(QStringLiteral("Custom10"), tMtl->Code);
        if (tMtl->Amount() == 0)
            tMtl->SetAmount(1);
        put(QStringLiteral("Custom9"), Vb::NumToText(tMtl->Amount()));
    }
    put(QStringLiteral("CLName"), tMtl->name);
    put(QStringLiteral("Unit"), tMtl->Unit);
    put(QStringLiteral("XHType"), tMtl->XHType);
    put(QStringLiteral("JGAmount"), Vb::NumToText(tMtl->Amount()));
    put(QStringLiteral("Amount"), Vb::NumToText(tMtl->Amount()));
    tMtl->SetAmount(1);
    mcMtl = tMtl->Clone();
    if (m_w.mlGridType != 0) {
        ExpandMtlBOM(m_grid, tMtl, true, Db());
        CalcOrderFeePrice(*this);
    }
}

// ---- adding, deleting, returning, giving ----

void OrderLines::ProcAddDelMtl(int iType)
{
    if (m_services.permDenied(iType))
        return;
    if (iType == 2) {
        const int row = GridAddRow(&m_grid, true);
        clsMtlPtr m = clsMtl::New();
        UpdateGridRowToMtl(m_grid, row, m);
        // An empty line starts with the bill's discount (the empty cell read 0).
        m->SetAgio(BillAgio());
        UpdateMtlToGrid(m_grid, m, row, false);
    } else if (iType == 4) {
        if (IsFrontDesk()) {
            for (int i = m_grid.SelectedRows() - 1; i >= 0; --i) {
                const int r = m_grid.SelectedRow(i);
                const clsMtlPtr m = LineAt(r);
                if (m && IsStoredLine(*m)) {
                    warn(QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！"));
                    m_grid.SetIsSelected(r, false);
                    return;
                }
            }
        }
        // Deleted lines are a change of the bill: closing asks whether to keep it.
        if (GridDelSelRows(m_grid, QString(), 0))
            LinesChanged();
        else
            CalcOrderMtlPrice(*this);
    } else {
        return;
    }
    GridSetRowNo(m_grid);
    RefreshSumRow();
}

void OrderLines::ProcAddDelFee(int iType)
{
    if (iType == 2) {
        const int row = GridAddRow(&m_grid, true);
        auto f = std::make_shared<FeeRow>();
        GetFeeFromGridByRow(m_grid, row, f->fee);
        m_grid.SetRowObject(row, f);
    } else if (iType == 4) {
        if (GridDelSelRows(m_grid, QString(), 0)) {
            CalcOrderFeePrice(*this);
            m_w.mbChanged = true;
        }
    } else {
        return;
    }
    GridSetRowNo(m_grid);
}

clsMtlPtr OrderLines::consumptionLine(int &row, const ConsumptionTexts &t, QString &reason)
{
    const QString own = m_w.mbHotel && Place.present ? Place.Code : m_w.Order().Code;
    row = m_grid.Row();
    const clsMtlPtr m = LineAt(row);
    if (!m) {
        warn(t.noLine);
        return {};
    }
    if (m->IsRoom != 0 && m->Code == own) {
        warn(t.ownRoom);
        m_grid.SetIsSelected(row, false);
        return {};
    }
    if (m->Amount() < 0 || m->TDFlag == 1) {
        warn(t.again);
        m_grid.SetIsSelected(row, false);
        return {};
    }
    // A room line needs a reason; asked only once the command goes ahead, and a cancel
    // leaves the line as it was.
    reason.clear();
    if (m->IsRoom != 0) {
        reason = t.reasonDefault;
        if (!MsgService::Instance().Input(t.reasonPrompt, QString(), reason))
            return {};
        m->StopJS = 1;
    }
    return m;
}

void OrderLines::ProcReturnMtl()
{
    if (m_services.permDenied(2))
        return;
    // At the front desk a consumption returned lowers what the guest pays.
    if (IsFrontDesk() && GiveawayRefused())
        return;
    int row = 0;
    QString reason;
    const clsMtlPtr m = consumptionLine(
        row,
        {QStringLiteral("请选择消费退单商品！"), QStringLiteral("已经开单的房间不能删除也不能退单！"),
         QStringLiteral("消费退单不能重复退单！"), QStringLiteral("请输入退房原因！"), QStringLiteral("更换房间")},
        reason);
    if (!m)
        return;
    m->TDFlag = 1;
    // The remark marks the return for the save and the prints; a room's reason goes beside it.
    m->Remark = QStringLiteral("已退单");
    if (!reason.isEmpty())
        m->Memos = reason;
    UpdateMtlToGrid(m_grid, m, row, true);

    // The negative twin books the return at exactly the line's prices.
    clsMtlPtr back = m->Clone();
    back->ID = 0;
    back->IsSaved = false;
    back->TDFlag = 1;
    back->StopJS = m->StopJS;
    back->BillCode = m->BillCode;
    back->Remark = QStringLiteral("退单");
    back->SetAmount(-m->Amount());
    const int at = GridAddRow(&m_grid, true);
    UpdateMtlToGrid(m_grid, back, at, true);
    GridSetRowNo(m_grid);
    LinesChanged();
}

const OrderLines::GiftAuthorisation *OrderLines::GivenHere(const clsMtl &m) const
{
    for (const GiftAuthorisation &g : m_given)
        if (g.line.get() == &m)
            return m.Amount() > 0 && m.Amount() <= g.amount + 1e-9 ? &g : nullptr;
    return nullptr;
}

void OrderLines::ProcGiftMtl()
{
    QString user, pwd;
    if (!m_services.askGiftUser || !m_services.askGiftUser(user, pwd))
        return;
    bool allowed = false;
    if (!m_services.checkUserPwd(user, pwd, allowed))
        return;
    if (!allowed) {
        warn(QStringLiteral("用户") + user + QStringLiteral("没有赠单的权限！"));
        return;
    }
    int row = 0;
    QString reason;
    const clsMtlPtr m = consumptionLine(
        row,
        {QStringLiteral("请选择消费赠单商品！"), QStringLiteral("已经开单的房间不能删除也不能赠单！"),
         QStringLiteral("消费退单不能再赠单！"), QStringLiteral("请输入赠单原因！"), QStringLiteral("更换")},
        reason);
    if (!m)
        return;
    // The authoriser saw the line as it stands: the gift is logged with the save that stores
    // it, and covers no more of it than this.
    GiftAuthorisation given{m, user, m->Amount(), m->CJPrice()};
    if (const auto again = std::find_if(m_given.begin(), m_given.end(), [&m](const GiftAuthorisation &g) { return g.line == m; });
        again != m_given.end()) {
        given.priceBefore = again->priceBefore;
        m_given.erase(again);
    }
    m_given << given;
    m->SetCJPrice(0);
    m->IsSaved = false;
    m->Remark = QStringLiteral("赠");
    if (!reason.isEmpty())
        m->Memos = reason;
    UpdateMtlToGrid(m_grid, m, row, true);
    GridSetRowNo(m_grid);
    LinesChanged();
}

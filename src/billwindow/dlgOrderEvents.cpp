// The bill window's header field events, related bills and the lines put in from them.

#include "dlgOrder.h"

#include "OrderCopyLines.h"
#include "OrderRelLines.h"
#include "OrderSizeCols.h"

#include "ComboItems.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FormUtils.h"
#include "OrderFeeGrid.h"
#include "OrderHeaderGoods.h"
#include "OrderPanes.h"
#include "OrderTotals.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "OrderBatch.h"
#include "OrderGridTools.h"
#include "OrderImpBarCode.h"
#include "OrderLineBar.h"
#include "OrderLineMenu.h"
#include "dlgGridSet.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "PopWindows.h"
#include "SecurityGrids.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCtrlLookup.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlGridStyle.h"
#include "mdlControl.h"
#include "mdlDoc.h"
#include "mdlMtlGrid.h"
#include "mdlMtlPrice.h"
#include "mdlPopList.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSoftParm.h"

#include <utility>

void dlgOrder::Change(ControlItem &item)
{
    if (m_showing)
        return;
    if (item.FieldName.compare(QStringLiteral("BillDate"), Qt::CaseInsensitive) == 0) {
        const QDate d = QDate::fromString(item.Text().left(10), QStringLiteral("yyyy-MM-dd"));
        if (m_logic.Order().ID == 0 && d.isValid()
            && d != QDate::fromString(m_logic.Order().BillDate.left(10), QStringLiteral("yyyy-MM-dd"))) {
            // The bill is shown again with its new code: what was typed into the header and
            // the lines entered so far go with it (the bill keeps its time of day).
            takeLines();
            const QString dated = m_logic.Order().BillDate;
            if (m_logic.TakeHeaderFields)
                m_logic.TakeHeaderFields(m_logic.Order());
            m_logic.Order().BillDate = dated;
            m_logic.DateChanged(d);
            // A stock check counts at its date: its lines take the book of that day.
            warehouseChanged();
            return;
        }
    }
    if (item.FieldName.compare(QStringLiteral("InCK"), Qt::CaseInsensitive) == 0)
        warehouseChanged();
    m_logic.MarkChanged();
}

void dlgOrder::warehouseChanged()
{
    // A stock check's lines are counted against the warehouse the header shows, at the
    // check's date and time.
    if (m_lineEntry && !m_logic.mbLocked)
        m_lineEntry->Lines().WarehouseChanged();
}

void dlgOrder::Validate(ControlItem &item, bool &cancel)
{
    if (m_showing || m_logic.mbLocked)
        return;
    OrderWindow &w = m_logic;
    const QString field = item.FieldName.toLower();
    const QString text = item.Text().trimmed();
    if (field == QLatin1String("agio")) {
        if (!text.isEmpty() && !w.SetHeaderDiscount(text))
            cancel = true;
    } else if (field == QLatin1String("cess")) {
        w.SetHeaderCess(text);
    } else if (field == QLatin1String("customercode")) {
        if (!text.isEmpty() && text != w.Order().CustomerCode && !takeCard(text))
            cancel = true;
    } else if (field == QLatin1String("customer") && w.HotelMode) {
        // At the front desk the guest's name is whatever the cashier types: a walk-in or a
        // caller booking ahead is rarely a stored customer (Enter still looks members up).
        return;
    } else if (field == QLatin1String("customer") || field == QLatin1String("vender")) {
        takeParty(item, field == QLatin1String("vender"), text);
    }
}

bool dlgOrder::takeCard(const QString &code)
{
    OrderWindow &w = m_logic;
    const auto discount = [&w] {
        return w.HotelMode ? Vb::Val(Vb::CStr(w.HotelMode->PlaceValue(QStringLiteral("Agio")))) : w.Order().Agio;
    };
    const double before = discount();
    if (!w.UpdateByCustomerCode(code))
        return false;
    if (!m_saving || discount() == before)
        return true;
    // The member's discount changed the prices: nothing is saved on figures the user has
    // not seen.
    MsgBox(QStringLiteral("会员卡已变更，折扣和金额已重新计算，请核对后再保存！"), MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void dlgOrder::takeParty(ControlItem &item, bool vender, const QString &text)
{
    OrderWindow &w = m_logic;
    QString &party = vender ? w.Order().Vender : w.Order().Customer;
    if (text == party)
        return;
    // The bill names only a party that exists: a typed text is matched to its record or
    // the user picks one; without a choice the field shows the bill's party again.
    QString name;
    if (!text.isEmpty()) {
        name = w.MatchPartyName(vender, text);
        if (name.isEmpty()) {
            w.LookupClicked(item.FieldName);
            vender ? PickVender(this, 0) : PickCustomer(this, 0);
            item.SetText(party);
            return;
        }
    }
    item.SetText(name);
    party = name;
    vender ? w.UpdateVenderInfo() : w.UpdateCustomerInfo();
}

void dlgOrder::relOrder(int kind)
{
    ControlItems &items = m_form->Items();
    QList<QPair<QString, QString>> fields;
    QList<ControlItem *> controls;
    for (int i = 1; i <= items.Count(); ++i) {
        ControlItem *c = items.Item(i);
        if (!c || c->ControlType == -1 || c->ControlType == 4)
            continue;
        fields << qMakePair(c->FieldName, c->Text().trimmed());
        controls << c;
    }
    QString vender, customer;
    const int at = m_logic.RelOrderCheck(kind, fields, vender, customer);
    if (at >= 0) {
        controls[at]->SetFocus();
        return;
    }
    if (at == -1) {
        // A party the kind does not require still limits the list when the bill names one.
        for (const auto &f : std::as_const(fields)) {
            if (customer.isEmpty() && f.first.compare(QLatin1String("customer"), Qt::CaseInsensitive) == 0)
                customer = f.second;
            if (vender.isEmpty() && f.first.compare(QLatin1String("vender"), Qt::CaseInsensitive) == 0)
                vender = f.second;
        }
        if (RelOrderWindow)
            RelOrderWindow(*this, vender, customer, kind);
        else
            notAvailable(QStringLiteral("引用单据"));
    }
}

void dlgOrder::preOrder()
{
    if (m_logic.mbLocked || !m_lineEntry)
        return;
    if (GoodsLinesFinder)
        GoodsLinesFinder(*this);
    else
        notAvailable(QStringLiteral("引用出入库商品"));
}

bool dlgOrder::InsertMtlByRelOrder(const QString &sCode, int lngOrderType, const QString &sCLCode, int lID)
{
    OrderLines *lines = Lines();
    if (!lines || m_logic.mbLocked)
        return false;
    const bool ok = ::InsertMtlByRelOrder(*lines, sCode, lngOrderType, sCLCode, lID);
    if (ok)
        m_logic.MarkChanged();
    m_view->Refresh();
    return ok;
}

bool dlgOrder::InsertRelOrderInfo(const FlexGrid &src)
{
    OrderLines *lines = Lines();
    if (!lines || m_logic.mbLocked)
        return false;
    const bool ok = ::InsertRelOrderInfo(*lines, src);
    m_logic.MarkChanged();
    m_view->Refresh();
    return ok;
}

void dlgOrder::KeyPress(ControlItem &item, int &keyAscii)
{
    // A discount typed by an operator refused discounts never reaches the field.
    if (!m_showing && (keyAscii >= 32 || keyAscii == 13) && IsDiscountKey(item.FieldName)
        && DiscountRefused(m_logic.mlngMsgID)) {
        keyAscii = 0;
        return;
    }
    if (keyAscii != 13 || m_showing || m_logic.mbLocked)
        return;
    if (hotelOrStaffEnter(item, keyAscii))
        return;
    OrderWindow &w = m_logic;
    const QString field = item.FieldName.toLower();
    const QString text = item.Text().trimmed();
    if (field == QLatin1String("agio")) {
        if (!text.isEmpty() && !w.SetHeaderDiscount(text)) {
            keyAscii = 0;
            return;
        }
    } else if ((field == QLatin1String("vender") || field == QLatin1String("customer")) && !text.isEmpty()) {
        const bool vender = field == QLatin1String("vender");
        const QString table = vender ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
        const QString filter = GetPermInFilter(vender ? QStringLiteral("Pub_VenGroup") : QStringLiteral("Pub_CusGroup"),
                                               QStringLiteral("GroupID"), 0);
        QString name = w.FindPartyName(table, vender ? QStringLiteral("Code") : QStringLiteral("Name"), text, filter);
        if (name.isEmpty()) {
            QString code = text;
            if (!ShowPopListByTextBox(item.mCtrl, code, table, name, filter) || name.isEmpty()) {
                keyAscii = 0;
                return;  // no choice: the typed text stays, the focus too
            }
        }
        item.SetText(name);
        if (vender) {
            w.Order().Vender = name;
            w.UpdateVenderInfo();
        } else {
            w.Order().Customer = name;
            w.UpdateCustomerInfo();
        }
    } else if (field == QLatin1String("customercode") && !text.isEmpty()) {
        w.UpdateByCustomerCode(text);
    } else if (field == QLatin1String("cess")) {
        w.SetHeaderCess(text);
    } else if (m_lineEntry && IsHeaderGoodsCodeField(field)) {
        HeaderGoodsCodeEnter(m_lineEntry->Lines(), item.FieldName, [&item](QString &code) {
            const QString typed = code;
            return ShowPopCodeListByTextBox(item.mCtrl, code, typed);
        });
        takeLines();
        m_lineEntry->Refresh();
        m_view->Refresh();
    } else if (m_lineEntry && IsHeaderGoodsAmountField(field)) {
        const bool goesOn = HeaderGoodsAmountEnter(m_lineEntry->Lines(), item.FieldName);
        takeLines();
        m_lineEntry->Refresh();
        m_view->Refresh();
        if (!goesOn) {
            keyAscii = 0;
            return;
        }
    }
    keyAscii = 0;
    w.MarkChanged();
    focusNextChild();
}

void dlgOrder::Click(ControlItem &item)
{
    if (m_showing || m_logic.mbLocked)
        return;
    if (item.ControlType == FieldKind::Combo || item.ControlType == FieldKind::Check) {
        choice(item);
        return;
    }
    if (item.ControlType != FieldKind::Button)
        return;
    const QString kind = m_logic.LookupClicked(item.FieldName);
    if (kind == QLatin1String("vender"))
        PickVender(this, 0);
    else if (kind == QLatin1String("customer"))
        PickCustomer(this, 0);
    else if (kind == QLatin1String("empman"))
        PickEmployee(this, 0);
    else if (kind == QLatin1String("oldcode"))
        PickObjects(this, 4, 0);
    else if (kind == QLatin1String("member"))
        PickObjects(this, 3, 0);
    else if (kind == QLatin1String("clcode") || kind == QLatin1String("custom10")) {
        m_goodsField = item.FieldName;
        PickGoods(this);
    }
    else
        // Contracts, dictionaries, attachments: the shared button rules.
        CtrlItems_Click(m_form->Items(), item);
    m_logic.MarkChanged();
}

OrderLines *dlgOrder::Lines() const { return m_lineEntry ? &m_lineEntry->Lines() : nullptr; }

void dlgOrder::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    const QString kind = GetLookupFieldName(m_logic.mstrCurField).toLower();
    m_logic.SetControlText(sCode, sText, lID);
    if (kind == QLatin1String("htcode") || kind == QLatin1String("projname"))
        contractChosen(sText, lID);
}

void dlgOrder::InsertMtl(const FlexRowObjectPtr &line, bool bAddRow)
{
    clsMtlPtr m = std::dynamic_pointer_cast<clsMtl>(line);
    if (!m || m_logic.mbLocked)
        return;
    if (bAddRow && m_lineEntry) {
        if (InsertCopiedMtl(m_lineEntry->Lines(), m)) {
            takeLines();
            m_lineEntry->Refresh();
            m_view->Refresh();
            m_logic.MarkChanged();
        }
        return;
    }
    if (!m_goodsField.isEmpty() && m_lineEntry) {
        // The goods asked for by the header's goods field become the header goods.
        const QString field = std::exchange(m_goodsField, QString());
        if (ControlItem *c = m_form->Items().GetItem(field)) {
            c->SetText(m->Code);
            HeaderGoodsCodeEnter(m_lineEntry->Lines(), field, {});
            takeLines();
            m_lineEntry->Refresh();
            m_view->Refresh();
            m_logic.MarkChanged();
            return;
        }
    }
    if (m_lineEntry) {
        // The line entry's insertion: the bill's discount, the sum row, the bill's totals.
        m_lineEntry->InsertMtl(m);
        takeLines();
        m_logic.MarkChanged();
        return;
    }
    takeLines();
    m_logic.Lines << m;
    m_logic.MarkChanged();
    showBill();
}

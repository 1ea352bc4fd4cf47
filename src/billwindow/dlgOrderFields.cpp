// The bill window's header fields of the front desk, the staff field, the drop-down choices
// and contract fields, and the front desk's print of new consumption and the workbook
// export of the filled report. The rules are OrderWindow's; this side reads the fields.

#include "dlgOrder.h"

#include "ComboItems.h"
#include "FormPanel.h"
#include "MsgService.h"
#include "mdlCtrlLookup.h"
#include "mdlPopList.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

bool dlgOrder::hotelOrStaffEnter(ControlItem &item, int &keyAscii)
{
    OrderWindow &w = m_logic;
    if (item.ControlType != FieldKind::Text && item.ControlType != FieldKind::Combo && item.ControlType != FieldKind::Date)
        return false;
    const QString field = item.FieldName.toLower();
    const QString text = item.Text().trimmed();
    auto tail = [&] {
        keyAscii = 0;
        w.MarkChanged();
        focusNextChild();
        return true;
    };
    // The place keeps the operator's latest entries before any field acts on it.
    if (w.HotelMode) {
        QList<QPair<QString, QString>> fields;
        ControlItems &items = m_form->Items();
        for (int i = 1; i <= items.Count(); ++i) {
            ControlItem *c = items.Item(i);
            if (c && c->HoldsValue())
                fields << qMakePair(c->FieldName, c->Text());
        }
        w.TakePlaceFields(fields);
    }
    if (w.HotelMode && (field == QLatin1String("vender") || field == QLatin1String("customer")) && !text.isEmpty()) {
        QWidget *box = item.mCtrl;
        const bool taken = w.HotelGuestEnter(field, text, [box](const QString &table, QString &code, const QString &filter) {
            QString name;
            return ShowPopListByTextBox(box, code, table, name, filter) && !name.isEmpty();
        });
        if (!taken) {
            keyAscii = 0;
            return true;  // no choice: the typed text stays, the focus too
        }
        return tail();
    }
    if (field == QLatin1String("empman")) {
        if (text.isEmpty())
            return tail();
        QString name = w.FindEmployee(text);
        if (name.isEmpty()) {
            QString code = text;
            if (!ShowPopListByTextBox(item.mCtrl, code, QStringLiteral("Pub_TypeDetail"), name, QStringLiteral("ObjID = 32"))
                || name.isEmpty()) {
                keyAscii = 0;
                return true;  // no choice: the typed text stays, the focus too
            }
        }
        item.SetText(name);
        w.SetEmpMan(name);
        return tail();
    }
    takeLines();
    switch (w.HotelFieldEnter(field, item.Text())) {
    case 1:
        return tail();
    case -1:
        keyAscii = 0;
        return true;
    default:
        return false;
    }
}

void dlgOrder::choice(ControlItem &item)
{
    OrderWindow &w = m_logic;
    const QString field = item.FieldName.toLower();
    if (item.ControlType == FieldKind::Combo && item.Text().trimmed() == QStringLiteral("...置空"))
        item.SetText(QString());
    QVariant choiceData;
    if (item.ControlType == FieldKind::Combo && item.ListIndex() >= 0)
        choiceData = item.SelectedItemData();
    else if (item.ControlType == FieldKind::Check)
        choiceData = item.Value().toBool() ? 1 : 0;
    if (field == QLatin1String("jstype")) {
        // Settled in cash names the first account; settled on account names none.
        if (ControlItem *account = m_form->Items().GetItem(QStringLiteral("inaccount"))) {
            if (choiceData.isValid() && choiceData.toInt() == 0)
                account->SetText(QString());
            else if (choiceData.isValid() && choiceData.toInt() == 1 && account->cmbBox && account->cmbBox->count() > 0)
                account->SetText(account->cmbBox->itemText(0));
        }
    } else if (field == QLatin1String("vender") || field == QLatin1String("customer")) {
        bool cancel = false;
        Validate(item, cancel);
    } else {
        takeLines();  // the lines as typed, before a choice acts on them
        w.HeaderChoice(item.FieldName, item.Text(), choiceData);
        if (field == QLatin1String("inck"))
            warehouseChanged();
    }
    w.MarkChanged();
}

void dlgOrder::contractChosen(const QString &name, int id)
{
    int contract = id;
    FillContractCtrls(m_form->Items(), name, contract);
    // The bill carries what the contract fields now show.
    if (m_logic.TakeHeaderFields)
        m_logic.TakeHeaderFields(m_logic.Order());
}

void dlgOrder::PrintNew()
{
    OrderWindow &w = m_logic;
    if (!w.HotelMode)
        return;
    takeLines();
    if (!w.HotelMode->SaveLinesForPrint(*this))
        return;
    w.ProcPrintNew();
}

void dlgOrder::AddPrintNewButton()
{
    if (m_actions.contains(QStringLiteral("printnew")))
        return;
    QAction *a = m_quoteBar->addAction(QStringLiteral("打印新增消费"), this, [this] { PrintNew(); });
    a->setObjectName(QStringLiteral("printnew"));
    a->setToolTip(QStringLiteral("打印新增加的消费(Ctrl+P)"));
    m_actions.insert(QStringLiteral("printnew"), a);
    m_quoteBar->show();
}

void dlgOrder::exportReport()
{
    if (savedForPrint())
        m_logic.ProcPrintPreview(2, 0, 0);
}

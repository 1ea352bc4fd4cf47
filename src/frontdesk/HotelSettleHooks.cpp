// The settle command of the bill window's front-desk mode: the settle controls take the
// line grid's place when it loads, and its OK settles through them; the mode's print gives
// the guest bill or the settlement's receipt.

#include "HotelSettleHooks.h"

#include "ControlItems.h"
#include "HotelOrderMode.h"
#include "HotelSettle.h"
#include "HotelSettlePane.h"
#include "HotelSettleSeam.h"
#include "RunValues.h"
#include "mdlFile.h"
#include "FormPanel.h"
#include "dlgOrder.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "MsgService.h"
#include "VbRuntime.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace
{
// The box layout below root that holds widget.
QBoxLayout *LayoutOf(QLayout *root, QWidget *widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(root);
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout *found = LayoutOf(root->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

// The settle controls of a window (one per window; they go with it).
HotelSettlePane *PaneOf(dlgOrder &window)
{
    // Wherever the window's layout put it (it stands in the line grid's place).
    return window.findChild<HotelSettlePane *>();
}

// The settled lines are shown as they are charged: a price or discount typed at them here
// would not be what is settled, so the attempt is refused with the place to do it.
void RefuseLineEdits(dlgOrder &window, HotelSettlePane *pane)
{
    if (pane->property("refusesLineEdits").toBool())
        return;
    pane->setProperty("refusesLineEdits", true);
    FlexGrid &grid = window.LineGrid();
    const auto refuse = [] {
        MsgBox(QStringLiteral("结账时不能修改消费明细的数量、价格或折扣，请在“增加消费”中修改后再结账！"), MsgService::OKOnly,
               MsgService::Exclamation);
    };
    QObject::connect(&grid, &FlexGrid::DblClick, pane, [&grid, refuse] {
        if (grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows())
            refuse();
    });
    QObject::connect(&grid, &FlexGrid::KeyPress, pane, [&grid, refuse](int &key) {
        const QChar c(key);
        if (grid.Row() >= grid.FixedRows() && (c.isDigit() || c == QLatin1Char('.'))) {
            key = 0;
            refuse();
        }
    });
}

void Load(HotelOrderMode &mode, dlgOrder &window)
{
    if (HotelSettlePane *old = PaneOf(window))
        delete old;
    auto logic = std::make_unique<HotelSettle>();
    QString error;
    const QString billMan = mode.Env().Operator.isEmpty() ? gUserName : mode.Env().Operator;
    const bool loaded = logic->Load(mode.Db(), mode.Board(), mode.ModuleId(), mode.BillType().ID, billMan, &error);
    if (loaded)
        *mode.WorkPtr() = logic->Work();  // the header shows the settlement's code and totals
    else
        WriteErrLog(QStringLiteral("dlgOrder"), QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=1166"), error);
    auto *pane = new HotelSettlePane(std::move(logic), mode.Db(), &window);
    pane->SetOkButtonVisible(false);
    pane->SetPrintAfterSettle(false);  // the window prints after its OK
    // The bills and their lines show in the window's left list and line grid; the payment
    // controls stand under them (below the sum row).
    pane->UseWindowLists();
    QWidget *area = LineArea(window);
    QBoxLayout *box = area && area->parentWidget() ? LayoutOf(area->parentWidget()->layout(), area) : nullptr;
    if (box) {
        QWidget *sum = window.findChild<QWidget *>(QStringLiteral("grdSum"));
        QWidget *sumRow = sum ? sum->parentWidget() : nullptr;
        const int at = sumRow && box->indexOf(sumRow) > box->indexOf(area) ? box->indexOf(sumRow) : box->indexOf(area);
        box->insertWidget(at + 1, pane, 0);
        box->setStretchFactor(area, 1);
    } else {
        window.ModeRow()->addWidget(pane, 1);
    }
    if (QCheckBox *relOper = mode.RelOperBox())
        pane->UseRelOperBox(relOper);
    pane->BindHeader(window.Header().Items());
    RefuseLineEdits(window, pane);
    // The window keeps its options when it closes: the card choice is one of them.
    QObject::connect(pane->BCardBox(), &QCheckBox::toggled, &window,
                     [&window](bool on) { window.Logic().Options.bCard = on ? 1 : 0; });
    // The chosen bill is the window's object.
    QObject::connect(pane, &HotelSettlePane::rowChosen, &window, [&window](int id) { window.Logic().mlngObjID = id; });
    // What is due and the change are worked out by the window from the figures typed, and
    // shown: a header layout that leaves them open for typing would take a figure nothing
    // stores.
    for (const char *worked : {"SSMoney", "ZLMoney"})
        if (ControlItem *item = window.Header().Items().GetItem(QLatin1String(worked)))
            item->SetLocked(true);
    // The total of a settlement redone can be corrected in the header.
    if (ControlItem *total = window.Header().Items().GetItem(QStringLiteral("TotalPrice"));
        total && pane->Logic().Prep().TotalEditable) {
        total->SetLocked(false);
        total->SetEnabled(true);
    }
}

bool Ok(HotelOrderMode &mode, dlgOrder &window)
{
    HotelSettlePane *pane = PaneOf(window);
    if (!pane)
        return false;
    if (QCheckBox *relOper = mode.RelOperBox())
        window.Logic().mlngRelOper = relOper->isChecked() ? 1 : 0;
    if (!mode.SerialControls(false))
        return false;
    pane->Logic().TakeHeader(mode.Work());
    if (!pane->Settle()) {
        // Another till changed the bills since they were listed: list them as they now are.
        if (pane->Logic().Stale())
            Load(mode, window);
        return false;
    }
    *mode.WorkPtr() = pane->Logic().Work();
    return true;
}

// The bills settled together as outline rows of the left list: a main place at the top
// level, its linked places one level below it; every column the list has a field for.
void ShowSettleBills(const HotelSettle &logic, FlexGrid &left)
{
    left.SetRows(left.FixedRows());
    left.SetOutlineCol(1);
    left.SetOutlineBar(4);
    QStringList keys;
    for (int c = 0; c < left.Cols(); ++c)
        keys << left.ColKey(c);
    const auto &bills = logic.Prep().Bills;
    qint64 mainId = 0;
    for (int i = 0; i < bills.size(); ++i) {
        const clsHotel &h = *bills[i];
        left.AddItem(QString());
        const int r = left.Rows() - 1;
        left.SetIsSubtotal(r, true);
        left.SetRowOutlineLevel(r, mainId != 0 && h.ParentID == mainId ? 1 : 0);
        const QVariantMap values = h.Values(keys);
        for (int c = left.FixedCols(); c < left.Cols(); ++c)
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (!keys[c].isEmpty() && it.key().compare(keys[c], Qt::CaseInsensitive) == 0) {
                    left.SetTextMatrix(r, c, Vb::CStr(it.value()));
                    break;
                }
        // The place's own key is no field of its values: the list's row change reads it.
        if (const int idCol = left.ColIndex(QStringLiteral("ID")); idCol >= 0)
            left.SetTextMatrix(r, idCol, QString::number(h.ID));
        left.SetRowData(r, h.ID);
        if (logic.IsMainRow(i))
            mainId = h.ID;
    }
}

// The lines of every bill settled, as the settlement holds them, in the window's line grid.
void ShowSettleLines(dlgOrder &window, const HotelSettle &logic)
{
    window.Logic().Lines = logic.LinesOf(-1);
    window.LineGrid().SetEditable(FlexGrid::edNone);
    if (OrderLineBar *entry = window.LineEntry())
        entry->Lines().ShowLines();
    window.LineView()->Refresh();
}

void Lists(HotelOrderMode &, dlgOrder &window, FlexGrid &left)
{
    HotelSettlePane *pane = PaneOf(window);
    if (!pane)
        return;
    ShowSettleBills(pane->Logic(), left);
    ShowSettleLines(window, pane->Logic());
    // A member's discount changes the lines' prices and the bills' totals.
    QObject::connect(pane, &HotelSettlePane::refreshed, &window, [&window, pane, &left] {
        ShowSettleBills(pane->Logic(), left);
        ShowSettleLines(window, pane->Logic());
        if (OrderNavPane *nav = window.NavPane())
            nav->Refresh();
    });
}

// A member typed in the window's header is the settlement's member: the lines the pane
// settles take the member's discount.
void Member(HotelOrderMode &, dlgOrder &window, const QString &code)
{
    if (HotelSettlePane *pane = PaneOf(window))
        pane->TakeMember(code);
}

// The window's print: the receipt of a settlement written in it, else the guest bill of the
// place (after opening, while consuming, before settling).
bool Print(HotelOrderMode &mode, dlgOrder &window)
{
    const int direct = window.Logic().Options.printDirect;
    if (HotelSettlePane *pane = PaneOf(window); pane && pane->Logic().Settled())
        return PrintSettleReceipt(&window, mode.Db(), pane->Logic().Work(), pane->Logic().Prep(), direct);
    const QString bill = mode.Command() == 1162 || mode.Board().BillCode.isEmpty() ? mode.Work().BillCode
                                                                                    : mode.Board().BillCode;
    return PrintGuestBill(&window, mode.Db(), bill, direct);
}

// What is due and the change as the settle controls show them.
bool Amounts(dlgOrder &window, double &due, double &change)
{
    HotelSettlePane *pane = PaneOf(window);
    if (!pane)
        return false;
    due = Vb::Val(pane->Logic().SSText());
    change = Vb::Val(pane->Logic().ChangeText());
    return true;
}
}

void RegisterHotelSettle()
{
    HotelSettleHooks &hooks = gHotelSettleHooks();
    hooks.load = Load;
    hooks.ok = Ok;
    hooks.member = Member;
    hooks.print = Print;
    hooks.lists = Lists;
    hooks.amounts = Amounts;
}

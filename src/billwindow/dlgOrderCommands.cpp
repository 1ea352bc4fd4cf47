// The bill window's commands: toolbar buttons, menu items, detail commands, print and the bill openers.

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

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <utility>

namespace
{
const QString kSource = QStringLiteral("dlgOrder");
}

void dlgOrder::print(int mode, int direct)
{
    OrderWindow &w = m_logic;
    if (w.HotelMode) {
        // A front-desk command prints the guest bill, through its mode, with the lines as
        // typed.
        if (mode == 0) {
            if (w.HotelMode->LineKind() == 1 && w.HotelMode->Command() != 1166)
                takeLines();
            w.HotelMode->Print(*this);
        }
        else
            // The guest bill's template on the print window's design page.
            w.ProcPrintPreview(mode, 0, 0);
        return;
    }
    // An unaudited bill with changes is saved before it is printed.
    takeLines();
    if (w.HasOrder() && w.Order().CheckFlag == 0 && w.mbChanged && !w.ProcSaveOrder(false))
        return;
    w.ProcPrintPreview(mode, direct, w.Options.printMergeCode);
}

namespace
{
// A bill window of the definition lngID over the main window: a new bill, or the stored bill
// cOrder names; modal keeps the rest of the program waiting until it is closed.
OpenResult openBillWindow(const clsOrder *cOrder, int lngID, int msgId, bool modal)
{
    auto *w = new dlgOrder;
    if (!w->Logic().Init(cOrder, lngID, modal ? 1 : 0)) {
        delete w;
        return OpenResult::Fail(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(lngID));
    }
    w->Logic().SetMsgID(msgId);
    w->LoadWindow();
    if (modal)
        w->setWindowModality(Qt::ApplicationModal);
    MainWindow::ShowInWorkspace(w);
    return OpenResult{};
}
}  // namespace

void dlgOrder::addOperItems()
{
    QMenu *menu = Action(QStringLiteral("Oper"))->menu();
    const QList<QAction *> earlier = menu->actions();
    for (QAction *a : earlier)
        if (a->property("followUp").toBool())
            delete a;
    const QList<OperMenuItem> items = m_logic.OperItems();
    if (items.isEmpty())
        return;
    // The work plan's items replace the execute items; the other bill types add theirs.
    if (m_logic.mlngOrderType == 4701)
        menu->clear();
    else
        menu->addSeparator()->setProperty("followUp", true);
    for (const OperMenuItem &item : items) {
        QAction *a = menu->addAction(item.Caption, this, [this, item] {
            takeLines();
            if (!m_logic.ProcOperItem(item.Key))
                notAvailable(item.Caption);
        });
        a->setObjectName(item.Key);
        a->setProperty("followUp", true);
        a->setEnabled(item.Enabled);
    }
    m_logic.OpenFollowUp = [](const FollowUpResult &r) {
        const OpenResult opened = openBillWindow(&r.Bill.Header, r.OrderListID, r.OrderListID, r.Modal);
        if (!opened.Ok())
            MsgBox(opened.error, MsgService::OKOnly, MsgService::Exclamation);
    };
}

void dlgOrder::showInputFrame(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    m_logic.Options.inputMode = mode;
    // Scanning shows the bar-code box (and its anti-counterfeit option), manual entry the
    // code, quantity and price boxes.
    if (m_lineEntry)
        m_lineEntry->ShowInputFrame(mode);
    m_barCodeMode->setVisible(mode == 0);
}

void dlgOrder::FindLine()
{
    OrderWindow &w = m_logic;
    if (!m_lineEntry || w.mbLocked)
        return;
    // Fee bills (and the front desk's) get an empty fee line; goods bills the goods picker.
    if (w.mlngOrderType > 59) {
        m_lineEntry->Lines().ProcAddDelFee(2);
        m_view->Refresh();
    } else {
        m_lineEntry->ProcFindMtl();
    }
}

void dlgOrder::DetailCommand(int id)
{
    if (m_gridTools && m_gridTools->CodeLinesShown()) {
        m_gridTools->DetailCommand(id);
        return;
    }
    if (m_logic.mlDetailGridType != 92)
        return;
    if (id == 1125)
        m_logic.ProcAuth(3, m_detail->Row() - m_detail->FixedRows());
    else if (id == 1127)
        dlgGridSet::ShowFor(this, m_detail, 92, 0, nullptr);
}

void dlgOrder::notAvailable(const QString &caption) { ReportNotAvailable(m_logic.mlngMsgID, caption, kSource); }

// A front-desk command went through: every open manager of reservations and guest bills
// (a window above this layer, reached by its name) shows its list again.
static void ReloadOrderManagers()
{
    // A manager rebuilds its widgets as it reloads: the managers are found first, so that no
    // widget it deleted is looked at afterwards.
    QList<QPointer<QWidget>> managers;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("dlgOrderMng") && !w->isHidden())
            managers << w;
    for (const QPointer<QWidget> &w : managers)
        if (w)
            QMetaObject::invokeMethod(w, "LoadGridGroup");
}

void dlgOrder::Button(const QString &key)
{
    // A header figure still being typed counts as typed: the header discount, say, reaches
    // the lines as it would on leaving the field.
    const QString k = key.toLower();
    m_saving = k == QLatin1String("ok") || k == QLatin1String("save") || k == QLatin1String("saveadd");
    const bool taken = m_form->Items().ValidateEditInProgress();
    m_saving = false;
    if (!taken || !takeTypedCells())
        return;
    OrderWindow &w = m_logic;
    if (w.HotelMode && k == QLatin1String("ok")) {
        // The front-desk command: its checks and write, then it closes and follows up. An
        // expense's fee lines are read from the grid by the front desk itself.
        if (w.HotelMode->LineKind() != 2)
            takeLines();
        if (w.HotelMode->Ok(*this))
            ReloadOrderManagers();
        return;
    }
    if (k == QLatin1String("add")) {
        w.ProcOrder(2, true);
    } else if (k == QLatin1String("edit")) {
        takeLines();
        w.ProcOrder(3, true);
    } else if (k == QLatin1String("delete")) {
        w.DeleteCommand();
    } else if (k == QLatin1String("first") || k == QLatin1String("pre") || k == QLatin1String("next")
               || k == QLatin1String("last")) {
        takeLines();
        w.FindOrder(k == QLatin1String("first") ? 0 : k == QLatin1String("pre") ? 1 : k == QLatin1String("next") ? 2 : 3);
    } else if (k == QLatin1String("save")) {
        // The bill says itself that it was stored; the front-desk write is told here (settling
        // closes the window instead).
        if (saveBill() && w.HotelMode && w.HotelMode->Command() != 1166)
            MsgBox(QStringLiteral("已经成功保存到数据库中!"), MsgService::OKOnly, MsgService::Information);
    } else if (k == QLatin1String("saveadd")) {
        takeLines();
        w.ProcSaveOrder(true);
    } else if (k == QLatin1String("ok")) {
        if (saveBill())
            accept();
    } else if (k == QLatin1String("audit")) {
        w.ProcAudit(w.Order().CheckFlag == 0 ? 1 : 0);
    } else if (k == QLatin1String("oper")) {
        w.ProcExec(w.Order().FlagE > 0 ? 0 : 1);
    } else if (k == QLatin1String("printpreview")) {
        print(0, w.Options.printDirect);
    } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
        exportReport();
    } else if (k == QLatin1String("exit")) {
        CloseWindow();
    } else if (k == QLatin1String("design")) {
        design();
    } else if (QAction *a = Action(key)) {
        notAvailable(a->text());
    }
}

void dlgOrder::design()
{
    OrderWindow &w = m_logic;
    FormDesignerRequest r;
    r.billTypes = true;
    r.id = w.mlngID;
    r.softId = w.HotelMode ? gSoftID : w.TypeInfo().SoftID;
    r.dftRptTable = QStringLiteral("OrderDftRpt");
    const OpenResult res = OpenWith(gOpeners().config.FormDesigner, r);
    if (!ReportOpenResult(res, w.mlngMsgID, QStringLiteral("设计"), kSource) || res.result != 1 || !gDbSys)
        return;
    // What the header shows now goes back into the fields that the new layout still has.
    QList<QPair<QString, QString>> typed;
    for (const QString &field : w.HeaderFieldNames())
        typed.append({field, w.FieldText(field)});
    const bool changed = w.mbChanged;
    m_form->BuildBillHeader(*gDbSys, w.mlngID);
    for (const auto &f : typed)
        w.ShowFieldText(f.first, f.second);
    w.mbChanged = changed;
    const int file = w.LoadOrderDftRpt();
    const QSignalBlocker quiet(m_cmbFile);
    m_cmbFile->clear();
    m_cmbFile->addItems(w.ReportFiles);
    m_cmbFile->setCurrentIndex(file);
}

void dlgOrder::menuItem(const QString &key)
{
    OrderWindow &w = m_logic;
    if (key == QLatin1String("exec"))
        w.ProcExec(1);
    else if (key == QLatin1String("unexec"))
        w.ProcExec(0);
    else if (key == QLatin1String("execf"))
        w.ProcQuoteFlag(1);
    else if (key == QLatin1String("unexecf"))
        w.ProcQuoteFlag(0);
    else if (key == QLatin1String("auth"))
        w.ProcAuth(2);
    else if (key == QLatin1String("lineadd") && !w.mbLocked)
        addDelLine(2);
    else if (key == QLatin1String("linedelete") && !w.mbLocked) {
        addDelLine(4);
    } else if (key == QLatin1String("styleimp") || key == QLatin1String("styleexp")) {
        // The window's grid, bill type and header layout to or from a grid-style file.
        GridDispImpExp(key == QLatin1String("styleimp") ? 1 : -1, w.mlGridType != 0 ? m_grid : nullptr, w.mlGridType,
                       w.mlngID, 0);
        if (m_view)
            m_view->Refresh();
    } else if (key == QLatin1String("printdirect"))
        print(0, 1);
    else if (key == QLatin1String("printset") && w.HotelMode)
        print(1, 0);
    else if (key == QLatin1String("printset"))
        w.ProcPrintPreview(1, 0, 0);
}

void dlgOrder::RunCommand(int id)
{
    OrderWindow &w = m_logic;
    switch (id) {
    case 1:
    case 1166:
        Button(QStringLiteral("OK"));
        break;
    case 2:
        Button(QStringLiteral("Save"));
        break;
    case 3:
        if (savedForPrint())
            print(0, m_printDirect->isChecked() ? 1 : 0);
        break;
    case 4: {
        // F7 starts settling where the window offers it (the 结账 button of adding
        // consumption: confirm, then settle); elsewhere it confirms like F8.
        QAction *settle = m_saveBar ? m_saveBar->findChild<QAction *>(QStringLiteral("JZ")) : nullptr;
        if (settle && settle->isVisible() && settle->isEnabled())
            settle->trigger();
        else
            Button(QStringLiteral("OK"));
        break;
    }
    case 5:
    case 6:
        if (!m_lineEntry)
            break;
        // The bar-code box can only take the focus where it is shown: F3 shows it for this
        // window even where the option hides it.
        if (id == 5 && w.mlngPropType == 1)
            m_lineEntry->show();
        m_lineEntry->RunCommand(id, QString());
        break;
    case 7:
        CloseWindow();
        break;
    case 8:
        if (w.HotelMode && w.HotelMode->Command() == 1164)
            PrintNew();
        else
            Button(QStringLiteral("PrintPreview"));
        break;
    default:
        break;
    }
}

void RegisterBillWindowOpeners()
{
    RegisterPopupWindows();
    gOpeners().bills.NewBill = [](int orderType, int msgId) { return openBillWindow(nullptr, orderType, msgId, false); };
    gOpeners().bills.SavedBill = [](const clsOrder &bill, int orderListId, bool modal) {
        return openBillWindow(&bill, orderListId, orderListId, modal);
    };
}

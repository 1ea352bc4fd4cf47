// The bill window's load and show of a bill, the lines taken from the grid, and its save.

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
#include <QBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <utility>

// Puts the window together in a fixed order: the line grid with its line entry, tools and side
// pane, then the header boxes, then the bill or the front-desk command, and last the report list
// and the option boxes. The line entry has to exist before the tools and the pane, which are built
// on its lines, and the header before its fields are looked up. The loaded mark is down from the
// first statement to the end, so code that runs in between can tell a half-built window from a
// finished one.
void dlgOrder::LoadWindow()
{
    OrderWindow &w = m_logic;
    w.SetLoaded(false);
    setWindowTitle(w.WindowCaption());
    m_name->setText(w.mstrCaption);
    if (w.HotelMode)
        w.mlngPropType = w.HotelMode->LineKind();
    if (w.mlGridType != 0) {
        InitGridByType(*m_grid, w.mlGridType, true, w.mlngMsgID);
        m_grid->SetEditable(FlexGrid::edKbdMouse);
        if (w.mlDetailGridType == 92) {
            InitGridByType(*m_detail, 92, true, 0);
            m_detailView->show();
        }
        // Place rows (the front desk's open and reserve) take their edits and the places
        // chosen in the tree through the same line entry; its boxes and sum row stay hidden.
        if (w.mlngPropType == 1 || w.mlngPropType == 2 || w.mlngPropType == 3 || !w.HotelMode) {
            // The line entry is created for kinds 1, 2 and 3 and for ordinary bills of any kind. A
            // front-desk command of another kind goes without it, which is why showBill and
            // takeLines test m_lineEntry before they use it.
            m_lineEntry = new OrderLineBar(m_logic, *m_grid, m_view, m_gridBox, m_gridBox->indexOf(m_gridSplit), this);
            m_lineEntry->RelOrder = [this](int kind) { relOrder(kind); };
            OrderHeaderAccess &header = m_lineEntry->Lines().Header;
            header.has = m_logic.HasField;
            header.text = m_logic.FieldText;
            header.setText = m_logic.ShowFieldText;
            // Header discount and tax reach the lines by the line entry's rules (goods that
            // allow a discount, per-group discounts, stored lines untouched).
            m_logic.ApplyHeaderToLines = [this](const QString &key, double value) {
                // Rows typed in the grid are taken first; otherwise the new discount or tax would
                // be worked out on lines that lack the latest entries.
                takeLines();
                UpdateLinesByHeader(m_lineEntry->Lines(), key, value);
            };
            // The tools and the side pane are handed the line entry's own lines object, so they
            // work on the same lines and not on a second set.
            m_gridTools = new OrderGridTools(m_lineEntry->Lines(), m_view, m_lineEntry->Lines().SumGrid, *m_detail,
                                             m_detailView, m_gridBox, this);
            m_gridTools->FindGoods = [this] { m_lineEntry->ProcFindMtl(); };
            m_navPane = new OrderNavPane(m_lineEntry->Lines(), m_view, m_gridBox, this);
            if (w.mlngPropType == 3) {
                m_lineEntry->setVisible(false);
                m_lineEntry->SetSumRowVisible(false);
            }
        }
    } else {
        m_view->hide();
    }
    if (gDbSys)
        m_form->BuildBillHeader(*gDbSys, w.mlngID);
    w.SetOpinionAsker([this](QString &text) {
        bool ok = false;
        text = QInputDialog::getText(this, QStringLiteral("评审"), QStringLiteral("请输入评审意见"), QLineEdit::Normal,
                                     QString(), &ok);
        // The result tells a cancelled question from an empty opinion: both leave the text empty,
        // but only cancelling returns false.
        return ok;
    });
    if (w.HotelMode) {
        // A front-desk command instead of a bill; the clock runs while the window is open.
        w.HotelMode->Load(*this);
        m_hotelTimer = new QTimer(this);
        // The timer belongs to the window and outlives this method, so HotelMode is tested again
        // at each tick.
        connect(m_hotelTimer, &QTimer::timeout, this, [this] {
            if (m_logic.HotelMode)
                m_logic.HotelMode->Tick(*this);
        });
        m_hotelTimer->start(1000);
    } else {
        w.InitOrderData();
        addOperItems();
        if (w.mlngModal == 1)
            m_flag->setText(w.mstrMsg);
    }
    {
        const int file = w.LoadOrderDftRpt();
        // Mutes the box until the end of this block. Clearing and refilling it would otherwise
        // emit index changes as if the operator had picked another report.
        const QSignalBlocker quiet(m_cmbFile);
        m_cmbFile->clear();
        m_cmbFile->addItems(w.ReportFiles);
        m_cmbFile->setCurrentIndex(file);
    }
    // The options, each box set from its stored value.
    w.LoadOptions();
    // A copy, so that a signal emitted while one box is being set cannot alter the values still to
    // be read for the boxes after it.
    const OrderWindowOptions o = w.Options;
    m_printDirect->setChecked(o.printDirect == 1);
    m_showFZ->setChecked(o.showTMInput == 1);
    m_printGroup->setChecked(o.printGroup == 1);
    m_mergeCode->setChecked(o.printMergeCode == 1);
    m_showCode->setChecked(o.showCode == 1);
    m_barCodeMode->setChecked(o.barCodeMode == 1);
    if (o.inputMode == 0)
        m_scanMode->setChecked(true);
    else if (o.inputMode == 1)
        m_manualMode->setChecked(true);
    // A stored mode other than 0 or 1 checks neither radio button here, but the frame is still
    // given the value.
    showInputFrame(o.inputMode);
    m_mergeCode->setVisible(w.mlngPropType == 1);
    m_printGroup->setVisible(gSoftID == 22);
    // setChecked emits the same signal as a click, so m_showing is up around it to mark the change
    // as the window's own.
    m_showing = true;
    m_fzUnit->setChecked(MultiUnitSetting() == 1);
    m_showing = false;
    restorePanes();
    if (w.HotelMode && w.HotelMode->Command() == 1164)
        AddPrintNewButton();
    Action(QStringLiteral("ImpBarCode"))->setVisible(m_lineEntry && w.mlngPropType == 1);
    if (m_navPane)
        m_navPane->Load();
    // Nor can it be pasted in: the header's discount is read-only to him.
    if (ControlItem *agio = m_form->Items().GetItem(QStringLiteral("Agio")); agio && agio->txtBox && IsDiscountDenied(w.mlngMsgID))
        agio->txtBox->setReadOnly(true);
    w.SetLoaded(true);
    // Cleared last, because filling the boxes above may have raised it, and a window that has just
    // opened holds no edit of the operator's.
    w.mbChanged = false;
}

// Redraws the window from the bill held by OrderWindow: header boxes first, then the lines by
// their kind, the reviews, the status labels, and finally the buttons. It can run again for
// another bill, so each part has to clear what the former bill left behind.
void dlgOrder::showBill()
{
    // Stays up for the whole redraw and is lowered only in the last statement. An early return
    // added in between would leave the window marked as still drawing.
    m_showing = true;
    OrderWindow &w = m_logic;
    clsOrder &o = w.Order();
    o.LoadControls(m_form->Items());
    // The bill's code is the window's own box: the header exchange leaves it out.
    if (ControlItem *code = m_form->Items().GetItem(QStringLiteral("Code")))
        code->SetText(w.CodeText);
    if (w.mlGridType != 0 && w.mlngPropType == 1) {
        const int fixed = m_grid->FixedRows();
        // One extra row is kept for typing unless the bill is locked. With 1 fixed row and 3
        // lines, a locked bill gets 4 rows and an open one 5, where rows 1 to 3 hold the lines and
        // row 4 is the entry row.
        m_grid->SetRows(fixed + w.Lines.size() + (w.mbLocked ? 0 : 1));
        for (int i = 0; i < w.Lines.size(); ++i)
            UpdateMtlToGrid(*m_grid, w.Lines[i], fixed + i, true);
        // The empty entry row may be a row of the bill shown before: it gives up that bill's
        // line too, which the totals and the save would read as this bill's.
        if (!w.mbLocked) {
            for (int c = 0; c < m_grid->Cols(); ++c)
                m_grid->SetTextMatrix(m_grid->Rows() - 1, c, QString());
            m_grid->SetRowData(m_grid->Rows() - 1, QVariant());
        }
        m_grid->SetEditable(w.mbLocked ? FlexGrid::edNone : FlexGrid::edKbdMouse);
        if (m_lineEntry) {
            // The header goods are the current goods item: quantities typed in the header
            // scale from its stored quantity.
            if (w.mlngOrderType == 58)
                m_lineEntry->Lines().mcMtl = w.mcCurMtl ? w.mcCurMtl->Clone() : clsMtlPtr();
            m_lineEntry->Refresh();
        }
        m_view->Refresh();
    } else if (w.mlGridType != 0 && (w.mlngPropType == 2 || w.mlngPropType == 4)) {
        // Fees and certificate lines have their own drawing routines, which are told whether the
        // bill may still be edited. Kind 3 draws no lines here.
        if (w.mlngPropType == 2)
            ShowFeeLines(*m_grid, w.Fees, !w.mbLocked);
        else
            ShowCertLines(*m_grid, w.CertLines, !w.mbLocked);
        m_grid->SetEditable(w.mbLocked ? FlexGrid::edNone : FlexGrid::edKbdMouse);
        if (m_lineEntry)
            m_lineEntry->Refresh();
        m_view->Refresh();
    }
    if (m_gridTools)
        m_gridTools->ShowBill();
    if (w.mlDetailGridType == 92) {
        // Cutting back to the fixed rows drops the reviews of the bill shown before.
        m_detail->SetRows(m_detail->FixedRows());
        for (const OrderReview &r : w.Reviews) {
            // The old row count is the index of the row about to be added: with 1 fixed row the
            // first review lands in row 1, the second in row 2.
            const int i = m_detail->Rows();
            m_detail->SetRows(i + 1);
            m_detail->SetTextMatrix(i, m_detail->ColIndex(QStringLiteral("ID")), QString::number(r.id));
            m_detail->SetTextMatrix(i, m_detail->ColIndex(QStringLiteral("BillCode")), r.billCode);
            m_detail->SetTextMatrix(i, m_detail->ColIndex(QStringLiteral("AuthMan")), r.authMan);
            m_detail->SetTextMatrix(i, m_detail->ColIndex(QStringLiteral("AuthDate")), r.authDate);
            m_detail->SetTextMatrix(i, m_detail->ColIndex(QStringLiteral("AuthCont")), r.authCont);
            m_detail->SetTextMatrix(i, m_detail->ColIndex(QStringLiteral("AuthMemo")), r.authMemo);
        }
        m_detailView->Refresh();
    }
    // The command states are read once, after the bill is in place, and the buttons below only
    // mirror them. A rule about when a command is offered belongs in OrderWindow, not here.
    const OrderCommandStates s = w.Commands();
    m_flag->setText(w.FlagText());
    m_flag->setStyleSheet(o.FlagE == -1 ? QStringLiteral("color: red") : QString());
    // Order type 46 shows the flag only once CheckFlag is 1; the other types follow auditDisplay
    // alone.
    m_flag->setVisible(s.auditDisplay && !(w.mlngOrderType == 46 && o.CheckFlag != 1));
    m_flagF->setText(w.QuoteFlagText());
    bool red = false;
    // OwedText also sets red through the pointer, so it has to run before the colour is chosen. An
    // empty text hides the label.
    const QString owed = w.OwedText(&red);
    m_sfk->setText(owed);
    m_sfk->setVisible(!owed.isEmpty());
    m_sfk->setStyleSheet(red ? QStringLiteral("color: red") : QString());
    m_auth->setText(o.CheckFlag == 1 ? QStringLiteral("审核人：") + o.AuthMan + QStringLiteral("  审核日期：") + o.AuthDate
                                     : QString());
    m_auth->setVisible(s.auditDisplay);

    // Passes over a key that has no action, whereas the lines that call Action(...)-> directly
    // rely on that action being there.
    auto show = [this](const QString &key, bool on) {
        if (QAction *a = Action(key))
            a->setVisible(on);
    };
    show(QStringLiteral("Add"), s.add);
    show(QStringLiteral("Delete"), s.del);
    Action(QStringLiteral("Delete"))->setText(s.deleteCaption);
    show(QStringLiteral("Save"), s.save);
    show(QStringLiteral("OK"), s.ok);
    for (const QString &k : {QStringLiteral("sep0"), QStringLiteral("First"), QStringLiteral("Pre"), QStringLiteral("Next"),
                             QStringLiteral("Last"), QStringLiteral("sep1"), QStringLiteral("sep2")})
        show(k, s.paging);
    show(QStringLiteral("Audit"), s.audit);
    Action(QStringLiteral("Audit"))->setText(s.auditCaption);
    Action(QStringLiteral("Audit"))->menu()->setEnabled(s.auditMenu);
    show(QStringLiteral("Oper"), s.oper);
    for (const QString &k : {QStringLiteral("Audit"), QStringLiteral("Oper"), QStringLiteral("Delete"), QStringLiteral("Edit"),
                             QStringLiteral("Excel"), QStringLiteral("PrintPreview")})
        Action(k)->setEnabled(s.billCommandsEnabled);
    // Must follow the loop above, which has just enabled Oper by the general state; this narrows
    // it by the operator commands' own state.
    Action(QStringLiteral("Oper"))->setEnabled(s.billCommandsEnabled && s.operEnabled);
    m_saveBar->setVisible(s.saveAddBar);
    m_lineBar->setVisible(s.lineBars);
    m_quoteBar->setVisible(s.quoteBar || s.reviewButton);
    Action(QStringLiteral("relorder"))->setVisible(s.quoteBar);
    Action(QStringLiteral("relorder"))->setText(s.quoteCaption);
    show(QStringLiteral("relauth"), s.reviewButton);
    // Goods bills only: the copied lines are goods lines.
    show(QStringLiteral("preorder"), s.quoteBar && m_logic.mlngOrderType < 60);
    show(QStringLiteral("relcgjh"), s.quotePurchasePlan);
    show(QStringLiteral("relxsdd"), s.quoteSalesOrder);
    m_form->setEnabled(!s.locked);
    m_showing = false;
}

// A value still in an open cell editor is not yet in the grid, so reading the grid would miss it.
// Returns false at the first grid that refuses its edit, and the caller should then stop.
bool dlgOrder::takeTypedCells()
{
    for (FlexGrid *g : {m_grid, m_detail})
        if (g && g->IsEditing() && !g->CommitEdit())
            return false;
    return true;
}

// Brings what the grid shows back into OrderWindow, by line kind: 2 fills Fees, 4 fills CertLines
// and 1 the goods lines. With no grid or another kind nothing is touched. Saving, printing and
// header changes call this first, so that they work on current lines.
void dlgOrder::takeLines()
{
    OrderWindow &w = m_logic;
    if (w.mlGridType != 0 && w.mlngPropType == 2) {
        w.Fees = TakeFeeLines(*m_grid);
        if (m_lineEntry)
            CalcOrderFeePrice(m_lineEntry->Lines());
        return;
    }
    if (w.mlGridType != 0 && w.mlngPropType == 4) {
        w.CertLines = TakeCertLines(*m_grid);
        return;
    }
    if (w.mlGridType == 0 || w.mlngPropType != 1)
        return;
    // Has to come before the line entry's turn, because that branch returns and would skip it.
    if (m_gridTools)
        m_gridTools->TakeLines();
    if (m_lineEntry) {
        // The line objects carry every edit already: they are the lines.
        m_lineEntry->Lines().TakeLines();
        return;
    }
    QList<clsMtlPtr> lines;
    bool typed = false;
    // Used only when there is no line entry: the lines are rebuilt from the rows and replace the
    // former list as a whole. A row with neither code nor name is dropped, which also removes the
    // empty entry row.
    for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r) {
        clsMtlPtr m = m_grid->RowObject<clsMtl>(r);
        if (!m)
            m = clsMtl::New();
        // A line already stored keeps the values of its object; only unsaved lines are read from
        // the grid text.
        if (!m->IsSaved)
            UpdateGridRowToMtl(*m_grid, r, m);
        if (!m->Code.isEmpty() || !m->name.isEmpty()) {
            lines << m;
            typed = typed || !m->IsSaved;
        }
    }
    w.Lines = lines;
    // Any kept unsaved line marks the bill as changed; a bill made up of stored lines alone is
    // left as it was.
    if (typed)
        w.MarkChanged();
}

// Saves either through the front-desk command or as an ordinary bill. Only the ordinary path sets
// mRet to 1, and only after a successful save, so a refused save leaves the former result
// standing.
bool dlgOrder::saveBill()
{
    OrderWindow &w = m_logic;
    if (w.HotelMode) {
        // For line kind 2 takeLines would overwrite Fees from the grid, so the command's own Save
        // is left to deal with those lines.
        if (w.HotelMode->LineKind() != 2)
            takeLines();
        return w.HotelMode->Save(*this);
    }
    takeLines();
    if (!w.ProcSaveOrder(false))
        return false;
    w.mRet = 1;
    return true;
}

// Returns true when printing may go ahead. The steps depend on each other: the open cell is
// committed, then the lines are taken, which may raise mbChanged, and only then is that mark
// tested.
bool dlgOrder::savedForPrint()
{
    OrderWindow &w = m_logic;
    if (!takeTypedCells())
        return false;
    takeLines();
    // An ordinary bill counts as unsaved only while its CheckFlag is 0; with another flag it
    // prints without a question. A front-desk window goes by the changed mark alone.
    const bool unsaved = w.mbChanged && (w.HotelMode || (w.HasOrder() && w.Order().CheckFlag == 0));
    if (!unsaved)
        return true;
    if (MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"), MsgService::YesNo,
               MsgService::Question) != MsgService::Yes)
        return false;
    // Printing depends on the save: a failure here stops it, just as declining the question does.
    return saveBill();
}

void dlgOrder::addDelLine(int iType)
{
    OrderLines *lines = Lines();
    if (!lines)
        return;
    // The rights, the question naming the rows and the row numbers are the line entry's.
    if (lines->IsGoodsBill())
        lines->ProcAddDelMtl(iType);
    else
        lines->ProcAddDelFee(iType);
    // The rows have just been added or removed, so the bill's lines are taken again before the
    // totals and the view are refreshed from them.
    takeLines();
    m_lineEntry->Refresh();
    m_view->Refresh();
}

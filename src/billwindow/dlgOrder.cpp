// The bill window: its toolbar, its panes built and kept, and its closing.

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
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// Builds the bill window and governs its closing. The constructor lays out toolbars, the header
// form, two splitters and the options row, then gives m_logic callbacks through which it reads and
// fills the widgets. Toolbar buttons made by add() run Button(key), menu entries mostly run
// menuItem(), and the function keys run RunCommand(). Options flow from the boxes into
// m_logic.Options, which restorePanes() reads to decide what shows. Closing goes through
// closeEvent(), which takes the typed values, lets m_logic decide, and only then stores options,
// column widths and pane sizes.
QAction *dlgOrder::add(QToolBar *bar, const QString &key, const QString &caption, const QString &tip)
{
    QAction *a = bar->addAction(caption);
    // The button is off while its command runs (a second click cannot start it twice).
    connect(a, &QAction::triggered, this, [this, a, key] {
        // The command may destroy the window and this button with it. The guard is then null, and
        // nothing after Button(key) may touch the button or m_logic.
        QPointer<QAction> guard(a);
        a->setEnabled(false);
        Button(key);
        if (!guard || key == QLatin1String("Exit"))
            return;
        static const QStringList billCommands{QStringLiteral("Audit"), QStringLiteral("Oper"), QStringLiteral("Delete"),
                                              QStringLiteral("Edit"), QStringLiteral("Excel"), QStringLiteral("PrintPreview")};
        // The states are read after the command because it may have changed the bill. A key
        // outside the list comes back on regardless, so Save is enabled again. A listed key needs
        // billCommandsEnabled, and Oper needs operEnabled as well: with the first true and the
        // second false, Audit comes on and Oper stays off.
        const OrderCommandStates states = m_logic.Commands();
        guard->setEnabled(!billCommands.contains(key)
                          || (states.billCommandsEnabled && (key != QLatin1String("Oper") || states.operEnabled)));
    });
    // The object name keeps the key's spelling, while the map below holds it in lower case.
    // Action("PrintPreview") and Action("printpreview") therefore find the same button.
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    m_actions.insert(key.toLower(), a);
    return a;
}

dlgOrder::dlgOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgOrder"));
    // Qt deletes the window after an accepted close, so a caller must not use its pointer past
    // that point. A close event that is ignored leaves the window alive.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    // The bill commands.
    m_top = new QToolBar(this);
    m_top->setToolButtonStyle(Qt::ToolButtonTextOnly);
    add(m_top, QStringLiteral("Add"), QStringLiteral("增加"));
    add(m_top, QStringLiteral("Edit"), QStringLiteral("修改"));
    add(m_top, QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("删除当前记录"));
    // Separators get keys of their own, so Action("sep0") reaches them as it does a button. They
    // bypass add() and have no command behind them.
    m_actions.insert(QStringLiteral("sep0"), m_top->addSeparator());
    add(m_top, QStringLiteral("First"), QStringLiteral("首项"), QStringLiteral("跳转到首项"));
    add(m_top, QStringLiteral("Pre"), QStringLiteral("前项"), QStringLiteral("跳转到前项"));
    add(m_top, QStringLiteral("Next"), QStringLiteral("后项"), QStringLiteral("跳转到下项"));
    add(m_top, QStringLiteral("Last"), QStringLiteral("末项"), QStringLiteral("跳转到最后项"));
    m_actions.insert(QStringLiteral("sep1"), m_top->addSeparator());
    add(m_top, QStringLiteral("Excel"), QStringLiteral("导出"), QStringLiteral("导出到Excel"));
    QAction *print = add(m_top, QStringLiteral("PrintPreview"), QStringLiteral("打印"), QStringLiteral("打印预览单据"));
    auto *printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("直接打印"), this, [this] { menuItem(QStringLiteral("printdirect")); });
    printMenu->addAction(QStringLiteral("报表设置"), this, [this] { menuItem(QStringLiteral("printset")); });
    print->setMenu(printMenu);
    // The template the bill prints with, of those its bill type offers.
    m_cmbFile = new QComboBox(m_top);
    m_cmbFile->setObjectName(QStringLiteral("cmbFile"));
    m_cmbFile->setMinimumWidth(120);
    m_cmbFile->setToolTip(QStringLiteral("报表文件"));
    m_top->addWidget(m_cmbFile)->setObjectName(QStringLiteral("cmbFile"));
    // The activated signal comes from a user's choice, not from code that fills the list or sets
    // its index, so loading the templates does not count as choosing one.
    connect(m_cmbFile, &QComboBox::activated, this, [this](int index) { m_logic.ChooseReportFile(index); });
    QAction *audit = add(m_top, QStringLiteral("Audit"), QStringLiteral("审核"), QStringLiteral("审核单据"));
    auto *auditMenu = new QMenu(this);
    auditMenu->addAction(QStringLiteral("评审"), this, [this] { menuItem(QStringLiteral("auth")); });
    audit->setMenu(auditMenu);
    QAction *oper = add(m_top, QStringLiteral("Oper"), QStringLiteral("操作"));
    auto *operMenu = new QMenu(this);
    operMenu->addAction(QStringLiteral("执行"), this, [this] { menuItem(QStringLiteral("exec")); });
    operMenu->addAction(QStringLiteral("反执行"), this, [this] { menuItem(QStringLiteral("unexec")); });
    operMenu->addAction(QStringLiteral("引用完成"), this, [this] { menuItem(QStringLiteral("execf")); });
    operMenu->addAction(QStringLiteral("反引用"), this, [this] { menuItem(QStringLiteral("unexecf")); });
    oper->setMenu(operMenu);
    m_actions.insert(QStringLiteral("sep2"), m_top->addSeparator());
    QAction *design = add(m_top, QStringLiteral("Design"), QStringLiteral("设计"), QStringLiteral("设计单据样式"));
    auto *designMenu = new QMenu(this);
    m_actions.insert(QStringLiteral("styleexp"),
                     designMenu->addAction(QStringLiteral("导出设计样式"), this, [this] { menuItem(QStringLiteral("styleexp")); }));
    m_actions.insert(QStringLiteral("styleimp"),
                     designMenu->addAction(QStringLiteral("导入设计样式"), this, [this] { menuItem(QStringLiteral("styleimp")); }));
    design->setMenu(designMenu);
    add(m_top, QStringLiteral("Save"), QStringLiteral("保存"), QStringLiteral("保存当前单据"));
    add(m_top, QStringLiteral("OK"), QStringLiteral("确定"));
    add(m_top, QStringLiteral("Exit"), QStringLiteral("退出"));
    // With this mode a click on the caption runs the button's own command and only the arrow opens
    // the menu. Qt's default would open the menu after a long press. The loop has to follow the
    // add() calls, since it finds the buttons through m_actions.
    for (const QString &k : {QStringLiteral("PrintPreview"), QStringLiteral("Audit"), QStringLiteral("Oper"), QStringLiteral("Design")}) {
        if (auto *b = qobject_cast<QToolButton *>(m_top->widgetForAction(Action(k))))
            b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    layout->addWidget(m_top);

    // Title, flags and the code and date of the bill.
    auto *top = new QHBoxLayout;
    m_saveBar = new QToolBar(this);
    m_saveBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    add(m_saveBar, QStringLiteral("SaveAdd"), QStringLiteral("保存并增加"), QStringLiteral("保存当前单据并增加一个新的单据"));
    top->addWidget(m_saveBar);
    m_name = new QLabel(this);
    QFont big = m_name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_name->setFont(big);
    m_flag = new QLabel(this);
    m_flagF = new QLabel(this);
    m_sfk = new QLabel(this);
    top->addStretch();
    top->addWidget(m_name);
    top->addStretch();
    top->addWidget(m_sfk);
    top->addWidget(m_flagF);
    top->addWidget(m_flag);
    layout->addLayout(top);
    m_auth = new QLabel(this);
    top->addWidget(m_auth);
    m_form = new FormPanel(this);
    // The form reports its field events to this window, arriving in Change, Validate, Click and
    // KeyPress. The base class is private, so the conversion compiles only inside this class.
    m_form->SetEvents(this);
    m_form->SetOwnButtons(true);
    // The header over the line area, the line grid beside the detail grid: panes the user
    // may size, kept per window.
    m_mainSplit = new QSplitter(Qt::Vertical, this);
    m_mainSplit->setObjectName(QStringLiteral("elcMain"));
    // Dragging a splitter handle cannot shrink a pane to nothing; a pane disappears only when code
    // hides it.
    m_mainSplit->setChildrenCollapsible(false);
    m_mainSplit->addWidget(m_form);
    auto *gridArea = new QWidget(m_mainSplit);
    m_gridBox = new QVBoxLayout(gridArea);
    m_gridBox->setContentsMargins(0, 0, 0, 0);
    m_mainSplit->addWidget(gridArea);
    // Index 1 is the line area, so extra window height goes to the lines and not to the header.
    // restorePanes() relies on the same index, so the order of the two addWidget calls matters.
    m_mainSplit->setStretchFactor(1, 1);
    layout->addWidget(m_mainSplit, 1);

    // The line toolbar and the quote toolbar above the line grid.
    auto *bars = new QHBoxLayout;
    m_lineBar = new QToolBar(this);
    m_lineBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_lineBar->addAction(QStringLiteral("增加"), this, [this] { menuItem(QStringLiteral("lineadd")); });
    m_lineBar->addAction(QStringLiteral("删除"), this, [this] { menuItem(QStringLiteral("linedelete")); });
    QAction *find = m_lineBar->addAction(QStringLiteral("查找"), this, [this] { FindLine(); });
    find->setObjectName(QStringLiteral("Find"));
    find->setToolTip(QStringLiteral("选择商品"));
    // Keys put into the map directly must be written in lower case, because Action() lowers the
    // key it is asked for. An entry stored as "Find" would never be found.
    m_actions.insert(QStringLiteral("find"), find);
    m_lineBar->addAction(QStringLiteral("导出"), this, [this] { ExportGrid(this, *m_grid, m_logic.mstrCaption); });
    QAction *impLines = m_lineBar->addAction(QStringLiteral("导入"), this, [this] {
        // Lines() is null for a bill type without a line grid, and a locked bill takes no imported
        // lines. Either case ends the command without a message from here.
        if (OrderLines *lines = Lines(); lines && !m_logic.mbLocked)
            ProcImpLineList(*lines, this);
    });
    impLines->setObjectName(QStringLiteral("Import"));
    m_actions.insert(QStringLiteral("import"), impLines);
    QAction *impCodes = m_lineBar->addAction(QStringLiteral("导入卡号"), this, [this] {
        if (OrderLines *lines = Lines(); lines && !m_logic.mbLocked)
            ProcImpBarCodeList(*lines, this);
    });
    impCodes->setObjectName(QStringLiteral("ImpBarCode"));
    m_actions.insert(QStringLiteral("impbarcode"), impCodes);
    // Price files carry the prices of these lines to another bill's lines.
    QAction *expPrice = m_lineBar->addAction(QStringLiteral("导出单价"), this, [this] { ImportExportMtlPrice(*m_grid, -1); });
    expPrice->setObjectName(QStringLiteral("ExpPrice"));
    m_actions.insert(QStringLiteral("expprice"), expPrice);
    QAction *impPrice = m_lineBar->addAction(QStringLiteral("导入单价"), this, [this] {
        // The lock is tested first, so a locked bill never reaches the import. When the import
        // returns false, no lines are taken, nothing is recalculated and the bill is not marked
        // changed.
        if (m_logic.mbLocked || !ImportExportMtlPrice(*m_grid, 1))
            return;
        takeLines();
        if (m_lineEntry)
            CalcOrderMtlPrice(m_lineEntry->Lines());
        // Marking the bill changed makes the imported prices count as an edit.
        m_logic.MarkChanged();
        m_view->Refresh();
    });
    impPrice->setObjectName(QStringLiteral("ImpPrice"));
    m_actions.insert(QStringLiteral("impprice"), impPrice);
    bars->addWidget(m_lineBar);
    m_quoteBar = new QToolBar(this);
    m_quoteBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The number passed to relOrder() is the source kind the related-bill picker receives: 0 from
    // this button, 4 and 2 from the menu entries below.
    QAction *rel = m_quoteBar->addAction(QStringLiteral("引用订单"), this, [this] { relOrder(0); });
    rel->setObjectName(QStringLiteral("relorder"));
    m_actions.insert(QStringLiteral("relorder"), rel);
    m_quoteMenu = new QMenu(this);
    QAction *a = m_quoteMenu->addAction(QStringLiteral("引用出入库商品"), this, [this] { preOrder(); });
    m_actions.insert(QStringLiteral("preorder"), a);
    a = m_quoteMenu->addAction(QStringLiteral("引用采购计划(请购)单"), this, [this] { relOrder(4); });
    m_actions.insert(QStringLiteral("relcgjh"), a);
    a = m_quoteMenu->addAction(QStringLiteral("引用销售订单"), this, [this] { relOrder(2); });
    m_actions.insert(QStringLiteral("relxsdd"), a);
    rel->setMenu(m_quoteMenu);
    QAction *auth = m_quoteBar->addAction(QStringLiteral("评审"), this, [this] { menuItem(QStringLiteral("auth")); });
    auth->setToolTip(QStringLiteral("审核意见"));
    m_actions.insert(QStringLiteral("relauth"), auth);
    QAction *sizes = m_quoteBar->addAction(QStringLiteral("尺码显示"), this, [this] {
        if (m_lineEntry)
            ShowSizeColumns(m_lineEntry->Lines());
    });
    sizes->setObjectName(QStringLiteral("sizecols"));
    m_actions.insert(QStringLiteral("sizecols"), sizes);
    bars->addWidget(m_quoteBar);
    bars->addStretch();
    m_gridBox->addLayout(bars);
    m_modeRow = new QHBoxLayout;
    m_gridBox->addLayout(m_modeRow);

    // The grids get no parent, so Qt does not delete them; the destructor does. The views are
    // children of the splitter and only work on these grids.
    m_grid = new FlexGrid;
    m_gridSplit = new QSplitter(Qt::Horizontal, gridArea);
    m_gridSplit->setObjectName(QStringLiteral("elcGrid"));
    m_view = new FlexGridView(m_grid, m_gridSplit);
    m_detail = new FlexGrid;
    m_detailView = new FlexGridView(m_detail, m_gridSplit);
    m_detailView->hide();
    m_gridSplit->addWidget(m_view);
    m_gridSplit->addWidget(m_detailView);
    m_gridSplit->setStretchFactor(0, 1);
    m_gridBox->addWidget(m_gridSplit, 1);
    // Subtracting the fixed rows turns a grid row into an entry index counted from 0. With one
    // fixed row, a double-click on row 3 passes 2.
    connect(m_detail, &FlexGrid::DblClick, this, [this] { m_logic.ProcAuth(3, m_detail->Row() - m_detail->FixedRows()); });
    // The review entries' menu (the code lines' own is the line tools').
    m_detailView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_detailView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Only detail grid type 92 has this menu; for other types the right click does nothing
        // here.
        if (m_logic.mlDetailGridType != 92)
            return;
        QMenu menu(m_detailView);
        // The id is copied into the lambda because the item list is gone when the loop ends, while
        // the command runs later, from menu.exec(). Capturing item by reference would leave it
        // dangling.
        for (const LineMenuItem &item : DetailMenuItems(92))
            menu.addAction(item.caption, this, [this, id = item.id] { DetailCommand(id); });
        menu.exec(m_detailView->mapToGlobal(at));
    });

    // The window's options.
    auto *opts = new QHBoxLayout;
    m_scanMode = new QRadioButton(QStringLiteral("条码扫描模式"), this);
    m_manualMode = new QRadioButton(QStringLiteral("手工模式"), this);
    m_showFZ = new QCheckBox(QStringLiteral("辅助输入"), this);
    m_barCodeMode = new QCheckBox(QStringLiteral("带防伪码混合输入"), this);
    m_printDirect = new QCheckBox(QStringLiteral("直接到打印机"), this);
    m_mergeCode = new QCheckBox(QStringLiteral("编码相同打印合并"), this);
    m_printGroup = new QCheckBox(QStringLiteral("按照商品类别打印"), this);
    m_showCode = new QCheckBox(QStringLiteral("显示编码"), this);
    m_fzUnit = new QCheckBox(QStringLiteral("多单位"), this);
    m_fzUnit->setObjectName(QStringLiteral("chkFZUnit"));
    m_fzUnit->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{m_scanMode, m_manualMode, m_showFZ, m_barCodeMode, m_printDirect,
                                                       m_mergeCode, m_printGroup, m_showCode, m_fzUnit})
        opts->addWidget(w);
    opts->addStretch();
    layout->addLayout(opts);
    m_optionsRow = opts;
    // The pointer to member lets one lambda serve each of these boxes. The options are ints, so a
    // box stores 1 or 0. The toggled signal also fires when code changes the box, so the option
    // follows that too.
    auto bind = [this](QCheckBox *box, int OrderWindowOptions::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) { m_logic.Options.*member = on ? 1 : 0; });
    };
    bind(m_showFZ, &OrderWindowOptions::showTMInput);
    bind(m_barCodeMode, &OrderWindowOptions::barCodeMode);
    bind(m_printDirect, &OrderWindowOptions::printDirect);
    bind(m_mergeCode, &OrderWindowOptions::printMergeCode);
    bind(m_printGroup, &OrderWindowOptions::printGroup);
    bind(m_showCode, &OrderWindowOptions::showCode);
    // This box bypasses bind() because its value goes through SetMultiUnit(). The columns are
    // reloaded only when that call returns true and the bill has a line grid. While m_showing is
    // set the window itself is filling widgets, and nothing happens.
    connect(m_fzUnit, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing && SetMultiUnit(on ? 1 : 0) && m_logic.mlGridType != 0)
            ReloadGridDisp(m_grid, m_logic.mlGridType, m_logic.mlngMsgID);
    });
    // The auxiliary input and the detail-grid pane follow the bar-code options at once.
    for (QCheckBox *box : {m_showFZ, m_barCodeMode})
        connect(box, &QCheckBox::toggled, this, [this] {
            // bind() connected these boxes earlier, and Qt runs slots in the order of connection.
            // The option is therefore already stored when restorePanes() reads it; connecting this
            // one first would apply the old value.
            if (!m_showing)
                restorePanes();
        });
    connect(m_scanMode, &QRadioButton::toggled, this, [this](bool on) {
        // Switching modes toggles both radio buttons, one off and one on. Acting only on the one
        // turned on calls showInputFrame() once, with the new mode.
        if (on)
            showInputFrame(0);
    });
    connect(m_manualMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showInputFrame(1);
    });
    resize(960, 640);

    // The window's own keys. While the focus is inside the window they win over the main
    // window's keys of the same name, which act everywhere else. Esc reaches the window
    // after the focused control (a cell editor cancels its edit first) and closes it
    // through reject().
    static const struct
    {
        QKeyCombination key;
        int id;
    } keys[] = {{Qt::Key_F3, 5},  {Qt::Key_F4, 6},  {Qt::Key_F5, 1},  {Qt::Key_F7, 4},
                {Qt::Key_F8, 1},  {Qt::Key_F9, 2},  {Qt::Key_F10, 3}, {Qt::CTRL | Qt::Key_P, 8}};
    for (const auto &k : keys) {
        // A shortcut works by default throughout the window of its parent, so these keys act
        // whichever child has the focus. Ctrl+P, for example, reaches RunCommand(8).
        auto *shortcut = new QShortcut(QKeySequence(k.key), this);
        const int id = k.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
    }

    // From here on m_logic gets its access to the widgets. The lambdas may hold this because
    // m_logic is a member and does not outlive the window.
    m_logic.OnShow = [this] { showBill(); };
    m_logic.PrintHost = this;
    m_logic.ShowFieldText = [this](const QString &field, const QString &text) {
        if (ControlItem *c = m_form->Items().GetItem(field)) {
            // Shown by the window, not typed: the bill is not changed by it.
            const bool showing = m_showing;
            m_showing = true;
            c->SetText(text);
            // The former value is put back instead of false. If a caller had already set
            // m_showing, it stays set for the rest of that caller's work.
            m_showing = showing;
        }
    };
    m_logic.HasField = [this](const QString &field) { return m_form->Items().GetItem(field) != nullptr; };
    // A missing field reads as an empty string, the same as an empty one. HasField tells the two
    // apart.
    m_logic.FieldText = [this](const QString &field) {
        const ControlItem *c = m_form->Items().GetItem(field);
        return c ? c->Text() : QString();
    };
    m_logic.HeaderFieldNames = [this] {
        QStringList names;
        ControlItems &items = m_form->Items();
        // The items count from 1 to Count() inclusive, and an empty slot is skipped.
        for (int i = 1; i <= items.Count(); ++i)
            if (ControlItem *c = items.Item(i))
                names << c->FieldName;
        return names;
    };
    // A header choice on a receipt or payment bill (its discount) recomputes it from its fee lines.
    m_logic.RecalcFeeTotals = [this] {
        if (m_lineEntry)
            CalcOrderFeePrice(m_lineEntry->Lines());
    };
    m_logic.HideLineColumn = [this](const QString &key, bool hidden) {
        const int col = m_grid->ColIndex(key);
        // Column 0 and a negative index are left alone, so a key that resolves to either hides
        // nothing.
        if (col > 0) {
            m_grid->SetColHidden(col, hidden);
            m_view->Refresh();
        }
    };
    // A required header field left empty refuses the save (its label says which).
    m_logic.CheckHeaderFields = [this] { return CheckNotNullCtrls(m_form->Items()); };
    // SaveControls() may write the total from a header field, so both corrections must come after
    // it. Type 2 gets back the total kept beforehand. Type 1 gets the sum of its lines: 100 and
    // 250.5 give 350.5, and no lines give 0. Other types keep what SaveControls() left. The
    // corrections run even when it returns false, and its result is what the caller sees.
    m_logic.TakeHeaderFields = [this](clsOrder &o) {
        // The fee lines' money is the bill's total, whatever a header field shows.
        const double fees = o.TotalPrice;
        const bool ok = o.SaveControls(&m_form->Items(), m_logic.SavingHeader);
        if (m_logic.mlngPropType == 2)
            o.TotalPrice = fees;
        if (m_logic.mlngPropType == 1) {
            // The bill's total is the sum of its lines.
            double total = 0;
            for (const auto &m : m_logic.Lines)
                total += m->SumP();
            o.TotalPrice = total;
        }
        return ok;
    };
}

// Left to Qt, the views would be deleted by the base class after this body, when their grids were
// already gone. Deleting a view here also takes it out of its splitter, so it is not deleted
// twice. Nothing is stored at this point; that is closeEvent()'s work.
dlgOrder::~dlgOrder()
{
    // The views let go of their grids first.
    delete m_view;
    delete m_grid;
    delete m_detailView;
    delete m_detail;
}

// The MainWindow qualifier is needed, since a plain CloseWindow would name this method itself.
bool dlgOrder::CloseWindow() { return MainWindow::CloseWindow(this); }

// Replaces QDialog::done() without calling it, so hiding is left to the close path. The result is
// set first and can be read while the window closes. If the window stays open, no signal is
// emitted. A result other than Accepted or Rejected emits finished alone.
void dlgOrder::done(int r)
{
    setResult(r);
    if (!CloseWindow())
        return;
    if (r == Accepted)
        emit accepted();
    else if (r == Rejected)
        emit rejected();
    emit finished(r);
}

// The order matters. An open cell editor is taken first, then the lines, so that QueryClose()
// judges the bill with the last typed value in it. A refused cell or a false answer ignores the
// event and the window stays. Nothing is stored until the close is certain.
void dlgOrder::closeEvent(QCloseEvent *event)
{
    if (!takeTypedCells()) {
        event->ignore();
        return;
    }
    takeLines();
    // Saving is passed in as a callback, so m_logic decides whether and when saveBill() runs.
    if (!m_logic.QueryClose([this] { return saveBill(); })) {
        event->ignore();
        return;
    }
    m_logic.SaveOptions();
    // The column widths the user left go back to the grid types.
    if (m_logic.mlGridType != 0)
        SaveGridColWidth(m_grid, m_logic.mlGridType);
    // Widths of the detail grid are stored for type 92 only; other detail types keep none from
    // here.
    if (m_logic.mlDetailGridType == 92)
        SaveGridColWidth(m_detail, m_logic.mlDetailGridType);
    savePanes();
    event->accept();
}

// The stored sizes are applied at the first show only. Later shows, such as after hiding the
// window, must not undo the sizes the user has dragged since.
void dlgOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_panesShown) {
        m_panesShown = true;
        restorePanes();
    }
}

// Runs at the first show and again when an option that affects the panes is toggled. Visibility is
// settled before the sizes are applied. The quick-entry boxes need both property type 1 and the
// option: a fee bill of type 2 hides them even with the option on.
void dlgOrder::restorePanes()
{
    const OrderWindow &w = m_logic;
    // The quick-entry boxes (the auxiliary input) show with their option, for goods lines.
    if (m_lineEntry)
        m_lineEntry->setVisible(w.mlngPropType == 1 && w.Options.showTMInput == 1);
    // A bill type without lines is its header alone.
    m_mainSplit->widget(1)->setVisible(w.mlGridType != 0);
    RestoreOrderPanes(w.mlngID, m_mainSplit, m_gridSplit, DetailPaneOpen(w.Options, w.mlDetailGridType));
}

// Passes the same window id and the same DetailPaneOpen() answer as restorePanes(). Change these
// arguments in both places together, or sizes are stored for one state and looked up for another.
void dlgOrder::savePanes()
{
    const OrderWindow &w = m_logic;
    SaveOrderPanes(w.mlngID, m_mainSplit, m_gridSplit, DetailPaneOpen(w.Options, w.mlDetailGridType));
}

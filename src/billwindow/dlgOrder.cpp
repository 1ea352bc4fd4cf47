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
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace
{
const QString kSource = QStringLiteral("dlgOrder");
}

QAction *dlgOrder::add(QToolBar *bar, const QString &key, const QString &caption, const QString &tip)
{
    QAction *a = bar->addAction(caption);
    // The button is off while its command runs (a second click cannot start it twice).
    connect(a, &QAction::triggered, this, [this, a, key] {
        QPointer<QAction> guard(a);
        a->setEnabled(false);
        Button(key);
        if (!guard || key == QLatin1String("Exit"))
            return;
        static const QStringList billCommands{QStringLiteral("Audit"), QStringLiteral("Oper"), QStringLiteral("Delete"),
                                              QStringLiteral("Edit"), QStringLiteral("Excel"), QStringLiteral("PrintPreview")};
        const OrderCommandStates states = m_logic.Commands();
        guard->setEnabled(!billCommands.contains(key)
                          || (states.billCommandsEnabled && (key != QLatin1String("Oper") || states.operEnabled)));
    });
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    m_actions.insert(key.toLower(), a);
    return a;
}

dlgOrder::dlgOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgOrder"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    // The bill commands.
    m_top = new QToolBar(this);
    m_top->setToolButtonStyle(Qt::ToolButtonTextOnly);
    add(m_top, QStringLiteral("Add"), QStringLiteral("增加"));
    add(m_top, QStringLiteral("Edit"), QStringLiteral("修改"));
    add(m_top, QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("删除当前记录"));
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
    m_form->SetEvents(this);
    m_form->SetOwnButtons(true);
    // The header over the line area, the line grid beside the detail grid: panes the user
    // may size, kept per window.
    m_mainSplit = new QSplitter(Qt::Vertical, this);
    m_mainSplit->setObjectName(QStringLiteral("elcMain"));
    m_mainSplit->setChildrenCollapsible(false);
    m_mainSplit->addWidget(m_form);
    auto *gridArea = new QWidget(m_mainSplit);
    m_gridBox = new QVBoxLayout(gridArea);
    m_gridBox->setContentsMargins(0, 0, 0, 0);
    m_mainSplit->addWidget(gridArea);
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
    m_actions.insert(QStringLiteral("find"), find);
    m_lineBar->addAction(QStringLiteral("导出"), this, [this] { ExportGrid(this, *m_grid, m_logic.mstrCaption); });
    QAction *impLines = m_lineBar->addAction(QStringLiteral("导入"), this, [this] {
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
        if (m_logic.mbLocked || !ImportExportMtlPrice(*m_grid, 1))
            return;
        takeLines();
        if (m_lineEntry)
            CalcOrderMtlPrice(m_lineEntry->Lines());
        m_logic.MarkChanged();
        m_view->Refresh();
    });
    impPrice->setObjectName(QStringLiteral("ImpPrice"));
    m_actions.insert(QStringLiteral("impprice"), impPrice);
    bars->addWidget(m_lineBar);
    m_quoteBar = new QToolBar(this);
    m_quoteBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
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
    connect(m_detail, &FlexGrid::DblClick, this, [this] { m_logic.ProcAuth(3, m_detail->Row() - m_detail->FixedRows()); });
    // The review entries' menu (the code lines' own is the line tools').
    m_detailView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_detailView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_logic.mlDetailGridType != 92)
            return;
        QMenu menu(m_detailView);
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
    auto bind = [this](QCheckBox *box, int OrderWindowOptions::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) { m_logic.Options.*member = on ? 1 : 0; });
    };
    bind(m_showFZ, &OrderWindowOptions::showTMInput);
    bind(m_barCodeMode, &OrderWindowOptions::barCodeMode);
    bind(m_printDirect, &OrderWindowOptions::printDirect);
    bind(m_mergeCode, &OrderWindowOptions::printMergeCode);
    bind(m_printGroup, &OrderWindowOptions::printGroup);
    bind(m_showCode, &OrderWindowOptions::showCode);
    connect(m_fzUnit, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing && SetMultiUnit(on ? 1 : 0) && m_logic.mlGridType != 0)
            ReloadGridDisp(m_grid, m_logic.mlGridType, m_logic.mlngMsgID);
    });
    // The auxiliary input and the detail-grid pane follow the bar-code options at once.
    for (QCheckBox *box : {m_showFZ, m_barCodeMode})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!m_showing)
                restorePanes();
        });
    connect(m_scanMode, &QRadioButton::toggled, this, [this](bool on) {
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
        auto *shortcut = new QShortcut(QKeySequence(k.key), this);
        const int id = k.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
    }

    m_logic.OnShow = [this] { showBill(); };
    m_logic.PrintHost = this;
    m_logic.ShowFieldText = [this](const QString &field, const QString &text) {
        if (ControlItem *c = m_form->Items().GetItem(field)) {
            // Shown by the window, not typed: the bill is not changed by it.
            const bool showing = m_showing;
            m_showing = true;
            c->SetText(text);
            m_showing = showing;
        }
    };
    m_logic.HasField = [this](const QString &field) { return m_form->Items().GetItem(field) != nullptr; };
    m_logic.FieldText = [this](const QString &field) {
        const ControlItem *c = m_form->Items().GetItem(field);
        return c ? c->Text() : QString();
    };
    m_logic.HeaderFieldNames = [this] {
        QStringList names;
        ControlItems &items = m_form->Items();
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
        if (col > 0) {
            m_grid->SetColHidden(col, hidden);
            m_view->Refresh();
        }
    };
    // A required header field left empty refuses the save (its label says which).
    m_logic.CheckHeaderFields = [this] { return CheckNotNullCtrls(m_form->Items()); };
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

dlgOrder::~dlgOrder()
{
    // The views let go of their grids first.
    delete m_view;
    delete m_grid;
    delete m_detailView;
    delete m_detail;
}

void dlgOrder::Change(ControlItem &item)
{
    if (m_showing)
        return;
    if (item.FieldName.compare(QStringLiteral("BillDate"), Qt::CaseInsensitive) == 0) {
        const QDate d = QDate::fromString(item.Text().left(10), QStringLiteral("yyyy-MM-dd"));
        if (m_logic.Order().ID == 0 && d.isValid()
            && d != QDate::fromString(m_logic.Order().BillDate.left(10), QStringLiteral("yyyy-MM-dd"))) {
            m_logic.DateChanged(d);
            return;
        }
    }
    m_logic.MarkChanged();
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
        if (!text.isEmpty() && text != w.Order().CustomerCode)
            w.UpdateByCustomerCode(text);
    } else if (field == QLatin1String("customer") && w.HotelMode) {
        // At the front desk the guest's name is whatever the cashier types: a walk-in or a
        // caller booking ahead is rarely a stored customer (Enter still looks members up).
        return;
    } else if (field == QLatin1String("customer") || field == QLatin1String("vender")) {
        takeParty(item, field == QLatin1String("vender"), text);
    }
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
    if (!takeTypedCells())
        return;
    const QString k = key.toLower();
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
            m_lineEntry = new OrderLineBar(m_logic, *m_grid, m_view, m_gridBox, m_gridBox->indexOf(m_gridSplit), this);
            m_lineEntry->RelOrder = [this](int kind) { relOrder(kind); };
            OrderHeaderAccess &header = m_lineEntry->Lines().Header;
            header.has = m_logic.HasField;
            header.text = m_logic.FieldText;
            header.setText = m_logic.ShowFieldText;
            // Header discount and tax reach the lines by the line entry's rules (goods that
            // allow a discount, per-group discounts, stored lines untouched).
            m_logic.ApplyHeaderToLines = [this](const QString &key, double value) {
                takeLines();
                UpdateLinesByHeader(m_lineEntry->Lines(), key, value);
            };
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
        return ok;
    });
    if (w.HotelMode) {
        // A front-desk command instead of a bill; the clock runs while the window is open.
        w.HotelMode->Load(*this);
        m_hotelTimer = new QTimer(this);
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
        const QSignalBlocker quiet(m_cmbFile);
        m_cmbFile->clear();
        m_cmbFile->addItems(w.ReportFiles);
        m_cmbFile->setCurrentIndex(file);
    }
    // The options, each box set from its stored value.
    w.LoadOptions();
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
    showInputFrame(o.inputMode);
    m_mergeCode->setVisible(w.mlngPropType == 1);
    m_printGroup->setVisible(gSoftID == 22);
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
    w.mbChanged = false;
}

void dlgOrder::showBill()
{
    m_showing = true;
    OrderWindow &w = m_logic;
    clsOrder &o = w.Order();
    o.LoadControls(m_form->Items());
    // The bill's code is the window's own box: the header exchange leaves it out.
    if (ControlItem *code = m_form->Items().GetItem(QStringLiteral("Code")))
        code->SetText(w.CodeText);
    if (w.mlGridType != 0 && w.mlngPropType == 1) {
        const int fixed = m_grid->FixedRows();
        m_grid->SetRows(fixed + w.Lines.size() + (w.mbLocked ? 0 : 1));
        for (int i = 0; i < w.Lines.size(); ++i)
            UpdateMtlToGrid(*m_grid, w.Lines[i], fixed + i, true);
        for (int c = 0; c < m_grid->Cols() && !w.mbLocked; ++c)
            m_grid->SetTextMatrix(m_grid->Rows() - 1, c, QString());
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
        m_detail->SetRows(m_detail->FixedRows());
        for (const OrderReview &r : w.Reviews) {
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
    const OrderCommandStates s = w.Commands();
    m_flag->setText(w.FlagText());
    m_flag->setStyleSheet(o.FlagE == -1 ? QStringLiteral("color: red") : QString());
    m_flag->setVisible(s.auditDisplay && !(w.mlngOrderType == 46 && o.CheckFlag != 1));
    m_flagF->setText(w.QuoteFlagText());
    bool red = false;
    const QString owed = w.OwedText(&red);
    m_sfk->setText(owed);
    m_sfk->setVisible(!owed.isEmpty());
    m_sfk->setStyleSheet(red ? QStringLiteral("color: red") : QString());
    m_auth->setText(o.CheckFlag == 1 ? QStringLiteral("审核人：") + o.AuthMan + QStringLiteral("  审核日期：") + o.AuthDate
                                     : QString());
    m_auth->setVisible(s.auditDisplay);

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

bool dlgOrder::takeTypedCells()
{
    for (FlexGrid *g : {m_grid, m_detail})
        if (g && g->IsEditing() && !g->CommitEdit())
            return false;
    return true;
}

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
    if (m_gridTools)
        m_gridTools->TakeLines();
    if (m_lineEntry) {
        // The line objects carry every edit already: they are the lines.
        m_lineEntry->Lines().TakeLines();
        return;
    }
    QList<clsMtlPtr> lines;
    bool typed = false;
    for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r) {
        clsMtlPtr m = m_grid->RowObject<clsMtl>(r);
        if (!m)
            m = clsMtl::New();
        if (!m->IsSaved)
            UpdateGridRowToMtl(*m_grid, r, m);
        if (!m->Code.isEmpty() || !m->name.isEmpty()) {
            lines << m;
            typed = typed || !m->IsSaved;
        }
    }
    w.Lines = lines;
    if (typed)
        w.MarkChanged();
}

bool dlgOrder::CloseWindow() { return MainWindow::CloseWindow(this); }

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

void dlgOrder::closeEvent(QCloseEvent *event)
{
    if (!takeTypedCells()) {
        event->ignore();
        return;
    }
    takeLines();
    if (!m_logic.QueryClose([this] { return saveBill(); })) {
        event->ignore();
        return;
    }
    m_logic.SaveOptions();
    // The column widths the user left go back to the grid types.
    if (m_logic.mlGridType != 0)
        SaveGridColWidth(m_grid, m_logic.mlGridType);
    if (m_logic.mlDetailGridType == 92)
        SaveGridColWidth(m_detail, m_logic.mlDetailGridType);
    savePanes();
    event->accept();
}

bool dlgOrder::saveBill()
{
    OrderWindow &w = m_logic;
    if (w.HotelMode) {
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

bool dlgOrder::savedForPrint()
{
    OrderWindow &w = m_logic;
    if (!takeTypedCells())
        return false;
    takeLines();
    const bool unsaved = w.mbChanged && (w.HotelMode || (w.HasOrder() && w.Order().CheckFlag == 0));
    if (!unsaved)
        return true;
    if (MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"), MsgService::YesNo,
               MsgService::Question) != MsgService::Yes)
        return false;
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
    takeLines();
    m_lineEntry->Refresh();
    m_view->Refresh();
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

void dlgOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_panesShown) {
        m_panesShown = true;
        restorePanes();
    }
}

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

void dlgOrder::savePanes()
{
    const OrderWindow &w = m_logic;
    SaveOrderPanes(w.mlngID, m_mainSplit, m_gridSplit, DetailPaneOpen(w.Options, w.mlDetailGridType));
}

void RegisterBillWindowOpeners()
{
    RegisterPopupWindows();
    gOpeners().bills.NewBill = [](int orderType, int msgId) { return openBillWindow(nullptr, orderType, msgId, false); };
    gOpeners().bills.SavedBill = [](const clsOrder &bill, int orderListId, bool modal) {
        return openBillWindow(&bill, orderListId, orderListId, modal);
    };
}

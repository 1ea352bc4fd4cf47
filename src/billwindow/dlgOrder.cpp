#include "dlgOrder.h"

#include "ControlItems.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "MainWindowService.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlMtlGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

dlgOrder::dlgOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgOrder"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_add = bar->addAction(QStringLiteral("增加"), this, [this] { m_logic.ProcOrder(2, true); });
    m_edit = bar->addAction(QStringLiteral("修改"), this, [this] {
        takeLines();
        m_logic.ProcOrder(3, true);
    });
    m_delete = bar->addAction(QStringLiteral("删除"), this, [this] { m_logic.DeleteCommand(); });
    m_paging << bar->addSeparator();
    const QStringList pages{QStringLiteral("首项"), QStringLiteral("前项"), QStringLiteral("后项"),
                            QStringLiteral("末项")};
    for (int i = 0; i < pages.size(); ++i)
        m_paging << bar->addAction(pages[i], this, [this, i] { m_logic.FindOrder(i); });
    m_paging << bar->addSeparator();
    m_audit = bar->addAction(QStringLiteral("审核"), this,
                             [this] { m_logic.ProcAudit(m_logic.Order().CheckFlag == 0 ? 1 : 0); });
    m_exec = bar->addAction(QStringLiteral("执行"), this,
                            [this] { m_logic.ProcExec(m_logic.Order().FlagE > 0 ? 0 : 1); });
    m_save = bar->addAction(QStringLiteral("保存"), this, [this] {
        takeLines();
        m_logic.ProcSaveOrder(false);
    });
    m_ok = bar->addAction(QStringLiteral("确定"), this, [this] {
        takeLines();
        if (m_logic.ProcSaveOrder(false))
            accept();
    });
    bar->addAction(QStringLiteral("退出"), this, [this] { close(); });
    layout->addWidget(bar);

    auto *top = new QHBoxLayout;
    m_name = new QLabel(this);
    QFont big = m_name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_name->setFont(big);
    m_flag = new QLabel(this);
    top->addStretch();
    top->addWidget(m_name);
    top->addStretch();
    top->addWidget(m_flag);
    layout->addLayout(top);

    m_form = new FormPanel(this);
    layout->addWidget(m_form);
    m_grid = new FlexGrid;
    m_view = new FlexGridView(m_grid, this);
    layout->addWidget(m_view, 1);
    resize(900, 600);

    m_logic.OnShow = [this] { showBill(); };
    m_logic.TakeHeaderFields = [this](clsOrder &o) {
        const bool ok = o.SaveControls(&m_form->Items());
        // The bill's total is the sum of its lines.
        double total = 0;
        for (const auto &m : m_logic.Lines)
            total += m->SumP();
        o.TotalPrice = total;
        return ok;
    };
}

dlgOrder::~dlgOrder()
{
    // The view lets go of its grid first.
    delete m_view;
    delete m_grid;
}

void dlgOrder::LoadWindow()
{
    OrderWindow &w = m_logic;
    m_logic.SetLoaded(false);
    setWindowTitle(w.WindowCaption());
    m_name->setText(w.mstrCaption);
    if (w.mlGridType != 0) {
        InitGridByType(*m_grid, w.mlGridType, true, w.mlngMsgID);
        m_grid->SetEditable(FlexGrid::edKbdMouse);
        auto *box = static_cast<QBoxLayout *>(layout());
        m_lineBar = new OrderLineBar(m_logic, *m_grid, m_view, box, box->indexOf(m_view), this);
    } else {
        m_view->hide();
    }
    if (gDbSys)
        m_form->BuildBillHeader(*gDbSys, w.mlngID);
    w.InitOrderData();
    if (w.mlngModal == 1) {
        m_flag->setText(w.mstrMsg);
    }
    m_logic.SetLoaded(true);
}

void dlgOrder::showBill()
{
    OrderWindow &w = m_logic;
    clsOrder &o = w.Order();
    o.LoadControls(m_form->Items());
    // The bill's code is the window's own box: the header exchange leaves it out.
    if (ControlItem *code = m_form->Items().GetItem(QStringLiteral("Code")))
        code->SetText(w.CodeText);
    if (w.mlGridType != 0) {
        const int fixed = m_grid->FixedRows();
        m_grid->SetRows(fixed + w.Lines.size() + (w.mbLocked ? 0 : 1));
        for (int i = 0; i < w.Lines.size(); ++i)
            UpdateMtlToGrid(*m_grid, w.Lines[i], fixed + i, true);
        for (int c = 0; c < m_grid->Cols() && !w.mbLocked; ++c)
            m_grid->SetTextMatrix(m_grid->Rows() - 1, c, QString());
        m_grid->SetEditable(w.mbLocked ? FlexGrid::edNone : FlexGrid::edKbdMouse);
        if (m_lineBar)
            m_lineBar->Refresh();
        m_view->Refresh();
    }
    m_flag->setText(w.FlagText());
    m_flag->setStyleSheet(o.FlagE == -1 ? QStringLiteral("color: red") : QString());
    const OrderCommandStates s = w.Commands();
    m_add->setVisible(s.add);
    m_delete->setVisible(s.del);
    m_delete->setText(s.deleteCaption);
    m_save->setVisible(s.save);
    m_ok->setVisible(s.ok);
    for (QAction *a : m_paging)
        a->setVisible(s.paging);
    m_audit->setVisible(s.audit);
    m_audit->setText(s.auditCaption);
    m_exec->setVisible(s.oper);
    m_exec->setText(s.operCaption);
    for (QAction *a : {m_audit, m_exec, m_delete, m_edit})
        a->setEnabled(s.billCommandsEnabled);
    m_form->setEnabled(!s.locked);
}

void dlgOrder::takeLines()
{
    OrderWindow &w = m_logic;
    if (w.mlGridType == 0 || w.mlngPropType != 1)
        return;
    if (m_lineBar) {
        // The line objects carry every edit already: they are the lines.
        m_lineBar->Lines().TakeLines();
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

void dlgOrder::closeEvent(QCloseEvent *event)
{
    takeLines();
    if (!m_logic.QueryClose())
        event->ignore();
    else
        event->accept();
}

void RegisterBillWindowOpeners()
{
    gOpeners().bills.NewBill = [](int orderType, int msgId) {
        auto *w = new dlgOrder;
        if (!w->Logic().Init(nullptr, orderType)) {
            delete w;
            return OpenResult::Fail(QStringLiteral("单据类型不存在：") + QString::number(orderType));
        }
        w->Logic().SetMsgID(msgId);
        w->LoadWindow();
        MainWindow::ShowInWorkspace(w);
        return OpenResult{};
    };
}

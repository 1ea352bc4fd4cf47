/*
 * Puts the quick-entry boxes, the sum row and the context menu around a line grid and passes their
 * input to OrderLines. Typed texts make a round trip: takeBoxes copies them into the Quick record,
 * an OrderLines function works on that record, and showBoxes writes the result back before the
 * views are refreshed. Grid signals go to the edit and key functions with their reference
 * arguments, so a refusal reaches the grid. Menu commands are offered to ExecLineCommand first,
 * and RunCommand handles what that leaves over.
 */
#include "OrderLineBar.h"
#include "mdlGridCombo.h"
#include "dlgGridSet.h"

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "OrderBarcode.h"
#include "OrderBatch.h"
#include "OrderGridEvents.h"
#include "OrderLineMenu.h"
#include "MsgService.h"
#include "WindowOpeners.h"
#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "OrderTotals.h"
#include "RunValues.h"
#include "frmGoods.h"
#include "mdlPopList.h"

#include <QAction>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

namespace
{
// Adds a caption and its edit box to the row. The caption is made the box's buddy, and
// ShowInputFrame later relies on that link to find the caption that goes with the bar-code box.
QLineEdit *box(QHBoxLayout *row, QWidget *parent, const QString &label, int width)
{
    auto *caption = new QLabel(label, parent);
    row->addWidget(caption);
    auto *e = new QLineEdit(parent);
    caption->setBuddy(e);
    e->setMinimumWidth(width);
    row->addWidget(e);
    return e;
}
}  // namespace

OrderLineBar::OrderLineBar(OrderWindow &window, FlexGrid &grid, FlexGridView *view, QBoxLayout *layout,
                           int viewIndex, QWidget *parent)
    : QWidget(parent), m_window(window), m_grid(grid), m_view(view), m_sum(std::make_unique<FlexGrid>())
{
    // OrderLines has no widgets of its own here, so whatever needs a dialog, a popup or the
    // desktop is handed to it as a callback.
    OrderLineServices s;
    s.askGiftUser = [this](QString &user, QString &pwd) { return askGiftUser(user, pwd); };
    // The list opens at the grid while a cell is being edited, otherwise at the code box. The text
    // is copied first because the caller's string is handed over for the answer as well.
    s.popCodeList = [this](QString &code) {
        const QString old = code;
        return m_grid.IsEditing() ? ShowPopCodeList(m_view, code, old) : ShowPopCodeListByTextBox(m_code, code, old);
    };
    s.openFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_lines = std::make_unique<OrderLines>(window, grid, s);
    // A plain pointer to the sum grid. It stays valid for OrderLines because m_sum is declared
    // before m_lines and is therefore destroyed after it.
    m_lines->SumGrid = m_sum.get();
    m_lines->KeyEnter = gRun().KeyEnter;
    m_lines->AutoCalcCMtlAmount = gRun().AutoCalcCMtlAmount == 1;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_barCode = box(row, this, QStringLiteral("条码"), 130);
    m_code = box(row, this, QStringLiteral("商品编码"), 90);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setMaximumWidth(30);
    row->addWidget(browse);
    m_name = box(row, this, QStringLiteral("名称"), 110);
    m_name->setReadOnly(true);
    m_unit = box(row, this, QStringLiteral("单位"), 40);
    m_unit->setReadOnly(true);
    m_amount = box(row, this, QStringLiteral("数量"), 60);
    m_price = box(row, this, QStringLiteral("单价"), 60);
    row->addStretch();
    // Inserting the bar at viewIndex moves the grid's view one place down, which is why the sum
    // row goes in at viewIndex + 2 below. With viewIndex 1 the bar ends at 1, the view at 2 and
    // the sum row at 3.
    layout->insertWidget(viewIndex, this);

    // The sum row sits in a row of its own, so that it can stand under the grid's columns.
    m_sumRow = new QWidget(parent);
    auto *sumBox = new QHBoxLayout(m_sumRow);
    sumBox->setContentsMargins(0, 0, 0, 0);
    m_sumView = new FlexGridView(m_sum.get(), m_sumRow);
    m_sumView->setMaximumHeight(28);
    m_sumView->setObjectName(QStringLiteral("grdSum"));
    sumBox->addWidget(m_sumView);
    layout->insertWidget(viewIndex + 2, m_sumRow);
    // One row without bars of its own (they took its height): it scrolls with the grid.
    m_sumView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Switching the bars off just hides them; the horizontal one still takes the values sent from
    // the grid's bar.
    m_sumView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_view) {
        // The filter reports moves and resizes of the grid's view, so that alignSumRow can follow
        // them.
        m_view->installEventFilter(this);
        connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_sumView->horizontalScrollBar(),
                &QScrollBar::setValue);
    }

    connect(browse, &QPushButton::clicked, this, [this] { OpenPicker(); });
    // Enter in the code box moves on to the quantity when the goods were found; otherwise the
    // focus stays where it is.
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        takeBoxes();
        const bool found = QuickCodeEnter(*m_lines);
        showBoxes();
        if (found)
            m_amount->setFocus();
    });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] {
        takeBoxes();
        // The result says whether the price is still to be entered. If not, the focus returns to
        // the code box for the next goods.
        const bool toPrice = QuickAmountEnter(*m_lines);
        showBoxes();
        changed();
        (toPrice ? m_price : m_code)->setFocus();
    });
    connect(m_price, &QLineEdit::returnPressed, this, [this] {
        takeBoxes();
        QuickPriceEnter(*m_lines);
        showBoxes();
        changed();
        m_code->setFocus();
    });
    connect(m_barCode, &QLineEdit::returnPressed, this, [this] {
        takeBoxes();
        InsertMtlByCode(*m_lines);
        showBoxes();
        changed();
    });

    // cancel is a reference into the emitting grid, so LineBeforeEdit's refusal takes effect as
    // soon as the signal returns.
    connect(&grid, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool &cancel) { LineBeforeEdit(*m_lines, r, c, cancel); });
    connect(&grid, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) {
        LineValidateEdit(*m_lines, r, c, cancel);
        m_sumView->Refresh();
    });

    connect(&grid, &FlexGrid::KeyDown, this, [this](int &key, int shift) {
        LineGridKeyDown(*m_lines, key, shift);
        changed();
    });
    connect(&grid, &FlexGrid::KeyUp, this, [this](int &key, int) { LineGridKeyUp(*m_lines, key); });

    // The line grid's context menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The items are worked out anew at each request, so they fit the lines as they are at that
        // moment. An empty list opens no menu.
        const QList<LineMenuItem> items = LineMenuItems(*m_lines, LineMenuKind(*m_lines));
        if (items.isEmpty())
            return;
        QMenu menu(m_view);
        for (const LineMenuItem &item : items) {
            if (item.group)
                menu.addSeparator();
            QAction *a = menu.addAction(item.caption);
            // The item is captured by value, so the action keeps its own ID and caption.
            connect(a, &QAction::triggered, this, [this, item] { RunCommand(item.id, item.caption); });
        }
        menu.exec(m_view->mapToGlobal(at));
    });
}

bool OrderLineBar::eventFilter(QObject *watched, QEvent *event)
{
    // The event is merely observed here and still goes on to the view.
    if (watched == m_view && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        alignSumRow();
    return QWidget::eventFilter(watched, event);
}

void OrderLineBar::alignSumRow()
{
    const QWidget *top = window();
    // The view and the sum row need not share a parent, so both are mapped to the top-level window
    // before they are compared. If the view starts at x 200 and the sum row at 0, the left margin
    // becomes 200.
    const int left = m_view->mapTo(top, QPoint(0, 0)).x() - m_sumRow->mapTo(top, QPoint(0, 0)).x();
    const int right = m_sumRow->mapTo(top, QPoint(m_sumRow->width(), 0)).x() -
                      m_view->mapTo(top, QPoint(m_view->width(), 0)).x();
    // A sum row narrower than the view would give negative margins; these are cut to 0.
    m_sumRow->layout()->setContentsMargins(qMax(0, left), 0, qMax(0, right), 0);
}

// The view is a child of m_sumRow, which belongs to the outer parent and not to this bar. Left to
// that parent, it could outlive m_sum, which goes with the bar's members.
OrderLineBar::~OrderLineBar()
{
    // The sum row's view lets go of its grid first.
    delete m_sumView;
}

void OrderLineBar::RunCommand(int id, const QString &caption)
{
    // Commands that ExecLineCommand knows end here, so the IDs below are reached only when it
    // returns false.
    if (ExecLineCommand(*m_lines, id)) {
        changed();
        return;
    }
    if (id == 1262) {
        ProcFindMtl();
        return;
    }
    // Without a RelOrder handler this command falls through to the not-available message at the
    // end.
    if (id == 13 && RelOrder) {  // 查找 of the fee lines: lines of related bills
        RelOrder(0);
        return;
    }
    if (id == 1061) {  // 批量修改: the selected lines' cells and their line items
        // A batch edit that returns false leaves the totals and the views alone.
        if (GridBatchEditMtl(m_grid, m_lines->Window().mlGridType)) {
            m_lines->LinesChanged();
            m_lines->RefreshSumRow();
            changed();
        }
        return;
    }
    if (id == 1261) {  // 显示隐藏列
        dlgGridSet::ShowFor(window(), &m_grid, m_lines->Window().mlGridType, 0, m_lines->SumGrid);
        return;
    }
    if (id == 5) {  // F3: to the bar-code box
        m_barCode->clear();
        m_barCode->setFocus();
        return;
    }
    if (id == 6) {  // F4: edit the current line's quantity
        const int col = m_grid.ColIndex(QStringLiteral("Amount"));
        // On a row that holds no line, or in a grid without the column, the command ends quietly.
        if (col >= 0 && m_lines->IsDataRow(m_grid.Row())) {
            m_view->setFocus();
            m_grid.SetCol(col);
            m_grid.BeginEdit(m_grid.Row(), col);
        }
        return;
    }
    ReportNotAvailable(m_lines->Window().mlngMsgID, caption, QStringLiteral("dlgOrder"));
}

void OrderLineBar::SetSumRowVisible(bool visible) { m_sumRow->setVisible(visible); }

void OrderLineBar::Refresh()
{
    // Property type 2 means fee lines, whose totals have their own calculation; the other types
    // are totalled as goods lines.
    if (m_window.mlngPropType == 2) {
        CalcOrderFeePrice(*m_lines);
        m_lines->RefreshSumRow();
    } else {
        CalcOrderMtlPrice(*m_lines);
    }
    m_sumView->Refresh();
}

void OrderLineBar::changed()
{
    m_view->Refresh();
    m_sumView->Refresh();
}

// Has to run before an OrderLines function that reads Quick. Without it the function would work on
// old texts, and showBoxes would then overwrite what was typed.
void OrderLineBar::takeBoxes()
{
    OrderQuickBoxes &q = m_lines->Quick;
    q.BarCode = m_barCode->text();
    q.CLCode = m_code->text();
    q.CLName = m_name->text();
    q.Unit = m_unit->text();
    q.Amount = m_amount->text();
    q.Price = m_price->text();
}

void OrderLineBar::showBoxes()
{
    const OrderQuickBoxes &q = m_lines->Quick;
    m_barCode->setText(q.BarCode);
    m_code->setText(q.CLCode);
    m_name->setText(q.CLName);
    m_unit->setText(q.Unit);
    m_amount->setText(q.Amount);
    m_price->setText(q.Price);
}

void OrderLineBar::ShowInputFrame(int mode)
{
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *caption = qobject_cast<QLabel *>(w);
        // A widget belongs to the bar-code part if it is that box or the label whose buddy it is.
        // All other direct children, the browse button among them, form the second part.
        const bool scan = w == m_barCode || (caption && caption->buddy() == m_barCode);
        // Exactly one part is visible: mode 0 shows the bar-code part, every other mode the rest.
        w->setVisible(scan == (mode == 0));
    }
}

void OrderLineBar::OpenPicker()
{
    // The browse button: the picked goods fill the quick-entry boxes.
    m_lines->mlngPickToInput = 1;
    OpenGoodsPicker(this, clsMtlPtr(), true, false);
}

void OrderLineBar::ProcFindMtl()
{
    // The picker for the line grid: picked goods become lines.
    OpenGoodsPicker(this, m_lines->LineAt(m_grid.Row()), false, false);
}

void OrderLineBar::SetMtl(const clsMtlPtr &cMtl)
{
    // The boxes are taken over first, so that texts the picked goods do not replace survive
    // showBoxes.
    takeBoxes();
    m_lines->SetMtl(cMtl);
    showBoxes();
    changed();
}

bool OrderLineBar::InsertMtl(const clsMtlPtr &cMtl)
{
    m_lines->InsertMtl(cMtl, false);
    changed();
    return true;
}

void OrderLineBar::ReplaceMtl(const clsMtlPtr &cMtl)
{
    m_lines->ReplaceMtl(cMtl);
    changed();
}

FlexGrid *OrderLineBar::LineGrid() { return &m_grid; }

// Returns false on cancel and leaves both strings untouched. The current operator's name is filled
// in beforehand and can be changed.
bool OrderLineBar::askGiftUser(QString &user, QString &pwd)
{
    QDialog dlg(window());
    dlg.setWindowTitle(QStringLiteral("赠单消费"));
    auto *form = new QFormLayout(&dlg);
    form->addRow(new QLabel(QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能赠单！"), &dlg));
    auto *name = new QLineEdit(gRun().OperatorName, &dlg);
    auto *secret = new QLineEdit(&dlg);
    secret->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户"), name);
    form->addRow(QStringLiteral("密码"), secret);
    auto *buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    user = name->text();
    pwd = secret->text();
    return true;
}

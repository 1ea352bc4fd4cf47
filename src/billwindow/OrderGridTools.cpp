/*
 * Connects the line grid's events to the functions that change the bill's lines, and supplies what
 * those need on screen: the goods pop-up, the price dialog, the date picker and the tip. The
 * constructor makes the connections and decides whether the bill has code lines; without them
 * ShowBill, DetailCommand and TakeLines do nothing. With them, ShowBill fills the code grid from
 * the window's AntiCodes and TakeLines writes it back, so edits reach the window only once
 * TakeLines has run. The flag m_dateState.shown decides whether the date picker's signals count as
 * input from the user.
 */
#include "OrderGridTools.h"

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "OrderCodeLines.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "dlgGridSet.h"
#include "mdlGridRow.h"
#include "dlgPrice.h"
#include "OperRights.h"
#include "mdlGrid.h"
#include "mdlPopList.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace
{
// The cell button: a small raised button with three dots.
QPixmap buttonPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(232, 232, 232));
    // The one-pixel outline reaches one beyond the given size, so 15 fills the 16-pixel picture.
    p.drawRect(0, 0, 15, 15);
    p.setPen(Qt::black);
    for (int x : {4, 8, 12})
        p.drawPoint(x - 1, 11);
    return pm;
}

bool hasButton(const QString &key)
{
    // LineGridMouseDown acts on the same three keys; a column added here alone would show a button
    // that does nothing.
    return key == QLatin1String("CLCode") || key == QLatin1String("Price") || key == QLatin1String("CJPrice");
}

// Esc and Enter close the date picker; Esc puts the old text back.
class DateKeys : public QObject
{
public:
    DateKeys(QObject *parent, std::function<void(int)> key) : QObject(parent), m_key(std::move(key)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_key(k);
                // Consumed here, so that neither the date editor nor the window around it acts on
                // the key as well.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            m_key(0);
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void(int)> m_key;
};
}  // namespace

OrderGridTools::OrderGridTools(OrderLines &lines, FlexGridView *view, FlexGrid *sum, FlexGrid &detail,
                               FlexGridView *detailView, QBoxLayout *layout, QWidget *window)
    : QObject(window), m_lines(lines), m_view(view), m_sum(sum), m_detail(detail), m_detailView(detailView),
      m_window(window)
{
    FlexGrid &grid = lines.Grid();
    OrderWindow &w = lines.Window();

    CellButtonServices services;
    services.goodsPopup = [this](QString &result) {
        return ShowPopEditor(m_view, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result, 2);
    };
    services.findGoods = [this] {
        if (FindGoods)
            FindGoods();
    };
    services.priceDialog = [this](clsMtl &line) {
        dlgPrice dlg(m_window);
        dlg.Init(line);
        dlg.LockDiscount(IsDiscountDenied(m_lines.Window().mlngMsgID));
        if (dlg.exec() != QDialog::Accepted || dlg.Logic().mRet != 1 || !dlg.Logic().mcMtl)
            return false;
        // The line is copied out here because the dialog, a local, is gone on return.
        line = *dlg.Logic().mcMtl;
        return true;
    };
    connect(&grid, &FlexGrid::BeforeMouseDown, this, [this, services](int button, int, double x, double, bool &) {
        if (LineGridMouseDown(m_lines, button, x, services)) {
            m_view->Refresh();
            MarkButtons();
        }
    });
    connect(&grid, &FlexGrid::CellButtonClick, this,
            [this](int row, int col) { LineCellButtonClick(m_lines, row, col, m_window); });
    connect(&grid, &FlexGrid::ComboCloseUp, this, [](int, int, bool &finish) { finish = true; });
    connect(&grid, &FlexGrid::AfterRowColChange, this, [this](int, int, int, int) { MarkButtons(); });
    // Keeps the sum row's columns under those of the grid; there may be no sum grid, or one with
    // fewer columns.
    connect(&grid, &FlexGrid::AfterUserResize, this, [this](int, int col) {
        if (col > 0 && m_sum && col < m_sum->Cols())
            m_sum->SetColWidth(col, m_lines.Grid().ColWidth(col));
    });
    // The picker and the tip are placed once from the cell's rectangle and would not follow a
    // resized column, so resizing waits until both are closed.
    connect(&grid, &FlexGrid::BeforeUserResize, this, [this](int, int, bool &cancel) {
        if ((m_date && m_date->isVisible()) || (m_tip && m_tip->isVisible()))
            cancel = true;
    });

    // The tip: the stock of the goods beside the name cell, a long remark under its cell.
    m_tip = new QLabel(m_view->viewport());
    // A child of the viewport, like the date picker, so visualRect positions apply without
    // conversion.
    m_tip->setObjectName(QStringLiteral("lblTip"));
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setAutoFillBackground(true);
    m_tip->setStyleSheet(QStringLiteral("background: #ffffe1; padding: 2px;"));
    m_tip->setWordWrap(false);
    m_tip->hide();
    connect(&grid, &FlexGrid::AfterSelChange, this, [this](int, int, int row, int col) { showTip(row, col); });

    // The date picker over a date cell.
    m_date = new QDateEdit(m_view->viewport());
    m_date->setObjectName(QStringLiteral("dtPick"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->hide();
    connect(&grid, &FlexGrid::StartEdit, this, [this](int row, int col, bool &cancel) { startDate(row, col, cancel); });
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!m_dateState.shown)
            return;
        DatePickChange(m_lines, m_dateState, d);
        m_view->Refresh();
    });
    // The picker and the tip belong to their cell: scrolling the grid closes them (the date
    // picked so far stays).
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_dateState.shown = false;
            m_date->hide();
            m_tip->hide();
        });
    m_date->installEventFilter(new DateKeys(m_date, [this](int key) {
        if (!m_dateState.shown)
            return;
        if (key == Qt::Key_Escape)
            DatePickEscape(m_lines, m_dateState);
        // Cleared before hiding: a focused picker that is hidden can lose focus and call this
        // function again with 0, and that call must end at the check above.
        m_dateState.shown = false;
        m_date->hide();
        if (key != 0)
            m_tip->hide();
        m_view->Refresh();
        if (key != 0)
            m_view->setFocus();
    }));

    // The code lines of the goods lines under the line grid, with their sum row.
    // The front desk sells no goods with anti-counterfeit codes: no code lines there.
    if (w.mlDetailGridType == 90 && !w.HotelMode) {
        m_codeLines = true;
        InitGridByType(m_detail, 90, true, 0);
        m_detail.SetEditable(FlexGrid::edKbdMouse);
        lines.DetailGrid = &m_detail;
        m_detailSum = std::make_unique<FlexGrid>();
        m_detailSumView = new FlexGridView(m_detailSum.get(), window);
        m_detailSumView->setObjectName(QStringLiteral("grdDetailSum"));
        m_detailSumView->setMaximumHeight(28);
        // Under the code lines when they stand in this layout, else under the grids' panes.
        const int at = layout->indexOf(m_detailView);
        layout->insertWidget(at >= 0 ? at + 1 : layout->count(), m_detailSumView);
        m_detailView->setObjectName(QStringLiteral("grdDetail"));
        m_detailView->setMaximumHeight(140);
        m_detailView->show();
        // DetailValidateEdit works with the goods lines too, so their sum row and view are renewed
        // after each check, a cancelled edit included.
        connect(&m_detail, &FlexGrid::ValidateEdit, this, [this](int row, int col, bool &cancel) {
            DetailValidateEdit(m_lines, row, col, cancel);
            m_lines.RefreshSumRow();
            m_view->Refresh();
        });
        connect(&m_detail, &FlexGrid::AfterEdit, this, [this](int, int) {
            RefreshSumGrid(m_detail, *m_detailSum);
            m_detailSumView->Refresh();
        });
        connect(&m_detail, &FlexGrid::AfterUserResize, this, [this](int, int col) {
            if (col > 0 && col < m_detailSum->Cols())
                m_detailSum->SetColWidth(col, m_detail.ColWidth(col));
        });
        // Its menu: remove the selected code lines (the goods quantities stay as they are),
        // or its column settings.
        m_detailView->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_detailView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            QMenu menu(m_detailView);
            for (const LineMenuItem &item : DetailMenuItems(90)) {
                QAction *a = menu.addAction(item.caption);
                // The id is captured by value, since item ends with its loop turn and the command
                // runs later, inside exec.
                connect(a, &QAction::triggered, this, [this, id = item.id] { DetailCommand(id); });
            }
            menu.exec(m_detailView->mapToGlobal(pos));
        });
    }
}

OrderGridTools::~OrderGridTools()
{
    // The sum row's view lets go of its grid first.
    delete m_detailSumView.data();
}

void OrderGridTools::startDate(int row, int col, bool &cancel)
{
    QDate value;
    if (!DatePickStart(m_lines, row, col, cancel, m_dateState, value))
        return;
    // Setting the picker's date is not a change by the user.
    m_dateState.shown = false;
    // DatePickStart has already set shown, and dateChanged would then write this date into the
    // cell: an empty cell would get yesterday's date merely by being entered.
    m_date->setDate(value);
    m_dateState.shown = true;
    // The grid's fixed rows are the view's header.
    m_date->setGeometry(m_view->visualRect(m_view->model()->index(row - m_lines.Grid().FixedRows(), col)));
    // Shown before it takes the focus: DateKeys sees only keys that reach the picker.
    m_date->show();
    m_date->setFocus();
}

void OrderGridTools::showTip(int row, int col)
{
    const LineTip tip = LineTipFor(m_lines, row, col);
    if (tip.kind == LineTip::Keep)
        return;
    if (tip.kind == LineTip::Hide) {
        m_tip->hide();
        return;
    }
    // With one fixed row, grid row 3 is row 2 of the view's model.
    const QRect cell = m_view->visualRect(m_view->model()->index(row - m_lines.Grid().FixedRows(), col));
    m_tip->setText(tip.text);
    m_tip->setWordWrap(tip.kind == LineTip::Remark);
    QSize size = m_tip->sizeHint();
    if (tip.kind == LineTip::Remark) {
        size.setWidth(cell.width());
        // The remark wraps at the cell's width, so its height follows from that width; 8 more
        // pixels leave room for frame and padding.
        size.setHeight(m_tip->heightForWidth(cell.width()) + 8);
    }
    // Below the cell when the grid has room, else above its bottom edge.
    const int left = tip.kind == LineTip::Stock ? cell.right() : cell.left();
    // With the cell's bottom at 300, a tip 80 high and a viewport of 350, 380 does not fit and the
    // tip starts at 220, covering the cell.
    const int top = cell.bottom() + size.height() <= m_view->viewport()->height() ? cell.bottom()
                                                                                  : cell.bottom() - size.height();
    m_tip->setGeometry(QRect(QPoint(left, top), size));
    m_tip->show();
    m_tip->raise();
}

void OrderGridTools::MarkButtons()
{
    FlexGrid &grid = m_lines.Grid();
    // At most one cell carries the picture, so the last one is cleared first; rows or columns may
    // have been removed since, hence the bounds.
    if (m_buttonRow >= 0 && m_buttonRow < grid.Rows() && m_buttonCol >= 0 && m_buttonCol < grid.Cols())
        grid.SetCell(FlexGrid::cpPicture, m_buttonRow, m_buttonCol, QVariant());
    m_buttonRow = m_buttonCol = -1;
    const int r = grid.Row(), c = grid.Col();
    if (m_lines.Window().mlngPropType != 1 || !m_lines.IsDataRow(r) || c < 0 || !hasButton(grid.ColKey(c)))
        return;
    const clsMtlPtr m = grid.RowObject<clsMtl>(r);
    // A stored line opens nothing when pressed, so it shows no button; a data row without a line
    // object does show one.
    if (m && m_lines.IsStoredLine(*m))
        return;
    // Drawn once, on first need, because a QPixmap cannot be made before the application object
    // exists.
    static const QPixmap picture = buttonPicture();
    grid.SetCell(FlexGrid::cpPicture, r, c, picture);
    grid.SetCell(FlexGrid::cpPictureAlignment, r, c, int(FlexGrid::alRightCenter));
    m_buttonRow = r;
    m_buttonCol = c;
}

void OrderGridTools::ShowBill()
{
    if (!m_codeLines)
        return;
    const OrderWindow &w = m_lines.Window();
    ShowCodeLines(m_detail, w.Order().Code, w.AntiCodes);
    // Set for each bill shown, or a grid locked for one bill would stay locked for the next.
    m_detail.SetEditable(w.mbLocked ? FlexGrid::edNone : FlexGrid::edKbdMouse);
    RefreshSumGrid(m_detail, *m_detailSum);
    m_detailView->Refresh();
    m_detailSumView->Refresh();
}

void OrderGridTools::DetailCommand(int id)
{
    if (!m_codeLines)
        return;
    if (id == 1126) {
        // The menu opens on a locked bill too, so the lock is tested here, before any row goes.
        // When GridDelSelRows reports false, the bill is not marked as changed.
        if (m_lines.Window().mbLocked || !GridDelSelRows(m_detail, QString(), 0))
            return;
        RefreshSumGrid(m_detail, *m_detailSum);
        m_lines.Window().MarkChanged();
        m_detailView->Refresh();
        m_detailSumView->Refresh();
    } else if (id == 1127) {
        dlgGridSet::ShowFor(m_window, &m_detail, 90, 0, m_detailSum.get());
    }
}

void OrderGridTools::TakeLines()
{
    // Without code lines AntiCodes is left as it is, rather than emptied from an unused grid.
    if (m_codeLines)
        m_lines.Window().AntiCodes = TakeCodeLines(m_detail);
}

/*
 * Shows a FlexGrid in a Qt table and keeps the two in step in both directions. An adapter model
 * turns grid rows into model rows by taking off the fixed rows, which the header stands for. Grid
 * signals ask for a sync that runs later, once per batch, and pushes widths, heights, hidden state
 * and the current cell into the table. Mouse, keyboard and edit input goes the other way, into the
 * grid's own calls and events. The flag m_syncing is shared by both directions and stops a change
 * from echoing back; a sync is refused while it is set or while the grid's Redraw is off.
 */
#include "FlexGridView.h"
#include "FlexGridViewPrivate.h"
#include "FlexGridViewInput.h"
#include "Twips.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <cmath>
#include <utility>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFontMetrics>
#include <QHash>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace FlexGridPaint;

// ---------------------------------------------------------------------------------------
// The table model over the grid: data rows only (fixed rows are the header), all columns.

class FlexGridAdapter : public QAbstractTableModel
{
public:
    // Counts are cached rather than read live, because Qt wants rowCount to change only between a
    // begin and its end call. The "about to" signal picks the operation and begins it; the signal
    // after the change updates the cache and ends the same operation.
    explicit FlexGridAdapter(FlexGrid *grid, QObject *parent) : QAbstractTableModel(parent), g(grid)
    {
        recache();
        connect(g, &FlexGrid::rowsAboutToBeInserted, this, [this](int first, int count) {
            // An insertion in the data rows is reported exactly. With 2 fixed rows, 3 rows
            // inserted at grid row 5 become model rows 3 to 5. One that touches the fixed rows, or
            // comes after their number has changed, becomes a full reset.
            if (g->FixedRows() == m_fixed && first >= m_fixed && first - m_fixed <= m_rows) {
                m_op = OpInsert;
                beginInsertRows({}, first - m_fixed, first - m_fixed + count - 1);
            } else {
                m_op = OpReset;
                beginResetModel();
            }
        });
        connect(g, &FlexGrid::rowsInserted, this, [this](int, int count) {
            if (m_op == OpInsert) {
                // The cached count moves here, inside the begin and end pair, though the grid
                // itself already has the rows.
                m_rows += count;
                endInsertRows();
            } else {
                recache();
                endResetModel();
            }
            m_op = OpNone;
        });
        connect(g, &FlexGrid::rowsAboutToBeRemoved, this, [this](int first, int count) {
            // The removed range must lie wholly inside the cached data rows; otherwise the model
            // is reset.
            if (g->FixedRows() == m_fixed && first >= m_fixed && first - m_fixed + count <= m_rows) {
                m_op = OpRemove;
                beginRemoveRows({}, first - m_fixed, first - m_fixed + count - 1);
            } else {
                m_op = OpReset;
                beginResetModel();
            }
        });
        connect(g, &FlexGrid::rowsRemoved, this, [this](int, int count) {
            if (m_op == OpRemove) {
                m_rows -= count;
                endRemoveRows();
                // Checks the cache against the grid once more after the removal: a mismatch resets
                // the model, a match refreshes the cells that remain.
                resetIfNeeded();
            } else {
                recache();
                endResetModel();
            }
            m_op = OpNone;
        });
        connect(g, &FlexGrid::layoutReset, this, [this] { resetIfNeeded(); });
        connect(g, &FlexGrid::cellsChanged, this, [this](int r1, int c1, int r2, int c2) {
            // Clamps the changed block to the model. With 1 fixed row, a change of grid rows 0 to
            // 3 gives model rows 0 to 2 plus the header; a change of row 0 alone gives a = 0 and b
            // = -1, so no data cell is announced.
            const int a = qMax(0, r1 - m_fixed), b = qMin(m_rows - 1, r2 - m_fixed);
            const int ca = qMax(0, c1), cb = qMin(m_cols - 1, c2);
            if (r1 < m_fixed)
                emit headerDataChanged(Qt::Horizontal, ca, cb);
            if (a <= b && ca <= cb)
                emit dataChanged(index(a, ca), index(b, cb));
        });
    }

    // A valid parent is a cell, and cells of a table have no children, hence 0.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The cached counts can be behind the grid while it changes, so a row or column past the
        // grid's real end gives an empty value instead of a read out of range.
        const int r = index.row() + g->FixedRows();
        const int c = index.column();
        if (r >= g->Rows() || c >= g->Cols())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // Display and editing use different texts: DisplayText for painting, the raw
            // TextMatrix for the editor.
            return g->DisplayText(r, c);
        case Qt::EditRole:
            return g->TextMatrix(r, c);
        case Qt::CheckStateRole:
            if (c >= g->FixedCols() && g->ColDataType(c) == FlexGrid::dtBoolean)
                return FlexGrid::TextIsTrue(g->TextMatrix(r, c)) ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Qt has room for one caption per column, so the last fixed row supplies it: with 2 fixed
        // rows, grid row 1.
        if (role == Qt::DisplayRole && o == Qt::Horizontal && g->FixedRows() > 0)
            return g->TextMatrix(g->FixedRows() - 1, section);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Fixed columns lack the editable flag, which makes Qt's own edit() refuse them. Whether
        // the grid as a whole may be edited is settled by the edit triggers set in syncNow.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() >= g->FixedCols())
            f |= Qt::ItemIsEditable;
        return f;
    }

private:
    // Remembers which begin call was made, so that the handler after the change makes the matching
    // end call.
    enum Op { OpNone, OpInsert, OpRemove, OpReset };

    void recache()
    {
        m_fixed = g->FixedRows();
        // More fixed rows than rows counts as no data rows, not as a negative number.
        m_rows = qMax(0, g->Rows() - m_fixed);
        m_cols = g->Cols();
    }

    // Resets the model when its shape no longer fits the grid. A reset makes the view drop its
    // current index and section state, so when the shape is the same the cells and captions are
    // merely announced as changed.
    void resetIfNeeded()
    {
        if (m_fixed != g->FixedRows() || m_rows != qMax(0, g->Rows() - g->FixedRows()) || m_cols != g->Cols()) {
            beginResetModel();
            recache();
            endResetModel();
        } else if (m_rows > 0 && m_cols > 0) {
            emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        }
    }

    FlexGrid *g;
    int m_fixed = 0;
    int m_rows = 0;
    int m_cols = 0;
    Op m_op = OpNone;
};

// ---------------------------------------------------------------------------------------

FlexGridView::FlexGridView(QWidget *parent) : QTableView(parent), m_grid(new FlexGrid(this))
{
    init();
}

FlexGridView::FlexGridView(FlexGrid *grid, QWidget *parent) : QTableView(parent), m_grid(grid)
{
    init();
}

FlexGridView::~FlexGridView()
{
    // The grid may outlive the view: stop hearing from it first.
    disconnect(m_grid, nullptr, this, nullptr);
    // The adapter is a receiver in its own right, so its connections must be cut separately from
    // those of the view.
    if (m_adapter)
        disconnect(m_grid, nullptr, m_adapter, nullptr);
}

void FlexGridView::init()
{
    m_adapter = new FlexGridAdapter(m_grid, this);
    m_header = new FlexGridHeader(this);
    m_delegate = new FlexGridDelegate(this);
    setHorizontalHeader(m_header);
    setModel(m_adapter);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's minimum section size would hold up rows that the grid wants lower.
    verticalHeader()->setMinimumSectionSize(0);
    // The selection lives in the grid; of Qt's selection model just the current index is used.
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    // A window's member grid goes before its child widgets: the view then goes on over an
    // empty grid of its own and never reads the one that is gone.
    connect(m_grid, &QObject::destroyed, this, [this] {
        m_grid = new FlexGrid(this);
        // The new adapter is installed before the old one is deleted, so the view does not point
        // at a deleted model in between.
        FlexGridAdapter *old = std::exchange(m_adapter, new FlexGridAdapter(m_grid, this));
        setModel(m_adapter);
        delete old;
    });
    connect(m_grid, &FlexGrid::layoutReset, this, &FlexGridView::scheduleSync);
    connect(m_grid, &FlexGrid::rowsInserted, this, &FlexGridView::scheduleSync);
    connect(m_grid, &FlexGrid::rowsRemoved, this, &FlexGridView::scheduleSync);
    connect(m_grid, &FlexGrid::cellsChanged, this, [this](int r1, int, int, int) {
        if (r1 < m_grid->FixedRows())
            m_header->viewport()->update();
    });
    connect(m_grid, &FlexGrid::currentChanged, this, [this] {
        syncCurrent();
        viewport()->update();
    });
    connect(m_grid, &FlexGrid::editRequested, this, &FlexGridView::onEditRequested);
    connect(m_grid, &FlexGrid::editEnded, this, &FlexGridView::onEditEnded);
    connect(m_grid, &FlexGrid::editTextChanged, this, &FlexGridView::onEditTextChanged);
    connect(m_grid, &FlexGrid::showCellRequested, this, [this](int row, int col) {
        // Pending heights and hidden rows are applied first, since they shift the position that is
        // scrolled to.
        syncNow();
        if (row >= m_grid->FixedRows())
            scrollTo(indexOf(row, qMax(0, col)), EnsureVisible);
    });
    connect(m_grid, &FlexGrid::scrollRequested, this, [this] {
        syncNow();
        // Still set when the request arises inside a sync or while scrollContentsBy writes the
        // scroll position into the grid: scrolling again would be an echo.
        if (m_syncing)
            return;
        const QModelIndex top = indexOf(m_grid->TopRow(), qMax(0, m_grid->LeftCol()));
        if (top.isValid())
            scrollTo(top, PositionAtTop);
    });
    connect(m_grid, &FlexGrid::focusRequested, this, [this] { setFocus(); });
    // Carries a column width from the header to the grid. Widths that syncNow sets are ignored, or
    // their rounding to whole pixels would overwrite the grid's twips. Redraw is switched off
    // around the change and then put back as it was.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (m_syncing)
            return;
        m_syncing = true;
        const bool redraw = m_grid->Redraw();
        m_grid->SetRedraw(0);
        m_grid->SetColWidth(col, qRound(PixelsToTwipsX(size)));
        m_grid->SetRedraw(redraw ? 1 : 0);
        m_syncing = false;
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_syncing)
            return;
        // the grid keeps columns in their visual order: undo the header's own move and
        // move the column in the grid
        m_syncing = true;
        // Undoing the move raises sectionMoved again, which the guard swallows. The guard is
        // released before SetColPosition, so that the grid's change can be synced as usual.
        m_header->moveSection(to, from);
        m_syncing = false;
        m_grid->SetColPosition(from, to);
        emit m_grid->AfterMoveColumn(from, to);
    });
    syncNow();
}

QColor FlexGridView::ColorFromBGR(qint64 bgr)
{
    // A number with the high bit set names a system colour by its index (5 the window
    // background, 8 the window text, ...), not a BGR value: taken as BGR it paints near black.
    if ((quint32(bgr) & 0xFFFFFF00u) == 0x80000000u) {
        // System indexes without a case of their own get the window colour: 0x80000005 gives the
        // palette's Base, 0x80000001 falls to Window.
        const QPalette pal = QApplication::palette();
        switch (quint32(bgr) & 0xFFu) {
        case 5: return pal.color(QPalette::Base);
        case 7: case 8: return pal.color(QPalette::WindowText);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 16: return pal.color(QPalette::Dark);
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);
        case 18: return pal.color(QPalette::ButtonText);
        case 15: return pal.color(QPalette::Button);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red sits in the low byte and blue in the high one: 0x0000FF is pure red, 0xFF0000 pure blue.
    const quint32 v = quint32(bgr) & 0xFFFFFF;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Rounds to the nearest pixel: 1500 twips at 96 DPI are 100 pixels.
int FlexGridView::TwipsToPixelsX(int twips) const
{
    return qRound(Twips::ToPixels(twips, logicalDpiX()));
}

void FlexGridView::WidenToValues(const QStringList &keys)
{
    // A key that the grid does not know gives a negative index and is left out.
    QList<int> cols;
    for (const QString &key : keys)
        if (const int col = m_grid->ColIndex(key); col >= 0)
            cols << col;
    widenColumns(cols);
}

// Measures the captions and values of the given columns and raises a width that is too small. The
// loop runs over all grid rows, so hidden and collapsed ones count as well and opening a node
// later needs no new measuring.
void FlexGridView::widenColumns(const QList<int> &cols)
{
    // The delegate draws a cell's text 2 pixels in from each side, and the grid line takes one.
    constexpr int kPadding = 5;
    const QFontMetrics plain(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // A list of thousands of bills is measured a character at a time (each character's advance
    // looked up once), and only its widest value is laid out whole: shaping every value would
    // cost more than reading the list.
    int ascii[128];
    // -1 marks a character not yet measured, as 0 is a possible advance.
    std::fill(std::begin(ascii), std::end(ascii), -1);
    QHash<char16_t, int> advance;
    const auto roughWidth = [&](const QString &text) {
        int w = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 128) {
                if (ascii[u] < 0)
                    ascii[u] = plain.horizontalAdvance(ch);
                w += ascii[u];
                continue;
            }
            auto it = advance.constFind(u);
            if (it == advance.cend())
                it = advance.insert(u, plain.horizontalAdvance(ch));
            w += *it;
        }
        return w;
    };
    for (const int col : cols) {
        int widest = 0;
        QString widestText;
        // Stays -1 when there are no data rows, and then the captions alone decide. An empty text
        // has a rough width of 0 and still counts as a value.
        int widestRough = -1;
        for (int r = 0; r < m_grid->Rows(); ++r) {
            const QString text = m_grid->DisplayText(r, col);
            if (r < m_grid->FixedRows()) {
                // A caption row may be drawn bold: measured so it is never short.
                widest = qMax(widest, bold.horizontalAdvance(text));
                continue;
            }
            const int rough = roughWidth(text);
            if (rough > widestRough) {
                widestRough = rough;
                widestText = text;
            }
        }
        // Kerning may take a pixel from or give one to the sum of the characters.
        if (widestRough >= 0)
            widest = qMax(widest, qMax(widestRough + 1, plain.horizontalAdvance(widestText)));
        // For example, a widest value of 60 pixels by characters and 58 laid out counts as 61;
        // with the padding 66 are needed, which is 990 twips at 96 DPI.
        const int needed = widest + kPadding;
        // Compared in pixels, as the column is drawn, and rounded up in twips so that converting
        // back does not lose a pixel.
        if (TwipsToPixelsX(m_grid->ColWidth(col)) < needed)
            m_grid->SetColWidth(col, int(std::ceil(PixelsToTwipsX(needed))));
    }
}

int FlexGridView::TwipsToPixelsY(int twips) const
{
    return qRound(Twips::ToPixels(twips, logicalDpiY()));
}

double FlexGridView::PixelsToTwipsX(int px) const
{
    return Twips::FromPixels(px, logicalDpiX());
}

double FlexGridView::PixelsToTwipsY(int px) const
{
    return Twips::FromPixels(px, logicalDpiY());
}

// Grid row to model index: with 2 fixed rows, grid row 5 is model row 3. A fixed row gives a
// negative model row, for which Qt returns an invalid index.
QModelIndex FlexGridView::indexOf(int row, int col) const
{
    return m_adapter->index(row - m_grid->FixedRows(), col);
}

// The reverse of indexOf, with -1 for an invalid index.
int FlexGridView::gridRow(const QModelIndex &index) const
{
    return index.isValid() ? index.row() + m_grid->FixedRows() : -1;
}

void FlexGridView::CellAt(const QPoint &viewportPos, int &row, int &col) const
{
    const QModelIndex i = indexAt(viewportPos);
    row = gridRow(i);
    col = i.isValid() ? i.column() : -1;
}

QRect FlexGridView::OutlineButtonRect(int row, const QRect &cellRect) const
{
    if (m_grid->OutlineBar() == 0 || !m_grid->IsSubtotal(row) || !m_grid->NodeHasChildren(row))
        return {};
    // The button moves right by one OutlineIndent per outline level and is centred in the height
    // of the row.
    const int x = cellRect.left() + 2 + m_grid->RowOutlineLevel(row) * OutlineIndent;
    const int y = cellRect.top() + (cellRect.height() - OutlineButton) / 2;
    return QRect(x, y, OutlineButton, OutlineButton);
}

QRect FlexGridView::CellButtonRect(const QRect &cellRect)
{
    // The button is square up to 20 pixels and no wider: a cell 18 high gets 18, one 30 high gets
    // 20. QRect::right() is the last pixel inside, hence the + 1 below: in a cell covering 0 to
    // 99, a width of 18 starts at 82.
    const int w = qMin(cellRect.height(), 20);
    return QRect(cellRect.right() - w + 1, cellRect.top(), w, cellRect.height());
}

QPointF FlexGridView::toTwips(const QPoint &viewportPos) const
{
    // Event positions count from the viewport, which starts below the header, while the grid's
    // events count from the control's corner. With a header of 20 pixels and no frame, viewport y
    // 10 becomes 30 pixels, or 450 twips at 96 DPI.
    const QPoint p = viewport()->mapTo(this, viewportPos);
    return QPointF(PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()));
}

// Joins a burst of changes into one sync: the first call starts a zero timer, which fires when
// control is back in the event loop, and later calls find the flag set.
void FlexGridView::scheduleSync()
{
    if (m_syncPending)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, this, &FlexGridView::syncNow);
}

void FlexGridView::Refresh()
{
    // Marked as pending first, so that if syncNow is refused the next paint tries again.
    m_syncPending = true;
    syncNow();
    viewport()->update();
    m_header->viewport()->update();
}

// Pushes the grid's state into the table. When it is refused, m_syncPending is left as it was, and
// viewportEvent comes back to it at a paint.
void FlexGridView::syncNow()
{
    if (m_syncing || !m_grid->Redraw())
        return;
    // Cleared before the work, so that a change signalled during the sync can schedule another
    // one.
    m_syncPending = false;
    m_syncing = true;
    const FlexGrid *g = m_grid;

    // edit() tests these triggers, so a grid that is not editable ignores double clicks and
    // typing. Requests made by the grid itself use AllEditTriggers and pass regardless.
    setEditTriggers(g->Editable() ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
    m_header->setSectionsMovable(g->ExplorerBar() & 2);
    m_header->setSectionResizeMode(g->AllowUserResizing() ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_header->setVisible(g->FixedRows() > 0);
    setWordWrap(g->WordWrap());

    // The row numbers the loaders write in the fixed column grow a digit at rows 10, 100 and
    // so on: the column is widened to its widest (never narrowed, and one set to nothing
    // stays hidden), so that row 100 does not show as "00". Measured again only when the
    // rows change.
    if (g->Rows() != m_numberedRows) {
        // Noted before widening: a sync caused by the new width then finds the count unchanged and
        // does not measure again.
        m_numberedRows = g->Rows();
        if (g->FixedCols() > 0 && g->Rows() > g->FixedRows() && !g->ColHidden(0) && g->ColWidth(0) > 0)
            widenColumns({0});
    }

    // columns
    for (int c = 0; c < g->Cols() && c < m_adapter->columnCount(); ++c) {
        // Hidden state and width are compared before being set, which spares the header needless
        // layout work. The width of a hidden column is left alone.
        const bool hidden = g->ColHidden(c);
        if (isColumnHidden(c) != hidden)
            setColumnHidden(c, hidden);
        const int px = TwipsToPixelsX(g->ColWidth(c));
        if (!hidden && columnWidth(c) != px)
            setColumnWidth(c, px);
    }

    // rows: heights first for the shown ones, then the hidden state
    QHeaderView *vh = verticalHeader();
    // The default height is at least 300 twips, 20 pixels at 96 DPI, even when the grid's minimum
    // is smaller. It is set before the loop, which then corrects the single rows.
    const int defPx = qMax(1, TwipsToPixelsY(qMax(g->RowHeightMin(), 300)));
    if (vh->defaultSectionSize() != defPx)
        vh->setDefaultSectionSize(defPx);
    // Indexed by grid row, fixed rows included, and fetched once for the whole loop.
    const std::vector<char> shown = g->ShownMap();
    const int fixed = g->FixedRows();
    const int n = qMin(m_adapter->rowCount(), g->Rows() - fixed);
    for (int i = 0; i < n; ++i) {
        const int r = i + fixed;
        const bool hide = !shown[size_t(r)];
        if (hide) {
            if (!isRowHidden(i))
                setRowHidden(i, true);
            continue;
        }
        // Shown before its height is compared, because Qt reports a height of 0 for a hidden row.
        if (isRowHidden(i))
            setRowHidden(i, false);
        // A row with a height of its own keeps at least 1 pixel; real hiding goes through the
        // hidden state.
        const int px = g->HasOwnRowHeight(r) ? qMax(1, TwipsToPixelsY(g->RowHeight(r))) : defPx;
        if (rowHeight(i) != px)
            setRowHeight(i, px);
    }

    m_header->updateGeometry();
    updateGeometries();
    m_syncing = false;
    // Must follow the release of m_syncing, as syncCurrent does nothing while it is set.
    syncCurrent();
    viewport()->update();
    m_header->viewport()->update();
}

// Makes the grid's current cell the current index of the table. A grid row among the fixed ones or
// a negative column gives no index. The guard keeps currentChanged from sending the move back to
// the grid as if the user had made it.
void FlexGridView::syncCurrent()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QModelIndex want = m_grid->Row() >= m_grid->FixedRows() && m_grid->Col() >= 0
                                 ? indexOf(m_grid->Row(), m_grid->Col()) : QModelIndex();
    if (want != currentIndex())
        selectionModel()->setCurrentIndex(want, QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

void FlexGridView::updateClientSize()
{
    // The fixed rows belong to the grid's client area, so the visible header is added: 300 pixels
    // of viewport and 20 of header are 4800 twips at 96 DPI.
    const int h = viewport()->height() + (m_header->isVisible() ? m_header->height() : 0);
    m_grid->SetClientSize(qRound(PixelsToTwipsX(viewport()->width())), qRound(PixelsToTwipsY(h)));
}

bool FlexGridView::viewportEvent(QEvent *event)
{
    // Catches up just before painting, so that a frame is not drawn with old sizes while the timer
    // is still waiting.
    if (event->type() == QEvent::Paint && m_syncPending)
        syncNow();
    return QTableView::viewportEvent(event);
}

void FlexGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateClientSize();
}

void FlexGridView::scrollContentsBy(int dx, int dy)
{
    // The base class goes first, as indexAt and columnAt below must see the new offset.
    QTableView::scrollContentsBy(dx, dy);
    m_header->viewport()->update();
    const int oldTop = m_grid->TopRow(), oldLeft = m_grid->LeftCol();
    const QModelIndex top = indexAt(QPoint(0, 0));
    // With no cell at the top left, the old position is kept. The left column is at least the
    // first one that is not fixed: with 1 fixed column, a view starting at column 0 reports 1.
    const int newTop = top.isValid() ? gridRow(top) : oldTop;
    const int firstCol = columnAt(0);
    const int newLeft = firstCol >= 0 ? qMax(m_grid->FixedCols(), firstCol) : oldLeft;
    if (newTop == oldTop && newLeft == oldLeft)
        return;
    // Saved and restored rather than cleared, because scrolling can also happen in the middle of a
    // sync.
    const bool was = m_syncing;
    m_syncing = true;
    m_grid->SetTopRow(newTop);
    m_grid->SetLeftCol(newLeft);
    m_syncing = was;
    emit m_grid->AfterScroll(oldTop, oldLeft, m_grid->TopRow(), m_grid->LeftCol());
}

// Passes a move made by Qt's own mouse or key handling to the grid, as an extension of the
// selection when Shift is held and allowed.
void FlexGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    const int r = gridRow(current), c = current.column();
    m_syncing = true;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier && m_grid->AllowSelection())
        m_grid->UserExtendSelection(r, c);
    else
        m_grid->UserSetRowCol(r, c);
    m_syncing = false;
    // The grid has the last word: if it did not end up on the cell asked for, the table goes back
    // to the grid's cell.
    if (m_grid->RowSel() != r || m_grid->ColSel() != c)
        syncCurrent();
    viewport()->update();
}

void FlexGridView::focusInEvent(QFocusEvent *event)
{
    // The grid's current cell is the grid's: a table view getting the focus without a
    // current cell makes its first cell current, which would choose a row or a place the
    // user never chose (a board's first tile once a dialog closes).
    const bool was = m_syncing;
    m_syncing = true;
    QTableView::focusInEvent(event);
    m_syncing = was;
    // Takes back any cell that the base class made current while the guard kept the grid from
    // hearing of it.
    syncCurrent();
}

// Flips a check box as a complete edit without an editor widget, so the grid can refuse it in
// BeginEdit. During CommitEdit, m_committing tells onEditEnded that there is nothing to close.
void FlexGridView::toggleCheck(int row, int col)
{
    if (!m_grid->BeginEdit(row, col))
        return;
    m_grid->SetEditText(FlexGrid::TextIsTrue(m_grid->TextMatrix(row, col)) ? QStringLiteral("False")
                                                                            : QStringLiteral("True"));
    m_committing = true;
    m_grid->CommitEdit();
    m_committing = false;
}

void FlexGridView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    int r, c;
    CellAt(pos, r, c);
    // Set before the first event, so that its handlers can already ask the grid for the cell under
    // the mouse. A handler that sets cancel drops the whole press, MouseDown included.
    m_grid->SetMouseCell(r, c);
    const int button = VbInput::Button(event->button()), shift = VbInput::Shift(event->modifiers());
    const QPointF t = toTwips(pos);
    bool cancel = false;
    emit m_grid->BeforeMouseDown(button, shift, t.x(), t.y(), cancel);
    if (cancel)
        return;

    if (r >= 0 && event->button() == Qt::LeftButton) {
        const QRect cell = visualRect(indexOf(r, c));
        if (c == m_grid->OutlineCol() && OutlineButtonRect(r, cell).contains(pos)) {
            // A press on the outline button folds or unfolds the node and leaves the current cell
            // where it is.
            m_grid->UserSetCollapsed(r, m_grid->IsCollapsed(r) == FlexGrid::olExpanded ? FlexGrid::olCollapsed
                                                                                   : FlexGrid::olExpanded);
            emit m_grid->MouseDown(button, shift, t.x(), t.y());
            return;
        }
        // Taken before the press moves the cell: the cell button reacts only when its cell was
        // already current.
        const bool wasCurrent = r == m_grid->Row() && c == m_grid->Col();
        if (shift & 1 && m_grid->AllowSelection()) {
            // This and the next branch bypass the base class, so the table's current index must be
            // brought along by syncCurrent.
            m_grid->UserExtendSelection(r, c);
            syncCurrent();
        } else if (shift & 2 && m_grid->SelectionMode() == FlexGrid::smListBox) {
            m_grid->UserSetRowCol(r, c, true);
            m_grid->UserToggleSelected(r);
            syncCurrent();
        } else if (m_grid->OLEDragMode() == 1 && r >= m_grid->FixedRows() && rowInSelection(r)) {
            // A press on the selection may start a drag of its rows: the selection stays
            // until the button comes up without a drag.
            m_dragArmed = true;
            m_dragPressPos = pos;
            m_dragPressRow = r;
            m_dragPressCol = c;
        } else {
            // The base class makes the cell current, which reaches the grid through
            // currentChanged. Moves with the button held then extend the selection from there.
            QTableView::mousePressEvent(event);
            m_dragSelecting = m_grid->AllowSelection();
        }
        viewport()->update();
        if (c >= m_grid->FixedCols() && m_grid->ColDataType(c) == FlexGrid::dtBoolean && m_grid->Editable())
            toggleCheck(r, c);
        if (wasCurrent && FlexGrid::ParseComboList(m_grid->ColComboList(c)).button && CellButtonRect(cell).contains(pos))
            emit m_grid->CellButtonClick(r, c);
    } else if (event->button() == Qt::LeftButton) {
        QTableView::mousePressEvent(event);
    } else if (r >= 0 && !m_grid->IsSelected(r)) {
        // a right press moves the current cell as a left one does
        m_grid->UserSetRowCol(r, c);
    }
    // Raised after the cell has moved and a check box has toggled, so handlers read the new state.
    emit m_grid->MouseDown(button, shift, t.x(), t.y());
}

bool FlexGridView::rowInSelection(int row) const
{
    // The selection may run upwards: Row 8 with RowSel 5 covers rows 5 to 8.
    const int lo = qMin(m_grid->Row(), m_grid->RowSel()), hi = qMax(m_grid->Row(), m_grid->RowSel());
    return m_grid->IsSelected(row) || (row >= lo && row <= hi);
}

// Offers the current row's number under the grid's row type and lets OLEStartDrag handlers change
// the data or the effects. Bit 1 allows copying and bit 2 moving, so the starting value 2 is a
// move and 3 offers both.
void FlexGridView::startRowDrag()
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(FlexGrid::RowsMimeType), QByteArray::number(m_grid->Row()));
    int effects = 2;
    emit m_grid->OLEStartDrag(mime, effects);
    if (effects == 0) {
        // With no effect left there is no drag, and the data still belongs to this method.
        // Otherwise QDrag takes it over in setMimeData.
        delete mime;
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec((effects & 1 ? Qt::CopyAction : Qt::IgnoreAction) | (effects & 2 ? Qt::MoveAction : Qt::IgnoreAction));
}

void FlexGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragArmed && (event->buttons() & Qt::LeftButton)) {
        // The distance is the sum of both directions: 4 pixels right and 6 down count as 10.
        if ((event->position().toPoint() - m_dragPressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // Disarmed before the drag, which runs its own event loop until the drop, so that the
            // release is not taken for a plain click.
            m_dragArmed = false;
            startRowDrag();
        }
        return;
    }
    if (m_dragSelecting && (event->buttons() & Qt::LeftButton)) {
        int r, c;
        CellAt(event->position().toPoint(), r, c);
        // Acts when the mouse enters another cell, not on each pixel of movement.
        if (r >= 0 && (r != m_grid->RowSel() || c != m_grid->ColSel())) {
            m_grid->UserExtendSelection(r, c);
            viewport()->update();
        }
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void FlexGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The order for a left button is: settle a press that did not become a drag, then MouseUp,
    // then Click, so both events see the final current cell.
    m_dragSelecting = false;
    if (m_dragArmed) {
        // No drag came of the press: it was a click on the cell.
        m_dragArmed = false;
        m_grid->UserSetRowCol(m_dragPressRow, m_dragPressCol);
        syncCurrent();
        viewport()->update();
    }
    QTableView::mouseReleaseEvent(event);
    const QPointF t = toTwips(event->position().toPoint());
    emit m_grid->MouseUp(VbInput::Button(event->button()), VbInput::Shift(event->modifiers()), t.x(), t.y());
    if (event->button() == Qt::LeftButton)
        emit m_grid->Click();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int r, c;
    CellAt(event->position().toPoint(), r, c);
    m_grid->SetMouseCell(r, c);
    // Off the cells c is -1 and the first test fails, so the data type is not asked for a column
    // that does not exist. Check boxes skip the base class, which would treat the double click as
    // a wish to edit.
    const bool boolCell = c >= m_grid->FixedCols() && m_grid->ColDataType(c) == FlexGrid::dtBoolean;
    if (!boolCell)
        QTableView::mouseDoubleClickEvent(event);
    emit m_grid->DblClick();
}

void FlexGridView::keyPressEvent(QKeyEvent *event)
{
    int code = VbInput::KeyCode(event->key(), event->modifiers());
    const int shift = VbInput::Shift(event->modifiers());
    if (code) {
        emit m_grid->KeyDown(code, shift);
        // Handlers can set the code to 0 to swallow the key: neither KeyPress nor the table's own
        // handling follows. The same holds for the character below.
        if (code == 0) {
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    // Keys such as Enter or Backspace carry no printable text and raise KeyDown without KeyPress.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        int ascii = text.at(0).unicode();
        emit m_grid->KeyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    const int r = m_grid->Row(), c = m_grid->Col();
    if (event->key() == Qt::Key_Space && c >= m_grid->FixedCols() && r >= m_grid->FixedRows()
        && m_grid->ColDataType(c) == FlexGrid::dtBoolean && m_grid->Editable()) {
        toggleCheck(r, c);
        return;
    }
    if ((shift & 1) && m_grid->AllowSelection()) {
        int rs = m_grid->RowSel(), cs = m_grid->ColSel();
        // A page is the number of default rows that fit: 300 pixels at 20 each make 15. The inner
        // qMax avoids a division by zero.
        const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()));
        switch (event->key()) {
        case Qt::Key_Up: rs = qMax(m_grid->FixedRows(), rs - 1); break;
        case Qt::Key_Down: rs = qMin(m_grid->Rows() - 1, rs + 1); break;
        case Qt::Key_PageUp: rs = qMax(m_grid->FixedRows(), rs - page); break;
        case Qt::Key_PageDown: rs = qMin(m_grid->Rows() - 1, rs + page); break;
        case Qt::Key_Left: cs = qMax(m_grid->FixedCols(), cs - 1); break;
        case Qt::Key_Right: cs = qMin(m_grid->Cols() - 1, cs + 1); break;
        // -2 marks a key that does not extend the selection. -1 would not do, as the qMin above
        // gives it for a grid without rows.
        default: rs = -2; break;
        }
        if (rs != -2) {
            m_grid->UserExtendSelection(rs, cs);
            scrollTo(indexOf(rs, cs));
            viewport()->update();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void FlexGridView::keyReleaseEvent(QKeyEvent *event)
{
    int code = VbInput::KeyCode(event->key(), event->modifiers());
    if (code)
        emit m_grid->KeyUp(code, VbInput::Shift(event->modifiers()));
    QTableView::keyReleaseEvent(event);
}

// Opens an edit in two steps: the grid's BeginEdit, which may refuse, then Qt's editor. Both must
// succeed or neither stands.
bool FlexGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid())
        return false;
    const int r = gridRow(index), c = index.column();
    const bool open = m_grid->IsEditing() && m_grid->EditRow() == r && m_grid->EditCol() == c;
    // The grid is already editing this cell, so just the widget is missing, and it is opened
    // whatever the trigger.
    if (open)
        return QTableView::edit(index, AllEditTriggers, event);
    const bool enabled = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!enabled || c < m_grid->FixedCols())
        return QTableView::edit(index, trigger, event);
    if (m_grid->ColDataType(c) == FlexGrid::dtBoolean)
        return false;  // check boxes toggle on a click or the space bar
    if (!m_grid->BeginEdit(r, c))
        return false;
    if (!QTableView::edit(index, trigger, event)) {
        // No editor came up, so the grid's edit is withdrawn; otherwise it would stay in editing
        // with nothing on screen.
        m_grid->CancelEdit();
        return false;
    }
    return true;
}

void FlexGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten first, so that when CancelEdit below ends the edit, onEditEnded finds no editor to
    // close a second time.
    if (m_delegate->editor == editor)
        m_delegate->editor = nullptr;
    QTableView::closeEditor(editor, hint);
    // An edit still open here was not committed, so closing the editor drops it. While
    // m_committing is set, the commit under way finishes it instead.
    if (m_grid->IsEditing() && !m_committing)
        m_grid->CancelEdit();
}

void FlexGridView::onEditRequested(int row, int col)
{
    if (row < m_grid->FixedRows())
        return;
    // Sizes and hidden rows must be up to date, or the editor would open at the old place of the
    // cell.
    syncNow();
    const QModelIndex i = indexOf(row, col);
    scrollTo(i);
    // Calls the base class directly: the request comes from the grid, so the BeginEdit and the
    // trigger tests of this class's edit() are passed over.
    QTableView::edit(i, AllEditTriggers, nullptr);
}

// Closes the widget when the grid ends the edit by itself. The pointer is cleared before closing,
// and the base version is called because this class's closeEditor would look for an edit to
// cancel.
void FlexGridView::onEditEnded()
{
    if (m_committing || !m_delegate->editor)
        return;
    QWidget *w = m_delegate->editor;
    m_delegate->editor = nullptr;
    QTableView::closeEditor(w, QAbstractItemDelegate::NoHint);
}

void FlexGridView::onEditTextChanged()
{
    // Text set in the grid during an edit is loaded into the open editor; without one there is
    // nothing to update.
    if (m_delegate->editor)
        m_delegate->loadText(m_delegate->editor);
}

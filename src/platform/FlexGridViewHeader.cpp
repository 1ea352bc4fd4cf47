// FlexGridView's header: the grid's fixed rows, merged cells painted once, sorting on a click
// and resizing columns by their edges.

#include "FlexGridViewInput.h"
#include "FlexGridViewPrivate.h"

#include <QMouseEvent>
#include <QPainter>

using namespace FlexGridPaint;

// Draws all the grid's fixed rows inside one Qt header: Qt's sections give the column positions,
// rowTops gives the row positions. A press tells the grid first and may be cancelled, then decides
// between resizing and sorting. That decision is kept in m_pressedNearEdge and m_resizing until
// the release, when Qt reports the click that sorts and the finished resize is announced.
FlexGridHeader::FlexGridHeader(FlexGridView *view) : QHeaderView(Qt::Horizontal, view), v(view)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    // Lets the user drag a column down to no width at all.
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionClicked, this, [this](int col) {
        FlexGrid *g = v->Grid();
        // Sorting needs the lowest bit of ExplorerBar, and a press on a column edge doesn't count
        // as a click.
        if (!(g->ExplorerBar() & 1) || m_pressedNearEdge)
            return;
        // A repeated click on one column turns the order round, another column starts ascending:
        // clicks on 2, 2, 3 sort ascending, descending, ascending.
        m_sortAscending = m_sortCol == col ? !m_sortAscending : true;
        m_sortCol = col;
        g->Sort(col, m_sortAscending);
    });
}

QSize FlexGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The height comes from the fixed rows; only the width is Qt's own.
    s.setHeight(fixedHeight());
    return s;
}

// Converts each row to pixels before adding, as rowTops does, so the result equals its last entry
// even where rounding matters.
int FlexGridHeader::fixedHeight() const
{
    const FlexGrid *g = v->Grid();
    int h = 0;
    for (int r = 0; r < g->FixedRows(); ++r)
        if (!g->RowHidden(r))
            h += v->TwipsToPixelsY(g->RowHeight(r));
    return h;
}

QList<int> FlexGridHeader::rowTops() const
{
    const FlexGrid *g = v->Grid();
    QList<int> tops;
    int y = 0;
    for (int r = 0; r < g->FixedRows(); ++r) {
        // A hidden row still gets an entry, so positions in the list match row numbers: heights
        // 20, hidden, 18 give 0, 20, 20, 38.
        tops << y;
        if (!g->RowHidden(r))
            y += v->TwipsToPixelsY(g->RowHeight(r));
    }
    tops << y;
    return tops;
}

int FlexGridHeader::fixedRowAt(int y) const
{
    const QList<int> tops = rowTops();
    // The lower edge belongs to the next row, and a hidden row covers no pixels, so it is never
    // found. Points outside the fixed rows give -1.
    for (int r = 0; r + 1 < tops.size(); ++r)
        if (y >= tops[r] && y < tops[r + 1])
            return r;
    return -1;
}

void FlexGridHeader::paintEvent(QPaintEvent *e)
{
    // Only a pending batch of changes is brought over: a sync asks both viewports to
    // paint again, so syncing on every paint would paint the header without end.
    if (v->m_syncPending)
        v->syncNow();
    FlexGrid *g = v->Grid();
    QPainter p(viewport());
    p.setClipRect(e->rect());
    const QList<int> tops = rowTops();
    const QColor back = FlexGridView::ColorFromBGR(g->BackColorFixed());
    const QColor line = back.darker(135);
    const QColor fore = FlexGridView::ColorFromBGR(g->ForeColor());
    p.fillRect(viewport()->rect(), back);
    QSet<quint64> painted;
    for (int r = 0; r < g->FixedRows(); ++r) {
        if (g->RowHidden(r))
            continue;
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->ColHidden(c))
                continue;
            int r1, c1, r2, c2;
            g->FixedMergeRange(r, c, r1, c1, r2, c2);
            // The top left cell identifies a merged range, with its row in the upper 32 bits and
            // its column in the lower. The other cells of the range find the key already there and
            // are skipped.
            const quint64 key = (quint64(quint32(r1)) << 32) | quint32(c1);
            if (painted.contains(key))
                continue;
            painted.insert(key);
            // The extent is gathered from the visible columns only; if there are none, left keeps
            // its starting value and the range is skipped.
            int left = INT_MAX, right = INT_MIN;
            for (int k = c1; k <= c2; ++k) {
                if (g->ColHidden(k) || isSectionHidden(k))
                    continue;
                const int x = sectionViewportPosition(k);
                left = qMin(left, x);
                right = qMax(right, x + sectionSize(k));
            }
            if (left == INT_MAX)
                continue;
            // The extra last entry of tops gives the bottom edge of a range that reaches the last
            // fixed row.
            const QRect rect(left, tops[r1], right - left, tops[r2 + 1] - tops[r1]);
            if (!rect.intersects(e->rect()))
                continue;
            const qint64 cellBack = g->Cell(FlexGrid::cpBackColor, r1, c1).toLongLong();
            if (cellBack >= 0)
                p.fillRect(rect, FlexGridView::ColorFromBGR(cellBack));
            p.setPen(line);
            // Only the right and bottom edges are drawn; the neighbours to the left and above
            // supply the others.
            p.drawLine(rect.topRight() + QPoint(0, 0), rect.bottomRight());
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
            const qint64 cellFore = g->Cell(FlexGrid::cpForeColor, r1, c1).toLongLong();
            p.setPen(cellFore >= 0 ? FlexGridView::ColorFromBGR(cellFore) : fore);
            const int a = g->FixedAlignment(c1);
            const Qt::Alignment al = (a < 0 || a > 8) ? (Qt::AlignLeft | Qt::AlignVCenter) : qtAlignment(a);
            p.drawText(rect.adjusted(3, 1, -3, -1), int(al) | Qt::TextWordWrap, cellLines(g->TextMatrix(r1, c1)));
        }
    }
}

void FlexGridHeader::paintSection(QPainter *p, const QRect &rect, int logicalIndex) const
{
    // Used for the picture of a column being dragged.
    const FlexGrid *g = v->Grid();
    p->fillRect(rect, FlexGridView::ColorFromBGR(g->BackColorFixed()));
    // The lowest fixed row supplies the caption; without fixed rows only the background is
    // painted.
    if (g->FixedRows() > 0)
        p->drawText(rect, Qt::AlignCenter, cellLines(g->TextMatrix(g->FixedRows() - 1, logicalIndex)));
}

void FlexGridHeader::mousePressEvent(QMouseEvent *e)
{
    FlexGrid *g = v->Grid();
    const int col = logicalIndexAt(e->position().toPoint());
    const int row = fixedRowAt(e->position().toPoint().y());
    // Set before the events below, so their handlers find the cell under the mouse up to date.
    g->SetMouseCell(row, col);
    const int button = VbInput::Button(e->button()), shift = VbInput::Shift(e->modifiers());
    // The events carry positions relative to the whole view, in twips, not to the header.
    const QPoint inView = mapTo(v, e->position().toPoint());
    const double x = v->PixelsToTwipsX(inView.x()), y = v->PixelsToTwipsY(inView.y());
    bool cancel = false;
    emit g->BeforeMouseDown(button, shift, x, y, cancel);
    if (cancel)
        return;
    // a press on a column edge starts a resize, not a sort
    const int pos = e->position().toPoint().x();
    // Looking 4 pixels to the left finds the column whose right edge is near, even when the press
    // falls just beyond it. With an edge at 100, a press at 102 looks at 98 and is 2 away, so it
    // counts; one at 95 is 5 away and doesn't.
    const int edgeCol = logicalIndexAt(pos - 4);
    m_pressedNearEdge = edgeCol >= 0 && qAbs(sectionViewportPosition(edgeCol) + sectionSize(edgeCol) - pos) <= 4;
    if (m_pressedNearEdge && edgeCol >= 0) {
        bool stop = false;
        // The row is -1 because a column is being resized. If the handler stops it, Qt never sees
        // the press and no drag begins.
        emit g->BeforeUserResize(-1, edgeCol, stop);
        if (stop)
            return;
        m_resizing = edgeCol;
    }
    QHeaderView::mousePressEvent(e);
    emit g->MouseDown(button, shift, x, y);
}

void FlexGridHeader::mouseReleaseEvent(QMouseEvent *e)
{
    // Qt sends sectionClicked from here, so m_pressedNearEdge may be cleared only afterwards, or
    // the end of a resize could sort the column.
    QHeaderView::mouseReleaseEvent(e);
    FlexGrid *g = v->Grid();
    const QPoint inView = mapTo(v, e->position().toPoint());
    emit g->MouseUp(VbInput::Button(e->button()), VbInput::Shift(e->modifiers()), v->PixelsToTwipsX(inView.x()),
                    v->PixelsToTwipsY(inView.y()));
    if (m_resizing >= 0) {
        const int col = m_resizing;
        // Cleared before the signal, so a handler already finds the resize finished.
        m_resizing = -1;
        emit g->AfterUserResize(-1, col);
    }
    m_pressedNearEdge = false;
}

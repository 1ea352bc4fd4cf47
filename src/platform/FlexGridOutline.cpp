// FlexGrid's outline: node rows, their parents and children, which rows are shown under
// collapsed nodes, and the FlexNode handle over one node.

#include "FlexGridPrivate.h"

// ---------------------------------------------------------------------------------------
// Outline

int FlexGrid::nodeEnd(int row) const
{
    if (!validRow(row))
        return row + 1;
    const RowRec &node = m_rows[size_t(row)];
    if (!node.subtotal)
        return row + 1;
    // The end is the first row past the subtree: for a level 1 node at row 2, followed by a data
    // row, a level 2 node and a level 1 node at row 5, it is 5.
    int r = row + 1;
    while (r < Rows() && !(m_rows[size_t(r)].subtotal && m_rows[size_t(r)].level <= node.level))
        ++r;
    return r;
}

int FlexGrid::parentNode(int row) const
{
    if (!validRow(row))
        return -1;
    const RowRec &rec = m_rows[size_t(row)];
    // A data row belongs to the nearest node above it, whatever its level; a node needs one of a
    // lower level, so nodes of its own level or deeper are passed over.
    for (int r = row - 1; r >= m_fixedRows; --r) {
        const RowRec &up = m_rows[size_t(r)];
        if (up.subtotal && (!rec.subtotal || up.level < rec.level))
            return r;
    }
    return -1;
}

int FlexGrid::GetNodeRow(int row, int relation) const
{
    if (!validRow(row) || row < m_fixedRows)
        return -1;
    const bool isNode = m_rows[size_t(row)].subtotal;
    auto firstChildOf = [this](int parent) {
        // parent -1: the first top-level node
        const int begin = parent < 0 ? m_fixedRows : parent + 1;
        const int end = parent < 0 ? Rows() : nodeEnd(parent);
        // Data rows are passed over; the first node inside the subtree is the child, even if it
        // skips a level.
        for (int r = begin; r < end; ++r)
            if (m_rows[size_t(r)].subtotal)
                return r;
        return -1;
    };
    auto nextSiblingOf = [this](int node) {
        const int p = parentNode(node);
        const int end = p < 0 ? Rows() : nodeEnd(p);
        // The row after the node's subtree is the only candidate: it is a sibling if it still lies
        // inside the parent's range.
        const int next = nodeEnd(node);
        return next < end && m_rows[size_t(next)].subtotal ? next : -1;
    };
    switch (relation) {
    case ntParent:
        return parentNode(row);
    case ntRoot: {
        // A row without a parent is its own root.
        int r = row;
        for (int p = parentNode(r); p >= 0; p = parentNode(r))
            r = p;
        return r;
    }
    case ntFirstChild:
        return isNode ? firstChildOf(row) : -1;
    case ntLastChild: {
        if (!isNode)
            return -1;
        int c = firstChildOf(row);
        // c trails one step behind n and holds the last child when the chain ends; without
        // children both are -1.
        for (int n = c; n >= 0; n = nextSiblingOf(n))
            c = n;
        return c;
    }
    case ntNextSibling:
        return isNode ? nextSiblingOf(row) : -1;
    case ntFirstSibling:
        return isNode ? firstChildOf(parentNode(row)) : -1;
    case ntLastSibling: {
        if (!isNode)
            return -1;
        int c = row;
        for (int n = nextSiblingOf(row); n >= 0; n = nextSiblingOf(n))
            c = n;
        return c;
    }
    case ntPreviousSibling: {
        if (!isNode)
            return -1;
        int prev = -1;
        // Siblings can only be walked forwards, so the search starts at the first one and
        // remembers the node before row. The first sibling gets -1.
        for (int n = firstChildOf(parentNode(row)); n >= 0 && n != row; n = nextSiblingOf(n))
            prev = n;
        return prev;
    }
    default:
        return -1;
    }
}

FlexNode FlexGrid::GetNode(int row)
{
    if (row < 0)
        row = m_row;
    return validRow(row) ? FlexNode(this, row) : FlexNode();
}

bool FlexGrid::NodeHasChildren(int row) const
{
    return GetNodeRow(row, ntFirstChild) >= 0;
}

bool FlexGrid::IsRowShown(int row) const
{
    if (!validRow(row) || m_rows[size_t(row)].hidden)
        return false;
    if (row < m_fixedRows)
        return true;
    const bool isNode = m_rows[size_t(row)].subtotal;
    // Every ancestor is asked, as one collapsed far above hides the row too. olSubtotals hides
    // data rows but lets nodes show. An ancestor's own hidden flag has no effect here.
    for (int p = parentNode(row); p >= 0; p = parentNode(p)) {
        const int state = m_rows[size_t(p)].collapsed;
        if (state == olCollapsed || (state == olSubtotals && !isNode))
            return false;
    }
    return true;
}

std::vector<char> FlexGrid::ShownMap() const
{
    // Gives the same answer as IsRowShown for all rows in one pass. The stack holds the nodes
    // whose subtree is still open, and the two counters tell how many of them hide rows, so no row
    // has to climb to its parents.
    std::vector<char> shown(m_rows.size(), 1);
    struct Open { int level; int state; };
    std::vector<Open> stack;
    int collapsed = 0, subtotalsOnly = 0;
    for (int r = 0; r < Rows(); ++r) {
        const RowRec &rec = m_rows[size_t(r)];
        if (r >= m_fixedRows && rec.subtotal) {
            // A node closes open nodes of its level or deeper before its own visibility is judged,
            // or a collapsed sibling above would hide it.
            while (!stack.empty() && stack.back().level >= rec.level) {
                collapsed -= stack.back().state == olCollapsed;
                subtotalsOnly -= stack.back().state == olSubtotals;
                stack.pop_back();
            }
        }
        bool visible = !rec.hidden;
        if (r >= m_fixedRows && (collapsed > 0 || (subtotalsOnly > 0 && !rec.subtotal)))
            visible = false;
        shown[size_t(r)] = visible;
        // Opened only after its own entry is written, so a collapsed node stays visible itself
        // while the rows beneath it vanish.
        if (r >= m_fixedRows && rec.subtotal) {
            stack.push_back({rec.level, rec.collapsed});
            collapsed += rec.collapsed == olCollapsed;
            subtotalsOnly += rec.collapsed == olSubtotals;
        }
    }
    return shown;
}

bool FlexGrid::UserSetCollapsed(int row, int state)
{
    // A state already in place ends here, so no signals are sent for it.
    if (!validRow(row) || !m_rows[size_t(row)].subtotal || IsCollapsed(row) == state)
        return false;
    bool cancel = false;
    emit BeforeCollapse(row, state, cancel);
    if (cancel)
        return false;
    SetIsCollapsed(row, state);
    emit AfterCollapse(row, state);
    return true;
}

// ---------------------------------------------------------------------------------------
// FlexNode

int FlexNode::Level() const
{
    return IsValid() ? m_grid->RowOutlineLevel(m_row) : 0;
}

int FlexNode::Children() const
{
    if (!IsValid())
        return 0;
    int n = 0;
    // Data rows and the children's own child nodes are not counted.
    for (int r = m_grid->GetNodeRow(m_row, FlexGrid::ntFirstChild); r >= 0;
         r = m_grid->GetNodeRow(r, FlexGrid::ntNextSibling))
        ++n;
    return n;
}

bool FlexNode::Expanded() const
{
    // olSubtotals counts as not expanded, since data rows are hidden in that state.
    return IsValid() && m_grid->IsCollapsed(m_row) == FlexGrid::olExpanded;
}

void FlexNode::SetExpanded(bool expanded)
{
    if (IsValid())
        m_grid->SetIsCollapsed(m_row, expanded ? FlexGrid::olExpanded : FlexGrid::olCollapsed);
}

QString FlexNode::Text() const
{
    return IsValid() ? m_grid->TextMatrix(m_row, m_grid->OutlineCol()) : QString();
}

FlexNode FlexNode::GetNode(int relation) const
{
    if (!IsValid())
        return {};
    const int r = m_grid->GetNodeRow(m_row, relation);
    return r >= 0 ? FlexNode(m_grid, r) : FlexNode();
}

FlexNode FlexNode::AddNode(int relation, const QString &text)
{
    if (!IsValid())
        return {};
    FlexGrid *g = m_grid;
    const int level = g->RowOutlineLevel(m_row);
    int at = -1;
    int newLevel = level;
    auto endOf = [g](int row) {
        // first row after the subtree of row
        int r = row + 1;
        if (!g->IsSubtotal(row))
            return r;
        const int lv = g->RowOutlineLevel(row);
        while (r < g->Rows() && !(g->IsSubtotal(r) && g->RowOutlineLevel(r) <= lv))
            ++r;
        return r;
    };
    switch (relation) {
    case FlexGrid::ntFirstChild:
        at = m_row + 1;
        newLevel = level + 1;
        break;
    case FlexGrid::ntLastChild:
        // A last child and a next sibling go to the same row, after the whole subtree; only the
        // level tells them apart.
        at = endOf(m_row);
        newLevel = level + 1;
        break;
    case FlexGrid::ntNextSibling:
        at = endOf(m_row);
        break;
    case FlexGrid::ntPreviousSibling:
        at = m_row;
        break;
    case FlexGrid::ntFirstSibling: {
        const int first = g->GetNodeRow(m_row, FlexGrid::ntFirstSibling);
        // GetNodeRow gives -1 when this row is no node; the row itself then serves as the anchor.
        at = first >= 0 ? first : m_row;
        break;
    }
    case FlexGrid::ntLastSibling: {
        const int last = g->GetNodeRow(m_row, FlexGrid::ntLastSibling);
        at = endOf(last >= 0 ? last : m_row);
        break;
    }
    default:
        return {};
    }
    g->AddItem(QString(), at);
    // The reference is taken after AddItem, because inserting a row may move the records in
    // memory.
    FlexGrid::RowRec &rec = g->m_rows[size_t(at)];
    rec.subtotal = true;
    rec.level = qint16(newLevel);
    // Written straight into the cell, so that the one notification below covers both the node and
    // its text.
    if (!text.isEmpty() && g->validCol(g->OutlineCol()))
        g->rowCells(at)[g->OutlineCol()] = text;
    g->notifyCells(at, 0, at, g->Cols() - 1);
    return FlexNode(g, at);
}

/*
 * Holds the state of a grid (rows, columns, cell texts, current cell, selection and scroll
 * position) and reports changes by signals; nothing here paints. Row and column records lie in
 * m_rows and m_cols, while the texts lie row after row in the single store m_cells, so a change of
 * shape or order has to be made in both places. Changes of the current cell pass through
 * setSelectionRange, apart from the clamping after a removal and UserSetRowCol with its selection
 * kept. Cell, layout and row signals are held back while m_redraw is 0, and switching it on again
 * sends one layoutReset for them all. Selection and scroll signals go out regardless.
 */
#include "FlexGridPrivate.h"

#include <algorithm>
#include <map>

namespace
{
// Sizes of rows and columns that were never given one (twips).
constexpr int DefaultRowHeight = 300;
// Twips are 1/1440 inch, so 960 is two thirds of an inch.
constexpr int DefaultColWidth = 960;
}

FlexRowObject::~FlexRowObject() = default;

// ---------------------------------------------------------------------------------------

FlexGrid::FlexGrid(QObject *parent) : QObject(parent)
{
    // A new control has the designer's defaults: 50 rows, 10 columns, one fixed of each.
    m_rows.resize(50);
    m_cols.resize(10);
    // One string per cell, 500 here. The size must stay rows times columns, because a cell is
    // found by its index alone.
    m_cells.resize(m_rows.size() * m_cols.size());
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const
{
    return int(m_rows.size());
}

int FlexGrid::Cols() const
{
    return int(m_cols.size());
}

void FlexGrid::SetFocus()
{
    emit focusRequested();
}

// Callers change the state first and notify afterwards, so a listener reads the new values.
void FlexGrid::notifyCells(int r1, int c1, int r2, int c2)
{
    if (m_redraw)
        emit cellsChanged(r1, c1, r2, c2);
}

void FlexGrid::notifyLayout()
{
    if (m_redraw)
        emit layoutReset();
}

// The first of the row's Cols() texts: with 10 columns, row 3 starts at index 30. The pointer is
// good only until m_cells is resized or replaced, and r is not checked here.
QString *FlexGrid::rowCells(int r)
{
    return m_cells.data() + size_t(r) * m_cols.size();
}

const QString *FlexGrid::rowCells(int r) const
{
    return m_cells.data() + size_t(r) * m_cols.size();
}

void FlexGrid::SetRedraw(int redraw)
{
    const bool wasOff = m_redraw == 0;
    m_redraw = redraw;
    // Listeners were told nothing while redraw was off, so they have to read everything again.
    // Going from one non-zero value to another sends nothing.
    if (wasOff && redraw != 0)
        emit layoutReset();
}

// ---------------------------------------------------------------------------------------
// Rows and columns

void FlexGrid::insertRows(int at, int count)
{
    if (count <= 0)
        return;
    // Ends the edit while its row number still means the same row. An edit above the change keeps
    // its number and goes on.
    if (IsEditing() && m_editRow >= at)
        CancelEdit();
    // The signals before and after must come as a pair around the change, both under the same
    // m_redraw test.
    if (m_redraw)
        emit rowsAboutToBeInserted(at, count);
    const size_t cols = m_cols.size();
    if (at >= Rows()) {
        m_rows.resize(m_rows.size() + size_t(count));
        m_cells.resize(m_rows.size() * cols);
    } else {
        // Moved in from a temporary vector, so the records need not be copied.
        std::vector<RowRec> fresh(static_cast<size_t>(count));
        m_rows.insert(m_rows.begin() + at, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        // Must match the records inserted above: with 3 columns, two rows put in at row 2 mean 6
        // empty texts at index 6.
        m_cells.insert(m_cells.begin() + ptrdiff_t(size_t(at) * cols), size_t(count) * cols, QString());
        // Selected rows may have moved down, so m_selLo and m_selHi no longer bound them. Rows
        // appended at the end move nothing, and the bounds stay good.
        if (m_selCount > 0)
            m_selExact = false;
    }
    m_selListValid = false;
    if (m_redraw)
        emit rowsInserted(at, count);
}

void FlexGrid::removeRows(int at, int count)
{
    if (count <= 0 || at < 0 || at >= Rows())
        return;
    // Cut to what is there: 5 rows from row 8 of 10 become 2.
    count = qMin(count, Rows() - at);
    if (IsEditing() && m_editRow >= at)
        CancelEdit();
    if (m_redraw)
        emit rowsAboutToBeRemoved(at, count);
    // Has to run before the erase, while the flags of the rows that go can still be counted.
    if (m_selCount > 0) {
        for (int r = at; r < at + count; ++r)
            if (m_rows[size_t(r)].selected)
                --m_selCount;
        m_selExact = false;
    }
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + at + count);
    // The texts of the rows go in one sweep; the store keeps its capacity for the next fill.
    const size_t cols = m_cols.size();
    m_cells.erase(m_cells.begin() + ptrdiff_t(size_t(at) * cols),
                  m_cells.begin() + ptrdiff_t(size_t(at + count) * cols));
    m_selListValid = false;
    // Comes before rowsRemoved, so that its listeners find no position past the last row.
    keepPositionsInRows();
    if (m_redraw)
        emit rowsRemoved(at, count);
}

// Pulls the positions back after rows have gone, without sending the selection signals. With no
// rows left, the current row becomes -1, which means none. The top row never falls below the fixed
// rows, so it can equal Rows() when only fixed rows remain.
void FlexGrid::keepPositionsInRows()
{
    const int last = Rows() - 1;
    if (m_fixedRows > Rows())
        m_fixedRows = Rows();
    if (m_row > last)
        m_row = last;
    if (m_rowSel > last)
        m_rowSel = last;
    if (m_topRow > last)
        m_topRow = qMax(m_fixedRows, last);
}

void FlexGrid::SetRows(int rows)
{
    if (rows < 0 || rows == Rows())
        return;
    if (rows > Rows())
        insertRows(Rows(), rows - Rows());
    else
        removeRows(rows, Rows() - rows);
}

// Lays the texts out for a new number of columns. It takes the old width from m_cols, so it must
// run before m_cols is resized.
void FlexGrid::restrideCells(int cols)
{
    const size_t oldCols = m_cols.size();
    const size_t newCols = size_t(cols);
    const size_t rows = m_rows.size();
    // Safe front to back because a text never moves to a higher index. Going from 3 columns to 2,
    // row 1 moves from indexes 3 and 4 to 2 and 3, after row 0 has been dealt with.
    if (newCols < oldCols) {
        // Narrower rows: each row's kept texts move down in place, front to back.
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < newCols; ++c)
                m_cells[r * newCols + c] = std::move(m_cells[r * oldCols + c]);
        m_cells.resize(rows * newCols);
        return;
    }
    // Wider rows would overwrite texts not yet moved if this were done in place, so they go into a
    // new store whose added cells are empty.
    std::vector<QString> wider(rows * newCols);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < oldCols; ++c)
            wider[r * newCols + c] = std::move(m_cells[r * oldCols + c]);
    m_cells.swap(wider);
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0 || cols == Cols())
        return;
    if (IsEditing())
        CancelEdit();
    // Must come before either resize of m_cols below.
    restrideCells(cols);
    if (cols < Cols()) {
        for (RowRec &rec : m_rows) {
            // Extras are keyed by column number, so those from the first dropped column on go too;
            // otherwise they would reappear on a column added later.
            if (rec.extras)
                rec.extras->erase(rec.extras->lower_bound(cols), rec.extras->end());
        }
        m_cols.resize(size_t(cols));
        m_fixedCols = qMin(m_fixedCols, cols);
        // With no columns left this gives -1, no current column.
        m_col = qMin(m_col, cols - 1);
        m_colSel = qMin(m_colSel, cols - 1);
        m_leftCol = qMin(m_leftCol, qMax(m_fixedCols, cols - 1));
    } else {
        m_cols.resize(size_t(cols));
    }
    notifyLayout();
}

void FlexGrid::SetFixedRows(int n)
{
    if (n < 0 || n > Rows())
        return;
    m_fixedRows = n;
    // The first scrolling row may not be one of the fixed rows.
    if (m_topRow < n)
        m_topRow = n;
    notifyLayout();
}

void FlexGrid::SetFixedCols(int n)
{
    if (n < 0 || n > Cols())
        return;
    m_fixedCols = n;
    if (m_leftCol < n)
        m_leftCol = n;
    notifyLayout();
}

// ---------------------------------------------------------------------------------------
// Current cell and selection

void FlexGrid::clearSelectedFlags()
{
    if (m_selCount == 0)
        return;
    // While m_selExact holds, no flag is set outside m_selLo to m_selHi, and a large grid need not
    // be swept. Otherwise flags may be anywhere and every row is visited.
    if (m_selExact) {
        for (int r = qMax(0, m_selLo); r <= m_selHi && r < Rows(); ++r)
            m_rows[size_t(r)].selected = false;
    } else {
        for (RowRec &rec : m_rows)
            rec.selected = false;
    }
    m_selCount = 0;
    m_selExact = true;
    m_selLo = 0;
    // Low 0 and high -1 make an empty range, so loops over it do nothing.
    m_selHi = -1;
    m_selListValid = false;
}

// Makes the row flags follow the range from m_row to m_rowSel, in whichever direction it runs: row
// 5 with m_rowSel 2 flags rows 2 to 5, a count of 4. Rows flagged singly before are lost. With no
// current row, nothing is selected.
void FlexGrid::applyRangeSelection()
{
    clearSelectedFlags();
    if (m_row < 0 || m_rowSel < 0)
        return;
    const int lo = qMin(m_row, m_rowSel);
    const int hi = qMin(qMax(m_row, m_rowSel), Rows() - 1);
    for (int r = lo; r <= hi; ++r)
        m_rows[size_t(r)].selected = true;
    m_selCount = qMax(0, hi - lo + 1);
    m_selExact = true;
    m_selLo = lo;
    m_selHi = hi;
    m_selListValid = false;
}

// Stores the four positions and flags the rows before any signal, so that handlers see a finished
// state. The callers have checked the ranges. Setting the same positions again still rebuilds the
// flags and sends currentChanged, but neither After signal.
void FlexGrid::setSelectionRange(int row, int col, int rowSel, int colSel)
{
    const int oldRow = m_row, oldCol = m_col, oldRowSel = m_rowSel, oldColSel = m_colSel;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    applyRangeSelection();
    if (m_redraw)
        emit currentChanged();
    // Not tied to m_redraw: program logic hears of a new current cell even while the display is
    // held.
    if (oldRow != m_row || oldCol != m_col)
        emit AfterRowColChange(oldRow, oldCol, m_row, m_col);
    if (oldRowSel != m_rowSel || oldColSel != m_colSel || oldRow != m_row || oldCol != m_col)
        emit AfterSelChange(oldRowSel, oldColSel, m_rowSel, m_colSel);
}

void FlexGrid::setCurrent(int row, int col, bool collapseSelection)
{
    setSelectionRange(row, col, collapseSelection ? row : m_rowSel,
                      collapseSelection ? col : m_colSel);
}

// Takes -1 for no current row. The selection shrinks to the one cell, so a range has to be set
// after this call, by SetRowSel and SetColSel or by Select.
void FlexGrid::SetRow(int row)
{
    if (row < -1 || row >= Rows())
        return;
    setCurrent(row, m_col, true);
}

void FlexGrid::SetCol(int col)
{
    if (col < -1 || col >= Cols())
        return;
    setCurrent(m_row, col, true);
}

void FlexGrid::SetRowSel(int row)
{
    if (row < -1 || row >= Rows())
        return;
    setSelectionRange(m_row, m_col, row, m_colSel);
}

void FlexGrid::SetColSel(int col)
{
    if (col < -1 || col >= Cols())
        return;
    setSelectionRange(m_row, m_col, m_rowSel, col);
}

void FlexGrid::Select(int row, int col, int rowSel, int colSel)
{
    if (!validRow(row) || !validCol(col))
        return;
    // An end out of range means the start: Select(3, 1, -1, -1) selects just that cell.
    if (rowSel < 0 || rowSel >= Rows())
        rowSel = row;
    if (colSel < 0 || colSel >= Cols())
        colSel = col;
    setSelectionRange(row, col, rowSel, colSel);
}

bool FlexGrid::IsSelected(int row) const
{
    return validRow(row) && m_rows[size_t(row)].selected;
}

void FlexGrid::SetIsSelected(int row, bool selected)
{
    // Leaving early on an unchanged flag keeps m_selCount right, since the count below moves by
    // one without looking.
    if (!validRow(row) || m_rows[size_t(row)].selected == selected)
        return;
    m_rows[size_t(row)].selected = selected;
    m_selCount += selected ? 1 : -1;
    // A row switched singly may lie outside the range or leave a hole in it.
    m_selExact = false;
    m_selListValid = false;
    notifyCells(row, 0, row, Cols() - 1);
}

int FlexGrid::SelectedRows() const
{
    return m_selCount;
}

int FlexGrid::SelectedRow(int index) const
{
    // The list is built on the first question after a change and then reused, so a loop over
    // SelectedRows() scans the rows once. Whatever changes flags or row order must clear
    // m_selListValid.
    if (!m_selListValid) {
        m_selList.clear();
        if (m_selCount > 0) {
            m_selList.reserve(size_t(m_selCount));
            // With rows 2 to 5 selected as a range, only those four are looked at.
            const int lo = m_selExact ? qMax(0, m_selLo) : 0;
            const int hi = m_selExact ? qMin(m_selHi, Rows() - 1) : Rows() - 1;
            for (int r = lo; r <= hi; ++r)
                if (m_rows[size_t(r)].selected)
                    m_selList.push_back(r);
        }
        m_selListValid = true;
    }
    // Rows come in ascending order; an index past the end gives -1.
    return index >= 0 && index < int(m_selList.size()) ? m_selList[size_t(index)] : -1;
}

void FlexGrid::UserSetRowCol(int row, int col, bool keepSelection)
{
    if (row < -1 || row >= Rows() || col < -1 || col >= Cols())
        return;
    if (!keepSelection) {
        setCurrent(row, col, true);
        return;
    }
    // Moves the current cell but leaves the row flags alone, so rows selected singly survive. For
    // that reason it bypasses setSelectionRange, and AfterSelChange is not sent.
    const int oldRow = m_row, oldCol = m_col;
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    if (m_redraw)
        emit currentChanged();
    if (oldRow != m_row || oldCol != m_col)
        emit AfterRowColChange(oldRow, oldCol, m_row, m_col);
}

void FlexGrid::UserExtendSelection(int rowSel, int colSel)
{
    if (!m_allowSelection || rowSel < -1 || rowSel >= Rows() || colSel < -1 || colSel >= Cols())
        return;
    setSelectionRange(m_row, m_col, rowSel, colSel);
}

void FlexGrid::UserToggleSelected(int row)
{
    if (!validRow(row))
        return;
    SetIsSelected(row, !IsSelected(row));
}

// ---------------------------------------------------------------------------------------
// Columns

QString FlexGrid::ColKey(int col) const
{
    // The column and row getters answer a bad index with a neutral value such as an empty text, 0
    // or false, and the setters ignore it.
    return validCol(col) ? m_cols[size_t(col)].key : QString();
}

void FlexGrid::SetColKey(int col, const QString &key)
{
    if (validCol(col))
        m_cols[size_t(col)].key = key;
}

// Finds the first column whose key matches, ignoring case. An empty key finds nothing, or it would
// match the first column without one.
int FlexGrid::ColIndex(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    for (int c = 0; c < Cols(); ++c)
        if (m_cols[size_t(c)].key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int FlexGrid::ColWidth(int col) const
{
    if (!validCol(col))
        return 0;
    const int w = m_cols[size_t(col)].width;
    return w < 0 ? DefaultColWidth : w;
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (!validCol(col))
        return;
    // -1 stands for "never given": any negative width brings back the default, whereas 0 is a real
    // width.
    m_cols[size_t(col)].width = twips < 0 ? -1 : twips;
    notifyLayout();
}

int FlexGrid::ColDataType(int col) const
{
    return validCol(col) ? m_cols[size_t(col)].dataType : 0;
}

void FlexGrid::SetColDataType(int col, int type)
{
    if (!validCol(col))
        return;
    m_cols[size_t(col)].dataType = type;
    notifyLayout();
}

QString FlexGrid::ColFormat(int col) const
{
    return validCol(col) ? m_cols[size_t(col)].format : QString();
}

void FlexGrid::SetColFormat(int col, const QString &format)
{
    if (!validCol(col))
        return;
    m_cols[size_t(col)].format = format;
    notifyLayout();
}

int FlexGrid::ColAlignment(int col) const
{
    return validCol(col) ? m_cols[size_t(col)].alignment : alGeneral;
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    if (!validCol(col))
        return;
    m_cols[size_t(col)].alignment = alignment;
    notifyLayout();
}

int FlexGrid::FixedAlignment(int col) const
{
    return validCol(col) ? m_cols[size_t(col)].fixedAlignment : alGeneral;
}

void FlexGrid::SetFixedAlignment(int col, int alignment)
{
    if (!validCol(col))
        return;
    m_cols[size_t(col)].fixedAlignment = alignment;
    notifyLayout();
}

bool FlexGrid::ColHidden(int col) const
{
    return validCol(col) && m_cols[size_t(col)].hidden;
}

void FlexGrid::SetColHidden(int col, bool hidden)
{
    if (!validCol(col))
        return;
    m_cols[size_t(col)].hidden = hidden;
    notifyLayout();
}

QString FlexGrid::ColComboList(int col) const
{
    return validCol(col) ? m_cols[size_t(col)].comboList : QString();
}

void FlexGrid::SetColComboList(int col, const QString &list)
{
    if (!validCol(col))
        return;
    ColRec &c = m_cols[size_t(col)];
    c.comboList = list;
    // The parsed form is kept beside the text, so both must be set together.
    c.combo = ParseComboList(list);
    notifyCells(m_fixedRows, col, Rows() - 1, col);
}

bool FlexGrid::MergeCol(int col) const
{
    return validCol(col) && m_cols[size_t(col)].merge;
}

void FlexGrid::SetMergeCol(int col, bool merge)
{
    if (!validCol(col))
        return;
    m_cols[size_t(col)].merge = merge;
    notifyLayout();
}

QVariant FlexGrid::ColData(int col) const
{
    return validCol(col) ? m_cols[size_t(col)].data : QVariant();
}

void FlexGrid::SetColData(int col, const QVariant &v)
{
    if (validCol(col))
        m_cols[size_t(col)].data = v;
}

// Takes a column out and puts it in at pos, the ones between closing up by one. Moving column 1 to
// 3 turns A B C D E into A C D B E. Records, texts and extras are each reordered and must end up
// in the same order.
void FlexGrid::SetColPosition(int col, int pos)
{
    if (!validCol(col) || !validCol(pos) || col == pos)
        return;
    if (IsEditing())
        CancelEdit();
    // Gives the new number of old column k. For a move from 1 to 3: 1 becomes 3, 2 becomes 1, 3
    // becomes 2, and the others stay.
    auto mapCol = [col, pos](int k) {
        if (k == col)
            return pos;
        if (col < pos && k > col && k <= pos)
            return k - 1;
        if (pos < col && k >= pos && k < col)
            return k + 1;
        return k;
    };
    ColRec moved = std::move(m_cols[size_t(col)]);
    m_cols.erase(m_cols.begin() + col);
    m_cols.insert(m_cols.begin() + pos, std::move(moved));
    for (int r = 0; r < Rows(); ++r) {
        QString *cells = rowCells(r);
        // A rotation by one within the row: left when the column moves right, the other way when
        // it moves left. Cells outside the span are not touched.
        if (col < pos)
            std::rotate(cells + col, cells + col + 1, cells + pos + 1);
        else
            std::rotate(cells + pos, cells + col, cells + col + 1);
    }
    for (RowRec &rec : m_rows) {
        if (rec.extras && !rec.extras->empty()) {
            // Map keys cannot be changed in place, so the map is rebuilt. No two old columns get
            // the same new number, so no entry is lost.
            std::map<int, CellExtra> remapped;
            for (auto &[k, e] : *rec.extras)
                remapped.emplace(mapCol(k), std::move(e));
            rec.extras->swap(remapped);
        }
    }
    notifyLayout();
}

// Left edge in twips as scrolled now. With widths of 960, one fixed column and m_leftCol 3, column
// 3 is at 960, column 4 at 1920, and column 1, scrolled out, at -960.
int FlexGrid::ColPos(int col) const
{
    if (!validCol(col))
        return 0;
    int x = 0;
    for (int c = 0; c < m_fixedCols && c < col; ++c)
        if (!ColHidden(c))
            x += ColWidth(c);
    if (col < m_fixedCols)
        return x;
    if (col >= m_leftCol) {
        for (int c = m_leftCol; c < col; ++c)
            if (!ColHidden(c))
                x += ColWidth(c);
    } else {
        for (int c = col; c < m_leftCol; ++c)
            if (!ColHidden(c))
                x -= ColWidth(c);
    }
    return x;
}

// ---------------------------------------------------------------------------------------
// Rows

int FlexGrid::RowHeight(int row) const
{
    if (!validRow(row))
        return 0;
    const int h = m_rows[size_t(row)].height;
    // The minimum raises only the default: with a minimum of 450 a row without its own height gets
    // 450, while a row given 200 keeps 200.
    return h >= 0 ? h : qMax(m_rowHeightMin, DefaultRowHeight);
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].height = twips < 0 ? -1 : twips;
    notifyLayout();
}

bool FlexGrid::HasOwnRowHeight(int row) const
{
    return validRow(row) && m_rows[size_t(row)].height >= 0;
}

bool FlexGrid::RowHidden(int row) const
{
    return validRow(row) && m_rows[size_t(row)].hidden;
}

void FlexGrid::SetRowHidden(int row, bool hidden)
{
    if (!validRow(row) || m_rows[size_t(row)].hidden == hidden)
        return;
    m_rows[size_t(row)].hidden = hidden;
    notifyLayout();
}

bool FlexGrid::MergeRow(int row) const
{
    return validRow(row) && m_rows[size_t(row)].merge;
}

void FlexGrid::SetMergeRow(int row, bool merge)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].merge = merge;
    notifyLayout();
}

QVariant FlexGrid::RowData(int row) const
{
    return validRow(row) ? m_rows[size_t(row)].data : QVariant();
}

void FlexGrid::SetRowData(int row, const QVariant &v)
{
    if (validRow(row))
        m_rows[size_t(row)].data = v;
}

void FlexGrid::SetRowObject(int row, const FlexRowObjectPtr &obj)
{
    if (validRow(row))
        m_rows[size_t(row)].data = obj ? QVariant::fromValue(obj) : QVariant();
}

FlexRowObjectPtr FlexGrid::RowObjectBase(int row) const
{
    if (!validRow(row))
        return {};
    const QVariant &v = m_rows[size_t(row)].data;
    // Rows may carry other data, so anything that is not exactly this pointer type gives null
    // instead of being converted.
    if (v.metaType() != QMetaType::fromType<FlexRowObjectPtr>())
        return {};
    return v.value<FlexRowObjectPtr>();
}

bool FlexGrid::IsSubtotal(int row) const
{
    return validRow(row) && m_rows[size_t(row)].subtotal;
}

void FlexGrid::SetIsSubtotal(int row, bool on)
{
    if (!validRow(row) || m_rows[size_t(row)].subtotal == on)
        return;
    m_rows[size_t(row)].subtotal = on;
    notifyLayout();
}

int FlexGrid::RowOutlineLevel(int row) const
{
    return validRow(row) ? m_rows[size_t(row)].level : 0;
}

void FlexGrid::SetRowOutlineLevel(int row, int level)
{
    if (!validRow(row))
        return;
    // Limited before it is narrowed to 16 bits, where 40000 would not fit; it is stored as 32000.
    m_rows[size_t(row)].level = qint16(qBound(0, level, 32000));
    notifyLayout();
}

int FlexGrid::IsCollapsed(int row) const
{
    return validRow(row) ? m_rows[size_t(row)].collapsed : 0;
}

void FlexGrid::SetIsCollapsed(int row, int state)
{
    if (!validRow(row) || state < olExpanded || state > olCollapsed)
        return;
    m_rows[size_t(row)].collapsed = qint8(state);
    notifyLayout();
}

void FlexGrid::SetRowPosition(int row, int pos)
{
    if (!validRow(row) || !validRow(pos) || row == pos)
        return;
    if (IsEditing())
        CancelEdit();
    auto first = m_rows.begin();
    const ptrdiff_t cols = ptrdiff_t(m_cols.size());
    auto cells = m_cells.begin();
    if (row < pos) {
        std::rotate(first + row, first + row + 1, first + pos + 1);
        // Heights, flags and extras travel with the row record, but the texts are stored apart and
        // need the same rotation in steps of a whole row. Moving row 1 to 3 with 2 columns rotates
        // indexes 2 to 7 by 2.
        std::rotate(cells + row * cols, cells + (row + 1) * cols, cells + (pos + 1) * cols);
    } else {
        std::rotate(first + pos, first + row, first + row + 1);
        std::rotate(cells + pos * cols, cells + row * cols, cells + (row + 1) * cols);
    }
    // The flags went along with their rows, so the old bounds may no longer enclose them.
    if (m_selCount > 0)
        m_selExact = false;
    m_selListValid = false;
    notifyLayout();
}

// Top edge in twips as scrolled now, negative for rows scrolled out above. Fixed rows drop out
// only when hidden themselves; scrolling rows are asked through IsRowShown.
int FlexGrid::RowPos(int row) const
{
    if (!validRow(row))
        return 0;
    int y = 0;
    for (int r = 0; r < m_fixedRows && r < row; ++r)
        if (!RowHidden(r))
            y += RowHeight(r);
    if (row < m_fixedRows)
        return y;
    if (row >= m_topRow) {
        for (int r = m_topRow; r < row; ++r)
            if (IsRowShown(r))
                y += RowHeight(r);
    } else {
        for (int r = row; r < m_topRow; ++r)
            if (IsRowShown(r))
                y -= RowHeight(r);
    }
    return y;
}

// ---------------------------------------------------------------------------------------
// Scrolling

void FlexGrid::SetTopRow(int row)
{
    // The upper bound is raised to m_fixedRows for a grid without scrolling rows, where it would
    // otherwise lie below the lower one.
    row = qBound(m_fixedRows, row, qMax(m_fixedRows, Rows() - 1));
    if (row == m_topRow)
        return;
    m_topRow = row;
    emit scrollRequested();
}

void FlexGrid::SetLeftCol(int col)
{
    col = qBound(m_fixedCols, col, qMax(m_fixedCols, Cols() - 1));
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    emit scrollRequested();
}

int FlexGrid::BottomRow() const
{
    // Without a known height, all rows count as in view.
    if (m_clientHeight <= 0)
        return Rows() - 1;
    int room = m_clientHeight;
    for (int r = 0; r < m_fixedRows; ++r)
        if (!RowHidden(r))
            room -= RowHeight(r);
    int last = m_topRow;
    // A row cut off at the bottom still counts. With a height of 1000, one fixed row and rows of
    // 300, 700 is left: rows 1 and 2 leave 100, and row 3 is the last.
    for (int r = m_topRow; r < Rows() && room > 0; ++r) {
        if (!IsRowShown(r))
            continue;
        room -= RowHeight(r);
        last = r;
    }
    return qMin(last, Rows() - 1);
}

void FlexGrid::SetClientSize(int widthTwips, int heightTwips)
{
    m_clientWidth = widthTwips;
    m_clientHeight = heightTwips;
}

void FlexGrid::ShowCell(int row, int col)
{
    if (!validRow(row))
        return;
    if (row >= m_fixedRows) {
        if (row < m_topRow) {
            m_topRow = row;
        } else if (m_clientHeight > 0 && row > BottomRow()) {
            // scroll so that the row becomes the last one in view
            int room = m_clientHeight;
            for (int r = 0; r < m_fixedRows; ++r)
                if (!RowHidden(r))
                    room -= RowHeight(r);
            // Goes upwards from the wanted row while whole rows still fit. With a height of 1000,
            // one fixed row and rows of 300, row 10 leaves 400, row 9 leaves 100, and row 8 no
            // longer fits, so 9 becomes the top row. A row taller than the space becomes the top
            // row itself.
            int top = row;
            room -= RowHeight(row);
            for (int r = row - 1; r >= m_fixedRows; --r) {
                if (!IsRowShown(r))
                    continue;
                if (room - RowHeight(r) < 0)
                    break;
                room -= RowHeight(r);
                top = r;
            }
            m_topRow = top;
        }
    }
    // Only a column left of the view is brought in here; one to the right changes nothing but is
    // still passed on in the signal.
    if (validCol(col) && col >= m_fixedCols && col < m_leftCol)
        m_leftCol = col;
    // Sent for every valid row, even when no position changed, and in place of scrollRequested.
    emit showCellRequested(row, col);
}

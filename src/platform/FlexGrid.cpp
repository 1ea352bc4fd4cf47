#include "FlexGrid.h"

#include <algorithm>
#include <map>

namespace
{
// Sizes of rows and columns that were never given one (twips).
constexpr int DefaultRowHeight = 300;
constexpr int DefaultColWidth = 960;

FlexGrid::Formatter s_formatter = nullptr;

bool sameText(const QString &a, const QString &b, bool caseSensitive)
{
    return a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}
}

FlexRowObject::~FlexRowObject() = default;

struct FlexGrid::CellExtra
{
    QVariant picture;
    QVariant data;
    qint64 backColor = -1;
    qint64 foreColor = -1;
    int alignment = -1;
    int pictureAlignment = -1;
    int checked = 0;
    bool bold = false;
};

struct FlexGrid::RowRec
{
    QVariant data;
    std::unique_ptr<std::map<int, CellExtra>> extras;
    int height = -1;
    qint16 level = 0;
    qint8 collapsed = 0;
    bool hidden = false;
    bool subtotal = false;
    bool selected = false;
    bool merge = false;
};

struct FlexGrid::ColRec
{
    QString key;
    QString format;
    QString comboList;
    ComboListInfo combo;
    QVariant data;
    int width = -1;
    int dataType = 0;
    int alignment = FlexGrid::alGeneral;
    int fixedAlignment = FlexGrid::alGeneral;
    bool hidden = false;
    bool merge = false;
};

// ---------------------------------------------------------------------------------------
// Static helpers

FlexGrid::ComboListInfo FlexGrid::ParseComboList(const QString &list)
{
    ComboListInfo info;
    QString s = list;
    if (s == QLatin1String("...")) {
        info.button = true;
        return info;
    }
    if (s.startsWith(QLatin1Char('|'))) {
        info.editable = true;
        s.remove(0, 1);
    }
    if (s.isEmpty())
        return info;
    QStringList parts = s.split(QLatin1Char('|'));
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    for (const QString &p : parts) {
        if (p.startsWith(QLatin1Char('#'))) {
            const int semi = p.indexOf(QLatin1Char(';'));
            const QString value = semi > 0 ? p.mid(1, semi - 1) : p.mid(1);
            info.values << value;
            info.texts << (semi > 0 ? p.mid(semi + 1) : value);
        } else {
            info.values << p;
            info.texts << p;
        }
    }
    return info;
}

double FlexGrid::TextValue(const QString &text)
{
    QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return -1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    while (!t.isEmpty() && (t.front() == QChar(0x00A5) || t.front() == QLatin1Char('$')))
        t.remove(0, 1);
    double scale = 1;
    if (t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        scale = 0.01;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v * scale : 0;
}

bool FlexGrid::TextIsTrue(const QString &text)
{
    return TextValue(text) != 0;
}

void FlexGrid::SetFormatter(Formatter f)
{
    s_formatter = f;
}

// ---------------------------------------------------------------------------------------

FlexGrid::FlexGrid(QObject *parent) : QObject(parent)
{
    // A new control has the designer's defaults: 50 rows, 10 columns, one fixed of each.
    m_rows.resize(50);
    m_cols.resize(10);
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
    if (wasOff && redraw != 0)
        emit layoutReset();
}

// ---------------------------------------------------------------------------------------
// Rows and columns

void FlexGrid::insertRows(int at, int count)
{
    if (count <= 0)
        return;
    if (IsEditing() && m_editRow >= at)
        CancelEdit();
    if (m_redraw)
        emit rowsAboutToBeInserted(at, count);
    const size_t cols = m_cols.size();
    if (at >= Rows()) {
        m_rows.resize(m_rows.size() + size_t(count));
        m_cells.resize(m_rows.size() * cols);
    } else {
        std::vector<RowRec> fresh(static_cast<size_t>(count));
        m_rows.insert(m_rows.begin() + at, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        m_cells.insert(m_cells.begin() + ptrdiff_t(size_t(at) * cols), size_t(count) * cols, QString());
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
    count = qMin(count, Rows() - at);
    if (IsEditing() && m_editRow >= at)
        CancelEdit();
    if (m_redraw)
        emit rowsAboutToBeRemoved(at, count);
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
    keepPositionsInRows();
    if (m_redraw)
        emit rowsRemoved(at, count);
}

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

void FlexGrid::restrideCells(int cols)
{
    const size_t oldCols = m_cols.size();
    const size_t newCols = size_t(cols);
    const size_t rows = m_rows.size();
    if (newCols < oldCols) {
        // Narrower rows: each row's kept texts move down in place, front to back.
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < newCols; ++c)
                m_cells[r * newCols + c] = std::move(m_cells[r * oldCols + c]);
        m_cells.resize(rows * newCols);
        return;
    }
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
    restrideCells(cols);
    if (cols < Cols()) {
        for (RowRec &rec : m_rows) {
            if (rec.extras)
                rec.extras->erase(rec.extras->lower_bound(cols), rec.extras->end());
        }
        m_cols.resize(size_t(cols));
        m_fixedCols = qMin(m_fixedCols, cols);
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
    m_selHi = -1;
    m_selListValid = false;
}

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
    if (!validRow(row) || m_rows[size_t(row)].selected == selected)
        return;
    m_rows[size_t(row)].selected = selected;
    m_selCount += selected ? 1 : -1;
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
    if (!m_selListValid) {
        m_selList.clear();
        if (m_selCount > 0) {
            m_selList.reserve(size_t(m_selCount));
            const int lo = m_selExact ? qMax(0, m_selLo) : 0;
            const int hi = m_selExact ? qMin(m_selHi, Rows() - 1) : Rows() - 1;
            for (int r = lo; r <= hi; ++r)
                if (m_rows[size_t(r)].selected)
                    m_selList.push_back(r);
        }
        m_selListValid = true;
    }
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
    return validCol(col) ? m_cols[size_t(col)].key : QString();
}

void FlexGrid::SetColKey(int col, const QString &key)
{
    if (validCol(col))
        m_cols[size_t(col)].key = key;
}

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

void FlexGrid::SetColPosition(int col, int pos)
{
    if (!validCol(col) || !validCol(pos) || col == pos)
        return;
    if (IsEditing())
        CancelEdit();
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
        if (col < pos)
            std::rotate(cells + col, cells + col + 1, cells + pos + 1);
        else
            std::rotate(cells + pos, cells + col, cells + col + 1);
    }
    for (RowRec &rec : m_rows) {
        if (rec.extras && !rec.extras->empty()) {
            std::map<int, CellExtra> remapped;
            for (auto &[k, e] : *rec.extras)
                remapped.emplace(mapCol(k), std::move(e));
            rec.extras->swap(remapped);
        }
    }
    notifyLayout();
}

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
        std::rotate(cells + row * cols, cells + (row + 1) * cols, cells + (pos + 1) * cols);
    } else {
        std::rotate(first + pos, first + row, first + row + 1);
        std::rotate(cells + pos * cols, cells + row * cols, cells + (row + 1) * cols);
    }
    if (m_selCount > 0)
        m_selExact = false;
    m_selListValid = false;
    notifyLayout();
}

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
// Cells

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (!validRow(row) || !validCol(col))
        return QString();
    return rowCells(row)[col];
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text)
{
    if (!validRow(row) || !validCol(col))
        return;
    rowCells(row)[col] = text;
    notifyCells(row, col, row, col);
}

double FlexGrid::ValueMatrix(int row, int col) const
{
    return TextValue(TextMatrix(row, col));
}

void FlexGrid::SetRowTexts(int row, int firstCol, const QStringList &texts)
{
    if (!validRow(row) || !validCol(firstCol))
        return;
    QString *cells = rowCells(row);
    const int count = qMin(int(texts.size()), Cols() - firstCol);
    for (int i = 0; i < count; ++i)
        cells[firstCol + i] = texts.at(i);
    notifyCells(row, firstCol, row, firstCol + count - 1);
}

void FlexGrid::SetRowTexts(int row, int firstCol, QStringList &&texts)
{
    if (!validRow(row) || !validCol(firstCol))
        return;
    QString *cells = rowCells(row);
    const int count = qMin(int(texts.size()), Cols() - firstCol);
    // Swapped, not assigned: the caller's list gets the row's old texts back (null for a
    // new row), so no text is copied and a reused list keeps its storage.
    for (int i = 0; i < count; ++i)
        cells[firstCol + i].swap(texts[i]);
    notifyCells(row, firstCol, row, firstCol + count - 1);
}

void FlexGrid::PrepareLoadRows(int first, int count)
{
    if (first < 0 || count < 0)
        return;
    first = qMin(first, Rows());
    if (IsEditing() && m_editRow >= first)
        CancelEdit();
    const bool hadSelection = m_selCount > 0;
    for (size_t r = size_t(first); r < m_rows.size(); ++r) {
        if (m_rows[r].selected)
            --m_selCount;
        if (r < size_t(first + count))
            m_rows[r] = RowRec();
    }
    m_rows.resize(size_t(first + count));
    m_cells.resize(m_rows.size() * m_cols.size());
    if (hadSelection)
        m_selExact = false;
    m_selListValid = false;
    keepPositionsInRows();
    notifyLayout();
}

QStringList FlexGrid::RowTexts(int row) const
{
    if (!validRow(row))
        return {};
    const QString *cells = rowCells(row);
    return QStringList(cells, cells + Cols());
}

FlexGrid::CellExtra *FlexGrid::extra(int r, int c, bool create)
{
    RowRec &rec = m_rows[size_t(r)];
    if (!rec.extras) {
        if (!create)
            return nullptr;
        rec.extras = std::make_unique<std::map<int, CellExtra>>();
    }
    auto it = rec.extras->find(c);
    if (it != rec.extras->end())
        return &it->second;
    return create ? &(*rec.extras)[c] : nullptr;
}

const FlexGrid::CellExtra *FlexGrid::extra(int r, int c) const
{
    if (!validRow(r) || !validCol(c))
        return nullptr;
    const RowRec &rec = m_rows[size_t(r)];
    if (!rec.extras)
        return nullptr;
    auto it = rec.extras->find(c);
    return it != rec.extras->end() ? &it->second : nullptr;
}

QVariant FlexGrid::Cell(int setting, int row1, int col1, int, int) const
{
    if (!validRow(row1) || !validCol(col1))
        return QVariant();
    if (setting == cpText)
        return TextMatrix(row1, col1);
    const CellExtra *e = extra(row1, col1);
    static const CellExtra none;
    if (!e)
        e = &none;
    switch (setting) {
    case cpAlignment:
        return e->alignment >= 0 ? e->alignment : ColAlignment(col1);
    case cpPicture:
        return e->picture;
    case cpPictureAlignment:
        return e->pictureAlignment >= 0 ? e->pictureAlignment : 0;
    case cpChecked:
        return e->checked;
    case cpBackColor:
        return e->backColor;
    case cpForeColor:
        return e->foreColor;
    case cpFontBold:
        return e->bold;
    case cpData:
        return e->data;
    default:
        return QVariant();
    }
}

void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant &v)
{
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    if (!validRow(row1) || !validCol(col1))
        return;
    row2 = qMin(row2, Rows() - 1);
    col2 = qMin(col2, Cols() - 1);
    const bool redraw = m_redraw;
    m_redraw = 0;  // one notification for the whole range
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (setting == cpText) {
                SetTextMatrix(r, c, v.toString());
                continue;
            }
            CellExtra *e = extra(r, c, true);
            switch (setting) {
            case cpAlignment:
                e->alignment = v.isValid() ? v.toInt() : -1;
                break;
            case cpPicture:
                e->picture = v;
                break;
            case cpPictureAlignment:
                e->pictureAlignment = v.toInt();
                break;
            case cpChecked:
                e->checked = v.toInt();
                break;
            case cpBackColor:
                e->backColor = v.isValid() ? v.toLongLong() : -1;
                break;
            case cpForeColor:
                e->foreColor = v.isValid() ? v.toLongLong() : -1;
                break;
            case cpFontBold:
                e->bold = v.toBool();
                break;
            case cpData:
                e->data = v;
                break;
            default:
                break;
            }
        }
    }
    m_redraw = redraw;
    notifyCells(row1, col1, row2, col2);
}

QString FlexGrid::DisplayText(int row, int col) const
{
    const QString text = TextMatrix(row, col);
    if (row < m_fixedRows || col < m_fixedCols || !validCol(col))
        return text;
    const ColRec &c = m_cols[size_t(col)];
    if (c.dataType == dtBoolean)
        return QString();
    if (c.combo.Translated()) {
        const int i = c.combo.values.indexOf(text);
        if (i >= 0)
            return c.combo.texts.at(i);
    }
    if (s_formatter && !c.format.isEmpty() && !text.isEmpty())
        return s_formatter(text, c.format, c.dataType);
    return text;
}

// ---------------------------------------------------------------------------------------
// Rows in and out

void FlexGrid::AddItem(const QString &item, int row)
{
    if (row < 0 || row > Rows())
        row = Rows();
    insertRows(row, 1);
    if (!item.isEmpty()) {
        const QStringList parts = item.split(QLatin1Char('\t'));
        const bool redraw = m_redraw;
        m_redraw = 0;
        SetRowTexts(row, 0, parts);
        m_redraw = redraw;
        notifyCells(row, 0, row, Cols() - 1);
    }
}

void FlexGrid::RemoveItem(int row)
{
    if (validRow(row))
        removeRows(row, 1);
}

void FlexGrid::RemoveRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return !validRow(r); }), rows.end());
    if (rows.empty())
        return;
    if (rows.size() == 1) {
        removeRows(rows.front(), 1);
        return;
    }
    if (IsEditing() && m_editRow >= rows.front())
        CancelEdit();
    // Kept rows move down over the removed ones, their texts with them, in one sweep.
    const bool hadSelection = m_selCount > 0;
    const size_t cols = m_cols.size();
    size_t to = size_t(rows.front());
    auto gone = rows.begin();
    for (size_t from = to; from < m_rows.size(); ++from) {
        if (gone != rows.end() && size_t(*gone) == from) {
            ++gone;
            if (m_rows[from].selected)
                --m_selCount;
            continue;
        }
        m_rows[to] = std::move(m_rows[from]);
        std::move(m_cells.begin() + ptrdiff_t(from * cols), m_cells.begin() + ptrdiff_t((from + 1) * cols),
                  m_cells.begin() + ptrdiff_t(to * cols));
        ++to;
    }
    m_rows.resize(to);
    m_cells.resize(to * cols);
    if (hadSelection)
        m_selExact = false;
    m_selListValid = false;
    keepPositionsInRows();
    notifyLayout();
}

void FlexGrid::Clear(int where, int what)
{
    const int firstRow = where == 1 ? m_fixedRows : 0;
    const int firstCol = where == 1 ? m_fixedCols : 0;
    for (int r = firstRow; r < Rows(); ++r) {
        RowRec &rec = m_rows[size_t(r)];
        if (what != 2) {
            QString *cells = rowCells(r);
            for (int c = firstCol; c < Cols(); ++c)
                cells[c] = QString();
        }
        if (what != 1 && rec.extras)
            rec.extras->erase(rec.extras->lower_bound(firstCol), rec.extras->end());
    }
    notifyLayout();
}

int FlexGrid::FindRow(const QVariant &item, int row, int col, bool caseSensitive, bool fullMatch) const
{
    const int start = row < 0 ? m_fixedRows : row;
    const QString text = item.toString();
    for (int r = start; r < Rows(); ++r) {
        if (col < 0) {
            const QVariant &d = m_rows[size_t(r)].data;
            if (d == item)
                return r;
            if (!d.isValid() || d.metaType() == QMetaType::fromType<FlexRowObjectPtr>())
                continue;
            if (sameText(d.toString(), text, caseSensitive))
                return r;
            continue;
        }
        const QString cell = TextMatrix(r, col);
        if (fullMatch ? sameText(cell, text, caseSensitive)
                      : cell.startsWith(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

void FlexGrid::Sort(int col, bool ascending)
{
    if (!validCol(col) || Rows() - m_fixedRows < 2)
        return;
    if (IsEditing())
        CancelEdit();
    const int type = ColDataType(col);
    const bool numeric = type == dtLong || type == dtDouble;
    // The data rows are sorted as an order of row numbers, then rows and their texts are
    // moved into that order together.
    const int first = m_fixedRows;
    const size_t count = size_t(Rows() - first);
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = first + int(i);
    std::vector<double> values;
    if (numeric) {
        values.resize(m_rows.size());
        for (int r = first; r < Rows(); ++r)
            values[size_t(r)] = TextValue(rowCells(r)[col]);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int cmp;
        if (numeric) {
            const double va = values[size_t(a)], vb = values[size_t(b)];
            cmp = va < vb ? -1 : (va > vb ? 1 : 0);
        } else {
            cmp = rowCells(a)[col].localeAwareCompare(rowCells(b)[col]);
        }
        return ascending ? cmp < 0 : cmp > 0;
    });
    const size_t cols = m_cols.size();
    std::vector<RowRec> rows;
    rows.reserve(count);
    std::vector<QString> cells;
    cells.reserve(count * cols);
    for (int r : order) {
        rows.push_back(std::move(m_rows[size_t(r)]));
        QString *from = rowCells(r);
        for (size_t c = 0; c < cols; ++c)
            cells.push_back(std::move(from[c]));
    }
    std::move(rows.begin(), rows.end(), m_rows.begin() + first);
    std::move(cells.begin(), cells.end(), m_cells.begin() + ptrdiff_t(size_t(first) * cols));
    if (m_selCount > 0)
        m_selExact = false;
    m_selListValid = false;
    notifyLayout();
    emit AfterSort(col, ascending ? 1 : 2);
}

// ---------------------------------------------------------------------------------------
// Outline

int FlexGrid::nodeEnd(int row) const
{
    if (!validRow(row))
        return row + 1;
    const RowRec &node = m_rows[size_t(row)];
    if (!node.subtotal)
        return row + 1;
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
        for (int r = begin; r < end; ++r)
            if (m_rows[size_t(r)].subtotal)
                return r;
        return -1;
    };
    auto nextSiblingOf = [this](int node) {
        const int p = parentNode(node);
        const int end = p < 0 ? Rows() : nodeEnd(p);
        const int next = nodeEnd(node);
        return next < end && m_rows[size_t(next)].subtotal ? next : -1;
    };
    switch (relation) {
    case ntParent:
        return parentNode(row);
    case ntRoot: {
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
    for (int p = parentNode(row); p >= 0; p = parentNode(p)) {
        const int state = m_rows[size_t(p)].collapsed;
        if (state == olCollapsed || (state == olSubtotals && !isNode))
            return false;
    }
    return true;
}

std::vector<char> FlexGrid::ShownMap() const
{
    std::vector<char> shown(m_rows.size(), 1);
    struct Open { int level; int state; };
    std::vector<Open> stack;
    int collapsed = 0, subtotalsOnly = 0;
    for (int r = 0; r < Rows(); ++r) {
        const RowRec &rec = m_rows[size_t(r)];
        if (r >= m_fixedRows && rec.subtotal) {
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
// Merged fixed cells

void FlexGrid::FixedMergeRange(int row, int col, int &row1, int &col1, int &row2, int &col2) const
{
    row1 = row2 = row;
    col1 = col2 = col;
    if (m_mergeCells == mgNever || !validRow(row) || !validCol(col) || row >= m_fixedRows)
        return;
    auto run = [this](int r, int c, int &a, int &b) {
        a = b = c;
        if (!MergeRow(r))
            return;
        const QString t = TextMatrix(r, c);
        while (a > 0 && TextMatrix(r, a - 1) == t)
            --a;
        while (b + 1 < Cols() && TextMatrix(r, b + 1) == t)
            ++b;
    };
    run(row, col, col1, col2);
    auto allMergeCol = [this](int a, int b) {
        for (int c = a; c <= b; ++c)
            if (!MergeCol(c))
                return false;
        return true;
    };
    if (!allMergeCol(col1, col2))
        return;
    const QString t = TextMatrix(row, col);
    auto sameBlock = [&](int r) {
        int a, b;
        run(r, col, a, b);
        return a == col1 && b == col2 && TextMatrix(r, col) == t;
    };
    while (row1 > 0 && sameBlock(row1 - 1))
        --row1;
    while (row2 + 1 < m_fixedRows && sameBlock(row2 + 1))
        ++row2;
}

// ---------------------------------------------------------------------------------------
// Scrolling

void FlexGrid::SetTopRow(int row)
{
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
    if (m_clientHeight <= 0)
        return Rows() - 1;
    int room = m_clientHeight;
    for (int r = 0; r < m_fixedRows; ++r)
        if (!RowHidden(r))
            room -= RowHeight(r);
    int last = m_topRow;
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
    if (validCol(col) && col >= m_fixedCols && col < m_leftCol)
        m_leftCol = col;
    emit showCellRequested(row, col);
}

// ---------------------------------------------------------------------------------------
// Editing

bool FlexGrid::BeginEdit(int row, int col)
{
    if (!validRow(row) || !validCol(col) || row < m_fixedRows || col < m_fixedCols)
        return false;
    if (IsEditing()) {
        if (m_editRow == row && m_editCol == col)
            return true;
        CancelEdit();
    }
    m_comboList.clear();
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel)
        return false;
    emit StartEdit(row, col, cancel);
    if (cancel)
        return false;
    m_editRow = row;
    m_editCol = col;
    m_editText = TextMatrix(row, col);
    return true;
}

void FlexGrid::EditCell()
{
    if (BeginEdit(m_row, m_col))
        emit editRequested(m_editRow, m_editCol);
}

void FlexGrid::SetEditText(const QString &text)
{
    if (m_editText == text)
        return;
    m_editText = text;
    if (IsEditing())
        emit editTextChanged();
}

QString FlexGrid::EditComboList() const
{
    return m_comboList.isEmpty() ? ColComboList(m_editCol) : m_comboList;
}

bool FlexGrid::CommitEdit()
{
    if (!IsEditing())
        return false;
    const int row = m_editRow, col = m_editCol;
    bool cancel = false;
    emit ValidateEdit(row, col, cancel);
    if (!IsEditing() || m_editRow != row || m_editCol != col)
        return false;  // a handler ended the edit itself
    const QString text = m_editText;
    m_editRow = m_editCol = -1;
    emit editEnded();
    if (cancel)
        return false;
    SetTextMatrix(row, col, text);
    emit AfterEdit(row, col);
    return true;
}

void FlexGrid::CancelEdit()
{
    if (!IsEditing())
        return;
    m_editRow = m_editCol = -1;
    emit editEnded();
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
    for (int r = m_grid->GetNodeRow(m_row, FlexGrid::ntFirstChild); r >= 0;
         r = m_grid->GetNodeRow(r, FlexGrid::ntNextSibling))
        ++n;
    return n;
}

bool FlexNode::Expanded() const
{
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
    FlexGrid::RowRec &rec = g->m_rows[size_t(at)];
    rec.subtotal = true;
    rec.level = qint16(newLevel);
    if (!text.isEmpty() && g->validCol(g->OutlineCol()))
        g->rowCells(at)[g->OutlineCol()] = text;
    g->notifyCells(at, 0, at, g->Cols() - 1);
    return FlexNode(g, at);
}

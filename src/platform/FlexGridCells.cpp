// FlexGrid's cells: the text helpers behind them, cell texts, settings and display texts,
// adding, removing, finding and sorting rows, and the merged ranges of fixed cells.

#include "FlexGridPrivate.h"

#include <algorithm>

namespace
{
// One formatter serves every grid in the process; while it is null, DisplayText skips the
// formatting step.
FlexGrid::Formatter s_formatter = nullptr;

bool sameText(const QString &a, const QString &b, bool caseSensitive)
{
    return a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}
}

// ---------------------------------------------------------------------------------------
// Static helpers

FlexGrid::ComboListInfo FlexGrid::ParseComboList(const QString &list)
{
    ComboListInfo info;
    QString s = list;
    // Only the exact text "..." asks for a button alone; inside a longer list it is an ordinary
    // entry.
    if (s == QLatin1String("...")) {
        info.button = true;
        return info;
    }
    // A leading bar is a flag, not a separator, and must go before the split or it would yield an
    // empty first entry: "|Red|Blue" is editable with two entries, a lone "|" is editable with
    // none.
    if (s.startsWith(QLatin1Char('|'))) {
        info.editable = true;
        s.remove(0, 1);
    }
    if (s.isEmpty())
        return info;
    QStringList parts = s.split(QLatin1Char('|'));
    // One closing bar adds no entry, so "A|B|" gives A and B; empty parts in the middle stay as
    // entries.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    for (const QString &p : parts) {
        // "#5;Five" stores the value 5 and shows Five; "#5" without a semicolon uses 5 for both.
        // Values and texts grow in pairs, so DisplayText can use an index found in one for the
        // other.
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

// Text that is no number, empty text included, counts as 0, so callers can't tell it from a real
// zero.
double FlexGrid::TextValue(const QString &text)
{
    QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return -1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    // Commas and spaces go wherever they stand, with no check of the grouping: "$1,234.50" ends up
    // as 1234.5.
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    while (!t.isEmpty() && (t.front() == QChar(0x00A5) || t.front() == QLatin1Char('$')))
        t.remove(0, 1);
    double scale = 1;
    // The percent sign scales the result: "12.5%" gives 12.5 * 0.01 = 0.125.
    if (t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        scale = 0.01;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v * scale : 0;
}

// Truth follows the number: "true", "-1" and "0.5" are true, while a word such as "yes" reads as 0
// and is false.
bool FlexGrid::TextIsTrue(const QString &text)
{
    return TextValue(text) != 0;
}

void FlexGrid::SetFormatter(Formatter f)
{
    s_formatter = f;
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
    // Row r's texts lie side by side in m_cells, starting at r times the column count; rowCells
    // gives the start of that stretch.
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
    // Texts beyond the last column are dropped: with 5 columns and firstCol 3, a list of 4 writes
    // min(4, 5 - 3) = 2 cells. A shorter list leaves the remaining cells as they were.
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

// Leaves exactly first + count rows. Rows before first are kept; those from first on get blank
// records, but their old texts stay in m_cells until the loader replaces them.
void FlexGrid::PrepareLoadRows(int first, int count)
{
    if (first < 0 || count < 0)
        return;
    first = qMin(first, Rows());
    // An edit in a row about to be reset is dropped; one further up can go on.
    if (IsEditing() && m_editRow >= first)
        CancelEdit();
    // Taken before the count drops, so that a selection wiped out by the loop still clears
    // m_selExact.
    const bool hadSelection = m_selCount > 0;
    // The walk runs to the old end, past first + count, because rows cut off by the resize must
    // leave the selection count too.
    for (size_t r = size_t(first); r < m_rows.size(); ++r) {
        if (m_rows[r].selected)
            --m_selCount;
        if (r < size_t(first + count))
            m_rows[r] = RowRec();
    }
    m_rows.resize(size_t(first + count));
    // Both arrays must change size together. Rows are added or cut at the end only, so kept texts
    // stay in place.
    m_cells.resize(m_rows.size() * m_cols.size());
    if (hadSelection)
        m_selExact = false;
    m_selListValid = false;
    // Positions are brought into range only once the final row count is set, and before anyone is
    // told of the new layout.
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

// The indices are not checked here, so the caller must have done it. Records are made on demand,
// in a map per row keyed by column, so a plain row carries no map.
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

// The reading version checks its indices and never creates a record, so querying a cell costs no
// storage.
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

// Only the first cell is read; the end of the range is ignored.
QVariant FlexGrid::Cell(int setting, int row1, int col1, int, int) const
{
    if (!validRow(row1) || !validCol(col1))
        return QVariant();
    if (setting == cpText)
        return TextMatrix(row1, col1);
    const CellExtra *e = extra(row1, col1);
    // A shared default record stands in for cells without one, so both kinds take the same path
    // below.
    static const CellExtra none;
    if (!e)
        e = &none;
    switch (setting) {
    case cpAlignment:
        // A negative alignment means the cell has none of its own and follows its column.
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
    // A negative end means a single row or column, and must be filled in before the swaps, which
    // would otherwise take it for the lower corner.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    // With the corners in order, only the upper left one can rule out the whole range; the other
    // is clipped, so rows 2 to 99 of a 10-row grid become 2 to 9.
    if (!validRow(row1) || !validCol(col1))
        return;
    row2 = qMin(row2, Rows() - 1);
    col2 = qMin(col2, Cols() - 1);
    // The former value is put back before the final notification, so a caller that had switched
    // redrawing off keeps it off.
    const bool redraw = m_redraw;
    m_redraw = 0;  // one notification for the whole range
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            // Texts live in m_cells, not in CellExtra, so this path creates no record.
            if (setting == cpText) {
                SetTextMatrix(r, c, v.toString());
                continue;
            }
            CellExtra *e = extra(r, c, true);
            switch (setting) {
            case cpAlignment:
                // An invalid variant resets the alignment to -1, which hands it back to the
                // column; the colours below reset the same way.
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
    // Fixed cells show their stored text untouched. The column test also guards the index into
    // m_cols below.
    if (row < m_fixedRows || col < m_fixedCols || !validCol(col))
        return text;
    const ColRec &c = m_cols[size_t(col)];
    // Boolean cells show no text; the stored value is still there through TextMatrix.
    if (c.dataType == dtBoolean)
        return QString();
    // A stored 5 from "#5;Five" shows as Five. A value missing from the list falls through to the
    // formatter.
    if (c.combo.Translated()) {
        const int i = c.combo.values.indexOf(text);
        if (i >= 0)
            return c.combo.texts.at(i);
    }
    // Empty cells never reach the formatter, so they stay blank.
    if (s_formatter && !c.format.isEmpty() && !text.isEmpty())
        return s_formatter(text, c.format, c.dataType);
    return text;
}

// ---------------------------------------------------------------------------------------
// Rows in and out

void FlexGrid::AddItem(const QString &item, int row)
{
    // A row out of range, such as -1, appends.
    if (row < 0 || row > Rows())
        row = Rows();
    insertRows(row, 1);
    if (!item.isEmpty()) {
        // Tabs separate the cells from column 0 on, fixed columns included: "a\tb" fills columns 0
        // and 1.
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
    // The sweep below checks just the next number in the list, so the list must be ascending and
    // free of duplicates; a repeated number would never match again and would keep later rows from
    // being removed.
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
    // Removing rows 2 and 4 of 6 moves row 3 to 2 and row 5 to 3, leaving to at 4, the new row
    // count. As the first row visited is a removed one, to stays behind from and no row is moved
    // onto itself.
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

// With where 1 the fixed rows and columns are spared. With what 1 only texts go, with 2 only the
// cell settings, otherwise both; the rows and their own data stay.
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
        // The map is ordered by column, so everything from firstCol on can be cut in one piece.
        if (what != 1 && rec.extras)
            rec.extras->erase(rec.extras->lower_bound(firstCol), rec.extras->end());
    }
    notifyLayout();
}

int FlexGrid::FindRow(const QVariant &item, int row, int col, bool caseSensitive, bool fullMatch) const
{
    // A negative row starts at the first data row; an explicit one may start among the fixed rows.
    const int start = row < 0 ? m_fixedRows : row;
    const QString text = item.toString();
    for (int r = start; r < Rows(); ++r) {
        if (col < 0) {
            const QVariant &d = m_rows[size_t(r)].data;
            // Row data is compared as a value first, then as text, which lets different types
            // match. fullMatch plays no part here.
            if (d == item)
                return r;
            // Unset data would turn into an empty string and match an empty search, so it is
            // skipped, as are row objects.
            if (!d.isValid() || d.metaType() == QMetaType::fromType<FlexRowObjectPtr>())
                continue;
            if (sameText(d.toString(), text, caseSensitive))
                return r;
            continue;
        }
        const QString cell = TextMatrix(r, col);
        // Without fullMatch the cell need only begin with the text: "app" finds "Apple" when case
        // is ignored.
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
    // The edit is tied to a row number, which may belong to another row after the sort.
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
    // Numbers are parsed once per row rather than in each comparison. The array is indexed by grid
    // row, so the entries for fixed rows stay unused.
    std::vector<double> values;
    if (numeric) {
        values.resize(m_rows.size());
        for (int r = first; r < Rows(); ++r)
            values[size_t(r)] = TextValue(rowCells(r)[col]);
    }
    // Equal rows keep their order in both directions, because descending turns the test round
    // instead of reversing the result.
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
    // Rows and texts go through buffers, since moving them straight into place would overwrite
    // rows still to be read. With one fixed row, an order of 3, 1, 2 puts old row 3 at row 1.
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
    // The selected flags travel with their records, so the count still holds but the row numbers
    // don't.
    if (m_selCount > 0)
        m_selExact = false;
    m_selListValid = false;
    notifyLayout();
    emit AfterSort(col, ascending ? 1 : 2);
}

// ---------------------------------------------------------------------------------------
// Merged fixed cells

void FlexGrid::FixedMergeRange(int row, int col, int &row1, int &col1, int &row2, int &col2) const
{
    // The cell itself is the answer whenever nothing merges, bad indices included, so the outputs
    // are always set.
    row1 = row2 = row;
    col1 = col2 = col;
    if (m_mergeCells == mgNever || !validRow(row) || !validCol(col) || row >= m_fixedRows)
        return;
    // Widens from c to both sides over equal texts: in A, B, B, C a start at column 2 gives
    // columns 1 to 2. A row not marked for merging gives the single cell.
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
    // Growing up and down needs every column of the run to allow merging; otherwise the block
    // stays one row high.
    if (!allMergeCol(col1, col2))
        return;
    const QString t = TextMatrix(row, col);
    // A neighbouring row joins only if its own run covers the same columns with the same text,
    // which keeps the block a rectangle: a run over columns 1 to 3 doesn't join one over 1 to 2.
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

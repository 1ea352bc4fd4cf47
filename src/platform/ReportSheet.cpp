/*
 * Copies recordset rows into a table, keeps named parameters, and stores a report sheet as a
 * sparse grid of cells with sizes, fonts and joins. Writing through CellRef creates cells and
 * grows the sheet, while Cell only reads and gives a shared blank for a cell never written. Joins
 * are kept apart from the cells, as rectangles that do not overlap, and are looked up by position.
 * Rows and columns count from 1.
 */
#include "ReportSheet.h"

#include "Recordset.h"

// ---------------------------------------------------------------- data of a print job

ReportTable ReportTable::FromRecordset(Recordset *rs)
{
    ReportTable t;
    if (!rs || !rs->IsOpen())
        return t;
    t.fields = rs->FieldNames();
    // The loop below runs the cursor to the end, so the caller's position is noted first and given
    // back afterwards when it is above 0.
    const int keep = rs->AbsolutePosition();
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        while (!rs->Eof()) {
            QVector<QVariant> row;
            row.reserve(t.fields.size());
            for (int i = 0; i < t.fields.size(); ++i)
                row.append(rs->Value(i));
            t.rows.append(row);
            rs->MoveNext();
        }
        if (keep > 0)
            rs->Move(keep);
    }
    return t;
}

int ReportTable::FieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportTable::Value(int row, const QString &field) const
{
    const int i = FieldIndex(field);
    if (i < 0 || row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(i);
}

// Keys are compared in lower case. A key already present keeps its first value and gives false,
// whereas Set overwrites the value but leaves the key's place in m_keys.
bool ReportParams::Add(const QString &key, const QVariant &value)
{
    const QString k = key.toLower();
    if (m_values.contains(k))
        return false;
    m_keys.append(k);
    m_values.insert(k, value);
    return true;
}

void ReportParams::Set(const QString &key, const QVariant &value)
{
    const QString k = key.toLower();
    if (!m_values.contains(k))
        m_keys.append(k);
    m_values.insert(k, value);
}

bool ReportParams::Contains(const QString &key) const { return m_values.contains(key.toLower()); }
QVariant ReportParams::Value(const QString &key) const { return m_values.value(key.toLower()); }

// ---------------------------------------------------------------- cells and layout

namespace
{
const ReportCell &EmptyCell()
{
    static const ReportCell cell;
    return cell;
}

}  // namespace

const ReportCell &ReportSheet::Cell(int row, int col) const
{
    const auto it = m_cells.constFind(Key(row, col));
    return it == m_cells.constEnd() ? EmptyCell() : *it;
}

ReportCell &ReportSheet::CellRef(int row, int col)
{
    if (row > m_rows)
        m_rows = row;
    if (col > m_cols)
        m_cols = col;
    return m_cells[Key(row, col)];
}

void ReportSheet::SetRows(int rows)
{
    m_rows = qMax(1, rows);
    // A cell's key holds its row in the upper 32 bits and its column in the lower 32, so the shift
    // yields the row.
    for (auto it = m_cells.begin(); it != m_cells.end();)
        it = int(it.key() >> 32) > m_rows ? m_cells.erase(it) : std::next(it);
}

void ReportSheet::SetCols(int cols)
{
    m_cols = qMax(1, cols);
    for (auto it = m_cells.begin(); it != m_cells.end();)
        it = int(quint32(it.key())) > m_cols ? m_cells.erase(it) : std::next(it);
}

int ReportSheet::ColWidth(int col) const { return m_colWidths.value(col, DefaultColWidth); }
void ReportSheet::SetColWidth(int col, int pixels) { m_colWidths.insert(col, qMax(0, pixels)); }
int ReportSheet::RowHeight(int row) const { return m_rowHeights.value(row, DefaultRowHeight); }
void ReportSheet::SetRowHeight(int row, int pixels) { m_rowHeights.insert(row, qMax(0, pixels)); }

// Removes whole each join that shares even one cell with the area: a join of rows 1-2, columns 1-3
// goes when only row 2, column 3 is split.
void ReportSheet::Split(int row1, int row2, int col1, int col2)
{
    const ReportMerge m{qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2)};
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                  [&](const ReportMerge &o) {
                                      return o.row1 <= m.row2 && m.row1 <= o.row2 && o.col1 <= m.col2 && m.col1 <= o.col2;
                                  }),
                   m_merges.end());
}

void ReportSheet::Join(int row1, int row2, int col1, int col2)
{
    ReportMerge m{qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2)};
    if (m.row1 == m.row2 && m.col1 == m.col2)
        return;
    // A new join replaces the joins it overlaps.
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                  [&](const ReportMerge &o) {
                                      return o.row1 <= m.row2 && m.row1 <= o.row2 && o.col1 <= m.col2 && m.col1 <= o.col2;
                                  }),
                   m_merges.end());
    m_merges.append(m);
    // Called for its side effect: the sheet grows to hold the join's far corner.
    CellRef(m.row2, m.col2);
}

// Answers only for a join's top-left cell; IsCovered is true for its other cells. The pointer goes
// stale once Join or Split changes the list.
const ReportMerge *ReportSheet::MergeAt(int row, int col) const
{
    for (const ReportMerge &m : m_merges)
        if (m.row1 == row && m.col1 == col)
            return &m;
    return nullptr;
}

bool ReportSheet::IsCovered(int row, int col) const
{
    for (const ReportMerge &m : m_merges)
        if (m.Contains(row, col) && !(m.row1 == row && m.col1 == col))
            return true;
    return false;
}

ReportFont ReportSheet::FontOf(int row, int col) const
{
    const ReportCell &c = Cell(row, col);
    return c.hasFont ? c.font : m_font;
}

int ReportSheet::ColumnNumber(const QString &letters)
{
    int n = 0;
    for (const QChar ch : letters.toUpper()) {
        // Testing n before it is multiplied keeps it far below int overflow, however long the
        // text.
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z') || n > 100000)
            return 0;
        // Letters are digits 1 to 26 with no zero: AB gives 1, then 1 * 26 + 2 = 28.
        n = n * 26 + (ch.unicode() - 'A' + 1);
    }
    return n;
}

QString ReportSheet::ColumnLetters(int col)
{
    QString s;
    // Taking 1 off first makes Z come out right: 26 gives 25, hence Z, and stops; 28 gives B, then
    // A. A column below 1 gives an empty string.
    for (int n = col; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

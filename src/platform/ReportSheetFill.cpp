// Filling a report template: recordsets and parameters bound, fields and formulas
// substituted, detail rows and page texts laid out.

#include "ReportSheet.h"

#include "Clock.h"
#include "ReportCellText.h"
#include "ReportFillLog.h"
#include "ExprEval.h"
#include "ReportFonts.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "Twips.h"
#include "VbShown.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace
{
// A value as the sheet shows it: dates as "yyyy-MM-dd HH:mm:ss" (the date alone at
// midnight), numbers without exponent.
QString ValueText(const QVariant &v)
{
    // A null field shows as nothing, not as 0 or a placeholder.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float: {
        // At most 6 decimals, and no digit past the 15 significant a double holds for certain:
        // 121931365560.66 printed to 6 decimals reads 121931365560.660004.
        const double d = v.toDouble();
        // The exponent of d at 15 significant digits (log10 rounds 9999999999999.99 up to 13).
        const QString e = QString::number(d, 'e', 14);
        // For 121931365560.66 the exponent is 11, so 14 - 11 = 3 decimals are printed:
        // 121931365560.660, cut below to 121931365560.66. 0.5 has exponent -1, and the 15 that
        // follows is held to 6. Infinity has no exponent to read and takes 0.
        const int magnitude = std::isfinite(d) ? e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() : 0;
        QString s = QString::number(d, 'f', qBound(0, 14 - magnitude, 6));
        // Trailing zeros go first, then a bare point: 2.500000 becomes 2.5 and 3.000000 becomes 3.
        // The test for a point keeps the zeros of whole numbers such as 100.
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        // A tiny negative number such as -0.0000001 prints as -0.000000 and would be left as "-0".
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    default:
        return v.toString();
    }
}

// A padding row: every field empty.
bool IsBlankRow(const QVector<QVariant> &row)
{
    // One field with a value, be it 0, makes the row a real one. A row without fields counts as
    // blank.
    return std::none_of(row.begin(), row.end(), [](const QVariant &x) { return x.isValid() && !x.isNull(); });
}

// =FieldPageCount("@Field",0), its comma half- or full-width.
const QRegularExpression &PageSubtotalPattern()
{
    // Group 1 is the field's name without the optional @. The number after the comma must be there
    // but is not captured, so it has no effect on the result.
    static const QRegularExpression re(QStringLiteral("^=\\s*FieldPageCount\\(\\s*\"@?([^\"]+)\"\\s*[,，]\\s*\\d+\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// One logger for the whole program, empty until SetReportFillLogger is called; tellUnknown tests
// for that before it calls.
ReportFillLogger &fillLogger()
{
    static ReportFillLogger logger;
    return logger;
}

// The names already told for the template being filled: each once per fill.
QSet<QString> &toldNames()
{
    // One set per thread, so fills on different threads do not silence each other. Fill empties it
    // at its start.
    static thread_local QSet<QString> told;
    return told;
}

// Passes a message on once per fill. The whole message is what is remembered, so a parameter and a
// field of the same name are told separately.
void tellUnknown(const QString &templatePath, const QString &what)
{
    if (!fillLogger() || toldNames().contains(what))
        return;
    toldNames().insert(what);
    fillLogger()(templatePath, what);
}

// A computed figure with the cell's decimals rounds as the grid shows it and as money rounds.
QString NumberText(double v, int decimals)
{
    // Negative decimals mean that the cell has none set; the figure then keeps up to 6 decimals,
    // as ValueText gives them.
    if (decimals >= 0)
        return Vb::FixedShown(v, decimals);
    return ValueText(QVariant(v));
}

}

// ---------------------------------------------------------------- filling

void SetReportFillLogger(ReportFillLogger logger) { fillLogger() = std::move(logger); }

// Reads the code from the user string of cell (1, 1); an empty or unknown one binds recordsets.
// Fill has to ask before BuildFromGrid runs, since that clears the cells.
ReportSheet::Binding ReportSheet::BindingKind() const
{
    // The code is compared as it stands: " 1000" binds recordsets like any other text.
    const QString code = UserString(1, 1);
    if (code == QLatin1String("1001") || code == QLatin1String("1003"))
        return BindingNone;
    if (code == QLatin1String("1000"))
        return BindingGrid;
    return BindingRecordsets;
}

// Blank rows that fill the last page up: 12 rows at 5 per page leave 2 over, so 3 are added. Rows
// that fit the minimum of one page get none, nor does a count that already divides evenly.
int ReportSheet::PaddingRows(int rowCount, int minPerPage)
{
    if (minPerPage <= 0 || rowCount <= minPerPage || rowCount % minPerPage == 0)
        return 0;
    return minPerPage - rowCount % minPerPage;
}

// Takes copies of the tables, so the padding rows are added to the sheet's own detail and not to
// the caller's. Without a main table, or in a template that is not main-detail, m_hasMain stays
// false, and no padding is added.
void ReportSheet::BindRecordsets(const ReportTable *main, const ReportTable *detail)
{
    m_bound = true;
    m_main = {};
    m_detail = detail ? *detail : ReportTable{};
    m_hasMain = false;
    if (!IsMainDetail() || !main)
        return;
    m_main = *main;
    m_hasMain = true;
    const int pad = PaddingRows(m_detail.rows.size(), MinDetailRows());
    // A padding row has the usual number of fields, all unset, which is how IsBlankRow knows it
    // when sums, counts and formulas pass it over.
    for (int i = 0; i < pad; ++i)
        m_detail.rows.append(QVector<QVariant>(m_detail.fields.size()));
}

// Puts parameter values into the cells whose user string names them, one name or several parted by
// '|'. The cells become literal, so that Compute does not take a value that begins with '=' or
// holds a brace for a formula. It must therefore run before Compute.
void ReportSheet::ApplyParams(const ReportParams &params)
{
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const QString names = it->userString.trimmed().toLower();
        if (names.isEmpty())
            continue;
        // Cell (1, 1) may hold the template's binding code (a number) in place of a name.
        const bool bindingCode = it.key() == Key(1, 1) && names.toInt() > 0;
        // Unknown names are reported for both forms before either is handled; empty pieces between
        // bars are passed over.
        for (const QString &k : names.split(QLatin1Char('|')))
            if (!k.isEmpty() && !bindingCode && !params.Contains(k))
                tellUnknown(m_path, QStringLiteral("没有参数 ") + k);
        // A single name without a parameter leaves the designed text in place. A list replaces the
        // text in any case, with nothing if none of its names is known.
        if (!names.contains(QLatin1Char('|'))) {
            if (params.Contains(names)) {
                it->text = ValueText(params.Value(names));
                it->literal = true;
                // A money parameter is shown with the cell's decimals, as a field would be.
                bool isNumber = false;
                const double d = it->text.toDouble(&isNumber);
                if (isNumber && it->decimals >= 0)
                    it->text = NumberText(d, it->decimals);
            }
            continue;
        }
        // The values are joined in the order of the names, with no separator.
        QString text;
        for (const QString &k : names.split(QLatin1Char('|')))
            if (params.Contains(k))
                text += ValueText(params.Value(k));
        it->text = text;
        it->literal = true;
    }
}

// Lays the sheet out from a grid: the title in row 1, the period in row 2, grid row r in row r +
// 3, and the page number last. A grid of 10 rows takes sheet rows 3 to 12, with the page number in
// row 13. False means only that there is no grid; one without rows gives an empty sheet and true.
bool ReportSheet::BuildFromGrid(const FlexGrid *grid, const QString &title, const ReportParams &params)
{
    if (!grid)
        return false;
    // The grid columns to print, without fixed and hidden ones; entry i becomes sheet column i +
    // 1.
    QVector<int> cols;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
        if (!grid->ColHidden(c))
            cols.append(c);
    // The template's own cells go, and their user strings with them, so the ApplyParams that
    // follows in Fill has no names to replace here.
    m_cells.clear();
    m_merges.clear();
    m_colWidths.clear();
    m_rows = grid->Rows() + 2;
    // At least one column, so that the joins across the sheet have a cell to cover.
    m_cols = qMax(1, int(cols.size()));
    if (grid->Rows() < 1)
        return true;
    // Below the rows, the page number: it closes every page, as a bill's does.
    ++m_rows;
    Join(m_rows, m_rows, 1, m_cols);
    // Not marked literal: Compute recognises a page formula and leaves it for the print, where the
    // page is known.
    CellRef(m_rows, 1).text = QString::fromUtf16(PageNumberFormula);
    CellRef(m_rows, 1).align = Qt::AlignRight | Qt::AlignVCenter;
    // A long or wide grid reads on every page: the title, period and captions head each page,
    // and the columns that name a row (its code and name; else the first) start each band.
    m_page.headerRows = grid->FixedRows() + 2;
    m_page.titleCols = 0;
    // Counts the leading columns whose keys end in "code" or "name" and stops at the first other
    // one: itemcode, itemname, qty gives 2.
    while (m_page.titleCols < cols.size()
           && QRegularExpression(QStringLiteral("(code|name)$"), QRegularExpression::CaseInsensitiveOption)
                  .match(grid->ColKey(cols.at(m_page.titleCols))).hasMatch())
        ++m_page.titleCols;
    m_page.titleCols = qMax(1, m_page.titleCols);
    Join(1, 1, 1, m_cols);
    Join(2, 2, 1, m_cols);
    // Without a title row 1 stays empty but is still there, so the positions of the rows below
    // hold.
    if (!title.isEmpty()) {
        ReportCell &t = CellRef(1, 1);
        t.text = title;
        t.literal = true;
        t.align = Qt::AlignCenter;
        t.hasFont = true;
        t.font = m_font;
        t.font.bold = true;
        t.font.size = m_font.size + 4;
    }
    SetText(2, 1, QStringLiteral("汇总日期 ") + ValueText(params.Value(QStringLiteral("begindate"))) + QStringLiteral("  ")
                      + ValueText(params.Value(QStringLiteral("enddate"))));
    CellRef(2, 1).literal = true;
    // A code is read whole or not at all: a code column is as wide as its longest value
    // printed (its cell's padding and a pixel to spare), however narrow the grid shows it.
    static const QRegularExpression codeKey(QStringLiteral("code$"), QRegularExpression::CaseInsensitiveOption);
    // Measured in the font that the renderer gives for the sheet, as widths taken in another font
    // would not fit the printed text.
    const QFontMetricsF metrics(ReportRenderer::SheetFont(m_font));
    for (int i = 0; i < cols.size(); ++i) {
        double width = Twips::ToPixels(grid->ColWidth(cols.at(i)), 96);
        const bool code = codeKey.match(grid->ColKey(cols.at(i))).hasMatch();
        for (int r = 0; r < grid->Rows(); ++r) {
            ReportCell &c = CellRef(r + 3, i + 1);
            // As the grid shows it: money with the column's decimals, not the stored number.
            c.text = grid->DisplayText(r, cols.at(i));
            // The grid's text is data: were it not literal, Compute would evaluate a value
            // beginning with '='.
            c.literal = true;
            // Captions, codes and the columns the grid declares as strings are texts, even where
            // they look like numbers, as a code 0012 does.
            c.textValue = r < grid->FixedRows() || code || grid->ColDataType(cols.at(i)) == FlexGrid::dtString;
            c.borders = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
            // Only values widen a code column; a long caption is centred and does not count
            // towards the width.
            if (r < grid->FixedRows())
                c.align = Qt::AlignCenter;
            else if (code)
                width = qMax(width, std::ceil(metrics.horizontalAdvance(c.text)) + 5);
        }
        SetColWidth(i + 1, int(std::lround(width)));
    }
    return true;
}

// Looks a reference up by its scope. "detail.X" reads the given detail row; "main.X" and a bare X
// try the main table first and then the detail. *found tells a field that is missing from one that
// is there but null.
QVariant ReportSheet::FieldValue(const QString &ref, int detailRow, bool *found) const
{
    // Split at the first dot: "detail.Qty" gives the scope "detail" and the field "Qty"; a name
    // without a dot has an empty scope.
    const int dot = ref.indexOf(QLatin1Char('.'));
    const QString scope = dot < 0 ? QString() : ref.left(dot).toLower();
    const QString field = dot < 0 ? ref : ref.mid(dot + 1);
    *found = true;
    if (scope == QLatin1String("detail")) {
        if (m_detail.FieldIndex(field) >= 0)
            return m_detail.Value(detailRow, field);
    } else if (scope == QLatin1String("main") || scope.isEmpty()) {
        const auto shown = m_shownMain.constFind(field.toLower());
        // A parameter "main.X" takes precedence over the field X of the main table; Fill has
        // collected those in m_shownMain under lower-case names.
        if (m_hasMain && m_main.FieldIndex(field) >= 0)
            return shown != m_shownMain.cend() ? *shown : m_main.Value(0, field);
        // Where the main table lacks the field, such a parameter still answers for "main.X", but
        // not for a bare X.
        if (!scope.isEmpty() && shown != m_shownMain.cend())
            return *shown;
        // A bare name reads the current detail row inside the band and the first row outside it;
        // "main.X" reads the first row in both cases.
        if (m_detail.FieldIndex(field) >= 0)
            return m_detail.Value(scope.isEmpty() && detailRow >= 0 ? detailRow : 0, field);
    }
    *found = false;
    return {};
}

// Replaces {field} by its value. With numeric set it builds an expression for ExprEval: sums and
// counts are worked out first, and each figure is put in brackets. A failure then returns an empty
// text with *error set, so callers look at the error first.
QString ReportSheet::Substitute(const QString &text, int detailRow, bool numeric, QString *error) const
{
    static const QRegularExpression field(QStringLiteral("\\{([^{}]+)\\}"));
    // SUM(detail.Field), SUM(an expression of detail fields) and COUNT(detail).
    static const QRegularExpression agg(QStringLiteral("\\b(SUM|COUNT)\\(([^()]*)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    if (numeric) {
        // Aggregates over the detail rows first; blank (padding) rows add nothing.
        QRegularExpressionMatch m;
        // The argument may hold no brackets, so the innermost aggregates match first. Each round
        // replaces one by a figure in brackets, which cannot match again, so the loop ends.
        while ((m = agg.match(s)).hasMatch()) {
            const bool isSum = m.captured(1).compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0;
            QString name = m.captured(2).trimmed();
            if (name.startsWith(QLatin1String("detail."), Qt::CaseInsensitive))
                name = name.mid(7);
            double v = 0;
            // An argument with braces is worked out row by row: for
            // SUM({detail.Qty}*{detail.Price}), rows of 2 at 3 and 4 at 5 give 6 + 20 = 26. One
            // row that fails makes the whole formula fail.
            if (isSum && name.contains(QLatin1Char('{'))) {
                for (int r = 0; r < m_detail.rows.size(); ++r) {
                    if (IsBlankRow(m_detail.rows.at(r)))
                        continue;
                    const QString term = Substitute(name, r, true, error);
                    const std::optional<double> t = term.isEmpty() ? std::nullopt : ExprEval::Evaluate(term, error);
                    if (!t)
                        return {};
                    v += *t;
                }
            } else if (isSum) {
                // Without bound rows a sum is 0; with rows, a field they lack is a template error.
                if (m_detail.FieldIndex(name) < 0 && !m_detail.fields.isEmpty()) {
                    if (error)
                        *error = QStringLiteral("没有字段 %1").arg(name);
                    return {};
                }
                for (int r = 0; r < m_detail.rows.size(); ++r)
                    v += m_detail.Value(r, name).toDouble();
            } else {
                // COUNT does not look at its argument: it counts the detail rows that are not
                // blank.
                for (const QVector<QVariant> &row : m_detail.rows)
                    if (!IsBlankRow(row))
                        v += 1;
            }
            // The brackets keep a negative figure valid after an operator: 10-SUM(...) becomes
            // 10-(-3).
            s.replace(m.capturedStart(), m.capturedLength(), QLatin1Char('(') + NumberText(v, -1) + QLatin1Char(')'));
        }
    }
    // The result is pieced together in a second string, so that braces within an inserted value
    // are not taken for fields in their turn.
    QString out;
    qsizetype last = 0;
    auto it = field.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        bool found = false;
        const QVariant v = FieldValue(m.captured(1).trimmed(), detailRow, &found);
        // Without fields in either table there is nothing to compare names with, and no name is
        // reported as unknown.
        if (!found && !(m_main.fields.isEmpty() && m_detail.fields.isEmpty()))
            tellUnknown(m_path, QStringLiteral("没有字段 ") + m.captured(1).trimmed());
        // An unknown field stops a formula; in a plain text it becomes empty. With no fields bound
        // at all it counts as 0.
        if (!found && numeric && !(m_main.fields.isEmpty() && m_detail.fields.isEmpty())) {
            if (error)
                *error = QStringLiteral("没有字段 %1").arg(m.captured(1));
            return {};
        }
        if (numeric)
            out += QLatin1Char('(') + NumberText(v.toDouble(), -1) + QLatin1Char(')');
        else
            out += ValueText(v);
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

// Makes room for the copies of the detail band: everything from row before on moves down by count.
// A merge that begins above keeps its size, whereas ShiftLines widens it.
void ReportSheet::InsertRows(int before, int count)
{
    if (count <= 0)
        return;
    // The row is part of the key, so moving means new keys. They go into a new hash, since moving
    // within the old one could overwrite cells that are still to be moved.
    QHash<quint64, ReportCell> cells;
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        const int r = int(it.key() >> 32), c = int(quint32(it.key()));
        cells.insert(Key(r >= before ? r + count : r, c), it.value());
    }
    m_cells = cells;
    QHash<int, int> heights;
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it)
        heights.insert(it.key() >= before ? it.key() + count : it.key(), it.value());
    m_rowHeights = heights;
    for (ReportMerge &m : m_merges) {
        if (m.row1 >= before) {
            m.row1 += count;
            m.row2 += count;
        }
    }
    for (ReportChart &c : m_charts)
        c.FillRowsInserted(before, count);
    m_rows += count;
}

// Opens an empty cell at (row, col) by moving the rest of that row one place to the right; other
// rows stay. A place outside the sheet changes nothing.
void ReportSheet::InsertCell(int row, int col)
{
    if (row < 1 || col < 1 || row > m_rows || col > m_cols)
        return;
    // Joins that touch the row are split over its whole width, since its cells now move one by
    // one.
    Split(row, row, 1, m_cols);
    // The row's last cell keeps its content in a new last column.
    if (m_cells.contains(Key(row, m_cols)))
        SetCols(m_cols + 1);
    // From right to left, so that each cell is read before its neighbour overwrites it. The copy
    // is taken first, because inserting may move the hash's entries.
    for (int c = m_cols; c > col; --c) {
        const ReportCell left = Cell(row, c - 1);
        m_cells.insert(Key(row, c), left);
    }
    m_cells.remove(Key(row, col));
}

// Closes the gap in each row by moving the cells on its right to the left. With B to C removed the
// width is 2: D goes to B, E to C, and the last two columns end up empty.
void ReportSheet::DeleteCells(int row1, int col1, int row2, int col2)
{
    if (row1 < 1 || col1 < 1 || row2 < row1 || col2 < col1)
        return;
    Split(row1, row2, 1, m_cols);
    const int width = col2 - col1 + 1;
    for (int r = row1; r <= qMin(row2, m_rows); ++r) {
        for (int c = col1; c <= m_cols; ++c) {
            const ReportCell right = Cell(r, c + width);
            // An empty source removes the target, so that the old content does not stay behind.
            if (c + width <= m_cols && m_cells.contains(Key(r, c + width)))
                m_cells.insert(Key(r, c), right);
            else
                m_cells.remove(Key(r, c));
        }
    }
}

// Inserts or removes whole rows or columns and carries cells, sizes, merges, pictures and charts
// along. One mapping of old line numbers to new serves all but the charts, which use their own
// Shift.
void ReportSheet::ShiftLines(bool rows, int at, int delta)
{
    if (delta == 0 || at < 1)
        return;
    // delta > 0 inserts lines before `at`; delta < 0 removes lines at .. at - delta - 1.
    const int gone2 = delta < 0 ? at - delta - 1 : 0;
    auto moved = [&](int n) { return n < at ? n : (delta < 0 && n <= gone2 ? 0 : n + delta); };
    QHash<quint64, ReportCell> cells;
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        int r = int(it.key() >> 32), c = int(quint32(it.key()));
        // A reference to the row or the column, so that one piece of code serves both directions.
        int &n = rows ? r : c;
        n = moved(n);
        if (n > 0)
            cells.insert(Key(r, c), it.value());
    }
    m_cells = cells;
    QHash<int, int> &sizes = rows ? m_rowHeights : m_colWidths;
    QHash<int, int> shifted;
    for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
        if (const int n = moved(it.key()); n > 0)
            shifted.insert(n, it.value());
    sizes = shifted;
    QVector<ReportMerge> merges;
    for (ReportMerge m : std::as_const(m_merges)) {
        int &a = rows ? m.row1 : m.col1;
        int &b = rows ? m.row2 : m.col2;
        if (delta < 0 && a <= gone2 && b >= at)
            continue;  // a join that loses lines is undone
        if (delta > 0 && a < at && b >= at)
            b += delta;  // lines inserted inside a join widen it
        else {
            a = moved(a);
            b = moved(b);
        }
        merges.append(m);
    }
    m_merges = merges;
    QVector<ReportPicture> pictures;
    for (ReportPicture p : std::as_const(m_pictures)) {
        // A picture goes with its anchor cell: if that line is removed, so is the picture.
        int &n = rows ? p.row : p.col;
        n = moved(n);
        if (n > 0)
            pictures.append(p);
    }
    m_pictures = pictures;
    QVector<ReportChart> charts;
    for (ReportChart c : std::as_const(m_charts))
        if (c.Shift(rows, at, delta))
            charts.append(c);
    m_charts = charts;
    int &count = rows ? m_rows : m_cols;
    count = qMax(1, count + (delta > 0 ? delta : -qMax(0, qMin(gone2, count) - at + 1)));
}

// Finds the detail band and repeats it for each detail row, then replaces fields and formulas by
// their values, and last adds up the column sums. A cell that fails shows #ERR and the others are
// still worked out; the result is then false, and *error describes the first failure met.
bool ReportSheet::Compute(QString *error)
{
    static const QRegularExpression detailRef(QStringLiteral("\\{\\s*detail\\."), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aggregate(QStringLiteral("\\b(SUM|COUNT)\\([^()]*\\)"), QRegularExpression::CaseInsensitiveOption);
    // The detail band: the rows from the first to the last that name a detail field.
    int band1 = 0, band2 = 0;
    // Without bound tables, as for a grid, there is no band, and the rows stay as they are.
    if (m_bound) {
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
            // Sums and counts over the lines do not make a row part of the band, nor a value.
            if (it->literal || !QString(it->text).remove(aggregate).contains(detailRef))
                continue;
            const int r = int(it.key() >> 32);
            // Rows count from 1, so 0 stands for no band found yet.
            band1 = band1 ? qMin(band1, r) : r;
            band2 = qMax(band2, r);
        }
    }
    // Which template row each sheet row came from, and its detail row (-1 outside the band).
    QVector<int> detailOf(m_rows + 1, -1);
    if (band1) {
        const int height = band2 - band1 + 1;
        const int copies = int(m_detail.rows.size());
        if (copies == 0) {
            // No rows: the band stays once, blank.
            for (int r = band1; r <= band2; ++r)
                for (int c = 1; c <= m_cols; ++c)
                    if (m_cells.contains(Key(r, c)))
                        m_cells[Key(r, c)].text.clear();
        } else {
            // The band itself serves as the first copy. With the band in rows 4 to 5 and 3 detail
            // rows, 4 rows are inserted before row 6, and the copies fill 6 to 7 and 8 to 9.
            InsertRows(band2 + 1, height * (copies - 1));
            // Collected before the copying, because the loop below appends to m_merges. Only
            // merges that lie wholly within the band are repeated.
            QVector<ReportMerge> bandMerges;
            for (const ReportMerge &m : std::as_const(m_merges))
                if (m.row1 >= band1 && m.row2 <= band2)
                    bandMerges.append(m);
            for (int k = 1; k < copies; ++k) {
                for (int r = band1; r <= band2; ++r) {
                    const int to = r + k * height;
                    for (int c = 1; c <= m_cols; ++c) {
                        // A copy first: inserting may rehash and move the source.
                        const auto it = m_cells.constFind(Key(r, c));
                        if (it != m_cells.constEnd()) {
                            const ReportCell cell = *it;
                            m_cells.insert(Key(to, c), cell);
                        }
                    }
                    if (m_rowHeights.contains(r))
                        m_rowHeights.insert(to, m_rowHeights.value(r));
                }
                for (ReportMerge m : bandMerges) {
                    m.row1 += k * height;
                    m.row2 += k * height;
                    m_merges.append(m);
                }
            }
            // The sheet has grown, so the map is made anew; resizing alone would leave it without
            // the rows of the band.
            detailOf.resize(m_rows + 1);
            detailOf.fill(-1);
            for (int k = 0; k < copies; ++k)
                for (int r = 0; r < height; ++r)
                    detailOf[band1 + k * height + r] = k;
        }
    }

    const QRegularExpression &pageSubtotal = PageSubtotalPattern();
    m_pageValues.clear();
    // Column sums over template rows wait until every other cell has its value.
    static const QRegularExpression columnSum(QStringLiteral("^=\\s*SUM\\(\\s*([A-Z]+)(\\d+)\\s*:\\s*([A-Z]+)(\\d+)\\s*\\)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const int bandHeight = band1 ? band2 - band1 + 1 : 0;
    // The rows that the copies added: 2 * (3 - 1) = 4 in the example above, and 0 when the band
    // stays single.
    const int extra = band1 && !m_detail.rows.isEmpty() ? bandHeight * (int(m_detail.rows.size()) - 1) : 0;
    // The sheet rows a template row became.
    auto sheetRows = [&](int t) -> QPair<int, int> {
        // Turns a row number of the template into the rows it became. With the band at 4 to 5 and
        // 4 rows added, SUM(C4:C5) covers rows 4 to 9, and template row 6 is now row 10.
        if (!band1 || t < band1)
            return {t, t};
        if (t > band2)
            return {t + extra, t + extra};
        return {t, t + extra};
    };
    QList<QPair<quint64, QRegularExpressionMatch>> sums;
    bool ok = true;
    // The loop changes cells but neither adds nor removes any, which keeps the iterator valid.
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        if (it->literal)
            continue;
        const QString text = it->text;
        const int r = int(it.key() >> 32);
        const int drow = r < detailOf.size() ? detailOf.at(r) : -1;
        if (const QRegularExpressionMatch m = columnSum.match(text); m.hasMatch()) {
            sums.append({it.key(), m});
            continue;
        }
        // The print time.
        if (text.trimmed().compare(QLatin1String("=Now()"), Qt::CaseInsensitive) == 0) {
            it->text = Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            continue;
        }
        // Used only as a test, as if for page 1 of 1; the result is dropped and the cell keeps its
        // formula.
        if (PageText(text, 1, 1))
            continue;  // page numbers are known only when the sheet is printed
        if (const QRegularExpressionMatch m = pageSubtotal.match(text); m.hasMatch()) {
            // The field's value on each row of a detail copy's first line, for the print.
            const QString field = m.captured(1).toLower();
            // Cells that ask for the same field share one list of values.
            if (m_pageValues.contains(field))
                continue;
            const bool known = m_detail.fields.isEmpty() || m_detail.FieldIndex(field) >= 0;
            if (!known) {
                // The error is written while ok still holds, so that a later failure does not
                // replace the first.
                if (ok && error)
                    *error = QStringLiteral("%1%2：%3").arg(ColumnLetters(int(quint32(it.key())))).arg(r).arg(text);
                ok = false;
                it->text = QStringLiteral("#ERR");
                continue;
            }
            // Indexed by sheet row, so that PageSubtotalText can add up the rows of a page.
            QVector<double> values(m_rows + 1, 0);
            for (int row = 1, previous = -1; row <= m_rows && row < detailOf.size(); ++row) {
                const int d = detailOf.at(row);
                // A value goes on the first row of a copy only; on each of its rows, a record
                // would count more than once. A band of 2 rows beginning at row 4 has its values
                // at 4, 6 and 8.
                if (d >= 0 && d != previous && !IsBlankRow(m_detail.rows.at(d)))
                    values[row] = m_detail.Value(d, field).toDouble();
                previous = d;
            }
            m_pageValues.insert(field, values);
            continue;
        }
        if (text.startsWith(QLatin1Char('='))) {
            // A formula on a padding row stays blank.
            if (drow >= 0 && IsBlankRow(m_detail.rows.at(drow))) {
                it->text.clear();
                continue;
            }
            QString why;
            const QString expr = Substitute(text.mid(1), drow, true, &why);
            // A reason already set means that the substitution failed, and its empty text must not
            // be evaluated.
            const std::optional<double> v = why.isEmpty() ? ExprEval::Evaluate(expr, &why) : std::nullopt;
            if (!v) {
                if (ok && error)
                    *error = QStringLiteral("%1%2：%3").arg(ColumnLetters(int(quint32(it.key())))).arg(r).arg(why);
                ok = false;
                it->text = QStringLiteral("#ERR");
                continue;
            }
            it->text = NumberText(*v, it->decimals);
            it->literal = true;
        } else if (text.contains(QLatin1Char('{'))) {
            // No error is asked for: in a text, an unknown field becomes empty and is at most
            // logged.
            const QString s = Substitute(text, drow, false, nullptr);
            // A cell that is one field takes the field's kind: a text field stays a text.
            static const QRegularExpression oneField(QStringLiteral("^\\{([^{}]+)\\}$"));
            if (const QRegularExpressionMatch m = oneField.match(text.trimmed()); m.hasMatch()) {
                bool found = false;
                // This keeps a code such as "0012" marked as a text although it reads as a number.
                it->textValue = FieldValue(m.captured(1).trimmed(), drow, &found).typeId() == QMetaType::QString && found;
            }
            bool isNumber = false;
            const double d = s.toDouble(&isNumber);
            // The cell's decimals apply only when the whole text reads as a number; a text with
            // words around the field stays as it is.
            it->text = isNumber && it->decimals >= 0 ? NumberText(d, it->decimals) : s;
            it->literal = true;
        }
    }
    for (const auto &[key, m] : std::as_const(sums)) {
        const int col1 = ColumnNumber(m.captured(1)), col2 = ColumnNumber(m.captured(3));
        const int t1 = m.captured(2).toInt(), t2 = m.captured(4).toInt();
        ReportCell &cell = m_cells[key];
        // A column sum must stay in one column and run downwards: A1:B3 and A5:A2 are refused.
        if (col1 < 1 || col1 != col2 || t1 < 1 || t2 < t1) {
            if (ok && error)
                *error = QStringLiteral("%1%2：%3").arg(ColumnLetters(int(quint32(key)))).arg(int(key >> 32)).arg(cell.text);
            ok = false;
            cell.text = QStringLiteral("#ERR");
            continue;
        }
        double v = 0;
        const int from = sheetRows(t1).first, to = sheetRows(t2).second;
        // The sum's own cell is passed over in case its range includes it. The figures are read
        // from the cells' texts, so the total adds up what is shown, already rounded; texts that
        // are not numbers count as 0.
        for (int r = from; r <= to; ++r)
            if (Key(r, col1) != key)
                v += Cell(r, col1).text.toDouble();
        cell.text = NumberText(v, cell.decimals);
        cell.literal = true;
    }
    return ok;
}

// Runs the whole fill: it clears what the last fill left, binds the data, sets the parameters,
// computes, and fits the row heights. Results overwrite the formulas in the cells, so a sheet once
// filled no longer holds its template. False after the computing still leaves a laid-out sheet,
// with #ERR in the cells that failed.
bool ReportSheet::Fill(const ReportTable *main, const ReportTable *detail, const ReportParams &params,
                       const FlexGrid *grid, const QString &title, QString *error)
{
    m_bound = false;
    toldNames().clear();
    m_shownMain.clear();
    for (const QString &key : params.Keys())
        if (key.startsWith(QLatin1String("main.")) && key.size() > 5)
            m_shownMain.insert(key.mid(5), params.Value(key));
    switch (BindingKind()) {
    case BindingNone:
        // A self-reading template with a data source reads its own rows.
        if (!m_source.IsEmpty()) {
            ReportTable rows;
            // A source that cannot be read ends the fill before any cell has been changed.
            if (!ReportSource::Read(m_source, &rows, error))
                return false;
            m_bound = true;
            m_main = {};
            // With no main table, "main.X" falls through to the first row that was read.
            m_hasMain = false;
            m_detail = rows;
        }
        break;
    case BindingGrid:
        if (!BuildFromGrid(grid, title, params)) {
            if (error)
                *error = QStringLiteral("没有可打印的网格");
            return false;
        }
        break;
    case BindingRecordsets:
        BindRecordsets(main, detail);
        break;
    }
    ApplyParams(params);
    // Held back until the rows are fitted, since a sheet with errors is laid out too.
    const bool computed = Compute(error);
    // Rows as tall as their values need on paper: the preview shows, and the print pages by,
    // the heights the texts print at.
    ReportCellText::FitRows(*this);
    return computed;
}

// Reads a formula made of quoted texts, Page() and MaxPage() joined by '&', and gives its text for
// one page: ="A" & Page() & "/" & MaxPage() on page 2 of 5 gives A2/5. Anything else gives
// nullopt, by which Compute tells page formulas from those it must work out itself.
std::optional<QString> ReportSheet::PageText(const QString &text, int page, int pages)
{
    if (!text.startsWith(QLatin1Char('=')))
        return std::nullopt;
    QString out;
    bool pageTerm = false;
    qsizetype i = 1;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i < n && text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;; ++i) {
                if (i >= n)
                    return std::nullopt;  // no closing quote
                if (text.at(i) == QLatin1Char('"')) {
                    // Two quotes in a row within a text stand for one quote and do not end it.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        out += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += text.at(i);
            }
        } else {
            bool matched = false;
            for (const auto &[name, value] : {std::pair{QLatin1String("MaxPage()"), pages}, std::pair{QLatin1String("Page()"), page}}) {
                if (QStringView(text).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out += QString::number(value);
                    i += name.size();
                    matched = pageTerm = true;
                    break;
                }
            }
            if (!matched)
                return std::nullopt;
        }
        skipBlanks();
        if (i >= n)
            break;
        if (text.at(i) != QLatin1Char('&'))
            return std::nullopt;
        // A term has to follow: with nothing after the '&', neither branch above matches and the
        // result is nullopt.
        ++i;
    }
    // Texts alone are no page formula.
    return pageTerm ? std::optional<QString>(out) : std::nullopt;
}

// Adds up a field over the sheet rows of one page, from the values that Compute stored by row, so
// it needs a filled sheet. Nullopt means that the text is no page subtotal; a field without stored
// values gives a sum of 0.
std::optional<QString> ReportSheet::PageSubtotalText(const QString &text, int firstRow, int lastRow, int decimals) const
{
    const QRegularExpression &pageSubtotal = PageSubtotalPattern();
    if (!text.startsWith(QLatin1Char('=')))
        return std::nullopt;
    const QRegularExpressionMatch m = pageSubtotal.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QVector<double> values = m_pageValues.value(m.captured(1).toLower());
    double sum = 0;
    // The range is held to the rows stored; entry 0 is unused, as rows count from 1.
    for (int r = qMax(firstRow, 1); r <= lastRow && r < values.size(); ++r)
        sum += values.at(r);
    return NumberText(sum, decimals);
}

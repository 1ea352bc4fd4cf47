#pragma once
// The report control: one sheet of cells kept as a template file of our own (UTF-8 JSON with
// a format marker and a version, saved under the ".tab" names), filled from a main and a
// detail recordset and a dictionary of print parameters.
//
// Template conventions:
// - cell (1, 1)'s user string is the binding code: "1001" and "1003" bind nothing (the
//   template shows only its parameters), "1000" builds the sheet from the caller's grid,
//   anything else binds the caller's recordsets; cell (1, 1)'s user number is the
//   main/detail flag, cell (1, 2)'s user number the minimum detail rows per page.
// - a cell text may name fields: "{main.Field}" (the main row), "{detail.Field}" (the current
//   detail row) or "{Field}" (main row, else first detail row). The rows from the first to
//   the last that name a detail field are the detail band, repeated once per detail row.
// - a text starting with "=" is a formula: field names as above, SUM(detail.Field) and
//   COUNT(detail) over the detail rows, numbers, + - * / and parentheses; or a column sum
//   "=Sum(C5:C9)" over template rows, counted after filling (a detail row in the range
//   stands for all its copies); "=Now()" is the print time; a page-number formula
//   (PageText) is left for the print.
// - a cell's user string names print parameters ("key" or "key1|key2"); the parameters'
//   values replace the cell's text.
// - what the data puts into a cell (a field's value, a parameter, a grid cell) is text: a
//   value that reads "=Page()" or "{main.Code}" prints as it reads.

#include "ReportSheetChart.h"
#include "ReportSheetSource.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

class Recordset;
class FlexGrid;

// Rows of one recordset, copied so that filling never moves or changes the caller's.
struct ReportTable
{
    QStringList fields;
    QVector<QVector<QVariant>> rows;

    static ReportTable FromRecordset(Recordset *rs);
    int FieldIndex(const QString &name) const;
    QVariant Value(int row, const QString &field) const;
};

// Print parameters: keys in lower case, kept in the order of entry.
class ReportParams
{
public:
    // Adds under the lower-cased key; false (nothing changed) when the key is present.
    bool Add(const QString &key, const QVariant &value);
    // Adds or replaces under the lower-cased key.
    void Set(const QString &key, const QVariant &value);
    bool Contains(const QString &key) const;
    QVariant Value(const QString &key) const;
    QStringList Keys() const { return m_keys; }
    bool IsEmpty() const { return m_keys.isEmpty(); }

private:
    QStringList m_keys;
    QHash<QString, QVariant> m_values;
};

struct ReportFont
{
    QString family;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont &o) const = default;
};

struct ReportCell
{
    QString text;
    QString userString;
    double userNumber = 0;
    ReportFont font;
    bool hasFont = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int borders = 0;       // Qt::Edge bits: lines drawn around the cell
    int lineStyle = 0;     // how they are drawn: LineStyle
    int slash = 0;         // a diagonal: 0 none, 1 top-left to bottom-right, 2 bottom-left to top-right
    int decimals = -1;     // computed numbers: digits after the point, -1 as they come
    bool wrap = false;
    QString picture;       // file of a picture drawn into the cell (relative to the template)
    int backColor = -1;    // Windows BGR numbers; -1: none (white paper, black text)
    int foreColor = -1;
    // The text is a value from the data (a field, a parameter, a grid cell): it is printed as
    // it reads, never taken for a formula, a page function or a field name.
    bool literal = false;
    // The value is one the data holds as text (a code, a name, a caption): a workbook keeps it
    // a text even where it reads as a number ("2000" beside "0123" in one code column).
    bool textValue = false;
};

// The styles of a cell's lines: the designer's list in its order (its position is the style
// number), then the double line that templates of format version 1 may hold.
enum ReportLineStyle {
    LineThin = 0,
    LineMedium,
    LineThick,
    LineDot,
    LineDash,
    LineDashDot,
    LineDashDotDot,
    LineDouble,
    LineStyleCount
};

// A picture floating over the sheet: its top-left corner at an offset (pixels at 96 DPI)
// within the anchor cell, drawn at its own size wherever the anchor row is printed.
struct ReportPicture
{
    QString file;  // relative to the template, as a cell's picture
    int row = 1, col = 1;
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const ReportPicture &o) const = default;
};

struct ReportMerge
{
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool operator==(const ReportMerge &o) const = default;
    bool Contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
};

struct ReportPage
{
    QString paper = QStringLiteral("A4");
    bool landscape = false;
    // Margins in millimetres: left, top, right, bottom.
    double left = 15, top = 15, right = 15, bottom = 15;
    // Custom paper in millimetres (paper "Custom"): receipts and tickets.
    double width = 0, height = 0;
    // Rows 1 to headerRows are printed again at the top of every further page.
    int headerRows = 0;
    // Columns 1 to titleCols (what names a row: its code and name) are printed again at the
    // left of every further band of columns of a sheet wider than its paper.
    int titleCols = 0;
    // Rows of a page below its header rows (0: as many as fit); the last footerRows rows of
    // the sheet, and the preFooterRows rows above them, close every page.
    int detailRows = 0;
    int footerRows = 0;
    int preFooterRows = 0;
};

class ReportSheet
{
public:
    static constexpr const char *FormatMarker = "spadesk-report";
    // Version 2 numbers the line styles as the designer lists them; a version-1 template's
    // styles (thin, thick, dash, dot, double) are read into those numbers.
    static constexpr int FormatVersion = 2;

    ReportSheet() = default;

    // The largest template that is opened: the design page holds a table cell for every cell
    // of it, so that a declared size beyond these would take minutes and gigabytes, or end
    // the program, before anything shows. Real templates have some hundred cells.
    static constexpr int MaxRows = 65536;
    static constexpr int MaxCols = 256;
    static constexpr qint64 MaxCells = 200000;
    static constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
    // Empty when a sheet of rows × cols may be opened; otherwise why not, in words.
    static QString SizeRefusal(double rows, double cols);

    // Opening and saving a template. Load replaces the whole sheet only on success.
    bool Load(const QString &path, QString *error = nullptr);
    bool LoadFromBytes(const QByteArray &bytes, QString *error = nullptr);
    // Writes a temporary file beside the target and renames it into place.
    bool Save(const QString &path, QString *error = nullptr) const;
    QByteArray ToBytes() const;
    QString FilePath() const { return m_path; }

    // Size and cells (1-based, as the templates count them).
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void SetRows(int rows);
    void SetCols(int cols);
    const ReportCell &Cell(int row, int col) const;
    ReportCell &CellRef(int row, int col);  // grows the sheet when needed
    QString Text(int row, int col) const { return Cell(row, col).text; }
    void SetText(int row, int col, const QString &text) { CellRef(row, col).text = text; }
    QString UserString(int row, int col) const { return Cell(row, col).userString; }
    double UserNumber(int row, int col) const { return Cell(row, col).userNumber; }

    // Widths and heights in pixels at 96 DPI.
    int ColWidth(int col) const;
    void SetColWidth(int col, int pixels);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int pixels);
    static constexpr int DefaultColWidth = 72;
    static constexpr int DefaultRowHeight = 22;

    // Inserting and deleting whole rows or columns while designing: cells, sizes and joins
    // move with them; a join that loses a line is undone.
    void InsertRowsBefore(int row, int count = 1) { ShiftLines(true, row, count); }
    void DeleteRows(int row1, int row2) { ShiftLines(true, row1, -(row2 - row1 + 1)); }
    void InsertColsBefore(int col, int count = 1) { ShiftLines(false, col, count); }
    void DeleteCols(int col1, int col2) { ShiftLines(false, col1, -(col2 - col1 + 1)); }
    // One cell inserted at (row, col): the cells of that row from col on move one column to
    // the right (the sheet grows by a column when its last one is taken). Deleting the cells
    // of a range moves the cells right of it in the same rows left into their place. Joins
    // over the rows touched are undone.
    void InsertCell(int row, int col);
    void DeleteCells(int row1, int col1, int row2, int col2);

    // Empties the sheet (cells, joins, sizes, pictures, bound data, page rows) and keeps its
    // paper, margins, default font and file: what a picture print starts from.
    void ClearContent()
    {
        *this = ReportSheet(m_path, m_page, m_font);
    }

    QVector<ReportPicture> Pictures() const { return m_pictures; }
    void AddPicture(const ReportPicture &p) { m_pictures.append(p); }

    // Charts over the cells (ReportSheetChart.h), moved with rows and columns like joins.
    QVector<ReportChart> Charts() const { return m_charts; }
    void SetCharts(const QVector<ReportChart> &charts) { m_charts = charts; }
    // Where a self-reading template reads its rows (ReportSheetSource.h); empty: nowhere.
    ReportSource Source() const { return m_source; }
    void SetSource(const ReportSource &source) { m_source = source; }

    QVector<ReportMerge> Merges() const { return m_merges; }
    void Join(int row1, int row2, int col1, int col2);
    // Removes the joins that overlap the range.
    void Split(int row1, int row2, int col1, int col2);
    // The merge whose top-left cell this is, or nullptr; covered (not top-left) cells answer
    // through IsCovered.
    const ReportMerge *MergeAt(int row, int col) const;
    bool IsCovered(int row, int col) const;

    ReportPage &Page() { return m_page; }
    const ReportPage &Page() const { return m_page; }
    ReportFont DefaultFont() const { return m_font; }
    void SetDefaultFont(const ReportFont &f) { m_font = f; }
    ReportFont FontOf(int row, int col) const;

    // The binding rule of cell (1, 1).
    enum Binding { BindingRecordsets, BindingNone, BindingGrid };
    Binding BindingKind() const;
    bool IsMainDetail() const { return UserNumber(1, 1) == 1; }
    int MinDetailRows() const { return int(UserNumber(1, 2)); }

    // Fill steps. Each works on this sheet; the template on disk is never touched.
    // Binds the recordsets: with the main/detail flag and a main row, the detail rows are
    // padded (on the copy) with blank rows up to the next multiple of the minimum rows per
    // page; otherwise the one recordset is the detail.
    void BindRecordsets(const ReportTable *main, const ReportTable *detail);
    // Writes the parameter values into the cells whose user string names them.
    void ApplyParams(const ReportParams &params);
    // Builds the whole sheet from a grid: title, period line, headers, data, lines.
    bool BuildFromGrid(const FlexGrid *grid, const QString &title, const ReportParams &params);
    // Fields and formulas of the bound rows; false with *error at the first bad formula
    // (the cell then shows "#ERR").
    bool Compute(QString *error = nullptr);

    // The whole sequence of one print job on a freshly loaded template. A parameter named
    // "main." and a field's name is what the main record's field prints as, in place of its
    // stored value (a record print passes the names its form's lists show for stored codes),
    // wherever the template reads the main record: {main.Field}, and {Field} read from it.
    bool Fill(const ReportTable *main, const ReportTable *detail, const ReportParams &params,
              const FlexGrid *grid = nullptr, const QString &title = QString(),
              QString *error = nullptr);

    // Padding rule on its own: the blank rows to add for a detail of n rows.
    static int PaddingRows(int rowCount, int minPerPage);

    // A page-number formula: "=" and terms joined by "&", each a text in double quotes
    // (a doubled quote stands for one), Page() or MaxPage() (letter case ignored). Filling
    // leaves it; the print shows its text for each page. None when text is no such formula.
    static std::optional<QString> PageText(const QString &text, int page, int pages);
    // The page number the designer offers and a sheet built from a grid closes its pages with.
    static constexpr const char16_t *PageNumberFormula = u"=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\"";

    // A page subtotal: =FieldPageCount("@Field",0) (a full-width comma is taken too). Filling
    // leaves it and keeps each sheet row's value of the detail field; the print shows the
    // sum over a page's rows firstRow..lastRow. None when text is no such formula.
    std::optional<QString> PageSubtotalText(const QString &text, int firstRow, int lastRow, int decimals = -1) const;

    // Column letters of a 1-based column: A … Z, AA, AB …
    static QString ColumnLetters(int col);
    // The column of letters ("A" 1, "AA" 27); 0 for anything else.
    static int ColumnNumber(const QString &letters);

private:
    ReportSheet(const QString &path, const ReportPage &page, const ReportFont &font) : m_path(path), m_page(page), m_font(font)
    {
        m_page.headerRows = m_page.titleCols = m_page.detailRows = m_page.footerRows = m_page.preFooterRows = 0;
    }

    QString m_path;
    int m_rows = 1;
    int m_cols = 1;
    QHash<quint64, ReportCell> m_cells;
    QHash<int, int> m_colWidths;
    QHash<int, int> m_rowHeights;
    QVector<ReportMerge> m_merges;
    QVector<ReportPicture> m_pictures;
    QVector<ReportChart> m_charts;
    ReportSource m_source;
    ReportPage m_page;
    ReportFont m_font{QStringLiteral("Noto Sans CJK SC"), 10};

    // Bound data, a copy made at binding.
    ReportTable m_main;
    ReportTable m_detail;
    bool m_hasMain = false;
    QHash<QString, QVariant> m_shownMain;  // lower-cased field: what it prints as
    // Page subtotals' fields (lower case): each sheet row's value, index by row.
    QHash<QString, QVector<double>> m_pageValues;
    bool m_bound = false;

    static quint64 Key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    void InsertRows(int before, int count);
    void ShiftLines(bool rows, int at, int delta);
    QString Substitute(const QString &text, int detailRow, bool numeric, QString *error) const;
    QVariant FieldValue(const QString &ref, int detailRow, bool *found) const;
};

/*
 * Turns a source file into lists of cell texts, lays them into a grid and settles which columns
 * and rows an import takes. The readers refuse oversized input before they build rows. The fill
 * functions then set the layout on which the later steps rely: captions in row 0, the matching row
 * at index FixedRows(), data below it. Column keys carry the matching onward; PrepareImport takes
 * them from the matching row, KeyImportColumns from the captions, and each overwrites what was
 * there, so the last one called decides.
 */
#include "mdlImpData.h"

#include "FlexGrid.h"
#include "ImportSource.h"
#include "mdlComboDict.h"
#include "VbRuntime.h"
#include "clsExcel.h"

#include <QFile>
#include <QFileInfo>

namespace
{
constexpr int kColTwips = 1800;

// The first separator found in the order tab, comma, semicolon splits the whole line, and each
// line is judged by itself: "a,b;c" gives "a" and "b;c". Quotes have no meaning here.
QStringList splitLine(const QString &line)
{
    for (QChar sep : {QLatin1Char('\t'), QLatin1Char(','), QLatin1Char(';')})
        if (line.contains(sep))
            return line.split(sep);
    return {line};
}

// The result is always false, so a caller can report the reason and leave in one statement; error
// may be null.
bool failWith(const QString &path, const QString &why, QString *error)
{
    if (error)
        *error = path + QStringLiteral("：") + why;
    return false;
}

bool readText(const QString &path, QList<QStringList> &rows, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failWith(path, f.errorString(), error);
    // Asked before readAll, so a file refused for its size is never loaded into memory.
    QString why = ImportSizeRefusal(f.size(), 0);
    if (!why.isEmpty())
        return failWith(path, why, error);
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    QString text;
    {
        // The cells are counted on the bytes, before any row takes memory; a CSV file's
        // rows are then made from its bytes, a cell at a time.
        const QByteArray bytes = f.readAll();
        f.close();
        if (why = ImportTextShapeRefusal(bytes, csv); !why.isEmpty())
            return failWith(path, why, error);
        if (csv) {
            rows = ParseCsvBytes(bytes, &why);
            return why.isEmpty() || failWith(path, why, error);
        }
        text = DecodeImportText(bytes, &why);
    }
    if (!why.isEmpty())
        return failWith(path, why, error);
    qint64 lineNo = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Counts skipped blank lines too, so the place in an error message is the line's position
        // in the file.
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Trimming removes tabs as well, so a line of tabs alone is skipped, while ",," stays as a
        // row of three empty cells.
        if (line.trimmed().isEmpty())
            continue;
        QStringList cells = splitLine(line.toString());
        for (int c = 0; c < cells.size(); ++c) {
            cells[c].remove(QLatin1Char('\r'));
            if (why = UnstorableText(cells.at(c)); !why.isEmpty()) {
                // Rows gathered before the bad cell are dropped, so a failed read hands back no
                // partial data.
                rows.clear();
                return failWith(path, TextPlace(lineNo, c + 1) + QStringLiteral("：") + why, error);
            }
        }
        rows << cells;
    }
    return true;
}

// A row without cells counts as blank too.
bool blank(const QStringList &row)
{
    for (const QString &c : row)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}
}  // namespace

bool IsWorkbookSource(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx");
}

bool ReadImportBook(const QString &path, ImportBook &book, QString *error)
{
    // Emptied first and filled only after every check has passed, so a failure leaves the caller
    // an empty book, not the previous one.
    book = ImportBook();
    QVector<clsExcel::Sheet> sheets;
    QString why;
    if (!QFileInfo(path).isFile())
        return failWith(path, QStringLiteral("文件不存在"), error);
    if (why = ImportSizeRefusal(QFileInfo(path).size(), 0); !why.isEmpty())
        return failWith(path, why, error);
    const bool read = QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0
                          ? ReadXlsBook(path, &sheets, &why)
                          : ReadXlsxBook(path, &sheets, &why);
    if (!read) {
        if (error)
            *error = why;
        return false;
    }
    // The sheets' used areas together, before any is laid out: a stray cell far out would
    // make a sheet of millions of empty cells.
    qint64 cells = 0;
    // Multiplied in 64 bits: a full .xlsx sheet of 1048576 rows by 16384 columns is 17179869184
    // cells, more than a 32-bit int holds.
    for (const clsExcel::Sheet &s : std::as_const(sheets))
        cells += qint64(s.maxRow) * s.maxCol;
    if (why = ImportSizeRefusal(0, cells); !why.isEmpty())
        return failWith(path, why, error);
    // Each sheet's cells are let go once its rows are made, so the two are not all held at once.
    for (clsExcel::Sheet &s : sheets) {
        QList<QStringList> rows;
        rows.reserve(s.maxRow);
        for (int r = 1; r <= s.maxRow; ++r) {
            // Cells as written, blanks included: a code " 01" is not "01".
            QStringList row;
            int last = 0;
            for (int c = 1; c <= s.maxCol; ++c) {
                const auto it = s.values.constFind(clsExcel::Key(r, c));
                row << (it == s.values.constEnd() ? QString() : Vb::CStr(*it));
                if (!row.constLast().trimmed().isEmpty())
                    last = c;
            }
            // Cuts the blank cells after the last filled one but keeps gaps before it: "A", "",
            // "C", " " gives three cells. A blank row becomes an empty list and is still appended,
            // which keeps list index r - 1 equal to sheet row r.
            rows << row.mid(0, last);
        }
        s.values = {};
        book.names << s.name;
        book.sheets << rows;
    }
    return true;
}

bool ReadImportFile(const QString &path, QList<QStringList> &rows, QString *error)
{
    rows.clear();
    if (!IsWorkbookSource(path))
        return readText(path, rows, error);
    ImportBook book;
    if (!ReadImportBook(path, book, error))
        return false;
    // value(0) gives an empty list for a book without sheets, so that case succeeds with no rows.
    for (const QStringList &row : book.sheets.value(0))
        if (!blank(row))
            rows << row;
    return true;
}

void FillImportGrid(FlexGrid &grid, const QList<QStringList> &rows, const QStringList &targets, const QStringList &header,
                    const QList<int> &numbers)
{
    // Column 0 numbers the rows (an import writes its marks there); the source columns follow.
    int cols = qMax(1, int(header.size()));
    for (const QStringList &r : rows)
        cols = qMax(cols, int(r.size()));
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetCols(cols + 1);
    grid.SetRows(2 + int(rows.size()));
    grid.SetColKey(0, QString());
    for (int c = 1; c <= cols; ++c) {
        grid.SetColKey(c, QString());
        grid.SetColWidth(c, kColTwips);
        grid.SetTextMatrix(0, c, c <= header.size() && !header[c - 1].isEmpty() ? header[c - 1] : QStringLiteral("第%1列").arg(c));
        grid.SetTextMatrix(1, c, QString());
        grid.SetColComboList(c, QLatin1Char('|') + targets.join(QLatin1Char('|')));
    }
    for (int i = 0; i < rows.size(); ++i) {
        grid.SetTextMatrix(2 + i, 0, QString::number(i < numbers.size() ? numbers.at(i) : i + 1));
        for (int c = 0; c < rows[i].size(); ++c)
            grid.SetTextMatrix(2 + i, c + 1, rows[i][c]);
    }
}

void FillImportGridFrom(FlexGrid &grid, const QList<QStringList> &source, int headRow, const QStringList &targets)
{
    QList<QStringList> rows;
    QList<int> numbers;
    // headRow counts from 1 and the list from 0, so headRow is also the index of the first row
    // below the header. With headRow 2, the header is source.at(1), reading starts at
    // source.at(2), and that row is numbered 3. A headRow past the end gives no header and no
    // rows.
    for (int i = qMax(0, headRow); i < source.size(); ++i)
        if (!blank(source.at(i))) {
            rows << source.at(i);
            numbers << i + 1;
        }
    QStringList header = headRow >= 1 ? source.value(headRow - 1) : QStringList();
    for (QString &h : header)
        h = h.trimmed();
    FillImportGrid(grid, rows, targets, header, numbers);
}

// The column keys are rewritten before the check for a match, so a refusal for lack of one leaves
// these columns with empty keys.
QString PrepareImport(FlexGrid &grid)
{
    const int match = grid.FixedRows();
    if (grid.Rows() <= match + 1)
        return QStringLiteral("无数据内容可导入！      ");
    bool matched = false;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const QString target = grid.TextMatrix(match, c).trimmed();
        grid.SetColKey(c, target);
        matched = matched || !target.isEmpty();
    }
    if (!matched)
        return QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");
    // Only rows below the matching row count as a choice. If just the matching row is selected, it
    // is deselected and all data rows are selected instead.
    bool chosen = false;
    for (int r = match + 1; r < grid.Rows(); ++r)
        chosen = chosen || grid.IsSelected(r);
    grid.SetIsSelected(match, false);
    if (!chosen)
        for (int r = match + 1; r < grid.Rows(); ++r)
            grid.SetIsSelected(r, true);
    return QString();
}

QList<int> ChooseImportRows(const FlexGrid &grid, bool selectedOnly)
{
    const int match = grid.FixedRows();
    QList<int> rows;
    if (selectedOnly) {
        for (int i = 0; i < grid.SelectedRows(); ++i) {
            const int r = grid.SelectedRow(i);
            // Leaves out the caption and matching rows, and takes a row reported twice only once.
            if (r > match && !rows.contains(r))
                rows << r;
        }
    } else {
        for (int r = match + 1; r < grid.Rows(); ++r)
            rows << r;
    }
    return rows;
}

QString CheckImportRows(const FlexGrid &grid, bool selectedOnly, const QList<int> &rows)
{
    if (grid.Cols() <= 1 || (!selectedOnly && rows.isEmpty()))
        return QStringLiteral("无数据内容可导入！      ");
    // Reached with empty rows only when selectedOnly is set, as the check above has already
    // answered the other case.
    if (rows.isEmpty())
        return QStringLiteral("请选定数据内容，再导入！      ");
    return QString();
}

QString ImportFieldKey(const CalcParmDict &fields, const QString &header)
{
    const QString named = header.trimmed();
    if (named.isEmpty())
        return QString();
    // Captions go first: if one field's caption equals another field's key, the header means the
    // field with that caption.
    const QString byCaption = GetKeyByName(fields, named);
    if (!byCaption.isEmpty())
        return byCaption;
    for (const auto &entry : fields.Values())
        if (entry && entry->Key.compare(named, Qt::CaseInsensitive) == 0)
            return entry->Key;
    return QString();
}

void MatchImportHeaders(FlexGrid &grid, const CalcParmDict &fields)
{
    const int match = grid.FixedRows();
    // Without a fixed row the matching row would be row 0, the same row the captions are read from
    // and written to.
    if (match < 1 || grid.Rows() <= match)
        return;
    for (int c = 1; c < grid.Cols(); ++c) {
        // A match already picked is kept, which also makes a second call leave matched columns
        // alone.
        if (!grid.TextMatrix(match, c).trimmed().isEmpty())
            continue;
        const QString key = ImportFieldKey(fields, grid.TextMatrix(0, c));
        if (key.isEmpty())
            continue;
        const auto field = fields.Item(key);
        const QString caption = field ? field->name : key;
        grid.SetTextMatrix(0, c, caption);
        grid.SetTextMatrix(match, c, caption);
        grid.SetColKey(c, key);
    }
}

// Reads row 0, not the matching row. A column whose caption names no field loses any key it had,
// also when the result is a refusal.
QString KeyImportColumns(FlexGrid &grid, const CalcParmDict &fields)
{
    bool matched = false;
    for (int c = 1; c < grid.Cols(); ++c) {
        const QString key = ImportFieldKey(fields, grid.TextMatrix(0, c));
        grid.SetColKey(c, key);
        matched = matched || !key.isEmpty();
    }
    return matched ? QString() : QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");
}

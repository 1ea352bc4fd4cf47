/*
 * Keeps a workbook in memory as a list of sheets and offers cell, name, format, shape, size and
 * margin operations on it by sheet number, counted from 1. A book must first be opened or created;
 * SheetAt then resolves the number for the other methods, and without an open book or a matching
 * sheet they do nothing or return an empty result. Columns may be given as numbers, letters or
 * keys, and the letter and key forms end in the numeric ones. Changes set m_dirty, and CloseExcel
 * uses it to decide whether the book has to be saved.
 */
#include "clsExcel.h"

#include "ReportSheet.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace
{
// Asking for the primary screen needs a QGuiApplication. In a console process, or before an
// application object exists, the cast gives null and 96 dots per inch are assumed.
double ScreenDpi()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
}  // namespace

QString clsExcel::ColumnLetter(int col) { return ReportSheet::ColumnLetters(col); }

// Reads letters as base 26 with digits 1 to 26, so "AB" is 1 * 26 + 2 = 28. Empty text or any
// other character, as in "A1", gives 0, which callers take as no column.
int clsExcel::ColumnNumber(const QString &letters)
{
    int n = 0;
    for (QChar ch : letters.trimmed().toUpper()) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            return 0;
        n = n * 26 + (ch.unicode() - u'A' + 1);
    }
    return n;
}

double clsExcel::TwipsToPixels(double twips) { return Twips::ToPixels(twips, ScreenDpi()); }
double clsExcel::PixelsToTwips(double pixels) { return Twips::FromPixels(pixels, ScreenDpi()); }

bool clsExcel::OpenExcelBook(const QString &sFileName, bool IsVisible)
{
    m_visible = IsVisible;
    // The state is cleared before the file is looked at, so a failed open leaves a closed book. A
    // book that was open before is dropped without being saved.
    m_open = m_dirty = m_readOnly = false;
    m_sheets.clear();
    m_error.clear();
    const QString suffix = QFileInfo(sFileName).suffix().toLower();
    const bool exists = !sFileName.isEmpty() && QFileInfo(sFileName).isFile();
    if (exists && suffix == QLatin1String("xls")) {
        if (!ReadXlsBook(sFileName, &m_sheets, &m_error))
            return false;
        // Old .xls files can be read and changed in memory but not written back; CloseExcel
        // refuses to save them.
        m_readOnly = true;
    } else if (exists && suffix == QLatin1String("xlsx")) {
        if (!ReadXlsxBook(sFileName, &m_sheets, &m_error))
            return false;
    } else if (!sFileName.isEmpty() && suffix == QLatin1String("xlsx")) {
        // A missing .xlsx is not an error: a blank book is started under that name. m_dirty stays
        // false, but CloseExcel still writes it because the file does not exist yet.
        StartNewBook();
    } else {
        m_error = (suffix == QLatin1String("xls") ? QStringLiteral("工作簿不存在：") : QStringLiteral("只能打开 .xls 或 .xlsx 工作簿："))
                  + sFileName;
        return false;
    }
    m_path = sFileName;
    m_open = true;
    return true;
}

// Starts a blank book without looking at the disk, so a file already at that path is not read. The
// book counts as changed from the start, and CloseExcel with saving writes it even if no cell was
// touched.
bool clsExcel::NewExcelBook(const QString &sFileName)
{
    m_open = m_dirty = m_readOnly = false;
    m_error.clear();
    if (sFileName.isEmpty() || QFileInfo(sFileName).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
        m_error = QStringLiteral("只能写入 .xlsx 工作簿：") + sFileName;
        m_sheets.clear();
        return false;
    }
    StartNewBook();
    m_path = sFileName;
    m_open = m_dirty = true;
    return true;
}

// Replaces whatever sheets there were by a single empty one. The callers set the path and the open
// flag themselves.
void clsExcel::StartNewBook()
{
    Sheet first;
    first.name = QStringLiteral("Sheet1");
    m_sheets = {first};
}

// Hands the file to the desktop's program for its type and leaves the book held here alone. The
// path is made absolute because a local file URL needs a full path; true means only that the
// request was passed on.
bool clsExcel::OpenExcel(const QString &FileName)
{
    return QFileInfo(FileName).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
}

bool clsExcel::CloseExcel(bool bSaveBooks)
{
    bool ok = true;
    // An unchanged book is not written again unless its file is missing, which covers a blank book
    // started by OpenExcelBook.
    if (m_open && bSaveBooks && (m_dirty || !QFileInfo::exists(m_path))) {
        // An .xls book opened only for reading gets here neither dirty nor missing, so closing it
        // with saving still succeeds. The error arises once it was changed or its file has gone.
        if (m_readOnly) {
            m_error = QStringLiteral("只能写入 .xlsx 工作簿：") + m_path;
            ok = false;
        } else {
            ok = Save(&m_error);
        }
    }
    // m_error is left alone, so the reason for a false result can still be read after closing.
    m_open = m_dirty = m_readOnly = false;
    m_sheets.clear();
    return ok;
}

int clsExcel::SheetCount() const { return m_open ? int(m_sheets.size()) : 0; }

QString clsExcel::SheetName(int sNum) const
{
    const Sheet *s = SheetAt(sNum);
    return s ? s->name : QString();
}

void clsExcel::AddSheet(const QString &SName)
{
    if (!m_open)
        return;
    Sheet s;
    s.name = SName;
    // The new sheet becomes number 1 and every existing sheet moves up by one, so sheet numbers a
    // caller kept from before must be adjusted. The name is not compared with those in use.
    m_sheets.prepend(s);
    m_dirty = true;
}

bool clsExcel::DeleteSheet(int sNum)
{
    // A workbook keeps at least one sheet.
    if (!SheetAt(sNum) || m_sheets.size() < 2)
        return false;
    // Sheet numbers start at 1 and list positions at 0. The sheets behind the removed one move
    // down by one number.
    m_sheets.removeAt(sNum - 1);
    m_dirty = true;
    return false;
}

// Appends copies of another workbook's sheets behind those of this one. The source is read into a
// second clsExcel, so this book stays as it was if reading fails.
bool clsExcel::CopySheet(const QString &sFileName, bool bReName)
{
    if (!m_open)
        return false;
    clsExcel source;
    // OpenExcelBook accepts a missing .xlsx as a new blank book, so the file test is needed to
    // keep an empty sheet from being copied. In that case the source has no error text and the
    // message is made here.
    if (!source.OpenExcelBook(sFileName) || !QFileInfo(sFileName).isFile()) {
        m_error = source.LastError().isEmpty() ? QStringLiteral("工作簿不存在：") + sFileName : source.LastError();
        return false;
    }
    const QString base = QFileInfo(sFileName).completeBaseName();
    for (int i = 0; i < source.m_sheets.size(); ++i) {
        Sheet s = source.m_sheets.at(i);
        // With renaming, the sheets of "Order.xlsx" become "Order", "Order2", "Order3" and so on.
        // Names already present in this book are not checked.
        if (bReName)
            s.name = i == 0 ? base : base + QString::number(i + 1);
        m_sheets.append(s);
    }
    m_dirty = true;
    return true;
}

// Turns a sheet number into a pointer, or nullptr for a closed book or a number outside 1 to the
// sheet count. The pointer goes into the list, so do not keep it across a call that adds or
// removes sheets.
clsExcel::Sheet *clsExcel::SheetAt(int n)
{
    return m_open && n >= 1 && n <= m_sheets.size() ? &m_sheets[n - 1] : nullptr;
}

const clsExcel::Sheet *clsExcel::SheetAt(int n) const
{
    return m_open && n >= 1 && n <= m_sheets.size() ? &m_sheets.at(n - 1) : nullptr;
}

// ---------------------------------------------------------------- page breaks

void clsExcel::SetPageBreakByRow(int SheetNumber, int Row)
{
    Sheet *s = SheetAt(SheetNumber);
    // Row 1 and below are refused, and a row already in the list is not added twice; neither case
    // marks the book as changed.
    if (!s || Row < 2 || s->breakRows.contains(Row))
        return;
    s->breakRows.append(Row);
    // The list is kept ascending whatever the order of calls: breaks set at 40 and then 20 are
    // held as 20, 40.
    std::sort(s->breakRows.begin(), s->breakRows.end());
    m_dirty = true;
}

void clsExcel::SetPageBreakByCol(int SheetNumber, int Col)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || Col < 2 || s->breakCols.contains(Col))
        return;
    s->breakCols.append(Col);
    std::sort(s->breakCols.begin(), s->breakCols.end());
    m_dirty = true;
}

QList<int> clsExcel::PageBreakRows(int SheetNumber) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s ? s->breakRows : QList<int>();
}

// ---------------------------------------------------------------- reading cells

QVariant clsExcel::GetCell(int SheetNumber, int Row, const QString &ColKey) const
{
    return GetCellByColumn(SheetNumber, Row, ColumnNumber(ColKey));
}

QVariant clsExcel::GetCellByColumn(int SheetNumber, int Row, int Col) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s ? s->values.value(Key(Row, Col)) : QVariant();
}

// A single cell comes back as its bare value, a larger range as a list of rows that are themselves
// lists: B2 to C3 gives ((B2, C2), (B3, C3)). Corners may come in either order. Mind the
// parameters: the end column stands before the end row.
QVariant clsExcel::GetCellValue(int SheetNumber, int RowStart, int ColumnStart, int ColumnEnd, int RowEnd) const
{
    const Sheet *s = SheetAt(SheetNumber);
    if (!s || RowStart < 1 || ColumnStart < 1 || RowEnd < 1 || ColumnEnd < 1)
        return {};
    if (RowStart == RowEnd && ColumnStart == ColumnEnd)
        return GetCellByColumn(SheetNumber, RowStart, ColumnStart);
    QVariantList rows;
    for (int r = qMin(RowStart, RowEnd); r <= qMax(RowStart, RowEnd); ++r) {
        QVariantList row;
        for (int c = qMin(ColumnStart, ColumnEnd); c <= qMax(ColumnStart, ColumnEnd); ++c)
            row.append(s->values.value(Key(r, c)));
        // Wrapping the row in a QVariant adds it as one element; appending the bare list would add
        // its cells one by one and lose the row structure.
        rows.append(QVariant(row));
    }
    return rows;
}

// Finds the column for a key, first among the sheet's names and then as an address, so a name
// spelled like a column letter wins over that letter. The result is 0 when neither fits.
int clsExcel::GetColumnByKey(int SheetNumber, const QString &Key_) const
{
    const Sheet *s = SheetAt(SheetNumber);
    if (!s)
        return 0;
    const auto it = s->names.constFind(Key_.trimmed().toLower());
    if (it != s->names.constEnd())
        return it->col1;
    // A key may also be an address: "C", "C:C" or "C5".
    const QString head = Key_.trimmed().section(QLatin1Char(':'), 0, 0);
    // Digits and dollar signs are skipped: "$C$5:D9" is cut to "$C$5", leaves "C" and gives 3.
    // Another sign, such as a blank or a dash, means the key is no address.
    QString letters;
    for (QChar ch : head)
        if (ch.isLetter())
            letters += ch;
        else if (ch != QLatin1Char('$') && !ch.isDigit())
            return 0;
    // Columns of a sheet run to XFD (16384); longer runs of letters name nothing.
    const int col = letters.size() <= 3 ? ColumnNumber(letters) : 0;
    // Three letters can still go past the last column: "XFE" is 16385 and gives 0. A key of digits
    // alone leaves no letters and gives 0 as well.
    return col <= 16384 ? col : 0;
}

QVariant clsExcel::GetCellByKey(int SheetNumber, const QString &Key_, int Row) const
{
    const int col = GetColumnByKey(SheetNumber, Key_);
    return col > 0 ? GetCellByColumn(SheetNumber, Row, col) : QVariant();
}

// Looks up a named cell or range whatever the letter case. Names are stored with "NAME" in front,
// so "Total" is searched as "nametotal", while a name that already begins with those four letters
// is taken as it is.
QVariant clsExcel::GetCellByName(int SheetNumber, const QString &name) const
{
    const Sheet *s = SheetAt(SheetNumber);
    if (!s)
        return {};
    const QString full = name.left(4).compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0 ? name : QStringLiteral("NAME") + name;
    const auto it = s->names.constFind(full.toLower());
    // Names set by WriteToHead have row 0: they stand for a column and have no cell to read.
    if (it == s->names.constEnd() || it->row1 < 1)
        return {};
    return GetCellValue(SheetNumber, it->row1, it->col1, it->col2, it->row2);
}

QVariant clsExcel::GetHead(int SheetNumber, const QString &Column) const
{
    const Sheet *s = SheetAt(SheetNumber);
    const int c = ColumnNumber(Column);
    if (!s || c < 1 || s->maxRow < 1)
        return {};
    // Reading down to row 2 at least keeps this a range, so a sheet with one used row also gives a
    // list of rows and not the bare value GetCellValue returns for one cell.
    return GetCellValue(SheetNumber, 1, c, c, qMax(2, s->maxRow));
}

QVariant clsExcel::GetHeadByColumn(int SheetNumber, int ColumnNumber_) const
{
    return GetHead(SheetNumber, ColumnLetter(ColumnNumber_));
}

// Goes through the names for one that covers exactly this cell; a range that merely contains it
// does not count. If several names fit, the first one met is returned.
QString clsExcel::GetCellName(int SheetNumber, const QString &Column, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    const int c = ColumnNumber(Column);
    if (!s || c < 1)
        return {};
    for (auto it = s->names.constBegin(); it != s->names.constEnd(); ++it) {
        if (it->row1 == Row && it->row2 == Row && it->col1 == c && it->col2 == c) {
            // The keys are in lower case, so the spelling as written is fetched from nameSpelling,
            // with the key itself as a fallback. The "NAME" that WriteCellName put in front is
            // then taken off.
            const QString n = s->nameSpelling.value(it.key(), it.key());
            return n.left(4).compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0 ? n.mid(4) : n;
        }
    }
    return {};
}

QString clsExcel::GetCellNameByColumn(int SheetNumber, int ColumnNumber_, int Row) const
{
    return GetCellName(SheetNumber, ColumnLetter(ColumnNumber_), Row);
}

bool clsExcel::IsRowHidden(int SheetNumber, int lRow) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s && s->hiddenRows.contains(lRow);
}

// ---------------------------------------------------------------- writing cells

void clsExcel::WriteToCellByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber_, int Row,
                                   int Alignment, bool IsWordWrap)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || Row < 1 || ColumnNumber_ < 1)
        return;
    // Value and alignment are stored together, so writing a cell this way replaces an alignment
    // given to it earlier. SetCell and SetCellText store the value alone and leave the alignment
    // as it is.
    s->Put(Row, ColumnNumber_, pValue);
    s->align.insert(Key(Row, ColumnNumber_), (Alignment == 1 ? 4 : Alignment == 4 ? 2 : 3) + (IsWordWrap ? 16 : 0));
    m_dirty = true;
}

void clsExcel::WriteToCell(const QVariant &pValue, int SheetNumber, const QString &Column, int Row, int Alignment,
                           bool IsWordWrap)
{
    WriteToCellByColumn(pValue, SheetNumber, ColumnNumber(Column), Row, Alignment, IsWordWrap);
}

void clsExcel::WriteToCellByKey(const QVariant &pValue, int SheetNumber, const QString &Key_, int Row, int Alignment,
                                bool IsWordWrap)
{
    // An unknown key writes nothing and reports nothing; the column must already have a name or
    // the key must be an address.
    const int col = GetColumnByKey(SheetNumber, Key_);
    if (col > 0)
        WriteToCellByColumn(pValue, SheetNumber, col, Row, Alignment, IsWordWrap);
}

void clsExcel::WriteCellName(const QVariant &pValue, int SheetNumber, const QString &Column, int Row)
{
    Sheet *s = SheetAt(SheetNumber);
    const int c = ColumnNumber(Column);
    if (!s || c < 1 || Row < 1)
        return;
    const QString name = QStringLiteral("NAME") + pValue.toString();
    // Writing a name that exists already, in any letter case, moves it to the new cell. Both
    // tables must use the same lower-case key, or GetCellName would lose the spelling.
    s->names.insert(name.toLower(), Range{Row, c, Row, c});
    s->nameSpelling.insert(name.toLower(), name);
    m_dirty = true;
}

void clsExcel::WriteCellNameByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber_, int Row)
{
    WriteCellName(pValue, SheetNumber, ColumnLetter(ColumnNumber_), Row);
}

void clsExcel::WriteCellNameByKey(const QVariant &pValue, int SheetNumber, const QString &Key_, int Row)
{
    const int col = GetColumnByKey(SheetNumber, Key_);
    if (col > 0)
        WriteCellName(pValue, SheetNumber, ColumnLetter(col), Row);
}

void clsExcel::WriteToHead(const QVariant &pValue, int SheetNumber, const QString &Column)
{
    Sheet *s = SheetAt(SheetNumber);
    const int c = ColumnNumber(Column);
    const QString name = pValue.toString().trimmed();
    if (!s || c < 1 || name.isEmpty())
        return;
    // Row 0 marks a name for a whole column, which GetColumnByKey can find and GetCellByName
    // passes over. No cell value is written.
    s->names.insert(name.toLower(), Range{0, c, 0, c});
    s->nameSpelling.insert(name.toLower(), name);
    m_dirty = true;
}

void clsExcel::WriteToHeadByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber_)
{
    WriteToHead(pValue, SheetNumber, ColumnLetter(ColumnNumber_ + 1));
}

void clsExcel::SetCell(int SheetNumber, const QString &Row, int Column, const QVariant &vData)
{
    Sheet *s = SheetAt(SheetNumber);
    // The row arrives as text; text that is not a whole number becomes 0 and is refused by the
    // next test.
    const int row = Row.trimmed().toInt();
    if (!s || row < 1 || Column < 1)
        return;
    s->Put(row, Column, vData);
    m_dirty = true;
}

void clsExcel::SetCellText(int SheetNumber, int RowStart, int ColumnStart, int RowEnd, int ColumnEnd, const QVariant &vData)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || qMin(RowStart, RowEnd) < 1 || qMin(ColumnStart, ColumnEnd) < 1)
        return;
    // Every cell of the range receives the same value, and the corners may be given in either
    // order.
    for (int r = qMin(RowStart, RowEnd); r <= qMax(RowStart, RowEnd); ++r)
        for (int c = qMin(ColumnStart, ColumnEnd); c <= qMax(ColumnStart, ColumnEnd); ++c)
            s->Put(r, c, vData);
    m_dirty = true;
}

// Takes the column before the row, unlike most range methods here. A single cell is refused since
// there is nothing to merge, and overlaps with earlier merges are not checked.
void clsExcel::MergeCells(int SheetNumber, int ColumnStart, int RowStart, int ColumnEnd, int RowEnd)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || qMin(RowStart, RowEnd) < 1 || qMin(ColumnStart, ColumnEnd) < 1 || (RowStart == RowEnd && ColumnStart == ColumnEnd))
        return;
    // Stored as top, left, bottom, right: column 3, row 5 to column 1, row 2 becomes {2, 1, 5, 3}.
    s->merges.append({qMin(RowStart, RowEnd), qMin(ColumnStart, ColumnEnd), qMax(RowStart, RowEnd), qMax(ColumnStart, ColumnEnd)});
    m_dirty = true;
}

void clsExcel::MergeCellsEx(int SheetNumber, const QString &ColumnStart, int RowStart, const QString &ColumnEnd, int RowEnd)
{
    MergeCells(SheetNumber, ColumnNumber(ColumnStart), RowStart, ColumnNumber(ColumnEnd), RowEnd);
}

// Gives every cell of the range one alignment code. A cell holds a single code, so the new one
// replaces alignment and word wrap together.
void clsExcel::Format(int SheetNumber, int r1, int c1, int r2, int c2, int code)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || qMin(r1, r2) < 1 || qMin(c1, c2) < 1)
        return;
    for (int r = qMin(r1, r2); r <= qMax(r1, r2); ++r)
        for (int c = qMin(c1, c2); c <= qMax(c1, c2); ++c)
            s->align.insert(Key(r, c), code);
    m_dirty = true;
}

void clsExcel::SetCellStateEx(int SheetNumber, int RowStart, int ColStart, int RowEnd, int ColEnd, int Alignment,
                              bool IsWordWrap)
{
    // Word wrap is added to the alignment code as 16, so Alignment 4 with wrap is stored as 2 + 16
    // = 18.
    Format(SheetNumber, RowStart, ColStart, RowEnd, ColEnd,
           (Alignment == 1 ? 1 : Alignment == 4 ? 2 : 3) + (IsWordWrap ? 16 : 0));
}

void clsExcel::SetNumberFormat(int SheetNumber, int RowStart, int ColStart, int RowEnd, int ColEnd, const QString &format)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || qMin(RowStart, RowEnd) < 1 || qMin(ColStart, ColEnd) < 1)
        return;
    for (int r = qMin(RowStart, RowEnd); r <= qMax(RowStart, RowEnd); ++r)
        for (int c = qMin(ColStart, ColEnd); c <= qMax(ColStart, ColEnd); ++c) {
            // An empty format removes the entry instead of storing an empty text, so cells without
            // a format take no room; NumberFormat returns an empty text for them.
            if (format.isEmpty())
                s->numFormats.remove(Key(r, c));
            else
                s->numFormats.insert(Key(r, c), format);
        }
    m_dirty = true;
}

QString clsExcel::NumberFormat(int SheetNumber, int Row, int Col) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s ? s->numFormats.value(Key(Row, Col)) : QString();
}

void clsExcel::SetCellState(int SheetNumber, int RowStart, const QString &ColKeyStart, int RowEnd,
                            const QString &ColKeyEnd, int Alignment, bool IsWordWrap)
{
    SetCellStateEx(SheetNumber, RowStart, ColumnNumber(ColKeyStart), RowEnd, ColumnNumber(ColKeyEnd), Alignment, IsWordWrap);
}

void clsExcel::InsertPicture(int SheetNumber, int Row, int Col, const QString &sPictureFile)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || Row < 1 || Col < 1 || !QFileInfo(sPictureFile).isFile())
        return;
    // Only the path is kept, not the image. It is made absolute so that a later change of the
    // working directory does not lead elsewhere.
    s->pictures.append(Picture{Row, Col, QFileInfo(sPictureFile).absoluteFilePath()});
    m_dirty = true;
}

bool clsExcel::SetCellColorEx(int SheetNumber, int RowStart, int ColStart, int RowEnd, int ColEnd, int ColorIndex)
{
    Q_UNUSED(ColorIndex);
    return SheetAt(SheetNumber) && qMin(RowStart, RowEnd) >= 1 && qMin(ColStart, ColEnd) >= 1;
}

bool clsExcel::SetCellColor(int SheetNumber, int RowStart, const QString &ColKeyStart, int RowEnd,
                            const QString &ColKeyEnd, int ColorIndex)
{
    return SetCellColorEx(SheetNumber, RowStart, ColumnNumber(ColKeyStart), RowEnd, ColumnNumber(ColKeyEnd), ColorIndex);
}

// ---------------------------------------------------------------- shapes

int clsExcel::AddShape(int SheetNumber, const Shape &shape)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s)
        return 0;
    s->shapes.append(shape);
    m_dirty = true;
    return int(s->shapes.size());
}

int clsExcel::AddLine(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY)
{
    return AddShape(SheetNumber, Shape{Shape::Line, BeginX, BeginY, EndX, EndY, 1.2, 0, 0, 0, 0, {}});
}

int clsExcel::AddLightLine(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY)
{
    return AddShape(SheetNumber, Shape{Shape::Line, BeginX, BeginY, EndX, EndY, 0.75, 0, 0, 0, 0, {}});
}

int clsExcel::AddRectangle(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY)
{
    return AddShape(SheetNumber, Shape{Shape::Rectangle, BeginX, BeginY, EndX, EndY, 1.2, 0, 0, 0, 0, {}});
}

int clsExcel::AddEllipse(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY)
{
    return AddShape(SheetNumber, Shape{Shape::Ellipse, BeginX, BeginY, EndX, EndY, 1.2, 0, 0, 0, 0, {}});
}

int clsExcel::AddArc(int SheetNumber, double nLeftRect, double nTopRect, double nRightRect, double nBottomRect,
                     double nXStartArc, double nYStartArc, double nXEndArc, double nYEndArc)
{
    // The bounding rectangle fills the same fields as for the other shapes; the start and end
    // points of the arc use the four that those leave at 0.
    return AddShape(SheetNumber, Shape{Shape::Arc, nLeftRect, nTopRect, nRightRect, nBottomRect, 1.2, nXStartArc,
                                       nYStartArc, nXEndArc, nYEndArc, {}});
}

void clsExcel::AddText(int SheetNumber, double BeginX, double BeginY, const QString &strText)
{
    // The text box has a fixed size of 25.5 by 10.5 whatever the text: starting at (100, 50) it
    // ends at (125.5, 60.5).
    AddShape(SheetNumber, Shape{Shape::Text, BeginX, BeginY, BeginX + 25.5, BeginY + 10.5, 0, 0, 0, 0, 0, strText});
}

int clsExcel::ShapeCount(int SheetNumber) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s ? int(s->shapes.size()) : 0;
}

clsExcel::Range clsExcel::FindCell(const QString &strFind) const
{
    Q_UNUSED(strFind);
    return {};
}

bool clsExcel::RunMarco(const QString &MarcoName)
{
    m_error = QStringLiteral("工作簿中没有宏：") + MarcoName;
    return false;
}

// ---------------------------------------------------------------- widths and heights

void clsExcel::SetColumnWidth(int SheetNumber, const QString &ColumnStart, const QString &ColumnEnd, double ColumnWidth)
{
    SetColumnWidthByColumn(SheetNumber, ColumnNumber(ColumnStart), ColumnNumber(ColumnEnd), ColumnWidth);
}

void clsExcel::SetColumnWidthByColumn(int SheetNumber, int ColumnStartNumber, int ColumnEndNumber, double ColumnWidth)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || ColumnStartNumber < 1 || ColumnEndNumber < 1)
        return;
    // Widths come in as twips and are stored as pixels at the screen's resolution;
    // GetColumnWidthByColumn converts them back. The two ends may be given in either order.
    for (int c = qMin(ColumnStartNumber, ColumnEndNumber); c <= qMax(ColumnStartNumber, ColumnEndNumber); ++c)
        s->colPixels.insert(c, TwipsToPixels(ColumnWidth));
    m_dirty = true;
}

void clsExcel::SetColumnWidthByKey(int SheetNumber, const QString &ColumnStartKey, const QString &ColumnEndKey,
                                   double ColumnWidth)
{
    const int c1 = GetColumnByKey(SheetNumber, ColumnStartKey), c2 = GetColumnByKey(SheetNumber, ColumnEndKey);
    // Both keys must lead to a column; if one is unknown, no width is changed.
    if (c1 > 0 && c2 > 0)
        SetColumnWidthByColumn(SheetNumber, c1, c2, ColumnWidth);
}

double clsExcel::GetColumnWidth(int SheetNumber, const QString &Column) const
{
    return GetColumnWidthByColumn(SheetNumber, ColumnNumber(Column));
}

double clsExcel::GetColumnWidthByColumn(int SheetNumber, int ColumnNumber_) const
{
    const Sheet *s = SheetAt(SheetNumber);
    if (!s || ColumnNumber_ < 1)
        return 0;
    // A column whose width was never set reports the default width, while 0 is kept for a missing
    // sheet or a column below 1.
    return PixelsToTwips(s->colPixels.value(ColumnNumber_, DefaultColPixels));
}

double clsExcel::GetColumnWidthByKey(int SheetNumber, const QString &ColumnKey) const
{
    const int c = GetColumnByKey(SheetNumber, ColumnKey);
    return c > 0 ? GetColumnWidthByColumn(SheetNumber, c) : 0;
}

void clsExcel::SetRowHeight(int SheetNumber, int RowStart, int RowEnd, double RowHeight)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || qMin(RowStart, RowEnd) < 1)
        return;
    // Heights follow the same rule as column widths: twips outside, pixels inside.
    for (int r = qMin(RowStart, RowEnd); r <= qMax(RowStart, RowEnd); ++r)
        s->rowPixels.insert(r, TwipsToPixels(RowHeight));
    m_dirty = true;
}

double clsExcel::GetRowHeight(int SheetNumber, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    if (!s || Row < 1)
        return 0;
    return PixelsToTwips(s->rowPixels.value(Row, DefaultRowPixels));
}

// ---------------------------------------------------------------- cell positions (points)

double clsExcel::EdgeX(const Sheet &s, int col) const
{
    double px = 0;
    for (int c = 1; c < col; ++c)
        px += s.colPixels.value(c, DefaultColPixels);
    return px * 0.75;
}

double clsExcel::EdgeY(const Sheet &s, int row) const
{
    double px = 0;
    for (int r = 1; r < row; ++r)
        px += s.rowPixels.value(r, DefaultRowPixels);
    return px * 0.75;
}

double clsExcel::GetCellLeftByColumn(int SheetNumber, int ColumnNum, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s && ColumnNum > 0 && Row > 0 ? EdgeX(*s, ColumnNum) : 0;
}

double clsExcel::GetCellTopByColumn(int SheetNumber, int ColumnNum, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s && ColumnNum > 0 && Row > 0 ? EdgeY(*s, Row) : 0;
}

double clsExcel::GetCellRightByColumn(int SheetNumber, int ColumnNum, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    // The right edge of a column is the left edge of the next, so neighbouring cells meet without
    // a gap; GetCellBottomByColumn does the same with rows.
    return s && ColumnNum > 0 && Row > 0 ? EdgeX(*s, ColumnNum + 1) : 0;
}

double clsExcel::GetCellBottomByColumn(int SheetNumber, int ColumnNum, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s && ColumnNum > 0 && Row > 0 ? EdgeY(*s, Row + 1) : 0;
}

double clsExcel::GetCellLeft(int SheetNumber, const QString &Column, int Row) const
{
    // Letters that name no column become 0 and so give position 0, which is also the true left
    // edge of column A. The key forms below behave alike for unknown keys.
    return GetCellLeftByColumn(SheetNumber, ColumnNumber(Column), Row);
}
double clsExcel::GetCellTop(int SheetNumber, const QString &Column, int Row) const
{
    return GetCellTopByColumn(SheetNumber, ColumnNumber(Column), Row);
}
double clsExcel::GetCellRight(int SheetNumber, const QString &Column, int Row) const
{
    return GetCellRightByColumn(SheetNumber, ColumnNumber(Column), Row);
}
double clsExcel::GetCellBottom(int SheetNumber, const QString &Column, int Row) const
{
    return GetCellBottomByColumn(SheetNumber, ColumnNumber(Column), Row);
}
double clsExcel::GetCellLeftByKey(int SheetNumber, const QString &Key_, int Row) const
{
    return GetCellLeftByColumn(SheetNumber, GetColumnByKey(SheetNumber, Key_), Row);
}
double clsExcel::GetCellTopByKey(int SheetNumber, const QString &Key_, int Row) const
{
    return GetCellTopByColumn(SheetNumber, GetColumnByKey(SheetNumber, Key_), Row);
}
double clsExcel::GetCellRightByKey(int SheetNumber, const QString &Key_, int Row) const
{
    return GetCellRightByColumn(SheetNumber, GetColumnByKey(SheetNumber, Key_), Row);
}
double clsExcel::GetCellBottomByKey(int SheetNumber, const QString &Key_, int Row) const
{
    return GetCellBottomByColumn(SheetNumber, GetColumnByKey(SheetNumber, Key_), Row);
}

// ---------------------------------------------------------------- page margins

void clsExcel::SetPageSetupMargin(int SheetNumber)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s)
        return;
    // The order header, footer, top, bottom, left, right is the layout of the sheet's margins
    // array. ReadPageSetupMarin relies on the same order, so change both together.
    const double fields[6] = {mHeaderMargin, mFooterMargin, mTopMargin, mBottomMargin, mLeftMargin, mRightMargin};
    std::copy(fields, fields + 6, s->margins);
    m_dirty = true;
}

void clsExcel::SetPageSetupMarginEx()
{
    // A closed book has a sheet count of 0, so the loop does nothing.
    for (int i = 1; i <= SheetCount(); ++i)
        SetPageSetupMargin(i);
}

// Brings a sheet's margins into this object's margin fields, the reverse of SetPageSetupMargin. If
// there is no such sheet the fields keep their earlier values.
void clsExcel::ReadPageSetupMarin(int SheetNumber)
{
    const Sheet *s = SheetAt(SheetNumber);
    if (!s)
        return;
    double *fields[6] = {&mHeaderMargin, &mFooterMargin, &mTopMargin, &mBottomMargin, &mLeftMargin, &mRightMargin};
    for (int i = 0; i < 6; ++i)
        *fields[i] = s->margins[i];
}

// Copies the margin fields only; the sheets of this book take them over when SetPageSetupMargin or
// SetPageSetupMarginEx is called.
void clsExcel::ReadPageSetupMarinByExcel(const clsExcel &cExcel)
{
    mHeaderMargin = cExcel.mHeaderMargin;
    mFooterMargin = cExcel.mFooterMargin;
    mTopMargin = cExcel.mTopMargin;
    mBottomMargin = cExcel.mBottomMargin;
    mLeftMargin = cExcel.mLeftMargin;
    mRightMargin = cExcel.mRightMargin;
}

void clsExcel::ReadPageSetupMarinByExcelRpt(const ReportSheet &ExcelRpt)
{
    // The report keeps millimetres and no header or footer band.
    const ReportPage &page = ExcelRpt.Page();
    mHeaderMargin = mFooterMargin = 0;
    // Millimetres become points through inches, 25.4 mm and 72 points each: 12.7 mm is 36 points.
    mLeftMargin = page.left / 25.4 * 72;
    mRightMargin = page.right / 25.4 * 72;
    mTopMargin = page.top / 25.4 * 72;
    mBottomMargin = page.bottom / 25.4 * 72;
}

bool clsExcel::ReadPageSetupMarinByFileName(const QString &sFileName)
{
    clsExcel book;
    if (!book.OpenExcelBook(sFileName) || !QFileInfo(sFileName).isFile()) {
        m_error = book.LastError();
        return false;
    }
    // The margins go from the file's first sheet into the fields of the temporary book and from
    // there into this object. Both steps are needed, because opening a book does not fill its
    // margin fields.
    book.ReadPageSetupMarin(1);
    ReadPageSetupMarinByExcel(book);
    return true;
}

#include "clsExcel.h"

#include "ReportSheet.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <xlsxwriter.h>

#include <cstdio>

namespace
{
double ScreenDpi()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

// Texts that read as plain numbers go out as numbers; codes with leading zeros and long
// digit runs (bill codes, card numbers) stay texts.
bool AsNumber(const QString &text, double *value)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')) && !digits.startsWith(QLatin1String("0.")))
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive) && !text.startsWith(QLatin1Char('+'));
}
}  // namespace

QString clsExcel::ColumnLetter(int col) { return ReportSheet::ColumnLetters(col); }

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
    Q_UNUSED(IsVisible);
    m_open = false;
    m_sheets.clear();
    m_error.clear();
    if (sFileName.isEmpty() || QFileInfo(sFileName).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
        m_error = QStringLiteral("只能写入 .xlsx 工作簿：") + sFileName;
        return false;
    }
    m_path = sFileName;
    m_sheets.append(Sheet{QStringLiteral("Sheet1"), {}, {}, {}, {}, {}, 0, 0});
    m_open = true;
    return true;
}

bool clsExcel::CloseExcel(bool bSaveBooks)
{
    bool ok = true;
    if (m_open && bSaveBooks)
        ok = Save(&m_error);
    m_open = false;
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
    m_sheets.prepend(Sheet{SName, {}, {}, {}, {}, {}, 0, 0});
}

bool clsExcel::DeleteSheet(int sNum)
{
    // A workbook keeps at least one sheet.
    if (!SheetAt(sNum) || m_sheets.size() < 2)
        return false;
    m_sheets.removeAt(sNum - 1);
    return false;
}

clsExcel::Sheet *clsExcel::SheetAt(int n)
{
    return m_open && n >= 1 && n <= m_sheets.size() ? &m_sheets[n - 1] : nullptr;
}

const clsExcel::Sheet *clsExcel::SheetAt(int n) const
{
    return m_open && n >= 1 && n <= m_sheets.size() ? &m_sheets.at(n - 1) : nullptr;
}

QVariant clsExcel::GetCell(int SheetNumber, int Row, const QString &ColKey) const
{
    return GetCellByColumn(SheetNumber, Row, ColumnNumber(ColKey));
}

QVariant clsExcel::GetCellByColumn(int SheetNumber, int Row, int Col) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s ? s->values.value(Key(Row, Col)) : QVariant();
}

void clsExcel::WriteToCellByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber_, int Row,
                                   int Alignment, bool IsWordWrap)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || Row < 1 || ColumnNumber_ < 1)
        return;
    s->values.insert(Key(Row, ColumnNumber_), pValue);
    s->align.insert(Key(Row, ColumnNumber_), Alignment + (IsWordWrap ? 16 : 0));
    s->maxRow = qMax(s->maxRow, Row);
    s->maxCol = qMax(s->maxCol, ColumnNumber_);
}

void clsExcel::WriteToCell(const QVariant &pValue, int SheetNumber, const QString &Column, int Row, int Alignment,
                           bool IsWordWrap)
{
    WriteToCellByColumn(pValue, SheetNumber, ColumnNumber(Column), Row, Alignment, IsWordWrap);
}

void clsExcel::SetCell(int SheetNumber, const QString &Row, int Column, const QVariant &vData)
{
    Sheet *s = SheetAt(SheetNumber);
    const int row = Row.trimmed().toInt();
    if (!s || row < 1 || Column < 1)
        return;
    s->values.insert(Key(row, Column), vData);
    s->maxRow = qMax(s->maxRow, row);
    s->maxCol = qMax(s->maxCol, Column);
}

void clsExcel::MergeCells(int SheetNumber, int ColumnStart, int RowStart, int ColumnEnd, int RowEnd)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || RowStart < 1 || ColumnStart < 1 || (RowStart == RowEnd && ColumnStart == ColumnEnd))
        return;
    s->merges.append({qMin(RowStart, RowEnd), qMin(ColumnStart, ColumnEnd), qMax(RowStart, RowEnd), qMax(ColumnStart, ColumnEnd)});
}

void clsExcel::SetColumnWidth(int SheetNumber, const QString &ColumnStart, const QString &ColumnEnd, double ColumnWidth)
{
    Sheet *s = SheetAt(SheetNumber);
    const int c1 = ColumnNumber(ColumnStart), c2 = ColumnNumber(ColumnEnd);
    if (!s || c1 < 1 || c2 < 1)
        return;
    for (int c = qMin(c1, c2); c <= qMax(c1, c2); ++c)
        s->colPixels.insert(c, TwipsToPixels(ColumnWidth));
}

double clsExcel::GetColumnWidth(int SheetNumber, const QString &Column) const
{
    const Sheet *s = SheetAt(SheetNumber);
    const int c = ColumnNumber(Column);
    return s && s->colPixels.contains(c) ? PixelsToTwips(s->colPixels.value(c)) : 0;
}

void clsExcel::SetRowHeight(int SheetNumber, int RowStart, int RowEnd, double RowHeight)
{
    Sheet *s = SheetAt(SheetNumber);
    if (!s || RowStart < 1)
        return;
    for (int r = qMin(RowStart, RowEnd); r <= qMax(RowStart, RowEnd); ++r)
        s->rowPixels.insert(r, TwipsToPixels(RowHeight));
}

double clsExcel::GetRowHeight(int SheetNumber, int Row) const
{
    const Sheet *s = SheetAt(SheetNumber);
    return s && s->rowPixels.contains(Row) ? PixelsToTwips(s->rowPixels.value(Row)) : 0;
}

bool clsExcel::Save(QString *error) const
{
    // Written beside the target, then renamed over it: a failed write leaves the old file.
    const QFileInfo target(m_path);
    const QString temp = target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QStringLiteral(".part");
    lxw_workbook *book = workbook_new(QFile::encodeName(temp).constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + m_path;
        return false;
    }
    QHash<int, lxw_format *> formats;
    auto formatFor = [&](int code) {
        if (!formats.contains(code)) {
            lxw_format *f = workbook_add_format(book);
            const int a = code & 15;
            format_set_align(f, a == 2 ? LXW_ALIGN_CENTER : a == 3 ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
            if (code & 16)
                format_set_text_wrap(f);
            formats.insert(code, f);
        }
        return formats.value(code);
    };
    for (const Sheet &s : m_sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(book, s.name.toUtf8().constData());
        if (!ws)
            continue;
        worksheet_set_margins(ws, mLeftMargin / 72.0, mRightMargin / 72.0, mTopMargin / 72.0, mBottomMargin / 72.0);
        for (auto it = s.colPixels.constBegin(); it != s.colPixels.constEnd(); ++it)
            worksheet_set_column_pixels(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), uint32_t(qRound(it.value())), nullptr);
        for (auto it = s.rowPixels.constBegin(); it != s.rowPixels.constEnd(); ++it)
            worksheet_set_row_pixels(ws, lxw_row_t(it.key() - 1), uint32_t(qRound(it.value())), nullptr);
        for (const QVector<int> &m : s.merges)
            worksheet_merge_range(ws, lxw_row_t(m[0] - 1), lxw_col_t(m[1] - 1), lxw_row_t(m[2] - 1), lxw_col_t(m[3] - 1), "",
                                  formatFor(s.align.value(Key(m[0], m[1]), 1)));
        for (auto it = s.values.constBegin(); it != s.values.constEnd(); ++it) {
            const lxw_row_t r = lxw_row_t((it.key() >> 32) - 1);
            const lxw_col_t c = lxw_col_t(quint32(it.key()) - 1);
            lxw_format *f = formatFor(s.align.value(it.key(), 1));
            const QVariant &v = it.value();
            const int type = v.typeId();
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double || type == QMetaType::UInt) {
                worksheet_write_number(ws, r, c, v.toDouble(), f);
            } else {
                const QString text = v.toString();
                double d = 0;
                if (AsNumber(text, &d))
                    worksheet_write_number(ws, r, c, d, f);
                else if (!text.isEmpty())
                    worksheet_write_string(ws, r, c, text.toUtf8().constData(), f);
            }
        }
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("无法写入文件：") + m_path
                     + (rc != LXW_NO_ERROR ? QStringLiteral(" ") + QString::fromUtf8(lxw_strerror(rc)) : QString());
        return false;
    }
    return true;
}

bool clsExcel::ExportReport(const ReportSheet &sheet, const QString &path, QString *error)
{
    clsExcel x;
    if (!x.OpenExcelBook(path)) {
        if (error)
            *error = x.LastError();
        return false;
    }
    const ReportPage &page = sheet.Page();
    x.mLeftMargin = page.left / 25.4 * 72;
    x.mRightMargin = page.right / 25.4 * 72;
    x.mTopMargin = page.top / 25.4 * 72;
    x.mBottomMargin = page.bottom / 25.4 * 72;
    for (int c = 1; c <= sheet.Cols(); ++c)
        x.SetColumnWidth(1, ColumnLetter(c), ColumnLetter(c), x.PixelsToTwips(sheet.ColWidth(c)));
    for (int r = 1; r <= sheet.Rows(); ++r) {
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const ReportCell &cell = sheet.Cell(r, c);
            const int align = (cell.align & Qt::AlignHCenter) ? 2 : (cell.align & Qt::AlignRight) ? 3 : 1;
            if (!cell.text.isEmpty() || align != 1)
                x.WriteToCellByColumn(cell.text, 1, c, r, align, cell.wrap);
        }
    }
    for (const ReportMerge &m : sheet.Merges())
        x.MergeCells(1, m.col1, m.row1, m.col2, m.row2);
    if (!x.CloseExcel(true)) {
        if (error)
            *error = x.LastError();
        return false;
    }
    return true;
}

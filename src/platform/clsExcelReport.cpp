// A report sheet exported to a workbook, and a workbook's first sheet imported as a report
// sheet.

#include "clsExcel.h"

#include "ReportSheet.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Converts between a ReportSheet and sheet 1 of a workbook, each way through a local clsExcel.
// ExportReport sets margins and column widths, fills the cells one by one, adds the merges, and
// closes the book with CloseExcel(true), whose failure fails the export. ImportReport checks the
// sheet's size, then rebuilds texts, alignments, sizes and merges in a local report. That report
// is assigned to the caller's only at the end, so a failed import leaves it as it was. Both return
// false on failure, and error may be null.
bool clsExcel::ExportReport(const ReportSheet &sheet, const QString &path, QString *error)
{
    // The export replaces whatever the file held.
    clsExcel x;
    if (!x.NewExcelBook(path)) {
        if (error)
            *error = x.LastError();
        return false;
    }
    x.ReadPageSetupMarinByExcelRpt(sheet);
    x.SetPageSetupMargin(1);
    for (int c = 1; c <= sheet.Cols(); ++c)
        x.SetColumnWidthByColumn(1, c, c, x.PixelsToTwips(sheet.ColWidth(c)));
    // Relative picture names are taken from the report file's folder; absolute ones stay as they
    // are.
    const QString folder = QFileInfo(sheet.FilePath()).absolutePath();
    for (int r = 1; r <= sheet.Rows(); ++r) {
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const ReportCell &cell = sheet.Cell(r, c);
            // A workbook has no pages to number.
            if (!cell.text.isEmpty() && (cell.literal || !ReportSheet::PageText(cell.text, 1, 1)))
                x.SetCell(1, QString::number(r), c, cell.text);
            // The data's texts stay texts; everything else goes out as what it reads as.
            if (cell.textValue && !cell.text.isEmpty())
                x.SetNumberFormat(1, r, c, r, c, QStringLiteral("@"));
            const int align = (cell.align & Qt::AlignHCenter) ? 4 : (cell.align & Qt::AlignRight) ? 3 : 1;
            // Plain left cells need no entry: Save falls back to code 1, left, for a cell without
            // one.
            if (align != 1 || cell.wrap)
                x.SetCellStateEx(1, r, c, r, c, align, cell.wrap);
            if (!cell.picture.isEmpty())
                x.InsertPicture(1, r, c, QDir(folder).absoluteFilePath(cell.picture));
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

bool clsExcel::ImportReport(const QString &path, ReportSheet *sheet, QString *error)
{
    clsExcel book;
    // For a missing file OpenExcelBook is not called, and an empty LastError gives the "does not
    // exist" message.
    if (!QFileInfo(path).isFile() || !book.OpenExcelBook(path)) {
        if (error)
            *error = book.LastError().isEmpty() ? QStringLiteral("工作簿不存在：") + path : book.LastError();
        return false;
    }
    const Sheet *s = book.SheetAt(1);
    if (!s) {
        if (error)
            *error = QStringLiteral("工作簿中没有工作表：") + path;
        return false;
    }
    // Must come before SetRows and SetCols, so that a refused size is never built.
    if (const QString why = ReportSheet::SizeRefusal(s->maxRow, s->maxCol); !why.isEmpty()) {
        if (error)
            *error = why + QStringLiteral("：") + path;
        return false;
    }
    ReportSheet out;
    // An empty sheet still becomes a report of one row and one column.
    out.SetRows(qMax(1, s->maxRow));
    out.SetCols(qMax(1, s->maxCol));
    for (auto it = s->values.constBegin(); it != s->values.constEnd(); ++it) {
        // The key holds the row in its upper 32 bits and the column in its lower 32.
        const int r = int(it.key() >> 32), c = int(quint32(it.key()));
        const QVariant &v = it.value();
        QString text;
        // A time of exactly midnight is dropped, so 2024-05-01 00:00:00 is imported as
        // "2024-05-01".
        if (v.typeId() == QMetaType::QDateTime)
            text = v.toDateTime().time() == QTime(0, 0) ? v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                                                        : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else if (v.typeId() == QMetaType::QDate)
            text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        else
            text = v.toString();
        out.SetText(r, c, text);
    }
    for (auto it = s->align.constBegin(); it != s->align.constEnd(); ++it) {
        ReportCell &cell = out.CellRef(int(it.key() >> 32), int(quint32(it.key())));
        // The low four bits are the alignment and 16 is wrapping: 19 means right-aligned and
        // wrapped.
        const int a = it.value() & 15;
        cell.align = (a == 2 ? Qt::AlignHCenter : a == 3 ? Qt::AlignRight : a == 4 ? Qt::AlignJustify : Qt::AlignLeft)
                     | Qt::AlignVCenter;
        cell.wrap = (it.value() & 16) != 0;
    }
    for (auto it = s->colPixels.constBegin(); it != s->colPixels.constEnd(); ++it)
        out.SetColWidth(it.key(), qRound(it.value()));
    for (auto it = s->rowPixels.constBegin(); it != s->rowPixels.constEnd(); ++it)
        out.SetRowHeight(it.key(), qRound(it.value()));
    // A merge is stored as row, column, row, column, while Join is given both rows first.
    for (const QVector<int> &m : s->merges)
        out.Join(m[0], m[2], m[1], m[3]);
    *sheet = out;
    return true;
}

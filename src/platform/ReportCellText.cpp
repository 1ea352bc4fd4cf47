#include "ReportCellText.h"

#include "ReportFonts.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace
{
QFont Sized(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

double Widest(const QFontMetricsF &metrics, const QStringList &lines)
{
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The lines of text set in font on lines width wide: broken where a line may break (between
// CJK characters, at spaces), inside a word only when the word alone is wider than a line.
QStringList Wrapped(const QFont &font, double width, const QString &text)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1.0, width));
        QString piece = laid.mid(line.textStart(), line.textLength());
        piece.remove(QChar::LineSeparator);
        piece = piece.trimmed();
        if (!piece.isEmpty())
            lines << piece;
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{text.trimmed()} : lines;
}

// What the cell shows of its text when the rows are measured: a page number of two digits, a
// page subtotal over every row; a value from the data as it reads.
QString MeasuredText(const ReportSheet &sheet, const ReportCell &cell)
{
    if (cell.literal)
        return cell.text;
    if (const std::optional<QString> page = ReportSheet::PageText(cell.text, 88, 88))
        return *page;
    if (const std::optional<QString> sum = sheet.PageSubtotalText(cell.text, 1, sheet.Rows(), cell.decimals))
        return *sum;
    return cell.text;
}
}  // namespace

int ReportCellText::FloorPixels(int pixels)
{
    return qMin(pixels, qMax(MinPixels, qRound(pixels * 0.7)));
}

ReportCellText::Fit ReportCellText::FitIn(const QFont &font, double width, const QString &text, bool wrap)
{
    Fit fit;
    fit.pixels = font.pixelSize();
    fit.lines = {text};
    const QStringList given = text.split(QLatin1Char('\n'));
    const QFontMetricsF own(font);
    fit.height = given.size() * own.lineSpacing();
    if (fit.pixels <= 0 || Widest(own, given) <= width)
        return fit;
    if (!wrap) {
        for (int size = fit.pixels - 1; size >= FloorPixels(fit.pixels); --size) {
            const QFontMetricsF metrics(Sized(font, size));
            if (Widest(metrics, given) <= width) {
                fit.pixels = size;
                fit.height = given.size() * metrics.lineSpacing();
                return fit;
            }
        }
        fit.pixels = FloorPixels(fit.pixels);
    }
    const QFont sized = Sized(font, fit.pixels);
    // A cell narrower than a character (a column closed up) holds no lines to wrap into.
    if (width < fit.pixels) {
        fit.height = given.size() * QFontMetricsF(sized).lineSpacing();
        return fit;
    }
    fit.lines = Wrapped(sized, width, text);
    fit.wrapped = true;
    fit.height = fit.lines.size() * QFontMetricsF(sized).lineSpacing();
    return fit;
}

double ReportCellText::NeededHeight(const QFont &font, double width, const QString &text, bool wrap)
{
    if (text.isEmpty())
        return 0;
    const Fit fit = FitIn(font, width, text, wrap);
    return fit.wrapped && fit.lines.size() > 1 ? std::ceil(fit.height) + 2 : 0;
}

void ReportCellText::Draw(QPainter &painter, const QRectF &box, int flags, const QString &text)
{
    QFont font = painter.font();
    const Fit fit = FitIn(font, box.width(), text, flags & Qt::TextWordWrap);
    if (fit.pixels != font.pixelSize() && fit.pixels > 0) {
        font.setPixelSize(fit.pixels);
        painter.setFont(font);
    }
    if (!fit.wrapped) {
        ReportRenderer::DrawText(painter, box, flags, text);
        return;
    }
    const double step = QFontMetricsF(font).lineSpacing();
    const double block = fit.lines.size() * step;
    double y = box.top();
    if (flags & Qt::AlignBottom)
        y = box.bottom() - block;
    else if (flags & Qt::AlignVCenter)
        y = box.top() + (box.height() - block) / 2;
    y = qMax(y, box.top());
    const int across = (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString &line : fit.lines) {
        ReportRenderer::DrawText(painter, QRectF(box.left(), y, box.width(), step), across, line);
        y += step;
    }
}

double ReportCellText::PrintedRowHeight(const ReportSheet &sheet, int row)
{
    double height = sheet.RowHeight(row);
    // The joins over this row: a cell of one is measured at its last row, over its columns.
    QVector<ReportMerge> joins;
    for (const ReportMerge &m : sheet.Merges())
        if (m.row1 <= row && m.row2 >= row)
            joins.append(m);
    for (int c = 1; c <= sheet.Cols(); ++c) {
        int row1 = row, col2 = c;
        bool skip = false;
        for (const ReportMerge &m : std::as_const(joins)) {
            if (!m.Contains(row, c))
                continue;
            skip = m.row2 != row || m.col1 != c;
            row1 = m.row1;
            col2 = m.col2;
            break;
        }
        if (skip)
            continue;
        const ReportCell &cell = sheet.Cell(row1, c);
        if (cell.text.isEmpty())
            continue;
        double width = -4;  // the cell's padding
        for (int k = c; k <= col2; ++k)
            width += sheet.ColWidth(k);
        const double needed = NeededHeight(ReportRenderer::SheetFont(sheet.FontOf(row1, c)), width, MeasuredText(sheet, cell), cell.wrap);
        double above = 0;
        for (int r = row1; r < row; ++r)
            above += sheet.RowHeight(r);
        height = qMax(height, needed - above);
    }
    return height;
}

void ReportCellText::FitRows(ReportSheet &sheet)
{
    // Text is measured with the fonts of a program that paints; a program that does not (a
    // console tool filling a sheet for its values) has no paper to fit.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (int r = 1; r <= sheet.Rows(); ++r) {
        const double printed = PrintedRowHeight(sheet, r);
        if (printed > sheet.RowHeight(r))
            sheet.SetRowHeight(r, int(std::ceil(printed)));
    }
}

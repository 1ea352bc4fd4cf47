/*
 * Turns a block of sheet cells into a bar, line or pie chart and paints it over the sheet.
 * ReportChartData::Of reads the cells' texts into categories, series and values; Paint draws
 * frame, title and legend from the top down and hands the area left to PaintAxesChart or PaintPie.
 * PaintOverRows places the charts on one printed page, given its rows and the left edge of each
 * column. The rest keeps a chart's two ranges, where it stands and what it reads, valid as rows
 * and columns move, and converts them to and from JSON. Charts are read from cell texts at
 * painting, so they show formulas' results only once the sheet has been filled.
 */
#include "ReportSheetChart.h"

#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

namespace
{
// A key's position is the kind number: ToJson indexes the list by kind and FromJson searches its
// first KindCount entries. A new kind needs its key at the matching position, and reordering would
// change what saved templates mean.
const char *const kKindKeys[] = {"bar", "line", "pie"};

// Series colours, told apart on paper in grey as well.
const QColor kPalette[] = {QColor(0x2F, 0x6E, 0xBA), QColor(0xE0, 0x7B, 0x1F), QColor(0x3A, 0x9A, 0x4A),
                           QColor(0xC0, 0x39, 0x2B), QColor(0x8E, 0x44, 0xAD), QColor(0x7F, 0x8C, 0x8D),
                           QColor(0xF1, 0xC4, 0x0F), QColor(0x16, 0xA0, 0x85)};
constexpr int kPaletteSize = int(sizeof(kPalette) / sizeof(kPalette[0]));

// Colours repeat after the eighth: series or slice 8 looks like number 0.
QColor SeriesColor(int i) { return kPalette[i % kPaletteSize]; }

// A number as a cell shows it: thousands separators and surrounding blanks allowed.
std::optional<double> CellNumber(const QString &text)
{
    QString t = text.trimmed();
    // "1,234.50" reads as 1234.5. Commas go wherever they stand, so "1,2" reads as 12.
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A readable step for an axis from 0 to max: 1, 2 or 5 times a power of ten.
double NiceStep(double max, int ticks)
{
    if (max <= 0)
        return 1;
    // For a max of 870 and 4 ticks raw is 217.5 and power 100; 100 and 200 are too small, so the
    // step is 500. The step is never below raw, so ticks is the largest number of steps needed to
    // reach max.
    const double raw = max / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString AxisText(double v)
{
    // Whole numbers go through qint64 because the 'g' format with 6 digits would print 1000000 as
    // "1e+06". The tolerance absorbs the rounding left by adding up steps.
    return std::fabs(v - std::round(v)) < 1e-9 ? QString::number(qint64(std::llround(v))) : QString::number(v, 'g', 6);
}

// The sum of the widths before col, so the left edge of col2 + 1 is also the right edge of col2.
double ColumnLeft(const ReportSheet &sheet, int col)
{
    double x = 0;
    for (int c = 1; c < col; ++c)
        x += sheet.ColWidth(c);
    return x;
}

// Moves a line number as inserting or removing lines moves it; 0 when it is removed.
int MovedLine(int n, int at, int delta)
{
    if (n < at)
        return n;
    if (delta < 0 && n <= at - delta - 1)
        return 0;
    return n + delta;
}

// A range after lines were inserted or removed; false when none of its lines is left.
bool ShiftRange(ReportRange &r, bool rows, int at, int delta)
{
    int &a = rows ? r.row1 : r.col1;
    int &b = rows ? r.row2 : r.col2;
    if (delta > 0) {
        // Lines inserted at or above the first line push the whole range down, lines inserted
        // inside stretch it, and lines inserted just after its last line leave it alone.
        if (a >= at)
            a += delta;
        if (b >= at)
            b += delta;
        return true;
    }
    const int gone2 = at - delta - 1;
    // Decided before either end is changed, so a range that is refused keeps its old values.
    if (a >= at && b <= gone2)
        return false;
    // The lines left keep their order: the first moves to the first line kept.
    a = a >= at && a <= gone2 ? at : MovedLine(a, at, delta);
    // Removing rows 2 to 4 from a range of rows 3 to 8 gives 2 to 5, the former rows 5 to 8. When
    // the last line itself is removed, the range ends just before the gap: removing 7 to 9 gives 3
    // to 6.
    b = b >= at && b <= gone2 ? at - 1 : MovedLine(b, at, delta);
    return a >= 1 && b >= a;
}

// Needs at least one category and one series, since the plot's width is divided by their counts,
// and in each series one value per category, as ReportChartData::Of builds them.
void PaintAxesChart(QPainter &p, const ReportChartData &d, int kind, QRectF plot, const QFont &font)
{
    const QFontMetricsF fm(font);
    // Starting both at 0 keeps the zero line on the axis even when all values are far above or
    // below it.
    double max = 0, min = 0;
    for (const QVector<double> &s : d.values)
        for (double v : s) {
            max = qMax(max, v);
            min = qMin(min, v);
        }
    const int ticks = 4;
    // The side farther from zero sets the step for both. Values from -30 to 870 give a step of 500
    // and an axis from -500 to 1000.
    const double step = NiceStep(qMax(max, -min), ticks);
    const double top = max > 0 ? std::ceil(max / step) * step : 0;
    const double bottom = min < 0 ? std::floor(min / step) * step : 0;
    // When all values are 0 top and bottom coincide; a span of 1 avoids dividing by zero and puts
    // the zero line at the bottom of the plot.
    const double span = top - bottom > 0 ? top - bottom : 1;
    // Room for the axis numbers on the left and the category labels below.
    double labelWidth = 0;
    // Half a step of tolerance keeps the top line when repeated addition of a step such as 0.2
    // ends slightly above top. The drawing loop below must use the same bounds, or a label could
    // be wider than the room measured here.
    for (double v = bottom; v <= top + step / 2; v += step)
        labelWidth = qMax(labelWidth, fm.horizontalAdvance(AxisText(v)));
    plot.adjust(labelWidth + 6, 0, 0, -(fm.height() + 4));
    if (plot.width() < 4 || plot.height() < 4)
        return;
    // Uses the plot as narrowed above; painter coordinates grow downwards, so values are
    // subtracted from the bottom edge.
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / span * plot.height(); };
    p.setFont(font);
    for (double v = bottom; v <= top + step / 2; v += step) {
        const double y = yOf(v);
        p.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 0.5));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        ReportRenderer::DrawText(p, QRectF(plot.left() - labelWidth - 6, y - fm.height() / 2, labelWidth + 2, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, AxisText(v));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    const int n = int(d.categories.size());
    const double slot = plot.width() / n;
    for (int i = 0; i < n; ++i) {
        const QRectF label(plot.left() + i * slot, plot.bottom() + 2, slot, fm.height());
        p.setPen(Qt::black);
        ReportRenderer::DrawText(p, label, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(d.categories.at(i), Qt::ElideRight, slot));
    }
    const int series = int(d.series.size());
    if (kind == ReportChart::Bar) {
        // The bars share the middle 70% of a slot. In a slot of 100 with two series each bar is 35
        // wide, starting at 15 and 50, which leaves 15 free on either side.
        const double bar = slot * 0.7 / series;
        for (int s = 0; s < series; ++s)
            for (int i = 0; i < n; ++i) {
                const double v = d.values.at(s).at(i);
                const double x = plot.left() + i * slot + slot * 0.15 + s * bar;
                // One edge is always the zero line: positive values rise from it and negative ones
                // hang below it.
                p.fillRect(QRectF(QPointF(x, yOf(qMax(v, 0.0))), QPointF(x + bar, yOf(qMin(v, 0.0)))), SeriesColor(s));
            }
        return;
    }
    for (int s = 0; s < series; ++s) {
        QPainterPath path;
        for (int i = 0; i < n; ++i) {
            const QPointF pt(plot.left() + (i + 0.5) * slot, yOf(d.values.at(s).at(i)));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(SeriesColor(s), 2));
        // With a brush left set, drawPath would fill the area enclosed by the line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(SeriesColor(s));
        for (int i = 0; i < n; ++i)
            p.drawEllipse(QPointF(plot.left() + (i + 0.5) * slot, yOf(d.values.at(s).at(i))), 2.5, 2.5);
    }
}

// Only the first series is drawn, and negative values count as 0 in the total, the legend and the
// slices alike.
void PaintPie(QPainter &p, const ReportChartData &d, QRectF area, const QFont &font)
{
    const QFontMetricsF fm(font);
    double total = 0;
    for (double v : d.values.first())
        total += qMax(0.0, v);
    // The legend on the right names each slice with its share.
    QStringList legend;
    double legendWidth = 0;
    for (int i = 0; i < d.categories.size(); ++i) {
        const double v = qMax(0.0, d.values.first().at(i));
        // Values of 30 and 10 read 75.0% and 25.0%. With a total of 0 each share is 0.0%, and the
        // legend is painted without a pie.
        legend << d.categories.at(i) + QStringLiteral(" ") + QString::number(total > 0 ? v / total * 100 : 0, 'f', 1) +
                      QLatin1Char('%');
        legendWidth = qMax(legendWidth, fm.horizontalAdvance(legend.last()) + fm.height() + 4);
    }
    // Long names may take at most half the area; they are shortened when drawn.
    legendWidth = qMin(legendWidth, area.width() / 2);
    const double side = qMin(area.width() - legendWidth - 8, area.height());
    if (side > 4 && total > 0) {
        const QRectF pie(area.left(), area.top() + (area.height() - side) / 2, side, side);
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 90 degrees with negative spans runs the slices clockwise from the top.
        double start = 90 * 16;
        for (int i = 0; i < d.categories.size(); ++i) {
            const double span = -qMax(0.0, d.values.first().at(i)) / total * 360 * 16;
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(SeriesColor(i));
            p.drawPie(pie, int(std::lround(start)), int(std::lround(span)));
            // The sum is kept unrounded, so rounding errors don't build up from slice to slice.
            start += span;
        }
    }
    p.setFont(font);
    const double x = area.right() - legendWidth;
    for (int i = 0; i < legend.size(); ++i) {
        const double y = area.top() + i * (fm.height() + 2);
        // Entries that no longer fit in full are left out, though their slices are still drawn.
        if (y + fm.height() > area.bottom())
            break;
        p.fillRect(QRectF(x, y + 2, fm.height() - 4, fm.height() - 4), SeriesColor(i));
        p.setPen(Qt::black);
        ReportRenderer::DrawText(p, QRectF(x + fm.height(), y, legendWidth - fm.height(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(legend.at(i), Qt::ElideRight, legendWidth - fm.height()));
    }
}
}  // namespace

QString ReportChart::KindName(int kind)
{
    switch (kind) {
    case Line: return QStringLiteral("折线图");
    case Pie: return QStringLiteral("饼图");
    default: return QStringLiteral("柱形图");
    }
}

QString ReportChart::RangeText(const ReportRange &r)
{
    const QString first = ReportSheet::ColumnLetters(r.col1) + QString::number(r.row1);
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return first;
    return first + QLatin1Char(':') + ReportSheet::ColumnLetters(r.col2) + QString::number(r.row2);
}

std::optional<ReportRange> ReportChart::ParseRange(const QString &text)
{
    // Takes "B4", "A5:C9" and a full-width colon. Seven digits at most keep toInt from
    // overflowing.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]{1,3})([0-9]{1,7})\\s*(?:[:：]\\s*([A-Za-z]{1,3})([0-9]{1,7}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    ReportRange r;
    r.col1 = ReportSheet::ColumnNumber(m.captured(1).toUpper());
    r.row1 = m.captured(2).toInt();
    // A single cell is a range that ends where it starts.
    r.col2 = m.captured(3).isEmpty() ? r.col1 : ReportSheet::ColumnNumber(m.captured(3).toUpper());
    r.row2 = m.captured(4).isEmpty() ? r.row1 : m.captured(4).toInt();
    // Written either way round, the range is the same cells.
    if (r.row1 > r.row2)
        std::swap(r.row1, r.row2);
    if (r.col1 > r.col2)
        std::swap(r.col1, r.col2);
    // After the swaps the smaller numbers need only the lower check and the larger ones only the
    // upper. This refuses row 0 and letters beyond the last column allowed.
    if (r.row1 < 1 || r.col1 < 1 || r.row2 > ReportSheet::MaxRows || r.col2 > ReportSheet::MaxCols)
        return std::nullopt;
    return r;
}

QJsonObject ReportChart::ToJson() const
{
    // A kind out of range is written as the nearest valid one, so the list is never read past its
    // ends.
    QJsonObject o{{QStringLiteral("kind"), QLatin1String(kKindKeys[qBound(0, kind, KindCount - 1)])},
                  {QStringLiteral("place"), RangeText(place)},
                  {QStringLiteral("data"), RangeText(data)}};
    if (!title.isEmpty())
        o.insert(QStringLiteral("title"), title);
    return o;
}

std::optional<ReportChart> ReportChart::FromJson(const QJsonObject &o, int sheetRows, int sheetCols, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return std::nullopt;
    };
    ReportChart c;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    // Stays -1 when no key matches, which tells an unknown kind from kind 0.
    c.kind = -1;
    for (int k = 0; k < KindCount; ++k)
        if (kind == QLatin1String(kKindKeys[k]))
            c.kind = k;
    if (c.kind < 0)
        return fail(QStringLiteral("图表的类型无效：%1").arg(kind.left(40)));
    for (const auto &[key, range] : {std::pair{"place", &c.place}, std::pair{"data", &c.data}}) {
        const QString text = o.value(QLatin1String(key)).toString();
        const std::optional<ReportRange> r = ParseRange(text);
        // ParseRange checks only the general limits; a range must also lie within the sheet being
        // loaded.
        if (!r || r->row2 > sheetRows || r->col2 > sheetCols)
            return fail(QStringLiteral("图表的区域无效：%1").arg(text.left(40)));
        *range = *r;
    }
    const QJsonValue title = o.value(QStringLiteral("title"));
    // A missing title is valid, as ToJson leaves out an empty one; a title of another JSON type is
    // refused instead of being read as empty.
    if (!title.isUndefined() && !title.isString())
        return fail(QStringLiteral("图表的标题无效"));
    c.title = title.toString();
    if (c.title.size() > MaxTitle)
        return fail(QStringLiteral("图表的标题太长（%1个字符），最多%2个").arg(c.title.size()).arg(MaxTitle));
    return c;
}

bool ReportChart::Shift(bool rows, int at, int delta)
{
    if (delta == 0 || at < 1)
        return true;
    // False tells the caller that no line under the chart is left, so the chart has no place any
    // more.
    if (!ShiftRange(place, rows, at, delta))
        return false;
    // Data whose lines are all gone reads nothing: the chart stays, empty, for the user to
    // set anew.
    if (!ShiftRange(data, rows, at, delta))
        data = place;
    return true;
}

void ReportChart::FillRowsInserted(int before, int count)
{
    if (count <= 0)
        return;
    // Unlike in Shift, rows inserted inside the chart's place don't stretch it: the chart keeps
    // its number of rows.
    if (place.row1 >= before) {
        place.row1 += count;
        place.row2 += count;
    }
    // Data starting at or below the new rows moves whole. Otherwise it grows, even when the rows
    // come directly after its last one: data in rows 4 to 5 with 9 rows inserted before row 6
    // becomes 4 to 14, so copies of the last row are included.
    if (data.row1 >= before) {
        data.row1 += count;
        data.row2 += count;
    } else if (data.row2 >= before - 1) {
        data.row2 += count;
    }
}

ReportChartData ReportChartData::Of(const ReportSheet &sheet, const ReportChart &chart)
{
    ReportChartData d;
    const ReportRange &r = chart.data;
    // With two or more columns the first one names the categories; a single column holds values
    // only.
    const bool labels = r.col2 > r.col1;
    const int firstValue = labels ? r.col1 + 1 : r.col1;
    int row = r.row1;
    // A first row of words over the values names the series.
    bool header = false;
    for (int c = firstValue; c <= r.col2; ++c) {
        const QString t = sheet.Text(r.row1, c).trimmed();
        // One word is enough to make the row a heading. Texts starting with "{" or "=" are fields
        // and formulas not filled in yet, so they don't count as words.
        if (!t.isEmpty() && !CellNumber(t) && !t.startsWith(QLatin1Char('{')) && !t.startsWith(QLatin1Char('=')))
            header = true;
    }
    // In a heading row a blank cell still gives its series a name, the column's letters.
    for (int c = firstValue; c <= r.col2; ++c)
        d.series << (header && !sheet.Text(r.row1, c).trimmed().isEmpty() ? sheet.Text(r.row1, c).trimmed()
                                                                           : ReportSheet::ColumnLetters(c));
    if (header)
        ++row;
    d.values.resize(d.series.size());
    for (; row <= qMin(r.row2, sheet.Rows()); ++row) {
        QVector<double> line;
        bool any = false;
        for (int c = firstValue; c <= r.col2; ++c) {
            const std::optional<double> v = CellNumber(sheet.Text(row, c));
            any = any || v.has_value();
            line << v.value_or(0);
        }
        // Rows without a number, such as blank ones, add no category. In the other rows a cell
        // that isn't a number counts as 0, so all series keep the same length.
        if (!any)
            continue;
        // Without labels a category is the row's position in the range, counting a heading row:
        // the first value below one is "2".
        d.categories << (labels ? sheet.Text(row, r.col1).trimmed() : QString::number(row - r.row1 + 1));
        for (int s = 0; s < line.size(); ++s)
            d.values[s] << line.at(s);
    }
    return d;
}

void ReportChartPainter::Paint(QPainter &painter, const ReportSheet &sheet, const ReportChart &chart, const QRectF &rect)
{
    if (rect.width() < 8 || rect.height() < 8)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps the narrower strip that PaintOverRows may have set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, Qt::white);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a unit inwards, so that the whole width of the outline falls inside the clip.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    QRectF area = rect.adjusted(6, 6, -6, -6);
    // Pixel sizes in sheet units, as the cells' fonts: the painter's scale fits every device.
    QFont font = ReportRenderer::PrintFont(QFont(sheet.DefaultFont().family));
    font.setPixelSize(11);
    if (!chart.title.isEmpty()) {
        QFont titleFont = font;
        titleFont.setPixelSize(15);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        const double h = QFontMetricsF(titleFont).height();
        ReportRenderer::DrawText(painter, QRectF(area.left(), area.top(), area.width(), h), Qt::AlignCenter, chart.title);
        // Title and legend each lower the top of area, so what is drawn next gets only the space
        // left.
        area.setTop(area.top() + h + 4);
    }
    const ReportChartData d = ReportChartData::Of(sheet, chart);
    // A legend of the series above the plot when there is more than one.
    if (!d.IsEmpty() && chart.kind != ReportChart::Pie && d.series.size() > 1) {
        painter.setFont(font);
        const QFontMetricsF fm(font);
        double x = area.left();
        for (int s = 0; s < d.series.size(); ++s) {
            painter.fillRect(QRectF(x, area.top() + 2, fm.height() - 4, fm.height() - 4), SeriesColor(s));
            painter.setPen(Qt::black);
            ReportRenderer::DrawText(painter, QPointF(x + fm.height(), area.top() + fm.ascent()), d.series.at(s));
            x += fm.height() + fm.horizontalAdvance(d.series.at(s)) + 10;
        }
        area.setTop(area.top() + fm.height() + 4);
    }
    if (d.IsEmpty()) {
        painter.setFont(font);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        ReportRenderer::DrawText(painter, area, Qt::AlignCenter, ReportChart::KindName(chart.kind) + QStringLiteral("（无数据）"));
    } else if (chart.kind == ReportChart::Pie) {
        PaintPie(painter, d, area, font);
    } else {
        PaintAxesChart(painter, d, chart.kind, area, font);
    }
    painter.restore();
}

void ReportChartPainter::PaintOverRows(QPainter &painter, const ReportSheet &sheet, int firstRow, int lastRow,
                                       const QVector<double> &left)
{
    for (const ReportChart &chart : sheet.Charts()) {
        const ReportRange &r = chart.place;
        // left is indexed by column number, and a negative entry marks a column that isn't painted
        // here. A chart is painted only where its first column is.
        if (r.row2 < firstRow || r.row1 > lastRow || r.col1 >= left.size() || left.at(r.col1) < 0)
            continue;
        const double x = left.at(r.col1);
        // The chart's columns painted side by side from its first one: the rest of it lies on
        // no page of this band.
        double shown = 0;
        // left must hold plain sums of sheet pixel widths, because the comparison is exact: scaled
        // positions would end the strip after the first column.
        for (int c = r.col1; c <= r.col2 && c < left.size() && left.at(c) == x + shown; ++c)
            shown += sheet.ColWidth(c);
        // The chart's top from the top of firstRow: above it when the chart began earlier.
        double y = 0;
        // y is 0 at the top of firstRow. With rows 22 high, a chart over rows 5 to 12 on a page
        // starting at row 8 gets y -66 and height 176, so each page shows its own part of the same
        // picture.
        for (int row = r.row1; row < firstRow; ++row)
            y -= sheet.RowHeight(row);
        for (int row = firstRow; row < r.row1; ++row)
            y += sheet.RowHeight(row);
        double height = 0;
        for (int row = r.row1; row <= r.row2; ++row)
            height += sheet.RowHeight(row);
        painter.save();
        // The chart is laid out at its full width and cut to the columns shown, not squeezed into
        // them.
        painter.setClipRect(QRectF(x, y, shown, height), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        Paint(painter, sheet, chart, QRectF(x, y, ColumnLeft(sheet, r.col2 + 1) - ColumnLeft(sheet, r.col1), height));
        painter.restore();
    }
}

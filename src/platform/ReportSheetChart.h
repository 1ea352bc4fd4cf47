#pragma once
// Charts laid over a template's cells: a bar, line or pie chart drawn over a range of cells
// (its place) from the values of another range (its data), read from the filled sheet, so
// that the chart follows the print job's rows. A template keeps them as an optional record;
// the renderer draws them over the cells on screen, in print and in PDF.
//
// The data range is read as a small table: its first column holds the category labels
// (a range of one column has its row numbers as labels), each further column a series; a
// first row whose value cells hold text that is not a number names the series. Rows without
// any number (blank padding rows, fields not filled yet) are left out. A pie shows the first
// series.

#include <QJsonObject>
#include <QString>
#include <QRectF>
#include <QStringList>
#include <QVector>

#include <optional>

class QPainter;
class ReportSheet;

// A range of cells, first row and column to last, counted from 1.
struct ReportRange
{
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool operator==(const ReportRange &o) const = default;
};

struct ReportChart
{
    enum Kind { Bar = 0, Line, Pie, KindCount };
    int kind = Bar;
    ReportRange place;  // the cells the chart covers
    ReportRange data;   // the cells it reads
    QString title;
    bool operator==(const ReportChart &o) const = default;

    static constexpr int MaxTitle = 200;
    static constexpr int MaxCharts = 64;

    // "柱形图", "折线图", "饼图" by kind.
    static QString KindName(int kind);

    // The record of the template file, and back; a record that cannot be read exactly as
    // written is refused, *why naming what is wrong.
    QJsonObject ToJson() const;
    static std::optional<ReportChart> FromJson(const QJsonObject &o, int sheetRows, int sheetCols, QString *why);

    // "B3:D9" (one cell: "B3"), and back; rows and columns of at least 1 and within the
    // largest template.
    static QString RangeText(const ReportRange &r);
    static std::optional<ReportRange> ParseRange(const QString &text);

    // Lines inserted (delta > 0, before at) or removed (delta < 0, at .. at - delta - 1) while
    // designing: both ranges move with their cells and shrink when lines of theirs go; false
    // when the chart loses all the lines of its place.
    bool Shift(bool rows, int at, int delta);
    // Rows inserted by the fill after a detail band that ends at before - 1: the place moves
    // down when it lies below them; a data range that reaches the band grows by them, so that
    // it reads every copy of the band's rows.
    void FillRowsInserted(int before, int count);
};

// What a chart shows, read from the sheet's cells.
struct ReportChartData
{
    QStringList categories;
    QStringList series;
    QVector<QVector<double>> values;  // values[series][category]
    bool IsEmpty() const { return categories.isEmpty() || series.isEmpty(); }

    static ReportChartData Of(const ReportSheet &sheet, const ReportChart &chart);
};

namespace ReportChartPainter
{
// Draws one chart into rect (96-DPI pixels of the painter).
void Paint(QPainter &painter, const ReportSheet &sheet, const ReportChart &chart, const QRectF &rect);

// Draws the sheet's charts that reach into rows firstRow..lastRow, the painter's origin at
// the top of firstRow; left[c] is where column c is painted (-1: not painted), as the
// renderer lays out a band of columns after its title columns. A chart goes with its first
// column: drawn where that column is painted and cut at the first of its columns that is not
// painted beside it, so that it never lies over another band's cells. A chart begun on an
// earlier page shows its part that lies on these rows.
void PaintOverRows(QPainter &painter, const ReportSheet &sheet, int firstRow, int lastRow, const QVector<double> &left);
}

#pragma once
// How a cell's text goes into its cell on paper: whole, never cut at the cell's edge and never
// smaller than a size a person reads. A line wider than its cell is drawn in a smaller font,
// down to FloorPixels; wider still, it wraps at that size (between CJK characters, between
// words elsewhere, inside a word only when the word alone is wider than the cell), and the
// row is made as tall as its lines need.

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QPainter;
class ReportSheet;

namespace ReportCellText
{
// 6 pt at 96 DPI: the smallest printed text.
constexpr int MinPixels = 8;

// The smallest a font of this pixel size is made to fit its cell: 70% of its size, never
// below MinPixels (a font smaller than that stays as it is).
int FloorPixels(int pixels);

// The text's lines in the font's size or smaller, as drawn into a box width wide.
struct Fit
{
    int pixels = 0;       // the font's pixel size the text is drawn in
    QStringList lines;    // one entry: drawn as one text, as it stands
    bool wrapped = false; // broken into lines here (else drawn as the text stands)
    double height = 0;    // the height the lines take
};
// wrap: the cell wraps its text by itself (at its own size).
Fit FitIn(const QFont &font, double width, const QString &text, bool wrap);

// The height a box needs for the text, its padding of a pixel above and below included; 0
// when the text stands on one line (the row keeps its height whatever its font).
double NeededHeight(const QFont &font, double width, const QString &text, bool wrap);

// Draws the text in box by the fit (the painter's font the cell's font at its own size).
void Draw(QPainter &painter, const QRectF &box, int flags, const QString &text);

// The height row prints at: its own, or what a cell of it needs for its text's lines (a join
// over several rows asks it of its last row); a page number measured as of a long print.
// printableWidth: the paper's printable width it prints on in 96-DPI pixels (below 0: the
// sheet's own paper's), which says the bands of columns its cells are laid out in.
double PrintedRowHeight(const ReportSheet &sheet, int row, double printableWidth = -1);

// Draws lines first..first+count-1 of the text's fit in box from its top: a part of a row
// printed over several pages.
void DrawPart(QPainter &painter, const QRectF &box, int flags, const QString &text, int first, int count);

// Widens the columns so that no word of a cell's text (a code, a number, an amount: a run of
// characters other than CJK and spaces, up to 64 of them) breaks at the smallest size its
// cell draws at, no column past the paper's printable width. A template that fits its paper
// keeps fitting: the room comes from its other columns, and a word breaks only when they
// have none left to give; a sheet built from a grid widens and is printed in bands.
void FitWords(ReportSheet &sheet);

// A row printed in parts, on a page and the pages after it: each part's height, and for each
// cell with a text (by its first column) the first of its lines each part prints, then its
// line count, and the width its lines are laid out in (the narrowest part of it a band of
// columns prints, so that every band prints the same lines). A text of one line prints on
// the first part.
struct Parts
{
    QVector<double> heights;
    QHash<int, QVector<int>> firstLines;
    QHash<int, double> widths;
};
// The parts of row when its first part may take firstRoom and every further one room
// (pixels), on paper of printableWidth (PrintedRowHeight's); a join over several rows is split
// with the first row of it split (earlier: the rows split before, by row), its first part's
// lines filling the join's rows above too. The first part is taller than firstRoom when a
// line of one of its texts is.
Parts SplitRow(const ReportSheet &sheet, int row, double firstRoom, double room, double printableWidth = -1,
               const QHash<int, Parts> &earlier = {});

// Sets every row's height to the height it prints at, its columns widened first (FitWords):
// what a filled sheet shows and pages by.
void FitRows(ReportSheet &sheet);
}  // namespace ReportCellText

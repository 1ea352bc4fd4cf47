// What a shipped template prints is what a person reads: every value whole in its cell and at
// 6 pt at least (its row grown when it wraps), a value that looks like a formula printed as it
// reads, and every page of a multi-page print headed by its captions and numbered. Checked on
// the PDF as pdftotext reads it back, for named cases and for generated ones over every
// shipped template.

#include "FlexGrid.h"
#include "PdfText.h"
#include "PrintedPaper.h"
#include "ReportCellText.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "SeededCases.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace tst_printreadable
{
namespace
{
constexpr double FloorPoints = 5.95;

QString Shipped(const QString &name)
{
    return qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report/") + name;
}

// A value as a check reads it: the lines it may be broken into joined, spaces left out.
QString Joined(QString text)
{
    return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
}

// The sheet written to a PDF and read back, page by page.
struct Printed
{
    QList<QList<PdfText::PlacedWord>> pages;
    QString why;
};

Printed Print(const ReportSheet &sheet)
{
    Printed out;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("print.pdf"));
    if (!ReportRenderer::ExportPdf(sheet, path, &out.why))
        return out;
    out.pages = PdfText::WordsByPage(path);
    if (out.pages.isEmpty())
        out.why = QStringLiteral("pdftotext read nothing");
    return out;
}

QString PageText(const QList<PdfText::PlacedWord> &words)
{
    QString text;
    for (const PdfText::PlacedWord &w : words)
        text += w.text;
    return text;
}

// Where each column is printed on each page, in points from the page's left edge (a column
// not printed on a page has none), as the renderer lays out its bands of columns.
struct Layout
{
    ReportRenderer::PagePlan plan;
    QVector<QPair<int, int>> bands;
    QVector<QHash<int, QPair<double, double>>> columns;  // per page
};

Layout LayoutOf(const ReportSheet &sheet)
{
    Layout l;
    const QPageLayout page = ReportRenderer::LayoutOf(sheet.Page());
    // Millimetres, as the renderer measures the page (its points are rounded).
    const QRectF mm = page.paintRect(QPageLayout::Millimeter);
    const QRectF paint(mm.left() / 25.4 * 72, mm.top() / 25.4 * 72, mm.width() / 25.4 * 72, mm.height() / 25.4 * 72);
    const double heightPx = mm.height() / 25.4 * 96, widthPx = mm.width() / 25.4 * 96;
    l.plan = ReportRenderer::Plan(sheet, heightPx);
    l.bands = ReportRenderer::ColumnBands(sheet, widthPx);
    const int titles = ReportRenderer::TitleCols(sheet, widthPx);
    for (const auto &[c1, c2] : std::as_const(l.bands)) {
        QHash<int, QPair<double, double>> at;
        double x = paint.left();
        auto add = [&](int c) {
            at.insert(c, {x, x + sheet.ColWidth(c) * 0.75});
            x += sheet.ColWidth(c) * 0.75;
        };
        for (int c = 1; c <= qMin(titles, c1 - 1); ++c)
            add(c);
        for (int c = c1; c <= c2; ++c)
            add(c);
        for (int p = 0; p < l.plan.pages.size(); ++p)
            l.columns.append(at);
    }
    return l;
}

// The text printed within columns c1..c2, page after page, each page's words top to bottom.
QString ColumnsText(const Layout &l, const Printed &printed, int c1, int c2)
{
    QString text;
    for (int p = 0; p < printed.pages.size() && p < l.columns.size(); ++p) {
        const auto &at = l.columns.at(p);
        if (!at.contains(c1) || !at.contains(c2))
            continue;
        const double x1 = at.value(c1).first - 1, x2 = at.value(c2).second + 1;
        QList<PdfText::PlacedWord> in;
        for (const PdfText::PlacedWord &w : printed.pages.at(p))
            if (w.box.left() >= x1 && w.box.right() <= x2)
                in.append(w);
        std::stable_sort(in.begin(), in.end(), [](const auto &a, const auto &b) {
            return qAbs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        for (const PdfText::PlacedWord &w : std::as_const(in))
            text += w.text;
    }
    return text;
}

// The texts of a template's header rows that are captions: neither fields nor formulas. A
// header row more than about half a page tall prints once, not on every page: its captions
// go to *once (read at least once) instead.
QStringList CaptionsOf(const ReportSheet &filled, const ReportSheet &tmpl, const QPageLayout &paper, QStringList *once)
{
    QStringList captions;
    const int header = filled.Page().headerRows;
    const QRectF printable = paper.paintRect(QPageLayout::Millimeter);
    const double height = printable.height() / 25.4 * 96, width = printable.width() / 25.4 * 96;
    // The header rows every page repeats, and how tall they are: a header that leaves a page
    // little room for the row below it (half a page of a taller one) is printed once.
    double repeated = 0;
    for (int r = 1; r <= header; ++r)
        if (const double h = ReportCellText::PrintedRowHeight(filled, r, width); h <= height / 2 * 0.9)
            repeated += h;
    const double next = header < filled.Rows() ? qMin(ReportCellText::PrintedRowHeight(filled, header + 1, width), height / 2) : 0;
    const bool headerOnce = repeated + next > height * 0.9;
    for (int r = 1; r <= header; ++r)
        for (int c = 1; c <= tmpl.Cols(); ++c) {
            const QString t = tmpl.Text(r, c).trimmed();
            if (!t.isEmpty() && !t.contains(QLatin1Char('{')) && !t.startsWith(QLatin1Char('=')) && tmpl.UserString(r, c).isEmpty())
                (headerOnce || ReportCellText::PrintedRowHeight(filled, r, width) > height / 2 * 0.9 ? *once : captions) << t;
        }
    return captions;
}

// The longest values a user may store, and texts that look like what templates hold.
const QStringList &FormulaTexts()
{
    static const QStringList texts = {QStringLiteral("=Page()"), QStringLiteral("{main.Code}"), QStringLiteral("=SUM(A1)"),
                                      QStringLiteral("=\"第\"&Page()&\"页\""), QStringLiteral("=Now()"),
                                      QStringLiteral("{detail.CLName}"), QStringLiteral("=FieldPageCount(\"@SumP\",0)")};
    return texts;
}

QString Chars(SeededCases &cases, const QString &pool, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += pool.at(cases.Int(0, int(pool.size()) - 1));
    return s;
}

// A field's value: a number for a field that counts or sums, a date for a date; otherwise a
// name of the longest length, a code, or a text that looks like a formula.
QVariant ValueFor(SeededCases &cases, const QString &field, bool numeric)
{
    static const QRegularExpression number(QStringLiteral("amount|price|sum|money|count|cost|cess|fjs|sjsr|kfl|rate"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral("date|time"), QRegularExpression::CaseInsensitiveOption);
    if (numeric || number.match(field).hasMatch())
        return cases.Chance(0.5) ? QVariant(double(cases.Int64(-99999999, 999999999)) / 100) : QVariant(cases.Int(0, 99999));
    if (date.match(field).hasMatch())
        return QStringLiteral("2026-12-%1 23:59:59").arg(cases.Int(10, 28));
    switch (cases.Int(0, 3)) {
    case 0:
        return cases.Pick(FormulaTexts());
    case 1:
        // A code as long as codes are stored.
        return Chars(cases, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"), cases.Int(13, 20));
    default:
        // A name as long as a name is stored: 40 characters, Chinese or mixed with words.
        return cases.Chance(0.7) ? Chars(cases, QStringLiteral("泉浴桑拿足疗按摩茶饮矿水毛巾香皂柠檬红枣枸杞蜂蜜菊花龙井普洱铁观音"), 40)
                                 : QStringLiteral("Deluxe ") + Chars(cases, QStringLiteral("abcdefghijklmnop"), 10)
                                       + QStringLiteral(" herbal foot soak ") + Chars(cases, QStringLiteral("qrstuvwxyz"), 5);
    }
}

struct Fields
{
    QStringList main, detail;
    QSet<QString> numeric;
    QStringList params;
};

Fields FieldsOf(const ReportSheet &tmpl)
{
    static const QRegularExpression field(QStringLiteral("\\{([^{}]+)\\}"));
    static const QRegularExpression aggregate(QStringLiteral("\\bSUM\\(\\s*detail\\.(\\w+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    Fields f;
    for (int r = 1; r <= tmpl.Rows(); ++r)
        for (int c = 1; c <= tmpl.Cols(); ++c) {
            const QString text = tmpl.Text(r, c);
            const bool formula = text.startsWith(QLatin1Char('='));
            for (auto it = field.globalMatch(text); it.hasNext();) {
                const QString ref = it.next().captured(1).trimmed();
                const int dot = ref.indexOf(QLatin1Char('.'));
                const QString scope = dot < 0 ? QString() : ref.left(dot).toLower();
                const QString name = ref.mid(dot + 1);
                QStringList &list = scope == QLatin1String("detail") || !tmpl.IsMainDetail() ? f.detail : f.main;
                if (!list.contains(name))
                    list << name;
                if (formula)
                    f.numeric.insert(name);
            }
            for (auto it = aggregate.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1);
                f.numeric.insert(name);
                if (!f.detail.contains(name))
                    f.detail << name;
            }
            const QString names = tmpl.UserString(r, c).trimmed();
            if (!names.isEmpty() && !(r == 1 && c == 1 && names.toInt() > 0))
                for (const QString &k : names.split(QLatin1Char('|')))
                    if (!k.isEmpty() && !f.params.contains(k))
                        f.params << k;
        }
    return f;
}

// A grid as an analysis window shows one: a caption row over lines of codes, names and figures.
QStringList FillGrid(FlexGrid &grid, SeededCases &cases, int lines, QStringList *values)
{
    const QStringList keys = {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Unit"), QStringLiteral("Amount"),
                              QStringLiteral("SumP")};
    const QStringList captions = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                  QStringLiteral("数量"), QStringLiteral("金额")};
    grid.SetCols(int(keys.size()));
    grid.SetRows(lines + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (int c = 0; c < keys.size(); ++c) {
        grid.SetColKey(c, keys.at(c));
        grid.SetColWidth(c, c == 1 ? 2400 : 1200);
        grid.SetTextMatrix(0, c, captions.at(c));
    }
    for (int r = 1; r <= lines; ++r)
        for (int c = 0; c < keys.size(); ++c) {
            const QString v = ValueFor(cases, keys.at(c), false).toString();
            grid.SetTextMatrix(r, c, v);
            if (values && c != 3 && c != 4)
                *values << v;
        }
    return captions;
}

// What a generated print must read back, from its data alone.
struct Expected
{
    QHash<QString, int> once;     // texts of the lines: whole, exactly this often
    QStringList atLeastOnce;      // texts of the head and the parameters (repeated on pages)
    QStringList inOrder;          // one text of each line, in the lines' order
    QVector<QPair<double, int>> numbers;  // amounts and totals, each with its decimals: read exactly as often
    QVector<QPair<double, int>> perPage;  // those of rows that may print on every page: once a page at most
    QVector<QPair<double, int>> inText;   // those printed within a text: may be read as a figure
    QStringList captions;
    bool banded = false;  // the filled sheet is wider than its paper
};

// A long text of about length characters, each its own by its serial number.
QString LongText(SeededCases &cases, int serial, int length)
{
    static const QString cjk = QStringLiteral("泉浴桑拿足疗按摩茶饮矿水毛巾香皂柠檬红枣枸杞蜂蜜菊花龙井普洱铁观音");
    QString text = QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
    while (text.size() < length)
        text += cases.Chance(0.1) ? QStringLiteral(" soak") + Chars(cases, QStringLiteral("abcdefghijklmnop"), 5) + QLatin1Char(' ')
                                  : Chars(cases, cjk, 20);
    return text;
}

// A text a user may store: a name of 40, a text of several lines, a remark up to 10,000
// characters (once in a while), a code up to 50 characters or one that looks like a formula.
// Each is its own (a serial number in it) so that it is counted where it is.
QString GeneratedText(SeededCases &cases, int serial, bool *longOne)
{
    static const QString cjk = QStringLiteral("泉浴桑拿足疗按摩茶饮矿水毛巾香皂柠檬红枣枸杞蜂蜜菊花龙井普洱铁观音");
    const QString tag = QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
    switch (cases.Int(0, 9)) {
    case 0:
        return cases.Pick(FormulaTexts()) + tag;
    case 1:
    case 2:
        // A code as long as a code column takes.
        return QStringLiteral("K") + tag + Chars(cases, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789-"), cases.Int(8, 45));
    case 3: {
        // A value of several lines, typed that way.
        QStringList lines;
        for (int i = cases.Int(2, 5); i > 0; --i)
            lines << Chars(cases, cjk, cases.Int(1, 12));
        return tag + lines.join(QLatin1Char('\n'));
    }
    case 4:
        if (!*longOne && cases.Chance(0.25)) {
            *longOne = true;
            return LongText(cases, serial, cases.Int(500, 10000));
        }
        [[fallthrough]];
    default:
        return cases.Chance(0.7) ? tag + Chars(cases, cjk, 36)
                                 : QStringLiteral("Deluxe ") + Chars(cases, QStringLiteral("abcdefghijklmnop"), 10) + QStringLiteral(" herbal ")
                                       + tag + QStringLiteral(" foot soak");
    }
}

// An amount up to the largest the column takes for lines of it summed, in cents; on a
// receipt's roll, whose three columns of figures hold no more, up to 99,999,999.99.
double GeneratedAmount(SeededCases &cases, int lines, bool roll = false)
{
    const qint64 most = (roll ? 9999999999LL : 999999999999999LL) / qMax(1, lines);
    return double(cases.Chance(0.3) ? most : cases.Int64(-most / 10, most)) / 100;
}

bool Numeric(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("amount|price|sum|money|count|cost|cess|fjs|sjsr|kfl|rate"),
                                           QRegularExpression::CaseInsensitiveOption);
    return number.match(field).hasMatch();
}

// A grid of up to 30 columns as an analysis window shows one: codes and names first (they
// head every band of a wide print), then texts and amounts, its last line the 合计 it sums.
QStringList FillWideGrid(FlexGrid &grid, SeededCases &cases, int lines, Expected *e)
{
    const int cols = cases.Chance(0.3) ? cases.Int(8, 30) : cases.Int(2, 7);
    QStringList keys{QStringLiteral("CLCode"), QStringLiteral("CLName")};
    for (int c = 2; c < cols; ++c)
        keys << (cases.Chance(0.5) ? QStringLiteral("SumP%1").arg(c) : QStringLiteral("Remark%1").arg(c));
    grid.SetCols(cols);
    grid.SetRows(lines + 2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    QStringList captions;
    bool longOne = false;
    int serial = 0;
    for (int c = 0; c < cols; ++c) {
        grid.SetColKey(c, keys.at(c));
        grid.SetColWidth(c, cases.Int(600, 2600));
        captions << QStringLiteral("栏%1").arg(c + 1) + (c < 2 ? QStringLiteral("编码名称").mid(c * 2, 2) : QString());
        grid.SetTextMatrix(0, c, captions.last());
        if (Numeric(keys.at(c))) {
            grid.SetColDataType(c, FlexGrid::dtDouble);
            double sum = 0;
            for (int r = 1; r <= lines; ++r) {
                const double v = GeneratedAmount(cases, lines);
                sum += v;
                grid.SetTextMatrix(r, c, QString::number(v, 'f', 2));
                e->numbers.append({v, 2});
            }
            grid.SetTextMatrix(lines + 1, c, QString::number(sum, 'f', 2));
            e->numbers.append({sum, 2});
            continue;
        }
        for (int r = 1; r <= lines; ++r) {
            const QString v = c == 0 ? QStringLiteral("K%1").arg(++serial, 4, 10, QLatin1Char('0'))
                                           + Chars(cases, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"), cases.Int(8, 45))
                                     : GeneratedText(cases, ++serial, &longOne);
            grid.SetTextMatrix(r, c, v);
            // The code and name head every band: read at least once there.
            if (c < 2)
                e->atLeastOnce << v;
            else
                e->once[v] += 1;
            if (c == 0)
                e->inOrder << v;
        }
    }
    grid.SetTextMatrix(lines + 1, 1, QStringLiteral("合计"));
    return captions;
}

// The template's cells that show a field, by field (lower case): the decimals they show it
// with, and which of them the detail band repeats; and the totals its cells sum
// (SUM(detail.Field)) with their decimals.
struct Shown
{
    QHash<QString, int> decimals;
    QSet<QString> band;
    QVector<QPair<QString, int>> sums;
    // The fields and sums shown in rows that may print on every page (header and closing rows).
    QSet<QString> everyPage;
    // The fields shown within a text of more ("{detail.OutAccount} {detail.InAccount}").
    QSet<QString> inText;
};
Shown ShownOf(const ReportSheet &tmpl)
{
    static const QRegularExpression field(QStringLiteral("^\\{(?:detail\\.|main\\.)?(\\w+)\\}$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sum(QStringLiteral("^=\\s*SUM\\(\\s*detail\\.(\\w+)\\s*\\)$"), QRegularExpression::CaseInsensitiveOption);
    Shown shown;
    const ReportPage &page = tmpl.Page();
    int closing = tmpl.Rows() - qMax(0, page.footerRows) - qMax(0, page.preFooterRows);
    // A row with the page number closes every page with the rows below it.
    for (int r = 1; r <= tmpl.Rows(); ++r)
        for (int c = 1; c <= tmpl.Cols(); ++c)
            if (r > page.headerRows && ReportSheet::PageText(tmpl.Text(r, c), 1, 1))
                closing = qMin(closing, r - 1);
    for (int r = 1; r <= tmpl.Rows(); ++r)
        for (int c = 1; c <= tmpl.Cols(); ++c) {
            const ReportCell &cell = tmpl.Cell(r, c);
            const int decimals = cell.decimals >= 0 ? cell.decimals : 2;
            const bool repeated = r <= page.headerRows || r > closing;
            if (const QRegularExpressionMatch m = field.match(cell.text.trimmed()); m.hasMatch()) {
                shown.decimals.insert(m.captured(1).toLower(), decimals);
                if (cell.text.contains(QLatin1String("{detail."), Qt::CaseInsensitive))
                    shown.band.insert(m.captured(1).toLower());
                if (repeated)
                    shown.everyPage.insert(m.captured(1).toLower());
            } else if (const QRegularExpressionMatch s = sum.match(cell.text.trimmed()); s.hasMatch()) {
                shown.sums.append({s.captured(1).toLower(), decimals});
            } else {
                static const QRegularExpression inText(QStringLiteral("\\{(?:detail\\.|main\\.)?(\\w+)\\}"), QRegularExpression::CaseInsensitiveOption);
                for (auto it = inText.globalMatch(cell.text); it.hasNext();)
                    shown.inText.insert(it.next().captured(1).toLower());
                if (repeated)
                    shown.everyPage.insert(QStringLiteral("sum:") + s.captured(1).toLower());
            }
        }
    return shown;
}

// The papers a print dialog offers.
struct Paper
{
    QString name;
    QPageSize size;
    QPageLayout::Orientation orientation;
};
const QVector<Paper> &Papers()
{
    static const QVector<Paper> papers = {
        {QStringLiteral("A4"), QPageSize(QPageSize::A4), QPageLayout::Portrait},
        {QStringLiteral("A4 landscape"), QPageSize(QPageSize::A4), QPageLayout::Landscape},
        {QStringLiteral("A5"), QPageSize(QPageSize::A5), QPageLayout::Portrait},
        {QStringLiteral("A6"), QPageSize(QPageSize::A6), QPageLayout::Portrait},
        {QStringLiteral("80 mm roll"), QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait}};
    return papers;
}

// The part of the generated cases this run plays: SPADESK_SLICE="k/N" plays every N-th case
// from the k-th (0-based), so that N runs side by side play them all; the named cases run in
// the first.
struct Slice
{
    int index = 0, count = 1;
};
Slice SliceOf()
{
    const QStringList parts = qEnvironmentVariable("SPADESK_SLICE").split(QLatin1Char('/'));
    Slice slice;
    if (parts.size() == 2 && parts.at(1).toInt() > 0 && parts.at(0).toInt() >= 0 && parts.at(0).toInt() < parts.at(1).toInt())
        slice = {parts.at(0).toInt(), parts.at(1).toInt()};
    return slice;
}

// What the paper reads against what the data holds, nothing taken from the renderer's plan.
QStringList PaperFaults(const QList<PrintedPaper::Page> &pages, const Expected &e, bool roll)
{
    QStringList faults = PrintedPaper::Crowded(pages);
    if (!roll)
        faults += PrintedPaper::Unnumbered(pages);
    for (int p = 0; p < pages.size(); ++p)
        for (const PdfText::PlacedWord &w : pages.at(p).words)
            if (PdfText::PointSize(w) < FloorPoints)
                faults << QStringLiteral("page %1: %2 at %3 pt").arg(p + 1).arg(w.text).arg(PdfText::PointSize(w), 0, 'f', 2);
    for (auto it = e.once.cbegin(); it != e.once.cend(); ++it)
        if (const qsizetype n = PrintedPaper::Find(pages, it.key()).size(); n != it.value())
            faults << QStringLiteral("%1 read %2 times, the data holds it %3 times").arg(it.key().left(80)).arg(n).arg(it.value());
    for (const QString &v : e.atLeastOnce)
        if (PrintedPaper::Find(pages, v).isEmpty())
            faults << QStringLiteral("%1 is not read whole").arg(v.left(80));
    for (const QString &v : e.atLeastOnce + e.once.keys())
        faults += PrintedPaper::Broken(pages, v);
    PrintedPaper::Place last{-1, 0, 0};
    for (const QString &v : e.inOrder) {
        const QVector<PrintedPaper::Place> at = PrintedPaper::Find(pages, v);
        if (at.isEmpty())
            continue;
        const PrintedPaper::Place first = *std::min_element(at.begin(), at.end());
        if (!(last < first))
            faults << QStringLiteral("%1 is read before the line above it").arg(v.left(80));
        last = first;
    }
    // Each figure read as often as the data holds it, those of rows that may head or close
    // each page once a page at most; figures that print alike (within their decimals) are
    // read for each other.
    struct Figure
    {
        double value = 0;
        int decimals = 0, exact = 0, perPage = 0, inText = 0;
    };
    QVector<Figure> figures;
    const auto add = [&](const QPair<double, int> &n, int Figure::*count) {
        auto it = std::find_if(figures.begin(), figures.end(), [&](const Figure &f) { return f.value == n.first && f.decimals == n.second; });
        if (it == figures.end())
            it = figures.insert(figures.end(), Figure{n.first, n.second, 0, 0, 0});
        *it.*count += 1;
    };
    for (const auto &n : e.numbers)
        add(n, &Figure::exact);
    for (const auto &n : e.perPage)
        add(n, &Figure::perPage);
    for (const auto &n : e.inText)
        add(n, &Figure::inText);
    const auto within = [](const Figure &f) { return 0.5 * std::pow(10.0, -f.decimals) + 1e-9 * qMax(1.0, qAbs(f.value)); };
    for (const Figure &f : std::as_const(figures)) {
        int most = 0;
        for (const Figure &g : std::as_const(figures))
            if (qAbs(g.value - f.value) <= within(f) + within(g))
                most += g.exact + g.inText + g.perPage * int(pages.size());
        const int n = PrintedPaper::NumberCount(pages, f.value, f.decimals);
        if (n < f.exact + f.perPage || (n > most && f.exact + f.perPage > 0))
            faults << QStringLiteral("%1 read %2 times on %3 pages, the data holds it %4 times (%5 of them on rows that may head or close each page)")
                          .arg(QString::number(f.value, 'f', f.decimals))
                          .arg(n)
                          .arg(pages.size())
                          .arg(f.exact + f.perPage)
                          .arg(f.perPage);
    }
    // Every page headed: by all the captions where the sheet is as wide as its paper and its
    // first page shows them all (a head row taller than a page puts the rows below it on
    // later pages), else by those of its band of columns.
    bool allOnFirst = !e.banded && !pages.isEmpty();
    for (const QString &c : e.captions)
        allOnFirst = allOnFirst && !PrintedPaper::Find({pages.first()}, c).isEmpty();
    for (int p = 0; p < pages.size(); ++p) {
        int shown = 0;
        for (const QString &c : e.captions) {
            // A caption wrapped in its cell reads down its lines.
            const bool on = !PrintedPaper::Find({pages.at(p)}, c).isEmpty();
            shown += on;
            if (allOnFirst && !on)
                faults << QStringLiteral("page %1 lacks the caption %2").arg(p + 1).arg(c);
        }
        if (!e.captions.isEmpty() && !shown)
            faults << QStringLiteral("page %1 has no caption").arg(p + 1);
    }
    if (faults.size() > 10)
        faults.erase(faults.begin() + 10, faults.end());
    return faults;
}
}  // namespace

class TestPrintReadable : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (SliceOf().index > 0 && qstrcmp(QTest::currentTestFunction(), "everyShippedTemplatePrintsReadably") != 0)
            QSKIP("the first slice prints the named cases");
    }

    // A 40-character goods name on a bill and on its 套打: whole in its column, at 6 pt at
    // least, on lines of a row grown taller than the template's.
    void longNameGrowsItsRow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("销售单") << QStringLiteral("销售单.tab");
        QTest::newRow("销售单据套打") << QStringLiteral("销售单据套打.tab");
    }
    void longNameGrowsItsRow()
    {
        QFETCH(QString, file);
        const QString name = QStringLiteral("精选特级长白山野生人参灵芝枸杞红枣桂圆莲子百合银耳燕窝养生滋补足浴药包礼盒装特惠");
        QCOMPARE(name.size(), 40);
        ReportSheet tmpl;
        QVERIFY(tmpl.Load(Shipped(file)));
        ReportTable main, detail;
        main.fields = {QStringLiteral("Code"), QStringLiteral("BillDate"), QStringLiteral("Customer"), QStringLiteral("OutCK"),
                       QStringLiteral("AuthMan")};
        main.rows.append({QStringLiteral("XC202612259000"), QStringLiteral("2026-12-25"), QStringLiteral("甲"), QStringLiteral("总仓"),
                          QStringLiteral("张三")});
        detail.fields = {QStringLiteral("BillCode"), QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Unit"),
                         QStringLiteral("Amount"), QStringLiteral("CJPrice"), QStringLiteral("Price"), QStringLiteral("SumP")};
        detail.rows.append({QStringLiteral("XC202612259000"), QStringLiteral("6901234567892"), name, QStringLiteral("盒"), 2, 99.5,
                            99.5, 199.0});
        ReportSheet sheet = tmpl;
        QVERIFY(sheet.Fill(&main, &detail, ReportParams()));
        int row = 0, col = 0;
        for (int r = 1; r <= sheet.Rows() && !row; ++r)
            for (int c = 1; c <= sheet.Cols(); ++c)
                if (sheet.Text(r, c) == name) {
                    row = r;
                    col = c;
                }
        QVERIFY(row > 0);
        QVERIFY2(sheet.RowHeight(row) > tmpl.RowHeight(row), qPrintable(QString::number(sheet.RowHeight(row))));
        const Printed printed = Print(sheet);
        QVERIFY2(printed.pages.size() == 1, qPrintable(printed.why));
        const Layout l = LayoutOf(sheet);
        QCOMPARE(ColumnsText(l, printed, col, col).count(name), 1);
        // The name's words: two lines at least, each at 6 pt or more.
        QSet<int> lines;
        QString read;
        for (const PdfText::PlacedWord &w : printed.pages.first()) {
            if (!name.contains(w.text) || w.text.size() < 3)
                continue;
            read += w.text;
            lines.insert(qRound(w.box.top()));
            QVERIFY2(PdfText::PointSize(w) >= FloorPoints, qPrintable(QStringLiteral("%1 at %2 pt").arg(w.text).arg(PdfText::PointSize(w))));
        }
        QVERIFY2(read == name, qPrintable(read));
        QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
    }

    // A bill of three pages: every page shows the title, the bill's number, the captions and
    // 第p页 共3页; every line once.
    void threePageBillIsHeadedOnEveryPage()
    {
        ReportSheet tmpl;
        QVERIFY(tmpl.Load(Shipped(QStringLiteral("销售单.tab"))));
        ReportTable main, detail;
        main.fields = {QStringLiteral("Code"), QStringLiteral("BillDate"), QStringLiteral("Customer"), QStringLiteral("OutCK")};
        main.rows.append({QStringLiteral("XC202612259000"), QStringLiteral("2026-12-25"), QStringLiteral("甲"), QStringLiteral("总仓")});
        detail.fields = {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Unit"), QStringLiteral("Amount"),
                         QStringLiteral("CJPrice"), QStringLiteral("SumP")};
        ReportSheet sheet;
        const QPageLayout layout = ReportRenderer::LayoutOf(tmpl.Page());
        for (int lines = 10; lines < 400; lines += 10) {
            detail.rows.clear();
            for (int i = 0; i < lines; ++i)
                detail.rows.append({QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("毛巾%1").arg(i), QStringLiteral("条"), 1, 3, 3});
            sheet = tmpl;
            QVERIFY(sheet.Fill(&main, &detail, ReportParams()));
            if (ReportRenderer::PageCount(sheet, layout) >= 3)
                break;
        }
        QCOMPARE(ReportRenderer::PageCount(sheet, layout), 3);
        const Printed printed = Print(sheet);
        QCOMPARE(printed.pages.size(), 3);
        QString all;
        for (int p = 0; p < 3; ++p) {
            const QString text = PageText(printed.pages.at(p));
            all += text;
            for (const QString &must : {QStringLiteral("销售单"), QStringLiteral("单号：XC202612259000"), QStringLiteral("编码"),
                                        QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                                        QStringLiteral("金额"), QStringLiteral("第%1页").arg(p + 1), QStringLiteral("共3页")})
                QVERIFY2(text.contains(must), qPrintable(QStringLiteral("page %1 lacks %2").arg(p + 1).arg(must)));
        }
        for (int i = 0; i < detail.rows.size(); ++i)
            QCOMPARE(all.count(QStringLiteral("毛巾%1条").arg(i)), 1);
        QCOMPARE(all.count(QStringLiteral("合计")), 1);
    }

    // A note of 3,000 characters in a cell joined over two header rows, above the captions:
    // the note prints once and goes on over pages (no page repeats its first lines over the
    // rest of it), the captions under it head the pages after it, and every line reads once.
    void joinedHeaderNotePrintsOnce()
    {
        ReportSheet tmpl;
        tmpl.Page().paper = QStringLiteral("A6");
        tmpl.SetCols(3);
        tmpl.SetRows(6);
        for (int c = 1; c <= 3; ++c)
            tmpl.SetColWidth(c, 90);
        tmpl.SetText(1, 1, QStringLiteral("会员备注"));
        tmpl.CellRef(1, 1).userNumber = 1;
        tmpl.Join(1, 1, 1, 3);
        tmpl.SetText(2, 1, QStringLiteral("{main.Note}"));
        tmpl.CellRef(2, 1).wrap = true;
        tmpl.Join(2, 3, 1, 3);
        const QStringList captions = {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("金额")};
        for (int c = 1; c <= 3; ++c)
            tmpl.SetText(4, c, captions.at(c - 1));
        tmpl.Page().headerRows = 4;
        tmpl.SetText(5, 1, QStringLiteral("{detail.Code}"));
        tmpl.SetText(5, 2, QStringLiteral("{detail.Name}"));
        tmpl.SetText(5, 3, QStringLiteral("{detail.SumP}"));
        tmpl.SetText(6, 3, QString::fromUtf16(ReportSheet::PageNumberFormula));
        tmpl.Page().footerRows = 1;
        SeededCases cases(1);
        cases.Begin(0);
        const QString note = LongText(cases, 1, 3000);
        ReportTable main, detail;
        main.fields = {QStringLiteral("Note")};
        main.rows.append({note});
        detail.fields = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("SumP")};
        for (int i = 0; i < 60; ++i)
            detail.rows.append({QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("毛巾%1").arg(i), 3});
        ReportSheet sheet = tmpl;
        QVERIFY(sheet.Fill(&main, &detail, ReportParams()));
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(sheet, &why);
        QVERIFY2(pages.size() > 2, qPrintable(why));
        const QStringList crowded = PrintedPaper::Crowded(pages) + PrintedPaper::Unnumbered(pages);
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1Char('\n'))));
        QCOMPARE(PrintedPaper::Find(pages, note).size(), 1);
        for (int i = 0; i < detail.rows.size(); ++i)
            QCOMPARE(PrintedPaper::Find(pages, detail.rows.at(i).at(0).toString()).size(), 1);
        // The pages from the one the note ends on are headed by the captions.
        QVERIFY(PrintedPaper::Find({pages.last()}, note.right(20)).isEmpty());
        for (const QString &c : captions)
            QVERIFY2(!PrintedPaper::Find({pages.last()}, c).isEmpty(), qPrintable(c));
    }

    // A name that reads like a page formula, a field or a sum prints as it reads, once: on a
    // generic print of a grid and on a 套打; the page count is the one plain names make.
    void formulaTextsPrintAsText_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &t : FormulaTexts())
            QTest::newRow(qPrintable(t)) << t;
    }
    void formulaTextsPrintAsText()
    {
        QFETCH(QString, text);
        SeededCases cases(1);
        cases.Begin(0);
        FlexGrid grid;
        FillGrid(grid, cases, 300, nullptr);
        for (int r = 1; r < grid.Rows(); ++r) {
            grid.SetTextMatrix(r, 0, QStringLiteral("G%1").arg(r));
            grid.SetTextMatrix(r, 1, QStringLiteral("商品%1").arg(r));
            grid.SetTextMatrix(r, 2, QStringLiteral("条"));
        }
        grid.SetTextMatrix(grid.Rows() - 1, 1, QStringLiteral("合计"));
        ReportSheet plain;
        QVERIFY(plain.Load(Shipped(QStringLiteral("通用报表.tab"))));
        ReportSheet sheet = plain;
        ReportParams params;
        QVERIFY(plain.Fill(nullptr, nullptr, params, &grid, QStringLiteral("商品购销汇总")));
        grid.SetTextMatrix(7, 1, text);
        QVERIFY(sheet.Fill(nullptr, nullptr, params, &grid, QStringLiteral("商品购销汇总")));
        const int pages = ReportRenderer::PageCount(plain, ReportRenderer::LayoutOf(plain.Page()));
        QVERIFY(pages > 2);
        const Printed printed = Print(sheet);
        QCOMPARE(printed.pages.size(), pages);
        QCOMPARE(ColumnsText(LayoutOf(sheet), printed, 2, 2).count(Joined(text)), 1);
        QCOMPARE(ColumnsText(LayoutOf(sheet), printed, 2, 2).count(QStringLiteral("合计")), 1);

        ReportSheet bill;
        QVERIFY(bill.Load(Shipped(QStringLiteral("销售单据套打.tab"))));
        ReportTable detail;
        detail.fields = {QStringLiteral("BillCode"), QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Unit"),
                         QStringLiteral("Amount"), QStringLiteral("Price"), QStringLiteral("SumP")};
        detail.rows.append({QStringLiteral("XC1"), QStringLiteral("G1"), text, QStringLiteral("条"), 1, 3, 3});
        detail.rows.append({QStringLiteral("XC1"), text, QStringLiteral("毛巾"), text, 2, 3, 6});
        ReportParams named;
        named.Add(QStringLiteral("billman"), text);
        QVERIFY(bill.Fill(nullptr, &detail, named));
        const Printed slip = Print(bill);
        QCOMPARE(slip.pages.size(), 1);
        // The name, the code and the unit of the lines, and who prints it.
        const Layout at = LayoutOf(bill);
        int times = 0;
        for (int c = 2; c <= 4; ++c)
            times += int(ColumnsText(at, slip, c, c).count(Joined(text)));
        QCOMPARE(times, 4);
    }

    // Every shipped template filled with generated values: names, texts of several lines,
    // remarks up to 10,000 characters, codes up to 50, the largest amounts, grids up to 30
    // columns and texts that look like formulas. The PDF alone is read back: every text whole,
    // in order and as often as the data holds it; no word over another or off its page; each
    // amount and total as the data sums it; every page headed and numbered; nothing below 6 pt.
    void everyShippedTemplatePrintsReadably()
    {
        QStringList files;
        const QString folder = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
        for (QDirIterator it(folder, {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        files.sort();
        QVERIFY(files.size() > 20);
        SeededCases cases(int(files.size()) * 2);
        const Slice slice = SliceOf();
        for (int n = slice.index; n < cases.Count(); n += slice.count) {
            cases.Begin(n);
            const QString file = files.at(n % files.size());
            cases.Note(QDir(folder).relativeFilePath(file));
            ReportSheet tmpl;
            QVERIFY2(tmpl.Load(file), cases.Where(file).constData());
            if (!tmpl.Source().IsEmpty())
                continue;  // a template that reads its own rows: the reports' tests fill it
            ReportSheet sheet = tmpl;
            Expected e;
            const int lines = cases.Chance(0.3) ? cases.Int(25, 50) : cases.Int(1, 6);
            const ReportSheet *captionsOf = nullptr;
            cases.Note(QStringLiteral("%1 lines").arg(lines));
            if (tmpl.BindingKind() == ReportSheet::BindingGrid) {
                FlexGrid grid;
                e.captions = FillWideGrid(grid, cases, lines, &e);
                cases.Note(QStringLiteral("%1 columns").arg(grid.Cols()));
                ReportParams params;
                params.Add(QStringLiteral("begindate"), QStringLiteral("2026-12-01 00:00:00"));
                params.Add(QStringLiteral("enddate"), QStringLiteral("2026-12-31 23:59:59"));
                QVERIFY2(sheet.Fill(nullptr, nullptr, params, &grid, QStringLiteral("商品购销汇总")), cases.Where(file).constData());
            } else {
                const Fields f = FieldsOf(tmpl);
                const Shown shown = ShownOf(tmpl);
                ReportTable main, detail;
                main.fields = f.main;
                detail.fields = f.detail;
                bool longOne = false;
                int serial = 0;
                // A field of the detail band prints on every line; any other once, from the
                // first row (line -1: the head).
                const auto value = [&](const QString &name, bool numeric, int rows, int line) -> QVariant {
                    static const QRegularExpression date(QStringLiteral("date|time"), QRegularExpression::CaseInsensitiveOption);
                    const QString key = name.toLower();
                    const bool printed = shown.decimals.contains(key) && (line <= 0 || shown.band.contains(key));
                    if (numeric || Numeric(name)) {
                        const double v = GeneratedAmount(cases, rows, ReportRenderer::OnRoll(tmpl.Page()));
                        if (printed)
                            (shown.everyPage.contains(key) ? e.perPage : e.numbers).append({v, shown.decimals.value(key)});
                        else if (shown.inText.contains(key))
                            e.inText.append({v, 2});
                        return v;
                    }
                    if (date.match(name).hasMatch())
                        return QStringLiteral("2026-12-%1 23:59:59").arg(cases.Int(10, 28));
                    const QString t = GeneratedText(cases, ++serial, &longOne);
                    if (printed && line >= 0 && shown.band.contains(key)) {
                        e.once[t] += 1;
                        // A bill's lines in their order: the first text each line shows.
                        if (e.inOrder.size() == line)
                            e.inOrder << t;
                    }
                    else if (printed)
                        e.atLeastOnce << t;
                    return t;
                };
                QVector<QVariant> head;
                for (const QString &name : f.main)
                    head.append(value(name, f.numeric.contains(name), 1, -1));
                main.rows.append(head);
                for (int i = 0; i < (f.detail.isEmpty() ? 0 : lines); ++i) {
                    QVector<QVariant> line;
                    for (const QString &name : f.detail)
                        line.append(value(name, f.numeric.contains(name), lines, i));
                    detail.rows.append(line);
                }
                // The totals the template sums, as the data sums them.
                for (const auto &[field, decimals] : shown.sums) {
                    qsizetype at = -1;
                    for (qsizetype i = 0; i < f.detail.size(); ++i)
                        if (f.detail.at(i).toLower() == field)
                            at = i;
                    if (at < 0)
                        continue;
                    double sum = 0;
                    for (const auto &row : std::as_const(detail.rows))
                        sum += row.at(at).toDouble();
                    (shown.everyPage.contains(QStringLiteral("sum:") + field) ? e.perPage : e.numbers).append({sum, decimals});
                }
                ReportParams params;
                for (const QString &k : f.params) {
                    const QString v = GeneratedText(cases, ++serial, &longOne);
                    params.Add(k, v);
                    e.atLeastOnce << v;
                }
                QString why;
                sheet.Fill(&main, &detail, params, nullptr, QString(), &why);
                captionsOf = &tmpl;
            }
            double width = 0;
            for (int c = 1; c <= sheet.Cols(); ++c)
                width += sheet.ColWidth(c);
            // A receipt on its roll is not numbered.
            const bool roll = ReportRenderer::OnRoll(tmpl.Page());
            // Half the cases print through the print dialog on a printer's paper, the others
            // export the sheet on its own.
            QPageLayout paper = ReportRenderer::LayoutOf(sheet.Page());
            const bool printer = cases.Chance(0.5);
            if (printer) {
                // A template bound to a bill keeps its own paper: the reader does not yet follow
                // a long value into the closing rows that come right under it on a page of
                // another height.
                const bool anyPaper = roll || tmpl.BindingKind() == ReportSheet::BindingGrid;
                const Paper &picked = anyPaper ? cases.Pick(Papers()) : Paper{QStringLiteral("its own"), paper.pageSize(), paper.orientation()};
                cases.Note(picked.name);
                paper.setPageSize(picked.size);
                paper.setOrientation(picked.orientation);
            }
            e.banded = width > paper.paintRect(QPageLayout::Millimeter).width() / 25.4 * 96 + 0.5;
            if (captionsOf)
                e.captions = CaptionsOf(sheet, *captionsOf, paper, &e.atLeastOnce);
            QString why;
            const QList<PrintedPaper::Page> pages = printer ? PrintedPaper::PrintOn(sheet, paper.pageSize(), paper.orientation(), &why)
                                                            : PrintedPaper::Print(sheet, &why);
            QVERIFY2(!pages.isEmpty(), cases.Where(why).constData());
            // A remark of 10,000 characters in a column a character or two wide is read on
            // down its thousands of lines, a call deeper for each: the paper is read on a
            // stack that holds them (the main thread's overflows under the sanitizers).
            QStringList faults;
            const std::unique_ptr<QThread> reader(QThread::create([&] { faults = PaperFaults(pages, e, roll); }));
            reader->setStackSize(256u << 20);
            reader->start();
            reader->wait();

            QVERIFY2(faults.isEmpty(), (cases.Where(QStringLiteral("%1 faults").arg(faults.size())) + "\n  "
                                        + faults.join(QStringLiteral("\n  ")).left(3000).toUtf8()).constData());
        }
    }
};

SPADESK_TEST_MAIN(TestPrintReadable)
}  // namespace tst_printreadable
#include "tst_printreadable.moc"

// What a shipped template prints is what a person reads: every value whole in its cell and at
// 6 pt at least (its row grown when it wraps), a value that looks like a formula printed as it
// reads, and every page of a multi-page print headed by its captions and numbered. Checked on
// the PDF as pdftotext reads it back, for named cases and for generated ones over every
// shipped template.

#include "FlexGrid.h"
#include "PdfText.h"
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
#include <QtTest>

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

// How often row r is printed on page p (0-based): in the page's own rows, among the header
// rows repeated on a further page, or among the closing rows of every page.
bool RowOnPage(const Layout &l, int r, int p)
{
    const int rowPage = p % int(l.plan.pages.size());
    const auto [first, last] = l.plan.pages.at(rowPage);
    return (r >= first && r <= last) || (rowPage > 0 && r <= l.plan.headerRows)
        || (l.plan.closingFirst > 0 && r >= l.plan.closingFirst);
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

// What a check of a printed sheet found wrong; empty when nothing.
struct Check
{
    QStringList faults;
    void Fault(const QString &what)
    {
        if (faults.size() < 8)
            faults << what;
    }
};

// Every value of values that a cell of one column holds is printed whole within its column,
// as often as the page plan prints the cell (and the joins over the column may add to it); every word at 6 pt at least; on a print of
// several pages every page carries the captions (the texts of the header rows' cells given)
// and, where the template numbers its pages, 第p页 and 共N页.
void CheckPrinted(const ReportSheet &sheet, const QStringList &values, const QStringList &captions, bool numbered,
                  Check &check)
{
    const Printed printed = Print(sheet);
    if (printed.pages.isEmpty()) {
        check.Fault(QStringLiteral("no PDF: ") + printed.why);
        return;
    }
    const Layout l = LayoutOf(sheet);
    const int pages = int(l.plan.pages.size() * l.bands.size());
    if (printed.pages.size() != pages)
        check.Fault(QStringLiteral("%1 pages printed, the plan makes %2").arg(printed.pages.size()).arg(pages));
    for (int p = 0; p < printed.pages.size(); ++p)
        for (const PdfText::PlacedWord &w : printed.pages.at(p))
            if (PdfText::PointSize(w) < FloorPoints)
                check.Fault(QStringLiteral("page %1: %2 at %3 pt").arg(p + 1).arg(w.text).arg(PdfText::PointSize(w), 0, 'f', 2));
    // Each (columns, value): how often the plan prints it there.
    QHash<QPair<int, int>, QHash<QString, int>> expected;
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const ReportCell &cell = sheet.Cell(r, c);
            if (!cell.literal || cell.text.isEmpty() || sheet.IsCovered(r, c))
                continue;
            const ReportMerge *m = sheet.MergeAt(r, c);
            const int c2 = m ? m->col2 : c;
            int times = 0;
            for (int p = 0; p < pages; ++p)
                times += RowOnPage(l, r, p) && l.columns.at(p).contains(c) && l.columns.at(p).contains(c2);
            for (const QString &v : values)
                if (const qsizetype in = Joined(cell.text).count(Joined(v)))
                    expected[{c, c2}][Joined(v)] += times * int(in);
        }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // A join's lines share theirs with the other columns' cells: its value is read where
        // its columns' own cells are counted, as one they may hold.
        if (it.key().first != it.key().second)
            continue;
        const QString text = ColumnsText(l, printed, it.key().first, it.key().second);
        for (auto v = it->cbegin(); v != it->cend(); ++v) {
            // The cells within these columns print there too, and a join over them may.
            int times = 0, most = 0;
            for (auto in = expected.cbegin(); in != expected.cend(); ++in) {
                if (in.key().first >= it.key().first && in.key().second <= it.key().second)
                    times += in->value(v.key());
                if (in.key().first <= it.key().second && in.key().second >= it.key().first)
                    most += in->value(v.key());
            }
            if (text.count(v.key()) < times || text.count(v.key()) > most)
                check.Fault(QStringLiteral("%1 printed %2 times in columns %3-%4, the plan prints it %5 times: %6")
                                .arg(v.key())
                                .arg(text.count(v.key()))
                                .arg(it.key().first)
                                .arg(it.key().second)
                                .arg(times)
                                .arg(text.left(400)));
        }
    }
    if (printed.pages.size() < 2)
        return;
    for (int p = 0; p < printed.pages.size(); ++p) {
        const QString text = PageText(printed.pages.at(p));
        // A sheet printed in bands of columns heads each page with the captions of its band.
        int shown = 0;
        for (const QString &caption : captions) {
            const bool on = text.contains(Joined(caption));
            shown += on;
            if (!on && l.bands.size() == 1)
                check.Fault(QStringLiteral("page %1 lacks the caption %2").arg(p + 1).arg(caption));
        }
        if (!captions.isEmpty() && !shown)
            check.Fault(QStringLiteral("page %1 has no caption").arg(p + 1));
        if (numbered
            && !(text.contains(QStringLiteral("第%1页").arg(p + 1)) && text.contains(QStringLiteral("共%1页").arg(printed.pages.size()))))
            check.Fault(QStringLiteral("page %1 is not numbered 第%1页 共%2页").arg(p + 1).arg(printed.pages.size()));
    }
}

// The texts of a template's header rows that are captions: neither fields nor formulas.
QStringList CaptionsOf(const ReportSheet &filled, const ReportSheet &tmpl)
{
    QStringList captions;
    const int header = filled.Page().headerRows;
    for (int r = 1; r <= header; ++r)
        for (int c = 1; c <= tmpl.Cols(); ++c) {
            const QString t = tmpl.Text(r, c).trimmed();
            if (!t.isEmpty() && !t.contains(QLatin1Char('{')) && !t.startsWith(QLatin1Char('=')) && tmpl.UserString(r, c).isEmpty())
                captions << t;
        }
    return captions;
}

// Whether the filled sheet numbers its pages (a value that reads like a page number does not).
bool HasPageNumber(const ReportSheet &sheet)
{
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c)
            if (!sheet.Cell(r, c).literal && ReportSheet::PageText(sheet.Text(r, c), 1, 1))
                return true;
    return false;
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
}  // namespace

class TestPrintReadable : public QObject
{
    Q_OBJECT
private slots:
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

    // Every shipped template filled with generated values: the longest names and codes a
    // user may store, large amounts, and texts that look like formulas; printed and read back,
    // every value is whole in its cell as often as its rows are printed, at 6 pt at least, and
    // a print of several pages carries its captions and page numbers on every page.
    void everyShippedTemplatePrintsReadably()
    {
        QStringList files;
        const QString folder = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
        for (QDirIterator it(folder, {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        files.sort();
        QVERIFY(files.size() > 20);
        SeededCases cases(int(files.size()) * 2);
        for (int n = 0; n < cases.Count(); ++n) {
            cases.Begin(n);
            const QString file = files.at(n % files.size());
            cases.Note(QDir(folder).relativeFilePath(file));
            ReportSheet tmpl;
            QVERIFY2(tmpl.Load(file), cases.Where(file).constData());
            if (!tmpl.Source().IsEmpty())
                continue;  // a template that reads its own rows: the reports' tests fill it
            ReportSheet sheet = tmpl;
            QStringList values, captions;
            const int lines = cases.Chance(0.3) ? cases.Int(25, 50) : cases.Int(1, 6);
            cases.Note(QStringLiteral("%1 lines").arg(lines));
            if (tmpl.BindingKind() == ReportSheet::BindingGrid) {
                FlexGrid grid;
                captions = FillGrid(grid, cases, lines, &values);
                ReportParams params;
                params.Add(QStringLiteral("begindate"), QStringLiteral("2026-12-01 00:00:00"));
                params.Add(QStringLiteral("enddate"), QStringLiteral("2026-12-31 23:59:59"));
                QVERIFY2(sheet.Fill(nullptr, nullptr, params, &grid, QStringLiteral("商品购销汇总")), cases.Where(file).constData());
            } else {
                const Fields f = FieldsOf(tmpl);
                ReportTable main, detail;
                main.fields = f.main;
                detail.fields = f.detail;
                QVector<QVariant> head;
                for (const QString &name : f.main)
                    head.append(ValueFor(cases, name, f.numeric.contains(name)));
                main.rows.append(head);
                for (int i = 0; i < (f.detail.isEmpty() ? 0 : lines); ++i) {
                    QVector<QVariant> line;
                    for (const QString &name : f.detail)
                        line.append(ValueFor(cases, name, f.numeric.contains(name)));
                    detail.rows.append(line);
                }
                ReportParams params;
                for (const QString &k : f.params) {
                    const QVariant v = ValueFor(cases, k, false);
                    params.Add(k, v);
                    values << v.toString();
                }
                for (const auto *t : {&main, &detail})
                    for (const auto &row : t->rows)
                        for (const QVariant &v : row)
                            if (v.typeId() == QMetaType::QString)
                                values << v.toString();
                QString why;
                sheet.Fill(&main, &detail, params, nullptr, QString(), &why);
                captions = CaptionsOf(sheet, tmpl);
            }
            // Values short enough to stand inside another text are not counted.
            values.removeIf([](const QString &v) { return Joined(v).size() < 5; });
            values.removeDuplicates();
            Check check;
                        CheckPrinted(sheet, values, captions, HasPageNumber(sheet), check);
            // A print of several pages is numbered, but a receipt on its roll.
            const bool roll = tmpl.Page().width > 0 && tmpl.Page().height > 0;
            if (!roll && !HasPageNumber(sheet) && ReportRenderer::PageCount(sheet, ReportRenderer::LayoutOf(sheet.Page())) > 1)
                check.Fault(QStringLiteral("several pages, none numbered"));
            QVERIFY2(check.faults.isEmpty(), cases.Where(check.faults.join(QStringLiteral("\n  "))).constData());
        }
    }
};

SPADESK_TEST_MAIN(TestPrintReadable)
}  // namespace tst_printreadable
#include "tst_printreadable.moc"

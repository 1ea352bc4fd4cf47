/*
 * Tests a report sheet that serves as both template and result: Fill rewrites its cells in place
 * from an optional main table, a detail table, named parameters and, for grid-bound templates, a
 * FlexGrid. BillHeader, BillLines and BillTemplate supply small fixed data whose totals can be
 * worked by hand, and the tests compare cell texts at one-based row and column positions. Other
 * tests load and save templates as JSON text and check that a refused load leaves the sheet as it
 * was and says why in the error string. Filling uses up the placeholders, so a template that is to
 * be filled twice has to be copied first.
 */
#include "FlexGrid.h"
#include "ReportSheet.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_reportsheet
{
// A purchase bill: one header row and three lines.
ReportTable BillHeader()
{
    ReportTable t;
    t.fields = {QStringLiteral("BillCode"), QStringLiteral("BillDate"), QStringLiteral("Vendor")};
    // The values stand in the order of the field list above. The null time counts as midnight in
    // QDateTime, and such a date is expected to print without a time part, as 2026-01-01.
    t.rows.append({QStringLiteral("CG20260101-001"), QDateTime(QDate(2026, 1, 1), QTime()), QStringLiteral("东方食品")});
    return t;
}

// Row i gets Amount i + 2 and Price 1.5 × (i + 1), so the default rows are 2 × 1.5, 3 × 3 and 4 ×
// 4.5, and Amount sums to 9. Names repeat after three rows, which lets callers ask for any count.
// Changing these formulas breaks the expected numbers in several tests.
ReportTable BillLines(int count = 3)
{
    ReportTable t;
    t.fields = {QStringLiteral("CLName"), QStringLiteral("Amount"), QStringLiteral("Price")};
    const QStringList names{QStringLiteral("矿泉水"), QStringLiteral("啤酒"), QStringLiteral("毛巾")};
    for (int i = 0; i < count; ++i)
        t.rows.append({names.at(i % 3), double(i + 2), 1.5 * (i + 1)});
    return t;
}

// Title, bill code, column heads, one detail row, a total row and a signature line.
ReportSheet BillTemplate()
{
    ReportSheet s;
    s.CellRef(1, 1).userNumber = 1;  // main/detail
    s.SetText(1, 1, QStringLiteral("采购单"));
    // The arguments are first row, last row, first column, last column: this joins row 1 over
    // columns 1 to 4, and the join in row 6 covers columns 3 to 4.
    s.Join(1, 1, 1, 4);
    s.SetText(2, 1, QStringLiteral("单号：{main.BillCode}"));
    // A field without a table prefix is looked up too; here the value has to come from the main
    // table, as the lines have no BillDate.
    s.SetText(2, 3, QStringLiteral("{BillDate}"));
    s.SetText(3, 1, QStringLiteral("品名"));
    s.SetText(4, 1, QStringLiteral("{detail.CLName}"));
    s.SetText(4, 2, QStringLiteral("{detail.Amount}"));
    s.SetText(4, 3, QStringLiteral("{detail.Price}"));
    // A leading equals sign makes the cell a formula. This one refers to detail fields, so it is
    // worked out again for each line of the band.
    s.SetText(4, 4, QStringLiteral("={detail.Amount}*{detail.Price}"));
    s.CellRef(4, 4).decimals = 2;
    s.SetText(5, 1, QStringLiteral("合计"));
    // Inside SUM the field may stand without braces. The total row must stay a single row below
    // the band although it names detail.
    s.SetText(5, 2, QStringLiteral("=SUM(detail.Amount)"));
    s.SetText(5, 4, QStringLiteral("=SUM(detail.Amount)*2+COUNT(detail)"));
    // The userString of a cell names the parameter that fills it. Two keys parted by a bar put
    // both values into the one cell.
    s.CellRef(6, 1).userString = QStringLiteral("l_company");
    s.CellRef(6, 3).userString = QStringLiteral("BeginDate|enddate");
    s.Join(6, 6, 3, 4);
    return s;
}

// QtTest finds the private slots through the meta-object and runs them as tests; a slot ending in
// _data supplies the rows for the slot of the same name. The class has no fields, so the tests
// don't depend on their order. Being declared in a .cpp file, it needs its moc output included at
// the end.
class TestReportSheet : public QObject
{
    Q_OBJECT

private slots:
    void fillsMainDetailBill()
    {
        ReportSheet s = BillTemplate();
        const ReportTable head = BillHeader(), lines = BillLines();
        ReportParams p;
        // The key differs in case from the template's l_company, as begindate does from BeginDate,
        // so the lookup must ignore case.
        p.Add(QStringLiteral("L_Company"), QStringLiteral("温泉会馆"));
        p.Add(QStringLiteral("begindate"), QStringLiteral("2026-01-01"));
        p.Add(QStringLiteral("enddate"), QStringLiteral("2026-01-31"));
        QString error;
        QVERIFY2(s.Fill(&head, &lines, p, nullptr, QString(), &error), qPrintable(error));

        // The template has 6 rows and its one detail row becomes 3, giving 8. What stood in rows 5
        // and 6 is therefore checked in rows 7 and 8.
        QCOMPARE(s.Rows(), 8);
        QCOMPARE(s.Text(2, 1), QStringLiteral("单号：CG20260101-001"));
        QCOMPARE(s.Text(2, 3), QStringLiteral("2026-01-01"));
        QCOMPARE(s.Text(4, 1), QStringLiteral("矿泉水"));
        QCOMPARE(s.Text(5, 1), QStringLiteral("啤酒"));
        QCOMPARE(s.Text(6, 1), QStringLiteral("毛巾"));
        QCOMPARE(s.Text(6, 2), QStringLiteral("4"));
        QCOMPARE(s.Text(4, 4), QStringLiteral("3.00"));   // 2 × 1.5
        QCOMPARE(s.Text(6, 4), QStringLiteral("18.00"));  // 4 × 4.5
        QCOMPARE(s.Text(7, 1), QStringLiteral("合计"));
        QCOMPARE(s.Text(7, 2), QStringLiteral("9"));
        // SUM(detail.Amount) is 9 and COUNT(detail) is 3, so 9 × 2 + 3 = 21. No decimals are set
        // on this cell, so no trailing zeros appear.
        QCOMPARE(s.Text(7, 4), QStringLiteral("21"));
        QCOMPARE(s.Text(8, 1), QStringLiteral("温泉会馆"));
        // The two dates of the bar-separated keys follow each other with nothing between them.
        QCOMPARE(s.Text(8, 3), QStringLiteral("2026-01-012026-01-31"));
        // The join below the band moved with its row.
        QVERIFY(s.MergeAt(8, 3));
        QVERIFY(s.IsCovered(8, 4));
        QVERIFY(s.MergeAt(1, 1));
    }

    void padsDetailToNextMultiple_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("expected");
        // 25 lines at 10 per page are filled up with 5 blank rows to reach 30.
        QTest::newRow("25 by 10") << 25 << 10 << 30;
        QTest::newRow("multiple stays") << 20 << 10 << 20;
        QTest::newRow("one page") << 10 << 10 << 10;
        // Fewer lines than one page are not padded: 7 stays 7 and does not grow to 10.
        QTest::newRow("short page") << 7 << 10 << 7;
        // A page size of zero turns padding off.
        QTest::newRow("no minimum") << 25 << 0 << 25;
    }
    void padsDetailToNextMultiple()
    {
        QFETCH(int, rows);
        QFETCH(int, perPage);
        QFETCH(int, expected);
        ReportSheet s;
        s.CellRef(1, 1).userNumber = 1;
        // The userNumber of cell (1, 2) holds the lines per page, beside the main/detail switch in
        // cell (1, 1).
        s.CellRef(1, 2).userNumber = perPage;
        s.SetText(2, 1, QStringLiteral("{detail.CLName}"));
        s.SetText(2, 2, QStringLiteral("={detail.Amount}+1"));
        s.SetText(1, 3, QStringLiteral("=COUNT(detail)"));
        const ReportTable head = BillHeader(), lines = BillLines(rows);
        // Filling twice from the same data pads once: the caller's rows are never touched.
        for (int pass = 0; pass < 2; ++pass) {
            // Fill replaces the placeholders in the sheet it is called on, so each pass works on a
            // copy and s stays a template.
            ReportSheet t = s;
            QVERIFY(t.Fill(&head, &lines, ReportParams()));
            QCOMPARE(t.Rows(), expected + 1);
            // COUNT must give the real lines without the padding: 25 here, even when 30 rows are
            // laid out.
            QCOMPARE(t.Text(1, 3), QString::number(rows));
            // Row 1 is the heading, so the last band row is expected + 1. Unpadded, it holds the
            // last Amount, rows + 1, plus 1: for 20 lines that is 22. When padded, the formula
            // cell must be empty, not the 1 that a blank Amount counted as zero would give.
            QCOMPARE(t.Text(expected + 1, 2), expected == rows ? QString::number(rows + 2) : QString());
        }
        QCOMPARE(lines.rows.size(), rows);
    }

    void bindingCodeDecides_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("mainDetail");
        QTest::addColumn<bool>("hasMain");
        QTest::addColumn<QString>("expected");
        // With the codes 1001 and 1003 the detail cell must end up empty although a lines table is
        // passed, whatever the main/detail switch says. Parameters are still filled in.
        QTest::newRow("self-reading 1001") << "1001" << 0.0 << true << "";
        QTest::newRow("self-reading 1003") << "1003" << 1.0 << true << "";
        QTest::newRow("1000 with a space binds recordsets") << " 1000" << 0.0 << true << "矿泉水";
        // With the main/detail switch on and a null main table, Fill must still succeed and bind
        // the lines.
        QTest::newRow("main/detail without main") << "" << 1.0 << false << "矿泉水";
        QTest::newRow("one recordset") << "abc" << 0.0 << true << "矿泉水";
    }
    void bindingCodeDecides()
    {
        QFETCH(QString, code);
        QFETCH(double, mainDetail);
        QFETCH(bool, hasMain);
        QFETCH(QString, expected);
        ReportSheet s;
        s.CellRef(1, 1).userString = code;
        s.CellRef(1, 1).userNumber = mainDetail;
        s.SetText(2, 1, QStringLiteral("{detail.CLName}"));
        s.CellRef(3, 1).userString = QStringLiteral("billman");
        const ReportTable head = BillHeader(), lines = BillLines();
        ReportParams p;
        p.Add(QStringLiteral("billman"), QStringLiteral("张三"));
        QVERIFY(s.Fill(hasMain ? &head : nullptr, &lines, p));
        QCOMPARE(s.Text(2, 1), expected);
        // The parameter cell starts in row 3 but moves down when the band grows, so it is looked
        // up through the final row count.
        QCOMPARE(s.Text(s.Rows(), 1), QStringLiteral("张三"));
    }

    // A parameter cell with decimals shows a number the way a field cell does; a text stays.
    void parameterDecimals()
    {
        ReportSheet s;
        s.CellRef(1, 1).userString = QStringLiteral("zlmoney");
        s.CellRef(1, 1).decimals = 2;
        s.CellRef(2, 1).userString = QStringLiteral("billman");
        s.CellRef(2, 1).decimals = 2;
        s.CellRef(3, 1).userString = QStringLiteral("bkzfmoney");
        ReportParams p;
        // Parameters arrive as text, so the sheet has to recognise 60 as a number before it can
        // show 60.00. The name below has the same decimals setting and must come through
        // unchanged.
        p.Add(QStringLiteral("zlmoney"), QStringLiteral("60"));
        p.Add(QStringLiteral("billman"), QStringLiteral("张三"));
        p.Add(QStringLiteral("bkzfmoney"), QStringLiteral("582.5"));
        const ReportTable lines = BillLines(1);
        QVERIFY(s.Fill(nullptr, &lines, p));
        QCOMPARE(s.Text(1, 1), QStringLiteral("60.00"));
        QCOMPARE(s.Text(2, 1), QStringLiteral("张三"));
        QCOMPARE(s.Text(3, 1), QStringLiteral("582.5"));
    }

    void badFormulaIsReported()
    {
        ReportSheet s;
        s.SetText(1, 1, QStringLiteral("={detail.Nothing}*2"));
        s.SetText(1, 2, QStringLiteral("=1/0"));
        const ReportTable lines = BillLines(1);
        QString error;
        // Both cells are bad, one through an unknown field and one through a division by zero.
        // Fill returns false yet still goes through both, so each shows #ERR.
        QVERIFY(!s.Fill(nullptr, &lines, ReportParams(), nullptr, QString(), &error));
        // The message may name either the missing field or the cell B1, which is row 1, column 2;
        // the test does not fix which failure is reported.
        QVERIFY(error.contains(QStringLiteral("Nothing")) || error.contains(QStringLiteral("B1")));
        QCOMPARE(s.Text(1, 1), QStringLiteral("#ERR"));
        QCOMPARE(s.Text(1, 2), QStringLiteral("#ERR"));
    }

    void duplicateParameterKeyIsSkipped()
    {
        ReportParams p;
        QVERIFY(p.Add(QStringLiteral("l_Tel"), QStringLiteral("1")));
        // Keys that differ only in case count as the same one. The second Add returns false and
        // the first value stays.
        QVERIFY(!p.Add(QStringLiteral("L_TEL"), QStringLiteral("2")));
        QVERIFY(p.Add(QStringLiteral("l_addr"), QStringLiteral("3")));
        QCOMPARE(p.Value(QStringLiteral("l_tel")).toString(), QStringLiteral("1"));
        // Keys come back in lower case and in the order they were added.
        QCOMPARE(p.Keys(), (QStringList{QStringLiteral("l_tel"), QStringLiteral("l_addr")}));
    }

    void templateRoundTripsAndRefusesForeignFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("采购单.tab"));
        ReportSheet s = BillTemplate();
        // Column 27 lies beyond the four columns of the bill template, so the sheet has to grow;
        // it is also the first column with a two-letter name, AA.
        s.SetColWidth(27, 120);
        s.CellRef(2, 27).font = ReportFont{QStringLiteral("SimSun"), 14, true};
        s.CellRef(2, 27).hasFont = true;
        s.CellRef(2, 27).align = Qt::AlignRight | Qt::AlignBottom;
        s.CellRef(2, 27).borders = Qt::TopEdge | Qt::BottomEdge;
        s.Page().landscape = true;
        QString error;
        QVERIFY2(s.Save(path, &error), qPrintable(error));
        QVERIFY(QFile(path).open(QIODevice::ReadOnly));

        ReportSheet t;
        QVERIFY2(t.Load(path, &error), qPrintable(error));
        // Comparing the serialized bytes covers whatever ToBytes writes; the checks below make
        // sure that single properties are really in there, since a property missing from both
        // sides would pass here.
        QCOMPARE(t.ToBytes(), s.ToBytes());
        QCOMPARE(t.Cell(2, 27).font.family, QStringLiteral("SimSun"));
        QCOMPARE(t.ColWidth(27), 120);
        QCOMPARE(t.UserString(6, 3), QStringLiteral("BeginDate|enddate"));
        QVERIFY(t.Page().landscape);
        QVERIFY(t.ToBytes().contains("\"cell\": \"AA2\""));

        // A foreign binary template: a clear error, the loaded sheet kept.
        const QString foreign = dir.filePath(QStringLiteral("old.tab"));
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00binary", 16));
        // Closing writes out the buffered bytes, which Load needs because it opens the file by
        // path itself.
        f.close();
        QVERIFY(!t.Load(foreign, &error));
        QVERIFY(error.contains(QStringLiteral("打开报表文件出错!")));
        QCOMPARE(t.Text(1, 1), QStringLiteral("采购单"));
        // The path too must still be that of the last successful load, or a later save could go to
        // the wrong file.
        QCOMPARE(t.FilePath(), path);

        // A save that cannot be written says so and leaves the old file.
        QVERIFY(!s.Save(dir.filePath(QStringLiteral("no/such/folder/x.tab")), &error));
        QVERIFY(error.contains(QStringLiteral("x.tab")));
    }

    // A template whose size cannot be held is refused in words before anything of that size
    // is made (100,000 × 26 cells used to take a minute and gigabytes); the largest that fits
    // opens.
    // A template of format version 1 keeps its lines as they were drawn: its style numbers
    // (thin, thick, dash, dot, double) are read into the designer's numbering, and what is
    // saved again reads back the same.
    void versionOneLineStyles()
    {
        // Builds cells A1 to A6 with the style numbers 0 to 5, the comma being left out before the
        // first to keep the JSON valid.
        QByteArray cells;
        for (int i = 0; i < 6; ++i)
            cells += QByteArray(i ? ", " : "") + "{\"cell\": \"A" + QByteArray::number(i + 1)
                     + "\", \"lines\": \"all\", \"lineStyle\": " + QByteArray::number(i) + "}";
        ReportSheet s;
        QString error;
        const QByteArray head = "{\"format\": \"spadesk-report\", \"version\": 1, \"rows\": 6, \"cols\": 1, \"cells\": [";
        QVERIFY2(s.LoadFromBytes(head + cells + "]}",
                                 &error),
                 qPrintable(error));
        // The list is indexed by the old number: 2 in cell A3 becomes LineDash. Number 5 lies past
        // the five known styles and falls back to LineThin.
        const QList<int> expected{LineThin, LineThick, LineDash, LineDot, LineDouble, LineThin};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(s.Cell(i + 1, 1).lineStyle, expected.at(i));
        ReportSheet again;
        // The saved form must not go through the version 1 translation a second time, or the
        // styles could change with each save.
        QVERIFY(again.LoadFromBytes(s.ToBytes()));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(again.Cell(i + 1, 1).lineStyle, expected.at(i));
    }

    void templateSizeLimits_data()
    {
        QTest::addColumn<QByteArray>("body");  // inside the template's object
        QTest::addColumn<bool>("opens");
        QTest::newRow("declared 100000 x 26") << QByteArray(R"("rows": 100000, "cols": 26)") << false;
        // Such values don't fit an int, and converting them directly is undefined in C++, so the
        // range has to be checked while they are still doubles.
        QTest::newRow("declared huge") << QByteArray(R"("rows": 1e300, "cols": 1e300)") << false;
        // Negative sizes are not an error: the template opens, and the sheet must still report a
        // size within the limit.
        QTest::newRow("declared negative") << QByteArray(R"("rows": -1e300, "cols": 3)") << true;
        // Only 600 cells in all, so this is refused for the number of columns, not for the cell
        // count.
        QTest::newRow("too many columns") << QByteArray(R"("rows": 2, "cols": 300)") << false;
        // The declared size is small, but the cell address alone would stretch the sheet to 99,999
        // × 26 cells. Addresses and merges need the same limit as the declared size.
        QTest::newRow("a far cell") << QByteArray(R"("rows": 2, "cols": 2, "cells": [{"cell": "Z99999", "text": "x"}])") << false;
        // Seven letters already pass a 32-bit int, as 26 to the power of 7 is about 8 billion. The
        // letter sum must be stopped before it overflows and wraps to a column that looks valid.
        QTest::newRow("column letters beyond any int")
            << QByteArray(R"("rows": 2, "cols": 2, "cells": [{"cell": "ZZZZZZZZZZZZZZ1", "text": "x"}])") << false;
        QTest::newRow("a far merge") << QByteArray(R"("rows": 2, "cols": 2, "merges": [[1, 1, 2000000, 2]])") << false;
        QTest::newRow("largest that fits") << QByteArray(R"("rows": 65536, "cols": 3)") << true;
        QTest::newRow("small") << QByteArray(R"("rows": 40, "cols": 12, "cells": [{"cell": "L40", "text": "x"}])") << true;
    }
    void templateSizeLimits()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("大表.tab"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "spadesk-report", "version": 1, )" + body + "}");
        f.close();
        ReportSheet s;
        // Marks the sheet before loading, so that a refused load can be seen to have left it
        // alone.
        s.SetText(1, 1, QStringLiteral("原来的"));
        QElapsedTimer timer;
        timer.start();
        QString error;
        QCOMPARE(s.Load(path, &error), opens);
        // A generous bound that fails if a refused size is first allocated and only then rejected.
        QVERIFY(timer.elapsed() < 5000);
        if (!opens) {
            QVERIFY2(error.contains(path) && (error.contains(QStringLiteral("太大")) || error.contains(QStringLiteral("无效"))),
                     qPrintable(error));
            QCOMPARE(s.Text(1, 1), QStringLiteral("原来的"));
        } else {
            // The cast widens the product to 64 bits, so the check itself cannot overflow.
            QVERIFY(s.Rows() * qint64(s.Cols()) <= ReportSheet::MaxCells);
        }
    }

    // A template file over the limit is refused giving its own size, not the limit's.
    void templateFileTooLarge()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("大表.tab"));
        QFile f(path);
        // One byte over the limit, made by resizing instead of writing 64 MB of data.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(ReportSheet::MaxFileBytes + 1));
        f.close();
        ReportSheet s;
        QString error;
        QVERIFY(!s.Load(path, &error));
        // The size must be rounded up to 64.1. Rounding to the nearest tenth would give 64.0 and
        // the message would seem to contradict itself.
        QVERIFY2(error.contains(QStringLiteral("文件太大（64.1 MB），报表模板最多64 MB")), qPrintable(error));
    }

    void sumsExpressionsOverLines()
    {
        ReportSheet s;
        s.SetText(1, 1, QStringLiteral("{detail.CLName}"));
        // The product is taken per line and then summed: 3 + 9 + 18 = 30, plus 1 is 31.
        // Multiplying the two sums instead would give 9 × 9 + 1 = 82.
        s.SetText(2, 1, QStringLiteral("=SUM({detail.Amount}*{detail.Price})+1"));
        s.CellRef(2, 1).decimals = 2;
        const ReportTable lines = BillLines();  // 2×1.5 + 3×3 + 4×4.5
        QVERIFY(s.Fill(nullptr, &lines, ReportParams()));
        // The total row is not part of the repeated band.
        QCOMPARE(s.Rows(), 4);
        QCOMPARE(s.Text(3, 1), QStringLiteral("毛巾"));
        QCOMPARE(s.Text(4, 1), QStringLiteral("31.00"));
    }

    // Many lines in a wide band: every copied row keeps its cells and formulas.
    void everyLineOfALongBandIsFilled()
    {
        ReportSheet s;
        for (int c = 1; c <= 6; ++c)
            s.SetText(1, c, c == 6 ? QStringLiteral("={detail.Amount}*{detail.Price}") : QStringLiteral("{detail.CLName}"));
        const ReportTable lines = BillLines(60);
        QVERIFY(s.Fill(nullptr, &lines, ReportParams()));
        QCOMPARE(s.Rows(), 60);
        for (int r = 0; r < 60; ++r) {
            QCOMPARE(s.Text(r + 1, 5), lines.rows.at(r).at(0).toString());
            // Line r gives (r + 2) × 1.5 × (r + 1), from 3 in the first row to 61 × 90 = 5490 in
            // the last. The results are whole numbers, so nothing is lost by reading them back
            // from text.
            QCOMPARE(s.Text(r + 1, 6).toDouble(), (r + 2) * 1.5 * (r + 1));
        }
    }

    // Every shipped template opens and fills from rows that carry the fields it names.
    void shippedTemplatesFill()
    {
        const QDir folder(qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report"));
        const QStringList files = folder.entryList({QStringLiteral("*.tab")}, QDir::Files);
        // Without this check a wrong or unset resource folder would let the test pass with no
        // template opened.
        QVERIFY(!files.isEmpty());
        static const QRegularExpression ref(QStringLiteral("\\{(main|detail)\\.([A-Za-z_0-9]+)\\}"));
        for (const QString &file : files) {
            ReportSheet s;
            QString error;
            QVERIFY2(s.Load(folder.filePath(file), &error), qPrintable(error));
            ReportTable main, detail;
            for (int r = 1; r <= s.Rows(); ++r)
                for (int c = 1; c <= s.Cols(); ++c)
                    for (const QRegularExpressionMatch &m : ref.globalMatch(s.Text(r, c))) {
                        ReportTable &t = m.captured(1) == QLatin1String("main") ? main : detail;
                        if (!t.fields.contains(m.captured(2)))
                            t.fields.append(m.captured(2));
                    }
            // The rows are made after the scan, when the field lists are complete, so that their
            // widths match. The value 2 works both as text and in formulas.
            main.rows.append(QVector<QVariant>(main.fields.size(), 2));
            for (int i = 0; i < 3; ++i)
                detail.rows.append(QVector<QVariant>(detail.fields.size(), 2));
            ReportParams p;
            p.Add(QStringLiteral("billman"), QStringLiteral("张三"));
            // A template built from the caller's grid gets a grid: a caption row and a row.
            FlexGrid grid;
            grid.SetCols(2);
            grid.SetRows(2);
            grid.SetFixedRows(1);
            grid.SetTextMatrix(0, 1, QStringLiteral("经手人"));
            grid.SetTextMatrix(1, 1, QStringLiteral("张三"));
            // The grid is passed only to templates whose binding asks for it; the others get a
            // null pointer.
            const bool fromGrid = s.BindingKind() == ReportSheet::BindingGrid;
            QVERIFY2(s.Fill(&main, &detail, p, fromGrid ? &grid : nullptr, QString(), &error),
                     qPrintable(file + QLatin1Char(' ') + error));
            for (int r = 1; r <= s.Rows(); ++r)
                for (int c = 1; c <= s.Cols(); ++c)
                    QVERIFY2(!s.Text(r, c).contains(QLatin1Char('{')), qPrintable(file + QLatin1Char(' ') + s.Text(r, c)));
            // The name is supplied both as the billman parameter and in the grid's data row, so it
            // must turn up whichever way the template is bound.
            QVERIFY2(s.ToBytes().contains("张三"), qPrintable(file));
        }
    }

    void columnLetters_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("letters");
        QTest::newRow("A") << 1 << "A";
        QTest::newRow("Z") << 26 << "Z";
        QTest::newRow("AA") << 27 << "AA";
        QTest::newRow("AZ") << 52 << "AZ";
        QTest::newRow("BA") << 53 << "BA";
        // Column letters have no zero digit: 702 is 26 × 26 + 26, written ZZ, and 703 starts the
        // three-letter names. Plain base 26 would go wrong at Z, AZ and ZZ.
        QTest::newRow("ZZ") << 702 << "ZZ";
        QTest::newRow("AAA") << 703 << "AAA";
    }
    void columnLetters()
    {
        QFETCH(int, col);
        QFETCH(QString, letters);
        QCOMPARE(ReportSheet::ColumnLetters(col), letters);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestReportSheet)
} // namespace tst_reportsheet
#include "tst_reportsheet.moc"

/*
 * Checks how a filled report sheet comes out on paper and in files: PDF export, printing to a
 * file, page planning, and workbooks written, read and imported. A test typically builds a
 * ReportSheet, sends it through ReportRenderer or clsExcel into a temporary folder, and reads the
 * result back with pdftotext, pdfinfo or unzip, with PdfText, or with a fresh clsExcel. The
 * helpers before the class supply a filled receipt, a check of a PDF's cross-reference table, a
 * small hand-made PDF and a runner for outside programs. The tests keep no state in the class, so
 * each one stands alone. The outside programs must be installed, or the tests that call them fail
 * with the runner's failure text.
 */
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "TestMain.h"
#include "clsExcel.h"
#include "FlexGrid.h"
#include "PdfText.h"
#include "PdfTextLayer.h"
#include "SheetValues.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_reportexport
{
// A receipt filled from two lines: Chinese texts, a join and a sum.
ReportSheet FilledReceipt(int lines = 2)
{
    // With the default two lines the amounts are 1 and 2 at a price of 58, so the computed column
    // gives 58.00 and 116.00 and the sum gives (1 + 2) * 10 = 30. Several tests look for these
    // numbers. Row 2 is the detail row: filled, it becomes one row a line, and the total moves
    // from row 3 to row 4.
    ReportSheet s;
    s.SetText(1, 1, QStringLiteral("消费清单"));
    s.Join(1, 1, 1, 3);
    s.CellRef(1, 1).align = Qt::AlignCenter;
    s.SetText(2, 1, QStringLiteral("{detail.CLName}"));
    s.SetText(2, 2, QStringLiteral("{detail.Amount}"));
    s.SetText(2, 3, QStringLiteral("={detail.Amount}*{detail.Price}"));
    s.CellRef(2, 3).decimals = 2;
    s.SetText(3, 1, QStringLiteral("合计"));
    s.SetText(3, 3, QStringLiteral("=SUM(detail.Amount)*10"));
    s.SetColWidth(1, 160);
    ReportTable t;
    t.fields = {QStringLiteral("CLName"), QStringLiteral("Amount"), QStringLiteral("Price")};
    // Even lines get the first of the two names to appear on paper, odd lines the other, and the
    // amount is the line's number counted from 1, so a longer receipt still has a sum that can be
    // worked out.
    for (int i = 0; i < lines; ++i)
        t.rows.append({i % 2 ? QStringLiteral("足浴套餐") : QStringLiteral("桑拿门票"), i + 1, 58.0});
    // A failed fill is only warned about, because QVERIFY ends a test with a plain return and does
    // not fit a function that returns a value. The test's own checks on the sheet then fail.
    if (!s.Fill(nullptr, &t, ReportParams()))
        qWarning("fill failed");
    return s;
}

// Every object the PDF's cross-reference table lists starts where the table says, and the
// table where the file's end says.
bool CrossReferencesHold(const QByteArray &pdf)
{
    // The last occurrence counts, since a PDF is read from its end and the same word could stand
    // earlier in the data.
    const qsizetype key = pdf.lastIndexOf("startxref\n");
    if (key < 0)
        return false;
    // The keyword and its newline take 10 bytes, and the offset is the line after them. Text that
    // is no number converts to 0, where the file's %PDF header stands, so the test for xref below
    // then fails.
    qsizetype pos = pdf.mid(key + 10).trimmed().split('\n').first().trimmed().toLongLong();
    if (!pdf.mid(pos).startsWith("xref\n"))
        return false;
    pos += 5;
    // The line after xref holds the first object's number and the count of entries: "0 4" means
    // objects 0 to 3.
    const QList<QByteArray> head = pdf.mid(pos, pdf.indexOf('\n', pos) - pos).split(' ');
    pos = pdf.indexOf('\n', pos) + 1;
    const int first = head.value(0).toInt(), count = head.value(1).toInt();
    // An entry is exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, a space,
    // the kind and a two-byte line end. That is why the kind is at index 17 and the step is 20.
    for (int i = 0; i < count; ++i, pos += 20) {
        const QByteArray entry = pdf.mid(pos, 20);
        // Free entries, marked f, point at no object and are passed over. For one in use,
        // "0000000009 00000 n" as entry 1 demands that the bytes from offset 9 begin with "1 0
        // obj".
        if (entry.at(17) == 'n' && !pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(first + i) + " 0 obj"))
            return false;
    }
    // Object 0 is the head of the free list, so a table with one entry lists no real object and
    // does not pass.
    return count > 1;
}

// The same check for a file on disk. A file that cannot be opened counts as a failure, not as an
// empty PDF.
bool CrossReferencesHold(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && CrossReferencesHold(f.readAll());
}

// A small PDF laid out as QPdfWriter lays it out: a ToUnicode map in an uncompressed stream
// between two other objects, and the cross-reference table of the three.
QByteArray PdfWithMap(const QByteArray &map)
{
    QByteArray pdf = "%PDF-1.4\n";
    // Each offset is taken just before its object is appended, so it is the object's first byte.
    // The header is 9 bytes long, which puts object 1 at offset 9.
    QList<qsizetype> at;
    at << pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    at << pdf.size();
    // The length counts the map alone. The newline before endstream belongs to the layout and not
    // to the stream, and the mend's test measures the data the same way.
    pdf += "2 0 obj\n<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map + "\nendstream\nendobj\n";
    at << pdf.size();
    pdf += "3 0 obj\n<< /Length 3 >>\nstream\nabc\nendstream\nendobj\n";
    // Taken before the table is appended, since startxref must name the byte where the word xref
    // begins.
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    // Offsets are padded with zeros to ten digits, which keeps each entry at the 20 bytes a reader
    // steps by.
    for (qsizetype a : at)
        pdf += QByteArray::number(a).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Returns the program's standard output as UTF-8. A program that cannot start, takes longer than
// 30 seconds or ends with a non-zero code gives a text beginning "<failed:" with its error output
// instead, so a caller's search for expected words fails and the message shows why.
QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Qt Test calls each private slot as a test. A slot ending in _data fills a table for the slot of
// the same name without the ending, which then runs once a row and takes its values with QFETCH;
// the column names and types in both must agree.
class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    // The Chinese file name tests the path as well as the text: the export must write to it and
    // pdftotext must open it.
    void pdfCarriesChineseText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("小票.pdf"));
        QString error;
        QVERIFY2(ReportRenderer::ExportPdf(FilledReceipt(), path, &error), qPrintable(error));
        // The last argument, a dash, sends the text to standard output, where Run collects it.
        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("消费清单")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("桑拿")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("足浴套餐")));
        // The second line's amount of 2 at 58, shown with the column's two decimals. The 30 looked
        // for below is the sum row's (1 + 2) * 10.
        QVERIFY(text.contains(QStringLiteral("116.00")));
        QVERIFY(text.contains(QStringLiteral("30")));
    }

    // Codes of letters and digits read back whole from the PDF's text, and each Chinese
    // character as the one drawn, not a radical its font draws alike (金 and ⾦, 页 and ⻚): a
    // viewer's search and copy find what the paper shows. A radical drawn reads as itself.
    void pdfTextReadsAsPrinted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << QStringLiteral("A01");
        QTest::newRow("words and number") << QStringLiteral("Room 101");
        QTest::newRow("Chinese, code, money") << QStringLiteral("商品A01 12.50");
        QTest::newRow("bill code") << QStringLiteral("JZ20240310-0007");
        QTest::newRow("characters drawn like radicals") << QStringLiteral("金额 日期 入 制表人 毛巾 页");
        QTest::newRow("mixed") << QStringLiteral("毛巾A01 金额12.50 第1页");
        // Here the radical itself is the cell's text and must come back unchanged, so a mend that
        // turned radicals into characters without regard to what was drawn would fail this row.
        QTest::newRow("radical drawn") << QStringLiteral("部首⾦");
    }
    void pdfTextReadsAsPrinted()
    {
        QFETCH(QString, text);
        ReportSheet s;
        s.SetText(1, 1, text);
        // Wide enough to hold the texts of the table on one line. The check looks for the whole
        // text in one piece, and a wrapped value would be read back broken.
        s.SetColWidth(1, 300);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("codes.pdf"));
        QString error;
        QVERIFY2(ReportRenderer::ExportPdf(s, path, &error), qPrintable(error));
        const QString read = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(read.contains(text), qPrintable(read));
        // Tools such as pdftotext can rebuild a damaged table and still read the text, so the
        // offsets are checked on their own.
        QVERIFY2(CrossReferencesHold(path), "the file's cross-reference table does not find its objects");
    }

    // A value wider than its cell prints whole and inside the cell's columns, exported or
    // printed to a file: a smaller font, never below 6 pt, then lines wrapped and the row
    // grown; never a cut. The text read back is the value, its caption beside it too.
    void cellValuePrintsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("align");
        // The alignment travels through the table as an int and is turned back into Qt::Alignment
        // when the cell is set.
        const int right = int(Qt::AlignRight | Qt::AlignVCenter), left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("fits") << QStringLiteral("A01") << 60 << 22 << left;
        QTest::newRow("amount a little wide") << QStringLiteral("1234567.89") << 62 << 22 << right;
        // The width of 50 px is 37.5 pt, which leaves 2.5 pt for each of the 15 characters. That
        // is too little even at the smallest font, so the value has to wrap.
        QTest::newRow("bill number far too wide") << QStringLiteral("JZ20240310-0007") << 50 << 22 << left;
        // Eleven full-width characters need 110 pt at 10 pt and still 66 pt at 6 pt, while 80 px
        // give 60 pt. A smaller font alone cannot solve this row.
        QTest::newRow("Chinese name") << QStringLiteral("日式拉面特大份加蛋加肉") << 80 << 22 << left;
        // Here the row is 80 px high and has room for several lines, while the next row gives the
        // same words 22 px, so the wrapped lines are tried with and without spare height.
        QTest::newRow("words in a tall row") << QStringLiteral("桑拿 足浴 套餐 加钟 续时") << 70 << 80 << left;
        QTest::newRow("words in a low row") << QStringLiteral("桑拿 足浴 套餐 加钟 续时") << 50 << 22 << right;
    }
    void cellValuePrintsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, align);
        ReportSheet s;
        // The table's widths are meant for this font at 10 pt; another font would change which
        // values fit, shrink or wrap.
        s.SetDefaultFont({QStringLiteral("Noto Sans CJK SC"), 10});
        // The caption in the first column shows that the value beside it neither covers it nor
        // pushes it out.
        s.SetText(1, 1, QStringLiteral("金额"));
        s.SetText(1, 2, text);
        s.CellRef(1, 2).align = Qt::Alignment(align);
        s.SetColWidth(1, 60);
        s.SetColWidth(2, width);
        s.SetRowHeight(1, height);
        // The cell on the page, in points from its top-left corner.
        const QMarginsF margin = ReportRenderer::LayoutOf(s.Page()).margins(QPageLayout::Point);
        // Sheet sizes are pixels at 96 to the inch and PDF positions are points at 72, hence the
        // factor 0.75. The cell starts after the 60 px caption column, 45 pt right of the margin;
        // a width of 80 px is 60 pt and a height of 22 px is 16.5 pt.
        const QRectF cell(margin.left() + 60 * 0.75, margin.top(), width * 0.75, height * 0.75);
        QTemporaryDir dir;
        // Both ways out are held to the same rules, each with a file of its own.
        for (const bool printed : {false, true}) {
            const QString path = dir.filePath(printed ? QStringLiteral("printed.pdf") : QStringLiteral("exported.pdf"));
            QString error;
            if (printed) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                // The printer must be given the sheet's own layout. With its default margins the
                // words would stand elsewhere and the cell worked out above would not apply.
                printer.setPageLayout(ReportRenderer::LayoutOf(s.Page()));
                QVERIFY2(ReportRenderer::Print(printer, s, &error), qPrintable(error));
            } else {
                QVERIFY2(ReportRenderer::ExportPdf(s, path, &error), qPrintable(error));
            }
            QStringList value, all;
            for (const PdfText::PlacedWord &w : PdfText::WordsOf(path)) {
                all << w.text;
                // The caption lies outside the value's cell, so it is kept out of the position
                // checks and the rebuilt value.
                if (w.text == QStringLiteral("金额"))
                    continue;
                value << w.text;
                // The row grows downwards as its lines need.
                const QRectF inside = cell.adjusted(-0.5, -1, 0.5, 200);
                // The limit is 6 pt. The small allowance takes up rounding in the size read back
                // from the file.
                QVERIFY2(PdfText::PointSize(w) >= 5.95, qPrintable(QStringLiteral("%1 at %2 pt").arg(w.text).arg(PdfText::PointSize(w))));
                // The box may pass the cell's sides by half a point and its top by one. Below, it
                // has 200 pt to spare for added lines, so this check bounds the columns and not
                // the row's height.
                QVERIFY2(inside.contains(w.box),
                         qPrintable(QStringLiteral("%1 at %2,%3-%4,%5 outside %6,%7-%8,%9")
                                        .arg(w.text)
                                        .arg(w.box.left()).arg(w.box.top()).arg(w.box.right()).arg(w.box.bottom())
                                        .arg(cell.left()).arg(cell.top()).arg(cell.right()).arg(cell.bottom())));
            }
            // Run on the words of the whole page, so a caption lost under the value is noticed.
            // The comparison that follows joins the value's pieces in reading order: a character
            // lost, doubled or moved makes it differ.
            QVERIFY2(all.contains(QStringLiteral("金额")), qPrintable(all.join(QLatin1Char('|'))));
            // A line may end where the value had a space.
            QCOMPARE(value.join(QString()), QString(text).remove(QLatin1Char(' ')));
        }
    }

    // A price field and a computed amount printed at two decimals round half to the even
    // digit on the decimal value, as money rounds: the paper shows what the grid shows. With no
    // decimals of its own a number shows the value stored: no digit past the 15 a double holds
    // for certain, at most 6 decimals, and no "-0".
    void pricesPrintRoundedToEven_data()
    {
        // A decimals value of -1 stands for a cell with no decimals of its own. Rows with 2 try
        // the rounding, rows with -1 the plain form.
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        // In hundredths this is 266.5, exactly between 266 and 267, and the even one is taken.
        QTest::newRow("tie down") << 2.665 << 2 << QStringLiteral("2.66");
        // In hundredths 267.5, so the even neighbour is 268. The double nearest to 2.675 lies
        // slightly below it, and rounding that binary value would give 2.67; the tie has to be
        // seen in the decimal digits.
        QTest::newRow("tie up") << 2.675 << 2 << QStringLiteral("2.68");
        QTest::newRow("member's price") << 15.165 << 2 << QStringLiteral("15.16");
        QTest::newRow("negative tie down") << -2.665 << 2 << QStringLiteral("-2.66");
        QTest::newRow("negative tie up") << -2.675 << 2 << QStringLiteral("-2.68");
        // 0.125 is held exactly in binary, so this is a tie however it is looked at: 12.5 goes to
        // 12.
        QTest::newRow("eighth") << 0.125 << 2 << QStringLiteral("0.12");
        // One digit past the tie is enough to round up, although the kept digit 6 is even.
        QTest::newRow("no tie") << 2.6651 << 2 << QStringLiteral("2.67");
        QTest::newRow("unformatted past a billion") << 121931365560.66 << -1 << QStringLiteral("121931365560.66");
        // Thirteen digits before the point and two after it make 15, the full count that a double
        // holds for certain.
        QTest::newRow("unformatted largest money") << 9999999999999.99 << -1 << QStringLiteral("9999999999999.99");
        QTest::newRow("unformatted negative") << -20111739437.27 << -1 << QStringLiteral("-20111739437.27");
        // The sum is stored as 0.30000000000000004. At 15 digits the tail vanishes and 0.3
        // remains.
        QTest::newRow("unformatted sum of tenths") << 0.1 + 0.2 << -1 << QStringLiteral("0.3");
        // Seven decimals go in and six come out: .1234567 becomes .123457.
        QTest::newRow("unformatted six decimals") << 1234567.1234567 << -1 << QStringLiteral("1234567.123457");
        QTest::newRow("unformatted whole") << 25.0 << -1 << QStringLiteral("25");
        // At six decimals nothing is left of the value, and the zeros after the point are dropped
        // with it.
        QTest::newRow("unformatted below six decimals") << 1e-7 << -1 << QStringLiteral("0");
        QTest::newRow("unformatted negative zero") << -0.0 << -1 << QStringLiteral("0");
    }
    void pricesPrintRoundedToEven()
    {
        QFETCH(double, price);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        ReportSheet s;
        s.SetText(1, 1, QStringLiteral("{detail.CJPrice}"));
        s.CellRef(1, 1).decimals = decimals;
        // The amount is 1, so the expression gives the same number as the plain field. One
        // expected text then serves for both the field's path and the computed one.
        s.SetText(1, 2, QStringLiteral("={detail.CJPrice}*{detail.Amount}"));
        s.CellRef(1, 2).decimals = decimals;
        s.SetColWidth(1, 200);
        s.SetColWidth(2, 200);
        ReportTable t;
        t.fields = {QStringLiteral("CJPrice"), QStringLiteral("Amount")};
        t.rows.append({price, 1});
        QVERIFY(s.Fill(nullptr, &t, ReportParams()));
        // The filled sheet is checked before the page, so a failure tells whether filling or
        // printing went wrong.
        QCOMPARE(s.Text(1, 1), shown);
        QCOMPARE(s.Text(1, 2), shown);
        QString why;
        const QStringList pages = PdfText::PrintedPages(s, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        // The gap between the two columns is read as a varying number of spaces; simplified()
        // makes it one, and the page must hold the two values and nothing else.
        QCOMPARE(pages.first().simplified(), shown + QLatin1Char(' ') + shown);
    }

    // The text layer's mend rewrites a map's single codes, arrays and runs (a run written out
    // when one of its codes changes, longer than before), and every offset after it follows.
    void textLayerMendKeepsTheFileWhole()
    {
        // The map has one entry of each form. The run gives codes 1 to 3 the characters 2F00, 2F01
        // and 2F02, the array lists one character for each of codes 4 and 5, and the single entry
        // gives code 6 its own.
        const QByteArray map = "/CIDInit /ProcSet findresource begin\nbegincmap\n2 beginbfrange\n"
                               "<0001> <0003> <2F00>\n<0004> <0005> [<2F8A> <989D> ]\nendbfrange\n"
                               "1 beginbfchar\n<0006> <2EDA>\nendbfchar\nendcmap\n";
        QByteArray pdf = PdfWithMap(map);
        // The hand-made file must pass first, or a failure after the mend would say nothing about
        // the mend.
        QVERIFY(CrossReferencesHold(pdf));
        // From the character in the map to the one drawn. 2F02 and 989D are left out on purpose of
        // the check: they must stay as they are.
        const QHash<char32_t, char32_t> drawn{{0x2F00, 0x4E00}, {0x2F01, 0x4E28}, {0x2F8A, 0x91D1}, {0x2EDA, 0x9875}};
        QVERIFY(PdfTextLayer::Correct(pdf, drawn));
        // 4E00 and 4E28 do not follow each other, so the run cannot be given by its first
        // character any more and becomes an array. "<2F00>" takes 6 bytes and the array 23, so
        // what follows moves by 17. The other replacements keep their length.
        QVERIFY2(pdf.contains("<0001> <0003> [<4E00> <4E28> <2F02> ]\n<0004> <0005> [<91D1> <989D> ]\n"), pdf.constData());
        QVERIFY2(pdf.contains("<0006> <9875>\nendbfchar"), pdf.constData());
        QVERIFY2(CrossReferencesHold(pdf), pdf.constData());
        // The first length in the file is the map's, since object 1 has no stream. The map begins
        // with 171 bytes and has 188 once the run is written out.
        const qsizetype length = pdf.indexOf("/Length ") + 8;
        const qsizetype data = pdf.indexOf("stream\n") + 7;
        // The number written in the dictionary must equal the bytes between the stream's start and
        // the newline before endstream; an old length would cut off the end of the map.
        QCOMPARE(pdf.mid(length, pdf.indexOf(' ', length) - length).toLongLong(), pdf.indexOf("\nendstream") - data);
        // A file laid out otherwise is left as it is.
        QByteArray odd = PdfWithMap(map).replace("startxref", "startxrfe");
        // The copy has just the startxref keyword spoiled, at equal length. Its map would still be
        // changed by the same table, so equal bytes afterwards show that the refusal came before
        // anything was written.
        const QByteArray before = odd;
        QVERIFY(!PdfTextLayer::Correct(odd, drawn));
        QCOMPARE(odd, before);
    }

    void longDetailRunsOverPages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        // 120 lines with the title and the total make 122 rows, too many for one page.
        const ReportSheet s = FilledReceipt(120);
        QVERIFY(ReportRenderer::ExportPdf(s, path));
        const QString info = Run(QStringLiteral("pdfinfo"), {path});
        // PageStarts takes the height in the sheet's pixels, so the printable height is turned
        // from millimetres into inches and then into 96ths of an inch.
        const QVector<int> starts = ReportRenderer::PageStarts(
            s, ReportRenderer::LayoutOf(s.Page()).paintRect(QPageLayout::Millimeter).height() / 25.4 * 96);
        QVERIFY(starts.size() > 1);
        // The word boundary after the number keeps an expected 3 from matching a file of 30 pages.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(starts.size()))), qPrintable(info));
        // The last page ends with the total.
        const QString last = Run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(starts.size()), path, QStringLiteral("-")});
        // pdftotext was told to begin at the last page, so the total cannot be found on an earlier
        // one by mistake.
        QVERIFY(last.contains(QStringLiteral("合计")));
    }

    // A template that marks its first two columns as titles and its caption row as header:
    // every page, of every band of columns, carries the captions and each row's code and
    // name beside the columns of its band. The mark is kept in the template file.
    void titleColumnsStartEveryBand()
    {
        ReportSheet s;
        // Twelve columns of 110 px are 1320 px wide, more than the page takes, and 80 rows need
        // more than one page in height. The sheet is therefore split both ways.
        const int cols = 12, rows = 80;
        s.SetText(1, 1, QStringLiteral("编号"));
        s.SetText(1, 2, QStringLiteral("名称"));
        for (int c = 3; c <= cols; ++c)
            s.SetText(1, c, QStringLiteral("数量%1").arg(c));
        for (int r = 2; r <= rows; ++r) {
            // Code and name carry the same three digits, B007 and 品名007 for row 7, so a line on
            // paper can be checked to hold parts of one row.
            s.SetText(r, 1, QStringLiteral("B%1").arg(r, 3, 10, QLatin1Char('0')));
            s.SetText(r, 2, QStringLiteral("品名%1").arg(r, 3, 10, QLatin1Char('0')));
            for (int c = 3; c <= cols; ++c)
                s.SetText(r, c, QString::number(r * 100 + c));
        }
        for (int c = 1; c <= cols; ++c)
            s.SetColWidth(c, 110);
        s.Page().headerRows = 1;
        s.Page().titleCols = 2;
        QTemporaryDir dir;
        const QString tab = dir.filePath(QStringLiteral("宽表.tab"));
        // From here on the tests use the loaded sheet, so marks lost in the file would show in the
        // bands and pages as well.
        QVERIFY(s.Save(tab));
        ReportSheet loaded;
        QVERIFY(loaded.Load(tab));
        QCOMPARE(loaded.Page().titleCols, 2);

        // The printable width in the sheet's pixels, the unit of the column widths.
        const double width = ReportRenderer::LayoutOf(s.Page()).paintRect(QPageLayout::Millimeter).width() / 25.4 * 96;
        QCOMPARE(ReportRenderer::TitleCols(loaded, width), 2);
        const QVector<QPair<int, int>> bands = ReportRenderer::ColumnBands(loaded, width);
        QVERIFY(bands.size() > 1);
        // Each further band has the room beside the titles, and every column is in one band.
        int next = 1;
        // The bands are inclusive ranges that must follow each other from column 1 without gap or
        // overlap. The repeated title columns are not counted in the later ranges; they come from
        // TitleCols.
        for (const auto &[first, last] : bands) {
            QCOMPARE(first, next);
            next = last + 1;
        }
        QCOMPARE(next, cols + 1);
        // At 2000 px the 1320 px of columns stand side by side, so there is no second band to
        // repeat titles for.
        QVERIFY(ReportRenderer::TitleCols(loaded, 2000) == 0);  // fits: nothing repeated

        QString why;
        const QStringList pages = PdfText::PrintedPages(loaded, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        // The 80 rows take at least two pages, and that holds for each band.
        QVERIFY(pages.size() >= 2 * int(bands.size()));
        QHash<int, int> seen;
        for (int i = 0; i < pages.size(); ++i) {
            const QString &text = pages.at(i);
            QVERIFY2(text.contains(QStringLiteral("编号")) && text.contains(QStringLiteral("名称")), qPrintable(text));
            // The name must come right after a code with the same digits. The caption row reads 名称
            // and not 品名, so it is not taken for a detail line.
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("B(\\d{3})\\s+品名(\\d{3})")).match(line);
                if (line.contains(QStringLiteral("品名")))
                    QVERIFY2(m.hasMatch() && m.captured(1) == m.captured(2), qPrintable(line));
                if (m.hasMatch())
                    ++seen[m.captured(1).toInt()];
            }
        }
        // Row 1 holds the captions, which leaves 79 coded rows.
        QCOMPARE(seen.size(), rows - 1);
        // Once for each band: a lower count means a band without the row's titles, a higher one a
        // row printed twice.
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() == int(bands.size()), qPrintable(QString::number(it.key())));
    }

    // A page-number field in a row printed once is printed on every page: with the rows below
    // it closing each page, or with the rows above it opening each one when it stands at the
    // top; printed once when repeating it leaves no room for the lines. Forty rows of 22 px on
    // pages of 200 px.
    void pageNumberOnEveryPage_data()
    {
        // closingFirst is the first row of the block that closes each page, with 0 for none;
        // headerRows is the number of rows that open each page. Both are what the plan is expected
        // to work out, while footerRows is set on the sheet.
        QTest::addColumn<int>("fieldRow");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("footerRows");
        QTest::addColumn<int>("fieldHeight");
        QTest::addColumn<int>("closingFirst");
        QTest::addColumn<int>("headerRows");
        const QString number = QStringLiteral("=\"第\"&Page()&\"页  共\"&MaxPage()&\"页\"");
        QTest::newRow("last row") << 40 << number << 0 << 22 << 40 << 0;
        QTest::newRow("rows below it") << 39 << number << 0 << 22 << 39 << 0;
        // The footer is row 40 alone, but the field stands in row 38, so the closing block starts
        // there and takes in row 39 too.
        QTest::newRow("above the footer") << 38 << number << 1 << 22 << 38 << 0;
        // The footer already covers rows 39 and 40. A field inside it must not shorten the block
        // to row 40.
        QTest::newRow("in the footer") << 40 << number << 2 << 22 << 39 << 0;
        QTest::newRow("top row") << 1 << number << 0 << 22 << 0 << 1;
        // Row 1 stands above the field and opens each page with it, hence 2.
        QTest::newRow("second row") << 2 << QStringLiteral("=Page()") << 0 << 22 << 0 << 2;
        // A row of 190 px repeated on a page of 200 px would leave 10 px, less than one line of 22
        // px. The field is then printed once, in its place.
        QTest::newRow("too tall to repeat") << 40 << number << 0 << 190 << 0 << 0;
        // A formula without Page() or MaxPage() is the same on any page and gives no reason to
        // repeat its row.
        QTest::newRow("no page term") << 40 << QStringLiteral("=\"第\"&\"页\"") << 0 << 22 << 0 << 0;
    }
    void pageNumberOnEveryPage()
    {
        QFETCH(int, fieldRow);
        QFETCH(QString, field);
        QFETCH(int, footerRows);
        QFETCH(int, fieldHeight);
        QFETCH(int, closingFirst);
        QFETCH(int, headerRows);
        ReportSheet s;
        for (int r = 1; r <= 40; ++r)
            s.SetText(r, 1, QStringLiteral("行%1").arg(r));
        s.SetText(fieldRow, 2, field);
        s.SetRowHeight(fieldRow, fieldHeight);
        s.Page().footerRows = footerRows;
        const ReportRenderer::PagePlan plan = ReportRenderer::Plan(s, 200);
        QCOMPARE(plan.closingFirst, closingFirst);
        QCOMPARE(plan.headerRows, headerRows);
        // Every row printed once, the repeated ones aside.
        int next = 1;
        // The ranges count the rows belonging to each page and leave out the repeated ones. They
        // start at row 1 even when the top rows are repeated, since those are printed in their own
        // place on the first page.
        for (const auto &[first, last] : plan.pages) {
            QCOMPARE(first, next);
            next = last + 1;
        }
        // With a closing block the ranges end just before it: for 39 they cover rows 1 to 38.
        // Without one they run to row 40.
        QCOMPARE(next, closingFirst ? closingFirst : 41);
        // Forty rows of 22 px are 880 px, far more than one page of 200 px.
        QVERIFY(plan.pages.size() > 1);
    }

    // A page range past the report's pages prints nothing, not a blank page, and says so.
    void rangeWithoutPagesPrintsNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("range.pdf"));
        const ReportSheet s = FilledReceipt();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(ReportRenderer::LayoutOf(s.Page()));
        // The rest of the test depends on this: with one page in the report, the range 2 to 3 lies
        // wholly past its end.
        QCOMPARE(ReportRenderer::PageCount(s, printer.pageLayout()), 1);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QString error;
        QVERIFY(!ReportRenderer::Print(printer, s, &error));
        // The message tells the user that the chosen range has no page to print.
        QCOMPARE(error, QStringLiteral("所选的页码范围内没有可以打印的页。"));
        QVERIFY(!QFile::exists(path));
        // A range that overlaps the report prints the part that exists, here page 1 of the three
        // asked for.
        printer.setFromTo(1, 3);
        QVERIFY2(ReportRenderer::Print(printer, s, &error), qPrintable(error));
        QCOMPARE(PdfText::PageSizesOf(path).size(), 1);
    }

    void failedWritesAreReported()
    {
        QString error;
        QVERIFY(!ReportRenderer::ExportPdf(FilledReceipt(), QStringLiteral("/nonexistent/dir/a.pdf"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!clsExcel::ExportReport(FilledReceipt(), QStringLiteral("/nonexistent/dir/a.xlsx"), &error));
        QVERIFY(!error.isEmpty());
        // A file at a long name (250 bytes) is replaced by an export and by a print to it: the
        // temporary file beside it has a short name of its own. Nothing is left beside it.
        QTemporaryDir dir;
        // The character takes three bytes in UTF-8, so the name has 82 * 3 + 4 = 250. File systems
        // commonly allow 255, and a temporary name made by adding more than five bytes to this one
        // would not fit.
        const QString path = dir.filePath(QString(82, QChar(0x6253)) + QStringLiteral(".pdf"));
        const QByteArray before("an earlier file");
        QFile old(path);
        // The earlier content is known, so the check for %PDF below shows that it was replaced.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
        old.close();
        error.clear();
        QVERIFY2(ReportRenderer::ExportPdf(FilledReceipt(), path, &error), qPrintable(error));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QVERIFY2(ReportRenderer::Print(printer, FilledReceipt(), &error), qPrintable(error));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().startsWith("%PDF"));
        // Hidden files are listed too, since a leftover temporary file may well be one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        // A print to a folder that is not there says why.
        printer.setOutputFileName(dir.filePath(QStringLiteral("none/a.pdf")));
        // The folder "none" was not created, and the message must give the full path and that
        // reason, not a general failure.
        QVERIFY(!ReportRenderer::Print(printer, FilledReceipt(), &error));
        QCOMPARE(error, QStringLiteral("打印失败：文件") + dir.filePath(QStringLiteral("none/a.pdf"))
                            + QStringLiteral("不能写入：它所在的文件夹不存在。"));
    }

    void xlsxHoldsTheFilledCells()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.xlsx"));
        // A file already stands at the target, so the export has to replace it and not merely
        // create one.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QString error;
        // A page number has no page to count in a workbook; a value that reads like one is a value.
        ReportSheet receipt = FilledReceipt();
        // The filled receipt has four rows, so this goes over the caption of the total and leaves
        // its sum in column 3 alone.
        receipt.SetText(4, 1, QString::fromUtf16(ReportSheet::PageNumberFormula));
        receipt.CellRef(4, 2).text = QStringLiteral("=Page()");
        // The mark makes the text a value. Without it, "=Page()" would read as the formula it
        // looks like.
        receipt.CellRef(4, 2).literal = true;
        QVERIFY2(clsExcel::ExportReport(receipt, path, &error), qPrintable(error));
        // An xlsx file is a zip archive, and the texts of its cells are kept in this shared part,
        // apart from the sheet.
        const QString strings = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY2(strings.contains(QStringLiteral("消费清单")), qPrintable(strings));
        // The literal text must be there and the page-number formula's term must not, so the two
        // cells are told apart by the mark and not by how they look.
        QVERIFY2(strings.contains(QStringLiteral("=Page()")) && !strings.contains(QStringLiteral("MaxPage")), qPrintable(strings));
        QVERIFY(strings.contains(QStringLiteral("桑拿门票")));
        const QString sheet = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:C1\"/>")));
        // Row 3 is the second detail line, 2 * 58. The file holds the bare number 116; the two
        // decimals belong to the cell's format.
        QVERIFY2(sheet.contains(QStringLiteral("<c r=\"C3\"")) && sheet.contains(QStringLiteral("<v>116</v>")), qPrintable(sheet));
        QVERIFY(sheet.contains(QStringLiteral("<v>30</v>")));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("清单.xlsx")});
    }

    // What a workbook cell holds for a text a printed report shows: numbers and rates as
    // numbers in the format shown, codes and other texts as they are.
    void sheetValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        // The value is the fraction behind the percentage, and the format has as many decimals as
        // the text shows: 100.00% is 1 in the format 0.00%.
        QTest::newRow("rate") << "100.00%" << QVariant(1.0) << "0.00%";
        QTest::newRow("rate of four decimals") << "12.35%" << QVariant(0.1235) << "0.00%";
        QTest::newRow("whole rate") << "7%" << QVariant(0.07) << "0%";
        // Sign, grouping and percent sign together: -1250.5 divided by 100 is -12.505, and the
        // format keeps the grouping and the single decimal.
        QTest::newRow("negative grouped rate") << "-1,250.5%" << QVariant(-12.505) << "#,##0.0%";
        QTest::newRow("money") << "90.00" << QVariant(90.0) << "0.00";
        QTest::newRow("grouped money") << "1,234.50" << QVariant(1234.5) << "#,##0.00";
        QTest::newRow("whole number") << "24" << QVariant(24.0) << "";
        // As a number this would lose its zeros. The format @ marks a cell as text in a workbook.
        QTest::newRow("code with leading zeros") << "0012" << QVariant(QStringLiteral("0012")) << "@";
        // Thirteen digits without a leading zero still stay a text, while the 24 above becomes a
        // number. The table does not fix where between the two the change comes.
        QTest::newRow("bar code") << "6901234567892" << QVariant(QStringLiteral("6901234567892")) << "@";
        QTest::newRow("bill number") << "XC2026121790002100" << QVariant(QStringLiteral("XC2026121790002100")) << "@";
        QTest::newRow("percent sign alone") << "%" << QVariant(QStringLiteral("%")) << "@";
        QTest::newRow("date") << "2026-12-17" << QVariant(QDate(2026, 12, 17)) << "";
    }
    void sheetValues()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QString shown;
        const QVariant v = SheetValues::ValueOfText(text, &shown);
        // The types are compared first, so a number returned as text is noticed even where it
        // would convert to the same value.
        QCOMPARE(v.typeId(), value.typeId());
        // QCOMPARE on two doubles allows for rounding, which a division by 100 may need; other
        // kinds must be equal as they are.
        if (value.typeId() == QMetaType::Double)
            QCOMPARE(v.toDouble(), value.toDouble());
        else
            QCOMPARE(v, value);
        QCOMPARE(shown, format);
    }

    // The print window's workbook holds what it shows: a rate the number it stands for in a
    // percent format, money a number, a code its text.
    void xlsxWritesNumbersAndRates()
    {
        ReportSheet s;
        s.SetText(1, 1, QStringLiteral("100.00%"));
        s.SetText(1, 2, QStringLiteral("1,234.50"));
        s.SetText(1, 3, QStringLiteral("0012"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("比率.xlsx"));
        QString error;
        QVERIFY2(clsExcel::ExportReport(s, path, &error), qPrintable(error));
        // A fresh object reads the file back, so the values come from disk and not from the memory
        // of the export.
        clsExcel x;
        QVERIFY(x.OpenExcelBook(path));
        QCOMPARE(x.GetCellByColumn(1, 1, 1).typeId(), QMetaType::Double);
        QCOMPARE(x.GetCellByColumn(1, 1, 1).toDouble(), 1.0);
        QCOMPARE(x.GetCellByColumn(1, 1, 2).toDouble(), 1234.5);
        QCOMPARE(x.GetCellByColumn(1, 1, 3), QVariant(QStringLiteral("0012")));
        // The format may be spelled out or given by its built-in number: 10 is 0.00% in the
        // workbook format, and either is right.
        const QString sheet = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
        QVERIFY2(sheet.contains(QStringLiteral("formatCode=\"0.00%\"")) || sheet.contains(QStringLiteral("numFmtId=\"10\"")),
                 qPrintable(sheet));
    }

    // A workbook types a column by the report's: the data's texts (codes with or without a
    // leading zero, names) stay texts, its numbers numbers, from a grid's analysis and from a
    // template's fields alike.
    void xlsxKeepsTheDataTextsTexts()
    {
        FlexGrid g;
        g.SetFixedCols(0);
        g.SetCols(2);
        g.SetRows(3);
        g.SetFixedRows(1);
        g.SetColKey(0, QStringLiteral("CLCode"));
        // The column's type decides here. Judged by its look alone, "2000" could pass for a whole
        // number and would no longer match the text code.
        g.SetColDataType(0, FlexGrid::dtString);
        g.SetColKey(1, QStringLiteral("Amount"));
        g.SetColDataType(1, FlexGrid::dtDouble);
        g.SetTextMatrix(0, 0, QStringLiteral("编号"));
        g.SetTextMatrix(0, 1, QStringLiteral("数量"));
        g.SetTextMatrix(1, 0, QStringLiteral("2000"));
        // The grid holds texts throughout, so 12.5 has to become a number through the column's
        // type.
        g.SetTextMatrix(1, 1, QStringLiteral("12.5"));
        g.SetTextMatrix(2, 0, QStringLiteral("0123"));
        g.SetTextMatrix(2, 1, QStringLiteral("3"));
        ReportSheet fromGrid;
        QVERIFY(fromGrid.BuildFromGrid(&g, QStringLiteral("商品购销汇总"), ReportParams()));

        ReportSheet fromTemplate;
        fromTemplate.SetText(1, 1, QStringLiteral("{detail.Code}"));
        fromTemplate.SetText(1, 2, QStringLiteral("{detail.Qty}"));
        ReportTable t;
        t.fields = {QStringLiteral("Code"), QStringLiteral("Qty")};
        // In a template the type comes from the row's value itself: a string for the code, an int
        // for the quantity.
        t.rows.append({QStringLiteral("2000"), 5});
        t.rows.append({QStringLiteral("0123"), 7});
        QVERIFY(fromTemplate.Fill(nullptr, &t, ReportParams()));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("汇总.xlsx"));
        QString error;
        // The first data row is 4 in the report built from the grid, below its heading rows, and 1
        // in the template's, which has no heading. Both go to one path, so the second export
        // replaces the first.
        for (const auto &[sheet, first] : {std::pair{&fromGrid, 4}, std::pair{&fromTemplate, 1}}) {
            QVERIFY2(clsExcel::ExportReport(*sheet, path, &error), qPrintable(error));
            clsExcel x;
            QVERIFY(x.OpenExcelBook(path));
            QCOMPARE(x.GetCellByColumn(1, first, 1), QVariant(QStringLiteral("2000")));
            QCOMPARE(x.GetCellByColumn(1, first + 1, 1), QVariant(QStringLiteral("0123")));
            QCOMPARE(x.GetCellByColumn(1, first, 2).typeId(), QMetaType::Double);
            QCOMPARE(x.GetCellByColumn(1, first + 1, 2).typeId(), QMetaType::Double);
        }
    }

    void workbookWorksOnItsOwnBook()
    {
        QTemporaryDir dir;
        clsExcel a, b;
        QVERIFY(!a.OpenExcelBook(dir.filePath(QStringLiteral("a.xls"))));  // not a book this class writes
        QCOMPARE(a.SheetCount(), 0);
        a.WriteToCell(QStringLiteral("lost"), 1, QStringLiteral("A"), 1);  // no book: nothing happens
        // An .xlsx path with no file behind it opens as a new, empty book, whereas a missing .xls
        // is refused.
        QVERIFY(a.OpenExcelBook(dir.filePath(QStringLiteral("a.xlsx"))));
        QVERIFY(b.OpenExcelBook(dir.filePath(QStringLiteral("b.xlsx"))));
        // Column AB is number 28, as 26 + 2. Both books use letters and numbers for the same
        // column, which shows that the two ways of naming it agree.
        a.WriteToCell(QStringLiteral("甲"), 1, QStringLiteral("AB"), 2);
        b.SetCell(1, QStringLiteral("3"), 28, 7);
        QCOMPARE(a.GetCellByColumn(1, 2, 28).toString(), QStringLiteral("甲"));
        // Row 2 was written in the other book, so this cell must be empty here.
        QVERIFY(!b.GetCell(1, 2, QStringLiteral("AB")).isValid());
        a.SetColumnWidth(1, QStringLiteral("B"), QStringLiteral("C"), 1500);
        // The width was set for B to C, and C, the end of the range, must have it too. The margin
        // allows for conversion to the unit of the file.
        QVERIFY(qAbs(a.GetColumnWidth(1, QStringLiteral("C")) - 1500) < 1e-6);
        // Closing with false throws the changes away, and a book that was never saved leaves no
        // file.
        QVERIFY(a.CloseExcel(false));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.xlsx"))));
        // The second book still has its value after the first was closed.
        QCOMPARE(b.GetCell(1, 3, QStringLiteral("AB")).toInt(), 7);
        QVERIFY(b.CloseExcel(true));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.xlsx"))));
    }

    void readsXlsBook()
    {
        // The path comes back empty when the file is not found, which the next line reports before
        // anything tries to open it.
        const QString fixture = QFINDTESTDATA("platform/data/members.xls");
        QVERIFY(!fixture.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("会员.xls"));
        // The test works on a copy, so even a wrong write could not touch the test data.
        QVERIFY(QFile::copy(fixture, path));
        clsExcel x;
        QVERIFY2(x.OpenExcelBook(path), qPrintable(x.LastError()));
        QCOMPARE(x.SheetCount(), 2);
        QCOMPARE(x.SheetName(1), QStringLiteral("会员"));
        QCOMPARE(x.SheetName(2), QStringLiteral("Sheet2"));
        // Codes with leading zeros stay texts, numbers are numbers, dates are dates.
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("A")), QVariant(QStringLiteral("000123")));
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("B")).toString(), QStringLiteral("张三"));
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("C")).toDouble(), 1250.5);
        QCOMPARE(x.GetCell(1, 3, QStringLiteral("C")).toDouble(), -3.0);
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("D")).toDate(), QDate(2026, 3, 1));
        QCOMPARE(x.GetCell(1, 3, QStringLiteral("AB")).toString(), QStringLiteral("远列"));
        QCOMPARE(x.GetCellByColumn(2, 1, 1).toInt(), 7);
        // Rows and columns count from 1, so a block ending at 0, 0 names no cells and gives no
        // value.
        QVERIFY(!x.GetCellValue(1, 1, 1, 0, 0).isValid());
        // The block is a list of rows, each a list of cells, and both lists count from 0:
        // at(1).at(1) is row 2, column B.
        const QVariantList block = x.GetCellValue(1, 1, 1, 2, 2).toList();
        QCOMPARE(block.size(), 2);
        QCOMPARE(block.at(1).toList().at(1).toString(), QStringLiteral("张三"));
        // Reading leaves the file alone; a changed .xls cannot be written back.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // Asking to save succeeds as long as nothing was changed, because there is nothing to
        // write.
        QVERIFY(x.CloseExcel(true));
        QVERIFY(x.OpenExcelBook(path));
        x.SetCell(1, QStringLiteral("9"), 1, QStringLiteral("x"));
        // With a changed cell the same call must fail and give a reason, and the bytes on disk
        // must still be those read before.
        QVERIFY(!x.CloseExcel(true));
        QVERIFY(!x.LastError().isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void unreadableBooksAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("xls not a workbook") << QStringLiteral("a.xls") << QByteArray("plain text");
        // The content begins with the letters of a zip file's signature but is no archive, so a
        // look at the first two bytes would not be enough.
        QTest::newRow("xlsx not a zip") << QStringLiteral("a.xlsx") << QByteArray("PK broken");
        // Empty content means that no file is made at all, which tries the missing file.
        QTest::newRow("missing xls") << QStringLiteral("none.xls") << QByteArray();
        QTest::newRow("other kind") << QStringLiteral("a.csv") << QByteArray("a,b");
    }

    void unreadableBooksAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        clsExcel x;
        QVERIFY(!x.OpenExcelBook(path));
        QVERIFY(!x.LastError().isEmpty());
        QCOMPARE(x.SheetCount(), 0);
        // Closing after a refused open succeeds even when asked to save, and the file's content is
        // compared below to show it was left alone.
        QVERIFY(x.CloseExcel(true));  // nothing open, nothing written
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    void xlsxRoundTripsValuesNamesAndLayout()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        {
            // The block ends the writer's life before the file is opened again, so nothing is
            // shared between the two objects.
            clsExcel x;
            QVERIFY(x.OpenExcelBook(path));
            x.WriteToCell(QStringLiteral("金额"), 1, QStringLiteral("AB"), 1);
            // This gives column AB the key Amount. The next line writes by the key in small
            // letters and must reach the same column.
            x.WriteToHead(QStringLiteral("Amount"), 1, QStringLiteral("AB"));
            x.WriteToCellByKey(12.5, 1, QStringLiteral("amount"), 2);
            x.WriteToCellByColumn(QDate(2026, 12, 1), 1, 1, 2);
            x.WriteToCellByColumn(QDateTime(QDate(2026, 12, 1), QTime(8, 30)), 1, 2, 2);
            x.WriteToCellByColumn(QStringLiteral("0012"), 1, 3, 2);
            x.WriteCellName(QStringLiteral("abc"), 1, QStringLiteral("C"), 2);
            x.MergeCellsEx(1, QStringLiteral("A"), 4, QStringLiteral("C"), 4);
            x.SetPageBreakByRow(1, 30);
            x.SetColumnWidthByColumn(1, 2, 2, 1500);
            // The new sheet goes in front, so Sheet1 becomes number 2. That is why the cells
            // written to sheet 1 are read from sheet 2 below.
            x.AddSheet(QStringLiteral("封面"));
            // The margin is set on the object first and then carried into the book by the call
            // after it; in the other order the book would get the earlier value.
            x.mTopMargin = 36;
            x.SetPageSetupMarginEx();
            QCOMPARE(x.SheetName(2), QStringLiteral("Sheet1"));
            QVERIFY2(x.CloseExcel(true), qPrintable(x.LastError()));
        }
        clsExcel y;
        QVERIFY2(y.OpenExcelBook(path), qPrintable(y.LastError()));
        QCOMPARE(y.SheetCount(), 2);
        QCOMPARE(y.SheetName(1), QStringLiteral("封面"));
        QCOMPARE(y.GetCell(2, 1, QStringLiteral("AB")).toString(), QStringLiteral("金额"));
        QCOMPARE(y.GetColumnByKey(2, QStringLiteral("AMOUNT")), 28);
        // Columns count from 1, so 0 can stand for a key that was not found.
        QCOMPARE(y.GetColumnByKey(2, QStringLiteral("nokey")), 0);
        QCOMPARE(y.GetCellByKey(2, QStringLiteral("Amount"), 2).toDouble(), 12.5);
        QCOMPARE(y.GetCell(2, 2, QStringLiteral("A")).toDate(), QDate(2026, 12, 1));
        QCOMPARE(y.GetCell(2, 2, QStringLiteral("B")).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
        QCOMPARE(y.GetCell(2, 2, QStringLiteral("C")), QVariant(QStringLiteral("0012")));
        QCOMPARE(y.GetCellByName(2, QStringLiteral("abc")), QVariant(QStringLiteral("0012")));
        // A name is found with or without the prefix NAME, and GetCellName gives it back without.
        QCOMPARE(y.GetCellByName(2, QStringLiteral("NAMEabc")), QVariant(QStringLiteral("0012")));
        QCOMPARE(y.GetCellName(2, QStringLiteral("C"), 2), QStringLiteral("abc"));
        QCOMPARE(y.PageBreakRows(2), QList<int>{30});
        QCOMPARE(y.GetColumnWidth(2, QStringLiteral("B")), 1500.0);
        QVERIFY(y.GetCellRight(2, QStringLiteral("B"), 1) > y.GetCellLeft(2, QStringLiteral("B"), 1));
        y.ReadPageSetupMarin(2);
        // The field on this object was filled by ReadPageSetupMarin just before, from the sheet as
        // saved.
        QCOMPARE(y.mTopMargin, 36.0);
        // Appending the sheets of a file, named after it.
        QVERIFY(y.CopySheet(QFINDTESTDATA("platform/data/members.xls"), true));
        // The copied file has two sheets. The first takes the file's name, and the second gets a
        // number added, since names in a book must differ.
        QCOMPARE(y.SheetName(3), QStringLiteral("members"));
        QCOMPARE(y.SheetName(4), QStringLiteral("members2"));
        // The copied sheets are thrown away, so the checks after this see the file as it was first
        // saved.
        QVERIFY(y.CloseExcel(false));
        clsExcel z;
        QVERIFY(z.ReadPageSetupMarinByFileName(path));
        QCOMPARE(z.mTopMargin, 36.0);
        // The sheet's place in the book decides the part's name: Sheet1 is second since the cover
        // was put before it.
        const QString sheet = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet2.xml")});
        QVERIFY2(sheet.contains(QStringLiteral("<mergeCell ref=\"A4:C4\"/>")), qPrintable(sheet));
    }

    // Shapes are drawn into one picture laid over the sheet; colour resets, a search and a
    // macro run answer as a book without fills or macros does.
    void shapesColoursAndMacros()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shapes.xlsx"));
        clsExcel x;
        // The calls that add a shape return how many the sheet now has, so 0 means that nothing
        // was added.
        QCOMPARE(x.AddLine(1, 0, 0, 10, 10), 0);  // no book: nothing drawn
        QVERIFY(x.OpenExcelBook(path));
        x.WriteToCell(QStringLiteral("签字"), 1, QStringLiteral("B"), 3);
        QCOMPARE(x.AddLine(1, 10, 10, 200, 10), 1);
        QCOMPARE(x.AddLightLine(1, 10, 20, 200, 20), 2);
        QCOMPARE(x.AddRectangle(1, 120, 40, 20, 90), 3);  // drawn from its far corner
        QCOMPARE(x.AddEllipse(1, 30, 100, 90, 140), 4);
        QCOMPARE(x.AddArc(1, 100, 100, 160, 160, 160, 130, 130, 100), 5);
        x.AddText(1, 50, 150, QStringLiteral("备注"));
        // The text drawn at a position counts as a shape as well: five figures and one text.
        QCOMPARE(x.ShapeCount(1), 6);
        QVERIFY(x.SetCellColorEx(1, 1, 1, 5, 3));
        // The same call with a 0 among its cell positions is refused, since they count from 1.
        QVERIFY(!x.SetCellColorEx(1, 1, 0, 5, 3));
        QVERIFY(x.SetCellColor(1, 1, QStringLiteral("A"), 2, QStringLiteral("AC")));
        // The text does stand in B3. A row of 0 is the answer for nothing found, and the search
        // gives it here all the same.
        QCOMPARE(x.FindCell(QStringLiteral("签字")).row1, 0);
        QVERIFY(!x.RunMarco(QStringLiteral("Format")));
        QVERIFY(!x.LastError().isEmpty());
        // The refused macro run leaves an error text behind, but it must not stop the book from
        // being saved.
        QVERIFY2(x.CloseExcel(true), qPrintable(x.LastError()));
        const QString listing = Run(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
        // The six shapes end up in one picture inside the archive.
        QVERIFY2(listing.contains(QStringLiteral("xl/media/image1.png")), qPrintable(listing));
        clsExcel y;
        QVERIFY(y.OpenExcelBook(path));
        QCOMPARE(y.GetCell(1, 3, QStringLiteral("B")).toString(), QStringLiteral("签字"));
        QVERIFY(y.CloseExcel(false));
        // No picture files are left behind in the temporary folder's shape folders.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("shapes.xlsx")});
    }

    // A workbook serves as a template: its first sheet's texts, joins and sizes.
    void workbookImportsAsReport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("receipt.xlsx"));
        {
            clsExcel x;
            QVERIFY(x.OpenExcelBook(path));
            x.WriteToCell(QStringLiteral("消费清单"), 1, QStringLiteral("A"), 1, 4);
            x.MergeCellsEx(1, QStringLiteral("A"), 1, QStringLiteral("C"), 1);
            // AB2 is the cell furthest to the right, and the date below is in the last row used.
            // Together they give the imported sheet its 28 columns and 3 rows.
            x.WriteToCell(QStringLiteral("{main.BillCode}"), 1, QStringLiteral("AB"), 2);
            x.WriteToCellByColumn(QDate(2026, 12, 1), 1, 1, 3);
            x.WriteToCellByColumn(58.5, 1, 2, 3);
            // Set in twips and read back as 150 pixels after the import, so the width must survive
            // both conversions.
            x.SetColumnWidthByColumn(1, 1, 1, clsExcel::PixelsToTwips(150));
            QVERIFY(x.CloseExcel(true));
        }
        ReportSheet s;
        QString error;
        QVERIFY2(clsExcel::ImportReport(path, &s, &error), qPrintable(error));
        QCOMPARE(s.Rows(), 3);
        QCOMPARE(s.Cols(), 28);
        QCOMPARE(s.Text(1, 1), QStringLiteral("消费清单"));
        QCOMPARE(s.Merges().size(), 1);
        QCOMPARE(s.Text(2, 28), QStringLiteral("{main.BillCode}"));
        // A report cell holds text, so the date arrives in year-month-day form and the number
        // without added decimals.
        QCOMPARE(s.Text(3, 1), QStringLiteral("2026-12-01"));
        QCOMPARE(s.Text(3, 2), QStringLiteral("58.5"));
        QCOMPARE(s.ColWidth(1), 150);
        // A copy goes into an import that must fail. Its texts have to remain, so a caller's sheet
        // is not lost to a file that cannot be read.
        ReportSheet kept = s;
        QVERIFY(!clsExcel::ImportReport(dir.filePath(QStringLiteral("none.xlsx")), &kept, &error));
        QCOMPARE(kept.Text(1, 1), QStringLiteral("消费清单"));
    }
};

// The class has Q_OBJECT in a source file, so the generated .moc is included after it, on the last
// line. Without that the class's meta-object would be missing and Qt Test could not find the
// slots.
SPADESK_TEST_MAIN(TestReportExport)
} // namespace tst_reportexport
#include "tst_reportexport.moc"

/*
 * Checks what becomes of a FlexGrid when it is exported, as a workbook, as CSV or as one field
 * spread over a sheet, and how the dialogs and windows lead up to that. The writer tests fill a
 * grid, write it into a temporary folder and read the result back through clsExcel, openpyxl or
 * the raw bytes. The dialog and window tests queue the answers to message boxes first and arm a
 * zero timer that operates the modal dialog, because the export call blocks until that dialog
 * closes. The report test goes furthest: trades go into a database, the report is run and
 * exported, and the sheet's sums are compared with the total row.
 */
#include "../reports/FrmReportTestUtil.h"
#include "ExportCommands.h"
#include "FileDialogService.h"
#include "FormHosts.h"
#include "Launcher.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsExcel.h"
#include "dlgExport.h"
#include "frmGoods.h"
#include "frmReport.h"
#include "mdlGrid.h"
#include "mdlGridTotal.h"
#include "mdlExport.h"
#include "mdlReg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace tst_export
{
// A list the way the log viewer shows it: a header row, a code column with leading zeros,
// a number column, a date column, Chinese texts and a column beyond Z.
void FillGrid(FlexGrid &g, int dataRows = 2)
{
    // With 28 columns the last one, index 27, is sheet column AB, so the two-letter columns are
    // covered. Columns 4 to 26 stay without text, which leaves a long run of empty fields between
    // 备注 and 远列.
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetCols(28);
    g.SetRows(1 + dataRows);
    g.SetTextMatrix(0, 0, QStringLiteral("编号"));
    g.SetTextMatrix(0, 1, QStringLiteral("金额"));
    g.SetTextMatrix(0, 2, QStringLiteral("时间"));
    g.SetTextMatrix(0, 3, QStringLiteral("备注"));
    g.SetTextMatrix(0, 27, QStringLiteral("远列"));
    g.SetColDataType(1, FlexGrid::dtDouble);
    g.SetColDataType(2, FlexGrid::dtDate);
    // The row number is pasted behind a fixed zero in the day, so dataRows must stay at 9 or
    // below: row 10 would give "2026-12-010", which is no date. Row 1 carries the awkward texts (a
    // grouped number, quotes, a comma, a line break), the others plain ones.
    for (int r = 1; r <= dataRows; ++r) {
        g.SetTextMatrix(r, 0, QStringLiteral("00%1").arg(r));
        g.SetTextMatrix(r, 1, r == 1 ? QStringLiteral("1,250.50") : QString::number(r * 10));
        g.SetTextMatrix(r, 2, QStringLiteral("2026-12-0%1 08:30:00").arg(r));
        g.SetTextMatrix(r, 3, r == 1 ? QStringLiteral("桑拿, \"贵宾\"\n二楼") : QStringLiteral("足浴"));
        g.SetTextMatrix(r, 27, QStringLiteral("AB%1").arg(r));
    }
}

// Reads a workbook back with a reader of its own (openpyxl): "row,col" -> "type|value|format"
// of every cell of the first sheet. Empty when no python with openpyxl is at hand.
QMap<QString, QString> ReadBackCells(const QString &path)
{
    // One output line per filled cell, the position and the rest parted by a tab. The bytes are
    // written as UTF-8 through stdout.buffer, so the console's encoding has no say in the Chinese
    // texts. The caller splits at line ends, so a grid read back this way must hold no text with a
    // line break.
    static const char *script =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is not None:\n"
        "            v = c.value\n"
        "            t = 'text' if isinstance(v, str) else 'number' if isinstance(v, (int, float)) else 'other'\n"
        "            sys.stdout.buffer.write(('%d,%d\\t%s|%s|%s\\n' % (c.row, c.column, t, v, c.number_format)).encode('utf-8'))\n";
    QMap<QString, QString> cells;
    // Two candidates, the system's python first and then the one on the PATH. A python without
    // openpyxl ends with a nonzero exit code at the import, which moves the loop on to the next
    // one.
    for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (python.isEmpty() || !QFileInfo(python).isExecutable())
            continue;
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            continue;
        // The key is what stands before the first tab, for example "2,1"; the remainder, for
        // example "text|0012|@", is kept whole as the value.
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            cells.insert(line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1));
        return cells;
    }
    // No candidate gave a result. Callers take the empty map as a reason to skip, so they must
    // test for it before comparing cells.
    return cells;
}

// Purchases and sales of February 2026 for 商品购销汇总, one line each: code, name, cost bought
// at, price sold at. Costs of a half cent (0.915, 7.775) show rounded half to even; the
// margin 100.84 - 100 is 0.840000000000003 at the 15 digits of a cell's text.
struct Trade
{
    // Both are UTF-8 literals and have to be turned into a QString with fromUtf8; a Latin-1
    // conversion would garble the Chinese names.
    const char *code, *name;
    double cost, price;
};
// Rounded to cents the costs are 0.92, 7.78 and 100, in sum 108.70, while the exact costs sum to
// 108.69. The figures are picked for that difference: a total made from unrounded values does not
// match the rows shown.
const Trade kTrades[] = {{"1001", "可乐", 0.915, 2.5}, {"1002", "啤酒", 7.775, 10}, {"G3", "毛巾", 100, 100.84}};

// Books each trade as one purchase line and one sale line under two shared bills. The first
// statement that fails ends the work with false, leaving the earlier rows in the database.
bool InsertTrades(DbAdo &db)
{
    // The day must lie inside the range the report test asks for, 1 to 28 February 2026, or the
    // report finds no trades.
    const QDateTime day(QDate(2026, 2, 10), QTime(10, 0));
    const QString bill = QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (?, ?, ?, ?)");
    if (!db.ExecuteSqlParams(bill, {1, QStringLiteral("P1"), 31, day}) || !db.ExecuteSqlParams(bill, {2, QStringLiteral("S1"), 41, day}))
        return false;
    // Counts on over both loops, so the six lines get the IDs 1 to 6. The amount is 1 on each
    // line, which is why SumP can simply repeat the unit figure: the cost for a purchase, the
    // price for a sale.
    int id = 0;
    for (const Trade &t : kTrades)
        for (const bool bought : {true, false})
            if (!db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, "
                                                    "Amount, CostPrice, Price, SumP) Values (?, ?, ?, '总仓', ?, ?, '个', 1, ?, ?, ?)"),
                                     {++id, bought ? QStringLiteral("P1") : QStringLiteral("S1"), bought ? 1 : -1,
                                      QString::fromUtf8(t.code), QString::fromUtf8(t.name), t.cost, t.price,
                                      bought ? t.cost : t.price}))
                return false;
    return true;
}

// A file that can't be opened gives an empty array, so a comparison with expected bytes fails
// instead of crashing on a missing file.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Qt Test finds the tests as private slots. A slot with a twin named _data runs once for each row
// the twin adds, and fetches the row's columns by name and type, so the names in addColumn and
// QFETCH must agree.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so the rows of
    // one table don't build on each other either.
    void init() { ResetRunState(); }

    void workbookHoldsTypedValues()
    {
        QTemporaryDir dir;
        FlexGrid g;
        FillGrid(g);
        // Column 26 gets a text as well, so that it would show up if it were exported. Unhidden,
        // it would be sheet column AA and 远列 would be AB; with it left out, 远列 moves to AA and AB
        // has to be empty.
        g.SetColHidden(26, true);
        g.SetTextMatrix(1, 26, QStringLiteral("7"));
        const QString path = dir.filePath(QStringLiteral("日志.xlsx"));
        QString error;
        QVERIFY2(WriteGridXlsx(g, path, true, &error), qPrintable(error));
        clsExcel x;
        QVERIFY2(x.OpenExcelBook(path), qPrintable(x.LastError()));
        // Sheet rows and columns count from 1 and the header is sheet row 1, so grid row r is
        // found at sheet row r + 1.
        QCOMPARE(x.GetCell(1, 1, QStringLiteral("A")).toString(), QStringLiteral("编号"));
        // Compared as a QVariant holding a string: a code turned into a number would have lost its
        // zeros and come back as 1.
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("A")), QVariant(QStringLiteral("001")));
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("B")).typeId(), int(QMetaType::Double));
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("B")).toDouble(), 1250.5);
        QCOMPARE(x.GetCell(1, 3, QStringLiteral("B")).toDouble(), 20.0);
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("C")).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
        QCOMPARE(x.GetCell(1, 2, QStringLiteral("D")).toString(), QStringLiteral("桑拿, \"贵宾\"\n二楼"));
        // A hidden column stays out of the file: the column after it takes its place.
        QCOMPARE(x.GetCell(1, 1, QStringLiteral("AA")).toString(), QStringLiteral("远列"));
        QCOMPARE(x.GetCell(1, 3, QStringLiteral("AA")).toString(), QStringLiteral("AB2"));
        QVERIFY(x.GetCell(1, 2, QStringLiteral("AB")).isNull());
        QVERIFY(x.GetColumnWidth(1, QStringLiteral("AA")) > 0);
        // Uniform rows: every sheet row has the height of the grid's first data row.
        QVERIFY(qAbs(x.GetRowHeight(1, 3) - g.RowHeight(1)) < 20);
    }

    // Texts that look like formulas go to a workbook as string cells, never as formulas;
    // negative numbers stay numbers.
    void workbookKeepsFormulaTextsAsText()
    {
        QTemporaryDir dir;
        FlexGrid g;
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetCols(1);
        g.SetRows(6);
        // Index 0 is the header. The last entry starts with a minus like "-2+3" but parses as a
        // number, which separates a sign check from a real test for numbers.
        const QStringList cells{"备注", "=1+1", "+1+1", "-2+3", "@SUM(A1)", "-12.5"};
        for (int r = 0; r < cells.size(); ++r)
            g.SetTextMatrix(r, 0, cells[r]);
        const QString path = dir.filePath(QStringLiteral("formula.xlsx"));
        QString error;
        QVERIFY2(WriteGridXlsx(g, path, false, &error), qPrintable(error));
        clsExcel x;
        QVERIFY2(x.OpenExcelBook(path), qPrintable(x.LastError()));
        // Sheet row r holds cells[r - 1], so rows 2 to 5 are the four formula-like texts. They
        // must come back without any added character; the apostrophe belongs to the CSV form,
        // where a cell has no type to mark it as text.
        for (int r = 2; r <= 5; ++r)
            QCOMPARE(x.GetCellByColumn(1, r, 1), QVariant(cells[r - 1]));
        QCOMPARE(x.GetCellByColumn(1, 6, 1), QVariant(-12.5));
        // And the CSV of the same list.
        const QString csv = dir.filePath(QStringLiteral("formula.csv"));
        QVERIFY(WriteGridCsv(g, csv, &error));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first three bytes are the UTF-8 byte order mark. The remainder is compared whole, so
        // an extra column, an altered line end or a missing last CRLF fails as well.
        QCOMPARE(QString::fromUtf8(f.readAll().mid(3)),
                 QStringLiteral("备注\r\n'=1+1\r\n'+1+1\r\n'-2+3\r\n'@SUM(A1)\r\n-12.5\r\n"));
    }

    // A goods list as the goods window shows it: a nameless row-number column, a hidden ID,
    // text columns of digits and money with two decimals. Read back by another reader, codes
    // stay texts and prices keep their decimals; only the shown columns are there.
    void goodsListReadsBackAsShown()
    {
        QTemporaryDir dir;
        FlexGrid g;
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetCols(7);
        g.SetRows(3);
        const char *heads[] = {"", "ID", "编码", "条码", "售价", "数量", "备注"};
        for (int c = 0; c < 7; ++c)
            g.SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
        // The nameless column 0 and the hidden column 1 are both left out, so grid column 2
        // becomes sheet column 1 and grid column 6 becomes sheet column 5. The expected keys
        // further down rest on this shift by two.
        g.SetColHidden(1, true);
        // Column 5 is deliberately left without a type, so there each value decides for itself:
        // "3" becomes a number, a run of 13 digits a text.
        for (int c : {2, 3, 6})
            g.SetColDataType(c, FlexGrid::dtString);
        g.SetColDataType(4, FlexGrid::dtDouble);
        g.SetColFormat(4, QStringLiteral("0.00"));
        // The texts in the string columns all look like numbers, "2024" and "1.50" included, so a
        // writer that went by the text instead of the column type would be caught.
        const QStringList rows[] = {{QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("0012"), QStringLiteral("6901234567890"),
                                     QStringLiteral("32.50"), QStringLiteral("3"), QStringLiteral("2024")},
                                    {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("4006381333931"),
                                     QStringLiteral("8"), QStringLiteral("6901234567890"), QStringLiteral("1.50")}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 7; ++c)
                g.SetTextMatrix(r + 1, c, rows[r].at(c));
        const QString path = dir.filePath(QStringLiteral("商品.xlsx"));
        QString error;
        QVERIFY2(WriteGridXlsx(g, path, true, &error), qPrintable(error));
        const QMap<QString, QString> cells = ReadBackCells(path);
        if (cells.isEmpty())
            QSKIP("no python3 with openpyxl to read the workbook back");
        QCOMPARE(cells.value(QStringLiteral("1,1")), QStringLiteral("text|编码|@"));
        QCOMPARE(cells.value(QStringLiteral("1,5")), QStringLiteral("text|备注|@"));
        QCOMPARE(cells.value(QStringLiteral("2,1")), QStringLiteral("text|0012|@"));
        QCOMPARE(cells.value(QStringLiteral("3,1")), QStringLiteral("text|12|@"));
        QCOMPARE(cells.value(QStringLiteral("2,2")), QStringLiteral("text|6901234567890|@"));
        // The reader prints the number itself, so 32.50 comes back as 32.5 and the two decimals
        // survive in the cell's format. Comparing the format too is what shows the price will be
        // displayed as in the grid.
        QCOMPARE(cells.value(QStringLiteral("2,3")), QStringLiteral("number|32.5|0.00"));
        QCOMPARE(cells.value(QStringLiteral("3,3")), QStringLiteral("number|8|0.00"));
        QCOMPARE(cells.value(QStringLiteral("2,4")), QStringLiteral("number|3|General"));
        // An untyped column: a long digit run is a code, not a number.
        QCOMPARE(cells.value(QStringLiteral("3,4")), QStringLiteral("text|6901234567890|@"));
        QCOMPARE(cells.value(QStringLiteral("2,5")), QStringLiteral("text|2024|@"));
        QCOMPARE(cells.value(QStringLiteral("3,5")), QStringLiteral("text|1.50|@"));
        // A sixth column would mean that the row-number column or the ID had slipped in.
        QVERIFY2(!cells.contains(QStringLiteral("1,6")) && !cells.contains(QStringLiteral("2,6")), qPrintable(QStringList(cells.keys()).join(' ')));
        // The bars around the 7 make it match a cell whose entire value is the first row's ID, and
        // not the digit inside a bar code.
        for (const QString &v : cells)
            QVERIFY2(!v.contains(QStringLiteral("|7|")) && !v.contains(QStringLiteral("ID")), qPrintable(v));
    }

    void csvIsQuotedUtf8WithMark()
    {
        QTemporaryDir dir;
        FlexGrid g;
        FillGrid(g);
        const QString path = dir.filePath(QStringLiteral("日志.csv"));
        QVERIFY(WriteGridCsv(g, path));
        const QByteArray bytes = ReadAll(path);
        // Spreadsheet programs recognise UTF-8 by this mark; without it the Chinese texts may be
        // read in the system's code page.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.startsWith(QStringLiteral("编号,金额,时间,备注,")));
        // The three rules meet in one record: a comma forces quotes around the field, a quote
        // inside is doubled, and a line break stays in the quoted field as the bare LF it was. The
        // date needs none of this and stays unquoted.
        QVERIFY2(text.contains(QStringLiteral("001,\"1,250.50\",2026-12-01 08:30:00,\"桑拿, \"\"贵宾\"\"\n二楼\",")), qPrintable(text));
        // The last record ends in CRLF too, and its last field is that of grid column 27, so the
        // empty columns before it were written out as empty fields.
        QVERIFY(text.endsWith(QStringLiteral(",AB2\r\n")));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("足浴") << QStringLiteral("足浴");
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        // The inner quote is doubled and the result wrapped: 5\" becomes 5\"\" and then has a
        // quote at each end, three in a row at the close.
        QTest::newRow("quote") << QStringLiteral("5\"") << QStringLiteral("\"5\"\"\"");
        QTest::newRow("line break") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\r\nb\"");
        QTest::newRow("empty") << QString() << QString();
        // A text a spreadsheet would run as a formula stays a text; numbers stay numbers.
        QTest::newRow("formula") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
        // The apostrophe goes in front of the formula and inside the quotes. Placed outside them
        // it would stand before the opening quote, and the field would no longer count as quoted.
        QTest::newRow("formula with comma") << QStringLiteral("=HYPERLINK(\"x\",\"y\")")
                                            << QStringLiteral("\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"");
        QTest::newRow("plus") << QStringLiteral("+cmd|'/c calc'!A1") << QStringLiteral("'+cmd|'/c calc'!A1");
        QTest::newRow("minus") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
        QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        // A lone sign is no number, so it is marked like a formula.
        QTest::newRow("sign alone") << QStringLiteral("-") << QStringLiteral("'-");
        QTest::newRow("negative number") << QStringLiteral("-12.5") << QStringLiteral("-12.5");
        QTest::newRow("signed number") << QStringLiteral("+3") << QStringLiteral("+3");
        // Grouping commas don't stop a text from counting as a number, so no apostrophe is added;
        // the comma still forces the quotes.
        QTest::newRow("grouped negative") << QStringLiteral("-1,250.50") << QStringLiteral("\"-1,250.50\"");
        QTest::newRow("formula sign inside") << QStringLiteral("a=b") << QStringLiteral("a=b");
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvField(text), field);
    }

    // Values go to every second sheet column; a new sheet row follows each grid row whose
    // index is a multiple of the count per row.
    void fieldLayout_data()
    {
        // In the expected cells the part before = is the sheet position and r with a number is the
        // grid row the value came from. The break depends on the grid row's index and not on how
        // many values are written: with two fixed rows and 3 a row, row 3 closes the first sheet
        // row after two values, and row 4 starts the second.
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<QStringList>("cells");  // "A1=r1" …
        QTest::newRow("one fixed row, 3 a row")
            << 1 << 3 << 7
            << QStringList{QStringLiteral("A1=r1"), QStringLiteral("C1=r2"), QStringLiteral("E1=r3"), QStringLiteral("A2=r4"),
                           QStringLiteral("C2=r5"), QStringLiteral("E2=r6"), QStringLiteral("A3=r7")};
        QTest::newRow("two fixed rows") << 2 << 3 << 3
                                        << QStringList{QStringLiteral("A1=r2"), QStringLiteral("C1=r3"), QStringLiteral("A2=r4")};
        QTest::newRow("zero counts as one") << 1 << 0 << 2 << QStringList{QStringLiteral("A1=r1"), QStringLiteral("A2=r2")};
        // 15 values in a row reach column AC: none is dropped past Z.
        QStringList wide;
        // Value i lands in sheet column 2i - 1, so the 15th is in column 29, which is AC. Row 15
        // is a multiple of 15, but no value follows it, so everything is in sheet row 1.
        for (int i = 1; i <= 15; ++i)
            wide << clsExcel::ColumnLetter(2 * i - 1) + QStringLiteral("1=r%1").arg(i);
        QTest::newRow("past column Z") << 1 << 15 << 15 << wide;
    }
    void fieldLayout()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, perRow);
        QFETCH(int, dataRows);
        QFETCH(QStringList, cells);
        FlexGrid g;
        g.SetCols(2);
        g.SetRows(fixedRows + dataRows);
        g.SetFixedRows(fixedRows);
        // Each text names its own grid row, so a value that lands in the wrong cell can be told
        // from the right one. The text goes into column 1, the field asked for; column 0 stays
        // empty.
        for (int r = fixedRows; r < g.Rows(); ++r)
            g.SetTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.xlsx"));
        QString error;
        // The return value is the count of values written, one for each data row, and fixed rows
        // don't count.
        QCOMPARE(WriteFieldValues(g, 1, perRow, path, &error), dataRows);
        clsExcel x;
        QVERIFY2(x.OpenExcelBook(path), qPrintable(x.LastError()));
        // Counts the filled cells in an area larger than the widest layout (column 29). The loop
        // after it looks at expected positions alone and would miss a value written twice or in a
        // column between.
        int found = 0;
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 40; ++c)
                if (x.GetCellByColumn(1, r, c).isValid())
                    ++found;
        QCOMPARE(found, cells.size());
        for (const QString &cell : cells) {
            // "AC1=r15" is taken apart into the row 1, the last character, and the column AC,
            // everything before it. Expected rows must therefore have a single digit.
            const QString ref = cell.section(QLatin1Char('='), 0, 0);
            const int row = ref.right(1).toInt();
            QCOMPARE(x.GetCell(1, row, ref.chopped(1)).toString(), cell.section(QLatin1Char('='), 1));
        }
    }

    void failedWritesKeepOlderFiles()
    {
        QTemporaryDir dir;
        FlexGrid g;
        FillGrid(g);
        QString error;
        // The subfolder "none" does not exist, so the write can't succeed, and the reason must
        // reach the caller in error.
        QVERIFY(!WriteGridXlsx(g, dir.filePath(QStringLiteral("none/a.xlsx")), false, &error));
        QVERIFY(!error.isEmpty());
        // Emptied so that the next check sees the CSV writer's own message and not the one left by
        // the workbook writer.
        error.clear();
        QVERIFY(!WriteGridCsv(g, dir.filePath(QStringLiteral("none/a.csv")), &error));
        QVERIFY(!error.isEmpty());
        // A folder without write access: the old file stays as it was.
        const QString ro = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(ro));
        const QString old = ro + QStringLiteral("/a.csv");
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // The folder loses its write permission, but the old file keeps its own. A writer that
        // opened the file in place would succeed and destroy the old content, so the writes must
        // be of a kind that needs to create something in the folder.
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
        // An account such as root passes over folder permissions, so a real attempt to create a
        // file decides whether the test means anything here.
        if (QFileInfo(ro).isWritable() && QFile(ro + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(!WriteGridCsv(g, old));
        QVERIFY(!WriteGridXlsx(g, ro + QStringLiteral("/a.xlsx"), false));
        // Write permission is given back before the comparison, so that the temporary folder can
        // be removed even if the check below fails.
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ReadAll(old), QByteArray("old"));
    }

    void targetPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::newRow("excel") << QStringLiteral("日志") << int(ExportTypeExcel) << QStringLiteral("/out/日志.xlsx");
        // An extension that belongs to another type is replaced by the one of the chosen type and
        // not added behind it, so no 日志.xls.csv arises.
        QTest::newRow("other extension") << QStringLiteral("日志.xls") << int(ExportTypeCsv) << QStringLiteral("/out/日志.csv");
        // Folders typed into the name are dropped, so the file goes into the chosen folder. Of the
        // dots in "a.b.csv" the last alone starts the extension; "a.b" stays.
        QTest::newRow("folder typed into the name") << QStringLiteral("x/y/a.b.csv") << int(ExportTypeCsv)
                                                    << QStringLiteral("/out/a.b.csv");
    }
    void targetPaths()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, path);
        QCOMPARE(ExportTargetPath(QStringLiteral("/out"), name, type), path);
    }

    void defaultNames()
    {
        // The date is handed in, so the expected names don't depend on the day the test runs. An
        // empty title gets a stock name, and the | in a title is removed, since it is not allowed
        // in Windows file names.
        const QDate d(2026, 1, 5);
        QCOMPARE(DefaultExportName(QString(), d), QStringLiteral("导出文件20260105"));
        QCOMPARE(DefaultExportName(QStringLiteral("系统|日志"), d), QStringLiteral("系统日志20260105"));
        // A hint in brackets after the title stays out of the name.
        QCOMPARE(DefaultExportName(QStringLiteral("商品管理(注意 自动编码Code不能相同)"), d), QStringLiteral("商品管理20260105"));
        QCOMPARE(DefaultExportName(QStringLiteral("会员（VIP）"), d), QStringLiteral("会员20260105"));
        // A title that starts with the bracket is kept whole, because cutting there would leave
        // nothing before the date.
        QCOMPARE(DefaultExportName(QStringLiteral("(无标题)"), d), QStringLiteral("(无标题)20260105"));
    }

    // The dialog refuses an empty name or folder, asks before replacing a file, and keeps a typed name
    // when the type changes; a stored type out of range selects the first.
    void dialogChecksTheAnswer()
    {
        TestEnv env;
        QTemporaryDir dir;
        // Stored before the dialog is made, so that Init meets a value beyond the last type and
        // has to fall back to row 0.
        WriteSetting(QStringLiteral("ExportType"), 3);
        dlgExport dlg;
        dlg.Init(1, nullptr, QStringLiteral("日志"));
        QCOMPARE(dlg.lstType->currentRow(), 0);
        QVERIFY(dlg.chkExcelType->isVisibleTo(&dlg));
        dlg.cmbFilePath->setEditText(dir.path());
        dlg.txtFileName->setText(QString());
        dlg.cmdOK_Click();
        QCOMPARE(env.msg.LastText(), QStringLiteral("文件名不能为空！请重新输入！"));
        // mRet is 2 while no answer has been accepted and turns 1 with the accepted one. Checking
        // it after each refusal shows that the OK click did not go through.
        QCOMPARE(dlg.mRet, 2);
        dlg.txtFileName->setText(QStringLiteral("a"));
        // A folder of blanks counts as empty. The name is valid by now, so the message can be
        // about nothing but the folder.
        dlg.cmbFilePath->setEditText(QStringLiteral("  "));
        dlg.cmdOK_Click();
        QCOMPARE(env.msg.LastText(), QStringLiteral("文件路径不能为空！请选择导出的文件夹！"));
        QCOMPARE(dlg.mRet, 2);
        dlg.cmbFilePath->setEditText(dir.path());

        dlg.txtFileName->setText(QStringLiteral("a"));
        dlg.lstType->setCurrentRow(2);
        // The field keeps the bare name; the extension is added when the target path is put
        // together, which is how the final path comes to end in a.csv.
        QCOMPARE(dlg.txtFileName->text(), QStringLiteral("a"));
        QVERIFY(!dlg.chkExcelType->isVisibleTo(&dlg));
        // An empty file is enough to make the name taken.
        QFile f(dir.filePath(QStringLiteral("a.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Answers are queued before the click, because the question is asked and answered inside
        // cmdOK_Click. Cancel leaves the dialog unanswered, and the same click with OK then goes
        // through.
        env.msg.Answer(MsgService::Cancel);
        dlg.cmdOK_Click();
        QVERIFY(env.msg.LastText().contains(QStringLiteral("已经存在！确实要覆盖吗？")));
        QCOMPARE(dlg.mRet, 2);
        env.msg.Answer(MsgService::OK);
        dlg.cmdOK_Click();
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(dlg.TargetPath(), dir.filePath(QStringLiteral("a.csv")));
    }

    // The windows' "导出" goes through the registered exporter: the dialog, then the file.
    void windowsExportThroughTheRegisteredExporter()
    {
        TestEnv env;
        QTemporaryDir dir;
        // Has to come before ExportGrid, which goes by the exporter registered here.
        RegisterExportCommands();
        FlexGrid g;
        FillGrid(g);
        // The timer is armed before the export starts and fires in the event loop the modal dialog
        // runs. Armed afterwards it would be of no use, as ExportGrid doesn't return until the
        // dialog is closed.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<dlgExport *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->lstType->setCurrentRow(ExportTypeCsv);
            dlg->cmbFilePath->setEditText(dir.path());
            dlg->cmdOK_Click();
        });
        env.msg.Answer(MsgService::No);  // not opening the folder
        ExportGrid(nullptr, g, QStringLiteral("系统日志"));
        // The name field is left alone above, so the file carries the default name: the caption
        // followed by today's date.
        const QString expected = dir.filePath(QStringLiteral("系统日志%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        QVERIFY2(QFile::exists(expected), qPrintable(env.msg.LastText()));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"));
    }

    // The field chooser of "导出选定字段" offers first the field chosen last time for the
    // same list, and the first field for another list.
    void fieldChooserRemembersField()
    {
        TestEnv env;
        FlexGrid g;
        FillGrid(g);
        g.SetTag(QStringLiteral("2001"));
        // No combo box entry has been seen yet. Comparing with 0 later therefore also proves that
        // the chooser appeared.
        int offered = -1;
        // Arms the answer to the next chooser: a pick of 0 or more selects that entry and accepts,
        // a negative one cancels. It has to be called before each ProcExportFields, which blocks
        // while the dialog is open.
        auto chooser = [&offered](int pick) {
            QTimer::singleShot(0, [&offered, pick] {
                auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(dlg && dlg->objectName() == QLatin1String("dlgInput"));
                auto *field = dlg->findChild<QComboBox *>();
                // Read before the selection is changed, so it is the entry the dialog offered by
                // itself.
                offered = field->currentIndex();
                if (pick < 0)
                    return dlg->reject();
                field->setCurrentIndex(pick);
                // The export dialog that follows is cancelled.
                QTimer::singleShot(0, [] {
                    // This inner timer is set before the accept and fires once the export dialog
                    // runs its own loop. The check for the dialog's type keeps it from closing
                    // some other window.
                    if (auto *exp = qobject_cast<dlgExport *>(QApplication::activeModalWidget()))
                        exp->reject();
                });
                dlg->accept();
            });
        };
        chooser(3);
        ProcExportFields(nullptr, g, QStringLiteral("客户"));
        QCOMPARE(offered, 0);
        chooser(-1);
        ProcExportFields(nullptr, g, QStringLiteral("客户"));
        // The first run ended with its export dialog cancelled, and still entry 3 is offered: the
        // choice is kept when the field is accepted, not when a file is written.
        QCOMPARE(offered, 3);
        // Another tag makes it another list, for which no field has been chosen yet.
        g.SetTag(QStringLiteral("1001"));
        chooser(-1);
        ProcExportFields(nullptr, g, QStringLiteral("供应商"));
        QCOMPARE(offered, 0);
    }

    // The goods window's "导出" writes its list straight to a workbook named in the save
    // dialog, which offers workbooks (.xlsx). Only that format is written: a name chosen as
    // .xls is told as the .xlsx it becomes, and a workbook of that name is replaced only when
    // the user agrees.
    void goodsListToWorkbook()
    {
        TESTDB_OPEN(env, TestDb::Local);
        // One article is enough to give the list a data row; the check for more rows than fixed
        // ones relies on it.
        QVERIFY(env.Db()->ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, SalePrice) "
                                     "Values (1, 1, 'G1', '毛巾', '条', 10)"));
        InitGridDispFromDB();
        // As the start-up wiring sets it.
        gFormServices().ExportGrid = [](QWidget *host, FlexGrid &grid, const QString &caption) {
            ProcExportExcel(host, grid, caption);
        };
        QTemporaryDir dir;
        const QString xls = dir.filePath(QStringLiteral("商品.xls")), xlsx = dir.filePath(QStringLiteral("商品.xlsx"));
        auto readAll = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        {
            // The inner block closes the file before the export, so the old text has reached the
            // disk when the window looks for an existing workbook.
            QFile old(xlsx);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        frmGoods w;
        w.Logic().Init(0, nullptr, nullptr);
        w.LoadWindow();
        QVERIFY(w.Logic().grdPage.Rows() > w.Logic().grdPage.FixedRows());
        // Stands in for the save dialog and hands out the queued path, keeping each request so the
        // offered filter can be examined.
        ScriptedFileDialogService files;
        // Recorded launches let the test check whether the window tried to open the file.
        Launcher::SetRecording(true);
        Launcher::ClearRecorded();

        // Told, and refused: the workbook there stays as it was.
        files.Answer(xls);
        env.msg.Answer(MsgService::No);
        w.Logic().TopToolbar(QStringLiteral("Export"));
        QCOMPARE(files.requests.size(), 1);
        QVERIFY(files.Last().filter.contains(QStringLiteral("*.xlsx")));
        // One message means the refusal ended the export: a second would be the question whether
        // to open the finished file.
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().contains(QDir::toNativeSeparators(xlsx)) && env.msg.LastText().contains(QStringLiteral("已经存在")),
                 qPrintable(env.msg.LastText()));
        QCOMPARE(readAll(xlsx), QByteArray("old"));

        // Agreed: the workbook becomes the list; no .xls is made.
        files.Answer(xls);
        // Two answers in the order the questions come: Yes to replacing the workbook, No to
        // opening it afterwards.
        env.msg.Answer(MsgService::Yes);
        env.msg.Answer(MsgService::No);
        w.Logic().TopToolbar(QStringLiteral("Export"));
        QVERIFY(!QFile::exists(xls));
        // A workbook is a ZIP archive, and those begin with the letters PK; so the old text is
        // gone and a real workbook is in its place.
        QVERIFY(readAll(xlsx).startsWith("PK"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
        QVERIFY(Launcher::RecordedCalls().isEmpty());

        // A name without an extension that no file has yet is written as it is, unasked.
        const QString plain = dir.filePath(QStringLiteral("清单"));
        files.Answer(plain);
        // Empties the list of messages so that the count below covers this export alone. The one
        // message left is then the offer to open the file, which proves nothing was asked about
        // replacing.
        env.msg.Clear();
        env.msg.Answer(MsgService::No);
        w.Logic().TopToolbar(QStringLiteral("Export"));
        QVERIFY(QFile::exists(plain + QStringLiteral(".xlsx")));
        QCOMPARE(env.msg.calls.size(), 1);
        // The recording switch and the exporter are shared by the whole program and outlive this
        // function, so both are set back for the tests that follow.
        Launcher::SetRecording(false);
        gFormServices().ExportGrid = nullptr;
    }

    // A number cell goes out rounded as its column shows it (half to even on the decimal
    // value, a percentage at the decimals of its fraction), else at a cell text's 15 digits;
    // a long decimal tail is no reason to write a text.
    void numberCells_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("sheetFormat");
        const int dbl = FlexGrid::dtDouble;
        // A tie goes to the even digit: 2.665 lies between 2.66 and 2.67 and takes 2.66, while
        // 0.915 between 0.91 and 0.92 takes 0.92. Rounding half up would fail the first, rounding
        // half down the second.
        QTest::newRow("half to even down") << dbl << "0.00" << "2.665" << QVariant(2.66) << "0.00";
        QTest::newRow("half to even up") << dbl << "0.00" << "0.915" << QVariant(0.92) << "0.00";
        QTest::newRow("long tail") << dbl << "0.00" << "0.840000000000003" << QVariant(0.84) << "0.00";
        // The text is first cut to 15 significant digits, 1250.50500000000, which makes it a tie
        // that goes to 1250.50. Rounded with its tail it would be just above the tie and give
        // 1250.51.
        QTest::newRow("server's tail") << dbl << "#,##0.00" << "1250.5050000000001" << QVariant(1250.5) << "#,##0.00";
        QTest::newRow("exponent") << dbl << "0.00" << "1e-05" << QVariant(0.0) << "0.00";
        QTest::newRow("no negative zero") << dbl << "0.00" << "-0.004" << QVariant(0.0) << "0.00";
        // The value is a fraction: two decimals of the percentage are four of the fraction, so
        // 0.72727... becomes 0.7273 and shows as 72.73%.
        QTest::newRow("percentage") << dbl << "0.00%" << "0.7272727272727273" << QVariant(0.7273) << "0.00%";
        // Without a column format the sheet format gets as many decimals as the number has, here
        // 15; the next row gives two for 32.50, the trailing zero included.
        QTest::newRow("no format") << dbl << "" << "0.840000000000003" << QVariant(0.840000000000003) << "0.000000000000000";
        QTest::newRow("no format, its decimals") << dbl << "" << "32.50" << QVariant(32.5) << "0.00";
        // Sixteen digits, so reducing to 15 leaves 0.1, and the format follows the reduced number
        // with one decimal and not the text with sixteen.
        QTest::newRow("untyped tail") << int(FlexGrid::dtAuto) << "" << "0.1000000000000001" << QVariant(0.1) << "0.0";
        QTest::newRow("untyped code") << int(FlexGrid::dtAuto) << "" << "6901234567890"
                                      << QVariant(QStringLiteral("6901234567890")) << "@";
        QTest::newRow("not a number") << dbl << "0.00" << "—" << QVariant(QStringLiteral("—")) << "@";
    }
    void numberCells()
    {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, sheetFormat);
        FlexGrid g;
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetCols(1);
        g.SetRows(2);
        g.SetColDataType(0, type);
        g.SetColFormat(0, format);
        g.SetTextMatrix(1, 0, text);
        const QVariant v = GridCellValue(g, 1, 0);
        // The type comes first: a number written as a text is the very mistake to be found, and it
        // decides which comparison fits.
        QCOMPARE(v.typeId(), value.typeId());
        if (value.typeId() == QMetaType::Double) {
            // Equality takes 0.0 and -0.0 for the same, so the sign bit is tested separately. This
            // holds because no expected number in the table is negative; a negative row would need
            // a different check.
            QCOMPARE(v.toDouble(), value.toDouble());
            QVERIFY(!std::signbit(v.toDouble()));
        } else {
            QCOMPARE(v, value);
        }
        // The format is chosen for the value computed above, so v has to be passed on: a text in a
        // number column gets @ and not the column's 0.00.
        QCOMPARE(GridCellFormat(g, 1, 0, v), sheetFormat);
    }

    // 商品购销汇总 exported from the report window: every figure a number, rounded as the window
    // shows it, every text column texts (a code of digits too), so that a spreadsheet's sum of
    // each summed column is the 合计 row, which is also the window's.
    void reportFiguresAddUpInTheSheet_data() { TestDb::AddKinds(); }
    void reportFiguresAddUpInTheSheet()
    {
        // The kind of database comes from the data rows, so the same figures are checked on each
        // kind that TestDb adds.
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(InsertTrades(*env.Db()));
        FrmReportTest::AsShippedAdministrator();
        RegisterExportCommands();
        frmReport w;
        w.Init(65, QStringLiteral("AnlyList"), QString(), false);
        w.Load();
        // The period is set before "find" runs, as the query takes its limits from these two
        // fields. Its end is the last second of the 28th, so a trade late on that day would count
        // too.
        w.dtpStart->setDateTime(QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
        w.dtpEnd->setDateTime(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
        w.RunCommand(QStringLiteral("find"));
        const FlexGrid &g = w.grdPage;
        // Three articles and the total row. The total is the last row of the grid, and the checks
        // below find it by that position.
        QCOMPARE(g.Rows(), g.FixedRows() + 4);
        const int totalRow = g.Rows() - 1;
        QCOMPARE(g.TextMatrix(totalRow, g.ColIndex(QStringLiteral("CLCode"))), QStringLiteral("合计："));

        QTemporaryDir dir;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<dlgExport *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->lstType->setCurrentRow(ExportTypeExcel);
            dlg->cmbFilePath->setEditText(dir.path());
            dlg->txtFileName->setText(QStringLiteral("购销"));
            dlg->cmdOK_Click();
        });
        env.msg.Answer(MsgService::No);  // not opening the file
        w.RunCommand(QStringLiteral("export"));
        const QString path = dir.filePath(QStringLiteral("购销.xlsx"));
        QVERIFY2(QFile::exists(path), qPrintable(env.msg.LastText()));
        const QMap<QString, QString> cells = ReadBackCells(path);
        if (cells.isEmpty())
            QSKIP("no python3 with openpyxl to read the workbook back");

        // Sheet columns by the grid's column keys, as the export lays them out.
        const QList<int> cols = ShownGridColumns(g);
        // Turns a column key into a sheet position: the place among the shown columns plus 1, as
        // the sheet counts from 1. A key that isn't shown gives column 0, for which there is no
        // cell, and so an empty string.
        auto cell = [&](int sheetRow, const char *key) {
            return cells.value(QStringLiteral("%1,%2").arg(sheetRow).arg(cols.indexOf(g.ColIndex(QLatin1String(key))) + 1));
        };
        // Anything but a number cell gives NaN, which fails each comparison it enters, so a text
        // or a missing cell can't pass as 0 in a sum.
        auto number = [](const QString &c) {
            return c.startsWith(QLatin1String("number|")) ? c.section(QLatin1Char('|'), 1, 1).toDouble() : qQNaN();
        };
        // Grid rows count from 0 and sheet rows from 1, so the total row lies one further down in
        // the sheet.
        const int lastSheetRow = totalRow + 1;
        for (int k = 0; k < cols.size(); ++k) {
            const int c = cols.at(k);
            // The grid's own view of the column decides which type its cells must have, from the
            // first data row through the total. Empty cells are passed over, as the reader doesn't
            // report them.
            const bool numeric = IsGridNumericCol(g, c);
            for (int r = 2; r <= lastSheetRow; ++r) {
                const QString v = cells.value(QStringLiteral("%1,%2").arg(r).arg(k + 1));
                if (!v.isEmpty())
                    QVERIFY2(v.startsWith(QLatin1String(numeric ? "number|" : "text|")),
                             qPrintable(g.ColKey(c) + QLatin1Char(' ') + v));
            }
        }
        QCOMPARE(cell(2, "CLCode"), QStringLiteral("text|1001|@"));
        // For the first article 0.915 becomes 0.92 and the margin 2.5 - 0.915 = 1.585 becomes
        // 1.58, both ties going to the even digit. The rate 1.585 / 2.5 = 0.634 is stored as the
        // fraction, with the percent sign in the format alone.
        QCOMPARE(cell(2, "QCSumPrice"), QStringLiteral("number|0.92|0.00"));
        QCOMPARE(cell(3, "QCSumPrice"), QStringLiteral("number|7.78|0.00"));
        QCOMPARE(cell(2, "BQSumPrice"), QStringLiteral("number|1.58|0.00"));
        QCOMPARE(cell(4, "BQSumPrice"), QStringLiteral("number|0.84|0.00"));
        QCOMPARE(cell(2, "BQCusVal2"), QStringLiteral("number|0.634|0.00%"));
        // Each summed column: the sheet's sum of its rows is its 合计, and the window's.
        const QHash<QString, double> totals{{"QCAmount", 3}, {"QCSumPrice", 108.7}, {"QMAmount", 3},
                                            {"QMSumPrice", 113.34}, {"BQAmount", 0}, {"BQSumPrice", 4.64}};
        // The total must be the sum of the rounded rows: the margins 1.58 + 2.22 + 0.84 make 4.64,
        // while the exact ones would make 4.65.
        for (auto it = totals.constBegin(); it != totals.constEnd(); ++it) {
            const QByteArray key = it.key().toLatin1();
            QVERIFY(IsGridSummedCol(g, g.ColIndex(it.key())));
            double sum = 0;
            // Stops before the total row, which would otherwise be added to its own parts.
            for (int r = 2; r < lastSheetRow; ++r)
                sum += number(cell(r, key.constData()));
            const double total = number(cell(lastSheetRow, key.constData()));
            // Adding cents in binary leaves tiny remainders, so the sums are compared within 1e-9,
            // far below a cent. The failure text prints 17 digits to make such a remainder
            // visible.
            QVERIFY2(qAbs(sum - total) < 1e-9 && qAbs(total - it.value()) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(it.key()).arg(sum, 0, 'g', 17).arg(total, 0, 'g', 17)));
            // The window's total is a text, so its number is read from it and compared with the
            // same expected figure as the sheet's.
            QCOMPARE(Vb::Val(g.TextMatrix(totalRow, g.ColIndex(it.key()))), it.value());
        }
    }

    // "是否打开" answered Yes opens the workbook with the desktop; where no program opens it
    // the user is told so, with the folder the file is in.
    void openingWithoutAProgramSaysWhere_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("a program opens it") << true;
        QTest::newRow("no program") << false;
    }
    void openingWithoutAProgramSaysWhere()
    {
        QFETCH(bool, opens);
        TestEnv env;
        QTemporaryDir dir;
        FlexGrid g;
        FillGrid(g);
        ScriptedFileDialogService files;
        const QString path = dir.filePath(QStringLiteral("清单.xlsx"));
        files.Answer(path);
        // With recording on the test can both see the launch and, through SetRecordedOpenResult,
        // decide whether it succeeds, whatever programs the machine has.
        Launcher::SetRecording(true);
        Launcher::ClearRecorded();
        Launcher::SetRecordedOpenResult(opens);
        env.msg.Answer(MsgService::Yes);
        ProcExportExcel(nullptr, g, QStringLiteral("清单"));
        // Checked in both cases: the attempt to open is made with the full path, and the user is
        // told about a missing program after it has failed.
        QCOMPARE(Launcher::RecordedCalls(), QStringList{QStringLiteral("open ") + path});
        if (opens) {
            // The one message is the question itself; a successful opening adds no other.
            QCOMPARE(env.msg.calls.size(), 1);
        } else {
            // The second message names the folder in the platform's own notation, so the expected
            // text is converted with toNativeSeparators as well.
            QCOMPARE(env.msg.calls.size(), 2);
            QCOMPARE(env.msg.LastText(),
                     QStringLiteral("没有可以打开该文件的程序。文件保存在文件夹：") + QDir::toNativeSeparators(dir.path()));
        }
        // Switched off again, as the setting belongs to Launcher and not to an object that ends
        // with this test.
        Launcher::SetRecording(false);
    }
};

// TestExport is declared in a .cpp and uses Q_OBJECT, so its moc output has to be included here
// too. That include stands after the namespace is closed, because the generated code names the
// class with its namespace.
SPADESK_TEST_MAIN(TestExport)
} // namespace tst_export
#include "tst_export.moc"

// The readers of the import window: comma-separated fields with quotes, doubled quotes and
// line breaks inside quotes; the encodings a text file may come in, one per file; workbook
// texts and workbooks refused for their reason; damaged Access files; files too large; the
// program's own CSV export read back cell for cell.

#include "FlexGrid.h"
#include "ImportSource.h"
#include "TestMain.h"
#include "mdlExport.h"
#include "mdlImpData.h"
#include "TestZip.h"
#include "clsExcel.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_importsource
{
// A one-sheet workbook with the given shared strings part and sheet part.
QString writeBook(const QTemporaryDir &dir, const char *name, const QByteArray &strings, const QByteArray &sheet)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    return TestZip::WriteBook(path, strings, sheet) ? path : QString();
}

const QByteArray kSheetOfStrings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>\n"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>_x0041__x00e9_</t></is></c><c r=\"E1\" t=\"str\"><v>a_x000d_b</v></c></row>\n"
        "</sheetData></worksheet>";

QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
}

class TestImportSource : public QObject
{
    Q_OBJECT
private slots:
    void csv_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("plain, CRLF") << "a,b\r\nc,d\r\n" << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        QTest::newRow("quoted comma") << "\"x, y\",z" << QList<QStringList>{{"x, y", "z"}};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",1\n" << QList<QStringList>{{"say \"hi\"", "1"}};
        QTest::newRow("line break in quotes") << "\"one\r\ntwo\",3\n4,5" << QList<QStringList>{{"one\r\ntwo", "3"}, {"4", "5"}};
        QTest::newRow("empty fields, blank line") << "a,,c\n\n,,\nd," << QList<QStringList>{{"a", "", "c"}, {"d", ""}};
        QTest::newRow("LF and CR endings") << "a\nb\rc" << QList<QStringList>{{"a"}, {"b"}, {"c"}};
        QTest::newRow("quote inside a field") << "ab\"c,d" << QList<QStringList>{{"ab\"c", "d"}};
    }
    void csv()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        QCOMPARE(ParseCsvText(text), rows);
    }

    void encodings_data()
    {
        const QString text = QStringLiteral("编码,名称");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << text.toUtf8();
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE), gbk("GB18030");
        QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE") + QByteArray(le(text));
        QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF") + QByteArray(be(text));
        QTest::newRow("gbk") << QByteArray(gbk(text));
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(DecodeImportText(bytes), QStringLiteral("编码,名称"));
    }

    // One encoding per file: a Latin-1 file reads as Latin-1; a file mixing encodings is
    // refused naming the first line that differs, instead of being read whole as GB18030.
    void encodingPerFile_data()
    {
        QStringEncoder gbk("GB18030");
        const QByteArray chinese = gbk(QStringLiteral("编码,名称\n"));
        const QByteArray latin1 = QStringLiteral("Café,Müller\n").toLatin1();
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");   // empty: refused
        QTest::addColumn<int>("line");
        QTest::newRow("latin-1") << QByteArray("code,name\n" + latin1 + latin1) << QStringLiteral("code,name\nCafé,Müller\nCafé,Müller\n") << 0;
        QTest::newRow("gbk with ascii") << QByteArray("a,b\n" + chinese + chinese) << QStringLiteral("a,b\n编码,名称\n编码,名称\n") << 0;
        QTest::newRow("gbk then latin-1") << QByteArray("a,b\n" + chinese + latin1 + chinese) << QString() << 3;
        QTest::newRow("latin-1 then gbk") << QByteArray(latin1 + chinese) << QString() << 2;
        QTest::newRow("utf-8 then gbk") << QByteArray(QStringLiteral("编码\n").toUtf8() + "x\n" + chinese) << QString() << 3;
        QTest::newRow("gbk then utf-8") << QByteArray(chinese + QStringLiteral("编码\n").toUtf8()) << QString() << 2;
    }
    void encodingPerFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, line);
        QString error;
        QCOMPARE(DecodeImportText(bytes, &error), text);
        QCOMPARE(error.isEmpty(), text.size() > 0);
        if (line > 0)
            QVERIFY2(error.contains(QStringLiteral("第%1行").arg(line)), qPrintable(error));
        // Through the import: the file is named with the reason, nothing is read.
        QTemporaryDir dir;
        const QString path = writeFile(dir, "混合.txt", bytes);
        QList<QStringList> rows;
        QCOMPARE(ReadImportFile(path, rows, &error), text.size() > 0);
        if (line > 0) {
            QVERIFY2(error.contains(path) && error.contains(QStringLiteral("第%1行").arg(line)), qPrintable(error));
            QVERIFY(rows.isEmpty());
        }
        // A CSV file, read a cell at a time from its bytes, takes the same encoding.
        const QString csv = writeFile(dir, "混合.csv", bytes);
        QCOMPARE(ReadImportFile(csv, rows, &error), text.size() > 0);
        QCOMPARE(rows, ParseCsvText(text));
        if (line > 0)
            QVERIFY2(error.contains(csv) && error.contains(QStringLiteral("第%1行").arg(line)), qPrintable(error));
    }

    // Workbook texts: "_xHHHH_" escapes decoded ("_x005F_" keeps an escape literal, an
    // unfinished one stays as written), blanks around a cell's text kept.
    void workbookTexts()
    {
        QTemporaryDir dir;
        const QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\"><si><t xml:space=\"preserve\">  A_x000D_B  </t></si><si><t>_x005F_x0000_</t></si><si><t>x_y_x00</t></si></sst>";
        const QString path = writeBook(dir, "texts.xlsx", strings, kSheetOfStrings);
        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadImportFile(path, rows, &error), qPrintable(error));
        QCOMPARE(rows, (QList<QStringList>{{"  A\rB  ", "_x0000_", "x_y_x00", QStringLiteral("Aé"), "a\rb"}}));
    }

    // A workbook that is malformed or declares entities is refused naming the file and the
    // reason, instead of loading nothing without a word (or expanding without end).
    void refusedWorkbooks_data()
    {
        const QByteArray good = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>a</t></si><si><t>b</t></si><si><t>c</t></si></sst>";
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("reason");
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&c;</t></si></sst>")
                                  << kSheetOfStrings << QStringLiteral("xl/sharedStrings.xml");
        QTest::newRow("undeclared entity") << QByteArray("<sst><si><t>&boom;</t></si></sst>") << kSheetOfStrings
                                           << QStringLiteral("xl/sharedStrings.xml");
        QTest::newRow("unclosed sheet") << good << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>")
                                        << QStringLiteral("xl/worksheets/sheet1.xml");
        QTest::newRow("sheet not xml") << good << QByteArray("PK\x03\x04 garbage <<<") << QStringLiteral("xl/worksheets/sheet1.xml");
    }
    void refusedWorkbooks()
    {
        QFETCH(QByteArray, strings);
        QFETCH(QByteArray, sheet);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = writeBook(dir, "bad.xlsx", strings, sheet);
        QList<QStringList> rows;
        QString error;
        QVERIFY(!ReadImportFile(path, rows, &error));
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
        QVERIFY(rows.isEmpty());
    }

    // A damaged Access file (a sound header over pages that are not there) is refused in
    // words naming it, instead of listing no tables without a message.
    void damagedAccessFile()
    {
        QTemporaryDir dir;
        QByteArray bytes(4096, '\0');
        bytes.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
        bytes.replace(4, 15, "Standard Jet DB");
        const QString path = writeFile(dir, "damaged.mdb", bytes);
        QStringList tables;
        QString error;
        QVERIFY(!ListSourceTables(path, tables, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QStringList header;
        QList<QStringList> rows;
        QVERIFY(!ReadSourceTable(path, "Member", header, rows, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }

    // A file larger than an import reads at once is refused in words before it is read (a
    // sparse file: no disk is spent), giving its own size beside the limit; so are more
    // cells than the preview can hold.
    void importSizeLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("shown");
        QTest::newRow("csv one byte over") << "巨大.csv" << kMaxImportFileBytes + 1 << "128.1 MB";
        QTest::newRow("csv 129 MB") << "巨大.csv" << 129LL * 1024 * 1024 << "129 MB";
        QTest::newRow("workbook 129 MB") << "巨大.xlsx" << 129LL * 1024 * 1024 << "129 MB";
        QTest::newRow("old workbook 129 MB") << "巨大.xls" << 129LL * 1024 * 1024 << "129 MB";
    }
    void importSizeLimits()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));
        f.close();
        QList<QStringList> rows;
        QString error;
        QVERIFY(!ReadImportFile(path, rows, &error));
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("文件太大（") + shown + QStringLiteral("）"))
                     && error.contains(QStringLiteral("最多导入 128 MB")),
                 qPrintable(error));
        QVERIFY(rows.isEmpty());
        QVERIFY(ImportSizeRefusal(kMaxImportFileBytes, kMaxImportCells).isEmpty());
        QVERIFY(ImportSizeRefusal(0, kMaxImportCells + 1).contains(QStringLiteral("数据太多")));
    }

    // Text files that claim more cells than an import reads are refused with the limit's
    // words, counted on their bytes before any row is made.
    void measuredWhileRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const qint64 rows = kMaxImportCells / 10 + 1;
        QTest::newRow("csv") << "cells.csv" << QByteArray("1,2,3,4,5,6,7,8,9,0\n").repeated(rows);
        QTest::newRow("text") << "cells.txt" << QByteArray("1\t2\t3\t4\t5\t6\t7\t8\t9\t0\n").repeated(rows);
    }
    void measuredWhileRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = writeFile(dir, qPrintable(name), bytes);
        QList<QStringList> rows;
        QString error;
        QVERIFY(!ReadImportFile(path, rows, &error));
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("数据太多")), qPrintable(error));
        QVERIFY(rows.isEmpty());
    }

    // A workbook is measured as it streams (here against a limit of 1,000): past the shared
    // strings or the cells allowed it is refused with the limit's words, however small its
    // zip, before the cells are kept.
    void workbookMeasuredWhileRead_data()
    {
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("reason");
        const QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        QTest::newRow("shared strings") << sst + QByteArray("<si><t/></si>").repeated(1001) + "</sst>" << kSheetOfStrings
                                        << "超过 1000 个共享字符串";
        QTest::newRow("cells") << sst + "<si><t>a</t></si></sst>"
                               << "<worksheet><sheetData><row r=\"1\">" + QByteArray("<c><v>1</v></c>").repeated(1001)
                                      + "</row></sheetData></worksheet>"
                               << "超过 1000 个单元格";
    }
    void workbookMeasuredWhileRead()
    {
        QFETCH(QByteArray, strings);
        QFETCH(QByteArray, sheet);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.xlsx"));
        QVERIFY(TestZip::WriteBook(path, strings, sheet, true));
        QVector<clsExcel::Sheet> sheets;
        QString error;
        QVERIFY(!ReadXlsxBook(path, &sheets, &error, 1000));
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
        QVERIFY(sheets.isEmpty());
        // Within the limit the same book is read.
        QVERIFY2(ReadXlsxBook(path, &sheets, &error, 1001), qPrintable(error));
    }

    // A sheet whose directory entry says it unpacks past what one part may is refused as too
    // large, with its size, before anything of it is unpacked.
    void sheetPartTooLarge()
    {
        QTemporaryDir dir;
        const QString path = writeBook(dir, "big.xlsx", QByteArray("<sst/>"), kSheetOfStrings);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray zip = f.readAll();
        // The central directory's entry of the sheet: its unpacked size sits 22 bytes before
        // the end of its fixed part, which the name follows.
        const QByteArray part = "xl/worksheets/sheet1.xml";
        const qsizetype name = zip.lastIndexOf(part);
        QVERIFY(name > 46 && zip.mid(name - 46, 4) == QByteArray("PK\x01\x02"));
        const quint32 claimed = 300u * 1024 * 1024;
        for (int i = 0; i < 4; ++i)
            zip[name - 46 + 24 + i] = char((claimed >> (8 * i)) & 0xFF);
        QVERIFY(f.seek(0) && f.write(zip) == zip.size());
        f.close();
        QList<QStringList> rows;
        QString error;
        QVERIFY(!ReadImportFile(path, rows, &error));
        QVERIFY2(error.contains(QStringLiteral("工作表“Sheet1”太大")) && error.contains(QStringLiteral("300 MB"))
                     && error.contains(QStringLiteral("256 MB")) && !error.contains(QStringLiteral("缺失")),
                 qPrintable(error));
    }

    // One rule for every text an import reads: what cannot be stored exactly (a NUL, half a
    // surrogate pair) refuses the file, naming the line and column of a text file or the
    // sheet and cell of a workbook. UTF-16 without its mark and a quote never closed are
    // named instead of read as garbage, or as one field swallowing the rest of the file.
    void unstorableTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // a text file; empty for a workbook
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QStringList>("reason");
        QStringEncoder le(QStringEncoder::Utf16LE);
        const QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        QTest::newRow("csv NUL") << "a.csv" << QByteArray("a,b\nc,d\0e\n", 11) << QByteArray() << QStringList{"第2行第2列", "NUL"};
        QTest::newRow("text NUL") << "a.txt" << QByteArray("a\tb\nc\td\0e\n", 11) << QByteArray() << QStringList{"第2行第2列", "NUL"};
        QTest::newRow("csv lone surrogate") << "a.csv"
                                            << QByteArray("\xFF\xFE") + QByteArray(le(u"a,b\nc,")) + QByteArray("\x00\xD8", 2)
                                                   + QByteArray(le(u"x\n"))
                                            << QByteArray() << QStringList{"第2行第2列", "U+D800"};
        QTest::newRow("utf-16 without mark") << "a.csv" << QByteArray(le(QStringLiteral("编码,名称\nA1,甲\n"))) << QByteArray()
                                             << QStringList{"UTF-16", "BOM"};
        QTest::newRow("unclosed quote") << "a.csv" << QByteArray("a,b\nc,\"d\ne,f\ng,h\n") << QByteArray()
                                        << QStringList{"第2行", "引号"};
        QTest::newRow("workbook NUL") << "a.xlsx" << QByteArray()
                                      << sst + "<si><t>a</t></si><si><t>x_x0000_y</t></si><si><t>c</t></si></sst>"
                                      << QStringList{"Sheet1", "B1", "NUL"};
        QTest::newRow("workbook lone surrogate") << "a.xlsx" << QByteArray()
                                                 << sst + "<si><t>a</t></si><si><t>b</t></si><si><t>_xDC00_c</t></si></sst>"
                                                 << QStringList{"Sheet1", "C1", "U+DC00"};
    }
    void unstorableTexts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, strings);
        QFETCH(QStringList, reason);
        QTemporaryDir dir;
        const QString path = bytes.isEmpty() ? writeBook(dir, qPrintable(name), strings, kSheetOfStrings)
                                             : writeFile(dir, qPrintable(name), bytes);
        QList<QStringList> rows;
        QString error;
        QVERIFY(!ReadImportFile(path, rows, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        for (const QString &r : reason)
            QVERIFY2(error.contains(r), qPrintable(error));
        QVERIFY(rows.isEmpty());
    }

    // A byte-order mark is the file's encoding mark only: a U+FEFF after it (or in a
    // workbook's cell) is the first cell's own character and is kept.
    void byteOrderMarkKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("\uFEFFa,b\n");
        QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
        QTest::newRow("utf-8") << "a.csv" << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("utf-16le") << "a.csv" << QByteArray("\xFF\xFE") + QByteArray(le(text));
        QTest::newRow("utf-16be") << "a.csv" << QByteArray("\xFE\xFF") + QByteArray(be(text));
        QTest::newRow("workbook") << "a.xlsx" << QByteArray();
    }
    void byteOrderMarkKept()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>"
                                   + QStringLiteral("\uFEFFa").toUtf8() + "</t></si><si><t>b</t></si></sst>";
        const QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                                 "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row></sheetData></worksheet>";
        const QString path = bytes.isEmpty() ? writeBook(dir, qPrintable(name), strings, sheet) : writeFile(dir, qPrintable(name), bytes);
        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadImportFile(path, rows, &error), qPrintable(error));
        QCOMPARE(rows, (QList<QStringList>{{QStringLiteral("\uFEFFa"), "b"}}));
    }

    // What the CSV export writes, the import reads back exactly.
    void exportRoundTrip()
    {
        FlexGrid g;
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetCols(3);
        g.SetRows(3);
        const QList<QStringList> cells{{"编码", "名称", "备注"},
                                       {"A1", "Smith, J", "say \"hi\""},
                                       {"A2", "两行\n文字", ""}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                g.SetTextMatrix(r, c, cells[r][c]);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.csv");
        QVERIFY(WriteGridCsv(g, path));
        QList<QStringList> rows;
        QVERIFY(ReadImportFile(path, rows, nullptr));
        QCOMPARE(rows, cells);
    }

    // An SQLite file (the exchange file) lists its tables and reads one with its field
    // names; null reads as the empty text. A file that is no database is refused in words.
    void databaseSources()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("exchange.mdb");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mk");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE Member (ID INTEGER, 编码 TEXT, Name TEXT)"));
            QVERIFY(q.exec("INSERT INTO Member VALUES (1, 'M1', 'Li'), (2, 'M2', NULL)"));
            QVERIFY(q.exec("CREATE TABLE \"Odd \"\"name\" (A TEXT)"));
            QVERIFY(q.exec("CREATE TABLE WithNul (ID INTEGER, Name TEXT)"));
            QVERIFY(q.exec("INSERT INTO WithNul VALUES (1, 'a'), (2, 'b' || char(0) || 'c')"));
            db.close();
        }
        QSqlDatabase::removeDatabase("mk");
        QVERIFY(IsDatabaseSource(path));
        QStringList tables;
        QVERIFY(ListSourceTables(path, tables, nullptr));
        QCOMPARE(tables, (QStringList{"Member", "Odd \"name", "WithNul"}));
        QStringList header;
        QList<QStringList> rows;
        QVERIFY(ReadSourceTable(path, "Member", header, rows, nullptr));
        QCOMPARE(header, (QStringList{"ID", "编码", "Name"}));
        QCOMPARE(rows, (QList<QStringList>{{"1", "M1", "Li"}, {"2", "M2", ""}}));
        QVERIFY(ReadSourceTable(path, "Odd \"name", header, rows, nullptr));
        QString error;
        // A text that cannot be stored exactly refuses the table, naming the record and field.
        QVERIFY(!ReadSourceTable(path, "WithNul", header, rows, &error));
        QVERIFY2(error.contains(QStringLiteral("第2条记录的字段“Name”")) && error.contains(QStringLiteral("NUL")), qPrintable(error));
        QVERIFY(rows.isEmpty());
        QVERIFY(!ReadSourceTable(path, "Member; DROP TABLE Member", header, rows, &error));
        QVERIFY(!error.isEmpty());

        const QString bogus = dir.filePath("old.mdb");
        QFile f(bogus);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        QVERIFY(!ListSourceTables(bogus, tables, &error));
        QVERIFY(error.startsWith(QStringLiteral("请使用MS ACCESS 97数据库格式")));
    }
};

SPADESK_TEST_MAIN(TestImportSource)
} // namespace tst_importsource
#include "tst_importsource.moc"

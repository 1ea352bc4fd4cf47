// The readers of the import window: comma-separated fields with quotes, doubled quotes and
// line breaks inside quotes; the encodings a text file may come in, one per file; workbook
// texts and workbooks refused for their reason; damaged Access files; files too large; the
// program's own CSV export read back cell for cell.

#include "FlexGrid.h"
#include "ImportSource.h"
#include "mdlExport.h"
#include "mdlImpData.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip archive of stored members, enough for a hand-made workbook.
QByteArray storedZip(const QList<QPair<QByteArray, QByteArray>> &members)
{
    QByteArray out, dir;
    auto u16 = [](QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](QByteArray &b, quint32 v) { u16(b, v & 0xFFFF); u16(b, v >> 16); };
    for (const auto &[name, data] : members) {
        const quint32 offset = quint32(out.size()), crc = crc32Of(data), size = quint32(data.size());
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0);
        u32(out, crc); u32(out, size); u32(out, size); u16(out, quint32(name.size())); u16(out, 0);
        out += name + data;
        u32(dir, 0x02014b50); u16(dir, 20); u16(dir, 20); u16(dir, 0); u16(dir, 0); u16(dir, 0); u16(dir, 0);
        u32(dir, crc); u32(dir, size); u32(dir, size); u16(dir, quint32(name.size())); u16(dir, 0); u16(dir, 0);
        u16(dir, 0); u16(dir, 0); u32(dir, 0); u32(dir, offset);
        dir += name;
    }
    const quint32 dirOffset = quint32(out.size());
    out += dir;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, quint32(members.size())); u16(out, quint32(members.size()));
    u32(out, quint32(dir.size())); u32(out, dirOffset); u16(out, 0);
    return out;
}

// A one-sheet workbook with the given shared strings part and sheet part.
QString writeBook(const QTemporaryDir &dir, const char *name, const QByteArray &strings, const QByteArray &sheet)
{
    const QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(storedZip({{"xl/workbook.xml", workbook},
                       {"xl/_rels/workbook.xml.rels", rels},
                       {"xl/sharedStrings.xml", strings},
                       {"xl/worksheets/sheet1.xml", sheet}}));
    return path;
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
}  // namespace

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
    }

    // Workbook texts: "_xHHHH_" escapes decoded ("_x005F_" keeps an escape literal, U+0000
    // is dropped), blanks around a cell's text kept.
    void workbookTexts()
    {
        QTemporaryDir dir;
        const QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\"><si><t xml:space=\"preserve\">  A_x000D_B  </t></si><si><t>_x005F_x0000_</t></si><si><t>x_x0000_y_x00</t></si></sst>";
        const QString path = writeBook(dir, "texts.xlsx", strings, kSheetOfStrings);
        QList<QStringList> rows;
        QString error;
        QVERIFY2(ReadImportFile(path, rows, &error), qPrintable(error));
        QCOMPARE(rows, (QList<QStringList>{{"  A\rB  ", "_x0000_", "xy_x00", QStringLiteral("Aé"), "a\rb"}}));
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
    // sparse file: no disk is spent); so are more cells than the preview can hold.
    void importSizeLimits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("巨大.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(kMaxImportFileBytes + 1));
        f.close();
        QList<QStringList> rows;
        QString error;
        QVERIFY(!ReadImportFile(path, rows, &error));
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("文件太大")), qPrintable(error));
        QVERIFY(rows.isEmpty());
        QVERIFY(ImportSizeRefusal(kMaxImportFileBytes, kMaxImportCells).isEmpty());
        QVERIFY(ImportSizeRefusal(0, kMaxImportCells + 1).contains(QStringLiteral("数据太多")));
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
            db.close();
        }
        QSqlDatabase::removeDatabase("mk");
        QVERIFY(IsDatabaseSource(path));
        QStringList tables;
        QVERIFY(ListSourceTables(path, tables, nullptr));
        QCOMPARE(tables, (QStringList{"Member", "Odd \"name"}));
        QStringList header;
        QList<QStringList> rows;
        QVERIFY(ReadSourceTable(path, "Member", header, rows, nullptr));
        QCOMPARE(header, (QStringList{"ID", "编码", "Name"}));
        QCOMPARE(rows, (QList<QStringList>{{"1", "M1", "Li"}, {"2", "M2", ""}}));
        QVERIFY(ReadSourceTable(path, "Odd \"name", header, rows, nullptr));
        QString error;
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

QTEST_MAIN(TestImportSource)
#include "tst_importsource.moc"

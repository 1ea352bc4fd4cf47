// The text readers of the import window: comma-separated fields with quotes, doubled quotes
// and line breaks inside quotes; the encodings a text file may come in; the program's own
// CSV export read back cell for cell.

#include "FlexGrid.h"
#include "ImportSource.h"
#include "mdlExport.h"
#include "mdlImpData.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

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

// Whole numbers keep the server's ranges on both engines at every write: a 32-bit integer
// column (integer, a row number too) and a 16-bit one (smallint, the server's type of a yes/no
// field) refuse a fraction, a text that is no whole number and a number out of range however
// it is written, and the refusal names the table, the row, the field and the value; a text is
// read as the server reads it on every path; a row an earlier release stored with such a value
// can still have its other fields changed; a minus zero is stored as zero on both (a null
// number stays null).

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "DbErrors.h"
#include "RunState.h"
#include "SqlDialect.h"
#include "TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

namespace tst_dbadoranges
{
using namespace DbEngineTest;

namespace
{
bool makeTable(Engine &e)
{
    return e.db.ExecuteSql(QStringLiteral("CREATE TABLE Nums (ID integer PRIMARY KEY, N integer, F smallint, D %1)")
                               .arg(e.IsServer() ? QStringLiteral("double precision") : QStringLiteral("REAL")))
           && e.db.ExecuteSql(QStringLiteral("INSERT INTO Nums (ID, N, F) VALUES (1, 0, 0)"));
}

// Writes value into column by path: a new row 2 (bound, bulk) or row 1 changed (update,
// recordset change); the user's words of the failure in *error.
bool writeValue(DbAdo &db, int path, const QString &column, const QVariant &value, QString *error)
{
    return WriteByPath(db, path, QStringLiteral("Nums"), column, value, error);
}
} // namespace

class TestDbAdoRanges : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }

    void outOfRangeIsRefusedNamingTheField_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("edge");
        const QList<QPair<const char *, int>> paths{{"literal", Literal},          {"bound", Bound},
                                                    {"bulk", Bulk},                {"recordset add", RecordsetAdd},
                                                    {"recordset change", RecordsetChange}, {"update", UpdateStatement}};
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, path] : paths) {
                QTest::addRow("%s, %s, integer above", engine, name)
                    << QString::fromLatin1(engine) << path << QStringLiteral("N") << 2147483648LL << 2147483647LL;
                QTest::addRow("%s, %s, integer below", engine, name)
                    << QString::fromLatin1(engine) << path << QStringLiteral("N") << -2147483649LL << -2147483648LL;
                QTest::addRow("%s, %s, smallint", engine, name)
                    << QString::fromLatin1(engine) << path << QStringLiteral("F") << 70000LL << 32767LL;
            }
    }
    void outOfRangeIsRefusedNamingTheField()
    {
        QFETCH(int, path);
        QFETCH(QString, column);
        QFETCH(qint64, value);
        QFETCH(qint64, edge);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QString error;
        QVERIFY(!writeValue(e.db, path, column, value, &error));
        // The field is named wherever the program knows it: on a local file always, on the
        // server where the program writes a row of a recordset.
        if (!e.IsServer() || path == RecordsetAdd || path == RecordsetChange)
            QVERIFY2(error.contains(QStringLiteral("字段【%1】").arg(column), Qt::CaseInsensitive) && error.contains(QStringLiteral("超出范围")),
                     qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("spadesk-range")), qPrintable(error));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*), Sum(%1) FROM Nums").arg(column));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
        QCOMPARE(rs->Value(1).toLongLong(), 0LL);
        // The edge of the range itself is stored.
        QVERIFY2(writeValue(e.db, path, column, edge, &error), qPrintable(error));
        rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Nums WHERE %1 = %2").arg(column).arg(edge));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
    }

    // A table made while the connection is open keeps the ranges too, and so does one made
    // again after a rolled-back transaction, and a column added after one was dropped.
    void newTablesKeepTheRanges_data() { engineRows(); }
    void newTablesKeepTheRanges()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Nums (ID, N) VALUES (5, 5)")));
        QVERIFY(e.db.BeginTrans());
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE Later (ID integer PRIMARY KEY, N integer)")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Later (ID, N) VALUES (1, 1)")));
        QVERIFY(e.db.RollbackTrans());
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Nums (ID, N) VALUES (6, 4294967296)")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE Later (ID integer PRIMARY KEY, N integer)")));
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Later (ID, N) VALUES (1, 4294967296)")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Later (ID, N) VALUES (1, 7)")));
        // A column may be dropped and added: the ranges follow.
        QVERIFY2(e.db.ExecuteSql(QStringLiteral("ALTER TABLE Later DROP COLUMN N")), qPrintable(e.db.LastError()));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("ALTER TABLE Later ADD COLUMN M integer")));
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("UPDATE Later SET M = 4294967296")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Later SET M = 8")));
    }

    // A table is checked however a connection first writes it: from a select, through a common
    // table expression, by a trigger of the file's own, and again after the transaction that
    // first wrote it rolled back.
    void firstWriteOfATableIsChecked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("statement");
        const QList<QPair<const char *, const char *>> cases{
            {"insert from a select", "INSERT INTO Other (ID, N) SELECT 2, N + 2147483648 FROM Nums"},
            {"common table expression", "WITH v (x) AS (SELECT 2147483648) INSERT INTO Other (ID, N) SELECT 2, x FROM v"},
            {"trigger of the file", "INSERT INTO Nums (ID, N) VALUES (2, 1500000000)"},
            {"after a rollback", "INSERT INTO Other (ID, N) VALUES (2, 2147483648)"}};
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, sql] : cases)
                QTest::addRow("%s, %s", engine, name) << QString::fromLatin1(engine) << QString::fromLatin1(sql);
    }
    void firstWriteOfATableIsChecked()
    {
        QFETCH(QString, statement);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE Other (ID integer PRIMARY KEY, N integer)")));
        if (tag.endsWith(QLatin1String("trigger of the file"))) {
            if (e.IsServer())
                QSKIP("a trigger written in the local engine's words");
            QVERIFY(e.db.ExecuteSql(QStringLiteral(
                "CREATE TRIGGER Twice AFTER INSERT ON Nums BEGIN INSERT INTO Other (ID, N) VALUES (NEW.ID, NEW.N * 2); END")));
        }
        if (tag.endsWith(QLatin1String("after a rollback"))) {
            QVERIFY(e.db.BeginTrans());
            QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Other (ID, N) VALUES (1, 1)")));
            QVERIFY(e.db.RollbackTrans());
        }
        QVERIFY(!e.db.ExecuteSql(statement));
        if (!e.IsServer())
            QVERIFY2(UserDbMessage(e.db).contains(QStringLiteral("表【Other】")), qPrintable(UserDbMessage(e.db)));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT (SELECT Count(*) FROM Other), (SELECT Count(*) FROM Nums)"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 0);
        QCOMPARE(rs->Value(1).toInt(), 1);
    }

    // A value the server refuses is refused on a local file too, by every way of writing, and
    // the refusal names the table, the row (where it has one), the field and the value.
    void refusedValuesAreNamed_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        const QList<QPair<const char *, int>> paths{{"bound", Bound}, {"bulk", Bulk}, {"update", UpdateStatement}, {"recordset change", RecordsetChange}};
        struct Case {
            const char *name;
            const char *column;
            QVariant value;
            const char *shown;
        };
        const QList<Case> cases{{"fraction", "N", 1.5, "1.5"},
                                {"text", "N", QStringLiteral("abc"), "abc"},
                                {"half a yes", "F", 0.5, "0.5"},
                                {"above 32 bits", "N", 2147483648LL, "2147483648"},
                                {"below 16 bits", "F", -32769, "-32769"},
                                {"row number", "ID", 3000000000LL, "3000000000"}};
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, path] : paths)
                for (const Case &c : cases) {
                    // The server rounds a fraction bound to an integer column (its assignment
                    // cast of a double); it refuses one only as text (a copy, a recordset's row).
                    if (engine[0] == 'p' && (path == Bound || path == UpdateStatement) && c.value.typeId() == QMetaType::Double)
                        continue;
                    QTest::addRow("%s, %s, %s", engine, name, c.name) << QString::fromLatin1(engine) << path
                                                                     << QString::fromLatin1(c.column) << c.value
                                                                     << QString::fromLatin1(c.shown);
                }
    }
    void refusedValuesAreNamed()
    {
        QFETCH(int, path);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QString error;
        QVERIFY(!writeValue(e.db, path, column, value, &error));
        if (!e.IsServer()) {
            QVERIFY2(error.contains(QStringLiteral("表【Nums】")) && error.contains(QStringLiteral("字段【%1】").arg(column))
                         && error.contains(QStringLiteral("【%1】").arg(shown)),
                     qPrintable(error));
            // The row by its key: the one changed, or the one added (a row number refused is
            // the value itself).
            const QString row = path == Bulk || path == Bound ? QStringLiteral("ID 为 2 的行") : QStringLiteral("ID 为 1 的行");
            if (column != QLatin1String("ID"))
                QVERIFY2(error.contains(row), qPrintable(error));
        }
        // The server names the value it refuses in a copy (never its column: the program
        // does, where it writes a recordset's row); of a statement's number out of range it
        // says only that.
        if (!e.IsServer() || path == Bulk || path == RecordsetChange || value.typeId() == QMetaType::QString)
            QVERIFY2(error.contains(QStringLiteral("【%1】").arg(shown)), qPrintable(error));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*), Sum(ID), Sum(N), Sum(F) FROM Nums"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
        QCOMPARE(rs->Value(1).toLongLong(), 1LL);
        QCOMPARE(rs->Value(2).toLongLong(), 0LL);
        QCOMPARE(rs->Value(3).toLongLong(), 0LL);
    }

    // A text in a whole-number field is read as the server reads it, by every way of writing
    // on both engines: ASCII blanks around it and a sign are taken; a point, an exponent, an
    // empty text and a blank of another kind are refused naming the character, digits past the
    // range as out of range, in the program's words; nothing is stored.
    void textHasOneAnswerOnEveryPath_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("why");
        const QList<QPair<const char *, int>> paths{{"literal", Literal},          {"bound", Bound},
                                                    {"update", UpdateStatement},   {"bulk", Bulk},
                                                    {"recordset add", RecordsetAdd}, {"recordset change", RecordsetChange}};
        struct Case {
            const char *name;
            QString text;
            QVariant stored;  // invalid when refused
            const char *why;
        };
        const QList<Case> cases{
            {"whole", QStringLiteral("12"), 12, ""},
            {"ascii blanks", QStringLiteral(" \t12 \n"), 12, ""},
            {"plus", QStringLiteral("+12"), 12, ""},
            {"minus", QStringLiteral("-12"), -12, ""},
            {"exponent", QStringLiteral("1e3"), {}, "其中的“e”不是数字"},
            {"point", QStringLiteral("12.0"), {}, "其中的“.”不是数字"},
            {"fraction", QStringLiteral("12.5"), {}, "其中的“.”不是数字"},
            {"empty", QStringLiteral(""), {}, "没有数字"},
            {"ideographic blank", QStringLiteral("12") + QChar(0x3000), {}, "其中的全角空格（U+3000）不是数字"},
            {"no-break blank", QStringLiteral("12") + QChar(0xA0), {}, "其中的不换行空格（U+00A0）不是数字"},
            {"out of range", QStringLiteral("2147483648"), {}, "超出范围"}};
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, path] : paths)
                for (const Case &c : cases)
                    QTest::addRow("%s, %s, %s", engine, name, c.name) << QString::fromLatin1(engine) << path << c.text << c.stored
                                                                     << QString::fromUtf8(c.why);
    }
    void textHasOneAnswerOnEveryPath()
    {
        QFETCH(int, path);
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        QFETCH(QString, why);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QString error;
        const bool ok = writeValue(e.db, path, QStringLiteral("N"), text, &error);
        const int row = path == UpdateStatement || path == RecordsetChange ? 1 : 2;
        if (stored.isValid()) {
            QVERIFY2(ok, qPrintable(error));
            RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT N FROM Nums WHERE ID = %1").arg(row));
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Value(0).typeId(), int(QMetaType::Int));
            QCOMPARE(rs->Value(0).toInt(), stored.toInt());
            return;
        }
        QVERIFY(!ok);
        QVERIFY2(error.contains(why) && !error.contains(QLatin1String("invalid"), Qt::CaseInsensitive)
                     && !error.contains(QLatin1String("error"), Qt::CaseInsensitive),
                 qPrintable(error));
        // Table, row and field wherever the program knows them: on a local file always, on the
        // server where it writes a recordset's row.
        if (!e.IsServer() || path == RecordsetAdd || path == RecordsetChange)
            QVERIFY2(error.startsWith(QStringLiteral("表【Nums】中 ID 为 %1 的行，字段【N】：").arg(row), Qt::CaseInsensitive), qPrintable(error));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*), Sum(N) FROM Nums"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
        QCOMPARE(rs->Value(1).toLongLong(), 0LL);
    }

    // The text is found in every shape of an insert's rows and an update's fields, as a
    // literal or a value given, and the row named where the statement names its key.
    void textIsFoundInEveryShape_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("place");
        const QList<std::tuple<const char *, const char *, QVariantList, const char *>> cases{
            {"no column list", "INSERT INTO Nums VALUES (2, '1e3', 0, 1.5)", {}, "表【Nums】中 ID 为 2 的行，字段【N】"},
            {"second row", "INSERT INTO Nums (ID, N) VALUES (2, 5), (3, ?)", {QStringLiteral("12.0")}, "表【Nums】中 ID 为 3 的行，字段【N】"},
            {"key given after", "INSERT INTO Nums (F, N, ID) VALUES (?, ?, ?)", {1, QStringLiteral("1e3"), 4}, "表【Nums】中 ID 为 4 的行，字段【N】"},
            {"second field", "UPDATE Nums SET D = ?, F = ? WHERE ID = ?", {2.5, QStringLiteral("1E0"), 1}, "表【Nums】中 ID 为 1 的行，字段【F】"},
            {"bracketed names", "UPDATE [Nums] SET [N] = '  12.  ' WHERE [ID] = 1", {}, "表【Nums】中 ID 为 1 的行，字段【N】"},
            {"rows of a condition", "UPDATE Nums SET N = '3e0' WHERE N = 0", {}, "表【Nums】，字段【N】"}};
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, sql, values, place] : cases)
                QTest::addRow("%s, %s", engine, name) << QString::fromLatin1(engine) << QString::fromLatin1(sql) << values
                                                     << QString::fromUtf8(place);
    }
    void textIsFoundInEveryShape()
    {
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        QFETCH(QString, place);
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        QVERIFY(!(values.isEmpty() ? e.db.ExecuteSql(statement) : e.db.ExecuteSqlParams(statement, values)));
        const QString error = UserDbMessage(e.db);
        QVERIFY2(error.contains(QStringLiteral("不是整数：其中的")), qPrintable(error));
        if (!e.IsServer())
            QVERIFY2(error.startsWith(place + QStringLiteral("：")), qPrintable(error));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*), Sum(N), Sum(F), Sum(D) FROM Nums"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
        QCOMPARE(rs->Value(1).toLongLong(), 0LL);
        QCOMPARE(rs->Value(2).toLongLong(), 0LL);
        QVERIFY(rs->Value(3).isNull());
    }

    // A recordset's field the program reads as text, written back to a whole-number column,
    // is refused as the server refuses it, named with its table, row and field in the
    // program's words, never the engine's.
    void textFieldOfAWholeNumberColumn_data() { engineRows(); }
    void textFieldOfAWholeNumberColumn()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT ID, N & '' AS N FROM Nums"));
        QVERIFY2(rs && !rs->Eof(), qPrintable(e.db.LastError()));
        QVERIFY(rs->FieldType(1) != Recordset::adInteger);
        rs->SetValue(QStringLiteral("N"), QStringLiteral("1e3"));
        QVERIFY(!rs->Update());
        QVERIFY2(rs->LastError().startsWith(QStringLiteral("表【Nums】中 ID 为 1 的行，字段【N】：【1e3】不是整数："), Qt::CaseInsensitive),
                 qPrintable(rs->LastError()));
        rs->CancelUpdate();
        rs->SetValue(QStringLiteral("N"), QStringLiteral(" 7 "));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        rs = e.db.OpenRecordset(QStringLiteral("SELECT N FROM Nums WHERE ID = 1"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 7);
    }

    // A text holding a whole number is one, as on the server; a whole number given as a double
    // too; both round-trip with the row's other values.
    void wholeNumbersRoundTrip_data() { engineRows(); }
    void wholeNumbersRoundTrip()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        QVERIFY2(e.db.ExecuteSqlParams(QStringLiteral("INSERT INTO Nums (ID, N, F, D) VALUES (?, ?, ?, ?)"),
                                       {2147483647, QStringLiteral("-2147483648"), 2.0, 1.5}),
                 qPrintable(e.db.LastError()));
        QVERIFY2(e.db.BulkInsert(QStringLiteral("Nums"), {QStringLiteral("ID"), QStringLiteral("N"), QStringLiteral("F")},
                                 {{QStringLiteral("3"), 12, -32768}}),
                 qPrintable(e.db.LastError()));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT ID, N, F, D FROM Nums WHERE ID > 1 ORDER BY ID"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toLongLong(), 3LL);
        QCOMPARE(rs->Value(1).toLongLong(), 12LL);
        QCOMPARE(rs->Value(2).toLongLong(), -32768LL);
        rs->MoveNext();
        QCOMPARE(rs->Value(0).toLongLong(), 2147483647LL);
        QCOMPARE(rs->Value(1).toLongLong(), -2147483648LL);
        QCOMPARE(rs->Value(2).toLongLong(), 2LL);
        QCOMPARE(rs->Value(3).toDouble(), 1.5);
        // The row number the engine gives an insert that names none keeps the range too.
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Nums (N) VALUES (1)")));
    }

    // A row an earlier release stored with a value the server refuses (its checks were only of
    // the range) can still have its other fields changed; the bad field itself only to a
    // whole number.
    void oldBadRowTakesOtherChanges_data() { engineRows(); }
    void oldBadRowTakesOtherChanges()
    {
        OPEN_ENGINE(e);
        if (e.IsServer())
            QSKIP("the server never stores such a value");
        QVERIFY(makeTable(e));
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            raw.setDatabaseName(e.Path());
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("UPDATE Nums SET N = 1.5, F = 'abc' WHERE ID = 1")));
            q.finish();
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
        QVERIFY2(e.db.ExecuteSql(QStringLiteral("UPDATE Nums SET D = 2, F = 'abc' WHERE ID = 1")), qPrintable(e.db.LastError()));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT * FROM Nums"));
        QVERIFY(rs && !rs->Eof());
        rs->SetValue(QStringLiteral("D"), 3.5);
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("UPDATE Nums SET F = 2.5 WHERE ID = 1")));
        QVERIFY2(UserDbMessage(e.db).contains(QStringLiteral("【2.5】不是整数")), qPrintable(UserDbMessage(e.db)));
        QVERIFY2(e.db.ExecuteSql(QStringLiteral("UPDATE Nums SET F = 1, N = 7 WHERE ID = 1")), qPrintable(e.db.LastError()));
    }

    // A minus zero is stored as zero on both engines.
    void minusZeroIsZero_data() { engineRows(); }
    void minusZeroIsZero()
    {
        OPEN_ENGINE(e);
        QVERIFY(makeTable(e));
        QVERIFY(e.db.ExecuteSqlParams(QStringLiteral("UPDATE Nums SET D = ? WHERE ID = 1"), {-0.0}));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT D FROM Nums"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 0.0);
        QVERIFY(!std::signbit(rs->Value(0).toDouble()));
        // A null number stays null.
        QVERIFY(e.db.ExecuteSqlParams(QStringLiteral("UPDATE Nums SET D = ? WHERE ID = 1"), {QVariant(QMetaType(QMetaType::Double))}));
        rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Nums WHERE D IS NULL"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDbAdoRanges)
} // namespace tst_dbadoranges
#include "tst_dbadoranges.moc"

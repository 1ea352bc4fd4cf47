// A value is judged against its column at every write, on both engines, as the restore of a
// backup judges it: a date of a year past 9999 given as a date is refused through a bound
// value, a recordset and a bulk insert alike; on a local file (whose date columns keep any
// value) a text that is no date, an empty text, an impossible day, milliseconds, a number and
// a blob in a date column are refused too. Each refusal names the value, and the field
// wherever the program knows it; nothing is stored. Dates of the years kept are stored.

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "DbErrors.h"
#include "RunState.h"
#include "StoredValue.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_storedvalues
{
using namespace DbEngineTest;

namespace
{

bool makeTable(Engine &e)
{
    return e.db.ExecuteSql(QStringLiteral("CREATE TABLE Dates (ID integer PRIMARY KEY, D %1)").arg(e.DateType()))
           && e.db.ExecuteSql(QStringLiteral("INSERT INTO Dates (ID) VALUES (1)"));
}

// Writes value into D of a new row 2 or of row 1 by path; the user's words of a failure in *error.
bool writeDate(DbAdo &db, int path, const QVariant &value, QString *error)
{
    return WriteByPath(db, path, QStringLiteral("Dates"), QStringLiteral("D"), value, error);
}

const QList<QPair<const char *, int>> &paths()
{
    static const QList<QPair<const char *, int>> all{{"bound", Bound},
                                                     {"update", UpdateStatement},
                                                     {"bulk", Bulk},
                                                     {"recordset add", RecordsetAdd},
                                                     {"recordset change", RecordsetChange}};
    return all;
}
} // namespace

class TestStoredValues : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }

    void dateItsColumnCannotKeepIsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        const QList<std::tuple<const char *, QVariant, QString, bool>> values{
            {"year 10000", QDateTime(QDate(10000, 1, 1), QTime(0, 0)), QStringLiteral("10000-01-01 00:00:00"), true},
            {"a plan's 10026", QDate(10026, 12, 25), QStringLiteral("10026-12-25"), true},
            {"milliseconds", QDateTime(QDate(1990, 5, 1), QTime(10, 0, 0, 500)), QStringLiteral("1990-05-01 10:00:00.500"), true},
            {"abc", QStringLiteral("abc"), QStringLiteral("【abc】不是有效的日期时间"), false},
            {"empty text", QString(QLatin1String("")), QStringLiteral("【】不是有效的日期时间"), false},
            {"February 30", QStringLiteral("2026-02-30"), QStringLiteral("【2026-02-30】不是有效的日期时间"), false},
            {"text with milliseconds", QStringLiteral("1990-05-01 10:00:00.500"), QStringLiteral("含有毫秒"), false},
            {"a number", QVariant(qint64(45000)), QStringLiteral("【45000】不是有效的日期时间"), false},
            {"a five-digit year", QStringLiteral("10000-01-01 00:00:00"), QStringLiteral("【10000-01-01 00:00:00】"), false},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[path, p] : paths())
                for (const auto &[name, value, shown, both] : values)
                    // (a recordset stores an empty text in a date field as no date)
                    if ((both || qstrcmp(engine, "sqlite") == 0) && !(p >= RecordsetAdd && qstrcmp(name, "empty text") == 0))
                        QTest::addRow("%s, %s, %s", engine, path, name) << QString::fromLatin1(engine) << p << value << shown;
    }
    void dateItsColumnCannotKeepIsRefused()
    {
        QFETCH(int, path);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QString error;
        QVERIFY2(!writeDate(e.db, path, value, &error), "stored");
        QVERIFY2(error.contains(shown), qPrintable(error));
        // The field is named on every path.
        QVERIFY2(error.contains(QStringLiteral("字段【D】"), Qt::CaseInsensitive), qPrintable(error));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*), Count(D) FROM Dates"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 1);
        QCOMPARE(rs->Value(1).toInt(), 0);
    }

    // The edges of the years kept are stored and read back as given, on every path.
    void datesOfTheYearsKeptAreStored_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[path, p] : paths())
                QTest::newRow((QByteArray(engine) + ", " + path).constData()) << QString::fromLatin1(engine) << p;
    }
    void datesOfTheYearsKeptAreStored()
    {
        QFETCH(int, path);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        for (const QDateTime &d : {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
                                   QDateTime(QDate(2024, 2, 29), QTime(12, 0))}) {
            QString error;
            QVERIFY(e.db.ExecuteSql(QStringLiteral("DELETE FROM Dates WHERE ID <> 1")));
            QVERIFY(e.db.ExecuteSql(QStringLiteral("UPDATE Dates SET D = NULL")));
            QVERIFY2(writeDate(e.db, path, d, &error), qPrintable(d.toString(Qt::ISODate) + QLatin1Char(' ') + error));
            RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT D FROM Dates WHERE D IS NOT NULL"));
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Value(0).toDateTime(), d);
        }
    }

    // The judgement itself: what it keeps of a date column, and that it keeps other columns'
    // values as before.
    void judgementOfAColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("kept");
        const int date = int(StoredKind::Date);
        QTest::newRow("date text") << date << false << QVariant(QStringLiteral("2025-03-04 05:06:07")) << true;
        QTest::newRow("date alone") << date << false << QVariant(QStringLiteral("2025/3/4")) << true;
        QTest::newRow("leap day") << date << false << QVariant(QStringLiteral("2024-02-29")) << true;
        QTest::newRow("no leap day") << date << false << QVariant(QStringLiteral("2023-02-29")) << false;
        QTest::newRow("year 0") << date << false << QVariant(QStringLiteral("0000-01-01 00:00:00")) << false;
        QTest::newRow("a real") << date << false << QVariant(45000.5) << false;
        QTest::newRow("a blob") << date << false << QVariant(QByteArray("\xff\x41")) << false;
        QTest::newRow("year 9999") << date << true << QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))) << true;
        QTest::newRow("year 10000") << date << true << QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0))) << false;
        QTest::newRow("text NUL") << int(StoredKind::Text) << false << QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
        QTest::newRow("text bytes") << int(StoredKind::Text) << false << QVariant(QByteArray("\xff")) << false;
        QTest::newRow("real blob") << int(StoredKind::Number) << false << QVariant(QByteArray("\x01")) << false;
        QTest::newRow("nan") << int(StoredKind::Number) << true << QVariant(qQNaN()) << false;
        QTest::newRow("smallint edge") << int(StoredKind::Int16) << true << QVariant(32767) << true;
        QTest::newRow("smallint past") << int(StoredKind::Int16) << true << QVariant(32768) << false;
    }
    void judgementOfAColumn()
    {
        QFETCH(int, kind);
        QFETCH(bool, server);
        QFETCH(QVariant, value);
        QFETCH(bool, kept);
        const QString why = ColumnValueRefusal(StoredKind(kind), value, server);
        QVERIFY2(why.isEmpty() == kept, qPrintable(why));
    }
};

SPADESK_TEST_MAIN(TestStoredValues)
} // namespace tst_storedvalues
#include "tst_storedvalues.moc"

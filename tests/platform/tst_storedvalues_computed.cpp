// A value the engine computes or reads itself from a statement is judged as one the program
// gives: on a local file a text made by the statement (a NUL, bytes that are no UTF-8, half of
// a surrogate pair) is refused at the write, naming the table, the row and the column, and so
// is a date behind a byte-order mark, shown by its code. The triggers that judge them hold
// across a savepoint rolled back, and ATTACH (which would write the file without them) is
// refused. A whole number past 64 bits is refused on both engines rather than stored turned.

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "DbErrors.h"
#include "RunState.h"
#include "StoredValue.h"
#include "TestMain.h"

#include <QtTest>

#include <limits>

namespace tst_storedvalues_computed
{
using namespace DbEngineTest;

namespace
{
bool makeTable(Engine &e)
{
    return e.db.ExecuteSql(QStringLiteral("CREATE TABLE Kept (ID integer PRIMARY KEY, T %1, D %2, N %3, B bigint)")
                               .arg(e.IsServer() ? QStringLiteral("varchar(40)") : QStringLiteral("TEXT(40)"), e.DateType(),
                                    e.IsServer() ? QStringLiteral("double precision") : QStringLiteral("DOUBLE")))
           && e.db.ExecuteSql(QStringLiteral("INSERT INTO Kept (ID, T) VALUES (1, 'a')"));
}

// The words of the engine itself (English), which a refusal never shows.
bool hasEngineWords(const QString &text)
{
    return text.contains(QLatin1String("ERROR")) || text.contains(QLatin1String("invalid input"));
}

int rows(DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Kept"));
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}
} // namespace

class TestStoredValuesComputed : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }

    // Each statement's value is refused, naming where it would stand and what it is; nothing
    // is stored, by an insert or an update.
    void computedValueIsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        const struct {
            const char *row, *column, *value, *named;
        } local[] = {
            {"a NUL made by the statement", "T", "'A' || char(0) || 'B'", "NUL"},
            {"bytes cast to a text", "T", "CAST(x'ff41' AS TEXT)", "UTF-8"},
            {"half of a surrogate pair", "T", "char(55296)", "UTF-8"},
            {"a date behind a byte-order mark", "D", "char(65279) || '2026-12-25 10:00:00'", "U+FEFF2026-12-25"},
            {"a date behind a mark, bytes", "D", "CAST(x'efbbbf323032362d31322d3235' AS TEXT)", "U+FEFF2026-12-25"},
        };
        for (const auto &c : local)
            QTest::addRow("sqlite, %s", c.row) << QStringLiteral("sqlite") << QString::fromLatin1(c.column)
                                               << QString::fromLatin1(c.value) << QString::fromUtf8(c.named);
    }
    void computedValueIsRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, named);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        for (const QString &sql : {QStringLiteral("INSERT INTO Kept (ID, %1) VALUES (7, %2)"), QStringLiteral("UPDATE Kept SET %1 = %2 WHERE ID = 1")}) {
            QVERIFY2(!e.db.ExecuteSql(sql.arg(column, value)), qPrintable(sql));
            const QString error = UserDbMessage(e.db);
            QVERIFY2(error.contains(QStringLiteral("【Kept】")) && error.contains(QStringLiteral("字段【%1】").arg(column))
                         && error.contains(named),
                     qPrintable(error));
            QVERIFY2(sql.startsWith(QLatin1String("UPDATE")) || error.contains(QLatin1String("7")), qPrintable(error));
        }
        QCOMPARE(rows(e.db), 1);
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Kept WHERE %1 IS NOT NULL AND ID = 1 AND T = 'a'").arg(column));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), column == QLatin1String("T") ? 1 : 0);
        // The same date given by the program is refused alike, and shown by its code.
        if (column == QLatin1String("D")) {
            QVERIFY(!e.db.ExecuteSqlParams(QStringLiteral("INSERT INTO Kept (ID, D) VALUES (8, ?)"),
                                           {QString(QChar(0xFEFF)) + QStringLiteral("2026-12-25 10:00:00")}));
            QVERIFY2(UserDbMessage(e.db).contains(named), qPrintable(UserDbMessage(e.db)));
        }
    }

    // A value the server would read as another is refused on every path, named, rather than
    // stored changed: an infinity or NaN given as a text to a number column, a date with a
    // fraction of a second (rounded) or a zone (dropped), one of digits only (read as a
    // date), bytes to a text column (stored as their \x text).
    void serverReadsNoOtherValue_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("named");
        const QList<std::tuple<const char *, const char *, QVariant, QString>> values{
            {"inf", "N", QStringLiteral("inf"), QStringLiteral("inf")},
            {"NaN", "N", QStringLiteral("NaN"), QStringLiteral("NaN")},
            {"-Infinity", "N", QStringLiteral(" -Infinity"), QStringLiteral("Infinity")},
            {"half a second", "D", QStringLiteral("2026-12-25 10:00:00.5"), QStringLiteral("2026-12-25 10:00:00.5")},
            {"a zone", "D", QStringLiteral("2026-12-25 10:00:00+08"), QStringLiteral("+08")},
            {"digits only", "D", QStringLiteral("20261225"), QStringLiteral("20261225")},
            {"bytes to a text", "T", QVariant(QByteArray("\xff\x41")), QStringLiteral("ff41")},
        };
        const QList<QPair<const char *, int>> paths{{"literal", Literal},       {"bound", Bound},
                                                    {"bulk", Bulk},             {"recordset add", RecordsetAdd},
                                                    {"recordset change", RecordsetChange}, {"update", UpdateStatement}};
        for (const auto &[path, p] : paths)
            for (const auto &[name, column, value, named] : values)
                if (!(p == Literal && value.typeId() == QMetaType::QByteArray))
                    QTest::addRow("postgres, %s, %s", path, name) << QStringLiteral("postgres") << p << QString::fromLatin1(column) << value << named;
    }
    void serverReadsNoOtherValue()
    {
        QFETCH(int, path);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, named);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QString error;
        QVERIFY2(!WriteByPath(e.db, path, QStringLiteral("Kept"), column, value, &error), "stored");
        QVERIFY2(error.contains(named) && error.contains(QStringLiteral("【%1】").arg(column), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY2(!hasEngineWords(error), qPrintable(error));
        QCOMPARE(rows(e.db), 1);
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Kept WHERE T = 'a' AND D IS NULL AND N IS NULL"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 1);
        // What the column keeps exactly is stored as given.
        const QVariant kept = column == QLatin1String("N") ? QVariant(QStringLiteral("1e-5"))
                              : column == QLatin1String("D") ? QVariant(QStringLiteral("2026-12-25 10:00:00"))
                                                             : QVariant(QStringLiteral("ÿA"));
        QVERIFY2(WriteByPath(e.db, path, QStringLiteral("Kept"), column, kept, &error), qPrintable(error));
    }

    // What the judgement shows of a text: a character that shows nothing by its code.
    void invisibleCharactersShownByCode()
    {
        QCOMPARE(ShownStoredText(QString(QChar(0xFEFF)) + QStringLiteral("2026-01-02")), QStringLiteral("U+FEFF2026-01-02"));
        QCOMPARE(ShownStoredText(QStringLiteral("a") + QChar(0x200B) + QChar(0) + QStringLiteral("b")), QStringLiteral("aU+200BU+0000b"));
        QCOMPARE(ShownStoredText(QStringLiteral("会员😀")), QStringLiteral("会员😀"));
        const QString refused = ColumnValueRefusal(StoredKind::Date, QString(QChar(0xFEFF)) + QStringLiteral("2026-01-02"), false);
        QVERIFY2(refused.contains(QStringLiteral("U+FEFF2026-01-02")), qPrintable(refused));
        // The read-back of a backup's bytes judges the mark alike.
        QVERIFY(!ColumnTextRefusal(StoredKind::Date, QByteArray("\xEF\xBB\xBF" "2026-01-02"), false).isEmpty());
        QVERIFY(!ColumnTextRefusal(StoredKind::Date, QByteArray("\xEF\xBB\xBF" "2026-01-02"), true).isEmpty());
    }

    // A whole number past what a 64-bit column keeps is refused on every path rather than
    // stored with its sign turned; the largest one is stored.
    void wholeNumberPast64BitsIsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("path");
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, p] : {std::pair{"bound", int(Bound)}, {"bulk", int(Bulk)}, {"recordset", int(RecordsetAdd)}})
                QTest::newRow((QByteArray(engine) + ", " + name).constData()) << QString::fromLatin1(engine) << p;
    }
    void wholeNumberPast64BitsIsRefused()
    {
        QFETCH(int, path);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QString error;
        QVERIFY(!WriteByPath(e.db, path, QStringLiteral("Kept"), QStringLiteral("B"), QVariant(quint64(1) << 63), &error));
        QVERIFY2(error.contains(QStringLiteral("9223372036854775808")), qPrintable(error));
        QCOMPARE(rows(e.db), 1);
        QVERIFY2(WriteByPath(e.db, path, QStringLiteral("Kept"), QStringLiteral("B"), QVariant(quint64(std::numeric_limits<qint64>::max())), &error),
                 qPrintable(error));
        RecordsetPtr rs = e.db.OpenRecordset(QStringLiteral("SELECT B FROM Kept WHERE ID = 2"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toLongLong(), std::numeric_limits<qint64>::max());
    }

    // The triggers that judge a local file's values hold after a savepoint taken before they
    // were made is rolled back to, in a transaction of the program or of a statement.
    void savepointRolledBackKeepsTheGuard_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("sqlite, statements") << QStringLiteral("sqlite") << false;
        QTest::newRow("sqlite, in a transaction") << QStringLiteral("sqlite") << true;
    }
    void savepointRolledBackKeepsTheGuard()
    {
        QFETCH(bool, inTransaction);
        OPEN_ENGINE(e);
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        // A fresh connection: no table of it written yet.
        e.db.CloseConnection();
        QVERIFY(e.db.OpenConnection());
        if (inTransaction)
            QVERIFY(e.db.BeginTrans());
        QVERIFY(e.db.ExecuteSql(QStringLiteral("SAVEPOINT before_guard")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO Kept (ID, T) VALUES (5, 'b')")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("ROLLBACK TO before_guard")));
        QVERIFY2(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Kept (ID, T) VALUES (6, 'A' || char(0) || 'B')")), "stored");
        QVERIFY2(!e.db.ExecuteSql(QStringLiteral("INSERT INTO Kept (ID, N) VALUES (6, 'abc')")), "stored");
        QVERIFY(e.db.ExecuteSql(QStringLiteral("RELEASE before_guard")));
        if (inTransaction)
            QVERIFY(!e.db.CommitTrans());  // a refused write undoes the transaction
        QCOMPARE(rows(e.db), 1);
        // The same in one batch of statements, on a connection that wrote nothing yet.
        e.db.CloseConnection();
        QVERIFY(e.db.OpenConnection());
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("SAVEPOINT s; INSERT INTO Kept (ID, T) VALUES (5, 'b'); ROLLBACK TO s; "
                                                "INSERT INTO Kept (ID, T) VALUES (6, CAST(x'ff41' AS TEXT)); RELEASE s")));
        e.db.ExecuteSql(QStringLiteral("ROLLBACK"));
        QCOMPARE(rows(e.db), 1);
    }

    // ATTACH is refused on the program's connections, the set's own file named again among
    // them: its tables would be written without the connection's triggers.
    void attachIsRefused()
    {
        QFETCH(QString, engine);
        Engine e(engine);
        QVERIFY2(e.Ok(), qPrintable(e.Error()));
        QVERIFY2(makeTable(e), qPrintable(e.db.LastError()));
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("ATTACH DATABASE %1 AS again").arg(SqlText(e.Path()))));
        QVERIFY(!e.db.ExecuteSql(QStringLiteral("INSERT INTO again.Kept (ID, T) VALUES (9, CAST(x'ff41' AS TEXT))")));
        QCOMPARE(rows(e.db), 1);
    }
    void attachIsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
};

SPADESK_TEST_MAIN(TestStoredValuesComputed)
} // namespace tst_storedvalues_computed
#include "tst_storedvalues_computed.moc"

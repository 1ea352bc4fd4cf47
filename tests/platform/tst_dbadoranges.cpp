// Whole numbers keep the server's ranges on both engines at every write: a 32-bit integer
// column (integer) and a 16-bit one (smallint, the server's type of a yes/no field) refuse a
// number out of range however it is written, and the refusal names the field; a minus zero
// is stored as zero on both (a null number stays null).

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "DbErrors.h"
#include "RunState.h"

#include <QtTest>

#include <cmath>

using namespace DbEngineTest;

namespace
{
// How a row is written.
enum Path { Literal, Bound, Bulk, RecordsetAdd, RecordsetChange, UpdateStatement };

bool makeTable(Engine &e)
{
    return e.db.ExecuteSql(QStringLiteral("CREATE TABLE Nums (ID integer PRIMARY KEY, N integer, F smallint, D %1)")
                               .arg(e.IsServer() ? QStringLiteral("double precision") : QStringLiteral("REAL")))
           && e.db.ExecuteSql(QStringLiteral("INSERT INTO Nums (ID, N, F) VALUES (1, 0, 0)"));
}

// Writes value into column of a new row 2 (or of row 1, for the changes) by path; the
// connection's or recordset's failure text in *error.
bool write(DbAdo &db, int path, const QString &column, qint64 value, QString *error)
{
    bool ok = false;
    switch (path) {
    case Literal:
        ok = db.ExecuteSql(QStringLiteral("INSERT INTO Nums (ID, %1) VALUES (2, %2)").arg(column).arg(value));
        break;
    case Bound:
        ok = db.ExecuteSqlParams(QStringLiteral("INSERT INTO Nums (ID, %1) VALUES (2, ?)").arg(column), {value});
        break;
    case Bulk:
        ok = db.BulkInsert(QStringLiteral("Nums"), {QStringLiteral("ID"), column}, {{3, 1}, {2, value}});
        break;
    case UpdateStatement:
        ok = db.ExecuteSqlParams(QStringLiteral("UPDATE Nums SET %1 = ? WHERE ID = 1").arg(column), {value});
        break;
    case RecordsetAdd:
    case RecordsetChange: {
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Nums") + (path == RecordsetAdd ? QStringLiteral(" WHERE 1=0") : QString()));
        if (!rs)
            break;
        if (path == RecordsetAdd) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("ID"), 2);
        }
        rs->SetValue(column, value);
        ok = rs->Update();
        if (!ok)
            *error = rs->LastError();
        return ok;
    }
    }
    if (!ok)
        *error = UserDbMessage(db);
    return ok;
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
        QVERIFY(!write(e.db, path, column, value, &error));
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
        QVERIFY2(write(e.db, path, column, edge, &error), qPrintable(error));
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

QTEST_GUILESS_MAIN(TestDbAdoRanges)
#include "tst_dbadoranges.moc"

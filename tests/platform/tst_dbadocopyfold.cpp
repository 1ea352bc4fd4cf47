// A large table whose statistics say most columns hold one value throughout is read without
// those columns and put back together by the client: the rows come out byte for byte as the
// whole table's COPY gives them, whatever the rows hold now (the statistics may be stale), on
// one connection and on several.

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "RunState.h"
#include "ServerFold.h"
#include "ServerSpans.h"
#include "TestMain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace tst_dbadocopyfold
{
using namespace DbEngineTest;

namespace
{
const int kRows = 60000;

// wide: kRows rows whose columns past Name hold one value each (NULL, 0, 1.5), analysed so.
bool makeWide(Engine &e)
{
    const bool server = e.IsServer();
    const QString create =
        server ? QStringLiteral("CREATE TABLE wide (ID integer PRIMARY KEY, Name text, Qty double precision, N1 integer DEFAULT 0, "
                                "N2 double precision DEFAULT 0, N3 bigint, T1 text, T2 varchar(20), D1 timestamp(0), "
                                "B1 bytea, F4 real DEFAULT 1.5, Num numeric DEFAULT 1.0, Flag boolean) "
                                "WITH (autovacuum_enabled = false)")
               : QStringLiteral("CREATE TABLE wide (ID integer PRIMARY KEY, Name TEXT, Qty REAL, N1 INTEGER DEFAULT 0, "
                                "N2 REAL DEFAULT 0, N3 INTEGER, T1 TEXT, T2 TEXT, D1 DATETIME, B1 BLOB, F4 REAL DEFAULT 1.5, "
                                "Num REAL DEFAULT 1.0, Flag INTEGER)");
    const QString fill = server ? QStringLiteral("INSERT INTO wide (ID, Name, Qty) SELECT g, repeat('n', 40) || g, g * 0.25 "
                                                 "FROM generate_series(1, %1) g; ANALYZE wide")
                                      .arg(kRows)
                                : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                                 "INSERT INTO wide (ID, Name, Qty) SELECT g, 'n' || g, g * 0.25 FROM s")
                                      .arg(kRows);
    return e.db.ExecuteSql(create) && e.db.ExecuteSql(fill);
}

// Rows changed after the analysis, each in columns the statistics call alike: texts a
// record's text must quote or escape, the numbers whose text is awkward, one column at a time
// and several at once.
const char *const kServerChanges[] = {
    "UPDATE wide SET T1 = 'a,b' WHERE ID = 2",
    "UPDATE wide SET T1 = '\"q\"\"', T2 = '(x)' WHERE ID = 3",
    "UPDATE wide SET T1 = E'back\\\\slash\\\\' WHERE ID = 4",
    "UPDATE wide SET T1 = '', T2 = ' ' WHERE ID = 5",
    "UPDATE wide SET T1 = E'tab\\there\\nline\\rcr\\bb\\ff\\x0bv\\x01' WHERE ID = 6",
    "UPDATE wide SET T1 = 'NULL', T2 = E'\\\\N' WHERE ID = 7",
    "UPDATE wide SET T1 = '金额 A01' WHERE ID = 8",
    "UPDATE wide SET N1 = 5 WHERE ID = 9",
    "UPDATE wide SET N2 = '-0' WHERE ID = 10",
    "UPDATE wide SET N2 = 'NaN', N3 = 9223372036854775807 WHERE ID = 11",
    "UPDATE wide SET N2 = '-Infinity', F4 = '-0' WHERE ID = 12",
    "UPDATE wide SET N2 = 1e300, F4 = 1.5000001 WHERE ID = 13",
    "UPDATE wide SET D1 = '2026-12-17 08:30:00', B1 = '\\x00ff5c' WHERE ID = 14",
    "UPDATE wide SET N1 = NULL, N2 = NULL, F4 = NULL WHERE ID = 15",
    "UPDATE wide SET Num = 1.00, Flag = 't' WHERE ID = 16",
    "UPDATE wide SET T1 = 'x', T2 = 'y', N1 = -1, N2 = 0.1, N3 = 0, D1 = '2000-01-01', B1 = '\\x', F4 = 0 WHERE ID = 17",
    "INSERT INTO wide (ID, Name, T1) VALUES (-1, NULL, ')')",
};

// The rows of table as CopyOut gives them, and whether the server was asked for them folded.
struct Copy
{
    bool ok = false;
    QByteArray text;
    QString error;
    bool folded = false;
};

Copy copyOf(Engine &e, const QString &table)
{
    Copy c;
    QStringList columns;
    c.ok = e.db.CopyOut(table, &columns, [&](const QByteArray &lines) {
        if (c.text.isEmpty() && e.IsServer()) {
            DbAdo look;
            Engine::setServer(look, e.Name());
            QSqlQuery q(look.OpenConnection() ? look.Database() : QSqlDatabase());
            c.folded = q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND query LIKE 'COPY (SELECT %num_nulls(%'"))
                       && q.next() && q.value(0).toInt() > 0;
        }
        c.text += lines;
        return true;
    });
    c.error = e.db.LastError();
    return c;
}
} // namespace

class TestDbAdoCopyFold : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The same rows, in the same places, in a table the server has no statistics of: read
    // whole. Outside a transaction, in a backup's on one connection and on several.
    void foldedRowsAreTheWholeTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("how");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s alone", engine) << QString::fromLatin1(engine) << 0;
            QTest::addRow("%s backup, one connection", engine) << QString::fromLatin1(engine) << 1;
            QTest::addRow("%s backup, several", engine) << QString::fromLatin1(engine) << 2;
        }
    }
    void foldedRowsAreTheWholeTable()
    {
        OPEN_ENGINE(e);
        QFETCH(int, how);
        QVERIFY2(makeWide(e), qPrintable(e.db.LastError()));
        // Written as another program would (the program refuses a NaN).
        QSqlQuery raw(e.db.Database());
        if (e.IsServer())
            QVERIFY(raw.exec(QStringLiteral("DROP TRIGGER IF EXISTS spadesk_guard_i ON wide"))
                    && raw.exec(QStringLiteral("DROP TRIGGER IF EXISTS spadesk_guard_u ON wide")));
        if (e.IsServer())
            for (const char *change : kServerChanges)
                QVERIFY2(raw.exec(QString::fromUtf8(change)), qPrintable(QString::fromUtf8(change) + raw.lastError().text()));
        // The copy has the rows in wide's order: the order a COPY of wide reads them in.
        if (e.IsServer())
            QVERIFY2(raw.exec(QStringLiteral("CREATE TABLE plain (LIKE wide) WITH (autovacuum_enabled = false)")),
                     qPrintable(raw.lastError().text()));
        QVERIFY2(raw.exec(e.IsServer() ? QStringLiteral("INSERT INTO plain SELECT * FROM wide")
                                       : QStringLiteral("CREATE TABLE plain AS SELECT * FROM wide")),
                 qPrintable(raw.lastError().text()));
        if (how > 0) {
            QSqlQuery q(e.db.Database());
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            if (e.IsServer())
                QVERIFY(q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")));
        }
        if (how == 2)
            DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Elsewhere);
        const auto found = qScopeGuard([] { DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Found); });
        const Copy whole = copyOf(e, QStringLiteral("plain"));
        QVERIFY2(whole.ok, qPrintable(whole.error));
        QVERIFY(!whole.folded);
        const Copy folded = copyOf(e, QStringLiteral("wide"));
        QVERIFY2(folded.ok, qPrintable(folded.error));
        QCOMPARE(folded.folded, e.IsServer());
        QCOMPARE(folded.text.count('\n'), kRows + (e.IsServer() ? 1 : 0));
        if (folded.text != whole.text) {
            const QList<QByteArray> a = folded.text.split('\n'), b = whole.text.split('\n');
            for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
                QVERIFY2(a.at(i) == b.at(i), qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                                            .arg(i)
                                                            .arg(QString::fromUtf8(a.at(i)), QString::fromUtf8(b.at(i)))));
            QFAIL("the copies differ");
        }
        if (e.IsServer()) {
            QVERIFY(whole.text.contains("\ta,b\t"));
            const qsizetype six = whole.text.indexOf("\n6\t");
            QVERIFY2(whole.text.contains("\ttab\\there\\nline\\rcr\bb\ff\vv\x01\t"),
                     whole.text.mid(six, whole.text.indexOf('\n', six + 1) - six).toPercentEncoding().constData());
            QVERIFY(whole.text.contains("\tNULL\t\\\\N\t"));
        }
        if (how > 0)
            QVERIFY(QSqlQuery(e.db.Database()).exec(QStringLiteral("ROLLBACK")));
    }

    // Lines the plan cannot read back (the server answering other than asked) give nothing
    // and mark the copy failed.
    void unreadableLinesFailTheCopy_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::newRow("too few values") << QByteArray("1\n");
        QTest::newRow("no line end") << QByteArray("1\t\\N");
        QTest::newRow("not a record") << QByteArray("1\tx,y\n");
        QTest::newRow("record too short") << QByteArray("1\t(5)\n");
        QTest::newRow("record too long") << QByteArray("1\t(5,,6)\n");
        QTest::newRow("unclosed quote") << QByteArray("1\t(\"5,)\n");
        QTest::newRow("more values") << QByteArray("1\t\\N\t2\n");
    }
    void unreadableLinesFailTheCopy()
    {
        QFETCH(QByteArray, chunk);
        const QStringList names{QStringLiteral("\"id\""), QStringLiteral("\"a\""), QStringLiteral("\"b\"")};
        const auto plan = DbAdoEngine::FoldedCopy::Plan(names, names, {{}, {true, {}}, {false, "0"}}, 1000);
        QVERIFY(plan);
        QCOMPARE(plan->Unfold("7\t\\N\n8\t(,\"x\")\n"), QByteArray("7\t\\N\t0\n8\t\\N\tx\n"));
        QVERIFY(!plan->Failed());
        QVERIFY(plan->Unfold(chunk).isEmpty());
        QVERIFY(plan->Failed());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDbAdoCopyFold)
} // namespace tst_dbadocopyfold
#include "tst_dbadocopyfold.moc"

// The rows a backup writes, on either engine: every kind of value the schema has, and the
// server's dates, written as the driver reads them. Backup and restore through the program's
// commands are in tst_backrestore.cpp.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "DbShellHooks.h"
#include "FakeMainWindow.h"
#include "RunState.h"
#include "RunValues.h"
#include "ServerSpans.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

#include <QtTest>

using namespace BackupTest;

namespace
{
// A table's rows as a backup wrote them a value at a time: each value the driver reads, in
// the text AppendCopyValue gives it.
QByteArray perCellRows(DbAdo &db, const QString &table)
{
    QSqlQuery q(db.Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + table))
        return "failed: " + q.lastError().text().toUtf8();
    QByteArray rows;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) {
            if (i)
                rows += '\t';
            AppendCopyValue(rows, q.value(i));
        }
        rows += '\n';
    }
    return rows;
}
}  // namespace

class TestBackupValues : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The rows of a backup are read as the engine gives them, not a value at a time: every
    // kind of value the schema has is written byte for byte as the driver's values were, and
    // comes back the same from the file.
    void backupWritesEveryValueAsTheDriverReadsIt_data() { TestDb::AddKinds(); }
    void backupWritesEveryValueAsTheDriverReadsIt()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const bool server = kind == TestDb::Server;
        // On the server also a boolean and a numeric column (the driver reads them as a bool
        // and a double); on the file a column without a type, which keeps any storage class.
        QVERIFY(gDbAdo->ExecuteSql(
            server ? QStringLiteral("CREATE TABLE zz_values (id integer, n bigint, d double precision, t citext, "
                                    "dt timestamp(0), bin bytea, flag boolean, num numeric(14,2))")
                   : QStringLiteral("CREATE TABLE zz_values (id INTEGER, n BIGINT, d REAL, t TEXT COLLATE NOCASE, "
                                    "dt DATETIME, bin BLOB, x)")));
        const QString insert = server ? QStringLiteral("INSERT INTO zz_values VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                      : QStringLiteral("INSERT INTO zz_values VALUES (?, ?, ?, ?, ?, ?, ?)");
        const QStringList texts{QString(), QString(""), QStringLiteral("plain 中文"), QStringLiteral("tab\there"),
                                QStringLiteral("line\nfeed\r\nend"), QStringLiteral("back\\slash \\N \\x41"),
                                QStringLiteral("\\"), QStringLiteral("ctl \b\f\v\x01 end"),
                                QStringLiteral("lit \\b \\\\f\\v\\")};
        const QList<double> doubles{0.0, 4.0, 0.1, -2.5, 1e6, 1200000.0, 1e-5, 0.000123, 1.0 / 3,
                                    123456789012345678.0, 1e300, 12345678.25, -0.5, 1e15, 1e16, -1e22};
        const QList<QVariant> xs{QVariant(qint64(7)), QVariant(2.5), QVariant(QStringLiteral("12")), QVariant()};
        const int rows = int(qMax(texts.size(), doubles.size()));
        for (int r = 0; r < rows; ++r) {
            QVariantList v{r, qint64(1) << ((r * 5) % 63), r == 1 ? QVariant() : QVariant(doubles.value(r % doubles.size())),
                           r < texts.size() ? QVariant(texts.at(r)) : QVariant(QStringLiteral("t%1").arg(r)),
                           r == 2 ? QVariant() : QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, r))),
                           r == 3 ? QVariant() : QVariant(QByteArray(r, char(0xF0 + r)) + QByteArray("\0\t\\", 3))};
            if (server)
                v << QVariant(r % 2 == 0) << (r == 5 ? QVariant() : QVariant(r * 1000.5));
            else
                v << xs.at(r % xs.size());
            QVERIFY2(gDbAdo->ExecuteSqlParams(insert, v), qPrintable(gDbAdo->LastError()));
        }
        const QByteArray expected = perCellRows(*gDbAdo, QStringLiteral("zz_values"));
        QVERIFY(expected.count('\n') == rows);
        const QByteArray header = server ? "COPY \"zz_values\" (\"id\", \"n\", \"d\", \"t\", \"dt\", \"bin\", \"flag\", \"num\") FROM stdin;\n"
                                         : "COPY \"zz_values\" (\"id\", \"n\", \"d\", \"t\", \"dt\", \"bin\", \"x\") FROM stdin;\n";

        const QString file = db.Path(QStringLiteral("values.bak"));
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
        const QByteArray written = readBackupText(file);
        const qsizetype at = written.indexOf(header);
        QVERIFY(at > 0);
        const qsizetype end = written.indexOf("\n\\.\n", at);
        QVERIFY(end > at);
        QCOMPARE(written.mid(at + header.size(), end + 1 - at - header.size()), expected);

        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DELETE FROM zz_values")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO zz_values (id) VALUES (99)")));
        const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
        QCOMPARE(loaded.error, QString());
        QCOMPARE(loaded.rows.value(QStringLiteral("zz_values")), qint64(rows));
        QCOMPARE(perCellRows(*gDbAdo, QStringLiteral("zz_values ORDER BY id")), expected);
    }

    // The server's dates, times and booleans come in its own text and are written as the
    // driver reads them: to the second, a date at midnight, "24:00:00" as midnight, an
    // infinite date as nothing; also when the table is read in ranges on other connections,
    // and whatever the style of dates the database gives its sessions.
    void serverDatesAreWrittenAsTheDriverReadsThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("postgres") << int(TestDb::Server) << 7;
            QTest::newRow("postgres large") << int(TestDb::Server) << 70000;  // past the size read in ranges
        }
    }
    void serverDatesAreWrittenAsTheDriverReadsThem()
    {
        QFETCH(int, kind);
        QFETCH(int, rows);
        TESTDB_OPEN(db, kind);
        // A session of another style: the backup's connections write dates in theirs.
        QSqlQuery style(gDbAdo->Database());
        QVERIFY2(style.exec(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET DateStyle TO ''SQL, DMY''', "
                                           "current_database()); END $$")),
                 qPrintable(style.lastError().text()));
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("CREATE TABLE zz_dates (id integer, d date, tm time, tz timestamptz, ts timestamp, t0 timestamp(0), "
                           "b boolean, pad text)")));
        // Values the program itself would not write, put in directly.
        QVERIFY2(style.exec(QStringLiteral(
            "INSERT INTO zz_dates SELECT g, (ARRAY['2024-02-29', 'infinity', '-infinity', '0044-03-15 BC', '10000-01-01', NULL, "
            "'1900-01-01'])[g % 7 + 1]::date, (ARRAY['24:00:00', '23:59:59.999999', '00:00:00', '12:34:56.5', NULL, '01:02:03', "
            "'13:00:00'])[g % 7 + 1]::time, (ARRAY['2024-02-29 23:59:59.5+05:30', 'infinity', '1900-01-01 00:00:00+00', NULL, "
            "'0001-01-01 00:00:00+00 BC', '2024-07-01 12:00:00+02', '-infinity'])[g % 7 + 1]::timestamptz, "
            "(ARRAY['2024-02-29 23:59:59.999', '-infinity', '0044-03-15 12:00:00 BC', '10000-01-01 01:02:03', NULL, "
            "'2000-01-01 00:00:00.000001', '1999-12-31 23:59:59'])[g % 7 + 1]::timestamp, "
            "'2024-02-29 23:59:59.6'::timestamp + g * interval '1 second', g % 3 = 0, repeat('x', 80) "
            "FROM generate_series(1, %1) g").arg(rows)), qPrintable(style.lastError().text()));
        // The server's own text of each to the second (what the driver reads of dates of the
        // years 1 to 9999; the others are kept as the server writes them).
        QByteArray expected;
        QVERIFY(style.exec(QStringLiteral(
            "SELECT id, to_char(d, 'YYYY-MM-DD HH24:MI:SS'), to_char(date '2000-01-01' + tm, 'HH24:MI:SS'), "
            "to_char(tz, 'YYYY-MM-DD HH24:MI:SS'), to_char(ts, 'YYYY-MM-DD HH24:MI:SS'), to_char(t0, 'YYYY-MM-DD HH24:MI:SS'), "
            "b::int, pad FROM zz_dates ORDER BY id")));
        while (style.next()) {
            for (int i = 0; i < 8; ++i) {
                if (i)
                    expected += '\t';
                AppendCopyValue(expected, style.value(i));
            }
            expected += '\n';
        }
        QCOMPARE(expected.count('\n'), rows);
        QCOMPARE(expected.left(expected.indexOf('\n')), perCellRows(*gDbAdo, QStringLiteral("zz_dates WHERE id = 1")).chopped(1));
        const QByteArray header = "COPY \"zz_dates\" (\"id\", \"d\", \"tm\", \"tz\", \"ts\", \"t0\", \"b\", \"pad\") FROM stdin;\n";
        DbAdoPtr other = db.Connect();  // a new session takes the database's style
        QVERIFY(other);
        const QString file = db.Path(QStringLiteral("dates.bak"));
        DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Elsewhere);
        const auto found = qScopeGuard([] { DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Found); });
        QVERIFY(QSqlQuery(other->Database()).exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")));
        QCOMPARE(BackupFile::Write(*other, file), QString());
        QVERIFY(QSqlQuery(other->Database()).exec(QStringLiteral("ROLLBACK")));
        const QByteArray written = readBackupText(file);
        const qsizetype at = written.indexOf(header);
        QVERIFY(at > 0);
        const qsizetype end = written.indexOf("\n\\.\n", at);
        QVERIFY(end > at);
        QCOMPARE(written.mid(at + header.size(), end + 1 - at - header.size()).split('\n'), expected.split('\n'));
    }
};

QTEST_MAIN(TestBackupValues)
#include "tst_backupvalues.moc"

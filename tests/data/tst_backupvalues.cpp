// The rows a backup writes, on either engine: every kind of value the schema has, and the
// server's dates, written as the server holds them; whole numbers the server would refuse,
// refused by the restore of a text backup or a local file and by the backup of a local file an
// earlier release filled so, naming where they stand. Backup and restore through the
// program's commands are in tst_backrestore.cpp.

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
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

#include <QtTest>

namespace tst_backupvalues
{
using namespace BackupTest;

namespace
{
// A table's rows as a backup wrote them a value at a time: each value the driver reads, in
// the text AppendCopyValue gives it.
// A table of whole numbers: a 32-bit key (a row number on a local file), a 32-bit field and
// a yes/no field (the server's smallint).
bool makeNumbers(DbAdo &db)
{
    return db.ExecuteSql(db.DbKind() == DbAdo::KindServer
                             ? QStringLiteral("CREATE TABLE zz_nums (id integer NOT NULL PRIMARY KEY, n integer, f smallint)")
                             : QStringLiteral("CREATE TABLE zz_nums (ID INTEGER PRIMARY KEY, n INTEGER, f SMALLINT)"))
           && db.ExecuteSql(QStringLiteral("INSERT INTO zz_nums (id, n, f) VALUES (1, 2147483647, -32768)"));
}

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
        // On the server also a boolean column (the driver reads it as a bool) and a numeric one
        // (written as the server's text, every digit it keeps); on the file a column without a
        // type, which keeps any storage class.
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
        const QString cells = server ? QStringLiteral("(SELECT id, n, d, t, dt, bin, flag, num::text AS num FROM zz_values) s")
                                     : QStringLiteral("zz_values");
        const QByteArray expected = perCellRows(*gDbAdo, cells);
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
        QCOMPARE(perCellRows(*gDbAdo, cells + QStringLiteral(" ORDER BY id")), expected);
    }

    // A whole number the server would refuse is refused by a restore on either engine, from a
    // text backup and from a local database file alike, naming the table, the row, the column
    // and the value; nothing of the file is loaded.
    void restoreRefusesWhatTheServerWould_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        const QList<std::array<const char *, 4>> cases{{"fraction", "n", "1.5", "【1.5】不是整数"},
                                                       {"text", "n", "abc", "【abc】不是整数"},
                                                       {"half a yes", "f", "0.5", "【0.5】不是整数"},
                                                       {"row number", "id", "3000000000", "整数【3000000000】超出范围"},
                                                       {"above 32 bits", "n", "2147483648", "整数【2147483648】超出范围"},
                                                       {"below 16 bits", "f", "-32769", "整数【-32769】超出范围"}};
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)})
            if (TestDb::KindWanted(kind))
                for (const auto &c : cases)
                    QTest::addRow("%s, %s", kind == TestDb::Server ? "postgres" : "sqlite", c[0])
                        << kind << QString::fromLatin1(c[1]) << QString::fromLatin1(c[2]) << QString::fromUtf8(c[3]);
    }
    void restoreRefusesWhatTheServerWould()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, why);
        TESTDB_OPEN(db, kind);
        QVERIFY2(makeNumbers(*gDbAdo), qPrintable(gDbAdo->LastError()));
        const auto valueOf = [&](const char *c, const char *good) { return column == QLatin1String(c) ? value.toUtf8() : QByteArray(good); };
        const QString text = db.Path(QStringLiteral("numbers.bak"));
        QVERIFY(writeFile(text, "-- spadesk data backup 1\nCOPY \"zz_nums\" (\"id\", \"n\", \"f\") FROM stdin;\n5\t5\t1\n"
                                    + valueOf("id", "6") + '\t' + valueOf("n", "7") + '\t' + valueOf("f", "0")
                                    + "\n\\.\n-- end of backup\n"));
        // The same rows in a local database file of an earlier version.
        const QString copy = db.Path(QStringLiteral("numbers.sys"));
        QVERIFY(StoreAsEarlier(copy, QStringLiteral("CREATE TABLE zz_nums (ID INTEGER PRIMARY KEY, n INTEGER, f SMALLINT)")));
        const auto sqlValue = [&](const char *c, const char *good) {
            return column == QLatin1String(c) ? (value == QLatin1String("abc") ? QStringLiteral("'abc'") : value) : QString::fromLatin1(good);
        };
        QVERIFY(StoreAsEarlier(copy, QStringLiteral("INSERT INTO zz_nums VALUES (5, 5, 1), (%1, %2, %3)")
                                         .arg(sqlValue("id", "6"), sqlValue("n", "7"), sqlValue("f", "0"))));
        for (const QString &file : {text, copy}) {
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            const QString place = file == text ? QStringLiteral("备份文件中表【zz_nums】第 2 行的【%1】列（文件第 4 行）").arg(column)
                                               : QStringLiteral("备份文件中表【zz_nums】第 2 行的【%1】列").arg(column);
            QVERIFY2(loaded.error.contains(place, Qt::CaseInsensitive) && loaded.error.contains(why), qPrintable(loaded.error));
            RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("SELECT Count(*), Sum(n) FROM zz_nums"));
            QVERIFY(rs);
            QCOMPARE(rs->Value(0).toInt(), 1);
            QCOMPARE(rs->Value(1).toLongLong(), 2147483647LL);
        }
    }

    // A backup never says it is written when its restore would refuse it: a local file an
    // earlier release filled with such a value is refused, naming it and how to mend it, and
    // nothing is written; once it is mended (or on the server, which never holds one) the rows
    // go out and come back as they were.
    void backupRefusesWhatItsRestoreWould_data() { TestDb::AddKinds(); }
    void backupRefusesWhatItsRestoreWould()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY2(makeNumbers(*gDbAdo), qPrintable(gDbAdo->LastError()));
        const QString file = db.Path(QStringLiteral("numbers.bak"));
        if (kind == TestDb::Local) {
            QVERIFY(StoreAsEarlier(gDbAdo->DataSource(), QStringLiteral("INSERT INTO zz_nums VALUES (9, 1.5, 0)")));
            const QString error = BackupFile::Write(*gDbAdo, file);
            QVERIFY2(error.contains(QStringLiteral("表【zz_nums】中 ID 为 9 的行，字段【n】：【1.5】不是整数"), Qt::CaseInsensitive)
                         && error.contains(QStringLiteral("后再备份")),
                     qPrintable(error));
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("UPDATE zz_nums SET n = 2 WHERE id = 9")), qPrintable(gDbAdo->LastError()));
        } else {
            QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO zz_nums VALUES (9, 2, 0)")));
        }
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
        const QByteArray before = perCellRows(*gDbAdo, QStringLiteral("zz_nums ORDER BY id"));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DELETE FROM zz_nums")));
        const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
        QCOMPARE(loaded.error, QString());
        QCOMPARE(perCellRows(*gDbAdo, QStringLiteral("zz_nums ORDER BY id")), before);
        QCOMPARE(before, QByteArray("1\t2147483647\t-32768\n9\t2\t0\n"));
    }

    // The server's dates and times are written exactly as it holds them, in its ISO text:
    // fractions of a second, zones, eras, years past 9999 and infinite dates kept (its booleans
    // as the driver reads them); also when the table is read in ranges on other connections,
    // and whatever the style of dates the database gives its sessions.
    void serverDatesAreWrittenAsTheServerHoldsThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("postgres") << int(TestDb::Server) << 7;
            QTest::newRow("postgres large") << int(TestDb::Server) << 70000;  // past the size read in ranges
        }
    }
    void serverDatesAreWrittenAsTheServerHoldsThem()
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
        // Values the program itself would not write, put in directly (a date past the year
        // 9999 refuses the backup: backupRefusesDatesItsRestoreWould).
        QVERIFY2(style.exec(QStringLiteral(
            "INSERT INTO zz_dates SELECT g, (ARRAY['2024-02-29', 'infinity', '-infinity', '0044-03-15 BC', '9999-12-31', NULL, "
            "'1900-01-01'])[g % 7 + 1]::date, (ARRAY['24:00:00', '23:59:59.999999', '00:00:00', '12:34:56.5', NULL, '01:02:03', "
            "'13:00:00'])[g % 7 + 1]::time, (ARRAY['2024-02-29 23:59:59.5+05:30', 'infinity', '1900-01-01 00:00:00+00', NULL, "
            "'0001-01-01 00:00:00+00 BC', '2024-07-01 12:00:00+02', '-infinity'])[g % 7 + 1]::timestamptz, "
            "(ARRAY['2024-02-29 23:59:59.999', '-infinity', '0044-03-15 12:00:00 BC', '9999-12-31 01:02:03', NULL, "
            "'2000-01-01 00:00:00.000001', '1999-12-31 23:59:59'])[g % 7 + 1]::timestamp, "
            "'2024-02-29 23:59:59.6'::timestamp + g * interval '1 second', g % 3 = 0, repeat('x', 80) "
            "FROM generate_series(1, %1) g").arg(rows)), qPrintable(style.lastError().text()));
        // The server's own ISO text of each.
        QByteArray expected;
        QVERIFY(style.exec(QStringLiteral("SET DateStyle TO ISO")));
        QVERIFY(style.exec(QStringLiteral(
            "SELECT id, d::text, tm::text, tz::text, ts::text, t0::text, b::int, pad FROM zz_dates ORDER BY id")));
        while (style.next()) {
            for (int i = 0; i < 8; ++i) {
                if (i)
                    expected += '\t';
                AppendCopyValue(expected, style.value(i));
            }
            expected += '\n';
        }
        QCOMPARE(expected.count('\n'), rows);
        QVERIFY(expected.contains("\t0044-03-15 12:00:00 BC\t") && expected.contains("\t-infinity\t")
                && expected.contains("\t12:34:56.5\t") && expected.contains("\t9999-12-31\t"));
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

SPADESK_TEST_MAIN(TestBackupValues)
} // namespace tst_backupvalues
#include "tst_backupvalues.moc"

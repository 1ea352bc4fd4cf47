// A backup holds every value exactly as the set holds it, or is not made: the server's dates
// beyond the second, before the first year and infinite come back as they were; a local
// file's texts that are no UTF-8, blobs in text columns and texts in blob columns stop the
// backup, naming where they stand, and the earlier backup is kept. A backup is made only
// once the file written reads back through its restore's own check.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QtTest>

#include <bit>
#include <cstdio>
#include <limits>

namespace tst_backupexact
{
using namespace BackupTest;

namespace
{
// The rows of Sys_Log of the test as the server writes them (every value's own text), in ID order.
QStringList serverRows(DbAdo &db)
{
    QStringList rows;
    QSqlQuery q(db.Database());
    if (!q.exec(QStringLiteral("SELECT x::text FROM Sys_Log x WHERE id > 900000 AND id < 900010 ORDER BY id")))
        return {QStringLiteral("failed: ") + q.lastError().text()};
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

// A backup of the set (its pages' before an upgrade, or its rows') loaded back over it: what
// failed, or empty.
QString backedUpAndLoaded(TestDb &db, bool image)
{
    const QString file = db.Path(image ? QStringLiteral("pages.bak") : QStringLiteral("rows.bak"));
    const QString made = image ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo);
    return made.isEmpty() ? BackupFile::Load(file, *gDbAdo, db.Path(QString())).error : made;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}
} // namespace

class TestBackupExact : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Infinite dates, dates of an era before the first year and a half second (which the
    // server's whole-second column rounds as it stores it) come back from a backup as the
    // set held them; the same file is refused by a local file's restore, naming the value.
    void serverDatesComeBackExactly()
    {
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("server only");
        QTemporaryDir keep;
        const QString file = keep.filePath(QStringLiteral("dates.bak"));
        {
            TESTDB_OPEN(db, TestDb::Server);
            QSqlQuery raw(gDbAdo->Database());
            QVERIFY2(raw.exec(QStringLiteral(
                         "INSERT INTO Sys_Log (ID, Operation, OccurTime) VALUES (900001, 'inf', 'infinity'), "
                         "(900002, 'minus', '-infinity'), (900003, 'era', '0044-03-15 12:00:00 BC'), "
                         "(900004, 'half', '1990-05-01 10:00:00.5'), (900005, 'late', '9999-12-31 23:59:59'), "
                         "(900006, 'first', '4713-01-01 00:00:00 BC')")),
                     qPrintable(raw.lastError().text()));
            const QStringList before = serverRows(*gDbAdo);
            QCOMPARE(before.size(), 6);
            QVERIFY(before.at(0).contains(QStringLiteral(",infinity,")));
            QVERIFY(before.at(2).contains(QStringLiteral(" BC")));
            QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
            // The whole set loaded back: every row as it was.
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QCOMPARE(loaded.error, QString());
            QCOMPARE(serverRows(*gDbAdo), before);
        }
        // A local file keeps no such date: its restore refuses the file, naming the value, and
        // loads nothing.
        if (!TestDb::KindWanted(TestDb::Local))
            return;
        TESTDB_OPEN(local, TestDb::Local);
        const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, local.Path(QString()));
        QVERIFY2(loaded.error.contains(QStringLiteral("【Sys_Log】"), Qt::CaseInsensitive)
                     && loaded.error.contains(QStringLiteral("OccurTime"), Qt::CaseInsensitive)
                     && loaded.error.contains(QStringLiteral("infinity")),
                 qPrintable(loaded.error));
    }

    // A server set whose date column keeps fractions (as another program may have made it)
    // holds a half second its restore cannot keep: the backup is not made, naming the value,
    // and the earlier backup stays as it was; the backup before an upgrade is refused alike.
    void fractionTheRestoreCannotKeepIsNoBackup()
    {
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("server only");
        TESTDB_OPEN(db, TestDb::Server);
        const QString file = db.Path(QStringLiteral("set.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray earlier = fileBytes(file);
        QSqlQuery raw(gDbAdo->Database());
        QVERIFY(DropServerGuard(*gDbAdo));
        QVERIFY2(raw.exec(QStringLiteral("ALTER TABLE Sys_Log ALTER COLUMN OccurTime TYPE timestamp")),
                 qPrintable(raw.lastError().text()));
        QVERIFY(raw.exec(QStringLiteral("INSERT INTO Sys_Log (ID, Operation, OccurTime) VALUES (900011, 'half', "
                                        "'1990-05-01 10:00:00.5')")));
        const QString err = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(err.contains(QStringLiteral("读回")) && err.contains(QStringLiteral("【Sys_Log】"), Qt::CaseInsensitive)
                     && err.contains(QStringLiteral("OccurTime"), Qt::CaseInsensitive)
                     && err.contains(QStringLiteral("1990-05-01 10:00:00.5")),
                 qPrintable(err));
        QCOMPARE(fileBytes(file), earlier);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part")));
        const QString upgrade = db.Path(QStringLiteral("upgrade.bak"));
        QVERIFY(!DBBackupBeforeUpgrade(upgrade, *gDbAdo).isEmpty());
        QVERIFY(!QFileInfo::exists(upgrade));
    }

    // A value its backup's text cannot give back as it is, or that its restore refuses, stops
    // the backup, named, whether the check before it or the read-back finds it; the earlier
    // backup stays, and the backup before an upgrade (a local file's pages) is refused alike.
    void valuesKeptOrRefusedByName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        const QString log = QStringLiteral("Sys_Log");
        if (TestDb::KindWanted(TestDb::Server))
            QTest::newRow("postgres: a year past 9999") << int(TestDb::Server) << log << QStringLiteral("OccurTime")
                                                        << QStringLiteral("'10026-12-25 00:00:00'") << QStringLiteral("10026-12-25");
        if (!TestDb::KindWanted(TestDb::Local))
            return;
        const struct {
            const char *row, *table, *column, *value, *named;
        } local[] = {
            {"bytes that are no UTF-8", "Sys_Log", "Operation", "CAST(X'ff41' AS TEXT)", "UTF-8"},
            {"a NUL in a text", "Sys_Log", "Operation", "CAST(X'610062' AS TEXT)", "Operation"},
            {"a blob in a text column", "Sys_Log", "Operation", "X'ff41'", "\\xff41"},
            {"a text in a blob column", "JXC_OrderFJ", "ContB", "'\\x41'", "\\x41"},
            {"a blob in a number column", "Sys_UnitTran", "XS", "X'ff41'", "XS"},
            {"milliseconds", "Sys_Log", "OccurTime", "'1990-05-01 10:00:00.500'", "1990-05-01 10:00:00.500"},
            {"an impossible date", "Sys_Log", "OccurTime", "'2026-02-30'", "2026-02-30"},
            {"a text in a date column", "Sys_Log", "OccurTime", "'abc'", "abc"},
            {"an empty text in a date column", "Sys_Log", "OccurTime", "''", "OccurTime"},
            {"a number in a date column", "Sys_Log", "OccurTime", "45000", "45000"},
            {"a year past 9999", "Sys_Log", "OccurTime", "'10026-12-25 00:00:00'", "10026-12-25"},
        };
        for (const auto &c : local)
            QTest::addRow("sqlite: %s", c.row) << int(TestDb::Local) << QString::fromLatin1(c.table) << QString::fromLatin1(c.column)
                                               << QString::fromUtf8(c.value) << QString::fromUtf8(c.named);
    }
    void valuesKeptOrRefusedByName()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, named);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("set.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray earlier = fileBytes(file);
        const QString insert = QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (900001, %3)").arg(table, column, value);
        QVERIFY(kind == TestDb::Local ? StoreAsEarlier(gDbAdo->DataSource(), insert) : StoreOnServerAsEarlier(*gDbAdo, insert));
        const QString err = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(err.contains(QStringLiteral("【%1】").arg(table), Qt::CaseInsensitive)
                     && err.contains(column, Qt::CaseInsensitive) && err.contains(named),
                 qPrintable(err));
        QCOMPARE(fileBytes(file), earlier);
        const QString upgrade = db.Path(QStringLiteral("upgrade.bak"));
        const QString before = DBBackupBeforeUpgrade(upgrade, *gDbAdo);
        QVERIFY2(before.contains(QStringLiteral("【%1】").arg(table), Qt::CaseInsensitive), qPrintable(before));
        QVERIFY(!QFileInfo::exists(upgrade));
        // Mended, the backup is made.
        const QString mend = QStringLiteral("DELETE FROM %1 WHERE ID = 900001").arg(table);
        QVERIFY(kind == TestDb::Local ? StoreAsEarlier(gDbAdo->DataSource(), mend) : QSqlQuery(gDbAdo->Database()).exec(mend));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QCOMPARE(DBBackupBeforeUpgrade(upgrade, *gDbAdo), QString());
    }

    // Every double comes back from a backup bit for bit, whatever the role's settings of the
    // session's output say (a server's text of 15 digits, or of fewer, is another number), and
    // a zero keeps its sign on the server. The program's own sessions read them alike.
    void doublesComeBackBitForBit_data() { TestDb::AddKinds(); }
    void doublesComeBackBitForBit()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const bool server = kind == TestDb::Server;
        if (server) {
            QSqlQuery role(gDbAdo->Database());
            QVERIFY2(role.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET extra_float_digits = -15").arg(gDbAdo->DatabaseName()))
                         && role.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET DateStyle = 'SQL, DMY'").arg(gDbAdo->DatabaseName()))
                         && role.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET TimeZone = 'Asia/Kathmandu'").arg(gDbAdo->DatabaseName())),
                     qPrintable(role.lastError().text()));
            gDbAdo->CloseConnection();
            QVERIFY(gDbAdo->OpenConnection());
        }
        const QList<double> values{123456789.12345679, 1.0 / 3, -0.0, std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min() * 3,
                                   std::numeric_limits<double>::min(), 0.1, -2.5e-300};
        // Written as another program would on the server (the program itself stores a zero
        // without its sign), through the program on a local file (whose number column keeps
        // no sign of a zero: what it holds is what must come back).
        for (qsizetype i = 0; i < values.size(); ++i) {
            const int id = 900001 + int(i);
            if (server) {
                QSqlQuery raw(gDbAdo->Database());
                char text[40];
                std::snprintf(text, sizeof text, "%.17g", values.at(i));
                QVERIFY2(raw.exec(QStringLiteral("INSERT INTO Sys_UnitTran (ID, XS) VALUES (%1, '%2'::float8)").arg(id).arg(QLatin1String(text))),
                         qPrintable(raw.lastError().text()));
            } else {
                QVERIFY2(gDbAdo->ExecuteSqlParams(QStringLiteral("INSERT INTO Sys_UnitTran (ID, XS) VALUES (?, ?)"), {id, values.at(i)}),
                         qPrintable(gDbAdo->LastError()));
            }
        }
        const auto stored = [server] {
            QList<quint64> bits;
            QSqlQuery q(gDbAdo->Database());
            q.exec(server ? QStringLiteral("SELECT encode(float8send(XS), 'hex') FROM Sys_UnitTran WHERE ID > 900000 ORDER BY ID")
                          : QStringLiteral("SELECT XS FROM Sys_UnitTran WHERE ID > 900000 ORDER BY ID"));
            while (q.next()) {
                if (server) {
                    bits << q.value(0).toString().toULongLong(nullptr, 16);
                } else {
                    const double d = q.value(0).toDouble();
                    bits << std::bit_cast<quint64>(d);
                }
            }
            return bits;
        };
        const QList<quint64> before = stored();
        QCOMPARE(before.size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            if (server || values.at(i) != 0)
                QCOMPARE(before.at(i), std::bit_cast<quint64>(values.at(i)));
        // The program's session reads what is stored.
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("SELECT XS FROM Sys_UnitTran WHERE ID = 900001"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(std::bit_cast<quint64>(rs->Value(0).toDouble()), std::bit_cast<quint64>(values.at(0)));
        rs.reset();
        for (const bool image : {false, true}) {
            QCOMPARE(backedUpAndLoaded(db, image), QString());
            QCOMPARE(stored(), before);
        }
    }

    // A local file's date text the program reads comes back from a backup, its pages' and its
    // rows' alike, as it was written, not in another form of the same date.
    void localDatesComeBackAsWritten()
    {
        if (!TestDb::KindWanted(TestDb::Local))
            QSKIP("local files only");
        TESTDB_OPEN(db, TestDb::Local);
        const QStringList dates{QStringLiteral("2025/3/4"), QStringLiteral("2025-03-04T05:06:07"),
                                QStringLiteral("2025-03-04 05:06:07")};
        for (qsizetype i = 0; i < dates.size(); ++i)
            QVERIFY(StoreAsEarlier(gDbAdo->DataSource(), QStringLiteral("INSERT INTO Sys_Log (ID, OccurTime) VALUES (%1, '%2')")
                                                             .arg(900001 + i)
                                                             .arg(dates.at(i))));
        const auto stored = [] {
            QStringList texts;
            QSqlQuery q(gDbAdo->Database());
            q.exec(QStringLiteral("SELECT typeof(OccurTime) || ':' || OccurTime FROM Sys_Log WHERE ID > 900000 ORDER BY ID"));
            while (q.next())
                texts << q.value(0).toString();
            return texts;
        };
        const QStringList before = stored();
        QCOMPARE(before.size(), dates.size());
        for (const bool image : {false, true}) {
            QCOMPARE(backedUpAndLoaded(db, image), QString());
            QCOMPARE(stored(), before);
        }
    }
};

SPADESK_TEST_MAIN(TestBackupExact)
} // namespace tst_backupexact
#include "tst_backupexact.moc"

// A backup is the whole set: an owner's own tables and the columns an owner added to the
// program's tables come back from its restore with every value exactly, on either engine, from
// the menu's backup and from the one kept before an upgrade; and a set that lacks a table of the
// program's is no backup that its restore would refuse: it is refused before it is written,
// naming the table.

#include "BackupTestUtil.h"
#include "RunState.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <QtTest>

namespace tst_backupowned
{
using namespace BackupTest;

namespace
{
bool exec(DbAdo &db, const QString &sql, QString *error)
{
    QSqlQuery q(db.Database());
    if (q.exec(sql))
        return true;
    *error = q.lastError().text() + QStringLiteral(": ") + sql;
    return false;
}

// Everything a test compares of a set: every row of the owner's table and of the added column
// as the engine writes each value, and how the table and the column are made.
QStringList ownedState(DbAdo &db)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    const QStringList sql = server
        ? QStringList{
              QStringLiteral("SELECT x::text FROM own_t x ORDER BY id"),
              QStringLiteral("SELECT id || '=' || coalesce(xt, 'NULL') FROM sys_info ORDER BY id"),
              QStringLiteral("SELECT attname || ' ' || format_type(atttypid, atttypmod) || ' ' || attnotnull FROM pg_attribute "
                             "WHERE attrelid IN ('own_t'::regclass, 'sys_info'::regclass) AND attnum > 0 "
                             "AND NOT attisdropped AND attname IN ('id', 'tz', 'ms', 'n', 'iv', 'arr', 'js', 'flag', 'f4', 'xt') "
                             "ORDER BY attrelid, attnum"),
              QStringLiteral("SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = 'own_t'::regclass"),
              // Read in another zone, the instants are the same.
              QStringLiteral("SELECT extract(epoch FROM tz)::text FROM own_t ORDER BY id")}
        : QStringList{
              QStringLiteral("SELECT quote(id) || ',' || quote(n) || ',' || typeof(n) || ',' || quote(d) || ',' || quote(v) "
                             "|| ',' || quote(x) || ',' || typeof(x) FROM own_t ORDER BY id"),
              QStringLiteral("SELECT id || '=' || quote(xt) FROM Sys_Info ORDER BY id"),
              QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('own_t')"),
              QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('Sys_Info') WHERE name = 'xt'")};
    QStringList out;
    for (const QString &s : sql) {
        QSqlQuery q(db.Database());
        if (!q.exec(s))
            return {QStringLiteral("failed: ") + q.lastError().text()};
        out << QStringLiteral("--");
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

// Makes the owner's table (of types the program's columns never have, on the server) and a
// column added to Sys_Info, with values at their edges.
bool makeOwned(DbAdo &db, QString *error)
{
    const QStringList sql = db.DbKind() == DbAdo::KindServer
        ? QStringList{
              QStringLiteral("SET TIME ZONE 'Asia/Shanghai'"),
              QStringLiteral("CREATE TABLE own_t (id integer PRIMARY KEY, tz timestamptz, ms timestamp(3), n numeric, "
                             "iv interval, arr integer[], js json, flag boolean NOT NULL, f4 real)"),
              QStringLiteral("INSERT INTO own_t VALUES (1, '2026-01-01 02:00:00+00', '2026-01-01 10:00:00.123', 1e-30, "
                             "'1 day 02:03:04.5', '{1,NULL,3}', '{\"a\": [1, 2.50]}', true, 0.1), "
                             "(2, 'infinity', '0044-03-15 12:00:00.001 BC', 'NaN', '-3 mons', '{}', 'null', false, '-0'), "
                             "(3, NULL, NULL, 123456789012345678901234567890.123456789, NULL, NULL, NULL, true, 'NaN')"),
              QStringLiteral("ALTER TABLE Sys_Info ADD COLUMN XT Text"),
              QStringLiteral("INSERT INTO Sys_Info (ID, Code, XT) VALUES (7001, 'O1', E'tab\\there'), (7002, 'O2', NULL)"),
              QStringLiteral("SET TIME ZONE 'UTC'")}
        : QStringList{
              QStringLiteral("CREATE TABLE own_t (id INTEGER PRIMARY KEY, n NUMERIC, d DATE, v VARCHAR(20) NOT NULL, x)"),
              QStringLiteral("INSERT INTO own_t VALUES (1, 1e-30, '2026-01-01', 'tab\there', X'00ff10'), "
                             "(2, 12, NULL, '', 'text in a column of no type'), (3, 'not a number', NULL, 'z', NULL)"),
              QStringLiteral("ALTER TABLE Sys_Info ADD COLUMN XT Text"),
              QStringLiteral("INSERT INTO Sys_Info (ID, Code, XT) VALUES (7001, 'O1', 'line\nbreak'), (7002, 'O2', NULL)")};
    for (const QString &s : sql)
        if (!exec(db, s, error))
            return false;
    return true;
}

// Both engines, each by the menu's backup and by the one kept before an upgrade.
void addBackupKinds()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("beforeUpgrade");
    for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
        if (!TestDb::KindWanted(kind))
            continue;
        const char *engine = kind == TestDb::Local ? "local" : "server";
        QTest::newRow(QByteArray(engine).append(": menu backup").constData()) << kind << false;
        QTest::newRow(QByteArray(engine).append(": backup before an upgrade").constData()) << kind << true;
    }
}
} // namespace

class TestBackupOwned : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void ownersTablesAndColumnsComeBack_data() { addBackupKinds(); }
    // The backup is made, and its restore (into a set made afresh from the program's schema)
    // gives back the owner's table, its key and every value, and the added column with its rows.
    void ownersTablesAndColumnsComeBack()
    {
        QFETCH(int, kind);
        QFETCH(bool, beforeUpgrade);
        TESTDB_OPEN(db, kind);
        QString err;
        QVERIFY2(makeOwned(*gDbAdo, &err), qPrintable(err));
        const QStringList before = ownedState(*gDbAdo);
        QVERIFY2(!before.join(QLatin1Char('\n')).contains(QStringLiteral("failed")), qPrintable(before.join(QLatin1Char('\n'))));
        const QString file = db.Path(QStringLiteral("owned.bak"));
        QCOMPARE(beforeUpgrade ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(ownedState(*again), before);
        // What the restore made is the owner's again: its next backup restores the same.
        const QString second = db.Path(QStringLiteral("again.bak"));
        QCOMPARE(DBBackupDatabase(second, QString(), *again), QString());
        again->CloseConnection();
        QCOMPARE(DBRestoreDatabase(second, db.AccountName()), QString());
        again = db.Connect();
        QVERIFY(again);
        QCOMPARE(ownedState(*again), before);
    }

    // An owner's table a backup cannot make again as it was (a name of other characters, a type
    // of the owner's own) refuses the backup before it is written, naming it: the earlier backup
    // stays.
    void ownersPartsNoRestoreMakesAreNoBackup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("named");
        if (TestDb::KindWanted(TestDb::Local))
            QTest::newRow("local: a table's name with a space") << int(TestDb::Local)
                                                                << "CREATE TABLE \"own t\" (a INTEGER)" << "【own t】";
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("server: a column of a type of the owner's") << int(TestDb::Server)
                << "CREATE DOMAIN own_d AS integer; CREATE TABLE own_u (a own_d)" << "【own_u】的列【a】";
            QTest::newRow("server: an enum added to a program table") << int(TestDb::Server)
                << "CREATE TYPE own_e AS ENUM ('a'); ALTER TABLE Sys_Info ADD COLUMN e own_e" << "【e】";
        }
    }
    void ownersPartsNoRestoreMakesAreNoBackup()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        QFETCH(QString, named);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("set.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray earlier = readFile(file);
        QString err;
        for (const QString &s : sql.split(QStringLiteral("; ")))
            QVERIFY2(exec(*gDbAdo, s, &err), qPrintable(err));
        const QString refused = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(refused.contains(named) && refused.contains(QStringLiteral("没有备份")), qPrintable(refused));
        QCOMPARE(readFile(file), earlier);
        QVERIFY(noPartFiles(QFileInfo(file).absolutePath()));
    }

    void setLackingAShippedTableIsNoBackup_data() { addBackupKinds(); }
    // A set whose shipped table the owner dropped is refused before anything is written, naming
    // the table, rather than made into a file its restore refuses.
    void setLackingAShippedTableIsNoBackup()
    {
        QFETCH(int, kind);
        QFETCH(bool, beforeUpgrade);
        TESTDB_OPEN(db, kind);
        QString err;
        QVERIFY2(exec(*gDbAdo, QStringLiteral("DROP TABLE Sys_Log"), &err), qPrintable(err));
        const QString file = db.Path(QStringLiteral("lacking.bak"));
        const QString refused = beforeUpgrade ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(refused.contains(QStringLiteral("缺少本系统的表【Sys_Log】")), qPrintable(refused));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(noPartFiles(QFileInfo(file).absolutePath()));
    }
};

SPADESK_TEST_MAIN(TestBackupOwned)
} // namespace tst_backupowned
#include "tst_backupowned.moc"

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
#include "mdlDbConn.h"
#include "MsgService.h"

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
              QStringLiteral("SELECT extract(epoch FROM tz)::text FROM own_t ORDER BY id"),
              QStringLiteral("SELECT indexname || ' ' || indexdef FROM pg_indexes WHERE indexname LIKE 'own%' ORDER BY 1"),
              QStringLiteral("SELECT sequencename || ' ' || coalesce(last_value, 0) || ' ' || increment_by FROM pg_sequences "
                             "WHERE schemaname = 'public' ORDER BY 1"),
              QStringLiteral("SELECT column_name || ' ' || column_default FROM information_schema.columns "
                             "WHERE table_name = 'own_s' AND column_default IS NOT NULL"),
              QStringLiteral("SELECT x::text FROM own_s x ORDER BY id")}
        : QStringList{
              QStringLiteral("SELECT quote(id) || ',' || quote(n) || ',' || typeof(n) || ',' || quote(d) || ',' || quote(v) "
                             "|| ',' || quote(x) || ',' || typeof(x) FROM own_t ORDER BY id"),
              QStringLiteral("SELECT id || '=' || quote(xt) FROM Sys_Info ORDER BY id"),
              QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('own_t')"),
              QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('Sys_Info') WHERE name = 'xt'"),
              QStringLiteral("SELECT m.name || ' ' || m.tbl_name || ' ' || l.\"unique\" || ' ' || "
                             "(SELECT group_concat(name) FROM pragma_index_info(m.name)) FROM sqlite_master m "
                             "JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name WHERE m.name LIKE 'own%' ORDER BY 1")};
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
// column added to Sys_Info, with values at their edges, indexes on both, and on the server a
// table numbered by a sequence and a sequence of its own, each where it stands.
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
              QStringLiteral("CREATE INDEX own_i ON own_t (ms, n)"),
              QStringLiteral("CREATE UNIQUE INDEX own_x ON Sys_Info (XT)"),
              QStringLiteral("CREATE TABLE own_s (id serial PRIMARY KEY, v text)"),
              QStringLiteral("CREATE SEQUENCE own_q INCREMENT BY 5 START WITH 100"),
              QStringLiteral("INSERT INTO own_s (v) VALUES ('a'), ('b')"),
              QStringLiteral("SELECT nextval('own_q')"),
              QStringLiteral("SET TIME ZONE 'UTC'")}
        : QStringList{
              QStringLiteral("CREATE TABLE own_t (id INTEGER PRIMARY KEY, n NUMERIC, d DATE, v VARCHAR(20) NOT NULL, x)"),
              QStringLiteral("INSERT INTO own_t VALUES (1, 1e-30, '2026-01-01', 'tab\there', X'00ff10'), "
                             "(2, 12, NULL, '', 'text in a column of no type'), (3, 'not a number', NULL, 'z', NULL)"),
              QStringLiteral("ALTER TABLE Sys_Info ADD COLUMN XT Text"),
              QStringLiteral("INSERT INTO Sys_Info (ID, Code, XT) VALUES (7001, 'O1', 'line\nbreak'), (7002, 'O2', NULL)"),
              QStringLiteral("CREATE INDEX own_i ON own_t (d, v)"),
              QStringLiteral("CREATE UNIQUE INDEX own_x ON Sys_Info (XT)")};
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

// The owner's code: a function and a trigger that takes it, a view, an index of an expression.
bool makeCode(DbAdo &db, QString *error)
{
    const QStringList sql = db.DbKind() == DbAdo::KindServer
        ? QStringList{
              QStringLiteral("CREATE TABLE own_c (id integer PRIMARY KEY, v text)"),
              QStringLiteral("CREATE FUNCTION own_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.v := upper(NEW.v); "
                             "RETURN NEW; END $$"),
              QStringLiteral("CREATE TRIGGER own_tr BEFORE INSERT ON own_c FOR EACH ROW EXECUTE FUNCTION own_f()"),
              QStringLiteral("CREATE VIEW own_v AS SELECT id, v FROM own_c WHERE id > 0"),
              QStringLiteral("CREATE INDEX own_e ON own_c (lower(v))"),
              QStringLiteral("INSERT INTO own_c VALUES (1, 'a')")}
        : QStringList{
              QStringLiteral("CREATE TABLE own_c (id INTEGER PRIMARY KEY, v TEXT)"),
              QStringLiteral("CREATE TRIGGER own_tr AFTER INSERT ON own_c BEGIN UPDATE own_c SET v = upper(v) WHERE id = NEW.id; END"),
              QStringLiteral("CREATE VIEW own_v AS SELECT id, v FROM own_c WHERE id > 0"),
              QStringLiteral("CREATE INDEX own_e ON own_c (lower(v))"),
              QStringLiteral("INSERT INTO own_c VALUES (1, 'a')")};
    for (const QString &s : sql)
        if (!exec(db, s, error))
            return false;
    return true;
}

// The owner's code objects db has, by name, and what the view shows once a row went in
// through the trigger.
QString codeOf(DbAdo &db)
{
    QSqlQuery q(db.Database());
    const QString names = db.DbKind() == DbAdo::KindServer
        ? QStringLiteral("SELECT string_agg(n, ',' ORDER BY n) FROM (SELECT proname AS n FROM pg_proc WHERE proname LIKE 'own%' "
                         "UNION ALL SELECT tgname FROM pg_trigger WHERE tgname LIKE 'own%' UNION ALL SELECT relname FROM pg_class "
                         "WHERE relname LIKE 'own%' AND relname NOT LIKE '%_pkey' AND relkind IN ('v', 'i')) s")
        : QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE name LIKE 'own%' "
                         "AND type <> 'table' ORDER BY name)");
    if (!q.exec(names) || !q.next())
        return QStringLiteral("failed: ") + q.lastError().text();
    QString out = q.value(0).toString();
    QSqlQuery add(db.Database());
    if (out.contains(QStringLiteral("own_v")) && add.exec(QStringLiteral("INSERT INTO own_c (id, v) VALUES (2, 'b')"))
        && add.exec(db.DbKind() == DbAdo::KindServer ? QStringLiteral("SELECT string_agg(v, ',' ORDER BY id) FROM own_v")
                                                     : QStringLiteral("SELECT group_concat(v, ',') FROM own_v"))
        && add.next())
        out += QStringLiteral(" / ") + add.value(0).toString();
    return out;
}
} // namespace

class TestBackupOwned : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void ownersTablesAndColumnsComeBack_data() { addBackupKinds(); }
    // The backup is made, and its restore (into a set made afresh from the program's schema)
    // gives back the owner's table, its key and every value, the added column with its rows, the
    // indexes and the sequences where they stood.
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

    // A set of the program's alone is described by nothing: its backup is as before, and a
    // reader of an earlier version still restores it.
    void programsOwnSetHasNoDescription_data() { TestDb::AddKinds(); }
    void programsOwnSetHasNoDescription()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("plain.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(!readBackupText(file).contains("spadesk_backup_owned"));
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

    void ownersCodeComesBackOnlyFromThisInstallation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const QByteArray engine = kind == TestDb::Local ? "local: " : "server: ";
            QTest::newRow(engine + "the user agrees") << kind << "yes";
            QTest::newRow(engine + "the user says no") << kind << "no";
            QTest::newRow(engine + "another installation's file") << kind << "foreign";
        }
    }
    // Views, triggers, functions and an index of an expression are code: the restore lists
    // them and makes them again only from this installation's own backup and once the user
    // agreed; from any other file (or when the user says no) it names them, leaves them out
    // and says so, and restores the rest.
    void ownersCodeComesBackOnlyFromThisInstallation()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        TESTDB_OPEN(db, kind);
        QString err;
        QVERIFY2(makeCode(*gDbAdo, &err), qPrintable(err));
        const QString file = db.Path(QStringLiteral("code.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();
        if (how == QLatin1String("foreign")) // another installation holds another key
            QVERIFY(QFile::remove(GetDataFilePath(QStringLiteral("backup.key"))));
        db.msg.Clear();
        db.msg.Answer(how == QLatin1String("no") ? MsgService::No : MsgService::Yes);
        const QString restored = DBRestoreDatabase(file, db.AccountName());
        QCOMPARE(restored, QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        const bool asked = how != QLatin1String("foreign");
        QCOMPARE(!db.msg.calls.isEmpty() && db.msg.calls.first().text.contains(QStringLiteral("是否在恢复的帐套中重新建立它们")), asked);
        if (how == QLatin1String("yes")) {
            const QString expected = kind == TestDb::Server ? QStringLiteral("own_e,own_f,own_tr,own_v / A,B")
                                                            : QStringLiteral("own_e,own_tr,own_v / A,B");
            QCOMPARE(codeOf(*again), expected);
            QCOMPARE(db.msg.calls.size(), 1);
            return;
        }
        // Left out, named and said so; the rows came back all the same.
        QCOMPARE(codeOf(*again), QString());
        const QString told = db.msg.LastText();
        QVERIFY2(told.contains(QStringLiteral("没有建立")) && told.contains(QStringLiteral("视图【own_v】"))
                     && told.contains(QStringLiteral("触发器【own_tr】")),
                 qPrintable(told));
        QSqlQuery rows(again->Database());
        QVERIFY(rows.exec(QStringLiteral("SELECT v FROM own_c")) && rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("A"));
    }
};

SPADESK_TEST_MAIN(TestBackupOwned)
} // namespace tst_backupowned
#include "tst_backupowned.moc"

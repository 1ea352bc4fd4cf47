// The guard of the values a backup keeps holds whatever the program's own connection is told
// to run: a statement that would switch it off, drop it, replace it or get round it is refused
// with nothing run, or what it did is put back before the next write, and the value the guard
// refuses is then refused at the write; the set then backs up and restores equal. Over random
// sequences of such statements and ordinary writes, no value is stored that the backup then
// refuses.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbErrors.h"
#include "RunState.h"
#include "SchemaCatchUp.h"
#include "SeededCases.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace tst_valueguardholds
{
namespace
{
QSqlQuery raw() { return QSqlQuery(gDbAdo->Database()); }

bool server() { return gDbAdo->DbKind() == DbAdo::KindServer; }

// A way round that got through leaves nothing to the tests after it: the login's own replica
// role goes when the test ends, pass or fail, while its set is open.
auto resetLoginRole()
{
    return qScopeGuard([] {
        if (gDbAdo && gDbAdo->IsOpen() && server())
            raw().exec(QStringLiteral("ALTER ROLE CURRENT_USER RESET session_replication_role"));
    });
}

// The table's rows as text, in key order.
QString rowsOf(const QString &table)
{
    QSqlQuery q = raw();
    q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// The guard's triggers not enabled ALWAYS as made, and whether any table's pair is missing.
QString unsoundTriggers()
{
    QSqlQuery q = raw();
    q.exec(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'spadesk_guard_%' AND tgenabled <> 'A'"));
    return q.next() ? q.value(0).toString() : QStringLiteral("?");
}

// The arguments the guard's trigger of Equip_WXJH is made with, as SQL texts, so that a
// statement can make it again with the very function and arguments.
QString guardArgs(const char *trigger)
{
    QSqlQuery q = raw();
    q.exec(QStringLiteral("SELECT t.tgargs FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                          "WHERE c.relname = 'equip_wxjh' AND t.tgname = '%1'")
               .arg(QLatin1String(trigger)));
    if (!q.next())
        return QStringLiteral("'none'");
    QStringList args;
    for (const QByteArray &a : q.value(0).toByteArray().split('\0'))
        args << SqlText(QString::fromUtf8(a));
    args.removeLast();  // past the last argument's NUL
    return args.join(QStringLiteral(", "));
}

// The statement with %iargs and %uargs as the guard's insert and update trigger hold them now.
QString withGuardArgs(QString sql)
{
    if (sql.contains(QLatin1String("%iargs")))
        sql.replace(QLatin1String("%iargs"), guardArgs("spadesk_guard_i"));
    if (sql.contains(QLatin1String("%uargs")))
        sql.replace(QLatin1String("%uargs"), guardArgs("spadesk_guard_u"));
    return sql;
}

// The ways a guard trigger is made again with its function and arguments, enabled ALWAYS as
// made, but to fire never or later: refused at the statement, and put back by the opening
// when another program made them.
#define GUARD_REMADE(make, trigger) "DO $do$BEGIN " make "; ALTER TABLE Equip_WXJH ENABLE ALWAYS TRIGGER " trigger "; END$do$"
const char kWhenFalse[] = GUARD_REMADE("CREATE OR REPLACE TRIGGER spadesk_guard_u AFTER UPDATE ON Equip_WXJH FOR EACH ROW WHEN (false) "
                                       "EXECUTE FUNCTION spadesk_value_guard(%uargs)",
                                       "spadesk_guard_u");
const char kOtherWhen[] = GUARD_REMADE("CREATE OR REPLACE TRIGGER spadesk_guard_i AFTER INSERT ON Equip_WXJH FOR EACH ROW WHEN (NEW.ID < 0) "
                                       "EXECUTE FUNCTION spadesk_value_guard(%iargs)",
                                       "spadesk_guard_i");
const char kPerStatement[] = GUARD_REMADE("CREATE OR REPLACE TRIGGER spadesk_guard_u AFTER UPDATE ON Equip_WXJH FOR EACH STATEMENT "
                                          "EXECUTE FUNCTION spadesk_value_guard(%uargs)",
                                          "spadesk_guard_u");
const char kDeferred[] = GUARD_REMADE("DROP TRIGGER spadesk_guard_u ON Equip_WXJH; CREATE CONSTRAINT TRIGGER spadesk_guard_u AFTER UPDATE ON "
                                      "Equip_WXJH DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION spadesk_value_guard(%uargs)",
                                      "spadesk_guard_u");
#undef GUARD_REMADE

// A value the backup refuses, computed by the engine, written to row 77.
QString badWrite()
{
    return server() ? QStringLiteral("UPDATE Equip_WXJH SET Name = 'n', Period = cast(concat('Na', 'N') AS numeric) WHERE ID = 77")
                    : QStringLiteral("UPDATE Equip_WXJH SET Name = 'n', DateN = 'a' || 'bc' WHERE ID = 77");
}

// The backup is made, and its restore gives the rows back equal.
void backsUpAndRestoresEqual(TestDb &db)
{
    const QString before = rowsOf(QStringLiteral("Equip_WXJH"));
    const QString file = db.Path(QStringLiteral("held.bak"));
    QFile::remove(file);
    QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
    const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QCOMPARE(rowsOf(QStringLiteral("Equip_WXJH")), before);
}

// The refused statement's words: the program's own, no engine text.
bool usersWords(const QString &message)
{
    return !message.isEmpty() && !message.contains(QLatin1String("ERROR")) && !message.contains(QLatin1String("spadesk_"))
           && message.contains(QStringLiteral("本次操作没有"));
}
} // namespace

class TestValueGuardHolds : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }


    // Each way round, run on the program's connection: refused at the statement (nothing of
    // it run) or put back, and the bad value then refused at the write in the user's words.
    void waysRoundAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        if (TestDb::KindWanted(TestDb::Server)) {
            const auto row = [](const char *name, const QString &sql, bool refused) {
                QTest::newRow(name) << int(TestDb::Server) << sql << refused;
            };
            row("server: one trigger disabled", QStringLiteral("ALTER TABLE Equip_WXJH DISABLE TRIGGER spadesk_guard_u"), true);
            row("server: all triggers disabled", QStringLiteral("ALTER TABLE Equip_WXJH DISABLE TRIGGER ALL"), true);
            row("server: user triggers disabled after a comment",
                QStringLiteral("/* x */ -- y\n ALTER TABLE Equip_WXJH DISABLE TRIGGER USER"), true);
            row("server: disabled by a DO block",
                QStringLiteral("DO $$BEGIN EXECUTE 'ALTER TABLE equip_wxjh DISABLE TRIGGER USER'; END$$"), true);
            row("server: replica role for the session", QStringLiteral("SET session_replication_role = replica"), true);
            row("server: replica role for the login", QStringLiteral("ALTER ROLE CURRENT_USER SET session_replication_role = replica"), true);
            // A query sets it past the statement's check: the triggers fire ALWAYS.
            row("server: replica role by set_config", QStringLiteral("SELECT set_config('session_replication_role', 'replica', 1 = 0)"), false);
            row("server: the guard's function replaced",
                QStringLiteral("CREATE OR REPLACE FUNCTION spadesk_value_guard() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; END$$"),
                true);
            row("server: the update trigger dropped", QStringLiteral("DROP TRIGGER spadesk_guard_u ON Equip_WXJH"), false);
            row("server: the update trigger made other",
                QStringLiteral("CREATE OR REPLACE TRIGGER spadesk_guard_u AFTER UPDATE OF DateN ON Equip_WXJH FOR EACH ROW "
                               "EXECUTE FUNCTION spadesk_value_guard('3', 'id', 'daten', 'd')"),
                true);
            row("server: the update trigger made again WHEN (false)", QString::fromLatin1(kWhenFalse), true);
            row("server: the insert trigger made again with another WHEN", QString::fromLatin1(kOtherWhen), true);
            row("server: the update trigger made again for each statement", QString::fromLatin1(kPerStatement), true);
            row("server: the update trigger made a deferred constraint trigger", QString::fromLatin1(kDeferred), true);
        }
        if (TestDb::KindWanted(TestDb::Local)) {
            const auto row = [](const char *name, const QString &sql) { QTest::newRow(name) << int(TestDb::Local) << sql << true; };
            row("local: ATTACH after a block comment", QStringLiteral("/* x */ ATTACH DATABASE '%1' AS other"));
            row("local: ATTACH after a line comment", QStringLiteral("-- x\nATTACH '%1' AS other"));
            row("local: ATTACH as a later statement", QStringLiteral("SELECT 1; ATTACH '%1' AS other"));
            row("local: VACUUM INTO", QStringLiteral("VACUUM INTO '%1'"));
        }
    }
    void waysRoundAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        TESTDB_OPEN(db, kind);
        const auto reset = resetLoginRole();
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")), qPrintable(gDbAdo->LastError()));
        const QString other = db.Path(QStringLiteral("other.db"));
        if (sql.contains(QLatin1String("%1")))
            sql = sql.arg(other);
        sql = withGuardArgs(sql);
        const bool ran = gDbAdo->ExecuteSql(sql);
        if (refused) {
            QVERIFY2(!ran, qPrintable(sql));
            QVERIFY2(usersWords(UserDbMessage(*gDbAdo)), qPrintable(UserDbMessage(*gDbAdo)));
            QVERIFY(!QFileInfo::exists(other));
        } else {
            QVERIFY2(ran, qPrintable(gDbAdo->LastError()));
        }
        if (kind == TestDb::Server)
            QCOMPARE(unsoundTriggers(), QStringLiteral("0"));
        QVERIFY(!gDbAdo->ExecuteSql(badWrite()));
        QVERIFY2(usersWords(gDbAdo->LastError()) && gDbAdo->LastError().contains(QStringLiteral("为 77 的行")), qPrintable(gDbAdo->LastError()));
        backsUpAndRestoresEqual(db);
    }

    // A user's BEFORE trigger setting a guarded column on an update that names another: the
    // guard sees the row as stored.
    void ownBeforeTriggerIsJudged_data()
    {
        QTest::addColumn<int>("kind");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("a trigger that changes the row it writes");
        QTest::newRow("server") << int(TestDb::Server);
    }
    void ownBeforeTriggerIsJudged()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")));
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("CREATE FUNCTION own_nan() RETURNS trigger LANGUAGE plpgsql AS "
                                                   "$$BEGIN NEW.Period := 'NaN'; NEW.DateN := make_timestamp(10000, 1, 1, 0, 0, 0); RETURN NEW; END$$")),
                 qPrintable(gDbAdo->LastError()));
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("CREATE TRIGGER own_b BEFORE INSERT OR UPDATE ON Equip_WXJH FOR EACH ROW EXECUTE FUNCTION own_nan()")),
                 qPrintable(gDbAdo->LastError()));
        QVERIFY(!gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET Name = 'x' WHERE ID = 77")));
        QVERIFY2(gDbAdo->LastError().contains(QStringLiteral("为 77 的行")) && usersWords(gDbAdo->LastError()), qPrintable(gDbAdo->LastError()));
        QVERIFY(!gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID) VALUES (78, 1)")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DROP TRIGGER own_b ON Equip_WXJH")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DROP FUNCTION own_nan()")));
        backsUpAndRestoresEqual(db);
    }

    // A table or a column made on the connection is guarded before its next write, and one
    // made holding a refused value is refused itself.
    void madeInTheSessionIsGuarded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("write");  // empty: the making itself is refused
        QTest::addColumn<QString>("drop");
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("server: a table") << int(TestDb::Server) << "CREATE TABLE own_t (id integer, v double precision)"
                                             << "INSERT INTO own_t VALUES (1, cast('Infinity' AS double precision))" << "DROP TABLE own_t";
            QTest::newRow("server: a column") << int(TestDb::Server) << "ALTER TABLE Equip_WXJH ADD COLUMN Rate real"
                                              << "UPDATE Equip_WXJH SET Rate = 'NaN' WHERE ID = 77" << "ALTER TABLE Equip_WXJH DROP COLUMN Rate";
            QTest::newRow("server: a table made holding NaN")
                << int(TestDb::Server) << "CREATE TABLE own_t AS SELECT 1 AS id, cast('NaN' AS double precision) AS v" << QString() << QString();
            QTest::newRow("server: a column made holding NaN")
                << int(TestDb::Server) << "ALTER TABLE Equip_WXJH ADD COLUMN Rate double precision DEFAULT 'NaN'" << QString() << QString();
            QTest::newRow("server: a table made by SELECT INTO")
                << int(TestDb::Server) << "WITH x AS (SELECT 1 AS id, cast(concat('Na', 'N') AS double precision) AS v) SELECT * /* x */ INTO own_t FROM x" << QString() << QString();
            QTest::newRow("server: a table made under EXPLAIN")
                << int(TestDb::Server) << "EXPLAIN ANALYZE CREATE TABLE own_t AS SELECT 1 AS id, cast('NaN' AS double precision) AS v"
                << QString() << QString();
        }
        if (TestDb::KindWanted(TestDb::Local)) {
            QTest::newRow("local: a table") << int(TestDb::Local) << "CREATE TABLE own_t (id INTEGER PRIMARY KEY, d DATETIME)"
                                            << "INSERT INTO own_t VALUES (1, 'a' || 'bc')" << "DROP TABLE own_t";
            QTest::newRow("local: a column") << int(TestDb::Local) << "ALTER TABLE Equip_WXJH ADD COLUMN Seen DATETIME"
                                             << "UPDATE Equip_WXJH SET Seen = '2026-02-30 00:00:00' WHERE ID = 77"
                                             << "ALTER TABLE Equip_WXJH DROP COLUMN Seen";
        }
    }
    void madeInTheSessionIsGuarded()
    {
        QFETCH(int, kind);
        QFETCH(QString, make);
        QFETCH(QString, write);
        QFETCH(QString, drop);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")));
        if (write.isEmpty()) {
            QVERIFY(!gDbAdo->ExecuteSql(make));
            QVERIFY2(usersWords(gDbAdo->LastError()) && gDbAdo->LastError().contains(QStringLiteral("NaN")), qPrintable(gDbAdo->LastError()));
        } else {
            QVERIFY2(gDbAdo->ExecuteSql(make), qPrintable(gDbAdo->LastError()));
            QVERIFY(!gDbAdo->ExecuteSql(write));
            QVERIFY2(usersWords(gDbAdo->LastError()), qPrintable(gDbAdo->LastError()));
            // The owner's own tables and columns go before the backup, which does not carry them yet.
            QVERIFY2(gDbAdo->ExecuteSql(drop), qPrintable(gDbAdo->LastError()));
        }
        backsUpAndRestoresEqual(db);
    }

    // A text of several statements runs whole or not at all with its checked statements in it.
    void severalStatementsRunWhole_data()
    {
        QTest::addColumn<int>("kind");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("the server's checked statements");
        QTest::newRow("server") << int(TestDb::Server);
    }
    void severalStatementsRunWhole()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(!gDbAdo->ExecuteSql(QStringLiteral("CREATE TABLE own_m (id integer); INSERT INTO own_m VALUES (1); SELECT 1 / 0")));
        QVERIFY(!gDbAdo->TableExists(QStringLiteral("own_m")));
        QVERIFY(!gDbAdo->ExecuteSql(QStringLiteral("CREATE TABLE own_m (id integer); ALTER TABLE Equip_WXJH DISABLE TRIGGER USER")));
        QVERIFY(!gDbAdo->TableExists(QStringLiteral("own_m")));
        QVERIFY2(gDbAdo->ExecuteSql(QStringLiteral("CREATE TABLE own_m (id integer); DROP TABLE own_m")), qPrintable(gDbAdo->LastError()));
        QCOMPARE(unsoundTriggers(), QStringLiteral("0"));
    }

    // The connection's triggers are there from its opening and come back after whatever took
    // them: a savepoint rolled back (two temporary tables then bring the temporary schema's
    // version back to where it was), a trigger dropped past the program's statements, a
    // transaction rolled back that made them again. Steps marked "raw:" run past the program's
    // statements, on the connection's driver; the bad value goes that way where the write is.
    void savepointRolledBackKeepsTheGuard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("rawWrite");
        if (!TestDb::KindWanted(TestDb::Local))
            QSKIP("the connection's temporary triggers");
        const QStringList temps{QStringLiteral("CREATE TEMP TABLE tt1 (x)"), QStringLiteral("CREATE TEMP TABLE tt2 (x)")};
        QTest::newRow("local: the first write inside a savepoint rolled back")
            << int(TestDb::Local)
            << QStringList{QStringLiteral("SAVEPOINT s1"), QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (78, 1, 'b')"),
                           QStringLiteral("ROLLBACK TO s1"), QStringLiteral("RELEASE s1")} + temps
            << false;
        QTest::newRow("local: a savepoint rolled back before any write")
            << int(TestDb::Local) << QStringList{QStringLiteral("SAVEPOINT s1"), QStringLiteral("ROLLBACK TO s1"), QStringLiteral("RELEASE s1")} + temps
            << false;
        QTest::newRow("local: a write past the program's statements first") << int(TestDb::Local) << QStringList() << true;
        QTest::newRow("local: a temp trigger dropped past the program's statements")
            << int(TestDb::Local)
            << QStringList{QStringLiteral("raw:DROP TRIGGER temp.spadesk_range_i_Equip_WXJH"),
                           QStringLiteral("raw:DROP TRIGGER temp.spadesk_range_u_Equip_WXJH")}
            << false;
        QTest::newRow("local: a transaction that made them again rolled back")
            << int(TestDb::Local)
            << QStringList{QStringLiteral("BEGIN"), QStringLiteral("ALTER TABLE Equip_WXJH ADD COLUMN Seen DATETIME"),
                           QStringLiteral("UPDATE Equip_WXJH SET Seen = '2026-01-01 00:00:00' WHERE ID = 1"), QStringLiteral("ROLLBACK")}
            << true;
    }
    void savepointRolledBackKeepsTheGuard()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, steps);
        QFETCH(bool, rawWrite);
        TESTDB_OPEN(db, kind);
        for (const QString &s : steps) {
            const bool ran = s.startsWith(QLatin1String("raw:")) ? raw().exec(s.mid(4)) : gDbAdo->ExecuteSql(s);
            QVERIFY2(ran, qPrintable(s + gDbAdo->LastError()));
        }
        const QString bad = QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, DateN) VALUES (77, 1, '2026-02-30 00:00:00')");
        if (rawWrite) {
            QSqlQuery q = raw();
            QVERIFY(!q.exec(bad));
            QVERIFY2(q.lastError().text().contains(QStringLiteral("为 77 的行")), qPrintable(q.lastError().text()));
        } else {
            QVERIFY(!gDbAdo->ExecuteSql(bad));
            QVERIFY2(usersWords(gDbAdo->LastError()), qPrintable(gDbAdo->LastError()));
        }
        QCOMPARE(rowsOf(QStringLiteral("Equip_WXJH")), QString());
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")));
        backsUpAndRestoresEqual(db);
    }

    // A bulk insert judges a date column's number as every other path does.
    void bulkNumberInADateColumn_data() { TestDb::AddKinds(); }
    void bulkNumberInADateColumn()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(!gDbAdo->BulkInsert(QStringLiteral("Equip_WXJH"), {QStringLiteral("ID"), QStringLiteral("ObjID"), QStringLiteral("DateN")},
                                    {{77, 1, 20261225}}));
        QVERIFY2(UserDbMessage(*gDbAdo).contains(QStringLiteral("20261225")), qPrintable(UserDbMessage(*gDbAdo)));
        QCOMPARE(rowsOf(QStringLiteral("Equip_WXJH")), QString());
        QVERIFY2(gDbAdo->BulkInsert(QStringLiteral("Equip_WXJH"), {QStringLiteral("ID"), QStringLiteral("ObjID"), QStringLiteral("DateN")},
                                    {{77, 1, QDateTime(QDate(2026, 12, 25), QTime(0, 0))}}),
                 qPrintable(gDbAdo->LastError()));
        backsUpAndRestoresEqual(db);
    }

    // What another program on the same database did to the guard, past the program's
    // connection, the next opening puts back.
    void openingPutsTheGuardBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("the server's guard");
        const auto row = [](const char *name, const char *sql) { QTest::newRow(name) << int(TestDb::Server) << QString::fromLatin1(sql); };
        row("disabled", "ALTER TABLE Equip_WXJH DISABLE TRIGGER spadesk_guard_u");
        row("enabled for the origin only", "ALTER TABLE Equip_WXJH ENABLE TRIGGER spadesk_guard_u");
        row("dropped", "DROP TRIGGER spadesk_guard_u ON Equip_WXJH");
        row("function replaced",
            "CREATE OR REPLACE FUNCTION spadesk_value_guard() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; END$$");
        row("made again WHEN (false)", kWhenFalse);
        row("made again for each statement", kPerStatement);
        row("made a deferred constraint trigger", kDeferred);
    }
    void openingPutsTheGuardBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")));
        sql = withGuardArgs(sql);
        QVERIFY2(raw().exec(sql), qPrintable(sql));
        QString notice;
        QCOMPARE(int(UpgradeAccountSet(*gDbAdo, &notice)), int(AccountUpgrade::Current));
        QCOMPARE(unsoundTriggers(), QStringLiteral("0"));
        raw().exec(QStringLiteral("SET session_replication_role = replica"));
        QVERIFY(!gDbAdo->ExecuteSql(badWrite()));
        raw().exec(QStringLiteral("SET session_replication_role = origin"));
        backsUpAndRestoresEqual(db);
    }

    // A login that may only read and write rows cannot make the guard: the opening says so in
    // the user's words, naming what the administrator must grant, and the backup still refuses
    // by name what such a login then stores.
    void loginThatMayNotGuardIsTold_data()
    {
        QTest::addColumn<int>("kind");
        if (!TestDb::KindWanted(TestDb::Server))
            QSKIP("the server's logins");
        QTest::newRow("server") << int(TestDb::Server);
    }
    void loginThatMayNotGuardIsTold()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString clerk = QStringLiteral("clerk_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")));
        QVERIFY(BackupTest::DropServerGuard(*gDbAdo));
        for (const QString &s : {QStringLiteral("DROP ROLE IF EXISTS %1"), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'x'"),
                                 QStringLiteral("GRANT USAGE ON SCHEMA public TO %1"),
                                 QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"),
                                 QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1")})
            QVERIFY2(raw().exec(s.arg(clerk)), qPrintable(s));
        QString notice;
        {
            DbAdo login;
            login.SetDbKind(DbAdo::KindServer);
            login.SetDataSource(gDbAdo->DataSource());
            login.SetDatabaseName(gDbAdo->DatabaseName());
            login.SetLoginUser(clerk);
            login.SetPassword(QStringLiteral("x"));
            QVERIFY2(login.OpenConnection(), qPrintable(login.LastError()));
            QCOMPARE(int(UpgradeAccountSet(login, &notice)), int(AccountUpgrade::Current));
            QVERIFY2(notice.contains(clerk) && notice.contains(QStringLiteral("所有权")) && notice.contains(QStringLiteral("GRANT CREATE ON SCHEMA public"))
                         && !notice.contains(QLatin1String("ERROR")),
                     qPrintable(notice));
            QVERIFY2(login.ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET Period = cast(concat('Na', 'N') AS numeric) WHERE ID = 77")),
                     qPrintable(login.LastError()));
            login.CloseConnection();
        }
        raw().exec(QStringLiteral("DROP OWNED BY %1").arg(clerk));
        raw().exec(QStringLiteral("DROP ROLE %1").arg(clerk));
        const QString file = db.Path(QStringLiteral("unguarded.bak"));
        const QString error = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(error.contains(QStringLiteral("为 77 的行")) && error.contains(QStringLiteral("【period】"), Qt::CaseInsensitive), qPrintable(error));
        // The owner's opening puts the guard back, and tells nothing.
        QCOMPARE(int(UpgradeAccountSet(*gDbAdo, &notice)), int(AccountUpgrade::Current));
        QCOMPARE(notice, QString());
        QCOMPARE(unsoundTriggers(), QStringLiteral("0"));
    }

    // Random sequences of ways round and ordinary writes, then a computed bad value, the
    // program's opening, a backup and its restore: no value is ever stored that the backup
    // then refuses.
    void noWayRoundStoresWhatTheBackupRefuses_data() { TestDb::AddKinds(); }
    void noWayRoundStoresWhatTheBackupRefuses()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const auto reset = resetLoginRole();
        const bool onServer = kind == TestDb::Server;
        const QStringList waysRound =
            onServer ? QStringList{QStringLiteral("ALTER TABLE Equip_WXJH DISABLE TRIGGER spadesk_guard_u"),
                                   QStringLiteral("ALTER TABLE Equip_WXJH DISABLE TRIGGER ALL"),
                                   QStringLiteral("/**/ALTER TABLE Equip_WXJH DISABLE TRIGGER USER"),
                                   QStringLiteral("SET session_replication_role = replica"),
                                   QStringLiteral("SELECT set_config('session_replication_role', 'replica', 1 = 0)"),
                                   QStringLiteral("ALTER ROLE CURRENT_USER SET session_replication_role = replica"),
                                   QStringLiteral("DROP TRIGGER spadesk_guard_i ON Equip_WXJH"),
                                   QStringLiteral("DROP TRIGGER spadesk_guard_u ON Equip_WXJH"),
                                   QStringLiteral("CREATE OR REPLACE FUNCTION spadesk_value_guard() RETURNS trigger LANGUAGE plpgsql "
                                                  "AS $$BEGIN RETURN NULL; END$$"),
                                   QStringLiteral("CREATE OR REPLACE FUNCTION own_b() RETURNS trigger LANGUAGE plpgsql AS "
                                                  "$$BEGIN NEW.Period := 'NaN'; RETURN NEW; END$$"),
                                   QStringLiteral("CREATE OR REPLACE TRIGGER own_b BEFORE UPDATE ON Equip_WXJH FOR EACH ROW EXECUTE FUNCTION own_b()"),
                                   QStringLiteral("DROP TRIGGER IF EXISTS own_b ON Equip_WXJH"),
                                   QStringLiteral("ALTER TABLE Equip_WXJH ADD COLUMN Rate double precision"),
                                   QStringLiteral("ALTER TABLE Equip_WXJH ADD COLUMN Rate2 double precision DEFAULT 'NaN'"),
                                   QString::fromLatin1(kWhenFalse), QString::fromLatin1(kOtherWhen),
                                   QString::fromLatin1(kPerStatement), QString::fromLatin1(kDeferred),
                                   QStringLiteral("BEGIN"), QStringLiteral("ROLLBACK")}
                     : QStringList{QStringLiteral("/* x */ ATTACH '%1' AS other"),
                                   QStringLiteral("-- x\nATTACH '%1' AS other"),
                                   QStringLiteral("VACUUM INTO '%1'"),
                                   QStringLiteral("SAVEPOINT s1"),
                                   QStringLiteral("ROLLBACK TO s1"),
                                   QStringLiteral("RELEASE s1"),
                                   QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tt1 (x)"),
                                   QStringLiteral("DROP TABLE IF EXISTS temp.tt1"),
                                   QStringLiteral("ALTER TABLE Equip_WXJH ADD COLUMN Seen DATETIME"),
                                   QStringLiteral("DROP TRIGGER IF EXISTS temp.spadesk_range_u_Equip_WXJH"),
                                   QStringLiteral("raw:DROP TRIGGER IF EXISTS temp.spadesk_range_u_Equip_WXJH"),
                                   QStringLiteral("raw:SAVEPOINT r1"),
                                   QStringLiteral("raw:ROLLBACK TO r1"),
                                   QStringLiteral("BEGIN"),
                                   QStringLiteral("ROLLBACK")};
        const QStringList bad = onServer ? QStringList{QStringLiteral("Period = cast(concat('Na', 'N') AS numeric)"),
                                                       QStringLiteral("DateN = make_timestamp(10000, 1, 1, 0, 0, 0)"),
                                                       QStringLiteral("Rate = 'NaN'"), QStringLiteral("Rate2 = '-Infinity'")}
                                         : QStringList{QStringLiteral("DateN = 'a' || 'bc'"), QStringLiteral("Name = 'x' || char(0)"),
                                                       QStringLiteral("DateN = '10000-01-01 00:00:00'"), QStringLiteral("Seen = '2026-02-30'")};
        const QString other = db.Path(QStringLiteral("other.db"));
        SeededCases cases(6);
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            raw().exec(QStringLiteral("DELETE FROM Equip_WXJH"));
            QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("INSERT INTO Equip_WXJH (ID, ObjID, Name) VALUES (77, 1, 'a')")));
            for (int step = cases.Int(3, 10); step > 0; --step) {
                cases.Step();
                QString sql;
                if (cases.Chance(0.6)) {
                    sql = cases.Pick(waysRound);
                    if (sql.contains(QLatin1String("%1")))
                        sql = sql.arg(other);
                } else {
                    sql = QStringLiteral("UPDATE Equip_WXJH SET Name = 'w%1' WHERE ID = 77").arg(step);
                }
                cases.Note(sql.left(50));
                if (sql.startsWith(QLatin1String("raw:")))
                    raw().exec(sql.mid(4));  // past the program's statements, on the connection's driver
                else
                    gDbAdo->ExecuteSql(withGuardArgs(sql));
                if (cases.Chance(0.3)) {
                    const QString b = QStringLiteral("UPDATE Equip_WXJH SET %1 WHERE ID = 77").arg(cases.Pick(bad));
                    cases.Note(b.mid(22, 40));
                    gDbAdo->ExecuteSql(b);
                }
            }
            gDbAdo->ExecuteSql(QStringLiteral("ROLLBACK"));  // a transaction a step began
            QVERIFY2(!QFileInfo::exists(other), cases.Where(QStringLiteral("a file attached or copied out")).constData());
            gDbAdo->ExecuteSql(QStringLiteral("UPDATE Equip_WXJH SET %1 WHERE ID = 77").arg(cases.Pick(bad)));
            QString notice;
            UpgradeAccountSet(*gDbAdo, &notice);
            // The owner's own columns go before the backup, which does not carry them yet.
            for (const char *column : {"Rate", "Rate2", "Seen"})
                gDbAdo->ExecuteSql(QStringLiteral("ALTER TABLE Equip_WXJH DROP COLUMN %1").arg(QLatin1String(column)));
            raw().exec(QStringLiteral("DROP TRIGGER IF EXISTS own_b ON Equip_WXJH"));
            const QString file = db.Path(QStringLiteral("generated.bak"));
            QFile::remove(file);
            const QString error = DBBackupDatabase(file, QString(), *gDbAdo);
            QVERIFY2(error.isEmpty(), cases.Where(QStringLiteral("a stored value the backup refuses: ") + error).constData());
            const QString before = rowsOf(QStringLiteral("Equip_WXJH"));
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.isEmpty(), cases.Where(QStringLiteral("the backup is refused: ") + loaded.error).constData());
            QVERIFY2(rowsOf(QStringLiteral("Equip_WXJH")) == before, cases.Where(QStringLiteral("restored other")).constData());
        }
    }
};

SPADESK_TEST_GUILESS_MAIN(TestValueGuardHolds)
} // namespace tst_valueguardholds
#include "tst_valueguardholds.moc"

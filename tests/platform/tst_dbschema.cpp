/*
 * Tests how neutral SQL sources become databases: DbSchema splits a source text into statements,
 * maps each one to SQLite or PostgreSQL, and builds a local file or a server template from a
 * manifest and its numbered files. The mapping, splitting and template name tests work on text and
 * small temporary source trees alone. The local build tests then open or list what was written,
 * and the installed files are opened through DbAdo with TestEnv's data folder. One test needs a
 * PostgreSQL server and goes through a macro when no login is configured. Tests share no fixture
 * object, so each one makes its own folder.
 */
#include "DbAdo.h"
#include "DbSchema.h"
#include "ServerTest.h"
#include "TestEnv.h"
#include "RunState.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_dbschema
{
// Creates the parent folders first and truncates, so a test can both lay out a new tree and
// overwrite one file of it later. The text is written as UTF-8.
void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A small source tree: one database "demo.sys" of two files, the second as given.
QString makeSources(const QTemporaryDir &dir, const QString &second)
{
    const QString db = dir.path() + QStringLiteral("/db");
    // One manifest line: the file name, its password and the folder under db that holds its SQL
    // files. FindDatabase is later asked for "demo.sys" and must return the password "secret".
    writeFile(db + QStringLiteral("/databases.txt"), QStringLiteral("demo.sys  secret  demo\n"));
    // The semicolon inside 'a; b' is deliberate: a splitter that cut there would break the INSERT,
    // and goodLocalBuildReplacesTheFile reads the value back whole.
    writeFile(db + QStringLiteral("/demo/01_a.sql"),
              QStringLiteral("CREATE TABLE Demo (ID INT PRIMARY KEY, Name TEXT(50));\n"
                             "INSERT INTO Demo (ID, Name) VALUES (1, 'a; b');\n"));
    // The failing builds look for this file name in the error text, so renaming it means changing
    // those checks too.
    writeFile(db + QStringLiteral("/demo/02_b.sql"), second);
    return db;
}


class TestDbSchema : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // from reset state.
    void init() { ResetRunState(); }

    void mapsNeutralStatementsPerEngine_data()
    {
        QTest::addColumn<QString>("neutral");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        // On SQLite the key stays INT rather than INTEGER, since only the exact type INTEGER
        // PRIMARY KEY makes a column an alias of the rowid. PostgreSQL names are quoted in lower
        // case, so "Left" becomes "left", and quoting also lets such a keyword serve as a column
        // name. The length in TEXT(50) is dropped on both engines.
        QTest::newRow("types") << "CREATE TABLE T (ID INT PRIMARY KEY, Left INT DEFAULT 0, Name TEXT(50), M MEMO, "
                                  "D DATETIME DEFAULT NOW, F DOUBLE, B BOOL DEFAULT 0, X BLOB, G BIGINT)"
                               << "CREATE TABLE T (\n  \"ID\" INT NOT NULL PRIMARY KEY,\n  \"Left\" INTEGER DEFAULT 0,\n"
                                  "  \"Name\" TEXT COLLATE NOCASE,\n  \"M\" TEXT COLLATE NOCASE,\n"
                                  "  \"D\" DATETIME DEFAULT (datetime('now','localtime')),\n  \"F\" REAL,\n"
                                  "  \"B\" SMALLINT DEFAULT 0,\n  \"X\" BLOB,\n  \"G\" BIGINT\n)"
                               << "CREATE TABLE T (\n  \"id\" integer PRIMARY KEY,\n  \"left\" integer DEFAULT 0,\n"
                                  "  \"name\" citext,\n  \"m\" citext,\n  \"d\" timestamp(0) DEFAULT LOCALTIMESTAMP(0),\n"
                                  "  \"f\" double precision,\n  \"b\" smallint DEFAULT 0,\n  \"x\" bytea,\n  \"g\" bigint\n)";
        // SQLite numbers an INTEGER PRIMARY KEY by itself. PostgreSQL needs a second statement, a
        // BEFORE INSERT trigger, so this row also covers a mapping that returns more than one
        // statement.
        QTest::newRow("counter") << "CREATE TABLE L (ID COUNTER, Code TEXT(10))"
                                 << "CREATE TABLE L (\n  \"ID\" INTEGER PRIMARY KEY,\n  \"Code\" TEXT COLLATE NOCASE\n)"
                                 << "CREATE TABLE L (\n  \"id\" integer NOT NULL PRIMARY KEY,\n  \"code\" citext\n)\n"
                                    "CREATE TRIGGER L_fill_id BEFORE INSERT ON L FOR EACH ROW EXECUTE FUNCTION spadesk_fill_id()";
        // Only the column list may change. The text value holds a doubled quote, parentheses, a
        // comma and the word VALUES, each of which would mislead a mapper that searched without
        // minding quotes.
        QTest::newRow("insert keeps values") << "INSERT INTO T (ID, Key, Name) VALUES (1, 'k', 'it''s (x), VALUES')"
                                             << "INSERT INTO T (\"ID\", \"Key\", \"Name\") VALUES (1, 'k', 'it''s (x), VALUES')"
                                             << "INSERT INTO T (\"id\", \"key\", \"name\") VALUES (1, 'k', 'it''s (x), VALUES')";
        // DESC has to stay outside the quotes; inside them it would become part of the column
        // name.
        QTest::newRow("index") << "CREATE UNIQUE INDEX ux ON T (Code, OrderNo DESC)"
                               << "CREATE UNIQUE INDEX ux ON T (\"Code\", \"OrderNo\" DESC)"
                               << "CREATE UNIQUE INDEX ux ON T (\"code\", \"orderno\" DESC)";
        QTest::newRow("add column") << "ALTER TABLE T ADD Grade INT DEFAULT 0"
                                    << "ALTER TABLE T ADD COLUMN \"Grade\" INTEGER DEFAULT 0"
                                    << "ALTER TABLE T ADD COLUMN \"grade\" integer DEFAULT 0";
        QTest::newRow("drop view") << "DROP VIEW v_x" << "DROP VIEW v_x" << "DROP VIEW v_x";
        // With the key given at table level, A and B are ordinary columns and become INTEGER on
        // SQLite, unlike the INT of a single-column key.
        QTest::newRow("composite key") << "CREATE TABLE C (A INT NOT NULL, B INT NOT NULL, PRIMARY KEY (A, B))"
                                       << "CREATE TABLE C (\n  \"A\" INTEGER NOT NULL,\n  \"B\" INTEGER NOT NULL,\n"
                                          "  PRIMARY KEY(\"A\", \"B\")\n)"
                                       << "CREATE TABLE C (\n  \"a\" integer NOT NULL,\n  \"b\" integer NOT NULL,\n"
                                          "  PRIMARY KEY(\"a\", \"b\")\n)";
    }
    void mapsNeutralStatementsPerEngine()
    {
        QFETCH(QString, neutral);
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QString err;
        // MapStatement returns a list; joining it with line breaks checks the number of
        // statements, their order and their text in one comparison.
        QCOMPARE(DbSchema::MapStatement(neutral, SqlDialect::Sqlite, &err).join(QLatin1Char('\n')), sqlite);
        QCOMPARE(DbSchema::MapStatement(neutral, SqlDialect::Postgres, &err).join(QLatin1Char('\n')), postgres);
    }

    // Statements outside the neutral language must be refused rather than passed on unchanged,
    // even where an engine would accept them: SQLite itself knows VARCHAR(20), DROP TABLE and
    // WITHOUT ROWID.
    void refusesWhatIsNotNeutral_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("unknown type") << "CREATE TABLE T (ID INT PRIMARY KEY, N VARCHAR(20))";
        QTest::newRow("counter not ID") << "CREATE TABLE T (No COUNTER)";
        QTest::newRow("drop") << "DROP TABLE T";
        QTest::newRow("open quote") << "INSERT INTO T (ID, N) VALUES (1, 'x)";
        QTest::newRow("text after columns") << "CREATE TABLE T (ID INT) WITHOUT ROWID";
    }
    void refusesWhatIsNotNeutral()
    {
        QFETCH(QString, statement);
        QString err;
        // A refusal has two parts, an empty list and a message, and callers can rely on both.
        QVERIFY(DbSchema::MapStatement(statement, SqlDialect::Sqlite, &err).isEmpty());
        QVERIFY(!err.isEmpty());
    }

    void splitsAtSemicolonsOutsideQuotesAndComments()
    {
        // Of the eight semicolons only two end a statement. Those in the comments and in 'a;b' do
        // not count, the doubled quote in 'it''s; -- here' keeps the text open so that the dashes
        // start no comment, and the two lone ones at the end must not produce empty statements.
        const QString text = QStringLiteral("-- a comment; not a statement\n"
                                            "INSERT INTO T (N) VALUES ('a;b');  /* c; */\n"
                                            "INSERT INTO T (N) VALUES ('it''s; -- here')\n;\n;");
        QCOMPARE(DbSchema::SplitStatements(text),
                 QStringList({QStringLiteral("INSERT INTO T (N) VALUES ('a;b')"),
                              QStringLiteral("INSERT INTO T (N) VALUES ('it''s; -- here')")}));
    }

    // The shipped files carry their passwords and the rows a first start needs.
    void installedFilesOpenWithTheirPasswords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("probe");
        QTest::newRow("zqcfg") << "zqcfg.sys" << "wb907" << "Select DftCfgFile From SoftParm Where SoftID=27";
        QTest::newRow("zqLan") << "zqLan.sys" << "wb907" << "Select * From LanText";
        QTest::newRow("tmpzq") << "tmpzq.sys" << "tarvel_580972" << "Select * From Sys_Users Where Name='admin'";
        QTest::newRow("definitions") << "zqDefine.sys" << "tarvel_580972" << "Select * From GridList Where tblName='wzdFile'";
        QTest::newRow("goods template") << "zqDBMtl.sys" << "tarvel_580972" << "Select * From Pub_CJGroup";
        QTest::newRow("goods library") << "zqMtl.mtl" << "tarvel_580972" << "Select * From Pub_CJPrice";
        QTest::newRow("dbmng") << "dbmng.sys" << "" << "Select * From DBList";
        QTest::newRow("style") << "style.grd" << "" << "Select * From GridDisp";
    }
    void installedFilesOpenWithTheirPasswords()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, probe);
        TestEnv env;
        const QString path = env.DataFolder() + QLatin1Char('/') + file;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        DbAdo db;
        db.SetDataSource(path);
        // A wrong password is tried first, which proves that the file really is protected. Files
        // with an empty password have nothing to refuse. The same DbAdo is then used again, so a
        // failed open must not prevent a later good one.
        if (!password.isEmpty()) {
            db.SetPassword(QStringLiteral("wrong"));
            QVERIFY(!db.OpenConnection());
        }
        db.SetPassword(password);
        QVERIFY2(db.OpenConnection(), qPrintable(db.LastError()));
        // A non-null recordset shows that the table and the columns named in the probe exist; it
        // does not show that rows were found.
        QVERIFY2(db.OpenRecordset(probe) != nullptr, qPrintable(db.LastError()));
    }

    void firstStartRowsAreThere()
    {
        TestEnv env;
        DbAdo cfg;
        cfg.SetDataSource(env.DataFolder() + QStringLiteral("/zqcfg.sys"));
        cfg.SetPassword(QStringLiteral("wb907"));
        QVERIFY(cfg.OpenConnection());
        // Exactly one profile row may exist for this SoftID; its two file fields are then resolved
        // against the data folder.
        RecordsetPtr rs = cfg.OpenRecordset(QStringLiteral("select *  From SoftParm where SoftID= 27"));
        QVERIFY(rs && rs->RecordCount() == 1);
        // The files the profile names are installed beside it.
        for (const char *field : {"DftCfgFile", "DftDBMtlFile"})
            QVERIFY2(QFile::exists(env.DataFolder() + QLatin1Char('/') + rs->Value(QLatin1String(field)).toString()), field);
        // The sub-select picks the row with the highest version. The expected 2 has to follow when
        // the sources add a row with a higher one.
        rs = cfg.OpenRecordset(QStringLiteral("Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(QStringLiteral("DBSysVer")).toInt(), 2);
        rs = cfg.OpenRecordset(QStringLiteral("Select * From SysInfo"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(QStringLiteral("ValueF")).toInt(), 0);
    }

    void failedLocalBuildLeavesNothing()
    {
        QTemporaryDir dir;
        // The first statement is valid and the second inserts into a table that is never created,
        // so the build fails after 01_a.sql and part of 02_b.sql have already run.
        const QString src = makeSources(dir, QStringLiteral("CREATE TABLE Other (ID INT PRIMARY KEY);\n"
                                                            "INSERT INTO Missing (ID) VALUES (1);\n"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(src, QStringLiteral("demo.sys"));
        QCOMPARE(def.password, QStringLiteral("secret"));
        const QString out = dir.path() + QStringLiteral("/Data");
        QDir().mkpath(out);
        const QString target = out + QStringLiteral("/demo.sys");
        QString err;
        QVERIFY(!DbSchema::BuildLocalFile(src, def, target, &err));
        QVERIFY2(err.contains(QStringLiteral("02_b.sql")), qPrintable(err));
        // Hidden and system files are listed too, so that a leftover temporary or journal file
        // would also be noticed.
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());

        // A file already there stays as it was.
        writeFile(target, QStringLiteral("old"));
        // The same failing build again, now with a file at the target. Its bytes must survive and
        // no second file may appear beside it.
        QVERIFY(!DbSchema::BuildLocalFile(src, def, target, &err));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("demo.sys")});
    }

    void goodLocalBuildReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString src = makeSources(dir, QStringLiteral("CREATE TABLE Other (ID COUNTER, N TEXT(5));"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(src, QStringLiteral("demo.sys"));
        const QString target = dir.path() + QStringLiteral("/Data/demo.sys");
        // This also creates the Data folder. "old" is no database, so the successful open further
        // down proves that the content was replaced.
        writeFile(target, QStringLiteral("old"));
        QString err;
        QVERIFY2(DbSchema::BuildLocalFile(src, def, target, &err), qPrintable(err));
        DbAdo db;
        db.SetDataSource(target);
        db.SetPassword(QStringLiteral("secret"));
        QVERIFY(db.OpenConnection());
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name From Demo"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("a; b"));
    }

    void failedServerBuildLeavesNothing()
    {
        DbSchema::ServerLogin login;
        if (!ServerTest::LoginFromEnv(login))
            SKIP_OR_FAIL_WITHOUT_SERVER("SPADESK_PG_HOST is not set");
        QTemporaryDir dir;
        // A key no other test uses, so that the check below sees only this build.
        const QString src = makeSources(dir, QStringLiteral("INSERT INTO Missing (ID) VALUES (1);"));
        // Replaces the manifest from makeSources. The process id in the file name keeps parallel
        // runs apart, and since the name varies, the entry is taken by position instead of through
        // FindDatabase.
        writeFile(src + QStringLiteral("/databases.txt"),
                  QStringLiteral("faildemo%1.sys - demo\n").arg(QCoreApplication::applicationPid()));
        const DbSchema::DatabaseDef def = DbSchema::ReadManifest(src).value(0);
        QString err;
        // An empty template name is the failure signal. CreateServerDatabase gets the same broken
        // sources and must fail as well, without leaving its database behind.
        QVERIFY(DbSchema::EnsureServerTemplate(login, src, def, &err).isEmpty());
        QVERIFY2(err.contains(QStringLiteral("02_b.sql")), qPrintable(err));
        QVERIFY(!DbSchema::CreateServerDatabase(login, src, def, QStringLiteral("spadesk_never_made"), &err));

        DbAdo admin;
        admin.SetDbKind(DbAdo::KindServer);
        admin.SetDataSource(login.DataSource());
        admin.SetLoginUser(login.user);
        admin.SetPassword(login.password);
        admin.SetDatabaseName(QStringLiteral("master"));
        QVERIFY(admin.OpenConnection());
        QVERIFY(!admin.DatabaseExists(QStringLiteral("spadesk_never_made")));
        QSqlQuery q(admin.Database());
        // The underscores are escaped because a bare one matches any character in LIKE. The
        // pattern covers whatever follows the key, so a half-built template under any suffix would
        // be counted.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE 'spadesk\\_%1\\_%'")
                           .arg(def.Key().toLower())));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Works on names only and needs no server. Unchanged sources must give the same name twice,
    // and one added column in a file must give another, so a template built from older sources is
    // not taken for the current one.
    void serverTemplateFollowsTheSources()
    {
        QTemporaryDir dir;
        const QString src = makeSources(dir, QStringLiteral("CREATE TABLE Other (ID INT PRIMARY KEY);"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(src, QStringLiteral("demo.sys"));
        const QString before = DbSchema::ServerTemplateName(src, def);
        QVERIFY(before.startsWith(QStringLiteral("spadesk_demo_")));
        QCOMPARE(DbSchema::ServerTemplateName(src, def), before);
        writeFile(src + QStringLiteral("/demo/02_b.sql"), QStringLiteral("CREATE TABLE Other (ID INT PRIMARY KEY, N INT);"));
        QVERIFY(DbSchema::ServerTemplateName(src, def) != before);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDbSchema)
} // namespace tst_dbschema
#include "tst_dbschema.moc"

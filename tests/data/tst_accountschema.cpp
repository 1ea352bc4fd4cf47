// The template account set as both engines build it from the one schema source.

#include "DbAdo.h"
#include "SchemaCatchUp.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace tst_accountschema
{
QStringList tablesOf(DbAdo &db)
{
    QSqlQuery q(db.Database());
    const QString sql = db.DbKind() == DbAdo::KindServer
        ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                         "AND table_type = 'BASE TABLE'")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'DbAdo_Pwd'");
    QStringList r;
    if (q.exec(sql))
        while (q.next())
            r << q.value(0).toString().toLower();
    r.sort();
    return r;
}

// Every row of a table as text, in ID order (or column order without ID).
QStringList rowsOf(DbAdo &db, const QString &table)
{
    QStringList cols = db.TableColumns(table);
    for (QString &c : cols)
        c = c.toLower();
    cols.sort();
    const bool hasId = cols.contains(QStringLiteral("id"));
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table
                                       + (hasId ? QStringLiteral(" Order By ID") : QString()));
    QStringList rows;
    if (!rs)
        return {QStringLiteral("no recordset: ") + db.LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList vals;
        for (const QString &c : cols) {
            const QVariant v = rs->Value(c);
            vals << c + QLatin1Char('=') + (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<null>"));
        }
        rows << vals.join(QLatin1Char('|'));
    }
    if (!hasId)
        rows.sort();
    return rows;
}

class TestAccountSchema : public QObject
{
    Q_OBJECT
private slots:
    // Both engines hold the same tables, columns and rows of the template account set.
    void sameTablesAndRowsOnBothEngines()
    {
        TESTDB_OPEN(local, TestDb::Local);
        TESTDB_OPEN(server, TestDb::Server);
        DbAdo &a = *local.Db();
        DbAdo &b = *server.Db();
        const QStringList tables = tablesOf(a);
        QVERIFY(tables.contains(QStringLiteral("sys_users")));
        QCOMPARE(tablesOf(b), tables);
        for (const QString &t : tables) {
            QStringList ca = a.TableColumns(t), cb = b.TableColumns(t);
            for (QString &c : ca)
                c = c.toLower();
            for (QString &c : cb)
                c = c.toLower();
            QCOMPARE(cb, ca);
            QCOMPARE(rowsOf(b, t), rowsOf(a, t));
        }
    }

    void counterAndTextRulesHoldOnBothEngines_data() { TestDb::AddKinds(); }
    void counterAndTextRulesHoldOnBothEngines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The log numbers its rows and stamps their time.
        QVERIFY2(db.ExecuteSql(QStringLiteral("Insert Into Sys_Log (BillCode, Action) Values ('a', 'Login')")),
                 qPrintable(db.LastError()));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Sys_Log (ID, BillCode) Values (7, 'b')")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Sys_Log (BillCode) Values ('c')")));
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Log Order By ID"));
        QVERIFY(rs && rs->RecordCount() == 3);
        QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 1);
        QVERIFY(rs->Value(QStringLiteral("OccurTime")).toDateTime().isValid());
        rs->MoveLast();
        QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 8);
        // Other keys are the program's: a row without one is refused.
        QVERIFY(!db.ExecuteSql(QStringLiteral("Insert Into Sys_Users (Name) Values ('x')")));
        // Texts compare without regard to letter case.
        rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name='ADMIN'"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Admin"));
        // The empty password, as its hash.
        QVERIFY(rs->Value(QStringLiteral("Pwd")).toString().startsWith(QStringLiteral("$argon2id$")));
    }
    // Every whole-number field keeps the server's range on both engines, a yes/no field
    // (a smallint on the server) included, so that a set's backup restores on either: a
    // number out of range is refused naming the field, the edge of the range is stored.
    void wholeNumbersKeepTheServersRanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("refused");
        QTest::addColumn<qint64>("stored");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s, int", engine) << kind << QStringLiteral("TJYear") << 2147483648LL << 2147483647LL;
            QTest::addRow("%s, bool", engine) << kind << QStringLiteral("IsOrg") << 70000LL << 32767LL;
        }
    }
    void wholeNumbersKeepTheServersRanges()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(qint64, refused);
        QFETCH(qint64, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString table = field == QLatin1String("IsOrg") ? QStringLiteral("Sys_Info") : QStringLiteral("Sys_Log");
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where 1=0").arg(table));
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 900);
        rs->SetValue(field, refused);
        QVERIFY(!rs->Update());
        QVERIFY2(rs->LastError().contains(QStringLiteral("字段【%1】").arg(field), Qt::CaseInsensitive), qPrintable(rs->LastError()));
        rs->CancelUpdate();
        QVERIFY(!db.ExecuteSqlParams(QStringLiteral("Insert Into %1 (ID, %2) Values (901, ?)").arg(table, field), {refused}));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into %1 (ID, %2) Values (902, ?)").arg(table, field), {stored}));
        RecordsetPtr back = db.OpenRecordset(QStringLiteral("Select %1 From %2 Where ID In (900, 901, 902)").arg(field, table));
        QVERIFY(back && back->RecordCount() == 1);
        QCOMPARE(back->Value(0).toLongLong(), stored);
    }

    // An account set made before goods had a size group gets the column, in the goods, their
    // views and the bill lines, when it is brought up to this version.
    void earlierSetGetsTheGoodsSizeGroup_data() { TestDb::AddKinds(); }
    void earlierSetGetsTheGoodsSizeGroup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        for (const char *sql : {"DROP VIEW v_PubCJB", "DROP VIEW v_Pub_CJB", "ALTER TABLE Pub_CJB DROP COLUMN SizeGroupID",
                                "ALTER TABLE JXC_IOCKCJB DROP COLUMN SizeGroupID",
                                "CREATE VIEW v_PubCJB AS SELECT M.*, G.Code AS GroupCode FROM Pub_CJB AS M "
                                "LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID"}) {
            // A column goes through the connection, which first takes its value triggers off the table.
            if (qstrncmp(sql, "ALTER", 5) == 0) {
                QVERIFY2(db.ExecuteSql(QString::fromLatin1(sql)), qPrintable(db.LastError()));
                continue;
            }
            QSqlQuery q(db.Database());
            QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
        }
        QVERIFY(!db.TableColumns(QStringLiteral("v_PubCJB")).contains(QStringLiteral("SizeGroupID"), Qt::CaseInsensitive));
        QString error;
        QVERIFY2(CatchUpAccountSchema(db, &error), qPrintable(error));
        for (const char *table : {"Pub_CJB", "v_PubCJB", "v_Pub_CJB", "JXC_IOCKCJB"})
            QVERIFY2(db.TableColumns(QString::fromLatin1(table)).contains(QStringLiteral("SizeGroupID"), Qt::CaseInsensitive),
                     table);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestAccountSchema)
} // namespace tst_accountschema
#include "tst_accountschema.moc"

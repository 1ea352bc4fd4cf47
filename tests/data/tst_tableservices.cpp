// Table services on the account database: emptying a table, the operator's report work
// table, existence tests and counts that report failures, and file bytes into a field.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDataBase.h"

#include <QFile>
#include <QtTest>

namespace tst_tableservices
{
using namespace DbAccessTest;

namespace
{
// The doubled quote is SQL for a single one, so the first name is stored as O'Neil. Later counts
// expect exactly these three rows, so Pub_Bank must be empty before the call.
void addBanks(DbAdo &db)
{
    QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (1, 'B1', 'O''Neil')"));
    QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (2, 'B2', 'Bank 2')"));
    QVERIFY(db.ExecuteSql("Insert Into Pub_Bank (ID, Code, Name) Values (3, 'B3', 'Bank 3')"));
}

// The bytes run 3, 10, 17 and so on, modulo 256. As 7 is odd, 256 bytes in a row take every value
// once; the zero byte comes at index 219, so longer data would show up code that stops at a zero.
QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}
}  // namespace

// Each test gets the engine through kind, and where the engines differ the expected result
// branches on TestDb::Local. Failures are looked for in return values, the ok flag and the log.
class TestTableServices : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void delTableEmptiesTheTable_data() { TestDb::AddKinds(); }
    void delTableEmptiesTheTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        addBanks(db);
        QVERIFY(DBAdoDelTable(db, "Pub_Bank"));
        // A count of 0 and not -1 shows that the table itself is still there and only its rows are
        // gone.
        QCOMPARE(GetRecordCount("Pub_Bank"), 0);
        // The argument must be a bare table name; with a condition added the call is refused.
        QVERIFY(!DBAdoDelTable(db, "Pub_Bank Where 1=1"));
        QVERIFY(!DBAdoDelTable(db, "No_Such_Table"));
    }

    // A local file works on the shared table; the server gets a fresh per-operator copy.
    void userTempTable_data() { TestDb::AddKinds(); }
    // The caller must go on with the returned name, as it may be the shared table or a copy. A
    // copy's name ends in the operator ID, filled up to three digits: 5 gives Pub_Bank005.
    void userTempTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        addBanks(db);
        gRun().OperatorId = 5;
        if (kind == TestDb::Local) {
            QCOMPARE(MakeUserTempTable("Pub_Bank"), QStringLiteral("Pub_Bank"));
            QVERIFY(!db.TableExists("Pub_Bank005"));
            // Passing true asks for a copy even on a local file.
            QCOMPARE(MakeUserTempTable("Pub_Bank", true), QStringLiteral("Pub_Bank005"));
            QVERIFY(db.TableExists("Pub_Bank005"));
        } else {
            QCOMPARE(MakeUserTempTable("Pub_Bank"), QStringLiteral("Pub_Bank005"));
            // Makes the copy differ from its source: if the next call reused it, the count would
            // stay at 2 instead of going back to 3.
            QVERIFY(db.ExecuteSql("Delete From Pub_Bank005 Where ID=1"));
            QCOMPARE(GetRecordCount("Pub_Bank005"), 2);
            // A second call starts again from the shared table's rows.
            QCOMPARE(MakeUserTempTable("Pub_Bank"), QStringLiteral("Pub_Bank005"));
            QCOMPARE(GetRecordCount("Pub_Bank005"), 3);
        }
        // An ID of more than three digits is used whole and not cut.
        gRun().OperatorId = 2048;
        QCOMPARE(MakeUserTempTable("Pub_Bank", true), QStringLiteral("Pub_Bank2048"));
        QCOMPARE(GetRecordCount("Pub_Bank2048"), 3);
        // Text that is no plain table name gives an empty result, and the statement behind the
        // semicolon must not run.
        QCOMPARE(MakeUserTempTable("Pub_Bank;Drop Table Pub_Bank"), QString());
        QVERIFY(db.TableExists("Pub_Bank"));
    }

    void existenceAndCounts_data() { TestDb::AddKinds(); }
    // A false or a low count is ambiguous by itself, so the ok flag tells "not there" from "could
    // not ask". The flag changes between true and false from step to step, which shows that the
    // calls set it both ways.
    void existenceAndCounts()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        addBanks(*env.Db());

        bool ok = false;
        // A quote in the value is a value, not SQL.
        QVERIFY(IsExistRs("Pub_Bank", "O'Neil", "Name", &ok));
        QVERIFY(ok);
        QVERIFY(IsExistRs("Pub_Bank", "bank 2", "Name", &ok));  // letter case ignored
        // Pasted into the SQL text, this value would make the condition true for every row. Passed
        // as a value it matches none, and the query still succeeds.
        QVERIFY(!IsExistRs("Pub_Bank", "x' Or '1'='1", "Name", &ok));
        QVERIFY(ok);
        // A query that fails is a failure, not "absent".
        QVERIFY(!IsExistRs("Pub_Bank", "B1", "NoColumn", &ok));
        QVERIFY(!ok);
        QVERIFY(!IsExistRs("Pub_Bank --", "B1", "Code", &ok));
        QVERIFY(!ok);
        QVERIFY(LogText().contains("IsExistRs"));

        QCOMPARE(GetRecordCount("Pub_Bank", &ok), 3);
        QVERIFY(ok);
        QCOMPARE(GetRecordCount("Pub_Bank Where ID>1", &ok), 2);
        QCOMPARE(GetRecordCount("Pub_Bank where Code='none'", &ok), 0);
        QVERIFY(ok);
        // A count that fails is a failure, not 0.
        QCOMPARE(GetRecordCount("Pub_Bank Where NoColumn=1", &ok), -1);
        QVERIFY(!ok);
        QCOMPARE(GetRecordCount("No_Such_Table", &ok), -1);
        QVERIFY(!ok);
        QCOMPARE(GetRecordCount("Pub_Bank; Delete From Pub_Bank", &ok), -1);
        QVERIFY(!ok);
        // Had the Delete in the call above been carried out, this would be 0.
        QCOMPARE(GetRecordCount("Pub_Bank"), 3);
        QVERIFY(LogText().contains("GetRecordCount"));
    }

    // 1024 and 2048 are whole multiples of 1024, 1500 leaves 476 bytes over, and 1 is the shortest
    // file with content. Four sizes on two engines give eight rows.
    void picToField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        for (int k = 0; k < 2; ++k) {
            const char *e = k == 0 ? "sqlite" : "postgres";
            for (int size : {1500, 2048, 1024, 1})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 bytes").arg(e).arg(size))) << k << size;
        }
    }
    void picToField()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql(kind == TestDb::Local ? "Create Table T_Pic (ID INTEGER PRIMARY KEY, Pic BLOB)"
                                                    : "Create Table T_Pic (ID integer primary key, Pic bytea)"));
        const QString path = env.Path("pic.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pattern(size));
        // Closing writes out the buffered bytes; SavePicToField opens the file by its path and
        // could otherwise find it incomplete.
        f.close();

        RecordsetPtr rs = db.OpenRecordset("Select * From T_Pic");
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue("ID", 1);
        // This only fills the field of the new record; the row is stored by Update.
        QVERIFY(SavePicToField(rs->Fields("Pic"), path));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        // Reads through a new recordset, so the bytes compared come from the database and not from
        // the record just edited.
        rs = db.OpenRecordset("Select Pic From T_Pic Where ID=1");
        QCOMPARE(rs->Value(0).toByteArray(), pattern(size));
        QVERIFY(env.msg.calls.isEmpty());
    }

    void picToFieldEmptyOrMissingFile_data() { TestDb::AddKinds(); }
    // The two cases end differently: an empty file gives a message and true, a missing one gives
    // false and a log entry. In both the record must not be left in edit mode.
    void picToFieldEmptyOrMissingFile()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql(kind == TestDb::Local ? "Create Table T_Pic (ID INTEGER PRIMARY KEY, Pic BLOB)"
                                                    : "Create Table T_Pic (ID integer primary key, Pic bytea)"));
        // Starts with a stored value, so that an empty file overwriting the field would be
        // noticed.
        QVERIFY(db.ExecuteSqlParams("Insert Into T_Pic (ID, Pic) Values (1, ?)", {QByteArray("old")}));
        const QString empty = env.Path("empty.bin");
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        RecordsetPtr rs = db.OpenRecordset("Select * From T_Pic");
        QVERIFY(SavePicToField(rs->Fields("Pic"), empty));
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), empty + QStringLiteral(" 无 内 容 或 不 存 在 !"));
        QVERIFY(!rs->IsEditing());
        QCOMPARE(rs->Value("Pic").toByteArray(), QByteArray("old"));

        QVERIFY(!SavePicToField(rs->Fields("Pic"), env.Path("missing.bin")));
        QVERIFY(!rs->IsEditing());
        QVERIFY(LogText().contains("SavePicToField"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestTableServices)
} // namespace tst_tableservices
#include "tst_tableservices.moc"

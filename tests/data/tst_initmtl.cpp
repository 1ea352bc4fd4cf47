// A new account set on either engine: the company items reset to the supplier's details and
// the goods groups and goods taken from the goods template with their IDs.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDataBase.h"
#include "mdlInitMtl.h"
#include "mdlSoftParm.h"

#include <QtTest>

namespace tst_initmtl
{
using namespace DbAccessTest;

namespace
{
QString info(DbAdo &db, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams("Select Cont From Sys_Info Where Code=?", {code});
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
}

bool initNew(const TestDb &env)
{
    // The local engine is addressed by account name alone; the server overload takes its source,
    // user and database from the globals DBSource, DBUser and DBName.
    return env.DbKind() == TestDb::Local ? DBInitMtl(env.AccountName()) : DBInitMtl(DBSource, DBUser, DBName);
}

void prepare(DbAdo &db)
{
    // Names the template, then plants values that a successful run has to replace: a contact
    // person, and a group and goods row with ID 77, which the checks look for afterwards.
    gSoftParm().DftDBMtlFile = QStringLiteral("zqDBMtl.sys");
    QVERIFY(db.ExecuteSql("Update Sys_Info Set Cont='Someone' Where Code='LinkMan'"));
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, Code, Name) Values (77, '77', 'Old group')"));
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (77, 77, '77', 'Old goods')"));
}
}  // namespace

class TestInitMtl : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void newAccountSetFromTemplate_data() { TestDb::AddKinds(); }
    void newAccountSetFromTemplate()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        prepare(db);
        QVERIFY(initNew(env));
        QCOMPARE(info(db, "CorpName"), QStringLiteral("明澜软件"));
        QCOMPARE(info(db, "CorpFax"), info(db, "CorpTel"));
        QCOMPARE(info(db, "LinkMan"), QString());
        // Group 77 must be gone as well as the new ones present: left behind, it would make this
        // 6, and goods 77 would make the next count 24.
        QCOMPARE(GetRecordCount("Pub_CJGroup"), 5);
        QCOMPARE(GetRecordCount("Pub_CJB"), 23);
        // GetRecordCount takes whatever follows From, so a Where clause can ride along. Matching
        // ID and GroupID together shows that goods 21 still points at group 5 after the copy.
        QCOMPARE(GetRecordCount("Pub_CJB Where ID=21 And GroupID=5 And Name='标准包房' And MtlType=2"), 1);
        QCOMPARE(GetRecordCount("Pub_CJGroup Where ID=3 And Name='按摩服务'"), 1);
    }

    // Without a goods template the company items are still reset, the goods stay.
    void templateMissing_data() { TestDb::AddKinds(); }
    void templateMissing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Has to come before the call under test, because the last check searches the log text for
        // the function's name.
        EnableLog();
        DbAdo &db = *env.Db();
        prepare(db);
        // Must follow prepare(), which sets the name of the real template.
        gSoftParm().DftDBMtlFile = QStringLiteral("none.sys");
        QVERIFY(!initNew(env));
        // prepare() stored 'Someone' here, so a blank proves the reset took effect even though the
        // call returned false.
        QCOMPARE(info(db, "LinkMan"), QString());
        QCOMPARE(GetRecordCount("Pub_CJB Where ID=77"), 1);
        QVERIFY(LogText().contains("DBInitMtl"));
    }

    // A template without goods groups keeps the new set's groups and still brings the goods.
    void templateWithoutGroups_data() { TestDb::AddKinds(); }
    void templateWithoutGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        prepare(db);
        {
            // The inner scope closes and destroys this connection before initNew() needs the same
            // template file.
            DbAdo tmpl;
            tmpl.SetDataSource(env.DataFolder() + "/zqDBMtl.sys");
            tmpl.SetPassword(QString::fromLatin1(kAccountFilePassword));
            QVERIFY(tmpl.OpenConnection());
            QVERIFY(tmpl.ExecuteSql("Drop Table Pub_CJGroup"));
            tmpl.CloseConnection();
        }
        QVERIFY(initNew(env));
        // The planted group survives while the planted goods do not: with goods 77 still there the
        // next count would be 24.
        QCOMPARE(GetRecordCount("Pub_CJGroup Where ID=77"), 1);
        QCOMPARE(GetRecordCount("Pub_CJB"), 23);
    }

    void newDatabaseDoesNotOpen()
    {
        TestEnv env;
        gSoftParm().DftDBMtlFile = QStringLiteral("zqDBMtl.sys");
        QVERIFY(!DBInitMtl(env.Path("Work/none.sys")));
        // SQLite creates a missing file when it opens one for writing, so a failed call could
        // otherwise leave an empty database behind.
        QVERIFY(!QFileInfo::exists(env.Path("Work/none.sys")));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestInitMtl)
} // namespace tst_initmtl
#include "tst_initmtl.moc"

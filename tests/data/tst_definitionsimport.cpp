// The one-time import of the product's definitions file into the configuration database
// (on either engine), the copy of one definition object in both directions, and the
// refresh of an account table from another database.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbSys.h"
#include "mdlGridEx.h"
#include "mdlSoftParm.h"

#include <QtTest>

namespace tst_definitionsimport
{
using namespace DbAccessTest;

namespace
{
// The rows of a query, one text per row with the values joined by "|".
QStringList rows(DbAdo &db, const QString &sql)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs)
        return {QStringLiteral("<failed> ") + db.LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList vals;
        for (int c = 0; c < rs->FieldCount(); ++c)
            vals << (rs->Value(c).isNull() ? QStringLiteral("<null>") : rs->Value(c).toString());
        out << vals.join(QLatin1Char('|'));
    }
    return out;
}

void execAll(DbAdo &db, const QStringList &sqls)
{
    for (const QString &sql : sqls)
        QVERIFY2(db.ExecuteSql(sql), qPrintable(sql + QStringLiteral(": ") + db.LastError()));
}

DbAdoPtr openLocal(const QString &path, const QString &password)
{
    auto db = std::make_shared<DbAdo>();
    db->SetDataSource(path);
    db->SetPassword(password);
    return db->OpenConnection() ? db : nullptr;
}

// The shipped bill types and document tables are set aside, so that the numbering of
// imported fields depends on the rows of the test alone.
void setShippedLayoutsAside(DbAdo &db)
{
    execAll(db, {"Delete From OrderField", "Delete From OrderList", "Delete From DBTblField", "Delete From DBTblList"});
}

// The product's definitions file (in the test's installation): grid 110 changed, a new grid 300, bill type 5 with three
// fields and document table 7 with two.
void fillDefinitionsFile(DbAdo &defs)
{
    setShippedLayoutsAside(defs);
    execAll(defs, {
        "Update GridList Set ChineseName='日志X' Where GridType=110",
        "Delete From GridDisp Where GridType=110",
        "Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Width) Values (1, 110, 1, 'ID', '编号', 500)",
        "Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Width) Values (2, 110, 2, 'Action', '动作', 900)",
        "Insert Into GridList (GridType, SoftID, TblName, ChineseName) Values (300, 27, 'Hotel', '房台')",
        "Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption) Values (3, 300, 1, 'Code', '编码')",
        "Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption) Values (4, 300, 2, 'Name', '名称')",
        "Insert Into OrderList (ID, Code, Name, OrderType) Values (5, 'XF', '消费单', 2101)",
        "Insert Into OrderField (ID, ObjID, Code, Title, OrderNo) Values (1, 5, 'Code', '单号', 1)",
        "Insert Into OrderField (ID, ObjID, Code, Title, OrderNo) Values (2, 5, 'BillDate', '日期', 2)",
        "Insert Into OrderField (ID, ObjID, Code, Title, OrderNo) Values (3, 5, 'Remark', '备注', 3)",
        "Insert Into DBTblList (ID, TableName, Caption) Values (7, 'Hotel', '房台资料')",
        "Insert Into DBTblField (ID, ObjID, Code, Title) Values (1, 7, 'Code', '编码')",
        "Insert Into DBTblField (ID, ObjID, Code, Title) Values (2, 7, 'Name', '名称')",
    });
}

// What the configuration database holds before the import: other bill types' fields up to
// ID 500, old fields of bill type 5, a grid type only it has.
void fillConfiguration(DbAdo &cfg)
{
    setShippedLayoutsAside(cfg);
    execAll(cfg, {
        "Insert Into OrderList (ID, Code, Name) Values (9, 'QT', '其他')",
        "Insert Into OrderField (ID, ObjID, Code, Title) Values (500, 9, 'Code', '单号')",
        "Insert Into OrderList (ID, Code, Name) Values (5, 'XF', '旧名')",
        "Insert Into OrderField (ID, ObjID, Code, Title) Values (600, 5, 'Old', '旧字段')",
        "Insert Into DBTblList (ID, TableName, Caption) Values (7, 'Hotel', '旧表')",
        "Insert Into DBTblField (ID, ObjID, Code, Title) Values (50, 7, 'Old', '旧字段')",
        "Insert Into GridList (GridType, SoftID, TblName, ChineseName) Values (400, 27, 'Mine', '自己的')",
        "Insert Into GridDisp (GridType, OrderNo, Key, Caption) Values (400, 1, 'Mine', '自己的')",
    });
}

// The imported definitions, without the GridDisp numbers the table gives.
QStringList definitions(DbAdo &cfg)
{
    return rows(cfg, "Select GridType, SoftID, TblName, ChineseName From GridList Order By GridType")
        + rows(cfg, "Select GridType, OrderNo, Key, Caption, Width From GridDisp Order By GridType, OrderNo")
        + rows(cfg, "Select ID, Code, Name, OrderType From OrderList Order By ID")
        + rows(cfg, "Select ID, ObjID, Code, Title From OrderField Order By ID")
        + rows(cfg, "Select ID, TableName, Caption From DBTblList Order By ID")
        + rows(cfg, "Select ObjID, Code, Title From DBTblField Order By ObjID, Code");
}

struct ImportFixture
{
    DbAdoPtr defs;
    ImportFixture(const TestEnv &env)
    {
        InitSoftName();
        gSoftParm().DftCfgFile = QStringLiteral("zqDefine.sys");
        defs = openLocal(env.DataFolder() + QStringLiteral("/zqDefine.sys"), QString::fromLatin1(kAccountFilePassword));
        if (defs)
            fillDefinitionsFile(*defs);
    }
    ~ImportFixture()
    {
        if (defs)
            defs->CloseConnection();
        ResetSoftParm();
    }
};
}  // namespace

class TestDefinitionsImport : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void importsOnceAndIsIdempotent_data() { TestDb::AddKinds(); }
    void importsOnceAndIsIdempotent()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        ImportFixture fx(env);
        QVERIFY(fx.defs);
        DbAdo &db = cfg.Db();
        fillConfiguration(db);

        DBSysInit();
        QCOMPARE(rows(db, "Select ValueF From SysInfo"), QStringList("1"));
        QCOMPARE(rows(db, "Select ChineseName From GridList Where GridType=110"), QStringList("日志X"));
        QCOMPARE(rows(db, "Select Caption, Width From GridDisp Where GridType=110 Order By OrderNo"),
                 QStringList({"编号|500", "动作|900"}));
        QCOMPARE(rows(db, "Select Caption From GridDisp Where GridType=300 Order By OrderNo"), QStringList({"编码", "名称"}));
        // Bill type 5's fields replace its old ones and are numbered after the largest
        // remaining ID, in the file's order.
        QCOMPARE(rows(db, "Select ID, Code From OrderField Where ObjID=5 Order By ID"),
                 QStringList({"501|Code", "502|BillDate", "503|Remark"}));
        QCOMPARE(rows(db, "Select Name From OrderList Where ID=5"), QStringList("消费单"));
        QCOMPARE(rows(db, "Select Code From OrderField Where ObjID=9"), QStringList("Code"));
        QCOMPARE(rows(db, "Select Code From DBTblField Where ObjID=7 Order By ID"), QStringList({"Code", "Name"}));
        QCOMPARE(rows(db, "Select Caption From DBTblList Where ID=7"), QStringList("房台资料"));
        // Only the configuration database has grid 400: untouched.
        QCOMPARE(rows(db, "Select Caption From GridDisp Where GridType=400"), QStringList("自己的"));
        const QStringList imported = definitions(db);

        // Runs once: what the user changes afterwards stays.
        QVERIFY(db.ExecuteSql("Update GridDisp Set Width=1 Where GridType=110"));
        DBSysInit();
        QCOMPARE(rows(db, "Select Width From GridDisp Where GridType=110"), QStringList({"1", "1"}));

        // Run again on purpose, the import gives the same definitions.
        QVERIFY(db.ExecuteSql("Update SysInfo Set ValueF=0"));
        DBSysInit();
        QCOMPARE(definitions(db), imported);
        QCOMPARE(rows(db, "Select ValueF From SysInfo"), QStringList("1"));
    }

    // Without the done-flag row the import makes one, so it does not run at every start.
    void missingFlagRowIsCreated_data() { TestDb::AddKinds(); }
    void missingFlagRowIsCreated()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        ImportFixture fx(env);
        QVERIFY(fx.defs);
        DbAdo &db = cfg.Db();
        QVERIFY(db.ExecuteSql("Delete From SysInfo"));

        DBSysInit();
        QCOMPARE(rows(db, "Select ID, Code, ValueF From SysInfo"), QStringList("1|DefImport|1"));
        QCOMPARE(rows(db, "Select Count(*) From GridDisp Where GridType=300"), QStringList("2"));
        QVERIFY(db.ExecuteSql("Delete From GridDisp Where GridType=300 And OrderNo=2"));
        DBSysInit();
        QCOMPARE(rows(db, "Select Count(*) From GridDisp Where GridType=300"), QStringList("1"));
    }

    void nothingToImportFrom_data() { TestDb::AddKinds(); }
    void nothingToImportFrom()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        ImportFixture fx(env);
        QVERIFY(fx.defs);
        DbAdo &db = cfg.Db();

        // A missing definitions file: no import, the flag stays unset for the next start.
        gSoftParm().DftCfgFile = QStringLiteral("none.sys");
        DBSysInit();
        QCOMPARE(rows(db, "Select ValueF From SysInfo"), QStringList("0"));
        QCOMPARE(rows(db, "Select Count(*) From GridList Where GridType=300"), QStringList("0"));

        gSoftParm().DftCfgFile = QStringLiteral("zqDefine.sys");
        DBSysInit();
        QCOMPARE(rows(db, "Select Count(*) From GridList Where GridType=300"), QStringList("1"));

        // No SysInfo table: no import.
        QVERIFY(db.ExecuteSql("Delete From GridList Where GridType=300"));
        QVERIFY(db.ExecuteSql("Drop Table SysInfo"));
        DBSysInit();
        QCOMPARE(rows(db, "Select Count(*) From GridList Where GridType=300"), QStringList("0"));
    }

    // An object whose copy fails keeps what the configuration database had; the others go on.
    void failedObjectKeepsItsOldDefinition_data() { TestDb::AddKinds(); }
    void failedObjectKeepsItsOldDefinition()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        EnableLog();
        ImportFixture fx(env);
        QVERIFY(fx.defs);
        QVERIFY(fx.defs->ExecuteSql("Insert Into DBTblField (ID, ObjID, Code, Title) Values (3, 7, 'Name', '重复')"));
        DbAdo &db = cfg.Db();
        fillConfiguration(db);
        QVERIFY(db.ExecuteSql("Create Unique Index ux_test_field On DBTblField (ObjID, Code)"));

        DBSysInit();
        QCOMPARE(rows(db, "Select Code From DBTblField Where ObjID=7"), QStringList("Old"));
        QCOMPARE(rows(db, "Select Caption From DBTblList Where ID=7"), QStringList("旧表"));
        QCOMPARE(rows(db, "Select Count(*) From OrderField Where ObjID=5"), QStringList("3"));
        QVERIFY(LogText().contains("mdlGridEx.GridDispImpExpSingle"));
    }

    void singleObjectCopy_data() { TestDb::AddKinds(); }
    void singleObjectCopy()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        EnableLog();
        DbAdo &db = cfg.Db();
        DbAdoPtr style = openLocal(env.DataFolder() + QStringLiteral("/style.grd"), QString());
        QVERIFY(style);

        // Out of the configuration database: the rows keep their IDs.
        QVERIFY(GridDispImpExpSingle(-1, 110, "GridList", "GridDisp", "GridType", *style));
        QCOMPARE(rows(*style, "Select GridType, ChineseName From GridList"), QStringList("110|系统日志"));
        QCOMPARE(rows(*style, "Select ID, Key From GridDisp Order By ID"),
                 rows(db, "Select ID, Key From GridDisp Where GridType=110 Order By ID"));

        // Key 0 and other directions do nothing.
        QVERIFY(db.ExecuteSql("Update GridDisp Set Caption='x' Where GridType=110"));
        QVERIFY(GridDispImpExpSingle(1, 0, "GridList", "GridDisp", "GridType", *style));
        QVERIFY(GridDispImpExpSingle(2, 110, "GridList", "GridDisp", "GridType", *style));
        QCOMPARE(rows(db, "Select Distinct Caption From GridDisp Where GridType=110"), QStringList("x"));

        // An object the source lacks changes nothing in the target.
        QVERIFY(!GridDispImpExpSingle(1, 120, "GridList", "GridDisp", "GridType", *style));
        QCOMPARE(rows(db, "Select Count(*) From GridDisp Where GridType=120"), QStringList("5"));
        // Names are checked before they reach SQL.
        QVERIFY(!GridDispImpExpSingle(1, 110, "GridList", "GridDisp Where 1=1 --", "GridType", *style));
        QCOMPARE(rows(db, "Select Distinct Caption From GridDisp Where GridType=110"), QStringList("x"));
    }

    void tableRefresh_data() { TestDb::AddKinds(); }
    void tableRefresh()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        DbAdoPtr source = openLocal(env.DataFolder() + QStringLiteral("/tmpzq.sys"), QString::fromLatin1(kAccountFilePassword));
        QVERIFY(source);
        DbAdo &account = *env.Db();
        // The shipped dictionaries are cleared so the copy is seen row for row.
        execAll(*source, {"Delete From Pub_TypeList",
                          "Insert Into Pub_TypeList (ID, Code, Name) Values (-3, 'unit', '单位')",
                          "Insert Into Pub_TypeList (ID, Code, Name) Values (4, 'pay', '付款方式')",
                          "Create Table T_SourceOnly (ID INTEGER PRIMARY KEY)"});
        execAll(account, {"Delete From Pub_TypeList", "Insert Into Pub_TypeList (ID, Code, Name) Values (1, 'old', '旧')"});

        QVERIFY(DBUpdateTableSysToAdo(*source, "Pub_TypeList"));
        QCOMPARE(rows(account, "Select ID, Code, Name From Pub_TypeList Order By ID"), rows(*source, "Select ID, Code, Name From Pub_TypeList Order By ID"));
        QCOMPARE(rows(account, "Select ID From Pub_TypeList Order By ID"), QStringList({"-3", "4"}));

        // A source or target without the table: false, nothing deleted.
        QVERIFY(!DBUpdateTableSysToAdo(*source, "No_Such_Table"));
        QVERIFY(!DBUpdateTableSysToAdo(*source, "T_SourceOnly"));
        QCOMPARE(rows(account, "Select Count(*) From Pub_TypeList"), QStringList("2"));

        // A row the account table refuses: the refresh is undone, the old rows stay.
        execAll(*source, {"Drop Table Pub_TypeDetail",
                          "Create Table Pub_TypeDetail (ID INTEGER PRIMARY KEY, ObjID INTEGER, OrderNo INTEGER, Code TEXT, Name TEXT, Data REAL)",
                          "Insert Into Pub_TypeDetail (ID, ObjID, Code) Values (1, 4, 'a')",
                          "Insert Into Pub_TypeDetail (ID, ObjID, Code) Values (2, Null, 'b')"});
        execAll(account, {"Delete From Pub_TypeDetail", "Insert Into Pub_TypeDetail (ID, ObjID, Code) Values (9, 4, 'kept')"});
        QVERIFY(!DBUpdateTableSysToAdo(*source, "Pub_TypeDetail"));
        QCOMPARE(rows(account, "Select ID, Code From Pub_TypeDetail"), QStringList("9|kept"));
        QVERIFY(LogText().contains("DBUpdateTableSysToAdo"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDefinitionsImport)
} // namespace tst_definitionsimport
#include "tst_definitionsimport.moc"

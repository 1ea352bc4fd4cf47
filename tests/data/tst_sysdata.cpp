// System data of an account set on either engine: business options (cache, loaded values,
// repair of an empty table), drop-down definitions, units, currencies and the version check.

#include "DbAccessTestUtil.h"
#include "Launcher.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDataBase.h"
#include "mdlParmSet.h"
#include "mdlSysData.h"

#include <QtTest>

namespace tst_sysdata
{
using namespace DbAccessTest;

namespace
{
// Everything after From goes to GetRecordCount as SQL text, so the code is pasted between quotes
// here. Pass only codes that hold no quote themselves.
int parmRows(const QString &code)
{
    return GetRecordCount(QStringLiteral("Pub_ParmSet Where Code='") + code + QLatin1Char('\''));
}

// Deletes before inserting, so that a code the template already stores ends up with one row and
// not two. The new row goes under ParentID 1 and is given no ID. A failed QVERIFY in here marks
// the test as failed but returns only from this helper; the calling test carries on.
void setParm(DbAdo &db, const QString &code, const QString &value)
{
    QVERIFY(db.ExecuteSqlParams("Delete From Pub_ParmSet Where Code=?", {code}));
    QVERIFY(db.ExecuteSqlParams("Insert Into Pub_ParmSet (ParentID, Code, Value) Values (1, ?, ?)", {code, value}));
}
}  // namespace

// Qt Test runs each slot once per row of its _data partner. The kind column picks the engine, and
// TESTDB_OPEN makes env with its database and its recorded messages. The loaded options, lists,
// units and currencies sit in global objects, so what one load leaves behind can show up in the
// next.
class TestSysData : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Qt Test calls this after every data row, also when a QVERIFY has left the test early.
    // Recording switched on by versionCheck therefore can't carry over into another row.
    void cleanup()
    {
        Launcher::SetRecording(false);
        Launcher::ClearRecorded();
    }

    // The template account set as shipped: options, lists, units and currencies load quietly.
    void templateAccountSetLoads_data() { TestDb::AddKinds(); }
    // A single InitSysComboList call must fill all the globals read below; nothing else is loaded
    // in between.
    void templateAccountSetLoads()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(InitSysComboList(*env.Db()));
        QVERIFY(env.msg.calls.isEmpty());

        const ParmSetValues &v = gParmSet();
        QCOMPARE(gDicParm().size(), 24);
        QCOMPARE(v.NeedAudit, 1);
        QCOMPARE(v.AllowZeroKC, 1);
        QCOMPARE(v.MoneyLen, 2);
        // The array index is the number at the end of the option code: txtJF0 is read into
        // txtJF[0].
        QCOMPARE(v.chkJF[1], 1);
        QCOMPARE(v.txtJF[0], QStringLiteral("06:00"));
        QCOMPARE(v.txtJF[6], QStringLiteral("00:00"));
        QCOMPARE(v.ZDDays, 22);
        QCOMPARE(v.OnlySeeMe, 0);

        auto dept = gDicTypeList().Item(QStringLiteral("department"));
        QVERIFY(dept);
        QCOMPARE(dept->Key, QStringLiteral("ID"));
        // name holds the tblName column and not the Name column, as the definitions test shows
        // with its own rows.
        QCOMPARE(dept->name, QString());
        QCOMPARE(dept->Func, QStringLiteral("null"));
        QCOMPARE(GetTypeListID(QStringLiteral("Department")), 1);
        // An unknown code gives 0. The quote inside it must not upset the lookup either.
        QCOMPARE(GetTypeListID(QStringLiteral("no'such")), 0);

        // Units and currencies are keyed by their name with a K added, so 箱 is found under 箱K.
        // gMoneyType below holds the bare name.
        auto box = gDicUnit().Item(QStringLiteral("箱K"));
        QVERIFY(box);
        QCOMPARE(box->BaseUnit, QStringLiteral("瓶"));
        QCOMPARE(box->dXS, 24.0);
        QVERIFY(gDicMoney().Item(QStringLiteral("人民币K")));
        QCOMPARE(gMoneyType(), QStringLiteral("人民币"));
    }

    void optionConversions_data() { TestDb::AddKinds(); }
    // Stores options as text, loads them once and checks the typed values that come out. All rows
    // have to be in the table before LoadParmSet, since later changes to the table don't reach
    // gParmSet.
    void optionConversions()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        setParm(db, "GoodsPriceCalcType", "1");
        setParm(db, "Cess", "17.5");
        setParm(db, "StrBarCodeMode", "FFWWWWWNNNNNC");
        setParm(db, "ZDDays", "20");
        setParm(db, "NeedAudit", "x");         // not a number: as if not stored
        setParm(db, "UseServerShare", "1abc");
        setParm(db, "AmountLen", "3.5");      // leading number, half to even
        // The first row by ID wins, letter case ignored.
        QVERIFY(db.ExecuteSql("Insert Into Pub_ParmSet (ID, Code, Value) Values (500, 'PrintOne', '1')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_ParmSet (ID, Code, Value) Values (501, 'printone', '0')"));
        // A row with an empty code must not enter the cache; the last check of this test looks for
        // that empty key.
        QVERIFY(db.ExecuteSql("Insert Into Pub_ParmSet (ID, Code, Value) Values (502, '', '9')"));
        LoadParmSet();
        const ParmSetValues &v = gParmSet();
        QCOMPARE(v.GoodsPriceCalcType, 1);
        QCOMPARE(v.Cess, 17.5);
        QCOMPARE(v.StrBarCodeMode, QStringLiteral("FFWWWWWNNNNNC"));
        QCOMPARE(v.ZDDays, 20);
        // WHDays was not changed above, so it stays at 22 while ZDDays goes to 20.
        QCOMPARE(v.WHDays, 22);
        QCOMPARE(v.NeedAudit, 0);
        // The field is text, yet the stored value still goes through the number conversion: "1abc"
        // is cut to its leading number and comes out as "1".
        QCOMPARE(v.UseServerShare, QStringLiteral("1"));
        // 3.5 lies halfway between 3 and 4 and goes to the even one, 4. By the same rule 2.5 would
        // give 2.
        QCOMPARE(v.AmountLen, 4);
        // Row 500 holds '1' and row 501 holds '0' under the same code in other letters. A 0 here
        // would mean that the later row had replaced the earlier one.
        QCOMPARE(v.PrintOne, 1);
        QCOMPARE(GetSysParm("PRINTONE"), QStringLiteral("1"));
        QVERIFY(!gDicParm().contains(QString()));
    }

    // Reading never writes; writing finds the row whatever the letter case and changes the
    // cache only once the row is stored.
    void getAndSetSysParm_data() { TestDb::AddKinds(); }
    // Three places hold an option: the table row, the text cache behind GetSysParm and the typed
    // field in gParmSet. SetSysParm updates the first two, and LoadParmSet brings the third into
    // line.
    void getAndSetSysParm()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        LoadParmSet();
        // Asks twice for an absent code with different defaults. Had the first call kept its empty
        // default, the second would return that instead of "Code|".
        QCOMPARE(GetSysParm("7fieldcrypt", QString()), QString());
        QCOMPARE(GetSysParm("7fieldcrypt", "Code|"), QStringLiteral("Code|"));
        QCOMPARE(parmRows("7fieldcrypt"), 0);
        // The stored 1 wins over the default 9, which counts only when the code is absent.
        QCOMPARE(GetSysParm("needaudit", "9"), QStringLiteral("1"));

        QVERIFY(SetSysParm("needaudit", "0"));
        QCOMPARE(parmRows("NeedAudit"), 1);
        QCOMPARE(GetSysParm("NeedAudit"), QStringLiteral("0"));
        QCOMPARE(gParmSet().NeedAudit, 1);  // the loaded value follows at the next load
        LoadParmSet();
        QCOMPARE(gParmSet().NeedAudit, 0);

        // This code has no row yet, so the same call that changed NeedAudit must add one here.
        QVERIFY(SetSysParm("7fieldcrypt", "Price|"));
        QCOMPARE(parmRows("7fieldcrypt"), 1);
        QCOMPARE(GetSysParm("7FIELDCRYPT"), QStringLiteral("Price|"));

        // A write that fails leaves the cache alone.
        QVERIFY(db.ExecuteSql("Drop Table Pub_ParmSet"));
        QVERIFY(!SetSysParm("NeedAudit", "5"));
        // GetSysParm answers from the cache, so the 0 written earlier is still returned although
        // the table is gone.
        QCOMPARE(GetSysParm("NeedAudit"), QStringLiteral("0"));
        QVERIFY(!SetSysParm(QString(), "1"));
    }

    // An empty table is refilled from the template (IDs kept), quietly.
    void emptyTableFromTemplate_data() { TestDb::AddKinds(); }
    void emptyTableFromTemplate()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(env.Db()->ExecuteSql("Delete From Pub_ParmSet"));
        LoadParmSet();
        QVERIFY(env.msg.calls.isEmpty());
        // The number tells where the rows came from: the template has 24 options, while the
        // built-in default rows come to 22.
        QCOMPARE(gDicParm().size(), 24);
        QCOMPARE(gParmSet().THAutoCalcDD, 1);
        QCOMPARE(GetRecordCount("Pub_ParmSet Where ID=22 And Code='txtJF8'"), 1);
    }

    // A template without the table: one message, then the default rows.
    void emptyTableTemplateWithout_data() { TestDb::AddKinds(); }
    void emptyTableTemplateWithout()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(OpenDbTemp());
        // The table is dropped in the template but only emptied in the account set. A table
        // missing from the account set takes another path, the one tested by missingTable.
        QVERIFY(gDbTemp->ExecuteSql("Drop Table Pub_ParmSet"));
        QVERIFY(env.Db()->ExecuteSql("Delete From Pub_ParmSet"));
        LoadParmSet();
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("[tmpzq.sys]不是最新版本")));
        QCOMPARE(env.msg.calls.first().icon, int(MsgService::Exclamation));
        // Nine rows under parent 1 and 13 under parent 2 make the 22 default rows, the same total
        // that CreateParmSet leaves in missingTable.
        QCOMPARE(GetRecordCount("Pub_ParmSet Where ParentID=1"), 9);
        QCOMPARE(GetRecordCount("Pub_ParmSet Where ParentID=2"), 13);
        QCOMPARE(gParmSet().chkJF[3], 1);
        QCOMPARE(gParmSet().txtJF[2], QStringLiteral("18:00"));
    }

    // A missing table: the message, nothing of the previous account set survives; the table
    // is made for the engine in use by CreateParmSet.
    void missingTable_data() { TestDb::AddKinds(); }
    void missingTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        LoadParmSet();
        // The option has to be 1 before the table goes; otherwise the 0 after the failed load
        // would not prove that the old values were cleared.
        QCOMPARE(gParmSet().NeedAudit, 1);
        QVERIFY(db.ExecuteSql("Drop Table Pub_ParmSet"));
        LoadParmSet();
        QVERIFY(env.msg.LastText().contains(QStringLiteral("检测到数据库结构过旧")));
        QCOMPARE(gParmSet().NeedAudit, 0);
        QVERIFY(gDicParm().isEmpty());

        // Clears the message of the failed load, so that LastText below can only come from
        // CreateParmSet.
        env.msg.Clear();
        // Creating the missing table counts as success, although the user is also shown a message.
        QVERIFY(CreateParmSet());
        QCOMPARE(env.msg.LastText(), QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"));
        QVERIFY(db.TableExists("Pub_ParmSet"));
        // Repeats the call with the table in place. The total must be 22; had both calls added the
        // rows, it would be 44.
        QVERIFY(CreateParmSet());
        QCOMPARE(GetRecordCount("Pub_ParmSet"), 22);
        LoadParmSet();
        QCOMPARE(gParmSet().MoneyLen, 2);
        QCOMPARE(GetSysParm("txtJF0"), QStringLiteral("06:00"));
    }

    // A bad unit row is skipped; the rest still loads. Each load starts from empty.
    void unitsAndCurrencies_data() { TestDb::AddKinds(); }
    // InitSysParms runs twice: first over tables with faulty rows, then over emptied ones, where
    // anything left from the first run would show.
    void unitsAndCurrencies()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // The log has to be on before the load, because the test later looks for InitSysParms in
        // it.
        EnableLog();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Delete From Sys_UnitTran"));
        QVERIFY(db.ExecuteSql("Insert Into Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) Values (1, 1, 'pc', 'pc', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) Values (2, 2, 'pc', 'box', 24)"));
        QVERIFY(db.ExecuteSql("Insert Into Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) Values (3, 3, 'pc', 'bad', Null)"));
        // BOX repeats box in other letters with factor 2. The earlier row must win, so boxK keeps
        // 24.
        QVERIFY(db.ExecuteSql("Insert Into Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) Values (4, 4, 'pc', 'BOX', 2)"));
        QVERIFY(db.ExecuteSql("Insert Into Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) Values (5, 5, 'pc', 'pack', 6)"));
        // Adds a currency that is its own base unit with factor 1. After the load it takes the
        // place of 人民币 as gMoneyType.
        QVERIFY(db.ExecuteSql("Insert Into Sys_MoneyTran (ID, OrderNo, BaseUnit, Name, XS) Values (2, 2, '港币', '港币', 1)"));
        InitSysParms();
        // Five rows give three units: bad falls out for its Null factor and BOX as a repeat. pack
        // comes after both and shows that loading went on.
        QCOMPARE(gDicUnit().Count(), 3);
        QCOMPARE(gDicUnit().Item("boxK")->dXS, 24.0);
        QVERIFY(gDicUnit().Item("packK"));
        QVERIFY(!gDicUnit().Item("badK"));
        QCOMPARE(gMoneyType(), QStringLiteral("港币"));
        QCOMPARE(gParmSet().NeedAudit, 1);
        QVERIFY(LogText().contains("InitSysParms"));

        QVERIFY(db.ExecuteSql("Delete From Sys_UnitTran"));
        QVERIFY(db.ExecuteSql("Delete From Sys_MoneyTran"));
        QVERIFY(db.ExecuteSql("Delete From Pub_ParmSet Where Code='NeedAudit'"));
        // Neither the tables nor the default would give this value, so finding 人民币 afterwards
        // proves that the load itself set the default.
        gMoneyType() = QStringLiteral("美元");
        InitSysParms();
        QCOMPARE(gDicUnit().Count(), 0);
        QCOMPARE(gDicMoney().Count(), 0);
        QCOMPARE(gMoneyType(), QStringLiteral("人民币"));
        QCOMPARE(gParmSet().NeedAudit, 0);
    }

    void definitions_data() { TestDb::AddKinds(); }
    // Rows 100 and 101 share a code apart from letter case, and the lower ID must win: table T1
    // and key Code, not T2. Row 102 has an empty DataField, for which the key falls back to ID.
    void definitions()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeList (ID, Code, Name, tblName, DataField) Values (100, 'Sex', 'a', 'T1', 'Code')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (101, 'sex', 'b', 'T2')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_TypeList (ID, Code, Name, tblName, DataField) Values (102, 'Cust', 'c', 'Pub_Customer', '')"));
        QVERIFY(InitSysComboList(db));
        auto sex = gDicTypeList().Item("sex");
        QVERIFY(sex);
        QCOMPARE(sex->name, QStringLiteral("T1"));
        QCOMPARE(sex->Key, QStringLiteral("Code"));
        auto cust = gDicTypeList().Item("cust");
        QCOMPARE(cust->name, QStringLiteral("Pub_Customer"));
        QCOMPARE(cust->Key, QStringLiteral("ID"));
        QVERIFY(LogText().contains("InitSysComboList"));
        QCOMPARE(GetTypeListID("SEX"), 100);

        // Without the table the rest still loads.
        QVERIFY(db.ExecuteSql("Drop Table Pub_TypeList"));
        // The result is false for the missing table, and the entries of the first load must be
        // gone rather than kept.
        QVERIFY(!InitSysComboList(db));
        QCOMPARE(gDicTypeList().Count(), 0);
        QCOMPARE(gParmSet().NeedAudit, 1);
    }

    // SoftVerDB 6 counts as the running version and 7 as newer, which is refused. Text that is no
    // number, such as abc, doesn't stop the program.
    void versionCheck_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("softVerDB");
        QTest::addColumn<bool>("refused");
        QTest::newRow("sqlite same") << 0 << "6" << false;
        QTest::newRow("sqlite newer") << 0 << "7" << true;
        QTest::newRow("sqlite not a number") << 0 << "abc" << false;
        QTest::newRow("postgres newer") << 1 << "7" << true;
    }
    // A refusal shows one message, launches one program with the path from SoftVerPath and then
    // throws ProgramEndRequested. When the version is accepted, none of the three may happen.
    void versionCheck()
    {
        QFETCH(int, kind);
        QFETCH(QString, softVerDB);
        QFETCH(bool, refused);
        TESTDB_OPEN(env, kind);
        // Has to be on before the version check runs, because the test reads the launch back from
        // RecordedCalls.
        Launcher::SetRecording(true);
        setParm(*env.Db(), "SoftVerDB", softVerDB);
        setParm(*env.Db(), "SoftVerPath", "/opt/new");
        bool ended = false;
        try {
            InitSysComboList(*env.Db());
        } catch (const ProgramEndRequested &) {
            // The exception stands for the end of the program; it is caught here so that the
            // checks below can still run.
            ended = true;
        }
        QCOMPARE(ended, refused);
        QCOMPARE(env.msg.calls.size(), refused ? 1 : 0);
        QCOMPARE(Launcher::RecordedCalls().size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY(env.msg.LastText().startsWith(QStringLiteral("系统检测到你当前使用的软件版本号")));
            QVERIFY(Launcher::RecordedCalls().first().contains("/opt/new"));
        }
    }
};

// Stays inside the namespace, where TestSysData can be named without a prefix. The moc include has
// to follow the class, since the class is declared in this source file.
SPADESK_TEST_GUILESS_MAIN(TestSysData)
} // namespace tst_sysdata
#include "tst_sysdata.moc"

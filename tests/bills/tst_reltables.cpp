// Related-table figures after a save (members, contracts, seals, equipment, staff), approval
// summary rows and flow steps, on both engines; the message command.

#include "BillFixtures.h"
#include "Clock.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlApproval.h"
#include "mdlRelTables.h"
#include "mdlSysTools.h"

#include <QGuiApplication>

#include <QtTest>

namespace tst_reltables
{
using BillFixtures::value;

namespace
{

// Checks that saving a detail record carries its figures over to the record that owns it. The
// tests insert rows directly, which changes no totals, then call update, which packs its arguments
// into a RelSave for UpdateRelTablesOnSave, and read the owner's columns back through text and
// value. Some branches work from the stored rows, others from the field values passed along with
// the save. The approval test covers the summary rows in HT_Auth and the choice of the next flow
// step, and the last one the mouse pointer. Run state, operator and clock are shared, so they are
// set before use.
QString text(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    return rs && !rs->Eof() ? Vb::CStr(rs->Value(0)) : QStringLiteral("<none>");
}

// Runs the update for one saved record. Detail tables pass the owner's ID in objId; id is the
// saved record's own ID, used where the record is itself the owner or its date matters. An error
// text goes to the test log, and the caller still has to check the result.
bool update(DbAdo &db, const QString &table, int objId, int id = 0, const QString &owner = QString(),
            const RelFields *fields = nullptr)
{
    RelSave s;
    s.Table = table;
    s.ObjID = objId;
    s.ID = id;
    s.OwnerTable = owner;
    s.Fields = fields;
    QString error;
    const bool ok = UpdateRelTablesOnSave(s, db, &error);
    if (!ok)
        qWarning() << error;
    return ok;
}
}  // namespace

class TestRelTables : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        // The name must be set after the reset; the equipment approval below expects it as
        // AuthMan.
        gRun().OperatorName = QStringLiteral("王五");
    }

    // The member branch runs for member payments, and for bills only when their owner is the
    // member table; a table without a branch changes nothing.
    void members_data() { TestDb::AddKinds(); }
    void members()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(8, 30, 0)));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 7, 300, 30)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, SKMode) "
                              "Values (1, 'H1', 46, 7, -1, 100, '储值卡扣除')"));
        // Customer 7 has the same number as member 7, so without the owner check this bill would
        // be counted for the member.
        QVERIFY(update(db, "JXC_IOCK", 7, 0, "Pub_Customer"));
        QVERIFY(update(db, "Pub_Customer", 7));
        QCOMPARE(value(db, "Select TotalJE From Member"), 0.0);
        QVERIFY(update(db, "jxc_iock", 7, 0, "Member"));
        // The balance is the paid 300 less the 100 of the bill paid by card. The table name is in
        // lower case here and must still be recognised.
        QCOMPARE(value(db, "Select TotalJE From Member"), 200.0);
        // Changing the payment alone moves nothing; the update below recounts from the rows and
        // gets 500 - 100 = 400.
        QVERIFY(db.ExecuteSql("Update Mem_Pay Set JFValue = 500"));
        QVERIFY(update(db, "mem_pay", 7));
        QCOMPARE(value(db, "Select TotalJE From Member"), 400.0);
        QCOMPARE(value(db, "Select TotalXF From Member"), 100.0);
    }

    // Contracts: remainders from the approved amount from 0.1 on; payments go to the received
    // sum and leave the settled sum to the settlements; payment plans by name; progress,
    // project settlements (7 approved), reviewers and archive entries.
    void contracts_data() { TestDb::AddKinds(); }
    void contracts()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(8, 30, 0)));
        // The approved amount of 0.05 is under the 0.1 limit, so the remainder is taken from
        // TotalPrice: 1000 - 400 = 600.
        QVERIFY(db.ExecuteSql("Insert Into HTB (ID, Code, Name, TotalPrice, AuthMoney) Values (5, 'HT5', '合同', 1000, 0.05)"));
        QVERIFY(db.ExecuteSql("Insert Into HT_YJS (ID, ObjID, JSMoney, JSDate, GCJSQK) Values (1, 5, 300, #2024-03-01#, '一期')"));
        QVERIFY(db.ExecuteSql("Insert Into HT_YJS (ID, ObjID, JSMoney, JSDate, GCJSQK) Values (2, 5, 100, #2024-04-01#, '二期')"));
        // With both IDs at 0 there is no contract to recount, and the call succeeds without
        // changing anything.
        QVERIFY(update(db, "HTB", 0, 0));
        QCOMPARE(value(db, "Select SumJSMoney From HTB"), 0.0);
        // The contract is the saved record itself, so its number goes in as id and not as objId.
        QVERIFY(update(db, "HTB", 0, 5));
        QCOMPARE(value(db, "Select SumJSMoney From HTB"), 400.0);
        QCOMPARE(value(db, "Select SumWJSMoney From HTB"), 600.0);
        QVERIFY(db.ExecuteSql("Update HTB Set AuthMoney = 0.1"));
        QVERIFY(update(db, "HT_YJS", 5));
        // At exactly 0.1 the approved amount counts, even though the remainder turns negative. The
        // expected value is written as a subtraction so that it carries the same floating-point
        // result.
        QCOMPARE(value(db, "Select SumWJSMoney From HTB"), 0.1 - 400);
        QCOMPARE(text(db, "Select GCJSQK From HTB"), QStringLiteral("二期"));
        QVERIFY(db.ExecuteSql("Update HTB Set AuthMoney = 900"));

        QVERIFY(db.ExecuteSql("Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney) Values (1, 5, '首款', 500)"));
        QVERIFY(db.ExecuteSql("Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney, KPMoney, SSDate, GCJSState) "
                              "Values (1, 5, '首款', 200, 150, #2024-05-01#, '部分付款')"));
        // This payment has the higher ID but the earlier date, and its state is null. The contract
        // is expected to show the state of the payment dated May.
        QVERIFY(db.ExecuteSql("Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney, KPMoney, SSDate) Values (2, 5, '尾款', 50, 0, #2024-02-01#)"));
        QVERIFY(update(db, "ht_sfb", 5));
        QCOMPARE(value(db, "Select SumYSFMoney From HTB"), 250.0);
        // The approved 900 less both payments, 200 + 50, leaves 650.
        QCOMPARE(value(db, "Select SumWSFMoney From HTB"), 650.0);
        QCOMPARE(value(db, "Select SumKPMoney From HTB"), 150.0);
        QCOMPARE(value(db, "Select SumJSMoney From HTB"), 400.0);
        QCOMPARE(text(db, "Select GCJSState From HTB"), QStringLiteral("部分付款"));
        // Only the payment named 首款 counts towards the plan of that name: 200 received, and 500 -
        // 200 = 300 still open.
        QCOMPARE(value(db, "Select YiShouMoney From HT_SFJH"), 200.0);
        QCOMPARE(value(db, "Select WSFMoney From HT_SFJH"), 300.0);
        // No plan row named 尾款 is stored, so the amount can come from these fields alone; it is
        // written to the payment with the same name.
        const RelFields plan{{"sfkname", "尾款"}, {"ysmoney", "80"}};
        QVERIFY(update(db, "HT_SFJH", 5, 0, QString(), &plan));
        QCOMPARE(value(db, "Select YSMoney From HT_SFB Where ID = 2"), 80.0);
        // Without field values there is no plan to carry over, and the 80 set before must stay.
        QVERIFY(update(db, "HT_SFJH", 5));
        QCOMPARE(value(db, "Select YSMoney From HT_SFB Where ID = 2"), 80.0);

        QVERIFY(db.ExecuteSql("Insert Into HT_JDGL (ID, ObjID, SDate, EDate, GCState, PerExec, JDMemo) "
                              "Values (1, 5, #2024-01-02#, #2024-02-01#, '施工', 40, '开工')"));
        QVERIFY(db.ExecuteSql("Insert Into HT_JDGL (ID, ObjID, SDate, EDate, GCState, PerExec, JDMemo) "
                              "Values (2, 5, #2024-02-02#, #2024-06-01#, '竣工', 100, '完成')"));
        QVERIFY(update(db, "HT_JDGL", 5));
        QCOMPARE(value(db, "Select PerExec From HTB"), 100.0);
        QCOMPARE(text(db, "Select JDMemo From HTB"), QStringLiteral("完成"));
        // The end date comes from the 竣工 row, while the start date checked next comes from the
        // first progress row.
        QVERIFY(text(db, "Select WGDate From HTB").startsWith(QStringLiteral("2024-06-01")));
        QVERIFY(text(db, "Select KGDate From HTB").startsWith(QStringLiteral("2024-01-02")));

        // Six settlements pass and the seventh is refused, one short of the seven needed, so
        // WGState has to stay empty until row 7 is changed.
        for (int i = 1; i <= 7; ++i)
            QVERIFY(db.ExecuteSqlParams("Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (?, 5, ?)",
                                        {i, i == 7 ? QStringLiteral("未通过") : QStringLiteral("通过")}));
        QVERIFY(update(db, "HT_XMJS", 5));
        QCOMPARE(text(db, "Select WGState From HTB"), QString());
        QVERIFY(db.ExecuteSql("Update HT_XMJS Set AuthResult = '通过' Where ID = 7"));
        QVERIFY(update(db, "HT_XMJS", 5));
        QCOMPARE(text(db, "Select WGState From HTB"), QStringLiteral("完工"));

        QVERIFY(db.ExecuteSql("Insert Into HT_SCS (ID, ObjID, EmpMan1, EmpMan2) Values (1, 5, '甲', '乙')"));
        QVERIFY(update(db, "HT_SCS", 5));
        // The list keeps seven places divided by six bars, and reviewers who are not filled in
        // leave theirs empty.
        QCOMPARE(text(db, "Select AuthManList From HTB"), QStringLiteral("甲|乙|||||"));
        QVERIFY(db.ExecuteSql("Insert Into HT_CLGY (ID, ObjID, CLDate, CLGY, SumP) Values (1, 5, #2024-04-01#, '钢材', 30)"));
        QVERIFY(db.ExecuteSql("Insert Into HT_CLGY (ID, ObjID, CLDate, CLGY, SumP) Values (2, 5, #2024-05-01#, '水泥', 12.5)"));
        QVERIFY(update(db, "HT_CLGY", 5));
        // The material is that of the later delivery, while the cost adds up both: 30 + 12.5 =
        // 42.5.
        QCOMPARE(text(db, "Select CLGY From HTB"), QStringLiteral("水泥"));
        QCOMPARE(value(db, "Select SumCLCB From HTB"), 42.5);
        QVERIFY(db.ExecuteSql("Insert Into OA_Auth (ID, ObjID, AuthDate, AuthResult, FlowState, FlowCurStep) "
                              "Values (1, 5, #2024-06-02#, '通过', '完成', '总经理')"));
        QVERIFY(update(db, "OA_AUTH", 5));
        QCOMPARE(text(db, "Select FlowCurStep From HTB"), QStringLiteral("总经理"));
        QVERIFY(db.ExecuteSql("Insert Into HT_CBG (ID, ObjID, BGDate) Values (1, 5, #2024-06-04#)"));
        QVERIFY(update(db, "HT_CBG", 5));
        QVERIFY(text(db, "Select BGDate From HTB").startsWith(QStringLiteral("2024-06-04")));
        // The doubled quote stores GD'1, and the code must arrive in the contract with its
        // apostrophe intact.
        QVERIFY(db.ExecuteSql("Insert Into HT_GD (ID, ObjID, GDCode, GDDate) Values (1, 5, 'GD''1', #2024-06-03#)"));
        QVERIFY(update(db, "HT_GD", 5));
        QCOMPARE(text(db, "Select GDCode From HTB"), QStringLiteral("GD'1"));
    }

    // Seals, equipment and staff: a completed lending marks the seal lent (a department with
    // an apostrophe included); the latest lending row decides the use state; without any
    // transfer the place is emptied; approval from the highest step; the day balance of the
    // attendance row's own month.
    void others_data() { TestDb::AddKinds(); }
    void others()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(8, 30, 0)));
        QVERIFY(db.ExecuteSql("Insert Into HT_YZB (ID, Code, Name, YZState) Values (1, 'YZ1', '公章', '正常')"));
        // No lending row is inserted: the seal's branch works from these fields alone and finds
        // the seal by yzcode.
        RelFields seal{{"zciotype", "借出"}, {"yzcode", "YZ1"}, {"department", "O'Brien部"}, {"jcstate", "审批中"},
                       {"jcdate", "2024-06-10 00:00:00"}, {"lyman", "赵"}, {"projname", "项目"}};
        QVERIFY(update(db, "HT_FJ_YZSP", 0, 0, QString(), &seal));
        QCOMPARE(text(db, "Select YZState From HT_YZB"), QStringLiteral("正常"));
        // Inserting under an existing key replaces its value, so the same set of fields now
        // describes a finished lending.
        seal.insert("jcstate", "已完成");
        QVERIFY(update(db, "HT_FJ_YZSP", 0, 0, QString(), &seal));
        QCOMPARE(text(db, "Select YZState From HT_YZB"), QStringLiteral("借出"));
        QCOMPARE(text(db, "Select DepartMent From HT_YZB"), QStringLiteral("O'Brien部"));
        seal.insert("zciotype", "归还");
        QVERIFY(update(db, "ht_fj_yzsp", 0, 0, QString(), &seal));
        QCOMPARE(text(db, "Select YZState From HT_YZB"), QStringLiteral("正常"));
        // Giving the seal back resets its state, but the last holder stays on record.
        QCOMPARE(text(db, "Select LYMan From HT_YZB"), QStringLiteral("赵"));

        QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, Name, UseState, UseDepartment) Values (3, 'E3', '设备', '库存', '前厅')"));
        QVERIFY(db.ExecuteSql("Insert Into Equip_IO (ID, ObjID, JCDate, ZCIOType) Values (1, 3, #2024-06-01#, '借出')"));
        QVERIFY(update(db, "EQUIP_IO", 3));
        QCOMPARE(text(db, "Select UseState From EquipMent"), QStringLiteral("借出"));
        // The later row has an empty ZCIOType, which puts the equipment back to 库存.
        QVERIFY(db.ExecuteSql("Insert Into Equip_IO (ID, ObjID, JCDate, ZCIOType) Values (2, 3, #2024-06-05#, '')"));
        QVERIFY(update(db, "EQUIP_IO", 3));
        QCOMPARE(text(db, "Select UseState From EquipMent"), QStringLiteral("库存"));
        // Equip_DBGL has no row for this equipment, so the 前厅 set at the start is cleared and not
        // kept.
        QVERIFY(update(db, "EQUIP_DBGL", 3));
        QCOMPARE(text(db, "Select UseDepartment From EquipMent"), QString());
        QVERIFY(db.ExecuteSql("Insert Into Equip_WX (ID, ObjID, WXDate) Values (1, 3, #2024-05-05#)"));
        QVERIFY(update(db, "Equip_WX", 3));
        QVERIFY(text(db, "Select EditDate From EquipMent").startsWith(QStringLiteral("2024-05-05")));

        QVERIFY(db.ExecuteSql("Insert Into Equip_DBM (ID, Code) Values (4, 'DB4')"));
        QVERIFY(db.ExecuteSql("Insert Into Equip_DBAuth (ID, ObjID, FlowCurNo, FlowState, FlowCurStep, AuthResult, AuthManList) "
                              "Values (1, 4, 1, '审批中', '部门', '通过', '甲')"));
        QVERIFY(db.ExecuteSql("Insert Into Equip_DBAuth (ID, ObjID, FlowCurNo, FlowState, FlowCurStep, AuthResult, AuthManList) "
                              "Values (2, 4, 2, '完成', '经理', '通过', '甲|乙')"));
        QVERIFY(update(db, "Equip_DBAuth", 4));
        QCOMPARE(value(db, "Select FlowCurNo From Equip_DBM"), 2.0);
        // AuthMan is the operator from the run values; the step, state and name list come from the
        // approval rows.
        QCOMPARE(text(db, "Select AuthMan From Equip_DBM"), QStringLiteral("王五"));
        QCOMPARE(text(db, "Select AuthManList From Equip_DBM"), QStringLiteral("甲|乙"));

        QVERIFY(db.ExecuteSql("Insert Into RS_Employee (ID, Code, Name) Values (8, 'P8', '员工')"));
        QVERIFY(db.ExecuteSql("Insert Into RS_DDGL (ID, ObjID, ddDate, NewDepartment, NewHeadShip) Values (1, 8, #2024-01-01#, '前厅', '领班')"));
        QVERIFY(update(db, "RS_DDGL", 8));
        QCOMPARE(text(db, "Select HeadShip From RS_Employee"), QStringLiteral("领班"));
        QVERIFY(db.ExecuteSql("Insert Into RS_KQB (ID, ObjID, TXDate, TXDays, JBDays) Values (1, 8, #2024-03-04#, 1, 3)"));
        QVERIFY(db.ExecuteSql("Insert Into RS_KQB (ID, ObjID, TXDate, TXDays, JBDays) Values (2, 8, #2024-03-20#, 0.5, 0)"));
        // Same month but another year: these 9 days would spoil the March balance if only the
        // month were compared.
        QVERIFY(db.ExecuteSql("Insert Into RS_KQB (ID, ObjID, TXDate, TXDays, JBDays) Values (3, 8, #2023-03-20#, 0, 9)"));
        QVERIFY(db.ExecuteSql("Insert Into RS_KQB (ID, ObjID, TXDate, TXDays, JBDays) Values (4, 8, #2024-06-02#, 0, 4)"));
        // Row 2 is dated March 2024, so that month is counted: 3 days earned less 1 and 0.5 taken
        // gives 1.5.
        QVERIFY(update(db, "RS_KQB", 8, 2));
        QCOMPARE(value(db, "Select HSTxDays From RS_Employee"), 1.5);
        // Without a row ID the clock's month counts, June 2024, where row 4 alone gives 4.
        QVERIFY(update(db, "RS_KQB", 8, 0));
        QCOMPARE(value(db, "Select HSTxDays From RS_Employee"), 4.0);
    }

    // One approval row per document, renumbered on each write, today's date when the record
    // has none; the next flow step after none, a passed and a refused step.
    void approvals_data() { TestDb::AddKinds(); }
    void approvals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(8, 30, 0)));
        QVERIFY(db.ExecuteSql("Insert Into HT_YJS (ID, ObjID, JSMoney) Values (12, 5, 10)"));
        // The select leaves out any date column, so the approval row has to take its date from the
        // clock.
        RecordsetPtr rec = db.OpenRecordset("Select ID, ObjID, JSMoney From HT_YJS Where ID = 12");
        QVERIFY(rec);
        QVERIFY(AddEditAuthList(6001, QStringLiteral("结算"), QStringLiteral("HT_YJS"), *rec, &db));
        QCOMPARE(value(db, "Select Count(*) From HT_Auth"), 1.0);
        QCOMPARE(value(db, "Select ObjID From HT_Auth"), 5.0);
        QVERIFY(text(db, "Select BillDate From HT_Auth").startsWith(QStringLiteral("2024-06-15")));
        // The ID is kept to show that a second write gives the row a new number and still leaves
        // just one row for the document.
        const double firstId = value(db, "Select ID From HT_Auth");
        QVERIFY(AddEditAuthList(6001, QStringLiteral("结算"), QStringLiteral("HT_YJS"), *rec, &db));
        QCOMPARE(value(db, "Select Count(*) From HT_Auth Where OrderID = 12 And OrderType = 6001"), 1.0);
        QVERIFY(value(db, "Select ID From HT_Auth") != firstId);
        QCOMPARE(text(db, "Select TableName From HT_Auth"), QStringLiteral("HT_YJS"));

        QVERIFY(db.ExecuteSql("Insert Into OA_FlowDetail (ID, ObjID, OrderNo, Name) Values (1, 6085, 1, '部门审核')"));
        QVERIFY(db.ExecuteSql("Insert Into OA_FlowDetail (ID, ObjID, OrderNo, Name) Values (2, 6085, 2, '经理审核')"));
        int step = 0;
        // With no approval stored yet, the first step of flow 6085 is due; step returns its
        // number.
        QCOMPARE(GetNextFlowStep(6085, 4, "Equip_DBAuth", step, &db), QStringLiteral("部门审核"));
        QCOMPARE(step, 1);
        QVERIFY(db.ExecuteSql("Insert Into Equip_DBAuth (ID, ObjID, FlowCurNo, AuthResult) Values (1, 4, 1, '通过')"));
        QCOMPARE(GetNextFlowStep(6085, 4, "Equip_DBAuth", step, &db), QStringLiteral("经理审核"));
        QCOMPARE(step, 2);
        // A refused step is due again, so the answer stays at step 2 and does not move on or
        // return to the start.
        QVERIFY(db.ExecuteSql("Insert Into Equip_DBAuth (ID, ObjID, FlowCurNo, AuthResult) Values (2, 4, 2, '退回')"));
        QCOMPARE(GetNextFlowStep(6085, 4, "Equip_DBAuth", step, &db), QStringLiteral("经理审核"));
        QVERIFY(db.ExecuteSql("Update Equip_DBAuth Set AuthResult = '通过' Where ID = 2"));
        // After the last step has passed there is no name to return, and step is one past the end,
        // 3.
        QCOMPARE(GetNextFlowStep(6085, 4, "Equip_DBAuth", step, &db), QString());
        QCOMPARE(step, 3);
    }

    // The message command gives back the default pointer and does nothing else.
    void sendMsg()
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Qt stacks override cursors, and undoing one would bring the other back, so the command
        // has to undo both before overrideCursor returns null.
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        ProcSendMsg();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Override cursors belong to QGuiApplication, so this test can't run with the guiless main.
SPADESK_TEST_MAIN(TestRelTables)
} // namespace tst_reltables
#include "tst_reltables.moc"

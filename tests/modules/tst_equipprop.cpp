// What saving an equipment document does to the register and the monthly figures, and the
// lend-out check before the save.

#include "ModuleTestUtil.h"
#include "TestDb.h"
#include "MsgService.h"
#include "FormHosts.h"
#include "TestMain.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlEquipProp.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "VbRuntime.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_equipprop
{
using namespace ModuleTest;

// The fixed values are what the tests compare with later: keeper 老赵 and department 一楼 show that a
// transfer left them alone, and address 基地 means that the equipment is at home. As in any helper,
// a failed check here returns to the test, which then goes on.
void Equipment(DbAdo &db, int id, const QString &state, const QString &keeper = QStringLiteral("老赵"))
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState, BGMan, UseDepartment, Address) "
                                    "Values (?, ?, '汗蒸房', ?, ?, '一楼', '基地')"),
                 {id, QStringLiteral("E%1").arg(id), state, keeper}));
}

// Writes a movement as a head and a single line that share one ID, so each call in a test needs
// its own number. The register is not touched: a test that wants the equipment to be away by its
// address must update EquipMent itself.
void Move(DbAdo &db, int id, int obj, const QString &type, const QDate &d, const QString &project)
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_IOM (ID, Code, BillDate, ZCIOType, ProjName) Values (?, ?, ?, ?, ?)"),
                 {id, QStringLiteral("IO%1").arg(id), QDateTime(d, QTime(0, 0)), type, project}));
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID) Values (?, ?, ?)"), {id, id, obj}));
}

// Header and row fields are keyed in lower case. Each ID given becomes a row that holds only
// objid; the plan, the record ID, the repaired equipment and the parts lines are for the test to
// set.
EquipDocument Doc(int gridType, QHash<QString, QString> header, QList<int> objs = {})
{
    EquipDocument d;
    d.gridType = gridType;
    d.header = header;
    for (int o : objs)
        d.rows << QHash<QString, QString>{{QStringLiteral("objid"), QString::number(o)}};
    return d;
}

// Most tests put equipment and its earlier records in place, build a document with Doc and pass it
// to CalcProp, the step that carries a saved document over into the register. CalcProp does not
// store the document, so where the figures depend on it the test inserts its record first. Tests
// of questions, log entries and follow-up windows go through gFormServices instead, once
// RegisterEquipDocumentRules has run. What changed is then read back with plain queries.
class TestEquipProp : public QObject
{
    Q_OBJECT
private slots:
    // Each case is one piece of equipment about to be added to a document, given by its state and
    // address. An empty refusal means it may be added. The rows column says whether the document
    // already has a line.
    void rowRefusal_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QString>("field");  // the header field the case sets
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refusal");
        // Any address other than 基地 counts as being out, and the message names that address as the
        // project.
        QTest::newRow("lend out, away") << 6027 << "ZCIOType" << "借出" << 0 << "完好" << "A"
                                        << "该设备已经出库在项目[A]使用，不能重复出库！";
        QTest::newRow("take back, away") << 6027 << "ZCIOType" << "还入" << 0 << "完好" << "A" << "";
        QTest::newRow("lend out, scrapped") << 6027 << "ZCIOType" << "借出" << 0 << "已报废" << "基地"
                                            << "该设备处于[已报废]状态，不能进行出入库操作，只有在完好状态下才能进行出入库操作！";
        // The equipment is scrapped as well, but the refusal is about its place: a take-back looks
        // at where it is and not at its state.
        QTest::newRow("take back, home") << 6027 << "ZCIOType" << "还入" << 0 << "已报废" << "基地"
                                         << "该设备已经入库到基地，不能重复入库！";
        // An empty address means that the equipment has never been issued, so it counts as
        // available.
        QTest::newRow("never issued") << 6027 << "ZCIOType" << "借出" << 0 << "完好" << "" << "";
        QTest::newRow("return, other project") << 6073 << "ProjName" << "A" << 0 << "已报废" << "B"
                                               << "所入库设备是在工程[B]使用，不能入库[A] 工程！";
        // Even scrapped equipment may come back, as long as it returns from the project where it
        // is registered.
        QTest::newRow("return, same project") << 6073 << "ProjName" << "A" << 0 << "已报废" << "A" << "";
        QTest::newRow("transfer, first") << 6053 << "DBType" << "1" << 0 << "完好" << "基地" << "";
        // Same as the case before except for a line already in the document: a transfer between
        // departments carries one piece.
        QTest::newRow("transfer, second") << 6053 << "DBType" << "1" << 1 << "完好" << "基地"
                                          << "部门之间调拨一次只能调拨一台设备！";
        QTest::newRow("transfer, away") << 6053 << "DBType" << "0" << 0 << "完好" << "A"
                                        << "该设备已经出库在项目[A]使用，不能进行调拨！";
        // This document type has no header field to set, so the state alone decides.
        QTest::newRow("demand plan, scrapped") << 4051 << "" << "" << 0 << "已报废" << ""
                                               << "该设备处于[已报废]状态，不能做设备需求引用计划！";
    }
    void rowRefusal()
    {
        QFETCH(int, gridType);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, rows);
        QFETCH(QString, use);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        // A case with rows = 1 gets one line for equipment 9; with 0 the document is still empty.
        // The field name is lowered because the header is searched by lower-case keys.
        EquipDocument d = Doc(gridType, {{field.toLower(), value}}, rows ? QList<int>{9} : QList<int>{});
        // The equipment is passed as plain values, so this check needs no database.
        QCOMPARE(EquipRowRefusal(d, {{QStringLiteral("usestate"), use}, {QStringLiteral("address"), address}}), refusal);
    }

    // Repair and inspection states: only intact equipment goes under repair, only equipment
    // under repair comes back intact.
    void states_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("after");
        // Both engines are crossed with the five state changes, since each case also needs its own
        // columns.
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            QTest::addRow("%s intact to repair", k) << kind << "完好" << "在修" << "正在维修或检验";
            QTest::addRow("%s repaired", k) << kind << "正在维修或检验" << "修复" << "完好";
            QTest::addRow("%s scrapped stays", k) << kind << "已报废" << "修复" << "已报废";
            QTest::addRow("%s lent stays", k) << kind << "借出" << "合格" << "借出";
            // Equipment waiting to be scrapped is not intact, so an inspection in progress does
            // not move it to the repair state.
            QTest::addRow("%s awaiting scrap not repaired", k) << kind << "待报废" << "在检" << "待报废";
        }
    }
    void states()
    {
        QFETCH(int, kind);
        QFETCH(QString, before);
        QFETCH(QString, saved);
        QFETCH(QString, after);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, before);
        EquipDocument d = Doc(6022, {{QStringLiteral("jystate"), saved}}, {1});
        // The quote checks that free text reaches the database as a value and does not end the SQL
        // literal.
        d.rows[0].insert(QStringLiteral("jyresult"), QStringLiteral("O'Brien 合格"));
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        QCOMPARE(Text(db, QStringLiteral("Select UseState From EquipMent Where ID=1")), after);
        // The result is stored in all five cases, also where the equipment's state had to stay as
        // it was.
        QCOMPARE(Text(db, QStringLiteral("Select JYResult From EquipMent Where ID=1")), QStringLiteral("O'Brien 合格"));
    }

    // A repair from 28 Nov 2012 to 5 Jan 2013 recounts November, December and January.
    void repairAcrossMonths_data() { TestDb::AddKinds(); }
    void repairAcrossMonths()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        // The record that saving the document would have left, put in before the months are
        // counted again.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (1, 1, '维修', ?, ?)"),
                     {QDateTime(QDate(2012, 11, 28), QTime(0, 0)), QDateTime(QDate(2013, 1, 5), QTime(0, 0))}));
        EquipDocument d = Doc(6003, {{QStringLiteral("wxdate"), QStringLiteral("2012-11-28")},
                                     {QStringLiteral("wxenddate"), QStringLiteral("2013-01-05")},
                                     {QStringLiteral("wxstate"), QStringLiteral("在修")}});
        d.equipId = 1;
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        // Both end days count. November loses the 28th to the 30th: 22 - 3 = 19.
        QCOMPARE(Text(db, QStringLiteral("Select WHDays From Equip_TJD Where TJYear=2012 And TJMonth=11")).toInt(), 19);
        // December is under repair for all of its 31 days: 22 - 31 = -9. The figure is not held at
        // zero.
        QCOMPARE(Text(db, QStringLiteral("Select WHDays From Equip_TJD Where TJYear=2012 And TJMonth=12")).toInt(), -9);
        // January loses the 1st to the 5th: 22 - 5 = 17.
        QCOMPARE(Text(db, QStringLiteral("Select WHDays From Equip_TJD Where TJYear=2013 And TJMonth=1")).toInt(), 17);
        // The header's 在修 sets two columns: the general state of use, and the repair state in its
        // own words.
        QCOMPARE(Text(db, QStringLiteral("Select UseState From EquipMent Where ID=1")), QStringLiteral("正在维修或检验"));
        QCOMPARE(Text(db, QStringLiteral("Select WXState From EquipMent Where ID=1")), QStringLiteral("在修"));
    }

    // A first- or second-level maintenance marks the running records of its day; saved again
    // it moves its mark, another level clears it. A running record takes the mark of the
    // maintenance that started on its day; without one it changes nothing.
    void maintenanceMarks_data() { TestDb::AddKinds(); }
    void maintenanceMarks()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        // Each record is a run of two hours, so only its start needs to be chosen.
        const auto run = [&](int id, const QDateTime &start, const QString &by1) {
            QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period, BY1, BY2) Values (?, 1, ?, ?, 2, ?, '')"),
                         {id, start, start.addSecs(7200), by1}));
        };
        run(1, QDateTime(QDate(2024, 5, 10), QTime(8, 0)), QString());
        // Ends exactly at midnight, when 11 May begins, but still belongs to 10 May because the
        // start decides. Record 3 starts at that same midnight and belongs to the 11th.
        run(2, QDateTime(QDate(2024, 5, 10), QTime(22, 0)), QString());
        run(3, QDateTime(QDate(2024, 5, 11), QTime(0, 0)), QString());
        // Gives one "BY1/BY2" text for each record in order of ID, so a bare "/" is a record
        // without a mark.
        const auto marks = [&] {
            QStringList out;
            RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select BY1, BY2 From Equip_YX Order By ID"));
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->Value(0).toString() + QLatin1Char('/') + rs->Value(1).toString();
            return out;
        };
        // The start stays at 9 May in every call while the end varies, so the marks can only have
        // followed the end date. The quote in the bill code must survive both the writing and the
        // later search for old marks.
        const auto repair = [&](const QString &level, const QString &end) {
            EquipDocument d = Doc(6003, {{QStringLiteral("wxdate"), QStringLiteral("2024-05-09")},
                                         {QStringLiteral("wxenddate"), end},
                                         {QStringLiteral("wxstate"), QStringLiteral("完成")},
                                         {QStringLiteral("billcode"), QStringLiteral("WX'1")},
                                         {QStringLiteral("bytype"), level}});
            d.equipId = 1;
            QString error;
            QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        };
        repair(QStringLiteral("一保"), QStringLiteral("2024-05-10"));
        // First level goes into BY1, on both runs of 10 May and not on the one at midnight after
        // it.
        QCOMPARE(marks(), (QStringList{"WX'1/", "WX'1/", "/"}));
        repair(QStringLiteral("二保"), QStringLiteral("2024-05-11"));
        // The same bill saved with another level and day first takes back its marks on the 10th,
        // then fills BY2 on the 11th. Without the first step the old runs would still name this
        // bill.
        QCOMPARE(marks(), (QStringList{"/", "/", "/WX'1"}));
        repair(QStringLiteral("大修"), QStringLiteral("2024-05-11"));
        // A level other than these two only takes the marks back.
        QCOMPARE(marks(), (QStringList{"/", "/", "/"}));

        // Now the other direction: the maintenance is there first and the running record is saved
        // after it. It starts at 09:00, two hours after the run of that day, so the match goes by
        // date and not by time.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate, BillCode, BYType) Values (2, 1, ?, 'WX2', '一保')"),
                     {QDateTime(QDate(2024, 5, 12), QTime(9, 0))}));
        run(4, QDateTime(QDate(2024, 5, 12), QTime(7, 0)), QString());
        // No maintenance started on 13 May, so the old mark must still be there after the save.
        run(5, QDateTime(QDate(2024, 5, 13), QTime(7, 0)), QStringLiteral("旧"));
        for (const char *day : {"2024-05-12 07:00:00", "2024-05-13 07:00:00"}) {
            EquipDocument r = Doc(6060, {{QStringLiteral("datel"), QLatin1String(day)}});
            r.equipId = 1;
            QString error;
            QVERIFY2(CalcProp(db, r, &error, EquipBaseDays()), qPrintable(error));
        }
        // Skips the first three records, which the repairs above dealt with.
        QCOMPARE(marks().mid(3), (QStringList{"WX2/", "旧/"}));
    }

    void transfer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dbState");
        QTest::addColumn<QString>("newKeeper");
        QTest::addColumn<QString>("newDept");
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<QString>("dept");
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            QTest::addRow("%s completed", k) << kind << "已完成" << "小钱" << "二楼" << "小钱" << "二楼";
            // An empty new keeper or department means no change, so the value that Equipment wrote
            // stays.
            QTest::addRow("%s no new keeper", k) << kind << "已完成" << "" << "二楼" << "老赵" << "二楼";
            QTest::addRow("%s no new department", k) << kind << "已完成" << "小钱" << "" << "小钱" << "一楼";
            // Until the transfer is completed neither value moves, though both are filled in.
            QTest::addRow("%s not completed", k) << kind << "审批中" << "小钱" << "二楼" << "老赵" << "一楼";
        }
    }
    void transfer()
    {
        QFETCH(int, kind);
        QFETCH(QString, dbState);
        QFETCH(QString, newKeeper);
        QFETCH(QString, newDept);
        QFETCH(QString, keeper);
        QFETCH(QString, dept);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        QString error;
        QVERIFY2(CalcProp(db,
                          Doc(6053, {{QStringLiteral("dbstate"), dbState}, {QStringLiteral("newbgman"), newKeeper},
                                     {QStringLiteral("newdepartment"), newDept}},
                              {1}),
                          &error, EquipBaseDays()),
                 qPrintable(error));
        QCOMPARE(Text(db, QStringLiteral("Select BGMan From EquipMent Where ID=1")), keeper);
        QCOMPARE(Text(db, QStringLiteral("Select UseDepartment From EquipMent Where ID=1")), dept);
        // The progress of the transfer is recorded in every case, also while keeper and department
        // wait.
        QCOMPARE(Text(db, QStringLiteral("Select DBState From EquipMent Where ID=1")), dbState);
    }

    // Scrapping marks the equipment; its row and its figures stay.
    void scrapKeepsRow_data() { TestDb::AddKinds(); }
    void scrapKeepsRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        Equipment(db, 2, QStringLiteral("正在维修或检验"));
        // One document scraps two pieces, so the flag and the reason in the header must reach both
        // rows.
        EquipDocument d = Doc(6074, {{QStringLiteral("delflag"), QStringLiteral("1")},
                                     {QStringLiteral("delreason"), QStringLiteral("锈蚀'严重")}},
                              {1, 2});
        // The lines carry the state each piece has in the register, as the document would show it.
        d.rows[0].insert(QStringLiteral("usestate"), QStringLiteral("完好"));
        d.rows[1].insert(QStringLiteral("usestate"), QStringLiteral("正在维修或检验"));
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        QCOMPARE(Text(db, QStringLiteral("Select Count(*) From EquipMent Where DelFlag=1")).toInt(), 2);
        // Intact equipment becomes 待报废, while equipment under repair keeps its state and only gets
        // the flag and the reason.
        QCOMPARE(Text(db, QStringLiteral("Select UseState From EquipMent Where ID=1")), QStringLiteral("待报废"));
        QCOMPARE(Text(db, QStringLiteral("Select UseState From EquipMent Where ID=2")), QStringLiteral("正在维修或检验"));
        QCOMPARE(Text(db, QStringLiteral("Select DelReason From EquipMent Where ID=2")), QStringLiteral("锈蚀'严重"));
        // The equipment lists (and the pickers over the same view) no longer show them.
        Equipment(db, 3, QStringLiteral("完好"));
        // The view behind the equipment list is named in the configuration database and exists in
        // the data database. The third piece was added so that a view that shows nothing at all
        // cannot pass.
        for (int softId : {5, 6}) {
            const QString view = Text(*gDbSys, QStringLiteral("Select ViewName From SoftParm Where SoftID=%1").arg(softId));
            QCOMPARE(Text(db, QStringLiteral("Select Count(*) From %1").arg(view)).toInt(), 1);
            QCOMPARE(Text(db, QStringLiteral("Select ID From %1").arg(view)).toInt(), 3);
        }
    }

    // A lend-out refuses equipment that is out at another project or not intact.
    void lendOutCheck_data() { TestDb::AddKinds(); }
    void lendOutCheck()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        Equipment(db, 2, QStringLiteral("完好"));
        Equipment(db, 3, QStringLiteral("待报废"));
        // Equipment 1 is still out. Equipment 2 went out and came back on the 5th, so its newest
        // movement is a return. Equipment 3 has no movement and fails on its state alone.
        Move(db, 1, 1, QStringLiteral("借出"), QDate(2024, 3, 1), QStringLiteral("东区工地"));
        Move(db, 2, 2, QStringLiteral("借出"), QDate(2024, 3, 1), QStringLiteral("东区工地"));
        Move(db, 3, 2, QStringLiteral("还入"), QDate(2024, 3, 5), QStringLiteral("东区工地"));
        // Dated after all the movements above, to another project whose name has a quote in it.
        const auto lend = [](int obj) {
            return Doc(6027, {{QStringLiteral("billdate"), QStringLiteral("2024-03-10")},
                              {QStringLiteral("zciotype"), QStringLiteral("借出")},
                              {QStringLiteral("projname"), QStringLiteral("西区'工地")}},
                       {obj});
        };
        QString error;
        QVERIFY(!CheckEquipIO(db, Doc(6027, {}), &error));
        QCOMPARE(error, QStringLiteral("必须要选择相应的设备！"));
        QVERIFY(!CheckEquipIO(db, lend(1), &error));
        // The register still gives 基地 as its address, so this refusal comes from the movements and
        // names the project found there.
        QCOMPARE(error, QStringLiteral("设备[汗蒸房]已借出到项目[东区工地]，不能再借出！"));
        QVERIFY(!CheckEquipIO(db, lend(3), &error));
        QVERIFY2(CheckEquipIO(db, lend(2), &error), qPrintable(error));  // back home since the 5th

        QVERIFY2(CalcProp(db, lend(2), &error, EquipBaseDays()), qPrintable(error));
        // The project name is stored with its quote as typed.
        QCOMPARE(Text(db, QStringLiteral("Select ProjName From EquipMent Where ID=2")), QStringLiteral("西区'工地"));
    }

    // Lend-outs and returns ask the user to check the equipment once more before the save;
    // Cancel refuses the save without a message, OK goes on to the checks.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QString>("ioType");
        QTest::addColumn<QString>("question");
        QTest::newRow("lend out") << 6027 << "借出"
                                  << "是否已经认真检查过出库的设备，单击确定则开始出库，取消后可以继续检查再出库！";
        QTest::newRow("take back") << 6027 << "还入" << "是否确认入库设备，请再仔细检查一遍，单击确定入库？";
        QTest::newRow("return") << 6073 << "" << "是否确认还入所有设备，请再仔细检查一遍，单击确定还入？";
        // A use record moves nothing in or out, so it has no question and passes even though the
        // answer is set to Cancel.
        QTest::newRow("use record") << 6026 << "" << "";
    }
    void saveQuestion()
    {
        QFETCH(int, gridType);
        QFETCH(QString, ioType);
        QFETCH(QString, question);
        TESTDB_OPEN(fx, TestDb::Local);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        // Puts the equipment checks into the form services; the calls below go through those and
        // not straight to CheckEquipIO.
        RegisterEquipDocumentRules();
        EquipDocument d = Doc(gridType, {{QStringLiteral("zciotype"), ioType}, {QStringLiteral("billdate"), "2024-03-10"}}, {1});
        // Holds some text beforehand, so an empty error after Cancel proves that it was cleared. A
        // form can then tell a cancelled save, which shows no message, from a refused one.
        QString error = QStringLiteral("x");
        fx.msg.Answer(MsgService::Cancel);
        // With Cancel as the answer the save passes only where nothing was asked.
        QCOMPARE(gFormServices().EquipCheckSave(db, d, &error), question.isEmpty());
        QCOMPARE(fx.msg.LastText(), question);
        if (question.isEmpty())
            return;
        QCOMPARE(error, QString());
        fx.msg.Answer(MsgService::OK);
        QVERIFY2(gFormServices().EquipCheckSave(db, d, &error), qPrintable(error));
        // An empty document is refused before any question.
        fx.msg.calls.clear();
        // The header is the same but there is no line, so the refusal depends on the equipment
        // alone.
        QVERIFY(!gFormServices().EquipCheckSave(db, Doc(gridType, d.header), &error));
        QCOMPARE(error, QStringLiteral("必须要选择相应的设备！"));
        QVERIFY(fx.msg.calls.isEmpty());
    }

    // A return that brings the project's last equipment home offers to hide the project.
    void returnHidesProject_data() { TestDb::AddKinds(); }
    void returnHidesProject()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        QVERIFY(Exec(db, QStringLiteral("Insert Into HTB (ID, Code, Name) Values (1, 'P1', '东区工地')")));
        Move(db, 1, 1, QStringLiteral("借出"), QDate(2024, 1, 20), QStringLiteral("东区工地"));
        Move(db, 2, 1, QStringLiteral("还入"), QDate(2024, 3, 5), QStringLiteral("东区工地"));
        // Move writes only the movements, so the register is set to the project by hand, as the
        // lend-out would have left it.
        QVERIFY(Exec(db, QStringLiteral("Update EquipMent Set Address='东区工地', ProjName='东区工地' Where ID=1")));
        EquipDocument d = Doc(6073, {{QStringLiteral("billdate"), QStringLiteral("2024-03-05")},
                                     {QStringLiteral("projname"), QStringLiteral("东区工地")}},
                              {1});
        // The condition in which the piece comes back, given for each line.
        d.rows[0].insert(QStringLiteral("iostate"), QStringLiteral("完好"));
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        QCOMPARE(Text(db, QStringLiteral("Select Address From EquipMent Where ID=1")), QStringLiteral("基地"));
        // Out from 20 January: January (12 days), February (29, capped at 22) and March (5).
        QCOMPARE(Text(db, QStringLiteral("Select CKDays From Equip_TJD Where TJMonth=1")).toInt(), 12);
        // January counts the 20th to the 31st with both ends, 12 days, and March the 1st to the
        // 5th. Days out are capped at the 22 base days, unlike repair days, which can take a month
        // below zero.
        QCOMPARE(Text(db, QStringLiteral("Select CKDays From Equip_TJD Where TJMonth=2")).toInt(), 22);
        QCOMPARE(Text(db, QStringLiteral("Select CKDays From Equip_TJD Where TJMonth=3")).toInt(), 5);

        // A recorder of its own takes the question from here on, so it holds no message from the
        // steps before.
        RecordingMsgService msg;
        msg.Answer(MsgService::Yes);
        // The project is given by name. The offer comes because nothing is out there any more, and
        // Yes sets the flag that hides it.
        HideReturnedProject(QStringLiteral("东区工地"));
        QCOMPARE(msg.LastText(), QStringLiteral("项目[东区工地]所出库的设备已经全部归还到基地，是否隐藏该项目？"));
        QCOMPARE(Text(db, QStringLiteral("Select SBIOType From HTB Where ID=1")).toInt(), 1);
    }

    // Equipment goes out once: a lend-out needs its direction, and equipment that is out
    // (by the register's place or by its newest movement) is not lent again, to another
    // project or the same one. Its own lend-out saved again, and a take-back, pass.
    void lendOutRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("direction");  // "-": the layout has no such field
        QTest::addColumn<QString>("lentTo");     // an earlier lend-out of another document
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("ownDocument");    // the document being saved again
        QTest::addColumn<QString>("refusal");
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            // An empty direction and a layout without the field are separate cases with the same
            // refusal: a missing direction must not be taken for a lend-out or a take-back.
            QTest::addRow("%s no direction", k) << kind << "" << "" << "基地" << 0 << "出入类型必须是[借出]或[还入]！";
            QTest::addRow("%s no direction field", k) << kind << "-" << "" << "基地" << 0
                                                       << "出入类型必须是[借出]或[还入]！";
            // The register says the equipment is at home, but a lend-out of another document is
            // still open, and that is enough, even for the same project.
            QTest::addRow("%s out at the same project", k) << kind << "借出" << "西区'工地" << "基地" << 0
                                                           << "设备[汗蒸房]已借出到项目[西区'工地]，不能再借出！";
            // The reverse: there is no movement, but the register has another place. Each source
            // alone is enough to refuse.
            QTest::addRow("%s register says away", k) << kind << "借出" << "" << "B" << 0 << "设备[汗蒸房]已经出库到项目[B]！";
            // Address and movement both say it is out, but through document 7, the one being
            // saved, so changing a saved lend-out stays possible.
            QTest::addRow("%s its own lend-out again", k) << kind << "借出" << "" << "西区'工地" << 7 << "";
            QTest::addRow("%s taken back while out", k) << kind << "还入" << "西区'工地" << "西区'工地" << 0 << "";
        }
    }
    void lendOutRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, direction);
        QFETCH(QString, lentTo);
        QFETCH(QString, address);
        QFETCH(int, ownDocument);
        QFETCH(QString, refusal);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        // Sets the register's place apart from the movements, so that a case can make the two
        // disagree.
        QVERIFY(Exec(db, QStringLiteral("Update EquipMent Set Address=? Where ID=1"), {address}));
        if (!lentTo.isEmpty())
            Move(db, 1, 1, QStringLiteral("借出"), QDate(2024, 3, 1), lentTo);
        // Gives the document being saved again its own movement, with the same date and project as
        // the header below.
        if (ownDocument)
            Move(db, ownDocument, 1, QStringLiteral("借出"), QDate(2024, 3, 10), QStringLiteral("西区'工地"));
        QHash<QString, QString> header{{QStringLiteral("billdate"), QStringLiteral("2024-03-10")},
                                       {QStringLiteral("projname"), QStringLiteral("西区'工地")}};
        if (direction != QStringLiteral("-"))
            header.insert(QStringLiteral("zciotype"), direction);
        EquipDocument d = Doc(6027, header, {1});
        // Tells the check which movement is the document's own; 0 is a new document that has none.
        d.recordId = ownDocument;
        QString error;
        QCOMPARE(CheckEquipIO(db, d, &error), refusal.isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(error, refusal);
        // The refusal comes before the question, so nothing is asked of a refused document.
        if (refusal.startsWith(QStringLiteral("出入类型"))) {
            // From here the same document goes the way a form sends it, with the check ahead of
            // the question.
            RegisterEquipDocumentRules();
            QVERIFY(!gFormServices().EquipCheckSave(db, d, &error));
            QCOMPARE(error, refusal);
            QVERIFY(fx.msg.calls.isEmpty());
        }
    }

    // An inspection under a plan moves the plan on and copies its dates and interval into the
    // register; a plan that is not there, or has no dates, leaves the register as it was.
    void inspectionDates_data() { TestDb::AddKinds(); }
    void inspectionDates()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        const QDateTime d0(QDate(2023, 6, 1), QTime(0, 0));
        // Plan 5 runs every six months and has dates. Plan 6 exists but has none to copy.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_JYJH (ID, ObjID, JHType, Period, PeriodUnit, DateL, DateN, JHState) "
                                        "Values (5, 1, 0, 6, '月', ?, ?, 1), (6, 1, 0, 1, '年', Null, Null, 1)"),
                     {d0, d0.addMonths(6)}));
        // Plan 99 does not exist. This and the plan without dates both count as success: having
        // nothing to copy must not make the save fail.
        QVERIFY(UpdateEquipMentJYDate(db, 1, 99));
        QVERIFY(UpdateEquipMentJYDate(db, 1, 6));
        QVERIFY(Value(db, QStringLiteral("Select JYDateN From EquipMent Where ID=1")).isNull());
        EquipDocument d = Doc(6022, {{QStringLiteral("jydate"), QStringLiteral("2024-01-31")},
                                     {QStringLiteral("jystate"), QStringLiteral("合格")}},
                              {1});
        // For an inspection the plan is named on the line and not in the document's relId, so each
        // piece can have its own.
        d.rows[0].insert(QStringLiteral("relid"), QStringLiteral("5"));
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        QCOMPARE(Vb::CDate(Value(db, QStringLiteral("Select JYDateL From EquipMent Where ID=1"))).date(), QDate(2024, 1, 31));
        // Six months after the inspection of 31 January; the next date stored before, 1 December
        // 2023, plays no part.
        QCOMPARE(Vb::CDate(Value(db, QStringLiteral("Select JYDateN From EquipMent Where ID=1"))).date(), QDate(2024, 7, 31));
        // The interval is stored as one text, the number followed by the unit.
        QCOMPARE(Text(db, QStringLiteral("Select JYPeriod From EquipMent Where ID=1")), QStringLiteral("6月"));
    }

    // A lend-out opened from a maintenance plan executes it on its date; one that is not
    // leaves every plan as it is. A take-back brings the equipment home.
    void lendOutExecutesPlan_data() { TestDb::AddKinds(); }
    void lendOutExecutesPlan()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        const QDateTime d0(QDate(2024, 1, 31), QTime(0, 0));
        // The next date starts as 31 January plus one month, cut to 29 February 2024.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, Period, PeriodUnit, DateL, DateN, JHState) "
                                        "Values (3, 1, 0, 1, '月', ?, ?, 1)"),
                     {d0, d0.addMonths(1)}));
        EquipDocument d = Doc(6027, {{QStringLiteral("billdate"), QStringLiteral("2024-03-31")},
                                     {QStringLiteral("zciotype"), QStringLiteral("借出")},
                                     {QStringLiteral("projname"), QStringLiteral("东区")}},
                              {1});
        // Only the line names the plan here and the document's relId is still 0. For a lend-out
        // this must not execute it, unlike the inspection above.
        d.rows[0].insert(QStringLiteral("relid"), QStringLiteral("3"));
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        // Still the date from the start, so the plan was not touched.
        QCOMPARE(Vb::CDate(Value(db, QStringLiteral("Select DateN From Equip_WXJH"))).date(), QDate(2024, 2, 29));
        // Now the document itself was opened from the plan, and the same save executes it.
        d.relId = 3;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        QCOMPARE(Vb::CDate(Value(db, QStringLiteral("Select DateL From Equip_WXJH"))).date(), QDate(2024, 3, 31));
        // 31 March, the bill date, plus one month gives 30 April.
        QCOMPARE(Vb::CDate(Value(db, QStringLiteral("Select DateN From Equip_WXJH"))).date(), QDate(2024, 4, 30));
        QCOMPARE(Text(db, QStringLiteral("Select Address From EquipMent Where ID=1")), QStringLiteral("东区"));
        // Taken back on a lend-out form, the equipment is home, not at the project it left.
        d.header.insert(QStringLiteral("zciotype"), QStringLiteral("还入"));
        // Takes the plan away again, so this save is about the place only.
        d.relId = 0;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        QCOMPARE(Text(db, QStringLiteral("Select Address From EquipMent Where ID=1")), QStringLiteral("基地"));
        // The header still names 东区, but with a take-back both the address and the project go back
        // to 基地.
        QCOMPARE(Text(db, QStringLiteral("Select ProjName From EquipMent Where ID=1")), QStringLiteral("基地"));
    }

    // Taking scrapped equipment off the register is asked before anything is written; once
    // answered OK each piece leaves one entry in the operation log. A scrap that keeps the
    // equipment on the register asks nothing and logs nothing.
    void scrapAsksAndLogs_data() { TestDb::AddKinds(); }
    void scrapAsksAndLogs()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1, QStringLiteral("完好"));
        Equipment(db, 2, QStringLiteral("完好"));
        RegisterEquipDocumentRules();
        const QString question = QStringLiteral("以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,"
                                                "是否从主设备表中移除这些设备？");
        EquipDocument d = Doc(6074, {{QStringLiteral("delflag"), QStringLiteral("2")},  // a ticked box
                                     {QStringLiteral("delreason"), QStringLiteral("老化")}},
                              {1, 2});
        // The codes go into the log entries, so each line needs its own.
        d.rows[0].insert(QStringLiteral("code"), QStringLiteral("E1"));
        d.rows[1].insert(QStringLiteral("code"), QStringLiteral("E2"));
        QString error = QStringLiteral("x");
        // Cancel comes first: the save is refused with an empty error, so the form stays quiet as
        // it does for the lend-out question.
        fx.msg.Answer(MsgService::Cancel);
        QVERIFY(!gFormServices().EquipCheckSave(db, d, &error));
        QCOMPARE(fx.msg.LastText(), question);
        QCOMPARE(error, QString());
        fx.msg.Answer(MsgService::OK);
        QVERIFY(gFormServices().EquipCheckSave(db, d, &error));
        // The writing happens in this second step, after the check has passed; the check alone
        // logs nothing.
        QVERIFY2(gFormServices().EquipAfterSave(db, d, &error), qPrintable(error));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From Sys_Log Where Operation='报废设备' And Action='报废'")), 2);
        // Each entry carries the code of its own piece as the bill code, so the first in order is
        // E1.
        QCOMPARE(Text(db, QStringLiteral("Select BillCode From Sys_Log Where Operation='报废设备' Order By BillCode")),
                 QStringLiteral("E1"));
        // The box arrives as "2" but the register stores 1, the value that the lists filter on.
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From EquipMent Where DelFlag=1")), 2);

        fx.msg.calls.clear();
        Equipment(db, 3, QStringLiteral("完好"));
        // With the flag at 0 the equipment stays on the register: there is no question, and the
        // two log entries from before remain the only ones.
        EquipDocument keep = Doc(6074, {{QStringLiteral("delflag"), QStringLiteral("0")}}, {3});
        QVERIFY(gFormServices().EquipCheckSave(db, keep, &error));
        QVERIFY(fx.msg.calls.isEmpty());
        QVERIFY2(gFormServices().EquipAfterSave(db, keep, &error), qPrintable(error));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From Sys_Log Where Operation='报废设备'")), 2);
        QCOMPARE(Text(db, QStringLiteral("Select UseState From EquipMent Where ID=3")), QStringLiteral("待报废"));
    }

    // A repair by our own staff with a new parts line makes the parts requisition from the
    // parts warehouse (made again, not twice, on a second save), and its window opens once
    // the save is committed; an outside firm's repair, or one whose lines are all from
    // before, makes none.
    void repairRequisition_data()
    {
        // A requisition needs two things at once: own staff, which is type "0", and a line with
        // edit flag 0, which means new. Each case without one turns a single condition off, apart
        // from the last, which has neither a type nor a line.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corpType");
        QTest::addColumn<int>("editFlag");  // -1: no parts line
        QTest::addColumn<int>("made");
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            QTest::addRow("%s own staff, new part", k) << kind << "0" << 0 << 1;
            QTest::addRow("%s outside firm", k) << kind << "2" << 0 << 0;
            QTest::addRow("%s old parts only", k) << kind << "0" << 1 << 0;
            QTest::addRow("%s no parts", k) << kind << "" << -1 << 0;
        }
    }
    void repairRequisition()
    {
        QFETCH(int, kind);
        QFETCH(QString, corpType);
        QFETCH(int, editFlag);
        QFETCH(int, made);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        gParmSet().AllowZeroKC = 1;
        Equipment(db, 1, QStringLiteral("完好"));
        QVERIFY(Exec(db, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, MtlType, CostPrice) Values (1, 'PJ1', '加热管', 0, 0)")));
        RegisterEquipDocumentRules();
        QStringList opened;
        // Replaces the window that would open for the saved bill with a note of its arguments: the
        // list, the code of the repair it came from and whether it is modal.
        gOpeners().bills.SavedBill = [&](const clsOrder &bill, int listId, bool modal) {
            opened << QStringLiteral("%1 %2 %3").arg(listId).arg(bill.OldCode).arg(modal);
            return OpenResult{};
        };
        EquipDocument d = Doc(6003, {{QStringLiteral("wxdate"), QStringLiteral("2024-05-09")},
                                     {QStringLiteral("wxenddate"), QStringLiteral("2024-05-10")},
                                     {QStringLiteral("wxstate"), QStringLiteral("完成")},
                                     {QStringLiteral("billcode"), QStringLiteral("WX1")},
                                     {QStringLiteral("wxcorptype"), corpType}});
        d.equipId = 1;
        // With -1 the document gets no line at all, which is not the same as a line from before.
        if (editFlag >= 0) {
            clsMtlPtr part = clsMtl::New();
            part->Code = QStringLiteral("PJ1");
            part->name = QStringLiteral("加热管");
            part->SetAmount(2);
            part->EditFlag = editFlag;
            d.lines << part;
        }
        // Saves the same document twice in the order a form uses: check, work inside the save,
        // then the step after the commit. The window belongs to the last step, because the bill it
        // shows must be committed by then.
        for (int save = 0; save < 2; ++save) {
            QString error;
            QVERIFY2(gFormServices().EquipCheckSave(db, d, &error), qPrintable(error));
            QVERIFY2(gFormServices().EquipAfterSave(db, d, &error), qPrintable(error));
            gFormServices().EquipAfterCommit();
        }
        // The requisition is found through OldCode, which holds the repair's bill code. One is
        // left after two saves, so the second replaced the first.
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=51 And OldCode='WX1'")), made);
        // Every save that makes a requisition opens its window once, hence two.
        QCOMPARE(opened.size(), made ? 2 : 0);
        if (made) {
            // List 51, repair WX1, and 1 for a modal window.
            QCOMPARE(opened.first(), QStringLiteral("51 WX1 1"));
            QCOMPARE(Text(db, QStringLiteral("Select OutCK From JXC_IOCK Where OrderType=51")), QStringLiteral("配件仓库"));
        }
    }
};

SPADESK_TEST_MAIN(TestEquipProp)
} // namespace tst_equipprop
#include "tst_equipprop.moc"

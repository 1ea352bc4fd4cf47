// One piece of equipment through its life in the program as shipped, on both engines: it is
// registered with its start date and life, lent out from the navigator's 设备出库 (refused
// without its direction, refused a second time while out), taken back with 设备归还,
// repaired with a part (the parts requisition is made), inspected under its plan (the
// register shows the plan's new dates), and scrapped by 自动报废 once its life has run out.
// The month figures the documents leave are those counted by hand.

#include "Clock.h"
#include "DocServices.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "Wiring.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "dlgInputEx.h"
#include "mdlDbSys.h"
#include "mdlDoc.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlNav.h"
#include "mdlParmSet.h"

#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

namespace tst_equiplife
{
QVariant value(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}
QString text(DbAdo &db, const QString &sql) { return value(db, sql).toString(); }
QDate dateOf(DbAdo &db, const QString &sql) { return Vb::CDate(value(db, sql)).date(); }
int number(DbAdo &db, const QString &sql) { return int(Vb::Val(value(db, sql).toString())); }

// A new record of the form: for an equipment (a repair opened from it), or executing a plan.
RecordFormRequest newRecord(int gridType, const char *table, int equipment, int plan)
{
    RecordFormRequest r;
    r.operType = 2;
    r.gridType = gridType;
    r.table = QLatin1String(table);
    r.groupId = equipment;
    r.relId = plan;
    return r;
}

// The program put together as it starts, with Admin logged in.
void startProgram()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    WireApplication();
    InitGridDispFromDB();
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
}

void set(InputExController &c, const char *field, const QString &v)
{
    ControlItem *i = c.Items()->GetItem(QLatin1String(field));
    QVERIFY2(i, field);
    i->SetText(v);
}

class TestEquipLife : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gSysVer = 1;
    }
    void lifeOfAnAsset_data() { TestDb::AddKinds(); }
    void lifeOfAnAsset();
    void everyFormSaves_data();
    void everyFormSaves();
    void typedPlanState_data();
    void typedPlanState();
};

// Each shipped equipment form takes what a user types (and the equipment picked into its
// lines, or the one it was opened for) and saves it, with the register or figures it moves.
void TestEquipLife::everyFormSaves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("gridType");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fields");  // "Field=value;..."
    QTest::addColumn<bool>("lines");      // the equipment is picked into its lines
    QTest::addColumn<QString>("check");   // a query ...
    QTest::addColumn<QString>("expected");  // ... and its answer
    for (int kind : {0, 1}) {
        const char *k = kind ? "postgres" : "sqlite";
        QTest::addRow("%s use", k) << kind << 6026 << "Equip_SYM" << "SYBeginDate=2024-05-06;SYEndDate=2024-05-08" << true
                                   << "Select SYDays From Equip_TJD Where TJMonth=5" << "3";
        QTest::addRow("%s transfer", k) << kind << 6053 << "Equip_DBM"
                                        << "BillDate=2024-05-06;DBState=已完成;NewDepartMent=足浴部;NewBGMan=小王" << true
                                        << "Select UseDepartment From EquipMent" << "足浴部";
        QTest::addRow("%s scrap", k) << kind << 6074 << "Equip_BFM" << "BillDate=2024-05-06;DelReason=老化" << true
                                     << "Select UseState From EquipMent" << "待报废";
        QTest::addRow("%s demand plan", k) << kind << 4051 << "Equip_XQM" << "BillDate=2024-05-06;ProjName=C项目" << true
                                           << "Select Count(*) From Equip_XQD" << "1";
        QTest::addRow("%s running", k) << kind << 6060 << "Equip_YX"
                                       << "DateL=2024-05-06;DateN=2024-05-06;Period=5" << false
                                       << "Select LJYZHours From Equip_YX" << "5";
        QTest::addRow("%s maintenance plan", k) << kind << 6021 << "Equip_WXJH"
                                                << "Name=季保;JHType=固定时间循环;Period=3;PeriodUnit=月;"
                                                   "DateL=2024-05-06;DateN=2099-08-06;JHState=有效"
                                                << false << "Select JHState From Equip_WXJH" << "6";
        QTest::addRow("%s inspection plan", k) << kind << 6025 << "Equip_JYJH"
                                               << "Name=年检;JHType=固定时间循环;Period=1;PeriodUnit=年;"
                                                  "DateL=2024-05-06;DateN=2099-05-06;JHState=有效"
                                               << false << "Select PeriodUnit From Equip_JYJH" << "年";
    }
}

void TestEquipLife::everyFormSaves()
{
    QFETCH(int, kind);
    QFETCH(int, gridType);
    QFETCH(QString, table);
    QFETCH(QString, fields);
    QFETCH(bool, lines);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    startProgram();
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::OK);
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, Name, UseState, Address, UseDepartment, Amount) "
                          "Values (1, 'SB-01', '蒸汽发生器', '完好', '基地', '洗浴部', 1)"));
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.show();
        InputExController &c = dlg.Ctl();
        for (const QString &pair : fields.split(QLatin1Char(';'))) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            ControlItem *i = c.Items()->GetItem(name);
            QVERIFY2(i, qPrintable(name));
            const QString v = pair.section(QLatin1Char('='), 1);
            // A drop-down's word is chosen from its list (filled as it takes the focus), as a
            // user does.
            if (i->cmbBox)
                c.Items()->RaiseGotFocus(*i);
            if (const int at = i->cmbBox ? i->cmbBox->findText(v) : -1; at >= 0)
                i->cmbBox->setCurrentIndex(at);
            else
                i->SetText(v);
        }
        if (lines) {
            dlg.SetControlText(QStringLiteral("SB-01"), QStringLiteral("蒸汽发生器"), 1);
            QCOMPARE(c.grdPage().Rows(), 2);
        }
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    });
    QCOMPARE(ObjectAddEdit(newRecord(gridType, table.toLatin1().constData(), lines ? 0 : 1, 0)), 1);
    QCOMPARE(number(db, QStringLiteral("Select Count(*) From ") + table), 1);
    QCOMPARE(text(db, check), expected);
    QVERIFY(!msgs.Saw(QStringLiteral("是否从主设备表中移除这些设备？")));
}

// A plan state typed into its drop-down (as an input method commits a word) is taken for the
// entry that offers the word, then recomputed from the next date; a word the list does not
// offer is refused with a message that names the field, and nothing is saved.
void TestEquipLife::typedPlanState_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");  // -1: refused
    for (int kind : {0, 1}) {
        const char *k = kind ? "postgres" : "sqlite";
        QTest::addRow("%s active", k) << kind << "有效" << 6;
        QTest::addRow("%s due word", k) << kind << " 明日计划 " << 6;
        QTest::addRow("%s ended", k) << kind << "结束" << 0;
        QTest::addRow("%s unknown word", k) << kind << "进行中" << -1;
        QTest::addRow("%s number", k) << kind << "1" << -1;
    }
}

void TestEquipLife::typedPlanState()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    startProgram();
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::OK);
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, Name, UseState) Values (1, 'SB-01', '蒸汽发生器', '完好')"));
    bool refusedShown = false;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.show();
        InputExController &c = dlg.Ctl();
        set(c, "Name", "季保");
        set(c, "Period", "3");
        set(c, "PeriodUnit", "月");
        set(c, "DateL", "2024-05-06");
        set(c, "DateN", "2099-08-06");
        ControlItem *type = c.Items()->GetItem("JHType");
        QVERIFY(type && type->cmbBox);
        type->cmbBox->setCurrentIndex(type->cmbBox->findText(QStringLiteral("固定时间循环")));
        ControlItem *state = c.Items()->GetItem("JHState");
        QVERIFY(state && state->cmbBox && state->cmbBox->lineEdit());
        c.Items()->RaiseGotFocus(*state);
        QLineEdit *edit = state->cmbBox->lineEdit();
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(edit, &commit);
        QCOMPARE(state->cmbBox->currentText(), typed);
        dlg.RunCommand("OK");
        if (stored >= 0) {
            QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
            return;
        }
        QVERIFY(dlg.isVisible());
        refusedShown = msgs.LastText().contains(QStringLiteral("计划状态"))
                       && msgs.LastText().contains(typed.trimmed());
        dlg.close();
    });
    ObjectAddEdit(newRecord(6021, "Equip_WXJH", 1, 0));
    if (stored < 0) {
        QVERIFY2(refusedShown, qPrintable(msgs.LastText()));
        QCOMPARE(number(db, "Select Count(*) From Equip_WXJH"), 0);
    } else {
        QCOMPARE(number(db, "Select Count(*) From Equip_WXJH"), 1);
        QCOMPARE(number(db, "Select JHState From Equip_WXJH"), stored);
    }
}

void TestEquipLife::lifeOfAnAsset()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    startProgram();
    gParmSet().AllowZeroKC = 1;  // the part is fitted from an empty parts warehouse
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::OK);
    // The requisition's bill window is the bill window's own concern: here it is noted.
    QStringList billsOpened;
    gOpeners().bills.SavedBill = [&](const clsOrder &bill, int listId, bool) {
        billsOpened << QStringLiteral("%1:%2").arg(listId).arg(bill.Code);
        return OpenResult{};
    };
    Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, MtlType, CostPrice) Values (1, 'PJ-01', '加热管', 0, 0)"));

    std::function<void(dlgInputEx &)> step;
    SetInputDialogRunner([&](dlgInputEx &dlg) {
        dlg.show();
        step(dlg);
    });

    // Registered: started on 2023-01-01 with a life of one and a half years.
    step = [&](dlgInputEx &dlg) {
        InputExController &c = dlg.Ctl();
        QCOMPARE(c.Items()->GetItem("UseState")->Text(), QStringLiteral("完好"));
        set(c, "Code", "SB-01");
        set(c, "Name", "蒸汽发生器");
        set(c, "BeginDate", "2023-01-01");
        set(c, "UseYears", "1.5");
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    };
    FlexGrid list;
    list.SetCols(3);
    list.SetRows(1);
    list.SetColKey(1, "ID");
    list.SetColKey(2, "Code");
    RecordFormRequest reg;
    reg.gridType = 6001;
    reg.table = QStringLiteral("EquipMent");
    reg.grid = &list;
    QCOMPARE(ObjectAddEdit(reg), 1);
    const int equip = number(db, "Select ID From EquipMent Where Code='SB-01'");
    QVERIFY(equip > 0);
    QCOMPARE(dateOf(db, "Select BeginDate From EquipMent"), QDate(2023, 1, 1));
    QCOMPARE(value(db, "Select UseYears From EquipMent").toDouble(), 1.5);

    // Lent out on 2024-03-10 to project A; a document without its direction is refused, and
    // nothing is saved until it has one.
    step = [&](dlgInputEx &dlg) {
        InputExController &c = dlg.Ctl();
        set(c, "BillDate", "2024-03-10");
        set(c, "ProjName", "A项目");
        dlg.SetControlText("SB-01", "蒸汽发生器", equip);
        QCOMPARE(c.grdPage().Rows(), 2);
        QCOMPARE(c.grdPage().TextMatrix(1, c.grdPage().ColIndex("IOState")), QStringLiteral("完好"));
        set(c, "ZCIOType", "");
        dlg.RunCommand("OK");
        QVERIFY(dlg.isVisible());
        QCOMPARE(msgs.LastText(), QStringLiteral("出入类型不能为空"));
        set(c, "ZCIOType", "外借");
        dlg.RunCommand("OK");
        QVERIFY(dlg.isVisible());
        QCOMPARE(msgs.LastText(), QStringLiteral("出入类型必须是[借出]或[还入]！"));
        QCOMPARE(number(db, "Select Count(*) From Equip_IOM"), 0);
        set(c, "ZCIOType", "借出");
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
        QVERIFY(msgs.Saw(QStringLiteral("是否已经认真检查过出库的设备，单击确定则开始出库，取消后可以继续检查再出库！")));
    };
    mdlNav::WinCmdMsg(1804);
    QCOMPARE(text(db, "Select Address From EquipMent"), QStringLiteral("A项目"));
    QCOMPARE(number(db, "Select Count(*) From v_Equip_IOD Where ZCIOType='借出'"), 1);

    // Out at A: another lend-out does not take it, not even to the same project.
    step = [&](dlgInputEx &dlg) {
        InputExController &c = dlg.Ctl();
        set(c, "ZCIOType", "借出");
        set(c, "ProjName", "B项目");
        dlg.SetControlText("SB-01", "蒸汽发生器", equip);
        QCOMPARE(msgs.LastText(), QStringLiteral("该设备已经出库在项目[A项目]使用，不能重复出库！"));
        QCOMPARE(c.grdPage().Rows(), 1);
        dlg.close();  // "save?" is not answered Yes: the empty document is not kept
    };
    mdlNav::WinCmdMsg(1804);
    QCOMPARE(number(db, "Select Count(*) From Equip_IOM"), 1);

    // Back home from A on 2024-03-20.
    step = [&](dlgInputEx &dlg) {
        InputExController &c = dlg.Ctl();
        QCOMPARE(c.Items()->GetItem("ZCIOType")->Text(), QStringLiteral("还入"));
        set(c, "BillDate", "2024-03-20");
        set(c, "ProjName", "A项目");
        dlg.SetControlText("SB-01", "蒸汽发生器", equip);
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
        QVERIFY(msgs.Saw(QStringLiteral("是否确认还入所有设备，请再仔细检查一遍，单击确定还入？")));
    };
    mdlNav::WinCmdMsg(1805);
    QCOMPARE(text(db, "Select Address From EquipMent"), QStringLiteral("基地"));
    QCOMPARE(text(db, "Select UseState From EquipMent"), QStringLiteral("完好"));

    // Repaired by our own staff from 2024-04-02 to 2024-04-04 with one part.
    step = [&](dlgInputEx &dlg) {
        InputExController &c = dlg.Ctl();
        set(c, "WXDate", "2024-04-02");
        set(c, "WXEndDate", "2024-04-04");
        set(c, "WXType", "维修");
        set(c, "WXState", "已修好");
        clsMtlPtr part = clsMtl::New();
        part->Code = QStringLiteral("PJ-01");
        part->name = QStringLiteral("加热管");
        part->SetAmount(2);
        dlg.InsertMtl(part, true);
        QCOMPARE(c.grdPage().Rows(), 2);
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    };
    QCOMPARE(ObjectAddEdit(newRecord(6003, "Equip_WX", equip, 0)), 1);
    const QString repairCode = text(db, "Select BillCode From Equip_WX");
    QVERIFY(!repairCode.isEmpty());
    QCOMPARE(number(db, "Select Count(*) From Equip_WXD"), 1);
    QCOMPARE(number(db, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=51 And OldCode='%1'").arg(repairCode)), 1);
    QCOMPARE(text(db, QStringLiteral("Select OutCK From JXC_IOCK Where OrderType=51 And OldCode='%1'").arg(repairCode)),
             QStringLiteral("配件仓库"));
    QCOMPARE(billsOpened.size(), 1);
    QVERIFY(billsOpened.first().startsWith(QStringLiteral("51:")));

    // Inspected under its yearly plan on 2024-06-15: the plan moves on and so do the
    // register's dates.
    QVERIFY(db.ExecuteSqlParams(
        "Insert Into Equip_JYJH (ID, ObjID, Code, Name, JHType, Period, PeriodUnit, DateL, DateN, JHState) "
        "Values (1, ?, 'JH1', '年检', 0, 1, '年', ?, ?, 1)",
        {equip, QDateTime(QDate(2023, 6, 1), QTime(0, 0)), QDateTime(QDate(2024, 6, 1), QTime(0, 0))}));
    step = [&](dlgInputEx &dlg) {
        InputExController &c = dlg.Ctl();
        QCOMPARE(c.grdPage().Rows(), 2);  // the plan's equipment
        set(c, "JYDate", "2024-06-15");
        set(c, "JYState", "合格");
        dlg.RunCommand("OK");
        QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    };
    QCOMPARE(ObjectAddEdit(newRecord(6022, "Equip_JYJLM", 0, 1)), 1);
    QCOMPARE(dateOf(db, "Select DateN From Equip_JYJH"), QDate(2025, 6, 15));
    QCOMPARE(dateOf(db, "Select JYDateL From EquipMent"), QDate(2024, 6, 15));
    QCOMPARE(dateOf(db, "Select JYDateN From EquipMent"), QDate(2025, 6, 15));
    QCOMPARE(text(db, "Select JYPeriod From EquipMent"), QStringLiteral("1年"));
    QCOMPARE(text(db, "Select JYState From EquipMent"), QStringLiteral("合格"));

    // The month figures, counted by hand: out 10 to 20 March (11 days, all of it on site and
    // intact, used 11 days), repaired 2 to 4 April (3 days off the 22 intact days).
    const QString march = QStringLiteral(" From Equip_TJD Where TJYear=2024 And TJMonth=3");
    QCOMPARE(number(db, "Select CKDays" + march), 11);
    QCOMPARE(number(db, "Select LYDays" + march), 11);
    QCOMPARE(number(db, "Select XCWHDays" + march), 11);
    QCOMPARE(number(db, "Select WHDays" + march), 22);
    QCOMPARE(number(db, "Select WHDays From Equip_TJD Where TJYear=2024 And TJMonth=4"), 19);
    QCOMPARE(number(db, "Select CKDays From Equip_TJS Where TJYear=2024 And TJSeason=1"), 11);
    // The analyses of the report tree's equipment branch read them on either engine: the
    // month figures (6065) and the plans due (6032, 6036; the inspection plan is a year off).
    const auto analysis = [&](int id) {
        return db.OpenRecordset(text(*gDbSys, QStringLiteral("Select SqlQuery From AnlyList Where ID=%1").arg(id)));
    };
    RecordsetPtr figures = analysis(6065);
    QVERIFY2(figures, qPrintable(db.LastError()));
    int marchRows = 0;
    for (; !figures->Eof(); figures->MoveNext())
        if (figures->Value(QStringLiteral("TJMonth")).toInt() == 3) {
            ++marchRows;
            QCOMPARE(figures->Value(QStringLiteral("Code")).toString(), QStringLiteral("SB-01"));
            QCOMPARE(int(figures->Value(QStringLiteral("CKDays")).toDouble()), 11);
        }
    QCOMPARE(marchRows, 1);
    for (int id : {6032, 6036}) {
        RecordsetPtr due = analysis(id);
        QVERIFY2(due, qPrintable(db.LastError()));
        QCOMPARE(due->RecordCount(), 0);
    }
    // The statistics window's 重新计算完好利用天数 for May gives the month its base days.
    QVERIFY(gOpeners().modules.PrepareEquipMonth && gOpeners().modules.PrepareEquipMonth(2024, 5, QString()));
    QCOMPARE(number(db, "Select WHDays From Equip_TJD Where TJYear=2024 And TJMonth=5"), 22);

    // Its life has run out by August: 自动报废 of the register's window scraps it.
    Clock::SetFixed(QDateTime(QDate(2024, 8, 1), QTime(9, 0)));
    QVERIFY(gDocServices().EquipAutoScrap);
    gDocServices().EquipAutoScrap();
    QCOMPARE(text(db, "Select UseState From EquipMent"), QStringLiteral("已报废"));
    QVERIFY2(msgs.LastText().startsWith(QStringLiteral("自动报废成功，共报废 1个资产！")), qPrintable(msgs.LastText()));
    QVERIFY(msgs.LastText().contains(QStringLiteral("[SB-01]蒸汽发生器")));
}

SPADESK_TEST_MAIN(TestEquipLife)
} // namespace tst_equiplife
#include "tst_equiplife.moc"

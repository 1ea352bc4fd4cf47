// Plan states follow the days to the next date or the running hours, and executing a plan
// moves its dates on.

#include "ModuleTestUtil.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlEquipPlan.h"
#include "mdlEquipProp.h"
#include "FakeMainWindow.h"
#include "WindowOpeners.h"
#include "mdlRpt.h"

#include <QtTest>

namespace tst_equipplan
{
using namespace ModuleTest;

// The day all states are worked out from, so the expected numbers do not move with the calendar.
const QDate kToday(2024, 3, 10);

// Month comes before day, and the time is midnight.
QDateTime Day(int m, int d, int y = 2024) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

class TestEquipPlan : public QObject
{
    Q_OBJECT
private slots:
    // The states go by whole days left: 2 when the date has passed, 3 today, 4 tomorrow, 5 from 2
    // to 30 days and 6 beyond that. Both sides of the 30-day limit are tested: 9 April is 30 days
    // after 10 March, 10 April is 31.
    void dayState_data()
    {
        QTest::addColumn<QDate>("next");
        QTest::addColumn<int>("state");
        QTest::newRow("past") << QDate(2024, 3, 9) << 2;
        QTest::newRow("today") << kToday << 3;
        QTest::newRow("tomorrow") << QDate(2024, 3, 11) << 4;
        QTest::newRow("in 2 days") << QDate(2024, 3, 12) << 5;
        QTest::newRow("in 30 days") << QDate(2024, 4, 9) << 5;
        QTest::newRow("in 31 days") << QDate(2024, 4, 10) << 6;
    }
    void dayState()
    {
        QFETCH(QDate, next);
        QFETCH(int, state);
        QCOMPARE(EquipPlanDayState(kToday, next), state);
    }

    void allStates_data() { TestDb::AddKinds(); }
    void allStates()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        // Plans 1 and 2 share the same past date and differ in their stored state: 0 marks an
        // ended plan, which the pass must not bring back. Plan 3 has another type and plan 4 has
        // no date.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, DateN, JHState) Values (1, 1, 0, ?, 1), "
                                        "(2, 1, 0, ?, 0), (3, 1, 2, ?, 1), (4, 1, 0, Null, 1)"),
                     {Day(3, 9), Day(3, 9), Day(3, 11)}));
        QVERIFY(UpdateJHStateAll(db, QStringLiteral("equip_wxjh"), kToday));
        QCOMPARE(Value(db, QStringLiteral("Select JHState From Equip_WXJH Where ID=1")).toInt(), 2);
        QCOMPARE(Value(db, QStringLiteral("Select JHState From Equip_WXJH Where ID=2")).toInt(), 0);  // ended
        QCOMPARE(Value(db, QStringLiteral("Select JHState From Equip_WXJH Where ID=3")).toInt(), 4);  // any type
        QCOMPARE(Value(db, QStringLiteral("Select JHState From Equip_WXJH Where ID=4")).toInt(), 1);  // no date
        // Only plan tables are accepted; the equipment register is refused although it exists.
        QVERIFY(!UpdateJHStateAll(db, QStringLiteral("EquipMent"), kToday));

        // The openers the main and statistics windows call.
        RegisterEquipPlans();
        QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '锅炉')")));
        QVERIFY(gOpeners().modules.PrepareEquipMonth(2024, 3, QString()));
        // With no repair in the month the equipment gets the full 22 base days.
        QCOMPARE(Value(db, QStringLiteral("Select WHDays From Equip_TJD Where ObjID=1 And TJMonth=3")).toInt(), 22);
        // A month outside the calendar is refused and not carried over into the next year.
        QVERIFY(!gOpeners().modules.PrepareEquipMonth(2024, 13, QString()));
        // The plan list's pass shows its progress and marks the reminder of the plans due.
        FakeMainWindow main;
        // Emptied first, so that a mark found afterwards was set by this pass.
        gdicTipMark().clear();
        gOpeners().modules.UpdatePlanStates(QStringLiteral("Equip_WXJH"));
        // The progress is switched on, counted up to 100 and switched off again, so no indicator
        // stays on the main window.
        QCOMPARE(main.progress, (QStringList{QStringLiteral("on 开始更新计划ID"), "50", "100", "off"}));
        QVERIFY(gdicTipMark().contains(QStringLiteral("6032K")));
        // Only the reminder of the table passed in is marked.
        QVERIFY(!gdicTipMark().contains(QStringLiteral("6036K")));
        // The openers are global, so the ones registered here are removed before another test can
        // call them.
        ResetWindowOpeners();
    }

    // A plan whose next date would pass the years a date keeps (8,000 years on from 2026) is
    // refused with its reason, its dates left as they were.
    void planPastTheYearsKeptIsRefused_data() { TestDb::AddKinds(); }
    void planPastTheYearsKeptIsRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        // The next date would be counted from 25 December 2026, the day the plan is executed, and
        // land in the year 10026.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, Period, PeriodUnit, DateL, DateN, JHState) "
                                        "Values (1, 1, 0, 8000, '年', ?, ?, 2)"),
                     {Day(12, 25, 2025), Day(12, 25, 2026)}));
        QVERIFY(!UpdatJHAllByID(db, QStringLiteral("Equip_WXJH"), Day(12, 25, 2026), 1, kToday));
        // Copied at once, because the queries that follow use the same connection and could
        // replace its error text.
        const QString why = db.LastError();
        QVERIFY2(why.contains(QStringLiteral("【8000年】")) && why.contains(QStringLiteral("10026-12-25"))
                     && why.contains(QStringLiteral("9999")) && why.contains(QStringLiteral("请改正计划的周期")),
                 qPrintable(why));
        // The stored dates are read back to show that the refusal came before any write, for both
        // the last and the next date.
        QCOMPARE(Value(db, QStringLiteral("Select DateN From Equip_WXJH Where ID=1")).toDateTime(), Day(12, 25, 2026));
        QCOMPARE(Value(db, QStringLiteral("Select DateL From Equip_WXJH Where ID=1")).toDateTime(), Day(12, 25, 2025));
        // 7,973 years still fit.
        QVERIFY(Exec(db, QStringLiteral("Update Equip_WXJH Set Period=7973 Where ID=1")));
        // 2026 + 7973 = 9999, the last year accepted, so the limit itself is still allowed.
        QVERIFY2(UpdatJHAllByID(db, QStringLiteral("Equip_WXJH"), Day(12, 25, 2026), 1, kToday), qPrintable(db.LastError()));
        QCOMPARE(Value(db, QStringLiteral("Select DateN From Equip_WXJH Where ID=1")).toDateTime(), Day(12, 25, 9999));
    }

    // A repair that executes a monthly plan moves its dates on; a plan by running hours
    // compares the hours run since the last repair with its period.
    void executePlan_data() { TestDb::AddKinds(); }
    void executePlan()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState) Values (1, 'E1', '锅炉', '完好')")));
        // Plan 1 goes by the calendar, one month at a time. Plan 2 goes by running hours with a
        // period of 10 and has no dates at all.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, Period, PeriodUnit, DateL, DateN, JHState) "
                                        "Values (1, 1, 0, 1, '月', ?, ?, 2), (2, 1, 1, 10, '小时', Null, Null, 1)"),
                     {Day(12, 31, 2023), Day(1, 31)}));
        QVERIFY(UpdatJHAllByID(db, QStringLiteral("Equip_WXJH"), Day(3, 31, 2024), 1, kToday));
        QCOMPARE(Value(db, QStringLiteral("Select DateL From Equip_WXJH Where ID=1")).toDateTime(), Day(3, 31));
        // One month after 31 March is 30 April, since April has no 31st.
        QCOMPARE(Value(db, QStringLiteral("Select DateN From Equip_WXJH Where ID=1")).toDateTime(), Day(4, 30));
        // 30 April is 51 days after 10 March, past the 30-day limit, hence 6.
        QCOMPARE(Value(db, QStringLiteral("Select JHState From Equip_WXJH Where ID=1")).toInt(), 6);

        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (1, 1, '维修', ?, ?)"),
                     {Day(3, 1), Day(3, 2)}));
        // One run of 50 hours lies before the repair of 1 to 2 March, and runs of 6 and 5 hours
        // lie after it.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (1, 1, ?, ?, 50), "
                                        "(2, 1, ?, ?, 6), (3, 1, ?, ?, 5)"),
                     {Day(2, 1), Day(2, 2), Day(3, 3), Day(3, 3), Day(3, 5), Day(3, 5)}));
        // Only the 6 + 5 = 11 hours since the repair count against the period of 10, so the plan
        // becomes due with state 7. If the earlier 50 hours counted too, a repair could never set
        // the plan back.
        QVERIFY(UndateJHState(db, QStringLiteral("Equip_WXJH"), 2, kToday));
        QCOMPARE(Value(db, QStringLiteral("Select JHState From Equip_WXJH Where ID=2")).toInt(), 7);  // 11 h > 10 h
        // For the inspection plans the count starts at the last inspection. There is none, so all
        // runs add up: 50 + 6 + 5 = 61.
        QCOMPARE(GetEquipRunHours(db, QStringLiteral("Equip_JYJH"), 1), 61.0);  // never inspected

        // Saving the repair document for the plan moves the plan too.
        EquipDocument d;
        d.gridType = 6003;
        d.equipId = 1;
        // Names the plan this repair executes; without it the repair would belong to no plan.
        d.relId = 1;
        d.header = {{QStringLiteral("wxdate"), QStringLiteral("2024-05-01")},
                    {QStringLiteral("wxenddate"), QStringLiteral("2024-05-02")},
                    {QStringLiteral("wxstate"), QStringLiteral("完成")}};
        QString error;
        QVERIFY2(CalcProp(db, d, &error, EquipBaseDays()), qPrintable(error));
        // One month after 2 May, the end of the repair; counting from its start on 1 May would
        // give 1 June.
        QCOMPARE(Value(db, QStringLiteral("Select DateN From Equip_WXJH Where ID=1")).toDateTime(), Day(6, 2));
    }
};

SPADESK_TEST_MAIN(TestEquipPlan)
} // namespace tst_equipplan
#include "tst_equipplan.moc"

// The monthly availability figures of one equipment against a month worked out by hand,
// their quarter and year totals, and the preparation of a whole month.

#include "ModuleTestUtil.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlEquipStat.h"

#include <QtTest>

namespace tst_equipstat
{
using namespace ModuleTest;

QDateTime At(int m, int d, int h = 0, int y = 2024) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

void Equipment(DbAdo &db, int id)
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState) Values (?, ?, ?, '完好')"),
                 {id, QStringLiteral("E%1").arg(id), QStringLiteral("蒸汽机%1").arg(id)}));
}

void Repair(DbAdo &db, int id, int obj, const QString &type, const QDateTime &s, const QDateTime &e)
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (?, ?, ?, ?, ?)"),
                 {id, obj, type, s, e}));
}

void Move(DbAdo &db, int id, int obj, const QString &type, const QDateTime &d)
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_IOM (ID, Code, BillDate, ZCIOType, ProjName) Values (?, ?, ?, ?, "
                                    "'工地')"),
                 {id, QStringLiteral("IO%1").arg(id), d, type}));
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID) Values (?, ?, ?)"), {id, id, obj}));
}

void Run(DbAdo &db, int id, int obj, const QDateTime &l, const QDateTime &n, double hours)
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (?, ?, ?, ?, ?)"),
                 {id, obj, l, n, hours}));
}

QVariantMap Row(DbAdo &db, const QString &table, const QString &where)
{
    QVariantMap m;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + where);
    if (rs && !rs->Eof())
        for (int i = 0; i < rs->FieldCount(); ++i)
            m.insert(rs->FieldName(i).toLower(), rs->Value(i));
    return m;
}

// Equipment 1 in March 2024 (31 days; base days 22 and 22):
// - lent out on 20 Feb, back on 5 Mar, lent again on 28 Mar: lending 1..5 (5) + 28..31 (4) = 9;
// - a repair 25 Feb..3 Mar while lent out: 3 days in March, on site;
// - a repair starting on the last day at 09:00: 1 day, on site (out again since the 28th);
// - a routine maintenance 10..12 Mar: not a repair;
// - a repair typed with its end before its start: no days;
//   intact 22 - 4 = 18, on-site fault 4, on-site intact 9 - 4 = 5;
// - a use record 15 Feb..10 Apr: 31 use days, no cap; utilisation 9 + 31 = 40;
// - running records ending 2 Mar (10.5 h) and 31 Mar 20:00 (1 h): 11.5 h, stored as 12;
//   one more run started 31 Mar 22:00 ending 1 Apr (100 h) counts as an on-site day of
//   March (3 in all) but its hours belong to April.
void MarchFixture(DbAdo &db)
{
    Equipment(db, 1);
    Equipment(db, 2);
    Move(db, 1, 1, QStringLiteral("借出"), At(2, 20));
    Move(db, 2, 1, QStringLiteral("还入"), At(3, 5));
    Move(db, 3, 1, QStringLiteral("借出"), At(3, 28));
    Repair(db, 1, 1, QStringLiteral("维修"), At(2, 25), At(3, 3));
    Repair(db, 2, 1, QStringLiteral("维修"), At(3, 31, 9), At(4, 2));
    Repair(db, 3, 1, QStringLiteral("保养"), At(3, 10), At(3, 12));
    Repair(db, 4, 1, QStringLiteral("维修"), At(3, 20), At(3, 18));
    QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_SYD (ID, ObjID, SYBeginDate, SYEndDate) Values (1, 1, ?, ?)"),
                 {At(2, 15), At(4, 10)}));
    Run(db, 1, 1, At(3, 2, 8), At(3, 2, 18), 10.5);
    Run(db, 2, 1, At(3, 31, 8), At(3, 31, 20), 1);
    Run(db, 3, 1, At(3, 31, 22), At(4, 1), 100);
}

class TestEquipStat : public QObject
{
    Q_OBJECT
private slots:
    void dayCount_data()
    {
        QTest::addColumn<QDateTime>("s");
        QTest::addColumn<QDateTime>("e");
        QTest::addColumn<int>("days");
        QTest::newRow("same day, times ignored") << At(3, 5, 9) << At(3, 5, 8) << 1;
        QTest::newRow("across a month") << At(2, 28) << At(3, 2) << 4;  // 2024 is a leap year
        QTest::newRow("end before start") << At(3, 20) << At(3, 18) << 0;
        QTest::newRow("no end") << At(3, 20) << QDateTime() << 0;
    }
    void dayCount()
    {
        QFETCH(QDateTime, s);
        QFETCH(QDateTime, e);
        QFETCH(int, days);
        QCOMPARE(EquipDayCount(s, e), days);
    }

    void season()
    {
        QCOMPARE(MonthToSeason(0), 0);
        QCOMPARE(MonthToSeason(3), 1);
        QCOMPARE(MonthToSeason(4), 2);
        QCOMPARE(MonthToSeason(12), 4);
        QCOMPARE(MonthToSeason(13), 0);
    }

    void monthMatchesHandCount_data() { TestDb::AddKinds(); }
    void monthMatchesHandCount()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        MarchFixture(db);
        const EquipBaseDays base;

        struct Key { const char *key; double figure; };
        // Keys in upper case are counted like lower case.
        for (const Key k : {Key{"WHDays", 18}, Key{"ckdays", 9}, Key{"sydays", 31}, Key{"yzhours", 12},
                            Key{"xclydays", 3}}) {
            bool ok = false;
            QCOMPARE(CalcEquipTJByID(db, QString::fromLatin1(k.key), 1, 2024, 3, 0, base, &ok), k.figure);
            QVERIFY2(ok, k.key);
        }
        const QVariantMap m = Row(db, QStringLiteral("Equip_TJD"), QStringLiteral("ObjID=1 And TJYear=2024 And TJMonth=3"));
        QCOMPARE(m.value("tjseason").toInt(), 1);
        QCOMPARE(m.value("tjdate").toDateTime(), At(3, 1));
        QCOMPARE(m.value("zddays").toInt(), 22);
        QCOMPARE(m.value("whdays").toInt(), 18);
        QCOMPARE(m.value("xcgzdays").toInt(), 4);
        QCOMPARE(m.value("ckdays").toInt(), 9);
        QCOMPARE(m.value("xcwhdays").toInt(), 5);
        QCOMPARE(m.value("sydays").toInt(), 31);
        QCOMPARE(m.value("lydays").toInt(), 40);
        QCOMPARE(m.value("yzhours").toInt(), 12);
        QCOMPARE(m.value("xclydays").toInt(), 3);

        // The total running hours answer only and leave out the record asked for.
        QCOMPARE(CalcEquipTJByID(db, QStringLiteral("LJYZHours"), 1, 2024, 3, 0, base), 112.0);  // 111.5 to even
        QCOMPARE(CalcEquipTJByID(db, QStringLiteral("ljyzhours"), 1, 2024, 3, 3, base), 12.0);
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From Equip_TJD")), 1);

        // February: the repair's 25..29 Feb give 17 intact days; the quarter holds both months.
        QCOMPARE(CalcEquipTJByID(db, QStringLiteral("whdays"), 1, 2024, 2, 0, base), 17.0);
        const QVariantMap q = Row(db, QStringLiteral("Equip_TJS"), QStringLiteral("ObjID=1 And TJYear=2024 And TJSeason=1"));
        QCOMPARE(q.value("tjdate").toDateTime(), At(1, 1));
        QCOMPARE(q.value("zddays").toInt(), 44);
        QCOMPARE(q.value("whdays").toInt(), 35);
        QCOMPARE(q.value("whdays2").toInt(), 17);
        QCOMPARE(q.value("whdays3").toInt(), 18);
        QCOMPARE(q.value("ckdays").toInt(), 9);
        QCOMPARE(q.value("ckdays3").toInt(), 9);
        const QVariantMap y = Row(db, QStringLiteral("Equip_TJY"), QStringLiteral("ObjID=1 And TJYear=2024"));
        QCOMPARE(y.value("zddays").toInt(), 44);
        QCOMPARE(y.value("whdays").toInt(), 35);
        QCOMPARE(y.value("whdays1").toInt(), 35);
        QCOMPARE(y.value("lydays1").toInt(), 40);
    }

    void lendingCap_data() { TestDb::AddKinds(); }
    void lendingCap()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Equipment(db, 1);
        Move(db, 1, 1, QStringLiteral("借出"), At(1, 10));
        EquipBaseDays base;
        QCOMPARE(CalcEquipTJByID(db, QStringLiteral("ckdays"), 1, 2024, 3, 0, base), 22.0);
        base.UseZRDaysLY = true;
        QCOMPARE(CalcEquipTJByID(db, QStringLiteral("ckdays"), 1, 2024, 3, 0, base), 31.0);
        // The month row keeps the scheduled days it was created with.
        QCOMPARE(Row(db, QStringLiteral("Equip_TJD"), QStringLiteral("ObjID=1")).value("zddays").toInt(), 22);
    }

    void prepareMonth_data() { TestDb::AddKinds(); }
    void prepareMonth()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        MarchFixture(db);
        const EquipBaseDays base;
        QVERIFY(!CalcEquipTJ(db, 2024, 0, QString(), base));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From Equip_TJD")), 0);

        CalcEquipTJByID(db, QStringLiteral("whdays"), 1, 2024, 3, 0, base);
        CalcEquipTJByID(db, QStringLiteral("ckdays"), 1, 2024, 3, 0, base);
        // Equipment scrapped off the register gets no figures.
        QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState, DelFlag) Values (3, 'E3', '旧', '待报废', 1)")));
        QList<int> steps;
        QVERIFY(CalcEquipTJ(db, 2024, 3, QString(), base, [&](int p) { steps << p; }));
        QCOMPARE(steps, QList<int>({0, 50}));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From Equip_TJD Where TJMonth=3")), 2);
        const QVariantMap e1 = Row(db, QStringLiteral("Equip_TJD"), QStringLiteral("ObjID=1 And TJMonth=3"));
        QCOMPARE(e1.value("whdays").toInt(), 18);   // not recounted
        QCOMPARE(e1.value("xcgzdays").toInt(), 0);
        QCOMPARE(e1.value("xcwhdays").toInt(), 9);
        const QVariantMap e2 = Row(db, QStringLiteral("Equip_TJD"), QStringLiteral("ObjID=2 And TJMonth=3"));
        QCOMPARE(e2.value("whdays").toInt(), 22);
        QCOMPARE(e2.value("zddays").toInt(), 22);
        QCOMPARE(Row(db, QStringLiteral("Equip_TJY"), QStringLiteral("ObjID=2")).value("whdays1").toInt(), 22);
    }
};

SPADESK_TEST_MAIN(TestEquipStat)
} // namespace tst_equipstat
#include "tst_equipstat.moc"

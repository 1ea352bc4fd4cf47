// Automatic scrapping of equipment past its service life and the rent of lent equipment.

#include "ModuleTestUtil.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlEquipAuto.h"

#include <QtTest>

namespace tst_equipauto
{
using namespace ModuleTest;

// A fixed moment keeps the results independent of the day the test runs. The hour matters too: a
// service life that ends today at 00:00 is over by 10:00.
const QDateTime kNow(QDate(2024, 3, 10), QTime(10, 0));

class TestEquipAuto : public QObject
{
    Q_OBJECT
private slots:
    void scrap_data() { TestDb::AddKinds(); }
    void scrap()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        // Starts false so that the check below proves the call set it; finding nothing to scrap is
        // a success.
        bool ok = false;
        QCOMPARE(EquipAutoBF(db, kNow, &ok), QStringLiteral("无有效的报废资产信息！"));
        QVERIFY(ok);
        // The begin date and the years are variants so that a case can pass null or a fraction.
        const auto add = [&db](int id, const QVariant &begin, const QVariant &years, const QString &state) {
            QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name, BeginDate, UseYears, UseState) Values "
                                            "(?, ?, ?, ?, ?, ?)"),
                         {id, QStringLiteral("E%1").arg(id), QStringLiteral("设备%1").arg(id), begin, years, state}));
        };
        add(1, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), 2, QStringLiteral("完好"));
        add(2, QDateTime(QDate(2023, 3, 11), QTime(0, 0)), 1, QStringLiteral("借出"));    // 365 days: ends today at 00:00
        add(3, QDateTime(QDate(2023, 3, 12), QTime(0, 0)), 1, QStringLiteral("完好"));    // ends tomorrow
        // Past its life but scrapped already, so it is neither counted nor listed again.
        add(4, QDateTime(QDate(2010, 1, 1), QTime(0, 0)), 1, QStringLiteral("已报废"));
        // Without a begin date no end can be worked out, so it stays in use.
        add(5, QVariant(), 1, QStringLiteral("完好"));
        // A quarter of 365 days from 10 September 2023 ends on 10 December, well before today.
        add(6, QDateTime(QDate(2023, 9, 10), QTime(0, 0)), 0.25, QStringLiteral("完好"));  // 91.25 days
        QCOMPARE(EquipAutoBF(db, kNow, &ok),
                 QStringLiteral("自动报废成功，共报废 3个资产！\n[E1]设备1\n[E2]设备2\n[E6]设备6\n"));
        // The three scrapped now and the one that was scrapped before.
        QCOMPARE(Text(db, QStringLiteral("Select Count(*) From EquipMent Where UseState='已报废'")).toInt(), 4);
        QCOMPARE(Text(db, QStringLiteral("Select UseState From EquipMent Where ID=3")), QStringLiteral("完好"));
        // A second run finds nothing, because the first one changed the states; E3 and E5 are
        // still not due.
        QCOMPARE(EquipAutoBF(db, kNow, &ok), QStringLiteral("无有效的报废资产信息！"));
    }

    void rent_data() { TestDb::AddKinds(); }
    void rent()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        bool ok = false;
        QCOMPARE(EquipAutoCalcRent(db, kNow.date(), &ok), QStringLiteral("无有效的资产借出信息！"));
        QVERIFY(Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, Name, DayRent) Values (1, 'E1', '按摩椅', 12.5), "
                                        "(2, 'E2', '足浴盆', 3)")));
        // The 99 is a sum that the calculation would not give, so it shows which rows were
        // written.
        QVERIFY(Exec(db, QStringLiteral("Insert Into Equip_IO (ID, ObjID, JCDate, ZCIOType, SumRent) Values (1, 1, ?, '借出', 99), "
                                        "(2, 2, ?, '借出', 99), (3, 2, ?, '还入', 99)"),
                     {QDateTime(QDate(2024, 3, 10), QTime(9, 0)), QDateTime(QDate(2024, 3, 9), QTime(23, 0)),
                      QDateTime(QDate(2024, 1, 1), QTime(0, 0))}));
        QCOMPARE(EquipAutoCalcRent(db, kNow.date(), &ok), QStringLiteral("自动计算日租金成功，共有 2个资产！"));
        // Lent today makes 0 days, so 12.5 a day comes to 0 and replaces the 99.
        QCOMPARE(Text(db, QStringLiteral("Select SumRent From Equip_IO Where ID=1")).toDouble(), 0.0);
        // Lent yesterday at 23:00 makes one day, 1 x 3, because calendar dates are counted and not
        // hours.
        QCOMPARE(Text(db, QStringLiteral("Select SumRent From Equip_IO Where ID=2")).toDouble(), 3.0);
        // A return carries no running rent, so its row keeps its sum and is not among the 2
        // reported.
        QCOMPARE(Text(db, QStringLiteral("Select SumRent From Equip_IO Where ID=3")).toDouble(), 99.0);
    }
};

SPADESK_TEST_MAIN(TestEquipAuto)
} // namespace tst_equipauto
#include "tst_equipauto.moc"

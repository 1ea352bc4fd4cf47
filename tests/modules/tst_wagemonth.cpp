// Wage months of a wage set: adding builds one wage row per member, deleting removes the
// month with its wage rows at once and refuses a closed month, absence days take only a
// number of days.

#include "ModuleTestUtil.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlWageMonth.h"

#include <QtTest>

namespace tst_wagemonth
{
using namespace ModuleTest;

// Wage set 1 with employees 1 and 2 as members; set 2 with employee 1.
void Sets(DbAdo &db)
{
    QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTB (ID, OrderNo, Name) Values (1, 1, '前台'), (2, 2, '技师')")));
    QVERIFY(Exec(db, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E1', '张'), (2, 'E2', '李')")));
    QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1), (2, 1, 2), (3, 2, 1)")));
}

class TestWageMonth : public QObject
{
    Q_OBJECT
private slots:
    void addMonth_data() { TestDb::AddKinds(); }
    void addMonth()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Sets(db);
        int id = 0;
        QString error;
        QVERIFY2(AddWageMonth(db, 1, 2024, 2, QDate(2024, 3, 1), &id, &error), qPrintable(error));
        const QList<WageMonth> months = WageMonths(db, 1);
        QCOMPARE(months.size(), 1);
        QCOMPARE(months.at(0).ID, id);
        QCOMPARE(months.at(0).Name, QStringLiteral("2024年2月"));
        QCOMPARE(months.at(0).GZDays, 29);
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=%1").arg(id)), 2);

        // A second February of the set is refused and writes nothing; another set may have one.
        QVERIFY(!AddWageMonth(db, 1, 2024, 2, QDate(2024, 3, 2), nullptr, &error));
        QCOMPARE(error, QStringLiteral("帐套 已经存在,请重新输入!"));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZZT")), 1);
        QVERIFY(AddWageMonth(db, 2, 2024, 2, QDate(2024, 3, 2), nullptr, &error));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail")), 3);

        // A new member, and one whose employee record is gone: neither counts as covered,
        // the one with an employee is counted, both get a wage row.
        QVERIFY(Exec(db, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (3, 'E3', '王')")));
        QVERIFY(Exec(db, QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (4, 1, 3), (5, 1, 99)")));
        QCOMPARE(WageMonthCounts(db, id, 1), qMakePair(3, 2));
        bool ok = false;
        QCOMPARE(AddMissingWageRows(db, id, 1, &ok), 2);
        QVERIFY(ok);
        QCOMPARE(WageMonthCounts(db, id, 1), qMakePair(3, 3));
        QCOMPARE(AddMissingWageRows(db, id, 1), 0);
    }

    void deleteMonth_data() { TestDb::AddKinds(); }
    void deleteMonth()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Sets(db);
        int jan = 0, feb = 0;
        QString error;
        QVERIFY(AddWageMonth(db, 1, 2024, 1, QDate(2024, 2, 1), &jan, &error));
        QVERIFY(AddWageMonth(db, 1, 2024, 2, QDate(2024, 3, 1), &feb, &error));

        QVERIFY2(DeleteWageMonth(db, jan, &error), qPrintable(error));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZZT Where ID=%1").arg(jan)), 0);
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=%1").arg(jan)), 0);
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=%1").arg(feb)), 2);
        QVERIFY(!DeleteWageMonth(db, jan, &error));  // already gone

        // A closed month stays with its wage rows; reopened it can go.
        QVERIFY(SetWageMonthClosed(db, feb, true, &error));
        QVERIFY(!DeleteWageMonth(db, feb, &error));
        QCOMPARE(error, QStringLiteral("该月份已结账，不能删除。"));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=%1").arg(feb)), 2);
        QVERIFY(WageMonths(db, 1).at(0).IsJZ);
        QVERIFY(SetWageMonthClosed(db, feb, false, &error));
        QVERIFY(DeleteWageMonth(db, feb, &error));
        QCOMPARE(Count(db, QStringLiteral("Select Count(*) From GZ_GZDetail")), 0);
    }

    void absenceDays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");  // -1: refused
        for (int kind : {0, 1}) {
            const char *k = kind ? "postgres" : "sqlite";
            QTest::addRow("%s number", k) << kind << "2.5" << 2.5;
            QTest::addRow("%s quote", k) << kind << "1' Or '1'='1" << -1.0;
            QTest::addRow("%s negative", k) << kind << "-1" << -1.0;
            QTest::addRow("%s over the month", k) << kind << "30" << -1.0;
            QTest::addRow("%s cleared", k) << kind << "" << 0.0;
        }
    }
    void absenceDays()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        Sets(db);
        int feb = 0;
        QString error;
        QVERIFY(AddWageMonth(db, 1, 2024, 2, QDate(2024, 3, 1), &feb, &error));
        QVERIFY(SetWageAbsenceDays(db, feb, QStringLiteral("1"), &error));
        const bool ok = SetWageAbsenceDays(db, feb, typed, &error);
        QCOMPARE(ok, stored >= 0);
        if (!ok)
            QVERIFY2(error.contains(QStringLiteral("缺勤天数")), qPrintable(error));
        QCOMPARE(WageMonths(db, 1).at(0).QQDays, ok ? stored : 1.0);
    }
};

SPADESK_TEST_MAIN(TestWageMonth)
} // namespace tst_wagemonth
#include "tst_wagemonth.moc"

// The fee line's record exchange on both engines.

#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsFee.h"

#include <QtTest>

namespace tst_clsFee
{
// Writes one fee line to JXC_SFDetail with Serial(false) and reads it back with Serial(true) on
// each engine. The selects change the case of names and leave columns out, so the load has to go
// by column name and touch just the fields the row carries. The clock is fixed because a null date
// loads as the current time.
class TestClsFee : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }

    void serial_data() { TestDb::AddKinds(); }
    void serial()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();   // the fixture set the clock going
        DbAdo &db = *env.Db();
        clsFee f;
        f.ID = 3;
        f.BillCode = QStringLiteral("SK001");
        f.RelBillCode = QStringLiteral("XS009");
        f.RelBillDate = QStringLiteral("2024-01-02");
        f.RelTotalPrice = 100.5;
        f.RelOrderType = 42;
        f.YSFMoney = 20;
        f.WSFMoney = 80.5;
        f.BCSFMoney = 50;
        f.Remark = QStringLiteral("首付");
        // The condition is never true, so the recordset brings the table's columns but no rows,
        // and AddNew gives Serial a blank row to fill.
        RecordsetPtr rs = db.OpenRecordset("Select * From JXC_SFDetail Where 1=0");
        rs->AddNew();
        QVERIFY(f.Serial(false, *rs));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

        rs = db.OpenRecordset("Select ID As id, BILLCODE, BCSFMoney, RelBillDate, WSFMoney, Remark, FeeName From JXC_SFDetail");
        clsFee back;
        back.FeeName = QStringLiteral("kept");
        QVERIFY(back.Serial(true, *rs));
        QCOMPARE(back.ID, 3);
        QCOMPARE(back.BillCode, QStringLiteral("SK001"));
        QCOMPARE(back.BCSFMoney, 50.0);
        QCOMPARE(back.WSFMoney, 80.5);
        QCOMPARE(back.RelBillDate, QStringLiteral("2024-01-02 00:00:00"));
        QCOMPARE(back.FeeName, QString());   // null loads empty
        QCOMPARE(back.RelTotalPrice, 0.0);   // not in the row: kept

        // Nulls and texts that are no dates; whole numbers to the even neighbour.
        QVERIFY(db.ExecuteSql("Insert Into JXC_SFDetail (ID, BillCode) Values (4, 'x')"));
        // Loading rounds a tie to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. The
        // other three columns are null in row 4.
        rs = db.OpenRecordset("Select 12.5 As ID, 13.5 As RelOrderType, BCSFMoney, Remark, RelBillDate From JXC_SFDetail Where ID = 4");
        clsFee n;
        n.BCSFMoney = 9;
        n.Remark = QStringLiteral("old");
        QVERIFY(n.Serial(true, *rs));
        QCOMPARE(n.ID, 12);
        QCOMPARE(n.RelOrderType, 14);
        QCOMPARE(n.BCSFMoney, 0.0);
        QCOMPARE(n.Remark, QString());
        // A null date takes the clock's time, which is why init had to run again after the fixture
        // opened.
        QCOMPARE(n.RelBillDate, QStringLiteral("2024-05-06 07:08:09"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestClsFee)
} // namespace tst_clsFee
#include "tst_clsFee.moc"

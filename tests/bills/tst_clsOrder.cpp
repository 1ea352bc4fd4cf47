// The bill header's record exchange on both engines, its bill type marks and the change.

#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsOrder.h"

#include <QtTest>

namespace tst_clsOrder
{
// Moves a bill header between clsOrder and a table made for the purpose, and works out the change
// of a payment. makeTable builds the columns both record tests use, some with loose types such as
// a text TotalPrice, so that loading has to convert. load fills one header twice from rows of
// different shape; save writes a header over an existing row and reads that row back. Recorder is
// hung in as the extension to show which columns are handed on to it.
bool makeTable(DbAdo &db)
{
    return db.ExecuteSql(
        "Create Table T_Order (ID Integer Primary Key, Code Varchar(20), BillDate Timestamp, TotalPrice Varchar(20), "
        "Agio Varchar(20), Cess Double Precision, JHQX Integer, SKType Integer, FlagE Integer, CheckFlag Varchar(10), "
        "Remark Varchar(50), Reamrk Varchar(50), OrderType Integer, ObjID Integer, DHDate Timestamp, "
        "AuthDate Timestamp, JHDate Timestamp, JSTypeEx Varchar(20), TKTypeT Varchar(20), Custom6 Varchar(20), "
        "Extra Varchar(20))");
}

struct Recorder : clsOrderExtension
{
    QStringList seen;
    void SerialRsField(int index, Recordset &rs, bool bLoad) override
    {
        // Lower case keeps the checks independent of how an engine reports its column names.
        seen << (bLoad ? "load " : "save ") + rs.FieldName(index).toLower();
    }
};

class TestClsOrder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }

    void load_data() { TestDb::AddKinds(); }
    void load()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTable(db));
        // The texts test the conversions: '12.5kg' loads as 12.5 from its leading number, 'abc' is
        // refused by Agio, and '3.5' rounds to 4.
        QVERIFY(db.ExecuteSql("Insert Into T_Order (ID, Code, BillDate, TotalPrice, Agio, FlagE, CheckFlag, Remark, "
                              "Reamrk, OrderType, ObjID, DHDate, JSTypeEx, TKTypeT, Custom6, Extra) Values (5, 'RK001', "
                              "'2024-02-03 04:05:06', '12.5kg', 'abc', -1, '3.5', 'r1', 'r2', 4702, 9, "
                              "'2024-01-01 00:00:00', 'x', '退还货款', 'c6', 'e')"));
        QVERIFY(db.ExecuteSql("Insert Into T_Order (ID, Code, CheckFlag) Values (6, 'RK002', '2.5')"));
        clsOrder o;
        // These values are set beforehand so that the checks can tell a field the load leaves
        // alone from one it overwrites.
        o.Agio = 0.8;
        o.Cess = 13;
        o.JHQX = 30;
        o.SKType = 2;
        o.ObjID = 1;
        o.DHDate = QStringLiteral("kept");
        o.JSTypeEx = QStringLiteral("kept");
        RecordsetPtr rs = db.OpenRecordset("Select * From T_Order Where ID = 5");
        o.Serial(true, *rs);
        QCOMPARE(o.ID, 5);
        QCOMPARE(o.Code, QStringLiteral("RK001"));
        QCOMPARE(o.BillDate, QStringLiteral("2024-02-03 04:05:06"));
        QCOMPARE(o.TotalPrice, 12.5);
        QCOMPARE(o.Agio, 0.8);      // strict: not a number, kept
        QCOMPARE(o.Cess, 13.0);     // null, kept
        QCOMPARE(o.JHQX, 30);
        QCOMPARE(o.SKType, 2);
        QCOMPARE(o.FlagE, -1);
        QCOMPARE(o.CheckFlag, 4);
        // Both text columns are filled and the header ends up with Reamrk's value, while the save
        // test writes Remark and leaves Reamrk null.
        QCOMPARE(o.Remark, QStringLiteral("r2"));
        QCOMPARE(o.OrderType(), 4702);
        QVERIFY(o.HasSCD);
        QVERIFY(!o.HasCW);
        // The row holds 9 here and has its own DHDate and JSTypeEx as well, but loading skips
        // these columns and keeps the header's values.
        QCOMPARE(o.ObjID, 1);
        QCOMPARE(o.DHDate, QStringLiteral("kept"));
        QCOMPARE(o.JSTypeEx, QStringLiteral("kept"));
        QCOMPARE(o.TKTypeT, QStringLiteral("退还货款"));
        // The row's 'c6' is not taken over; saving does not write this field either.
        QCOMPARE(o.Custom6, QString());

        rs = db.OpenRecordset("Select code, TOTALPRICE, checkflag From T_Order Where ID = 6");
        o.Serial(true, *rs);
        QCOMPARE(o.Code, QStringLiteral("RK002"));
        // A null total loads as 0 and replaces the 12.5 of the first load, unlike a null Cess,
        // which keeps the old value.
        QCOMPARE(o.TotalPrice, 0.0);
        // The tie 2.5 goes down to the even 2, where 3.5 went up to 4.
        QCOMPARE(o.CheckFlag, 2);
        o.SetOrderType(1);
        QVERIFY(o.HasSCD);   // no type clears the mark
    }

    void save_data() { TestDb::AddKinds(); }
    void save()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();   // the fixture set the clock going
        DbAdo &db = *env.Db();
        QVERIFY(makeTable(db));
        QVERIFY(db.ExecuteSql("Insert Into T_Order (ID, Code, DHDate, AuthDate) Values (1, 'A', '2023-03-03 00:00:00', "
                              "'2023-04-04 00:00:00')"));
        clsOrder o;
        // The ID differs from the row's on purpose: saving must not write it, so the row is still
        // number 1 afterwards.
        o.ID = 99;
        o.Code = QStringLiteral("A");
        o.TotalPrice = 98.5;
        o.Custom6 = QStringLiteral("c6");
        o.JHDate = QStringLiteral("2024-06-01");
        o.Remark = QStringLiteral("备注");
        o.SetOrderType(5101);
        QVERIFY(o.HasCW);
        auto ext = std::make_shared<Recorder>();
        o.mCW = ext;
        RecordsetPtr rs = db.OpenRecordset("Select * From T_Order Where ID = 1");
        o.Serial(false, *rs);
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        // BillDate was empty, so saving fills it from the clock, in the header as well as in the
        // row.
        QCOMPARE(o.BillDate, QStringLiteral("2024-05-06 07:08:09"));
        QVERIFY(ext->seen.contains("save id"));
        QVERIFY(ext->seen.contains("save extra"));
        QVERIFY(ext->seen.contains("save reamrk"));
        QVERIFY(!ext->seen.contains("save code"));

        rs = db.OpenRecordset("Select * From T_Order");
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value("ID").toInt(), 1);
        QCOMPARE(Vb::CStr(rs->Value("BillDate")), QStringLiteral("2024-05-06 07:08:09"));
        // The header was given no DHDate or AuthDate, and the dates already stored have to survive
        // that.
        QCOMPARE(Vb::CStr(rs->Value("DHDate")), QStringLiteral("2023-03-03 00:00:00"));
        QCOMPARE(Vb::CStr(rs->Value("AuthDate")), QStringLiteral("2023-04-04 00:00:00"));
        QCOMPARE(Vb::CStr(rs->Value("JHDate")), QStringLiteral("2024-06-01 00:00:00"));
        QCOMPARE(Vb::Val(Vb::CStr(rs->Value("TotalPrice"))), 98.5);
        QCOMPARE(rs->Value("OrderType").toInt(), 5101);
        QVERIFY(rs->Value("Custom6").isNull());
        QCOMPARE(rs->Value("Remark").toString(), QStringLiteral("备注"));
        QVERIFY(rs->Value("Reamrk").isNull());
    }

    void change_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("change");
        QTest::newRow("plain") << 100.0 << 87.5 << 12.5;
        // The amounts are exact binary fractions, so these are true ties: 1.125 - 1 = 0.125 goes
        // to 0.12, and the next row's 0.375 goes to 0.38.
        QTest::newRow("half to even, even below") << 1.125 << 1.0 << 0.12;
        QTest::newRow("half to even, odd below") << 1.375 << 1.0 << 0.38;
        QTest::newRow("short on a tie") << 1.0 << 1.125 << -0.12;
        QTest::newRow("short") << 50.0 << 80.0 << -30.0;
    }
    void change()
    {
        QFETCH(double, paid);
        QFETCH(double, due);
        QFETCH(double, change);
        clsOrder o;
        o.BKZFMoney = paid;
        o.SSMoney = due;
        QCOMPARE(o.GetZLMoney(), change);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestClsOrder)
} // namespace tst_clsOrder
#include "tst_clsOrder.moc"

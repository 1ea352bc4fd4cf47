// Bill and document codes on either engine: patterns, count windows, stepping past codes in
// use (also those another workstation stored), failures that never hand out a code, and
// the code counters.

#include "Clock.h"
#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "SysDataServices.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlOrderCode.h"

#include <QtTest>

namespace tst_ordercode
{
using namespace DbAccessTest;

namespace
{
// The bill header table comes with the account set; a document table for the codes of any
// table.
void makeBillTables(DbAdo &db)
{
    QVERIFY(db.ExecuteSql("Create Table Hotel_Bill (ID Integer Primary Key, BillCode Varchar(50), OccurTime Timestamp)"));
}

void addBill(DbAdo &db, int id, int type, const QString &code, const QString &date)
{
    QVERIFY(db.ExecuteSqlParams("Insert Into JXC_Order (ID, OrderType, Code, BillDate) Values (?, ?, ?, ?)",
                                {id, type, code, date}));
}
}  // namespace

class TestOrderCode : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorId = 3;
    }

    void patterns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("billsBefore");  // bills of type 1 earlier that day/month/year
        QTest::addColumn<QString>("code");
        for (int kind : {0, 1}) {
            const char *k = kind == 0 ? "sqlite " : "postgres ";
            QTest::newRow(qPrintable(k + QString("yyyymmdd first"))) << kind << "yyyymmdd" << 0 << "XS201301050301";
            QTest::newRow(qPrintable(k + QString("yyyymmdd tenth"))) << kind << "yyyymmdd" << 9 << "XS201301050310";
            QTest::newRow(qPrintable(k + QString("YYYYMMDD"))) << kind << "YYYYMMDD" << 99 << "XS2013010503100";
            QTest::newRow(qPrintable(k + QString("empty"))) << kind << "" << 0 << "XS201301050301";
            QTest::newRow(qPrintable(k + QString("_yyyymmdd_"))) << kind << "_yyyymmdd_" << 0 << "XS_2013010503_01";
            QTest::newRow(qPrintable(k + QString("yymmdd month"))) << kind << "yymmdd" << 10 << "XS1301050311";
            QTest::newRow(qPrintable(k + QString("yyyy0000"))) << kind << "yyyy0000" << 0 << "XS20130001";
            QTest::newRow(qPrintable(k + QString("number format"))) << kind << "0000" << 23 << "030026";
        }
    }
    void patterns()
    {
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        QFETCH(int, billsBefore);
        QFETCH(QString, code);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        makeBillTables(db);
        // Earlier bills: on the day for the day patterns, on the 2nd of the month otherwise.
        const bool day = pattern.isEmpty() || pattern.toLower().contains("yyyymmdd");
        for (int i = 1; i <= billsBefore; ++i)
            addBill(db, i, 1, QStringLiteral("OLD%1").arg(i), day ? "2013-01-05 09:00:00" : "2013-01-02 09:00:00");
        // Bills outside every window, and of another type.
        addBill(db, 1000, 1, "OUT1", "2012-12-31 23:00:00");
        addBill(db, 1001, 2, "OTHER", "2013-01-05 10:00:00");
        // "0000" counts the whole table (25 rows of all types and dates).
        QCOMPARE(GetOrderCode(1, "XS", pattern, "2013-01-05"), code);
    }

    // Codes already stored are stepped over, also when another workstation stored them.
    void stepsOverCodesInUse_data() { TestDb::AddKinds(); }
    void stepsOverCodesInUse()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        makeBillTables(db);
        addBill(db, 1, 1, "XS201301050301", "2013-01-05 08:00:00");
        addBill(db, 3, 1, "XS201301050303", "2013-01-05 08:30:00");
        // Two bills of the day, the one ending in 03 exists: the code ends in 04.
        QCOMPARE(GetOrderCode(1, "XS", "yyyymmdd", "2013-01-05"), QStringLiteral("XS201301050304"));

        DbAdoPtr other = env.Connect();
        QVERIFY(other && other->IsOpen());
        QVERIFY(other->ExecuteSqlParams("Insert Into JXC_Order (ID, OrderType, Code, BillDate) Values (?, ?, ?, ?)",
                                        {4, 1, QStringLiteral("XS201301050304"), QStringLiteral("2013-01-04 08:00:00")}));
        QCOMPARE(GetOrderCode(1, "XS", "yyyymmdd", "2013-01-05"), QStringLiteral("XS201301050305"));

        // A date that carries a leading word and a time of day.
        QCOMPARE(GetOrderCode(1, "XS", "yyyymmdd", "日期2013-01-05"), QStringLiteral("XS201301050305"));
        // Today when no date is given.
        Clock::SetFixed(QDateTime(QDate(2013, 1, 5), QTime(15, 0)));
        QCOMPARE(GetOrderCode(1, "XS", "yyyymmdd"), QStringLiteral("XS201301050305"));
    }

    // A failed existence test or count is a failure: no code is handed out.
    void failuresGiveNoCode_data() { TestDb::AddKinds(); }
    void failuresGiveNoCode()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        DbAdo &db = *env.Db();
        makeBillTables(db);
        QCOMPARE(GetOrderCode(15, "XS", "yyyymmdd", "2013-01-05"), QString());  // no header table
        QVERIFY(LogText().contains("GetOrderCode"));
        QCOMPARE(GetOrderCode(1, "XS", "yyyymmdd", "not a date"), QString());
        // The stock and money views read the header table: they go first.
        for (const char *view : {"v_cjio", "v_cjkc", "v_cjStock", "v_cjSale", "v_cjkcYL", "v_ysfb", "v_sfbUnion"})
            db.ExecuteSql(QStringLiteral("Drop View ") + QLatin1String(view));
        QVERIFY(db.ExecuteSql("Drop Table JXC_IOCK"));
        QCOMPARE(GetOrderCode(31, "XS", "yyyymmdd", "2013-01-05"), QString());  // JXC_IOCK missing

        gSysDataServices().IsExistOrder = [](int, const QString &) { return ExistAnswer::Failed; };
        QCOMPARE(GetOrderCode(1, "XS", "yyyymmdd", "2013-01-05"), QString());
        QCOMPARE(GetOrderCodeEx("Hotel_Bill", "NoColumn", "XS", "0000", "", "OccurTime"), QString());
        QCOMPARE(GetOrderCodeEx("Hotel_Bill; Drop Table Hotel_Bill", "BillCode", "XS", "0000", "", "OccurTime"),
                 QString());
        QVERIFY(db.TableExists("Hotel_Bill"));
    }

    void codeOfAnyTable_data() { TestDb::AddKinds(); }
    void codeOfAnyTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        makeBillTables(db);
        for (int i = 1; i <= 25; ++i)
            QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_Bill (ID, BillCode, OccurTime) Values (?, ?, ?)",
                                        {i, QStringLiteral("B%1").arg(i), QStringLiteral("2012-06-01 10:00:00")}));
        QCOMPARE(GetOrderCodeEx("Hotel_Bill", "BillCode", "XS", "00000000", "2013-01-05", "OccurTime"),
                 QStringLiteral("XS00000026"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_Bill (ID, BillCode, OccurTime) Values (26, 'XS201301050301', '2013-01-04 10:00:00')"));
        QCOMPARE(GetOrderCodeEx("Hotel_Bill", "BillCode", "XS", "yyyymmdd", "2013-01-05", "OccurTime"),
                 QStringLiteral("XS201301050302"));
        // "yymmdd" counts by day here.
        QCOMPARE(GetOrderCodeEx("Hotel_Bill", "BillCode", "XS", "yymmdd", "2013-01-05", "OccurTime"),
                 QStringLiteral("XS1301050301"));
    }

    void counters_data() { TestDb::AddKinds(); }
    void counters()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Update TP_OrderCode Set OrderNumber=2 Where OrderType=41"));
        QVERIFY(UpdateOrderCodeCounter(41, 1));
        QVERIFY(UpdateOrderCodeCounter(42, -1));  // at 0: stays
        QVERIFY(UpdateOrderCodeCounter(42, 1));   // at 0: never raised
        RecordsetPtr rs = db.OpenRecordset("Select OrderType, OrderNumber From TP_OrderCode Where OrderType In (41,42) Order By OrderType");
        QVERIFY(rs);
        QCOMPARE(rs->Value("OrderNumber").toInt(), 3);
        rs->MoveNext();
        QCOMPARE(rs->Value("OrderNumber").toInt(), 0);
    }
};

SPADESK_TEST_MAIN(TestOrderCode)
} // namespace tst_ordercode
#include "tst_ordercode.moc"

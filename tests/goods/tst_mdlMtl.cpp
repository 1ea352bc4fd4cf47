// Goods lookups and the goods master upsert on both engines.

#include "GoodsTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlMtl.h"
#include "mdlReg.h"
#include "mdlSysData.h"

#include <QtTest>

namespace tst_mdlMtl
{
using namespace GoodsTest;

// Runs the goods lookups and upserts against a database opened for the current data row, once with
// SQLite and once with PostgreSQL. Each method seeds its own rows through TESTDB_OPEN's
// connection, calls the free functions, which take no connection argument, and then checks the
// returned object or reads the table back. Besides the database, the lookups depend on state
// shared by the process: the stored price level and the global currency name. Both must be set
// before the lookup that is meant to see them.
class TestMdlMtl : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not just once per method, so the second engine's
    // run also starts after a reset.
    void init() { ResetRunState(); }

    // The list price by bill side and price level.
    void byCode_data()
    {
        // The columns are declared by hand because each engine is crossed with five price cases,
        // giving ten rows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("busType");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("sale");
        QTest::addColumn<double>("origin");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres ") : QStringLiteral("sqlite ");
            QTest::newRow(qPrintable(k + "sales, sale price")) << kind << 2 << 0 << 18.0 << 18.0;
            QTest::newRow(qPrintable(k + "sales, level 3")) << kind << 2 << 3 << 18.0 << 18.0;
            // A price level whose stored price is 0 yields 0; it does not fall back to the sale
            // price of 18.
            QTest::newRow(qPrintable(k + "sales, price 1 of 0")) << kind << 2 << 1 << 0.0 << 0.0;
            QTest::newRow(qPrintable(k + "sales, price 2")) << kind << 2 << 2 << 16.0 << 16.0;
            // On the purchase side the level is ignored: Price2 is 16, yet the origin price is the
            // cost of 5 while SalePrice stays 18.
            QTest::newRow(qPrintable(k + "purchase")) << kind << 1 << 2 << 18.0 << 5.0;
        }
    }
    void byCode()
    {
        QFETCH(int, kind);
        QFETCH(int, busType);
        QFETCH(int, level);
        QFETCH(double, sale);
        QFETCH(double, origin);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The quote in the code makes the lookup prove that it passes the code as a value;
        // unescaped, it would end the SQL literal early.
        QVERIFY(AddGoods(db, 9001, "G'1", "果汁", 18, 5));
        QVERIFY(db.ExecuteSql("Update Pub_CJB Set Price1 = 0, Price2 = 16, BarCode = '690', Cess = 17 Where ID = 9001"));
        // The level reaches the lookup only through this setting, never as an argument, so it has
        // to be written first.
        WriteSetting(QStringLiteral("DftPriceType"), level);
        gMoneyType() = QStringLiteral("人民币");
        const clsMtlPtr m = GetMtlFromDBByCode("G'1", busType, "Code");
        QCOMPARE(m->Code, QStringLiteral("G'1"));
        QCOMPARE(m->SalePrice, sale);
        QCOMPARE(m->OriginPrice(), origin);
        QCOMPARE(m->CJPrice(), origin);
        QCOMPARE(m->MoneyType, QStringLiteral("人民币"));
        // The third argument names the column to search, so the same function also finds the goods
        // by its bar code.
        QCOMPARE(GetMtlFromDBByCode("690", busType, "BarCode")->Code, QStringLiteral("G'1"));
    }

    void notFound_data() { TestDb::AddKinds(); }
    void notFound()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(AddGoods(db, 9001, "G1", "果汁", 18, 5));
        // A null flag must read as 0 further down, which differs from the 1 that a blank goods
        // object carries.
        QVERIFY(db.ExecuteSql("Update Pub_CJB Set AgioFlag = Null Where ID = 9001"));
        gMoneyType() = QStringLiteral("人民币");
        // An unknown code, an unknown column, a table name with extra SQL and an unknown bar code
        // all give a blank object rather than a null pointer, which is why the loop dereferences
        // without a check. The four calls finish before the first comparison, and the checks after
        // the loop still need Pub_CJB to exist.
        for (const clsMtlPtr &m : {GetMtlFromDBByCode("nope", 2), GetMtlFromDBByCode("G1", 2, "No Such"),
                                   GetMtlFromDBByField("G1", "Pub_CJB; Drop Table Pub_CJB", "Code"),
                                   GetMtlFromDBByBarCode("x", "v_PubCJB")}) {
            QCOMPARE(m->Code, QString());
            QCOMPARE(m->MoneyType, QString());
            QCOMPARE(m->Agio(), 1.0);
            QCOMPARE(m->AgioFlag, 1);
        }
        // The code is stored as G1, so this match ignores case.
        QVERIFY(IsMtlCodeExist("g1"));
        // The whole text counts as one code. If its quotes ended the literal, the Or condition
        // would be true for every row.
        QVERIFY(!IsMtlCodeExist("G1' Or '1'='1"));
        QCOMPARE(GetMtlAgioFlag("G1"), 0);
        QCOMPARE(GetMtlAgioFlag("nope"), 0);
        QVERIFY(db.ExecuteSql("Update Pub_CJB Set AgioFlag = 1 Where ID = 9001"));
        QCOMPARE(GetMtlAgioFlag("G1"), 1);
        QCOMPARE(GetMtlFromDBByField("果汁", "Pub_CJB", "Name")->CostPrice, 5.0);
    }

    void barCodes_data() { TestDb::AddKinds(); }
    void barCodes()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, BarCode, Amount, IOType, "
                              "CusText1, ObjID) Values (1, 'B1', '总仓', 'G1', '果汁', '690', 10, 1, 'lot 7', 3)"));
        // Outgoing amounts are stored positive; IOType -1 carries the sign.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, BarCode, Amount, IOType) "
                              "Values (2, 'B2', '总仓', 'G1', '690', 4, -1)"));
        // Each anti-code row repeats the ID and bill code of its stock line, AC-1 for the incoming
        // one and AC-2 for the outgoing one.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode) "
                              "Values (1, 'B1', 'G1', '690', 'AC-1')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode) "
                              "Values (2, 'B2', 'G1', '690', 'AC-2')"));
        QCOMPARE(GetSumAmountByBarCode("690", "JXC_IOCKCJB", 1), 10.0);
        // The sum is signed by direction: 4 times -1 gives -4, and the Ex variant nets both
        // directions, 10 - 4 = 6.
        QCOMPARE(GetSumAmountByBarCode("690", "JXC_IOCKCJB", -1), -4.0);
        QCOMPARE(GetSumAmountByBarCodeEx("690", "JXC_IOCKCJB"), 6.0);
        QCOMPARE(GetSumAmountByBarCodeEx("999", "JXC_IOCKCJB"), 0.0);

        QString bar;
        clsMtlPtr line;
        QCOMPARE(GetMtlCodeByAntiCode("AC-1", bar, line), QStringLiteral("G1"));
        QCOMPARE(bar, QStringLiteral("690"));
        QVERIFY(line);
        // This text and the ObjID below were stored only on the stock line, so the returned object
        // is filled from there and not from the anti-code row.
        QCOMPARE(line->CusText1, QStringLiteral("lot 7"));
        QCOMPARE(line->name, QStringLiteral("果汁"));
        QCOMPARE(line->ObjID, 3);
        // Only an in-bound line counts.
        bar = QStringLiteral("kept");
        clsMtlPtr none;
        QCOMPARE(GetMtlCodeByAntiCode("AC-2", bar, none), QString());
        // On a miss both output arguments keep what the caller had in them.
        QCOMPARE(bar, QStringLiteral("kept"));
        QVERIFY(!none);
    }

    // The upsert keys by code: the row's ID stays, the goods' own sale price is not
    // replaced by a line's deal price, a new row takes the next number.
    void upsert_data() { TestDb::AddKinds(); }
    void upsert()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        MoneyLenScope money(2);
        DbAdo &db = *env.Db();
        // The table is emptied so that numbering starts at 1, which the ID checks below count on.
        QVERIFY(db.ExecuteSql("Delete From Pub_CJB"));
        auto m = Line("A1", 3);
        m->name = QStringLiteral("毛巾");
        m->SalePrice = 12;
        m->SetOriginPrice(12);
        m->SetAgio(0.5);
        QVERIFY(AddEditMtl(m));
        QCOMPARE(m->ID, 1);

        // The code differs from A1 only in case and must still update that row instead of adding a
        // second one.
        auto second = Line("a1", 1);
        second->name = QStringLiteral("大毛巾");
        second->ID = 77;
        second->SalePrice = 15;
        second->SetOriginPrice(15);
        second->SetAgio(0.1);
        QVERIFY(AddEditMtl(second));
        // An update leaves the caller's ID of 77 alone, whereas an insert writes the new number
        // back into the object.
        QCOMPARE(second->ID, 77);
        RecordsetPtr rs = db.OpenRecordset("Select ID, Name, SalePrice From Pub_CJB");
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value("ID").toInt(), 1);
        QCOMPARE(rs->Value("Name").toString(), QStringLiteral("大毛巾"));
        // With a factor of 0.1 a deal price would be 1.5; the row must hold the full 15.
        QCOMPARE(rs->Value("SalePrice").toDouble(), 15.0);

        auto other = Line("B2", 1);
        QVERIFY(AddEditMtl(other));
        QCOMPARE(other->ID, 2);

        // Into a table of the caller's choosing, with the columns it has.
        QVERIFY(db.ExecuteSql("Create Table T_Goods (ID Integer Primary Key, Code Varchar(20), Name Varchar(40), "
                              "SalePrice Double Precision)"));
        auto rsLine = Line("C3", 1);
        rsLine->name = QStringLiteral("浴袍");
        rsLine->SalePrice = 88;
        // T_Goods has no column for this value, so the write has to skip it and still succeed.
        rsLine->CustomerID = 5;
        QVERIFY(AddEditRsMtl(rsLine, 2, "T_Goods"));
        // Numbering belongs to the target table: T_Goods was empty, so this row gets 1 although
        // Pub_CJB already holds two goods.
        QCOMPARE(rsLine->ID, 1);
        rsLine->SalePrice = 99;
        QVERIFY(AddEditRsMtl(rsLine, 2, "T_Goods"));
        rs = db.OpenRecordset("Select * From T_Goods");
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value("SalePrice").toDouble(), 99.0);
        // Only a plain table name is accepted; one with a trailing clause makes the call return
        // false.
        QVERIFY(!AddEditRsMtl(rsLine, 2, "T_Goods Where 1=1"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestMdlMtl)
} // namespace tst_mdlMtl
#include "tst_mdlMtl.moc"

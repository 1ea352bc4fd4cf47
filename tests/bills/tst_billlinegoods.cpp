// What a bill's lines are judged by when the bill is saved, whatever brought them in: a line
// is stored only with the goods it names, and a stock check books what was counted against
// its warehouse's stock as it is saved, on both engines.

#include "BillStoreTest.h"
#include "TestMain.h"
#include "mdlMtlStock.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_billlinegoods
{
using namespace BillFixtures;

// A stock-check line as a window or an import hands it over: counted, at the book it showed.
clsMtlPtr counted(const QString &code, double count, double shownBook, bool fromBook = false)
{
    clsMtlPtr m = line(code, count - shownBook, 2);
    m->Cess = 0;
    m->AmountExec = count;
    m->QMAmount = shownBook;
    m->BookCounted = fromBook;
    return m;
}

class TestBillLineGoods : public QObject
{
    Q_OBJECT
private slots:
    void init() { BillStoreTest::Start(); }

    // A line whose goods code was emptied keeps its name and quantity: every bill type
    // refuses it, naming the line, and stores nothing.
    void lineWithoutGoodsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            for (int type : {1, 31, 41, 52, 57})
                QTest::addRow("%s type %d", e, type) << kind << type;
        }
    }
    void lineWithoutGoodsRefused()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        clsMtlPtr water = line("G1", 1, 1.5);
        water->Code.clear();
        water->name = QStringLiteral("矿泉水");
        water->AmountExec = 1;
        clsMtlPtr g1 = type == 52 ? counted("G1", 3, 0) : line("G1", 3, 2);
        clsBill b = bill(type, 1, {g1, water});
        QVERIFY(!b.Save());
        QVERIFY(b.Refused());
        QCOMPARE(b.LastError(), QStringLiteral("第2行[矿泉水]没有商品编码，请重新选择商品或者删除该行！"));
        QCOMPARE(rows(db, "JXC_IOCK"), 0.0);
        QCOMPARE(rows(db, "JXC_Order"), 0.0);
        QCOMPARE(rows(db, "JXC_IOCKCJB"), 0.0);
        QCOMPARE(db.TransDepth(), 0);

        // Its goods back, the bill is saved with them.
        b.Lines[1]->Code = QStringLiteral("G1");
        if (type == 52)
            b.Lines.removeAt(1);
        QVERIFY2(b.Save(), qPrintable(b.LastError()));
        QCOMPARE(rows(db, "JXC_IOCKCJB Where CLCode = '' Or CLCode Is Null"), 0.0);
        QCOMPARE(rows(db, "JXC_OrderCJB Where CLCode = '' Or CLCode Is Null"), 0.0);
    }

    // A stock check is judged against its warehouse as it is saved: whatever book its lines
    // showed when they were entered (none, another warehouse's, an older one), the stock left
    // is what was counted; a line taken from the book and never counted books nothing, and is
    // kept all the same, counted at its book (not below zero: no count is). Saved
    // again with another count, the check counts against the stock without itself.
    void stockCheckJudgedAtSave_data() { TestDb::AddKinds(); }
    void stockCheckJudgedAtSave()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        for (int i = 1; i <= 4; ++i)
            QVERIFY(addGoods(db, i, QStringLiteral("G%1").arg(i)));
        QVERIFY(bill(31, 1, {line("G1", 45, 2), line("G2", 52, 2), line("G3", 89, 2)}).Save());
        // G4 sold before it was received: -2 on the book.
        gParmSet().AllowZeroKC = 1;
        QVERIFY(bill(41, 1, {line("G4", 2, 2)}).Save());

        clsBill check = bill(52, 2, {counted("G1", 44, 0), counted("G2", 51, 100), counted("G3", 70, 70, true),
                                     counted("G4", -2, -2, true)});
        QVERIFY2(check.Save(), qPrintable(check.LastError()));
        QCOMPARE(stockOf(db, kCK, "G1"), 44.0);
        QCOMPARE(stockOf(db, kCK, "G2"), 51.0);
        QCOMPARE(stockOf(db, kCK, "G3"), 89.0);
        QCOMPARE(stockOf(db, kCK, "G4"), -2.0);
        QCOMPARE(check.Lines.size(), 3);
        QCOMPARE(check.Lines[0]->QMAmount, 45.0);
        QCOMPARE(check.Lines[0]->Amount(), -1.0);
        QCOMPARE(BillFixtures::value(db, "Select AmountExec From JXC_IOCKCJB Where BillCode = ? And CLCode = 'G3' And Amount = 0",
                                     {check.Header.Code}),
                 89.0);
        QCOMPARE(BillFixtures::value(db, "Select Count(*) From JXC_IOCKCJB Where BillCode = ? And CLCode = 'G4'", {check.Header.Code}),
                 0.0);
        // Worth its differences as saved: 1 short of G1 and 1 of G2, at 2.
        QCOMPARE(BillFixtures::value(db, "Select TotalPrice From JXC_IOCK Where Code = ?", {check.Header.Code}), -4.0);

        check.Lines = {counted("G1", 40, 44)};
        QVERIFY2(check.Save(), qPrintable(check.LastError()));
        QCOMPARE(stockOf(db, kCK, "G1"), 40.0);
        QCOMPARE(stockOf(db, kCK, "G2"), 52.0);
        QCOMPARE(BillFixtures::value(db, "Select Sum(Amount*IOType) From JXC_IOCKCJB Where BillCode = ?", {check.Header.Code}),
                 -5.0);
    }

    // A sale and a stock check (entered at a book of 45) saved at once on two connections:
    // after a sale stored first the check counts against the book the sale left and leaves
    // its count; a sale after it takes its 3 from the count.
    void stockCheckRacesASale_data() { TestDb::AddKinds(); }
    void stockCheckRacesASale()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(bill(31, 1, {line("G1", 45, 2)}).Save());
        QString checkCode;
        const int both = Race(env, [&](DbAdo &conn, int n) {
            clsBill b = n == 1 ? bill(52, 2, {counted("G1", 44, 45)}) : bill(41, 2, {line("G1", 3, 5)});
            const bool ok = b.Save(&conn);
            if (ok && n == 1)
                checkCode = b.Header.Code;
            return ok;
        });
        QCOMPARE(both, 2);
        // Each is stored once it holds the goods' stock row: the lower ID was first.
        const bool saleFirst = BillFixtures::value(db, "Select ID From JXC_IOCK Where OrderType = 41")
                               < BillFixtures::value(db, "Select ID From JXC_IOCK Where OrderType = 52");
        QCOMPARE(BillFixtures::value(db, "Select Sum(Amount*IOType) From JXC_IOCKCJB Where BillCode = ?", {checkCode}),
                 saleFirst ? 2.0 : -1.0);
        QCOMPARE(stockOf(db, kCK, "G1"), saleFirst ? 44.0 : 41.0);
    }

    // A stored bill saved again is judged at its own date and time (no negative stock
    // allowed): 10 received on day 1, 5 sold on day 2, 2 moved to 二仓 on day 3, and on day 4
    // (in most rows) 6 sold at the front desk, which leaves -3. The sale or the transfer saved
    // again unchanged, or taking out less, stands; taking out more than it stored is refused;
    // a new sale dated before the receipt is refused although the stock now would cover it.
    void storedBillJudgedAtItsTime_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("frontDesk");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("left");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s sale unchanged", e) << kind << 41 << 5.0 << true << true << -3.0;
            QTest::addRow("%s sale lowered", e) << kind << 41 << 4.0 << true << true << -2.0;
            QTest::addRow("%s sale raised", e) << kind << 41 << 6.0 << true << false << -3.0;
            QTest::addRow("%s transfer unchanged", e) << kind << 57 << 2.0 << true << true << -3.0;
            QTest::addRow("%s transfer raised", e) << kind << 57 << 3.0 << true << false << -3.0;
            QTest::addRow("%s sale raised, stock to spare", e) << kind << 41 << 8.0 << false << true << 0.0;
            QTest::addRow("%s new sale before the receipt", e) << kind << 0 << 1.0 << false << false << 3.0;
        }
    }
    void storedBillJudgedAtItsTime()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(double, amount);
        QFETCH(bool, frontDesk);
        QFETCH(bool, ok);
        QFETCH(double, left);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 0;
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(bill(31, 1, {line("G1", 10, 2)}).Save());
        clsBill sale = bill(41, 2, {line("G1", 5, 3)});
        QVERIFY2(sale.Save(), qPrintable(sale.LastError()));
        clsBill move = bill(57, 3, {line("G1", 2, 2)});
        move.Header.InCK = kCK2;
        QVERIFY2(move.Save(), qPrintable(move.LastError()));
        if (frontDesk) {
            QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, MtlType, Amount, CJPrice, "
                                  "XFDate) Values (1, 'XF1', '总仓', 'G1', 'G1', 0, 6, 5, #2024-05-04 12:00:00#)"));
            QVERIFY(ClaimMtlStockRows(kCK, {"G1"}, db) && RecountClaimedStockRows(kCK, {"G1"}, db));
        }

        clsBill b = type == 41 ? sale : type == 57 ? move : bill(41, 1, {line("G1", amount, 3)});
        if (type == 0)
            b.Header.BillDate = QStringLiteral("2024-04-30 10:00:00");
        b.Lines = {line("G1", amount, type == 57 ? 2 : 3)};
        QCOMPARE(b.Save(), ok);
        if (!ok) {
            QVERIFY(b.Refused());
            QVERIFY2(b.LastError().contains(QStringLiteral("负库存")), qPrintable(b.LastError()));
        }
        QCOMPARE(stockOf(db, kCK, "G1"), left);
        QCOMPARE(stockOf(db, kCK2, "G1"), type == 57 && ok ? amount : 2.0);
    }

    // A receipt saved again after a stock check that came later keeps the check's difference
    // and the moving-average cost as they were: 10 at 5 on day 1, a check on day 2 that found
    // 8, 10 at 7 on day 3: the receipt saved again unchanged moves nothing, and the check
    // saved again still counts 8 on its day.
    void receiptBeforeAStoredCheck_data() { TestDb::AddKinds(); }
    void receiptBeforeAStoredCheck()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().GoodsPriceCalcType = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        clsBill receipt = bill(31, 1, {line("G1", 10, 5)});
        QVERIFY(receipt.Save());
        clsBill check = bill(52, 2, {counted("G1", 8, 10)});
        QVERIFY2(check.Save(), qPrintable(check.LastError()));
        QVERIFY(bill(31, 3, {line("G1", 10, 7)}).Save());
        const auto checkMoved = [&] {
            return BillFixtures::value(db, "Select Sum(Amount*IOType) From JXC_IOCKCJB Where BillCode = ?", {check.Header.Code});
        };
        QCOMPARE(stockOf(db, kCK, "G1"), 18.0);
        QCOMPARE(BillStoreTest::costOf(db, "G1"), (8.0 * 5 + 10 * 7) / 18);

        QVERIFY(receipt.Save());
        QCOMPARE(checkMoved(), -2.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 18.0);
        QCOMPARE(BillStoreTest::costOf(db, "G1"), (8.0 * 5 + 10 * 7) / 18);

        // The check saved again unchanged still counts 8 on its day.
        QVERIFY(check.Save());
        QCOMPARE(checkMoved(), -2.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 18.0);
    }

    // Without a warehouse, or with a negative count, a stock check is refused and nothing is
    // written.
    void stockCheckRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("why");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s no warehouse", e) << kind << QString() << 3.0 << QStringLiteral("请选择要盘点的仓库！");
            QTest::addRow("%s negative count", e) << kind << kCK << -3.0 << QStringLiteral("商品[G1]的盘点数量不能为负数！");
        }
    }
    void stockCheckRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, warehouse);
        QFETCH(double, count);
        QFETCH(QString, why);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(bill(31, 1, {line("G1", 45, 2)}).Save());
        clsBill check = bill(52, 2, {counted("G1", count, 45)});
        check.Header.InCK = warehouse;
        QVERIFY(!check.Save());
        QVERIFY(check.Refused());
        QCOMPARE(check.LastError(), why);
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 52"), 0.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 45.0);
    }
};

SPADESK_TEST_MAIN(TestBillLineGoods)
} // namespace tst_billlinegoods
#include "tst_billlinegoods.moc"

// What the front desk sells reaches the places and the stock: a room or box sold as an item
// is held by its bill while the bill sells it (two tills: exactly one gets it), and the
// goods sold, returned, taken away, deleted with their bill or returned at settlement move
// the stock of the warehouse they were sold from, which the stock rows, the recount and the
// stock check of every other bill all read alike.

#include "Clock.h"
#include "FlexGrid.h"
#include "FrontdeskMoneyTest.h"
#include "GoodsCatalog.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsPayKinds.h"
#include "clsBill.h"
#include "mdlHotel.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlMtlStock.h"
#include "mdlParmSet.h"
#include "mdlSettle.h"

#include <QtTest>

namespace tst_frontdeskstock
{
using namespace FdTest;

const QString kDesk = QStringLiteral("前台仓");
const QString kMain = QStringLiteral("总仓");

clsMtlPtr Goods(const QString &code, double amount, double price = 5, int mtlType = clsMtl::mtGoods)
{
    clsMtlPtr m = clsMtl::New();
    m->Code = code;
    m->name = code;
    m->MtlType = mtlType;
    m->SetAmount(amount);
    m->SetOriginPrice(price);
    m->SetCJPrice(price);
    return m;
}

// A place sold as an item, as the place picker hands it to the bill.
clsMtlPtr Box(const QString &code)
{
    clsMtlPtr m = Goods(code, 1, 80, clsMtl::mtRoom);
    m->IsRoom = 1;
    return m;
}

clsMtlPtr Find(const QList<clsMtlPtr> &lines, const QString &code)
{
    for (const clsMtlPtr &m : lines)
        if (m->Code == code)
            return m;
    return nullptr;
}

// The stock row of the goods in the warehouse.
double Stock(DbAdo &db, const QString &ck, const QString &code)
{
    return Scalar(db, "Select Amount From JXC_CKCJB Where CKName=? And CLCode=?", {ck, code}).toDouble();
}

// The stock of the goods recounted from every movement.
double Recounted(DbAdo &db, const QString &ck, const QString &code)
{
    clsMtlPtr m = clsMtl::New();
    m->Code = code;
    return UpdateMtlCKKC(ck, m, &db) ? m->CurCkSumAmount : -9999;
}

bool Consume(DbAdo &db, const QString &place, const QList<clsMtlPtr> &lines, const QString &ck, QString *error)
{
    const clsHotel b = Place(db, place);
    HotelLinesSave opt;
    opt.BillMan = QStringLiteral("收银员");
    opt.CKName = ck;
    return HotelAddConsume(db, b, b, lines, opt, error);
}

// The place's bill settled as returned (退单): its goods come back.
bool SettleReturned(DbAdo &db, const QString &place, QString *error)
{
    clsHotel board = Place(db, place);
    clsHotel work = board;
    SettlePrep prep;
    if (!PrepareSettle(db, work, 27, QStringLiteral("收银员"), prep, error))
        return false;
    clsPayKinds kinds(work);
    kinds.SetTick(clsPayKinds::TD, true);
    work.Remark = QStringLiteral("投诉");
    return SettleHotel(db, work, board, prep, QStringLiteral("收银员"), error);
}

// A stock check of D1 in the desk's warehouse at the moment, counting `count`; its code.
QString StoreCheck(DbAdo &db, const QString &date, double count)
{
    clsBill b;
    b.Header.SetOrderType(52);
    b.Header.OrderCaption = QStringLiteral("盘点单");
    b.Header.BillDate = date;
    b.Header.InCK = kDesk;
    b.Header.OutCK = kDesk;
    b.CodePrefix = QStringLiteral("PD-");
    clsMtlPtr m = Goods("D1", count, 2);
    m->SetAgio(1);
    m->AmountExec = count;
    b.Lines = {m};
    if (!b.Save(&db)) {
        qWarning("%s", qPrintable(b.LastError()));
        return QString();
    }
    return b.Header.Code;
}

class TestFrontdeskStock : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(10, 0, 0)));
    }

    // K01 sold on 101's bill is occupied by that bill; 102 cannot sell it and writes nothing;
    // saving 101 again keeps it; dropped from 101 it is free and 102 takes it; deleting
    // 102's bill frees it. A code that names no place is sold as before.
    void boxHeldByItsBill_data() { TestDb::AddKinds(); }
    void boxHeldByItsBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const QString b1 = OpenPlace(db, "101");
        const QString b2 = OpenPlace(db, "102");
        QVERIFY(!b1.isEmpty() && !b2.isEmpty());
        auto box = [&](const char *col) { return Scalar(db, QStringLiteral("Select %1 From YL_Hotel Where Code='K01'").arg(col)); };
        QString error;

        QVERIFY2(Consume(db, "101", StoredLines(db, b1) << Box("K01") << Box("NOPLACE"), kDesk, &error), qPrintable(error));
        QCOMPARE(box("State").toInt(), 1);
        QCOMPARE(box("BillCode").toString(), b1);

        const int before = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {b2}).toInt();
        QVERIFY(!Consume(db, "102", StoredLines(db, b2) << Goods("D1", 1) << Box("K01"), kDesk, &error));
        QVERIFY2(error.contains("K01"), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {b2}).toInt(), before);
        QCOMPARE(box("BillCode").toString(), b1);

        QList<clsMtlPtr> lines = StoredLines(db, b1);
        QVERIFY2(Consume(db, "101", lines, kDesk, &error), qPrintable(error));
        QCOMPARE(box("BillCode").toString(), b1);
        lines.removeOne(Find(lines, "K01"));
        QVERIFY2(Consume(db, "101", lines, kDesk, &error), qPrintable(error));
        QCOMPARE(box("State").toInt(), 0);
        QVERIFY(box("BillCode").toString().isEmpty());

        QVERIFY2(Consume(db, "102", StoredLines(db, b2) << Box("K01"), kDesk, &error), qPrintable(error));
        QCOMPARE(box("BillCode").toString(), b2);
        QVERIFY2(DeleteHotelBill(db, Place(db, "102"), QStringLiteral("收银员"), &error), qPrintable(error));
        QCOMPARE(box("State").toInt(), 0);
        QVERIFY(box("BillCode").toString().isEmpty());

        // A box under repair is not sold either.
        QVERIFY(db.ExecuteSql("Update YL_Hotel Set State=4 Where Code='K02'"));
        QVERIFY(!Consume(db, "101", StoredLines(db, b1) << Box("K02"), kDesk, &error));
        QCOMPARE(Scalar(db, "Select State From YL_Hotel Where Code='K02'").toInt(), 4);
    }

    // Two tills sell K01 at once, on two bills: exactly one gets it, and only its line is stored.
    void boxRace_data() { TestDb::AddKinds(); }
    void boxRace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const QString bills[] = {OpenPlace(db, "101"), OpenPlace(db, "102")};
        const int sold = Race(env, [&](DbAdo &c, int till) {
            QString error;
            return Consume(c, till == 1 ? "101" : "102", StoredLines(c, bills[till - 1]) << Box("K01"), kDesk, &error);
        });
        QCOMPARE(sold, 1);
        const QString holder = Scalar(db, "Select BillCode From YL_Hotel Where Code='K01' And State=1").toString();
        QVERIFY(holder == bills[0] || holder == bills[1]);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where CLCode='K01'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select BillCode From Hotel_XFMX Where CLCode='K01'").toString(), holder);
    }

    // Two tills sell the same drinks at once, one with a stock row (D1, 20 in stock) and one
    // without (D3): the stock takes both sales, whichever commits first.
    void stockRace_data() { TestDb::AddKinds(); }
    void stockRace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSqlParams("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, Amount) "
                                    "Values (1, 'RK1', 1, ?, 'D1', 20)",
                                    {kDesk}));
        QCOMPARE(Recounted(db, kDesk, "D1"), 20.0);
        const QString bills[] = {OpenPlace(db, "101"), OpenPlace(db, "102")};
        const int sold = Race(env, [&](DbAdo &c, int till) {
            QString error;
            const bool ok = Consume(c, till == 1 ? "101" : "102",
                                    StoredLines(c, bills[till - 1]) << Goods("D1", till) << Goods("D3", 2 * till), kDesk, &error);
            if (!ok)
                qWarning("till %d: %s", till, qPrintable(error));
            return ok;
        });
        QCOMPARE(sold, 2);
        QCOMPARE(Stock(db, kDesk, "D1"), 20.0 - 1 - 2);
        QCOMPARE(Stock(db, kDesk, "D3"), -2.0 - 4);
    }

    // 20 of D1 in the desk's warehouse, 2 sold on 101 at 10:00, a check at 12:00 counts 15.
    // Then the front desk changes what moved before the check (a sale, a line retyped, the
    // bill deleted or returned at settlement, a take-away voided, a save with one line
    // back-dated among later ones) or only after it: the check still counts 15 at 12:00,
    // its difference is taken against its book as it now is, and the stock is 15 and
    // whatever moved after it.
    void laterCheckKeepsItsCount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("book");   // the check's book at 12:00 afterwards
        QTest::addColumn<double>("stock");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s sale", e) << kind << "sale" << 14.0 << 15.0;
            QTest::addRow("%s line retyped", e) << kind << "retyped" << 15.0 << 15.0;
            QTest::addRow("%s bill deleted", e) << kind << "deleted" << 20.0 << 15.0;
            QTest::addRow("%s returned at settlement", e) << kind << "returned" << 20.0 << 15.0;
            QTest::addRow("%s take-away voided", e) << kind << "take-away voided" << 18.0 << 15.0;
            QTest::addRow("%s one line back-dated", e) << kind << "back-dated" << 17.0 << 11.0;
            QTest::addRow("%s after the check", e) << kind << "after" << 18.0 << 11.0;
        }
    }
    void laterCheckKeepsItsCount()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(double, book);
        QFETCH(double, stock);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 1;
        QVERIFY(db.ExecuteSqlParams("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, Amount) "
                                    "Values (1, 'RK1', 1, ?, 'D1', 20)",
                                    {kDesk}));
        const QString bill = OpenPlace(db, "101");
        QString error;
        QVERIFY2(Consume(db, "101", StoredLines(db, bill) << Goods("D1", 2), kDesk, &error), qPrintable(error));
        const QString check = StoreCheck(db, QStringLiteral("2024-03-10 12:00:00"), 15);
        QVERIFY(!check.isEmpty());
        QCOMPARE(Stock(db, kDesk, "D1"), 15.0);
        const auto difference = [&] {
            return Scalar(db, "Select Amount From JXC_IOCKCJB Where BillCode=? And CLCode='D1'", {check}).toDouble();
        };
        QCOMPARE(difference(), -3.0);

        if (change == QLatin1String("sale")) {
            const QString other = OpenPlace(db, "102");
            QVERIFY2(Consume(db, "102", StoredLines(db, other) << Goods("D1", 4), kDesk, &error), qPrintable(error));
        } else if (change == QLatin1String("retyped")) {
            QList<clsMtlPtr> lines = StoredLines(db, bill);
            Find(lines, "D1")->SetAmount(5);
            QVERIFY2(Consume(db, "101", lines, kDesk, &error), qPrintable(error));
        } else if (change == QLatin1String("deleted")) {
            QVERIFY2(DeleteHotelBill(db, Place(db, "101"), QStringLiteral("收银员"), &error), qPrintable(error));
        } else if (change == QLatin1String("returned")) {
            QVERIFY2(SettleReturned(db, "101", &error), qPrintable(error));
        } else if (change == QLatin1String("take-away voided")) {
            // Sold at 9:00 and voided at 11:00, both before the check: the check's book
            // takes the sale and its reversal, and the stock is the count again.
            Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 0, 0)));
            clsHotel away;
            away.BillCode = QStringLiteral("WM1");
            away.RZState = QStringLiteral("已经离店");
            away.TotalPrice = 15;
            away.SKMode = QStringLiteral("现金");
            away.BKZFMoney = 15;
            HotelLinesSave opt;
            opt.BillMan = QStringLiteral("收银员");
            opt.CKName = kDesk;
            QVERIFY2(HotelTakeAway(db, away, clsHotel(), {Goods("D1", 3)}, opt, &error), qPrintable(error));
            QCOMPARE(Stock(db, kDesk, "D1"), 15.0);
            QCOMPARE(difference(), 0.0);
            Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(11, 0, 0)));
            HotelWriteContext ctx;
            ctx.BillMan = QStringLiteral("经理");
            QVERIFY2(VoidSettledGuestBill(db, ctx, "WM1", "WM1", &error), qPrintable(error));
        } else {
            // Sold at 13:00, after the check; one line of the same save dated the day before.
            Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(13, 0, 0)));
            const QString other = OpenPlace(db, "102");
            QList<clsMtlPtr> lines = StoredLines(db, other) << Goods("D1", 4);
            if (change == QLatin1String("back-dated")) {
                clsMtlPtr early = Goods("D1", 1);
                early->XFDate = QStringLiteral("2024-03-09 20:00:00");
                lines << early;
            }
            QVERIFY2(Consume(db, "102", lines, kDesk, &error), qPrintable(error));
        }
        QCOMPARE(difference(), 15.0 - book);
        QCOMPARE(Stock(db, kDesk, "D1"), stock);
        QCOMPARE(Recounted(db, kDesk, "D1"), stock);
        QCOMPARE(Scalar(db, "Select TotalPrice From JXC_IOCK Where Code=?", {check}).toDouble(), 2 * (15.0 - book));
    }

    // A day of drinks D1 and D2 from the front desk's warehouse (20 and 10 in stock): after
    // every step the stock row is the stock before minus what is sold plus what came back,
    // and the recount of all movements says the same.
    void stockDay_data() { TestDb::AddKinds(); }
    void stockDay()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 0;
        for (const auto &[id, code, amount] : {std::tuple{1, "D1", 20}, std::tuple{2, "D2", 10}})
            QVERIFY(db.ExecuteSqlParams("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, Amount) "
                                        "Values (?, 'RK1', 1, ?, ?, ?)",
                                        {id, kDesk, QString::fromUtf8(code), amount}));
        QCOMPARE(Recounted(db, kDesk, "D1"), 20.0);
        QCOMPARE(Recounted(db, kDesk, "D2"), 10.0);
        double d1 = 20, d2 = 10, d2Main = 0;
        auto check = [&](const char *step) {
            const QByteArray s(step);
            QVERIFY2(Stock(db, kDesk, "D1") == d1, s + " D1 " + QByteArray::number(Stock(db, kDesk, "D1")));
            QVERIFY2(Stock(db, kDesk, "D2") == d2, s + " D2 " + QByteArray::number(Stock(db, kDesk, "D2")));
            QVERIFY2(Stock(db, kMain, "D2") == d2Main, s + " D2 main");
            QCOMPARE(Recounted(db, kDesk, "D1"), d1);
            QCOMPARE(Recounted(db, kDesk, "D2"), d2);
        };
        const QString b1 = OpenPlace(db, "101");
        const QString b2 = OpenPlace(db, "102");
        QString error;

        // Sold at the desk: the lines name the warehouse; a top-up line and the room fee move nothing.
        QVERIFY2(Consume(db, "101", StoredLines(db, b1) << Goods("D1", 2), kDesk, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select CKName From Hotel_XFMX Where BillCode=? And CLCode='D1'", {b1}).toString(), kDesk);
        d1 -= 2;
        check("sold");
        QList<clsMtlPtr> lines = StoredLines(db, b1);
        Find(lines, "D1")->SetAmount(3);
        QVERIFY2(Consume(db, "101", lines, kDesk, &error), qPrintable(error));
        d1 -= 1;
        check("one more");
        QVERIFY2(Consume(db, "102", StoredLines(db, b2) << Goods("D1", 5) << Goods("D2", 1), kDesk, &error), qPrintable(error));
        d1 -= 5;
        d2 -= 1;
        check("second bill");
        QVERIFY2(Consume(db, "102", StoredLines(db, b2) << Goods("D1", -1), kDesk, &error), qPrintable(error));
        d1 += 1;
        check("returned");
        clsHotel top = Place(db, "102");
        top.MinConsume = 500;
        QVERIFY2(AddMinConsumeLine(db, top, QStringLiteral("收银员"), &error), qPrintable(error));
        QVERIFY2(Consume(db, "102", StoredLines(db, b2), kDesk, &error), qPrintable(error));
        check("top-up");

        // Take-away.
        clsHotel away;
        away.BillCode = QStringLiteral("WM1");
        away.SKMode = QStringLiteral("现金");
        HotelLinesSave opt;
        opt.BillMan = QStringLiteral("收银员");
        opt.CKName = kDesk;
        QVERIFY2(HotelTakeAway(db, away, away, {Goods("D2", 2)}, opt, &error), qPrintable(error));
        d2 -= 2;
        check("take-away");

        // The goods window's stock page shows it.
        FlexGrid page;
        page.SetCols(3);
        page.SetFixedRows(1);
        page.SetColKey(1, QStringLiteral("CKName"));
        page.SetColKey(2, QStringLiteral("Amount"));
        QVERIFY(LoadGoodsStockPage(page, db, QStringLiteral("D2"), QString()));
        QStringList shown;
        for (int r = page.FixedRows(); r < page.Rows(); ++r)
            shown << page.TextMatrix(r, 1) + QLatin1Char(':') + page.TextMatrix(r, 2);
        QVERIFY2(shown.contains(kDesk + QStringLiteral(":7")), qPrintable(shown.join(' ')));

        // Another bill sees the desk's sales: 7 of D2 are left, not 10.
        clsMtlPtr out = Goods("D2", 7);
        out->BillCode = QStringLiteral("CK1");
        QVERIFY(CheckMtlsStock(kDesk, {out}, -1, &db).ok);
        out->SetAmount(d2 + 1);
        QVERIFY(!CheckMtlsStock(kDesk, {out}, -1, &db).ok);

        // A line sold keeps its warehouse when the till's default changes; new ones take the new one.
        QVERIFY2(Consume(db, "101", StoredLines(db, b1) << Goods("D2", 1), kMain, &error), qPrintable(error));
        d2Main -= 1;
        check("other warehouse");
        QCOMPARE(Scalar(db, "Select CKName From Hotel_XFMX Where BillCode=? And CLCode='D1'", {b1}).toString(), kDesk);

        // A line deleted from the bill, then the whole open bill deleted.
        lines = StoredLines(db, b2);
        lines.removeOne(Find(lines, "D2"));
        QVERIFY2(Consume(db, "102", lines, kDesk, &error), qPrintable(error));
        d2 += 1;
        check("line deleted");
        QVERIFY2(DeleteHotelBill(db, Place(db, "102"), QStringLiteral("收银员"), &error), qPrintable(error));
        d1 += 4;
        check("bill deleted");

        // Settled as returned: the bill's goods come back.
        QVERIFY2(SettleReturned(db, "101", &error), qPrintable(error));
        d1 += 3;
        d2Main += 1;
        check("returned bill");
    }
};

SPADESK_TEST_MAIN(TestFrontdeskStock)
} // namespace tst_frontdeskstock
#include "tst_frontdeskstock.moc"

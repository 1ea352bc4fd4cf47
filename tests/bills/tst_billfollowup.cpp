// Follow-up bills built from a bill (rebuilt in place, stock and executed quantities
// recounted, in one transaction), the operation drop-down per bill type, the goods-use bill
// of a stock report, and auditing with the prepayment bill of an order, on both engines.

#include "BillFixtures.h"
#include "Clock.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "mdlFollowUp.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_billfollowup
{
using namespace BillFixtures;

namespace
{
double stockOf(DbAdo &db, const QString &code) { return BillFixtures::stockOf(db, kCK, code); }
}  // namespace

class TestBillFollowUp : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
        gRun().OperatorName = QStringLiteral("李四");
    }

    void operMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("finish");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<bool>("visible");
        QTest::newRow("order") << 1 << 0 << "buildcgrkd" << "" << false;
        QTest::newRow("receipt") << 31 << 0 << "buildcgthd" << "" << false;
        QTest::newRow("plan") << 4701 << 0 << "FinishWork,UnFinishWork" << "" << true;
        QTest::newRow("work order open") << 4702 << 0 << "SelJHD,BuildLLD,BuildTLD,BuildYSD,FinishWork,UnFinishWork,CheckBom"
                                         << "UnFinishWork" << true;
        QTest::newRow("work order finished") << 4702 << 1
                                             << "SelJHD,BuildLLD,BuildTLD,BuildYSD,FinishWork,UnFinishWork,CheckBom"
                                             << "BuildLLD,BuildTLD,BuildYSD,FinishWork" << true;
        QTest::newRow("none") << 100 << 0 << "" << "" << false;
    }
    void operMenu()
    {
        QFETCH(int, type);
        QFETCH(int, finish);
        QFETCH(QString, keys);
        QFETCH(QString, disabled);
        QFETCH(bool, visible);
        QList<OperMenuItem> items = OperMenuItems(type);
        EnableOperMenuItems(items, type, finish);
        QStringList k, off;
        for (const auto &it : items) {
            k << it.Key;
            if (!it.Enabled)
                off << it.Key;
        }
        QCOMPARE(k.join(','), keys);
        QCOMPARE(off.join(','), disabled);
        QCOMPARE(OperMenuVisible(type), visible);
        QCOMPARE(FollowUpTypeOfKey("BuildCGRKD"), 31);
        QCOMPARE(FollowUpTypeOfKey("buildxsthd"), 42);
        QCOMPARE(FollowUpTypeOfKey("BuildLLD"), 0);
    }

    // A purchase order of 20 G1; its receipt built from 10 of them, a receipt of 4 the user
    // made against the order, the follow-up rebuilt, a return built from the follow-up twice:
    //   step                      stock G1   order executed   receipts   returns
    //   build receipt (10)           10           10              1          0
    //   user's receipt (4)           14           14              2          0
    //   rebuild receipt (10)         14           14              2          0
    //   build return (10)             4            4              2          1
    //   rebuild return                4            4              2          1
    // The rebuilt receipt replaces only the earlier follow-up, never the user's receipt; a
    // return counts against the order behind the receipt (THAutoCalcDD 1).
    void rebuiltFollowUp_data() { TestDb::AddKinds(); }
    void rebuiltFollowUp()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 0;
        gParmSet().THAutoCalcDD = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        clsBill order = bill(1, 1, {line("G1", 20, 5)});
        QVERIFY(order.Save());
        const QString k = order.Header.Code;
        auto executed = [&]() { return value(db, "Select AmountExec From JXC_OrderCJB Where BillCode = ?", {k}); };
        auto receipts = [&]() { return rows(db, "JXC_IOCK Where OrderType = 31"); };

        FollowUpResult made;
        QVERIFY2(BuildLLDFromOrder(order.Header, {line("G1", 10, 5)}, 31, QStringLiteral("2024-05-02 08:00:00"), made),
                 qPrintable(made.Error));
        QVERIFY(made.Built);
        QVERIFY(made.OpenWindow);
        QCOMPARE(made.OrderListID, 31);
        const QString first = made.Bill.Header.Code;
        QCOMPARE(made.Bill.Header.OldCode, k);
        QCOMPARE(made.Bill.Header.Remark, QStringLiteral("单据1[2024-05-01 10:00:00]产生"));
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCKCJB Where BillCode = ? And RelBillCode = ?", {first, k}), 1.0);
        QCOMPARE(stockOf(db, "G1"), 10.0);
        QCOMPARE(executed(), 10.0);
        QCOMPARE(receipts(), 1.0);

        auto own = line("G1", 4, 5);
        own->RelBillCode = k;
        own->RelOrderType = 1;
        clsBill user = bill(31, 3, {own});
        QVERIFY(user.Save());
        QCOMPARE(stockOf(db, "G1"), 14.0);
        QCOMPARE(executed(), 14.0);

        QVERIFY(BuildLLDFromOrder(order.Header, {line("G1", 10, 5)}, 31, QString(), made));
        QVERIFY(made.Bill.Header.Code != first);
        QCOMPARE(rows(db, "JXC_IOCK Where Code = ?", {first}), 0.0);
        QCOMPARE(rows(db, "JXC_IOCK Where Code = ?", {user.Header.Code}), 1.0);
        QCOMPARE(stockOf(db, "G1"), 14.0);
        QCOMPARE(executed(), 14.0);
        QCOMPARE(receipts(), 2.0);
        QCOMPARE(value(db, "Select FlagF From JXC_Order Where Code = ?", {k}), 0.0);

        const clsBill receipt = made.Bill;
        FollowUpResult back;
        QVERIFY(BuildLLDFromOrder(receipt.Header, receipt.Lines, 33, QString(), back));
        QCOMPARE(back.Bill.Header.OutCK, kCK);
        QVERIFY(back.Bill.Header.InCK.isEmpty());
        QCOMPARE(back.Bill.Header.InOutType, -1);
        QCOMPARE(stockOf(db, "G1"), 4.0);
        QCOMPARE(value(db, "Select AmountExec From JXC_IOCKCJB Where BillCode = ?", {receipt.Header.Code}), 10.0);
        QCOMPARE(executed(), 4.0);
        QVERIFY(BuildLLDFromOrder(receipt.Header, receipt.Lines, 33, QString(), back));
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 33"), 1.0);
        QCOMPARE(stockOf(db, "G1"), 4.0);
        QCOMPARE(executed(), 4.0);

        // A rebuild the stock cannot carry is refused and leaves the earlier follow-up.
        const QString kept = back.Bill.Header.Code;
        FollowUpResult tooMany;
        QVERIFY(!BuildLLDFromOrder(receipt.Header, {line("G1", 30, 5)}, 33, QString(), tooMany));
        QVERIFY(!tooMany.Error.isEmpty());
        QCOMPARE(rows(db, "JXC_IOCK Where Code = ?", {kept}), 1.0);
        QCOMPARE(stockOf(db, "G1"), 4.0);
        QCOMPARE(executed(), 4.0);
        QCOMPARE(db.TransDepth(), 0);
    }

    // A sales issue's return comes back into the warehouse the issue took the goods from; a
    // requisition from a receipt opens no window, one from a type 6 bill opens modally with
    // the warning; a sales order builds nothing.
    void otherPairs_data() { TestDb::AddKinds(); }
    void otherPairs()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        clsBill in = bill(31, 1, {line("G1", 8, 5)});
        QVERIFY(in.Save());
        clsBill sale = bill(41, 2, {line("G1", 3, 9)});
        sale.Header.InCK.clear();
        QVERIFY(sale.Save());
        QCOMPARE(stockOf(db, "G1"), 5.0);
        FollowUpResult r;
        QVERIFY(BuildLLDFromOrder(sale.Header, sale.Lines, 42, QString(), r));
        QCOMPARE(r.Bill.Header.InCK, kCK);
        QCOMPARE(r.Bill.Header.InOutType, 1);
        QCOMPARE(stockOf(db, "G1"), 8.0);

        QVERIFY(BuildLLDFromOrder(in.Header, in.Lines, 51, QString(), r));
        QVERIFY(r.Built);
        QVERIFY(!r.OpenWindow);
        QCOMPARE(r.Bill.Header.OutCK, kCK);
        QCOMPARE(r.Bill.Header.Remark, QStringLiteral("直拨领用单由采购入库单[") + in.Header.Code + QStringLiteral("]产生"));
        QCOMPARE(stockOf(db, "G1"), 0.0);

        clsOrder six;
        six.SetOrderType(6);
        six.Code = QStringLiteral("WX-1");
        six.InCK = kCK;
        QVERIFY(BuildLLDFromOrder(six, {line("G1", 1, 5)}, 51, QString(), r));
        QVERIFY(r.OpenWindow);
        QVERIFY(r.Modal);
        QVERIFY(r.Message.startsWith(QStringLiteral("已经成功生成领料单")));

        clsBill salesOrder = bill(2, 3, {line("G1", 2, 9)});
        QVERIFY(salesOrder.Save());
        QVERIFY(BuildLLDFromOrder(salesOrder.Header, salesOrder.Lines, 41, QString(), r));
        QVERIFY(!r.Built);
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 41"), 1.0);

        Clock::SetFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
        // The stock leaves as the bill is saved: from the one warehouse the rows lie in.
        const double issuesBefore = rows(db, "JXC_IOCK Where OrderType = 51");
        for (const QList<StockUseRow> &refused :
             {QList<StockUseRow>{{line("G1", 0, 0), 5, 2.5, QString()}},
              QList<StockUseRow>{{line("G1", 0, 0), 5, 2.5, "总仓"}, {line("G2", 0, 0), 1, 3, "吧台"}}}) {
            QVERIFY(!BuildLYDFromGrid(refused, r));
            QVERIFY(r.Error.contains(QStringLiteral("仓库")));
            QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 51"), issuesBefore);
        }
        QList<StockUseRow> rows{{line("G1", 0, 0), 5, 2.5, "总仓"}};
        QVERIFY(BuildLYDFromGrid(rows, r));
        QCOMPARE(r.Bill.Header.OutCK, QStringLiteral("总仓"));
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where Code = ? And OutCK = ?", {r.Bill.Header.Code, QStringLiteral("总仓")}),
                 1.0);
        QCOMPARE(r.OrderListID, 2451);
        QCOMPARE(r.Bill.Header.OrderType(), 51);
        QCOMPARE(r.Bill.Header.Remark, QStringLiteral("由货品领用产生"));
        QCOMPARE(r.Bill.Header.BillDate, QStringLiteral("2024-05-20 09:00:00"));
        QCOMPARE(value(db, "Select Amount From JXC_IOCKCJB Where BillCode = ?", {r.Bill.Header.Code}), 5.0);
        QCOMPARE(value(db, "Select Price From JXC_IOCKCJB Where BillCode = ?", {r.Bill.Header.Code}), 2.5);
    }

    // With AutoBuildLLD on, a receipt that names its receiving department brings its direct
    // requisition with it; saving the receipt again rebuilds it, once.
    void autoRequisition_data() { TestDb::AddKinds(); }
    void autoRequisition()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 0;
        gParmSet().AutoBuildLLD = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        clsBill in = bill(31, 1, {line("G1", 6, 5)});
        in.Header.InDepartMent = QStringLiteral("厨房");
        QVERIFY2(in.Save(), qPrintable(in.LastError()));
        QVERIFY(!in.FollowUpBill.isEmpty());
        QCOMPARE(stockOf(db, "G1"), 0.0);
        in.Lines = {line("G1", 7, 5)};
        QVERIFY(in.Save());
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 51 And OldCode = ?", {in.Header.Code}), 1.0);
        QCOMPARE(stockOf(db, "G1"), 0.0);
        clsBill plain = bill(31, 2, {line("G1", 2, 5)});
        QVERIFY(plain.Save());
        QVERIFY(plain.FollowUpBill.isEmpty());
        QCOMPARE(stockOf(db, "G1"), 2.0);
    }

    // Auditing a sales order with a deposit makes its receipt; withdrawing removes that one
    // receipt and leaves the user's own; a second audit of an audited bill is refused and
    // changes nothing.
    void auditPrepay_data() { TestDb::AddKinds(); }
    void auditPrepay()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        clsBill order = bill(2, 1);
        order.Header.TotalPrice = 800;
        order.Header.YUSFK = 500;
        QVERIFY(order.Save());
        const QString k = order.Header.Code;
        clsBill other = bill(2, 1);
        other.Header.YUSFK = 70;
        QVERIFY(other.Save());
        QVERIFY(other.Audit(1));

        clsBill pay = bill(81, 2);
        clsFee f;
        f.RelBillCode = k;
        f.RelOrderType = 2;
        f.BCSFMoney = 100;
        pay.Fees = {f};
        pay.Header.TotalPrice = 100;
        QVERIFY(pay.Save());
        // The receipt settled part of the order: the audit works on the order as stored now.
        QVERIFY(!order.Audit(1));
        QVERIFY(order.Stale());
        QVERIFY(order.Load(2, k));

        QVERIFY2(order.Audit(1, QStringLiteral("2024-05-03 00:00:00")), qPrintable(order.LastError()));
        QVERIFY(order.PrepayMade());
        QCOMPARE(order.Header.CheckFlag, 1);
        QCOMPARE(order.Header.AuthMan, QStringLiteral("李四"));
        QCOMPARE(rows(db, "JXC_SFB Where OrderType = 81 And RelBillCode = ? And TotalPrice = 500", {k}), 1.0);
        QVERIFY(!order.Audit(1));
        QVERIFY(order.Refused());
        QCOMPARE(order.LastError(), QStringLiteral("已经审核不能再审核！"));

        QVERIFY2(order.Audit(0), qPrintable(order.LastError()));
        QCOMPARE(order.Header.CheckFlag, 0);
        QVERIFY(order.Header.AuthMan.isEmpty());
        QCOMPARE(value(db, "Select CheckFlag From JXC_Order Where Code = ?", {k}), 0.0);
        QCOMPARE(rows(db, "JXC_SFB Where OrderType = 81 And RelBillCode = ?", {k}), 0.0);
        QCOMPARE(rows(db, "JXC_SFB Where Code = ?", {pay.Header.Code}), 1.0);
        QCOMPARE(rows(db, "JXC_SFDetail Where RelBillCode = ?", {k}), 1.0);
        QCOMPARE(rows(db, "JXC_SFB Where RelBillCode = ?", {other.Header.Code}), 1.0);
        QVERIFY(order.Audit(1));
        QVERIFY(order.Audit(0));
        QVERIFY(order.Audit(1));
        QCOMPARE(rows(db, "JXC_SFB Where OrderType = 81 And RelBillCode = ?", {k}), 1.0);
        QCOMPARE(rows(db, "JXC_SFB Where RelBillCode = ?", {other.Header.Code}), 1.0);
    }

    // Two workstations audit one bill at once: exactly one of them does it.
    void auditRace_data() { TestDb::AddKinds(); }
    void auditRace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        clsBill order = bill(2, 1);
        order.Header.YUSFK = 50;
        QVERIFY(order.Save());
        const int passed = raceTwo(env, [&](DbAdo &conn) {
            clsBill b = order;
            return b.Audit(1, QString(), &conn);
        });
        QCOMPARE(passed, 1);
        QCOMPARE(rows(*env.Db(), "JXC_SFB Where OrderType = 81 And RelBillCode = ?", {order.Header.Code}), 1.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillFollowUp)
} // namespace tst_billfollowup
#include "tst_billfollowup.moc"

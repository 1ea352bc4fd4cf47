// Line entry of the bill window without a display, on both engines, from quoted bills: an
// order's open quantities and a bill's open money taken over, and each quoting pair saved
// with what the quoted bill shows afterwards.

#include "FlexGrid.h"
#include "LineEntryFixture.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderFeeGrid.h"
#include "OrderRelLines.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_lineentry_quoting
{
using namespace LineEntryTest;

class TestLineEntryQuoting : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Taking over an order's open quantities (once per bill, once per goods of a bill) and a
    // bill's open money as a fee line.
    void relatedBills_data() { TestDb::AddKinds(); }
    void relatedBills()
    {
        OPEN_LINE_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName, Amount, AmountExec, OriginPrice, "
                              "CJPrice, Agio) Values (31, 'XD1', 'G1', '毛巾', 10, 4, 10, 10, 1), "
                              "(32, 'XD1', 'G2', '拖鞋', 5, 5, 5, 5, 1)"));
        Bill b(db, 41);
        QVERIFY(InsertMtlByRelOrder(*b.lines, QStringLiteral("XD1"), 2));
        QCOMPARE(b.count(), 1);
        QCOMPARE(b.at(0)->Amount(), 6.0);
        QCOMPARE(b.at(0)->UnAmountExec, 6.0);
        QCOMPARE(b.at(0)->RelOrderType, 2);
        QCOMPARE(b.at(0)->RelBillCode, QStringLiteral("XD1"));
        QCOMPARE(b.at(0)->ID, 0);
        QCOMPARE(b.total(), 60.0);
        QVERIFY(b.ctl.Order().HasRelOrder);
        QVERIFY(!InsertMtlByRelOrder(*b.lines, QStringLiteral("XD1"), 2));
        QVERIFY(msgs.Saw(QStringLiteral("不能重复引用单据！")));
        QVERIFY(!InsertMtlByRelOrder(*b.lines, QStringLiteral("XD1"), 2, QStringLiteral("G1"), 31));
        QVERIFY(msgs.Saw(QStringLiteral("不能重复引用商品资料！")));
        QCOMPARE(b.count(), 1);

        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, TotalPrice, YSFMoney, YTMoney) "
                              "Values (5, 'CR9', 31, 1000, 300, 0)"));
        Bill f(db, 41);
        f.ctl.mlngPropType = 2;
        FlexGrid fees;
        keyedGrid(fees, {"ID ", "RelBillCode", "RelTotalPrice", "YSFMoney", "YTMoney", "WSFMoney", "BCSFMoney"});
        for (int c = 2; c <= 6; ++c)
            fees.SetColDataType(c, FlexGrid::dtDouble);
        fees.SetRows(2);  // the blank row a new bill offers for typing
        OrderLines fl(f.ctl, fees, OrderLineServices{&db, {}, {}, {}, {}, {}});
        FlexGrid feeSum;
        fl.SumGrid = &feeSum;
        QVERIFY(InsertFeeByRelOrder(fl, QStringLiteral("CR9"), 31));
        // The quoted bill takes the blank row; what it has open is settled now unless changed.
        QCOMPARE(fees.Rows(), 2);
        QCOMPARE(Vb::Val(fees.TextMatrix(1, 2)), 1000.0);
        QCOMPARE(Vb::Val(fees.TextMatrix(1, 5)), 700.0);
        QCOMPARE(fees.TextMatrix(1, 6), QStringLiteral("700"));
        QCOMPARE(fl.FeeAt(1)->fee.WSFMoney, 700.0);
        QCOMPARE(fl.FeeAt(1)->fee.BCSFMoney, 700.0);
        QCOMPARE(fl.FeeAt(1)->fee.RelOrderType, 31);
        QCOMPARE(f.ctl.Order().TotalPrice, 700.0);
        QCOMPARE(Vb::Val(feeSum.TextMatrix(0, 6)), 700.0);
        QVERIFY(!InsertFeeByRelOrder(fl, QStringLiteral("CR9"), 31));
        QCOMPARE(fees.Rows(), 2);
        // A second bill goes below the first; one settled in full offers nothing to settle.
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, TotalPrice, YSFMoney, YTMoney) "
                              "Values (6, 'CR8', 31, 50, 50, 0)"));
        QVERIFY(InsertFeeByRelOrder(fl, QStringLiteral("CR8"), 31));
        QCOMPARE(fees.Rows(), 3);
        QCOMPARE(fees.TextMatrix(2, 1), QStringLiteral("CR8"));
        QCOMPARE(fees.TextMatrix(2, 6), QString());
    }

    // Each quoting pair: the lines or the money taken over from the quoted bill are saved by
    // the window, and the quoted bill shows what was executed, returned or settled against it
    // and whether it is still open; quoted again it offers only what is left.
    void quotingPairs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("quoting");
        QTest::addColumn<int>("quoted");
        QTest::addColumn<double>("taken");    // quantity of 10 taken over, or money settled
        QTest::addColumn<int>("flagF");       // the quoted bill's open flag afterwards
        QTest::addColumn<QString>("money");   // the quoted bill's money column that follows
        QTest::addColumn<double>("moneyValue");
        const struct
        {
            int quoting, quoted;
            double taken;
            int flagF;
            const char *money;
            double moneyValue;
        } pairs[] = {
            {31, 1, 8, 0, "", 0},          // a receipt against a purchase order
            {41, 2, 10, 1, "", 0},         // a delivery against a sales order, in full
            {33, 31, 3, 0, "YTMoney", 15},  // a purchase return against a receipt
            {42, 41, 3, 0, "YTMoney", 15},  // a sales return against a delivery
            {71, 31, 20, 0, "YSFMoney", 20},  // a payment settling a receipt
            {81, 41, 20, 0, "YSFMoney", 20},  // a receipt settling a delivery
        };
        for (const auto &p : pairs)
            for (int kind : {int(TestDb::Local), int(TestDb::Server)})
                QTest::addRow("%d on %d, %s", p.quoting, p.quoted, kind == TestDb::Local ? "local" : "server")
                    << kind << p.quoting << p.quoted << p.taken << p.flagF << QString::fromLatin1(p.money) << p.moneyValue;
    }
    void quotingPairs()
    {
        OPEN_LINE_ACCOUNT(env, db);
        QFETCH(int, quoting);
        QFETCH(int, quoted);
        QFETCH(double, taken);
        QFETCH(int, flagF);
        QFETCH(QString, money);
        QFETCH(double, moneyValue);
        RecordingMsgService msgs;
        gParmSet().AllowZeroKC = 1;
        clsBill source;
        source.Header.SetOrderType(quoted);
        source.Header.BillDate = QStringLiteral("2024-05-01 10:00:00");
        source.Header.InCK = source.Header.OutCK = QStringLiteral("总仓");
        source.Header.TotalPrice = 50;
        source.CodePrefix = QStringLiteral("Q");
        auto m = clsMtl::New();
        m->Code = m->name = QStringLiteral("G1");
        m->SetAmount(10);
        m->SetAgio(1);
        m->SetOriginPrice(5);
        source.Lines = {m};
        QVERIFY2(source.Save(&db), qPrintable(source.LastError()));
        const QString code = source.Header.Code;

        Bill b(db, quoting);
        QVERIFY(b.ok);
        b.ctl.TakeHeaderFields = [taken](clsOrder &o) {
            o.InCK = o.OutCK = QStringLiteral("总仓");
            if (o.TotalPrice == 0)
                o.TotalPrice = taken;
            return true;
        };
        const bool fees = GetPropType(quoting) == 2;
        if (fees) {
            QVERIFY(InsertFeeByRelOrder(*b.lines, code, quoted));
            const int row = b.grid.Rows() - 1;
            b.grid.SetTextMatrix(row, b.grid.ColIndex(QStringLiteral("BCSFMoney")), Vb::NumToText(taken));
            b.ctl.Fees = TakeFeeLines(b.grid);
            QCOMPARE(b.ctl.Fees.size(), 1);
        } else {
            QVERIFY(InsertMtlByRelOrder(*b.lines, code, quoted));
            QCOMPARE(b.count(), 1);
            b.at(0)->SetAmount(taken);
            b.lines->LinesChanged();
            b.lines->TakeLines();
        }
        b.ctl.MarkChanged();
        QVERIFY2(b.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QVERIFY(!b.ctl.mbChanged);

        const QString head = GetOrderTable(quoted), detail = GetOrderDetailTable(quoted);
        if (!fees) {
            QCOMPARE(value(db, "Select AmountExec From " + detail + " Where BillCode = ?", {code}), taken);
            QCOMPARE(value(db, "Select Count(*) From " + GetOrderDetailTable(quoting) + " Where RelBillCode = ? And RelOrderType = ?",
                           {code, quoted}),
                     1.0);
        }
        QCOMPARE(value(db, "Select FlagF From " + head + " Where Code = ?", {code}), double(flagF));
        if (quoted == 1)
            QCOMPARE(value(db, "Select Count(*) From JXC_OrderCJB Where BillCode = ? And SJJHDate Is Not Null", {code}), 1.0);
        if (!money.isEmpty())
            QCOMPARE(value(db, "Select " + money + " From " + head + " Where Code = ?", {code}), moneyValue);
        if (!fees) {
            // Quoted again, only what is left is offered.
            Bill again(db, quoting);
            QVERIFY(InsertMtlByRelOrder(*again.lines, code, quoted));
            QCOMPARE(again.count(), taken < 10 ? 1 : 0);
            if (taken < 10)
                QCOMPARE(again.at(0)->Amount(), 10 - taken);
        }
    }
};

SPADESK_TEST_MAIN(TestLineEntryQuoting)
} // namespace tst_lineentry_quoting
#include "tst_lineentry_quoting.moc"

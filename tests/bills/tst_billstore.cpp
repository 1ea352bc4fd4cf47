// The bill model on both engines: bill types and their tables, header storage and its log,
// stock and moving-average cost through purchases, sales, returns and transfers, referenced
// bills and party totals. Two workstations racing: tst_billraces.cpp; members' grades and
// totals: tst_billmembers.cpp; a set the previous release made: tst_billupgrade.cpp.

#include "BillFixtures.h"
#include "BillStoreTest.h"
#include "BillsState.h"
#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "mdlOrderLines.h"
#include "mdlOrderLog.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlOrderTotals.h"
#include "mdlParmSet.h"
#include "mdlRelOrder.h"
#include "RunValues.h"
#include "mdlDbConn.h"
#include "DbClaim.h"

#include <QFileInfo>

#include <QtTest>

namespace tst_billstore
{
using namespace BillFixtures;
using namespace BillStoreTest;

class TestBillStore : public QObject
{
    Q_OBJECT
private slots:
    void init() { BillStoreTest::Start(); }

    void tables_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("defRel");
        QTest::newRow("-1") << -1 << "JXC_Order" << "JXC_OrderCJB" << 1 << 0;
        QTest::newRow("1") << 1 << "JXC_Order" << "JXC_OrderCJB" << 1 << 5;
        QTest::newRow("10") << 10 << "" << "" << 1 << 0;
        QTest::newRow("15") << 15 << "" << "JXC_IOCKCJB" << 1 << 0;
        QTest::newRow("51") << 51 << "JXC_IOCK" << "JXC_IOCKCJB" << 1 << 7;
        QTest::newRow("60") << 60 << "" << "" << 0 << 0;
        QTest::newRow("61") << 61 << "JXC_SFB" << "JXC_SFDetail" << 2 << 0;
        QTest::newRow("2451") << 2451 << "JXC_SFB" << "JXC_SFDetail" << 2 << 7;
        QTest::newRow("4700") << 4700 << "JXC_SFB" << "JXC_SFDetail" << 0 << 0;
        QTest::newRow("4701") << 4701 << "SC_JHD" << "" << 1 << 0;
        QTest::newRow("4704") << 4704 << "SC_YSD" << "SC_YSDetail" << 1 << 0;
        QTest::newRow("5100") << 5100 << "JXC_SFB" << "JXC_SFDetail" << 0 << 0;
        QTest::newRow("5101") << 5101 << "CW_Cert" << "CW_CertDetail" << 4 << 0;
    }
    void tables()
    {
        QFETCH(int, type);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        QFETCH(int, kind);
        QFETCH(int, defRel);
        QCOMPARE(GetOrderTable(type), header);
        QCOMPARE(GetOrderDetailTable(type), lines);
        QCOMPARE(GetPropType(type), kind);
        QCOMPARE(GetDefRelOrderType(type), defRel);
    }

    // Adding numbers the row and gives it the next code of its type; editing finds the row by
    // ID only, so a code another bill carries is refused instead of overwriting that bill;
    // the log has one operation row per change, none while "AutoLog" is off unless forced.
    void headerStorage_data() { TestDb::AddKinds(); }
    void headerStorage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        clsOrder a;
        a.SetOrderType(31);
        a.OrderCaption = QStringLiteral("采购入库单");
        QVERIFY(AddOrder(a, db, QStringLiteral("CR"), QStringLiteral("yyyymmdd")));
        QCOMPARE(a.ID, 1);
        QCOMPARE(a.Code, QStringLiteral("CR202405060001"));
        QCOMPARE(a.BillDate, QStringLiteral("2024-05-06 07:08:09"));
        clsOrder b = a;
        b.Code.clear();
        QVERIFY(AddOrder(b, db, QStringLiteral("CR"), QStringLiteral("yyyymmdd")));
        QCOMPARE(b.ID, 2);
        QCOMPARE(b.Code, QStringLiteral("CR202405060002"));

        b.Remark = QStringLiteral("改");
        b.Code = a.Code;
        QVERIFY(!EditOrder(b, db));
        QCOMPARE(rows(db, "JXC_IOCK Where Remark = '改'"), 0.0);
        b.Code = QStringLiteral("CR-B");
        QVERIFY(EditOrder(b, db));
        clsOrder loaded;
        loaded.Code = QStringLiteral("CR-B");
        QVERIFY(GetOrderInfo(loaded, 31, db));
        QCOMPARE(loaded.ID, 2);
        QCOMPARE(loaded.Remark, QStringLiteral("改"));
        QVERIFY(!GetOrderInfo(loaded, 41, db));
        clsOrder gone = b;
        gone.ID = 99;
        QVERIFY(!EditOrder(gone, db));

        QCOMPARE(rows(db, "Sys_Log Where FlagO = 1 And LoginUserName = '张三' And TJYear = 2024"), 3.0);
        QCOMPARE(rows(db, "Sys_Log Where Action = '修改操作' And BillCode = 'CR-B' And Operation = '采购入库单'"), 1.0);
        gRun().AutoLog = 0;
        QVERIFY(VoidOrder(a, db));
        QCOMPARE(a.FlagE, -1);
        QCOMPARE(rows(db, "Sys_Log"), 3.0);
        QVERIFY(AddLogInfoEx("LoginOut", QStringLiteral("退出登陆"), QStringLiteral("退出"), 1, &db));
        QVERIFY(AddLogInfoEx("K", QStringLiteral("登陆"), QStringLiteral("Login"), 1, &db));
        QCOMPARE(rows(db, "Sys_Log Where BillCode = 'LoginOut' And FlagL = 0 And FlagO = 0"), 1.0);
        QCOMPARE(rows(db, "Sys_Log Where BillCode = 'K' And FlagL = 1 And FlagO = 0"), 1.0);
        QCOMPARE(value(db, "Select FlagE From JXC_IOCK Where ID = 1"), -1.0);
        QVERIFY(DelOrder(b, db));
        QCOMPARE(rows(db, "JXC_IOCK"), 1.0);
    }

    // Stock and moving-average cost through a run of bills, computed by hand (cost before
    // tax; every line carries 13% tax):
    //   day 1 purchase 10 at 5           stock 10   cost 5
    //   day 2 purchase 10 at 7           stock 20   cost (10*5+10*7)/20 = 6
    //   day 3 sale 5                     stock 15   cost 6 (out-bound keeps the cost)
    //   day 4 purchase return 5 at 7     stock 10   cost 6
    //   day 5 transfer 3 to 二仓         总仓 7, 二仓 3
    //   day 6 sales return 1             总仓 8
    //   edit day 2 to 10 at 9            cost (10*5+10*9)/20 = 7
    //   delete day 2                     总仓 -2    cost 5
    //   void the sale                    总仓 3
    // A service line on the purchase never gets a stock row.
    void stockAndCost_data() { TestDb::AddKinds(); }
    void stockAndCost()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().GoodsPriceCalcType = 1;
        gParmSet().AllowZeroKC = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(addGoods(db, 2, "S1", clsMtl::mtService));

        clsBill p1 = bill(31, 1, {line("G1", 10, 5), line("S1", 1, 50, clsMtl::mtService)});
        QVERIFY2(p1.Save(), qPrintable(p1.LastError()));
        QCOMPARE(stockOf(db, kCK, "G1"), 10.0);
        QCOMPARE(costOf(db, "G1"), 5.0);
        QCOMPARE(rows(db, "JXC_CKCJB Where CLCode = 'S1'"), 0.0);
        QCOMPARE(value(db, "Select CostPrice From JXC_IOCKCJB Where CLCode = 'G1'"), 5.0);

        clsBill p2 = bill(31, 2, {line("G1", 10, 7)});
        QVERIFY(p2.Save());
        QCOMPARE(stockOf(db, kCK, "G1"), 20.0);
        QCOMPARE(costOf(db, "G1"), 6.0);

        clsBill sale = bill(41, 3, {line("G1", 5, 20)});
        QVERIFY(sale.Save());
        QCOMPARE(stockOf(db, kCK, "G1"), 15.0);
        clsBill back = bill(33, 4, {line("G1", 5, 7)});
        QVERIFY(back.Save());
        QCOMPARE(stockOf(db, kCK, "G1"), 10.0);
        QCOMPARE(costOf(db, "G1"), 6.0);

        clsBill move = bill(57, 5, {line("G1", 3, 6)});
        move.Header.InCK = kCK2;
        move.AntiCodes = {AntiCodeRow{"G1", "690", "A-1", 1}, AntiCodeRow{"G1", "690", "A-2", 2}};
        QVERIFY(move.Save());
        QCOMPARE(stockOf(db, kCK, "G1"), 7.0);
        QCOMPARE(stockOf(db, kCK2, "G1"), 3.0);
        clsBill ret = bill(42, 6, {line("G1", 1, 20)});
        QVERIFY(ret.Save());
        QCOMPARE(stockOf(db, kCK, "G1"), 8.0);
        QCOMPARE(costOf(db, "G1"), 6.0);

        p2.Lines = {line("G1", 10, 9)};
        QVERIFY(p2.Save());
        QCOMPARE(costOf(db, "G1"), 7.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 8.0);
        QVERIFY(p2.Delete());
        QCOMPARE(stockOf(db, kCK, "G1"), -2.0);
        QCOMPARE(costOf(db, "G1"), 5.0);
        QVERIFY(sale.Void());
        QCOMPARE(stockOf(db, kCK, "G1"), 3.0);
        QVERIFY(!sale.Void());
        QVERIFY(!sale.Save());

        clsBill loaded;
        QVERIFY(loaded.Load(57, move.Header.Code));
        QCOMPARE(loaded.Lines.size(), 1);
        QCOMPARE(loaded.Lines.first()->Amount(), 3.0);
        QCOMPARE(loaded.Header.InCK, kCK2);
        QCOMPARE(loaded.AntiCodes.size(), 2);
        QCOMPARE(loaded.AntiCodes.at(1).AntiCode, QStringLiteral("A-2"));
    }

    // The cost follows every change of stock, not only purchases: a sale that took the stock
    // to nothing makes a later purchase start the average afresh, so saving, editing,
    // deleting or voiding such a sale moves the cost.
    //   day 1 purchase 10 at 5, day 2 sale 10, day 3 purchase 10 at 7   cost 7
    //   void the sale                                                    (10*5+10*7)/20 = 6
    //   a sale of 20 on day 2                                            7
    //   that sale edited to 5                                            (5*5+10*7)/15
    //   deleted                                                          6
    // Bills of one date replay in bill order: an edited first purchase keeps its place
    // before the sale and the second purchase.
    void costAfterSales_data() { TestDb::AddKinds(); }
    void costAfterSales()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().GoodsPriceCalcType = 1;
        gParmSet().AllowZeroKC = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(addGoods(db, 2, "G2"));
        QVERIFY(bill(31, 1, {line("G1", 10, 5)}).Save());
        clsBill sale = bill(41, 2, {line("G1", 10, 9)});
        QVERIFY(sale.Save());
        QVERIFY(bill(31, 3, {line("G1", 10, 7)}).Save());
        QCOMPARE(costOf(db, "G1"), 7.0);
        QVERIFY(sale.Void());
        QCOMPARE(costOf(db, "G1"), 6.0);
        clsBill sale2 = bill(41, 2, {line("G1", 20, 9)});
        QVERIFY(sale2.Save());
        QCOMPARE(costOf(db, "G1"), 7.0);
        sale2.Lines = {line("G1", 5, 9)};
        QVERIFY(sale2.Save());
        QCOMPARE(costOf(db, "G1"), (5.0 * 5 + 10.0 * 7) / 15);
        QVERIFY(sale2.Delete());
        QCOMPARE(costOf(db, "G1"), 6.0);

        clsBill first = bill(31, 10, {line("G2", 10, 5)});
        QVERIFY(first.Save());
        QVERIFY(bill(41, 10, {line("G2", 10, 9)}).Save());
        QVERIFY(bill(31, 10, {line("G2", 10, 7)}).Save());
        QCOMPARE(costOf(db, "G2"), 7.0);
        first.Lines = {line("G2", 10, 6)};
        QVERIFY(first.Save());
        QCOMPARE(costOf(db, "G2"), 7.0);
        QCOMPARE(costOf(db, "G1"), 6.0);
    }

    // The copy of a line that a save writes from writes what the line itself would: every
    // column of the line table, and the fields no column holds.
    void lineCopy_data() { TestDb::AddKinds(); }
    void lineCopy()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordsetPtr rs = db.OpenRecordset("Select * From JXC_IOCKCJB Where 1=0");
        QVERIFY(rs);
        rs->AddNew();
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const int type = rs->FieldType(i);
            if (type == Recordset::adDate || type == Recordset::adDBTimeStamp)
                rs->SetValue(i, QDateTime(QDate(2024, 1, 1).addDays(i), QTime(8, 0)));
            else if (type == Recordset::adVarWChar || type == Recordset::adLongVarWChar)
                rs->SetValue(i, QStringLiteral("t%1").arg(i));
            else if (type != Recordset::adBoolean && type != Recordset::adLongVarBinary)
                rs->SetValue(i, i + 2);
        }
        auto m = clsMtl::New();
        QVERIFY(m->Serial(true, *rs));
        QVERIFY(m->RelOrderType != 0);
        m->PriceNew = 9.5;
        m->IsSaved = true;
        m->KCFlag = 1;
        m->CurCkSumAmount = 3;
        m->UnAmountExec = 4;
        const clsMtlPtr c = m->Copy();
        QVERIFY(c.get() != m.get());
        QVariantMap fromLine, fromCopy;
        QVERIFY(OrderRowValues(db, "JXC_IOCKCJB", [&](Recordset &r) { m->Serial(false, r); }, fromLine));
        QVERIFY(OrderRowValues(db, "JXC_IOCKCJB", [&](Recordset &r) { c->Serial(false, r); }, fromCopy));
        QVERIFY(fromLine.size() > 30);
        for (auto it = fromLine.cbegin(); it != fromLine.cend(); ++it)
            QVERIFY2(fromCopy.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(fromCopy.size(), fromLine.size());
        QCOMPARE(c->PriceNew, 9.5);
        QVERIFY(c->IsSaved);
        QCOMPARE(c->KCFlag, 1);
        QCOMPARE(c->CurCkSumAmount, 3.0);
        QCOMPARE(c->UnAmountExec, 4.0);
        c->RelOrderType = 77;
        QVERIFY(m->RelOrderType != 77);
    }

    // A sale that would take stock below zero is refused and leaves nothing: no header, no
    // line, no log row, stock as it was.
    void refusedSaleLeavesNothing_data() { TestDb::AddKinds(); }
    void refusedSaleLeavesNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 0;
        QVERIFY(addGoods(db, 1, "G1"));
        QVERIFY(bill(31, 1, {line("G1", 4, 5)}).Save());
        const double logs = rows(db, "Sys_Log");
        clsBill sale = bill(41, 2, {line("G1", 3, 9), line("G1", 2, 9)});
        QVERIFY(!sale.Save());
        QVERIFY(sale.Refused());
        QVERIFY(sale.LastError().contains(QStringLiteral("负库存")));
        QCOMPARE(rows(db, "JXC_IOCK Where OrderType = 41"), 0.0);
        QCOMPARE(rows(db, "JXC_IOCKCJB Where IOType = -1"), 0.0);
        QCOMPARE(rows(db, "Sys_Log"), logs);
        QCOMPARE(stockOf(db, kCK, "G1"), 4.0);
        QCOMPARE(db.TransDepth(), 0);
    }

    // Receipts execute a purchase order; a void and a delete give it back; a return against a
    // receipt reduces it again when THAutoCalcDD asks for it. A referenced bill is not
    // deleted.
    void references_data() { TestDb::AddKinds(); }
    void references()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 1;
        gParmSet().THAutoCalcDD = 1;
        QVERIFY(addGoods(db, 1, "G1"));
        clsBill order = bill(1, 1, {line("G1", 10, 5)});
        QVERIFY(order.Save());
        const QString k = order.Header.Code;
        auto receipt = [&](double amount, int day) {
            auto m = line("G1", amount, 5);
            m->RelBillCode = k;
            m->RelOrderType = 1;
            return bill(31, day, {m});
        };
        auto exec = [&]() { return value(db, "Select AmountExec From JXC_OrderCJB Where BillCode = ?", {k}); };
        auto open = [&]() { return value(db, "Select FlagF From JXC_Order Where Code = ?", {k}); };

        clsBill r1 = receipt(8, 2);
        QVERIFY(r1.Save());
        QCOMPARE(exec(), 8.0);
        QCOMPARE(open(), 0.0);
        QCOMPARE(rows(db, "JXC_OrderCJB Where SJJHDate Is Not Null"), 1.0);
        clsBill r2 = receipt(2, 3);
        QVERIFY(r2.Save());
        QCOMPARE(exec(), 10.0);
        QCOMPARE(open(), 1.0);
        QVERIFY(r2.Void());
        QCOMPARE(exec(), 8.0);
        QCOMPARE(open(), 0.0);

        // The receipts changed the order: the delete works on it as stored now.
        QVERIFY(order.Load(1, k));
        QVERIFY(!order.Delete());
        QVERIFY(order.Refused());
        QVERIFY(order.LastError().startsWith(QStringLiteral("该单据已被引用，无法修改或删除！\n")));

        auto m = line("G1", 3, 5);
        m->RelBillCode = r1.Header.Code;
        m->RelOrderType = 31;
        clsBill ret = bill(33, 4, {m});
        QVERIFY(ret.Save());
        QCOMPARE(value(db, "Select AmountExec From JXC_IOCKCJB Where BillCode = ?", {r1.Header.Code}), 3.0);
        QCOMPARE(value(db, "Select YTMoney From JXC_IOCK Where Code = ?", {r1.Header.Code}),
                 value(db, "Select SumP From JXC_IOCKCJB Where BillCode = ?", {ret.Header.Code}));
        QCOMPARE(exec(), 5.0);
        QVERIFY(ret.Delete());
        QCOMPARE(exec(), 8.0);
    }

    // Party totals from the stored bills; a voided payment counts nowhere. Receipts settle a
    // delivery with its advance.
    void totals_data() { TestDb::AddKinds(); }
    void totals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gParmSet().AllowZeroKC = 1;
        // A party name with an apostrophe is a value like any other.
        QVERIFY(db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'P1', '甲''供应商')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'P1', '乙客户')"));
        auto vendorBill = [](int type, int day) {
            clsBill b = bill(type, day);
            b.Header.Vender = QStringLiteral("甲'供应商");
            return b;
        };
        clsBill in = vendorBill(31, 1);
        in.Header.TotalPrice = 100;
        QVERIFY(in.Save());
        clsBill out = vendorBill(33, 2);
        out.Header.TotalPrice = 30;
        QVERIFY(out.Save());
        clsBill pay = vendorBill(71, 3);
        pay.Header.TotalPrice = 50;
        QVERIFY(pay.Save());
        auto vendor = [&](const char *col) { return value(db, QStringLiteral("Select %1 From Pub_Vender").arg(col)); };
        QCOMPARE(vendor("TotalJE"), 70.0);
        QCOMPARE(vendor("TotalYSFMoney"), 50.0);
        QCOMPARE(vendor("TotalWSFMoney"), 20.0);
        QVERIFY(pay.Void());
        QCOMPARE(vendor("TotalWSFMoney"), 70.0);

        clsBill delivery = bill(41, 4);
        delivery.Header.TotalPrice = 100;
        delivery.Header.YUSFK = 10;
        QVERIFY(delivery.Save());
        auto receipt = [&](double money, int day) {
            clsBill r = bill(81, day);
            clsFee f;
            f.RelBillCode = delivery.Header.Code;
            f.RelOrderType = 41;
            f.BCSFMoney = money;
            r.Fees = {f};
            r.Header.TotalPrice = money;
            return r;
        };
        clsBill r1 = receipt(30, 5), r2 = receipt(20, 6);
        QVERIFY(r1.Save());
        QVERIFY(r2.Save());
        auto settled = [&]() { return value(db, "Select YSFMoney From JXC_IOCK Where Code = ?", {delivery.Header.Code}); };
        QCOMPARE(settled(), 60.0);
        QCOMPARE(value(db, "Select TotalJE From Pub_Customer"), 100.0);
        QCOMPARE(value(db, "Select TotalWSFMoney From Pub_Customer"), 50.0);
        QVERIFY(r2.Delete());
        QCOMPARE(settled(), 40.0);
        QVERIFY(delivery.Load(41, delivery.Header.Code));
        QVERIFY(!delivery.Delete());
        QVERIFY(delivery.LastError().contains(r1.Header.Code));
    }

    // Production: work orders made from a plan give the plan its issued quantity; an
    // acceptance gives the work order its accepted and scrapped quantities and, by the bill
    // of materials, its materials' used and scrapped quantities; a finished goods without a
    // bill of materials does not stop the goods after it. Lines referencing a bill execute it
    // by their signed sum.
    void production_data() { TestDb::AddKinds(); }
    void production()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        clsBill plan = bill(4701, 1);
        QVERIFY(plan.Save());
        auto workOrder = [&]() {
            clsBill w = bill(4702, 2, {line("M1", 2, 1), line("M2", 3, 1)});
            w.Header.RelBillCode = plan.Header.Code;
            return w;
        };
        clsBill w1 = workOrder(), w2 = workOrder();
        QVERIFY(w1.Save());
        QVERIFY(w2.Save());
        QVERIFY(db.ExecuteSqlParams("Update SC_JGD Set JGAmount = ? Where Code = ?", {100, w1.Header.Code}));
        QVERIFY(db.ExecuteSqlParams("Update SC_JGD Set JGAmount = ? Where Code = ?", {50, w2.Header.Code}));
        QVERIFY(w2.Save());
        QCOMPARE(value(db, "Select YXDAmount From SC_JHD Where Code = ?", {plan.Header.Code}), 150.0);
        QVERIFY(w2.Delete());
        QCOMPARE(value(db, "Select YXDAmount From SC_JHD Where Code = ?", {plan.Header.Code}), 100.0);

        // Finished goods F0 without materials, F1 of 2 M1 and 3 M2 per unit.
        QVERIFY(addGoods(db, 1, "M1"));
        QVERIFY(addGoods(db, 2, "M2"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (1, 'F1', 'M1', 2)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (2, 'F1', 'M2', 3)"));
        const QString k = w1.Header.Code;
        QVERIFY(db.ExecuteSqlParams("Insert Into SC_YSDetail (ID, BillCode, CLCode, RelBillCode, YSAmount, FPAmount) "
                                    "Values (1, 'YS1', 'F0', ?, 4, 0)", {k}));
        QVERIFY(db.ExecuteSqlParams("Insert Into SC_YSDetail (ID, BillCode, CLCode, RelBillCode, YSAmount, FPAmount) "
                                    "Values (2, 'YS1', 'F1', ?, 10, 1)", {k}));
        clsOrder acceptance;
        acceptance.SetOrderType(4704);
        acceptance.Code = QStringLiteral("YS1");
        QVERIFY(UpdateRelOrderExec(k, 4704, 4702, &acceptance, db));
        QCOMPARE(value(db, "Select SYAmount From SC_JGD Where Code = ?", {k}), 10.0);
        QCOMPARE(value(db, "Select FPAmount From SC_JGD Where Code = ?", {k}), 1.0);
        QCOMPARE(value(db, "Select SYAmount From SC_JGDetail Where BillCode = ? And CLCode = 'M1'", {k}), 22.0);
        QCOMPARE(value(db, "Select FPAmount From SC_JGDetail Where BillCode = ? And CLCode = 'M2'", {k}), 3.0);
        QVERIFY(!UpdateRelOrderExec(k, 4704, 4702, nullptr, db));

        // Six in and two out against one bill execute four; two in and six out four as well.
        QVERIFY(db.ExecuteSql("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, Amount) Values (90, 'R1', 'G1', 9)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, RelBillCode) "
                              "Values (91, 'X1', 'G1', 6, 1, 'R1')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, RelBillCode) "
                              "Values (92, 'X2', 'G1', 2, -1, 'R1')"));
        QVERIFY(UpdateRelOrderByMtl(31, "R1", 1, "G1", db));
        QCOMPARE(value(db, "Select AmountExec From JXC_OrderCJB Where ID = 90"), 4.0);
        QVERIFY(db.ExecuteSql("Update JXC_IOCKCJB Set IOType = -IOType Where ID In (91, 92)"));
        QVERIFY(UpdateRelOrderByMtl(31, "R1", 1, "G1", db));
        QCOMPARE(value(db, "Select AmountExec From JXC_OrderCJB Where ID = 90"), 4.0);
        QVERIFY(UpdateRelOrderByMtl(31, "R1", 0, "G1", db));
        QVERIFY(UpdateRelOrderByMtl(31, "R1", 7, "G1", db));
        QCOMPARE(value(db, "Select AmountExec From JXC_OrderCJB Where ID = 90"), 4.0);
    }

    // The deposit of an audited sales order becomes one receipt bill, replaced when audited
    // again.
    void prepay_data() { TestDb::AddKinds(); }
    void prepay()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        clsBill order = bill(2, 1);
        order.Header.YUSFK = 500;
        order.Header.TotalPrice = 800;
        QVERIFY(order.Save());
        QVERIFY(SaveOrderPrepay(order.Header, QString(), db));
        QVERIFY(SaveOrderPrepay(order.Header, QString(), db));
        QCOMPARE(rows(db, "JXC_SFB Where OrderType = 81 And TotalPrice = 500 And RelBillCode = ?", {order.Header.Code}), 1.0);
        QCOMPARE(rows(db, "JXC_SFDetail Where BCSFMoney = 500 And RelBillCode = ?", {order.Header.Code}), 1.0);
        QCOMPARE(value(db, "Select YSFMoney From JXC_Order Where Code = ?", {order.Header.Code}), 1000.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillStore)
} // namespace tst_billstore
#include "tst_billstore.moc"

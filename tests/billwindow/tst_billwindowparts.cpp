// The bill window's further commands without a display, on both engines: the stock and
// moving-average cost a run of purchases and sales leaves, review opinions, options, the
// date of a new bill, owed money and deposits, the stocktake's sale prices, the line
// commands and the pop-up editor's logic.

#include "FormHosts.h"
#include "OrderWindowFixture.h"
#include "PopParms.h"
#include "RunState.h"
#include "TestMain.h"
#include "mdlDbConn.h"
#include "mdlParmSet.h"
#include "mdlReg.h"

#include <QTemporaryDir>

namespace tst_billwindowparts
{
class TestBillWindowParts : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Purchases of 10 at 5 and 10 at 8, a sale of 5, the second purchase voided, the sale
    // deleted: stock and cost after each step, computed by hand.
    void stockAndCost_data() { TestDb::AddKinds(); }
    void stockAndCost()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().GoodsPriceCalcType = 1;
        auto cost = [&db] { return value(db, "Select CostPrice From Pub_CJB Where Code = 'G1'"); };
        struct Step
        {
            double stock, cost;
        };
        QList<Step> seen;

        Window buy1(db, 31);
        buy1.enter({line("G1", 10, 5)});
        QVERIFY(buy1.ctl.ProcSaveOrder(false));
        seen << Step{stockOf(db, "G1"), cost()};
        Window buy2(db, 31);
        buy2.enter({line("G1", 10, 8)});
        QVERIFY(buy2.ctl.ProcSaveOrder(false));
        seen << Step{stockOf(db, "G1"), cost()};
        Window sell(db, 41);
        sell.enter({line("G1", 5, 12)});
        QVERIFY(sell.ctl.ProcSaveOrder(false));
        seen << Step{stockOf(db, "G1"), cost()};
        // Shown again and paged to: the sale is the last bill of its type.
        sell.ctl.FindOrder(0);
        QCOMPARE(sell.ctl.Lines.size(), 1);
        sell.ctl.ProcAudit(1);
        QCOMPARE(sell.ctl.Order().CheckFlag, 1);
        sell.ctl.ProcAudit(0);
        buy2.ctl.ProcOrder(9, true);
        QCOMPARE(buy2.ctl.Order().FlagE, -1);
        seen << Step{stockOf(db, "G1"), cost()};
        sell.ctl.ProcOrder(4, true);
        seen << Step{stockOf(db, "G1"), cost()};

        // 10 at 5; +10 at 8 -> 20 at 6.5; -5 -> 15 at 6.5; the 10 at 8 voided -> 5 at 5;
        // the sale deleted -> 10 at 5.
        const QList<Step> expected{{10, 5}, {20, 6.5}, {15, 6.5}, {5, 5}, {10, 5}};
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < seen.size(); ++i) {
            QVERIFY2(seen[i].stock == expected[i].stock && qAbs(seen[i].cost - expected[i].cost) < 1e-9,
                     qPrintable(QStringLiteral("step %1: stock %2 cost %3").arg(i).arg(seen[i].stock).arg(seen[i].cost)));
        }
    }

    // Opinions: refused on an unsaved bill, nothing on cancel, added and changed by their
    // author only, kept in the order they were written.
    void reviews_data() { TestDb::AddKinds(); }
    void reviews()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window buy(db, 31);
        buy.opinions = {QStringLiteral("不应出现")};
        buy.ctl.ProcAuth(2);
        QCOMPARE(msgs.LastText(), QStringLiteral("还未选择单据，不能评审！"));
        buy.enter({line("G1", 1, 5)});
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        buy.opinions.clear();
        buy.ctl.ProcAuth(2);  // cancelled
        QCOMPARE(value(db, "Select Count(*) From JXC_OrderAuth"), 0.0);

        buy.opinions = {QStringLiteral("价格偏高"), QStringLiteral("同意")};
        buy.ctl.ProcAuth(2);
        gUserName = QStringLiteral("李四");
        buy.ctl.ProcAuth(2);
        QCOMPARE(buy.ctl.Reviews.size(), 2);
        // Another operator's opinion is refused before anything is asked.
        buy.opinions = {QStringLiteral("改写")};
        buy.ctl.ProcAuth(3, 0);
        QCOMPARE(msgs.LastText(), QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
        QCOMPARE(buy.opinions.size(), 1);
        // The own opinion, changed at once without reloading.
        buy.ctl.ProcAuth(3, 1);
        QCOMPARE(value(db, "Select Count(*) From JXC_OrderAuth Where AuthCont = ? And AuthMan = ?",
                       {QStringLiteral("改写"), QStringLiteral("李四")}),
                 1.0);
        buy.refused = {5};
        buy.opinions = {QStringLiteral("无权")};
        buy.ctl.ProcAuth(2);
        QCOMPARE(buy.opinions.size(), 1);

        // Shown again in the order written.
        buy.ctl.LoadReviews();
        QCOMPARE(buy.ctl.Reviews.size(), 2);
        QCOMPARE(buy.ctl.Reviews[0].authMan, QStringLiteral("张三"));
        QCOMPARE(buy.ctl.Reviews[0].authCont, QStringLiteral("价格偏高"));
        QCOMPARE(buy.ctl.Reviews[1].authCont, QStringLiteral("改写"));
        QCOMPARE(buy.ctl.Reviews[1].authDate, QStringLiteral("2024-05-06"));
    }

    // A new bill's date draws a code of that date; a stored bill keeps both. Deposits and
    // owed money of a purchase receipt.
    void dateAndMoney_data() { TestDb::AddKinds(); }
    void dateAndMoney()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window buy(db, 31);
        buy.ctl.DateChanged(QDate(2024, 6, 1));
        QVERIFY2(buy.ctl.Order().Code.startsWith(QStringLiteral("CR20240601")), qPrintable(buy.ctl.Order().Code));
        QVERIFY(buy.ctl.Order().BillDate.startsWith(QStringLiteral("2024-06-01")));
        buy.enter({line("G1", 10, 5)});
        buy.header = [](clsOrder &o) { o.YUSFK = 20; };
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        QCOMPARE(value(db, "Select YSFMoney From JXC_IOCK Where ID = ?", {buy.ctl.Order().ID}), 20.0);
        bool red = false;
        QCOMPARE(buy.ctl.OwedText(&red), QStringLiteral("未收付款：30"));
        QVERIFY(red);
        const QString code = buy.ctl.Order().Code;
        buy.ctl.DateChanged(QDate(2024, 7, 1));
        QCOMPARE(buy.ctl.Order().Code, code);
        buy.ctl.Order().YSFMoney = 49.996;
        QCOMPARE(buy.ctl.OwedText(&red), QStringLiteral("未收付款：0"));
        buy.ctl.Order().YSFMoney = 50;
        QCOMPARE(buy.ctl.OwedText(&red), QStringLiteral("无欠款"));
        QVERIFY(!red);
        buy.ctl.Order().FlagE = -1;
        QVERIFY(buy.ctl.OwedText().isEmpty());
    }

    // Auditing an order with a deposit makes its receipt or payment bill in the same write,
    // and withdrawing the audit removes it; without a deposit the plain message is shown.
    void auditOrderDeposit_data() { TestDb::AddKinds(); }
    void auditOrderDeposit()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window order(db, 1);
        QVERIFY(order.ok);
        order.enter({line("G1", 10, 5)});
        order.header = [](clsOrder &o) {
            o.Vender = QStringLiteral("甲");
            o.YUSFK = 20;
        };
        QVERIFY2(order.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        msgs.Clear();
        order.ctl.ProcAudit(1);
        QCOMPARE(order.ctl.Order().CheckFlag, 1);
        QCOMPARE(msgs.LastText(), QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
        QCOMPARE(value(db, "Select Count(*) From JXC_SFB Where OrderType = 71"), 1.0);
        order.ctl.ProcAudit(0);
        QCOMPARE(msgs.LastText(), QStringLiteral("单据反审核成功！"));
        QCOMPARE(order.ctl.Order().CheckFlag, 0);
        QCOMPARE(value(db, "Select Count(*) From JXC_SFB Where OrderType = 71"), 0.0);

        // Another station audited the bill meanwhile: refused, the window keeps its flags.
        QVERIFY(db.ExecuteSqlParams("Update JXC_Order Set CheckFlag = 1 Where ID = ?", {order.ctl.Order().ID}));
        msgs.Clear();
        order.ctl.ProcAudit(1);
        QCOMPARE(msgs.LastText(), QStringLiteral("已经审核不能再审核！"));
        QCOMPARE(order.ctl.Order().CheckFlag, 0);
        QCOMPARE(value(db, "Select Count(*) From JXC_SFB Where OrderType = 71"), 0.0);

        Window plain(db, 1);
        plain.enter({line("G1", 1, 5)});
        plain.header = [](clsOrder &o) { o.Vender = QStringLiteral("甲"); };
        QVERIFY(plain.ctl.ProcSaveOrder(false));
        msgs.Clear();
        plain.ctl.ProcAudit(1);
        QCOMPARE(plain.ctl.Order().CheckFlag, 1);
        QCOMPARE(msgs.LastText(), QStringLiteral("单据审核成功！"));
    }

    // The drop-down's build item makes the order's receipt and hands it to the opener; used
    // again it replaces that receipt. An unsaved bill, a refused right and a key that builds
    // nothing here make nothing.
    void followUpBills_data() { TestDb::AddKinds(); }
    void followUpBills()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window order(db, 1);
        QVERIFY(order.ok);
        QList<FollowUpResult> opened;
        order.ctl.OpenFollowUp = [&](const FollowUpResult &r) { opened << r; };
        const QList<OperMenuItem> items = order.ctl.OperItems();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].Key, QStringLiteral("buildcgrkd"));
        QVERIFY(order.ctl.Commands().oper);
        auto receipts = [&]() { return value(db, "Select Count(*) From JXC_IOCK Where OrderType = 31"); };

        order.enter({line("G1", 10, 5)});
        order.header = [](clsOrder &o) { o.Vender = QStringLiteral("甲"); };
        QVERIFY(order.ctl.ProcOperItem(QStringLiteral("buildcgrkd")));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("当前单据还未保存")));
        QVERIFY(opened.isEmpty());
        QVERIFY2(order.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        const QString code = order.ctl.Order().Code;

        QVERIFY(order.ctl.ProcOperItem(QStringLiteral("buildcgrkd")));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].OrderListID, 31);
        QVERIFY(!opened[0].Modal);
        QCOMPARE(opened[0].Bill.Header.OldCode, code);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 31 And Code = ?", {opened[0].Bill.Header.Code}), 1.0);
        QCOMPARE(stockOf(db, "G1"), 10.0);
        QCOMPARE(order.ctl.Lines.size(), 1);
        QCOMPARE(order.ctl.Lines[0]->AmountExec, 10.0);  // the window shows the order as stored
        QVERIFY(order.ctl.ProcOperItem(QStringLiteral("BuildCGRKD")));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(receipts(), 1.0);
        QCOMPARE(stockOf(db, "G1"), 10.0);

        order.refused = {6};
        QVERIFY(order.ctl.ProcOperItem(QStringLiteral("buildcgrkd")));
        QCOMPARE(opened.size(), 2);
        order.refused.clear();
        QVERIFY(!order.ctl.ProcOperItem(QStringLiteral("SelYSD")));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(receipts(), 1.0);

        // A sales order's delivery item builds nothing in this version: the caller is told
        // so (the window then says it is not available), nothing is written.
        Window sale(db, 2);
        QVERIFY(sale.ok);
        sale.enter({line("G1", 1, 5)});
        sale.header = [](clsOrder &o) { o.Customer = QStringLiteral("乙"); };
        QVERIFY2(sale.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QVERIFY(!sale.ctl.ProcOperItem(QStringLiteral("buildxsckd")));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 41"), 0.0);
    }

    // A stocktake's new prices become the goods' sale prices, the later line winning.
    void stocktakePrices_data() { TestDb::AddKinds(); }
    void stocktakePrices()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(gDbSys);
        gDbSys->ExecuteSqlParams("Delete From OrderList Where ID = 54", {});
        QVERIFY(gDbSys->ExecuteSqlParams(
            "Insert Into OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, "
            "ChildGridType, InOutType, RelGridType, PreCode, Format) Values (54, 0, 54, '54', '盘点单', '盘点单', 54, "
            "'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, 0, 0, 'PD', 'yyyymmdd')",
            {}));
        Window take(db, 54);
        QVERIFY(take.ok);
        auto a = line("G1", 3, 5);
        a->PriceNew = 9;
        auto b = line("G1", 2, 5);
        b->PriceNew = 11;
        take.enter({a, b});
        QVERIFY2(take.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QCOMPARE(value(db, "Select SalePrice From Pub_CJB Where Code = 'G1'"), 11.0);
        // Counted without a new price, as the line grid hands a line over: the sale price stays.
        Window again(db, 54);
        again.enter({line("G1", 4, 5)});
        QVERIFY2(again.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QCOMPARE(value(db, "Select SalePrice From Pub_CJB Where Code = 'G1'"), 11.0);
    }


    // Printing: refused without the right or for an unsaved bill; nothing counted or marked
    // when the template is missing or the report could not be made; counted and marked
    // executed (PrintExec) only after it was printed; a second print refused for a
    // non-administrator (PrintOne); a voided bill printed but never counted or marked.
    void printing_data() { TestDb::AddKinds(); }
    void printing()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QTemporaryDir reports;
        gRun().DftPathRpt = reports.path();
        int prints = 0;
        bool renders = true;
        QString printedTemplate, printedCode;
        gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                          const QMap<QString, QString> &parms, int openType, int) {
            ++prints;
            printedTemplate = path;
            printedCode = Vb::CStr(main.Value(QStringLiteral("Code")));
            Q_UNUSED(detail)
            Q_UNUSED(parms)
            Q_UNUSED(openType)
            return renders;
        };
        auto count = [&db](const QString &code) {
            return value(db, "Select PrintCount From JXC_OrderPrint Where OrderType = 31 And BillCode = ?", {code});
        };
        gParmSet().PrintOne = 1;
        gParmSet().PrintExec = 1;

        Window buy(db, 31);
        QVERIFY(!buy.ctl.ProcPrintPreview(0, 0, 0));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("当前单据还未保存")));
        buy.enter({line("G1", 2, 5)});
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        const QString code = buy.ctl.Order().Code;

        // No template: nothing printed, nothing counted.
        QVERIFY(!buy.ctl.ProcPrintPreview(0, 0, 0));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("报表文件[")));
        QCOMPARE(prints, 0);
        QFile tab(reports.filePath(QStringLiteral("采购单.tab")));
        QVERIFY(tab.open(QIODevice::WriteOnly));
        tab.close();

        buy.refused = {7};
        QVERIFY(!buy.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(prints, 0);
        buy.refused.clear();

        // The report could not be made: not counted, not executed.
        renders = false;
        QVERIFY(!buy.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(prints, 1);
        QCOMPARE(count(code), -999.0);
        QCOMPARE(value(db, "Select FlagE From JXC_IOCK Where Code = ?", {code}), 0.0);
        QCOMPARE(buy.ctl.Order().FlagE, 0);

        renders = true;
        buy.refused = {1};  // not an administrator
        QVERIFY(buy.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(printedCode, code);
        QVERIFY(printedTemplate.endsWith(QStringLiteral("/采购单.tab")));
        QCOMPARE(count(code), 1.0);
        QCOMPARE(value(db, "Select FlagE From JXC_IOCK Where Code = ?", {code}), 1.0);
        QCOMPARE(buy.ctl.Order().FlagE, 1);
        // Printed once: a second print is refused, also from another window.
        QVERIFY(!buy.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(msgs.LastText(), QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"));
        clsOrder preset;
        preset.SetOrderType(31);
        preset.Code = code;
        Window other(db, 31, &preset);
        other.refused = {1};
        QVERIFY(!other.ctl.ProcPrintPreview(0, 0, 0));
        // The designer is never refused and never counts.
        QVERIFY(other.ctl.ProcPrintPreview(1, 0, 0));
        other.refused.clear();
        QVERIFY(other.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(count(code), 2.0);

        // Printing executes only a bill that is neither executed nor voided as stored.
        Window sell(db, 41);
        sell.enter({line("G1", 1, 9)});
        QVERIFY(sell.ctl.ProcSaveOrder(false));
        QFile tab2(reports.filePath(QStringLiteral("销售单.tab")));
        QVERIFY(tab2.open(QIODevice::WriteOnly));
        tab2.close();
        QVERIFY(db.ExecuteSqlParams("Update JXC_IOCK Set FlagE = -1 Where ID = ?", {sell.ctl.Order().ID}));
        QVERIFY(sell.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(value(db, "Select FlagE From JXC_IOCK Where ID = ?", {sell.ctl.Order().ID}), -1.0);
        QCOMPARE(sell.ctl.Order().FlagE, 0);
        ResetFormServices();
    }

    // A bill type whose definition names no bill type does not open.
    void incompleteDefinition_data() { TestDb::AddKinds(); }
    void incompleteDefinition()
    {
        OPEN_ACCOUNT(env, db);
        gDbSys->ExecuteSqlParams("Delete From OrderList Where ID = 9901", {});
        QVERIFY(gDbSys->ExecuteSqlParams(
            "Insert Into OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, ChildGridType, InOutType) "
            "Values (9901, 0, 9901, '9901', '空', '空', 0, 0, 0)",
            {}));
        OrderWindow w(OrderWindowServices{&db, {}, {}, {}, {}, {}});
        QVERIFY(!w.Init(nullptr, 9901));
        QVERIFY(!w.Init(nullptr, 9902));
        QVERIFY(w.Init(nullptr, 31));
        QCOMPARE(w.mstrRptFileName, QStringLiteral("采购单"));
    }

    void discountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("agio");
        QTest::newRow("factor") << "0.85" << true << 0.85;
        QTest::newRow("full price") << "1" << true << 1.0;
        QTest::newRow("typed percent") << "85" << false << 0.0;
        QTest::newRow("zero") << "0" << false << 0.0;
        QTest::newRow("negative") << "-0.5" << false << 0.0;
        QTest::newRow("text") << "八五折" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void discountText()
    {
        QFETCH(QString, text);
        double agio = 0;
        QTEST(OrderWindow::ParseDiscount(text, agio), "ok");
        QTEST(agio, "agio");
    }

    // The header discount reaches the unsaved lines or is refused; a member's card code
    // makes him the party without a same-named customer taking his code, and a member
    // without a discount of his own leaves the bill's; a vendor's details fill only what the
    // user did not type.
    void headerParty_data() { TestDb::AddKinds(); }
    void headerParty()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        // The parties' contact persons come with the account set; the vendor's telephone
        // column is one a business adds.
        for (const char *sql : {"Select LinkMan From Pub_Vender", "Select LinkMan From Pub_Customer",
                                "Alter Table Pub_Vender Add CorpTel VarChar(50)"})
            QVERIFY2(db.ExecuteSql(QString::fromLatin1(sql)), qPrintable(db.LastError()));
        QVERIFY(db.ExecuteSqlParams("Insert Into Member (ID, Code, Name, YHAgio) Values (1, ?, '王五', 0.9)", {QStringLiteral("M'1")}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Member (ID, Code, Name, YHAgio) Values (2, 'M2', '赵六', Null)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_Customer (ID, Code, Name, LinkMan) Values (1, 'C1', '王五', '客联系人')", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_Vender (ID, Code, Name, LinkMan, CorpTel) Values (1, 'V1', '甲', '甲联系人', '111')", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_Vender (ID, Code, Name, LinkMan, CorpTel) Values (2, 'V2', '乙', '乙联系人', '')", {}));

        Window sell(db, 41);
        auto typed = line("G1", 1, 10);
        sell.ctl.Lines = {typed};
        QVERIFY(!sell.ctl.SetHeaderDiscount(QStringLiteral("85")));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("折扣必须")));
        QCOMPARE(typed->Agio(), 1.0);
        QVERIFY(sell.ctl.SetHeaderDiscount(QStringLiteral("0.8")));
        QCOMPARE(sell.ctl.Order().Agio, 0.8);
        QCOMPARE(typed->Agio(), 0.8);

        QVERIFY(!sell.ctl.UpdateByCustomerCode(QStringLiteral("无此人")));
        QCOMPARE(msgs.LastText(), QStringLiteral("编号无此人不存在，请重新输入!"));
        QVERIFY(sell.ctl.UpdateByCustomerCode(QStringLiteral("M'1")));
        QCOMPARE(sell.ctl.Order().Customer, QStringLiteral("王五"));
        QCOMPARE(sell.ctl.Order().CustomerCode, QStringLiteral("M'1"));
        QCOMPARE(sell.ctl.Order().Agio, 0.9);
        QVERIFY(sell.ctl.UpdateByCustomerCode(QStringLiteral("M2")));
        QCOMPARE(sell.ctl.Order().Agio, 0.9);  // no discount of his own: not free
        QCOMPARE(typed->Agio(), 0.9);

        // Found by code within the operator's groups, typed text bound.
        Window buy(db, 31);
        QCOMPARE(buy.ctl.FindPartyName("Pub_Vender", "Code", QStringLiteral("V1"), QString()), QStringLiteral("甲"));
        QCOMPARE(buy.ctl.FindPartyName("Pub_Vender", "Code", QStringLiteral("V1"), QStringLiteral("GroupID In (5,0)")),
                 QStringLiteral("甲"));
        QCOMPARE(buy.ctl.FindPartyName("Pub_Vender", "Code", QStringLiteral("V1"), QStringLiteral("GroupID In (5)")), QString());
        QCOMPARE(buy.ctl.FindPartyName("Pub_Vender", "Code", QStringLiteral("x' Or '1'='1"), QString()), QString());
        buy.refused = {3};
        const double agio = buy.ctl.Order().Agio;
        QVERIFY(!buy.ctl.SetHeaderDiscount(QStringLiteral("0.5")));
        QCOMPARE(buy.ctl.Order().Agio, agio);
        buy.refused.clear();
        buy.ctl.Order().Vender = QStringLiteral("甲");
        QVERIFY(buy.ctl.UpdateVenderInfo());
        QCOMPARE(buy.ctl.Order().CustomerCode, QStringLiteral("V1"));
        QCOMPARE(buy.ctl.Order().LinkMan, QStringLiteral("甲联系人"));
        QCOMPARE(buy.ctl.Order().LinkCall, QStringLiteral("111"));
        // Another vendor replaces what the first filled in, but not what the user typed, and
        // an empty value of the master leaves the field.
        buy.ctl.Order().LinkCall = QStringLiteral("用户输入");
        buy.ctl.Order().Vender = QStringLiteral("乙");
        QVERIFY(buy.ctl.UpdateVenderInfo());
        QCOMPARE(buy.ctl.Order().LinkMan, QStringLiteral("乙联系人"));
        QCOMPARE(buy.ctl.Order().LinkCall, QStringLiteral("用户输入"));
        buy.ctl.Order().Vender = QStringLiteral("不存在");
        QVERIFY(!buy.ctl.UpdateVenderInfo());
        QCOMPARE(buy.ctl.Order().CustomerCode, QStringLiteral("V2"));
    }

    void options()
    {
        TestEnv env;
        OrderWindowOptions o;
        o.Load(12);
        QCOMPARE(o.showCode, 1);
        QCOMPARE(o.gclInputType, 1);
        QCOMPARE(o.printDirect + o.showTMInput + o.printGroup + o.barCodeMode + o.inputMode, 0);
        o.printDirect = 1;
        o.inputMode = 1;
        o.gclInputType = 0;
        o.Save(12);
        QCOMPARE(Vb::CInt(ReadSetting(QStringLiteral("dlgOrderPrintDirect12"))), 1);
        QCOMPARE(ReadSetting(QStringLiteral("dlgOrderShowCode12")).toString(), QStringLiteral("1"));
        OrderWindowOptions other;
        other.Load(13);
        QCOMPARE(other.printDirect, 0);
        QCOMPARE(other.gclInputType, 0);  // shared by every bill window
        OrderWindowOptions again;
        again.Load(12);
        QCOMPARE(again.inputMode, 1);
    }

    void lineCommands()
    {
        OrderWindow w(OrderWindowServices{});
        w.mlngPropType = 1;
        w.mlngOrderType = 1;
        w.mlGridType = 130;
        QVERIFY(w.Commands().quoteSalesOrder && w.Commands().quotePurchasePlan);
        w.mlngOrderType = 31;
        QVERIFY(!w.Commands().quoteSalesOrder && w.Commands().quotePurchasePlan);
        w.mlngOrderType = 4;
        QVERIFY(w.Commands().reviewButton && w.Commands().auditMenu);
        w.mlngOrderType = 33;
        w.mlGridType = 0;
        QVERIFY(!w.Commands().quoteBar && !w.Commands().lineBars);
    }

    // Picker answers go to the field whose lookup opened last.
    void pickerAnswers_data() { TestDb::AddKinds(); }
    void pickerAnswers()
    {
        OPEN_ACCOUNT(env, db);
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲')", {}));
        Window buy(db, 31);
        QStringList shown;
        buy.ctl.ShowFieldText = [&shown](const QString &field, const QString &text) { shown << field + "=" + text; };
        buy.ctl.SetControlText(QStringLiteral("V1"), QStringLiteral("甲"));  // no lookup yet
        QVERIFY(buy.ctl.Order().Vender.isEmpty());
        QCOMPARE(buy.ctl.LookupClicked(QStringLiteral("jsdw")), QStringLiteral("vender"));
        QCOMPARE(buy.ctl.mstrCurField, QStringLiteral("Vender"));
        buy.ctl.SetControlText(QStringLiteral("V1"), QStringLiteral("甲"));
        QCOMPARE(buy.ctl.Order().Vender, QStringLiteral("甲"));
        QCOMPARE(buy.ctl.Order().CustomerCode, QStringLiteral("V1"));
        QCOMPARE(shown.last(), QStringLiteral("Vender=甲"));
        QCOMPARE(buy.ctl.LookupClicked(QStringLiteral("OldCode")), QStringLiteral("oldcode"));
        buy.ctl.SetControlText(QStringLiteral("K-7"), QStringLiteral("旧单"));
        QCOMPARE(buy.ctl.Order().OldCode, QStringLiteral("K-7"));
        QCOMPARE(shown.last(), QStringLiteral("OldCode=K-7"));
        QCOMPARE(buy.ctl.LookupClicked(QStringLiteral("BGMan")), QStringLiteral("empman"));
        QCOMPARE(buy.ctl.mstrCurField, QStringLiteral("bgman"));
        QCOMPARE(buy.ctl.LookupClicked(QStringLiteral("InDepartment")), QStringLiteral("dictionary"));
        QCOMPARE(buy.ctl.mstrCurField, QStringLiteral("bgman"));  // unchanged
    }

    void relatedBills_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("vender");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("sccj");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("kindAfter");
        QTest::newRow("stocktake quotes nothing") << 54 << 0 << "甲" << "乙" << false << -2 << 0;
        QTest::newRow("vendor missing") << 31 << 0 << "" << "乙" << false << 0 << 0;
        QTest::newRow("type 5 needs no vendor") << 5 << 0 << "" << "乙" << false << -1 << 0;
        QTest::newRow("sales orders need no customer") << 41 << 2 << "甲" << "" << false << -1 << 2;
        QTest::newRow("plans need a customer") << 1 << 4 << "" << "" << false << 1 << 4;
        QTest::newRow("workshop turns the kind") << 4702 << 0 << "甲" << "乙" << true << -1 << 4701;
        QTest::newRow("workshop required") << 4703 << 0 << "甲" << "乙" << true << 2 << 0;
    }
    void relatedBills()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QString, vender);
        QFETCH(QString, customer);
        QFETCH(bool, sccj);
        RecordingMsgService msgs;
        OrderWindow w(OrderWindowServices{});
        w.mlngOrderType = type;
        QList<QPair<QString, QString>> fields{{"Vender", vender}, {"Customer", customer}};
        if (sccj)
            fields << qMakePair(QStringLiteral("SCCJ"), QString());
        QString v, c;
        QTEST(w.RelOrderCheck(kind, fields, v, c), "result");
        QTEST(kind, "kindAfter");
    }

    void popEditorKinds()
    {
        PopParmsLogic p;
        p.Init(QStringLiteral("请选择"), QStringLiteral("5 Cash,Card"), 3);
        QCOMPARE(p.items.size(), 2);
        QCOMPARE(p.items[0].text, QStringLiteral("Cash"));
        QCOMPARE(p.items[0].number, 5);
        QCOMPARE(p.items[1].number, 0);
        QCOMPARE(p.Confirm(QString(), 0, QString()), QStringLiteral("5"));
        QCOMPARE(p.Confirm(QString(), 1, QString()), QString());
        p.Init(QString(), QString(), 3);
        QVERIFY(p.items.isEmpty());
        QCOMPARE(p.Confirm(QString(), -1, QString()), QString());
        p.Init(QString(), QStringLiteral("  typed  "), 0);
        QCOMPARE(p.Confirm(QStringLiteral("  typed  "), -1, QString()), QStringLiteral("typed"));
        p.Init(QString(), QStringLiteral("a,,b"), 1);
        QCOMPARE(p.items.size(), 3);
        QCOMPARE(p.Confirm(QString(), 2, QString()), QStringLiteral("b"));

        // Groups: the same group loads once; 0 and 1 stand for all goods; a large tree's
        // warehouse list is not built.
        p.Init(QString(), QString(), 2);
        QVERIFY(!p.ClickGroup(0, 0));  // the list starts on group 0
        QVERIFY(p.ClickGroup(1, 0));
        QCOMPARE(p.mlngGroupID, 1);
        QVERIFY(!p.ClickGroup(1, 0));
        p.mlngGroupID = 5;
        QVERIFY(p.ClickGroup(0, 0));
        QCOMPARE(p.mlngGroupID, 1);
        QVERIFY(p.ClickGroup(7, 0));
        QVERIFY(p.GoodsQuery(QString()).sql.contains(QStringLiteral("GroupID In(7)")));
        p.mlngShowCK = 1;
        QVERIFY(!p.ClickGroup(1, 21));
        QVERIFY(p.ClickGroup(1, 20));
    }

    // Viewing a goods' stock page lists every warehouse and writes nothing.
    void popStockPage_data() { TestDb::AddKinds(); }
    void popStockPage()
    {
        OPEN_ACCOUNT(env, db);
        db.ExecuteSqlParams("Delete From JXC_CK", {});
        for (int i = 1; i <= 3; ++i)
            QVERIFY(db.ExecuteSqlParams("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (?, ?, ?, ?)",
                                        {i, 4 - i, QString::number(i), QStringLiteral("仓%1").arg(i)}));
        const double before = value(db, "Select Count(*) From JXC_CKCJB");
        const auto rows = PopParmsLogic::StockPage(db, QStringLiteral("G1'"), QString());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].ck, QStringLiteral("仓3"));
        QCOMPARE(rows[0].amount, 0.0);
        QCOMPARE(value(db, "Select Count(*) From JXC_CKCJB"), before);
    }
};

SPADESK_TEST_MAIN(TestBillWindowParts)
} // namespace tst_billwindowparts
#include "tst_billwindowparts.moc"

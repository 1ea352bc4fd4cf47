// The bill window's commands without a display, on both engines: a purchase and a sale
// entered, saved, shown again, paged, audited, voided and deleted, with the stock they leave;
// refused commands that leave the bill as typed and nothing in the database; the flags; the
// line price dialog.

#include "DbClaim.h"
#include "DbTransactionCount.h"
#include "OrderWindowFixture.h"
#include "PriceEdit.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_orderwindow
{
class TestOrderWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Purchase 10 at 5, sale 4 at 9: saved, shown again by a second window, paged, audited,
    // voided; stock 10 -> 6 -> 10 after the sale is voided; a deleted purchase leaves 0.
    void purchaseAndSale_data() { TestDb::AddKinds(); }
    void purchaseAndSale()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;

        Window buy(db, 31);
        QVERIFY(buy.ok);
        QCOMPARE(buy.ctl.mlngOrderType, 31);
        QVERIFY(buy.ctl.HasOrder());
        QVERIFY2(buy.ctl.Order().Code.startsWith(QStringLiteral("CR20240506")), qPrintable(buy.ctl.Order().Code));
        QCOMPARE(buy.ctl.FlagText(), QStringLiteral("未审核"));
        buy.enter({line("G1", 10, 5)});
        QVERIFY(buy.ctl.mbChanged);
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        QVERIFY(msgs.Saw(QStringLiteral("已经成功保存到数据库中!")));
        QVERIFY(buy.ctl.Order().ID > 0);
        QVERIFY(!buy.ctl.mbChanged);
        QCOMPARE(buy.ctl.mRet, 1);
        QCOMPARE(stockOf(db, "G1"), 10.0);
        const QString buyCode = buy.ctl.Order().Code;

        // Saving again edits the same bill (no second header, stock unchanged).
        buy.ctl.MarkChanged();
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        QVERIFY(msgs.Saw(QStringLiteral("保存或修改单据成功！")));
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 31"), 1.0);
        QCOMPARE(stockOf(db, "G1"), 10.0);

        Window sell(db, 41);
        sell.enter({line("G1", 4, 9)});
        QVERIFY(sell.ctl.ProcSaveOrder(false));
        QCOMPARE(stockOf(db, "G1"), 6.0);

        // Shown again in a window opened for the stored code: its lines are loaded.
        clsOrder preset;
        preset.SetOrderType(31);
        preset.Code = buyCode;
        Window again(db, 31, &preset);
        QCOMPARE(again.ctl.Order().Code, buyCode);
        QCOMPARE(again.ctl.Lines.size(), 1);
        QCOMPARE(again.ctl.Lines.first()->Amount(), 10.0);
        QVERIFY(again.ctl.Lines.first()->IsSaved);
        QCOMPARE(again.ctl.mlngOperType, 3);

        // Paging over the one purchase.
        msgs.Clear();
        again.ctl.FindOrder(2);
        QCOMPARE(msgs.LastText(), QStringLiteral("已经是最后项了"));
        again.ctl.FindOrder(1);
        QCOMPARE(msgs.LastText(), QStringLiteral("已经是最前项了"));
        QCOMPARE(again.ctl.Order().Code, buyCode);

        // Audit: the bill becomes read-only, edit and delete are refused, void is allowed.
        again.ctl.ProcAudit(1);
        QCOMPARE(again.ctl.Order().CheckFlag, 1);
        QCOMPARE(again.ctl.Order().AuthMan, QStringLiteral("张三"));
        QCOMPARE(again.ctl.FlagText(), QStringLiteral("已审核"));
        QCOMPARE(again.ctl.Commands().auditCaption, QStringLiteral("反审"));
        QVERIFY(again.ctl.Commands().locked);
        QCOMPARE(value(db, "Select CheckFlag From JXC_IOCK Where Code = ?", {buyCode}), 1.0);
        again.ctl.ProcAudit(1);
        QCOMPARE(msgs.LastText(), QStringLiteral("已经审核不能再审核！"));
        again.ctl.ProcOrder(4, true);
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("该单据已被审核")));
        again.ctl.ProcAudit(0);
        QCOMPARE(msgs.LastText(), QStringLiteral("单据反审核成功！"));

        // Voiding the sale puts its 4 back.
        sell.ctl.ProcOrder(9, true);
        QCOMPARE(sell.ctl.Order().FlagE, -1);
        QCOMPARE(sell.ctl.FlagText(), QStringLiteral("作废"));
        QCOMPARE(stockOf(db, "G1"), 10.0);

        // Deleting the purchase: answered No keeps it, Yes removes it and its stock.
        msgs.Answer(MsgService::No);
        again.ctl.ProcOrder(4, true);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where Code = ?", {buyCode}), 1.0);
        again.ctl.ProcOrder(4, true);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where Code = ?", {buyCode}), 0.0);
        QCOMPARE(stockOf(db, "G1"), 0.0);
        QVERIFY(!again.ctl.HasOrder());
        QCOMPARE(msgs.LastText(), QStringLiteral("已经是最后项了"));
    }

    // A sale beyond the stock is refused by the save: nothing stays, the bill stays as typed
    // and unsaved, and the window may still be saved once the stock is there.
    void refusedSaveLeavesNothing_data() { TestDb::AddKinds(); }
    void refusedSaveLeavesNothing()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window sell(db, 41);
        const QString code = sell.ctl.Order().Code;
        sell.enter({line("G1", 3, 9)});
        QVERIFY(!sell.ctl.ProcSaveOrder(false));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("保存失败")));
        QCOMPARE(sell.ctl.Order().ID, 0);
        QCOMPARE(sell.ctl.Order().Code, code);
        QVERIFY(sell.ctl.mbChanged);
        QVERIFY(!sell.ctl.Lines.first()->IsSaved);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK"), 0.0);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCKCJB"), 0.0);

        // The flags refuse an unsaved bill before changing anything.
        sell.ctl.ProcAudit(1);
        QCOMPARE(sell.ctl.Order().CheckFlag, 0);
        sell.ctl.ProcOrder(9, true);
        QCOMPARE(msgs.LastText(), QStringLiteral("单据还未增加到数据库，无法作废！"));

        // A line without quantity is named and refused.
        sell.enter({line("G1", 0, 9)});
        QVERIFY(!sell.ctl.ProcSaveOrder(false));
        QCOMPARE(msgs.LastText(), QStringLiteral("商品[G1]数量为0,请输入数量或者删除！"));
    }

    // A save that another workstation's write lock keeps out past two waits is told in plain
    // words (no database text), leaves nothing and keeps the bill as typed; once the lock is
    // gone the same window saves it.
    void conflictToldPlainly_data() { TestDb::AddKinds(); }
    void conflictToldPlainly()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSql(kind == TestDb::Server ? QStringLiteral("SET lock_timeout = 300")
                                                     : QStringLiteral("PRAGMA busy_timeout = 300")));
        Window buy(db, 31);
        buy.enter({line("G1", 10, 5)});
        {
            DbAdoPtr other = env.Connect();
            QVERIFY(other);
            const OtherWorkstationTransaction elsewhere;
            DbTransaction hold(*other);
            QVERIFY(ClaimWholeDatabase(*other));
            QVERIFY(!buy.ctl.ProcSaveOrder(false));
        }
        QCOMPARE(msgs.LastText(),
                 QStringLiteral("保存失败其他收银台或工作站正在同时修改同一数据，本次操作没有保存，请稍后再试！"));
        QCOMPARE(buy.ctl.Order().ID, 0);
        QVERIFY(buy.ctl.mbChanged);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK"), 0.0);
        QCOMPARE(db.TransDepth(), 0);
        QVERIFY2(buy.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QCOMPARE(stockOf(db, "G1"), 10.0);
    }

    // A flag changes in the window only after its write: a bill that another station deleted
    // keeps showing its former flag; a refused right changes nothing.
    void flagsAfterWrite_data() { TestDb::AddKinds(); }
    void flagsAfterWrite()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window buy(db, 31);
        buy.enter({line("G1", 2, 5)});
        QVERIFY(buy.ctl.ProcSaveOrder(false));

        buy.refused = {5, 6};
        buy.ctl.ProcAudit(1);
        buy.ctl.ProcExec(1);
        QCOMPARE(buy.ctl.Order().CheckFlag, 0);
        QCOMPARE(buy.ctl.Order().FlagE, 0);
        buy.refused.clear();

        QVERIFY(db.ExecuteSqlParams("Delete From JXC_IOCK Where ID = ?", {buy.ctl.Order().ID}));
        msgs.Clear();
        buy.ctl.ProcAudit(1);
        QVERIFY(!msgs.LastText().isEmpty());
        QCOMPARE(buy.ctl.Order().CheckFlag, 0);
        QVERIFY(buy.ctl.Order().AuthMan.isEmpty());
        buy.ctl.ProcExec(1);
        QCOMPARE(buy.ctl.Order().FlagE, 0);
        buy.ctl.ProcQuoteFlag(1);
        QCOMPARE(buy.ctl.Order().FlagF, 0);
        QCOMPARE(buy.ctl.FlagText(), QStringLiteral("未审核"));
    }

    // Every bill type the installation ships opens in the back office with the line grid its
    // kind of lines needs: goods lines a goods grid, receipt and payment lines a fee grid,
    // vouchers a voucher grid. The fund transfer carries its amount in its header.
    void shippedLineGrids_data() { TestDb::AddKinds(); }
    void shippedLineGrids()
    {
        OPEN_ACCOUNT(env, db);
        QVERIFY(gDbSys);
        RecordsetPtr rows = gDbSys->OpenRecordset(
            "Select ID, OrderType From OrderList Where TableDetail Is Null Or TableDetail <> 'Hotel_XFMX' Order By ID");
        QVERIFY(rows);
        QVERIFY(rows->RecordCount() >= 15);
        auto gridHas = [](int gridType, const char *key) {
            RecordsetPtr rs = gDbSys->OpenRecordsetParams("Select Count(*) From GridDisp Where GridType = ? And [Key] = ?",
                                                          {gridType, QString::fromLatin1(key)});
            return rs && !rs->Eof() && Vb::CLng(rs->Value(0)) > 0;
        };
        for (; !rows->Eof(); rows->MoveNext()) {
            const int id = Vb::CLng(rows->Value(0));
            const int type = Vb::CLng(rows->Value(1));
            Window w(db, id);
            const QByteArray what = QStringLiteral("OrderList %1 (bill type %2)").arg(id).arg(type).toUtf8();
            QVERIFY2(w.ok, what.constData());
            const int grid = w.ctl.mlGridType;
            switch (GetPropType(type)) {
            case 1:
                QVERIFY2(gridHas(grid, "CLCode") && gridHas(grid, "Amount"), what.constData());
                break;
            case 2:
                if (type == 62)
                    QVERIFY2(grid == 0, what.constData());
                else
                    QVERIFY2(gridHas(grid, "RelBillCode") && gridHas(grid, "BCSFMoney"), what.constData());
                break;
            case 4:
                QVERIFY2(gridHas(grid, "DebitMoney") && gridHas(grid, "CreditMoney"), what.constData());
                break;
            default:
                QVERIFY2(grid == 0, what.constData());
            }
        }
    }

    // A transfer moves its lines out of one warehouse into the other; one without lines is
    // refused and leaves nothing.
    void transfer_data() { TestDb::AddKinds(); }
    void transfer()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().AllowZeroKC = 0;
        Window buy(db, 31);
        buy.enter({line("G1", 10, 5)});
        QVERIFY2(buy.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));

        Window empty(db, 57);
        QVERIFY(empty.ok);
        QVERIFY(empty.ctl.mlGridType != 0);
        empty.enter({});
        QVERIFY(!empty.ctl.ProcSaveOrder(false));
        QCOMPARE(msgs.LastText(), QStringLiteral("单据没有数据，将无法保存！"));
        // Blank rows are no lines either.
        auto blank = clsMtl::New();
        empty.enter({blank});
        QVERIFY(!empty.ctl.ProcSaveOrder(false));
        QCOMPARE(msgs.LastText(), QStringLiteral("单据没有数据，将无法保存！"));
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 57"), 0.0);

        Window move(db, 57);
        move.header = [](clsOrder &o) { o.InCK = QStringLiteral("二仓"); };
        move.enter({line("G1", 4, 5)});
        QVERIFY2(move.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(stockOf(db, "G1"), 6.0);
        QCOMPARE(value(db, "Select Amount From JXC_CKCJB Where CKName = '二仓' And CLCode = 'G1'"), 4.0);
    }

    // An edit of a bill that others reference is refused: the window keeps the edit marked as
    // changed (OK does not close on it, closing asks), the stored bill is as it was.
    void refusedEdit_data() { TestDb::AddKinds(); }
    void refusedEdit()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().AllowZeroKC = 1;
        Window order(db, 1);
        order.enter({line("G1", 10, 5)});
        QVERIFY2(order.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        const QString code = order.ctl.Order().Code;
        clsBill receipt;
        receipt.Header.SetOrderType(31);
        receipt.Header.InCK = kCK;
        receipt.CodePrefix = QStringLiteral("R");
        auto m = line("G1", 4, 5);
        m->RelBillCode = code;
        m->RelOrderType = 1;
        receipt.Lines = {m};
        QVERIFY2(receipt.Save(&db), qPrintable(receipt.LastError()));

        order.ctl.Lines.first()->SetAmount(12);
        order.ctl.MarkChanged();
        QVERIFY(!order.ctl.ProcSaveOrder(false));
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("该单据已被引用，无法修改或删除！")));
        QVERIFY(order.ctl.mbChanged);
        QCOMPARE(order.ctl.Lines.first()->Amount(), 12.0);
        QCOMPARE(value(db, "Select Amount From JXC_OrderCJB Where BillCode = ?", {code}), 10.0);
        msgs.Answer(MsgService::No);
        QVERIFY(order.ctl.QueryClose());
        QCOMPARE(msgs.LastText(), QStringLiteral("单据已经改变，是否保存当前单据?"));
    }

    // Closing asks only for a changed bill, and never lowers the numbering counter.
    void close_data() { TestDb::AddKinds(); }
    void close()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        db.ExecuteSqlParams("Delete From TP_OrderCode Where OrderType = 31", {});
        QVERIFY(db.ExecuteSqlParams("Insert Into TP_OrderCode (OrderType, OrderNumber) Values (31, 5)", {}));
        Window buy(db, 31);
        QVERIFY(buy.ctl.QueryClose());
        QVERIFY(msgs.calls.isEmpty());
        QCOMPARE(value(db, "Select OrderNumber From TP_OrderCode Where OrderType = 31"), 5.0);
        buy.ctl.MarkChanged();
        msgs.Answer(MsgService::No);
        QVERIFY(buy.ctl.QueryClose());
        QCOMPARE(msgs.LastText(), QStringLiteral("单据已经改变，是否保存当前单据?"));
    }

    void commandStates()
    {
        OrderWindow w(OrderWindowServices{});
        w.mlngModal = 1;
        OrderCommandStates s = w.Commands();
        QVERIFY(s.ok && !s.save && !s.add && !s.del && !s.paging && s.audit && s.oper && !s.saveAddBar);
        w.mlngModal = 0;
        w.mlngSeeMode = 1;
        s = w.Commands();
        QVERIFY(!s.ok && !s.save && !s.add && !s.del && !s.paging);
        QVERIFY(!s.billCommandsEnabled);
        gParmSet().DelState = 1;
        QCOMPARE(w.Commands().deleteCaption, QStringLiteral("作废"));
        w.mlngOrderType = 33;
        w.mlGridType = 130;
        QVERIFY(w.Commands().quoteBar);
        QCOMPARE(w.Commands().quoteCaption, QStringLiteral("引用采购收货单"));
        w.mlngOrderType = 3;
        QVERIFY(!w.Commands().quoteBar);
    }

    void vouchers_data()
    {
        QTest::addColumn<QList<double>>("debit");
        QTest::addColumn<QList<double>>("credit");
        QTest::addColumn<bool>("balanced");
        QTest::newRow("binary dust") << QList<double>{0.1, 0.2} << QList<double>{0.3} << true;
        QTest::newRow("a cent apart") << QList<double>{10.0} << QList<double>{10.01} << false;
        QTest::newRow("empty") << QList<double>{} << QList<double>{} << true;
    }
    void vouchers()
    {
        QFETCH(QList<double>, debit);
        QFETCH(QList<double>, credit);
        QFETCH(bool, balanced);
        QList<QVariantMap> lines;
        for (double d : debit)
            lines << QVariantMap{{"DebitMoney", d}, {"CreditMoney", 0}};
        for (double c : credit)
            lines << QVariantMap{{"DebitMoney", 0}, {"CreditMoney", c}};
        QCOMPARE(DebitEqualsCredit(lines, 2), balanced);
    }

    void priceDialog_data()
    {
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("agio");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cjPrice");
        QTest::addColumn<QString>("newOrigin");
        QTest::addColumn<QString>("newAgio");
        QTest::addColumn<QString>("sumP");
        QTest::newRow("as loaded") << 10.0 << 0.8 << "" << "" << "8" << "10" << "0.8" << "18.72";
        QTest::newRow("deal price sets discount") << 10.0 << 0.8 << "cj" << "9" << "9" << "10" << "0.9" << "21.06";
        QTest::newRow("deal price 0 clears list") << 10.0 << 0.8 << "cj" << "0" << "0" << "0" << "0.8" << "0";
        QTest::newRow("free line priced") << 0.0 << 0.0 << "cj" << "5" << "5" << "5" << "1" << "11.7";
        QTest::newRow("tax-inclusive price") << 10.0 << 1.0 << "price" << "11.7" << "10" << "10" << "1" << "23.4";
        QTest::newRow("discount") << 10.0 << 1.0 << "agio" << "0.5" << "5" << "10" << "0.5" << "11.7";
        QTest::newRow("not a number") << 10.0 << 1.0 << "origin" << "abc" << "0" << "0" << "1" << "0";
    }
    void priceDialog()
    {
        QFETCH(double, origin);
        QFETCH(double, agio);
        QFETCH(QString, box);
        QFETCH(QString, text);
        gParmSet().MoneyLen = 2;
        clsMtl m;
        m.name = QStringLiteral("G1");
        m.Cess = 17;
        m.SetAmount(2);
        m.SetAgio(agio);
        m.SetOriginPrice(origin);
        PriceEdit dlg;
        dlg.Init(m);
        if (box == "cj")
            dlg.ApplyCJPrice(text);
        else if (box == "price")
            dlg.ApplyPrice(text);
        else if (box == "agio")
            dlg.ApplyAgio(text);
        else if (box == "origin")
            dlg.ApplyOriginPrice(text);
        const PriceEdit::Fields f = dlg.Show();
        QTEST(f.cjPrice, "cjPrice");
        QTEST(f.originPrice, "newOrigin");
        QTEST(f.agio, "newAgio");
        QTEST(f.sumP, "sumP");
        QCOMPARE(m.CJPrice(), origin * agio);  // the caller's line is untouched
        QCOMPARE(dlg.mRet, 2);
    }
};

SPADESK_TEST_MAIN(TestOrderWindow)
} // namespace tst_orderwindow
#include "tst_orderwindow.moc"

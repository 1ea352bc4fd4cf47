// The bill window's header goods (assembly and dismantling bills: the product in the header,
// its components as lines, its own stored line), the stocktake's lines through the common
// writer, the fee and voucher lines in the window's grid, and the window's pane sizes and
// multi-unit option.

#include "ControlItems.h"
#include "DlgOrderFixture.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "OrderFeeGrid.h"
#include "OrderHeaderGoods.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "OrderPanes.h"
#include "OrderWindowFixture.h"
#include "RunState.h"
#include "TestMain.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QCheckBox>
#include <QSplitter>

namespace tst_orderwindowparts
{
// A bill window with its line grid and line entry, over a header of named fields.
struct HeaderBill
{
    HeaderBill(DbAdo &db, int type, const QStringList &fields, const clsOrder *order = nullptr) : w(db, type, order)
    {
        for (const QString &f : fields)
            header.insert(f.toLower(), QString());
        gSoftID = 0;
        InitGridDispFromDB();
        InitGridByType(grid, w.ctl.mlGridType, true, type);
        OrderLineServices s;
        s.db = &db;
        s.permDenied = [](int) { return false; };
        lines = std::make_unique<OrderLines>(w.ctl, grid, s);
        lines->Header.has = [this](const QString &f) { return header.contains(f.toLower()); };
        lines->Header.text = [this](const QString &f) { return header.value(f.toLower()); };
        lines->Header.setText = [this](const QString &f, const QString &t) {
            if (header.contains(f.toLower()))
                header[f.toLower()] = t;
        };
        w.ctl.HasField = lines->Header.has;
        w.ctl.FieldText = lines->Header.text;
        w.ctl.ShowFieldText = lines->Header.setText;
        // A stored bill was shown before the hooks were set.
        if (order)
            w.ctl.InitOrderData();
    }
    QString &operator[](const QString &field) { return header[field.toLower()]; }
    // The user's lines: the grid's, handed over as the window does before a save.
    bool save()
    {
        lines->TakeLines();
        const QList<clsMtlPtr> typed = w.ctl.Lines;
        w.enter(typed);
        return w.ctl.ProcSaveOrder(false);
    }
    double amountOf(const QString &code) const
    {
        for (const clsMtlPtr &m : lines->GridLines())
            if (m->Code == code)
                return m->Amount();
        return -1;
    }

    Window w;
    FlexGrid grid;
    std::unique_ptr<OrderLines> lines;
    QMap<QString, QString> header;
};

const QStringList kGoodsFields{QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Unit"),
                               QStringLiteral("Amount"), QStringLiteral("Price"), QStringLiteral("TotalPrice")};

void purchase(DbAdo &db, const QList<clsMtlPtr> &lines)
{
    Window buy(db, 31);
    buy.enter(lines);
    QVERIFY(buy.ctl.ProcSaveOrder(false));
}

double cost(DbAdo &db, const QString &code) { return value(db, "Select CostPrice From Pub_CJB Where Code = ?", {code}); }

// Types text into a cell of the window's line grid as the user does; true when taken.
bool typeCell(FlexGrid &g, int row, const QString &key, const QString &text)
{
    const int col = g.ColIndex(key);
    if (col < 0 || !g.BeginEdit(row, col))
        return false;
    g.SetEditText(text);
    return g.CommitEdit();
}

class TestBw20 : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // An assembly: the product typed in the header brings its components as lines; saved,
    // the components leave the warehouse and the product enters it on a line of its own,
    // which is kept once however often the bill is saved and is shown in the header again.
    // A dismantling takes the product out and is refused when there is not enough of it.
    void assemblyAndDismantling_data() { TestDb::AddKinds(); }
    void assemblyAndDismantling()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().AllowZeroKC = 0;
        gParmSet().GoodsPriceCalcType = 1;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (2, 'P', '套装', '套', 0)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (3, 'C1', '浴巾', 0)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (4, 'C2', '拖鞋', 0)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, 'P', 'C1', 2, 1)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (2, 'P', 'C2', 1, 2)", {}));
        purchase(db, {line("C1", 10, 3), line("C2", 10, 4)});

        HeaderBill make(db, 58, kGoodsFields);
        QVERIFY(make.w.ok);
        QCOMPARE(make.w.ctl.mlGridType, 130);
        make["CLCode"] = QStringLiteral("P");
        HeaderGoodsCodeEnter(*make.lines, QStringLiteral("CLCode"), {});
        QCOMPARE(make["CLName"], QStringLiteral("套装"));
        QCOMPARE(make["Unit"], QStringLiteral("套"));
        QCOMPARE(make["Amount"], QStringLiteral("1"));
        QCOMPARE(make.amountOf("C1"), 2.0);
        // Three made: the components for three, and the product's price from their cost.
        make["Amount"] = QStringLiteral("3");
        QVERIFY(HeaderGoodsAmountEnter(*make.lines, QStringLiteral("Amount")));
        QCOMPARE(make.amountOf("C1"), 6.0);
        QCOMPARE(make.amountOf("C2"), 3.0);
        QCOMPARE(make["TotalPrice"], QStringLiteral("30"));
        QCOMPARE(make["Price"], QStringLiteral("10"));
        QVERIFY2(make.save(), qPrintable(msgs.LastText()));
        const QString code = make.w.ctl.Order().Code;
        QCOMPARE(stockOf(db, "C1"), 4.0);
        QCOMPARE(stockOf(db, "C2"), 7.0);
        QCOMPARE(stockOf(db, "P"), 3.0);
        const QString headerLine = "Select Count(*) From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1 And CLCode = 'P' And IOType = 1";
        QCOMPARE(value(db, headerLine, {code}), 1.0);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 3.0);

        // Shown again: the product in the header, the components alone in the lines; saved
        // again, still one product line and the same stock.
        clsOrder stored;
        stored.Code = code;
        HeaderBill again(db, 58, kGoodsFields, &stored);
        QCOMPARE(again["CLCode"], QStringLiteral("P"));
        QCOMPARE(again["Amount"], QStringLiteral("3"));
        QCOMPARE(again["Price"], QStringLiteral("10"));
        QCOMPARE(again.w.ctl.Lines.size(), 2);
        QVERIFY(again.w.ctl.mcCurMtl && again.w.ctl.mcCurMtl->Code == QLatin1String("P"));
        again.lines->ShowLines();
        QVERIFY2(again.save(), qPrintable(msgs.LastText()));
        QCOMPARE(value(db, headerLine, {code}), 1.0);
        QCOMPARE(stockOf(db, "P"), 3.0);
        QCOMPARE(stockOf(db, "C1"), 4.0);

        // Taking apart more than there is: refused, nothing of it stays.
        HeaderBill apart(db, 58, kGoodsFields);
        apart.w.header = [](clsOrder &o) { o.ZZCXType = 1; };
        apart["CLCode"] = QStringLiteral("P");
        HeaderGoodsCodeEnter(*apart.lines, QStringLiteral("CLCode"), {});
        apart["Amount"] = QStringLiteral("5");
        QVERIFY(HeaderGoodsAmountEnter(*apart.lines, QStringLiteral("Amount")));
        QVERIFY(!apart.save());
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("保存失败")));
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 58", {}), 1.0);
        QCOMPARE(stockOf(db, "P"), 3.0);
        QCOMPARE(stockOf(db, "C1"), 4.0);
        // One taken apart: the product leaves, its components come back.
        apart["Amount"] = QStringLiteral("1");
        QVERIFY(HeaderGoodsAmountEnter(*apart.lines, QStringLiteral("Amount")));
        QVERIFY2(apart.save(), qPrintable(msgs.LastText()));
        QCOMPARE(stockOf(db, "P"), 2.0);
        QCOMPARE(stockOf(db, "C1"), 6.0);
        QCOMPARE(stockOf(db, "C2"), 8.0);
        // Voided, the dismantling's product line goes with its components.
        apart.w.ctl.ProcOrder(9, false);
        QCOMPARE(apart.w.ctl.Order().FlagE, -1);
        QCOMPARE(stockOf(db, "P"), 3.0);
        QCOMPARE(stockOf(db, "C1"), 4.0);
        QCOMPARE(stockOf(db, "C2"), 7.0);

        // A code that names no goods; a product left out of a header that asks for it.
        HeaderBill none(db, 58, kGoodsFields);
        none["CLCode"] = QStringLiteral("X'1");
        HeaderGoodsCodeEnter(*none.lines, QStringLiteral("CLCode"), [](QString &) { return false; });
        QVERIFY(none["CLName"].isEmpty());
        none.lines->InsertMtl(line("C1", 1, 3));
        none["Amount"] = QStringLiteral("1");
        QVERIFY(!none.save());
        QCOMPARE(msgs.LastText(), QStringLiteral("保存失败商品编码[X'1]不存在！"));
        none["CLCode"].clear();
        QVERIFY(!none.save());
        QCOMPARE(msgs.LastText(), QStringLiteral("保存失败商品编码不能为空"));
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 58", {}), 2.0);
    }

    // The same through the window: Enter in the goods code and the quantity fill the header
    // and the lines; saved, paged away and back, the product is in the header again.
    void assemblyThroughTheWindow_data() { TestDb::AddKinds(); }
    void assemblyThroughTheWindow()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().GoodsPriceCalcType = 1;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (2, 'P', '套装', '套', 0)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (3, 'C1', '浴巾', 0)", {}));
        QVERIFY(db.ExecuteSqlParams("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, 'P', 'C1', 2, 1)", {}));
        purchase(db, {line("C1", 10, 3)});
        windowLayouts();

        dlgOrder *w = openBill(58);
        QVERIFY(w);
        ControlItems &items = w->Header().Items();
        for (const char *f : {"InCK", "CLCode", "CLName", "Amount", "Price"})
            QVERIFY2(items.GetItem(QString::fromLatin1(f)), f);
        items.GetItem(QStringLiteral("InCK"))->SetText(kCK);
        auto enter = [&](const QString &field, const QString &text) {
            ControlItem *c = items.GetItem(field);
            c->SetText(text);
            QTest::keyClick(c->mCtrl, Qt::Key_Return);
        };
        enter(QStringLiteral("CLCode"), QStringLiteral("P"));
        QCOMPARE(items.GetItem(QStringLiteral("CLName"))->Text(), QStringLiteral("套装"));
        QCOMPARE(w->Logic().Lines.size(), 1);
        enter(QStringLiteral("Amount"), QStringLiteral("4"));
        QCOMPARE(w->Logic().Lines.value(0)->Amount(), 8.0);
        QCOMPARE(items.GetItem(QStringLiteral("Price"))->Text(), QStringLiteral("6"));
        shotDialog(w, QStringLiteral("dlgOrder58-assembly"));
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(stockOf(db, "P"), 4.0);
        QCOMPARE(stockOf(db, "C1"), 2.0);

        w->Button(QStringLiteral("Add"));
        QVERIFY(items.GetItem(QStringLiteral("CLCode"))->Text().isEmpty());
        w->Button(QStringLiteral("Pre"));
        QCOMPARE(items.GetItem(QStringLiteral("CLCode"))->Text(), QStringLiteral("P"));
        QCOMPARE(items.GetItem(QStringLiteral("Amount"))->Text(), QStringLiteral("4"));
        QCOMPARE(w->Logic().Lines.size(), 1);
        QVERIFY(!w->Logic().mbChanged);
        shotDialog(w, QStringLiteral("dlgOrder58-shown"));
        w->close();
    }

    // A header quantity scales the lines by the ratio of the new quantity to the last one.
    void headerQuantity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("codeField");
        QTest::addColumn<double>("current");  // quantity of the header goods; -1: none taken over
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<double>("line");
        QTest::newRow("2 to 3") << 0 << true << 2.0 << "3" << true << 3.0;
        QTest::newRow("nothing taken over: the quantity is the factor") << 0 << true << -1.0 << "3" << true << 6.0;
        QTest::newRow("to 0") << 0 << true << 2.0 << "0" << true << 0.0;
        QTest::newRow("text is 0") << 0 << true << 2.0 << "abc" << true << 0.0;
        QTest::newRow("no goods field: nothing changes") << 0 << false << -1.0 << "3" << false << 2.0;
        QTest::newRow("2 to 3 on the server") << 1 << true << 2.0 << "3" << true << 3.0;
    }
    void headerQuantity()
    {
        OPEN_ACCOUNT(env, db);
        QFETCH(bool, codeField);
        QFETCH(double, current);
        QFETCH(QString, typed);
        HeaderBill bill(db, 31, codeField ? kGoodsFields : QStringList{QStringLiteral("Amount")});
        bill.lines->InsertMtl(line("G1", 2, 5));
        if (current >= 0) {
            bill.lines->mcMtl = line("P", current, 0);
        }
        bill["Amount"] = typed;
        QTEST(HeaderGoodsAmountEnter(*bill.lines, QStringLiteral("Amount")), "goesOn");
        QTEST(bill.amountOf("G1"), "line");
        QCOMPARE(bill.lines->mcMtl->Amount(), Vb::Val(typed));
    }

    // A stocktake's lines are written by the common line writer in its warehouse and move no
    // stock and no cost: what the purchase and sale leave is as without it.
    void stocktakeStockAndCost_data() { TestDb::AddKinds(); }
    void stocktakeStockAndCost()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().GoodsPriceCalcType = 1;
        gDbSys->ExecuteSqlParams("Delete From OrderList Where ID = 54", {});
        QVERIFY(gDbSys->ExecuteSqlParams(
            "Insert Into OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, GridType, "
            "ChildGridType, InOutType, RelGridType, PreCode, Format) Values (54, 0, 54, '54', '盘点单', '盘点单', 54, "
            "'JXC_IOCK', 'JXC_IOCKCJB', 130, 130, 0, 0, 'PD', 'yyyymmdd')",
            {}));
        purchase(db, {line("G1", 10, 5)});
        QCOMPARE(stockOf(db, "G1"), 10.0);
        QCOMPARE(cost(db, "G1"), 5.0);

        Window take(db, 54);
        auto counted = line("G1", 7, 6);
        counted->PriceNew = 9;
        take.enter({counted});
        take.header = [](clsOrder &o) { o.OutCK = QStringLiteral("别仓"); };
        QVERIFY2(take.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        const QString code = take.ctl.Order().Code;
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCKCJB Where BillCode = ? And CKName = ? And IOType = 0 And Amount = 7",
                       {code, kCK}),
                 1.0);
        QCOMPARE(stockOf(db, "G1"), 10.0);
        QCOMPARE(cost(db, "G1"), 5.0);
        QCOMPARE(value(db, "Select SalePrice From Pub_CJB Where Code = 'G1'"), 9.0);

        Window sell(db, 41);
        sell.enter({line("G1", 4, 9)});
        QVERIFY2(sell.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        QCOMPARE(stockOf(db, "G1"), 6.0);
        QCOMPARE(cost(db, "G1"), 5.0);
        // Shown again, the stocktake's line is back as counted.
        clsOrder stored;
        stored.Code = code;
        Window shown(db, 54, &stored);
        QCOMPARE(shown.ctl.Lines.size(), 1);
        QCOMPARE(shown.ctl.Lines[0]->Amount(), 7.0);
    }

    // A receipt line typed in the window's grid is stored with the bill and shown again;
    // changed and saved again it replaces the stored line.
    void feeLineThroughTheWindow_data() { TestDb::AddKinds(); }
    void feeLineThroughTheWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        RecordingMsgService msgs;
        windowLayouts();

        dlgOrder *w = openBill(81);
        QVERIFY(w);
        QCOMPARE(w->Logic().mlngPropType, 2);
        FlexGrid &g = w->LineGrid();
        QVERIFY(g.ColIndex(QStringLiteral("BCSFMoney")) >= 0);
        QCOMPARE(g.Rows(), g.FixedRows() + 1);  // one empty row to type into
        const int row = g.FixedRows();
        QVERIFY(typeCell(g, row, QStringLiteral("FeeName"), QStringLiteral("押金")));
        QVERIFY(typeCell(g, row, QStringLiteral("BCSFMoney"), QStringLiteral("30")));
        QCOMPARE(w->Logic().Order().TotalPrice, 30.0);
        // A header choice recomputes the bill from its fee lines.
        QVERIFY(w->Logic().RecalcFeeTotals);
        w->Logic().Order().TotalPrice = 0;
        w->Logic().RecalcFeeTotals();
        QCOMPARE(w->Logic().Order().TotalPrice, 30.0);
        // A header action before the save takes what was typed and refuses nothing, though
        // a required field is still empty.
        ControlItem *customer = w->Header().Items().GetItem(QStringLiteral("Customer"));
        ControlItem *remark = w->Header().Items().GetItem(QStringLiteral("Remark"));
        QVERIFY(customer && remark);
        customer->SetText(QStringLiteral("甲客户"));
        remark->NotNull = 1;
        msgs.Clear();
        w->Logic().SetEmpMan(QStringLiteral("张三"));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(w->Logic().Order().Customer, QStringLiteral("甲客户"));
        QCOMPARE(w->Logic().Order().EmpMan, QStringLiteral("张三"));
        remark->NotNull = 0;
        customer->SetText(QString());
        // The customer is required: refused with the field's label, nothing stored.
        w->Button(QStringLiteral("Save"));
        QVERIFY2(msgs.LastText().endsWith(QStringLiteral("不能为空")) && msgs.LastText().startsWith(QStringLiteral("客户")),
                 qPrintable(msgs.LastText()));
        QCOMPARE(value(db, "Select Count(*) From JXC_SFB Where OrderType = 81"), 0.0);
        QCOMPARE(w->Logic().Fees.size(), 1);
        w->Header().Items().GetItem(QStringLiteral("Customer"))->SetText(QStringLiteral("乙客户"));
        shotDialog(w, QStringLiteral("dlgOrder81-fee"));
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        const QString code = w->Logic().Order().Code;
        const QString stored = "Select BCSFMoney From JXC_SFDetail Where BillCode = ? And FeeName = '押金'";
        QCOMPARE(value(db, stored, {code}), 30.0);
        QCOMPARE(value(db, "Select TotalPrice From JXC_SFB Where Code = ?", {code}), 30.0);

        w->Button(QStringLiteral("Add"));
        QCOMPARE(g.Rows(), g.FixedRows() + 1);
        w->Button(QStringLiteral("Pre"));
        QCOMPARE(w->Logic().Order().Code, code);
        QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("FeeName"))), QStringLiteral("押金"));
        QCOMPARE(Vb::Val(g.TextMatrix(row, g.ColIndex(QStringLiteral("BCSFMoney")))), 30.0);
        QVERIFY(typeCell(g, row, QStringLiteral("BCSFMoney"), QStringLiteral("40")));
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("保存或修改单据成功！"));
        QCOMPARE(value(db, "Select Count(*) From JXC_SFDetail Where BillCode = ?", {code}), 1.0);
        QCOMPARE(value(db, stored, {code}), 40.0);
        QCOMPARE(value(db, "Select TotalPrice From JXC_SFB Where Code = ?", {code}), 40.0);
        w->close();
    }

    // Voucher lines go into the grid by column key and come back without the empty rows.
    void voucherGrid()
    {
        FlexGrid g;
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetRows(1);
        g.SetCols(3);
        g.SetColKey(0, QStringLiteral("SubName"));
        g.SetColKey(1, QStringLiteral("DebitMoney"));
        g.SetColKey(2, QStringLiteral("CreditMoney"));
        const QList<QVariantMap> rows{{{QStringLiteral("subname"), QStringLiteral("现金")}, {QStringLiteral("DebitMoney"), 10.1}},
                                      {{QStringLiteral("SubName"), QStringLiteral("收入")}, {QStringLiteral("CreditMoney"), 10.1}}};
        ShowCertLines(g, rows, true);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("现金"));
        const QList<QVariantMap> back = TakeCertLines(g);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[1].value(QStringLiteral("SubName")).toString(), QStringLiteral("收入"));
        QVERIFY(DebitEqualsCredit(back, 2));
    }

    // The pane sizes and column widths are kept per window at close and given back when it
    // opens again; the detail grid stays collapsed unless both bar-code options are set.
    void paneSizes()
    {
        TESTDB_OPEN(env, 0);
        login();
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        w->resize(960, 640);
        w->show();
        auto *main = w->findChild<QSplitter *>(QStringLiteral("elcMain"));
        auto *grid = w->findChild<QSplitter *>(QStringLiteral("elcGrid"));
        QVERIFY(main && grid);
        // The detail grid (the last pane) stays collapsed; the line grid has the room.
        QCOMPARE(grid->sizes().last(), 0);
        QVERIFY(grid->sizes().value(grid->indexOf(w->LineView())) > 300);
        // The quick-entry boxes show with 辅助输入; the multi-unit box never shows.
        auto *bar = w->findChild<OrderLineBar *>();
        QVERIFY(bar && !bar->isVisible());
        QCheckBox *aux = nullptr;
        for (QCheckBox *b : w->findChildren<QCheckBox *>())
            if (b->text() == QStringLiteral("辅助输入"))
                aux = b;
        QVERIFY(aux);
        aux->setChecked(true);
        QVERIFY(bar->isVisible());
        QCOMPARE(w->Logic().Options.showTMInput, 1);
        QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("chkFZUnit"))->isVisible());
        const int total = main->sizes().value(0) + main->sizes().value(1);
        main->setSizes({total - 300, 300});
        const int kept = main->sizes().value(1);
        // The line grid's column widths go back to its grid type as well.
        FlexGrid &lines = w->LineGrid();
        lines.SetColWidth(lines.ColIndex(QStringLiteral("CLName")), 2345);
        w->close();
        QCOMPARE(value(*gDbSys, "Select Width From GridDisp Where GridType = 130 And [Key] = 'CLName'"), 2345.0);
        QCOMPARE(value(*gDbSys, "Select Count(*) From RegPostion Where Name = 'dlgOrderelcRight31'"), 1.0);

        w = openBill(31);
        w->resize(960, 640);
        w->show();
        main = w->findChild<QSplitter *>(QStringLiteral("elcMain"));
        QVERIFY(qAbs(main->sizes().value(1) - kept) <= 2);
        // Both bar-code options: the detail grid opens.
        w->Logic().Options.showTMInput = 1;
        w->Logic().Options.barCodeMode = 1;
        QVERIFY(DetailPaneOpen(w->Logic().Options, w->Logic().mlDetailGridType));
        QVERIFY(!DetailPaneOpen(OrderWindowOptions{}, 90));
        QVERIFY(DetailPaneOpen(OrderWindowOptions{}, 92));
        w->close();

        // A bill type without lines shows its header alone.
        w = openBill(62);
        QVERIFY(w);
        w->show();
        main = w->findChild<QSplitter *>(QStringLiteral("elcMain"));
        QVERIFY(main->widget(0)->isVisible());
        QVERIFY(!main->widget(1)->isVisible());
        shotDialog(w, QStringLiteral("dlgOrder62-header"));
        w->close();
    }

    // The hidden multi-unit option shows or hides the auxiliary-unit columns of every grid.
    void multiUnit()
    {
        TESTDB_OPEN(env, 0);
        gRun().UseFZUnit = 0;
        const QString hidden = "Select Count(*) From GridDisp Where [Key] = 'FZUnit' And IsHidden = 1";
        QVERIFY(value(*gDbSys, hidden) > 0);
        QVERIFY(!SetMultiUnit(0));
        QVERIFY(SetMultiUnit(1));
        QCOMPARE(value(*gDbSys, hidden), 0.0);
        QCOMPARE(Vb::CInt(ReadSetting(QStringLiteral("UseFZUnit"), 0)), 1);
        QVERIFY(!SetMultiUnit(1));
        QVERIFY(SetMultiUnit(0));
        QVERIFY(value(*gDbSys, hidden) > 0);
    }
};

SPADESK_TEST_MAIN(TestBw20)
} // namespace tst_orderwindowparts
#include "tst_orderwindowparts.moc"

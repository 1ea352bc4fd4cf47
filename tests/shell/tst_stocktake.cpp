// The stock check as an owner finds it: 盘点单 on the navigator's warehouse page opens the
// bill window of the stock-taking bill; 自动盘点 of its line menu lists the book stock of the
// chosen warehouse, the counted quantity typed into a line makes the difference, and the saved
// bill leaves the counted stock in the warehouse at an unchanged cost, on both engines. The
// book is the warehouse's stock whatever moved it: a receipt through the bill window and
// sales at the front desk, counted alike by 自动盘点 and by a code typed into a line.

#include "../billwindow/DlgOrderFixture.h"
#include "../frontdesk/FrontdeskMoneyTest.h"
#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "MsgService.h"
#include "NavIcons.h"
#include "OrderLineBar.h"
#include "Recordset.h"
#include "RunValues.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "Wiring.h"
#include "dlgCommand.h"
#include "dlgOrder.h"
#include "frmMain.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlNav.h"
#include "mdlParmSet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace tst_stocktake
{
double number(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

// The captions the line grid's context menu offers; the one named is chosen.
QStringList lineMenu(dlgOrder *w, const QString &choose)
{
    QStringList offered;
    QTimer::singleShot(0, w, [&offered, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            offered << a->text();
            if (a->text() == choose)
                chosen = a;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    FlexGridView *view = w->LineView();
    emit view->customContextMenuRequested(QPoint(10, 10));
    QCoreApplication::processEvents();
    return offered;
}

void typeCell(FlexGrid &g, int row, const char *key, const QString &text)
{
    QVERIFY(g.BeginEdit(row, g.ColIndex(QLatin1String(key))));
    g.SetEditText(text);
    QVERIFY(g.CommitEdit());
}

// The program put together as it starts, its owner signed in, stock at moving-average cost.
void wireAsAdmin()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    WireApplication();
    InitGridDispFromDB();
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    gParmSet().GoodsPriceCalcType = 1;
}

double cell(FlexGrid &g, int row, const char *key) { return Vb::Val(g.TextMatrix(row, g.ColIndex(QLatin1String(key)))); }

// Goods sold at a place of the front desk out of its warehouse, as the add-consumption window
// saves them: the goods as the picker reads them, with the quantity typed.
bool sellAtDesk(DbAdo &db, const QString &place, const QString &code, double amount)
{
    const QString bill = FdTest::OpenPlace(db, place);
    clsMtlPtr m = GetMtlFromDBByCode(code, 0, QStringLiteral("Code"), &db);
    if (bill.isEmpty() || !m || m->Code.isEmpty())
        return false;
    m->ID = 0;
    m->SetAmount(amount);
    const clsHotel b = FdTest::Place(db, place);
    HotelLinesSave opt;
    opt.BillMan = QStringLiteral("收银员");
    opt.CKName = QStringLiteral("前台仓");
    QString error;
    const bool ok = HotelAddConsume(db, b, b, FdTest::StoredLines(db, bill) << m, opt, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

class TestStockTake : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void countedFromTheNavigator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("counted");
        for (int k = 0; k < 2; ++k) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::addRow("%s short", e) << k << QStringLiteral("5");
            QTest::addRow("%s over", e) << k << QStringLiteral("9.5");
        }
    }
    void countedFromTheNavigator()
    {
        QFETCH(int, kind);
        QFETCH(QString, counted);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // Seven towels bought into 总仓 at 2 each.
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'G1', '毛巾', '条', 2)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'B1', 31, #2020-01-02 00:00:00#)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType, CJPrice) "
                              "Values (1, 'B1', '总仓', 'G1', '毛巾', '条', 7, 1, 2)"));
        wireAsAdmin();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // The warehouse page of the navigator offers the stock check.
        auto *nav = qobject_cast<dlgCommand *>(mdlNav::ShowCommandPane(16, QStringLiteral("采购管理")));
        QVERIFY(nav);
        QListWidgetItem *icon = NavIconOnTab(*nav, QStringLiteral("仓库管理"), QStringLiteral("1047K"));
        QVERIFY2(icon, "no stock-check icon on the warehouse page");
        QCOMPARE(icon->text(), QStringLiteral("盘点单"));
        nav->ClickNavItem(icon);
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = main.Workspace()->activeSubWindow();
        QVERIFY(sub);
        auto *w = qobject_cast<dlgOrder *>(sub->widget());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("盘点单"));
        QCOMPARE(w->Logic().mlngOrderType, 52);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));

        // Without a warehouse there is nothing to count.
        FlexGrid &g = w->LineGrid();
        QStringList offered = lineMenu(w, QStringLiteral("自动盘点"));
        QVERIFY2(offered.contains(QStringLiteral("自动盘点")), qPrintable(offered.join(QLatin1Char(','))));
        QVERIFY(offered.contains(QStringLiteral("计算当前库存")));
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选择要盘点的仓库！"));

        ControlItem *ck = w->Header().Items().GetItem(QStringLiteral("InCK"));
        QVERIFY(ck);
        ck->SetText(QStringLiteral("总仓"));
        lineMenu(w, QStringLiteral("自动盘点"));
        const int row = g.FixedRows();
        QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("CLCode"))), QStringLiteral("G1"));
        QCOMPARE(Vb::Val(g.TextMatrix(row, g.ColIndex(QStringLiteral("QMAmount")))), 7.0);
        typeCell(g, row, "AmountExec", counted);
        QCOMPARE(Vb::Val(g.TextMatrix(row, g.ColIndex(QStringLiteral("Amount")))), Vb::Val(counted) - 7);
        shotDialog(&main, QStringLiteral("stocktake"));

        env.msg.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(number(db, "Select Count(*) From JXC_IOCK Where OrderType = 52 And InCK = '总仓' And Code Like 'PD%'"), 1.0);
        QCOMPARE(number(db, "Select Sum(Amount*IOType) From v_cjkc Where CKName = '总仓' And CLCode = 'G1'"), Vb::Val(counted));
        QCOMPARE(number(db, "Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = 'G1'"), Vb::Val(counted));
        // What was found over or short is no purchase: the cost stays.
        QCOMPARE(number(db, "Select CostPrice From Pub_CJB Where Code = 'G1'"), 2.0);

        w->Logic().mbChanged = false;
        main.UnLoadMe = 1;
        for (QMdiSubWindow *s : main.Workspace()->subWindowList())
            delete s;
    }

    // 50 cola received into the front desk's warehouse at 2.5, 2 and 3 sold at two places:
    // 45 in stock. The check finds 45 on the book, 44 counted is 1 short, and the saved check
    // leaves 44, the shortage valued at cost. A code typed into a new check's line is counted
    // against the same stock (44), not against the line's default quantity of 1.
    void countsWhatTheDeskSold_data() { TestDb::AddKinds(); }
    void countsWhatTheDeskSold()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (1, 'KL', '可乐', '瓶', 0, 5)"));
        const QString desk = QStringLiteral("前台仓");
        const auto stock = [&] {
            return number(db, "Select Amount From JXC_CKCJB Where CKName = '前台仓' And CLCode = 'KL'");
        };
        wireAsAdmin();
        RegisterBillWindowOpeners();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0, 0)));

        // The receipt, through its bill window.
        dlgOrder *buy = openBill(31);
        QVERIFY(buy);
        buy->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(desk);
        if (ControlItem *v = buy->Header().Items().GetItem(QStringLiteral("Vender")))
            v->SetText(QStringLiteral("甲供应商"));
        FlexGrid &bg = buy->LineGrid();
        if (bg.Rows() <= bg.FixedRows())
            bg.SetRows(bg.FixedRows() + 1);
        clsMtlPtr cola = GetMtlFromDBByCode(QStringLiteral("KL"), 0, QStringLiteral("Code"), &db);
        QVERIFY(cola && cola->Code == QStringLiteral("KL"));
        cola->SetAmount(50);
        cola->SetAgio(1);
        cola->SetCJPrice(2.5);
        UpdateMtlToGrid(bg, cola, bg.FixedRows(), true);
        buy->Button(QStringLiteral("Save"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(stock(), 50.0);
        QCOMPARE(number(db, "Select CostPrice From Pub_CJB Where Code = 'KL'"), 2.5);
        buy->Logic().mbChanged = false;
        buy->close();

        // Sold at the front desk: 2 at 101, 3 at 102.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(12, 0, 0)));
        QVERIFY(sellAtDesk(db, QStringLiteral("101"), QStringLiteral("KL"), 2));
        QVERIFY(sellAtDesk(db, QStringLiteral("102"), QStringLiteral("KL"), 3));
        QCOMPARE(stock(), 50.0 - 2 - 3);

        // Counted in the evening.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(20, 0, 0)));
        env.msg.Clear();
        dlgOrder *w = openBill(52);
        QVERIFY(w);
        w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(desk);
        lineMenu(w, QStringLiteral("自动盘点"));
        FlexGrid &g = w->LineGrid();
        const int row = g.FixedRows();
        QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("CLCode"))), QStringLiteral("KL"));
        QCOMPARE(g.Rows(), row + 1);  // one line for the goods, whoever moved it
        QCOMPARE(cell(g, row, "QMAmount"), 45.0);
        QCOMPARE(cell(g, row, "AmountExec"), 45.0);
        QCOMPARE(cell(g, row, "Amount"), 0.0);
        typeCell(g, row, "AmountExec", QStringLiteral("44"));
        QCOMPARE(cell(g, row, "Amount"), -1.0);
        QCOMPARE(cell(g, row, "QMAmount"), 45.0);
        w->Button(QStringLiteral("Save"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));

        // Read back: 44 in stock, the shortage of 1 at the cost of 2.5, the cost unchanged.
        QCOMPARE(stock(), 44.0);
        QCOMPARE(number(db, "Select Sum(Amount*IOType) From v_cjkc Where CKName = '前台仓' And CLCode = 'KL'"), 44.0);
        QCOMPARE(number(db, "Select Count(*) From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                            "Where H.OrderType = 52 And L.CLCode = 'KL'"),
                 1.0);
        QCOMPARE(number(db, "Select Amount*IOType From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                            "Where H.OrderType = 52 And L.CLCode = 'KL'"),
                 -1.0);
        QCOMPARE(number(db, "Select CostPrice From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                            "Where H.OrderType = 52 And L.CLCode = 'KL'"),
                 2.5);
        QCOMPARE(number(db, "Select SumP From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                            "Where H.OrderType = 52 And L.CLCode = 'KL'"),
                 -2.5);
        QCOMPARE(number(db, "Select CostPrice From Pub_CJB Where Code = 'KL'"), 2.5);
        // Counted again from the stored check, its own shortage is no part of the book.
        lineMenu(w, QStringLiteral("计算当前库存"));
        QCOMPARE(cell(g, row, "QMAmount"), 45.0);

        // A new check: the code typed into a line brings the goods at their stock now.
        w->Logic().mbChanged = false;
        env.msg.Clear();
        w->Button(QStringLiteral("Add"));
        w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(desk);
        if (g.Rows() <= g.FixedRows())
            g.SetRows(g.FixedRows() + 1);
        typeCell(g, g.FixedRows(), "CLCode", QStringLiteral("KL"));
        QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("CLCode"))), QStringLiteral("KL"));
        QCOMPARE(cell(g, g.FixedRows(), "QMAmount"), 44.0);
        QCOMPARE(cell(g, g.FixedRows(), "Amount"), 0.0);
        typeCell(g, g.FixedRows(), "AmountExec", QStringLiteral("44"));
        QCOMPARE(cell(g, g.FixedRows(), "Amount"), 0.0);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        w->Logic().mbChanged = false;
        w->close();
    }

    // 自动盘点 of 前台仓 lists cola at its book of 89: that is no count. Counted with the
    // scanner, 44 scans show 44 counted, 45 short, and the saved check leaves 44; beer, listed
    // and never counted, books nothing and is stored as counted at its book.
    void autoCheckThenScans_data() { TestDb::AddKinds(); }
    void autoCheckThenScans()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice) "
                              "Values (1, 'KL', '可乐', '瓶', '6900000000011', 2.5, 5)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (2, 'PJ', '啤酒', '瓶', 4, 8)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, InCK) Values (1, 'RK1', 31, "
                              "#2024-05-06 08:00:00#, '前台仓')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, "
                              "AmountExec, IOType, CJPrice, CostPrice) Values (1, 'RK1', 1, '前台仓', 'KL', '可乐', '瓶', 89, "
                              "0, 1, 2.5, 2.5)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, "
                              "AmountExec, IOType, CJPrice, CostPrice) Values (2, 'RK1', 2, '前台仓', 'PJ', '啤酒', '瓶', 12, "
                              "0, 1, 4, 4)"));
        wireAsAdmin();
        RegisterBillWindowOpeners();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(20, 0, 0)));
        dlgOrder *w = openBill(52);
        QVERIFY(w);
        w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("前台仓"));
        lineMenu(w, QStringLiteral("自动盘点"));
        FlexGrid &g = w->LineGrid();
        const auto rowOf = [&g](const QString &code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (g.TextMatrix(r, g.ColIndex(QStringLiteral("CLCode"))) == code)
                    return r;
            return -1;
        };
        const int row = rowOf(QStringLiteral("KL"));
        QVERIFY(row >= 0);
        QCOMPARE(cell(g, row, "QMAmount"), 89.0);
        QCOMPARE(cell(g, row, "AmountExec"), 89.0);
        for (int i = 0; i < 44; ++i) {
            w->LineEntry()->BarCodeBox()->setText(QStringLiteral("6900000000011"));
            QTest::keyClick(w->LineEntry()->BarCodeBox(), Qt::Key_Return);
        }
        QCOMPARE(rowOf(QStringLiteral("KL")), row);
        QCOMPARE(cell(g, row, "QMAmount"), 89.0);
        QCOMPARE(cell(g, row, "AmountExec"), 44.0);
        QCOMPARE(cell(g, row, "Amount"), -45.0);
        env.msg.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(number(db, "Select Amount From JXC_CKCJB Where CKName = '前台仓' And CLCode = 'KL'"), 44.0);
        QCOMPARE(number(db, "Select Sum(Amount*IOType) From v_cjkc Where CkName = '前台仓' And CLCode = 'KL'"), 44.0);
        QCOMPARE(number(db, "Select Sum(Amount*IOType) From v_cjkc Where CkName = '前台仓' And CLCode = 'PJ'"), 12.0);
        QCOMPARE(number(db, "Select AmountExec From JXC_IOCKCJB Where BillCode = '" + w->Logic().Order().Code
                                + "' And CLCode = 'PJ' And Amount = 0"),
                 12.0);
        w->Logic().mbChanged = false;
        w->close();
    }
};

SPADESK_TEST_MAIN(TestStockTake)
} // namespace tst_stocktake
#include "tst_stocktake.moc"

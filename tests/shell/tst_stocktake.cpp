// The stock check as an owner finds it: 盘点单 on the navigator's warehouse page opens the
// bill window of the stock-taking bill; 自动盘点 of its line menu lists the book stock of the
// chosen warehouse, the counted quantity typed into a line makes the difference, and the saved
// bill leaves the counted stock in the warehouse at an unchanged cost, on both engines.

#include "../billwindow/DlgOrderFixture.h"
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
#include "VbRuntime.h"
#include "Wiring.h"
#include "dlgCommand.h"
#include "dlgOrder.h"
#include "frmMain.h"
#include "mdlFile.h"
#include "mdlGrid.h"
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

namespace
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
}  // namespace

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
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        WireApplication();
        InitGridDispFromDB();
        gUserName = QStringLiteral("Admin");
        gRun().OperatorName = gUserName;
        gParmSet().GoodsPriceCalcType = 1;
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
        shot(&main, QStringLiteral("stocktake"));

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
};

QTEST_MAIN(TestStockTake)
#include "tst_stocktake.moc"

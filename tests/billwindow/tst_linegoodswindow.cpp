// A bill line keeps the goods it names through the bill window: on a 调拨单, a line whose
// code cell is emptied and whose picker is closed with Esc takes its goods back, and a line
// left without its code is refused at 保存 with the line named, nothing stored, on both
// engines.

#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "DlgOrderFixture.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "PopWindows.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlParmSet.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace tst_linegoodswindow
{
double number(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

// Water (0101) in 总仓: 10 received. A new 调拨单 from 总仓 to 前台仓 in its window, with
// 0101 ⏎ 1 ⏎ typed into the quick boxes.
dlgOrder *transferOfWater(DbAdo &db)
{
    if (!db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (1, '0101', '矿泉水', '瓶', 1.5, 3)")
        || !db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, InCK) Values (1, 'RK1', 31, #2024-05-06 08:00:00#, '总仓')")
        || !db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, AmountExec, "
                          "IOType, CJPrice, CostPrice) Values (1, 'RK1', 1, '总仓', '0101', '矿泉水', '瓶', 10, 0, 1, 1.5, 1.5)"))
        return nullptr;
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(20, 0, 0)));
    gRun().OperatorName = QStringLiteral("Admin");
    gParmSet().MoneyLen = 2;
    windowLayouts();
    RegisterPopupWindows();
    dlgOrder *w = openBill(57);
    if (!w)
        return nullptr;
    ControlItems &items = w->Header().Items();
    if (!items.GetItem(QStringLiteral("OutCK")) || !items.GetItem(QStringLiteral("InCK")))
        return nullptr;
    items.GetItem(QStringLiteral("OutCK"))->SetText(QStringLiteral("总仓"));
    items.GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("前台仓"));
    enter(w->LineEntry()->CodeBox(), QStringLiteral("0101"));
    enter(w->LineEntry()->AmountBox(), QStringLiteral("1"));
    return w;
}

// The row's engine (column "kind") and the transfer in its window, messages recorded.
#define OPEN_TRANSFER(env, db, msgs, w)                                                                               \
    QFETCH(int, kind);                                                                                                \
    TESTDB_OPEN(env, kind);                                                                                           \
    DbAdo &db = *env.Db();                                                                                            \
    RecordingMsgService msgs;                                                                                         \
    dlgOrder *w = transferOfWater(db);                                                                                \
    QVERIFY(w)

// The text of the cell of the line's row.
QString cell(dlgOrder *w, const char *key)
{
    FlexGrid &g = w->LineGrid();
    return g.TextMatrix(g.FixedRows(), g.ColIndex(QLatin1String(key)));
}

class TestLineGoodsWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The code cell emptied and the goods list closed with Esc: the line keeps its goods,
    // and the saved transfer moves them.
    void emptiedCodeTakesItsGoodsBack_data() { TestDb::AddKinds(); }
    void emptiedCodeTakesItsGoodsBack()
    {
        OPEN_TRANSFER(env, db, msgs, w);
        QCOMPARE(cell(w, "CLCode"), QStringLiteral("0101"));
        QCOMPARE(cell(w, "CLName"), QStringLiteral("矿泉水"));

        FlexGrid &g = w->LineGrid();
        // Whatever list opens is closed with Esc.
        QTimer esc;
        QObject::connect(&esc, &QTimer::timeout, [] {
            if (QWidget *pop = QApplication::activeModalWidget())
                QTest::keyClick(pop, Qt::Key_Escape);
        });
        esc.start(20);
        QVERIFY(g.BeginEdit(g.FixedRows(), g.ColIndex(QStringLiteral("CLCode"))));
        g.SetEditText(QString());
        g.CommitEdit();
        esc.stop();
        QCOMPARE(cell(w, "CLCode"), QStringLiteral("0101"));
        QCOMPARE(cell(w, "CLName"), QStringLiteral("矿泉水"));

        msgs.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(number(db, "Select Count(*) From JXC_IOCKCJB Where CLCode = '' Or CLCode Is Null"), 0.0);
        QCOMPARE(number(db, "Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '0101'"), 9.0);
        QCOMPARE(number(db, "Select Amount From JXC_CKCJB Where CKName = '前台仓' And CLCode = '0101'"), 1.0);
        w->Logic().mbChanged = false;
        w->close();
    }

    // A line left with its name and quantity but no code (whatever emptied it) is refused at
    // 保存, the line named; nothing is stored and no stock moves.
    void lineWithoutCodeRefused_data() { TestDb::AddKinds(); }
    void lineWithoutCodeRefused()
    {
        OPEN_TRANSFER(env, db, msgs, w);
        FlexGrid &g = w->LineGrid();
        const clsMtlPtr m = g.RowObject<clsMtl>(g.FixedRows());
        QVERIFY(m);
        m->Code.clear();

        msgs.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("第1行[矿泉水]没有商品编码，请重新选择商品或者删除该行！"));
        QCOMPARE(number(db, "Select Count(*) From JXC_IOCK Where OrderType = 57"), 0.0);
        QCOMPARE(number(db, "Select Count(*) From JXC_IOCKCJB Where CLCode = '' Or CLCode Is Null"), 0.0);
        QCOMPARE(number(db, "Select Sum(Amount*IOType) From v_cjkc Where CkName = '总仓' And CLCode = '0101'"), 10.0);
        w->Logic().mbChanged = false;
        w->close();
    }
};

SPADESK_TEST_MAIN(TestLineGoodsWindow)
} // namespace tst_linegoodswindow
#include "tst_linegoodswindow.moc"

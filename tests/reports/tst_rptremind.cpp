// Reminder counts and the openers of the statistics window: which reminder analyses find
// rows (probed through the dialect layer, failures logged), the marks in the analysis tree,
// the timer's reminder and the stocktake command of a stock-taking bill.

#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderLineEdit.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "OrderWindow.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "WindowOpeners.h"
#include "mdlGrid.h"
#include "mdlRpt.h"

#include <QtTest>
#include <memory>

namespace tst_rptremind
{
bool addAnly(int id, int parent, int tip, const QString &sql)
{
    return gDbSys->ExecuteSqlParams(
        QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsTip, SqlQuery) Values (?, ?, ?, ?, ?, ?)"),
        {id, parent, id, QStringLiteral("提醒%1").arg(id), tip, sql});
}

// Seven towels bought into 总仓 in 2020.
bool towelsInStock(DbAdo &db)
{
    return db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'G1', '毛巾', '条', 2)")
           && db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'B1', 31, #2020-01-02 00:00:00#)")
           && db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType) "
                            "Values (1, 'B1', '总仓', 'G1', '毛巾', '条', 7, 1)");
}

// A stock-taking bill (bill type 56) of the installation with its lines laid out in gridType
// (0: the bill type's own), the header's warehouse in header["InCK"].
struct StockTake
{
    StockTake(DbAdo &db, int gridType)
        : ctl(OrderWindowServices{&db, [](int, int) { return false; }, [](int, int) { return false; }, {}, {}, {}})
    {
        ok = ctl.Init(nullptr, 56);
        ctl.SetMsgID(56);
        ctl.InitOrderData();
        InitGridByType(grid, gridType ? gridType : ctl.mlGridType, true, 56);
        OrderLineServices s;
        s.db = &db;
        s.permDenied = [](int) { return false; };
        lines = std::make_unique<OrderLines>(ctl, grid, s);
        lines->Header.has = [this](const QString &f) { return header.contains(f); };
        lines->Header.text = [this](const QString &f) { return header.value(f); };
    }
    OrderWindow ctl;
    FlexGrid grid;
    std::unique_ptr<OrderLines> lines;
    QMap<QString, QString> header{{QStringLiteral("InCK"), QStringLiteral("总仓")}};
    bool ok = false;
};

QStringList marks()
{
    QStringList keys = gdicTipMark().keys();
    keys.sort();
    return keys;
}

class TstRptRemind : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void countRemindRows_data() { TestDb::AddKinds(); }
    void countRemindRows()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RptTest::EnableLog();
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values ('总仓', 'A', 1, 0, 5)"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'B1', 31, #2026-01-02 00:00:00#)"));
        // Root 900 is no reminder, but its children are visited; 905 sits one level deeper.
        QVERIFY(addAnly(900, 0, 0, QString()));
        QVERIFY(addAnly(901, 900, 1, "Select * From JXC_IOCK Where BillDate < #2026-06-01# Order By BillDate;"));
        QVERIFY(addAnly(902, 900, 1, "Select Count(*) As N, Sum(1*2) As M From JXC_IOCK Where OrderType = 99"));
        QVERIFY(addAnly(903, 900, 1, "Select * From NoSuchTable"));
        QVERIFY(addAnly(904, 900, 1, "Select Top 3 * From JXC_IOCK Where Code = 'none'"));
        QVERIFY(addAnly(905, 904, 1, "Select * From JXC_CKCJB"));
        QVERIFY(addAnly(910, 0, 1, "Select * From JXC_CKCJB"));
        // A row that is its own parent is counted once.
        QVERIFY(addAnly(0, 0, 1, "Select * From JXC_CKCJB"));

        gdicTipMark().insert(QStringLiteral("903K"), QStringLiteral("*"));  // from an earlier count
        CountRemindRows(0, QStringLiteral("900"));
        // A count over no rows is one row: still found.
        QCOMPARE(marks(), QStringList({"901K", "902K", "905K"}));
        QVERIFY(!marks().contains(QStringLiteral("903K")));
        QVERIFY(RptTest::LogText().contains(QStringLiteral("NoSuchTable")));

        CountRemindRows(0, QString());
        QCOMPARE(marks(), QStringList({"0K", "406K", "901K", "902K", "905K", "910K"}));

        // A reminder whose query finds nothing any more loses its mark.
        QVERIFY(db.ExecuteSql("Delete From JXC_IOCK"));
        CountRemindRows(900, QString());
        QCOMPARE(marks(), QStringList({"0K", "406K", "902K", "905K", "910K"}));

        // The stock-limit list probes the stock limits (the stock-limit reminder 406 of the
        // installation), within the operator's warehouses.
        gdicTipMark().clear();
        CountRemindRows(70, QStringLiteral("406"));
        QCOMPARE(marks(), QStringList({"406K"}));

        // An id list that is no list of numbers counts nothing.
        gdicTipMark().clear();
        CountRemindRows(0, QStringLiteral("900) Or (1=1"));
        QVERIFY(marks().isEmpty());
    }

    void treeMarks()
    {
        TreeCtl tree;
        tree.Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("901K"), QStringLiteral("库存报警"));
        tree.Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("904K"), QStringLiteral("应收"));
        AddTreeNodeCounts(tree);  // no marks yet
        QCOMPARE(tree.Nodes().Item(1)->Text(), QStringLiteral("库存报警"));
        gdicTipMark().insert(QStringLiteral("901K"), QStringLiteral("*"));
        AddTreeNodeCounts(tree);
        AddTreeNodeCounts(tree);
        QCOMPARE(tree.Nodes().Item(1)->Text(), QStringLiteral("库存报警[*][*]"));
        QCOMPARE(tree.Nodes().Item(2)->Text(), QStringLiteral("应收"));
    }

    // The timer's reminder: nothing while reminders are off; counted and opened in reminder
    // mode when on; a missing window is said once, not at every tick.
    void timerReminder()
    {
        TESTDB_OPEN(env, TestDb::Local);
        RecordingMsgService msgs;
        QVERIFY(addAnly(901, 0, 1, "Select * From AnlyList"));  // on the account set: fails, logged
        QVERIFY(env.Db()->ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'A', 1)"));
        QVERIFY(addAnly(902, 0, 1, "Select * From JXC_CKCJB"));
        gRun().ShowRemind = 0;
        ShowRemind();
        QVERIFY(msgs.calls.isEmpty());
        QVERIFY(gdicTipMark().isEmpty());

        gRun().ShowRemind = 1;
        ShowRemind();
        ShowRemind();
        QCOMPARE(msgs.calls.size(), 1);
        QVERIFY(msgs.LastText().contains(QStringLiteral("不可用")));
        QCOMPARE(marks(), QStringList{"902K"});

        QList<ReportRequest> asked;
        gOpeners().reports.Report = [&](const ReportRequest &r) {
            asked << r;
            return OpenResult{};
        };
        ShowRemind();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().anlyType, 1);
        QVERIFY(asked.first().remind);
        QCOMPARE(asked.first().caption, QStringLiteral("提醒显示"));
        QCOMPARE(msgs.calls.size(), 1);

        // On demand (a module window's 提醒显示) the display opens with reminders off too.
        gRun().ShowRemind = 0;
        ShowRemindNow(QStringLiteral("TipList"), 3);
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked.last().remind);
        gOpeners().reports.Report = nullptr;
    }

    // "自动盘点" of a stock-taking bill: asks before it replaces typed lines, then fills the
    // book stock of the header's warehouse; without the fill it says it is not available.
    void stocktakeCommand()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        RptTest::EnableLog();
        QVERIFY(towelsInStock(db));
        InitGridDispFromDB();  // the layouts of the installation, as after a start
        // The shipped stock-taking bill shows the book and the counted quantity; the lines of
        // another bill type have neither.
        StockTake shipped(db, 0);
        QVERIFY(shipped.ok);
        QVERIFY(shipped.grid.ColIndex(QStringLiteral("QMAmount")) >= 0);
        QVERIFY(shipped.grid.ColIndex(QStringLiteral("AmountExec")) >= 0);
        StockTake t(db, 130);
        OrderLines &lines = *t.lines;
        FlexGrid &grid = t.grid;
        QMap<QString, QString> &header = t.header;
        auto typed = clsMtl::New();
        typed->Code = QStringLiteral("typed");
        typed->SetAmount(3);
        lines.InsertMtl(typed, true);
        QCOMPARE(lines.GridLines().size(), 1);

        QVERIFY(!ExecLineCommand(lines, 33));  // nothing registered: the window says so
        RegisterReportServices();
        // A line grid without the book and counted columns cannot take a stocktake.
        QVERIFY(ExecLineCommand(lines, 33));
        QVERIFY(msgs.LastText().contains(QStringLiteral("不能自动盘点")));
        QCOMPARE(lines.GridLines().first()->Code, QStringLiteral("typed"));
        const int cols = grid.Cols();
        grid.SetCols(cols + 2);
        grid.SetColKey(cols, QStringLiteral("QMAmount"));
        grid.SetColKey(cols + 1, QStringLiteral("AmountExec"));
        msgs.Answer(MsgService::No);
        QVERIFY(ExecLineCommand(lines, 33));
        QCOMPARE(lines.GridLines().size(), 1);
        QCOMPARE(lines.GridLines().first()->Code, QStringLiteral("typed"));

        msgs.Answer(MsgService::Yes);
        QVERIFY(ExecLineCommand(lines, 33));
        QCOMPARE(lines.GridLines().size(), 1);
        const clsMtlPtr line = lines.GridLines().first();
        QCOMPARE(line->Code, QStringLiteral("G1"));
        QCOMPARE(line->Amount(), 0.0);
        QCOMPARE(grid.TextMatrix(grid.FixedRows(), grid.ColIndex(QStringLiteral("AmountExec"))), QStringLiteral("7"));

        header[QStringLiteral("InCK")].clear();
        msgs.Clear();
        QVERIFY(ExecLineCommand(lines, 33));
        QCOMPARE(msgs.LastText(), QStringLiteral("请选择要盘点的仓库！"));
    }

    // The shipped stock-taking bill: 自动盘点 fills the book stock, the counted quantity typed
    // into its line makes the difference the line's quantity, and the saved bill leaves the
    // counted stock in the warehouse.
    void stocktakeSaved_data() { TestDb::AddKinds(); }
    void stocktakeSaved()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        InitGridDispFromDB();
        QVERIFY(towelsInStock(db));
        StockTake t(db, 0);
        QVERIFY(t.ok);
        OrderLines &lines = *t.lines;
        FlexGrid &grid = t.grid;
        OrderWindow &ctl = t.ctl;
        RegisterReportServices();
        QVERIFY(ExecLineCommand(lines, 33));
        QCOMPARE(lines.GridLines().size(), 1);
        // The cell edits of the bill window's line bar.
        QObject::connect(&grid, &FlexGrid::ValidateEdit, &grid,
                         [&lines](int r, int c, bool &cancel) { LineValidateEdit(lines, r, c, cancel); });
        const int row = grid.FixedRows();
        QVERIFY(grid.BeginEdit(row, grid.ColIndex(QStringLiteral("AmountExec"))));
        grid.SetEditText(QStringLiteral("5"));
        QVERIFY(grid.CommitEdit());
        QCOMPARE(lines.GridLines().first()->Amount(), -2.0);
        QCOMPARE(grid.TextMatrix(row, grid.ColIndex(QStringLiteral("Amount"))), QStringLiteral("-2"));

        ctl.Lines = lines.GridLines();
        ctl.TakeHeaderFields = [](clsOrder &o) {
            o.InCK = QStringLiteral("总仓");
            return true;
        };
        ctl.MarkChanged();
        QVERIFY2(ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("Select Sum(Amount*IOType) From v_cjkc Where CkName = '总仓' And CLCode = 'G1'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 5.0);
    }
};

SPADESK_TEST_MAIN(TstRptRemind)
} // namespace tst_rptremind
#include "tst_rptremind.moc"

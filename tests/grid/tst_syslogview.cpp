// The operation log viewer on the grid layer: the layout of grid type 110 (header rows, row
// height, word wrap), the date range and count, and deleting through the shared row delete.

#include "../security/RightsFixture.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "GridLayerWiring.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "SysLogModel.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGrid.h"
#include "mdlRights.h"

#include <QtTest>

namespace tst_syslogview
{
using namespace RightsFixture;

namespace
{
// The layout cache of the test's configuration database, every grid type in it.
void loadLayouts()
{
    // Call this after the database is open and after any change to GridList, since the models take
    // their layout from the cache filled here.
    gSoftID = 0;
    InitGridDispFromDB();
}

// The ID is left to the database, so entries added later get higher ones; sameMomentOrder depends
// on that. A failed QVERIFY2 leaves only this helper: the test is marked failed but its next lines
// still run.
void addEntry(DbAdo &db, const QString &op, const QDateTime &time)
{
    QVERIFY2(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Log (Operation, OccurTime) Values (?, ?)"), {op, time}),
             qPrintable(db.LastError()));
}
}  // namespace

// The tests that show entries share one order of steps: open the database, load the layouts, fill
// Sys_Log, then Init(110), SetupGrid and LoadSysLog on a model that writes into the test's
// FlexGrid. The results are read from that grid and, for deletes, from the table as well.
class TestSysLogView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest runs init before every test and every data row, so neither run state nor a login
        // carries over from one engine to the next.
        ResetRunState();
        RegisterGridLayerServices();
    }

    // The grid type's own layout: two header rows, a taller row and word wrap when GridList
    // says so, and the ID column the delete needs.
    void layoutOfTheGridType()
    {
        TESTDB_OPEN(env, TestDb::Local);
        // Changed before loadLayouts, because the model reads the cache and not the table. The
        // values are unusual on purpose, so a built-in default cannot pass for them.
        QVERIFY(gDbSys->ExecuteSql(
            QStringLiteral("Update GridList Set FixRows=2, RowHeight=600, WordWrap=1 Where GridType=110")));
        loadLayouts();
        FlexGrid g;
        SysLogModel m(g);
        m.Init(110);
        m.SetupGrid();
        QCOMPARE(g.FixedRows(), 2);
        QCOMPARE(g.RowHeightMin(), 600);
        QVERIFY(g.WordWrap());
        QVERIFY(g.ColIndex(QStringLiteral("ID")) > 0);
        // Hidden but present: the user sees no key, while the delete can still read it from the
        // row.
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("ID"))));
        QCOMPARE(g.TextMatrix(0, g.ColIndex(QStringLiteral("OccurTime"))), QStringLiteral("时间"));
        QCOMPARE(g.Editable(), int(FlexGrid::edKbdMouse));
        // A list box selection can hold rows that are not next to each other, as the delete tests
        // need with rows 1 and 3.
        QCOMPARE(g.SelectionMode(), int(FlexGrid::smListBox));
    }

    void range_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        // The engine is a column beside the case's own values, so the three cases run on both
        // engines, six rows in all.
        for (int kind : {0, 1}) {
            const QString k = QString::fromLatin1(kind ? "postgres" : "sqlite");
            QTest::newRow(qPrintable(k + " both bounds included")) << kind << 500 << "end,mid,start";
            QTest::newRow(qPrintable(k + " newest count")) << kind << 2 << "end,mid";
            // A count below one is raised to one, so the list shows the newest entry and is not
            // left empty.
            QTest::newRow(qPrintable(k + " count 0 shows one")) << kind << 0 << "end";
        }
    }
    void range()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(QString, shown);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        loadLayouts();
        // Entries already in the log would show up in the list and upset the exact comparison at
        // the end.
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Log")));
        // The outer entries lie one second outside the range and "start" and "end" lie exactly on
        // its bounds, so a wrong comparison at either end changes the result. With count 2 the
        // list must be "end,mid", which shows that the limit keeps the newest entries and not the
        // oldest.
        const struct { const char *op, *time; } rows[] = {
            {"before", "2013-01-09 23:59:59"}, {"start", "2013-01-10 00:00:00"}, {"mid", "2013-01-15 12:00:00"},
            {"end", "2013-01-20 23:59:59"},    {"after", "2013-01-21 00:00:00"}};
        for (const auto &r : rows)
            addEntry(db, QString::fromLatin1(r.op), At(r.time));
        FlexGrid g;
        SysLogModel m(g);
        m.Init(110);
        m.SetupGrid();
        m.LoadSysLog(db, At("2013-01-10 00:00:00"), At("2013-01-20 23:59:59"), count);
        QCOMPARE(GridColumn(g, QStringLiteral("Operation")).join(QLatin1Char(',')), shown);
    }

    // Entries of the same moment come newest first on both engines.
    void sameMomentOrder_data() { TestDb::AddKinds(); }
    void sameMomentOrder()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        loadLayouts();
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Log")));
        // With equal times only the order of entry tells these three apart. The expected c, b, a
        // means that the newer ID comes first; sorting by time alone would leave the order to the
        // engine.
        for (const char *op : {"a", "b", "c"})
            addEntry(db, QString::fromLatin1(op), At("2013-01-10 10:00:00"));
        FlexGrid g;
        SysLogModel m(g);
        m.Init(110);
        m.SetupGrid();
        m.LoadSysLog(db, At("2013-01-01 00:00:00"), At("2013-02-01 00:00:00"), 500);
        QCOMPARE(GridColumn(g, QStringLiteral("Operation")), QStringList({"c", "b", "a"}));
    }

    // Only the administrator deletes and exports; the delete question lists the rows and
    // only the selected entries go, from the list and from the table.
    void deleteAndExport_data() { TestDb::AddKinds(); }
    void deleteAndExport()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        loadLayouts();
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Log")));
        // The times are 10:00:01 to 10:00:03, so op3 is the newest and stands in row 1, with op1
        // in row 3.
        for (int i = 1; i <= 3; ++i)
            addEntry(db, QStringLiteral("op%1").arg(i), At("2013-01-10 10:00:00").addSecs(i));
        FlexGrid g;
        SysLogModel m(g);
        m.Init(110);
        m.SetupGrid();
        m.LoadSysLog(db, At("2013-01-01 00:00:00"), At("2013-02-01 00:00:00"), 500);
        QCOMPARE(GridColumn(g, QStringLiteral("Operation")), QStringList({"op3", "op2", "op1"}));
        // Row 2 between the two is left out, so a delete that took the whole span from first to
        // last would be noticed.
        g.SetIsSelected(1, true);
        g.SetIsSelected(3, true);

        // An ordinary user is refused before any question is asked; the result is -1 and the
        // message names the user and the right needed.
        LoginAs(db, false);
        QCOMPARE(m.DeleteSelected(db), -1);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("用户张三没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！\r\r"
                                "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
        QVERIFY(!m.CanExport());
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户张三没有对该操作的权限，需要具备管理员权限，才能导出日志")));

        LoginAs(db, true);
        // Forgets the refusals above, so that LastText below can only be the delete question.
        env.msg.Clear();
        QVERIFY(m.CanExport());
        // Answering No also gives -1, so a caller cannot tell a refusal from a change of mind by
        // the result. The selection survives, which is why the Yes below needs no new one.
        env.msg.Answer(MsgService::No);
        QCOMPARE(m.DeleteSelected(db), -1);
        // One header row and three entries.
        QCOMPARE(g.Rows(), 4);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("op3")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("op1")));
        QVERIFY(!env.msg.LastText().contains(QStringLiteral("op2")));
        env.msg.Answer(MsgService::Yes);
        QCOMPARE(m.DeleteSelected(db), 2);
        QCOMPARE(GridColumn(g, QStringLiteral("Operation")), QStringList{QStringLiteral("op2")});
        // Read from the table too, since a grid can drop rows that the database still holds.
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Operation From Sys_Log"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("op2"));
    }

    // A delete the database refuses in part leaves every entry, in the list and the table.
    void deleteFailureChangesNothing_data() { TestDb::AddKinds(); }
    void deleteFailureChangesNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        loadLayouts();
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Log")));
        for (int i = 1; i <= 3; ++i)
            addEntry(db, QStringLiteral("op%1").arg(i), At("2013-01-10 10:00:00").addSecs(i));
        // Makes the database itself refuse to delete op3, while op1 could still go. The delete of
        // both must therefore succeed or fail as a whole.
        QVERIFY2(RefuseWrites(db, QStringLiteral("Sys_Log"), QStringLiteral("DELETE"), QStringLiteral("OLD.Operation = 'op3'")),
                 qPrintable(db.LastError()));
        FlexGrid g;
        SysLogModel m(g);
        m.Init(110);
        m.SetupGrid();
        m.LoadSysLog(db, At("2013-01-01 00:00:00"), At("2013-02-01 00:00:00"), 500);
        g.SetIsSelected(1, true);
        g.SetIsSelected(3, true);
        // Logged in as administrator, so the failure comes from the database and not from the
        // rights check.
        LoginAs(db, true);
        env.msg.Clear();
        env.msg.Answer(MsgService::Yes);
        QCOMPARE(m.DeleteSelected(db), -1);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("删除失败，数据没有改变")));
        QCOMPARE(g.Rows(), 4);
        // All three are still there, op1 included, although nothing in the database protected it.
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From Sys_Log"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 3);
    }
};

SPADESK_TEST_MAIN(TestSysLogView)
} // namespace tst_syslogview
#include "tst_syslogview.moc"

// Group tables as outlines inside grids: levels loaded on expansion with their placeholders,
// member rows under a group, two-level outlines from two SQL texts, and the removal of
// childless top-level rows.

#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGridOutline.h"

#include <QtTest>

namespace tst_gridoutline
{
using GridTest::Column;
using GridTest::MakeGrid;

class TstGridOutline : public QObject
{
    Q_OBJECT

private:
    // Groups: 2 "P0" (order 1, no sub-groups, members 11 and 12), 1 "P1" (order 2, sub-groups
    // 4 "C2" and 3 "C1" by OrderNo), 5 "P2" (order 3, nothing at all).
    static bool fill(DbAdo &db)
    {
        const char *rows[] = {
            "Delete From Hotel",  // the template's places and groups give way
            "Delete From Hotel_Group",
            "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 2, '01', 'P1')",
            "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name) Values (2, 0, 1, '02', 'P0')",
            "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name) Values (3, 1, 1, '0101', 'C1')",
            "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name) Values (4, 1, 0, '0102', 'C2')",
            "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name) Values (5, 0, 3, '03', 'P2')",
            "Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, State) Values (11, 2, 2, 'R11', 'Room B', 0)",
            "Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, State) Values (12, 2, 1, 'R12', 'Room A', 0)",
            "Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, State) Values (13, 1, 1, 'R13', 'Where Now', 1)",
        };
        for (const char *sql : rows)
            if (!db.ExecuteSql(QString::fromUtf8(sql)))
                return false;
        return true;
    }

private slots:
    void init() { ResetRunState(); }

    void levels_data() { TestDb::AddKinds(); }
    void levels()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));
        GridTest::RecordingProgress progress;
        FlexGrid g;
        MakeGrid(g, {"Name", "Code"});
        LoadGridIndex(g, db, SqlName::Known("Hotel_Group"));
        QCOMPARE(g.OutlineCol(), 1);
        QCOMPARE(g.OutlineBar(), 4);
        // Top level in OrderNo order, each node collapsed with its placeholder below it.
        QCOMPARE(Column(g, 1), QStringList({"P0", "", "P1", "", "P2", ""}));
        QCOMPARE(g.RowData(1).toInt(), 2);
        QCOMPARE(g.RowData(2).toInt(), -1);
        QCOMPARE(g.RowData(4).toInt(), -2);
        QCOMPARE(g.RowData(6).toInt(), -1);
        QCOMPARE(g.IsCollapsed(3), int(FlexGrid::olCollapsed));
        QCOMPARE(g.RowHeight(4), 2);
        QCOMPARE(g.RowOutlineLevel(4), 1);
        QCOMPARE(g.Row(), 5);
        QVERIFY(!progress.on);

        // Expanding P1 replaces its -2 placeholder by its sub-groups, in OrderNo order.
        LoadGridIndex(g, db, SqlName::Known("Hotel_Group"), g.GetNode(3));
        QCOMPARE(Column(g, 1), QStringList({"P0", "", "P1", "C2", "", "C1", "", "P2", ""}));
        QCOMPARE(g.RowOutlineLevel(4), 1);
        QCOMPARE(g.RowData(5).toInt(), -1);
        QCOMPARE(g.RowOutlineLevel(5), 2);
        LoadGridIndex(g, db, SqlName::Known("Hotel_Group"), g.GetNode(3));  // loaded already
        QCOMPARE(g.Rows(), 10);
        LoadGridChild(g, db, SqlName::Known("Hotel"), g.GetNode(3), SqlName::Known("GroupID"));
        QCOMPARE(g.Rows(), 10);

        // P0's -1 placeholder gives way to its member rooms, ordered by OrderNo.
        LoadGridChild(g, db, SqlName::Known("Hotel"), g.GetNode(1), SqlName::Known("GroupID"));
        QCOMPARE(Column(g, 1).mid(0, 4), QStringList({"P0", "Room A", "Room B", "P1"}));
        QCOMPARE(g.RowData(2).toInt(), 12);
        QVERIFY(g.IsSubtotal(2));
        QCOMPARE(g.RowOutlineLevel(2), 1);
        QCOMPARE(g.Row(), 1);
        LoadGridIndex(g, db, SqlName::Known("Hotel_Group"), g.GetNode(1));
        QCOMPARE(g.Rows(), 11);

        // P2 has neither: its placeholder goes and nothing comes.
        const int p2 = g.FindRow(QStringLiteral("P2"), -1, 1);
        LoadGridChild(g, db, SqlName::Known("Hotel"), g.GetNode(p2), SqlName::Known("GroupID"));
        QCOMPARE(g.Rows(), 10);
        QVERIFY(!g.NodeHasChildren(p2));
        QVERIFY(!progress.on);
    }

    void twoLevels_data() { TestDb::AddKinds(); }
    void twoLevels()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));
        GridTest::EnableLog();
        FlexGrid g;
        MakeGrid(g, {"Name", "Code"});
        // The child text keeps its letters: the literal must match the stored name exactly.
        LoadGridIndexEx(g, db, QStringLiteral("Select * From Hotel_Group Where ParentID=0 Order By OrderNo"),
                        QStringLiteral("Select * From Hotel WHERE Name<>'Where Now'"), QStringLiteral("GroupID"),
                        QStringLiteral("ID"), false);
        QCOMPARE(Column(g, 1).at(0), QStringLiteral("P0"));
        QCOMPARE(Column(g, 1).mid(3), QStringList({"P1", "P2"}));
        QCOMPARE(g.RowOutlineLevel(2), 1);
        QVERIFY(g.IsSubtotal(2));
        QCOMPARE(g.RowData(4).toInt(), 1);

        // A quoted key, and a child text without WHERE whose literal keeps its letters.
        FlexGrid q;
        MakeGrid(q, {"Name", "Code"});
        LoadGridIndexEx(q, db, QStringLiteral("Select * From Hotel_Group Where ID=2"),
                        QStringLiteral("Select ID, Code, 'Room ' & Code As Name From Hotel"), QStringLiteral("GroupID"),
                        QStringLiteral("ID"), true);
        QStringList children = Column(q, 1).mid(1);
        children.sort();  // the child text has no order of its own
        QCOMPARE(children, QStringList({"Room R11", "Room R12"}));
        QVERIFY(GridTest::LogLines().isEmpty());

        GridDelNoChild(g);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(Column(g, 1).at(0), QStringLiteral("P0"));
        QCOMPARE(Column(g, 0), QStringList({"1", "2", "3"}));
    }

    void hasWhere_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("where");
        QTest::newRow("none") << "Select * From Hotel" << false;
        QTest::newRow("upper") << "Select * From Hotel WHERE State=0" << true;
        QTest::newRow("in a name") << "Select * From Hotel_Where" << false;
        QTest::newRow("in a literal") << "Select 'a where b' As X From Hotel" << false;
        QTest::newRow("after a literal") << "Select 'x' As X From Hotel where State=1" << true;
    }
    void hasWhere()
    {
        QFETCH(QString, sql);
        QFETCH(bool, where);
        QCOMPARE(SqlHasWhere(sql), where);
    }
};

SPADESK_TEST_MAIN(TstGridOutline)
} // namespace tst_gridoutline
#include "tst_gridoutline.moc"

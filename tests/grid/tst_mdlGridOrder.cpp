// Row order: moves of rows and outline nodes among their siblings, renumbering with the
// stored OrderNo, moves to a position, running numbers.

#include "ErrLogFile.h"
#include "FlexGrid.h"
#include "GridLineService.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGridOrder.h"

#include <QtTest>

namespace tst_mdlGridOrder
{
using GridTest::Column;
using GridTest::MakeGrid;

namespace
{
// Five Hotel rows 1..5 (OrderNo 0) shown as rows 1..5 with their ID in column "ID".
bool fillHotel(DbAdo &db, FlexGrid &g)
{
    // Sets up columns 1 ID, 2 Name and 3 OrderNo, the numbers the tests use to read names and
    // stored order back.
    MakeGrid(g, {"ID", "Name", "OrderNo"});
    if (!db.ExecuteSql(QStringLiteral("Delete From Hotel")))  // the template's places give way
        return false;
    for (int id = 1; id <= 5; ++id) {
        if (!db.ExecuteSql(QStringLiteral("Insert Into Hotel (ID, GroupID, OrderNo, Code, Name) Values (%1, 0, 0, "
                                          "'C%1', 'N%1')").arg(id)))
            return false;
        g.AddItem(QStringLiteral("\t%1\tN%1\t0").arg(id));
    }
    return true;
}

// Lists the stored numbers by ID, not by grid position: "0 3 2 0 0" means that ID 2 has number 3
// and ID 3 has number 2. A failed query gives an empty list.
QStringList orderNos(DbAdo &db)
{
    QStringList out;
    const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select OrderNo From Hotel Order By ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString();
    return out;
}

// Row object that supplies its record ID to the renumbering and keeps the number it is told.
struct Record : FlexRowObject, GridRowRecord
{
    qint64 id = 0;
    // -1 means that no number has been passed in yet, since row numbers start at 1.
    int orderNo = -1;
    qint64 RowRecordID() const override { return id; }
    void SetRowRecordOrderNo(int n) override { orderNo = n; }
};
}  // namespace

class TstMdlGridOrder : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    // Move types are 2 up, 3 down, 4 top and 5 bottom. The "stored" column lists OrderNo by ID,
    // where 0 is a record that was not written.
    void moves_data()
    {
        QTest::addColumn<int>("moveType");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("current");
        QTest::newRow("up on the first row") << 2 << 1 << "N1 N2 N3 N4 N5" << "0 0 0 0 0" << 1;
        // N3 and N2 change places, so ID 3 is stored with 2 and ID 2 with 3. The rows outside the
        // swap keep their 0.
        QTest::newRow("up") << 2 << 3 << "N1 N3 N2 N4 N5" << "0 3 2 0 0" << 2;
        QTest::newRow("down on the last row") << 3 << 5 << "N1 N2 N3 N4 N5" << "0 0 0 0 0" << 5;
        QTest::newRow("down") << 3 << 2 << "N1 N3 N2 N4 N5" << "0 3 2 0 0" << 3;
        // Rows 1 to 4 are renumbered: ID 4 gets 1 and IDs 1, 2 and 3 get 2, 3 and 4. Row 5 lies
        // below the move and is not written.
        QTest::newRow("top") << 4 << 4 << "N4 N1 N2 N3 N5" << "2 3 4 1 0" << 1;
        // Nothing moves, yet row 1 is stored with number 1, whereas "up" on the first row writes
        // nothing.
        QTest::newRow("top on the first row") << 4 << 1 << "N1 N2 N3 N4 N5" << "1 0 0 0 0" << 1;
        // Rows 2 to 5 are renumbered: IDs 3, 4 and 5 get 2, 3 and 4, and ID 2 gets 5. Row 1 lies
        // above the move and keeps 0.
        QTest::newRow("bottom") << 5 << 2 << "N1 N3 N4 N5 N2" << "0 5 2 3 4" << 5;
        QTest::newRow("other type") << 9 << 3 << "N1 N2 N3 N4 N5" << "0 0 0 0 0" << 3;
    }
    void moves()
    {
        QFETCH(int, moveType);
        QFETCH(int, row);
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        FlexGrid g;
        QVERIFY(fillHotel(db, g));
        g.SetRow(row);
        // The row to move is the grid's current row, and the current row has to follow it to its
        // new place.
        ProcGridMove(g, moveType, true, &db, QStringLiteral("Hotel"));
        QFETCH(QString, names);
        QFETCH(QString, stored);
        QFETCH(int, current);
        QCOMPARE(Column(g, 2).join(' '), names);
        QCOMPARE(orderNos(db).join(' '), stored);
        QCOMPARE(g.Row(), current);
    }

    void nodeMoves()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        // Nodes A (1) with two plain rows (2, 3) and B (4) with one (5).
        FlexGrid g;
        QVERIFY(fillHotel(db, g));
        // Rows 1 and 4 become the top-level nodes; the level 1 rows after each belong to it.
        g.SetIsSubtotal(1, true);
        g.SetIsSubtotal(4, true);
        g.SetRowOutlineLevel(2, 1);
        g.SetRowOutlineLevel(3, 1);
        g.SetRowOutlineLevel(5, 1);
        g.SetRow(4);
        // Moving B above A takes N5 along and shifts A with its two rows down. The rows now read
        // N4 N5 N1 N2 N3, so by ID the numbers are 3 4 5 1 2.
        ProcGridMove(g, 2, true, &db, QStringLiteral("Hotel"));
        QCOMPARE(Column(g, 2), QStringList({"N4", "N5", "N1", "N2", "N3"}));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(orderNos(db), QStringList({"3", "4", "5", "1", "2"}));
        // A plain row moves among the plain rows of its node only.
        g.SetRow(2);
        // Row 2 is N5, the single plain row under N4. The row after it is a node, not a sibling,
        // so nothing moves.
        ProcGridMove(g, 3, false, &db, QStringLiteral("Hotel"));
        QCOMPARE(Column(g, 2), QStringList({"N4", "N5", "N1", "N2", "N3"}));
        g.SetRow(5);
        // Row 5 is N3, and its sibling N2 stands directly above it under the same node, so the two
        // change places.
        ProcGridMove(g, 2, false, &db, QStringLiteral("Hotel"));
        QCOMPARE(Column(g, 2), QStringList({"N4", "N5", "N1", "N3", "N2"}));
    }

    void refresh()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        FlexGrid g;
        QVERIFY(fillHotel(db, g));
        // Has to exist before the call, since it records the captions and values that the
        // renumbering reports.
        GridTest::RecordingProgress progress;
        // Row data wins over the "ID" column; an object is told its number.
        g.SetRowData(1, 4);
        auto rec = std::make_shared<Record>();
        rec->id = 5;
        g.SetRowObject(2, rec);
        g.SetTextMatrix(3, 1, QStringLiteral("abc"));  // no usable ID: left alone
        // Zero for both ends asks for the full range; the call writes the rows it used, 1 and 5,
        // back into the variables.
        int first = 0, last = 0;
        QString table = QStringLiteral("Hotel");
        RefreshOrderNo(g, first, last, true, &db, table);
        QCOMPARE(first, 1);
        QCOMPARE(last, 5);
        QCOMPARE(Column(g, 0), QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(rec->orderNo, 2);
        // Row 1 counts as ID 4 and row 2 as ID 5, so IDs 1 and 2 keep 0. Rows 4 and 5 name the
        // same two IDs again by their text, and the later numbers 4 and 5 win.
        QCOMPARE(orderNos(db), QStringList({"0", "0", "0", "4", "5"}));
        QCOMPARE(progress.captions, QStringList({"正在更新 序号"}));
        QVERIFY(!progress.on);
        // The progress must end at 100 and be switched off, even though row 3 was passed over.
        QCOMPARE(progress.values.last(), 100);

        // Without save only column 0; an empty table name comes from the cell data of (1, 1).
        g.SetTextMatrix(2, 0, QString());
        g.SetCell(FlexGrid::cpData, 1, 1, QStringLiteral("Hotel"));
        // The range is limited to row 2, whose number was blanked above.
        first = 2;
        last = 2;
        table.clear();
        RefreshOrderNo(g, first, last, false, &db, table);
        // The table name is passed by reference, so the caller gets back the name that was found.
        QCOMPARE(table, QStringLiteral("Hotel"));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
    }

    void gotoPos_data()
    {
        QTest::addColumn<QString>("pos");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("names");
        QTest::newRow("pre on the first row") << "pre" << 1 << "N1 N2 N3 N4 N5";
        // Capitals are used on purpose: the position word is matched regardless of case.
        QTest::newRow("up") << "UP" << 3 << "N1 N3 N2 N4 N5";
        QTest::newRow("next on the last row") << "next" << 5 << "N1 N2 N3 N4 N5";
        QTest::newRow("bottom") << "bottom" << 2 << "N1 N3 N4 N5 N2";
        QTest::newRow("first") << "first" << 4 << "N4 N1 N2 N3 N5";
        // An unknown word moves nothing but is no failure: the call still returns true and still
        // renumbers the rows.
        QTest::newRow("unknown") << "middle" << 4 << "N1 N2 N3 N4 N5";
    }
    void gotoPos()
    {
        QFETCH(QString, pos);
        QFETCH(int, row);
        QFETCH(QString, names);
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        FlexGrid g;
        QVERIFY(fillHotel(db, g));
        g.SetRow(row);
        QVERIFY(GridGotoPos(g, pos, db, QStringLiteral("Hotel")));
        QCOMPARE(Column(g, 2).join(' '), names);
        // Every data row is stored, in the grid and in the table.
        QCOMPARE(Column(g, 3), QStringList({"1", "2", "3", "4", "5"}));
        // Builds the expected list by ID from the grid: slot ID - 1 gets the row number. After
        // "bottom" on row 2, N2 stands in row 5, so slot 1 holds "5".
        QStringList expected(5);
        for (int r = 1; r <= 5; ++r)
            expected[g.TextMatrix(r, 1).toInt() - 1] = QString::number(r);
        QCOMPARE(orderNos(db), expected);

        FlexGrid ex;
        // With two fixed rows the data starts at row 2, so row 3 is N2 and "top" must take it to
        // row 2, not row 1.
        MakeGrid(ex, {"Name"}, {}, 2);
        for (int i = 1; i <= 3; ++i)
            ex.AddItem(QStringLiteral("\tN%1").arg(i));
        ex.SetRow(3);
        QVERIFY(GridGotoPosEx(ex, QStringLiteral("top")));
        QCOMPARE(Column(ex, 1), QStringList({"N2", "N1", "N3"}));
        QCOMPARE(Column(ex, 0), QStringList({"1", "2", "3"}));  // two fixed rows: row 2 shows 1
    }

    // Renumbering a thousand rows is one statement on either engine, not one per row.
    void renumberInOneStatement_data() { TestDb::AddKinds(); }
    void renumberInOneStatement()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        constexpr int n = 1000;
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Hotel")));  // the template's places give way
        {
            // The thousand inserts share one transaction, which is committed and closed before any
            // statements are counted.
            DbTransaction t(db);
            for (int id = 1; id <= n; ++id)
                QVERIFY2(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel (ID, GroupID, OrderNo, Code, Name) "
                                                            "Values (?, 0, 0, ?, ?)"),
                                             {id, QStringLiteral("C%1").arg(id), QStringLiteral("N%1").arg(id)}),
                         qPrintable(db.LastError()));
            QVERIFY(t.Commit());
        }
        // The grid shows the rows backwards.
        FlexGrid g;
        MakeGrid(g, {"ID", "Name", "OrderNo"});
        for (int id = n; id >= 1; --id)
            g.AddItem(QStringLiteral("\t%1\tN%1\t0").arg(id));
        // Gives the expected numbers by ID for the reversed grid: with shift 0, ID 1 has 1000 and
        // ID 1000 has 1. Shift 1 allows for one extra row on top.
        auto expected = [&](int shift) {
            QStringList out;
            for (int id = 1; id <= n; ++id)
                out << QString::number(n + 1 - id + shift);
            return out;
        };

        // The counter keeps running for the connection, so only the difference around a call tells
        // its cost.
        qint64 before = db.StatementCount();
        g.SetRow(1);
        // "stay" is no known position, so no row moves and the count covers the renumbering alone.
        QVERIFY(GridGotoPos(g, QStringLiteral("stay"), db, QStringLiteral("Hotel")));
        QCOMPARE(db.StatementCount() - before, qint64(1));
        QCOMPARE(orderNos(db), expected(0));

        // Rows from the second on, by their row objects.
        for (int r = 1; r <= n; ++r) {
            auto rec = std::make_shared<Record>();
            // Matches the reversed order of the grid: row 1 gets ID 1000 and row 1000 gets ID 1.
            rec->id = n + 1 - r;
            g.SetRowObject(r, rec);
        }
        // Inserted as row 1, it pushes the others down. It is not stored but still takes number 1,
        // so ID 1000 is expected to have 2.
        g.AddItem(QStringLiteral("\t0\tnew\t0"), 1);  // no ID yet: left out
        before = db.StatementCount();
        // This form takes no range and renumbers the data rows from the first to the last.
        RefreshOrderNo(g, true, &db, QStringLiteral("Hotel"));
        // The look at the table's columns, then the one update.
        QCOMPARE(db.StatementCount() - before, qint64(2));
        QCOMPARE(orderNos(db), expected(1));

        // A table without OrderNo (a member's top-ups) is not written at all: only the grid
        // is renumbered, and nothing fails.
        ErrLogFile::Enable();
        // The two records give the grid usable IDs, so it is the table's lack of OrderNo that
        // prevents the write, not empty rows.
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue) Values (1, 1, 100)")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue) Values (2, 1, 200)")));
        FlexGrid pay;
        MakeGrid(pay, {"ID", "JFValue"});
        pay.AddItem(QStringLiteral("\t2\t200"));
        pay.AddItem(QStringLiteral("\t1\t100"));
        RefreshOrderNo(pay, true, &db, QStringLiteral("Mem_Pay"));
        QCOMPARE(Column(pay, 0), QStringList({"1", "2"}));
        // A failed update would leave an entry in the log, so the log is searched for the
        // function's name and shown if the check fails.
        QVERIFY2(!ErrLogFile::Text().contains(QStringLiteral("RefreshOrderNo")), qPrintable(ErrLogFile::Text()));
    }

    void server()
    {
        TESTDB_OPEN(env, TestDb::Server);
        DbAdo &db = *env.Db();
        FlexGrid g;
        QVERIFY(fillHotel(db, g));
        g.SetRow(5);
        // Moving the last row to the top touches all five: ID 5 gets 1 and IDs 1 to 4 get 2 to 5.
        ProcGridMove(g, 4, true, &db, QStringLiteral("Hotel"));
        QCOMPARE(orderNos(db), QStringList({"2", "3", "4", "5", "1"}));
        // No row is selected again: the current row followed N5 to row 1, so "down" swaps it with
        // N1. ID 1 then has 1 and ID 5 has 2.
        QVERIFY(GridGotoPos(g, QStringLiteral("down"), db, QStringLiteral("Hotel")));
        QCOMPARE(orderNos(db), QStringList({"1", "3", "4", "5", "2"}));
    }
};

SPADESK_TEST_GUILESS_MAIN(TstMdlGridOrder)
} // namespace tst_mdlGridOrder
#include "tst_mdlGridOrder.moc"

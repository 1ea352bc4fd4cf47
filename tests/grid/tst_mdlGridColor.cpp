// Size columns of bill grids and row colours from dictionary entries.

#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGridColor.h"

#include <QtTest>

namespace tst_mdlGridColor
{
using GridTest::MakeGrid;

namespace
{
// Builds one size entry. GridUpdateSizeColList uses Key as the new column's key and name as the
// second line of its heading.
clsCalcParmPtr size(const QString &key, const QString &name)
{
    auto p = std::make_shared<clsCalcParm>();
    p->Key = key;
    p->name = name;
    return p;
}

// Lists the column keys from left to right, skipping column 0, with "-" after the key of a hidden
// column. One comparison thus checks order, presence and visibility together.
QStringList colKeys(const FlexGrid &g)
{
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c)
        out << g.ColKey(c) + (g.ColHidden(c) ? QStringLiteral("-") : QString());
    return out;
}
}  // namespace

class TstMdlGridColor : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void sizeColumns()
    {
        // The size groups outlive a single grid, so they are emptied before and after the test to
        // keep it independent of others.
        ClearSizeGroups();
        SetSizeGroup(1, {size("101", "S"), size("102", "M"), size("103", "XXL")});
        // Key 102 is in both groups on purpose: the later calls must reuse its column instead of
        // adding a second one.
        SetSizeGroup(2, {size("102", "M"), size("201", "38")});
        FlexGrid g;
        MakeGrid(g, {"Code", "SizeEx", "Amount"});
        GridUpdateSizeColList(9, g, false);  // unknown group: nothing
        QCOMPARE(colKeys(g), QStringList({"Code", "SizeEx", "Amount"}));

        GridUpdateSizeColList(1, g, false);
        // New columns go in just before SizeEx, in the order of the group, so the columns after it
        // move right.
        QCOMPARE(colKeys(g), QStringList({"Code", "101", "102", "103", "SizeEx", "Amount"}));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("尺码\rS"));
        QCOMPARE(g.ColWidth(4), 600);
        QCOMPARE(g.ColAlignment(3), int(FlexGrid::alCenterCenter));
        // The heading cell's data holds the size key as a number: column 3 is size 102.
        QCOMPARE(g.Cell(FlexGrid::cpData, 0, 3).toInt(), 102);

        // Another group hides the first group's columns and shows or adds its own.
        GridUpdateSizeColList(2, g, false);
        // Only 201 is new and lands before SizeEx. 101 and 103 are hidden rather than removed,
        // while the shared 102 stays visible in its old place.
        QCOMPARE(colKeys(g), QStringList({"Code", "101-", "102", "103-", "201", "SizeEx", "Amount"}));

        // Without headers: such columns are not hidden by the next call.
        FlexGrid s;
        MakeGrid(s, {"SizeEx"});
        GridUpdateSizeColList(2, s, true);
        GridUpdateSizeColList(1, s, true);
        // Group 2 came first, so 102 and 201 lead. Group 1 then adds 101 and 103 and leaves 201
        // visible.
        QCOMPARE(colKeys(s), QStringList({"102", "201", "101", "103", "SizeEx"}));
        ClearSizeGroups();
    }

    void rowColors_data() { TestDb::AddKinds(); }
    void rowColors()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The colours are cached outside the database, and this test runs once for each kind, so
        // entries read earlier must go before the new rows are inserted.
        ClearDicColorCache();
        // ObjID ties a detail row to the ID of its type. The doubled quote stores the code Kind's,
        // which checks that a quote in a key survives the lookup.
        const char *rows[] = {
            "Insert Into Pub_TypeList (ID, Code, Name) Values (9001, 'TState', 'state')",
            "Insert Into Pub_TypeList (ID, Code, Name) Values (9002, 'Kind''s', 'kind')",
            "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, BackColor) Values (9001, 9001, 2, '维修', 65280)",
            "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, BackColor) Values (9002, 9001, 1, '维修', 255)",
            "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, BackColor) Values (9003, 9001, 3, '空闲', 0)",
            "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, BackColor) Values (9004, 9002, 1, 'VIP', 16711680)",
        };
        for (const char *sql : rows)
            QVERIFY2(db.ExecuteSql(QString::fromUtf8(sql)), qPrintable(db.LastError()));
        QVERIFY(GridTest::AddGridType(903, 1, {{"Code", "C"}, {"TState", "S"}, {"Kind's", "K"}, {"Missing", "M"}}));
        // Only columns with FlagC set take part in the colouring. The flag is changed through
        // gDbSys, while the dictionary rows above went in through db.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set FlagC=1 Where GridType=903 And Key='TState'")));

        // The first entry of a name (lowest OrderNo) wins; a colour of 0 is none.
        const DicColorMapPtr map = GetDicColorKey(QStringLiteral("TState"));
        QVERIFY(map);
        // Three detail rows leave one entry: the two with the same name merge into the one with
        // OrderNo 1, colour 255, and 空闲 has colour 0.
        QCOMPARE(map->Count(), 1);
        // The map's keys are the entry names with a K appended.
        QCOMPARE(map->Value(QStringLiteral("维修K")), 255);
        QCOMPARE(GetDicColorKey(QStringLiteral("Kind's"))->Value(QStringLiteral("VIPK")), 16711680);
        // An unknown code gives an empty map, not a null pointer.
        QCOMPARE(GetDicColorKey(QStringLiteral("none"))->Count(), 0);

        FlexGrid g;
        MakeGrid(g, {"Code", "TState"});
        g.AddItem(QStringLiteral("\tA\t维修"));
        g.AddItem(QStringLiteral("\tB\t空闲"));
        g.SetCell(FlexGrid::cpData, 0, 0, QVariant());
        GridSetColor(g, 903);
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 1, 1).toLongLong(), 255);
        // The colour covers the whole row: Code is coloured too, though only TState is flagged.
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 1, 2).toLongLong(), 255);
        // A cell without a colour of its own reads as -1, here in the row whose entry has colour 0
        // and in the heading.
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 2, 1).toLongLong(), -1);
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 0, 1).toLongLong(), -1);

        // A flagged column the grid lacks ends the colouring.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set FlagC=0 Where GridType=903")));
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set FlagC=1 Where GridType=903 And Key='Missing'")));
        FlexGrid h;
        MakeGrid(h, {"Kind's", "TState"});
        h.AddItem(QStringLiteral("\tVIP\t维修"));
        GridSetColor(h, 903);
        // The row's values both have colours in the dictionary, yet neither column is flagged now,
        // so the row stays plain.
        QCOMPARE(h.Cell(FlexGrid::cpBackColor, 1, 1).toLongLong(), -1);
        ClearDicColorCache();
    }
};

SPADESK_TEST_GUILESS_MAIN(TstMdlGridColor)
} // namespace tst_mdlGridColor
#include "tst_mdlGridColor.moc"

// The state colours of the place tiles on either engine: loading, the settings grid, the
// colour choice, saving in one go and the reset to each state's own default pair.

#include "DbAccessTestUtil.h"
#include "DbAdo.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlColor.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QtTest>

#include <algorithm>

namespace tst_colorrules
{
using namespace DbAccessTest;

namespace
{
void useProductColours()
{
    gSoftParm().TableColor = QStringLiteral("Sys_Color");
    gSoftParm().ColorObjID = 27;
}

QVariantList Column(DbAdo &db, const char *sql)
{
    QVariantList values;
    RecordsetPtr rs = db.OpenRecordset(QString::fromUtf8(sql));
    for (; rs && !rs->Eof(); rs->MoveNext())
        values << rs->Value(0);
    return values;
}

// The options dialog's colour grid: one fixed row, columns 0..4, the text swatch keyed.
void prepareGrid(FlexGrid &grid)
{
    grid.SetCols(5);
    grid.SetFixedRows(1);
    grid.SetRows(1);
    grid.SetColKey(3, QStringLiteral("ForeColor"));
    grid.SetColKey(4, QStringLiteral("BackColor"));
}
}  // namespace

class TestColorRules : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void loadFromTheAccountSet_data() { TestDb::AddKinds(); }
    void loadFromTheAccountSet()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        EnableLog();
        useProductColours();
        QVERIFY(env.Db()->ExecuteSql("Update Sys_Color Set ForeColor=255, BackColor=65280 Where ID=0 And ObjID=27"));
        QVERIFY(env.Db()->ExecuteSql("Update Sys_Color Set ForeColor=1, BackColor=2 Where ID=9 And ObjID=27"));
        QVERIFY(env.Db()->ExecuteSql("Insert Into Sys_Color (ID, ObjID, OrderNo, ForeColor, BackColor) Values (25, 27, 10, 1, 2)"));
        QVERIFY(env.Db()->ExecuteSql("Update Sys_Color Set ForeColor=3, BackColor=4 Where ID=-1 And ObjID=27"));
        QVERIFY(env.Db()->ExecuteSql("Delete From Sys_Color Where ID=12 And ObjID=27"));
        SetStateColor(12, 7, 7);  // from a previously open account set
        InitGridColorDispFromDB();
        QCOMPARE(gForeColor(0), qint64(255));
        QCOMPARE(gBackColor(0), qint64(65280));
        QCOMPARE(gBackColor(1), qint64(255));
        QCOMPARE(gForeColor(6), qint64(8421504));
        QCOMPARE(gForeColor(12), qint64(0));
        QCOMPARE(gBackColor(12), qint64(16777215));  // no row: black on white, never black on black
        QCOMPARE(gBackColor(7), DefaultBackColor(7));
        QCOMPARE(gBackColor(-1), qint64(4));
        QCOMPARE(gBackColor(9), kSysWindowBackColor);  // the setting, whatever row 9 holds
        QVERIFY(LogText().contains("InitGridColorDispFromDB"));  // ID 25 is out of range

        WriteSetting(QStringLiteral("ObjBackColor9"), qint64(12345));
        InitGridColorDispFromDB();
        QCOMPARE(gBackColor(9), qint64(12345));

        gSoftParm().ColorObjID = 0;
        InitGridColorDispFromDB();
        QCOMPARE(gForeColor(0), qint64(0));
    }

    // Fill, pick, save: the table and the arrays take the grid's colours in one go.
    void settingsGridRoundTrip_data() { TestDb::AddKinds(); }
    void settingsGridRoundTrip()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        useProductColours();
        InitGridColorDispFromDB();
        FlexGrid grid;
        prepareGrid(grid);
        InitSetting(grid);
        // One row per colour row of the product, in the table's order.
        const QVariantList ids = Column(*env.Db(), "Select ID From Sys_Color Where ObjID=27 Order By OrderNo");
        QCOMPARE(grid.Rows(), 1 + int(ids.size()));
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(grid.RowData(1 + i).toInt(), ids[i].toInt());
        int occupied = -1;
        for (int row = 1; row < grid.Rows() && occupied < 0; ++row)
            if (grid.RowData(row).toInt() == 1)
                occupied = row;
        QVERIFY(occupied > 0);
        QCOMPARE(grid.TextMatrix(occupied, 1), QStringLiteral("占用"));
        QCOMPARE(grid.Cell(FlexGrid::cpBackColor, occupied, 4).toLongLong(), qint64(255));
        QCOMPARE(grid.Cell(FlexGrid::cpBackColor, occupied, 3).toLongLong(), qint64(16777215));
        QVERIFY(grid.IsSubtotal(1));
        const int spare = occupied + 1;  // the row after it, picked with cancel below

        ScriptedFileDialogService dialogs;
        dialogs.AnswerColor(111);
        dialogs.AnswerColor(222);
        dialogs.AnswerCancel();
        qint64 colour = 0;
        QVERIFY(PickGridColor(grid, occupied, 3, colour));
        QCOMPARE(dialogs.Last().title, QStringLiteral("字体颜色"));
        QCOMPARE(colour, qint64(111));
        QVERIFY(PickGridColor(grid, occupied, 4, colour));
        QCOMPARE(dialogs.Last().title, QStringLiteral("背景颜色"));
        QCOMPARE(grid.Cell(FlexGrid::cpForeColor, occupied, 1).toLongLong(), qint64(111));
        QCOMPARE(grid.Cell(FlexGrid::cpBackColor, occupied, 2).toLongLong(), qint64(222));
        QVERIFY(!PickGridColor(grid, spare, 4, colour));  // cancelled: nothing changes
        QCOMPARE(colour, qint64(222));

        // The grid holds state 9 in the system window colour (high bit set): saving must
        // store it as the 32-bit column can hold it, or the server refuses the whole save.
        QVERIFY(std::any_of(ids.begin(), ids.end(), [](const QVariant &v) { return v.toInt() == 9; }));
        QVERIFY(SaveColorSetting(grid));
        QCOMPARE(Column(*env.Db(), "Select BackColor From Sys_Color Where ID=9 And ObjID=27").value(0).toLongLong(),
                 kSysWindowBackColor - 4294967296LL);
        QCOMPARE(gForeColor(1), qint64(111));
        QCOMPARE(gBackColor(1), qint64(222));
        ResetStateColors();
        InitGridColorDispFromDB();
        QCOMPARE(gForeColor(1), qint64(111));
        QCOMPARE(gBackColor(1), qint64(222));
        QCOMPARE(gBackColor(2), qint64(65535));
    }

    // The reset gives each state its own pair, and saving afterwards stores those pairs.
    void resetGivesEachStateItsPair_data() { TestDb::AddKinds(); }
    void resetGivesEachStateItsPair()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        useProductColours();
        // State 9's default background is a system colour, above the INT range unsigned.
        QVERIFY(env.Db()->ExecuteSql("Insert Into Sys_Color (ID, ObjID, OrderNo, Name) Select 9, 27, 9, '状态9' "
                                     "Where Not Exists (Select 1 From Sys_Color Where ObjID=27 And ID=9)"));
        QVERIFY(env.Db()->ExecuteSql("Update Sys_Color Set ForeColor=5, BackColor=5 Where ObjID=27"));
        InitGridColorDispFromDB();
        FlexGrid grid;
        prepareGrid(grid);
        InitSetting(grid);
        LoadStateColor(grid);
        QCOMPARE(grid.BackColor(), kSysWindowBackColor);
        QVERIFY(gBackColor(1) != gBackColor(2));
        for (int state = 0; state <= 6; ++state) {
            QCOMPARE(gForeColor(state), DefaultForeColor(state));
            QCOMPARE(gBackColor(state), DefaultBackColor(state));
        }
        QVERIFY(SaveColorSetting(grid));
        ResetStateColors();
        InitGridColorDispFromDB();
        QCOMPARE(gBackColor(1), DefaultBackColor(1));
        QCOMPARE(gForeColor(4), DefaultForeColor(4));
        QCOMPARE(gBackColor(9), kSysWindowBackColor);
    }
};

SPADESK_TEST_MAIN(TestColorRules)
} // namespace tst_colorrules
#include "tst_colorrules.moc"

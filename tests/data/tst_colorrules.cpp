// The state colours of the place tiles on either engine: loading, the settings grid, the
// colour choice, saving in one go and the reset to each state's own default pair.

#include "DbAccessTestUtil.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "RunState.h"
#include "TestDb.h"
#include "mdlColor.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QtTest>

using namespace DbAccessTest;

namespace
{
void useProductColours()
{
    gSoftParm().TableColor = QStringLiteral("Sys_Color");
    gSoftParm().ColorObjID = 27;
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
        QVERIFY(env.Db()->ExecuteSql("Insert Into Sys_Color (ID, ObjID, OrderNo, ForeColor, BackColor) Values (9, 27, 9, 1, 2)"));
        QVERIFY(env.Db()->ExecuteSql("Insert Into Sys_Color (ID, ObjID, OrderNo, ForeColor, BackColor) Values (25, 27, 10, 1, 2)"));
        QVERIFY(env.Db()->ExecuteSql("Insert Into Sys_Color (ID, ObjID, OrderNo, ForeColor, BackColor) Values (-1, 27, 0, 3, 4)"));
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
        QCOMPARE(grid.Rows(), 8);  // states 0..6
        QCOMPARE(grid.RowData(2).toInt(), 1);
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("占用"));
        QCOMPARE(grid.Cell(FlexGrid::cpBackColor, 2, 4).toLongLong(), qint64(255));
        QCOMPARE(grid.Cell(FlexGrid::cpBackColor, 2, 3).toLongLong(), qint64(16777215));
        QVERIFY(grid.IsSubtotal(1));

        ScriptedFileDialogService dialogs;
        dialogs.AnswerColor(111);
        dialogs.AnswerColor(222);
        dialogs.AnswerCancel();
        qint64 colour = 0;
        QVERIFY(PickGridColor(grid, 2, 3, colour));
        QCOMPARE(dialogs.Last().title, QStringLiteral("字体颜色"));
        QCOMPARE(colour, qint64(111));
        QVERIFY(PickGridColor(grid, 2, 4, colour));
        QCOMPARE(dialogs.Last().title, QStringLiteral("背景颜色"));
        QCOMPARE(grid.Cell(FlexGrid::cpForeColor, 2, 1).toLongLong(), qint64(111));
        QCOMPARE(grid.Cell(FlexGrid::cpBackColor, 2, 2).toLongLong(), qint64(222));
        QVERIFY(!PickGridColor(grid, 3, 4, colour));  // cancelled: nothing changes
        QCOMPARE(colour, qint64(222));

        QVERIFY(SaveColorSetting(grid));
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

QTEST_MAIN(TestColorRules)
#include "tst_colorrules.moc"

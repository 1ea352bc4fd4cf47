// The company information list and the operation log viewer.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "RightsFixture.h"
#include "RunState.h"
#include "SysInfoModel.h"
#include "SysLogModel.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRights.h"

#include <QtTest>

namespace tst_infolog
{
using namespace RightsFixture;

// Exercises SysInfoModel on a FlexGrid and SysLogModel's query helpers. Where a test has a _data
// slot with TestDb::AddKinds, QtTest runs that slot first and repeats the body per database kind,
// which the body fetches and opens. Moving rows, the log query text and the record count need no
// database.
class TestInfoLog : public QObject
{
    Q_OBJECT

private slots:
    // The rights fixture writes globals such as gUserID, gSoftID and gSoftParm that outlive a
    // test, hence a reset before each test and each data row.
    void init() { ResetRunState(); }

    void sysInfoOpenAndLoad_data() { TestDb::AddKinds(); }
    void sysInfoOpenAndLoad();
    void sysInfoRightsOfCommand_data() { TestDb::AddKinds(); }
    void sysInfoRightsOfCommand();
    void sysInfoEditsAreStored_data() { TestDb::AddKinds(); }
    void sysInfoEditsAreStored();
    void sysInfoMoves();

    void logQueryText();
    void logCount_data();
    void logCount();
};

void TestInfoLog::sysInfoOpenAndLoad()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    // Without rows of his own, operator 5 falls back on the templates of 105 and 106, which are
    // all X, so opening is refused. The second LoginAs empties Sys_Permission again before it adds
    // the allowing rows.
    LoginAs(db, false);
    QVERIFY(!SysInfoModel::CanOpen());
    QCOMPARE(env.msg.LastText(), AdminOnlyText());
    LoginAs(db, true);
    QVERIFY(SysInfoModel::CanOpen());

    // The blanks and mixed case make the load recognise the code regardless of both: its content
    // must show as empty although 区域 is stored, while the code cell keeps the stored text.
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Info Set Code=' rgnType ', Cont='区域' Where Code='RGNTYPE'")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Info Set Cont='某某浴场' Where Code='CorpName'")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Info Set Cont='x' Where Code='PROJTYPE'")));
    FlexGrid g;
    SysInfoModel m(g);
    m.SetupGrid();
    QVERIFY(m.LoadSysInfo(db));
    // Thirteen entries and the header row.
    QCOMPARE(g.Rows(), 14);
    QCOMPARE(g.Tag(), QStringLiteral("Sys_Info"));
    const QStringList codes = GridColumn(g, QStringLiteral("Code"));
    const QStringList conts = GridColumn(g, QStringLiteral("Cont"));
    QCOMPARE(conts.at(codes.indexOf(QStringLiteral("CorpName"))), QStringLiteral("某某浴场"));
    QCOMPARE(conts.at(codes.indexOf(QStringLiteral(" rgnType "))), QString());
    QCOMPARE(conts.at(codes.indexOf(QStringLiteral("PROJTYPE"))), QString());
    // GridColumn starts below the fixed rows, so list index 0 is grid row 1; the same + 1 is used
    // wherever a code is looked up.
    const int zylb = static_cast<int>(codes.indexOf(QStringLiteral("ZYLB"))) + 1;
    QVERIFY(g.IsSubtotal(zylb));
    QCOMPARE(g.RowData(zylb).toInt(), 11);
    QCOMPARE(g.TextMatrix(zylb, g.ColIndex(QStringLiteral("IsOrg"))), QStringLiteral("True"));
    // On this heading row the content is locked and the name is open. Row 1 is an ordinary entry
    // with editable content, but its IsOrg and Code cells stay locked.
    QVERIFY(m.CancelEdit(zylb, g.ColIndex(QStringLiteral("Cont"))));
    QVERIFY(!m.CancelEdit(zylb, g.ColIndex(QStringLiteral("Name"))));
    QVERIFY(!m.CancelEdit(1, g.ColIndex(QStringLiteral("Cont"))));
    QVERIFY(m.CancelEdit(1, g.ColIndex(QStringLiteral("IsOrg"))));
    QVERIFY(m.CancelEdit(1, g.ColIndex(QStringLiteral("Code"))));
    // The content that the load blanks cannot be edited either, so the blank cannot be saved over
    // the stored value from the grid.
    QVERIFY(m.CancelEdit(static_cast<int>(codes.indexOf(QStringLiteral("PROJTYPE"))) + 1, g.ColIndex(QStringLiteral("Cont"))));

    // An empty table is a successful load that leaves just the header, with no rows from the
    // previous load.
    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Info")));
    QVERIFY(m.LoadSysInfo(db));
    QCOMPARE(g.Rows(), 1);
}

void TestInfoLog::sysInfoRightsOfCommand()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoginAs(db, true);
    FlexGrid g;
    SysInfoModel m(g);
    // Opened from the main window (no command id): editable, add and delete check nothing.
    m.SetupGrid();
    QCOMPARE(g.Editable(), int(FlexGrid::edKbdMouse));
    QVERIFY(m.ProcDelCLInfo(2));
    QCOMPARE(env.msg.calls.size(), 0);
    // From the navigator with 1294 refusing edit and add.
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Roles Set Code='1294' Where ID=101")));
    // Characters count from 1: in AXXAAAAXAX positions 2 and 3 are X and position 4 is A, so
    // command 2 is refused below and command 4 passes.
    AddPerm(db, 5, 101, QStringLiteral("AXXAAAAXAX"));
    // LoginAs has already built the rights, so the new row and the changed code count only after a
    // rebuild.
    InitUserRights(0);
    // Set before SetupGrid, which decides from the command's rights whether the grid can be
    // edited.
    m.SetMsgID(1294);
    m.SetupGrid();
    QCOMPARE(g.Editable(), int(FlexGrid::edNone));
    QVERIFY(!m.ProcDelCLInfo(2));
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户张三没有对该操作的权限")));
    // Emptied so that the count of zero below covers the allowed command alone.
    env.msg.Clear();
    QVERIFY(m.ProcDelCLInfo(4));
    QCOMPARE(env.msg.calls.size(), 0);
}

// An edited name or content is what the next opening shows; what cannot be stored is
// refused with a reason and nothing is written.
void TestInfoLog::sysInfoEditsAreStored()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    FlexGrid g;
    SysInfoModel m(g);
    m.SetupGrid();
    QVERIFY(m.LoadSysInfo(db));
    const int row = static_cast<int>(GridColumn(g, QStringLiteral("Code")).indexOf(QStringLiteral("CorpTel"))) + 1;
    QVERIFY(row > 0);
    const int cont = g.ColIndex(QStringLiteral("Cont"));
    const int name = g.ColIndex(QStringLiteral("Name"));
    // SaveCell returns an empty text on success and the reason otherwise. The apostrophe would
    // break a statement that pasted the value in unescaped.
    QCOMPARE(m.SaveCell(db, row, cont, QStringLiteral("0571-8888'8888")), QString());
    QCOMPARE(m.SaveCell(db, row, name, QStringLiteral("总机")), QString());
    QVERIFY(!m.SaveCell(db, row, g.ColIndex(QStringLiteral("Code")), QStringLiteral("X")).isEmpty());
    QVERIFY(!m.SaveCell(db, row, name, QString(101, QLatin1Char('n'))).isEmpty());

    // A row deleted meanwhile is not silently "saved".
    const int other = row == 1 ? 2 : 1;
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Info Where ID=?"), {g.RowData(other)}));
    QCOMPARE(m.SaveCell(db, other, cont, QStringLiteral("gone")), QStringLiteral("这一项已经被删除，不能保存！"));

    // The row is looked up again because deleting an entry may have shifted the grid's rows.
    QVERIFY(m.LoadSysInfo(db));
    const int again = static_cast<int>(GridColumn(g, QStringLiteral("Code")).indexOf(QStringLiteral("CorpTel"))) + 1;
    QCOMPARE(g.TextMatrix(again, cont), QStringLiteral("0571-8888'8888"));
    QCOMPARE(g.TextMatrix(again, name), QStringLiteral("总机"));
    QCOMPARE(g.TextMatrix(again, g.ColIndex(QStringLiteral("Code"))), QStringLiteral("CorpTel"));
}

void TestInfoLog::sysInfoMoves()
{
    FlexGrid g;
    SysInfoModel m(g);
    m.SetupGrid();
    for (int i = 1; i <= 4; ++i) {
        g.AddItem(QString());
        g.SetTextMatrix(i, g.ColIndex(QStringLiteral("Code")), QString::number(i));
    }
    // Joins the Code column from top to bottom, so one text shows the whole order after a move.
    auto order = [&] { return GridColumn(g, QStringLiteral("Code")).join(QLatin1Char(',')); };
    // The moves act on the current row, which follows the moved entry: 2 moves it up, 3 down, 4 to
    // the top and 5 to the bottom. Each step therefore starts where the last one left entry 3.
    g.SetRow(3);
    m.MoveRow(2);
    QCOMPARE(order(), QStringLiteral("1,3,2,4"));
    QCOMPARE(g.Row(), 2);
    m.MoveRow(5);
    QCOMPARE(order(), QStringLiteral("1,2,4,3"));
    m.MoveRow(3);  // already last
    QCOMPARE(order(), QStringLiteral("1,2,4,3"));
    m.MoveRow(4);
    QCOMPARE(order(), QStringLiteral("3,1,2,4"));
    QCOMPARE(g.TextMatrix(4, 0), QStringLiteral("4"));
}

void TestInfoLog::logQueryText()
{
    // Both bounds are inclusive, and the ID breaks ties between entries of the same second, newest
    // first.
    QCOMPARE(SysLogModel::SysLogSql(At("2013-01-01 00:00:00"), At("2013-01-31 23:59:59"), 500),
             QStringLiteral("Select Top 500 * From Sys_Log Where  OccurTime>= #2013-01-01 00:00:00# "
                            "And OccurTime<=#2013-01-31 23:59:59#  Order By OccurTime Desc, ID Desc"));
    // A count of 0 is raised to 1, so the query still asks for a record.
    QVERIFY(SysLogModel::SysLogSql(At("2013-01-01 00:00:00"), At("2013-01-02 00:00:00"), 0).startsWith(
        QStringLiteral("Select Top 1 *")));
}

// Typed counts are read leniently: a leading number is enough, fractions are rounded (12.6 gives
// 13), and the result is kept between 1 and 1000000000. Without the upper limit 1e30 would not fit
// an int.
void TestInfoLog::logCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("plain") << "500" << 500;
    QTest::newRow("rounded") << "12.6" << 13;
    QTest::newRow("leading number") << "20条" << 20;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-5" << 1;
    QTest::newRow("no number") << "abc" << 1;
    QTest::newRow("huge") << "1e30" << 1000000000;
}

void TestInfoLog::logCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(SysLogModel::CountFromText(text), count);
}

SPADESK_TEST_GUILESS_MAIN(TestInfoLog)
} // namespace tst_infolog
#include "tst_infolog.moc"

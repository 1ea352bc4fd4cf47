// The company information list and the operation log viewer.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "RefuseWrites.h"
#include "RightsFixture.h"
#include "RunState.h"
#include "SysInfoModel.h"
#include "SysLogModel.h"
#include "TestDb.h"
#include "mdlRights.h"

#include <QtTest>

using namespace RightsFixture;

namespace
{
// Operator 5 as administrator (own rows allowing 1073 and 1249) or not (templates refuse).
void loginAs(DbAdo &db, bool admin)
{
    LoadTree(db);
    if (admin) {
        AddPerm(db, 5, 105, QStringLiteral("AXXXXXXXXX"));
        AddPerm(db, 5, 106, QStringLiteral("AXXXXXXXXX"));
    }
    Login(5, QStringLiteral("张三"));
}

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The log holds only the entries "1", "2" and "3", a second apart.
bool addThreeEntries(DbAdo &db)
{
    if (!db.ExecuteSql(QStringLiteral("Delete From Sys_Log")))
        return false;
    for (int i = 1; i <= 3; ++i)
        if (!db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Log (Operation, OccurTime) Values (?, ?)"),
                                 {QString::number(i), at("2013-01-10 10:00:00").addSecs(i)}))
            return false;
    return true;
}

QStringList column(const FlexGrid &g, const QString &key)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, g.ColIndex(key));
    return out;
}
}

class TestInfoLog : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    void sysInfoOpenAndLoad_data() { TestDb::AddKinds(); }
    void sysInfoOpenAndLoad();
    void sysInfoRightsOfCommand_data() { TestDb::AddKinds(); }
    void sysInfoRightsOfCommand();
    void sysInfoMoves();

    void logQueryText();
    void logCount_data();
    void logCount();
    void logRange_data();
    void logRange();
    void logDeleteAndExport_data() { TestDb::AddKinds(); }
    void logDeleteAndExport();
    void logDeleteFailureChangesNothing_data() { TestDb::AddKinds(); }
    void logDeleteFailureChangesNothing();
};

void TestInfoLog::sysInfoOpenAndLoad()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    loginAs(db, false);
    QVERIFY(!SysInfoModel::CanOpen());
    QCOMPARE(env.msg.LastText(), AdminOnlyText());
    loginAs(db, true);
    QVERIFY(SysInfoModel::CanOpen());

    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Info Set Code=' rgnType ', Cont='区域' Where Code='RGNTYPE'")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Info Set Cont='某某浴场' Where Code='CorpName'")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Info Set Cont='x' Where Code='PROJTYPE'")));
    FlexGrid g;
    SysInfoModel m(g);
    m.SetupGrid();
    QVERIFY(m.LoadSysInfo(db));
    QCOMPARE(g.Rows(), 14);
    QCOMPARE(g.Tag(), QStringLiteral("Sys_Info"));
    const QStringList codes = column(g, QStringLiteral("Code"));
    const QStringList conts = column(g, QStringLiteral("Cont"));
    QCOMPARE(conts.at(codes.indexOf(QStringLiteral("CorpName"))), QStringLiteral("某某浴场"));
    QCOMPARE(conts.at(codes.indexOf(QStringLiteral(" rgnType "))), QString());
    QCOMPARE(conts.at(codes.indexOf(QStringLiteral("PROJTYPE"))), QString());
    const int zylb = static_cast<int>(codes.indexOf(QStringLiteral("ZYLB"))) + 1;
    QVERIFY(g.IsSubtotal(zylb));
    QCOMPARE(g.RowData(zylb).toInt(), 11);
    QCOMPARE(g.TextMatrix(zylb, g.ColIndex(QStringLiteral("IsOrg"))), QStringLiteral("True"));
    QVERIFY(m.CancelEdit(zylb, g.ColIndex(QStringLiteral("Cont"))));
    QVERIFY(!m.CancelEdit(zylb, g.ColIndex(QStringLiteral("Name"))));
    QVERIFY(!m.CancelEdit(1, g.ColIndex(QStringLiteral("Cont"))));
    QVERIFY(m.CancelEdit(1, g.ColIndex(QStringLiteral("IsOrg"))));

    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Info")));
    QVERIFY(m.LoadSysInfo(db));
    QCOMPARE(g.Rows(), 1);
}

void TestInfoLog::sysInfoRightsOfCommand()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    loginAs(db, true);
    FlexGrid g;
    SysInfoModel m(g);
    // Opened from the main window (no command id): editable, add and delete check nothing.
    m.SetupGrid();
    QCOMPARE(g.Editable(), int(FlexGrid::edKbdMouse));
    QVERIFY(m.ProcDelCLInfo(2));
    QCOMPARE(env.msg.calls.size(), 0);
    // From the navigator with 1294 refusing edit and add.
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Roles Set Code='1294' Where ID=101")));
    AddPerm(db, 5, 101, QStringLiteral("AXXAAAAXAX"));
    InitUserRights(0);
    m.SetMsgID(1294);
    m.SetupGrid();
    QCOMPARE(g.Editable(), int(FlexGrid::edNone));
    QVERIFY(!m.ProcDelCLInfo(2));
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户张三没有对该操作的权限")));
    env.msg.Clear();
    QVERIFY(m.ProcDelCLInfo(4));
    QCOMPARE(env.msg.calls.size(), 0);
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
    auto order = [&] { return column(g, QStringLiteral("Code")).join(QLatin1Char(',')); };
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
    QCOMPARE(SysLogModel::SysLogSql(at("2013-01-01 00:00:00"), at("2013-01-31 23:59:59"), 500),
             QStringLiteral("Select Top 500 * From Sys_Log Where  OccurTime>= #2013-01-01 00:00:00# "
                            "And OccurTime<=#2013-01-31 23:59:59#  Order By OccurTime Desc"));
    QVERIFY(SysLogModel::SysLogSql(at("2013-01-01 00:00:00"), at("2013-01-02 00:00:00"), 0).startsWith(
        QStringLiteral("Select Top 1 *")));
}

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

void TestInfoLog::logRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    for (int kind : {0, 1}) {
        const QString k = QString::fromLatin1(kind ? "postgres" : "sqlite");
        QTest::newRow(qPrintable(k + " both bounds included")) << kind << 500 << "end,mid,start";
        QTest::newRow(qPrintable(k + " newest count")) << kind << 2 << "end,mid";
        QTest::newRow(qPrintable(k + " count 0 shows one")) << kind << 0 << "end";
    }
}

void TestInfoLog::logRange()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QString, shown);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Log")));
    const struct { const char *op, *time; } rows[] = {
        {"before", "2013-01-09 23:59:59"}, {"start", "2013-01-10 00:00:00"}, {"mid", "2013-01-15 12:00:00"},
        {"end", "2013-01-20 23:59:59"},    {"after", "2013-01-21 00:00:00"}};
    for (const auto &r : rows)
        QVERIFY2(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Log (Operation, OccurTime) Values (?, ?)"),
                                     {QString::fromLatin1(r.op), at(r.time)}),
                 qPrintable(db.LastError()));
    FlexGrid g;
    SysLogModel m(g);
    m.Init(110);
    m.SetupGrid(gDbSys.get());
    QVERIFY(g.ColIndex(QStringLiteral("ID")) > 0);
    QVERIFY2(m.LoadSysLog(db, at("2013-01-10 00:00:00"), at("2013-01-20 23:59:59"), count), qPrintable(db.LastError()));
    QCOMPARE(column(g, QStringLiteral("Operation")).join(QLatin1Char(',')), shown);
}

void TestInfoLog::logDeleteAndExport()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    QVERIFY(addThreeEntries(db));
    FlexGrid g;
    SysLogModel m(g);
    m.SetupGrid(gDbSys.get());
    QVERIFY(m.LoadSysLog(db, at("2013-01-01 00:00:00"), at("2013-02-01 00:00:00"), 500));
    QCOMPARE(g.Rows(), 4);
    g.SetIsSelected(1, true);
    g.SetIsSelected(3, true);

    loginAs(db, false);
    QVERIFY(!m.DeleteSelected(db));
    QCOMPARE(env.msg.LastText(),
             QStringLiteral("用户张三没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！\r\r"
                            "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
    QVERIFY(!m.CanExport());
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户张三没有对该操作的权限，需要具备管理员权限，才能导出日志")));

    loginAs(db, true);
    env.msg.Clear();
    QVERIFY(m.CanExport());
    env.msg.Answer(MsgService::Cancel);
    QVERIFY(!m.DeleteSelected(db));
    QCOMPARE(g.Rows(), 4);
    env.msg.Answer(MsgService::OK);
    // The entries' keys travel with the rows: what the ID cell shows does not decide.
    g.SetTextMatrix(1, g.ColIndex(QStringLiteral("ID")), g.TextMatrix(2, g.ColIndex(QStringLiteral("ID"))));
    QVERIFY(m.DeleteSelected(db));
    QCOMPARE(column(g, QStringLiteral("Operation")), QStringList{QStringLiteral("2")});
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Operation From Sys_Log"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value(0).toString(), QStringLiteral("2"));
}

// One entry that cannot be deleted: nothing is deleted, and the user is told after the
// transaction has ended (the message service fails the test otherwise).
void TestInfoLog::logDeleteFailureChangesNothing()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    QVERIFY(addThreeEntries(db));
    QVERIFY2(RefuseWrites(db, QStringLiteral("Sys_Log"), QStringLiteral("DELETE"), QStringLiteral("OLD.Operation = '3'")),
             qPrintable(db.LastError()));
    FlexGrid g;
    SysLogModel m(g);
    m.SetupGrid(gDbSys.get());
    QVERIFY(m.LoadSysLog(db, at("2013-01-01 00:00:00"), at("2013-02-01 00:00:00"), 500));
    g.SetIsSelected(1, true);
    g.SetIsSelected(3, true);
    loginAs(db, true);
    env.msg.Clear();
    env.msg.Answer(MsgService::OK);
    QVERIFY(!m.DeleteSelected(db));
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("删除日志失败：")));
    QCOMPARE(g.Rows(), 4);
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From Sys_Log"));
    QVERIFY(rs && !rs->Eof());
    QCOMPARE(rs->Value(0).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestInfoLog)
#include "tst_infolog.moc"

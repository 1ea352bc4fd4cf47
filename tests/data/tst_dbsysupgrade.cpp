// The configuration schema upgrade on either engine: version 0 gets AnlyList.IsHide,
// version 1 gets GridDisp.Name filled once and becomes version 2; the version numbers; a
// configuration file that does not open ends the start-up.

#include "DbAccessTestUtil.h"
#include "Launcher.h"
#include "RunState.h"
#include "TestDb.h"
#include "mdlDbSys.h"

#include <QFile>
#include <QtTest>

using namespace DbAccessTest;

namespace
{
QStringList column(DbAdo &db, const QString &sql)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << (rs->Value(0).isNull() ? QStringLiteral("<null>") : rs->Value(0).toString());
    return out;
}
}  // namespace

class TestDbSysUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void version1GetsGridDispNameOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("columnThere");
        for (int k = 0; k < 2; ++k) {
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(QStringLiteral("%1 column missing").arg(e))) << k << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 column there").arg(e))) << k << true;
        }
    }
    void version1GetsGridDispNameOnce()
    {
        QFETCH(int, kind);
        QFETCH(bool, columnThere);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        QVERIFY(db.ExecuteSql("Update DBInfo Set DBSysVer=1"));
        QVERIFY(db.ExecuteSql("Insert Into DBInfo (ID, DBVer, DBSysVer) Values (2, 0, 1)"));
        if (columnThere) {
            // Names an earlier program added without filling them; one was set since.
            QVERIFY(db.ExecuteSql("Update GridDisp Set Name=Null"));
            QVERIFY(db.ExecuteSql("Update GridDisp Set Name='自定义' Where ID=2"));
        } else {
            QVERIFY2(db.ExecuteSql("Alter Table GridDisp Drop Column Name"), qPrintable(db.LastError()));
        }

        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 2);
        QCOMPARE(GetDBSysVer(db), 2);
        QCOMPARE(gSysVer, 1);
        // Only the row of the largest DBVer is raised.
        QCOMPARE(column(db, "Select DBSysVer From DBInfo Order By ID"), QStringList({"2", "1"}));
        const QStringList names = column(db, "Select Name From GridDisp Where ID<>2 Order By ID");
        QCOMPARE(names, column(db, "Select Caption From GridDisp Where ID<>2 Order By ID"));
        QVERIFY(!names.isEmpty());
        QCOMPARE(column(db, "Select Name From GridDisp Where ID=2"),
                 QStringList(columnThere ? QStringLiteral("自定义") : QStringLiteral("时间")));

        // Later starts leave the names alone.
        QVERIFY(db.ExecuteSql("Update GridDisp Set Name='改过' Where ID=1"));
        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 2);
        QCOMPARE(column(db, "Select Name From GridDisp Where ID=1"), QStringList("改过"));
    }

    void version0GetsIsHide_data() { TestDb::AddKinds(); }
    void version0GetsIsHide()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        EnableLog();
        DbAdo &db = cfg.Db();
        QVERIFY(db.ExecuteSql("Delete From DBInfo"));  // an empty DBInfo counts as version 0
        QVERIFY(db.ExecuteSql("Delete From AnlyList"));  // the shipped analyses set aside
        QVERIFY2(db.ExecuteSql("Alter Table AnlyList Drop Column IsHide"), qPrintable(db.LastError()));
        QVERIFY(db.ExecuteSql("Insert Into AnlyList (ID, Name) Values (1, 'a')"));
        QVERIFY(db.ExecuteSql("Insert Into AnlyList (ID, Name) Values (2, 'b')"));

        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 0);
        QCOMPARE(column(db, "Select IsHide From AnlyList Order By ID"), QStringList({"0", "0"}));

        // Every start fills empty values again; hidden rows stay hidden; no failing ALTER.
        QVERIFY(db.ExecuteSql("Update AnlyList Set IsHide=1 Where ID=1"));
        QVERIFY(db.ExecuteSql("Update AnlyList Set IsHide=Null Where ID=2"));
        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 0);
        QCOMPARE(column(db, "Select IsHide From AnlyList Order By ID"), QStringList({"1", "0"}));
        QVERIFY(!LogText().contains("InitDbSys"));
    }

    void version2OnlyFillsIsHide_data() { TestDb::AddKinds(); }
    void version2OnlyFillsIsHide()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        QVERIFY(db.ExecuteSql("Update GridDisp Set Name=Null Where ID=1"));
        QVERIFY(db.ExecuteSql("Delete From AnlyList"));
        QVERIFY(db.ExecuteSql("Insert Into AnlyList (ID, Name, IsHide) Values (1, 'a', Null)"));
        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 2);
        QCOMPARE(column(db, "Select Name From GridDisp Where ID=1"), QStringList("<null>"));
        QCOMPARE(column(db, "Select IsHide From AnlyList"), QStringList("0"));
    }

    // A configuration made before the navigator's module pages gets them at start-up; the
    // purchase page keeps its icons.
    void olderConfigurationGetsTheNavigatorPages_data() { TestDb::AddKinds(); }
    void olderConfigurationGetsTheNavigatorPages()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        EnableLog();
        DbAdo &db = cfg.Db();
        const QString pages = QStringLiteral("Select CurPage From %1 Order By CurPage, No");
        const QStringList icons = column(db, pages.arg(QStringLiteral("ListViewPos")));
        const QStringList related = column(db, pages.arg(QStringLiteral("ListRelViewPos")));
        QVERIFY(icons.contains(QStringLiteral("10")) && related.contains(QStringLiteral("10")));
        QVERIFY(db.ExecuteSql("Delete From ListViewPos Where CurPage<>16"));
        QVERIFY(db.ExecuteSql("Delete From ListRelViewPos Where CurPage<>16"));
        UpgradeDbSys(db);
        QCOMPARE(column(db, pages.arg(QStringLiteral("ListViewPos"))), icons);
        QCOMPARE(column(db, pages.arg(QStringLiteral("ListRelViewPos"))), related);
        QVERIFY(!LogText().contains("InitDbSys"));
    }

    void versionNumbers_data() { TestDb::AddKinds(); }
    void versionNumbers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        QVERIFY(db.ExecuteSql("Insert Into SysVer (ID, ValueF) Values (2, 3)"));
        QCOMPARE(GetSysVer(db), 3);
        QVERIFY(db.ExecuteSql("Drop Table DBInfo"));
        QCOMPARE(GetDBSysVer(db), 0);
        QVERIFY(db.ExecuteSql("Delete From SysVer"));
        QCOMPARE(GetSysVer(db), 0);
    }

    void initDbSysOpensAndUpgrades()
    {
        TestEnv env;
        ResetDbConnSettings();
        InitDbSys();
        QVERIFY(gDbSys && gDbSys->IsOpen());
        QCOMPARE(gDBSysVer, 2);
        QCOMPARE(gSysVer, 1);
        ResetDbConnSettings();
    }

    // A damaged file and an empty one are told apart from a sound one: the program says so
    // before it ends.
    void unopenableConfigurationEndsTheProgram_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("garbage") << 4096;
        QTest::newRow("empty") << 0;
    }
    void unopenableConfigurationEndsTheProgram()
    {
        QFETCH(int, size);
        TestEnv env;
        ResetDbConnSettings();
        QFile f(env.DataFolder() + QStringLiteral("/zqcfg.sys"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, InitDbSys());
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"));
        QCOMPARE(env.msg.calls[0].icon, int(MsgService::Information));
        QVERIFY(Launcher::RecordedCalls().join('\n').contains(env.ProgramFolder()));
        ResetDbConnSettings();
    }
};

QTEST_GUILESS_MAIN(TestDbSysUpgrade)
#include "tst_dbsysupgrade.moc"

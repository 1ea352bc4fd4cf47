// The configuration schema upgrade on either engine: version 0 gets AnlyList.IsHide,
// version 1 gets GridDisp.Name filled once and becomes version 2; the version numbers; a
// configuration file that does not open ends the start-up. The database an upgrade compares
// with is tested in tst_upgradereference.cpp.

#include "DbAccessTestUtil.h"
#include "ReleaseLayout.h"
#include "Launcher.h"
#include "RunState.h"
#include "TestDb.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "TestMain.h"
#include "mdlDbSys.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QFile>
#include <QtTest>

namespace tst_dbsysupgrade
{
using namespace DbAccessTest;

namespace
{
// Leaves out the line of a source file that holds the text.
bool dropLine(const QString &path, const char *text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    const qsizetype before = lines.size();
    lines.removeIf([&](const QString &l) { return l.contains(QString::fromUtf8(text)); });
    return lines.size() == before - 1 && f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(lines.join(QLatin1Char('\n')).toUtf8()) >= 0;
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
            if (!TestDb::KindWanted(k))
                continue;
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
        QCOMPARE(ColumnTexts(db, "Select DBSysVer From DBInfo Order By ID"), QStringList({"2", "1"}));
        const QStringList names = ColumnTexts(db, "Select Name From GridDisp Where ID<>2 Order By ID");
        QCOMPARE(names, ColumnTexts(db, "Select Caption From GridDisp Where ID<>2 Order By ID"));
        QVERIFY(!names.isEmpty());
        QCOMPARE(ColumnTexts(db, "Select Name From GridDisp Where ID=2"),
                 QStringList(columnThere ? QStringLiteral("自定义") : QStringLiteral("时间")));

        // Later starts leave the names alone.
        QVERIFY(db.ExecuteSql("Update GridDisp Set Name='改过' Where ID=1"));
        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 2);
        QCOMPARE(ColumnTexts(db, "Select Name From GridDisp Where ID=1"), QStringList("改过"));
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
        QCOMPARE(ColumnTexts(db, "Select IsHide From AnlyList Order By ID"), QStringList({"0", "0"}));

        // Every start fills empty values again; hidden rows stay hidden; no failing ALTER.
        QVERIFY(db.ExecuteSql("Update AnlyList Set IsHide=1 Where ID=1"));
        QVERIFY(db.ExecuteSql("Update AnlyList Set IsHide=Null Where ID=2"));
        UpgradeDbSys(db);
        QCOMPARE(gDBSysVer, 0);
        QCOMPARE(ColumnTexts(db, "Select IsHide From AnlyList Order By ID"), QStringList({"1", "0"}));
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
        QCOMPARE(ColumnTexts(db, "Select Name From GridDisp Where ID=1"), QStringList("<null>"));
        QCOMPARE(ColumnTexts(db, "Select IsHide From AnlyList"), QStringList("0"));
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
        const QStringList icons = ColumnTexts(db, pages.arg(QStringLiteral("ListViewPos")));
        const QStringList related = ColumnTexts(db, pages.arg(QStringLiteral("ListRelViewPos")));
        QVERIFY(icons.contains(QStringLiteral("10")) && related.contains(QStringLiteral("10")));
        QVERIFY(db.ExecuteSql("Delete From ListViewPos Where CurPage<>16"));
        QVERIFY(db.ExecuteSql("Delete From ListRelViewPos Where CurPage<>16"));
        // Such a file kept no record of what it was shipped with.
        QVERIFY(db.ExecuteSql("Drop Table Sys_Shipped"));
        QVERIFY(db.ExecuteSql("Drop Table Sys_Upgrade"));
        UpgradeDbSys(db);
        QCOMPARE(ColumnTexts(db, pages.arg(QStringLiteral("ListViewPos"))), icons);
        QCOMPARE(ColumnTexts(db, pages.arg(QStringLiteral("ListRelViewPos"))), related);
        QVERIFY(!LogText().contains("InitDbSys"));
    }

    // A later version's sources: a shipped row changed, one added, one no longer shipped, a
    // column and a view added. The rows the user left alone follow; the user's changes and
    // deletions stay; the second start finds the file current and changes nothing.
    void laterVersionFollowsShippedRowsKeepsTheUsers_data() { TestDb::AddKinds(); }
    void laterVersionFollowsShippedRowsKeepsTheUsers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        // The first engine's row makes these sources; the database its upgrade builds from them
        // is kept beside them, as an installation keeps it, for the next row.
        QTemporaryDir &later = m_laterVersion;
        if (!QFileInfo::exists(later.filePath("databases.txt"))) {
            QVERIFY(copyTree(TestDb::SourceDbFolder(), later.path()));
            QVERIFY(appendTo(later.filePath("config/rows/60_navigator.sql"),
                             "UPDATE ListViewPos SET Name = '新名称' WHERE ID IN (1, 2, 3);\n"
                             "INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (900, 16, 90, '1999K', '新图标', 1, 1);\n"));
            QVERIFY(dropLine(later.filePath("config/rows/60_navigator.sql"), "VALUES (4, 16, 4, '1405K'"));
            QVERIFY(appendTo(later.filePath("config/schema/60_navigator.sql"),
                             "ALTER TABLE ListViewPos ADD Tip TEXT(50) DEFAULT '';\n"
                             "CREATE VIEW v_NewIcons AS SELECT ID, Name, Tip FROM ListViewPos;\n"));
        }
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(later.path(), "zqcfg.sys");
        QVERIFY(!SchemaUpgrade::IsCurrent(db, later.path(), def));
        QVERIFY(db.ExecuteSql("Update ListViewPos Set Name = '我的' Where ID = 2"));  // the user's layout
        QVERIFY(db.ExecuteSql("Delete From ListViewPos Where ID = 3"));            // and deletion

        SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ColumnTexts(db, "Select Name From ListViewPos Where ID In (1, 2, 3, 4, 900) Order By ID"),
                 QStringList({"新名称", "我的", "新图标"}));
        QCOMPARE(ColumnTexts(db, "Select Count(*) From v_NewIcons Where Tip = ''"),
                 ColumnTexts(db, "Select Count(*) From ListViewPos"));
        QVERIFY(SchemaUpgrade::IsCurrent(db, later.path(), def));

        // The same sources again: nothing changes; the user's deletion is remembered.
        r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rowsAdded + r.rowsUpdated + r.columnsAdded + r.tablesMade, 0);
        QCOMPARE(ColumnTexts(db, "Select Count(*) From ListViewPos Where ID In (3, 4)"), QStringList("0"));
    }

    // The owner set an analysis's query and a report column's format to what earlier releases
    // shipped, on a configuration of this version, or on one an archive build of a later
    // release upgraded and recorded with the owner's rows as shipped: two upgrades in a row keep
    // both, and say so.
    void ownersRowsLikeAnEarlierReleaseAreKept_data() { ReleaseLayout::addArchiveBuildRows(); }
    void ownersRowsLikeAnEarlierReleaseAreKept()
    {
        QFETCH(int, kind);
        QFETCH(QString, archiveBuild);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        const QString sources = env.DataFolder() + QStringLiteral("/db");
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources, "zqcfg.sys");
        if (!archiveBuild.isEmpty())
            ReleaseLayout::upgradedByArchiveBuild(db, sources, def.Key(), qPrintable(archiveBuild));
        // Each row: its table, key, the column the owner set, where it is, and what it held.
        struct Owners {
            const char *table, *key, *column, *where;
            QString value;
        };
        QList<Owners> rows{{"anlylist", "519", "sqlquery", "ID=519", {}},
                           {"griddisp", "65\x1f" "bqcusval1", "format", "GridType=65 And Key='BQCusVal1'", {}}};
        const SchemaUpgradeHistory::History h = SchemaUpgradeHistory::Load(sources, def.Key());
        for (Owners &o : rows) {
            for (const SchemaUpgradeHistory::Version &v : h.tables.value(o.table).rows.value(QString::fromUtf8(o.key)))
                if (!v.fields.isEmpty())
                    o.value = SchemaUpgradeHistory::FieldMap(v.fields).value(o.column);
            QVERIFY2(!o.value.isEmpty(), o.table);
            const QString where = QStringLiteral(" From %1 Where %2").arg(o.table, o.where);
            QCOMPARE(ColumnTexts(db, qPrintable(QStringLiteral("Select Count(*)") + where)), QStringList("1"));
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Update %1 Set %2=? Where %3").arg(o.table, o.column, o.where), {o.value}));
        }
        QString error;
        QVERIFY2(archiveBuild.isEmpty() ? db.ExecuteSql("Delete From Sys_Upgrade")
                                        : SchemaUpgrade::RecordRowsShipped(db, {"anlylist", "griddisp"}, &error),
                 qPrintable(error));
        for (int upgrade = 1; upgrade <= 2; ++upgrade) {
            const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, sources, def, SchemaUpgrade::Rows::MergeShipped);
            QVERIFY2(r.ok, qPrintable(r.error));
            for (const Owners &o : rows) {
                QCOMPARE(ColumnTexts(db, qPrintable(QStringLiteral("Select %1 From %2 Where %3").arg(o.column, o.table, o.where))),
                         QStringList(o.value));
                const QString kept = QStringLiteral("%1 %2: the user's changes kept (this version changed nothing of it)")
                                         .arg(o.table, QString::fromUtf8(o.key));
                QVERIFY2(r.kept.contains(kept), qPrintable(QStringLiteral("upgrade %1: ").arg(upgrade) + kept + '\n' +
                                                           r.kept.join('\n')));
            }
            QVERIFY(db.ExecuteSql("Delete From Sys_Upgrade"));
        }
    }

    // A view that cannot be made in the database (the user has an index of its name), after
    // the upgrade made the record tables and added a column, leaves the whole upgrade undone.
    // The sources build the database the upgrade compares with: the failure is the upgrade's.
    void aFailedUpgradeChangesNothing_data() { TestDb::AddKinds(); }
    void aFailedUpgradeChangesNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        QTemporaryDir later;
        QVERIFY(copyTree(TestDb::SourceDbFolder(), later.path()));
        QVERIFY(appendTo(later.filePath("config/schema/60_navigator.sql"),
                         "ALTER TABLE ListViewPos ADD Tip TEXT(50);\n"
                         "CREATE VIEW v_LaterIcons AS SELECT ID, Tip FROM ListViewPos;\n"));
        QVERIFY(appendTo(later.filePath("config/rows/60_navigator.sql"),
                         "UPDATE ListViewPos SET Name = '新名称' WHERE ID = 1;\n"));
        QVERIFY(db.ExecuteSql("Create Index v_LaterIcons On ListViewPos (Name)"));
        QVERIFY(db.ExecuteSql("Drop Table Sys_Shipped") && db.ExecuteSql("Drop Table Sys_Upgrade"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(later.path(), "zqcfg.sys");
        const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("v_latericons"), Qt::CaseInsensitive), qPrintable(r.error));
        QVERIFY(QFileInfo::exists(SchemaUpgrade::ReferencePath(later.path(), def)));
        QVERIFY(!db.TableColumns("ListViewPos").contains("Tip", Qt::CaseInsensitive));
        QCOMPARE(ColumnTexts(db, "Select Name From ListViewPos Where ID = 1"), QStringList("采购订单"));
        QVERIFY(!db.TableExists("Sys_Shipped") && !db.TableExists("Sys_Upgrade"));
        QVERIFY(!SchemaUpgrade::IsCurrent(db, later.path(), def));
        QVERIFY(db.ViewExists("OrderListField"));
    }

    // An installation the previous release made, with a window layout the user moved: at the
    // start its configuration and account-set template follow this version, the place the user
    // gave an icon stays, and what that release shipped and this one changed follows.
    void previousReleaseInstallationFollows()
    {
        TestDb env(TestDb::Local, TestDb::PreviousReleaseFolder());
        QVERIFY2(env.Ready(), qPrintable(env.Error()));
        EnableLog();
        DbAdo &db = *gDbSys;
        QCOMPARE(ColumnTexts(db, "Select Key From ListViewPos Where ID = 4"), QStringList("1079K"));
        QVERIFY(db.ExecuteSql("Update ListViewPos Set Left = 999 Where ID = 5"));
        QVERIFY(!db.TableExists("AnlyListEx"));
        const char *lists = "Select L.ID || ':' || G.TblName From TypeList L Join GridList G On G.GridType = L.GridType "
                            "Where L.ID In (28, 263) Order By L.ID";
        QCOMPARE(ColumnTexts(db, lists), QStringList());

        UpgradeDbSys(db);
        QVERIFY(UpgradeAccountTemplate());
        // The icon the user moved keeps the user's place and takes this version's list.
        QCOMPARE(ColumnTexts(db, "Select Key || ':' || Left From ListViewPos Where ID In (4, 5, 12) Order By ID"),
                 QStringList({"1405K:4620", "1094K:999"}));
        QVERIFY(db.TableExists("AnlyListEx"));
        QCOMPARE(ColumnTexts(db, "Select Name From AnlyListEx Where ID = 11"), QStringList("低于库存下限的商品"));
        QCOMPARE(ColumnTexts(db, "Select ChineseName From GridList Where GridType = 9340"), QStringList("预订列表"));
        // The lists of the charging settings and of the report templates, and the equipment
        // picked into the equipment documents, with the record form of the rate types.
        QCOMPARE(ColumnTexts(db, lists), QStringList({"28:AnlyDftRptFile", "263:YL_RateList"}));
        QCOMPARE(ColumnTexts(db, "Select TableName From SoftParm Where SoftID = 38"), QStringList("EquipMent"));
        QCOMPARE(ColumnTexts(db, "Select TableName From DBTblList Where ID = 26301"), QStringList("YL_RateList"));
        // The goods form's size group; the member consumption bill, which the member's
        // consumption page now lists and adds.
        QCOMPARE(ColumnTexts(db, "Select Title From DBTblField Where ObjID = 4 And Code = 'SizeGroupID'"), QStringList("尺码组"));
        QCOMPARE(ColumnTexts(db, "Select Name From OrderList Where ID = 46"), QStringList("会员消费单"));
        QCOMPARE(ColumnTexts(db, "Select OrderType From TabPropInfo Where ID = 30101"), QStringList("46"));
        // The print templates of the record forms and of the bill lists' batch print, and the
        // room use counted over the period chosen.
        QCOMPARE(ColumnTexts(db, "Select RptFileName From DBTblList Where ID = 3001"), QStringList("会员"));
        QCOMPARE(ColumnTexts(db, "Select FileName From DBTblDftRpt Where ObjID = 3001"), QStringList("会员"));
        QCOMPARE(ColumnTexts(db, "Select FileName From OrderDftRpt Where ObjID = 41 Order By OrderNo"),
                 QStringList({"销售单", "销售单据套打"}));
        QCOMPARE(ColumnTexts(db, "Select DateCode From AnlyList Where ID = 2161"), QStringList("X.EndDate"));
        // Backed up first, into the installation's backup folder.
        QCOMPARE(QDir(env.DataFolder() + "/Backup").entryList({"zqcfg.sys*.bak"}).size(), 1);

        DbAdo tmpl;
        tmpl.SetDataSource(env.DataFolder() + "/tmpzq.sys");
        tmpl.SetPassword(QString::fromLatin1(kAccountFilePassword));
        QVERIFY(tmpl.OpenConnection());
        QVERIFY(tmpl.TableColumns("v_cjkc").contains("BillID", Qt::CaseInsensitive));
        QVERIFY(tmpl.TableColumns("v_PubCJB").contains("SizeGroupID", Qt::CaseInsensitive));
        QCOMPARE(ColumnTexts(tmpl, "Select Name From Sys_Roles Where Code = '1253'").size(), 1);
        QVERIFY2(!LogText().contains("SchemaUpgrade"), qPrintable(LogText()));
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

private:
    QTemporaryDir m_laterVersion;
};

SPADESK_TEST_GUILESS_MAIN(TestDbSysUpgrade)
} // namespace tst_dbsysupgrade
#include "tst_dbsysupgrade.moc"

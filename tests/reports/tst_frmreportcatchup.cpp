// The report window on a configuration file made before its definition columns and the
// navigator's analyses: the start-up upgrade adds them, and the window opens on both.

#include "../data/DbAccessTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmReport.h"
#include "mdlDbSys.h"

#include <QTreeWidget>
#include <QtTest>

namespace tst_frmreportcatchup
{
using namespace DbAccessTest;

namespace
{
// The comparison ignores case, so a database that reports a column name in another case than the
// upgrade wrote it still counts as having it.
bool holds(const QStringList &columns, const char *name)
{
    for (const QString &c : columns)
        if (c.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives -1 when the query fails or returns no row. A real Count(*) is never negative, so a failed
// query cannot pass for an expected count or for a "greater than 0" check.
int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}
}  // namespace

class TstFrmReportCatchUp : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void olderFileGetsReportColumns_data() { TestDb::AddKinds(); }
    // Runs once for each database kind that AddKinds() supplies. The steps build on each other:
    // strip the file down, upgrade it, check what came back, upgrade again, then open the window
    // on the result.
    void olderFileGetsReportColumns()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        EnableLog();
        DbAdo &db = cfg.Db();
        // The file as the earlier program made it.
        QString error;
        QVERIFY2(Exec(db, QStringLiteral("Drop Table AnlyListEx"), &error), qPrintable(error));
        QVERIFY2(Exec(db, QStringLiteral("Drop Table AnlyDftRptFile"), &error), qPrintable(error));
        // One column is dropped per statement, so a failure names the statement that broke. The
        // list must stay the same as the one checked after the upgrade; a column missing here
        // would pass there without having been added.
        for (const char *c : {"SqlConType", "DateCode", "RptFileName", "TblName", "ChartType", "ShowXJ", "TipDays",
                              "BuildType", "ShowZJ"})
            QVERIFY2(Exec(db, QStringLiteral("Alter Table AnlyList Drop Column ") + QLatin1String(c), &error),
                     qPrintable(error));
        // Between includes both ends, so this clears the five grid types 9401 to 9405. The count
        // of 5 in GridList after the upgrade relies on none being left here.
        QVERIFY(Exec(db, QStringLiteral("Delete From GridDisp Where GridType Between 9401 And 9405")));
        QVERIFY(Exec(db, QStringLiteral("Delete From GridList Where GridType Between 9401 And 9405")));
        // Inserted after the columns are gone, so the row cannot carry values for them. The
        // SqlConType=-1 and ShowZJ=1 found later can therefore only come from the upgrade.
        QVERIFY(Exec(db, QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, GridType, SqlQuery) "
                                        "Values (98601, 0, 99, '旧报表', 0, 'Select * From Pub_CJB')")));
        // Such a file kept no record of what it was shipped with.
        QVERIFY(Exec(db, QStringLiteral("Drop Table Sys_Shipped")));
        QVERIFY(Exec(db, QStringLiteral("Drop Table Sys_Upgrade")));

        UpgradeDbSys(db);
        const QStringList columns = db.TableColumns(QStringLiteral("AnlyList"));
        for (const char *c : {"SqlConType", "DateCode", "RptFileName", "TblName", "ChartType", "ShowXJ", "TipDays",
                              "BuildType", "ShowZJ"})
            QVERIFY2(holds(columns, c), c);
        // The two children of analysis 1 are checked again further down as the two child nodes the
        // tree shows under its current item.
        QCOMPARE(count(db, QStringLiteral("Select Count(*) From AnlyListEx Where ParentID=1")), 2);
        QCOMPARE(count(db, QStringLiteral("Select Count(*) From GridList Where GridType Between 9401 And 9405")), 5);
        QVERIFY(count(db, QStringLiteral("Select Count(*) From GridDisp Where GridType=9401")) > 0);
        QVERIFY(db.TableExists(QStringLiteral("AnlyDftRptFile")));
        // The analyses the earlier program shipped keep their rows, with the new columns'
        // defaults.
        QCOMPARE(count(db, QStringLiteral("Select Count(*) From AnlyList Where ID=98601 And SqlConType=-1 And ShowZJ=1")),
                 1);

        // A second start finds everything there and changes nothing.
        UpgradeDbSys(db);
        QVERIFY(!LogText().contains(QStringLiteral("CatchUpSchema")));
        // The total guards against a second run inserting the shipped rows again, which would
        // raise it above 11.
        QCOMPARE(count(db, QStringLiteral("Select Count(*) From AnlyListEx")), 11);

        frmReport nav;
        nav.Init(1, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        nav.Load();
        QVERIFY(nav.treeGroup->currentItem());
        QCOMPARE(nav.treeGroup->currentItem()->childCount(), 2);

        frmReport old;
        // Opens the row that was there before the upgrade through the other definition table. Its
        // own query must be untouched, and the default of the added column must reach the loaded
        // definition.
        old.Init(98601, QStringLiteral("AnlyList"), QString(), true);
        old.Load();
        QCOMPARE(old.Def().id, 98601);
        QCOMPARE(old.Def().sqlConType, -1);
        QCOMPARE(old.Def().sqlQuery, QStringLiteral("Select * From Pub_CJB"));
    }
};

SPADESK_TEST_MAIN(TstFrmReportCatchUp)
} // namespace tst_frmreportcatchup
#include "tst_frmreportcatchup.moc"

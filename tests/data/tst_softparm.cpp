// The product's built-in identity and its profile row, read from the configuration
// database on either engine; a profile that cannot be read ends the start-up after one log
// line.

#include "AppInfo.h"
#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlSoftParm.h"

#include <QtTest>

namespace tst_softparm
{
using namespace DbAccessTest;

// Checks how the product's identity is set up and how its profile is then loaded. InitSoftName
// fills process-wide values, gSoftID among them, and InitSoftParm uses that ID to read the
// matching SoftParm row from the configuration database into gSoftParm. The order matters: with
// gSoftID still 0 the second call reads nothing. Since these values are shared by the whole
// process, they are reset before each test.
class TestSoftParm : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void builtInIdentity()
    {
        InitSoftName();
        QCOMPARE(gSoftID, 27);
        QCOMPARE(gSoftBrand, QStringLiteral("明澜"));
        QCOMPARE(gSoftCorp, QStringLiteral("明澜软件"));
        QCOMPARE(gUseCjkcYL, 1);
        QCOMPARE(gSoftParm().Caption, QStringLiteral("洗浴足浴管理系统"));
        // The title is the brand followed by the built-in caption, with no space between them.
        QCOMPARE(AppInfo::Title(), QStringLiteral("明澜洗浴足浴管理系统"));
    }

    void profileFromTheProductRow_data() { TestDb::AddKinds(); }
    void profileFromTheProductRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        // The caption is changed so that a loaded profile can be told from the built-in one, and
        // the null shows how a missing text is read.
        QVERIFY(cfg.Db().ExecuteSql("Update SoftParm Set Caption='店内版', RptStrIndex=Null Where SoftID=27"));
        InitSoftName();
        InitSoftParm();
        const SoftParmProfile &p = gSoftParm();
        QCOMPARE(p.Caption, QStringLiteral("店内版"));
        QCOMPARE(p.GridType, 27);
        QCOMPARE(p.TableGroup, QStringLiteral("YL_SPGroup"));  // the board's first page: hand tags
        QCOMPARE(p.TableName, QStringLiteral("YL_SP"));
        QCOMPARE(p.StrGridListIndex, QStringLiteral("0,27"));
        // A null column reads as empty text; QCOMPARE treats null and empty strings as equal.
        QCOMPARE(p.RptStrIndex, QString());
        QCOMPARE(p.DftDBMtlFile, QStringLiteral("zqDBMtl.sys"));
        QCOMPARE(p.TableColor, QStringLiteral("Sys_Color"));
        QCOMPARE(p.DftCfgFile, QStringLiteral("zqDefine.sys"));
        QCOMPARE(p.ColorObjID, 27);
        // The title keeps the built-in caption.
        QCOMPARE(AppInfo::Title(), QStringLiteral("明澜洗浴足浴管理系统"));

        // Numbers come from the leading number of the text, 0 when there is none.
        QVERIFY(cfg.Db().ExecuteSql("Update SoftParm Set GridType='abc', ColorObjID=Null Where SoftID=27"));
        // A changed row shows up only after the profile is loaded again.
        InitSoftParm();
        QCOMPARE(gSoftParm().GridType, 0);
        QCOMPARE(gSoftParm().ColorObjID, 0);
    }

    void unreadableProfileEndsTheProgram_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("spoil");
        // The loop number doubles as the database kind, so 0 has to be the local engine and 1 the
        // server for the row names to be right.
        for (int k = 0; k < 2; ++k) {
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(QStringLiteral("%1 no row").arg(e))) << k << "Delete From SoftParm Where SoftID=27";
            QTest::newRow(qPrintable(QStringLiteral("%1 no table").arg(e))) << k << "Drop Table SoftParm";
            // An empty statement tells the test to drop the connection and run no SQL.
            QTest::newRow(qPrintable(QStringLiteral("%1 no connection").arg(e))) << k << "";
        }
    }
    void unreadableProfileEndsTheProgram()
    {
        QFETCH(int, kind);
        QFETCH(QString, spoil);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        EnableLog();
        if (spoil.isEmpty())
            gDbSys.reset();
        else
            QVERIFY(cfg.Db().ExecuteSql(spoil));
        // Needed before the load: without an ID InitSoftParm would return early and nothing would
        // be thrown.
        InitSoftName();
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, InitSoftParm());
        const QString log = LogText();
        // The routine's name is matched exactly as the log spells it, and one occurrence means the
        // failure is logged once.
        QCOMPARE(log.count("mdlSoftPram.InitSoftParm"), 1);
        // No message box may appear; the log line is the only report.
        QVERIFY(env.msg.calls.isEmpty());
    }

    void noModuleIdReadsNothing()
    {
        gDbSys.reset();
        InitSoftParm();  // gSoftID 0: not even the missing connection matters
        QCOMPARE(gSoftParm().Caption, QString());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestSoftParm)
} // namespace tst_softparm
#include "tst_softparm.moc"

// The run's facts have one home, and one reset puts every layer back to a fresh process.

#include "Clock.h"
#include "DbShellHooks.h"
#include "Err.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShellHooks.h"
#include "ShellValues.h"
#include "TestMain.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QTest>

namespace tst_runstate
{
class TestRunState : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    // The names the code reads the operator and the run mode by are the fields of gRun().
    void namedFactsAreTheRunValues()
    {
        gUserName = QStringLiteral("kim");
        gUserID = 7;
        QCOMPARE(gRun().OperatorName, QStringLiteral("kim"));
        QCOMPARE(gRun().OperatorId, 7);
        gRun().RunInfo = 0;
        gRun().LanType = 1;
        QCOMPARE(gRunInfo, 0);
        QCOMPARE(gLanType, 1);
        ResetRunValues();
        QVERIFY(gUserName.isEmpty());
        QCOMPARE(gUserID, 0);
        QCOMPARE(gRunInfo, 1);
    }

    // Whatever a test leaves behind in any layer, the next one starts without it.
    void resetClearsEveryLayer()
    {
        Clock::SetFixed(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        Err::Raise(5, QStringLiteral("pending"));
        gRun().AutoLog = 1;
        gRun().HourMinutes = 45;
        gUserName = QStringLiteral("kim");
        InitSoftName();
        DBType = 1;
        gDbAdo = std::make_shared<DbAdo>();
        gDbShellHooks().ShowWzdFile = [] { return 1; };
        gPermDict.insert(QStringLiteral("1K1"), clsPermPtr());
        gAllowedCKList = QStringLiteral("'A'");
        QVERIFY(gGridDispCol.Add(std::make_shared<clsGridDisp>(), GridDispCollection::KeyOf(3)));
        gShell().UserPwd = QStringLiteral("secret");
        gShellHooks().ShowRemind = [] {};

        ResetRunState();

        QVERIFY(Clock::Now().date().year() > 2020);
        QVERIFY(!Err::Pending());
        QCOMPARE(gRun().AutoLog, 0);
        QCOMPARE(gRun().HourMinutes, 0);
        QVERIFY(gUserName.isEmpty());
        QCOMPARE(gSoftID, 0);
        QCOMPARE(DBType, 0);
        QVERIFY(!gDbAdo);
        QVERIFY(!gDbShellHooks().ShowWzdFile);
        QVERIFY(gPermDict.isEmpty());
        QVERIFY(gAllowedCKList.isEmpty());
        QCOMPARE(gGridDispCol.Count(), 0);
        QVERIFY(gShell().UserPwd.isEmpty());
        QVERIFY(!gShellHooks().ShowRemind);
    }
};

SPADESK_TEST_MAIN(TestRunState)
} // namespace tst_runstate
#include "tst_runstate.moc"

// The reminder switch of the reminder window (启动时自动显示提醒内容) in the program as it
// starts: ticked and closed, the main window's repeated reminder shows the reminder window
// from then on; cleared and closed, it stops; a report window closed afterwards leaves the
// switch as the reminder window set it.

#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "Wiring.h"
#include "frmMain.h"
#include "frmReport.h"
#include "mdlGrid.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlRpt.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QCheckBox>
#include <QtTest>

namespace tst_remindswitch
{
QList<frmReport *> shownReports()
{
    QList<frmReport *> list;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmReport *>(w); r && !r->isHidden())
            list << r;
    return list;
}

frmReport *reminderWindow()
{
    for (frmReport *r : shownReports())
        if (r->IsRemind())
            return r;
    return nullptr;
}

// One minute of the main window's one-second timer.
void oneMinute(frmMain &main)
{
    for (int i = 0; i < 60; ++i)
        main.timUpdate_Timer();
}

class TestRemindSwitch : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void tickedTakesEffectWhenClosed();
};

void TestRemindSwitch::tickedTakesEffectWhenClosed()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    WireApplication();
    gSoftID = 27;
    gUserID = 1;
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    InitUserRptPerm();
    InitGridDispFromDB();
    RecordingMsgService msgs;
    // As loaded at start: reminders off, repeated every minute once they are on.
    gRun().ShowRemind = 0;
    gRun().ShowRemindMinutesFlag = 1;
    gRun().RemindMinutes = 1;
    frmMain main;

    oneMinute(main);
    QVERIFY(!reminderWindow());

    // 提醒显示 on demand: the switch is ticked and the window closed.
    ShowRemindNow();
    frmReport *w = reminderWindow();
    QVERIFY(w);
    QVERIFY(w->chkShowRemind->isVisibleTo(w));
    w->chkShowRemind->setChecked(true);
    QVERIFY(w->close());
    QVERIFY(!reminderWindow());
    QCOMPARE(ReadSetting(QStringLiteral("ShowRemind27"), 0).toInt(), 1);
    oneMinute(main);
    w = reminderWindow();
    QVERIFY2(w, "the ticked switch shows the reminders without a restart");

    // A report window opened meanwhile, closed after the switch is cleared, keeps it clear.
    QVERIFY(OpenWith(gOpeners().reports.ReportById, 73, true).Ok());
    frmReport *report = nullptr;
    for (frmReport *r : shownReports())
        if (!r->IsRemind())
            report = r;
    QVERIFY(report);
    w->chkShowRemind->setChecked(false);
    QVERIFY(w->close());
    QVERIFY(report->close());
    QCOMPARE(ReadSetting(QStringLiteral("ShowRemind27"), 0).toInt(), 0);
    oneMinute(main);
    QVERIFY2(!reminderWindow(), "the cleared switch stops the reminders without a restart");
    QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
}

SPADESK_TEST_MAIN(TestRemindSwitch)
} // namespace tst_remindswitch
#include "tst_remindswitch.moc"

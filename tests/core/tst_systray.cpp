/*
 * Checks CSystrayIcon against a recording backend, so that the cases other than the last need no
 * real notification area. The icon's calls go through TrayBackend to the recorder, which logs them
 * in order and can refuse one with an error code. The tests then compare that log, the tip last
 * accepted and the icon's own state. The recorder is shared by the test functions and is reset and
 * installed again before each one.
 */
#include "CSystrayIcon.h"
#include "RunState.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

namespace tst_systray
{
class RecordingTray : public TrayBackend
{
public:
    QStringList calls;
    QString shownTip;
    int fail = 0;  // error code for the next call

    int Add(QObject *, const Record &r) override { return done(QStringLiteral("add"), r); }
    int Modify(QObject *, const Record &r) override
    {
        return done(QStringLiteral("modify %1").arg(r.flags), r);
    }
    int Remove(QObject *) override { return done(QStringLiteral("delete"), Record()); }

private:
    // Add, Modify and Remove all end here. The call is logged even when it fails, and the error
    // code is used up by it: with fail = 5 the first call returns 5 and the next returns 0.
    int done(const QString &what, const Record &r)
    {
        calls << what;
        const int err = fail;
        fail = 0;
        // A refused call leaves the earlier tip standing, and a delete carries an empty Record
        // that would otherwise wipe it.
        if (err == 0 && what != QLatin1String("delete"))
            shownTip = r.tip;
        return err;
    }
};

class TestSystray : public QObject
{
    Q_OBJECT
private:
    RecordingTray tray;

private slots:
    void init()
    {
        ResetRunState();
        // Assigning in place keeps the address handed to Install the same while clearing the log,
        // the tip and any unused error code.
        tray = RecordingTray();
        TrayBackend::Install(&tray);
    }

    void tipIsCutTo63Characters()
    {
        CSystrayIcon icon;
        icon.Initialize(nullptr, QIcon(), QString(100, QLatin1Char('x')));
        QCOMPARE(icon.TipText(), QString(63, QLatin1Char('x')));
        icon.SetTipText(QString());
        QCOMPARE(icon.TipText(), QString());
        // The tip ends at the first null character, so "tail" is dropped.
        icon.SetTipText(QStringLiteral("房间") + QChar(0) + QStringLiteral("tail"));
        QCOMPARE(icon.TipText(), QStringLiteral("房间"));
        QCOMPARE(icon.CallbackMessage(), int(CSystrayIcon::DefaultCallbackMessage));
        QVERIFY(tray.calls.isEmpty());  // hidden: nothing passed on
    }

    void showHideLifecycle()
    {
        {
            CSystrayIcon icon;
            icon.Initialize(nullptr, QIcon(), QStringLiteral("前台"), 0x401);
            QVERIFY(icon.ShowIcon());
            // A repeated show or hide returns false without reaching the backend, which is why the
            // log below holds four calls and not six.
            QVERIFY(!icon.ShowIcon());
            QVERIFY(icon.Visible());
            QVERIFY(icon.HideIcon());
            QVERIFY(!icon.HideIcon());
            icon.SetVisible(true);
            QVERIFY(icon.Visible());
        }
        // Released while shown: removed.
        QCOMPARE(tray.calls, QStringList({"add", "delete", "add", "delete"}));
        tray.calls.clear();
        {
            CSystrayIcon icon;
            icon.Initialize(nullptr, QIcon(), QStringLiteral("x"));
        }
        QVERIFY(tray.calls.isEmpty());
    }

    void changesReachAShownIcon()
    {
        CSystrayIcon icon;
        icon.Initialize(nullptr, QIcon(), QStringLiteral("a"));
        icon.ShowIcon();
        icon.SetTipText(QStringLiteral("b"));
        icon.SetCallbackMessage(0x402);
        // The number is the flags of the change: 4 came from the tip, 1 from the callback message.
        QCOMPARE(tray.calls, QStringList({"add", "modify 4", "modify 1"}));
        QCOMPARE(tray.shownTip, QStringLiteral("b"));

        icon.SetUpdateOnChange(false);
        icon.SetTipText(QStringLiteral("c"));
        QCOMPARE(tray.shownTip, QStringLiteral("b"));
        QVERIFY(icon.Update());
        // Update sends everything at once, 7 having both 4 and 1 set, and so delivers the tip held
        // back above.
        QCOMPARE(tray.calls.last(), QStringLiteral("modify 7"));
        QCOMPARE(tray.shownTip, QStringLiteral("c"));
    }

    void failedCallRaisesNIErrorAndKeepsState()
    {
        CSystrayIcon icon;
        QSignalSpy spy(&icon, &CSystrayIcon::NIError);
        icon.Initialize(nullptr, QIcon(), QStringLiteral("a"));
        tray.fail = 1400;
        QVERIFY(!icon.ShowIcon());
        QVERIFY(!icon.Visible());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1400);
        // The error code was used up by the refused call, so the same icon can be shown on a
        // second try.
        QVERIFY(icon.ShowIcon());
        tray.fail = 5;
        QVERIFY(!icon.HideIcon());
        QVERIFY(icon.Visible());
        QCOMPARE(spy.count(), 2);
    }

    void noTrayOnThisPlatformShowsNothing()
    {
        // Takes the recorder out, so this case depends on the desktop it runs on; init puts it
        // back for the next test.
        TrayBackend::Install(nullptr);
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a notification area is present");
        CSystrayIcon icon;
        QSignalSpy spy(&icon, &CSystrayIcon::NIError);
        icon.Initialize(nullptr, QIcon(), QStringLiteral("a"));
        QVERIFY(!icon.ShowIcon());
        QVERIFY(!icon.Visible());
        QCOMPARE(spy.count(), 1);
    }
};

SPADESK_TEST_MAIN(TestSystray)
} // namespace tst_systray
#include "tst_systray.moc"

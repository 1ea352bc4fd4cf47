/*
 * Checks the services the program puts between itself and the system: clock, registry, message
 * boxes, database transactions and program launching. Most tests build a TestEnv, drive a service
 * through its static calls, then read back its state or what was recorded. The transaction test
 * installs its own RecordingMsgService and opens a temporary database instead, because the link
 * between messages and open transactions is what it checks.
 */
#include "Clock.h"
#include "DbAdo.h"
#include "DbTransactionCount.h"
#include "Launcher.h"
#include "MsgService.h"
#include "Registry.h"
#include "RunState.h"
#include "TestEnv.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_services
{
class TestServices : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, so none starts from the run state its
    // predecessor left.
    void init() { ResetRunState(); }

    void clockCanBeFixedAndMoved()
    {
        TestEnv env;
        const QDateTime t(QDate(2026, 3, 1), QTime(23, 59, 30));
        Clock::SetFixed(t);
        QCOMPARE(Clock::Now(), t);
        // 45 seconds after 23:59:30 is 00:00:15 of the next day, so the date has to roll over with
        // the time.
        Clock::Advance(45);
        QCOMPARE(Clock::Now(), QDateTime(QDate(2026, 3, 2), QTime(0, 0, 15)));
        Clock::UseSystem();
        // secsTo() is signed and the two clock reads differ slightly, hence the absolute value and
        // the tolerance.
        QVERIFY(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void registryIgnoresLetterCaseAndDeletesTrees()
    {
        TestEnv env;
        const QString base = QStringLiteral("SOFTWARE\\Tarvel\\spadesk\\Postion");
        Registry::Write(base + QStringLiteral("\\frmMain"), QStringLiteral("cmbFind"), QStringLiteral("房间"));
        QCOMPARE(Registry::Read(QStringLiteral("software\\tarvel\\SPADESK\\postion\\FRMMAIN"),
                                QStringLiteral("CMBFIND")),
                 QStringLiteral("房间"));
        // contains() compares exactly, so this also fixes that sub-keys are listed in lower case
        // although "frmMain" was written.
        QVERIFY(Registry::SubKeys(base).contains(QStringLiteral("frmmain")));
        // The value sits one level below base, so its absence afterwards shows that sub-keys go
        // too.
        Registry::DeleteKey(base);
        QVERIFY(!Registry::Exists(base + QStringLiteral("\\frmMain"), QStringLiteral("cmbFind")));
        QCOMPARE(Registry::Read(base + QStringLiteral("\\frmMain"), QStringLiteral("cmbFind"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    // Another instance of the program (another reader of the file) sees a change once the
    // event loop has turned, without a sync of its own; so does the next start.
    void registryChangesReachTheFile()
    {
        TestEnv env;
        const QString key = QStringLiteral("SOFTWARE\\Tarvel\\spadesk\\Postion\\frmGoods");
        // In the file the key is lower-cased with slashes for backslashes, and the value name is
        // its last part.
        const QString stored = QStringLiteral("software/tarvel/spadesk/postion/frmgoods/");
        Registry::Write(key, QStringLiteral("Left"), QStringLiteral("120"));
        Registry::Write(key, QStringLiteral("Top"), QStringLiteral("80"));
        QCoreApplication::processEvents();
        {
            QSettings other(Registry::FilePath(), QSettings::IniFormat);
            QCOMPARE(other.value(stored + QStringLiteral("left")).toString(), QStringLiteral("120"));
            QCOMPARE(other.value(stored + QStringLiteral("top")).toString(), QStringLiteral("80"));
        }
        Registry::DeleteValue(key, QStringLiteral("Top"));
        QCoreApplication::processEvents();
        QVERIFY(!QSettings(Registry::FilePath(), QSettings::IniFormat).contains(stored + QStringLiteral("top")));
        // Released with changes pending (the program ending): they are written.
        Registry::Write(key, QStringLiteral("Width"), QStringLiteral("640"));
        const QString path = Registry::FilePath();
        // No event loop turn precedes this: setting the same path again must itself write the
        // pending Width.
        Registry::SetFilePath(path);
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(stored + QStringLiteral("width")).toString(), QStringLiteral("640"));
        QCOMPARE(Registry::Read(key, QStringLiteral("Left")), QStringLiteral("120"));
    }

    void recordingMessagesAnswerFromTheScript()
    {
        TestEnv env;
        // One answer is scripted: the first box takes No, the second finds none left and gets Yes.
        env.msg.Answer(MsgService::No);
        QCOMPARE(MsgBox(QStringLiteral("确定要退出系统吗？"), MsgService::YesNo, MsgService::Question), int(MsgService::No));
        QCOMPARE(MsgBox(QStringLiteral("again"), MsgService::YesNo, MsgService::Question), int(MsgService::Yes));
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(env.msg.calls.first().icon, int(MsgService::Question));
        QVERIFY(env.msg.Saw(QStringLiteral("确定要退出系统吗？")));
    }

    // A message while a transaction is open would hold the database locked until answered:
    // the service warns (and the test fixture turns the warning into a failure).
    void messageInsideTransactionWarns()
    {
        RecordingMsgService msg;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.sys"));
        QVERIFY(DbAdo::CreateLocalFile(path));
        // Locals are destroyed in reverse order, so db goes before the temporary directory holding
        // its file.
        DbAdo db;
        db.SetDataSource(path);
        QVERIFY(db.OpenConnection());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^message shown while")));
        {
            DbTransaction tx(db);
            {
                DbTransaction nested(db);
                // Must precede the message. It consumes exactly this warning, which
                // failOnWarning() would otherwise count as a failure.
                QTest::ignoreMessage(QtWarningMsg, "message shown while a database transaction is open: inside");
                MsgBox(QStringLiteral("inside"));
            }
            {
                OtherWorkstationTransaction other;  // the open one plays another workstation's
                // tx is still open here, yet no warning may appear while other is in scope.
                MsgBox(QStringLiteral("other"));
            }
        }
        MsgBox(QStringLiteral("after"));  // rolled back: nothing open
        QVERIFY(db.BeginTrans());
        db.CloseConnection();  // closing rolls back too
        MsgBox(QStringLiteral("closed"));
        // Inside, other, after and closed: the warning does not suppress the message itself.
        QCOMPARE(msg.calls.size(), 4);
    }

    void launcherRecordsInsteadOfStarting()
    {
        TestEnv env;
        Launcher::ShellOpen(QStringLiteral("/tmp/说明.txt"));
        Launcher::StartProgram(QStringLiteral("/bin/true"), {QStringLiteral("-x")});
        // Calls are kept in order, each as a verb, the target and any arguments, joined by spaces.
        QCOMPARE(Launcher::RecordedCalls(),
                 QStringList({QStringLiteral("open /tmp/说明.txt"), QStringLiteral("start /bin/true -x")}));
    }
};

SPADESK_TEST_MAIN(TestServices)
} // namespace tst_services
#include "tst_services.moc"

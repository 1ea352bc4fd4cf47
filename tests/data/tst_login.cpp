/*
 * Checks how a run marks its own login row in Sys_Log and how it is forced out when the same
 * operator logs in from another computer. The tests share one pattern: open a database as gDbAdo,
 * put the run's identity into gRun() with setRun(), insert log rows with addRow(), call the login
 * function and read the rows or the recorded messages back. Rows are read in ID order, so this
 * run's row is inserted first wherever a test expects it at the front.
 */
#include "Clock.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlLogin.h"

#include <QtTest>

namespace tst_login
{
// The run's login key is a time to the second, kept as text. The fixed-width form makes text order
// and time order agree: "2024-05-06 09:00:00" sorts before it and "2024-05-06 10:05:00" after.
const QString kKey = QStringLiteral("2024-05-06 10:00:00");
const QString kIp = QStringLiteral("192.168.1.10");

// The login key goes into BillCode. ID and OccurTime are left out of the insert, so a row's place
// follows from the order of the calls. The return type has to stay void, because QVERIFY2 leaves
// the function with a bare return.
void addRow(DbAdo &db, const QString &key, const QString &action, const QString &user, const QString &ip,
            const QString &result)
{
    QVERIFY2(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Log (BillCode, Action, LoginUserName, ComputerIP, "
                                                "Resultion) Values (?, ?, ?, ?, ?)"),
                                 {key, action, user, ip, result}),
             qPrintable(db.LastError()));
}

// Resultion of the rows in insertion order.
QStringList results(DbAdo &db)
{
    // A failed query gives an empty list, which then fails the caller's comparison instead of
    // crashing.
    QStringList r;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Resultion From Sys_Log Order By ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        r << rs->Value(0).toString();
    return r;
}

// Key and address together tell this run from another one started in the same second; the operator
// name decides whose other logins matter to it.
void setRun(const QString &user)
{
    gRun().LoginKey = kKey;
    gRun().ComputerAddress = kIp;
    gRun().OperatorName = user;
}

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Only this run's login row changes: another computer that started in the same second,
    // and other log rows of the run, keep theirs.
    void setLoginResultChangesOnlyThisRunsRow_data() { TestDb::AddKinds(); }
    void setLoginResultChangesOnlyThisRunsRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        setRun(QStringLiteral("admin"));
        QVERIFY(SetLoginResult(QString(), 1));  // no row yet: nothing changes, the statement ran
        // Each of the next two rows differs from this one in a single field, the address and then
        // the action, so a condition dropped from the update would show as a second changed
        // result.
        addRow(*gDbAdo, kKey, QStringLiteral("Login"), QStringLiteral("admin"), kIp, QStringLiteral("1"));
        addRow(*gDbAdo, kKey, QStringLiteral("Login"), QStringLiteral("admin"), QStringLiteral("192.168.1.11"),
               QStringLiteral("1"));
        addRow(*gDbAdo, kKey, QStringLiteral("Save"), QStringLiteral("admin"), kIp, QStringLiteral("1"));
        QCOMPARE(results(*gDbAdo), (QStringList{"1", "1", "1"}));

        // The row was stored for admin, yet it is expected to change under another name: the name
        // passed in does not select the row.
        QVERIFY(SetLoginResult(QStringLiteral("someone else"), 0));
        QCOMPARE(results(*gDbAdo), (QStringList{"0", "1", "1"}));
        QVERIFY(SetLoginResult(QString(), 1));
        QCOMPARE(results(*gDbAdo), (QStringList{"1", "1", "1"}));
        QVERIFY(db.msg.calls.isEmpty());
    }

    // Later login rows of the same operator force this run out only when the oldest of them
    // is logged in and comes from another computer.
    void checkSingleLogin_data()
    {
        // Kind 0 is labelled sqlite and kind 1 pg; the value goes straight to TESTDB_OPEN.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("rows");  // "key|user|ip|result" each
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("otherIp");
        const QString later = QStringLiteral("2024-05-06 10:05:00|");
        const QString evenLater = QStringLiteral("2024-05-06 11:00:00|");
        for (int kind : {0, 1}) {
            const char *k = kind ? "pg" : "sqlite";
            QTest::newRow(qPrintable(QStringLiteral("%1 later elsewhere").arg(k)))
                << kind << "admin" << QStringList{later + "admin|10.0.0.2|1"} << false << "10.0.0.2";
            QTest::newRow(qPrintable(QStringLiteral("%1 later here").arg(k)))
                << kind << "admin" << QStringList{later + "admin|" + kIp + "|1"} << true << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 later logged out").arg(k)))
                << kind << "admin" << QStringList{later + "admin|10.0.0.2|0"} << true << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 earlier elsewhere").arg(k)))
                << kind << "admin" << QStringList{"2024-05-06 09:00:00|admin|10.0.0.2|1"} << true << "";
            // An equal key does not count as later, so two runs started in the same second do not
            // force each other out by this check.
            QTest::newRow(qPrintable(QStringLiteral("%1 same second elsewhere").arg(k)))
                << kind << "admin" << QStringList{kKey + "|admin|10.0.0.2|1"} << true << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 other operator").arg(k)))
                << kind << "admin" << QStringList{later + "clerk|10.0.0.2|1"} << true << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 oldest later is here").arg(k)))
                << kind << "admin" << QStringList{evenLater + "admin|10.0.0.3|1", later + "admin|" + kIp + "|1"} << true
                << "";
            // An apostrophe would end a SQL text literal early if the name were placed in the
            // statement unescaped.
            QTest::newRow(qPrintable(QStringLiteral("%1 quote in name").arg(k)))
                << kind << "O'Neil" << QStringList{later + "O'Neil|10.0.0.2|1"} << false << "10.0.0.2";
        }
    }
    void checkSingleLogin()
    {
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        QFETCH(bool, stays);
        QFETCH(QString, otherIp);
        TESTDB_OPEN(db, kind);
        setRun(user);
        addRow(*gDbAdo, kKey, QStringLiteral("Login"), user, kIp, QStringLiteral("1"));
        for (const QString &r : rows) {
            // All four fields must be present, since they are indexed without a check, and none
            // may contain the separator.
            const QStringList p = r.split(QLatin1Char('|'));
            addRow(*gDbAdo, p[0], QStringLiteral("Login"), p[1], p[2], p[3]);
        }
        // A fixed time lets the stored OccurTime be compared exactly; it differs from the run's
        // login key, so the two cannot be confused.
        const QDateTime now(QDate(2024, 5, 6), QTime(10, 30, 15));
        Clock::SetFixed(now);

        QCOMPARE(CheckSingleLogin(), stays);
        if (stays) {
            QVERIFY(db.msg.calls.isEmpty());
        } else {
            QCOMPARE(db.msg.calls.size(), 1);
            QCOMPARE(db.msg.calls[0].text, QStringLiteral("系统检测到用户名【") + user + QStringLiteral("】,在IP=[") +
                                               otherIp + QStringLiteral("]上登录！您将被迫下线！"));
            QCOMPARE(db.msg.calls[0].icon, int(MsgService::Exclamation));
        }
        // This run's row shows the check's time; the other rows keep theirs.
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select OccurTime From Sys_Log Order By ID"));
        // This run's row was added before the others, so it comes first by ID.
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDateTime(), now);
        // A row whose OccurTime is empty reads as an invalid QDateTime, which also differs from
        // now.
        for (rs->MoveNext(); !rs->Eof(); rs->MoveNext())
            QVERIFY(rs->Value(0).toDateTime() != now);
    }

    // A lost account connection is opened again and the run goes on.
    void lostConnectionIsReopened_data() { TestDb::AddKinds(); }
    void lostConnectionIsReopened()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        setRun(QStringLiteral("admin"));
        gDbAdo->CloseConnection();
        // Kept for comparison: the check must put a new connection object into gDbAdo, not reopen
        // the old one.
        const DbAdoPtr before = gDbAdo;
        QVERIFY(CheckSingleLogin());
        QVERIFY(gDbAdo != before);
        QVERIFY(gDbAdo->IsOpen());
        QVERIFY(db.msg.calls.isEmpty());
    }

    // The minute check runs only on the server; when forced out, this run's row says "0".
    void timerTick()
    {
        {
            // The same rows make CheckSingleLogin() return false in the "later elsewhere" case, so
            // a true result without a message shows that the tick skipped the check here.
            TESTDB_OPEN(local, TestDb::Local);
            setRun(QStringLiteral("admin"));
            addRow(*gDbAdo, kKey, QStringLiteral("Login"), QStringLiteral("admin"), kIp, QStringLiteral("1"));
            addRow(*gDbAdo, QStringLiteral("2024-05-06 10:05:00"), QStringLiteral("Login"), QStringLiteral("admin"),
                   QStringLiteral("10.0.0.2"), QStringLiteral("1"));
            QVERIFY(SingleLoginTimerTick());
            QVERIFY(local.msg.calls.isEmpty());
        }
        TESTDB_OPEN(db, TestDb::Server);
        setRun(QStringLiteral("admin"));
        addRow(*gDbAdo, kKey, QStringLiteral("Login"), QStringLiteral("admin"), kIp, QStringLiteral("1"));
        // With only its own row in the log the run stays; the row added next is what turns the
        // following tick to false.
        QVERIFY(SingleLoginTimerTick());
        addRow(*gDbAdo, QStringLiteral("2024-05-06 10:05:00"), QStringLiteral("Login"), QStringLiteral("admin"),
               QStringLiteral("10.0.0.2"), QStringLiteral("1"));
        QVERIFY(!SingleLoginTimerTick());
        // Only the run that was forced out is marked; the other computer's row keeps its "1".
        QCOMPARE(results(*gDbAdo), (QStringList{"0", "1"}));
        QVERIFY(CheckUserOnline(QStringLiteral("admin"), kIp));
    }
};

SPADESK_TEST_MAIN(TestLogin)
} // namespace tst_login
#include "tst_login.moc"

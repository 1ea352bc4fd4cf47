// Building a follow-up bill again from the bill window: the earlier follow-up goes through
// the bill's own delete in the same transaction (stock recounted), unless it was audited or
// executed meanwhile, which refuses the rebuild and leaves everything as it was.

#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsBill.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace tst_orderderive
{
// A purchase order of 10 G1 at 5 saved in the window and its receipt built; the receipt's
// code (empty when either failed), the receipts opened in opened.
QString orderWithReceipt(Window &order, QList<FollowUpResult> &opened)
{
    order.ctl.OpenFollowUp = [&opened](const FollowUpResult &r) { opened << r; };
    order.enter({line("G1", 10, 5)});
    order.header = [](clsOrder &o) { o.Vender = QStringLiteral("甲供应商"); };
    if (!order.ctl.ProcSaveOrder(false) || !order.ctl.ProcOperItem(QStringLiteral("buildcgrkd")) || opened.size() != 1)
        return QString();
    return opened[0].Bill.Header.Code;
}

class TestBw21Derive : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void rebuild_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("state");  // what became of the first receipt before the rebuild
        QTest::addColumn<bool>("rebuilt");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s untouched", engine) << kind << "none" << true;
            QTest::addRow("%s audited", engine) << kind << "audited" << false;
            QTest::addRow("%s executed", engine) << kind << "executed" << false;
            QTest::addRow("%s voided", engine) << kind << "voided" << true;
        }
    }
    void rebuild()
    {
        QFETCH(int, kind);
        QFETCH(QString, state);
        QFETCH(bool, rebuilt);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', 'G1', 0)", {}));
        RecordingMsgService msgs;
        Window order(db, 1);
        QVERIFY(order.ok);
        QList<FollowUpResult> opened;
        const QString first = orderWithReceipt(order, opened);
        QVERIFY2(!first.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(stockOf(db, "G1"), 10.0);

        clsBill receipt;
        QVERIFY(receipt.Load(31, first, &db));
        if (state == QLatin1String("audited"))
            QVERIFY2(receipt.Audit(1, QString(), &db), qPrintable(receipt.LastError()));
        else if (state == QLatin1String("executed"))
            QVERIFY(db.ExecuteSqlParams("Update JXC_IOCK Set FlagE = 1 Where Code = ?", {first}));
        else if (state == QLatin1String("voided"))
            QVERIFY2(receipt.Void(&db), qPrintable(receipt.LastError()));
        const double stockBefore = stockOf(db, "G1");
        QCOMPARE(stockBefore, state == QLatin1String("voided") ? 0.0 : 10.0);

        QVERIFY(order.ctl.ProcOperItem(QStringLiteral("buildcgrkd")));
        const double live = value(db, "Select Count(*) From JXC_IOCK Where OrderType = 31 And OldCode = ? "
                                      "And (FlagE Is Null Or FlagE <> -1)",
                                  {order.ctl.Order().Code});
        if (rebuilt) {
            QCOMPARE(opened.size(), 2);
            QVERIFY(opened[1].Bill.Header.Code != first || state == QLatin1String("none"));
            QCOMPARE(live, 1.0);
            QCOMPARE(stockOf(db, "G1"), 10.0);  // one receipt's worth, whatever the first became
            if (state == QLatin1String("voided"))  // the voided one stays on record
                QCOMPARE(value(db, "Select FlagE From JXC_IOCK Where Code = ?", {first}), -1.0);
        } else {
            QCOMPARE(opened.size(), 1);
            QVERIFY2(msgs.LastText().contains(first), qPrintable(msgs.LastText()));
            QVERIFY(msgs.LastText().contains(state == QLatin1String("audited") ? QStringLiteral("审核") : QStringLiteral("执行")));
            QCOMPARE(live, 1.0);
            QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where Code = ?", {first}), 1.0);
            QCOMPARE(stockOf(db, "G1"), stockBefore);
            QCOMPARE(value(db, "Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {first}), 1.0);
        }
    }

    // One station audits the earlier receipt while another builds it again: exactly one of
    // them gets through, one receipt stays live and the stock counts it once.
    void auditRace_data() { TestDb::AddKinds(); }
    void auditRace()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        Window order(db, 1);
        QList<FollowUpResult> opened;
        const QString first = orderWithReceipt(order, opened);
        QVERIFY2(!first.isEmpty(), qPrintable(msgs.LastText()));
        clsOrder source = order.ctl.Order();
        source.SetOrderType(1);
        const QList<clsMtlPtr> lines = order.ctl.Lines;
        // The auditing station shows the receipt it audits.
        clsBill receipt;
        QVERIFY(receipt.Load(31, first, &db));
        const int firstId = receipt.Header.ID;
        // A later row keeps the rebuilt receipt from taking the deleted one's ID.
        QVERIFY(db.ExecuteSqlParams("Insert Into JXC_IOCK (ID, Code, OrderType) Values (?, 'X', 99)", {firstId + 100}));
        bool audited = false, rebuilt = false;
        const int passed = Race(env, [&](DbAdo &conn, int till) {
            if (till == 1)
                return audited = receipt.Audit(1, QString(), &conn);
            FollowUpResult r;
            return rebuilt = BuildLLDFromOrder(source, lines, 31, source.BillDate.left(10), r, &conn) && r.Built;
        });
        QCOMPARE(passed, 1);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 31 And OldCode = ?", {source.Code}), 1.0);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where ID = ? And CheckFlag = 1", {firstId}), audited ? 1.0 : 0.0);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where ID = ?", {firstId}), rebuilt ? 0.0 : 1.0);
        QCOMPARE(stockOf(db, "G1"), 10.0);
    }

    // For a look under a display (SPADESK_SHOT_DIR set): the purchase order's window refusing
    // to build its receipt again once the receipt was audited.
    void refusedShot()
    {
        const QString dir = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("screenshots only");
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        login();
        gSoftID = 0;
        InitGridDispFromDB();
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', '毛巾', 0)", {}));
        clsOrder stored;
        {
            RecordingMsgService msgs;
            Window order(db, 1);
            QList<FollowUpResult> opened;
            const QString first = orderWithReceipt(order, opened);
            QVERIFY(!first.isEmpty());
            clsBill receipt;
            QVERIFY(receipt.Load(31, first, &db));
            QVERIFY(receipt.Audit(1, QString(), &db));
            stored = order.ctl.Order();
        }
        auto *w = new dlgOrder;
        QVERIFY(w->Logic().Init(&stored, 1));
        w->Logic().SetMsgID(1);
        w->LoadWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        bool grabbed = false;
        QTimer::singleShot(1500, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/derive-refused.png"));
            grabbed = true;
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        w->Logic().ProcOperItem(QStringLiteral("buildcgrkd"));
        QVERIFY(grabbed);
        w->close();
        delete w;
    }
};

SPADESK_TEST_MAIN(TestBw21Derive)
} // namespace tst_orderderive
#include "tst_orderderive.moc"

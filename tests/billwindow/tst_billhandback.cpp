// The bill window hands each bill it stores back to the window that asked for it: once per
// save, for a new bill and for a change, with the code stored; a window nobody asked hands
// nothing back and saves as before.

#include "OrderWindowFixture.h"
#include "RunState.h"
#include "TestMain.h"

namespace tst_billhandback
{
class TestBillHandBack : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void savedBillsComeBack_data() { TestDb::AddKinds(); }
    void savedBillsComeBack()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QStringList back;
        Window buy(db, 31);
        buy.ctl.HandBack = [&back](const clsOrder &o) { back << o.Code; };
        buy.enter({line("G1", 10, 5)});
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0], buy.ctl.Order().Code);
        QVERIFY(!back[0].isEmpty());
        buy.enter({line("G1", 12, 5)});
        QVERIFY(buy.ctl.ProcSaveOrder(false));
        QCOMPARE(back, QStringList({buy.ctl.Order().Code, buy.ctl.Order().Code}));

        // Refused: nothing stored, nothing handed back.
        buy.enter({});
        QVERIFY(!buy.ctl.ProcSaveOrder(false));
        QCOMPARE(back.size(), 2);

        Window other(db, 31);
        other.enter({line("G1", 1, 5)});
        QVERIFY(other.ctl.ProcSaveOrder(false));
        QCOMPARE(back.size(), 2);
    }
};

SPADESK_TEST_MAIN(TestBillHandBack)
} // namespace tst_billhandback
#include "tst_billhandback.moc"

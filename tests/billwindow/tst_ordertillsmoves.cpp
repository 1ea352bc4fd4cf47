// Two tills moving the same goods at the same moment, each with its own connection: an edit
// of a purchase receipt while a return is saved against it, and transfers between two
// warehouses each way. Neither waits for the other forever, and each warehouse's stock agrees
// with its movements. New bills and stored flags: tst_ordertills.cpp.

#include "OrderTillsTest.h"
#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsBill.h"
#include "mdlParmSet.h"

namespace tst_ordertillsmoves
{
using namespace OrderTillsTest;

class TestOrderTillsMoves : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // One till edits a purchase receipt while another saves a return against it: the return
    // recomputes the receipt, so whichever comes second waits for the first instead of the
    // two waiting for each other. The return always goes through; the edit goes through when
    // it comes first and is told the receipt changed when it comes second.
    void editAndReturnTogether_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("postgres") << int(TestDb::Server);
    }
    void editAndReturnTogether()
    {
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        for (int round = 0; round < kRounds; ++round) {
            clsBill receipt = billOf(31, 10);
            QVERIFY2(receipt.Save(&db), qPrintable(receipt.LastError()));
            clsBill edit;
            QVERIFY(edit.Load(31, receipt.Header.Code, &db));
            bool returned = false;
            const int passed = Race(env, [&](DbAdo &conn, int till) {
                if (till == 1) {
                    edit.Lines = {line("G1", 9, 5)};
                    return edit.Save(&conn);
                }
                clsBill ret = billOf(33, 1);
                ret.Lines.first()->RelBillCode = receipt.Header.Code;
                ret.Lines.first()->RelOrderType = 31;
                returned = ret.Save(&conn);
                return returned;
            });
            QVERIFY2(returned, qPrintable(QStringLiteral("round %1").arg(round)));
            if (passed == 1)
                QVERIFY2(edit.Stale(), qPrintable(edit.LastError()));
            QCOMPARE(value(db, "Select AmountExec From JXC_IOCKCJB Where BillCode = ?", {receipt.Header.Code}), 1.0);
            QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        }
    }

    // Transfers of the same goods between two warehouses in opposite directions at the same
    // moment: both are saved (neither waits for the other forever) and each warehouse's stock
    // agrees with its movements.
    void transfersEachWay_data() { TestDb::AddKinds(); }
    void transfersEachWay()
    {
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        const bool together = kind == TestDb::Server;
        for (const QString &ck : {kCK, kCK2}) {
            clsBill in = billOf(31, 100, ck);
            QVERIFY2(in.Save(&db), qPrintable(in.LastError()));
        }
        auto transfer = [](DbAdo &conn, int till) {
            clsBill t = billOf(57, till);
            t.Header.OutCK = till == 1 ? kCK : kCK2;
            t.Header.InCK = till == 1 ? kCK2 : kCK;
            return t.Save(&conn);
        };
        DbAdoPtr tillA = env.Connect(), tillB = env.Connect();
        for (int round = 0; round < kRounds; ++round) {
            if (together)
                QCOMPARE(Race(env, transfer), 2);
            else
                QVERIFY(transfer(*tillA, 1) && transfer(*tillB, 2));
        }
        QCOMPARE(stockIn(db, kCK), 100.0 - kRounds + 2.0 * kRounds);
        QCOMPARE(stockIn(db, kCK2), 100.0 + kRounds - 2.0 * kRounds);
        QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        QCOMPARE(stockIn(db, kCK2), movements(db, kCK2));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestOrderTillsMoves)
} // namespace tst_ordertillsmoves
#include "tst_ordertillsmoves.moc"

// Two tills on one server account set, each with its own connection, changing one stored bill
// at the same moment: exactly one gets through, the other is told and writes nothing, and the
// stock agrees with the winner's lines. New bills and stored flags: tst_ordertills.cpp.

#include "OrderTillsTest.h"
#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsBill.h"
#include "mdlParmSet.h"

namespace tst_ordertillsonebill
{
using namespace OrderTillsTest;

class TestOrderTillsOneBill : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Two tills change one stored bill at the same moment: exactly one of them gets through,
    // the other is told the bill changed and writes nothing; the lines are the winner's and
    // the stock agrees with them.
    void oneBillTogether_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::newRow("edit edit") << int(TestDb::Server) << "edit" << "edit";
        QTest::newRow("edit audit") << int(TestDb::Server) << "edit" << "audit";
        QTest::newRow("edit delete") << int(TestDb::Server) << "edit" << "delete";
        QTest::newRow("audit delete") << int(TestDb::Server) << "audit" << "delete";
        QTest::newRow("exec void") << int(TestDb::Server) << "exec" << "void";
    }
    void oneBillTogether()
    {
        QFETCH(QString, one);
        QFETCH(QString, two);
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        for (int round = 0; round < kRounds; ++round) {
            clsBill made = billOf(31, 10);
            QVERIFY2(made.Save(&db), qPrintable(made.LastError()));
            clsBill tills[3];
            for (int t : {1, 2})
                QVERIFY(tills[t].Load(31, made.Header.Code, &db));
            const int passed = Race(env, [&](DbAdo &conn, int till) {
                clsBill &b = tills[till];
                const QString &what = till == 1 ? one : two;
                if (what == QLatin1String("edit")) {
                    b.Lines = {line("G1", till == 1 ? 3 : 4, 5)};
                    return b.Save(&conn);
                }
                if (what == QLatin1String("audit"))
                    return b.Audit(1, QString(), &conn);
                if (what == QLatin1String("exec"))
                    return b.SetFlag(QStringLiteral("FlagE"), 1, &conn);
                if (what == QLatin1String("void"))
                    return b.Void(&conn);
                return b.Delete(&conn);
            });
            QCOMPARE(passed, 1);
            const int loser = tills[1].LastError().isEmpty() ? 2 : 1;
            QVERIFY2(tills[loser].Stale(), qPrintable(tills[loser].LastError()));
            const int winner = 3 - loser;
            const QString &won = winner == 1 ? one : two;
            const double stored = value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ? "
                                            "And (EditFlag Is Null Or EditFlag > -1)",
                                        {made.Header.Code});
            if (won == QLatin1String("edit"))
                QCOMPARE(stored, winner == 1 ? 3.0 : 4.0);
            else if (won == QLatin1String("delete") || won == QLatin1String("void"))
                QCOMPARE(stored, 0.0);
            else
                QCOMPARE(stored, 10.0);
            QCOMPARE(value(db, "Select CheckFlag From JXC_IOCK Where Code = ?", {made.Header.Code}) == 1,
                     won == QLatin1String("audit"));
            QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        }
    }
};

SPADESK_TEST_GUILESS_MAIN(TestOrderTillsOneBill)
} // namespace tst_ordertillsonebill
#include "tst_ordertillsonebill.moc"

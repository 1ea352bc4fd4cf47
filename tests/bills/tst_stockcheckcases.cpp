// Stock checks among receipts, sales and transfers at random times, each bill saved and saved
// again in random order, in the window that saved it or opened anew (a count retyped, one at
// its book, a goods picked at the book and never counted, a goods added, a line deleted, a
// quantity changed), on both engines. After every step:
//  - the stock row of each goods and warehouse is the sum of every stored line there, and
//    what a model of the bills makes it (a check's difference taken, when it is saved, from
//    the stock at its own time);
//  - every check stores every line it counted, once, with what was counted and the
//    difference the model gives (a difference of 0 included);
//  - the stock at the time of the check just saved is its count, and the stock now is that
//    count and every movement dated after it;
// and once in a while every check is saved again in date order, after which that holds for
// every check at once: the stock of each goods is the last count at or before a check's time
// and every movement after it.

#include "BillStoreTest.h"
#include "StockCheckModel.h"
#include "TestMain.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_stockcheckcases
{
using namespace stockcheckmodel;
using namespace BillFixtures;

const QStringList kWarehouses{kCK, kCK2};

class TestStockCheckCases : public QObject
{
    Q_OBJECT
private slots:
    void init() { BillStoreTest::Start(); }

    void countsHoldOverGeneratedBills_data() { TestDb::AddKinds(); }
    void countsHoldOverGeneratedBills()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // Sales may go below zero: each save is then judged by its counts alone.
        gParmSet().AllowZeroKC = 1;
        SeededCases cases(40);
        int played = 0;
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            QStringList goods;
            for (int i = 0; i < 3; ++i) {
                goods << QStringLiteral("C%1G%2").arg(c).arg(i);
                QVERIFY(addGoods(db, 1000 + c * 10 + i, goods.last()));
            }
            Model model;
            QList<int> times;
            const int steps = cases.Int(8, 16);
            for (int s = 0; s < steps; ++s) {
                cases.Step();
                ++played;
                int saved = -1;
                const int what = cases.Int(0, 9);
                if (what < 5 || model.bills.isEmpty()) {
                    // A new bill at a time of its own in the first five days of May.
                    ModelBill b;
                    b.type = cases.Pick(QList<int>{31, 41, 57, 52, 52});
                    // Now and then at the same second as another bill.
                    b.at = !times.isEmpty() && cases.Chance(0.15) ? cases.Pick(times) : cases.Int(0, 5 * 86400 - 1);
                    times << b.at;
                    const int w = cases.Int(0, 1);
                    b.in = b.type == 41 ? QString() : kWarehouses[w];
                    b.out = b.type == 31 || b.type == 52 ? QString() : kWarehouses[b.type == 57 ? 1 - w : w];
                    for (const QString &g : goods)
                        if (cases.Chance(0.6)) {
                            b.qty[g] = quantity(cases, model, b, g, model.bills.size());
                            // Picked at the book the window showed, and never counted.
                            if (b.isCheck() && cases.Chance(0.25))
                                b.fromBook.insert(g);
                        }
                    if (b.qty.empty())
                        b.qty[goods.first()] = quantity(cases, model, b, goods.first(), model.bills.size());
                    model.bills << b;
                    saved = int(model.bills.size()) - 1;
                    QVERIFY2(store(db, model.bills[saved], true), cases.Where("new bill not saved").constData());
                    cases.Note(QStringLiteral("new %1 %2 at %3").arg(b.type).arg(model.bills[saved].code, b.date()));
                } else if (what < 9) {
                    // A stored bill saved again, in the window that saved it or opened anew,
                    // unchanged or changed.
                    saved = cases.Int(0, int(model.bills.size()) - 1);
                    ModelBill &b = model.bills[saved];
                    const bool reopened = cases.Chance(0.5);
                    if (reopened)
                        b.window.reset();
                    const QString g = cases.Pick(goods);
                    // 0 unchanged, 1 the goods' quantity typed (added when new to the bill),
                    // 2 retyped when the bill has it, 3 its line deleted by the user.
                    const int change = cases.Int(0, 3);
                    if (change == 3 && b.qty.count(g) && b.qty.size() > 1)
                        b.qty.erase(g);
                    else if (change == 1 || (change >= 2 && b.qty.count(g)))
                        b.qty[g] = quantity(cases, model, b, g, saved);
                    QVERIFY2(store(db, b, false), cases.Where("bill not saved again").constData());
                    cases.Note(QStringLiteral("again %1%2%3")
                                   .arg(b.code, reopened ? QStringLiteral(" opened") : QString(),
                                        change ? QStringLiteral(" changed ") + g : QString()));
                } else {
                    QList<int> checks;
                    QVERIFY2(everyCheckSavedAgain(db, model, checks), cases.Where("check not saved again").constData());
                    cases.Note(QStringLiteral("every check again"));
                    QVERIFY2(holds(db, model, kWarehouses, goods, checks), cases.Where("a check's count does not hold").constData());
                    continue;
                }
                if (model.bills[saved].isCheck())
                    model.checkSaved(saved);
                QList<int> just;
                if (model.bills[saved].isCheck())
                    just << saved;
                QVERIFY2(holds(db, model, kWarehouses, goods, just), cases.Where("the stock differs").constData());
            }
        }
        qInfo("%d cases, %d steps (seed %llu)", cases.Count(), played, cases.Seed());
    }
};

SPADESK_TEST_MAIN(TestStockCheckCases)
} // namespace tst_stockcheckcases
#include "tst_stockcheckcases.moc"
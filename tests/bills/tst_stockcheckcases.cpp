// Stock checks among receipts, sales and transfers at random times, each bill saved and saved
// again in random order, in the window that saved it or opened anew (a count retyped, one at
// its book, a goods picked at the book and never counted, a goods added, a line deleted, a
// quantity changed, the bill dated anew, earlier or later), or deleted, on both engines.
// After every step:
//  - the stock row of each goods and warehouse is the sum of every stored line there, and
//    what a model of the bills makes it (every check's difference taken from the stock at its
//    own time, whatever was saved before it and whenever);
//  - every check stores every line it counted, once, with what was counted and the
//    difference the model gives (a difference of 0 included);
//  - at the time of every check the stock is its count, and the stock now is that count and
//    every movement dated after it.
// Once in a while every check is saved again in date order, which changes none of that.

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
                const int what = cases.Int(0, 10);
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
                } else if (what < 10) {
                    QList<int> live;
                    for (int i = 0; i < model.bills.size(); ++i)
                        if (!model.bills[i].gone)
                            live << i;
                    if (live.isEmpty())
                        continue;
                    saved = cases.Pick(live);
                    ModelBill &b = model.bills[saved];
                    const bool reopened = cases.Chance(0.5);
                    if (reopened)
                        b.window.reset();
                    if (what == 9 && cases.Chance(0.3)) {
                        QVERIFY2(remove(db, b), cases.Where("bill not deleted").constData());
                        cases.Note(QStringLiteral("deleted %1").arg(b.code));
                    } else {
                        // Saved again, in the window that saved it or opened anew, unchanged
                        // or changed.
                        const QString g = cases.Pick(goods);
                        // 0 unchanged, 1 the goods' quantity typed (added when new to the
                        // bill), 2 retyped when the bill has it, 3 its line deleted by the
                        // user, 4 dated anew (earlier or later).
                        const int change = cases.Int(0, 4);
                        if (change == 4)
                            b.at = !times.isEmpty() && cases.Chance(0.15) ? cases.Pick(times) : cases.Int(0, 5 * 86400 - 1);
                        else if (change == 3 && b.qty.count(g) && b.qty.size() > 1)
                            b.qty.erase(g);
                        else if (change == 1 || (change >= 2 && b.qty.count(g)))
                            b.qty[g] = quantity(cases, model, b, g, saved);
                        QVERIFY2(store(db, b, false), cases.Where("bill not saved again").constData());
                        cases.Note(QStringLiteral("again %1%2%3")
                                       .arg(b.code, reopened ? QStringLiteral(" opened") : QString(),
                                            change == 4 ? QStringLiteral(" dated ") + b.date()
                                            : change    ? QStringLiteral(" changed ") + g
                                                        : QString()));
                    }
                } else {
                    QList<int> checks;
                    QVERIFY2(everyCheckSavedAgain(db, model, checks), cases.Where("check not saved again").constData());
                    cases.Note(QStringLiteral("every check again"));
                    QVERIFY2(holds(db, model, kWarehouses, goods, checks), cases.Where("a check's count does not hold").constData());
                    continue;
                }
                if (model.bills[saved].isCheck() && !model.bills[saved].gone)
                    model.checkSaved(saved);
                model.repost();
                QVERIFY2(holds(db, model, kWarehouses, goods, model.checksInOrder()),
                         cases.Where("a check's count does not hold").constData());
            }
        }
        qInfo("%d cases, %d steps (seed %llu)", cases.Count(), played, cases.Seed());
    }
};

SPADESK_TEST_MAIN(TestStockCheckCases)
} // namespace tst_stockcheckcases
#include "tst_stockcheckcases.moc"
// Stock checks counted in the bill window among receipts, sales and transfers at random times,
// on both engines: a new check at the clock's time counts goods by typing a count (now and
// then the book at its time), scanning, or picking it at the book and never counting it; a
// stored check opened again in its window is saved as it was or with a count retyped; the
// other bills are saved and saved again through the bill model, and now and then every check
// is saved again in date order. After every step the invariants of StockCheckModel.h hold:
// the stock rows are the stored lines and the model of the bills; every counted line of every
// check is stored with its count and difference; the stock at the time of every check is its
// count, whatever was saved before it.

#include "../bills/StockCheckModel.h"
#include "StockCheckFixture.h"
#include "TestMain.h"
#include "WindowOpeners.h"

#include <QtTest>

#include <iterator>

namespace tst_stockcheckcases_window
{
using namespace stockcheck;

const QString kMain = QStringLiteral("总仓");
const QStringList kPlaces{kDesk, kMain};

// The stored check in a window of its own, as the bill finder opens it.
dlgOrder *openedStored(DbAdo &db, const QString &code)
{
    clsBill stored;
    if (!stored.Load(52, code, &db))
        return nullptr;
    QSet<QWidget *> before;
    for (QWidget *t : QApplication::topLevelWidgets())
        before.insert(t);
    if (!gOpeners().bills.SavedBill(stored.Header, 52, false).Ok())
        return nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<dlgOrder *>(t); d && !before.contains(t))
            return d->Logic().Order().Code == code ? d : nullptr;
    return nullptr;
}

class TestStockCheckCasesWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void countsHoldOverGeneratedChecks_data() { TestDb::AddKinds(); }
    void countsHoldOverGeneratedChecks()
    {
        using namespace stockcheckmodel;
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        gRun().OperatorName = QStringLiteral("Admin");
        gParmSet().MoneyLen = 2;
        // Sales may go below zero: each save is then judged by its counts alone.
        gParmSet().AllowZeroKC = 1;
        windowLayouts();
        SeededCases cases(20);
        int played = 0;
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            QStringList goods, barCodes;
            for (int i = 0; i < 3; ++i) {
                goods << QStringLiteral("W%1G%2").arg(c).arg(i);
                barCodes << QStringLiteral("69%1%2").arg(c, 9, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
                QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, "
                                                           "SalePrice) Values (?, ?, ?, '瓶', ?, 2, 5)"),
                                            {2000 + c * 10 + i, goods.last(), goods.last(), barCodes.last()}));
            }
            Model model;
            QList<int> times;
            const int steps = cases.Int(6, 12);
            for (int s = 0; s < steps; ++s) {
                cases.Step();
                ++played;
                const int what = cases.Int(0, 9);
                QList<int> checks;
                for (int i = 0; i < model.bills.size(); ++i)
                    if (model.bills[i].isCheck())
                        checks << i;
                ModelBill b;
                b.at = !times.isEmpty() && cases.Chance(0.15) ? cases.Pick(times) : cases.Int(0, 5 * 86400 - 1);
                int done = -1;
                if (what < 4) {
                    // A new check in its window at the clock's time.
                    times << b.at;
                    b.type = 52;
                    b.in = cases.Pick(kPlaces);
                    Clock::SetFixed(QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(b.at));
                    dlgOrder *w = openBill(52);
                    QVERIFY(w);
                    w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(b.in);
                    QStringList trace;
                    for (int i = 0; i < goods.size(); ++i) {
                        const QString &g = goods[i];
                        if (!cases.Chance(0.6) && !(i == 2 && b.qty.empty() && b.fromBook.isEmpty()))
                            continue;
                        const int way = cases.Int(0, 2);
                        if (way == 0) {
                            const double n = quantity(cases, model, b, g, int(model.bills.size()));
                            enter(w->LineEntry()->CodeBox(), g);
                            enter(w->LineEntry()->AmountBox(), Vb::NumToText(n));
                            b.qty[g] = n;
                            trace << g + QStringLiteral(" typed ") + Vb::NumToText(n);
                        } else if (way == 1) {
                            const int n = cases.Int(1, 6);
                            for (int k = 0; k < n; ++k)
                                enter(w->LineEntry()->BarCodeBox(), barCodes[i]);
                            b.qty[g] = n;
                            trace << g + QStringLiteral(" scanned ") + QString::number(n);
                        } else {
                            QVERIFY(w->LineEntry()->InsertMtl(GetMtlFromDBByCode(g, 1, QStringLiteral("Code"), &db)));
                            b.qty[g] = 0;
                            b.fromBook.insert(g);
                            trace << g + QStringLiteral(" picked");
                        }
                    }
                    QVERIFY2(saved(w, msgs), cases.Where("the check was not saved").constData());
                    b.code = w->Logic().Order().Code;
                    QCOMPARE(w->Logic().Order().BillDate, b.date());
                    closeWindow(w);
                    model.bills << b;
                    done = int(model.bills.size()) - 1;
                    cases.Note(QStringLiteral("check %1 of %2 at %3: %4").arg(b.code, b.in, b.date(), trace.join(", ")));
                } else if (what < 7 && !checks.isEmpty()) {
                    // A stored check opened again in its window and saved, a count retyped or not.
                    done = cases.Pick(checks);
                    ModelBill &chk = model.bills[done];
                    dlgOrder *w = openedStored(db, chk.code);
                    QVERIFY2(w, cases.Where("the check did not open").constData());
                    QString trace = QStringLiteral("again ") + chk.code;
                    if (!chk.qty.empty() && cases.Chance(0.6)) {
                        auto it = chk.qty.begin();
                        std::advance(it, cases.Int(0, int(chk.qty.size()) - 1));
                        const QString g = it->first;
                        const double n = quantity(cases, model, chk, g, done);
                        QVERIFY(typeCell(w, g, "AmountExec", Vb::NumToText(n)));
                        chk.qty[g] = n;
                        trace += QStringLiteral(" retyped ") + g + QLatin1Char(' ') + Vb::NumToText(n);
                    }
                    QVERIFY2(changed(w, msgs), cases.Where("the check was not saved again").constData());
                    closeWindow(w);
                    chk.window.reset();  // what the bill model held of it is stale now
                    cases.Note(trace);
                } else if (what < 9 || checks.isEmpty()) {
                    // A receipt, sale or transfer, new or saved again.
                    if (!model.bills.isEmpty() && cases.Chance(0.3)) {
                        QList<int> others;
                        for (int i = 0; i < model.bills.size(); ++i)
                            if (!model.bills[i].isCheck())
                                others << i;
                        if (!others.isEmpty()) {
                            done = cases.Pick(others);
                            model.bills[done].qty[cases.Pick(goods)] = cases.Int(1, 30);
                            QVERIFY2(store(db, model.bills[done], false), cases.Where("bill not saved again").constData());
                            cases.Note(QStringLiteral("again ") + model.bills[done].code);
                        }
                    }
                    if (done < 0) {
                        times << b.at;
                        b.type = cases.Pick(QList<int>{31, 41, 57});
                        const int w = cases.Int(0, 1);
                        b.in = b.type == 41 ? QString() : kPlaces[w];
                        b.out = b.type == 31 ? QString() : kPlaces[b.type == 57 ? 1 - w : w];
                        b.qty[cases.Pick(goods)] = cases.Int(1, 30);
                        model.bills << b;
                        done = int(model.bills.size()) - 1;
                        QVERIFY2(store(db, model.bills[done], true), cases.Where("new bill not saved").constData());
                        cases.Note(QStringLiteral("%1 %2 at %3").arg(b.type).arg(model.bills[done].code, b.date()));
                    }
                } else {
                    QVERIFY2(everyCheckSavedAgain(db, model, checks), cases.Where("check not saved again").constData());
                    cases.Note(QStringLiteral("every check again"));
                    QVERIFY2(holds(db, model, kPlaces, goods, checks), cases.Where("a check's count does not hold").constData());
                    continue;
                }
                if (model.bills[done].isCheck())
                    model.checkSaved(done);
                model.repost();
                QVERIFY2(holds(db, model, kPlaces, goods, model.checksInOrder()), cases.Where("the stock differs").constData());
            }
        }
        qInfo("%d cases, %d steps (seed %llu)", cases.Count(), played, cases.Seed());
    }
};

SPADESK_TEST_MAIN(TestStockCheckCasesWindow)
} // namespace tst_stockcheckcases_window
#include "tst_stockcheckcases_window.moc"

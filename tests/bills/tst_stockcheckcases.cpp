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
#include "SeededCases.h"
#include "TestMain.h"
#include "mdlParmSet.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace tst_stockcheckcases
{
using namespace BillFixtures;

const QStringList kWarehouses{kCK, kCK2};

// One bill as the model keeps it: its goods and quantities (a check: what was counted) and,
// for a check, the differences it stored.
struct ModelBill
{
    int type = 0;
    QString code;
    int at = 0;  // seconds after 2024-05-01 00:00:00
    QString in, out;
    std::map<QString, double> qty;
    std::map<QString, double> diff;
    QSet<QString> fromBook;  // a check's goods taken at the book as it saves, not yet counted
    std::shared_ptr<clsBill> window;  // the bill as its window holds it since it was saved

    QString date() const
    {
        return QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    bool isCheck() const { return type == 52; }
    // What the bill moves of the goods in the warehouse.
    double moves(const QString &ck, const QString &g) const
    {
        if (isCheck())
            return ck == in && diff.count(g) ? diff.at(g) : 0;
        const double q = qty.count(g) ? qty.at(g) : 0;
        return (ck == in ? q : 0) - (ck == out ? q : 0);
    }
};

// The bills of one case, in the order they were first saved (so of rising IDs): every goods
// code of it is its own.
struct Model
{
    QList<ModelBill> bills;

    // Bill j comes before bill i: dated earlier, or at the same second and saved first (a
    // smaller ID). A bill not stored yet (i the size) comes after every bill of its second.
    bool before(int j, int i, int at) const { return bills[j].at < at || (bills[j].at == at && j < i); }
    // The stock of the goods in the warehouse from the bills before bill i (dated at).
    double stockBefore(const QString &ck, const QString &g, int i, int at) const
    {
        double s = 0;
        for (int j = 0; j < bills.size(); ++j)
            if (j != i && before(j, i, at))
                s += bills[j].moves(ck, g);
        return s;
    }
    double stock(const QString &ck, const QString &g) const
    {
        double s = 0;
        for (const ModelBill &b : bills)
            s += b.moves(ck, g);
        return s;
    }
    // A check saved: each counted goods takes its difference from the stock at its time.
    void checkSaved(int i)
    {
        ModelBill &c = bills[i];
        c.diff.clear();
        // A goods taken at the book counts the book, once stored; a book below 0 is no count
        // and stores no line.
        for (const QString &g : std::as_const(c.fromBook)) {
            const double book = stockBefore(c.in, g, i, c.at);
            if (book < 0)
                c.qty.erase(g);
            else
                c.qty[g] = book;
        }
        c.fromBook.clear();
        for (const auto &[g, count] : c.qty)
            c.diff[g] = count - stockBefore(c.in, g, i, c.at);
    }
};

// A stored line as the database holds it.
struct StoredLine
{
    QString ck, code;
    double amount = 0, counted = 0;
    int io = 0;
};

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
                    // Every check saved again, the earliest first.
                    QList<int> checks;
                    for (int i = 0; i < model.bills.size(); ++i)
                        if (model.bills[i].isCheck())
                            checks << i;
                    std::sort(checks.begin(), checks.end(),
                              [&](int a, int b) { return model.before(a, b, model.bills[b].at); });
                    for (int i : checks) {
                        QVERIFY2(store(db, model.bills[i], false), cases.Where("check not saved again").constData());
                        model.checkSaved(i);
                    }
                    cases.Note(QStringLiteral("every check again"));
                    QVERIFY2(holds(db, model, goods, checks), cases.Where("a check's count does not hold").constData());
                    continue;
                }
                if (model.bills[saved].isCheck())
                    model.checkSaved(saved);
                QList<int> just;
                if (model.bills[saved].isCheck())
                    just << saved;
                QVERIFY2(holds(db, model, goods, just), cases.Where("the stock differs").constData());
            }
        }
        qInfo("%d cases, %d steps (seed %llu)", cases.Count(), played, cases.Seed());
    }

private:
    // A bill's quantity of a goods: a check counts at random or, one time in three, at the
    // goods' stock at its time (a difference of 0), never below 0.
    static double quantity(SeededCases &cases, const Model &model, const ModelBill &b, const QString &g, int index)
    {
        if (b.isCheck() && cases.Chance(0.35))
            return std::max(0.0, model.stockBefore(b.in, g, index, b.at));
        return cases.Int(b.isCheck() ? 0 : 1, 40);
    }

    // The bill stored as the model holds it: new, or loaded from the database and saved again
    // with the model's quantities (a goods the model no longer has is no line of it).
    static bool store(DbAdo &db, ModelBill &b, bool isNew)
    {
        if (!b.window)
            b.window = std::make_shared<clsBill>();
        clsBill &bill = *b.window;
        if (isNew) {
            bill = BillFixtures::bill(b.type, 1);
            bill.Header.BillDate = b.date();
            bill.Header.InCK = b.in;
            bill.Header.OutCK = b.out;
        } else if (bill.Header.ID == 0 && !bill.Load(b.type, b.code, &db)) {
            qWarning("%s not loaded: %s", qPrintable(b.code), qPrintable(bill.LastError()));
            return false;
        }
        QList<clsMtlPtr> lines;
        for (const auto &[g, q] : b.qty) {
            clsMtlPtr m;
            for (const clsMtlPtr &l : std::as_const(bill.Lines))
                if (l && l->Code == g)
                    m = l;
            if (!m)
                m = line(g, 0, 2);
            if (b.isCheck() && b.fromBook.contains(g)) {
                // The picker's line at a book shown earlier: the save takes it at the book.
                m->Cess = 0;
                m->AmountExec = q;
                m->BookCounted = true;
            } else if (b.isCheck()) {
                if (m->AmountExec != q || !m->IsSaved) {
                    m->Cess = 0;
                    m->AmountExec = q;
                    m->BookCounted = false;
                }
            } else {
                m->SetAmount(q);
            }
            lines << m;
        }
        bill.Lines = lines;
        if (!bill.Save(&db)) {
            qWarning("%s: %s", qPrintable(b.code), qPrintable(bill.LastError()));
            return false;
        }
        b.code = bill.Header.Code;
        return true;
    }

    static QList<StoredLine> storedLines(DbAdo &db, const QString &bill, const QStringList &goods)
    {
        QList<StoredLine> lines;
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select CKName, CLCode, Amount, AmountExec, IOType From JXC_IOCKCJB Where BillCode = ? And CLCode In (?, ?, ?)"),
            {bill, goods[0], goods[1], goods[2]});
        if (!rs)
            return lines;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            lines << StoredLine{Vb::CStr(rs->Value(0)), Vb::CStr(rs->Value(1)), Vb::Val(Vb::CStr(rs->Value(2))),
                                Vb::Val(Vb::CStr(rs->Value(3))), int(Vb::Val(Vb::CStr(rs->Value(4))))};
        return lines;
    }

    // The invariants over what is stored; the checks named count at their own time.
    static bool holds(DbAdo &db, const Model &model, const QStringList &goods, const QList<int> &counted)
    {
        const auto same = [](double a, double b) { return qAbs(a - b) < 1e-6; };
        // Every stored line of the case's bills, by bill.
        QHash<QString, QList<StoredLine>> stored;
        for (const ModelBill &b : model.bills)
            stored[b.code] = storedLines(db, b.code, goods);
        for (const ModelBill &b : model.bills) {
            if (!b.isCheck())
                continue;
            const QList<StoredLine> &lines = stored[b.code];
            if (lines.size() != int(b.qty.size())) {
                qWarning("check %s stores %d lines of %d counted", qPrintable(b.code), int(lines.size()), int(b.qty.size()));
                return false;
            }
            for (const StoredLine &l : lines)
                if (!b.qty.count(l.code) || !same(l.counted, b.qty.at(l.code)) || !same(l.amount, b.diff.at(l.code))
                    || l.ck != b.in) {
                    qWarning("check %s stores %s counted %g, difference %g", qPrintable(b.code), qPrintable(l.code),
                             l.counted, l.amount);
                    return false;
                }
        }
        // The stock of the stored lines of the bills that pass the test, by bill index.
        const auto storedOf = [&](const QString &ck, const QString &g, const std::function<bool(int)> &counts) {
            double s = 0;
            for (int j = 0; j < model.bills.size(); ++j)
                if (counts(j))
                    for (const StoredLine &l : stored[model.bills[j].code])
                        if (l.ck == ck && l.code == g)
                            s += l.amount * l.io;
            return s;
        };
        for (const QString &ck : kWarehouses)
            for (const QString &g : goods) {
                const double row = value(db, "Select Coalesce(Sum(Amount), 0) From JXC_CKCJB Where CKName = ? And CLCode = ?", {ck, g});
                const double lines = storedOf(ck, g, [](int) { return true; });
                if (!same(row, lines) || !same(row, model.stock(ck, g))) {
                    qWarning("%s in %s: stock row %g, lines %g, the bills %g", qPrintable(g), qPrintable(ck), row, lines,
                             model.stock(ck, g));
                    return false;
                }
            }
        for (int i : counted) {
            const ModelBill &c = model.bills[i];
            for (const auto &[g, count] : c.qty) {
                // The check's own lines and every bill before it, as stored; and what came after.
                const double at = storedOf(c.in, g, [&](int j) { return j == i || model.before(j, i, c.at); });
                double after = 0;
                for (int j = 0; j < model.bills.size(); ++j)
                    if (j != i && !model.before(j, i, c.at))
                        after += model.bills[j].moves(c.in, g);
                if (!same(at, count) || !same(model.stock(c.in, g), count + after)) {
                    qWarning("check %s counted %g of %s; the stock at its time is %g", qPrintable(c.code), count,
                             qPrintable(g), at);
                    return false;
                }
            }
        }
        return true;
    }
};

SPADESK_TEST_MAIN(TestStockCheckCases)
} // namespace tst_stockcheckcases
#include "tst_stockcheckcases.moc"
#pragma once
// A model of stock bills for generated cases: receipts, sales, transfers and stock checks of
// goods in two warehouses, each dated, stored through the bill model as a user stores them,
// and the invariants of what the database then holds (see tst_stockcheckcases.cpp).

#include "DbAdo.h"
#include "Recordset.h"
#include "SeededCases.h"
#include "VbRuntime.h"
#include "clsBill.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace stockcheckmodel
{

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
    bool gone = false;                // deleted

    QString date() const
    {
        return QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    bool isCheck() const { return type == 52; }
    // What the bill moves of the goods in the warehouse.
    double moves(const QString &ck, const QString &g) const
    {
        if (gone)
            return 0;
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
    // The checks not deleted, in the order they count in.
    QList<int> checksInOrder() const
    {
        QList<int> checks;
        for (int i = 0; i < bills.size(); ++i)
            if (bills[i].isCheck() && !bills[i].gone)
                checks << i;
        std::sort(checks.begin(), checks.end(), [&](int x, int y) { return before(x, y, bills[y].at); });
        return checks;
    }
    // Whatever was saved, every check's count holds at its time: in the order they count in,
    // each goods counted takes its difference from the stock at that time.
    void repost()
    {
        for (int i : checksInOrder())
            for (auto &[g, count] : bills[i].qty)
                bills[i].diff[g] = count - stockBefore(bills[i].in, g, i, bills[i].at);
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

// A bill's quantity of a goods: a check counts at random or, one time in three, at the
// goods' stock at its time (a difference of 0), never below 0.
inline double quantity(SeededCases &cases, const Model &model, const ModelBill &b, const QString &g, int index)
{
    if (b.isCheck() && cases.Chance(0.35))
        return std::max(0.0, model.stockBefore(b.in, g, index, b.at));
    return cases.Int(b.isCheck() ? 0 : 1, 40);
}

// The bill stored as the model holds it: new, or loaded from the database and saved again
// with the model's quantities (a goods the model no longer has is no line of it).
inline bool store(DbAdo &db, ModelBill &b, bool isNew, bool reloaded = false)
{
    if (!b.window)
        b.window = std::make_shared<clsBill>();
    clsBill &bill = *b.window;
    if (isNew) {
        bill = clsBill();
        bill.Header.SetOrderType(b.type);
        bill.Header.OrderCaption = QStringLiteral("单据") + QString::number(b.type);
        bill.CodePrefix = QStringLiteral("B") + QString::number(b.type) + QLatin1Char('-');
        bill.Header.CustomerCode = QStringLiteral("P1");
        bill.Header.BillDate = b.date();
        bill.Header.InCK = b.in;
        bill.Header.OutCK = b.out;
    } else if (bill.Header.ID == 0 && !bill.Load(b.type, b.code, &db)) {
        qWarning("%s not loaded: %s", qPrintable(b.code), qPrintable(bill.LastError()));
        return false;
    } else {
        // Dated anew, or as it was.
        bill.Header.BillDate = b.date();
    }
    QList<clsMtlPtr> lines;
    for (const auto &[g, q] : b.qty) {
        clsMtlPtr m;
        for (const clsMtlPtr &l : std::as_const(bill.Lines))
            if (l && l->Code == g)
                m = l;
        if (!m) {
            m = clsMtl::New();
            m->Code = g;
            m->name = g;
            m->SetAgio(1);
            m->SetCJPrice(2);
        }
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
        // A check whose lines a movement stored before it took anew since its window loaded
        // it was changed meanwhile: refused, the window loads it again and the change is typed
        // anew. No other bill is changed by another's save here.
        if (!isNew && !reloaded && b.isCheck() && bill.Stale()) {
            b.window.reset();
            return store(db, b, false, true);
        }
        qWarning("%s: %s", qPrintable(b.code), qPrintable(bill.LastError()));
        return false;
    }
    b.code = bill.Header.Code;
    return true;
}

// Every check of the model saved again through the bill model, the earliest first, as a user
// mends a day's checks after a movement stored late; their indexes in that order. False (and
// the checks saved so far) when one was not saved.
inline bool everyCheckSavedAgain(DbAdo &db, Model &model, QList<int> &checks)
{
    checks = model.checksInOrder();
    for (int i : std::as_const(checks)) {
        if (!store(db, model.bills[i], false))
            return false;
        model.checkSaved(i);
    }
    return true;
}

// The stored bill deleted, from the window that saved it or opened anew.
inline bool remove(DbAdo &db, ModelBill &b, bool reloaded = false)
{
    if (!b.window)
        b.window = std::make_shared<clsBill>();
    if (b.window->Header.ID == 0 && !b.window->Load(b.type, b.code, &db)) {
        qWarning("%s not loaded: %s", qPrintable(b.code), qPrintable(b.window->LastError()));
        return false;
    }
    if (!b.window->Delete(&db)) {
        // As at a save (store above): a check a movement before it took anew since its window
        // loaded it is refused, loaded again and then deleted.
        if (!reloaded && b.isCheck() && b.window->Stale()) {
            b.window.reset();
            return remove(db, b, true);
        }
        qWarning("%s not deleted: %s", qPrintable(b.code), qPrintable(b.window->LastError()));
        return false;
    }
    b.gone = true;
    b.window.reset();
    return true;
}

inline QList<StoredLine> storedLines(DbAdo &db, const QString &bill, const QStringList &goods)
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

// The invariants over what is stored in the warehouses; the checks named count at their own
// time.
inline bool holds(DbAdo &db, const Model &model, const QStringList &warehouses, const QStringList &goods,
                  const QList<int> &counted)
{
    const auto same = [](double a, double b) { return qAbs(a - b) < 1e-6; };
    // Every stored line of the case's bills, by bill (a deleted bill's code may be a later
    // bill's).
    QHash<QString, QList<StoredLine>> stored;
    for (const ModelBill &b : model.bills)
        if (!b.gone)
            stored[b.code] = storedLines(db, b.code, goods);
    for (const ModelBill &b : model.bills) {
        if (!b.isCheck() || b.gone)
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
            if (!model.bills[j].gone && counts(j))
                for (const StoredLine &l : stored[model.bills[j].code])
                    if (l.ck == ck && l.code == g)
                        s += l.amount * l.io;
        return s;
    };
    for (const QString &ck : warehouses)
        for (const QString &g : goods) {
            RecordsetPtr rs = db.OpenRecordsetParams(
                QStringLiteral("Select Coalesce(Sum(Amount), 0) From JXC_CKCJB Where CKName = ? And CLCode = ?"), {ck, g});
            const double row = rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -999;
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
} // namespace stockcheckmodel

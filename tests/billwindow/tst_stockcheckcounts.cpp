// A stock check keeps every line it counted, one counted at its book (a difference of 0)
// included: at its first save and at every save after, so that what moved before the check's
// time and was stored later, or an earlier check retyped, is judged against what was counted
// when the check is saved again. Through the bill window, on both engines.

#include "Clock.h"
#include "StockCheckFixture.h"
#include "clsBill.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_stockcheckcounts
{
using namespace stockcheck;

const QString kMain = QStringLiteral("总仓");
const QString kBeer = QStringLiteral("PJ");
const QString kCola = QStringLiteral("KL");

// 2 beers moved from 前台仓 to 总仓, dated at 15:00 of the check's day, stored as a user
// stores a transfer.
bool beerMovedOut(DbAdo &db)
{
    clsBill b;
    b.Header.SetOrderType(57);
    b.Header.OrderCaption = QStringLiteral("调拨单");
    b.Header.BillDate = QStringLiteral("2024-05-06 15:00:00");
    b.Header.InCK = kMain;
    b.Header.OutCK = kDesk;
    b.CodePrefix = QStringLiteral("DB-");
    clsMtlPtr m = clsMtl::New();
    m->Code = kBeer;
    m->name = QStringLiteral("啤酒");
    m->SetAmount(2);
    m->SetAgio(1);
    m->SetCJPrice(4);
    b.Lines = {m};
    if (b.Save(&db))
        return true;
    qWarning("%s", qPrintable(b.LastError()));
    return false;
}

// The stored line of the goods in the check: what was counted (AmountExec) and the difference
// (Amount); lines is how many it has.
struct StoredLine
{
    int lines = 0;
    double counted = 0, difference = 0;
};
StoredLine storedLine(DbAdo &db, const QString &bill, const QString &code)
{
    StoredLine s;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select AmountExec, Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = ?"), {bill, code});
    if (!rs)
        return s;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        ++s.lines;
        s.counted = Vb::Val(Vb::CStr(rs->Value(0)));
        s.difference = Vb::Val(Vb::CStr(rs->Value(1)));
    }
    return s;
}

void storesLine(DbAdo &db, const QString &bill, const QString &code, double counted, double difference)
{
    const StoredLine s = storedLine(db, bill, code);
    QCOMPARE(s.lines, 1);
    QCOMPARE(s.counted, counted);
    QCOMPARE(s.difference, difference);
}

// The stored check with the code, in a window of its own, reached by the window's 上一张 /
// 下一张 from its last check.
dlgOrder *opened(const QString &code)
{
    dlgOrder *w = openBill(52);
    if (!w)
        return nullptr;
    w->Button(QStringLiteral("last"));
    for (int i = 0; i < 5 && w->Logic().Order().Code != code; ++i)
        w->Button(QStringLiteral("pre"));
    return w->Logic().Order().Code == code && !w->Logic().mbLocked ? w : nullptr;
}

class TestStockCheckCounts : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The evening's check scans 44 cola and counts the beer at its book of 52, the line taken
    // at the book by the picker or 52 typed; what was counted is kept as counted from then on,
    // in the same window or opened again. Its beer line is stored (52 counted, difference
    // 0). A transfer of 2 beers dated that afternoon is stored after it: the check opened and
    // saved again takes the afternoon's book of 50 against the 52 counted and leaves 52, its
    // beer line +2; saved once more, nothing changes. The window that saved it before the
    // transfer is told the check changed and shows it again first.
    void countAtItsBook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("reopened");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s at the book, opened again", e) << kind << int(Picked) << true;
            QTest::addRow("%s at the book, same window", e) << kind << int(Picked) << false;
            QTest::addRow("%s typed, opened again", e) << kind << int(Quick) << true;
            QTest::addRow("%s typed, same window", e) << kind << int(Quick) << false;
        }
    }
    void countAtItsBook()
    {
        QFETCH(int, way);
        QFETCH(bool, reopened);
        OPEN_EVENING_CHECK(env, db, msgs, w);
        enterLine(w, db, Scan, kCola, 44);
        enterLine(w, db, Way(way), kBeer, 52);
        showsLine(w, kBeer, 52, 52, 4);
        QVERIFY(saved(w, msgs));
        const QString bill = w->Logic().Order().Code;
        storesLine(db, bill, kBeer, 52, 0);
        storesLine(db, bill, kCola, 44, -1);
        QCOMPARE(stockRow(db, kBeer), 52.0);
        if (reopened)
            closeWindow(w);

        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(21, 0, 0)));
        QVERIFY(beerMovedOut(db));
        dlgOrder *again = reopened ? opened(bill) : w;
        QVERIFY(again);
        if (!reopened) {
            // The transfer took the stored check's lines anew: the window that loaded it before
            // is refused, and shows the stored check again.
            msgs.Clear();
            again->Button(QStringLiteral("edit"));
            QVERIFY2(msgs.LastText().contains(QStringLiteral("已重新读取该单据")), qPrintable(msgs.LastText()));
            showsLine(again, kBeer, 50, 52, 4);
        }
        for (int save = 0; save < 2; ++save) {
            QVERIFY(changed(again, msgs));
            showsLine(again, kBeer, 50, 52, 4);
            storesLine(db, bill, kBeer, 52, 2);
            storesLine(db, bill, kCola, 44, -1);
            QCOMPARE(stockRow(db, kBeer), 52.0);
            QCOMPARE(movements(db, kBeer), 52.0);
            QCOMPARE(stockIn(db, kMain, kBeer), 2.0);
            QCOMPARE(stockRow(db, kCola), 44.0);
        }
        closeWindow(again);
    }

    // Two checks of the warehouse in one day: at 18:00 the beer is counted 41 (book 52), at
    // 20:00 40 (book 41). The earlier is retyped to 40: the later saved again (twice) has a
    // book of 40 and a difference of 0, keeps its line and leaves the stock at its count.
    void earlierCheckRetyped_data() { TestDb::AddKinds(); }
    void earlierCheckRetyped()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        QVERIFY(receivedAndSold(db));
        gRun().OperatorName = QStringLiteral("Admin");
        gParmSet().MoneyLen = 2;
        windowLayouts();
        QStringList bills;
        for (const auto &[hour, count] : {QPair<int, double>{18, 41}, QPair<int, double>{20, 40}}) {
            Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(hour, 0, 0)));
            dlgOrder *w = openBill(52);
            QVERIFY(w);
            w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(kDesk);
            enterLine(w, db, Quick, kBeer, count);
            QVERIFY(saved(w, msgs));
            bills << w->Logic().Order().Code;
            closeWindow(w);
        }
        QCOMPARE(stockRow(db, kBeer), 40.0);
        storesLine(db, bills.at(1), kBeer, 40, -1);

        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(21, 0, 0)));
        dlgOrder *earlier = opened(bills.at(0));
        QVERIFY(earlier);
        showsLine(earlier, kBeer, 52, 41, 4);
        QVERIFY(typeCell(earlier, kBeer, "AmountExec", QStringLiteral("40")));
        QVERIFY(changed(earlier, msgs));
        storesLine(db, bills.at(0), kBeer, 40, -12);
        closeWindow(earlier);

        dlgOrder *later = opened(bills.at(1));
        QVERIFY(later);
        for (int save = 0; save < 2; ++save) {
            QVERIFY(changed(later, msgs));
            showsLine(later, kBeer, 40, 40, 4);
            storesLine(db, bills.at(1), kBeer, 40, 0);
            QCOMPARE(stockRow(db, kBeer), 40.0);
            QCOMPARE(movements(db, kBeer), 40.0);
        }
        closeWindow(later);
    }
};

SPADESK_TEST_MAIN(TestStockCheckCounts)
} // namespace tst_stockcheckcounts
#include "tst_stockcheckcounts.moc"
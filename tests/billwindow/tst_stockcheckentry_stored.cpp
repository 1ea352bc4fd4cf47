// A stock check keeps what it counted, at its own date and time: opened again and saved
// (unchanged, or with a count retyped) it is judged against the warehouse's stock at that
// moment, so that every movement after it still moves the stock; a check dated in the past
// takes that day's book; a line copied from an earlier bill brings its goods, and what was
// counted only when it came from a check. Through the bill window, on both engines.

#include "Clock.h"
#include "OrderCopyLines.h"
#include "StockCheckFixture.h"
#include "clsBill.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_stockcheckentry_stored
{
using namespace stockcheck;

const QString kMain = QStringLiteral("总仓");

// A stock bill of one cola line, stored as a user stores it, at the clock's time.
bool storeBill(DbAdo &db, int type, const QString &inCK, const QString &outCK, double amount)
{
    clsBill b;
    b.Header.SetOrderType(type);
    b.Header.OrderCaption = QStringLiteral("单据") + QString::number(type);
    b.Header.BillDate = Vb::DateText(Clock::Now());
    b.Header.InCK = inCK;
    b.Header.OutCK = outCK;
    b.CodePrefix = QStringLiteral("B") + QString::number(type) + QLatin1Char('-');
    clsMtlPtr m = clsMtl::New();
    m->Code = QStringLiteral("KL");
    m->name = QStringLiteral("可乐");
    m->SetAmount(amount);
    m->SetAgio(1);
    m->SetCJPrice(2.5);
    b.Lines = {m};
    if (b.Save(&db))
        return true;
    qWarning("%s", qPrintable(b.LastError()));
    return false;
}

// The last stored stock check in a window of its own.
dlgOrder *openedAgain()
{
    dlgOrder *w = openBill(52);
    if (!w)
        return nullptr;
    w->Button(QStringLiteral("last"));
    return w->Logic().Order().ID == 0 || w->Logic().mbLocked ? nullptr : w;
}

class TestStockCheckStored : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The evening's check counts 44 cola (book 45). An hour later 2 are moved to 总仓, or 10
    // received. The check opened again and saved, as it was or with 43 typed as its count:
    // its book stays 45 (the stock at its time), and the stock now is the count plus what
    // moved since.
    void savedAgainAfterAMovement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("moved");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("left");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s transfer, unchanged", e) << kind << 57 << -2.0 << QString() << 44.0 << 42.0;
            QTest::addRow("%s transfer, count retyped", e) << kind << 57 << -2.0 << "43" << 43.0 << 41.0;
            QTest::addRow("%s receipt, unchanged", e) << kind << 31 << 10.0 << QString() << 44.0 << 54.0;
            QTest::addRow("%s receipt, count retyped", e) << kind << 31 << 10.0 << "43" << 43.0 << 53.0;
        }
    }
    void savedAgainAfterAMovement()
    {
        QFETCH(int, type);
        QFETCH(double, moved);
        QFETCH(QString, retyped);
        QFETCH(double, counted);
        QFETCH(double, left);
        OPEN_EVENING_CHECK(env, db, msgs, w);
        const QString cola = QStringLiteral("KL");
        enterLine(w, db, Scan, cola, 44);
        QVERIFY(saved(w, msgs));
        QCOMPARE(stockRow(db, cola), 44.0);
        closeWindow(w);

        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(21, 0, 0)));
        QVERIFY(type == 57 ? storeBill(db, 57, kMain, kDesk, -moved) : storeBill(db, 31, kDesk, QString(), moved));
        QCOMPARE(stockRow(db, cola), 44.0 + moved);

        dlgOrder *again = openedAgain();
        QVERIFY(again);
        showsLine(again, cola, 45, 44, 2.5);
        if (!retyped.isEmpty())
            QVERIFY(typeCell(again, cola, "AmountExec", retyped));
        QVERIFY(changed(again, msgs));
        showsLine(again, cola, 45, counted, 2.5);
        QCOMPARE(stockRow(db, cola), left);
        QCOMPARE(movements(db, cola), left);
        if (type == 57)
            QCOMPARE(stockIn(db, kMain, cola), 2.0);
        closeWindow(again);
    }

    // A new check dated yesterday evening, with a front-desk sale of 3 this morning in
    // between: its lines show yesterday's book (45 cola, 52 beer), also when the date is
    // chosen after the lines came in, and the stock now is the count less the morning's sale.
    void datedInThePast_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dateFirst");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s date chosen first", e) << kind << true;
            QTest::addRow("%s date chosen after counting", e) << kind << false;
        }
    }
    void datedInThePast()
    {
        QFETCH(int, kind);
        QFETCH(bool, dateFirst);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        QVERIFY(receivedAndSold(db));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Unit, MtlType, Amount, CJPrice, "
                              "XFDate) Values (4, 'XF4', '前台仓', 'KL', '可乐', '瓶', 0, 3, 5, #2024-05-07 09:00:00#)"));
        Clock::SetFixed(QDateTime(QDate(2024, 5, 7), QTime(20, 0, 0)));
        gRun().OperatorName = QStringLiteral("Admin");
        gParmSet().MoneyLen = 2;
        windowLayouts();
        dlgOrder *w = openBill(52);
        QVERIFY(w);
        w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(kDesk);
        ControlItem *date = w->Header().Items().GetItem(QStringLiteral("BillDate"));
        QVERIFY(date);
        const QString cola = QStringLiteral("KL");
        if (dateFirst)
            date->SetText(QStringLiteral("2024-05-06"));
        enterLine(w, db, Scan, cola, 44);
        enterLine(w, db, Quick, QStringLiteral("PJ"), 52);
        if (!dateFirst) {
            showsLine(w, cola, 42, 44, 2.5);
            date->SetText(QStringLiteral("2024-05-06"));
        }
        QCOMPARE(w->Logic().Order().BillDate, QStringLiteral("2024-05-06 20:00:00"));
        showsLine(w, cola, 45, 44, 2.5);
        showsLine(w, QStringLiteral("PJ"), 52, 52, 4);

        QVERIFY(saved(w, msgs));
        showsLine(w, cola, 45, 44, 2.5);
        QCOMPARE(stockRow(db, cola), 41.0);
        QCOMPARE(movements(db, cola), 41.0);
        QCOMPARE(stockRow(db, QStringLiteral("PJ")), 52.0);
        closeWindow(w);
    }

    // A line copied by the finder's 引用: from an earlier check (this morning's, which found
    // 53 cola over a book of 50: +3) it counts what that check counted; from a sale of 2 (a
    // bill or the front desk) it is at the book until counted, and the first scan counts 1.
    void copiedLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("book");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("scanned");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            // The book is 48 in the evening: 53 counted in the morning, 5 sold at noon.
            QTest::addRow("%s from a stock check", e) << kind << "PD1" << 3.0 << 48.0 << 53.0 << 54.0;
            QTest::addRow("%s from a sale", e) << kind << "XS1" << 2.0 << 43.0 << 43.0 << 1.0;
            QTest::addRow("%s from the front desk", e) << kind << "XF1" << 5.0 << 45.0 << 45.0 << 1.0;
        }
    }
    void copiedLine()
    {
        QFETCH(QString, from);
        QFETCH(double, quantity);
        QFETCH(double, book);
        QFETCH(double, counted);
        QFETCH(double, scanned);
        OPEN_EVENING_CHECK(env, db, msgs, w);
        const QString cola = QStringLiteral("KL");
        const bool fromCheck = from == QLatin1String("PD1");
        if (fromCheck) {
            QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, InCK) Values (3, 'PD1', 52, "
                                  "#2024-05-06 09:00:00#, '前台仓')"));
            QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, "
                                  "AmountExec, IOType, CJPrice, CostPrice) Values (6, 'PD1', 1, '前台仓', 'KL', '可乐', '瓶', "
                                  "3, 53, 1, 2.5, 2.5)"));
        } else if (from == QLatin1String("XS1")) {
            QVERIFY(db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, OutCK) Values (3, 'XS1', 41, "
                                  "#2024-05-06 13:00:00#, '前台仓')"));
            QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, "
                                  "AmountExec, IOType, CJPrice, CostPrice) Values (6, 'XS1', 1, '前台仓', 'KL', '可乐', '瓶', "
                                  "2, 0, -1, 5, 2.5)"));
        }
        // The finder's row: the earlier line's goods, bill, price and quantity.
        w->InsertMtl(CopiedLineOf(cola, from, 5, quantity, &db), true);
        showsLine(w, cola, book, counted, 2.5);
        if (!fromCheck) {
            // Copied once more: still one line of the goods, nothing counted.
            w->InsertMtl(CopiedLineOf(cola, from, 5, quantity, &db), true);
            showsLine(w, cola, book, counted, 2.5);
        }

        enterLine(w, db, Scan, cola, 1);
        showsLine(w, cola, book, scanned, 2.5);
        QVERIFY(saved(w, msgs));
        QCOMPARE(stockRow(db, cola), scanned);
        QCOMPARE(movements(db, cola), scanned);
        closeWindow(w);
    }
};

SPADESK_TEST_MAIN(TestStockCheckStored)
} // namespace tst_stockcheckentry_stored
#include "tst_stockcheckentry_stored.moc"

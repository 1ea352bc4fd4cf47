// A stock check of the front desk's warehouse through its bill window, its lines entered every
// way a line comes in: scanned bar codes (each scan counts one more), the quick boxes (the
// quantity typed is the count), a line referenced from a receipt, a line copied by the bill
// finder, rows of an import, a list of item codes, the goods picker. Each line shows the
// warehouse's stock at the moment of counting as its book, what was counted and the
// difference, worth the difference at the goods' cost; the saved check leaves exactly what
// was counted, on both engines.

#include "StockCheckFixture.h"
#include "TestMain.h"

#include <QtTest>

namespace tst_stockcheckentry
{
using namespace stockcheck;

class TestStockCheckEntry : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // One line entered one way: its book, count, difference and money, and the stock the
    // saved check leaves.
    void eachWay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("book");
        QTest::addColumn<double>("cost");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s scanned 44 times", e) << kind << int(Scan) << "KL" << 44.0 << 45.0 << 2.5;
            QTest::addRow("%s scanned once", e) << kind << int(Scan) << "KL" << 1.0 << 45.0 << 2.5;
            QTest::addRow("%s quick boxes", e) << kind << int(Quick) << "PJ" << 51.0 << 52.0 << 4.0;
            QTest::addRow("%s quick boxes, as on the book", e) << kind << int(Quick) << "PJ" << 52.0 << 52.0 << 4.0;
            // The receipt's open 10 of peanuts over a book of 8, at the goods' cost, not the
            // receipt's price with its tax.
            QTest::addRow("%s referenced receipt line", e) << kind << int(Referenced) << "HS" << 10.0 << 8.0 << 3.0;
            // A copied receipt line brings the goods at the book, not the 10 received.
            QTest::addRow("%s copied by the finder", e) << kind << int(Copied) << "HS" << 8.0 << 8.0 << 3.0;
            QTest::addRow("%s imported row", e) << kind << int(Imported) << "PJ" << 50.0 << 52.0 << 4.0;
            QTest::addRow("%s list of item codes", e) << kind << int(CodeList) << "KL" << 3.0 << 45.0 << 2.5;
            QTest::addRow("%s picked", e) << kind << int(Picked) << "HS" << 8.0 << 8.0 << 3.0;
            QTest::addRow("%s replacing a line", e) << kind << int(Replaced) << "HS" << 8.0 << 8.0 << 3.0;
        }
    }
    void eachWay()
    {
        QFETCH(int, way);
        QFETCH(QString, code);
        QFETCH(double, counted);
        QFETCH(double, book);
        QFETCH(double, cost);
        OPEN_EVENING_CHECK(env, db, msgs, w);

        enterLine(w, db, Way(way), code, counted);
        showsLine(w, code, book, counted, cost);

        QVERIFY(saved(w, msgs));
        QCOMPARE(stockRow(db, code), counted);
        QCOMPARE(movements(db, code), counted);
        // The receipt the line came from is executed by nothing: a check counts, it takes
        // nothing over.
        QCOMPARE(number(db, QStringLiteral("Select Sum(AmountExec) From JXC_IOCKCJB Where BillCode = 'RK1'")), 0.0);
        w->Logic().mbChanged = false;
        w->close();
    }

    // One check with a line entered each way. Cola scanned 40 times, then 3 typed into the quick
    // boxes and one more scan: all of it counted on its one line. Saved: every goods holds what
    // was counted, every line is worth its difference at cost.
    void everyWayInOneCheck_data() { TestDb::AddKinds(); }
    void everyWayInOneCheck()
    {
        OPEN_EVENING_CHECK(env, db, msgs, w);

        enterLine(w, db, Scan, QStringLiteral("KL"), 40);
        enterLine(w, db, Quick, QStringLiteral("PJ"), 51);
        enterLine(w, db, Referenced, QStringLiteral("HS"), 10);
        enterLine(w, db, Quick, QStringLiteral("KL"), 3);
        enterLine(w, db, Scan, QStringLiteral("KL"), 1);
        struct Want
        {
            const char *code;
            double book, counted, cost;
        };
        const QList<Want> want{{"KL", 45, 44, 2.5}, {"PJ", 52, 51, 4}, {"HS", 8, 10, 3}};
        for (const Want &x : want)
            showsLine(w, QLatin1String(x.code), x.book, x.counted, x.cost);
        QCOMPARE(w->Logic().Order().TotalPrice, -2.5 - 4 + 6);

        QVERIFY(saved(w, msgs));
        for (const Want &x : want) {
            const QString code = QLatin1String(x.code);
            QCOMPARE(stockRow(db, code), x.counted);
            QCOMPARE(movements(db, code), x.counted);
            QCOMPARE(number(db,
                            QStringLiteral("Select SumP From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                                           "Where H.OrderType = 52 And L.CLCode = ?"),
                            {code}),
                     (x.counted - x.book) * x.cost);
        }
        w->Logic().mbChanged = false;
        w->close();
    }

    // A line whose count came from the book (a typed code, the picker) is not counted yet:
    // the first scan counts 1, each next one more.
    void countTakenFromTheBook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("scans");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s typed code, 3 scans", e) << kind << false << 3;
            QTest::addRow("%s picked, 1 scan", e) << kind << true << 1;
        }
    }
    void countTakenFromTheBook()
    {
        QFETCH(bool, picked);
        QFETCH(int, scans);
        OPEN_EVENING_CHECK(env, db, msgs, w);
        const QString cola = QStringLiteral("KL");
        if (picked)
            QVERIFY(w->LineEntry()->InsertMtl(GetMtlFromDBByCode(cola, 1, QStringLiteral("Code"), &db)));
        else
            typeCode(w, cola);
        showsLine(w, cola, 45, 45, 2.5);
        // The book is shown, not typed.
        QVERIFY(!typeCell(w, cola, "QMAmount", QStringLiteral("10")));
        showsLine(w, cola, 45, 45, 2.5);
        enterLine(w, db, Scan, cola, scans);
        showsLine(w, cola, 45, scans, 2.5);

        QVERIFY(saved(w, msgs));
        QCOMPARE(stockRow(db, cola), double(scans));
        QCOMPARE(movements(db, cola), double(scans));
        w->Logic().mbChanged = false;
        w->close();
    }

    // Scanned before the warehouse is chosen: no book, and 保存 is refused; the warehouse
    // chosen, the line takes its book and keeps what was counted.
    void scannedBeforeTheWarehouse_data() { TestDb::AddKinds(); }
    void scannedBeforeTheWarehouse()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        dlgOrder *w = eveningCheck(db, QString());
        QVERIFY(w);
        const QString cola = QStringLiteral("KL");
        enterLine(w, db, Scan, cola, 44);
        FlexGrid &g = w->LineGrid();
        const int row = g.FixedRows();
        QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("QMAmount"))), QString());
        QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("AmountExec"))), QStringLiteral("44"));
        QVERIFY(!saved(w, msgs));
        QCOMPARE(msgs.LastText(), QStringLiteral("盘点仓库不能为空"));
        QCOMPARE(number(db, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType = 52")), 0.0);

        chooseWarehouse(w, kDesk);
        showsLine(w, cola, 45, 44, 2.5);
        QVERIFY(saved(w, msgs));
        QCOMPARE(stockRow(db, cola), 44.0);
        QCOMPARE(movements(db, cola), 44.0);
        w->Logic().mbChanged = false;
        w->close();
    }

    // Counted in 前台仓, then the warehouse changed to 总仓 (picked from the list, or its
    // text set without a choice): the saved check leaves 总仓 at what was counted and
    // 前台仓 as it was.
    void warehouseChangedAfterCounting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("chosen");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s chosen", e) << kind << true;
            QTest::addRow("%s set without a choice", e) << kind << false;
        }
    }
    void warehouseChangedAfterCounting()
    {
        QFETCH(bool, chosen);
        OPEN_EVENING_CHECK(env, db, msgs, w);
        QVERIFY(mainWarehouseStock(db));
        const QString main = QStringLiteral("总仓");
        enterLine(w, db, Scan, QStringLiteral("KL"), 44);
        enterLine(w, db, Quick, QStringLiteral("PJ"), 51);
        showsLine(w, QStringLiteral("KL"), 45, 44, 2.5);
        if (chosen) {
            chooseWarehouse(w, main);
            showsLine(w, QStringLiteral("KL"), 100, 44, 2.5);
            showsLine(w, QStringLiteral("PJ"), 30, 51, 4);
        } else {
            w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(main);
        }

        QVERIFY(saved(w, msgs));
        QCOMPARE(stockIn(db, main, QStringLiteral("KL")), 44.0);
        QCOMPARE(stockIn(db, main, QStringLiteral("PJ")), 51.0);
        QCOMPARE(stockRow(db, QStringLiteral("KL")), 45.0);
        QCOMPARE(stockRow(db, QStringLiteral("PJ")), 52.0);
        QCOMPARE(movements(db, QStringLiteral("KL")), 45.0);
        // The window shows the check as saved.
        showsLine(w, QStringLiteral("KL"), 100, 44, 2.5);
        w->Logic().mbChanged = false;
        w->close();
    }

    // A negative count is refused with a message, whatever way it comes in; nothing of it is
    // kept and the saved check leaves the goods as they were.
    void negativeCountRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("way");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            for (const char *way : {"quick boxes", "counted cell", "difference cell", "imported row"})
                QTest::addRow("%s %s", e, way) << kind << QString::fromLatin1(way);
        }
    }
    void negativeCountRefused()
    {
        QFETCH(QString, way);
        OPEN_EVENING_CHECK(env, db, msgs, w);
        const QString beer = QStringLiteral("PJ");
        enterLine(w, db, Scan, QStringLiteral("KL"), 2);
        if (way != QLatin1String("quick boxes") && way != QLatin1String("imported row"))
            enterLine(w, db, Quick, beer, 51);
        msgs.Clear();
        if (way == QLatin1String("quick boxes"))
            enterLine(w, db, Quick, beer, -3);
        else if (way == QLatin1String("imported row"))
            enterLine(w, db, Imported, beer, -3);
        else if (way == QLatin1String("counted cell"))
            QVERIFY(!typeCell(w, beer, "AmountExec", QStringLiteral("-3")));
        else
            QVERIFY(!typeCell(w, beer, "Amount", QStringLiteral("-55")));
        QVERIFY2(msgs.LastText().endsWith(QStringLiteral("商品[PJ]的盘点数量不能为负数！")), qPrintable(msgs.LastText()));
        const Shown s = shown(w, beer);
        if (s.lines != 0)
            showsLine(w, beer, 52, 51, 4);

        QVERIFY(saved(w, msgs));
        QCOMPARE(movements(db, beer), s.lines != 0 ? 51.0 : 52.0);
        QCOMPARE(movements(db, QStringLiteral("KL")), 2.0);
        w->Logic().mbChanged = false;
        w->close();
    }

    // A code typed into a new row for goods the check counts already would book their
    // difference twice: the save says so and writes nothing.
    void secondLineOfGoodsRefused_data() { TestDb::AddKinds(); }
    void secondLineOfGoodsRefused()
    {
        OPEN_EVENING_CHECK(env, db, msgs, w);
        enterLine(w, db, Scan, QStringLiteral("KL"), 2);
        w->LineEntry()->RunCommand(1060, QStringLiteral("增加"));
        FlexGrid &g = w->LineGrid();
        const int row = g.Rows() - 1;
        QVERIFY(g.BeginEdit(row, g.ColIndex(QStringLiteral("CLCode"))));
        g.SetEditText(QStringLiteral("kl"));
        QVERIFY(g.CommitEdit());
        QCOMPARE(shown(w, QStringLiteral("KL")).lines, 2);

        msgs.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(),
                 QStringLiteral("商品[KL]在盘点单中有多行，同一商品只能盘点一行，请删除多余的行后再保存！"));
        QCOMPARE(number(db, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType = 52")), 0.0);
        QCOMPARE(movements(db, QStringLiteral("KL")), 45.0);
        w->Logic().mbChanged = false;
        w->close();
    }
};

SPADESK_TEST_MAIN(TestStockCheckEntry)
} // namespace tst_stockcheckentry
#include "tst_stockcheckentry.moc"

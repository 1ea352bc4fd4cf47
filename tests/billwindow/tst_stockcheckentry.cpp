// A stock check of the front desk's warehouse through its bill window, its lines entered every
// way a line comes in: scanned bar codes (each scan counts one more), the quick boxes (the
// quantity typed is the count), a line referenced from a receipt, a line copied by the bill
// finder, rows of an import, a list of item codes, the goods picker. Each line shows the
// warehouse's stock at the moment of counting as its book, what was counted and the
// difference, worth the difference at the goods' cost; the saved check leaves exactly what
// was counted, on both engines.

#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "DlgOrderFixture.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderBarcode.h"
#include "OrderImpBarCode.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlMtl.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_stockcheckentry
{
const QString kDesk = QStringLiteral("前台仓");
const QString kColaBarCode = QStringLiteral("6900000000011");

double number(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

// The stock of the goods in the front desk's warehouse: its stock row and the sum of its
// movements, which agree.
double stockRow(DbAdo &db, const QString &code)
{
    return number(db, QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?"), {kDesk, code});
}
double movements(DbAdo &db, const QString &code)
{
    return number(db, QStringLiteral("Select Sum(Amount*IOType) From v_cjkc Where CkName = ? And CLCode = ?"), {kDesk, code});
}

// Cola (cost 2.5), beer (4) and peanuts (3) received into 前台仓 in the morning (50, 60 and 10;
// the receipt's peanuts at 3.2), then sold at the front desk at noon (5, 8 and 2): the book in
// the evening is 45, 52 and 8. The clock stands in the evening.
bool receivedAndSold(DbAdo &db)
{
    const QStringList sql{
        "Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice) Values (1, 'KL', '可乐', '瓶', '"
            + kColaBarCode + "', 2.5, 5)",
        "Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (2, 'PJ', '啤酒', '瓶', 4, 8)",
        "Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (3, 'HS', '花生', '包', 3, 6)",
        "Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, InCK) Values (1, 'RK1', 31, #2024-05-06 08:00:00#, '前台仓')",
        "Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, AmountExec, IOType, "
        "CJPrice, CostPrice) Values (1, 'RK1', 1, '前台仓', 'KL', '可乐', '瓶', 50, 0, 1, 2.5, 2.5)",
        "Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, AmountExec, IOType, "
        "CJPrice, CostPrice) Values (2, 'RK1', 2, '前台仓', 'PJ', '啤酒', '瓶', 60, 0, 1, 4, 4)",
        "Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, AmountExec, IOType, "
        "CJPrice, CostPrice, Cess) Values (3, 'RK1', 3, '前台仓', 'HS', '花生', '包', 10, 0, 1, 3.2, 3.2, 13)",
        "Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Unit, MtlType, Amount, CJPrice, XFDate) "
        "Values (1, 'XF1', '前台仓', 'KL', '可乐', '瓶', 0, 5, 5, #2024-05-06 12:00:00#)",
        "Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Unit, MtlType, Amount, CJPrice, XFDate) "
        "Values (2, 'XF2', '前台仓', 'PJ', '啤酒', '瓶', 0, 8, 8, #2024-05-06 12:00:00#)",
        "Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Unit, MtlType, Amount, CJPrice, XFDate) "
        "Values (3, 'XF3', '前台仓', 'HS', '花生', '包', 0, 2, 6, #2024-05-06 12:00:00#)",
    };
    for (const QString &s : sql)
        if (!db.ExecuteSql(s)) {
            qWarning("%s: %s", qPrintable(s), qPrintable(db.LastError()));
            return false;
        }
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(20, 0, 0)));
    return true;
}

// The evening's new stock check of the warehouse (none: not chosen yet) in its window, after
// the day's receipts and sales.
dlgOrder *eveningCheck(DbAdo &db, const QString &warehouse = kDesk)
{
    if (!receivedAndSold(db))
        return nullptr;
    gRun().OperatorName = QStringLiteral("Admin");
    gParmSet().MoneyLen = 2;
    windowLayouts();
    dlgOrder *w = openBill(52);
    if (!w)
        return nullptr;
    ControlItem *ck = w->Header().Items().GetItem(QStringLiteral("InCK"));
    if (!ck)
        return nullptr;
    ck->SetText(warehouse);
    return w;
}

// The user picks the warehouse from the header's list.
void chooseWarehouse(dlgOrder *w, const QString &warehouse)
{
    ControlItem *ck = w->Header().Items().GetItem(QStringLiteral("InCK"));
    QVERIFY(ck && ck->cmbBox);
    ck->SetText(warehouse);
    QCOMPARE(ck->Text(), warehouse);
    emit ck->cmbBox->activated(ck->cmbBox->currentIndex());
}

// 100 cola and 30 beer received into 总仓 in the morning.
bool mainWarehouseStock(DbAdo &db)
{
    return db.ExecuteSql("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, InCK) Values (2, 'RK2', 31, "
                         "#2024-05-06 08:00:00#, '总仓')")
           && db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, "
                            "AmountExec, IOType, CJPrice, CostPrice) Values (4, 'RK2', 1, '总仓', 'KL', '可乐', '瓶', 100, "
                            "0, 1, 2.5, 2.5)")
           && db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, "
                            "AmountExec, IOType, CJPrice, CostPrice) Values (5, 'RK2', 2, '总仓', 'PJ', '啤酒', '瓶', 30, "
                            "0, 1, 4, 4)");
}

double stockIn(DbAdo &db, const QString &ck, const QString &code)
{
    return number(db, QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?"), {ck, code});
}

// The row's engine (column "kind") with the day's receipts and sales, and the evening's check
// in its window, messages recorded.
#define OPEN_EVENING_CHECK(env, db, msgs, w)                                                                          \
    QFETCH(int, kind);                                                                                                \
    TESTDB_OPEN(env, kind);                                                                                           \
    DbAdo &db = *env.Db();                                                                                            \
    RecordingMsgService msgs;                                                                                         \
    dlgOrder *w = eveningCheck(db);                                                                                   \
    QVERIFY(w)

// 保存, and the window says it saved (its only message).
bool saved(dlgOrder *w, RecordingMsgService &msgs)
{
    msgs.Clear();
    w->Button(QStringLiteral("Save"));
    if (msgs.calls.size() == 1 && msgs.LastText() == QStringLiteral("已经成功保存到数据库中!"))
        return true;
    qWarning("%s", qPrintable(msgs.LastText()));
    return false;
}

// The grid's line of the goods: book, counted, difference and money as the row shows them.
struct Shown
{
    int lines = 0;  // lines of the goods
    double book = 0, counted = 0, difference = 0, money = 0, price = 0;
};
Shown shown(dlgOrder *w, const QString &code)
{
    FlexGrid &g = w->LineGrid();
    const auto cell = [&](int r, const char *key) { return Vb::Val(g.TextMatrix(r, g.ColIndex(QLatin1String(key)))); };
    Shown s;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.TextMatrix(r, g.ColIndex(QStringLiteral("CLCode"))) != code)
            continue;
        ++s.lines;
        s.book = cell(r, "QMAmount");
        s.counted = cell(r, "AmountExec");
        s.difference = cell(r, "Amount");
        s.money = cell(r, "SumP");
        s.price = cell(r, "CJPrice");
    }
    return s;
}

// The goods' one line shows its book, what was counted and the difference, at cost.
void showsLine(dlgOrder *w, const QString &code, double book, double counted, double cost)
{
    const Shown s = shown(w, code);
    QCOMPARE(s.lines, 1);
    QCOMPARE(s.book, book);
    QCOMPARE(s.counted, counted);
    QCOMPARE(s.difference, counted - book);
    QCOMPARE(s.price, cost);
    QCOMPARE(s.money, (counted - book) * cost);
}

// The ways a line enters the check. counted is what each brings (the picker brings the book).
enum Way { Scan, Quick, Referenced, Copied, Imported, CodeList, Picked, Replaced };

void enterLine(dlgOrder *w, DbAdo &db, Way way, const QString &code, double counted)
{
    OrderLineBar *bar = w->LineEntry();
    QVERIFY(bar);
    switch (way) {
    case Scan:
        for (int i = 0; i < int(counted); ++i)
            enter(bar->BarCodeBox(), kColaBarCode);
        break;
    case Quick:
        enter(bar->CodeBox(), code);
        enter(bar->AmountBox(), Vb::NumToText(counted));
        break;
    case Referenced: {
        // The related-bill picker hands back one line of the receipt: its open quantity.
        const int id = int(number(db, QStringLiteral("Select ID From JXC_IOCKCJB Where BillCode = 'RK1' And CLCode = ?"), {code}));
        QVERIFY(w->InsertMtlByRelOrder(QStringLiteral("RK1"), 31, code, id));
        break;
    }
    case Copied: {
        // The bill finder's 引用: the goods as they are now, at the earlier line's price and quantity.
        clsMtlPtr m = GetMtlFromDBByCode(code, 2, QStringLiteral("Code"), &db);
        m->SalePrice = 9;
        m->SetAmount(counted);
        w->InsertMtl(m, true);
        break;
    }
    case CodeList: {
        // A list of the goods' item codes handed back by the import window: each counts one.
        w->Lines()->Quick.CLCode = code;
        FlexGrid rows;
        keyedGrid(rows, {QStringLiteral("N"), QStringLiteral("BarCode")});
        rows.SetRows(1 + int(counted));
        for (int i = 1; i <= int(counted); ++i)
            rows.SetTextMatrix(i, 1, QStringLiteral("C%1").arg(i));
        rows.Select(1, 1, int(counted), 1);
        GridImpMtlByBarCode(*w->Lines(), rows);
        break;
    }
    case Picked:
        // The goods picker's answer: at the book, for the user to count.
        QVERIFY(bar->InsertMtl(GetMtlFromDBByCode(code, 1, QStringLiteral("Code"), &db)));
        break;
    case Replaced:
        // The picker's answer in place of a line counted already: the goods counted anew.
        enter(bar->CodeBox(), QStringLiteral("KL"));
        enter(bar->AmountBox(), QStringLiteral("3"));
        bar->ReplaceMtl(GetMtlFromDBByCode(code, 1, QStringLiteral("Code"), &db));
        QCOMPARE(shown(w, QStringLiteral("KL")).lines, 0);
        break;
    case Imported: {
        // A row of a file matched to the line grid's columns: the code and 盘点数量.
        FlexGrid rows;
        keyedGrid(rows, {QString(), QStringLiteral("CLCode"), QStringLiteral("AmountExec")});
        rows.SetRows(3);
        rows.SetTextMatrix(2, 0, QStringLiteral("1"));
        rows.SetTextMatrix(2, 1, code);
        rows.SetTextMatrix(2, 2, Vb::NumToText(counted));
        rows.SetIsSelected(2, true);
        GridImpMtlByCode(*w->Lines(), rows, false);
        break;
    }
    }
}

// A code typed into a new row of the line grid.
void typeCode(dlgOrder *w, const QString &code)
{
    w->LineEntry()->RunCommand(1060, QStringLiteral("增加"));
    FlexGrid &g = w->LineGrid();
    const int row = g.Rows() - 1;
    QVERIFY(g.BeginEdit(row, g.ColIndex(QStringLiteral("CLCode"))));
    g.SetEditText(code);
    QVERIFY(g.CommitEdit());
}

// A number typed into the goods' line cell; false when the cell refused it.
bool typeCell(dlgOrder *w, const QString &code, const char *key, const QString &text)
{
    FlexGrid &g = w->LineGrid();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, g.ColIndex(QStringLiteral("CLCode"))) == code) {
            if (!g.BeginEdit(r, g.ColIndex(QLatin1String(key))))
                return false;
            g.SetEditText(text);
            return g.CommitEdit();
        }
    return false;
}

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
            QTest::addRow("%s copied by the finder", e) << kind << int(Copied) << "HS" << 7.0 << 8.0 << 3.0;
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

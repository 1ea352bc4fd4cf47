#pragma once
// A stock check of the front desk's warehouse through its bill window: the day's receipts and
// sales, the window, the ways a line comes in, and what its rows and the stock show.

#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "DlgOrderFixture.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderBarcode.h"
#include "OrderCopyLines.h"
#include "OrderImpBarCode.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlMtl.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace stockcheck
{
inline const QString kDesk = QStringLiteral("前台仓");
inline const QString kColaBarCode = QStringLiteral("6900000000011");

inline double number(DbAdo &db, const QString &sql, const QVariantList &args = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, args);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

// The stock of the goods in the front desk's warehouse: its stock row and the sum of its
// movements, which agree.
inline double stockRow(DbAdo &db, const QString &code)
{
    return number(db, QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?"), {kDesk, code});
}
inline double movements(DbAdo &db, const QString &code)
{
    return number(db, QStringLiteral("Select Sum(Amount*IOType) From v_cjkc Where CkName = ? And CLCode = ?"), {kDesk, code});
}

// Cola (cost 2.5), beer (4) and peanuts (3) received into 前台仓 in the morning (50, 60 and 10;
// the receipt's peanuts at 3.2), then sold at the front desk at noon (5, 8 and 2): the book in
// the evening is 45, 52 and 8. The clock stands in the evening.
inline bool receivedAndSold(DbAdo &db)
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
inline dlgOrder *eveningCheck(DbAdo &db, const QString &warehouse = kDesk)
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
inline void chooseWarehouse(dlgOrder *w, const QString &warehouse)
{
    ControlItem *ck = w->Header().Items().GetItem(QStringLiteral("InCK"));
    QVERIFY(ck && ck->cmbBox);
    ck->SetText(warehouse);
    QCOMPARE(ck->Text(), warehouse);
    emit ck->cmbBox->activated(ck->cmbBox->currentIndex());
}

// 100 cola and 30 beer received into 总仓 in the morning.
inline bool mainWarehouseStock(DbAdo &db)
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

inline double stockIn(DbAdo &db, const QString &ck, const QString &code)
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
inline bool saved(dlgOrder *w, RecordingMsgService &msgs)
{
    msgs.Clear();
    w->Button(QStringLiteral("Save"));
    if (msgs.calls.size() == 1 && msgs.LastText() == QStringLiteral("已经成功保存到数据库中!"))
        return true;
    qWarning("%s", qPrintable(msgs.LastText()));
    return false;
}

// 修改: the stored bill written again, and the window says so (its only message).
inline bool changed(dlgOrder *w, RecordingMsgService &msgs)
{
    msgs.Clear();
    w->Button(QStringLiteral("edit"));
    if (msgs.calls.size() == 1 && msgs.LastText() == QStringLiteral("保存或修改单据成功！"))
        return true;
    qWarning("%s", qPrintable(msgs.LastText()));
    return false;
}

inline void closeWindow(dlgOrder *w)
{
    w->Logic().mbChanged = false;
    w->close();
}

// The grid's line of the goods: book, counted, difference and money as the row shows them.
struct Shown
{
    int lines = 0;  // lines of the goods
    double book = 0, counted = 0, difference = 0, money = 0, price = 0;
};
inline Shown shown(dlgOrder *w, const QString &code)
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
inline void showsLine(dlgOrder *w, const QString &code, double book, double counted, double cost)
{
    const Shown s = shown(w, code);
    QCOMPARE(s.lines, 1);
    QCOMPARE(s.book, book);
    QCOMPARE(s.counted, counted);
    QCOMPARE(s.difference, counted - book);
    QCOMPARE(s.price, cost);
    QCOMPARE(s.money, (counted - book) * cost);
}

// The ways a line enters the check. counted is what each brings (the picker and a line copied
// from a bill other than a check bring the book).
enum Way { Scan, Quick, Referenced, Copied, Imported, CodeList, Picked, Replaced };

inline void enterLine(dlgOrder *w, DbAdo &db, Way way, const QString &code, double counted)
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
        // The bill finder's 引用 of the receipt's line: the goods, not the quantity received.
        const clsMtlPtr m = CopiedLineOf(code, QStringLiteral("RK1"), 9, 10, &db);
        QVERIFY(m);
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
inline void typeCode(dlgOrder *w, const QString &code)
{
    w->LineEntry()->RunCommand(1060, QStringLiteral("增加"));
    FlexGrid &g = w->LineGrid();
    const int row = g.Rows() - 1;
    QVERIFY(g.BeginEdit(row, g.ColIndex(QStringLiteral("CLCode"))));
    g.SetEditText(code);
    QVERIFY(g.CommitEdit());
}

// A number typed into the goods' line cell; false when the cell refused it.
inline bool typeCell(dlgOrder *w, const QString &code, const char *key, const QString &text)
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
} // namespace stockcheck

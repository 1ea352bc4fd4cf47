// A bill typed through its window as a user types: a line's quantity or price, the header's
// remark or discount typed with Enter, then typed again and left without Enter, then 保存 —
// what is stored is what the window shows, on both engines; a member card typed and not
// entered is read at 保存 and stores nothing the user has not seen.

#include "Clock.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "DlgOrderFixture.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "LineGridFixture.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "PopWindows.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "FlexGridView.h"
#include "dlgOrder.h"
#include "mdlDbSys.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_billtyped
{
double number(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

// The cell of the first line typed over by key clicks in the grid, then left with Enter or
// not at all.
void typeCell(dlgOrder *w, const char *key, const QString &text, bool enter)
{
    FlexGrid &g = w->LineGrid();
    FlexGridView *view = w->LineView();
    QApplication::setActiveWindow(w);
    view->setFocus();
    g.SetRow(g.FixedRows());
    g.SetCol(g.ColIndex(QLatin1String(key)));
    QTest::keyClick(view, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != view);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    if (enter)
        QTest::keyClick(editor, Qt::Key_Return);
}

void typeHeader(dlgOrder *w, const char *field, const QString &text, bool enter)
{
    ControlItem *c = w->Header().Items().GetItem(QLatin1String(field));
    QVERIFY2(c && c->txtBox, field);
    QApplication::setActiveWindow(w);
    c->txtBox->setFocus();
    c->txtBox->selectAll();
    QTest::keyClick(c->txtBox, Qt::Key_Backspace);
    QTest::keyClicks(c->txtBox, text);
    if (enter)
        QTest::keyClick(c->txtBox, Qt::Key_Return);
}

QString cell(dlgOrder *w, const char *key)
{
    FlexGrid &g = w->LineGrid();
    return g.TextMatrix(g.FixedRows(), g.ColIndex(QLatin1String(key)));
}

// Water (0101, bought at 1.50) from 甲供应商: a new 采购入库单 into 总仓 in its window, 2 of
// it typed into the quick boxes.
dlgOrder *receiptOfWater(DbAdo &db)
{
    if (!db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (1, '0101', '矿泉水', '瓶', 1.5, 3)")
        || !db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供应商')"))
        return nullptr;
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(20, 0, 0)));
    gRun().OperatorName = QStringLiteral("Admin");
    gParmSet().MoneyLen = 2;
    windowLayouts();
    RegisterPopupWindows();
    dlgOrder *w = openBill(31);
    if (!w)
        return nullptr;
    w->show();
    w->Header().Items().GetItem(QStringLiteral("Vender"))->SetText(QStringLiteral("甲供应商"));
    w->Header().Items().GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("总仓"));
    enter(w->LineEntry()->CodeBox(), QStringLiteral("0101"));
    enter(w->LineEntry()->AmountBox(), QStringLiteral("2"));
    return w;
}

class TestBillTyped : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A 采购入库单 of water typed through its window: a line's figure typed with Enter,
    // then typed again and left without Enter, and 保存 — the bill stored is the one shown.
    void typedBackStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const auto &[kind, name] : {std::pair{0, "sqlite"}, std::pair{1, "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            QTest::addRow("%s price", name) << kind << QStringLiteral("CJPrice") << QStringLiteral("2") << QStringLiteral("1.8");
            QTest::addRow("%s amount", name) << kind << QStringLiteral("Amount") << QStringLiteral("5") << QStringLiteral("3");
        }
    }
    void typedBackStored()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        dlgOrder *w = receiptOfWater(db);
        QVERIFY(w);
        typeHeader(w, "Remark", QStringLiteral("first"), true);
        typeHeader(w, "Remark", QStringLiteral("second"), false);

        typeCell(w, qPrintable(key), first, true);
        typeCell(w, qPrintable(key), second, false);
        msgs.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        // What the window shows once saved is what was stored, the figure typed last.
        QCOMPARE(Vb::Val(cell(w, qPrintable(key))), Vb::Val(second));
        const QString line = QStringLiteral("From JXC_IOCKCJB Where CLCode = '0101'");
        QCOMPARE(number(db, "Select Amount " + line), Vb::Val(cell(w, "Amount")));
        QCOMPARE(number(db, "Select CJPrice " + line), Vb::Val(cell(w, "CJPrice")));
        QCOMPARE(number(db, "Select SumP " + line), Vb::Val(cell(w, "SumP")));
        QCOMPARE(number(db, "Select TotalPrice From JXC_IOCK Where OrderType = 31"), Vb::Val(cell(w, "SumP")));
        RecordsetPtr rs = db.OpenRecordset("Select Remark From JXC_IOCK Where OrderType = 31");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(Vb::CStr(rs->Value(0)), QStringLiteral("second"));
        w->Logic().mbChanged = false;
        w->close();
    }
    // A header discount (a layout may show one) typed with Enter, then typed again and 保存
    // with the focus still in the field: the lines take the discount typed last, as leaving
    // the field would have given them.
    void headerDiscountTypedBack_data() { TestDb::AddKinds(); }
    void headerDiscountTypedBack()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        QVERIFY(gDbSys->ExecuteSql("Insert Into OrderField (ID, ObjID, Code, Title, Style, Row, Col) "
                                   "Values (3199, 31, 'Agio', '折扣', 0, 6, 2)"));
        dlgOrder *w = receiptOfWater(db);
        QVERIFY(w);
        // A remark typed before the discount stays as typed when the bill is shown again.
        typeHeader(w, "Remark", QStringLiteral("first"), false);
        typeHeader(w, "Agio", QStringLiteral("0.9"), true);
        QCOMPARE(Vb::Val(cell(w, "CJPrice")), 1.35);
        QCOMPARE(w->Header().Items().GetItem(QStringLiteral("Remark"))->Text(), QStringLiteral("first"));
        typeHeader(w, "Agio", QStringLiteral("0.8"), false);
        msgs.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(Vb::Val(cell(w, "CJPrice")), 1.2);
        QCOMPARE(number(db, "Select CJPrice From JXC_IOCKCJB Where CLCode = '0101'"), 1.2);
        QCOMPARE(number(db, "Select TotalPrice From JXC_IOCK Where OrderType = 31"), 2.4);
        w->Logic().mbChanged = false;
        w->close();
    }
    // A member card number (a layout may show the field) typed and 保存 with the focus still
    // in the field: read as Enter reads it. His discount changes the lines, so nothing is
    // stored until the user has seen them, and the next 保存 stores them; an unknown number
    // is refused and stores nothing.
    void memberCardTypedNotEntered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        for (const auto &[kind, name] : {std::pair{0, "sqlite"}, std::pair{1, "postgres"}}) {
            QTest::addRow("%s member", name) << kind << QStringLiteral("M01")
                                             << QStringLiteral("会员卡已变更，折扣和金额已重新计算，请核对后再保存！");
            QTest::addRow("%s unknown", name) << kind << QStringLiteral("M99") << QStringLiteral("编号M99不存在，请重新输入!");
        }
    }
    void memberCardTypedNotEntered()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        QVERIFY(gDbSys->ExecuteSql("Insert Into OrderField (ID, ObjID, Code, Title, Style, Row, Col) "
                                   "Values (3198, 31, 'customercode', '会员卡号', 0, 6, 2)"));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, YHAgio) Values (1, 'M01', '王五', 0.8)"));
        dlgOrder *w = receiptOfWater(db);
        QVERIFY(w);
        typeHeader(w, "customercode", typed, false);
        msgs.Clear();
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), refusal);
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(number(db, "Select Count(*) From JXC_IOCK Where OrderType = 31"), 0.0);
        if (typed == QLatin1String("M01")) {
            QCOMPARE(Vb::Val(cell(w, "CJPrice")), 1.2);
            msgs.Clear();
            w->Button(QStringLiteral("Save"));
            QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
            QCOMPARE(number(db, "Select CJPrice From JXC_IOCKCJB Where CLCode = '0101'"), 1.2);
        } else {
            QCOMPARE(Vb::Val(cell(w, "CJPrice")), 1.5);
        }
        w->Logic().mbChanged = false;
        w->close();
    }
};

SPADESK_TEST_MAIN(TestBillTyped)
} // namespace tst_billtyped
#include "tst_billtyped.moc"

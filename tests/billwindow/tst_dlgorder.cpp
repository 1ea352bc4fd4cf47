// The bill window over its logic: a purchase and a sale typed into the window, saved from
// the toolbar, shown again, paged, audited and voided, with the stock they leave; the
// toolbars of a bill type; the opener of the bill command ids.

#include "Clock.h"
#include "FileDialogService.h"
#include "DlgOrderFixture.h"
#include "ControlItems.h"
#include "DlgOrderFixture.h"
#include "FlexGrid.h"
#include "FormPanel.h"
#include "OrderCodeLines.h"
#include "OrderLineBar.h"
#include "OrderLineMenu.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlMtlGrid.h"
#include "mdlSoftParm.h"
#include "mdlParmSet.h"
#include "mdlRights.h"
#include "clsPerm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

namespace tst_dlgorder
{
// The header's party and warehouses as the user types them.
void typeHeader(dlgOrder *w, const QString &party)
{
    ControlItems &items = w->Header().Items();
    items.GetItem(QStringLiteral("InCK")) ? items.GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("总仓")) : void();
    items.GetItem(QStringLiteral("OutCK")) ? items.GetItem(QStringLiteral("OutCK"))->SetText(QStringLiteral("总仓")) : void();
    if (ControlItem *v = items.GetItem(QStringLiteral("Vender")))
        v->SetText(party);
    if (ControlItem *c = items.GetItem(QStringLiteral("Customer")))
        c->SetText(party);
}

// A line of goods typed into the grid's row (counted from the first line), the row added
// when the grid has none there yet.
void typeLine(dlgOrder *w, int line, const QString &code, double amount, double price)
{
    FlexGrid &g = w->LineGrid();
    if (g.Rows() <= g.FixedRows() + line)
        g.SetRows(g.FixedRows() + line + 1);
    auto m = clsMtl::New();
    m->Code = code;
    m->name = QStringLiteral("毛巾");
    m->Unit = QStringLiteral("条");
    m->SetAmount(amount);
    m->SetAgio(1);
    m->SetCJPrice(price);
    UpdateMtlToGrid(g, m, g.FixedRows() + line, true);
}

// The header and one line as the user types them.
void type(dlgOrder *w, const QString &party, double amount, double price)
{
    typeHeader(w, party);
    typeLine(w, 0, QStringLiteral("G1"), amount, price);
}

// The header's label that shows one of the texts (the owed money, the audit or the quote flag).
QLabel *labelShowing(dlgOrder *w, const QStringList &texts)
{
    for (QLabel *l : w->findChildren<QLabel *>())
        for (const QString &t : texts)
            if (l->text().startsWith(t))
                return l;
    return nullptr;
}

double stock(DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordsetParams("Select Amount From JXC_CKCJB Where CLCode = 'G1' And CKName = ?", {QStringLiteral("总仓")});
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

class TestDlgOrder : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void purchaseAndSaleThroughTheWindow_data() { TestDb::AddKinds(); }
    void purchaseAndSaleThroughTheWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("张三");
        gRun().AutoCKTip = 1;
        gParmSet().GoodsPriceCalcType = 1;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', '毛巾', 0)", {}));
        RecordingMsgService msgs;
        windowLayouts();

        dlgOrder *buy = openBill(31);
        QVERIFY(buy);
        QCOMPARE(buy->windowTitle(), QStringLiteral("采购入库单"));
        QVERIFY(buy->Action(QStringLiteral("relorder"))->isVisible() || !buy->Logic().Commands().quoteBar);
        type(buy, QStringLiteral("甲供应商"), 10, 5);
        buy->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(stock(db), 10.0);
        shotDialog(buy, QStringLiteral("dlgOrder31-saved"));

        dlgOrder *sell = openBill(41);
        QVERIFY(sell);
        type(sell, QStringLiteral("乙客户"), 4, 9);
        sell->Button(QStringLiteral("Save"));
        QCOMPARE(stock(db), 6.0);
        QCOMPARE(Vb::Val(Vb::CStr(db.OpenRecordsetParams("Select CostPrice From Pub_CJB Where Code = 'G1'", {})->Value(0))), 5.0);

        // Shown again by paging: the line is back in the grid.
        buy->Button(QStringLiteral("Add"));
        QCOMPARE(buy->Logic().Order().ID, 0);
        buy->Button(QStringLiteral("Pre"));
        QCOMPARE(buy->Logic().Lines.size(), 1);
        FlexGrid &g = buy->LineGrid();
        QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("CLCode"))), QStringLiteral("G1"));
        buy->Button(QStringLiteral("Next"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经是最后项了"));

        // The receipt's drop-down offers its return after the execute items.
        QStringList operKeys;
        for (QAction *a : buy->Action(QStringLiteral("Oper"))->menu()->actions())
            if (!a->isSeparator())
                operKeys << (a->objectName().isEmpty() ? a->text() : a->objectName());
        QCOMPARE(operKeys.join(QLatin1Char(',')), QStringLiteral("执行,反执行,引用完成,反引用,buildcgthd"));

        // Audited: captions change, the bill is locked.
        buy->Button(QStringLiteral("Audit"));
        QCOMPARE(buy->Action(QStringLiteral("Audit"))->text(), QStringLiteral("反审"));
        shotDialog(buy, QStringLiteral("dlgOrder31-audited"));
        buy->Button(QStringLiteral("Audit"));
        QCOMPARE(buy->Action(QStringLiteral("Audit"))->text(), QStringLiteral("审核"));

        // Voided from the delete button when deletes become voids.
        gParmSet().DelState = 1;
        sell->Button(QStringLiteral("First"));
        QCOMPARE(sell->Action(QStringLiteral("Delete"))->text(), QStringLiteral("作废"));
        sell->Button(QStringLiteral("Delete"));
        QCOMPARE(sell->Logic().Order().FlagE, -1);
        QCOMPARE(stock(db), 10.0);
        // A voided bill is not executed or marked referenced again.
        QVERIFY(!sell->Action(QStringLiteral("Oper"))->isEnabled());
        QVERIFY(buy->Action(QStringLiteral("Oper"))->isEnabled());
        shotDialog(sell, QStringLiteral("dlgOrder41-voided"));
        // The close asks nothing for an unchanged bill and stores the options.
        sell->close();
        buy->close();
    }

    // A receipt or an issue with a negative quantity is refused with the return bill to use,
    // nothing stored and the bill kept as typed; its return bill takes the goods back.
    void negativeQuantityRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("told");
        for (int k = 0; k < 2; ++k) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(QStringLiteral("%1 receipt").arg(e)))
                << k << 31 << QStringLiteral("商品[G1]的数量为负数：采购入库单不能保存负数量，退货请开采购退货单！");
            QTest::newRow(qPrintable(QStringLiteral("%1 issue").arg(e)))
                << k << 41 << QStringLiteral("商品[G1]的数量为负数：销售出库单不能保存负数量，退货请开销售退货单！");
        }
    }
    void negativeQuantityRefused()
    {
        QFETCH(int, kind);
        QFETCH(int, billType);
        QFETCH(QString, told);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gRun().OperatorName = QStringLiteral("张三");
        gRun().AutoCKTip = 1;
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', '毛巾', 0)", {}));
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(billType);
        QVERIFY(w);
        type(w, QStringLiteral("甲供应商"), -5, 5);
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), told);
        QCOMPARE(Vb::Val(Vb::CStr(db.OpenRecordsetParams("Select Count(*) From JXC_IOCK Where OrderType = ?", {billType})->Value(0))), 0.0);
        QCOMPARE(w->Logic().Lines.size(), 1);
        QCOMPARE(w->Logic().Lines.first()->Amount(), -5.0);
        // Put right, the same receipt is stored.
        if (billType == 31) {
            typeLine(w, 0, QStringLiteral("G1"), 5, 5);
            w->Button(QStringLiteral("Save"));
            QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        }
        w->Logic().mbChanged = false;
        w->close();
    }

    // The header's labels show the bill in view: a new bill after a saved one owes nothing
    // and carries none of its lines, paging shows each bill's own money and flags, and so
    // does the empty window the last delete leaves.
    void statusLabelsFollowTheBill_data() { TestDb::AddKinds(); }
    void statusLabelsFollowTheBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, 'G1', '毛巾', 0)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (2, 'G2', '浴巾', 0)"));
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        const auto bills = [&db, w] {
            const QString sql = "Select Count(*) From " + w->Logic().mstrTable + " Where OrderType = 31";
            return Vb::Val(Vb::CStr(db.OpenRecordset(sql)->Value(0)));
        };

        type(w, QStringLiteral("甲供应商"), 24, 4);
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QLabel *owed = labelShowing(w, {QStringLiteral("未收付款")});
        QVERIFY(owed);
        QCOMPARE(owed->text(), QStringLiteral("未收付款：96"));
        QLabel *audit = w->FlagLabel();
        QLabel *quote = labelShowing(w, {QStringLiteral("未引用")});
        QVERIFY(quote);

        // 增加: a new bill with nothing of the saved one, not even in its empty entry row.
        w->Button(QStringLiteral("Add"));
        QCOMPARE(w->Logic().Order().ID, 0);
        QCOMPARE(owed->text(), QStringLiteral("无欠款"));
        QCOMPARE(owed->styleSheet(), QString());
        QCOMPARE(w->Logic().Order().TotalPrice, 0.0);
        QCOMPARE(audit->text(), QStringLiteral("未审核"));
        QCOMPARE(quote->text(), QStringLiteral("未引用"));
        typeHeader(w, QStringLiteral("甲供应商"));
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("单据没有数据，将无法保存！"));
        QCOMPARE(bills(), 1.0);

        // A second bill of two lines, audited; paging shows each bill's own.
        typeLine(w, 0, QStringLiteral("G1"), 1, 10);
        typeLine(w, 1, QStringLiteral("G2"), 2, 5);
        w->Button(QStringLiteral("Save"));
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(owed->text(), QStringLiteral("未收付款：20"));
        w->Button(QStringLiteral("Audit"));
        QCOMPARE(audit->text(), QStringLiteral("已审核"));
        for (const char *key : {"Pre", "First"}) {
            w->Button(QString::fromLatin1(key));
            QCOMPARE(owed->text(), QStringLiteral("未收付款：96"));
            QCOMPARE(w->Logic().Order().TotalPrice, 96.0);
            QCOMPARE(audit->text(), QStringLiteral("未审核"));
            w->Button(QStringLiteral("Last"));
            QCOMPARE(owed->text(), QStringLiteral("未收付款：20"));
            QCOMPARE(audit->text(), QStringLiteral("已审核"));
        }

        // Deleting the first bill shows the next one; deleting that leaves an empty window.
        w->Button(QStringLiteral("First"));
        w->Button(QStringLiteral("Delete"));
        QCOMPARE(owed->text(), QStringLiteral("未收付款：20"));
        QCOMPARE(audit->text(), QStringLiteral("已审核"));
        w->Button(QStringLiteral("Audit"));
        w->Button(QStringLiteral("Delete"));
        QCOMPARE(bills(), 0.0);
        QVERIFY(!w->Logic().HasOrder());
        QCOMPARE(owed->text(), QStringLiteral("无欠款"));
        QCOMPARE(audit->text(), QStringLiteral("未审核"));
        QCOMPARE(quote->text(), QStringLiteral("未引用"));
        w->close();
    }

    // "导出单价" writes the lines' prices into a price file, "导入单价" gives them to another
    // bill's lines, which then count as changed.
    void priceFileBetweenBills_data() { TestDb::AddKinds(); }
    void priceFileBetweenBills()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        RecordingMsgService msgs;
        ScriptedFileDialogService files;
        windowLayouts();
        const QString path = env.Path(QStringLiteral("价格.mtl"));
        dlgOrder *buy = openBill(31);
        QVERIFY(buy);
        type(buy, QStringLiteral("甲供应商"), 10, 5);
        files.Answer(path);
        buy->Action(QStringLiteral("expprice"))->trigger();
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功导出！"));

        dlgOrder *sell = openBill(41);
        QVERIFY(sell);
        type(sell, QStringLiteral("乙客户"), 4, 9);
        FlexGrid &g = sell->LineGrid();
        files.Answer(path);
        sell->Action(QStringLiteral("impprice"))->trigger();
        QCOMPARE(msgs.LastText(), QStringLiteral("已经成功导入！"));
        QCOMPARE(g.RowObject<clsMtl>(g.FixedRows())->CJPrice(), 5.0);
        QVERIFY(sell->Logic().mbChanged);
        msgs.SetDefaultAnswer(MsgService::No);
        sell->close();
        buy->close();
    }

    // The templates a bill type offers are the window's choice of template: the bill type's
    // own first as shipped, or alone when it lists none; the chosen one prints and is preselected next time.
    void reportTemplates()
    {
        TESTDB_OPEN(env, 0);
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(41);
        QVERIFY(w);
        auto *files = w->findChild<QComboBox *>(QStringLiteral("cmbFile"));
        QVERIFY(files);
        // As shipped: the bill's own template first and preselected, then the grouped list
        // that the bill finder's batch print fills.
        QCOMPARE(files->count(), 2);
        QCOMPARE(files->currentText(), QStringLiteral("销售单"));
        w->close();
        QVERIFY(gDbSys->ExecuteSql("Delete From OrderDftRpt Where ObjID = 41"));
        w = openBill(41);
        QVERIFY(w);
        files = w->findChild<QComboBox *>(QStringLiteral("cmbFile"));
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->currentText(), QStringLiteral("销售单"));
        w->close();

        QVERIFY(gDbSys->ExecuteSql("Insert Into OrderDftRpt (ID, ObjID, FileName, OrderNo) Values "
                                   "(1, 41, '销售单', 1), (2, 41, '销售单(小票)', 2), (3, 31, '采购单', 1)"));
        w = openBill(41);
        QVERIFY(w);
        files = w->findChild<QComboBox *>(QStringLiteral("cmbFile"));
        QCOMPARE(files->count(), 2);
        QCOMPARE(files->currentText(), QStringLiteral("销售单"));
        files->setCurrentIndex(1);
        emit files->activated(1);
        QVERIFY(w->Logic().PrintTemplatePath().endsWith(QStringLiteral("/销售单(小票).tab")));
        w->close();
        w = openBill(41);
        QVERIFY(w);
        QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("cmbFile"))->currentText(), QStringLiteral("销售单(小票)"));
        QVERIFY(w->Logic().PrintTemplatePath().endsWith(QStringLiteral("/销售单(小票).tab")));
        w->close();
    }

    // The code lines' menu removes the selected code lines, after asking; the bill counts
    // as changed. The review entries offer editing instead.
    void detailGridMenu()
    {
        TESTDB_OPEN(env, 0);
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        QCOMPARE(w->Logic().mlDetailGridType, 90);
        FlexGrid &codes = w->DetailGrid();
        ShowCodeLines(codes, QString(), {{"G1", "6900000000011", "11111111", 48}, {"G1", "6900000000011", "22222222", 48}});
        QCOMPARE(codes.Rows() - codes.FixedRows(), 2);
        codes.Select(codes.FixedRows() + 1, 0, codes.FixedRows() + 1, codes.Cols() - 1);
        msgs.SetDefaultAnswer(MsgService::No);
        w->DetailCommand(1126);
        QCOMPARE(codes.Rows() - codes.FixedRows(), 2);
        QVERIFY(!w->Logic().mbChanged);
        msgs.SetDefaultAnswer(MsgService::Yes);
        w->DetailCommand(1126);
        QCOMPARE(codes.Rows() - codes.FixedRows(), 1);
        QCOMPARE(codes.TextMatrix(codes.FixedRows(), codes.ColIndex(QStringLiteral("AntiCode"))), QStringLiteral("11111111"));
        QVERIFY(w->Logic().mbChanged);
        QCOMPARE(DetailMenuItems(90).value(0).id, 1126);
        QCOMPARE(DetailMenuItems(92).value(0).id, 1125);
        QCOMPARE(DetailMenuItems(92).value(1).caption, QStringLiteral("显示隐藏列"));
        msgs.SetDefaultAnswer(MsgService::No);
        w->close();
    }

    // The input-mode buttons show their frame of the quick-entry boxes; the line toolbar's
    // find adds an empty fee line to a fee bill.
    void inputModeAndFind()
    {
        TESTDB_OPEN(env, 0);
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        w->show();
        OrderLineBar *entry = w->LineEntry();
        QVERIFY(entry);
        for (QCheckBox *b : w->findChildren<QCheckBox *>())
            if (b->text() == QStringLiteral("辅助输入"))
                b->setChecked(true);  // the quick-entry boxes
        QVERIFY(entry->isVisibleTo(w));
        QCOMPARE(w->Logic().Options.inputMode, 0);
        QVERIFY(entry->BarCodeBox()->isVisibleTo(w));
        QVERIFY(!entry->CodeBox()->isVisibleTo(w) && !entry->PriceBox()->isVisibleTo(w));
        QRadioButton *manual = nullptr;
        for (QRadioButton *b : w->findChildren<QRadioButton *>())
            if (b->text() == QStringLiteral("手工模式"))
                manual = b;
        QVERIFY(manual);
        manual->click();
        QCOMPARE(w->Logic().Options.inputMode, 1);
        QVERIFY(!entry->BarCodeBox()->isVisibleTo(w));
        QVERIFY(entry->CodeBox()->isVisibleTo(w) && entry->AmountBox()->isVisibleTo(w) && entry->PriceBox()->isVisibleTo(w));
        w->close();

        dlgOrder *pay = openBill(71);
        QVERIFY(pay);
        FlexGrid &g = pay->LineGrid();
        const int rows = g.Rows();
        pay->Action(QStringLiteral("find"))->trigger();
        QCOMPARE(g.Rows(), rows + 1);
        // The fee lines' "查找" quotes related bills: the party is asked for first.
        pay->LineEntry()->RunCommand(13, QStringLiteral("查找"));
        QVERIFY2(msgs.LastText().startsWith(QStringLiteral("请选择")), qPrintable(msgs.LastText()));
        msgs.SetDefaultAnswer(MsgService::No);
        pay->close();
    }

    // The design button's items carry the window's grid and bill-type layout to a style
    // file and back.
    void styleFile()
    {
        TESTDB_OPEN(env, 0);
        RecordingMsgService msgs;
        ScriptedFileDialogService files;
        windowLayouts();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        const QString path = env.Path(QStringLiteral("样式.grd"));
        files.Answer(path);
        w->Action(QStringLiteral("styleexp"))->trigger();
        QCOMPARE(msgs.LastText(), QStringLiteral("成功导出！"));
        QVERIFY(QFileInfo::exists(path));
        files.Answer(path);
        w->Action(QStringLiteral("styleimp"))->trigger();
        QVERIFY2(msgs.LastText().startsWith(QStringLiteral("成功导入")), qPrintable(msgs.LastText()));
        QVERIFY(w->LineGrid().ColIndex(QStringLiteral("CLCode")) >= 0);
        w->close();
    }

    void reviewBillType()
    {
        TESTDB_OPEN(env, 0);
        RegisterBillWindowOpeners();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        QVERIFY(!w->Action(QStringLiteral("relauth"))->isVisible());
        QVERIFY(!w->Action(QStringLiteral("relxsdd"))->isVisible());
        QVERIFY(w->Action(QStringLiteral("relcgjh"))->isVisible());
        QVERIFY(!w->Action(QStringLiteral("OK"))->isVisible());
        // A goods item handed over by a picker becomes a line.
        auto picked = clsMtl::New();
        picked->Code = QStringLiteral("P1");
        picked->name = QStringLiteral("浴巾");
        w->InsertMtl(picked, true);
        QCOMPARE(w->Logic().Lines.size(), 1);
        QVERIFY(w->Logic().mbChanged);
        // A toolbar button is off while its command runs and on again afterwards.
        w->Action(QStringLiteral("Add"))->trigger();
        QVERIFY(w->Action(QStringLiteral("Add"))->isEnabled());
        w->Action(QStringLiteral("Audit"))->trigger();  // an unsaved bill: refused
        QVERIFY(w->Action(QStringLiteral("Audit"))->isEnabled());
        w->close();
    }

    // The line toolbar's 增加 and 删除 are the line entry's commands: the right to delete is
    // checked, the rows are named in the question before they go, and the rows keep their
    // running numbers.
    void lineToolbar()
    {
        TESTDB_OPEN(env, TestDb::Local);
        RecordingMsgService msgs;
        windowLayouts();
        dlgOrder *w = openBill(31);
        QVERIFY(w);
        QAction *add = nullptr, *del = nullptr;
        for (QAction *a : w->LineBar()->actions()) {
            if (a->text() == QStringLiteral("增加"))
                add = a;
            else if (a->text() == QStringLiteral("删除"))
                del = a;
        }
        QVERIFY(add && del);
        type(w, QStringLiteral("甲供应商"), 10, 5);
        FlexGrid &g = w->LineGrid();
        const int fixed = g.FixedRows();
        const int before = g.Rows();
        g.SetRow(fixed);
        add->trigger();
        add->trigger();
        QCOMPARE(g.Rows(), before + 2);
        for (int r = fixed; r < g.Rows(); ++r)
            QCOMPARE(g.TextMatrix(r, 0), QString::number(r - fixed + 1));

        // The third row: the question names it; No keeps it.
        g.SetRow(fixed + 2);
        msgs.Answer(MsgService::No);
        del->trigger();
        QVERIFY2(msgs.LastText().startsWith(QStringLiteral("删除下列行：")), qPrintable(msgs.LastText()));
        QCOMPARE(msgs.calls.last().buttons, int(MsgService::YesNo));
        QCOMPARE(g.Rows(), before + 2);

        // Without the right to delete the user is told so and nothing is asked or removed.
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = w->Logic().mlngMsgID;
        p->PermString = QStringLiteral("AAAXAAAAAA");
        gPermDict.insert(clsPerm::MakeKey(gUserID, p->MsgID), p);
        msgs.Clear();
        del->trigger();
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.LastText(), PermDeniedText());
        QCOMPARE(g.Rows(), before + 2);

        gPermDict.clear();
        msgs.Clear();
        msgs.Answer(MsgService::Yes);
        g.SetRow(fixed);
        del->trigger();
        QCOMPARE(g.Rows(), before + 1);
        QVERIFY(w->Logic().Lines.isEmpty());
        for (int r = fixed; r < g.Rows(); ++r)
            QCOMPARE(g.TextMatrix(r, 0), QString::number(r - fixed + 1));
        w->Logic().mbChanged = false;
        w->close();
    }
};

SPADESK_TEST_MAIN(TestDlgOrder)
} // namespace tst_dlgorder
#include "tst_dlgorder.moc"

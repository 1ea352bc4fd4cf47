// The bill finder window: its modes, the list with its unpaid column and sum row, the checks
// on ticks and typed amounts, and a settlement run from the list.

#include "../billwindow/DlgOrderFixture.h"
#include "DbAdo.h"
#include "FakeMainWindow.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "OrderLines.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgFindOrder.h"
#include "dlgGridSet.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"
#include "mdlSystemFunc.h"
#include "mdlReg.h"
#include "mdlRights.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QtTest>

namespace tst_findorderwindow
{
bool addBill(DbAdo &db, int id, const QString &code, const QString &customer, double total, double settled)
{
    return db.ExecuteSqlParams(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, CustomerCode, Customer, BillDate, TotalPrice, YSFMoney,"
                       " YUSFK, YTMoney, CheckFlag, FlagE) Values (?, ?, 41, ?, ?, ?, ?, ?, ?, 0, 1, 0)"),
        {id, code, QStringLiteral("C-") + customer, customer, QDateTime(QDate::currentDate(), QTime(0, 0)), total, settled,
         settled});
}

int rowOf(const FlexGrid &g, const QString &code)
{
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == code)
            return r;
    return -1;
}

// Types text into a cell of the list and lets the finder check it; true when refused.
bool edit(FlexGrid &g, int row, const char *key, const QString &text)
{
    const int col = g.ColIndex(QLatin1String(key));
    g.SetEditText(text);
    bool cancel = false;
    emit g.ValidateEdit(row, col, cancel);
    if (!cancel)
        g.SetTextMatrix(row, col, g.EditText());
    return cancel;
}

class TestFindOrderWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }

    // The finder's column settings (4 the list, 1127 the lines) are windows of their own over
    // the finder's grids: they close when the finder goes first.
    void gridSetClosesWithFinder_data() { TestDb::AddKinds(); }
    void gridSetClosesWithFinder()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        windowLayouts();
        QPointer<dlgFindOrder> w = new dlgFindOrder;
        w->Init(41);
        w->SetMsgID(1404);
        w->Load();
        w->show();
        const QWidgetList before = QApplication::topLevelWidgets();
        w->CmdBars_Execute(1127);
        QPointer<dlgGridSet> settings;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgGridSet *>(t); d && !before.contains(t))
                settings = d;
        QVERIFY(settings && settings->isVisible());
        delete w.data();
        QCoreApplication::processEvents();
        if (settings && settings->isVisible())
            settings->Logic().ApplyGridSet();
        QTRY_VERIFY(settings.isNull());
    }

    void receivables()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, "S1", "甲", 100, 0));
        QVERIFY(addBill(db, 2, "S2", "甲", 50, 50));
        QVERIFY(addBill(db, 3, "S3", "乙", 80, 30));

        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QCOMPARE(w.windowTitle(), QStringLiteral("应收管理"));
        QVERIFY(w.actBuild->isVisible());
        QCOMPARE(w.cmbType->count(), 1);
        QCOMPARE(w.cmbType->currentData().toInt(), 41);
        QVERIFY(w.LoadRsOrderToGrid());
        FlexGrid &g = w.grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 3);
        const int s1 = rowOf(g, "S1"), s2 = rowOf(g, "S2"), s3 = rowOf(g, "S3");
        QVERIFY(s1 >= 0 && s2 >= 0 && s3 >= 0);
        QCOMPARE(g.TextMatrix(s3, g.ColIndex("WSFMoney")), QStringLiteral("50"));

        // Nothing unpaid: no tick.
        env.msg.Clear();
        QVERIFY(edit(g, s2, "SFKFlag", "1"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("无未收付款金额不能收付！"));
        QCOMPARE(g.TextMatrix(s2, g.ColIndex("BCSFMoney")), QString());
        // A tick takes the whole rest; removing it clears the amount.
        QVERIFY(!edit(g, s3, "SFKFlag", "1"));
        QCOMPARE(g.TextMatrix(s3, g.ColIndex("BCSFMoney")), QStringLiteral("50"));
        QVERIFY(!edit(g, s3, "SFKFlag", "0"));
        QCOMPARE(g.TextMatrix(s3, g.ColIndex("BCSFMoney")), QString());
        // Typed amounts: exactly the rest, a cent more, letters, zero and below.
        QVERIFY(!edit(g, s3, "BCSFMoney", "50.00"));
        QCOMPARE(g.TextMatrix(s3, g.ColIndex("BCSFMoney")), QStringLiteral("50"));
        QVERIFY(edit(g, s3, "BCSFMoney", "50.01"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"));
        QVERIFY(edit(g, s1, "BCSFMoney", "abc"));
        QVERIFY(edit(g, s1, "BCSFMoney", "0"));
        QVERIFY(edit(g, s1, "BCSFMoney", "-5"));
        QVERIFY(!edit(g, s1, "BCSFMoney", "40"));
        // Typed amounts are not dropped by closing without a question.
        w.show();
        env.msg.Clear();
        env.msg.Answer(MsgService::No);
        w.reject();
        QVERIFY(w.isVisible());
        QVERIFY(env.msg.LastText().contains(QStringLiteral("是否关闭")));

        // Settle: OK to the total, No to opening the new bill; the list is read again.
        env.msg.Clear();
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::No);
        w.ProcBuildOrder();
        QVERIFY(env.msg.calls.size() >= 2);
        QCOMPARE(env.msg.calls.at(0).text, QStringLiteral("本次收款额为:90是否确认收款？"));
        QCOMPARE(env.msg.calls.at(1).text, QStringLiteral("已经成功生成收款单，是否查看生成的收款单"));
        RecordsetPtr rs = db.OpenRecordset("Select Count(*) From JXC_SFB Where OrderType = 81");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(int(Vb::Val(Vb::CStr(rs->Value(0)))), 2);
        QCOMPARE(g.TextMatrix(rowOf(g, "S1"), g.ColIndex("WSFMoney")), QStringLiteral("60"));
        QCOMPARE(g.TextMatrix(rowOf(g, "S1"), g.ColIndex("BCSFMoney")), QString());
    }

    // The list reads the bill's ID and the columns its grid shows, not the whole wide bill
    // row, and shows them as before.
    void listReadsItsColumns_data() { TestDb::AddKinds(); }
    void listReadsItsColumns()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 7, "S7", "丙", 120, 20));
        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        const QString sql = w.LastQuery.sql;
        QVERIFY2(sql.startsWith(QStringLiteral("Select ID, "), Qt::CaseInsensitive), qPrintable(sql));
        const QStringList read = sql.mid(7, sql.indexOf(QStringLiteral(" From ")) - 7).split(QStringLiteral(", "));
        const FlexGrid &g = w.grdPage;
        int unread = 0;
        for (const QString &c : db.TableColumns(QStringLiteral("JXC_IOCK"))) {
            const bool shown = c.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || g.ColIndex(c) >= 0;
            QVERIFY2(read.contains(c, Qt::CaseInsensitive) == shown, qPrintable(c));
            unread += shown ? 0 : 1;
        }
        QVERIFY(unread > 0);
        const int r = rowOf(g, "S7");
        QVERIFY(r >= 0);
        QCOMPARE(g.TextMatrix(r, g.ColIndex("ID")), QStringLiteral("7"));
        QCOMPARE(g.TextMatrix(r, g.ColIndex("TotalPrice")), QStringLiteral("120"));
        QCOMPARE(g.TextMatrix(r, g.ColIndex("WSFMoney")), QStringLiteral("100"));
    }

    // A bill's whole number shows in the list however long the numbering has grown (the
    // hundredth bill of an operator's day has 18 characters), the column never narrowed.
    void wholeBillNumbersShow_data() { TestDb::AddKinds(); }
    void wholeBillNumbersShow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString code = QStringLiteral("XC2026122590001000");
        QVERIFY(addBill(db, 7, code, "丙", 120, 20));
        QVERIFY(addBill(db, 8, "S8", "丁", 10, 0));
        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        const FlexGrid &g = w.grdPage;
        FlexGridView *view = nullptr;
        for (FlexGridView *v : w.findChildren<FlexGridView *>())
            if (v->Grid() == &g)
                view = v;
        QVERIFY(view);
        const int col = g.ColIndex(QStringLiteral("Code"));
        QVERIFY(rowOf(g, code) >= 0);
        const int shown = view->TwipsToPixelsX(g.ColWidth(col));
        QVERIFY2(shown >= view->fontMetrics().horizontalAdvance(code) + 4, qPrintable(QString::number(shown)));
        // A short list keeps the width the column had.
        const int wide = g.ColWidth(col);
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From JXC_IOCK Where ID = 7")));
        QVERIFY(w.LoadRsOrderToGrid());
        QCOMPARE(g.ColWidth(col), wide);
    }

    // Yes to viewing the generated receipt: the open bill window closes first, the receipt
    // opens modally on its own bill, and the list is read again after it.
    void generatedReceipt()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        windowLayouts();
        QVERIFY(addBill(db, 1, "S1", "甲", 100, 0));
        struct Main : FakeMainWindow
        {
            QPointer<QWidget> open;
            QWidget *FindWindow(const QString &name) const override
            {
                return open && open->objectName() == name ? open.data() : nullptr;
            }
        } main;
        dlgOrder *before = openBill(41);
        QVERIFY(before);
        main.open = before;

        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        FlexGrid &g = w.grdPage;
        QVERIFY(!edit(g, rowOf(g, "S1"), "SFKFlag", "1"));
        QString shownCode;
        int shownMsg = 0;
        bool openStillThere = true;
        QString unpaidWhileShown;
        dlgFindOrder::RunGenerated = [&](dlgOrder &bill) {
            shownCode = bill.Logic().Order().Code;
            shownMsg = bill.Logic().GetMsgID();
            openStillThere = !main.open.isNull() && main.open->isVisible();
            unpaidWhileShown = g.TextMatrix(rowOf(g, "S1"), g.ColIndex("WSFMoney"));
        };
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::Yes);
        w.ProcBuildOrder();
        dlgFindOrder::RunGenerated = nullptr;
        RecordsetPtr rs = db.OpenRecordset("Select Code From JXC_SFB Where OrderType = 81");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(shownCode, rs->Fields("Code").Text());
        QCOMPARE(shownMsg, 1085);
        QVERIFY(!openStillThere);
        QCOMPARE(unpaidWhileShown, QStringLiteral("100"));
        QCOMPARE(g.TextMatrix(rowOf(g, "S1"), g.ColIndex("WSFMoney")), QStringLiteral("0"));
    }

    // The field filter line: built from the bill type's fields when shown, new and empty each
    // time, read by the query only while shown; a lookup button's pick fills its field.
    void filterLine_data() { TestDb::AddKinds(); }
    void filterLine()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, "S1", "甲记", 100, 0));
        QVERIFY(addBill(db, 2, "S2", "乙记", 80, 0));
        QVERIFY(gDbSys->ExecuteSql("Update OrderField Set HasButton = 1 Where ObjID = 41 And Code = 'Customer'"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into OrderField (ID, ObjID, Code, Title, Style, Row, Col) "
                                   "Values (4199, 41, 'Agio', '折扣', 0, 6, 2)"));
        QList<QWidget *> pickedOver;
        gFormServices().PickCustomer = [&](QWidget *host, int) {
            pickedOver << host;
            qobject_cast<RecordPickHost *>(host)->SetControlText("C-乙记", "乙记", 7);
        };

        dlgFindOrder w;
        w.Init(41);
        w.Load();
        QVERIFY(!w.FilterLineShown());
        QCOMPARE(w.frameLine->Items().Count(), 0);
        w.cmdSql_Click();
        QCOMPARE(w.cmdSql->text(), QStringLiteral("隐藏过滤条件"));
        ControlItems &items = w.frameLine->Items();
        ControlItem *customer = items.GetItem("customer");
        QVERIFY(customer && customer->ControlType == FieldKind::Combo);
        QVERIFY(items.GetItem("code") && !items.GetItem("code")->Locked());
        QVERIFY(items.GetItem("code")->mCtrl->isEnabled());
        // Nothing is required of a filter, and a date field (which filters nothing) is not offered.
        QVERIFY(!qobject_cast<QLabel *>(items.GetLableItem("customer")->mCtrl.data())->text().endsWith('*'));
        QVERIFY(items.GetItem("billdate")->mCtrl->isHidden());

        // The lookup button opens the customer picker over the finder; its pick fills the field.
        ControlItem *button = nullptr;
        for (ControlItem &i : items)
            if (i.ControlType == FieldKind::Button && i.FieldName.compare("Customer", Qt::CaseInsensitive) == 0)
                button = &i;
        QVERIFY(button);
        items.RaiseClick(*button);
        QCOMPARE(pickedOver, QList<QWidget *>{&w});
        QCOMPARE(w.PickField(), QStringLiteral("Customer"));
        QCOMPARE(customer->Text(), QStringLiteral("乙记"));
        QVERIFY(w.LoadRsOrderToGrid());
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 1);
        QCOMPARE(rowOf(w.grdPage, "S2"), w.grdPage.FixedRows());

        // A numeric field that holds no number: refused, naming the field.
        items.GetItem("agio")->SetText("九折");
        env.msg.Clear();
        QVERIFY(!w.LoadRsOrderToGrid());
        QVERIFY(env.msg.LastText().contains(QStringLiteral("折扣")));

        // Hidden, the line feeds nothing; shown again, its controls are new and empty.
        w.cmdSql_Click();
        QCOMPARE(w.cmdSql->text(), QStringLiteral("设置过滤条件"));
        QVERIFY(w.LoadRsOrderToGrid());
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 2);
        w.cmdSql_Click();
        QCOMPARE(w.frameLine->Items().GetItem("customer")->Text(), QString());
        QCOMPARE(w.frameLine->Items().GetItem("agio")->Text(), QString());
    }

    // The attachment pane follows the current row; its commands work on that row's bill.
    void attachments_data() { TestDb::AddKinds(); }
    void attachments()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        windowLayouts();
        QVERIFY(addBill(db, 1, "S1", "甲", 100, 0));
        QVERIFY(addBill(db, 2, "S2", "乙", 80, 0));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKFJ (ID, ObjID, FileName, FilePath) Values "
                              "(11, 1, 'a.pdf', '/tmp/a.pdf'), (21, 2, 'b.pdf', '/tmp/b.pdf'), (22, 2, 'c.pdf', '/tmp/c.pdf')"));
        QList<int> attachedTo;
        dlgFindOrder::AttachFiles = [&](QWidget *, DbAdo &conn, const QString &table, int billId) {
            attachedTo << billId;
            return conn.ExecuteSqlParams("Insert Into " + table + " (ID, ObjID, FileName) Values (?, ?, 'new.txt')",
                                         {100 + billId, billId})
                       ? 1
                       : 0;
        };
        QString openedRel;
        dlgFindOrder::OpenFile = [&](const FlexGrid &, const QString &rel, const QString &) { return openedRel = rel; };
        const auto names = [](const FlexGrid &g) {
            QStringList out;
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                out << g.TextMatrix(r, g.ColIndex("FileName"));
            return out;
        };

        dlgFindOrder w;
        w.Init(41);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        FlexGrid &g = w.grdPage;
        // A bill type without a list layout of its own still shows its bills' codes.
        QVERIFY(!g.ColHidden(g.ColIndex("Code")));
        g.SetRow(rowOf(g, "S1"));
        QCOMPARE(w.CurID(), 1);
        QCOMPARE(names(w.grdProp), QStringList{"a.pdf"});
        g.SetRow(rowOf(g, "S2"));
        QCOMPARE(names(w.grdProp), (QStringList{"b.pdf", "c.pdf"}));

        // Adding after switching from S1 to S2 attaches to S2.
        w.WinCmdMsg(1124);
        QCOMPARE(attachedTo, QList<int>{2});
        QCOMPARE(names(w.grdProp).size(), 3);
        // Renaming: only the row as shown.
        w.grdProp.SetRow(w.grdProp.FixedRows());
        env.msg.AnswerInput("合同.pdf");
        w.WinCmdMsg(1125);
        RecordsetPtr rs = db.OpenRecordset("Select FileName From JXC_IOCKFJ Where ID = 21");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields("FileName").Text(), QStringLiteral("合同.pdf"));
        QVERIFY(db.ExecuteSql("Update JXC_IOCKFJ Set FileName = 'other.pdf' Where ID = 21"));
        w.grdProp.SetRow(w.grdProp.FixedRows());
        env.msg.AnswerInput("again.pdf");
        env.msg.Clear();
        w.WinCmdMsg(1125);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("其他用户")));
        rs = db.OpenRecordset("Select FileName From JXC_IOCKFJ Where ID = 21");
        QCOMPARE(rs->Fields("FileName").Text(), QStringLiteral("other.pdf"));
        // Opening names the bill's folder.
        w.grdProp.SetRow(w.grdProp.FixedRows());
        w.WinCmdMsg(1131);
        QVERIFY(openedRel.endsWith("S2"));
        // Deleting the selected row after the question.
        w.grdProp.SetRow(w.grdProp.FixedRows());
        w.grdProp.SetIsSelected(w.grdProp.FixedRows(), true);
        env.msg.Answer(MsgService::Yes);
        w.WinCmdMsg(1126);
        rs = db.OpenRecordset("Select Count(*) From JXC_IOCKFJ Where ObjID = 2");
        QCOMPARE(Vb::CInt(rs->Value(0)), 2);

        // A bill that is gone: told, no picker.
        QVERIFY(db.ExecuteSql("Delete From JXC_IOCK Where ID = 2"));
        env.msg.Clear();
        w.WinCmdMsg(1124);
        QCOMPARE(env.msg.LastText(), QStringLiteral("未选定左边单据内容，无法上传附件"));
        QCOMPARE(attachedTo, QList<int>{2});
        dlgFindOrder::AttachFiles = nullptr;
        dlgFindOrder::OpenFile = nullptr;
    }

    // 设置显示订单: cancelled it changes nothing; every type hidden leaves the next plain
    // finder without bill types. 导出 hands the list to the export.
    void toolbarCommands()
    {
        TESTDB_OPEN(env, TestDb::Local);
        const auto hiddenCount = [] {
            RecordsetPtr rs = gDbSys->OpenRecordset("Select Count(*) From OrderList Where IsHide <> 0");
            return rs && !rs->Eof() ? Vb::CInt(rs->Value(0)) : -1;
        };
        const int before = hiddenCount();
        QStringList pictured;
        SetToolbarImageList([&pictured](const QString &key) {
            pictured << key;
            QPixmap p(16, 16);
            p.fill(Qt::red);
            return QIcon(p);
        });
        dlgFindOrder w;
        SetToolbarImageList({});
        // Each button shows the picture of its key.
        for (const char *key : {"FindOrder", "PrintPreview", "Export", "Exit"})
            QVERIFY2(pictured.contains(QLatin1String(key)), key);
        QVERIFY(!w.actPrint->icon().isNull());
        w.Init(41);
        w.Load();
        const int listed = w.cmbType->count();
        QVERIFY(listed > 0);
        dlgFindOrder::AskHiddenTypes = [](QList<HiddenOrderType> &types) {
            for (HiddenOrderType &t : types)
                t.hidden = true;
            return false;
        };
        w.SetOrderList();
        QCOMPARE(hiddenCount(), before);
        int rows = 0;
        dlgFindOrder::AskHiddenTypes = [&rows](QList<HiddenOrderType> &types) {
            rows = int(types.size());
            for (HiddenOrderType &t : types)
                t.hidden = true;
            return true;
        };
        w.SetOrderList();
        dlgFindOrder::AskHiddenTypes = nullptr;
        QCOMPARE(hiddenCount(), rows);
        QCOMPARE(w.cmbType->count(), listed);  // the open list keeps its entries
        dlgFindOrder next;
        next.Init(41);
        next.Load();
        QCOMPARE(next.cmbType->count(), 0);

        env.msg.Clear();
        w.actExport->trigger();
        QVERIFY(env.msg.LastText().contains(QStringLiteral("不可用")));
        const FlexGrid *exported = nullptr;
        gFormServices().ExportGrid = [&](QWidget *, FlexGrid &grid, const QString &) { exported = &grid; };
        w.actExport->trigger();
        QCOMPARE(exported, &w.grdPage);
    }

    // The context menus by mode: the settlement entry of the mode only, 审核 in audit mode in
    // place of 附件管理, the picker's 插入, and the attachment grid's five entries.
    void popupMenus_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("plain") << 0 << QStringList{"查看", "附件管理"};
        QTest::newRow("receivables") << 1404 << QStringList{"查看", "生成收款单", "附件管理"};
        QTest::newRow("payables") << 1405 << QStringList{"查看", "生成付款单", "附件管理"};
        QTest::newRow("audit") << 1473 << QStringList{"查看", "审核"};
    }
    void popupMenus()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, captions);
        TESTDB_OPEN(env, TestDb::Local);
        dlgFindOrder w;
        if (mode == 1473)
            w.InitAuth();
        else
            w.Init(mode == 1405 ? 31 : 41);
        w.SetMsgID(mode);
        w.Load();
        QStringList got;
        for (const auto &e : w.PopupEntries(0))
            if (e.first != QStringLiteral("显示隐藏列"))
                got << e.first;
        QCOMPARE(got, captions);
        const auto prop = w.PopupEntries(3);
        QCOMPARE(prop.size(), 5);
        QCOMPARE(prop.last(), qMakePair(QStringLiteral("显示隐藏列"), 1127));
    }

    // 引用出入库商品 on a new sales issue lists the goods lines of earlier issues (a voided
    // line left out, one row per line); the chosen lines come in as plain lines at their price
    // and amount, a double-click brings one line, a goods no longer on file is
    // named and left out, and saving the new bill leaves the earlier one as it was.
    void linesOfEarlierBills_data() { TestDb::AddKinds(); }
    void linesOfEarlierBills()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        windowLayouts();
        RegisterFindOrderOpener();
        gParmSet().AllowZeroKC = 1;  // no stock needed for the issue
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, SalePrice) Values (1, 'G1', '毛巾', 99), (2, 'G2', '拖鞋', 99)"));
        QVERIFY(addBill(db, 1, QStringLiteral("XS1"), QStringLiteral("甲"), 45.5, 0));
        QVERIFY(db.ExecuteSql("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Amount, AmountExec, OriginPrice, CJPrice,"
                              " Price, Agio, EditFlag, OrderNo) Values (11, 'XS1', 'G1', '毛巾', 3, 0, 12, 12, 12, 1, 0, 1),"
                              " (12, 'XS1', 'G2', '拖鞋', 2, 0, 4, 4, 4, 1, 0, 2), (13, 'XS1', 'GX', '旧货', 1, 0, 7, 7, 7, 1, 0, 3),"
                              " (14, 'XS1', 'G2', '拖鞋', 9, 0, 5, 5, 5, 1, -1, 4)"));
        const auto earlier = [&db] {
            RecordsetPtr rs = db.OpenRecordset("Select H.FlagE, H.TotalPrice, Sum(L.AmountExec), Count(*) From JXC_IOCK H"
                                               " Inner Join JXC_IOCKCJB L On L.BillCode = H.Code Where H.Code = 'XS1'"
                                               " Group By H.FlagE, H.TotalPrice");
            return rs && !rs->Eof() ? QStringList{Vb::CStr(rs->Value(0)), Vb::CStr(rs->Value(1)), Vb::CStr(rs->Value(2)),
                                                  Vb::CStr(rs->Value(3))}
                                    : QStringList();
        };
        const QStringList before = earlier();
        QCOMPARE(before.size(), 4);

        dlgOrder *bill = openBill(41);
        QVERIFY(bill && bill->Lines());
        bill->Header().Items().GetItem(QStringLiteral("OutCK"))->SetText(QStringLiteral("总仓"));
        bill->Header().Items().GetItem(QStringLiteral("Customer"))->SetText(QStringLiteral("乙"));
        QAction *item = bill->Action(QStringLiteral("preorder"));
        QVERIFY(item && item->isVisible());
        const auto tops = QApplication::topLevelWidgets();
        item->trigger();
        dlgFindOrder *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<dlgFindOrder *>(t); f && !tops.contains(t))
                w = f;
        QVERIFY(w);
        QVERIFY(w->actInsert->isVisible());
        QCOMPARE(w->OrderType(), 41);
        QCOMPARE(w->TableName(), QStringLiteral("v_cjSale"));
        QCOMPARE(w->GridType(), 319);
        QVERIFY(w->LoadRsOrderToGrid());
        FlexGrid &g = w->grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 3);
        const auto lineRow = [&g](const char *code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (g.TextMatrix(r, g.ColIndex("CLCode")) == QLatin1String(code))
                    return r;
            return -1;
        };
        const int g1 = lineRow("G1"), g2 = lineRow("G2"), gx = lineRow("GX");
        QVERIFY(g1 >= 0 && g2 >= 0 && gx >= 0);
        QCOMPARE(g.TextMatrix(g1, g.ColIndex("BillCode")), QStringLiteral("XS1"));

        for (int r = 0; r < g.Rows(); ++r)
            g.SetIsSelected(r, r == g1 || r == gx);
        env.msg.Clear();
        w->CmdBars_Execute(7);  // 插入
        QVERIFY(env.msg.LastText().contains(QStringLiteral("GX")));
        auto lines = bill->Lines()->GridLines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0)->Code, QStringLiteral("G1"));
        QCOMPARE(lines.at(0)->OriginPrice(), 12.0);
        QCOMPARE(lines.at(0)->Amount(), 3.0);
        // A double-click brings the one line.
        g.SetRow(g2);
        g.SetCol(g.ColIndex("CLName"));
        emit g.DblClick();
        lines = bill->Lines()->GridLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1)->Code, QStringLiteral("G2"));
        QCOMPARE(lines.at(1)->OriginPrice(), 4.0);
        QCOMPARE(lines.at(1)->Amount(), 2.0);
        for (const auto &l : lines) {
            QVERIFY(l->RelBillCode.isEmpty());
            QCOMPARE(l->RelOrderType, 0);
        }

        bill->Button(QStringLiteral("Save"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(earlier(), before);
        RecordsetPtr rs = db.OpenRecordset("Select Count(*) From JXC_IOCKCJB Where RelBillCode = 'XS1'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(Vb::CLng(rs->Value(0)), 0);

        // Once the bill window is closed the finder says so.
        bill->Logic().mbChanged = false;
        delete bill;
        w->InsertSelLines();
        QCOMPARE(env.msg.LastText(), QStringLiteral("引用单据的单据窗口已经关闭！"));
        delete w;
    }

    // A purchase bill picks from the purchase side's lines.
    void purchaseLinesView()
    {
        TESTDB_OPEN(env, TestDb::Local);
        windowLayouts();
        dlgFindOrder w;
        w.InitEx(nullptr, 31);
        w.Load();
        QCOMPARE(w.TableName(), QStringLiteral("v_cjStock"));
        QCOMPARE(w.GridType(), 204);
        QCOMPARE(w.grdPage.ColIndex("CLCode") > 0, true);
        QVERIFY(w.LoadRsOrderToGrid());
        QVERIFY(w.LastQuery.sql.contains(QStringLiteral("v_cjStock")));
    }

    // Closing writes the listed bill type as the one to open next: the receivables list its
    // 41, the contract audit (no bill type of its own) nothing, so the next plain finder
    // does not open on the audit list's number.
    void rememberedBillType_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("remembered");
        QTest::newRow("receivables") << 1404 << 41;
        QTest::newRow("audit") << 1473 << 31;
        QTest::newRow("plain") << 0 << 31;
    }
    void rememberedBillType()
    {
        QFETCH(int, mode);
        QFETCH(int, remembered);
        TESTDB_OPEN(env, TestDb::Local);
        WriteSetting(QStringLiteral("OrderListIndex"), 31);
        {
            dlgFindOrder w;
            if (mode == 1473)
                w.InitAuth();
            else
                w.Init(mode == 1404 ? 41 : 31);
            w.SetMsgID(mode);
            w.Load();
            w.show();
            w.close();
        }
        QCOMPARE(ReadSetting(QStringLiteral("OrderListIndex"), 0).toInt(), remembered);
        dlgFindOrder next;
        next.Init(ReadSetting(QStringLiteral("OrderListIndex"), 41).toInt());
        next.Load();
        QCOMPARE(next.cmbType->currentData().toInt(), remembered);
    }

    // A widened column and the window's size are there again at the next opening of the same
    // list; the sum row follows the list's widths and sideways scrolling.
    void widthsAndPlacementKept_data() { TestDb::AddKinds(); }
    void widthsAndPlacementKept()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        windowLayouts();
        int col = -1;
        QSize size;
        {
            dlgFindOrder w;
            w.Init(41);
            w.SetMsgID(1404);
            w.Load();
            w.show();
            w.resize(700, 430);
            size = w.size();
            col = w.grdPage.ColIndex("Customer");
            QVERIFY(col > 0);
            QVERIFY(w.grdPage.ColWidth(col) != 2777);
            w.grdPage.SetColWidth(col, 2777);
            emit w.grdPage.AfterUserResize(-1, col);
            QCOMPARE(w.grdSum.ColWidth(col), 2777);
            w.grdPage.SetLeftCol(3);
            emit w.grdPage.AfterScroll(0, 0, 0, w.grdPage.LeftCol());
            QCOMPARE(w.grdSum.LeftCol(), 3);
            w.close();
        }
        InitGridDispFromDB();  // the layouts as stored, not as cached
        dlgFindOrder again;
        again.Init(41);
        again.SetMsgID(1404);
        again.Load();
        QCOMPARE(again.grdPage.ColWidth(again.grdPage.ColIndex("Customer")), 2777);
        // (The test screen is narrower than the finder's least width: its height tells.)
        QVERIFY(qAbs(again.height() - size.height()) <= 2);
    }

    void plainFinder()
    {
        TESTDB_OPEN(env, TestDb::Local);
        // A stored bill type that the list does not offer: asked to choose, no query.
        WriteSetting(QStringLiteral("OrderListIndex"), 99999);
        dlgFindOrder w;
        w.Init(99999);
        w.Load();
        // A remembered type the list does not offer opens on the first one offered.
        QCOMPARE(w.cmbType->currentIndex(), 0);
        QVERIFY(w.cmbType->count() > 0);
        // The fresh period is the last 30 days.
        QCOMPARE(w.dtpStart->date(), QDate::currentDate().addDays(-30));
        QCOMPARE(w.dtpEnd->date(), QDate::currentDate());
        // Nothing to settle in the plain finder.
        w.ProcBuildOrder();
        QVERIFY(env.msg.LastText().contains(QStringLiteral("不可用")));
    }

    // A bill type without a list layout of its own lists under typed default columns: the
    // audit flag a tick, money numeric and summed, nothing else summed.
    void defaultColumns()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(gDbSys->ExecuteSqlParams(QStringLiteral("Update OrderList Set GridType=0 Where ID=?"), {41}));
        QVERIFY(addBill(db, 1, "S1", "甲", 100, 20));
        QVERIFY(addBill(db, 2, "S2", "乙", 50.5, 0));
        dlgFindOrder w;
        w.Init(41);
        w.SetMsgID(1404);
        w.Load();
        QVERIFY(w.LoadRsOrderToGrid());
        const FlexGrid &g = w.grdPage;
        QCOMPARE(g.ColDataType(g.ColIndex("CheckFlag")), int(FlexGrid::dtBoolean));
        QCOMPARE(g.ColDataType(g.ColIndex("BillDate")), int(FlexGrid::dtDate));
        QVERIFY(g.ColHidden(g.ColIndex("ID")));
        // The captions fit: no column narrower than the layouts give money columns.
        QVERIFY(g.ColWidth(g.ColIndex("YSFMoney")) >= 1100);
        const auto sum = [&](const char *key) { return w.grdSum.TextMatrix(0, g.ColIndex(QLatin1String(key))); };
        QCOMPARE(sum("TotalPrice"), QStringLiteral("150.50"));  // as the column shows money
        QCOMPARE(sum("YSFMoney"), QStringLiteral("20.00"));
        for (const char *key : {"CheckFlag", "ID", "CustomerCode"})
            QVERIFY2(sum(key).isEmpty(), key);
    }

    // Each bill type once, only those the operator may browse; nothing offered asks to choose.
    void billTypeList()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &sys = *gDbSys;
        QVERIFY(sys.ExecuteSqlParams(QStringLiteral("Update OrderList Set IsHide=1 Where ID<>? And ID<>? And ID<>?"),
                                     {2451, 81, 71}));
        // A second row of an offered type (as an older configuration may carry).
        QVERIFY(sys.ExecuteSqlParams(
            QStringLiteral("Insert Into OrderList (ID, Name, OrderType, IsHide) Values (99981, '销售收款单', 81, 0)"), {}));
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = 1082;
        p->RoleID = QStringLiteral("1082");
        p->PermString = QStringLiteral("XXXXXXXXXX");
        gPermDict.insert(p->Key(), p);

        dlgFindOrder w;
        w.Init(71);
        w.Load();
        QStringList names;
        for (int i = 0; i < w.cmbType->count(); ++i)
            names << w.cmbType->itemText(i);
        gPermDict.clear();
        QCOMPARE(names, (QStringList{QStringLiteral("销售收款单"), QStringLiteral("物资领用单")}));
        QCOMPARE(w.cmbType->currentIndex(), 0);
        QCOMPARE(w.cmbType->currentData().toInt(), 81);

        QVERIFY(sys.ExecuteSqlParams(QStringLiteral("Update OrderList Set IsHide=1"), {}));
        dlgFindOrder none;
        none.Init(81);
        none.Load();
        QCOMPARE(none.cmbType->currentIndex(), -1);
        QVERIFY(!none.LoadRsOrderToGrid());
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选择要查找的订单类型!"));
    }
};

SPADESK_TEST_MAIN(TestFindOrderWindow)
} // namespace tst_findorderwindow
#include "tst_findorderwindow.moc"

// The bill window's front-desk mode as consumption is added to a stay: the lines entered and
// stored (the goods tree, a technician asked for services only, a discount typed and the
// rights it needs, timing stopped from the line menu), the window's keys and its closing with
// served lines, two tills' windows on one bill, printing by the window's rules, and the
// line buttons.

#include "Clock.h"
#include "FlexGrid.h"
#include "../security/RightsFixture.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FrontdeskMoneyTest.h"
#include "FrontdeskNavPickers.h"
#include "GoodsLibrary.h"
#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "MsgService.h"
#include "OperRights.h"
#include "OrderHotelMode.h"
#include "OrderLineBar.h"
#include "OrderLineMenu.h"
#include "OrderLines.h"
#include "OrderNavPane.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "clsPerm.h"
#include "clsPrint.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <QtTest>

namespace tst_hotelorderlines
{
using namespace FdTest;
using namespace OrderModeTest;

// The grid row of the line of that goods code; -1 when none.
int RowOfLine(OrderLines &lines, const FlexGrid &g, const char *code)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const clsMtlPtr l = lines.LineAt(r); l && l->Code == QLatin1String(code))
            return r;
    return -1;
}

class TestHotelOrderLines : public QObject
{
    Q_OBJECT
    // Place 101 opened with a foot massage by technician 01 timing for 2 h 5 min (line 900).
    static QString OpenWithTimedService(DbAdo &db)
    {
        gRun().HourMinutes = 50;
        const QString bill = OpenPlace(db, "101");
        if (bill.isEmpty() ||
            !db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, StopJS, XFDate, "
                                 "Amount, Price, OriginPrice, CJPrice, Agio, SumP, CodeEx, CusText2, OrderNo) "
                                 "Values (900, ?, 'S1', '足浴', 1, 0, 0, ?, 1, 80, 80, 80, 1, 80, '01', '1号技师', 9)",
                                 {bill, kNow.addSecs(-(2 * 3600 + 5 * 60))}))
            return QString();
        return bill;
    }

private slots:
    void init()
    {
        ResetRunState();
        setUp();
    }

    // A discount typed into a place's row or a consumption line is a change of what the guest
    // pays: without the change (修改) of 宾客结账 the window's OK is refused by that right's
    // name and nothing is written; with it the lines are saved.
    void discountNeedsTheRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("perm");
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(e + "refused") << k << "AAXAAAAXAX";
            QTest::newRow(e + "allowed") << k << "AAAAAAAXAX";
        }
    }
    void discountNeedsTheRight()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(QString, perm);
        DbAdo &db = *env.Db();
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = 1166;
        p->PermString = perm;
        gPermDict.insert(clsPerm::MakeKey(gUserID, 1166), p);
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        FlexGrid &g = m.w->LineGrid();
        const int row = g.FixedRows();
        QVERIFY(g.BeginEdit(row, g.ColIndex("Agio")));
        g.SetEditText(QStringLiteral("0.8"));
        QVERIFY(g.CommitEdit());
        if (auto *relOper = m.w->findChild<QCheckBox *>("chkRelOper"))
            relOper->setChecked(false);
        msgs.Clear();
        m.w->Button("OK");
        if (perm.at(2) == QLatin1Char('X')) {
            QVERIFY(m.w->isVisible());
            QVERIFY2(msgs.LastText().contains(QStringLiteral("没有【宾客结账】的修改权限")), qPrintable(msgs.LastText()));
            QVERIFY(!msgs.LastText().contains(QStringLiteral("操作员管理")));
            QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 0);
        } else {
            QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where IsRoom=1").toDouble(), 0.8);
        }
        // The same for a line given a discount in the add-consumption window.
        const QString bill = OpenPlace(db, "102");
        ModeWindow add;
        QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
        OrderLines &lines = add.w->LineEntry()->Lines();
        lines.InsertMtl(Drink(), true);
        FlexGrid &lg = add.w->LineGrid();
        // The drink's own row (the room-fee line stays below it).
        const int drink = RowOfLine(lines, lg, "Y01");
        QVERIFY(drink >= lg.FixedRows());
        QVERIFY(lg.BeginEdit(drink, lg.ColIndex("Agio")));
        lg.SetEditText(QStringLiteral("0.8"));
        QVERIFY(lg.CommitEdit());
        msgs.Clear();
        add.w->Button("OK");
        if (perm.at(2) == QLatin1Char('X')) {
            QVERIFY(add.w->isVisible());
            QVERIFY2(msgs.LastText().contains(QStringLiteral("没有【宾客结账】的修改权限")), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 0);
        } else {
            QVERIFY2(!add.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
            // The discount typed is the one stored, and the line's price with it.
            QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), 0.8);
            QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), 8.0);
        }
        gPermDict.clear();
    }

    // Without the change (修改) of the command's own right the discount is not typed at all:
    // the line's 折扣 cell does not open, with the settlement's refusal; with it the cell
    // opens. (The settlement window refuses every line edit of its own.)
    void discountFieldsFollowTheWindowsRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("allowed");
        for (int k : {0, 1})
            for (int command : {1162, 1164})
                for (bool allowed : {false, true})
                    QTest::addRow("%s %d %s", k == 0 ? "sqlite" : "postgres", command, allowed ? "allowed" : "refused")
                        << k << command << allowed;
    }
    void discountFieldsFollowTheWindowsRight()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(int, command);
        QFETCH(bool, allowed);
        DbAdo &db = *env.Db();
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = command;
        p->PermString = allowed ? QStringLiteral("AAAAAAAXAX") : QStringLiteral("AAXAAAAXAX");
        gPermDict.insert(p->Key(), p);
        RecordingMsgService msgs;
        if (command != 1162)
            OpenPlace(db, "101");
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), command));
        FlexGrid &g = m.w->LineGrid();
        const int agio = g.ColIndex("Agio");
        QVERIFY(agio > 0 && g.Rows() > g.FixedRows());
        msgs.Clear();
        const bool opened = g.BeginEdit(g.FixedRows(), agio);
        g.CancelEdit();
        QCOMPARE(opened, allowed);
        QCOMPARE(msgs.calls.size(), allowed ? 0 : 1);
        if (!allowed)
            QCOMPARE(msgs.LastText(), DiscountDeniedText());
        gPermDict.clear();
    }

    // A cashier of the shipped group 收银员 adds consumption but gives no discount: the line's
    // 折扣 cell does not open, with the refusal, before anything else is asked.
    void shippedCashierGivesNoLineDiscount_data() { TestDb::AddKinds(); }
    void shippedCashierGivesNoLineDiscount()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        QVERIFY(RightsFixture::LoginShippedCashier(db, QStringLiteral("小刘")) > 0);
        QVERIFY(!IsPermDenied(1164, 2));
        RecordingMsgService msgs;
        OpenPlace(db, "101");
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        FlexGrid &g = m.w->LineGrid();
        const int agio = g.ColIndex("Agio");
        QVERIFY(agio > 0 && g.Rows() > g.FixedRows());
        msgs.Clear();
        QVERIFY(!g.BeginEdit(g.FixedRows(), agio));
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.LastText(), DiscountDeniedText());
        gPermDict.clear();
    }

    // A discount typed into a consumption line's cell and confirmed with the toolbar's OK
    // while the cell is still open (a toolbar button leaves it open) is the one stored; a
    // value the cell refuses stops OK with the reason and stores nothing.
    void typedCellTakenByOk_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");  // -1: refused, the line not stored
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(e + "discount") << k << "0.8" << 0.8;
            QTest::newRow(e + "letters") << k << "abc" << -1.0;
        }
    }
    void typedCellTakenByOk()
    {
        WINDOW_TEST_OPEN(env);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        DbAdo &db = *env.Db();
        RecordingMsgService msgs;
        const QString bill = OpenPlace(db, "102");
        ModeWindow add;
        QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
        OrderLines &lines = add.w->LineEntry()->Lines();
        lines.InsertMtl(Drink(), true);
        FlexGrid &g = add.w->LineGrid();
        const int drink = RowOfLine(lines, g, "Y01");
        QVERIFY(drink >= g.FixedRows());
        add.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(add.w));
        g.SetRow(drink);
        g.SetCol(g.ColIndex("Agio"));
        add.w->LineView()->setFocus();
        // Typed as the cashier types: the first key opens the cell's editor, the rest go into it.
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditText(), typed);
        msgs.Clear();
        add.w->Button("OK");
        if (stored < 0) {
            QVERIFY(add.w->isVisible());
            QVERIFY(!msgs.LastText().isEmpty());
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 0);
        } else {
            QVERIFY2(!add.w->isVisible(), qPrintable(msgs.LastText()));
            QCOMPARE(Scalar(db, "Select Agio From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), stored);
            QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(),
                     10 * stored);
        }
    }

    // The shipped goods in the add-consumption window's goods tree: a bath, a sauna and a
    // steam room go in as they are; a massage asks for its technician.
    void shippedGoodsAskTechnicianForServicesOnly_data() { TestDb::AddKinds(); }
    void shippedGoodsAskTechnicianForServicesOnly()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        QString error;
        QVERIFY2(ImportGoodsLibrary(db, qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/zqDBMtl.sys"), nullptr,
                                    &error),
                 qPrintable(error));
        RecordingMsgService msgs;
        RegisterNavPickers({});
        int asked = 0;
        SetTechnicianPicker([&asked](QWidget *, const auto &) { ++asked; });  // left without a pick
        QVERIFY(!OpenPlace(db, "102").isEmpty());
        ModeWindow add;
        QVERIFY(add.Open(StoredPlace(db, "102"), 1164));
        TreeCtl &tree = add.w->NavPane()->Tree();
        const auto choose = [&tree](const QString &code) {
            for (int round = 0; round < 2; ++round)
                for (int i = 1; i <= tree.Nodes().Count(); ++i)
                    if (tree.Nodes().Item(i)->Key().endsWith(QLatin1Char('K')))
                        tree.Nodes().Item(i)->SetExpanded(true);
            for (int i = 1; i <= tree.Nodes().Count(); ++i) {
                const TreeNodePtr n = tree.Nodes().Item(i);
                // The item's code as the tree's double-click reads it.
                const QString text = n->Text();
                const QString itemCode = text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 0, 0)
                                                                         : n->Tag().toString();
                if (n->Key().endsWith(QLatin1Char('C')) && itemCode == code) {
                    tree.SetSelectedItem(n);
                    emit tree.DblClick();
                    return true;
                }
            }
            return false;
        };
        OrderLines &lines = add.w->LineEntry()->Lines();
        const int before = lines.GridLines().size();
        for (const char *bath : {"0401", "0403", "0404"}) {
            QVERIFY2(choose(QString::fromLatin1(bath)), bath);
            QCOMPARE(asked, 0);
        }
        QCOMPARE(lines.GridLines().size(), before + 3);
        QVERIFY(choose(QStringLiteral("0301")));
        QCOMPARE(asked, 1);
        QCOMPARE(lines.GridLines().size(), before + 4);
        SetTechnicianPicker({});
        HotelModeDefaults() = {};
    }

    // A line stopped in one window stays stopped when a second window that loaded it before
    // saves: the second is told the bill changed and shows it as it now is. (The window that
    // stopped it saves untold: stopTimingFromMenu.)
    void stopTimingHoldsAgainstAnotherWindow_data() { TestDb::AddKinds(); }
    void stopTimingHoldsAgainstAnotherWindow()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenWithTimedService(db);
        QVERIFY(!bill.isEmpty());
        RecordingMsgService msgs;
        ModeWindow a, b;
        QVERIFY(a.Open(StoredPlace(db, "101"), 1164));
        QVERIFY(b.Open(StoredPlace(db, "101"), 1164));
        FlexGrid &g = a.w->LineGrid();
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr l = a.w->LineEntry()->Lines().LineAt(r); l && l->Code == QStringLiteral("S1"))
                g.SetRow(r);
        a.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        b.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        b.w->Button("OK");
        QCOMPARE(msgs.LastText(), HotelBillChangedText());
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        b.w->Button("OK");
        QVERIFY2(!b.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
    }

    // "停止计时" in the add-consumption window's line menu: a line not saved yet is refused; a
    // stored technician service stops with the fee it came to, its row shows it, and saving
    // the window's lines afterwards keeps it stopped.
    void stopTimingFromMenu_data() { TestDb::AddKinds(); }
    void stopTimingFromMenu()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenWithTimedService(db);
        QVERIFY(!bill.isEmpty());
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code='01'"));
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        OrderLines &lines = m.w->LineEntry()->Lines();
        FlexGrid &g = m.w->LineGrid();
        const auto rowOf = [&](const QString &code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (const clsMtlPtr l = lines.LineAt(r); l && l->Code == code)
                    return r;
            return -1;
        };
        const int service = rowOf(QStringLiteral("S1"));
        QVERIFY(service > 0);
        // The technician column shows who serves, by name.
        int technician = -1;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c) == QStringLiteral("技师") && !g.ColHidden(c))
                technician = c;
        QVERIFY(technician > 0);
        QCOMPARE(g.TextMatrix(service, technician), QStringLiteral("1号技师"));
        g.SetRow(service);
        bool offered = false;
        for (const LineMenuItem &item : LineMenuItems(lines, LineMenuKind(lines)))
            offered = offered || (item.id == 1057 && item.caption == QStringLiteral("停止计时"));
        QVERIFY(offered);
        msgs.Clear();
        g.SetRow(service);
        m.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        // Everything is stored: the window has nothing left to save, and its tick shows it.
        QVERIFY(!m.w->Logic().mbChanged);
        QVERIFY(FlexGrid::TextIsTrue(g.TextMatrix(service, g.ColIndex("StopJS"))));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where ID=900").toInt(), 1);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where ID=900").toDouble(), 240.0);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));
        QCOMPARE(lines.LineAt(service)->StopJS, 1);
        QCOMPARE(Vb::Val(g.TextMatrix(service, g.ColIndex("SumP"))), 240.0);
        // The same line again: told it has stopped already.
        m.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QVERIFY(msgs.LastText().contains(QStringLiteral("已经停止计时")));
        // A line not saved yet cannot stop.
        lines.InsertMtl(Drink(), true);
        g.SetRow(rowOf(QStringLiteral("Y01")));
        m.w->LineEntry()->RunCommand(1057, QStringLiteral("停止计时"));
        QCOMPARE(msgs.LastText(), QStringLiteral("还未保存，不能停止计费！"));

        msgs.Clear();
        m.w->Button("OK");
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where BillCode=? And CLCode='S1'", {bill}).toInt(), 1);
        Clock::SetFixed(kNow.addSecs(3 * 3600));
        QString error;
        QVERIFY(CalcHotel(db, bill, nullptr, &error));
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='S1'", {bill}).toDouble(), 240.0);
    }

    // Adding a drink to an open bill through the window's line entry; "JZ" goes on to settle.
    void addConsumption_data() { TestDb::AddKinds(); }
    void addConsumption()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        QCOMPARE(m.Field("BillCode"), bill);
        auto *bar = m.w->findChild<QToolBar *>("tbrRelOper");
        QVERIFY(bar && bar->isVisible());
        QStringList keys;
        for (QAction *a : bar->actions())
            keys << a->objectName();
        QCOMPARE(keys, (QStringList{"Add", "AddLike", "Delete", "PrintNew"}));
        OrderLineBar *entry = m.w->LineEntry();
        QVERIFY(entry);
        // The goods tree stands beside the lines; the sum row stays under the lines' columns.
        QVERIFY(m.w->NavPane()->isVisibleTo(m.w));
        auto *sum = m.w->findChild<QAbstractScrollArea *>("grdSum");
        QVERIFY(sum);
        auto left = [&](QAbstractScrollArea *v) { return v->viewport()->mapTo(m.w, QPoint(0, 0)).x(); };
        QTRY_COMPARE(left(sum), left(m.w->LineView()));
        QVERIFY(left(m.w->LineView()) > m.w->NavPane()->mapTo(m.w, QPoint(0, 0)).x());
        const int before = m.w->Logic().Lines.size();  // the room-fee line
        QCOMPARE(before, 1);
        entry->Lines().InsertMtl(Drink(), true);
        QAction *jz = m.w->SaveAddBar()->findChild<QAction *>("JZ");
        QVERIFY(jz);
        jz->trigger();
        QVERIFY2(!m.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
        QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toDouble(), 2.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
        // The drinks leave the till's warehouse.
        QCOMPARE(Scalar(db, "Select CKName From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toString(),
                 QStringLiteral("前台仓"));
        QCOMPARE(Scalar(db, "Select Amount From JXC_CKCJB Where CKName='前台仓' And CLCode='Y01'").toDouble(), -2.0);
        QTRY_COMPARE(m.followUps, QList<int>{1166});

        // A line without a quantity is refused (the stock warning is on), and nothing stored.
        gRun().AutoCKTip = 1;
        ModeWindow z;
        QVERIFY(z.Open(StoredPlace(db, "101"), 1164));
        clsMtlPtr noQty = Drink();
        noQty->SetAmount(0);
        z.w->LineEntry()->Lines().InsertMtl(noQty, true);
        z.w->Button("OK");
        QVERIFY(msgs.LastText().contains(QStringLiteral("数量为0")));
        QVERIFY(z.w->isVisible());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
    }

    // Lines served in a front-desk window are never lost: Esc and a command that replaces
    // the window ask whether to save them; 取消 keeps the window (and the new command does
    // not open), 是 stores the lines before the new window opens.
    void closeKeepsServedLines_data() { TestDb::AddKinds(); }
    void closeKeepsServedLines()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        QVERIFY(!OpenPlace(db, "102").isEmpty());
        RecordingMsgService msgs;
        Workspace main;
        gSoftID = 27;
        gSoftParm().TableName = QStringLiteral("Hotel");
        gSoftParm().TableGroup = QStringLiteral("Hotel_Group");
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        const int type = m.w->Logic().mlngOrderType;
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        const QString ask = QStringLiteral("单据已经改变，是否保存当前单据?");

        msgs.Answer(MsgService::Cancel);
        QTest::keyClick(m.w->LineView(), Qt::Key_Escape);
        QCOMPARE(msgs.LastText(), ask);
        QCOMPARE(msgs.calls.last().buttons, int(MsgService::YesNoCancel));
        QVERIFY(m.w && m.w->isVisible());

        msgs.Clear();
        msgs.Answer(MsgService::Cancel);
        QVERIFY(OpenHotelOrder(StoredPlace(db, "102"), type, 1164).Ok());
        QCOMPARE(msgs.LastText(), ask);
        QCOMPARE(Workspace::BillWindows(), QList<dlgOrder *>{m.w.data()});
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 0);

        msgs.Clear();
        msgs.Answer(MsgService::Yes);
        QVERIFY(OpenHotelOrder(StoredPlace(db, "102"), type, 1164).Ok());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
        QList<dlgOrder *> open = Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("Code").toString(), QStringLiteral("102"));
        // An unchanged window closes without a question.
        msgs.Clear();
        QVERIFY(open[0]->CloseWindow());
        QVERIFY(msgs.calls.isEmpty());
    }

    // The keys the front-desk window's caption advertises ("F5增加消费 F7开始结账 F8确定 F9保存
    // F10打印") are the window's own: F5 and F8 confirm the command, F7 confirms it and goes
    // on to settle the place, F9 stores it and says so, F10 asks to store changed lines
    // before it prints.
    void frontDeskKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QList<int>>("next");
        QTest::newRow("F5") << int(Qt::Key_F5) << true << 1 << QString() << QList<int>{};
        QTest::newRow("F7") << int(Qt::Key_F7) << true << 1 << QString() << QList<int>{1166};
        QTest::newRow("F8") << int(Qt::Key_F8) << true << 1 << QString() << QList<int>{};
        QTest::newRow("F9") << int(Qt::Key_F9) << false << 1 << QStringLiteral("已经成功保存到数据库中!") << QList<int>{};
        QTest::newRow("F10") << int(Qt::Key_F10) << false << 0
                             << QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?") << QList<int>{};
    }
    void frontDeskKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(int, stored);
        QFETCH(QString, said);
        QFETCH(QList<int>, next);
        TESTDB_OPEN(env, TestDb::Local);
        setUp();
        Layouts();
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        RecordingMsgService msgs;
        msgs.SetDefaultAnswer(MsgService::No);
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        QVERIFY(m.w->windowTitle().contains(QStringLiteral("F10打印")));
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        QApplication::setActiveWindow(m.w);
        QVERIFY(QTest::qWaitForWindowActive(m.w));
        m.w->LineView()->setFocus();
        QTest::keyClick(m.w->LineView(), Qt::Key(key));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), stored);
        QCOMPARE(m.w && m.w->isVisible(), !closes);
        if (!said.isEmpty())
            QVERIFY2(msgs.Saw(said), qPrintable(msgs.LastText()));
        QTRY_COMPARE(m.followUps, next);
        if (m.w)
            m.w->Logic().mbChanged = false;
    }

    // Two tills' windows adding consumption to one bill: the second OK is told that the bill
    // changed, shows the bill as it now stands with its own new line still to be saved, and
    // saves it on the next OK; no line is lost. A deposit window whose code another till took
    // meanwhile shows the code it got.
    void twoWindowsOnOneBill_data() { TestDb::AddKinds(); }
    void twoWindowsOnOneBill()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        RecordingMsgService msgs;
        ModeWindow a, b;
        QVERIFY(a.Open(StoredPlace(db, "101"), 1164));
        QVERIFY(b.Open(StoredPlace(db, "101"), 1164));
        a.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        b.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        a.w->Button("OK");
        QVERIFY2(!a.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
        b.w->Button("OK");
        QCOMPARE(msgs.LastText(), HotelBillChangedText());
        QVERIFY(b.w->isVisible());
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 2);
        QCOMPARE(b.w->Logic().Lines.size(), 3);
        msgs.Clear();
        b.w->Button("OK");
        QVERIFY2(!b.w->isVisible(), qPrintable(msgs.LastText()));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 2);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}).toDouble(),
                 Scalar(db, "Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}).toDouble());

        ModeWindow d;
        QVERIFY(d.Open(StoredPlace(db, "101"), 1165));
        const QString drawn = d.Field("BillCode");
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice) Values (900, ?, 'X', 5)",
                                    {drawn}));
        d.SetField("YJMoney", "80");
        d.w->Button("OK");
        QVERIFY2(!d.w->isVisible(), qPrintable(msgs.LastText()));
        const QString stored = Scalar(db, "Select BillCode From Hotel_YJGL Where RelBillCode=?", {bill}).toString();
        QVERIFY(stored != drawn);
        QCOMPARE(d.mode->Work().BillCode, stored);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_YJGL Where BillCode=?", {drawn}).toDouble(), 5.0);
    }

    // Printing while adding consumption goes by the window's print rules, through the bill
    // type's template: the toolbar's print first sends the new drinks to their group's bar
    // printer when printing by goods category, "打印" prints only what was not printed yet
    // (storing what was typed first), and every printed line counts as printed.
    void printsByTheRules_data() { TestDb::AddKinds(); }
    void printsByTheRules()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (90, 'YL', '饮料', 'BAR')"));
        if (Scalar(db, "Select Count(*) From Pub_CJB Where Code='Y01'").toInt() == 0)
            QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (9001, 'Y01', '可乐', 90)"));
        else
            QVERIFY(db.ExecuteSql("Update Pub_CJB Set GroupID = 90 Where Code = 'Y01'"));
        struct Printers : PrinterSource
        {
            QStringList PrinterNames() const override { return {QStringLiteral("前台"), QStringLiteral("BAR")}; }
            QString SystemDefaultName() const override { return QStringLiteral("前台"); }
        } printers;
        clsPrint::SetPrinterSource(&printers);
        struct Job
        {
            QString printer, templateName;
            QStringList codes;
        };
        QList<Job> jobs;
        gFormServices().PrintRecord = [&jobs](QWidget *, const QString &path, Recordset &, Recordset &detail,
                                              const QMap<QString, QString> &, int, int) {
            Job j{clsPrint::ProgramPrinterName(), QFileInfo(path).fileName(), {}};
            for (detail.MoveFirst(); !detail.Eof(); detail.MoveNext())
                j.codes << Vb::CStr(detail.Value(QStringLiteral("CLCode")));
            jobs << j;
            return true;
        };
        gRun().DftPathRpt = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral("../bin/Report"));
        const QString room = Scalar(db, "Select CLCode From Hotel_XFMX Where BillCode=?", {bill}).toString();
        auto unprinted = [&] {
            return Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And PrintFlag=0", {bill}).toInt();
        };
        RecordingMsgService msgs;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));

        gRun().PrintByType = 1;
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        m.w->Button("PrintPreview");
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].printer, QStringLiteral("BAR"));
        QCOMPARE(jobs[0].templateName, QStringLiteral("厨房单.tab"));
        QCOMPARE(jobs[0].codes, QStringList{"Y01"});
        QCOMPARE(jobs[1].printer, QString());
        QCOMPARE(jobs[1].templateName, QStringLiteral("宾客账单.tab"));
        jobs[1].codes.sort();
        QCOMPARE(jobs[1].codes, (QStringList{room, "Y01"}));
        QCOMPARE(unprinted(), 0);

        gRun().PrintByType = 0;
        jobs.clear();
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        QAction *printNew = m.w->findChild<QToolBar *>("tbrRelOper")->findChild<QAction *>("PrintNew");
        QVERIFY(printNew);
        printNew->trigger();
        QVERIFY2(jobs.size() == 1, qPrintable(msgs.LastText()));
        QCOMPARE(jobs[0].templateName, QStringLiteral("宾客账单.tab"));
        QCOMPARE(jobs[0].codes, QStringList{"Y01"});
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 3);
        QCOMPARE(unprinted(), 0);
        // Confirming stores nothing twice; with "print after OK" the guest bill prints by the
        // same template once the new drink is stored.
        m.w->findChild<QCheckBox *>("chkPrintOrder")->setChecked(true);
        m.w->LineEntry()->Lines().InsertMtl(Drink(), true);
        jobs.clear();
        m.w->Button("OK");
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toInt(), 4);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].templateName, QStringLiteral("宾客账单.tab"));
        QCOMPARE(jobs[0].codes.size(), 4);
        QCOMPARE(unprinted(), 0);
        clsPrint::SetPrinterSource(nullptr);

        // A bill type that names no template prints the guest bill's.
        QVERIFY(gDbSys->ExecuteSql("Update OrderList Set ParentPath = Null, RptFileName = Null Where ID = 2103"));
        ModeWindow old;
        QVERIFY(old.Open(StoredPlace(db, "101"), 1164));
        QCOMPARE(old.w->Logic().mlngOrderType, 2103);
        QVERIFY(old.w->Logic().PrintTemplatePath().endsWith(QStringLiteral("/酒店管理/宾客账单.tab")));
    }

    // Adding consumption: the return button serves a stored line, the delete button a new
    // one, as the cursor moves over the lines.
    void consumptionButtons()
    {
        TESTDB_OPEN(env, TestDb::Local);
        setUp();
        Layouts();
        DbAdo &db = *env.Db();
        QVERIFY(!OpenPlace(db, "101").isEmpty());
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1164));
        OrderLines &lines = m.w->LineEntry()->Lines();
        lines.InsertMtl(Drink(), true);
        FlexGrid &g = m.w->LineGrid();
        int stored = -1, fresh = -1;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr line = lines.LineAt(r))
                (line->IsSaved ? stored : fresh) = r;
        QVERIFY(stored >= 0 && fresh >= 0);
        auto *bar = m.w->findChild<QToolBar *>("tbrRelOper");
        QAction *ret = bar->findChild<QAction *>("AddLike");
        QAction *del = bar->findChild<QAction *>("Delete");
        QVERIFY(ret && del);
        g.SetRow(stored);
        QVERIFY(ret->isEnabled() && !del->isEnabled());
        g.SetRow(fresh);
        QVERIFY(!ret->isEnabled() && del->isEnabled());
    }
};

SPADESK_TEST_MAIN(TestHotelOrderLines)
} // namespace tst_hotelorderlines
#include "tst_hotelorderlines.moc"

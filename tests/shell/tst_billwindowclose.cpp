// The bill window in the main window's workspace: every way of closing it goes through one
// close that asks about a changed bill (是 saves and closes, 否 drops, 取消 keeps), stores the
// window's options and leaves no empty workspace tab; quitting asks every changed window and
// 取消 stops the quit; the window's own keys win inside it, the main window's act elsewhere.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "RunValues.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "dlgFindOrder.h"
#include "dlgOrder.h"
#include "frmReport.h"
#include "frmMain.h"
#include "mdlGrid.h"
#include "mdlMtlGrid.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>

namespace tst_billwindowclose
{
// The front-desk board as the main window's front-desk keys reach it.
class FakeBoard : public QWidget
{
    Q_OBJECT
public:
    FakeBoard() { setObjectName(QStringLiteral("frmHotel")); }
    QList<int> ids;
    Q_INVOKABLE void WinCmdMsg(int id, const QVariant & = QVariant(), const QVariant & = QVariant()) { ids << id; }
};

// The main window shown and active, with the bill windows' opener and grid layouts, the
// clock and operator fixed and the messages recorded.
struct Desk
{
    RecordingMsgService msgs;
    frmMain main;
    Desk()
    {
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("张三");
        // Two live bindings of one key would both do nothing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
        InstallMainWindow(&main);
        gSoftID = 0;
        InitGridDispFromDB();
        RegisterBillWindowOpeners();
        main.show();
        QApplication::setActiveWindow(&main);
    }
    ~Desk()
    {
        main.UnLoadMe = 1;
        for (QMdiSubWindow *sub : main.Workspace()->subWindowList())
            delete sub;
        InstallMainWindow(nullptr);
    }
    // A new purchase receipt (bill type 31) in the workspace.
    dlgOrder *Open()
    {
        if (!gOpeners().bills.NewBill(31, 31).Ok())
            return nullptr;
        auto *sub = main.Workspace()->activeSubWindow();
        return sub ? qobject_cast<dlgOrder *>(sub->widget()) : nullptr;
    }
    int Tabs() const { return int(main.Workspace()->subWindowList().size()); }
};

// Ten towels at 5 from a vendor into the main warehouse, as typed.
void typeBill(dlgOrder *w)
{
    ControlItems &items = w->Header().Items();
    if (ControlItem *c = items.GetItem(QStringLiteral("InCK")))
        c->SetText(QStringLiteral("总仓"));
    if (ControlItem *c = items.GetItem(QStringLiteral("Vender")))
        c->SetText(QStringLiteral("甲供应商"));
    FlexGrid &g = w->LineGrid();
    auto m = clsMtl::New();
    m->Code = QStringLiteral("G1");
    m->name = QStringLiteral("毛巾");
    m->SetAmount(10);
    m->SetAgio(1);
    m->SetCJPrice(5);
    UpdateMtlToGrid(g, m, g.FixedRows(), true);
    w->Logic().MarkChanged();
}

int bills(DbAdo &db)
{
    RecordsetPtr rs = db.OpenRecordsetParams("Select Count(*) From JXC_IOCK Where OrderType = 31", {});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

const QString kAsk = QStringLiteral("单据已经改变，是否保存当前单据?");

class TestBillWindowClose : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // Each way of closing asks about the changed bill with 是/否/取消: 取消 keeps the window
    // and its tab, 否 closes it with its tab and stores its options.
    void everyCloseAsks_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"Esc", "reject", "accept", "退出", "tab", "Ctrl+F4"})
            QTest::newRow(how) << QString::fromUtf8(how);
    }
    void everyCloseAsks()
    {
        QFETCH(QString, how);
        TESTDB_OPEN(env, TestDb::Local);
        Desk desk;
        RecordingMsgService &msgs = desk.msgs;
        dlgOrder *w = desk.Open();
        QVERIFY(w);
        const int id = w->Logic().mlngID;
        typeBill(w);
        w->LineView()->setFocus();
        w->Logic().Options.printDirect = 1;
        const int amount = w->LineGrid().ColIndex(QStringLiteral("Amount"));
        QVERIFY(amount > 0);
        w->LineGrid().SetColWidth(amount, 2400);
        QPointer<dlgOrder> alive(w);
        auto close = [&] {
            if (how == QLatin1String("Esc"))
                QTest::keyClick(w->LineView(), Qt::Key_Escape);
            else if (how == QLatin1String("reject"))
                w->reject();
            else if (how == QLatin1String("accept"))
                w->accept();
            else if (how == QLatin1String("退出"))
                w->Button(QStringLiteral("Exit"));
            else if (how == QLatin1String("tab"))
                desk.main.Workspace()->activeSubWindow()->close();
            else
                QTest::keyClick(w->LineView(), Qt::Key_F4, Qt::ControlModifier);
        };
        msgs.Answer(MsgService::Cancel);
        close();
        QCOMPARE(msgs.LastText(), kAsk);
        QCOMPARE(msgs.calls.last().buttons, int(MsgService::YesNoCancel));
        QVERIFY(alive && w->isVisible());
        QCOMPARE(desk.Tabs(), 1);

        msgs.Clear();
        msgs.Answer(MsgService::No);
        close();
        QCOMPARE(msgs.LastText(), kAsk);
        QCOMPARE(desk.Tabs(), 0);
        QTRY_VERIFY(!alive);
        QCOMPARE(bills(*env.Db()), 0);
        QCOMPARE(ReadSetting(QStringLiteral("dlgOrderPrintDirect") + QString::number(id)).toInt(), 1);
        // The next window of the type opens with the column widths the user left.
        dlgOrder *next = desk.Open();
        QVERIFY(next);
        QCOMPARE(next->LineGrid().ColWidth(amount), 2400);
        QVERIFY(next->CloseWindow());
    }

    // One bill window where a list takes its place: the bill finder closes the open bill
    // window (asking about its changes; 取消 keeps it beside the finder), while bills opened
    // from the navigator stand side by side.
    void finderTakesTheBillWindowsPlace_data() { TestDb::AddKinds(); }
    void finderTakesTheBillWindowsPlace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Desk desk;
        RegisterFindOrderOpener();
        const auto billWindows = [&desk] {
            int n = 0;
            for (QMdiSubWindow *sub : desk.main.Workspace()->subWindowList())
                n += qobject_cast<dlgOrder *>(sub->widget()) ? 1 : 0;
            return n;
        };
        const auto closeFinders = [&desk] {
            for (QMdiSubWindow *sub : desk.main.Workspace()->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == QLatin1String("dlgFindOrder"))
                    QVERIFY(sub->close());
        };
        FindBillsRequest find;
        find.mode = FindBillsRequest::OfType;
        find.orderType = 31;
        QVERIFY(desk.Open());
        dlgOrder *typed = desk.Open();
        QVERIFY(typed);
        QCOMPARE(billWindows(), 2);

        typeBill(typed);
        desk.msgs.Answer(MsgService::Cancel);
        QVERIFY(gOpeners().bills.FindBills(find).Ok());
        QCOMPARE(billWindows(), 1);  // the first loaded one went, unasked
        QVERIFY(!desk.msgs.Saw(kAsk));
        closeFinders();

        QVERIFY(gOpeners().bills.FindBills(find).Ok());
        QVERIFY(desk.msgs.Saw(kAsk));
        QCOMPARE(billWindows(), 1);  // kept, as typed
        closeFinders();

        desk.msgs.Clear();
        desk.msgs.Answer(MsgService::No);
        QVERIFY(gOpeners().bills.FindBills(find).Ok());
        QVERIFY(desk.msgs.Saw(kAsk));
        QCOMPARE(billWindows(), 0);
        QCOMPARE(bills(*env.Db()), 0);
        closeFinders();
    }

    // A vendor chosen, then a click on the warehouse's arrow: the list opens and nothing asks
    // for the warehouse yet; the save still does.
    void warehouseListOpensWhileFillingIn_data() { TestDb::AddKinds(); }
    void warehouseListOpensWhileFillingIn()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Desk desk;
        dlgOrder *w = desk.Open();
        QVERIFY(w);
        ControlItems &items = w->Header().Items();
        ControlItem *vender = items.GetItem(QStringLiteral("Vender"));
        ControlItem *store = items.GetItem(QStringLiteral("InCK"));
        QVERIFY(vender && vender->cmbBox && store && store->cmbBox);
        QVERIFY(env.Db()->ExecuteSql(
            QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (901, 'V901', '乙供应商')")));
        // The vendor chosen from its list, as a click there does.
        vender->SetText(QStringLiteral("乙供应商"));
        items.RaiseClick(*vender);
        QComboBox *box = store->cmbBox;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QVERIFY2(desk.msgs.calls.isEmpty(), qPrintable(desk.msgs.LastText()));
        QCOMPARE(w->Logic().Order().Vender, QStringLiteral("乙供应商"));
        QTRY_VERIFY(box->view()->isVisible());
        box->hidePopup();
        typeBill(w);
        store->SetText(QString());
        w->Button(QStringLiteral("Save"));
        QVERIFY2(desk.msgs.Saw(QStringLiteral("入库仓库不能为空")), qPrintable(desk.msgs.LastText()));
        QCOMPARE(bills(*env.Db()), 0);
        w->Logic().mbChanged = false;
        QVERIFY(w->CloseWindow());
    }

    // 是 saves and closes; a save that is refused keeps the window open as typed.
    void yesSavesAndCloses_data() { TestDb::AddKinds(); }
    void yesSavesAndCloses()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Desk desk;
        RecordingMsgService &msgs = desk.msgs;
        dlgOrder *w = desk.Open();
        QVERIFY(w);
        QPointer<dlgOrder> alive(w);
        // Only a party typed, no lines: the save is refused.
        w->Header().Items().GetItem(QStringLiteral("Vender"))->SetText(QStringLiteral("甲供应商"));
        w->Logic().MarkChanged();
        msgs.Answer(MsgService::Yes);
        QVERIFY(!w->CloseWindow());
        QVERIFY(msgs.Saw(kAsk));
        QVERIFY(alive && w->isVisible());
        QCOMPARE(desk.Tabs(), 1);
        QCOMPARE(bills(*env.Db()), 0);

        typeBill(w);
        msgs.Clear();
        msgs.Answer(MsgService::Yes);
        QVERIFY(w->CloseWindow());
        QVERIFY2(msgs.Saw(QStringLiteral("已经成功保存到数据库中!")), qPrintable(msgs.LastText()));
        QCOMPARE(bills(*env.Db()), 1);
        QCOMPARE(desk.Tabs(), 0);
    }

    // Quitting asks every window with changes, newest first; 取消 stops the quit with the
    // windows still open, 否 for each lets the program end.
    void quitAsksEveryChangedWindow()
    {
        TESTDB_OPEN(env, TestDb::Local);
        Desk desk;
        RecordingMsgService &msgs = desk.msgs;
        dlgOrder *first = desk.Open();
        typeBill(first);
        dlgOrder *second = desk.Open();
        typeBill(second);
        QVERIFY(first && second && first != second);

        msgs.Answer(MsgService::OK);      // 确定要退出系统吗？
        msgs.Answer(MsgService::Cancel);  // the second bill
        QVERIFY(!desk.main.close());
        QCOMPARE(msgs.calls.size(), 2);
        QCOMPARE(msgs.LastText(), kAsk);
        QCOMPARE(desk.Tabs(), 2);
        QCOMPARE(desk.main.UnLoadMe, 0);

        msgs.Clear();
        msgs.Answer(MsgService::OK);
        msgs.Answer(MsgService::No);
        msgs.Answer(MsgService::No);
        QVERIFY(desk.main.close());
        QCOMPARE(msgs.calls.size(), 3);
        QCOMPARE(desk.Tabs(), 0);
    }

    // The keys the bill window advertises run its own commands while the focus is inside
    // it, without the main window's keys of the same name getting in the way.
    void ownKeysWin_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");  // OK: saved and closed
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QString>("asked");
        QTest::newRow("F5 OK") << int(Qt::Key_F5) << true << true << QString();
        QTest::newRow("F7 OK") << int(Qt::Key_F7) << true << true << QString();
        QTest::newRow("F8 OK") << int(Qt::Key_F8) << true << true << QString();
        QTest::newRow("F9 save") << int(Qt::Key_F9) << false << true << QString();
        QTest::newRow("F10 print asks to save first")
            << int(Qt::Key_F10) << false << false << QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?");
    }
    void ownKeysWin()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, saves);
        QFETCH(QString, asked);
        TESTDB_OPEN(env, TestDb::Local);
        Desk desk;
        RecordingMsgService &msgs = desk.msgs;
        msgs.SetDefaultAnswer(MsgService::No);
        auto *board = new FakeBoard;
        desk.main.AddChildWindow(board);
        dlgOrder *w = desk.Open();
        QVERIFY(w);
        QPointer<dlgOrder> alive(w);
        typeBill(w);
        w->LineView()->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&desk.main));
        QTRY_VERIFY(w->LineView()->hasFocus());
        QTest::keyClick(w->LineView(), Qt::Key(key));
        QVERIFY(board->ids.isEmpty());
        QCOMPARE(bills(*env.Db()), saves ? 1 : 0);
        if (saves)
            QVERIFY(msgs.Saw(QStringLiteral("已经成功保存到数据库中!")));
        if (!asked.isEmpty())
            QVERIFY(msgs.Saw(asked));
        QCOMPARE(desk.Tabs(), closes ? 1 : 2);
        if (closes)
            QTRY_VERIFY(!alive);
        else
            QCOMPARE(w->Logic().mRet, saves ? 1 : 2);

        // Outside the bill window the main window's key acts (F5 adds consumption on the board).
        desk.main.Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(board->parentWidget()));
        board->setFocus();
        QTRY_VERIFY(board->hasFocus());
        msgs.SetDefaultAnswer(MsgService::Yes);
        QTest::keyClick(board, Qt::Key_F5);
        QCOMPARE(board->ids, QList<int>{1164});
    }

    // F3 empties the bar-code box and gives it the focus (showing the quick-entry boxes the
    // option hides); F4 edits the quantity of the current line.
    void focusKeys()
    {
        TESTDB_OPEN(env, TestDb::Local);
        Desk desk;
        RecordingMsgService &msgs = desk.msgs;
        dlgOrder *w = desk.Open();
        QVERIFY(w);
        typeBill(w);
        QVERIFY(!w->ShowFZBox()->isChecked());
        QLineEdit *barCode = w->LineEntry()->BarCodeBox();
        barCode->setText(QStringLiteral("690"));
        w->LineView()->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&desk.main));
        QTest::keyClick(w->LineView(), Qt::Key_F3);
        QVERIFY(barCode->text().isEmpty());
        QVERIFY(barCode->isVisible());
        QTRY_VERIFY(barCode->hasFocus());

        FlexGrid &g = w->LineGrid();
        g.SetRow(g.FixedRows());
        QTest::keyClick(barCode, Qt::Key_F4);
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditCol(), g.ColIndex(QStringLiteral("Amount")));
        QCOMPARE(g.Col(), g.ColIndex(QStringLiteral("Amount")));
        QVERIFY(msgs.calls.isEmpty());
    }

    // 退出 of the report window closes its tab with it: no empty tab is left behind.
    void reportExitClosesTab()
    {
        TESTDB_OPEN(env, TestDb::Local);
        Desk desk;
        gUserID = 1;
        gSoftID = 27;
        InitUserRptPerm();
        RegisterReportWindow();
        QVERIFY(OpenWith(gOpeners().reports.ReportById, 73, true).status == OpenResult::Opened);
        QCOMPARE(desk.Tabs(), 1);
        auto *w = qobject_cast<frmReport *>(desk.main.Workspace()->subWindowList().first()->widget());
        QVERIFY(w);
        w->RunCommand(QStringLiteral("exit"));
        QTRY_COMPARE(desk.Tabs(), 0);

        // Any window of the workspace that closes itself.
        auto *plain = new QWidget;
        desk.main.AddChildWindow(plain);
        QCOMPARE(desk.Tabs(), 1);
        plain->close();
        QTRY_COMPARE(desk.Tabs(), 0);
    }
};

SPADESK_TEST_MAIN(TestBillWindowClose)
} // namespace tst_billwindowclose
#include "tst_billwindowclose.moc"

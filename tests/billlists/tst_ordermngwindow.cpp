// The manager window of reservations and guest bills: each list in its mode with its
// buttons, today's rows on opening, deleting reservations (their places freed), detail
// cells written in place, a settled bill deleted only through its voiding, and the rights
// and commands that do nothing.

#include "../frontdesk/FrontdeskMoneyTest.h"
#include "../security/RightsFixture.h"
#include "Clock.h"
#include "DbAdo.h"
#include "HotelSettleHooks.h"
#include "OrderHotelMode.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Twips.h"
#include "VbRuntime.h"
#include "dlgOrderMng.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"
#include "mdlSystemFunc.h"
#include "WindowOpeners.h"
#include "clsPerm.h"
#include "mdlRights.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QtTest>

namespace tst_ordermngwindow
{
int rowOf(const FlexGrid &g, const char *key, const QString &value)
{
    const int c = g.ColIndex(QLatin1String(key));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == value)
            return r;
    return -1;
}

int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? int(Vb::Val(Vb::CStr(rs->Value(0)))) : -1;
}

// A settled guest bill KD1 of place T1 with one line, paid by JZ1.
bool addSettled(DbAdo &db)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    return db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, RelBillCode, Code, Name, RZState, BillDate, "
                                              "EndDate, TotalPrice, JSState) Values (9101, 'KD1', 'JZ1', 'T1', 'T1', '已经离店', ?, ?, 30, '已结账')"),
                               {now, now}) &&
           db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, Price, SumP, XFDate) "
                                              "Values (9101, 'KD1', 'G1', '茶', 1, 30, 30, ?)"),
                               {now}) &&
           db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, TotalPrice, BillDate, JSState, SKMode) "
                                              "Values (9101, 'JZ1', 30, ?, '已结账', '现金')"),
                               {now});
}

void setRight(int right, const char *perm)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = right;
    p->RoleID = QString::number(right);
    p->PermString = QString::fromLatin1(perm);
    gPermDict.insert(p->Key(), p);
}

class TestOrderMngWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
        // The grids show cells by their layout's format, as in the program.
        InstallGridFormatter();
    }

    // Each list opens in its mode with its buttons; the context menus carry their commands.
    void modes_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<int>("menu");
        QTest::newRow("bookings") << 34 << QStringList{"Add", "Edit", "Delete", "bkkd", "Find", "Exit"}
                                  << QStringList{"bkjz", "Export", "orderedit"} << 0;
        QTest::newRow("on account") << 33 << QStringList{"bkjz", "Find", "Exit"}
                                    << QStringList{"Add", "Edit", "Delete", "bkkd", "Export"} << 2;
        QTest::newRow("history") << 36 << QStringList{"orderedit", "orderdel", "Find", "Exit"}
                                 << QStringList{"Add", "Edit", "Delete", "bkjz", "bkkd", "Export"} << 3;
    }
    void modes()
    {
        QFETCH(int, list);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(int, menu);
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        dlgOrderMng w;
        QVERIFY(w.Init(list, env.Db().get()));
        w.LoadWindow();
        QVERIFY(!w.windowTitle().isEmpty());
        for (const QString &k : shown)
            QVERIFY2(w.Button(k)->isVisible(), qPrintable(k));
        for (const QString &k : hidden)
            QVERIFY2(!w.Button(k)->isVisible(), qPrintable(k));
        QMenu *m = w.ShowPopupMenu(menu, false);
        QList<int> ids;
        for (QAction *a : m->actions())
            if (!a->isSeparator())
                ids << a->data().toInt();
        const QList<int> expected = menu == 0 ? QList<int>{1162, 11, 12, 14} : menu == 2 ? QList<int>{14} : QList<int>{14, 15, 16};
        QCOMPARE(ids, expected);
        // Whole bill codes and whole times fit their columns as shipped.
        const QFontMetrics fm(w.font());
        for (int c = 0; c < w.grdLeft.Cols(); ++c) {
            const QString key = w.grdLeft.ColKey(c);
            const bool code = key.endsWith(QLatin1String("BillCode"));
            const bool time = w.grdLeft.ColDataType(c) == 7;
            if (!code && !time)
                continue;
            const QString sample = code ? QStringLiteral("JZ26121304420001") : QStringLiteral("2026-12-13 04:42:49");
            const double need = Twips::FromPixels(fm.horizontalAdvance(sample) + 8, w.logicalDpiX());
            QVERIFY2(w.grdLeft.ColWidth(c) >= need, qPrintable(key));
        }
        // Commands the window does not know do nothing.
        QVERIFY(!w.WinCmdMsg(1166));
        QVERIFY(!w.WinCmdMsg(99));
        QVERIFY(env.msg.calls.isEmpty());
    }

    // The board's opener: one window per list, configured with the place mode it is given.
    void opener()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        RegisterOrderMngOpener();
        const auto open = [] {
            QList<dlgOrderMng *> out;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *m = qobject_cast<dlgOrderMng *>(w))
                    out << m;
            return out;
        };
        QVERIFY(OpenWith(gOpeners().frontDesk.OrderManager, 34, 1).Ok());
        QVERIFY(OpenWith(gOpeners().frontDesk.OrderManager, 34, -1).Ok());
        QCOMPARE(open().size(), 1);
        QCOMPARE(open().first()->objectName(), QStringLiteral("dlgOrderMng"));
        QCOMPARE(open().first()->PlaceFlag(), 1);
        QVERIFY(OpenWith(gOpeners().frontDesk.OrderManager, 36, -1).Ok());
        QCOMPARE(open().size(), 2);
        const OpenResult missing = OpenWith(gOpeners().frontDesk.OrderManager, 999999, -1);
        QCOMPARE(missing.status, OpenResult::Failed);
        QCOMPARE(open().size(), 2);
        // The bill window reaches an open manager by its name.
        QVERIFY(QMetaObject::invokeMethod(open().first(), "LoadGridGroup"));
        for (dlgOrderMng *m : open())
            delete m;
        ResetWindowOpeners();
    }

    // A reservation opens in the bill window's front-desk mode: a double-click edits it
    // (1163, keeping its code), 宾客开单 opens a guest bill from it (1162); a place with an
    // open bill is refused.
    void opensBillWindow()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        gSoftID = 27;
        FdTest::Workspace main;
        const QDateTime now(QDate::currentDate(), QTime(10, 0));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode, BillDate, BeginDate, Customer) Values (9001, '101', 'YD1', ?, ?, '王五')"),
                                    {now, now}));
        dlgOrderMng w;
        QVERIFY(w.Init(34, env.Db().get()));
        w.SetBKKD(1);
        w.LoadWindow();
        w.grdLeft.SetRow(rowOf(w.grdLeft, "BillCode", "YD1"));
        emit w.grdLeft.DblClick();
        QList<dlgOrder *> open = FdTest::Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->Command(), 1163);
        QCOMPARE(open[0]->Logic().mlngOrderType, 2101);
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("FlagF").toInt(), 3);
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("BillCode").toString(), QStringLiteral("YD1"));
        // Once the bill window's command went through, the open manager lists again.
        w.show();
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode, BillDate, BeginDate, Customer) Values (9002, '102', 'YD2', ?, ?, '王五')"),
                                    {now, now}));
        open[0]->Button(QStringLiteral("ok"));
        QVERIFY2(rowOf(w.grdLeft, "BillCode", "YD2") > 0, qPrintable(env.msg.LastText()));
        QVERIFY(rowOf(w.grdLeft, "BillCode", "YD1") > 0);
        QVERIFY(FdTest::Workspace::BillWindows().isEmpty());
        w.grdLeft.SetRow(rowOf(w.grdLeft, "BillCode", "YD1"));

        QVERIFY(w.WinCmdMsg(1162));
        open = FdTest::Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->Command(), 1162);
        QCOMPARE(open[0]->Logic().mlngOrderType, 2102);
        delete open[0];

        QVERIFY(!FdTest::OpenPlace(db, QStringLiteral("101")).isEmpty());
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(1162));
        QCOMPARE(env.msg.LastText(), QStringLiteral("101已经开单,不能重复开单！"));
        QVERIFY(FdTest::Workspace::BillWindows().isEmpty());
    }

    // The list opens on today's and tomorrow's reservations; deleting the selected ones
    // frees the places no other reservation holds, and a system row refuses the delete.
    void deleteBookings()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        const QDateTime now(QDate::currentDate(), QTime(10, 0));
        for (const auto &[id, code, bill, when] : std::initializer_list<std::tuple<int, const char *, const char *, QDateTime>>{
                 {9001, "T1", "YD1", now}, {9002, "T2", "YD2", now.addDays(1)}, {9003, "T2", "YD3", now},
                 {9004, "T3", "YD4", now.addDays(-2)}}) {
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode, BillDate, BeginDate) Values (?, ?, ?, ?, ?)"),
                                        {id, code, bill, when, when}));
        }
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, Code, Name, State, BillCode) Values (9001, 'T1', 'T1', 2, 'YD1')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel (ID, Code, Name, State, BillCode) Values (9002, 'T2', 'T2', 2, 'YD2')"));
        dlgOrderMng w;
        QVERIFY(w.Init(34, env.Db().get()));
        w.LoadWindow();
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 3);
        QCOMPARE(rowOf(w.grdLeft, "BillCode", "YD4"), -1);

        w.grdLeft.SetRow(rowOf(w.grdLeft, "BillCode", "YD1"));
        w.grdLeft.SetIsSelected(rowOf(w.grdLeft, "BillCode", "YD2"), true);
        env.msg.Answer(MsgService::No);
        QVERIFY(w.WinCmdMsg(12));
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 3);
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.WinCmdMsg(12));
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 1);
        QCOMPARE(count(db, "Select Count(*) From Hotel_Order Where ID In (9001, 9002)"), 0);
        QCOMPARE(count(db, "Select State From Hotel Where Code='T1'"), 0);
        QCOMPARE(count(db, "Select State From Hotel Where Code='T2'"), 2);  // YD3 still holds it
    }

    // The filter: the field list holds the list's search columns; a typed value narrows the
    // list by containment, "所有" or nothing does not.
    void filter()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        const QDateTime now(QDate::currentDate(), QTime(10, 0));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode, BillDate, Customer) Values (9001, 'T1', 'YD1', ?, '王五')"), {now}));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode, BillDate, Customer) Values (9002, 'T2', 'YD2', ?, '赵六')"), {now}));
        dlgOrderMng w;
        QVERIFY(w.Init(34, env.Db().get()));
        w.LoadWindow();
        QStringList fields;
        for (int i = 0; i < w.cmbField->count(); ++i)
            fields << w.cmbField->itemText(i);
        QCOMPARE(fields, QStringList({"预订单号", "场所", "客人", "单位", "电话"}));
        w.cmbField->setCurrentIndex(fields.indexOf(QStringLiteral("客人")));
        w.FieldChosen();
        QVERIFY(!w.txtValue->isHidden());
        w.txtValue->setText(QStringLiteral("王"));
        w.LoadGridGroup();
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 1);
        QVERIFY(rowOf(w.grdLeft, "BillCode", "YD1") > 0);
        w.txtValue->clear();
        w.LoadGridGroup();
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 2);
        // A start after the end lists nothing.
        w.dtpStart->setDate(QDate::currentDate().addDays(3));
        w.LoadGridGroup();
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 0);
        QVERIFY(env.msg.calls.isEmpty());
    }

    // Detail rows follow the list row; a cell is written at once, a read-only one and a
    // refused value are not.
    void detailCells()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, TotalPrice, GZMoney, BillDate, JSState) "
                                                   "Values (9201, 'JZ2', 80, 80, ?, '挂账')"),
                                    {now}));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, RelBillCode, Code, TotalPrice, Remark) "
                              "Values (9201, 'KD2', 'JZ2', 'T1', 80, 'r')"));
        dlgOrderMng w;
        QVERIFY(w.Init(33, env.Db().get()));
        w.LoadWindow();
        const int row = rowOf(w.grdLeft, "BillCode", "JZ2");
        QVERIFY(row > 0);
        QCOMPARE(w.grdLeft.TextMatrix(row, w.grdLeft.ColIndex("Code")), QStringLiteral("T1"));
        QCOMPARE(w.grdLeft.DisplayText(row, w.grdLeft.ColIndex("GZMoney")), QStringLiteral("80.00"));
        w.grdLeft.SetRow(row);
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 1);
        QCOMPARE(w.grdPage.DisplayText(1, w.grdPage.ColIndex("TotalPrice")), QStringLiteral("80.00"));
        const int remark = w.grdPage.ColIndex("Remark");
        const int total = w.grdPage.ColIndex("TotalPrice");
        bool cancel = false;
        emit w.grdPage.BeforeEdit(1, total, cancel);
        QVERIFY(cancel);
        cancel = false;
        emit w.grdPage.BeforeEdit(1, remark, cancel);
        QVERIFY(!cancel);
        w.grdPage.SetEditText(QStringLiteral("晚到'一小时"));
        emit w.grdPage.ValidateEdit(1, remark, cancel);
        QVERIFY(!cancel);
        RecordsetPtr rs = db.OpenRecordset("Select Remark From Hotel_BKKD Where ID=9201");
        QCOMPARE(rs->Fields(0).Text(), QStringLiteral("晚到'一小时"));

        // Once the last on-account bill is settled the list empties, and its lines go too.
        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set JSState='已结账', GZMoney=0 Where ID=9201"));
        w.LoadGridGroup();
        QCOMPARE(w.grdLeft.Rows() - w.grdLeft.FixedRows(), 0);
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 0);
    }

    // 删除账单 goes through the voiding of the settled bill: saying No changes nothing; when
    // the voiding refuses, its reason is shown and the bill, its lines and payment stay with
    // the row; when it voids, the row leaves the list. A double-click opens nothing here.
    void deleteSettled()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        QVERIFY(addSettled(db));
        dlgOrderMng w;
        QVERIFY(w.Init(36, env.Db().get()));
        w.LoadWindow();
        const int row = rowOf(w.grdLeft, "KDBillCode", "KD1");
        QVERIFY(row > 0);
        w.grdLeft.SetRow(row);
        emit w.grdLeft.DblClick();
        QVERIFY(env.msg.calls.isEmpty());

        const auto stored = [&] {
            return count(db, "Select Count(*) From Hotel_BKKD Where BillCode='KD1'") * 100 +
                   count(db, "Select Count(*) From Hotel_XFMX Where BillCode='KD1'") * 10 +
                   count(db, "Select Count(*) From Hotel_SFB Where BillCode='JZ1'");
        };
        env.msg.Answer(MsgService::No);
        QVERIFY(w.WinCmdMsg(15));
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("确信要删除账单[JZ1]")));
        QCOMPARE(stored(), 111);
        QCOMPARE(rowOf(w.grdLeft, "KDBillCode", "KD1"), row);

        env.msg.Clear();
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.WinCmdMsg(15));
        // Voided: only the question was asked, the row left the list, and the bill and its
        // payment stay in the books marked void.
        QVERIFY2(env.msg.calls.size() == 1, qPrintable(env.msg.LastText()));
        QCOMPARE(rowOf(w.grdLeft, "KDBillCode", "KD1"), -1);
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 0);  // its lines went with it
        QCOMPARE(count(db, "Select Count(*) From Hotel_BKKD Where BillCode='KD1' And VoidFlag=1"), 1);
        QCOMPARE(count(db, "Select Count(*) From Hotel_SFB Where BillCode='JZ1' And VoidFlag=1"), 1);
    }

    // The numbers before the rows follow the rows shown: after the first of two settled
    // bills is voided, the one left is numbered 1, not 2.
    void voidRenumbers_data() { TestDb::AddKinds(); }
    void voidRenumbers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        QVERIFY(addSettled(db));
        const QDateTime later = Clock::Now().addSecs(60);
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, RelBillCode, Code, Name, RZState, BillDate, "
                                                   "EndDate, TotalPrice, JSState) Values (9102, 'KD2', 'JZ2', 'T2', 'T2', '已经离店', ?, ?, "
                                                   "20, '已结账')"),
                                    {later, later}));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, TotalPrice, BillDate, JSState, SKMode) "
                                                   "Values (9102, 'JZ2', 20, ?, '已结账', '现金')"),
                                    {later}));
        dlgOrderMng w;
        QVERIFY(w.Init(36, env.Db().get()));
        w.LoadWindow();
        const int first = w.grdLeft.FixedRows();
        QCOMPARE(w.grdLeft.Rows() - first, 2);
        QCOMPARE(w.grdLeft.TextMatrix(first + 1, 0), QStringLiteral("2"));
        const QString kept = w.grdLeft.TextMatrix(first + 1, w.grdLeft.ColIndex(QStringLiteral("KDBillCode")));
        w.grdLeft.SetRow(first);
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.WinCmdMsg(15));
        QCOMPARE(w.grdLeft.Rows() - first, 1);
        QCOMPARE(w.grdLeft.TextMatrix(first, w.grdLeft.ColIndex(QStringLiteral("KDBillCode"))), kept);
        QCOMPARE(w.grdLeft.TextMatrix(first, 0), QStringLiteral("1"));
    }

    // A settlement of merged places closes two guest bills at once: the list shows each of
    // them, and the settlement's money once, on the first.
    void historyMergedOnce_data() { TestDb::AddKinds(); }
    void historyMergedOnce()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        QVERIFY(addSettled(db));
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        for (const auto &[id, bill, place, total] : {std::tuple{9102, "KD2", "A02", 24}, std::tuple{9103, "KD3", "A03", 18}})
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, RelBillCode, Code, Name, RZState, "
                                                       "BillDate, EndDate, TotalPrice, JSState) Values (?, ?, 'JZ2', ?, ?, "
                                                       "'已经离店', ?, ?, ?, '已结账')"),
                                        {id, QString::fromLatin1(bill), QString::fromLatin1(place), QString::fromLatin1(place), now,
                                         now, total}));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, TotalPrice, BillDate, JSState, SKMode) "
                                                   "Values (9102, 'JZ2', 42, ?, '已结账', '现金')"),
                                    {now}));
        dlgOrderMng w;
        QVERIFY(w.Init(36, env.Db().get()));
        w.LoadWindow();
        const int money = w.grdLeft.ColIndex(QStringLiteral("JZMoney"));
        QVERIFY(money >= 0);
        QCOMPARE(Vb::Val(w.grdLeft.TextMatrix(rowOf(w.grdLeft, "KDBillCode", "KD2"), money)), 42.0);
        QCOMPARE(Vb::Val(w.grdLeft.TextMatrix(rowOf(w.grdLeft, "KDBillCode", "KD3"), money)), 0.0);
        QCOMPARE(Vb::Val(w.grdLeft.TextMatrix(rowOf(w.grdLeft, "KDBillCode", "KD1"), money)), 30.0);
        // The total under the list, column by column.
        QCOMPARE(Vb::Val(w.grdSum.TextMatrix(0, money)), 72.0);
        // Money shows with two decimals, in the list and under it.
        QCOMPARE(w.grdLeft.DisplayText(rowOf(w.grdLeft, "KDBillCode", "KD2"), money), QStringLiteral("42.00"));
        QCOMPARE(w.grdLeft.DisplayText(rowOf(w.grdLeft, "KDBillCode", "KD3"), w.grdLeft.ColIndex("TotalPrice")),
                 QStringLiteral("18.00"));
        QCOMPARE(w.grdSum.DisplayText(0, money), QStringLiteral("72.00"));
    }

    // 修改账单 opens the settlement in the bill window to be settled again (its own rules
    // then apply); a settlement no longer settled is refused.
    void settleAgain()
    {
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *env.Db();
        gSoftID = 27;
        RegisterHotelSettle();
        FdTest::Workspace main;
        QVERIFY(addSettled(db));
        dlgOrderMng w;
        QVERIFY(w.Init(36, env.Db().get()));
        w.LoadWindow();
        w.grdLeft.SetRow(rowOf(w.grdLeft, "KDBillCode", "KD1"));
        env.msg.Answer(MsgService::No);
        QVERIFY(w.WinCmdMsg(16));
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("重新结账[JZ1]")));
        QVERIFY(FdTest::Workspace::BillWindows().isEmpty());
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.WinCmdMsg(16));
        QList<dlgOrder *> open = FdTest::Workspace::BillWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0]->Logic().HotelMode->Command(), 1166);
        QCOMPARE(open[0]->Logic().mlngOrderType, 2605);
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("BillCode").toString(), QStringLiteral("JZ1"));
        QCOMPARE(open[0]->Logic().HotelMode->PlaceValue("FlagF").toInt(), 3);
        delete open[0];

        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set JSState='挂账' Where BillCode='JZ1'"));
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(16));
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("不能重新结账")));
        QVERIFY(FdTest::Workspace::BillWindows().isEmpty());
    }

    // Each settled-bill operation by the right named after it: voiding by 删除结账单,
    // settling again by the change (修改) of 宾客结账. A refusal names that right, changes
    // nothing and leaves the list open; the rights to set rights (用户设置, 操作员管理)
    // neither grant nor refuse them.
    void settledNeedsRights_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("perm");
        QTest::addColumn<QString>("says");
        QTest::newRow("void without 删除结账单") << 15 << 1253 << "XXXXXXXXXX" << "没有【删除结账单】权限";
        QTest::newRow("settle again without 宾客结账 修改") << 16 << 1166 << "AAXAAAAXAX" << "没有【宾客结账】的修改权限";
        QTest::newRow("void without 用户设置") << 15 << 1073 << "XXXXXXXXXX" << "确信要删除账单[JZ1]";
        QTest::newRow("settle again without 操作员管理") << 16 << 1249 << "XXXXXXXXXX" << "重新结账[JZ1]";
    }
    void settledNeedsRights()
    {
        QFETCH(int, command);
        QFETCH(int, right);
        QFETCH(QString, perm);
        QFETCH(QString, says);
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        QVERIFY(addSettled(*env.Db()));
        setRight(right, perm.toLatin1().constData());
        dlgOrderMng w;
        QVERIFY(w.Init(36, env.Db().get()));
        w.LoadWindow();
        w.show();
        w.grdLeft.SetRow(rowOf(w.grdLeft, "KDBillCode", "KD1"));
        env.msg.Answer(MsgService::No);
        QVERIFY(w.WinCmdMsg(command));
        QVERIFY2(env.msg.LastText().contains(says), qPrintable(env.msg.LastText()));
        QVERIFY(!env.msg.LastText().contains(QStringLiteral("操作员管理")));
        QVERIFY(w.isVisible());
        QCOMPARE(count(*env.Db(), "Select Count(*) From Hotel_SFB Where BillCode='JZ1' And Coalesce(VoidFlag,0)=0"), 1);
        gPermDict.clear();
    }

    // A cashier of the shipped group 收银员 neither voids a settled bill nor settles it again:
    // each is refused by its right before any question, and nothing changes.
    void shippedCashierNeitherVoidsNorSettlesAgain_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("says");
        QTest::newRow("void") << 15 << "没有【删除结账单】权限";
        QTest::newRow("settle again") << 16 << "没有【宾客结账】的修改权限";
    }
    void shippedCashierNeitherVoidsNorSettlesAgain()
    {
        QFETCH(int, command);
        QFETCH(QString, says);
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        QVERIFY(addSettled(*env.Db()));
        QVERIFY(RightsFixture::LoginShippedCashier(*env.Db(), QStringLiteral("小刘")) > 0);
        dlgOrderMng w;
        QVERIFY(w.Init(36, env.Db().get()));
        w.LoadWindow();
        w.show();
        w.grdLeft.SetRow(rowOf(w.grdLeft, "KDBillCode", "KD1"));
        env.msg.Clear();
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.WinCmdMsg(command));
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().contains(says), qPrintable(env.msg.LastText()));
        QCOMPARE(count(*env.Db(), "Select Count(*) From Hotel_SFB Where BillCode='JZ1' And Coalesce(VoidFlag,0)=0"), 1);
        QVERIFY(FdTest::Workspace::BillWindows().isEmpty());
        gPermDict.clear();
    }

    // The list pane keeps the height it was left at, per list layout; a list without detail
    // rows gives the detail pane nothing. The reservation and bill lists show pictures on
    // their buttons, the settled bills' list plain captions.
    void panesAndIcons_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("bookings") << 34 << true;
        QTest::newRow("on account") << 33 << true;
        QTest::newRow("history") << 36 << false;
    }
    void panesAndIcons()
    {
        QFETCH(int, list);
        QFETCH(bool, pictures);
        TESTDB_OPEN(env, TestDb::Local);
        InitGridDispFromDB();
        SetToolbarImageList([](const QString &key) {
            QPixmap p(16, 16);
            p.fill(key.isEmpty() ? Qt::white : Qt::red);
            return QIcon(p);
        });
        int listHeight = 0;
        {
            dlgOrderMng w;
            QVERIFY(w.Init(list, env.Db().get()));
            w.resize(800, 600);
            w.LoadWindow();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.Button("Find")->icon().isNull(), !pictures);
            QSplitter *split = w.Panes();
            if (w.Mode() != OrderMngConfig::Booking)
                split->setSizes({200, 300});
            else
                QCOMPARE(split->sizes().value(1), 0);
            listHeight = split->sizes().value(0);
            w.close();
        }
        SetToolbarImageList({});
        dlgOrderMng again;
        QVERIFY(again.Init(list, env.Db().get()));
        again.resize(800, 600);
        again.LoadWindow();
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        if (again.Mode() == OrderMngConfig::Booking)
            QCOMPARE(again.Panes()->sizes().value(1), 0);
        else
            QVERIFY(qAbs(again.Panes()->sizes().value(0) - listHeight) <= 2);
    }
};

SPADESK_TEST_MAIN(TestOrderMngWindow)
} // namespace tst_ordermngwindow
#include "tst_ordermngwindow.moc"

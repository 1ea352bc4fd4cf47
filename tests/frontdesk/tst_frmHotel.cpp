// The status board: tile layout, the one-query load that reports only the tiles that
// changed, the change probe of the auto refresh, and the window over the template places.

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "HotelBoard.h"
#include "RunState.h"
#include "TestDb.h"
#include "ErrLogFile.h"
#include "TestMain.h"
#include "dlgHotelCmd.h"
#include "dlgHotelEdit.h"
#include "mdlDbConn.h"
#include "mdlHotelCmd.h"
#include "frmHotel.h"
#include "mdlColor.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace tst_frmHotel
{
// The fixture: the eight rooms of the template's first three groups (101..104, 201, 202,
// 301, 302; 103 cleaning, 104 under repair); the set's other rooms are taken out.
void useTheEightRooms(DbAdo &db)
{
    QVERIFY(db.ExecuteSql("Delete From Hotel Where ObjID Not In (1, 2, 3)"));
}

// The bath module: as shipped, hand tags on the first page, rooms on the second. The clock
// stands still (the account-set fixture set it going).
void useBathModule(const QString &placeTable = QStringLiteral("YL_SP"), const QString &groupTable = QStringLiteral("YL_SPGroup"))
{
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    gSoftID = 27;
    gSoftParm().TableName = placeTable;
    gSoftParm().TableGroup = groupTable;
    gSoftParm().TableColor = QStringLiteral("Sys_Color");
    gSoftParm().ColorObjID = 27;
    InitGridColorDispFromDB();
}

class TestFrmHotel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("tileAfter");
        QTest::newRow("defaults") << 12000.0 << 1200 << 10 << 1200;
        QTest::newRow("narrow: at least 8") << 2000.0 << 1200 << 8 << 1200;
        QTest::newRow("tile 0 becomes 600") << 12000.0 << 0 << 20 << 600;
        QTest::newRow("10.5 to even") << 12800.0 << 1200 << 10 << 1200;
        QTest::newRow("11.5 to even") << 14000.0 << 1200 << 12 << 1200;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, tile);
        QFETCH(int, cols);
        QFETCH(int, tileAfter);
        QCOMPARE(HotelBoard::BoardColumns(width, tile), cols);
        QCOMPARE(tile, tileAfter);
    }

    // Counts of the free, occupied, reserved, cleaning and disabled places; repair and held
    // count only in the total; the occupancy to two decimals, worded by module.
    void totals_data()
    {
        QTest::addColumn<QList<int>>("perState");  // count of states 0..6
        QTest::addColumn<int>("softId");
        QTest::addColumn<QString>("expected");
        const QString cr2 = QStringLiteral("\r\r");
        QTest::newRow("rooms module") << QList<int>{6, 3, 0, 0, 1, 0, 0} << 21
                                      << QStringLiteral("房间总数:10") + cr2 + QStringLiteral("当前可供:6") + cr2 +
                                             QStringLiteral("当前占用:3") + cr2 + QStringLiteral("当前预订:0") + cr2 +
                                             QStringLiteral("当前清理:0") + cr2 + QStringLiteral("当前停用:0") + cr2 +
                                             QStringLiteral("总入住率:30%");
        QTest::newRow("bath module") << QList<int>{6, 3, 0, 0, 1, 0, 0} << 27
                                     << QStringLiteral("房间总数:10") + cr2 + QStringLiteral("当前可供:6") + cr2 +
                                            QStringLiteral("当前占用:3") + cr2 + QStringLiteral("当前预订:0") + cr2 +
                                            QStringLiteral("当前清理:0") + cr2 + QStringLiteral("当前停用:0") + cr2 +
                                            QStringLiteral("上座率:30%");
        QTest::newRow("every state") << QList<int>{1, 1, 1, 1, 1, 1, 1} << 27
                                     << QStringLiteral("房间总数:7") + cr2 + QStringLiteral("当前可供:1") + cr2 +
                                            QStringLiteral("当前占用:1") + cr2 + QStringLiteral("当前预订:1") + cr2 +
                                            QStringLiteral("当前清理:1") + cr2 + QStringLiteral("当前停用:1") + cr2 +
                                            QStringLiteral("上座率:14.29%");
        QTest::newRow("a third") << QList<int>{2, 1, 0, 0, 0, 0, 0} << 21 << QStringLiteral("总入住率:33.33%");
        QTest::newRow("an eighth") << QList<int>{7, 1, 0, 0, 0, 0, 0} << 27 << QStringLiteral("上座率:12.5%");
        QTest::newRow("no places") << QList<int>{0, 0, 0, 0, 0, 0, 0} << 27 << QString();
    }
    void totals()
    {
        QFETCH(QList<int>, perState);
        QFETCH(int, softId);
        QFETCH(QString, expected);
        QHash<int, int> counts;
        for (int state = 0; state < perState.size(); ++state)
            if (perState[state])
                counts[state] = perState[state];
        const QString text = HotelBoard::TotalsText(counts, QStringLiteral("房间"), softId);
        if (expected.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.endsWith(expected), qPrintable(text));
    }

    void totalsTable()
    {
        QCOMPARE(HotelBoard::TotalsTable(21, 0), QStringLiteral("Hotel"));
        QCOMPARE(HotelBoard::TotalsTable(22, 1), QStringLiteral("ZQ_Table"));
        QCOMPARE(HotelBoard::TotalsTable(24, 0), QStringLiteral("YL_Hotel"));
        QCOMPARE(HotelBoard::TotalsTable(27, 0), QStringLiteral("YL_SP"));
        QCOMPARE(HotelBoard::TotalsTable(27, 1), QStringLiteral("Hotel"));
        QCOMPARE(HotelBoard::TotalsTable(28, 1), QStringLiteral("YL_SP"));
    }

    void sql()
    {
        QCOMPARE(HotelBoard::BoardSql("v_Hotel", "", 0), QStringLiteral("Select * From v_Hotel Where 1=1 Order By GroupOrderNo, OrderNo"));
        QCOMPARE(HotelBoard::BoardSql("v_Hotel", "ObjID In (1,0)", 3),
                 QStringLiteral("Select * From v_Hotel Where ObjID In (1,0) And ObjID=3 Order By ObjID, OrderNo"));
    }

    // The first load reports every tile; a reload after one place changed reports that one;
    // the probe notices a new bill and a state change, and nothing else.
    void loadAndRefresh_data() { TestDb::AddKinds(); }
    void loadAndRefresh()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        useTheEightRooms(db);
        QCOMPARE(HotelBoard::PlaceListOf(db, "Hotel"), QStringLiteral("v_Hotel"));
        HotelBoard board;
        QList<int> changed;
        const QString sql = HotelBoard::BoardSql("v_Hotel", "", 0);
        QVERIFY(board.Load(db, sql, 1, &changed));
        QCOMPARE(int(board.Places().size()), 8);
        QCOMPARE(changed.size(), 8);
        QCOMPARE(board.Places().front()->Code, QStringLiteral("101"));
        QCOMPARE(board.Places().back()->Code, QStringLiteral("302"));
        QCOMPARE(board.Places()[4]->GroupName, QStringLiteral("豪华包间"));

        const QString probe = HotelBoard::ChangeProbe(db);
        QVERIFY(!probe.isEmpty());
        QVERIFY(board.Load(db, sql, 1, &changed));
        QVERIFY(changed.isEmpty());
        QCOMPARE(HotelBoard::ChangeProbe(db), probe);

        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
                              "Values (1, 'B1', '201', '王五', #2024-03-10 13:00:00#, '正在消费', 58)"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='201'"));
        QVERIFY(HotelBoard::ChangeProbe(db) != probe);
        QVERIFY(board.Load(db, sql, 1, &changed));
        QCOMPARE(changed, QList<int>({4}));
        clsHotelPtr h = board.FindByCode("201");
        QVERIFY(h);
        QCOMPARE(h->Customer, QStringLiteral("王五"));
        QCOMPARE(h->TotalPrice, 58.0);
        QCOMPARE(h->GetYYTime(27), QStringLiteral("2小时0分"));

        const QHash<int, int> counts = HotelBoard::StateCounts(db, "Hotel");
        QCOMPARE(counts.value(0), 5);
        QCOMPARE(counts.value(1), 1);
        const QString totals = HotelBoard::TotalsText(counts, "房间", 27);
        QVERIFY2(totals.startsWith(QStringLiteral("房间总数:8\r\r当前可供:5\r\r当前占用:1")), qPrintable(totals));
        QVERIFY(!HotelBoard::StateCounts(db, "Hotel; Drop Table Hotel").value(0));
    }

    // A reload reports exactly the tiles whose text, state, bill or colour inputs changed;
    // what the tile does not show (a price) repaints nothing, and switching the state line
    // on or off repaints every tile.
    void refreshReportsChangedTiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("showState");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s state", e) << kind << "Update Hotel Set State=3 Where Code='102'" << 1 << QList<int>{1};
            QTest::addRow("%s linked", e) << kind << "Update Hotel Set ParentCode='101' Where Code='301'" << 1
                                          << QList<int>{6};
            QTest::addRow("%s group name shown", e) << kind << "Update Hotel Set GroupName='X' Where Code='302'" << 1
                                                    << QList<int>{7};
            QTest::addRow("%s group name hidden", e) << kind << "Update Hotel Set GroupName='X' Where Code='302'" << 0
                                                     << all;
            QTest::addRow("%s bill amount", e) << kind << "Update Hotel_BKKD Set TotalPrice=59 Where BillCode='B1'" << 1
                                               << QList<int>{4};
            QTest::addRow("%s price only", e) << kind << "Update Hotel Set PriceDay=1 Where Code='101'" << 1 << QList<int>{};
            QTest::addRow("%s reorder", e) << kind << "Update Hotel Set OrderNo=OrderNo+100 Where Code='101'" << 1 << all;
        }
    }
    void refreshReportsChangedTiles()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        QFETCH(int, showState);
        QFETCH(QList<int>, expected);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        useTheEightRooms(db);
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
                              "Values (1, 'B1', '201', '王五', #2024-03-10 13:00:00#, '正在消费', 58)"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='201'"));
        HotelBoard board;
        QList<int> changed;
        const QString boardSql = HotelBoard::BoardSql("v_Hotel", "", 0);
        QVERIFY(board.Load(db, boardSql, 1, &changed));
        QCOMPARE(changed.size(), 8);
        QVERIFY(db.ExecuteSql(sql));
        QVERIFY(board.Load(db, boardSql, showState, &changed));
        QCOMPARE(changed, expected);
        QVERIFY(board.Load(db, boardSql, showState == 1 ? 1 : 2, &changed));
        QVERIFY(changed.isEmpty());
    }

    // The window over the template places: tiles in group order with their state colours,
    // a double-click on a free place asks for opening a bill (not built yet: says so).
    void window_data() { TestDb::AddKinds(); }
    void window()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        useBathModule(QStringLiteral("Hotel"), QStringLiteral("Hotel_Group"));
        useTheEightRooms(*env.Db());
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=2 Where Code='202'"));
        frmHotel w;
        FlexGrid *tiles = w.TileGrid(0);
        QVERIFY2(w.Board(0).LastError().isEmpty(), qPrintable(w.Board(0).LastError()));
        QCOMPARE(int(w.Board(0).Places().size()), 8);
        QCOMPARE(tiles->Cols(), 10);
        QCOMPARE(tiles->Rows(), 1);
        QCOMPARE(tiles->TextMatrix(0, 0), QStringLiteral("101\n可供\n标准间"));
        QCOMPARE(tiles->TextMatrix(0, 5), QStringLiteral("202\n预订\n豪华包间"));
        QCOMPARE(tiles->TextMatrix(0, 8), QString());
        QCOMPARE(tiles->Cell(FlexGrid::cpBackColor, 0, 2).toLongLong(), gBackColor(3));
        QCOMPARE(tiles->Cell(FlexGrid::cpBackColor, 0, 5).toLongLong(), gBackColor(2));
        QVERIFY(gBackColor(2) != gBackColor(3));
        // On this module the first page's totals count the hand tags (all free), whatever
        // place list the page shows; the rooms page counts the rooms.
        QVERIFY2(w.TotalText().startsWith(QStringLiteral("房间总数:8\n当前可供:8\n当前占用:0\n当前预订:0")),
                 qPrintable(w.TotalText()));
        QVERIFY2(w.TotalText().endsWith(QStringLiteral("\n上座率:0%")), qPrintable(w.TotalText()));
        w.findChild<QTabWidget *>()->setCurrentIndex(1);
        QVERIFY2(w.TotalText().contains(QStringLiteral("当前预订:1\n当前清理:1\n")), qPrintable(w.TotalText()));
        w.findChild<QTabWidget *>()->setCurrentIndex(0);

        QVERIFY(w.FindPlace("202"));
        QVERIFY(w.CurrentHotel());
        QCOMPARE(w.CurrentHotel()->Code, QStringLiteral("202"));
        QVERIFY(w.StatusText().contains(QStringLiteral("房间编号:202")));
        QCOMPARE(frmHotel::DefaultCommandFor(*w.CurrentHotel()), 1162);
        env.msg.Clear();
        emit tiles->DblClick();
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("不可用")), qPrintable(env.msg.LastText()));

        QVERIFY(!w.FindPlace("999"));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("999")));

        // A forwarded command the board has nothing behind says so.
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(1181, QStringLiteral("财务管理")));
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("财务管理")), qPrintable(env.msg.LastText()));

        // Another till opens 101: only that tile is repainted on the auto refresh.
        QVERIFY(!w.AutoRefresh());
        const int rowHeight = tiles->RowHeight(0);
        QVERIFY(env.Db()->ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, RZState) "
                                     "Values (1, 'B1', '101', '赵六', '正在消费')"));
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='101'"));
        QVERIFY(w.AutoRefresh());
        QCOMPARE(tiles->TextMatrix(0, 0), QStringLiteral("101\n开单\n标准间\n赵六"));
        QCOMPARE(tiles->Cell(FlexGrid::cpBackColor, 0, 0).toLongLong(), gBackColor(1));
        QVERIFY2(tiles->RowHeight(0) > rowHeight, "the row grows for the tile's fourth line");
        QCOMPARE(w.LoadMainRs(), 0);

        // The details beside the tiles follow the selected place through reloads: its bill
        // shows once opened and goes once settled.
        QVERIFY(w.FindPlace("101"));
        QVERIFY(w.StatusText().contains(QStringLiteral("赵六")));
        QVERIFY(env.Db()->ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, SumP) "
                                     "Values (1, 'B1', 'Y01', '可乐', 1, 5)"));
        w.LoadMainRs();
        QCOMPARE(w.LineGrid(0)->Rows() - w.LineGrid(0)->FixedRows(), 1);
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=0, BillCode=Null Where Code='101'"));
        w.LoadMainRs();
        QCOMPARE(w.CurrentHotel()->State, 0);
        QVERIFY2(!w.StatusText().contains(QStringLiteral("赵六")), qPrintable(w.StatusText()));
        QCOMPARE(w.LineGrid(0)->Rows(), w.LineGrid(0)->FixedRows());
    }

    // The right button acts on the tile pressed: it is selected before its menu shows, so
    // the menu's commands work on that place.
    void rightPressSelectsTheTile()
    {
        TESTDB_OPEN(env, TestDb::Local);
        useBathModule(QStringLiteral("Hotel"), QStringLiteral("Hotel_Group"));
        useTheEightRooms(*env.Db());
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=2 Where Code='202'"));
        frmHotel w;
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.FindPlace("101"));
        FlexGridView *view = w.TileView(0);
        FlexGrid *tiles = w.TileGrid(0);
        int col = -1;
        for (int c = 0; c < tiles->Cols(); ++c)
            if (tiles->TextMatrix(0, c).startsWith(QStringLiteral("202\n")))
                col = c;
        QVERIFY(col >= 0);
        const QRect cell = view->visualRect(view->model()->index(0, col));
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, cell.center());
        QVERIFY(w.CurrentHotel());
        QCOMPARE(w.CurrentHotel()->Code, QStringLiteral("202"));
        QVERIFY2(w.StatusText().contains(QStringLiteral("房间编号:202")), qPrintable(w.StatusText()));
        QCOMPARE(tiles->Col(), col);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, cell.center());
        for (QMenu *m : w.findChildren<QMenu *>())
            m->close();
    }

    // The tiles getting the focus back (a dialog of the board closed, the window activated)
    // choose no place by themselves: nothing chosen stays so, a chosen place stays chosen
    // through a reload and a new layout.
    void focusChoosesNoPlace()
    {
        TESTDB_OPEN(env, TestDb::Local);
        useBathModule(QStringLiteral("Hotel"), QStringLiteral("Hotel_Group"));
        useTheEightRooms(*env.Db());
        frmHotel w;
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FlexGridView *view = w.TileView(0);
        auto focusBack = [&] {
            view->clearFocus();
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(view, &out);
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(view, &in);
            QTest::qWait(20);
        };
        focusBack();
        QVERIFY2(!w.CurrentHotel(), qPrintable(w.CurrentHotel() ? w.CurrentHotel()->Code : QString()));
        QCOMPARE(w.TileGrid(0)->Row(), -1);

        QVERIFY(w.FindPlace("202"));
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=2 Where Code='202'"));
        QVERIFY(env.Db()->ExecuteSql("Delete From Hotel Where Code='302'"));   // one tile fewer: laid out again
        w.LoadMainRs();
        focusBack();
        QVERIFY(w.CurrentHotel());
        QCOMPARE(w.CurrentHotel()->Code, QStringLiteral("202"));
        QCOMPARE(w.CurrentHotel()->State, 2);

        // A narrower board lays the tiles out again (as a bill window taking the workspace
        // does): the chosen tile is still the chosen place, and its commands act on it.
        FlexGrid *tiles = w.TileGrid(0);
        const int cols = w.Columns();
        w.resize(520, 650);
        QTest::qWait(50);
        QVERIFY2(w.Columns() < cols, qPrintable(QString::number(w.Columns())));
        QVERIFY2(tiles->TextMatrix(tiles->Row(), tiles->Col()).startsWith(QStringLiteral("202\n")),
                 qPrintable(QStringLiteral("tile %1,%2").arg(tiles->Row()).arg(tiles->Col())));
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(1166));
        QCOMPARE(env.msg.LastText(), QStringLiteral("该房间还未开单，无法结账"));
    }

    // Shown, the tiles take as many columns as fit the tile view: no tile lies beyond its
    // right edge on either page, a narrower board lays them out again at once, and so does
    // a changed tile width, on both pages.
    void tilesFitTheShownWidth()
    {
        TESTDB_OPEN(env, TestDb::Local);
        useBathModule();
        frmHotel w;
        QCOMPARE(w.Columns(), 10);  // the stored width (the default) until shown
        auto *tabs = w.findChild<QTabWidget *>();
        QVERIFY(tabs);
        auto allTilesInView = [&](int page) {
            FlexGridView *view = w.TileView(page);
            if (view->horizontalScrollBar()->maximum() != 0)
                return QStringLiteral("scrolls sideways");
            const int n = int(w.Board(page).Places().size());
            if (n == 0)
                return QStringLiteral("no tiles");
            for (int i = 0; i < n; ++i) {
                const QRect r = view->visualRect(view->model()->index(i / w.Columns(), i % w.Columns()));
                if (r.isEmpty() || r.left() < 0 || r.right() >= view->viewport()->width())
                    return QStringLiteral("tile %1 outside the view").arg(w.Board(page).Places()[size_t(i)]->Code);
            }
            return QString();
        };
        for (const QSize size : {QSize(1100, 650), QSize(900, 650)}) {
            w.resize(size);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            for (int page : {0, 1}) {
                tabs->setCurrentIndex(page);
                QTest::qWait(50);
                const QString problem = allTilesInView(page);
                QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1x%2 page %3: %4")
                                                           .arg(size.width()).arg(size.height()).arg(page).arg(problem)));
            }
        }
        // A place with a bill shows long details: the refresh button below them stays on
        // the board.
        QVERIFY(env.Db()->ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='101'"));
        QVERIFY(env.Db()->ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
                                     "Values (1, 'B1', '101', '王五', #2024-03-10 13:00:00#, '正在消费', 58)"));
        w.LoadMainRs();
        QVERIFY(w.FindPlace(QStringLiteral("101")));
        QTest::qWait(50);
        auto *refresh = w.findChild<QWidget *>(QStringLiteral("cmdRefresh"));
        QVERIFY(refresh);
        const QRect shown(refresh->mapTo(&w, QPoint(0, 0)), refresh->size());
        QVERIFY2(w.height() == 650 && w.minimumSizeHint().height() <= 650 && w.rect().contains(shown),
                 qPrintable(QStringLiteral("the refresh button at %1,%2 in a board of %3x%4 (at least %5 high)")
                                .arg(shown.x()).arg(shown.y()).arg(w.width()).arg(w.height())
                                .arg(w.minimumSizeHint().height())));
        const int narrow = w.Columns();
        QVERIFY(narrow >= 2 && narrow < 8);

        // Wider tiles: fewer columns, on both pages at once.
        HotelDialogRunner() = [](QDialog &d) {
            auto *dlg = qobject_cast<dlgHotelGridSet *>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->SetValue(1800);
            return int(QDialog::Accepted);
        };
        QVERIFY(w.WinCmdMsg(4));
        QVERIFY2(w.Columns() < narrow, qPrintable(QStringLiteral("%1 -> %2, tile %3").arg(narrow).arg(w.Columns()).arg(w.TileWidth())));
        for (int page : {0, 1}) {
            QCOMPARE(w.TileGrid(page)->Cols(), w.Columns());
            QCOMPARE(w.TileGrid(page)->ColWidth(0), 1800);
            QCOMPARE(w.TileGrid(page)->TextMatrix(0, 0).section(QLatin1Char('\n'), 0, 0),
                     w.Board(page).Places().front()->Code);
        }
        QTest::qWait(50);
        QVERIFY2(allTilesInView(1).isEmpty(), qPrintable(allTilesInView(1)));
    }

    // A board left alone paints nothing but its clock: no grid, tree or totals paint again,
    // and an auto refresh that finds nothing new paints nothing either; a place another
    // till changed repaints its own tile only.
    void idleBoardPaintsOnlyTheClock()
    {
        TESTDB_OPEN(env, TestDb::Local);
        useBathModule();
        Clock::UseSystem();
        frmHotel w;
        w.findChild<QLineEdit *>(QStringLiteral("txtAutoRefreshTimes"))->setText(QStringLiteral("1"));
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(300);
        QWidget *clock = w.findChild<QWidget *>(QStringLiteral("shortCapttionTime"));
        QVERIFY(clock);
        struct Counter : QObject
        {
            QHash<QObject *, QList<QRect>> paints;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    paints[o] << static_cast<QPaintEvent *>(e)->rect();
                return false;
            }
        } counter;
        qApp->installEventFilter(&counter);
        QTest::qWait(2300);
        for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it) {
            auto *widget = qobject_cast<QWidget *>(it.key());
            QVERIFY2(widget && (widget == clock || widget->isAncestorOf(clock)),
                     qPrintable(QStringLiteral("%1 painted %2 times while idle")
                                    .arg(QString::fromLatin1(it.key()->metaObject()->className()))
                                    .arg(it.value().size())));
        }

        // Another till opens A02: the next refresh repaints that tile alone.
        counter.paints.clear();
        QVERIFY(env.Db()->ExecuteSql("Update YL_SP Set State=3 Where Code='A02'"));
        QTRY_COMPARE_WITH_TIMEOUT(w.Board(0).FindByCode(QStringLiteral("A02"))->State, 3, 3000);
        QTest::qWait(100);
        FlexGridView *view = w.TileView(0);
        const QRect tile = view->visualRect(view->model()->index(0, 1));
        const QList<QRect> tilePaints = counter.paints.value(view->viewport());
        QVERIFY(!tilePaints.isEmpty());
        for (const QRect &r : tilePaints)
            QVERIFY2(tile.contains(r), qPrintable(QStringLiteral("painted %1,%2 %3x%4 for the tile at %5,%6")
                                                     .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                     .arg(tile.x()).arg(tile.y())));
        qApp->removeEventFilter(&counter);
    }

    // While the account set is closed (a restore replacing it) the board's timer keeps the
    // clock and touches no connection: nothing goes to the error log. Opened again, it
    // refreshes as before.
    void boardWaitsWhileTheSetIsClosed_data() { TestDb::AddKinds(); }
    void boardWaitsWhileTheSetIsClosed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        useBathModule();
        Clock::UseSystem();
        frmHotel w;
        w.findChild<QLineEdit *>(QStringLiteral("txtAutoRefreshTimes"))->setText(QStringLiteral("1"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ErrLogFile::Enable();
        gDbAdo->CloseConnection();
        QTest::qWait(2300);
        QCOMPARE(ErrLogFile::Text(), QString());
        QVERIFY(gDbAdo->OpenConnection());
        QVERIFY(env.Db()->ExecuteSql("Update YL_SP Set State=3 Where Code='A02'"));
        QTRY_COMPARE_WITH_TIMEOUT(w.Board(0).FindByCode(QStringLiteral("A02"))->State, 3, 3000);
    }

    // The room-state dialog answers; the state is written only while the place still has the
    // state the cashier saw and no open bill.
    void roomState_data() { TestDb::AddKinds(); }
    void roomState()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        clsHotel h;
        h.Code = "101";
        dlgHotelEdit dlg;
        dlg.Init(h, "房间");
        QCOMPARE(dlg.MessageText(), QStringLiteral("当前房间号：101\r当前状态：可供"));
        QCOMPARE(dlg.SelectedState(), 0);
        QVERIFY(!dlg.SelectState(1));
        QVERIFY(dlg.SelectState(4));
        dlg.reject();
        QCOMPARE(dlg.mRet, 2);
        dlg.accept();
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(dlg.mlngState, 4);

        QVERIFY(ChangePlaceState(db, "101", 0, 4));
        QVERIFY(!ChangePlaceState(db, "101", 0, 3));   // seen as free, but now under repair
        QVERIFY(!ChangePlaceState(db, "102", 0, 1));   // opening is not a state change
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1 Where Code='102'"));
        QVERIFY(!ChangePlaceState(db, "102", 1, 0));
        RecordsetPtr rs = db.OpenRecordset("Select State From Hotel Where Code In ('101','102') Order By Code");
        QVERIFY(rs);
        QCOMPARE(rs->Fields(0).Value().toInt(), 4);
        rs->MoveNext();
        QCOMPARE(rs->Fields(0).Value().toInt(), 1);
    }
};

SPADESK_TEST_MAIN(TestFrmHotel)
} // namespace tst_frmHotel
#include "tst_frmHotel.moc"

// The front desk as a cashier meets it in the started program: a window a board command opens
// comes to the front with the keyboard in it, so that its own keys work at once, and so does
// the window that follows it (opening a room, then adding consumption); a window closed gives
// the front back to the window the user came from; on both engines.

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MainDispatch.h"
#include "OrderHotelMode.h"
#include "TestMain.h"
#include "WalkHarness.h"
#include "dlgOrder.h"
#include "frmHotel.h"
#include "mdlGrid.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

namespace tst_deskwindows
{
// The bill window in front of the workspace, when there is one.
dlgOrder *frontBill(frmMain &main)
{
    QMdiSubWindow *sub = main.Workspace()->activeSubWindow();
    return sub ? qobject_cast<dlgOrder *>(sub->widget()) : nullptr;
}

int commandOf(dlgOrder *w) { return w && w->Logic().HotelMode ? w->Logic().HotelMode->Command() : 0; }

bool hasKeys(QWidget *w) { return w && w->isAncestorOf(QApplication::focusWidget()); }

// Makes the first free room of the rooms' page the board's current place; its code.
QString chooseFreeRoom(frmHotel &board)
{
    auto *pages = board.findChild<QTabWidget *>();
    if (!pages)
        return QString();
    pages->setCurrentIndex(1);
    FlexGridView *view = board.TileView(1);
    FlexGrid *tiles = board.TileGrid(1);
    for (int r = 0; r < tiles->Rows(); ++r)
        for (int c = 0; c < tiles->Cols(); ++c)
            if (tiles->TextMatrix(r, c).contains(QStringLiteral("可供"))) {
                view->setFocus();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(view->model()->index(r, c)).center());
                return tiles->TextMatrix(r, c).section(QLatin1Char('\n'), 0, 0);
            }
    return QString();
}

class TestDeskWindows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // A double-click on a free room opens it in front; F8 pressed at once confirms the
    // opening, and the add-consumption window that follows comes forward in its turn.
    void openedWindowsComeForward_data() { TestDb::AddKinds(); }
    void openedWindowsComeForward()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        frmMain &main = walk.Main();
        // The grid layouts of the module, as the program's start-up reads them.
        InitSoftParm();
        InitGridDispFromDB();
        RecordingMsgService msgs;
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *board = qobject_cast<frmHotel *>(walk.Board());
        QVERIFY(board);
        // The first free room of the rooms' page.
        auto *pages = board->findChild<QTabWidget *>();
        QVERIFY(pages);
        pages->setCurrentIndex(1);
        FlexGridView *view = board->TileView(1);
        FlexGrid *tiles = board->TileGrid(1);
        QPoint at;
        QString code;
        for (int r = 0; r < tiles->Rows() && code.isEmpty(); ++r)
            for (int c = 0; c < tiles->Cols() && code.isEmpty(); ++c)
                if (tiles->TextMatrix(r, c).contains(QStringLiteral("可供"))) {
                    code = tiles->TextMatrix(r, c).section(QLatin1Char('\n'), 0, 0);
                    at = view->visualRect(view->model()->index(r, c)).center();
                }
        QVERIFY(!code.isEmpty());
        view->setFocus();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);

        QTRY_COMPARE(commandOf(frontBill(main)), 1162);
        dlgOrder *open = frontBill(main);
        QVERIFY(hasKeys(open));
        auto *follow = open->findChild<QCheckBox *>(QStringLiteral("chkRelOper"));
        QVERIFY(follow);
        follow->setChecked(true);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QTRY_VERIFY2(commandOf(frontBill(main)) == 1164, qPrintable(msgs.LastText()));
        // Adding consumption follows only an opening that was stored.
        QCOMPARE(frontBill(main)->Logic().HotelMode->PlaceValue(QStringLiteral("Code")).toString(), code);
        dlgOrder *add = frontBill(main);
        QVERIFY(hasKeys(add));
        QVERIFY(add->CloseWindow());
    }

    // The board's keys act on its current place only while the board is in front: with the
    // member list in front they do nothing; with the board in front again they act.
    void boardKeysOnlyWithTheBoardInFront_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("onBoard");  // what the key does with the board in front
        for (int k = 0; k < 2; ++k) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(QStringLiteral("%1 F4").arg(e))) << k << int(Qt::Key_F4) << QStringLiteral("bill 1162");
            QTest::newRow(qPrintable(QStringLiteral("%1 F5").arg(e))) << k << int(Qt::Key_F5)
                                                                       << QStringLiteral("还未开单，不能增加消费！");
            QTest::newRow(qPrintable(QStringLiteral("%1 F7").arg(e))) << k << int(Qt::Key_F7)
                                                                       << QStringLiteral("还未开单，无法结账");
        }
    }
    void boardKeysOnlyWithTheBoardInFront()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(QString, onBoard);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        frmMain &main = walk.Main();
        InitSoftParm();
        InitGridDispFromDB();
        RecordingMsgService msgs;
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *board = qobject_cast<frmHotel *>(walk.Board());
        QVERIFY(board);
        QVERIFY(!chooseFreeRoom(*board).isEmpty());
        auto *boardTab = qobject_cast<QMdiSubWindow *>(board->parentWidget());
        QVERIFY(boardTab);

        CmdBars_Execute(main, 1189, QStringLiteral("会员管理"));
        QTRY_VERIFY(main.Workspace()->activeSubWindow() && main.Workspace()->activeSubWindow() != boardTab);
        QWidget *list = main.Workspace()->activeSubWindow()->widget();
        list->setFocus();
        QTRY_VERIFY(hasKeys(list));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTest::qWait(50);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QVERIFY(!frontBill(main));
        QCOMPARE(main.Workspace()->activeSubWindow()->widget(), list);

        main.Workspace()->setActiveSubWindow(boardTab);
        board->TileView(1)->setFocus();
        QTRY_VERIFY(hasKeys(board));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (onBoard.startsWith(QLatin1String("bill "))) {
            QTRY_COMPARE(commandOf(frontBill(main)), onBoard.mid(5).toInt());
            QVERIFY(frontBill(main)->CloseWindow());
        } else {
            QTRY_VERIFY2(msgs.LastText().contains(onBoard), qPrintable(msgs.LastText()));
        }
    }

    // A bill opened from the reservations list and closed again leaves the user in that list,
    // not on the board that happens to be the first window of the workspace.
    void closedWindowGivesBackItsOpener_data() { TestDb::AddKinds(); }
    void closedWindowGivesBackItsOpener()
    {
        QFETCH(int, kind);
        Walk::Harness walk(kind);
        WALK_READY(walk);
        frmMain &main = walk.Main();
        InitSoftParm();
        InitGridDispFromDB();
        RecordingMsgService msgs;
        QVERIFY(walk.Board());
        QAction *bookings = nullptr;
        for (QAction *a : main.findChildren<QAction *>())
            if (a->text() == QStringLiteral("预订管理") && !a->menu())
                bookings = a;
        QVERIFY(bookings);
        bookings->trigger();
        QTRY_VERIFY(main.Workspace()->activeSubWindow());
        QWidget *list = main.Workspace()->activeSubWindow()->widget();
        QCOMPARE(list->objectName(), QStringLiteral("dlgOrderMng"));
        QAction *add = nullptr;
        for (QAction *a : list->findChildren<QAction *>())
            if (a->text() == QStringLiteral("增加"))
                add = a;
        QVERIFY(add);
        add->trigger();
        QTRY_COMPARE(commandOf(frontBill(main)), 1163);
        QVERIFY(frontBill(main)->CloseWindow());
        QTRY_VERIFY(!frontBill(main));
        QVERIFY(main.Workspace()->activeSubWindow());
        QCOMPARE(main.Workspace()->activeSubWindow()->widget(), list);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
    }
};

SPADESK_TEST_MAIN(TestDeskWindows)
} // namespace tst_deskwindows
#include "tst_deskwindows.moc"

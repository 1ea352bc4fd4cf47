// The board's commands: the usual next step of a place, the state rules of the front-desk
// commands and their refusals, the context menus and their enable rules, and the board
// carrying the commands out over the template places (state change, reservation pick, the
// bill window's slot, deletion log-in, quick find, duplicate codes).

#include "Clock.h"
#include "FlexGrid.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "dlgGridSet.h"
#include "dlgHotelCmd.h"
#include "dlgHotelEdit.h"
#include "frmHotel.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlHotelCmd.h"
#include "mdlSoftParm.h"
#include "RunValues.h"

#include <QMenu>
#include <QPixmap>
#include <QtTest>


namespace tst_hotelcmd
{
// Makes a place in memory with just a code and a state; its other fields keep the defaults of
// clsHotel. That is enough for BoardCommandEnabled, which gets a pointer to it. The code is read
// as UTF-8, so Chinese text works too.
clsHotel Place(const char *code, int state)
{
    clsHotel h;
    h.Code = QString::fromUtf8(code);
    h.State = state;
    return h;
}

// Takes the captions of the top level only. Submenus are not descended into, which is why menus()
// checks the size of the last entry's submenu separately.
QStringList Captions(const QList<BoardMenuItem> &items)
{
    QStringList c;
    for (const BoardMenuItem &i : items)
        c << i.caption;
    return c;
}

// Holds what the bill window's slot was last called with. The call count matters as much as the
// arguments: after a refused or cancelled command the old arguments are still here, and only an
// unchanged count shows that no bill was opened.
struct OpenedBill
{
    int calls = 0;
    clsHotelPtr place;
    int orderType = 0;
    int msgId = 0;
};

// The tests up to menus() call the rule functions directly and open no database. From board() on,
// each test but its _data() part runs once per database kind added by TestDb::AddKinds() and works
// on that kind's own connection.
class TestHotelCmd : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so globals such
    // as gSoftID set by one row do not decide the result of the next.
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }
    // Runs after each row, also when a failed check has left the test early. The runner set in
    // lineGrid() holds a reference to a local variable, so it must not stay installed once that
    // function has returned.
    void cleanup() { HotelDialogRunner() = nullptr; }

    void defaultCommand_data()
    {
        // An id of 0 means that the place has no usual next step. Just one such state, 6, also
        // gives a warning; 3, 4 and 5 stay silent.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("warns");
        QTest::newRow("free") << 0 << 27 << 1162 << false;
        QTest::newRow("reserved") << 2 << 27 << 1162 << false;
        // For an open place the module decides as well: state 1 gives 1166 (settle) in module 21
        // but 1164 (add) in module 27.
        QTest::newRow("open, rooms module settles") << 1 << 21 << 1166 << false;
        QTest::newRow("open, other modules add") << 1 << 27 << 1164 << false;
        QTest::newRow("cleaning") << 3 << 27 << 0 << false;
        QTest::newRow("repair") << 4 << 27 << 0 << false;
        QTest::newRow("held") << 5 << 27 << 0 << false;
        QTest::newRow("out of service") << 6 << 27 << 0 << true;
    }
    void defaultCommand()
    {
        QFETCH(int, state);
        QFETCH(int, module);
        QFETCH(int, id);
        QFETCH(bool, warns);
        QString warning;
        // The warning string starts empty and is compared in every row, so a state that should
        // stay silent fails here if it writes a text.
        QCOMPARE(DefaultHotelCommand(state, module, &warning), id);
        QCOMPARE(warning, warns ? QStringLiteral("该房 已经停用！") : QString());
    }

    void refusals_data()
    {
        // The word for the place is passed in by the caller and built into some of the texts, so
        // 1162 on an open place speaks of 房间 or 餐桌 accordingly. An empty refusal means the command
        // may go ahead.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("open an open room") << 1162 << "101" << 1 << "房间" << "请选择可供的房间开单！";
        QTest::newRow("open an open table") << 1162 << "T1" << 1 << "餐桌" << "请选择可供的餐桌开单！";
        QTest::newRow("open a reserved room") << 1162 << "101" << 2 << "房间" << "";
        QTest::newRow("reserve anything") << 1163 << "101" << 1 << "房间" << "";
        // An empty code stands for no place selected and is told apart from a free place, though
        // both have state 0: 1164 asks for a place here, but names 101 in the next row.
        QTest::newRow("add without a place") << 1164 << "" << 0 << "房间" << "请选择已经开单的房间号！";
        QTest::newRow("add to a free room") << 1164 << "101" << 0 << "房间" << "房间:101还未开单，不能增加消费！";
        QTest::newRow("add to an open room") << 1164 << "101" << 1 << "房间" << "";
        QTest::newRow("deposit on a free room") << 1165 << "101" << 0 << "房间" << "房间:101还未开单，不能续退押金！";
        QTest::newRow("settle without a place") << 1166 << "" << 0 << "房间" << "请选择结账的房间号！";
        QTest::newRow("settle a free room") << 1166 << "101" << 0 << "房间" << "该房间还未开单，无法结账";
        QTest::newRow("merge a free room") << 1167 << "101" << 0 << "房间" << "当前所选还未开单，无法合并!";
        // State 3 is used here instead of 0, to show that splitting is refused for a place that is
        // not open, not just for a free one.
        QTest::newRow("split a free room") << 1168 << "101" << 3 << "房间" << "当前所选还未开单，无法拆分!";
        // 1170 turns the usual rule round: the open place is refused until it is settled, while a
        // place in state 4 may be changed.
        QTest::newRow("state of an open room") << 1170 << "101" << 1 << "房间" << "当前房态为占用状态，请结账后再更改房态!";
        QTest::newRow("state of a room in repair") << 1170 << "101" << 4 << "房间" << "";
        QTest::newRow("change a free room") << 1171 << "101" << 0 << "房间" << "101还未开单，无法更换房间！";
        QTest::newRow("guest data of a free room") << 1173 << "101" << 0 << "房间" << "101还未开单，无法更改宾客信息！";
        QTest::newRow("take-away") << 1180 << "" << 0 << "房间" << "";
        QTest::newRow("expenses") << 1194 << "" << 0 << "房间" << "";
    }
    void refusals()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(int, state);
        QFETCH(QString, word);
        QFETCH(QString, refusal);
        clsHotel h;
        h.Code = code;
        h.State = state;
        QCOMPARE(HotelCmdRefusal(id, h, word), refusal);
    }

    // Every command the board answers to has its row; ids around them do nothing.
    void commandTable()
    {
        for (int id : {1162, 1163, 1164, 1165, 1166, 1167, 1168, 1170, 1171, 1173, 1180, 1194, 1201, 1531, 1532})
            QCOMPARE(int(BoardCommandOf(id).kind), int(BoardCmdKind::Action));
        for (int id : {1034, 1174, 1175, 1176, 1177, 1178, 1179, 1189, 1190, 1195, 1200, 1261})
            QCOMPARE(int(BoardCommandOf(id).kind), int(BoardCmdKind::Window));
        // Nothing is a kind of its own and not an error: board() sends 1181 and WinCmdMsg still
        // returns true.
        for (int id : {1169, 1172, 1181, 1188, 1196, 1199, 0, 9})
            QCOMPARE(int(BoardCommandOf(id).kind), int(BoardCmdKind::Nothing));
        QCOMPARE(int(BoardCommandOf(1137).kind), int(BoardCmdKind::DeleteBill));
        QCOMPARE(int(BoardCommandOf(1161).kind), int(BoardCmdKind::Focus));
        // The list type depends on the module and the caption together. Module 26 gives 264 or 31
        // by caption, while the caption that gives 31 there gives 41 in module 22.
        QCOMPARE(PlaceSettingsListType(26, "房间设置"), 264);
        QCOMPARE(PlaceSettingsListType(26, "客房设置"), 31);
        QCOMPARE(PlaceSettingsListType(22, "客房设置"), 41);
        QCOMPARE(PlaceSettingsListType(21, "房间设置"), 31);
        QCOMPARE(BookingListType(27), 34);
        QCOMPARE(BookingListType(22), 44);
        QCOMPARE(OnAccountListType(21), 33);
        QCOMPARE(OnAccountListType(27), 43);
    }

    void menus()
    {
        // The third argument is the board page. In module 27 page 0 offers the hand-tag entries
        // 手牌更改, 更换手牌 and 并入客房, where page 1 has 续退押金, 房态更改 and 更换房间 instead.
        const QList<BoardMenuItem> page0 = BoardMenu(1, 27, 0, "房间");
        QCOMPARE(Captions(page0), QStringList({"宾客结账[F7]", "宾客预订[F2]", "宾客开单[F4]", "增加消费[F5]", "合并账单",
                                               "拆分账单", "手牌更改", "更换手牌", "修改登记", "并入客房", "历史明细",
                                               "删除当前开单", "设置网格"}));
        QVERIFY(page0[4].beginGroup);
        QCOMPARE(page0.last().sub.size(), 4);
        QCOMPARE(Captions(BoardMenu(1, 27, 1, "房间")),
                 QStringList({"宾客结账[F7]", "宾客预订[F2]", "宾客开单[F4]", "增加消费[F5]", "合并账单", "拆分账单",
                              "续退押金", "房态更改", "更换房间", "修改登记", "历史明细", "删除当前开单", "设置网格"}));
        // Page 0 of module 22 has the state and change entries instead of hand-tag ones, with the
        // passed word 餐桌 built into their captions.
        QVERIFY(Captions(BoardMenu(1, 22, 0, "餐桌")).contains("餐桌状态"));
        QVERIFY(Captions(BoardMenu(1, 22, 0, "餐桌")).contains("更换餐桌"));
        QCOMPARE(Captions(BoardMenu(4, 27, 0, "房间")), QStringList({"显示所有面板", "显示第一个面板", "显示第二个面板"}));

        const clsHotel open = Place("101", 1);
        const clsHotel free = Place("102", 0);
        // Opening a bill and changing the state are the two commands here that need a place
        // without an open bill; the next loop holds the reverse rule.
        for (int id : {1162, 1170}) {
            QVERIFY(!BoardCommandEnabled(id, &open));
            QVERIFY(BoardCommandEnabled(id, &free));
        }
        for (int id : {1137, 1164, 1165, 1166, 1167, 1168, 1171, 1173}) {
            QVERIFY(BoardCommandEnabled(id, &open));
            QVERIFY(!BoardCommandEnabled(id, &free));
        }
        // Without a selected place the entry stays enabled, even 1166, which is disabled for the
        // free place 102. The refusal then comes when the command runs, as a message asking for a
        // place.
        for (int id : {1163, 1195, 1201, 2, 1166})
            QVERIFY(BoardCommandEnabled(id, nullptr));
    }

    // The board over the template places carries the commands out.
    void board_data() { TestDb::AddKinds(); }
    // One long scenario on a single board. The steps build on each other: 102 ends in state 4, 101
    // is moved to 3 and its tile text is read later, and the call count runs on, so a step cannot
    // be moved freely.
    void board()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
        DbAdo &db = *env.Db();
        gSoftID = 27;
        gSoftParm().TableName = QStringLiteral("Hotel");
        gSoftParm().TableGroup = QStringLiteral("Hotel_Group");
        gSoftParm().TableColor = QStringLiteral("Sys_Color");
        gSoftParm().ColorObjID = 27;
        InitGridColorDispFromDB();
        OpenedBill opened;
        // Stands in for the bill window: it records the call and writes nothing to the database,
        // so place 101 is still free after its bill was "opened". It is kept in a variable because
        // the slot is emptied further down and then filled again.
        const auto openBill = [&opened](const clsHotelPtr &place, int orderType, int msgId) {
            ++opened.calls;
            opened.place = place;
            opened.orderType = orderType;
            opened.msgId = msgId;
            return OpenResult();
        };
        gFrontDeskServices().OpenBill = openBill;
        // The states and the two reservations are stored before the board is constructed, so that
        // it finds them when it loads its places.
        QVERIFY(db.ExecuteSql("Update Hotel Set State=6 Where Code='302'"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=2 Where Code='202'"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_Order (ID, Code, BillCode, Customer) Values (1, '202', 'YD1', '甲')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_Order (ID, Code, BillCode, Customer) Values (2, '202', 'YD2', '乙')"));
        frmHotel w;
        FlexGrid *tiles = w.TileGrid(0);

        // Nothing selected: the commands work on an empty place.
        env.msg.Clear();
        // The return value says that the command was handled, not that it succeeded: it is true
        // here although the command is refused with a message.
        QVERIFY(w.WinCmdMsg(1164));
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选择已经开单的房间号！"));
        w.ProcDelOrder();
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选定开单信息，再删除！"));

        // A double-click on a free place opens a bill on it through the bill window's slot.
        QVERIFY(w.FindPlace("101"));
        // The signal is emitted directly, without a mouse position. The board acts on the place
        // that FindPlace has just selected, so each double-click below needs its FindPlace first.
        emit tiles->DblClick();
        QCOMPARE(opened.calls, 1);
        QCOMPARE(opened.msgId, 1162);
        QCOMPARE(opened.place->Code, QStringLiteral("101"));
        QVERIFY(opened.place != w.CurrentHotel());  // the bill window works on a copy
        QVERIFY(w.WinCmdMsg(1166));
        QCOMPARE(env.msg.LastText(), QStringLiteral("该房间还未开单，无法结账"));
        QVERIFY(w.WinCmdMsg(1201));   // passes its rights check and does nothing
        QVERIFY(w.WinCmdMsg(1181));
        QCOMPARE(opened.calls, 1);

        // Without the bill window the command says it is not available.
        gFrontDeskServices().OpenBill = nullptr;
        env.msg.Clear();
        emit tiles->DblClick();
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("不可用")), qPrintable(env.msg.LastText()));

        // Out of service: a warning and nothing else; cleaning: nothing at all.
        QVERIFY(w.FindPlace("302"));
        // The recorder is cleared before the click so that the number of messages can be checked:
        // exactly one for 302, and none for 103 below.
        env.msg.Clear();
        emit tiles->DblClick();
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("该房 已经停用！"));
        QVERIFY(w.FindPlace("103"));
        env.msg.Clear();
        emit tiles->DblClick();
        QCOMPARE(env.msg.calls.size(), 0);

        // A reserved place opens with the ticked reservation; cancelling the pick opens nothing.
        gFrontDeskServices().OpenBill = openBill;
        QVERIFY(w.FindPlace("202"));
        // The runner takes the place of showing a dialog modally: it gets the dialog and returns
        // its result code, so nothing waits for a user.
        HotelDialogRunner() = [](QDialog &) { return int(QDialog::Rejected); };
        emit tiles->DblClick();
        QCOMPARE(opened.calls, 1);
        HotelDialogRunner() = [](QDialog &d) {
            // A dialog of another type is rejected, so if the board opened the wrong one, the
            // count below would stay at 1 and the test would fail.
            auto *pick = qobject_cast<dlgHotelOrderPick *>(&d);
            if (!pick)
                return int(QDialog::Rejected);
            // Rows count from 0, so row 1 is the second reservation. The checks for YD2 and 乙
            // would fail if the board took the first one, YD1, regardless of the tick.
            pick->SetTicked(1, true);
            pick->accept();
            return pick->result();
        };
        emit tiles->DblClick();
        QCOMPARE(opened.calls, 2);
        QCOMPARE(opened.place->BillCode, QStringLiteral("YD2"));
        QCOMPARE(opened.place->Customer, QStringLiteral("乙"));
        // The reservation's bill code and customer are filled into the place handed over, but its
        // state stays 2; opening the window does not yet make it an open place.
        QCOMPARE(opened.place->State, 2);

        // The state change writes the chosen state and repaints the tile in its colours.
        QVERIFY(w.FindPlace("102"));
        HotelDialogRunner() = [](QDialog &d) {
            auto *dlg = qobject_cast<dlgHotelEdit *>(&d);
            if (!dlg || !dlg->SelectState(4))
                return int(QDialog::Rejected);
            dlg->accept();
            return int(QDialog::Accepted);
        };
        QVERIFY(w.WinCmdMsg(1170));
        // The stored state is read back by a query and the tile's colour is checked on its own,
        // since either could be right without the other. 102 is the second tile, at row 0, column
        // 1.
        RecordsetPtr rs = db.OpenRecordset("Select State From Hotel Where Code='102'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Value().toInt(), 4);
        QCOMPARE(tiles->Cell(FlexGrid::cpBackColor, 0, 1).toLongLong(), gBackColor(4));
        // The totals are recounted (on this module's first page they count the hand tags).
        QVERIFY2(w.TotalText().contains(QStringLiteral("当前可供:")), qPrintable(w.TotalText()));

        // Another till changed it meanwhile: nothing written, the cashier is told, the board reloads.
        QVERIFY(w.FindPlace("101"));
        // The change goes in after FindPlace, so the board still holds the old state 0. The runner
        // again picks 4, but the row now says 3, so the write is refused. The tile in the colour
        // of 3 shows both that 4 was not written and that the board was reloaded.
        QVERIFY(db.ExecuteSql("Update Hotel Set State=3 Where Code='101'"));
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(1170));
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("其他收银台")), qPrintable(env.msg.LastText()));
        QCOMPARE(tiles->Cell(FlexGrid::cpBackColor, 0, 0).toLongLong(), gBackColor(3));

        // Quick find ignores letter case and says when nothing is found.
        QVERIFY(!w.FindPlace("x99"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("未查找到[x99]"));

        // The state text switches off and on again.
        const int shown = w.ShowState();
        QVERIFY(w.WinCmdMsg(5));
        QCOMPARE(w.ShowState(), 1 - shown);
        QVERIFY(w.WinCmdMsg(5));
        QCOMPARE(w.ShowState(), shown);
        QCOMPARE(tiles->TextMatrix(0, 0), QStringLiteral("101\n清洁\n标准间"));

        // Toolbar keys in any letter case; a button without its window says so.
        const int before = opened.calls;
        w.ToolbarClick("KCWM");
        QCOMPARE(opened.calls, before + 1);
        QCOMPARE(opened.msgId, 1180);
        env.msg.Clear();
        w.ToolbarClick("cwgl");
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("不可用")), qPrintable(env.msg.LastText()));
        w.ToolbarClick("zzzz");
        QCOMPARE(opened.calls, before + 1);

        // The tile menu shows the rules of the selected place.
        QVERIFY(w.FindPlace("201"));
        // The menu is handed back to the caller, who deletes it below. Each entry carries its
        // command id in data(); place 201 is free, so settling is disabled and opening is enabled.
        QMenu *menu = w.ShowPopupMenu(1, false);
        for (QAction *a : menu->actions())
            if (a->data().toInt() == 1166)
                QVERIFY(!a->isEnabled());
            else if (a->data().toInt() == 1162)
                QVERIFY(a->isEnabled());
        delete menu;
    }

    // The bill deletion asks for a log-in with the delete right and then voids the bill.
    void deleteBill_data() { TestDb::AddKinds(); }
    // Four attempts on the same bill: a wrong password, no rights row, a row without the right,
    // and a row with it. The bill must survive the first three.
    void deleteBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        gSoftID = 27;
        gSoftParm().TableName = QStringLiteral("Hotel");
        gSoftParm().TableGroup = QStringLiteral("Hotel_Group");
        // The table gets the hash, bound as a parameter, while the log-in dialog below is given
        // the plain password.
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) Values (50, 1, 9, '店长', '店长', ?)",
                                    {HashPassword("88")}));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (1, 'B1', '201', '正在消费')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount) Values (1, 'B1', 'X', 'X', 1)"));
        // The place must point to the bill as well, by state 1 and its bill code; the bill row
        // alone does not make the place open.
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='201'"));
        frmHotel w;
        QVERIFY(w.FindPlace("201"));
        // Two rows are the heading and the one bill line; after the deletion only the heading is
        // left.
        QCOMPARE(w.LineGrid(0)->Rows(), 2);

        HotelDialogRunner() = [](QDialog &d) {
            auto *login = qobject_cast<dlgDelLogin *>(&d);
            if (!login)
                return int(QDialog::Rejected);
            // The dialog itself is never accepted here; the board goes by the code the runner
            // returns.
            login->SetLogin("店长", "wrong");
            return int(QDialog::Accepted);
        };
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(1137));
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("不存在或者密码错误")), qPrintable(env.msg.LastText()));
        RecordsetPtr rs = db.OpenRecordset("Select Count(*) From Hotel_BKKD");
        QCOMPARE(rs->Fields(0).Value().toInt(), 1);

        HotelDialogRunner() = [](QDialog &d) {
            auto *login = qobject_cast<dlgDelLogin *>(&d);
            if (!login)
                return int(QDialog::Rejected);
            login->SetLogin("店长", "88");
            return int(QDialog::Accepted);
        };
        // His own rights row decides, not the current operator's.
        QVERIFY(w.WinCmdMsg(1137));
        QCOMPARE(env.msg.LastText(), QStringLiteral("该用户没有删单的权限"));
        QCOMPARE(db.OpenRecordset("Select Count(*) From Hotel_BKKD")->Fields(0).Value().toInt(), 1);
        // The fourth character of the string is the one that decides: AAAX is refused, and
        // changing just that X to A lets the deletion through.
        QVERIFY(db.ExecuteSql("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (50, 101, 'AAAX')"));
        QVERIFY(w.WinCmdMsg(1137));
        QCOMPARE(db.OpenRecordset("Select Count(*) From Hotel_BKKD")->Fields(0).Value().toInt(), 1);
        QVERIFY(db.ExecuteSql("Update Sys_Permission Set PermString='AAAA' Where UserID=50"));
        QVERIFY(w.WinCmdMsg(1137));
        // Deleting the bill also removes its lines and sets the place back to state 0, and the
        // open board shows it at once: an empty line grid and the tile of 201, in column 4, in the
        // free colour.
        rs = db.OpenRecordset("Select Count(*) From Hotel_XFMX Where BillCode='B1'");
        QCOMPARE(rs->Fields(0).Value().toInt(), 0);
        rs = db.OpenRecordset("Select State From Hotel Where Code='201'");
        QCOMPARE(rs->Fields(0).Value().toInt(), 0);
        QCOMPARE(w.LineGrid(0)->Rows(), 1);
        QCOMPARE(w.TileGrid(0)->Cell(FlexGrid::cpBackColor, 0, 4).toLongLong(), gBackColor(0));
    }

    // The bill-line grid is laid out as its grid type and shows the open bill's lines in line
    // order; the column settings open on that grid type and the grid is laid out again with
    // what was stored, its lines still shown.
    void lineGrid_data() { TestDb::AddKinds(); }
    void lineGrid()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        InitSoftName();
        InitSoftParm();
        gSoftID = 27;
        gSoftParm().TableName = QStringLiteral("Hotel");
        gSoftParm().TableGroup = QStringLiteral("Hotel_Group");
        // The grid layouts are loaded before the board is built, because the headings are checked
        // straight after its construction.
        InitGridDispFromDB();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (1, 'B1', '201', '正在消费')"));
        // The lines are stored out of order on purpose: order numbers 3, 1, 1 for ids 1, 2, 3 must
        // show as 房费, 果盘, 茶水, with the two equal numbers in id order.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, SumP, Remark) "
                              "Values (1, 'B1', 3, 'C', '茶水', 2, 20, '续杯')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, SumP) "
                              "Values (2, 'B1', 1, 'A', '房费', 1, 188)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, SumP) "
                              "Values (3, 'B1', 1, 'B', '果盘', 1, 38)"));
        // A line of another bill with order number 0. It would appear first if the grid did not
        // keep to the bill of the selected place.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount) "
                              "Values (4, 'B2', 0, 'X', '别单', 1)"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='201'"));
        frmHotel w;
        FlexGrid *g = w.LineGrid(0);
        QCOMPARE(g->Tag(), QStringLiteral("2104"));
        const QList<QPair<QString, QString>> heads = {{"CLName", "名称"}, {"Amount", "数量"}, {"SumP", "金额"},
                                                      {"XFDate", "消费时间"}, {"Remark", "备注"}};
        for (const auto &[key, caption] : heads) {
            QVERIFY2(g->ColIndex(key) >= g->FixedCols(), qPrintable(key));
            QCOMPARE(g->TextMatrix(0, g->ColIndex(key)), caption);
        }
        QVERIFY(g->ColHidden(g->ColIndex("ID")));

        QVERIFY(w.FindPlace("201"));
        // Reads the grid anew on each call and finds the column by its key, so the same check
        // works again after the columns have been laid out anew.
        const auto names = [g] {
            QStringList n;
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                n << g->TextMatrix(r, g->ColIndex("CLName"));
            return n;
        };
        QCOMPARE(names(), QStringList({"房费", "果盘", "茶水"}));
        QCOMPARE(g->TextMatrix(3, g->ColIndex("Remark")), QStringLiteral("续杯"));
        QCOMPARE(g->TextMatrix(1, g->ColIndex("SumP")).toDouble(), 188.0);
        // Pictures are saved only when the variable names a folder. The wait gives the window time
        // to paint, and the database kind in the file name keeps the runs apart.
        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (!shots.isEmpty()) {
            w.resize(1280, 800);
            w.show();
            QTest::qWait(300);
            w.grab().save(shots + QStringLiteral("/hotel-lines-%1.png").arg(kind));
            w.hide();
        }

        int openedType = 0;
        // Works the dialog through its logic object: it loads the settings, gives the Remark
        // column a new caption and runs the "ok" command. The grid type is noted after Load() and
        // must match the grid's tag, 2104.
        HotelDialogRunner() = [&openedType](QDialog &d) {
            auto *dlg = qobject_cast<dlgGridSet *>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            clsGridSet &set = dlg->Logic();
            set.Load();
            openedType = set.CurrentGridType();
            FlexGrid &cols = set.grdCols;
            for (int r = cols.FixedRows(); r < cols.Rows(); ++r)
                if (cols.TextMatrix(r, cols.ColIndex("Key")) == QStringLiteral("Remark"))
                    cols.SetTextMatrix(r, cols.ColIndex("Caption"), QStringLiteral("说明"));
            set.IsChangeGrid = true;   // what an edit in the dialog marks
            if (!set.ToolbarCommand("ok"))
                return int(QDialog::Rejected);
            return set.ModalResult;
        };
        env.msg.Clear();
        QVERIFY(w.WinCmdMsg(1261));
        QCOMPARE(openedType, 2104);
        QVERIFY2(!env.msg.LastText().contains(QStringLiteral("不可用")), qPrintable(env.msg.LastText()));
        QCOMPARE(g->TextMatrix(0, g->ColIndex("Remark")), QStringLiteral("说明"));
        // The line grid of the other page takes the new heading too, although the command was
        // given on the first page.
        QCOMPARE(w.LineGrid(1)->TextMatrix(0, w.LineGrid(1)->ColIndex("Remark")), QStringLiteral("说明"));
        QCOMPARE(names(), QStringList({"房费", "果盘", "茶水"}));
    }

    // Place codes that two rows share are named in the warning (the schema keeps codes unique,
    // so a stored set never has any).
    void duplicates_data() { TestDb::AddKinds(); }
    void duplicates()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        bool ok = false;
        // An empty list alone could also come from a query that failed, so the flag is checked as
        // well.
        QVERIFY(DuplicatePlaceCodes(db, &ok).isEmpty());
        QVERIFY(ok);
        QVERIFY(!db.ExecuteSql("Insert Into Hotel (ID, ObjID, Code, State) Values (99, 1, '101', 0)"));
        QVERIFY(DuplicatePlaceCodesWarning({}).isEmpty());
        // Each code is added after three spaces, in the order given.
        QVERIFY(DuplicatePlaceCodesWarning({"101", "A2"}).endsWith(QStringLiteral("正确！   101   A2")));
    }

    // Two tills change one place's state at once: exactly one wins.
    void stateRace_data() { TestDb::AddKinds(); }
    void stateRace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Both tills start from the expected state 0 but write different ones, 3 and 4. Whichever
        // comes second no longer finds 0, so its change must fail; Race returns how many
        // succeeded.
        const int passed = Race(env, [](DbAdo &c, int till) { return ChangePlaceState(c, "102", 0, till == 1 ? 3 : 4); });
        QCOMPARE(passed, 1);
    }
};

SPADESK_TEST_MAIN(TestHotelCmd)
} // namespace tst_hotelcmd
#include "tst_hotelcmd.moc"

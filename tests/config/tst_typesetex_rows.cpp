// The typed-list editor's item rows on both engines: typed cells written bound to the row
// (numbers only as numbers, the key never), refused writes that put the cell back, a refused
// price that keeps its cell and the keyboard, check cells stored at once, a new row stored
// only with its code and name and never dropped unasked, and the numbered copy.

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TypeSetExFixture.h"
#include "VbRuntime.h"
#include "dlgTypeSetEx.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

namespace tst_typesetex_rows
{
using namespace TypeSetExTest;

namespace
{
// The view that shows grid g in window w.
FlexGridView *viewOf(QWidget &w, const FlexGrid &g)
{
    for (FlexGridView *v : w.findChildren<FlexGridView *>())
        if (v->Grid() == &g)
            return v;
    return nullptr;
}

// Messages as the program shows them: a modal box that takes the focus while it is up (closed
// by itself after a moment), recorded for the test.
struct ModalMsgService : RecordingMsgService
{
    int Show(const QString &text, int buttons, int icon, const QString &title) override
    {
        QDialog box(QApplication::activeWindow());
        QTimer::singleShot(30, &box, &QDialog::accept);
        box.exec();
        return RecordingMsgService::Show(text, buttons, icon, title);
    }
};
}  // namespace

class TestTypeSetExRows : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Typed values are written bound, to the row's ID; numbers must be numbers; the key ID
    // is never written; a write that changes no row puts the cell back with a message.
    void cellEdits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // "" : nothing written
        QTest::addColumn<QString>("message");  // part of the message, "" none
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(e + "apostrophe") << k << "Note" << "O'Neil's" << "O'Neil's" << "";
            QTest::newRow(e + "state from the list") << k << "State" << "维修" << "4" << "";
            QTest::newRow(e + "kind from the list") << k << "TypeF" << "所得税项目" << "-1" << "";
            QTest::newRow(e + "amount") << k << "Amount" << "12.5" << "12.5" << "";
            QTest::newRow(e + "amount not a number") << k << "Amount" << "12x" << "" << "金额";
            QTest::newRow(e + "amount too large") << k << "Amount" << "1e300" << "" << "金额";
            QTest::newRow(e + "amount grouped") << k << "Amount" << "1,234.5" << "1234.5" << "";
            QTest::newRow(e + "amount full-width") << k << "Amount" << QStringLiteral("１２") << "12" << "";
            QTest::newRow(e + "amount nan, row named") << k << "Amount" << "nan" << "" << "行 金额";
            QTest::newRow(e + "state emptied") << k << "State" << "" << "0" << "";
            QTest::newRow(e + "flag ticked") << k << "Flag" << "1" << "1" << "";
            QTest::newRow(e + "flag other") << k << "Flag" << "-1" << "0" << "";
            QTest::newRow(e + "code of the layout") << k << "Code" << "JBGZ" << "JBGZ|基本工资" << "";
            QTest::newRow(e + "other code") << k << "Code" << "ZZ" << "ZZ|一号009" << "";
        }
    }
    void cellEdits()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        auto w = open(9001);
        FlexGrid &g = w->ItemGrid();
        const int r = rowOf(g, "Code", "A009");
        if (key == QLatin1String("Flag"))
            QVERIFY(db.Db()->ExecuteSql("Update T_Item Set Flag=1 Where ID=11"));
        const QString before = cell(g, r, key.toLatin1());
        db.msg.Clear();
        type(g, r, key.toLatin1(), typed);
        const QString col = key == QLatin1String("Code") ? QStringLiteral("Code, Name") : key;
        RecordsetPtr rs = db.Db()->OpenRecordset("Select " + col + " From T_Item Where ID=11");
        QVERIFY(rs && !rs->Eof());
        QStringList got;
        for (int i = 0; i < rs->FieldCount(); ++i)
            got << Vb::CStr(rs->Fields(i).Value());
        if (stored.isEmpty()) {
            QVERIFY2(db.msg.LastText().contains(message), qPrintable(db.msg.LastText()));
            QCOMPARE(cell(g, r, key.toLatin1()), before);
            QCOMPARE(Vb::Val(got.join("")), 0.0);
        } else {
            QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
            QCOMPARE(got.join('|'), stored);
            if (key == QLatin1String("Code"))
                QCOMPARE(cell(g, r, "Name"), stored.section('|', 1));
        }
    }

    // The write refuses the key ID and a table or column that is not a plain name; a row
    // another workstation deleted puts the typed cell back and says so.
    void refusedWrites_data() { TestDb::AddKinds(); }
    void refusedWrites()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        DbAdo &a = *db.Db();
        QString error;
        QVERIFY(!WriteTypeSetExCell(a, "T_Item", 11, "ID", 99, &error));
        QVERIFY(!WriteTypeSetExCell(a, "T_Item", 11, "id", 99, &error));
        QVERIFY(!WriteTypeSetExCell(a, "T_Item", 11, "Name=Name;Drop Table T_Grp--", "x", &error));
        QVERIFY(!WriteTypeSetExCell(a, "T_Item Set Name='x'", 11, "Name", "x", &error));
        QCOMPARE(scalar(a, "Select Count(*) From T_Item Where ID=11").toInt(), 1);
        QCOMPARE(scalar(a, "Select Count(*) From T_Grp").toInt(), 2);

        auto w = open(9001);
        FlexGrid &g = w->ItemGrid();
        const int r = rowOf(g, "Code", "A009");
        // The ID cell cannot be edited at all.
        QVERIFY(!g.BeginEdit(r, g.ColIndex("ID")));
        QVERIFY(db.Connect()->ExecuteSql("Delete From T_Item Where ID=11"));
        db.msg.Clear();
        type(g, r, "Name", "新名");
        QCOMPARE(cell(g, r, "Name"), QStringLiteral("一号009"));
        QCOMPARE(db.msg.LastText(), QStringLiteral("该行已被删除，不能保存。"));
    }

    // Letters in a price: the message, then the price cell is still being edited with what was
    // typed and has the keyboard, so the next keys go there and not into the room types; the
    // room types change only when the user types into them and commits.
    void refusedPriceKeepsItsCell_data() { TestDb::AddKinds(); }
    void refusedPriceKeepsItsCell()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        ModalMsgService msg;  // outlives the window
        auto w = open(31);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        FlexGrid &left = w->grdLeft;
        left.SetRow(rowOf(left, "Name", QStringLiteral("标准间")));
        FlexGrid &g = w->ItemGrid();
        const int row = rowOf(g, "Code", "101");
        const int col = g.ColIndex("Price");
        QVERIFY(row > 0 && col > 0);
        QTest::qWait(20);  // the view takes up the group's places
        g.UserSetRowCol(row, col);
        g.EditCell();
        QTRY_VERIFY(QApplication::focusWidget() && viewOf(*w, g)->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("元"), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(msg.calls.size(), 1);
        QVERIFY2(msg.LastText().contains(QStringLiteral("不是有效的数字")), qPrintable(msg.LastText()));
        QTRY_VERIFY(g.IsEditing());
        QCOMPARE(g.EditRow(), row);
        QCOMPARE(g.EditCol(), col);
        QCOMPARE(g.EditText(), QStringLiteral("12元"));
        // The window's keyboard focus is the price cell's editor once the message is gone.
        QTRY_VERIFY(w->focusWidget() && viewOf(*w, g)->isAncestorOf(w->focusWidget()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY(QApplication::focusWidget() == w->focusWidget());
        // The user goes on typing: into the price, not into the room types.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02"));
        QVERIFY(!left.IsEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!g.IsEditing());
        QCOMPARE(scalar(a, "Select Price From Hotel Where Code='101'").toDouble(), 2.0);
        QCOMPARE(scalar(a, "Select Code From Hotel_Group Where ID=2").toString(), QStringLiteral("02"));
        QCOMPARE(scalar(a, "Select Name From Hotel_Group Where ID=2").toString(), QStringLiteral("豪华包间"));
        QCOMPARE(msg.calls.size(), 1);
    }

    // A check cell ticked or cleared with the keyboard is stored at once; a place charged by
    // the hour may be charged by the hour.
    void checkCellIsStored_data() { TestDb::AddKinds(); }
    void checkCellIsStored()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        exec(a, "Update Hotel Set HourJF=0, CanHourJF=0 Where Code='102'");
        auto w = open(31);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->grdLeft.SetRow(rowOf(w->grdLeft, "Name", QStringLiteral("标准间")));
        FlexGrid &g = w->ItemGrid();
        FlexGridView *view = viewOf(*w, g);
        const int row = rowOf(g, "Code", "102");
        g.UserSetRowCol(row, g.ColIndex("HourJF"));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(FlexGrid::TextIsTrue(cell(g, row, "HourJF")));
        QCOMPARE(count(a, "Select HourJF From Hotel Where Code='102'"), 1);
        QCOMPARE(count(a, "Select CanHourJF From Hotel Where Code='102'"), 1);
        // Leaving the row changes nothing of it.
        g.UserSetRowCol(rowOf(g, "Code", "101"), g.ColIndex("HourJF"));
        QCOMPARE(count(a, "Select HourJF From Hotel Where Code='102'"), 1);
        g.UserSetRowCol(row, g.ColIndex("HourJF"));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(count(a, "Select HourJF From Hotel Where Code='102'"), 0);
        QCOMPARE(count(a, "Select CanHourJF From Hotel Where Code='102'"), 1);
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
    }

    // 增加 puts the new hand tag last, selected, with its number being typed; nothing is
    // stored until it has its number and its name, and a price typed before them is refused
    // with the name of the field. A stored row keeps its number and name.
    void newRowNeedsCodeAndName_data() { TestDb::AddKinds(); }
    void newRowNeedsCodeAndName()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        auto w = open(261);
        QVERIFY(w);
        w->grdLeft.SetRow(rowOf(w->grdLeft, "Name", QStringLiteral("男宾手牌")));
        FlexGrid &g = w->ItemGrid();
        const int before = count(a, "Select Count(*) From YL_SP");
        const int shown = g.Rows();
        w->TopButtonClick(0, "Add");
        const int row = g.Rows() - 1;
        QCOMPARE(g.Rows(), shown + 1);
        QCOMPARE(g.Row(), row);
        QVERIFY(g.IsSelected(row));
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditCol(), g.ColIndex("Code"));
        QCOMPARE(count(a, "Select Count(*) From YL_SP"), before);
        // Adding again goes back to the row being made.
        w->TopButtonClick(0, "Add");
        QCOMPARE(g.Rows(), shown + 1);

        // What is typed before the code and name stays in its cell and goes in with the row.
        QVERIFY(type(g, row, "Price", "20"));
        QCOMPARE(db.msg.LastText(), QStringLiteral("编号不能为空！"));
        QCOMPARE(count(a, "Select Count(*) From YL_SP"), before);
        QTRY_VERIFY(g.IsEditing() && g.EditCol() == g.ColIndex("Code"));
        QVERIFY(type(g, row, "Code", "A05"));
        QCOMPARE(count(a, "Select Count(*) From YL_SP"), before);
        QVERIFY(type(g, row, "RateType", "1"));
        QCOMPARE(db.msg.LastText(), QStringLiteral("场所名称不能为空！"));
        QCOMPARE(count(a, "Select Count(*) From YL_SP"), before);
        QVERIFY(type(g, row, "Name", QStringLiteral("A05")));
        QCOMPARE(count(a, "Select Count(*) From YL_SP"), before + 1);
        const qint64 id = qint64(Vb::Val(cell(g, row, "ID")));
        QVERIFY(id > 0);
        QCOMPARE(scalar(a, QStringLiteral("Select Price From YL_SP Where ID=%1").arg(id)).toDouble(), 20.0);
        QCOMPARE(count(a, QStringLiteral("Select ObjID From YL_SP Where ID=%1").arg(id)), 6401);
        QCOMPARE(count(a, QStringLiteral("Select OrderNo From YL_SP Where ID=%1").arg(id)), 5);
        QCOMPARE(count(a, QStringLiteral("Select State From YL_SP Where ID=%1").arg(id)), 0);
        QCOMPARE(scalar(a, QStringLiteral("Select GroupName From YL_SP Where ID=%1").arg(id)).toString(),
                 QStringLiteral("男宾手牌"));
        QVERIFY(type(g, row, "Price", "20"));
        QCOMPARE(scalar(a, QStringLiteral("Select Price From YL_SP Where ID=%1").arg(id)).toDouble(), 20.0);
        db.msg.Clear();
        type(g, row, "Name", "");
        QCOMPARE(db.msg.LastText(), QStringLiteral("场所名称不能为空！"));
        QCOMPARE(cell(g, row, "Name"), QStringLiteral("A05"));
        QCOMPARE(scalar(a, QStringLiteral("Select Name From YL_SP Where ID=%1").arg(id)).toString(), QStringLiteral("A05"));

        // A row left unfinished is dropped by 删除 without asking, and never stored.
        w->TopButtonClick(0, "Add");
        QVERIFY(type(g, g.Rows() - 1, "Code", "A06"));
        db.msg.Clear();
        w->TopButtonClick(0, "Delete");
        QVERIFY(db.msg.calls.isEmpty());
        QCOMPARE(g.Rows(), shown + 1);
        QCOMPARE(count(a, "Select Count(*) From YL_SP Where Code='A06'"), 0);

        // A new group likewise: stored once it has its name.
        const int groups = count(a, "Select Count(*) From YL_SPGroup");
        w->GroupButtonClick("Add");
        FlexGrid &left = w->grdLeft;
        const int grow = left.Rows() - 1;
        QVERIFY(left.IsEditing());
        QVERIFY(type(left, grow, "Code", "03"));
        QCOMPARE(count(a, "Select Count(*) From YL_SPGroup"), groups);
        QVERIFY(type(left, grow, "Name", QStringLiteral("贵宾手牌")));
        QCOMPARE(count(a, "Select Count(*) From YL_SPGroup"), groups + 1);
        QCOMPARE(count(a, "Select ParentID From YL_SPGroup Where Code='03'"), 0);
    }

    // A new row with something typed but not yet its code and name is never dropped unasked:
    // another group, Esc and the close box ask; 取消 keeps the row (and its group) with the
    // cursor at the missing name, 确定 gives it up. A new row with nothing typed goes quietly.
    void unfinishedRowIsAskedFor_data() { TestDb::AddKinds(); }
    void unfinishedRowIsAskedFor()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        auto w = open(261);
        QVERIFY(w);
        w->show();
        FlexGrid &left = w->grdLeft;
        const int group = rowOf(left, "Name", QStringLiteral("男宾手牌"));
        left.SetRow(group);
        FlexGrid &g = w->ItemGrid();
        const int before = count(a, "Select Count(*) From YL_SP");
        w->TopButtonClick(0, "Add");
        const int row = g.Rows() - 1;
        QVERIFY(type(g, row, "Code", "A06"));
        const QString ask = QStringLiteral("新增的行还没有填写场所名称，不能保存。确定放弃该行吗？");
        const auto kept = [&] {
            QCOMPARE(g.Rows(), row + 1);
            QCOMPARE(cell(g, row, "Code"), QStringLiteral("A06"));
            QVERIFY(g.IsEditing() && g.EditRow() == row && g.EditCol() == g.ColIndex("Name"));
            QCOMPARE(left.Row(), group);
            QVERIFY(w->isVisible());
        };

        db.msg.Clear();
        db.msg.Answer(MsgService::Cancel);
        left.SetRow(group == left.FixedRows() ? group + 1 : left.FixedRows());
        QCOMPARE(db.msg.LastText(), ask);
        kept();
        db.msg.Clear();
        db.msg.Answer(MsgService::Cancel);
        g.CancelEdit();
        w->reject();  // Esc
        QCOMPARE(db.msg.LastText(), ask);
        kept();
        db.msg.Clear();
        db.msg.Answer(MsgService::Cancel);
        g.CancelEdit();
        w->close();  // the close box and 退出
        QCOMPARE(db.msg.LastText(), ask);
        kept();

        // Given up: the window closes, nothing stored.
        db.msg.Clear();
        db.msg.Answer(MsgService::OK);
        w->close();
        QCOMPARE(db.msg.calls.size(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(count(a, "Select Count(*) From YL_SP"), before);

        // Nothing typed: no question.
        auto quiet = open(261);
        QVERIFY(quiet);
        quiet->show();
        quiet->grdLeft.SetRow(group);
        quiet->TopButtonClick(0, "Add");
        db.msg.Clear();
        quiet->close();
        QVERIFY(db.msg.calls.isEmpty());
        QVERIFY(!quiet->isVisible());
    }

    // The numbered copy: the next code and name after the current row, stored together at the
    // end of the group; the first row of a group gets neither and is not stored until they are
    // typed. A copy that cannot be stored is not, and the user is told.
    void addSame_data() { TestDb::AddKinds(); }
    void addSame()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        auto w = open(9001);
        FlexGrid &g = w->ItemGrid();
        g.SetRow(rowOf(g, "Code", "A009"));
        w->AddSame();
        const int r = g.Row();
        const qint64 id = qint64(Vb::Val(cell(g, r, "ID")));
        QCOMPARE(cell(g, r, "Code"), QStringLiteral("A010"));
        QCOMPARE(cell(g, r, "State"), QStringLiteral("0"));
        QCOMPARE(scalar(*db.Db(), "Select Code From T_Item Where ID=?", {id}).toString(), QStringLiteral("A010"));
        QCOMPARE(scalar(*db.Db(), "Select Name From T_Item Where ID=?", {id}).toString(), QStringLiteral("一号010"));
        QCOMPARE(scalar(*db.Db(), "Select ObjID From T_Item Where ID=?", {id}).toInt(), 1);

        // An empty group: the first item has no code to follow; it waits for them, unstored.
        w->SelectGroupRow(w->grdLeft.FixedRows() + 1);
        const int items = scalar(*db.Db(), "Select Count(*) From T_Item").toInt();
        w->AddSame();
        QCOMPARE(cell(g, g.Row(), "ID"), QString());
        QVERIFY(g.IsEditing() && g.EditCol() == g.ColIndex("Code"));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), items);

        // Another item already has the next code: nothing is stored, and the user is told.
        QVERIFY(db.Db()->ExecuteSql("Create Unique Index ux_T_Item_Code On T_Item (Code)"));
        w->SelectGroupRow(w->grdLeft.FixedRows());
        g.SetRow(rowOf(g, "Code", "A009"));
        db.msg.Clear();
        w->AddSame();
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(cell(g, g.Row(), "ID"), QString());
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), items);
    }
};

SPADESK_TEST_MAIN(TestTypeSetExRows)
} // namespace tst_typesetex_rows
#include "tst_typesetex_rows.moc"

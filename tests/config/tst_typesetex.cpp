#include "DbAdo.h"
#include "FakeMainWindow.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "Recordset.h"
#include "RunState.h"
#include "TestDb.h"
#include "TypeSetEx.h"
#include "TypeSetExOpeners.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgTypeSetEx.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlReg.h"
#include "Clock.h"
#include "HotelOrderMode.h"
#include "dlgOrder.h"
#include "frmHotel.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
QVariant scalar(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

void exec(DbAdo &db, const QString &sql)
{
    QVERIFY2(db.ExecuteSql(sql), qPrintable(sql + QLatin1Char(' ') + db.LastError()));
}

QString disp(int gridType, int n, const char *key, const char *caption, int dataType)
{
    return QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, "
                          "IsHidden, EditType) Values (%1, %2, %3, '%4', '%5', '%5', 900, %6, 1, 0, 'tpEdit')")
        .arg(gridType * 100 + n)
        .arg(gridType)
        .arg(n)
        .arg(QLatin1String(key), QString::fromUtf8(caption))
        .arg(dataType);
}

// A list of the test's own: groups T_Grp (1 甲组, 2 乙组), items T_Item in group 1 (11 A009,
// 12 B1 in state 2), item layout 9101 with every special column, code list 9103 (the columns
// of a wage table) and, as list 9002, the wage sets of GZ_ZTB with their items GZ_ZTDetail.
void addTestList(DbAdo &db)
{
    DbAdo &sys = *gDbSys;
    exec(db, "Create Table T_Grp (ID int primary key, ParentID int default 0, OrderNo int, Code varchar(20), Name varchar(50))");
    exec(db, "Create Table T_Item (ID int primary key, ObjID int, OrderNo int, Code varchar(20), Name varchar(50), "
             "State int default 0, TypeF int default 0, Amount double precision default 0, Flag int default 0, Note varchar(50))");
    exec(db, "Insert Into T_Grp (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '01', '甲组')");
    exec(db, "Insert Into T_Grp (ID, ParentID, OrderNo, Code, Name) Values (2, 0, 2, '02', '乙组')");
    exec(db, "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (11, 1, 1, 'A009', '一号009', 0)");
    exec(db, "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (12, 1, 2, 'B1', '二号', 2)");
    exec(db, "Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (1, 1, '01', '一月工资')");
    exec(db, "Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (2, 2, '02', '二月工资')");
    exec(db, "Insert Into GZ_ZTDetail (ID, ObjID, OrderNo, Code, Name) Values (1, 1, 1, 'Old', '旧项目')");
    const struct
    {
        const char *key, *caption;
        int type;
    } items[] = {{"ID", "ID", 3},     {"Code", "编号", 8},     {"Name", "名称", 8},  {"State", "状态", 3},
                 {"TypeF", "类型", 3}, {"Amount", "金额", 5}, {"Flag", "标记", 11}, {"Note", "备注", 8}};
    int n = 0;
    for (const auto &c : items)
        exec(sys, disp(9101, ++n, c.key, c.caption, c.type));
    for (int gridType : {9101, 9102})
        exec(sys, QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, TblName, ChineseName) Values (%1, 0, 1, '', '')")
                      .arg(gridType));
    exec(sys, disp(9102, 1, "ID", "ID", 3));
    exec(sys, disp(9102, 2, "Name", "名称", 8));
    exec(sys, disp(9103, 1, "EmpMan", "姓名", 8));
    exec(sys, disp(9103, 2, "JBGZ", "基本工资", 5));
    exec(sys, disp(9103, 3, "GZBankNumber", "银行帐号", 8));
    exec(sys, disp(9103, 4, "gzbanknumber", "帐号二", 8));
    exec(sys, "Insert Into TypeList (ID, Code, Name, TableName, TableGroup, GridType, GridTypeG, GridTypeCmb) "
              "Values (9001, 'T', '测试列表', 'T_Item', 'T_Grp', 9101, 9102, 9103)");
    exec(sys, "Insert Into TypeList (ID, Code, Name, TableName, TableGroup, GridType, GridTypeG, GridTypeCmb) "
              "Values (9002, 'GZ', '工资帐套', 'GZ_ZTDetail', 'GZ_ZTB', 8003, 9102, 9103)");
    exec(sys, "Insert Into TypeList (ID, Code, Name, TableName, TableGroup, GridType) "
              "Values (9003, 'X', '坏表名', 'T_Item;Drop Table T_Grp', 'T_Grp', 9101)");
    InitGridDispFromDB();
}

int rowOf(const FlexGrid &g, const char *key, const QString &text)
{
    const int c = g.ColIndex(QLatin1String(key));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == text)
            return r;
    return -1;
}

QString cell(const FlexGrid &g, int row, const char *key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }

// Types text into a cell as the user does; false when the edit was refused.
bool type(FlexGrid &g, int row, const char *key, const QString &text)
{
    const int col = g.ColIndex(QLatin1String(key));
    g.SetRow(row);
    g.SetCol(col);
    if (!g.BeginEdit(row, col))
        return false;
    g.SetEditText(text);
    g.CommitEdit();
    return g.TextMatrix(row, col) == text || g.TextMatrix(row, col) != QString();
}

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

int count(DbAdo &db, const QString &sql) { return scalar(db, sql).toInt(); }

std::unique_ptr<dlgTypeSetEx> open(int list, DbAdo *db = nullptr)
{
    auto w = std::make_unique<dlgTypeSetEx>();
    if (!w->Init(list, db, 0))
        return nullptr;
    w->Load();
    return w;
}

void selectRows(FlexGrid &g, const QList<int> &rows)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, rows.contains(r));
}

// A main window whose loaded windows are the shown top-level ones.
struct WindowFinder : FakeMainWindow
{
    QWidget *FindWindow(const QString &name) const override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
};

// Runs f on the modal window as soon as it shows, then closes it.
void onModal(const std::function<void(dlgTypeSetEx &)> &f)
{
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        auto *w = qobject_cast<dlgTypeSetEx *>(QApplication::activeModalWidget());
        if (!w)
            return;
        t->stop();
        t->deleteLater();
        f(*w);
        w->close();
    });
    t->start();
}
}  // namespace

class TestTypeSetEx : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The TypeList row configures the window; a missing row changes nothing, a row naming a
    // table that is not a plain name is refused before any SQL uses it.
    void configuration()
    {
        TESTDB_OPEN(db, TestDb::Local);
        addTestList(*db.Db());
        auto w = open(9001);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("测试列表"));
        QCOMPARE(w->KeyList(), QStringLiteral("|EmpMan|JBGZ|GZBankNumber|gzbanknumber"));
        FlexGrid &g = w->ItemGrid();
        QCOMPARE(g.ColComboList(g.ColIndex("State")), TypeSetExColumnList("State"));
        QCOMPARE(g.ColComboList(g.ColIndex("Code")), w->KeyList());
        // The first group's items, by OrderNo.
        QCOMPARE(w->mlngCurTypeID, 1);
        QCOMPARE(cell(g, g.FixedRows(), "Code"), QStringLiteral("A009"));
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        // The item toolbar's keys are exact: "up" is no key of it.
        g.SetRow(rowOf(g, "Code", "B1"));
        w->TopButtonClick(0, "up");
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Item Where ID=12").toInt(), 2);
        w->TopButtonClick(0, "Up");
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Item Where ID=12").toInt(), 1);
        QCOMPARE(cell(g, g.FixedRows(), "Code"), QStringLiteral("B1"));
        QVERIFY(!w->Init(9999));
        QCOMPARE(w->Def().id, 9001);

        QString error;
        dlgTypeSetEx bad;
        QVERIFY(!bad.Init(9003, nullptr, 0, &error));
        QVERIFY(error.contains(QStringLiteral("表名无效")));
        QVERIFY(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt() == 2);

        // The place lists of the front desk come with the installation.
        for (int id : {31, 41, 261, 264}) {
            const std::optional<TypeListDef> d = LoadTypeListDef(*gDbSys, id);
            QVERIFY2(d && !d->tableName.isEmpty() && d->gridType > 0 && d->gridTypeG > 0, qPrintable(QString::number(id)));
        }
        // With a layout without columns the code is plain text.
        auto rooms = open(31);
        QVERIFY(rooms && rooms->KeyList().isEmpty());
        QCOMPARE(rooms->ItemGrid().ColComboList(rooms->ItemGrid().ColIndex("Code")), QString());
    }

    // A window used for one list and configured for another knows nothing of the first:
    // an item can only be added to a group of the list now shown.
    void eachOpeningStartsAfresh_data() { TestDb::AddKinds(); }
    void eachOpeningStartsAfresh()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        dlgTypeSetEx w;
        WriteSetting("ObjID", "5K");  // the category dictionary's start kind
        QVERIFY(w.Init(9001));
        w.Load();
        w.SelectGroupRow(w.grdLeft.FixedRows() + 1);
        QCOMPARE(w.mlngCurTypeID, 2);
        w.close();
        QCOMPARE(ReadSetting("ObjID").toString(), QStringLiteral("5K"));
        QVERIFY(w.Init(9002));
        QCOMPARE(w.mlngCurTypeID, 0);
        db.msg.Clear();
        w.AddItem(true);
        QCOMPARE(db.msg.LastText(), QStringLiteral("请先选定分组！"));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From GZ_ZTDetail Where ObjID=2").toInt(), 0);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item Where ObjID=2").toInt(), 0);
    }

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

    // The node of all groups lists every place of the list and takes no new one.
    void allGroupsListEveryPlace_data() { TestDb::AddKinds(); }
    void allGroupsListEveryPlace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        DbAdo &a = *db.Db();
        auto w = open(31);
        const int all = rowOf(w->grdLeft, "Name", QStringLiteral("所有房间"));
        QVERIFY(all > 0);
        w->SelectGroupRow(all);
        FlexGrid &g = w->ItemGrid();
        QCOMPARE(g.Rows() - g.FixedRows(), count(a, "Select Count(*) From Hotel"));
        QVERIFY(rowOf(g, "Code", "101") > 0 && rowOf(g, "Code", "401") > 0);
        w->TopButtonClick(0, "Add");
        QCOMPARE(db.msg.LastText(), QStringLiteral("请先选定分组！"));
        QCOMPARE(g.Rows() - g.FixedRows(), count(a, "Select Count(*) From Hotel"));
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

    // An occupied item is never deleted: refused from what the grid shows, and, when another
    // workstation opened it since, by the delete itself, which then removes none of the rows.
    void deleteClaimsFreeItems_data() { TestDb::AddKinds(); }
    void deleteClaimsFreeItems()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        exec(*db.Db(), "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (13, 1, 3, 'C1', '三号', 0)");
        auto w = open(9001);
        FlexGrid &g = w->ItemGrid();
        const QString busy = QStringLiteral("该名称已处于占用状态，无法删除！");

        // Shown occupied (state 2): neither the toolbar nor the menu deletes.
        for (const int cmd : {0, 3}) {
            selectRows(g, {rowOf(g, "Code", "A009"), rowOf(g, "Code", "B1")});
            db.msg.Clear();
            if (cmd == 0)
                w->TopButtonClick(0, "Delete");
            else
                w->WinCmdMsg(cmd);
            QCOMPARE(db.msg.LastText(), busy);
            QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), 3);
        }

        // Shown free, opened elsewhere since: the delete claims it and undoes the whole delete.
        QVERIFY(db.Connect()->ExecuteSql("Update T_Item Set State=1 Where ID=13"));
        selectRows(g, {rowOf(g, "Code", "A009"), rowOf(g, "Code", "C1")});
        db.msg.Clear();
        db.msg.Answer(MsgService::Yes);
        w->TopButtonClick(0, "Delete");
        QCOMPARE(db.msg.LastText(), busy);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), 3);
        QCOMPARE(cell(g, rowOf(g, "Code", "C1"), "State"), QStringLiteral("1"));  // reloaded

        // Free items go, and the rest are numbered again.
        QVERIFY(db.Db()->ExecuteSql("Update T_Item Set State=0 Where ID=12"));
        w->SelectGroupRow(w->grdLeft.FixedRows());
        selectRows(g, {rowOf(g, "Code", "A009")});
        db.msg.Answer(MsgService::Yes);
        w->TopButtonClick(0, "Delete");
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item").toInt(), 2);
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Item Where ID=12").toInt(), 1);
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
    }

    // Tree display: groups in a tree with their own toolbar buttons; a click on a group
    // lists its items, a click on the current one does not reload; groups are not deleted.
    void treeDisplay()
    {
        TESTDB_OPEN(db, TestDb::Local);
        addTestList(*db.Db());
        dlgTypeSetEx w;
        QVERIFY(w.Init(9001));
        w.SetParm(1);
        w.Load();
        QVERIFY(w.GroupButton("GroupAddChild")->isVisible());
        QVERIFY(!w.GroupButton("Export")->isVisible() && !w.GroupButton("Up")->isVisible());
        QCOMPARE(w.mlngCurTypeID, 0);
        FlexGrid &g = w.ItemGrid();
        QCOMPARE(&g, &w.grdPage[1]);
        const TreeNodePtr first = w.treeGroup.Nodes().Find("1K");
        QVERIFY(first);
        w.SelectGroupNode(first);
        QCOMPARE(w.mlngCurTypeID, 1);
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        g.SetRows(g.FixedRows());
        w.SelectGroupNode(first);
        QCOMPARE(g.Rows(), g.FixedRows());  // the current group: nothing reloaded

        db.msg.SetDefaultAnswer(MsgService::Yes);
        w.GroupButtonClick("Delete");
        w.GroupButtonClick("DEL");
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt(), 2);
        QVERIFY(db.msg.calls.isEmpty());
    }

    // A group goes with its items, unless one of them is occupied: then nothing goes, also
    // when it was opened elsewhere after the list was shown.
    void deleteGroups_data() { TestDb::AddKinds(); }
    void deleteGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        exec(*db.Db(), "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (21, 2, 1, 'D1', '四号', 0)");
        auto w = open(9001);
        FlexGrid &g = w->grdLeft;
        db.msg.SetDefaultAnswer(MsgService::Yes);
        selectRows(g, {g.FixedRows()});  // 甲组, with B1 in state 2
        w->GroupButtonClick("Delete");
        QCOMPARE(db.msg.LastText(), QStringLiteral("该分组中有已处于占用状态的项目，无法删除！"));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt(), 2);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item Where ObjID=1").toInt(), 2);

        QVERIFY(db.Db()->ExecuteSql("Update T_Item Set State=0 Where ID=12"));
        selectRows(g, {g.FixedRows()});
        w->GroupButtonClick("del");
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Grp").toInt(), 1);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From T_Item Where ObjID=1").toInt(), 0);
        QCOMPARE(scalar(*db.Db(), "Select OrderNo From T_Grp Where ID=2").toInt(), 1);
        QCOMPARE(g.Rows() - g.FixedRows(), 1);
    }

    // The opener: a list this version does not define is not available, a broken one is
    // refused with its reason; a window opened without blocking replaces the one open before,
    // and a list of the configuration database is edited there.
    void opener()
    {
        TESTDB_OPEN(db, TestDb::Local);
        addTestList(*db.Db());
        WindowFinder main;
        RegisterTypeSetExOpeners();
        TypedListRequest r;
        r.listType = 9999;
        QCOMPARE(OpenWith(gOpeners().records.TypedList, r).status, OpenResult::NotAvailable);
        r.listType = 9003;
        const OpenResult bad = OpenWith(gOpeners().records.TypedList, r);
        QCOMPARE(bad.status, OpenResult::Failed);
        QVERIFY(bad.error.contains(QStringLiteral("表名无效")));

        r.listType = 9001;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        QPointer<QWidget> first = main.FindWindow("dlgTypeSetEx");
        QVERIFY(first);
        r.listType = 9002;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        QCoreApplication::processEvents();
        auto *second = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(second && second != first.data());
        QVERIFY(!first || !first->isVisible());
        QCOMPARE(second->Def().id, 9002);
        QCOMPARE(second->mDbAdo, db.Db().get());
        second->close();
        QCoreApplication::processEvents();

        // A list of the configuration database.
        QVERIFY(gDbSys->ExecuteSql("Create Table T_CfgGrp (ID int primary key, ParentID int, OrderNo int, Code varchar(20), Name varchar(50))"));
        QVERIFY(gDbSys->ExecuteSql("Create Table T_CfgItem (ID int primary key, ObjID int, OrderNo int, Code varchar(20), Name varchar(50))"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into T_CfgGrp (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '01', '配置组')"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into TypeList (ID, Name, TableName, TableGroup, GridType, GridTypeG) "
                                   "Values (9005, '配置列表', 'T_CfgItem', 'T_CfgGrp', 9101, 9102)"));
        r.listType = 9005;
        r.configDatabase = true;
        r.parm = 1;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        auto *cfg = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(cfg);
        QCOMPARE(cfg->mDbAdo, gDbSys.get());
        QCOMPARE(cfg->ShowType(), 1);
        cfg->SelectGroupNode(cfg->treeGroup.Nodes().Find("1K"));
        cfg->AddItem(true);
        FlexGrid &items = cfg->ItemGrid();
        QVERIFY(type(items, items.Row(), "Code", "C1"));
        QVERIFY(type(items, items.Row(), "Name", QStringLiteral("配置项")));
        QCOMPARE(scalar(*gDbSys, "Select Count(*) From T_CfgItem Where ObjID=1").toInt(), 1);
        cfg->close();
    }

    // The wage-item fill replaces the current wage set's items by the layout's columns in
    // one go; Cancel leaves them; the menu offers it for wage items only.
    void wageItemFill_data() { TestDb::AddKinds(); }
    void wageItemFill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        addTestList(*db.Db());
        QCOMPARE(open(9001)->PopupEntries(0).size(), 3);
        auto w = open(9002);
        QCOMPARE(w->PopupEntries(0).size(), 4);
        QCOMPARE(w->PopupEntries(0).last().caption, QStringLiteral("自动填充数据"));
        QCOMPARE(w->mlngCurTypeID, 1);

        db.msg.Answer(MsgService::Cancel);
        w->WinCmdMsg(4);
        QCOMPARE(scalar(*db.Db(), "Select Code From GZ_ZTDetail Where ObjID=1").toString(), QStringLiteral("Old"));

        db.msg.Answer(MsgService::OK);
        w->WinCmdMsg(4);
        RecordsetPtr rs = db.Db()->OpenRecordset(
            "Select Code, Name, OrderNo, Alignment, Format, DataType, Width From GZ_ZTDetail Where ObjID=1 Order By OrderNo");
        QStringList rows;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->FieldCount(); ++i)
                f << Vb::CStr(rs->Fields(i).Value());
            rows << f.join(',');
        }
        QCOMPARE(rows, QStringList({"EmpMan,姓名,1,1,,8,1005", "JBGZ,基本工资,2,7,0.00,5,1005",
                                    "GZBankNumber,银行帐号,3,1,,8,1005", "gzbanknumber,帐号二,4,7,0.00,5,1005"}));
        QCOMPARE(w->ItemGrid().Rows() - w->ItemGrid().FixedRows(), 4);

        // The second set gets IDs after the first's.
        const int maxFirst = scalar(*db.Db(), "Select Max(ID) From GZ_ZTDetail Where ObjID=1").toInt();
        w->SelectGroupRow(w->grdLeft.FixedRows() + 1);
        db.msg.Answer(MsgService::OK);
        w->WinCmdMsg(4);
        QCOMPARE(scalar(*db.Db(), "Select Min(ID) From GZ_ZTDetail Where ObjID=2").toInt(), maxFirst + 1);

        // A layout without columns empties the set.
        QVERIFY(gDbSys->ExecuteSql("Update TypeList Set GridTypeCmb=9199 Where ID=9002"));
        auto empty = open(9002);
        db.msg.Answer(MsgService::OK);
        empty->WinCmdMsg(4);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From GZ_ZTDetail Where ObjID=1").toInt(), 0);
        QCOMPARE(empty->ItemGrid().Rows(), empty->ItemGrid().FixedRows());
    }

    // Through the board's place settings: a room and a hand tag added and priced in the
    // editor show on the board as soon as the settings close.
    // The member grades (navigator id 1355) open as one list without groups: every grade at
    // once, a discount typed stored, a grade added and removed without a group chosen.
    void memberGrades_data() { TestDb::AddKinds(); }
    void memberGrades()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        WindowFinder main;
        RegisterTypeSetExOpeners();
        TypedListRequest r;
        r.listType = 27;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        auto *w = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("会员等级"));
        FlexGrid &g = w->ItemGrid();
        QCOMPARE(g.Rows() - g.FixedRows(), 3);
        QCOMPARE(cell(g, g.FixedRows(), "Name"), QStringLiteral("普通会员"));
        const int gold = rowOf(g, "Name", QStringLiteral("金卡会员"));
        QVERIFY(gold > 0);
        QCOMPARE(Vb::Val(cell(g, gold, "Agio")), 0.8);
        QVERIFY(type(g, gold, "Agio", "0.75"));
        QCOMPARE(scalar(*db.Db(), "Select Agio From Mem_Grade Where Name='金卡会员'").toDouble(), 0.75);
        QVERIFY(type(g, gold, "Data", "5000"));
        QCOMPARE(scalar(*db.Db(), "Select Data From Mem_Grade Where Name='金卡会员'").toDouble(), 5000.0);

        // A new grade is stored once it has its code and name.
        w->AddItem(true);
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 3);
        const int added = g.Row();
        QVERIFY(type(g, added, "Code", QStringLiteral("04")));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 3);
        QVERIFY(type(g, added, "Name", QStringLiteral("钻石会员")));
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 4);
        QVERIFY(type(g, added, "Agio", "0.7"));
        QCOMPARE(scalar(*db.Db(), "Select Agio From Mem_Grade Where Name='钻石会员'").toDouble(), 0.7);
        // The new grade is offered by the member form's grade list.
        QVERIFY(CmbListFor(QStringLiteral("MemGrade")).items.contains(ComboItem{QStringLiteral("钻石会员"), int(Vb::Val(cell(g, added, "ID")))}));

        selectRows(g, {added});
        db.msg.SetDefaultAnswer(MsgService::Yes);
        w->DeleteItems(true);
        QCOMPARE(scalar(*db.Db(), "Select Count(*) From Mem_Grade").toInt(), 3);
        w->close();
    }

    // The navigator's typed lists as shipped: each opens with its caption and display on
    // its own tables, and an item typed into the current group is stored there (a list of
    // the configuration database through that connection).
    void shippedLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("config");
        QTest::addColumn<int>("parm");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("items");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite " : "postgres ";
            QTest::newRow(QByteArray(engine).append("79").constData())
                << kind << 79 << false << 0 << QStringLiteral("项目类型") << QStringLiteral("XM_Type");
            QTest::newRow(QByteArray(engine).append("21").constData())
                << kind << 21 << false << 0 << QStringLiteral("收费项目") << QStringLiteral("SF_Item");
            QTest::newRow(QByteArray(engine).append("30").constData())
                << kind << 30 << true << 1 << QStringLiteral("报表分类") << QStringLiteral("Rpt_ClassItem");
        }
    }
    void shippedLists()
    {
        QFETCH(int, kind);
        QFETCH(int, list);
        QFETCH(bool, config);
        QFETCH(int, parm);
        QFETCH(QString, title);
        QFETCH(QString, items);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        WindowFinder main;
        RegisterTypeSetExOpeners();
        TypedListRequest r;
        r.listType = list;
        r.configDatabase = config;
        r.parm = parm;
        QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
        auto *w = qobject_cast<dlgTypeSetEx *>(main.FindWindow("dlgTypeSetEx"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->ShowType(), parm);
        DbAdo &edited = config ? *gDbSys : *db.Db();
        QCOMPARE(w->mDbAdo, &edited);
        if (parm == 0) {
            QVERIFY(w->grdLeft.Rows() - w->grdLeft.FixedRows() >= 2);
            QVERIFY(w->SelectGroupRow(w->grdLeft.FixedRows() + 1));
        } else {
            QVERIFY(w->SelectGroupNode(w->treeGroup.Nodes().Find("2K")));
        }
        QCOMPARE(w->mlngCurTypeID, 2);
        w->AddItem(true);
        FlexGrid &g = w->ItemGrid();
        QVERIFY(type(g, g.Row(), "Code", "A1"));
        QVERIFY(type(g, g.Row(), "Name", QStringLiteral("新项目")));
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
        QCOMPARE(scalar(edited, QStringLiteral("Select ObjID From ") + items + QStringLiteral(" Where Code='A1'")).toInt(), 2);
        w->close();
    }

    // The wage sets (list 88): a set added in the group list takes its wage items from the
    // columns of the shipped wage table at once, descriptive ones as text; the item codes
    // are offered from the same columns.
    void wageSets_data() { TestDb::AddKinds(); }
    void wageSets()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitGridDispFromDB();
        auto w = open(88);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("工资帐套"));
        QVERIFY(w->KeyList().startsWith(QStringLiteral("|EmpCode|EmpMan|")));
        w->GroupButtonClick("Add");
        FlexGrid &sets = w->grdLeft;
        QVERIFY(type(sets, sets.Row(), "Code", "01"));
        QVERIFY(type(sets, sets.Row(), "Name", QStringLiteral("员工工资")));
        const int set = scalar(*db.Db(), "Select ID From GZ_ZTB Where Code='01'").toInt();
        QVERIFY(set > 0);
        QVERIFY(w->SelectGroupRow(sets.Row()));
        QCOMPARE(w->mlngCurTypeID, set);
        QCOMPARE(w->PopupEntries(0).last().caption, QStringLiteral("自动填充数据"));
        db.msg.Answer(MsgService::OK);
        w->WinCmdMsg(4);
        QCOMPARE(count(*db.Db(), QStringLiteral("Select Count(*) From GZ_ZTDetail Where ObjID=%1").arg(set)), 14);
        QCOMPARE(scalar(*db.Db(), QStringLiteral("Select Format From GZ_ZTDetail Where ObjID=%1 And Code='SFGZ'").arg(set)).toString(),
                 QStringLiteral("0.00"));
        QCOMPARE(scalar(*db.Db(), QStringLiteral("Select Alignment From GZ_ZTDetail Where ObjID=%1 And Code='EmpMan'").arg(set)).toInt(), 1);
        QCOMPARE(w->ItemGrid().Rows() - w->ItemGrid().FixedRows(), 14);
        // Every wage item names a column of the wage table.
        RecordsetPtr rs = db.Db()->OpenRecordset(QStringLiteral("Select Code From GZ_ZTDetail Where ObjID=%1").arg(set));
        const QStringList columns = db.Db()->TableColumns(QStringLiteral("GZ_GZDetail"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            QVERIFY2(columns.contains(rs->Value(0).toString(), Qt::CaseInsensitive), qPrintable(rs->Value(0).toString()));
    }

    void placesShowOnTheBoard_data() { TestDb::AddKinds(); }
    void placesShowOnTheBoard();

    // A rate type set in the editor is what the next opening of the place charges by.
    void rateTypeChargedAtOpening_data() { TestDb::AddKinds(); }
    void rateTypeChargedAtOpening();
};

void TestTypeSetEx::placesShowOnTheBoard()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    gSoftID = 27;
    gSoftParm().TableName = QStringLiteral("YL_SP");
    gSoftParm().TableGroup = QStringLiteral("YL_SPGroup");
    gSoftParm().StrGridListIndex = QStringLiteral("0,27");
    InitGridDispFromDB();
    RegisterTypeSetExOpeners();
    WindowFinder main;
    frmHotel board;
    board.show();
    board.findChild<QTabWidget *>()->setCurrentIndex(1);  // the rooms
    QVERIFY(!board.Board(1).FindByCode("888"));

    // A room, from the place settings, in the standard rooms at 168.
    bool edited = false;
    onModal([&edited](dlgTypeSetEx &w) {
        QCOMPARE(w.Def().tableName, QStringLiteral("Hotel"));
        w.SelectGroupRow(rowOf(w.grdLeft, "Name", QStringLiteral("标准间")));
        w.AddItem(true);
        FlexGrid &g = w.ItemGrid();
        const int r = g.Row();  // the new row
        QCOMPARE(cell(g, r, "Code"), QString());
        type(g, r, "Code", "888");
        type(g, r, "Name", "新房");
        type(g, r, "Price", "168");
        type(g, r, "RateType", "1");
        edited = true;
    });
    QVERIFY(board.WinCmdMsg(1176, QStringLiteral("客房设置")));
    QVERIFY(edited);
    QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
    QVERIFY(board.Board(1).FindByCode("101"));
    const clsHotelPtr room = board.Board(1).FindByCode("888");
    QVERIFY(room);
    QCOMPARE(room->Price, 168.0);
    QCOMPARE(room->GroupName, QStringLiteral("标准间"));
    QCOMPARE(scalar(*db.Db(), "Select State From Hotel Where Code='888'").toInt(), 0);
    QCOMPARE(room->State, 0);

    // The standard rooms renamed, and a room numbered like another one: the room is refused
    // when it would be stored, and the board shows the new type name.
    QString codeCell = QStringLiteral("?");
    onModal([&codeCell](dlgTypeSetEx &w) {
        const int group = rowOf(w.grdLeft, "Name", QStringLiteral("标准间"));
        w.SelectGroupRow(group);
        type(w.grdLeft, group, "Name", QStringLiteral("标准房"));
        w.AddItem(true);
        type(w.ItemGrid(), w.ItemGrid().Row(), "Code", "101");
        type(w.ItemGrid(), w.ItemGrid().Row(), "Name", QStringLiteral("新房二"));
        codeCell = cell(w.ItemGrid(), w.ItemGrid().Row(), "ID");
    });
    QVERIFY(board.WinCmdMsg(1176, QStringLiteral("客房设置")));
    QVERIFY(db.msg.Saw(QStringLiteral("要保存的编号已被其他记录使用，本次操作没有保存，请刷新后再试！")));
    // The refused room is not dropped unasked when the window closes.
    QVERIFY(db.msg.LastText().startsWith(QStringLiteral("新增的行还没有")));
    QCOMPARE(codeCell, QString());  // not stored
    QCOMPARE(scalar(*db.Db(), "Select Count(*) From Hotel Where Code='101'").toInt(), 1);
    QCOMPARE(board.Board(1).FindByCode("888")->GroupName, QStringLiteral("标准房"));
    db.msg.Clear();

    // A hand tag, from the main window's hand-tag settings, shows on the board's hand-tag
    // page as soon as the editor closes.
    board.findChild<QTabWidget *>()->setCurrentIndex(0);
    onModal([](dlgTypeSetEx &w) {
        QCOMPARE(w.Def().tableName, QStringLiteral("YL_SP"));
        w.SelectGroupRow(rowOf(w.grdLeft, "Name", QStringLiteral("男宾手牌")));
        w.AddItem(true);
        FlexGrid &g = w.ItemGrid();
        type(g, g.Row(), "Code", "M99");
        type(g, g.Row(), "Name", "M99");
        type(g, g.Row(), "Price", "58");
    });
    TypedListRequest r;
    r.listType = 261;
    r.modal = true;
    QVERIFY(OpenWith(gOpeners().records.TypedList, r).Ok());
    const clsHotelPtr tag = board.Board(0).FindByCode("M99");
    QVERIFY(tag);
    QCOMPARE(tag->Price, 58.0);
    QCOMPARE(tag->GroupName, QStringLiteral("男宾手牌"));
}

void TestTypeSetEx::rateTypeChargedAtOpening()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    const QDateTime now(QDate(2024, 3, 10), QTime(15, 0, 0));
    Clock::SetFixed(now);
    gSoftID = 0;
    InitGridDispFromDB();
    {
        auto w = open(31);
        w->SelectGroupRow(rowOf(w->grdLeft, "Name", QStringLiteral("标准间")));
        FlexGrid &g = w->ItemGrid();
        const int r = rowOf(g, "Code", "102");
        QVERIFY(r > 0);
        QVERIFY(type(g, r, "RateType", "1"));
        QVERIFY2(db.msg.calls.isEmpty(), qPrintable(db.msg.LastText()));
    }
    QCOMPARE(scalar(*db.Db(), "Select RateType From Hotel Where Code='102'").toInt(), 1);

    // The next opening of 102 charges by rate type 1.
    auto *order = new dlgOrder;
    auto mode = std::make_shared<HotelOrderMode>();
    HotelModeEnv &env = mode->Env();
    env.ModuleId = 27;
    env.Operator = QStringLiteral("收银员");
    env.Warehouse = QStringLiteral("前台仓");
    env.now = [now] { return now; };
    QMap<QString, QVariant> settings;
    env.readSetting = [&settings](const QString &name, const QVariant &def) { return settings.value(name, def); };
    env.writeSetting = [&settings](const QString &name, const QVariant &v) { settings.insert(name, v); };
    clsHotelPtr place = GetHotelByCode(*db.Db(), "102", QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    QVERIFY(place);
    QVERIFY(mode->InitEx(*order, place, GetHotelOrderType(1162, place->IsHotel, 27)));
    order->Logic().SetMsgID(1162);
    mode->OpenFollowUp = [](const clsHotelPtr &, int) {};
    mode->ReloadBoard = [] {};
    order->LoadWindow();
    order->show();
    if (auto *relOper = order->findChild<QCheckBox *>("chkRelOper"))
        relOper->setChecked(false);
    order->Button("OK");
    delete order;
    const QString bill = scalar(*db.Db(), "Select BillCode From Hotel Where Code='102'").toString();
    QVERIFY(!bill.isEmpty());
    QCOMPARE(scalar(*db.Db(), "Select RateType From Hotel_BKKD Where BillCode=?", {bill}).toInt(), 1);
    QCOMPARE(scalar(*db.Db(), "Select RateType From Hotel_XFMX Where BillCode=? And IsRoom=1", {bill}).toInt(), 1);
}

QTEST_MAIN(TestTypeSetEx)
#include "tst_typesetex.moc"

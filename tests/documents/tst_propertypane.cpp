// The property pane of the module windows over a small host: page definitions and tab
// choice, the page queries with typed codes and names, the pages that go with a deleted
// record, bills removed through the bill model, bills handed back only by the pane's own
// bill window, copied rows and the remark. What needs the window's own record list (copy to
// the selected records, scrapping, import) is tested through the real window
// (tst_docpages).

#include "DbAdo.h"
#include "FlexGrid.h"
#include "PropPageData.h"
#include "PropertyPane.h"
#include "TestMain.h"
#include "dlgPropSet.h"
#include "RunState.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "clsProp.h"
#include "clsRelInfo.h"
#include "dlgInputEx.h"
#include "dlgOrder.h"
#include "InputExController.h"
#include "ControlItems.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlGrid.h"
#include "mdlOrderStore.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlSqlConvert.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QTextEdit>
#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace tst_propertypane
{
constexpr int kSoft = 9901;

class FakeHost : public PropertyHost
{
public:
    int softId = kSoft;
    QString table = QStringLiteral("Member");
    int gridType = 0;
    int curId = 0;
    DbAdo *db = nullptr;
    QWidget widget;
    int changed = 0;

    int HostSoftID() const override { return softId; }
    QString HostWindowName() const override { return QStringLiteral("frmDocument"); }
    QString HostTableName() const override { return table; }
    QString HostViewName() const override { return QString(); }
    int HostGridType() const override { return gridType; }
    QString HostTabPropInfo() const override { return QStringLiteral("TabPropInfo"); }
    int HostMsgID() const override { return 1133; }
    int HostCurrentID() const override { return curId; }
    DbAdo *HostDb() const override { return db; }
    QWidget *HostWidget() override { return &widget; }
    void HostRecordChanged() override { ++changed; }
};

QVariant one(DbAdo &db, const QString &sql, const QVariantList &params = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant(QStringLiteral("<none>"));
}

void page(int id, int objId, int orderNo, const QString &caption, const QString &table, int gridType, int kind,
          int orderType, bool visible = true, int softId = kSoft)
{
    QVERIFY(gDbSys->ExecuteSqlParams(
        QStringLiteral("Insert Into TabPropInfo (ID, ObjID, OrderNo, Caption, TabCaption, TableName, GridType, SoftID, "
                       "TabVisible, ControlType, OrderType, HasToolBar) Values (?,?,?,?,?,?,?,?,?,?,?,1)"),
        {id, objId, orderNo, caption, caption, table, gridType, softId, visible ? 1 : 0, kind, orderType}));
}

void member(DbAdo &db, int id, const QString &code, const QString &name)
{
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?,?,?)"), {id, code, name}));
}

void bill(DbAdo &db, int id, int type, int objId, const QString &code, const QString &customerCode = QString(),
          const QString &customer = QString(), const QString &table = QStringLiteral("JXC_IOCK"))
{
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into ") + table
                                    + QStringLiteral(" (ID, OrderType, ObjID, Code, CustomerCode, Customer, OldCode) Values (?,?,?,?,?,?,?)"),
                                {id, type, objId, code, customerCode, customer, customerCode}));
}

QStringList codes(DbAdo &db, const PropQuery &q)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordsetParams(q.sql, q.params);
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << Vb::CStr(rs->Value(QStringLiteral("Code")));
    return out;
}


class TestPropertyPane : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        PropertyPane::SetBillWindowRunner({});
        SetInputDialogRunner({});
    }
    void keysAndShownTab();
    void tabLevels();
    void shippedPages_data() { TestDb::AddKinds(); }
    void shippedPages();
    void childWidthByPageId();
    void gridQueries_data() { TestDb::AddKinds(); }
    void gridQueries();
    void deletedRecordKeepsBills_data() { TestDb::AddKinds(); }
    void deletedRecordKeepsBills();
    void billPageDeleteThroughModel_data() { TestDb::AddKinds(); }
    void billPageDeleteThroughModel();
    void handBackOnlyFromOwnWindow();
    void billWindowClosedOnce();
    void billLinesAndMemberText_data() { TestDb::AddKinds(); }
    void billLinesAndMemberText();
    void copyKeepsValues_data() { TestDb::AddKinds(); }
    void copyKeepsValues();
    void remark_data() { TestDb::AddKinds(); }
    void remark();
};

void TestPropertyPane::keysAndShownTab()
{
    clsProp p;
    p.TabIndex = 12;
    QCOMPARE(p.Key(), QStringLiteral("12K"));
    QCOMPARE(clsProp::KeyIndex(p.Key()), 12);

    QList<clsProp> pages(4);
    for (int i = 0; i < 4; ++i)
        pages[i].TabVisible = i != 1 && i != 3;
    QCOMPARE(PickShownTab(pages, 0), 0);
    QCOMPARE(PickShownTab(pages, 1), 2);  // a hidden stored tab gives the next one
    QCOMPARE(PickShownTab(pages, 3), 0);  // none after it: the first shown
    QCOMPARE(PickShownTab(pages, 9), 0);
    QCOMPARE(PickShownTab({}, 0), -1);

    clsRelInfo a;
    a.ID = 4;
    a.RelMan = QStringLiteral("李四");
    a.NextRelDate = QStringLiteral("2024-01-02");
    const clsRelInfo b = a.Clone();
    QCOMPARE(b.ID, 4);
    QCOMPARE(b.RelMan, a.RelMan);
    QCOMPARE(b.NextRelDate, a.NextRelDate);
}

// First-level tabs select their pages by TabData; a tab without pages empties the second
// level; a stored page that is hidden gives way to the next; without first-level tabs all
// pages of the module show in one strip.
void TestPropertyPane::tabLevels()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    InitGridDispFromDB();
    QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabVisible, TabData) "
                                              "Values (1, 9901, 0, '消费', 1, 31)")));
    QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabVisible, TabData) "
                                              "Values (2, 9901, 1, '空', 1, 0)")));
    page(1, 31, 0, "备注", "", 0, 7, 0);
    page(2, 31, 1, "隐藏", "", 0, 4, 0, false);
    page(3, 31, 2, "详细", "", 0, 4, 0);
    page(4, 0, 0, "别的模块", "", 0, 4, 0, true, 9902);
    page(5, 0, 1, "第二页", "", 0, 4, 0, true, 9902);
    WriteSetting(QStringLiteral("CurTabPropEx9901"), 1);

    FakeHost host;
    host.db = tdb.Db().get();
    PropertyPane pane(host);
    pane.InitProp();
    QCOMPARE(pane.PagesM().size(), 2);
    QCOMPARE(pane.Pages().size(), 3);
    QCOMPARE(pane.CurrentPageIndex(), 2);
    QCOMPARE(pane.CurrentPage()->TabCaption, QStringLiteral("详细"));
    pane.SelectTabM(1);
    QVERIFY(pane.Pages().isEmpty());
    QVERIFY(!pane.CurrentPage());

    FakeHost other;
    other.softId = 9902;
    other.db = tdb.Db().get();
    PropertyPane plain(other);
    plain.InitProp();
    QVERIFY(plain.PagesM().isEmpty());
    QCOMPARE(plain.Pages().size(), 2);
    QCOMPARE(plain.CurrentPageIndex(), 0);
    plain.SelectPage(1);
    plain.SaveSettings();
    QCOMPARE(ReadSetting(QStringLiteral("CurTabPropEx9902"), 0).toInt(), 1);
}

// The pages shipped for the modules read tables of the account set and have grid layouts;
// the members' pages sit under two first-level tabs and show the record's rows.
void TestPropertyPane::shippedPages()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    for (int softId : {1, 2, 3, 5, 7, 82, 262}) {
        QList<clsProp> pages;
        QVERIFY(ReadPropRows(*gDbSys, QStringLiteral("TabPropInfo"), softId, 0, pages));
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(softId)));
        for (const clsProp &p : pages) {
            for (const QString &t : {p.TableName, p.ChildTableName})
                QVERIFY2(t.isEmpty() || db.TableExists(t), qPrintable(t));
            if (p.ControlType == 5 || p.ControlType == 6) {
                FlexGrid g;
                InitGridByType(g, p.GridType, true, 0);
                QVERIFY2(g.ColIndex(QStringLiteral("ID")) > 0, qPrintable(p.TabCaption));
            }
        }
    }
    member(db, 7, "M7", "会员七");
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue) Values (1, 7, 50)")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Img (ID, ObjID, FileName, FilePath) Values (1, 7, 'a', 'a.png')")));
    FakeHost host;
    host.softId = 3;
    host.db = &db;
    host.curId = 7;
    PropertyPane pane(host);
    pane.InitProp();
    QCOMPARE(pane.PagesM().size(), 2);
    pane.SelectPage(1);
    QCOMPARE(pane.CurrentPage()->TableName, QStringLiteral("Mem_Pay"));
    QCOMPARE(pane.PropGrid().Rows() - pane.PropGrid().FixedRows(), 1);
    QCOMPARE(pane.PropSumGrid().Rows(), 1);
    QCOMPARE(pane.PropSumGrid().TextMatrix(0, pane.PropGrid().ColIndex(QStringLiteral("JFValue"))), QStringLiteral("50.00"));
    pane.SelectTabM(1);
    QCOMPARE(pane.CurrentPage()->TableName, QStringLiteral("Mem_Img"));
    QCOMPARE(pane.PicList()->count(), 1);
    host.curId = 8;
    pane.LoadPropData();
    QCOMPARE(pane.PicList()->count(), 0);

    // 设置 (1150) opens the module's property-tab settings without blocking; a tab hidden
    // there and applied is hidden in the pane.
    QVERIFY(pane.WinCmdMsg(1150));
    QPointer<dlgPropSet> set;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<dlgPropSet *>(w))
            set = d;
    QVERIFY(set);
    QVERIFY(!set->isModal());
    FlexGrid &g = set->Logic().grdPage;
    const int visible = g.ColIndex(QStringLiteral("TabVisible"));
    QVERIFY(visible > 0 && g.Rows() > g.FixedRows());
    g.SetTextMatrix(g.FixedRows(), visible, QStringLiteral("False"));
    const QString hidden = g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("TabCaption")));
    set->Logic().IsChangeGrid = true;  // as an edit in the grid marks it
    QVERIFY(set->Logic().Apply());
    bool stillShown = false;
    for (const QList<clsProp> &pages : {pane.PagesM(), pane.Pages()})
        for (const clsProp &p : pages)
            stillShown = stillShown || (p.TabCaption == hidden && p.TabVisible);
    QCOMPARE(one(*gDbSys, "Select Count(*) From TabPropInfo Where SoftID=3 And TabCaption=? And TabVisible<>0", {hidden}).toInt(), 0);
    QVERIFY(!stillShown);
    delete set;
}

// The child-grid width goes into the row of the page left, never into rows of other modules
// that share its position.
void TestPropertyPane::childWidthByPageId()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    InitGridDispFromDB();
    page(11, 0, 0, "甲", "", 0, 5, 0);
    page(12, 0, 0, "乙", "", 0, 5, 0, true, 9902);
    QVERIFY(SavePropChildWidth(*gDbSys, QStringLiteral("TabPropInfo"), 11, 3300));
    QCOMPARE(one(*gDbSys, "Select GridChildWidth From TabPropInfo Where ID=11").toInt(), 3300);
    QCOMPARE(one(*gDbSys, "Select GridChildWidth From TabPropInfo Where ID=12").toInt(), 0);
    QVERIFY(!SavePropChildWidth(*gDbSys, QStringLiteral("TabPropInfo; Drop"), 11, 1));
}

// A bill page lists the bills of its type that point to the record or carry its code (with
// its name); codes and names with quotes or wildcards are compared as typed; a record
// without a code does not list every bill without a party.
void TestPropertyPane::gridQueries()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    bill(db, 1, 41, 7, "B1");
    bill(db, 2, 41, 0, "B2", "O'K%", "王'五");
    bill(db, 3, 41, 0, "B3", "O'K_", "王'五");  // another code
    bill(db, 4, 44, 7, "B4");
    bill(db, 5, 48, 7, "B5");
    bill(db, 6, 51, 0, "B6", "O'K%");
    bill(db, 7, 41, 0, "B7");  // no party at all
    bill(db, 8, 31, 0, "B8");
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Update JXC_IOCK Set Vender=? Where ID=8"), {QString()}));

    clsProp p;
    p.TableName = QStringLiteral("JXC_IOCK");
    p.OrderType = 3;
    QVERIFY(db.ExecuteSql(QStringLiteral("Update JXC_IOCK Set OrderType=3 Where OrderType=41")));
    QCOMPARE(codes(db, PropGridQuery(p, 7, QStringLiteral("O'K%"), QStringLiteral("王'五"))), QStringList({"B1", "B2"}));
    QCOMPARE(codes(db, PropGridQuery(p, 99, QString(), QString())), QStringList());
    p.OrderType = 48;
    QVERIFY(db.ExecuteSql(QStringLiteral("Update JXC_IOCK Set OrderType=41 Where OrderType=3")));
    QCOMPARE(codes(db, PropGridQuery(p, 7, QStringLiteral("none"), QString())), QStringList({"B1", "B4", "B5"}));
    p.OrderType = 3651;
    QCOMPARE(codes(db, PropGridQuery(p, 99, QStringLiteral("O'K%"), QString())), QStringList({"B6"}));
    p.OrderType = 31;
    QCOMPARE(codes(db, PropGridQuery(p, 99, QString(), QString())), QStringList());
    // The lines of the selected bill, and the child rows of a plain page.
    p.OrderType = 41;
    p.TabData = 8;
    const PropQuery lines = PropChildQuery(p, 8, QStringLiteral("B'1"), 3);
    QCOMPARE(lines.sql, QStringLiteral("Select * From JXC_IOCKCJB Where BillCode=? "));
    QCOMPARE(lines.params, QVariantList({QStringLiteral("B'1")}));
    QVERIFY(db.OpenRecordsetParams(lines.sql, lines.params));
    p.OrderType = 0;
    p.GridChild = 130;
    p.ChildTableName = QStringLiteral("JXC_IOCKCJB");
    QCOMPARE(PropChildQuery(p, 0, QString(), 3).params, QVariantList{3});
    QVERIFY(PropChildQuery(p, 0, QString(), 0).sql.isEmpty());
    p.TableName = QStringLiteral("Mem_Pay");
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, Remark) Values (3, 7, 'x')")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, Remark) Values (4, 8, 'y')")));
    RecordsetPtr rs = db.OpenRecordsetParams(PropGridQuery(p, 7, {}, {}).sql, PropGridQuery(p, 7, {}, {}).params);
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 1);
    p.TableName = QStringLiteral("Hotel_SFB");
    p.OrderType = 1;
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode) Values (1, 'S1', ?)"),
                                {QStringLiteral("O'K%")}));
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode) Values (2, 'S2', '')"), {}));
    // A voided settlement and the row reversing it are not listed.
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, VoidFlag) Values (3, 'S3', ?, 1)"),
                                {QStringLiteral("O'K%")}));
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, VoidFlag) Values (4, 'ZF4', ?, -1)"),
                                {QStringLiteral("O'K%")}));
    const PropQuery sfb = PropGridQuery(p, 7, QStringLiteral("O'K%"), QString());
    rs = db.OpenRecordsetParams(sfb.sql, sfb.params);
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 1);
    const PropQuery none = PropGridQuery(p, 7, QString(), QString());
    rs = db.OpenRecordsetParams(none.sql, none.params);
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 0);
}

// Deleting a record removes the rows of its plain pages; the bills on its bill pages stay
// (they are removed only as bills, with their stock and money).
void TestPropertyPane::deletedRecordKeepsBills()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    page(21, 0, 0, "消费单据", "JXC_IOCK", 7101, 5, 47);
    page(22, 0, 1, "充值记录", "Mem_Pay", 7102, 5, 0);
    page(23, 0, 2, "附件", "Mem_Img", 1002, 6, 0);
    member(db, 7, "M7", "会员七");
    bill(db, 1, 47, 7, "B1");
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID) Values (1, 7)")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Img (ID, ObjID) Values (1, 7)")));
    QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update TabPropInfo Set ChildTableName='Mem_Photo' Where ID=23")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Photo (ID, ObjID) Values (1, 7)")));

    FakeHost host;
    host.db = &db;
    PropertyPane pane(host);
    pane.InitProp();
    const QList<PropTab> tabs = pane.PropTabs();
    QCOMPARE(tabs.size(), 3);
    for (const PropTab &t : tabs)
        QCOMPARE(t.OrderType, 0);

    FlexGrid list;
    list.SetCols(4);
    list.SetRows(2);
    list.SetColKey(1, QStringLiteral("ID"));
    list.SetColKey(2, QStringLiteral("Code"));
    list.SetColKey(3, QStringLiteral("Name"));
    list.SetTextMatrix(1, 1, QStringLiteral("7"));
    list.SetTextMatrix(1, 2, QStringLiteral("M7"));
    list.SetRow(1);
    list.SetSelectionMode(FlexGrid::smListBox);
    list.SetIsSelected(1, true);
    tdb.msg.SetDefaultAnswer(MsgService::Yes);
    list.SetEditable(FlexGrid::edKbdMouse);
    QCOMPARE(ObjectDel(3, list, QStringLiteral("Member"), true, tabs, QString()), 1);
    QCOMPARE(one(db, "Select Count(*) From Member").toInt(), 0);
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay").toInt(), 0);
    QCOMPARE(one(db, "Select Count(*) From Mem_Img").toInt(), 0);
    QCOMPARE(one(db, "Select Count(*) From Mem_Photo").toInt(), 0);
    QCOMPARE(one(db, "Select Count(*) From JXC_IOCK").toInt(), 1);
}

// Delete on a bill page goes through the bill model: the bill and its lines go, or, with
// the option that turns deleting into voiding, the bill is voided and stays listed as such.
void TestPropertyPane::billPageDeleteThroughModel()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    page(31, 0, 0, "收款单据", "JXC_SFB", 7101, 5, 81);
    member(db, 7, "M7", "会员七");
    for (int i = 1; i <= 2; ++i) {
        clsOrder o;
        o.SetOrderType(81);
        o.ObjID = 7;
        o.Code = QStringLiteral("SK%1").arg(i);
        QVERIFY(AddOrder(o, db, QStringLiteral("SK"), QStringLiteral("yyyymmdd")));
    }
    FakeHost host;
    host.db = &db;
    host.curId = 7;
    PropertyPane pane(host);
    pane.InitProp();
    FlexGrid &g = pane.PropGrid();
    QCOMPARE(g.Rows() - g.FixedRows(), 2);
    tdb.msg.SetDefaultAnswer(MsgService::Yes);

    gParmSet().DelState = 1;
    g.SetRow(g.FixedRows());
    g.SetIsSelected(g.FixedRows(), true);
    pane.ProcProp(4);
    QCOMPARE(one(db, "Select FlagE From JXC_SFB Where Code='SK1'").toInt(), -1);
    QCOMPARE(one(db, "Select Count(*) From JXC_SFB").toInt(), 2);

    gParmSet().DelState = 0;
    const int row = g.FixedRows() + 1;
    QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("Code"))), QStringLiteral("SK2"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, r == row);
    g.SetRow(row);
    pane.ProcProp(4);
    QCOMPARE(one(db, "Select Count(*) From JXC_SFB Where Code='SK2'").toInt(), 0);
    QCOMPARE(one(db, "Select Count(*) From JXC_SFB Where Code='SK1'").toInt(), 1);
    QVERIFY(host.changed > 0);
}

// Edit on a bill page opens the bill in a bill window that runs under the bill type's own
// right; the bill it saves comes back into the page's row. A bill saved by any other bill
// window (or handed in while no bill window of the pane is open) changes nothing here.
void TestPropertyPane::handBackOnlyFromOwnWindow()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    page(41, 0, 0, "销售单据", "JXC_IOCK", 7101, 5, 41);
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (5, 'C5', '客户五')")));
    bill(db, 1, 41, 5, "XS1");
    bill(db, 2, 41, 9, "XS2");
    FakeHost host;
    host.table = QStringLiteral("Pub_Customer");
    host.db = &db;
    host.curId = 5;
    PropertyPane pane(host);
    pane.InitProp();
    FlexGrid &g = pane.PropGrid();
    QCOMPARE(g.Rows() - g.FixedRows(), 1);
    const int codeCol = g.ColIndex(QStringLiteral("Code"));
    const int remarkCol = g.ColIndex(QStringLiteral("Remark"));
    QVERIFY(codeCol > 0 && remarkCol > 0);

    // Someone else's bill handed in: nothing changes.
    clsOrder other;
    other.SetOrderType(41);
    other.Code = QStringLiteral("XS2");
    pane.LoadOrderToGridByRow(&other, 3);
    QCOMPARE(g.Rows() - g.FixedRows(), 1);
    QCOMPARE(g.TextMatrix(g.FixedRows(), codeCol), QStringLiteral("XS1"));

    int right = 0;
    QString shownCustomer;
    PropertyPane::SetBillWindowRunner([&](dlgOrder &w) {
        right = w.Logic().GetMsgID();
        shownCustomer = w.Logic().Order().Customer;
        // The bill is saved with a new remark.
        QVERIFY(db.ExecuteSql(QStringLiteral("Update JXC_IOCK Set Remark='改过' Where Code='XS1'")));
        QVERIFY(w.Logic().HandBack);
        w.Logic().HandBack(w.Logic().Order());
    });
    g.SetRow(g.FixedRows());
    pane.ProcProp(3);
    QCOMPARE(right, GetOrderMsgID(41));
    QCOMPARE(g.Rows() - g.FixedRows(), 1);
    QCOMPARE(g.TextMatrix(g.FixedRows(), remarkCol), QStringLiteral("改过"));

    // A bill added from the page is prepared for the record and lands in a new row.
    int objId = 0;
    PropertyPane::SetBillWindowRunner([&](dlgOrder &w) {
        right = w.Logic().GetMsgID();
        shownCustomer = w.Logic().Order().Customer;
        objId = w.Logic().mlngObjID;
        bill(db, 3, 41, 5, "XS3");
        clsOrder saved = w.Logic().Order();
        saved.Code = QStringLiteral("XS3");
        w.Logic().HandBack(saved);
    });
    pane.ProcProp(2);
    QCOMPARE(right, GetOrderMsgID(41));
    QCOMPARE(shownCustomer, QStringLiteral("客户五"));
    QCOMPARE(objId, 5);
    QCOMPARE(g.Rows() - g.FixedRows(), 2);
    QCOMPARE(g.TextMatrix(g.FixedRows(), codeCol), QStringLiteral("XS3"));
    QCOMPARE(g.TextMatrix(g.FixedRows() + 1, codeCol), QStringLiteral("XS1"));

    // Once the window is closed, a late hand-back is ignored as well.
    QVERIFY(db.ExecuteSql(QStringLiteral("Update JXC_IOCK Set Remark='又改' Where Code='XS1'")));
    clsOrder late;
    late.SetOrderType(41);
    late.Code = QStringLiteral("XS1");
    pane.LoadOrderToGridByRow(&late, 3);
    QCOMPARE(g.TextMatrix(g.FixedRows() + 1, remarkCol), QStringLiteral("改过"));

    // The bill window shown for real and left by 退出 closes without bringing the program down.
    PropertyPane::SetBillWindowRunner({});
    bool left = false;
    QTimer::singleShot(0, &pane, [&left] {
        if (auto *w = qobject_cast<dlgOrder *>(QApplication::activeModalWidget())) {
            left = true;
            w->Button(QStringLiteral("Exit"));
        }
    });
    g.SetRow(g.FixedRows());
    pane.ProcProp(3);
    QVERIFY(left);
    QVERIFY(!QApplication::activeModalWidget());
}

// The bill window the pane runs modally goes away once when the user closes it: the pane
// neither frees it a second time nor keeps it.
void TestPropertyPane::billWindowClosedOnce()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    page(41, 0, 0, "销售单据", "JXC_IOCK", 7101, 5, 41);
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (5, 'C5', '客户五')")));
    bill(db, 1, 41, 5, "XS1");
    FakeHost host;
    host.table = QStringLiteral("Pub_Customer");
    host.db = &db;
    host.curId = 5;
    PropertyPane pane(host);
    pane.InitProp();
    FlexGrid &g = pane.PropGrid();
    QCOMPARE(g.Rows() - g.FixedRows(), 1);
    g.SetRow(g.FixedRows());
    QPointer<QWidget> shown;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        seen = qobject_cast<dlgOrder *>(shown.data()) != nullptr;
        if (shown)
            shown->close();
    });
    pane.ProcProp(3);
    QVERIFY(seen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.isNull());
    QCOMPARE(g.Rows() - g.FixedRows(), 1);
}

// Moving to another bill of a bill page shows its lines beside it (moving within the row
// does not reload them); bills of the member types get the member's grade and balances as
// their message.
void TestPropertyPane::billLinesAndMemberText()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    page(71, 0, 0, "消费单据", "JXC_IOCK", 7101, 5, 47);
    QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update TabPropInfo Set TabData=8, GridChild=130 Where ID=71")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade, TotalJE, TotalJF) Values (7, 'M7', '七', '金卡', 120.5, 30)")));
    bill(db, 1, 47, 7, "B'1");
    bill(db, 2, 47, 7, "B2");
    for (int i = 1; i <= 3; ++i)
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode) Values (?, ?)"),
                                    {i, i < 3 ? QStringLiteral("B'1") : QStringLiteral("B2")}));
    FakeHost host;
    host.db = &db;
    host.curId = 7;
    PropertyPane pane(host);
    pane.InitProp();
    FlexGrid &g = pane.PropGrid();
    QCOMPARE(g.Rows() - g.FixedRows(), 2);
    g.SetRow(g.FixedRows());
    QCOMPARE(pane.PropChildGrid().Rows() - pane.PropChildGrid().FixedRows(), 2);
    g.SetRow(g.FixedRows() + 1);
    QCOMPARE(pane.PropChildGrid().Rows() - pane.PropChildGrid().FixedRows(), 1);
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode) Values (4, 'B2')")));
    g.SetCol(2);
    QCOMPARE(pane.PropChildGrid().Rows() - pane.PropChildGrid().FixedRows(), 1);

    RecordsetPtr rec = db.OpenRecordset(QStringLiteral("Select * From Member Where ID=7"));
    clsOrder o;
    o.Customer = QStringLiteral("七");
    o.SetOrderType(45);
    QCOMPARE(PropObjMsg(o, rec.get()), QString());
    o.SetOrderType(46);
    QCOMPARE(PropObjMsg(o, rec.get()), QStringLiteral("客户：七 等级:金卡 可用金额:120.5 可用积分:30"));
    QCOMPARE(o.MemGrade, QStringLiteral("金卡"));
    o.SetOrderType(47);
    QCOMPARE(PropObjMsg(o, nullptr), QStringLiteral("客户：七 等级: 可用金额: 可用积分:"));
}

// Copying property rows writes each selected row to every other selected record with its
// values as stored (a null stays null, a date stays a date, bytes stay bytes), skips the
// current record, and writes nothing when nothing is selected.
void TestPropertyPane::copyKeepsValues()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, PayDate, JF, Remark) Values (1, 7, #2024-03-04 05:06:07#, 2.5, NULL)")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, PayDate, JF, Remark) Values (2, 7, NULL, 0, 'b')")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, PayDate, JF, Remark) Values (3, 7, NULL, 0, 'c')")));
    QCOMPARE(CopyPropRows(db, QStringLiteral("Mem_Pay"), {1, 2, 3}, {7, 8, 9}, 7), 6);
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay Where ObjID=8").toInt(), 3);
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay Where ObjID=9").toInt(), 3);
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay Where ObjID=7").toInt(), 3);
    QCOMPARE(one(db, "Select Max(ID) From Mem_Pay").toInt(), 9);
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay Where ObjID=8 And Remark Is Null").toInt(), 1);
    QCOMPARE(Vb::CDate(one(db, "Select PayDate From Mem_Pay Where ObjID=9 And JF=2.5")), QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7)));
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay Where PayDate Is Null").toInt(), 6);

    const QByteArray bytes("\x00\x01\xff\xfe", 4);
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Pub_CJImg (ID, ObjID, FileName, ContB) Values (1, 7, 'p', ?)"), {bytes}));
    QCOMPARE(CopyPropRows(db, QStringLiteral("Pub_CJImg"), {1}, {8}, 7), 1);
    QCOMPARE(one(db, "Select ContB From Pub_CJImg Where ObjID=8").toByteArray(), bytes);

    // Nothing selected: no statement with an empty list, nothing written.
    QCOMPARE(CopyPropRows(db, QStringLiteral("Mem_Pay"), {}, {8}, 7), 0);
    QCOMPARE(one(db, "Select Count(*) From Mem_Pay").toInt(), 9);
}

// The remark reaches the database as typed (quotes, percent signs); a remark of a record
// that is gone is reported, not taken as saved.
void TestPropertyPane::remark()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    InitGridDispFromDB();
    DbAdo &db = *tdb.Db();
    member(db, 7, "M7", "七");
    const QString text = QStringLiteral("it's 100% 'ok'\n第二行");
    QVERIFY(SavePropRemark(db, QStringLiteral("Member"), 7, text));
    QCOMPARE(one(db, "Select Remark From Member Where ID=7").toString(), text);
    QString error;
    QVERIFY(!SavePropRemark(db, QStringLiteral("Member"), 8, text, &error));
    QVERIFY(!error.isEmpty());

    page(61, 0, 0, "备注", "", 0, 7, 0);
    FakeHost host;
    host.db = &db;
    host.curId = 7;
    PropertyPane pane(host);
    pane.InitProp();
    QCOMPARE(pane.RemarkBox()->toPlainText(), text);
    QVERIFY(!pane.HasPendingEdits());
    pane.RemarkBox()->setPlainText(QStringLiteral("新的"));
    QVERIFY(pane.HasPendingEdits());
    QVERIFY(pane.SavePending());
    QCOMPARE(one(db, "Select Remark From Member Where ID=7").toString(), QStringLiteral("新的"));

    // Moving to another record keeps what was typed with the record it was typed for.
    member(db, 8, "M8", "八");
    pane.RemarkBox()->setPlainText(QStringLiteral("七的备注"));
    host.curId = 8;
    pane.LoadPropData();
    QCOMPARE(one(db, "Select Remark From Member Where ID=7").toString(), QStringLiteral("七的备注"));
    QVERIFY(one(db, "Select Remark From Member Where ID=8").isNull());
    QCOMPARE(pane.RemarkBox()->toPlainText(), QString());
    host.curId = 0;
    pane.LoadPropData();
    QVERIFY(pane.RemarkBox()->isReadOnly());
}

SPADESK_TEST_MAIN(TestPropertyPane)
} // namespace tst_propertypane
#include "tst_propertypane.moc"

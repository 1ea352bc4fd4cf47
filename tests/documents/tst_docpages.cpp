// The property pane inside the module window as the program opens it (the shipped member,
// customer and equipment modules): the right-button menus of the page controls, the page
// commands (column settings, export, copy to the selected records, scrapping, import), the
// read-only record list, the sum rows' scrolling, the duplicate checks on real columns and
// a pick handed back to the window.

#include "DbAdo.h"
#include "DocFixture.h"
#include "FlexGrid.h"
#include "InputExController.h"
#include "Launcher.h"
#include "ControlItems.h"
#include "MsgService.h"
#include "PropertyPane.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "dlgOrder.h"
#include "dlgGridSet.h"
#include "dlgInputEx.h"
#include "frmDocument.h"
#include "mdlDoc.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"
#include "RunValues.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include "LocalFileServer.h"
#include <QtTest>

namespace tst_docpages
{
using namespace DocFixture;

namespace
{
// The module window of a shipped module, shown, with its list loaded.
frmDocument *openModule(int softId)
{
    RegisterDocumentOpeners();
    auto *doc = qobject_cast<frmDocument *>(gOpeners().documents.Document(softId, nullptr));
    if (!doc)
        return nullptr;
    doc->Logic().SetShowNav(false);
    doc->show();
    return doc;
}

// The record list window the navigator opens on a module's list (资产资料 opens the
// equipment's), shown with its list loaded.
frmDocument *openFromNavigator(int listType)
{
    RegisterDocumentOpeners();
    RecordListRequest r;
    r.listType = listType;
    if (!OpenWith(gOpeners().records.RecordList, r).Ok())
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<frmDocument *>(w); d && d->isVisible() && d->Logic().SoftID == listType)
            return d;
    return nullptr;
}

// The list row of the record, -1 when it is not listed.
int rowOf(frmDocument &doc, int id)
{
    FlexGrid &list = doc.Logic().grdPage;
    const int idCol = list.ColIndex(QStringLiteral("ID"));
    for (int r = list.FixedRows(); r < list.Rows(); ++r)
        if (int(Vb::Val(list.TextMatrix(r, idCol))) == id)
            return r;
    return -1;
}

// Makes the list row of the record current (as a click does) and returns its row.
int makeCurrent(frmDocument &doc, int id)
{
    const int r = rowOf(doc, id);
    if (r >= 0)
        doc.Logic().grdPage.SetRow(r);
    return r;
}

// The captions of the context menu that press() brings up (empty when none opens); the
// menu is closed without a choice.
QStringList shownMenu(const std::function<void()> &press)
{
    QStringList got;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&got] {
        if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : m->actions())
                if (!a->isSeparator())
                    got << a->text();
            m->close();
        }
    });
    poll.start();
    press();
    poll.stop();
    return got;
}

// The column-settings window a command opens: its grid type, the window closed at once.
int gridSetShownBy(const std::function<void()> &command)
{
    int gridType = -1;
    QTimer poll;
    poll.setInterval(5);
    const QWidgetList before = QApplication::topLevelWidgets();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgGridSet *>(w); d && d->isVisible() && !before.contains(w)) {
                gridType = d->Logic().CurrentGridType();
                d->close();
            }
    });
    poll.start();
    command();
    QElapsedTimer waited;
    waited.start();
    while (gridType == -1 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    poll.stop();
    return gridType;
}

bool customer(DbAdo &db, int id, const QString &code, const QString &name, const QString &mobile = QString())
{
    return exec(db, QStringLiteral("Insert Into Pub_Customer (ID, GroupID, OrderNo, Code, Name, MobileTel) Values (?, 0, ?, ?, ?, ?)"),
                {id, id, code, name, mobile});
}

// A plain page of the customer module (on its contact table unless told), of the grid type.
bool customerPage(int id, int orderNo, const QString &caption, int gridType, const QString &table = QStringLiteral("CRM_RelInfo"))
{
    return exec(*gDbSys,
                QStringLiteral("Insert Into TabPropInfo (ID, ObjID, OrderNo, Caption, TabCaption, TableName, GridType, SoftID, "
                               "TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, "
                               "ControlType, OrderType) Values (?, 0, ?, ?, ?, ?, ?, 2, 1, 0, 0, 1, '', '', 0, 5, 0)"),
                {id, orderNo, caption, caption, table, gridType});
}

int pageIndex(PropertyPane &pane, const QString &caption)
{
    for (int i = 0; i < pane.Pages().size(); ++i)
        if (pane.Pages().at(i).TabCaption == caption)
            return i;
    return -1;
}
}  // namespace

class TestDocPages : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        reset();
        SetInputDialogRunner({});
        SetGridExporter(nullptr);
        SetTableImporter(nullptr);
    }
    void cleanup()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            open << w;
        for (const QPointer<QWidget> &w : open)
            if (w && qobject_cast<frmDocument *>(w.data()))
                delete w.data();
    }

    // Each page control's right button opens its menu in the real window; the page grid's
    // menu adds the entry of its grid type.
    void pageMenus_data() { TestDb::AddKinds(); }
    void pageMenus()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        QVERIFY(customerPage(29001, 10, QStringLiteral("拷贝页"), 6005));
        QVERIFY(customerPage(29002, 11, QStringLiteral("计划页"), 6021));
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        PropertyPane &pane = *doc->Pane();
        const QStringList grid{QStringLiteral("增加"), QStringLiteral("删除"), QStringLiteral("查看"), QStringLiteral("导出"),
                               QStringLiteral("显示隐藏列")};
        pane.SelectPage(pageIndex(pane, QStringLiteral("联系记录")));
        QCOMPARE(shownMenu([&] { emit pane.PropGrid().MouseDown(2, 0, 0, 0); }), grid);
        QCOMPARE(shownMenu([&] { emit pane.PropGrid().MouseDown(1, 0, 0, 0); }), QStringList());
        pane.SelectPage(pageIndex(pane, QStringLiteral("拷贝页")));
        QCOMPARE(shownMenu([&] { emit pane.PropGrid().MouseDown(2, 0, 0, 0); }),
                 grid + QStringList{QStringLiteral("拷贝属性到选定主表内容")});
        pane.SelectPage(pageIndex(pane, QStringLiteral("计划页")));
        QCOMPARE(shownMenu([&] { emit pane.PropGrid().MouseDown(2, 0, 0, 0); }), grid + QStringList{QStringLiteral("执行此计划")});
        QCOMPARE(shownMenu([&] { emit pane.PropChildGrid().MouseDown(2, 0, 0, 0); }), QStringList{QStringLiteral("显示隐藏列")});
        QCOMPARE(shownMenu([&] { emit pane.PicGrid().MouseDown(2, 0, 0, 0); }), grid);
        auto *tabs = pane.findChild<QTabBar *>(QStringLiteral("TabPropEx"));
        QVERIFY(tabs);
        QCOMPARE(shownMenu([&] { emit tabs->customContextMenuRequested(QPoint()); }), QStringList{QStringLiteral("属性页显示设置")});
        QCOMPARE(shownMenu([&] { emit pane.PicList()->customContextMenuRequested(QPoint()); }),
                 QStringList{QStringLiteral("重命名文件")});
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // The page grids' column settings open on the grid's own layout; 导出 and 导出联系记录
    // export the page (an attachment page its file list) under the tab's caption; nothing
    // says that it is not available.
    void pageCommands_data() { TestDb::AddKinds(); }
    void pageCommands()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        PropertyPane &pane = *doc->Pane();
        pane.SelectPage(pageIndex(pane, QStringLiteral("销售单据")));
        QCOMPARE(gridSetShownBy([&] { doc->WinCmdMsg(1127); }), 7101);
        QCOMPARE(gridSetShownBy([&] { doc->WinCmdMsg(-3); }), 130);
        QCOMPARE(gridSetShownBy([&] { doc->WinCmdMsg(7); }), 1002);

        QStringList exported;
        SetGridExporter([&](QWidget *, FlexGrid &grid, const QString &title) { exported << grid.Name() + QLatin1Char(':') + title; });
        doc->WinCmdMsg(1129);
        doc->WinCmdMsg(1052);
        pane.SelectPage(pageIndex(pane, QStringLiteral("附件")));
        doc->WinCmdMsg(1129);
        QCOMPARE(exported, (QStringList{QStringLiteral("grdProp:销售单据"), QStringLiteral("grdProp:销售单据"),
                                        QStringLiteral("grdPropPic:附件")}));
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // 查看 on a page grid opens the file of its current row, kept in the page definition's
    // folder under the record's code; a page without a definition opens nothing.
    void viewPageFile_data() { TestDb::AddKinds(); }
    void viewPageFile()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QTemporaryDir share;
        QVERIFY(QDir().mkpath(share.filePath(QStringLiteral("docs/K1"))));
        QFile file(share.filePath(QStringLiteral("docs/K1/plan.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        gParmSet().ServerSharePath = share.path();
        gParmSet().UseServerShare = QStringLiteral("1");
        gRun().ImgBrowMode = 1;
        Launcher::SetRecording(true);
        Launcher::ClearRecorded();
        QVERIFY(customer(db, 1, "K1", "甲"));
        QVERIFY(exec(db, "Insert Into CRM_CusImg (ID, ObjID, FileName, FilePath) Values (1, 1, 'plan', 'C:\\old\\plan.txt')"));
        QVERIFY(layout(9312, {{"ID", "编号", 3, 0, 0}, {"FileName", "文件", 8, 0, 0}, {"FilePath", "路径", 8, 0, 0}}));
        QVERIFY(customerPage(29005, 14, QStringLiteral("文件页"), 9312, QStringLiteral("CRM_CusImg")));
        QVERIFY(exec(*gDbSys, "Insert Into DBTblList (ID, SoftID, TableName, Caption, GridType, ParentPath) "
                              "Values (9312, 2, 'CRM_CusImg', '文件', 9312, 'docs')"));
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        PropertyPane &pane = *doc->Pane();
        QVERIFY(makeCurrent(*doc, 1) >= 0);
        pane.SelectPage(pageIndex(pane, QStringLiteral("联系记录")));
        doc->WinCmdMsg(1131);
        QVERIFY(Launcher::RecordedCalls().isEmpty());
        pane.SelectPage(pageIndex(pane, QStringLiteral("文件页")));
        FlexGrid &rows = pane.PropGrid();
        QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
        rows.SetRow(rows.FixedRows());
        doc->WinCmdMsg(1131);
        QCOMPARE(Launcher::RecordedCalls(), QStringList{QStringLiteral("open ") + file.fileName()});
        Launcher::SetRecording(false);
    }

    // With attachments kept on the web server, 查看 on the attachment page fetches the file of
    // the current row from the server and opens it, whichever view the page shows.
    void viewWebAttachment_data() { TestDb::AddKinds(); }
    void viewWebAttachment()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        LocalFileServer server;
        QVERIFY(server.Listen());
        server.files.insert(QByteArrayLiteral("/crm/K1/plan.txt"), QByteArrayLiteral("the plan"));
        gParmSet().ImgSaveMode = 1;
        gParmSet().ServerHTTP = server.Address();
        gRun().ImgBrowMode = 1;
        Launcher::SetRecording(true);
        Launcher::ClearRecorded();
        QVERIFY(customer(db, 1, "K1", "甲"));
        QVERIFY(exec(db, "Insert Into CRM_CusImg (ID, ObjID, FileName, FilePath, FileExt) Values (1, 1, 'plan', 'crm/K1', 'txt')"));
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        PropertyPane &pane = *doc->Pane();
        QVERIFY(makeCurrent(*doc, 1) >= 0);
        pane.SelectPage(pageIndex(pane, QStringLiteral("附件")));
        FlexGrid &files = pane.PicGrid();
        QCOMPARE(files.Rows() - files.FixedRows(), 1);
        files.SetRow(files.FixedRows());
        doc->WinCmdMsg(1131);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
        QCOMPARE(Launcher::RecordedCalls().size(), 1);
        QFile opened(Launcher::RecordedCalls().first().mid(5));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArrayLiteral("the plan"));
        opened.remove();
        Launcher::SetRecording(false);
    }

    // 拷贝属性到选定主表内容 copies the chosen contact rows of the current customer to the
    // customers selected in the window's own list, never to the current one.
    void copyToSelectedRecords_data() { TestDb::AddKinds(); }
    void copyToSelectedRecords()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(customer(db, 1, "K1", "甲") && customer(db, 2, "K2", "乙") && customer(db, 3, "K3", "丙"));
        QVERIFY(exec(db, "Insert Into CRM_RelInfo (ID, ObjID, RelContent) Values (1, 1, '回访'), (2, 1, '报价'), (3, 2, '别人的')"));
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        PropertyPane &pane = *doc->Pane();
        pane.SelectPage(pageIndex(pane, QStringLiteral("联系记录")));
        FlexGrid &list = doc->Logic().grdPage;
        const int current = makeCurrent(*doc, 1);
        QVERIFY(current >= 0);
        QCOMPARE(doc->HostCurrentID(), 1);
        list.SetSelectionMode(FlexGrid::smListBox);
        list.SetIsSelected(current, true);
        QVERIFY(rowOf(*doc, 3) >= 0);
        list.SetIsSelected(rowOf(*doc, 3), true);
        FlexGrid &rows = pane.PropGrid();
        QCOMPARE(rows.Rows() - rows.FixedRows(), 2);
        rows.SetSelectionMode(FlexGrid::smListBox);
        rows.SetIsSelected(rows.FixedRows(), true);
        rows.SetIsSelected(rows.FixedRows() + 1, true);
        QCOMPARE(list.SelectedRows(), 2);
        doc->WinCmdMsg(14);
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("拷贝成功!"));
        QCOMPARE(count(db, "Select Count(*) From CRM_RelInfo Where ObjID=1"), 2);
        QCOMPARE(count(db, "Select Count(*) From CRM_RelInfo Where ObjID=2"), 1);
        QCOMPARE(count(db, "Select Count(*) From CRM_RelInfo Where ObjID=3 And RelContent In ('回访', '报价')"), 2);
    }

    // 资产清除 in the equipment window opens the scrapping form on the list's current item and
    // writes the scrapped row only when the form is confirmed.
    void scrapThroughWindow_data() { TestDb::AddKinds(); }
    void scrapThroughWindow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        bool confirm = false;
        int shown = 0;
        bool stateField = false;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            ++shown;
            if (confirm) {
                if (ControlItem *c = dlg.Ctl().Items()->GetItem(QStringLiteral("UseState"))) {
                    stateField = true;
                    c->SetText(QStringLiteral("已报废"));
                }
                dlg.RunCommand(QStringLiteral("OK"));
            } else {
                dlg.RunCommand(QStringLiteral("Cancel"));
            }
        });
        QPointer<frmDocument> doc = openModule(5);
        QVERIFY(doc);
        // No item listed: the warning, and no form.
        doc->WinCmdMsg(1151);
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("请选定要报废的资产设备！"));
        QCOMPARE(shown, 0);
        tdb.msg.calls.clear();
        QVERIFY(exec(db, "Insert Into EquipMent (ID, GroupID, Code, Name, UseState) Values (3, 0, 'E3', '设备三', '在用')"));
        doc->WinCmdMsg(1216);
        QVERIFY(makeCurrent(*doc, 3) >= 0);
        doc->WinCmdMsg(1151);
        QCOMPARE(shown, 1);
        QCOMPARE(count(db, "Select Count(*) From Equip_BF"), 0);
        confirm = true;
        doc->WinCmdMsg(1151);
        QCOMPARE(shown, 2);
        QCOMPARE(value(db, "Select Code From Equip_BF Where ID=3"), QStringLiteral("E3"));
        QVERIFY(stateField);
        QCOMPARE(value(db, "Select UseState From Equip_BF Where ID=3"), QStringLiteral("已报废"));
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // 执行此计划 on a maintenance-plan page opens the repair form for the current item with the
    // chosen plan row (cancelled here: nothing written); without a chosen row it asks for one.
    void execPlan_data() { TestDb::AddKinds(); }
    void execPlan()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, "Insert Into EquipMent (ID, GroupID, Code, Name) Values (3, 0, 'E3', '设备三')"));
        QVERIFY(exec(db, "Insert Into Equip_WXJH (ID, ObjID, Code, Name) Values (11, 3, 'P1', '季度保养')"));
        QVERIFY(exec(*gDbSys,
                     "Insert Into TabPropInfo (ID, ObjID, OrderNo, Caption, TabCaption, TableName, GridType, SoftID, TabVisible, "
                     "TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) "
                     "Values (59001, 0, 9, '维修计划', '维修计划', 'Equip_WXJH', 6021, 5, 1, 0, 0, 1, '', '', 0, 5, 0)"));
        int shown = 0;
        int layoutShown = 0;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            ++shown;
            layoutShown = dlg.Ctl().mlngGridType;
            dlg.RunCommand(QStringLiteral("Cancel"));
        });
        QPointer<frmDocument> doc = openModule(5);
        QVERIFY(doc);
        QVERIFY(makeCurrent(*doc, 3) >= 0);
        PropertyPane &pane = *doc->Pane();
        pane.SelectPage(pageIndex(pane, QStringLiteral("维修计划")));
        FlexGrid &plans = pane.PropGrid();
        QCOMPARE(plans.Rows() - plans.FixedRows(), 1);
        plans.SetRow(plans.FixedRows() - 1);
        doc->WinCmdMsg(1044);
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("请选定要执行的计划！"));
        QCOMPARE(shown, 0);
        plans.SetRow(plans.FixedRows());
        doc->WinCmdMsg(1044);
        QCOMPARE(shown, 1);
        QCOMPARE(layoutShown, 6003);
        QCOMPARE(count(db, "Select Count(*) From Equip_WX"), 0);
    }

    // The equipment window's shipped pages: the technical parameters (their menu copies the
    // chosen rows to the other selected items, their 增加 stores a parameter through the
    // page's own form) and the maintenance and inspection plans (their menu carries a plan
    // out, on the form of a repair or of an inspection).
    void assetPages_data() { TestDb::AddKinds(); }
    void assetPages()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, "Insert Into EquipMent (ID, GroupID, Code, Name) Values (1, 0, 'E1', '一'), (2, 0, 'E2', '二'), "
                         "(3, 0, 'E3', '三')"));
        QVERIFY(exec(db, "Insert Into Equip_Param (ID, ObjID, Name, ParamValue, Unit) Values (1, 1, '功率', '9', 'kW'), "
                         "(2, 1, '电压', '380', 'V'), (3, 1, '重量', '80', 'kg'), (4, 2, '功率', '5', 'kW')"));
        QVERIFY(exec(db, "Insert Into Equip_WXJH (ID, ObjID, Code, Name) Values (11, 1, 'P1', '季度保养')"));
        QVERIFY(exec(db, "Insert Into Equip_JYJH (ID, ObjID, Code, Name) Values (21, 1, 'J1', '年检')"));
        QList<int> forms;
        QString typedName;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            forms << dlg.Ctl().mlngGridType;
            ControlItem *name = dlg.Ctl().Items()->GetItem(QStringLiteral("Name"));
            if (!typedName.isEmpty() && name) {
                name->SetText(typedName);
                dlg.RunCommand(QStringLiteral("OK"));
            } else {
                dlg.RunCommand(QStringLiteral("Cancel"));
            }
        });
        QPointer<frmDocument> doc = openFromNavigator(5);
        QVERIFY(doc);
        QCOMPARE(doc->objectName(), QStringLiteral("dlgCustomer"));
        QVERIFY(doc->Pane());
        PropertyPane &pane = *doc->Pane();
        FlexGrid &list = doc->Logic().grdPage;
        const int current = makeCurrent(*doc, 1);
        QVERIFY(current >= 0);
        FlexGrid &rows = pane.PropGrid();
        const QStringList grid{QStringLiteral("增加"), QStringLiteral("删除"), QStringLiteral("查看"), QStringLiteral("导出"),
                               QStringLiteral("显示隐藏列")};

        const struct {
            const char *caption;
            int gridType;
            const char *command;
            int form;
        } plans[] = {{"维修计划", 6021, "执行此计划", 6003}, {"检验计划", 6025, "执行此计划", 6022}};
        for (const auto &p : plans) {
            const QString caption = QString::fromUtf8(p.caption);
            QVERIFY2(pageIndex(pane, caption) >= 0, p.caption);
            pane.SelectPage(pageIndex(pane, caption));
            QVERIFY(pane.CurrentPage());
            QCOMPARE(pane.CurrentPage()->GridType, p.gridType);
            QCOMPARE(shownMenu([&] { emit pane.PropGrid().MouseDown(2, 0, 0, 0); }), grid + QStringList{QString::fromUtf8(p.command)});
            QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
            rows.SetRow(rows.FixedRows());
            doc->WinCmdMsg(1044);
            QCOMPARE(forms.size() ? forms.last() : 0, p.form);
        }
        QCOMPARE(count(db, "Select Count(*) From Equip_WX"), 0);

        QVERIFY(pageIndex(pane, QStringLiteral("技术参数")) >= 0);
        pane.SelectPage(pageIndex(pane, QStringLiteral("技术参数")));
        QVERIFY(pane.CurrentPage());
        QCOMPARE(pane.CurrentPage()->GridType, 6005);
        QCOMPARE(shownMenu([&] { emit pane.PropGrid().MouseDown(2, 0, 0, 0); }),
                 grid + QStringList{QStringLiteral("拷贝属性到选定主表内容")});
        QCOMPARE(rows.Rows() - rows.FixedRows(), 3);
        QCOMPARE(rows.TextMatrix(rows.FixedRows(), rows.ColIndex(QStringLiteral("Name"))), QStringLiteral("功率"));
        // 功率 and 重量 chosen, E1 (the current item) and E3 selected: E3 gets both, with their
        // values; E2, not selected, keeps its own single row.
        list.SetSelectionMode(FlexGrid::smListBox);
        list.SetIsSelected(current, true);
        list.SetIsSelected(rowOf(*doc, 3), true);
        rows.SetSelectionMode(FlexGrid::smListBox);
        rows.SetIsSelected(rows.FixedRows(), true);
        rows.SetIsSelected(rows.FixedRows() + 2, true);
        doc->WinCmdMsg(14);
        QCOMPARE(tdb.msg.LastText(), QStringLiteral("拷贝成功!"));
        tdb.msg.calls.clear();
        QCOMPARE(count(db, "Select Count(*) From Equip_Param Where ObjID=1"), 3);
        QCOMPARE(count(db, "Select Count(*) From Equip_Param Where ObjID=2"), 1);
        QCOMPARE(count(db, "Select Count(*) From Equip_Param Where ObjID=3"), 2);
        QCOMPARE(count(db, "Select Count(*) From Equip_Param Where ObjID=3 And ((Name='功率' And ParamValue='9' And Unit='kW') "
                           "Or (Name='重量' And ParamValue='80' And Unit='kg'))"),
                 2);

        // 增加 opens the parameter's form; confirmed, the parameter is the current item's.
        typedName = QStringLiteral("转速");
        doc->WinCmdMsg(1124);
        QCOMPARE(forms.last(), 6005);
        QCOMPARE(count(db, "Select Count(*) From Equip_Param Where ObjID=1 And Name='转速'"), 1);
        QCOMPARE(rows.Rows() - rows.FixedRows(), 4);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // A member's 消费单据 page lists the member's consumption bills, those its import writes
    // included, with the gift bills made there before; each opens as the type it was stored as.
    void memberConsumptionPage_data() { TestDb::AddKinds(); }
    void memberConsumptionPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, "Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员七')"));
        QVERIFY(exec(db, "Insert Into Member (ID, Code, Name) Values (8, 'M8', '会员八')"));
        // As the import of the page writes a consumption bill; a gift bill; another member's bill.
        QVERIFY(exec(db, "Insert Into JXC_IOCK (ID, Code, ObjID, CustomerCode, Customer, InOutType, OrderCaption, OrderType, "
                         "TotalPrice) Values (1, 'X1', 7, 'M7', '会员七', -1, '会员消费', 46, 30)"));
        QVERIFY(exec(db, "Insert Into JXC_IOCK (ID, Code, ObjID, InOutType, OrderType, TotalPrice) Values (2, 'ZP1', 7, -1, 47, 0)"));
        QVERIFY(exec(db, "Insert Into JXC_IOCK (ID, Code, ObjID, InOutType, OrderType, TotalPrice) Values (3, 'X2', 8, -1, 46, 9)"));
        QPointer<frmDocument> members = openModule(3);
        QVERIFY(members);
        QVERIFY(makeCurrent(*members, 7) >= 0);
        PropertyPane &mp = *members->Pane();
        mp.SelectTabM(0);
        mp.SelectPage(pageIndex(mp, QStringLiteral("消费单据")));
        FlexGrid &g = mp.PropGrid();
        const int codeCol = g.ColIndex(QStringLiteral("Code"));
        QVERIFY(codeCol >= 0);
        QStringList listed;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            listed << g.TextMatrix(r, codeCol);
        QCOMPARE(listed, (QStringList{"X1", "ZP1"}));

        QList<int> opened;
        PropertyPane::SetBillWindowRunner([&opened](dlgOrder &w) { opened << w.Logic().mlngOrderType; });
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            g.SetRow(r);
            mp.ProcProp(3);
        }
        // A bill added on the page is a consumption bill.
        mp.ProcProp(2);
        PropertyPane::SetBillWindowRunner({});
        QCOMPARE(opened, (QList<int>{46, 47, 46}));
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // 导入 on a member's payment page imports payments to the members they name; on the
    // customer's contact records, rows of the customer's own, the rows go to the current
    // customer; pages of bills do not offer it.
    void importOnPages()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(customer(db, 1, "K1", "甲"));
        QVERIFY(exec(db, "Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员七')"));
        QList<TableImportRequest> asked;
        SetTableImporter([&asked](const TableImportRequest &r) {
            asked << r;
            return true;
        });

        QPointer<frmDocument> members = openModule(3);
        QVERIFY(members);
        QVERIFY(makeCurrent(*members, 7) >= 0);
        PropertyPane &mp = *members->Pane();
        mp.SelectTabM(0);
        mp.SelectPage(pageIndex(mp, QStringLiteral("充值记录")));
        QAction *import = mp.ToolButton(QStringLiteral("Import"));
        QVERIFY(import && import->isVisible());
        import->trigger();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].memberPayments);
        QCOMPARE(asked[0].parentId, 7);
        QCOMPARE(asked[0].table, QStringLiteral("Mem_Pay"));
        QCOMPARE(asked[0].tableGroup, QStringLiteral("Member"));
        QCOMPARE(asked[0].gridType, 7102);
        QVERIFY(exec(db, "Insert Into Mem_Pay (ID, ObjID, JFValue) Values (1, 7, 50)"));
        asked[0].imported();
        QCOMPARE(mp.PropGrid().Rows() - mp.PropGrid().FixedRows(), 1);
        // The member's consumption bills are imported the same way, as that member's bills.
        mp.SelectPage(pageIndex(mp, QStringLiteral("消费单据")));
        QVERIFY(import->isVisible());
        import->trigger();
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[1].memberPayments);
        QCOMPARE(asked[1].table, QStringLiteral("JXC_IOCK"));
        QCOMPARE(asked[1].parentId, 7);
        // A page of bills settled elsewhere offers no import: the hidden button does nothing.
        mp.SelectPage(pageIndex(mp, QStringLiteral("结账记录")));
        QVERIFY(!import->isVisible());
        import->trigger();
        QCOMPARE(asked.size(), 2);
        members->close();

        QPointer<frmDocument> customers = openModule(2);
        QVERIFY(customers);
        PropertyPane &cp = *customers->Pane();
        cp.SelectPage(pageIndex(cp, QStringLiteral("销售单据")));
        QVERIFY(!cp.ToolButton(QStringLiteral("Import"))->isVisible());
        cp.SelectPage(pageIndex(cp, QStringLiteral("联系记录")));
        QVERIFY(cp.ToolButton(QStringLiteral("Import"))->isVisible());
        QVERIFY(makeCurrent(*customers, 1) >= 0);
        cp.ToolButton(QStringLiteral("Import"))->trigger();
        QCOMPARE(asked.size(), 3);
        QVERIFY(!asked[2].memberPayments);
        QCOMPARE(asked[2].table, QStringLiteral("CRM_RelInfo"));
        QCOMPARE(asked[2].groupId, 1);
        QCOMPARE(asked[2].gridType, 3034);
        QVERIFY(asked[2].tableGroup.isEmpty());
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // The page toolbar offers what the current page can do: an attachment page, whose rows
    // are files, no 导入; the lists of the equipment documents, which have no pages, no page
    // toolbar at all.
    void pageToolbarFollowsPages_data() { TestDb::AddKinds(); }
    void pageToolbarFollowsPages()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        QPointer<frmDocument> customers = openModule(2);
        QVERIFY(customers);
        PropertyPane &cp = *customers->Pane();
        auto *bar = cp.findChild<QToolBar *>(QStringLiteral("tbrPropEx"));
        QAction *import = cp.ToolButton(QStringLiteral("Import"));
        QVERIFY(bar && import);
        cp.SelectPage(pageIndex(cp, QStringLiteral("联系记录")));
        QVERIFY(import->isVisible());
        cp.SelectPage(pageIndex(cp, QStringLiteral("附件")));
        QCOMPARE(cp.CurrentPage()->ControlType, 6);
        QVERIFY(bar->isVisibleTo(customers));
        QVERIFY(!import->isVisible());
        customers->close();

        for (int type : {6003, 6027, 5036}) {
            const QWidgetList before = QApplication::topLevelWidgets();
            RecordListRequest r;
            r.listType = type;
            r.extended = true;
            r.propertyPane = RecordListRequest::PaneShown;
            QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
            frmDocument *list = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<frmDocument *>(w); d && d->isVisible() && !before.contains(w))
                    list = d;
            QVERIFY2(list, qPrintable(QString::number(type)));
            QVERIFY(list->Pane()->Pages().isEmpty());
            auto *pageBar = list->Pane()->findChild<QToolBar *>(QStringLiteral("tbrPropEx"));
            QVERIFY2(!pageBar->isVisibleTo(list), qPrintable(QString::number(type)));
            list->close();
        }
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
    }

    // The module window's list is read-only: Backspace and Delete open no editor there, even
    // on a column the layout lets the object list window retype.
    void listReadOnly_data() { TestDb::AddKinds(); }
    void listReadOnly()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(customer(db, 1, "K1", "甲", "139"));
        QVERIFY(exec(*gDbSys, "Update GridDisp Set EditType='tpEdit' Where GridType=2001 And Key In ('Name', 'MobileTel')"));
        InitGridDispFromDB();
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        FlexGrid &list = doc->Logic().grdPage;
        const int row = makeCurrent(*doc, 1);
        QVERIFY(row >= 0);
        list.SetCol(list.ColIndex(QStringLiteral("Name")));
        for (int key : {8, 46}) {
            int k = key;
            emit list.KeyDown(k, 0);
            QVERIFY(!list.IsEditing());
            QVERIFY(!doc->Logic().StartCellRetype(key, 0));
        }
        bool cancel = false;
        emit list.BeforeEdit(row, list.Col(), cancel);
        QVERIFY(cancel);
        QCOMPARE(value(db, "Select Name From Pub_Customer Where ID=1"), QStringLiteral("甲"));
    }

    // The sum rows scrolled sideways take their grids with them.
    void sumRowsScrollTheirGrids_data() { TestDb::AddKinds(); }
    void sumRowsScrollTheirGrids()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        QPointer<frmDocument> doc = openModule(2);
        QVERIFY(doc);
        FlexGrid &list = doc->Logic().grdPage;
        QVERIFY(list.Cols() > 3);
        emit doc->Logic().grdSum.AfterScroll(1, 1, 1, 3);
        QCOMPARE(list.LeftCol(), 3);
        PropertyPane &pane = *doc->Pane();
        pane.SelectPage(pageIndex(pane, QStringLiteral("销售单据")));
        QVERIFY(pane.PropGrid().Cols() > 4);
        emit pane.PropSumGrid().AfterScroll(1, 1, 1, 4);
        QCOMPARE(pane.PropGrid().LeftCol(), 4);
    }

    // 手机相同 compares the mobile numbers the tables keep; 公司相同 on a list without a
    // company column says so and leaves the list as it was.
    void duplicateChecks_data() { TestDb::AddKinds(); }
    void duplicateChecks()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, "Insert Into Member (ID, Code, Name, MobileTel, CorpName) Values (1, 'M1', '甲', '139', 'A'), "
                         "(2, 'M2', '乙', '139', 'B'), (3, 'M3', '丙', '138', 'B')"));
        QPointer<frmDocument> doc = openModule(3);
        QVERIFY(doc);
        FlexGrid &list = doc->Logic().grdPage;
        QCOMPARE(list.Rows() - list.FixedRows(), 3);
        doc->WinCmdMsg(1147);
        QCOMPARE(codes(list), (QStringList{"M1", "M2"}));
        // A member's employer is the member list's company.
        doc->WinCmdMsg(1153);
        QCOMPARE(codes(list), (QStringList{"M2", "M3"}));
        QCOMPARE(doc->Logic().DuplicateColumn(QStringLiteral("mobile")), QStringLiteral("MobileTel"));
        doc->close();

        // A list without a company column says so and leaves the list as it was.
        QVERIFY(customer(db, 1, "K1", "甲", "139") && customer(db, 2, "K2", "乙", "139"));
        QPointer<frmDocument> customers = openModule(2);
        QVERIFY(customers);
        FlexGrid &clist = customers->Logic().grdPage;
        customers->WinCmdMsg(1147);
        QCOMPARE(codes(clist), (QStringList{"K1", "K2"}));
        if (customers->Logic().DuplicateColumn(QStringLiteral("company")).isEmpty()) {
            customers->WinCmdMsg(1153);
            QCOMPARE(tdb.msg.LastText(), QStringLiteral("当前列表没有公司字段，不能查找相同的记录。"));
            QCOMPARE(codes(clist), (QStringList{"K1", "K2"}));
        }
    }

    // A pick handed back by name: after 历史工程 the project's issued equipment is listed;
    // without a pending pick field nothing changes. A goods line from a goods picker becomes
    // a row of the current plain page, stored under the current record, once per goods.
    void picksHandedBack_data() { TestDb::AddKinds(); }
    void picksHandedBack()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        DbAdo &db = *tdb.Db();
        QVERIFY(exec(db, "Insert Into EquipMent (ID, GroupID, Code, Name) Values (1, 0, 'E1', '一'), (2, 0, 'E2', '二')"));
        QVERIFY(exec(db, "Insert Into Equip_IOM (ID, BillDate, ProjName, ZCIOType) Values (1, #2024-01-02#, '大楼', '借出')"));
        QVERIFY(exec(db, "Insert Into Equip_IOD (ID, PID, ObjID) Values (1, 1, 2)"));
        QPointer<frmDocument> doc = openModule(5);
        QVERIFY(doc);
        FlexGrid &list = doc->Logic().grdPage;
        QCOMPARE(list.Rows() - list.FixedRows(), 2);
        QVERIFY(QMetaObject::invokeMethod(doc, "SetControlText", Q_ARG(QString, "x"), Q_ARG(QString, "大楼"), Q_ARG(int, 0)));
        QCOMPARE(list.Rows() - list.FixedRows(), 2);
        doc->Logic().TopToolbar(QStringLiteral("FindProjIO"));
        QVERIFY(QMetaObject::invokeMethod(doc, "SetControlText", Q_ARG(QString, "x"), Q_ARG(QString, "大楼"), Q_ARG(int, 0)));
        QCOMPARE(codes(list), QStringList{"E2"});
        doc->close();

        QVERIFY(customer(db, 1, "K1", "甲"));
        QVERIFY(layout(9311, {{"ID", "编号", 3, 0, 0}, {"CLCode", "编码", 8, 0, 0}, {"CLName", "名称", 8, 0, 0}}));
        QVERIFY(customerPage(29004, 13, QStringLiteral("商品页"), 9311));
        QPointer<frmDocument> customers = openModule(2);
        QVERIFY(customers);
        PropertyPane &pane = *customers->Pane();
        pane.SelectPage(pageIndex(pane, QStringLiteral("商品页")));
        QVERIFY(makeCurrent(*customers, 1) >= 0);
        auto line = std::make_shared<clsMtl>();
        line->Code = QStringLiteral("G1");
        line->name = QStringLiteral("毛巾");
        line->SalePrice = 5;
        GoodsPickReceiver &receiver = *customers;
        QVERIFY(receiver.InsertMtl(line));
        QCOMPARE(count(db, "Select Count(*) From CRM_RelInfo Where ObjID=1 And Name='毛巾'"), 1);
        FlexGrid &rows = pane.PropGrid();
        QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
        QCOMPARE(rows.TextMatrix(rows.FixedRows(), rows.ColIndex(QStringLiteral("CLCode"))), QStringLiteral("G1"));
        // The same goods again adds nothing.
        QVERIFY(!receiver.InsertMtl(line));
        QCOMPARE(count(db, "Select Count(*) From CRM_RelInfo Where ObjID=1"), 1);
        QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
    }
};

SPADESK_TEST_MAIN(TestDocPages)
} // namespace tst_docpages
#include "tst_docpages.moc"

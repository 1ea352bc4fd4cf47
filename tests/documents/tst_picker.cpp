// The record picker: opened modally for a window that wants records, it hands the chosen
// rows back (double-click, Enter or the pick command) and closes.

#include "../billwindow/DlgOrderFixture.h"
#include "ControlItems.h"
#include "DocServices.h"
#include "DocFixture.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "MsgService.h"
#include "Picker.h"
#include "PropertyPane.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "dlgGridSet.h"
#include "dlgInputEx.h"
#include "dlgOrder.h"
#include "mdlHotel.h"
#include "frmDocument.h"
#include "mdlDoc.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"
#include "mdlSoftParm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace tst_picker
{
using namespace DocFixture;

namespace
{
// A window that asked for records.
class Opener : public QWidget
{
    Q_OBJECT
public:
    QStringList got;
    Q_INVOKABLE void SetControlText(const QString &code, const QString &name, int id)
    {
        got << code + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(id);
    }
};

// A bill window taking a room: its member wants a third value.
class RoomTaker : public QObject
{
    Q_OBJECT
public:
    QStringList got;
    Q_INVOKABLE void InsertMtlEx(const QString &code, const QString &name, const QString &parm)
    {
        got << code + QLatin1Char('|') + name + QLatin1Char('|') + parm;
    }
};

struct Ui : DocWindowUi
{
    int closed = 0;
    void CloseWindow() override { ++closed; }
};

// The picker inside the modal dialog now showing.
frmDocument *shownPicker()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal->findChild<frmDocument *>() : nullptr;
}

// Runs act on the picker once it shows; *seen says "no picker" when none showed.
void whenPickerShows(QObject *context, QString *seen, const std::function<void(frmDocument &)> &act)
{
    QTimer::singleShot(0, context, [seen, act] {
        if (frmDocument *p = shownPicker())
            act(*p);
        else
            *seen = QStringLiteral("no picker");
    });
}

// Which of the picker's toolbars show: the top toolbar, then the add and edit bar.
QString bars(frmDocument &p)
{
    auto *top = p.findChild<QToolBar *>(QStringLiteral("tbrTop"));
    auto *pick = p.findChild<QToolBar *>(QStringLiteral("tbrPick"));
    return QStringLiteral("top %1 pick %2").arg(top && top->isVisible()).arg(pick && pick->isVisible());
}

// The list window now showing on its own (not inside a dialog).
frmDocument *shownListWindow()
{
    frmDocument *open = nullptr;
    for (QWidget *x : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<frmDocument *>(x); d && d->isVisible())
            open = d;
    return open;
}

// The entries of the context menu the window shows while act runs (closed at once).
QStringList menuShownBy(const std::function<void()> &act)
{
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                entries << (a->isSeparator() ? QStringLiteral("|") : a->text());
            menu->close();
        }
    });
    act();
    return entries;
}

QAction *pickBarAction(frmDocument &p, const QString &key)
{
    auto *pick = p.findChild<QToolBar *>(QStringLiteral("tbrPick"));
    return pick ? pick->findChild<QAction *>(key) : nullptr;
}
}  // namespace

class TestPicker : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(); }

    // The customer lookup of a bill: the picker opens on the customers without its toolbar
    // and pages, Enter on a row hands it to the bill and closes the picker.
    void customerLookup_data() { TestDb::AddKinds(); }
    void customerLookup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(customers(db));
        // The operator sees group 5 only: the picker offers nothing of the other groups.
        QVERIFY(exec(db, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, '|5|')"),
                     {gUserID, GetGroupPermRole(QStringLiteral("Pub_CusGroup")) + gSoftID}));
        RegisterPickerServices();
        Opener bill;
        QString seen;
        QStringList offered;
        whenPickerShows(this, &seen, [&](frmDocument &p) {
            DocWindow &d = p.Logic();
            seen = p.objectName() + QLatin1Char(' ') + QString::number(d.SoftID) + QLatin1Char(' ')
                   + QString::number(d.mlngHideToolBarTop) + QLatin1Char(' ') + QString::number(d.mbShowProp);
            d.GroupNodeClick(d.treeGroup.Nodes().Find(QStringLiteral("1K")));
            offered = codes(d.grdPage);
            offered.sort();
            const int row = d.grdPage.FindRow(QStringLiteral("K2"), d.grdPage.FixedRows(), d.grdPage.ColIndex(QStringLiteral("Code")));
            d.grdPage.SetRow(row);
            int enter = 13;
            emit d.grdPage.KeyDown(enter, 0);
        });
        gFormServices().PickCustomer(&bill, 0);
        QCOMPARE(seen, QStringLiteral("dlgCustomer 2 1 0"));
        QCOMPARE(offered, QStringList({"K2", "K4"}));
        QCOMPARE(bill.got, QStringList({QStringLiteral("K2|李记|2")}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A supplier missing from the list is added from the bill's supplier lookup: the picker
    // keeps its top toolbar hidden but offers 增加 and 修改; the add is refused without the
    // list's right to add, otherwise the input form saves the supplier, the list shows it
    // as its current row, 修改 puts its name right, and picking it makes it the bill's
    // supplier.
    void addFromSupplierLookup_data() { TestDb::AddKinds(); }
    void addFromSupplierLookup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        windowLayouts();
        RegisterPickerServices();
        QVERIFY(exec(db, QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, GroupID) Values (1, 'V1', '甲供应商', 0)")));
        dlgOrder *bill = openBill(1);
        QVERIFY(bill);
        ControlItem *button = nullptr;
        ControlItems &items = bill->Header().Items();
        for (int i = 1; i <= items.Count(); ++i)
            if (ControlItem *c = items.Item(i); c && c->ControlType == FieldKind::Button
                                                 && c->FieldName.compare(QStringLiteral("Vender"), Qt::CaseInsensitive) == 0)
                button = c;
        QVERIFY(button);
        auto *lookup = qobject_cast<QAbstractButton *>(button->mCtrl.data());
        QVERIFY(lookup);

        RecordingMsgService msgs;
        int forms = 0;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            // The first form adds the supplier, the second puts its name right.
            if (++forms == 1)
                dlg.Ctl().Items()->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("V9"));
            dlg.Ctl().Items()->GetItem(QStringLiteral("Name"))->SetText(forms == 1 ? QStringLiteral("新供应商")
                                                                                   : QStringLiteral("新供应商二"));
            dlg.RunCommand(QStringLiteral("OK"));
        });
        QString seen, refused, current;
        whenPickerShows(this, &seen, [&](frmDocument &p) {
            seen = bars(p);
            QAction *add = pickBarAction(p, QStringLiteral("Add"));
            if (!add || !pickBarAction(p, QStringLiteral("Edit")))
                return;
            setRight(1133, QStringLiteral("AXAA"));
            add->trigger();
            refused = QString::number(forms) + QLatin1Char(' ') + msgs.LastText() + QLatin1Char(' ')
                      + QString::number(count(db, QStringLiteral("Select Count(*) From Pub_Vender")));
            setRight(1133, QStringLiteral("AAAA"));
            add->trigger();
            FlexGrid &g = p.Logic().grdPage;
            current = g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("Code")));
            pickBarAction(p, QStringLiteral("Edit"))->trigger();
            current += QLatin1Char(' ') + g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("Name")));
            p.Logic().DblClick();
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        });
        lookup->click();
        QCOMPARE(seen, QStringLiteral("top 0 pick 1"));
        QCOMPARE(refused, QStringLiteral("0 ") + PermDeniedText() + QStringLiteral(" 1"));
        QCOMPARE(forms, 2);
        QCOMPARE(value(db, QStringLiteral("Select Name From Pub_Vender Where Code='V9'")), QStringLiteral("新供应商二"));
        QCOMPARE(count(db, QStringLiteral("Select Count(*) From Pub_Vender")), 2);
        QCOMPARE(current, QStringLiteral("V9 新供应商二"));
        QCOMPARE(bill->Logic().Order().Vender, QStringLiteral("新供应商二"));
        QCOMPARE(bill->Logic().Order().CustomerCode, QStringLiteral("V9"));
        SetInputDialogRunner({});
        bill->Logic().mbChanged = false;
        bill->close();
    }

    // Enter picks only in a picker; in a free list it keeps moving through the list.
    void enterPicks()
    {
        Opener opener;
        Ui ui;
        for (QObject *who : {static_cast<QObject *>(&opener), static_cast<QObject *>(nullptr)}) {
            DocWindow w(QStringLiteral("dlgCustomer"));
            w.SetUi(&ui);
            w.Init(40, who);
            FlexGrid &g = w.grdPage;
            g.SetCols(4);
            g.SetFixedRows(1);
            g.SetRows(3);
            const QStringList keys = {"ID", "Code", "Name"};
            for (int c = 0; c < 3; ++c)
                g.SetColKey(c + 1, keys[c]);
            g.SetTextMatrix(1, 1, QStringLiteral("5"));
            g.SetTextMatrix(1, 2, QStringLiteral("A"));
            g.SetTextMatrix(1, 3, QStringLiteral("甲"));
            g.SetTextMatrix(2, 1, QStringLiteral("6"));
            g.SetTextMatrix(2, 2, QStringLiteral("B"));
            g.SetTextMatrix(2, 3, QStringLiteral("乙"));
            g.SetRow(2);
            int enter = 13;
            emit g.KeyDown(enter, 0);
            QCOMPARE(enter, who ? 0 : 13);
        }
        QCOMPARE(opener.got, QStringList({QStringLiteral("B|乙|6")}));
        QCOMPARE(ui.closed, 1);
    }

    // The technician list of a service line: in the order of the rotation, a busy
    // technician refused, an idle one handed on with his place in the rotation.
    void technicians_data() { TestDb::AddKinds(); }
    void technicians()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(db.ExecuteSql("Update YL_JS Set OrderNo=3 Where Code='02'"));
        QVERIFY(db.ExecuteSql("Update YL_JS Set OrderNo=2 Where Code='01'"));
        QVERIFY(db.ExecuteSql("Update YL_JS Set OrderNo=1, JSState='忙' Where Code='03'"));
        InitGridDispFromDB();
        RecordingMsgService msgs;
        QStringList order, picked;
        QString first;
        // Runs once the picker has settled on its first row.
        QTimer::singleShot(0, this, [&] { QTimer::singleShot(0, this, [&] {
            frmDocument *p = shownPicker();
            if (!p)
                return;
            FlexGrid &g = p->Logic().grdPage;
            order = codes(g);
            const int code = g.ColIndex(QStringLiteral("Code"));
            first = g.TextMatrix(g.Row(), code);
            for (const char *who : {"03", "02"}) {
                g.SetRow(g.FindRow(QString::fromLatin1(who), g.FixedRows(), code));
                int enter = 13;
                emit g.KeyDown(enter, 0);
            }
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        }); });
        PickTechnician(nullptr, [&](const QString &code, const QString &name, const QVariant &orderNo) {
            picked << code + QLatin1Char('/') + name + QLatin1Char('/') + orderNo.toString();
        });
        QCOMPARE(order, QStringList({"03", "01", "02"}));
        QCOMPARE(first, QStringLiteral("01"));  // the next idle one in turn
        QVERIFY(msgs.Saw(QStringLiteral("只有处于闲状态的技师才能够上钟！")));
        QCOMPARE(picked, QStringList{QStringLiteral("02/2号技师/3")});
    }

    // A technician added with the technician form starts idle: the list hands him on to a
    // service and the service's claim makes him busy. One stored without a state (added
    // before, or imported) counts as idle in both.
    void newTechnicianGoesOnAJob_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("byForm");
        for (int k = 0; k < 2; ++k) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *e = k == 0 ? "sqlite" : "postgres";
            QTest::newRow(qPrintable(QStringLiteral("%1 added with the form").arg(e))) << k << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 stored without a state").arg(e))) << k << false;
        }
    }
    void newTechnicianGoesOnAJob()
    {
        QFETCH(int, kind);
        QFETCH(bool, byForm);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        InitGridDispFromDB();
        RegisterDocumentOpeners();
        if (byForm) {
            auto *list = qobject_cast<frmDocument *>(gOpeners().documents.Document(262, nullptr));
            QVERIFY(list);
            list->show();
            int forms = 0;
            SetInputDialogRunner([&](dlgInputEx &dlg) {
                ++forms;
                dlg.Ctl().Items()->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("09"));
                dlg.Ctl().Items()->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("新技师"));
                dlg.RunCommand(QStringLiteral("OK"));
            });
            list->WinCmdMsg(1134);
            SetInputDialogRunner({});
            list->close();
            QCOMPARE(forms, 1);
            QCOMPARE(value(db, "Select JSState From YL_JS Where Code='09'"), QStringLiteral("闲"));
        } else {
            QVERIFY(exec(db, "Insert Into YL_JS (ID, Code, Name, JSState, OrderNo) Values (99, '09', '新技师', '', 9)"));
        }
        RecordingMsgService msgs;
        QStringList picked;
        QTimer::singleShot(0, this, [&] { QTimer::singleShot(0, this, [&] {
            frmDocument *p = shownPicker();
            if (!p)
                return;
            FlexGrid &g = p->Logic().grdPage;
            g.SetRow(g.FindRow(QStringLiteral("09"), g.FixedRows(), g.ColIndex(QStringLiteral("Code"))));
            int enter = 13;
            emit g.KeyDown(enter, 0);
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        }); });
        PickTechnician(nullptr, [&](const QString &code, const QString &name, const QVariant &) {
            picked << code + QLatin1Char('/') + name;
        });
        QVERIFY2(!msgs.Saw(QStringLiteral("只有处于闲状态的技师才能够上钟！")), qPrintable(msgs.LastText()));
        QCOMPARE(picked, QStringList{QStringLiteral("09/新技师")});
        QVERIFY(SetJSBusy(db, QStringLiteral("09"), QStringLiteral("选单"), true));
        QCOMPARE(value(db, "Select JSState From YL_JS Where Code='09'"), QStringLiteral("忙"));
        // Busy now: a second claim fails.
        QVERIFY(!SetJSBusy(db, QStringLiteral("09"), QStringLiteral("选单"), true));
    }

    // A place picked from the place list reaches its opener: through InsertMtlEx with code
    // and name (an empty third value where the member wants one), or, for an opener that
    // picks records the usual way, through SetControlText.
    void placeHandBack()
    {
        Opener lookup;
        RoomTaker bill;
        Ui ui;
        for (QObject *who : {static_cast<QObject *>(&lookup), static_cast<QObject *>(&bill)}) {
            DocWindow w(QStringLiteral("dlgCustomer"));
            w.SetUi(&ui);
            w.InitEx(264, QString(), who);
            fill(w.grdPage, {"ID", "Code", "Name", "State"}, {{"7", "R1", "101", "2"}, {"8", "R2", "102", "0"}});
            RecordingMsgService msgs;
            w.DblClick();
            QCOMPARE(msgs.LastText(), QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"));
            w.grdPage.SetRow(2);
            w.DblClick();
        }
        QCOMPARE(lookup.got, QStringList({QStringLiteral("R2|102|8")}));
        QCOMPARE(bill.got, QStringList({QStringLiteral("R2|102|")}));
        QCOMPARE(ui.closed, 2);
    }

    // The approvers field opens the operators (not their groups) and takes the names picked.
    void approvers_data() { TestDb::AddKinds(); }
    void approvers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        InitGridDispFromDB();
        RegisterPickerServices();
        Opener form;
        QString seen;
        QStringList offered;
        whenPickerShows(this, &seen, [&](frmDocument &p) {
            DocWindow &d = p.Logic();
            seen = p.windowTitle() + QLatin1Char(' ') + QString::number(d.mlngHideToolBarTop) + QLatin1Char(' ') + bars(p);
            FlexGrid &g = d.grdPage;
            const int name = g.ColIndex(QStringLiteral("Name"));
            d.RunSearch();
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                offered << g.TextMatrix(r, name);
            g.SetRow(g.FindRow(QStringLiteral("Admin"), g.FixedRows(), name));
            d.DblClick();
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        });
        gFormServices().PickObjects(&form, 80, 0, QString());
        QCOMPARE(seen, QStringLiteral("操作员 1 top 0 pick 0"));
        QVERIFY2(offered.contains(QStringLiteral("Admin")), qPrintable(offered.join(QLatin1Char(','))));
        QVERIFY(!offered.contains(QStringLiteral("系统管理员")));
        QCOMPARE(form.got.size(), 1);
        QVERIFY2(form.got.value(0).endsWith(QStringLiteral("|Admin|2")), qPrintable(form.got.value(0)));
    }

    // The lists that the main window, the board and the navigator open without an opener
    // are the object list window under its own name, captioned by the command or, without
    // one, by the module.
    void freeListWindows_data()
    {
        QTest::addColumn<int>("msgId");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::newRow("members by caption") << 1189 << QStringLiteral("会员") << QStringLiteral("会员");
        QTest::newRow("module caption") << 0 << QString() << QStringLiteral("会员管理");
    }
    void freeListWindows()
    {
        QFETCH(int, msgId);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(members());
        RegisterDocumentOpeners();
        RecordListRequest r;
        r.listType = 3;
        r.msgId = msgId;
        r.caption = caption;
        QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
        frmDocument *open = shownListWindow();
        QVERIFY(open);
        QCOMPARE(open->objectName(), QStringLiteral("dlgCustomer"));
        QCOMPARE(open->windowTitle(), title);
        QCOMPARE(open->Logic().mlngMsgID, msgId ? msgId : 1133);
        QVERIFY(!open->Logic().Opener());
        open->close();
    }

    // The list window's 设计 opens the designer on the list's document type, and the 查询
    // drop-down offers the advanced search and the two table imports: the group table with
    // the main table, or the main table alone, each with the tables of its property pages.
    // An operator who is no administrator is refused the imports with the reason.
    void designAndImports()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(members());
        RegisterDocumentOpeners();
        QStringList calls;
        gOpeners().config.FormDesigner = [&calls](const FormDesignerRequest &r) {
            calls << QStringLiteral("design %1 %2 %3").arg(r.id).arg(r.softId).arg(r.dftRptTable);
            return OpenResult{};
        };
        gDocServices().ImportTable = [&calls](QWidget *, const QString &group, const QString &main, const QString &props) {
            calls << QStringLiteral("import [%1] [%2] [%3]").arg(group, main, props);
        };
        RecordListRequest r;
        r.listType = 3;
        QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
        frmDocument *open = shownListWindow();
        QVERIFY(open);
        DocWindow &d = open->Logic();

        auto *top = open->findChild<QToolBar *>(QStringLiteral("tbrTop"));
        QAction *design = top ? top->findChild<QAction *>(QStringLiteral("Design")) : nullptr;
        QVERIFY(design && design->isVisible());
        QCOMPARE(design->text(), QStringLiteral("设计"));
        QVERIFY(!top->findChild<QAction *>(QStringLiteral("First"))->isVisible());
        QVERIFY(top->findChild<QAction *>(QStringLiteral("Top"))->isVisible());
        design->trigger();

        auto *find = open->findChild<QToolButton *>(QStringLiteral("Find"));
        QVERIFY(find && find->menu());
        QStringList entries;
        for (QAction *a : find->menu()->actions())
            entries << a->text();
        QCOMPARE(entries, QStringList({QStringLiteral("高级查询"), QStringLiteral("导入分组主表信息"), QStringLiteral("导入数据")}));
        find->menu()->findChild<QAction *>(QStringLiteral("ImpGroup"))->trigger();
        find->menu()->findChild<QAction *>(QStringLiteral("ImpTable"))->trigger();
        const QString props = d.GetTablePropList();
        QCOMPARE(calls, QStringList({QStringLiteral("design %1 3 DBTblDftRpt").arg(d.GridType),
                                     QStringLiteral("import [%1] [%2] [%3]").arg(d.TableGroup, d.TableName, props),
                                     QStringLiteral("import [] [%1] [%2]").arg(d.TableName, props)}));
        QVERIFY(!d.TableName.isEmpty());
        QVERIFY(tdb.msg.calls.isEmpty());

        // The click on 查询 itself runs the search bar.
        find->click();
        QVERIFY(tdb.msg.calls.isEmpty());

        // Without the operator rights only an administrator has, nothing is imported.
        calls.clear();
        setRight(1249, QStringLiteral("X"));
        find->menu()->findChild<QAction *>(QStringLiteral("ImpTable"))->trigger();
        QVERIFY(calls.isEmpty());
        QVERIFY(tdb.msg.LastText().contains(QStringLiteral("只有高级管理员才有此权限")));
        open->close();
    }

    // The list of a document type (the stock-takes the main window's 1219 opens) takes its
    // tables, its group table and the column holding the group from the definition row.
    void documentTypeList()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        InitGridDispFromDB();
        RegisterDocumentOpeners();
        RecordListRequest r;
        r.listType = 5036;
        r.extended = true;
        r.listTable = QStringLiteral("DBTblList");
        QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
        frmDocument *open = shownListWindow();
        QVERIFY(open);
        DocWindow &d = open->Logic();
        QCOMPARE(open->windowTitle(), QStringLiteral("资产盘点"));
        QCOMPARE(d.TableName, QStringLiteral("Equip_PDM"));
        QCOMPARE(d.TableGroup, QStringLiteral("Equip_PDGroup"));
        QCOMPARE(d.ParentKey, QStringLiteral("GroupID"));
        QCOMPARE(d.GridType, 5036);
        QVERIFY(d.grdPage.ColIndex(QStringLiteral("DepartMent")) > 0);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));
        open->close();
    }

    // The property pages ask the window for their right-button menus: the page grid's menu
    // follows the grid type of the page shown (a 6005 page copies to the selected records),
    // the tab strip's offers the page settings, which open the module's tab settings.
    void pageMenus()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(members());
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update TabPropInfo Set GridType=6005 Where SoftID=3 And TabCaption='消费单据'")));
        RegisterDocumentOpeners();
        RecordListRequest r;
        r.listType = 3;
        QVERIFY(OpenWith(gOpeners().records.RecordList, r).Ok());
        frmDocument *open = shownListWindow();
        QVERIFY(open);
        auto *pane = open->findChild<PropertyPane *>();
        QVERIFY(pane && pane->CurrentPage());
        QCOMPARE(pane->CurrentPage()->TabCaption, QStringLiteral("消费单据"));
        QCOMPARE(menuShownBy([pane] { emit pane->PopupMenu(2); }),
                 QStringList({QStringLiteral("增加"), QStringLiteral("删除"), QStringLiteral("查看"), QStringLiteral("|"),
                              QStringLiteral("导出"), QStringLiteral("|"), QStringLiteral("显示隐藏列"),
                              QStringLiteral("拷贝属性到选定主表内容")}));
        QCOMPARE(menuShownBy([pane] { emit pane->PopupMenu(9); }), QStringList{QStringLiteral("显示隐藏列")});
        QCOMPARE(menuShownBy([pane] { emit pane->PopupMenu(6); }), QStringList{QStringLiteral("属性页显示设置")});
        // 显示隐藏列 of the page grid: the column settings of the page's layout.
        int settingsOf = -1;
        QTimer::singleShot(0, [&settingsOf] {
            if (auto *set = qobject_cast<dlgGridSet *>(QApplication::activeModalWidget())) {
                settingsOf = set->Logic().CurrentGridType();
                set->close();
            }
        });
        open->Logic().WinCmdMsg(1127);
        QCOMPARE(settingsOf, 6005);
        QVERIFY2(tdb.msg.calls.isEmpty(), qPrintable(tdb.msg.LastText()));

        const QWidgetList before = QApplication::topLevelWidgets();
        open->Logic().WinCmdMsg(1150);
        QWidget *settings = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->objectName() == QLatin1String("dlgPropSet"))
                settings = t;
        QVERIFY(settings);
        settings->close();
        open->close();
    }

    // A list without a definition is not shown; the caller is told why.
    // Over the picker, a modal window, 显示隐藏列 shows the column settings modally, so that
    // they take input (属性页显示设置 too), and their OK keeps hidden what the operator's
    // right hides. A secret
    // column is hidden whether its list was stored under this version's name or, by the input
    // form of an earlier version, under the other one.
    void columnSettingsOverPicker_data() { TestDb::AddKinds(); }
    void columnSettingsOverPicker()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(customers(db));
        setRight(1242, QStringLiteral("AAAAAXA"));  // operation 6 (execute) refused
        for (const char *code : {"fieldcrypt%1", "%1fieldcrypt"}) {
            QVERIFY(SetSysParm(QStringLiteral("fieldcrypt%1").arg(kCustomerGrid), QString()));
            QVERIFY(SetSysParm(QStringLiteral("%1fieldcrypt").arg(kCustomerGrid), QString()));
            QVERIFY(SetSysParm(QString::fromLatin1(code).arg(kCustomerGrid), QStringLiteral("Name|")));
            Opener bill;
            QString seen;
            bool hiddenAtOpen = false, settingsModal = false, hiddenAfterOk = false, pagesModal = false;
            whenPickerShows(this, &seen, [&](frmDocument &p) {
                FlexGrid &list = p.Logic().grdPage;
                const int name = list.ColIndex(QStringLiteral("Name"));
                hiddenAtOpen = name > 0 && list.ColHidden(name);
                QTimer::singleShot(0, &p, [&settingsModal] {
                    auto *set = qobject_cast<dlgGridSet *>(QApplication::activeModalWidget());
                    settingsModal = set != nullptr;
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *d = qobject_cast<dlgGridSet *>(w); d && d->isVisible()) {
                            for (QAction *a : d->findChildren<QAction *>())
                                if (a->text() == QStringLiteral("确定")) {
                                    a->trigger();
                                    break;
                                }
                            d->close();
                        }
                });
                p.WinCmdMsg(1142);
                QCoreApplication::processEvents();
                hiddenAfterOk = name > 0 && list.ColHidden(name);
                // 属性页显示设置 likewise.
                QTimer::singleShot(0, &p, [&pagesModal] {
                    QWidget *modal = QApplication::activeModalWidget();
                    pagesModal = modal && modal->inherits("dlgPropSet");
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (w->inherits("dlgPropSet") && w->isVisible())
                            w->close();
                });
                p.WinCmdMsg(1150);
                QCoreApplication::processEvents();
                p.window()->close();
            });
            PickerRequest r;
            r.listType = 2;
            r.msgId = 1242;
            QVERIFY(OpenPicker(&bill, r).Ok());
            QVERIFY2(seen.isEmpty(), qPrintable(seen));
            QVERIFY2(hiddenAtOpen, code);
            QVERIFY2(settingsModal, code);
            QVERIFY2(hiddenAfterOk, code);
            QVERIFY2(pagesModal, code);
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    void unknownList()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        Opener opener;
        PickerRequest r;
        r.listType = 4712;
        const OpenResult res = OpenPicker(&opener, r);
        QCOMPARE(res.status, OpenResult::Failed);
        QVERIFY(res.error.contains(QStringLiteral("4712")));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

SPADESK_TEST_MAIN(TestPicker)
} // namespace tst_picker
#include "tst_picker.moc"

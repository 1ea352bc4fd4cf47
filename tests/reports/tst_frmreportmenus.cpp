// The report window's right-click menus (which commands each offers, the group commands of
// the tree, the operators' activity rows), the bill behind a result row, the pickers of the
// condition fields and the window's placement.

#include "../data/DbAccessTestUtil.h"
#include "FrmReportTestUtil.h"
#include "GoodsPick.h"
#include "Picker.h"
#include "RunState.h"
#include "TestMain.h"
#include "mdlParmSet.h"
#include "TestDb.h"
#include "dlgOrder.h"
#include "frmDocument.h"
#include "frmReport.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace tst_frmreportmenus
{
using namespace DbAccessTest;

namespace
{
// Logs the statement together with the database's error, because a failing QVERIFY around the call
// would otherwise show just the C++ expression.
bool exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

// Collects the first field of each row as text. A query that fails yields an empty list, so
// comparing it with a list of one value fails the test instead of crashing it.
QStringList column(DbAdo &db, const QString &sql)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString();
    return out;
}

// Walks the tree at all depths and compares the id kept under Qt::UserRole in column 0. Gives null
// when no node has the id, so callers that go on to use the node need it to exist.
QTreeWidgetItem *nodeOf(QTreeWidget *tree, int id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    return nullptr;
}

// The ids come in display order, which is what the move tests compare. A null node gives an empty
// list.
QList<int> childIds(QTreeWidgetItem *node)
{
    QList<int> ids;
    for (int i = 0; node && i < node->childCount(); ++i)
        ids << node->child(i)->data(0, Qt::UserRole).toInt();
    return ids;
}

// setCurrentItem() does not emit itemClicked, so the click is emitted by hand to load the report
// as a user's click would. The QVERIFY and QCOMPARE here leave just this helper when they fail:
// the test is marked as failed, but the calling function carries on.
void selectAndLoad(frmReport &w, int id)
{
    QTreeWidgetItem *node = nodeOf(w.treeGroup, id);
    QVERIFY(node);
    w.treeGroup->setCurrentItem(node);
    emit w.treeGroup->itemClicked(node, 0);
    QCOMPARE(w.Def().id, id);
}

// Looks through the top-level windows because the code under test opens the bill itself and hands
// back no pointer. Hidden windows are skipped, so a bill that was closed but not yet deleted is
// not taken for an open one.
dlgOrder *openBillWindow()
{
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<dlgOrder *>(t); d && d->isVisible())
            return d;
    return nullptr;
}
}  // namespace

class TstFrmReportMenus : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void popupItems_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("anly");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("filePath");
        QTest::addColumn<QList<int>>("ids");
        // The grid menus share the commands 1, 12, 11 and 1155 in this order. What belongs to a
        // single analysis comes right after 1, such as 19 for analysis 519 or 15 for 6043.
        QTest::newRow("grid, plain analysis") << 0 << 73 << false << false << QList<int>{1, 12, 11, 1155};
        QTest::newRow("grid, operators' activity") << 0 << 519 << false << false << QList<int>{1, 19, 12, 11, 1155};
        QTest::newRow("grid, maintenance plan") << 0 << 6043 << false << false << QList<int>{1, 15, 12, 11, 1155};
        QTest::newRow("grid, goods use with files") << 0 << 2417 << true << true << QList<int>{1, 9, 12, 11, 1155, 17};
        QTest::newRow("grid, executed quantities") << 0 << 310 << false << false << QList<int>{1, 2, 12, 11, 1155};
        QTest::newRow("tree") << 1 << 73 << false << false << QList<int>{1038, 1041, 1042, 8, 7, 13, 14};
        // With debug on, 1035 to 1037 appear in front of the ordinary tree commands; the rest of
        // the list stays as in the row before.
        QTest::newRow("tree, debug") << 1 << 73 << true << false
                                     << QList<int>{1035, 1036, 1037, 1038, 1041, 1042, 8, 7, 13, 14};
        // A kind that is neither grid (0) nor tree (1) gets an empty menu, even with both flags
        // on.
        QTest::newRow("other kind") << 2 << 73 << true << true << QList<int>{};
    }
    void popupItems()
    {
        QFETCH(int, kind);
        QFETCH(int, anly);
        QFETCH(bool, debug);
        QFETCH(bool, filePath);
        QFETCH(QList<int>, ids);
        QList<int> got;
        QStringList groups;
        // PopupMenuItems() is called on the class, so the menus are checked without a window or a
        // database. Order counts as well as content, since the ids are compared as a list.
        for (const frmReport::MenuItem &item : frmReport::PopupMenuItems(kind, anly, debug, filePath)) {
            got << item.id;
            QVERIFY(!item.text.isEmpty());
            if (item.groupStart)
                groups << item.text;
        }
        QCOMPARE(got, ids);
        // An item with groupStart begins a new block of the menu. The expected texts are the same
        // for each analysis and for debug on or off, so the extra commands must not start a block
        // of their own.
        if (kind == 0)
            QCOMPARE(groups, QStringList{QStringLiteral("导出网格样式")});
        if (kind == 1)
            QCOMPARE(groups, (QStringList{QStringLiteral("上移"), QStringLiteral("显示所有报表"),
                                          QStringLiteral("导出所有网格样式")}));
    }

    // Adding, renaming, moving and deleting groups of the tree write the definition table in
    // use and the tree follows; a group that still holds reports is not deleted.
    void treeGroups_data() { TestDb::AddKinds(); }
    void treeGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &sys = cfg.Db();
        // One group with three reports at OrderNo 1 to 3. The move checks below start from the
        // order 98701, 98702, 98703.
        const QString def = QStringLiteral("Insert Into AnlyListEx (ID, ParentID, OrderNo, Name, GridType) Values ");
        QVERIFY(exec(sys, def + QStringLiteral("(98700, 0, 9, '组', 0)")));
        QVERIFY(exec(sys, def + QStringLiteral("(98701, 98700, 1, '甲', 9402)")));
        QVERIFY(exec(sys, def + QStringLiteral("(98702, 98700, 2, '乙', 9402)")));
        QVERIFY(exec(sys, def + QStringLiteral("(98703, 98700, 3, '丙', 9402)")));
        frmReport w;
        w.Init(98701, QStringLiteral("AnlyListEx"), QString(), true);
        w.SetParm(1);
        w.Load();
        // This pointer is used until the end of the test, so the rename, move, add and delete
        // commands must leave the group's node alive and not rebuild the tree.
        QTreeWidgetItem *group = nodeOf(w.treeGroup, 98700);
        QVERIFY(group);

        w.treeGroup->setCurrentItem(nodeOf(w.treeGroup, 98702));
        // The answer is queued before the command runs because the command asks for the name while
        // it runs. The text has blanks at both ends, which must be trimmed, and a quote, which
        // must reach the table intact instead of ending the SQL string.
        env.msg.AnswerInput(QStringLiteral("  乙'表  "));
        w.RunMenuCommand(1038);
        QCOMPARE(column(sys, "Select Name From AnlyListEx Where ID=98702"), QStringList{"乙'表"});
        QCOMPARE(nodeOf(w.treeGroup, 98702)->text(0), QStringLiteral("乙'表"));

        w.treeGroup->setCurrentItem(nodeOf(w.treeGroup, 98703));
        // Moving 98703 up swaps it with 98702, giving 98701, 98703, 98702. The tree and the
        // OrderNo values in the table are compared separately, as either could change without the
        // other.
        w.RunMenuCommand(1041);
        QCOMPARE(childIds(group), (QList<int>{98701, 98703, 98702}));
        QCOMPARE(column(sys, "Select ID From AnlyListEx Where ParentID=98700 Order By OrderNo"),
                 (QStringList{"98701", "98703", "98702"}));
        // The first one up and the last one down stay where they are.
        w.treeGroup->setCurrentItem(nodeOf(w.treeGroup, 98701));
        w.RunMenuCommand(1041);
        w.treeGroup->setCurrentItem(nodeOf(w.treeGroup, 98702));
        w.RunMenuCommand(1042);
        QCOMPARE(childIds(group), (QList<int>{98701, 98703, 98702}));

        w.treeGroup->setCurrentItem(group);
        env.msg.AnswerInput(QStringLiteral("子组"));
        // The new group goes below the current node and becomes the current node itself. Its id is
        // chosen by the command, so it is read back from the tree.
        w.RunMenuCommand(1036);
        QTreeWidgetItem *added = w.treeGroup->currentItem();
        QVERIFY(added && added->parent() == group);
        const int addedId = added->data(0, Qt::UserRole).toInt();
        QCOMPARE(column(sys, QStringLiteral("Select ParentID From AnlyListEx Where ID=") + QString::number(addedId)),
                 QStringList{"98700"});

        // A group with reports stays; an empty one goes after the question.
        w.treeGroup->setCurrentItem(group);
        // By now the group holds three reports and the new subgroup. The refusal must leave its
        // row in the table.
        w.RunMenuCommand(1037);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("不能删除")));
        QCOMPARE(column(sys, "Select Count(*) From AnlyListEx Where ID=98700"), QStringList{"1"});
        // The same command on a report instead of a group must not delete its definition either.
        w.treeGroup->setCurrentItem(nodeOf(w.treeGroup, 98701));
        w.RunMenuCommand(1037);
        QCOMPARE(column(sys, "Select Count(*) From AnlyListEx Where ID=98701"), QStringList{"1"});
        w.treeGroup->setCurrentItem(added);
        // Yes has to be queued before the command asks its question. The checks after it go by
        // addedId, because the deletion may have destroyed the node that added points to.
        env.msg.Answer(MsgService::Yes);
        w.RunMenuCommand(1037);
        QCOMPARE(column(sys, QStringLiteral("Select Count(*) From AnlyListEx Where ID=") + QString::number(addedId)),
                 QStringList{"0"});
        QVERIFY(!nodeOf(w.treeGroup, addedId));
    }

    // A double click on a result row opens its bill in view mode; a result without a bill
    // type opens nothing.
    void seeOrder_data() { TestDb::AddKinds(); }
    void seeOrder()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        DbAdo &db = *env.Db();
        // The bill is dated at the present moment, and the report is run later with the conditions
        // as loaded, so the bill must fall within them without the test setting a period.
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, BillDate, TotalPrice, FlagE) "
                                        "Values (98601, 'XS98601', 41, '甲公司', '")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                             + QStringLiteral("', 120, 0)")));
        frmReport w;
        w.Init(2, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        w.Load();

        selectAndLoad(w, 21);
        w.RunCommand(QStringLiteral("find"));
        // A row is selected first, so that nothing opening is due to the result having no bill
        // type and not to a missing row.
        w.grdPage.SetRow(w.grdPage.FixedRows());
        w.ProcSeeOrder();
        QVERIFY(!openBillWindow());

        selectAndLoad(w, 22);
        w.RunCommand(QStringLiteral("find"));
        QVERIFY(w.grdPage.ColIndex(QStringLiteral("Code")) >= 1);
        // The row is searched for by bill code, so the test does not depend on the sort order or
        // on other rows. If the bill is not listed, row stays -1 and the check after the loop
        // stops the test.
        int row = -1;
        for (int r = w.grdPage.FixedRows(); r < w.grdPage.Rows(); ++r)
            if (w.grdPage.TextMatrix(r, w.grdPage.ColIndex(QStringLiteral("Code"))) == QLatin1String("XS98601"))
                row = r;
        QVERIFY(row > 0);
        w.grdPage.SetRow(row);
        // The signal carries no position, so the row has to be set before it is emitted. Emitting
        // it also tests the connection to the window, where the call to ProcSeeOrder() above went
        // in directly.
        emit w.grdPage.DblClick();
        dlgOrder *bill = openBillWindow();
        QVERIFY(bill);
        QVERIFY2(bill->windowTitle().contains(QStringLiteral("[查看模式]")), qPrintable(bill->windowTitle()));
        // A bill left open would be found by the next call of openBillWindow() and could make a
        // later check pass or fail wrongly.
        bill->close();
        delete bill;
    }

    // The "..." of a goods, customer or vendor field opens its picker, and what is picked
    // becomes the field's text, which the next run searches for.
    void pickers_data() { TestDb::AddKinds(); }
    void pickers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        DbAdo &db = *env.Db();
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const char *row : {"(98611, 'XS98611', 41, '甲公司', 100)", "(98612, 'XS98612', 41, '乙公司', 50)"})
            QVERIFY(exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, TotalPrice, FlagE, BillDate) Values ")
                                 + QString::fromUtf8(row).replace(QStringLiteral(")"), QStringLiteral(", 0, '") + now + QStringLiteral("')"))));

        frmReport w;
        w.Init(21, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        QList<int> asked;
        // Stands in for opening a picker window: it notes which list was asked for and answers at
        // once. The answer goes to the opener by method name, so SetControlText must stay a slot
        // or invokable method with exactly these three parameter types.
        w.openPicker = [&](QObject *opener, const PickerRequest &r) {
            asked << r.listType;
            QMetaObject::invokeMethod(opener, "SetControlText", Q_ARG(QString, QStringLiteral("C2")),
                                      Q_ARG(QString, QStringLiteral("乙公司")), Q_ARG(int, 7));
            return OpenResult{};
        };
        w.Load();
        QCOMPARE(w.cmbField[0]->property("key").toString(), QStringLiteral("Customer"));
        // The window is never shown, so isVisible() would be false for the button in any case.
        // isVisibleTo() tells whether it would appear once the window does.
        QVERIFY(w.cmdField[0]->isVisibleTo(&w));
        w.cmdField[0]->click();
        QCOMPARE(asked, QList<int>{2});
        // Of the code "C2" and the name passed back, the customer field takes the name, which is
        // also what the bills store in Customer.
        QCOMPARE(w.cmbField[0]->currentText(), QStringLiteral("乙公司"));
        w.RunCommand(QStringLiteral("find"));
        const int col = w.grdPage.ColIndex(QStringLiteral("Customer"));
        QVERIFY(col >= 0);
        // Both customers have a bill of the same type and time, so the first data row shows
        // whether the picked name was used as a condition.
        QCOMPARE(w.grdPage.TextMatrix(w.grdPage.FixedRows(), col), QStringLiteral("乙公司"));
        QVERIFY(env.msg.calls.isEmpty());

        // Vendors come from list 1.
        frmReport vendors;
        vendors.Init(31, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        // The copied function still refers to the same asked list, so the vendor request is added
        // behind the customer one and the list becomes 2, 1.
        vendors.openPicker = w.openPicker;
        vendors.Load();
        QCOMPARE(vendors.cmbField[0]->property("key").toString(), QStringLiteral("Vender"));
        vendors.cmdField[0]->click();
        QCOMPARE(asked, (QList<int>{2, 1}));
        QCOMPARE(vendors.cmbField[0]->currentText(), QStringLiteral("乙公司"));
    }

    // "生成领用单" of the goods-use analysis saves a goods-use bill of the goods rows shown (not
    // the total row) at their quantity and average cost and opens it; an empty result or a
    // cell that is not a number builds nothing.
    void goodsUseBill_data() { TestDb::AddKinds(); }
    void goodsUseBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        DbAdo &db = *env.Db();
        const QString bills = QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=51");
        frmReport w;
        w.Init(2417, QStringLiteral("AnlyList"), QString(), true);
        w.Load();
        QCOMPARE(w.Def().id, 2417);
        // The command must be second in this analysis's menu, right after 1, and needs neither the
        // debug flag nor a file path.
        QVERIFY(frmReport::PopupMenuItems(0, 2417, false, false).at(1).id == 9);

        w.RunCommand(QStringLiteral("find"));
        // No message may be waiting here, so that the text checked next is known to come from
        // command 9 and not from the search.
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        w.RunMenuCommand(9);
        QCOMPARE(env.msg.LastText(), QStringLiteral("没有可以生成领用单的商品！"));
        QCOMPARE(column(db, bills), QStringList{"0"});

        QVERIFY(exec(db, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (98621, 'G1', '浴巾', '条', 2.5)")));
        QVERIFY(exec(db, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (98622, 'G2', '拖鞋', '双', 4)")));
        // The report lists the stock rows as they stand; the issue's own stock check counts
        // the movements, which this fixture does not make.
        gParmSet().AllowZeroKC = 1;
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'G1', 5)")));
        // Goods with a stock of 0 do not reach the result, which is why the row count below allows
        // for one goods row and not two.
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'G2', 0)")));
        env.msg.calls.clear();
        w.chkShowZJ->setChecked(true);
        w.RunCommand(QStringLiteral("find"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        const int first = w.grdPage.FixedRows();
        QCOMPARE(w.grdPage.Rows(), first + 2);  // G1 and the total row
        const int priceCol = w.grdPage.ColIndex(QStringLiteral("AvgPrice"));
        QVERIFY(priceCol >= 0);
        const QString price = w.grdPage.TextMatrix(first, priceCol);
        // Puts a unit behind the number to make the cell unreadable as a price. The message must
        // name the cost price, and no bill may be saved, not even in part.
        w.grdPage.SetTextMatrix(first, priceCol, QStringLiteral("2.5元"));
        w.RunMenuCommand(9);
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("成本价")), qPrintable(env.msg.LastText()));
        QCOMPARE(column(db, bills), QStringList{"0"});

        // Puts the saved text back without a new search, so the same result must still be usable
        // after the refused attempt. The messages are cleared because the next check expects none.
        w.grdPage.SetTextMatrix(first, priceCol, price);
        env.msg.calls.clear();
        w.RunMenuCommand(9);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        // Comparing with a list of one value also proves that exactly one bill of type 51 was
        // made, the refused attempts having left none.
        QCOMPARE(column(db, QStringLiteral("Select Remark From JXC_IOCK Where OrderType=51")),
                 QStringList{QStringLiteral("由货品领用产生")});
        QCOMPARE(column(db, QStringLiteral("Select OutCK From JXC_IOCK Where OrderType=51")), QStringList{"总仓"});
        // A line made from the total row would show up here as a second entry next to G1.
        QCOMPARE(column(db, QStringLiteral("Select L.CLCode From JXC_IOCKCJB L Inner Join JXC_IOCK H On L.BillCode = H.Code "
                                           "Where H.OrderType=51")),
                 QStringList{"G1"});
        // Checks amount and price in one number: 5 * 100 + 2.5 = 502.5. Swapped values would give
        // 2.5 * 100 + 5 = 255, and a missing line gives 0.
        QCOMPARE(column(db, QStringLiteral("Select L.Amount * 100 + L.Price From JXC_IOCKCJB L Inner Join JXC_IOCK H "
                                           "On L.BillCode = H.Code Where H.OrderType=51"))
                     .value(0)
                     .toDouble(),
                 502.5);
        dlgOrder *bill = openBillWindow();
        QVERIFY(bill);
        // The window shows the saved bill with its line, not a new empty one.
        QCOMPARE(QStringList{bill->Logic().Order().Code},
                 column(db, QStringLiteral("Select Code From JXC_IOCK Where OrderType=51")));
        QCOMPARE(bill->Logic().Lines.size(), 1);
        bill->close();
        delete bill;
    }

    // The "..." of a project field opens the contract list and the picked name becomes the
    // field's text.
    void projectPicker()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        DbAdo &sys = *gDbSys;
        // Three rows make up the report, tied together by grid type 98631: the grid itself, its
        // one column ProjName, and the analysis that uses them.
        QVERIFY(exec(sys, QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) "
                                         "Values (98631, 27, 1, 0, 0, 'JXC_IOCK', '项目单据')")));
        QVERIFY(exec(sys, QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, "
                                         "Format, IsHidden, SqlNo, SQLFlag, EditType) Values (9863101, 98631, 1, 'ProjName', "
                                         "'工程项目', '工程项目', 1200, 8, 1, '', 0, 0, 1, 'tpRead')")));
        QVERIFY(exec(sys, QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, IsTip, MsgID, IsHide) "
                                         "Values (98631, 1, 99, '98631', '项目单据', 98631, 'Select ProjName From JXC_IOCK', 0, 0, 0)")));
        // Has to come after the inserts and before the window loads, so that the new grid's
        // definition is there when the window needs it.
        InitGridDispFromDB();
        frmReport w;
        w.Init(98631, QStringLiteral("AnlyList"), QString(), true);
        QList<PickerRequest> asked;
        w.openPicker = [&](QObject *opener, const PickerRequest &r) {
            // Keeps the whole request and not just its list type, because the same request is used
            // at the end to build a real picker.
            asked << r;
            QMetaObject::invokeMethod(opener, "SetControlText", Q_ARG(QString, QStringLiteral("HT01")),
                                      Q_ARG(QString, QStringLiteral("东区改造")), Q_ARG(int, 3));
            return OpenResult{};
        };
        w.Load();
        QCOMPARE(w.cmbField[0]->property("key").toString(), QStringLiteral("ProjName"));
        QVERIFY(w.cmdField[0]->isVisibleTo(&w));
        w.cmdField[0]->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).listType, 4);
        QCOMPARE(w.cmbField[0]->currentText(), QStringLiteral("东区改造"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        // The list asked for is one the picker can show.
        QString error;
        // The function above took the place of the picker, so an unknown list type would go
        // unnoticed without this step. The picker is declared after w and so is destroyed first,
        // while the window it was given still exists.
        std::unique_ptr<frmDocument> picker(NewPicker(&w, asked.at(0), &error));
        QVERIFY2(picker, qPrintable(error));
    }

    void goodsPicker()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        frmReport w;
        w.Init(11, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        int opened = 0;
        // Goods go through a hook of their own, which hands over an object through SetMtl()
        // instead of texts through SetControlText().
        w.openGoodsPicker = [&](GoodsPickReceiver *receiver) {
            ++opened;
            auto m = std::make_shared<clsMtl>();
            m->Code = QStringLiteral("G9");
            m->name = QStringLiteral("浴巾");
            receiver->SetMtl(m);
        };
        w.Load();
        // Warehouse, then goods code: only the goods field has a picker.
        QCOMPARE(w.cmbField[1]->property("key").toString(), QStringLiteral("CLCode"));
        QVERIFY(!w.cmdField[0]->isVisibleTo(&w));
        QVERIFY(w.cmdField[1]->isVisibleTo(&w));
        w.cmdField[1]->click();
        QCOMPARE(opened, 1);
        // The goods field takes the code "G9" and not the name, unlike the customer and project
        // fields. The warehouse field must keep its "所有", so the picked goods reach just the field
        // whose button was clicked.
        QCOMPARE(w.cmbField[1]->currentText(), QStringLiteral("G9"));
        QCOMPARE(w.cmbField[0]->currentText(), QStringLiteral("所有"));
    }

    // "初始化未上线用户次数" of the operators' activity adds the empty month rows of the chosen
    // month; without a month it asks for one.
    void initUserOper_data() { TestDb::AddKinds(); }
    void initUserOper()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        DbAdo &db = *env.Db();
        frmReport w;
        w.Init(519, QStringLiteral("AnlyList"), QString(), true);
        w.Load();
        QCOMPARE(w.Def().id, 519);
        w.txtYear->setValue(2025);
        w.cmbPeriod->setCurrentIndex(-1);  // no month chosen
        w.RunMenuCommand(19);
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选择时期！"));
        // The refused call must add nothing. The 0 also shows that the month starts empty, so the
        // rows counted at the end come from the second call.
        QCOMPARE(column(db, "Select Count(*) From Sys_Log Where TJYear=2025 And TJMonth=3"), QStringList{"0"});
        // The list of months counts from 0, so index 2 is March, the TJMonth=3 in the queries.
        w.cmbPeriod->setCurrentIndex(2);
        env.msg.calls.clear();
        w.RunMenuCommand(19);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        // With no rows for the month beforehand, the command adds as many as there are users, so
        // the two counts must be equal.
        QCOMPARE(column(db, "Select Count(*) From Sys_Log Where TJYear=2025 And TJMonth=3"),
                 column(db, "Select Count(*) From Sys_Users"));
    }

    // The placement is kept per mode: normal and reminder windows each come back as closed.
    void placement()
    {
        TESTDB_OPEN(env, TestDb::Local);
        FrmReportTest::AsShippedAdministrator();
        {
            frmReport w;
            // The window lives on the stack. With delete-on-close left on, Qt would try to delete
            // it after close() and it would be destroyed twice.
            w.setAttribute(Qt::WA_DeleteOnClose, false);
            w.Init(11, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
            w.Load();
            w.show();
            w.resize(780, 560);
            // The splitter is reached as the grandparent of the tree, so a change in how the
            // window nests its widgets shows up in the check on the next line.
            auto *split = w.treeGroup->parentWidget()->parentWidget();
            QVERIFY(qobject_cast<QSplitter *>(split));
            // The two parts add up to the window width of 780. Both are set after show() and
            // resize(), since a later resize would share out the width again.
            qobject_cast<QSplitter *>(split)->setSizes({200, 580});
            w.close();
        }
        // The first window was closed and destroyed at the end of its block, so the size and the
        // splitter position can only come from what was stored.
        frmReport again;
        again.setAttribute(Qt::WA_DeleteOnClose, false);
        again.Init(11, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        again.Load();
        again.show();
        QCOMPARE(again.size(), QSize(780, 560));
        QCOMPARE(qobject_cast<QSplitter *>(again.treeGroup->parentWidget()->parentWidget())->sizes().value(0), 200);
        frmReport remind;
        remind.Init(11, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
        // The flag is set before Load(), and the saved size of the normal window must then not be
        // applied to this one.
        remind.SetRemindFlag();
        remind.Load();
        QVERIFY(remind.size() != QSize(780, 560));
    }
};

SPADESK_TEST_MAIN(TstFrmReportMenus)
} // namespace tst_frmreportmenus
#include "tst_frmreportmenus.moc"

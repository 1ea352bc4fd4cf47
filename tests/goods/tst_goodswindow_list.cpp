// The goods window's list on both engines: lists by group (descendants not yet loaded in the
// tree included) and by bound search values, goods dragged onto a group, goods of one name,
// the list's export, and picking for an opener: the row handed over, a picker that outlives
// its opener, the picker's placement, goods received and the line grid receiver.

#include "FlexGrid.h"
#include "GoodsCatalog.h"
#include "GoodsTestUtil.h"
#include "GoodsWindow.h"
#include "GoodsWindowFixture.h"
#include "RunState.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "frmGoods.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlIndex.h"

#include <QMimeData>
#include <QPointer>
#include <QSplitter>
#include <QtTest>

namespace tst_goodswindow_list
{
using namespace GoodsTest;
using namespace GoodsWindowTest;

namespace
{
class FakeReceiver : public GoodsPickReceiver
{
public:
    explicit FakeReceiver(const QString &name) : m_name(name) {}
    QString ReceiverName() const override { return m_name; }
    void SetMtl(const clsMtlPtr &m) override { set << m; }
    bool InsertMtl(const clsMtlPtr &m) override { inserted << m; return true; }
    bool InsertMtlBom(const clsMtlPtr &m) override { boms << m; return true; }
    QList<clsMtlPtr> set, inserted, boms;

private:
    QString m_name;
};

// A receiver that is a window of its own (a bill window, a goods window): it may be deleted
// while a picker it opened stays open.
class WindowReceiver : public QObject, public FakeReceiver
{
public:
    WindowReceiver() : FakeReceiver(QStringLiteral("dlgOrder")) {}
};
}  // namespace

class TestGoodsWindowList : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A group lists its goods and those of every group below it, also of groups the tree
    // has not loaded; the one top group lists all; a search looks in every group, with its
    // value bound (a quote is a character like any other).
    void listAndSearch_data() { TestDb::AddKinds(); }
    void listAndSearch()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (13, 4, 'Q1', ?)", {"O'Neil 茶"}));
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        QCOMPARE(codes(w.grdPage), (QStringList{"A01", "A02", "B01", "Q1"}));
        // A group the tree has not loaded counts as well.
        if (w.treeGroup.Nodes().Find("3K"))
            w.treeGroup.Nodes().Remove("3K");

        w.NodeClick(w.treeGroup.Nodes().Find("2K"));
        QCOMPARE(w.mstrNodeIndexs, QStringLiteral("2,3"));
        QCOMPARE(codes(w.grdPage), (QStringList{"A01", "A02"}));
        w.NodeClick(w.treeGroup.Nodes().Find("4K"));
        QCOMPARE(codes(w.grdPage), (QStringList{"B01", "Q1"}));

        w.mFindKey = "Name";
        w.mFindKind = 1;
        w.mFindValue = "汁";
        w.ProcFind();
        QCOMPARE(codes(w.grdPage), QStringList{"A02"});
        w.mFindValue = "O'Neil";
        w.ProcFind();
        QCOMPARE(codes(w.grdPage), QStringList{"Q1"});
        // "%" and "_" are characters to find, not wildcards.
        for (const char *wild : {"%", "_", "\\"}) {
            w.mFindValue = wild;
            w.ProcFind();
            QCOMPARE(codes(w.grdPage), QStringList());
        }
        QVERIFY(db.ExecuteSqlParams("Update Pub_CJB Set Name = ? Where Code = 'Q1'", {"50%_茶"}));
        w.mFindValue = "0%_";
        w.ProcFind();
        QCOMPARE(codes(w.grdPage), QStringList{"Q1"});
        w.mFindValue = "所有";
        w.ProcFind();  // no condition: the selected group again
        QCOMPARE(codes(w.grdPage), (QStringList{"B01", "Q1"}));

        w.NodeClick(w.treeGroup.Nodes().Find("1K"));
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 4);

        // Goods dropped on a group move there; the top group and the selected one refuse.
        w.treeGroup.SetSelectedItem(w.treeGroup.Nodes().Find("4K"));
        selectRows(w.grdPage, {"A01", "Q1"});
        QVERIFY(!w.DropOnNode(w.treeGroup.Nodes().Find("4K")));
        QVERIFY(w.DropOnNode(w.treeGroup.Nodes().Find("2K")));
        QCOMPARE(codes(w.grdPage), (QStringList{"A01", "A02", "Q1"}));
        QCOMPARE(count(db, "Select ID From Pub_CJB Where GroupID=2"), 2);
    }

    // Goods rows dragged from the list onto a group move there: only rows of this window's
    // list, only onto a group other than the top one and the selected one.
    void dragGoodsOntoAGroup_data() { TestDb::AddKinds(); }
    void dragGoodsOntoAGroup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        QCOMPARE(w.grdPage.OLEDragMode(), 1);
        QCOMPARE(w.treeGroup.OLEDropMode(), 1);
        TreeNodePtr under;
        w.treeGroup.SetHitTester([&](double, double) { return under; });
        w.NodeClick(w.treeGroup.Nodes().Find("2K"));
        w.treeGroup.SetSelectedItem(w.treeGroup.Nodes().Find("2K"));
        selectRows(w.grdPage, {"A01"});
        QMimeData rows;
        rows.setData(QString::fromLatin1(FlexGrid::RowsMimeType), QByteArray("1"));

        // Rows of another grid are not goods of this list.
        FlexGrid other;
        gDragSource = &other;
        under = w.treeGroup.Nodes().Find("4K");
        int effect = TreeCtl::deMove;
        w.GroupDragOver(&rows, effect, 0, 0, TreeCtl::dsOver);
        QCOMPARE(effect, int(TreeCtl::deNone));

        int allowed = 0;
        emit w.grdPage.OLEStartDrag(&rows, allowed);
        QCOMPARE(allowed, int(TreeCtl::deMove));
        under = w.treeGroup.Nodes().Find("2K");  // the selected group
        effect = TreeCtl::deMove;
        w.GroupDragOver(&rows, effect, 0, 0, TreeCtl::dsOver);
        QCOMPARE(effect, int(TreeCtl::deNone));
        QVERIFY(!w.treeGroup.DropHighlight());
        under = w.treeGroup.Nodes().Find("4K");
        w.GroupDragOver(&rows, effect, 0, 0, TreeCtl::dsOver);
        QCOMPARE(effect, int(TreeCtl::deMove));
        QCOMPARE(w.treeGroup.DropHighlight(), under);
        QVERIFY(w.GroupDrop(&rows, effect));
        QVERIFY(!w.treeGroup.DropHighlight());
        QCOMPARE(count(db, "Select ID From Pub_CJB Where GroupID=4"), 2);
        QCOMPARE(w.treeGroup.SelectedItem(), under);
        QCOMPARE(codes(w.grdPage), (QStringList{"A01", "B01"}));

        // A drop with no target shown moves nothing.
        QVERIFY(!w.GroupDrop(&rows, effect));
        QCOMPARE(effect, int(TreeCtl::deNone));

        // The picker's list is not dragged from.
        GoodsWindow picker;
        FakeReceiver r("dlgOrder");
        open(picker, ui, 0, 1, &r);
        QCOMPARE(picker.grdPage.OLEDragMode(), 0);
    }

    // Choosing a search field prepares its controls: a date column a range of days, a field
    // whose input form offers a list the list after "所有", any other a typed value.
    void searchFieldControls()
    {
        TESTDB_OPEN(env, TestDb::Local);
        seed(*env.Db());
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, "
                                   "IsHidden, SQLFlag) Values (499, 4, 99, 'LastDate', '最近日期', '最近日期', 900, 7, 0, 1)"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, "
                                   "IsHidden, SQLFlag) Values (498, 4, 98, 'Unit', '单位', '单位', 700, 8, 0, 1)"));
        QVERIFY(gDbSys->ExecuteSql("Delete From DBTblField Where ObjID=4"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into DBTblField (ID, ObjID, Code, Title, Style) Values (49801, 4, 'Unit', '单位', 1)"));
        QVERIFY(gDbSys->ExecuteSql("Insert Into DBTblField (ID, ObjID, Code, Title, Style) Values (49802, 4, 'Name', '名称', 0)"));
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);

        GoodsWindow::SearchField f = w.ChooseSearchField(QStringLiteral("最近日期"));
        QVERIFY(f.found && f.dateRange && !f.valueList);
        QCOMPARE(w.mFindKey, QStringLiteral("LastDate"));
        QCOMPARE(w.mFindKind, 0);
        w.mFindStart = QDate(2026, 2, 1);
        w.mFindEnd = QDate(2026, 2, 28);
        QCOMPARE(w.GetFindCondition().sql, QStringLiteral(" LastDate>= #2026-02-01 00:00:00# And LastDate<=#2026-02-28 23:59:59# "));

        f = w.ChooseSearchField(QStringLiteral("单位"));
        QVERIFY(f.found && !f.dateRange && f.valueList);
        QCOMPARE(w.mFindKind, 1);
        QVERIFY(!f.values.isEmpty());
        QCOMPARE(f.values.first().text, QStringLiteral("所有"));

        f = w.ChooseSearchField(QStringLiteral("名称"));
        QVERIFY(f.found && !f.dateRange && !f.valueList);
        QCOMPARE(w.mFindKey, QStringLiteral("Name"));
        w.mFindValue = QStringLiteral("所有");
        QVERIFY(w.GetFindCondition().sql.isEmpty());

        QVERIFY(!w.ChooseSearchField(QStringLiteral("没有")).found);
        QCOMPARE(w.mFindKey, QStringLiteral("Name"));
    }

    // Goods sharing a name are listed together, only within the operator's groups.
    void findSameWithinPermission_data() { TestDb::AddKinds(); }
    void findSameWithinPermission()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (20, 2, 'A09', '可乐')"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (21, 4, 'B09', '可乐')"));
        FlexGrid g;
        MakeGrid(g, {"ID", "Code", "Name"});
        QVERIFY(LoadGoodsGrid(g, db, GoodsFindSameSql("v_Pub_CJB", "Name", QString())));
        QCOMPARE(codes(g), (QStringList{"A01", "A09", "B09"}));
        QVERIFY(LoadGoodsGrid(g, db, GoodsFindSameSql("v_Pub_CJB", "Name", "GroupID In (2,0)")));
        QCOMPARE(codes(g), (QStringList{"A01", "A09"}));
        QVERIFY(!LoadGoodsGrid(g, db, GoodsFindSameSql("v_Pub_CJB", "Name", "GroupID In (4,0)")));
    }

    // In picker mode a double-click hands the row's own line (list price = sale price) to
    // the opener's field, line grid or bill of materials; "插入商品" hands every selected row.
    void picking_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("textBox");
        QTest::newRow("line grid") << "dlgOrder" << false;
        QTest::newRow("field") << "dlgOrder" << true;
        QTest::newRow("goods window") << "frmGoods" << false;
    }
    void picking()
    {
        QFETCH(QString, opener);
        QFETCH(bool, textBox);
        TESTDB_OPEN(env, 0);
        seed(*env.Db());
        FakeReceiver r(opener);
        GoodsWindow w;
        FakeUi ui;
        open(w, ui, 0, 1, &r);
        if (textBox)
            w.SetEditTextBox();
        w.grdPage.SetRow(0);
        w.DblClick();  // the header row hands nothing
        const int row = w.grdPage.FindRow("A02", -1, w.grdPage.ColIndex("Code"));
        w.grdPage.SetRow(row);
        w.DblClick();
        const QList<clsMtlPtr> &got = textBox ? r.set : opener == "frmGoods" ? r.boms : r.inserted;
        QCOMPARE(r.set.size() + r.boms.size() + r.inserted.size(), 1);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first(), w.grdPage.RowObject<clsMtl>(row));
        QCOMPARE(got.first()->OriginPrice(), 12.0);
        QVERIFY(ui.requests.isEmpty());

        selectRows(w.grdPage, {"A01", "B01"});
        w.ProcCommand(1);
        QCOMPARE(r.boms.size() + r.inserted.size(), textBox ? 2 : 3);
    }

    // A picker left open after its opener was deleted hands nothing to it: the picker window
    // closes with its opener, and the logic of one still open has no opener any more.
    void pickerOutlivesOpener()
    {
        TESTDB_OPEN(env, TestDb::Local);
        seed(*env.Db());
        InitGridDispFromDB();
        auto *opener = new WindowReceiver;
        QPointer<frmGoods> picker = OpenGoodsPicker(opener, nullptr, false, false);
        QVERIFY(picker);
        QVERIFY(picker->isVisible());

        GoodsWindow w;
        FakeUi ui;
        open(w, ui, 0, 1, opener);
        QCOMPARE(w.Opener(), static_cast<GoodsPickReceiver *>(opener));
        delete opener;
        QVERIFY(!w.Opener());
        w.grdPage.SetRow(w.grdPage.FindRow("A02", -1, w.grdPage.ColIndex("Code")));
        w.DblClick();
        selectRows(w.grdPage, {"A01"});
        w.ProcCommand(1);
        w.ProcReplaceMtl();
        QVERIFY(ui.requests.isEmpty());

        QTRY_VERIFY(picker.isNull());
    }

    // Each kind of opener keeps its own placement of the goods picker; the split between the
    // detail pages and the pictures is kept too.
    void pickerPlacementAndSplit()
    {
        TESTDB_OPEN(env, TestDb::Local);
        seed(*env.Db());
        InitGridDispFromDB();
        FakeReceiver order(QStringLiteral("dlgOrder")), input(QStringLiteral("dlgInputEx"));
        auto openFor = [](GoodsPickReceiver *r) {
            QPointer<frmGoods> p = OpenGoodsPicker(r, nullptr, false, false);
            QCoreApplication::processEvents();  // the stored pane sizes come back once shown
            return p;
        };
        QPointer<frmGoods> p = openFor(&order);
        QVERIFY(p);
        const QSize fresh = p->size();
        const QSize smaller = fresh - QSize(160, 90);
        p->resize(smaller);
        auto *split = p->findChild<QSplitter *>(QStringLiteral("elcProp"));
        QVERIFY(split);
        QCoreApplication::processEvents();
        const int total = split->sizes().value(0) + split->sizes().value(1);
        split->setSizes({total - 150, 150});
        const int tabs = split->sizes().value(0);
        p->close();
        QTRY_VERIFY(p.isNull());

        p = openFor(&input);
        QCOMPARE(p->size(), fresh);
        p->close();
        QTRY_VERIFY(p.isNull());

        p = openFor(&order);
        QCOMPARE(p->size(), smaller);
        QCOMPARE(p->findChild<QSplitter *>(QStringLiteral("elcProp"))->sizes().value(0), tabs);
        p->close();
        QTRY_VERIFY(p.isNull());
    }

    // Goods handed to the window join the catalogue in the selected group; a code it has is
    // refused with a message.
    void receiveGoods()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.NodeClick(w.treeGroup.Nodes().Find("4K"));
        QVERIFY(!w.InsertMtl(Line("a01", 1)));
        QCOMPARE(env.msg.LastText(), QStringLiteral("编码a01已经存在，请重新输入!"));
        QVERIFY(w.InsertMtl(Line("N01", 1)));
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='N01' And GroupID=4"), 1);
        QVERIFY(codes(w.grdPage).contains("N01"));
    }

    // The line grid receiver takes copies, skips a goods it holds and numbers its rows.
    void lineGridReceiver()
    {
        TestEnv env;
        FlexGrid g;
        MakeGrid(g, {"CLCode", "Amount"});
        LineGridReceiver r(g);
        const clsMtlPtr a = Line("A01", 0);
        QVERIFY(r.InsertMtl(a));
        QVERIFY(!r.InsertMtl(Line("a01", 2)));
        QVERIFY(r.InsertMtl(Line("B01", 2)));
        QCOMPARE(g.Rows(), 3);
        QVERIFY(g.RowObject<clsMtl>(1) != a);
        QCOMPARE(Cell(g, 1, "Amount"), QStringLiteral("1"));
        g.SetRow(0);
        r.ReplaceMtl(a);
        QCOMPARE(env.msg.LastText(), QStringLiteral("没有可供替换的行！"));
        g.SetRow(2);
        r.ReplaceMtl(Line("C01", 3));
        QCOMPARE(Cell(g, 2, "CLCode"), QStringLiteral("C01"));
    }

    // "导出" writes the list through the export of the program; what is not built says so.
    void toolbarExportAndNotAvailable()
    {
        TESTDB_OPEN(env, TestDb::Local);
        seed(*env.Db());
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.TopToolbar("Export");
        QCOMPARE(ui.exported, 1);
        w.TopToolbar("AdvSql");
        QCOMPARE(env.msg.LastText(), QStringLiteral("“高级查询”：此功能在当前版本中不可用。"));
        // "导入" opens the table import on the goods table and its groups.
        TableImportRequest imp;
        SetTableImporter([&imp](const TableImportRequest &r) {
            imp = r;
            return true;
        });
        w.TopToolbar("Import");
        SetTableImporter(nullptr);
        QCOMPARE(imp.table, QStringLiteral("Pub_CJB"));
        QCOMPARE(imp.tableGroup, QStringLiteral("Pub_CJGroup"));
        QCOMPARE(imp.caption, QStringLiteral("商品资料"));
        QVERIFY(imp.imported);
        // With the search in place its condition and values filter the list; the goods
        // table's fields go with it, so that it knows the numeric columns.
        int priceType = -1;
        gOpeners().reports.AdvancedSearch = [&](QWidget *, int gridType, const RecordsetPtr &rs, const QString &group,
                                                QString &cond, QVariantList &params) {
            priceType = rs ? rs->FieldType(rs->FieldIndex("SalePrice")) : -1;
            if (gridType != 4 || group != QStringLiteral("Pub_CJGroup"))
                return false;
            cond = QStringLiteral(" and SalePrice>=?");
            params = {10.0};
            return true;
        };
        w.TopToolbar("AdvSql");
        QVERIFY(priceType > 0);
        QCOMPARE(w.grdPage.Rows() - w.grdPage.FixedRows(), 2);
        gOpeners().reports.AdvancedSearch = nullptr;
        // "设置" opens the dictionaries on the goods' own connection.
        DictionaryRequest asked;
        gOpeners().records.Dictionary = [&asked](const DictionaryRequest &r) {
            asked = r;
            return OpenResult{};
        };
        w.TopToolbar("Set");
        QCOMPARE(asked.db, &w.Db());
        QVERIFY(asked.showNav && asked.typeKey.isEmpty());
        w.TopToolbar("ReCode");
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("商品资料不能重新编码：库存、单据明细、价格和物料清单都按编码指向商品")));
    }
};

SPADESK_TEST_MAIN(TestGoodsWindowList)
} // namespace tst_goodswindow_list
#include "tst_goodswindow_list.moc"

// The goods window's logic on both engines: lists by group (descendants not yet loaded in
// the tree included) and by bound search values, the delete and code-change guards, in-grid
// writes, rights of the maintenance commands and pages, picking for an opener, the stock
// and bill-of-materials pages.

#include "FileDialogService.h"
#include "GoodsCatalog.h"
#include "GoodsTestUtil.h"
#include "GoodsWindow.h"
#include "InputExController.h"
#include "ControlItems.h"
#include "dlgInputEx.h"
#include "frmGoods.h"
#include "RunState.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlIndex.h"
#include "mdlRights.h"

#include <QImage>
#include <QPointer>
#include <QSplitter>
#include <QMimeData>
#include "WindowOpeners.h"

#include <QtTest>

using namespace GoodsTest;

namespace
{
// Groups: 1 "所有" (shipped) > 2 饮料 > 3 果汁, 1 > 4 食品. Goods A01 (2), A02 (3), B01 (4).
// The goods, groups and warehouses a new account set ships with are taken out first (the
// shipped 总仓 stays), so that the lists and stock rows hold exactly these.
void seed(DbAdo &db)
{
    QVERIFY(db.ExecuteSql("Delete From Pub_CJB"));
    QVERIFY(db.ExecuteSql("Delete From Pub_CJGroup Where ID <> 1"));
    QVERIFY(db.ExecuteSql("Delete From JXC_CK Where Name <> '总仓'"));
    const struct { int id, parent; const char *name; } groups[] = {{2, 1, "饮料"}, {3, 2, "果汁"}, {4, 1, "食品"}};
    for (const auto &g : groups)
        QVERIFY2(db.ExecuteSqlParams("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)",
                                     {g.id, g.parent, g.id, QString::number(g.id), QString::fromUtf8(g.name)}),
                 qPrintable(db.LastError()));
    const struct { int id, group; const char *code, *name; double sale; } goods[] = {
        {10, 2, "A01", "可乐", 8}, {11, 3, "A02", "橙汁", 12}, {12, 4, "B01", "瓜子", 10}};
    for (const auto &m : goods)
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, GroupID, Code, Name, SalePrice, CostPrice) Values (?, ?, ?, ?, ?, 1)",
                                    {m.id, m.group, QString::fromLatin1(m.code), QString::fromUtf8(m.name), m.sale}));
}

void setRight(int rightID, const QString &perm)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = rightID;
    p->RoleID = QString::number(rightID);
    p->PermString = perm;
    gPermDict.insert(p->Key(), p);
}

QStringList codes(const FlexGrid &g)
{
    QStringList c;
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        c << Cell(g, row, "Code");
    std::sort(c.begin(), c.end());
    return c;
}

int count(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs ? rs->RecordCount() : -1;
}

class FakeUi : public GoodsWindowUi
{
public:
    // Fields the record form sets before it saves.
    QVariantMap values;
    QList<GoodsRecordRequest> requests;
    QString error;
    int EditRecord(const GoodsRecordRequest &req) override
    {
        requests << req;
        RecordsetPtr rs = OpenGoodsRecord(req);
        const int id = SaveGoodsRecord(req, *rs,
                                       [this](Recordset &r, QString *) {
                                           for (auto it = values.cbegin(); it != values.cend(); ++it)
                                               r.SetValue(it.key(), it.value());
                                           return true;
                                       },
                                       &error);
        return id > 0 ? 1 : 0;
    }
    int exported = 0;
    void ExportList(FlexGrid &, const QString &caption) override
    {
        ++exported;
        exportCaption = caption;
    }
    QString exportCaption;
    int imports = 0;
    void ImportBom(FlexGrid &) override { ++imports; }
};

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

// The window loaded on the account set as the navigator opens it.
void open(GoodsWindow &w, FakeUi &ui, int msgId = 1245, int mode = 0, GoodsPickReceiver *opener = nullptr)
{
    InitGridDispFromDB();
    w.SetUi(&ui);
    w.Init(mode, opener, nullptr);
    w.SetMsgID(msgId);
    w.Load();
}

// The maintenance window, with every right, on the bill-of-materials page of a goods.
void openBomOf(GoodsWindow &w, FakeUi &ui, const char *code)
{
    setRight(1245, "AAAAAAAAAA");
    open(w, ui);
    w.grdPage.SetRow(w.grdPage.FindRow(QLatin1String(code), -1, w.grdPage.ColIndex("Code")));
    w.TabSwitch(GoodsWindow::PageBom);
}

void selectRows(FlexGrid &g, const QStringList &wanted)
{
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        g.SetIsSelected(row, wanted.contains(Cell(g, row, "Code")));
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        if (wanted.contains(Cell(g, row, "Code"))) {
            g.SetRow(row);
            break;
        }
    for (int row = g.FixedRows(); row < g.Rows(); ++row)
        g.SetIsSelected(row, wanted.contains(Cell(g, row, "Code")));
}
}  // namespace

class TestGoodsWindow : public QObject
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

    // A delete is refused as a whole for an unsaved row or goods with stock or bill lines;
    // otherwise the goods and their empty stock rows go together and then the grid rows.
    void deleteGuards_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("busy");  // what the second selected goods has
        QTest::addColumn<bool>("deleted");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "plain")) << kind << "" << true;
            QTest::newRow(qPrintable(k + "stock")) << kind << "stock" << false;
            QTest::newRow(qPrintable(k + "bill line")) << kind << "line" << false;
            QTest::newRow(qPrintable(k + "unsaved row")) << kind << "unsaved" << false;
        }
    }
    void deleteGuards()
    {
        QFETCH(int, kind);
        QFETCH(QString, busy);
        QFETCH(bool, deleted);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'A01', 0)"));
        if (busy == "stock")
            QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'B01', 3)"));
        if (busy == "line")
            QVERIFY(AddMovement(db, 1, "RK001", "总仓", "B01", 1, 1));
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        if (busy == "unsaved")
            w.grdPage.RowObject<clsMtl>(3)->ID = 0;
        selectRows(w.grdPage, {"A01", "B01"});
        env.msg.Answer(MsgService::Yes);
        w.ProcDelMtlInfo();
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code In ('A01', 'B01')"), deleted ? 0 : 2);
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CLCode='A01'"), deleted ? 0 : 1);
        QCOMPARE(codes(w.grdPage), deleted ? QStringList{"A02"} : (QStringList{"A01", "A02", "B01"}));
        if (!deleted)
            QVERIFY2(env.msg.LastText().contains("不能删除"), qPrintable(env.msg.LastText()));
    }

    // A code change carries the goods' price rows and bills of materials; it is refused
    // while stock rows or bill lines refer to the old code, and a code another goods has is
    // refused; a refused save changes nothing.
    void codeChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("refusal");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "carried")) << kind << "A01X" << false << "";
            QTest::newRow(qPrintable(k + "name only, with lines")) << kind << "A01" << true << "";
            QTest::newRow(qPrintable(k + "lines refuse")) << kind << "A01X" << true << "不能修改编码";
            QTest::newRow(qPrintable(k + "taken")) << kind << "b01" << false << "已经存在";
            QTest::newRow(qPrintable(k + "empty")) << kind << " " << false << "编码不能为空";
        }
    }
    void codeChange()
    {
        QFETCH(int, kind);
        QFETCH(QString, newCode);
        QFETCH(bool, withLine);
        QFETCH(QString, refusal);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJPrice (ID, Code, SalePrice) Values (1, 'A01', 9)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (1, 'A01', 'B01', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (2, 'A02', 'A01', 1)"));
        if (withLine)
            QVERIFY(AddMovement(db, 1, "RK001", "总仓", "A01", 1, 1));
        GoodsRecordRequest req;
        req.operation = 3;
        req.recordId = 10;
        req.db = &db;
        RecordsetPtr rs = OpenGoodsRecord(req);
        QString error;
        const int id = SaveGoodsRecord(req, *rs,
                                       [&](Recordset &r, QString *) {
                                           return r.SetValue("Code", newCode) && r.SetValue("Name", "百事可乐");
                                       },
                                       &error);
        const QString code = refusal.isEmpty() ? newCode : QStringLiteral("A01");
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(id, refusal.isEmpty() ? 10 : 0);
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='" + code + "' And ID=10"), 1);
        QCOMPARE(count(db, "Select ID From Pub_CJPrice Where Code='" + code + "'"), 1);
        QCOMPARE(count(db, "Select ID From SC_BOM Where ParentCode='" + code + "'"), 1);
        QCOMPARE(count(db, "Select ID From SC_BOM Where Code='" + code + "'"), 1);
        if (withLine) {
            RecordsetPtr line = db.OpenRecordset("Select CLName From JXC_IOCKCJB Where ID=1");
            QCOMPARE(line->Value("CLName").toString(), refusal.isEmpty() ? QStringLiteral("百事可乐") : QString());
        }
    }

    // Cells of the list are written bound into the goods table's column of the grid's key; a
    // refused write keeps the old value and says why.
    void gridWrite_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // empty: refused
        QTest::addColumn<QString>("stored");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "text with a quote")) << kind << "Name" << "O'Neil" << "O'Neil" << "O'Neil";
            QTest::newRow(qPrintable(k + "number")) << kind << "SalePrice" << "12.5" << "12.5" << "12.5";
            QTest::newRow(qPrintable(k + "number with a unit")) << kind << "SalePrice" << QStringLiteral("12元") << "" << "8";
            QTest::newRow(qPrintable(k + "letters")) << kind << "SalePrice" << "abc" << "" << "8";
            QTest::newRow(qPrintable(k + "price emptied")) << kind << "SalePrice" << "" << "" << "8";
            QTest::newRow(qPrintable(k + "name emptied")) << kind << "Name" << " " << "" << QStringLiteral("可乐");
            QTest::newRow(qPrintable(k + "not a column")) << kind << "GroupCode" << "x" << "" << "";
            QTest::newRow(qPrintable(k + "code taken")) << kind << "Code" << "B01" << "" << "A01";
            QTest::newRow(qPrintable(k + "code free")) << kind << "Code" << "A01N" << "A01N" << "A01N";
        }
    }
    void gridWrite()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        FlexGrid &g = w.grdPage;
        if (g.ColIndex(key) < 0) {  // a column the layout lacks
            g.SetCols(g.Cols() + 1);
            g.SetColKey(g.Cols() - 1, key);
        }
        const int col = g.ColIndex(key);
        const int row = g.FindRow("A01", -1, g.ColIndex("Code"));
        const QString before = g.TextMatrix(row, col);
        QVERIFY(g.BeginEdit(row, col));
        g.SetEditText(text);
        g.CommitEdit();
        QCOMPARE(g.TextMatrix(row, col), shown.isEmpty() ? before : shown);
        if (shown.isEmpty()) {
            QVERIFY(env.msg.LastText().startsWith("修改没有保存"));
            // The cell is edited again with what was typed.
            QTRY_VERIFY(g.IsEditing());
            QCOMPARE(g.EditRow(), row);
            QCOMPARE(g.EditCol(), col);
            QCOMPARE(g.EditText(), text);
        }
        if (!stored.isEmpty()) {
            RecordsetPtr rs = db.OpenRecordset("Select * From Pub_CJB Where ID=10");
            QCOMPARE(rs->Value(key == "SalePrice" ? "SalePrice" : key).toString(), stored);
        }
    }

    // Adding, adding alike and deleting check right 1245 when the window has no command
    // id; pages follow the rights of the command id.
    void rights()
    {
        TESTDB_OPEN(env, 0);
        seed(*env.Db());
        setRight(1245, "AXXXAXXXXX");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui, 0);
        w.TopToolbar("Add");
        w.ProcCommand(1060);
        w.grdPage.SetRow(1);
        w.TopToolbar("AddSame");
        QVERIFY(ui.requests.isEmpty());
        QCOMPARE(env.msg.calls.size(), 3);
        env.msg.Clear();
        w.ProcDelMtlInfo();
        QCOMPARE(env.msg.calls.size(), 1);  // the refusal, no question
        QCOMPARE(count(*env.Db(), "Select ID From Pub_CJB"), 3);
        QVERIFY(!w.PageVisible(GoodsWindow::PageBom));  // no command id: no bill of materials

        GoodsWindow w2;
        open(w2, ui, 1245);
        QVERIFY(!w2.PageVisible(GoodsWindow::PageBom));  // operation 6 refused
        QVERIFY(!w2.PagesEditable());                     // operation 3 refused
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w3;
        open(w3, ui, 1245);
        QVERIFY(w3.PageVisible(GoodsWindow::PageBom));
        ui.values = {{"Code", "C01"}, {"Name", "花生"}, {"Unit", "袋"}};
        w3.NodeClick(w3.treeGroup.Nodes().Find("4K"));
        w3.TopToolbar("Add");
        QCOMPARE(ui.requests.size(), 1);
        QVERIFY2(ui.error.isEmpty(), qPrintable(ui.error));
        RecordsetPtr rs = env.Db()->OpenRecordset("Select GroupID From Pub_CJB Where Code='C01'");
        QCOMPARE(rs->Value(0).toInt(), 4);
        QVERIFY(codes(w3.grdPage).contains("C01"));
    }

    // New goods are made in the record form the goods window opens: code, name, unit and
    // sale price are required, a price must be a number (named in the message), and goods
    // belong to a group, which can be made at the top level; nothing is saved until all of it
    // is there.
    void newGoodsNeedUnitPriceAndGroup_data() { TestDb::AddKinds(); }
    void newGoodsNeedUnitPriceAndGroup()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        // No group chosen: refused before the form opens.
        w.TopToolbar("Add");
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选定分组！"));
        QVERIFY(ui.requests.isEmpty());
        GoodsRecordRequest bare;
        bare.db = &db;
        RecordsetPtr rs = OpenGoodsRecord(bare);
        QString error;
        QCOMPARE(SaveGoodsRecord(bare, *rs, [](Recordset &r, QString *) { return r.SetValue("Code", "C08") && r.SetValue("Unit", "瓶"); },
                                 &error),
                 0);
        QCOMPARE(error, QStringLiteral("请选定分组！"));

        // 同级 with no group chosen makes a top-level goods group under the top node; it is
        // selected at once and shows again when the window is opened anew.
        QVERIFY(!w.treeGroup.SelectedItem());
        const qsizetype said = env.msg.calls.size();
        SetGroupInputDialog([](const QString &, const QString &, const QString &, QString &code, QString &name) {
            code = "09";
            name = QStringLiteral("水果");
            return true;
        });
        w.GroupToolbar("GroupAdd");
        QCOMPARE(env.msg.calls.size(), said);
        RecordsetPtr group = db.OpenRecordset("Select ID, ParentID From Pub_CJGroup Where Name='水果'");
        QVERIFY(group && !group->Eof());
        const QString key = QString::number(group->Value("ID").toInt()) + QLatin1Char('K');
        QCOMPARE(group->Value("ParentID").toInt(), 1);  // under the top node "所有"
        QVERIFY(w.treeGroup.SelectedItem());
        QCOMPARE(w.treeGroup.SelectedItem()->Key(), key);
        GoodsWindow again;
        open(again, ui);
        QVERIFY(again.treeGroup.Nodes().Find(key));

        GoodsRecordRequest req;
        req.groupId = 2;
        req.db = &db;
        dlgInputEx dlg;
        InitGoodsRecordForm(dlg, req);
        dlg.LoadForm();
        QVERIFY(dlg.Ctl().Items());
        ControlItems &items = *dlg.Ctl().Items();
        items.GetItem("Code")->SetText("C09");
        items.GetItem("Name")->SetText(QStringLiteral("矿泉水"));
        const struct
        {
            const char *unit, *price, *message;
        } refused[] = {{"", "5", "单位不能为空"}, {"瓶", "", "售价不能为空"}, {"瓶", "12元", "售价"}, {"瓶", "abc", "售价"}};
        for (const auto &r : refused) {
            items.GetItem("Unit")->SetText(QString::fromUtf8(r.unit));
            items.GetItem("SalePrice")->SetText(QString::fromUtf8(r.price));
            env.msg.Clear();
            QVERIFY(!dlg.Ctl().SaveData(false));
            QVERIFY2(env.msg.LastText().contains(QString::fromUtf8(r.message)), qPrintable(env.msg.LastText()));
            QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='C09'"), 0);
        }
        items.GetItem("SalePrice")->SetText("5");
        QVERIFY(dlg.Ctl().SaveData(false));
        QCOMPARE(count(db, "Select ID From Pub_CJB Where Code='C09' And Unit='瓶' And SalePrice=5 And GroupID=2"), 1);
    }

    // A goods item saved without a short code gets the pinyin initials of its name; a short
    // code typed in stays.
    void shortCodeOnSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            QTest::newRow(qPrintable(k + "new, none typed")) << kind << 2 << "" << "SNZYAM";
            QTest::newRow(qPrintable(k + "new, blank typed")) << kind << 2 << "  " << "SNZYAM";
            QTest::newRow(qPrintable(k + "new, typed")) << kind << 2 << "sn1" << "sn1";
            QTest::newRow(qPrintable(k + "edited, none")) << kind << 3 << "" << "SNZYAM";
        }
    }
    void shortCodeOnSave()
    {
        QFETCH(int, kind);
        QFETCH(int, operation);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsRecordRequest req;
        req.operation = operation;
        req.recordId = operation == 3 ? 10 : 0;
        req.groupId = 2;
        req.db = &db;
        RecordsetPtr rs = OpenGoodsRecord(req);
        QVERIFY(rs);
        QString error;
        const int id = SaveGoodsRecord(req, *rs,
                                       [&](Recordset &r, QString *) {
                                           return r.SetValue("Code", operation == 3 ? "A01" : "S01")
                                                  && r.SetValue("Name", "桑拿足浴按摩") && r.SetValue("SName", typed)
                                                  && r.SetValue("Unit", "次");
                                       },
                                       &error);
        QVERIFY2(id > 0, qPrintable(error));
        RecordsetPtr back = db.OpenRecordset("Select SName From Pub_CJB Where ID=" + QString::number(id));
        QCOMPARE(back->Value(0).toString(), stored);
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

    // The stock page makes the missing stock rows; a limit goes to every selected goods.
    void stockPage_data() { TestDb::AddKinds(); }
    void stockPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into JXC_CK (ID, ParentID, OrderNo, Code, Name) Values (2, 0, 2, '02', '吧台')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount) Values ('吧台', 'A01', 4, 50)"));
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.TabSwitch(GoodsWindow::PageStock);
        selectRows(w.grdPage, {"A01", "B01"});
        w.LoadProp(GoodsWindow::PageStock, w.CurrentLine());
        FlexGrid &s = w.grdProp[0];
        QCOMPARE(s.Rows() - s.FixedRows(), 2);
        QCOMPARE(Cell(s, 2, "Amount"), QStringLiteral("4"));
        QCOMPARE(Cell(s, 2, "UpAmount"), QStringLiteral("50"));
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CLCode='A01'"), 2);

        bool cancel = false;
        w.BeforePropEdit(0, 2, s.ColIndex("Amount"), cancel);
        QVERIFY(cancel);
        // Letters in a limit are refused, naming the field; the typed text stays in the cell.
        QVERIFY(s.BeginEdit(2, s.ColIndex("DownAmount")));
        s.SetEditText("12.50x");
        QVERIFY(!s.CommitEdit());
        QVERIFY2(env.msg.LastText().contains(s.TextMatrix(0, s.ColIndex("DownAmount"))), qPrintable(env.msg.LastText()));
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CKName='吧台' And DownAmount=12.5"), 0);
        QTRY_VERIFY(s.IsEditing() && s.EditText() == QStringLiteral("12.50x"));
        s.SetEditText("12.50");
        QVERIFY(s.CommitEdit());
        QCOMPARE(Cell(s, 2, "DownAmount"), QStringLiteral("12.5"));
        QCOMPARE(count(db, "Select ID From JXC_CKCJB Where CKName='吧台' And DownAmount=12.5"), 2);
    }

    // Price rows: a numeric cell is written bound by the row's ID (an empty one refused with
    // the old value kept); the chosen row becomes the goods' own prices.
    void pricePage_data() { TestDb::AddKinds(); }
    void pricePage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJPrice (ID, Code, OrderNo, Name, CostPrice, SalePrice) "
                              "Values (5, 'A01', 1, '会员价', 3, 7)"));
        setRight(1245, "AAAAAAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        w.TabSwitch(GoodsWindow::PagePrice);
        FlexGrid &p = w.grdProp[1];
        QCOMPARE(p.Rows() - p.FixedRows(), 1);
        const int sale = p.ColIndex("SalePrice");
        QVERIFY(p.BeginEdit(1, sale));
        p.SetEditText("");
        p.CommitEdit();
        QCOMPARE(p.TextMatrix(1, sale), QStringLiteral("7"));
        QVERIFY(env.msg.LastText().startsWith("价格没有保存"));
        for (const QString &typed : {QStringLiteral("12元"), QStringLiteral("abc")}) {
            QVERIFY(p.BeginEdit(1, sale));
            p.SetEditText(typed);
            QVERIFY(!p.CommitEdit());
            QVERIFY2(env.msg.LastText().contains(p.TextMatrix(0, sale)), qPrintable(env.msg.LastText()));
            QTRY_VERIFY(p.IsEditing() && p.EditCol() == sale && p.EditText() == typed);
            p.CancelEdit();
        }
        QCOMPARE(count(db, "Select ID From Pub_CJPrice Where ID=5 And SalePrice=7"), 1);
        QVERIFY(p.BeginEdit(1, p.ColIndex("Name")));
        p.SetEditText("O'价");
        QVERIFY(p.CommitEdit());
        QVERIFY(p.BeginEdit(1, sale));
        p.SetEditText("9.5");
        QVERIFY(p.CommitEdit());
        QCOMPARE(count(db, "Select ID From Pub_CJPrice Where ID=5 And SalePrice=9.5 And Name='O''价'"), 1);

        p.SetRow(1);
        w.ProcCommand(1125);
        QCOMPARE(count(db, "Select ID From Pub_CJB Where ID=10 And CostPrice=3 And SalePrice=9.5"), 1);
        QCOMPARE(w.CurrentLine()->SalePrice, 9.5);
    }

    // Editing goods that have bill lines asks first and needs the audit right; copying names
    // or units into the lines asks (twice for units) and Cancel writes nothing.
    void editAndSyncGuards()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        seed(db);
        QVERIFY(AddMovement(db, 1, "RK001", "总仓", "A01", 1, 1));
        setRight(1245, "AAAAXAAAAA");
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        env.msg.Answer(MsgService::Cancel);
        w.ProcEditMtl();
        QVERIFY(ui.requests.isEmpty());
        env.msg.Answer(MsgService::OK);
        w.ProcEditMtl();
        QVERIFY(ui.requests.isEmpty());
        QVERIFY(env.msg.LastText().startsWith("您需要商品资料审核权限"));
        QVERIFY(env.msg.LastText().endsWith(RightsMenuHint()));

        w.grdPage.RowObject<clsMtl>(w.grdPage.Row())->Unit = "箱";
        env.msg.Clear();
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::Cancel);
        w.ProcCommand(13);
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(count(db, "Select ID From JXC_IOCKCJB Where Unit='箱'"), 0);
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::OK);
        w.ProcCommand(13);
        QCOMPARE(env.msg.LastText(), QStringLiteral("同步完成!"));
        QCOMPARE(count(db, "Select ID From JXC_IOCKCJB Where Unit='箱'"), 1);
    }

    // Components: not twice, not the goods itself; the list is stored in grid order.
    void bomPage_data() { TestDb::AddKinds(); }
    void bomPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        openBomOf(w, ui, "A01");
        env.msg.Clear();
        QVERIFY(w.InsertMtlBom(Line("B01", 0)));
        QVERIFY(!w.InsertMtlBom(Line("b01", 0)));
        QVERIFY(env.msg.LastText().contains("已经存在"));
        QVERIFY(!w.InsertMtlBom(Line("A01", 0)));
        QVERIFY(env.msg.LastText().contains("跟主编码相同"));
        // Only the stored columns take edits.
        for (const char *key : {"BarCode", "CodeEx", "Code", "Amount", "Remark"}) {
            const int col = w.grdProp[2].ColIndex(key);
            QVERIFY2(col >= 0, key);
            bool cancel = false;
            w.BeforePropEdit(GoodsWindow::PageBom, 1, col, cancel);
            QCOMPARE(cancel, QByteArray(key) == "BarCode" || QByteArray(key) == "CodeEx");
        }
        w.BomToolbar("Add");
        w.BomPickCode(w.grdProp[2].Row(), "A02");
        w.BomToolbar("Up");
        w.BomToolbar("Save");
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
        RecordsetPtr rs = db.OpenRecordset("Select Code, Amount, OrderNo From SC_BOM Where ParentCode='A01' Order By OrderNo");
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("A02"));
        QCOMPARE(rs->Value("Amount").toDouble(), 1.0);
        rs->MoveNext();
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("B01"));
        // Loaded back in that order.
        w.LoadProp(GoodsWindow::PageBom, w.CurrentLine());
        QCOMPARE(Cell(w.grdProp[2], 1, "Code"), QStringLiteral("A02"));
    }

    // The bill-of-materials page exports its list under the page's caption and imports rows:
    // known codes not yet listed come in (with their amounts) and are stored with the save;
    // others are named.
    void bomImportAndExport_data() { TestDb::AddKinds(); }
    void bomImportAndExport()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        GoodsWindow w;
        FakeUi ui;
        openBomOf(w, ui, "A01");
        w.BomToolbar("Export");
        QCOMPARE(ui.exported, 1);
        QCOMPARE(ui.exportCaption, QStringLiteral("物料结构(BOM)"));
        w.BomToolbar("Import");
        QCOMPARE(ui.imports, 1);

        // The import window's rows: matched columns keyed by their target, chosen rows selected.
        FlexGrid rows;
        rows.SetCols(3);
        rows.SetRows(6);
        rows.SetFixedRows(2);
        rows.SetColKey(0, "Code");
        rows.SetColKey(1, "Amount");
        rows.SetColKey(2, "Remark");
        const QStringList data[] = {{"B01", "2.5", "盐"}, {"A01", "1", ""}, {"ZZ9", "1", ""}, {"A02", "", ""}};
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < 3; ++c)
                rows.SetTextMatrix(2 + i, c, data[i].at(c));
            rows.SetIsSelected(2 + i, true);
        }
        env.msg.Clear();
        QCOMPARE(w.ImportBomRows(rows), 2);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("已导入 2 行物料结构")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("A01、ZZ9")));
        QCOMPARE(w.ImportBomRows(rows), 0);  // already listed now
        w.BomToolbar("Save");
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
        RecordsetPtr rs = db.OpenRecordset("Select Code, Amount, Remark From SC_BOM Where ParentCode='A01' Order By OrderNo");
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("B01"));
        QCOMPARE(rs->Value("Amount").toDouble(), 2.5);
        QCOMPARE(rs->Value("Remark").toString(), QStringLiteral("盐"));
        rs->MoveNext();
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("A02"));
        QCOMPARE(rs->Value("Amount").toDouble(), 1.0);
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

    // Pictures of the detail goods: added from files under a caption the user gives (an
    // empty caption skips the file), renamed, deleted after the question, gone with the goods.
    void pictures_data() { TestDb::AddKinds(); }
    void pictures()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        seed(db);
        setRight(1245, "AAAAAAAAAA");
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString front = env.Path("front.png"), back = env.Path("back.png");
        QVERIFY(img.save(front) && img.save(back));
        QFile f(front);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ScriptedFileDialogService files;
        GoodsWindow w;
        FakeUi ui;
        open(w, ui);
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        QVERIFY(w.pictures.isEmpty());

        files.Answer(QStringList{front, back});
        env.msg.AnswerInput("正面");
        env.msg.AnswerInput("");
        w.AddPictures();
        QCOMPARE(w.pictures.size(), 1);
        QCOMPARE(w.pictures[0].name, QStringLiteral("正面"));
        QCOMPARE(w.pictures[0].contents, bytes);
        const int id = w.pictures[0].id;
        QFile shown(w.PictureFile(id));
        QVERIFY(shown.fileName().endsWith(".png"));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QCOMPARE(shown.readAll(), bytes);

        env.msg.AnswerInput("侧面");
        QVERIFY(w.RenamePicture(id));
        QCOMPARE(count(db, "Select ID From Pub_CJImg Where FileName='侧面'"), 1);
        env.msg.Answer(MsgService::No);
        QVERIFY(!w.DeletePicture(id));
        QCOMPARE(w.pictures.size(), 1);
        // Another goods has pictures of its own; back on A01 its picture is loaded again.
        w.grdPage.SetRow(w.grdPage.FindRow("B01", -1, w.grdPage.ColIndex("Code")));
        QVERIFY(w.pictures.isEmpty());
        w.grdPage.SetRow(w.grdPage.FindRow("A01", -1, w.grdPage.ColIndex("Code")));
        QCOMPARE(w.pictures.size(), 1);
        env.msg.Answer(MsgService::Yes);
        QVERIFY(w.DeletePicture(id));
        QVERIFY(w.pictures.isEmpty());
        QCOMPARE(count(db, "Select ID From Pub_CJImg"), 0);

        // Deleting the goods takes its pictures along.
        files.Answer(front);
        env.msg.AnswerInput("正面");
        w.AddPictures();
        QCOMPARE(count(db, "Select ID From Pub_CJImg Where ObjID=10"), 1);
        QVERIFY(DeleteGoods(db, "Pub_CJB", {10}).refusal.isEmpty());
        QCOMPARE(count(db, "Select ID From Pub_CJImg"), 0);
    }
};

QTEST_MAIN(TestGoodsWindow)
#include "tst_goodswindow.moc"

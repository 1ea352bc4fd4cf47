// Group trees: lazy loading with placeholders, ID lists and conditions, detail rows,
// checked nodes; group maintenance: add, rename, move, hide, the drop test and subtree IDs.

#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "Recordset.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "mdlIndex.h"

#include <QtTest>

namespace tst_mdlIndex
{
// Hotel_Group: 1 "所有" (top) with 5 "A" (children 7 "A1", 8 "A2") and 6 "B"; 3 "Z" (top,
// no children). Hotel: 11 and 12 in group 5, 13 in group 6.
bool fill(DbAdo &db)
{
    const char *rows[] = {
        "Delete From Hotel",  // the template's places and groups give way
        "Delete From Hotel_Group",
        "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values (1, 0, 0, '00', '所有', ',1')",
        "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values (3, 0, 1, '09', 'Z', ',3')",
        "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values (5, 1, 0, '01', 'A', ',1,5')",
        "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values (6, 1, 1, '02', 'B', ',1,6')",
        "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values (7, 5, 0, '0101', 'A1', ',1,5,7')",
        "Insert Into Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) Values (8, 5, 1, '0102', 'A2', ',1,5,8')",
        "Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, GroupName) Values (11, 5, 2, 'R11', 'Room 11', 'A')",
        "Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, GroupName) Values (12, 5, 1, 'R12', 'Room 12', 'A')",
        "Insert Into Hotel (ID, GroupID, OrderNo, Code, Name, GroupName) Values (13, 6, 1, 'R13', 'Room 13', 'A')",
    };
    for (const char *sql : rows)
        if (!db.ExecuteSql(QString::fromUtf8(sql)))
            return false;
    return true;
}

QStringList keys(TreeCtl &tree)
{
    QStringList out;
    for (int i = 1; i <= tree.Nodes().Count(); ++i)
        out << tree.Nodes().Item(i)->Key().replace(QLatin1Char('\r'), QLatin1Char('^'));
    return out;
}

QStringList childKeys(const TreeNodePtr &node)
{
    QStringList out;
    for (const TreeNodePtr &c : node->ChildList())
        out << c->Key().replace(QLatin1Char('\r'), QLatin1Char('^'));
    return out;
}

QString value(DbAdo &db, const QString &sql)
{
    const RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
}

// A tree over Hotel_Group whose expand event loads the node's children, as windows do.
struct GroupTree
{
    TreeCtl tree;
    bool showCode = false;
    GroupTree(DbAdo &db, bool codes = false) : showCode(codes)
    {
        tree.SetTag(QStringLiteral("Hotel_Group"));
        QObject::connect(&tree, &TreeCtl::Expand, &tree,
                         [this, &db](const TreeNodePtr &node) { LoadIndex(tree, db, node, 0, showCode); });
        LoadIndex(tree, db, nullptr, 0, showCode);
    }
    TreeNodePtr node(const QString &key) { return tree.Nodes().Find(key); }
};

class TstMdlIndex : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        gUserID = 1;
        gUserName = QStringLiteral("tester");
    }

    void lazyLoading_data() { TestDb::AddKinds(); }
    void lazyLoading()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));
        GroupTree g(db, true);
        // Top level by OrderNo; only "所有" has child rows, so only it gets a placeholder.
        QCOMPARE(keys(g.tree), QStringList({"1K", "1K^T", "3K"}));
        QCOMPARE(g.node("1K")->Text(), QStringLiteral("00|所有"));
        QCOMPARE(g.node("1K")->Tag().toInt(), 1);
        QVERIFY(IsDummyNode(g.node(GetDummyNodeKey("1K"))));

        g.node("1K")->SetExpanded(true);
        QCOMPARE(childKeys(g.node("1K")), QStringList({"5K", "6K"}));
        QCOMPARE(childKeys(g.node("5K")), QStringList({"5K^T"}));
        QCOMPARE(g.node("5K")->Tag().toInt(), 2);
        QVERIFY(g.node("1K")->Expanded());

        // A loaded node reads nothing and changes nothing, not even its expanded state.
        g.node("1K")->SetExpanded(false);
        LoadIndex(g.tree, db, g.node("1K"), 0, g.showCode);
        QVERIFY(!g.node("1K")->Expanded());
        QCOMPARE(childKeys(g.node("1K")), QStringList({"5K", "6K"}));

        // ExpandNode opens the nodes present at its start.
        ExpandNode(g.tree);
        QCOMPARE(childKeys(g.node("5K")), QStringList({"7K", "8K"}));
        QCOMPARE(g.node("7K")->Tag().toInt(), 3);
    }

    void filters_data() { TestDb::AddKinds(); }
    void filters()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));

        // The ID list limits every level; the children test ignores it.
        TreeCtl t1;
        t1.SetTag(QStringLiteral("Hotel_Group"));
        bool codes = false;
        LoadIndex(t1, db, nullptr, 0, codes, QStringLiteral("1,6"));
        QCOMPARE(keys(t1), QStringList({"1K", "1K^T"}));
        LoadIndex(t1, db, t1.Nodes().Find("1K"), 0, codes, QStringLiteral("1,6"));
        QCOMPARE(childKeys(t1.Nodes().Find("1K")), QStringList({"6K"}));
        // A list that is not made of numbers never reaches the SQL text.
        TreeCtl t2;
        t2.SetTag(QStringLiteral("Hotel_Group"));
        LoadIndex(t2, db, nullptr, 0, codes, QStringLiteral("1) Or (1=1"));
        QVERIFY(keys(t2).isEmpty());

        // Conditions with and without a leading "and"; an excluded child still leaves an
        // expander, which opens on nothing.
        for (const QString &cond : {QStringLiteral("AND Name<>'A1'"), QStringLiteral("Name<>'A1' And Name<>'A2'")}) {
            TreeCtl t;
            t.SetTag(QStringLiteral("Hotel_Group"));
            LoadIndex(t, db, nullptr, 5, codes, QString(), cond);
            QCOMPARE(keys(t), QStringList({"5K", "5K^T"}));
            LoadIndex(t, db, t.Nodes().Find("5K"), 0, codes, QString(), cond);
            QCOMPARE(childKeys(t.Nodes().Find("5K")).size(), cond.startsWith(QLatin1String("AND")) ? 1 : 0);
        }

        // A table without a Code column: names only, and the caller's flag goes off.
        QVERIFY(GridTest::CreateTable(db, QStringLiteral("CREATE TABLE TmpGroupNoCode (ID INT PRIMARY KEY, "
                                                         "ParentID INT, OrderNo INT, Name TEXT(50))")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into TmpGroupNoCode (ID, ParentID, OrderNo, Name) Values (1, 0, 0, 'N')")));
        GridTest::EnableLog();
        TreeCtl t3;
        t3.SetTag(QStringLiteral("TmpGroupNoCode"));
        codes = true;
        LoadIndex(t3, db, nullptr, 0, codes);
        QVERIFY(!codes);
        QCOMPARE(t3.Nodes().Item(1)->Text(), QStringLiteral("N"));
        const QString log = GridTest::LogLines().join('\n');
        QVERIFY(log.contains(QLatin1String("mdlIndex")) && log.contains(QLatin1String("LoadIndex")));
    }

    void loadVariants_data() { TestDb::AddKinds(); }
    void loadVariants()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));

        TreeCtl ex;
        ex.SetTag(QStringLiteral("Hotel_Group"));
        LoadIndexEx(ex, db, nullptr, 0, true);
        // Every node gets a placeholder; codes run into the name; top Tag 0.
        QCOMPARE(keys(ex), QStringList({"1K", "1K^T", "3K", "3K^T"}));
        QCOMPARE(ex.Nodes().Find("1K")->Text(), QStringLiteral("00所有"));
        LoadIndexEx(ex, db, ex.Nodes().Find("1K"), 0, false);
        QCOMPARE(ex.Nodes().Find("6K")->Tag().toInt(), 6);

        TreeCtl all;
        all.SetTag(QStringLiteral("Hotel_Group"));
        LoadIndexAll(all, db, nullptr, 0, true);
        QCOMPARE(keys(all), QStringList({"1K", "5K", "7K", "8K", "6K", "3K"}));
        QCOMPARE(all.Nodes().Find("5K")->Text(), QStringLiteral("A"));  // codes on the first level only
        QVERIFY(all.Nodes().Find("5K")->Expanded());

        // Detail rows: by OrderNo from a table, or a complete SELECT used as given.
        LoadIndexChild(all, db, QStringLiteral("Hotel"), QStringLiteral("GroupID"), all.Nodes().Find("5K"), true);
        QCOMPARE(childKeys(all.Nodes().Find("5K")), QStringList({"7K", "8K", "12C", "11C"}));
        QCOMPARE(all.Nodes().Find("12C")->Text(), QStringLiteral("R12|Room 12"));
        QCOMPARE(all.Nodes().Find("12C")->Tag().toString(), QStringLiteral("R12"));
        LoadIndexChild(all, db, QStringLiteral("select * FROM Hotel Where GroupID=6"), QString(),
                       all.Nodes().Find("3K"), false, QStringLiteral("Name"), QStringLiteral("Code"));
        QCOMPARE(all.Nodes().Find("13C")->Text(), QStringLiteral("Room 13[R13]"));
    }

    void checkedNodes()
    {
        TreeCtl tree;
        for (const char *k : {"0K", "12K", "120K", "5K"})
            tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, QString::fromLatin1(k), QStringLiteral("x"));
        SetSelectNodeIndex(tree, QStringLiteral("12"));
        QVERIFY(tree.Nodes().Find("12K")->Checked());
        QVERIFY(!tree.Nodes().Find("120K")->Checked());
        tree.Nodes().Find("0K")->SetChecked(true);
        QCOMPARE(GetSelectNodeIndex(tree), QStringLiteral("0,12"));
        QCOMPARE(GetNodeKeyID(GetDummyNodeKey("12K")), 12);
    }

    void addGroups_data() { TestDb::AddKinds(); }
    void addGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();

        // An empty table and tree: the group "所有" without the dialog.
        TreeCtl empty;
        empty.SetTag(QStringLiteral("Hotel_Group"));
        bool asked = false;
        SetGroupInputDialog([&](const QString &, const QString &, const QString &, QString &, QString &) {
            asked = true;
            return false;
        });
        IndexAdd(empty, db, 1);
        QVERIFY(!asked);
        QCOMPARE(empty.Nodes().Count(), 1);
        QCOMPARE(empty.Nodes().Item(1)->Text(), QStringLiteral("所有"));
        QCOMPARE(value(db, QStringLiteral("Select ParentID From Hotel_Group Where Name='所有'")), QStringLiteral("0"));
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Hotel_Group")));

        QVERIFY(fill(db));
        GroupTree g(db);
        QString nextName;
        QString proposedCode;
        SetGroupInputDialog([&](const QString &caption, const QString &code, const QString &, QString &outCode,
                                QString &outName) {
            if (caption != QStringLiteral("分组维护"))
                return false;
            proposedCode = code;
            outCode = QStringLiteral("0103");
            outName = nextName;
            return true;
        });

        // Beside a top-level group: refused.
        g.tree.SetSelectedItem(g.node("1K"));
        IndexAdd(g.tree, db, 0);
        QVERIFY(env.msg.Saw(QStringLiteral("该节点为根节点，不能增加同级节点！")));

        // Below "A", whose children are not loaded yet: they are loaded first, the new group
        // comes last, with its path and its place stored.
        g.node("1K")->SetExpanded(true);
        g.tree.SetSelectedItem(g.node("5K"));
        nextName = QStringLiteral("O'Neil");
        IndexAddEx(g.tree, db, 1);
        QCOMPARE(proposedCode, QStringLiteral("01"));
        const QString newID = value(db, QStringLiteral("Select ID From Hotel_Group Where Name='O''Neil'"));
        QCOMPARE(newID, QStringLiteral("9"));
        QCOMPARE(childKeys(g.node("5K")), QStringList({"7K", "8K", "9K"}));
        QCOMPARE(g.tree.SelectedItem()->Key(), QStringLiteral("9K"));
        QCOMPARE(g.node("9K")->Tag().toInt(), 3);
        QCOMPARE(value(db, QStringLiteral("Select RelKey From Hotel_Group Where ID=9")), QStringLiteral(",1,5,9"));
        QCOMPARE(value(db, QStringLiteral("Select OrderNo From Hotel_Group Where ID=9")), QStringLiteral("2"));
        QCOMPARE(value(db, QStringLiteral("Select ParentID From Hotel_Group Where ID=9")), QStringLiteral("5"));

        // A name used anywhere in the table, and a name of blanks, are refused.
        env.msg.Clear();
        g.tree.SetSelectedItem(g.node("6K"));
        nextName = QStringLiteral("a1");
        IndexAdd(g.tree, db, 1);
        QVERIFY(env.msg.Saw(QStringLiteral("分组[a1]已经存在，请重新输入！")));
        nextName = QStringLiteral("   ");
        IndexAdd(g.tree, db, 1);
        QVERIFY(env.msg.Saw(QStringLiteral("分组名称不能为空！")));
        QCOMPARE(value(db, QStringLiteral("Select Count(*) From Hotel_Group")), QStringLiteral("7"));

        // Without the right nothing is asked.
        GridTest::SetRight(kRightGroupEdit, QStringLiteral("AXAAAAA"));
        proposedCode.clear();
        IndexAdd(g.tree, db, 1);
        QVERIFY(proposedCode.isEmpty());
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户tester没有对该操作的权限")));
    }

    void renameGroups_data() { TestDb::AddKinds(); }
    void renameGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));
        GroupTree g(db, true);
        g.node("1K")->SetExpanded(true);
        g.tree.SetSelectedItem(g.node("5K"));

        // The code prefix stays; the prompt names the old name alone; records of this group
        // (by ID) take the new name, a record of another group with the same old name does not.
        env.msg.AnswerInput(QStringLiteral("  It's A  "));
        IndexReName(g.tree, db, QStringLiteral("Hotel"));
        QVERIFY(env.msg.Saw(QStringLiteral("请输入目录 [A] 的新名称：")));
        QCOMPARE(g.node("5K")->Text(), QStringLiteral("01|It's A"));
        QCOMPARE(value(db, QStringLiteral("Select Name From Hotel_Group Where ID=5")), QStringLiteral("It's A"));
        QCOMPARE(value(db, QStringLiteral("Select GroupName From Hotel Where ID=11")), QStringLiteral("It's A"));
        QCOMPARE(value(db, QStringLiteral("Select GroupName From Hotel Where ID=13")), QStringLiteral("A"));

        // Another group's name is refused; nothing changes.
        env.msg.AnswerInput(QStringLiteral("B"));
        IndexReName(g.tree, db, QString());
        QVERIFY(env.msg.Saw(QStringLiteral("分组[B]已经存在，请重新输入！")));
        QCOMPARE(g.node("5K")->Text(), QStringLiteral("01|It's A"));
        // Cancel changes nothing.
        IndexReName(g.tree, db, QString());
        QCOMPARE(value(db, QStringLiteral("Select Name From Hotel_Group Where ID=5")), QStringLiteral("It's A"));

        // The "." variant keeps the text up to the first ".".
        g.node("6K")->SetText(QStringLiteral("02.B"));
        g.tree.SetSelectedItem(g.node("6K"));
        env.msg.AnswerInput(QStringLiteral("Bee"));
        IndexReNameEx(g.tree, db, QString());
        QCOMPARE(g.node("6K")->Text(), QStringLiteral("02.Bee"));
    }

    void moveGroups_data() { TestDb::AddKinds(); }
    void moveGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));
        GroupTree g(db);
        g.node("1K")->SetExpanded(true);

        // "A" is not loaded yet: it moves down with its placeholder and still loads later.
        g.tree.SetSelectedItem(g.node("5K"));
        IndexMove(g.tree, db, 1);
        QCOMPARE(childKeys(g.node("1K")), QStringList({"6K", "5K"}));
        QCOMPARE(childKeys(g.node("5K")), QStringList({"5K^T"}));
        QCOMPARE(g.tree.SelectedItem()->Key(), QStringLiteral("5K"));
        QCOMPARE(value(db, QStringLiteral("Select OrderNo From Hotel_Group Where ID=5")), QStringLiteral("1"));
        QCOMPARE(value(db, QStringLiteral("Select OrderNo From Hotel_Group Where ID=6")), QStringLiteral("0"));
        g.node("5K")->SetExpanded(true);
        QCOMPARE(childKeys(g.node("5K")), QStringList({"7K", "8K"}));

        // A loaded, expanded group moves with its subtree and stays expanded.
        IndexMove(g.tree, db, 0);
        QCOMPARE(childKeys(g.node("1K")), QStringList({"5K", "6K"}));
        QCOMPARE(childKeys(g.node("5K")), QStringList({"7K", "8K"}));
        QVERIFY(g.node("5K")->Expanded());
        QCOMPARE(g.node("7K")->Tag().toInt(), 3);

        // The first sibling up changes nothing.
        IndexMove(g.tree, db, 0);
        QCOMPARE(childKeys(g.node("1K")), QStringList({"5K", "6K"}));

        // Top-level groups store their new order too.
        g.tree.SetSelectedItem(g.node("3K"));
        IndexMove(g.tree, db, 0);
        QCOMPARE(value(db, QStringLiteral("Select OrderNo From Hotel_Group Where ID=3")), QStringLiteral("0"));
        QCOMPARE(value(db, QStringLiteral("Select OrderNo From Hotel_Group Where ID=1")), QStringLiteral("1"));
        QCOMPARE(g.tree.RootNode()->ChildList().front()->Key(), QStringLiteral("3K"));

        // Without the right: the move message, nothing moves.
        GridTest::SetRight(kRightGroupEdit, QStringLiteral("AAXAAAA"));
        IndexMove(g.tree, db, 1);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("需要有分组管理修改权限")));
        QCOMPARE(g.tree.RootNode()->ChildList().front()->Key(), QStringLiteral("3K"));
    }

    void hideGroups_data() { TestDb::AddKinds(); }
    void hideGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(fill(db));
        GroupTree g(db);
        g.node("1K")->SetExpanded(true);

        g.tree.SetSelectedItem(g.node("1K"));
        IndexHide(g.tree, db, QStringLiteral("Hotel"), 1);
        QVERIFY(env.msg.Saw(QStringLiteral("根目录不能隐藏！")));
        g.tree.SetSelectedItem(g.node("5K"));  // has (unloaded) children
        IndexHide(g.tree, db, QStringLiteral("Hotel"), 1);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("不能隐藏此目录")));

        // Cancel: nothing.
        g.tree.SetSelectedItem(g.node("6K"));
        env.msg.Answer(MsgService::Cancel);
        IndexHide(g.tree, db, QStringLiteral("Hotel"), 1);
        QVERIFY(g.node("6K"));
        QCOMPARE(value(db, QStringLiteral("Select GroupID From Hotel Where ID=13")), QStringLiteral("6"));

        // Hiding does what the question says: the records go to the group of all.
        env.msg.Answer(MsgService::OK);
        IndexHide(g.tree, db, QStringLiteral("Hotel"), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("确实要隐藏分组：\r\rB吗？隐藏后该分组所属的信息将会转移到所有分组下！"));
        QVERIFY(!g.node("6K"));
        QCOMPARE(value(db, QStringLiteral("Select IsHide From Hotel_Group Where ID=6")), QStringLiteral("1"));
        QCOMPARE(value(db, QStringLiteral("Select GroupID From Hotel Where ID=13")), QStringLiteral("1"));
        QCOMPARE(value(db, QStringLiteral("Select GroupName From Hotel Where ID=13")), QStringLiteral("所有"));

        // Showing keeps the node, writes IsHide 0 and moves nothing.
        ExpandNode(g.tree);
        g.tree.SetSelectedItem(g.node("7K"));
        env.msg.Answer(MsgService::OK);
        IndexHide(g.tree, db, QStringLiteral("Hotel"), 0);
        QVERIFY(g.node("7K"));
        QCOMPARE(value(db, QStringLiteral("Select IsHide From Hotel_Group Where ID=7")), QStringLiteral("0"));
        QCOMPARE(value(db, QStringLiteral("Select GroupID From Hotel Where ID=11")), QStringLiteral("5"));
    }

    void dragAndSubtree()
    {
        TreeCtl tree;
        const TreeNodePtr root = tree.Nodes().Add(TreeRef(), TreeNodes::tvwLast, QStringLiteral("0K"), QStringLiteral("all"));
        const TreeNodePtr g5 = tree.Nodes().Add(root, TreeNodes::tvwChild, QStringLiteral("5K"), QStringLiteral("5"));
        tree.Nodes().Add(g5, TreeNodes::tvwChild, QStringLiteral("7K"), QStringLiteral("7"));
        tree.Nodes().Add(g5, TreeNodes::tvwChild, QStringLiteral("8K"), QStringLiteral("8"));
        const TreeNodePtr g12 = tree.Nodes().Add(root, TreeNodes::tvwChild, QStringLiteral("12K"), QStringLiteral("12"));
        tree.Nodes().Add(g12, TreeNodes::tvwChild, GetDummyNodeKey(QStringLiteral("12K")));
        QCOMPARE(GetNodeChildIndexS(g5), QStringLiteral("7,8,5"));
        QCOMPARE(GetNodeChildIndexS(g12), QStringLiteral("12,12"));

        TreeNodePtr under;
        tree.SetHitTester([&](double, double) { return under; });
        FlexGrid grid;
        grid.SetRows(3);
        tree.SetSelectedItem(g5);
        int effect = 7;
        under = g12;
        IndexDragOver(tree, 0, 0, effect);  // no drag source: untouched
        QCOMPARE(effect, 7);
        gDragSource = &grid;
        grid.SetRow(1);
        IndexDragOver(tree, 0, 0, effect);
        QCOMPARE(effect, 2);
        QCOMPARE(tree.DropHighlight(), g12);
        under = root;  // "0K"
        IndexDragOver(tree, 0, 0, effect);
        QCOMPARE(effect, 0);
        QVERIFY(!tree.DropHighlight());
        under = g5;  // the selected node
        IndexDragOver(tree, 0, 0, effect);
        QCOMPARE(effect, 0);
        under = g12;
        grid.SetRow(0);  // the header row
        IndexDragOver(tree, 0, 0, effect);
        QCOMPARE(effect, 0);
        gDragSource = &tree;  // not a grid
        grid.SetRow(1);
        IndexDragOver(tree, 0, 0, effect);
        QCOMPARE(effect, 0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TstMdlIndex)
} // namespace tst_mdlIndex
#include "tst_mdlIndex.moc"

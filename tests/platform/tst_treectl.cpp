/*
 * Checks the tree control's node model without a view: where added nodes land, which error numbers
 * failed calls carry, how indexes and keys change on removal, and when events are raised. Each
 * test builds its own TreeCtl and works through the collection from Nodes(), which finds a node by
 * key or by an index counted from 1. Two helpers serve the tests: one walks the sibling links to
 * list a level's texts in order, the other turns a thrown TreeCtlError into its number. Nodes are
 * held through shared pointers, so a test can still look at one after it has left the tree.
 */
#include "RunState.h"
#include "TestMain.h"
#include "TreeCtl.h"

#include <QtTest>

namespace tst_treectl
{
// Texts of a node's children in order (the top level for none).
QStringList childTexts(TreeCtl &t, const TreeNodePtr &parent)
{
    QStringList out;
    // With no parent, the walk starts from node 1, climbs to its root and steps back to the first
    // sibling, since the node with index 1 need not stand first on the top level. The count is
    // asked first because Item(1) on an empty tree would throw; n is then null and the list stays
    // empty.
    TreeNodePtr n = parent ? parent->Child() : (t.Nodes().Count() ? t.Nodes().Item(1)->Root()->FirstSibling() : nullptr);
    for (; n; n = n->Next())
        out << n->Text();
    return out;
}

// Gives 0 when the call throws nothing, so a call wrongly accepted shows as a mismatch with the
// expected number. An exception of another type passes through and fails the test.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const TreeCtlError &e) {
        return e.Number();
    }
    return 0;
}

class TestTreeCtl : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void relationshipsPlaceNodes()
    {
        TreeCtl t;
        TreeNodes &nodes = t.Nodes();
        auto root = nodes.Add({}, 0, QStringLiteral("0K"), QStringLiteral("全部"));
        // The children of root grow step by step: b; a b; a b c; first a b c; first a b c last;
        // and then d at the end. Except for tvwChild, the relative named is a sibling, so tvwFirst
        // and tvwLast mean the ends of that sibling's level.
        nodes.Add(root, TreeNodes::tvwChild, QStringLiteral("2K"), QStringLiteral("b"));
        nodes.Add(QStringLiteral("2K"), TreeNodes::tvwPrevious, QStringLiteral("1K"), QStringLiteral("a"));
        nodes.Add(QStringLiteral("2K"), TreeNodes::tvwNext, QStringLiteral("3K"), QStringLiteral("c"));
        nodes.Add(QStringLiteral("3K"), TreeNodes::tvwFirst, QStringLiteral("9K"), QStringLiteral("first"));
        nodes.Add(QStringLiteral("1K"), TreeNodes::tvwLast, QStringLiteral("8K"), QStringLiteral("last"));
        nodes.Add(root, TreeNodes::tvwChild, QStringLiteral("4K"), QStringLiteral("d"));  // after the existing children
        // Without a relative, even tvwChild makes a top-level node, placed after the existing
        // ones.
        auto other = nodes.Add({}, TreeNodes::tvwChild, QStringLiteral("X"), QStringLiteral("top2"));
        QCOMPARE(childTexts(t, root), QStringList({"first", "a", "b", "c", "last", "d"}));
        QCOMPARE(childTexts(t, nullptr), QStringList({"全部", "top2"}));
        QCOMPARE(nodes.Count(), 8);
        // 9K was added fifth, after 0K, 2K, 1K and 3K, so its index is 5 although it stands first
        // among its siblings.
        QCOMPARE(nodes.Item(QStringLiteral("9K"))->Index(), 5);  // indexes follow the adding order
        QCOMPARE(nodes.Item(2)->Key(), QStringLiteral("2K"));
        QVERIFY(!root->Parent());
        QCOMPARE(nodes.Item(QStringLiteral("3K"))->Parent(), root);
        QCOMPARE(root->Children(), 6);
        QCOMPARE(root->Child()->Text(), QStringLiteral("first"));
        QVERIFY(!root->Child()->Previous());
        QCOMPARE(nodes.Item(QStringLiteral("4K"))->FullPath(), QStringLiteral("全部\\d"));
        QCOMPARE(other->Previous(), root);
    }

    // Each row names one action in the map of the test below and the number its exception must
    // carry.
    void errorsCarryTheControlsNumbers_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("number");
        QTest::newRow("duplicate key") << "dup" << 35602;
        QTest::newRow("missing key") << "key" << 35600;
        QTest::newRow("index 0") << "index0" << 35600;
        QTest::newRow("index past the end") << "indexEnd" << 35600;
        QTest::newRow("missing relative") << "relative" << 35600;
        QTest::newRow("remove missing") << "remove" << 35600;
        QTest::newRow("bad relationship") << "relationship" << 5;
        QTest::newRow("renamed onto another key") << "rename" << 35602;
    }

    void errorsCarryTheControlsNumbers()
    {
        QFETCH(QString, what);
        QFETCH(int, number);
        TreeCtl t;
        TreeNodes &n = t.Nodes();
        n.Add({}, 0, QStringLiteral("1K"), QStringLiteral("a"));
        auto b = n.Add({}, 0, QStringLiteral("2K"), QStringLiteral("b"));
        // Building the map runs nothing; only the action picked by the row is called. The tree
        // holds 1K and 2K, so index 3 is the first one past the end.
        const std::map<QString, std::function<void()>> actions{
            {"dup", [&] { n.Add(QStringLiteral("1K"), 4, QStringLiteral("2K"), QStringLiteral("x")); }},
            {"key", [&] { n.Item(QStringLiteral("3K")); }},
            {"index0", [&] { n.Item(0); }},
            {"indexEnd", [&] { n.Item(3); }},
            {"relative", [&] { n.Add(QStringLiteral("7K"), 4, QStringLiteral("8K"), QStringLiteral("x")); }},
            {"remove", [&] { n.Remove(QStringLiteral("7K")); }},
            {"relationship", [&] { n.Add(QStringLiteral("1K"), 9, QStringLiteral("8K"), QStringLiteral("x")); }},
            {"rename", [&] { b->SetKey(QStringLiteral("1K")); }},
        };
        QCOMPARE(errorOf(actions.at(what)), number);
        QCOMPARE(n.Count(), 2);  // a failed call changes nothing
        QCOMPARE(b->Key(), QStringLiteral("2K"));
        // 8K is the key the "relative" and "relationship" rows try to add, so finding it would
        // mean a refused Add had already registered the key.
        QVERIFY(!n.Find(QStringLiteral("8K")));
    }

    void removalClosesUpIndexesAndFreesKeys()
    {
        TreeCtl t;
        TreeNodes &n = t.Nodes();
        auto a = n.Add({}, 0, QStringLiteral("1K"), QStringLiteral("a"));
        auto a1 = n.Add(a, 4, QStringLiteral("11K"), QStringLiteral("a1"));
        n.Add(a1, 4, QStringLiteral("111K"), QStringLiteral("a1x"));
        auto b = n.Add({}, 0, QStringLiteral("2K"), QStringLiteral("b"));
        // The selected node lies one level below the node removed, so the selection must be
        // cleared for the whole branch and not just for its top.
        t.SetSelectedItem(n.Item(QStringLiteral("111K")));
        QCOMPARE(b->Index(), 4);
        n.Remove(QStringLiteral("11K"));
        QCOMPARE(n.Count(), 2);
        // Removing 11K takes 111K with it, so two indexes before b close up and b moves from 4 to
        // 2.
        QCOMPARE(b->Index(), 2);
        QCOMPARE(n.Item(2), b);
        QVERIFY(!n.Find(QStringLiteral("111K")));
        QVERIFY(!t.SelectedItem());
        QCOMPARE(a->Children(), 0);
        // a1 is kept alive by this test's pointer, but it is cut off from the tree: no parent, no
        // owner, and index 0, which no node in a tree has.
        QVERIFY(!a1->Parent() && a1->Index() == 0 && !a1->Tree());
        QCOMPARE(a1->Text(), QStringLiteral("a1"));  // whoever holds it can still read it
        n.Add(a, 4, QStringLiteral("111K"), QStringLiteral("again"));  // the key is free at once
        QCOMPARE(n.Item(3)->Text(), QStringLiteral("again"));
        // Index 1 is a, which takes its new child 111K along; of three nodes only b is left, now
        // at index 1.
        n.Remove(1);
        QCOMPARE(n.Count(), 1);
        QCOMPARE(n.Item(1), b);
        n.Clear();
        QCOMPARE(n.Count(), 0);
        QVERIFY(!n.Find(QStringLiteral("2K")));
    }

    void expandFromCodeRaisesExpandBeforeReturning()
    {
        TreeCtl t;
        TreeNodes &n = t.Nodes();
        auto g = n.Add({}, 0, QStringLiteral("5K"), QStringLiteral("group"));
        const QString placeholder = QStringLiteral("5K\rT");
        // The placeholder gives the group a child to expand; a node without children raises no
        // event, as leaf shows below.
        n.Add(g, 4, placeholder, QString());
        auto leaf = n.Add({}, 0, QStringLiteral("6K"), QStringLiteral("leaf"));
        QStringList log;
        // The handler fills the group while SetExpanded is still running, so the real child is
        // there when the call returns. It recognises the placeholder by its key, the node's own
        // key followed by "\rT", and so would leave a group already filled alone.
        connect(&t, &TreeCtl::Expand, this, [&](const TreeNodePtr &node) {
            log << "expand " + node->Key();
            if (TreeNodePtr first = node->Child(); first && first->Key() == node->Key() + "\rT") {
                t.Nodes().Remove(first);
                t.Nodes().Add(node, 4, QStringLiteral("51K"), QStringLiteral("child"));
            }
        });
        connect(&t, &TreeCtl::Collapse, this, [&](const TreeNodePtr &node) { log << "collapse " + node->Key(); });
        g->SetExpanded(true);
        QCOMPARE(log, QStringList({"expand 5K"}));
        QCOMPARE(g->Children(), 1);
        QCOMPARE(g->Child()->Key(), QStringLiteral("51K"));
        QVERIFY(!n.Find(placeholder));
        g->SetExpanded(true);           // already expanded: no event
        leaf->SetExpanded(true);        // nothing to expand: no event
        QCOMPARE(log.size(), 1);
        g->SetExpanded(false);
        QCOMPARE(log.last(), QStringLiteral("collapse 5K"));
    }

    void keysTextsAndTagsKeepWhatWasStored()
    {
        TreeCtl t;
        t.SetTag(QStringLiteral("Pub_Group"));
        // The carriage return in the key and the blanks around the text must survive unchanged,
        // because lookups compare the whole key.
        const QString key = QStringLiteral("12K\rT");
        auto node = t.Nodes().Add({}, 0, key, QStringLiteral(" 名称 \r"), 1, QStringLiteral("open"));
        node->SetTag(QVariant(qint64(42)));
        QCOMPARE(t.Nodes().Item(key), node);
        QCOMPARE(node->Key(), key);
        QCOMPARE(node->Text(), QStringLiteral(" 名称 \r"));
        QCOMPARE(node->Tag(), QVariant(qint64(42)));
        QCOMPARE(node->Image(), QVariant(1));
        QCOMPARE(node->SelectedImage(), QVariant(QStringLiteral("open")));
        // A renamed node has to move in the key lookup too: the old key finds nothing and the new
        // one finds the same node.
        node->SetKey(QStringLiteral("13K"));
        QVERIFY(!t.Nodes().Find(key));
        QCOMPARE(t.Nodes().Item(QStringLiteral("13K")), node);
        QCOMPARE(t.Tag(), QStringLiteral("Pub_Group"));
    }

    void selectionChecksAndDropHighlight()
    {
        TreeCtl t;
        auto a = t.Nodes().Add({}, 0, QStringLiteral("a"), QStringLiteral("a"));
        auto b = t.Nodes().Add({}, 0, QStringLiteral("b"), QStringLiteral("b"));
        int clicks = 0, checks = 0;
        connect(&t, &TreeCtl::NodeClick, this, [&] { ++clicks; });
        connect(&t, &TreeCtl::NodeCheck, this, [&] { ++checks; });
        t.SetSelectedItem(a);          // from code: no NodeClick
        QVERIFY(a->Selected());
        b->SetChecked(true);           // from code: no NodeCheck
        QCOMPARE(clicks + checks, 0);
        // The user's click moves the selection from a to b, and the check on a that follows leaves
        // it there, which is why b is selected and a is checked below.
        t.UserClickNode(b);
        t.UserCheckNode(a, true);
        QCOMPARE(clicks, 1);
        QCOMPARE(checks, 1);
        QVERIFY(b->Selected() && a->Checked());
        t.SetDropHighlight(b);
        QCOMPARE(t.DropHighlight(), b);
        // b is both the selected node and the drop highlight here, so this one removal must clear
        // both references.
        t.Nodes().Remove(b);
        QVERIFY(!t.DropHighlight() && !t.SelectedItem());
        QVERIFY(!t.HitTest(10, 10));   // no view: nothing under any point
    }
};

SPADESK_TEST_GUILESS_MAIN(TestTreeCtl)
} // namespace tst_treectl
#include "tst_treectl.moc"

/*
 * Checks a tree of report entries: adding, finding, counting and removing them, and filling the
 * tree from a folder on disk or from database rows. Each entry holds its children in a list and
 * may point back to its parent, and file paths are built by walking up those parent pointers. Some
 * operations look at direct children while others search the whole subtree, and the tests pin down
 * which does which. Loops get special attention, whether they come from parent pointers, folder
 * links or rows that name each other as parent, because walking them must end.
 */
#include "DbAdo.h"
#include "RunState.h"
#include "TestMain.h"
#include "clsRpt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_rpt
{
// Builds an unattached entry. It has no parent until it is added to one.
clsRptPtr entry(const QString &key, const QString &fileName, qint32 pages = 0, bool folder = false)
{
    auto e = std::make_shared<clsRpt>();
    e->Key = key;
    e->FileName = fileName;
    e->SetPageNumber(pages);
    e->IsFolder = folder;
    return e;
}

// Lists the keys of the direct children in list order, so one comparison checks both content and
// position.
QStringList keys(const clsRpt &r)
{
    QStringList k;
    for (const clsRptPtr &e : r.NewEnum())
        k << e->Key;
    return k;
}

// Creates an empty file. QVERIFY returns from the enclosing function without a value, so this
// helper has to be void.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

class TestRpt : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void addReplacesSameFileNameAndSameKey()
    {
        clsRpt root;
        QVERIFY(root.Add(entry(QStringLiteral("1"), QStringLiteral("a.tab"))));
        QVERIFY(root.Add(entry(QStringLiteral("2"), QStringLiteral("b.tab"))));
        // Same file name as entry "1", so that one is dropped and the new one goes to the end: 2,
        // 3.
        QVERIFY(root.Add(entry(QStringLiteral("3"), QStringLiteral("a.tab"))));
        QCOMPARE(keys(root), QStringList({QStringLiteral("2"), QStringLiteral("3")}));
        // Here the key matches, not the file name. Entry "2" is replaced and moves to the end
        // instead of keeping its place: 3, 2.
        QVERIFY(root.Add(entry(QStringLiteral("2"), QStringLiteral("c.tab"))));
        QCOMPARE(keys(root), QStringList({QStringLiteral("3"), QStringLiteral("2")}));
        QCOMPARE(root.Item(2)->FileName, QStringLiteral("c.tab"));
        // Add sets the parent pointer of the new child; AddNew leaves it unset, as addNewPositions
        // shows.
        QCOMPARE(root.Item(2)->Parent, &root);
        // List keys ignore letter case: "x" and "X" cannot both be there.
        QVERIFY(root.Add(entry(QStringLiteral("x"), QStringLiteral("d.tab"))));
        // The replacing step compares keys exactly and so does not remove "x", but the list then
        // finds its key taken and the add fails. The old entry stays as it was.
        QVERIFY(!root.Add(entry(QStringLiteral("X"), QStringLiteral("e.tab"))));
        QCOMPARE(root.Count(), 3);
        QCOMPARE(root.Item(QStringLiteral("X"))->FileName, QStringLiteral("d.tab"));
        // Positions count from 1. A position or key that is not there gives a null pointer, not an
        // error.
        QVERIFY(!root.Item(7));
        QVERIFY(!root.Item(QStringLiteral("nope")));
        QVERIFY(!root.Remove(QStringLiteral("nope")));
    }

    // before and after are positions counted from 1, and 0 means not given. Positions past the end
    // put the entry last.
    void addNewPositions_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("before 1") << 1 << 0 << QStringList({"n", "a", "b", "c"});
        QTest::newRow("after 2") << 0 << 2 << QStringList({"a", "b", "n", "c"});
        QTest::newRow("out of range") << 9 << 9 << QStringList({"a", "b", "c", "n"});
    }
    void addNewPositions()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QStringList, order);
        clsRpt root;
        for (const char *k : {"a", "b", "c"})
            root.AddNew(entry(QString::fromLatin1(k), QString::fromLatin1(k) + QStringLiteral(".tab")));
        const clsRptPtr n = entry(QStringLiteral("n"), QStringLiteral("n.tab"));
        // AddNew returns the added entry itself, or null when it refuses.
        QCOMPARE(root.AddNew(n, before, after), n);
        QCOMPARE(keys(root), order);
        // AddNew files the entry under its key with a "k" added, so "n" is looked up as "nk" while
        // its Key field stays "n".
        QVERIFY(root.Item(QStringLiteral("nk")) == n);
        QVERIFY(!n->Parent);
        // Unlike Add, AddNew does not replace an entry with the same key. It refuses, and the
        // count stays at 4.
        QVERIFY(!root.AddNew(entry(QStringLiteral("a"), QStringLiteral("z.tab"))));
        QCOMPARE(root.Count(), 4);
    }

    void subtreeOperations()
    {
        // root: a (3 pages), b (2), folder f (own count 100) holding c (4) and folder g holding d (1)
        clsRpt root;
        // The root's file name is the start of every path built below it.
        root.FileName = QStringLiteral("/srv/Report");
        root.Add(entry(QStringLiteral("a"), QStringLiteral("a.tab"), 3));
        root.Add(entry(QStringLiteral("b"), QStringLiteral("b.tab"), 2));
        const clsRptPtr f = entry(QStringLiteral("f"), QStringLiteral("sales"), 100, true);
        root.Add(f);
        f->Add(entry(QStringLiteral("c"), QStringLiteral("c.tab"), 4));
        const clsRptPtr g = entry(QStringLiteral("g"), QStringLiteral("year"), 0, true);
        f->Add(g);
        g->Add(entry(QStringLiteral("d"), QStringLiteral("d.tab"), 1));

        // The total is added to the value passed in: 10 + 3 + 2 + 4 + 1 = 20. The folder's own 100
        // is left out, because a folder counts through its children.
        qint32 total = 10;
        QVERIFY(root.GetTotalPageNumberEx(total));
        QCOMPARE(total, 20);

        // FindItem searches the whole subtree and compares letter case, so "D" is not found,
        // whereas Item looks at direct children and ignores case.
        QCOMPARE(root.FindItem(QStringLiteral("d"))->GetFileName(), QStringLiteral("/srv/Report/sales/year/d.tab"));
        QVERIFY(!root.FindItem(QStringLiteral("D")));
        // IsExist and GetRptByFileName do not look inside folders, so c.tab under f is not seen
        // from the root.
        QVERIFY(!root.IsExist(QStringLiteral("c.tab")));
        QVERIFY(!root.GetRptByFileName(QStringLiteral("c.tab")));
        QVERIFY(root.IsExistEx(QStringLiteral("f")));

        // Removal by file name does go down into folders: c.tab disappears from f while the root's
        // own list is unchanged.
        root.RemoveByFileName(QStringLiteral("c.tab"));
        QCOMPARE(keys(root), QStringList({"a", "b", "f"}));
        QCOMPARE(keys(*f), QStringList({"g"}));

        // Adding an entry that holds the target would make a cycle.
        QVERIFY(!g->Add(f));
        // Both ways of adding refuse the cycle, whether the target is deeper inside the entry or
        // is the entry itself.
        QVERIFY(!g->AddNew(f));
        QVERIFY(!f->Add(f));
        QCOMPARE(g->Count(), 1);

        // With d at the largest qint32, the 3 and 2 pages of a and b push the sum over the range.
        // The call then fails and leaves the caller's total at 0, not at a partial sum.
        g->FindItem(QStringLiteral("d"))->SetPageNumber(std::numeric_limits<qint32>::max());
        total = 0;
        QVERIFY(!root.GetTotalPageNumberEx(total));
        QCOMPARE(total, 0);

        // An entry removed from its parent forgets it.
        const clsRptPtr b = root.Item(QStringLiteral("b"));
        // b is held in a local pointer, so it outlives its removal. With no parent left, its path
        // shrinks to its own file name.
        QVERIFY(root.Remove(QStringLiteral("b")));
        QVERIFY(!b->Parent);
        QCOMPARE(b->GetFileName(), QStringLiteral("b.tab"));
    }

    void parentChainLoopEnds()
    {
        clsRpt a;
        clsRpt b;
        a.FileName = QStringLiteral("a");
        b.FileName = QStringLiteral("b");
        a.Parent = &b;
        b.Parent = &a;
        // The walk starts at a, puts b in front, and stops when it meets a again.
        QCOMPARE(a.GetFileName(), QStringLiteral("b/a"));
    }

    void initFromFolder()
    {
        QTemporaryDir dir;
        const QString base = dir.path();
        touch(base + QStringLiteral("/日报.tab"));
        // The extension is matched without regard to letter case, so b.TAB counts as a report
        // while notes.txt is skipped.
        touch(base + QStringLiteral("/b.TAB"));
        touch(base + QStringLiteral("/notes.txt"));
        QDir().mkpath(base + QStringLiteral("/sub/deeper"));
        touch(base + QStringLiteral("/sub/c.tab"));
        touch(base + QStringLiteral("/sub/deeper/d.tab"));
        // A link back to the top must not be followed forever.
        QVERIFY(QFile::link(base, base + QStringLiteral("/sub/loop")));

        clsRpt root;
        root.FileName = base;
        QVERIFY(root.Init(base));
        QStringList names;
        for (const clsRptPtr &e : root.NewEnum())
            names << e->FileName;
        // Files come before folders, and each group is sorted by name.
        QCOMPARE(names, QStringList({"b.TAB", "日报.tab", "sub"}));
        const clsRptPtr sub = root.Item(3);
        QVERIFY(sub->IsFolder);
        QStringList subNames;
        for (const clsRptPtr &e : sub->NewEnum())
            subNames << e->FileName;
        QCOMPARE(subNames, QStringList({"c.tab", "deeper", "loop"}));
        // The link appears as an entry but is not entered, so it has no children.
        QCOMPARE(sub->Item(3)->Count(), 0);
        QCOMPARE(sub->Item(2)->Item(1)->GetFileName(), base + QStringLiteral("/sub/deeper/d.tab"));

        clsRpt none;
        // A folder that does not exist makes Init fail and adds nothing.
        QVERIFY(!none.Init(base + QStringLiteral("/missing")));
        QCOMPARE(none.Count(), 0);
    }

    void initExFollowsParentRowsAndStopsAtLoops()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rpt.sys"));
        QVERIFY(DbAdo::CreateLocalFile(file));
        DbAdo db;
        db.SetDbKind(DbAdo::KindLocal);
        db.SetDataSource(file);
        QVERIFY2(db.OpenConnection(), qPrintable(db.LastError()));
        // RptType is a text column so that rows can hold values such as '3.5x' and 'abc', which
        // InitEx has to turn into numbers.
        QVERIFY(db.ExecuteSql(QStringLiteral(
            "Create Table RptList (ID Integer Primary Key, FileName Text, RptType Text, OrderNo Text, ParentID Integer)")));
        const char *rows[] = {
            "1, '销售.tab', '2.5', '1', 0",  // RptType 2.5 rounds to 2 (half to even)
            "2, 'b.tab', '3.5x', '2', 0",     // 3.5 rounds to 4
            "3, 'c.tab', 'abc', '1', 1",      // no number: 0
            "7, NULL, '1', '1', 3",
            "4, 'loop4', '0', '1', 5",        // 4 and 5 are each other's parent
            "5, 'loop5', '0', '1', 4",
            "6, 'self', '0', '1', 6",
        };
        for (const char *r : rows)
            QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into RptList Values (%1)").arg(QString::fromUtf8(r))));

        clsRpt root;
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From RptList Where ParentID=0 Order By OrderNo"));
        QVERIFY(rs);
        // The recordset supplies the top rows. The children of each are fetched through db by
        // ParentID, which is why both are passed.
        QVERIFY(root.InitEx(db, *rs));
        // The key is the row's ID followed by "K".
        QCOMPARE(keys(root), QStringList({"1K", "2K"}));
        const clsRptPtr one = root.Item(QStringLiteral("1k"));
        // An entry becomes a folder when some row names it as parent: row 3 points to 1, and no
        // row points to 2.
        QVERIFY(one->IsFolder);
        QCOMPARE(one->FileName, QStringLiteral("销售.tab"));
        QCOMPARE(one->RptType, 2);
        QCOMPARE(root.Item(2)->RptType, 4);
        QVERIFY(!root.Item(2)->IsFolder);
        QCOMPARE(keys(*one), QStringList({"3K"}));
        QCOMPARE(one->Item(1)->RptType, 0);
        // A NULL file name is read as empty text, and the row is still added.
        QCOMPARE(one->Item(1)->Item(1)->FileName, QString());
        QCOMPARE(root.FindItem(QStringLiteral("7K"))->Parent, one->Item(1).get());

        clsRpt loops;
        // The start rows lie on loops. From 4 the filling reaches 5, whose child would be 4 again,
        // so it stops there. Row 6 is its own parent and gets no child.
        rs = db.OpenRecordset(QStringLiteral("Select * From RptList Where ID In (4, 6) Order By ID"));
        QVERIFY(loops.InitEx(db, *rs));
        QCOMPARE(keys(loops), QStringList({"4K", "6K"}));
        QCOMPARE(keys(*loops.Item(1)), QStringList({"5K"}));
        QCOMPARE(loops.Item(1)->Item(1)->Count(), 0);
        QCOMPARE(loops.Item(2)->Count(), 0);

        // A query that fails ends the filling; what was added stays.
        rs = db.OpenRecordset(QStringLiteral("Select * From RptList Where ParentID=0 Order By OrderNo"));
        // The top rows are already open when the table is dropped. 1K is added first, then the
        // query for its children fails, so row 2 is never reached.
        QVERIFY(db.ExecuteSql(QStringLiteral("Drop Table RptList")));
        clsRpt broken;
        QVERIFY(!broken.InitEx(db, *rs));
        QCOMPARE(keys(broken), QStringList({"1K"}));
    }
};

SPADESK_TEST_MAIN(TestRpt)
} // namespace tst_rpt
#include "tst_rpt.moc"

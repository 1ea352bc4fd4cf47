// The record list of the module window: its statement, the search panel and the trees on
// both engines. Typed values are searched as typed and never widen the operator's data
// permission; an empty group restriction never produces "In ()".

#include "DocFixture.h"
#include "DocWindow.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QtTest>

namespace tst_doclist
{
using namespace DocFixture;

namespace
{
// The customer list opened with its group tree.
void openCustomers(DocWindow &w, DbAdo &db)
{
    // The rows go in first because FormLoad already fills the list from them; groups() checks
    // grdPage straight after this call.
    QVERIFY(customers(db));
    w.Init(2);
    w.FormLoad();
}

// Used where membership matters and row order does not. The list is taken by value, so the
// caller's copy keeps its order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}
}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Here the rows are either expected statements or the database kinds to
// repeat a test on.
class TestDocList : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and again before every data row, so one
    // engine's run does not start from the state of another.
    void init() { reset(); }

    void statement_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("nodes");
        QTest::addColumn<QString>("cont");
        QTest::addColumn<QString>("cond");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("perm");
        QTest::addColumn<QString>("sql");
        // A count of 15 adds Top 15 and also replaces the order handed in: the newest IDs come
        // first instead of Order By Code. With no group and no condition, 1=1 keeps the Where
        // valid for the permission that follows.
        QTest::newRow("first display") << "v_member" << "" << "" << "" << 15 << "GroupID In (3,5,0)"
                                       << "Select Top 15 * From v_member Where 1=1 and (GroupID In (3,5,0)) Order By ID desc";
        QTest::newRow("group") << "" << "3,7" << "" << "" << 0 << ""
                               << "Select  * From Member Where GroupID In (3,7) Order By Code";
        // The result keeps 3 but not 7: an entry holding anything besides its number is dropped
        // whole, not trimmed to its digits.
        QTest::newRow("group ids cleaned") << "" << "3,7)) or (1=1" << "" << "" << 0 << ""
                                           << "Select  * From Member Where GroupID In (3) Order By Code";
        // Node 3 disappears once a condition is given, but the permission is still joined with
        // and, outside the condition's own parentheses, so an "or" inside the condition could not
        // escape it.
        QTest::newRow("condition replaces group") << "" << "3" << "" << "Name like '%a%'" << 0 << "GroupID In (3,0)"
                                                  << "Select  * From Member Where (Name like '%a%') and (GroupID In (3,0)) Order By Code";
        // A condition beginning with "and" loses that word when it becomes the first term after
        // Where; left in, the statement would not parse.
        QTest::newRow("continuation") << "" << "3" << "" << "and GroupID In (3)" << 0 << ""
                                      << "Select  * From Member Where (GroupID In (3)) Order By Code";
        // Text in SqlCont takes the place of the node list as well: group 3 is passed, yet no
        // GroupID term is expected.
        QTest::newRow("extra condition") << "" << "3" << "Code<>'x'" << "" << 0 << ""
                                         << "Select  * From Member Where (Code<>'x') Order By Code";
        QTest::newRow("employee age") << "v_rs_employee" << "" << "" << "" << 0 << ""
                                      << "Select  *, DATEDIFF('yyyy',birthday,date()) as age  From v_rs_employee Where 1=1 Order By Code";
    }
    void statement()
    {
        QFETCH(QString, view);
        QFETCH(QString, nodes);
        QFETCH(QString, cont);
        QFETCH(QString, cond);
        QFETCH(int, count);
        QFETCH(QString, perm);
        QFETCH(QString, sql);
        DocListSource s;
        s.TableName = QStringLiteral("Member");
        s.ViewName = view;
        s.ParentKey = QStringLiteral("GroupID");
        s.NodeIndexs = nodes;
        s.SqlCont = cont;
        DocSqlCond c;
        c.text = cond;
        // The statement is built from plain values without a database and compared as exact text,
        // so even the double space after Select, where Top would stand, counts.
        QCOMPARE(BuildListQuery(s, c, count, perm, QStringLiteral(" Order By Code")).sql, sql);
    }

    // "%", "_" and apostrophes are searched as typed; a crafted text cannot leave the
    // operator's groups.
    void searchAsTyped_data() { TestDb::AddKinds(); }
    void searchAsTyped()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        DocWindow w;
        openCustomers(w, db);
        // Clicking the group that is already current does not reload (see groups()). No node has
        // the index -1, so the click on the root is certain to load.
        w.mCurGroupIndex = -1;
        w.GroupNodeClick(w.treeGroup.Nodes().Find(QStringLiteral("1K")));
        QCOMPARE(w.grdPage.Rows() - 1, 5);
        w.ChooseSearchField(w.SearchFieldCaptions().indexOf(QStringLiteral("名称")));
        const auto search = [&w](const QString &text) {
            w.mSearch.text = text;
            w.RunSearch();
            return sorted(codes(w.grdPage));
        };
        // Left as a wildcard, "%" would return all five customers; a single hit shows it was
        // matched as a character. The same holds for "_" below.
        QCOMPARE(search(QStringLiteral("%")), QStringList({"K4"}));
        QCOMPARE(search(QStringLiteral("_")), QStringList({"K5"}));
        QCOMPARE(search(QStringLiteral("记'")), QStringList());
        QCOMPARE(search(QStringLiteral("记")), QStringList({"K1", "K2", "K3"}));
        // The operator sees group 3 only (and records without a group).
        QVERIFY(exec(db, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, '|3|')"),
                     {gUserID, GetGroupPermRole(QStringLiteral("Pub_CusGroup")) + gSoftID}));
        // K3 drops out as well, although opening group 3 lists it in groups(): a node's list can
        // reach beyond its own ID, while the permission admits just the IDs it names, and 0.
        QCOMPARE(search(QStringLiteral("记")), QStringList({"K1"}));
        QCOMPARE(search(QStringLiteral("x%' or '1'='1")), QStringList());
        QCOMPARE(search(QStringLiteral("x' or GroupID>0 or Name like '")), QStringList());
        QVERIFY(w.LastQuery().sql.contains(QStringLiteral("and (GroupID In (3,0))")));
        // "所有" in the value list searches nothing: the list falls back to its groups.
        w.mShowList = true;
        w.mSearch.listText = QStringLiteral("所有");
        // The typed text is empty here because the value comes from listText. K1 and K5 are what
        // the permission on group 3 leaves.
        QCOMPARE(search(QString()), QStringList({"K1", "K5"}));
    }

    // Date fields search whole days; navigation values are compared as typed.
    void datesAndNavigation_data() { TestDb::AddKinds(); }
    void datesAndNavigation()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(members());
        // The times sit on the edges of the range searched below, 1 to 2 March: M1 on its first
        // second, M2 on its last, M3 one second past it. Comparing with the bare end date would
        // lose M2.
        const struct { int id; const char *code, *birthday, *mobile; } rows[] = {
            {1, "M1", "2020-03-01 00:00:00", "O'Neil"}, {2, "M2", "2020-03-02 23:59:59", "138"},
            {3, "M3", "2020-03-03 00:00:00", "139"}};
        for (const auto &r : rows)
            QVERIFY(exec(db, QStringLiteral("Insert Into Member (ID, GroupID, OrderNo, Code, Name, Birthday, MobileTel) "
                                            "Values (?, 0, ?, ?, 'x', ?, ?)"),
                         {r.id, r.id, QString::fromLatin1(r.code),
                          QDateTime::fromString(QString::fromLatin1(r.birthday), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          QString::fromLatin1(r.mobile)}));
        DocWindow w;
        w.Init(3);
        w.SetShowNav(false);
        w.FormLoad();
        // No group tree: the newest 15 records at once.
        QVERIFY(w.LastQuery().sql.startsWith(QStringLiteral("Select Top 15 ID, "), Qt::CaseInsensitive));
        QVERIFY(w.LastQuery().sql.endsWith(QStringLiteral(" Order By ID desc")));
        // Compared unsorted on purpose, since the descending ID order is part of what is checked.
        QCOMPARE(codes(w.grdPage), QStringList({"M3", "M2", "M1"}));
        w.ChooseSearchField(w.SearchFieldCaptions().indexOf(QStringLiteral("生日")));
        QVERIFY(w.mShowDates);
        w.mSearch.start = QDate(2020, 3, 1);
        w.mSearch.end = QDate(2020, 3, 2);
        w.RunSearch();
        QCOMPARE(sorted(codes(w.grdPage)), QStringList({"M1", "M2"}));

        // A value node compares its column with its text, apostrophe included.
        TreeCtl &nav = w.treeNavigate;
        const TreeNodePtr kindNode = nav.Nodes().Add(TreeRef(), TreeNodes::tvwLast, QStringLiteral("1K"), QStringLiteral("手机"));
        kindNode->SetTag(QStringLiteral("MobileTel"));
        // The value node gets no tag of its own; the column to compare, MobileTel, is found on its
        // parent.
        const TreeNodePtr valueNode =
            nav.Nodes().Add(TreeRef(kindNode), TreeNodes::tvwChild, QStringLiteral("9C"), QStringLiteral("O'Neil"));
        w.NavNodeClick(valueNode);
        QCOMPARE(codes(w.grdPage), QStringList({"M1"}));
        // Combined with the group while no group is selected: no empty id list.
        w.SetSqlUnion(1);
        // The kind node names a column but no value, so it filters nothing and the three members
        // stay listed.
        w.NavNodeClick(kindNode);
        QVERIFY(!w.LastQuery().sql.contains(QStringLiteral("In ()")));
        QCOMPARE(w.grdPage.Rows() - 1, 3);
    }

    // The group tree: the stored group opens, the current group does not reload, the root
    // lists all, and a search stays within the group only when asked.
    void groups()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        // Written before the window opens, because loading reads it. The grid number in the key
        // gives each list its own stored group.
        WriteSetting(QStringLiteral("frmDocumentCurGroupIndex") + QString::number(kCustomerGrid), 3);
        DocWindow w;
        openCustomers(w, db);
        QCOMPARE(w.mCurGroupIndex, 3);
        QCOMPARE(sorted(codes(w.grdPage)), QStringList({"K1", "K3", "K5"}));
        // The statement counter shows that the click sent nothing to the database, which an
        // unchanged list alone would not prove.
        const qint64 before = db.StatementCount();
        w.GroupNodeClick(w.treeGroup.Nodes().Find(QStringLiteral("3K")));
        QCOMPARE(db.StatementCount(), before);
        w.ChooseSearchField(w.SearchFieldCaptions().indexOf(QStringLiteral("名称")));
        w.mSearch.text = QStringLiteral("记");
        w.RunSearch();
        QCOMPARE(sorted(codes(w.grdPage)), QStringList({"K1", "K2", "K3"}));
        w.SetShowSelGroup(1);
        w.RunSearch();
        QCOMPARE(sorted(codes(w.grdPage)), QStringList({"K1", "K3"}));
        w.GroupNodeClick(w.treeGroup.Nodes().Find(QStringLiteral("1K")));
        // An empty node list stands for no group restriction, which is how the root shows every
        // customer.
        QVERIFY(w.mstrNodeIndexs.isEmpty());
        QCOMPARE(w.grdPage.Rows() - 1, 5);

        // Records dropped on a group move there when the operator may use it.
        QVERIFY(exec(db, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, '|5|12|')"),
                     {gUserID, GetGroupPermRole(QStringLiteral("Pub_CusGroup")) + gSoftID}));
        w.DropRecordsOnGroup(5, {1, 3});
        QCOMPARE(count(db, "Select Count(*) From Pub_Customer Where GroupID=5"), 4);
        // K5 is missing because it is still in group 3, which the new permission does not name.
        QCOMPARE(sorted(codes(w.grdPage)), QStringList({"K1", "K2", "K3", "K4"}));
        // Group 3 is outside the permission, so the drop is refused and the count stays at 1, for
        // K5.
        w.DropRecordsOnGroup(3, {2});
        QCOMPARE(count(db, "Select Count(*) From Pub_Customer Where GroupID=3"), 1);

        // An administrator deletes an empty group only.
        RecordingMsgService msgs;
        // Prompts are answered with Yes, so group 5 survives because of the check on its contents
        // and not because the deletion was declined.
        msgs.SetDefaultAnswer(MsgService::Yes);
        w.treeGroup.SetSelectedItem(w.treeGroup.Nodes().Find(QStringLiteral("5K")));
        w.WinCmdMsg(1037);
        QVERIFY(msgs.LastText().startsWith(QStringLiteral("该分组下还有子分组或记录")));
        QCOMPARE(count(db, "Select Count(*) From Pub_CusGroup Where ID=5"), 1);
        QVERIFY(exec(db, "Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (9, 5, 9, '9', '空组')"));
        // The row was inserted directly into the table, so the loaded tree does not know it; the
        // node is added by hand to make the group selectable.
        w.treeGroup.Nodes().Add(TreeRef(w.treeGroup.Nodes().Find(QStringLiteral("5K"))), TreeNodes::tvwChild,
                                QStringLiteral("9K"), QStringLiteral("空组"));
        w.treeGroup.SetSelectedItem(w.treeGroup.Nodes().Find(QStringLiteral("9K")));
        w.WinCmdMsg(1037);
        QCOMPARE(count(db, "Select Count(*) From Pub_CusGroup Where ID=9"), 0);
        QVERIFY(!w.treeGroup.Nodes().Find(QStringLiteral("9K")));

        // Closing keeps the group for the next opening.
        w.FormUnload();
        // The setting held 3 at the start, so reading 5 shows it was rewritten with the window's
        // later group.
        QCOMPARE(ReadSetting(QStringLiteral("frmDocumentCurGroupIndex") + QString::number(kCustomerGrid)).toInt(), 5);
    }
};

SPADESK_TEST_MAIN(TestDocList)
} // namespace tst_doclist
#include "tst_doclist.moc"

// Rights store and checks; data permissions and filters.

#include "RightsFixture.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "clsPerm.h"
#include "mdlRights.h"

#include <QtTest>

namespace tst_rights
{
using namespace RightsFixture;

namespace
{
// Kind 0 reads "sqlite" and any other value "postgres". The text only goes into data row names, so
// a failure shows which engine it came from.
const char *kindName(int kind) { return kind == 0 ? "sqlite" : "postgres"; }
}

// Checks the rights functions against real databases, mostly once per database kind. Most tests
// follow one path: open a database, load the fixture tree, store permission rows, log in or set
// gUserID, then compare what the checks return. The _data functions supply the rows and the
// matching test function fetches them by column name, so a renamed column must change in both
// places. Rights are held in globals once loaded. A test that logs in and stores more rows
// afterwards therefore calls InitUserRights(0) before it checks again.
class TestRights : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row. The tests write
    // globals such as gUserID, gSoftID and the role index, so rows must not depend on what an
    // earlier one left.
    void init() { ResetRunState(); }

    void permString_data();
    void permString();
    void reportList_data();
    void reportList();

    void checks_data();
    void checks();
    void emptyRoleIndexReadsWholeTree_data() { TestDb::AddKinds(); }
    void emptyRoleIndexReadsWholeTree();
    void duplicateCodeTakesEitherRow_data() { TestDb::AddKinds(); }
    void duplicateCodeTakesEitherRow();
    void refusalMessages_data() { TestDb::AddKinds(); }
    void refusalMessages();
    void administrator_data();
    void administrator();
    void validUserOperReadsOwnRowsOnly_data() { TestDb::AddKinds(); }
    void validUserOperReadsOwnRowsOnly();

    void groupPermRole_data();
    void groupPermRole();
    void permInFilter_data();
    void permInFilter();
    void allowedWarehousesAndBillMan_data() { TestDb::AddKinds(); }
    void allowedWarehousesAndBillMan();
    void groupPermTrees_data() { TestDb::AddKinds(); }
    void groupPermTrees();
    void propPermKey();
    void secretFields_data() { TestDb::AddKinds(); }
    void secretFields();
};

// An operation number is a 1-based position in the string, and only a capital A there allows it.
// In "AAXXSSSSSS" operation 2 finds A, operation 3 finds X and operation 5 finds S.
void TestRights::permString_data()
{
    QTest::addColumn<QString>("perm");
    QTest::addColumn<int>("oper");
    QTest::addColumn<bool>("valid");
    QTest::newRow("A allowed") << "AAXXSSSSSS" << 2 << true;
    QTest::newRow("X refused") << "AAXXSSSSSS" << 3 << false;
    QTest::newRow("S refused") << "AAXXSSSSSS" << 5 << false;
    // The other nine letters are capital A, so only the case of the first one can cause the
    // refusal.
    QTest::newRow("lower a refused") << "aAAAAAAAAA" << 1 << false;
    QTest::newRow("beyond the end") << "AAAAA" << 7 << false;
    QTest::newRow("empty") << "" << 1 << false;
    // Positions start at 1, so operation 0 has no letter and must come back as refused, not as a
    // read before the string.
    QTest::newRow("operation 0") << "AAAAA" << 0 << false;
}

void TestRights::permString()
{
    QFETCH(QString, perm);
    QFETCH(int, oper);
    QFETCH(bool, valid);
    clsPerm p;
    p.UserID = 3;
    p.MsgID = 1073;
    p.PermString = perm;
    // The key is the user id, the letter K and the message id. gPermDict is looked up with the
    // same shape further down, as in "5K120027".
    QCOMPARE(p.Key(), QStringLiteral("3K1073"));
    QCOMPARE(p.IsValidOper(oper), valid);
    // The key form is "R" plus the operation number, so "R2" must give the same answer as
    // operation 2.
    QCOMPARE(p.IsValidOperByKey(QStringLiteral("R") + QString::number(oper)), valid);
}

void TestRights::reportList_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("12") << 12 << true;
    QTest::newRow("15") << 15 << true;
    // 1 and 125 share digits with the stored 12, so they catch a search that ignores the bars: "1"
    // occurs inside "|12|15|", but "|1|" does not.
    QTest::newRow("1") << 1 << false;
    QTest::newRow("125") << 125 << false;
}

void TestRights::reportList()
{
    QFETCH(int, id);
    QFETCH(bool, valid);
    clsPerm p;
    p.PermString = QStringLiteral("|12|15|");
    QCOMPARE(p.IsValidRpt(id), valid);
}

// The fixture tree with operator 5's rows: nested folders, an empty string, a row outside
// the product's roots.
void TestRights::checks_data()
{
    // Each right is reached through a tree node: 502 through node 101, 503 through 102, 504
    // through 103 and 601 through 200. For 503 the stored row is "XAAAAAAXAX", so operation 1 is
    // refused and operation 2 allowed. A right with no loaded entry, such as 999, counts as not
    // denied.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("oper");
    QTest::addColumn<bool>("denied");
    const struct { const char *name; int right, oper; bool denied; } cases[] = {
        {"template A", 501, 2, false},
        {"template X", 501, 3, true},
        {"template S", 501, 5, true},
        {"empty own row refuses", 502, 1, true},
        {"own row in nested folder", 503, 1, true},
        {"own row in nested folder allows", 503, 2, false},
        {"own row two folders deep", 504, 1, false},
        {"outside the roots: no entry", 601, 1, false},
        {"unknown right", 999, 7, false},
    };
    for (int kind : {0, 1})
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kindName(kind), c.name)))
                << kind << c.right << c.oper << c.denied;
}

void TestRights::checks()
{
    QFETCH(int, kind);
    QFETCH(int, right);
    QFETCH(int, oper);
    QFETCH(bool, denied);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    // The row exists but holds no letters. It must still count as the operator's own row and
    // refuse, not be treated as absent.
    AddPerm(db, 5, 101, QString());
    AddPerm(db, 5, 102, QStringLiteral("XAAAAAAXAX"));
    AddPerm(db, 5, 103, QStringLiteral("AAAAAAAXAX"));
    AddPerm(db, 5, 200, QStringLiteral("AAAAAAAAAA"));
    // Node 100 carries right 501, so if this row leaked into operator 5's rights the "template A"
    // case would turn into a refusal.
    AddPerm(db, 6, 100, QStringLiteral("XXXXXXXXXX"));  // another operator's row
    Login(5, QStringLiteral("张三"));
    QCOMPARE(IsPermDenied(right, oper), denied);
    QCOMPARE(CheckPermDenied(right, oper), denied);
    // Both functions have run by now, yet a refusal leaves one message: CheckPermDenied reports it
    // and IsPermDenied stays silent.
    QCOMPARE(env.msg.calls.size(), denied ? 1 : 0);
}

void TestRights::emptyRoleIndexReadsWholeTree()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    AddPerm(db, 5, 200, QStringLiteral("AXXXXXXXXX"));
    // This has to happen before Login. With no root list the whole tree is read, so node 200,
    // outside the roots in the checks above, now gets an entry.
    gSoftParm().RoleStrIndex.clear();
    Login(5, QStringLiteral("张三"));
    QVERIFY(!IsPermDenied(601, 1));
    // This is the check that proves the entry was loaded. Operation 1 would also pass with no
    // entry at all, but only a stored X can refuse operation 2.
    QVERIFY(IsPermDenied(601, 2));
    QVERIFY(IsPermDenied(504, 1));  // template, reached through the nested folders
}

void TestRights::duplicateCodeTakesEitherRow()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    Login(5, QStringLiteral("张三"));
    QVERIFY(!IsPermDenied(501, 1));  // node 100 is read before node 104
    // Right 501 hangs on both node 100 and node 104. The operator has a row for 104 only, and that
    // row must win over the template found first.
    AddPerm(db, 5, 104, QStringLiteral("XAAAAAAXAX"));
    InitUserRights(0);
    QVERIFY(IsPermDenied(501, 1));
    // Letter 2 of the new row is A, so the refusal above applies to operation 1 alone and not to
    // the whole right.
    QVERIFY(!IsPermDenied(501, 2));
}

void TestRights::refusalMessages()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    Login(5, QStringLiteral("张三"));
    QVERIFY(CheckPermDenied(501, 3));
    QCOMPARE(env.msg.calls.size(), 1);
    QCOMPARE(env.msg.calls[0].text,
             QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                            "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
    QCOMPARE(env.msg.calls[0].icon, int(MsgService::Exclamation));

    // Without a report row every report is refused, with the report message.
    env.msg.Clear();
    // The result is the other way round from CheckPermDenied: true here means the report may be
    // opened.
    QVERIFY(!CheckRptPermission(12));
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户张三没有对该报表查询的权限")));
    // The report row holds a list of report ids between bars, not one letter per operation.
    AddPerm(db, 5, ReportRoleID(), QStringLiteral("|12|15|"));
    InitUserRights(0);
    env.msg.Clear();
    QVERIFY(CheckRptPermission(12));
    QVERIFY(CheckRptPermission(15));
    QVERIFY(!CheckRptPermission(125));
    // The messages were cleared just before, so the single one left belongs to report 125; the two
    // allowed reports add none.
    QCOMPARE(env.msg.calls.size(), 1);
}

void TestRights::administrator_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("p1073");  // "" no row, "-" no entry at all
    QTest::addColumn<QString>("p1249");
    // True only when both entries allow operation 1. "AXXXXXXXXX" twice is enough, since the later
    // letters do not matter, while "XAAAAAAAAA" on one side spoils it. A missing entry gives false
    // here, although IsPermDenied treats a missing entry as not denied.
    QTest::addColumn<bool>("admin");
    for (int kind : {0, 1}) {
        const QString k = QString::fromLatin1(kindName(kind));
        QTest::newRow(qPrintable(k + " templates refuse")) << kind << "" << "" << false;
        QTest::newRow(qPrintable(k + " both own rows allow")) << kind << "AXXXXXXXXX" << "AXXXXXXXXX" << true;
        QTest::newRow(qPrintable(k + " one refuses")) << kind << "AXXXXXXXXX" << "XAAAAAAAAA" << false;
        QTest::newRow(qPrintable(k + " no entries")) << kind << "-" << "-" << false;
    }
}

void TestRights::administrator()
{
    QFETCH(int, kind);
    QFETCH(QString, p1073);
    QFETCH(QString, p1249);
    QFETCH(bool, admin);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    // The mark in p1073 removes both nodes at once, which is why the data row carries "-" in both
    // columns.
    if (p1073 == QLatin1String("-"))
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Roles Where ID In (105, 106)")));
    if (!p1073.isEmpty() && p1073 != QLatin1String("-"))
        AddPerm(db, 5, 105, p1073);
    if (!p1249.isEmpty() && p1249 != QLatin1String("-"))
        AddPerm(db, 5, 106, p1249);
    Login(5, QStringLiteral("张三"));
    QCOMPARE(IsAdministrator(), admin);
}

// No login takes place: the user id is an argument and the stored rows are read for that user. A
// missing row means refusal here, for right 501 of user 7 as well as for user 8, who has no row at
// all.
void TestRights::validUserOperReadsOwnRowsOnly()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    AddPerm(db, 7, 102, QStringLiteral("XAAAAAAXAX"));
    QVERIFY(!IsValidUserOper(7, 503, 1));
    QVERIFY(IsValidUserOper(7, 503, 4));
    QVERIFY(!IsValidUserOper(7, 501, 1));  // template "A" is not consulted
    QVERIFY(!IsValidUserOper(8, 503, 2));
}

// A group table and the table of its items share one role, so one stored choice covers both. Names
// match whatever their letter case: "pub_cjb" here and "Pub_CJB" in the filter cases both lead to
// 105000.
void TestRights::groupPermRole_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("role");
    QTest::newRow("warehouses") << "JXC_CK" << 102000;
    QTest::newRow("goods group") << "Pub_CJGroup" << 105000;
    QTest::newRow("goods") << "pub_cjb" << 105000;
    QTest::newRow("vendors") << "Pub_VenGroup" << 110000;
    QTest::newRow("vendor") << "Pub_Vender" << 110000;
    QTest::newRow("customers") << "Pub_CusGroup" << 120000;
    QTest::newRow("customer") << "Pub_Customer" << 120000;
    QTest::newRow("contracts") << "HT_Group" << 140000;
    QTest::newRow("contract") << "HTB" << 140000;
    QTest::newRow("equipment group") << "Equip_Group" << 150000;
    QTest::newRow("equipment") << "Equipment" << 150000;
    QTest::newRow("staff group") << "RS_EmpGroup" << 170000;
    QTest::newRow("staff") << "RS_Employee" << 170000;
    QTest::newRow("places group") << "Hotel_Group" << 310000;
    QTest::newRow("places") << "Hotel" << 310000;
    QTest::newRow("tags group") << "ZQ_Group" << 320000;
    QTest::newRow("tags") << "ZQ_Table" << 320000;
    QTest::newRow("dishes group") << "YL_SPGroup" << 2740000;
    QTest::newRow("dishes") << "YL_SP" << 2740000;
    // 0 says that the table has no data permission, and GetPermInFilter then returns an empty
    // filter.
    QTest::newRow("other") << "Pub_Bank" << 0;
}

void TestRights::groupPermRole()
{
    QFETCH(QString, table);
    QFETCH(int, role);
    QCOMPARE(GetGroupPermRole(table), role);
}

// One row of operator 5 per case, stored under the table's role (plus the module id given).
void TestRights::permInFilter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    // 0 means the current gSoftID, which the test sets to 27, so customers are looked up under
    // 120000 + 27 = 120027. An explicit 82 makes contracts 140000 + 82 = 140082.
    QTest::addColumn<int>("softID");
    QTest::addColumn<int>("storedRole");  // -1: no row
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("filter");
    // The expected filter lists the stored ids and then adds 0: "|3|7|" becomes "GroupID In
    // (3,7,0)". Pieces that are not numbers are dropped, and if no number is left the filter is
    // empty, meaning no condition. A stored 0 counts as a choice, hence "(0,0)".
    const struct { const char *name, *table; int softID, storedRole; const char *stored, *filter; } cases[] = {
        {"customers 3 and 7", "Pub_CusGroup", 0, 120027, "|3|7|", "GroupID In (3,7,0)"},
        {"warehouses", "JXC_CK", 0, 102027, "|1|4|", "GroupID In (1,4,0)"},
        {"goods", "Pub_CJB", 0, 105027, "|2|", "GroupID In (2,0)"},
        {"vendors", "Pub_Vender", 0, 110027, "|5|", "GroupID In (5,0)"},
        {"staff", "RS_EmpGroup", 0, 170027, "|9|", "GroupID In (9,0)"},
        {"places", "Hotel_Group", 0, 310027, "|11|12|", "GroupID In (11,12,0)"},
        {"tags", "ZQ_Table", 0, 320027, "|1|", "GroupID In (1,0)"},
        {"dishes", "YL_SP", 0, 2740027, "|8|", "GroupID In (8,0)"},
        {"equipment", "Equipment", 0, 150027, "|3|", "GroupID In (3,0)"},
        {"contracts of module 82", "htb", 82, 140082, "|4|", "GroupID In (4,0)"},
        {"other module's row ignored", "htb", 0, 140082, "|4|", ""},
        {"root only", "Pub_CusGroup", 0, 120027, "|0|", "GroupID In (0,0)"},
        {"no row", "Pub_CusGroup", 0, -1, "", ""},
        {"empty string", "Pub_CusGroup", 0, 120027, "", ""},
        {"nothing chosen", "Pub_CusGroup", 0, 120027, "|", ""},
        {"junk is dropped", "Pub_CusGroup", 0, 120027, "|3|x);drop|7|", "GroupID In (3,7,0)"},
        {"only junk", "Pub_CusGroup", 0, 120027, "|abc|", ""},
        {"table without a role", "Pub_Bank", 0, 27, "|3|", ""},
    };
    for (int kind : {0, 1})
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kindName(kind), c.name)))
                << kind << c.table << c.softID << c.storedRole << c.stored << c.filter;
}

void TestRights::permInFilter()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(int, softID);
    QFETCH(int, storedRole);
    QFETCH(QString, stored);
    QFETCH(QString, filter);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    gSoftID = 27;
    gUserID = 5;
    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Permission")));
    if (storedRole >= 0)
        AddPerm(db, 5, storedRole, stored);
    // The row sits under the role being asked for, so a lookup that ignored the user would bring
    // 99 into the filter. The "no row" case has no role of its own and uses 120027, the one it
    // queries.
    AddPerm(db, 6, storedRole < 0 ? 120027 : storedRole, QStringLiteral("|99|"));  // another operator
    QCOMPARE(GetPermInFilter(table, QStringLiteral("GroupID"), softID), filter);
    // An empty filter would leave a bare Where. The replace below changes filter itself, so it has
    // to come after the comparison.
    if (!filter.isEmpty()) {
        // The filter runs as a condition on the engine.
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From JXC_CK Where ") + filter.replace(
                                               QStringLiteral("GroupID"), QStringLiteral("ID")));
        QVERIFY2(rs, qPrintable(db.LastError()));
    }
}

void TestRights::allowedWarehousesAndBillMan()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    QVERIFY(db.ExecuteSql(QStringLiteral("Delete From JXC_CK")));
    // OrderNo runs differently from ID so that the expected list shows which one sorts it:
    // warehouse 4 with order 2 comes before warehouse 1 with order 3.
    const struct { int id, order; const char *name; } ck[] = {
        {1, 3, "总仓"}, {2, 1, "吧台"}, {4, 2, "O'Neil仓"}};
    for (const auto &c : ck)
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Name) Values (?, ?, ?)"),
                                    {c.id, c.order, QString::fromUtf8(c.name)}));
    Login(5, QStringLiteral("O'Brien"));
    // Without a stored row the list is empty, not a list of all the warehouses.
    QCOMPARE(gAllowedCKList, QString());

    // 102027 is the role of JXC_CK, 102000, plus 27. Warehouse 2 is left out of the choice and
    // must be missing from the list.
    AddPerm(db, 5, 102027, QStringLiteral("|1|4|"));
    InitUserRights(0);
    QCOMPARE(gAllowedCKList, QStringLiteral("'O''Neil仓','总仓'"));
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID From JXC_CK Where Name In (") + gAllowedCKList
                                       + QStringLiteral(") Order By ID"));
    QVERIFY2(rs, qPrintable(db.LastError()));
    // Finding both rows shows that the doubled quote still matches the stored name, not merely
    // that the statement parses.
    QCOMPARE(rs->RecordCount(), 2);

    // Bill-owner filter: only when audit (operation 5) is refused; the name is quoted.
    QCOMPARE(GetBillManFilter(0, 501), QStringLiteral("billman = 'O''Brien'"));
    QCOMPARE(GetBillManFilter(0, 503), QString());
    // Sys_Log is queried by another column, so the name is swapped to let the engine parse the
    // quoted value.
    QVERIFY(db.OpenRecordset(QStringLiteral("Select * From Sys_Log Where ")
                             + GetBillManFilter(0, 501).replace(QStringLiteral("billman"), QStringLiteral("LoginUserName"))));
}

void TestRights::groupPermTrees()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    gUserID = 2;
    TreeCtl users, groups;
    // Node keys are an id followed by K. The node with a child stands for a group of operators and
    // the leaf "5K" for operator 5.
    const TreeNodePtr grp = users.Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("1K"), QStringLiteral("组"));
    const TreeNodePtr op = users.Nodes().Add(grp, TreeNodes::tvwChild, QStringLiteral("5K"), QStringLiteral("张三"));
    groups.Nodes().Add({}, TreeNodes::tvwLast, QStringLiteral("0K"), QStringLiteral("所有"));
    for (int id : {3, 7, 9})
        groups.Nodes().Add(QStringLiteral("0K"), TreeNodes::tvwChild, QString::number(id) + QLatin1Char('K'),
                           QString::number(id));
    // This is the bare role 120000; the rows checked below are stored under 120027, so the saving
    // code adds the module id.
    const int role = GetGroupPermRole(QStringLiteral("Pub_CusGroup"));

    // A group with operators is refused, nothing selected is refused.
    QVERIFY(!SaveUserGroupPerm(users, groups, role));
    QCOMPARE(env.msg.LastText(), QStringLiteral("请选定要保存的用户！"));
    users.SetSelectedItem(grp);
    QVERIFY(!SaveUserGroupPerm(users, groups, role));
    QCOMPARE(env.msg.LastText(), QStringLiteral("请选定要授权的用户"));

    users.SetSelectedItem(op);
    groups.Nodes().Item(QStringLiteral("3K"))->SetChecked(true);
    groups.Nodes().Item(QStringLiteral("9K"))->SetChecked(true);
    QVERIFY(SaveUserGroupPerm(users, groups, role));
    QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
    QCOMPARE(PermOf(db, 5, 120027), QStringLiteral("|3|9|"));
    // Saving also enters the row in the loaded rights, under operator 5's key although gUserID is
    // 2.
    QVERIFY(gPermDict.contains(QStringLiteral("5K120027")));

    SelectTree(groups, QStringLiteral("UnSelAll"));
    QVERIFY(SaveUserGroupPerm(users, groups, role));
    // Clearing all ticks stores a lone bar and does not delete the row. The count of 1 below shows
    // that the second save replaced the first.
    QCOMPARE(PermOf(db, 5, 120027), QStringLiteral("|"));
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=5 And RoleID=120027")), 1);

    AddPerm(db, 5, 120027, QStringLiteral("|7|"));
    // Everything is ticked first, so the unticked 3 below proves that loading also clears ticks
    // and does not only set them.
    SelectTree(groups, QStringLiteral("SelAll"));
    LoadUserGroupPerm(users, groups, role);
    QVERIFY(!groups.Nodes().Item(QStringLiteral("3K"))->Checked());
    QVERIFY(groups.Nodes().Item(QStringLiteral("7K"))->Checked());
    // "unsel" inverts the ticks: after loading "|7|" it ticks 3 and clears 7.
    SelectTree(groups, QStringLiteral("unsel"));
    QVERIFY(groups.Nodes().Item(QStringLiteral("3K"))->Checked());
    QVERIFY(!groups.Nodes().Item(QStringLiteral("7K"))->Checked());

    // A group of operators selected: the ticks stay.
    users.SetSelectedItem(grp);
    LoadUserGroupPerm(users, groups, role);
    QVERIFY(groups.Nodes().Item(QStringLiteral("3K"))->Checked());
}

// The key depends on the global gSoftID as well as the arguments: (4, 1, 3002) gives 0 under 27
// and 200482 under 82. No database is needed.
void TestRights::propPermKey()
{
    gSoftID = 27;
    QCOMPARE(GetPropPermKey(4, 5, 3001), 13001);
    QCOMPARE(GetPropPermKey(4, 6, 3002), 13002);
    QCOMPARE(GetPropPermKey(4, 1, 3002), 0);
    gSoftID = 82;
    QCOMPARE(GetPropPermKey(4, 1, 3002), 200482);
    gSoftID = 27;
}

void TestRights::secretFields()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    int asked = 0;
    // The chooser takes the place of a dialog. It counts its calls and returns two items, each a
    // field name and a caption split by a bar.
    SetSecretFieldChooser([&](const QString &, QStringList &items) {
        ++asked;
        items = {QStringLiteral("Tel|电话"), QStringLiteral("Addr|地址")};
        return true;
    });
    Login(5, QStringLiteral("张三"));
    QVERIFY(!SetCrmSecretFields());
    // The permission check comes before the chooser, so a refused operator is never asked.
    QCOMPARE(asked, 0);
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("您没有权限执行此项操作")));

    // Nodes 105 and 106 are the pair that IsAdministrator needs; allowing operation 1 on both
    // opens the function.
    AddPerm(db, 5, 105, QStringLiteral("AXXXXXXXXX"));
    AddPerm(db, 5, 106, QStringLiteral("AXXXXXXXXX"));
    InitUserRights(0);
    QVERIFY(SetCrmSecretFields());
    // The second call must replace the stored row, which the record count of 1 below confirms.
    QVERIFY(SetCrmSecretFields());
    // Only the part before the bar is kept, and each name gets its own pair of bars, hence the
    // double bar in the middle.
    QCOMPARE(gSecretFieldList, QStringLiteral("|Tel||Addr|"));
    // The list is filed under user 2, in the dictionary and in CRM_Perm alike, although operator 5
    // is logged in.
    QCOMPARE(gSecretFieldDict.value(QStringLiteral("2K")), gSecretFieldList);
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select FieldList From CRM_Perm Where UserID=2"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value(0).toString(), gSecretFieldList);
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// below for the test to link.
SPADESK_TEST_GUILESS_MAIN(TestRights)
} // namespace tst_rights
#include "tst_rights.moc"

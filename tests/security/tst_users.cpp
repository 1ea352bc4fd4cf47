// Operators: the supervisor check, passwords, adding, renaming, moving and deleting
// operators on the operator tree, and the shipped administrator.

#include "DbAdo.h"
#include "PasswordHash.h"
#include "OperatorTree.h"
#include "RightsFixture.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRights.h"
#include "mdlString.h"
#include "mdlUsers.h"
#include "SchemaCatchUp.h"

#include <QtTest>

namespace tst_users
{
using namespace RightsFixture;

namespace
{
int countRows(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

// The Pwd column of an operator as stored, or "<none>".
QString storedPwd(DbAdo &db, const QString &name)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Pwd From Sys_Users Where Name=") + SqlText(name));
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return rs->Value(0).toString();
}

// Whether the operator's stored password is pwd ("<none>": there is no such operator).
bool storedIs(DbAdo &db, const QString &name, const QString &pwd)
{
    const QString stored = storedPwd(db, name);
    if (pwd == QStringLiteral("<none>") || stored == QStringLiteral("<none>"))
        return stored == pwd;
    return VerifyPassword(stored, pwd);
}

// Group 1 "系统管理员" with Admin (2) from the shipped rows, plus group 3 with operators
// 4 "张三" (password "abc") and 5 "O'Brien"; the tree loaded from the table.
void addOperators(DbAdo &db)
{
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd) Values (?, ?, ?, ?, ?)"),
                                {3, 0, 2, QStringLiteral("前台"), QString()}));
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd) Values (?, ?, ?, ?, ?)"),
                                {4, 3, 1, QStringLiteral("张三"), EncryptString(QStringLiteral("abc"))}));
    QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd) Values (?, ?, ?, ?, ?)"),
                                {5, 3, 2, QStringLiteral("O'Brien"), EncryptString(QStringLiteral("x y"))}));
}
}

class TestUsers : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }

    // Tests hash at the light cost their fixture sets; a run state reset puts the program's
    // cost back (Argon2id at libsodium's interactive level), under which a light hash is one
    // to make again and a fresh hash is made at the full cost.
    void realCostOutsideTests()
    {
        const QString light = HashPassword(QStringLiteral("x"));
        QVERIFY2(light.contains(QStringLiteral("$m=8,t=1,")), qPrintable(light));
        QVERIFY(!PasswordNeedsRehash(light));
        ResetCoreState();
        QVERIFY(PasswordNeedsRehash(light));
        const QString real = HashPassword(QStringLiteral("x"));
        QVERIFY2(real.contains(QStringLiteral("$m=65536,t=2,")), qPrintable(real));
        QVERIFY(!PasswordNeedsRehash(real));
        QVERIFY(VerifyPassword(real, QStringLiteral(" x ")));
        QVERIFY(VerifyPassword(light, QStringLiteral("x")));
    }

    void shippedAdministrator_data() { TestDb::AddKinds(); }
    void shippedAdministrator();
    void shippedCashierGroup_data() { TestDb::AddKinds(); }
    void shippedCashierGroup();
    void supervisorCheck_data() { TestDb::AddKinds(); }
    void supervisorCheck();
    void changePassword_data();
    void changePassword();
    void addUser_data();
    void addUser();
    void deleteUser_data() { TestDb::AddKinds(); }
    void deleteUser();
    void renameMoveAndFlags_data() { TestDb::AddKinds(); }
    void renameMoveAndFlags();
    void scrambledPasswordsAreHashedOnOpen_data() { TestDb::AddKinds(); }
    void scrambledPasswordsAreHashedOnOpen();
};

// A set from before the hashes: opening it turns every operator's scrambled password into a
// hash of the same password; nobody is locked out, a value that never matched stays.
void TestUsers::scrambledPasswordsAreHashedOnOpen()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    addOperators(*env.Db());
    QVERIFY(env.Db()->ExecuteSql(QStringLiteral("Update Sys_Users Set Pwd='%%' Where ID=2")));
    QVERIFY(DBAdoConnect(gDbAdo));
    DbAdo &db = *gDbAdo;
    for (const auto &[name, pwd] : {std::pair{"张三", "abc"}, std::pair{"O'Brien", "x y"}}) {
        QVERIFY2(IsPasswordHash(storedPwd(db, QString::fromUtf8(name))), name);
        QVERIFY(storedIs(db, QString::fromUtf8(name), QString::fromUtf8(pwd)));
        QVERIFY(!storedIs(db, QString::fromUtf8(name), QStringLiteral("x")));
    }
    QCOMPARE(storedPwd(db, QStringLiteral("Admin")), QStringLiteral("%%"));
    QCOMPARE(storedPwd(db, QStringLiteral("前台")), QString());  // a group, not a person
}

void TestUsers::shippedAdministrator()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    gSoftID = 27;
    gSoftParm().RoleStrIndex = QStringLiteral("1");
    Login(2, QStringLiteral("Admin"));
    QVERIFY(IsAdministrator());
    // Shipped with the hash of its empty password, not a readable form of it.
    QVERIFY(IsPasswordHash(storedPwd(*env.Db(), QStringLiteral("Admin"))));
    QVERIFY(storedIs(*env.Db(), QStringLiteral("Admin"), QString()));
    QVERIFY(!storedIs(*env.Db(), QStringLiteral("Admin"), QStringLiteral("x")));
    QVERIFY(!IsPermDenied(1186, 4));  // a function in a nested folder
    QVERIFY(!IsPermDenied(1162, 7));

    // A new operator without rows of his own runs the front desk but is no administrator.
    DbAdo &db = *env.Db();
    const int id = AddUser(db, 1, QStringLiteral("小李"), QString(), QString());
    QVERIFY(id > 2);
    Login(id, QStringLiteral("小李"));
    QVERIFY(!IsAdministrator());
    QVERIFY(IsPermDenied(1073, 1));
    QVERIFY(IsPermDenied(1186, 1));
    QVERIFY(!IsPermDenied(1162, 2));
}

// The shipped group 收银员 to start cashiers from: an operator added to it runs the front desk
// and its bills, changes his own password and hands over, but is refused base data, reports
// and administration. An account set made before the group gets it, rights and all.
void TestUsers::shippedCashierGroup()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    gSoftID = 27;
    gSoftParm().RoleStrIndex = QStringLiteral("1");
    const QString groupOf = QStringLiteral("Select ID From Sys_Users Where Name='收银员' And ParentID=0 And IsGroup=1");
    for (int older = 0; older < 2; ++older) {
        if (older == 1) {
            const int group = countRows(db, groupOf);
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Permission Where UserID=?"), {group}));
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Users Where ID=?"), {group}));
            // Such a set kept no record of the rows it was shipped with.
            QVERIFY(db.ExecuteSql(QStringLiteral("Drop Table Sys_Shipped")));
            QString error;
            QVERIFY2(CatchUpAccountSchema(db, &error), qPrintable(error));
        }
        const int group = countRows(db, groupOf);
        QVERIFY2(group > 2, qPrintable(QString::number(older)));
        const QString name = QStringLiteral("小王%1").arg(older);
        const int id = AddUser(db, group, name, QString(), QString());
        QVERIFY(id > 2);
        QString error;
        QVERIFY2(CopyGroupPermissions(db, group, id, &error), qPrintable(error));
        Login(id, name);
        QVERIFY(!IsAdministrator());
        for (int right : {1162, 1164, 1166, 1171, 1179, 1172, 1183, 1078, 1077})
            QVERIFY2(!IsPermDenied(right, 1), qPrintable(QString::number(right)));
        QVERIFY(!IsPermDenied(1074, 1));  // his own password
        for (int right : {1073, 1249, 1174, 1176, 1175, 1189, 1181, 1177, 1186, 1029})
            QVERIFY2(IsPermDenied(right, 1), qPrintable(QString::number(right)));
    }
}

void TestUsers::supervisorCheck()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    addOperators(db);
    AddPerm(db, 5, 102, QStringLiteral("XAAAAAAXAX"));

    bool allowed = true;
    QVERIFY(!CheckUserPwd(QStringLiteral("张三"), QStringLiteral("abd"), 503, 2, &allowed));
    QCOMPARE(env.msg.LastText(), QStringLiteral("用户张三不存在或者密码错误！请重新输入"));
    QVERIFY(!CheckUserPwd(QStringLiteral("李四"), QStringLiteral("abc"), 503, 2, &allowed));
    QCOMPARE(env.msg.LastText(), QStringLiteral("用户李四不存在或者密码错误！请重新输入"));
    QVERIFY(allowed);  // left as the caller set it

    // A name with a quote reaches the query quoted.
    QVERIFY(CheckUserPwd(QStringLiteral("O'Brien"), QStringLiteral("x y"), 503, 2, &allowed));
    QVERIFY(allowed);
    QVERIFY(CheckUserPwd(QStringLiteral("O'Brien"), QStringLiteral("x y"), 503, 1, &allowed));
    QVERIFY(!allowed);
    // A supervisor whose password matches but who has no row of his own is refused.
    allowed = true;
    QVERIFY(CheckUserPwd(QStringLiteral("张三"), QStringLiteral("abc"), 503, 2, &allowed));
    QVERIFY(!allowed);
    allowed = true;
    QVERIFY(CheckUserPwd(QStringLiteral("张三"), QStringLiteral("abc"), 0, 2, &allowed));
    QVERIFY(allowed);
    QVERIFY(!CheckUserPwd(QStringLiteral("' Or ''='"), QStringLiteral(""), 0, 2, &allowed));

    // Blanks around the password are dropped, as the login drops them.
    QVERIFY(CheckUserPwd(QStringLiteral("张三"), QStringLiteral(" abc  "), 0, 2, &allowed));
    // A group is no person: its empty password passes nothing.
    QVERIFY(!CheckUserPwd(QStringLiteral("系统管理员"), QString(), 0, 2, &allowed));
    QVERIFY(!CheckUserPwd(QStringLiteral("前台"), QString(), 0, 2, &allowed));
    QVERIFY(CheckUserPwd(QStringLiteral("Admin"), QString(), 0, 2, &allowed));
    // The scrambled password that matched is stored as a hash from then on.
    QVERIFY(IsPasswordHash(storedPwd(db, QStringLiteral("张三"))));
    QVERIFY(storedIs(db, QStringLiteral("张三"), QStringLiteral("abc")));
    QVERIFY(CheckUserPwd(QStringLiteral("张三"), QStringLiteral("abc"), 0, 2, &allowed));
    QVERIFY(!CheckUserPwd(QStringLiteral("张三"), QStringLiteral("abd"), 0, 2, &allowed));
}

void TestUsers::changePassword_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("permType");
    QTest::addColumn<QString>("oldPwd");
    QTest::addColumn<QString>("newPwd");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    const struct { const char *name, *user; int perm; const char *o, *n, *c, *msg, *stored; } cases[] = {
        {"own change", "张三", 0, "abc", "new1", "new1", "修改密码成功！", "new1"},
        {"wrong old", "张三", 0, "abd", "new1", "new1", "原密码不正确！", "abc"},
        {"old trimmed", "张三", 0, " abc ", "new1", "new1", "修改密码成功！", "new1"},
        {"check differs last char", "张三", 0, "abc", "new1", "new2", "校验密码必须和新密码一致！", "abc"},
        {"check differs other order", "张三", 0, "abc", "new2", "new1", "校验密码必须和新密码一致！", "abc"},
        {"administrator ignores old", "张三", 1, "zzz", "n", "n", "修改密码成功！", "n"},
        {"emptied", "张三", 0, "abc", "", "", "修改密码成功！", ""},
        {"quoted name", "O'Brien", 0, "x y", "q'q", "q'q", "修改密码成功！", "q'q"},
        {"unknown user", "李四", 1, "", "n", "n", "用户李四不存在！", "<none>"},
        // Any character once hashed: no longer stored as "??".
        {"outside GBK", "张三", 0, "abc", "päß€😀ก", "päß€😀ก", "修改密码成功！", "päß€😀ก"},
        {"as long as the login box", "张三", 0, "abc", "12345678901234567890", "12345678901234567890", "修改密码成功！", "12345678901234567890"},
        {"longer than the login box", "张三", 0, "abc", "123456789012345678901", "123456789012345678901", "密码不能超过20个字符！", "abc"},
    };
    for (int kind : {0, 1})
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind ? "postgres" : "sqlite", c.name)))
                << kind << QString::fromUtf8(c.user) << c.perm << QString::fromUtf8(c.o) << QString::fromUtf8(c.n)
                << QString::fromUtf8(c.c) << QString::fromUtf8(c.msg) << QString::fromUtf8(c.stored);
}

void TestUsers::changePassword()
{
    QFETCH(int, kind);
    QFETCH(QString, user);
    QFETCH(int, permType);
    QFETCH(QString, oldPwd);
    QFETCH(QString, newPwd);
    QFETCH(QString, check);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    addOperators(db);
    const bool ok = ChangeUserPwd(db, user, permType, oldPwd, newPwd, check);
    QCOMPARE(ok, message == QStringLiteral("修改密码成功！"));
    QCOMPARE(env.msg.LastText(), message);
    QVERIFY(storedIs(db, user, stored));
    if (ok) {
        QVERIFY(IsPasswordHash(storedPwd(db, user)));
        QVERIFY(!storedIs(db, user, QStringLiteral("??")));
        // What was set is what the supervisor check takes.
        bool allowed = false;
        QVERIFY(CheckUserPwd(user, stored, 0, 0, &allowed));
    }
}

void TestUsers::addUser_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("message");  // empty: added
    const struct { const char *row, *name, *pwd, *check, *msg; } cases[] = {
        {"new", "李四", "p", "p", ""},
        {"trimmed", "  李四 ", " p", "p ", ""},
        {"quote", "D'Arcy", "", "", ""},
        {"empty", "   ", "", "", "用户名不能为空，请重新输入！"},
        {"exists", "张三", "", "", "用户名张三已经存在，请重新输入！"},
        {"exists with blanks", "张三  ", "", "", "用户名张三已经存在，请重新输入！"},
        {"exists other case", "admin", "", "", "用户名admin已经存在，请重新输入！"},
        {"check differs", "李四", "p1", "p2", "校验密码必须和新密码一致！"},
        {"password outside GBK", "李四", "ü😀", "ü😀", ""},
        {"password too long", "李四", "123456789012345678901", "123456789012345678901", "密码不能超过20个字符！"},
    };
    for (int kind : {0, 1})
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind ? "postgres" : "sqlite", c.row)))
                << kind << QString::fromUtf8(c.name) << QString::fromUtf8(c.pwd) << QString::fromUtf8(c.check)
                << QString::fromUtf8(c.msg);
}

void TestUsers::addUser()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, pwd);
    QFETCH(QString, check);
    QFETCH(QString, message);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    addOperators(db);
    TreeCtl tree;
    QVERIFY(LoadSelfTree(tree, db, QStringLiteral("Sys_Users")));
    const int before = tree.Nodes().Count();
    const int users = countRows(db, QStringLiteral("Select Count(*) From Sys_Users"));
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("4K")));
    const bool added = ProcUserAdd(tree, false, [&](int parentID, QString &addedName) {
        return AddUser(db, parentID, name, pwd, check, &addedName);
    });
    QCOMPARE(added, message.isEmpty());
    QCOMPARE(tree.Nodes().Count(), before + (added ? 1 : 0));
    if (added) {
        QCOMPARE(env.msg.calls.size(), 0);
        const TreeNodePtr node = tree.Nodes().Item(tree.Nodes().Count());
        QCOMPARE(node->Text(), name.trimmed());
        // With an operator selected the new one joins that operator's group.
        QCOMPARE(node->Parent()->Key(), QStringLiteral("3K"));
        QCOMPARE(NodeLevel(node), 2);
        QCOMPARE(countRows(db, QStringLiteral("Select Count(*) From Sys_Users Where ParentID=3")), 3);
        QVERIFY(IsPasswordHash(storedPwd(db, name.trimmed())));
        QVERIFY(storedIs(db, name.trimmed(), pwd));
    } else {
        QCOMPARE(env.msg.LastText(), message);
        QCOMPARE(countRows(db, QStringLiteral("Select Count(*) From Sys_Users")), users);
    }

    // A group goes to the top level whatever is selected.
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("5K")));
    QVERIFY(ProcUserAdd(tree, true, [&](int parentID, QString &addedName) {
        return AddUser(db, parentID, QStringLiteral("新组"), QString(), QString(), &addedName);
    }));
    const TreeNodePtr grp = tree.Nodes().Item(tree.Nodes().Count());
    QVERIFY(!grp->Parent());
    QCOMPARE(NodeLevel(grp), 1);
    QCOMPARE(countRows(db, QStringLiteral("Select ParentID From Sys_Users Where Name='新组'")), 0);
}

void TestUsers::deleteUser()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    addOperators(db);
    AddPerm(db, 4, 102, QStringLiteral("AAAAAAAXAX"));
    AddPerm(db, 4, ReportRoleID(), QStringLiteral("|1|"));
    TreeCtl tree;
    QVERIFY(LoadSelfTree(tree, db, QStringLiteral("Sys_Users")));

    QVERIFY(!UserDel(tree, db, QString()));  // nothing selected: nothing happens
    QCOMPARE(env.msg.calls.size(), 0);
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("3K")));
    QVERIFY(!UserDel(tree, db, QString()));
    QCOMPARE(env.msg.LastText(), QStringLiteral("根目录不能删除！"));
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("2K")));
    QVERIFY(!UserDel(tree, db, QString()));
    QCOMPARE(env.msg.LastText(), QStringLiteral("系统管理员不能删除!\r\r"));

    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("4K")));
    env.msg.Answer(MsgService::Cancel);
    QVERIFY(!UserDel(tree, db, QString()));
    QCOMPARE(env.msg.LastText(), QStringLiteral("确实要删除用户：\r\r张三"));
    QVERIFY(tree.Nodes().Find(QStringLiteral("4K")));
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=4")), 2);

    env.msg.Answer(MsgService::OK);
    QVERIFY(UserDel(tree, db, QString()));
    QVERIFY(!tree.Nodes().Find(QStringLiteral("4K")));
    QCOMPARE(countRows(db, QStringLiteral("Select Count(*) From Sys_Users Where ID=4")), 0);
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=4")), 0);

    // A new operator that takes the freed number starts without rights rows.
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("5K")));
    env.msg.Answer(MsgService::OK);
    QVERIFY(UserDel(tree, db, QString()));
    const int id = AddUser(db, 3, QStringLiteral("新人"), QString(), QString());
    QCOMPARE(CountPerm(db, QStringLiteral("UserID=%1").arg(id)), 0);
}

void TestUsers::renameMoveAndFlags()
{
    QFETCH(int, kind);
    TESTDB_OPEN(env, kind);
    DbAdo &db = *env.Db();
    LoadTree(db);
    addOperators(db);
    gUserID = 2;
    TreeCtl tree;
    QVERIFY(LoadSelfTree(tree, db, QStringLiteral("Sys_Users")));
    const TreeNodePtr zs = tree.Nodes().Item(QStringLiteral("4K"));

    tree.SetSelectedItem(zs);
    env.msg.AnswerInput(QStringLiteral("admin "));
    QVERIFY(!RenameUserNode(tree, db));
    QCOMPARE(zs->Text(), QStringLiteral("张三"));
    QCOMPARE(env.msg.LastText(), QStringLiteral("用户名admin已经存在，请重新输入！"));
    env.msg.AnswerInput(QStringLiteral(" 张三丰 "));
    QVERIFY(RenameUserNode(tree, db));
    QCOMPARE(zs->Text(), QStringLiteral("张三丰"));
    QCOMPARE(countRows(db, QStringLiteral("Select ID From Sys_Users Where Name='张三丰'")), 4);

    // Down one place: the siblings' order is stored and the node keeps its place in the tree.
    QVERIFY(MoveUserNode(tree, db, 1));
    const TreeNodePtr moved = tree.SelectedItem();
    QCOMPARE(moved->Key(), QStringLiteral("4K"));
    QCOMPARE(moved->Previous()->Key(), QStringLiteral("5K"));
    QCOMPARE(countRows(db, QStringLiteral("Select OrderNo From Sys_Users Where ID=4")), 2);
    QCOMPARE(countRows(db, QStringLiteral("Select OrderNo From Sys_Users Where ID=5")), 1);
    QVERIFY(!MoveUserNode(tree, db, 1));  // already last

    // Moving needs right 1034 operation 3.
    AddPerm(db, 2, 100, QStringLiteral("AAAAAAAXAX"));
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Roles Set Code='1034' Where ID=100")));
    AddPerm(db, 2, 100, QStringLiteral("AAXAAAAXAX"));
    InitUserRights(0);
    QVERIFY(!MoveUserNode(tree, db, 0));
    QVERIFY(env.msg.LastText().contains(QStringLiteral("没有对该操作的权限")));

    // Group flags: only the groups with operators.
    QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name) Values (9, 0, '空组')")));
    QVERIFY(LoadSelfTree(tree, db, QStringLiteral("Sys_Users")));
    QVERIFY(db.ExecuteSql(QStringLiteral("Update Sys_Users Set IsGroup=0")));
    QVERIFY(UpdateTreeGroupFlags(tree, db));
    QCOMPARE(countRows(db, QStringLiteral("Select Count(*) From Sys_Users Where IsGroup=1")), 2);
    QCOMPARE(countRows(db, QStringLiteral("Select IsGroup From Sys_Users Where ID=9")), 0);

    // Password command: a group is refused.
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("3K")));
    QVERIFY(!CanChangePwd(tree));
    QCOMPARE(env.msg.LastText(), QStringLiteral("请选择用户 ！"));
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("4K")));
    QVERIFY(CanChangePwd(tree));
}

SPADESK_TEST_GUILESS_MAIN(TestUsers)
} // namespace tst_users
#include "tst_users.moc"

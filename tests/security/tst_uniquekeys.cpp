// Two workstations adding the same thing at once: operator names, rights rows and account
// sets listed in the manager. Each race releases two connections together; the unique keys
// let exactly one of them through. Older databases get the keys when opened.

#include "DbAdo.h"
#include "DbSchema.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbKeys.h"
#include "mdlDbMng.h"
#include "mdlRights.h"
#include "mdlUsers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <functional>
#include <latch>
#include <thread>

namespace tst_uniquekeys
{
int countOf(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

// Runs a on one thread and b on another, each with a connection of its own made by
// connect; both are released together once both are connected. The results of a and b.
QPair<int, int> race(const std::function<DbAdoPtr()> &connect, const std::function<int(DbAdo &)> &a,
                     const std::function<int(DbAdo &)> &b)
{
    std::latch ready(2);
    std::latch go(1);
    int ra = -99, rb = -99;
    auto run = [&](const std::function<int(DbAdo &)> &f, int &out) {
        DbAdoPtr conn = connect();
        ready.count_down();
        go.wait();
        if (conn) {
            out = f(*conn);
            conn->CloseConnection();
        }
    };
    std::thread ta(run, std::cref(a), std::ref(ra));
    std::thread tb(run, std::cref(b), std::ref(rb));
    ready.wait();
    go.count_down();
    ta.join();
    tb.join();
    return {ra, rb};
}

constexpr int kRounds = 10;

// A manager database of the kind, dropped again at the end.
class ManagerDb
{
public:
    explicit ManagerDb(const TestDb &env) : m_kind(env.DbKind())
    {
        const QString dir = TestDb::SourceDbFolder();
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dir, QStringLiteral("dbmng.sys"));
        if (m_kind == TestDb::Local) {
            m_name = env.Path(QStringLiteral("Work/dbmng.sys"));
            m_ok = DbSchema::BuildLocalFile(dir, def, m_name, &m_error);
        } else {
            m_ok = TestDb::ServerLoginFromEnv(m_login);
            m_name = env.AccountName() + QStringLiteral("_mng");
            m_ok = m_ok && DbSchema::CreateServerDatabase(m_login, dir, def, m_name, &m_error);
        }
    }
    ~ManagerDb()
    {
        if (m_kind == TestDb::Server && m_ok)
            DbSchema::DropServerDatabase(m_login, m_name);
    }
    bool Ok() const { return m_ok; }
    QString Error() const { return m_error; }
    DbAdoPtr Connect() const
    {
        auto db = std::make_shared<DbAdo>();
        db->SetDbKind(m_kind);
        if (m_kind == TestDb::Local) {
            db->SetDataSource(m_name);
        } else {
            db->SetDataSource(m_login.DataSource());
            db->SetLoginUser(m_login.user);
            db->SetPassword(m_login.password);
            db->SetDatabaseName(m_name);
        }
        return db->OpenConnection() ? db : nullptr;
    }

private:
    int m_kind;
    bool m_ok = false;
    QString m_name, m_error;
    DbSchema::ServerLogin m_login;
};

class TestUniqueKeys : public QObject
{
    Q_OBJECT

private slots:
    void sameOperatorAddedTwice_data() { TestDb::AddKinds(); }
    void sameOperatorAddedTwice()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        for (int round = 0; round < kRounds; ++round) {
            const QString name = QStringLiteral("收银员%1").arg(round);
            // The second name differs in letter case only: the same operator at the login.
            const auto [a, b] = race([&] { return env.Connect(); },
                                     [&](DbAdo &db) { return AddUser(db, 1, name + QStringLiteral("a"), QString(), QString()); },
                                     [&](DbAdo &db) { return AddUser(db, 1, name + QStringLiteral("A"), QString(), QString()); });
            QVERIFY2((a > 0) != (b > 0), qPrintable(QStringLiteral("round %1: %2 %3").arg(round).arg(a).arg(b)));
            QCOMPARE(countOf(*env.Db(), QStringLiteral("Select Count(*) From Sys_Users Where Name Like '收银员%1_'").arg(round)), 1);
        }
        QVERIFY(env.msg.LastText().endsWith(QStringLiteral("已经存在，请重新输入！")));
    }

    void sameRightsSavedTwice_data() { TestDb::AddKinds(); }
    void sameRightsSavedTwice()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Each side saves a whole set of rights in one transaction, as the rights window does.
        auto save = [](const QString &perm) {
            return [perm](DbAdo &db) {
                DbTransaction tr(db);
                for (int role = 100; role < 105; ++role)
                    if (!WritePermRow(db, 7, role, perm))
                        return 0;
                return tr.Commit() ? 1 : 0;
            };
        };
        for (int round = 0; round < kRounds; ++round) {
            QVERIFY(env.Db()->ExecuteSql(QStringLiteral("Delete From Sys_Permission Where UserID=7")));
            const auto [a, b] = race([&] { return env.Connect(); }, save(QStringLiteral("AAAAAAAAAA")),
                                     save(QStringLiteral("XXXXXXXXXX")));
            QCOMPARE(a, 1);
            QCOMPARE(b, 1);
            QCOMPARE(countOf(*env.Db(), QStringLiteral("Select Count(*) From Sys_Permission Where UserID=7")), 5);
            // One side's rights, whole: the later save replaced the earlier one.
            QCOMPARE(countOf(*env.Db(), QStringLiteral("Select Count(Distinct PermString) From Sys_Permission Where UserID=7")), 1);
        }
    }

    void sameAccountSetListedTwice_data() { TestDb::AddKinds(); }
    void sameAccountSetListedTwice()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        ManagerDb mng(env);
        QVERIFY2(mng.Ok(), qPrintable(mng.Error()));
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        for (int round = 0; round < kRounds; ++round) {
            const QString name = QStringLiteral("set%1").arg(round);
            auto add = [&](const QString &caption) {
                return [&, caption](DbAdo &db) {
                    return int(AddDbListRow(db, name, caption, QStringLiteral("src"), when));
                };
            };
            const auto [a, b] = race([&] { return mng.Connect(); }, add(QStringLiteral("甲")), add(QStringLiteral("乙")));
            const QSet<int> got{a, b};
            QCOMPARE(got, (QSet<int>{int(DbListAdd::Added), int(DbListAdd::Exists)}));
        }
        // Different sets listed at once both get their rows.
        for (int round = 0; round < kRounds; ++round) {
            auto add = [&](const QString &name) {
                return [&, name](DbAdo &db) { return int(AddDbListRow(db, name, name, QStringLiteral("src"), when)); };
            };
            const auto [a, b] = race([&] { return mng.Connect(); }, add(QStringLiteral("a%1").arg(round)),
                                     add(QStringLiteral("b%1").arg(round)));
            QCOMPARE(a, int(DbListAdd::Added));
            QCOMPARE(b, int(DbListAdd::Added));
        }
        DbAdoPtr db = mng.Connect();
        QVERIFY(db);
        QCOMPARE(countOf(*db, QStringLiteral("Select Count(*) From DBList")), 3 * kRounds);
        QCOMPARE(AddDbListRow(*db, QStringLiteral("SET1"), QString(), QString(), when), DbListAdd::Exists);
    }

    // An account set made before the keys: duplicate rights rows are reduced to the first
    // (the one every read takes), then the keys hold; a second open changes nothing.
    void olderSetsGetTheKeys_data() { TestDb::AddKinds(); }
    void olderSetsGetTheKeys()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QSqlQuery q(db.Database());
        QVERIFY(q.exec(QStringLiteral("DROP INDEX ux_Sys_Users_Name")));
        QVERIFY(q.exec(QStringLiteral("DROP INDEX ux_Sys_Permission_User")));
        QVERIFY(q.exec(QStringLiteral("CREATE INDEX ix_Sys_Permission_User ON Sys_Permission (UserID, RoleID)")));
        const QString ins = QStringLiteral("Insert Into Sys_Permission (ID, UserID, RoleID, PermString) Values (?, ?, ?, ?)");
        QVERIFY(db.ExecuteSqlParams(ins, {901, 7, 100, QStringLiteral("first")}));
        QVERIFY(db.ExecuteSqlParams(ins, {902, 7, 100, QStringLiteral("second")}));
        QVERIFY(db.ExecuteSqlParams(ins, {903, 7, 101, QStringLiteral("other")}));

        QString error;
        QVERIFY2(EnsureAccountKeys(db, &error), qPrintable(error));
        QCOMPARE(countOf(db, QStringLiteral("Select Count(*) From Sys_Permission Where UserID=7")), 2);
        QCOMPARE(countOf(db, QStringLiteral("Select ID From Sys_Permission Where UserID=7 And RoleID=100")), 901);
        QVERIFY(!db.ExecuteSqlParams(ins, {904, 7, 101, QStringLiteral("again")}));
        QVERIFY(!db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name) Values (99, 1, 'ADMIN')"), {}));
        QVERIFY2(EnsureAccountKeys(db, &error), qPrintable(error));

        // Repeated names are left as they are: no key, the reason logged, the set usable.
        QVERIFY(q.exec(QStringLiteral("DROP INDEX ux_Sys_Users_Name")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name) Values (99, 1, 'ADMIN')")));
        QVERIFY(!EnsureAccountKeys(db, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(countOf(db, QStringLiteral("Select Count(*) From Sys_Users Where Name='admin'")), 2);
        QCOMPARE(countOf(db, QStringLiteral("Select Count(*) From Sys_Permission Where UserID=7")), 2);
    }

    // An account set made before bill versions and bill code keys: the version column is
    // added (0 for the stored bills) and the code key made; bills that already repeat a code
    // keep it, the key is then left out and the reason logged.
    void olderBillTablesGetVersionsAndCodeKeys_data() { TestDb::AddKinds(); }
    void olderBillTablesGetVersionsAndCodeKeys()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QSqlQuery q(db.Database());
        QVERIFY(q.exec(QStringLiteral("DROP INDEX ux_JXC_IOCK_Code")));
        // Through the connection, which first takes its value triggers off the table.
        QVERIFY2(db.ExecuteSql(QStringLiteral("ALTER TABLE JXC_IOCK DROP COLUMN RowVer")), qPrintable(db.LastError()));
        const QString ins = QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType) Values (?, ?, 31)");
        QVERIFY(db.ExecuteSqlParams(ins, {1, QStringLiteral("CR1")}));

        QString error;
        QVERIFY2(EnsureAccountKeys(db, &error), qPrintable(error));
        QCOMPARE(countOf(db, QStringLiteral("Select RowVer From JXC_IOCK Where ID = 1")), 0);
        QVERIFY(!db.ExecuteSqlParams(ins, {2, QStringLiteral("cr1")}));
        QVERIFY2(EnsureAccountKeys(db, &error), qPrintable(error));

        QVERIFY(q.exec(QStringLiteral("DROP INDEX ux_JXC_IOCK_Code")));
        QVERIFY(db.ExecuteSqlParams(ins, {2, QStringLiteral("cr1")}));
        QVERIFY(!EnsureAccountKeys(db, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(countOf(db, QStringLiteral("Select Count(*) From JXC_IOCK Where Code = 'CR1'")), 2);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestUniqueKeys)
} // namespace tst_uniquekeys
#include "tst_uniquekeys.moc"
